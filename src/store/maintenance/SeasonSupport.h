#pragma once
// What the season operations share: the right check, the journal line, the
// change-feed announcement and the closing messages.

#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace Maintenance {

// The season-maintenance rights; without them tells the refusal.
bool CheckSeasonRights();
// The journal line of a season operation (no undo, no record).
void WriteSeasonJournal(const QString& text);
// Announces the records the query's column ID names (run before they change,
// inside the operation's transaction, so that the announcement waits for the
// commit). False after a reported failure.
bool AnnounceChanged(qint64 itemType, const QString& query, const QVariantList& params, qint64 part = 0);
// The completion message (note, single "OK").
void TellSeasonDone(const QString& text);
// A refusal (stop, single "OK").
void TellSeasonRefusal(const QString& text);

}  // namespace Maintenance
