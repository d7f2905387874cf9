// The event-chain groups of the database check: events that continue into
// the same event as another, and events whose continuation is not the event
// of the next period they should continue into. A repair ends such an
// event's continuation (it is not pointed anywhere else).

#include "maintenance/DatabaseCheckRun.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Events.h"

namespace Maintenance::CheckParts {

namespace {

// Ends the continuation of the events; adds the events written.
bool EndContinuations(CheckRun& run, const QList<qint64>& events)
{
    if (events.isEmpty()) return true;
    qint64 ended = 0;
    if (!ExecuteForIds(QStringLiteral("UPDATE event SET ChainEventID=0, Seq=Seq+1 WHERE EventID IN (%IN%) AND "
                                      "ChainEventID<>0"),
                       events, &ended))
        return run.Fail();
    run.Repaired(ended);
    run.Changed(ItemType::Event, events);
    return true;
}

// Whether the bunks of the event `source` and of the event `candidate` are
// the same (both none counts as the same): a bunk-list score of 100.
const QString kSameBunks = QStringLiteral(
    "(NOT EXISTS (SELECT 1 FROM btkt b1 WHERE b1.EventID = source.EventID AND NOT EXISTS (SELECT 1 FROM btkt b2 "
    "WHERE b2.EventID = candidate.EventID AND b2.BunkID = b1.BunkID)) AND NOT EXISTS (SELECT 1 FROM btkt b2 WHERE "
    "b2.EventID = candidate.EventID AND NOT EXISTS (SELECT 1 FROM btkt b1 WHERE b1.EventID = source.EventID AND "
    "b1.BunkID = b2.BunkID)))");

}  // namespace

bool NextPeriodEvents(QHash<qint64, qint64>& next)
{
    // The candidates of every chained event: first those of the next period
    // of the same day by display order (stage 1); then, from the day's last
    // period, those of the next day's first period (stage 2), which count only
    // when stage 1 found no candidate at all.
    const QString sameEvent = QStringLiteral(
        "candidate.HiddenEvent = source.HiddenEvent AND candidate.ActLocID = source.ActLocID AND candidate.ETypeID = "
        "source.ETypeID");
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT source.EventID AS SourceID, 1 AS Stage, candidate.EventID AS CandidateID, ") +
                kSameBunks +
                QStringLiteral(
                    " AS SameBunks FROM (event source INNER JOIN period sourceperiod ON source.PeriodID = "
                    "sourceperiod.PeriodID) INNER JOIN event candidate ON ") +
                sameEvent +
                QStringLiteral(" AND candidate.DayOfCamp = source.DayOfCamp AND candidate.PeriodID = (SELECT "
                               "nextperiod.PeriodID FROM period nextperiod WHERE nextperiod.DisplayOrder > "
                               "sourceperiod.DisplayOrder ORDER BY nextperiod.DisplayOrder LIMIT 1) WHERE "
                               "source.ChainEventID <> 0 UNION ALL SELECT source.EventID, 2, candidate.EventID, ") +
                kSameBunks +
                QStringLiteral(" FROM event source INNER JOIN event candidate ON ") + sameEvent +
                QStringLiteral(" AND candidate.DayOfCamp = source.DayOfCamp + 1 AND candidate.PeriodID = ? WHERE "
                               "source.ChainEventID <> 0 AND source.PeriodID = ? ORDER BY SourceID, Stage, "
                               "CandidateID"),
            {Data::Id(Events::FirstPeriodID), Data::Id(Events::LastPeriodID)}))
        return false;
    // Per event, the first stage that has candidates decides: its first
    // candidate with the same bunks, or none.
    qint64 source = 0;
    qint64 decidingStage = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 id = rows.Column(QStringLiteral("SourceID")).IntegerValue();
        const qint64 stage = rows.Column(QStringLiteral("Stage")).IntegerValue();
        if (id != source) {
            source = id;
            decidingStage = stage;
        }
        if (stage != decidingStage || next.value(id) != 0) continue;
        if (rows.Column(QStringLiteral("SameBunks")).IntegerValue() != 0)
            next.insert(id, rows.Column(QStringLiteral("CandidateID")).IntegerValue());
    }
    rows.Close();
    return true;
}

bool CheckDuplicateChains(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Event Chains: Duplicate Chains");
    if (!run.Point(3, status)) return false;
    run.Heading(status);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID, ChainEventID FROM event WHERE ChainEventID <> 0 AND "
                                              "ChainEventID In (SELECT ChainEventID FROM event As Tmp GROUP BY "
                                              "ChainEventID HAVING Count(*)>1) ORDER BY ChainEventID, EventID")))
        return run.Fail();
    QList<qint64> events, described;
    QList<std::pair<qint64, qint64>> links;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 into = rows.Column(QStringLiteral("ChainEventID")).IntegerValue();
        links.push_back({event, into});
        events << event;
        described << event << into;
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(described, true);
    for (const auto& [event, into] : std::as_const(links))
        run.Finding(QStringLiteral("Multiple events chained to same event: ") + texts.value(event) +
                    QStringLiteral(" -->") + texts.value(into));
    return !run.Repair() || EndContinuations(run, events);
}

bool CheckContinuations(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Event Chains: Valid Chains");
    if (!run.Point(4, status)) return false;
    run.Heading(status);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID, ChainEventID FROM event WHERE `ChainEventID` <> 0 ORDER "
                                              "BY EventID")))
        return run.Fail();
    QHash<qint64, qint64> expected;
    if (!NextPeriodEvents(expected)) return run.Fail();
    QList<qint64> improper;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
        if (expected.value(event) != rows.Column(QStringLiteral("ChainEventID")).IntegerValue()) improper << event;
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(improper, true);
    for (const qint64 event : std::as_const(improper))
        run.Finding(QStringLiteral("Improper Event continuation: ") + texts.value(event));
    return !run.Repair() || EndContinuations(run, improper);
}

}  // namespace Maintenance::CheckParts
