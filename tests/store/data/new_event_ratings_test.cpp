// The event quality cache holds ratings of events that exist: a rule may ask
// GetEventQuality for a key no event has yet, and the rating it leaves is
// forgotten by whatever makes the event with that key. Only the new keys'
// rows go; the ratings of other events stay.

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"

#include <functional>

namespace {

using PeopleFixture::Count;
using PeopleFixture::Select;

// The keys the server gives the next new events (it steps by one here).
QList<qint64> NextEventKeys(int n)
{
    const qint64 next = Count(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                                             "TABLE_SCHEMA=? AND TABLE_NAME='event'"),
                              {TestDB::DatabaseName()});
    QList<qint64> keys;
    for (int i = 0; i < n; ++i) keys << next + i;
    return keys;
}

// Another workstation's custom rule rates the keys: the stored function
// caches a rating for each, event or not.
void RateElsewhere(const QList<qint64>& keys)
{
    auto other = TestDB::OpenSecondConnection();
    for (const qint64 key : keys) other->Select(QStringLiteral("SELECT GetEventQuality(?)"), {Data::Id(key)});
}

qint64 CachedRows(const QList<qint64>& keys)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM evq WHERE EventID IN (") + Batch::Marks(keys.size()) +
                     QLatin1Char(')'),
                 Batch::IdParams(keys));
}

QList<qint64> EventsAmong(const QList<qint64>& keys)
{
    QList<qint64> events;
    for (Data::RowSet rows = Select(QStringLiteral("SELECT EventID FROM event WHERE EventID IN (") +
                                        Batch::Marks(keys.size()) + QStringLiteral(") ORDER BY EventID"),
                                    Batch::IdParams(keys));
         !rows.AfterLastRow(); rows.MoveNext())
        events << rows.Column(0).IntegerValue();
    return events;
}

class NewEventRatings : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 4;
    }
};

TEST_F(NewEventRatings, EveryWayOfMakingEventsForgetsTheRatingsCachedForTheirKeys)
{
    const qint64 source = TestDB::InsertRecord(ItemType::Event, {{QStringLiteral("Notes"), QStringLiteral("source")}});
    ASSERT_GT(source, 0);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a new record", [] { EXPECT_GT(Data::NewRecord(ItemType::Event), 0); }},
        {"a copy of a record", [&] { EXPECT_GT(Data::DuplicateRecord(ItemType::Event, source), 0); }},
        {"a row inserted whole", [] { EXPECT_GT(Batch::InsertRow(ItemType::Event, {}), 0); }},
        {"rows inserted together",
         [] {
             QList<qint64> keys;
             EXPECT_TRUE(Batch::InsertRowsWithKeys(ItemType::Event, {}, std::vector<QVariantList>(2), keys));
         }},
        {"rows inserted together, keys not asked for",
         [] { EXPECT_TRUE(Batch::InsertRows(ItemType::Event, {}, std::vector<QVariantList>(2))); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The source's own rating is no new key's.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("REPLACE INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'kept')"),
                                     {Data::Id(source)}));
        const QList<qint64> next = NextEventKeys(3);
        RateElsewhere(next);
        ASSERT_EQ(CachedRows(next), 3);

        make();

        const QList<qint64> made = EventsAmong(next);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(CachedRows(made), 0);
        // The key no event took yet keeps what was cached for it: nothing wrote there.
        EXPECT_EQ(CachedRows(next), 3 - made.size());
        EXPECT_EQ(CachedRows({source}), 1);
    }
}

}  // namespace
