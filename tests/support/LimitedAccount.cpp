/*
 * Makes a login with only the given rights and moves Data::DB onto it, then closes that session
 * and drops the login, while AdminExecute does the account work on a session of its own.
 */
#include "support/LimitedAccount.h"

#include "data/Data.h"
#include "support/DatabaseFixture.h"

namespace TestDB {

namespace {

const QString kPassword = QStringLiteral("limited-Pw-1");
// The server counts one user name at two hosts as two accounts, and the client's route decides
// which one a login matches, so both are made and dropped.
const char* const kHosts[] = {"127.0.0.1", "localhost"};

}  // namespace

const char* const kRightsWithoutViewsOrRoutines =
    "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, ALTER, CREATE TEMPORARY TABLES, LOCK TABLES, EXECUTE, "
    "SHOW VIEW, TRIGGER";

LimitedAccount::LimitedAccount(const QString& database, const QString& rights)
    : name_(NamePrefix() + QStringLiteral("limited"))
{
    // CREATE USER fails on an existing account, such as one left by a run that broke off.
    Drop();
    for (const char* host : kHosts) {
        AdminExecute(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'")
                         .arg(name_, QLatin1String(host), kPassword));
        AdminExecute(QStringLiteral("GRANT %1 ON `%2`.* TO '%3'@'%4'").arg(rights, database, name_, QLatin1String(host)));
    }
    Data::DB->Settings.User = name_;
    Data::DB->Settings.Password = kPassword;
    Data::DB->Settings.DatabaseName = database;
    Data::DB->Connect();
}

LimitedAccount::~LimitedAccount()
{
    Data::DB->Close();
    Drop();
}

void LimitedAccount::Drop()
{
    for (const char* host : kHosts)
        AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(name_, QLatin1String(host)));
}

}  // namespace TestDB
