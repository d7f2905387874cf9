// The time-off plan editor window on the database, offscreen: which controls
// the rights enable, the day under a typed or picked entry date, the entry
// commands with their marks saved by OK, and the menu's window id opening it.

#include "editor_windows_fixture.h"

#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/supportdata/frmTimeOffPlan.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace SupportDataTest;

// Drives the time-off plan editor through its public widgets and checks the widget state, the
// window's own fields and then the stored rows. SetUp makes one plan with a single entry in a camp
// season of known dates, so every expected day number and weekday below can be worked out from the
// opening date. Most tests start from ShowPlan, while the rights test opens a window per case and
// the command test opens it by window id. Rights, season dates and the date picker are shared
// state outside the window, so they must be in place before the step that reads them.
class TimeOffPlanWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the Make calls below write to the database. The
        // rights are given after WorkAsAnn, so AdminPriv is true whatever that call left in it.
        DatabaseTest::SetUp();
        WorkAsAnn();
        Data::AdminPriv = true;
        // Days of camp count from this date, starting at 0: the entry below with DayOfCamp 2 is
        // shown as 7/1/2025, a Tuesday. The closing date, 8/23/2025, is day 55.
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));   // a Sunday
        Data::CloseDate = QDateTime(QDate(2025, 8, 23), QTime(0, 0));
        morning_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")},
                                           {QStringLiteral("DisplayOrder"), Data::Id(1)}});
        evening_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Evening")},
                                           {QStringLiteral("DisplayOrder"), Data::Id(2)}});
        const qint64 off = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Day Off")},
                                                {QStringLiteral("Off"), Data::Id(1)}});
        // The list text joins the names of the activity and this location, so the entry reads "Day
        // Off Cabin".
        cabin_ = Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Cabin")},
                                         {QStringLiteral("ActID"), Data::Id(off)}});
        plan_ = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
        entry_ = Make(ItemType::TimeOffEntry, {{QStringLiteral("TimeOffPlanID"), Data::Id(plan_)},
                                               {QStringLiteral("ActLocID"), Data::Id(cabin_)},
                                               {QStringLiteral("DayOfCamp"), Data::Id(2)},
                                               {QStringLiteral("PeriodID"), Data::Id(morning_)}});
    }
    void TearDown() override
    {
        // The picker is set through Events and not on the window, so it would stay installed after
        // the test, along with what its lambda captured.
        Events::SetDatePicker(nullptr);
        CloseAll<frmTimeOffPlan>();
        DatabaseTest::TearDown();
    }

    // The window shown with the plan picked.
    frmTimeOffPlan* ShowPlan()
    {
        frmTimeOffPlan* window = Show<frmTimeOffPlan>();
        Pick(window, plan_);
        return window;
    }

    // Ids of the rows made in SetUp. GoogleTest builds a new fixture object for each test, so no
    // id carries over from one test to the next.
    qint64 morning_ = 0, evening_ = 0, cabin_ = 0, plan_ = 0, entry_ = 0;
};

TEST_F(TimeOffPlanWindowTest, OnlyAUserWithBothRightsMayChangePlansAndEntries)
{
    struct Case {
        const char* name;
        bool update;
        bool admin;
    };
    // Each right is tried alone as well as both together, so a window that looked at only one of
    // them would fail one of the last two cases.
    for (const Case& c : {Case{"both", true, true}, Case{"update alone", true, false}, Case{"administrator alone", false, true}}) {
        SCOPED_TRACE(c.name);
        Data::UpdatePriv = c.update;
        Data::AdminPriv = c.admin;
        const bool may = c.update && c.admin;
        // The rights are set before the window is shown, and the window is closed at the end of
        // the pass, so each case is judged on a window opened under its own rights.
        frmTimeOffPlan* window = Show<frmTimeOffPlan>();
        // These four follow the rights even before a plan is picked, unlike the name and the entry
        // list, which stay disabled until then.
        for (QPushButton* command : {window->cmdOK, window->cmdApply, window->cmdAdd, window->cmdDelete})
            EXPECT_EQ(command->isEnabled(), may) << command->objectName().toStdString();
        EXPECT_FALSE(window->txtName->isEnabled());   // no plan shown yet
        EXPECT_FALSE(window->lstEntries->isEnabled());
        Pick(window, plan_);
        EXPECT_EQ(window->txtName->text(), QStringLiteral("Week A"));
        EXPECT_EQ(window->txtName->isEnabled(), may);
        for (QPushButton* command :
             {window->cmdUpdateEntry, window->cmdAddEntry, window->cmdRestoreEntry, window->cmdDeleteEntry})
            EXPECT_EQ(command->isEnabled(), may) << command->objectName().toStdString();
        // Looking is for everyone.
        for (QWidget* field : std::initializer_list<QWidget*>{window->lstEntries, window->cbxActLoc, window->txtEntryDate,
                                                              window->cmdGetEntryDate, window->cbxPeriodID})
            EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_EQ(window->lstEntries->count(), 1);
        EXPECT_FALSE(window->State.Modified);   // loading is no edit
        CloseAll<frmTimeOffPlan>();
    }
}

