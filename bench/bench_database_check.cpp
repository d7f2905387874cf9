// Tools > Validate Database and Repair Database on a generated camp, against
// the server named by BRELLWICK_DB_*: the time and SQL round trips of a check
// of the sound camp, of a check after many more events were added (the round
// trips must not grow with them), and of a repair after a few hundred rows of
// every broken kind were made; and the continuation every chained event
// should have, found for all at once, against each event's own lookup; then
// the repair and the deletion again on a camp twice the size, whose round
// trips must stay those of the camp.
//
//   bench_database_check [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "maintenance/DatabaseCheck.h"
#include "maintenance/DatabaseCheckRun.h"
#include "model/Events.h"
#include "orvo/Orvo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <vector>

namespace {

// Whole-camp work within a second, on the camp and on the one twice its
// size; the camp's repair and deletion within half of that.
constexpr qint64 kValidateGoalMs = 1000;
constexpr qint64 kRepairGoalMs = 500;

struct CheckRun {
    qint64 Ms = 0;
    quint64 Trips = 0;
    quint64 Journal = 0;  // of the trips, the journal's statements at the least
    QString Last;  // the report's last line
    bool Ran = false;
};

CheckRun RunCheck(BenchSupport::FileOutput& output, bool repair)
{
    QFile::remove(output.File);
    orvo::ReportParams params;
    params.SetCallback(Maintenance::CheckDatabase);
    params.Insert(Maintenance::kRepairKey, repair);
    CheckRun run;
    const qint64 journalled = BenchSupport::LastLogId();
    const BenchSupport::Measure measure;
    run.Ran = orvo::RunReport(QStringLiteral("Database Errors"), orvo::kOrientationPortrait, true, params, false,
                              orvo::kTextFile);
    run.Ms = measure.Ms();
    run.Trips = measure.Trips();
    run.Journal = quint64(BenchSupport::JournalRoundTripsSince(journalled));
    QFile file(output.File);
    if (file.open(QIODevice::ReadOnly)) run.Last = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).last();
    return run;
}

void Say(QTextStream& out, const QString& what, const CheckRun& run)
{
    out << what << ": " << BenchSupport::Seconds(run.Ms) << ", " << run.Trips << " round trips";
    if (run.Journal > 0) out << " (" << run.Journal << " of them for the journal)";
    out << "; " << run.Last << Qt::endl;
}

// Statements that leave the columns they do not name to the server: the
// session's strict mode is off while they run.
void RunLoosely(const std::vector<QString>& statements, const QVariantList& params)
{
    Data::SQLExecute(QStringLiteral("SET @bw_bench_mode = @@SESSION.sql_mode"));
    Data::SQLExecute(QStringLiteral("SET SESSION sql_mode = ''"));
    for (const QString& sql : statements) Data::SQLExecute(sql, params);
    Data::SQLExecute(QStringLiteral("SET SESSION sql_mode = @bw_bench_mode"));
}

// Copies of the first n events (by key), without tickets or continuations.
void AddCopies(qint64 n)
{
    RunLoosely({QStringLiteral("INSERT INTO event (ActID, ActLocID, ETypeID, DayOfCamp, Week, `Day`, PeriodID, Custom, "
                               "Notes) SELECT ActID, ActLocID, ETypeID, DayOfCamp, Week, `Day`, PeriodID, Custom, Notes "
                               "FROM event ORDER BY EventID LIMIT ?")},
               {Data::Id(n)});
}

