// The missing-persons window on the database, offscreen: one window at a time
// through its openers, the list with its placeholder and status swatches,
// activation and Refresh that keep unsaved edits, the refresh timer handing
// pending edits to the one-shot save, resolving and saving a report, and the
// save question on a selection change and on Close.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmMissingPersons.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Inserts a record and checks that it received a positive id. A failed insert is thus reported
// here, and not later as a puzzling window state. The check does not stop the test.
qint64 MissingWindowRow(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads the notes from the database, past the window, to tell what was saved from what is merely
// shown. A report that does not exist gives an empty string, because the column is read only when
// there is a row.
QString StoredReportNotes(qint64 mpid)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ReportNotes FROM missingperson WHERE MPID=?"),
                                {Data::Id(mpid)}));
    return rows.AfterLastRow() ? QString() : rows.Column(0).StringValue();
}

// Column 3 holds the person's name. Comparing the result checks the row order too, and the
// placeholder text appears here like a name.
QStringList PersonColumn(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(3);
    return texts;
}

// Sets up two users and an event. Ann is signed in at the window, while Bob files the reports and
// makes the competing changes, so the tests can tell whose name the window shows.
class MissingPersonsWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ann_ = MissingWindowRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                 {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        bob_ = MissingWindowRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                                 {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
        Data::CurrentUserID = ann_;
        Data::BunkWord = QStringLiteral("Cabin");
        // This flag is static and would carry over from one test to the next, so it is cleared
        // both here and in TearDown.
        People::MissingPersonsShown = false;
        event_ = MissingWindowRow(ItemType::Event, {{QStringLiteral("Custom"), QStringLiteral("Canoe Trip")}});
        frmMissingPersons::RegisterOpener();
    }

    void TearDown() override
    {
        // A test may end with its window open. If close() already destroys it, the QPointer is
        // null and the delete does nothing.
        if (QPointer<frmMissingPersons> open = frmMissingPersons::OpenInstance()) {
            open->close();
            delete open.data();
        }
        Windows::ClearOpeners();
        // People holds an opener of its own, used by ShowMissingPersons, apart from those in
        // Windows. Both are dropped so that neither can open this window after the test.
        People::SetMissingPersonsOpener(nullptr);
        People::MissingPersonsShown = false;
        DatabaseTest::TearDown();
    }

    // Files a report for a new staff person, dated today at the given hour, and returns its id.
    // The hour sets the order of the reports among themselves.
    qint64 Report(const QString& first, const QString& last, int hour, const Data::ColumnValues& more = {})
    {
        const qint64 person = MissingWindowRow(ItemType::Staff, {{QStringLiteral("Firstname"), first},
                                                                 {QStringLiteral("Lastname"), last},
                                                                 {QStringLiteral("StaffType"), 1}});
        Data::ColumnValues values{{QStringLiteral("StaffID"), person},
                                  {QStringLiteral("EventID"), event_},
                                  {QStringLiteral("ReportDate"), QDateTime(QDate::currentDate(), QTime(hour, 0))},
                                  {QStringLiteral("ReportByUserID"), bob_},
                                  {QStringLiteral("ReportNotes"), QStringLiteral("Seen at the lake")}};
        // The extra columns are appended to the defaults, not merged with them. Callers pass
        // columns that are not already in the list above, such as Extra or Resolved.
        values.insert(values.end(), more.begin(), more.end());
        return MissingWindowRow(ItemType::MissingPerson, values);
    }

    // Asks for the window through its opener and lets its first events run. When one is already
    // open, the opener succeeds and the same window is returned.
    frmMissingPersons* Open()
    {
        EXPECT_TRUE(Windows::Open(WindowId::MissingPersons));
        frmMissingPersons* window = frmMissingPersons::OpenInstance();
        EXPECT_NE(window, nullptr);
        QApplication::processEvents();
        return window;
    }

