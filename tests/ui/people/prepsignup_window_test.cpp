// The sign-up preparation window offscreen: one window through the opener,
// what the opening loads, the barcode page's status and its two commands, a
// fresh start after closing, and the printouts its buttons start.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/events_fixture.h"
#include "orvo/Orvo.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/FaceButton.h"
#include "ui/people/frmPrepSignup.h"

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

// The base fixture supplies the database, and SetUp adds the camp words, the day range and the
// window's opener. A test stores its rows with Make, opens the window, presses its buttons, then
// reads back the controls, the staff table or the captured previews. Rows that the lists should
// show have to be stored before the window opens, since opening is what fills them; barcodes
// changed afterwards show only once the status is worked out again.
class PrepSignupWindowTest : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        // The base runs first so that nothing it prepares can replace the values set below. These
        // are static members shared by the whole program, and the window takes its captions and
        // day range from them, so they must be in place before a test opens it.
        EditorTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::DayBegin = 3;
        Data::DayEnd = 5;
        frmPrepSignup::RegisterOpener();
    }
    void TearDown() override
    {
        // The window goes first, while the database and the openers it was built on are still
        // there. The openers live in a program-wide table, so they are cleared for the next
        // fixture to register its own.
        Close();
        Windows::ClearOpeners();
        EditorTest::TearDown();
    }
    static void Close()
    {
        // OpenInstance is null when no window is open, so this can run after a test that opened
        // none or has already closed its own.
        if (frmPrepSignup* w = frmPrepSignup::OpenInstance()) w->close();
    }
    static frmPrepSignup* Opened()
    {
        // The check is an EXPECT because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a pointer. A test that depends on the window
        // checks the pointer itself.
        EXPECT_TRUE(Windows::Open(WindowId::PrepSignup));
        return frmPrepSignup::Instance();
    }
    static QStringList Column(QTreeWidget* list, int column)
    {
        // Reads the top-level rows from top to bottom, so a comparison with the result checks the
        // order as well as the content. In the window's lists column 0 holds the record's ID and
        // column 1 the text shown.
        QStringList cells;
        for (int i = 0; i < list->topLevelItemCount(); ++i) cells << list->topLevelItem(i)->text(column);
        return cells;
    }
    static qint64 Camper(qint64 barcode, qint64 type = 14)
    {
        // A barcode of 0 stands for none assigned. Types 14 and 12 count as campers for the
        // barcode checks and type 3 does not, as the barcode test shows.
        return Make(ItemType::Staff, {{QStringLiteral("Barcode"), Data::Id(barcode)},
                                      {QStringLiteral("StaffType"), Data::Id(type)}});
    }
    // Looks at the label's palette for pure red, so a colour given by a style sheet would not be
    // seen here.
    static bool Red(QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
};

