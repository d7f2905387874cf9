// The quick activity-location chooser, scripted: the caller's target selected
// at the start, the choice handed back (0 for none), OK's refusal, the
// type-ahead without outer blanks, and the main window's quick-mode button.

#include "ui/setup/frmSetQuick.h"

#include "model/events_fixture.h"
#include "setup/TypeAheadText.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace EventsFixture;

// Drives the quick chooser through a script that plays the user, and checks the number it hands
// back: the id of an activity-location, -1 for the bunk row, -2 for the unschedule row or 0 for no
// choice. The caller's target goes in through the static QuickActLocID before the window opens,
// and the same static is what the main window's button leaves the choice in. SetUp creates three
// activity-locations, and their ids serve as targets and expected results. The script, the beeper
// and the openers are shared by the whole program, so TearDown resets them before the database
// goes.
class SetQuick : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The word ends up in the text of the bunk row, "[With Cabin]", which the tests below
        // compare literally.
        Data::BunkWord = QStringLiteral("Cabin");
        const qint64 archery = Act(QStringLiteral("Archery"));
        const qint64 boating = Act(QStringLiteral("Boating"));
        range = ActLoc(archery, QStringLiteral("Range"));
        // Lake is created before Dock on purpose for the row check: the list shows Dock first, so
        // it follows the text and not the order of creation.
        lake = ActLoc(boating, QStringLiteral("Lake"));
        dock = ActLoc(boating, QStringLiteral("Dock"));
    }
    void TearDown() override
    {
        frmSetQuick::SetModalScript({});
        TypeAhead::SetBeeper(nullptr);
        Windows::ClearOpeners();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }
    // Opens the chooser on a target; the script acts as the user.
    static qint64 Choose(qint64 target, std::function<void(frmSetQuick&)> script)
    {
        // The target has to be in place before the window is shown, because the starting selection
        // is derived from it.
        frmSetQuick::QuickActLocID = target;
        frmSetQuick::SetModalScript(std::move(script));
        const qint64 chosen = frmSetQuick::Instance()->ShowModal();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chosen;
    }
    static QStringList Selected(const frmSetQuick& w)
    {
        QStringList texts;
        for (const QListWidgetItem* item : w.lstQuickActLoc()->selectedItems()) texts << item->text();
        return texts;
    }
    qint64 range = 0, lake = 0, dock = 0;
};

TEST_F(SetQuick, TheCallersTargetIsSelectedAtTheStart)
{
    struct Case {
        const char* Name;
        qint64 Target;
        QStringList Selected;
    };
    // The unschedule row can be chosen but isn't preselected, so -2 starts with an empty
    // selection. An id that matches no row, such as 9999, does the same instead of failing.
    const Case cases[] = {
        {"an activity-location", lake, {"Boating Lake"}},
        {"the bunk row", -1, {"[With Cabin]"}},
        {"never the unschedule row", -2, {}},
        {"no target", 0, {}},
        {"a target gone", 9999, {}},
    };
    for (const Case& c : cases) {
        // Texts are copied out while the script runs, since Choose destroys the closed window
        // before it returns.
        QStringList rows, selected;
        // Cancelled: no choice, whatever was selected.
        EXPECT_EQ(Choose(c.Target, [&](frmSetQuick& w) {
                      for (int i = 0; i < w.lstQuickActLoc()->count(); ++i) rows << w.lstQuickActLoc()->item(i)->text();
                      selected = Selected(w);
                      w.cmdCancel()->click();
                  }),
                  0)
            << c.Name;
        // Cancelling clears the static as well as returning 0, so the old target doesn't linger as
        // if it had been chosen.
        EXPECT_EQ(frmSetQuick::QuickActLocID, 0) << c.Name;
        EXPECT_EQ(selected, c.Selected) << c.Name;
        EXPECT_EQ(rows, (QStringList{"[Unschedule]", "[With Cabin]", "Archery Range", "Boating Dock", "Boating Lake"}));
    }
}

