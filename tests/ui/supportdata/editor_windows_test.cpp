// The period, session and sign-up description windows on the database,
// offscreen: the commands enabled by right, loading without a question, the
// save question and its answers, Add, deletion, the date buttons, the check
// on leaving a field, and the main window's menu items that open them.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "editor_windows_fixture.h"
#include "model/EventTexts.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmPeriod.h"
#include "ui/supportdata/frmSession.h"
#include "ui/supportdata/frmSignupDesc.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SupportDataTest;

// Each test starts with Ann working under the update right and with two stored periods. The
// editors keep one open window per kind, so a window left over from one test would be handed to
// the next by Instance(). TearDown therefore closes all three kinds, whether or not the test
// opened them.
class EditorWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        user_ = WorkAsAnn();
        // Days of camp count from this date as day 0, so July 1 is day 3: June 29 is 1, June 30 is
        // 2. The date button test depends on this arithmetic.
        Data::OpenDate = QDateTime(QDate(2025, 6, 28), QTime(0, 0));
        Data::MaxWeek = 8;
        // The list sorts by DisplayOrder, so 4 puts Rest Hour ahead of Lunch at 6. Tests that
        // compare ListNames rely on the gap: order 1 moves Lunch to the front, and a new period
        // with order 0 precedes both.
        rest_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest Hour")},
                                        {QStringLiteral("DisplayOrder"), Data::Id(4)}});
        // Type 2 and medication time 2 are set so that a load can be told from the defaults. They
        // must come back as radType(2) checked and "Lunch" in the medication box, while a new
        // period shows radType(1) and "None".
        lunch_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Lunch")},
                                         {QStringLiteral("DisplayOrder"), Data::Id(6)},
                                         {QStringLiteral("PeriodType"), Data::Id(2)},
                                         {QStringLiteral("MedicationTime"), Data::Id(2)}});
    }

    void TearDown() override
    {
        CloseAll<frmPeriod>();
        CloseAll<frmSession>();
        CloseAll<frmSignupDesc>();
        // The date button test installs a picker that holds references to its own local variables.
        // It has to be taken out before another test could call it.
        Events::SetDatePicker(nullptr);
        DatabaseTest::TearDown();
    }

    static QStringList ListNames(RecordEditorWindow* window)
    {
        // Column 1 holds the shown name; column 0 holds the key, which Pick compares. The names
        // come back in list order, so a comparison checks the sorting as well.
        QStringList names;
        for (int row = 0; row < window->List()->topLevelItemCount(); ++row)
            names << window->List()->topLevelItem(row)->text(1);
        return names;
    }

    qint64 user_ = 0;
    qint64 rest_ = 0;
    qint64 lunch_ = 0;
};

TEST_F(EditorWindowsTest, TheCommandsAreEnabledByTheUpdateRightAndTheFieldsByALoad)
{
    ScopedPrompter prompter;
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "with the right" : "without");
        Data::UpdatePriv = right;
        // The windows are created after the right is set, and closed at the end of the pass, so
        // each pass sees the commands as a fresh window enables them.
        const std::vector<RecordEditorWindow*> windows{Show<frmPeriod>(), Show<frmSession>(), Show<frmSignupDesc>()};
        for (RecordEditorWindow* window : windows) {
            SCOPED_TRACE(window->objectName().toStdString());
            for (const char* command : {"cmdOK", "cmdApply", "cmdAdd", "cmdDelete"})
                EXPECT_EQ(window->Control(QString::fromLatin1(command))->isEnabled(), right) << command;
            EXPECT_TRUE(window->Control(QStringLiteral("cmdCancel"))->isEnabled());
            // Nothing is loaded yet, so the name field is disabled in both passes. The right
            // governs the commands, while a loaded record governs the fields.
            EXPECT_FALSE(window->Control(QStringLiteral("txtName"))->isEnabled());
            EXPECT_EQ(window->List()->selectedItems().size(), 0);
        }
        CloseAll<frmPeriod>();
        CloseAll<frmSession>();
        CloseAll<frmSignupDesc>();
    }
    // Without the right the fields of a loaded period still take typing.
    frmPeriod* window = Show<frmPeriod>();
    EXPECT_EQ(ListNames(window), (QStringList{QStringLiteral("Rest Hour"), QStringLiteral("Lunch")}));
    // The loop ended with the update right off, and it is still off here. Loading enables the
    // field all the same.
    Pick(window, lunch_);
    EXPECT_TRUE(window->txtName->isEnabled());
    EXPECT_TRUE(window->radType(2)->isChecked());
    EXPECT_EQ(window->cbxMedTime->currentText(), QStringLiteral("Lunch"));
    EXPECT_FALSE(window->radType(0)->isVisible());
    window->txtName->setText(QStringLiteral("Dropped"));
    Pick(window, rest_);  // no question: the edit is dropped
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM period WHERE PeriodID=?"), lunch_), QStringLiteral("Lunch"));
}

