// Name lookups of the records events refer to, the activity-location memo, the
// period-name cache and the period headers.

#include "model/events_fixture.h"

#include "model/Events.h"

using namespace EventsFixture;

namespace {

// Checks the lookups that turn ids into names, and when they answer from memory instead of the
// database. Events keeps two shared stores: a memo of the last activity-location call, and a cache
// of period names with the ids of the first and last period. The tests tell a remembered answer
// from a fresh one by comparing the number of round trips before and after a call, or by renaming
// a row behind the store's back. Failed queries and unknown ids are checked for the text they give
// and for what they leave in the stores.
class EventNamesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
    }
};

TEST_F(EventNamesTest, EachLookupReadsItsOwnColumnAndGivesEmptyTextForAnUnknownKey)
{
    const qint64 dept = Dept(QStringLiteral("Water"), {{QStringLiteral("Description"), QStringLiteral("Waterfront")}});
    // Name, abbreviation and description all differ, so a lookup that reads the wrong column
    // cannot pass by chance.
    const qint64 act = Act(QStringLiteral("Canoe"), dept,
                           {{QStringLiteral("Abbrev"), QStringLiteral("CAN")},
                            {QStringLiteral("Description"), QStringLiteral("Canoeing on the lake")}});
    const qint64 type = EType(QStringLiteral("Reg"), {{QStringLiteral("Description"), QStringLiteral("Regular")}});
    // The accented letters check that text beyond ASCII comes back from the database unchanged.
    const qint64 bunk = Bunk(QStringLiteral("Cabin \u00c9t\u00e9"), 1);

    struct Case {
        const char* name;
        // The lookups share one signature, so a plain function pointer lets a single loop run them
        // all.
        QString (*lookup)(qint64);
        qint64 id;
        QString expected;
    };
    const Case cases[] = {
        {"GetActName", Events::GetActName, act, QStringLiteral("Canoe")},
        {"GetActAbbrev", Events::GetActAbbrev, act, QStringLiteral("CAN")},
        {"GetActDescription", Events::GetActDescription, act, QStringLiteral("Canoeing on the lake")},
        {"GetETypeName", Events::GetETypeName, type, QStringLiteral("Reg")},
        {"GetETypeDescription", Events::GetETypeDescription, type, QStringLiteral("Regular")},
        {"GetBunkName", Events::GetBunkName, bunk, QStringLiteral("Cabin \u00c9t\u00e9")},
        {"GetDeptDescription", Events::GetDeptDescription, dept, QStringLiteral("Waterfront")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lookup(c.id), c.expected) << c.name;
        EXPECT_EQ(c.lookup(c.id + 1000), QString()) << c.name << " of an unknown key";
    }
}

TEST_F(EventNamesTest, ActLocNameAnswersARepeatedCallFromItsMemo)
{
    const qint64 act = Act(QStringLiteral("Archery"));
    const qint64 actLoc = ActLoc(act, QStringLiteral("Range"));

    // The memo starts as (0, false, empty): the first such call runs no query.
    quint64 before = PeopleFixture::RoundTrips();
    EXPECT_EQ(Events::GetActLocName(0, false), QString());
    EXPECT_EQ(PeopleFixture::RoundTrips(), before);

    EXPECT_EQ(Events::GetActLocName(actLoc, false), QStringLiteral("Range"));
    // The flag is part of the memo's key.
    EXPECT_EQ(Events::GetActLocName(actLoc, true), QStringLiteral("Archery Range"));
    // The memo holds a single call. The answer with the activity has replaced the one without it,
    // so asking again without the activity has to run a query, which is how the last check gets
    // the new name.
    EXPECT_EQ(Events::LastActLocID, actLoc);
    EXPECT_TRUE(Events::LastActLocWithAct);

    // A renamed location keeps its old name for a repeated call ...
    ASSERT_TRUE(TestDB::SetColumns(ItemType::ActLoc, actLoc, {{QStringLiteral("Name"), QStringLiteral("Field")}}));
    // The counter is read again after the update, so that nothing but the repeated lookup lies
    // between the two readings.
    before = PeopleFixture::RoundTrips();
    EXPECT_EQ(Events::GetActLocName(actLoc, true), QStringLiteral("Archery Range"));
    EXPECT_EQ(PeopleFixture::RoundTrips(), before);
    // ... and the new one as soon as the arguments differ.
    EXPECT_EQ(Events::GetActLocName(actLoc, false), QStringLiteral("Field"));
}

