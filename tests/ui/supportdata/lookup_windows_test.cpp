// The area, category, department and location windows on the database,
// offscreen: one window per editor through its accessor, the commands and the
// medications box enabled by right, the department's head pickers, the
// location's area and its buttons to the activity and area editors, and the
// main window's menu items that open them.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "editor_windows_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/LookupOpeners.h"
#include "ui/supportdata/frmArea.h"
#include "ui/supportdata/frmCategory.h"
#include "ui/supportdata/frmDept.h"
#include "ui/supportdata/frmLocation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SupportDataTest;

// Sorting by LogID downwards puts the newest entry first, so the first row is the last thing
// written for this item type. Without any entry the result is empty, and a comparison with an
// expected text fails plainly.
QString LastJournal(qint64 itemType)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=? ORDER BY LogID DESC"),
                                {Data::Id(itemType)}));
    return rows.AfterLastRow() ? QString() : rows.Column(0).StringValue();
}

// Every test starts with Ann working with the update and activity rights but without the medical
// one, and with two areas and two locations stored. Windows, the staff pick script and the
// registered openers outlive a single test, so TearDown clears them all before the database goes.
class LookupWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        user_ = WorkAsAnn();
        Data::ActivityPriv = true;
        Data::MedicalPriv = false;
        north_ = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
        // Qt reads an ampersand as a shortcut mark in many of its texts. This name shows that the
        // drop-down and the journal give it back unchanged.
        south_ = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("S & W")}});
        // Lake has an area and both boxes ticked, so a test can untick one and see the change.
        // Field below has no area, which is the state the location editor refuses to save.
        lake_ = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                     {QStringLiteral("AreaID"), Data::Id(north_)},
                                     {QStringLiteral("MedsNeeded"), Data::Id(1)},
                                     {QStringLiteral("SpecialMeals"), Data::Id(1)}});
        field_ = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
    }

    void TearDown() override
    {
        CloseAll<frmArea>();
        CloseAll<frmCategory>();
        CloseAll<frmDept>();
        CloseAll<frmLocation>();
        frmStaffSelect::SetPickScript(nullptr);
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // The accessor gives the open window again, and a fresh one once it has closed.
    template <typename W>
    void CheckAccessor()
    {
        SCOPED_TRACE(W::DesignTable().Name.toStdString());
        W* window = Show<W>();
        EXPECT_EQ(W::Instance(), window);
        EXPECT_EQ(W::OpenInstance(), window);
        auto* name = window->template Control<QLineEdit>(QStringLiteral("txtName"));
        // The first row is used without a check, so the kind must have at least one record. The
        // fixture provides areas and locations; the calling test adds a category and a department.
        const qint64 first = window->List()->topLevelItem(0)->text(0).toLongLong();
        Pick(window, first);
        EXPECT_TRUE(name->isEnabled());
        name->setText(QStringLiteral("Unsaved"));
        QPointer<W> old(window);
        window->close();  // no question
        // The accessor must forget the window as soon as it closes, before any events are
        // processed. Otherwise a quick reopening would bring back the closed window with its
        // unsaved text.
        EXPECT_EQ(W::OpenInstance(), nullptr);
        W* fresh = Show<W>();
        EXPECT_NE(fresh, old.data());
        // A fresh window starts with nothing loaded: disabled, empty name field and no selected
        // row. The text "Unsaved" typed into the first window must not reappear.
        EXPECT_FALSE(fresh->State.Loaded);
        EXPECT_FALSE(fresh->template Control<QLineEdit>(QStringLiteral("txtName"))->isEnabled());
        EXPECT_TRUE(fresh->template Control<QLineEdit>(QStringLiteral("txtName"))->text().isEmpty());
        EXPECT_TRUE(fresh->List()->selectedItems().isEmpty());
        // If closing already deleted the window the pointer is null and this does nothing;
        // otherwise the hidden window is removed here.
        delete old.data();
    }

    qint64 user_ = 0;
    qint64 north_ = 0;
    qint64 south_ = 0;
    qint64 lake_ = 0;
    qint64 field_ = 0;
};

