// The upgrade driver: the version test, the question, the new identity of the
// database, the steps with a version stamp after each, and the rebuild of the
// stored functions and views that the steps ask for.

#include "schema/Upgrade.h"

#include "data/CampWords.h"
#include "data/ColumnFit.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "schema/UpgradeSteps.h"

#include <QDateTime>

namespace Data {

namespace {

using Upgrade::Step;
using Upgrade::StepContext;

UpgradeRebuildHook gRebuildFunctions = &BackupRestore::CreateFunctions;
UpgradeRebuildHook gRebuildViews = &BackupRestore::CreateViews;

// Set while an upgrade runs: a reconnect from inside one of its statements
// goes through ConnectDatabase, which must not start a second upgrade.
bool gUpgrading = false;

// Rebuilds asked for by steps that completed in an upgrade that did not reach
// its end; the next upgrade carries them out with its own.
const QString kPendingRebuild = QStringLiteral("UpgradePendingRebuild");

struct Rebuilds {
    bool Functions = false;
    bool Views = false;

    bool Any() const { return Functions || Views; }
    bool operator==(const Rebuilds&) const = default;

    QString Text() const
    {
        QStringList parts;
        if (Functions) parts << QStringLiteral("Functions");
        if (Views) parts << QStringLiteral("Views");
        return parts.join(QLatin1Char(','));
    }
    static Rebuilds FromText(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
        return Rebuilds{parts.contains(QStringLiteral("Functions")), parts.contains(QStringLiteral("Views"))};
    }
};

void ReportStoppedUpgrade(qint64 failedStep, qint64 reachedVersion)
{
    MessageBox(kIconStop,
               QStringLiteral("The database upgrade failed at the step to version %1.").arg(failedStep),
               QStringLiteral("The database is left at version %1. Restore the database from its backup, or connect "
                              "again to retry the upgrade from this step.")
                   .arg(reachedVersion),
               QString(), QString(), QString(), 1);
}

void ReportFailedRebuild(const Rebuilds& failed)
{
    QStringList commands;
    if (failed.Functions) commands << QStringLiteral("Init Procedures");
    if (failed.Views) commands << QStringLiteral("Init Views");
    MessageBox(kIconStop,
               QStringLiteral("The database upgrade is not complete: the %1 could not all be made.")
                   .arg(failed.Functions && failed.Views ? QStringLiteral("stored functions and the views")
                        : failed.Functions               ? QStringLiteral("stored functions")
                                                         : QStringLiteral("views")),
               QStringLiteral("The database is at version %1, but parts of Brellwick fail until they are made. The "
                              "database errors were shown before this message; once they are mended, run %2 from "
                              "the Tools menu.")
                   .arg(BackupRestore::kSchemaVersion)
                   .arg(commands.join(QStringLiteral(" and "))),
               QString(), QString(), QString(), 1);
}

// Gives every word that has no row the value a new database holds, so that
// no caption reads the missing-parameter text; a missing plural is its word
// with "s", as the step to version 31 makes it. Stored words are kept. False
// after a failure that has been reported.
bool AddMissingWords()
{
    constexpr int kValueWidth = 100;   // db.ParamValue
    for (const CampWord& word : CampWords()) {
        bool failed = false;
        if (FindDBParam(QLatin1String(word.Name), &failed) || failed) {
            if (failed) return false;
            continue;
        }
        QString value = QString::fromLatin1(word.Initial);
        if (word.PluralOf) {
            const auto singular = FindDBParam(QLatin1String(word.PluralOf), &failed);
            if (failed) return false;
            value = (singular.value_or(QString()) + QLatin1Char('s')).left(kValueWidth);
        }
        if (!SetDBParam(QLatin1String(word.Name), value)) return false;
    }
    return true;
}

// Runs the steps above the version and stamps each; false after a failure
// that has been reported.
bool RunSteps(StepContext& context, qint64 version, Rebuilds& rebuilds)
{
    qint64 reached = version;
    for (const Step& step : Upgrade::Steps()) {
        if (version >= step.Bound) continue;
        if (!step.Body(context)) {
            ReportStoppedUpgrade(step.Bound, reached);
            return false;
        }
        const Rebuilds before = rebuilds;
        rebuilds.Functions = rebuilds.Functions || step.RebuildFunctions;
        rebuilds.Views = rebuilds.Views || step.RebuildViews;
        // The requests are kept before the stamp, so that no stamped step has
        // lost its request.
        if ((rebuilds != before && !context.SetParam(kPendingRebuild, rebuilds.Text())) ||
            !context.SetParam(QStringLiteral("DBVersion"), QString::number(step.Bound))) {
            ReportStoppedUpgrade(step.Bound, reached);
            return false;
        }
        reached = step.Bound;
    }
    if (!context.SetParam(QStringLiteral("DBVersion"), QString::number(BackupRestore::kSchemaVersion))) {
        ReportStoppedUpgrade(BackupRestore::kSchemaVersion, reached);
        return false;
    }
    return true;
}

}  // namespace

qint64 StoredSchemaVersion(const QString& text) { return LeadingInteger(text); }

UpgradePlan PlanUpgrade(qint64 storedVersion)
{
    UpgradePlan plan;
    for (const Step& step : Upgrade::Steps()) {
        if (storedVersion >= step.Bound) continue;
        plan.Steps.push_back(step.Bound);
        plan.RebuildFunctions = plan.RebuildFunctions || step.RebuildFunctions;
        plan.RebuildViews = plan.RebuildViews || step.RebuildViews;
    }
    return plan;
}

void SetUpgradeRebuildHooks(UpgradeRebuildHook functions, UpgradeRebuildHook views)
{
    gRebuildFunctions = functions ? functions : &BackupRestore::CreateFunctions;
    gRebuildViews = views ? views : &BackupRestore::CreateViews;
}

UpgradeOutcome UpgradeDatabase()
{
    if (gUpgrading) return UpgradeOutcome::NotNeeded;
    gUpgrading = true;
    struct Done {
        ~Done()
        {
            gUpgrading = false;
            ForgetColumnDefinitions();  // the steps may have changed columns
        }
    } done;

    const QDateTime start = QDateTime::currentDateTime();
    bool failed = false;
    const auto stored = FindDBParam(QStringLiteral("DBVersion"), &failed);
    if (failed) return UpgradeOutcome::Failed;  // shown already; nothing is changed on a version that cannot be read
    const qint64 version = StoredSchemaVersion(stored.value_or(QString()));

    if (version > BackupRestore::kSchemaVersion) {
        MessageBox(kIconCaution,
                   QStringLiteral("The database you have connected to has been updated with a newer version of "
                                  "Brellwick."),
                   QStringLiteral("This version of Brellwick may not function correctly."), QString(), QString(),
                   QString(), 1);
        return UpgradeOutcome::NotNeeded;
    }
    if (version == BackupRestore::kSchemaVersion) return UpgradeOutcome::NotNeeded;

    const int answer = MessageBox(
        kIconQuestion,
        QStringLiteral("This database needs to be upgraded. Before you proceed, we recommend that everyone exit from "
                       "this database. After you upgrade, you will not be able to Undo or Redo any operations prior "
                       "to the upgrade."),
        QStringLiteral("OK to upgrade?"), QStringLiteral("Upgrade"), QString(), QStringLiteral("Cancel"), 1);
    if (answer != 1) {
        MessageBox(kIconCaution,
                   QStringLiteral("The database you have connected to needs to be upgraded, but you did not authorize "
                                  "the upgrade."),
                   QStringLiteral("Brellwick may not function correctly with this database."), QString(), QString(),
                   QString(), 1);
        return UpgradeOutcome::Declined;
    }

    DBID = Upgrade::DatabaseIdentity(start);
    SetDBParam(QStringLiteral("DBID"), DBID);

    Rebuilds rebuilds;
    if (const auto pending = FindDBParam(kPendingRebuild)) rebuilds = Rebuilds::FromText(*pending);
    const bool hadPending = rebuilds.Any();

    // The words first: a failure here leaves the version as it was, and the
    // next connection tries the whole upgrade again.
    if (!AddMissingWords()) return UpgradeOutcome::Failed;

    StepContext context(start);
    if (!RunSteps(context, version, rebuilds)) return UpgradeOutcome::Failed;

    // Functions first: views may call them.
    Rebuilds failedRebuilds;
    if (rebuilds.Functions) failedRebuilds.Functions = !gRebuildFunctions(true);
    if (rebuilds.Views) failedRebuilds.Views = !gRebuildViews(true);
    if (failedRebuilds.Any()) {
        // Only what failed stays asked for; the next upgrade makes it with its own.
        SetDBParam(kPendingRebuild, failedRebuilds.Text());
        ReportFailedRebuild(failedRebuilds);
        return UpgradeOutcome::Failed;
    }
    if (rebuilds.Any() || hadPending) {
        SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName = ?"), {kPendingRebuild});
    }

    MessageBox(kIconNote, QStringLiteral("Database upgrade is complete."), QString(), QString(), QString(), QString(),
               1);
    return UpgradeOutcome::Upgraded;
}

}  // namespace Data
