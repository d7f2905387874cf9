#include "setup/DatabaseCreation.h"

#include "data/App.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/NewDatabase.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "setup/ConnectionSlots.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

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

// Tables, views and routines of database `name` that bear a name this
// creation makes (the schema's and the rule account's parameter view), as
// DROP statements that name the database, whatever kind each turned out to
// be. The names come from the program's own lists, never from the catalogue.
QStringList OwnObjectDrops(Data::Connection& connection, const QString& name)
{
    const BackupRestore::SchemaObjects own = BackupRestore::CreatedObjects();
    const QStringList tables = own.Tables + own.Views + QStringList{Reports::kRuleParamView};
    const QStringList routines = own.Functions + own.Procedures;
    const auto ownName = [](const QStringList& names, const QString& found) {
        for (const QString& name : names)
            if (name.compare(found, Qt::CaseInsensitive) == 0) return name;
        return QString();
    };
    const QString database = Data::BackQuoted(name) + QLatin1Char('.');
    QStringList drops;
    for (Data::RowSet rows = connection.Select(
             QStringLiteral("SELECT TABLE_NAME AS Name, TABLE_TYPE AS Kind FROM information_schema.TABLES "
                            "WHERE TABLE_SCHEMA = ?"),
             {name});
         !rows.AfterLastRow(); rows.MoveNext()) {
        const QString object = ownName(tables, rows.Column(QStringLiteral("Name")).StringValue());
        if (object.isEmpty()) continue;
        const bool view = rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("VIEW");
        drops << (view ? QStringLiteral("DROP VIEW IF EXISTS ") : QStringLiteral("DROP TABLE IF EXISTS ")) + database +
                     Data::BackQuoted(object);
    }
    for (Data::RowSet rows = connection.Select(
             QStringLiteral("SELECT ROUTINE_NAME AS Name, ROUTINE_TYPE AS Kind FROM information_schema.ROUTINES "
                            "WHERE ROUTINE_SCHEMA = ?"),
             {name});
         !rows.AfterLastRow(); rows.MoveNext()) {
        const QString object = ownName(routines, rows.Column(QStringLiteral("Name")).StringValue());
        if (object.isEmpty()) continue;
        const bool procedure = rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("PROCEDURE");
        drops << (procedure ? QStringLiteral("DROP PROCEDURE IF EXISTS ") : QStringLiteral("DROP FUNCTION IF EXISTS ")) +
                     database + Data::BackQuoted(object);
    }
    return drops;
}

// What database `name` holds: whether it is there, and how many tables,
// views and routines.
struct Holding {
    bool Present = false;
    qint64 Objects = 0;
};

Holding HoldingOf(Data::Connection& connection, const QString& name)
{
    const Data::RowSet row = connection.Select(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?) AS Present, "
                       "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?) + "
                       "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?) AS Objects"),
        {name, name, name});
    return {row.Column(QStringLiteral("Present")).IntegerValue() > 0, row.Column(QStringLiteral("Objects")).IntegerValue()};
}

