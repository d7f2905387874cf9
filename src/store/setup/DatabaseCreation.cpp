#include "setup/DatabaseCreation.h"

#include "data/App.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/NewDatabase.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "setup/ConnectionSlots.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DatabaseCreation {

namespace {

const QString kAdminName = QStringLiteral("Admin");

void TellCreation(int icon, const QString& message, const QString& explanation = QString())
{
    MessageBox(icon, message, explanation, QString(), QString(), QString(), 1);
}

// "1 table", "3 views".
QString CountedCreation(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

// What the database that the connection was opened for holds, in words:
// "2 tables, 1 view and 3 stored routines" (kinds it lacks left out).
QString HeldObjectsText(Data::Connection& connection, const QString& database, qint64 total)
{
    try {
        const Data::RowSet counts = connection.Select(
            QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE <> 'VIEW') "
                "AS Tables, (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = "
                "'VIEW') AS Views, (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?) AS "
                "Routines"),
            {database, database, database});
        QStringList parts;
        if (const qint64 n = counts.Column(QStringLiteral("Tables")).IntegerValue())
            parts << CountedCreation(n, "table", "tables");
        if (const qint64 n = counts.Column(QStringLiteral("Views")).IntegerValue())
            parts << CountedCreation(n, "view", "views");
        if (const qint64 n = counts.Column(QStringLiteral("Routines")).IntegerValue())
            parts << CountedCreation(n, "stored routine", "stored routines");
        if (!parts.isEmpty()) {
            const QString last = parts.takeLast();
            return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        }
    } catch (const Data::DatabaseError&) {
        // The total counted before is still worth saying.
    }
    return QString::number(total) + QStringLiteral(" tables, views or stored routines");
}

qint64 CountOf(Data::Connection& connection, const QString& sql, const QVariantList& params)
{
    return connection.Select(sql, params).Column(0).IntegerValue();
}

// Drops database `name` whole: used only for one this creation made.
bool DropDatabase(Data::Connection& connection, const QString& name)
{
    connection.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + Data::BackQuoted(name), {});
    return CountOf(connection, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                   {name}) == 0;
}

// Drops every table, view and stored routine of database `name`, each named
// with its database. Used only on a database that held nothing before this
// creation began to fill it, so all it holds was made here. The names come
// from the server's catalogue and are used only when they are plain
// identifiers, as the program's own names are. True when nothing is left.
bool DropObjectsOf(Data::Connection& connection, const QString& name)
{
    const QString database = Data::BackQuoted(name) + QLatin1Char('.');
    const Data::RowSet tables = connection.Select(
        QStringLiteral("SELECT TABLE_NAME AS Name, TABLE_TYPE AS Kind FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = ?"),
        {name});
    const Data::RowSet routines = connection.Select(
        QStringLiteral("SELECT ROUTINE_NAME AS Name, ROUTINE_TYPE AS Kind FROM information_schema.ROUTINES "
                       "WHERE ROUTINE_SCHEMA = ?"),
        {name});
    QStringList views, plainTables, statements;
    for (Data::RowSet rows = tables; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString object = rows.Column(QStringLiteral("Name")).StringValue();
        if (!Data::ValidDatabaseName(object)) continue;
        if (rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("VIEW"))
            views << database + Data::BackQuoted(object);
        else
            plainTables << database + Data::BackQuoted(object);
    }
    if (!views.isEmpty()) statements << QStringLiteral("DROP VIEW IF EXISTS ") + views.join(QLatin1Char(','));
    if (!plainTables.isEmpty())
        statements << QStringLiteral("DROP TABLE IF EXISTS ") + plainTables.join(QLatin1Char(','));
    for (Data::RowSet rows = routines; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString object = rows.Column(QStringLiteral("Name")).StringValue();
        if (!Data::ValidDatabaseName(object)) continue;
        const bool procedure = rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("PROCEDURE");
        statements << (procedure ? QStringLiteral("DROP PROCEDURE IF EXISTS ") : QStringLiteral("DROP FUNCTION IF EXISTS ")) +
                          database + Data::BackQuoted(object);
    }
    for (const QString& statement : statements) connection.Execute(statement, {});
    return CountOf(connection,
                   QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?) + "
                                  "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?)"),
                   {name, name}) == 0;
}

// What a creation has made so far, each with what takes it away again. After
// a failure they are taken away, the last made first, on a connection of
// their own: the creation's may have lost its session, and is never opened
// again. That connection has the creation's server, port and user and no
// database of its own, so every statement names what it removes.
class MadeByCreation {
public:
    // True when the thing is gone; may throw Data::DatabaseError.
    using Removal = std::function<bool(Data::Connection&)>;

    explicit MadeByCreation(Data::ConnectionSettings settings) : settings_(std::move(settings))
    {
        settings_.DatabaseName.clear();
    }
    void Add(Removal removal) { removals_.push_back(std::move(removal)); }

