// The entries of the two menu bars.

#include "app/Menus.h"

#include "data/Data.h"

namespace Menus {

namespace {

constexpr Needs kOpen{};
constexpr Needs Session(unsigned rights = kNoRight) { return Needs{true, rights}; }

MenuEntry TopMenu(const char* name, const char* caption)
{
    return {name, nullptr, caption, nullptr, EntryKind::Menu, true, kOpen};
}

MenuEntry Submenu(const char* name, const char* parent, const char* caption)
{
    return {name, parent, caption, nullptr, EntryKind::Submenu, true, kOpen};
}

MenuEntry Separator(const char* name, const char* parent)
{
    return {name, parent, "-", nullptr, EntryKind::Separator, true, kOpen};
}

// An item that enables itself. Its command may still need a session.
MenuEntry Item(const char* name, const char* parent, const char* caption, const char* shortcut = "",
               Needs needs = kOpen)
{
    return {name, parent, caption, shortcut, EntryKind::Item, true, needs};
}

// An item enabled only while the session meets its needs.
MenuEntry Conditional(const char* name, const char* parent, const char* caption, Needs needs,
                      const QString* sessionCaption = nullptr)
{
    return {name, parent, caption, "", EntryKind::Item, false, needs, sessionCaption};
}

MenuEntry Quit(const char* parent) { return {"FileQuit", parent, "E&xit", "", EntryKind::Quit, true, kOpen}; }

std::vector<MenuEntry> MakeMainTable()
{
    return {
        // File
        TopMenu("FileMenu", "&File"),
        Item("FileNewWindow", "FileMenu", "New Window"),
        Separator("UntitledSeparator", "FileMenu"),
        Item("FileOpenDatabase", "FileMenu", "Open Schedule"),
        Item("FileLogin", "FileMenu", "&Login"),
        Item("FileChangePassword", "FileMenu", "Change Password"),
        Submenu("FileImport", "FileMenu", "Import"),
        // The staff imports write people like the camper import, so they take
        // the same rights.
        Conditional("ImportStaffNames", "FileImport", "Staff Names...", Session(kAdminRight | kUpdateRight)),
        Conditional("ImportStaffSkills", "FileImport", "Staff Skills...", Session(kAdminRight | kUpdateRight)),
        Conditional("ImportCamperNames", "FileImport", "Camper Names...", Session(kAdminRight | kUpdateRight)),
        Conditional("ImportMedications", "FileImport", "Medications...", Session(kAdminRight | kMedicalRight)),
        // Enabled for everyone, but it writes people's records: only with the
        // right to change data.
        Item("ImportDietaryInformation", "FileImport", "Dietary Information...", "", Session(kUpdateRight)),
        Submenu("FileExport", "FileMenu", "Export"),
        Item("ExportDietaryInformation", "FileExport", "Dietary Information"),
        Item("ExportScheduleData", "FileExport", "Schedule Data"),
        Separator("UntitledSeparator0", "FileMenu"),
        Item("FilePrint", "FileMenu", "Print", "Ctrl+P"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules"),
        Item("FilePrintSignupMaterials", "FileMenu", "Print Signup Materials"),
        Separator("UntitledSeparator2", "FileMenu"),
        // Not self-enabling, but closing a window needs nothing: enabled
        // whenever the window has a handler for it.
        Conditional("FileCloseWindow", "FileMenu", "Close Window", kOpen),
        Quit("FileMenu"),

        // Edit: the standard commands of the focused text field.
        TopMenu("EditMenu", "&Edit"),
        Item("EditUndo", "EditMenu", "&Undo", "Ctrl+Z"),
        Separator("UntitledMenu1", "EditMenu"),
        Item("EditCut", "EditMenu", "Cu&t", "Ctrl+X"),
        Item("EditCopy", "EditMenu", "&Copy", "Ctrl+C"),
        Item("EditPaste", "EditMenu", "&Paste", "Ctrl+V"),
        Item("EditClear", "EditMenu", "&Delete"),
        Separator("UntitledMenu0", "EditMenu"),
        Item("EditSelectAll", "EditMenu", "Select &All", "Ctrl+A"),

        // Supporting Data
        TopMenu("DatabaseMenu", "Supporting &Data"),
        Conditional("DatabaseDepartments", "DatabaseMenu", "&Departments", Session()),
        Conditional("DatabaseActivities", "DatabaseMenu", "Activities", Session(kActivityRight)),
        Conditional("DatabaseActivityCategories", "DatabaseMenu", "Activity Categories", Session(kActivityRight)),
        Conditional("DatabaseLocations", "DatabaseMenu", "Locations", Session()),
        Conditional("DatabaseAreas", "DatabaseMenu", "Areas", Session()),
        Conditional("DatabaseTravelRules", "DatabaseMenu", "Travel Rules", Session()),
        Conditional("DatabasePeriods", "DatabaseMenu", "Periods", Session()),
        Conditional("DatabaseUnits", "DatabaseMenu", "Unit<>", Session(), &Data::UnitWordPlural),
        Conditional("DatabaseBunk", "DatabaseMenu", "Bunk<>", Session(), &Data::BunkWordPlural),
        Conditional("DatabasePeople", "DatabaseMenu", "People (Staff && Campers)", Session()),
        Item("DatabaseTimeOffPlans", "DatabaseMenu", "Time Off Plans"),
        Conditional("DatabaseEventTypes", "DatabaseMenu", "Event Types", Session()),
        Item("DatabaseSessions", "DatabaseMenu", "Sessions"),
        Item("DatabaseSignupDescriptions", "DatabaseMenu", "Signup Descriptions"),
        Conditional("DatabaseSchedulingParameters", "DatabaseMenu", "Scheduling Parameters", Session()),
        Conditional("DatabaseCustomRules", "DatabaseMenu", "Custom Rules", Session()),
        Separator("UntitledSeparator1", "DatabaseMenu"),
        Conditional("DatabaseUsers", "DatabaseMenu", "&Users", Session(kAdminRight)),
        Conditional("DatabaseCustomize", "DatabaseMenu", "&Configure", Session(kAdminRight)),
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule"),

        // Scheduling
        TopMenu("SchedulingMenu", "&Scheduling"),
        Item("SchedulingScan", "SchedulingMenu", "Scan"),
        Item("SchedulingSignupMaterials", "SchedulingMenu", "Prepare Signups"),
        Submenu("SchedulingEnterRequests", "SchedulingMenu", "Enter Requests"),
        Conditional("RequestsSingleChoice", "SchedulingEnterRequests", "Single Choices", Session(kUpdateRight)),
        Conditional("RequestsMultipleChoices", "SchedulingEnterRequests", "Multiple Choices",
                    Session(kUpdateRight)),
        Item("SchedulingScheduleCampers", "SchedulingMenu", "Schedule Campers"),
        Conditional("SchedulingCamperAuthorizations", "SchedulingMenu", "Camper Qualifications", Session()),
        Conditional("SchedulingBatchEvents", "SchedulingMenu", "Batch Events", Session(kUpdateRight)),
        Conditional("SchedulingSpecial", "SchedulingMenu", "Special Functions",
                    Session(kAdminRight | kUpdateRight)),
        Item("SchedulingBestFacilities", "SchedulingMenu", "Best Facilities"),
        Item("SchedulingTimeOff", "SchedulingMenu", "Time Off"),
        Conditional("SchedulingCounselorFollow", "SchedulingMenu", "Counselor Follow", Session(kUpdateRight)),
        Conditional("SchedulingMissingCampers", "SchedulingMenu", "Missing Campers && Staff", Session()),
        Item("SchedulingSignOut", "SchedulingMenu", "Check Out"),
        Item("SchedulingCheckIn", "SchedulingMenu", "Check In"),

        // Tools
        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsLog", "ToolsMenu", "&Log / Undo"),
        Item("ToolsOptions", "ToolsMenu", "&Options"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password"),
        Separator("UntitledSeparator3", "ToolsMenu"),
        Item("ToolsSendSlackMessage", "ToolsMenu", "Send Slack Message"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates"),
        // Deletes cached rows only: a session, no right.
        Item("ToolsResetEventQualityCache", "ToolsMenu", "Reset Event Quality Cache", "", Session()),
        Item("ToolsCheckDatabase", "ToolsMenu", "Validate Database"),
        Conditional("ToolsRepairDatabase", "ToolsMenu", "Repair Database", Session(kAdminRight | kUpdateRight)),
        Conditional("ToolsInitViews", "ToolsMenu", "Init Views", Session(kAdminRight)),
        Conditional("ToolsInitProcedures", "ToolsMenu", "Init Procedures", Session(kAdminRight)),
        Conditional("ToolsFixEventsDayofCamp", "ToolsMenu", "Fix Events Day of Camp", Session(kAdminRight)),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration"),
        Item("ToolsNewDatabase", "ToolsMenu", "New Schedule"),
        Item("ToolsCamperView", "ToolsMenu", "Camper View"),

        // Help
        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates"),
    };
}

std::vector<MenuEntry> MakeMedTable()
{
    return {
        TopMenu("FileMenu", "&File"),
        Item("FileLogin", "FileMenu", "&Login"),
        Item("FileChangePassword", "FileMenu", "Change Password"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules"),
        Quit("FileMenu"),

        TopMenu("EditMenu", "&Edit"),
        Item("EditUndo", "EditMenu", "&Undo", "Ctrl+Z"),
        Separator("UntitledMenu1", "EditMenu"),
        Item("EditCut", "EditMenu", "Cu&t", "Ctrl+X"),
        Item("EditCopy", "EditMenu", "&Copy", "Ctrl+C"),
        Item("EditPaste", "EditMenu", "&Paste", "Ctrl+V"),
        Item("EditClear", "EditMenu", "&Delete"),
        Separator("UntitledMenu0", "EditMenu"),
        Item("EditSelectAll", "EditMenu", "Select &All", "Ctrl+A"),

        TopMenu("DatabaseMenu", "Supporting &Data"),
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule"),

        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsOutofCamporActivities", "ToolsMenu", "Out of Camp or Activities"),
        Item("ToolsLog", "ToolsMenu", "&Log"),
        Item("ToolsOptions", "ToolsMenu", "&Options"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password"),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates"),

        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates"),
    };
}

}  // namespace

const std::vector<MenuEntry>& MainMenuTable()
{
    static const std::vector<MenuEntry> table = MakeMainTable();
    return table;
}

const std::vector<MenuEntry>& MedMenuTable()
{
    static const std::vector<MenuEntry> table = MakeMedTable();
    return table;
}

}  // namespace Menus
