// The activity of an activity-location read so that a failure can be told
// apart from a missing row.

#include "data/Lookups.h"

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

class ActOfActLoc : public DatabaseTest {};

TEST_F(ActOfActLoc, TheActivityZeroOrAFailure)
{
    const Camp camp = MakeCamp();
    EXPECT_EQ(ReadActIDOfActLoc(camp.ActLoc), camp.Act);
    EXPECT_EQ(ReadActIDOfActLoc(camp.ActLoc + 1000), 0);

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc TO actloc_away"));
    std::optional<qint64> failed = 1;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = ReadActIDOfActLoc(camp.ActLoc);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc_away TO actloc"));
    EXPECT_FALSE(failed.has_value());
}

}  // namespace
