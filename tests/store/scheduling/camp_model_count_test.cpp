// The scheduling steps' in-memory camper count against the database's count
// (Events::CamperCounts), on an event whose campers come every way the count
// tells apart: tickets visible and hidden, active and inactive holders, bunk
// campers busy elsewhere, away, of staff type or of a bunk that is gone. The
// counts of a day range (Events::CamperCountsOfDays) against both of the
// database's counts.

#include "model/events_fixture.h"

#include "model/CamperCount.h"
#include "model/EventTexts.h"
#include "scheduling/CampModel.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using Scheduling::Detail::CampModel;

// The bunk campers GetEventCamperCount counts on the event: its count less
// the event's visible tickets.
qint64 StoredBunkCampers(qint64 event)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT GetEventCamperCount(?) - GetCtktCount(?)"),
                                {event, event}));
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

class CampModelCount : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
    }
    // Every event's count from a freshly loaded model, the model given and
    // the database agree.
    void ExpectSameCounts(const CampModel& model)
    {
        const QList<qint64> ids = EventsFixture::AllEventIds();
        const auto counts = Events::CamperCounts(ids);
        ASSERT_TRUE(counts);
        const auto season = Events::CamperCountsOfDays(0, Data::MaxDay);
        ASSERT_TRUE(season);
        CampModel fresh;
        ASSERT_TRUE(fresh.Load());
        for (const qint64 id : ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(model.CamperCount(id), counts->value(id, -1));
            EXPECT_EQ(fresh.CamperCount(id), counts->value(id, -1));
            EXPECT_EQ(Events::CamperCount(id), counts->value(id, -1));
            EXPECT_EQ(season->Campers.value(id, -1), counts->value(id, -1));
            EXPECT_EQ(season->BunkMembers.value(id), StoredBunkCampers(id));
        }
    }
    Camp camp;
};

TEST_F(CampModelCount, TheModelCountsWhatTheDatabaseCounts)
{
    const qint64 cabin1 = camp.Bunks[0];
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 other = Event(camp.ActLoc, camp.OverlayEType, 2, camp.Periods[1]);
    const qint64 hiddenEvent = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1], {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 earlier = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    BunkTicket(event, cabin1);
    BunkTicket(event, cabin1);  // the bunk twice: its campers once
    const qint64 gone = Bunk(QStringLiteral("Gone"), 3);
    BunkTicket(event, gone);

    // Counted through a ticket: without a bunk, arriving the next day, a staff member.
    CamperTicket(event, Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), 0));
    CamperTicket(event, Camper(QStringLiteral("Fay"), QStringLiteral("Hill"), camp.Bunks[1],
                               {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}}));
    CamperTicket(event, Staff(QStringLiteral("Sal"), QStringLiteral("Tam")));
    // Not counted through a ticket: hidden, or inactive.
    CamperTicket(event, Camper(QStringLiteral("Ina"), QStringLiteral("Kay"), 0, {{QStringLiteral("Active"), 0}}));
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), cabin1);
    // Counted through the bunk: only a hidden ticket here, a ticket in another period.
    CamperTicket(event, Camper(QStringLiteral("Gil"), QStringLiteral("Ivy"), cabin1), true);
    CamperTicket(earlier, Camper(QStringLiteral("Kim"), QStringLiteral("Nye"), cabin1));
    // Not counted through the bunk: inactive, busy at another event of the
    // period (a hidden one too), away that day, staff, the bunk row gone.
    Camper(QStringLiteral("Hal"), QStringLiteral("Jay"), cabin1, {{QStringLiteral("Active"), 0}});
    CamperTicket(other, Camper(QStringLiteral("Di"), QStringLiteral("Fox"), cabin1));
    CamperTicket(hiddenEvent, Camper(QStringLiteral("Jo"), QStringLiteral("Lin"), cabin1));
    Camper(QStringLiteral("Ed"), QStringLiteral("Gray"), cabin1, {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}});
    Camper(QStringLiteral("Lu"), QStringLiteral("Orr"), cabin1, {{QStringLiteral("EndDate"), SQLDate(DateOfDay(1))}});
    Staff(QStringLiteral("Sam"), QStringLiteral("Ray"), {{QStringLiteral("BunkID"), cabin1}});
    Camper(QStringLiteral("Max"), QStringLiteral("Poe"), gone);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM bunk WHERE BunkID=?"), {gone}));

    const auto counts = Events::CamperCounts({event, other, hiddenEvent, earlier, 999999});
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->value(event), 6) << "Cy, Fay, Sal; Ann, Gil, Kim";
    EXPECT_EQ(counts->value(other), 1);
    EXPECT_EQ(counts->value(hiddenEvent), 1);
    EXPECT_FALSE(counts->contains(999999));
    EXPECT_EQ(Events::CamperCount(999999), 0);

    CampModel model;
    ASSERT_TRUE(model.Load());
    ExpectSameCounts(model);

    // A ticket the model places moves Ann off the event's bunk count, in the
    // model as on the database once written.
    EXPECT_EQ(model.AddCamperTicket(other, ann, false, 1, 1), 1);
    EXPECT_EQ(model.CamperCount(event), 5);
    CamperTicket(other, ann);
    ExpectSameCounts(model);
}

// A range's counts are its events' counts one by one, each of the two ways
// the database counts: the program's, and the stored function's, which takes
// a camper arriving later on the event's day as in camp then.
TEST_F(CampModelCount, TheCountsOfADayRangeAreThoseOfItsEvents)
{
    const qint64 cabin = camp.Bunks[0];
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 sameTime = Event(camp.ActLoc, camp.OverlayEType, 2, camp.Periods[1]);
    const qint64 nextDay = Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]);
    const qint64 outside = Event(camp.ActLoc, camp.EType, 4, camp.Periods[1]);
    for (const qint64 bunked : {event, nextDay, outside}) BunkTicket(bunked, cabin);
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), cabin);
    Camper(QStringLiteral("Ada"), QStringLiteral("Cole"), cabin,
           {{QStringLiteral("StartDate"), SQLDate(DateOfDay(2)) + QStringLiteral(" 10:00:00")}});
    CamperTicket(sameTime, Camper(QStringLiteral("Bo"), QStringLiteral("Dale"), cabin));
    CamperTicket(event, Camper(QStringLiteral("Ina"), QStringLiteral("Kay"), 0, {{QStringLiteral("Active"), 0}}));

    const auto range = Events::CamperCountsOfDays(2, 3);
    ASSERT_TRUE(range);
    const auto counts = Events::CamperCounts({event, sameTime, nextDay});
    ASSERT_TRUE(counts);
    const struct {
        const char* Name;
        qint64 Event;
        qint64 Campers, BunkMembers;
    } cases[] = {
        {"Ann; Ada arrives after the day began, Bo is busy, Ina inactive", event, 1, 2},
        {"Bo's ticket", sameTime, 1, 0},
        {"Ann, Ada and Bo", nextDay, 3, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(range->Campers.value(k.Event, -1), k.Campers);
        EXPECT_EQ(counts->value(k.Event, -1), k.Campers);
        EXPECT_EQ(range->BunkMembers.value(k.Event), k.BunkMembers);
        EXPECT_EQ(StoredBunkCampers(k.Event), k.BunkMembers);
    }
    EXPECT_FALSE(range->Campers.contains(outside));
    EXPECT_FALSE(range->BunkMembers.contains(outside));
}

}  // namespace
