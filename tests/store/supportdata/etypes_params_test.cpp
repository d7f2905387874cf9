// Event types with their sets, the set scheduler and the staff assistant's
// weight sets on the database: change texts, refused and failed saves that
// write nothing, the set's writes with their journal rows, and the events the
// set scheduler makes against the event-by-event path.

#include "recordeditor/record_fixture.h"

#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/ETypes.h"
#include "supportdata/ParamSets.h"
#include "supportdata/SetScheduling.h"

#include <QRegularExpression>

namespace {

using namespace RecordTest;
using RecordEditor::Outcome;
using SetScheduling::Slot;

// Sets up one event type, Swim, whose set holds three of five activity-locations, with two periods
// to schedule in. The editor tests put a Form through ETypes::FormValues into Save and keep
// pending set changes in a SetEdits object given to MakeTable. The scheduler tests add events with
// Event and members with AddMember, then call ScheduleSet and compare rows and journal. The weight
// set test uses little more than the camp words set here.
class ETypeTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // These words are built into field labels, and the expected texts rely on them: "Name on
        // Cabin Schedules", "Adjacent Section" and "Former LIT".
        Data::BunkWord = QStringLiteral("Cabin");
        Data::UnitWord = QStringLiteral("Section");
        Data::CITWord = QStringLiteral("LIT");
        Data::OpenDate = QDateTime(QDate(2025, 6, 28), QTime(0, 0));
        Data::MaxWeek = 8;
        for (const char* name : {"Archery", "Boating", "Crafts"})
            acts_ << Make(ItemType::Act, {{QStringLiteral("Name"), QString::fromLatin1(name)},
                                          {QStringLiteral("MaxCampers"), Data::Id(12)}});
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        // The activities are dealt out in turn by i % 3: Spot0 and Spot3 belong to Archery, Spot1
        // and Spot4 to Boating, Spot2 to Crafts. The journal texts below name a spot together with
        // its activity.
        for (int i = 0; i < 5; ++i)
            actLocs_ << Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Spot%1").arg(i)},
                                                {QStringLiteral("ActID"), Data::Id(acts_[i % 3])},
                                                {QStringLiteral("LocID"), Data::Id(loc)}});
        // Afternoon is made last, and the scheduler test counts on periods_[1] being the largest
        // period key.
        for (const char* name : {"Morning", "Afternoon"})
            periods_ << Make(ItemType::Period, {{QStringLiteral("Name"), QString::fromLatin1(name)}});
        Events::UpdatePeriodNameCache();
        // StoredForm repeats these values as form text. Change both together, or every change text
        // in the tests gains entries nobody edited.
        type_ = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                        {QStringLiteral("Description"), QStringLiteral("Swimming")},
                                        {QStringLiteral("SignupDisplayOrder"), Data::Id(3)},
                                        {QStringLiteral("MinGenderMixedCampers"), Data::Id(2)}});
        // Spot0 to Spot2 become members. Spot3 and Spot4 stay outside, for the tests that add to
        // the set.
        for (int i = 0; i < 3; ++i) AddMember(actLocs_[i]);
    }
    void TearDown() override
    {
        // The hook outlives a single test, and the one set below refers to that test's local
        // variables. It must be gone before other code makes a guarded write.
        Data::SetBeforeGuardedWriteHook({});
        EditorTest::TearDown();
    }
    // Inserts the row as given, without looking for an existing member or a real
    // activity-location. The scheduler test uses this to plant a repeat and a dead key.
    qint64 AddMember(qint64 actLoc)
    {
        return Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), Data::Id(type_)},
                                         {QStringLiteral("ActLocID"), Data::Id(actLoc)}});
    }
    // A negative type means the fixture's own type. 0 is passed through as it is and gives an
    // event that does not belong to that type.
    qint64 Event(qint64 actLoc, qint64 day, qint64 period, bool hidden = false, qint64 type = -1)
    {
        return Make(ItemType::Event, {{QStringLiteral("ETypeID"), Data::Id(type < 0 ? type_ : type)},
                                      {QStringLiteral("ActLocID"), Data::Id(actLoc)},
                                      {QStringLiteral("DayOfCamp"), Data::Id(day)},
                                      {QStringLiteral("PeriodID"), Data::Id(period)},
                                      {QStringLiteral("HiddenEvent"), Data::Id(hidden ? 1 : 0)}});
    }
    // The form as it looks when nothing has been edited. "[New]" stands in the two fields for
    // which SetUp stores no value, and it counts as unchanged: the case-only edit below yields a
    // bare "Updated Swim".
    static ETypes::Form StoredForm()
    {
        ETypes::Form form;
        form.Name = QStringLiteral("Swim");
        form.NameOnBunkSched = QStringLiteral("[New]");
        form.Description = QStringLiteral("Swimming");
        form.MinGenderMixedCampers = QStringLiteral("2");
        form.SignupStyle = 0;
        form.SignupDescription = QStringLiteral("[New]");
        form.SignupDisplayOrder = QStringLiteral("3");
        return form;
    }
    QString TypeText(const ETypes::Form& form)
    {
        // No set edits are attached, since the text is worked out from the type's own fields.
        // Nothing is saved here, so the stored row is the same for every case.
        const RecordEditor::RecordTable table = ETypes::MakeTable(nullptr);
        Data::RowSet stored = Select(QStringLiteral("SELECT * FROM etype WHERE ETypeID=?"), {Data::Id(type_)});
        return RecordEditor::ChangeText(table, stored, ETypes::FormValues(type_, form)).Text;
    }
    QList<qint64> acts_, actLocs_, periods_;
    // AddMember and Event read this key, so SetUp has to fill it before calling either.
    qint64 type_ = 0;
};

