// The medication window's trip list on a generated camp, against the server
// named by BRELLWICK_DB_*. A quarter of the activities and one location are
// made to need medications, so that the trips are those of a busy health
// centre; about one trip in ten is marked prepared. Goal: the list of the whole
// season (8 weeks), in either mode, under 1 s. Time and SQL round trips are
// printed (the median of five runs after a first one), and every row's time
// text is checked against the one-event-at-a-time text, whose round trips
// are printed for comparison.
//
//   bench_med_trips [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "camplife/MedTrips.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <QCoreApplication>
#include <QTextStream>

#include <vector>

namespace {

struct TripListRun {
    bool Ok = false;
    size_t Rows = 0;
    double Ms = 0;
    quint64 Trips = 0;
    std::vector<MedTrips::TripRow> Last;
};

// The list of the season in one mode: a first run, then the median of five.
TripListRun MeasureTripList(bool allTrips)
{
    TripListRun run;
    std::vector<double> times;
    QString message;
    run.Ok = MedTrips::LoadTrips(allTrips, 0, Data::MaxDay, run.Last, message);
    for (int i = 0; i < 5 && run.Ok; ++i) {
        const BenchSupport::Measure measure;
        run.Ok = MedTrips::LoadTrips(allTrips, 0, Data::MaxDay, run.Last, message);
        times.push_back(double(measure.Ms()));
        run.Trips = measure.Trips();
    }
    run.Rows = run.Last.size();
    run.Ms = times.empty() ? 0 : BenchSupport::Median(times);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_med_trips");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;
    Data::MedicalPriv = true;

    const bool prepared =
        Data::SQLExecute(QStringLiteral("UPDATE act SET MedsNeeded=1, Seq=Seq+1 WHERE MOD(ActID, 4)=0")) &&
        Data::SQLExecute(
            QStringLiteral("UPDATE loc SET MedsNeeded=1, Seq=Seq+1 WHERE LocID=(SELECT MIN(LocID) FROM loc)")) &&
        Data::SQLExecute(
            QStringLiteral("INSERT INTO medprep (EventID, MedPrepUserID, MedPrepDate, UpdateBy, UpdateDate, Seq) "
                           "SELECT firstevents.EventID, 1, NOW(), 1, NOW(), 0 FROM firstevents INNER JOIN act ON "
                           "firstevents.ActID=act.ActID WHERE act.MedsNeeded<>0 AND MOD(firstevents.EventID, 10)=0"));
    if (!prepared) {
        out << "The camp could not be given its trips." << Qt::endl;
        BenchSupport::DropUnlessKept(out, database, args);
        return 1;
    }

    out << "Trip list of days 0 - " << Data::MaxDay << " on "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE ChainEventID<>0"))
        << " of them continued, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM medprep"))
        << " prepared marks" << Qt::endl;

    int flagged = 0, failed = 0;
    BenchSupport::GoalNotes notes;
    std::vector<MedTrips::TripRow> allRows;
    for (const bool allTrips : {false, true}) {
        const TripListRun run = MeasureTripList(allTrips);
        const QString label = allTrips ? QStringLiteral("all trips") : QStringLiteral("meds to prep");
        if (!run.Ok) {
            ++flagged;
            ++failed;
            out << label << ": FAILED" << Qt::endl;
            continue;
        }
        const bool slow = run.Ms > 1000;
        flagged += int(slow);
        notes.Check(!slow, label + QStringLiteral(" took ") + BenchSupport::Seconds(qint64(run.Ms)) +
                               QStringLiteral(" (goal: under 1.000 s)"));
        out << label << ": " << run.Rows << " trips, " << BenchSupport::Seconds(qint64(run.Ms)) << ", " << run.Trips
            << " round trips" << (slow ? QStringLiteral("  SLOW (goal: under 1.000 s)") : QString()) << Qt::endl;
        notes.Print(out);
        if (allTrips) allRows = run.Last;
    }

    // The same times one event at a time, as a check and for comparison.
    const BenchSupport::Measure single;
    qint64 differ = 0;
    for (const MedTrips::TripRow& row : allRows) differ += int(row.Time != Events::EventTimeText(row.EventId, true));
    out << "time texts one trip at a time: " << single.Text() << ", " << differ << " of " << allRows.size()
        << " differ from the list's" << Qt::endl;
    flagged += int(differ != 0);
    failed += int(differ != 0);

    out << (flagged == 0 ? QStringLiteral("The trip list meets the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;
    BenchSupport::DropUnlessKept(out, database, args);
    return failed == 0 ? 0 : 1;
}
