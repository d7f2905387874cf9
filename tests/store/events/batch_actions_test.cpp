// The batch event editor's actions on the database: change, copy, delete and
// reset many events in one transaction, and the reset of one event.

#include "events/BatchActions.h"

#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "events/batch_fixture.h"
#include "model/Events.h"
#include "model/chains_fixture.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "session/Undo.h"
#include "support/DatabaseFixture.h"
#include "support/KeyStep.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

using namespace BatchEvents;
using namespace EventsFixture;
using ChainsFixture::ScopedProgressHook;
using ChainsFixture::ScopedTrigger;
using PeopleFixture::Count;
using PeopleFixture::LogRows;
using PeopleFixture::Select;
using PeopleFixture::TableImages;

// One entry chosen in a list of the editor: its position and the value stored behind it. Week and
// day are taken from the position, so they need no tag: Pick(2) for the week writes week 2. A
// choice left at its default changes nothing.
Choice Pick(int index, qint64 tag = -1) { return {index, tag}; }

qint64 Column(qint64 eventId, const char* column)
{
    // A column name cannot be bound as a parameter, so it is set into the statement; the ID is
    // bound.
    return Count(QStringLiteral("SELECT `%1` FROM event WHERE EventID=?").arg(QLatin1String(column)), {eventId});
}

QStringList EventTexts(qint64 eventId)
{
    // The item type is compared along with the ID, because records of other tables can have the
    // same number.
    QStringList texts;
    for (const auto& row : LogRows())
        if (row.ItemType == ItemType::Event && row.RecordID == eventId) texts << row.Info;
    return texts;
}

