// The event and sign-up printouts on a generated camp, against the server
// named by BRELLWICK_DB_*, each routine found by name and run to a PDF file.
// The camp is given what these printouts need first: medication times on the
// periods, two enciphered medications for every active person (one as
// needed), a three-event trip of the busiest bunk's first day on an activity
// that needs medications, and a barcode number for every camper, each of them
// in camp all season (so that the labels take every camper). Goals: the
// trip's medications, by person and by time, under 1 s each; the other
// printouts under 1.5 s; on the camp and again on a camp twice the size
// (--no-double leaves it out). Time and SQL round trips are printed; a
// routine not registered yet is named and skipped.
//
//   bench_event_printouts [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"
#include "reports/signup/SignupSheets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace
{

// A trip: the busiest bunk's first three events of day 1 by period order,
// chained, on an activity that needs medications. Its first event, or 0.
qint64 MakeTrip()
{
    const qint64 bunk =
        BenchSupport::FirstValue(QStringLiteral("SELECT BunkID FROM btkt GROUP BY BunkID ORDER BY "
                                                "COUNT(*) DESC, BunkID LIMIT 1"));
    Data::RowSet rows;
    QList<qint64> events;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID FROM event INNER JOIN btkt ON "
                                        "btkt.EventID=event.EventID "
                                        "INNER JOIN period ON period.PeriodID=event.PeriodID "
                                        "WHERE btkt.BunkID=? AND "
                                        "event.DayOfCamp=1 AND event.HiddenEvent=0 "
                                        "ORDER BY period.DisplayOrder, event.EventID LIMIT 3"),
                         {bunk}))
        return 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(0).IntegerValue();
    rows.Close();
    if (events.size() < 3) return 0;
    for (int i = 0; i < 2; ++i)
        if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ChainEventID=? WHERE EventID=?"),
                              {events[i + 1], events[i]}))
            return 0;
    if (!Data::SQLExecute(QStringLiteral("UPDATE act SET MedsNeeded=1 WHERE "
                                         "ActID=(SELECT ActID FROM event WHERE "
                                         "EventID=?)"),
                          {events[0]}))
        return 0;
    return events[0];
}

// Gives the camp connected to what the printouts need and times each of
// them, with the goal flagged where over; false when the camp could not be
// prepared.
bool TimeEventPrintouts(QTextStream& out, BenchSupport::FileOutput& output, const QString& folder)
{
    // Medication times on the first four periods of the day, by display order.
    const bool prepared =
        Data::SQLExecute(QStringLiteral("UPDATE period INNER JOIN (SELECT PeriodID, ROW_NUMBER() OVER (ORDER "
                                        "BY DisplayOrder, PeriodID) AS Slot "
                                        "FROM period) AS ordered ON ordered.PeriodID=period.PeriodID SET "
                                        "period.MedicationTime=ordered.Slot "
                                        "WHERE ordered.Slot<=4")) &&
        BenchSupport::GiveEveryoneMedications() && Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=StaffID WHERE StaffType>=10"));
    const qint64 trip = prepared ? MakeTrip() : 0;
    if (trip == 0) {
        out << "The camp could not be given its medications, trip and barcodes." << Qt::endl;
        return false;
    }
    const qint64 signupType =
        BenchSupport::FirstValue(QStringLiteral("SELECT ETypeID FROM etype WHERE CamperSignup<>0 ORDER BY ETypeID"));
    const qint64 weekEnd = std::min<qint64>(6, Data::MaxDay);

    orvo::ReportParams activityList;
    Reports::StoreStatement(activityList, Reports::ActivitySignupListEvents(signupType, 0, weekEnd));
    activityList.Insert(QStringLiteral("ETypeID"), signupType);
    activityList.Insert(QStringLiteral("DaysInfo"), Data::DayRangeText(0, weekEnd));
    orvo::ReportParams tripParams;
    tripParams.Insert(QStringLiteral("EventID"), trip);
    // Three numbered labels for every camper in camp all season, each bunk
    // from a new sheet.
    orvo::ReportParams labels;
    labels.Insert(QStringLiteral("BunkList"),
                  BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"))
                      .join(QLatin1Char(',')));
    labels.Insert(QStringLiteral("DayBegin"), 0);
    labels.Insert(QStringLiteral("DayEnd"), Data::MaxDay);
    labels.Insert(QStringLiteral("LabelsPerCamper"), 3);
    labels.Insert(QStringLiteral("Identify"), 1);
    labels.Insert(QStringLiteral("CustomSequence"), QString());
    labels.Insert(QStringLiteral("Advance"), true);
    labels.Insert(QStringLiteral("Skip"), false);

    const std::vector<BenchSupport::PdfPrintout> printouts{
        {QStringLiteral("PrintActivitySignupList"), QStringLiteral("activity sign-up list, the sign-up type, a week"),
         activityList, 1500},
        {QStringLiteral("PrintTripMedications"), QStringLiteral("trip medications by person, 3 events"), tripParams,
         1000},
        {QStringLiteral("PrintMedicationsByTime"), QStringLiteral("trip medications by time, 3 events"), tripParams,
         1000},
        {QStringLiteral("PrintBarcodeLabels"), QStringLiteral("barcode labels, 3 for every camper"), labels, 1500},
    };

    out << "Event printouts on " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"))
        << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10"))
        << " campers, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM medication")) << " medications"
        << Qt::endl;
    BenchSupport::TimePdfPrintouts(out, output, folder, printouts, QStringLiteral("event printouts"));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    return BenchSupport::RunOnBothCamps(app.arguments(), QStringLiteral("bw_bench_event_printouts"), [&](int) {
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        const bool ran = TimeEventPrintouts(out, *output, dir.path());
        orvo::InstallOutputDialogs(nullptr);
        return ran;
    });
}
