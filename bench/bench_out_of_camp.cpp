// Checking people out of camp and back in on a generated camp and on one
// twice its size, against the server named by BRELLWICK_DB_*, with one camper
// in fifteen checked out already (40 on the camp): "Out of Camp or
// Activities" opened (the check-in window with its list of everybody out);
// a camper checked out in the check-out window, the barcode scanned (the
// person found and shown) and OK pressed with a reason (the row written and
// journalled); and in the check-in window a person out selected (the form
// filled) and Check In pressed (the row saved, the list read again). Goal:
// each step within 100 ms (the middle of --repeat runs on as many campers, 5
// unless told), and no more round trips on the camp twice the size. The
// journal rows can be saved (--save-results=folder) and compared with saved
// ones (--compare-results=folder).
//
//   bench_out_of_camp [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                     [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "BenchWindows.h"

#include "data/SQL.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmCheckOut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QTreeWidget>

namespace {

using BenchSupport::Goal;

// One camper in fifteen out since the morning of the opening day, for the list to hold.
bool CheckSomeOut()
{
    return Data::SQLExecute(QStringLiteral(
        "INSERT INTO outofcamp (StaffID, OutByUserID, OutDate, InCamp, Notes, InByUserID, InDate, UpdateBy, "
        "UpdateDate, Seq) SELECT StaffID, 1, CONCAT(DATE(StartDate), ' 09:30:00'), 0, 'Out of camp: dentist', 0, "
        "'2000-01-01', 1, NOW(), 0 FROM staff WHERE StaffType>=10 AND Active<>0 AND MOD(StaffID, 15)=0"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::QuietenOffscreen();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    const int repeat = options.Repeat;
    BenchSupport::CampTable table(out);
    bool same = true;
    frmCheckOut::RegisterOpener();

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_out_of_camp"), [&](int camp) {
        if (!CheckSomeOut()) return false;
        const qint64 outNow = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM outofcamp WHERE InByUserID=0"));
        // Campers in camp, to check out: the first by key who are not out.
        const QStringList leaving = BenchSupport::Ids(
            QStringLiteral("SELECT Barcode FROM staff WHERE StaffType>=10 AND Active<>0 AND Barcode<>0 AND "
                           "MOD(StaffID, 15)<>0 ORDER BY StaffID LIMIT %1")
                .arg(repeat));
        out << outNow << " people out" << Qt::endl;

        // "Out of Camp or Activities": the check-in window and its list.
        BenchSupport::CloseWindow(frmCheckIn::Instance());  // warm
        table.Note(camp, QStringLiteral("open Out of Camp or Activities (the list of everybody out)"), Goal::Interactive,
                   BenchSupport::TimeStep(
                       repeat,
                       [&] {
                           frmCheckIn* window = frmCheckIn::Instance();
                           window->show();
                           QCoreApplication::processEvents();
                           return window->lstOut->topLevelItemCount() >= outNow ? QString()
                                                                                : QStringLiteral("the list is short");
                       },
                       [] {
                           BenchSupport::CloseWindow(frmCheckIn::OpenInstance());
                           return QString();
                       }));
        BenchSupport::CloseWindow(frmCheckIn::OpenInstance());

        const qint64 journal = BenchSupport::LastLogId();
        BenchSupport::StepRuns scans, saves;
        for (const QString& barcode : leaving) {
            if (!Windows::Open(WindowId::CheckOut)) return false;
            frmCheckOut* window = frmCheckOut::OpenInstance();
            window->PickPerson = [] { return std::optional<qint64>(); };
            QCoreApplication::processEvents();
            window->cmdScanID->click();
            window->txtScanID->setText(QStringLiteral("C") + barcode);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            scans.Begin();
            QApplication::sendEvent(window->txtScanID, &enter);
            scans.End(window->PID != 0 ? QString() : QStringLiteral("nobody found for the barcode"));
            window->optReason[3]->click();
            const qint64 before = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM outofcamp"));
            saves.Begin();
            window->cmdSave->click();
            QCoreApplication::processEvents();
            saves.End(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM outofcamp")) == before + 1
                          ? QString()
                          : QStringLiteral("nobody was checked out"));
            BenchSupport::CloseWindow(frmCheckOut::OpenInstance());
        }
        table.Note(camp, QStringLiteral("check out: scan a camper's barcode"), Goal::Interactive, scans.Figures());
        table.Note(camp, QStringLiteral("check out: OK"), Goal::Interactive, saves.Figures());

        // Back in: each of them selected in the list and checked in.
        frmCheckIn* window = frmCheckIn::Instance();
        window->show();
        QCoreApplication::processEvents();
        BenchSupport::StepRuns selections, checkIns;
        for (int run = 0; run < repeat; ++run) {
            const qint64 openBefore =
                BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM outofcamp WHERE InByUserID=0"));
            QTreeWidgetItem* item = window->lstOut->topLevelItem(run % std::max(1, window->lstOut->topLevelItemCount()));
            selections.Begin();
            window->lstOut->setCurrentItem(item);
            QCoreApplication::processEvents();
            selections.End(window->OID != 0 && window->cmdCheckIn->isEnabled() ? QString()
                                                                              : QStringLiteral("no record in the form"));
            checkIns.Begin();
            window->cmdCheckIn->click();
            QCoreApplication::processEvents();
            checkIns.End(BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM outofcamp WHERE InByUserID=0")) ==
                                 openBefore - 1
                             ? QString()
                             : QStringLiteral("nobody was checked in"));
        }
        BenchSupport::CloseWindow(frmCheckIn::OpenInstance());
        table.Note(camp, QStringLiteral("check in: select a person out"), Goal::Interactive, selections.Figures());
        table.Note(camp, QStringLiteral("check in: Check In"), Goal::Interactive, checkIns.Figures());
        same = options.Keep(out, camp, QStringLiteral("journal.txt"), BenchSupport::JournalSince(journal)) && same;
        return true;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
