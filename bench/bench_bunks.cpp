// Counselor Follow and the copy and deletion of a bunk on a generated camp,
// against the server named by BRELLWICK_DB_*. Prints the time and SQL round
// trips of scheduling every counselor who has a bunk over the whole camp in
// one run, as the counselor window does for picked people (their staff
// tickets removed first, and the server's clean-up of them let finish), without
// and with the status lines, on the camp and on a camp twice its size, beside
// the goal of whole-camp work (1 s, round trips that go with the counselors);
// the tickets written are compared with those the person-by-person scheduling
// wrote on the default camps (a hash of them in the order written), the
// status lines with those told before (a hash of them in the order told), and
// no journal row is written. Then the round trips of copying and deleting the
// busiest bunk against a bunk with one ticket.
//
//   bench_bunks [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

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
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringList>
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

// The tickets that scheduling each counselor in turn wrote on the default
// camp (scale 1, seed 1, 8 weeks) and on the camp twice its size: a hash of
// "StaffID:EventID:Level:Flagged" lines in the order written.
const char* const kDefaultCampTicketsSha256 = "d7c376d365651a4c009496b720bd4bd89b35c9f2d77e409d6a1dd76164bf7329";
const char* const kDoubledCampTicketsSha256 = "8253a992cfeb46dce9bf6c43b9673046cdef9781cb09f869461721823acec54f";

// The status lines a run told on the default camp and on the camp twice its
// size (each person's name and each event's level-two description, a line
// each in the order told), as the run told them when each event's text was
// read with its bunk list and chain count by subqueries: a hash of them.
const char* const kDefaultCampStatusSha256 = "13c535725e893a0b16daaea61fa336c3d70d9ec5edc2b4edfaba668952d4872a";
const char* const kDoubledCampStatusSha256 = "db76d7bceeb0a6a196fe74c1a177b11a7f9a74b820ff067c4b2e267d110a1215";

// What saving one counselor's answered tickets takes at most: its
// transaction, the lock of the events with their times, the lock of the
// person with the person's times, the clear of the events' cached quality,
// the tickets and the commit (statements of one text for every counselor,
// prepared once), and a share of the run's reads. Each counselor is saved in
// a transaction of its own, so the round trips go with the counselors and
// never with the events and tickets of the camp.
constexpr double kTripsPerCounselor = 7.0;

struct FollowRun {
    qint64 Ms = 0;
    quint64 Trips = 0;
    qint64 Counselors = 0;
    qint64 Tickets = 0;
    qint64 JournalRows = 0;
    QString Hash;        // of the counselors' tickets in the order written
    QString StatusHash;  // of the status lines in the order told, when told
    bool Ok = false;
};

// Every counselor with a bunk, scheduled in one run over the whole camp after
// their staff tickets have been removed; the status lines are taken when asked.
FollowRun FollowEveryCounselor(bool withStatus)
{
    FollowRun run;
    const QString counselorsSql = QStringLiteral("SELECT StaffID FROM staff WHERE BunkID>0 AND StaffType<10");
    const QList<qint64> counselors = Ids(counselorsSql + QStringLiteral(" ORDER BY StaffID"));
    run.Counselors = counselors.size();
    if (counselors.isEmpty()) return run;
    Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StaffID IN (") + Batch::Marks(counselors.size()) +
                         QLatin1Char(')'),
                     Batch::IdParams(counselors));
    // The server's purge of the removed tickets runs on for a while after the
    // deletion, and a run timed meanwhile pays for it (the second run here,
    // which removed the first one's 39,000 tickets, took half as long again
    // whether it told its status lines or not). An office runs the job long
    // after such tickets went: the run is timed once the purge is done.
    Data::SQLExecute(QStringLiteral("SET GLOBAL innodb_max_purge_lag_wait=0"));
    CounselorFollow::Choices choices;
    choices.DayBegin = 0;
    choices.DayEnd = BenchSupport::FirstValue(QStringLiteral("SELECT MAX(DayOfCamp) FROM event"));
    std::vector<CounselorFollow::PersonRequest> people;
    for (qint64 person : counselors) people.push_back({person, -1});
    // The lines are kept as told and hashed once the run is timed.
    QStringList lines;
    const auto told = [&lines](const QString& line) { lines << line; };
    const qint64 journal = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));

    const BenchSupport::Measure measure;
    const std::vector<CounselorFollow::PersonResult> results =
        withStatus ? CounselorFollow::ScheduleCounselors(people, choices, told, told)
                   : CounselorFollow::ScheduleCounselors(people, choices);
    run.Ms = measure.Ms();
    run.Trips = measure.Trips();

    run.Ok = results.size() == people.size();
    for (const CounselorFollow::PersonResult& result : results) {
        run.Tickets += result.Inserted;
        run.Ok = run.Ok && !result.Failed && !result.Refused;
    }
    run.JournalRows = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log")) - journal;
    Data::SQLExecute(QStringLiteral("SET SESSION group_concat_max_len=1000000000"));
    Data::RowSet rows;
    if (Data::SQLSelect(rows,
                        QStringLiteral("SELECT SHA2(GROUP_CONCAT(CONCAT_WS(':',StaffID,EventID,Level,Flagged) ORDER BY "
                                       "StktID SEPARATOR '\\n'),256) FROM stkt WHERE StaffID IN (") +
                            counselorsSql + QLatin1Char(')')) &&
        !rows.AfterLastRow())
        run.Hash = rows.Column(0).StringValue();
    if (withStatus) {
        run.Ok = run.Ok && lines.size() == run.Counselors + run.Tickets;
        QCryptographicHash status(QCryptographicHash::Sha256);
        for (const QString& line : std::as_const(lines)) {
            status.addData(line.toUtf8());
            status.addData("\n");
        }
        run.StatusHash = QString::fromLatin1(status.result().toHex());
    }
    return run;
}

