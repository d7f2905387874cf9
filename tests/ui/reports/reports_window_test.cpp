// The reports window: one window however often it is asked for, a new one
// with the opening's values after closing, its least size, the day range at
// its foot (set on activation, without a query), its remembered place, and the
// handlers of its options: the period range, the weather switches, the
// weekday of a date text, leaving the event date and the calendar buttons.

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "model/events_fixture.h"
#include "reports/WindowDefaults.h"
#include "session/Globals.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Menus.h"
#include "ui/app/Windows.h"
#include "ui/controls/FaceButton.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/reports/frmReports.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace EventsFixture;

// Opens the real reports window on a camp with five periods. Unlike a test of the reports
// themselves, nothing is printed here: the tests set controls, move the focus or the activation,
// and read the window's fields afterwards.
class ReportsWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        LogIn();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::UnitWord = QStringLiteral("Village");
        // Makes the periods P1 to P5 and keeps their IDs in the same order, so entry 2 of a period
        // list must carry periods[2], which is P3.
        for (int i = 0; i < 5; ++i) periods[i] = Period(QStringLiteral("P%1").arg(i + 1), i + 1);
        Windows::ClearOpeners();
        frmReports::RegisterOpener();
    }
    // Hooks that hold references to a test's local variables are removed here, since those
    // variables are gone by now. The windows follow, then their queued deletions, and the database
    // last.
    void TearDown() override
    {
        Events::SetDatePicker(nullptr);
        // The reports window goes before the main window. Either pointer may be null when a test
        // opened only one of them, and deleting null does nothing.
        delete frmReports::OpenInstance();
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Menus::ResetProgramHandlers();
        DatabaseTest::TearDown();
    }

    // Returns the one window, creating it when none is open, and waits until the show events are
    // handled.
    static frmReports* Shown()
    {
        frmReports* w = frmReports::Instance();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Another window takes the activation, then the reports window gets it back.
    static void Reactivate(frmReports* w)
    {
        // This widget exists only to take the activation away. Events are processed after each
        // step, because otherwise the two changes could merge and the reports window would see no
        // new activation.
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        w->activateWindow();
        QApplication::processEvents();
    }
    // A FaceButton is pressed by its mouse events, both at the same point.
    static void Press(FaceButton* button)
    {
        button->MouseDown(5, 5);
        button->MouseUp(5, 5);
    }
    // The date of a camp day as the window writes it, without leading zeros: day 4 gives
    // "7/4/2024".
    static QString Date(qint64 dayOfCamp) { return DateText(QDateTime(DateOfDay(dayOfCamp), QTime(0, 0))); }

    qint64 periods[5] = {};
    // A QPointer turns null when the main window deletes itself, so TearDown cannot delete it
    // twice.
    QPointer<frmMain> main;
};

// Starts from the main window's toolbar, so the path through the opener is tested and not just the
// window's own Instance function.
TEST_F(ReportsWindow, TheToolbarPressedTwiceGivesOneWindowWithTheOptionsKept)
{
    main = frmMain::NewWindow();
    main->show();
    QApplication::processEvents();
    main->tbReports->click();
    frmReports* first = frmReports::OpenInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Page, switch and date are changed from their opening values. A window that was rebuilt or
    // reset by the second press would show the old values again.
    first->tabReports->setCurrentIndex(5);
    first->swRainyDay->SetValue(true);
    first->txtEventDate->setText(QStringLiteral("7/9/2024"));

    main->tbReports->click();
    EXPECT_EQ(frmReports::OpenInstance(), first);
    EXPECT_EQ(first->tabReports->currentIndex(), 5);
    EXPECT_TRUE(first->swRainyDay->Value());
    EXPECT_EQ(first->txtEventDate->text(), QStringLiteral("7/9/2024"));
    // OpenInstance knows of one window at most, so a second one could exist unnoticed. Counting
    // the top-level widgets rules that out.
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmReports*>(widget)) ++windows;
    EXPECT_EQ(windows, 1);

    // The medication window's File item brings the same window.
    QMainWindow med;
    // The menu bar belongs to the medication window from here on and is deleted with it.
    med.setMenuBar(Menus::BuildMedMenuBar(&med));
    EXPECT_TRUE(Menus::RunCommand(&med, QStringLiteral("FilePrintReports")));
    EXPECT_EQ(frmReports::OpenInstance(), first);
}

