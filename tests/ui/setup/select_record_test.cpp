// Picking records through the selector, with the pick scripted.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "setup/TypeAheadText.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The returned key of the new record is what the tests later compare with the keys the selector
// lists and answers.
qint64 AddRow(qint64 itemType, const std::vector<std::pair<QString, QVariant>>& values)
{
    return TestDB::InsertRecord(itemType, values);
}

// What the script saw when the selector was shown.
struct Shown {
    QString prompt;
    bool selectAllEnabled = false, invertEnabled = false;
    QList<qint64> listed;
    QStringList texts;
    // Holds keys, not row numbers: each selected row is looked up by position in listed, which
    // therefore has to follow the order of the list widget.
    QList<qint64> selected;
};

class SelectRecord : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Boating alone carries SelectWithAll, which lets the Select All test tell the flagged row
        // from the other two.
        archery = AddRow(ItemType::Act, {{"Name", "Archery"}, {"Abbrev", "AR"}, {"SelectWithAll", 0}});
        boating = AddRow(ItemType::Act, {{"Name", "Boating"}, {"Abbrev", "BT"}, {"SelectWithAll", 1}});
        canoe = AddRow(ItemType::Act, {{"Name", "Canoe"}, {"Abbrev", "CN"}, {"SelectWithAll", 0}});
        const qint64 field = AddRow(ItemType::Loc, {{"Name", "Field"}, {"MultipleEvents", 0}});
        const qint64 lake = AddRow(ItemType::Loc, {{"Name", "Lake"}, {"MultipleEvents", 1}});
        const qint64 dock = AddRow(ItemType::Loc, {{"Name", "Dock"}, {"MultipleEvents", 0}});
        // Boating has two findable places and Canoe only the Shed, which is not findable. A list
        // of findable activities must therefore show Boating once and Canoe not at all. The Shed's
        // key is not kept, since no list is expected to contain it.
        range = AddRow(ItemType::ActLoc, {{"Name", "Range"}, {"ActID", archery}, {"LocID", field}, {"Findable", 1}});
        lakeSide = AddRow(ItemType::ActLoc, {{"Name", "Lake"}, {"ActID", boating}, {"LocID", lake}, {"Findable", 1}});
        dockSide = AddRow(ItemType::ActLoc, {{"Name", "Dock"}, {"ActID", boating}, {"LocID", dock}, {"Findable", 1}});
        AddRow(ItemType::ActLoc, {{"Name", "Shed"}, {"ActID", canoe}, {"LocID", dock}, {"Findable", 0}});
        // Day 3, period 2: the field is taken, the lake allows several events,
        // and the dock's event is hidden.
        AddRow(ItemType::Event, {{"ActLocID", range}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 0}});
        AddRow(ItemType::Event, {{"ActLocID", lakeSide}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 0}});
        AddRow(ItemType::Event, {{"ActLocID", dockSide}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 1}});
    }
    void TearDown() override
    {
        // The script captures the fixture, so it is removed before the fixture goes.
        frmSelect::SetPickScript({});
        DatabaseTest::TearDown();
    }

    // Scripts the next pick: records what was shown, then runs the answer.
    void Answer(std::function<void(frmSelect&)> answer)
    {
        // The answer is copied into the script because Answer returns before the pick runs. What
        // the selector shows is recorded first, so shown describes the window as it opened and not
        // what the answer did to it.
        frmSelect::SetPickScript([this, answer](frmSelect& select) {
            // Starts from an empty record, so the lists do not pile up when one script or several
            // serve more than one pick.
            shown = Shown{};
            shown.prompt = select.lblSelect->text();
            shown.selectAllEnabled = select.cmdSelectAll->isEnabled();
            shown.invertEnabled = select.cmdInvert->isEnabled();
            shown.listed = select.ListedIDs();
            for (int row = 0; row < select.lstSelect->count(); ++row) {
                shown.texts << select.lstSelect->item(row)->text();
                if (select.lstSelect->item(row)->isSelected()) shown.selected << shown.listed[row];
            }
            answer(select);
        });
    }
    // Clicking a disabled button does nothing. If the selection leaves OK off, the pick therefore
    // ends without a confirmation and counts as cancelled.
    static void Pick(frmSelect& select, const QList<qint64>& ids)
    {
        select.SelectIDs(ids);
        select.cmdOK->click();
    }

    qint64 archery = 0, boating = 0, canoe = 0, range = 0, lakeSide = 0, dockSide = 0;
    Shown shown;
};

using Keys = QList<qint64>;

