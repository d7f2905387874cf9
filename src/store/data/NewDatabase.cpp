#include "data/NewDatabase.h"

#include "data/Connection.h"
#include "data/JobLock.h"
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

NewDatabaseOutcome OpenNewDatabase(Connection& connection, const QString& name, CreationClaim& claim)
{
    NewDatabaseOutcome outcome;
    if (!ValidDatabaseName(name)) {
        outcome.Result = NewDatabaseResult::BadName;
        return outcome;
    }
    const auto ending = [&](NewDatabaseResult result) {
        // Given back on the session that took it, before anyone closes it.
        if (result != NewDatabaseResult::Ready && result != NewDatabaseResult::Holds) claim.Release();
        outcome.Result = result;
        return outcome;
    };
    try {
        connection.Settings.DatabaseName.clear();
        connection.Connect();
        if (!claim.Take(connection, name)) return ending(NewDatabaseResult::BeingCreated);
        const auto [present, objects] = NewDatabaseHolding(connection, name);
        outcome.Objects = objects;
        if (objects > 0) return ending(NewDatabaseResult::Holds);
        if (BeforeMade()) BeforeMade()();
        // The name passed the check above: letters, digits and underscores only.
        const QString database = BackQuoted(name);
        if (!present) {
            try {
                // Without IF NOT EXISTS: only a database made by this statement
                // counts as made here; one made by anyone since it was counted
                // is theirs.
                connection.Execute(QStringLiteral("CREATE DATABASE ") + database + QStringLiteral(" CHARACTER SET latin1"),
                                   {});
                outcome.MadeDatabase = true;
            } catch (const DatabaseError& error) {
                if (error.ErrorNumber() != kErrDatabaseExists) throw;
                return ending(NewDatabaseResult::TakenMeanwhile);
            }
        }
        // No creation can have put anything there (the claim is this one's);
        // anything found was put there by someone else meanwhile.
        if (NewDatabaseHolding(connection, name).second != 0) return ending(NewDatabaseResult::TakenMeanwhile);
        connection.UseDatabase(name);
    } catch (const DatabaseError& error) {
        outcome.Error = error.Message();
        return ending(NewDatabaseResult::Unreachable);
    }
    return ending(NewDatabaseResult::Ready);
}

void SetBeforeNewDatabaseMadeHook(std::function<void()> hook) { BeforeMade() = std::move(hook); }

}  // namespace Data
