// The check-out window on the database, offscreen: opened by WindowId from
// the check-in window, a person picked or scanned, a reason chosen, OK writing
// the open row and closing; the scan field's beeps for a text that names
// nobody; a person out already; OK without a reason or a person; Cancel with
// unsaved input.

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "events/EditorCampers.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmCheckOut.h"
#include "ui/controls/Canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Returns the new row's ID. A failed insert is reported without stopping the test.
qint64 MakeCheckOutWindowRow(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Returns the first column of the first row as a number. No row at all gives -1, which cannot be
// mistaken for a count of 0.
qint64 CountRows(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

// Replaces the field's text in one go and then sends a single key press, much as a scanner ends
// its input. Return carries "\r" as its text and Enter none, so the field has to go by the key.
// The key is fully handled when this returns.
void TypeInto(QLineEdit* field, const QString& text, Qt::Key end = Qt::Key_Return)
{
    field->setText(text);
    QKeyEvent press(QEvent::KeyPress, end, Qt::NoModifier, end == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(field, &press);
}

// Ann is logged in and Sam is the person to check out. Sam's barcode lets the scan test find him,
// and beeps are counted instead of sounded.
class CheckOutWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ann_ = MakeCheckOutWindowRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                      {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        Data::CurrentUserID = ann_;
        Data::BunkWord = QStringLiteral("Cabin");
        sam_ = MakeCheckOutWindowRow(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Sam")},
                                                       {QStringLiteral("Lastname"), QStringLiteral("Lee")},
                                                       {QStringLiteral("Barcode"), 123},
                                                       {QStringLiteral("StaffType"), 1}});
        // TearDown clears the openers, so the window has to be registered again for each test.
        frmCheckOut::RegisterOpener();
        // The function holds a pointer to this fixture. TearDown must replace it before the
        // fixture is destroyed, or a later beep would write to a dead object.
        Events::SetScanAlert([this] { ++beeps_; });
    }

    void TearDown() override
    {
        // The check-in window is covered too, because one test starts from it. The casts give the
        // list a single element type.
        for (QWidget* open : {static_cast<QWidget*>(frmCheckOut::OpenInstance()),
                              static_cast<QWidget*>(frmCheckIn::OpenInstance())}) {
            if (!open) continue;
            // If closing already deletes the window, this pointer becomes null and the delete
            // below does nothing.
            QPointer<QWidget> window = open;
            window->close();
            delete window.data();
        }
        Events::SetScanAlert([] { QApplication::beep(); });
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // The window as an opener shows it, with the picker answering `pick`.
    frmCheckOut* Open(std::optional<qint64> pick = std::nullopt)
    {
        EXPECT_TRUE(Windows::Open(WindowId::CheckOut));
        frmCheckOut* window = frmCheckOut::OpenInstance();
        EXPECT_NE(window, nullptr);
        // Replaces the picker, so a click on cmdSelectPerson gets its answer at once. An empty
        // value stands for a cancelled choice. It is captured by value because the function
        // outlives this call.
        window->PickPerson = [pick] { return pick; };
        QApplication::processEvents();
        return window;
    }

    // InByUserID 0 marks a person who has not been checked in again, so this counts the people
    // out.
    qint64 OpenRows()
    {
        return CountRows(QStringLiteral("SELECT COUNT(*) FROM outofcamp WHERE InByUserID=0"));
    }

    qint64 ann_ = 0, sam_ = 0;
    int beeps_ = 0;
};

TEST_F(CheckOutWindowTest, CheckInsCheckOutOpensOneWindowInItsStartState)
{
    frmCheckIn* checkIn = frmCheckIn::Instance();
    checkIn->show();
    QApplication::processEvents();
    // Goes through the opener registered in SetUp, so this covers the link between the two windows
    // and not just the second window.
    checkIn->cmdCheckOut->click();
    QPointer<frmCheckOut> window = frmCheckOut::OpenInstance();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Leave Camp or Activities"));
    EXPECT_EQ(window->chInCamp->text(), QStringLiteral("In camp but not at Cabin or activities"));
    EXPECT_EQ(window->PID, 0);
    EXPECT_FALSE(window->cvScan->isVisible());
    // Nothing can be entered or saved until a person is chosen; the button for choosing one is the
    // way out of this state.
    for (QWidget* control : std::initializer_list<QWidget*>{window->txtNotes, window->optReason[0],
                                                            window->optReason[3], window->chInCamp, window->cmdSave})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(window->cmdSelectPerson->isEnabled());

    // Opening again brings up the same window; after it closed, a fresh one.
    EXPECT_TRUE(Windows::Open(WindowId::CheckOut));
    EXPECT_EQ(frmCheckOut::OpenInstance(), window.data());
    // Nothing has been entered, so no question is scripted for this close.
    window->cmdClose->click();
    QApplication::processEvents();
    EXPECT_EQ(frmCheckOut::OpenInstance(), nullptr);
}

TEST_F(CheckOutWindowTest, PickAReasonAndOKChecksThePersonOutAndCloses)
{
    QPointer<frmCheckOut> window = Open(sam_);
    window->cmdSelectPerson->click();
    EXPECT_EQ(window->PID, sam_);
    EXPECT_TRUE(window->txtName->text().startsWith(QStringLiteral("Sam Lee"))) << window->txtName->text().toStdString();
    EXPECT_EQ(window->txtOutBy->text(), QStringLiteral("Ann Office"));
    // Kept to compare with the stored moment after OK, when the form is gone.
    const QString shown = window->txtOutDate->text();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(window->cmdSave->isEnabled());

    // A reason sets both the notes and the box. The second choice must replace the text and clear
    // the box again, which shows that neither is left over from the first.
    window->optReason[1]->click();
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Medical - Admitted"));
    EXPECT_TRUE(window->chInCamp->isChecked());
    window->optReason[3]->click();
    EXPECT_EQ(window->txtNotes->toPlainText(), QStringLiteral("Out of camp: "));
    EXPECT_FALSE(window->chInCamp->isChecked());
    // The reason supplies the opening words and the user completes them; the row must hold the
    // completed text.
    window->txtNotes->setPlainText(QStringLiteral("Out of camp: dentist"));
    window->cmdSave->click();
    QApplication::processEvents();
    // The window may be deleted or just hidden; both count as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(frmCheckOut::OpenInstance(), nullptr);

    Data::RowSet row;
    // There is no WHERE, so the row count also proves that OK wrote one row and not two.
    ASSERT_TRUE(Data::SQLSelect(row, QStringLiteral("SELECT * FROM outofcamp"), {}));
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("StaffID")).IntegerValue(), sam_);
    EXPECT_EQ(row.Column(QStringLiteral("Notes")).StringValue(), QStringLiteral("Out of camp: dentist"));
    EXPECT_EQ(row.Column(QStringLiteral("InCamp")).IntegerValue(), 0);
    EXPECT_EQ(row.Column(QStringLiteral("OutByUserID")).IntegerValue(), ann_);
    // The moment stored is the one the form showed when Sam was picked.
    EXPECT_EQ(DateTimeText(row.Column(QStringLiteral("OutDate")).DateTimeValue()), shown);
    // The check-out also leaves one entry in the log, found by its item type.
    EXPECT_EQ(CountRows(QStringLiteral("SELECT COUNT(*) FROM log WHERE ItemType=?"), {Data::Id(ItemType::OutOfCamp)}),
              1);
}

