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

// Brings the connected database's schema up to the program's version. Called
// by ConnectDatabase once the database is known to be ours; asks the user
// first. A call made while an upgrade is running (a reconnect from inside one
// of its statements) returns at once.
void UpgradeDatabase();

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
// (nullptr puts the default back).
using UpgradeRebuildHook = void (*)(bool silent);
void SetUpgradeRebuildHooks(UpgradeRebuildHook functions, UpgradeRebuildHook views);

}  // namespace Data
