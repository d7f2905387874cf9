// Making, checking and dropping the server account custom rules run as.

#include "reports/analysis/RuleAccount.h"

#include "data/NewDatabase.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace Reports {

namespace {

const QString kAccountPrefix = QStringLiteral("bwrule_");
constexpr qsizetype kMaxAccountName = 32;
constexpr int kPasswordLength = 24;

// The server's refusal of a table or view, and of a column.
constexpr int kErrTableDenied = 1142;
constexpr int kErrColumnDenied = 1143;

// Server errors that mean the connected account may not do this.
bool IsRightsRefusal(int number)
{
    switch (number) {
    case 1044:  // access denied to the database
    case 1045:  // access denied
    case kErrTableDenied:
    case kErrColumnDenied:
    case 1227:  // needs a privilege (CREATE USER, SUPER ...)
    case 1370:  // command denied for the routine
    case 1410:  // may not create a user with GRANT
        return true;
    default:
        return false;
    }
}

// A column name that speaks of a secret: a password (of the user table, the
// password columns whatever their name), a token, a secret or a key to a
// service. A flag named after secrecy (SecretSignup) or a key made of other
// columns (CamperKey) is none.
bool IsSecretColumn(const QString& table, const QString& name)
{
    const QString lower = name.toLower().remove(QLatin1Char('_'));
    if (table.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 && lower.startsWith(QLatin1String("pwd")))
        return true;
    for (const char* word : {"password", "passwd", "passphrase"})
        if (lower.contains(QLatin1String(word))) return true;
    for (const char* ending : {"pwd", "token", "secret", "apikey", "privatekey", "accesskey", "secretkey"})
        if (lower.endsWith(QLatin1String(ending))) return true;
    return false;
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

// Whether the qualified name a view's text holds at match ("`a`.`b`") names a
// table of database a rather than column b of a row source of the view: a
// column's name follows it ("`a`.`b`.`c`"), or an alias does ("`a`.`b` `s`"),
// or it stands where a table stands, after FROM or JOIN.
bool NamesATable(const QString& definition, const QRegularExpressionMatch& match)
{
    static const QRegularExpression followed(QStringLiteral("(?:\\.|\\s+)`"));
    static const QRegularExpression placed(QStringLiteral("(?:\\bfrom|join)[\\s(]*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return followed
               .match(definition, match.capturedEnd(0), QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption)
               .hasMatch() ||
           placed.match(definition.left(match.capturedStart(0)).right(64)).hasMatch();
}

// What a view's text (as the server shows it, every name quoted) reads of the
// database: the tables and views it names there, in lower case, into reads;
// true when it names anything of another database. A qualifier other than
// the database is another database, whether the connected account may see it
// or not, unless it is a name the view's row sources go by (an alias after a
// table or a derived table, a common table expression, a table or view named
// in it) and what it qualifies is a column. Calls of routines are left out:
// a routine runs with the rights it was made with.
bool ReadsOfView(const QString& definition, const QString& database, QSet<QString>& reads)
{
    static const QRegularExpression qualified(QStringLiteral("`((?:[^`]|``)+)`\\.`((?:[^`]|``)+)`(\\s*\\()?"));
    static const QRegularExpression alias(QStringLiteral("[`)]\\s+`((?:[^`]|``)+)`"));
    static const QRegularExpression common(
        QStringLiteral("(?:\\bwith(?:\\s+recursive)?|,)\\s*(?:`((?:[^`]|``)+)`|(\\w+))\\s*(?:\\([^()]*\\))?\\s+as\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> sources;
    for (auto match = alias.globalMatch(definition); match.hasNext();) sources << match.next().captured(1).toLower();
    for (auto match = common.globalMatch(definition); match.hasNext();) {
        const QRegularExpressionMatch name = match.next();
        sources << (name.hasCaptured(1) ? name.captured(1) : name.captured(2)).toLower();
    }
    std::vector<std::pair<QRegularExpressionMatch, bool>> names;  // with whether each names a table
    for (auto match = qualified.globalMatch(definition); match.hasNext();) {
        const QRegularExpressionMatch name = match.next();
        if (name.hasCaptured(3)) continue;
        const bool table = NamesATable(definition, name);
        // A view's columns are qualified by the view's name alone.
        if (table) sources << name.captured(2).toLower();
        names.emplace_back(name, table);
    }
    bool elsewhere = false;
    for (const auto& [name, table] : names) {
        const QString first = name.captured(1).toLower();
        if (first == database.toLower()) reads << name.captured(2).toLower();
        else if (table || !sources.contains(first)) elsewhere = true;
    }
    return elsewhere;
}

// What the grants are made for: every table and view of the database, but
// what holds secrets. The parameters (db) are read through kRuleParamView,
// and so is none of their copies (a table with ParamName and ParamValue); a
// table or view with secret columns is read without them (the user table
// without its password columns); a view that reads with its definer's
// rights (SQL SECURITY DEFINER, not one of the schema's) only when all it
// reads of the database may be read whole, and nothing of another database.
struct GrantPlan {
    QStringList Tables;                  // read whole
    QMap<QString, QStringList> Columns;  // read in these columns only
    QStringList Refused;                 // not at all: they hold or read secrets
    QString Digest;
};

GrantPlan PlanGrants(Data::Connection& connection, const QString& database)
{
    // Per table or view (by its name in lower case): its name, its columns
    // with their secrecy, and for a view that reads with its definer's
    // rights, what of the database it reads (nothing known: refused).
    struct Object {
        QString Name;
        QStringList Columns, Secret;
        bool Params[2] = {false, false};
        bool DefinerView = false;
        QSet<QString> Reads;
        bool ReadsElsewhere = false;
    };
    QMap<QString, Object> objects;
    const QStringList schemaViews = BackupRestore::ViewNames();
    // The columns (C) first, then the views (V).
    for (Data::RowSet rows = connection.Select(
             QStringLiteral("SELECT 'C' AS Kind, TABLE_NAME AS Name, COLUMN_NAME AS Detail, '' AS Security, "
                            "ORDINAL_POSITION AS Position FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=? "
                            "UNION ALL SELECT 'V', TABLE_NAME, VIEW_DEFINITION, SECURITY_TYPE, 0 FROM "
                            "information_schema.VIEWS WHERE TABLE_SCHEMA=? ORDER BY Kind, Name, Position"),
             {database, database});
         !rows.AfterLastRow(); rows.MoveNext()) {
        const QString kind = rows.Column(QStringLiteral("Kind")).StringValue();
        const QString name = rows.Column(QStringLiteral("Name")).StringValue();
        const QString detail = rows.Column(QStringLiteral("Detail")).StringValue();
        if (kind == QLatin1String("C")) {
            if (!Data::ValidDatabaseName(name) || detail.contains(QLatin1Char('`'))) continue;
            Object& object = objects[name.toLower()];
            object.Name = name;
            (IsSecretColumn(name, detail) ? object.Secret : object.Columns) << detail;
            if (detail.compare(QLatin1String("ParamName"), Qt::CaseInsensitive) == 0) object.Params[0] = true;
            if (detail.compare(QLatin1String("ParamValue"), Qt::CaseInsensitive) == 0) object.Params[1] = true;
            continue;
        }
        auto object = objects.find(name.toLower());
        if (object == objects.end() || schemaViews.contains(name, Qt::CaseInsensitive) ||
            rows.Column(QStringLiteral("Security")).StringValue().compare(QLatin1String("INVOKER"), Qt::CaseInsensitive) == 0)
            continue;
        object->DefinerView = true;
        // Not shown to this account: not known.
        object->ReadsElsewhere = detail.isEmpty() || ReadsOfView(detail, database, object->Reads);
    }

    GrantPlan plan;
    QSet<QString> whole;
    QStringList views;  // definer views, decided once what they read is
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const QString& name = object->Name;
        if (name.compare(kRuleParamView, Qt::CaseInsensitive) == 0) continue;  // granted by itself
        if (name.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 || (object->Params[0] && object->Params[1]))
            plan.Refused << name;
        else if (object->DefinerView)
            views << object.key();
        else if (!object->Secret.isEmpty() && object->Columns.isEmpty())
            plan.Refused << name;
        else if (!object->Secret.isEmpty())
            plan.Columns.insert(name, object->Columns);
        else
            whole << object.key();
    }
    for (bool decided = true; decided;) {
        decided = false;
        for (qsizetype i = 0; i < views.size(); ++i) {
            const Object& view = objects[views[i]];
            bool refused = view.ReadsElsewhere || !view.Secret.isEmpty();
            bool waits = false;
            for (const QString& read : view.Reads) {
                if (read == views[i] || whole.contains(read)) continue;
                if (views.contains(read)) waits = true;
                else refused = true;
            }
            if (!refused && waits) continue;
            if (refused) plan.Refused << view.Name;
            else whole << views[i];
            views.removeAt(i--);
            decided = true;
        }
    }
    for (const QString& view : views) plan.Refused << objects[view].Name;  // read one another round
    for (const QString& key : whole) plan.Tables << objects[key].Name;
    plan.Tables.sort(Qt::CaseInsensitive);
    plan.Refused.sort(Qt::CaseInsensitive);

    QStringList items{RuleAccountName(database)};
    for (const QString& table : plan.Tables) items << QStringLiteral("T:") + table.toLower();
    for (auto table = plan.Columns.cbegin(); table != plan.Columns.cend(); ++table)
        for (const QString& column : *table) items << QStringLiteral("C:%1.%2").arg(table.key().toLower(), column.toLower());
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
    for (auto table = plan.Columns.cbegin(); table != plan.Columns.cend(); ++table) {
        QStringList columns;
        for (const QString& column : *table) columns << Data::BackQuoted(column);
        statements << QStringLiteral("GRANT SELECT (%1) ON %2 TO %3")
                          .arg(columns.join(QLatin1Char(',')), Qualified(database, table.key()), account);
    }
    statements << QStringLiteral("GRANT EXECUTE ON %1.* TO %2").arg(Data::BackQuoted(database), account);
    return statements;
}

// Whether a session of the rule account opens.
bool RuleAccountOpens(Data::Connection& connection, const QString& database);

std::function<void(const QString&)>& StatementHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// One statement of the account's making.
void SendAccountStatement(Data::Connection& connection, const QString& statement)
{
    if (StatementHook()) StatementHook()(statement);
    connection.Execute(statement, {});
}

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

        SendAccountStatement(connection, statements[0]);
        try {
            SendAccountStatement(connection, QStringLiteral("CREATE USER %1 %2").arg(account, identified));
            made = true;
        } catch (const Data::DatabaseError& error) {
            if (IsRightsRefusal(error.ErrorNumber())) throw;
            // It is there already: it gets the kept password again.
            SendAccountStatement(connection, statements[2]);
        }
        for (qsizetype i = 3; i < statements.size(); ++i) SendAccountStatement(connection, statements[i]);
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

void SetRuleAccountStatementHook(std::function<void(const QString& statement)> hook)
{
    StatementHook() = std::move(hook);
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

QString RuleReadRefusalText(Data::Connection& connection, const QString& database, int errorNumber,
                            const QString& message)
{
    if (errorNumber != kErrTableDenied && errorNumber != kErrColumnDenied) return QString();
    // "... for table `camp`.`db`" (MariaDB), "... for table 'db'" (MySQL),
    // "... for column 'Pwd' in table 'user'".
    static const QRegularExpression named(
        QStringLiteral("(?:for|in) table (?:[`']([^`']*)[`']\\.)?[`']([^`']*)[`']\\s*$"));
    const QRegularExpressionMatch match = named.match(message);
    if (!match.hasMatch()) return QString();
    if (!match.captured(1).isEmpty() && match.captured(1).compare(database, Qt::CaseInsensitive) != 0) return QString();
    const QString table = match.captured(2);
    const auto listed = [&table](const QStringList& names) { return names.contains(table, Qt::CaseInsensitive); };
    if (table.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Rules read the camp's parameters through the view %1, which leaves out the secret ones: "
                              "read %1 instead of db.")
            .arg(kRuleParamView);
    GrantPlan plan;
    try {
        plan = PlanGrants(connection, database);
    } catch (const Data::DatabaseError&) {
        return QString();
    }
    for (auto columns = plan.Columns.cbegin(); columns != plan.Columns.cend(); ++columns)
        if (columns.key().compare(table, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Rules may read only these columns of %1 (the others hold secrets): %2.")
                .arg(columns.key(), columns->join(QStringLiteral(", ")));
    if (listed(plan.Tables))
        return QStringLiteral("%1 is newer than the rights of the rules' server account: an administrator's next run "
                              "or save of a custom rule gives it the right to read it.")
            .arg(table);
    if (listed(plan.Refused))
        return QStringLiteral("%1 holds or reads secrets (passwords, tokens or the camp's parameters), which rules may "
                              "not read.")
            .arg(table);
    return QString();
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
