// Loading an event into the editor: the model-level load (values, loaded
// values, tickets, department restriction, preparation warnings, custom
// events, continuations, all-or-nothing failures) and the window that opens
// on it (controls filled, marks clear, commands enabled by the access rule).

#include "events/editor_fixture.h"

#include "data/DBParams.h"
#include "data/MessageBox.h"
#include "data/Theme.h"
#include "events/EditorAccess.h"
#include "events/EditorNotices.h"
#include "events/EventEditorLoad.h"
#include "events/frmEvent.h"
#include "events/frmEventControls.h"
#include "support/ScriptedPrompter.h"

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

const QString kMedText = QStringLiteral("Meds are ready. ");
const QString kMealText = QStringLiteral("Meals are ready.");

class EditorLoadTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::SetDBParam(QStringLiteral("MedPrepWarning"), kMedText);
        Data::SetDBParam(QStringLiteral("MealPrepWarning"), kMealText);
        userId_ = Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Lee Loader")}});
        LogIn(userId_, true, 0);
    }

    EventEditorModel Loaded(qint64 eventId, EditorLoadResult expected = EditorLoadResult::Loaded)
    {
        EventEditorModel model;
        model.EventID = eventId;
        EXPECT_EQ(Events::LoadEditedEvent(model), expected);
        return model;
    }

    void Prepared(const char* table, const char* userColumn)
    {
        const QString user = QLatin1String(userColumn);
        const QString date = QString(user).replace(QStringLiteral("UserID"), QStringLiteral("Date"));
        const QDateTime when(QDate(2024, 7, 1), QTime(9, 30));
        ASSERT_TRUE(Data::SQLExecute(
            QStringLiteral("INSERT INTO %1 (EventID, %2, %3, UpdateBy, UpdateDate, Seq) VALUES (?,?,?,?,?,0)")
                .arg(QLatin1String(table), user, date),
            {ev.EventID, userId_, when, userId_, when}));
    }

    qint64 userId_ = 0;
};

TEST_F(EditorLoadTest, LoadsTheStoredEventWithItsLoadedValuesAndTickets)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, ev.Camp.Act,
                                   {{QStringLiteral("MinCampers"), 2},
                                    {QStringLiteral("TargetCampers"), 5},
                                    {QStringLiteral("MaxCampers"), 9}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID,
                                   {{QStringLiteral("GenderCamper"), 2},
                                    {QStringLiteral("HiddenEvent"), 1},
                                    {QStringLiteral("Seq"), 7},
                                    {QStringLiteral("UpdateBy"), userId_}}));
    EventEditorModel model;
    model.EventID = ev.EventID;
    model.SetMark(EditorMark::Gender, true);
    model.SetMark(EditorMark::Notes, true);
    model.SetMark(EditorMark::Staff, true);
    ASSERT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::Loaded);

    EXPECT_EQ(model.O_ActLocID, ev.Camp.ActLoc);
    EXPECT_EQ(model.O_ETypeID, ev.Camp.EType);
    EXPECT_FALSE(model.IsCustom);
    EXPECT_EQ(model.O_Week, 1);
    EXPECT_EQ(model.O_Day, 3);  // the opening day is a Sunday: day 2 is a Tuesday
    EXPECT_EQ(model.O_DayOfCamp, 2);
    EXPECT_EQ(model.DayOfCamp, 2);
    EXPECT_EQ(model.O_PeriodID, ev.PeriodID);
    EXPECT_EQ(model.O_GroupID, ev.GroupID);
    EXPECT_EQ(model.GroupID, ev.GroupID);
    EXPECT_EQ(model.O_SignupDescID, ev.SignupDesc);
    EXPECT_TRUE(model.O_HiddenEvent);
    EXPECT_FALSE(model.O_TempEvent);
    EXPECT_EQ(model.O_GenderCamper, 2);
    EXPECT_EQ(model.O_Notes, QStringLiteral("Bring arrows"));
    EXPECT_EQ(std::tie(model.O_MinCampers, model.O_TargetCampers, model.O_MaxCampers), std::tuple(2, 4, 6));
    EXPECT_EQ(std::tie(model.D_MinCampers, model.D_TargetCampers, model.D_MaxCampers), std::tuple(2, 5, 9));
    EXPECT_EQ(model.Seq, 7);
    EXPECT_TRUE(model.UpdateInfoText.startsWith(QStringLiteral("Lee Loader\n")));
    // What the selectors show is what was loaded: nothing differs yet.
    EXPECT_TRUE(model.FieldDifferences().isEmpty());
    EXPECT_FALSE(model.ClosedByDept);
    EXPECT_EQ(model.ActID, 0);  // the loading leaves the activity of the last choice alone
    // The quality was computed into the cache on the way.
    EXPECT_GE(model.EvQuality, 0);
    EXPECT_LE(model.EvQuality, 2);

    ASSERT_EQ(model.LastBtkt(), 1);
    EXPECT_EQ(model.Btkt[0].GetName(), QStringLiteral("Cabin 1"));
    EXPECT_EQ(model.Btkt[1].BtktID, ev.Btkts[1]);
    EXPECT_EQ(model.LastStkt(), 2);
    EXPECT_EQ(model.Stkt.Count() + model.Ctkt.Count(), 3 + 4);
    EXPECT_TRUE(model.Stkt.SaveSteps().isEmpty());

    // Every mark is cleared but the gender's.
    EXPECT_EQ(model.MarkedList(), QList<EditorMark>{EditorMark::Gender});
}

