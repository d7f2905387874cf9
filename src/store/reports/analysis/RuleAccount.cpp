// Making, checking and dropping the server account custom rules run as.

#include "reports/analysis/RuleAccount.h"

#include "data/ItemTypes.h"
#include "data/NewDatabase.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace Reports {

namespace {

const QString kAccountPrefix = QStringLiteral("bwrule_");
constexpr qsizetype kMaxAccountName = 32;
constexpr int kPasswordLength = 24;

// The schema's tables that are no kind of record; with the record tables and
// the schema's views they are what a rule may read. Tables made by anyone
// else (copies, a DBA's own) are never granted.
const char* const kPlainSchemaTables[] = {"autosched", "evq", "log", "login", "none"};

// Server errors that mean the connected account may not do this.
bool IsRightsRefusal(int number)
{
    switch (number) {
    case 1044:  // access denied to the database
    case 1045:  // access denied
    case 1142:  // command denied for the table
    case 1143:  // command denied for the column
    case 1227:  // needs a privilege (CREATE USER, SUPER ...)
    case 1370:  // command denied for the routine
    case 1410:  // may not create a user with GRANT
        return true;
    default:
        return false;
    }
}

// A parameter or column name that speaks of a secret.
bool IsSecretName(const QString& name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("pwd") || lower.contains(QLatin1String("password")) ||
           lower.contains(QLatin1String("token")) || lower.contains(QLatin1String("secret")) ||
           lower.contains(QLatin1String("key"));
}

bool IsSchemaTable(const QString& name)
{
    if (Data::IsRecordTable(name)) return true;
    for (const char* table : kPlainSchemaTables)
        if (name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0) return true;
    return BackupRestore::ViewNames().contains(name, Qt::CaseInsensitive);
}

QString Account(const QString& database) { return QStringLiteral("'%1'@'%'").arg(RuleAccountName(database)); }

QString Qualified(const QString& database, const QString& table)
{
    return Data::BackQuoted(database) + QLatin1Char('.') + Data::BackQuoted(table);
}

bool IsMariaDB(const Data::Connection& connection)
{
    return connection.ServerVersion().contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive);
}

// The digest the server keeps of a password (mysql_native_password): it lets
// the server check a login but cannot be used to log in.
QString PasswordDigest(const QString& password)
{
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper());
}

QString NewPassword()
{
    static const QString letters =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < kPasswordLength; ++i)
        password += letters.at(qsizetype(QRandomGenerator::system()->bounded(quint32(letters.size()))));
    return password;
}

std::optional<QString> ReadParam(Data::Connection& connection, const QString& database, const QString& name)
{
    const Data::RowSet row = connection.Select(QStringLiteral("SELECT `ParamValue` FROM %1 WHERE `ParamName`=?")
                                                   .arg(Qualified(database, QStringLiteral("db"))),
                                               {name});
    if (row.AfterLastRow()) return std::nullopt;
    return row.Column(0).StringValue();
}

void WriteParam(Data::Connection& connection, const QString& database, const QString& name, const QString& value)
{
    const QString table = Qualified(database, QStringLiteral("db"));
    const Data::RowSet row =
        connection.Select(QStringLiteral("SELECT `ID` FROM %1 WHERE `ParamName`=? ORDER BY `ID`").arg(table), {name});
    if (row.AfterLastRow())
        connection.Execute(QStringLiteral("INSERT INTO %1 (`ParamName`,`ParamValue`) VALUES (?,?)").arg(table),
                           {name, value});
    else
        connection.Execute(QStringLiteral("UPDATE %1 SET `ParamValue`=? WHERE `ParamName`=?").arg(table), {value, name});
}

// What the grants are made for: the schema's tables and views present in the
// database that a rule may read whole, and the user table's columns but its
// secrets.
struct GrantPlan {
    QStringList Tables;
    QStringList UserColumns;
    QString Digest;
};

