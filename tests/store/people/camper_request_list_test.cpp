// A camper's request list: order, scheduled rows (hidden tickets too, other
// campers' tickets not), choices outside 1 to 3 listed but not counted, and
// the info line's shares.

#include "model/events_fixture.h"
#include "people/CamperRequestList.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using People::ChoiceShareText;
using People::ChoiceTally;

// One row of the share table: the tallies for choices 1, 2 and 3, each written as listed, then
// scheduled, and the text the info line must show for them.
struct ShareCase {
    const char* Name;
    std::array<ChoiceTally, 3> Choices;
    const char* Text;
};

TEST(CamperRequestShares, InfoLineTable)
{
    // A share is scheduled out of listed, in whole percent: {4, 3} gives 75%, {3, 1} rounds down
    // to 33% and {3, 2} up to 67%. A choice with nothing listed is left out, so no division by
    // zero arises, while one that is listed but never scheduled still shows as 0%.
    const ShareCase cases[] = {
        {"three of four, one of four", {{{4, 3}, {4, 1}, {0, 0}}}, "1: 75%      2: 25%"},
        {"none of four shows 0", {{{4, 0}, {0, 0}, {0, 0}}}, "1: 0%"},
        {"only the third", {{{0, 0}, {0, 0}, {2, 2}}}, "3: 100%"},
        {"thirds round", {{{3, 1}, {3, 2}, {2, 1}}}, "1: 33%      2: 67%      3: 50%"},
        {"nothing listed", {{{0, 0}, {0, 0}, {0, 0}}}, ""},
    };
    for (const ShareCase& c : cases) EXPECT_EQ(ChoiceShareText(c.Choices), QLatin1String(c.Text)) << c.Name;
}

TEST(CamperRequestShares, ActivityCellHasABlankBeforeTheTypeName)
{
    EXPECT_EQ(People::RequestActivityText(QStringLiteral("Archery"), QStringLiteral("Reg")), QStringLiteral("Archery Reg"));
    EXPECT_EQ(People::RequestActivityText(QStringLiteral("Archery"), QString()), QStringLiteral("Archery"));
}

class CamperRequestListTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        kid = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), camp.Bunks[0]);
        other = Camper(QStringLiteral("Ben"), QStringLiteral("Kid"), camp.Bunks[0]);
    }
    // Stores one request and returns its id. The choice is stored as given, which lets a test use
    // 4.
    qint64 Request(qint64 eventId, qint64 camper, qint64 choice)
    {
        return Make(ItemType::Request, {{QStringLiteral("EventID"), eventId},
                                        {QStringLiteral("CamperStaffID"), camper},
                                        {QStringLiteral("Choice"), choice}});
    }
    Camp camp;
    qint64 kid = 0, other = 0;
};

TEST_F(CamperRequestListTest, RowsInDayPeriodChoiceOrderWithTheirTicketsAndTallies)
{
    // The events are made out of day and period order, and so are the requests below, so rows that
    // merely came back in the order of storing would fail.
    const qint64 late = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    const qint64 hiddenTicket = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 untyped = Event(camp.ActLoc, 0, 2, camp.Periods[1]);
    const qint64 early = Event(camp.ActLoc, camp.OverlayEType, 2, camp.Periods[0]);
    const qint64 othersOnly = Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]);
    Request(late, kid, 4);
    Request(untyped, kid, 2);
    Request(hiddenTicket, kid, 1);
    Request(early, kid, 3);
    Request(early, kid, 1);  // two choices on one event
    // Both campers cross over here: Ann asks for an event only Ben has a ticket for, and Ben asks
    // for one that Ann has.
    Request(othersOnly, kid, 1);
    Request(late, other, 1);
    CamperTicket(hiddenTicket, kid, true);
    CamperTicket(early, kid);
    CamperTicket(late, kid);
    CamperTicket(othersOnly, other);

    const std::optional<People::CamperRequestList> list = People::LoadCamperRequests(kid);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->CamperName, QStringLiteral("Ann Kid"));
    ASSERT_EQ(list->Rows.size(), 6u);
    // Pairs of choice and scheduled event, 0 meaning not scheduled. Day 2 period 1 comes first
    // with choices 1 and 3, then day 2 period 2 with two events sorted by choice, then day 3.
    const std::pair<qint64, qint64> expected[] = {{1, early}, {3, early}, {1, hiddenTicket}, {2, 0}, {4, late}, {1, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list->Rows[i].Choice, expected[i].first) << i;
        EXPECT_EQ(list->Rows[i].ScheduledEventID, expected[i].second) << i;
    }
    EXPECT_EQ(list->Rows[0].Activity, QStringLiteral("Archery Trip"));
    EXPECT_EQ(list->Rows[3].Activity, QStringLiteral("Archery")) << "an event without a type";
    EXPECT_TRUE(list->Rows[0].DayTime.endsWith(QStringLiteral(" 1"))) << list->Rows[0].DayTime.toStdString();
    EXPECT_TRUE(list->Rows[2].DayTime.endsWith(QStringLiteral(" 2")));
    // Choice 1 was asked for early, hiddenTicket and othersOnly; the first two have Ann's ticket,
    // hence 2 of 3 and the 67% below.
    EXPECT_EQ(list->Choices[0].Listed, 3);
    EXPECT_EQ(list->Choices[0].Scheduled, 2);
    EXPECT_EQ(list->Choices[1].Listed, 1);
    EXPECT_EQ(list->Choices[1].Scheduled, 0);
    EXPECT_EQ(list->Choices[2].Listed, 1);
    EXPECT_EQ(list->Choices[2].Scheduled, 1) << "choice 4 is listed but not counted";
    EXPECT_EQ(ChoiceShareText(list->Choices), QStringLiteral("1: 67%      2: 0%      3: 100%"));
}

TEST_F(CamperRequestListTest, ACamperWithoutRequestsHasNoRowsAndNoName)
{
    const std::optional<People::CamperRequestList> list = People::LoadCamperRequests(other);
    // Having no requests is a present but empty result. Ben's name stays empty although his record
    // exists.
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->Rows.empty());
    EXPECT_TRUE(list->CamperName.isEmpty());
}

}  // namespace