TEST_F(EditorWindowsTest, LoadingIsNoEditAndTheQuestionSavesIntoTheRecordBeingLeft)
{
    frmPeriod* window = Show<frmPeriod>();
    ScopedPrompter prompter;
    Pick(window, rest_);
    Pick(window, lunch_);  // no question after a load
    // Filling the fields from the database changes their contents just as typing does, yet it must
    // not set Modified. Otherwise moving from one row to the next would raise the save question.
    EXPECT_FALSE(window->State.Modified);

    window->txtHeader[0]->setText(QStringLiteral("Eat"));
    // Answer 1 saves and answer 3 drops the edit. By the time the question appears the list
    // selection is already on Rest Hour, so the save must use the key of the loaded record, not
    // the selected one.
    prompter->Expect(kSaveQuestion, 1, kIconQuestion);
    Pick(window, rest_);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Header1 FROM period WHERE PeriodID=?"), lunch_), QStringLiteral("Eat"));
    // After the save the form goes on to the record that was picked, so both the key and the
    // fields must belong to Rest Hour.
    EXPECT_EQ(window->State.Key, rest_);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Rest Hour"));

    // A rename refills the list; the newly picked record is loaded all the same.
    window->txtName->setText(QStringLiteral("Siesta"));
    prompter->Expect(kSaveQuestion, 1);
    Pick(window, lunch_);
    EXPECT_EQ(ListNames(window), (QStringList{QStringLiteral("Siesta"), QStringLiteral("Lunch")}));
    EXPECT_EQ(window->State.Key, lunch_);
    // Refilling replaces the list rows, which could lose the selection. The loaded key and the
    // selected key are checked separately because the form and the list could disagree.
    EXPECT_EQ(window->SelectedKey(), lunch_);

    window->txtName->setText(QStringLiteral("Brunch"));
    prompter->Expect(kSaveQuestion, 3);  // Cancel drops the edit
    Pick(window, rest_);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM period WHERE PeriodID=?"), lunch_), QStringLiteral("Lunch"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Siesta"));
}

TEST_F(EditorWindowsTest, ApplyKeepsTheShownRecordSelectedAndOkClosesOnlyAfterASave)
{
    frmPeriod* window = Show<frmPeriod>();
    ScopedPrompter prompter;
    Pick(window, lunch_);
    // Order 1 is below Rest Hour's 4, so saving moves Lunch from the second row to the first. The
    // selection has to follow the key, not the row number.
    window->txtDisplayOrder->setText(QStringLiteral("1"));
    window->cmdApply_Action();
    EXPECT_EQ(ListNames(window), (QStringList{QStringLiteral("Lunch"), QStringLiteral("Rest Hour")}));
    EXPECT_EQ(window->SelectedKey(), lunch_);
    // The update note begins with the user's Fullname; the Username "ann" would not match.
    EXPECT_TRUE(window->Control<QLabel>(QStringLiteral("UpdateInfo"))->text().startsWith(QStringLiteral("Ann Editor")));

    // Enter presses OK without leaving the field: the order is checked at save.
    window->txtDisplayOrder->setText(QStringLiteral("100"));
    // The highest order allowed is 99, so 100 is the first value that is refused. The refusal must
    // also keep OK from closing the window.
    prompter->Expect(QStringLiteral("Period Order must be a whole number between 0 and 99"));
    // The key goes straight to the window and no focus event is sent to the field. The message can
    // therefore come from the save alone, not from the check on leaving.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(window->isVisible());

    // Closing may delete the window or just hide it. The QPointer turns null on deletion, so the
    // check below accepts both without touching freed memory.
    QPointer<frmPeriod> alive(window);
    window->txtDisplayOrder->setText(QStringLiteral("2"));
    window->cmdOK_Action();
    QApplication::processEvents();
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(frmPeriod::OpenInstance(), nullptr);
}

