// The two menu bars: their trees as built for a window, which entries enable
// themselves and which follow the session, and the dispatch that refuses a
// command whose needs are missing however it was triggered.

#include "ui/app/Menus.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/VersionCheck.h"
#include "support/DatabaseFixture.h"
#include "support/LimitedAccount.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/About.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/dialogs/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>

namespace {

using Menus::EntryKind;

// ---------------------------------------------------------------- helpers

struct Row {
    // ExpectRows compares this against the name of the menu action one level up, so an entry that
    // moved to another menu shows as a changed row even if its caption and shortcut are the same.
    QString Parent;  // empty on the bar
    QString Name;
    QString Caption;   // the action's text ("" for separators)
    QString Shortcut;  // portable text, "" for none
    // Walk works this out from the built action itself and not from the table, so a bar built
    // differently from what its table says is noticed.
    EntryKind Kind;
    // A QAction carries no such flag, so Walk copies it from the table entry of the same name. It
    // is false for an action whose name the table does not hold.
    bool AutoEnable;
};

// GoogleTest prints the two rows of a failed EXPECT_EQ with this, and finds it because it stands
// in the same namespace as Row. A row reads like FileMenu > FilePrint "Print" [Ctrl+P], followed
// by the kind as a number and the flag as 0 or 1. An entry of the bar itself starts with nothing
// before the arrow.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.Parent.toStdString() << " > " << row.Name.toStdString() << " \"" << row.Caption.toStdString()
               << "\" [" << row.Shortcut.toStdString() << "] kind " << int(row.Kind) << " auto " << row.AutoEnable;
}

// ExpectRows needs this for its EXPECT_EQ. All six fields take part, so a field added to Row has
// to be added here as well, or rows that differ only in that field would count as equal.
bool operator==(const Row& a, const Row& b)
{
    return a.Parent == b.Parent && a.Name == b.Name && a.Caption == b.Caption && a.Shortcut == b.Shortcut &&
           a.Kind == b.Kind && a.AutoEnable == b.AutoEnable;
}

// Reads the built bar back: every action in screen order, each menu's entries
// right after it.
void Walk(const QList<QAction*>& actions, const QString& parent, const std::vector<Menus::MenuEntry>& table,
          std::vector<Row>& rows)
{
    for (QAction* action : actions) {
        // The object name is the one link between an action and its table entry. Separators have
        // names of their own too, such as UntitledSeparator0, so they are looked up in the same
        // way as commands.
        const Menus::MenuEntry* entry = Menus::FindEntry(table, action->objectName());
        // An action that is no separator, opens no menu and has no quit role stays a plain item. A
        // menu is told from a submenu by depth alone: FileMenu is met with an empty parent and
        // becomes Menu, while FileImport is met with the parent FileMenu and becomes Submenu.
        EntryKind kind = EntryKind::Item;
        if (action->isSeparator())
            kind = EntryKind::Separator;
        else if (action->menu())
            kind = parent.isEmpty() ? EntryKind::Menu : EntryKind::Submenu;
        else if (action->menuRole() == QAction::QuitRole)
            kind = EntryKind::Quit;
        // The caption is taken raw, with its ampersands, so the expected tables hold "E&xit" and
        // "Print Reports && Schedules" as Qt gets them. The shortcut is read in its portable form
        // because the native form differs between platforms and the tables say "Ctrl+P".
        rows.push_back({parent, action->objectName(), action->text(),
                        action->shortcut().toString(QKeySequence::PortableText), kind,
                        entry ? entry->AutoEnable : false});
        // Descending right after the action's own row gives the order of the expected tables:
        // FileImport is row 6 of the main bar, its five imports are rows 7 to 11, and FileExport
        // follows as row 12. The action's name becomes the parent of the rows below it.
        if (QMenu* menu = action->menu()) Walk(menu->actions(), action->objectName(), table, rows);
    }
}

// The bar's own actions start the walk with an empty parent, which is how Walk recognizes the top
// level. The result depends on the built bar and on the table given, so the table must be the one
// the bar was built from.
std::vector<Row> ReadBar(QMenuBar* bar, const std::vector<Menus::MenuEntry>& table)
{
    std::vector<Row> rows;
    Walk(bar->actions(), QString(), table, rows);
    return rows;
}

void ExpectRows(const std::vector<Row>& expected, const std::vector<Row>& actual)
{
    // The sizes are checked first because the loop indexes both lists with one counter. ASSERT_EQ
    // leaves this helper only: the calling test goes on after a mismatch in length.
    ASSERT_EQ(expected.size(), actual.size());
    // Each differing row is reported with its index. One entry inserted near the top therefore
    // shows up as a different length, while two swapped entries show up as two differing rows.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], actual[i]) << "row " << i;
}

constexpr auto M = EntryKind::Menu;
constexpr auto S = EntryKind::Submenu;
constexpr auto I = EntryKind::Item;
constexpr auto X = EntryKind::Separator;
constexpr auto Q = EntryKind::Quit;

// The scheduling window's bar, top to bottom. The staff imports, Fix Events
// Day of Camp and Missing Campers & Staff follow the session.
const std::vector<Row> kMainRows = {
    {"", "FileMenu", "&File", "", M, true},
    {"FileMenu", "FileNewWindow", "New Window", "", I, true},
    {"FileMenu", "UntitledSeparator", "", "", X, true},
    {"FileMenu", "FileOpenDatabase", "Open Schedule", "", I, true},
    {"FileMenu", "FileLogin", "&Login", "", I, true},
    {"FileMenu", "FileChangePassword", "Change Password", "", I, true},
    {"FileMenu", "FileImport", "Import", "", S, true},
    {"FileImport", "ImportStaffNames", "Staff Names...", "", I, false},
    {"FileImport", "ImportStaffSkills", "Staff Skills...", "", I, false},
    {"FileImport", "ImportCamperNames", "Camper Names...", "", I, false},
    {"FileImport", "ImportMedications", "Medications...", "", I, false},
    {"FileImport", "ImportDietaryInformation", "Dietary Information...", "", I, true},
    {"FileMenu", "FileExport", "Export", "", S, true},
    {"FileExport", "ExportDietaryInformation", "Dietary Information", "", I, true},
    {"FileExport", "ExportScheduleData", "Schedule Data", "", I, true},
    {"FileMenu", "UntitledSeparator0", "", "", X, true},
    {"FileMenu", "FilePrint", "Print", "Ctrl+P", I, true},
    {"FileMenu", "FilePrintReports", "Print Reports && Schedules", "", I, true},
    {"FileMenu", "FilePrintSignupMaterials", "Print Signup Materials", "", I, true},
    {"FileMenu", "UntitledSeparator2", "", "", X, true},
    {"FileMenu", "FileCloseWindow", "Close Window", "", I, false},
    {"FileMenu", "FileQuit", "E&xit", "", Q, true},
    {"", "EditMenu", "&Edit", "", M, true},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", I, true},
    {"EditMenu", "UntitledMenu1", "", "", X, true},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", I, true},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", I, true},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", I, true},
    {"EditMenu", "EditClear", "&Delete", "", I, true},
    {"EditMenu", "UntitledMenu0", "", "", X, true},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", I, true},
    {"", "DatabaseMenu", "Supporting &Data", "", M, true},
    {"DatabaseMenu", "DatabaseDepartments", "&Departments", "", I, false},
    {"DatabaseMenu", "DatabaseActivities", "Activities", "", I, false},
    {"DatabaseMenu", "DatabaseActivityCategories", "Activity Categories", "", I, false},
    {"DatabaseMenu", "DatabaseLocations", "Locations", "", I, false},
    {"DatabaseMenu", "DatabaseAreas", "Areas", "", I, false},
    {"DatabaseMenu", "DatabaseTravelRules", "Travel Rules", "", I, false},
    {"DatabaseMenu", "DatabasePeriods", "Periods", "", I, false},
    {"DatabaseMenu", "DatabaseUnits", "Unit<>", "", I, false},
    {"DatabaseMenu", "DatabaseBunk", "Bunk<>", "", I, false},
    {"DatabaseMenu", "DatabasePeople", "People (Staff && Campers)", "", I, false},
    {"DatabaseMenu", "DatabaseTimeOffPlans", "Time Off Plans", "", I, true},
    {"DatabaseMenu", "DatabaseEventTypes", "Event Types", "", I, false},
    {"DatabaseMenu", "DatabaseSessions", "Sessions", "", I, true},
    {"DatabaseMenu", "DatabaseSignupDescriptions", "Signup Descriptions", "", I, true},
    {"DatabaseMenu", "DatabaseSchedulingParameters", "Scheduling Parameters", "", I, false},
    {"DatabaseMenu", "DatabaseCustomRules", "Custom Rules", "", I, false},
    {"DatabaseMenu", "UntitledSeparator1", "", "", X, true},
    {"DatabaseMenu", "DatabaseUsers", "&Users", "", I, false},
    {"DatabaseMenu", "DatabaseCustomize", "&Configure", "", I, false},
    {"DatabaseMenu", "DatabaseSelectConnect", "Select Schedule", "", I, true},
    {"", "SchedulingMenu", "&Scheduling", "", M, true},
    {"SchedulingMenu", "SchedulingScan", "Scan", "", I, true},
    {"SchedulingMenu", "SchedulingSignupMaterials", "Prepare Signups", "", I, true},
    {"SchedulingMenu", "SchedulingEnterRequests", "Enter Requests", "", S, true},
    {"SchedulingEnterRequests", "RequestsSingleChoice", "Single Choices", "", I, false},
    {"SchedulingEnterRequests", "RequestsMultipleChoices", "Multiple Choices", "", I, false},
    {"SchedulingMenu", "SchedulingScheduleCampers", "Schedule Campers", "", I, true},
    {"SchedulingMenu", "SchedulingCamperAuthorizations", "Camper Qualifications", "", I, false},
    {"SchedulingMenu", "SchedulingBatchEvents", "Batch Events", "", I, false},
    {"SchedulingMenu", "SchedulingSpecial", "Special Functions", "", I, false},
    {"SchedulingMenu", "SchedulingBestFacilities", "Best Facilities", "", I, true},
    {"SchedulingMenu", "SchedulingTimeOff", "Time Off", "", I, true},
    {"SchedulingMenu", "SchedulingCounselorFollow", "Counselor Follow", "", I, false},
    {"SchedulingMenu", "SchedulingMissingCampers", "Missing Campers && Staff", "", I, false},
    {"SchedulingMenu", "SchedulingSignOut", "Check Out", "", I, true},
    {"SchedulingMenu", "SchedulingCheckIn", "Check In", "", I, true},
    {"", "ToolsMenu", "&Tools", "", M, true},
    {"ToolsMenu", "ToolsLog", "&Log / Undo", "", I, true},
    {"ToolsMenu", "ToolsOptions", "&Options", "", I, true},
    {"ToolsMenu", "ToolsChangePassword", "Change Password", "", I, true},
    {"ToolsMenu", "UntitledSeparator3", "", "", X, true},
    {"ToolsMenu", "ToolsSendSlackMessage", "Send Slack Message", "", I, true},
    {"ToolsMenu", "ToolsUpdateProgram", "Check for Updates", "", I, true},
    {"ToolsMenu", "ToolsResetEventQualityCache", "Reset Event Quality Cache", "", I, true},
    {"ToolsMenu", "ToolsCheckDatabase", "Validate Database", "", I, true},
    {"ToolsMenu", "ToolsRepairDatabase", "Repair Database", "", I, false},
    {"ToolsMenu", "ToolsInitViews", "Init Views", "", I, false},
    {"ToolsMenu", "ToolsInitProcedures", "Init Procedures", "", I, false},
    {"ToolsMenu", "ToolsFixEventsDayofCamp", "Fix Events Day of Camp", "", I, false},
    {"ToolsMenu", "ToolsSlackIntegration", "Slack Integration", "", I, true},
    {"ToolsMenu", "ToolsNewDatabase", "New Schedule", "", I, true},
    {"ToolsMenu", "ToolsCamperView", "Camper View", "", I, true},
    {"", "HelpMenu", "&Help", "", M, true},
    {"HelpMenu", "HelpAbout", "&About Brellwick", "", I, true},
    {"HelpMenu", "HelpCheckForUpdates", "Check for updates", "", I, true},
};

