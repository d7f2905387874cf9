// Scheduling an event type's set on a generated camp and on one twice its
// size, against the server named by BRELLWICK_DB_*: a set of ten
// activity-locations, one of which has events of the type in two periods a
// day, so that the other nine get about a thousand events; once over half the
// days and once over all of them. Goal: each within 1 s, twice the events no
// more round trips (beyond the statements the bound-value limit splits), and
// no more round trips on the camp twice the size. The events made can be
// saved (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_schedule_set [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                      [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "supportdata/SetScheduling.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

QList<qint64> Ids(const QString& sql)
{
    QList<qint64> ids;
    Data::RowSet rows;
    Data::SQLSelect(rows, sql);
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(0).IntegerValue();
    return ids;
}

// A new type with a set of ten activity-locations; the first has events of
// the type in two periods of every day up to lastDay.
qint64 SeedType(const QString& name, const QList<qint64>& actLocs, const QList<qint64>& periods, qint64 lastDay)
{
    const qint64 type = Data::NewRecord(ItemType::EType);
    Data::SQLExecute(QStringLiteral("UPDATE etype SET `Name`=?, Description=? WHERE ETypeID=?"), {name, name, Data::Id(type)});
    std::vector<QVariantList> members;
    for (const qint64 actLoc : actLocs) members.push_back({Data::Id(type), Data::Id(actLoc)});
    Batch::InsertRows(ItemType::ETypeSet, {QStringLiteral("ETypeID"), QStringLiteral("ActLocID")}, members);
    std::vector<QVariantList> events;
    for (qint64 day = 1; day <= lastDay; ++day)
        for (const qint64 period : periods)
            events.push_back({Data::Id(type), Data::Id(actLocs.front()), Data::Id(day), Data::Id(period)});
    Batch::InsertRows(ItemType::Event,
                      {QStringLiteral("ETypeID"), QStringLiteral("ActLocID"), QStringLiteral("DayOfCamp"), QStringLiteral("PeriodID")},
                      events);
    return type;
}

qint64 EventsOf(qint64 type)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=?"), {Data::Id(type)})) return -1;
    return rows.Column(0).IntegerValue();
}

// What twice the events may add to the round trips: the statements that the
// server's limit of bound values splits.
constexpr quint64 kSplitTrips = 4;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_schedule_set"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        const qint64 lastDay = spec.Weeks * 7;
        const QList<qint64> actLocs = Ids(QStringLiteral("SELECT ActLocID FROM actloc ORDER BY ActLocID LIMIT 10"));
        const QList<qint64> periods = Ids(QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder LIMIT 2"));
        out << actLocs.size() << " members, " << periods.size() << " periods a day, " << lastDay << " days" << Qt::endl;

        bool right = true;
        quint64 tripsBefore = 0;
        for (const qint64 days : {lastDay / 2, lastDay}) {
            const qint64 type = SeedType(QStringLiteral("Bench %1").arg(days), actLocs, periods, days);
            BenchSupport::StepRuns run;
            run.Begin();
            const SetScheduling::Result result = SetScheduling::ScheduleSet(type, 1, lastDay);
            run.End();
            const BenchSupport::StepFigures figures = run.Figures();
            const qint64 expected = days * periods.size() * (actLocs.size() - 1);
            const bool made = result.Outcome == SetScheduling::Outcome::Done && result.Made == expected &&
                              EventsOf(type) == days * periods.size() * actLocs.size();
            out << "  Schedule Set over " << days << " days: " << result.Made << " events made"
                << (made ? "" : "; WRONG EVENTS") << Qt::endl;
            table.Note(camp, days == lastDay ? QStringLiteral("Schedule Set over all days")
                                             : QStringLiteral("Schedule Set over half the days"),
                       Goal::CampWork, figures);
            // Twice the events: about the same round trips.
            if (tripsBefore != 0)
                BenchSupport::CheckGoal(out, figures.Trips <= tripsBefore + kSplitTrips,
                                        QStringLiteral("Schedule Set over all days took %1 round trips, over half "
                                                       "of them %2 (goal: at most %3 more)")
                                            .arg(figures.Trips)
                                            .arg(tripsBefore)
                                            .arg(kSplitTrips));
            tripsBefore = figures.Trips;
            same = options.Keep(out, camp, QStringLiteral("events-%1-days.txt").arg(days == lastDay ? "all" : "half"),
                                BenchSupport::RowsText(QStringLiteral("SELECT ActLocID, DayOfCamp, PeriodID FROM event "
                                                                      "WHERE ETypeID=? ORDER BY ActLocID, DayOfCamp, "
                                                                      "PeriodID"),
                                                       {Data::Id(type)})) &&
                   same;
            right = right && made;
        }
        return right;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