TEST_F(PrepSignupWindowTest, OpeningLoadsTheListsAndCaptions)
{
    // Swim is stored before Arts and Oak before Ash, so a list left in the order of storing would
    // fail the comparisons below.
    const qint64 swim = Make(ItemType::EType, {{QStringLiteral("Description"), QStringLiteral("Swim")}});
    const qint64 arts = Make(ItemType::EType, {{QStringLiteral("Description"), QStringLiteral("Arts")}});
    const qint64 whole = Make(ItemType::Session, {{QStringLiteral("DayBegin"), Data::Id(1)}, {QStringLiteral("DayEnd"), Data::Id(7)}});
    const qint64 part = Make(ItemType::Session, {{QStringLiteral("DayBegin"), Data::Id(4)}, {QStringLiteral("DayEnd"), Data::Id(7)}});
    const qint64 oak = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Oak")}, {QStringLiteral("DisplayOrder"), Data::Id(2)}});
    const qint64 ash = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Ash")}, {QStringLiteral("DisplayOrder"), Data::Id(1)}});
    const qint64 elm = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Elm")}});
    // Ash is linked to both sessions and must still be listed once. Oak has only the session of
    // days 1 to 7, Elm only that of days 4 to 7.
    for (auto [bunk, session] : {std::pair{oak, whole}, {ash, whole}, {ash, part}, {elm, part}})
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), Data::Id(bunk)}, {QStringLiteral("SessionID"), Data::Id(session)}});

    frmPrepSignup* w = Opened();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Prepare Signups"));
    EXPECT_EQ(w->tabSignups->currentIndex(), 0);
    EXPECT_EQ(Column(w->lstEType, 1), (QStringList{"Arts", "Swim"}));
    EXPECT_EQ(Column(w->lstEType, 0), (QStringList{QString::number(arts), QString::number(swim)}));
    // With the range 3 to 5, a session of days 1 to 7 covers it and one of 4 to 7 begins too late.
    // The order is by DisplayOrder: Ash has 1, Oak has 2.
    EXPECT_EQ(Column(w->lstBunks, 1), (QStringList{"Ash", "Oak"}));  // Elm's session misses day 3
    EXPECT_EQ(Column(w->lstBunks, 0), (QStringList{QString::number(ash), QString::number(oak)}));
    EXPECT_TRUE(w->lstEType->selectedItems().isEmpty());
    EXPECT_EQ(w->tabSignups->tabText(2), QStringLiteral("Cabins"));
    EXPECT_EQ(w->lblBunkSelect->text(), QStringLiteral("Select Cabins"));
    EXPECT_EQ(w->chAdvance->text(), QStringLiteral("Advance to new sheet after each Cabin"));
    // The position of an entry is also its stored value: 0 none, 1 by number, 2 by letter, 3 the
    // custom sequence. The label test relies on this when it picks an entry by index and expects
    // the same number in the report's options.
    EXPECT_EQ(w->cbxIdentify->count(), 4);
    EXPECT_EQ(w->cbxIdentify->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(w->cbxIdentify->itemData(3).toLongLong(), 3);
    EXPECT_EQ(w->cbxEType->count(), 2);
    EXPECT_EQ(w->cbxEType->itemData(0).toLongLong(), arts);

    // The same window while it is open; a new one in its first state after closing.
    w->txtCount->setText(QStringLiteral("4"));
    // Together with the count and the page, this moves the window away from its first state, so
    // the checks after reopening can tell a new window from the old one shown again.
    w->chSkip->setChecked(false);
    w->tabSignups->setCurrentIndex(2);
    EXPECT_EQ(Opened(), w);
    Close();
    // The old pointer must not be used from here on, since closing gives up that window.
    frmPrepSignup* again = Opened();
    EXPECT_EQ(again->txtCount->text(), QStringLiteral("1"));
    EXPECT_TRUE(again->chSkip->isChecked());
    EXPECT_FALSE(again->chAdvance->isChecked());
    EXPECT_EQ(again->tabSignups->currentIndex(), 0);
}

TEST_F(PrepSignupWindowTest, BarcodePageShowsAndRepairs)
{
    // Leaves a gap at 3, which the assigning below should fill.
    Camper(1), Camper(2), Camper(4);
    const qint64 missing = Camper(0, 12);
    Make(ItemType::Staff, {{QStringLiteral("Barcode"), Data::Id(0)}, {QStringLiteral("StaffType"), Data::Id(3)}});
    frmPrepSignup* w = Opened();
    // Two rows have barcode 0, but the one of type 3 is no camper, so the count is 1.
    EXPECT_EQ(w->lblMissingBarcodes->text(), QStringLiteral("1 active campers are missing barcodes"));
    EXPECT_TRUE(Red(w->lblMissingBarcodes));
    EXPECT_TRUE(w->cmdAssignBarcodes->isEnabled());
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("No duplicate barcodes"));
    EXPECT_FALSE(Red(w->lblDuplicateBarcodes));
    EXPECT_FALSE(w->cmdFixDupBarcodes->isEnabled());

    w->cmdAssignBarcodes->click();
    // The camper gets 3, the lowest unused number above 0, and not 5, the one after the highest in
    // use.
    EXPECT_EQ(Count(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Data::Id(missing)}), 3);
    EXPECT_EQ(w->lblMissingBarcodes->text(), QStringLiteral("All active campers have barcodes"));
    EXPECT_FALSE(Red(w->lblMissingBarcodes));
    EXPECT_FALSE(w->cmdAssignBarcodes->isEnabled());

    // These rows go straight into the database, which the open window does not notice, so the
    // status has to be asked for again. Three campers now share barcode 2.
    Camper(2), Camper(2);
    w->UpdateBarcodeStatus();
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("Duplicate barcodes founed"));
    EXPECT_TRUE(Red(w->lblDuplicateBarcodes));
    ASSERT_TRUE(w->cmdFixDupBarcodes->isEnabled());
    w->cmdFixDupBarcodes->click();
    // None of the three keeps the shared number, not even the camper who had it first.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Barcode=2")), 0);
    EXPECT_EQ(w->lblDuplicateBarcodes->text(), QStringLiteral("No duplicate barcodes"));
    EXPECT_FALSE(w->cmdFixDupBarcodes->isEnabled());
}

