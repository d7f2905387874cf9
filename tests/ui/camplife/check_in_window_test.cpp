// The check-in window on the database, offscreen: the list of people out with
// its placeholder and its sort by moment, the form of a selected record, the
// refresh that never replaces an edited form, the check-in and its refusal a
// second time, and closing with and without unsaved edits.

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Inserts one row and returns its ID. The check is an EXPECT, so a failed insert marks the test as
// failed but lets it run on with the ID it got.
qint64 MakeRow(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads the notes from the table and not from the form, so a test can tell what was saved from
// what is merely typed. A missing row gives a null string, which compares equal to an empty one.
QString StoredNotes(qint64 id)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Notes FROM outofcamp WHERE ID=?"), {Data::Id(id)}));
    return rows.AfterLastRow() ? QString() : rows.Column(0).StringValue();
}

// Collects the first column in display order, so a comparison checks the sorting as well as the
// content.
QStringList Names(const QTreeWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    return names;
}

// Each test runs as Ann, while Bob is the one who checked people out. Keeping the two apart lets a
// test see which user a column or a message names.
class CheckInWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ann_ = MakeRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                        {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        bob_ = MakeRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                        {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
        // These are globals that outlive a test, so they are set anew each time. CheckInOpen
        // starts false so that a later true must come from opening the window.
        Data::CurrentUserID = ann_;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::CheckInOpen = false;
    }

    void TearDown() override
    {
        // The guarded pointer turns null if closing already deletes the window, and deleting null
        // does nothing. The window goes before the openers and the database are taken down.
        if (QPointer<frmCheckIn> open = frmCheckIn::OpenInstance()) {
            open->close();
            delete open.data();
        }
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // The same person appears in two forms: first name Zoe and last name Adams give "Adams, Zoe"
    // in the list and "Zoe Adams" in the form.
    qint64 Person(const QString& first, const QString& last)
    {
        return MakeRow(ItemType::Staff, {{QStringLiteral("Firstname"), first}, {QStringLiteral("Lastname"), last},
                                         {QStringLiteral("StaffType"), 1}});
    }
    // InByUserID is left unset, which makes this an open row: the person counts as out and appears
    // in the list.
    qint64 Out(qint64 staffId, const QDateTime& when, const QString& notes = QString())
    {
        return MakeRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), staffId},
                                             {QStringLiteral("OutDate"), when},
                                             {QStringLiteral("OutByUserID"), bob_},
                                             {QStringLiteral("Notes"), notes}});
    }

    frmCheckIn* Open()
    {
        frmCheckIn* window = frmCheckIn::Instance();
        window->show();
        // Showing a window posts events; they are delivered here so that the test looks at a
        // settled window.
        QApplication::processEvents();
        return window;
    }

    // Makes the person's row current, which loads the form. The ASSERT leaves just this helper
    // when the name is missing; the test itself then goes on with nothing newly selected.
    void Select(frmCheckIn* window, const QString& name)
    {
        const QList<QTreeWidgetItem*> found = window->lstOut->findItems(name, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        window->lstOut->setCurrentItem(found.front());
    }

    qint64 ann_ = 0, bob_ = 0;
};

TEST_F(CheckInWindowTest, WithNobodyOutTheListHoldsThePlaceholderAndTheFormStaysDisabled)
{
    frmCheckIn* window = Open();
    EXPECT_TRUE(Data::CheckInOpen);
    // "Cabin" is the BunkWord from SetUp, put into the caption.
    EXPECT_EQ(window->chInCamp->text(), QStringLiteral("In camp but not at Cabin or activities"));
    ASSERT_EQ(Names(window->lstOut), QStringList{QStringLiteral("No one is checked out at this time")});
    // The placeholder is a real list item and can become the current one. OID must stay 0 all the
    // same, so that no button has a record to act on.
    window->lstOut->setCurrentItem(window->lstOut->topLevelItem(0));
    EXPECT_EQ(window->OID, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{window->txtNotes, window->chInCamp, window->cmdCheckIn,
                                                            window->cmdUpdate})
        EXPECT_FALSE(control->isEnabled());
}

