// Saving the event editor's work: the event row with its change text, the
// tickets, the sign-up units, the journal and the group lock written together
// or not at all, with the new keys carried back into the model.

#include "events/editor_fixture.h"

#include "events/EditorGroup.h"
#include "events/EditorSignup.h"
#include "events/EventEditorLoad.h"
#include "events/EventEditorModel.h"
#include "events/EventEditorSave.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EditorFixture;
using Events::EditorMark;
using Events::EventEditorModel;
using PeopleFixture::LogRow;

// Reads the stored value afresh, independent of what a model holds. A missing event gives an
// invalid QVariant, which turns into 0 or an empty string in the callers' conversions, so a check
// for 0 cannot by itself tell a cleared column from a deleted row.
QVariant EventValue(qint64 eventId, const QString& column)
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM event WHERE EventID=?"), {eventId});
    return rows.AfterLastRow() ? QVariant() : rows.Column(column).Value();
}

// Every table a save may write, as row images.
std::map<QString, QStringList> SaveTables()
{
    std::map<QString, QStringList> tables;
    // The first element alone spells out std::pair: it fixes the element type of the list, and the
    // plain braces after it convert to that type. Without it the loop's list would have no type to
    // deduce.
    for (const auto& [table, key] : {std::pair{"event", "EventID"}, {"btkt", "BtktID"}, {"stkt", "StktID"},
                                     {"ctkt", "CtktID"}, {"signupunit", "SignupUnitID"}, {"egroup", "GroupID"},
                                     {"log", "LogID"}})
        tables[table] = TableImages(table, key);
    return tables;
}

// The keys and marks the model holds for what it writes.
QStringList ModelKeys(const EventEditorModel& m)
{
    // Flattens the model's state to text so that one comparison shows a new key, a moved Seq or a
    // changed Modified or Deleted flag. A failed save that had already put keys into the model
    // would be caught here. The Shown fields and the editor marks are not included; a test that
    // cares about them compares them separately.
    QStringList keys{QStringLiteral("Seq %1 SeqGroup %2 ActID %3").arg(m.Seq).arg(m.SeqGroup).arg(m.ActID)};
    for (qint64 i = 0; i < m.Btkt.Count(); ++i)
        keys << QStringLiteral("b%1 %2 %3 %4").arg(m.Btkt[i].BtktID).arg(m.Btkt[i].BunkID).arg(m.Btkt[i].Modified).arg(m.Btkt[i].Deleted);
    for (qint64 i = 0; i < m.Stkt.Count(); ++i)
        keys << QStringLiteral("s%1 %2 %3 %4").arg(m.Stkt[i].StktID).arg(m.Stkt[i].StaffID).arg(m.Stkt[i].Modified).arg(m.Stkt[i].Deleted);
    for (qint64 i = 0; i < m.Ctkt.Count(); ++i)
        keys << QStringLiteral("c%1 %2 %3 %4").arg(m.Ctkt[i].CtktID).arg(m.Ctkt[i].CamperStaffID).arg(m.Ctkt[i].Modified).arg(m.Ctkt[i].Deleted);
    // A unit row has no flag of its own in this list: its removal mark is part of Text, which
    // gains " (Remove)".
    for (const Events::SignupUnitRow& row : m.SignupUnits)
        keys << QStringLiteral("u%1 %2 %3").arg(row.SignupUnitID).arg(row.UnitID).arg(row.Text);
    return keys;
}

class EditorSaveTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base class prepares the event first. The two words are globals, set again for each
        // test because the journal texts expected below contain words such as "Signup Unit" and
        // "Flagged: Yes".
        EditorTest::SetUp();
        Data::UnitWord = QStringLiteral("Unit");
        Data::StktFlaggedWord = QStringLiteral("Flagged");
    }

    // The event as the editor loads it, with its sign-up units and group lock.
    EventEditorModel Loaded()
    {
        EventEditorModel m;
        m.EventID = ev.EventID;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns the model.
        EXPECT_EQ(Events::LoadEditedEvent(m), Events::EditorLoadResult::Loaded);
        EXPECT_TRUE(Events::LoadSignupUnits(m));
        Events::GroupListing group;
        // Has to follow LoadEditedEvent(), which fills m.GroupID, the key this call looks up.
        EXPECT_TRUE(Events::LoadGroupListing(m.GroupID, group));
        // The lock goes into both the loaded and the shown value, so a fresh model has no lock
        // change pending. SeqGroup is the group's own counter: a lock save is refused when the
        // stored one has moved on since.
        m.O_Locked = m.Shown.Locked = group.Locked;
        m.SeqGroup = group.Seq;
        return m;
    }

    QString Opening() const
    {
        // Takes the event's key and not the model, so it describes the event apart from unsaved
        // edits. The tests call it before the save, as the journal entry opens with the
        // description from before the change.
        return QStringLiteral("Updated Event ") + Events::EventDescription(ev.EventID, 1, true, true);
    }
    // The form used in the journal entries of tickets and sign-up units; it differs from the one
    // in Opening() by the third argument.
    QString Short() const { return Events::EventDescription(ev.EventID, 1, false, true); }

    // Journal rows written from the given LogID on.
    static std::vector<LogRow> LogSince(size_t count)
    {
        std::vector<LogRow> rows = LogRows();
        // count is a number of rows to skip, so callers pass LogRows().size() taken before the
        // save. The minimum keeps the start inside the vector: with 3 rows and a count of 5 the
        // range begins at the end and the result is empty.
        return std::vector<LogRow>(rows.begin() + qsizetype(std::min(count, rows.size())), rows.end());
    }
};

// Other tests address rows by position and do sums on these numbers, so a changed fixture shows up
// here first and not as a puzzling failure further down.
TEST_F(EditorSaveTest, FixtureHoldsTheEventAsDescribed)
{
    EventEditorModel m = Loaded();
    EXPECT_EQ(m.Btkt.Count(), 2);
    EXPECT_EQ(m.Stkt.Count(), 3);
    EXPECT_EQ(m.Ctkt.Count(), 4);
    ASSERT_EQ(m.SignupUnits.size(), 2u);
    EXPECT_EQ(m.SignupUnits[0].Text, QStringLiteral("Unit A"));
    EXPECT_EQ(m.GroupID, ev.GroupID);
    // The event itself and two more in its group; the continuation cases below use those two as
    // GroupEvents[0] and [1].
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE GroupID=?"), {ev.GroupID}), 3);
}

// ---------------------------------------------------------------- the event row

