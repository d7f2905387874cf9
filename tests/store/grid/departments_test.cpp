// The department gate: persons by their three department slots, activity-
// locations, events and staff tickets by their activity's department; without
// a restriction everything is inside and nothing is read.

#include "model/tickets_fixture.h"

#include "model/Departments.h"

#include <functional>

namespace {

using namespace TicketsFixture;
using Departments::Gate;

class DepartmentGate : public TicketTest {};

// Asks every gate twice, first without a restriction and then as a user of the camp's department,
// and then checks the yes-or-no forms under the same two settings.
TEST_F(DepartmentGate, RecordsInsideAndOutsideTheUsersDepartment)
{
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 studio = ActLoc(Act(QStringLiteral("Paint"), arts), QStringLiteral("Studio"));
    const qint64 sportsEvent = EventOn(1, 1);
    const qint64 artsEvent = Event(studio, camp_.EType, 1, camp_.Periods[0]);
    // Makes a staff member with the given departments in slots one to three; 0 leaves a slot
    // empty.
    const auto person = [&](qint64 d1, qint64 d2, qint64 d3) {
        return Staff(QStringLiteral("P"), QStringLiteral("Q"),
                     {{QStringLiteral("Dept1ID"), d1}, {QStringLiteral("Dept2ID"), d2}, {QStringLiteral("Dept3ID"), d3}});
    };
    // The second person has Arts in the first slot and the camp's department only in the third, so
    // a gate that stopped at the first filled slot would fail.
    const qint64 first = person(camp_.Dept, 0, 0), third = person(arts, 0, camp_.Dept), other = person(arts, 0, 0);
    // Both tickets are on the same event, which is inside the department, yet only the first is
    // expected inside: the ticket's person decides the result here.
    const qint64 inTicket = StaffTicket(sportsEvent, third), outTicket = StaffTicket(sportsEvent, other);
    constexpr qint64 kMissing = 999999;

    const struct {
        const char* What;
        // The question is stored as a function and not as an answer, because it must be asked anew
        // after UserDeptID changes.
        std::function<Gate()> Ask;
        Gate Restricted;  // for a user of the camp's department
    } cases[] = {
        {"person, first slot", [&] { return Departments::PersonGate(first); }, Gate::Inside},
        {"person, third slot", [&] { return Departments::PersonGate(third); }, Gate::Inside},
        {"person of another department", [&] { return Departments::PersonGate(other); }, Gate::Outside},
        {"missing person", [&] { return Departments::PersonGate(kMissing); }, Gate::Outside},
        {"activity-location", [&] { return Departments::ActLocGate(camp_.ActLoc); }, Gate::Inside},
        {"activity-location of another department", [&] { return Departments::ActLocGate(studio); }, Gate::Outside},
        {"missing activity-location", [&] { return Departments::ActLocGate(kMissing); }, Gate::Outside},
        {"event", [&] { return Departments::EventGate(sportsEvent); }, Gate::Inside},
        {"event of another department", [&] { return Departments::EventGate(artsEvent); }, Gate::Outside},
        {"staff ticket", [&] { return Departments::StaffTicketGate(inTicket); }, Gate::Inside},
        {"staff ticket of another department's person", [&] { return Departments::StaffTicketGate(outTicket); },
         Gate::Outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Data::UserDeptID = 0;
        // Read before the gate is asked; an equal count afterwards proves that the answer came
        // without a trip to the database. This is why even a missing record is Inside when nothing
        // is restricted.
        const quint64 trips = PeopleFixture::RoundTrips();
        EXPECT_EQ(c.Ask(), Gate::Inside) << "no restriction";
        EXPECT_EQ(PeopleFixture::RoundTrips(), trips) << "and no query";
        // The same question under a restriction: now a missing record is Outside, just like one of
        // another department.
        Data::UserDeptID = camp_.Dept;
        EXPECT_EQ(c.Ask(), c.Restricted);
    }

    // The yes-or-no forms and the slots of a row already read.
    EXPECT_TRUE(Departments::PersonInUserDept(third));
    EXPECT_FALSE(Departments::ActLocInUserDept(studio));
    EXPECT_FALSE(Departments::EventInUserDept(artsEvent));
    // Any one slot is enough: the match here is in the middle slot, with the others empty.
    EXPECT_TRUE(Departments::PersonSlotsInUserDept(0, camp_.Dept, 0));
    EXPECT_FALSE(Departments::PersonSlotsInUserDept(arts, 0, 0));
    // The row is read once and judged twice, outside under the restriction and inside after it is
    // lifted, so the answer follows the current UserDeptID and not the time of reading.
    Data::RowSet row = Select(QStringLiteral("SELECT Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID=?"), {other});
    EXPECT_FALSE(Departments::PersonRowInUserDept(row));
    EXPECT_TRUE(Departments::IsUserDept(camp_.Dept));
    EXPECT_FALSE(Departments::IsUserDept(0)) << "no department is not the user's";
    // UserDeptID is shared by all the Departments calls, so setting it to 0 lifts the restriction
    // for both checks below, and even Arts then counts as the user's.
    Data::UserDeptID = 0;
    EXPECT_TRUE(Departments::PersonRowInUserDept(row));
    EXPECT_TRUE(Departments::IsUserDept(arts));
}

}  // namespace