// Each value is first moved away from its opening state, so a value carried over from the closed
// window would be noticed.
TEST_F(ReportsWindow, AfterClosingTheNextWindowStartsOnTheFirstPageWithTheOpeningsValues)
{
    frmReports* w = Shown();
    w->tabReports->setCurrentIndex(6);
    w->swItemList->SetValue(false);
    w->swIncludeCounselors->SetValue(false);
    w->txtEventDate->setText(QStringLiteral("rubbish"));
    w->EventDayOfCamp = -1;
    w->cbxSkillsDept->setCurrentIndex(-1);
    w->close();
    // Closing only queues the deletion. Until it has run, OpenInstance could still return the old
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmReports::OpenInstance(), nullptr);

    // Loaded separately, just before the window opens, and used as the measure for the dates and
    // the department list.
    const Reports::WindowDefaults expected = Reports::LoadWindowDefaults(QDateTime::currentDateTime());
    frmReports* again = Shown();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tabReports->currentIndex(), 0);
    // The page title and the labels below are built from the words set in SetUp, not from fixed
    // text.
    EXPECT_EQ(again->tabReports->tabText(0), QStringLiteral("Cabins"));
    EXPECT_EQ(again->lblBunkActSum->text(), QStringLiteral("Cabin Activity Summary"));
    EXPECT_EQ(again->lblUnitActSum->text(), QStringLiteral("Village Activity Summary"));
    EXPECT_TRUE(again->swItemList->Value());
    EXPECT_TRUE(again->swIncludeCounselors->Value());
    EXPECT_TRUE(again->swIncludeStaffEventList->Value());
    EXPECT_FALSE(again->swRainyDay->Value());
    EXPECT_EQ(again->txtEventDate->text(), expected.EventDate);
    EXPECT_EQ(again->EventDayOfCamp, expected.EventDayOfCamp);
    EXPECT_EQ(again->txtActListDate->text(), expected.ReportDateText);
    EXPECT_EQ(again->txtMedDate->text(), expected.ReportDateText);
    EXPECT_TRUE(again->txtActListDay->text().isEmpty()) << "the weekday waits for the field";
    ASSERT_EQ(again->cbxSkillsDept->count(), expected.SkillsDepts.Rows.size());
    EXPECT_EQ(again->cbxSkillsDept->currentText(), QStringLiteral("(Any)"));
    // The entry "(Any)" carries -1 in place of a department's ID.
    EXPECT_EQ(again->cbxSkillsDept->currentData().toLongLong(), -1);
    EXPECT_EQ(again->cbxNo->count(), 7);
    EXPECT_EQ(again->cbxNo->currentIndex(), -1);
    ASSERT_EQ(again->cbxEventPeriod->count(), 5);
    EXPECT_EQ(again->cbxEventPeriod2->count(), 5);
    // The entries carry the period's ID as data, which is what a report needs; the position in the
    // list is not enough.
    EXPECT_EQ(again->cbxEventPeriod->itemData(2).toLongLong(), periods[2]);
    EXPECT_EQ(again->cbxEventPeriod->currentIndex(), -1);
    EXPECT_EQ(again->cbxEventPeriod2->currentIndex(), -1);
    EXPECT_EQ(again->cbxEType->currentText(), QStringLiteral("(All)"));
}

// The minimum is checked twice: as the property and by its effect, since Qt holds a smaller resize
// at the minimum size.
TEST_F(ReportsWindow, TheWindowCannotShrinkBelowItsDesignSize)
{
    frmReports* w = Shown();
    EXPECT_EQ(w->minimumSize(), QSize(620, 460));
    w->resize(500, 300);
    QApplication::processEvents();
    EXPECT_GE(w->width(), 620);
    EXPECT_GE(w->height(), 460);
}

TEST_F(ReportsWindow, TheFootShowsTheActiveDaysOnEachActivationWithoutAQuery)
{
    struct Case {
        qint64 first, last;
        QString shown;
    };
    // A single day is shown with its year, a range without it. Day 0 is 6/30, so days 0 to 13 read
    // "6/30 - 7/13".
    const Case cases[] = {
        {3, 3, QStringLiteral("7/3/2024")},
        {0, 13, QStringLiteral("6/30 - 7/13")},
        {14, 20, QStringLiteral("7/14 - 7/20")},
    };
    frmReports* w = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The main window changes the range while the reports window waits.
        Data::DayBegin = c.first;
        // The range is changed directly in the shared values, which tells the window nothing. The
        // label can only follow when the window is activated.
        Data::DayEnd = c.last;
        // The count of round trips is taken after the change and before the activation, so the
        // comparison covers the activation alone.
        const quint64 before = Data::DB->RoundTrips();
        Reactivate(w);
        EXPECT_EQ(w->lblWeeksInfo->text(), c.shown);
        EXPECT_EQ(Data::DB->RoundTrips(), before) << "activation asks the database nothing";
    }
}

