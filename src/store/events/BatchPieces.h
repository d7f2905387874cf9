#pragma once
// The set-based steps of the batch event editor's actions: each works on its
// events with a few statements (as many events in each as a statement's bound
// values allow), inside the caller's transaction, and journals every row it
// changes or deletes before the statement that does it. Each returns false
// after a failure (reported), which has doomed the transaction.

#include "events/BatchActions.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace BatchEvents::Detail {

// "(?,?,?)" for the ids of an IN list.
inline QString InList(const QList<qint64>& ids)
{
    return QLatin1Char('(') + Batch::Marks(ids.size()) + QLatin1Char(')');
}

// A statement of the running transaction failed.
inline bool TransactionBroken() { return Data::DB && Data::DB->TransactionFailed(); }

// The events' rows as the journal stores them (SELECT *), by EventID.
bool ReadImages(const QList<qint64>& ids, QHash<qint64, QString>& images);
// Forgets the cached quality of the events.
bool ClearQuality(const QList<qint64>& ids);
// Ends the events' links (ChainEventID 0), stamped and Seq moving on, in one
// statement; the caller has journalled them.
bool EndLinks(const QList<qint64>& ids);
// Inside the write transaction of Change and Copy: every list has an entry
// chosen, the chosen activity-location, event type and period still exist
// (their rows stay locked for sharing until the transaction ends, so that
// nobody deletes them meanwhile), the chosen week lies in the camp and the day
// in the week. Empty when all hold, else the refusal naming the first choice
// that does not; actId receives the activity of the chosen activity-location.
// nullopt after a failure (reported).
std::optional<QString> CheckChoices(const ChangeChoices& choices, qint64& actId);

// Before the run and its lock: the values the chosen entries put into the
// events fit the event's columns (data/ColumnFit.h). Empty when they do, else
// the refusal naming the list as the window shows it; nullopt after a failure
// (reported).
std::optional<QString> PlanMisfit(const ChangeChoices& choices);

// Changes the events of the piece as planned: a moved event first loses its
// links to and from its old time; the continuation is set before the update
// for an event that stays and after it, at the new time, for a moved one; the
// journal rows, the cache clear and one UPDATE (Seq moving on) follow, then
// the day of camp of a new week or day with its own entries (Seq moving on
// again). Adds the changed events to written and those no longer there to
// gone.
bool ChangeTogether(const QList<qint64>& piece, const ChangeChoices& choices, const ChangePlan& plan, qint64& written,
                    qint64& gone);

// Deletes the events (each once in the list) with their go-withs, requests,
// missing-person reports, bunk, staff and camper tickets, sign-up units,
// medication-preparation and attendance marks and cached quality; events that
// continue into one of them (and are not deleted themselves) lose the link,
// their Seq moving on. Every row is journalled as Events::DeleteEvent
// journals it. No department rule (the caller has decided it). Adds the
// deleted events to written and those no longer there to gone.
bool DeleteTogether(const QList<qint64>& ids, qint64& written, qint64& gone);

}  // namespace BatchEvents::Detail
