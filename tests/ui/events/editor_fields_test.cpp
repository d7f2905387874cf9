// The event editor's field handlers in a window loaded on the fixture event
// (selectors, flags, custom description, camper numbers, date button, notes
// menu, gender, continuation). The rules without a window and the model are
// tested in tests/store/events/editor_fields_test.cpp.

#include "events/editor_fields_fixture.h"

#include "data/DateTexts.h"
#include "events/EditorFields.h"
#include "model/EventTexts.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/events/frmEvent.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

namespace {

using namespace EditorFixture;
using Events::ActivityChange;

// ---------------------------------------------------------------- the window

class EditorFieldsWindowTest : public EditorFieldsTest {
protected:
    void SetUp() override
    {
        EditorFieldsTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the editor would be opened on an event that may not exist.
        if (HasFatalFailure()) return;
        window = frmEvent::OpenEditor(ev.EventID);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window);
    }
    // The window is deleted while the fixture's data is still there. The date picker hook is
    // cleared because tests set lambdas that refer to their own locals.
    void TearDown() override
    {
        delete window.data();
        Events::SetDatePicker(nullptr);
        EditorFieldsTest::TearDown();
    }

    // The chMod boxes are the editor's marks for changed fields, so a ticked one means that the
    // field counts as changed.
    bool Marked(QCheckBox* box) const { return box->isChecked(); }
    // Chooses by the id kept with the item, not by its row. An id that is not in the list gives
    // row -1, which clears the choice.
    void ChooseTag(QComboBox* combo, qint64 tag) { combo->setCurrentIndex(combo->findData(QVariant::fromValue<qlonglong>(tag))); }

    QPointer<frmEvent> window;
};

TEST_F(EditorFieldsWindowTest, SelectorsAndFlagsMarkWhatDiffersFromTheLoadedEvent)
{
    frmEvent& w = *window;
    // The event is loaded on day 2 of week 1. Choosing the second week keeps the weekday and adds
    // 7, giving day 9, so both the week and the date are marked.
    w.cbxWeek()->setCurrentIndex(1);
    EXPECT_TRUE(Marked(w.chModWeek()));
    EXPECT_TRUE(Marked(w.chModDayOfCamp()));
    EXPECT_EQ(w.Editor().DayOfCamp, 9);
    EXPECT_EQ(w.lblEventDate()->text(), LongDateText(QDateTime(DateOfDay(9), QTime(0, 0))));
    // Going back to the loaded week takes both marks off again: the selectors compare with the
    // loaded value and do not just record that they were touched.
    w.cbxWeek()->setCurrentIndex(0);
    EXPECT_FALSE(Marked(w.chModWeek()));
    EXPECT_FALSE(Marked(w.chModDayOfCamp()));

    w.cbxDay()->setCurrentIndex(0);  // Sunday of week 1: the opening day
    EXPECT_TRUE(Marked(w.chModDay()));
    EXPECT_EQ(w.Editor().DayOfCamp, 0);
    EXPECT_FALSE(Marked(w.chModWeek()));

    ChooseTag(w.cbxPeriod(), ev.Camp.Periods[0]);
    EXPECT_TRUE(Marked(w.chModPeriod()));
    ChooseTag(w.cbxPeriod(), ev.PeriodID);
    EXPECT_FALSE(Marked(w.chModPeriod()));
    ChooseTag(w.cbxEType(), ev.Camp.OverlayEType);
    EXPECT_TRUE(Marked(w.chModEType()));

    // Each flag is switched on and back off, ending at its loaded state, so neither may stay
    // marked.
    for (QCheckBox* flag : {w.chHidden(), w.chTemporary()}) {
        flag->setChecked(true);
        flag->setChecked(false);
    }
    EXPECT_FALSE(Marked(w.chModHidden()));
    EXPECT_FALSE(Marked(w.chModTemporary()));
    w.chContinues()->setChecked(true);
    EXPECT_TRUE(Marked(w.chModContinues()));

    // The custom description: the selection of the loaded location alone is no change.
    w.chCustom()->setChecked(true);
    // Ticking the box swaps the controls: the text can be typed in and the activity location can
    // no longer be chosen.
    EXPECT_TRUE(w.txtCustom()->isEnabled());
    EXPECT_EQ(w.txtCustom()->maxLength(), 150) << "the column's width";
    EXPECT_FALSE(w.cbxActLoc()->isEnabled());
    EXPECT_FALSE(Marked(w.chModActLoc()));
    // The text is what counts as the change. Emptying it below takes the mark off although the box
    // is still ticked.
    w.txtCustom()->setText(QStringLiteral("Campfire"));
    EXPECT_TRUE(Marked(w.chModActLoc()));
    w.txtCustom()->clear();
    EXPECT_FALSE(Marked(w.chModActLoc()));
}