TEST_F(ReportsWindow, AWindowClosedMinimisedIsRememberedAtItsNormalPlace)
{
    frmReports* w = Shown();
    w->setGeometry(180, 140, 700, 520);
    QApplication::processEvents();
    // Read back from the window, because the platform may not grant exactly the rectangle asked
    // for.
    const QRect normal = w->geometry();
    // The window is closed in this state on purpose: what is remembered must be the place before
    // minimising, or the next window would open at a useless one.
    w->showMinimized();
    QApplication::processEvents();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window's entry among the remembered places. The name check below makes sure the entry
    // belongs to this window.
    const auto& place = Data::ScreenGeometries[28];
    EXPECT_EQ(place.GetName(), QStringLiteral("frmReports"));
    EXPECT_EQ(place.LayoutVersion, 5);
    EXPECT_EQ(QRect(int(place.Left), int(place.Top), int(place.Width), int(place.Height)), normal);

    frmReports* again = Shown();
    // Only the size is compared; the position of the new window is left open.
    EXPECT_EQ(again->size(), normal.size());
}

TEST_F(ReportsWindow, ThePeriodRangeStaysInOrder)
{
    frmReports* w = Shown();
    // A last period chosen alone leaves the first without one.
    w->cbxEventPeriod2->setCurrentIndex(3);
    EXPECT_EQ(w->cbxEventPeriod->currentIndex(), -1);
    // Emptied again, so the steps below start with neither period chosen.
    w->cbxEventPeriod2->setCurrentIndex(-1);

    // The steps build on each other: each starts from the range the one before left behind, so
    // their order matters.
    struct Step {
        QComboBox* chosen;
        int index;
        int first, last;  // the range afterwards
    };
    // The range moves from nothing to 2-2, then 0-0, 4-4, 1-4 and 1-3. The other end is moved only
    // when it is empty or would be on the wrong side.
    const Step steps[] = {
        {w->cbxEventPeriod, 2, 2, 2},   // a first period fills the empty last one
        {w->cbxEventPeriod2, 0, 0, 0},  // a last period before the first moves the first
        {w->cbxEventPeriod, 4, 4, 4},   // a first period after the last moves the last
        {w->cbxEventPeriod, 1, 1, 4},   // an earlier first keeps the last
        {w->cbxEventPeriod2, 3, 1, 3},  // a later last keeps the first
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chosen->objectName().toStdString() + " " + std::to_string(s.index));
        s.chosen->setCurrentIndex(s.index);
        EXPECT_EQ(w->cbxEventPeriod->currentIndex(), s.first);
        EXPECT_EQ(w->cbxEventPeriod2->currentIndex(), s.last);
    }
}

// Turning one switch on sets the other off, and that setting raises an action of its own. The
// exchange ends only because an action with the value off is not answered.
TEST_F(ReportsWindow, RainyAndHotDayTurnEachOtherOffAndTheExchangeEnds)
{
    frmReports* w = Shown();
    int rainyActions = 0, hotActions = 0;
    // Counts actions raised from code as well as by the user, so the answers of the other switch
    // are included.
    QObject::connect(w->swRainyDay, &SwitchButton::Action, [&] { ++rainyActions; });
    QObject::connect(w->swHotDay, &SwitchButton::Action, [&] { ++hotActions; });

    w->swRainyDay->SetValue(true);
    EXPECT_TRUE(w->swRainyDay->Value());
    EXPECT_FALSE(w->swHotDay->Value());
    w->swHotDay->SetValue(true);
    EXPECT_TRUE(w->swHotDay->Value());
    EXPECT_FALSE(w->swRainyDay->Value());
    w->swRainyDay->SetValue(true);
    EXPECT_FALSE(w->swHotDay->Value());
    // Three settings, each answered once by the other switch set off: nothing more.
    EXPECT_EQ(rainyActions + hotActions, 6);

    // Off changes nothing else, and the other switches never take part.
    w->swRainyDay->SetValue(false);
    EXPECT_FALSE(w->swHotDay->Value());
    w->swRainyDay->SetValue(true);
    w->swEventsWithCampers->SetValue(true);
    EXPECT_TRUE(w->swRainyDay->Value());
}