TEST_F(LookupWindowsTest, EachAccessorReusesTheOpenWindowAndMakesAFreshOneAfterClose)
{
    Make(ItemType::Category, {{QStringLiteral("Name"), QStringLiteral("Crafts")}});
    Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}});
    ScopedPrompter prompter;
    CheckAccessor<frmArea>();
    CheckAccessor<frmCategory>();
    CheckAccessor<frmDept>();
    CheckAccessor<frmLocation>();
}

TEST_F(LookupWindowsTest, TheCategoryCommandsNeedTheActivityRight)
{
    for (const bool right : {true, false}) {
        // The right is set before the window is made, and the window is closed after each pass, so
        // the commands are enabled afresh both times.
        Data::ActivityPriv = right;
        frmCategory* categories = Show<frmCategory>();
        frmArea* areas = Show<frmArea>();
        for (const char* command : {"cmdOK", "cmdApply", "cmdAdd", "cmdDelete"}) {
            EXPECT_EQ(categories->Control(QString::fromLatin1(command))->isEnabled(), right) << command;
            // The area editor serves as the counterpart: its commands follow the update right,
            // which stays on, so they must remain enabled when the activity right is off.
            EXPECT_TRUE(areas->Control(QString::fromLatin1(command))->isEnabled()) << command;
        }
        CloseAll<frmCategory>();
        CloseAll<frmArea>();
    }
}

TEST_F(LookupWindowsTest, TheMedicationsBoxTakesChangesOnlyWithTheMedicalRightAndItsValueStays)
{
    ScopedPrompter prompter;
    for (const bool medical : {false, true}) {
        SCOPED_TRACE(medical);
        Data::MedicalPriv = medical;
        frmLocation* window = Show<frmLocation>();
        EXPECT_FALSE(window->chMeds->isEnabled());  // nothing loaded yet
        Pick(window, lake_);
        EXPECT_EQ(window->chMeds->isEnabled(), medical);
        // Without the medical right the box is disabled but still ticked, so the stored value can
        // be seen. The meals box beside it does not depend on that right.
        EXPECT_TRUE(window->chMeds->isChecked());
        EXPECT_TRUE(window->chMeals->isEnabled());
        EXPECT_EQ(window->cbxArea->currentText(), QStringLiteral("North"));
        CloseAll<frmLocation>();
    }
}

