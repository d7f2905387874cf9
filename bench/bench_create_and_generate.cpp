// Creates a database with the program's own schema code and fills it with a
// generated camp, against the server named by BRELLWICK_DB_*. Prints the time
// and round trips of CreateDatabase, of generating the camp, the rows written
// per table, the repair of days of camp on the generated camp, and the rating
// of every event of one week with a cold and a warm rating cache.
//
//   bench_create_and_generate [--scale=1.0] [--seed=1] [--weeks=8] [--keep]
//
// --keep leaves the database bw_bench_camp in place for demos. The set-up of
// the other benchmarks, with no goal of its own.

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "maintenance/DayOfCampRepair.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;

    const QString database = QStringLiteral("bw_bench_camp");
    const Data::ConnectionEntry entry = BenchSupport::CreateEmptyDatabase(database);

    BenchSupport::Measure create;
    if (!BackupRestore::CreateDatabase(QStringLiteral("bench"))) return 1;
    out << "CreateDatabase:              " << create.Text() << Qt::endl;

    BenchSupport::Measure generate;
    const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
    if (!camp.Ok) {
        QTextStream(stderr) << "Generating the camp failed: " << camp.Error << Qt::endl;
        return 1;
    }
    out << "Generate camp (scale " << spec.Scale << ", seed " << spec.Seed << ", " << spec.Weeks
        << " weeks): " << generate.Text() << ", " << camp.TotalRows() << " rows" << Qt::endl;
    for (const CampGen::TableRows& t : camp.Rows)
        out << "  " << t.Table.leftJustified(14) << QString::number(t.Rows).rightJustified(8) << " rows "
            << QString::number(t.Milliseconds, 'f', 1).rightJustified(8) << " ms" << Qt::endl;

    // The repair of days of camp on a camp of this size: once with nothing to
    // do, once with every stored day lost.
    if (!BenchSupport::ConnectProgram(entry)) return 1;
    {
        BenchSupport::Measure fix;
        const qint64 changed = BackupRestore::FixDayOfCamp().Changed;
        out << "FixDayOfCamp, all days right: " << fix.Text() << ", " << changed << " rows changed" << Qt::endl;
    }
    Data::SQLExecute(QStringLiteral("UPDATE event SET DayOfCamp=-1"));
    Data::SQLExecute(QStringLiteral("UPDATE session SET DayBegin=-1, DayEnd=-1"));
    Data::SQLExecute(QStringLiteral("UPDATE timeoffentry SET DayOfCamp=0"));
    {
        BenchSupport::Measure fix;
        const qint64 changed = BackupRestore::FixDayOfCamp().Changed;
        out << "FixDayOfCamp, all days lost: " << fix.Text() << ", " << changed << " rows changed" << Qt::endl;
    }

    // Rating every event of one week: first with an empty rating cache, then
    // again with every rating cached.
    Data::SQLExecute(QStringLiteral("DELETE FROM evq"));
    for (const char* label : {"cold", "warm"}) {
        BenchSupport::Measure rate;
        Data::RowSet rated;
        if (!Data::SQLSelect(rated, QStringLiteral("SELECT COUNT(*) AS n, SUM(GetEventQuality(EventID)) AS total "
                                                   "FROM event WHERE Week=?"),
                             {1}))
            return 1;
        out << "Rate the events of week 1, " << label << " cache: " << rate.Text() << ", "
            << rated.Column(QStringLiteral("n")).IntegerValue() << " events" << Qt::endl;
    }

    BenchSupport::DropUnlessKept(out, database, args);
    return 0;
}