TEST_F(SelectRecord, FreeActivityLocationsOfTheGridCell)
{
    frmMain::Instance()->GridDayOfCamp = 3;
    frmMain::Instance()->GridPeriodID = 2;
    Answer([this](frmSelect& s) { Pick(s, {dockSide}); });
    EXPECT_EQ(Data::PickRecord(ItemType::FreeActLoc), dockSide);
    // The Range is missing because its field is taken at day 3, period 2. The Lake stays since it
    // allows several events, and the Dock since its event is hidden. The order is that of the
    // shown texts.
    EXPECT_EQ(shown.listed, (Keys{dockSide, lakeSide}));
    EXPECT_EQ(shown.texts, (QStringList{"Boating Dock", "Boating Lake"}));

    // Another cell: the field is free there.
    frmMain::Instance()->GridDayOfCamp = 4;
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    EXPECT_EQ(Data::PickRecord(ItemType::FreeActLoc), std::nullopt);
    EXPECT_EQ(shown.listed, (Keys{range, dockSide, lakeSide}));

    // A cell given by the caller wins over the main window's.
    Answer([this](frmSelect& s) { Pick(s, {range, lakeSide}); });
    // The main window is still on day 4, but the cell passed here is day 3, period 2, so the Range
    // is not listed. Selecting it has no effect and only the Lake comes back.
    EXPECT_EQ(Data::PickRecords(ItemType::FreeActLoc, 0, {3, 2}), (Keys{lakeSide}));
    EXPECT_EQ(shown.listed, (Keys{dockSide, lakeSide}));

    // The selector forgot the special query: activities are listed again.
    Answer([this](frmSelect& s) { Pick(s, {boating}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), boating);
    EXPECT_EQ(shown.listed, (Keys{archery, boating, canoe}));
}

TEST_F(SelectRecord, FindableActivitiesOnceEach)
{
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::PickRecord(ItemType::FindableAct, archery), archery);
    EXPECT_EQ(shown.listed, (Keys{archery, boating}));
    EXPECT_EQ(shown.selected, Keys{archery});  // the preselected row
}

TEST_F(SelectRecord, PromptAndButtonsFollowTheKindOfPick)
{
    Answer([](frmSelect& s) {
        // OK is off with no row chosen, so the action is called directly, past the button. The
        // answer is then an empty list, which differs from the missing value that a cancel gives.
        EXPECT_FALSE(s.cmdOK->isEnabled());
        s.cmdOK_Action();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), Keys{}) << "confirmed by code with no row chosen";
    EXPECT_EQ(shown.prompt, "Select one or more:");
    EXPECT_TRUE(shown.selectAllEnabled && shown.invertEnabled);

    Answer([this](frmSelect& s) { Pick(s, {canoe}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), canoe);
    EXPECT_EQ(shown.prompt, "Select one:");
    EXPECT_FALSE(shown.selectAllEnabled || shown.invertEnabled);

    // A single pick confirmed with no row chosen gives no key.
    Answer([](frmSelect& s) {
        s.SelectIDs({});
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
}

TEST_F(SelectRecord, MultiplePicksListTheKeysInListOrder)
{
    // Selected as Canoe, Archery but returned as Archery, Canoe: the answer follows the rows, not
    // the order of choosing.
    Answer([this](frmSelect& s) { Pick(s, {canoe, archery}); });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, canoe}));

    Answer([](frmSelect& s) {
        s.SelectIDs({});
        // Inverting an empty selection takes every row.
        s.cmdInvert->click();
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, boating, canoe}));

    // A double click confirms what is selected.
    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        // Emitting the signal stands for the mouse. Row 1 is Boating, the row already selected.
        emit s.lstSelect->itemDoubleClicked(s.lstSelect->item(1));
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), Keys{boating});
}

TEST_F(SelectRecord, CancelledPicksReturnNothingAndForgetTheLastAnswer)
{
    // A confirmed pick first: a cancel after it must not hand its keys back.
    Answer([this](frmSelect& s) { Pick(s, {archery, canoe}); });
    ASSERT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, canoe}));

    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        s.cmdCancel->click();
    });
    // Boating is both preselected by the caller and selected in the script, and neither may come
    // back after a cancel. The script stays in place after a pick, so it cancels the single pick
    // below as well.
    EXPECT_EQ(Data::PickRecords(ItemType::Act, boating), std::nullopt);
    EXPECT_EQ(Data::PickRecord(ItemType::Act, boating), std::nullopt);

    // A script that neither confirms nor cancels counts as a cancel.
    Answer([this](frmSelect& s) { s.SelectIDs({boating}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);

    // The close box cancels too, and the window goes away at once.
    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        s.close();
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
    EXPECT_EQ(frmSelect::OpenInstance(), nullptr);
    // Delivers the closed window's deletion, so the pick below cannot meet the old one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A fresh window serves the next pick.
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), archery);
}

