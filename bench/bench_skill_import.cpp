// The staff skills import on a generated camp, against the server named by
// BRELLWICK_DB_*: a file of every staff member (about 200) with 160 activity
// columns (a level and a preference column for 80 activities) imported whole
// (goal: under 30 s, lookups in a fixed number of queries whatever the number
// of lines), then the same file again, which changes nothing. Prints time and
// SQL round trips of each and the rows and journal rows written.
//
//   bench_skill_import [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_skill_import");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(app.arguments(), database, keep)) return failed;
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
        return 1;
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
        return 1;
    }
    written.close();
    InstallFileChooser(std::make_shared<BenchFileChooser>(path));

    const qint64 skillsBefore = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill"));
    const qint64 logBefore = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));
    const BenchSupport::Measure first;
    const bool firstOk = SkillImport::ImportStaffSkills();
    const qint64 firstMs = first.Ms();
    const qint64 added = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill")) - skillsBefore;
    const qint64 journalled = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log")) - logBefore;
    out << "Import " << people.size() << " staff x " << 2 * kLevelColumns << " columns: " << first.Text() << ", "
        << added << " skill rows added, " << journalled << " journal rows" << Qt::endl;

    const qint64 logAfter = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));
    const BenchSupport::Measure again;
    const bool againOk = SkillImport::ImportStaffSkills();
    const qint64 unchanged = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log")) - logAfter;
    out << "The same file again: " << again.Text() << ", " << unchanged << " journal rows" << Qt::endl;

    const bool ok = firstOk && againOk && journalled > 0 &&
                    (unchanged == 0 || abbrevs.size() < kLevelColumns) && firstMs <= 30000 && first.Trips() <= 200 &&
                    again.Ms() <= 30000;
    BenchSupport::DropUnlessKept(out, database, app.arguments());
    out << (ok ? "OK" : "OVER BUDGET OR FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