// The medication window's bar has five menus and no Scheduling menu. Every row enables itself, in
// contrast to the main bar, and the test of this bar checks the same flag in the table directly.
// Names shared with the main bar, such as ToolsLog, can carry another caption here: "&Log" and not
// "&Log / Undo".
const std::vector<Row> kMedRows = {
    {"", "FileMenu", "&File", "", M, true},
    {"FileMenu", "FileLogin", "&Login", "", I, true},
    {"FileMenu", "FileChangePassword", "Change Password", "", I, true},
    {"FileMenu", "FilePrintReports", "Print Reports && Schedules", "", I, true},
    {"FileMenu", "FileQuit", "E&xit", "", Q, true},
    {"", "EditMenu", "&Edit", "", M, true},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", I, true},
    {"EditMenu", "UntitledMenu1", "", "", X, true},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", I, true},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", I, true},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", I, true},
    {"EditMenu", "EditClear", "&Delete", "", I, true},
    {"EditMenu", "UntitledMenu0", "", "", X, true},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", I, true},
    {"", "DatabaseMenu", "Supporting &Data", "", M, true},
    {"DatabaseMenu", "DatabaseSelectConnect", "Select Schedule", "", I, true},
    {"", "ToolsMenu", "&Tools", "", M, true},
    {"ToolsMenu", "ToolsOutofCamporActivities", "Out of Camp or Activities", "", I, true},
    {"ToolsMenu", "ToolsLog", "&Log", "", I, true},
    {"ToolsMenu", "ToolsOptions", "&Options", "", I, true},
    {"ToolsMenu", "ToolsChangePassword", "Change Password", "", I, true},
    {"ToolsMenu", "ToolsSlackIntegration", "Slack Integration", "", I, true},
    {"ToolsMenu", "ToolsUpdateProgram", "Check for Updates", "", I, true},
    {"", "HelpMenu", "&Help", "", M, true},
    {"HelpMenu", "HelpAbout", "&About Brellwick", "", I, true},
    {"HelpMenu", "HelpCheckForUpdates", "Check for updates", "", I, true},
};

// The tables below fill this by position, in the order connected, user, administrator, update,
// medical, activities. {true, 7, true, false, true} is thus user 7 on a connected database with
// the administrator and medical rights, and whatever is left off at the end is false. Reordering
// the fields would silently change the meaning of every such row.
struct Session {
    bool Connected = true;
    qint64 User = 7;
    bool Admin = false, Update = false, Medical = false, Activity = false;
};

// Writes the case into the session globals, rights included even when the user is 0, so that
// leftover rights can be tested. It does not refresh any menu: a test that looks at enabled items
// calls Menus::UpdateMenuBar afterwards. PrintPriv, SetWeeksPriv and UserDeptID are not touched,
// so the tests that need them set them separately.
void Apply(const Session& s)
{
    Data::DBConnected = s.Connected;
    Data::CurrentUserID = s.User;
    Data::AdminPriv = s.Admin;
    Data::UpdatePriv = s.Update;
    Data::MedicalPriv = s.Medical;
    Data::ActivityPriv = s.Activity;
}

// Every menu test starts and ends with nobody logged in, the program's own
// handlers and the real quit.
class MenuTest : public ::testing::Test {
protected:
    // The session, the program handlers and the quit function are shared by the whole test
    // program, so they are put back before a test as well as after it. That way a test does not
    // depend on what ran earlier.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        Data::ResetGlobals();
        // One test installs a program handler and a quit function that refer to its local
        // variables. Both have to be let go when the test ends, or a later test could call into
        // variables that no longer exist. Other shared settings, such as the update site's address
        // or a window opener, are put back by the tests that change them.
        Menus::ResetProgramHandlers();
        Menus::SetQuitFunction(nullptr);
    }

    // A main window with its bar installed.
    static std::unique_ptr<QMainWindow> MainWindow()
    {
        auto window = std::make_unique<QMainWindow>();
        // The window takes ownership of the bar, so destroying the window ends both. The window is
        // not shown here: tests that depend on focus or visibility show it themselves.
        window->setMenuBar(Menus::BuildMainMenuBar(window.get()));
        return window;
    }

    // Binds a handler that counts its calls to every command of the table.
    static void HandleEverything(QWidget* window, const std::vector<Menus::MenuEntry>& table,
                                 std::shared_ptr<QStringList> calls)
    {
        for (const Menus::MenuEntry& entry : table) {
            // Menus, submenus and separators are not commands, so they get no handler.
            if (entry.Kind != EntryKind::Item && entry.Kind != EntryKind::Quit) continue;
            const QString name = QString::fromLatin1(entry.Name);
            // The name and the shared pointer are captured by value because the handlers outlive
            // this function. The list stays alive as long as a handler holds it, which is why
            // callers that don't care about the calls can pass a fresh list and forget it.
            Menus::AddHandler(window, name, [calls, name] {
                *calls << name;
                // RunCommand hands a handler's result back to its caller, so true here is what the
                // dispatch tests see as a command that ran.
                return true;
            });
        }
    }

    static std::set<std::string> EnabledItems(QMenuBar* bar, const std::vector<Menus::MenuEntry>& table)
    {
        // Collects the names as the actions stand at the moment, without a refresh. Quit is left
        // out together with menus and separators, which matches the expected sets, as they are
        // built from rows of kind Item.
        std::set<std::string> names;
        for (const Menus::MenuEntry& entry : table) {
            if (entry.Kind != EntryKind::Item) continue;
            if (Menus::FindAction(bar, QString::fromLatin1(entry.Name))->isEnabled()) names.insert(entry.Name);
        }
        return names;
    }
};

// ---------------------------------------------------------------- the trees

TEST_F(MenuTest, MainBarIsBuiltEntryByEntryInScreenOrder)
{
    auto window = MainWindow();
    // The expected rows are written out and not derived from the table, so a changed name,
    // caption, shortcut, order or flag in the table fails here. A new command of this bar needs a
    // row in kMainRows and, unless it belongs to the Edit menu, one in kCommandRows.
    ExpectRows(kMainRows, ReadBar(window->menuBar(), Menus::MainMenuTable()));
}

TEST_F(MenuTest, MedicationBarIsBuiltEntryByEntryInScreenOrder)
{
    QMainWindow window;
    window.setMenuBar(Menus::BuildMedMenuBar(&window));
    ExpectRows(kMedRows, ReadBar(window.menuBar(), Menus::MedMenuTable()));
    // This covers the menus and separators too, not just the commands.
    for (const Menus::MenuEntry& entry : Menus::MedMenuTable()) EXPECT_TRUE(entry.AutoEnable) << entry.Name;
}

TEST_F(MenuTest, EveryActionCarriesItsNameAndIsFoundAnywhereInTheTree)
{
    auto window = MainWindow();
    QMenuBar* bar = window->menuBar();
    for (const Menus::MenuEntry& entry : Menus::MainMenuTable()) {
        const QString name = QString::fromLatin1(entry.Name);
        QAction* action = Menus::FindAction(bar, name);
        ASSERT_NE(action, nullptr) << entry.Name;
        EXPECT_EQ(action->objectName(), name);
        // For an action this is its own visible property and not whether it is on the screen, so
        // it holds although the window was never shown.
        EXPECT_TRUE(action->isVisible()) << entry.Name;
        // The lookup through Qt's object tree has to give the same action as Menus::FindAction.
        // Code that holds just the window can then find an item with findChild on the menu bar, at
        // any depth.
        EXPECT_EQ(bar->findChild<QAction*>(name), action) << entry.Name;
    }
    // Two levels down, below File and Import.
    QAction* medications = bar->findChild<QAction*>(QStringLiteral("ImportMedications"));
    ASSERT_NE(medications, nullptr);
    // Each submenu is the child of the menu that contains it, and each item the child of its own
    // menu. findChild descends along this chain, so an action with a parent outside the bar would
    // no longer be found from it.
    EXPECT_EQ(medications->parent(), bar->findChild<QMenu*>(QStringLiteral("FileImport")));
    EXPECT_EQ(bar->findChild<QMenu*>(QStringLiteral("FileImport"))->parent(),
              bar->findChild<QMenu*>(QStringLiteral("FileMenu")));
    // Same caption, two items.
    EXPECT_NE(Menus::FindAction(bar, QStringLiteral("FileChangePassword")),
              Menus::FindAction(bar, QStringLiteral("ToolsChangePassword")));
}

