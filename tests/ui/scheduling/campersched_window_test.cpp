// The camper scheduling window offscreen: a phase without an event type, a
// phase run with its log and closing message, the sign-up event list, the
// request list with Select Top and Schedule Selected, and hiding events.

#include "data/JobLock.h"
#include "data/Progress.h"
#include "scheduling/CamperPhases.h"
#include "scheduling/signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/SwitchButton.h"
#include "ui/scheduling/frmCamperSched.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SignupFixture;

// Runs the scheduling commands of one window on a prepared camp and judges them by the tickets
// written to ctkt. The AutoSched column tells the sources apart: 101 for phase 1, 103 for phase 3
// and 102 for Schedule Selected. SetUp opens the window after the login, and a test must call
// ChooseType before a phase has anything to work on. The double-click test also swaps the
// installed progress display and takes a database lock on a second connection, and has to undo
// both itself.
class CamperSchedWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
        window = frmCamperSched::Instance();
    }
    void TearDown() override
    {
        delete frmCamperSched::OpenInstance();
        DatabaseTest::TearDown();
    }
    void ChooseType(qint64 eTypeId)
    {
        // The entry is found by the key stored with it, not by its caption. A type missing from
        // the menu gives index -1, which clears the choice.
        window->cbxEType->setCurrentIndex(window->cbxEType->findData(QVariant::fromValue<qlonglong>(eTypeId)));
    }
    SignupCamp camp;
    frmCamperSched* window = nullptr;
};

TEST_F(CamperSchedWindow, PhasesNeedATypeAndTellWhenDone)
{
    EXPECT_EQ(window->tabCamperSched->currentIndex(), 0);
    EXPECT_TRUE(window->lblWeeksInfo->text().startsWith(QStringLiteral("Signups for ")));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select an Event Type"));
        window->cmdPhase1->click();
    }
    ChooseType(camp.Elective);
    // A type alone is not enough for Select Top; it also needs an event whose requests are listed.
    EXPECT_FALSE(window->cmdSelectTop->isEnabled());
    EXPECT_EQ(window->lstClose->topLevelItemCount(), 20);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Phase 3 Scheduling Complete"));
        window->cmdPhase3->click();
    }
    EXPECT_TRUE(window->txtLog3->toPlainText().contains(QStringLiteral("Choice Scheduled")));
    EXPECT_GT(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=103")), 0);
}

TEST_F(CamperSchedWindow, SelectTopAndScheduleSelectedOnPageTwo)
{
    ChooseType(camp.Elective);
    window->tabCamperSched->setCurrentIndex(1);
    EXPECT_EQ(window->lstEvents->topLevelItemCount(), 11);  // no camper yet and an open first choice
    window->swShowAll->SetValue(true);
    // The handler is called by hand, so the test does not depend on SetValue refreshing the list.
    window->swShowAll_Action();
    EXPECT_EQ(window->lstEvents->topLevelItemCount(), 12);

    // Craft of day 2 A: three places; Show All Choices lists all nine requests.
    QTreeWidgetItem* craft = nullptr;
    // The row is looked up by the event key in column 0, so the test does not rest on the order of
    // the list.
    for (int i = 0; i < window->lstEvents->topLevelItemCount(); ++i)
        if (window->lstEvents->topLevelItem(i)->text(0).toLongLong() == camp.Electives[2])
            craft = window->lstEvents->topLevelItem(i);
    ASSERT_NE(craft, nullptr);
    // Set before the row is chosen, because choosing it fills the request list.
    window->swShowAllChoices->SetValue(true);
    window->lstEvents->setCurrentItem(craft);
    EXPECT_EQ(window->MaxCampers, 3);
    EXPECT_EQ(window->cmdSelectTop->text(), QStringLiteral("Select Top 3"));
    EXPECT_EQ(window->lstRequests->topLevelItemCount(), 8);  // Ben is on an ordinary event then
    window->cmdSelectTop->click();
    EXPECT_EQ(window->lblSelectionInfo->text(), QStringLiteral("3 Selected"));
    // Ivy, among the top three, arrives on day 3: refused, told after the writing.
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Event occurs before camper arrives"), 1, kIconCaution);
        window->cmdSchedule->click();
    }
    // Three were selected and Ivy was refused, which leaves two tickets: one refusal does not undo
    // the others.
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE EventID=? AND AutoSched=102"), {camp.Electives[2]}), 2);
    // The tickets carry the requests' own choices.
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt INNER JOIN request ON ctkt.EventID=request.EventID AND "
                                   "ctkt.CamperStaffID=request.CamperStaffID WHERE ctkt.AutoSched=102 AND "
                                   "ctkt.Choice=request.Choice")),
              2);
    EXPECT_EQ(window->lblSelectionInfo->text(), QStringLiteral("0 Selected"));
}

// A display that hands its first report to a function.
class FirstReport : public ProgressDisplay {
public:
    explicit FirstReport(std::function<void()> then) : then_(std::move(then)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            explicit Run(FirstReport* display) : display_(display) {}
            bool Report(qint64, qint64) override
            {
                // The function is taken out before it is called. It may start scheduling again,
                // and a report from inside it would otherwise call it once more without end. As
                // then_ belongs to the display, it runs once per display, not once per run.
                if (auto then = std::exchange(display_->then_, {})) then();
                return true;
            }
            // A plain pointer, so the display must outlive its runs.
            FirstReport* display_;
        };
        return std::make_unique<Run>(this);
    }

