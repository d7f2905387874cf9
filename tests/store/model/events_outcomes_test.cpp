// What the event operations tell their callers: the staff question asked
// before anything is written (also for an event not made yet), a routine that
// finds nothing to do inside a caller's transaction leaving it able to commit,
// and a refusal or a failure failing it.

#include "model/tickets_fixture.h"

#include "data/DateTexts.h"
#include "model/People.h"

#include <functional>
#include <optional>

namespace {

using namespace TicketsFixture;
using Events::Outcome;

// The trailing space is part of the text: the day and period are appended straight after it when
// the expected question is built.
const QString kNewEvent = QStringLiteral("Archery Range ");

// Adds nothing to TicketTest; it only gives the asking tests a suite of their own.
class StaffQuestions : public TicketTest {};
// The marker row in db shows what became of the caller's transaction: one row afterwards means it
// committed, none means it was rolled back. A changed outcome alone would not show that.
class NestedScopes : public TicketTest {
protected:
    // A row the caller's transaction writes before it calls the routine.
    static void WriteCallersRow()
    {
        // ASSERT_TRUE returns from this helper only, so a failed insert is recorded but the
        // calling test runs on. It also needs the helper to return void. The row goes into db
        // because the tests compare Snapshot() while it may still be there, so they rely on
        // Snapshot() not covering that table.
        ASSERT_TRUE(
            Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('CallersRow', 'v')")));
    }
    static qint64 CallersRows()
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM db WHERE ParamName='CallersRow'"));
    }
    static void RemoveCallersRow()
    {
        // Needed after a commit, when the row outlives the transaction: without this the next case
        // would not start from zero rows and its expected count of 1 would be off.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='CallersRow'")));
    }
};

// Place, day and period together pick out the event a test asked for, so the count tells whether
// one was left there without knowing its id.
qint64 EventsAt(qint64 actLocId, qint64 day, qint64 periodId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ActLocID=? AND DayOfCamp=? AND PeriodID=?"),
                 {actLocId, day, periodId});
}

// ---------------------------------------------------------------- asking first