GrantPlan PlanGrants(Data::Connection& connection, const QString& database)
{
    Data::RowSet rows = connection.Select(
        QStringLiteral("SELECT 'T' AS Kind, TABLE_NAME AS Name, 0 AS Position FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA=? UNION ALL SELECT 'C', COLUMN_NAME, ORDINAL_POSITION FROM "
                       "information_schema.COLUMNS WHERE TABLE_SCHEMA=? AND TABLE_NAME='user' ORDER BY 1, 3, 2"),
        {database, database});
    GrantPlan plan;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString name = rows.Column(QStringLiteral("Name")).StringValue();
        if (!Data::ValidDatabaseName(name)) continue;
        if (rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("C")) {
            if (!IsSecretName(name)) plan.UserColumns << name;
        } else if (name.compare(QLatin1String("user"), Qt::CaseInsensitive) != 0 &&
                   name.compare(QLatin1String("db"), Qt::CaseInsensitive) != 0 && IsSchemaTable(name)) {
            plan.Tables << name;
        }
    }
    plan.Tables.sort(Qt::CaseInsensitive);
    QStringList items{RuleAccountName(database)};
    for (const QString& table : plan.Tables) items << QStringLiteral("T:") + table.toLower();
    for (const QString& column : plan.UserColumns) items << QStringLiteral("C:") + column.toLower();
    items << QStringLiteral("V:") + kRuleParamView;
    plan.Digest = QString::fromLatin1(
        QCryptographicHash::hash(items.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
    return plan;
}

QString ParamViewStatement(const QString& database)
{
    QStringList hidden;
    for (const char* word : {"key", "token", "password", "secret"})
        hidden << QStringLiteral("`ParamName` NOT LIKE '%%1%'").arg(QLatin1String(word));
    return QStringLiteral("CREATE OR REPLACE SQL SECURITY DEFINER VIEW %1 AS SELECT `ID`,`ParamName`,`ParamValue` "
                          "FROM %2 WHERE %3")
        .arg(Qualified(database, kRuleParamView), Qualified(database, QStringLiteral("db")),
             hidden.join(QStringLiteral(" AND ")));
}

QString IdentifiedBy(const Data::Connection& connection, const QString& password)
{
    return (IsMariaDB(connection) ? QStringLiteral("IDENTIFIED BY PASSWORD '%1'")
                                  : QStringLiteral("IDENTIFIED WITH mysql_native_password AS '%1'"))
        .arg(PasswordDigest(password));
}

QStringList GrantStatements(const QString& database, const GrantPlan& plan)
{
    const QString account = Account(database);
    QStringList statements;
    statements << QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM ") + account;
    for (const QString& table : plan.Tables + QStringList{kRuleParamView})
        statements << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(Qualified(database, table), account);
    QStringList columns;
    for (const QString& column : plan.UserColumns) columns << Data::BackQuoted(column);
    if (!columns.isEmpty())
        statements << QStringLiteral("GRANT SELECT (%1) ON %2 TO %3")
                          .arg(columns.join(QLatin1Char(',')), Qualified(database, QStringLiteral("user")), account);
    statements << QStringLiteral("GRANT EXECUTE ON %1.* TO %2").arg(Data::BackQuoted(database), account);
    return statements;
}

// Whether a session of the rule account opens.
bool RuleAccountOpens(Data::Connection& connection, const QString& database);

RuleAccountOutcome Outcome(RuleAccountStatus status, const QString& error = QString())
{
    RuleAccountOutcome outcome;
    outcome.Status = status;
    outcome.Error = error;
    return outcome;
}

}  // namespace

QString RuleAccountName(const QString& database)
{
    const QString plain = kAccountPrefix + database;
    if (plain.size() <= kMaxAccountName) return plain;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return kAccountPrefix + database.left(kMaxAccountName - kAccountPrefix.size() - digest.size() - 1) +
           QLatin1Char('_') + digest;
}