// Each click of Labels with the count, mark and sequence of a row: the
// refusal it gives, or the options of the labels it previews.
TEST_F(PrepSignupWindowTest, LabelChoicesAreCheckedBeforePrinting)
{
    const qint64 oak = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Oak")}, {QStringLiteral("DisplayOrder"), Data::Id(2)}});
    const qint64 ash = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Ash")}, {QStringLiteral("DisplayOrder"), Data::Id(1)}});
    const qint64 always = Make(ItemType::Session, {{QStringLiteral("DayBegin"), Data::Id(1)}, {QStringLiteral("DayEnd"), Data::Id(9)}});
    for (qint64 bunk : {oak, ash})
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), Data::Id(bunk)}, {QStringLiteral("SessionID"), Data::Id(always)}});
    frmPrepSignup* w = Opened();
    w->lstBunks->topLevelItem(0)->setSelected(true);  // Ash
    w->lstBunks->topLevelItem(1)->setSelected(true);  // Oak
    w->chAdvance->setChecked(true);
    ScopedOutput output;
    UseStartReportOptions();
    Data::PrintTo = orvo::kScreen;

    const QString tooMany = QStringLiteral(" per camper because that is the number of identifiers you have specified");
    struct Case {
        const char* Count;
        int Identify;
        const char* Sequence;
        QString Refusal;  // empty: printed
        qint64 Labels = 0;
    };
    const QString bounds = QStringLiteral("The number of labels for each camper must be a whole number from 1 to 999");
    // The rows show the order of the checks. Zero, or text with no number in it, asks for a
    // number; a count outside 1 to 999 or not whole is refused next, even where the sequence is
    // wrong as well (-2 with "A,B"). Then come the limits of the chosen mark: 99 by number, 26 by
    // letter, or exactly as many as the sequence has parts. "1,2,A,B,C" has five; "," has two
    // empty ones, so 2 passes; a single space is one part, while an empty sequence is refused.
    // Without the custom mark the sequence is not checked, as "x,y" with 500 shows.
    const Case cases[] = {
        {"0", 0, "", QStringLiteral("Enter number of labels for each camper")},
        {"many", 1, "", QStringLiteral("Enter number of labels for each camper")},
        {"99", 1, "", {}, 99},
        {"100", 1, "", QStringLiteral("You can print at most 99 labels per camper when identifying by number")},
        {"26", 2, "", {}, 26},
        {"27", 2, "", QStringLiteral("You can print at most 26 labels per camper when identifying by letter")},
        {"500", 0, "x,y", {}, 500},
        {"5", 3, "1,2,A,B,C", {}, 5},
        {"4", 3, "1,2,A,B,C", QStringLiteral("You must print exactly 5 labels") + tooMany},
        {"2", 3, "A", QStringLiteral("You must print exactly 1 label") + tooMany},
        {"2", 3, ",", {}, 2},
        {"1", 3, "", QStringLiteral("Enter your custom label identity sequence")},
        {"1", 3, " ", {}, 1},
        {"-2", 1, "", bounds},
        {"-2", 3, "A,B", bounds},
        {"1e9", 0, "", bounds},
        {"1000", 0, "", bounds},
        {"999", 0, "", {}, 999},
        {"3.5", 0, "", bounds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Count + QStringLiteral(" / %1 / ").arg(c.Identify) + c.Sequence).toStdString());
        w->txtCount->setText(QString::fromUtf8(c.Count));
        w->cbxIdentify->setCurrentIndex(c.Identify);
        w->txtCustomSequence->setText(QString::fromUtf8(c.Sequence));
        // Previews pile up over the rows, so each row is judged by how many its own click added.
        const size_t before = output->Previews.size();
        {
            // Each row has a prompter of its own, so an expected refusal belongs to this click and
            // cannot be met by another row's.
            ScopedPrompter prompter;
            if (!c.Refusal.isEmpty()) prompter->Expect(c.Refusal, 1, kIconStop);
            w->cmdLabels->click();
        }
        EXPECT_EQ(w->txtCount->text(), QString::fromUtf8(c.Count)) << "a refusal keeps what was typed";
        if (!c.Refusal.isEmpty()) {
            EXPECT_EQ(output->Previews.size(), before);
            continue;
        }
        ASSERT_EQ(output->Previews.size(), before + 1);
        const orvo::ReportParams& params = *output->Previews.back()->Params;
        EXPECT_EQ(output->Previews.back()->Title, QStringLiteral("Camper Labels"));
        // The IDs are joined by commas in the order of the list, Ash before Oak, although Oak was
        // stored first.
        EXPECT_EQ(params.Value(QStringLiteral("BunkList")).toString(), QStringLiteral("%1,%2").arg(ash).arg(oak));
        EXPECT_EQ(params.Value(QStringLiteral("LabelsPerCamper")).toLongLong(), c.Labels);
        EXPECT_EQ(params.Value(QStringLiteral("Identify")).toLongLong(), c.Identify);
        EXPECT_EQ(params.Value(QStringLiteral("CustomSequence")).toString(), QString::fromUtf8(c.Sequence));
        EXPECT_TRUE(params.Value(QStringLiteral("Advance")).toBool());
        EXPECT_TRUE(params.Value(QStringLiteral("Skip")).toBool());
        EXPECT_EQ(params.Value(orvo::kDayBeginKey).toLongLong(), 3);
        EXPECT_EQ(params.Value(orvo::kDayEndKey).toLongLong(), 5);
    }

    // The barcode list of no bunk still opens, titled by the bunk word.
    w->lstBunks->clearSelection();
    w->cmdList->click();
    ASSERT_FALSE(output->Previews.empty());
    EXPECT_EQ(output->Previews.back()->Title, QStringLiteral("Cabin Lists with Barcodes"));
    EXPECT_EQ(output->Previews.back()->Params->Value(QStringLiteral("BunkList")).toString(), QString());
}