TEST_F(EditorWindowsTest, LeavingTheOrderFieldChecksItAndPutsTheFocusBack)
{
    frmPeriod* window = Show<frmPeriod>();
    window->activateWindow();
    ScopedPrompter prompter;
    Pick(window, rest_);
    window->txtDisplayOrder->setText(QStringLiteral("100"));
    prompter->Expect(QStringLiteral("Period Order must be a whole number between 0 and 99"));
    Leave(window->txtDisplayOrder);
    // An empty queue proves that the message came up during Leave, since nothing has been saved.
    // The refused text stays in the field for the user to correct.
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_EQ(window->txtDisplayOrder->text(), QStringLiteral("100"));
    // A message box takes the focus away from the field too, with this reason. If that counted as
    // leaving, the check would raise its message again because of its own message; the one
    // scripted answer is already used up here.
    QFocusEvent toMessage(QEvent::FocusOut, Qt::ActiveWindowFocusReason);  // not a leaving of the field
    QApplication::sendEvent(window->txtDisplayOrder, &toMessage);
}

TEST_F(EditorWindowsTest, AddOffersToSaveTheEditsIntoTheirOwnRecordThenShowsTheNewOne)
{
    frmPeriod* window = Show<frmPeriod>();
    ScopedPrompter prompter;
    Pick(window, rest_);
    window->txtHeader[1]->setText(QStringLiteral("Kept"));
    prompter->Expect(kSaveQuestion, 1);
    window->cmdAdd_Action();
    // The edit must land in Rest Hour, which was loaded when it was typed, and not in the record
    // that Add creates. The second header field belongs to the Header2 column.
    EXPECT_EQ(Stored(QStringLiteral("SELECT Header2 FROM period WHERE PeriodID=?"), rest_), QStringLiteral("Kept"));
    const qint64 added = window->State.Key;
    EXPECT_NE(added, rest_);
    EXPECT_EQ(window->SelectedKey(), added);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("[New]"));
    EXPECT_TRUE(window->radType(1)->isChecked());
    EXPECT_EQ(window->cbxMedTime->currentText(), QStringLiteral("None"));
    // "Kept" was in this field a moment ago. An empty field shows that the new record was really
    // loaded and took nothing over from the one before it.
    EXPECT_TRUE(window->txtHeader[1]->text().isEmpty());
    EXPECT_FALSE(window->State.Modified);
    EXPECT_EQ(ListNames(window).front(), QStringLiteral("[New]"));  // order 0 comes first
}

TEST_F(EditorWindowsTest, DeleteDisablesTheFormAndNeedsALoadedRecordAfterwards)
{
    frmSignupDesc* window = Show<frmSignupDesc>();
    const qint64 swim = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    // The window filled its list when it was shown, before this row was inserted, so Pick would
    // find nothing without a refill.
    window->UpdateList();
    ScopedPrompter prompter;
    Pick(window, swim);
    window->txtName->setText(QStringLiteral("Swimming"));
    // The question names the record by the text now in the field, "Swimming", although the table
    // still holds "Swim".
    prompter->Expect(QStringLiteral("Really delete Signup Description Swimming?"), 1);
    window->cmdDelete_Action();
    EXPECT_TRUE(ListNames(window).isEmpty());
    EXPECT_FALSE(window->txtName->isEnabled());
    EXPECT_FALSE(window->txtDesc->isEnabled());
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Swimming"));
    // The old text still stands in the disabled fields, so the form looks loaded. Delete must go
    // by the loaded state, and asks for a record instead of deleting the same key twice.
    prompter->Expect(QStringLiteral("Select a record to delete first."));
    window->cmdDelete_Action();
}

TEST_F(EditorWindowsTest, TheDescriptionIsHtmlSourceAndItsEventsOpenInTheEventEditor)
{
    const qint64 swim = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                                    {QStringLiteral("Description"), QStringLiteral("<b>Lake</b>")}});
    const qint64 event = Make(ItemType::Event, {{QStringLiteral("SignupDescID"), Data::Id(swim)},
                                                {QStringLiteral("PeriodID"), Data::Id(rest_)},
                                                {QStringLiteral("DayOfCamp"), Data::Id(3)}});
    QList<qint64> opened;
    // The replacement just notes the event id it gets, so no event editor opens. The former opener
    // is kept and put back at the end, because the lambda refers to the local list.
    const Events::EventEditorOpener previous =
        Events::SetEventEditorOpener([&opened](qint64 eventId) { opened << eventId; });
    frmSignupDesc* window = Show<frmSignupDesc>();
    ScopedPrompter prompter;
    Pick(window, swim);
    // The field shows the tags as plain characters. Were the text rendered as HTML, "Lake" would
    // be shown and the markup could be lost on the next save.
    EXPECT_EQ(window->txtDesc->toPlainText(), QStringLiteral("<b>Lake</b>"));
    ASSERT_EQ(window->lstEvents->count(), 1);
    // Filling the list must not count as choosing a row, or each load would open an event editor.
    // Choosing the row below then passes the event's id, not its row number.
    EXPECT_TRUE(opened.isEmpty());
    window->lstEvents->setCurrentRow(0);
    EXPECT_EQ(opened, QList<qint64>{event});
    Events::SetEventEditorOpener(previous);
}

