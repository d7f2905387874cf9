// The season-maintenance window offscreen: who gets it, what it shows, that
// each button runs its operation, the progress bar, the people chooser, the
// unused lists, and its closing at log-out.

#include "ui/maintenance/SeasonMaintenanceWindow.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "session/Globals.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/BackgroundTask.h"
#include "ui/controls/FaceButton.h"
#include "ui/dialogs/SelectPeople.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <optional>
#include <tuple>
#include <vector>

namespace {

using Maintenance::SeasonOperation;

// Reads the first column of the first row as a number. No row at all gives -1, so an empty result
// cannot pass for a count of 0. A failed query is recorded as a test failure, but the test goes
// on.
qint64 CountOf(const QString& sql)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql));
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

class SpecialWindowTest : public DatabaseTest {
protected:
    // The session values are set after the base set-up so that they hold whatever it leaves
    // behind: an administrator with the update right, in department 0, without the medical right.
    // A test changes them before it calls Open. The opener must be registered here because
    // Windows::Open is the way each test reaches the window.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 1;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        Data::MedicalPriv = false;
        Data::UserDeptID = 0;
        frmSpecial::RegisterOpener();
    }
    void TearDown() override
    {
        // Cleared before the window is closed: the chooser set by the delete test captures that
        // test's local variables by reference, and they are gone by now.
        frmSpecial::SetPeopleChooser(nullptr);
        if (frmSpecial* open = frmSpecial::OpenInstance()) {
            open->close();
            // Deleted at once instead of waiting for the event loop, so that no instance is left
            // for the next test to find.
            delete open;
        }
        // The issue lists are top-level windows of their own and do not go with the season window.
        // topLevelWidgets returns a list by value, so deleting while walking it is allowed.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("frmErrors")) delete window;
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. The result can
    // therefore be null, and callers check it before using it.
    static frmSpecial* Open()
    {
        EXPECT_TRUE(Windows::Open(WindowId::Special));
        return frmSpecial::OpenInstance();
    }
};

TEST_F(SpecialWindowTest, OnlyAdministratorsWhoMayChangeDataGetTheWindow)
{
    // Each triple breaks exactly one condition: no administrator right, no update right, or both
    // rights but department 3 instead of 0. A window that opens thus points at the one check that
    // let it through.
    for (const auto& [admin, update, dept] : {std::tuple{false, true, 0}, {true, false, 0}, {true, true, 3}}) {
        Data::AdminPriv = admin;
        Data::UpdatePriv = update;
        Data::UserDeptID = dept;
        EXPECT_FALSE(Windows::Open(WindowId::Special));
        EXPECT_EQ(frmSpecial::OpenInstance(), nullptr);
    }
}

TEST_F(SpecialWindowTest, ItShowsTheCampWordsAndTheMedicalPageOnlyWithTheMedicalRight)
{
    Data::CAWord = QStringLiteral("Junior");
    Data::CITWord = QStringLiteral("Senior");
    Data::BunkWord = QStringLiteral("Cabin");
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    // The words fill the text in this order: CAWord becomes CITWord, and CITWord becomes BunkWord
    // followed by "Counselor".
    EXPECT_TRUE(window->lblPromote->text().startsWith(QStringLiteral("Junior --> Senior, Senior --> Cabin Counselor")));
    // isHidden tells whether the button itself was hidden. isVisible would also be false for a
    // button whose tab page is not the one showing.
    EXPECT_TRUE(window->Button(QStringLiteral("cmdDeleteAllMeds"))->isHidden());
    window->close();
    delete window;

    // Granted after the first window is gone, so that the second set of checks looks at a window
    // opened with the right.
    Data::MedicalPriv = true;
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Button(QStringLiteral("cmdDeleteAllMeds"))->isHidden());
    EXPECT_EQ(window->TabPanel1->count(), 6);
    EXPECT_EQ(window->pbarSpecial->value(), 0);
}