TEST_F(EditorFieldsWindowTest, LoadedCustomEventSwitchedBackKeepsItsTextAndStaysUnmarked)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.EventID, {{QStringLiteral("Custom"), QStringLiteral("Campfire")}}));
    // Reads the event again, so that the custom text just stored counts as the loaded value.
    window->UpdateForm();
    frmEvent& w = *window;
    // Unticking hands the selectors back and disables the text field, but does not empty it.
    w.chCustom()->setChecked(false);
    EXPECT_TRUE(w.cbxActLoc()->isEnabled());
    EXPECT_TRUE(w.cbxEType()->isEnabled());
    EXPECT_FALSE(w.txtCustom()->isEnabled());
    EXPECT_EQ(w.txtCustom()->text(), QStringLiteral("Campfire"));
    EXPECT_FALSE(Marked(w.chModActLoc()));
}

TEST_F(EditorFieldsWindowTest, NewActivityLocationReplacesTheNumbersOnlyForANewActivity)
{
    frmEvent& w = *window;
    // This location has a different activity, Archery, so its own numbers (minimum 3, target 5,
    // maximum 8) replace the event's, and the numbers are marked along with the location.
    ChooseTag(w.cbxActLoc(), field_);
    EXPECT_TRUE(Marked(w.chModActLoc()));
    EXPECT_TRUE(Marked(w.chModMinMaxTarget()));
    EXPECT_EQ(w.txtMinCampers()->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtMaxCampers()->text(), QStringLiteral("8"));
    EXPECT_EQ(w.txtMinCampers()->toolTip(), QStringLiteral("Archery Min Campers = 3"));
    EXPECT_EQ(w.txtTargetCampers()->toolTip(), QStringLiteral("Archery Target Campers = 5"));

    // A number typed by hand. It must survive the next choice, which changes the place but not the
    // activity.
    w.txtMinCampers()->setText(QStringLiteral("6"));
    ChooseTag(w.cbxActLoc(), lawn_);  // the same activity again
    EXPECT_EQ(w.txtMinCampers()->text(), QStringLiteral("6"));
    // The location's mark follows the comparison with the loaded event, so choosing the loaded
    // location again clears it.
    ChooseTag(w.cbxActLoc(), ev.Camp.ActLoc);
    EXPECT_FALSE(Marked(w.chModActLoc()));

    // While the window is being filled the selector does nothing.
    w.Editor().Freeze = true;
    // The box itself moves to the new item, but the handler returns without taking over the
    // activity or setting the mark.
    ChooseTag(w.cbxActLoc(), lake_);
    EXPECT_EQ(w.Editor().ActID, ev.Camp.Act);
    EXPECT_FALSE(Marked(w.chModActLoc()));
}