// A row image without its time stamp and its Seq: the batch moves Seq with
// each statement that changes a row, so how far it moves depends on how the
// writes are grouped; the tests check that it moves on their own.
QString WithoutStamp(const QString& image)
{
    // Parsing and writing again in compact form gives the same text for the same content, so two
    // images can be compared as strings.
    QJsonObject record = QJsonDocument::fromJson(image.toUtf8()).object();
    record.remove(QStringLiteral("UpdateDate"));
    record.remove(QStringLiteral("Seq"));
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// The Seq of each event.
std::map<qint64, qint64> Seqs()
{
    std::map<qint64, qint64> seqs;
    Data::RowSet rows = Select("SELECT EventID, Seq FROM event");
    for (; !rows.AfterLastRow(); rows.MoveNext()) seqs[rows.Column(0).IntegerValue()] = rows.Column(1).IntegerValue();
    return seqs;
}

// The events and the journal, without time stamps and Seq: the journal by
// record, each record's entries in their order.
struct State {
    QStringList Events;
    // Keyed by item type and record ID. The order of entries within one record counts in a
    // comparison, the order between records does not: a batch may journal all events step by step
    // where the reference finishes one event after the other.
    std::map<std::pair<qint64, qint64>, QStringList> Journal;
    bool operator==(const State&) const = default;
};

State Snapshot()
{
    State state;
    for (const QString& image : TableImages(QStringLiteral("event"), QStringLiteral("EventID")))
        state.Events << WithoutStamp(image);
    for (const auto& row : LogRows())
        state.Journal[{row.ItemType, row.RecordID}] << QString::number(row.FN) + "|" + row.Info + "|" + WithoutStamp(row.Image);
    return state;
}

using BatchFixture::AllTables;

// The row-by-row change, one event after the other through the event
// operations: the reference the set-based change must agree with.
void ChangeOneByOne(const QList<qint64>& ids, const ChangeChoices& c)
{
    // The plan needs the activity that belongs to the chosen activity-location; 0 says that none
    // was chosen.
    const ChangePlan plan =
        PlanChange(c, c.ActLoc.Index > 0 ? Count("SELECT ActID FROM actloc WHERE ActLocID=?", {c.ActLoc.Tag}) : 0);
    for (qint64 id : ids) {
        // Has to be decided before the UPDATE, as it compares the choices with the week, day and
        // period still in the row. The answer is used again after the UPDATE, when the row no
        // longer shows it.
        const bool moved = Moves(c, Column(id, "Week"), Column(id, "Day"), Column(id, "PeriodID"));
        if (moved) {
            // A moved event loses the links into it first, then its own link onward, since both
            // belong to the time it leaves. The event itself is left out of the search.
            Data::RowSet before = Select("SELECT EventID FROM event WHERE ChainEventID=? AND EventID<>? ORDER BY EventID", {id, id});
            for (; !before.AfterLastRow(); before.MoveNext()) Events::EndChain(before.Column(0).IntegerValue());
            if (Column(id, "ChainEventID") != 0) Events::SetEventContinues(id, false);
        } else if (plan.Continue >= 0) {
            // An event that stays at its time can take the chosen continuation right away. For a
            // moved one this waits until the row holds its new time.
            Events::SetEventContinues(id, plan.Continue == 1);
        }
        Events::ClearEventQuality(ItemType::Event, id);
        // Journalled before the UPDATE, so the description in the entry is that of the event as it
        // was; what was chosen is appended to it.
        WriteLog(1, ItemType::Event, "U", id, ChangeJournalText(Events::EventDescription(id, 1, true, true), plan));
        // Columns and values are collected in the same order, so each question mark meets its
        // value: the plan's values, then user and time, and the ID last for the WHERE.
        QStringList sets;
        QVariantList params;
        for (const auto& [column, value] : plan.Columns) {
            sets << column + "=?";
            params << value;
        }
        params << Data::CurrentUserID << Data::SQLNow() << id;
        // The three stamp columns are always in the list, so the statement is valid and moves Seq
        // even when the plan changes no column.
        ASSERT_TRUE(Data::SQLExecute("UPDATE event SET " + (sets + QStringList{"UpdateBy=?", "UpdateDate=?", "Seq=Seq+1"}).join(", ") +
                                         " WHERE EventID=?",
                                     params));
        // The day of camp is derived from week and day, so it can be worked out only after these
        // are written.
        if (plan.WeekOrDay) Events::UpdateEventDayOfCamp(id);
        // The event to continue into is looked for at the new time, which is why this is the last
        // step.
        if (moved && plan.Continue == 1) Events::SetEventContinues(id, true);
    }
}

class BatchActions : public DatabaseTest {
protected:
    void SetUp() override
    {
        // A test may call this again to begin with a new camp. The camp is made before the login
        // as user 7, the number the tests expect in UpdateBy.
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn(7);
    }
    // n events of the camp's activity-location on days 1.. in period 1.
    QList<qint64> Events(int n, qint64 period = 0)
    {
        // A period of 0 means the camp's first one. The function has the name of the Events
        // namespace, but before "::" the compiler looks only for namespaces and types, so
        // Events::EventDescription in the tests below still finds the namespace.
        QList<qint64> ids;
        for (int i = 0; i < n; ++i) ids << Event(camp.ActLoc, camp.EType, 1 + i, period ? period : camp.Periods[0]);
        return ids;
    }
    Camp camp;
};

TEST_F(BatchActions, ChangeWithNothingChosenStampsJournalsAndClearsTheCache)
{
    const QList<qint64> ids = Events(2);
    CacheQuality(ids[0], 3);
    const qint64 seq = Column(ids[0], "Seq");
    // Read before the change, because the journal entry describes the event as it was.
    const QString description = Events::EventDescription(ids[0], 1, true, true);
    // Empty choices are still a write: each event gets the user's stamp, a Seq one higher and a
    // journal entry without any appended choice, and its cached quality is dropped. With no event
    // left out there is nothing to tell, so the message is empty.
    const BatchResult result = ChangeEvents(ids, {});
    EXPECT_EQ(result.Status, BatchStatus::Done);
    EXPECT_EQ(result.Written, 2);
    EXPECT_EQ(Column(ids[0], "UpdateBy"), 7);
    EXPECT_EQ(Column(ids[0], "Seq"), seq + 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM evq"), 0);
    EXPECT_EQ(EventTexts(ids[0]), QStringList{"Updated Event " + description});
    EXPECT_EQ(OutcomeMessage(BatchAction::Change, result), "");
}

TEST_F(BatchActions, AWeekChangeRecomputesTheDayOfCampWithItsOwnEntry)
{
    const QList<qint64> ids = Events(1);  // day 1, a Monday of week 1
    // Day 8 lies in week 2 already, so choosing week 2 leaves its day of camp alone. The other
    // event goes from day 1 to day 8, seven days on.
    const qint64 inWeek2 = Event(camp.ActLoc, camp.EType, 8, camp.Periods[0]);
    ChangeChoices c;
    c.Week = Pick(2);
    c.WeekText = "2";
    c.Hidden = Pick(1, 1);
    ASSERT_EQ(ChangeEvents({ids[0], inWeek2}, c).Written, 2);
    EXPECT_EQ(Column(ids[0], "Week"), 2);
    EXPECT_EQ(Column(ids[0], "DayOfCamp"), 8);
    EXPECT_EQ(Column(ids[0], "HiddenEvent"), 1);
    const QStringList texts = EventTexts(ids[0]);
    // The change comes first with the chosen values at its end, then the new day of camp with an
    // entry of its own.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].endsWith("; Week: 2; Hidden Event: Yes")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Updated Event DayOfCamp ArcheryReg Range");
    EXPECT_EQ(EventTexts(inWeek2).size(), 1) << "its day of camp stays: no entry";
}

TEST_F(BatchActions, SetBasedChangeAndResetAgreeWithTheEventOperations)
{
    const QList<qint64> ids = Events(4);
    const qint64 act2 = Act("Canoe", camp.Dept, {{"MinCampers", 2}, {"MaxCampers", 9}, {"TargetCampers", 5}});
    const qint64 lake = ActLoc(act2, "Lake");
    // Gives one event its own name and a minimum unlike the others, so that the comparison also
    // covers an event that differs from its activity.
    TestDB::SetColumns(ItemType::Event, ids[3], {{"Custom", "Cookout"}, {"MinCampers", 40}});
    const qint64 next = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    // Both ends of this link are in the selection and both move to Wednesday, so ending the link
    // is part of what the two ways must agree on.
    Chain(ids[0], next);
    ChangeChoices c;
    c.ActLoc = Pick(2, lake);
    c.ActLocText = "Canoe Lake";
    c.Day = Pick(4);
    c.DayText = "Wed";
    c.Period = Pick(2, camp.Periods[1]);
    c.PeriodText = "2";
    c.Signup = Pick(1, 1);
    c.Gender = Pick(3, 2);
    // Deliberately not in the order of the keys, so that a batch which depends on that order would
    // differ from the reference.
    const QList<qint64> selected{ids[2], ids[0], next, ids[3], ids[1]};
    // Pairs the slow way, one event at a time, with the batch that should have the same effect.
    // The change is really carried out before the reset, so the reset works on changed events.
    struct Action {
        const char* name;
        std::function<void()> reference;
        std::function<BatchResult()> batch;
    } actions[] = {
        {"change", [&] { ChangeOneByOne(selected, c); }, [&] { return ChangeEvents(selected, c); }},
        {"reset", [&] { for (qint64 id : selected) Events::ResetCamperLimits(id); }, [&] { return ResetEvents(selected); }},
    };
    for (const Action& action : actions) {
        State expected;
        {
            // The reference runs first and is never committed: the snapshot is taken inside the
            // open transaction, and the end of the block takes all writes back, so the batch
            // starts from the same rows.
            Data::Transaction rolledBack;
            action.reference();
            expected = Snapshot();
        }
        const State before = Snapshot();
        const std::map<qint64, qint64> seqs = Seqs();
        // Without this check two ways that both did nothing would agree as well.
        EXPECT_NE(before, expected) << action.name;
        EXPECT_EQ(action.batch().Status, BatchStatus::Done) << action.name;
        EXPECT_EQ(Snapshot(), expected) << action.name;
        // Every event written has moved its Seq; a new day of camp moves it once more.
        for (qint64 id : selected) EXPECT_GT(Column(id, "Seq"), seqs.at(id)) << action.name;
        // The events stand on days 1 to 4, Monday to Thursday. ids[1] goes from Tuesday to
        // Wednesday and is written twice, once for the change and once for its day of camp; ids[2]
        // is on Wednesday already and is written once.
        if (QString(action.name) == "change") {
            EXPECT_EQ(Column(ids[1], "Seq"), seqs.at(ids[1]) + 2) << "Tuesday to Wednesday";
            EXPECT_EQ(Column(ids[2], "Seq"), seqs.at(ids[2]) + 1) << "on Wednesday already";
        }
    }
}

TEST_F(BatchActions, DeletingTogetherAgreesWithDeletingEventByEvent)
{
    const QList<qint64> ids = Events(2);
    // Two links lead into the second event: one from an event that stays and must lose its link,
    // one from the first event, which is deleted along with it.
    const qint64 before = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    Chain(before, ids[1]);
    Chain(ids[0], ids[1]);
    Data::BunkWord = "Cabin";
    Data::UnitWord = "Unit";
    // Each event gets at least one row in every table that state() reads, so a deletion that
    // forgets a table shows up as rows left over.
    for (qint64 id : ids) {
        const qint64 camper = Camper("Cam", QString::number(id), camp.Bunks[0]);
        const qint64 buddy = Camper("Bud", QString::number(id), camp.Bunks[1]);
        BunkTicket(id, camp.Bunks[0]);
        StaffTicket(id, Staff("Sam", QString::number(id)));
        CamperTicket(id, camper);
        const qint64 request = PeopleFixture::Make(ItemType::Request, {{"EventID", id}, {"CamperStaffID", camper}});
        PeopleFixture::Make(ItemType::GoWith, {{"EventID", id}, {"RequestID", request}, {"CamperStaffID", buddy}});
        PeopleFixture::Make(ItemType::MissingPerson, {{"EventID", id}, {"StaffID", camper}});
        PeopleFixture::Make(ItemType::SignupUnit, {{"EventID", id}, {"UnitID", PeopleFixture::Make(ItemType::Unit, {{"Name", "Seniors"}})}});
        ASSERT_TRUE(Data::SQLExecute("INSERT INTO medprep (EventID, MedPrepUserID, MedPrepDate, UpdateBy, UpdateDate, "
                                     "Seq) VALUES (?, 3, '2024-07-02', 3, '2024-07-02', 0)",
                                     {id}));
    }
    // Adds the dependent tables to the snapshot of events and journal, so that both ways are
    // compared on everything that hangs on an event.
    auto state = [] {
        State s = Snapshot();
        for (const char* table : {"gowith", "request", "missingperson", "btkt", "stkt", "ctkt", "signupunit", "medprep"})
            s.Events << TableImages(table, "EventID");
        return s;
    };
    State expected;
    {
        Data::Transaction rolledBack;
        for (qint64 id : ids) Events::DeleteEvent(id);
        expected = state();
    }
    // Event by event, the first event's link into the second ends before it goes.
    for (auto& [record, entries] : expected.Journal)
        if (record.second == ids[0]) entries.removeIf([](const QString& e) { return e.contains("Event does not continue"); });
    // Read after the rollback, so it is the value the batch itself finds.
    const qint64 seqBefore = Column(before, "Seq");
    const BatchResult result = DeleteEvents(ids);
    EXPECT_EQ(result.Written, 2);
    const State after = state();
    EXPECT_TRUE(after.Events == expected.Events);
    EXPECT_TRUE(after.Journal == expected.Journal);
    EXPECT_EQ(Column(before, "ChainEventID"), 0);
    // The event that stays is written exactly once, for its ended link.
    EXPECT_EQ(Column(before, "Seq"), seqBefore + 1) << "its link ended, its Seq moved";
}

// Every table a copy writes, and the journal without its keys and times, in
// order; the times of today read "now". The tickets without their keys,
// which the server may hand out with gaps (a statement of its own for each
// event's tickets leaves one); the events with theirs, which the journal
// names: the keys the rolled-back run took are given back first
// (GiveBackKeys), so that both runs make the same ones.
std::string CopyState()
{
    QStringList state;
    // The second name of each pair is the key column to leave out. The journal is read by a list
    // of columns, which leaves out its key and its time.
    for (const auto& [sql, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SELECT * FROM event ORDER BY EventID", ""},
             {"SELECT * FROM btkt ORDER BY BtktID", "BtktID"},
             {"SELECT * FROM stkt ORDER BY StktID", "StktID"},
             {"SELECT * FROM ctkt ORDER BY CtktID", "CtktID"},
             {"SELECT FN, ItemType, RecordID, AllowUndo, UserID, LogInfo, JournalBI FROM log ORDER BY LogID", ""}}) {
        Data::RowSet rows = Select(QString::fromLatin1(sql));
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            QStringList values;
            for (int c = 0; c < int(rows.Columns().size()); ++c)
                if (rows.Columns()[c].Name != QLatin1String(key)) values << rows.Column(c).StringValue();
            state << values.join(QLatin1Char('|'));
        }
        // A line between the tables keeps a row of one table from being taken for a row of the
        // next.
        state << QStringLiteral("--");
    }
    static const QRegularExpression kToday(QDate::currentDate().toString(Qt::ISODate) +
                                           QStringLiteral(" \\d\\d:\\d\\d:\\d\\d"));
    return state.join(QLatin1Char('\n')).replace(kToday, QStringLiteral("now")).toStdString();
}

void GiveBackKeys()
{
    // The server does not go below the keys in use: set to 1, the counter continues after the
    // highest key that is left. A rollback removes rows but does not turn the counter back, so
    // this must follow the rollback and come before the second run.
    for (const char* table : {"event", "btkt", "stkt", "ctkt"})
        TestDB::AdminExecute(QStringLiteral("ALTER TABLE `%1` AUTO_INCREMENT = 1").arg(QLatin1String(table)));
}

// Sources with tickets of every kind made in turns, so that their keys
// interleave, one continuing into another event; day 1 to n in period 1.
QList<qint64> CopySources(const Camp& camp, int n)
{
    QList<qint64> ids;
    // The minimum runs from 0 to n-1 and every other event has no name of its own, so a copy that
    // took its values from the wrong source would be noticed.
    for (int i = 0; i < n; ++i)
        ids << Event(camp.ActLoc, camp.EType, 1 + i, camp.Periods[0],
                     {{"Custom", i % 2 ? QString() : QStringLiteral("Cookout")}, {"MinCampers", i}});
    // The outer loop goes over the rounds, so every event gets its first tickets before any gets
    // its second. With four events the first one has the bunk tickets made first and fifth. The
    // names join event and round, as in 30 and 31 for event 3, and so do not repeat.
    for (int round = 0; round < 2; ++round)
        for (const qint64 id : ids) {
            BunkTicket(id, camp.Bunks[round]);
            StaffTicket(id, Staff("Sam", QString::number(id * 10 + round)), 1 + round, round == 1);
            CamperTicket(id, Camper("Cam", QString::number(id * 10 + round), camp.Bunks[round]), round == 1);
        }
    // Only the first source continues. The event it leads into is not among the returned IDs and
    // so is not copied.
    Chain(ids[0], Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]));
    return ids;
}