    // Finds the row by the report id stored in its first column, not by position or name, because
    // a rebuild of the list may move rows. Making it current triggers the window's own handling,
    // including the save question when there are edits.
    void Select(frmMissingPersons* window, qint64 mpid)
    {
        for (int i = 0; i < window->lstMissing->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = window->lstMissing->topLevelItem(i);
            if (item->data(0, frmMissingPersons::kRowTagRole).toLongLong() == mpid) {
                // Changing the row can end in a save that selects a report again. The loop returns
                // at once, so it does not go on with an item or a position that may be out of
                // date.
                window->lstMissing->setCurrentItem(item);
                return;
            }
        }
        // Records a failure and lets the test go on, with the selection left as it was.
        ADD_FAILURE() << "report " << mpid << " is not listed";
    }

    qint64 ann_ = 0, bob_ = 0, event_ = 0;
};

TEST_F(MissingPersonsWindowTest, OneWindowOpensByMenuOrByUnresolvedReportsAndClosesFresh)
{
    // No report: the automatic opening shows nothing.
    People::ShowMissingPersons(false);
    EXPECT_EQ(frmMissingPersons::OpenInstance(), nullptr);

    // The QPointer becomes null if the window is destroyed, so the test can go on using the
    // variable after closing it.
    QPointer<frmMissingPersons> window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Missing Persons"));
    EXPECT_TRUE(People::MissingPersonsShown);
    EXPECT_TRUE(Windows::Open(WindowId::MissingPersons));
    // The second call succeeds without building another window.
    EXPECT_EQ(frmMissingPersons::OpenInstance(), window.data());
    EXPECT_EQ(PersonColumn(window->lstMissing), QStringList{QStringLiteral("No Missing Campers or Staff")});
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), frmMissingPersons::kRefreshPeriod);
    // Both timers run from the start: one repeats the refresh, the other fires once for a pending
    // save.
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_TRUE(window->Timer2->isSingleShot());
    EXPECT_EQ(window->Timer2->interval(), frmMissingPersons::kPendingSavePeriod);

    // The placeholder row is no report: the form stays empty and disabled.
    window->lstMissing->setCurrentItem(window->lstMissing->topLevelItem(0));
    // An MPID of 0 means that no report is loaded.
    EXPECT_EQ(window->MPID, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{window->txtNotes1, window->txtNotes2, window->cmdSave,
                                                            window->chResolved})
        EXPECT_FALSE(control->isEnabled());

    window->cmdClose->click();
    // Closing finishes through queued events, so the shared flag and the instance are checked
    // after these have run.
    QApplication::processEvents();
    EXPECT_FALSE(People::MissingPersonsShown);
    EXPECT_EQ(frmMissingPersons::OpenInstance(), nullptr);

    // An unresolved report opens a new window by itself.
    Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 9);
    People::ShowMissingPersons(false);
    ASSERT_NE(frmMissingPersons::OpenInstance(), nullptr);
    // This holds whether the first window has been destroyed, which makes the pointer null, or
    // still exists next to the new one.
    EXPECT_NE(frmMissingPersons::OpenInstance(), window.data());
    EXPECT_TRUE(frmMissingPersons::OpenInstance()->isVisible());
    EXPECT_EQ(PersonColumn(frmMissingPersons::OpenInstance()->lstMissing), QStringList{QStringLiteral("Zoe Adams")});
}

