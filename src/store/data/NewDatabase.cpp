#include "data/NewDatabase.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace Data {

bool ValidDatabaseName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    }
    return true;
}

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
        const RowSet held = connection.Select(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?) + "
                           "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?) AS Objects"),
            {name, name});
        outcome.Objects = held.Column(QStringLiteral("Objects")).IntegerValue();
        if (outcome.Objects > 0) {
            outcome.Result = NewDatabaseResult::Holds;
            return outcome;
        }
        // The name passed the check above: letters, digits and underscores only.
        connection.Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + BackQuoted(name) +
                               QStringLiteral(" CHARACTER SET latin1"),
                           {});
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