TEST_F(EventNamesTest, ActLocNameWithAnActivityWithoutNameStartsWithTheBlank)
{
    const qint64 act = Act(QStringLiteral("X"), 0, {{QStringLiteral("Name"), QString()}});
    const qint64 actLoc = ActLoc(act, QStringLiteral("Lake"));
    // The blank between activity and location is added even when the activity's name is empty, and
    // it is not trimmed away.
    EXPECT_EQ(Events::GetActLocName(actLoc, true), QStringLiteral(" Lake"));
    // A location whose activity row is missing reads the same way.
    const qint64 orphan = ActLoc(act + 100, QStringLiteral("Hill"));
    // The location is still found without its activity, so a dangling reference costs the first
    // word and not the whole name.
    EXPECT_EQ(Events::GetActLocName(orphan, true), QStringLiteral(" Hill"));
}

TEST_F(EventNamesTest, AFailedQueryGivesEmptyTextAndLeavesTheMemo)
{
    const qint64 act = Act(QStringLiteral("Archery"));
    const qint64 actLoc = ActLoc(act, QStringLiteral("Range"));
    ASSERT_EQ(Events::GetActLocName(actLoc, true), QStringLiteral("Archery Range"));

    // Both tables go away because the two lookups that must fail read different ones:
    // GetActLocName needs actloc and GetActName needs act.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc TO actloc_away, act TO act_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        // An id other than the remembered one is needed here, as the memo would otherwise answer
        // and no query would fail.
        EXPECT_EQ(Events::GetActLocName(actLoc + 1, false), QString());
        EXPECT_EQ(Events::GetActName(act), QString());
        // The memo still answers the last call that ran its query.
        EXPECT_EQ(Events::GetActLocName(actLoc, true), QStringLiteral("Archery Range"));
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE actloc_away TO actloc, act_away TO act"));
    // Still the old id and not actLoc + 1: a failed query does not write its arguments into the
    // memo.
    EXPECT_EQ(Events::LastActLocID, actLoc);
}

// The grid's status line names the period once: a camp that calls its
// periods "Period 1" reads "Period 1", not "Period Period 1".
TEST(PeriodWords, TheWordPeriodIsNotRepeated)
{
    // The word is recognized in any case, as in "period two", but only as a whole word, so
    // "Periodic Swim" still gets the prefix. An empty name leaves the prefix with its trailing
    // blank.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Period 1"},           {"Morning", "Period Morning"}, {"Period 1", "Period 1"},
        {"period two", "period two"}, {"Periodic Swim", "Period Periodic Swim"}, {"", "Period "},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(Events::PeriodWords(QLatin1String(name)), QLatin1String(shown)) << name;
}

TEST_F(EventNamesTest, PeriodNamesComeFromTheCacheRefilledOnlyForAMissingPeriod)
{
    // The periods are inserted out of order, so neither the ids nor the order of insertion can
    // pass for the sort number: first and last must be Early (1) and Late (9).
    const qint64 late = Period(QStringLiteral("Late"), 9);
    const qint64 early = Period(QStringLiteral("Early"), 1);
    const qint64 middle = Period(QStringLiteral("Middle"), 5);

    // Invalid ids run no query, even without a cache.
    quint64 before = PeopleFixture::RoundTrips();
    EXPECT_EQ(Events::GetPeriodName(0), QStringLiteral("<Invalid PeriodID>"));
    EXPECT_EQ(Events::GetPeriodName(-3), QStringLiteral("<Invalid PeriodID>"));
    EXPECT_EQ(PeopleFixture::RoundTrips(), before);

    EXPECT_EQ(Events::GetPeriodName(middle), QStringLiteral("Middle"));
    // One round trip loads the whole table, which is why the other two periods cost nothing
    // afterwards.
    EXPECT_EQ(PeopleFixture::RoundTrips(), before + 1);
    EXPECT_EQ(Events::FirstPeriodID, early);
    EXPECT_EQ(Events::LastPeriodID, late);
    ASSERT_NE(Events::PeriodNameCache, nullptr);
    EXPECT_EQ(Events::PeriodNameCache->size(), 3);

    // Cached periods cost nothing; a renamed one keeps its cached name.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Period, early, {{QStringLiteral("Name"), QStringLiteral("Dawn")}}));
    before = PeopleFixture::RoundTrips();
    EXPECT_EQ(Events::GetPeriodName(early), QStringLiteral("Early"));
    EXPECT_EQ(Events::GetPeriodName(late), QStringLiteral("Late"));
    EXPECT_EQ(PeopleFixture::RoundTrips(), before);

    // A period that does not exist refills on every lookup and answers "?";
    // the refill picks up the new name.
    EXPECT_EQ(Events::GetPeriodName(late + 100), QStringLiteral("?"));
    EXPECT_EQ(Events::GetPeriodName(late + 100), QStringLiteral("?"));
    // The unknown id is not remembered as missing, so its two lookups cost one refill each.
    EXPECT_EQ(PeopleFixture::RoundTrips(), before + 2);
    EXPECT_EQ(Events::GetPeriodName(early), QStringLiteral("Dawn"));

    // An added period is found by its first lookup.
    const qint64 added = Period(QStringLiteral("Evening"), 12);
    EXPECT_EQ(Events::GetPeriodName(added), QStringLiteral("Evening"));
    // The refill also moves the last period on, as 12 sorts after the 9 of Late.
    EXPECT_EQ(Events::LastPeriodID, added);
}

