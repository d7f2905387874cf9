// The staff skills import on a generated camp, against the server named by
// BRELLWICK_DB_*: a file of every staff member (about 200) with 160 activity
// columns (a level and a preference column for 80 activities) imported whole,
// then the same file again, which changes nothing; then the same on the camp
// twice the size (about 400 staff) unless --no-double is given. Goal of each
// import: whole-camp work (1 s), with round trips that do not grow with the
// camp. Prints time and SQL round trips of each and the rows and journal rows
// written. The skill rows, the staff members' notes and the journal rows the
// imports leave are saved into a folder (--save-results=FOLDER) or compared
// with the ones saved there (--compare-results=FOLDER).
//
//   bench_skill_import [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                      [--save-results=FOLDER] [--compare-results=FOLDER]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/FileChooser.h"
#include "data/SQL.h"
#include "integration/SkillImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Answers every open dialog with the benchmark's file.
class BenchFileChooser : public FileChooser {
public:
    explicit BenchFileChooser(QString path) : path_(std::move(path)) {}
    QString ChooseFile(const FileRequest&) override { return path_; }

private:
    QString path_;
};

constexpr int kLevelColumns = 80;

// The time in the SQL helpers (statements sent and answered) since the
// count was waited, as a part of a figure's text.
QString SqlShare(quint64 waited)
{
    return QStringLiteral(" (%1 ms of it in SQL)").arg(QString::number(double(Data::SQLWaitNanoseconds() - waited) / 1e6, 'f', 1));
}

// The figures of the two imports on one camp.
struct SkillRuns {
    bool Ok = false;
    qint64 FirstMs = 0, AgainMs = 0;
    quint64 FirstTrips = 0, AgainTrips = 0;
};