TEST_F(SelectRecord, OKAndCancelHideTheWindowWhichServesTheNextPick)
{
    frmSelect* first = nullptr;
    Answer([&](frmSelect& s) {
        first = &s;
        // The script runs instead of the normal display, so the window is shown by hand. Without
        // this, the check that it is hidden afterwards would hold even if the button did nothing.
        s.show();
        s.cmdCancel->click();
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
    Answer([&](frmSelect& s) {
        EXPECT_EQ(&s, first);
        s.show();
        Pick(s, {canoe});
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), canoe);
    // Had OK or Cancel posted a deletion, it would be carried out here and the instance below
    // would not be the first one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSelect::OpenInstance(), first);
}

// ---------------------------------------------------------------- the full selector

void Key(QWidget* target, int key, const QString& text = {})
{
    // Sent straight to the widget and handled before sendEvent returns, so neither focus nor an
    // event loop is needed. The text is passed separately because a key code alone gives the event
    // no character.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

QList<qint64> Selected(const frmSelect& s)
{
    QList<qint64> keys;
    const QList<qint64> listed = s.ListedIDs();
    for (int row = 0; row < s.lstSelect->count(); ++row)
        if (s.lstSelect->item(row)->isSelected()) keys << listed[row];
    return keys;
}

TEST_F(SelectRecord, ActivitiesShowAbbreviationAndNameAndSelectAllFollowsTheirFlag)
{
    int changes = 0;
    Answer([&](frmSelect& s) {
        QObject counting;  // the count ends with the script
        QObject::connect(s.lstSelect->selectionModel(), &QItemSelectionModel::selectionChanged, &counting,
                         [&] { ++changes; });
        s.SelectIDs({archery, canoe});
        // SelectIDs has raised changes of its own; counting starts again so that only the button
        // is measured.
        changes = 0;
        s.cmdSelectAll->click();
        EXPECT_EQ(Selected(s), Keys{boating}) << "only the flagged row, the user's rows dropped";
        // One signal means the old rows were dropped and the flagged one taken in a single step,
        // with no empty selection reported in between.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(s.lblStatus->text(), "1 selected");
        s.cmdInvert->click();
        EXPECT_EQ(changes, 2);
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, canoe}));
    EXPECT_EQ(shown.texts, (QStringList{"AR (Archery)", "BT (Boating)", "CN (Canoe)"}));

    // A list without the flag: Select All takes every row.
    const qint64 oaks = AddRow(ItemType::Unit, {{"Name", "Oaks"}});
    // Elms would come first by name. The expected answer of Oaks, Elms shows that units are not
    // listed alphabetically.
    const qint64 elms = AddRow(ItemType::Unit, {{"Name", "Elms"}});
    Answer([](frmSelect& s) {
        s.cmdSelectAll->click();
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), (Keys{oaks, elms}));
}

TEST_F(SelectRecord, EachPickReturnsItsOwnAnswerAndNothingOfAnEarlierOne)
{
    for (const auto& [key, order] : {std::pair<qint64, qint64>{12, 1}, {25, 2}, {40, 3}}) {
        const qint64 id = AddRow(ItemType::Unit, {{"Name", "Unit"}, {"DisplayOrder", order}});
        // The keys are rewritten to 12, 25 and 40, which are neither consecutive nor near the row
        // positions. An answer that returned row numbers in place of keys would be caught.
        ASSERT_TRUE(Data::SQLExecute("UPDATE unit SET UnitID=?, Seq=Seq+1 WHERE UnitID=?", {key, id}));
    }
    Answer([](frmSelect& s) { Pick(s, {12, 40}); });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), (Keys{12, 40}));
    Answer([](frmSelect& s) { Pick(s, {25}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Unit), 25);

    // After an answer, a cancel, the close box or a pick left open give none.
    Answer([](frmSelect& s) { Pick(s, {40}); });
    ASSERT_EQ(Data::PickRecords(ItemType::Unit), Keys{40});
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), std::nullopt);
    // Another confirmed 40 before the next way of giving no answer, so that a leftover result
    // would be there to show up.
    Answer([](frmSelect& s) { Pick(s, {40}); });
    ASSERT_EQ(Data::PickRecords(ItemType::Unit), Keys{40});
    Answer([](frmSelect& s) { s.SelectIDs({12}); });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), std::nullopt);
    Answer([](frmSelect& s) { Pick(s, {40}); });
    ASSERT_EQ(Data::PickRecords(ItemType::Unit), Keys{40});
    Answer([](frmSelect& s) { s.close(); });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SelectRecord, BunksOfTheActiveDaysAndDepartmentsByDescription)
{
    const qint64 early = AddRow(ItemType::Session, {{"Name", "Early"}, {"DayBegin", 0}, {"DayEnd", 9}});
    const qint64 late = AddRow(ItemType::Session, {{"Name", "Late"}, {"DayBegin", 10}, {"DayEnd", 20}});
    // This session covers days 15 to 30 and so only partly overlaps the active days 10 to 20 set
    // below.
    const qint64 late2 = AddRow(ItemType::Session, {{"Name", "Late too"}, {"DayBegin", 15}, {"DayEnd", 30}});
    const qint64 oaks = AddRow(ItemType::Bunk, {{"Name", "Oaks"}, {"DisplayOrder", 2}});
    const qint64 pines = AddRow(ItemType::Bunk, {{"Name", "Pines"}, {"DisplayOrder", 1}});
    const qint64 elms = AddRow(ItemType::Bunk, {{"Name", "Elms"}, {"DisplayOrder", 3}});
    // Oaks is in two sessions of the active days but must be listed once, and Elms only in one
    // that ends on day 9, so it must not be listed. Pines comes before Oaks by its DisplayOrder.
    for (const auto& [bunk, session] : {std::pair{oaks, late}, {oaks, late2}, {pines, late}, {elms, early}})
        AddRow(ItemType::BunkSession, {{"BunkID", bunk}, {"SessionID", session}});
    Data::DayBegin = 10;
    Data::DayEnd = 20;
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    Data::PickRecords(ItemType::Bunk);
    EXPECT_EQ(shown.listed, (Keys{pines, oaks}));

    const qint64 crafts = AddRow(ItemType::Dept, {{"Name", "Crafts"}, {"Description", "Arts and Crafts"}});
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    Data::PickRecord(ItemType::Dept, crafts);
    // A department is shown by its description and not by its name, Crafts.
    EXPECT_EQ(shown.texts, QStringList{"Arts and Crafts"});
    EXPECT_EQ(shown.selected, Keys{crafts});
}

