#pragma once
// The change feed: how open windows hear of records saved elsewhere in the
// program. The store reports a change where it makes it (the journal writers
// for every journalled record, the ticket writers for the event a ticket
// belongs to); windows subscribe and redraw what they show.
//
// A change reported while a Data::Transaction is open waits for the outermost
// commit and is dropped when the transaction rolls back, so nobody hears of a
// write that did not happen. What one transaction reported is delivered after
// its commit as one change per item type, part and source, each record once;
// a bulk report outside a transaction is one delivery as well. Outside a
// transaction a report is delivered at once (the journal reports just before
// the write it journals), so a listener reads the database later, as the
// windows do: they note the change and redraw when control is back with them.

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Data {

// The two ends of a session every open window follows (data/Session.h).
enum class SessionEnd {
    None = 0,       // a change of records
    LoggedOut,      // the user logged out (before another login, or for good)
    OtherDatabase,  // another database was opened (or the open one was lost)
};

struct RecordChange {
    qint64 ItemType = 0;
    // The records, each once, in the order they were reported.
    QList<qint64> IDs;
    // For an event changed through its tickets: the tickets' item type
    // (ItemType::Stkt, Btkt or Ctkt); 0 for a change of the record itself.
    qint64 Part = 0;
    // The ChangeSource the change was made under; nullptr for none.
    const void* Source = nullptr;
    // Set for the end of a session: no records then (ItemType 0, no IDs).
    SessionEnd End = SessionEnd::None;

    bool Contains(qint64 id) const { return IDs.contains(id); }
};

// The record (records) of the item type changed: written, inserted or deleted.
// Keys that are not above 0 are left out; a report with none left is dropped.
void RecordChanged(qint64 itemType, qint64 id, qint64 part = 0);
void RecordsChanged(qint64 itemType, const QList<qint64>& ids, qint64 part = 0);

// Tells every listener that the session ended: a RecordChange with End set.
// Told at once, in or out of a transaction.
void TellSessionEnd(SessionEnd end);

using ChangeListener = std::function<void(const RecordChange&)>;

// A subscription to the feed for as long as the object lives. A listener may
// report, write or subscribe while it is told; one that is cancelled during a
// delivery hears nothing more of it.
class ChangeSubscription {
public:
    ChangeSubscription() = default;
    explicit ChangeSubscription(ChangeListener listener);
    ~ChangeSubscription();
    ChangeSubscription(ChangeSubscription&& other) noexcept = default;
    ChangeSubscription& operator=(ChangeSubscription&& other) noexcept;
    ChangeSubscription(const ChangeSubscription&) = delete;
    ChangeSubscription& operator=(const ChangeSubscription&) = delete;

    // Ends the subscription now.
    void Cancel();
    bool Active() const { return entry_ != nullptr; }

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
};

// Marks the changes reported while it lives as made by source (a window marks
// its own saves, so that it can tell them from saves made elsewhere). Scopes
// nest; the innermost one names the source.
class ChangeSource {
public:
    explicit ChangeSource(const void* source);
    ~ChangeSource();
    ChangeSource(const ChangeSource&) = delete;
    ChangeSource& operator=(const ChangeSource&) = delete;

private:
    const void* previous_;
};

// The source changes are reported under now; nullptr outside every ChangeSource.
const void* CurrentChangeSource();

// For Data::Transaction: the outermost transaction was committed (what waited
// for it is delivered) or rolled back (what waited is dropped).
void DeliverWaitingChanges();
void DropWaitingChanges();
// The number of changes waiting for a commit (tests).
qsizetype WaitingChangeCount();

// Drops waiting changes and the current source (a new test, a new login).
// Subscriptions stay with their owners.
void ResetChangeFeed();

}  // namespace Data
