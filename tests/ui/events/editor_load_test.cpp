// The editor window opening on an event: controls filled, marks clear,
// commands enabled by the access rule, reloads, and what Apply, OK and Delete
// do to the window. Loading the model is tested in
// tests/store/events/editor_load_test.cpp.

#include "events/editor_load_fixture.h"

#include "controls/CaptionFaults.h"

#include "data/DBParams.h"
#include "data/MessageBox.h"
#include "data/Theme.h"
#include "events/EditorAccess.h"
#include "events/EventEditorLoad.h"
#include "model/EventTickets.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/events/frmEvent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

using namespace EditorFixture;
using Events::EditorLoadResult;
using Events::EditorMark;
using Events::EventEditorModel;

// ---------------------------------------------------------------- the window

class EditorWindowLoadTest : public EditorLoadTest {
protected:
    // The window is deleted before the base class takes down what it set up, so no editor is alive
    // during that step. When the editor has already closed and destroyed itself, the pointer is
    // null and the delete does nothing.
    void TearDown() override
    {
        delete window.data();
        EditorLoadTest::TearDown();
    }

    // Opens an editor and lets the queued events run, so that a test sees the window after its
    // load has settled. The result is read from the guarded pointer and is null if the window was
    // destroyed meanwhile.
    frmEvent* Open(qint64 eventId)
    {
        window = frmEvent::OpenEditor(eventId);
        QCoreApplication::processEvents();
        return window.data();
    }

    // Turns null by itself when the window is destroyed; the tests use this to tell a closed
    // editor from one that stayed open.
    QPointer<frmEvent> window;
};

TEST_F(EditorWindowLoadTest, OpensOnTheEventWithControlsFilledAndMarksClear)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    const EventEditorModel& m = window->Editor();
    EXPECT_FALSE(m.Freeze);
    EXPECT_EQ(window->cbxActLoc()->currentData().toLongLong(), ev.Camp.ActLoc);
    EXPECT_EQ(window->cbxEType()->currentText(), QStringLiteral("Regular"));
    // The list starts at week 1, so the row is the week less one: week 1 is row 0.
    EXPECT_EQ(window->cbxWeek()->currentIndex(), 0);
    EXPECT_EQ(window->cbxDay()->currentText(), QStringLiteral("Tue"));
    EXPECT_EQ(window->cbxPeriod()->currentData().toLongLong(), ev.PeriodID);
    EXPECT_EQ(window->cbxSignupDesc()->currentData().toLongLong(), ev.SignupDesc);
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
    // "Bring arrows" is 5 letters, a space and 6 letters, which gives the 12.
    EXPECT_EQ(window->lblNotesLength()->text(), QStringLiteral("12 / 2000 Characters"));
    // The star is set page by page: Notes carries it on this event while Cabins keeps its plain
    // caption.
    EXPECT_EQ(window->tabEvent()->tabText(6), QStringLiteral("* Notes"));
    EXPECT_EQ(window->tabEvent()->tabText(1), QStringLiteral("Cabins"));
    EXPECT_FALSE(window->lblEventDate()->text().isEmpty());
    EXPECT_EQ(m.DayOfCamp, 2);
    // isVisibleTo asks whether the label would show within the window, so the answer does not
    // depend on the window itself being on the screen.
    EXPECT_FALSE(window->lblWarnings()->isVisibleTo(window));
    EXPECT_FALSE(window->cmdEditContinued()->isEnabled());
    EXPECT_FALSE(window->chContinues()->isEnabled());
    EXPECT_EQ(window->windowTitle(), window->cbxActLoc()->currentText() + QStringLiteral(" Regular 1 Tue 2"));
    // The boxes are found by searching the group box and not by name, so a mark added there later
    // is checked as well.
    for (QCheckBox* box : window->GroupBox4()->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QPushButton* button : {window->cmdOK(), window->cmdApply(), window->cmdDelete(), window->cmdOKGroup(),
                                window->cmdDeleteEventGroup(), window->cmdAddStaff(), window->cmdScanCampers()})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