TEST_F(PrepSignupWindowTest, LabelsAndListsWaitForBarcodesInOrder)
{
    Camper(0);
    frmPrepSignup* w = Opened();
    ScopedOutput output;
    UseStartReportOptions();
    Data::PrintTo = orvo::kScreen;
    w->txtCount->setText(QStringLiteral("0"));  // also wrong: the barcodes are checked first
    for (QPushButton* button : {w->cmdLabels, w->cmdList}) {
        // Starting from another page proves that the click itself brings the barcode page forward;
        // the second button would otherwise find it already there.
        w->tabSignups->setCurrentIndex(2);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Barcodes are not properly assigned"), 1, kIconStop);
        button->click();
        EXPECT_EQ(w->tabSignups->currentIndex(), 0);
    }
    EXPECT_TRUE(output->Previews.empty());
}

// Two event types previewed at one click: each preview keeps the options of
// its own type, so refreshing it shows that type again; a type with hidden
// events only is told and skipped.
TEST_F(PrepSignupWindowTest, EachEventTypeGetsAPreviewOfItsOwn)
{
    using namespace EventsFixture;
    const Camp camp = MakeCamp();
    const qint64 hiddenOnly = EType(QStringLiteral("Rest"), {{QStringLiteral("Description"), QStringLiteral("Resting")}});
    // With the range 3 to 5, days 3 and 5 check that both ends count. Each of these two types
    // therefore has one event to print, and the hidden event on day 4 gives its type none.
    Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    Event(camp.ActLoc, camp.OverlayEType, 5, camp.Periods[1]);
    Event(camp.ActLoc, camp.EType, 6, camp.Periods[1]);  // outside the range
    Event(camp.ActLoc, hiddenOnly, 4, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    frmPrepSignup* w = Opened();
    ASSERT_EQ(w->lstEType->topLevelItemCount(), 3);
    QList<qint64> listed;
    for (int i = 0; i < 3; ++i) {
        // All three types stay selected until the end of the test, and both the loop over the
        // buttons and the request sheets depend on it. The IDs that should get a preview are noted
        // in the order of the list.
        w->lstEType->topLevelItem(i)->setSelected(true);
        if (const qint64 type = w->lstEType->topLevelItem(i)->text(0).toLongLong(); type != hiddenOnly) listed << type;
    }
    ScopedOutput output;
    UseStartReportOptions();
    Data::PrintTo = orvo::kScreen;

    struct Button {
        QPushButton* Push;
        QString Title, Nothing;
    };
    for (const Button& b : {Button{w->cmdSignupSheet, QStringLiteral("Activity Signup Sheets"), QStringLiteral("No events found")},
                            Button{w->cmdActivityList, QStringLiteral("Activity Signup List"),
                                   QStringLiteral("No Resting events found")}}) {
        SCOPED_TRACE(b.Title.toStdString());
        // Starts each button from nothing, so the count of 2 below is this button's alone.
        output->Previews.clear();
        {
            ScopedPrompter prompter;
            prompter->Expect(b.Nothing, 1, kIconStop);
            b.Push->click();
        }
        // In the list's order, which is the types' by description.
        ASSERT_EQ(output->Previews.size(), 2u);
        QList<qint64> types;
        for (const auto& preview : output->Previews) {
            EXPECT_EQ(preview->Title, b.Title);
            types << preview->Params->Value(QStringLiteral("ETypeID")).toLongLong();
            // The first value bound to the report's query must be the same type as the option, or
            // the preview would be labelled for one type and filled with another's events.
            EXPECT_EQ(preview->Params->Value(orvo::kSQLValuesKey).toList().value(0).toLongLong(), types.back());
        }
        EXPECT_EQ(types, listed);
        EXPECT_FALSE(output->Previews[0]->Params->SameAs(*output->Previews[1]->Params));
        for (const auto& preview : output->Previews) {
            const qint64 type = preview->Params->Value(QStringLiteral("ETypeID")).toLongLong();
            // Rerunning the first preview after the second was made would show the second type if
            // the two shared their options.
            preview->Rerun(false);
            EXPECT_EQ(preview->Params->Value(QStringLiteral("ETypeID")).toLongLong(), type);
            EXPECT_FALSE(preview->Discarded);
        }
    }

    // The scanning sheets of the chosen type, and the request sheets of the selected ones.
    output->Previews.clear();
    // The scanning sheets take their type from this box and not from the list, where three types
    // are still selected.
    w->cbxEType->setCurrentIndex(w->cbxEType->findText(QStringLiteral("Regular")));
    w->cmdPrintEventList->Action();
    w->cmdPrintEventListChoices->Action();
    // The three selected types give one request preview between them, unlike the sign-up sheets
    // with one for each type, so the total is 3.
    w->cmdRequests->click();
    ASSERT_EQ(output->Previews.size(), 3u);
    EXPECT_EQ(output->Previews[0]->Title, QStringLiteral("Events"));
    EXPECT_EQ(output->Previews[0]->Orientation, orvo::kOrientationLandscape);
    EXPECT_EQ(output->Previews[1]->Orientation, orvo::kOrientationPortrait);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(output->Previews[i]->Params->Value(QStringLiteral("ETypeDesc")).toString(), QStringLiteral("Regular"));
    EXPECT_EQ(output->Previews[2]->Title, QStringLiteral("Requests"));

    w->lstEType->clearSelection();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Select at least one Event Type"), 1, kIconStop);
    w->cmdRequests->click();
}

}  // namespace
