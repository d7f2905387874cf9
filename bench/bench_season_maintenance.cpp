// Season maintenance on a generated camp, against the server named by
// BRELLWICK_DB_*: the time and SQL round trips of promoting all staff,
// deleting all campers (in a transaction rolled back afterwards, so that the
// camp keeps its campers) and deleting the chosen campers.
//
//   bench_season_maintenance [--scale=1.0] [--seed=1] [--weeks=8] [--chosen=600] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "maintenance/SeasonMaintenance.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;
    const qint64 chosenCount = BenchSupport::Option(args, QStringLiteral("chosen"), QStringLiteral("600")).toLongLong();

    const QString database = QStringLiteral("bw_bench_season_maintenance");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    BenchSupport::ActAsUpdater();
    Data::AdminPriv = true;
    Data::MedicalPriv = true;
    const auto count = [](const char* sql) { return BenchSupport::FirstValue(QLatin1String(sql)); };
    out << "Camp: " << count("SELECT COUNT(*) FROM event") << " events, "
        << count("SELECT COUNT(*) FROM staff WHERE StaffType<10") << " staff, "
        << count("SELECT COUNT(*) FROM staff WHERE StaffType>=10") << " campers and trainees, "
        << count("SELECT COUNT(*) FROM ctkt") << " camper tickets" << Qt::endl;

    bool ok = true;
    {
        const qint64 active = count("SELECT COUNT(*) FROM staff WHERE Active<>0");
        BenchSupport::Measure m;
        ok = Maintenance::PromoteStaff() && ok;
        out << "Promote staff (" << active << " active): " << m.Text() << Qt::endl;
    }
    {
        const qint64 campers = count("SELECT COUNT(*) FROM staff WHERE StaffType>=10");
        {
            Data::Transaction keep;  // rolled back: the campers stay for the next run
            BenchSupport::Measure m;
            ok = Maintenance::DeleteAllCampers() && ok;
            out << "Delete all campers (" << campers << "): " << m.Text() << Qt::endl;
        }
        ok = count("SELECT COUNT(*) FROM staff WHERE StaffType>=10") == campers && ok;
    }
    {
        const QStringList ids = BenchSupport::Ids(
            QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 ORDER BY StaffID LIMIT %1").arg(chosenCount));
        QList<qint64> chosen;
        for (const QString& id : ids) chosen << id.toLongLong();
        BenchSupport::Measure m;
        const qsizetype deleted = Maintenance::DeleteChosenPeople(chosen, false);
        out << "Delete " << chosen.size() << " chosen campers (" << deleted << " deleted): " << m.Text() << Qt::endl;
        ok = deleted == chosen.size() && ok;
    }
    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