// Whether what database `name` holds was left by a creation that did not
// finish (its program or its session ended while it filled the database):
// what a creation makes up to some moment and nothing else. The schema's
// tables in the order a creation makes them, the first of them up to some
// one; views only once every table is there, routines only once every view
// is; something of the schema missing; and no rows but the ones a creation
// writes (the starting rows and the administrator). A camp of the program, of
// this version or an older one, holds rows of its own or objects of other
// names, and a finished schema lacks nothing. Asked while this creation holds
// the name's claim, so that no creation fills the database meanwhile.
bool LeftByUnfinishedCreation(Data::Connection& connection, const QString& name)
{
    const BackupRestore::SchemaObjects own = BackupRestore::CreatedObjects();
    const QStringList routines = own.Functions + own.Procedures;
    const auto ownName = [](const QStringList& names, const QString& found) {
        return std::find_if(names.begin(), names.end(),
                            [&found](const QString& own) { return own.compare(found, Qt::CaseInsensitive) == 0; });
    };
    QSet<QString> tables, views, heldRoutines;  // held, by their own names
    for (Data::RowSet rows = connection.Select(
             QStringLiteral("SELECT 'T' AS Kind, TABLE_NAME AS Name FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                            "? UNION ALL SELECT 'R', ROUTINE_NAME FROM information_schema.ROUTINES WHERE "
                            "ROUTINE_SCHEMA = ?"),
             {name, name});
         !rows.AfterLastRow(); rows.MoveNext()) {
        const QString found = rows.Column(QStringLiteral("Name")).StringValue();
        if (rows.Column(QStringLiteral("Kind")).StringValue() == QLatin1String("R")) {
            const auto routine = ownName(routines, found);
            if (routine == routines.end()) return false;
            heldRoutines << *routine;
        } else if (const auto table = ownName(own.Tables, found); table != own.Tables.end()) {
            tables << *table;
        } else if (const auto view = ownName(own.Views, found); view != own.Views.end()) {
            views << *view;
        } else {
            // The rule account's parameter view comes after all the rest: a finished camp.
            return false;
        }
    }
    // The tables made so far are the first ones of the creation's order.
    qsizetype made = 0;
    while (made < own.Tables.size() && tables.contains(own.Tables[made])) ++made;
    if (made != tables.size()) return false;
    const bool allTables = made == own.Tables.size();
    const bool allViews = views.size() == own.Views.size();
    if ((!views.isEmpty() && !allTables) || (!heldRoutines.isEmpty() && !(allTables && allViews))) return false;
    if (allTables && allViews && heldRoutines.size() == routines.size()) return false;
    // Tables that a creation leaves empty hold no row, and user only the administrator.
    const QStringList written{QStringLiteral("none"), QStringLiteral("db"), QStringLiteral("autosched")};
    QStringList counts;
    for (const QString& table : std::as_const(tables)) {
        if (written.contains(table, Qt::CaseInsensitive)) continue;
        const bool users = table.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0;
        counts << QStringLiteral("SELECT 1 FROM %1.%2 HAVING COUNT(*) > %3")
                      .arg(Data::BackQuoted(name), Data::BackQuoted(table), users ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return counts.isEmpty() || connection.Select(counts.join(QStringLiteral(" UNION ALL ")), {}).AfterLastRow();
}

// What a creation has made so far; after a failure it is taken away again,
// the last made first, on a connection of its own: the creation's may have
// lost its session, and is never opened again. That connection has the
// creation's server, port and user and no database of its own, so every
// statement names what it removes, and it takes the name's claim anew for
// the removal (waiting a little for a session of the creation's that the
// server has not ended yet): while another creation holds it, what this one
// made is left to that one. Only what this creation made goes: its rule
// account when it made it, the objects of the names it makes, and the
// database when it made it and nothing else is in it.
class MadeByCreation {
public:
    MadeByCreation(Data::ConnectionSettings settings, QString name, const Data::NewDatabaseOutcome& opened)
        : settings_(std::move(settings)), name_(std::move(name)), madeDatabase_(opened.MadeDatabase)
    {
        settings_.DatabaseName.clear();
    }
    bool Filled = false;   // the schema code has begun to fill the database
    bool Account = false;  // the rule account was made by this creation and is there

    struct Left {
        bool Complete = true;        // everything this creation made is gone
        bool DatabaseGone = false;   // the database is there no more
        QString Others;              // what else it holds, in words (nothing: empty)
        bool AccountLeft = false;    // the rule account it made is still there
        bool OtherCreation = false;  // another creation holds the name: nothing was removed
    };
    Left RemoveAll() const
    {
        Left left;
        Data::Connection cleanup;
        cleanup.Settings = settings_;
        Data::CreationClaim claim;
        try {
            cleanup.Connect();
            if (!claim.Take(cleanup, name_, kCleanupClaimWaitSeconds)) {
                left.Complete = false;
                left.OtherCreation = true;
                left.AccountLeft = Account;
                cleanup.Close();
                return left;
            }
        } catch (const Data::DatabaseError&) {
            left.Complete = false;
            left.AccountLeft = Account;
            cleanup.Close();
            return left;
        }
        if (Account) left.AccountLeft = !Reports::DropRuleAccount(cleanup, name_);
        try {
            if (Filled) {
                for (const QString& drop : OwnObjectDrops(cleanup, name_)) cleanup.Execute(drop, {});
                if (!OwnObjectDrops(cleanup, name_).isEmpty()) left.Complete = false;
            }
            const Holding now = HoldingOf(cleanup, name_);
            // A database made here goes whole once it holds nothing.
            if (madeDatabase_ && now.Present && now.Objects == 0)
                cleanup.Execute(QStringLiteral("DROP DATABASE ") + Data::BackQuoted(name_), {});
            const Holding after = HoldingOf(cleanup, name_);
            left.DatabaseGone = !after.Present;
            if (after.Present && after.Objects > 0) left.Others = HeldObjectsText(cleanup, name_, after.Objects);
        } catch (const Data::DatabaseError&) {
            left.Complete = false;
        }
        // Given back before its connection closes.
        claim.Release();
        cleanup.Close();
        return left;
    }

private:
    // How long the removal waits for the name's claim: a session of the
    // creation's that was lost may take a moment to end on the server.
    static constexpr int kCleanupClaimWaitSeconds = 10;

    Data::ConnectionSettings settings_;
    QString name_;
    bool madeDatabase_ = false;
};

// What is left after a failed creation, in words.
QString LeftAfterFailure(const QString& name, const QString& host, bool madeDatabase,
                         const MadeByCreation::Left& left, bool wasOpen)
{
    QString text;
    if (left.OtherCreation)
        text = QStringLiteral("Another workstation is creating database %1 on server %2 now: what this creation made "
                              "there is left to that one.")
                   .arg(name, host);
    else if (!left.Complete)
        text = QStringLiteral("Some of what was made in database %1 could not be removed again: drop %2 on server %3 "
                              "before you try again.")
                   .arg(name,
                        madeDatabase ? QStringLiteral("that database")
                                     : QStringLiteral("the program's tables, views and routines in it"),
                        host);
    else if (left.DatabaseGone)
        text = QStringLiteral("Database %1 has been removed again: nothing of it is left.").arg(name);
    else if (!left.Others.isEmpty())
        text = QStringLiteral("What this creation made in database %1 has been removed again; what else it holds (%2) "
                              "was not made by it and is left as it is.")
                   .arg(name, left.Others);
    else
        text = QStringLiteral("What was made in database %1 has been removed again: it is empty, as it was.").arg(name);
    if (left.AccountLeft)
        text += QStringLiteral(" The server account %1 it made for custom rules could not be removed: drop it on "
                               "server %2.")
                    .arg(Reports::RuleAccountName(name), host);
    if (wasOpen) text += QStringLiteral(" The database that was open has not been changed and stays open.");
    return text;
}

// The camp is made, but the server account its custom rules run as could not
// be: the connected account may not make accounts.
void TellRuleAccountMissing(const QString& database, const Reports::RuleAccountOutcome& account)
{
    TellCreation(kIconCaution,
                 QStringLiteral("Custom rules cannot run on database %1 until the server's administrator has made "
                                "their account.")
                     .arg(database),
                 QStringLiteral("Rules run as the server account %1, which may read the camp's data and nothing else. "
                                "The account this program is connected as may not create it or grant it its rights "
                                "(%2). The server's administrator must run these statements:\n\n%3;")
                     .arg(Reports::RuleAccountName(database), account.Error,
                          account.Statements.join(QStringLiteral(";\n"))));
}

// The camp is made, but the server account its custom rules run as could not
// be, for another reason than a refusal of rights: an administrator's next
// run of a rule makes it.
void TellRuleAccountFailed(const QString& database, const Reports::RuleAccountOutcome& account)
{
    TellCreation(kIconCaution,
                 QStringLiteral("Custom rules cannot run on database %1 until their server account is made.").arg(database),
                 QStringLiteral("Rules run as the server account %1, which may read the camp's data and nothing else. "
                                "Making it failed: %2\n\nThe camp itself is made in full. An administrator's next run "
                                "of a custom rule makes the account.")
                     .arg(Reports::RuleAccountName(database), account.Error));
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

    // The name's claim is held by the new connection's session from before
    // anything is counted there until the creation has ended, and given back
    // before that connection closes.
    Data::CreationClaim claim;
    const Data::NewDatabaseOutcome opened = Data::OpenNewDatabase(*fresh, entry.DBName, claim);
    // What the opening made (the database) is taken away again unless the
    // creation succeeds; nothing else is.
    MadeByCreation made(fresh->Settings, entry.DBName, opened);
    const auto endClaim = [&] {
        claim.Release();
        fresh->Close();
    };
    switch (opened.Result) {
    case Data::NewDatabaseResult::Ready: break;
    case Data::NewDatabaseResult::BadName:
        outcome.Result = Ending::BadName;
        outcome.Message = QStringLiteral("The database name may hold only letters, digits and underscores (at most 64).");
        TellCreation(kIconStop, outcome.Message);
        return outcome;
    case Data::NewDatabaseResult::Unreachable: {
        endClaim();
        const MadeByCreation::Left left = opened.MadeDatabase ? made.RemoveAll() : MadeByCreation::Left();
        outcome.Result = Ending::Unreachable;
        outcome.Message = QStringLiteral("Unable to connect to database ") + entry.DBName + QStringLiteral(" on ") +
                          entry.Host + QStringLiteral(" port ") + QString::number(port);
        TellCreation(kIconCaution, outcome.Message,
                     left.Complete ? opened.Error
                                   : opened.Error + QStringLiteral("\n\n") +
                                         LeftAfterFailure(entry.DBName, entry.Host, opened.MadeDatabase, left, false));
        return outcome;
    }
    case Data::NewDatabaseResult::BeingCreated:
        endClaim();
        outcome.Result = Ending::BeingCreated;
        outcome.Message = QStringLiteral("Another workstation is creating database %1 on server %2 now; nothing was "
                                         "changed.")
                              .arg(entry.DBName, entry.Host);
        TellCreation(kIconStop, outcome.Message,
                     QStringLiteral("Choose another name, or wait until that creation has ended."));
        return outcome;
    case Data::NewDatabaseResult::Holds: {
        // Looked at while the claim keeps any creation out of it.
        bool unfinished = false;
        try {
            unfinished = LeftByUnfinishedCreation(*fresh, entry.DBName);
        } catch (const Data::DatabaseError& error) {
            Debug::Print(QStringLiteral("What database ") + entry.DBName + QStringLiteral(" holds was not read: ") +
                         error.Message());
        }
        const QString held = HeldObjectsText(*fresh, entry.DBName, opened.Objects);
        endClaim();
        outcome.Result = Ending::Holds;
        if (unfinished) {
            outcome.Message = QStringLiteral("Database %1 on server %2 holds the tables of a creation that did not "
                                             "finish; nothing was changed.")
                                  .arg(entry.DBName, entry.Host);
            TellCreation(kIconStop, outcome.Message,
                         QStringLiteral("A creation of it ended before it was done and left %1 there, which the "
                                        "program never drops by itself. To create the database under this name, drop "
                                        "it on server %2 first (DROP DATABASE `%3`;), or choose another name.")
                             .arg(held, entry.Host, entry.DBName));
            return outcome;
        }
        outcome.Message = QStringLiteral("Database ") + entry.DBName + QStringLiteral(" already holds ") + held +
                          QStringLiteral(" on server ") + entry.Host + QStringLiteral("; nothing was changed.");
        TellCreation(kIconStop, outcome.Message,
                     QStringLiteral("Creating a database fills an empty one: choose a database that holds nothing, "
                                    "or drop what it holds first."));
        return outcome;
    }
    case Data::NewDatabaseResult::TakenMeanwhile: {
        endClaim();
        // A database made here that someone else put something into stays theirs.
        const MadeByCreation::Left left = opened.MadeDatabase ? made.RemoveAll() : MadeByCreation::Left();
        outcome.Result = Ending::TakenMeanwhile;
        outcome.Message = QStringLiteral("Database %1 on server %2 was made or filled by someone else at the same "
                                         "moment; nothing was changed.")
                              .arg(entry.DBName, entry.Host);
        TellCreation(kIconStop, outcome.Message,
                     left.Complete ? QStringLiteral("Another workstation may be creating it now: open it once that "
                                                    "is done, or choose another name.")
                                   : LeftAfterFailure(entry.DBName, entry.Host, opened.MadeDatabase, left, false));
        return outcome;
    }
    }

    // The database is this creation's now (its claim stands): what it comes
    // to hold of the names the creation makes is made here.
    made.Filled = true;
    StandIn standIn(std::move(fresh));
    const bool created = steps.Create ? steps.Create(*adminPassword) : BackupRestore::CreateDatabase(*adminPassword);
    // The rule account is named after the database. One that was there
    // before (left by an earlier database of that name) is given the new
    // database's grants, but is not this creation's to remove. A camp stands
    // or falls by its schema alone: an account that could not be made is
    // told, and made at an administrator's next run of a rule.
    Reports::RuleAccountOutcome account;
    if (created) {
        account = Reports::CreateRuleAccount(*Data::DB, entry.DBName);
        made.Account = account.Made;
    }
    // The creation has ended on its connection: the claim goes back before
    // anything is told, and before that connection closes. A claim given up
    // for a message already (a failing statement) is gone by now.
    claim.Release();
    if (!created) {
        // The creation's connection is closed first: nothing of it runs on.
        standIn.Restore();
        const MadeByCreation::Left left = made.RemoveAll();
        outcome.Result = Ending::Failed;
        TellCreation(kIconStop, QStringLiteral("Database initialization failed."),
                     LeftAfterFailure(entry.DBName, entry.Host, opened.MadeDatabase, left, wasOpen));
        return outcome;
    }
    // Made and working, but its custom rules need the server's administrator.
    const auto tellAccount = [&] {
        if (account.Status == Reports::RuleAccountStatus::Refused) TellRuleAccountMissing(entry.DBName, account);
        if (account.Status == Reports::RuleAccountStatus::Failed) TellRuleAccountFailed(entry.DBName, account);
    };
    if (!opening) {
        standIn.Keep();
        tellAccount();
        outcome.Result = Ending::Created;
        return outcome;
    }

    // The new database replaces the open one.
    outcome.Slot = ConnectionSlots().Add(entry);
    if (outcome.Slot == 0) {
        // Filled meanwhile (the questions let other windows run): the database
        // is made, but the open one stays.
        ConnectionSlots::SayListFull();
        tellAccount();
        outcome.Result = Ending::NotOpened;
        return outcome;
    }
    if (steps.LeavingOldDatabase && !standIn.WithOldDatabase(steps.LeavingOldDatabase)) {
        tellAccount();
        outcome.Result = Ending::NotOpened;
        return outcome;
    }
    standIn.Keep();
    tellAccount();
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
