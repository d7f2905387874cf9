/*
 * Collects reports of changed records and hands them to the subscribed listeners by direct calls.
 * A report goes through RecordsChanged, which cleans the keys and then either calls Deliver or,
 * inside a transaction, parks the change with Wait until DeliverWaitingChanges or
 * DropWaitingChanges settles it. Subscriptions, waiting changes and the current source share one
 * state object, which has no lock.
 */
#include "data/ChangeFeed.h"

#include "data/Connection.h"
#include "data/Data.h"

#include <vector>

namespace Data {

// Owned jointly by the subscription and the feed's list. Active tells a delivery that works on a
// copy of the list that the entry was cancelled meanwhile.
struct ChangeSubscription::Entry {
    ChangeListener Listener;
    bool Active = true;
};

namespace {

// A change that waits for its transaction's commit, with the keys it holds.
struct WaitingChange {
    RecordChange Change;
    // The same keys as Change.IDs, for quick lookup; the list keeps the order, so both must grow
    // together.
    QSet<qint64> Held;
};

struct FeedState {
    std::vector<std::shared_ptr<ChangeSubscription::Entry>> Listeners;
    std::vector<WaitingChange> Waiting;
    const void* Source = nullptr;
};

FeedState& Feed()
{
    static FeedState state;
    return state;
}

bool FeedInTransaction() { return DB && DB->TransactionDepth() > 0; }

void Deliver(const RecordChange& change)
{
    // Listeners may subscribe or cancel while they are told: the ones of now
    // are told, each unless cancelled meanwhile.
    const auto listeners = Feed().Listeners;
    for (const auto& entry : listeners)
        if (entry->Active && entry->Listener) entry->Listener(change);
}

// Merges a report into the waiting change of the same type, part and source, taking the source as
// it is now, not at the commit. Reports of 5, 7 and then 7, 9 become one change with 5, 7, 9.
void Wait(qint64 itemType, const QList<qint64>& ids, qint64 part)
{
    auto& waiting = Feed().Waiting;
    const void* source = Feed().Source;
    WaitingChange* into = nullptr;
    for (WaitingChange& change : waiting) {
        if (change.Change.ItemType == itemType && change.Change.Part == part && change.Change.Source == source) {
            into = &change;
            break;
        }
    }
    if (!into) {
        waiting.push_back({RecordChange{itemType, {}, part, source}, {}});
        into = &waiting.back();
    }
    for (const qint64 id : ids) {
        if (into->Held.contains(id)) continue;
        into->Held.insert(id);
        into->Change.IDs << id;
    }
}

}  // namespace

void RecordsChanged(qint64 itemType, const QList<qint64>& ids, qint64 part)
{
    QList<qint64> keys;
    QSet<qint64> seen;
    for (const qint64 id : ids) {
        if (id <= 0 || seen.contains(id)) continue;
        seen.insert(id);
        keys << id;
    }
    if (keys.isEmpty()) return;
    if (FeedInTransaction()) {
        Wait(itemType, keys, part);
        return;
    }
    Deliver(RecordChange{itemType, keys, part, Feed().Source});
}

void RecordChanged(qint64 itemType, qint64 id, qint64 part) { RecordsChanged(itemType, {id}, part); }

void TellSessionEnd(SessionEnd end)
{
    // Without an end the change would reach listeners as a record change with no records.
    if (end == SessionEnd::None) return;
    // What waited for a commit belongs to the session that ended.
    Feed().Waiting.clear();
    RecordChange change;
    change.End = end;
    Deliver(change);
}

// ---------------------------------------------------------------- subscriptions

ChangeSubscription::ChangeSubscription(ChangeListener listener)
    : entry_(std::make_shared<Entry>(Entry{std::move(listener), true}))
{
    Feed().Listeners.push_back(entry_);
}

ChangeSubscription::~ChangeSubscription() { Cancel(); }

ChangeSubscription& ChangeSubscription::operator=(ChangeSubscription&& other) noexcept
{
    if (this != &other) {
        // The feed's list holds the old entry too, so dropping the pointer alone would leave the
        // old listener being called.
        Cancel();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void ChangeSubscription::Cancel()
{
    if (!entry_) return;
    entry_->Active = false;
    auto& listeners = Feed().Listeners;
    std::erase(listeners, entry_);
    entry_.reset();
}

// ---------------------------------------------------------------- sources

ChangeSource::ChangeSource(const void* source) : previous_(Feed().Source) { Feed().Source = source; }

ChangeSource::~ChangeSource() { Feed().Source = previous_; }

const void* CurrentChangeSource() { return Feed().Source; }

// ---------------------------------------------------------------- transactions

void DeliverWaitingChanges()
{
    // Taken first: a listener may write again, inside a transaction or not.
    std::vector<WaitingChange> waiting;
    // The swap leaves an empty list, so reports made by listeners meanwhile do not disturb this
    // loop.
    waiting.swap(Feed().Waiting);
    for (const WaitingChange& change : waiting) Deliver(change.Change);
}

void DropWaitingChanges() { Feed().Waiting.clear(); }

qsizetype WaitingChangeCount() { return static_cast<qsizetype>(Feed().Waiting.size()); }

void ResetChangeFeed()
{
    Feed().Waiting.clear();
    Feed().Source = nullptr;
}

}  // namespace Data
