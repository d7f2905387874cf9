#include "support/DatabaseFixture.h"

#include "app/ModuleState.h"
#include "data/App.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/NewDatabase.h"
#include "data/SQL.h"
#include "data/SeqRule.h"
#include "model/Events.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <optional>
#include <utility>

namespace TestDB {

namespace {

bool gCreated = false;
QString gFailure;
const char* kSnapshotTables[] = {"db", "user", "none", "autosched"};

// The server as the environment gave it when the program's first database
// test began (a test may change the environment for the program under test).
const ServerSettings& TestServer()
{
    static const ServerSettings server = ServerFromEnvironment();
    return server;
}

std::unique_ptr<Data::Connection> OpenServer(const QString& database)
{
    const ServerSettings& server = TestServer();
    auto connection = std::make_unique<Data::Connection>();
    connection->Settings.Host = server.Host;
    connection->Settings.Port = server.Port.toLongLong();
    connection->Settings.User = server.User;
    connection->Settings.Password = server.Password;
    connection->Settings.DatabaseName = database;
    connection->Connect();
    return connection;
}

// What carries this program's prefix on the server: its databases, and its
// accounts (user, host), the rule accounts of its databases among them
// whether their database is still there or not.
struct ProgramNames {
    QStringList Databases;
    QList<std::pair<QString, QString>> Accounts;

    bool IsEmpty() const { return Databases.isEmpty() && Accounts.isEmpty(); }
    QString Text() const
    {
        QStringList listed = Databases;
        for (const auto& [user, host] : Accounts) listed << user + QLatin1Char('@') + host;
        return listed.join(QStringLiteral(", "));
    }
};

ProgramNames ThisProgramsNames(Data::Connection& server)
{
    // Every rule account of this program's databases begins with the rule
    // account name of its prefix (checked when the test database is made).
    const QString prefixes[] = {NamePrefix(), LookalikePrefix()};
    const auto carriesPrefix = [&](const QString& name, bool ruleAccount) {
        for (const QString& prefix : prefixes)
            if (name.startsWith(prefix) || (ruleAccount && name.startsWith(Reports::RuleAccountName(prefix))))
                return true;
        return false;
    };
    ProgramNames found;
    for (Data::RowSet rows = server.Select(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"), {});
         !rows.AfterLastRow(); rows.MoveNext())
        if (carriesPrefix(rows.Column(0).StringValue(), false)) found.Databases << rows.Column(0).StringValue();
    for (Data::RowSet rows = server.Select(QStringLiteral("SELECT User, Host FROM mysql.user"), {});
         !rows.AfterLastRow(); rows.MoveNext()) {
        const QString user = rows.Column(0).StringValue();
        if (carriesPrefix(user, true)) found.Accounts.append({user, rows.Column(1).StringValue()});
    }
    return found;
}

// Drops what carries this program's prefix, on a session of the server
// alone: each database with its rule account, then every account still
// there. A name the statements could not hold is left (and so reported).
void DropThisProgramsNames(Data::Connection& server)
{
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9_.:%-]+$"));
    for (const QString& database : ThisProgramsNames(server).Databases) {
        if (!Data::ValidDatabaseName(database)) continue;
        if (!Reports::DropRuleAccount(server, database))
            ADD_FAILURE() << "The rule account of " << database.toStdString() << " was not dropped";
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database), {});
    }
    for (const auto& [user, host] : ThisProgramsNames(server).Accounts) {
        if (!Data::ValidDatabaseName(user) || !plainHost.match(host).hasMatch()) continue;
        server.Execute(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(user, host), {});
    }
}

// At the program's end nothing of it stays on the server: its database,
// every database and account its tests made under its prefix and the rule
// account of each such database are dropped, whichever test made them, and
// what is still there fails the program.
class DropDatabaseAtExit : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!gCreated) return;
        if (Data::DB) Data::DB->Close();
        try {
            auto server = OpenServer(QString());
            DropThisProgramsNames(*server);
            const ProgramNames left = ThisProgramsNames(*server);
            EXPECT_TRUE(left.IsEmpty()) << "Left on the server by this test program: " << left.Text().toStdString();
        } catch (const Data::DatabaseError& error) {
            ADD_FAILURE() << "What this test program made on the server was not dropped: "
                          << error.Message().toStdString();
        }
    }
};
const auto* const kDropEnvironment = ::testing::AddGlobalTestEnvironment(new DropDatabaseAtExit);