TEST_F(EditorLoadTest, DepartmentRestrictedUserSeesTheEventClosedWithoutAttendanceOrWarnings)
{
    Prepared("medprep", "MedPrepUserID");
    Prepared("livecheck", "LiveCheckUserID");
    struct Case {
        qint64 UserDept;
        bool Closed;
    };
    for (const Case& c : {Case{ev.OtherDept, true}, Case{ev.Camp.Dept, false}, Case{0, false}}) {
        LogIn(userId_, true, c.UserDept);
        const EventEditorModel model = Loaded(ev.EventID);
        EXPECT_EQ(model.ClosedByDept, c.Closed) << c.UserDept;
        EXPECT_EQ(model.EventDeptID, ev.Camp.Dept);
        EXPECT_EQ(Events::EditorMayChange(model.EventDeptID), !c.Closed) << c.UserDept;
        EXPECT_EQ(model.LiveCheckText.isEmpty(), c.Closed) << c.UserDept;
        EXPECT_EQ(model.WarningMsg.isEmpty(), c.Closed) << c.UserDept;
        EXPECT_EQ(model.WarningsLabel.isEmpty(), c.Closed) << c.UserDept;
        // Everything else is loaded all the same.
        EXPECT_EQ(model.O_Notes, QStringLiteral("Bring arrows"));
        EXPECT_EQ(model.LastBtkt(), 1);
    }
    LogIn(userId_, true, 0);
    EXPECT_TRUE(Loaded(ev.EventID).LiveCheckText.startsWith(QStringLiteral("Lee Loader  ")));
}

TEST_F(EditorLoadTest, PreparationWarningsAreBuiltOnceAndTheirTextsKeptForTheRun)
{
    Prepared("mealprep", "MealPrepUserID");
    EventEditorModel model = Loaded(ev.EventID);
    EXPECT_EQ(model.WarningsLabel, QStringLiteral("Special Meals already prepared!"));
    EXPECT_EQ(model.WarningMsg, kMealText);

    Prepared("medprep", "MedPrepUserID");
    ASSERT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::Loaded);
    ASSERT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::Loaded);  // a reload after Apply
    EXPECT_EQ(model.WarningsLabel, QStringLiteral("Medications already prepared!\nSpecial Meals already prepared!"));
    EXPECT_EQ(model.WarningMsg, kMedText + kMealText);

    // The texts were read once; a changed parameter shows only in a new run.
    Data::SetDBParam(QStringLiteral("MealPrepWarning"), QStringLiteral("Changed."));
    EXPECT_EQ(Loaded(ev.EventID).WarningMsg, kMedText + kMealText);

    // Without the parameter the warning names it.
    Data::MealPrepWarning.clear();
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='MealPrepWarning'")));
    EXPECT_EQ(Loaded(ev.EventID).WarningMsg,
              kMedText + QStringLiteral("ERROR: Database parameter 'MealPrepWarning' not found"));
}

TEST_F(EditorLoadTest, CustomEventHasNoActivityLocationOrType)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Custom"), QStringLiteral("Campfire")}}));
    const EventEditorModel model = Loaded(ev.EventID);
    EXPECT_TRUE(model.IsCustom);
    EXPECT_EQ(model.O_Custom, QStringLiteral("Campfire"));
    EXPECT_EQ(model.O_ActLocID, 0);
    EXPECT_EQ(model.O_ETypeID, 0);
    EXPECT_EQ(model.Shown.ActLocID, 0);
}

