// The camper import on a generated camp and on one twice its size, against
// the server named by BRELLWICK_DB_*: a file of 600 campers (1,200 on the camp
// twice the size), half of them already in the camp (matched by their outside
// ID, some without a barcode) and half new, placed in the bunks of the first
// day's sessions; then the same file once more (every line an update) and a
// staff file of the camp's staff. Goal: each within 1 s, a few statements (at
// most 30) whatever the length of the file (the lookups are one query each,
// the writes a few statements), and no more round trips on the camp twice the
// size. The people rows written can be saved (--save-results=folder) and
// compared with saved ones (--compare-results=folder).
//
//   bench_people_import [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                       [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "integration/CamperImport.h"
#include "integration/StaffImport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>

namespace {

using BenchSupport::Goal;

// The few statements an import may take, whatever the file's length.
constexpr quint64 kMostStatements = 30;

// The external names of the bunks of the sessions overlapping day 0.
QStringList BenchBunkNames()
{
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT DISTINCT bunk.ExternalName FROM bunk INNER JOIN bunksession ON "
                                         "bunk.BunkID=bunksession.BunkID INNER JOIN session ON "
                                         "bunksession.SessionID=session.SessionID WHERE session.DayBegin<=0 AND "
                                         "session.DayEnd>=0 ORDER BY bunk.ExternalName"));
    QStringList names;
    for (; !rows.AfterLastRow(); rows.MoveNext()) names << rows.Column(QStringLiteral("ExternalName")).StringValue();
    return names;
}