TEST_F(BatchActions, CopyingWritesWhatCopyingEachInTurnAndChangingTheCopiesWrites)
{
    ChangeChoices moved;
    moved.Week = Pick(2);
    moved.WeekText = "2";
    moved.Hidden = Pick(1, 1);
    ChangeChoices continued;
    continued.Continue = Pick(1, 1);
    continued.Gender = Pick(2, 1);
    const struct {
        const char* name;
        ChangeChoices choices;
    } cases[] = {{"nothing chosen", {}}, {"to another week, hidden", moved}, {"continuing, for girls", continued}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the database of the case before and builds a new one, so that every case starts
        // with the same keys and an empty journal. SetUp is this fixture's own and makes the camp
        // again and logs in.
        DatabaseTest::TearDown();
        SetUp();
        const QList<qint64> sources = CopySources(camp, 4);
        // Out of key order, with a repeat and a source that does not exist.
        const QList<qint64> selected{sources[2], sources[0], sources[3], sources[0], sources[3] + 100, sources[1]};
        std::string inTurn;
        {
            Data::Transaction rolledBack;
            QList<qint64> copies;
            // The reference copies what should be left of the selection, in its order: without the
            // repeat and without the source that does not exist.
            for (const qint64 id : {sources[2], sources[0], sources[3], sources[1]}) copies << Events::DuplicateEvent(id);
            ASSERT_EQ(ChangeEvents(copies, c.choices).Written, 4);
            inTurn = CopyState();
        }
        GiveBackKeys();
        const BatchResult result = CopyEvents(selected, c.choices);
        EXPECT_EQ(result.Status, BatchStatus::Done);
        // Of the six IDs in the selection the repeated one is dropped without being counted, the
        // missing one is counted as gone, and four are copied.
        EXPECT_EQ(result.Written, 4);
        EXPECT_EQ(result.Gone, 1);
        EXPECT_EQ(CopyState(), inTurn);
    }
}