TEST_F(MissingPersonsWindowTest, RowsShowTheirReportAndSwatchItsState)
{
    Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 8);
    const qint64 extra = Report(QStringLiteral("Ben"), QStringLiteral("Blake"), 9, {{QStringLiteral("Extra"), 1}});
    // Resolved just now, so the report is still listed. One resolved yesterday would have left the
    // list, as a later test shows.
    const qint64 resolved = Report(QStringLiteral("Cy"), QStringLiteral("Cole"), 7,
                                   {{QStringLiteral("Resolved"), 1},
                                    {QStringLiteral("ResolvedDate"), QDateTime::currentDateTime()},
                                    {QStringLiteral("ResolvedByUserID"), bob_}});
    frmMissingPersons* window = Open();
    // A fixed size followed by the queued events settles the layout before widths and pixels are
    // measured.
    window->resize(600, 450);
    QApplication::processEvents();
    QTreeWidget* list = window->lstMissing;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Cy's report is the earliest, at 7, yet comes last: open reports are listed first, here in
    // the order of their hours 8 and 9, and the resolved one follows.
    EXPECT_EQ(PersonColumn(list),
              (QStringList{QStringLiteral("Zoe Adams"), QStringLiteral("Ben Blake"), QStringLiteral("Cy Cole")}));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Extra"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Missing"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("Canoe Trip"));
    // The division drops the remainder: a viewport 555 pixels wide gives 22200 / 100, so 222.
    EXPECT_EQ(list->columnWidth(4), list->viewport()->width() * 40 / 100) << "the columns follow the list's width";

    // Draws the list into an image, which works without a visible screen and lets the swatches be
    // checked by pixel.
    const QImage drawn = list->viewport()->grab().toImage();
    // In row order: red for the missing person, yellow for the extra one, green for the resolved
    // report.
    const QColor expected[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)};
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        EXPECT_EQ(drawn.pixelColor(cell.center()), expected[row]) << "row " << row;
        // The last column is sampled two pixels in from its right edge, to keep clear of the text.
        // It must not have the swatch colour, which belongs to the first column and not to the
        // whole row.
        const QRect other = list->visualRect(list->model()->index(row, 4));
        EXPECT_NE(drawn.pixelColor(other.right() - 2, other.center().y()), expected[row]) << "row " << row;
    }

    Select(window, resolved);
    EXPECT_EQ(window->MPID, resolved);
    EXPECT_EQ(window->lblName->text(), QStringLiteral("Missing"));
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Cy Cole"));
    EXPECT_EQ(window->txtReportedBy->text(), QStringLiteral("Bob Other"));
    EXPECT_TRUE(window->chResolved->isChecked());
    EXPECT_EQ(window->txtResolvedBy->text(), QStringLiteral("Bob Other"));
    EXPECT_FALSE(window->txtResolvedDate->text().isEmpty());
    // Filling the form, the check box included, must not count as an edit.
    EXPECT_FALSE(window->Modified);
    // Moving from a resolved report to an open one shows that the resolver left by the previous
    // row is cleared.
    Select(window, extra);
    EXPECT_EQ(window->lblName->text(), QStringLiteral("Extra"));
    EXPECT_FALSE(window->chResolved->isChecked());
    EXPECT_TRUE(window->txtResolvedBy->text().isEmpty()) << "an open report shows no resolver";
    EXPECT_TRUE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->Modified);
}

