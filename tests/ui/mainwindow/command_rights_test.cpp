// Rights of the main window's commands: for users with and without each
// right, the menu item, the toolbar button and the handler (called directly,
// not through the menu) agree; a handler refused writes nothing, not even a
// query reaches the server; the toolbar's window buttons are checked like
// their menu items.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/Calendar.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/camplife/frmMainMed.h"

#include <QAction>
#include <QMenuBar>

#include <map>
#include <optional>
#include <string>

namespace {

using namespace MainWindowTest;

// Rights of a test user.
enum : unsigned { kAdmin = 1, kUpdate = 2, kMedical = 4, kActivities = 8 };

Session User(unsigned rights)
{
    return Session{.Connected = true,
                   .UserID = 5,
                   .Admin = (rights & kAdmin) != 0,
                   .Update = (rights & kUpdate) != 0,
                   .Medical = (rights & kMedical) != 0,
                   .Activity = (rights & kActivities) != 0};
}

std::string RightsName(unsigned rights)
{
    std::string name;
    for (const auto& [bit, word] : {std::pair{kAdmin, "admin"}, std::pair{kUpdate, "update"},
                                    std::pair{kMedical, "medical"}, std::pair{kActivities, "activities"}})
        if (rights & bit) name += name.empty() ? word : std::string("+") + word;
    return name.empty() ? "no right" : name;
}

// How a user without the right is turned away.
enum class Refused { Told, Own, Silent };

// Every command of the bar and the toolbar that needs a right.
struct RightCase {
    const char* Command;
    unsigned Needs;
    // The window the command opens; none: it writes to the database (run
    // with the right by the database test below) or, for tbMedical, shows the
    // medication main window.
    std::optional<WindowId> Opens;
    Refused Refusal = Refused::Told;
    qint64 OpenedWith = 0;  // the record it opens the window on
};

const RightCase kRightCases[] = {
    {"ImportStaffNames", kAdmin | kUpdate, WindowId::ImportStaffNames},
    {"ImportStaffSkills", kAdmin | kUpdate, WindowId::ImportStaffSkills},
    {"ImportCamperNames", kAdmin | kUpdate, WindowId::ImportCamperNames},
    {"ImportMedications", kAdmin | kMedical, WindowId::ImportMedications},
    {"ImportDietaryInformation", kUpdate, WindowId::ImportDietaryInformation},
    {"DatabaseActivities", kActivities, WindowId::Activity},
    {"DatabaseActivityCategories", kActivities, WindowId::Category},
    {"DatabaseUsers", kAdmin, WindowId::Users},
    {"DatabaseCustomize", kAdmin, WindowId::DB, Refused::Own},
    {"RequestsSingleChoice", kUpdate, WindowId::RequestsSimple},
    {"RequestsMultipleChoices", kUpdate, WindowId::Requests},
    {"SchedulingBatchEvents", kUpdate, WindowId::EventBatch},
    {"SchedulingSpecial", kAdmin | kUpdate, WindowId::Special},
    {"SchedulingCounselorFollow", kUpdate, WindowId::WithBunk, Refused::Silent, -1},  // for no single counselor
    {"SchedulingMissingCampers", kAdmin | kUpdate, WindowId::MissingPersons},
    {"ToolsRepairDatabase", kAdmin | kUpdate, WindowId::RepairDatabase},
    {"ToolsInitViews", kAdmin, std::nullopt},
    {"ToolsInitProcedures", kAdmin, std::nullopt},
    {"ToolsFixEventsDayofCamp", kAdmin | kUpdate, std::nullopt},
    {"tbMedical", kMedical, std::nullopt, Refused::Silent},
};

const unsigned kUsers[] = {0,      kAdmin,           kUpdate,           kMedical, kActivities,
                           kAdmin | kUpdate, kAdmin | kMedical, kAdmin | kUpdate | kMedical | kActivities};

bool IsButton(const char* command) { return QByteArray(command).startsWith("tb"); }

// The window's own handler of a command, called directly.
std::function<bool(frmMain*)> Handler(const std::string& command)
{
    static const std::map<std::string, bool (frmMain::*)()> menu = {
#define BRELLWICK_HANDLER(name) {#name, &frmMain::name##_Action},
        BRELLWICK_MAIN_MENU_COMMANDS(BRELLWICK_HANDLER)
#undef BRELLWICK_HANDLER
    };
    static const std::map<std::string, std::pair<QToolButton * frmMain::*, void (frmMain::*)(QToolButton*)>> buttons = {
        {"tbPeople", {&frmMain::tbPeople, &frmMain::tbPeople_Action}},
        {"tbReports", {&frmMain::tbReports, &frmMain::tbReports_Action}},
        {"tbSignups", {&frmMain::tbSignups, &frmMain::tbSignups_Action}},
        {"tbMealPrep", {&frmMain::tbMealPrep, &frmMain::tbMealPrep_Action}},
        {"tbMedical", {&frmMain::tbMedical, &frmMain::tbMedical_Action}},
    };
    if (const auto it = menu.find(command); it != menu.end()) return [m = it->second](frmMain* w) { return (w->*m)(); };
    const auto [button, action] = buttons.at(command);
    return [button, action](frmMain* w) {
        (w->*action)(w->*button);
        return true;
    };
}

// Queues what a refused command says for a logged-in user without the right.
void ExpectRefusal(ScriptedPrompter& prompter, const RightCase& c)
{
    switch (c.Refusal) {
    case Refused::Told: prompter.ExpectPrefix(QStringLiteral("You are not allowed to use"), 1, kIconCaution); break;
    case Refused::Own:
        prompter.Expect(QStringLiteral("You are not authorized to customize the database"), 1, kIconStop);
        break;
    case Refused::Silent: break;
    }
}

class CommandRights : public MainWindowFixture {
protected:
    void TearDown() override
    {
        if (frmMainMed* med = frmMainMed::OpenInstance()) delete med;
        MainWindowFixture::TearDown();
    }
    bool MedicationWindowShown() const
    {
        const frmMainMed* med = frmMainMed::OpenInstance();
        return med && med->isVisible();
    }
};

TEST_F(CommandRights, MenuItemToolbarButtonAndHandlerAgreeForUsersWithAndWithoutEachRight)
{
    frmMain* w = Open();
    for (const RightCase& c : kRightCases)
        if (c.Opens) Record(*c.Opens);

    for (unsigned rights : kUsers) {
        User(rights).Apply();
        w->Event_EnableMenuItems();
        for (const RightCase& c : kRightCases) {
            SCOPED_TRACE(std::string(c.Command) + " for a user with " + RightsName(rights));
            const bool held = (rights & c.Needs) == c.Needs;
            // The shown state.
            if (IsButton(c.Command)) {
                QToolButton* button = w->findChild<QToolButton*>(QLatin1String(c.Command));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->isEnabled(), held);
            } else {
                QAction* item = Menus::FindAction(w->menuBar(), QLatin1String(c.Command));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->isEnabled(), held);
            }
            // The handler called directly, and the menu's dispatch: the
            // database commands run with the right in the database test.
            if (held && !c.Opens && !IsButton(c.Command)) continue;
            auto runs = std::vector<std::function<bool(frmMain*)>>{Handler(c.Command)};
            if (!IsButton(c.Command))
                runs.push_back([name = QLatin1String(c.Command)](frmMain* window) {
                    return Menus::RunCommand(window, name);
                });
            for (const auto& run : runs) {
                opened.clear();
                {
                    ScopedPrompter prompter;
                    if (!held) ExpectRefusal(*prompter, c);
                    // The medication window writes its user line at opening,
                    // and this session has no server behind it.
                    if (held && std::string(c.Command) == "tbMedical")
                        for (int lookup = 0; lookup < 2; ++lookup)
                            prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
                    const bool result = run(w);
                    if (!IsButton(c.Command)) { EXPECT_EQ(result, held); }
                }
                if (c.Opens) {
                    const QString expected = WindowName(*c.Opens) + QLatin1Char(' ') + QString::number(c.OpenedWith);
                    EXPECT_EQ(opened, held ? QStringList{expected} : QStringList{});
                } else if (IsButton(c.Command)) {
                    EXPECT_EQ(MedicationWindowShown(), held);
                    if (frmMainMed* med = frmMainMed::OpenInstance()) delete med;
                }
            }
        }
    }
}

