// The batch event editor's window: its opening, the filters' rules, the
// enabling of its buttons by the selection and while an action runs, and
// actions through it.

#include "ui/events/frmEventBatch.h"

#include "controls/CaptionFaults.h"
#include "data/Connection.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "model/chains_fixture.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/mainwindow/frmMain.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using namespace EventsFixture;

// Drives the batch event editor's window against a test database holding three events that differ
// only in their day. A test opens the window, picks a filter to fill the list, selects rows and
// presses buttons, then checks the widgets and the event table. Questions and messages are
// answered by a scripted prompter, which has to be told of them before the press that raises them.
// The window is held by a guarded pointer and destroyed before the database fixture is torn down.
class BatchWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn(7);
        // Days 1 to 3 share place, type and period, so a day filter can single out one event while
        // the week filter used below lists all three.
        for (int day = 1; day <= 3; ++day) events << Event(camp.ActLoc, camp.EType, day, camp.Periods[0]);
    }
    void TearDown() override
    {
        if (window) window->close();
        // The guarded pointer is null if the window was never opened or is already gone, and
        // deleting null does nothing.
        delete window.data();
        DatabaseTest::TearDown();
    }
    frmEventBatch* Open()
    {
        window = frmEventBatch::Instance();
        window->show();
        // Handles the events that showing the window has queued, so tests see it in its settled
        // state.
        QCoreApplication::processEvents();
        return window.data();
    }
    Camp camp;
    QList<qint64> events;
    QPointer<frmEventBatch> window;
};

TEST_F(BatchWindow, FilledChoicesFitTheirBoxes)
{
    // Created before the window, so that the font is in place when the captions are laid out and
    // measured.
    const LayoutChecks::WindowsFont font;
    frmEventBatch* w = Open();
    EXPECT_EQ(w->cbxWeekC->itemText(0), "(No Change)");
    for (const std::string& fault : LayoutChecks::CaptionFaults(*w)) ADD_FAILURE() << fault;
}

TEST_F(BatchWindow, OpensWithItsListsFilledAndNoEventQuery)
{
    // The counter is read before opening, so the difference covers the queries made by
    // constructing and showing the window.
    const quint64 trips = PeopleFixture::RoundTrips();
    frmEventBatch* w = Open();
    EXPECT_TRUE(w->FormReady);
    EXPECT_EQ(PeopleFixture::RoundTrips() - trips, 3u) << "activity-locations, event types and periods only";
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 0);
    EXPECT_EQ(w->cbxETypeS->itemText(1), "[Regular Event]");
    EXPECT_EQ(w->cbxGenderC->count(), 4);
    for (QPushButton* b : {w->cmdEdit, w->cmdChange, w->cmdDelete, w->cmdCopy, w->cmdReset}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(frmEventBatch::Instance(), w) << "one window at a time";
}

TEST_F(BatchWindow, TheMainWindowOpensTheOneWindow)
{
    frmEventBatch::RegisterOpener();
    QPointer<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->SchedulingBatchEvents_Action());
    // Kept in the fixture's pointer, so TearDown closes and deletes this window too.
    window = frmEventBatch::OpenInstance();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    window->cbxWeekS->setCurrentIndex(1);
    EXPECT_TRUE(main->SchedulingBatchEvents_Action());
    EXPECT_EQ(frmEventBatch::OpenInstance(), window.data());
    EXPECT_EQ(window->lstEvents->topLevelItemCount(), 3) << "the same window, its list kept";
    // The opener is registered globally and would otherwise outlast this test.
    Windows::SetOpener(WindowId::EventBatch, nullptr);
    delete main.data();
}

TEST_F(BatchWindow, SelectionEnablesTheButtonsAndTheStatusCounts)
{
    frmEventBatch* w = Open();
    // Picking an entry refills the list at once, with no press of the update button.
    w->cbxWeekS->setCurrentIndex(1);
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 3);
    EXPECT_EQ(w->lblStatus->text(), "3 Events, 0 Selected");
    w->lstEvents->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    EXPECT_TRUE(w->cmdReset->isEnabled());
    EXPECT_EQ(w->lblStatus->text(), "3 Events, 1 Selected");
    w->lstEvents->topLevelItem(1)->setSelected(true);
    // Editing takes exactly one event, while the change button stays on for several.
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_TRUE(w->cmdChange->isEnabled());
    w->cmdInvertSelection_Pressed();
    // Rows 0 and 1 were selected, so inverting leaves only the third event.
    EXPECT_EQ(w->SelectedEvents(), QList<qint64>{events[2]});
    w->cmdSelectAll_Pressed();
    EXPECT_EQ(w->SelectedEvents().size(), 3);
    w->cmdUpdateList_Pressed();
    // Rebuilding the list drops the selection, and the buttons that depend on it go off again.
    EXPECT_TRUE(w->SelectedEvents().isEmpty());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
}