TEST_F(SetQuick, OKTakesExactlyOneRow)
{
    EXPECT_EQ(Choose(0, [](frmSetQuick& w) {
                  ScopedPrompter prompter;
                  prompter->Expect("Select an Activity and Level", 1, kIconStop);
                  // With all five rows selected OK has no single answer, so it refuses and the
                  // window stays open for another try.
                  w.lstQuickActLoc()->selectAll();
                  w.cmdOK()->click();
                  EXPECT_TRUE(w.isVisible());
                  // ClearAndSelect drops the five selected rows and leaves row 0 alone, which the
                  // one-row rule needs. The double-click signal is then emitted directly and
                  // confirms like OK, giving -2.
                  w.lstQuickActLoc()->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
                  emit w.lstQuickActLoc()->itemDoubleClicked(w.lstQuickActLoc()->item(0));
              }),
              -2);
    EXPECT_EQ(Choose(0, [](frmSetQuick& w) {
                  w.lstQuickActLoc()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
                  w.cmdOK()->click();
              }),
              -1);
}

TEST_F(SetQuick, TypingIgnoresOuterBlanksAndReturnConfirms)
{
    int beeps = 0;
    TypeAhead::SetBeeper([&] { ++beeps; });
    EXPECT_EQ(Choose(0, [&](frmSetQuick& w) {
                  QLineEdit* field = w.txtInput();
                  field->setText("   ");
                  EXPECT_TRUE(Selected(w).isEmpty()) << "only blanks: nothing";
                  EXPECT_EQ(beeps, 0);
                  // Matching trims the text and ignores case, so "boating" finds both Boating rows
                  // and selects them together.
                  field->setText("  boating ");
                  EXPECT_EQ(Selected(w), (QStringList{"Boating Dock", "Boating Lake"}));
                  // The timer's handler is called directly, so the test needn't wait for it. With
                  // two matches it leaves the typed text alone.
                  w.Timer1_Action();
                  EXPECT_EQ(field->text(), "  boating ") << "the untrimmed text is completed, nothing shared";
                  // The inner blank counts while the outer ones don't: "boating l" still matches
                  // Boating Lake but no longer Boating Dock.
                  field->setText("  boating l");
                  EXPECT_EQ(Selected(w), QStringList{"Boating Lake"});
                  field->clear();
                  field->setText("[w");
                  EXPECT_EQ(Selected(w), QStringList{"[With Cabin]"});
                  // "[w" rules out "[Unschedule]", and with a single match left the handler fills
                  // in the whole row text.
                  w.Timer1_Action();
                  EXPECT_EQ(field->text(), "[With Cabin]");
                  // Return goes to the text field, not to a button, and still confirms the
                  // selected row, so the result is -1.
                  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                  QApplication::sendEvent(field, &enter);
              }),
              -1);
}

TEST_F(SetQuick, TheMainWindowsQuickButtonTakesTheChoice)
{
    frmSetQuick::RegisterOpener();
    frmMain* main = frmMain::Instance();
    main->tabSelector->setCurrentIndex(1);
    frmSetQuick::SetModalScript([this](frmSetQuick& w) {
        // The row is looked up by its text, so the test doesn't depend on its position in the
        // list.
        for (int i = 0; i < w.lstQuickActLoc()->count(); ++i)
            if (w.lstQuickActLoc()->item(i)->text() == "Archery Range")
                w.lstQuickActLoc()->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        w.cmdOK()->click();
    });
    main->cmdQuick->click();
    // After a choice the button stays checked, the static holds the chosen id and the main window
    // shows the row's text.
    EXPECT_TRUE(main->cmdQuick->isChecked());
    EXPECT_EQ(frmSetQuick::QuickActLocID, range);
    EXPECT_EQ(main->txtQuickMode->text(), "Archery Range");
}

}  // namespace
