// The grid's event windows on the screen: a crowded cell, "Group..." and "Find
// Staff" open the real windows; their buttons follow the update right; the
// cell window's countdown restarts with an action and waits for a question
// inside one; the join, free-time and finder windows write what they are told.

#include "mainwindow/GridEditFixture.h"

#include "ui/dialogs/frmFindStaff.h"
#include "ui/mainwindow/frmEventGroup.h"
#include "ui/mainwindow/frmFindTime.h"
#include "ui/mainwindow/frmJoinEvent.h"
#include "ui/mainwindow/frmMultipleEvents.h"

#include "ui/controls/SwitchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <utility>

using namespace GridEditTest;

namespace {

template <typename W>
QList<W*> OpenWindows()
{
    QList<W*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(widget); w && w->isVisible()) windows << w;
    return windows;
}

// Runs the event loop (timers fire) until the condition holds; false after a
// bound far beyond any wait the condition needs.
bool RunUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets part of a running countdown go by without running any event, so that
// it cannot end meanwhile, however slowly the machine goes.
void LetPass(const QTimer& countdown, int milliseconds)
{
    const int before = countdown.remainingTime();
    while (countdown.isActive() && countdown.remainingTime() > before - milliseconds) {
        // only the clock moves
    }
}

void Activate(QWidget* window)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
}

void SelectRow(QTreeWidget* list, int row)
{
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

// A prompter whose messages stay on the screen, as a modal box does, with the
// events running, until the condition holds.
class WaitingPrompter : public Prompter {
public:
    explicit WaitingPrompter(std::function<bool()> until) : until_(std::move(until)) {}
    int ShowMessage(const MessageRequest& request) override
    {
        shown << request.Message;
        answeredInTime = RunUntil(until_);
        return 1;
    }
    QStringList shown;
    bool answeredInTime = false;

private:
    std::function<bool()> until_;
};

class GridEventWindows : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        frmMultipleEvents::RegisterOpener();
        frmFindStaff::RegisterOpener();
        groups_ = Events::SetEventGroupOpener({});
        frmEventGroup::RegisterOpener();
        Events::RefillPeriodNameCache();
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<frmMultipleEvents*>(widget) || qobject_cast<frmEventGroup*>(widget) ||
                qobject_cast<frmFindStaff*>(widget) || qobject_cast<frmJoinEvent*>(widget) ||
                qobject_cast<frmFindTime*>(widget)) {
                widget->setAttribute(Qt::WA_DeleteOnClose);
                widget->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMultipleEvents::SetCountdown(120000);
        Events::SetEventGroupOpener(groups_);
        GridFixture::TearDown();
    }
    Events::EventGroupOpener groups_;
};

TEST_F(GridEventWindows, ACrowdedCellOpensTheCellsEventsWindow)
{
    ScopedPrompter prompter;
    const qint64 a = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    for (const qint64 e : {a, b}) BunkTicket(e, camp.Bunks[0]);
    cells = {{{2, 0}, -3}};
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Click(2, 0);
    ASSERT_EQ(OpenWindows<frmMultipleEvents>().size(), 1);
    frmMultipleEvents* w = OpenWindows<frmMultipleEvents>().front();
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 2);
    EXPECT_TRUE(w->lstEvents->topLevelItem(1)->text(1).endsWith(QStringLiteral(" (Hidden)")));
    EXPECT_FALSE(w->txtWDP->text().isEmpty());
    for (QPushButton* b : {w->cmdHide, w->cmdUnHide, w->cmdDelete, w->cmdFindStaff}) EXPECT_TRUE(b->isEnabled());
    Activate(w);
    EXPECT_TRUE(w->cmdUnschedule->isEnabled());

    SelectRow(w->lstEvents, 0);
    EXPECT_EQ(w->EventID, a);
    EXPECT_TRUE(w->txtEventInfo->toPlainText().endsWith(QStringLiteral("0 Campers")));
    w->lstEvents->clearSelection();
    EXPECT_EQ(w->EventID, a) << "a cleared selection keeps the event";
    w->cmdUnschedule->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), {a}), 0);
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 1);
    EXPECT_EQ(w->EventID, a) << "a new list keeps the event too";

    // Find Staff turns the one finder to the chosen event.
    w->cmdFindStaff->click();
    ASSERT_NE(frmFindStaff::OpenInstance(), nullptr);
    EXPECT_EQ(frmFindStaff::OpenInstance()->EventID, a);

    // Without the update right the changing buttons stay disabled, and a press is refused.
    Data::UpdatePriv = false;
    frmMultipleEvents* reader = frmMultipleEvents::Open(ItemType::Bunk, camp.Bunks[0], 2, camp.Periods[0], false);
    Activate(reader);
    for (QPushButton* b : {reader->cmdHide, reader->cmdUnHide, reader->cmdDelete, reader->cmdFindStaff,
                           reader->cmdUnschedule})
        EXPECT_FALSE(b->isEnabled());
    for (QPushButton* b : {reader->cmdEdit, reader->cmdCopy, reader->cmdReport, reader->cmdShowStaff}) EXPECT_TRUE(b->isEnabled());
    SelectRow(reader->lstEvents, 0);
    prompter->ExpectPrefix(QStringLiteral("You cannot make this change"));
    reader->cmdHide_Action();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HiddenEvent FROM event WHERE EventID=?"), {b}), 1);

    // The department rule: an event of another department is not changed.
    LogIn(3, true, Dept(QStringLiteral("Arts")));
    SelectRow(w->lstEvents, 0);
    prompter->Expect(QStringLiteral("That event is not in your department"));
    w->cmdDelete->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {b}), 1);
}