TEST_F(MenuTest, EachWindowGetsABarOfItsOwn)
{
    auto first = MainWindow();
    auto second = MainWindow();
    ASSERT_NE(first->menuBar(), second->menuBar());
    EXPECT_EQ(first->menuBar()->parent(), first.get());
    // Here both sides are built bars, so the comparison shows that the second build gives the same
    // result as the first and that the first bar is still whole after it.
    ExpectRows(ReadBar(first->menuBar(), Menus::MainMenuTable()), ReadBar(second->menuBar(), Menus::MainMenuTable()));

    // A command chosen in one window goes to that window's handler only.
    auto calls = std::make_shared<QStringList>();
    // Both windows bind the same command name. The bindings must not replace each other, since a
    // handler belongs to the window it was added for.
    Menus::AddHandler(first.get(), QStringLiteral("FileNewWindow"), [calls] {
        *calls << QStringLiteral("first");
        return true;
    });
    Menus::AddHandler(second.get(), QStringLiteral("FileNewWindow"), [calls] {
        *calls << QStringLiteral("second");
        return true;
    });
    Menus::FindAction(second->menuBar(), QStringLiteral("FileNewWindow"))->trigger();
    // Comparing the whole list rules out two mistakes at once: the first window's handler being
    // called, and the second one's being called more than once.
    EXPECT_EQ(*calls, QStringList{QStringLiteral("second")});
}

TEST_F(MenuTest, CaptionsShowOneAmpersandAndAccessKeysOnlyWhereMarked)
{
    struct Case {
        const char* name;
        const char* shown;
        QKeySequence accessKey;
    };
    // A doubled ampersand stands for one shown ampersand and gives no access key, while a single
    // one marks the letter after it: "E&xit" shows as Exit with Alt+X, and "Cu&t" as Cut with
    // Alt+T. The last two rows differ only in the case of one letter and are two separate items.
    const Case cases[] = {
        {"FilePrintReports", "Print Reports & Schedules", QKeySequence()},
        {"DatabasePeople", "People (Staff & Campers)", QKeySequence()},
        {"SchedulingMissingCampers", "Missing Campers & Staff", QKeySequence()},
        {"FileQuit", "Exit", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"DatabaseMenu", "Supporting Data", QKeySequence(Qt::ALT | Qt::Key_D)},
        {"EditCut", "Cut", QKeySequence(Qt::ALT | Qt::Key_T)},
        {"ToolsUpdateProgram", "Check for Updates", QKeySequence()},
        {"HelpCheckForUpdates", "Check for updates", QKeySequence()},
    };
    auto window = MainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* action = Menus::FindAction(window->menuBar(), QLatin1String(c.name));
        EXPECT_EQ(Menus::DisplayCaption(action->text()), QLatin1String(c.shown));
        EXPECT_EQ(QKeySequence::mnemonic(action->text()), c.accessKey);
    }
}

// ---------------------------------------------------------------- enabling

struct EnablingCase {
    const char* what;
    Session session;
    std::vector<const char*> enabled;  // of the items that follow the session
};

// An item that enables itself still follows the session when its command
// needs a right: it is enabled only for a user who holds it.
const std::set<std::string> kSelfEnablingWithARight = {"ImportDietaryInformation"};

// These twelve items need a connected database and a logged-in user but no right.
const std::vector<const char*> kAnySession = {
    "DatabaseDepartments", "DatabaseLocations",     "DatabaseAreas",
    "DatabaseTravelRules", "DatabasePeriods",       "DatabaseUnits",
    "DatabaseBunk",        "DatabasePeople",        "DatabaseEventTypes",
    "DatabaseSchedulingParameters", "DatabaseCustomRules", "SchedulingCamperAuthorizations",
};
// The administrator right is enough for these, with or without the update right.
const std::vector<const char*> kAdmin = {"DatabaseUsers", "DatabaseCustomize", "ToolsInitViews",
                                         "ToolsInitProcedures"};
// Both rights are needed at once: the cases with just one of the two leave this group out.
const std::vector<const char*> kAdminUpdate = {"SchedulingSpecial",       "ImportCamperNames",
                                               "ToolsRepairDatabase",     "ImportStaffNames",
                                               "ImportStaffSkills",       "ToolsFixEventsDayofCamp",
                                               "SchedulingMissingCampers"};
// ImportDietaryInformation is marked as enabling itself in kMainRows, but it has to be listed here
// because its command needs the update right. The set of self-enabling items leaves it out for the
// same reason.
const std::vector<const char*> kUpdate = {"SchedulingBatchEvents", "SchedulingCounselorFollow",
                                          "RequestsSingleChoice", "RequestsMultipleChoices",
                                          "ImportDietaryInformation"};
// The administrator right does not include these. An administrator who also has the update right
// still lacks both items.
const std::vector<const char*> kActivity = {"DatabaseActivities", "DatabaseActivityCategories"};

// FileCloseWindow goes into every result because it does not enable itself and so is missing from
// the self-enabling set, yet it is enabled in each session. Join({}) is therefore one name, and
// Join({kAnySession, kAdmin}) is 1 + 12 + 4 = 17.
std::vector<const char*> Join(std::initializer_list<std::vector<const char*>> groups)
{
    std::vector<const char*> all{"FileCloseWindow"};  // needs nothing
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

TEST_F(MenuTest, ItemsThatDoNotEnableThemselvesFollowConnectionLoginAndRights)
{
    // The second and third cases keep all rights set while the login or the connection is missing,
    // so rights alone must enable nothing. In the last case every item that follows the session is
    // on.
    const std::vector<EnablingCase> cases = {
        {"nobody, not connected", {false, 0}, Join({})},
        {"connected, nobody logged in (rights left over)", {true, 0, true, true, true, true}, Join({})},
        {"logged in, database not connected", {false, 7, true, true, true, true}, Join({})},
        {"logged in without rights", {true, 7}, Join({kAnySession})},
        {"administrator without update", {true, 7, true}, Join({kAnySession, kAdmin})},
        {"administrator with update",
         {true, 7, true, true},
         Join({kAnySession, kAdmin, kAdminUpdate, kUpdate})},
        {"administrator with medical", {true, 7, true, false, true}, Join({kAnySession, kAdmin, {"ImportMedications"}})},
        {"update only", {true, 7, false, true}, Join({kAnySession, kUpdate})},
        {"medical only", {true, 7, false, false, true}, Join({kAnySession})},
        {"activities only", {true, 7, false, false, false, true}, Join({kAnySession, kActivity})},
        {"every right",
         {true, 7, true, true, true, true},
         Join({kAnySession, kAdmin, kAdminUpdate, kUpdate, kActivity, {"ImportMedications"}})},
    };

    auto window = MainWindow();
    // An item that nothing can handle stays disabled whatever the session is. With a handler bound
    // to every command, the result depends on the connection, the login and the rights alone.
    HandleEverything(window.get(), Menus::MainMenuTable(), std::make_shared<QStringList>());
    std::set<std::string> selfEnabling;
    for (const Row& row : kMainRows) {
        // Built from the expected rows, not from the table under test, so a flag changed in the
        // table cannot change the expectation along with it.
        if (row.AutoEnable && row.Kind == I && !kSelfEnablingWithARight.count(row.Name.toStdString()))
            selfEnabling.insert(row.Name.toStdString());
    }
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.session);
        Menus::UpdateMenuBar(window->menuBar());
        std::set<std::string> expected = selfEnabling;
        // The expected set is the self-enabling items plus the case's own. Because whole sets are
        // compared, an item enabled by mistake fails just as one that is missing does.
        for (const char* name : c.enabled) expected.insert(name);
        EXPECT_EQ(EnabledItems(window->menuBar(), Menus::MainMenuTable()), expected);
        // The function behind it gives the same answer.
        for (const Menus::MenuEntry& entry : Menus::MainMenuTable()) {
            if (entry.Kind != I) continue;
            // The bar and the rule function are checked against one expected set, so that they
            // cannot drift apart. Code that asks the function directly gets the same answer as a
            // user who looks at the menu.
            EXPECT_EQ(Menus::IsEnabled(entry, Menus::SessionState::Current(), true), expected.count(entry.Name) == 1)
                << entry.Name;
        }
    }
}

TEST_F(MenuTest, AnItemNothingCanHandleStaysDisabledUntilAHandlerIsBound)
{
    auto window = MainWindow();
    // With every right held, a missing handler is the one reason left for an item to be disabled.
    Apply({true, 7, true, true, true, true});
    // Without the program's "not available yet" handlers nothing handles these two.
    Menus::SetProgramHandler(QStringLiteral("FileNewWindow"), nullptr);
    // Null removes the program's handler. The pair covers both kinds of item: FileNewWindow
    // enables itself and DatabaseUsers follows the session.
    Menus::SetProgramHandler(QStringLiteral("DatabaseUsers"), nullptr);
    QMenuBar* bar = window->menuBar();
    Menus::UpdateMenuBar(bar);
    QAction* newWindow = Menus::FindAction(bar, QStringLiteral("FileNewWindow"));
    QAction* users = Menus::FindAction(bar, QStringLiteral("DatabaseUsers"));
    EXPECT_FALSE(newWindow->isEnabled());
    EXPECT_FALSE(users->isEnabled());
    // What the program itself handles is there from the start.
    EXPECT_TRUE(Menus::FindAction(bar, QStringLiteral("FileQuit"))->isEnabled());
    EXPECT_TRUE(Menus::FindAction(bar, QStringLiteral("HelpAbout"))->isEnabled());
    EXPECT_TRUE(Menus::FindAction(bar, QStringLiteral("ToolsFixEventsDayofCamp"))->isEnabled());

    Menus::AddHandler(window.get(), QStringLiteral("FileNewWindow"), [] { return true; });
    Menus::AddHandler(window.get(), QStringLiteral("DatabaseUsers"), [] { return true; });
    // There is no UpdateMenuBar between binding and checking: adding a handler has to refresh the
    // items by itself, or a window that binds its handlers late would show them grey until a menu
    // opens.
    EXPECT_TRUE(newWindow->isEnabled());
    EXPECT_TRUE(users->isEnabled());

    // Passing null takes the window's binding away. As the program's handler is gone too, nothing
    // is left to handle the command and the item is disabled again at once.
    Menus::AddHandler(window.get(), QStringLiteral("FileNewWindow"), nullptr);
    EXPECT_FALSE(newWindow->isEnabled());
}