TEST_F(EditorFieldsWindowTest, LeftNumberFieldShowsTheWholeNumberAndMarksAnyDifference)
{
    frmEvent& w = *window;
    // Sets the loaded value that the field is compared with, so that 7 is the one number that
    // counts as unchanged.
    w.Editor().O_MinCampers = 7;
    struct Case {
        const char* Typed;
        const char* Shown;
        bool Marked;
    };
    // 7.9 is shown as 7 yet still marked, so the comparison is made with what was typed and not
    // with the whole number shown. Text that is no number becomes 0, which differs from 7.
    for (const Case& c : {Case{"7", "7", false}, Case{"7.9", "7", true}, Case{"abc", "0", true}}) {
        // Cleared before each case, because the handler does not take a mark off and an earlier
        // case would show through.
        w.chModMinMaxTarget()->setChecked(false);
        w.txtMinCampers()->setText(QLatin1String(c.Typed));
        // Setting the text from code does not move the focus, so the handler is called directly.
        w.txtMinCampers_LostFocus(w.txtMinCampers());
        EXPECT_EQ(w.txtMinCampers()->text(), QLatin1String(c.Shown)) << c.Typed;
        EXPECT_EQ(Marked(w.chModMinMaxTarget()), c.Marked) << c.Typed;
    }
    // Typing the loaded number back leaves the mark as it is.
    w.txtMaxCampers()->setText(QStringLiteral("9"));
    w.txtMaxCampers_LostFocus(w.txtMaxCampers());
    w.txtMaxCampers()->setText(QStringLiteral("6"));
    w.txtMaxCampers_LostFocus(w.txtMaxCampers());
    // The mark set by 9 is still there after 6 is typed back, unlike the selectors, which clear
    // theirs.
    EXPECT_TRUE(Marked(w.chModMinMaxTarget()));
}

TEST_F(EditorFieldsWindowTest, DateButtonSetsTheDayAndTheSelectors)
{
    frmEvent& w = *window;
    struct Case {
        qint64 Picked;  // -1: the picker is cancelled
        qint64 Day;
        // The camp opens on a Sunday here, so the week row is Day / 7 and the weekday row is Day %
        // 7: day 9 gives rows 1 and 2.
        int WeekRow, DayRow;
        bool DateMark, WeekMark, DayMark;
    };
    // The cases share one window and run in order, each starting from the day the last one left.
    // The second shows marks being cleared, the third that a cancel keeps day 2.
    const Case cases[] = {
        {9, 9, 1, 2, true, true, false},   // the loaded weekday a week later
        {2, 2, 0, 2, false, false, false}, // the loaded day again
        {-1, 2, 0, 2, false, false, false},
        {0, 0, 0, 0, true, false, true},   // the opening day, a Sunday
    };
    for (const Case& c : cases) {
        QDate asked;
        // Set anew for each case because it answers from that case's values. It also checks what
        // the button passes: camp days only, with the editor as parent.
        Events::SetDatePicker([&](const QDate& start, bool inCamp, QWidget* parent) -> std::optional<QDate> {
            asked = start;
            EXPECT_TRUE(inCamp);
            EXPECT_EQ(parent, window.data());
            if (c.Picked < 0) return std::nullopt;
            return DateOfDay(c.Picked);
        });
        // Read before the click, which changes DayOfCamp; the picker must open on the day the
        // event had until then.
        const QDate start = DateOfDay(w.Editor().DayOfCamp);
        w.cmdGetEventDate()->click();
        EXPECT_EQ(asked, start) << c.Picked;
        EXPECT_EQ(w.Editor().DayOfCamp, c.Day) << c.Picked;
        EXPECT_EQ(w.cbxWeek()->currentIndex(), c.WeekRow) << c.Picked;
        EXPECT_EQ(w.cbxDay()->currentIndex(), c.DayRow) << c.Picked;
        EXPECT_EQ(Marked(w.chModDayOfCamp()), c.DateMark) << c.Picked;
        EXPECT_EQ(Marked(w.chModWeek()), c.WeekMark) << c.Picked;
        EXPECT_EQ(Marked(w.chModDay()), c.DayMark) << c.Picked;
        EXPECT_EQ(w.lblEventDate()->text(), LongDateText(QDateTime(DateOfDay(c.Day), QTime(0, 0)))) << c.Picked;
    }
    // A week chosen while no day is: the date label is empty.
    w.cbxDay()->setCurrentIndex(-1);
    // With no weekday chosen, the week alone does not make a date, so there is nothing to show.
    w.cbxWeek()->setCurrentIndex(1);
    EXPECT_TRUE(w.lblEventDate()->text().isEmpty());
}