// The person's stay is days 5 to 10. For an event not made yet the day decides
// as it does for an event of that day; the question names the event to be, and
// "Skip" leaves no event behind.
TEST_F(StaffQuestions, ANewEventIsAskedAboutBeforeItIsMadeAndSkippingLeavesNone)
{
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"),
                               {{QStringLiteral("StartDate"), SQLDate(DateOfDay(5))},
                                {QStringLiteral("EndDate"), SQLDate(DateOfDay(10))}});
    const qint64 period = camp_.Periods[0];
    // The days sit on both sides of each limit. With a stay of days 5 to 10, day 4 is refused and
    // day 5 accepted; at the other end day 11 is still accepted and day 12 is the first refused,
    // so the end date lets one further day through.
    const struct {
        qint64 day;
        QString reason;  // empty: eligible
    } cases[] = {
        {4, QStringLiteral("Event occurs before staff arrives")},
        {5, QString()},
        {11, QString()},
        {12, QStringLiteral("Event occurs after staff departs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const bool eligible = c.reason.isEmpty();
        // EventOn makes a real event on the day, while the next check has only the day number;
        // both must agree. This event must stay out of Periods[0], because the later counts there
        // expect 0 after "Skip" and 1 after scheduling.
        EXPECT_EQ(Events::CanScheduleStaff(staff, EventOn(c.day, 3)), eligible);
        EXPECT_EQ(Events::CanScheduleStaffOnDay(staff, c.day), eligible);
        // CheckMessage holds the reason left by the latest check. For an eligible day it must be
        // empty, so on day 5 nothing may linger from the refusal of day 4.
        EXPECT_EQ(Events::CheckMessage, eligible ? QString() : c.reason + Events::PlatformLineEnd());

        // For day 4 this gives "Archery Range ", the day and period text, "   Ann Archer: Event
        // occurs before staff arrives" and the line end. It is built by hand because there is no
        // event id yet from which to get a description.
        const QString question = kNewEvent + Data::DayPeriodText(c.day, 0, QStringLiteral("1")) +
                                 QStringLiteral("   Ann Archer: ") + c.reason + Events::PlatformLineEnd();
        // An ineligible day goes through the same call twice, first answered "Skip" and then
        // "Schedule". An eligible day takes only the second call.
        if (!eligible) {
            {
                ScopedPrompter prompter;
                prompter->Expect(question, 3, kIconQuestion);  // Skip
                // Starts at -1 so that the 0 expected afterwards can only have been written by the
                // routine.
                qint64 made = -1;
                EXPECT_EQ(Events::NewEventWithStaffTicket(camp_.ActLoc, c.day, period, staff, 2, false, false, &made),
                          Outcome::Skipped);
                EXPECT_EQ(made, 0);
            }
            EXPECT_EQ(EventsAt(camp_.ActLoc, c.day, period), 0) << "no empty event";
            // Holds only if the log is empty when the iteration starts, which is why the loop ends
            // by clearing it.
            EXPECT_TRUE(LogRows().empty());
        }
        qint64 made = 0;
        {
            ScopedPrompter prompter;
            // On an eligible day no expectation is set, since the routine has nothing to ask.
            if (!eligible) prompter->Expect(question, 1, kIconQuestion);  // Schedule
            EXPECT_EQ(Events::NewEventWithStaffTicket(camp_.ActLoc, c.day, period, staff, 2, false, false, &made),
                      Outcome::Done);
            if (!eligible) {
                // ASSERT rather than EXPECT, because the next check reads element 0 and must not
                // run on an empty list.
                ASSERT_EQ(prompter->Seen().size(), 1u);
                // The question was put together before the event existed; now that made holds its
                // id, the description of the stored event must match the start of that text. The
                // three spaces mark where the description ends and the person's name begins.
                EXPECT_TRUE(prompter->Seen()[0].Message.startsWith(Events::EventDescription(made, 1, true, true) +
                                                                   QStringLiteral("   ")))
                    << "the question named the event as it was made";
            }
        }
        EXPECT_EQ(EventsAt(camp_.ActLoc, c.day, period), 1);
        // Level is the 2 passed to the call, and looking it up by made proves that the returned id
        // is the event which got the ticket.
        EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE EventID=? AND StaffID=?"), {made, staff}), 2);
        // The scheduling above may have logged rows; day 12 comes after three scheduled days and
        // still expects an empty log after its "Skip".
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM log")));
    }
}

// Several events: every question comes first, each answered on its own, then
// the chosen tickets are written together.
TEST_F(StaffQuestions, EveryQuestionComesBeforeTheTicketsAreWrittenTogether)
{
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"),
                               {{QStringLiteral("StartDate"), SQLDate(DateOfDay(5))},
                                {QStringLiteral("EndDate"), SQLDate(DateOfDay(10))}});
    // With a stay of days 5 to 10, day 4 is too early, day 6 fits and day 12 is too late, so two
    // of the three events need an answer.
    const qint64 early = EventOn(4, 1);
    const qint64 fine = EventOn(6, 1);
    const qint64 late = EventOn(12, 1);
    {
        ScopedPrompter prompter;
        // The questions are expected in the order of the id list: early is skipped, late is
        // scheduled anyway, and fine raises no question.
        prompter->ExpectPrefix(Events::EventDescription(early, 1, true, true), 3, kIconQuestion)
            .ExpectPrefix(Events::EventDescription(late, 1, true, true), 1, kIconQuestion);
        // The outcome is Done although one event was skipped, because tickets were written for the
        // other two. Skipped is reported below, where no event is left to write to.
        EXPECT_EQ(Events::AddStaffTicketToEvents({early, fine, late}, staff, 2, true, false), Outcome::Done);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND EventID=?"), {staff, early}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND EventID=?"), {staff, fine}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND EventID=?"), {staff, late}), 1);

    // Every answer "Skip": nothing written, and the caller can tell.
    const auto before = Snapshot();
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(Events::EventDescription(early, 1, true, true), 3, kIconQuestion);
        EXPECT_EQ(Events::AddStaffTicketToEvents({early}, staff, 1, false, false), Outcome::Skipped);
    }
    EXPECT_EQ(Snapshot(), before);
}

// ---------------------------------------------------------------- inside a caller's transaction

