// The camper import on a generated camp, against the server named by
// BRELLWICK_DB_*: a file of 600 campers, half of them already in the camp
// (matched by their outside ID, some without a barcode) and half new, placed
// in the bunks of the first day's sessions. Goal: under 1 s, and a number of
// SQL round trips that does not grow with the file (the lookups are one query
// each, the writes a few statements). Then the same file once more (every
// line an update) and a staff file of the camp's staff.
//
//   bench_people_import [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "integration/CamperImport.h"
#include "integration/StaffImport.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_people_import");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(app.arguments(), database, keep)) return failed;
    Data::AdminPriv = true;
    Data::DayBegin = Data::DayEnd = 0;

    // Every camper gets an outside ID; every fourth of those in the file loses the barcode.
    const qint64 lastInFile = BenchSupport::FirstValue(
        QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 ORDER BY StaffID LIMIT 1 OFFSET 299"));
    Data::SQLExecute(QStringLiteral("UPDATE staff SET ExternalID=500000+StaffID, "
                                    "Barcode=IF(MOD(StaffID,4)=0 AND StaffID<=?, 0, Barcode), Seq=Seq+1 "
                                    "WHERE StaffType>=10"),
                     {Data::Id(lastInFile)});
    const QStringList bunks = BenchBunkNames();
    const QStringList existing = BenchSupport::Ids(
        QStringLiteral("SELECT ExternalID FROM staff WHERE StaffType>=10 ORDER BY StaffID LIMIT 300"));
    QByteArray file = "ID,Last,First,Gender,Birthdate,Start,End,Cabin\r\n";
    const qint64 lines = 600;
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

    const BenchSupport::Measure first;
    const Integration::PeopleImportResult result = Integration::ImportCampers(file);
    out << "Import " << lines << " campers (" << result.Added << " new, " << result.Updated
        << " updated): " << first.Text() << Qt::endl;
    const qint64 after = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff"));
    const qint64 missing = BenchSupport::FirstValue(
        QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10 AND Active<>0 AND Barcode=0"));
    const qint64 shared = BenchSupport::FirstValue(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT Barcode FROM staff WHERE Barcode<>0 GROUP BY Barcode HAVING COUNT(*)>1) AS s"));
    out << "People added: " << after - before << ", campers without a barcode: " << missing
        << ", barcodes shared: " << shared << Qt::endl;
    bool ok = result.End == Integration::PeopleImportEnd::Imported && result.Added == lines - existing.size() &&
              after - before == result.Added && missing == 0 && shared == 0 && first.Ms() <= 1000 &&
              first.Trips() <= 30;

    const BenchSupport::Measure again;
    const Integration::PeopleImportResult second = Integration::ImportCampers(file);
    out << "The same file again (" << second.Updated << " updated): " << again.Text() << Qt::endl;
    ok = ok && second.Updated == lines && again.Ms() <= 1000 && again.Trips() <= first.Trips();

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
    const BenchSupport::Measure staff;
    const Integration::PeopleImportResult staffResult = Integration::ImportStaff(staffFile);
    out << "Import " << staffLines << " staff (" << staffResult.Updated << " updated): " << staff.Text() << Qt::endl;
    ok = ok && staffResult.End == Integration::PeopleImportEnd::Imported && staffResult.Updated == staffLines &&
         staff.Ms() <= 1000 && staff.Trips() <= 30;

    BenchSupport::DropUnlessKept(out, database, app.arguments());
    out << (ok ? "OK" : "OVER BUDGET OR FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
