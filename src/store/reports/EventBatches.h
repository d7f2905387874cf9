#pragma once
// Event texts of many events at once, for printouts that show them event by
// event: one set-based query per kind of text (in pieces of some thousand events),
// giving for each event exactly what the one-event routine of Events gives.
// Events missing from the database get the one-event routine's text for a
// missing event. Each gives nothing (std::nullopt) when one of its queries
// failed (reported there), so a printout can stop rather than print part of it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Reports::Batch {

// Events::StaffListText of each event; tickets (when given) receives each
// event's number of staff tickets, whatever the person's type.
std::optional<QHash<qint64, QString>> StaffListTexts(const QList<qint64>& eventIds, const QString& separator,
                                                     QHash<qint64, qint64>* tickets = nullptr);
// Events::CamperListText of each event.
std::optional<QHash<qint64, QString>> CamperListTexts(const QList<qint64>& eventIds, const QString& separator);
// Events::StaffListWithTimeOff(id, withBunk, withUnit, false) of each event.
std::optional<QHash<qint64, QStringList>> StaffListsWithBunkAndUnit(const QList<qint64>& eventIds, bool withBunk,
                                                                    bool withUnit);
// GetBunkList of each event (events without bunks: empty or missing), in
// pieces of kMaxBoundValues / 4 events.
std::optional<QHash<qint64, QString>> BunkListTexts(const QList<qint64>& eventIds);
// Events::PeriodHeaders of every period.
std::optional<QHash<qint64, QString>> AllPeriodHeaders();

// The end of each event's continuation chain: its last event's weekday and
// period (an event that continues into nothing is its own end).
struct ChainEnd {
    qint64 Day = 0;
    qint64 PeriodID = 0;
};
// False when the query failed (reported).
bool ChainEnds(const QList<qint64>& eventIds, QHash<qint64, ChainEnd>& ends);

}  // namespace Reports::Batch
