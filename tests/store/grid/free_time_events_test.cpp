// Turning chosen free times into events with the bunk's ticket: all of them in
// one transaction, or none.

#include "model/tickets_fixture.h"

#include "grid/FreeTimeEvents.h"

namespace {

using namespace TicketsFixture;

// Feeds FindTime::CreateEvents three rows that differ only in their day and checks both the result
// it returns and the event and btkt rows it leaves. Rows() builds this input from the fixture's
// camp, so both tests work on the same days. The second test stages a refusal by the server and
// then a user of another department, and expects the number of events to stay the same each time.
class FreeTimeEventsTest : public TicketTest {
protected:
    std::vector<FindTime::Row> Rows() const
    {
        std::vector<FindTime::Row> rows;
        // The order counts: day 6 has to stay last, because the failure test refuses exactly that
        // day.
        for (const qint64 day : {4, 5, 6}) {
            FindTime::Row row;
            row.DayOfCamp = day;
            row.PeriodID = camp_.Periods[1];
            row.ActLocID = camp_.ActLoc;
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(FreeTimeEventsTest, EveryRowBecomesAnEventWithTheBunk)
{
    EXPECT_EQ(FindTime::CreateEvents(camp_.Bunks[0], Rows()), FindTime::Created::Done);
    Data::RowSet rows = Select(QStringLiteral("SELECT event.DayOfCamp, event.PeriodID, event.ActLocID, btkt.BunkID FROM "
                                              "event INNER JOIN btkt ON btkt.EventID=event.EventID ORDER BY event.EventID"));
    ASSERT_EQ(rows.RowCount(), 3);
    for (const qint64 day : {4, 5, 6}) {
        EXPECT_EQ(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), day);
        EXPECT_EQ(rows.Column(QStringLiteral("PeriodID")).IntegerValue(), camp_.Periods[1]);
        EXPECT_EQ(rows.Column(QStringLiteral("ActLocID")).IntegerValue(), camp_.ActLoc);
        EXPECT_EQ(rows.Column(QStringLiteral("BunkID")).IntegerValue(), camp_.Bunks[0]);
        rows.MoveNext();
    }
    // An empty list has a result of its own, so a caller can tell it from a successful save.
    EXPECT_EQ(FindTime::CreateEvents(camp_.Bunks[0], {}), FindTime::Created::NothingToDo);
}

TEST_F(FreeTimeEventsTest, AFailureAtTheThirdRowLeavesNothing)
{
    ScopedPrompter prompter;
    const auto before = Snapshot();
    const qint64 events = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
    {
        // Days 4 and 5 come before the refused row, so only a rollback can bring the count back.
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON event"), QStringLiteral("NEW.DayOfCamp=6"));
        prompter->Expect(QStringLiteral("Unable to save record"));
        EXPECT_EQ(FindTime::CreateEvents(camp_.Bunks[0], Rows()), FindTime::Created::Failed);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events);
    EXPECT_EQ(Snapshot(), before);

    LogIn(3, true, Dept(QStringLiteral("Arts")));
    EXPECT_EQ(FindTime::CreateEvents(camp_.Bunks[0], Rows()), FindTime::Created::OutsideDept);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events);
}

}  // namespace
