// The registry of what the store keeps of the open database.

#include "data/DatabaseState.h"

#include <QByteArray>

#include <vector>

namespace Data {

namespace {

struct DatabaseStateRow {
    QByteArray Name;
    ForgetFunction Forget;
    ForgottenAt When;
};

// Filled before main() runs, by files in any order: made on first use.
std::vector<DatabaseStateRow>& DatabaseStateRows()
{
    static std::vector<DatabaseStateRow> rows;
    return rows;
}

}  // namespace

bool RegisterDatabaseState(const char* name, ForgetFunction forget, ForgottenAt when)
{
    std::vector<DatabaseStateRow>& rows = DatabaseStateRows();
    for (DatabaseStateRow& row : rows) {
        if (row.Name == name) {
            row.Forget = forget;
            row.When = when;
            return true;
        }
    }
    rows.push_back({QByteArray(name), forget, when});
    return true;
}

namespace {

void ForgetDatabaseStateRows(bool logOut)
{
    for (const DatabaseStateRow& row : DatabaseStateRows()) {
        if (logOut && row.When == ForgottenAt::Connect) continue;
        if (row.Forget) row.Forget();
    }
}

}  // namespace

void ForgetDatabaseState() { ForgetDatabaseStateRows(false); }

void ForgetDatabaseStateAtLogOut() { ForgetDatabaseStateRows(true); }

QStringList DatabaseStateNames()
{
    QStringList names;
    for (const DatabaseStateRow& row : DatabaseStateRows()) names << QString::fromUtf8(row.Name);
    return names;
}

}  // namespace Data
