// The travel-rule and unit windows on the database, offscreen: the lists
// cleaned as a field is left with the description rebuilt, loading without a
// question, the camp's words in the unit window, the person buttons (a
// cancelled pick changes nothing), and the menu items that open them.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "editor_windows_fixture.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmTravel.h"
#include "ui/supportdata/frmUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SupportDataTest;

// Runs the travel-rule and unit editors against rows made in each test and compares the widgets,
// the Modified flag and the stored rows. Edits follow one path: a field or button changes the
// form, leaving a field cleans or checks it, and Apply or the pick of another record saves.
// Questions are answered by a scripted prompter, so each expected one has to be queued before the
// step that raises it. The camp's own words are shared settings, given in SetUp before a window
// builds its labels from them.
class TravelUnitWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WorkAsAnn();
        Data::UnitWord = QStringLiteral("Village");
        Data::UnitWordPlural = QStringLiteral("Villages");
        Data::BunkWordPlural = QStringLiteral("Cabins");
    }

    // Both editors are closed before the base teardown, so neither window is still open when the
    // database fixture is taken down.
    void TearDown() override
    {
        CloseAll<frmTravel>();
        CloseAll<frmUnit>();
        DatabaseTest::TearDown();
    }
};

TEST_F(TravelUnitWindowsTest, TheTravelListsAreCleanedAsAFieldIsLeftAndTheDescriptionFollows)
{
    const qint64 lunch = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Lunch")}});
    const qint64 rest = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest")}});
    const qint64 lake = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
    // Hill is made after Lake, and the later checks use both orders, so a list that was sorted
    // instead of kept as typed would be noticed.
    const qint64 hill = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Hill")}});
    // Stored before lists were cleaned: shown clean, and loading is no edit.
    const qint64 loose = Make(ItemType::Travel, {{QStringLiteral("Name"), QStringLiteral("Loose")},
                                                 {QStringLiteral("PeriodIDs"), QStringLiteral("0%1, %2").arg(lunch).arg(rest)},
                                                 {QStringLiteral("AreaIDs"), QStringLiteral("%1,%2").arg(lake).arg(hill)},
                                                 {QStringLiteral("Enabled"), Data::Id(1)}});
    // The star stands for any period, and x is no id. After cleaning, the rule has periods but no
    // areas, so the description reports something missing.
    const qint64 other = Make(ItemType::Travel, {{QStringLiteral("Name"), QStringLiteral("Other")},
                                                 {QStringLiteral("PeriodIDs"), QStringLiteral("*")},
                                                 {QStringLiteral("AreaIDs"), QStringLiteral("x")}});
    frmTravel* window = Show<frmTravel>();
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("These moves will show as errors for Cabins, Staff and Campers."));
    ScopedPrompter prompter;
    Pick(window, loose);
    // With ids 1 and 2 the stored text is "01, 2" and the field shows "1,2": the leading zero and
    // the space are gone, the order is kept.
    EXPECT_EQ(window->txtPeriodIDs->text(), QStringLiteral("%1,%2").arg(lunch).arg(rest));
    EXPECT_EQ(window->txtDescription->toPlainText(), QStringLiteral("Periods: Lunch,Rest\nAreas: Lake,Hill"));
    EXPECT_TRUE(window->chEnabled->isChecked());
    EXPECT_FALSE(window->State.Modified);
    Pick(window, other);  // no question
    EXPECT_EQ(window->txtAreaIDs->text(), QString());
    EXPECT_EQ(window->txtDescription->toPlainText(), QStringLiteral("Missing periods and/or areas"));

    // Cleaning leaves an unmodified form unmodified.
    window->txtAreaIDs->blockSignals(true);
    // Signals are blocked so that setText does not announce a change. Any Modified flag seen
    // afterwards would come from CleanIDs itself.
    window->txtAreaIDs->setText(QStringLiteral("x,%1").arg(lake));
    window->txtAreaIDs->blockSignals(false);
    // CleanIDs is called directly here, not by leaving the field. It drops the x and keeps the id
    // of Lake.
    window->CleanIDs();
    EXPECT_EQ(window->txtAreaIDs->text(), QString::number(lake));
    EXPECT_FALSE(window->State.Modified);

    // With Hill as 2 and Lake as 1 the typed text is "2,,01,", and leaving the field makes it
    // "2,1": empty parts and the leading zero go, and the description names the areas in the typed
    // order.
    window->txtAreaIDs->setText(QStringLiteral("%1,,0%2,").arg(hill).arg(lake));
    Leave(window->txtAreaIDs);
    EXPECT_EQ(window->txtAreaIDs->text(), QStringLiteral("%1,%2").arg(hill).arg(lake));
    EXPECT_EQ(window->txtDescription->toPlainText(), QStringLiteral("Any Periods\nAreas: Hill,Lake"));
    window->chEnabled->setChecked(true);
    window->cmdApply_Action();
    // The cleaned list is what reaches the database, not the text as typed.
    EXPECT_EQ(Stored(QStringLiteral("SELECT AreaIDs FROM travel WHERE TravelID=?"), other),
              QStringLiteral("%1,%2").arg(hill).arg(lake));
    EXPECT_EQ(Stored(QStringLiteral("SELECT Enabled FROM travel WHERE TravelID=?"), other), QStringLiteral("1"));

    // Unchecking is an edit too.
    window->chEnabled->setChecked(false);
    EXPECT_TRUE(window->State.Modified);
    // The unsaved uncheck makes the next pick ask first, so the question is queued before Pick.
    prompter->Expect(kSaveQuestion, 3);
    Pick(window, loose);
}

