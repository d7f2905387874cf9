// The activity-location sets the selection panel opens, on the database
// alone: by event type and by department, within the days, each once, by
// activity and activity-location name.

#include "grid/ActLocSets.h"

#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

class ActLocSetsTest : public DatabaseTest {};

TEST_F(ActLocSetsTest, ActivityLocationsOfATypeOrADepartmentInTheDays)
{
    const Camp camp = MakeCamp();
    const qint64 p = camp.Periods[0];
    const qint64 water = Dept(QStringLiteral("Water"));
    const qint64 boating = Act(QStringLiteral("Boating"), water);
    const qint64 lake = ActLoc(boating, QStringLiteral("Lake"));
    const qint64 bay = ActLoc(boating, QStringLiteral("Bay"));
    const qint64 swim = ActLoc(Act(QStringLiteral("Archery Swim"), water), QStringLiteral("Pool"));
    const qint64 trip = EType(QStringLiteral("Trip"));
    // Boating twice at the lake, once at the bay; the pool on a trip; the
    // range (Sports) out of the days and on a trip.
    Event(lake, camp.EType, 2, p);
    Event(lake, camp.EType, 3, p);
    Event(bay, camp.EType, 4, p);
    Event(swim, trip, 3, p);
    Event(camp.ActLoc, trip, 9, p);

    struct Case {
        const char* Name;
        bool (*Read)(qint64, qint64, qint64, QList<qint64>&);
        qint64 Key, DayBegin, DayEnd;
        QList<qint64> Expected;
    };
    const Case cases[] = {
        {"a department, by activity then place", ActLocSets::ActLocsOfDept, water, 0, 8, {swim, bay, lake}},
        {"a department in fewer days", ActLocSets::ActLocsOfDept, water, 3, 3, {swim, lake}},
        {"an event type", ActLocSets::ActLocsOfEType, camp.EType, 0, 8, {bay, lake}},
        {"a type on a day past the range", ActLocSets::ActLocsOfEType, trip, 0, 8, {swim}},
        {"a type with the day in range", ActLocSets::ActLocsOfEType, trip, 0, 9, {camp.ActLoc, swim}},
        {"a department without events", ActLocSets::ActLocsOfDept, camp.Dept, 0, 8, {}},
    };
    for (const Case& c : cases) {
        QList<qint64> ids{-1};
        EXPECT_TRUE(c.Read(c.Key, c.DayBegin, c.DayEnd, ids)) << c.Name;
        EXPECT_EQ(ids, c.Expected) << c.Name;
    }

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc TO actloc_away"));
    QList<qint64> ids{-1};
    bool read = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        read = ActLocSets::ActLocsOfDept(water, 0, 8, ids);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc_away TO actloc"));
    EXPECT_FALSE(read);
    EXPECT_EQ(ids, QList<qint64>{-1});
}

}  // namespace
