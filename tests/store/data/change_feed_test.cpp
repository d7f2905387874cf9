// The change feed: delivery at once outside a transaction, after the outermost
// commit inside one (grouped, each record once), nothing after a rollback, one
// delivery for a bulk report, the source of a change, and listeners that come
// and go while they are told.

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <vector>

namespace {

using Data::RecordChange;

// Everything the feed delivers while it lives.
class Recorder {
public:
    // The listener holds this object's address, so a Recorder has to stay where it was built: a
    // copied or moved one would leave changes going to the old object.
    Recorder() : subscription_([this](const RecordChange& change) { changes.push_back(change); }) {}

    std::vector<RecordChange> changes;

private:
    // Declared after the vector, so it is set up later and destroyed earlier, and the listener has
    // a vector to write to for as long as it is subscribed.
    Data::ChangeSubscription subscription_;
};

// A change as (item type, ids, part) for comparing.
struct Seen {
    qint64 ItemType;
    QList<qint64> IDs;
    // The default lets an expected value leave the part out: {ItemType::Bunk, {4}} stands for part
    // 0.
    qint64 Part = 0;
    // IDs compare in order, so {7, 3, 9} and {3, 7, 9} differ and the tests pin the order of
    // delivery too.
    bool operator==(const Seen&) const = default;
};

// Leaves the source out; a test that cares about it reads the recorded changes directly.
std::vector<Seen> Summary(const std::vector<RecordChange>& changes)
{
    std::vector<Seen> seen;
    for (const RecordChange& change : changes) seen.push_back({change.ItemType, change.IDs, change.Part});
    return seen;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Seen for failed
// comparisons to print readably.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << seen.ItemType << " [";
    for (qint64 id : seen.IDs) *out << id << ' ';
    *out << "] part " << seen.Part;
}

class ChangeFeedTest : public DatabaseTest {};

TEST_F(ChangeFeedTest, OutsideATransactionAReportIsDeliveredAtOnceABulkOneAsOneDelivery)
{
    Recorder feed;
    Data::RecordChanged(ItemType::Bunk, 4);
    // Six ids become {7, 3, 9}: the second 7 is dropped, 0 and -1 are no keys, and the rest keep
    // the order in which they first came.
    Data::RecordsChanged(ItemType::Staff, {7, 3, 7, 0, -1, 9});
    Data::RecordsChanged(ItemType::Staff, {0, -5});  // no key: nothing
    Data::RecordChanged(ItemType::Event, 12, ItemType::Stkt);
    EXPECT_EQ(Summary(feed.changes), (std::vector<Seen>{{ItemType::Bunk, {4}},
                                                        {ItemType::Staff, {7, 3, 9}},
                                                        {ItemType::Event, {12}, ItemType::Stkt}}));
    EXPECT_EQ(Data::WaitingChangeCount(), 0);
}

TEST_F(ChangeFeedTest, InsideATransactionChangesWaitForTheOutermostCommitAndComeGrouped)
{
    Recorder feed;
    {
        Data::Transaction outer;
        Data::RecordChanged(ItemType::Event, 5);
        {
            Data::Transaction inner;
            Data::RecordsChanged(ItemType::Stkt, {21, 22});
            // Event 5 is already waiting without a part; with one it forms a group of its own
            // instead of merging.
            Data::RecordChanged(ItemType::Event, 5, ItemType::Stkt);
            Data::RecordChanged(ItemType::Event, 6);
            ASSERT_TRUE(inner.Commit());
        }
        // 22 was already reported in the inner scope, so only 23 is added to that group.
        Data::RecordsChanged(ItemType::Stkt, {22, 23});
        EXPECT_TRUE(feed.changes.empty()) << "nothing before the outermost commit";
        // Groups are counted, not records: events 5 and 6, stkts 21 to 23, and event 5 with its
        // part make three.
        EXPECT_EQ(Data::WaitingChangeCount(), 3);
        ASSERT_TRUE(outer.Commit());
    }
    // Groups come in the order of their first report, so event 6 joins the first one although it
    // was reported after the change with a part.
    EXPECT_EQ(Summary(feed.changes), (std::vector<Seen>{{ItemType::Event, {5, 6}},
                                                        {ItemType::Stkt, {21, 22, 23}},
                                                        {ItemType::Event, {5}, ItemType::Stkt}}));
    EXPECT_EQ(Data::WaitingChangeCount(), 0);
}

TEST_F(ChangeFeedTest, ARollbackDeliversNothing)
{
    const struct {
        const char* title;
        // The functions return void because ASSERT_TRUE needs it; a failed one leaves only that
        // function, and the loop's checks still run.
        std::function<void()> run;
    } cases[] = {
        {"a scope left without its commit",
         [] {
             Data::Transaction transaction;
             Data::RecordChanged(ItemType::Bunk, 1);
         }},
        {"an inner scope that rolls back dooms the commit of the outer one",
         [] {
             Data::Transaction outer;
             Data::RecordChanged(ItemType::Bunk, 1);
             {
                 Data::Transaction inner;
                 Data::RecordChanged(ItemType::Bunk, 2);
             }
             // The inner scope's rollback takes the outer scope's own report of bunk 1 with it.
             EXPECT_FALSE(outer.Commit());
         }},
        {"an outer scope with nothing to do after an inner commit",
         [] {
             Data::Transaction outer;
             {
                 Data::Transaction inner;
                 Data::RecordChanged(ItemType::Bunk, 1);
                 ASSERT_TRUE(inner.Commit());
             }
             outer.NothingToDo();
         }},
        {"a failed statement",
         [] {
             Data::Transaction transaction;
             Data::RecordChanged(ItemType::Bunk, 1);
             ScopedPrompter prompter;
             // Set before the statement runs, since the failure prompts at once.
             prompter->ExpectPrefix(QStringLiteral("Database error"));
             EXPECT_FALSE(Data::SQLExecute(QStringLiteral("UPDATE no_such_table SET x=1")));
             EXPECT_FALSE(transaction.Commit());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Recorder feed;
        c.run();
        EXPECT_TRUE(feed.changes.empty());
        EXPECT_EQ(Data::WaitingChangeCount(), 0);
        // The next transaction delivers only its own.
        {
            // A report left over from the case would come out with this commit, so the exact
            // comparison below would show it.
            Data::Transaction transaction;
            Data::RecordChanged(ItemType::Unit, 3);
            ASSERT_TRUE(transaction.Commit());
        }
        EXPECT_EQ(Summary(feed.changes), (std::vector<Seen>{{ItemType::Unit, {3}}}));
    }
}

TEST_F(ChangeFeedTest, AChangeCarriesTheSourceItWasMadeUnder)
{
    Recorder feed;
    // Only the addresses matter: two separate objects give two distinct sources although their
    // values are equal.
    const int window = 0, dialog = 0;
    {
        const Data::ChangeSource outer(&window);
        Data::RecordChanged(ItemType::Bunk, 1);
        {
            const Data::ChangeSource inner(&dialog);
            Data::RecordChanged(ItemType::Bunk, 2);
        }
        Data::Transaction transaction;
        Data::RecordChanged(ItemType::Bunk, 3);
        {
            const Data::ChangeSource inner(&dialog);
            Data::RecordChanged(ItemType::Bunk, 4);
        }
        // The window is the current source here, yet bunk 4 arrives with the dialog: the source is
        // taken at the report, not at delivery. Differing sources also keep bunks 3 and 4 in
        // separate deliveries.
        ASSERT_TRUE(transaction.Commit());
    }
    Data::RecordChanged(ItemType::Bunk, 5);
    // Stops the test on a wrong count, because the loop below indexes five entries.
    ASSERT_EQ(feed.changes.size(), 5u);
    const std::vector<const void*> sources{&window, &dialog, &window, &dialog, nullptr};
    const std::vector<qint64> ids{1, 2, 3, 4, 5};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(feed.changes[i].Source, sources[i]) << i;
        EXPECT_EQ(feed.changes[i].IDs, QList<qint64>{ids[i]}) << i;
    }
    EXPECT_EQ(Data::CurrentChangeSource(), nullptr);
}

TEST_F(ChangeFeedTest, ListenersThatComeAndGoWhileTheyAreTold)
{
    std::vector<QString> told;
    // Starts empty so that the first listener can refer to it before it has a listener of its own;
    // the first is thus subscribed earlier and told earlier.
    auto second = std::make_unique<Data::ChangeSubscription>();
    Data::ChangeSubscription first([&](const RecordChange& change) {
        told.push_back(QStringLiteral("first %1").arg(change.IDs.first()));
        // Told of a bunk, it cancels the second listener and reports a unit,
        // which every listener hears at once.
        if (change.ItemType == ItemType::Bunk) {
            second->Cancel();
            // Delivered from within the delivery of bunk 2. A unit does not meet the condition
            // above, so the nesting ends after one level.
            Data::RecordChanged(ItemType::Unit, 9);
        }
    });
    *second = Data::ChangeSubscription(
        [&](const RecordChange& change) { told.push_back(QStringLiteral("second %1").arg(change.IDs.first())); });
    Data::RecordChanged(ItemType::Area, 1);
    Data::RecordChanged(ItemType::Bunk, 2);
    // "second 2" is missing because the cancel takes effect within the delivery under way, and
    // "second 9" because it was already gone.
    EXPECT_EQ(told, (std::vector<QString>{"first 1", "second 1", "first 2", "first 9"}));

    // A subscription that is moved keeps listening; a moved-from one is empty.
    told.clear();
    Data::ChangeSubscription moved = std::move(first);
    EXPECT_FALSE(first.Active());
    Data::RecordChanged(ItemType::Area, 3);
    EXPECT_EQ(told, (std::vector<QString>{"first 3"}));
    moved.Cancel();
    Data::RecordChanged(ItemType::Area, 4);
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