TEST_F(BatchWindow, AFilterWhoseTextNamesNoEntryEmptiesTheList)
{
    frmEventBatch* w = Open();
    w->cbxDayS->setCurrentIndex(2);  // Mon: day 1
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 1);
    // Typed text matches an entry regardless of case, so "mon" still filters on Mon. "Monday"
    // below matches nothing, as the whole text has to agree.
    w->cbxDayS->lineEdit()->setText("mon");
    // Setting the text moves no focus, so the handler is called directly.
    w->cbxFilter_FocusLost(w->cbxDayS);
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 1);
    w->cbxDayS->lineEdit()->setText("Monday");
    EXPECT_EQ(frmEventBatch::ChoiceOf(w->cbxDayS).Index, -1);
    w->cbxFilter_FocusLost(w->cbxDayS);
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 0);
    // Typed text that names no entry is no filter at all: with no other filter, no list.
    w->cmdUpdateList_Pressed();
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 0);
    EXPECT_EQ(w->lblStatus->text(), "0 Events, 0 Selected");
}

TEST_F(BatchWindow, ReturnAndEscapePressNoButton)
{
    frmEventBatch* w = Open();
    w->cbxWeekS->setCurrentIndex(1);
    // With every row selected the action buttons are enabled, so a key that reached one of them
    // would raise a question.
    w->cmdSelectAll_Pressed();
    ScopedPrompter prompter;  // any question would fail the test
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        for (QWidget* target : {static_cast<QWidget*>(w), static_cast<QWidget*>(w->lstEvents)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
        }
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompter->Seen().empty());
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 3);
}

TEST_F(BatchWindow, TheButtonsCheckTheUpdateRightWhenPressed)
{
    frmEventBatch* w = Open();
    w->cbxWeekS->setCurrentIndex(1);
    w->cmdSelectAll_Pressed();
    // The right is withdrawn after the buttons were enabled, so only a check made at the press
    // itself can stop the deletion.
    LogIn(7, false);
    ScopedPrompter prompter;
    prompter->Expect("You are not authorized to change events.", 1, kIconStop);
    w->cmdDelete->click();
    EXPECT_EQ(PeopleFixture::Count("SELECT COUNT(*) FROM event"), 3);
}