void CreateTestDatabase()
{
    const ServerSettings& server = TestServer();
    if (!server.Valid()) {
        gFailure = QStringLiteral("No database server: set BRELLWICK_DB_HOST, BRELLWICK_DB_PORT, BRELLWICK_DB_USER and "
                                  "BRELLWICK_DB_PASSWORD (the README's test command does this).");
        return;
    }
    if (!Reports::RuleAccountName(DatabaseName()).startsWith(Reports::RuleAccountName(NamePrefix()))) {
        gFailure = QStringLiteral("The rule account of ") + DatabaseName() +
                   QStringLiteral(" does not begin with the prefix of this program's names: the test programs "
                                  "sharing the server cannot tell their rule accounts apart.");
        return;
    }
    try {
        auto admin = OpenServer(QString());
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS `") + DatabaseName() + QStringLiteral("`"), {});
        admin->Execute(QStringLiteral("CREATE DATABASE `") + DatabaseName() +
                           QStringLiteral("` CHARACTER SET latin1 COLLATE latin1_swedish_ci"),
                       {});
    } catch (const Data::DatabaseError& error) {
        gFailure = QStringLiteral("Cannot create the test database: ") + error.Message();
        return;
    }
    gCreated = true;

    Data::ResetGlobals();
    App().Reset();
    BackupRestore::DefineFields();
    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = server.Host;
    Data::DB->Settings.Port = server.Port.toLongLong();
    Data::DB->Settings.User = server.User;
    Data::DB->Settings.Password = server.Password;
    Data::DB->Settings.DatabaseName = DatabaseName();
    try {
        Data::DB->Connect();
    } catch (const Data::DatabaseError& error) {
        gFailure = QStringLiteral("Cannot open the test database: ") + error.Message();
        return;
    }
    {
        ScopedPrompter quiet;  // creation reports its failures as messages, which fail the test
        if (!BackupRestore::CreateDatabase(QStringLiteral("admin"))) {
            gFailure = QStringLiteral("Creating the schema failed");
            return;
        }
    }
    // As the program's own creation of a database makes it.
    if (const auto account = Reports::CreateRuleAccount(*Data::DB, DatabaseName());
        account.Status != Reports::RuleAccountStatus::Ready) {
        gFailure = QStringLiteral("Making the rule account failed: ") + account.Error;
        return;
    }
    for (const char* table : kSnapshotTables) {
        AdminExecute(QStringLiteral("CREATE TABLE `fixture_%1` AS SELECT * FROM `%1`").arg(QLatin1String(table)));
    }
}

// Every write that changes a row of a table with Seq must move Seq on. A
// trigger on each such table refuses an update that leaves Seq as it was
// while another column changed (the save stamps and the cache columns named
// by Data::SeqExemptColumns aside), so any test that runs such a writer fails
// with "Seq not moved on update of <table>". Texts are compared as bytes, so
// a change of letter case counts. Tables that lost their trigger (dropped and
// made again by a test) get it back.
const QString kSeqCheckPrefix = QStringLiteral("fixture_seqcheck_");