private:
    std::function<void()> then_;
};

// Delivers the event synchronously to the middle of the widget. On a release the set of held
// buttons is already empty, as Qt defines it, while the button that caused the event is still the
// left one.
void SendMouse(QWidget* widget, QEvent::Type type)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(CamperSchedWindow, ADoubleClickOnPhaseOneRunsItOnce)
{
    for (qint64 elective : camp.Electives)
        TestDB::SetColumns(ItemType::Event, elective, {{QStringLiteral("MaxCampers"), 8}});
    ChooseType(camp.Elective);
    window->show();
    const QList<QPushButton*> buttons{window->cmdPhase1, window->cmdPhase3, window->cmdPhase4, window->cmdSchedule};
    QList<bool> enabledWhileRunning;
    // The double-click's second half reaches the button while the first run
    // reports; a re-entry that gets past the button is refused by the job.
    const auto previous = InstallProgressDisplay(std::make_shared<FirstReport>([&] {
        // Taken in the middle of the run. Exactly four values are expected later, so a second call
        // of this function would show up as well.
        for (QPushButton* button : buttons) enabledWhileRunning << button->isEnabled();
        SendMouse(window->cmdPhase1, QEvent::MouseButtonDblClick);
        SendMouse(window->cmdPhase1, QEvent::MouseButtonRelease);
        // Calling the handler directly gets round the disabled button and leaves the job's own
        // guard to refuse the second run.
        window->cmdPhase1_Action();
    }));
    {
        ScopedPrompter prompter;
        // The refusal comes first because it is raised while the outer run is still reporting. It
        // is expected once: the double-click on the disabled button must bring no message of its
        // own.
        prompter->Expect(Scheduling::CamperSchedulingJob() + QStringLiteral(" is already running."), 1, kIconStop);
        prompter->Expect(QStringLiteral("Phase 1 Scheduling Complete"));
        SendMouse(window->cmdPhase1, QEvent::MouseButtonPress);
        SendMouse(window->cmdPhase1, QEvent::MouseButtonRelease);
    }
    // The installed function refers to local variables of this test, so the former display has to
    // be back before they go out of scope.
    InstallProgressDisplay(previous);
    EXPECT_EQ(enabledWhileRunning, QList<bool>(4, false));
    for (QPushButton* button : buttons) EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    const qint64 placed = Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=101"));
    EXPECT_GT(placed, 0);
    // The log must name as many placements as there are tickets.
    EXPECT_EQ(window->txtLog1->toPlainText().count(QStringLiteral(": Scheduled")), placed);
    // Looks for a camper holding more than one visible ticket for the same event, the trace a
    // doubled run could leave.
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM (SELECT EventID, CamperStaffID FROM ctkt WHERE Hidden=0 GROUP "
                                   "BY EventID, CamperStaffID HAVING Count(*)>1) AS twice")),
              0);

    // Run by another user: refused, told after the run, and the buttons come back.
    const auto other = TestDB::OpenSecondConnection();
    // A GET_LOCK lock belongs to its connection, and the holder would not be blocked by it, so
    // another connection has to take it. The timeout of 0 means it does not wait.
    other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(Scheduling::CamperSchedulingJob())});
    {
        ScopedPrompter prompter;
        prompter->Expect(Scheduling::CamperSchedulingJob() + QStringLiteral(" is being run by another user."), 1,
                         kIconStop);
        window->cmdPhase3->click();
    }
    for (QPushButton* button : buttons) EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=103")), 0);
    // Only the connection that holds the lock can release it.
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(Scheduling::CamperSchedulingJob())});
}

TEST_F(CamperSchedWindow, HidingSelectedEvents)
{
    ChooseType(camp.Elective);
    window->tabCamperSched->setCurrentIndex(4);
    ASSERT_EQ(window->lstClose->topLevelItemCount(), 20);
    EXPECT_FALSE(window->cmdHideEvent->isEnabled());
    window->lstClose->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(window->cmdEditEvent->isEnabled());
    // With two rows selected, editing is off because it works on a single event, while hiding
    // takes them all: 20 - 2 = 18 rows remain.
    window->lstClose->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(window->cmdHideEvent->isEnabled());
    EXPECT_FALSE(window->cmdEditEvent->isEnabled());
    window->cmdHideEvent->click();
    EXPECT_EQ(window->lstClose->topLevelItemCount(), 18);
}

TEST_F(CamperSchedWindow, RightsAreCheckedByTheHandlers)
{
    ChooseType(camp.Elective);
    const qint64 before = Count(QStringLiteral("SELECT Count(*) FROM ctkt"));
    // The login changes after the window was built and a type chosen, so the clicks still reach
    // the handlers, which have to check the rights themselves.
    LogIn(3, false);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You must be a database administrator to adjust these parameters."));
        prompter->Expect(QStringLiteral("You do not have the right to change the schedule."));
        window->cmdParams->click();
        window->cmdPhase1->click();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt")), before);
    // An empty log shows that the phase was refused before it began, not merely that it placed
    // nobody.
    EXPECT_TRUE(window->txtLog1->toPlainText().isEmpty());
}

}  // namespace