// What an import leaves: every person's imported fields, one a line.
QByteArray PeopleText()
{
    return BenchSupport::RowsText(QStringLiteral(
        "SELECT StaffID, ExternalID, Lastname, Firstname, Pname, Gender, BirthDate, StartDate, EndDate, BunkID, "
        "UnitID, Barcode, StaffType, Active, Dept1ID, Dept1Target, Dept2ID, Dept2Target, Dept3ID, Dept3Target, "
        "TimeOffPlanID, DayOff, NitOff, EMail, UpdateBy, Seq FROM staff ORDER BY StaffID"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_people_import"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        Data::AdminPriv = true;
        Data::DayBegin = Data::DayEnd = 0;
        const qint64 lines = 600 * (camp + 1);
        const qint64 inCamp = lines / 2;

        // Every camper gets an outside ID; every fourth of those in the file loses the barcode.
        const qint64 lastInFile = BenchSupport::FirstValue(
            QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 ORDER BY StaffID LIMIT 1 OFFSET ?"),
            {Data::Id(inCamp - 1)});
        Data::SQLExecute(QStringLiteral("UPDATE staff SET ExternalID=500000+StaffID, "
                                        "Barcode=IF(MOD(StaffID,4)=0 AND StaffID<=?, 0, Barcode), Seq=Seq+1 "
                                        "WHERE StaffType>=10"),
                         {Data::Id(lastInFile)});
        const QStringList bunks = BenchBunkNames();
        Data::RowSet found;
        QStringList existing;
        if (Data::SQLSelect(found, QStringLiteral("SELECT ExternalID FROM staff WHERE StaffType>=10 ORDER BY StaffID "
                                                  "LIMIT ?"),
                            {Data::Id(inCamp)}))
            for (; !found.AfterLastRow(); found.MoveNext()) existing << found.Column(0).StringValue();
        found.Close();
        if (bunks.isEmpty()) {
            out << "The camp has no bunk on its first day" << Qt::endl;
            return false;
        }
        QByteArray file = "ID,Last,First,Gender,Birthdate,Start,End,Cabin\r\n";
        for (qint64 i = 0; i < lines; ++i) {
            const QString id = i < existing.size() ? existing.at(i) : QString::number(900000 + i);
            file += QStringLiteral("%1,\"Last%2, Jr\",First%2,%3,%4/%5/2012,6/29/2025,8/23/2025,%6\r\n")
                        .arg(id)
                        .arg(i)
                        .arg(i % 2 ? QStringLiteral("F") : QStringLiteral("Male"))
                        .arg(1 + i % 12)
                        .arg(1 + i % 28)
                        .arg(bunks.at(i % bunks.size()))
                        .toUtf8();
        }
        const qint64 before = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff"));

        // One import, timed and noted.
        Integration::PeopleImportResult result;
        const auto import = [&](const QString& step, const std::function<Integration::PeopleImportResult()>& run) {
            const BenchSupport::StepFigures figures = BenchSupport::TimeStep(1, [&] {
                result = run();
                return QString();
            });
            table.Note(camp, step, Goal::CampWork, figures);
            return figures;
        };
        const BenchSupport::StepFigures first = import(QStringLiteral("import a camper file, half new"),
                                                       [&] { return Integration::ImportCampers(file); });
        const Integration::PeopleImportResult firstResult = result;
        const qint64 after = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff"));
        const qint64 missing = BenchSupport::FirstValue(
            QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10 AND Active<>0 AND Barcode=0"));
        const qint64 shared = BenchSupport::FirstValue(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT Barcode FROM staff WHERE Barcode<>0 GROUP BY Barcode HAVING COUNT(*)>1) AS s"));
        out << "Import " << lines << " campers (" << firstResult.Added << " new, " << firstResult.Updated
            << " updated); people added: " << after - before << ", campers without a barcode: " << missing
            << ", barcodes shared: " << shared << Qt::endl;
        bool right = firstResult.End == Integration::PeopleImportEnd::Imported &&
                     firstResult.Added == lines - existing.size() && after - before == firstResult.Added &&
                     missing == 0 && shared == 0;

        const BenchSupport::StepFigures again = import(QStringLiteral("import the same camper file again"),
                                                       [&] { return Integration::ImportCampers(file); });
        out << "The same file again: " << result.Updated << " updated" << Qt::endl;
        right = right && result.Updated == lines;
        BenchSupport::CheckGoal(out, again.Trips <= first.Trips,
                                QStringLiteral("the camper file again took %1 round trips, the first import %2 "
                                               "(goal: no more)")
                                    .arg(again.Trips)
                                    .arg(first.Trips));

        // The camp's staff as a staff file (every line an update).
        Data::SQLExecute(QStringLiteral("UPDATE staff SET ExternalID=700000+StaffID, Seq=Seq+1 WHERE StaffType<10"));
        QByteArray staffFile = "heading\n";
        Data::RowSet rows;
        Data::SQLSelect(rows, QStringLiteral("SELECT staff.ExternalID, staff.Lastname, staff.Firstname, "
                                             "COALESCE(dept.Name, '') AS Dept FROM staff LEFT JOIN dept ON "
                                             "staff.Dept1ID=dept.DeptID WHERE StaffType<10 ORDER BY StaffID"));
        qint64 staffLines = 0;
        for (; !rows.AfterLastRow(); rows.MoveNext(), ++staffLines)
            staffFile += QStringLiteral("%1,%2,%3,M,,,,,x@camp.org,%4,50,,,,,Other,,Sun,Mon\n")
                             .arg(rows.Column(QStringLiteral("ExternalID")).StringValue(),
                                  rows.Column(QStringLiteral("Lastname")).StringValue(),
                                  rows.Column(QStringLiteral("Firstname")).StringValue(),
                                  rows.Column(QStringLiteral("Dept")).StringValue())
                             .toUtf8();
        rows.Close();
        const BenchSupport::StepFigures staff =
            import(QStringLiteral("import a staff file"), [&] { return Integration::ImportStaff(staffFile); });
        out << "Import " << staffLines << " staff: " << result.Updated << " updated" << Qt::endl;
        right = right && result.End == Integration::PeopleImportEnd::Imported && result.Updated == staffLines;

        for (const auto& [what, figures] : {std::pair{"the camper file", first}, std::pair{"the staff file", staff}})
            BenchSupport::CheckGoal(out, figures.Trips <= kMostStatements,
                                    QStringLiteral("%1 took %2 round trips (goal: at most %3)")
                                        .arg(QLatin1String(what))
                                        .arg(figures.Trips)
                                        .arg(kMostStatements));
        same = options.Keep(out, camp, QStringLiteral("people.txt"), PeopleText()) && same;
        if (!right) out << "The imports did not give the people expected" << Qt::endl;
        return right;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