TEST_F(EditorSaveTest, SavingWithoutChangesStampsTheRowAndJournalsTheBareOpening)
{
    EventEditorModel m = Loaded();
    // Kept aside because the save overwrites m.Seq with the new counter.
    const qint64 seq = m.Seq;
    const QString opening = Opening();
    const auto tickets = Snapshot();
    const auto units = TableImages("signupunit", "SignupUnitID");

    ASSERT_TRUE(Events::SaveEditedEvent(m));

    const std::vector<LogRow> log = LogRows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].FN, kLogUpdate);
    EXPECT_EQ(log[0].ItemType, ItemType::Event);
    EXPECT_EQ(log[0].RecordID, ev.EventID);
    EXPECT_EQ(log[0].Info, opening);  // no trailing separator
    EXPECT_EQ(EventValue(ev.EventID, "Seq").toLongLong(), seq + 1);
    // The model has to take over the new counter. If it kept the old one, the next save from the
    // same model would look like a save over another user's change and be refused.
    EXPECT_EQ(m.Seq, seq + 1);
    EXPECT_EQ(EventValue(ev.EventID, "UpdateBy").toLongLong(), Data::CurrentUserID);
    // Whole row images are compared, not counts, so a ticket rewritten with any different column
    // would show as well.
    for (const char* table : {"btkt", "stkt", "ctkt"}) EXPECT_EQ(Snapshot().at(table), tickets.at(table)) << table;
    EXPECT_EQ(TableImages("signupunit", "SignupUnitID"), units);
}