TEST_F(MenuTest, UnitAndBunkCaptionsTakeThePluralWordsOnceASessionIsOpenAndKeepThem)
{
    auto window = MainWindow();
    QMenuBar* bar = window->menuBar();
    QAction* units = Menus::FindAction(bar, QStringLiteral("DatabaseUnits"));
    QAction* bunks = Menus::FindAction(bar, QStringLiteral("DatabaseBunk"));
    // The words are in place before the session is, so the first check shows that the captions
    // wait for the connection and not merely for the words.
    Data::UnitWordPlural = QStringLiteral("Villages");
    Data::BunkWordPlural = QStringLiteral("Cabins & Tents");

    Apply({false, 7});  // not connected: nothing changes
    Menus::UpdateMenuBar(bar);
    EXPECT_EQ(units->text(), QStringLiteral("Unit<>"));
    EXPECT_EQ(bunks->text(), QStringLiteral("Bunk<>"));

    Apply({true, 7});
    Menus::UpdateMenuBar(bar);
    EXPECT_EQ(units->text(), QStringLiteral("Villages"));
    // Qt reads a single ampersand in an action's text as an access key mark, so a word that
    // contains one has to be doubled on its way into the caption. Shown, it reads as the camp
    // typed it, and it gives no access key.
    EXPECT_EQ(Menus::DisplayCaption(bunks->text()), QStringLiteral("Cabins & Tents"));
    EXPECT_TRUE(QKeySequence::mnemonic(bunks->text()).isEmpty());

    // Nobody is logged in here, but the captions must not fall back to the placeholders they had
    // at the start.
    Apply({true, 0});  // logged out
    Menus::UpdateMenuBar(bar);
    EXPECT_EQ(units->text(), QStringLiteral("Villages"));
}

TEST_F(MenuTest, ShowingAMenuBringsTheBarUpToDate)
{
    auto window = MainWindow();
    HandleEverything(window.get(), Menus::MainMenuTable(), std::make_shared<QStringList>());
    QAction* users = Menus::FindAction(window->menuBar(), QStringLiteral("DatabaseUsers"));
    // Nobody is logged in after the fixture's reset, so the item starts out disabled although it
    // has a handler.
    EXPECT_FALSE(users->isEnabled());
    Apply({true, 7, true});
    // The signal is sent directly, which does the menu's preparation without opening a popup.
    // UpdateMenuBar is not called here, so the enabled item proves that the menu itself triggers
    // the refresh.
    emit window->menuBar()->findChild<QMenu*>(QStringLiteral("DatabaseMenu"))->aboutToShow();
    EXPECT_TRUE(users->isEnabled());
}

// ---------------------------------------------------------------- the dispatch

struct RefusalCase {
    const char* command;
    Session session;
    // The text is compared with the message the user sees, so it quotes the caption as shown, with
    // one ampersand and without access key marks.
    const char* message;  // empty: the command runs
};

TEST_F(MenuTest, ACommandWhoseNeedsAreMissingRefusesWithAMessageAndRunsNothing)
{
    // When several needs are missing, one is reported, in the order connection, login, right.
    // ToolsResetEventQualityCache with {false, 0} lacks both connection and login and names the
    // database. SchedulingMissingCampers with {true, 0} lacks login and rights and names the
    // login.
    const RefusalCase cases[] = {
        {"ToolsFixEventsDayofCamp", {true, 7, false, true}, "You are not allowed to use \"Fix Events Day of Camp\"."},
        {"ToolsFixEventsDayofCamp", {true, 7, true}, "You are not allowed to use \"Fix Events Day of Camp\"."},
        {"ToolsFixEventsDayofCamp", {true, 7, true, true}, ""},
        {"ImportStaffNames", {true, 7, true}, "You are not allowed to use \"Staff Names...\"."},
        {"ImportStaffSkills", {true, 7, false, true}, "You are not allowed to use \"Staff Skills...\"."},
        {"ImportStaffSkills", {true, 7, true, true}, ""},
        {"ImportMedications", {true, 7, true, true}, "You are not allowed to use \"Medications...\"."},
        {"DatabaseActivities", {true, 7, true, true, true}, "You are not allowed to use \"Activities\"."},
        {"SchedulingMissingCampers", {true, 0}, "Nobody is logged in."},
        {"SchedulingMissingCampers", {true, 7, false, true}, "You are not allowed to use \"Missing Campers & Staff\"."},
        {"SchedulingMissingCampers", {true, 7, true, true}, ""},
        {"DatabaseUnits", {false, 7, true, true, true, true}, "No schedule database is connected."},
        // Enabled for everyone, but it writes: the right to change data.
        {"ImportDietaryInformation", {true, 7, true}, "You are not allowed to use \"Dietary Information...\"."},
        {"ImportDietaryInformation", {true, 7, false, true}, ""},
        {"ToolsResetEventQualityCache", {false, 0}, "No schedule database is connected."},
        // Needs nothing.
        {"FileLogin", {false, 0}, ""},
        {"FileCloseWindow", {false, 0}, ""},
    };
    auto window = MainWindow();
    auto calls = std::make_shared<QStringList>();
    // The counting handlers stand in for the real work, so a command that is let through does
    // nothing but add its name to the list.
    HandleEverything(window.get(), Menus::MainMenuTable(), calls);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " / " + c.message);
        calls->clear();
        Apply(c.session);
        ScopedPrompter prompter;
        const bool refused = *c.message != '\0';
        // The message is announced before the command runs, since the prompt is answered while
        // RunCommand is still at work.
        if (refused) prompter->Expect(QString::fromUtf8(c.message), 1, kIconCaution);
        EXPECT_EQ(Menus::RunCommand(window.get(), QLatin1String(c.command)), !refused);
        // A refusal must come before the handler is called. The return value alone would not show
        // a handler that ran and then reported false.
        EXPECT_EQ(calls->size(), refused ? 0 : 1);
    }
}

TEST_F(MenuTest, TheRefusalNamesWhatIsNeeded)
{
    struct Case {
        const char* command;
        Session session;
        const char* explanation;
    };
    // For a missing right the explanation names every right the command needs, including those the
    // user has: ToolsRepairDatabase asks for administrator and update although this user is an
    // administrator. For a missing login it names the command and says where to log in.
    const Case cases[] = {
        {"DatabaseUsers", {true, 7}, "It needs the administrator right."},
        {"ToolsRepairDatabase", {true, 7, true}, "It needs the administrator and update rights."},
        {"DatabaseActivityCategories", {true, 7}, "It needs the activities right."},
        {"DatabaseCustomRules", {true, 0}, "\"Custom Rules\" needs a logged-in user. Log in with File > Login."},
    };
    auto window = MainWindow();
    HandleEverything(window.get(), Menus::MainMenuTable(), std::make_shared<QStringList>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Apply(c.session);
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString());
        Menus::RunCommand(window.get(), QLatin1String(c.command));
        // This stops the test if no message came, because the next line reads the first one.
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, QString::fromUtf8(c.explanation));
    }
}

TEST_F(MenuTest, AnItemLeftEnabledFromAnEarlierSessionStillRefuses)
{
    auto window = MainWindow();
    auto calls = std::make_shared<QStringList>();
    HandleEverything(window.get(), Menus::MainMenuTable(), calls);
    Apply({true, 7, true, true});
    Menus::UpdateMenuBar(window->menuBar());
    QAction* repair = Menus::FindAction(window->menuBar(), QStringLiteral("ToolsRepairDatabase"));
    ASSERT_TRUE(repair->isEnabled());

    // The user logs out; the menu has not been shown since.
    Data::CurrentUserID = 0;
    // The globals change without a menu refresh, so the item stays enabled as in a window whose
    // menu was drawn earlier. Enabling is thus a hint to the user, and the dispatch has to check
    // the needs again for each command.
    Data::AdminPriv = Data::UpdatePriv = false;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Nobody is logged in."));
    // The item is triggered as a click or a shortcut would do it. An empty call list shows that
    // this way leads through the same check as RunCommand.
    repair->trigger();
    EXPECT_TRUE(calls->isEmpty());
}

TEST_F(MenuTest, TheWindowsHandlerComesBeforeTheProgramsAndQuitNeedsNoHandler)
{
    auto window = MainWindow();
    int quits = 0;
    // Replaces the real quit with a counter, as the real one would end the test program.
    Menus::SetQuitFunction([&quits] { ++quits; });

    EXPECT_TRUE(Menus::RunCommand(window.get(), QStringLiteral("FileQuit")));
    EXPECT_EQ(quits, 1);
    Menus::FindAction(window->menuBar(), QStringLiteral("FileQuit"))->trigger();
    EXPECT_EQ(quits, 2);

    bool windowQuit = false;
    // The assignment sets the flag and its value, true, reports the command as handled.
    Menus::AddHandler(window.get(), QStringLiteral("FileQuit"), [&windowQuit] { return windowQuit = true; });
    Menus::FindAction(window->menuBar(), QStringLiteral("FileQuit"))->trigger();
    EXPECT_TRUE(windowQuit);
    // The count stays at 2: a window with its own quit handler takes the command over completely,
    // and the program's quit does not run after it.
    EXPECT_EQ(quits, 2);

    // A program handler, replaced by the window's own.
    QStringList seen;
    // A program handler serves all windows, so it is told which one the command came from. The
    // window gets its object name before the command runs, which makes the recorded entry
    // "program:frmTest".
    Menus::SetProgramHandler(QStringLiteral("HelpAbout"), [&seen](QWidget* from) {
        seen << QStringLiteral("program:") + from->objectName();
        return true;
    });
    window->setObjectName(QStringLiteral("frmTest"));
    EXPECT_TRUE(Menus::RunCommand(window.get(), QStringLiteral("HelpAbout")));
    Menus::AddHandler(window.get(), QStringLiteral("HelpAbout"), [&seen] {
        seen << QStringLiteral("window");
        // False from the window's handler is a final answer. It is passed on by RunCommand and
        // does not make the dispatch try the program's handler next, as the list of two entries
        // shows.
        return false;
    });
    EXPECT_FALSE(Menus::RunCommand(window.get(), QStringLiteral("HelpAbout")));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("program:frmTest"), QStringLiteral("window")}));

    // Nothing handles it: nothing happens.
    Menus::SetProgramHandler(QStringLiteral("FileNewWindow"), nullptr);
    // A known command without a handler and an unknown name both end in false.
    EXPECT_FALSE(Menus::RunCommand(window.get(), QStringLiteral("FileNewWindow")));
    EXPECT_FALSE(Menus::RunCommand(window.get(), QStringLiteral("NoSuchCommand")));
}

