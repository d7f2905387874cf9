// Camper requests on a generated camp and on one twice its size, against the
// server named by BRELLWICK_DB_*: the scored request list of the sign-up event
// with the most requests (and of a quieter one, to show the round trips do not
// grow with the requests), the any-time list of its activity, and one scanned
// camper saved by the single-choice request window until the window is ready
// for the next code. Goal: each within 100 ms (the lists the middle of
// --repeat runs, 5 unless told), the busiest list no more round trips than the
// quietest, and no more round trips on the camp twice the size. The lists and
// the saved request can be saved (--save-results=folder) and compared with
// saved ones (--compare-results=folder).
//
//   bench_requests [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                  [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "scheduling/RequestScoring.h"
#include "ui/requests/frmRequestsSimple.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

qint64 EventWithRequests(const char* order)
{
    return BenchSupport::FirstValue(QStringLiteral("SELECT EventID FROM request GROUP BY EventID ORDER BY COUNT(*) ") +
                                    QLatin1String(order) + QStringLiteral(", EventID LIMIT 1"));
}

// A list's rows, one a line.
QByteArray ListText(const std::optional<Scheduling::RequestList>& list)
{
    if (!list) return QByteArrayLiteral("no list\n");
    QString text;
    for (const Scheduling::ScoredRequest& r : list->Rows)
        text += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
                    .arg(r.RequestID)
                    .arg(r.CamperStaffID)
                    .arg(r.EventID)
                    .arg(r.Choice)
                    .arg(r.CtktID)
                    .arg(int(r.Scheduled))
                    .arg(r.Name)
                    .arg(r.PreviousTimes)
                    .arg(r.Requests) +
                QString::number(r.Score.Total) + QLatin1Char('\n');
    return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_requests"), [&](int camp) {
        const qint64 busiest = EventWithRequests("DESC");
        const qint64 quiet = EventWithRequests("ASC");
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request")) << " requests; busiest event "
            << busiest << " with "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request WHERE EventID=?"), {Data::Id(busiest)})
            << Qt::endl;

        Scheduling::RequestListOptions all;
        all.AllChoices = true;
        all.OnlyFree = false;
        all.HiddenTicketScheduled = true;
        Scheduling::RequestListOptions anyTime = all;
        anyTime.AnyTime = true;
        Scheduling::CamperScheduleWeights weights;
        Scheduling::ReadCamperScheduleWeights(weights);
        bool right = true;
        const auto timeList = [&](const QString& step, const QString& name, qint64 eventId,
                                  const Scheduling::RequestListOptions& listOptions) {
            // What is read once is read.
            std::optional<Scheduling::RequestList> list = Scheduling::ListRequests(eventId, listOptions, weights);
            const BenchSupport::StepFigures figures = BenchSupport::TimeStep(options.Repeat, [&] {
                list = Scheduling::ListRequests(eventId, listOptions, weights);
                return list ? QString() : QStringLiteral("the list could not be read");
            });
            table.Note(camp, step, Goal::Interactive, figures);
            out << "    " << (list ? list->Rows.size() : 0) << " rows" << Qt::endl;
            same = options.Keep(out, camp, name, ListText(list)) && same;
            right = right && figures.Error.isEmpty();
            return figures;
        };
        const BenchSupport::StepFigures busy =
            timeList(QStringLiteral("request list, busiest event"), QStringLiteral("busiest.txt"), busiest, all);
        const BenchSupport::StepFigures few =
            timeList(QStringLiteral("request list, quietest event"), QStringLiteral("quietest.txt"), quiet, all);
        timeList(QStringLiteral("any-time list of its activity"), QStringLiteral("any-time.txt"), busiest, anyTime);
        BenchSupport::CheckGoal(out, busy.Trips <= few.Trips,
                                QStringLiteral("the busiest request list took %1 round trips, the quietest %2 "
                                               "(goal: no more)")
                                    .arg(busy.Trips)
                                    .arg(few.Trips));

        // One scanned camper saved for the event, and the window ready again: the
        // active day range is the event's day, so its campers are in the camper list.
        Data::DayBegin = Data::DayEnd =
            BenchSupport::FirstValue(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {Data::Id(busiest)});
        frmRequestsSimple* window = frmRequestsSimple::Instance();
        window->show();
        const qint64 type =
            BenchSupport::FirstValue(QStringLiteral("SELECT ETypeID FROM event WHERE EventID=?"), {Data::Id(busiest)});
        window->cbxEType->setCurrentIndex(window->cbxEType->findData(QVariant::fromValue<qlonglong>(type)));
        const auto listed = Scheduling::ListRequests(busiest, all, weights);
        // The generated camp holds no bunk sign-up at the electives' time: the
        // first requester's bunk gets one (a ticket on the event), so the camper may join.
        const qint64 camper = listed && !listed->Rows.empty() ? listed->Rows.front().CamperStaffID : 0;
        Batch::InsertRow(ItemType::Btkt,
                         {{QStringLiteral("EventID"), busiest},
                          {QStringLiteral("BunkID"),
                           BenchSupport::FirstValue(QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"),
                                                    {Data::Id(camper)})}});
        const qint64 barcode =
            BenchSupport::FirstValue(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Data::Id(camper)});
        const auto scan = [window](const QString& code) {
            window->txtBarcode->setText(code);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(window->txtBarcode, &press);
        };
        scan(QStringLiteral("E") + QString::number(busiest));
        const qint64 before = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request"));
        BenchSupport::StepRuns scanRun;
        scanRun.Begin();
        scan(QStringLiteral("C") + QString::number(barcode));
        scanRun.End();
        const bool saved = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request")) == before + 1;
        if (!saved) out << "The scanned request was NOT SAVED" << Qt::endl;
        table.Note(camp, QStringLiteral("one scanned request saved, window ready"), Goal::Interactive,
                   scanRun.Figures());
        same = options.Keep(out, camp, QStringLiteral("scanned.txt"),
                            BenchSupport::RowsText(QStringLiteral("SELECT EventID, CamperStaffID, Choice FROM request "
                                                                  "WHERE CamperStaffID=? ORDER BY RequestID"),
                                                   {Data::Id(camper)})) &&
               same;
        delete window;
        return right && saved;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
