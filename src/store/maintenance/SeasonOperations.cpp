// The season operations whose whole work is one statement, the rights and the
// caution box they share, and regrouping all events.

#include "maintenance/SeasonMaintenance.h"
#include "maintenance/SeasonSupport.h"

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"

namespace Maintenance {

namespace {

// Drives the bulk operations from a constant table, so that one routine can check, ask, announce,
// journal and execute any of them. SeasonOperations lists the table, TextsOf supplies the wording,
// and RunSeasonOperation does the work in one transaction after rights and question are settled.
// RegroupAllEvents keeps the same outer order but leaves the transaction to Events::AutoGroupAll
// and takes part in it through a callback. The rights flags and the unit word are read from Data
// at the time of each call.
enum class SeasonJournalAt { First, After };

// One operation: its texts, its statement, where its journal line goes, and
// the records it changes, read before the statement for the change feed.
struct SeasonStatementRow {
    // The key of the row. It must occur once: the lookup stops at the first match, and the public
    // list would show a second row as a second entry.
    SeasonOperation Operation;
    // The three texts are UTF-8 and pass through SeasonText before use, so "%1" in them is always
    // replaced and cannot be shown literally.
    const char* Question;
    const char* Journal;
    const char* Completion;
    // Executed as it stands, with no bound values and no replacement of "%1", so it has to be
    // complete SQL.
    const char* Statement;
    // The order matters for DELETE FROM log: a row put into that table beforehand would be deleted
    // with the rest.
    SeasonJournalAt JournalLine;
    // Set for the rows that change tickets or the camper limits of events.
    bool EmptiesQualityCache;
    qint64 ChangedItemType;  // 0: announces nothing
    // A null query, not the 0 type, is what skips the announcement. The query must name its column
    // ID and keep the same condition as Statement, otherwise the feed names other records than
    // those written.
    const char* ChangedQuery;
    // Non-zero only for the two unscheduling rows, which delete tickets but announce the events
    // that held them; the part then carries the ticket type.
    qint64 ChangedPart;
};

// Rows of tables that carry Seq move it on; rows that would not change are
// left out so that their Seq stays. "%1" stands for the unit word.
const SeasonStatementRow kSeasonStatements[] = {
    {SeasonOperation::UnHide, "Really un-hide all Hidden Events?", "Un-Hide all Hidden Events",
     "Complete: Un-Hide all Events", "UPDATE event SET HiddenEvent = 0, Seq = Seq + 1 WHERE HiddenEvent<>0",
     SeasonJournalAt::First, false, ItemType::Event, "SELECT EventID AS ID FROM event WHERE HiddenEvent<>0", 0},
    {SeasonOperation::ClearLiveCheck, "Really clear Attendance on all Events?", "Clear Attendance on all Events",
     "Complete: Clear Attendance on all Events", "DELETE FROM livecheck", SeasonJournalAt::First, false,
     ItemType::LiveCheck, "SELECT EventID AS ID FROM livecheck", 0},
    {SeasonOperation::ClearMealPrep, "Really clear Meal Preparation on all Events?", "Clear Meal-Prep on all Events",
     "Complete: Meal-Prep on all Events", "DELETE FROM mealprep", SeasonJournalAt::First, false, ItemType::MealPrep,
     "SELECT EventID AS ID FROM mealprep", 0},
    {SeasonOperation::ResetMinMax, "Really reset Camper Min-Target-Max on all Events?",
     "Reset Min-Target-Max on all Events", "Complete: Reset Camper Min-Target-Max on all Events",
     "UPDATE event INNER JOIN act ON event.ActID=act.ActID SET event.MinCampers = act.MinCampers, event.MaxCampers = "
     "act.MaxCampers, event.TargetCampers = act.TargetCampers, event.Seq = event.Seq + 1 WHERE event.ActID<>0 AND "
     "(event.MinCampers <> act.MinCampers OR event.MaxCampers <> act.MaxCampers OR event.TargetCampers <> "
     "act.TargetCampers)",
     SeasonJournalAt::First, true, ItemType::Event,
     "SELECT event.EventID AS ID FROM event INNER JOIN act ON event.ActID=act.ActID WHERE event.ActID<>0 AND "
     "(event.MinCampers <> act.MinCampers OR event.MaxCampers <> act.MaxCampers OR event.TargetCampers <> "
     "act.TargetCampers)",
     0},
    {SeasonOperation::UnscheduleStaff, "Really unschedule all Staff?", "Unschedule all Staff",
     "Complete: Unscheduled all Staff",
     "DELETE FROM stkt WHERE StaffID NOT IN (SELECT DefaultStaffID FROM unit UNION ALL SELECT ParamValue FROM db "
     "WHERE ParamName='DefaultStaff')",
     SeasonJournalAt::First, true, ItemType::Event,
     "SELECT DISTINCT EventID AS ID FROM stkt WHERE StaffID NOT IN (SELECT DefaultStaffID FROM unit UNION ALL SELECT "
     "ParamValue FROM db WHERE ParamName='DefaultStaff')",
     ItemType::Stkt},
    {SeasonOperation::RemoveDeptHeads, "Really remove all Department Heads and Assistants?",
     "Remove all Department Heads and Assistants", "Complete: Remove Department Heads and Assistants",
     "UPDATE dept SET HeadStaffID=0, AsstHeadStaffID=0, Seq = Seq + 1 WHERE HeadStaffID<>0 OR AsstHeadStaffID<>0",
     SeasonJournalAt::First, false, ItemType::Dept,
     "SELECT DeptID AS ID FROM dept WHERE HeadStaffID<>0 OR AsstHeadStaffID<>0", 0},
    {SeasonOperation::RemoveUnitLeaders, "Really remove all %1 Leaders and Assistants?",
     "Remove all %1 Leaders and Assistants", "Complete: Remove %1 Leaders and Assistant",
     "UPDATE unit SET LeaderStaffID=0, AsstLeaderStaffID=0, Seq = Seq + 1 WHERE LeaderStaffID<>0 OR "
     "AsstLeaderStaffID<>0",
     SeasonJournalAt::First, false, ItemType::Unit,
     "SELECT UnitID AS ID FROM unit WHERE LeaderStaffID<>0 OR AsstLeaderStaffID<>0", 0},
    {SeasonOperation::RemoveSlackIDs, "Really remove all Slack IDs?", "Remove all Slack IDs",
     "Complete: Remove Slack IDs", "UPDATE staff SET SlackID='', Seq = Seq + 1 WHERE SlackID<>''", SeasonJournalAt::First,
     false, ItemType::Staff, "SELECT StaffID AS ID FROM staff WHERE SlackID<>''", 0},
    {SeasonOperation::UnscheduleCampers, "Really unschedule all Campers?", "Unschedule all Campers",
     "Complete: Unschedule all Campers", "DELETE FROM ctkt", SeasonJournalAt::First, true, ItemType::Event,
     "SELECT DISTINCT EventID AS ID FROM ctkt", ItemType::Ctkt},
    {SeasonOperation::ClearSignupsComplete, "Really clear Signups Complete for all Campers?",
     "Clear Signups Complete for all Campers", "Cleared Signups Complete for all Campers",
     "UPDATE `staff` SET `SignupComplete`=0, Seq = Seq + 1 WHERE `SignupComplete`<>0", SeasonJournalAt::After, false,
     ItemType::Staff, "SELECT StaffID AS ID FROM staff WHERE SignupComplete<>0", 0},
    {SeasonOperation::DeleteRequests, "Really delete all Camper Requests?", "Delete all Camper Requests",
     "Complete: Delete all Camper Requests", "DELETE FROM request", SeasonJournalAt::First, false, ItemType::Request,
     "SELECT RequestID AS ID FROM request", 0},
    {SeasonOperation::DeletePermissions, "Really delete all Parents' Permissions?", "Delete all Parents' Permissions",
     "Complete: Delete all Parents' Permissions", "DELETE FROM skill WHERE Permission<>0", SeasonJournalAt::First, false,
     ItemType::Skill, "SELECT SkillID AS ID FROM skill WHERE Permission<>0", 0},
    {SeasonOperation::ClearMissing, "Really delete all Missing Person records?", "Delete all Missing Person records",
     "Complete: Delete all Missing Person records", "DELETE FROM missingperson WHERE MPID>0", SeasonJournalAt::After, false,
     ItemType::MissingPerson, "SELECT MPID AS ID FROM missingperson WHERE MPID>0", 0},
    {SeasonOperation::ClearOutOfCamp, "Really delete all Out of Camp records?", "Delete all Out of Camp records",
     "Complete: Delete all Out of Camp records", "DELETE FROM outofcamp WHERE ID>0", SeasonJournalAt::After, false,
     ItemType::OutOfCamp, "SELECT ID FROM outofcamp WHERE ID>0", 0},
    {SeasonOperation::ClearBarcodes, "Really clear all barcodes?", "Clear all Barcodes", "Complete: Clear all Barcodes",
     "UPDATE staff SET Barcode=0, Seq = Seq + 1 WHERE Barcode>0", SeasonJournalAt::After, false, ItemType::Staff,
     "SELECT StaffID AS ID FROM staff WHERE Barcode>0", 0},
    {SeasonOperation::RemoveUnusedGroups, "Really delete unused Event Groups?", "Delete unused Event Groups",
     "Complete: Delete unused Event Groups", "DELETE FROM egroup WHERE GroupID NOT IN (SELECT GroupID FROM event)",
     SeasonJournalAt::After, false, ItemType::EGroup,
     "SELECT GroupID AS ID FROM egroup WHERE GroupID NOT IN (SELECT GroupID FROM event)", 0},
    {SeasonOperation::DeleteSlackMsg, "Really delete Slack message history?", "Delete Slack message history",
     "Complete: Delete Slack message history", "DELETE FROM slackmsg", SeasonJournalAt::After, false, ItemType::SlackMsg,
     "SELECT MessageID AS ID FROM slackmsg", 0},
    {SeasonOperation::DeleteLog, "Really delete Log containing history and undo steps?", "Delete Log",
     "Complete: Delete Log", "DELETE FROM log", SeasonJournalAt::After, false, 0, nullptr, 0},
    {SeasonOperation::ClearMedPrep, "Really clear Medication Preparation on all Events?", "Clear Med-Prep on all Events",
     "Complete: Med-Prep on all Events", "DELETE FROM medprep", SeasonJournalAt::First, false, ItemType::MedPrep,
     "SELECT EventID AS ID FROM medprep", 0},
    {SeasonOperation::DeleteAllMeds, "Really delete all Medications for all Campers and Staff?",
     "Delete all Medications", "Complete: Delete all Medications", "DELETE FROM medication", SeasonJournalAt::First, false,
     ItemType::Medication, "SELECT MedID AS ID FROM medication", 0},
};

// The reference points into the static table, so callers may keep it.
const SeasonStatementRow& SeasonRowOf(SeasonOperation operation)
{
    for (const SeasonStatementRow& row : kSeasonStatements)
        if (row.Operation == operation) return row;
    // Each enumerator has a row, so the loop normally returns. A new enumerator needs its row as
    // well, or it would get the texts and the statement of un-hiding events.
    return kSeasonStatements[0];
}

// Every "%1" is replaced, and a text without one comes back unchanged. With the unit word "Cabin",
// "Remove all %1 Leaders and Assistants" becomes "Remove all Cabin Leaders and Assistants".
QString SeasonText(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("%1"), Data::UnitWord); }

}  // namespace