TEST_F(MenuTest, AboutOpensFromTheMedicationBarWithoutAWindowHandler)
{
    QMainWindow window;
    window.setMenuBar(Menus::BuildMedMenuBar(&window));
    QAction* about = Menus::FindAction(window.menuBar(), QStringLiteral("HelpAbout"));
    // Neither a window handler nor a menu refresh comes before this, so the item is usable from
    // the moment the bar is built, even with nobody logged in.
    ASSERT_TRUE(about->isEnabled());
    about->trigger();
    frmAbout* shown = frmAbout::OpenInstance();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The About window is a window of its own, so it is closed here and does not stay open into
    // the next test.
    shown->close();
}

TEST_F(MenuTest, CloseWindowClosesTheWindowItCameFrom)
{
    auto first = MainWindow();
    auto second = MainWindow();
    // Both windows are shown first, because isVisible() is false for a window that was never shown
    // and the check at the end would then prove nothing about closing.
    first->show();
    second->show();
    Menus::FindAction(second->menuBar(), QStringLiteral("FileCloseWindow"))->trigger();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MenuTest, EditCommandsActOnTheFocusedTextField)
{
    auto window = MainWindow();
    auto* field = new QLineEdit(window.get());
    window->setCentralWidget(field);
    window->show();
    // The Edit commands act on the application's focus widget, and a field gets that role only in
    // an active window. The events are processed so that activation and focus have taken effect,
    // and the assertion below stops the test if they have not.
    window->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);

    field->setText(QStringLiteral("Lakeside"));
    // Each Edit command has to report true, meaning that the focused field could carry it out at
    // that point. The order of the steps matters: copying needs the selection made before it, and
    // pasting needs the copied text.
    auto run = [&](const char* command) {
        EXPECT_TRUE(Menus::RunCommand(window.get(), QLatin1String(command))) << command;
    };
    run("EditSelectAll");
    EXPECT_EQ(field->selectedText(), QStringLiteral("Lakeside"));
    // Copying comes before clearing, so the clipboard still holds "Lakeside" when the field is
    // empty. The two pastes then give "LakesideLakeside".
    run("EditCopy");
    run("EditClear");
    EXPECT_EQ(field->text(), QString());
    run("EditPaste");
    run("EditPaste");
    EXPECT_EQ(field->text(), QStringLiteral("LakesideLakeside"));
    // Undo takes back one step, the second paste, and not the whole series, so one "Lakeside"
    // remains.
    run("EditUndo");
    EXPECT_EQ(field->text(), QStringLiteral("Lakeside"));
    field->selectAll();
    run("EditCut");
    EXPECT_EQ(field->text(), QString());
}

// ---------------------------------------------------------------- every command, session by session

// The sessions of the table below, one per column.
const Session kColumns[] = {
    {false, 7, true, true, true, true},          // 0 not connected (a user and every right left over)
    {true, 0, true, true, true, true},           // 1 connected, nobody logged in (rights left over)
    {true, 7},                                   // 2 logged in without rights
    {true, 7, true},                             // 3 administrator
    {true, 7, false, true},                      // 4 update
    {true, 7, false, false, false, true},        // 5 activities
    {true, 7, false, false, true},               // 6 medical
    {true, 7, true, true},                       // 7 administrator with update
    {true, 7, true, false, true},                // 8 administrator with medical
};

// Per command of the scheduling bar (the Edit commands follow the focus, see
// below): in which sessions its item is enabled and in which the dispatch lets
// it run, '+' for yes, one character per column of kColumns.
struct CommandRow {
    // Read with the tables of column numbers in mind: the character at position 3 of both patterns
    // is the answer for kColumns[3].
    const char* name;
    const char* enabled;
    const char* runs;
};

// Each pattern has nine characters for the nine sessions, and the test indexes it with the column
// number. A session added to kColumns needs a further character in all seven patterns, or the
// index would leave the text.
constexpr const char* kAlways = "+++++++++";
constexpr const char* kLoggedIn = "..+++++++";
// Columns 3, 7 and 8 are the logged-in sessions with the administrator right. Columns 0 and 1 hold
// that right as well but stay off, since the connection or the login is missing.
constexpr const char* kAdminCol = "...+...++";
constexpr const char* kUpdateCol = "....+..+.";
constexpr const char* kActivityCol = ".....+...";
constexpr const char* kAdminUpdateCol = ".......+.";
// The medical right by itself, column 6, is not enough, and neither is administrator with update,
// column 7.
constexpr const char* kAdminMedicalCol = "........+";

// Where the two patterns differ, the item looks enabled but the dispatch still refuses: ToolsLog
// is enabled in columns 0 and 1, yet running it there gives a message about the missing connection
// or login. Where they are equal, the menu and the dispatch follow the same need.
const CommandRow kCommandRows[] = {
    {"FileNewWindow", kAlways, kAlways},
    {"FileOpenDatabase", kAlways, kAlways},
    {"FileLogin", kAlways, kAlways},
    {"FileChangePassword", kAlways, kLoggedIn},
    {"ImportStaffNames", kAdminUpdateCol, kAdminUpdateCol},
    {"ImportStaffSkills", kAdminUpdateCol, kAdminUpdateCol},
    {"ImportCamperNames", kAdminUpdateCol, kAdminUpdateCol},
    {"ImportMedications", kAdminMedicalCol, kAdminMedicalCol},
    // Enables itself, but writes people's records: only for the update right.
    {"ImportDietaryInformation", kUpdateCol, kUpdateCol},
    {"ExportDietaryInformation", kAlways, kLoggedIn},
    {"ExportScheduleData", kAlways, kLoggedIn},
    {"FilePrint", kAlways, kLoggedIn},
    {"FilePrintReports", kAlways, kLoggedIn},
    {"FilePrintSignupMaterials", kAlways, kLoggedIn},
    {"FileCloseWindow", kAlways, kAlways},
    {"FileQuit", kAlways, kAlways},
    {"DatabaseDepartments", kLoggedIn, kLoggedIn},
    {"DatabaseActivities", kActivityCol, kActivityCol},
    {"DatabaseActivityCategories", kActivityCol, kActivityCol},
    {"DatabaseLocations", kLoggedIn, kLoggedIn},
    {"DatabaseAreas", kLoggedIn, kLoggedIn},
    {"DatabaseTravelRules", kLoggedIn, kLoggedIn},
    {"DatabasePeriods", kLoggedIn, kLoggedIn},
    {"DatabaseUnits", kLoggedIn, kLoggedIn},
    {"DatabaseBunk", kLoggedIn, kLoggedIn},
    {"DatabasePeople", kLoggedIn, kLoggedIn},
    {"DatabaseTimeOffPlans", kAlways, kLoggedIn},
    {"DatabaseEventTypes", kLoggedIn, kLoggedIn},
    {"DatabaseSessions", kAlways, kLoggedIn},
    {"DatabaseSignupDescriptions", kAlways, kLoggedIn},
    {"DatabaseSchedulingParameters", kLoggedIn, kLoggedIn},
    {"DatabaseCustomRules", kLoggedIn, kLoggedIn},
    {"DatabaseUsers", kAdminCol, kAdminCol},
    {"DatabaseCustomize", kAdminCol, kAdminCol},
    {"DatabaseSelectConnect", kAlways, kAlways},
    {"SchedulingScan", kAlways, kLoggedIn},
    {"SchedulingSignupMaterials", kAlways, kLoggedIn},
    {"RequestsSingleChoice", kUpdateCol, kUpdateCol},
    {"RequestsMultipleChoices", kUpdateCol, kUpdateCol},
    {"SchedulingScheduleCampers", kAlways, kLoggedIn},
    {"SchedulingCamperAuthorizations", kLoggedIn, kLoggedIn},
    {"SchedulingBatchEvents", kUpdateCol, kUpdateCol},
    {"SchedulingSpecial", kAdminUpdateCol, kAdminUpdateCol},
    {"SchedulingBestFacilities", kAlways, kLoggedIn},
    {"SchedulingTimeOff", kAlways, kLoggedIn},
    {"SchedulingCounselorFollow", kUpdateCol, kUpdateCol},
    {"SchedulingMissingCampers", kAdminUpdateCol, kAdminUpdateCol},
    {"SchedulingSignOut", kAlways, kLoggedIn},
    {"SchedulingCheckIn", kAlways, kLoggedIn},
    {"ToolsLog", kAlways, kLoggedIn},
    {"ToolsOptions", kAlways, kAlways},
    {"ToolsChangePassword", kAlways, kLoggedIn},
    {"ToolsSendSlackMessage", kAlways, kLoggedIn},
    {"ToolsUpdateProgram", kAlways, kAlways},
    {"ToolsResetEventQualityCache", kAlways, kLoggedIn},
    {"ToolsCheckDatabase", kAlways, kLoggedIn},
    {"ToolsRepairDatabase", kAdminUpdateCol, kAdminUpdateCol},
    {"ToolsInitViews", kAdminCol, kAdminCol},
    {"ToolsInitProcedures", kAdminCol, kAdminCol},
    {"ToolsFixEventsDayofCamp", kAdminUpdateCol, kAdminUpdateCol},
    {"ToolsSlackIntegration", kAlways, kLoggedIn},
    {"ToolsNewDatabase", kAlways, kAlways},
    {"ToolsCamperView", kAlways, kLoggedIn},
    {"HelpAbout", kAlways, kAlways},
    {"HelpCheckForUpdates", kAlways, kAlways},
};