TEST_F(ETypeTest, ChangeTextsOfAnEventType)
{
    struct Case {
        const char* what;
        std::function<void(ETypes::Form&)> edit;
        const char* text;
    };
    // Texts that differ only in case are no change. The signup order is compared as a number: "05"
    // against 3 is reported as 5, "03" equals 3, and a word counts as 0. A change of signup style
    // is not mentioned in the text at all.
    const std::vector<Case> cases{
        {"rename and overlay", [](ETypes::Form& f) { f.Name = QStringLiteral("Swimming"); f.Overlay = true; },
         "Updated Swim; Name: Swimming; Overlay: Yes"},
        {"case only", [](ETypes::Form& f) { f.Name = QStringLiteral("SWIM"); f.Description = QStringLiteral("swimming"); },
         "Updated Swim"},
        {"05 against 3", [](ETypes::Form& f) { f.SignupDisplayOrder = QStringLiteral("05"); },
         "Updated Swim; Signup Display Order: 5"},
        {"03 against 3", [](ETypes::Form& f) { f.SignupDisplayOrder = QStringLiteral("03"); }, "Updated Swim"},
        {"a word", [](ETypes::Form& f) { f.SignupDisplayOrder = QStringLiteral("soon"); },
         "Updated Swim; Signup Display Order: 0"},
        {"02 and 3 gender", [](ETypes::Form& f) { f.MinGenderMixedCampers = QStringLiteral("3"); },
         "Updated Swim; Minimum Same Gender in Mixed Events: 3"},
        {"bunk word", [](ETypes::Form& f) { f.NameOnBunkSched = QStringLiteral("Swm"); },
         "Updated Swim; Name on Cabin Schedules: Swm"},
        {"style only", [](ETypes::Form& f) { f.SignupStyle = 2; }, "Updated Swim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from the unedited form, so the edit of one case does not carry over into
        // the next.
        ETypes::Form form = StoredForm();
        c.edit(form);
        EXPECT_EQ(TypeText(form).toStdString(), std::string(c.text));
    }
}

TEST_F(ETypeTest, ASaveWritesTheTypeItsOwnParentAndTheSetInOneGo)
{
    // Shared between the test and the table: the edits made here are what Save writes through the
    // table.
    auto set = std::make_shared<ETypes::SetEdits>();
    ASSERT_TRUE(ETypes::LoadSet(type_, *set));
    ASSERT_EQ(set->Entries.size(), 3u);
    ETypes::RemoveFromSet(*set, 0);                            // a stored member
    // Adds one entry, for Spot3. Spot1 is a member already and the second Spot3 repeats the first.
    ETypes::AddToSet(*set, {actLocs_[3], actLocs_[1], actLocs_[3]});   // one new, one member, a repeat
    ETypes::AddToSet(*set, {actLocs_[4]});
    // Spot4 was added last, so it is the final entry. It was never stored, and taking it out again
    // must leave no trace in the database or the journal.
    ETypes::RemoveFromSet(*set, qsizetype(set->Entries.size()) - 1);  // added and removed again
    // Removing an entry marks it and does not erase it: three loaded entries plus Spot3 and Spot4
    // make five, although two of them are removed. Indexes therefore stay valid after a removal.
    ASSERT_EQ(set->Entries.size(), 5u);
    const RecordEditor::RecordTable table = ETypes::MakeTable(set);
    RecordEditor::EditorState state = Loaded(table, type_);
    ScopedPrompter prompter;
    ETypes::Form form = StoredForm();
    form.Name = QStringLiteral("Swimming");
    ASSERT_EQ(RecordEditor::Save(table, state, ETypes::FormValues(type_, form)).Result, Outcome::Done);

    // The type becomes its own parent. The form has no field for this; the save supplies it.
    EXPECT_EQ(Count(QStringLiteral("SELECT ParentETypeID FROM etype WHERE ETypeID=?"), {Data::Id(type_)}), type_);
    // Spot1, Spot2 and Spot3 remain: three stored, one deleted, one added.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset WHERE ETypeID=?"), {Data::Id(type_)}), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset WHERE ETypeID=? AND ActLocID=?"),
                    {Data::Id(type_), Data::Id(actLocs_[3])}),
              1);
    const std::vector<LogEntry> journal = Journal(ItemType::ETypeSet);
    // One entry for the deletion and one for the addition, in that order. Spot4 has none.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].FN, 106);
    // The set's entry already uses the new name Swimming, while the type's own entry, checked
    // last, opens with the old name Swim.
    EXPECT_EQ(journal[0].Info, QStringLiteral("Swimming Deleted Archery Spot0 from Event Set"));
    EXPECT_EQ(journal[1].FN, 105);
    // Only the start and the end are compared; what stands between them is left open.
    EXPECT_TRUE(journal[1].Info.startsWith(QStringLiteral("Updated EType Set ")));
    EXPECT_TRUE(journal[1].Info.endsWith(QStringLiteral("Activity: Archery Spot3")));
    EXPECT_EQ(Journal(ItemType::EType).back().Info.toStdString(), "Updated Swim; Name: Swimming");
}

