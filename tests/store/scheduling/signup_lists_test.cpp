// Pages (2) and (5) of camper scheduling on the database: the in-memory
// model counts campers as the database does after a phase, the sign-up and
// close lists, scheduling the ticked requests and hiding events.

#include "scheduling/CamperPhases.h"
#include "scheduling/SignupLists.h"
#include "signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"

#include "model/CamperCount.h"
#include "model/Events.h"
#include "scheduling/CampModel.h"

#include <gtest/gtest.h>

namespace {

using namespace SignupFixture;
using namespace Scheduling;

class SignupLists : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }
    SignupCamp camp;
};

TEST_F(SignupLists, TheModelsCamperCountsAreTheDatabasesAfterAPhase)
{
    RunCamperPhase({CamperPhase::FirstChoices, camp.Elective, true});
    // A camper out of camp and an inactive one on Elm, whose campers count on a swim.
    TestDB::SetColumns(ItemType::Staff, camp.Campers[1], {{QStringLiteral("Active"), 0}});
    TestDB::SetColumns(ItemType::Staff, camp.Campers[3], {{QStringLiteral("EndDate"), SQLDate(DateOfDay(2))}});
    const QList<qint64> ids = EventsFixture::AllEventIds();
    const auto counts = Events::CamperCounts(ids);
    ASSERT_TRUE(counts);
    Detail::CampModel model;
    ASSERT_TRUE(model.Load());
    for (qint64 id : ids) EXPECT_EQ(model.CamperCount(id), counts->value(id, -1)) << id;
    EXPECT_GT(counts->value(camp.Electives[10]), 0) << "bunk campers count";
}

// Many asked events are counted in one pass over all tickets, a few through
// the tickets' event index: the counts are the same either way.
TEST_F(SignupLists, CamperCountsAreTheSameForFewAndManyAskedEvents)
{
    RunCamperPhase({CamperPhase::FirstChoices, camp.Elective, true});
    TestDB::SetColumns(ItemType::Staff, camp.Campers[1], {{QStringLiteral("Active"), 0}});
    const QList<qint64> ids = EventsFixture::AllEventIds();
    QList<qint64> many = ids;
    for (qint64 missing = 1; missing <= 4000; ++missing) many << ids.back() + missing;
    const auto few = Events::CamperCounts(ids);
    const auto all = Events::CamperCounts(many);
    ASSERT_TRUE(few && all);
    EXPECT_EQ(all->size(), few->size()) << "events that are not there are not counted";
    qint64 total = 0;
    for (qint64 id : ids) {
        EXPECT_EQ(all->value(id, -1), few->value(id, -2)) << id;
        total += few->value(id);
    }
    EXPECT_GT(total, 0);
}

TEST_F(SignupLists, SignupEventsAndEventsToClose)
{
    auto rows = ListSignupEvents(camp.Elective, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 12u);  // the twelve electives; not the sign-up events (no places) nor the hidden one
    EXPECT_EQ(rows->front().EventID, camp.Electives[0]);
    EXPECT_EQ(rows->front().RequestCount, 9);  // Ann's hidden ticket keeps her request open
    // Without Show All only events with no camper yet: Elm's campers are on the swim of day 3 B.
    rows = ListSignupEvents(camp.Elective, false);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 11u);
    for (const SignupEventRow& row : *rows) EXPECT_NE(row.EventID, camp.Electives[10]);

    const auto counts = RequestCountsText(camp.Electives[0]);
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, QStringLiteral("1st: 3    2nd: 3    3rd: 3    "));

    const auto close = ListEventsToClose(camp.Elective);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->size(), 20u);  // twelve electives and eight sign-up events; not the second type's
    EXPECT_EQ(close->front().Limits, QStringLiteral("0/0/0"));
}

// A request is open while its camper holds no visible ticket on the event:
// each of a camper's requests counts, two tickets take one camper's request
// away once, and an event whose requests are all placed leaves the list.
TEST_F(SignupLists, OpenRequestsAreCountedPerEvent)
{
    const qint64 swim = camp.Electives[1], craft = camp.Electives[2];
    CamperTicket(swim, camp.Campers[3]);
    CamperTicket(swim, camp.Campers[3]);
    CamperTicket(swim, camp.Campers[5], true);
    for (int extra = 0; extra < 2; ++extra) Request(swim, camp.Campers[4], 4);
    for (qint64 kid : camp.Campers) CamperTicket(craft, kid);
    const auto rows = ListSignupEvents(camp.Elective, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 11u);
    EXPECT_EQ(rows->at(0).EventID, camp.Electives[0]);
    EXPECT_EQ(rows->at(1).EventID, swim);
    EXPECT_EQ(rows->at(1).RequestCount, 9 - 1 + 2);
    EXPECT_EQ(rows->at(2).EventID, camp.Electives[3]);
    for (const SignupEventRow& row : *rows) EXPECT_NE(row.EventID, craft);
}

// Lists whose event texts cannot be read fail with the one database
// message, never listing events without their names.
TEST_F(SignupLists, AFailedReadOfTheEventsTextsFailsTheLists)
{
    const TestDB::TableAway away(QStringLiteral("etype"));
    for (int list = 0; list < 2; ++list) {
        SCOPED_TRACE(list);
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_FALSE(list == 0 ? ListSignupEvents(camp.Elective, true).has_value()
                               : ListEventsToClose(camp.Elective).has_value());
        EXPECT_EQ(prompter->Seen().size(), 1u);
    }
}

TEST_F(SignupLists, ScheduledRequestsKeepTheirChoiceAndAreTestedAtTheirTime)
{
    const qint64 craft = camp.Electives[2];
    const qint64 ben = camp.Campers[1], cid = camp.Campers[2], dot = camp.Campers[3];
    // Ben holds an ordinary ticket then: refused, as is anyone without the update right.
    LogIn(3, false);
    EXPECT_EQ(ScheduleRequests({{cid, craft, 3}}, false).Outcome, Events::Outcome::Refused);
    LogIn();
    const ScheduleRequestsResult result = ScheduleRequests({{cid, craft, 3}, {ben, craft, 2}, {dot, craft, 1}}, false);
    EXPECT_EQ(result.Outcome, Events::Outcome::Done);
    EXPECT_EQ(result.Scheduled, 2);
    ASSERT_EQ(result.Refusals.size(), 1);
    EXPECT_TRUE(result.Refusals[0].startsWith(QStringLiteral("Camper is already scheduled at this time")));
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice FROM ctkt WHERE EventID=? AND CamperStaffID=? AND AutoSched=102"),
                    {craft, cid}),
              3);
}

TEST_F(SignupLists, WholeGroupsFollowTheEventType)
{
    EXPECT_EQ(SchedulesWholeGroups(camp.Elective), false);
    TestDB::SetColumns(ItemType::EType, camp.Elective, {{QStringLiteral("SchedCampersForGroup"), 1}});
    EXPECT_EQ(SchedulesWholeGroups(camp.Elective), true);
    EXPECT_EQ(SchedulesWholeGroups(camp.Elective + 99), false);  // gone: not grouped
}

TEST_F(SignupLists, HidingNeedsTheRightAndHidesAll)
{
    const QList<qint64> two{camp.Electives[0], camp.Electives[1]};
    LogIn(3, false);
    EXPECT_EQ(HideEvents(two), Events::Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM event WHERE HiddenEvent<>0")), 1);
    LogIn();
    EXPECT_EQ(HideEvents(two), Events::Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM event WHERE HiddenEvent<>0")), 3);
    EXPECT_EQ(ListEventsToClose(camp.Elective)->size(), 18u);
}

}  // namespace
