// The day-range chooser window, scripted: a session click by mode, memorizing
// by a right-click, Escape, the OK refusals, the calendar buttons, and the
// main window's weeks button.

#include "ui/setup/frmSetDays.h"

#include "model/events_fixture.h"
#include "orvo/ReportParams.h"
#include "orvo/Seams.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using namespace EventsFixture;
using DayRanges::DayRange;

// Drives the day-range chooser window through a script that plays the user while the window is
// modal, then checks both the returned range and the shared Data fields. SetUp logs in and makes
// two sessions, days 0 to 13 and 14 to 27, so a click on a list row has a known result. Days are
// offsets from the opening date, 30 June 2024, so day 3 is 7/3/2024. Mode 1 writes the active
// days, mode 2 the report days and mode 0 stores nothing. The script, the date picker and the
// openers outlive a test body, so TearDown has to reset them.
class SetDays : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();  // Sunday 30 June 2024, eight weeks
        LogIn();
        Data::SetWeeksPriv = true;
        // Two weeks of seven days from week 1 give days 0 to 13; the second session starts on the
        // next day, 14, and runs through week 4 to day 27. The tests pick these sessions by list
        // row, 0 for First and 1 for Second.
        Make(ItemType::Session, {{"Name", "First"}, {"DisplayOrder", 1}, {"WeekBegin", 1}, {"WeekEnd", 2},
                                 {"DayBegin", 0}, {"DayEnd", 13}});
        Make(ItemType::Session, {{"Name", "Second"}, {"DisplayOrder", 2}, {"WeekBegin", 3}, {"WeekEnd", 4},
                                 {"DayBegin", 14}, {"DayEnd", 27}});
    }
    void TearDown() override
    {
        // Scripts and pickers in these tests capture locals of the test body by reference, and
        // those locals are gone by now, so both hooks are dropped before anything else runs.
        frmSetDays::SetModalScript({});
        Events::SetDatePicker(nullptr);
        Windows::ClearOpeners();
        // DeferredDelete events wait for an event loop that a test doesn't return to. Sending them
        // here destroys closed windows before the base fixture is torn down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }
    // Opens the window with the script installed and gives back its range, or nullopt when the
    // script ends without a choice. The pending deletion is carried out before returning, so a
    // second Choose in the same test doesn't meet the window just closed.
    static std::optional<DayRange> Choose(qint64 mode, std::function<void(frmSetDays&)> script,
                                          const QString& caption = {})
    {
        frmSetDays::SetModalScript(std::move(script));
        std::optional<DayRange> chosen = frmSetDays::ChooseDays(mode, caption);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chosen;
    }
    // Sends just the press, without a release, so memorizing has to react to the press itself. The
    // event goes straight to the button, with no hit test by position.
    static void RightClick(QWidget* button)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    // Turns a day offset into the text a user would type, without leading zeros: day 9 becomes
    // 7/9/2024.
    static QString Text(qint64 day) { return DateOfDay(day).toString(QStringLiteral("M/d/yyyy")); }
};

TEST_F(SetDays, ASessionClickStoresItsRangeByMode)
{
    Data::DayBegin = 3;
    Data::DayEnd = 9;
    QString title;
    EXPECT_EQ(Choose(1, [&](frmSetDays& w) {
                  title = w.windowTitle();
                  EXPECT_EQ(w.txtBeginDate()->text(), "7/3/2024");
                  EXPECT_EQ(w.txtBeginDay()->text(), "Wednesday");
                  EXPECT_EQ(w.txtEndDate()->text(), "7/9/2024");
                  // ASSERT_EQ leaves the lambda alone, not the test, so a wrong count skips the
                  // remaining steps of the script and the range comparison after it still runs.
                  ASSERT_EQ(w.lstSession()->count(), 2);
                  EXPECT_EQ(w.lstSession()->item(1)->text(), "Second");
                  EXPECT_FALSE(w.cmdPrevious()->isVisibleTo(&w)) << "no previous range yet";
                  w.lstSession()->setCurrentRow(1);
                  // Selecting a row is the whole choice: it stores the range and closes the window
                  // without OK.
                  EXPECT_FALSE(w.isVisible());
              }),
              (DayRange{14, 27}));
    EXPECT_EQ(title, "Active Days");
    EXPECT_EQ(Data::DayBegin, 14);
    EXPECT_EQ(Data::DayEnd, 27);
    // The previous range is taken from the days just stored, not from the 3 to 9 that were active
    // before. The second opening below shows it on its button.
    EXPECT_EQ(Data::PrevDayBegin, 14);

    EXPECT_EQ(Choose(2, [&](frmSetDays& w) {
                  title = w.windowTitle();
                  EXPECT_EQ(w.cmdPrevious()->text(), "7/14/2024 - 7/27/2024");
                  EXPECT_TRUE(w.cmdPrevious()->isVisibleTo(&w));
                  w.lstSession()->setCurrentRow(0);
              }, "Issue List"),
              (DayRange{0, 13}));
    // The caption passed to Choose is appended to the title in mode 2.
    EXPECT_EQ(title, "Report Days - Issue List");
    EXPECT_EQ(Data::ReportDayBegin, 0);
    EXPECT_EQ(Data::ReportDayEnd, 13);
    EXPECT_EQ(Data::DayBegin, 14) << "the active range stays";
}

