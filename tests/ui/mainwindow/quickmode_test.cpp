// Quick mode and the buttons of the People and Activities pages that act on
// the schedule shown, without a database: which window each opens on which
// record, and when it does nothing; and the toolbar's window buttons.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/ItemTypes.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabButton.h"
#include "ui/setup/frmSetQuick.h"

// The same in every test file that uses it.
struct SelectionTestAccess {
    // These read the window's fields directly, so a test can compare its state with what the
    // widgets show. The struct stands outside the unnamed namespace, so C++ requires its
    // definition to be identical wherever the same program repeats it; a change here has to be
    // made in each copy.
    static qint64 ItemType(const frmMain* w) { return w->GridItemType; }
    static qint64 RecordID(const frmMain* w) { return w->GridRecordID; }
    static bool QuickMode(const frmMain* w) { return w->QuickModeEnabled; }
    static qint64 QuickChoice(const frmMain* w) { return w->QuickModeActLocID; }
    static std::vector<qint64> Rows(const frmMain* w) { return w->GridRowToPerID; }
};

namespace {

using namespace MainWindowTest;

// Puts a record on screen through a tab and replaces the quick-mode dialog with a scripted answer,
// so the tests need neither rows in a database nor a user.
class MainWindowQuickMode : public MainWindowFixture {
protected:
    // A tab of the record made current, as a chooser would leave it.
    TabButton* Show(frmMain* w, qint64 recordType, qint64 recordId, bool camper = false)
    {
        // The tab gets its type, ID and camper flag before it becomes current, so the window never
        // switches to a tab that has no record yet.
        TabButton* tab = w->tabMain->AddTab(QStringLiteral("tab %1").arg(recordId));
        tab->SetRecordType(recordType);
        tab->SetRecordID(recordId);
        tab->SetIsCamper(camper);
        w->tabMain->SetCurrentButton(tab);
        return tab;
    }
    // The quick-mode chooser: records what it was handed, answers `choice`.
    void Chooser(qint64 choice)
    {
        // QuickActLocID carries data both ways: it holds the preselected choice on entry and the
        // answer on return, so it must be read before it is overwritten. The opener returns true
        // even for an answer of 0, so a cancel shows only in that value.
        Windows::SetOpener(WindowId::SetQuick, [this, choice](QWidget*, qint64) {
            handed.push_back(frmSetQuick::QuickActLocID);
            frmSetQuick::QuickActLocID = choice;
            return true;
        });
    }
    // Gets one entry per opening of the chooser, so its size also tells whether the chooser ran at
    // all.
    std::vector<qint64> handed;
};

// Each step starts from the state the one before it left, so the steps can't be reordered or run
// singly.
TEST_F(MainWindowQuickMode, TheChoiceIsKeptWhileOffAndPreselectedAtTheNextPress)
{
    frmMain* w = Open();
    Show(w, ItemType::Staff, 40);
    struct Step {
        const char* Name;
        qint64 Answer;  // the chooser's answer; 99 for a release (no chooser)
        bool On;
        qint64 Kept;
        const char* Text;
        qint64 Handed;  // what the chooser was handed
    };
    // Handed is the Kept value of the step before, or 0 at the start. The first press keeps -2,
    // the release leaves it, and the next press hands -2 to the chooser. Answering 0 keeps -1 and
    // leaves the mode off, so the last press is handed -1.
    const Step steps[] = {
        {"unschedule", -2, true, -2, "Unschedule", 0},
        {"release", 99, false, -2, "", 0},
        {"press again", -1, true, -1, "With Cabin", -2},
        {"release", 99, false, -1, "", 0},
        {"cancel", 0, false, -1, "", -1},
        {"press after the cancel", -2, true, -2, "Unschedule", -1},
    };
    for (const Step& step : steps) {
        handed.clear();
        // A release installs nothing, but the chooser of the step before is still in place. If the
        // click opened it by mistake, handed would not be empty and the check below would fail.
        if (step.Answer != 99) Chooser(step.Answer);
        w->cmdQuick->click();
        EXPECT_EQ(SelectionTestAccess::QuickMode(w), step.On) << step.Name;
        EXPECT_EQ(w->cmdQuick->isChecked(), step.On) << step.Name;
        EXPECT_EQ(w->rectQuickMode->isVisible(), step.On) << step.Name;
        EXPECT_EQ(SelectionTestAccess::QuickChoice(w), step.Kept) << step.Name;
        EXPECT_EQ(w->txtQuickMode->text(), QLatin1String(step.Text)) << step.Name;
        if (step.Answer != 99) {
            EXPECT_EQ(handed, std::vector<qint64>{step.Handed}) << step.Name;
        } else {
            EXPECT_TRUE(handed.empty()) << step.Name;
        }
    }

    // Quick mode belongs to the window: another tab leaves it on.
    Show(w, ItemType::Staff, 41);
    EXPECT_TRUE(SelectionTestAccess::QuickMode(w));
    EXPECT_EQ(w->txtQuickMode->text(), QStringLiteral("Unschedule"));
}

TEST_F(MainWindowQuickMode, WithoutAChooserQuickModeStaysOffEvenWithAnEarlierChoice)
{
    frmMain* w = Open();
    Show(w, ItemType::Staff, 40);
    // The first click switches quick mode on with -1 and the second releases it, which leaves a
    // remembered choice while the mode is off.
    Chooser(-1);
    w->cmdQuick->click();
    w->cmdQuick->click();
    ASSERT_EQ(SelectionTestAccess::QuickChoice(w), -1);

    // A null opener takes the chooser away, so the click can only bring up the notice.
    Windows::SetOpener(WindowId::SetQuick, nullptr);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This is not available yet."));
        w->cmdQuick->click();
    }
    EXPECT_FALSE(SelectionTestAccess::QuickMode(w)) << "the old choice must not switch it on unasked";
    EXPECT_FALSE(w->cmdQuick->isChecked());
    EXPECT_FALSE(w->rectQuickMode->isVisible());
    EXPECT_EQ(SelectionTestAccess::QuickChoice(w), -1);
}