RuleAccountOutcome CreateRuleAccount(Data::Connection& connection, const QString& database)
{
    if (!Data::ValidDatabaseName(database))
        return Outcome(RuleAccountStatus::Failed,
                       QStringLiteral("The database name may hold only letters, digits and underscores."));
    const QString account = Account(database);
    bool made = false;  // this call created the account
    QStringList statements;
    try {
        std::optional<QString> password = ReadParam(connection, database, kRuleAccountPasswordParam);
        if (!password) {
            // Kept first, so that statements a server administrator runs later
            // give the account the password the program reads.
            password = NewPassword();
            WriteParam(connection, database, kRuleAccountPasswordParam, *password);
        }
        const GrantPlan plan = PlanGrants(connection, database);
        const QString identified = IdentifiedBy(connection, *password);
        statements << ParamViewStatement(database) << QStringLiteral("CREATE USER IF NOT EXISTS %1 %2").arg(account, identified)
                   << QStringLiteral("ALTER USER %1 %2").arg(account, identified)
                   << GrantStatements(database, plan);

        connection.Execute(statements[0], {});
        try {
            connection.Execute(QStringLiteral("CREATE USER %1 %2").arg(account, identified), {});
            made = true;
        } catch (const Data::DatabaseError& error) {
            if (IsRightsRefusal(error.ErrorNumber())) throw;
            // It is there already: it gets the kept password again.
            connection.Execute(statements[2], {});
        }
        for (qsizetype i = 3; i < statements.size(); ++i) connection.Execute(statements[i], {});
        WriteParam(connection, database, kRuleAccountGrantsParam, plan.Digest);
    } catch (const Data::DatabaseError& error) {
        const bool left = made && !DropRuleAccount(connection, database);
        RuleAccountOutcome failed = Outcome(RuleAccountStatus::Failed, error.Message());
        if (IsRightsRefusal(error.ErrorNumber()) && !statements.isEmpty()) {
            failed.Status = RuleAccountStatus::Refused;
            failed.Statements = statements;
        }
        failed.Made = left;
        return failed;
    }
    RuleAccountOutcome ready = Outcome(RuleAccountStatus::Ready);
    ready.Made = made;
    return ready;
}

bool DropRuleAccount(Data::Connection& connection, const QString& database)
{
    if (!Data::ValidDatabaseName(database)) return true;
    try {
        if (!connection.IsOpen()) connection.Connect();
        connection.Execute(QStringLiteral("DROP USER IF EXISTS ") + Account(database), {});
    } catch (const Data::DatabaseError&) {
        // Nothing more can be done about it here.
        return false;
    }
    return true;
}

RuleAccountOutcome PrepareRuleAccount(Data::Connection& connection, const QString& database, bool administrator)
{
    if (!Data::ValidDatabaseName(database))
        return Outcome(RuleAccountStatus::Failed,
                       QStringLiteral("The database name may hold only letters, digits and underscores."));
    try {
        const bool hasPassword = ReadParam(connection, database, kRuleAccountPasswordParam).has_value();
        // An administrator's run also finds an account dropped, or a password
        // row that came back from elsewhere (a restore), and makes it again.
        if (hasPassword &&
            ReadParam(connection, database, kRuleAccountGrantsParam) ==
                std::optional<QString>(PlanGrants(connection, database).Digest) &&
            (!administrator || RuleAccountOpens(connection, database)))
            return Outcome(RuleAccountStatus::Ready);
        if (!administrator) return Outcome(hasPassword ? RuleAccountStatus::Ready : RuleAccountStatus::Missing);
        RuleAccountOutcome made = CreateRuleAccount(connection, database);
        // A server administrator may have run the statements since: the
        // account is then used with the grants given it.
        if (made.Status == RuleAccountStatus::Refused && hasPassword && RuleAccountOpens(connection, database))
            return Outcome(RuleAccountStatus::Ready);
        return made;
    } catch (const Data::DatabaseError& error) {
        return Outcome(RuleAccountStatus::Failed, error.Message());
    }
}

std::optional<Data::ConnectionSettings> RuleSessionSettings(Data::Connection& connection, const QString& database)
{
    const std::optional<QString> password = ReadParam(connection, database, kRuleAccountPasswordParam);
    if (!password) return std::nullopt;
    Data::ConnectionSettings settings = connection.Settings;
    settings.User = RuleAccountName(database);
    settings.Password = *password;
    settings.DatabaseName = database;
    return settings;
}

namespace {

bool RuleAccountOpens(Data::Connection& connection, const QString& database)
{
    const std::optional<Data::ConnectionSettings> settings = RuleSessionSettings(connection, database);
    if (!settings) return false;
    Data::Connection session;
    session.Settings = *settings;
    try {
        session.Connect();
    } catch (const Data::DatabaseError&) {
        return false;
    }
    session.Close();
    return true;
}

}  // namespace

}  // namespace Reports