TEST_F(LookupWindowsTest, UntickingABoxOrChoosingAnAreaIsAnEditAndSavesAsYesOrNo)
{
    frmLocation* window = Show<frmLocation>();
    ScopedPrompter prompter;
    // The popup offers the areas by their stored names, nothing chosen.
    ASSERT_EQ(window->cbxArea->count(), 2);
    // Index 1 is the area "S & W" and index 0 is "North"; the choices made by index further down
    // rely on this.
    EXPECT_EQ(window->cbxArea->itemText(1), QStringLiteral("S & W"));
    Pick(window, lake_);
    // Loading sets the area and ticks both boxes in code, and none of that may count as an edit.
    EXPECT_FALSE(window->State.Modified);
    window->chMeals->setChecked(false);
    EXPECT_TRUE(window->State.Modified);
    window->cbxArea->setCurrentIndex(1);
    window->cmdApply_Pressed();
    // The entry names just the fields that changed: the medications box is left out because it was
    // not touched. The area appears by name and the unticked box as "No", while the table stores
    // the area's key.
    EXPECT_EQ(LastJournal(ItemType::Loc), QStringLiteral("Updated Lake; Area: S & W; Special Meals: No"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT AreaID FROM loc WHERE LocID=?"), lake_), QString::number(south_));
}

TEST_F(LookupWindowsTest, ALocationWithoutAnAreaIsSavedOnlyOnceAnAreaIsChosen)
{
    frmLocation* window = Show<frmLocation>();
    ScopedPrompter prompter;
    Pick(window, field_);
    EXPECT_EQ(window->cbxArea->currentIndex(), -1);
    window->txtName->setText(QStringLiteral("Meadow"));
    prompter->Expect(QStringLiteral("You must select an Area"), 1, kIconStop);
    window->cmdOK_Pressed();
    EXPECT_TRUE(window->isVisible());
    // The refused save keeps both the window and the edit, so the user can choose an area and
    // press OK again without retyping the name.
    EXPECT_TRUE(window->State.Modified);
    window->cbxArea->setCurrentIndex(0);
    // OK may delete the window once the save goes through. The guard makes the delete at the end
    // harmless in that case and removes the window if it was merely hidden.
    QPointer<frmLocation> alive(window);
    window->cmdOK_Pressed();
    QApplication::processEvents();
    EXPECT_EQ(frmLocation::OpenInstance(), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM loc WHERE LocID=?"), field_), QStringLiteral("Meadow"));
    delete alive.data();
}

// A new office adds its first location before it has any area: the failed
// save leaves no "[New]" row behind, and the area made with the pencil button
// is offered at once, without reopening the editor.
TEST_F(LookupWindowsTest, AnAreaMadeWithThePencilButtonIsOfferedAtOnceAndAFailedNewLocationLeavesNoRow)
{
    const auto count = [](const QString& sql) { return Stored(sql, 0).toInt(); };
    // Stored binds one key to every query, so the text needs a place for it. With 0 bound, "?<0"
    // is false and the count depends on the name alone.
    const QString newLocations = QStringLiteral("SELECT COUNT(*) FROM loc WHERE Name='[New]' OR ?<0");
    frmLocation* window = Show<frmLocation>();
    ScopedPrompter prompter;
    window->cmdAdd_Pressed();
    const qint64 added = window->State.Key;
    ASSERT_GT(added, 0);
    // Add writes the row to the table at once, before any save. That is why a new location which
    // never gets saved has to be removed again later.
    EXPECT_EQ(count(newLocations), 1);
    window->txtName->setText(QStringLiteral("Meadow"));
    // The area is cleared so that the save is certain to fail for want of one. This failed try is
    // what makes the row a candidate for removal on close.
    window->cbxArea->setCurrentIndex(-1);
    prompter->Expect(QStringLiteral("You must select an Area"), 1, kIconStop);
    window->cmdOK_Pressed();
    ASSERT_TRUE(window->isVisible());

    // The area editor of the pencil button adds "East"; the drop-down offers it.
    window->cmdEditArea->click();
    frmArea* areas = frmArea::OpenInstance();
    ASSERT_NE(areas, nullptr);
    areas->cmdAdd_Action();
    areas->Control<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("East"));
    // Saving "East" has to reach the drop-down of the location window that is already open. That
    // refill happens while the location has an unsaved name and no area, and it must disturb
    // neither.
    areas->cmdOK_Action();
    QApplication::processEvents();
    EXPECT_NE(window->cbxArea->findText(QStringLiteral("East")), -1) << "offered without reopening";
    EXPECT_TRUE(window->State.Modified) << "the refill is no edit and drops none";
    EXPECT_EQ(window->cbxArea->currentIndex(), -1) << "nothing chosen stays nothing chosen";

    // Closed without a save that went through: the never-saved row goes.
    window->close();
    QApplication::processEvents();
    // The failed save never wrote "Meadow", so the row was still called "[New]" in the table and
    // this count would find it. The lookup by key then confirms that this very row is gone.
    EXPECT_EQ(count(newLocations), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM loc WHERE LocID=?"), added), QStringLiteral("0"));

    // Saved once, a new record stays whatever follows; so does one just added
    // and left without any save tried (as the editor always kept it).
    window = Show<frmLocation>();
    window->cmdAdd_Pressed();
    const qint64 kept = window->State.Key;
    window->txtName->setText(QStringLiteral("Meadow"));
    window->cbxArea->setCurrentIndex(window->cbxArea->findText(QStringLiteral("East")));
    // This save succeeds, since "East" is chosen. From here on the record counts as saved, and the
    // failed save that follows must not lead to its removal.
    window->cmdApply_Pressed();
    window->txtName->setText(QStringLiteral("Upper Meadow"));
    window->cbxArea->setCurrentIndex(-1);
    prompter->Expect(QStringLiteral("You must select an Area"), 1, kIconStop);
    window->cmdApply_Pressed();
    // Add finds the renamed location still unsaved and asks first. Answer 3 drops "Upper Meadow",
    // so the table keeps the name from the save that succeeded.
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 3, kIconQuestion);
    window->cmdAdd_Pressed();
    const qint64 untried = window->State.Key;
    // The second new record is closed without a save having been tried. It stays as "[New]", in
    // contrast to the first part, where a save was tried and failed.
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM loc WHERE LocID=?"), kept), QStringLiteral("Meadow"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM loc WHERE LocID=?"), untried), QStringLiteral("[New]"));
}