TEST_F(MainWindowQuickMode, PageButtonsOpenTheirWindowOnlyForTheirKindOfSchedule)
{
    for (WindowId window : {WindowId::Staff, WindowId::WithBunk, WindowId::CamperRequests}) Record(window);
    frmMain* w = Open();
    struct Case {
        const char* Name;
        qint64 Kind, ID;
        bool Camper;  // "Camper" chosen
        bool Update;  // the right to change data
        QToolButton* frmMain::*Button;
        const char* Opens;  // empty: nothing
    };
    const Case cases[] = {
        {"person editor on a person", ItemType::Staff, 7, false, false, &frmMain::cmdFace, "frmStaff 7"},
        {"person editor on a camper", ItemType::Staff, 8, true, false, &frmMain::cmdFace, "frmStaff 8"},
        {"person editor on a bunk", ItemType::Bunk, 3, false, true, &frmMain::cmdFace, ""},
        {"person editor on a location", ItemType::ActActLoc, 5, false, true, &frmMain::cmdFace, ""},
        {"with bunk", ItemType::Staff, 7, false, true, &frmMain::cmdBunk, "frmWithBunk 7"},
        {"with bunk without the right", ItemType::Staff, 7, false, false, &frmMain::cmdBunk, ""},
        {"with bunk on a camper", ItemType::Staff, 8, true, true, &frmMain::cmdBunk, ""},
        {"with bunk on a bunk", ItemType::Bunk, 3, false, true, &frmMain::cmdBunk, ""},
        {"requests of a camper", ItemType::Staff, 8, true, false, &frmMain::cmdSignups, "frmCamperRequests 8"},
        // "Camper" still chosen from a camper's tab while a bunk is shown.
        {"requests on a bunk", ItemType::Bunk, 3, true, false, &frmMain::cmdSignups, ""},
        {"requests on a location", ItemType::ActActLoc, 5, true, false, &frmMain::cmdSignups, ""},
    };
    // No tab is open when the radio button is set, and Show then gives the new tab the same camper
    // flag, so nothing carries over from the case before.
    for (const Case& c : cases) {
        opened.clear();
        w->tabMain->RemoveAllTabs();
        Data::UpdatePriv = c.Update;
        w->radCamper[c.Camper ? 1 : 0]->setChecked(true);
        Show(w, c.Kind, c.ID, c.Camper);
        // Many cases expect no window, which would also hold if the tab had failed to show. This
        // makes sure the schedule is really there first.
        ASSERT_EQ(SelectionTestAccess::ItemType(w), c.Kind);
        // The actions are called directly instead of clicking, so the result depends on their own
        // checks and not on whether the button is enabled.
        QToolButton* button = w->*c.Button;
        if (button == w->cmdFace) w->cmdFace_Action(button);
        else if (button == w->cmdBunk) w->cmdBunk_Action(button);
        else w->cmdSignups_Action(button);
        // An empty list joins to an empty string, and a second window would add a comma and its
        // name, so one comparison covers none, one and too many.
        EXPECT_EQ(opened.join(QLatin1Char(',')), QLatin1String(c.Opens)) << c.Name;
    }

    // Each click opens a window of its own.
    opened.clear();
    // The last case left location 5 shown with "Camper" chosen, so these two calls must open
    // nothing.
    w->cmdSignups_Action(w->cmdSignups);
    w->cmdSignups_Action(w->cmdSignups);
    EXPECT_EQ(opened.size(), 0) << "a location is shown";
    Show(w, ItemType::Staff, 9, true);
    w->cmdSignups_Action(w->cmdSignups);
    w->cmdSignups_Action(w->cmdSignups);
    EXPECT_EQ(opened, (QStringList{"frmCamperRequests 9", "frmCamperRequests 9"}));
}

