// Creates a database with the program's own schema code and fills it with a
// generated camp, against the server named by BRELLWICK_DB_*. Prints the time
// and round trips of CreateDatabase, of generating the camp, the rows written
// per table, the repair of days of camp on the generated camp, and the rating
// of every event of one week with a cold and a warm rating cache.
//
//   bench_create_and_generate [--scale=1.0] [--seed=1] [--weeks=8] [--keep]
//
// --keep leaves the database bw_bench_camp in place for demos.

#include "CampGenerator.h"

#include "app/App.h"
#include "data/BackupRestore.h"
#include "data/Connect.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTextStream>

namespace {

class PrintingPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        QTextStream(stderr) << request.Message << " " << request.Explanation.left(300) << Qt::endl;
        return 1;
    }
};

// Time and round trips of one piece of work.
class Measure {
public:
    Measure() : trips_(Data::DB->RoundTrips()) { timer_.start(); }
    QString Text() const
    {
        return QStringLiteral("%1 ms, %2 round trips")
            .arg(QString::number(timer_.nsecsElapsed() / 1e6, 'f', 1))
            .arg(Data::DB->RoundTrips() - trips_);
    }

private:
    QElapsedTimer timer_;
    quint64 trips_;
};

QString Option(const QStringList& args, const QString& name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
    for (const QString& arg : args)
        if (arg.startsWith(prefix)) return arg.mid(prefix.size());
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    InstallPrompter(std::make_shared<PrintingPrompter>());
    if (QProcessEnvironment::systemEnvironment().value(QStringLiteral("BRELLWICK_DB_HOST")).isEmpty()) {
        QTextStream(stderr) << "Set BRELLWICK_DB_HOST, _PORT, _USER and _PASSWORD (scripts/bench.sh does)." << Qt::endl;
        return 2;
    }
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    spec.Scale = Option(args, QStringLiteral("scale"), QStringLiteral("1")).toDouble();
    spec.Seed = Option(args, QStringLiteral("seed"), QStringLiteral("1")).toULongLong();
    spec.Weeks = Option(args, QStringLiteral("weeks"), QStringLiteral("8")).toLongLong();
    const bool keep = args.contains(QStringLiteral("--keep"));
    if (spec.Scale <= 0 || spec.Weeks < 1) {
        QTextStream(stderr) << "--scale must be above 0 and --weeks at least 1" << Qt::endl;
        return 2;
    }

    const QString database = QStringLiteral("bw_bench_camp");
    Data::UseConnectionFromEnvironment();
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry);
    entry.DBName = database;

    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = entry.Host;
    Data::DB->Settings.Port = entry.Port.toLongLong();
    Data::DB->Settings.User = entry.User;
    Data::DB->Settings.Password = entry.Password;
    Data::DB->Connect();
    Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database), {});
    Data::DB->Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(database), {});
    Data::DB->Settings.DatabaseName = database;
    Data::DB->Connect();
    BackupRestore::DefineFields();

    Measure create;
    if (!BackupRestore::CreateDatabase(QStringLiteral("bench"))) return 1;
    out << "CreateDatabase:              " << create.Text() << Qt::endl;

    Measure generate;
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
    App().DatabaseConnection[1] = entry.Encode();
    App().DatabaseConnectionIndex = 1;
    if (!Data::ConnectDatabase()) return 1;
    {
        Measure fix;
        const qint64 changed = BackupRestore::FixDayOfCamp();
        out << "FixDayOfCamp, all days right: " << fix.Text() << ", " << changed << " rows changed" << Qt::endl;
    }
    Data::SQLExecute(QStringLiteral("UPDATE event SET DayOfCamp=-1"));
    Data::SQLExecute(QStringLiteral("UPDATE session SET DayBegin=-1, DayEnd=-1"));
    Data::SQLExecute(QStringLiteral("UPDATE timeoffentry SET DayOfCamp=0"));
    {
        Measure fix;
        const qint64 changed = BackupRestore::FixDayOfCamp();
        out << "FixDayOfCamp, all days lost: " << fix.Text() << ", " << changed << " rows changed" << Qt::endl;
    }

    // Rating every event of one week: first with an empty rating cache, then
    // again with every rating cached.
    Data::SQLExecute(QStringLiteral("DELETE FROM evq"));
    for (const char* label : {"cold", "warm"}) {
        Measure rate;
        Data::RowSet rated;
        if (!Data::SQLSelect(rated, QStringLiteral("SELECT COUNT(*) AS n, SUM(GetEventQuality(EventID)) AS total "
                                                   "FROM event WHERE Week=?"),
                             {1}))
            return 1;
        out << "Rate the events of week 1, " << label << " cache: " << rate.Text() << ", "
            << rated.Column(QStringLiteral("n")).IntegerValue() << " events" << Qt::endl;
    }

    if (keep) {
        out << "Kept database " << database << Qt::endl;
    } else {
        Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database), {});
    }
    return 0;
}
