// The better-locations list: strictly better quality, a free location, the
// area rule (area 0 counts as one area), hidden events and continuations left
// out; the move, its right and the moves that cannot be made.

#include "model/tickets_fixture.h"
#include "scheduling/BetterLocations.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace TicketsFixture;
using namespace Scheduling;

// The fixture gives the camp's own activity location a quality of 2 and a location in area 0. A
// test can then tell from the numbers alone what must be offered: quality 3 or more counts as
// better, 2 or less does not.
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
    // Gives an activity a new location of the same name, by default the camp's activity, so that
    // it can be a target for that activity's events. The id returned is the ActLocID, as the
    // offers name it, not the LocID of the location made on the way.
    qint64 Place(const QString& name, qint64 quality, qint64 areaId, qint64 actId = 0)
    {
        return ActLoc(actId ? actId : camp.Act, name,
                      {{QStringLiteral("LocID"), Location(name, areaId)}, {QStringLiteral("LocationQuality"), quality}});
    }
    // Keeps only the event and target of each row, in list order, so the tests also pin the order
    // of the offers. A list that fails to load gives an empty vector, but the expectation above
    // has failed by then, so it can't pass as "no offers".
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

// The candidates have qualities 2, 5, 9 and 7 against the event's 2. Equal fails the strict
// comparison, Busy is occupied, and Far lies in another area and so appears only when the area
// rule is off.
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
    // Place returned Busy's ActLocID, so the shared LocID has to be read back from its row.
    Data::RowSet loc = PeopleFixture::Select(QStringLiteral("SELECT LocID FROM actloc WHERE ActLocID=?"), {busy});
    // Pool and Busy are now two activity locations on one LocID. The clash can only be found by
    // comparing locations, since the two ActLocIDs differ.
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
    // This target would suit every event below, so an event missing from the offers was left out
    // for its own sake and not for want of a better place.
    Place(QStringLiteral("Better"), 5, 0);
    const qint64 first = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    const qint64 next = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    Chain(first, next);
    Event(camp.ActLoc, camp.EType, 2, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}});
    Event(camp.ActLoc, camp.EType, 9, camp.Periods[0]);
    // The range shrinks to day 2 alone, which drops the event on day 9. With the hidden event and
    // the continuation gone too, only the first event of the chain is left.
    Data::DayBegin = 2;
    Data::DayEnd = 2;
    const auto offers = Offers(true);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].first, first);
}

TEST_F(BetterLocations, MoveTakesTheTargetAndNeedsTheUpdateRight)
{
    const qint64 better = Place(QStringLiteral("Better"), 5, 0);
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    EXPECT_EQ(MoveToBetterLocation(0, better), Events::Outcome::NothingToDo);
    // The image is taken before the refused attempts, so the comparison after them covers both.
    const QStringList events = TableImages("event", "EventID");
    LogIn(3, false);
    EXPECT_EQ(MoveToBetterLocation(event, better), Events::Outcome::Refused);
    Data::AdminPriv = true;  // the administrator right alone moves nothing either
    EXPECT_EQ(MoveToBetterLocation(event, better), Events::Outcome::Refused);
    EXPECT_EQ(TableImages("event", "EventID"), events);
    EXPECT_TRUE(LogRows().empty());
    LogIn();
    EXPECT_EQ(MoveToBetterLocation(event, better), Events::Outcome::Done);
    // Count returns the single number the query selects, here the ActLocID itself and not a number
    // of rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {event}), better);
    // The event now has quality 5 and the location it left has 2, so nothing better remains.
    EXPECT_TRUE(Offers(true).empty());
}

// A move that cannot be made passes its outcome on and writes nothing: the
// event or the target removed by another user after the list was read, or a
// save the server refuses (told by the save itself).
TEST_F(BetterLocations, AMoveThatCannotBeMadeTellsItsOutcomeAndWritesNothing)
{
    const qint64 better = Place(QStringLiteral("Better"), 5, 0);
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    const qint64 goneEvent = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    const qint64 goneTarget = Place(QStringLiteral("Gone"), 6, 0);
    const auto offers = Offers(true);
    // Two events on different days times two targets, of quality 5 and 6, make four offers. This
    // proves that the rows deleted next really were on the list.
    ASSERT_EQ(offers.size(), 4u);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM event WHERE EventID=?"), {goneEvent}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM actloc WHERE ActLocID=?"), {goneTarget}));

    const struct {
        const char* name;
        qint64 eventId, target;
        bool refusedByServer;
        Events::Outcome expected;
    } cases[] = {
        {"the event is gone", goneEvent, better, false, Events::Outcome::NothingToDo},
        {"the target is gone", event, goneTarget, false, Events::Outcome::NothingToDo},
        {"the save is refused", event, better, true, Events::Outcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with one cached row, so the count of 1 at the end can't come from an
        // earlier case.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq")));
        CacheQuality(event, 1, QStringLiteral("kept"));
        const QStringList events = TableImages("event", "EventID");
        {
            ScopedPrompter prompter;
            // The optional installs the refusal for the last case only. Leaving the block removes
            // it before the tables are read and before the next case.
            std::optional<ServerRefusal> refusal;
            if (c.refusedByServer) {
                refusal.emplace(QStringLiteral("BEFORE UPDATE ON event"));
                prompter->Expect(QStringLiteral("Unable to save record"), 1, kIconStop);
            }
            EXPECT_EQ(MoveToBetterLocation(c.eventId, c.target), c.expected);
        }
        EXPECT_EQ(TableImages("event", "EventID"), events);
        EXPECT_TRUE(LogRows().empty());
        // Nothing to take over: the event's cached quality stays as well.
        if (!c.refusedByServer) { EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1); }
    }
}

}  // namespace