// One element changed per save; each case starts from the event as the last
// one left it.
TEST_F(EditorSaveTest, EachElementWritesItsColumnWithItsPhrase)
{
    const qint64 lesson = EType(QStringLiteral("Lesson"));
    // A second location of the same activity. That lets the last "regular again" step change
    // ActLocID while ActID must come back to the fixture's activity, which is checked after the
    // loop.
    const qint64 field = ActLoc(ev.Camp.Act, QStringLiteral("Field"));
    struct Case {
        const char* name;
        // Edits the loaded model the way the window would: the mark, the shown value and the text
        // used in the phrase. Leaving out the mark is how a case shows that a changed value alone
        // is not written.
        std::function<void(EventEditorModel&)> change;
        QString phrase;  // empty: no phrase
        const char* column;
        QVariant stored;
    };
    // The cases run in this order on one stored event and lean on their predecessors. "week
    // without its mark" expects the 3 stored by "week", "continues, ticked again" expects
    // GroupEvents[0] to stay although [1] is proposed, and "custom clears the activity" looks at
    // what the case before it wrote. Inserting or moving a case can change the expected values of
    // those after it.
    const Case cases[] = {
        {"event type", [&](EventEditorModel& m) { m.SetMark(EditorMark::EType, true); m.Shown.ETypeID = lesson; m.ShownTexts.EType = "Lesson"; },
         "Event Type: Lesson", "ETypeID", lesson},
        {"week", [](EventEditorModel& m) { m.SetMark(EditorMark::Week, true); m.Shown.Week = 3; m.ShownTexts.Week = "3"; },
         "Week: 3", "Week", 3},
        {"week without its mark", [](EventEditorModel& m) { m.Shown.Week = 5; m.ShownTexts.Week = "5"; }, "", "Week", 3},
        {"day", [](EventEditorModel& m) { m.SetMark(EditorMark::Day, true); m.Shown.Day = 5; m.ShownTexts.Day = "Thu"; },
         "Day: Thu", "Day", 5},
        {"date", [](EventEditorModel& m) { m.SetMark(EditorMark::DayOfCamp, true); m.DayOfCamp = 19; },
         "Day of Camp: 19", "DayOfCamp", 19},
        {"period", [&](EventEditorModel& m) { m.SetMark(EditorMark::Period, true); m.Shown.PeriodID = ev.Camp.Periods[2]; m.ShownTexts.Period = "3"; },
         "Period: 3", "PeriodID", ev.Camp.Periods[2]},
        {"continues", [&](EventEditorModel& m) { m.SetMark(EditorMark::Continues, true); m.ChainEventID = ev.GroupEvents[0]; m.Shown.Continues = true; },
         "Event Continues to next Period", "ChainEventID", ev.GroupEvents[0]},
        {"continues, ticked again", [&](EventEditorModel& m) { m.SetMark(EditorMark::Continues, true); m.ChainEventID = ev.GroupEvents[1]; m.Shown.Continues = true; },
         "", "ChainEventID", ev.GroupEvents[0]},
        {"no longer continues", [](EventEditorModel& m) { m.SetMark(EditorMark::Continues, true); m.Shown.Continues = false; },
         "Event does not Continue to next Period", "ChainEventID", 0},
        {"hidden", [](EventEditorModel& m) { m.SetMark(EditorMark::Hidden, true); m.Shown.HiddenEvent = true; },
         "Event is Hidden", "HiddenEvent", 1},
        {"not hidden", [](EventEditorModel& m) { m.SetMark(EditorMark::Hidden, true); m.Shown.HiddenEvent = false; },
         "Event is not Hidden", "HiddenEvent", 0},
        {"temporary", [](EventEditorModel& m) { m.SetMark(EditorMark::Temporary, true); m.Shown.TempEvent = true; },
         "Event is Temporary", "TempEvent", 1},
        {"secret on", [](EventEditorModel& m) { m.SetMark(EditorMark::SecretSignup, true); m.Shown.SecretSignup = true; },
         "Secret Signup", "SecretSignup", 1},
        {"secret off", [](EventEditorModel& m) { m.SetMark(EditorMark::SecretSignup, true); m.Shown.SecretSignup = false; },
         "Secret Signup", "SecretSignup", 0},
        {"sign-up description", [](EventEditorModel& m) { m.SignupDescTouched = true; m.Shown.SignupDescID = 0; m.ShownTexts.SignupDesc = "(None)"; },
         "Signup Description: (None)", "SignupDescID", 0},
        {"sign-up description without its mark", [&](EventEditorModel& m) { m.Shown.SignupDescID = ev.SignupDesc; m.ShownTexts.SignupDesc = "Archery Club"; },
         "", "SignupDescID", 0},
        {"min campers with a fraction", [](EventEditorModel& m) { m.SetMark(EditorMark::MinMaxTarget, true); m.TypedMinCampers = 5.7; m.ShownTexts.MinCampers = "5.7"; },
         "Min Campers: 5.7", "MinCampers", 5},
        {"the same fraction again", [](EventEditorModel& m) { m.SetMark(EditorMark::MinMaxTarget, true); m.TypedMinCampers = 5.7; m.ShownTexts.MinCampers = "5.7"; },
         "", "MinCampers", 5},
        {"max and target, in that order", [](EventEditorModel& m) {
             // The target is assigned before the maximum, yet the phrase names the maximum first:
             // the order is the save's own, not that of the edits. The case has room for one
             // column, so the stored maximum of 9 is checked after the loop.
             m.SetMark(EditorMark::MinMaxTarget, true);
             m.TypedTargetCampers = 7; m.ShownTexts.TargetCampers = "7";
             m.TypedMaxCampers = 9; m.ShownTexts.MaxCampers = "9"; },
         "Max Campers: 9; Target Campers: 7", "TargetCampers", 7},
        {"gender", [](EventEditorModel& m) { m.SetMark(EditorMark::Gender, true); m.Shown.GenderCamper = 2; }, "Camper Gender: Girls", "GenderCamper", 2},
        {"gender without its mark", [](EventEditorModel& m) { m.Shown.GenderCamper = 1; }, "", "GenderCamper", 2},
        {"gender marked, as stored", [](EventEditorModel& m) { m.SetMark(EditorMark::Gender, true); }, "", "GenderCamper", 2},
        {"notes", [](EventEditorModel& m) { m.SetMark(EditorMark::Notes, true); m.Shown.Notes = "bring arrows"; },
         "Notes Changed", "Notes", "bring arrows"},
        {"custom, blanks kept", [](EventEditorModel& m) { m.SetMark(EditorMark::ActLoc, true); m.IsCustom = true; m.Shown.Custom = " Moon walk "; },
         "Custom Event:  Moon walk ", "Custom", " Moon walk "},
        {"custom clears the activity", [](EventEditorModel&) {}, "", "ActLocID", 0},
        {"regular again", [&](EventEditorModel& m) { m.SetMark(EditorMark::ActLoc, true); m.IsCustom = false; m.Shown.ActLocID = field; m.Shown.ETypeID = lesson; m.ETypeChosen = true; m.ShownTexts.ActLoc = "Archery Field"; },
         "Activity/Location: Archery Field", "ActLocID", field},
        {"regular again clears the description", [](EventEditorModel&) {}, "", "Custom", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again for each case picks up the values and the Seq the previous save left; a
        // model kept from before would carry the earlier edits along.
        EventEditorModel m = Loaded();
        m.ClearMarks();
        c.change(m);
        // The change has touched the model alone, so this still describes the stored event, as the
        // journal entry will.
        const QString opening = Opening();
        const size_t before = LogRows().size();
        ASSERT_TRUE(Events::SaveEditedEvent(m));
        const std::vector<LogRow> log = LogSince(before);
        ASSERT_EQ(log.size(), 1u);
        // Phrases are joined to the opening and to each other by "; ". A case without a phrase
        // must give the bare opening, with no separator left hanging.
        EXPECT_EQ(log[0].Info, c.phrase.isEmpty() ? opening : opening + "; " + c.phrase);
        // Compared as text so that one field can serve numbers, keys and strings. An empty text
        // and a null column count as equal here.
        EXPECT_EQ(EventValue(ev.EventID, c.column).toString(), c.stored.toString());
    }
    // The location was cleared to 0 by the custom case and then set to Field, so the activity must
    // have been derived again from the new location.
    EXPECT_EQ(EventValue(ev.EventID, "ActID").toLongLong(), ev.Camp.Act);
    EXPECT_EQ(EventValue(ev.EventID, "MaxCampers").toLongLong(), 9);
}

// ---------------------------------------------------------------- another user

// The editor's edits the two-user tests try to save: a field, a ticket removed,
// a sign-up unit added, the gender and the sign-up description.
void EditEverything(EventEditorModel& m, qint64 unit)
{
    m.ClearMarks();
    m.SetMark(EditorMark::Week, true);
    m.Shown.Week = 5;
    m.ShownTexts.Week = QStringLiteral("5");
    m.SetMark(EditorMark::Bunks, true);
    // Row 0 by position, whichever bunk is listed first.
    m.Btkt.Remove({0});
    // Sign-up units need no editor mark: a row added or marked for removal is enough for the save
    // to write it. The sign-up description likewise has its own flag, SignupDescTouched, in place
    // of a mark.
    Events::AddSignupUnitRow(m, unit, QStringLiteral("Unit C"));
    m.SetMark(EditorMark::Gender, true);
    // The other user writes 2 in the tests below, so the stored gender tells whose save went
    // through.
    m.Shown.GenderCamper = 1;
    m.SignupDescTouched = true;
    m.Shown.SignupDescID = 0;
}

// Another user changed the event after the editor loaded it (or changed it and
// undid the change, which moves Seq on as well): the save is refused with the
// other user's name before anything is written, the tables stay as the other
// user left them, and the editor keeps its edits.
TEST_F(EditorSaveTest, ASaveOverAnotherUsersChangeIsRefusedAndWritesNothing)
{
    // In each statement %1 is replaced by the second user's key and the question mark is bound to
    // the event. The last case ends with the gender back at 0 but Seq two higher, so a refusal
    // there can come from the counter and not from comparing values.
    const struct {
        const char* name;
        QStringList changes;  // statements of the other user, each with the event's key bound
    } cases[] = {
        {"gender", {"UPDATE event SET GenderCamper=2, Seq=Seq+1, UpdateBy=%1 WHERE EventID=?"}},
        {"sign-up description", {"UPDATE event SET SignupDescID=0, Seq=Seq+1, UpdateBy=%1 WHERE EventID=?"}},
        {"a change undone", {"UPDATE event SET GenderCamper=2, Seq=Seq+1, UpdateBy=%1 WHERE EventID=?",
                             "UPDATE event SET GenderCamper=0, Seq=Seq+1, UpdateBy=%1 WHERE EventID=?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 second = MakeSecondUser();
        const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit C")}});
        EventEditorModel m = Loaded();
        EditEverything(m, unitC);
        auto other = TestDB::OpenSecondConnection();
        for (const QString& change : c.changes) other->Execute(change.arg(second), {ev.EventID});

        // Taken after the other user's statements, so the comparison below means "as the other
        // user left them" and not "as loaded".
        const auto tables = SaveTables();
        const QStringList keys = ModelKeys(m);
        const Events::EventEditorFields shown = m.Shown;
        const QList<EditorMark> marks = m.MarkedList();
        {
            // Refused as soon as the row is read: the save never comes to its write.
            OtherUserBeforeWrite watch(QStringLiteral("event"), ev.EventID, QStringLiteral("DO 0"), {});
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Cannot save this event because it has been changed by Second User"), 1,
                             kIconStop);
            EXPECT_FALSE(Events::SaveEditedEvent(m));
            // The watch's statement, DO 0, changes nothing and is there to be counted. Zero runs
            // show that the refusal came from the read, before any UPDATE of the event.
            EXPECT_EQ(watch.Runs(), 0);
        }
        EXPECT_EQ(SaveTables(), tables);
        EXPECT_EQ(ModelKeys(m), keys);
        EXPECT_EQ(m.Shown, shown);
        EXPECT_EQ(m.MarkedList(), marks);
        EXPECT_TRUE(m.SignupDescTouched);

        // Loaded again, the same edits go through over the other user's Seq.
        const qint64 seq = EventValue(ev.EventID, "Seq").toLongLong();
        // Reloading is what lifts the refusal, as it brings in the current Seq. In the last case
        // an event loaded at n stands at n+2 after the other user and at n+3 after this save.
        m = Loaded();
        EditEverything(m, unitC);
        ASSERT_TRUE(Events::SaveEditedEvent(m));
        EXPECT_EQ(m.Seq, seq + 1);
        EXPECT_EQ(EventValue(ev.EventID, "Seq").toLongLong(), seq + 1);
        EXPECT_EQ(EventValue(ev.EventID, "GenderCamper").toLongLong(), 1);
        EXPECT_EQ(EventValue(ev.EventID, "Week").toLongLong(), 5);
        EXPECT_EQ(EventValue(ev.EventID, "SignupDescID").toLongLong(), 0);
        // Back to the fixture's event for the next case, the other user gone.
        other.reset();
        // The framework calls TearDown() and SetUp() once per test, not per loop pass, so the
        // fixture is rebuilt by hand. Ending on SetUp() leaves a prepared fixture for the
        // framework's own closing TearDown(). The keys made at the top of the loop are gone after
        // this, which is why they are made there and not before the loop.
        TearDown();
        SetUp();
    }
}

// Another user saves between the save's read of the row and its write: the
// write itself refuses (the Seq check is in the UPDATE), the whole save is
// rolled back and the other user's values stay.
TEST_F(EditorSaveTest, AnotherUsersSaveBetweenTheReadAndTheWriteIsRefused)
{
    const qint64 second = MakeSecondUser();
    const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit C")}});
    EventEditorModel m = Loaded();
    EditEverything(m, unitC);
    const qint64 seq = m.Seq;
    const auto tables = SaveTables();
    const QStringList keys = ModelKeys(m);
    {
        // Runs the other user's UPDATE just before the save writes the event row. By then the save
        // has read the row and found the Seq it expected, so the condition inside its own UPDATE
        // is what must catch the change.
        OtherUserBeforeWrite theirs(QStringLiteral("event"), ev.EventID,
                                    QStringLiteral("UPDATE event SET Notes='Theirs', GenderCamper=2, Seq=Seq+1, "
                                                   "UpdateBy=? WHERE EventID=?"),
                                    {second, ev.EventID});
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this event because it has been changed by Second User"), 1,
                         kIconStop);
        EXPECT_FALSE(Events::SaveEditedEvent(m));
        // Proves that the interleaving took place; without this count a refusal on the read would
        // pass the test just as well.
        EXPECT_EQ(theirs.Runs(), 1);
    }
    EXPECT_EQ(EventValue(ev.EventID, "Notes").toString(), QStringLiteral("Theirs"));
    EXPECT_EQ(EventValue(ev.EventID, "GenderCamper").toLongLong(), 2);
    // Still the fixture's week and not the 5 of the edits; Seq below has moved by one, for the
    // other user's save alone.
    EXPECT_EQ(EventValue(ev.EventID, "Week").toLongLong(), 1);
    EXPECT_EQ(EventValue(ev.EventID, "SignupDescID").toLongLong(), ev.SignupDesc);
    EXPECT_EQ(EventValue(ev.EventID, "Seq").toLongLong(), seq + 1);
    EXPECT_EQ(EventValue(ev.EventID, "UpdateBy").toLongLong(), second);
    // The event table is left out because the other user did change it; its columns are checked
    // one by one above. The tables here must show no trace of the rolled back save.
    for (const char* table : {"btkt", "stkt", "ctkt", "signupunit", "egroup", "log"})
        EXPECT_EQ(SaveTables().at(table), tables.at(table)) << table;
    // The model keeps its old Seq too, so another attempt without loading again would be refused
    // once more.
    EXPECT_EQ(ModelKeys(m), keys);
}

// The group lock written by the save: another user saves the group between the
// lock's read and its write. The lock is refused, and with it the whole save.
TEST_F(EditorSaveTest, AnotherUsersGroupSaveBetweenTheReadAndTheWriteUndoesTheWholeSave)
{
    const qint64 second = MakeSecondUser();
    EventEditorModel m = Loaded();
    m.ClearMarks();
    // A second edit besides the lock, so that there is something in the event row to be undone
    // when the lock fails.
    m.SetMark(EditorMark::Week, true);
    m.Shown.Week = 7;
    m.SetMark(EditorMark::Locked, true);
    m.Shown.Locked = true;
    const qint64 seqGroup = m.SeqGroup;
    const auto tables = SaveTables();
    const QStringList keys = ModelKeys(m);
    {
        OtherUserBeforeWrite theirs(QStringLiteral("egroup"), ev.GroupID,
                                    QStringLiteral("UPDATE egroup SET Seq=Seq+1, UpdateBy=? WHERE GroupID=?"),
                                    {second, ev.GroupID});
        ScopedPrompter prompter;
        // Two messages in this order: the group's own refusal names the other user, then the event
        // save reports that nothing was saved.
        prompter->Expect(QStringLiteral("Cannot save Group record because it has been changed by Second User"), 1,
                         kIconStop)
            .Expect(QStringLiteral("The event was not saved"));
        EXPECT_FALSE(Events::SaveEditedEvent(m));
        EXPECT_EQ(theirs.Runs(), 1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT Locked FROM egroup WHERE GroupID=?"), {ev.GroupID}), 0);
    // One step up from the other user's statement; a second step would mean the refused lock had
    // been written after all.
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM egroup WHERE GroupID=?"), {ev.GroupID}), seqGroup + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT UpdateBy FROM egroup WHERE GroupID=?"), {ev.GroupID}), second);
    // Here the event table is compared as well: Week 7 must not have survived. The group table is
    // left out, since the other user's stamp is in it.
    for (const char* table : {"event", "btkt", "stkt", "ctkt", "signupunit", "log"})
        EXPECT_EQ(SaveTables().at(table), tables.at(table)) << table;
    EXPECT_EQ(ModelKeys(m), keys);
}