TEST_F(EditorWindowsTest, TheDateButtonsPickADayAndACancelledPickChangesNothing)
{
    const qint64 week = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")},
                                                 {QStringLiteral("WeekBegin"), Data::Id(1)},
                                                 {QStringLiteral("WeekEnd"), Data::Id(1)}});
    frmSession* window = Show<frmSession>();
    ScopedPrompter prompter;
    // The picker captures this by reference, so one picker serves both cases: empty means
    // cancelled, and a date assigned later is returned by the next press.
    std::optional<QDate> answer;
    QDate offered;
    Events::SetDatePicker([&](const QDate& start, bool inCamp, QWidget*) {
        offered = start;
        EXPECT_TRUE(inCamp);
        return answer;
    });
    window->cmdGetBeginDate_Pressed();  // nothing loaded: no picker
    // A default QDate is invalid, so it stays so unless the picker was called and noted its start
    // date.
    EXPECT_FALSE(offered.isValid());

    Pick(window, week);
    EXPECT_TRUE(window->txtBeginDate->text().isEmpty());  // day -1
    EXPECT_TRUE(window->txtBeginDay->text().isEmpty());
    window->cmdGetBeginDate_Pressed();
    // A session without a first day has no date to start from, so the picker is offered today. The
    // cancelled pick must leave day -1 and the form unmodified.
    EXPECT_EQ(offered, QDate::currentDate());
    EXPECT_EQ(window->DayBegin, -1);
    EXPECT_FALSE(window->State.Modified);

    answer = QDate(2025, 7, 1);
    window->cmdGetBeginDate_Pressed();
    EXPECT_EQ(window->DayBegin, 3);
    EXPECT_EQ(window->txtBeginDate->text(), QStringLiteral("7/1/2025"));
    EXPECT_EQ(window->txtBeginDay->text(), QStringLiteral("Tuesday"));
    EXPECT_TRUE(window->State.Modified);
    window->cmdApply_Action();
    // The table keeps the day number counted from the opening date, not the date itself.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DayBegin FROM session WHERE SessionID=?"), week), QStringLiteral("3"));
    window->cmdGetEndDate_Pressed();
    // The first day is July 1 by now, but the end button looks at its own day, which is still
    // unset, and so it offers today again.
    EXPECT_EQ(offered, QDate::currentDate());  // the empty last day
    EXPECT_EQ(frmSession::ShowDay(QStringLiteral("7/1/2025")), QStringLiteral("Tuesday"));
    EXPECT_TRUE(frmSession::ShowDay(QStringLiteral("no date")).isEmpty());
}

TEST_F(EditorWindowsTest, TheMainWindowsMenuItemsOpenTheEditors)
{
    SupportData::RegisterOpeners();
    ScopedPrompter prompter;
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->DatabasePeriods_Action());
    EXPECT_TRUE(main->DatabaseSessions_Action());
    EXPECT_TRUE(main->DatabaseSignupDescriptions_Action());
    QApplication::processEvents();
    ASSERT_NE(frmPeriod::OpenInstance(), nullptr);
    EXPECT_TRUE(frmPeriod::OpenInstance()->isVisible());
    ASSERT_NE(frmSession::OpenInstance(), nullptr);
    EXPECT_TRUE(frmSession::OpenInstance()->isVisible());
    ASSERT_NE(frmSignupDesc::OpenInstance(), nullptr);
    EXPECT_EQ(frmSignupDesc::OpenInstance()->windowTitle(), QStringLiteral("Signup Descriptions"));
    // Opening again shows the same window.
    frmPeriod* period = frmPeriod::OpenInstance();
    EXPECT_TRUE(main->DatabasePeriods_Action());
    EXPECT_EQ(frmPeriod::OpenInstance(), period);
    // This fixture's TearDown leaves the registered openers alone, so the test that registered
    // them clears them.
    Windows::ClearOpeners();
}

}  // namespace