TEST_F(ETypeTest, ARefusedOrFailedSaveWritesNoSetEntryAndKeepsTheEdits)
{
    const qint64 olive = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    // The first pass makes the save lose to another user, the second makes the database refuse the
    // write. Both must leave the tables and the pending edits as they were, and differ only in
    // outcome and message.
    for (const bool conflict : {true, false}) {
        SCOPED_TRACE(conflict ? "another user's save" : "a failed write");
        auto set = std::make_shared<ETypes::SetEdits>();
        ASSERT_TRUE(ETypes::LoadSet(type_, *set));
        // One removal and one addition are pending, so a set written too early would show in the
        // rows or in the journal. The row count alone would stay at three.
        ETypes::RemoveFromSet(*set, 1);
        ETypes::AddToSet(*set, {actLocs_[4]});
        const RecordEditor::RecordTable table = ETypes::MakeTable(set);
        // Loaded again in each pass, because the first one raises the stored Seq and an older
        // state would run into a conflict in the second as well.
        RecordEditor::EditorState state = Loaded(table, type_);
        const qint64 seq = state.Seq;
        ETypes::Form form = StoredForm();
        ScopedPrompter prompter;
        if (conflict) {
            // Runs after the state was loaded and just before the guarded write. The second
            // connection raises Seq, so the number loaded earlier no longer matches, and UpdateBy
            // supplies the name shown in the refusal.
            Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) {
                TestDB::OpenSecondConnection()->Execute(
                    QStringLiteral("UPDATE etype SET Seq=Seq+1, UpdateBy=? WHERE ETypeID=?"),
                    {Data::Id(olive), Data::Id(type_)});
            });
            prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1,
                             kIconStop);
        } else {
            // Takes away the hook of the first pass; otherwise this save would end in a conflict
            // and never reach the trigger.
            Data::SetBeforeGuardedWriteHook({});
            // The server refuses the row's update (a value too long for its
            // column is refused before the transaction instead).
            TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER fixture_refuse_etype BEFORE UPDATE ON etype FOR EACH ROW "
                                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
            prompter->ExpectPrefix(QStringLiteral("Database error"));
        }
        const Outcome outcome = RecordEditor::Save(table, state, ETypes::FormValues(type_, form)).Result;
        // Dropped before anything is checked, since a trigger left behind would refuse the updates
        // of later tests. IF EXISTS covers the conflict pass, which creates none.
        TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS fixture_refuse_etype"));
        EXPECT_EQ(outcome, conflict ? Outcome::Refused : Outcome::Failed);
        EXPECT_TRUE(state.Modified);
        // The loaded Seq is kept. Had it moved to the other user's number, a second try would
        // overwrite that user's change unnoticed.
        EXPECT_EQ(state.Seq, seq);
        // The set still counts as edited, so the removal and the addition are not lost for another
        // try.
        EXPECT_TRUE(set->Changed);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset")), 3);
        EXPECT_TRUE(Journal(ItemType::ETypeSet).empty());
        EXPECT_TRUE(Journal(ItemType::EType).empty());
    }
}

