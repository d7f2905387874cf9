// Deleting events with everything attached, duplicating events, removing
// sign-up units.

#include "model/Events.h"

#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <array>
#include <map>

namespace {

using namespace EventsFixture;
using PeopleFixture::Count;
using PeopleFixture::LogRows;
using PeopleFixture::TableImages;

// While an object of this class lives, each row that the given statement touches in the given
// table makes the database raise an error, so a test can break a cascade at a chosen step. The
// trigger has one fixed name, so two of these must not be alive at the same time.
class FailingTrigger {
public:
    // The timing includes the statement, as in "BEFORE DELETE". A row trigger fires only when a
    // row is actually touched, so the table must hold a matching row or nothing fails.
    FailingTrigger(const QString& timing, const QString& table)
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_injected_failure %1 ON `%2` FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'")
                                 .arg(timing, table));
    }
    // IF EXISTS keeps the drop harmless when the trigger was never created.
    ~FailingTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_injected_failure")); }
};

// Every table a deletion or a copy of an event writes, with its key. The
// quality cache (evq) is left out: it is a memory table outside transactions,
// and losing a cached row only means working the quality out again.
const std::pair<const char*, const char*> kTables[] = {
    {"event", "EventID"},   {"gowith", "GoWithID"},         {"request", "RequestID"}, {"missingperson", "MPID"},
    {"btkt", "BtktID"},     {"stkt", "StktID"},             {"ctkt", "CtktID"},       {"signupunit", "SignupUnitID"},
    {"medprep", "EventID"}, {"livecheck", "EventID"},       {"log", "LogID"},
};

// Maps each table name to the images of its rows. The log table is among them, so comparing two
// snapshots also shows whether a journal entry was left behind.
std::map<QString, QStringList> Snapshot()
{
    std::map<QString, QStringList> tables;
    for (const auto& [table, key] : kTables) tables[table] = TableImages(table, key);
    return tables;
}

// Takes a fresh snapshot and compares it table by table, so a failure names the table that
// changed. Both maps are built from kTables and so have the same keys, which is why at() finds
// each one.
void ExpectSameTables(const std::map<QString, QStringList>& before, const char* context)
{
    const auto after = Snapshot();
    for (const auto& [table, images] : before)
        EXPECT_EQ(after.at(table), images) << context << ": " << table.toStdString();
}

// The values of a row without the columns named in skip, as name=value texts.
QStringList RowValues(const QString& table, const QString& key, qint64 id, const QStringList& skip)
{
    // Table and column names cannot be bound as parameters, so they go into the text; only the id
    // is bound.
    Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT * FROM `%1` WHERE `%2`=?").arg(table, key), {id});
    QStringList values;
    // A row that does not exist gives an empty list, so two missing rows compare equal. Check
    // existence separately where that matters.
    if (rows.AfterLastRow()) return values;
    for (int i = 0; i < int(rows.Columns().size()); ++i) {
        const QString name = rows.Columns()[size_t(i)].Name;
        // Keeping the column name in the text makes a failed comparison readable and lets a test
        // find one column, for example "ChainEventID=12", without knowing its position.
        if (!skip.contains(name, Qt::CaseInsensitive)) values << name + "=" + rows.Column(i).StringValue();
    }
    return values;
}

// The tickets of an event as their values without key, event and stamps, in key order.
std::vector<QStringList> Tickets(const QString& table, const QString& key, qint64 eventId)
{
    // Only the keys are read here; each row is then fetched through RowValues. The order by key
    // matters because the lists of two events are compared position by position.
    Data::RowSet rows = PeopleFixture::Select(
        QStringLiteral("SELECT `%1` FROM `%2` WHERE EventID=? ORDER BY `%1`").arg(key, table), {eventId});
    std::vector<QStringList> tickets;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        tickets.push_back(RowValues(table, key, rows.Column(0).IntegerValue(),
                                    {key, "EventID", "UpdateBy", "UpdateDate", "Seq"}));
    return tickets;
}