// ---------------------------------------------------------------- tickets

TEST_F(EditorSaveTest, TicketsAreWrittenInPaneOrderAndTakeTheirKeys)
{
    const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
    const qint64 hal = EventsFixture::Staff(QStringLiteral("Hal"), QStringLiteral("Hart"));
    const qint64 ida = Camper(QStringLiteral("Ida"), QStringLiteral("Ink"), ev.Bunks[0]);
    EventEditorModel m = Loaded();
    m.ClearMarks();
    for (EditorMark mark : {EditorMark::Bunks, EditorMark::Staff, EditorMark::Campers}) m.SetMark(mark, true);

    // Remove() and Apply() work on row numbers, so Find() first turns the key into a row. The
    // edits cover a removal and an addition in each of the three panes, plus a changed ticket for
    // staff and campers.
    m.Btkt.Remove({m.Btkt.Find(ev.Bunks[1])});
    // Add() returns the new row's number, which is kept to read the key the save puts into that
    // row.
    const qint64 newBunk = m.Btkt.Add(cabin3, [](qint64) { return QStringLiteral("Cabin 3"); });
    ASSERT_TRUE(m.Stkt.Apply(m.Stkt.Find(ev.Staff[0]), 2, false));
    m.Stkt.Remove({m.Stkt.Find(ev.Staff[1])});
    const qint64 newStaff = m.Stkt.Add(hal, ev.EventID, 1, true);
    ASSERT_TRUE(m.Ctkt.Apply(m.Ctkt.Find(ev.Campers[0]), 3, false, false));
    m.Ctkt.Remove({m.Ctkt.Find(ev.Campers[1])});
    const qint64 newCamper = m.Ctkt.Add(ida, 2, false, true);
    // Add() answers -1 when it adds nothing; stopping here keeps a refused row from being used as
    // an index below.
    ASSERT_GE(newBunk, 0);
    ASSERT_GE(newStaff, 0);
    ASSERT_GE(newCamper, 0);

    const QString d = Short();
    ASSERT_TRUE(Events::SaveEditedEvent(m));

    // The two counts work together: the first finds the kept and the new bunk, the second shows
    // that no third ticket remains, so the removed one is gone.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=? AND BunkID IN (?,?)"), {ev.EventID, ev.Bunks[0], cabin3}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), {ev.EventID}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE StktID=?"), {ev.Stkts[0]}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StktID=?"), {ev.Stkts[1]}), 0);
    // Packs two columns into one number: level 1 and flagged give 1*10+1 = 11. The camper query
    // further down does the same with the choice and the no-show mark, where choice 2 gives 21.
    EXPECT_EQ(Count(QStringLiteral("SELECT Level*10+Flagged FROM stkt WHERE EventID=? AND StaffID=?"), {ev.EventID, hal}), 11);
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice FROM ctkt WHERE CtktID=?"), {ev.Ctkts[0]}), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {ev.Ctkts[1]}), 0);
    // A new camper keeps the no-show mark.
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice*10+NoShow FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ida}), 21);

    // The journal: bunks, staff, campers, then the event; the new camper is
    // journalled by the camper routine, which records no insertion, and its
    // no-show mark as a change of the new ticket.
    std::vector<std::pair<qint64, qint64>> kinds;
    QStringList updates;
    // kinds holds the order of all entries; updates holds the texts of the ticket entries and
    // skips the event's, whose wording other tests check.
    for (const LogRow& row : LogRows()) {
        kinds.push_back({row.FN, row.ItemType});
        if (row.FN == kLogUpdate && row.ItemType != ItemType::Event) updates << row.Info;
    }
    // Added bunks and staff are journalled with the update kind, so here only their text, "Added
    // ...", tells them from a change.
    const std::vector<std::pair<qint64, qint64>> expected{
        {kLogDelete, ItemType::Btkt}, {kLogUpdate, ItemType::Btkt}, {kLogUpdate, ItemType::Stkt},
        {kLogDelete, ItemType::Stkt}, {kLogUpdate, ItemType::Stkt}, {kLogUpdate, ItemType::Ctkt},
        {kLogDelete, ItemType::Ctkt}, {kLogUpdate, ItemType::Ctkt}, {kLogUpdate, ItemType::Event}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(updates, (QStringList{"Added Cabin to Event " + d, "Updated Staff in Event " + d + "; Secondary; ",
                                    "Added Staff to Event " + d + "; Primary; Flagged: Yes; ",
                                    "Updated Camper in Event " + d + "; Choice: 3; ",
                                    "Updated Camper in Event " + d + "; No-Show: Yes; "}));
    // Position 7 counts from zero: the eighth of the nine entries, right before the event's own.
    // It has to be fetched before the second save and the undo below add to the journal.
    const LogRow noShow = LogRows().at(7);

    // The keys came back: a second save writes the event row and nothing else.
    EXPECT_EQ(m.Btkt[newBunk].BtktID,
              Count(QStringLiteral("SELECT BtktID FROM btkt WHERE EventID=? AND BunkID=?"), {ev.EventID, cabin3}));
    // The key in the model must be the stored one, otherwise a later save would not recognise the
    // row as already written.
    EXPECT_EQ(m.Ctkt[newCamper].CtktID,
              Count(QStringLiteral("SELECT CtktID FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ida}));
    // No steps left means that the save has settled the added, changed and removed rows alike, so
    // these panes have nothing to write next time although their marks are still set.
    EXPECT_TRUE(m.Btkt.SaveSteps().isEmpty());
    EXPECT_TRUE(m.Stkt.SaveSteps().isEmpty());
    EXPECT_TRUE(m.Ctkt.SaveSteps().isEmpty());
    const auto tickets = Snapshot();
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    const auto again = Snapshot();
    for (const char* table : {"btkt", "stkt", "ctkt"}) EXPECT_EQ(again.at(table), tickets.at(table)) << table;
    // One more entry, the event's own.
    EXPECT_EQ(again.at("log").size(), tickets.at("log").size() + 1);

    // The no-show mark of the new camper can be undone like any change.
    EXPECT_EQ(noShow.RecordID, m.Ctkt[newCamper].CtktID);
    // The undo takes back the no-show mark and leaves the ticket: the packed value goes from 21 to
    // 20, with choice 2 kept.
    ASSERT_TRUE(UndoLogEntry(noShow.LogID));
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice*10+NoShow FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ida}), 20);
}

