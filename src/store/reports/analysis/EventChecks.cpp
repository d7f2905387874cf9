// Events with staff issues and overloaded locations: one query for the
// events (after one that rates those of the range not rated yet, and before
// one for any the cache lost meanwhile), then their texts, each kind in one
// query.

#include "reports/analysis/EventChecks.h"

#include "reports/EventBatches.h"
#include "reports/launchers/Statements.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "data/WaitCursor.h"
#include "model/CamperCount.h"
#include "model/EventTexts.h"
#include "orvo/ReportParams.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

namespace Reports {

namespace {

void Heading(orvo::Graphics& g, const QString& title)
{
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
}

void Footer(orvo::Graphics& g)
{
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

struct StaffIssueRow {
    qint64 EventID;
    QString Reason;
};

// Rates the unrated events among the rows as the functions rate them, and
// keeps those whose quality is below 2, with their reasons, in their place.
bool RateUnrated(const QList<qint64>& unrated, std::vector<StaffIssueRow>& events)
{
    if (unrated.isEmpty()) return true;
    QHash<qint64, std::pair<qint64, QString>> rated;
    for (const QList<qint64>& piece : ::Batch::Chunks(unrated, ::Batch::kMaxBoundValues)) {
        const BoundStatement statement = RateUnratedEvents(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            rated.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(),
                         {rows.Column(QStringLiteral("EventQuality")).IntegerValue(),
                          rows.Column(QStringLiteral("EventQualityInfo")).StringValue()});
    }
    const QSet<qint64> asked(unrated.begin(), unrated.end());
    std::vector<StaffIssueRow> kept;
    kept.reserve(events.size());
    for (StaffIssueRow& event : events) {
        if (asked.contains(event.EventID)) {
            const auto found = rated.constFind(event.EventID);
            if (found == rated.cend() || found->first >= 2) continue;  // gone, or no issue after all
            event.Reason = found->second;
        }
        kept.push_back(std::move(event));
    }
    events = std::move(kept);
    return true;
}

}  // namespace

bool PrintEventStaffIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    const Globals::WaitCursor wait;
    Heading(g, QStringLiteral("Events with Staff issues"));

    using Row = StaffIssueRow;
    std::vector<Row> events;
    QList<qint64> ids;
    // With the statement's range, the events of the range that have no level
    // in the cache yet are rated together first, so that the select finds
    // each one there; the camper counts of the range, read for that, are the
    // counts printed.
    // The rows counted for a rating stay locked until the ratings are
    // written, so that a ticket changed meanwhile (whose change empties the
    // event's cache row) waits and cannot leave a level worked out without
    // it; with nothing to rate they are read without a lock.
    std::optional<Events::RangeCamperCounts> counted;
    if (params.Contains(kRatedDayBeginKey) && params.Contains(kRatedDayEndKey)) {
        const qint64 dayBegin = params.Value(kRatedDayBeginKey).toLongLong();
        const qint64 dayEnd = params.Value(kRatedDayEndKey).toLongLong();
        bool toRate = false;
        {
            const BoundStatement statement = EventsToRate(dayBegin, dayEnd);
            Data::RowSet rows;
            if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
            toRate = !rows.AfterLastRow() && rows.Column(0).IntegerValue() != 0;
        }
        if (!toRate) {
            counted = Events::CamperCountsOfDays(dayBegin, dayEnd);
            if (!counted) return false;
        } else {
            Data::Transaction transaction;
            counted = Events::CamperCountsOfDays(dayBegin, dayEnd, true);
            if (!counted) return false;
            const BoundStatement statement = EventQualityRating(dayBegin, dayEnd, *counted);
            if (!Data::SQLExecute(statement.Sql, statement.Values) || !transaction.Commit()) return false;
        }
    }
    {
        const BoundStatement statement = StoredStatement(params);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
        // An event without a level in the cache comes without one (it was
        // changed since the rating, or it has no activity): it is rated below.
        QList<qint64> unrated;
        const int quality = rows.ColumnIndex(QStringLiteral("EventQuality"));
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 id = rows.Column(QStringLiteral("EventID")).IntegerValue();
            events.push_back({id, rows.Column(QStringLiteral("EventQualityInfo")).StringValue()});
            if (quality >= 0 && rows.Column(quality).IsNull()) unrated << id;
        }
        rows.Close();
        if (!RateUnrated(unrated, events)) return false;
        for (const Row& event : events) ids << event.EventID;
    }