TEST_F(TimeOffPlanWindowTest, TheDayUnderTheEntryDateFollowsTheTypedText)
{
    frmTimeOffPlan* window = ShowPlan();
    struct Case {
        const char* text;
        const char* label;
        qint64 day;   // SelectedDayOfCamp afterwards
    };
    // The cases share one window and their order matters. 6/1/2025 lies 28 days before the opening
    // date and sets the day to -28, and the two unreadable texts after it must leave that -28
    // alone. The last case is the closing date itself, which still counts as in camp.
    const Case cases[] = {
        {"7/4/2025", "Friday", 5},
        {"6/1/2025", "Not in camp", -28},   // taken all the same
        {"7/40/2025", "Invalid", -28},      // the day stays
        {"Tuesday", "Invalid", -28},
        {"8/23/2025", "Saturday", 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->txtEntryDate->setText(QLatin1String(c.text));
        Leave(window->txtEntryDate);
        EXPECT_EQ(window->txtEntryDay->text(), QLatin1String(c.label));
        EXPECT_EQ(window->SelectedDayOfCamp, c.day);
        EXPECT_EQ(window->txtEntryDate->text(), QLatin1String(c.text));   // never rewritten
    }
}

TEST_F(TimeOffPlanWindowTest, ACancelledDatePickChangesNothingAPickedOneFillsTheDate)
{
    frmTimeOffPlan* window = ShowPlan();
    window->txtEntryDate->setText(QStringLiteral("7/4/2025"));
    Leave(window->txtEntryDate);
    QDate asked;
    // Returning no date stands for a cancelled pick. The lambda writes to the local variable
    // asked, which shows that the picker starts at the date already typed in the form.
    Events::SetDatePicker([&asked](const QDate& start, bool inCamp, QWidget*) -> std::optional<QDate> {
        asked = start;
        EXPECT_TRUE(inCamp);
        return std::nullopt;
    });
    window->cmdGetEntryDate->click();
    EXPECT_EQ(asked, QDate(2025, 7, 4));
    EXPECT_EQ(window->txtEntryDate->text(), QStringLiteral("7/4/2025"));
    EXPECT_EQ(window->txtEntryDay->text(), QStringLiteral("Friday"));
    EXPECT_EQ(window->SelectedDayOfCamp, 5);

    // This picker replaces the first one. 7/7/2025 is 8 days after the opening date, and the day
    // label and day number follow without the field being left by hand.
    Events::SetDatePicker([](const QDate&, bool, QWidget*) -> std::optional<QDate> { return QDate(2025, 7, 7); });
    window->cmdGetEntryDate->click();
    EXPECT_EQ(window->txtEntryDate->text(), QStringLiteral("7/7/2025"));
    EXPECT_EQ(window->txtEntryDay->text(), QStringLiteral("Monday"));
    EXPECT_EQ(window->SelectedDayOfCamp, 8);
    EXPECT_FALSE(window->State.Modified);   // the form alone is no edit of the plan
}

TEST_F(TimeOffPlanWindowTest, EntryCommandsMarkTheListAndOKSavesThemOnce)
{
    // The opener has to be registered before Windows::Open can find a window for the id.
    frmTimeOffPlan::RegisterOpener();
    ASSERT_TRUE(Windows::Open(WindowId::TimeOffPlan));
    frmTimeOffPlan* window = frmTimeOffPlan::OpenInstance();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    Pick(window, plan_);

    // Selecting the entry shows it in the form.
    window->lstEntries->setCurrentRow(0);
    // Stored day 2 is turned back into a date: 6/29/2025 plus 2 days is 7/1/2025.
    EXPECT_EQ(window->EntryID, entry_);
    EXPECT_EQ(window->txtEntryDate->text(), QStringLiteral("7/1/2025"));
    EXPECT_EQ(window->txtEntryDay->text(), QStringLiteral("Tuesday"));
    EXPECT_EQ(window->cbxPeriodID->currentData().toLongLong(), morning_);

    // Update after changing only the period keeps the day.
    window->cbxPeriodID->setCurrentIndex(window->cbxPeriodID->findData(QVariant::fromValue<qlonglong>(evening_)));
    // The row text is rebuilt from the form: the period is now Evening, while the date is still
    // the one loaded from the entry.
    window->cmdUpdateEntry->click();
    EXPECT_EQ(window->lstEntries->item(0)->text(), QStringLiteral("Day Off Cabin Tue 7/1/2025 Evening (Update)"));
    EXPECT_TRUE(window->State.Modified);

    // Add without a period is refused; with one it is listed and selected.
    window->txtEntryDate->setText(QStringLiteral("7/4/2025"));
    Leave(window->txtEntryDate);
    window->cbxPeriodID->setCurrentIndex(-1);
    {
        ScopedPrompter prompter;
        // The expectation is set before the click because the message comes up during it. The date
        // and location are filled in, so the cleared period is the only thing missing.
        prompter->Expect(QStringLiteral("Select an Activity/Location, Date, and Period"), 1, kIconStop);
        window->cmdAddEntry->click();
    }
    EXPECT_EQ(window->lstEntries->count(), 1);
    window->cbxPeriodID->setCurrentIndex(window->cbxPeriodID->findData(QVariant::fromValue<qlonglong>(morning_)));
    window->cmdAddEntry->click();
    ASSERT_EQ(window->lstEntries->count(), 2);
    EXPECT_EQ(window->lstEntries->item(1)->text(), QStringLiteral("Day Off Cabin Fri 7/4/2025 Morning (Update)"));
    // The new entry goes to the end of the list and becomes the current one, at index 1.
    EXPECT_EQ(window->TOEIndex, 1);

    window->cmdOK->click();
    // OK closes the window. Pending events are run before checking that no instance is left, and
    // from here on only the database is read.
    QApplication::processEvents();
    EXPECT_EQ(frmTimeOffPlan::OpenInstance(), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("SELECT PeriodID FROM timeoffentry WHERE TimeOffEntryID=?"), entry_),
              QString::number(evening_));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM timeoffentry WHERE TimeOffPlanID=?"), plan_),
              QStringLiteral("2"));
    // The plan's Seq is expected at 1 even though OK wrote two entries, one changed and one added.
    EXPECT_EQ(Stored(QStringLiteral("SELECT Seq FROM timeoffplan WHERE TimeOffPlanID=?"), plan_), QStringLiteral("1"));
}