TEST_F(CheckOutWindowTest, ScanningFindsThePersonOrBeepsAndWaitsForTheNextScan)
{
    QPointer<frmCheckOut> window = Open();
    window->cmdScanID->click();
    EXPECT_TRUE(window->cvScan->isVisible());

    // Typing without Return does nothing.
    window->txtScanID->setText(QStringLiteral("c12"));
    EXPECT_EQ(window->PID, 0);

    // Sam's barcode is stored as the number 123, and the scanned text has a "c" in front of it. A
    // hit empties the field and closes the scan area.
    TypeInto(window->txtScanID, QStringLiteral("c123"));
    EXPECT_EQ(window->PID, sam_);
    EXPECT_TRUE(window->txtScanID->text().isEmpty());
    EXPECT_FALSE(window->cvScan->isVisible());
    EXPECT_TRUE(window->txtName->text().startsWith(QStringLiteral("Sam Lee")));
    EXPECT_TRUE(window->cmdSave->isEnabled());
    EXPECT_EQ(beeps_, 0);

    // A name that matches nobody: three beeps, an empty field, the area open.
    window->cmdScanID->click();
    // Ends with Enter instead of Return, so both keys are shown to finish a scan.
    TypeInto(window->txtScanID, QStringLiteral("Nobody Here"), Qt::Key_Enter);
    EXPECT_EQ(beeps_, 3);
    // A failed scan drops the earlier choice, so Sam cannot be checked out by mistake for somebody
    // who was not found.
    EXPECT_EQ(window->PID, 0);
    EXPECT_TRUE(window->txtScanID->text().isEmpty());
    EXPECT_TRUE(window->cvScan->isVisible());

    // The form still shows Sam, but nobody is chosen: OK writes no row.
    window->optReason[0]->click();
    {
        ScopedPrompter prompter;
        // A reason is chosen by now, so the missing person is the one thing left to refuse.
        prompter->Expect(QStringLiteral("Select the person who is leaving"), 1, kIconStop);
        window->cmdSave->click();
    }
    EXPECT_EQ(CountRows(QStringLiteral("SELECT COUNT(*) FROM outofcamp")), 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CheckOutWindowTest, APersonOutAlreadyLeavesOKDisabledAndOKNeedsAReason)
{
    // Just StaffID is given, so the row is open and Sam counts as out before the window appears.
    MakeCheckOutWindowRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), sam_}});
    const qint64 zoe = MakeCheckOutWindowRow(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Zoe")},
                                                               {QStringLiteral("Lastname"), QStringLiteral("Adams")},
                                                               {QStringLiteral("StaffType"), 1}});
    // Back already: no open row.
    MakeCheckOutWindowRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), zoe}, {QStringLiteral("InByUserID"), ann_}});
    QPointer<frmCheckOut> window = Open(sam_);
    {
        ScopedPrompter prompter;
        // The middle of the message is not fixed here, so its beginning is scripted and its end is
        // checked afterwards.
        prompter->ExpectPrefix(QStringLiteral("Sam Lee"), 1, kIconCaution);
        window->cmdSelectPerson->click();
        // An ASSERT, because the next line reads the first entry and needs it to exist.
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Message.endsWith(QStringLiteral(" is already checked out")));
    }
    // The form is filled and its notes can be edited, but OK stays off so that no second open row
    // can be written for Sam.
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_TRUE(window->txtNotes->isEnabled());

    // Swaps the answer on the open window: Zoe has a closed row, which must not block a new
    // check-out.
    window->PickPerson = [zoe] { return std::optional<qint64>(zoe); };
    window->cmdSelectPerson->click();
    EXPECT_TRUE(window->cmdSave->isEnabled());
    // The in-camp box alone is no reason.
    window->chInCamp->setChecked(true);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select the reason"), 1, kIconStop);
        window->cmdSave->click();
    }
    // A cancelled picker leaves the form as it was.
    window->PickPerson = [] { return std::optional<qint64>(); };
    window->cmdSelectPerson->click();
    // The choice is dropped although the name stays on the form, so the shown name is no proof
    // that somebody is chosen.
    EXPECT_EQ(window->PID, 0);
    EXPECT_TRUE(window->txtName->text().startsWith(QStringLiteral("Zoe Adams")));
    // The one open row is Sam's from the start; Zoe's is closed and nothing was added.
    EXPECT_EQ(OpenRows(), 1);
}

TEST_F(CheckOutWindowTest, CancelAsksAboutUnsavedInputAndSaveGoesBackToTheForm)
{
    QPointer<frmCheckOut> window = Open(sam_);
    window->cmdSelectPerson->click();
    // Choosing a reason fills in the notes, and this input is what makes the close ask.
    window->optReason[2]->click();
    {
        ScopedPrompter prompter;
        // Answer 1 leads back to the form and writes nothing by itself; answer 3 below closes and
        // drops the input.
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 1, kIconQuestion);
        window->cmdClose->click();
    }
    EXPECT_TRUE(window->isVisible());
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 3, kIconQuestion);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.data(), &escape);
    }
    QApplication::processEvents();
    EXPECT_EQ(frmCheckOut::OpenInstance(), nullptr);
    // Neither answer may have written a row.
    EXPECT_EQ(CountRows(QStringLiteral("SELECT COUNT(*) FROM outofcamp")), 0);
}

}  // namespace
