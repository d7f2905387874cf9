#pragma once
// The event group window's data: a group row (its lock and who saved it), its
// member events on every day, saving the lock with its journal entry, and
// taking events out of the group or moving them into a new one.

#include "model/EventOutcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace GroupMembers {

struct Group {
    bool Locked = false;
    qint64 UpdateBy = 0;
    QDateTime UpdateDate;
    qint64 Seq = 0;
};
// The group row. nullopt when the query failed (reported); Found false when
// there is no such row (removed meanwhile).
struct GroupRead {
    bool Found = false;
    Group Row;
};
std::optional<GroupRead> ReadGroup(qint64 groupId);

struct Member {
    qint64 EventID = 0;
    QString Text;  // the level-1 description with day and period, " (Hidden)" after a hidden one
};
// Every event of the group on every day, by activity name, event-type name,
// day of camp and period order (events whose activity or period is missing are
// not listed). Two queries whatever the number of members. nullopt when a
// query failed (reported).
std::optional<std::vector<Member>> Members(qint64 groupId);

enum class SaveResult {
    Saved,             // written, journalled; NewSeq holds the row's Seq now
    ChangedMeanwhile,  // another user saved the group since it was read: nothing written
    Gone,              // the group row is gone: nothing written
    Refused,           // no update right
    Failed,            // reported; nothing written
};
struct Saved {
    SaveResult Result = SaveResult::Failed;
    qint64 NewSeq = 0;
};
// Saves the lock of the group read with Seq seq: journals "Updated Event Group"
// (with "; Locked: Yes/No" when the lock changes) and writes the row only while
// its Seq is still seq, in one transaction.
Saved SaveLock(qint64 groupId, qint64 seq, bool locked);
// The message about a save refused over another user's: it names that user.
QString ChangedMeanwhileText(qint64 groupId);

// What a move of events did: the outcome, and the event another user changed
// meanwhile (to be told after the transaction) or the new group.
struct Moved {
    Events::Outcome Result = Events::Outcome::NothingToDo;
    qint64 ChangedEventID = 0;
    qint64 NewGroupID = 0;
};
// Takes the events out of their group, each journalled, in one transaction.
Moved UngroupEvents(const QList<qint64>& eventIds);
// Makes one new group and moves the events into it, each journalled, in one
// transaction; a group that could not be made leaves everything as it was.
Moved RegroupEvents(const QList<qint64>& eventIds);

}  // namespace GroupMembers
