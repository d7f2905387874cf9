// Bunk and staff tickets: the rows written, the cache cleared, the journal,
// the staff eligibility prompt, the department gate and the update right.

#include "model/tickets_fixture.h"

#include "model/People.h"

#include <functional>

namespace {

using namespace TicketsFixture;

// The name that descriptions of these events start with. A journal row's text ends right after it,
// while EventDescription goes on with week, date and period, as in "ArcheryReg Range Week 1 Tue
// 7/2 1".
const QString kEvent = QStringLiteral("ArcheryReg Range");

// The three classes add nothing to TicketTest; they only sort the tests into suites with names of
// their own.
class BunkTickets : public TicketTest {};
class StaffTickets : public TicketTest {};
class TicketWrites : public TicketTest {};

// Counts by event and person together, so tickets that a test holds elsewhere do not disturb the
// result.
qint64 StaffTicketCount(qint64 eventId, qint64 staffId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=?"), {eventId, staffId});
}

TEST_F(BunkTickets, AddAndRemoveClearTheCacheAndJournalOnlyTheRemoval)
{
    const qint64 event = EventOn(2, 1);
    // A cached quality has to be there first: without it the later check that the cache is empty
    // would pass even if the write cleared nothing.
    CacheQuality(event, 1, QStringLiteral("fine"));
    // A restricted user schedules bunks all the same.
    Data::UserDeptID = camp_.Dept + 50;

    Events::AddBunkTicket(event, camp_.Bunks[0]);

    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM btkt"));
    ASSERT_EQ(rows.RowCount(), 1);
    // The ticket's own ID is kept because RemoveBunkTicket takes that, not the event and bunk.
    const qint64 btkt = rows.Column(QStringLiteral("BtktID")).IntegerValue();
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), event);
    EXPECT_EQ(rows.Column(QStringLiteral("BunkID")).IntegerValue(), camp_.Bunks[0]);
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(), 3);
    // An addition inserts a default row and then saves the values into it, and that save takes Seq
    // to 1. This is also why AFailedStepLeavesNothingHalfWritten can stop an addition with a
    // trigger on UPDATE.
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 1) << "the new row's values are a saved change";
    EXPECT_FALSE(HasCachedQuality(event));
    EXPECT_TRUE(LogRows().empty()) << "an addition keeps no journal row";

    // The addition has just cleared the cache, so it is filled again to show that the removal
    // clears it as well.
    CacheQuality(event, 1);
    // The image must be taken before the removal, since afterwards there is no row to compare the
    // journal with.
    const QString image = PeopleFixture::Image(QStringLiteral("btkt"), QStringLiteral("BtktID"), btkt);
    Events::RemoveBunkTicket(btkt);

    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt")), 0);
    EXPECT_FALSE(HasCachedQuality(event));
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].FN, kLogDelete);
    EXPECT_EQ(log[0].ItemType, ItemType::Btkt);
    EXPECT_EQ(log[0].RecordID, btkt);
    // The first "Cabin" is the word used for a bunk, and "Cabin 1" is the name of this one.
    EXPECT_EQ(log[0].Info, QStringLiteral("Removed Cabin Cabin 1 from Event ") + kEvent);
    EXPECT_EQ(log[0].Image, image) << "the journal holds the row as it was before it went";

    // A ticket that is gone already: nothing happens, nothing is journalled.
    Events::RemoveBunkTicket(btkt);
    // The one row is still that of the first removal.
    EXPECT_EQ(LogRows().size(), 1u);
}

TEST_F(StaffTickets, AnEligiblePersonIsAddedWithLevelAndFlag)
{
    const qint64 event = EventOn(2, 1);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    CacheQuality(event, 1);

    // Level 2 and a set flag differ from the 1 and false that most tests here pass, so a value
    // that was dropped or replaced by a constant would show in the row.
    Events::AddStaffTicket(event, staff, 2, true, false);

    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM stkt"));
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), event);
    EXPECT_EQ(rows.Column(QStringLiteral("StaffID")).IntegerValue(), staff);
    EXPECT_EQ(rows.Column(QStringLiteral("Level")).IntegerValue(), 2);
    EXPECT_EQ(rows.Column(QStringLiteral("Flagged")).IntegerValue(), 1);
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(), 3);
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 1) << "the new row's values are a saved change";
    EXPECT_FALSE(HasCachedQuality(event));
    EXPECT_TRUE(LogRows().empty());
}

