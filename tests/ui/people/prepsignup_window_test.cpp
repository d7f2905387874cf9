// The sign-up preparation window offscreen: one window through the opener,
// what the opening loads, the barcode page's status and its two commands, and
// a fresh start after closing.

#include "app/Windows.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "people/frmPrepSignup.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using RecordTest::Count;
using RecordTest::Make;

class PrepSignupWindowTest : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::DayBegin = 3;
        Data::DayEnd = 5;
        frmPrepSignup::RegisterOpener();
    }
    void TearDown() override
    {
        Close();
        Windows::ClearOpeners();
        EditorTest::TearDown();
    }
    static void Close()
    {
        if (frmPrepSignup* w = frmPrepSignup::OpenInstance()) w->close();
    }
    static frmPrepSignup* Opened()
    {
        EXPECT_TRUE(Windows::Open(WindowId::PrepSignup));
        return frmPrepSignup::Instance();
    }
    static QStringList Column(QTreeWidget* list, int column)
    {
        QStringList cells;
        for (int i = 0; i < list->topLevelItemCount(); ++i) cells << list->topLevelItem(i)->text(column);
        return cells;
    }
    static qint64 Camper(qint64 barcode, qint64 type = 14)
    {
        return Make(ItemType::Staff, {{QStringLiteral("Barcode"), Data::Id(barcode)},
                                      {QStringLiteral("StaffType"), Data::Id(type)}});
    }
    static bool Red(QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
};

TEST_F(PrepSignupWindowTest, OpeningLoadsTheListsAndCaptions)
{
    const qint64 swim = Make(ItemType::EType, {{QStringLiteral("Description"), QStringLiteral("Swim")}});
    const qint64 arts = Make(ItemType::EType, {{QStringLiteral("Description"), QStringLiteral("Arts")}});
    const qint64 whole = Make(ItemType::Session, {{QStringLiteral("DayBegin"), Data::Id(1)}, {QStringLiteral("DayEnd"), Data::Id(7)}});
    const qint64 part = Make(ItemType::Session, {{QStringLiteral("DayBegin"), Data::Id(4)}, {QStringLiteral("DayEnd"), Data::Id(7)}});
    const qint64 oak = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Oak")}, {QStringLiteral("DisplayOrder"), Data::Id(2)}});
    const qint64 ash = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Ash")}, {QStringLiteral("DisplayOrder"), Data::Id(1)}});
    const qint64 elm = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Elm")}});
    for (auto [bunk, session] : {std::pair{oak, whole}, {ash, whole}, {ash, part}, {elm, part}})
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), Data::Id(bunk)}, {QStringLiteral("SessionID"), Data::Id(session)}});

    frmPrepSignup* w = Opened();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Prepare Signups"));
    EXPECT_EQ(w->tabSignups->currentIndex(), 0);
    EXPECT_EQ(Column(w->lstEType, 1), (QStringList{"Arts", "Swim"}));
    EXPECT_EQ(Column(w->lstEType, 0), (QStringList{QString::number(arts), QString::number(swim)}));
    EXPECT_EQ(Column(w->lstBunks, 1), (QStringList{"Ash", "Oak"}));  // Elm's session misses day 3
    EXPECT_EQ(Column(w->lstBunks, 0), (QStringList{QString::number(ash), QString::number(oak)}));
    EXPECT_TRUE(w->lstEType->selectedItems().isEmpty());
    EXPECT_EQ(w->tabSignups->tabText(2), QStringLiteral("Cabins"));
    EXPECT_EQ(w->lblBunkSelect->text(), QStringLiteral("Select Cabins"));
    EXPECT_EQ(w->chAdvance->text(), QStringLiteral("Advance to new sheet after each Cabin"));
    EXPECT_EQ(w->cbxIdentify->count(), 4);
    EXPECT_EQ(w->cbxIdentify->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(w->cbxIdentify->itemData(3).toLongLong(), 3);
    EXPECT_EQ(w->cbxEType->count(), 2);
    EXPECT_EQ(w->cbxEType->itemData(0).toLongLong(), arts);

    // The same window while it is open; a new one in its first state after closing.
    w->txtCount->setText(QStringLiteral("4"));
    w->chSkip->setChecked(false);
    w->tabSignups->setCurrentIndex(2);
    EXPECT_EQ(Opened(), w);
    Close();
    frmPrepSignup* again = Opened();
    EXPECT_EQ(again->txtCount->text(), QStringLiteral("1"));
    EXPECT_TRUE(again->chSkip->isChecked());
    EXPECT_FALSE(again->chAdvance->isChecked());
    EXPECT_EQ(again->tabSignups->currentIndex(), 0);
}

TEST_F(PrepSignupWindowTest, BarcodePageShowsAndRepairs)
{
    Camper(1), Camper(2), Camper(4);
    const qint64 missing = Camper(0, 12);
    Make(ItemType::Staff, {{QStringLiteral("Barcode"), Data::Id(0)}, {QStringLiteral("StaffType"), Data::Id(3)}});
    frmPrepSignup* w = Opened();
    EXPECT_EQ(w->lblMissingBarcodes->text(), QStringLiteral("1 active campers are missing barcodes"));
    EXPECT_TRUE(Red(w->lblMissingBarcodes));
    EXPECT_TRUE(w->cmdAssignBarcodes->isEnabled());
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("No duplicate barcodes"));
    EXPECT_FALSE(Red(w->lblDuplicateBarcodes));
    EXPECT_FALSE(w->cmdFixDupBarcodes->isEnabled());

    w->cmdAssignBarcodes->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Data::Id(missing)}), 3);
    EXPECT_EQ(w->lblMissingBarcodes->text(), QStringLiteral("All active campers have barcodes"));
    EXPECT_FALSE(Red(w->lblMissingBarcodes));
    EXPECT_FALSE(w->cmdAssignBarcodes->isEnabled());

    Camper(2), Camper(2);
    w->UpdateBarcodeStatus();
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("Duplicate barcodes founed"));
    EXPECT_TRUE(Red(w->lblDuplicateBarcodes));
    ASSERT_TRUE(w->cmdFixDupBarcodes->isEnabled());
    w->cmdFixDupBarcodes->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode=2")), 0);
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("No duplicate barcodes"));
    EXPECT_FALSE(w->cmdFixDupBarcodes->isEnabled());
}

TEST_F(PrepSignupWindowTest, PrintoutsSayTheyAreNotAvailableYet)
{
    frmPrepSignup* w = Opened();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This is not available yet."));
    w->cmdSignupSheet->click();
}

}  // namespace
