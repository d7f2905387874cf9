// The missing-persons list on a generated camp and on one twice its size,
// against the server named by BRELLWICK_DB_*: 50 open reports of campers, a
// third of them checked out of camp now and a third out once and back, then
// the list read by the store and rebuilt by the window (offscreen). Goal: the
// store's list and the window's rebuild each within 100 ms (the middle of
// --repeat runs, 10 unless told), and no more round trips on the camp twice
// the size. The list's rows can be saved (--save-results=folder) and compared
// with saved ones (--compare-results=folder).
//
//   bench_missing_persons [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=10] [--keep] [--no-double]
//                         [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "camplife/MissingPersonStore.h"
#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/People.h"
#include "ui/camplife/frmMissingPersons.h"

#include <QApplication>
#include <QDateTime>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

using BenchSupport::Goal;

constexpr int kBenchReports = 50;

// Reports of the first campers at the first events, with their out-of-camp rows.
bool MakeMissingReports(QTextStream& out)
{
    const QStringList campers =
        BenchSupport::Ids(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 AND Active<>0 ORDER BY StaffID "
                                         "LIMIT 50"));
    const QStringList events = BenchSupport::Ids(QStringLiteral("SELECT EventID FROM event ORDER BY EventID LIMIT 50"));
    if (campers.size() < kBenchReports || events.size() < kBenchReports) {
        out << "The camp has too few campers or events for " << kBenchReports << " reports" << Qt::endl;
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kBenchReports; ++i) {
        const qint64 camper = campers[i].toLongLong();
        if (People::ReportMissingPerson(events[i].toLongLong(), camper, i % 5 == 0) == 0) return false;
        if (i % 3 == 2) continue;
        // Every third is out now; every third was out once and came back.
        const bool back = i % 3 == 1;
        if (Batch::InsertRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), Data::Id(camper)},
                                                   {QStringLiteral("OutDate"), now.addSecs(-3600)},
                                                   {QStringLiteral("Notes"), QStringLiteral("Clinic")},
                                                   {QStringLiteral("InCamp"), Data::Id(i % 2)},
                                                   {QStringLiteral("InByUserID"), Data::Id(back ? 1 : 0)}}) == 0)
            return false;
    }
    return true;
}

// The store's list, one row a line, without the report times (those of the run).
QByteArray ListText(const std::vector<MissingPersonStore::ListRow>& rows)
{
    QString text;
    for (const MissingPersonStore::ListRow& row : rows)
        text += QStringLiteral("%1|%2|%3|%4|%5\n")
                    .arg(row.MPID)
                    .arg(int(row.Resolved))
                    .arg(row.Extra)
                    .arg(row.Person, row.Event);
    return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments();
    if (BenchSupport::Option(args, QStringLiteral("repeat"), QString()).isEmpty()) args << QStringLiteral("--repeat=10");
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_missing_persons"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        if (!MakeMissingReports(out)) return false;
        std::vector<MissingPersonStore::ListRow> rows;
        MissingPersonStore::LoadList(rows);  // what is read once is read
        const BenchSupport::StepFigures store = BenchSupport::TimeStep(options.Repeat, [&] {
            rows.clear();
            return MissingPersonStore::LoadList(rows) ? QString() : QStringLiteral("the list could not be read");
        });
        const size_t listed = rows.size();
        same = options.Keep(out, camp, QStringLiteral("list.txt"), ListText(rows)) && same;
        table.Note(camp, QStringLiteral("the store's list"), Goal::Interactive, store);

        frmMissingPersons* window = frmMissingPersons::Instance();
        window->show();
        QApplication::processEvents();
        window->UpdateList(0);
        const BenchSupport::StepFigures rebuilt = BenchSupport::TimeStep(options.Repeat, [&] {
            window->UpdateList(0);
            return QString();
        });
        table.Note(camp, QStringLiteral("the window's rebuild"), Goal::Interactive, rebuilt);
        const int shown = window->lstMissing->topLevelItemCount();
        window->close();
        delete window;
        out << kBenchReports << " open reports, " << listed << " listed by the store, " << shown
            << " by the window" << Qt::endl;
        return store.Error.isEmpty() && listed == kBenchReports && shown == kBenchReports;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
