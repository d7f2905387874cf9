// The entries of the two menu bars.
//
// What a command needs: every command that reads or changes the camp's data
// needs a connected database and a logged-in user, even where its item enables
// itself; the commands that need nothing are the ones that open a session or a
// window of their own (new window, open schedule, login, options, new schedule,
// close, quit, about, the version check) and the Edit commands.

#include "app/Menus.h"

#include "data/Data.h"

namespace Menus {

namespace {

// The value for entries whose command runs without a database or login. The empty braces leave
// both parts of Needs at their defaults, the opposite of the explicit true that Session() puts
// first.
constexpr Needs kOpen{};
// Builds the needs of a command that works on the camp's data: true asks for the session, and the
// mask adds rights on top of it. Session() gives {true, kNoRight}, so a login is enough, while
// Session(kAdminRight | kMedicalRight) carries both rights in the one mask.
constexpr Needs Session(unsigned rights = kNoRight) { return Needs{true, rights}; }

// A top-level menu is the only kind of entry without a parent. The entries below it refer to it by
// repeating its name as their parent string, so renaming a menu means changing that string in each
// of its children too; the compiler won't notice a mismatch.
MenuEntry TopMenu(const char* name, const char* caption)
{
    // The braces are filled by position: name, parent, caption, shortcut, kind, whether the entry
    // enables itself, needs, then the session caption and the work text. The other helpers rely on
    // the same order, so a change to the order of MenuEntry's members has to be carried through
    // all of them.
    return {name, nullptr, caption, nullptr, EntryKind::Menu, true, kOpen};
}

// A submenu plays both roles: it hangs under its parent like an item, and its own name serves as
// the parent of further entries. FileImport, for example, has FileMenu as its parent and is itself
// the parent of ImportStaffNames. It takes no needs, because the entries inside it state their
// own.
MenuEntry Submenu(const char* name, const char* parent, const char* caption)
{
    return {name, parent, caption, nullptr, EntryKind::Submenu, true, kOpen};
}

// Separators carry a name although they run no command, and each one within a table has a
// different name. Keep that up when adding one: the number at the end doesn't follow the position
// in the menu, so look through the whole table for a free name.
MenuEntry Separator(const char* name, const char* parent)
{
    return {name, parent, "-", nullptr, EntryKind::Separator, true, kOpen};
}

// An item that enables itself. Its command may still need a session.
MenuEntry Item(const char* name, const char* parent, const char* caption, Needs needs, const char* work,
               const char* shortcut = "")
{
    // The true marks the entry as enabling itself, so the needs passed here don't grey it out;
    // they describe what the command requires once it is chosen. ImportDietaryInformation shows
    // the difference: it can be picked by anyone, yet its needs hold kUpdateRight. The nullptr
    // fills the place of the session caption, which comes before the work text.
    return {name, parent, caption, shortcut, EntryKind::Item, true, needs, nullptr, work};
}

// An item enabled only while the session meets its needs.
MenuEntry Conditional(const char* name, const char* parent, const char* caption, Needs needs, const char* work,
                      const QString* sessionCaption = nullptr)
{
    // The false is what sets this apart from Item: the needs now decide whether the entry is
    // enabled, not only whether the command may run. The shortcut is left empty, so a conditional
    // entry that should get a key needs another parameter here. sessionCaption is passed as a
    // pointer, so building the table doesn't read the text behind it.
    return {name, parent, caption, "", EntryKind::Item, false, needs, sessionCaption, work};
}

// The standard editing commands of the focused text field.
MenuEntry Edit(const char* name, const char* caption, const char* shortcut = "")
{
    // The parent is fixed, so this only works in a table that also has a TopMenu named EditMenu;
    // both tables do. The session caption and work text are left out and take their defaults,
    // since these commands act on a text field and need no session.
    return {name, "EditMenu", caption, shortcut, EntryKind::Item, true, kOpen};
}

// The name, caption and kind are the same in both tables, and only the parent is a parameter. The
// separate kind sets the entry apart from an ordinary Item, and kOpen lets the user leave without
// having logged in.
MenuEntry Quit(const char* parent) { return {"FileQuit", parent, "E&xit", "", EntryKind::Quit, true, kOpen}; }

// Both rights in one mask, for commands that rewrite people's records or events in bulk. It is
// kept as one constant so that the imports, the repair and the other entries using it stay in
// step.
constexpr unsigned kAdminUpdate = kAdminRight | kUpdateRight;

// Builds the table of the fuller menu bar, menu by menu. Each parent stands before its children,
// and the children of a submenu follow it directly, so a new entry belongs inside the block of its
// parent, at the place where it should appear.
std::vector<MenuEntry> MakeMainTable()
{
    // Some commands are offered twice under different names, such as the password window in
    // FileChangePassword and ToolsChangePassword, or the version check in ToolsUpdateProgram and
    // HelpCheckForUpdates. Their needs and work text agree, so change both entries together. In
    // captions a single & marks the access key and && shows a real ampersand. Units and bunks pass
    // the address of a word in Data as their session caption, because the camp chooses those
    // words; "Unit<>" and "Bunk<>" are the fixed captions beside them.
    return {
        // File
        TopMenu("FileMenu", "&File"),
        Item("FileNewWindow", "FileMenu", "New Window", kOpen, "Opening a further main window"),
        Separator("UntitledSeparator", "FileMenu"),
        Item("FileOpenDatabase", "FileMenu", "Open Schedule", kOpen, "Opening another schedule database"),
        Item("FileLogin", "FileMenu", "&Login", kOpen, "The login window"),
        // One's own password: somebody has to be logged in.
        Item("FileChangePassword", "FileMenu", "Change Password", Session(), "The password window"),
        Submenu("FileImport", "FileMenu", "Import"),
        // The staff imports write people like the camper import, so they take
        // the same rights.
        Conditional("ImportStaffNames", "FileImport", "Staff Names...", Session(kAdminUpdate), "The staff import"),
        Conditional("ImportStaffSkills", "FileImport", "Staff Skills...", Session(kAdminUpdate),
                    "The staff skills import"),
        Conditional("ImportCamperNames", "FileImport", "Camper Names...", Session(kAdminUpdate), "The camper import"),
        Conditional("ImportMedications", "FileImport", "Medications...", Session(kAdminRight | kMedicalRight),
                    "The medications import"),
        // Enabled for everyone, but it writes people's records: only with the
        // right to change data.
        Item("ImportDietaryInformation", "FileImport", "Dietary Information...", Session(kUpdateRight),
             "The dietary information import"),
        Submenu("FileExport", "FileMenu", "Export"),
        Item("ExportDietaryInformation", "FileExport", "Dietary Information", Session(),
             "The dietary information export"),
        Item("ExportScheduleData", "FileExport", "Schedule Data", Session(), "The schedule data export"),
        Separator("UntitledSeparator0", "FileMenu"),
        Item("FilePrint", "FileMenu", "Print", Session(), "Printing the schedule of the grid", "Ctrl+P"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules", Session(), "The reports window"),
        Item("FilePrintSignupMaterials", "FileMenu", "Print Signup Materials", Session(),
             "The sign-up preparation window"),
        Separator("UntitledSeparator2", "FileMenu"),
        // Not self-enabling, but closing a window needs nothing: enabled
        // whenever the window has a handler for it.
        Conditional("FileCloseWindow", "FileMenu", "Close Window", kOpen, "Closing the window"),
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
        Conditional("DatabaseDepartments", "DatabaseMenu", "&Departments", Session(), "The department editor"),
        Conditional("DatabaseActivities", "DatabaseMenu", "Activities", Session(kActivityRight),
                    "The activity editor"),
        Conditional("DatabaseActivityCategories", "DatabaseMenu", "Activity Categories", Session(kActivityRight),
                    "The activity category editor"),
        Conditional("DatabaseLocations", "DatabaseMenu", "Locations", Session(), "The location editor"),
        Conditional("DatabaseAreas", "DatabaseMenu", "Areas", Session(), "The area editor"),
        Conditional("DatabaseTravelRules", "DatabaseMenu", "Travel Rules", Session(), "The travel rule editor"),
        Conditional("DatabasePeriods", "DatabaseMenu", "Periods", Session(), "The period editor"),
        Conditional("DatabaseUnits", "DatabaseMenu", "Unit<>", Session(), "The unit editor", &Data::UnitWordPlural),
        Conditional("DatabaseBunk", "DatabaseMenu", "Bunk<>", Session(), "The bunk editor", &Data::BunkWordPlural),
        Conditional("DatabasePeople", "DatabaseMenu", "People (Staff && Campers)", Session(), "The person editor"),
        Item("DatabaseTimeOffPlans", "DatabaseMenu", "Time Off Plans", Session(), "The time-off plan editor"),
        Conditional("DatabaseEventTypes", "DatabaseMenu", "Event Types", Session(), "The event type editor"),
        Item("DatabaseSessions", "DatabaseMenu", "Sessions", Session(), "The session editor"),
        Item("DatabaseSignupDescriptions", "DatabaseMenu", "Signup Descriptions", Session(),
             "The sign-up description editor"),
        Conditional("DatabaseSchedulingParameters", "DatabaseMenu", "Scheduling Parameters", Session(),
                    "The scheduling parameters window"),
        Conditional("DatabaseCustomRules", "DatabaseMenu", "Custom Rules", Session(), "The custom rule editor"),
        Separator("UntitledSeparator1", "DatabaseMenu"),
        Conditional("DatabaseUsers", "DatabaseMenu", "&Users", Session(kAdminRight), "The user account editor"),
        Conditional("DatabaseCustomize", "DatabaseMenu", "&Configure", Session(kAdminRight),
                    "The database settings window"),
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule", kOpen, "Opening another schedule database"),

        // Scheduling
        TopMenu("SchedulingMenu", "&Scheduling"),
        Item("SchedulingScan", "SchedulingMenu", "Scan", Session(), "The scan window"),
        Item("SchedulingSignupMaterials", "SchedulingMenu", "Prepare Signups", Session(),
             "The sign-up preparation window"),
        Submenu("SchedulingEnterRequests", "SchedulingMenu", "Enter Requests"),
        Conditional("RequestsSingleChoice", "SchedulingEnterRequests", "Single Choices", Session(kUpdateRight),
                    "The single-choice request entry"),
        Conditional("RequestsMultipleChoices", "SchedulingEnterRequests", "Multiple Choices", Session(kUpdateRight),
                    "The multiple-choice request entry"),
        Item("SchedulingScheduleCampers", "SchedulingMenu", "Schedule Campers", Session(), "The camper scheduler"),
        Conditional("SchedulingCamperAuthorizations", "SchedulingMenu", "Camper Qualifications", Session(),
                    "The camper qualifications window"),
        Conditional("SchedulingBatchEvents", "SchedulingMenu", "Batch Events", Session(kUpdateRight),
                    "The batch event editor"),
        // The handler also turns away a user restricted to a department.
        Conditional("SchedulingSpecial", "SchedulingMenu", "Special Functions", Session(kAdminUpdate),
                    "The season maintenance window"),
        Item("SchedulingBestFacilities", "SchedulingMenu", "Best Facilities", Session(), "The best facilities window"),
        Item("SchedulingTimeOff", "SchedulingMenu", "Time Off", Session(), "The time-off window"),
        Conditional("SchedulingCounselorFollow", "SchedulingMenu", "Counselor Follow", Session(kUpdateRight),
                    "The counselor follow window"),
        // Resolving the reports there changes people's records.
        Conditional("SchedulingMissingCampers", "SchedulingMenu", "Missing Campers && Staff", Session(kAdminUpdate),
                    "The missing persons log"),
        Item("SchedulingSignOut", "SchedulingMenu", "Check Out", Session(), "The check-out window"),
        Item("SchedulingCheckIn", "SchedulingMenu", "Check In", Session(), "The check-in window"),

        // Tools
        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsLog", "ToolsMenu", "&Log / Undo", Session(), "The change log"),
        Item("ToolsOptions", "ToolsMenu", "&Options", kOpen, "The options window"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password", Session(), "The password window"),
        Separator("UntitledSeparator3", "ToolsMenu"),
        Item("ToolsSendSlackMessage", "ToolsMenu", "Send Slack Message", Session(), "The Slack message window"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates", kOpen, "The version check"),
        // Deletes cached rows only: a session, no right.
        Item("ToolsResetEventQualityCache", "ToolsMenu", "Reset Event Quality Cache", Session(),
             "Resetting the event quality cache"),
        Item("ToolsCheckDatabase", "ToolsMenu", "Validate Database", Session(), "The database check"),
        Conditional("ToolsRepairDatabase", "ToolsMenu", "Repair Database", Session(kAdminUpdate),
                    "The database repair"),
        Conditional("ToolsInitViews", "ToolsMenu", "Init Views", Session(kAdminRight), "Recreating the views"),
        Conditional("ToolsInitProcedures", "ToolsMenu", "Init Procedures", Session(kAdminRight),
                    "Recreating the stored functions"),
        // Rewrites and deletes events, like Repair Database.
        Conditional("ToolsFixEventsDayofCamp", "ToolsMenu", "Fix Events Day of Camp", Session(kAdminUpdate),
                    "Fixing the days of camp"),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration", Session(), "The Slack integration window"),
        Item("ToolsNewDatabase", "ToolsMenu", "New Schedule", kOpen, "The new schedule window"),
        Item("ToolsCamperView", "ToolsMenu", "Camper View", Session(), "The camper view"),

        // Help
        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick", kOpen, "The About window"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates", kOpen, "The version check"),
    };
}

// Builds the table of the smaller menu bar. Apart from ToolsOutofCamporActivities its names also
// occur in the main table, but captions may differ: ToolsLog reads "&Log" here and "&Log / Undo"
// there.
std::vector<MenuEntry> MakeMedTable()
{
    // No entry here is conditional, so the items stay enabled before login and the needs of those
    // made with Session() have to be checked when the command is chosen. The Edit menu repeats the
    // main table's entry for entry; a new caption or shortcut there has to be made in both places.
    // ToolsOutofCamporActivities has the same needs and work text as SchedulingCheckIn in the main
    // table.
    return {
        TopMenu("FileMenu", "&File"),
        Item("FileLogin", "FileMenu", "&Login", kOpen, "The login window"),
        Item("FileChangePassword", "FileMenu", "Change Password", Session(), "The password window"),
        Item("FilePrintReports", "FileMenu", "Print Reports && Schedules", Session(), "The reports window"),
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
        Item("DatabaseSelectConnect", "DatabaseMenu", "Select Schedule", kOpen, "Opening another schedule database"),

        TopMenu("ToolsMenu", "&Tools"),
        Item("ToolsOutofCamporActivities", "ToolsMenu", "Out of Camp or Activities", Session(),
             "The check-in window"),
        Item("ToolsLog", "ToolsMenu", "&Log", Session(), "The change log"),
        Item("ToolsOptions", "ToolsMenu", "&Options", kOpen, "The options window"),
        Item("ToolsChangePassword", "ToolsMenu", "Change Password", Session(), "The password window"),
        Item("ToolsSlackIntegration", "ToolsMenu", "Slack Integration", Session(), "The Slack integration window"),
        Item("ToolsUpdateProgram", "ToolsMenu", "Check for Updates", kOpen, "The version check"),

        TopMenu("HelpMenu", "&Help"),
        Item("HelpAbout", "HelpMenu", "&About Brellwick", kOpen, "The About window"),
        Item("HelpCheckForUpdates", "HelpMenu", "Check for updates", kOpen, "The version check"),
    };
}

}  // namespace

// Callers get a reference to one shared table that lasts until the program shuts down, so they may
// keep it or point into it. It is const: whatever changes while the program runs, such as whether
// an entry is enabled at the moment, has to be kept outside the table.
const std::vector<MenuEntry>& MainMenuTable()
{
    // Built on the first call and reused afterwards. The language guarantees that this happens
    // once, even if two threads arrive together, and waiting for the first call avoids depending
    // on the order in which globals in other source files are set up.
    static const std::vector<MenuEntry> table = MakeMainTable();
    return table;
}

// Works like MainMenuTable() but holds its own, independent table. Names such as FileLogin occur
// in both, so a name identifies an entry only together with the table it was looked up in.
const std::vector<MenuEntry>& MedMenuTable()
{
    // Separate from the main table's static, so a program that shows only one of the menu bars
    // never builds the other.
    static const std::vector<MenuEntry> table = MakeMedTable();
    return table;
}

}  // namespace Menus