// Entries of the bar itself have no parent, hence the first test. The QByteArray makes this a
// comparison of the text, where comparing two plain character pointers would compare addresses.
bool IsEditEntry(const Menus::MenuEntry& entry) { return entry.Parent && QByteArray(entry.Parent) == "EditMenu"; }

TEST_F(MenuTest, EveryCommandIsEnabledAndRunsByConnectionLoginAndRights)
{
    // The table holds every command of the bar but the Edit ones.
    std::set<std::string> listed;
    for (const CommandRow& row : kCommandRows) listed.insert(row.name);
    for (const Menus::MenuEntry& entry : Menus::MainMenuTable()) {
        const bool command = (entry.Kind == I || entry.Kind == Q) && !IsEditEntry(entry);
        // This works in both directions: a command of the bar missing from kCommandRows fails, and
        // so does a menu, a separator or an Edit command listed there. A new command therefore
        // cannot slip in without stating who may use it.
        EXPECT_EQ(listed.count(entry.Name), command ? 1u : 0u) << entry.Name;
    }

    Menus::SetQuitFunction([] {});
    auto window = MainWindow();  // the program's own handlers only, as a window gets them
    QMenuBar* bar = window->menuBar();
    for (size_t column = 0; column < std::size(kColumns); ++column) {
        SCOPED_TRACE("session column " + std::to_string(column));
        Apply(kColumns[column]);
        Menus::UpdateMenuBar(bar);
        for (const CommandRow& row : kCommandRows)
            EXPECT_EQ(Menus::FindAction(bar, QLatin1String(row.name))->isEnabled(), row.enabled[column] == '+')
                << row.name;
    }

    // The dispatch, whatever the menu shows: a refusal is a message and no run.
    auto calls = std::make_shared<QStringList>();
    // The counting handlers are bound only now, because the first half had to see the items with
    // the handlers a window gets by default. From here on no command does its real work, so
    // running every one of them in every session has no side effects.
    HandleEverything(window.get(), Menus::MainMenuTable(), calls);
    for (size_t column = 0; column < std::size(kColumns); ++column) {
        SCOPED_TRACE("session column " + std::to_string(column));
        for (const CommandRow& row : kCommandRows) {
            Apply(kColumns[column]);
            calls->clear();
            const bool runs = row.runs[column] == '+';
            const Session& session = kColumns[column];
            // In a session that is connected and logged in, a missing right is the one reason left
            // for a refusal. This is false in columns 0 and 1, where the general message about
            // connection or login is due for every command.
            const bool rightMissing = !runs && session.Connected && session.User != 0;
            const std::string name = row.name;
            ScopedPrompter prompter;
            // Two commands answer a missing right in their own way: Counselor Follow stays silent,
            // so nothing is announced to the prompter, and Configure has its own text with the
            // stop icon. Without connection or login both give the general refusal with the
            // caution icon.
            if (rightMissing && name == "SchedulingCounselorFollow") {
                // Refused without a word.
            } else if (rightMissing && name == "DatabaseCustomize") {
                prompter->Expect(QStringLiteral("You are not authorized to customize the database"), 1, kIconStop);
            } else if (!runs) {
                prompter->ExpectPrefix(QString(), 1, kIconCaution);
            }
            EXPECT_EQ(Menus::RunCommand(window.get(), QLatin1String(row.name)), runs) << row.name;
            // One call for a command that runs and none for a refused one, including the one
            // refused silently, where no message would show a mistake.
            EXPECT_EQ(calls->size(), runs ? 1 : 0) << row.name;
        }
    }
}

TEST_F(MenuTest, NoCommandOfEitherBarIsLeftWithoutAHandler)
{
    // Whatever the program cannot do yet still answers, so every item shows
    // enabled by its rules instead of staying grey without a word.
    Apply({true, 7, true, true, true, true});
    auto scheduling = MainWindow();
    QMainWindow med;
    med.setMenuBar(Menus::BuildMedMenuBar(&med));
    // The tables are held by pointer so that each bar is checked against the entries it was built
    // from, without copying them.
    const std::pair<QMenuBar*, const std::vector<Menus::MenuEntry>*> bars[] = {
        {scheduling->menuBar(), &Menus::MainMenuTable()}, {med.menuBar(), &Menus::MedMenuTable()}};
    for (const auto& [bar, table] : bars) {
        Menus::UpdateMenuBar(bar);
        for (const Menus::MenuEntry& entry : *table) {
            // The Edit items depend on the focused text field and no field has the focus here, so
            // they would be disabled for a reason this test is not about.
            if (entry.Kind != I || IsEditEntry(entry)) continue;
            EXPECT_TRUE(Menus::FindAction(bar, QLatin1String(entry.Name))->isEnabled()) << entry.Name;
        }
    }
}

TEST_F(MenuTest, EveryCommandHasItsNeedsAndTheCommandsThatShareOneWorkNeedTheSame)
{
    // A command the table misses would never run: each item of both bars has its row.
    for (const std::vector<Menus::MenuEntry>* table : {&Menus::MainMenuTable(), &Menus::MedMenuTable()}) {
        for (const Menus::MenuEntry& entry : *table) {
            if (entry.Kind == I || entry.Kind == Q) {
                // The Edit commands and Quit are included here: they too are looked up by name
                // before they run.
                EXPECT_NE(Menus::FindCommand(QLatin1String(entry.Name)), nullptr) << entry.Name;
            }
        }
    }
    // The window runs each of these pairs with one handler body, which checks
    // the first name only: both must need the same.
    const std::pair<const char*, const char*> shared[] = {
        {"FileOpenDatabase", "DatabaseSelectConnect"},
        {"FilePrintSignupMaterials", "SchedulingSignupMaterials"},
        {"ToolsUpdateProgram", "HelpCheckForUpdates"},
        {"FileChangePassword", "ToolsChangePassword"},
        {"SchedulingCheckIn", "ToolsOutofCamporActivities"},
    };
    for (const auto& [first, second] : shared) {
        const Menus::Command* a = Menus::FindCommand(QLatin1String(first));
        const Menus::Command* b = Menus::FindCommand(QLatin1String(second));
        // Both names must be found before their needs are read through the pointers.
        ASSERT_TRUE(a && b) << first;
        // If the two needs differed, the shared handler would check the first name's and so let
        // the second command run under the wrong rule, or refuse it wrongly.
        EXPECT_EQ(a->Requires.Session, b->Requires.Session) << first << " / " << second;
        EXPECT_EQ(a->Requires.Rights, b->Requires.Rights) << first << " / " << second;
    }
    // A toolbar button that shares a menu command shares its row.
    EXPECT_EQ(Menus::FindCommand(QStringLiteral("tbPeople")), Menus::FindCommand(QStringLiteral("DatabasePeople")));

    // A name the table does not hold never runs, whoever asks.
    Apply({true, 7, true, true, true, true});
    // All rights are held and the database is connected, yet an unknown name counts as a missing
    // right. A misspelled command name is therefore refused for everyone and cannot run without a
    // check.
    EXPECT_EQ(Menus::Check(QStringLiteral("NoSuchCommand"), Menus::SessionState::Current()),
              Menus::Refusal::MissingRight);
    ScopedPrompter prompter;
    EXPECT_FALSE(Menus::Permit(nullptr, QStringLiteral("NoSuchCommand")));
}

TEST_F(MenuTest, ACommandWhoseWindowIsNotThereYetSaysSoPlainly)
{
    struct Case {
        const char* command;
        Session session;
        const char* message;
        const char* caption;  // as the explanation quotes it
    };
    // Set before the menu refresh below, which puts the word into the Bunk<> item. The explanation
    // for DatabaseBunk then quotes "Cabins", so it uses the caption the user sees and not the one
    // from the table.
    Data::BunkWordPlural = QStringLiteral("Cabins");
    const Case cases[] = {
        {"DatabaseDepartments", {true, 7}, "The department editor is not available yet.", "Departments"},
        {"DatabaseBunk", {true, 7}, "The bunk editor is not available yet.", "Cabins"},
        {"FileNewWindow", {false, 0}, "Opening a further main window is not available yet.", "New Window"},
        {"ImportStaffNames", {true, 7, true, true}, "The staff import is not available yet.", "Staff Names..."},
        {"ToolsResetEventQualityCache", {true, 7}, "Resetting the event quality cache is not available yet.",
         "Reset Event Quality Cache"},
        {"DatabaseTimeOffPlans", {true, 7}, "The time-off plan editor is not available yet.", "Time Off Plans"},
    };
    auto window = MainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Apply(c.session);
        Menus::UpdateMenuBar(window->menuBar());
        QAction* item = Menus::FindAction(window->menuBar(), QLatin1String(c.command));
        // A user cannot choose a disabled item, so the message is worth something only if the item
        // is enabled although its work is not there yet.
        ASSERT_TRUE(item->isEnabled());
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(c.message), 1, kIconNote);
        item->trigger();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        // The caption in the explanation comes without access key marks: "&Departments" in the
        // menu is quoted as Departments.
        EXPECT_EQ(prompter->Seen()[0].Explanation,
                  QStringLiteral("This version of Brellwick cannot run \"%1\" yet.").arg(QLatin1String(c.caption)));
    }

    // The medication bar names its own item.
    QMainWindow med;
    med.setMenuBar(Menus::BuildMedMenuBar(&med));
    Apply({true, 7});
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The change log is not available yet."));
        // A command that merely says it is not available reports false, so a caller can tell it
        // from one that did its work. The quoted name is "Log" here, from this window's "&Log",
        // and not the main bar's "Log / Undo".
        EXPECT_FALSE(Menus::RunCommand(&med, QStringLiteral("ToolsLog")));
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("This version of Brellwick cannot run \"Log\" yet."));
    }

    // A window's own handler takes the command over, and so does the program
    // once it has the work.
    EXPECT_TRUE(Menus::IsPlaceholder(QStringLiteral("FilePrint")));
    bool printed = false;
    // FilePrint needs a login, which it has from the session applied for the medication window
    // above, as the session belongs to the whole program and not to a window. The handler's
    // assignment sets the flag and returns true.
    Menus::AddHandler(window.get(), QStringLiteral("FilePrint"), [&printed] { return printed = true; });
    EXPECT_TRUE(Menus::RunCommand(window.get(), QStringLiteral("FilePrint")));
    EXPECT_TRUE(printed);
    // Replacing the program's own handler ends the placeholder for all windows, whereas a window's
    // handler takes over in that window. The fixture's reset puts the placeholder back after the
    // test.
    Menus::SetProgramHandler(QStringLiteral("ToolsOptions"), [](QWidget*) { return true; });
    EXPECT_FALSE(Menus::IsPlaceholder(QStringLiteral("ToolsOptions")));
    EXPECT_TRUE(Menus::RunCommand(window.get(), QStringLiteral("ToolsOptions")));
    // What the program does itself is no placeholder.
    for (const char* name : {"FileLogin", "SchedulingCheckIn", "ToolsFixEventsDayofCamp", "HelpAbout", "EditUndo"})
        EXPECT_FALSE(Menus::IsPlaceholder(QLatin1String(name))) << name;
}

