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
        auto [present, objects] = NewDatabaseHolding(connection, name);
        if (!present) {
            // Without IF NOT EXISTS: only a database made by this statement
            // counts as made here. The name passed the check above: letters,
            // digits and underscores only.
            try {
                connection.Execute(QStringLiteral("CREATE DATABASE ") + BackQuoted(name) +
                                       QStringLiteral(" CHARACTER SET latin1"),
                                   {});
                outcome.MadeDatabase = true;
            } catch (const DatabaseError& error) {
                if (error.ErrorNumber() != kErrDatabaseExists) throw;
                objects = NewDatabaseHolding(connection, name).second;  // made meanwhile by someone else
            }
        }
        outcome.Objects = objects;
        if (outcome.Objects > 0) {
            outcome.Result = NewDatabaseResult::Holds;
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

}  // namespace Data