TEST_F(ETypeTest, ATypeWithAnyEventEvenHiddenIsNotDeletedAndADeletionKeepsTheSet)
{
    const RecordEditor::RecordTable table = ETypes::MakeTable(nullptr);
    // The type's one event is hidden, so a guard that looked at visible events alone would let the
    // deletion through.
    const qint64 hidden = Event(actLocs_[0], 3, periods_[0], true);
    {
        RecordEditor::EditorState state = Loaded(table, type_);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This Event Type cannot be deleted because there are events in it."), 1,
                         kIconStop);
        EXPECT_EQ(RecordEditor::Delete(table, state, QStringLiteral("Swim")), Outcome::Refused);
    }
    // Takes away the one obstacle, so that the same deletion can now go through.
    Data::SQLExecute(QStringLiteral("DELETE FROM event WHERE EventID=?"), {Data::Id(hidden)});
    RecordEditor::EditorState state = Loaded(table, type_);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Really delete Event Type Swim?"), 1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(table, state, QStringLiteral("Swim")), Outcome::Done);
    EXPECT_EQ(Journal(ItemType::EType).back().Info, QStringLiteral("Swim Deleted"));
    // Deleting the type leaves its three set rows in place.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset WHERE ETypeID=?"), {Data::Id(type_)}), 3);
}