// A server whose keys step by two (replicated, multi-primary) copies as one
// that steps by one does: the copies take the keys the server gave them.
TEST_F(BatchActions, ACopyOnAServerWhoseKeysStepByTwoWritesWhatCopyingEachInTurnWrites)
{
    // While this object lives, new keys are two apart. A copy that worked out its keys as the
    // first key plus the position would attach tickets to the wrong events; the comparison with
    // the copies made one by one would show it.
    const TestDB::ScopedKeyStep step(2, 1);
    const QList<qint64> sources = CopySources(camp, 3);
    std::string inTurn;
    {
        Data::Transaction rolledBack;
        QList<qint64> copies;
        for (const qint64 id : sources) copies << Events::DuplicateEvent(id);
        ASSERT_EQ(ChangeEvents(copies, {}).Written, 3);
        inTurn = CopyState();
    }
    GiveBackKeys();
    const BatchResult result = CopyEvents(sources, {});
    EXPECT_EQ(result.Status, BatchStatus::Done);
    EXPECT_EQ(result.Written, 3);
    EXPECT_EQ(CopyState(), inTurn);
}

TEST_F(BatchActions, TheRoundTripsOfACopyDoNotGrowWithItsEvents)
{
    ChangeChoices c;
    c.Week = Pick(3);
    c.WeekText = "3";
    const auto tripsFor = [&](int n) {
        const QList<qint64> sources = CopySources(camp, n);
        // Read after the sources are made, so that only the trips of the copy itself are counted.
        const quint64 start = Data::DB->RoundTrips();
        EXPECT_EQ(CopyEvents(sources, c).Written, n);
        return Data::DB->RoundTrips() - start;
    };
    tripsFor(1);  // reads the names and settings a first run keeps
    const quint64 few = tripsFor(3);
    // Nine more events must not cost a single trip more; one statement for each event would show
    // here as a difference of at least nine.
    EXPECT_EQ(tripsFor(12), few);
}

