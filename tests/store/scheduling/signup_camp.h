#pragma once
// A small sign-up camp for the tests of camper scheduling: days 2 and 3 of
// the opening week, two periods, two bunks with a sign-up event each per
// period (one repeated by a second sign-up type), three electives per period
// (archery needs a qualification, a girls-only swim, craft grouped on day 3),
// a trip of an overlay type, an archery continued into an ordinary event, a
// hidden elective, a hidden ticket, an ordinary ticket with its continuation,
// bunk campers on one elective and ranked requests for everything. The active
// day range is set to days 2 and 3.

#include "model/events_fixture.h"

#include "data/Connection.h"

#include <vector>

namespace SignupFixture {

using namespace EventsFixture;
using PeopleFixture::Count;

// A week-end of sign-ups on days 2 and 3, two periods each.
struct SignupCamp {
    qint64 Elective = 0, Elective2 = 0, Reg = 0, Trip = 0;
    qint64 Periods[2] = {0, 0};
    qint64 Bunks[2] = {0, 0};
    std::vector<qint64> Campers;
    std::vector<qint64> Electives;  // of type Elective, four slots
    std::vector<qint64> Trips;
};

// Another user's camper ticket, written on their own session.
inline void TicketOf(Data::Connection& session, qint64 eventId, qint64 camper, qint64 choice = 1, qint64 autoSched = 0,
                     qint64 hidden = 0)
{
    session.Execute(QStringLiteral("INSERT INTO ctkt (EventID, CamperStaffID, Hidden, Choice, NoShow, AutoSched, "
                                   "UpdateBy, UpdateDate, Seq) VALUES (?, ?, ?, ?, 0, ?, 0, NOW(), 0)"),
                    {eventId, camper, hidden, choice, autoSched});
}

inline qint64 Request(qint64 eventId, qint64 camper, qint64 choice)
{
    return Make(ItemType::Request, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("CamperStaffID"), camper},
                                    {QStringLiteral("Choice"), choice}});
}

