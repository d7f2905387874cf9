// The medication window's trip list on a generated camp and on one twice its
// size, against the server named by BRELLWICK_DB_*. A quarter of the
// activities and one location are made to need medications, so that the trips
// are those of a busy health centre; about one trip in ten is marked
// prepared. Goal: the list of the whole season (8 weeks), in either mode,
// within 1 s (the middle of --repeat runs after a first one, 5 unless told),
// and no more round trips on the camp twice the size. Every row's time text
// is checked against the one-event-at-a-time text, whose time and round trips
// are printed for comparison. The lists can be saved (--save-results=folder)
// and compared with saved ones (--compare-results=folder).
//
//   bench_med_trips [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                   [--save-results=folder] [--compare-results=folder]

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

using BenchSupport::Goal;

// The rows of a list, one a line.
QByteArray TripsText(const std::vector<MedTrips::TripRow>& rows)
{
    QString text;
    for (const MedTrips::TripRow& row : rows)
        text += QStringLiteral("%1|%2|%3|%4\n").arg(row.EventId).arg(row.Text, row.Time).arg(row.PreparedBy);
    return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_med_trips"), [&](int camp) {
        BenchSupport::ActAsUpdater();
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
            return false;
        }
        out << "Trip list of days 0 - " << Data::MaxDay << ", "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE ChainEventID<>0"))
            << " events continued, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM medprep"))
            << " prepared marks" << Qt::endl;

        bool right = true;
        std::vector<MedTrips::TripRow> allRows;
        for (const bool allTrips : {false, true}) {
            const QString label = allTrips ? QStringLiteral("all trips") : QStringLiteral("meds to prep");
            std::vector<MedTrips::TripRow> rows;
            QString message;
            const auto load = [&] {
                return MedTrips::LoadTrips(allTrips, 0, Data::MaxDay, rows, message)
                           ? QString()
                           : QStringLiteral("the list could not be read");
            };
            load();  // what is read once is read
            const BenchSupport::StepFigures figures = BenchSupport::TimeStep(options.Repeat, load);
            out << label << ": " << rows.size() << " trips" << Qt::endl;
            table.Note(camp, QStringLiteral("the season's trip list, ") + label, Goal::CampWork, figures);
            same = options.Keep(out, camp, QStringLiteral("%1.txt").arg(allTrips ? "all-trips" : "meds-to-prep"),
                                TripsText(rows)) &&
                   same;
            right = right && figures.Error.isEmpty();
            if (allTrips) allRows = rows;
        }

        // The same times one event at a time, as a check and for comparison.
        const BenchSupport::Measure single;
        qint64 differ = 0;
        for (const MedTrips::TripRow& row : allRows) differ += int(row.Time != Events::EventTimeText(row.EventId, true));
        out << "time texts one trip at a time: " << single.Text() << ", " << differ << " of " << allRows.size()
            << " differ from the list's" << Qt::endl;
        return right && differ == 0;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