TEST_F(MenuTest, SpecialFunctionsTurnsAwayAUserRestrictedToADepartment)
{
    auto window = MainWindow();
    Apply({true, 7, true, true});
    // Set after Apply, which does not touch the department. The user has both rights the command
    // needs, so what follows depends on the department alone.
    Data::UserDeptID = 4;
    Menus::UpdateMenuBar(window->menuBar());
    QAction* special = Menus::FindAction(window->menuBar(), QStringLiteral("SchedulingSpecial"));
    // The restriction is not part of the enabling rule: the item stays enabled and the command
    // itself turns the user away, with its own message and the stop icon.
    ASSERT_TRUE(special->isEnabled());
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to do these functions."), 1, kIconStop);
        special->trigger();
    }
    // Past the refusal the window opens through the opener registry.
    Data::UserDeptID = 0;
    int opened = 0;
    // The opener counts its calls and reports success, so no real window is needed to see that the
    // command got past the refusal.
    Windows::SetOpener(WindowId::Special, [&opened](QWidget*, qint64) { return ++opened > 0; });
    special->trigger();
    // The registry outlives this test and the opener refers to a local counter, so it has to be
    // removed before the counter goes away.
    Windows::SetOpener(WindowId::Special, nullptr);
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, LoginLogsOutClearsTheStatusOfItsOwnWindowAndShowsTheLoginWindow)
{
    auto first = MainWindow();
    auto second = MainWindow();
    // Gives a window the status label the command looks for by its object name. As the label is a
    // child of its window, two windows can each have an lblStatus and the command can tell them
    // apart.
    auto status = [](QMainWindow* window) {
        auto* label = new QLabel(QStringLiteral("Ann Lee logged in to Pine Lake"), window);
        label->setObjectName(QStringLiteral("lblStatus"));
        return label;
    };
    QLabel* firstStatus = status(first.get());
    QLabel* secondStatus = status(second.get());
    // The database is not connected, yet the login command must run: it needs neither connection
    // nor login, as it is the way to get them. All rights start out set so that the check below
    // can see each of them being cleared.
    Apply({false, 7, true, true, true, true});
    Data::PrintPriv = Data::SetWeeksPriv = true;

    Menus::FindAction(second->menuBar(), QStringLiteral("FileLogin"))->trigger();
    EXPECT_EQ(Data::CurrentUserID, 0);
    // Every right is cleared together with the user, so none is left over for whoever logs in
    // next.
    EXPECT_FALSE(Data::AdminPriv || Data::UpdatePriv || Data::MedicalPriv || Data::ActivityPriv || Data::PrintPriv ||
                 Data::SetWeeksPriv);
    EXPECT_EQ(secondStatus->text(), QString());
    // The other window's label keeps its text: the session is shared by all windows, but the
    // command empties only the status line of the window it was chosen in.
    EXPECT_EQ(firstStatus->text(), QStringLiteral("Ann Lee logged in to Pine Lake"));
    frmLogin* login = frmLogin::OpenInstance();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    login->close();

    // From now on the items that follow the session are off, in every window.
    Data::DBConnected = true;
    Menus::UpdateMenuBar(first->menuBar());
    // With the connection set again, the missing login is what keeps both items off. Users would
    // need a right as well, while Departments needs nothing beyond connection and login.
    EXPECT_FALSE(Menus::FindAction(first->menuBar(), QStringLiteral("DatabaseUsers"))->isEnabled());
    EXPECT_FALSE(Menus::FindAction(first->menuBar(), QStringLiteral("DatabaseDepartments"))->isEnabled());
}

// A window that notes every key that reaches it.
class KeyWindow : public QMainWindow {
public:
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Noted before it is passed on, so the list also holds keys that the base class then
        // ignores. A key press arrives here when the focused control does not accept it and Qt
        // hands it up to the parents.
        Keys << event->key();
        QMainWindow::keyPressEvent(event);
    }
};

// A window with a text field, a text area, a button and a menu bar, shown and active.
struct EditWindow {
    EditWindow()
    {
        window.setMenuBar(Menus::BuildMainMenuBar(&window));
        // The controls are created without a parent. The layout makes them children of the panel
        // and the window takes over the panel, so the window deletes them all and the pointers
        // below must not be deleted separately.
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        field = new QLineEdit;
        area = new QPlainTextEdit;
        combo = new QComboBox;
        // Being editable gives the box a line edit inside, which is what makes it count as a text
        // field for the Edit commands.
        combo->setEditable(true);
        button = new QPushButton(QStringLiteral("Go"));
        for (QWidget* control : std::initializer_list<QWidget*>{field, area, combo, button}) layout->addWidget(control);
        window.setCentralWidget(panel);
        window.show();
        window.activateWindow();
        // Focus needs an active window, so activation must have gone through before Focus is
        // called for the first time.
        QApplication::processEvents();
    }
    void Focus(QWidget* control)
    {
        control->setFocus();
        // Lets the focus change and whatever follows from it finish, so that a check right after
        // this call sees the new state.
        QApplication::processEvents();
    }
    std::set<std::string> EnabledEditItems()
    {
        // Sends the signal the Edit menu sends as it opens, so the items are judged as a user
        // would see them on opening it. The result leaves out the two separators.
        emit window.menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"))->aboutToShow();
        std::set<std::string> names;
        for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
            if (Menus::FindAction(window.menuBar(), QLatin1String(name))->isEnabled()) names.insert(name);
        }
        return names;
    }
    KeyWindow window;
    QLineEdit* field;
    QPlainTextEdit* area;
    QComboBox* combo;
    QPushButton* button;
};