// Sets up a camp, a logged-in user and fixed display words for each test. The chain of events is
// not part of SetUp, because some tests count rows in whole tables and need to start without it.
class EventDeletion : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the steps after it write to the database, and the
        // period names are cached only after MakeCamp has supplied the periods.
        DatabaseTest::SetUp();
        camp_ = MakeCamp();
        // User 3 reappears in the checks on UpdateBy for copied rows.
        LogIn(3);
        Events::RefillPeriodNameCache();
        // These words end up in message and journal texts, such as "Cabins or campers" and
        // "Removed Signup Village Seniors", so the tests fix them in order to compare whole
        // sentences.
        Data::BunkWord = "Cabin";
        Data::BunkWordPlural = "Cabins";
        Data::UnitWord = "Village";
        otherDept_ = Dept("Arts");
    }

    // Three events of one day in a chain: before_ continues into event_, and
    // event_ into after_. event_ holds something of every kind.
    void MakeFullEvent()
    {
        before_ = Event(camp_.ActLoc, camp_.EType, 2, camp_.Periods[0]);
        event_ = Event(camp_.ActLoc, camp_.EType, 2, camp_.Periods[1]);
        after_ = Event(camp_.ActLoc, camp_.EType, 2, camp_.Periods[2]);
        // Chain stores the second event's id in the first one's ChainEventID. Deleting event_
        // therefore has to change before_, which points at it, but not after_.
        Chain(before_, event_);
        Chain(event_, after_);
        staff_ = Staff("Sam", "Staff", {{"Dept1ID", camp_.Dept}});
        camper_ = Camper("Cam", "Per", camp_.Bunks[0]);
        friend_ = Camper("Fre", "Und", camp_.Bunks[1]);
        BunkTicket(event_, camp_.Bunks[0]);
        StaffTicket(event_, staff_, 2, true);
        CamperTicket(event_, camper_);
        // The same camper also holds a ticket on the next event, which shows whether a deletion
        // goes by event or wrongly by camper.
        afterTicket_ = CamperTicket(after_, camper_);
        // The request comes first because the go-with row needs its id.
        const qint64 request = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", camper_}});
        Make(ItemType::GoWith, {{"EventID", event_}, {"RequestID", request}, {"CamperStaffID", friend_}});
        // Two records of one kind, so that a deletion handling only the first would be noticed.
        Make(ItemType::MissingPerson, {{"EventID", event_}, {"StaffID", camper_}});
        Make(ItemType::MissingPerson, {{"EventID", event_}, {"StaffID", friend_}, {"Extra", 1}});
        const qint64 unit = Make(ItemType::Unit, {{"Name", "Seniors"}});
        Make(ItemType::SignupUnit, {{"EventID", event_}, {"UnitID", unit}});
        // after_ gets both marks too, so a deletion that reaches beyond its own event shows up.
        for (qint64 id : {event_, after_}) {
            EXPECT_TRUE(Data::SQLExecute("INSERT INTO medprep (EventID, MedPrepUserID, MedPrepDate, UpdateBy, UpdateDate, "
                                         "Seq) VALUES (?, 3, '2024-07-02', 3, '2024-07-02', 0)",
                                         {id}));
            EXPECT_TRUE(Data::SQLExecute("INSERT INTO livecheck (EventID, LiveCheckUserID, LiveCheckDate, UpdateBy, "
                                         "UpdateDate, Seq) VALUES (?, 3, '2024-07-02', 3, '2024-07-02', 0)",
                                         {id}));
        }
        CacheQuality(event_, 1, "cached");
    }

    // Adds up the rows that refer to the event in ten tables. Unlike Snapshot it includes evq. For
    // event_ after MakeFullEvent the sum is 11: two missing-person records and one row in each of
    // the other nine tables. Since no count can be negative, 0 means that nothing is left in any
    // of them.
    qint64 Attached(qint64 eventId)
    {
        qint64 total = 0;
        for (const char* table : {"gowith", "request", "missingperson", "btkt", "stkt", "ctkt", "signupunit", "medprep",
                                  "livecheck", "evq"})
            total += Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EventID=?").arg(table), {eventId});
        return total;
    }
    bool Exists(qint64 eventId) { return Count("SELECT COUNT(*) FROM event WHERE EventID=?", {eventId}) == 1; }

    Camp camp_;
    qint64 otherDept_ = 0;
    // These stay 0 until MakeFullEvent fills them.
    qint64 before_ = 0, event_ = 0, after_ = 0, staff_ = 0, camper_ = 0, friend_ = 0, afterTicket_ = 0;
};

