// The special meals window on the database, offscreen: the meal times of the
// active days, the events of a chosen meal time in both modes, "Select All"
// and "Invert" with the info box, marking and unmarking (a row turns green
// only when its chain was written, the placeholder row never), the buttons
// without the meal-planning right, and the two openers of this folder.

#include "camplife/Labels.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "model/events_fixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/camplife/MedicationLabelFiles.h"
#include "ui/camplife/frmMealPrep.h"
#include "ui/controls/SwitchButton.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EventsFixture;

namespace {

class MealPrepWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        planner_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("kit")}});
        LogIn(planner_, false);
        Data::MealPrepPriv = true;
        Data::DayBegin = 7;
        Data::DayEnd = 8;
        breakfast_ = Period(QStringLiteral("Breakfast"), 1, {{QStringLiteral("PeriodType"), 2}});
        lunch_ = Period(QStringLiteral("Lunch"), 2, {{QStringLiteral("PeriodType"), 2}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        const qint64 cookout = ActLoc(Act(QStringLiteral("Cookout"), 0, {{QStringLiteral("SpecialMeals"), 1}}),
                                      QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}});
        first_ = Event(cookout, 0, 7, lunch_);
        second_ = Event(cookout, 0, 7, lunch_);
        later_ = Event(cookout, 0, 8, breakfast_);
        Chain(second_, later_);
        window_ = frmMealPrep::Instance();
        window_->Event_Activate();
    }
    void TearDown() override
    {
        if (window_) delete window_.data();
        DatabaseTest::TearDown();
    }

    // Chooses the meal time in row `row` of the meal list.
    void ChooseMeal(int row) { window_->lstMeals->item(row)->setSelected(true); }
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < window_->lstEvents->count(); ++i) texts << window_->lstEvents->item(i)->text();
        return texts;
    }
    std::vector<qint64> Marks() const
    {
        std::vector<qint64> marks;
        for (int i = 0; i < window_->lstEvents->count(); ++i)
            marks.push_back(frmMealPrep::RowMark(window_->lstEvents->item(i)));
        return marks;
    }
    static qint64 StoredMarks() { return PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM mealprep")); }

    QPointer<frmMealPrep> window_;
    qint64 planner_ = 0, breakfast_ = 0, lunch_ = 0;
    qint64 first_ = 0, second_ = 0, later_ = 0;
};

TEST_F(MealPrepWindowTest, MealTimesThenEventsThenTheChosenEventsCounts)
{
    ASSERT_EQ(window_->lstMeals->count(), 4) << "two days by two meal periods";
    EXPECT_EQ(window_->lblWeeks->text(), Data::DayRangeText(0, 0));
    EXPECT_FALSE(window_->cmdMealsByTime->isEnabled());

    ChooseMeal(1);  // day 7 lunch
    EXPECT_EQ(window_->lstEvents->count(), 2);
    EXPECT_EQ(frmMealPrep::RowEventID(window_->lstEvents->item(0)), first_);
    EXPECT_TRUE(window_->cmdMealsByTime->isEnabled());
    EXPECT_FALSE(window_->cmdMealPrep->isEnabled());
    EXPECT_TRUE(window_->lblStatus->text().startsWith(QStringLiteral("Special Meals list refreshed ")));

    window_->cmdSelectAll->click();
    EXPECT_EQ(window_->lstEvents->selectedItems().size(), 2);
    EXPECT_EQ(window_->txtEventInfo->toPlainText().count(QStringLiteral("0 Staff\n0 Campers")), 2);
    EXPECT_TRUE(window_->cmdMealPrep->isEnabled());
    EXPECT_TRUE(window_->cmdMealPrepCancel->isEnabled());

    window_->lstEvents->item(0)->setSelected(false);
    window_->cmdSelectInvert->click();
    EXPECT_TRUE(window_->lstEvents->item(0)->isSelected());
    EXPECT_FALSE(window_->lstEvents->item(1)->isSelected());

    // A later activation with the same days keeps the lists and the choice.
    window_->Event_Activate();
    EXPECT_EQ(window_->lstEvents->count(), 2);
    EXPECT_TRUE(window_->lstMeals->item(1)->isSelected());
}

TEST_F(MealPrepWindowTest, MarksTurnRowsGreenOnlyWhenWritten)
{
    ChooseMeal(1);
    window_->cmdSelectAll->click();
    window_->cmdMealPrep->click();
    EXPECT_EQ(Marks(), (std::vector<qint64>{planner_, planner_}));
    EXPECT_EQ(window_->lstEvents->item(0)->background().color(), QColor(0x88, 0xFF, 0x88));
    EXPECT_EQ(StoredMarks(), 3) << "the chain's event of the next day too";
    EXPECT_EQ(Texts().size(), 2) << "no refill: marked rows stay until the next refresh";

    // The next day's breakfast was planned with its chain: in "Events To Prep" it is gone.
    ChooseMeal(2);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("All meals prepared")});
    // The placeholder is never marked, and nothing is asked or written for it.
    window_->cmdSelectAll->click();
    window_->cmdMealPrepCancel->click();
    window_->cmdMealPrep->click();
    EXPECT_EQ(Marks(), std::vector<qint64>{0});
    EXPECT_EQ(StoredMarks(), 3);

    // "All": the planned ones come green; a chain that cannot be removed stays green.
    window_->swWhichMeals->SetValue(true);
    ChooseMeal(1);
    EXPECT_EQ(Marks(), (std::vector<qint64>{planner_, planner_}));
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER mealprep_keep BEFORE DELETE ON mealprep FOR EACH ROW "
                                        "IF OLD.EventID=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='kept'; "
                                        "END IF")
                             .arg(later_));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        window_->cmdSelectAll->click();
        window_->cmdMealPrepCancel->click();
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER mealprep_keep"));
    EXPECT_EQ(Marks(), (std::vector<qint64>{0, planner_}));
    EXPECT_EQ(StoredMarks(), 2) << "the second chain kept whole";
}

TEST_F(MealPrepWindowTest, WithoutTheRightTheMarkingButtonsStayOff)
{
    Data::MealPrepPriv = false;
    ChooseMeal(1);
    window_->cmdSelectAll->click();
    EXPECT_FALSE(window_->cmdMealPrep->isEnabled());
    window_->cmdMealPrep_Action();  // nothing at all, not even a message
    EXPECT_EQ(StoredMarks(), 0);

    Data::MealPrepPriv = true;
    window_->lstEvents->clearSelection();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Select at least 1 event"), 1, kIconStop);
    window_->cmdMealPrep_Action();
}

TEST_F(MealPrepWindowTest, TheOpenersOfTheFolder)
{
    delete window_.data();
    frmMealPrep::RegisterOpener();
    MedicationLabelFiles::RegisterOpener();
    ASSERT_TRUE(Windows::Open(WindowId::MealPrep));
    window_ = frmMealPrep::OpenInstance();
    ASSERT_TRUE(window_);
    EXPECT_TRUE(window_->isVisible());

    QTemporaryDir folder;
    LabelsInbox = folder.path();
    Data::MedicalPriv = true;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("0 Labels queued for printing"), 1, kIconNote);
    EXPECT_TRUE(Windows::Open(WindowId::MedicationLabels, first_));
}

}  // namespace