TEST_F(GridEventWindows, TheCountdownRestartsAndWaitsForAQuestion)
{
    const qint64 e = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    BunkTicket(e, camp.Bunks[0]);
    // The countdown is checked by its time left against a deadline set just
    // before the action, not by the clock; a coarse timer may end up to a
    // twentieth of its period early.
    frmMultipleEvents::SetCountdown(1000);
    QPointer<frmMultipleEvents> w = frmMultipleEvents::Open(ItemType::Bunk, camp.Bunks[0], 2, camp.Periods[0], false);
    QTimer* countdown = w->Timer1;
    ASSERT_TRUE(countdown->isActive());
    LetPass(*countdown, 200);
    const QDeadlineTimer restarted(countdown->interval());
    w->cmdCopy->click();  // with no event chosen: empties the clipboard and restarts
    EXPECT_GE(countdown->remainingTime(), restarted.remainingTime() - countdown->interval() / 20 - 2)
        << "the action started the countdown anew";
    EXPECT_TRUE(RunUntil([&] { return !w || !w->isVisible(); })) << "the window closes at the countdown's end";

    // A question inside an action holds the countdown off until the action
    // ends: the question stays until the countdown has ended under it.
    frmMultipleEvents::SetCountdown(100);
    w = frmMultipleEvents::Open(ItemType::Bunk, camp.Bunks[0], 2, camp.Periods[0], false);
    SelectRow(w->lstEvents, 0);
    int ended = 0;
    const QObject counting;  // the count ends with the test
    QObject::connect(w->Timer1, &QTimer::timeout, &counting, [&ended] { ++ended; });
    auto waiting = std::make_shared<WaitingPrompter>([&ended] { return ended > 0; });
    const std::shared_ptr<Prompter> previous = InstallPrompter(waiting);
    LogIn(3, true, Dept(QStringLiteral("Arts")));
    w->cmdHide->click();
    InstallPrompter(previous);
    EXPECT_EQ(waiting->shown, QStringList{QStringLiteral("That event is not in your department")});
    EXPECT_TRUE(waiting->answeredInTime) << "the countdown ended while the question waited";
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_TRUE(RunUntil([&] { return !w || !w->isVisible(); })) << "the window closes once the action has ended";
}

TEST_F(GridEventWindows, GroupAndFindStaffOpenTheirWindows)
{
    ScopedPrompter prompter;
    const qint64 group = Make(ItemType::EGroup, {{QStringLiteral("Locked"), 0}});
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("GroupID"), group}});
    Event(camp.ActLoc, camp.EType, 8, camp.Periods[0], {{QStringLiteral("GroupID"), group}});
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);

    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Group...")));
    ASSERT_EQ(OpenWindows<frmEventGroup>().size(), 1);
    frmEventGroup* g = OpenWindows<frmEventGroup>().front();
    EXPECT_EQ(g->lstEvents->topLevelItemCount(), 2);
    EXPECT_TRUE(g->cmdSave->isEnabled());
    // A flipped lock: closing asks once, and Save saves.
    g->swLocked->SetValue(true);
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 1, kIconQuestion);
    g->cmdClose->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Locked FROM egroup WHERE GroupID=?"), {group}), 1);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].CancelCaption, QStringLiteral("Cancel"));

    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Staff")));
    ASSERT_NE(frmFindStaff::OpenInstance(), nullptr);
    EXPECT_EQ(frmFindStaff::OpenInstance()->EventID, e);

    // Without the update right the group's changing buttons stay disabled.
    Data::UpdatePriv = false;
    frmEventGroup* reader = frmEventGroup::Open(group);
    for (QPushButton* b : {reader->cmdUngroup, reader->cmdRegroup, reader->cmdSave}) EXPECT_FALSE(b->isEnabled());
    reader->swLocked->SetValue(false);
    EXPECT_FALSE(reader->Modified) << "a flip without the right is never saved";
}

