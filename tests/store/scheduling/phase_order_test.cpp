// The order in which the camper phases walk the camp: by day, then by the
// periods' display order (the order the office sees them in), never by the
// periods' keys. The camp here makes its afternoon period first, so that its
// key is the lower one, and its groups make the order decide who gets what.

#include "model/events_fixture.h"
#include "scheduling/CamperPhases.h"
#include "signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

// Days 2 and 3, the periods "Morning" (shown first) and "Afternoon", whose
// key is lower. One bunk with a sign-up event at each time it uses, and two
// campers of it:
//   - Kim asks for archery on day 2 in the morning and for the canoe group
//     (day 2 morning and afternoon) by its afternoon event;
//   - Lee asks for archery on day 3 in the morning and for the drama group
//     (day 2 afternoon and day 3 morning) by its day 2 event.
// Walked as shown, Kim takes archery (the canoe group then finds her busy in
// the morning) and Lee the drama group (archery of day 3 then finds her
// placed). Walked by period key, Kim would get the canoe group; walked by
// period before day, Lee would get archery.
struct OrderCamp {
    qint64 Elective = 0;
    qint64 Morning = 0, Afternoon = 0;
    qint64 Kim = 0, Lee = 0;
    qint64 Archery2 = 0, Archery3 = 0;
    qint64 CanoeMorning = 0, CanoeAfternoon = 0;
    qint64 Drama2 = 0, Drama3 = 0;
};

OrderCamp MakeOrderCamp()
{
    UseOpenDate();
    OrderCamp camp;
    camp.Afternoon = Period(QStringLiteral("Afternoon"), 2);
    camp.Morning = Period(QStringLiteral("Morning"), 1);
    EXPECT_LT(camp.Afternoon, camp.Morning);
    camp.Elective = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
    TestDB::SetColumns(ItemType::EType, camp.Elective, {{QStringLiteral("ParentETypeID"), camp.Elective}});
    const qint64 oak = Bunk(QStringLiteral("Oak"), 1);
    const qint64 signup = ActLoc(Act(QStringLiteral("Signup")), QStringLiteral("Lodge"));
    const qint64 archery = ActLoc(Act(QStringLiteral("Archery")), QStringLiteral("Range"));
    const qint64 canoe = ActLoc(Act(QStringLiteral("Canoe")), QStringLiteral("Lake"));
    const qint64 drama = ActLoc(Act(QStringLiteral("Drama")), QStringLiteral("Stage"));
    const Data::ColumnValues more{{QStringLiteral("Gender"), 2},
                                  {QStringLiteral("BirthDate"), SQLDate(DateOfDay(0).addYears(-10))}};
    camp.Kim = Camper(QStringLiteral("Kim"), QStringLiteral("Kid"), oak, more);
    camp.Lee = Camper(QStringLiteral("Lee"), QStringLiteral("Kid"), oak, more);

    const std::pair<qint64, qint64> times[] = {{2, camp.Morning}, {2, camp.Afternoon}, {3, camp.Morning}};
    for (const auto& [day, period] : times) BunkTicket(Event(signup, camp.Elective, day, period), oak);
    const Data::ColumnValues places{{QStringLiteral("MaxCampers"), 5}};
    camp.Archery2 = Event(archery, camp.Elective, 2, camp.Morning, places);
    camp.Archery3 = Event(archery, camp.Elective, 3, camp.Morning, places);
    const qint64 canoeGroup = Make(ItemType::EGroup, {});
    const qint64 dramaGroup = Make(ItemType::EGroup, {});
    const auto grouped = [&](qint64 actLoc, qint64 day, qint64 period, qint64 group) {
        return Event(actLoc, camp.Elective, day, period,
                     {{QStringLiteral("MaxCampers"), 5}, {QStringLiteral("GroupID"), group}});
    };
    camp.CanoeMorning = grouped(canoe, 2, camp.Morning, canoeGroup);
    camp.CanoeAfternoon = grouped(canoe, 2, camp.Afternoon, canoeGroup);
    camp.Drama2 = grouped(drama, 2, camp.Afternoon, dramaGroup);
    camp.Drama3 = grouped(drama, 3, camp.Morning, dramaGroup);

    SignupFixture::Request(camp.Archery2, camp.Kim, 1);
    SignupFixture::Request(camp.CanoeAfternoon, camp.Kim, 1);
    SignupFixture::Request(camp.Archery3, camp.Lee, 1);
    SignupFixture::Request(camp.Drama2, camp.Lee, 1);
    Data::DayBegin = 2;
    Data::DayEnd = 3;
    return camp;
}

class PhaseOrder : public DatabaseTest {};

TEST_F(PhaseOrder, DaysFirstThenThePeriodsDisplayOrder)
{
    for (CamperPhase phase : {CamperPhase::FirstChoices, CamperPhase::ByChoice, CamperPhase::FillHoles}) {
        SCOPED_TRACE(static_cast<int>(phase));
        TearDown();
        SetUp();
        const OrderCamp camp = MakeOrderCamp();
        LogIn();
        const auto ticketsOf = [](qint64 camper) {
            QList<qint64> events;
            Data::RowSet rows = PeopleFixture::Select(
                QStringLiteral("SELECT EventID FROM ctkt WHERE CamperStaffID=? ORDER BY EventID"), {camper});
            for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
            return events;
        };

        ScopedPrompter prompter;
        const PhaseResult result = RunCamperPhase({phase, camp.Elective, true});
        ASSERT_EQ(result.Outcome, PhaseOutcome::Done) << result.Log.toStdString();
        EXPECT_EQ(ticketsOf(camp.Kim), QList<qint64>{camp.Archery2}) << result.Log.toStdString();
        EXPECT_EQ(ticketsOf(camp.Lee), (QList<qint64>{camp.Drama2, camp.Drama3})) << result.Log.toStdString();
    }
}

}  // namespace