// Activation and Refresh rebuild the list around unsaved edits; only an
// unedited form follows the database. The refresh timer hands pending edits
// to the one-shot save, which saves them and rebuilds the list.
TEST_F(MissingPersonsWindowTest, ActivationAndRefreshKeepUnsavedEditsAndTheTimersSaveThem)
{
    const qint64 zoe = Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 8);
    frmMissingPersons* window = Open();
    Select(window, zoe);
    window->txtNotes1->setPlainText(QStringLiteral("Mine, unsaved"));
    EXPECT_TRUE(window->Modified);
    // Changes the stored report behind the window's back. UpdateBy names Bob, and the refusal
    // further down quotes his name.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::MissingPerson, zoe,
                                   {{QStringLiteral("ReportNotes"), QStringLiteral("Bob's")}, {QStringLiteral("UpdateBy"), bob_}}));
    // The second report makes the rebuild visible: the list grows from one row to two while the
    // form stays as it is.
    Report(QStringLiteral("Ben"), QStringLiteral("Blake"), 9);

    window->Event_Activate();
    EXPECT_EQ(PersonColumn(window->lstMissing), (QStringList{QStringLiteral("Zoe Adams"), QStringLiteral("Ben Blake")}));
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Mine, unsaved"));
    EXPECT_TRUE(window->Modified);
    // The rebuilt list has to find Zoe's row again and make it current without reloading it, since
    // a reload would overwrite the typed notes.
    EXPECT_EQ(window->MPID, zoe);
    ASSERT_NE(window->lstMissing->currentItem(), nullptr);
    EXPECT_EQ(window->lstMissing->currentItem()->text(3), QStringLiteral("Zoe Adams"));
    window->cmdRefresh->click();
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Mine, unsaved"));
    EXPECT_TRUE(window->Modified);

    // Bob's save came first: the automatic save is refused, and the rebuild
    // after it shows the report as stored.
    window->Timer1_Action();
    // With edits pending, the refresh stops itself and leaves the one-shot timer running. The
    // actions are called directly, so the test does not wait for the real periods.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer2->isActive());
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        window->Timer2_Action();
    }
    // The refused edit is given up in favour of the stored text. Keeping it would have the same
    // refusal come up at each automatic save.
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Bob's"));
    EXPECT_FALSE(window->Modified);
    // The refresh has to start again after a refused save too, or the list would stay as it is
    // from then on.
    EXPECT_TRUE(window->Timer1->isActive());

    // Unedited, activation follows the database.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::MissingPerson, zoe, {{QStringLiteral("ReportNotes"), QStringLiteral("Later")}}));
    window->Event_Activate();
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Later"));

    // Pending edits on a report nobody else touched are saved by the timers.
    window->txtNotes1->setPlainText(QStringLiteral("Found at the boathouse"));
    // The order matters: the first action hands the edits over and the second saves them. No
    // answer is scripted, because a save without a conflict asks nothing.
    window->Timer1_Action();
    window->Timer2_Action();
    EXPECT_EQ(StoredReportNotes(zoe), QStringLiteral("Found at the boathouse"));
    EXPECT_FALSE(window->Modified);
    // The rebuild after the save comes back to the same report, so the user's place is kept.
    EXPECT_EQ(window->MPID, zoe);
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Found at the boathouse"));
}

// The edited report leaves the list (resolved yesterday by another user)
// before the automatic save: the refresh keeps running afterwards.
TEST_F(MissingPersonsWindowTest, AnEditedReportLeavingTheListDoesNotStopTheRefresh)
{
    const qint64 zoe = Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 8);
    frmMissingPersons* window = Open();
    Select(window, zoe);
    window->txtNotes1->setPlainText(QStringLiteral("Mine, unsaved"));
    // Resolved with yesterday's date, the report no longer belongs in the list, while the window
    // still holds unsaved notes for it.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::MissingPerson, zoe,
                                   {{QStringLiteral("Resolved"), 1},
                                    {QStringLiteral("ResolvedDate"), QDateTime::currentDateTime().addDays(-1)},
                                    {QStringLiteral("UpdateBy"), bob_}}));
    window->Timer1_Action();
    EXPECT_FALSE(window->Timer1->isActive());
    {
        ScopedPrompter prompter;
        // The start of the message is enough here, as this test is about what happens after the
        // refusal.
        prompter->ExpectPrefix(QStringLiteral("Cannot save this record"), 1, kIconStop);
        window->Timer2_Action();
    }
    // The rebuilt list has no row for the report, so the form ends up with none loaded.
    EXPECT_EQ(window->MPID, 0);
    EXPECT_TRUE(window->Timer1->isActive());
}

