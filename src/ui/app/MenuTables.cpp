// The entries of the two menu bars. What each command needs is the command
// table's (CommandTable.cpp).

#include "ui/app/Menus.h"

#include "data/Data.h"

namespace Menus {

namespace {

// The null parent marks a menu of the bar itself: BuildBar adds it to the bar and refreshes the
// whole bar each time it is about to open. The name is the key by which later rows find it, as
// "FileLogin" does with "FileMenu".
MenuEntry TopMenu(const char* name, const char* caption)
{
    // The values go in by position: name, parent, caption, shortcut, kind, self-enabling. The last
    // one has no effect on a menu, since IsEnabled answers true for that kind before looking at
    // it.
    return {name, nullptr, caption, nullptr, EntryKind::Menu, true};
}

// The parent must be the name of a menu in an earlier row, because BuildBar looks it up while it
// walks the table once. "FileImport", for example, comes after "FileMenu" and before
// "ImportStaffNames", which hangs under it.
MenuEntry Submenu(const char* name, const char* parent, const char* caption)
{
    return {name, parent, caption, nullptr, EntryKind::Submenu, true};
}

// A separator has a name of its own because the bar keeps its actions by name; two separators of
// one name in a table would leave only the later one to be found.
MenuEntry Separator(const char* name, const char* parent)
{
    // BuildBar adds a separator by the kind and does not use the "-" caption. The parent must
    // already be built, as the separator is added through it.
    return {name, parent, "-", nullptr, EntryKind::Separator, true};
}

// An item that enables itself (unless its command needs a right).
MenuEntry Item(const char* name, const char* parent, const char* caption, const char* work,
               const char* shortcut = "")
{
    // An empty shortcut becomes an empty key sequence, so the item has none. The work text starts
    // the message shown while nothing is bound to the command: "The login window" becomes "The
    // login window is not available yet." It therefore has to begin with a capital and read as one
    // thing.
    return {name, parent, caption, shortcut, EntryKind::Item, true, nullptr, work};
}

// An item enabled only while the session meets its command's needs.
MenuEntry Conditional(const char* name, const char* parent, const char* caption, const char* work,
                      const QString* sessionCaption = nullptr)
{
    // The false is what separates this from Item: the entry stays grey until its command's needs
    // are met, even when they ask only for a session and no right. The session caption is kept as
    // a pointer and read at each update, so "Unit<>" gives way to the word held in Data once
    // somebody is logged in and the word is not empty.
    return {name, parent, caption, "", EntryKind::Item, false, sessionCaption, work};
}

// The standard editing commands of the focused text field.
MenuEntry Edit(const char* name, const char* caption, const char* shortcut = "")
{
    return {name, "EditMenu", caption, shortcut, EntryKind::Item, true};
}

// The kind lets the item work with no handler bound: RunEntry then falls through to QuitProgram.
// It still passes Permit first, so "FileQuit" needs its row in the command table like any other
// command.
MenuEntry Quit(const char* parent) { return {"FileQuit", parent, "E&xit", "", EntryKind::Quit, true}; }

// The rows are in display order, and a parent's row comes before the rows that name it. Names must
// be unique within the table, since actions and menus are stored by name. A name that is also in
// the medication table is the same command there, with the same needs and the same program
// handler.
std::vector<MenuEntry> MakeMainTable()
{
    // In captions a single & marks the access key and && shows one &, so "Print Reports &&
    // Schedules" reads with one. Rows with the same work text are still separate commands:
    // "FileOpenDatabase" and "DatabaseSelectConnect" both open another database, yet each needs
    // its own handler and its own row in the command table.
    return {
        // File
        TopMenu("FileMenu", "&File"),
        Item("FileNewWindow", "FileMenu", "New Window", "Opening a further main window"),
        Separator("UntitledSeparator", "FileMenu"),
        Item("FileOpenDatabase", "FileMenu", "Open Schedule", "Opening another schedule database"),
        Item("FileLogin", "FileMenu", "&Login", "The login window"),
        Item("FileChangePassword", "FileMenu", "Change Password", "The password window"),
        Submenu("FileImport", "FileMenu", "Import"),
        Conditional("ImportStaffNames", "FileImport", "Staff Names...", "The staff import"),
        Conditional("ImportStaffSkills", "FileImport", "Staff Skills...", "The staff skills import"),
        Conditional("ImportCamperNames", "FileImport", "Camper Names...", "The camper import"),
        Conditional("ImportMedications", "FileImport", "Medications...", "The medications import"),
        Item("ImportDietaryInformation", "FileImport", "Dietary Information...", "The dietary information import"),
        Submenu("FileExport", "FileMenu", "Export"),
        Item("ExportDietaryInformation", "FileExport", "Dietary Information", "The dietary information export"),
        Item("ExportScheduleData", "FileExport", "Schedule Data", "The schedule data export"),
        Separator("UntitledSeparator0", "FileMenu"),
        Item("FilePrint", "FileMenu", "Print", "Printing the schedule of the grid", "Ctrl+P"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules", "The reports window"),
        Item("FilePrintSignupMaterials", "FileMenu", "Print Signup Materials", "The sign-up preparation window"),
        Separator("UntitledSeparator2", "FileMenu"),
        // Not self-enabling, but closing a window needs nothing: enabled
        // whenever the window has a handler for it.
        Conditional("FileCloseWindow", "FileMenu", "Close Window", "Closing the window"),
        Quit("FileMenu"),

        // Edit: the standard commands of the focused text field.
        TopMenu("EditMenu", "&Edit"),
        Edit("EditUndo", "&Undo", "Ctrl+Z"),
        Separator("UntitledMenu1", "EditMenu"),
        Edit("EditCut", "Cu&t", "Ctrl+X"),
        Edit("EditCopy", "&Copy", "Ctrl+C"),
        Edit("EditPaste", "&Paste", "Ctrl+V"),
        Edit("EditClear", "&Delete"),
        Separator("UntitledMenu0", "EditMenu"),
        Edit("EditSelectAll", "Select &All", "Ctrl+A"),

        // Supporting Data
        TopMenu("DatabaseMenu", "Supporting &Data"),
        Conditional("DatabaseDepartments", "DatabaseMenu", "&Departments", "The department editor"),
        Conditional("DatabaseActivities", "DatabaseMenu", "Activities", "The activity editor"),
        Conditional("DatabaseActivityCategories", "DatabaseMenu", "Activity Categories",
                    "The activity category editor"),
        Conditional("DatabaseLocations", "DatabaseMenu", "Locations", "The location editor"),
        Conditional("DatabaseAreas", "DatabaseMenu", "Areas", "The area editor"),
        Conditional("DatabaseTravelRules", "DatabaseMenu", "Travel Rules", "The travel rule editor"),
        Conditional("DatabasePeriods", "DatabaseMenu", "Periods", "The period editor"),
        Conditional("DatabaseUnits", "DatabaseMenu", "Unit<>", "The unit editor", &Data::UnitWordPlural),
        Conditional("DatabaseBunk", "DatabaseMenu", "Bunk<>", "The bunk editor", &Data::BunkWordPlural),
        Conditional("DatabasePeople", "DatabaseMenu", "People (Staff && Campers)", "The person editor"),
        Item("DatabaseTimeOffPlans", "DatabaseMenu", "Time Off Plans", "The time-off plan editor"),
        Conditional("DatabaseEventTypes", "DatabaseMenu", "Event Types", "The event type editor"),
        Item("DatabaseSessions", "DatabaseMenu", "Sessions", "The session editor"),
        Item("DatabaseSignupDescriptions", "DatabaseMenu", "Signup Descriptions", "The sign-up description editor"),
        Conditional("DatabaseSchedulingParameters", "DatabaseMenu", "Scheduling Parameters",
                    "The scheduling parameters window"),
        Conditional("DatabaseCustomRules", "DatabaseMenu", "Custom Rules", "The custom rule editor"),
        Separator("UntitledSeparator1", "DatabaseMenu"),
        Conditional("DatabaseUsers", "DatabaseMenu", "&Users", "The user account editor"),
        Conditional("DatabaseCustomize", "DatabaseMenu", "&Configure", "The database settings window"),
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule", "Opening another schedule database"),

        // Scheduling
        TopMenu("SchedulingMenu", "&Scheduling"),
        Item("SchedulingScan", "SchedulingMenu", "Scan", "The scan window"),
        Item("SchedulingSignupMaterials", "SchedulingMenu", "Prepare Signups", "The sign-up preparation window"),
        Submenu("SchedulingEnterRequests", "SchedulingMenu", "Enter Requests"),
        Conditional("RequestsSingleChoice", "SchedulingEnterRequests", "Single Choices",
                    "The single-choice request entry"),
        Conditional("RequestsMultipleChoices", "SchedulingEnterRequests", "Multiple Choices",
                    "The multiple-choice request entry"),
        Item("SchedulingScheduleCampers", "SchedulingMenu", "Schedule Campers", "The camper scheduler"),
        Conditional("SchedulingCamperAuthorizations", "SchedulingMenu", "Camper Qualifications",
                    "The camper qualifications window"),
        Conditional("SchedulingBatchEvents", "SchedulingMenu", "Batch Events", "The batch event editor"),
        Conditional("SchedulingSpecial", "SchedulingMenu", "Special Functions", "The season maintenance window"),
        Item("SchedulingBestFacilities", "SchedulingMenu", "Best Facilities", "The best facilities window"),
        Item("SchedulingTimeOff", "SchedulingMenu", "Time Off", "The time-off window"),
        Conditional("SchedulingCounselorFollow", "SchedulingMenu", "Counselor Follow", "The counselor follow window"),
        Conditional("SchedulingMissingCampers", "SchedulingMenu", "Missing Campers && Staff",
                    "The missing persons log"),
        Item("SchedulingSignOut", "SchedulingMenu", "Check Out", "The check-out window"),
        Item("SchedulingCheckIn", "SchedulingMenu", "Check In", "The check-in window"),

        // Tools
        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsLog", "ToolsMenu", "&Log / Undo", "The change log"),
        Item("ToolsOptions", "ToolsMenu", "&Options", "The options window"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password", "The password window"),
        Separator("UntitledSeparator3", "ToolsMenu"),
        Item("ToolsSendSlackMessage", "ToolsMenu", "Send Slack Message", "The Slack message window"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates", "The version check"),
        Item("ToolsResetEventQualityCache", "ToolsMenu", "Reset Event Quality Cache",
             "Resetting the event quality cache"),
        Item("ToolsCheckDatabase", "ToolsMenu", "Validate Database", "The database check"),
        Conditional("ToolsRepairDatabase", "ToolsMenu", "Repair Database", "The database repair"),
        Conditional("ToolsInitViews", "ToolsMenu", "Init Views", "Recreating the views"),
        Conditional("ToolsInitProcedures", "ToolsMenu", "Init Procedures", "Recreating the stored functions"),
        Conditional("ToolsFixEventsDayofCamp", "ToolsMenu", "Fix Events Day of Camp", "Fixing the days of camp"),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration", "The Slack integration window"),
        Item("ToolsNewDatabase", "ToolsMenu", "New Schedule", "The new schedule window"),
        Item("ToolsCamperView", "ToolsMenu", "Camper View", "The camper view"),

        // Help
        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick", "The About window"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates", "The version check"),
    };
}

// The shorter bar, with no Conditional entry: an item here is grey only when its command needs a
// right the session does not meet, or when nothing can handle it. For a name in both tables
// IsButtonEnabled reads the main table first, so a change of self-enabling made only here does not
// reach a toolbar button.
std::vector<MenuEntry> MakeMedTable()
{
    // Shared names may carry other captions: "ToolsLog" is "&Log" here and "&Log / Undo" in the
    // main table, and messages use the caption of the window's own bar. The Edit rows are repeated
    // because a bar looks for its editing entries only in its own table.
    return {
        TopMenu("FileMenu", "&File"),
        Item("FileLogin", "FileMenu", "&Login", "The login window"),
        Item("FileChangePassword", "FileMenu", "Change Password", "The password window"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules", "The reports window"),
        Quit("FileMenu"),

        TopMenu("EditMenu", "&Edit"),
        Edit("EditUndo", "&Undo", "Ctrl+Z"),
        Separator("UntitledMenu1", "EditMenu"),
        Edit("EditCut", "Cu&t", "Ctrl+X"),
        Edit("EditCopy", "&Copy", "Ctrl+C"),
        Edit("EditPaste", "&Paste", "Ctrl+V"),
        Edit("EditClear", "&Delete"),
        Separator("UntitledMenu0", "EditMenu"),
        Edit("EditSelectAll", "Select &All", "Ctrl+A"),

        TopMenu("DatabaseMenu", "Supporting &Data"),
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule", "Opening another schedule database"),

        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsOutofCamporActivities", "ToolsMenu", "Out of Camp or Activities", "The check-in window"),
        Item("ToolsLog", "ToolsMenu", "&Log", "The change log"),
        Item("ToolsOptions", "ToolsMenu", "&Options", "The options window"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password", "The password window"),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration", "The Slack integration window"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates", "The version check"),

        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick", "The About window"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates", "The version check"),
    };
}

}  // namespace

// Returns the one table that main bars are built from. Bars keep a pointer to it and their actions
// refer to single entries, so it must stay unchanged and in place as long as a bar exists.
const std::vector<MenuEntry>& MainMenuTable()
{
    // Built on the first call. Only the addresses of the unit and bunk words are taken here, so
    // the table may be built before a database has supplied those words.
    static const std::vector<MenuEntry> table = MakeMainTable();
    return table;
}

// The same arrangement for the medication bar. It is a separate vector, so an entry found here is
// a different object from the main table's entry of the same name.
const std::vector<MenuEntry>& MedMenuTable()
{
    // Kept for the whole run, because the bars hold pointers into it.
    static const std::vector<MenuEntry> table = MakeMedTable();
    return table;
}

}  // namespace Menus
