// The camper schedule check: unscheduled sign-up periods of the camper's bunk,
// activities held too often in a day, then the travel rules, in that order.

#include "model/quality_fixture.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using namespace EventsFixture;
using QualityFixture::MakePlace;
using QualityFixture::Outcome;
using QualityFixture::Place;

// Day 3 is Wed 7/3 of week 1. Three periods; a sign-up event type and an
// ordinary one; activities Archery (twice a day), Swim (once) and Craft (no
// camper may hold it: limit 0), Lake in area 5 and Hill in area 8; a camper in
// Cabin 1.
struct CamperWorld {
    // Ticket() uses this day for each event it makes, and so does SignupEvent() unless told
    // otherwise. The expected texts spell the day out as "Wed" and "7/3", so changing it means
    // changing them too.
    qint64 Day = 3;
    qint64 P[3] = {};
    qint64 Signup = 0;
    qint64 Reg = 0;
    Place SignupAct, Archery, Swim, Craft, Lake, Hill;
    qint64 Bunk = 0;
    qint64 CamperID = 0;
    // The range handed to the check, both ends included. A case may move either end; by default
    // only Day itself is checked.
    qint64 First = 3;
    qint64 Last = 3;

    // A sign-up event of the camper's bunk.
    qint64 SignupEvent(int period, qint64 day = -1, const Data::ColumnValues& more = {})
    {
        // Any negative day stands for Day, so a case can pass -1 to reach the extra columns, but
        // cannot ask for a day before day 0.
        const qint64 id = Event(SignupAct.ActLoc, Signup, day < 0 ? Day : day, P[period], more);
        BunkTicket(id, Bunk);
        return id;
    }
    // An ordinary event with a ticket of the camper.
    qint64 Ticket(int period, const Place& place, bool hiddenTicket = false, const Data::ColumnValues& more = {})
    {
        // Always on Day. The flag hides the ticket, while HiddenEvent in the extra columns hides
        // the event; the check treats the two differently, so cases must pick the right one.
        const qint64 id = Event(place.ActLoc, Reg, Day, P[period], more);
        CamperTicket(id, CamperID, hiddenTicket);
        return id;
    }
    QString Unscheduled(qint64 eventId) const
    {
        // Built from the event's own description, so the cases pin the prefix, the choice of
        // events and their order, not the wording of the description.
        return QStringLiteral("Unscheduled ") + Events::EventDescription(eventId, 1, true, true);
    }
};

class CamperCheckTest : public DatabaseTest {
protected:
    // The open date has to be set before a world is made, since the expected lines name day 3 by
    // its weekday and date.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        UseOpenDate();
    }

    // Builds the whole world from empty tables. Each case calls it anew and changes its own copy
    // of the ids, so nothing a case moves, such as CamperID or Last, reaches the next one.
    CamperWorld MakeWorld()
    {
        CamperWorld w;
        for (int i = 0; i < 3; ++i) w.P[i] = Period(QString::number(i + 1), i + 1);
        w.Signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
        w.Reg = EType(QStringLiteral("Reg"));
        QualityFixture::Area(5, QStringLiteral("Lake"));
        QualityFixture::Area(8, QStringLiteral("Hill"));
        // A limit of 9 is out of reach with the few tickets a case makes in a day, so the sign-up
        // activity, Lake and Hill never add a too-many line of their own.
        w.SignupAct = MakePlace(QStringLiteral("Choice"), 0, {{QStringLiteral("MaxPerDayCamper"), 9}});
        w.Archery = MakePlace(QStringLiteral("Archery"), 0, {{QStringLiteral("MaxPerDayCamper"), 2}});
        w.Swim = MakePlace(QStringLiteral("Swim"), 0, {{QStringLiteral("MaxPerDayCamper"), 1}});
        // Zero is a real limit here, not "no limit": the first ticket already exceeds it.
        w.Craft = MakePlace(QStringLiteral("Craft"), 0, {{QStringLiteral("MaxPerDayCamper"), 0}});
        // The area hangs on the location, not on the activity. The travel rules in the cases name
        // areas 5 and 8, so these numbers must match the "5,8" there.
        w.Lake = MakePlace(QStringLiteral("Canoe"), QualityFixture::Loc(QStringLiteral("Dock"), 5),
                           {{QStringLiteral("MaxPerDayCamper"), 9}});
        w.Hill = MakePlace(QStringLiteral("Climb"), QualityFixture::Loc(QStringLiteral("Wall"), 8),
                           {{QStringLiteral("MaxPerDayCamper"), 9}});
        w.Bunk = Bunk(QStringLiteral("Cabin 1"), 1);
        w.CamperID = Camper(QStringLiteral("Cam"), QStringLiteral("Per"), w.Bunk, {{QStringLiteral("StaffType"), 14}});
        return w;
    }

    // Rows that point at others go first: tickets before events, staff before bunks, actloc before
    // act and loc, loc before area. A table that MakeWorld() or a case starts to fill must be
    // added here, or its rows leak into the next case.
    void Clear()
    {
        for (const char* table :
             {"btkt", "ctkt", "event", "travel", "staff", "bunk", "actloc", "act", "loc", "area", "etype", "period"})
            EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
    }
};

