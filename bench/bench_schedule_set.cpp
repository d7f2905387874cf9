// Scheduling an event type's set on a generated camp, against the server
// named by BRELLWICK_DB_*: a set of ten activity-locations, one of which has
// events of the type in two periods a day over the whole camp, so that the
// other nine get about a thousand events. Prints the time and SQL round trips
// for half the days and for all of them (twice the events must not take
// more round trips, beyond the statements the bound-value limit splits) and checks the goal of one second.
//
//   bench_schedule_set [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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
#include <QElapsedTimer>
#include <QTextStream>

namespace {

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
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    if (!BenchSupport::RequireServer()) return 2;
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
    const bool keep = args.contains(QStringLiteral("--keep"));
    const QString database = QStringLiteral("bw_bench_schedule_set");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    Data::CurrentUserID = 1;
    Data::UserDeptID = 0;
    Data::UpdatePriv = true;

    const qint64 lastDay = spec.Weeks * 7;
    const QList<qint64> actLocs = Ids(QStringLiteral("SELECT ActLocID FROM actloc ORDER BY ActLocID LIMIT 10"));
    const QList<qint64> periods = Ids(QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder LIMIT 2"));
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << actLocs.size() << " members, " << periods.size() << " periods a day, " << lastDay << " days" << Qt::endl;

    bool ok = true;
    quint64 tripsBefore = 0;
    for (const qint64 days : {lastDay / 2, lastDay}) {
        const qint64 type = SeedType(QStringLiteral("Bench %1").arg(days), actLocs, periods, days);
        BenchSupport::Measure m;
        const quint64 trips = Data::DB->RoundTrips();
        QElapsedTimer timer;
        timer.start();
        const SetScheduling::Result result = SetScheduling::ScheduleSet(type, 1, lastDay);
        const qint64 ms = timer.elapsed();
        const quint64 used = Data::DB->RoundTrips() - trips;
        const qint64 expected = days * periods.size() * (actLocs.size() - 1);
        const bool made = result.Outcome == SetScheduling::Outcome::Done && result.Made == expected &&
                          EventsOf(type) == days * periods.size() * actLocs.size();
        const bool within = ms <= 1000;
        // Twice the events: about the same round trips.
        const bool flat = tripsBefore == 0 || used <= tripsBefore + kSplitTrips;
        tripsBefore = used;
        out << "  Schedule Set over " << days << " days, " << result.Made << " events made: " << m.Text() << " "
            << (within ? "within" : "OVER") << " 1 s" << (made ? "" : "; WRONG EVENTS")
            << (flat ? "" : "; ROUND TRIPS GREW WITH THE EVENTS") << Qt::endl;
        ok = ok && made && within && flat;
    }

    if (keep) {
        out << "Kept database " << database << Qt::endl;
    } else {
        BenchSupport::DropDatabase(database);
    }
    return ok ? 0 : 1;
}