    // True when everything made is gone again.
    bool RemoveAll() const
    {
        if (removals_.empty()) return true;
        Data::Connection cleanup;
        cleanup.Settings = settings_;
        try {
            cleanup.Connect();
        } catch (const Data::DatabaseError&) {
            return false;
        }
        bool gone = true;
        for (auto removal = removals_.rbegin(); removal != removals_.rend(); ++removal) {
            try {
                if (!(*removal)(cleanup)) gone = false;
            } catch (const Data::DatabaseError&) {
                gone = false;
            }
        }
        return gone;
    }

private:
    Data::ConnectionSettings settings_;
    std::vector<Removal> removals_;
};

// How the new database itself is taken away again: dropped whole when the
// creation made it, else emptied of what the creation put into it.
MadeByCreation::Removal RemovalOfDatabase(const QString& name, bool madeDatabase)
{
    if (madeDatabase) return [name](Data::Connection& connection) { return DropDatabase(connection, name); };
    return [name](Data::Connection& connection) { return DropObjectsOf(connection, name); };
}

// What is left after a failed creation, in words.
QString LeftAfterFailure(const QString& name, const QString& host, bool madeDatabase, bool removed, bool wasOpen)
{
    QString left;
    if (!removed)
        left = QStringLiteral("Some of what was made in database %1 could not be removed again: drop %2 on server %3 "
                              "before you try again.")
                   .arg(name, madeDatabase ? QStringLiteral("that database") : QStringLiteral("what it holds"), host);
    else if (madeDatabase)
        left = QStringLiteral("Database %1 has been removed again: nothing of it is left.").arg(name);
    else
        left = QStringLiteral("What was made in database %1 has been removed again: it is empty, as it was.").arg(name);
    if (wasOpen) left += QStringLiteral(" The database that was open has not been changed and stays open.");
    return left;
}

// Data::DB is the connection the schema code and the SQL helpers work on.
// While the new database is made, its connection stands in; the one that was
// open comes back unless the caller keeps the new one.
class StandIn {
public:
    explicit StandIn(std::unique_ptr<Data::Connection> fresh)
        : kept_(std::exchange(Data::DB, std::move(fresh))), wasConnected_(Data::DBConnected)
    {
        // Column definitions read so far belong to the open database.
        Data::ForgetColumnDefinitions();
        // A session lost while the database is made is not opened again.
        if (Data::DB) Data::DB->SetReconnectWhenLost(false);
    }
    ~StandIn() { Restore(); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // The new connection stays Data::DB, free to reconnect from now on; the
    // one that was open is closed.
    void Keep()
    {
        restore_ = false;
        if (Data::DB) Data::DB->SetReconnectWhenLost(true);
        if (kept_) kept_->Close();
        kept_.reset();
    }
    // The one that was open is Data::DB again now; the new one is closed.
    void Restore()
    {
        if (!restore_) return;
        restore_ = false;
        if (Data::DB) Data::DB->Close();
        Data::DB = std::move(kept_);
        Data::DBConnected = wasConnected_;
        Data::ForgetColumnDefinitions();
    }
    // Runs `step` with the connection that was open as Data::DB again (the
    // windows that leave it save into it), then the new one stands in again.
    bool WithOldDatabase(const std::function<bool()>& step)
    {
        std::swap(Data::DB, kept_);
        const bool standingIn = std::exchange(Data::DBConnected, wasConnected_);
        Data::ForgetColumnDefinitions();
        const bool result = step();
        std::swap(Data::DB, kept_);
        Data::DBConnected = standingIn;
        Data::ForgetColumnDefinitions();
        return result;
    }

private:
    std::unique_ptr<Data::Connection> kept_;
    bool wasConnected_ = false;
    bool restore_ = true;
};

}  // namespace

