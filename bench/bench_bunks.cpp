// Counselor Follow and the copy and deletion of a bunk on a generated camp,
// against the server named by BRELLWICK_DB_*. Prints the time and SQL round
// trips of scheduling every counselor who has a bunk over the whole camp
// (their staff tickets removed first), the most round trips one person took,
// and the round trips of copying and deleting the busiest bunk against a bunk
// with one ticket.
//
//   bench_bunks [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "recordeditor/RecordEditor.h"
#include "supportdata/Bunks.h"
#include "supportdata/CounselorFollow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QList<qint64> Ids(const QString& sql)
{
    Data::RowSet rows;
    QList<qint64> ids;
    if (!Data::SQLSelect(rows, sql)) return ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(0).IntegerValue();
    return ids;
}

qint64 Trips() { return qint64(Data::DB->RoundTrips()); }

qint64 TicketsOf(qint64 bunk)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) FROM btkt WHERE BunkID=?"), {Data::Id(bunk)}) ||
        rows.AfterLastRow())
        return -1;
    return rows.Column(0).IntegerValue();
}

// The round trips of copying the bunk and deleting the copy; its tickets.
struct CopyDelete {
    qint64 Tickets = 0;
    qint64 CopyTrips = 0;
    qint64 DeleteTrips = 0;
    bool Ok = false;
};

CopyDelete CopyAndDelete(qint64 bunk)
{
    CopyDelete result;
    qint64 start = Trips();
    const qint64 copy = Bunks::Copy(bunk);
    result.CopyTrips = Trips() - start;
    result.Tickets = TicketsOf(copy);
    RecordEditor::EditorState state;
    state.Key = copy;
    state.Loaded = true;
    start = Trips();
    const RecordEditor::Outcome outcome = RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Copy"));
    result.DeleteTrips = Trips() - start;
    result.Ok = copy > 0 && outcome == RecordEditor::Outcome::Done &&
                TicketsOf(copy) == 0;
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_bunks");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(app.arguments(), database, keep)) return failed;

    // Every counselor with a bunk, without staff tickets.
    const QList<qint64> counselors = Ids(QStringLiteral("SELECT StaffID FROM staff WHERE BunkID>0 AND StaffType<10 ORDER BY StaffID"));
    if (!counselors.isEmpty())
        Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StaffID IN (") + Batch::Marks(counselors.size()) +
                             QLatin1Char(')'),
                         Batch::IdParams(counselors));
    CounselorFollow::Choices choices;
    choices.DayBegin = 0;
    choices.DayEnd = BenchSupport::FirstValue(QStringLiteral("SELECT MAX(DayOfCamp) FROM event"));
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << counselors.size() << " counselors with a bunk, days 0 to " << choices.DayEnd << Qt::endl;

    qint64 inserted = 0;
    qint64 mostTrips = 0;
    qint64 mostTripsEvents = 0;
    QElapsedTimer timer;
    timer.start();
    BenchSupport::Measure all;
    for (qint64 person : counselors) {
        const qint64 before = Trips();
        const CounselorFollow::PersonResult result = CounselorFollow::ScheduleCounselor(person, -1, choices);
        const qint64 trips = Trips() - before;
        inserted += result.Inserted;
        if (trips > mostTrips) {
            mostTrips = trips;
            mostTripsEvents = result.Inserted;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    out << "Counselor Follow for " << counselors.size() << " counselors: " << all.Text() << ", " << inserted
        << " tickets" << Qt::endl
        << "  most round trips for one person: " << mostTrips << " (with " << mostTripsEvents << " tickets)" << Qt::endl;
    BenchSupport::CheckGoal(out, seconds <= 5.0,
                            QStringLiteral("Counselor Follow took %1 s (goal: at most 5 s)").arg(seconds, 0, 'f', 3));
    BenchSupport::CheckGoal(out, mostTrips <= 10,
                            QStringLiteral("Counselor Follow took %1 round trips for one person (goal: at most 10)")
                                .arg(mostTrips));
    bool ok = inserted > 0;

    const qint64 busiest = BenchSupport::FirstValue(
        QStringLiteral("SELECT BunkID FROM btkt GROUP BY BunkID ORDER BY COUNT(*) DESC LIMIT 1"));
    const qint64 small = Data::NewRecord(ItemType::Bunk);
    Data::SQLExecute(QStringLiteral("INSERT INTO btkt (EventID, BunkID, UpdateBy, UpdateDate, Seq) SELECT MIN(EventID), "
                                    "?, 1, NOW(), 0 FROM event"),
                     {Data::Id(small)});
    // The first run reads the tables' column lists once; the figures come after it.
    CopyAndDelete(small);
    const CopyDelete few = CopyAndDelete(small);
    const CopyDelete many = CopyAndDelete(busiest);
    for (const CopyDelete& result : {few, many})
        out << "Copy and delete a bunk with " << result.Tickets << " tickets: copy " << result.CopyTrips
            << " round trips, delete " << result.DeleteTrips << " round trips" << (result.Ok ? "" : " FAILED")
            << Qt::endl;
    ok = ok && few.Ok && many.Ok;
    BenchSupport::CheckGoal(out, many.CopyTrips <= few.CopyTrips + 1,
                            QStringLiteral("copying a bunk took %1 round trips with %2 tickets, %3 with %4 (goal: at "
                                           "most one more)")
                                .arg(many.CopyTrips)
                                .arg(many.Tickets)
                                .arg(few.CopyTrips)
                                .arg(few.Tickets));
    BenchSupport::CheckGoal(out, many.DeleteTrips <= few.DeleteTrips + 2,
                            QStringLiteral("deleting a bunk took %1 round trips with %2 tickets, %3 with %4 (goal: at "
                                           "most two more)")
                                .arg(many.DeleteTrips)
                                .arg(many.Tickets)
                                .arg(few.DeleteTrips)
                                .arg(few.Tickets));

    if (keep) {
        out << "Kept database " << database << Qt::endl;
    } else {
        BenchSupport::DropDatabase(database);
    }
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