// The person's stay is days 5 to 10; the day after departure still passes.
TEST_F(StaffTickets, DateLimitsDecideBetweenAddingAndAsking)
{
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"),
                               {{QStringLiteral("StartDate"), SQLDate(DateOfDay(5))},
                                {QStringLiteral("EndDate"), SQLDate(DateOfDay(10))}});
    // The days lie on both sides of each limit. With StartDate on day 5, day 4 is too early and
    // day 5 passes; with EndDate on day 10, days 10 and 11 pass and day 12 is too late.
    const struct {
        qint64 day;
        QString reason;  // empty: eligible
    } cases[] = {
        {4, QStringLiteral("Event occurs before staff arrives")},
        {5, QString()},
        {10, QString()},
        {11, QString()},
        {12, QStringLiteral("Event occurs after staff departs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Each day gets two events in different periods, one for the quiet call and one for the
        // asking call, so that a ticket written by the first call does not stand in the way of the
        // second.
        const qint64 event = EventOn(c.day, 1);
        // Quiet: an ineligible person is skipped without a word.
        {
            // No message is announced to this prompter, and Seen() must stay empty even on days 4
            // and 12, where the person is not eligible.
            ScopedPrompter prompter;
            Events::AddStaffTicket(event, staff, 1, false, true);
            EXPECT_TRUE(prompter->Seen().empty());
        }
        EXPECT_EQ(StaffTicketCount(event, staff), c.reason.isEmpty() ? 1 : 0);
        // Not quiet: the reason is asked about, and "Skip" adds nothing.
        const qint64 second = EventOn(c.day, 2);
        {
            ScopedPrompter prompter;
            // Only days 4 and 12 announce a question. It is answered with 3, which is "Skip", so
            // those days end with no ticket, while the other days add one without asking.
            if (!c.reason.isEmpty())
                prompter->ExpectPrefix(Events::EventDescription(second, 1, true, true) + QStringLiteral("   Ann Archer: ") +
                                           c.reason + Events::PlatformLineEnd(),
                                       3, kIconQuestion);
            Events::AddStaffTicket(second, staff, 1, false, false);
        }
        EXPECT_EQ(StaffTicketCount(second, staff), c.reason.isEmpty() ? 1 : 0);
    }
}

TEST_F(StaffTickets, TheUserMayScheduleAnIneligiblePersonAnyway)
{
    const qint64 event = EventOn(2, 1);
    // The bunk puts "(Cabin 1)" after the name in the question; a person without one, like Ann
    // Archer above, is shown by name alone.
    const qint64 camper = Person(QStringLiteral("Cy"), QStringLiteral("Camper"), 14, {{QStringLiteral("BunkID"), camp_.Bunks[0]}});
    const QString message = Events::EventDescription(event, 1, true, true) +
                            QStringLiteral("   Cy Camper (Cabin 1): Cannot schedule Camper as Staff") +
                            Events::PlatformLineEnd();
    // The expected message is built with EventDescription itself, so a change in that function
    // would go unnoticed by the comparison. This line pins its text to a literal.
    ASSERT_TRUE(message.startsWith(kEvent + QStringLiteral(" Week 1 Tue 7/2 1")));

    {
        ScopedPrompter prompter;
        // The whole message is compared here, not just its start, so a second reason after the
        // first would fail the test. The 3 is the answer given back.
        prompter->Expect(message, 3, kIconQuestion);  // Skip
        Events::AddStaffTicket(event, camper, 1, false, false);
        ASSERT_EQ(prompter->Seen().size(), 1u);
        const MessageRequest& asked = prompter->Seen()[0];
        EXPECT_EQ(asked.Explanation, QStringLiteral("Do you want to schedule anyway?"));
        EXPECT_EQ(asked.ActionCaption, QStringLiteral("Schedule"));
        EXPECT_EQ(asked.CancelCaption, QStringLiteral("Skip"));
        // There are just two choices, and the default code 1 is the one that schedules.
        EXPECT_TRUE(asked.AlternateCaption.isEmpty());
        EXPECT_EQ(asked.DefaultCode, 1);
    }
    EXPECT_EQ(StaffTicketCount(event, camper), 0);
    // CheckMessage is shared state that outlives the call: it holds the reasons alone, without the
    // event and the name that the question puts before them.
    EXPECT_EQ(Events::CheckMessage, QStringLiteral("Cannot schedule Camper as Staff") + Events::PlatformLineEnd())
        << "the reasons stay until the next check";

    {
        ScopedPrompter prompter;
        // The same question is expected again: an earlier "Skip" is not remembered.
        prompter->Expect(message, 1, kIconQuestion);  // Schedule
        Events::AddStaffTicket(event, camper, 3, true, false);
    }
    EXPECT_EQ(StaffTicketCount(event, camper), 1);
    // No condition is needed, as the skipped call left no row and this is the only staff ticket.
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt")), 3);
}

// The department gate of adding applies to inserting, changing and deleting a
// staff ticket as well, through any of the person's three department slots.
TEST_F(StaffTickets, DepartmentGateThroughEachSlot)
{
    // A department that is not the user's fills the remaining slots, so that they are occupied but
    // do not match.
    const qint64 other = Dept(QStringLiteral("Crafts"));
    const struct {
        const char* what;
        const char* slot;  // the column holding the user's department, or none
        bool inside;
    } cases[] = {
        {"first slot", "Dept1ID", true},
        {"second slot", "Dept2ID", true},
        {"third slot", "Dept3ID", true},
        {"no slot", nullptr, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before left the user in camp_.Dept; this takes the limit off again while the
        // people and tickets are set up.
        Data::UserDeptID = 0;
        Data::ColumnValues depts{{QStringLiteral("Dept1ID"), other}, {QStringLiteral("Dept2ID"), other},
                                 {QStringLiteral("Dept3ID"), other}};
        // For "second slot" the three columns become other, camp_.Dept, other. With no slot all of
        // them stay other, and the user is outside.
        if (c.slot)
            for (auto& [column, value] : depts)
                if (column == QLatin1String(c.slot)) value = camp_.Dept;
        // The counter gives each round its own names and its own day: the first round uses P1, P1L
        // and day 1, the fourth P4, P4L and day 4.
        const QString first = QStringLiteral("P%1").arg(++n);
        const qint64 person = Staff(first, QStringLiteral("Doe"), depts);
        // An ineligible one (arrives after every event) shows whether the check is reached.
        depts.push_back({QStringLiteral("StartDate"), SQLDate(DateOfDay(40))});
        // Only this person gets the late StartDate, because it was added to depts after the first
        // person had been made.
        const qint64 late = Staff(first + QStringLiteral("L"), QStringLiteral("Late"), depts);
        const qint64 event = EventOn(n, 1);
        // The two held tickets are there to be changed and deleted; the fresh event starts with
        // none, so whatever is found on it comes from the calls below.
        const qint64 held = StaffTicket(event, person, 1, false);
        const qint64 heldToo = StaffTicket(event, late, 1, false);
        const qint64 fresh = EventOn(n, 2);
        // Taken after the setup, so that for an outsider any difference must come from the five
        // calls.
        const auto before = Snapshot();

        Data::UserDeptID = camp_.Dept;
        {
            ScopedPrompter prompter;
            // Inside the department the late person is asked about and skipped with 3. Outside no
            // message is announced, because the gate must turn the call away before the
            // eligibility check is reached.
            if (c.inside) prompter->ExpectPrefix(Events::EventDescription(fresh, 1, true, true), 3, kIconQuestion);
            Events::AddStaffTicket(fresh, person, 1, false, false);
            Events::AddStaffTicket(fresh, late, 1, false, false);  // asked only when inside
            Events::InsertStaffTicket(fresh, late, 2, false);
            Events::ModifyStaffTicket(held, 3, true);
            Events::DeleteStaffTicket(heldToo);
        }
        if (c.inside) {
            EXPECT_EQ(StaffTicketCount(fresh, person), 1);
            // AddStaffTicket was skipped for this person, so the one ticket comes from
            // InsertStaffTicket, which does not look at the dates.
            EXPECT_EQ(StaffTicketCount(fresh, late), 1) << "inserted without the check";
            EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE StktID=?"), {held}), 3);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StktID=?"), {heldToo}), 0);
        } else {
            EXPECT_EQ(Snapshot(), before) << "nothing written, journalled or shown";
        }
    }
}

