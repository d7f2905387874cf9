// The grid's writes on a cell: scheduling with the bunk and into an
// activity-location, a new event with a bunk, pasting, events of a type and
// continuing a chain; each all or nothing, and nothing shown by the store.

#include "model/tickets_fixture.h"

#include "grid/GridEditing.h"

#include <functional>

namespace {

using namespace TicketsFixture;

// Runs the GridEditing functions on the test database and judges them by the rows they leave in
// event, stkt and btkt. The tests build a cell with the fixture's helpers, make the call and read
// the tables back, often against a count or Snapshot taken just before. The user's department is
// the global Data::UserDeptID, where 0 means no limit, so it must be set before the call it is
// meant for. A ServerRefusal lives in a block of its own, so that it is gone before the checks and
// calls that follow.
class GridEditingTest : public TicketTest {
protected:
    qint64 TicketsOf(qint64 staffId)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {staffId});
    }
    qint64 Events() { return Count(QStringLiteral("SELECT COUNT(*) FROM event")); }
    // Queries again on every call, so a check after a write sees the stored row. The column is
    // picked from SELECT * by name, which lets one helper serve the day, period, week and chain
    // link.
    qint64 Column(const char* column, qint64 eventId)
    {
        return Select(QStringLiteral("SELECT * FROM event WHERE EventID=?"), {eventId})
            .Column(QString::fromLatin1(column))
            .IntegerValue();
    }
};

TEST_F(GridEditingTest, ScheduleWithTheBunkPutsThePersonOnEveryBunkEventOfTheCell)
{
    ScopedPrompter prompter;  // an eligible person: nothing is asked
    // The elective is in the same cell and also has the bunk's ticket, yet it must be passed over:
    // of three bunk events Ann gets tickets to two.
    const qint64 signup = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), camp_.Bunks[0]}});
    const qint64 homeless = Staff(QStringLiteral("Bo"), QStringLiteral("Dee"));
    const qint64 first = EventOn(2, 1), second = EventOn(2, 1), elective = EventOn(2, 1, signup);
    for (const qint64 e : {first, second, elective}) BunkTicket(e, camp_.Bunks[0]);

    // Bo was made without a BunkID. That is reported as NoBunk, apart from Done, and no ticket may
    // be written.
    EXPECT_EQ(GridEditing::ScheduleWithBunk(homeless, 2, camp_.Periods[0], 1), GridEditing::WithBunk::NoBunk);
    EXPECT_EQ(TicketsOf(homeless), 0);

    // The last argument is the level, and 2 must arrive in the Level column of the new tickets.
    EXPECT_EQ(GridEditing::ScheduleWithBunk(ann, 2, camp_.Periods[0], 2), GridEditing::WithBunk::Done);
    Data::RowSet rows = Select(QStringLiteral("SELECT EventID, Level FROM stkt WHERE StaffID=? ORDER BY EventID"), {ann});
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), first);
    EXPECT_EQ(rows.Column(QStringLiteral("Level")).IntegerValue(), 2);
    rows.MoveNext();
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), second);

    // A cell without bunk events: nothing to do, and not a failure.
    EXPECT_EQ(GridEditing::ScheduleWithBunk(ann, 3, camp_.Periods[0], 1), GridEditing::WithBunk::Done);
    // Still the two tickets from day 2; the call for the empty day 3 added none.
    EXPECT_EQ(TicketsOf(ann), 2);
}

TEST_F(GridEditingTest, QuickModeIntoAnActivityLocation)
{
    ScopedPrompter prompter;
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 studio = ActLoc(Act(QStringLiteral("Paint"), arts), QStringLiteral("Studio"));
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp_.Dept}});
    const qint64 joined = EventOn(2, 1);
    EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});  // hidden: not joined, not counted
    EventOn(3, 1);
    EventOn(3, 1);
    // Gives the studio an event on day 4 and none on day 5, so the department rule is tried both
    // where an event could be joined and where a new one would be needed.
    Event(studio, camp_.EType, 4, camp_.Periods[0]);
    using GridEditing::AtActLoc;
    // Each case has its own day, so what one case writes cannot change the cell of the next.
    const struct {
        const char* What;
        qint64 ActLoc;
        qint64 Day;
        AtActLoc Expected;
        qint64 NewEvents;
        qint64 NewTickets;
    } cases[] = {
        {"empty cell: a new event with the ticket", camp_.ActLoc, 1, AtActLoc::Done, 1, 1},
        {"one visible event: joined", camp_.ActLoc, 2, AtActLoc::Done, 0, 1},
        {"several visible events: the user chooses", camp_.ActLoc, 3, AtActLoc::SeveralEvents, 0, 0},
        {"another department's activity-location", studio, 4, AtActLoc::OutsideDept, 0, 0},
        {"another department's, empty cell", studio, 5, AtActLoc::OutsideDept, 0, 0},
    };
    // The user is now limited to camp_.Dept: camp_.ActLoc stays open to them, while the studio
    // belongs to Arts and is refused.
    Data::UserDeptID = camp_.Dept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Counted anew for each case, because earlier cases leave rows behind: the first adds an
        // event and a ticket, the second a ticket.
        const qint64 events = Events(), tickets = TicketsOf(ann);
        EXPECT_EQ(GridEditing::ScheduleAtActLoc(c.ActLoc, c.Day, camp_.Periods[0], ann, 1), c.Expected);
        EXPECT_EQ(Events(), events + c.NewEvents);
        EXPECT_EQ(TicketsOf(ann), tickets + c.NewTickets);
    }
    // Day 2 gave Ann one ticket in all. As it is on the visible event, the hidden one beside it
    // got none.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=?"), {joined}), 1);
}

