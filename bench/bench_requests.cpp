// Camper requests on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the time and SQL round trips of: the scored request
// list of the sign-up event with the most requests (and of a quieter one, to
// show the round trips do not grow with the requests), the any-time list of
// its activity, and one scanned camper saved by the single-choice request
// window until the window is ready for the next code.
//
//   bench_requests [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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

constexpr qint64 kListLimitMs = 200;
constexpr qint64 kScanLimitMs = 150;

struct Timed {
    qint64 Ms = 0;
    quint64 Trips = 0;
    size_t Rows = 0;
};

Timed TimeList(qint64 eventId, const Scheduling::RequestListOptions& options)
{
    Scheduling::CamperScheduleWeights weights;
    Scheduling::ReadCamperScheduleWeights(weights);
    BenchSupport::Measure m;
    const auto list = Scheduling::ListRequests(eventId, options, weights);
    return {m.Ms(), m.Trips(), list ? list->Rows.size() : 0};
}

qint64 EventWithRequests(const char* order)
{
    return BenchSupport::FirstValue(QStringLiteral("SELECT EventID FROM request GROUP BY EventID ORDER BY COUNT(*) ") +
                                    QLatin1String(order) + QStringLiteral(", EventID LIMIT 1"));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;
    const QString database = QStringLiteral("bw_bench_requests");
    if (!BenchSupport::OpenGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;

    const qint64 busiest = EventWithRequests("DESC");
    const qint64 quiet = EventWithRequests("ASC");
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request")) << " requests; busiest event "
        << busiest << " with " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request WHERE EventID=") + QString::number(busiest))
        << Qt::endl;

    bool ok = true;
    Scheduling::RequestListOptions all;
    all.AllChoices = true;
    all.OnlyFree = false;
    all.HiddenTicketScheduled = true;
    Scheduling::RequestListOptions anyTime = all;
    anyTime.AnyTime = true;
    TimeList(busiest, all);  // what is read once is read
    const Timed busy = TimeList(busiest, all);
    const Timed few = TimeList(quiet, all);
    const Timed any = TimeList(busiest, anyTime);
    out << "  Request list, busiest event:  " << busy.Ms << " ms, " << busy.Trips << " round trips, " << busy.Rows << " rows"
        << Qt::endl;
    out << "  Request list, quietest event: " << few.Ms << " ms, " << few.Trips << " round trips, " << few.Rows << " rows"
        << Qt::endl;
    out << "  Any-time list of its activity: " << any.Ms << " ms, " << any.Trips << " round trips, " << any.Rows << " rows"
        << Qt::endl;
    ok = ok && busy.Ms <= kListLimitMs && any.Ms <= kListLimitMs && busy.Trips <= few.Trips;

    // One scanned camper saved for the event, and the window ready again: the
    // active day range is the event's day, so its campers are in the camper list.
    Data::DayBegin = Data::DayEnd =
        BenchSupport::FirstValue(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=") + QString::number(busiest));
    frmRequestsSimple* window = frmRequestsSimple::Instance();
    window->show();
    const qint64 type = BenchSupport::FirstValue(QStringLiteral("SELECT ETypeID FROM event WHERE EventID=") + QString::number(busiest));
    window->cbxEType->setCurrentIndex(window->cbxEType->findData(QVariant::fromValue<qlonglong>(type)));
    Scheduling::CamperScheduleWeights weights;
    Scheduling::ReadCamperScheduleWeights(weights);
    const auto listed = Scheduling::ListRequests(busiest, all, weights);
    // The generated camp holds no bunk sign-up at the electives' time: the
    // first requester's bunk gets one (a ticket on the event), so the camper may join.
    const qint64 camper = listed && !listed->Rows.empty() ? listed->Rows.front().CamperStaffID : 0;
    Batch::InsertRow(ItemType::Btkt,
                     {{QStringLiteral("EventID"), busiest},
                      {QStringLiteral("BunkID"), BenchSupport::FirstValue(QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=") +
                                                                          QString::number(camper))}});
    const qint64 barcode =
        BenchSupport::FirstValue(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=") + QString::number(camper));
    const auto scan = [window](const QString& code) {
        window->txtBarcode->setText(code);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window->txtBarcode, &press);
    };
    scan(QStringLiteral("E") + QString::number(busiest));
    const qint64 before = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request"));
    BenchSupport::Measure m;
    scan(QStringLiteral("C") + QString::number(barcode));
    const qint64 ms = m.Ms();
    const bool saved = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request")) == before + 1;
    out << "  One scanned request saved, window ready: " << ms << " ms, " << m.Trips()
        << " round trips, " << (saved ? "saved" : "NOT SAVED") << Qt::endl;
    ok = ok && saved && ms <= kScanLimitMs;
    delete window;

    BenchSupport::DropUnlessKept(out, database, args);
    out << (ok ? "Within the limits" : "OUTSIDE THE LIMITS") << Qt::endl;
    return ok ? 0 : 1;
}
