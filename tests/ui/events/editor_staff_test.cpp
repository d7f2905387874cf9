// The event editor's staff pane in its window: levels for several rows, the
// pending-edit question, removing and restoring, the buttons without a window
// behind, and the changes of its tickets made elsewhere. The pane's model is tested in
// tests/store/events/editor_staff_test.cpp.

#include "events/editor_staff_fixture.h"

#include "events/EditorStaff.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/frmFindStaff.h"
#include "ui/events/frmEvent.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

using namespace EditorFixture;

// Runs the staff pane inside a real frmEvent built on the fixture's event. Tests work the pane's
// own controls and then read the tickets the window holds in memory, so a value still pending in
// the controls can be told apart from one already written to its ticket. The window is loaded but
// never shown.
class StaffPaneWindow : public EditorStaff {
protected:
    // The base goes first because event_ must be set before the window is pointed at it, and
    // EventID must be set before the panes load.
    void SetUp() override
    {
        EditorStaff::SetUp();
        window_ = std::make_unique<frmEvent>();
        window_->EventID = event_;
        window_->LoadBunkAndStaffPanes();
    }
    // The window goes before the base's teardown, so it never outlives the event it was loaded
    // from.
    void TearDown() override
    {
        window_.reset();
        EditorStaff::TearDown();
    }
    QListWidget* List() const { return window_->lstStaff(); }
    // Each change of selection signals on its own: {0, 1} passes through no row, row 0 and then
    // both, and the pane reacts at every step.
    void SelectRows(std::initializer_list<int> rows)
    {
        List()->clearSelection();
        for (int row : rows) List()->item(row)->setSelected(true);
    }
    // Looks the ticket up again on each call, since a reload may move or replace the rows. The
    // staff id must be in the list; a failed find is not caught here.
    const Events::StktRecord& Ticket(qint64 staffId) const
    {
        return window_->Editor().Stkt[window_->Editor().Stkt.Find(staffId)];
    }
    std::unique_ptr<frmEvent> window_;
};

TEST_F(StaffPaneWindow, SeveralRowsTakeALevelWithoutTouchingTheirFlags)
{
    ASSERT_EQ(List()->count(), 3);
    EXPECT_EQ(window_->lblStaff()->text(), QStringLiteral("3 Staff"));
    SelectRows({0});
    EXPECT_TRUE(window_->radStaffLevel(1)->isChecked());
    EXPECT_FALSE(window_->UpdateInfoStaff()->text().isEmpty());
    SelectRows({0, 1});
    EXPECT_FALSE(window_->radStaffLevel(1)->isChecked());
    EXPECT_FALSE(window_->chStaffFlagged()->isChecked());  // cleared, but no edit
    EXPECT_TRUE(window_->UpdateInfoStaff()->text().isEmpty());

    // Setting the radio from code counts as an edit, just as a click would. It stays pending until
    // the update button writes it to both selected rows.
    window_->radStaffLevel(3)->setChecked(true);
    window_->cmdUpdateStaff()->click();
    EXPECT_EQ(Ticket(ann_).Level, 3);
    EXPECT_EQ(Ticket(ben_).Level, 3);
    EXPECT_EQ(Ticket(ann_).Flagged, 0);
    EXPECT_EQ(Ticket(ben_).Flagged, 1);  // the cleared box was not the user's
    EXPECT_FALSE(Ticket(cal_).Modified);
    EXPECT_TRUE(window_->chModStaff()->isChecked());
    // Updating rows 0 and 1 leaves a single row selected, row 1.
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->row(List()->selectedItems().first()), 1);
}

TEST_F(StaffPaneWindow, MovingAwayFromAnEditAsksAndSaveKeepsTheEditedRowSelected)
{
    SelectRows({0});
    window_->chStaffFlagged()->setChecked(true);
    ScopedPrompter prompter;
    // The answer 1 saves. It has to be queued before the selection moves, because the question
    // comes up inside setSelected.
    prompter->Expect(QStringLiteral("Do you want to save changes to Ann Able?"), 1);
    List()->item(1)->setSelected(true);
    EXPECT_EQ(Ticket(ann_).Flagged, 1);
    EXPECT_TRUE(Ticket(ann_).Modified);
    // Row 1 was added to the selection without clearing row 0, yet after the save only the edited
    // row 0 is left selected.
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->row(List()->selectedItems().first()), 0);
    EXPECT_TRUE(window_->chModStaff()->isChecked());
}