inline SignupCamp MakeSignupCamp()
{
    UseOpenDate();
    SignupCamp camp;
    camp.Elective = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
    TestDB::SetColumns(ItemType::EType, camp.Elective, {{QStringLiteral("ParentETypeID"), camp.Elective}});
    camp.Elective2 = EType(QStringLiteral("Elective B"), {{QStringLiteral("CamperSignup"), 1},
                                                          {QStringLiteral("ParentETypeID"), camp.Elective}});
    camp.Reg = EType(QStringLiteral("Reg"));
    camp.Trip = EType(QStringLiteral("Trip"), {{QStringLiteral("Overlay"), 1}, {QStringLiteral("CamperSignup"), 1}});
    TestDB::SetColumns(ItemType::EType, camp.Trip, {{QStringLiteral("ParentETypeID"), camp.Trip}});
    camp.Periods[0] = Period(QStringLiteral("A"), 1);
    camp.Periods[1] = Period(QStringLiteral("B"), 2);
    camp.Bunks[0] = Bunk(QStringLiteral("Oak"), 1);
    camp.Bunks[1] = Bunk(QStringLiteral("Elm"), 2);

    const qint64 signup = ActLoc(Act(QStringLiteral("Signup")), QStringLiteral("Lodge"));
    const qint64 archery = ActLoc(Act(QStringLiteral("Archery"), 0, {{QStringLiteral("PermissionRequired"), 1}}),
                                  QStringLiteral("Range"));
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
    const qint64 craft = ActLoc(Act(QStringLiteral("Craft")), QStringLiteral("Barn"));
    const qint64 hike = ActLoc(Act(QStringLiteral("Hike")), QStringLiteral("Trail"));

    const char* names[] = {"Ann", "Ben", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ivy"};
    for (int i = 0; i < 9; ++i) {
        Data::ColumnValues more{{QStringLiteral("Gender"), i % 2 ? 1 : 2},
                                {QStringLiteral("BirthDate"), SQLDate(DateOfDay(0).addYears(-9 - i % 4))}};
        if (i == 8) more.push_back({QStringLiteral("StartDate"), SQLDate(DateOfDay(3))});  // arrives late
        camp.Campers.push_back(Camper(QString::fromLatin1(names[i]), QStringLiteral("Kid"), camp.Bunks[i % 2], more));
    }
    // Two can take archery.
    for (int i : {0, 3})
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), camp.Campers[static_cast<size_t>(i)]},
                               {QStringLiteral("ActID"), Count(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {archery})},
                               {QStringLiteral("Permission"), 1}});

    const qint64 group = Make(ItemType::EGroup, {});
    for (qint64 day : {2, 3}) {
        for (int p = 0; p < 2; ++p) {
            const qint64 period = camp.Periods[p];
            for (qint64 bunk : camp.Bunks) BunkTicket(Event(signup, camp.Elective, day, period), bunk);
            const qint64 a = Event(archery, camp.Elective, day, period, {{QStringLiteral("MaxCampers"), 3}});
            const qint64 s = Event(swim, camp.Elective, day, period,
                                   {{QStringLiteral("MaxCampers"), 2}, {QStringLiteral("GenderCamper"), p == 1 ? 2 : 0}});
            const qint64 c = Event(craft, camp.Elective, day, period, {{QStringLiteral("MaxCampers"), 3}});
            camp.Electives.insert(camp.Electives.end(), {a, s, c});
            if (day == 3) TestDB::SetColumns(ItemType::Event, c, {{QStringLiteral("GroupID"), group}});
            camp.Trips.push_back(Event(hike, camp.Trip, day, period, {{QStringLiteral("MaxCampers"), 6}}));
        }
    }
    // Oak holds a second sign-up event (of the second sign-up type) on day 2 A: its holes repeat.
    BunkTicket(Event(signup, camp.Elective2, 2, camp.Periods[0]), camp.Bunks[0]);
    // Elm's campers count on the swim of day 3 B.
    BunkTicket(camp.Electives[10], camp.Bunks[1]);
    // Archery of day 2 A continues into an ordinary event of period B.
    const qint64 continued = Event(archery, camp.Reg, 2, camp.Periods[1], {{QStringLiteral("MaxCampers"), 3}});
    Chain(camp.Electives[0], continued);
    // A hidden elective with requests.
    const qint64 hidden = Event(swim, camp.Elective, 2, camp.Periods[0],
                                {{QStringLiteral("MaxCampers"), 5}, {QStringLiteral("HiddenEvent"), 1}});

    // Ann holds a hidden ticket on archery of day 2 A; Ben an ordinary ticket
    // that continues into period B (an overlay trip takes both away).
    CamperTicket(camp.Electives[0], camp.Campers[0], true);
    const qint64 regular = Event(swim, camp.Reg, 2, camp.Periods[0], {{QStringLiteral("MaxCampers"), 9}});
    const qint64 regularNext = Event(swim, camp.Reg, 2, camp.Periods[1], {{QStringLiteral("MaxCampers"), 9}});
    Chain(regular, regularNext);
    CamperTicket(regular, camp.Campers[1]);
    CamperTicket(regularNext, camp.Campers[1]);

    // Ranked requests: each camper three electives per slot, rotating, and the trip.
    for (size_t k = 0; k < camp.Campers.size(); ++k) {
        for (size_t slot = 0; slot < 4; ++slot) {
            for (size_t r = 0; r < 3; ++r)
                Request(camp.Electives[slot * 3 + (k + slot + r) % 3], camp.Campers[k], static_cast<qint64>(r + 1));
            Request(camp.Trips[slot], camp.Campers[k], k % 3 == 0 || (k == 1 && slot == 0) ? 1 : 4);
        }
    }
    Request(hidden, camp.Campers[2], 1);
    // An ordinary event of day 2 B, requested by all as a last resort: only Phase 4 looks at it.
    for (qint64 kid : camp.Campers) Request(regularNext, kid, 5);
    Data::DayBegin = 2;
    Data::DayEnd = 3;
    return camp;
}

}  // namespace SignupFixture
