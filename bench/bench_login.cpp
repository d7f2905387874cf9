// Logging in and opening a schedule on a generated camp and on one twice its
// size, against the server named by BRELLWICK_DB_*, with the program's own
// windows and seams: the login window's OK with the user name and password
// typed (the check, the rights, the journal row and the main window shown as
// the start window), and then a bunk's schedule opened from the main
// window's bunk popup (its tab, and the grid of its week drawn), the busiest
// bunks of the first week one after another. Goal: each within 100 ms (the
// middle of --repeat runs, 5 unless told), and no more round trips on the
// camp twice the size.
//
//   bench_login [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]

#include "BenchSupport.h"

#include "data/Data.h"
#include "session/Globals.h"
#include "ui/controls/Canvas.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/program/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::QuietenOffscreen();
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int repeat = std::max(1, BenchSupport::Option(args, QStringLiteral("repeat"), QStringLiteral("5")).toInt());
    BenchSupport::CampTable table(out);
    // What a login shows, as the program has it.
    Startup::RegisterWindows();
    Startup::InstallWindowSeams();
    frmLogin::SetModalScript([](frmLogin& window) {
        window.Username->setText(QStringLiteral("Admin"));
        window.Password->setText(QStringLiteral("bench"));
        window.cmdOK->click();
    });

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_login"), [&](int camp) {
        table.Note(camp, QStringLiteral("log in (the login window's OK, the main window shown)"), Goal::Interactive,
                   BenchSupport::TimeStep(
                       repeat,
                       [] {
                           frmLogin::Instance()->ShowModal();
                           QCoreApplication::processEvents();
                           return Data::CurrentUserID == 1 && frmMain::Instance()->isVisible()
                                      ? QString()
                                      : QStringLiteral("nobody was logged in");
                       },
                       [] {
                           Globals::Login(Globals::kLogOut, QString(), QString());
                           QCoreApplication::processEvents();
                           return QString();
                       }));

        frmMain* window = frmMain::Instance();
        window->Grid->resize(35 + 95 * 7 + 10, 600);
        Data::DayBegin = 0;
        Data::DayEnd = std::min<qint64>(6, Data::MaxDay);
        window->tabSelector->setCurrentIndex(1);
        window->tabSelector->setCurrentIndex(0);  // the bunk popup filled
        const QStringList bunks = BenchSupport::Ids(
            QStringLiteral("SELECT BunkID FROM btkt INNER JOIN event ON btkt.EventID=event.EventID WHERE DayOfCamp<=6 "
                           "GROUP BY BunkID ORDER BY COUNT(*) DESC, BunkID LIMIT %1")
                .arg(repeat + 1));
        const auto choose = [window](const QString& bunk) {
            const qint64 drawings = window->GridDrawings();
            // The user's choice of a row: its index, then the popup's activated signal.
            const int row = window->cbxSelectBunk->findData(bunk.toLongLong());
            window->cbxSelectBunk->setCurrentIndex(row);
            emit window->cbxSelectBunk->activated(row);
            return window->GridDrawings() > drawings && window->GridRecordID == bunk.toLongLong()
                       ? QString()
                       : QStringLiteral("the schedule of bunk %1 was not drawn").arg(bunk);
        };
        choose(bunks.last());  // warm
        int next = 0;
        table.Note(camp, QStringLiteral("open a bunk's schedule from the bunk popup"), Goal::Interactive,
                   BenchSupport::TimeStep(repeat, [&] { return choose(bunks[next++ % (bunks.size() - 1)]); }));
        return true;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), true);
}
