// What every command needs: the menu items of both bars and the buttons of
// the main window's toolbar, by name. Menu enabling, toolbar enabling, the
// menu dispatch and the handlers' own checks all read this one table.
//
// Every command that reads or changes the camp's data needs a connected
// database and a logged-in user, even where its menu item enables itself; the
// commands that need nothing open a session or a window of their own (new
// window, open schedule, login, options, new schedule, close, quit, about, the
// version check) or are the Edit commands of the focused text field.

#include "ui/app/Menus.h"

namespace Menus {

namespace {

constexpr Needs kOpen{};
constexpr Needs Session(unsigned rights = kNoRight) { return Needs{true, rights}; }
constexpr unsigned kAdminUpdate = kAdminRight | kUpdateRight;

Command Row(const char* name, Needs needs) { return {name, needs}; }

// Refused without a word for a user without the right.
Command Silent(const char* name, Needs needs) { return {name, needs, RightRefusal::Silent}; }

// Refused with the command's own message for a user without the right.
Command OwnRefusal(const char* name, Needs needs, const char* message)
{
    return {name, needs, RightRefusal::Own, message};
}

// A toolbar button that runs the same command as a menu item.
Command Button(const char* name, const char* menuCommand)
{
    return {name, kOpen, RightRefusal::Told, nullptr, menuCommand};
}

// A toolbar button with no menu item of its own.
Command Button(const char* name, Needs needs, const char* caption)
{
    return {name, needs, RightRefusal::Told, nullptr, nullptr, caption};
}

std::vector<Command> MakeTable()
{
    return {
        // ---- File
        Row("FileNewWindow", kOpen),
        Row("FileOpenDatabase", kOpen),
        Row("FileLogin", kOpen),
        // One's own password: somebody has to be logged in.
        Row("FileChangePassword", Session()),
        // The staff imports write people like the camper import, so they take
        // the same rights.
        Row("ImportStaffNames", Session(kAdminUpdate)),
        Row("ImportStaffSkills", Session(kAdminUpdate)),
        Row("ImportCamperNames", Session(kAdminUpdate)),
        Row("ImportMedications", Session(kAdminRight | kMedicalRight)),
        // It writes people's records: only with the right to change data.
        Row("ImportDietaryInformation", Session(kUpdateRight)),
        Row("ExportDietaryInformation", Session()),
        Row("ExportScheduleData", Session()),
        Row("FilePrint", Session()),
        Row("FilePrintReports", Session()),
        Row("FilePrintSignupMaterials", Session()),
        Row("FileCloseWindow", kOpen),
        Row("FileQuit", kOpen),

        // ---- Edit: the standard commands of the focused text field.
        Row("EditUndo", kOpen),
        Row("EditCut", kOpen),
        Row("EditCopy", kOpen),
        Row("EditPaste", kOpen),
        Row("EditClear", kOpen),
        Row("EditSelectAll", kOpen),

        // ---- Supporting Data
        Row("DatabaseDepartments", Session()),
        Row("DatabaseActivities", Session(kActivityRight)),
        Row("DatabaseActivityCategories", Session(kActivityRight)),
        Row("DatabaseLocations", Session()),
        Row("DatabaseAreas", Session()),
        Row("DatabaseTravelRules", Session()),
        Row("DatabasePeriods", Session()),
        Row("DatabaseUnits", Session()),
        Row("DatabaseBunk", Session()),
        Row("DatabasePeople", Session()),
        Row("DatabaseTimeOffPlans", Session()),
        Row("DatabaseEventTypes", Session()),
        Row("DatabaseSessions", Session()),
        Row("DatabaseSignupDescriptions", Session()),
        Row("DatabaseSchedulingParameters", Session()),
        Row("DatabaseCustomRules", Session()),
        Row("DatabaseUsers", Session(kAdminRight)),
        OwnRefusal("DatabaseCustomize", Session(kAdminRight), "You are not authorized to customize the database"),
        Row("DatabaseSelectConnect", kOpen),

        // ---- Scheduling
        Row("SchedulingScan", Session()),
        Row("SchedulingSignupMaterials", Session()),
        Row("RequestsSingleChoice", Session(kUpdateRight)),
        Row("RequestsMultipleChoices", Session(kUpdateRight)),
        Row("SchedulingScheduleCampers", Session()),
        Row("SchedulingCamperAuthorizations", Session()),
        Row("SchedulingBatchEvents", Session(kUpdateRight)),
        // The handler also turns away a user restricted to a department.
        Row("SchedulingSpecial", Session(kAdminUpdate)),
        Row("SchedulingBestFacilities", Session()),
        Row("SchedulingTimeOff", Session()),
        Silent("SchedulingCounselorFollow", Session(kUpdateRight)),
        // Resolving the reports there changes people's records.
        Row("SchedulingMissingCampers", Session(kAdminUpdate)),
        Row("SchedulingSignOut", Session()),
        Row("SchedulingCheckIn", Session()),

        // ---- Tools
        Row("ToolsLog", Session()),
        Row("ToolsOptions", kOpen),
        Row("ToolsChangePassword", Session()),
        Row("ToolsSendSlackMessage", Session()),
        Row("ToolsUpdateProgram", kOpen),
        // Deletes cached rows only: a session, no right.
        Row("ToolsResetEventQualityCache", Session()),
        Row("ToolsCheckDatabase", Session()),
        Row("ToolsRepairDatabase", Session(kAdminUpdate)),
        Row("ToolsInitViews", Session(kAdminRight)),
        Row("ToolsInitProcedures", Session(kAdminRight)),
        // Rewrites and deletes events, like Repair Database.
        Row("ToolsFixEventsDayofCamp", Session(kAdminUpdate)),
        Row("ToolsSlackIntegration", Session()),
        Row("ToolsNewDatabase", kOpen),
        Row("ToolsCamperView", Session()),
        // The medication window's name for Check In.
        Row("ToolsOutofCamporActivities", Session()),

        // ---- Help
        Row("HelpAbout", kOpen),
        Row("HelpCheckForUpdates", kOpen),

        // ---- the main window's toolbar
        Button("tbPeople", "DatabasePeople"),
        Button("tbReports", "FilePrintReports"),
        Button("tbSignups", "FilePrintSignupMaterials"),
        Button("tbMealPrep", Session(), "Meal Preparation"),
        // Hidden without the right; called anyway, it does nothing.
        Command{"tbMedical", Session(kMedicalRight), RightRefusal::Silent, nullptr, nullptr, "Medical"},
    };
}

const Command* FindRow(const QString& name)
{
    for (const Command& row : CommandTable()) {
        if (name == QLatin1String(row.Name)) return &row;
    }
    return nullptr;
}

}  // namespace

const std::vector<Command>& CommandTable()
{
    static const std::vector<Command> table = MakeTable();
    return table;
}

const Command* FindCommand(const QString& name)
{
    const Command* row = FindRow(name);
    if (row && row->SameAs) return FindRow(QLatin1String(row->SameAs));
    return row;
}

}  // namespace Menus