// ShowDay is static, so the texts are tried without opening a window.
TEST_F(ReportsWindow, ShowDayNamesTheWeekdayOfADateTextAndSaysNothing)
{
    ScopedPrompter prompter;  // no message at all
    struct Case {
        QString text;
        QString day;
    };
    // An empty text and an unreadable one are treated differently: the first stands for today, the
    // second gives no weekday. "13/45/2024" has the shape of a date but no such month.
    const Case cases[] = {
        {QString(), WeekdayName(Data::WeekdayOf(QDate::currentDate()), 0)},  // empty: today
        {QStringLiteral("rubbish"), QString()},
        {QStringLiteral("13/45/2024"), QString()},
        {QStringLiteral("7/4/2024"), QStringLiteral("Thursday")},
        {QStringLiteral("6/30/2024"), QStringLiteral("Sunday")},
    };
    for (const Case& c : cases) EXPECT_EQ(frmReports::ShowDay(c.text), c.day) << c.text.toStdString();
    EXPECT_TRUE(prompter->Seen().empty());
}

// The check hangs on the field losing the focus, so the test moves real focus instead of calling a
// handler.
TEST_F(ReportsWindow, LeavingTheEventDateChecksItOnceAndSetsItsDayOfCamp)
{
    frmReports* w = Shown();
    w->activateWindow();
    w->tabReports->setCurrentIndex(5);
    QApplication::processEvents();
    // Focus events reach only an active window. Without this condition the checks below would fail
    // for a reason that has nothing to do with the date.
    ASSERT_TRUE(w->isActiveWindow());
    // One visit to the field: enter, type, leave to the period list, then move on to a button. The
    // last move must not bring a second check.
    const auto leave = [w](const QString& text) {
        w->txtEventDate->setFocus();
        w->txtEventDate->setText(text);
        w->cbxEventPeriod->setFocus();
        QApplication::processEvents();
        // Moving on between other fields is no second leaving.
        w->cmdGetEventDate->setFocus();
        QApplication::processEvents();
    };
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Invalid date format for Event Date"), 1, kIconStop);
        leave(QStringLiteral("31/31/2024"));
        // Exactly one message shows that the second move of the focus was not taken for another
        // leaving. The message also carries the text as typed.
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("31/31/2024"));
    }
    EXPECT_EQ(w->EventDayOfCamp, -1);
    EXPECT_EQ(w->txtEventDate->text(), QStringLiteral("31/31/2024")) << "the text stays as typed";

    ScopedPrompter quiet;
    leave(QStringLiteral("7/9/2024"));
    EXPECT_EQ(w->EventDayOfCamp, 9);
    leave(QString());
    // An empty field counts as today, although the field itself is not filled in.
    EXPECT_EQ(w->EventDayOfCamp, Data::DayOfCampFromWeekDay(0, 0, QDateTime(QDate::currentDate(), QTime(0, 0))));
    EXPECT_TRUE(w->txtEventDate->text().isEmpty());
    EXPECT_TRUE(quiet->Seen().empty());
}

TEST_F(ReportsWindow, LeavingTheOtherDateFieldsShowsTheirWeekday)
{
    frmReports* w = Shown();
    w->activateWindow();
    ScopedPrompter quiet;
    struct Case {
        QLineEdit* field;
        QLabel* day;
        int page;
    };
    // A field can take the focus only while its page is showing, so each case names its page.
    for (const Case& c : {Case{w->txtActListDate, w->txtActListDay, 3}, Case{w->txtMedDate, w->txtMedDay, 7}}) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        w->tabReports->setCurrentIndex(c.page);
        QApplication::processEvents();
        c.field->setFocus();
        c.field->setText(QStringLiteral("7/4/2024"));
        // Any other control would do; the button receives the focus but is not clicked, so the
        // window stays open.
        w->cmdClose->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.day->text(), QStringLiteral("Thursday"));
        c.field->setFocus();
        c.field->setText(QStringLiteral("rubbish"));
        w->cmdClose->setFocus();
        QApplication::processEvents();
        // An unreadable text must remove the weekday of the former date. Unlike the event date,
        // these fields give no message.
        EXPECT_TRUE(c.day->text().isEmpty());
    }
    EXPECT_TRUE(quiet->Seen().empty());
}