// A new camp has set no words for the staff levels: the Staff page's level
// buttons read their levels and the flag box its word, each caption whole.
TEST_F(EditorWindowLoadTest, ANewCampsStaffLevelsEachHaveALabelThatFits)
{
    ASSERT_EQ(Data::FindDBParam(QStringLiteral("StktLevel1Word")), QString());  // as a new camp has it
    const LayoutChecks::WindowsFont font;
    Open(ev.EventID);
    ASSERT_TRUE(window);
    // Qt gives a tab page its final layout only once the page is shown, so this comes before the
    // captions are measured against their controls.
    LayoutChecks::ShowEveryPage(*window);
    QStringList levels;
    for (qint64 level = 1; level <= 3; ++level) levels << window->radStaffLevel(level)->text();
    EXPECT_EQ(levels, (QStringList{QStringLiteral("Level 1"), QStringLiteral("Level 2"), QStringLiteral("Level 3")}));
    EXPECT_EQ(window->chStaffFlagged()->text(), QStringLiteral("Flagged"));
    // Each fault is added as a failure of its own, so one run names all the captions that do not
    // fit.
    for (const std::string& fault : LayoutChecks::CaptionFaults(*window)) ADD_FAILURE() << fault;
}

// The user holds the update right but belongs to another department. The login comes before the
// window opens because the load decides ClosedByDept.
TEST_F(EditorWindowLoadTest, DepartmentClosedEventKeepsEveryChangingCommandOff)
{
    LogIn(userId_, true, ev.OtherDept);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Editor().ClosedByDept);
    // Kept as a lambda because the same list of buttons is checked twice: after the load and again
    // after activation, which has its own code for enabling commands.
    auto off = [&] {
        for (QPushButton* button : {window->cmdOK(), window->cmdApply(), window->cmdDelete(), window->cmdOKGroup(),
                                    window->cmdDeleteEventGroup(), window->cmdAddStaff(), window->cmdRemoveStaff(),
                                    window->cmdFindStaff(), window->cmdScanCampers(), window->cmdImport(),
                                    window->cmdNewGroup(), window->cmdAutoGroup()})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    };
    off();
    // Becoming active again does not turn the group commands back on.
    window->Event_Activate();
    off();
    // The closed event is still loaded and can be read; only the commands are off.
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
}

// The commands that change the event are enabled by the one rule that their
// handlers check: without the update right, as for another department's event,
// they are off, and their handlers refuse when called all the same.
TEST_F(EditorWindowLoadTest, ChangingCommandsFollowTheRuleTheirHandlersCheck)
{
    // Each case fails for a single reason: the first has no update right and no department set,
    // the second has the right but the wrong department. The refusal text therefore shows which
    // part of the rule answered.
    const struct {
        const char* what;
        bool update;
        bool otherDept;
        QString refusal;
    } cases[] = {
        {"no update right", false, false, QStringLiteral("You may not change this event")},
        {"another department's event", true, true, QStringLiteral("This event belongs to another department.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the update right and the third the user's department, where 0
        // ties the user to none.
        LogIn(userId_, c.update, c.otherDept ? ev.OtherDept : 0);
        Open(ev.EventID);
        ASSERT_TRUE(window);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 window->cmdOK(), window->cmdApply(), window->cmdAddStaff(), window->cmdRemoveStaff(),
                 window->cmdFindStaff(), window->cmdScanCampers(), window->cmdImport(), window->cmdNewGroup(),
                 window->cmdAutoGroup(), window->cmdUngroup(), window->cmdRegroup(), window->cmdOKGroup()})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        {
            ScopedPrompter prompter;
            // Three boxes are expected for the four calls below, since the scan, import and staff
            // handlers each refuse aloud and the new group handler says nothing.
            prompter->Expect(c.refusal, 1, kIconStop).Expect(c.refusal, 1, kIconStop).Expect(c.refusal, 1, kIconStop);
            // The handlers are called directly because click() on a disabled button does nothing
            // in Qt, and the check inside the handler would never be reached.
            window->cmdScanCampers_Action(window->cmdScanCampers());
            window->cmdImport_Action(window->cmdImport());
            window->cmdAddStaff_Action(window->cmdAddStaff());
            window->cmdNewGroup_Action(window->cmdNewGroup());  // silent: the button is off
        }
        // The refusals must also leave no trace: no scan is running, no staff mark is set, the
        // event is in its old group and no second group row was made.
        EXPECT_FALSE(window->Editor().CamperScanningActive);
        EXPECT_FALSE(window->chModStaff()->isChecked());
        EXPECT_EQ(Count(QStringLiteral("SELECT GroupID FROM event WHERE EventID=?"), {ev.EventID}), ev.GroupID);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), 1);
        // The next turn overwrites the pointer and TearDown deletes only the window it holds last,
        // so this case's window has to go here.
        delete window.data();
    }
}