// ---- Deleting ---------------------------------------------------------------------

TEST_F(EventDeletion, EverythingAttachedGoesJournalledAndTheJournalCanPutItBack)
{
    MakeFullEvent();
    const auto before = Snapshot();
    // Both descriptions are taken now because the row they are built from is gone after the
    // deletion. The journal uses the full one for the event and the undated one for the sign-up
    // unit.
    const QString description = Events::EventDescription(event_, 1, true, true);
    const QString undated = Events::EventDescription(event_, 1, false, true);
    // Nothing is skipped, not even Seq or the stamps, so even a rewrite of after_ with the same
    // content would be noticed.
    const QStringList afterRow = RowValues("event", "EventID", after_, {});

    Events::DeleteEvent(event_);

    EXPECT_FALSE(Exists(event_));
    EXPECT_EQ(Attached(event_), 0);
    // The event before keeps its row and loses its link; the one after is untouched,
    // and so is the camper's ticket on it.
    EXPECT_TRUE(Exists(before_));
    EXPECT_EQ(Count("SELECT ChainEventID FROM event WHERE EventID=?", {before_}), 0);
    EXPECT_EQ(RowValues("event", "EventID", after_, {}), afterRow);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ctkt WHERE CtktID=?", {afterTicket_}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM medprep WHERE EventID=?", {after_}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM livecheck WHERE EventID=?", {after_}), 1);

    // The order is part of what is tested. Go-withs leave before the request they refer to, and
    // the event itself goes last. Read backwards, the event is therefore restored first, then the
    // link of before_ that points at it, then the attached rows.
    const struct {
        qint64 fn, itemType;
    } expected[] = {
        {kLogDelete, ItemType::GoWith},    {kLogDelete, ItemType::Request},      {kLogDelete, ItemType::MissingPerson},
        {kLogDelete, ItemType::MissingPerson}, {kLogDelete, ItemType::Btkt},     {kLogDelete, ItemType::Stkt},
        {kLogDelete, ItemType::Ctkt},      {kLogDelete, ItemType::SignupUnit},   {kLogUpdate, ItemType::Event},
        {kLogDelete, ItemType::Event},
    };
    const auto log = LogRows();
    // This has to stop the test on a mismatch, because the loop and the checks below index into
    // the log. The ten entries are eight attached rows, the cleared link and the event.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].FN, expected[i].fn) << i;
        EXPECT_EQ(log[i].ItemType, expected[i].itemType) << i;
        EXPECT_FALSE(log[i].Image.isEmpty()) << i;
    }
    EXPECT_EQ(log[2].Info, "Missing Person Record");
    EXPECT_EQ(log[3].Info, "Missing Person Record");
    // Different record ids show that the two entries stand for two rows, not for one row
    // journalled twice.
    EXPECT_NE(log[2].RecordID, log[3].RecordID);
    EXPECT_EQ(log[7].Info, "Removed Signup Village Seniors from Event " + undated);
    EXPECT_EQ(log[8].RecordID, before_);
    EXPECT_EQ(log[9].Info, "Deleted Event " + description);
    EXPECT_EQ(log[9].RecordID, event_);

    // Undoing the journal from the last entry back restores every journalled row
    // (Seq moves on).
    for (auto it = log.rbegin(); it != log.rend(); ++it) ASSERT_TRUE(UndoLogEntry(it->LogID)) << it->Info.toStdString();
    auto restored = Snapshot();
    for (const auto& [table, key] : kTables) {
        const QString name = table;
        // The log itself cannot match either, since the deletion added entries to it.
        if (name == "log" || name == "medprep" || name == "livecheck") continue;  // not journalled
        EXPECT_EQ(PeopleFixture::WithoutSeq(restored.at(name)), PeopleFixture::WithoutSeq(before.at(name))) << table;
    }
}