TEST_F(ReportsWindow, TheCalendarButtonsWriteThePickedDateAndACancelChangesNothing)
{
    frmReports* w = Shown();
    // What the window handed to the date picker: the date to start from, whether the choice is
    // limited to the camp, and the window it belongs to.
    struct Asked {
        QDate start;
        bool inCamp = false;
        QWidget* parent = nullptr;
    };
    std::vector<Asked> asked;
    // The next answer of the picker. Without a value it means that the user cancelled.
    std::optional<QDate> answer;
    // The function refers to local variables of this test, which is why TearDown removes it.
    Events::SetDatePicker([&](const QDate& start, bool inCamp, QWidget* parent) {
        asked.push_back({start, inCamp, parent});
        return answer;
    });

    // The event date: from an unreadable text the picker starts today.
    w->txtEventDate->setText(QStringLiteral("rubbish"));
    // Set by hand, because setText alone does not leave the field and so does not run its check.
    w->EventDayOfCamp = -1;
    answer = DateOfDay(10);
    w->cmdGetEventDate->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].start, QDate::currentDate());
    EXPECT_TRUE(asked[0].inCamp);
    EXPECT_EQ(asked[0].parent, w);
    // The picked date is written as text and its camp day is set in the same step, without waiting
    // for the focus to leave.
    EXPECT_EQ(w->txtEventDate->text(), Date(10));
    EXPECT_EQ(w->EventDayOfCamp, 10);
    answer.reset();
    w->cmdGetEventDate->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].start, DateOfDay(10)) << "it starts from the field's date";
    EXPECT_EQ(w->txtEventDate->text(), Date(10));
    EXPECT_EQ(w->EventDayOfCamp, 10);

    // The two dates with a weekday beside them.
    struct Case {
        QLineEdit* field;
        QLabel* day;
        QToolButton* button;
    };
    for (const Case& c : {Case{w->txtActListDate, w->txtActListDay, w->cmdGetActListDate},
                          Case{w->txtMedDate, w->txtMedDay, w->cmdGetMedDate}}) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        // Leading zeros are accepted when reading: the picker starts at day 2. The picked date is
        // written back without them.
        c.field->setText(QStringLiteral("07/02/2024"));
        answer = DateOfDay(4);  // Thursday, July 4th
        c.button->click();
        EXPECT_EQ(asked.back().start, DateOfDay(2));
        EXPECT_EQ(c.field->text(), QStringLiteral("7/4/2024"));
        EXPECT_EQ(c.day->text(), QStringLiteral("Thursday"));
        // The text changes to 7/5 while the weekday still shows Thursday from the pick before.
        // Both stay as they are, so a cancel neither rewrites the field nor refreshes the label.
        answer.reset();
        c.field->setText(QStringLiteral("7/5/2024"));
        c.button->click();
        EXPECT_EQ(c.field->text(), QStringLiteral("7/5/2024"));
        EXPECT_EQ(c.day->text(), QStringLiteral("Thursday")) << "a cancel writes nothing";
    }
}

// The window asks the registry for the other windows instead of creating them, so an opener that
// only records its caller is enough here.
TEST_F(ReportsWindow, TheBestFacilitiesAndRulesButtonsOpenTheirWindowsByTheRegistry)
{
    frmReports* w = Shown();
    QList<QWidget*> openedFrom;
    Windows::SetOpener(WindowId::BestFacility, [&](QWidget* from, qint64) {
        openedFrom << from;
        return true;
    });
    w->cmdBestFacilities->click();
    // Compares the whole list, which checks both that the opener ran once and that the reports
    // window was passed as the caller.
    EXPECT_EQ(openedFrom, QList<QWidget*>{w});

    QList<QWidget*> rulesFrom;
    Windows::SetOpener(WindowId::Rule, [&](QWidget* from, qint64) {
        rulesFrom << from;
        return true;
    });
    // This button is a FaceButton, hence the press by mouse events where the one above is simply
    // clicked.
    Press(w->cmdEditRules);
    EXPECT_EQ(rulesFrom, QList<QWidget*>{w});
}

}  // namespace