TEST_F(EditorWindowLoadTest, WarningBoxIsShownOnEveryLoadAndTheLabelOnce)
{
    // Both preparations are recorded before the window opens, because the warnings are gathered
    // while the event loads.
    Prepared("medprep", "MedPrepUserID");
    Prepared("mealprep", "MealPrepUserID");
    ScopedPrompter prompter;
    // One box belongs to the opening and one to the reload by UpdateForm, both with the same text
    // in the same order, medications first.
    prompter->Expect(kMedText + kMealText, 1, kIconCaution).Expect(kMedText + kMealText, 1, kIconCaution);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    window->UpdateForm();
    EXPECT_EQ(window->lblWarnings()->text(), QStringLiteral("Medications already prepared!\nSpecial Meals already prepared!"));
    EXPECT_TRUE(window->lblWarnings()->isVisibleTo(window));
    // The reload builds the message anew. Were it appended to the old one, both texts would stand
    // here twice.
    EXPECT_EQ(window->Editor().WarningMsg, kMedText + kMealText);
}

TEST_F(EditorWindowLoadTest, MissingEventIsReportedAndTheWindowCloses)
{
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database Error: Could not get Event information"), 1, kIconStop);
    // An id 1000 above the fixture's event has no row, so the load finds nothing to show.
    Open(ev.EventID + 1000);
    // Qt's processEvents leaves a pending deleteLater alone when no event loop is running, so the
    // deferred deletions are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // This has to be an assertion that ends the test, since back() on an empty list is undefined.
    ASSERT_FALSE(prompter->Seen().empty());
    EXPECT_EQ(prompter->Seen().back().Explanation, QStringLiteral("EventID=") + QString::number(ev.EventID + 1000));
}

TEST_F(EditorWindowLoadTest, WeekOrDayOutsideTheListsShowsNoSelection)
{
    // Week 99 lies past the end of the week list and day 0 before the first day. Both are written
    // to the row before the load, since the controls would not offer them.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Week"), 99}, {QStringLiteral("Day"), 0}}));
    Open(ev.EventID);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->cbxWeek()->currentIndex(), -1);
    EXPECT_EQ(window->cbxDay()->currentIndex(), -1);
    EXPECT_TRUE(window->lblEventDate()->text().isEmpty());
    // The stored day of camp is kept as it is and not worked out again from a week and day that
    // name no date.
    EXPECT_EQ(window->Editor().DayOfCamp, 2);
}

// The first character a list's box shows, as the box is drawn: its line is
// painted first, which scrolls it to where its cursor lies.
int FirstShownCharacter(QComboBox* box)
{
    QLineEdit* line = box->lineEdit();
    // A box without a line to type into gives -1, which can never pass for the expected first
    // character 0.
    if (!line) return -1;
    (void)line->grab();
    // The position under the left edge takes the scrolling into account: 0 means the text starts
    // at its first letter, and a line scrolled to its end gives a higher number.
    return line->cursorPositionAt(QPoint(0, line->height() / 2));
}

// A name longer than its box shows from its first letters, as the event is
// loaded and as another row is picked, in each list the user may type into.
TEST_F(EditorWindowLoadTest, ListsShowALongNameFromItsStart)
{
    // List is the object name of the box. Loaded is the row the event refers to and Picked the row
    // chosen later, and Column is where that table keeps the name shown in the list, which differs
    // between periods and event types.
    struct Case {
        const char* List;
        qint64 ItemType;
        qint64 Loaded, Picked;
        const char* Column;
        QString LoadedName, PickedName;
    };
    const Case cases[] = {
        {"cbxPeriod", ItemType::Period, ev.PeriodID, ev.Camp.Periods[2], "Name", QStringLiteral("Breakfast Club"),
         QStringLiteral("Afternoon Swim")},
        {"cbxEType", ItemType::EType, ev.Camp.EType, ev.Camp.OverlayEType, "Description",
         QStringLiteral("Regular activity of the whole afternoon"), QStringLiteral("Overnight trip to the lake")},
    };
    // The long names are stored before the window opens, because the load fills the lists from
    // these rows.
    for (const Case& c : cases) {
        ASSERT_TRUE(TestDB::SetColumns(c.ItemType, c.Loaded, {{QLatin1String(c.Column), c.LoadedName}}));
        ASSERT_TRUE(TestDB::SetColumns(c.ItemType, c.Picked, {{QLatin1String(c.Column), c.PickedName}}));
    }
    Open(ev.EventID);
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        auto* box = window->findChild<QComboBox*>(QLatin1String(c.List));
        ASSERT_TRUE(box);
        ASSERT_EQ(box->currentText(), c.LoadedName);
        // Each name is wider than its box: else any scroll would show its start.
        ASSERT_GT(box->lineEdit()->fontMetrics().horizontalAdvance(c.LoadedName), box->lineEdit()->width());
        EXPECT_EQ(FirstShownCharacter(box), 0);
        // The row is looked up by its id, so the test does not depend on the order of the list.
        box->setCurrentIndex(box->findData(c.Picked));
        ASSERT_EQ(box->currentText(), c.PickedName);
        EXPECT_EQ(FirstShownCharacter(box), 0);
    }
}