// A restricted user may delete an event when each staff member on it has the department in at
// least one of the three slots and it holds no bunk or camper. An event without tickets passes. A
// refusal has to leave the tables unchanged.
TEST_F(EventDeletion, ADepartmentRestrictedUserDeletesOnlyEventsWithinTheDepartment)
{
    // The department of each of the three slots of a staff member on the event.
    constexpr int kIn = 0, kOut = 1, kNone = -1;
    using Places = std::array<int, 3>;
    const struct {
        const char* name;
        std::vector<Places> staff;
        bool bunk, camper;
        bool deleted;
    } cases[] = {
        {"no tickets at all", {}, false, false, true},
        {"staff of the department in slot 1", {{kIn, kNone, kNone}}, false, false, true},
        {"staff of the department in slot 2 only", {{kOut, kIn, kNone}}, false, false, true},
        {"staff of the department in slot 3 only", {{kOut, kNone, kIn}}, false, false, true},
        {"staff of another department", {{kOut, kNone, kNone}}, false, false, false},
        {"staff of no department", {{kNone, kNone, kNone}}, false, false, false},
        {"one inside, one outside", {{kNone, kIn, kNone}, {kNone, kNone, kOut}}, false, false, false},
        {"a bunk", {}, true, false, false},
        {"a camper", {}, false, true, false},
    };
    // kIn and kOut are indexes into this array, so the order of the two entries matters. kNone is
    // -1 and has to be filtered out before indexing.
    const qint64 depts[] = {camp_.Dept, otherDept_};
    // The third argument confines the user to one department; the login holds for all the cases
    // below.
    LogIn(3, true, camp_.Dept);
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets an event of its own, since the refused ones stay in the database.
        const qint64 e = Event(camp_.ActLoc, camp_.EType, 4, camp_.Periods[0]);
        for (const Places& places : c.staff) {
            // Slots count from 0 here but from 1 in the column names: {kOut, kIn, kNone} sets
            // Dept1ID to Arts and Dept2ID to the camp's department, and leaves Dept3ID out.
            Data::ColumnValues values;
            for (int slot = 0; slot < 3; ++slot)
                if (places[size_t(slot)] != kNone)
                    values.push_back({QStringLiteral("Dept%1ID").arg(slot + 1), depts[places[size_t(slot)]]});
            StaffTicket(e, Staff(QStringLiteral("S%1").arg(++n), "Staff", values));
        }
        if (c.bunk) BunkTicket(e, camp_.Bunks[0]);
        if (c.camper) CamperTicket(e, Camper(QStringLiteral("C%1").arg(++n), "Camper", 0));
        // Taken after the tickets are made, so that only the effect of DeleteEvent is compared.
        const auto before = Snapshot();

        ScopedPrompter prompter;
        if (!c.deleted)
            prompter->Expect("Event cannot be deleted because it contains staff outside your department, or contains "
                             "Cabins or campers.",
                             1, kIconStop);
        EXPECT_EQ(Events::DeleteEvent(e), c.deleted ? Events::Outcome::Done : Events::Outcome::OutsideDept) << c.name;

        EXPECT_EQ(Exists(e), !c.deleted) << c.name;
        if (c.deleted) {
            EXPECT_EQ(Attached(e), 0) << c.name;
        } else {
            ExpectSameTables(before, c.name);
        }
        for (const MessageRequest& shown : prompter->Seen())  // the one button "OK"
            EXPECT_TRUE(shown.ActionCaption.isEmpty() && shown.CancelCaption.isEmpty() &&
                        shown.AlternateCaption.isEmpty() && shown.Explanation.isEmpty())
                << c.name;
    }
}

