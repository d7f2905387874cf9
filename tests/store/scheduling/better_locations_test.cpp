// The better-locations list: strictly better quality, a free location, the
// area rule (area 0 counts as one area), hidden events and continuations left
// out; the move and its right.

#include "model/events_fixture.h"
#include "scheduling/BetterLocations.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

class BetterLocations : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        north = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
        home = Location(QStringLiteral("Field"), 0);
        TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), home},
                                                           {QStringLiteral("LocationQuality"), 2}});
    }
    qint64 Location(const QString& name, qint64 areaId)
    {
        return Make(ItemType::Loc, {{QStringLiteral("Name"), name}, {QStringLiteral("AreaID"), areaId}});
    }
    qint64 Place(const QString& name, qint64 quality, qint64 areaId, qint64 actId = 0)
    {
        return ActLoc(actId ? actId : camp.Act, name,
                      {{QStringLiteral("LocID"), Location(name, areaId)}, {QStringLiteral("LocationQuality"), quality}});
    }
    std::vector<std::pair<qint64, qint64>> Offers(bool sameArea)
    {
        std::vector<std::pair<qint64, qint64>> offers;
        const auto rows = ListBetterLocations(sameArea);
        EXPECT_TRUE(rows);
        if (rows)
            for (const BetterLocation& row : *rows) offers.emplace_back(row.EventID, row.MoveToActLocID);
        return offers;
    }
    Camp camp;
    qint64 north = 0;
    qint64 home = 0;
};

TEST_F(BetterLocations, OnlyStrictlyBetterFreeLocations)
{
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    Place(QStringLiteral("Equal"), 2, 0);
    const qint64 better = Place(QStringLiteral("Better"), 5, 0);
    const qint64 busy = Place(QStringLiteral("Busy"), 9, 0);
    const qint64 farAway = Place(QStringLiteral("Far"), 7, north);
    // Busy's location is used in that period by a hidden event of another activity.
    const qint64 other = Act(QStringLiteral("Swim"));
    const qint64 pool = ActLoc(other, QStringLiteral("Pool"));
    Data::RowSet loc = PeopleFixture::Select(QStringLiteral("SELECT LocID FROM actloc WHERE ActLocID=?"), {busy});
    TestDB::SetColumns(ItemType::ActLoc, pool, {{QStringLiteral("LocID"), loc.Column(0).IntegerValue()}});
    Event(pool, 0, 2, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});

    EXPECT_EQ(Offers(true), (std::vector<std::pair<qint64, qint64>>{{event, better}}));
    EXPECT_EQ(Offers(false), (std::vector<std::pair<qint64, qint64>>{{event, better}, {event, farAway}}));

    const auto rows = ListBetterLocations(true);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_TRUE((*rows)[0].Text.startsWith(QStringLiteral("ArcheryReg Range   Week 1 Tue 7/2 1   ")));
    EXPECT_TRUE((*rows)[0].Text.endsWith(QStringLiteral("  --> Better")));
}

TEST_F(BetterLocations, HiddenContinuedAndOutOfRangeEventsAreNotListed)
{
    Place(QStringLiteral("Better"), 5, 0);
    const qint64 first = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    const qint64 next = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    Chain(first, next);
    Event(camp.ActLoc, camp.EType, 2, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}});
    Event(camp.ActLoc, camp.EType, 9, camp.Periods[0]);
    Data::DayBegin = 2;
    Data::DayEnd = 2;
    const auto offers = Offers(true);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].first, first);
}

TEST_F(BetterLocations, MoveTakesTheTargetAndNeedsTheRight)
{
    const qint64 better = Place(QStringLiteral("Better"), 5, 0);
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    EXPECT_EQ(MoveToBetterLocation(0, better), Events::Outcome::NothingToDo);
    LogIn(3, false);
    EXPECT_EQ(MoveToBetterLocation(event, better), Events::Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {event}), camp.ActLoc);
    LogIn();
    EXPECT_EQ(MoveToBetterLocation(event, better), Events::Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {event}), better);
    EXPECT_TRUE(Offers(true).empty());
}

}  // namespace