// The order comes from the table, so moving a row there moves the operation in this list too.
const QList<SeasonOperation>& SeasonOperations()
{
    // Built on the first call and then shared, which lets the function return a reference.
    static const QList<SeasonOperation> operations = [] {
        QList<SeasonOperation> all;
        for (const SeasonStatementRow& row : kSeasonStatements) all << row.Operation;
        return all;
    }();
    return operations;
}

// Nothing is cached here: a changed unit word shows in the next call.
SeasonOperationTexts TextsOf(SeasonOperation operation)
{
    const SeasonStatementRow& row = SeasonRowOf(operation);
    return {SeasonText(row.Question), SeasonText(row.Journal), SeasonText(row.Completion)};
}

// A new medical operation has to be added here, or RunSeasonOperation would let it through with
// the general rights alone.
bool IsMedicalOperation(SeasonOperation operation)
{
    return operation == SeasonOperation::ClearMedPrep || operation == SeasonOperation::DeleteAllMeds;
}

// Department 0 stands for a user without a department restriction.
bool MaySeasonMaintenance() { return Data::AdminPriv && Data::UpdatePriv && Data::UserDeptID == 0; }

bool MaySeasonMedical() { return MaySeasonMaintenance() && Data::MedicalPriv; }

// The last argument makes the first button the default, and the result 1 means that button. Every
// other result counts as a no.
bool Confirm(const QString& question)
{
    return MessageBox(kIconCaution, question, QStringLiteral("CAUTION: You cannot undo this action!"),
                      QStringLiteral("Continue"), QStringLiteral("Cancel"), QString(), 1) == 1;
}