// Breaks the deletion at four different tables in turn. Each time the result must be Failed, with
// one message, unchanged tables and no open transaction.
TEST_F(EventDeletion, AFailureAnywhereInTheCascadeLeavesEverythingAsItWas)
{
    MakeFullEvent();
    // Failures early (staff, camper tickets), late (the unchecked marks) and at the very end.
    for (const char* table : {"stkt", "ctkt", "medprep", "event"}) {
        const auto before = Snapshot();
        {
            // The inner block drops the trigger before the next round creates one of the same
            // name. With "event" as the table, the failure comes after the attached rows have been
            // deleted and the link of before_ has been cleared, so the rollback has the most to
            // restore.
            FailingTrigger trigger("BEFORE DELETE", table);
            ScopedPrompter prompter;
            prompter->ExpectPrefix("Database error ", 1, kIconStop);
            EXPECT_EQ(Events::DeleteEvent(event_), Events::Outcome::Failed) << table;
            EXPECT_EQ(prompter->Seen().size(), 1u) << table;
        }
        ExpectSameTables(before, table);
        // A depth above 0 would mean the failed deletion left its transaction open, and later
        // statements would then run inside it.
        EXPECT_EQ(Data::DB->TransactionDepth(), 0) << table;
    }
    // Without the failure the same deletion goes through; a second finds nothing to do.
    EXPECT_EQ(Events::DeleteEvent(event_), Events::Outcome::Done);
    EXPECT_FALSE(Exists(event_));
    EXPECT_EQ(Events::DeleteEvent(event_), Events::Outcome::NothingToDo);
}

// Covers two events that point at each other and one that points at itself. Following the links
// without an end condition would never return.
TEST_F(EventDeletion, LinksRunningInACircleAreClearedAndTheDeletionEnds)
{
    const qint64 a = Event(camp_.ActLoc, camp_.EType, 5, camp_.Periods[0]);
    const qint64 b = Event(camp_.ActLoc, camp_.EType, 5, camp_.Periods[1]);
    const qint64 self = Event(camp_.ActLoc, camp_.EType, 5, camp_.Periods[2]);
    Chain(a, b);
    Chain(b, a);
    Chain(self, self);
    CamperTicket(a, Camper("Cy", "Cle", 0));

    // Deleting a clears the link in b that points at it, but must not follow a's own link and
    // delete b as well. For the last event, the row whose link is cleared is also the row being
    // deleted.
    Events::DeleteEvent(a);
    Events::DeleteEvent(self);

    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(self));
    EXPECT_TRUE(Exists(b));
    EXPECT_EQ(Count("SELECT ChainEventID FROM event WHERE EventID=?", {b}), 0);
}

// Without the right, all three operations must leave the tables as they are, and no journal entry
// may appear.
TEST_F(EventDeletion, WithoutTheUpdateRightNothingIsDeletedOrCopied)
{
    MakeFullEvent();
    const auto before = Snapshot();
    // The same user logs in again with the update right switched off, after the rows have been
    // made.
    LogIn(3, false);
    EXPECT_EQ(Events::DeleteEvent(event_), Events::Outcome::Refused);
    EXPECT_EQ(Events::DuplicateEvent(event_), 0);
    // Count serves here to read a single value, the id of the one sign-up unit there is. The
    // call's result is not checked, so the snapshot below is what shows that nothing was removed.
    Events::RemoveSignupUnit(Count("SELECT SignupUnitID FROM signupunit"));
    ExpectSameTables(before, "no right");
}

// ---- Duplicating ----------------------------------------------------------------------