TEST_F(SelectRecord, APreselectedRowEnablesOKOnlyInASingleChoice)
{
    Answer([](frmSelect& s) {
        EXPECT_TRUE(s.cmdOK->isEnabled());
        EXPECT_EQ(s.lblStatus->text(), "1 selected");
        s.SelectIDs({});
        EXPECT_FALSE(s.cmdOK->isEnabled());
        EXPECT_EQ(s.lblStatus->text(), "0 selected");
        s.cmdCancel->click();
    });
    Data::PickRecord(ItemType::Act, canoe);
    EXPECT_EQ(shown.selected, Keys{canoe});

    Answer([](frmSelect& s) {
        EXPECT_FALSE(s.cmdOK->isEnabled());
        s.cmdCancel->click();
    });
    // The same preselected key as in the single pick above, but a pick of several ignores it:
    // nothing is selected and OK is off.
    Data::PickRecords(ItemType::Act, canoe);
    EXPECT_TRUE(shown.selected.isEmpty());

    // Two rows in a single choice: OK is off, and a double click confirms nothing.
    Answer([this](frmSelect& s) {
        // The selection is made by code, which can put two rows into a single choice. With OK off
        // the double click does not confirm, the script ends, and the pick counts as cancelled.
        s.SelectIDs({archery, canoe});
        EXPECT_FALSE(s.cmdOK->isEnabled());
        emit s.lstSelect->itemDoubleClicked(s.lstSelect->item(0));
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
    Answer([this](frmSelect& s) {
        s.SelectIDs({canoe});
        emit s.lstSelect->itemDoubleClicked(s.lstSelect->item(2));
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), canoe);
}

TEST_F(SelectRecord, TheListJumpsByPrintableKeysAndTheUpArrow)
{
    Answer([this](frmSelect& s) {
        Key(s.lstSelect, Qt::Key_B, "b");
        EXPECT_EQ(Selected(s), Keys{boating});
        Key(s.lstSelect, Qt::Key_Shift);
        // Tab does carry a text, but it is a control character, and Shift carries none. Only
        // printable text may move the choice.
        Key(s.lstSelect, Qt::Key_Tab, "\t");
        EXPECT_EQ(Selected(s), Keys{boating}) << "Tab and Shift keep the choice";
        Key(s.lstSelect, Qt::Key_Up);
        EXPECT_EQ(Selected(s), Keys{archery});
        Key(s.lstSelect, Qt::Key_Up);
        EXPECT_EQ(Selected(s), Keys{archery}) << "the first row stays";
        // No activity starts with z, so the selection is cleared instead of staying on the last
        // match, and OK goes off with it.
        Key(s.lstSelect, Qt::Key_Z, "z");
        EXPECT_TRUE(Selected(s).isEmpty());
        EXPECT_FALSE(s.cmdOK->isEnabled());
        Key(s.lstSelect, Qt::Key_Up);
        EXPECT_EQ(Selected(s), Keys{archery}) << "nothing selected: the first row";
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), archery);
}

TEST_F(SelectRecord, TypingSelectsMatchingRowsAndTheTimerCompletesTheText)
{
    const qint64 a1 = AddRow(ItemType::Unit, {{"Name", "Archery"}, {"DisplayOrder", 1}});
    const qint64 a2 = AddRow(ItemType::Unit, {{"Name", "Art Studio"}, {"DisplayOrder", 2}});
    const qint64 a3 = AddRow(ItemType::Unit, {{"Name", "Arts and Crafts"}, {"DisplayOrder", 3}});
    int beeps = 0;
    // The counter is local to this test, so the beeper that refers to it is removed at the end.
    TypeAhead::SetBeeper([&] { ++beeps; });
    Answer([&](frmSelect& s) {
        int changes = 0;
        QObject counting;  // the count ends with the script
        QObject::connect(s.lstSelect->selectionModel(), &QItemSelectionModel::selectionChanged, &counting,
                         [&] { ++changes; });
        QLineEdit* field = s.txtInput;
        field->insert("a");
        EXPECT_EQ(Selected(s), (Keys{a1, a2, a3}));
        EXPECT_EQ(changes, 1) << "one selection change for the whole match";
        EXPECT_TRUE(s.Timer1->isActive());
        // Calls the timer's action directly, so the test neither waits nor depends on the delay.
        s.Timer1_Action();
        // The text grows to the longest beginning the matches share: Archery, Art Studio and Arts
        // and Crafts agree on "ar" and part at the third letter.
        EXPECT_EQ(field->text(), "ar");
        field->insert("t");
        EXPECT_EQ(Selected(s), (Keys{a2, a3}));
        s.Timer1_Action();
        EXPECT_EQ(field->text(), "art") << "a blank against an s";
        field->insert("s");
        s.Timer1_Action();
        // With a single match left the whole name is filled in, in its own capitals, and the
        // cursor goes to its end after 15 characters.
        EXPECT_EQ(field->text(), "Arts and Crafts");
        EXPECT_EQ(field->cursorPosition(), 15);

        // A deletion keeps the selection and stops an armed completion.
        field->setText("Art");
        field->insert(" ");
        EXPECT_EQ(Selected(s), Keys{a2}) << "a trailing blank is part of the key";
        EXPECT_TRUE(s.Timer1->isActive());
        // The text is back to "Art", which would match two units, but deleting does not search
        // again. Stopping the timer keeps the completion from putting the deleted text straight
        // back.
        field->backspace();
        EXPECT_EQ(Selected(s), Keys{a2});
        EXPECT_FALSE(s.Timer1->isActive());

        // Emptied at once, the field matches again from its first character.
        field->clear();
        field->insert("a");
        EXPECT_EQ(Selected(s), (Keys{a1, a2, a3}));
        EXPECT_EQ(beeps, 0);
        // Nothing starts with "aq": the selection is emptied, OK goes off and the beeper sounds
        // once.
        field->insert("q");
        EXPECT_TRUE(Selected(s).isEmpty());
        EXPECT_EQ(beeps, 1);
        EXPECT_FALSE(s.cmdOK->isEnabled());
        field->setText("Archer");
        Key(field, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Unit), a1);

    // Return while OK is off confirms nothing: the pick of several, where OK
    // with no row would answer an empty list, ends without an answer.
    Answer([&](frmSelect& s) {
        s.txtInput->insert("q");
        EXPECT_FALSE(s.cmdOK->isEnabled());
        Key(s.txtInput, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Unit), std::nullopt);
    TypeAhead::SetBeeper(nullptr);
}

}  // namespace