// Text only: it has to be kept in step with the statement in PromoteStaff. With the words CA, CIT
// and Bunk the first line starts "CA --> CIT, CIT --> Bunk Counselor".
QString PromoteSummary()
{
    return Data::CAWord + QStringLiteral(" --> ") + Data::CITWord + QStringLiteral(", ") + Data::CITWord +
           QStringLiteral(" --> ") + Data::BunkWord + QStringLiteral(" Counselor, Active Staff --> Camp Veteran, ") +
           QLatin1Char('\n') + QStringLiteral("Clear: Active, Department(s), ") + Data::UnitWord +
           QStringLiteral(", ") + Data::BunkWord + QStringLiteral(", Time Off, Contract & Update Status");
}

// False covers a missing right, a Cancel and a failure alike, so a caller cannot tell them apart
// by the result.
bool RunSeasonOperation(SeasonOperation operation)
{
    // Tested before the general rights, because CheckSeasonRights would show a refusal where a
    // medical operation has to end silently.
    if (IsMedicalOperation(operation) && !Data::MedicalPriv) return false;
    if (!CheckSeasonRights()) return false;
    const SeasonStatementRow& row = SeasonRowOf(operation);
    // Taken once, so the question, the journal line and the completion message use the same unit
    // word.
    const SeasonOperationTexts texts = TextsOf(operation);
    // Asked before the transaction opens, so none is held while the user decides.
    if (!Confirm(texts.Question)) return false;

    {
        // The block ends the wait cursor and the transaction before the completion message waits
        // for the user.
        Globals::WaitCursor wait;
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        // Has to run before the statement. With events 4 and 9 hidden the query finds both; after
        // the update HiddenEvent is 0 and it would find none.
        if (row.ChangedQuery && !AnnounceChanged(row.ChangedItemType, QString::fromUtf8(row.ChangedQuery), {},
                                                 row.ChangedPart))
            return false;
        if (row.EmptiesQualityCache) Events::ClearEventQuality(ItemType::Event, 0);
        if (row.JournalLine == SeasonJournalAt::First) WriteSeasonJournal(texts.Journal);
        // Returning here leaves the transaction uncommitted, which also undoes a journal line
        // written first.
        if (!Data::SQLExecute(QString::fromUtf8(row.Statement))) return false;
        if (row.JournalLine == SeasonJournalAt::After) WriteSeasonJournal(texts.Journal);
        if (!transaction.Commit()) return false;
    }
    TellSeasonDone(texts.Completion);
    return true;
}