// Prints the run's figures; false when it failed or wrote other tickets than
// the hash (when given) or a journal row, or told other status lines than
// their hash (when given and the run told them).
bool PrintRun(QTextStream& out, const QString& label, const FollowRun& run, const char* expectedHash,
              const char* expectedStatusHash = nullptr)
{
    const bool same = !expectedHash || run.Hash == QLatin1String(expectedHash);
    const bool sameStatus =
        !expectedStatusHash || run.StatusHash.isEmpty() || run.StatusHash == QLatin1String(expectedStatusHash);
    out << "Counselor Follow, " << label << ", " << run.Counselors << " counselors: " << BenchSupport::Seconds(run.Ms)
        << ", " << run.Trips << " round trips, " << run.Tickets << " tickets, " << run.JournalRows
        << " journal rows" << (run.Ok ? "" : " FAILED") << Qt::endl;
    if (expectedHash)
        out << "  the tickets are " << (same ? "the same as" : "NOT THE SAME AS")
            << " those of scheduling each counselor in turn" << Qt::endl;
    if (expectedStatusHash && !run.StatusHash.isEmpty())
        out << "  the status lines are " << (sameStatus ? "the same as" : "NOT THE SAME AS") << " those told before"
            << (sameStatus ? QString() : QStringLiteral(" (") + run.StatusHash + QLatin1Char(')')) << Qt::endl;
    return run.Ok && same && sameStatus && run.JournalRows == 0;
}

// The goal of whole-camp work for both runs on one camp: within 1 s, and the
// round trips going with the counselors (each saved on its own), never with
// the camp's events and tickets.
void CheckFollowGoals(QTextStream& out, const QString& where, const FollowRun& run, const FollowRun& told)
{
    const qint64 goal = BenchSupport::GoalMs(BenchSupport::Goal::CampWork);
    const auto check = [&](const FollowRun& figures, const QString& label) {
        BenchSupport::CheckGoal(out, figures.Ms <= goal,
                                QStringLiteral("Counselor Follow %1%2 took %3 (goal: at most %4)")
                                    .arg(where, label, BenchSupport::Seconds(figures.Ms), BenchSupport::Seconds(goal)));
        const double perCounselor = figures.Counselors > 0 ? double(figures.Trips) / double(figures.Counselors) : 0;
        BenchSupport::CheckGoal(out, perCounselor <= kTripsPerCounselor,
                                QStringLiteral("Counselor Follow %1%2 took %3 round trips for %4 counselors, %5 a "
                                               "counselor (goal: at most %6)")
                                    .arg(where, label)
                                    .arg(figures.Trips)
                                    .arg(figures.Counselors)
                                    .arg(perCounselor, 0, 'f', 2)
                                    .arg(kTripsPerCounselor));
    };
    check(run, QString());
    check(told, QStringLiteral(" with the status lines"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_bunks");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(app.arguments(), database, keep)) return failed;

    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(app.arguments(), spec);
    const bool defaultCamp = spec.Scale == 1.0 && spec.Seed == 1 && spec.Weeks == 8;
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT MAX(DayOfCamp)+1 FROM event")) << " days" << Qt::endl;
    const FollowRun camp = FollowEveryCounselor(false);
    bool ok = PrintRun(out, QStringLiteral("the camp"), camp, defaultCamp ? kDefaultCampTicketsSha256 : nullptr) &&
              camp.Tickets > 0;
    const FollowRun told = FollowEveryCounselor(true);
    ok = PrintRun(out, QStringLiteral("the camp with the status lines"), told,
                  defaultCamp ? kDefaultCampTicketsSha256 : nullptr, defaultCamp ? kDefaultCampStatusSha256 : nullptr) &&
         ok;
    CheckFollowGoals(out, QStringLiteral("on the camp"), camp, told);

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

    if (!app.arguments().contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        out << "The camp twice the size: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"))
            << " events" << Qt::endl;
        const FollowRun doubled = FollowEveryCounselor(false);
        ok = PrintRun(out, QStringLiteral("the camp twice the size"), doubled,
                      defaultCamp ? kDoubledCampTicketsSha256 : nullptr) &&
             ok;
        const FollowRun doubledTold = FollowEveryCounselor(true);
        ok = PrintRun(out, QStringLiteral("the camp twice the size with the status lines"), doubledTold,
                      defaultCamp ? kDoubledCampTicketsSha256 : nullptr,
                      defaultCamp ? kDoubledCampStatusSha256 : nullptr) &&
             ok;
        out << "  round trips: " << camp.Trips << " for " << camp.Counselors << " counselors on the camp, "
            << doubled.Trips << " for " << doubled.Counselors << " on the camp twice the size" << Qt::endl;
        CheckFollowGoals(out, QStringLiteral("on the camp twice the size"), doubled, doubledTold);
        if (keep)
            out << "Kept database " << bigger << Qt::endl;
        else
            BenchSupport::DropDatabase(bigger);
    }
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
