// The camper qualifications window offscreen: opened by its window id on an
// activity, its buttons by the user's rights, Add through a scripted pick,
// Remove and Restore with their counts, and OK and Apply over the store's save.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/people/frmPermissions.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using RecordTest::Count;
using RecordTest::Make;

// Sailing starts with two qualified campers, Zoe and Amy, while Ned is left unqualified for the
// Add tests. The tests call the window's actions or click its buttons, then read the list, the
// info label and the skill table. Add and Remove first show in the list; Apply and OK carry them
// to the database.
class PermissionsWindowTest : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::PermissionPriv = true;
        act_ = Make(ItemType::Act, {{"Name", "Sailing"}, {"Abbrev", "SA"}, {"Description", "Sailing on the lake"}});
        const qint64 bunk = Make(ItemType::Bunk, {{"Name", "Maple"}});
        zoe_ = Camper("Zoe", "Young", bunk);
        amy_ = Camper("Amy", "Adams", bunk);
        ned_ = Camper("Ned", "North", bunk);
        // Zoe is stored before Amy, so a list that starts with Amy proves the sorting. Zoe's row
        // id is kept to check later that exactly this row was deleted.
        zoeSkill_ = Make(ItemType::Skill, {{"StaffID", Data::Id(zoe_)}, {"ActID", Data::Id(act_)}, {"Permission", 1}});
        Make(ItemType::Skill, {{"StaffID", Data::Id(amy_)}, {"ActID", Data::Id(act_)}, {"Permission", 1}});
    }
    void TearDown() override
    {
        delete window_.data();
        // Openers are registered globally by Open, so they are cleared to keep them out of other
        // tests.
        Windows::ClearOpeners();
        EditorTest::TearDown();
    }
    static qint64 Camper(const QString& first, const QString& last, qint64 bunk)
    {
        return Make(ItemType::Staff,
                    {{"Firstname", first}, {"Lastname", last}, {"StaffType", 11}, {"BunkID", Data::Id(bunk)}});
    }
    frmPermissions* Open()
    {
        frmPermissions::RegisterOpener();
        EXPECT_TRUE(Windows::Open(WindowId::Permissions, act_));
        // Windows::Open returns only whether it succeeded, so the new window is found by its type
        // among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<frmPermissions*>(w); found && found != window_) window_ = found;
        return window_;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < window_->lstCampers->topLevelItemCount(); ++i)
            names << window_->lstCampers->topLevelItem(i)->text(0);
        return names;
    }
    // Adds the row to the selection without clearing it first; tests that need an exact selection
    // call clearSelection before this.
    void Select(int row) { window_->lstCampers->topLevelItem(row)->setSelected(true); }

    qint64 act_ = 0, zoe_ = 0, amy_ = 0, ned_ = 0, zoeSkill_ = 0;
    QPointer<frmPermissions> window_;
};

TEST_F(PermissionsWindowTest, OpensOnTheActivityWithItsSortedList)
{
    ASSERT_TRUE(Open());
    // The title uses the activity's Description, not its Name, which is just Sailing.
    EXPECT_EQ(window_->windowTitle(), "Camper Qualifications: Sailing on the lake");
    EXPECT_EQ(Names(), QStringList({"Adams, Amy", "Young, Zoe"}));
    EXPECT_EQ(window_->lblInfo->text(), "2 Campers");
    EXPECT_EQ(window_->lstCampers->headerItem()->text(1), Data::BunkWord);
    EXPECT_TRUE(window_->cmdOK->isEnabled());
}

TEST_F(PermissionsWindowTest, WithoutBothRightsOnlyCancelIsEnabled)
{
    // Each case grants one right and withholds the other, so a button that checked only one of
    // them would be enabled in one of the two rounds.
    for (const auto& [permission, update] : {std::pair{true, false}, std::pair{false, true}}) {
        Data::PermissionPriv = permission;
        Data::UpdatePriv = update;
        frmPermissions window;
        for (QPushButton* b : {window.cmdAdd, window.cmdRemove, window.cmdRestore, window.cmdOK, window.cmdApply})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(window.cmdCancel->isEnabled());
    }
}

TEST_F(PermissionsWindowTest, AddCountsOnlyNewCampersAndMarksStrikeAndRestore)
{
    ASSERT_TRUE(Open());
    // Ned twice in one pick, Zoe already qualified, a person that does not exist.
    window_->PickCampers = [this] { return std::optional<QList<qint64>>(QList<qint64>{ned_, zoe_, ned_, ned_ + 999}); };
    window_->cmdAdd_Action();
    EXPECT_EQ(window_->lblInfo->text(), "Added 1 Camper");
    // Of the four picked ids only Ned's first one counts. He is appended after Zoe instead of
    // being sorted in, so row numbers already in use stay valid until a reload.
    EXPECT_EQ(Names(), QStringList({"Adams, Amy", "Young, Zoe", "North, Ned"}));
    // An empty optional stands for a pick that gave no list. It must report zero and leave the
    // rows as they are.
    window_->PickCampers = [] { return std::optional<QList<qint64>>(); };
    window_->cmdAdd_Action();
    EXPECT_EQ(window_->lblInfo->text(), "Added 0 Campers");

    window_->cmdRemove_Action();
    EXPECT_EQ(window_->lblInfo->text(), "0 Campers marked for deletion");
    Select(1);
    window_->cmdRemove_Action();
    EXPECT_EQ(window_->lblInfo->text(), "1 Camper marked for deletion");
    // Amy is marked now. The count stays at 1 because Zoe, marked in the step before, is not
    // counted a second time.
    Select(0);
    window_->cmdRemove_Action();
    EXPECT_EQ(window_->lblInfo->text(), "1 Camper marked for deletion");
    window_->lstCampers->clearSelection();
    // Zoe is marked and Ned is not, so restoring both rows counts 1. Amy is outside the selection
    // and must keep her mark.
    Select(1);
    Select(2);
    window_->cmdRestore_Action();
    EXPECT_EQ(window_->lblInfo->text(), "1 Camper restored");
    EXPECT_TRUE(frmPermissions::IsMarked(window_->lstCampers->topLevelItem(0)));
    EXPECT_FALSE(frmPermissions::IsMarked(window_->lstCampers->topLevelItem(1)));
}

TEST_F(PermissionsWindowTest, ApplyWritesAndReloadsOkClosesAfterASave)
{
    ASSERT_TRUE(Open());
    window_->PickCampers = [this] { return std::optional<QList<qint64>>(QList<qint64>{ned_}); };
    window_->cmdAdd_Action();
    Select(1);  // Zoe
    window_->cmdRemove_Action();
    window_->cmdApply->click();
    // Apply drops Zoe's marked row and reads the list again, which now sorts Ned by name. Had Zoe
    // stayed, he would stand before her.
    EXPECT_EQ(Names(), QStringList({"Adams, Amy", "North, Ned"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM skill WHERE SkillID=?", {Data::Id(zoeSkill_)}), 0);

    // Everything marked: nothing fails, so OK closes.
    window_->lstCampers->selectAll();
    window_->cmdRemove_Action();
    window_->cmdOK->click();
    QApplication::processEvents();
    // Closing may delete the window or only hide it by this point, so either state is accepted.
    // The pointer is tested first because isVisible must not be called on a deleted window.
    EXPECT_TRUE(window_.isNull() || !window_->isVisible());
    // Amy's original row and the one Apply stored for Ned are both gone, which shows that OK saves
    // before it closes.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM skill"), 0);
}

}  // namespace
