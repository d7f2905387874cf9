// The main window's menu bar: every item reached by its name, which items are
// enabled for each kind of session, the rights the handlers check themselves
// (also when called directly), Ctrl+Z, and the commands of a second window
// acting on that window.

#include "mainwindow/MainWindowTestSupport.h"

#include "support/ScriptedPrompter.h"
#include "ui/controls/TabButton.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QScrollBar>

#include <map>

namespace {

using namespace MainWindowTest;

// These tests check the menus from two sides: the enabled state that Event_EnableMenuItems gives
// each item, and the handlers' own checks when they are called without the menu. A Session value
// describes connection, user and rights, and Apply writes it to the state the window reads, so it
// has to come before the call under test. The table from Needs together with Meets gives the
// expected enabled state for any session. Record is called with a window's ID before a command
// runs; openings then appear in opened and the window they came from in openedFrom. ScopedPrompter
// supplies the answers to messages.
class MainWindowMenus : public MainWindowFixture {};

// What an item needs before it is enabled.
// The Edit commands follow the focused text field, not the session.
enum class Need { Always, Session, Activity, Admin, Update, AdminUpdate, AdminMedical, TextField };

// The table says when the menu enables an item, not when its handler will run: DatabaseSessions is
// listed as Always, yet its handler refuses when nobody is logged in. A std::map drops a repeated
// key without a word and keeps the first entry, so a doubled name shows up only in the size check
// of the first test.
const std::map<QString, Need>& Needs()
{
    static const std::map<QString, Need> needs = {
        // Self-enabling commands, titles, separators, the quit item and the Edit commands.
        {"FileMenu", Need::Always}, {"FileNewWindow", Need::Always}, {"UntitledSeparator", Need::Always},
        {"FileOpenDatabase", Need::Always}, {"FileLogin", Need::Always}, {"FileChangePassword", Need::Always},
        {"FileImport", Need::Always}, {"ImportDietaryInformation", Need::Update}, {"FileExport", Need::Always},
        {"ExportDietaryInformation", Need::Always}, {"ExportScheduleData", Need::Always},
        {"UntitledSeparator0", Need::Always}, {"FilePrint", Need::Always}, {"FilePrintReports", Need::Always},
        {"FilePrintSignupMaterials", Need::Always}, {"UntitledSeparator2", Need::Always},
        {"FileCloseWindow", Need::Always}, {"FileQuit", Need::Always}, {"EditMenu", Need::Always},
        {"EditUndo", Need::TextField}, {"UntitledMenu1", Need::Always}, {"EditCut", Need::TextField},
        {"EditCopy", Need::TextField}, {"EditPaste", Need::TextField}, {"EditClear", Need::TextField},
        {"UntitledMenu0", Need::Always}, {"EditSelectAll", Need::TextField}, {"DatabaseMenu", Need::Always},
        {"DatabaseTimeOffPlans", Need::Always}, {"DatabaseSessions", Need::Always},
        {"DatabaseSignupDescriptions", Need::Always}, {"UntitledSeparator1", Need::Always},
        {"DatabaseSelectConnect", Need::Always}, {"SchedulingMenu", Need::Always}, {"SchedulingScan", Need::Always},
        {"SchedulingSignupMaterials", Need::Always}, {"SchedulingEnterRequests", Need::Always},
        {"SchedulingScheduleCampers", Need::Always}, {"SchedulingBestFacilities", Need::Always},
        {"SchedulingTimeOff", Need::Always}, {"SchedulingSignOut", Need::Always}, {"SchedulingCheckIn", Need::Always},
        {"ToolsMenu", Need::Always}, {"ToolsLog", Need::Always}, {"ToolsOptions", Need::Always},
        {"ToolsChangePassword", Need::Always}, {"UntitledSeparator3", Need::Always},
        {"ToolsSendSlackMessage", Need::Always}, {"ToolsUpdateProgram", Need::Always},
        {"ToolsResetEventQualityCache", Need::Always}, {"ToolsCheckDatabase", Need::Always},
        {"ToolsSlackIntegration", Need::Always}, {"ToolsNewDatabase", Need::Always},
        {"ToolsCamperView", Need::Always}, {"HelpMenu", Need::Always}, {"HelpAbout", Need::Always},
        {"HelpCheckForUpdates", Need::Always},
        // A logged-in user.
        {"DatabaseDepartments", Need::Session}, {"DatabaseLocations", Need::Session},
        {"DatabaseAreas", Need::Session}, {"DatabaseTravelRules", Need::Session}, {"DatabasePeriods", Need::Session},
        {"DatabaseUnits", Need::Session}, {"DatabaseBunk", Need::Session}, {"DatabasePeople", Need::Session},
        {"DatabaseEventTypes", Need::Session}, {"DatabaseSchedulingParameters", Need::Session},
        {"DatabaseCustomRules", Need::Session}, {"SchedulingCamperAuthorizations", Need::Session},
        // Rights.
        {"DatabaseActivities", Need::Activity}, {"DatabaseActivityCategories", Need::Activity},
        {"DatabaseUsers", Need::Admin}, {"DatabaseCustomize", Need::Admin}, {"ToolsInitViews", Need::Admin},
        {"ToolsInitProcedures", Need::Admin}, {"RequestsSingleChoice", Need::Update},
        {"RequestsMultipleChoices", Need::Update}, {"SchedulingBatchEvents", Need::Update},
        {"SchedulingCounselorFollow", Need::Update}, {"SchedulingSpecial", Need::AdminUpdate},
        {"ToolsRepairDatabase", Need::AdminUpdate}, {"ImportCamperNames", Need::AdminUpdate},
        {"ToolsFixEventsDayofCamp", Need::AdminUpdate}, {"SchedulingMissingCampers", Need::AdminUpdate},
        {"ImportStaffNames", Need::AdminUpdate}, {"ImportStaffSkills", Need::AdminUpdate},
        {"ImportMedications", Need::AdminMedical},
    };
    return needs;
}

// The tests are made in order of reach: Always wins even without a connection, then connection and
// login are required for everything else, then the single rights. With the connection lost but
// user 5 and the admin right kept, DatabaseUsers is expected off while FileMenu stays on.
bool Meets(Need need, const Session& s)
{
    if (need == Need::Always) return true;
    // User ID 0 stands for nobody logged in, so rights left over from an earlier user count for
    // nothing.
    if (!s.Connected || s.UserID == 0) return false;
    switch (need) {
    case Need::Activity: return s.Activity;
    case Need::Admin: return s.Admin;
    case Need::Update: return s.Update;
    case Need::AdminUpdate: return s.Admin && s.Update;
    case Need::AdminMedical: return s.Admin && s.Medical;
    // Session ends here, as its whole need was met above. TextField would end here too, but the
    // caller skips those items before asking.
    default: return true;
    }
}

// BRELLWICK_MAIN_MENU_ITEMS applies the given macro to each item, and the # operator turns the
// item's identifier into its text. The names therefore come from the list itself and cannot drift
// from it; the helper macro is removed again right after use.
QStringList ItemNames()
{
    QStringList names;
#define BRELLWICK_NAME(name) names << QStringLiteral(#name);
    BRELLWICK_MAIN_MENU_ITEMS(BRELLWICK_NAME)
#undef BRELLWICK_NAME
    return names;
}

// Adding or removing a menu item means changing the item list, the Needs table and both numbers
// here.
TEST_F(MainWindowMenus, EveryItemIsReachedByItsNameAtAnyDepth)
{
    frmMain* w = Make();
    const QStringList names = ItemNames();
    ASSERT_EQ(names.size(), 87);
    // Equal sizes together with the lookup in the loop below show that the table has no row left
    // over for an item that is gone.
    ASSERT_EQ(Needs().size(), 87u);
    for (const QString& name : names) {
        QAction* item = Menus::FindAction(w->menuBar(), name);
        // A missing item ends the test here, because the next line uses the pointer.
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_EQ(item->objectName(), name);
        EXPECT_TRUE(Needs().count(name)) << name.toStdString();
    }
    // Through the accessors: the third level, the quit item, a separator, a submenu title.
    EXPECT_EQ(w->ExportScheduleData()->text(), QStringLiteral("Schedule Data"));
    EXPECT_EQ(w->RequestsMultipleChoices()->text(), QStringLiteral("Multiple Choices"));
    // The quit role lets Qt move the item to the application menu on macOS, where a search by its
    // place in the File menu would miss it.
    EXPECT_EQ(w->FileQuit()->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(w->UntitledSeparator0()->isSeparator());
    EXPECT_NE(w->FileImport()->menu(), nullptr);
    // Two calls must give the same QAction; a fresh one each time would lose the text set further
    // down.
    EXPECT_EQ(w->FileImport(), w->FileImport());
    EXPECT_EQ(w->FilePrint()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(w->EditClear()->shortcut().isEmpty());
    // A change made through one call is seen through the next.
    w->FilePrint()->setText(QStringLiteral("Print Lakeside"));
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Lakeside"));
}

// One window goes through all the states in turn, so every state must also switch off what the one
// before it switched on. That is why the logged-out state comes again directly after the one with
// every right. The medical right alone leaves ImportMedications disabled, since that item needs
// the admin right as well.
TEST_F(MainWindowMenus, EnablingFollowsConnectionLoginAndRights)
{
    frmMain* w = Open();
    struct State {
        const char* Name;
        Session S;
    };
    const State states[] = {
        {"not connected", {}},
        {"connected, logged out", {.Connected = true}},
        {"logged in, no right", {.Connected = true, .UserID = 5}},
        {"activities", {.Connected = true, .UserID = 5, .Activity = true}},
        {"update", {.Connected = true, .UserID = 5, .Update = true}},
        {"administrator", {.Connected = true, .UserID = 5, .Admin = true}},
        {"medical", {.Connected = true, .UserID = 5, .Medical = true}},
        {"administrator and update", {.Connected = true, .UserID = 5, .Admin = true, .Update = true}},
        {"administrator and medical", {.Connected = true, .UserID = 5, .Admin = true, .Medical = true}},
        {"every right", {.Connected = true, .UserID = 5, .Admin = true, .Update = true, .Medical = true,
                         .Activity = true}},
        {"logged out again", {.Connected = true}},
        {"user kept, connection lost", {.Connected = false, .UserID = 5, .Admin = true, .Update = true}},
    };
    for (const State& state : states) {
        // Applying the session changes only the state; the items follow when Event_EnableMenuItems
        // is called, so both steps are needed in this order.
        state.S.Apply();
        w->Event_EnableMenuItems();
        for (const auto& [name, need] : Needs()) {
            if (need == Need::TextField) continue;
            QAction* item = Menus::FindAction(w->menuBar(), name);
            EXPECT_EQ(item->isEnabled(), Meets(need, state.S)) << state.Name << ": " << name.toStdString();
        }
    }
}

// The captions are placeholders until the first login. Logging out disables the items but does not
// bring the placeholders back.
TEST_F(MainWindowMenus, UnitAndBunkItemsTakeTheCampsPluralWordsOnceLoggedInAndKeepThem)
{
    frmMain* w = Open();
    EXPECT_EQ(w->DatabaseUnits()->text(), QStringLiteral("Unit<>"));
    EXPECT_EQ(w->DatabaseBunk()->text(), QStringLiteral("Bunk<>"));
    Session{.Connected = true, .UserID = 5}.Apply();
    w->Event_EnableMenuItems();
    EXPECT_EQ(w->DatabaseUnits()->text(), QStringLiteral("Villages"));
    EXPECT_EQ(w->DatabaseBunk()->text(), QStringLiteral("Cabins"));
    // A default Session has neither connection nor user, so this step takes away both at once.
    Session{}.Apply();
    w->Event_EnableMenuItems();
    EXPECT_EQ(w->DatabaseBunk()->text(), QStringLiteral("Cabins"));
    EXPECT_FALSE(w->DatabaseBunk()->isEnabled());
}

// A handler called directly (not through the menu) checks the session and
// the rights its work needs; refused, it tells the user and opens nothing.
TEST_F(MainWindowMenus, HandlersRefuseWithoutTheSessionOrTheRightsTheyNeed)
{
    frmMain* w = Open();
    struct Case {
        const char* What;
        Session S;
        std::function<bool(frmMain*)> Run;
        WindowId Opener;
        const char* Message;  // prefix; nullptr: runs and opens
    };
    // The four sessions rise by one step each, so a row can pick the one that lacks just the right
    // in question. ImportMedications is refused for adminUpdate, for example, because it asks for
    // admin and medical.
    const Session loggedOut{.Connected = true};
    const Session plain{.Connected = true, .UserID = 5};
    const Session admin{.Connected = true, .UserID = 5, .Admin = true};
    const Session adminUpdate{.Connected = true, .UserID = 5, .Admin = true, .Update = true};
    const Case cases[] = {
        // Camp data needs a logged-in user, also where the menu enables the item always.
        {"sessions, not connected", {}, &frmMain::DatabaseSessions_Action, WindowId::Session,
         "No schedule database is connected."},
        {"sessions, logged out", loggedOut, &frmMain::DatabaseSessions_Action, WindowId::Session, "Nobody is logged in."},
        {"time off plans, logged out", loggedOut, &frmMain::DatabaseTimeOffPlans_Action, WindowId::TimeOffPlan,
         "Nobody is logged in."},
        {"export, logged out", loggedOut, &frmMain::ExportScheduleData_Action, WindowId::ExportScheduleData,
         "Nobody is logged in."},
        {"scan, logged out", loggedOut, &frmMain::SchedulingScan_Action, WindowId::Scan, "Nobody is logged in."},
        {"sessions, logged in", plain, &frmMain::DatabaseSessions_Action, WindowId::Session, nullptr},
        // Rights named for the work.
        {"users without admin", plain, &frmMain::DatabaseUsers_Action, WindowId::Users, "You are not allowed to use"},
        {"users as admin", admin, &frmMain::DatabaseUsers_Action, WindowId::Users, nullptr},
        {"activities without the right", admin, &frmMain::DatabaseActivities_Action, WindowId::Activity,
         "You are not allowed to use"},
        {"batch events without update", admin, &frmMain::SchedulingBatchEvents_Action, WindowId::EventBatch,
         "You are not allowed to use"},
        {"staff names import, admin only", admin, &frmMain::ImportStaffNames_Action, WindowId::ImportStaffNames,
         "You are not allowed to use"},
        {"staff skills import, admin and update", adminUpdate, &frmMain::ImportStaffSkills_Action,
         WindowId::ImportStaffSkills, nullptr},
        {"medications, admin and update", adminUpdate, &frmMain::ImportMedications_Action, WindowId::ImportMedications,
         "You are not allowed to use"},
        {"missing persons, plain user", plain, &frmMain::SchedulingMissingCampers_Action, WindowId::MissingPersons,
         "You are not allowed to use"},
        {"repair, admin only", admin, &frmMain::ToolsRepairDatabase_Action, WindowId::RepairDatabase,
         "You are not allowed to use"},
        {"configure without admin", plain, &frmMain::DatabaseCustomize_Action, WindowId::DB,
         "You are not authorized to customize the database"},
        {"configure as admin", admin, &frmMain::DatabaseCustomize_Action, WindowId::DB, nullptr},
        {"special functions, restricted to a department",
         {.Connected = true, .UserID = 5, .Admin = true, .Update = true, .DeptID = 3},
         &frmMain::SchedulingSpecial_Action, WindowId::Special, "You are not authorized to do these functions."},
        {"special functions", adminUpdate, &frmMain::SchedulingSpecial_Action, WindowId::Special, nullptr},
        {"counselor follow", {.Connected = true, .UserID = 5, .Update = true},
         &frmMain::SchedulingCounselorFollow_Action, WindowId::WithBunk, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the count of 1 below covers this row's command alone.
        opened.clear();
        Record(c.Opener);
        c.S.Apply();
        ScopedPrompter prompter;
        if (c.Message) {
            // Only the beginning of the message is compared, since several refusals go on after it
            // with text of their own.
            prompter->ExpectPrefix(QLatin1String(c.Message));
            EXPECT_FALSE(c.Run(w)) << c.What;
            EXPECT_TRUE(opened.isEmpty()) << c.What;
        } else {
            // The return value is left unchecked here; the one recorded opening is the proof that
            // the handler ran.
            c.Run(w);
            EXPECT_EQ(opened.size(), 1) << c.What;
        }
    }

    // Counselor Follow without the update right does nothing at all.
    opened.clear();
    Record(WindowId::WithBunk);
    // This session has the admin right but not update. The other handlers would answer with a
    // message, while this one just returns false.
    admin.Apply();
    ScopedPrompter prompter;
    EXPECT_FALSE(w->SchedulingCounselorFollow_Action());
    EXPECT_TRUE(opened.isEmpty());
}

// The item is enabled in every session, and trigger does nothing on a disabled action, so the
// refusal seen here comes from the handler behind it.
TEST_F(MainWindowMenus, TheMenuRefusesACampDataCommandForNobodyAndRunsItForAUser)
{
    frmMain* w = Open();
    Record(WindowId::SignupDesc);
    Session{.Connected = true}.Apply();
    {
        // The inner block ends the prompter before the second run, which is expected to say
        // nothing.
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Nobody is logged in."));
        w->DatabaseSignupDescriptions()->trigger();
    }
    EXPECT_TRUE(opened.isEmpty());
    Session{.Connected = true, .UserID = 5}.Apply();
    w->DatabaseSignupDescriptions()->trigger();
    // The whole list is compared, so an opening during the refused run would also fail here.
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmSignupDesc 0")});
    EXPECT_EQ(openedFrom.back(), w);
}

// The answers are button codes: 1 is Yes, 2 is No and 3 is Cancel. The handler returns true for
// all three, because a declined question still counts as handled.
TEST_F(MainWindowMenus, NewScheduleOpensOnlyAfterYes)
{
    frmMain* w = Open();
    Record(WindowId::DBNew);
    const char* const question = "Are you sure you want to create a new schedule database?";
    for (int answer : {3, 2, 1}) {
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(question), answer, kIconQuestion);
        EXPECT_TRUE(w->ToolsNewDatabase_Action());
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].ActionCaption, QStringLiteral("Yes"));
        // "No" is the default; Escape gives the cancel button, "Cancel".
        EXPECT_EQ(prompter->Seen()[0].AlternateCaption, QStringLiteral("No"));
        EXPECT_EQ(prompter->Seen()[0].CancelCaption, QStringLiteral("Cancel"));
        // Code 2 makes "No" the default, so pressing Return by habit does not create a database.
        EXPECT_EQ(prompter->Seen()[0].DefaultCode, 2);
    }
    // The list is not cleared between the answers, so a single entry at the end means that only
    // one of the three runs opened the window.
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmDBNew 0")});
}

// Ctrl+Z undoes the typing of the text field that has the focus; only
// elsewhere does it open the change log.
TEST_F(MainWindowMenus, CtrlZUndoesTextInAFieldAndOpensTheLogOnlyElsewhere)
{
    frmMain* w = Open();
    Record(WindowId::Log);
    Session{.Connected = true, .UserID = 5}.Apply();
    // The central widget is the parent and deletes the field along with the window.
    auto* field = new QLineEdit(w->centralWidget());
    field->setGeometry(600, 140, 100, 20);
    field->show();
    w->activateWindow();
    field->setFocus();
    // Focus arrives only after the window has become active, which the window system may do later.
    // EditUndo acts on the focused field, so going on too early would test nothing.
    ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() == field; }));

    // insert is used because it can be undone; setText would clear the field's undo history.
    field->insert(QStringLiteral("Lakeside"));
    // The key press goes straight to the target and not through the shortcut handling of the menu.
    // If the target ignores it, Qt hands it on to the parent widgets up to the window. Character
    // 26 is the control code that Ctrl+Z produces.
    auto ctrlZ = [](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
        QApplication::sendEvent(target, &press);
    };
    ctrlZ(field);
    EXPECT_EQ(field->text(), QString());
    field->insert(QStringLiteral("Pine"));
    // The menu command has to do the same as the key, so new text is typed first for it to undo.
    EXPECT_TRUE(Menus::RunCommand(w, QStringLiteral("EditUndo")));
    EXPECT_EQ(field->text(), QString());
    // A read-only text area keeps the key too.
    w->txtEventDetail->setFocus();
    // Nothing can be undone in a read-only area, so a key passed on from here would reach the
    // window and open the log.
    ctrlZ(w->txtEventDetail);
    EXPECT_TRUE(opened.isEmpty()) << "no change log from a text field";

    // From a control that does not take the key it reaches the window.
    w->scrGrid->setFocus();
    ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() == w->scrGrid; }));
    ctrlZ(w->scrGrid);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmLog 0")});

    // Nobody logged in: nothing opens and nothing is said.
    opened.clear();
    Session{.Connected = true}.Apply();
    // The key reaches the window just as before; only the missing user makes the difference.
    ctrlZ(w->scrGrid);
    EXPECT_TRUE(opened.isEmpty());
}