TEST_F(EditorSaveTest, TicketPanesWithoutTheirMarkAreNotWritten)
{
    // The rows do change in the model here, but the Bunks and Staff marks are off, and the mark
    // decides whether a pane is written at all.
    EventEditorModel m = Loaded();
    m.ClearMarks();
    m.Btkt.Remove({0});
    m.Stkt.Apply(0, 3, true);
    const auto before = Snapshot();
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    EXPECT_EQ(Snapshot().at("btkt"), before.at("btkt"));
    EXPECT_EQ(Snapshot().at("stkt"), before.at("stkt"));
}

// A changed ticket that another user removed meanwhile is put back as this
// editor has it, journalled as added.
TEST_F(EditorSaveTest, AChangedTicketRemovedMeanwhileIsStoredAgain)
{
    EventEditorModel m = Loaded();
    m.ClearMarks();
    m.SetMark(EditorMark::Staff, true);
    m.SetMark(EditorMark::Campers, true);
    // Rows are looked up once and kept: the same row numbers are used after the save to read the
    // keys the tickets were given.
    const qint64 ann = m.Stkt.Find(ev.Staff[0]);
    const qint64 dan = m.Ctkt.Find(ev.Campers[0]);
    ASSERT_TRUE(m.Stkt.Apply(ann, 3, false));
    ASSERT_TRUE(m.Ctkt.Apply(dan, 2, false, true));
    auto other = TestDB::OpenSecondConnection();
    // Deletes the tickets without touching the event row. The event's Seq stays as loaded, so the
    // save is not refused and has to cope with the missing tickets itself.
    other->Execute(QStringLiteral("DELETE FROM stkt WHERE StktID=?"), {ev.Stkts[0]});
    other->Execute(QStringLiteral("DELETE FROM ctkt WHERE CtktID=?"), {ev.Ctkts[0]});

    const QString d = Short();
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    // Looked up by event and person, as the ticket with the old key has been deleted. Level 3 is
    // this editor's value and not the one loaded.
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE EventID=? AND StaffID=?"), {ev.EventID, ev.Staff[0]}), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice*10+NoShow FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ev.Campers[0]}), 21);
    EXPECT_EQ(m.Stkt[ann].StktID, Count(QStringLiteral("SELECT StktID FROM stkt WHERE EventID=? AND StaffID=?"), {ev.EventID, ev.Staff[0]}));
    EXPECT_EQ(m.Ctkt[dan].CtktID, Count(QStringLiteral("SELECT CtktID FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ev.Campers[0]}));
    // The first entry says "Added" although the editor had made a change, because the ticket was
    // no longer there to be updated.
    EXPECT_EQ(LogRows().front().Info, "Added Staff to Event " + d + "; Assist; ");
}

// Another user deletes a bunk, a person and a camper the editor has just put
// on the event: the save writes the rest, leaves their tickets out (their rows
// dropped from the panes) and tells it once the transaction has ended.
TEST_F(EditorSaveTest, TicketsOfABunkOrPersonDeletedMeanwhileAreLeftOutAndTold)
{
    const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
    const qint64 hal = EventsFixture::Staff(QStringLiteral("Hal"), QStringLiteral("Hart"));
    const qint64 ida = Camper(QStringLiteral("Ida"), QStringLiteral("Ink"), ev.Bunks[0]);
    EventEditorModel m = Loaded();
    m.ClearMarks();
    for (EditorMark mark : {EditorMark::Bunks, EditorMark::Staff, EditorMark::Campers}) m.SetMark(mark, true);
    const qint64 newBunk = m.Btkt.Add(cabin3, [](qint64) { return QStringLiteral("Cabin 3"); });
    const qint64 newStaff = m.Stkt.Add(hal, ev.EventID, 1, false);
    // The name is put into the row by hand, and the message expected below lists the person by
    // this text.
    m.Stkt[newStaff].StaffName = QStringLiteral("Hal Hart");
    const qint64 newCamper = m.Ctkt.Add(ida, 1, false, false);
    ASSERT_TRUE(m.Stkt.Apply(m.Stkt.Find(ev.Staff[0]), 2, false));
    // The camper is deleted from the staff table too: campers and staff both have their record
    // there, and a camper ticket refers to it by CamperStaffID.
    for (const auto& [table, key, id] : {std::tuple{"bunk", "BunkID", cabin3}, {"staff", "StaffID", hal},
                                         {"staff", "StaffID", ida}})
        TestDB::AdminExecute(QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(table, key).arg(id));

    {
        ScopedPrompter prompter;
        // The camper is refused by a message of its own during the save, while the bunk and the
        // staff member are gathered into one closing message. The order of the two expectations
        // follows that.
        prompter->ExpectPrefix(QStringLiteral("The camper was not added: another user has deleted the camper"), 1,
                               kIconStop);
        prompter->Expect(QStringLiteral("Not saved on this event: Cabin 3, Hal Hart. Another user has deleted them "
                                        "meanwhile."),
                         1, kIconCaution);
        // The save still succeeds: tickets that cannot be stored do not undo the ones that can.
        ASSERT_TRUE(Events::SaveEditedEvent(m));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE StktID=?"), {ev.Stkts[0]}), 2) << "the rest is saved";
    for (const auto& [table, column, id] : {std::tuple{"btkt", "BunkID", cabin3}, {"stkt", "StaffID", hal},
                                            {"ctkt", "CamperStaffID", ida}})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column), {id}), 0) << table;
    // The rows remain in the panes marked deleted, so row numbers held elsewhere stay valid. With
    // no save steps left for them, the next save will not try them again.
    EXPECT_TRUE(m.Btkt[newBunk].Deleted);
    EXPECT_TRUE(m.Stkt[newStaff].Deleted);
    EXPECT_TRUE(m.Ctkt[newCamper].Deleted);
    EXPECT_TRUE(m.Btkt.SaveSteps().isEmpty());
    EXPECT_TRUE(m.Stkt.SaveSteps().isEmpty());
    EXPECT_TRUE(m.Ctkt.SaveSteps().isEmpty());
}

// ---------------------------------------------------------------- sign-up units

TEST_F(EditorSaveTest, SignupUnitsAreWrittenInListOrderAndOnlyOnce)
{
    const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit C")}, {QStringLiteral("DisplayOrder"), 3}});
    const qint64 unitD = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit D")}, {QStringLiteral("DisplayOrder"), 4}});
    EventEditorModel m = Loaded();
    // Neither a unit that is already listed nor the key 0 gets a row; both answer -1. Otherwise
    // the result is the new row's number, and a call to mark rows returns how many it marked.
    EXPECT_EQ(Events::AddSignupUnitRow(m, ev.Units[1], "Unit B"), -1);  // listed already
    EXPECT_EQ(Events::AddSignupUnitRow(m, 0, "none"), -1);
    EXPECT_EQ(Events::MarkSignupUnitsForRemoval(m, {0}), 1);              // Unit A
    EXPECT_EQ(Events::AddSignupUnitRow(m, unitC, "Unit C"), 2);
    EXPECT_EQ(Events::AddSignupUnitRow(m, unitD, "Unit D"), 3);
    // Row 3 was never stored, so the save must neither insert nor delete it. Each mark adds to the
    // text, hence the doubled " (Remove)".
    Events::MarkSignupUnitsForRemoval(m, {3, 3});                        // added, then marked twice
    EXPECT_EQ(m.SignupUnits[3].Text, QStringLiteral("Unit D (Remove) (Remove)"));
    // A row marked for removal no longer counts as listed, so the unit gets a new row 4 and row 0
    // keeps its mark.
    EXPECT_EQ(Events::AddSignupUnitRow(m, ev.Units[0], "Unit A"), 4);    // again, after its mark

    const QString d = Short();
    ASSERT_TRUE(Events::SaveEditedEvent(m));

    QStringList texts;
    for (const LogRow& row : LogRows())
        if (row.ItemType == ItemType::SignupUnit) texts << QString::number(row.FN) + " " + row.Info;
    // List order: row 0 is removed, rows 2 and 4 are added. Unit D in row 3 leaves no entry, as it
    // was added and marked before anything was saved. The leading number is the entry's FN.
    EXPECT_EQ(texts, (QStringList{"106 Removed Signup Unit Unit A from Event " + d,
                                  "105 Added Signup Unit to Event " + d, "105 Added Signup Unit to Event " + d}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE SignupUnitID=?"), {ev.SignupUnits[0]}), 0);
    // Two units at the start, less Unit A's old row, plus Unit C and Unit A again: 2 - 1 + 2 = 3.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE EventID=?"), {ev.EventID}), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE UnitID=?"), {unitD}), 0);
    // The removed row stays in the list but loses its key, so the next save finds nothing of it to
    // delete.
    EXPECT_EQ(m.SignupUnits[0].SignupUnitID, 0);
    EXPECT_EQ(m.SignupUnits[2].SignupUnitID,
              Count(QStringLiteral("SELECT SignupUnitID FROM signupunit WHERE UnitID=?"), {unitC}));
    // Unit A came back as a new record: its key lies above the fixture's last one and the old
    // record is not reused.
    EXPECT_GT(m.SignupUnits[4].SignupUnitID, ev.SignupUnits[1]);

    const size_t logged = LogRows().size();
    const QStringList units = TableImages("signupunit", "SignupUnitID");
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    EXPECT_EQ(TableImages("signupunit", "SignupUnitID"), units);
    EXPECT_EQ(LogRows().size(), logged + 1);  // the event's entry alone
}

// ---------------------------------------------------------------- failures

// A failure anywhere leaves the database as it was (no journal entry either)
// and the model as it was; the save after the cause is gone writes everything once.
class EditorSaveFailureTest : public EditorSaveTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the timing clause of a database trigger, so each run makes the server refuse a
// different statement of the same save. The point is the same for all of them: whatever was
// written before the refusal must be rolled back, and the model must still be able to save.
TEST_P(EditorSaveFailureTest, WritesNothingAndKeepsTheEditsForTheNextSave)
{
    const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
    const qint64 ida = Camper(QStringLiteral("Ida"), QStringLiteral("Ink"), ev.Bunks[0]);
    const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit C")}});
    EventEditorModel m = Loaded();
    m.ClearMarks();
    // The edits have to reach every table named in the parameters, or the refusal would never come
    // up: Week for the event, a removed camper for ctkt, a new unit for signupunit and the lock
    // for egroup. The journal is written by any save.
    for (EditorMark mark : {EditorMark::Bunks, EditorMark::Staff, EditorMark::Campers, EditorMark::Week,
                            EditorMark::Locked})
        m.SetMark(mark, true);
    m.Shown.Week = 6;
    m.ShownTexts.Week = QStringLiteral("6");
    m.Shown.Locked = true;
    m.Btkt.Add(cabin3, [](qint64) { return QStringLiteral("Cabin 3"); });
    m.Stkt.Apply(0, 3, true);
    m.Ctkt.Remove({m.Ctkt.Find(ev.Campers[2])});
    m.Ctkt.Add(ida, 1, false, true);
    Events::MarkSignupUnitsForRemoval(m, {1});
    Events::AddSignupUnitRow(m, unitC, QStringLiteral("Unit C"));

    const auto tables = SaveTables();
    const QStringList keys = ModelKeys(m);
    {
        // Lives in this block alone, so the server accepts statements again when the same model is
        // saved below.
        ServerRefusal refuse(QString::fromLatin1(GetParam()));
        ScopedPrompter prompter;
        // An empty prefix matches whatever text comes, since the wording of the first message
        // depends on the refused statement. The second message is the same each time.
        prompter->ExpectPrefix(QString(), 1, kIconStop).Expect(QStringLiteral("The event was not saved"));
        EXPECT_FALSE(Events::SaveEditedEvent(m));
    }
    EXPECT_EQ(SaveTables(), tables);
    EXPECT_EQ(ModelKeys(m), keys);

    // The same model is saved without loading again. Had the failed attempt left new keys or
    // cleared flags behind, some of these edits would now be missing.
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    // A count of exactly 1 also rules out a ticket stored twice, once by each attempt.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=? AND BunkID=?"), {ev.EventID, cabin3}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT NoShow FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {ev.EventID, ida}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {ev.Ctkts[2]}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE EventID=? AND UnitID=?"), {ev.EventID, unitC}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE SignupUnitID=?"), {ev.SignupUnits[1]}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Locked FROM egroup WHERE GroupID=?"), {ev.GroupID}), 1);
    EXPECT_EQ(EventValue(ev.EventID, "Week").toLongLong(), 6);

    const auto saved = SaveTables();
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    // The event and journal tables are left out because every successful save stamps the one and
    // adds to the other. The rest must not be written a second time.
    for (const char* table : {"btkt", "stkt", "ctkt", "signupunit", "egroup"})
        EXPECT_EQ(SaveTables().at(table), saved.at(table)) << table;
}

// A new value here needs an edit in the test that makes the save run that kind of statement on
// that table; otherwise the save succeeds and the run fails.
INSTANTIATE_TEST_SUITE_P(Refusals, EditorSaveFailureTest,
                         ::testing::Values("BEFORE UPDATE ON event", "BEFORE INSERT ON signupunit",
                                           "BEFORE DELETE ON ctkt", "BEFORE INSERT ON log",
                                           "BEFORE UPDATE ON egroup"));

TEST_F(EditorSaveTest, ARefusedGroupLockUndoesTheWholeSave)
{
    EventEditorModel m = Loaded();
    m.ClearMarks();
    m.SetMark(EditorMark::Locked, true);
    m.SetMark(EditorMark::Week, true);
    m.Shown.Locked = true;
    m.Shown.Week = 7;
    auto other = TestDB::OpenSecondConnection();
    // The group's counter moves before the save begins, unlike the earlier test where it moves
    // between the lock's read and write. The tables are recorded after this, so the group can be
    // part of the comparison.
    other->Execute(QStringLiteral("UPDATE egroup SET Seq=Seq+1 WHERE GroupID=?"), {ev.GroupID});
    const auto tables = SaveTables();
    {
        ScopedPrompter prompter;
        // Only the start of the message is given, because this statement raises Seq without
        // setting UpdateBy and the test does not fix whose name follows.
        prompter->ExpectPrefix(QStringLiteral("Cannot save Group record because it has been changed by"))
            .Expect(QStringLiteral("The event was not saved"));
        EXPECT_FALSE(Events::SaveEditedEvent(m));
    }
    EXPECT_EQ(SaveTables(), tables);
}

TEST_F(EditorSaveTest, TheGroupLockIsSavedWithItsJournalEntry)
{
    EventEditorModel m = Loaded();
    m.ClearMarks();
    m.SetMark(EditorMark::Locked, true);
    m.Shown.Locked = true;
    ASSERT_TRUE(Events::SaveEditedEvent(m));
    EXPECT_EQ(Count(QStringLiteral("SELECT Locked FROM egroup WHERE GroupID=?"), {ev.GroupID}), 1);
    const std::vector<LogRow> log = LogRows();
    // The event's entry comes first and the group's second.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].ItemType, ItemType::EGroup);
    EXPECT_EQ(log[1].Info, QStringLiteral("Updated Event Group; Locked: Yes"));
    // As with the event's Seq, the model takes over the group's new counter, so that a later lock
    // change from this editor is not mistaken for a conflict.
    EXPECT_EQ(m.SeqGroup, Count(QStringLiteral("SELECT Seq FROM egroup WHERE GroupID=?"), {ev.GroupID}));
}

// ---------------------------------------------------------------- checks before writing

TEST_F(EditorSaveTest, ChecksRefuseBeforeAnythingIsWritten)
{
    const qint64 otherAct = Act(QStringLiteral("Canoe"), ev.OtherDept);
    // A location whose activity belongs to the other department, used as the target of the refused
    // move.
    const qint64 dock = ActLoc(otherAct, QStringLiteral("Dock"));
    struct Case {
        const char* name;
        std::function<void(EventEditorModel&)> change;
        // The second value is the button the prompter answers with. For the preparation warning 3
        // declines and the save stops; the later test answers 1 and the save goes on.
        std::vector<std::pair<QString, int>> messages;  // text (a prefix), answer
    };
    const Case cases[] = {
        {"warning not confirmed", [](EventEditorModel& m) { m.WarningMsg = "Medications prepared"; },
         {{"Medications prepared", 3}}},
        {"blank custom description", [](EventEditorModel& m) { m.IsCustom = true; m.Shown.Custom = "   "; },
         {{"Custom event description cannot be blank", 1}}},
        {"missing selections", [](EventEditorModel& m) { m.Shown.ActLocID = 0; m.ETypeChosen = false; m.Shown.PeriodID = 0; },
         {{"Select from the list: Activity and Location, Event Type, Period", 1}}},
        {"a custom event needs week, day and period only", [](EventEditorModel& m) { m.IsCustom = true; m.Shown.Custom = "Hike"; m.Shown.ActLocID = 0; m.Shown.ETypeID = 0; m.Shown.Week = 0; },
         {{"Select from the list: Week", 1}}},
        {"no update right", [](EventEditorModel&) { Data::UpdatePriv = false; },
         {{"You may not change this event", 1}}},
        {"the administrator right only", [](EventEditorModel&) { Data::UpdatePriv = false; Data::AdminPriv = true; },
         {{"You may not change this event", 1}}},
        {"another department's event", [](EventEditorModel&) { LogIn(3, true, 999); },
         {{"You may not change this event", 1}}},
        {"moved to another department's activity", [&](EventEditorModel& m) {
             // This user may change the event where it is now, so the refusal can come only from
             // the department of the new activity.
             LogIn(3, true, ev.Camp.Dept);
             m.SetMark(EditorMark::ActLoc, true); m.Shown.ActLocID = dock; m.ShownTexts.ActLoc = "Canoe Dock"; },
         {{"You may not move this event to Canoe Dock", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventEditorModel m = Loaded();
        // Gives every case a field and a ticket to write, so a check that let the save through
        // would show in the tables.
        m.SetMark(EditorMark::Week, true);
        m.Shown.Week = 8;
        m.Btkt.Remove({0});
        m.SetMark(EditorMark::Bunks, true);
        // Runs after the common edits so that a case can override them: the custom event case sets
        // Week back to 0, which counts as not selected. The rights are changed here too, after the
        // event has been loaded with full ones.
        c.change(m);
        const auto tables = SaveTables();
        const QStringList keys = ModelKeys(m);
        {
            ScopedPrompter prompter;
            for (const auto& [text, answer] : c.messages) prompter->ExpectPrefix(text, answer);
            EXPECT_FALSE(Events::SaveEditedEvent(m));
        }
        EXPECT_EQ(SaveTables(), tables);
        EXPECT_EQ(ModelKeys(m), keys);
        // Some cases change the global rights or log in as somebody else. Logging in again
        // restores them before the next case loads its event.
        LogIn();
    }
}

// A typed value the event's columns cannot hold is refused before the
// transaction, by the field's name as the editor shows it (never the column's,
// nor the journal's LogInfo), and nothing is written.
TEST_F(EditorSaveTest, ValuesTheColumnsCannotHoldAreRefusedByTheFieldsName)
{
    struct Case {
        const char* message;
        std::function<void(EventEditorModel&)> change;
    };
    // The long texts exceed their limits, 300 characters against 150 and 2001 against 2000, the
    // latter by a single one. The number is refused for being negative; the upper bound in its
    // message is 2^32 - 1.
    const Case cases[] = {
        {"The field Custom Event holds at most 150 characters.",
         [](EventEditorModel& m) { m.IsCustom = true; m.SetMark(EditorMark::ActLoc, true); m.Shown.Custom = QString(300, QLatin1Char('c')); }},
        {"The field Custom Event holds a character the database cannot store.",
         [](EventEditorModel& m) {
             m.IsCustom = true;
             m.SetMark(EditorMark::ActLoc, true);
             // Only 11 characters long, so the length limit is not involved and the refusal is
             // about the letters themselves.
             m.Shown.Custom = QStringLiteral("\u0141ukasz \u017b\u00f3\u0142\u0107");
         }},
        {"The field Notes holds a character the database cannot store.",
         [](EventEditorModel& m) { m.SetMark(EditorMark::Notes, true); m.Shown.Notes = QStringLiteral("Bring \U0001F600"); }},
        {"The field Notes holds at most 2000 characters.",
         [](EventEditorModel& m) { m.SetMark(EditorMark::Notes, true); m.Shown.Notes = QString(2001, QLatin1Char('n')); }},
        {"The field Max Campers holds whole numbers from 0 to 4294967295.",
         [](EventEditorModel& m) {
             // The number field has its own mark and a typed value apart from the shown text; the
             // text is set as well because the editor would hold both.
             m.SetMark(EditorMark::MinMaxTarget, true);
             m.TypedMaxCampers = -5;
             m.ShownTexts.MaxCampers = QStringLiteral("-5");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EventEditorModel m = Loaded();
        m.SetMark(EditorMark::Week, true);
        m.Shown.Week = 8;
        c.change(m);
        const auto tables = SaveTables();
        const QStringList keys = ModelKeys(m);
        {
            ScopedPrompter prompter;
            // The full text is expected, not a prefix, as the field's name and the limits in it
            // are what this test is about.
            prompter->Expect(QString::fromUtf8(c.message), 1, kIconStop);
            EXPECT_FALSE(Events::SaveEditedEvent(m));
        }
        EXPECT_EQ(SaveTables(), tables);
        EXPECT_EQ(ModelKeys(m), keys);
    }
}

TEST_F(EditorSaveTest, AConfirmedWarningSavesAndAnEventDeletedMeanwhileIsReported)
{
    EventEditorModel m = Loaded();
    m.WarningMsg = QStringLiteral("Meals prepared");
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Meals prepared"), 1, kIconCaution);
        // Answering 1 lets the save go on. The model then holds the new Seq, so the second save
        // below is not stopped by a stale counter.
        EXPECT_TRUE(Events::SaveEditedEvent(m));
    }
    // Cleared so that the next save asks nothing first and its one message is about the missing
    // event.
    m.WarningMsg.clear();
    auto other = TestDB::OpenSecondConnection();
    other->Execute(QStringLiteral("DELETE FROM event WHERE EventID=?"), {ev.EventID});
    // Taken after the deletion: the failed save must not put the event back, nor add tickets or a
    // journal entry for it.
    const auto tables = SaveTables();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This event no longer exists"));
        EXPECT_FALSE(Events::SaveEditedEvent(m));
    }
    EXPECT_EQ(SaveTables(), tables);
}

}  // namespace