TEST_F(EditorLoadTest, ContinuationIsTheStoredOneElseTheNextPeriodCandidate)
{
    // Nothing in the next period.
    EventEditorModel model = Loaded(ev.EventID);
    EXPECT_EQ(model.ChainEventID, 0);
    EXPECT_TRUE(model.NextEventText.isEmpty());

    // A candidate with the same bunks in the next period: offered, not stored.
    const qint64 next = Event(ev.Camp.ActLoc, ev.Camp.EType, ev.DayOfCamp, ev.Camp.Periods[2]);
    for (qint64 bunk : ev.Bunks) BunkTicket(next, bunk);
    model = Loaded(ev.EventID);
    EXPECT_EQ(model.O_ChainEventID, 0);
    EXPECT_EQ(model.ChainEventID, next);
    EXPECT_FALSE(model.Shown.Continues);
    EXPECT_EQ(model.NextEventText, Events::EventDescription(next, 2, true, true));

    // Stored: the stored one; the next event counts one event continuing into it.
    Chain(ev.EventID, ev.GroupEvents[0]);
    model = Loaded(ev.EventID);
    EXPECT_EQ(model.O_ChainEventID, ev.GroupEvents[0]);
    EXPECT_EQ(model.ChainEventID, ev.GroupEvents[0]);
    EXPECT_TRUE(model.Shown.Continues);
    EXPECT_EQ(Loaded(ev.GroupEvents[0]).ChainCount, 1);
    Chain(next, ev.GroupEvents[0]);
    EXPECT_EQ(Loaded(ev.GroupEvents[0]).ChainCount, 2);
}

TEST_F(EditorLoadTest, MissingEventOrFailedReadLeavesTheModelAsItWas)
{
    EventEditorModel model = Loaded(ev.EventID);
    const EventEditorModel before = model;

    model.EventID = ev.EventID + 1000;
    EXPECT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::EventMissing);
    EXPECT_EQ(model.O_Notes, before.O_Notes);
    EXPECT_EQ(model.LastBtkt(), before.LastBtkt());

    // A read that fails half-way (the bunk tickets) changes nothing either.
    model.EventID = ev.EventID;
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Notes"), QStringLiteral("New")}}));
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        EXPECT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::QueryFailed);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    EXPECT_EQ(model.O_Notes, QStringLiteral("Bring arrows"));
    EXPECT_EQ(model.LastBtkt(), 1);
    EXPECT_EQ(Loaded(ev.EventID).O_Notes, QStringLiteral("New"));
}

// ---------------------------------------------------------------- the window

class EditorWindowLoadTest : public EditorLoadTest {
protected:
    void TearDown() override
    {
        delete window.data();
        EditorLoadTest::TearDown();
    }

    frmEvent* Open(qint64 eventId)
    {
        window = frmEvent::OpenEditor(eventId);
        QCoreApplication::processEvents();
        return window.data();
    }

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
    EXPECT_EQ(window->cbxWeek()->currentIndex(), 0);
    EXPECT_EQ(window->cbxDay()->currentText(), QStringLiteral("Tue"));
    EXPECT_EQ(window->cbxPeriod()->currentData().toLongLong(), ev.PeriodID);
    EXPECT_EQ(window->cbxSignupDesc()->currentData().toLongLong(), ev.SignupDesc);
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
    EXPECT_EQ(window->lblNotesLength()->text(), QStringLiteral("12 / 2000 Characters"));
    EXPECT_EQ(window->tabEvent()->tabText(6), QStringLiteral("* Notes"));
    EXPECT_EQ(window->tabEvent()->tabText(1), QStringLiteral("Cabins"));
    EXPECT_FALSE(window->lblEventDate()->text().isEmpty());
    EXPECT_EQ(m.DayOfCamp, 2);
    EXPECT_FALSE(window->lblWarnings()->isVisibleTo(window));
    EXPECT_FALSE(window->cmdEditContinued()->isEnabled());
    EXPECT_FALSE(window->chContinues()->isEnabled());
    EXPECT_EQ(window->windowTitle(), window->cbxActLoc()->currentText() + QStringLiteral(" Regular 1 Tue 2"));
    for (QCheckBox* box : window->GroupBox4()->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QPushButton* button : {window->cmdOK(), window->cmdApply(), window->cmdDelete(), window->cmdOKGroup(),
                                window->cmdDeleteEventGroup(), window->cmdAddStaff(), window->cmdScanCampers()})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

TEST_F(EditorWindowLoadTest, DepartmentClosedEventKeepsEveryChangingCommandOff)
{
    LogIn(userId_, true, ev.OtherDept);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Editor().ClosedByDept);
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
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
}

// The commands that change the event are enabled by the one rule that their
// handlers check: without the update right, as for another department's event,
// they are off, and their handlers refuse when called all the same.
TEST_F(EditorWindowLoadTest, ChangingCommandsFollowTheRuleTheirHandlersCheck)
{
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
            prompter->Expect(c.refusal, 1, kIconStop).Expect(c.refusal, 1, kIconStop).Expect(c.refusal, 1, kIconStop);
            window->cmdScanCampers_Action(window->cmdScanCampers());
            window->cmdImport_Action(window->cmdImport());
            window->cmdAddStaff_Action(window->cmdAddStaff());
            window->cmdNewGroup_Action(window->cmdNewGroup());  // silent: the button is off
        }
        EXPECT_FALSE(window->Editor().CamperScanningActive);
        EXPECT_FALSE(window->chModStaff()->isChecked());
        EXPECT_EQ(Count(QStringLiteral("SELECT GroupID FROM event WHERE EventID=?"), {ev.EventID}), ev.GroupID);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), 1);
        delete window.data();
    }
}