// Plan works on plain values, so this needs neither the fixture nor a database.
TEST(SetSchedulingPlan, FillsEachUsedSlotWithTheMissingMembersOnce)
{
    const qint64 a = 1, b = 2, c = 3;
    struct Case {
        const char* what;
        QList<qint64> members;
        std::vector<Slot> existing;
        std::vector<Slot> plan;
    };
    // A slot is day, period, activity-location. Slots that hold an event of the set receive the
    // members they lack; empty slots are not started. The plan runs by day and then period,
    // whatever the order of the events: with b on day 6 and a on day 5, it gives b for day 5 first
    // and then a for day 6.
    const std::vector<Case> cases{
        {"one event of A", {a, b, c}, {{5, 2, a}}, {{5, 2, b}, {5, 2, c}}},
        {"A and B there", {a, b, c}, {{5, 2, a}, {5, 2, b}}, {{5, 2, c}}},
        {"another slot of another day comes first", {a, b}, {{6, 1, b}, {5, 2, a}}, {{5, 2, b}, {6, 1, a}}},
        {"days outside the range", {a, b}, {{1, 2, a}, {9, 2, a}}, {}},
        {"a repeated member once", {a, b, b}, {{5, 2, a}}, {{5, 2, b}}},
        {"no members", {}, {{5, 2, a}}, {}},
        // Only the periods 1 to the largest (here 4) are walked.
        {"an event without a period", {a, b}, {{5, 0, a}}, {}},
        {"a period above the largest", {a, b}, {{5, 5, a}}, {}},
        {"the largest period", {a, b}, {{5, 4, a}, {5, 0, b}}, {{5, 4, b}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The days run from 2 to 8, which leaves out the events on days 1 and 9, and 4 is the
        // largest period.
        EXPECT_EQ(SetScheduling::Plan(k.members, k.existing, 2, 8, 4), k.plan);
    }
}

// Images and texts without the keys and the moment, which differ between two runs.
QStringList Normalised(const std::vector<LogEntry>& entries, const QList<qint64>& ids)
{
    // Makes the journals of two runs comparable by cutting out of each image what must differ
    // between them.
    QStringList out;
    for (const LogEntry& e : entries) {
        QString image = e.Image;
        image.replace(QRegularExpression(QStringLiteral("\"UpdateDate\":\"[^\"]*\"")), QString());
        image.replace(QRegularExpression(QStringLiteral("\"EventID\":\\d+")), QString());
        // How far Seq moves is each writer's own; that it moves is checked below.
        image.replace(QRegularExpression(QStringLiteral("\"Seq\":\\d+")), QString());
        // The record's key is replaced by its position in ids, so the first event made in one run
        // lines up with the first in the other. A record that is not in the list shows as -1.
        out << QString::number(ids.indexOf(e.RecordID)) + QLatin1Char('|') + e.Info + QLatin1Char('|') + image;
    }
    return out;
}

TEST_F(ETypeTest, ScheduleSetMakesWhatTheEventByEventPathMakes)
{
    // The set now lists Spot0, Spot1, Spot2, Spot1 again and the dead key. The plan must use Spot1
    // once per slot and make nothing for the dead key.
    AddMember(actLocs_[1]);   // listed twice
    const qint64 dead = 999999;
    AddMember(dead);          // its activity-location is gone
    // Spot0 and Spot1 fill the afternoon of day 5, which leaves Spot2 to be made.
    Event(actLocs_[0], 5, periods_[1]);
    Event(actLocs_[1], 5, periods_[1]);
    // A hidden event counts as present, so on the morning of day 6 Spot2 is not made again and
    // Spot0 and Spot1 are missing.
    Event(actLocs_[2], 6, periods_[0], true);
    Event(actLocs_[3], 6, periods_[0], false, 0);   // another type in the slot
    Event(actLocs_[0], 30, periods_[0]);            // outside the range
    Event(actLocs_[0], 7, 0);                       // no period: not walked
    Event(actLocs_[0], 7, periods_[1] + 1);         // above the largest period: not walked
    // Day, period, activity-location, in the order in which ScheduleSet must make them. The
    // journals are compared entry by entry, so the other path has to follow the same order.
    const std::vector<Slot> expected{{5, periods_[1], actLocs_[2]}, {6, periods_[0], actLocs_[0]},
                                     {6, periods_[0], actLocs_[1]}};

    // The event-by-event path, then rolled back by hand.
    const qint64 firstLog = Count(QStringLiteral("SELECT COALESCE(MAX(LogID),0) FROM log"));
    QList<qint64> slowIds;
    for (const Slot& s : expected) {
        // Two writes per event: it is made at its place first and given its type afterwards. This
        // is the behaviour ScheduleSet has to match.
        const qint64 id = Events::NewEventAt(s.ActLocID, s.DayOfCamp, s.PeriodID);
        Events::SetEventType(id, type_);
        slowIds << id;
    }
    // Taken now, because the rows and the journal entries of this path are deleted before
    // ScheduleSet runs.
    const QStringList slowJournal = Normalised(Journal(ItemType::Event), slowIds);
    Data::RowSet slowRows = Select(QStringLiteral("SELECT * FROM event WHERE EventID>=? ORDER BY EventID"),
                                   {Data::Id(slowIds.front())});
    QStringList slowImages;
    for (; !slowRows.AfterLastRow(); slowRows.MoveNext()) slowImages << JournalRecord(slowRows);
    // Without this the slots would already be full and ScheduleSet would have nothing to make.
    Data::SQLExecute(QStringLiteral("DELETE FROM event WHERE EventID>=?"), {Data::Id(slowIds.front())});
    Data::SQLExecute(QStringLiteral("DELETE FROM log WHERE LogID>?"), {Data::Id(firstLog)});

    ScopedPrompter prompter;
    const SetScheduling::Result result = SetScheduling::ScheduleSet(type_, 2, 8);
    ASSERT_EQ(result.Outcome, SetScheduling::Outcome::Done);
    EXPECT_EQ(result.Made, 3);
    // Relies on new keys carrying on above the deleted ones, which sets the new events apart from
    // those of the fixture.
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM event WHERE EventID>? ORDER BY EventID"),
                               {Data::Id(slowIds.back())});
    QList<qint64> fastIds;
    QStringList fastImages;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        fastIds << rows.Column(QStringLiteral("EventID")).IntegerValue();
        fastImages << JournalRecord(rows);
    }
    // Stops here on a wrong count, since the comparisons below pair the events by position.
    ASSERT_EQ(fastIds.size(), 3);
    EXPECT_EQ(Normalised(Journal(ItemType::Event), fastIds), slowJournal);
    // Cuts the same three fields as Normalised, here from the images of the event rows themselves.
    // It works on copies.
    auto strip = [](QStringList images) {
        for (QString& image : images) {
            image.replace(QRegularExpression(QStringLiteral("\"UpdateDate\":\"[^\"]*\"")), QString());
            image.replace(QRegularExpression(QStringLiteral("\"EventID\":\\d+")), QString());
            image.replace(QRegularExpression(QStringLiteral("\"Seq\":\\d+")), QString());
        }
        return images;
    };
    EXPECT_EQ(strip(fastImages), strip(slowImages));
    // Each of the two writes of a new event (its first values, its type) moves its Seq.
    for (qint64 id : fastIds)
        EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM event WHERE EventID=?"), {Data::Id(id)}), 2);

    // Again: nothing more to make.
    EXPECT_EQ(SetScheduling::ScheduleSet(type_, 2, 8).Made, 0);
}