TEST_F(CommandRights, TheToolbarsWindowButtonsGoThroughTheChecksOfTheirMenuItems)
{
    frmMain* w = Open();
    struct Case {
        const char* Button;
        const char* MenuItem;  // the item it follows; nullptr for none
        WindowId Opens;
        const char* Caption;  // as a refusal names it
    };
    const Case cases[] = {
        {"tbPeople", "DatabasePeople", WindowId::Staff, "People (Staff & Campers)"},
        {"tbReports", "FilePrintReports", WindowId::Reports, "Print Reports & Schedules"},
        {"tbSignups", "FilePrintSignupMaterials", WindowId::PrepSignup, "Print Signup Materials"},
        {"tbMealPrep", nullptr, WindowId::MealPrep, "Meal Preparation"},
    };
    for (const Case& c : cases) Record(c.Opens);

    // Nobody logged in: each button shows as its menu item does, and neither a
    // click nor its handler opens anything.
    Session{.Connected = true}.Apply();
    w->Event_EnableMenuItems();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        auto* button = w->findChild<QToolButton*>(QLatin1String(c.Button));
        if (c.MenuItem) {
            EXPECT_EQ(button->isEnabled(), Menus::FindAction(w->menuBar(), QLatin1String(c.MenuItem))->isEnabled());
        }
        opened.clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            ScopedPrompter prompter;
            if (attempt == 1 || button->isEnabled())
                prompter->Expect(QStringLiteral("Nobody is logged in."), 1, kIconCaution);
            if (attempt == 0)
                button->click();
            else
                Handler(c.Button)(w);
            if (!prompter->Seen().empty()) {
                EXPECT_EQ(prompter->Seen()[0].Explanation,
                          QStringLiteral("\"%1\" needs a logged-in user. Log in with File > Login.")
                              .arg(QLatin1String(c.Caption)));
            }
        }
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_FALSE(w->tbPeople->isEnabled()) << "the person editor's item waits for a login";

    // Logged in: enabled, and a click opens the window.
    Session{.Connected = true, .UserID = 5}.Apply();
    w->Event_EnableMenuItems();
    for (const Case& c : cases) {
        auto* button = w->findChild<QToolButton*>(QLatin1String(c.Button));
        EXPECT_TRUE(button->isEnabled()) << c.Button;
        opened.clear();
        button->click();
        EXPECT_EQ(opened, QStringList{WindowName(c.Opens) + QStringLiteral(" 0")}) << c.Button;
    }

    // The window's activation brings the buttons up to date after a log-out.
    Session{.Connected = true}.Apply();
    w->Event_Activate();
    EXPECT_FALSE(w->tbPeople->isEnabled());
}