// About n broken rows of each kind the check finds.
void Break(qint64 n)
{
    std::vector<QString> statements;
    for (const char* sql : {
             "INSERT INTO egroup (Locked) SELECT 0 FROM event LIMIT ?",
             "UPDATE event SET ChainEventID = EventID + 1 WHERE ChainEventID = 0 ORDER BY EventID LIMIT ?",
             "INSERT INTO btkt (EventID, BunkID) SELECT EventID, BunkID FROM btkt ORDER BY BtktID LIMIT ?",
             "INSERT INTO btkt (EventID, BunkID) SELECT EventID, 900000 FROM event ORDER BY EventID LIMIT ?",
             "INSERT INTO stkt (EventID, StaffID) SELECT EventID, 900000 FROM event ORDER BY EventID LIMIT ?",
             "INSERT INTO ctkt (EventID, CamperStaffID) SELECT EventID, 900000 FROM event ORDER BY EventID LIMIT ?",
             "INSERT INTO skill (StaffID, ActID) SELECT StaffID, 900000 FROM staff ORDER BY StaffID LIMIT ?",
             "UPDATE event SET ActID = 900000 WHERE Custom = '' ORDER BY EventID DESC LIMIT ?",
         })
        statements.push_back(QString::fromLatin1(sql));
    RunLoosely(statements, {Data::Id(n)});
}

// What a deletion of events leaves and writes, counted: the events, their
// tickets and reports, and the journal rows of each kind.
QString DeletionCounts()
{
    QStringList counts;
    for (const char* sql :
         {"SELECT COUNT(*) FROM event", "SELECT COUNT(*) FROM btkt", "SELECT COUNT(*) FROM stkt",
          "SELECT COUNT(*) FROM ctkt", "SELECT COUNT(*) FROM missingperson", "SELECT COUNT(*) FROM medprep",
          "SELECT COUNT(*) FROM log", "SELECT COUNT(DISTINCT ItemType, RecordID, FN) FROM log",
          "SELECT COALESCE(SUM(CRC32(CONCAT_WS('|', FN, ItemType, RecordID, LogInfo))), 0) FROM log"})
        counts << QString::number(BenchSupport::FirstValue(QString::fromLatin1(sql)));
    return counts.join(QLatin1Char('/'));
}

struct Deletion {
    qint64 Events = 0, Ms = 0;
    quint64 Trips = 0, Journal = 0;
    bool Same = false;
};