// Every single-statement button asks its own operation's question.
TEST_F(SpecialWindowTest, EveryOperationButtonAsksItsOperationsQuestion)
{
    Data::MedicalPriv = true;
    // The names do not always match the operations: cmdRemoveUnitLeaders1 belongs to
    // RemoveSlackIDs.
    const std::pair<const char*, SeasonOperation> buttons[] = {
        {"cmdUnHide", SeasonOperation::UnHide},
        {"cmdClearLiveCheck", SeasonOperation::ClearLiveCheck},
        {"cmdClearMealPrep", SeasonOperation::ClearMealPrep},
        {"cmdResetMinMax", SeasonOperation::ResetMinMax},
        {"cmdUnscheduleStaff", SeasonOperation::UnscheduleStaff},
        {"cmdRemoveDeptHeads", SeasonOperation::RemoveDeptHeads},
        {"cmdRemoveUnitLeaders", SeasonOperation::RemoveUnitLeaders},
        {"cmdRemoveUnitLeaders1", SeasonOperation::RemoveSlackIDs},
        {"cmdUnscheduleCampers", SeasonOperation::UnscheduleCampers},
        {"cmdClearSignupsComplete", SeasonOperation::ClearSignupsComplete},
        {"cmdDeleteRequests", SeasonOperation::DeleteRequests},
        {"cmdDeletePermissions", SeasonOperation::DeletePermissions},
        {"cmdClearMissing", SeasonOperation::ClearMissing},
        {"cmdClearOutOfCamp", SeasonOperation::ClearOutOfCamp},
        {"cmdClearBarcodes", SeasonOperation::ClearBarcodes},
        {"cmdRemoveUnusedGroups", SeasonOperation::RemoveUnusedGroups},
        {"cmdDeleteSlackMsg", SeasonOperation::DeleteSlackMsg},
        {"cmdDeleteLog", SeasonOperation::DeleteLog},
        {"cmdClearMedPrep", SeasonOperation::ClearMedPrep},
        {"cmdDeleteAllMeds", SeasonOperation::DeleteAllMeds},
    };
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    for (const auto& [name, operation] : buttons) {
        ScopedPrompter prompter;
        // Answer 2 declines, while answer 1 in the next test leads on to a completion message. The
        // text comes from the operation's own table, so this checks the pairing of button and
        // operation, not the wording.
        prompter->Expect(Maintenance::TextsOf(operation).Question, 2);
        emit window->Button(QLatin1String(name))->Action();
    }
    // The long ones too.
    const std::pair<const char*, const char*> longOnes[] = {
        {"cmdDelTempEvents", "Really delete all Temporary Events?"},
        {"cmdAutoGroup", "Really Auto-Group all Events? This can take a very long time to run."},
        {"cmdPromoteStaff", "Really promote Staff?"},
        {"cmdDeleteAllCampers", "Really delete all Campers?"},
    };
    // These questions are spelled out, so here the wording is checked as well.
    for (const auto& [name, question] : longOnes) {
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(question), 2);
        emit window->Button(QLatin1String(name))->Action();
    }
    // One check for both loops: after 24 declined questions the log table must hold no row.
    EXPECT_EQ(CountOf(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
}

TEST_F(SpecialWindowTest, AButtonRunsItsOperationToTheEnd)
{
    TestDB::InsertRecord(ItemType::Staff, {{"StaffType", 1}, {"Active", 1}});
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really promote Staff?"), 1);
        prompter->Expect(QStringLiteral("Complete: Promote active Staff"), 1);
        emit window->Button(QStringLiteral("cmdPromoteStaff"))->Action();
    }
    // The inserted record had Active=1. Asking for Active=0 and Veteran=1 together shows that both
    // changes reached the same row.
    EXPECT_EQ(CountOf(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active=0 AND Veteran=1")), 1);
    EXPECT_EQ(window->pbarSpecial->value(), 0);
}

TEST_F(SpecialWindowTest, TheDeleteButtonsDeleteTheChosenPeople)
{
    const qint64 staff = TestDB::InsertRecord(ItemType::Staff, {{"StaffType", 1}});
    // Campers are kept in the staff table too, here with StaffType 14, which is why the final
    // count of 0 covers both deletions.
    const qint64 camper = TestDB::InsertRecord(ItemType::Staff, {{"StaffType", 14}});
    std::vector<int> kinds;
    frmSpecial::SetPeopleChooser([&](int kind) -> std::optional<QList<qint64>> {
        kinds.push_back(kind);
        // The call is recorded before the size is tested, so size 1 means the first call. The
        // second and third calls return a person.
        if (kinds.size() == 1) return std::nullopt;  // cancelled
        return QList<qint64>{kind == People::kPickStaff ? staff : camper};
    });
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    {
        ScopedPrompter prompter;
        // Clicked before any message is queued, since a cancelled choice must report nothing.
        window->cmdDeleteStaff->click();
        prompter->Expect(QStringLiteral("Deleted 1 Staff"), 1, kIconNote);
        window->cmdDeleteStaff->click();
        window->cmdDeleteCampers->click();  // no message for campers
    }
    EXPECT_EQ(kinds, (std::vector<int>{People::kPickStaff, People::kPickStaff, People::kPickCampers}));
    EXPECT_EQ(CountOf(QStringLiteral("SELECT COUNT(*) FROM staff")), 0);
}

TEST_F(SpecialWindowTest, TheUnusedListsOpenIssueLists)
{
    TestDB::InsertRecord(ItemType::Act, {{"Name", "Fencing"}});
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    emit window->Button(QStringLiteral("cmdUnusedAct"))->Action();
    QApplication::processEvents();
    QStringList titles;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("frmErrors")) titles << top->windowTitle();
    // Stops the test here unless there is exactly one list, because the next line indexes the
    // first title.
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles[0].contains(QStringLiteral("Unused Activities"))) << titles[0].toStdString();
}