TEST_F(EventNamesTest, AnEmptyPeriodTableClearsTheFirstPeriodButKeepsTheLast)
{
    const qint64 only = Period(QStringLiteral("Only"), 1);
    // Fills the cache and both ids directly, so the test starts from known values before the table
    // is emptied.
    Events::UpdatePeriodNameCache();
    ASSERT_EQ(Events::FirstPeriodID, only);
    ASSERT_EQ(Events::LastPeriodID, only);

    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM period")));
    // An id the cache does not know is needed to start a refill; asking for the deleted period now
    // would still find its cached name.
    EXPECT_EQ(Events::GetPeriodName(only + 1), QStringLiteral("?"));
    EXPECT_EQ(Events::FirstPeriodID, 0);
    // After an empty refill FirstPeriodID is 0 while LastPeriodID still holds the deleted period,
    // so the first id is the one that tells that no periods exist.
    EXPECT_EQ(Events::LastPeriodID, only);
    EXPECT_TRUE(Events::PeriodNameCache->isEmpty());
    // A period deleted since the refill that emptied the cache is gone too.
    EXPECT_EQ(Events::GetPeriodName(only), QStringLiteral("?"));
}

TEST_F(EventNamesTest, AFailedRefillKeepsTheCacheAndThePeriodIds)
{
    const qint64 first = Period(QStringLiteral("First"), 1);
    const qint64 second = Period(QStringLiteral("Second"), 2);
    Events::UpdatePeriodNameCache();

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE period TO period_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        // The unknown id starts a refill, which fails with the one message expected. The next
        // lookup is answered from the old cache, so it needs no query and shows no second message.
        EXPECT_EQ(Events::GetPeriodName(second + 5), QStringLiteral("?"));
        EXPECT_EQ(Events::GetPeriodName(first), QStringLiteral("First"));
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE period_away TO period"));
    EXPECT_EQ(Events::FirstPeriodID, first);
    EXPECT_EQ(Events::LastPeriodID, second);
}

TEST_F(EventNamesTest, PeriodHeadersAreTrimmedAndJoinedByOneBlank)
{
    struct Case {
        const char* h1;
        const char* h2;
        const char* h3;
        const char* h4;
        const char* h5;
        const char* expected;
    };
    // Empty headers in the middle keep their separator: "A", "", "C" gives two blanks between the
    // letters. Blanks at either end of the joined text are trimmed, so "", "B", "", "D", "" reads
    // "B  D".
    const Case cases[] = {
        {"  Mon  ", "", "", "", "", "Mon"},
        {"A", "", "C", "", "", "A  C"},
        {"A", "B", "C", "D", "E", "A B C D E"},
        {"", "", "", "", " E ", "E"},
        {"", "B", "", "D", "", "B  D"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Every case gets a period of its own, so no header is left over from the case before.
        const qint64 period = Period(QStringLiteral("P"), 1,
                                     {{QStringLiteral("Header1"), QString::fromUtf8(c.h1)},
                                      {QStringLiteral("Header2"), QString::fromUtf8(c.h2)},
                                      {QStringLiteral("Header3"), QString::fromUtf8(c.h3)},
                                      {QStringLiteral("Header4"), QString::fromUtf8(c.h4)},
                                      {QStringLiteral("Header5"), QString::fromUtf8(c.h5)}});
        EXPECT_EQ(Events::PeriodHeaders(period), QString::fromUtf8(c.expected)) << c.expected;
    }
    EXPECT_EQ(Events::PeriodHeaders(99999), QString()) << "a period that does not exist";
}

}  // namespace
