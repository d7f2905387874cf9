// A person's bunk as the grid's hover and printing read it: the bunk, 0
// without one or without a row, and nothing after a failed query.

#include "model/People.h"

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

class PersonBunk : public DatabaseTest {};

TEST_F(PersonBunk, TheBunkZeroOrAFailure)
{
    const Camp camp = MakeCamp();
    const qint64 camper = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), camp.Bunks[1]);
    const qint64 staff = Staff(QStringLiteral("Sue"), QStringLiteral("Staff"));
    EXPECT_EQ(People::PersonBunkID(camper), camp.Bunks[1]);
    EXPECT_EQ(People::PersonBunkID(staff), 0);
    EXPECT_EQ(People::PersonBunkID(camper + 1000), 0);

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staff TO staff_away"));
    std::optional<qint64> failed = 1;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = People::PersonBunkID(camper);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staff_away TO staff"));
    EXPECT_FALSE(failed.has_value());
}

}  // namespace