TEST_F(GridEventWindows, TheFinderSchedulesTheChosenPeople)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    const qint64 bo = Staff(QStringLiteral("Bo"), QStringLiteral("Dee"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    frmFindStaff::Find(e);
    frmFindStaff* f = frmFindStaff::OpenInstance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lstStaff->topLevelItemCount(), 0) << "nobody has skill 4";
    f->txtMinSkillLevel->setText(QStringLiteral("0"));
    ASSERT_EQ(f->lstStaff->topLevelItemCount(), 2);
    f->updnMinSkillLevel_Down();
    EXPECT_EQ(f->txtMinSkillLevel->text(), QStringLiteral("0"));
    for (int i = 0; i < 2; ++i) f->lstStaff->topLevelItem(i)->setSelected(true);
    f->cbxStaffLevel->setCurrentIndex(1);
    QPointer<frmFindStaff> finder = f;
    f->cmdOK->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND Level=2"), {e}), 2);
    EXPECT_TRUE(!finder || !finder->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID IN (?,?)"), {ann, bo}), 2);

    // An event that cannot be read leaves an empty list and nothing to schedule onto.
    frmFindStaff::Find(e);
    frmFindStaff::OpenInstance()->txtMinSkillLevel->setText(QStringLiteral("0"));
    frmFindStaff::Find(e + 1000);
    EXPECT_EQ(frmFindStaff::OpenInstance()->EventID, 0);
    EXPECT_EQ(frmFindStaff::OpenInstance()->lstStaff->topLevelItemCount(), 0);

    // A user restricted to a department keeps to the event's department.
    frmFindStaff::OpenInstance()->close();
    LogIn(3, true, camp.Dept);
    frmFindStaff::Find(e);
    EXPECT_TRUE(frmFindStaff::OpenInstance()->chInDept->isChecked());
    EXPECT_FALSE(frmFindStaff::OpenInstance()->chInDept->isEnabled());
}

TEST_F(GridEventWindows, JoinAndFreeTimeWindowsWrite)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    GridEdit::JoinEventRequest find;
    find.ItemType = ItemType::FindEvent;
    find.RecordID = ann;
    find.DayOfCamp = 1;
    find.PeriodID = camp.Periods[0];
    find.ShowInDept = true;
    QPointer<frmJoinEvent> j = frmJoinEvent::Open(find);
    EXPECT_TRUE(j->chInDept->isVisibleTo(j));
    EXPECT_FALSE(j->cmdNew->isEnabled());
    ASSERT_EQ(j->lstEvents->topLevelItemCount(), 1);
    EXPECT_EQ(j->lstEvents->columnCount(), 5);
    EXPECT_EQ(j->EventID, e) << "the first row is chosen";
    EXPECT_TRUE(j->cmdJoin->isEnabled());
    j->cmdJoin->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=? AND Level=1"), {e, ann}), 1);
    EXPECT_TRUE(!j || !j->isVisible());

    FindTime::Results results;
    results.BunkID = camp.Bunks[0];
    results.Prompt = QStringLiteral("Select times");
    results.Headings = {QStringLiteral("Time"), QStringLiteral("Location")};
    for (const qint64 day : {3, 4, 5}) {
        FindTime::Row row;
        row.DayOfCamp = day;
        row.PeriodID = camp.Periods[1];
        row.ActLocID = camp.ActLoc;
        row.TimeText = QString::number(day);
        row.ActLocName = QStringLiteral("Range");
        results.Rows.push_back(row);
    }
    QPointer<frmFindTime> t = frmFindTime::Open(results);
    for (int i = 0; i < 3; ++i) t->lstSelect->topLevelItem(i)->setSelected(true);
    prompter->Expect(QStringLiteral("Really create 3 Events?"), 3);
    t->cmdOK->click();
    ASSERT_TRUE(t && t->isVisible());
    EXPECT_EQ(prompter->Seen().back().ActionCaption, QStringLiteral("Create 3 Events"));
    Data::UpdatePriv = false;
    prompter->ExpectPrefix(QStringLiteral("You cannot make this change"));
    t->cmdOK->click();
    Data::UpdatePriv = true;
    prompter->Expect(QStringLiteral("Really create 3 Events?"), 1);
    t->cmdOK->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE BunkID=?"), {camp.Bunks[0]}), 3);
    EXPECT_TRUE(!t || !t->isVisible());
}

}  // namespace