TEST_F(EditorWindowLoadTest, WarningBoxIsShownOnEveryLoadAndTheLabelOnce)
{
    Prepared("medprep", "MedPrepUserID");
    Prepared("mealprep", "MealPrepUserID");
    ScopedPrompter prompter;
    prompter->Expect(kMedText + kMealText, 1, kIconCaution).Expect(kMedText + kMealText, 1, kIconCaution);
    Open(ev.EventID);
    ASSERT_TRUE(window);
    window->UpdateForm();
    EXPECT_EQ(window->lblWarnings()->text(), QStringLiteral("Medications already prepared!\nSpecial Meals already prepared!"));
    EXPECT_TRUE(window->lblWarnings()->isVisibleTo(window));
    EXPECT_EQ(window->Editor().WarningMsg, kMedText + kMealText);
}

TEST_F(EditorWindowLoadTest, MissingEventIsReportedAndTheWindowCloses)
{
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database Error: Could not get Event information"), 1, kIconStop);
    Open(ev.EventID + 1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    ASSERT_FALSE(prompter->Seen().empty());
    EXPECT_EQ(prompter->Seen().back().Explanation, QStringLiteral("EventID=") + QString::number(ev.EventID + 1000));
}

TEST_F(EditorWindowLoadTest, WeekOrDayOutsideTheListsShowsNoSelection)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Week"), 99}, {QStringLiteral("Day"), 0}}));
    Open(ev.EventID);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->cbxWeek()->currentIndex(), -1);
    EXPECT_EQ(window->cbxDay()->currentIndex(), -1);
    EXPECT_TRUE(window->lblEventDate()->text().isEmpty());
    EXPECT_EQ(window->Editor().DayOfCamp, 2);
}

TEST_F(EditorWindowLoadTest, CustomEventDisablesTheSelectors)
{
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
    EXPECT_FALSE(window->chModActLoc()->isChecked());
}

TEST_F(EditorWindowLoadTest, FailedReloadKeepsTheWindowButTurnsTheChangingCommandsOff)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->cmdOK()->isEnabled());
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
    EXPECT_FALSE(window->Editor().Freeze);
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring arrows"));
}

TEST_F(EditorWindowLoadTest, ActivationReloadsTheStaffOnlyForANoticeAboutItsOwnEvent)
{
    Events::ResetEditorNotices();
    Open(ev.EventID);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Editor().LastStkt(), 2);
    StaffTicket(ev.EventID, EventsFixture::Staff(QStringLiteral("Dee"), QStringLiteral("Dunn")), 2);

    Events::NoteStaffChanged(ev.GroupEvents[0]);
    window->Event_Activate();
    EXPECT_EQ(window->Editor().LastStkt(), 2);
    EXPECT_TRUE(Events::StaffNoticeWaiting(ev.GroupEvents[0]));

    Events::NoteStaffChanged(ev.EventID);
    window->Event_Activate();
    EXPECT_EQ(window->Editor().LastStkt(), 3);
    EXPECT_FALSE(Events::StaffNoticeWaiting(ev.EventID));
    Events::ResetEditorNotices();
}

TEST_F(EditorWindowLoadTest, ApplySavesAndReloadsOkSavesAndCloses)
{
    Open(ev.EventID);
    ASSERT_TRUE(window);
    const qint64 seq = window->Editor().Seq;
    window->txtNotes()->setPlainText(QStringLiteral("Bring bows"));
    window->cmdApply()->click();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Editor().Seq, seq + 1);
    EXPECT_EQ(window->Editor().O_Notes, QStringLiteral("Bring bows"));
    EXPECT_FALSE(window->chModNotes()->isChecked());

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
    ASSERT_TRUE(window->cmdDelete()->isEnabled());
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Event cannot be deleted"), 1, kIconStop);
        window->cmdDelete()->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {ev.EventID}), 1);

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
    Data::SetSystemDarkModeOverride(true);
    Open(ev.EventID);
    Data::SetSystemDarkModeOverride(std::nullopt);
    ASSERT_TRUE(window);
    for (auto* strip : {window->RectUpdate(), window->RectUpdateStaff()})
        EXPECT_EQ(strip->FillColor, QColor(Qt::black)) << strip->objectName().toStdString();
    EXPECT_EQ(window->UpdateInfo()->palette().color(QPalette::WindowText), QColor(0xEE, 0xEE, 0xEE));
}

}  // namespace