TEST_F(StaffPaneWindow, RemoveRestoreAndTheButtonsWithoutAWindowBehind)
{
    SelectRows({0, 1});
    window_->cmdRemoveStaff()->click();
    // Removing only marks the tickets: the rows stay in the list with a suffix, while the label
    // counts the unmarked ones, 3 - 2 = 1.
    EXPECT_TRUE(List()->item(0)->text().endsWith(QStringLiteral(" (Delete)")));
    EXPECT_TRUE(List()->item(1)->text().endsWith(QStringLiteral(" (Delete)")));
    EXPECT_EQ(window_->lblStaff()->text(), QStringLiteral("1 Staff"));
    EXPECT_TRUE(window_->chModStaff()->isChecked());
    SelectRows({1});
    window_->cmdRestoreStaff()->click();
    EXPECT_FALSE(Ticket(ben_).Deleted);
    EXPECT_TRUE(Ticket(ann_).Deleted);
    EXPECT_EQ(window_->lblStaff()->text(), QStringLiteral("2 Staff"));
    EXPECT_TRUE(List()->selectedItems().isEmpty());

    ScopedPrompter prompter;
    // Find opens the staff finder on the event.
    window_->cmdFindStaff()->click();
    ASSERT_NE(frmFindStaff::OpenInstance(), nullptr);
    EXPECT_EQ(frmFindStaff::OpenInstance()->EventID, event_);
    frmFindStaff::OpenInstance()->close();

    // This flag is static and outlives a test, so it is set to a known state before the reports.
    People::MissingPersonsShown = false;
    // The answer 3 declines, and no row is written; the same click answered with 1 below writes
    // them.
    prompter->Expect(QStringLiteral("Report selected staff as missing?"), 3);
    SelectRows({0, 1});
    window_->cmdMissingStaff()->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM missingperson")), 0);
    prompter->Expect(QStringLiteral("Report selected staff as missing?"), 1);
    prompter->Expect(QStringLiteral("The window \"Missing Persons\" is not available yet."));
    window_->cmdMissingStaff()->click();
    // Both selected people are reported, Ann included, although her ticket is still marked as
    // deleted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM missingperson WHERE EventID=? AND Extra=0"), {event_}), 2);
    // Two ids go in but the result is 1: the zero id is not counted.
    EXPECT_EQ(Events::ReportExtraStaff(event_, {dot_, 0}), 1);
}

TEST_F(StaffPaneWindow, AChangeMadeElsewhereReloadsWithoutDroppingThePendingEdit)
{
    SelectRows({0});
    window_->radStaffLevel(3)->setChecked(true);  // pending, not yet in the row
    const qint64 eve = Staff(QStringLiteral("Eve"), QStringLiteral("Elm"));
    ASSERT_EQ(Events::InsertStaffTicket(ev.GroupEvents[0], eve, 1, false), Events::Outcome::Done);
    // No prompter is set up yet, since this call is expected to pass without a question.
    window_->TakeChangesMadeElsewhere();  // another event's change
    EXPECT_EQ(List()->count(), 3);

    ASSERT_EQ(Events::InsertStaffTicket(event_, eve, 1, false), Events::Outcome::Done);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Do you want to save changes to Ann Able?"), 1);
    // The pending level is saved before the rows are read again, so the list grows from 3 to 4
    // with Eve and Ann still has level 3.
    window_->TakeChangesMadeElsewhere();
    EXPECT_EQ(List()->count(), 4);
    EXPECT_EQ(Ticket(ann_).Level, 3);
    EXPECT_TRUE(Ticket(ann_).Modified);
    EXPECT_TRUE(window_->chModStaff()->isChecked());
    window_->TakeChangesMadeElsewhere();  // taken: nothing is read or asked again
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

TEST_F(StaffPaneWindow, AReloadOfTheSameEventKeepsEditsTheSaveWouldWrite)
{
    SelectRows({0});
    window_->cmdRemoveStaff()->click();
    ASSERT_TRUE(window_->chModStaff()->isChecked());
    StaffTicket(event_, Staff(QStringLiteral("Eve"), QStringLiteral("Elm")), 1);

    // The reload takes in Eve's new row and still keeps Ann's removal, which so far exists only in
    // the window.
    window_->LoadBunkAndStaffPanes();
    EXPECT_EQ(List()->count(), 4);
    EXPECT_TRUE(Ticket(ann_).Deleted);

    // With the staff box unticked the save would not write them: a reload drops them.
    window_->chModStaff()->setChecked(false);
    window_->LoadBunkAndStaffPanes();
    EXPECT_FALSE(Ticket(ann_).Deleted);
    EXPECT_FALSE(Ticket(ann_).Modified);
}

}  // namespace