TEST_F(CheckInWindowTest, DateTimeOutSortsByTheMomentNotItsText)
{
    // The two dates are picked so that text and time can disagree: written month first without
    // leading zeros, 10/1 sorts before 9/5 as text, although October comes later.
    Out(Person(QStringLiteral("Ann"), QStringLiteral("Early")), QDateTime(QDate(2026, 9, 5), QTime(8, 0)));
    Out(Person(QStringLiteral("Ben"), QStringLiteral("Late")), QDateTime(QDate(2026, 10, 1), QTime(8, 0)));
    frmCheckIn* window = Open();
    window->lstOut->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Names(window->lstOut), (QStringList{QStringLiteral("Early, Ann"), QStringLiteral("Late, Ben")}));
    // Descending by name reverses the order just checked, so the result cannot be left over from
    // the first sort.
    window->lstOut->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Names(window->lstOut), (QStringList{QStringLiteral("Late, Ben"), QStringLiteral("Early, Ann")}));
}

// The timer refreshes the list; it reloads the form only when the form holds
// no edits, so typed notes survive it.
TEST_F(CheckInWindowTest, TheRefreshKeepsAnEditedFormAndReloadsAnUneditedOne)
{
    const qint64 zoe = Person(QStringLiteral("Zoe"), QStringLiteral("Adams"));
    const qint64 out = Out(zoe, QDateTime(QDate(2026, 7, 3), QTime(9, 30)), QStringLiteral("Back by lunch"));
    frmCheckIn* window = Open();
    Select(window, QStringLiteral("Adams, Zoe"));
    // OID is the ID of the outofcamp row and PID that of the person; the two must not be mixed up
    // when saving.
    EXPECT_EQ(window->OID, out);
    EXPECT_EQ(window->PID, zoe);
    EXPECT_TRUE(window->cmdCheckIn->isEnabled());
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Back by lunch"));
    EXPECT_TRUE(window->txtName->text().startsWith(QStringLiteral("Zoe Adams")));
    EXPECT_TRUE(window->txtOutDate->text().endsWith(QStringLiteral("  Bob Other")));
    // Filling the notes field changes its text just as typing does, yet loading a record must not
    // count as an edit.
    EXPECT_FALSE(window->Modified);

    window->txtNotes->setPlainText(QStringLiteral("Mine, unsaved"));
    EXPECT_TRUE(window->Modified);
    // With an edit pending the timer runs at kWorkingPeriod; the refresh below puts it back to
    // kRefreshPeriod.
    EXPECT_EQ(window->timRefresh->interval(), frmCheckIn::kWorkingPeriod);
    // The row is changed behind the window's back, so form and database now differ and a wrong
    // reload would show.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::OutOfCamp, out, {{QStringLiteral("Notes"), QStringLiteral("Bob's")}}));
    // Called directly, so the test need not wait for the timer to fire.
    window->timRefresh_Action();
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Mine, unsaved"));
    EXPECT_TRUE(window->Modified);
    EXPECT_EQ(window->timRefresh->interval(), frmCheckIn::kRefreshPeriod);
    // Activating the window is a second way to a refresh and has to spare the typed text too.
    window->Event_Activate();
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Mine, unsaved"));

    // Unedited, the form follows the database.
    Select(window, QStringLiteral("Adams, Zoe"));
    // Selecting the person again loads the row over the typed text, so the form is unedited from
    // here on.
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Bob's"));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::OutOfCamp, out, {{QStringLiteral("Notes"), QStringLiteral("Later")}}));
    window->timRefresh_Action();
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Later"));
    EXPECT_FALSE(window->Modified);
}

TEST_F(CheckInWindowTest, CheckingInEmptiesTheListAndASecondCheckInIsRefused)
{
    const qint64 out = Out(Person(QStringLiteral("Zoe"), QStringLiteral("Adams")), QDateTime(QDate(2026, 7, 3), QTime(9, 30)));
    frmCheckIn* window = Open();
    Select(window, QStringLiteral("Adams, Zoe"));
    window->cmdCheckIn->click();
    // Zoe was the one person out, so her check-in brings the placeholder back.
    EXPECT_EQ(Names(window->lstOut), QStringList{QStringLiteral("No one is checked out at this time")});
    // The form still shows the record, enabled.
    EXPECT_EQ(window->OID, out);
    // The button has to stay enabled for the second click to reach the action and its refusal; a
    // disabled button would swallow the click.
    EXPECT_TRUE(window->cmdCheckIn->isEnabled());
    EXPECT_FALSE(window->Modified);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This person has already been checked in."), 1, kIconStop);
        window->cmdCheckIn->click();
    }
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT InByUserID FROM outofcamp WHERE ID=?"), {Data::Id(out)}));
    // Ann is the current user, so she is recorded as checking Zoe in, not Bob, who checked her
    // out.
    EXPECT_EQ(rows.Column(0).IntegerValue(), ann_);
}

