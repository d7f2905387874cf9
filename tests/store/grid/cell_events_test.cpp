// The events of a grid cell: the bunk events of the cell, the events of an
// activity-location or an activity there, and the person's bunk.

#include "model/tickets_fixture.h"

#include "grid/CellEvents.h"

#include <algorithm>

namespace {

using namespace TicketsFixture;

class CellEventsTest : public TicketTest {};

// Takes the list by value, so the caller's list keeps its order. Comparing two sorted lists leaves
// the order of the result out of the expectation.
QList<qint64> Sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(CellEventsTest, TheBunkEventsOfACellLeaveOutSignupTypesAndOtherCells)
{
    const qint64 bunk = camp_.Bunks[0];
    const qint64 signup = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
    const qint64 ordinary = EventOn(2, 1);
    const qint64 hidden = EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
    // An event with type 0 has no type row to match. It must still be listed, so the check for
    // signup types may not drop events whose type is missing.
    const qint64 untyped = Event(camp_.ActLoc, 0, 2, camp_.Periods[0]);
    const qint64 signupEvent = EventOn(2, 1, signup);
    // Same day and period as the expected events, but its only ticket is for the second bunk, so
    // it tests the filter on the bunk alone.
    const qint64 otherBunk = EventOn(2, 1);
    const qint64 otherPeriod = EventOn(2, 2);
    const qint64 otherDay = EventOn(3, 1);
    for (const qint64 e : {ordinary, hidden, untyped, signupEvent, otherPeriod, otherDay}) BunkTicket(e, bunk);
    BunkTicket(otherBunk, camp_.Bunks[1]);

    const auto events = CellEvents::BunkEventsOfCell(bunk, 2, camp_.Periods[0]);
    ASSERT_TRUE(events);
    EXPECT_EQ(Sorted(*events), Sorted({ordinary, hidden, untyped}));
    // A cell without events gives an empty list, not an empty optional; the latter would compare
    // unequal here.
    EXPECT_EQ(CellEvents::BunkEventsOfCell(bunk, 4, camp_.Periods[0]), QList<qint64>());

    const qint64 housed = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), bunk);
    const qint64 homeless = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    EXPECT_EQ(CellEvents::BunkOfPerson(housed), bunk);
    // 0 stands both for a person without a bunk and, on the next line, for an id that does not
    // exist, so a caller cannot tell the two apart.
    EXPECT_EQ(CellEvents::BunkOfPerson(homeless), 0);
    EXPECT_EQ(CellEvents::BunkOfPerson(999999), 0);
}

TEST_F(CellEventsTest, EventsOfAnActivityLocationAndOfAnActivityInACell)
{
    // A second activity-location of the camp's own activity: its event must be left out when
    // asking for camp_.ActLoc but counted when asking for the activity.
    const qint64 pool = ActLoc(camp_.Act, QStringLiteral("Pool"));
    const qint64 swim = Act(QStringLiteral("Swim"), camp_.Dept);
    const qint64 lake = ActLoc(swim, QStringLiteral("Lake"));
    const qint64 first = EventOn(2, 1);
    const qint64 second = EventOn(2, 1);
    EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
    Event(pool, camp_.EType, 2, camp_.Periods[0]);
    Event(lake, camp_.EType, 2, camp_.Periods[0]);
    EventOn(2, 2);
    const qint64 p1 = camp_.Periods[0];

    // Compared without sorting, so the order is part of the expectation: the event made first
    // comes first.
    EXPECT_EQ(CellEvents::VisibleEventsAt(camp_.ActLoc, 2, p1), (QList<qint64>{first, second}));
    EXPECT_EQ(CellEvents::VisibleEventsAt(lake, 3, p1), QList<qint64>());
    // These 3 are first, second and the hidden event. The activity's count below is also 3, but
    // made up of first, second and the one at the pool.
    EXPECT_EQ(CellEvents::EventCountAt(camp_.ActLoc, 2, p1), 3) << "hidden events count";
    EXPECT_EQ(CellEvents::EventCountAt(lake, 3, p1), 0);
    // The activity's visible events at both its activity-locations.
    EXPECT_EQ(CellEvents::VisibleEventCountOfAct(camp_.Act, 2, p1), 3);
    EXPECT_EQ(CellEvents::VisibleEventCountOfAct(swim, 2, p1), 1);
    // Swim's one event lies in the first period, so the same day in the second period counts 0.
    EXPECT_EQ(CellEvents::VisibleEventCountOfAct(swim, 2, camp_.Periods[1]), 0);
}

}  // namespace
