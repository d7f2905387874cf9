#pragma once
// Deleting many events together, for the batch event editor's Delete: what
// Events::DeleteEvent does for one event, with a statement per table for a
// whole piece of events instead of one per row.

#include <QList>
#include <QtGlobal>

namespace BatchEvents::Detail {

// Deletes the events of the piece (at most a few hundred) with their go-withs,
// requests, missing-person reports, bunk, staff and camper tickets, sign-up
// units, medication-preparation and attendance marks and cached quality;
// events that continue into one of them (and are not deleted themselves) lose
// the link. Every row is journalled as the single deletion journals it, before
// it goes. Runs inside the caller's transaction; no department rule (the
// caller has decided it). Adds the deleted events to written and those no
// longer there to gone; false after a failure (reported).
bool DeleteTogether(const QList<qint64>& piece, qint64& written, qint64& gone);

}  // namespace BatchEvents::Detail