// n events on days 1 to 4 (in week 1) with a bunk and the camper on each,
// every other one continuing into the next.
QList<qint64> LinkedWeekOne(const Camp& camp, int n, qint64 camper)
{
    QList<qint64> ids;
    for (int i = 0; i < n; ++i) {
        // Days repeat after 4 events and periods after 3, so day and period together repeat after
        // 12. All days are in week 1, so a change to week 2 moves every one of them.
        ids << Event(camp.ActLoc, camp.EType, 1 + i % 4, camp.Periods[i % 3]);
        BunkTicket(ids.back(), camp.Bunks[i % 2]);
        CamperTicket(ids.back(), camper);
    }
    // Links in pairs: 0 into 1, 2 into 3, and so on. With an odd number the last event stays
    // without a link.
    for (int i = 0; i + 1 < n; i += 2) Chain(ids[i], ids[i + 1]);
    return ids;
}

TEST_F(BatchActions, TheRoundTripsOfAWeekChangeAndOfADeletionDoNotGrowWithTheirEvents)
{
    const qint64 camper = Camper("Cam", "Per", camp.Bunks[0]);
    ChangeChoices nextWeek;
    nextWeek.Week = Pick(2);
    nextWeek.WeekText = "2";
    const struct {
        const char* name;
        std::function<BatchResult(const QList<qint64>&)> run;
    } actions[] = {
        {"a week change, the links of the moved events ended", [&](const QList<qint64>& ids) { return ChangeEvents(ids, nextWeek); }},
        {"a deletion", [](const QList<qint64>& ids) { return DeleteEvents(ids); }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        const auto tripsFor = [&](int n) {
            // Every run makes events of its own before the counter is read; those of earlier runs
            // stay in the database and must not influence the number of trips either.
            const QList<qint64> ids = LinkedWeekOne(camp, n, camper);
            const quint64 start = Data::DB->RoundTrips();
            EXPECT_EQ(action.run(ids).Written, n);
            return Data::DB->RoundTrips() - start;
        };
        // The first run reads the names and settings a run keeps and prepares
        // the statements of fixed text; the others prepare each statement whose
        // text holds their number of events (or of links) anew.
        tripsFor(2);
        const quint64 few = tripsFor(6);
        // From 6 to 250 events the links grow from 3 to 125, and neither may add a trip. The size
        // would also show a list that is sent in pieces.
        EXPECT_EQ(tripsFor(250), few);
    }
}

// However far apart two events deleted together stand in the selection, the
// one that continues into the other goes with its link: only an event that
// stays loses it, journalled.
TEST_F(BatchActions, EventsDeletedTogetherKeepTheirLinksToTheEnd)
{
    const QList<qint64> ids = LinkedWeekOne(camp, 250, Camper("Cam", "Per", camp.Bunks[0]));
    // Leads back from place 240 to place 10. A deletion that works through the list in parts could
    // have the target gone before it comes to the event that points to it.
    Chain(ids[240], ids[10]);
    const qint64 stays = Event(camp.ActLoc, camp.EType, 8, camp.Periods[0]);
    Chain(stays, ids[0]);
    // The images are in the order of the keys and the 250 events are the first ones made, so place
    // 240 is ids[240]. Taken after the link is set, the image contains it, and the journal must
    // show the same one.
    const QString image = TableImages("event", "EventID")[240];
    const QString description = Events::EventDescription(stays, 1, true, true);
    const QString deleted = "Deleted Event " + Events::EventDescription(ids[240], 1, true, true);
    ASSERT_EQ(DeleteEvents(ids).Written, 250);
    // The deletion is the only entry: no separate one says that the link ended, since both ends go
    // together.
    EXPECT_EQ(EventTexts(ids[240]), QStringList{deleted});
    for (const auto& row : LogRows())
        if (row.RecordID == ids[240] && row.ItemType == ItemType::Event) {
            EXPECT_EQ(row.Image, image);
        }
    EXPECT_EQ(EventTexts(stays), QStringList{"Updated Event " + description + "; Event does not continue"});
    EXPECT_EQ(Column(stays, "ChainEventID"), 0);
}

// The journal of a deletion takes every row back, from its last entry to its first.
TEST_F(BatchActions, UndoingADeletionBringsBackEveryJournalledRow)
{
    const QList<qint64> ids = LinkedWeekOne(camp, 6, Camper("Cam", "Per", camp.Bunks[0]));
    StaffTicket(ids[0], Staff("Sam", "Staff"));
    const qint64 stays = Event(camp.ActLoc, camp.EType, 8, camp.Periods[0]);
    Chain(stays, ids[1]);
    const auto tables = [] {
        QStringList images;
        for (const auto& [table, key] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"event", "EventID"}, {"btkt", "BtktID"}, {"stkt", "StktID"}, {"ctkt", "CtktID"}})
            images << PeopleFixture::WithoutSeq(TableImages(table, key));
        // Compared without Seq, because what has to come back is the content of the rows and not
        // the count of their writes.
        return images;
    };
    const QStringList before = tables();
    // The preparation may have left entries too. Only those with a higher LogID belong to the
    // deletion; for an empty journal the limit is 0.
    const qint64 last = Count("SELECT COALESCE(MAX(LogID), 0) FROM log");
    ASSERT_EQ(DeleteEvents(ids).Written, 6);
    // A copy of the journal taken before the first undo, so entries that undoing may add do not
    // become part of the loop.
    const std::vector<PeopleFixture::LogRow> log = LogRows();
    // Goes backwards because each entry fits the state right after it was written: what was done
    // last has to be taken back first.
    for (auto it = log.rbegin(); it != log.rend() && it->LogID > last; ++it)
        ASSERT_TRUE(UndoLogEntry(it->LogID)) << it->Info.toStdString();
    EXPECT_EQ(tables(), before);
}