// A save refused because another user changed the plan meanwhile: Apply
// loads the stored plan again, so the next Apply saves.
TEST_F(TimeOffPlanWindowTest, ApplyAfterARefusedSaveReloadsSoTheNextApplySaves)
{
    frmTimeOffPlan* window = ShowPlan();
    // The second connection raises Seq behind the window's back, so the plan the window loaded is
    // out of date when Apply tries to save it.
    TestDB::OpenSecondConnection()->Execute(
        QStringLiteral("UPDATE timeoffplan SET Name='Week X', Seq=Seq+1 WHERE TimeOffPlanID=?"), {plan_});
    window->txtName->setText(QStringLiteral("Week B"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString());  // the refusal over the other user's change
        window->cmdApply->click();
    }
    // The refused save must not overwrite the other user's name, and the typed "Week B" gives way
    // to the stored one.
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM timeoffplan WHERE TimeOffPlanID=?"), plan_), QStringLiteral("Week X"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Week X")) << "the stored plan is shown again";

    window->txtName->setText(QStringLiteral("Week C"));
    // This save goes through without a question because the reload brought the window up to date
    // with the stored plan.
    window->cmdApply->click();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM timeoffplan WHERE TimeOffPlanID=?"), plan_), QStringLiteral("Week C"));
}

}  // namespace