TEST_F(MissingPersonsWindowTest, ResolvingStampsTheFormAndSavingSelectsTheReportAgain)
{
    const qint64 zoe = Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 8);
    frmMissingPersons* window = Open();
    Select(window, zoe);
    // Ticking the box fills in the signed-in user and the time at once, but in the form alone
    // until it is saved.
    window->chResolved->click();
    EXPECT_TRUE(window->Modified);
    EXPECT_TRUE(window->ResolvedTimeChanged);
    EXPECT_EQ(window->txtResolvedBy->text(), QStringLiteral("Ann Office"));
    EXPECT_FALSE(window->txtResolvedDate->text().isEmpty());
    // Unticking takes both stamps away again. The third click, below, puts them back so that the
    // save stores a resolved report.
    window->chResolved->click();
    EXPECT_TRUE(window->txtResolvedBy->text().isEmpty());
    EXPECT_TRUE(window->txtResolvedDate->text().isEmpty());
    window->chResolved->click();
    window->txtNotes2->setPlainText(QStringLiteral("Back with the group"));
    window->cmdSave->click();

    EXPECT_FALSE(window->Modified);
    EXPECT_EQ(window->MPID, zoe);
    EXPECT_TRUE(window->chResolved->isChecked());
    EXPECT_EQ(window->txtNotes2->toPlainText(), QStringLiteral("Back with the group"));
    // A new report shows 1 after its first save from the window.
    EXPECT_EQ(window->Seq, 1);
    // The report was resolved a moment ago, so it stays listed and can be selected again.
    ASSERT_EQ(window->lstMissing->topLevelItemCount(), 1);
    EXPECT_TRUE(window->lstMissing->topLevelItem(0)->isSelected());
    // Besides the normal selection, the row's first cell carries a mark of its own, and this has
    // to be set again after the rebuild.
    EXPECT_TRUE(window->lstMissing->topLevelItem(0)->data(0, frmMissingPersons::kCellTagRole).toBool());
}

TEST_F(MissingPersonsWindowTest, TheSaveQuestionComesOnASelectionChangeAndOnClose)
{
    const qint64 zoe = Report(QStringLiteral("Zoe"), QStringLiteral("Adams"), 8);
    const qint64 ben = Report(QStringLiteral("Ben"), QStringLiteral("Blake"), 9);
    // Changing the row and pressing Close ask the same question, so the text is shared.
    const QString question = QStringLiteral("Do you want to save the updated record?");
    QPointer<frmMissingPersons> window = Open();

    // Cancel drops the edits and shows the row clicked.
    Select(window, zoe);
    window->txtNotes1->setPlainText(QStringLiteral("Dropped"));
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 3, kIconQuestion);
        // The question is raised and answered inside this call, before it returns.
        Select(window, ben);
    }
    EXPECT_EQ(window->MPID, ben);
    // The stored notes are still those that Report wrote.
    EXPECT_EQ(StoredReportNotes(zoe), QStringLiteral("Seen at the lake"));

    // Save saves the shown report, which is then selected again.
    window->txtNotes1->setPlainText(QStringLiteral("Kept"));
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1, kIconQuestion);
        Select(window, zoe);
    }
    EXPECT_EQ(StoredReportNotes(ben), QStringLiteral("Kept"));
    // Zoe's row was clicked, but the window ends on Ben's: after answer 1 the saved report wins
    // over the row picked.
    EXPECT_EQ(window->MPID, ben);
    EXPECT_EQ(window->txtNotes1->toPlainText(), QStringLiteral("Kept"));
    EXPECT_FALSE(window->Modified);

    // Close asks; the close box does not.
    window->txtNotes1->setPlainText(QStringLiteral("Closing"));
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1, kIconQuestion);
        window->cmdClose->click();
    }
    EXPECT_EQ(StoredReportNotes(ben), QStringLiteral("Closing"));
    QApplication::processEvents();
    // Either outcome counts as closed, whether the window object was destroyed or merely hidden.
    EXPECT_TRUE(window.isNull() || !window->isVisible());

    // The pointer now follows a newly opened window, with no edits from before.
    window = Open();
    Select(window, zoe);
    window->txtNotes1->setPlainText(QStringLiteral("Never saved"));
    // This goes past the Close button's handler. No answer is scripted because no question is
    // expected, and the edit is lost.
    window->close();
    EXPECT_EQ(StoredReportNotes(zoe), QStringLiteral("Seen at the lake"));
}

}  // namespace
