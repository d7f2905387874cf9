// The date picker window: the day clicked comes back, Cancel, Escape and the
// close box return nothing; the season's months, years and days; the month
// arrows across the year end.

#include "setup/MonthLayout.h"
#include "ui/dialogs/frmCalendar.h"

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

using namespace EventsFixture;

class DatePicker : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();  // Sunday 30 June 2024, eight weeks: to Saturday 24 August
    }
    void TearDown() override
    {
        frmCalendar::SetModalScript({});
        DatabaseTest::TearDown();
    }
    // Asks for a date; the script acts as the user.
    static std::optional<QDate> Ask(const QDate& date, bool inCamp, std::function<void(frmCalendar&)> script)
    {
        frmCalendar::SetModalScript(std::move(script));
        frmCalendar picker;
        return picker.GetDate(date, inCamp, nullptr);
    }
    static QStringList Items(const QComboBox* popup)
    {
        QStringList items;
        for (int i = 0; i < popup->count(); ++i) items << popup->itemText(i);
        return items;
    }
    static QList<int> EnabledDays(const frmCalendar& c)
    {
        QList<int> days;
        for (int i = 0; i < 37; ++i)
            if (c.cmdDate(i)->isVisibleTo(&c) && c.cmdDate(i)->isEnabled()) days << c.cmdDate(i)->text().toInt();
        return days;
    }
};

TEST_F(DatePicker, AClickedDayComesBackAndEveryOtherWayOutReturnsNothing)
{
    int highlight = -2;
    const std::optional<QDate> picked = Ask(QDate(2024, 7, 4), true, [&](frmCalendar& c) {
        highlight = c.HighlightButton();
        EXPECT_EQ(c.cmdDate(1)->text(), "1") << "1 July 2024 is a Monday";
        c.cmdDate(10)->click();
        EXPECT_FALSE(c.isVisible()) << "closed at the first click";
    });
    EXPECT_EQ(picked, QDate(2024, 7, 10));
    EXPECT_EQ(highlight, 4);

    const std::function<void(frmCalendar&)> cancels[] = {
        [](frmCalendar& c) { c.cmdCancel()->click(); },
        [](frmCalendar& c) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&c, &escape);
        },
        [](frmCalendar& c) { c.close(); },
    };
    for (const auto& cancel : cancels) EXPECT_EQ(Ask(QDate(2024, 7, 4), true, cancel), std::nullopt);
}

TEST_F(DatePicker, ThePickerOpensBelowAndRightOfItsParent)
{
    QWidget parent;
    parent.move(200, 150);
    parent.show();
    QPoint at;
    frmCalendar::SetModalScript([&](frmCalendar& c) {
        at = c.pos();
        c.cmdCancel()->click();
    });
    frmCalendar picker(&parent);
    picker.GetDate(QDate(2024, 7, 4), true, &parent);
    EXPECT_EQ(at, parent.frameGeometry().topLeft() + QPoint(25, 25));
}

TEST_F(DatePicker, InCampOnlyTheSeasonIsOffered)
{
    Ask(QDate(2024, 6, 30), true, [this](frmCalendar& c) {
        EXPECT_EQ(Items(c.MonthPopup()), (QStringList{"June", "July", "August"}));
        EXPECT_EQ(Items(c.YearPopup()), QStringList{"2024"});
        EXPECT_EQ(EnabledDays(c), QList<int>{30}) << "June: the opening day only";
        EXPECT_FALSE(c.cmdBackMonth()->isEnabled());
        c.cmdNextMonth()->click();
        EXPECT_EQ(c.SelectedDate(), QDate(2024, 7, 30));
        EXPECT_EQ(EnabledDays(c).size(), 31);
        EXPECT_EQ(c.HighlightButton(), -1) << "the offered day's month is not shown";
        c.cmdNextMonth()->click();
        EXPECT_EQ(EnabledDays(c).last(), 24);
        EXPECT_EQ(EnabledDays(c).size(), 24);
        EXPECT_FALSE(c.cmdNextMonth()->isEnabled());
        c.cmdCancel()->click();
    });

    // A start outside the season (today, long after camp; no date at all) opens
    // on the season's nearest day, with its month and year shown and days to choose.
    for (const auto& [start, shown] : std::vector<std::pair<QDate, QDate>>{{QDate(2026, 12, 19), QDate(2024, 8, 24)},
                                                                           {QDate(2023, 1, 5), QDate(2024, 6, 30)},
                                                                           {QDate(), QDate(2024, 8, 24)}}) {
        Ask(start, true, [&](frmCalendar& c) {
            EXPECT_EQ(c.SelectedDate(), shown);
            EXPECT_EQ(c.MonthPopup()->currentText(), MonthLayout::MonthName(shown.month()));
            EXPECT_EQ(c.YearPopup()->currentText(), QString::number(shown.year()));
            EXPECT_FALSE(EnabledDays(c).isEmpty());
            c.cmdCancel()->click();
        });
    }

    // Without an opening date the picker offers every date.
    Data::OpenDate = QDateTime();
    Ask(QDate(2024, 6, 30), true, [](frmCalendar& c) {
        EXPECT_EQ(c.MonthPopup()->count(), 12);
        EXPECT_EQ(c.YearPopup()->count(), 16);
        EXPECT_EQ(EnabledDays(c).size(), 30);
        c.cmdCancel()->click();
    });
}

TEST_F(DatePicker, ArrowsCrossTheYearEndOnlyInsideTheYearsOffered)
{
    UseOpenDate(QDate(2024, 12, 15), 42);  // to 25 January 2025
    const std::optional<QDate> picked = Ask(QDate(2024, 12, 20), true, [](frmCalendar& c) {
        EXPECT_EQ(Items(c.MonthPopup()), (QStringList{"December", "January"}));
        EXPECT_EQ(Items(c.YearPopup()), (QStringList{"2024", "2025"}));
        c.cmdNextMonth()->click();
        EXPECT_EQ(c.SelectedDate(), QDate(2025, 1, 20));
        c.cmdBackMonth()->click();
        EXPECT_EQ(c.SelectedDate(), QDate(2024, 12, 20));
        // December of the last year offered: next does nothing.
        c.YearPopup()->setCurrentIndex(1);
        EXPECT_EQ(c.SelectedDate(), QDate(2025, 12, 20));
        EXPECT_TRUE(EnabledDays(c).isEmpty());
        c.cmdNextMonth()->click();
        EXPECT_EQ(c.SelectedDate(), QDate(2025, 12, 20));
        c.YearPopup()->setCurrentIndex(0);
        c.cmdDate(5)->click();  // 1 December 2024 is a Sunday: the 6th, before the season
        c.cmdDate(19)->click();
    });
    EXPECT_EQ(picked, QDate(2024, 12, 20));
}

TEST_F(DatePicker, AnotherMonthKeepsTheDayInsideIt)
{
    Ask(QDate(2024, 3, 31), false, [](frmCalendar& c) {
        EXPECT_EQ(c.MonthPopup()->currentText(), "March");
        c.MonthPopup()->setCurrentIndex(3);
        EXPECT_EQ(c.SelectedDate(), QDate(2024, 4, 30));
        c.MonthPopup()->setCurrentIndex(1);
        EXPECT_EQ(c.SelectedDate(), QDate(2024, 2, 29));
        c.cmdCancel()->click();
    });
}

}  // namespace
