#pragma once
// The upgrade of an older database to the schema version of this program.
//
// The upgrade runs as numbered steps: step N brings a database from below
// version N to version N, and runs when the stored version (db parameter
// DBVersion) is below N. DBVersion is written after every completed step, so
// an upgrade that stops at a failing step leaves the database at the version
// of the last step that completed, and the next connection goes on from there.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace Data {

// How a call of UpgradeDatabase ended.
enum class UpgradeOutcome {
    NotNeeded,  // the database is at the program's version or newer (told), or an upgrade is running
    Upgraded,   // every step ran and the rebuilds it asked for were made
    Declined,   // the user did not authorize the upgrade (told)
    Failed,     // the version could not be read, a step failed, or a rebuild failed (told)
};

// Brings the connected database's schema up to the program's version. Called
// by ConnectDatabase once the database is known to be ours; asks the user
// first. Every word the connection loads (BunkWord to StktLevel3Indicator)
// that has no row gets the value a new database starts with; a plural, its
// word with "s"; stored words are kept. A call made while an upgrade is
// running (a reconnect from inside one of its statements) returns at once. When the steps completed but a rebuild
// of the stored functions or the views failed, the database stays at the new
// version, the rebuild that failed is kept for the next upgrade, and the user
// is told to make it with Init Procedures or Init Views; never "complete".
UpgradeOutcome UpgradeDatabase();

// What an upgrade from a stored version does when every step succeeds.
struct UpgradePlan {
    std::vector<qint64> Steps;   // bounds of the steps that run, in order
    bool RebuildFunctions = false;
    bool RebuildViews = false;
};
UpgradePlan PlanUpgrade(qint64 storedVersion);

// The stored version as the upgrade reads it: the whole number the text
// begins with, 0 for a text that does not begin with a number.
qint64 StoredSchemaVersion(const QString& text);

// What the upgrade calls to rebuild the stored functions and the views at its
// end: BackupRestore::CreateFunctions and CreateViews unless replaced
// (nullptr puts the default back). True when the rebuild succeeded.
using UpgradeRebuildHook = bool (*)(bool silent);
void SetUpgradeRebuildHooks(UpgradeRebuildHook functions, UpgradeRebuildHook views);

}  // namespace Data