Outcome CreateNew(const Data::ConnectionEntry& entry, const Steps& steps)
{
    Outcome outcome;
    const bool opening = steps.OpenAfterwards;

    // The questions come first; nothing has changed until they are answered.
    const QStringList required = opening ? QStringList{entry.Name, entry.Host, entry.Port, entry.User, entry.Password,
                                                       entry.DBName}
                                         : QStringList{entry.Host, entry.DBName};
    for (const QString& field : required) {
        if (field.isEmpty()) {
            TellCreation(kIconStop, QStringLiteral("Required data is missing."));
            outcome.Result = Ending::MissingFields;
            return outcome;
        }
    }
    if (steps.Confirm &&
        MessageBox(kIconQuestion, QStringLiteral("Are you sure?"),
                   QStringLiteral("This sets up the program's tables in database ") + entry.DBName +
                       QStringLiteral(" on ") + entry.Host +
                       QStringLiteral(". A database that holds anything already is refused and left as it is."),
                   QStringLiteral("Initialize Data"), QString(), QStringLiteral("Cancel"), 3) != 1) {
        outcome.Result = Ending::NotConfirmed;
        return outcome;
    }
    if (opening && ConnectionSlots().FreeSlot() == 0) {
        ConnectionSlots::SayListFull();
        outcome.Result = Ending::NoFreeSlot;
        return outcome;
    }
    const std::optional<QString> adminPassword =
        steps.AskAdminPassword ? steps.AskAdminPassword() : std::optional<QString>(QString());
    if (!adminPassword) {
        outcome.Result = Ending::NoPassword;
        return outcome;
    }

    // Whether a database is open that must stay as it is (none on the command line).
    const bool wasOpen = Data::DBConnected && Data::DB && Data::DB->IsOpen();
    // A connection of its own, with the settings Data::ConnectDatabase uses.
    auto fresh = std::make_unique<Data::Connection>();
    const qint64 port = Data::LeadingInteger(entry.Port);
    fresh->Settings.Host = entry.Host;
    fresh->Settings.Port = port;
    fresh->Settings.User = entry.User;
    fresh->Settings.Password = entry.Password;
    fresh->Settings.SSL = true;
    fresh->Settings.SSLCAFile = Data::DBSSLCAFile;
    fresh->Settings.ConnectTimeoutSeconds = kConnectTimeoutSeconds;
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Initializing database ") + entry.DBName + QStringLiteral(" on server ") + entry.Host);

    const Data::NewDatabaseOutcome opened = Data::OpenNewDatabase(*fresh, entry.DBName);
    // Whatever the outcome, a database made by the opening is taken away
    // again unless the creation succeeds.
    MadeByCreation made(fresh->Settings);
    if (opened.MadeDatabase) made.Add(RemovalOfDatabase(entry.DBName, true));
    switch (opened.Result) {
    case Data::NewDatabaseResult::Ready: break;
    case Data::NewDatabaseResult::BadName:
        outcome.Result = Ending::BadName;
        outcome.Message = QStringLiteral("The database name may hold only letters, digits and underscores (at most 64).");
        TellCreation(kIconStop, outcome.Message);
        return outcome;
    case Data::NewDatabaseResult::Unreachable: {
        fresh->Close();
        const bool removed = made.RemoveAll();
        outcome.Result = Ending::Unreachable;
        outcome.Message = QStringLiteral("Unable to connect to database ") + entry.DBName + QStringLiteral(" on ") +
                          entry.Host + QStringLiteral(" port ") + QString::number(port);
        TellCreation(kIconCaution, outcome.Message,
                     removed ? opened.Error
                             : opened.Error + QStringLiteral("\n\n") +
                                   LeftAfterFailure(entry.DBName, entry.Host, true, false, false));
        return outcome;
    }
    case Data::NewDatabaseResult::Holds:
        outcome.Result = Ending::Holds;
        outcome.Message = QStringLiteral("Database ") + entry.DBName + QStringLiteral(" already holds ") +
                          HeldObjectsText(*fresh, entry.DBName, opened.Objects) + QStringLiteral(" on server ") +
                          entry.Host + QStringLiteral("; nothing was changed.");
        fresh->Close();
        TellCreation(kIconStop, outcome.Message,
                     QStringLiteral("Creating a database fills an empty one: choose a database that holds nothing, "
                                    "or drop what it holds first."));
        return outcome;
    }
    // The database was empty or missing: whatever is in it from now on is made here.
    if (!opened.MadeDatabase) made.Add(RemovalOfDatabase(entry.DBName, false));

    // The rule account is named after the database: one that a failed
    // creation made (or one left by an earlier database of that name) goes too.
    made.Add([name = entry.DBName](Data::Connection& connection) {
        Reports::DropRuleAccount(connection, name);
        return true;
    });

    StandIn standIn(std::move(fresh));
    const bool created = steps.Create ? steps.Create(*adminPassword) : BackupRestore::CreateDatabase(*adminPassword);
    if (created) Reports::CreateRuleAccount(*Data::DB, entry.DBName);
    if (!created) {
        // The creation's connection is closed first: nothing of it runs on.
        standIn.Restore();
        const bool removed = made.RemoveAll();
        outcome.Result = Ending::Failed;
        TellCreation(kIconStop, QStringLiteral("Database initialization failed."),
                     LeftAfterFailure(entry.DBName, entry.Host, opened.MadeDatabase, removed, wasOpen));
        return outcome;
    }
    if (!opening) {
        standIn.Keep();
        outcome.Result = Ending::Created;
        return outcome;
    }

    // The new database replaces the open one.
    outcome.Slot = ConnectionSlots().Add(entry);
    if (outcome.Slot == 0) {
        // Filled meanwhile (the questions let other windows run): the database
        // is made, but the open one stays.
        ConnectionSlots::SayListFull();
        outcome.Result = Ending::NotOpened;
        return outcome;
    }
    if (steps.LeavingOldDatabase && !standIn.WithOldDatabase(steps.LeavingOldDatabase)) {
        outcome.Result = Ending::NotOpened;
        return outcome;
    }
    standIn.Keep();
    Globals::Login(Globals::kLogOut, QString(), QString());
    outcome.Result = Ending::NotOpened;
    if (!Data::ConnectDatabase()) return outcome;
    Globals::Login(Globals::kLoginTyped, kAdminName, *adminPassword);
    if (Data::CurrentUserID == 0) return outcome;
    outcome.Result = Ending::Created;
    TellCreation(kIconNote, QStringLiteral("Database initialization complete.  You are logged in as Admin."),
                 QStringLiteral("Add the camp's users and give them their rights next."));
    return outcome;
}

}  // namespace DatabaseCreation