TEST_F(EditorWindowLoadTest, CustomEventDisablesTheSelectors)
{
    // Text in the Custom column is what makes this a custom event; the load then ticks the box and
    // takes the activity and type selectors out of use.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Custom"), QStringLiteral("Campfire")}}));
    Open(ev.EventID);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->chCustom()->isChecked());
    EXPECT_EQ(window->txtCustom()->text(), QStringLiteral("Campfire"));
    EXPECT_TRUE(window->txtCustom()->isEnabled());
    EXPECT_EQ(window->cbxActLoc()->currentIndex(), -1);
    EXPECT_EQ(window->cbxEType()->currentIndex(), -1);
    EXPECT_FALSE(window->cbxActLoc()->isEnabled());
    EXPECT_FALSE(window->cbxEType()->isEnabled());
    // Emptying the selectors during the load is not an edit, so the activity's change mark stays
    // clear and a save would not take it for one.
    EXPECT_FALSE(window->chModActLoc()->isChecked());
}

TEST_F(EditorWindowLoadTest, FailedReloadKeepsTheWindowButTurnsTheChangingCommandsOff)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    // Shows that the commands were on beforehand, so finding them off later is the work of the
    // failed reload.
    ASSERT_TRUE(window->cmdOK()->isEnabled());
    // With the table renamed, a query of the reload fails on the server. No assertion that ends
    // the test stands between here and the renaming back, so a failed check cannot leave the table
    // missing for later tests.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        window->UpdateForm();
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    window->Event_Activate();  // nor does becoming active turn the group commands back on
    for (QPushButton* button : {window->cmdOK(), window->cmdApply(), window->cmdDelete(), window->cmdOKGroup()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // The failed load leaves Freeze cleared, as a good load does, and the notes read earlier are
    // still shown.
    EXPECT_FALSE(window->Editor().Freeze);
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
}

TEST_F(EditorWindowLoadTest, ASaveMadeElsewhereReachesTheOpenEditorOfItsEventOnly)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    // LastStkt is the last index and not a count: 2 means three staff, 0 means one and -1 means
    // none.
    ASSERT_EQ(window->Editor().LastStkt(), 2);
    auto* other = frmEvent::OpenEditor(ev.GroupEvents[0]);
    const qint64 dee = EventsFixture::Staff(QStringLiteral("Dee"), QStringLiteral("Dunn"));
    const qint64 eli = EventsFixture::Staff(QStringLiteral("Eli"), QStringLiteral("Eads"));

    // The grid puts Dee on another event of the group: not this editor's business.
    ASSERT_EQ(Events::InsertStaffTicket(ev.GroupEvents[0], dee, 1, false), Events::Outcome::Done);
    // Activation is the moment at which an editor reads a change it has heard of, so an unchanged
    // list here shows that this one heard nothing.
    window->Event_Activate();
    EXPECT_EQ(window->Editor().LastStkt(), 2);

    // On this event: heard, and the staff are read again when the window becomes
    // active. The editor of the other event heard of Dee there.
    ASSERT_EQ(Events::InsertStaffTicket(ev.EventID, dee, 2, false), Events::Outcome::Done);
    EXPECT_EQ(window->Editor().LastStkt(), 2) << "nothing is read before the window is active";
    window->Event_Activate();
    EXPECT_EQ(window->Editor().LastStkt(), 3);
    // The other editor was told of Dee by the first insert but has not been active since, so its
    // list is still empty.
    EXPECT_EQ(other->Editor().LastStkt(), -1);
    other->Event_Activate();
    EXPECT_EQ(other->Editor().LastStkt(), 0);

    // The editor's own save is not heard by it: becoming active reads nothing.
    const qint64 stkt = window->Editor().Stkt[window->Editor().Stkt.Find(dee)].StktID;
    {
        // Names this window as the source of the changes made while the object lives. The block
        // ends its life before the activation below, so only the one ticket change counts as the
        // window's own.
        const Data::ChangeSource mine(window.data());
        ASSERT_EQ(Events::ModifyStaffTicket(stkt, 3, false), Events::Outcome::Done);
    }
    window->Event_Activate();
    // The database now holds level 3 while the model still has the 2 from the insert. A fresh read
    // would have brought the 3 in.
    EXPECT_EQ(window->Editor().Stkt[window->Editor().Stkt.Find(dee)].Level, 2);

    // A change rolled back is heard by nobody.
    {
        // Nothing commits, so leaving the block undoes the ticket for Eli even though the insert
        // itself had reported Done.
        Data::Transaction transaction;
        ASSERT_EQ(Events::InsertStaffTicket(ev.EventID, eli, 1, false), Events::Outcome::Done);
    }
    window->Event_Activate();
    EXPECT_EQ(window->Editor().LastStkt(), 3);
    delete other;
}

