// Loading an event into the editor on the model: values, loaded values,
// tickets, department restriction, preparation warnings, custom events,
// continuations and all-or-nothing failures. The window that opens on it is
// tested in tests/ui/events/editor_load_test.cpp.

#include "events/editor_load_fixture.h"

#include "data/DBParams.h"
#include "data/MessageBox.h"
#include "events/EditorAccess.h"
#include "events/EditorChanges.h"
#include "events/EventEditorLoad.h"
#include "support/BeforeStatement.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EditorFixture;
using Events::EditorLoadResult;
using Events::EditorMark;
using Events::EventEditorModel;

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

// Another workstation empties the quality cache (a person's save does) right
// before the editor reads the event: the event opens all the same, with the
// rating and its reason as the event has them.
TEST_F(EditorLoadTest, TheCacheEmptiedByAnotherWorkstationWhileLoadingDoesNotFailTheLoad)
{
    EventEditorModel model;
    model.EventID = ev.EventID;
    {
        BeforeStatement emptied(QStringLiteral("SELECT event.*"), [] { TestDB::AdminExecute(QStringLiteral("DELETE FROM evq")); });
        ASSERT_EQ(Events::LoadEditedEvent(model), EditorLoadResult::Loaded);
        EXPECT_TRUE(emptied.Ran());
    }
    Data::RowSet rated;
    ASSERT_TRUE(Data::SQLSelect(rated, QStringLiteral("SELECT GetEventQuality(?) AS Q, GetEventQualityInfo(?) AS I"),
                                {Data::Id(ev.EventID), Data::Id(ev.EventID)}));
    EXPECT_EQ(model.EvQuality, rated.Column(QStringLiteral("Q")).IntegerValue());
    EXPECT_EQ(model.EvQualInfo, rated.Column(QStringLiteral("I")).StringValue());
    EXPECT_FALSE(model.EvQualInfo.isEmpty()) << "the fixture's event is rated for a reason";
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

}  // namespace