// Each routine that finds nothing to do, called inside a caller's transaction
// that has written a row: nothing is written or shown, and the caller's work
// still commits.
TEST_F(NestedScopes, ARoutineWithNothingToDoLeavesTheCallersTransactionAbleToCommit)
{
    // A second department, so that a person in it falls outside camp_.Dept, to which the
    // restricted cases limit the user.
    const qint64 other = Dept(QStringLiteral("Crafts"));
    const qint64 event = EventOn(2, 1);
    const qint64 hidden = EventOn(2, 2, 0, {{QStringLiteral("HiddenEvent"), 1}});
    // The bunk ticket is what makes a department-restricted user's deletion of this event end in
    // OutsideDept.
    const qint64 withBunk = EventOn(3, 1);
    BunkTicket(withBunk, camp_.Bunks[0]);
    // Arrives on day 40 while the event is on day 2, so both ineligible cases refuse this person.
    const qint64 late = Staff(QStringLiteral("Lou"), QStringLiteral("Late"),
                              {{QStringLiteral("StartDate"), SQLDate(DateOfDay(40))}});
    const qint64 outsider = Staff(QStringLiteral("Oli"), QStringLiteral("Out"), {{QStringLiteral("Dept1ID"), other}});
    const qint64 outsideTicket = StaffTicket(event, outsider);
    const qint64 camper = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), camp_.Bunks[0]);
    CamperTicket(event, camper);
    // Stands for an id without a row; the cases use it for events, tickets, sign-up units and
    // location names alike.
    constexpr qint64 gone = 999999;

    const struct {
        const char* name;
        bool restricted;  // the user is restricted to the camp's department
        // Routines returning void are wrapped to give an empty optional, so one comparison with
        // expected serves both kinds. The lambdas capture the ids above by reference and therefore
        // must run within this test.
        std::function<std::optional<Outcome>()> run;  // nullopt: the routine tells nothing
        std::optional<Outcome> expected;
    } cases[] = {
        {"hiding a hidden event", false, [&] { Events::SetEventHidden(hidden, true); return std::optional<Outcome>(); },
         std::nullopt},
        {"hiding an event that is gone", false,
         [&] { Events::SetEventHidden(gone, true); return std::optional<Outcome>(); }, std::nullopt},
        {"the type of an event that is gone", false,
         [&] { Events::SetEventType(gone, camp_.EType); return std::optional<Outcome>(); }, std::nullopt},
        {"moving an event that is gone", false,
         [&] { Events::MoveEvent(gone, 4, camp_.Periods[0]); return std::optional<Outcome>(); }, std::nullopt},
        {"placing an event that is gone", false, [&] { return Events::SetEventActLoc(gone, camp_.ActLoc); },
         Outcome::NothingToDo},
        {"placing an event at a location name that is gone", false,
         [&] { return Events::SetEventActLoc(event, gone); }, Outcome::NothingToDo},
        {"removing a sign-up unit that is gone", false,
         [&] { Events::RemoveSignupUnit(gone); return std::optional<Outcome>(); }, std::nullopt},
        {"deleting an event that is gone", false, [&] { return Events::DeleteEvent(gone); }, Outcome::NothingToDo},
        {"deleting an event the department may not", true, [&] { return Events::DeleteEvent(withBunk); },
         Outcome::OutsideDept},
        {"removing a bunk ticket that is gone", false, [&] { return Events::RemoveBunkTicket(gone); },
         Outcome::NothingToDo},
        {"adding a person outside the department", true,
         [&] { return Events::AddStaffTicket(event, outsider, 1, false, false); }, Outcome::OutsideDept},
        {"inserting a person outside the department", true,
         [&] { return Events::InsertStaffTicket(event, outsider, 1, false); }, Outcome::OutsideDept},
        {"an ineligible person, quiet", false, [&] { return Events::AddStaffTicket(event, late, 1, false, true); },
         Outcome::Skipped},
        {"an ineligible person, not asked inside a transaction", false,
         [&] { return Events::AddStaffTicket(event, late, 1, false, false); }, Outcome::Skipped},
        {"changing a staff ticket that is gone", false, [&] { return Events::ModifyStaffTicket(gone, 2, true); },
         Outcome::NothingToDo},
        {"changing a staff ticket outside the department", true,
         [&] { return Events::ModifyStaffTicket(outsideTicket, 2, true); }, Outcome::OutsideDept},
        {"deleting a staff ticket that is gone", false, [&] { return Events::DeleteStaffTicket(gone); },
         Outcome::NothingToDo},
        {"deleting a staff ticket outside the department", true,
         [&] { return Events::DeleteStaffTicket(outsideTicket); }, Outcome::OutsideDept},
        {"a camper already on the event", false, [&] { return Events::AddCamperTicket(event, camper, false, 1, 0); },
         Outcome::NothingToDo},
        {"a camper already on the group's events", false,
         [&] { return Events::AddCamperToGroupEvents(event, camper, false, 1, 0); }, Outcome::NothingToDo},
        {"removing a camper ticket that is gone", false, [&] { return Events::RemoveCamperTicket(gone, true); },
         Outcome::NothingToDo},
        {"ungrouping an event that is gone", false, [&] { return Events::UngroupEvent(gone); }, Outcome::NothingToDo},
        {"grouping around an event that is gone", false, [&] { return Events::AutoGroupEvent(gone, 1, 75, true); },
         Outcome::NothingToDo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the value outlives the iteration: after a restricted case,
        // 0 lifts the limit again.
        Data::UserDeptID = c.restricted ? camp_.Dept : 0;
        const auto before = Snapshot();
        {
            // Declared before the transaction, so it is destroyed after it and is still in place
            // for a message shown while the transaction ends.
            ScopedPrompter prompter;  // nothing is shown, inside or after
            Data::Transaction outer;
            WriteCallersRow();
            const std::optional<Outcome> outcome = c.run();
            EXPECT_EQ(outcome, c.expected);
            // Checked before Commit, so a routine that wrongly failed the outer transaction is
            // told apart from a commit that went wrong by itself.
            EXPECT_FALSE(outer.Failed());
            EXPECT_TRUE(outer.Commit());
        }
        // Every scope opened by the routine or the test must be closed by now; one left open would
        // carry over into the next case.
        EXPECT_EQ(Data::DB->TransactionDepth(), 0);
        EXPECT_EQ(CallersRows(), 1) << "the caller's work is kept";
        EXPECT_EQ(Snapshot(), before) << "the routine wrote nothing";
        RemoveCallersRow();
    }
}