TEST_F(StaffTickets, ModifyChangesLevelAndFlagOnly)
{
    const qint64 event = EventOn(2, 1);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 stkt = StaffTicket(event, staff, 1, true);
    // Seq 5 and user 9 are values the ticket would not otherwise have, so that 6 and 3 afterwards
    // can only come from the change.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Stkt, stkt, {{QStringLiteral("Seq"), 5}, {QStringLiteral("UpdateBy"), 9}}));
    CacheQuality(event, 1);

    Events::ModifyStaffTicket(stkt, 2, false);

    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM stkt WHERE StktID=?"), {stkt});
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_EQ(rows.Column(QStringLiteral("Level")).IntegerValue(), 2);
    EXPECT_EQ(rows.Column(QStringLiteral("Flagged")).IntegerValue(), 0);
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 6) << "a change moves Seq on";
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(), 3);
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), event);
    EXPECT_FALSE(HasCachedQuality(event));
    EXPECT_TRUE(LogRows().empty());

    // A ticket that does not exist: nothing saved, and the cache stays.
    CacheQuality(event, 1);
    // No ticket has this ID, so there is no event whose cached quality would have to go.
    Events::ModifyStaffTicket(stkt + 100, 3, true);
    EXPECT_TRUE(HasCachedQuality(event));
}