TEST_F(EditorWindowLoadTest, ApplySavesAndReloadsOkSavesAndCloses)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    // The save raises Seq by one and the reload brings the new number into the model, so seq + 1
    // proves both steps of Apply.
    const qint64 seq = window->Editor().Seq;
    window->txtNotes()->setPlainText(QStringLiteral("Bring bows"));
    window->cmdApply()->click();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Editor().Seq, seq + 1);
    // O_Notes holds the notes as loaded, so finding the new text there means that the row was read
    // again after the save.
    EXPECT_EQ(window->Editor().O_Notes, QStringLiteral("Bring bows"));
    EXPECT_FALSE(window->chModNotes()->isChecked());

    // A second, different edit gives OK something of its own to save, which the query at the end
    // can tell from what Apply stored.
    window->chHidden()->setChecked(true);
    window->cmdOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=? AND HiddenEvent=1"), {ev.EventID}), 1);
}

TEST_F(EditorWindowLoadTest, DeleteClosesTheWindowAlsoWhenTheDeletionIsRefused)
{
    // A user of the event's own department may not delete an event with bunks and campers.
    LogIn(userId_, true, ev.Camp.Dept);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    // The button is on although this user's deletion will be refused: the bunks and campers are
    // looked at only when the deletion is tried.
    ASSERT_TRUE(window->cmdDelete()->isEnabled());
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Event cannot be deleted"), 1, kIconStop);
        window->cmdDelete()->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // The window is gone but the row is still there, so closing says nothing about whether the
    // deletion succeeded.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {ev.EventID}), 1);

    // With department 0 the same event, bunks and campers included, is deleted without a refusal.
    LogIn(userId_, true, 0);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    window->cmdDelete()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {ev.EventID}), 0);
}

TEST_F(EditorWindowLoadTest, DarkAppearanceDrawsTheUpdatedByStripsLightOnBlack)
{
    // The override covers the opening alone, when the colours are set. It is lifted before the
    // first assertion, so a failure cannot leave later tests in the dark appearance.
    Data::SetSystemDarkModeOverride(true);
    Open(ev.EventID);
    Data::SetSystemDarkModeOverride(std::nullopt);
    ASSERT_TRUE(window);
    for (RoundedStrip* strip : {window->RectUpdate(), window->RectUpdateBunk(), window->RectUpdateStaff(),
                                window->RectUpdateCamper()}) {
        EXPECT_EQ(strip->FillColor(), QColor(Qt::black)) << strip->objectName().toStdString();
        EXPECT_EQ(strip->BorderColor(), QColor(0xEE, 0xEE, 0xEE)) << strip->objectName().toStdString();
    }
    for (QLabel* info : {window->UpdateInfo(), window->UpdateInfoBunk(), window->UpdateInfoStaff(),
                         window->UpdateInfoCamper()})
        EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(0xEE, 0xEE, 0xEE))
            << info->objectName().toStdString();
    // The quality light is no updated-by strip: it keeps its colour.
    EXPECT_NE(window->EvQualColor()->FillColor(), QColor(Qt::black));
}

}  // namespace