TEST_F(EditorFieldsWindowTest, ACancelledDatePickChangesNothing)
{
    frmEvent& w = *window;
    // Another week chosen, then no weekday: taking the event's day again
    // would choose its weekday and show its date.
    w.cbxWeek()->setCurrentIndex(1);
    // The selectors now disagree with DayOfCamp, which still holds a day. That makes it visible if
    // a cancel were handled like a pick of the same day.
    w.cbxDay()->setCurrentIndex(-1);
    const qint64 day = w.Editor().DayOfCamp;
    // Compared with the state just before the click, not with the loaded event, since the week
    // chosen above may have set marks already.
    const bool marks[] = {Marked(w.chModDayOfCamp()), Marked(w.chModWeek()), Marked(w.chModDay())};
    const QString shown = w.lblEventDate()->text();
    int asked = 0;
    Events::SetDatePicker([&](const QDate&, bool, QWidget*) -> std::optional<QDate> {
        ++asked;
        return std::nullopt;
    });
    w.cmdGetEventDate()->click();
    // Makes sure the picker was really opened, so the unchanged values below come from the cancel
    // and not from a dead button.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.Editor().DayOfCamp, day);
    EXPECT_EQ(w.cbxWeek()->currentIndex(), 1);
    EXPECT_EQ(w.cbxDay()->currentIndex(), -1);
    EXPECT_EQ(Marked(w.chModDayOfCamp()), marks[0]);
    EXPECT_EQ(Marked(w.chModWeek()), marks[1]);
    EXPECT_EQ(Marked(w.chModDay()), marks[2]);
    EXPECT_EQ(w.lblEventDate()->text(), shown);
}

TEST_F(EditorFieldsWindowTest, WeekOneRunsFromTheOpeningWeekday)
{
    // An opening day on a Wednesday: the first Tuesday is day 6, still week 1.
    UseOpenDate(QDate(2024, 7, 3));
    // From Wednesday July 3 to Tuesday July 9 is 6 days, and 6 / 7 is 0, so this is the first week
    // although a Sunday lies between. The weekday row still counts from Sunday, so Tuesday is row
    // 2.
    Events::SetDatePicker([](const QDate&, bool, QWidget*) { return QDate(2024, 7, 9); });
    window->cmdGetEventDate()->click();
    EXPECT_EQ(window->Editor().DayOfCamp, 6);
    EXPECT_EQ(window->cbxWeek()->currentIndex(), 0);
    EXPECT_EQ(window->cbxDay()->currentIndex(), 2);
    EXPECT_EQ(window->lblEventDate()->text(), LongDateText(QDateTime(QDate(2024, 7, 9), QTime(0, 0))));
}

