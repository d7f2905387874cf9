/*
 * Builds and drops an extra database over short-lived server sessions, and lends it to the program
 * by swapping Data::DB. Make clears what is left under the name, creates an empty database and
 * then runs the schema code through On, since that code works on Data::DB. Each server session
 * closes with its owner, so only the name is kept between calls.
 */
#include "support/OtherCamp.h"

#include "support/DatabaseFixture.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"

#include <utility>

namespace TestDB {

namespace {

// A session on the test server, on the database named (none: the server alone).
std::unique_ptr<Data::Connection> OpenOnServer(const QString& database)
{
    auto connection = OpenSecondConnection();
    connection->Settings.DatabaseName = database;
    connection->Connect();
    return connection;
}

void DropDatabase(const QString& name)
{
    auto server = OpenOnServer(QString());
    // The account name is worked out from the database name, so it can be dropped even when the
    // database is already gone.
    server->Execute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Reports::RuleAccountName(name)), {});
    server->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
}

}  // namespace

OtherCamp::OtherCamp(const char* suffix) : name_(DatabaseName() + QLatin1String(suffix)) {}

QString OtherCamp::Name() const { return name_; }

Data::ConnectionEntry OtherCamp::Entry(const QString& listed) const
{
    // The qualifier is needed because the member Entry hides the namespace's function of that
    // name.
    Data::ConnectionEntry entry = TestDB::Entry();
    entry.Name = listed;
    entry.DBName = name_;
    return entry;
}

bool OtherCamp::Make(const QString& adminPassword, const QString& dbid, QString& failure) const
{
    try {
        DropDatabase(name_);
        // This session selects no database, as the one to be used does not exist yet.
        OpenOnServer(QString())->Execute(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1 COLLATE latin1_swedish_ci").arg(name_), {});
    } catch (const Data::DatabaseError& error) {
        failure = error.Message();
        return false;
    }
    bool created = false;
    On([&] {
        created = BackupRestore::CreateDatabase(adminPassword) && Data::SetDBParam(QStringLiteral("DBID"), dbid);
    });
    if (!created) failure = QStringLiteral("the schema of ") + name_ + QStringLiteral(" was not made");
    return created;
}

void OtherCamp::On(const std::function<void()>& work) const
{
    // The program's connection comes back however the work ends.
    struct Swap {
        // The destructor closes whatever Data::DB then holds, so work must not leave it null.
        std::unique_ptr<Data::Connection> Kept;
        ~Swap()
        {
            Data::DB->Close();
            // The new session is opened before the exchange takes place, so if opening throws,
            // Data::DB still holds the program's connection.
            Data::DB = std::move(Kept);
        }
    } swap{std::exchange(Data::DB, OpenOnServer(name_))};
    work();
}

void OtherCamp::Drop() const { DropDatabase(name_); }

}  // namespace TestDB
