// The People window and the person picker on a generated camp and on one
// twice its size, against the server named by BRELLWICK_DB_*: a camper and a
// staff member loaded into the People window (the campers with the most camper
// tickets and the counselors with the most staff tickets, one after another,
// as the window's Select or another window's open shows them), a change to
// each one's notes saved with Apply, and the picker's list of every person
// (All: about 800 on the camp), sorted by name and by unit and bunk. Goal:
// each within 100 ms (the middle of --repeat runs, 5 unless told), and no
// more round trips on the camp twice the size. The journal rows of the saves
// can be saved (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_people_window [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                       [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "BenchWindows.h"

#include "ui/dialogs/frmStaffSelect.h"
#include "ui/people/frmStaff.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>

namespace {

using BenchSupport::Goal;

struct Kind {
    const char* Label;  // "camper"
    const char* Busiest;  // the people of the kind with the most tickets, busiest first
};

const Kind kKinds[] = {
    {"camper", "SELECT CamperStaffID FROM ctkt GROUP BY CamperStaffID ORDER BY COUNT(*) DESC, CamperStaffID LIMIT %1"},
    {"staff member", "SELECT StaffID FROM stkt GROUP BY StaffID ORDER BY COUNT(*) DESC, StaffID LIMIT %1"},
};

void CloseWindows()
{
    BenchSupport::CloseWindow(frmStaff::OpenInstance());
    BenchSupport::CloseWindow(frmStaffSelect::OpenInstance());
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

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_people_window"), [&](int camp) {
        bool ran = true;
        for (const Kind& kind : kKinds) {
            const QStringList people = BenchSupport::Ids(QString::fromLatin1(kind.Busiest).arg(repeat + 1));
            const QString what = QLatin1String(kind.Label);
            if (people.size() < 2) {
                out << "The camp has no " << what << " with tickets." << Qt::endl;
                return false;
            }
            frmStaff::OpenPerson(people.last().toLongLong());  // warm: the window made, statements prepared
            frmStaff* window = frmStaff::OpenInstance();
            int next = 0;
            const BenchSupport::StepFigures loaded = BenchSupport::TimeStep(repeat, [&] {
                const qint64 id = people[next++ % (people.size() - 1)].toLongLong();
                return frmStaff::OpenPerson(id) && window->PID == id && window->txtID->text() == QString::number(id)
                           ? QString()
                           : QStringLiteral("the person was not shown");
            });
            table.Note(camp, QStringLiteral("load a ") + what + QStringLiteral(" into the People window"),
                       Goal::Interactive, loaded);

            const qint64 journal = BenchSupport::LastLogId();
            int run = 0;
            const BenchSupport::StepFigures saved = BenchSupport::TimeStep(
                repeat,
                [&] {
                    window->cmdApply->click();
                    return BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=? AND "
                                                                   "Notes=?"),
                                                    {window->PID, QStringLiteral("Bench notes %1").arg(run)}) == 1
                               ? QString()
                               : QStringLiteral("the notes were not saved");
                },
                [&] {
                    window->txtNotes->setPlainText(QStringLiteral("Bench notes %1").arg(++run));
                    return QString();
                });
            table.Note(camp, QStringLiteral("save the ") + what + QStringLiteral("'s notes (Apply)"), Goal::Interactive,
                       saved);
            same = options.Keep(out, camp, QStringLiteral("journal-%1.txt").arg(QString(what).replace(' ', '-')),
                                BenchSupport::JournalSince(journal)) &&
                   same;
            ran = ran && loaded.Error.isEmpty() && saved.Error.isEmpty();
        }
        CloseWindows();

        // The picker as Select opens it, every kind of person ticked.
        frmStaffSelect* picker = frmStaffSelect::Instance();
        picker->All();  // warm
        const qint64 everybody = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0"));
        // By name everybody is listed (those with a nickname twice); by unit
        // and bunk those in a unit.
        const auto listed = [&](qint64 least) {
            return picker->lstStaff->topLevelItemCount() >= least
                       ? QString()
                       : QStringLiteral("%1 rows listed, not %2").arg(picker->lstStaff->topLevelItemCount()).arg(least);
        };
        const qint64 inUnits =
            BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND UnitID<>0"));
        out << "The person picker lists " << everybody << " people" << Qt::endl;
        const QString label = QStringLiteral("the person picker's list of everybody");
        table.Note(camp, label + QStringLiteral(", by name"), Goal::Interactive,
                   BenchSupport::TimeStep(repeat, [&] {
                       picker->All();
                       return listed(everybody);
                   }));
        table.Note(camp, label + QStringLiteral(", by unit and bunk"), Goal::Interactive,
                   BenchSupport::TimeStep(
                       repeat,
                       [&] {
                           picker->cbxSortBy->setCurrentIndex(2);
                           return listed(inUnits);
                       },
                       [&] {
                           // Another order first, untimed, so that each run changes the order.
                           picker->cbxSortBy->setCurrentIndex(1);
                           return QString();
                       }));
        CloseWindows();
        return ran;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