// Makes the file of the open camp's staff, imports it twice and prints what
// each run took and wrote; saves or compares what they left (same is false
// when that differs).
SkillRuns ImportTwice(QTextStream& out, int camp, const BenchSupport::StepOptions& options, bool& same)
{
    SkillRuns runs;
    Data::AdminPriv = true;
    Data::SetDBParam(QStringLiteral("MaxSkillLevel"), QStringLiteral("7"));

    // Every staff member gets a number of the other system.
    const QString staff = QStringLiteral("StaffType<10");
    Data::SQLExecute(QStringLiteral("UPDATE staff SET ExternalID=100000+StaffID, Seq=Seq+1 WHERE ") + staff);
    const QStringList people = BenchSupport::Ids(QStringLiteral("SELECT ExternalID FROM staff WHERE ") + staff +
                                                 QStringLiteral(" ORDER BY StaffID"));
    QStringList abbrevs;
    Data::RowSet acts;
    Data::SQLSelect(acts, QStringLiteral("SELECT Abbrev FROM act WHERE Abbrev<>'' GROUP BY Abbrev ORDER BY MIN(ActID)"));
    for (; !acts.AfterLastRow(); acts.MoveNext()) abbrevs << acts.Column(0).StringValue();
    if (abbrevs.isEmpty() || people.isEmpty()) {
        out << "The generated camp has no activities or staff" << Qt::endl;
        return runs;
    }

    // The file: ID, names, then S/ and P/ columns for 80 activities (cycled
    // when the camp has fewer), levels and marks drawn from a fixed sequence.
    QByteArray file = "ID,LastName,FirstName";
    for (int c = 0; c < kLevelColumns; ++c) file += ",S/" + abbrevs[c % abbrevs.size()].toUtf8();
    for (int c = 0; c < kLevelColumns; ++c) file += ",P/" + abbrevs[c % abbrevs.size()].toUtf8();
    file += "\r\n";
    quint32 draw = 12345;
    const auto next = [&draw](quint32 range) {
        draw = draw * 1103515245u + 12345u;
        return (draw >> 16) % range;
    };
    const char* marks[] = {"+", "-", "", "0"};
    for (const QString& id : people) {
        file += id.toUtf8() + ",Last,First";
        for (int c = 0; c < kLevelColumns; ++c) file += ',' + QByteArray::number(next(8));
        for (int c = 0; c < kLevelColumns; ++c) file += ',' + QByteArray(marks[next(4)]);
        file += "\r\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skills.csv"));
    QFile written(path);
    if (!written.open(QIODevice::WriteOnly) || written.write(file) != file.size()) {
        out << "Cannot write " << path << Qt::endl;
        return runs;
    }
    written.close();
    InstallFileChooser(std::make_shared<BenchFileChooser>(path));

    const qint64 skillsBefore = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill"));
    const qint64 logBefore = BenchSupport::LastLogId();
    const qint64 journalBefore = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));
    quint64 waited = Data::SQLWaitNanoseconds();
    const BenchSupport::Measure first;
    const bool firstOk = SkillImport::ImportStaffSkills();
    runs.FirstMs = first.Ms();
    runs.FirstTrips = first.Trips();
    const QString firstText = first.Text() + SqlShare(waited);
    const qint64 added = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill")) - skillsBefore;
    const qint64 journalled = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log")) - journalBefore;
    out << "Import " << people.size() << " staff x " << 2 * kLevelColumns << " columns: " << firstText << ", "
        << added << " skill rows added, " << journalled << " journal rows" << Qt::endl;

    const qint64 logAfter = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));
    waited = Data::SQLWaitNanoseconds();
    const BenchSupport::Measure again;
    const bool againOk = SkillImport::ImportStaffSkills();
    runs.AgainMs = again.Ms();
    runs.AgainTrips = again.Trips();
    const QString againText = again.Text() + SqlShare(waited);
    const qint64 unchanged = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log")) - logAfter;
    out << "The same file again: " << againText << ", " << unchanged << " journal rows" << Qt::endl;

    same = options.Keep(out, camp, QStringLiteral("skills.txt"),
                        BenchSupport::RowsText(QStringLiteral("SELECT SkillID, StaffID, ActID, Level, Interest, "
                                                              "Permission, Source, Seq, UpdateBy FROM skill ORDER BY "
                                                              "SkillID"))) &&
           same;
    same = options.Keep(out, camp, QStringLiteral("notes.txt"),
                        BenchSupport::RowsText(QStringLiteral("SELECT StaffID, Notes, Seq FROM staff ORDER BY "
                                                              "StaffID"))) &&
           same;
    same = options.Keep(out, camp, QStringLiteral("journal.txt"), BenchSupport::JournalSince(logBefore)) && same;

    const QString on = camp == 0 ? QStringLiteral(" on the camp") : QStringLiteral(" on the camp twice the size");
    BenchSupport::CheckGoal(out, runs.FirstMs <= BenchSupport::kCampWorkGoalMs,
                            QStringLiteral("the skill import took ") + BenchSupport::Seconds(runs.FirstMs) + on +
                                QStringLiteral(" (goal: at most ") +
                                BenchSupport::Seconds(BenchSupport::kCampWorkGoalMs) + QLatin1Char(')'));
    BenchSupport::CheckGoal(out, runs.AgainMs <= BenchSupport::kCampWorkGoalMs,
                            QStringLiteral("the skill import of the same file again took ") +
                                BenchSupport::Seconds(runs.AgainMs) + on + QStringLiteral(" (goal: at most ") +
                                BenchSupport::Seconds(BenchSupport::kCampWorkGoalMs) + QLatin1Char(')'));
    runs.Ok = firstOk && againOk && journalled > 0 && (unchanged == 0 || abbrevs.size() < kLevelColumns);
    return runs;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString database = QStringLiteral("bw_bench_skill_import");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return failed;
    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(args, spec);
    const BenchSupport::StepOptions options(args);

    bool same = true;
    const SkillRuns runs = ImportTwice(out, 0, options, same);
    bool ok = runs.Ok;
    BenchSupport::DropUnlessKept(out, database, args);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        out << "The camp twice the size: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff "
                                                                                      "WHERE StaffType<10"))
            << " staff" << Qt::endl;
        const SkillRuns doubled = ImportTwice(out, 1, options, same);
        ok = ok && doubled.Ok;
        out << "  round trips: " << runs.FirstTrips << " and " << runs.AgainTrips << " on the camp, "
            << doubled.FirstTrips << " and " << doubled.AgainTrips << " on the camp twice the size" << Qt::endl;
        BenchSupport::CheckGoal(out, doubled.FirstTrips <= runs.FirstTrips && doubled.AgainTrips <= runs.AgainTrips,
                                QStringLiteral("the skill import took %1 and %2 round trips on the camp twice the "
                                               "size, %3 and %4 on the camp (goal: no more)")
                                    .arg(doubled.FirstTrips)
                                    .arg(doubled.AgainTrips)
                                    .arg(runs.FirstTrips)
                                    .arg(runs.AgainTrips));
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    ok = ok && same;
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