TEST_F(StaffTickets, DeleteJournalsTheRowSoThatItCanBeUndone)
{
    const qint64 event = EventOn(2, 1);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 stkt = StaffTicket(event, staff, 2, true);
    CacheQuality(event, 1);
    // Kept to compare with the table after the undo.
    const auto before = TableImages(QStringLiteral("stkt"), QStringLiteral("StktID"));

    Events::DeleteStaffTicket(stkt);

    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
    EXPECT_FALSE(HasCachedQuality(event));
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].FN, kLogDelete);
    EXPECT_EQ(log[0].ItemType, ItemType::Stkt);
    EXPECT_EQ(log[0].RecordID, stkt);
    EXPECT_EQ(log[0].Info, QStringLiteral("Removed Staff Ann from Event ") + kEvent);
    // The journal row must hold enough to bring the ticket back, with its level 2 and its flag.
    // Seq is left out of the comparison, so the restored row may carry another one.
    ASSERT_TRUE(UndoLogEntry(log[0].LogID));
    EXPECT_EQ(PeopleFixture::WithoutSeq(TableImages(QStringLiteral("stkt"), QStringLiteral("StktID"))),
              PeopleFixture::WithoutSeq(before));
}

// Without the update right (and without the administrator right) no routine
// writes; the administrator right alone is enough.
TEST_F(TicketWrites, EveryWriteNeedsTheUpdateRight)
{
    const qint64 event = EventOn(2, 1);
    // The staff member and the camper already hold tickets on the first event. The additions for
    // them go to an event of the overlay type at the same time, where they are expected to succeed
    // without a question.
    const qint64 overlay = EventOn(2, 1, camp_.OverlayEType);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 camper = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), camp_.Bunks[0]);
    // The lambdas capture these by reference and read them when called, so each round's new ticket
    // IDs reach them although the table is built while they are still 0.
    qint64 btkt = 0, stkt = 0, ctkt = 0;
    const std::pair<const char*, std::function<Events::Outcome()>> writes[] = {
        {"AddBunkTicket", [&] { return Events::AddBunkTicket(event, camp_.Bunks[0]); }},
        {"RemoveBunkTicket", [&] { return Events::RemoveBunkTicket(btkt); }},
        {"AddStaffTicket", [&] { return Events::AddStaffTicket(overlay, staff, 1, false, false); }},
        {"AddStaffTicketToEvents", [&] { return Events::AddStaffTicketToEvents({overlay}, staff, 1, false, false); }},
        {"InsertStaffTicket", [&] { return Events::InsertStaffTicket(overlay, staff, 1, false); }},
        {"ModifyStaffTicket", [&] { return Events::ModifyStaffTicket(stkt, 3, true); }},
        {"DeleteStaffTicket", [&] { return Events::DeleteStaffTicket(stkt); }},
        {"AddCamperTicket", [&] { return Events::AddCamperTicket(overlay, camper, false, 1, 0); }},
        {"AddCamperToGroupEvents", [&] { return Events::AddCamperToGroupEvents(overlay, camper, false, 1, 0); }},
        {"RemoveCamperTicket", [&] { return Events::RemoveCamperTicket(ctkt, true); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Every routine starts from the same three tickets.
        for (const char* table : {"log", "btkt", "stkt", "ctkt"})
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // This is the second bunk, so that AddBunkTicket, which uses the first, adds a ticket the
        // event does not have yet.
        btkt = BunkTicket(event, camp_.Bunks[1]);
        stkt = StaffTicket(event, staff, 1, false);
        ctkt = CamperTicket(event, camper);
        // Logging in without rights comes after the tickets are made, and it also takes back the
        // rights that the round before had switched on.
        LogIn(3, false);
        const auto before = Snapshot();
        {
            ScopedPrompter prompter;  // and nothing is shown
            EXPECT_EQ(write(), Events::Outcome::Refused);
        }
        EXPECT_EQ(Snapshot(), before);
        // The administrator's right alone does not do; the update right does.
        Data::AdminPriv = true;
        EXPECT_EQ(write(), Events::Outcome::Refused);
        EXPECT_EQ(Snapshot(), before);
        // The same call on the same data now goes from Refused to Done, and this right is all that
        // changed in between.
        Data::UpdatePriv = true;
        EXPECT_EQ(write(), Events::Outcome::Done);
        // Done must also mean that something was written; an outcome alone would not show it.
        EXPECT_NE(Snapshot(), before);
    }
}

// A failure inside a routine undoes all of it: no default row is left by an
// insert whose save failed, and no journal row by a removal whose delete failed.
TEST_F(TicketWrites, AFailedStepLeavesNothingHalfWritten)
{
    const qint64 event = EventOn(2, 1);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 btkt = BunkTicket(event, camp_.Bunks[0]);
    const qint64 stkt = StaffTicket(event, staff, 1, false);
    const qint64 second = EventOn(3, 1);
    // Each case names the trigger that makes the server refuse, the start of the message shown and
    // the call. Saves fail with "Unable to save record", deletions with "Database error".
    const struct {
        const char* what;
        QString timing;
        QString message;
        std::function<Events::Outcome()> write;
        QString condition = {};  // limits the refusal to some rows
    } cases[] = {
        {"staff ticket insert", QStringLiteral("BEFORE UPDATE ON stkt"), QStringLiteral("Unable to save record"),
         [&] { return Events::AddStaffTicket(event, staff, 1, false, true); }},
        // The first ticket is written, the second refused: the first goes too.
        {"staff tickets on several events", QStringLiteral("BEFORE UPDATE ON stkt"),
         QStringLiteral("Unable to save record"),
         [&] { return Events::AddStaffTicketToEvents({event, second}, staff, 1, false, true); },
         QStringLiteral("NEW.EventID = %1").arg(second)},
        {"new event with a staff ticket", QStringLiteral("BEFORE UPDATE ON stkt"), QStringLiteral("Unable to save record"),
         [&] { return Events::NewEventWithStaffTicket(camp_.ActLoc, 4, camp_.Periods[0], staff, 1, false, true); }},
        {"bunk ticket insert", QStringLiteral("BEFORE UPDATE ON btkt"), QStringLiteral("Unable to save record"),
         [&] { return Events::AddBunkTicket(event, camp_.Bunks[1]); }},
        {"staff level", QStringLiteral("BEFORE UPDATE ON stkt"), QStringLiteral("Unable to save record"),
         [&] { return Events::ModifyStaffTicket(stkt, 2, true); }},
        {"bunk ticket removal", QStringLiteral("BEFORE DELETE ON btkt"), QStringLiteral("Database error"),
         [&] { return Events::RemoveBunkTicket(btkt); }},
        {"staff ticket removal", QStringLiteral("BEFORE DELETE ON stkt"), QStringLiteral("Database error"),
         [&] { return Events::DeleteStaffTicket(stkt); }},
    };
    // The rounds share the tickets made above. That works because each failed call must leave them
    // as they were; a removal that got through would take the ticket away from later rounds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot();
        // Events are counted separately because Snapshot does not cover them, and
        // NewEventWithStaffTicket makes its event before the ticket is refused.
        const qint64 events = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
        {
            // The refusal is limited to this block, so it is gone before the state is compared and
            // the next case sets up its own. An addition is refused at its UPDATE, when the
            // default row is already in, so the rollback has a real row to remove.
            ServerRefusal refusal(c.timing, c.condition);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(c.message, 1, kIconStop);
            // Failed is kept apart from Refused, the outcome for a missing right: here the user
            // was allowed to write, and the server stopped it.
            EXPECT_EQ(c.write(), Events::Outcome::Failed) << "the caller is told";
        }
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events) << "no event left without its ticket";
    }
}

}  // namespace