// The window holds one regrouping thread from its opening to its closing,
// and never starts it: the regrouping runs on the window's own thread.
TEST_F(SpecialWindowTest, TheRegroupingThreadIsMadeAndReleasedWithTheWindowUnstarted)
{
    frmSpecial* window = Open();
    ASSERT_NE(window, nullptr);
    // findChildren searches the window's object tree, so a thread found here is owned by the
    // window and is destroyed with it.
    const QList<BackgroundTask*> threads = window->findChildren<BackgroundTask*>();
    ASSERT_EQ(threads.size(), 1);
    EXPECT_EQ(threads[0], window->bgAutoGroup);
    EXPECT_EQ(threads[0]->objectName(), QStringLiteral("bgAutoGroup"));
    // A QPointer turns null when its object is destroyed; a plain pointer could not be tested
    // after the close.
    const QPointer<BackgroundTask> thread = window->bgAutoGroup;
    {
        // A regrouping run from the window does not start it either.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really Auto-Group all Events? This can take a very long time to run."), 2);
        emit window->Button(QStringLiteral("cmdAutoGroup"))->Action();
    }
    EXPECT_FALSE(thread->isRunning());
    // Not running and not finished together mean never started, as a thread that had ended would
    // report finished.
    EXPECT_FALSE(thread->isFinished());
    window->close();
    // Delivers the deletions still pending after the close, as no event loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSpecial::OpenInstance(), nullptr);
    EXPECT_TRUE(thread.isNull());
}

TEST_F(SpecialWindowTest, ItClosesWhenItsUserLogsOut)
{
    // The pointer is not kept, because the log-out below may destroy the window.
    ASSERT_NE(Open(), nullptr);
    Globals::Login(Globals::kLogOut, QString(), QString());
    QApplication::processEvents();
    EXPECT_EQ(frmSpecial::OpenInstance(), nullptr);
}

}  // namespace