// Arrange returns the expected outcome instead of the table holding it, because the lines contain
// descriptions of events that exist only once the case has made them.
struct CamperCase {
    const char* Name;
    std::function<Outcome(CamperWorld&)> Arrange;
};

// The ending is fixed, so this fits tickets on day 3 only. The 1 is not the period: the limit-of-0
// case puts its ticket in the second period and expects the same ending.
QString TooMany(const QString& act, qint64 count, qint64 limit)
{
    return QStringLiteral("Too many %1  (%2/%3) 1 Wed").arg(act).arg(count).arg(limit);
}

// The level is 1 with nothing to report, 0 when only sign-up periods are unscheduled, and -1 as
// soon as a limit or a travel rule is broken, even if unscheduled lines are there too.
TEST_F(CamperCheckTest, SchedulesAndTheirReasonLines)
{
    const CamperCase cases[] = {
        {"no sign-up events and no limit broken",
         [](CamperWorld& w) {
             w.Ticket(0, w.Archery);
             return Outcome{1, {}};
         }},
        {"one unscheduled sign-up period",
         [](CamperWorld& w) {
             const qint64 signup = w.SignupEvent(1);
             return Outcome{0, {w.Unscheduled(signup)}};
         }},
        {"sign-up periods scheduled by a ticket at that time or on the sign-up event itself",
         [](CamperWorld& w) {
             // The first period is covered by a ticket on a different event at the same time, the
             // second by a ticket on the sign-up event itself; either is enough.
             w.SignupEvent(0);
             w.Ticket(0, w.Archery);
             CamperTicket(w.SignupEvent(1), w.CamperID);
             return Outcome{1, {}};
         }},
        {"unscheduled lines, then too-many lines, then the travel text",
         [](CamperWorld& w) {
             // The tickets in the first two periods cover their sign-up events and also go from
             // area 5 to area 8, which breaks the rule. The third period and the next day stay
             // open, and the one Craft ticket is 1 against 0.
             QualityFixture::Travel(QStringLiteral("Lake to hill"), QStringLiteral("*"), QStringLiteral("5,8"));
             w.SignupEvent(0);
             w.SignupEvent(1);
             const qint64 open = w.SignupEvent(2);
             const qint64 laterOpen = w.SignupEvent(0, w.Day + 1);
             w.Ticket(0, w.Lake);
             w.Ticket(1, w.Hill);
             w.Ticket(0, w.Craft);
             // Without the wider range the sign-up event of the next day would not be read and its
             // line would be missing.
             w.Last = w.Day + 1;
             return Outcome{-1,
                            {w.Unscheduled(open), w.Unscheduled(laterOpen), TooMany(QStringLiteral("Craft"), 1, 0),
                             QStringLiteral("Travel rule violation: Wed 7/3")}};
         }},
        {"a travel violation alone",
         [](CamperWorld& w) {
             QualityFixture::Travel(QStringLiteral("Lake to hill"), QStringLiteral("*"), QStringLiteral("5,8"));
             w.Ticket(0, w.Lake);
             // The second period stays empty between the two areas, and the rule is still broken.
             w.Ticket(2, w.Hill);
             return Outcome{-1, {QStringLiteral("Travel rule violation: Wed 7/3")}};
         }},
        {"a hidden sign-up event is not reported",
         [](CamperWorld& w) {
             w.SignupEvent(0, -1, {{QStringLiteral("HiddenEvent"), 1}});
             return Outcome{1, {}};
         }},
        {"a ticket on a hidden event does not schedule a sign-up period",
         [](CamperWorld& w) {
             const qint64 signup = w.SignupEvent(0);
             w.Ticket(0, w.Archery, false, {{QStringLiteral("HiddenEvent"), 1}});
             return Outcome{0, {w.Unscheduled(signup)}};
         }},
        {"a hidden ticket on a visible event does",
         [](CamperWorld& w) {
             w.SignupEvent(0);
             w.Ticket(0, w.Archery, true);
             return Outcome{1, {}};
         }},
        {"another event of the bunk at that time does not",
         [](CamperWorld& w) {
             const qint64 signup = w.SignupEvent(0);
             BunkTicket(Event(w.Archery.ActLoc, w.Reg, w.Day, w.P[0]), w.Bunk);
             return Outcome{0, {w.Unscheduled(signup)}};
         }},
        {"a limit of 0: a single ticket is too many",
         [](CamperWorld& w) {
             w.SignupEvent(1);
             // The ticket also covers the sign-up period, so -1 comes from the limit alone, with
             // no unscheduled line.
             w.Ticket(1, w.Craft);
             return Outcome{-1, {TooMany(QStringLiteral("Craft"), 1, 0)}};
         }},
        {"as often as the limit allows",
         [](CamperWorld& w) {
             for (int p : {0, 1}) {
                 w.SignupEvent(p);
                 w.Ticket(p, w.Archery);
             }
             return Outcome{1, {}};
         }},
        {"once more than the limit allows",
         [](CamperWorld& w) {
             // Three tickets against a limit of 2. The case above stops at two, so together they
             // fix the boundary: equal passes, one more fails.
             for (int p : {0, 1, 2}) {
                 w.SignupEvent(p);
                 w.Ticket(p, w.Archery);
             }
             return Outcome{-1, {TooMany(QStringLiteral("Archery"), 3, 2)}};
         }},
        {"two sign-up events of the bunk at one time count a ticket once",
         [](CamperWorld& w) {
             // Were the ticket counted once for each sign-up event it matches, Swim would stand at
             // 2 against its limit of 1 and the result would be -1.
             w.SignupEvent(0);
             w.SignupEvent(0);
             w.Ticket(0, w.Swim);
             return Outcome{1, {}};
         }},
        {"sign-up events outside the range are not looked at",
         [](CamperWorld& w) {
             w.SignupEvent(0, w.Day + 1);
             w.SignupEvent(0, w.Day - 1);
             return Outcome{1, {}};
         }},
        {"a range that runs backwards selects nothing",
         [](CamperWorld& w) {
             w.SignupEvent(0);
             w.Ticket(0, w.Craft);
             // The range becomes 4 to 3. With the usual range the Craft ticket would give -1, so a
             // result of 1 shows that no day was read.
             w.First = w.Day + 1;
             return Outcome{1, {}};
         }},
        {"a staff member with a bunk: every sign-up event is unscheduled",
         [](CamperWorld& w) {
             // The checked person is swapped for a staff member of the same bunk who holds no
             // ticket. The check does not refuse the kind; it reports both sign-up events in
             // period order.
             w.CamperID = Staff(QStringLiteral("Sam"), QStringLiteral("Hill"), {{QStringLiteral("BunkID"), w.Bunk}});
             const qint64 first = w.SignupEvent(0);
             const qint64 second = w.SignupEvent(2);
             return Outcome{0, {w.Unscheduled(first), w.Unscheduled(second)}};
         }},
    };
    for (const CamperCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CamperWorld w = MakeWorld();
        const Outcome expected = c.Arrange(w);
        // Old text is planted so that a check that appends to the message, or leaves it alone when
        // all is well, fails the comparison.
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(Events::CamperScheduleQuality(w.CamperID, w.First, w.Last)), expected);
        Clear();
    }
}