TEST_F(BatchActions, ContinuationsOfAChangeAndOfCopies)
{
    // Two events of the bunk in periods 1 and 2 of day 1: the first may continue into the second.
    const qint64 first = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 second = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    BunkTicket(first, camp.Bunks[0]);
    BunkTicket(second, camp.Bunks[0]);
    ChangeChoices keep;
    ASSERT_EQ(CopyEvents({first}, keep).Written, 1);
    // The copy is the newest event, so it has the highest key.
    const qint64 plain = Count("SELECT MAX(EventID) FROM event");
    // With no continuation chosen the copy has no link, although an event that fits waits in the
    // next period; its bunk comes along all the same.
    EXPECT_EQ(Column(plain, "ChainEventID"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM btkt WHERE EventID=?", {plain}), 1);

    ChangeChoices chain;
    chain.Continue = Pick(1, 1);
    ASSERT_EQ(CopyEvents({first}, chain).Written, 1);
    const qint64 continued = Count("SELECT MAX(EventID) FROM event");
    // The copy has the time and the bunk of its source, so the event found for it in the next
    // period is the second one.
    EXPECT_EQ(Column(continued, "ChainEventID"), second);
    EXPECT_EQ(Column(first, "ChainEventID"), 0) << "the selected event stays as it was";
    EXPECT_EQ(EventTexts(continued).first(), "Event Continues to next Period; ");
}

TEST_F(BatchActions, AMovedEventKeepsNoLinksOfItsOldTime)
{
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    const qint64 d = Event(camp.ActLoc, camp.EType, 1, camp.Periods[2]);
    // One chain over the three periods of day 1, with the event to be moved in the middle, so it
    // has a link into it and one out of it.
    Chain(a, b);
    Chain(b, d);
    // In week 2 a matching event waits in the period after b's.
    const qint64 later = Event(camp.ActLoc, camp.EType, 8, camp.Periods[2]);
    ChangeChoices c;
    c.Week = Pick(2);
    c.WeekText = "2";
    c.Continue = Pick(1, 1);
    ASSERT_EQ(ChangeEvents({b}, c).Written, 1);
    EXPECT_EQ(Column(a, "ChainEventID"), 0);
    EXPECT_EQ(Column(b, "ChainEventID"), later) << "looked for at its new time";
    EXPECT_EQ(Column(d, "ChainEventID"), 0);
    const QStringList texts = EventTexts(b);
    // Four entries in the order of the steps: the old link ended, the change itself, the new day
    // of camp, and the new link. Only the first and the last are compared word for word.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "Event does not Continue to next Period; ");
    EXPECT_EQ(texts[3], "Event Continues to next Period; ");
    // The event before it stays where it was and is journalled once, for the link it lost.
    EXPECT_EQ(EventTexts(a).size(), 1);
}

TEST_F(BatchActions, DepartmentRestrictionLeavesEventsOutAndCountsThem)
{
    const qint64 otherDept = Dept("Arts");
    const qint64 paint = Act("Paint", otherDept);
    const qint64 studio = ActLoc(paint, "Studio");
    const qint64 mine = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 theirs = Event(studio, camp.EType, 1, camp.Periods[0]);
    const qint64 withCamper = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    CamperTicket(withCamper, Camper("Ann", "Smith", 0));
    // Comes after the preparation. From here on the user is bound to the camp's department, which
    // the "Paint" activity does not belong to.
    LogIn(7, true, camp.Dept);

    ChangeChoices c;
    c.Hidden = Pick(1, 1);
    // One event outside the department does not stop the batch: it is left out and counted, and
    // the others are written.
    const BatchResult changed = ChangeEvents({mine, theirs}, c);
    EXPECT_EQ(changed.Written, 1);
    EXPECT_EQ(changed.OutsideDept, 1);
    EXPECT_EQ(Column(theirs, "HiddenEvent"), 0);
    EXPECT_EQ(OutcomeMessage(BatchAction::Change, changed),
              "1 Event changed.\n1 Event left out: their activity is outside your department.");

    Data::BunkWordPlural = "Cabins";
    // For a deletion the restriction goes further: withCamper is inside the user's department but
    // is left out because a camper is on it. It is counted in the same field, and the message
    // names both reasons.
    const BatchResult deleted = DeleteEvents({mine, withCamper});
    EXPECT_EQ(deleted.Written, 1);
    EXPECT_EQ(deleted.OutsideDept, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event WHERE EventID IN (?,?)", {mine, withCamper}), 1);
    EXPECT_TRUE(OutcomeMessage(BatchAction::Delete, deleted).contains("contain Cabins or campers."));

    // Without the right the whole batch is refused. The event was deleted above, yet the result is
    // Refused and not a count of events that are gone, so the right is what decides.
    LogIn(7, false);
    EXPECT_EQ(ResetEvents({mine}).Status, BatchStatus::Refused);
}

TEST_F(BatchActions, TheAdministratorRightAloneChangesNoEventInAnyAction)
{
    const QList<qint64> ids = Events(2);
    ChangeChoices c;
    c.Hidden = Pick(1, 1);
    LogIn(7, false);
    Data::AdminPriv = true;
    // The full images include stamp and Seq, so even a write that changes no other value would be
    // noticed.
    const QStringList events = TableImages("event", "EventID");
    const std::vector<std::function<BatchResult()>> actions{
        [&] { return ChangeEvents(ids, c); }, [&] { return CopyEvents(ids, c); },
        [&] { return DeleteEvents(ids); }, [&] { return ResetEvents(ids); }};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        const BatchResult result = actions[i]();
        EXPECT_EQ(result.Status, BatchStatus::Refused);
        EXPECT_EQ(result.Written, 0);
    }
    EXPECT_FALSE(MayChangeEvents());
    EXPECT_EQ(TableImages("event", "EventID"), events);
    EXPECT_TRUE(LogRows().empty());
    // A global, so it has to be put back for the tests that follow.
    Data::AdminPriv = false;
}

// The batch editor writes no typed text: its values are its lists' entries.
// One that the event's columns cannot hold is declined before the run, by the
// list's name, and nothing is written.
TEST_F(BatchActions, AChosenValueTheColumnsCannotHoldIsDeclinedByTheListsName)
{
    const QList<qint64> ids = Events(2);
    // Each case sets one value just for its list: -5 is below the lower limit of Gender, 300 above
    // the 255 that Hidden can hold. The lambdas are called on the spot and give the finished
    // choices.
    const struct {
        const char* message;
        ChangeChoices choices;
    } cases[] = {
        {"The field Gender holds whole numbers from 0 to 4294967295.", [] {
             ChangeChoices c;
             c.Gender = Pick(1, -5);
             return c;
         }()},
        {"The field Hidden holds whole numbers from 0 to 255.", [] {
             ChangeChoices c;
             c.Hidden = Pick(1, 300);
             return c;
         }()},
    };
    const QStringList before = AllTables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Only these two actions take choices. For a copy the value must be declined before any
        // copy is made, which the unchanged tables show.
        for (const auto& action : {std::pair{BatchAction::Change, &ChangeEvents}, std::pair{BatchAction::Copy, &CopyEvents}}) {
            const BatchResult result = action.second(ids, c.choices);
            EXPECT_EQ(result.Status, BatchStatus::Declined);
            // Only the first line of the message names the field and its limits, so the rest is
            // cut off before comparing.
            EXPECT_EQ(OutcomeMessage(action.first, result).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.message));
            EXPECT_EQ(AllTables(), before);
        }
    }
}