TEST_F(BatchWindow, ChangeAsksFirstThenWritesAndRebuildsTheList)
{
    frmEventBatch* w = Open();
    w->cbxWeekS->setCurrentIndex(1);
    w->lstEvents->topLevelItem(0)->setSelected(true);
    w->cbxHiddenC->setCurrentIndex(1);
    {
        ScopedPrompter prompter;
        // Text that names no entry is refused before the confirming question, so this message is
        // the only one expected.
        w->cbxDayC->lineEdit()->setText("Someday");
        prompter->Expect("Change or Copy, Select from the list: Day", 1, kIconStop);
        w->cmdChange->click();
    }
    w->cbxDayC->setCurrentIndex(0);
    // The typed text differs from the entry "(No Change)" only in case and counts as that entry,
    // so Day no longer blocks the change.
    w->cbxDayC->lineEdit()->setText("(no change)");
    {
        ScopedPrompter prompter;
        // Answer 3 declines and leaves the table as it was; answer 1 further down confirms.
        prompter->Expect("Really change all the selected events?", 3, kIconQuestion);
        w->cmdChange->click();
    }
    EXPECT_EQ(PeopleFixture::Count("SELECT COUNT(*) FROM event WHERE HiddenEvent=1"), 0);
    {
        ScopedPrompter prompter;
        prompter->Expect("Really change all the selected events?", 1, kIconQuestion);
        w->cmdChange->click();
    }
    // One row was selected, so one of the three events is changed.
    EXPECT_EQ(PeopleFixture::Count("SELECT COUNT(*) FROM event WHERE HiddenEvent=1"), 1);
    EXPECT_EQ(w->lstEvents->topLevelItemCount(), 3);
    EXPECT_TRUE(w->SelectedEvents().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

TEST_F(BatchWindow, TheActionButtonsAreOffWhileAnActionRunsAndBackWhenItEndsWithoutWriting)
{
    frmEventBatch* w = Open();
    w->cbxWeekS->setCurrentIndex(1);
    // The edit button is left out because it is off anyway with three events selected.
    const QList<QPushButton*> actions{w->cmdChange, w->cmdDelete, w->cmdCopy, w->cmdReset};
    const QString failedOn = "No events were deleted: it failed on ";
    struct Case {
        const char* name;
        // The obstacle lasts as long as the returned pointer. The void pointer still runs the
        // destructor of the object it was made from, and an empty one means nothing is in the way.
        std::function<std::shared_ptr<void>()> arrange;  // what stands in the way, while it lives
        bool cancel;
        QStringList messages;  // after the question; a trailing "*" means a beginning
    } cases[] = {
        {"cancelled", [] { return std::shared_ptr<void>(); }, true, {"Cancelled: no events were deleted."}},
        {"run by another user",
         [] {
             // The other user's job, which gives its lock back as it ends,
             // before its session closes: the next case takes the lock at once.
             struct OtherUsersJob {
                 // A named lock belongs to a database session, so only a second connection can
                 // hold it against the window's own.
                 std::unique_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
                 OtherUsersJob() { other->Select("SELECT GET_LOCK(?, 0)", {Data::JobLockName(BatchEvents::JobName())}); }
                 ~OtherUsersJob()
                 {
                     // An exception leaving a destructor would end the whole test program, so a
                     // failed release is reported as a test failure instead.
                     try {
                         other->Select("SELECT RELEASE_LOCK(?)", {Data::JobLockName(BatchEvents::JobName())});
                     } catch (const Data::DatabaseError& error) {
                         ADD_FAILURE() << error.Message().toStdString();
                     }
                 }
             };
             return std::static_pointer_cast<void>(std::make_shared<OtherUsersJob>());
         },
         false, {"Batch event changes is being run by another user.\nNo events were deleted."}},
        {"failed",
         [] {
             return std::static_pointer_cast<void>(std::make_shared<ChainsFixture::ScopedTrigger>(
                 "bw_batch_window", "BEFORE DELETE", "event", "1=1"));
         },
         false, {"Database error *", failedOn + "*"}},
    };
    for (const Case& k : cases) {
        w->cmdSelectAll_Pressed();
        for (QPushButton* b : actions) ASSERT_TRUE(b->isEnabled()) << k.name;
        const std::shared_ptr<void> obstacle = k.arrange();
        int reports = 0;
        ChainsFixture::ScopedProgressHook progress([&](qint64) {
            ++reports;
            for (QPushButton* b : actions) EXPECT_FALSE(b->isEnabled()) << k.name;
            // If this press did start a second run, its question would be one the prompter was not
            // told to expect.
            w->cmdDelete_Pressed();  // a press that reaches the window anyway starts nothing
            // Returning false asks the running job to stop, which produces the "cancelled" case.
            return !k.cancel;
        });
        {
            ScopedPrompter prompter;
            prompter->Expect("Really delete all the selected events?", 1, kIconQuestion);
            for (const QString& message : k.messages) {
                // The star is cut off and the rest is matched as a beginning, because the end of a
                // database error text is not fixed here.
                if (message.endsWith('*'))
                    prompter->ExpectPrefix(message.chopped(1), 1, kIconStop);
                else
                    prompter->Expect(message, 1, kIconStop);
            }
            w->cmdDelete->click();
        }
        // With the lock held elsewhere the job ends before any progress is reported, so the checks
        // inside the hook run only in the other two cases.
        EXPECT_EQ(reports > 0, k.cancel || QString(k.name) == "failed") << k.name;
        EXPECT_EQ(PeopleFixture::Count("SELECT COUNT(*) FROM event"), 3) << k.name;
        EXPECT_EQ(w->SelectedEvents().size(), 3) << k.name << ": nothing written, the selection stays";
        for (QPushButton* b : actions) EXPECT_TRUE(b->isEnabled()) << k.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << k.name;
    }
}

}  // namespace