TEST_F(LookupWindowsTest, TheEditButtonsOpenTheActivityAndTheAreaEditors)
{
    const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(swim)},
                            {QStringLiteral("LocID"), Data::Id(lake_)},
                            {QStringLiteral("Name"), QStringLiteral("Dock")}});
    qint64 opened = -1;
    // This opener takes the place of the activity editor and notes the id it is asked for. The
    // start value -1 stands for "not called", as no record has that key.
    Windows::SetOpener(WindowId::Activity, [&](QWidget*, qint64 id) {
        opened = id;
        return true;
    });
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    frmLocation* window = Show<frmLocation>();
    ScopedPrompter prompter;
    Pick(window, lake_);
    ASSERT_EQ(window->lstUsedBy->count(), 1);
    EXPECT_EQ(window->lstUsedBy->item(0)->text(), QStringLiteral("Swim Dock"));
    // A listed activity is not enough; one must be selected. Without a selection the button shows
    // the message and the opener is not called.
    prompter->Expect(QStringLiteral("Select an Activity"), 1, kIconStop);
    window->cmdEditAct->click();
    EXPECT_EQ(opened, -1);
    window->lstUsedBy->item(0)->setSelected(true);
    window->cmdEditAct->click();
    // The list row stands for a place of the activity, "Swim Dock", but the editor must receive
    // the key of the activity itself.
    EXPECT_EQ(opened, swim);

    window->cmdEditArea->click();
    ASSERT_NE(frmArea::OpenInstance(), nullptr);
    EXPECT_TRUE(frmArea::OpenInstance()->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LookupWindowsTest, TheHeadPickersSetAPersonACancelledPickLeavesItAndXClearsIt)
{
    const qint64 hal = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Hal")},
                                              {QStringLiteral("Lastname"), QStringLiteral("Head")},
                                              {QStringLiteral("StaffType"), Data::Id(1)}});
    const qint64 dept = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")},
                                              {QStringLiteral("Description"), QStringLiteral("Crafts")},
                                              {QStringLiteral("HeadStaffID"), Data::Id(hal)}});
    frmDept* window = Show<frmDept>();
    ScopedPrompter prompter;
    Pick(window, dept);
    EXPECT_EQ(window->txtHeadName->text(), QStringLiteral("Hal Head"));
    EXPECT_TRUE(window->txtHeadName->isReadOnly());
    EXPECT_EQ(window->List()->topLevelItem(0)->text(1), QStringLiteral("Arts - Crafts"));

    // The script acts on the staff picker in the user's place. A cancelled pick must leave the
    // key, the shown name and the Modified mark as they were.
    frmStaffSelect::SetPickScript([](frmStaffSelect& picker) { picker.cmdCancel->click(); });
    window->cmdSelectDeptHd->click();
    EXPECT_EQ(window->HeadID, hal);
    EXPECT_EQ(window->txtHeadName->text(), QStringLiteral("Hal Head"));
    EXPECT_FALSE(window->State.Modified);

    // The row is found by the key in column 0, not by its position, so the script does not depend
    // on how the staff list is sorted.
    frmStaffSelect::SetPickScript([hal](frmStaffSelect& picker) {
        for (int row = 0; row < picker.RowCount(); ++row)
            if (picker.lstStaff->topLevelItem(row)->text(0).toLongLong() == hal) picker.SetRowSelected(row, true);
        picker.cmdOK->click();
    });
    window->cmdSelectDeptAsst->click();
    // The assistant has a key and a name field of its own. Picking the same person for both posts
    // is accepted, and the head stays as it was.
    EXPECT_EQ(window->AsstHeadID, hal);
    EXPECT_EQ(window->txtAsstHeadName->text(), QStringLiteral("Hal Head"));
    EXPECT_TRUE(window->State.Modified);

    window->cmdDelDeptHd->click();
    // Key 0 means that nobody holds the post, and it is stored as 0. In the journal the cleared
    // head appears as an empty value after its caption.
    EXPECT_EQ(window->HeadID, 0);
    EXPECT_TRUE(window->txtHeadName->text().isEmpty());
    window->cmdApply_Action();
    EXPECT_EQ(LastJournal(ItemType::Dept),
              QStringLiteral("Updated Arts (Crafts); Department Head: ; Assistant Department Head: Hal Head"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT HeadStaffID FROM dept WHERE DeptID=?"), dept), QStringLiteral("0"));

    // X marks the form changed even when nobody was shown.
    EXPECT_FALSE(window->State.Modified);
    window->cmdDelDeptHd->click();
    EXPECT_TRUE(window->State.Modified);
}

TEST_F(LookupWindowsTest, LeavingTheSpacingFieldChecksIt)
{
    const qint64 dept = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}});
    frmDept* window = Show<frmDept>();
    window->activateWindow();
    ScopedPrompter prompter;
    Pick(window, dept);
    // The range ends at 5, so 6 is the first value refused. The message must come on leaving the
    // field, as no save is made here, and the wrong text stays for correction.
    window->txtEventRosterSpacing->setText(QStringLiteral("6"));
    prompter->Expect(QStringLiteral("Event Roster Spacing must be a whole number between 0 and 5"), 1, kIconStop);
    Leave(window->txtEventRosterSpacing);
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_EQ(window->txtEventRosterSpacing->text(), QStringLiteral("6"));
}

