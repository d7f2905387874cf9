#include "support/DatabaseFixture.h"

#include "app/App.h"
#include "app/ModuleState.h"
#include "data/BackupRestore.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace TestDB {

namespace {

bool gCreated = false;
QString gFailure;
const char* kSnapshotTables[] = {"db", "user", "none", "autosched"};

class DropDatabaseAtExit : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!gCreated) return;
        try {
            AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `") + DatabaseName() + QStringLiteral("`"));
        } catch (const std::exception&) {
        }
        if (Data::DB) Data::DB->Close();
    }
};
const auto* const kDropEnvironment = ::testing::AddGlobalTestEnvironment(new DropDatabaseAtExit);

std::unique_ptr<Data::Connection> OpenServer(const QString& database)
{
    const ServerSettings server = ServerFromEnvironment();
    auto connection = std::make_unique<Data::Connection>();
    connection->Settings.Host = server.Host;
    connection->Settings.Port = server.Port.toLongLong();
    connection->Settings.User = server.User;
    connection->Settings.Password = server.Password;
    connection->Settings.DatabaseName = database;
    connection->Connect();
    return connection;
}

void CreateTestDatabase()
{
    const ServerSettings server = ServerFromEnvironment();
    if (!server.Valid()) {
        gFailure = QStringLiteral("No database server: set BRELLWICK_DB_HOST, BRELLWICK_DB_PORT, BRELLWICK_DB_USER and "
                                  "BRELLWICK_DB_PASSWORD (the README's test command does this).");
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
    for (const char* table : kSnapshotTables) {
        AdminExecute(QStringLiteral("CREATE TABLE `fixture_%1` AS SELECT * FROM `%1`").arg(QLatin1String(table)));
    }
}

// Empties every table that holds rows and restores the starting rows.
void ResetTables()
{
    auto session = OpenServer(DatabaseName());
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

QString DatabaseName()
{
    static const QString name = QStringLiteral("bwtest_%1_%2")
                                    .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                                    .arg(QCoreApplication::applicationPid());
    return name;
}

Data::ConnectionEntry Entry()
{
    const ServerSettings server = ServerFromEnvironment();
    return Data::ConnectionEntry{QStringLiteral("Test"), server.Host, server.Port, server.User, server.Password,
                                 DatabaseName()};
}

std::unique_ptr<Data::Connection> OpenSecondConnection() { return OpenServer(DatabaseName()); }

void AdminExecute(const QString& sql)
{
    auto session = OpenServer(DatabaseName());
    session->Execute(sql, {});
}

bool SetColumns(qint64 itemType, qint64 id, const Data::ColumnValues& values)
{
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : values) {
        assignments << QLatin1Char('`') + column + QStringLiteral("`=?");
        params << value;
    }
    params << id;
    return Data::SQLExecute(QStringLiteral("UPDATE `") + Data::GetTableName(itemType) + QStringLiteral("` SET ") +
                                assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE `") +
                                Data::GetKeyField(itemType) + QStringLiteral("`=?"),
                            params);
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
}