TEST_F(SetDays, ARightClickMemorizesTheDatesUnderTheButton)
{
    EXPECT_EQ(Choose(1, [](frmSetDays& w) {
                  w.txtBeginDate()->setText("7/7/2024");
                  w.txtEndDate()->setText("7/13/2024");
                  w.txtButtonLabel()->setText("  Week A ");
                  RightClick(w.cmdRecent(3));
                  EXPECT_TRUE(w.isVisible());
                  // The button shows the trimmed label followed by the range, while the label
                  // field keeps its outer blanks. A right-click leaves the window open, so several
                  // ranges can be memorized in one visit.
                  EXPECT_EQ(w.cmdRecent(3)->text(), "Week A Sun 7/7 - Sat 7/13");
                  EXPECT_EQ(w.txtButtonLabel()->text(), "  Week A ");
                  // The context-menu key memorizes as well.
                  w.txtBeginDate()->setText("8/4/2024");
                  w.txtEndDate()->setText("8/10/2024");
                  w.txtButtonLabel()->setText("Week 6");
                  // The Keyboard reason sets this apart from a mouse-made menu event; it arrives
                  // with no right-button press, so it exercises a separate path to memorizing.
                  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                            w.cmdRecent(16)->mapToGlobal(QPoint(5, 5)));
                  QApplication::sendEvent(w.cmdRecent(16), &menuKey);
                  w.cmdRecent(5)->click();  // an empty row: nothing
                  EXPECT_TRUE(w.isVisible());
                  w.cmdRecent(3)->click();
              }),
              (DayRange{7, 13}));
    // Index 3 is the same number as the button. 7/7 is seven days after 30 June and 7/13 thirteen,
    // hence 7 and 13. The outer parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(Data::SetDaysRanges[3], (std::array<qint64, 2>{7, 13}));
    EXPECT_EQ(Data::SetDaysLabels[3], "Week A");
    EXPECT_EQ(Data::SetDaysRanges[16], (std::array<qint64, 2>{35, 41}));
    EXPECT_EQ(Data::DayBegin, 7);

    // The next opening shows the memorized ranges on their buttons.
    Choose(1, [](frmSetDays& w) {
        EXPECT_EQ(w.cmdRecent(16)->text(), "Week 6 Sun 8/4 - Sat 8/10");
        EXPECT_TRUE(w.cmdRecent(4)->text().isEmpty());
        w.cmdCancel()->click();
    });
}

TEST_F(SetDays, EscapeAndTheCloseBoxStoreNothing)
{
    Data::DayBegin = 3;
    Data::DayEnd = 9;
    // Three ways to leave without choosing. The last one doesn't close the window itself; the
    // script just ends, and Choose still has to report nullopt.
    const std::function<void(frmSetDays&)> ends[] = {
        [](frmSetDays& w) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &escape);
            EXPECT_FALSE(w.isVisible());
        },
        [](frmSetDays& w) { w.close(); },
        [](frmSetDays& w) { w.lstSession()->clearSelection(); },  // no row: nothing
    };
    for (const auto& end : ends) {
        EXPECT_EQ(Choose(1, end), std::nullopt);
        EXPECT_EQ(Data::DayBegin, 3);
        // The value -1 means no previous range is held, so a dismissal must not touch that field
        // either.
        EXPECT_EQ(Data::PrevDayBegin, -1);
    }
}

// A camp without weeks has no week about today: Today leaves the shown range.
TEST_F(SetDays, TodayWithoutCampWeeksLeavesTheShownRange)
{
    Data::MaxWeek = 0;
    Data::DayBegin = 3;
    Data::DayEnd = 9;
    EXPECT_EQ(Choose(1, [](frmSetDays& w) { w.cmdToday()->click(); }), std::nullopt);
    EXPECT_EQ(Data::DayBegin, 3);
    EXPECT_EQ(Data::DayEnd, 9);
}

