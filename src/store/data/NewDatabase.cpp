#include "data/NewDatabase.h"

#include "data/Connection.h"
#include "data/SQL.h"

#include <utility>

namespace Data {

bool ValidDatabaseName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    }
    return true;
}

namespace {

constexpr int kErrDatabaseExists = 1007;
constexpr int kErrTableExists = 1050;

std::function<void()>& BeforeMade()
{
    static std::function<void()> hook;
    return hook;
}

// Whether database `name` exists, and how many tables, views and stored
// routines it holds.
std::pair<bool, qint64> NewDatabaseHolding(Connection& connection, const QString& name)
{
    const RowSet held = connection.Select(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?) AS Present, "
                       "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?) + "
                       "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?) AS Objects"),
        {name, name, name});
    return {held.Column(QStringLiteral("Present")).IntegerValue() > 0,
            held.Column(QStringLiteral("Objects")).IntegerValue()};
}

}  // namespace

NewDatabaseOutcome OpenNewDatabase(Connection& connection, const QString& name)
{
    NewDatabaseOutcome outcome;
    if (!ValidDatabaseName(name)) {
        outcome.Result = NewDatabaseResult::BadName;
        return outcome;
    }
    try {
        connection.Settings.DatabaseName.clear();
        connection.Connect();
        const auto [present, objects] = NewDatabaseHolding(connection, name);
        outcome.Objects = objects;
        if (objects > 0) {
            outcome.Result = NewDatabaseResult::Holds;
            return outcome;
        }
        if (BeforeMade()) BeforeMade()();
        // The name passed the check above: letters, digits and underscores only.
        const QString database = BackQuoted(name);
        try {
            // Without IF NOT EXISTS: only a database made by this statement
            // counts as made here; one made by anyone since it was counted
            // is theirs.
            if (!present) {
                connection.Execute(QStringLiteral("CREATE DATABASE ") + database + QStringLiteral(" CHARACTER SET latin1"),
                                   {});
                outcome.MadeDatabase = true;
            }
            // The claim: a second creation's claim of the name fails here.
            connection.Execute(QStringLiteral("CREATE TABLE ") + database + QLatin1Char('.') + BackQuoted(kCreationClaim) +
                                   QStringLiteral(" (`Claimed` INT NOT NULL) ENGINE=InnoDB"),
                               {});
            outcome.Claimed = true;
        } catch (const DatabaseError& error) {
            if (error.ErrorNumber() != kErrDatabaseExists && error.ErrorNumber() != kErrTableExists) throw;
            outcome.Result = NewDatabaseResult::TakenMeanwhile;
            return outcome;
        }
        // Anything beside the claim was put there by someone else meanwhile.
        if (NewDatabaseHolding(connection, name).second != 1) {
            outcome.Result = NewDatabaseResult::TakenMeanwhile;
            return outcome;
        }
        connection.Settings.DatabaseName = name;
        connection.Connect();
    } catch (const DatabaseError& error) {
        outcome.Result = NewDatabaseResult::Unreachable;
        outcome.Error = error.Message();
        return outcome;
    }
    outcome.Result = NewDatabaseResult::Ready;
    return outcome;
}

void SetBeforeNewDatabaseMadeHook(std::function<void()> hook) { BeforeMade() = std::move(hook); }

}  // namespace Data