TEST_F(ETypeTest, AScheduleSetFailingHalfWayLeavesNoEvent)
{
    // One event of Spot0 leaves Spot1 and Spot2 to be made in this slot, so there is work to undo
    // when the journal fails.
    Event(actLocs_[0], 5, periods_[1]);
    const qint64 before = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
    // The journal's table gone: the last writes fail.
    Data::SQLExecute(QStringLiteral("RENAME TABLE log TO log_away"));
    ScopedPrompter prompter;
    // Only the start is compared, as the rest of a database error depends on the server.
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    const SetScheduling::Result result = SetScheduling::ScheduleSet(type_, 2, 8);
    // Put back before the checks, so that a failing check does not leave the database without its
    // journal.
    Data::SQLExecute(QStringLiteral("RENAME TABLE log_away TO log"));
    EXPECT_EQ(result.Outcome, SetScheduling::Outcome::Failed);
    // The count must be 0 as well: a caller would otherwise report events that were rolled back.
    EXPECT_EQ(result.Made, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), before);

    // Without the update right nothing is read or written.
    Data::UpdatePriv = false;
    prompter->Expect(QStringLiteral("You are not allowed to change events."), 1, kIconStop);
    // Refused, not Failed: the missing right is reported by a message of its own and not as a
    // database error.
    EXPECT_EQ(SetScheduling::ScheduleSet(type_, 2, 8).Outcome, SetScheduling::Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), before);
}