TEST_F(MenuTest, EditItemsFollowWhatTheFocusedTextFieldCanDo)
{
    struct Case {
        const char* what;
        // The control is set up before it gets the focus, so the text, the selection and the mode
        // are already in place when the items are first judged for it.
        std::function<QWidget*(EditWindow&)> prepare;  // returns the control to focus
        std::set<std::string> enabled;
    };
    const std::set<std::string> all = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
    const std::vector<Case> cases = {
        {"a button", [](EditWindow& w) { return w.button; }, {}},
        {"an empty field", [](EditWindow& w) { return w.field; }, {"EditPaste"}},
        {"a field with text, nothing selected",
         [](EditWindow& w) {
             // Setting the text clears a line edit's undo history, so there is nothing to undo
             // although the field is not empty. Nothing is selected either, which keeps Cut, Copy
             // and Delete off.
             w.field->setText(QStringLiteral("Lakeside"));
             return w.field;
         },
         {"EditPaste", "EditSelectAll"}},
        {"a field with a selection",
         [](EditWindow& w) {
             w.field->setText(QStringLiteral("Lakeside"));
             // Selects the first four characters, "Lake". A selection over part of the text is
             // enough for Cut, Copy and Delete, and Select All stays on.
             w.field->setSelection(0, 4);
             return w.field;
         },
         {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}},
        {"a field after typing",
         [](EditWindow& w) {
             // Unlike setText, insert is an edit the field can take back, so Undo becomes
             // available. No text is selected after it.
             w.field->insert(QStringLiteral("Pine"));
             return w.field;
         },
         {"EditUndo", "EditPaste", "EditSelectAll"}},
        {"a read-only field with a selection",
         [](EditWindow& w) {
             w.field->setText(QStringLiteral("Lakeside"));
             // A read-only field can give text away but not change it: Copy and Select All remain,
             // and Paste, Cut and Delete are off although text is selected.
             w.field->setReadOnly(true);
             w.field->selectAll();
             return w.field;
         },
         {"EditCopy", "EditSelectAll"}},
        {"a password field with a selection",
         [](EditWindow& w) {
             // The text of a password field must not reach the clipboard, so Copy and Cut are off
             // despite the selection. Replacing or deleting it is still allowed.
             w.field->setEchoMode(QLineEdit::Password);
             w.field->setText(QStringLiteral("secret"));
             w.field->selectAll();
             return w.field;
         },
         {"EditPaste", "EditClear", "EditSelectAll"}},
        {"a text area with an edit and a selection",
         [](EditWindow& w) {
             // This insertion can be undone as in a line edit, and with the selection made next it
             // is the one case where all six items are enabled.
             w.area->insertPlainText(QStringLiteral("Canoe"));
             w.area->selectAll();
             return w.area;
         },
         all},
        {"an editable combo box",
         [](EditWindow& w) {
             w.combo->setEditText(QStringLiteral("Archery"));
             // With the selection removed, Cut, Copy and Delete have nothing to work on. The focus
             // goes to the combo box, so the Edit items have to look at the line edit inside it.
             w.combo->lineEdit()->deselect();
             return w.combo;
         },
         {"EditPaste", "EditSelectAll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, because read-only or password mode, text and undo history
        // of one case would otherwise carry into the next.
        EditWindow w;
        w.Focus(c.prepare(w));
        EXPECT_EQ(w.EnabledEditItems(), c.enabled);
    }

    // The items follow the focus at once, without a menu being opened, so
    // that Ctrl+Z and the like reach a control that is no text field.
    EditWindow w;
    w.field->setText(QStringLiteral("Lakeside"));
    QAction* selectAll = Menus::FindAction(w.window.menuBar(), QStringLiteral("EditSelectAll"));
    // From here on no menu is opened, so each change of the item has to come from the change of
    // focus. An item left enabled over a button would keep its shortcut, and the button would not
    // get the key.
    w.Focus(w.button);
    EXPECT_FALSE(selectAll->isEnabled());
    w.Focus(w.field);
    EXPECT_TRUE(selectAll->isEnabled());
    w.Focus(w.button);
    EXPECT_FALSE(selectAll->isEnabled());

    // A text field of another window does not count.
    w.Focus(w.field);
    auto other = MainWindow();
    // The application has one focus widget, and it stands in the first window. The second window
    // has to check that the field is its own, or its Edit menu would change text in another
    // window.
    EXPECT_FALSE(Menus::CanHandle(other.get(), QStringLiteral("EditSelectAll")));
    EXPECT_FALSE(Menus::FindAction(other->menuBar(), QStringLiteral("EditSelectAll"))->isEnabled());
    EXPECT_TRUE(Menus::CanHandle(&w.window, QStringLiteral("EditSelectAll")));
}

TEST_F(MenuTest, UndoWorksOnTheTextFieldOnlyAndNeverReachesTheWindowOrTheChangeLog)
{
    // A login is in place, so the Log command would be allowed to run. If the counter stays at 0,
    // that is because Undo does not call it and not because it was refused.
    Apply({true, 7});
    EditWindow w;
    int logs = 0;
    Menus::AddHandler(&w.window, QStringLiteral("ToolsLog"), [&logs] { return ++logs > 0; });

    // Nothing to undo in a button: no key goes anywhere.
    w.Focus(w.button);
    // False is the whole answer here: Undo does not turn into a key press for the button or into
    // any other command.
    EXPECT_FALSE(Menus::RunCommand(&w.window, QStringLiteral("EditUndo")));
    // A text field undoes its own typing.
    w.Focus(w.field);
    w.field->insert(QStringLiteral("Pine"));
    EXPECT_TRUE(Menus::RunCommand(&w.window, QStringLiteral("EditUndo")));
    EXPECT_EQ(w.field->text(), QString());
    // So does a text area.
    w.Focus(w.area);
    w.area->insertPlainText(QStringLiteral("Canoe"));
    // Opening the menu brings Undo up to date after the insertion, which was made without a change
    // of focus. A user cannot choose a disabled item, so this is checked before the trigger.
    ASSERT_EQ(w.EnabledEditItems().count("EditUndo"), 1u);  // the Edit menu opens
    Menus::FindAction(w.window.menuBar(), QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(w.area->toPlainText(), QString());

    // No key has reached the window in any of the three situations, so Undo acts on the field
    // directly and is not sent on as Ctrl+Z.
    EXPECT_TRUE(w.window.Keys.isEmpty());
    EXPECT_EQ(logs, 0);
}

// A connection that notes what it is asked for.
class RecordingConnection : public QNetworkAccessManager {
public:
    QStringList Urls;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        // The address is noted first and the request then goes its normal way, so the check fails
        // as a real one does when the site cannot be reached.
        Urls << request.url().toString();
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

TEST_F(MenuTest, CheckForUpdatesAsksThroughTheWindowsOwnVersionConnection)
{
    Data::UpdateSiteAddress = QStringLiteral("http://127.0.0.1:1");  // nothing listens there
    auto window = MainWindow();
    auto* connection = new RecordingConnection;
    connection->setParent(window.get());
    // The command finds the connection as a child of the window by this object name, so it needs
    // both the parent and the name. The parent also deletes it at the end.
    connection->setObjectName(QStringLiteral("urlVersion"));
    // A proxy configured on the machine could answer in place of the site, and the failure
    // expected here would not come.
    connection->setProxy(QNetworkProxy::NoProxy);
    for (const char* command : {"ToolsUpdateProgram", "HelpCheckForUpdates"}) {
        SCOPED_TRACE(command);
        // Cleared for each command, so that a valid time afterwards comes from this run and not
        // from the one before.
        Data::UpdatesChecked = QDateTime();
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("No internet connection or unable to check version."), 1, kIconStop);
        // The check itself fails, but the command ran and has told the user, so it counts as done.
        // The time of the check is noted for a failed check too.
        EXPECT_TRUE(Menus::RunCommand(window.get(), QLatin1String(command)));
        EXPECT_TRUE(Data::UpdatesChecked.isValid());
    }
    // One request per command and both for the same file: the two menu items do the same work, and
    // neither asks twice.
    EXPECT_EQ(connection->Urls, QStringList(2, QStringLiteral("http://127.0.0.1:1/version.txt")));
    // The address is shared by the whole program, so it is set back for the tests that follow.
    Data::ResetUpdateSiteAddress();
}

// ---------------------------------------------------------------- with a database

class MenuCommandDatabaseTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The program's handlers are put back while the database of the test is still there, and
        // the base class then ends its own part.
        Menus::ResetProgramHandlers();
        DatabaseTest::TearDown();
    }

    // Reads the value from the database and not from an object in memory, so the tests see what a
    // command has really stored.
    static qint64 StoredDay(qint64 eventId)
    {
        Data::RowSet rows;
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. After a failed query the test is marked as failed but goes on.
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {eventId}));
        return rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    }
};

TEST_F(MenuCommandDatabaseTest, FixEventsDayOfCampRunsForAnAdministratorOnlyEvenWhenCalledDirectly)
{
    Data::OpenDate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));  // a Wednesday: week 1, weekday 4 is day 0
    const qint64 eventId = Data::NewRecord(ItemType::Event);
    ASSERT_GT(eventId, 0);
    // Gives the event a place in the calendar and a wrong day of camp. With the camp opening on
    // that very Wednesday, the right value is 0, so -1 shows clearly whether the command has
    // written anything.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET Week=1, Day=4, DayOfCamp=-1, Seq=Seq+1 WHERE EventID=?"),
                                 {eventId}));
    QMainWindow window;
    window.setMenuBar(Menus::BuildMainMenuBar(&window));
    Data::CurrentUserID = 1;
    // The update right is there and the administrator right is not: one of the two needed rights
    // must not be enough.
    Data::UpdatePriv = true;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not allowed to use \"Fix Events Day of Camp\"."));
        EXPECT_FALSE(Menus::RunCommand(&window, QStringLiteral("ToolsFixEventsDayofCamp")));
    }
    // The refusal must leave the data alone, so the wrong value is still stored.
    EXPECT_EQ(StoredDay(eventId), -1);

    Data::AdminPriv = true;
    // The item was last judged while the right was missing. It has to be refreshed before it can
    // be chosen from the menu.
    Menus::UpdateMenuBar(window.menuBar());
    {
        ScopedPrompter prompter;
        // The message counts the events that were wrong, which is the one prepared above, and uses
        // the singular for it.
        prompter->Expect(QStringLiteral("Fixed 1 Event"), 1, kIconNote);
        Menus::FindAction(window.menuBar(), QStringLiteral("ToolsFixEventsDayofCamp"))->trigger();
    }
    EXPECT_EQ(StoredDay(eventId), 0);
}

// The check-in window lists who is out from the database as it opens.
TEST_F(MenuCommandDatabaseTest, CheckInShowsTheOneCheckInWindowFromEitherBar)
{
    Data::CurrentUserID = 7;
    QMainWindow window;
    window.setMenuBar(Menus::BuildMainMenuBar(&window));
    QMainWindow med;
    med.setMenuBar(Menus::BuildMedMenuBar(&med));
    Menus::FindAction(window.menuBar(), QStringLiteral("SchedulingCheckIn"))->trigger();
    // A QPointer becomes null if the window is deleted, so the comparisons below cannot follow a
    // pointer to a window that is gone.
    QPointer<frmCheckIn> shown = frmCheckIn::OpenInstance();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    Menus::FindAction(med.menuBar(), QStringLiteral("ToolsOutofCamporActivities"))->trigger();
    // Two differently named commands of two windows lead to the same open window, and the second
    // does not open another.
    EXPECT_EQ(frmCheckIn::OpenInstance(), shown.data());
    shown->close();
    // Qt runs deferred deletions from an event loop, and none is running here. Sending them now
    // deletes whatever closing has put off, before the fixture takes the database down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's own Tools handlers (for windows other than the main window)
// report a failed repair to their caller, and the user is told it failed.
TEST_F(MenuCommandDatabaseTest, ToolsRepairCommandsReportAFailureAndNeverSayDone)
{
    Data::OpenDate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
    const qint64 eventId = Data::NewRecord(ItemType::Event);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET Week=1, Day=4, DayOfCamp=-1, Seq=Seq+1 WHERE EventID=?"),
                                 {eventId}));
    QMainWindow window;
    window.setMenuBar(Menus::BuildMainMenuBar(&window));
    Data::CurrentUserID = 1;
    Data::AdminPriv = true;
    Data::UpdatePriv = true;
    // From here on the database refuses every update of an event. The trigger is created after the
    // event was prepared, as it would have refused that update too.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_event BEFORE UPDATE ON event FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        // Two messages are expected in this order: the database's own error first, then the
        // command's statement that it failed. No message of success may follow.
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Fixing the days of camp failed."), 1, kIconStop);
        EXPECT_FALSE(Menus::RunCommand(&window, QStringLiteral("ToolsFixEventsDayofCamp")));
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_event"));
    // The refused update has changed nothing, so the wrong day is still stored.
    EXPECT_EQ(StoredDay(eventId), -1);

    // The account lasts to the end of the test, so both commands of the loop run with database
    // rights that exclude views and routines.
    TestDB::LimitedAccount account(TestDB::DatabaseName(), QLatin1String(TestDB::kRightsWithoutViewsOrRoutines));
    // Each row holds the command, how many database errors it causes and how its final message
    // begins. The command goes on after an error and reports each one, so the numbers have to be
    // adapted when it sends more or fewer statements that this account may not run.
    for (const auto& [command, refusals, failed] :
         {std::tuple{"ToolsInitViews", 20, "Database Views not reset: "},
          std::tuple{"ToolsInitProcedures", 26, "Database Procedures not reset: "}}) {
        SCOPED_TRACE(command);
        ScopedPrompter prompter;
        for (int i = 0; i < refusals; ++i) prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        prompter->ExpectPrefix(QLatin1String(failed), 1, kIconStop);
        // The user holds the program's rights for both commands, so false comes from the failed
        // work and not from a refusal by the dispatch.
        EXPECT_FALSE(Menus::RunCommand(&window, QLatin1String(command)));
    }
}

}  // namespace