TEST_F(SetDays, OKStoresTheTypedDatesOrSaysWhyNot)
{
    EXPECT_EQ(Choose(1, [](frmSetDays& w) {
                  ScopedPrompter prompter;
                  // Both refusals are queued before the first click, in the order they are due.
                  // Begin 11 with end 9 fails the order check; 7/4/2023 lies before the end date,
                  // so it passes that check and is refused for being outside camp.
                  prompter->Expect("Begin Date is after End Date", 1, kIconStop);
                  prompter->Expect("7/4/2023 is not in camp", 1, kIconStop);
                  w.txtBeginDate()->setText(Text(11));
                  w.txtEndDate()->setText(Text(9));
                  w.cmdOK()->click();
                  EXPECT_TRUE(w.isVisible());
                  w.txtBeginDate()->setText("7/4/2023");
                  w.cmdOK()->click();
                  EXPECT_TRUE(w.isVisible());
                  w.txtBeginDate()->setText(Text(9));
                  w.txtEndDate()->setText(Text(11));
                  w.cmdOK()->click();
              }),
              (DayRange{9, 11}));
    // The previous range is widened to whole weeks: the typed days 9 to 11 fall in the week from
    // Sunday 7/7 to Saturday 7/13, which is 7 to 13.
    EXPECT_EQ(Data::PrevDayBegin, 7);
    EXPECT_EQ(Data::PrevDayEnd, 13);

    // No mode: OK closes and stores nothing.
    EXPECT_EQ(Choose(0, [](frmSetDays& w) { w.cmdOK()->click(); }), std::nullopt);
    EXPECT_EQ(Data::DayBegin, 9);
}

TEST_F(SetDays, TheCalendarButtonsFillTheFieldAndACancelLeavesIt)
{
    // The picker lambda reads this by reference, so resetting it halfway through the script turns
    // the next picker call into a cancelled one.
    std::optional<QDate> answer = QDate(2024, 7, 20);
    QDate asked;
    Events::SetDatePicker([&](const QDate& start, bool inCamp, QWidget*) {
        asked = start;
        EXPECT_TRUE(inCamp);
        return answer;
    });
    Choose(1, [&](frmSetDays& w) {
        w.txtEndDate()->setText("7/10/2024");
        w.cmdGetEndDate()->click();
        // The picker opens on the date typed in the field, and its answer then replaces both the
        // field and the weekday name beside it.
        EXPECT_EQ(asked, QDate(2024, 7, 10));
        EXPECT_EQ(w.txtEndDate()->text(), "7/20/2024");
        EXPECT_EQ(w.txtEndDay()->text(), "Saturday");
        answer.reset();
        w.txtBeginDate()->clear();
        w.cmdGetBeginDate()->click();
        EXPECT_EQ(asked, QDate::currentDate()) << "an empty field starts on today";
        EXPECT_TRUE(w.txtBeginDate()->text().isEmpty()) << "a cancelled picker leaves the field";
        w.cmdCancel()->click();
    });
}

TEST_F(SetDays, TheMainWindowsWeeksButtonSetsTheActiveDays)
{
    // The main window reaches the chooser through the registered opener, so registration has to
    // come before the button's action. TearDown clears it again.
    frmSetDays::RegisterOpener();
    frmSetDays::SetModalScript([](frmSetDays& w) {
        EXPECT_EQ(w.windowTitle(), "Active Days");
        w.lstSession()->setCurrentRow(0);
    });
    frmMain::Instance()->tbWeeks_Action(nullptr);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 13);
}

TEST_F(SetDays, AReportAsksForItsDaysThroughThisWindow)
{
    // The preview and the issue list reach the window through the report
    // engine's chooser, which the program installs at start-up.
    orvo::ReportParams params;
    // Days 2 to 4 match neither session, so the 14 and 27 checked below can only come from the row
    // chosen in the window.
    params.Insert(orvo::kDayBeginKey, 2);
    params.Insert(orvo::kDayEndKey, 4);
    QString title;
    frmSetDays::SetModalScript([&](frmSetDays& w) {
        title = w.windowTitle();
        w.lstSession()->setCurrentRow(1);
    });
    orvo::ChooseReportDays(params, QStringLiteral("Roster"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(title.contains(QStringLiteral("Roster"))) << title.toStdString();
    EXPECT_EQ(params.Value(orvo::kDayBeginKey).toInt(), 14);
    EXPECT_EQ(params.Value(orvo::kDayEndKey).toInt(), 27);

    // Closed without a choice: the report keeps its days.
    frmSetDays::SetModalScript([](frmSetDays& w) { w.close(); });
    // The params still hold 14 to 27 from the first call, and those are the days a dismissed
    // window must leave, not the initial 2 to 4.
    orvo::ChooseReportDays(params, QStringLiteral("Roster"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(params.Value(orvo::kDayBeginKey).toInt(), 14);
}

}  // namespace