// The new window is expected 50 pixels to the right of and below the first: 120 + 50 = 170 and 90
// + 50 = 140, with the size of 900 by 560 unchanged.
TEST_F(MainWindowMenus, ASecondWindowOpensOffsetWithTheSameSizeAndItsCommandsActOnItself)
{
    frmMain* first = frmMain::Instance();
    first->show();
    ASSERT_TRUE(SpinUntil([&] { return first->isVisible(); }));
    first->setGeometry(QRect(QPoint(120, 90), QSize(900, 560)));
    // Window systems apply a geometry with some delay. The second window takes its place from the
    // first, so the first has to be settled before the command runs.
    ASSERT_TRUE(SpinUntil([&] { return first->geometry() == QRect(QPoint(120, 90), QSize(900, 560)); }));
    // A remembered place elsewhere: opening the second window must not move the first.
    Data::ScreenGeometry& remembered = Data::ScreenGeometries[0];
    // The remembered place at 300, 300 with height 500 differs from both expected positions, so
    // using it for either window would show.
    remembered.SetName(QStringLiteral("frmMain"));
    remembered.LayoutVersion = 2;
    remembered.Left = 300;
    remembered.Top = 300;
    remembered.Width = 900;
    remembered.Height = 500;

    // The window the command opens is the one that was not there before.
    QSet<QWidget*> before;
    // The windows that exist now are noted down, so that the new one can be told apart without
    // relying on the order of topLevelWidgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmMain*>(top)) before.insert(top);
    EXPECT_EQ(before.size(), 1) << "a main window left behind by an earlier test";
    ASSERT_TRUE(first->FileNewWindow_Action());
    frmMain* second = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(top); main && !before.contains(top)) second = main;
    ASSERT_NE(second, nullptr);
    // The command made this window, not Make or Open, so it has to be handed to the fixture
    // explicitly.
    Adopt(second);
    EXPECT_TRUE(second->isVisible());
    // Instance must still give the first window, because commands such as Camper View depend on
    // it.
    EXPECT_EQ(frmMain::Instance(), first);
    ASSERT_TRUE(SpinUntil([&] { return second->geometry() == QRect(QPoint(170, 140), QSize(900, 560)); }))
        << "at " << second->geometry().x() << "," << second->geometry().y();
    EXPECT_EQ(first->geometry(), QRect(QPoint(120, 90), QSize(900, 560)));
    EXPECT_NE(second->menuBar(), first->menuBar());

    // The first window shows a bunk; the second shows nothing, and so prints nothing.
    Session{.Connected = true, .UserID = 5}.Apply();
    // Type and ID are set before the tab becomes current, since that is when the Print caption is
    // made from them: type 10005 puts "Cabin" before the tab's name.
    TabButton* tab = first->tabMain->AddTab(QStringLiteral("Lakeside"));
    tab->SetRecordType(10005);
    tab->SetRecordID(7);
    first->tabMain->SetCurrentButton(tab);
    EXPECT_EQ(first->FilePrint()->text(), QStringLiteral("Print Cabin Lakeside"));
    // Each window has its own Print item, so the caption of the second is untouched by the tab in
    // the first.
    EXPECT_EQ(second->FilePrint()->text(), QStringLiteral("Print"));
    {
        ScopedPrompter prompter;
        EXPECT_TRUE(second->FilePrint_Action()) << "nothing printable is shown: handled, nothing said";
    }

    // Each window's toolbar reports to its own handlers.
    const qint64 firstDrawings = first->GridDrawings();
    second->tbMeals->click();
    // Data::ShowMeals is shared by all windows, yet the click redraws only the window it was made
    // in; the first keeps its drawing count.
    EXPECT_EQ(first->GridDrawings(), firstDrawings);
    EXPECT_TRUE(Data::ShowMeals);

    // When the tab bar loses its last tab, the first window shows nothing either.
    first->tabMain->RemoveAllTabs();
    {
        // The command has to go by the tabs and not by the caption, which keeps its old text after
        // the last tab is gone.
        ScopedPrompter prompter;
        EXPECT_TRUE(first->FilePrint_Action());
    }

    // Camper View minimises the program's main window, not the window whose menu was used.
    Record(WindowId::CamperView);
    // Two windows are involved here: the opening is recorded as coming from the second, while the
    // one to be minimised is the window that Instance returns.
    second->ToolsCamperView()->trigger();
    EXPECT_EQ(opened.back(), QStringLiteral("frmCamperView 0"));
    EXPECT_EQ(openedFrom.back(), second);
    // The minimised state is reported by the window system and can arrive late, so it is waited
    // for before the second window is checked.
    EXPECT_TRUE(SpinUntil([&] { return first->isMinimized(); }));
    EXPECT_FALSE(second->isMinimized());
}

}  // namespace
