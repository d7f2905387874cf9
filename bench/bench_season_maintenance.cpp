// Season maintenance on a generated camp and on one twice its size, against
// the server named by BRELLWICK_DB_*: the time and SQL round trips of
// promoting all staff, deleting all campers (in a transaction rolled back
// afterwards, so that the camp keeps its campers) and deleting the chosen
// campers (the first --chosen by key, 600 unless told, twice as many on the
// camp twice the size). Goal: each within 1 s on both camps, as whole-camp
// work. The journal rows of the chosen deletion and the rows it leaves can be
// saved (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_season_maintenance [--scale=1.0] [--seed=1] [--weeks=8] [--chosen=600] [--keep] [--no-double]
//                            [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "maintenance/SeasonMaintenance.h"

#include <QApplication>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

// What the deletion of people leaves: the keys of every table it deletes
// from or changes, and the references it clears.
QByteArray RowsLeft()
{
    QByteArray text;
    for (const char* sql :
         {"SELECT StaffID FROM staff ORDER BY StaffID", "SELECT CtktID FROM ctkt ORDER BY CtktID",
          "SELECT StktID FROM stkt ORDER BY StktID", "SELECT RequestID FROM request ORDER BY RequestID",
          "SELECT GoWithID FROM gowith ORDER BY GoWithID", "SELECT SkillID FROM skill ORDER BY SkillID",
          "SELECT MedID FROM medication ORDER BY MedID", "SELECT MPID FROM missingperson ORDER BY MPID",
          "SELECT ID FROM outofcamp ORDER BY ID", "SELECT MessageID FROM slackmsg ORDER BY MessageID",
          "SELECT EventID FROM evq ORDER BY EventID",
          "SELECT DeptID, HeadStaffID, AsstHeadStaffID, Seq FROM dept ORDER BY DeptID",
          "SELECT UnitID, LeaderStaffID, AsstLeaderStaffID, DefaultStaffID, Seq FROM unit ORDER BY UnitID"})
        text += QByteArray(sql) + '\n' + BenchSupport::RowsText(QLatin1String(sql));
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    const qint64 chosenCount = BenchSupport::Option(args, QStringLiteral("chosen"), QStringLiteral("600")).toLongLong();
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_season_maintenance"), [&](int camp) {
        const auto count = [](const char* sql) { return BenchSupport::FirstValue(QLatin1String(sql)); };
        const qint64 active = count("SELECT COUNT(*) FROM staff WHERE Active<>0");
        out << active << " active people" << Qt::endl;
        table.Note(camp, QStringLiteral("Promote staff"), Goal::CampWork, BenchSupport::TimeStep(1, [] {
                       return Maintenance::PromoteStaff() ? QString() : QStringLiteral("the promotion failed");
                   }));

        const qint64 campers = count("SELECT COUNT(*) FROM staff WHERE StaffType>=10");
        out << campers << " campers and trainees" << Qt::endl;
        {
            Data::Transaction keep;  // rolled back: the campers stay for the chosen deletion
            table.Note(camp, QStringLiteral("Delete all campers"), Goal::CampWork, BenchSupport::TimeStep(1, [] {
                           return Maintenance::DeleteAllCampers() ? QString() : QStringLiteral("the deletion failed");
                       }));
        }
        if (count("SELECT COUNT(*) FROM staff WHERE StaffType>=10") != campers) {
            out << "The deletion of all campers was not rolled back." << Qt::endl;
            return false;
        }

        QList<qint64> chosen;
        for (const QString& id :
             BenchSupport::Ids(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 ORDER BY StaffID LIMIT %1")
                                   .arg(chosenCount * (camp + 1))))
            chosen << id.toLongLong();
        out << chosen.size() << " campers chosen, with "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets" << Qt::endl;
        const qint64 journal = BenchSupport::LastLogId();
        table.Note(camp, QStringLiteral("Delete the chosen campers"), Goal::CampWork, BenchSupport::TimeStep(1, [&] {
                       const qsizetype deleted = Maintenance::DeleteChosenPeople(chosen, false);
                       return deleted == chosen.size() ? QString()
                                                       : QStringLiteral("%1 deleted of %2").arg(deleted).arg(chosen.size());
                   }));
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log WHERE LogID>?"),
                                             {QVariant::fromValue<qlonglong>(journal)})
            << " journal rows written" << Qt::endl;
        same = options.Keep(out, camp, QStringLiteral("journal.txt"), BenchSupport::JournalSince(journal)) && same;
        same = options.Keep(out, camp, QStringLiteral("rows-left.txt"), RowsLeft()) && same;
        return true;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
