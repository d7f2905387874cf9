// The campers a printout of whole bunks covers, on the database alone.

#include "grid/SchedulePrint.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

// Checks SchedulePrint::CampersOfBunks, which fills the caller's list with the campers of the
// given bunks and returns whether it could read them. One test fixes the contents, the order and
// the number of queries, the other makes the query fail. The lists start with an ID that is not
// expected as a result, so a list that was replaced can be told from one left alone.
class PrintCampers : public DatabaseTest {};

TEST_F(PrintCampers, ActiveCampersBunkByBunkInTheGivenOrderByName)
{
    const Camp camp = MakeCamp();
    const qint64 b1 = camp.Bunks[0], b2 = camp.Bunks[1];
    const qint64 zed = Camper(QStringLiteral("Zed"), QStringLiteral("Adams"), b1);
    const qint64 amy = Camper(QStringLiteral("Amy"), QStringLiteral("Adams"), b1);
    // The same name again: the expected order of the two is the order they were made in.
    const qint64 amy2 = Camper(QStringLiteral("Amy"), QStringLiteral("Adams"), b1);
    const qint64 bo = Camper(QStringLiteral("Bo"), QStringLiteral("Baker"), b2);
    // Neither this inactive camper nor the counselor of the same bunk may appear in a result.
    Camper(QStringLiteral("Ina"), QStringLiteral("Active"), b1, {{QStringLiteral("Active"), 0}});
    Staff(QStringLiteral("Cal"), QStringLiteral("Counselor"), {{QStringLiteral("BunkID"), b1}});

    struct Case {
        QList<qint64> Bunks;
        QList<qint64> Expected;
    };
    // Zed is made first but listed last, which shows the sorting by name. A bunk given twice has
    // its campers listed twice, and an unknown bunk is a success with an empty list.
    const Case cases[] = {
        {{b1}, {amy, amy2, zed}},
        {{b2, b1}, {bo, amy, amy2, zed}},
        {{b1, b2, b1}, {amy, amy2, zed, bo, amy, amy2, zed}},
        {{b2 + 1000}, {}},
    };
    for (const Case& c : cases) {
        QList<qint64> ids{-1};
        EXPECT_TRUE(SchedulePrint::CampersOfBunks(c.Bunks, ids));
        EXPECT_EQ(ids, c.Expected) << c.Bunks.size() << " bunks";
    }

    // One query for any number of bunks; none for no bunk.
    QList<qint64> ids{-1};
    quint64 before = Data::DB->RoundTrips();
    EXPECT_TRUE(SchedulePrint::CampersOfBunks({b1, b2, b1}, ids));
    EXPECT_EQ(Data::DB->RoundTrips() - before, 1u);
    before = Data::DB->RoundTrips();
    EXPECT_TRUE(SchedulePrint::CampersOfBunks({}, ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(Data::DB->RoundTrips(), before);
}

TEST_F(PrintCampers, AFailedQueryLeavesTheListAlone)
{
    // The campers are read from staff, so the query fails while the table has another name.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staff TO staff_away"));
    QList<qint64> ids{7};
    bool read = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        read = SchedulePrint::CampersOfBunks({1}, ids);
    }
    // Renamed back before the checks.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staff_away TO staff"));
    EXPECT_FALSE(read);
    EXPECT_EQ(ids, QList<qint64>{7});
}

}  // namespace