void InstallSeqChecks(Data::Connection& session)
{
    const Data::RowSet missing = session.Select(
        QStringLiteral("SELECT c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE FROM information_schema.COLUMNS c "
                       "INNER JOIN information_schema.TABLES t ON t.TABLE_SCHEMA=c.TABLE_SCHEMA AND "
                       "t.TABLE_NAME=c.TABLE_NAME AND t.TABLE_TYPE='BASE TABLE' "
                       "WHERE c.TABLE_SCHEMA=? AND c.TABLE_NAME NOT LIKE 'fixture\\_%' "
                       "AND c.TABLE_NAME IN (SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE "
                       "TABLE_SCHEMA=? AND COLUMN_NAME='Seq') "
                       "AND c.TABLE_NAME NOT IN (SELECT EVENT_OBJECT_TABLE FROM information_schema.TRIGGERS WHERE "
                       "TRIGGER_SCHEMA=? AND TRIGGER_NAME LIKE 'fixture\\_seqcheck\\_%') "
                       "ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION"),
        {DatabaseName(), DatabaseName(), DatabaseName()});
    const auto exempt = [](const QString& table, const QString& column) {
        if (column.compare(QLatin1String("Seq"), Qt::CaseInsensitive) == 0 ||
            column.compare(QLatin1String("UpdateBy"), Qt::CaseInsensitive) == 0 ||
            column.compare(QLatin1String("UpdateDate"), Qt::CaseInsensitive) == 0)
            return true;
        for (const Data::SeqExemptColumn& cache : Data::SeqExemptColumns())
            if (cache.Table.compare(table, Qt::CaseInsensitive) == 0 &&
                cache.Column.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QMap<QString, QStringList> unchanged;  // per table: "NEW.c <=> OLD.c" of every compared column
    Data::RowSet rows = missing;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const QString table = rows.Column(0).StringValue();
        const QString column = rows.Column(1).StringValue();
        const QString type = rows.Column(2).StringValue().toLower();
        QStringList& list = unchanged[table];
        if (exempt(table, column)) continue;
        const bool text = type.contains(QLatin1String("char")) || type.contains(QLatin1String("text"));
        const QString quoted = QLatin1Char('`') + column + QLatin1Char('`');
        list << (text ? QStringLiteral("BINARY NEW.%1 <=> BINARY OLD.%1") : QStringLiteral("NEW.%1 <=> OLD.%1"))
                    .arg(quoted);
    }
    for (auto table = unchanged.constBegin(); table != unchanged.constEnd(); ++table) {
        const QString same = table->isEmpty() ? QStringLiteral("TRUE") : table->join(QStringLiteral(" AND "));
        session.Execute(QStringLiteral("CREATE TRIGGER `%1%2` BEFORE UPDATE ON `%2` FOR EACH ROW "
                                       "IF NEW.`Seq` <=> OLD.`Seq` AND NOT (%3) THEN "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Seq not moved on update of %2'; "
                                       "END IF")
                            .arg(kSeqCheckPrefix, table.key(), same),
                        {});
    }
}

// Empties every table that holds rows and restores the starting rows.
void ResetTables()
{
    auto session = OpenServer(DatabaseName());
    InstallSeqChecks(*session);
    const Data::RowSet tables = session->Select(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = "
                       "'BASE TABLE' AND TABLE_NAME NOT LIKE 'fixture\\_%'"),
        {DatabaseName()});
    QStringList counts;
    Data::RowSet list = tables;
    for (list.MoveFirst(); !list.AfterLastRow(); list.MoveNext()) {
        const QString name = list.Column(0).StringValue();
        counts << QStringLiteral("SELECT '%1' AS t FROM `%1` HAVING COUNT(*) > 0").arg(name);
    }
    if (counts.isEmpty()) return;
    Data::RowSet nonEmpty = session->Select(counts.join(QStringLiteral(" UNION ALL ")), {});
    for (; !nonEmpty.AfterLastRow(); nonEmpty.MoveNext()) {
        session->Execute(QStringLiteral("DELETE FROM `%1`").arg(nonEmpty.Column(0).StringValue()), {});
    }
    for (const char* table : kSnapshotTables) {
        session->Execute(QStringLiteral("DELETE FROM `%1`").arg(QLatin1String(table)), {});
        session->Execute(QStringLiteral("INSERT INTO `%1` SELECT * FROM `fixture_%1`").arg(QLatin1String(table)), {});
    }
}

}  // namespace

ServerSettings ServerFromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    return ServerSettings{env.value(QStringLiteral("BRELLWICK_DB_HOST")),
                          env.value(QStringLiteral("BRELLWICK_DB_PORT"), QStringLiteral("3306")),
                          env.value(QStringLiteral("BRELLWICK_DB_USER")),
                          env.value(QStringLiteral("BRELLWICK_DB_PASSWORD"))};
}

QString NamePrefix()
{
    static const QString prefix = QStringLiteral("bwtest_%1_").arg(QCoreApplication::applicationPid());
    return prefix;
}

