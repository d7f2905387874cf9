// Camper barcodes on a generated camp and on one twice its size, against the
// server named by BRELLWICK_DB_*: every camper's barcode cleared and given
// again in one assignment, then every camper made to share one of ten numbers
// and the duplicates renumbered. Goal: each within 1 s, a few statements
// (at most 20) whatever the number of campers, and no more round trips on the
// camp twice the size. The barcodes given can be saved
// (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_barcodes [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                  [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "people/CamperBarcodes.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

// The few statements a whole-camp barcode change may take.
constexpr quint64 kMostStatements = 20;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_barcodes"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        const QString campers = QStringLiteral("Active<>0 AND StaffType>=10");
        const QString barcodes = QStringLiteral("SELECT StaffID, Barcode FROM staff WHERE ") + campers +
                                 QStringLiteral(" ORDER BY StaffID");
        Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=0, Seq=Seq+1 WHERE ") + campers);
        const qint64 missing =
            BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode=0 AND ") + campers);

        BenchSupport::StepRuns assignRun;
        assignRun.Begin();
        const CamperBarcodes::Result assigned = CamperBarcodes::AssignMissing();
        assignRun.End();
        const CamperBarcodes::Status afterAssign = CamperBarcodes::ReadStatus();
        const bool assignRight = assigned.Outcome == CamperBarcodes::BarcodeOutcome::Done &&
                                 assigned.Changed == missing && afterAssign.Missing == 0 && !afterAssign.Duplicates;
        out << "Assign barcodes to " << missing << " campers: " << assigned.Changed << " given"
            << (assignRight ? "" : ", WRONG") << Qt::endl;
        const BenchSupport::StepFigures assign = assignRun.Figures();
        table.Note(camp, QStringLiteral("give every camper a barcode"), Goal::CampWork, assign);
        same = options.Keep(out, camp, QStringLiteral("assigned.txt"), BenchSupport::RowsText(barcodes)) && same;

        Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=1 + MOD(StaffID, 10), Seq=Seq+1 WHERE ") + campers);
        const qint64 shared = BenchSupport::FirstValue(
            QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode IN (SELECT Barcode FROM staff WHERE Barcode<>0 "
                           "GROUP BY Barcode HAVING COUNT(*)>1)"));
        BenchSupport::StepRuns fixRun;
        fixRun.Begin();
        const CamperBarcodes::Result fixed = CamperBarcodes::FixDuplicates();
        fixRun.End();
        const bool fixRight = fixed.Changed == shared && !CamperBarcodes::ReadStatus().Duplicates;
        out << "Renumber " << shared << " rows sharing barcodes: " << fixed.Changed << " renumbered"
            << (fixRight ? "" : ", WRONG") << Qt::endl;
        const BenchSupport::StepFigures fix = fixRun.Figures();
        table.Note(camp, QStringLiteral("renumber shared barcodes"), Goal::CampWork, fix);
        same = options.Keep(out, camp, QStringLiteral("renumbered.txt"), BenchSupport::RowsText(barcodes)) && same;

        for (const auto& [what, figures] : {std::pair{"giving every camper a barcode", assign},
                                            std::pair{"renumbering shared barcodes", fix}})
            BenchSupport::CheckGoal(out, figures.Trips <= kMostStatements,
                                    QStringLiteral("%1 took %2 round trips (goal: at most %3)")
                                        .arg(QLatin1String(what))
                                        .arg(figures.Trips)
                                        .arg(kMostStatements));
        return assignRight && fixRight;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
