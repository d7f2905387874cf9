// Camper barcodes on a generated camp, against the server named by
// BRELLWICK_DB_*: every camper's barcode cleared and given again in one
// assignment (goal: 600 campers under 1 s, a few statements whatever the
// number of campers), then every camper made to share one of ten numbers and
// the duplicates renumbered. Prints time and SQL round trips of each.
//
//   bench_barcodes [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "people/CamperBarcodes.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_barcodes");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(app.arguments(), database, keep)) return failed;

    const QString campers = QStringLiteral("Active<>0 AND StaffType>=10");
    Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=0, Seq=Seq+1 WHERE ") + campers);
    const qint64 missing = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode=0 AND ") + campers);

    const BenchSupport::Measure assignTime;
    const CamperBarcodes::Result assigned = CamperBarcodes::AssignMissing();
    const qint64 assignMs = assignTime.Ms();
    out << "Assign barcodes to " << missing << " campers: " << assignTime.Text() << ", " << assigned.Changed
        << " given" << Qt::endl;
    const CamperBarcodes::Status afterAssign = CamperBarcodes::ReadStatus();
    bool ok = assigned.Outcome == CamperBarcodes::BarcodeOutcome::Done && assigned.Changed == missing &&
              afterAssign.Missing == 0 && !afterAssign.Duplicates && assignMs <= 1000 && assignTime.Trips() <= 20;

    Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=1 + MOD(StaffID, 10), Seq=Seq+1 WHERE ") + campers);
    const qint64 shared = BenchSupport::FirstValue(
        QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode IN (SELECT Barcode FROM staff WHERE Barcode<>0 "
                       "GROUP BY Barcode HAVING COUNT(*)>1)"));
    const BenchSupport::Measure fixTime;
    const CamperBarcodes::Result fixed = CamperBarcodes::FixDuplicates();
    out << "Renumber " << shared << " rows sharing barcodes: " << fixTime.Text() << ", " << fixed.Changed
        << " renumbered" << Qt::endl;
    ok = ok && fixed.Changed == shared && !CamperBarcodes::ReadStatus().Duplicates && fixTime.Ms() <= 1000 &&
         fixTime.Trips() <= 20;

    BenchSupport::DropUnlessKept(out, database, app.arguments());
    out << (ok ? "OK" : "OVER BUDGET OR FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