// Deletes the last n events with all they hold, first one at a time (rolled
// back), then together as the repair deletes them, and prints both times and
// round trips; Same is false when they leave or journal different rows.
Deletion DeleteEventsBothWays(QTextStream& out, qint64 n)
{
    Deletion figures;
    QList<qint64> events;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID FROM event WHERE EventID IN (SELECT EventID FROM btkt) OR "
                                            "EventID IN (SELECT EventID FROM ctkt) ORDER BY EventID DESC LIMIT ?"),
                             {Data::Id(n)}))
            return figures;
        for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(0).IntegerValue();
    }
    figures.Events = events.size();
    QVariantList ids;
    for (const qint64 id : events) ids << Data::Id(id);
    const QString in = QStringLiteral("(") + Batch::Marks(events.size()) + QStringLiteral(")");
    const QString held = QStringLiteral("%1 bunk, %2 staff, %3 camper tickets; %4 of them continued by other events")
                             .arg(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID IN ") + in, ids))
                             .arg(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID IN ") + in, ids))
                             .arg(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID IN ") + in, ids))
                             .arg(BenchSupport::FirstValue(
                                 QStringLiteral("SELECT COUNT(DISTINCT ChainEventID) FROM event WHERE ChainEventID IN ") + in, ids));
    QString inTurn;
    qint64 inTurnMs = 0;
    quint64 inTurnTrips = 0;
    {
        Data::Transaction undone;  // left without a commit: rolled back
        const BenchSupport::Measure measure;
        for (const qint64 id : events) Events::DeleteEvent(id);
        inTurnMs = measure.Ms();
        inTurnTrips = measure.Trips();
        inTurn = DeletionCounts();
    }
    const qint64 journalled = BenchSupport::LastLogId();
    const BenchSupport::Measure measure;
    qint64 deleted = 0;
    const bool done = Events::DeleteEventsTogether(events, &deleted) == Events::Outcome::Done;
    figures.Ms = measure.Ms();
    figures.Trips = measure.Trips();
    figures.Journal = quint64(BenchSupport::JournalRoundTripsSince(journalled));
    figures.Same = done && DeletionCounts() == inTurn;
    out << "Repair's deletion of " << events.size() << " events (" << held << "): one at a time "
        << BenchSupport::Seconds(inTurnMs) << ", " << inTurnTrips << " round trips; together "
        << BenchSupport::Seconds(figures.Ms) << ", " << figures.Trips << " round trips (" << figures.Journal
        << " of them for the journal), " << deleted << " deleted; "
        << (figures.Same ? "the same rows removed and journalled" : "ROWS OR JOURNAL DIFFER") << Qt::endl;
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_database_check");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return code;
    Data::AdminPriv = true;
    BenchSupport::UseReportOptions();
    auto output = std::make_shared<BenchSupport::FileOutput>();
    output->File = QDir::temp().filePath(QStringLiteral("bw_bench_database_check.txt"));
    orvo::InstallOutputDialogs(output);

    const qint64 events = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"));
    out << "Camp: " << events << " events, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt"))
        << " bunk tickets" << Qt::endl;

    RunCheck(*output, false);  // warms the server
    // The set-based continuation lookup against each chained event's own.
    QHash<qint64, qint64> next;
    Maintenance::CheckParts::NextPeriodEvents(next);
    qint64 chained = 0, differ = 0;
    for (const QString& id : BenchSupport::Ids(QStringLiteral("SELECT EventID FROM event WHERE ChainEventID<>0"))) {
        ++chained;
        if (next.value(id.toLongLong()) != Events::FindAdjacentPeriodEvent(id.toLongLong(), false)) ++differ;
    }
    out << "Continuations of " << chained << " chained events: "
        << (differ == 0 ? QStringLiteral("the same as each event's own lookup")
                        : QStringLiteral("%1 DIFFER FROM EACH EVENT'S OWN LOOKUP").arg(differ))
        << Qt::endl;
    const CheckRun sound = RunCheck(*output, false);
    Say(out, QStringLiteral("Validate, sound camp"), sound);
    AddCopies(events);
    const CheckRun doubled = RunCheck(*output, false);
    Say(out, QStringLiteral("Validate, twice the events"), doubled);
    Break(300);
    const CheckRun broken = RunCheck(*output, false);
    Say(out, QStringLiteral("Validate, 300 broken rows of each kind"), broken);
    const CheckRun repair = RunCheck(*output, true);
    Say(out, QStringLiteral("Repair"), repair);
    const CheckRun after = RunCheck(*output, false);
    Say(out, QStringLiteral("Validate after the repair"), after);

    const bool fast = sound.Ms <= kValidateGoalMs && doubled.Ms <= kValidateGoalMs && broken.Ms <= kValidateGoalMs;
    const bool flat = doubled.Trips == sound.Trips;
    bool mended = differ == 0 && repair.Ran && after.Last.endsWith(QStringLiteral(", 0 errors found"));
    out << (fast ? "Validate within " : "VALIDATE OVER ") << BenchSupport::Seconds(kValidateGoalMs) << "; round trips "
        << (flat ? "the same with twice the events" : "GROW WITH THE EVENTS") << "; "
        << (mended ? "nothing left after the repair" : "FINDINGS LEFT AFTER THE REPAIR") << Qt::endl;
    BenchSupport::CheckGoal(out, fast, QStringLiteral("a validation took over ") + BenchSupport::Seconds(kValidateGoalMs));
    BenchSupport::CheckGoal(out, flat,
                            QStringLiteral("validation round trips grow with the events (%1, then %2 with twice the events)")
                                .arg(sound.Trips)
                                .arg(doubled.Trips));

    const Deletion half = DeleteEventsBothWays(out, 150);
    const Deletion deletion = DeleteEventsBothWays(out, 300);
    BenchSupport::CheckGoal(out, repair.Ms <= kRepairGoalMs,
                            QStringLiteral("the repair took %1 (goal: within %2)")
                                .arg(BenchSupport::Seconds(repair.Ms), BenchSupport::Seconds(kRepairGoalMs)));
    BenchSupport::CheckGoal(out, deletion.Ms <= kRepairGoalMs,
                            QStringLiteral("deleting %1 events together took %2 (goal: within %3)")
                                .arg(deletion.Events)
                                .arg(BenchSupport::Seconds(deletion.Ms), BenchSupport::Seconds(kRepairGoalMs)));
    BenchSupport::DropUnlessKept(out, database, args);
    bool same = half.Same && deletion.Same;

    if (!args.contains(QStringLiteral("--no-double"))) {
        // The repair and the deletion on a camp twice the size, with twice the
        // broken rows and twice the events deleted: the round trips stay
        // those of the camp.
        CampGen::CampSpec spec;
        if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        Data::AdminPriv = true;
        BenchSupport::UseReportOptions();
        out << "The camp twice the size: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"))
            << " events, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets"
            << Qt::endl;
        RunCheck(*output, false);  // warms the server
        // As on the camp: its events copied once, then twice the broken rows.
        AddCopies(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")));
        Break(600);
        const CheckRun brokenTwice = RunCheck(*output, false);
        Say(out, QStringLiteral("Validate, 600 broken rows of each kind"), brokenTwice);
        const CheckRun repairTwice = RunCheck(*output, true);
        Say(out, QStringLiteral("Repair, 600 broken rows of each kind"), repairTwice);
        out << "  (the camp: " << BenchSupport::Seconds(repair.Ms) << ", " << repair.Trips << " round trips, "
            << repair.Journal << " of them for the journal)" << Qt::endl;
        const CheckRun afterTwice = RunCheck(*output, false);
        Say(out, QStringLiteral("Validate after the repair"), afterTwice);
        mended = mended && repairTwice.Ran && afterTwice.Last.endsWith(QStringLiteral(", 0 errors found"));
        const Deletion deletionTwice = DeleteEventsBothWays(out, 600);
        out << "  (the camp: " << deletion.Events << " events, " << BenchSupport::Seconds(deletion.Ms) << ", "
            << deletion.Trips << " round trips, " << deletion.Journal << " of them for the journal)" << Qt::endl;
        same = same && deletionTwice.Same;
        for (const auto& [what, ms] : {std::pair{QStringLiteral("validating"), brokenTwice.Ms},
                                       std::pair{QStringLiteral("the repair"), repairTwice.Ms},
                                       std::pair{QStringLiteral("deleting the events together"), deletionTwice.Ms}})
            BenchSupport::CheckGoal(out, ms <= kValidateGoalMs,
                                    QStringLiteral("%1 took %2 on the camp twice the size (goal: within %3)")
                                        .arg(what, BenchSupport::Seconds(ms), BenchSupport::Seconds(kValidateGoalMs)));
        // Besides the journal's statements, which follow its rows.
        BenchSupport::CheckGoal(out, repairTwice.Trips - repairTwice.Journal <= repair.Trips - repair.Journal,
                                QStringLiteral("the repair took %1 round trips besides the journal's on the camp twice "
                                               "the size, %2 on the camp (goal: no more)")
                                    .arg(repairTwice.Trips - repairTwice.Journal)
                                    .arg(repair.Trips - repair.Journal));
        BenchSupport::CheckGoal(out, deletionTwice.Trips - deletionTwice.Journal <= deletion.Trips - deletion.Journal,
                                QStringLiteral("deleting %1 events together took %2 round trips besides the journal's, "
                                               "%3 events %4 (goal: no more)")
                                    .arg(deletionTwice.Events)
                                    .arg(deletionTwice.Trips - deletionTwice.Journal)
                                    .arg(deletion.Events)
                                    .arg(deletion.Trips - deletion.Journal));
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    return mended && same ? 0 : 1;
}