TEST_F(EventDeletion, TheCopyCarriesTheEventAndItsTicketsButNotItsLink)
{
    MakeFullEvent();
    const qint64 group = Make(ItemType::EGroup, {});
    // Sets several columns to distinctive values, so a copy that leaves one of them out differs
    // from its source.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, event_,
                                   {{"GroupID", group}, {"HiddenEvent", 1}, {"MaxCampers", 17}, {"Custom", "Special"}}));
    // With a second bunk ticket and a second camper ticket, a copy that takes only the first of a
    // kind fails. The camper ticket also carries values of its own that must come across.
    BunkTicket(event_, camp_.Bunks[1]);
    CamperTicket(event_, friend_, true, {{"Choice", 2}, {"AutoSched", 70}, {"NoShow", 1}});
    const qint64 signups = Count("SELECT COUNT(*) FROM signupunit");
    const auto logBefore = LogRows().size();

    const qint64 copy = Events::DuplicateEvent(event_);
    ASSERT_GT(copy, 0);

    const QStringList stamps{"EventID", "UpdateBy", "UpdateDate", "Seq"};
    QStringList source = RowValues("event", "EventID", event_, stamps);
    // The expected copy is the source row with one change: if after_ is 12, "ChainEventID=12"
    // becomes "ChainEventID=0". Two events continuing into the same one would break the chain.
    source.replace(source.indexOf(QStringLiteral("ChainEventID=%1").arg(after_)), "ChainEventID=0");
    EXPECT_EQ(RowValues("event", "EventID", copy, stamps), source);
    EXPECT_EQ(Count("SELECT ChainEventID FROM event WHERE EventID=?", {event_}), after_);
    EXPECT_EQ(Count("SELECT UpdateBy FROM event WHERE EventID=?", {copy}), 3);
    // A new row, changed once since: its link was cleared.
    EXPECT_EQ(Count("SELECT Seq FROM event WHERE EventID=?", {copy}), 1);

    for (const auto& [table, key] : {std::pair{"btkt", "BtktID"}, {"stkt", "StktID"}, {"ctkt", "CtktID"}}) {
        const auto copied = Tickets(table, key, copy);
        EXPECT_EQ(copied, Tickets(table, key, event_)) << table;
        EXPECT_FALSE(copied.empty()) << table;
    }
    // Tickets leaves the stamps out of its comparison, so they are checked here: both camper
    // tickets, camper_'s and friend_'s, must be new rows written by user 3.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND UpdateBy=3 AND Seq=0", {copy}), 2);
    // Sign-up units, requests, reports and marks stay with the source.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM signupunit"), signups);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM gowith WHERE EventID=?", {copy}) +
                  Count("SELECT COUNT(*) FROM request WHERE EventID=?", {copy}) +
                  Count("SELECT COUNT(*) FROM missingperson WHERE EventID=?", {copy}) +
                  Count("SELECT COUNT(*) FROM medprep WHERE EventID=?", {copy}) +
                  Count("SELECT COUNT(*) FROM livecheck WHERE EventID=?", {copy}),
              0);

    // The one journal entry is the copy's cleared link.
    const auto log = LogRows();
    // Compared with the count from before the copy, so entries made during the setup do not
    // matter. The copied rows themselves add none.
    ASSERT_EQ(log.size(), logBefore + 1);
    EXPECT_EQ(log.back().FN, kLogUpdate);
    EXPECT_EQ(log.back().ItemType, ItemType::Event);
    EXPECT_EQ(log.back().RecordID, copy);
    EXPECT_EQ(log.back().Info, "Event does not Continue to next Period; ");
}