TEST_F(GridEditingTest, ANewEventWithABunkIsWrittenWholeOrNotAtAll)
{
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 studio = ActLoc(Act(QStringLiteral("Paint"), arts), QStringLiteral("Studio"));
    using GridEditing::BunkEvent;

    EXPECT_EQ(GridEditing::NewEventWithBunk(camp_.ActLoc, 4, camp_.Periods[1], camp_.Bunks[0]), BunkEvent::Done);
    // Joining through btkt finds the event only if its bunk ticket was written too, so one row
    // proves both halves.
    Data::RowSet rows = Select(QStringLiteral("SELECT event.* FROM event INNER JOIN btkt ON event.EventID=btkt.EventID "
                                              "WHERE BunkID=?"),
                               {camp_.Bunks[0]});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Column(QStringLiteral("ActLocID")).IntegerValue(), camp_.ActLoc);
    EXPECT_EQ(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 4);
    EXPECT_EQ(rows.Column(QStringLiteral("PeriodID")).IntegerValue(), camp_.Periods[1]);

    // The baseline is taken after the successful call, so it includes that event; the three
    // failing calls below must add nothing to it.
    const qint64 events = Events();
    const auto before = Snapshot();
    Data::UserDeptID = camp_.Dept;
    EXPECT_EQ(GridEditing::NewEventWithBunk(studio, 4, camp_.Periods[1], camp_.Bunks[1]), BunkEvent::OutsideDept);
    Data::UserDeptID = 0;
    {
        // The refusal strikes the bunk's ticket and not the event, so an event saved separately
        // from its ticket would show up in the count below.
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON btkt"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Unable to save record"), 1, kIconStop);
        EXPECT_EQ(GridEditing::NewEventWithBunk(camp_.ActLoc, 5, camp_.Periods[1], camp_.Bunks[1]), BunkEvent::Failed);
    }
    EXPECT_EQ(Events(), events) << "no event left without its bunk";
    EXPECT_EQ(Snapshot(), before);
    // The bunk deleted by another user after the grid showed it: no event, told.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM bunk WHERE BunkID=%1").arg(camp_.Bunks[1]));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("The Cabin was not added: another user has deleted it"), 1, kIconStop);
        // The message names the bunk by this word, so it must be set before the call for the text
        // to begin with "The Cabin".
        Data::BunkWord = QStringLiteral("Cabin");
        EXPECT_EQ(GridEditing::NewEventWithBunk(camp_.ActLoc, 5, camp_.Periods[1], camp_.Bunks[1]), BunkEvent::Failed);
    }
    EXPECT_EQ(Events(), events);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GridEditingTest, PastingACutEventMovesItWithoutItsLinks)
{
    // Three events in a row on day 2, chained before to cut to after. The event to be moved is in
    // the middle, so it has a link coming in and one going out.
    const qint64 before = EventOn(2, 1), cut = EventOn(2, 2), after = EventOn(2, 3);
    Chain(before, cut);
    Chain(cut, after);
    {
        // A move the server refuses leaves the links as they were.
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON event"), QStringLiteral("NEW.DayOfCamp = 5"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString(), 1, kIconStop);
        // The refusal must reach the caller as false, since the checks below expect both links and
        // the day to be unchanged.
        EXPECT_FALSE(GridEditing::MoveCutEvent(cut, 5, camp_.Periods[2]));
    }
    EXPECT_EQ(Column("ChainEventID", before), cut);
    EXPECT_EQ(Column("ChainEventID", cut), after);
    EXPECT_EQ(Column("DayOfCamp", cut), 2);

    // The same move again, now that the trigger is gone, so the earlier failure was due to the
    // server alone.
    ASSERT_TRUE(GridEditing::MoveCutEvent(cut, 5, camp_.Periods[2]));
    EXPECT_EQ(Column("DayOfCamp", cut), 5);
    EXPECT_EQ(Column("PeriodID", cut), camp_.Periods[2]);
    // Week depends on the day, so a move must write it along with DayOfCamp or the two would
    // disagree.
    EXPECT_EQ(Column("Week", cut), Data::WeekOfDay(5));
    // Both links of the moved event are cleared, and the gap is not closed: before ends at 0 and
    // is not linked on to after.
    EXPECT_EQ(Column("ChainEventID", before), 0);
    EXPECT_EQ(Column("ChainEventID", cut), 0);
    EXPECT_EQ(Column("ChainEventID", after), 0) << "untouched";
}