TEST_F(EditorFieldsWindowTest, NotesMenuAndTypingFollowTheLengthAndTheMark)
{
    frmEvent& w = *window;
    QTextEdit* notes = w.txtNotes();
    EXPECT_FALSE(Marked(w.chModNotes()));
    // Typing and undoing leaves the loaded text, but the mark stays: the notes are marked by any
    // edit, not by comparing the text.
    notes->textCursor().insertText(QStringLiteral("x"));
    notes->undo();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Bring arrows"));
    EXPECT_TRUE(Marked(w.chModNotes()));

    QMenu menu;
    // The menu handlers are called directly with a menu of our own, as a real context menu would
    // wait for the user.
    EXPECT_TRUE(w.txtNotes_ConstructContextualMenu(notes, &menu, 0, 0));
    QStringList items;
    for (QAction* item : menu.actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{"Cut", "Copy", "Paste", "Delete", "-", "Select All"}));
    // The handler tells the items apart by their text, so a bare action with the right text is
    // enough to choose one.
    auto choose = [&](const char* text) {
        QAction item{QString::fromLatin1(text)};
        return w.txtNotes_ContextualMenuItemSelected(notes, &item);
    };
    // Selects from one position up to another, leaving the caret at the second. textCursor returns
    // a copy, so the changed cursor has to be set back.
    auto select = [&](int from, int to) {
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        notes->setTextCursor(cursor);
    };

    notes->setPlainText(QStringLiteral("abcdef"));
    // Positions lie between characters, so 2 to 4 in abcdef is cd. The cut leaves abef with the
    // caret at 2, where the text was taken out.
    select(2, 4);
    EXPECT_TRUE(choose("Cut"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cd"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("abef"));
    EXPECT_EQ(notes->textCursor().position(), 2);
    EXPECT_FALSE(notes->textCursor().hasSelection());
    EXPECT_EQ(w.lblNotesLength()->text(), QStringLiteral("4 / 2000 Characters"));

    select(2, 4);
    EXPECT_TRUE(choose("Delete"));  // the selection at the very end
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("ab"));
    // Still the text from the cut: Delete does not touch the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cd"));
    EXPECT_TRUE(choose("Cut"));     // nothing selected: nothing happens
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("ab"));
    EXPECT_TRUE(choose("Copy"));    // nothing selected: an empty clipboard
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(choose("Select All"));
    EXPECT_EQ(notes->textCursor().selectionStart(), 0);
    EXPECT_EQ(notes->textCursor().selectionEnd(), 2);
    EXPECT_TRUE(choose("Something else"));

    // One character over the limit. The label changes to a warning, but the text is kept whole and
    // not cut to 2000.
    notes->setPlainText(QString(2001, QLatin1Char('n')));
    EXPECT_EQ(w.lblNotesLength()->text(), QStringLiteral("EXCEEDED MAXIMUM LENGTH OF 2000 CHARACTERS (2001)"));
    EXPECT_EQ(notes->toPlainText().size(), 2001);
}

TEST_F(EditorFieldsWindowTest, GenderSegmentMarksOnlyAChangedCode)
{
    // Looked up by object name, so renaming the control in the window breaks this test at the
    // check below.
    auto* gender = window->findChild<SegmentedSelector*>(QStringLiteral("segGender"));
    ASSERT_NE(gender, nullptr);
    EXPECT_EQ(gender->SelectedSegment(), 0);  // loaded: mixed
    gender->Segment(2)->click();
    EXPECT_TRUE(Marked(window->chModGender()));
    // Back on the loaded segment, so the mark is taken off again.
    gender->Segment(0)->click();
    EXPECT_FALSE(Marked(window->chModGender()));
}

TEST_F(EditorFieldsWindowTest, EditContinuedOpensTheNextEventInAnotherEditor)
{
    Chain(ev.EventID, ev.GroupEvents[0]);
    // The link to the next event is written to the database after the window was loaded, so the
    // button is enabled only once the form is read again.
    window->UpdateForm();
    ASSERT_TRUE(window->cmdEditContinued()->isEnabled());
    std::vector<qint64> opened;
    auto previous = Events::SetEventEditorOpener([&](qint64 id) { opened.push_back(id); });
    window->cmdEditContinued()->click();
    // The earlier opener is put back right after the click, before any check, so the lambda does
    // not outlive the vector it refers to.
    Events::SetEventEditorOpener(previous);
    EXPECT_EQ(opened, std::vector<qint64>{ev.GroupEvents[0]});
    // The next event is handed to the opener and this editor stays open.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