// With no link to clear, the copy needs no later update, so the journal stays empty, unlike when a
// chained event is copied.
TEST_F(EventDeletion, AnEventWithoutTicketsOrLinkIsCopiedAsOneRow)
{
    const qint64 e = Event(camp_.ActLoc, camp_.EType, 6, camp_.Periods[0]);
    const qint64 copy = Events::DuplicateEvent(e);
    ASSERT_GT(copy, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM btkt") + Count("SELECT COUNT(*) FROM stkt") + Count("SELECT COUNT(*) FROM ctkt"), 0);
    EXPECT_TRUE(LogRows().empty());
}

// A copy is all or nothing: 0 is returned both when the source does not exist and when one of its
// tickets fails, and no row may remain in either case.
TEST_F(EventDeletion, NothingIsCopiedWhenTheEventOrATicketCannotBeCopied)
{
    MakeFullEvent();
    const auto before = Snapshot();
    // No such event: no copy, and no tickets land on event 0.
    EXPECT_EQ(Events::DuplicateEvent(999999), 0);
    ExpectSameTables(before, "missing event");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event WHERE EventID=0"), 0);

    // A ticket that cannot be copied takes the whole copy back.
    FailingTrigger trigger("BEFORE INSERT", "ctkt");
    // The trigger lives until the end of the test; the comparison after it only reads, so it does
    // not fire again. event_ has a camper ticket, which is what sets it off.
    ScopedPrompter prompter;
    prompter->ExpectPrefix("Database error ", 1, kIconStop);
    EXPECT_EQ(Events::DuplicateEvent(event_), 0);
    ExpectSameTables(before, "failed ticket copy");
}

// A rule on another workstation rated the keys the copies are about to take
// (GetEventQuality caches a rating for any key, event or not): each copy,
// one at a time or together, drops what was cached for its key before it
// existed, and leaves its source's rating alone.
TEST_F(EventDeletion, CopiesDropTheRatingsCachedForTheirKeysBeforeTheyExisted)
{
    MakeFullEvent();
    // A second source is needed to copy two events in one call; it has no tickets.
    const qint64 second = Event(camp_.ActLoc, camp_.EType, 6, camp_.Periods[0]);
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "together" : "one at a time");
        // REPLACE works in both rounds: in the first a cached row for event_ already exists from
        // MakeFullEvent, in the second the table has been emptied.
        ASSERT_TRUE(Data::SQLExecute("REPLACE INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'its own')", {event_}));
        // Asks the database which key the next event will get, because the ratings have to be
        // cached before the copies exist.
        const qint64 next = Count("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA=? AND "
                                  "TABLE_NAME='event'",
                                  {TestDB::DatabaseName()});
        {
            // A separate connection plays the other workstation. It rates two keys, next and next
            // + 1, one for each copy.
            auto rule = TestDB::OpenSecondConnection();
            for (qint64 key = next; key < next + 2; ++key) rule->Select("SELECT GetEventQuality(?)", {Data::Id(key)});
        }
        // Confirms that the stale ratings are really there; otherwise the count of 0 further down
        // would prove nothing.
        ASSERT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID>=?", {next}), 2);

        QList<qint64> copies;
        if (together) {
            ASSERT_TRUE(Events::DuplicateEvents({event_, second}, copies));
        } else {
            copies << Events::DuplicateEvent(event_) << Events::DuplicateEvent(second);
        }
        // The keys must be exactly the two rated above, in the order of the sources, or the check
        // on dropped ratings would look at the wrong rows.
        EXPECT_EQ(copies, (QList<qint64>{next, next + 1}));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID>=?", {next}), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID=?", {event_}), 1);
        // Removes the source's rating as well, so the second round starts from an empty cache.
        TestDB::AdminExecute("DELETE FROM evq");
    }
}

// ---- Sign-up units -------------------------------------------------------------------

TEST_F(EventDeletion, RemovingASignupUnitJournalsItByTheUnitWordAndName)
{
    const qint64 e = Event(camp_.ActLoc, camp_.EType, 3, camp_.Periods[1]);
    const qint64 seniors = Make(ItemType::Unit, {{"Name", "Seniors"}});
    const qint64 gone = Make(ItemType::Unit, {{"Name", "Gone"}});
    const qint64 first = Make(ItemType::SignupUnit, {{"EventID", e}, {"UnitID", seniors}});
    const qint64 orphan = Make(ItemType::SignupUnit, {{"EventID", e}, {"UnitID", gone}});
    // Deleting the unit directly leaves its sign-up row behind, pointing at a unit that no longer
    // exists.
    ASSERT_TRUE(Data::SQLExecute("DELETE FROM unit WHERE UnitID=?", {gone}));
    const QString undated = Events::EventDescription(e, 1, false, true);

    Events::RemoveSignupUnit(first);
    // A sign-up unit whose unit no longer exists goes as well.
    Events::RemoveSignupUnit(orphan);

    EXPECT_EQ(Count("SELECT COUNT(*) FROM signupunit"), 0);
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Info, "Removed Signup Village Seniors from Event " + undated);
    EXPECT_EQ(log[0].FN, kLogDelete);
    EXPECT_EQ(log[0].ItemType, ItemType::SignupUnit);
    EXPECT_EQ(log[0].RecordID, first);
    // The two spaces are intended: the name of the missing unit is empty, but the spaces around it
    // stay.
    EXPECT_EQ(log[1].Info, "Removed Signup Village  from Event " + undated);
    ASSERT_TRUE(UndoLogEntry(log[0].LogID));
    // Undoing brings the row back under its old key and with its old unit, so looking it up by
    // first finds seniors.
    EXPECT_EQ(Count("SELECT UnitID FROM signupunit WHERE SignupUnitID=?", {first}), seniors);
}

}  // namespace