TEST_F(BatchActions, ResetSetsTheActivitysLimitsAndMovesSeqOn)
{
    TestDB::SetColumns(ItemType::Act, camp.Act, {{"MinCampers", 3}, {"TargetCampers", 8}, {"MaxCampers", 12}});
    const QList<qint64> ids = Events(2);
    // Sets limits unlike the activity's and a Seq of 0, so the reset has something to change and
    // the Seq expected below is exactly 1.
    TestDB::SetColumns(ItemType::Event, ids[0],
                       {{"MinCampers", 1}, {"TargetCampers", 1}, {"MaxCampers", 1}, {"Seq", 0}});
    // Taken before the reset: the journal must keep the row as it was, not as the reset leaves it.
    const QString before = PeopleFixture::Image("event", "EventID", ids[0]);
    ASSERT_EQ(ResetEvents(ids).Written, 2);
    EXPECT_EQ(Column(ids[0], "MinCampers"), 3);
    EXPECT_EQ(Column(ids[0], "TargetCampers"), 8);
    EXPECT_EQ(Column(ids[0], "MaxCampers"), 12);
    EXPECT_EQ(Column(ids[0], "Seq"), 1);
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Info, "Reset Min, Target, Max");
    EXPECT_EQ(log[0].Image, before);
}

TEST_F(BatchActions, AFailureOrACancelLeavesEveryEventAsItWas)
{
    const QList<qint64> ids = Events(5);
    for (qint64 id : ids) {
        BunkTicket(id, camp.Bunks[0]);
        StaffTicket(id, Staff("S", QString::number(id)));
    }
    ChangeChoices c;
    c.Week = Pick(3);
    c.WeekText = "3";
    // The third event alone holds the second bunk: a copy of its ticket is refused.
    TestDB::SetColumns(ItemType::Btkt, Count("SELECT BtktID FROM btkt WHERE EventID=?", {ids[2]}), {{"BunkID", camp.Bunks[1]}});
    const QString third = QString::number(ids[2]);
    // Each case names a trigger that makes the database refuse one row belonging to the third of
    // five events, so the failure strikes in the middle of the selection. For the copy this is the
    // ticket with the second bunk, as the new event's key is not known beforehand.
    struct Case {
        const char* name;
        QString timing, table, condition;
        std::function<BatchResult()> run;
    } cases[] = {
        {"change", "BEFORE UPDATE", "event", "OLD.EventID=" + third, [&] { return ChangeEvents(ids, c); }},
        {"reset", "BEFORE UPDATE", "event", "OLD.EventID=" + third, [&] { return ResetEvents(ids); }},
        {"copy", "BEFORE INSERT", "btkt", "NEW.BunkID=" + QString::number(camp.Bunks[1]), [&] { return CopyEvents(ids, c); }},
        {"delete", "BEFORE DELETE", "event", "OLD.EventID=" + third, [&] { return DeleteEvents(ids); }},
    };
    // Taken once for all cases. Each of them must end where it began, so a case that left
    // something behind would also fail those after it.
    const QStringList start = AllTables();
    for (const Case& k : cases) {
        BatchResult result;
        {
            // The trigger lives only in this block, so it does not get in the way of the next case
            // or of the cancelled copy at the end.
            ScopedTrigger trigger("bw_batch_failure", k.timing, k.table, k.condition);
            ScopedPrompter prompter;
            prompter->ExpectPrefix("Database error ", 1, kIconStop);
            result = k.run();
        }
        EXPECT_EQ(result.Status, BatchStatus::Failed) << k.name;
        EXPECT_TRUE(result.FailedEvents.contains(ids[2])) << k.name;
        EXPECT_TRUE(AllTables() == start) << k.name;
    }
    EXPECT_TRUE(OutcomeMessage(BatchAction::Delete, {BatchStatus::Failed, 0, 0, 0, {ids[2]}, {}}).startsWith("No events were deleted: it failed on "));

    // A cancel after the second copy (the first report comes before any).
    int reports = 0;
    // The hook lets the first two reports pass and answers false to the third. By then two copies
    // have been made, and the cancel must take them back.
    ScopedProgressHook cancel([&](qint64) { return ++reports < 3; });
    const BatchResult cancelled = CopyEvents(ids, c);
    EXPECT_EQ(cancelled.Status, BatchStatus::Cancelled);
    EXPECT_TRUE(AllTables() == start);
    EXPECT_EQ(OutcomeMessage(BatchAction::Copy, cancelled), "Cancelled: no events were copied.");
}

