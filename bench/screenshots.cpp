// Pictures of the program's windows on a generated camp, for looking at:
// makes the camp in its own database on the server named by BRELLWICK_DB_*,
// logs in as Admin and saves each picture as a PNG.
//
//   brellwick_screenshots [--folder=/tmp/shots] [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "app/ModuleState.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "ui/app/AppFonts.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/events/frmEvent.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>

namespace {

// Lets queued paints and timers run for a while.
void Settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool Save(QWidget* widget, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(file)) {
        QTextStream(stderr) << "Could not write " << file << Qt::endl;
        return false;
    }
    QTextStream(stdout) << "Saved " << file << Qt::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows in the program's own faces, as the program shows them.
    AppFonts::SetUp();
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;
    const QDir folder(BenchSupport::Option(args, QStringLiteral("folder"), QStringLiteral("/tmp/shots")));
    if (!QDir().mkpath(folder.path())) return 1;

    const QString database = QStringLiteral("bw_screenshots");
    if (!BenchSupport::OpenGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;

    bool ok = true;
    frmMain* window = frmMain::Instance();
    window->show();
    Settle(300);
    // A few schedules open, the bunk's current.
    const qint64 actLoc = BenchSupport::FirstValue(QStringLiteral("SELECT ActLocID FROM actloc ORDER BY ActLocID LIMIT 1"));
    const qint64 person = BenchSupport::FirstValue(QStringLiteral("SELECT StaffID FROM staff ORDER BY StaffID LIMIT 1"));
    const qint64 bunk = BenchSupport::FirstValue(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder LIMIT 1"));
    if (actLoc) window->FindTab(ItemType::ActActLoc, actLoc);
    if (person) window->FindTab(ItemType::Staff, person);
    if (bunk) window->tabMain->SetCurrentButton(window->FindTab(ItemType::Bunk, bunk));
    window->Event_Activate();
    Settle(300);
    ok = Save(window, folder, QStringLiteral("frmMain_camp")) && ok;

    // The grid of each kind of schedule on a wide window: the busiest bunk,
    // counselor, camper and activity-location of the first week.
    window->resize(1500, 900);
    Settle(300);
    const BenchSupport::BusiestRecords busiest = BenchSupport::BusiestOfFirstWeek();
    struct GridShot {
        const char* Name;
        qint64 ItemType, RecordID;
        bool Camper;
    };
    const GridShot shots[] = {{"grid_bunk", ItemType::Bunk, busiest.Bunk, false},
                              {"grid_counselor", ItemType::Staff, busiest.Counselor, false},
                              {"grid_camper", ItemType::Staff, busiest.Camper, true},
                              {"grid_activity_location", ItemType::ActActLoc, busiest.ActLoc, false}};
    for (const GridShot& shot : shots) {
        if (shot.RecordID == 0) {
            QTextStream(stderr) << "No record for " << shot.Name << Qt::endl;
            ok = false;
            continue;
        }
        TabButton* tab = window->FindTab(shot.ItemType, shot.RecordID);
        if (shot.ItemType == ItemType::Staff) tab->SetIsCamper(shot.Camper);
        window->tabMain->SetCurrentButton(tab);
        window->UpdateGrid();
        Settle(200);
        ok = Save(window->Grid, folder, QLatin1String(shot.Name)) && ok;
    }

    // The event editor on the busiest event of the first week: each page.
    const qint64 event = BenchSupport::FirstValue(QStringLiteral(
        "SELECT event.EventID FROM event INNER JOIN ctkt ON ctkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY event.EventID ORDER BY COUNT(*) DESC, event.EventID LIMIT 1"));
    if (event == 0) {
        QTextStream(stderr) << "No event for the editor" << Qt::endl;
        ok = false;
    } else {
        frmEvent* editor = frmEvent::OpenEditor(event);
        Settle(300);
        for (int page = 0; page < editor->tabEvent()->count(); ++page) {
            editor->tabEvent()->setCurrentIndex(page);
            Settle(100);
            ok = Save(editor, folder, QStringLiteral("editor_%1").arg(page + 1)) && ok;
        }
        delete editor;
    }

    delete window;
    Globals::Login(Globals::kLogOut, QString(), QString());
    if (args.contains(QStringLiteral("--keep"))) {
        QTextStream(stdout) << "Kept database " << database << Qt::endl;
    } else {
        BenchSupport::DropDatabase(database);
    }
    return ok ? 0 : 1;
}