TEST_F(MainWindowQuickMode, SummaryEditorAndSchedulingNeedAnActivityLocation)
{
    for (WindowId window : {WindowId::PrintBunkActivitySummary, WindowId::Activity, WindowId::AutoSched}) Record(window);
    frmMain* w = Open();
    // Kind 0 stands for no tab at all and has to come first, because the tabs of the later rounds
    // are not removed.
    for (qint64 kind : {qint64(0), ItemType::Bunk, ItemType::Staff}) {
        if (kind != 0) Show(w, kind, 4);
        // A known value to compare with afterwards: a refused action must not have changed the
        // output kind.
        Data::PrintTo = 3;
        ScopedPrompter prompter;
        // One message for each of the three actions called below.
        for (int i = 0; i < 3; ++i) prompter->Expect(QStringLiteral("Select an Activity"), 1, kIconStop);
        w->cmdLiveBunkActSum_Action(w->cmdLiveBunkActSum);
        w->cmdEditAct_Pressed(w->cmdEditAct);
        w->cmdActLocSched_Action(w->cmdActLocSched);
        EXPECT_EQ(Data::PrintTo, 3) << kind;
        for (const MessageRequest& shown : prompter->Seen()) {
            EXPECT_TRUE(shown.Explanation.isEmpty());
            EXPECT_TRUE(shown.ActionCaption.isEmpty() && shown.AlternateCaption.isEmpty() &&
                        shown.CancelCaption.isEmpty())
                << "a single OK button";
        }
    }
    // The list is not cleared between rounds, so this covers all nine calls, three actions for
    // three kinds.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MainWindowQuickMode, FiltersWithoutAnOpenTabStoreNothingAndDoNotRedraw)
{
    frmMain* w = Open();
    w->tabSelector->setCurrentIndex(2);
    // Counted after the page switch, so a redraw caused by the switch itself does not matter.
    const qint64 drawings = w->GridDrawings();
    w->chAllEvents->click();
    w->chAllDept->click();
    w->chExcludeNoStaff->click();
    w->tabSelector->setCurrentIndex(1);
    w->radCamper[1]->click();
    EXPECT_EQ(w->GridDrawings(), drawings);
    EXPECT_TRUE(w->cmdQuick->isVisible()) << "the staff buttons stay";

    // While busy (a statement under way) the tab is still written.
    TabButton* tab = Show(w, ItemType::ActActLoc, 5);
    w->tabSelector->setCurrentIndex(2);
    Data::Busy = true;
    // A click toggles the box, and the clicks above may have left it checked. Clearing it first
    // makes the click end in the checked state, which is what the tab must then hold.
    w->chExcludeNoStaff->setChecked(false);
    w->chExcludeNoStaff->click();
    w->chAllDept->setChecked(false);
    w->chAllDept->click();
    Data::Busy = false;
    EXPECT_TRUE(tab->ExcludeNoStaff());
    EXPECT_TRUE(tab->AllDept());
}

TEST_F(MainWindowQuickMode, WindowButtonsOfTheToolbarOpenTheirWindowWithoutARecord)
{
    for (WindowId window : {WindowId::Staff, WindowId::Reports, WindowId::PrepSignup, WindowId::MealPrep}) Record(window);
    frmMain* w = Open();
    Show(w, ItemType::Staff, 12);
    // The session's rights have to be in place before the buttons are updated from them, since Qt
    // ignores click() on a disabled button.
    Session{.Connected = true, .UserID = 5}.Apply();
    w->Event_EnableMenuItems();
    for (QToolButton* button : {w->tbPeople, w->tbReports, w->tbSignups, w->tbMealPrep}) button->click();
    // Person 12 is on screen, yet each window gets record 0: these buttons do not pass on the
    // shown record.
    EXPECT_EQ(opened, (QStringList{"frmStaff 0", "frmReports 0", "frmPrepSignup 0", "frmMealPrep 0"}));

    // Without the medical right the medical button does nothing (and is hidden).
    Data::MedicalPriv = false;
    // The medical window is not among those recorded above, so opened would not reveal it;
    // counting the top-level widgets does.
    const int windows = QApplication::topLevelWidgets().size();
    w->tbMedical_Action(w->tbMedical);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

}  // namespace
