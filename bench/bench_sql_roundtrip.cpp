// Mean time of one SQLSelect round trip with one bound parameter, against the
// server named by BRELLWICK_DB_*; and, for comparison, the same query sent
// 1,000 times through the server's own `mariadb` command-line client. A
// measure of the server and the connection, with no goal of its own.

#include "BenchSupport.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

constexpr int kRuns = 1000;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    if (!BenchSupport::RequireServer()) return 2;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString database = QStringLiteral("bw_bench_roundtrip");
    const Data::ConnectionEntry entry = BenchSupport::CreateEmptyDatabase(database);
    if (!BackupRestore::CreateDatabase(QStringLiteral("bench"))) return 1;
    if (!BenchSupport::ConnectProgram(entry)) return 1;

    const QString sql = QStringLiteral("SELECT `ParamValue` FROM db WHERE `ParamName` = ?");
    const QVariantList params{QStringLiteral("BunkWord")};
    Data::RowSet rows;
    for (int i = 0; i < 50; ++i) Data::SQLSelect(rows, sql, params);  // warm up

    const quint64 tripsBefore = Data::DB->RoundTrips();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRuns; ++i) {
        if (!Data::SQLSelect(rows, sql, params) || rows.AfterLastRow()) return 1;
    }
    const double ours = timer.nsecsElapsed() / 1e3 / kRuns;
    const double trips = double(Data::DB->RoundTrips() - tripsBefore) / kRuns;

    // The same query through the command-line client, one session, text protocol.
    QString script;
    for (int i = 0; i < kRuns; ++i)
        script += QStringLiteral("SELECT `ParamValue` FROM db WHERE `ParamName` = 'BunkWord';\n");
    QProcess client;
    client.setProgram(QStringLiteral("mariadb"));
    client.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("-h") + entry.Host,
                         QStringLiteral("-P") + entry.Port, QStringLiteral("-u") + entry.User, QStringLiteral("-N"),
                         QStringLiteral("-B"), database});
    QProcessEnvironment clientEnv = env;
    clientEnv.insert(QStringLiteral("MYSQL_PWD"), entry.Password);
    client.setProcessEnvironment(clientEnv);
    // Start-up of the client alone, to subtract it.
    QElapsedTimer clientTimer;
    client.start();
    client.write("SELECT 1;\n");
    client.closeWriteChannel();
    client.waitForFinished(60000);
    QElapsedTimer startupTimer;
    startupTimer.start();
    client.start();
    client.write("SELECT 1;\n");
    client.closeWriteChannel();
    client.waitForFinished(60000);
    const qint64 startup = startupTimer.nsecsElapsed();
    clientTimer.start();
    client.start();
    client.write(script.toUtf8());
    client.closeWriteChannel();
    client.waitForFinished(120000);
    const double theirs = (clientTimer.nsecsElapsed() - startup) / 1e3 / kRuns;

    out << "SQLSelect, one bound parameter: " << QString::number(ours, 'f', 1) << " us per call (" << kRuns
        << " calls, " << QString::number(trips, 'f', 1) << " round trips each)" << Qt::endl;
    out << "mariadb client, same query:      " << QString::number(theirs, 'f', 1) << " us per query (" << kRuns
        << " queries in one session, client start-up subtracted)" << Qt::endl;

    BenchSupport::DropDatabase(database);
    return 0;
}
