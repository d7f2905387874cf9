// The event editor on a generated camp and on one twice its size, against the
// server named by BRELLWICK_DB_*: the window opened on the first week's
// elective with the most campers and on its meal with the most bunks (as a
// click on the grid opens it: the window built, the event and its tickets
// read and shown), and a change to each event's notes saved with Apply (the
// save and the reload that follows). Goal: each within 100 ms (the middle of
// --repeat runs, 5 unless told), and no more round trips on the camp twice
// the size. The journal rows of the saves can be saved (--save-results=folder)
// and compared with saved ones (--compare-results=folder).
//
//   bench_event_editor [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                      [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "BenchWindows.h"

#include "ui/events/frmEvent.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

struct Edited {
    const char* Label;  // "elective": the step names say which event
    QString Sql;        // the event of the first week
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    const int repeat = options.Repeat;
    BenchSupport::CampTable table(out);
    bool same = true;

    const Edited edited[] = {
        {"elective",
         QStringLiteral("SELECT event.EventID FROM event INNER JOIN ctkt ON ctkt.EventID=event.EventID WHERE "
                        "event.DayOfCamp<=6 GROUP BY event.EventID ORDER BY COUNT(*) DESC, event.EventID LIMIT 1")},
        {"meal",
         QStringLiteral("SELECT event.EventID FROM event INNER JOIN btkt ON btkt.EventID=event.EventID WHERE "
                        "event.DayOfCamp<=6 GROUP BY event.EventID ORDER BY COUNT(*) DESC, event.EventID LIMIT 1")},
    };
    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_event_editor"), [&](int camp) {
        bool ran = true;
        for (const Edited& e : edited) {
            const qint64 eventId = BenchSupport::FirstValue(e.Sql);
            const QString what = QLatin1String(e.Label);
            out << "The " << what << ": event " << eventId << ", "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=?"), QVariantList{eventId})
                << " campers, "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), QVariantList{eventId})
                << " bunks, "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=?"), QVariantList{eventId})
                << " staff" << Qt::endl;
            QPointer<frmEvent> window;
            const auto close = [&window] { BenchSupport::CloseWindow(window.data()); };
            frmEvent::OpenEditor(eventId)->deleteLater();  // warm: statements prepared
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const BenchSupport::StepFigures opened = BenchSupport::TimeStep(
                repeat,
                [&] {
                    window = frmEvent::OpenEditor(eventId);
                    QCoreApplication::processEvents();
                    return window && window->EventID == eventId ? QString() : QStringLiteral("the editor did not open");
                },
                [&] {
                    close();
                    return QString();
                });
            table.Note(camp, QStringLiteral("open the event editor on the ") + what, Goal::Interactive, opened);

            // Each run saves other notes, so that every Apply writes.
            const qint64 journal = BenchSupport::LastLogId();
            int run = 0;
            const BenchSupport::StepFigures saved = BenchSupport::TimeStep(
                repeat,
                [&] {
                    window->cmdApply()->click();
                    QCoreApplication::processEvents();
                    return window->txtNotes()->toPlainText() == QStringLiteral("Bench notes %1").arg(run) &&
                                   BenchSupport::LastLogId() > journal
                               ? QString()
                               : QStringLiteral("the notes were not saved");
                },
                [&] {
                    if (!window) return QStringLiteral("the editor is not open");
                    window->txtNotes()->setPlainText(QStringLiteral("Bench notes %1").arg(++run));
                    return QString();
                });
            table.Note(camp, QStringLiteral("save the ") + what + QStringLiteral("'s notes (Apply)"), Goal::Interactive,
                       saved);
            close();
            same = options.Keep(out, camp, QStringLiteral("journal-%1.txt").arg(what), BenchSupport::JournalSince(journal)) &&
                   same;
            ran = ran && opened.Error.isEmpty() && saved.Error.isEmpty();
        }
        return ran;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