// A week's check runs the same statements however many sign-up periods are
// unscheduled; each line reads as the event's own description.
TEST_F(CamperCheckTest, AWeekCostsTheSameStatementsWhateverTheNumberOfUnscheduledLines)
{
    std::vector<quint64> trips;
    for (int open : {1, 12}) {
        SCOPED_TRACE(open);
        CamperWorld w = MakeWorld();
        w.First = 0;
        w.Last = 6;
        std::vector<std::tuple<qint64, int, qint64>> events;  // day, period, event
        for (int i = 0; i < open; ++i) {
            // Days run from 6 down to 0, then start again one period later: event 0 falls on day 6
            // in the first period, event 7 on day 6 in the second, event 11 on day 2. The third
            // period stays free for the scheduled sign-up below.
            const qint64 day = 6 - i % 7;
            const int period = i / 7;
            const Data::ColumnValues named{{QStringLiteral("Custom"), QStringLiteral("Overnight")}};
            events.emplace_back(day, period, w.SignupEvent(period, day, i == 3 ? named : Data::ColumnValues{}));
        }
        // A scheduled sign-up period gives no line.
        w.SignupEvent(2, w.Day);
        w.Ticket(2, w.Swim);
        // The events were made with the latest day first, so the expected order by day, then
        // period, differs from the order of their ids.
        std::sort(events.begin(), events.end());
        Outcome expected{0, {}};
        for (const auto& [day, period, id] : events) expected.Lines << w.Unscheduled(id);

        // Measured once the statements are prepared (the connection keeps them).
        Events::CamperScheduleQuality(w.CamperID, w.First, w.Last);
        // Counting starts after the first call and ends before the result is compared, so neither
        // preparing statements nor reading expected values is included.
        const quint64 start = Data::DB->RoundTrips();
        const qint64 level = Events::CamperScheduleQuality(w.CamperID, w.First, w.Last);
        trips.push_back(Data::DB->RoundTrips() - start);
        EXPECT_EQ(QualityFixture::Result(level), expected);
        Clear();
    }
    // Only equality is required, not a particular number: 12 open periods must cost what one
    // costs.
    EXPECT_EQ(trips[0], trips[1]);
}

TEST_F(CamperCheckTest, UnknownCamperGivesErrorWithoutLines)
{
    CamperWorld w = MakeWorld();
    // There is something to report for the bunk, so the empty list comes from the missing person
    // and not from an empty schedule.
    w.SignupEvent(0);
    Events::CheckMessage = QStringLiteral("left over");
    EXPECT_EQ(QualityFixture::Result(Events::CamperScheduleQuality(w.CamperID + 1000, w.Day, w.Day)),
              (Outcome{-1, {}}));
}

}  // namespace