TEST_F(GridEditingTest, PastingACopyAndContinuingIntoIt)
{
    const qint64 original = EventOn(2, 1);
    BunkTicket(original, camp_.Bunks[0]);
    // Returns the new event's ID, with 0 standing for failure, hence the check before the ID is
    // used.
    const qint64 copy = GridEditing::PlaceCopy(original, 4, camp_.Periods[1]);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, original);
    EXPECT_EQ(Column("DayOfCamp", copy), 4);
    EXPECT_EQ(Column("PeriodID", copy), camp_.Periods[1]);
    // The copy brings the bunk's ticket along; copying the event row alone would give 0 here.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), {copy}), 1);
    EXPECT_EQ(Column("DayOfCamp", original), 2);

    // The copy continues the event before it only on the same day.
    const struct {
        const char* What;
        qint64 PreviousDay;
        int PreviousPeriod;
        qint64 PastedDay;
        int PastedPeriod;
        bool Linked;
    } cases[] = {
        {"the period before, same day", 6, 1, 6, 2, true},
        {"the last period of the day before", 7, 3, 8, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const qint64 previous = EventOn(c.PreviousDay, c.PreviousPeriod);
        // Periods are numbered from 1 in the table but from 0 in the array: PastedPeriod 2 is
        // Periods[1].
        const qint64 pasted = GridEditing::PlaceCopy(previous, c.PastedDay, camp_.Periods[c.PastedPeriod - 1]);
        ASSERT_NE(pasted, 0);
        // True means that nothing failed, not that a link was made. The day 6 case links previous
        // to the copy; the copy on day 8 leaves the event of day 7 at 0, and the result is true
        // for both.
        EXPECT_TRUE(GridEditing::ContinueIntoPasted(pasted, c.PastedDay));
        EXPECT_EQ(Column("ChainEventID", previous), c.Linked ? pasted : 0);
    }
    EXPECT_TRUE(GridEditing::ContinueIntoPasted(copy, 4)) << "nothing before it: nothing to do";
}

TEST_F(GridEditingTest, EventsOfATypeKeepToTheDepartment)
{
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 studio = ActLoc(Act(QStringLiteral("Paint"), arts), QStringLiteral("Studio"));
    const qint64 pool = ActLoc(camp_.Act, QStringLiteral("Pool"));
    const qint64 trip = camp_.OverlayEType;
    const auto typed = [&](qint64 day) {
        return Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=? AND DayOfCamp=?"), {trip, day});
    };

    Data::UserDeptID = camp_.Dept;
    // The studio belongs to Arts and the other two places to camp_.Dept. So of three places two
    // get an event and one is counted as Outside, and the call still counts as saved.
    GridEditing::TypedEvents made = GridEditing::NewEventsOfType({camp_.ActLoc, studio, pool}, 3, camp_.Periods[0], trip);
    EXPECT_TRUE(made.Saved);
    EXPECT_EQ(made.Created, 2);
    EXPECT_EQ(made.Outside, 1);
    EXPECT_EQ(typed(3), 2);

    // With the limit lifted, the place that was skipped above is accepted.
    Data::UserDeptID = 0;
    made = GridEditing::NewEventsOfType({studio}, 4, camp_.Periods[0], trip);
    EXPECT_TRUE(made.Saved);
    EXPECT_EQ(made.Created, 1);
    EXPECT_EQ(made.Outside, 0);

    // Without the update right nothing is made, and the caller hears of it.
    Data::UpdatePriv = false;
    made = GridEditing::NewEventsOfType({camp_.ActLoc, pool}, 5, camp_.Periods[0], trip);
    EXPECT_FALSE(made.Saved);
    // Two events from day 3 and one from day 4; the call for day 5 added none.
    EXPECT_EQ(Events(), 3);
}

TEST_F(GridEditingTest, ContinueAllLinksTheChainToItsEnd)
{
    const qint64 first = EventOn(2, 1), second = EventOn(2, 2), third = EventOn(2, 3);
    // Only the first event is passed in, and the later ones are found from there. The call's
    // result is not looked at, so the links in the table are the whole check.
    GridEditing::ContinueAll(first);
    EXPECT_EQ(Column("ChainEventID", first), second);
    EXPECT_EQ(Column("ChainEventID", second), third);
    // No event follows the third one, so the chain must end in 0.
    EXPECT_EQ(Column("ChainEventID", third), 0);
}

}  // namespace