// ---------------------------------------------------------------- the writers, on a database

class CommandRightsDatabase : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        window = frmMain::NewWindow();
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }
    static qint64 Count(const QString& sql, const QVariantList& params = {})
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
        return rows.Column(QStringLiteral("n")).IntegerValue();
    }

    QPointer<frmMain> window;
};

// Each writer called by a user without its right: refused, and not one
// statement reaches the server. With the right it does write (so the
// refusal is what kept the rows).
TEST_F(CommandRightsDatabase, AWriterCalledWithoutItsRightRunsNoStatementAndWritesNothing)
{
    Data::OpenDate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));  // week 1, weekday 4 is day 0
    const qint64 eventId = Data::NewRecord(ItemType::Event);
    ASSERT_GT(eventId, 0);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET Week=1, Day=4, DayOfCamp=-1, Seq=Seq+1 WHERE EventID=?"),
                                 {eventId}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'kept')"),
                                 {eventId}));
    int checks = 0;
    Windows::SetOpener(WindowId::RepairDatabase, [&checks](QWidget*, qint64) { return ++checks > 0; });
    const auto dayOfCamp = [&] {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {eventId}));
        return rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    };
    const auto cached = [&] { return Count(QStringLiteral("SELECT COUNT(*) AS n FROM evq")); };

    struct Case {
        const char* What;
        Session Without;
        const char* Refusal;
        bool (frmMain::*Run)();
    };
    const Case cases[] = {
        {"fix days of camp, administrator without update", User(kAdmin), "You are not allowed to use",
         &frmMain::ToolsFixEventsDayofCamp_Action},
        {"fix days of camp, update without administrator", User(kUpdate), "You are not allowed to use",
         &frmMain::ToolsFixEventsDayofCamp_Action},
        {"init views, update only", User(kUpdate), "You are not allowed to use", &frmMain::ToolsInitViews_Action},
        {"init procedures, update only", User(kUpdate | kMedical), "You are not allowed to use",
         &frmMain::ToolsInitProcedures_Action},
        {"repair, administrator only", User(kAdmin), "You are not allowed to use",
         &frmMain::ToolsRepairDatabase_Action},
        {"reset the quality cache, nobody logged in", Session{.Connected = true}, "Nobody is logged in.",
         &frmMain::ToolsResetEventQualityCache_Action},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Without.Apply();
        const quint64 before = Data::DB->RoundTrips();
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QLatin1String(c.Refusal), 1, kIconCaution);
            EXPECT_FALSE((window->*c.Run)());
        }
        EXPECT_EQ(Data::DB->RoundTrips(), before) << "no statement for a refused command";
        EXPECT_EQ(dayOfCamp(), -1);
        EXPECT_EQ(cached(), 1);
        EXPECT_EQ(checks, 0);
    }

    User(kAdmin | kUpdate).Apply();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Fixed 1 Event"), 1, kIconNote);
        EXPECT_TRUE(window->ToolsFixEventsDayofCamp_Action());
    }
    EXPECT_EQ(dayOfCamp(), 0);
    EXPECT_TRUE(window->ToolsRepairDatabase_Action());
    EXPECT_EQ(checks, 1);
    User(0).Apply();
    EXPECT_TRUE(window->ToolsResetEventQualityCache_Action());
    EXPECT_EQ(cached(), 0);
}

}  // namespace