TEST_F(TravelUnitWindowsTest, TheUnitWindowSpeaksTheCampsWordsAndOnlyXClearsAPerson)
{
    const qint64 ann = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                              {QStringLiteral("Lastname"), QStringLiteral("Lee")}});
    const qint64 bob = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Bob")},
                                              {QStringLiteral("Lastname"), QStringLiteral("Ray")}});
    const qint64 north = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")},
                                               {QStringLiteral("LeaderStaffID"), Data::Id(ann)},
                                               {QStringLiteral("AsstLeaderStaffID"), Data::Id(bob)},
                                               {QStringLiteral("DisplayOrder"), Data::Id(2)}});
    // South is made last but has the lower display order, so its place at the top of the list
    // cannot come from the order of creation.
    const qint64 south = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("South")},
                                               {QStringLiteral("DisplayOrder"), Data::Id(1)}});
    frmUnit* window = Show<frmUnit>();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Villages"));
    EXPECT_EQ(window->Control<QLabel>(QStringLiteral("lblSelect"))->text(), QStringLiteral("Select Village:"));
    EXPECT_EQ(window->Control<QLabel>(QStringLiteral("lblAsst"))->text(), QStringLiteral("Assistant Village Leader:"));
    EXPECT_TRUE(window->Control<QLabel>(QStringLiteral("lblLevel"))->text().contains(QStringLiteral("Villages")));
    EXPECT_EQ(window->List()->topLevelItem(0)->text(1), QStringLiteral("South"));  // by display order
    // The person buttons need a unit to act on, so this one stays disabled until North is picked.
    EXPECT_FALSE(window->cmdSelectLdr->isEnabled());

    ScopedPrompter prompter;
    Pick(window, north);
    EXPECT_EQ(window->txtHeadName->text(), People::PersonName(ann));
    EXPECT_TRUE(window->cmdSelectLdr->isEnabled());
    std::optional<qint64> answer;
    // The window asks this function for a person. It holds answer by reference, so changing the
    // variable later changes the next pick without setting the function again. While answer is
    // empty, the pick counts as cancelled.
    window->PickPerson = [&answer] { return answer; };
    window->cmdSelectLdr->click();  // cancelled
    // A cancelled pick must keep the old leader and not clear it, since clearing belongs to the
    // delete buttons.
    EXPECT_EQ(window->LeaderID, ann);
    EXPECT_EQ(window->txtHeadName->text(), People::PersonName(ann));
    EXPECT_FALSE(window->State.Modified);

    answer = bob;
    window->cmdSelectDefault->click();
    EXPECT_EQ(window->DefaultID, bob);
    EXPECT_EQ(window->txtDefaultName->text(), People::PersonName(bob));
    window->cmdDelAsst->click();
    // Zero is the id for nobody, and the name shown is emptied along with it.
    EXPECT_EQ(window->AsstID, 0);
    EXPECT_TRUE(window->txtAsstName->text().isEmpty());
    EXPECT_TRUE(window->State.Modified);
    // North has unsaved changes, so picking South asks first. The answer 1 saves North, as the log
    // row below shows.
    prompter->Expect(kSaveQuestion, 1);
    Pick(window, south);
    // The log names only the fields that changed: the cleared assistant appears with nothing after
    // the colon, the new default staff by name, and the untouched leader not at all.
    EXPECT_EQ(Stored(QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=10015 AND RecordID=?"), north),
              QStringLiteral("Updated North; Assistant Village Leader: ; Default Staff: ") + People::PersonName(bob));

    // People in the unit keep it from deletion.
    Make(ItemType::Staff, {{QStringLiteral("UnitID"), Data::Id(south)}});
    // The staff member was added after South was loaded into the window, and the deletion must
    // still be refused.
    prompter->Expect(QStringLiteral("This Village cannot be deleted because there are people in it."));
    window->cmdDelete_Action();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM unit WHERE UnitID=?"), south), QStringLiteral("1"));

    // The display order is checked as the field is left.
    window->txtLevel->setText(QStringLiteral("100"));
    prompter->Expect(QStringLiteral("Village Display Order must be a whole number between 0 and 99"));
    Leave(window->txtLevel);
    // Nothing may be left in the queue, which proves that each expected message really came up.
    EXPECT_TRUE(prompter->Pending().empty());
}

TEST_F(TravelUnitWindowsTest, TheMainWindowsMenuItemsOpenBothEditors)
{
    // The menu actions open the editors through registered openers, so registration comes before
    // the main window is used.
    SupportData::RegisterOpeners();
    ScopedPrompter prompter;
    // Declared after the prompter, the main window is destroyed before it, so the prompter is
    // still there while the window goes away.
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->DatabaseTravelRules_Action());
    EXPECT_TRUE(main->DatabaseUnits_Action());
    QApplication::processEvents();
    ASSERT_NE(frmTravel::OpenInstance(), nullptr);
    EXPECT_TRUE(frmTravel::OpenInstance()->isVisible());
    ASSERT_NE(frmUnit::OpenInstance(), nullptr);
    EXPECT_TRUE(frmUnit::OpenInstance()->isVisible());
    frmUnit* unit = frmUnit::OpenInstance();
    // Choosing the menu item again must bring back the same window, not a second editor on the
    // same records.
    EXPECT_TRUE(main->DatabaseUnits_Action());
    EXPECT_EQ(frmUnit::OpenInstance(), unit);
    // The openers are kept outside the fixture, so they are cleared here and do not reach later
    // tests.
    Windows::ClearOpeners();
}

}  // namespace