QString LookalikePrefix()
{
    static const QString prefix = QStringLiteral("bwtest_0%1_").arg(QCoreApplication::applicationPid());
    return prefix;
}

QString DatabaseName()
{
    static const QString name = NamePrefix() + QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    return name;
}

bool MadeByAnotherTestProgram(const QString& name)
{
    // A rule account keeps the start of its database's name (a long one is
    // shortened at its end), so the rule accounts of a program's databases
    // all begin with the rule account name of its prefix (checked when the
    // test database is made).
    static const QRegularExpression anyPrefix(QStringLiteral("bwtest_[0-9]+_"));
    const QRegularExpressionMatch found = anyPrefix.match(name);
    if (!found.hasMatch()) return false;
    const QString prefix = found.captured();
    return prefix != NamePrefix() &&
           (name.startsWith(prefix) || name.startsWith(Reports::RuleAccountName(prefix)));
}

Data::ConnectionEntry Entry()
{
    const ServerSettings server = ServerFromEnvironment();
    return Data::ConnectionEntry{QStringLiteral("Test"), server.Host, server.Port, server.User, server.Password,
                                 DatabaseName()};
}

std::unique_ptr<Data::Connection> OpenSecondConnection() { return OpenServer(DatabaseName()); }

namespace {

void AwaitNoSessionsOn(Data::Connection& admin)
{
    // A client's close does not wait for the server: the session, and any
    // named lock it holds, ends a moment later. Waited for by what the server
    // lists, with a bound only for a session that was never closed.
    const QString sessions = QStringLiteral(
        "SELECT ID, USER, COMMAND, INFO FROM information_schema.PROCESSLIST WHERE DB=? AND ID<>CONNECTION_ID()");
    QDeadlineTimer bound(std::chrono::seconds(60));
    Data::RowSet open = admin.Select(sessions, {DatabaseName()});
    while (open.RowCount() > 0 && !bound.hasExpired()) {
        QThread::msleep(2);
        open = admin.Select(sessions, {DatabaseName()});
    }
    if (open.RowCount() == 0) return;
    QStringList listed;
    for (open.MoveFirst(); !open.AfterLastRow(); open.MoveNext()) {
        listed << QStringLiteral("%1 %2 %3 %4")
                      .arg(open.Column(0).StringValue(), open.Column(1).StringValue(), open.Column(2).StringValue(),
                           open.Column(3).StringValue());
        try {
            admin.Execute(QStringLiteral("KILL ?"), {open.Column(0).IntegerValue()});
        } catch (const Data::DatabaseError&) {
        }
    }
    ADD_FAILURE() << "Sessions of the test database were left open: " << listed.join(QStringLiteral("; ")).toStdString();
}

}  // namespace

void AwaitNoSessions()
{
    try {
        AwaitNoSessionsOn(*OpenServer(QString()));
    } catch (const Data::DatabaseError& error) {
        ADD_FAILURE() << "The sessions of the test database could not be listed: " << error.Message().toStdString();
    }
}

void AdminExecute(const QString& sql)
{
    auto session = OpenServer(DatabaseName());
    session->Execute(sql, {});
}