TEST_F(BatchActions, ACopyWhoseSourceIsGoneIsCounted)
{
    const QList<qint64> ids = Events(1);
    // The missing source neither stops the batch nor turns it into a failure; it gets its own line
    // in the message.
    const BatchResult result = CopyEvents({ids[0], ids[0] + 100}, {});
    EXPECT_EQ(result.Written, 1);
    EXPECT_EQ(result.Gone, 1);
    EXPECT_EQ(OutcomeMessage(BatchAction::Copy, result), "1 Event copied.\n1 Event no longer there.");
}

TEST_F(BatchActions, AnEditorThatReadTheEventBeforeAChangeCannotSaveOverIt)
{
    const QList<qint64> ids = Events(1);
    // Stands for an editor that opened the event now and saves later. The batch moves Seq in
    // between, so the guarded save finds another number than the one it read, and the gender
    // chosen in the batch stays.
    const qint64 readSeq = Column(ids[0], "Seq");
    ChangeChoices c;
    c.Gender = Pick(2, 1);
    ASSERT_EQ(ChangeEvents(ids, c).Written, 1);
    EXPECT_EQ(Data::UpdateIfUnchanged("event", "EventID", ids[0], readSeq, {{"GenderCamper", 0}}),
              Data::GuardedWrite::ChangedMeanwhile);
    EXPECT_EQ(Column(ids[0], "GenderCamper"), 1);
}

TEST_F(BatchActions, ResetCamperLimitsOfOneEvent)
{
    TestDB::SetColumns(ItemType::Act, camp.Act, {{"MinCampers", 4}});
    const QList<qint64> ids = Events(1);
    CacheQuality(ids[0], 2);
    Events::ResetCamperLimits(ids[0]);
    EXPECT_EQ(Column(ids[0], "MinCampers"), 4);
    // A new event begins with Seq 0, so 1 means that the reset wrote the row exactly once.
    EXPECT_EQ(Column(ids[0], "Seq"), 1);
    EXPECT_EQ(Column(ids[0], "UpdateBy"), 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM evq"), 0);
    EXPECT_EQ(EventTexts(ids[0]), QStringList{"Reset Min, Target, Max"});
    {
        // The condition is always true, so any update of an event is refused while this block
        // lasts.
        ScopedTrigger trigger("bw_reset_failure", "BEFORE UPDATE", "event", "1=1");
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error ", 1, kIconStop);
        Events::ResetCamperLimits(ids[0]);
    }
    // Still the one entry of the first reset: the failed one must not leave a journal entry for a
    // change that did not happen.
    EXPECT_EQ(EventTexts(ids[0]).size(), 1) << "no entry for a failed reset";
}

}  // namespace