// A refusal without the right, or a real failure, still fails the caller's
// transaction: what it meant to write together is not written half.
TEST_F(NestedScopes, ARefusalOrAFailureStillFailsTheCallersTransaction)
{
    // The five cases share this event and its bunk ticket. That works because each case ends with
    // its changes rolled back, so the rows are there again for the next.
    const qint64 event = EventOn(2, 1);
    const qint64 staff = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 btkt = BunkTicket(event, camp_.Bunks[0]);
    const struct {
        const char* name;
        bool right;
        // The first three cases are refused for want of the right and leave this empty; the last
        // two have the right and fail in the database instead.
        QString refusedStatement;  // a trigger timing, or none
        std::function<Outcome()> run;
        Outcome expected;
    } cases[] = {
        {"deleting without the right", false, QString(), [&] { return Events::DeleteEvent(event); }, Outcome::Refused},
        {"adding staff without the right", false, QString(),
         [&] { return Events::AddStaffTicket(event, staff, 1, false, true); }, Outcome::Refused},
        {"placing an event without the right", false, QString(),
         [&] { return Events::SetEventActLoc(event, camp_.ActLoc); }, Outcome::Refused},
        {"a bunk ticket whose deletion fails", true, QStringLiteral("BEFORE DELETE ON btkt"),
         [&] { return Events::RemoveBunkTicket(btkt); }, Outcome::Failed},
        {"an event whose deletion fails", true, QStringLiteral("BEFORE DELETE ON event"),
         [&] { return Events::DeleteEvent(event); }, Outcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(3, c.right);
        const auto before = Snapshot();
        {
            // Optional, so that the refusal exists only in the cases that name a statement. It
            // ends with the block, before the rows are compared and before the next case begins.
            std::optional<ServerRefusal> refusal;
            if (!c.refusedStatement.isEmpty()) refusal.emplace(c.refusedStatement);
            ScopedPrompter prompter;
            if (refusal) prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
            // Destroyed first of the three locals, so the rollback happens while the prompter and
            // the refusal are still in place.
            Data::Transaction outer;
            WriteCallersRow();
            EXPECT_EQ(c.run(), c.expected);
            EXPECT_TRUE(outer.Failed());
            // The failure sticks to the outer transaction: its own insert succeeded, yet Commit
            // reports false and the row is gone afterwards.
            EXPECT_FALSE(outer.Commit());
        }
        EXPECT_EQ(CallersRows(), 0);
        EXPECT_EQ(Snapshot(), before);
    }
}

// Deleting several events in one transaction: the one the department may not
// delete stays, the others go, and the caller tells the refusal after its
// transaction has ended.
TEST_F(NestedScopes, ACallerTellsARefusedDeletionAfterItsTransaction)
{
    const qint64 withBunk = EventOn(3, 1);
    BunkTicket(withBunk, camp_.Bunks[0]);
    const qint64 bare = EventOn(3, 2);
    LogIn(3, true, camp_.Dept);
    // Lives for the whole test, so Seen() can show that nothing was told during the transaction,
    // before the message is expected further down.
    ScopedPrompter prompter;
    bool refused = false;
    {
        Data::Transaction transaction;
        // The comparison binds before |=, and |= does not short-circuit, so DeleteEvent runs for
        // both ids. The first gives true and the second false, and refused stays true.
        for (qint64 id : {withBunk, bare}) refused |= Events::DeleteEvent(id) == Outcome::OutsideDept;
        // A deletion refused for the department does not fail the transaction, so the other
        // deletion can still be committed.
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(prompter->Seen().empty());
    prompter->Expect(QStringLiteral("Event cannot be deleted because it contains staff outside your department, or "
                                    "contains Cabins or campers."),
                     1, kIconStop);
    // The routine itself only returned OutsideDept; the message comes from this separate call,
    // which the caller makes once the transaction is over.
    Events::TellEventNotDeleted();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {withBunk}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {bare}), 0);
}

}  // namespace