TEST_F(LookupWindowsTest, TheMainWindowsMenuItemsOpenTheEditors)
{
    // The menu items reach the editors through the registered openers, so registration has to come
    // before the first menu call. TearDown clears them again.
    LookupEditors::RegisterOpeners();
    ScopedPrompter prompter;
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->DatabaseAreas_Action());
    EXPECT_TRUE(main->DatabaseActivityCategories_Action());
    EXPECT_TRUE(main->DatabaseDepartments_Action());
    EXPECT_TRUE(main->DatabaseLocations_Action());
    QApplication::processEvents();
    ASSERT_NE(frmArea::OpenInstance(), nullptr);
    EXPECT_EQ(frmArea::OpenInstance()->windowTitle(), QStringLiteral("Areas"));
    ASSERT_NE(frmCategory::OpenInstance(), nullptr);
    EXPECT_EQ(frmCategory::OpenInstance()->windowTitle(), QStringLiteral("Activity Categories"));
    ASSERT_NE(frmDept::OpenInstance(), nullptr);
    EXPECT_TRUE(frmDept::OpenInstance()->isVisible());
    ASSERT_NE(frmLocation::OpenInstance(), nullptr);
    EXPECT_TRUE(frmLocation::OpenInstance()->isVisible());
    frmLocation* location = frmLocation::OpenInstance();
    EXPECT_TRUE(main->DatabaseLocations_Action());
    // Choosing the menu item a second time must bring up the same window. A second editor of the
    // kind could hold other unsaved edits of the same record.
    EXPECT_EQ(frmLocation::OpenInstance(), location);
}

}  // namespace