qint64 InsertRecord(qint64 itemType, const Data::ColumnValues& values)
{
    std::vector<bool> used(values.size(), false);
    // A column named twice takes the last value, as in an UPDATE.
    const auto given = [&](const QString& name) -> const QVariant* {
        const QVariant* last = nullptr;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i].first.compare(name, Qt::CaseInsensitive) != 0) continue;
            used[i] = true;
            last = &values[i].second;
        }
        return last;
    };
    QStringList names;
    QVariantList params;
    qint64 key = 0;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const BackupRestore::FieldInfo& column = App().Fields.Entry(itemType - 10000, field);
        if (!column.InUse) continue;
        const QVariant* value = given(column.Name);
        if (column.DataType == BackupRestore::kAutoIncrement && !value) continue;
        if (column.IsKey && value) key = value->toLongLong();
        names << QLatin1Char('`') + column.Name + QLatin1Char('`');
        params << (value ? *value : QVariant(column.DefaultValue));
    }
    const std::pair<const char*, QVariant> stamps[] = {
        {"UpdateBy", QVariant::fromValue<qlonglong>(Data::CurrentUserID)},
        {"UpdateDate", QDateTime::currentDateTime()},
        {"Seq", QVariant::fromValue<qlonglong>(0)}};
    for (const auto& [name, stamp] : stamps) {
        const QVariant* value = given(QLatin1String(name));
        names << QLatin1String(name);
        params << (value ? *value : stamp);
    }
    // Columns the table has beyond the definitions (added by upgrades); the
    // server refuses a name that is no column.
    for (size_t i = 0; i < values.size(); ++i) {
        if (used[i]) continue;
        names << QLatin1Char('`') + values[i].first + QLatin1Char('`');
        params << values[i].second;
    }
    QStringList marks;
    for (qsizetype i = 0; i < params.size(); ++i) marks << QStringLiteral("?");
    if (!Data::SQLExecute(QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                              names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                              marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                          params))
        return 0;
    return key != 0 ? key : Data::DB->LastInsertID();
}

bool SetColumns(qint64 itemType, qint64 id, const Data::ColumnValues& values)
{
    const QString table = Data::GetTableName(itemType);
    const QString key = Data::GetKeyField(itemType);
    const bool carriesSeq = Data::TableCarriesSeq(table);
    const auto update = [&](QStringList assignments, QVariantList params) {
        params << id;
        return Data::SQLExecute(QStringLiteral("UPDATE `") + table + QStringLiteral("` SET ") +
                                    assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE `") + key +
                                    QStringLiteral("`=?"),
                                params);
    };
    QStringList assignments;
    QVariantList params;
    std::optional<QVariant> seq;
    for (const auto& [column, value] : values) {
        if (carriesSeq && column.compare(QLatin1String("Seq"), Qt::CaseInsensitive) == 0) {
            seq = value;
            continue;
        }
        assignments << QLatin1Char('`') + column + QStringLiteral("`=?");
        params << value;
    }
    // A change like any other user's: the row's Seq moves on. A Seq the test
    // gives is set afterwards, by itself.
    if (carriesSeq && !assignments.isEmpty()) assignments << QStringLiteral("`Seq`=`Seq`+1");
    if (!assignments.isEmpty() && !update(assignments, params)) return false;
    return !seq || update({QStringLiteral("`Seq`=?")}, {*seq});
}

}  // namespace TestDB

void DatabaseTest::SetUpTestSuite()
{
    static bool attempted = false;
    if (!attempted) {
        attempted = true;
        TestDB::CreateTestDatabase();
    }
}

void DatabaseTest::SetUp()
{
    ASSERT_TRUE(TestDB::gFailure.isEmpty()) << TestDB::gFailure.toStdString();
    ASSERT_TRUE(TestDB::gCreated);
    ASSERT_NO_THROW(TestDB::ResetTables());

    ResetModuleState();
    Events::ResetNameMemos();
    BackupRestore::DefineFields();
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnection[1] = TestDB::Entry().Encode();
    App().DatabaseConnectionIndex = 1;
    ASSERT_TRUE(Data::ConnectDatabase()) << "The test database did not connect";
}

void DatabaseTest::TearDown()
{
    if (Data::DB && Data::DB->TransactionDepth() > 0) {
        ADD_FAILURE() << "A transaction was left open";
        while (Data::DB->TransactionDepth() > 0) Data::DB->RollbackTransaction();
    }
    // A named lock the program's connection still holds was left by work
    // that never gave it back.
    if (Data::DB && Data::DB->IsOpen()) {
        try {
            const qint64 held = Data::DB->Select(QStringLiteral("SELECT RELEASE_ALL_LOCKS() AS n"), {})
                                    .Column(QStringLiteral("n"))
                                    .IntegerValue();
            EXPECT_EQ(held, 0) << "The test ended holding named locks on the program's connection";
        } catch (const Data::DatabaseError&) {
            // A connection the test broke holds nothing once the server sees it gone.
        }
    }
    // No connection stays for the next test: the next one opens its own.
    Data::DB.reset();
    TestDB::AwaitNoSessions();
}