    const bool onList = Data::PrintTo == orvo::kIssueList;
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(ids, true, true, &read);
    if (!read) return false;
    QHash<qint64, QString> staff;
    QHash<qint64, qint64> campers;
    if (!onList && !ids.isEmpty()) {
        std::optional<QHash<qint64, QString>> staffTexts = Batch::StaffListTexts(ids, QStringLiteral("|"));
        if (!staffTexts) return false;
        staff = std::move(*staffTexts);
        // An event the range's counts do not hold (made since) is counted
        // on its own.
        QList<qint64> uncounted;
        if (counted) {
            campers = std::move(counted->Campers);
            for (const qint64 id : ids)
                if (!campers.contains(id)) uncounted << id;
        } else {
            uncounted = ids;
        }
        std::optional<QHash<qint64, qint64>> counts = Events::CamperCounts(uncounted);
        if (!counts) return false;
        campers.insert(*counts);
    }

    for (const Row& event : events) {
        const QString text = descriptions.value(event.EventID) + QLatin1Char(' ') + event.Reason;
        if (onList) {
            orvo::AddIssue(issues, ItemType::Event, event.EventID, text);
            continue;
        }
        orvo::Tab(g, 10);
        orvo::Print(g, text, 0, false);
        orvo::NewLine(g, 1);
        for (const QString& piece : staff.value(event.EventID).split(QLatin1Char('|'))) {
            orvo::Tab(g, 20);
            orvo::Print(g, piece, 0, false);
            orvo::NewLine(g, 1);
        }
        const qint64 count = campers.value(event.EventID);
        orvo::Tab(g, 15);
        orvo::Print(g, QString::number(count) + Plural(QStringLiteral(" Camper"), count), 0, false);
        orvo::NewLine(g, 2);
    }
    Footer(g);
    return true;
}

bool PrintOverloadedLocations(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    orvo::NewPage(g);
    Heading(g, QStringLiteral("Locations with Multiple Simultaneous Events"));
    const Globals::WaitCursor wait;

    const bool noStaff = params.Value(QStringLiteral("NoStaff")).toBool();
    const qint64 dayBegin = params.Value(QStringLiteral("DayBegin")).toLongLong();
    const qint64 dayEnd = params.Value(QStringLiteral("DayEnd")).toLongLong();

    // Every visible event of each overloaded location and time, whichever
    // kind was counted, group by group.
    struct Row {
        QString LocTime;
        qint64 EventID, LocID;
    };
    std::vector<Row> events;
    QList<qint64> ids;
    {
        Data::RowSet rows;
        const QString view =
            noStaff ? QStringLiteral("overloadedlocationsnostaff") : QStringLiteral("overloadedlocations");
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT locationevents.EventID, locationevents.LocID, locationevents.LocTime "
                                            "FROM ") +
                                 view +
                                 QStringLiteral(" AS overloaded INNER JOIN locationevents ON "
                                                "locationevents.LocTime=overloaded.LocTime "
                                                "WHERE overloaded.DayOfCamp>=? AND overloaded.DayOfCamp<=? "
                                                "ORDER BY overloaded.DayOfCamp, overloaded.LocID, overloaded.LocTime, "
                                                "locationevents.EventID"),
                             {Data::Id(dayBegin), Data::Id(dayEnd)}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 id = rows.Column(QStringLiteral("EventID")).IntegerValue();
            events.push_back({rows.Column(QStringLiteral("LocTime")).StringValue(), id,
                              rows.Column(QStringLiteral("LocID")).IntegerValue()});
            ids << id;
        }
        rows.Close();
    }

    bool read = true;
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(ids, true, true, &read);
    if (!read) return false;
    for (size_t i = 0; i < events.size(); ++i) {
        const Row& event = events[i];
        const QString text = descriptions.value(event.EventID);
        if (Data::PrintTo == orvo::kIssueList) {
            orvo::AddIssue(issues, ItemType::Loc, event.LocID, text);
        } else {
            orvo::Print(g, text, 0, false);
            orvo::NewLine(g, 1);
        }
        // A blank line after each group.
        if (i + 1 == events.size() || events[i + 1].LocTime != event.LocTime) orvo::NewLine(g, 1);
    }
    Footer(g);
    return true;
}

}  // namespace Reports