TEST_F(ETypeTest, ParameterChangeTextsAndARefusedSaveKeepingTheLoadedSeq)
{
    // Unit is 5 and Skill is 1; the list of weights below repeats them at positions 3 and 7.
    const qint64 set = Make(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Standard")},
                                              {QStringLiteral("Unit"), Data::Id(5)},
                                              {QStringLiteral("Skill"), Data::Id(1)}});
    // Gives the twelve weights as stored, with the listed positions replaced. An empty list
    // therefore means an unchanged form, and {7, "1.5"} changes Skill alone.
    auto weights = [](std::initializer_list<std::pair<int, const char*>> changes) {
        QStringList w{"0", "0", "0", "5", "0", "0", "0", "1", "0", "0", "0", "0"};
        for (const auto& [i, text] : changes) w[i] = QString::fromUtf8(text);
        return w;
    };
    struct Case {
        const char* name;
        QStringList weights;
        const char* text;
    };
    // Weights are compared and shown as typed, unlike an event type's signup order: "05" against 5
    // is a change and appears as 05, and "lots" is shown as it stands. A name that differs only in
    // case is again no change.
    const std::vector<Case> cases{
        {"Weekend", weights({{7, "1.5"}}), "Updated Standard; Name: Weekend; Skill: 1.5"},
        {"STANDARD", weights({}), "Updated Standard"},
        {"Standard", weights({{3, "05"}}), "Updated Standard; Section: 05"},
        {"Standard", weights({{4, "lots"}, {10, "2"}}), "Updated Standard; Adjacent Section: lots; Former LIT: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Data::RowSet stored = Select(QStringLiteral("SELECT * FROM param WHERE ParamID=?"), {Data::Id(set)});
        EXPECT_EQ(RecordEditor::ChangeText(ParamSets::Table(), stored,
                                           ParamSets::FormValues(QString::fromUtf8(c.name), c.weights))
                      .Text,
                  QString::fromUtf8(c.text));
    }
    // This one state is used for the refused save and for the good one after it.
    RecordEditor::EditorState state = Loaded(ParamSets::Table(), set);
    {
        // A name longer than the column's 45 characters is refused unwritten.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The field Name holds at most 45 characters."), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(ParamSets::Table(), state,
                                     ParamSets::FormValues(QString(ParamSets::kNameMaxLength + 1, QLatin1Char('x')),
                                                           weights({})))
                      .Result,
                  Outcome::Refused);
        // Still the number that was loaded. Had the refusal moved it, the next save would not
        // match the stored row.
        EXPECT_EQ(state.Seq, 0);
        EXPECT_TRUE(state.Modified);
        EXPECT_TRUE(Journal(ItemType::Param).empty());
    }
    ScopedPrompter prompter;
    // The same state saves without a conflict once the name fits.
    ASSERT_EQ(RecordEditor::Save(ParamSets::Table(), state, ParamSets::FormValues(QStringLiteral("Standard"),
                                                                                   weights({{3, "05"}})))
                  .Result,
              Outcome::Done);
    // The journal text would show 05, but the column holds the number 5.
    EXPECT_EQ(Count(QStringLiteral("SELECT Unit FROM param WHERE ParamID=?"), {Data::Id(set)}), 5);
}

}  // namespace