TEST_F(CheckInWindowTest, CloseWithEditsAsksAndAFailedSaveKeepsTheWindowOpen)
{
    const qint64 out = Out(Person(QStringLiteral("Zoe"), QStringLiteral("Adams")), QDateTime(QDate(2026, 7, 3), QTime(9, 30)),
                           QStringLiteral("Back by lunch"));
    // Closing may delete the window, so it is held by a pointer that turns null instead of
    // dangling.
    QPointer<frmCheckIn> window = Open();
    Select(window, QStringLiteral("Adams, Zoe"));
    window->txtNotes->setPlainText(QStringLiteral("Mine"));
    // Bob saves first: "Save" is refused, and the window stays.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::OutOfCamp, out, {{QStringLiteral("UpdateBy"), bob_}}));
    {
        ScopedPrompter prompter;
        // The prompts are scripted in the order they come: the question is answered with 1,
        // "Save", and the refusal follows from that save.
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 1, kIconQuestion);
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        window->cmdClose->click();
    }
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    // The flag follows the window: a close that was called off must leave it set.
    EXPECT_TRUE(Data::CheckInOpen);
    EXPECT_EQ(StoredNotes(out), QStringLiteral("Back by lunch"));

    // Edited again, Escape is Close, and "Cancel" closes without saving.
    window->txtNotes->setPlainText(QStringLiteral("Mine again"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 3, kIconQuestion);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent returns after the key is handled, so the question is asked while the script in
        // this block still exists.
        QApplication::sendEvent(window.data(), &escape);
    }
    QApplication::processEvents();
    // Deleted or just hidden, either counts as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(Data::CheckInOpen);
    EXPECT_EQ(StoredNotes(out), QStringLiteral("Back by lunch"));
}

// Notes longer than their column are told by their field, and stay in the
// form to be shortened.
TEST_F(CheckInWindowTest, NotesTooLongAreToldByTheirFieldAndKept)
{
    const qint64 out = Out(Person(QStringLiteral("Zoe"), QStringLiteral("Adams")), QDateTime(QDate(2026, 7, 3), QTime(9, 30)),
                           QStringLiteral("Back by lunch"));
    frmCheckIn* window = Open();
    Select(window, QStringLiteral("Adams, Zoe"));
    // The limit is read from the column itself, so the test follows the schema. With a width of
    // 100 the text would have 101 characters, one too many.
    const int width = Data::ColumnWidth(QStringLiteral("outofcamp"), QStringLiteral("Notes"));
    const QString tooLong(width + 1, u'n');
    window->txtNotes->setPlainText(tooLong);
    // Saving and checking in both write the notes, so both must refuse. The second pass relies on
    // the first leaving the text and Modified as they were.
    for (QPushButton* button : {window->cmdUpdate, window->cmdCheckIn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The field Notes holds at most %1 characters.").arg(width), 1, kIconStop);
        button->click();
        EXPECT_EQ(window->txtNotes->toPlainText(), tooLong);
        EXPECT_TRUE(window->Modified);
    }
    EXPECT_EQ(StoredNotes(out), QStringLiteral("Back by lunch"));
}

TEST_F(CheckInWindowTest, UpdateSavesTheNotesAndCheckOutOpensItsWindow)
{
    const qint64 out = Out(Person(QStringLiteral("Zoe"), QStringLiteral("Adams")), QDateTime(QDate(2026, 7, 3), QTime(9, 30)));
    frmCheckIn* window = Open();
    Select(window, QStringLiteral("Adams, Zoe"));
    window->txtNotes->setPlainText(QStringLiteral("Dentist, back at 3"));
    window->cmdUpdate->click();
    EXPECT_EQ(StoredNotes(out), QStringLiteral("Dentist, back at 3"));
    EXPECT_FALSE(window->Modified);
    // Saving notes is no check-in, so Zoe stays in the list.
    EXPECT_EQ(Names(window->lstOut), QStringList{QStringLiteral("Adams, Zoe")});
    int checkOuts = 0;
    // A counter stands in for the real window. The ID 0 says that no record is handed over, and
    // the returned expression counts the call and reports success at once.
    Windows::SetOpener(WindowId::CheckOut, [&checkOuts](QWidget*, qint64 id) {
        EXPECT_EQ(id, 0);
        return ++checkOuts > 0;
    });
    window->cmdCheckOut->click();
    EXPECT_EQ(checkOuts, 1);
}

}  // namespace