bool RegroupAllEvents()
{
    if (!CheckSeasonRights()) return false;
    // Not asked through Confirm, since the second line, the icon and the button differ. Only the
    // first button goes on.
    if (MessageBox(kIconQuestion, QStringLiteral("Really Auto-Group all Events? This can take a very long time to run."),
                   QStringLiteral("You cannot undo this action.  Also it may cause conflicts if other people are "
                                  "working on this schedule."),
                   QStringLiteral("Re-group All"), QStringLiteral("Cancel"), QString(), 1) != 1)
        return false;
    // The regrouping takes its job lock and tells a run elsewhere before its
    // transaction opens; the journal line is written inside that transaction,
    // so a cancel or failure takes it along.
    {
        Globals::WaitCursor wait;
        // The callback's result is that of the announcement, false when the events could not be
        // read. The query has no condition, so every event is announced, whether or not its group
        // changes.
        const bool done = Events::AutoGroupAll([] {
            WriteSeasonJournal(QStringLiteral("Auto-Group all Events"));
            return AnnounceChanged(ItemType::Event, QStringLiteral("SELECT EventID AS ID FROM event"), {});
        });
        // Ends without a completion message, which is kept for a finished run.
        if (!done) return false;
    }
    TellSeasonDone(QStringLiteral("Complete: Auto-Group all Events"));
    return true;
}

}  // namespace Maintenance
