// The medication records window on the database, offscreen: it opens only
// with the medical right and closes when activated without it; choosing a
// person lists the person's rows, a row loads into the form and saves back
// enciphered; a cancelled pick empties the list.

#include "data/Cipher.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmMedication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Column 1 holds the medication name. The rows are read top to bottom, so comparing the result
// checks the order as well as the names. The placeholder row counts as an ordinary name here.
QStringList MedicationNames(const QTreeWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(1);
    return names;
}

// Gives each test a signed-in user with the medical right, one staff person, and one enciphered
// medication row for that person. The tests reach the window through the registered opener, as the
// program does, and then work on its widgets directly.
class MedicationWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the records below go into the database it
        // prepares. TearDown mirrors this and runs the base part last.
        DatabaseTest::SetUp();
        Data::CurrentUserID = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("nina")},
                                                                    {QStringLiteral("Fullname"), QStringLiteral("Nina Nurse")}});
        // Without this right Windows::Open refuses the window, so a test that wants the refusal
        // has to clear it again before opening.
        Data::MedicalPriv = true;
        person_ = TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Cam")},
                                                         {QStringLiteral("Lastname"), QStringLiteral("Per")},
                                                         {QStringLiteral("StaffType"), 1}});
        // The key is derived from the person's id, so the person has to be inserted before
        // anything can be enciphered for them.
        const QString key = People::BuildCipherKey(person_);
        // The name is enciphered with a last argument of true and the dose with false. Reading a
        // value back needs the same key and the same flag, which is why the tests decipher the
        // stored name with true.
        medId_ = TestDB::InsertRecord(ItemType::Medication,
                                      {{QStringLiteral("StaffID"), Data::Id(person_)},
                                       {QStringLiteral("Medication"), Data::EncipherText(QStringLiteral("Zyrtec"), key, true)},
                                       {QStringLiteral("Dose"), Data::EncipherText(QStringLiteral("10 mg"), key, false)},
                                       {QStringLiteral("StartDate"), QDateTime(QDate(2026, 7, 1), QTime(0, 0))},
                                       {QStringLiteral("EndDate"), QDateTime(QDate(2026, 7, 10), QTime(0, 0))},
                                       {QStringLiteral("Breakfast"), 1}});
        frmMedication::RegisterOpener();
    }

    // Cleans up after a test that left its window open as well as one that closed it. The window
    // goes before the openers and the database, so nothing of it outlives what it works on.
    void TearDown() override
    {
        // OpenInstance is null when the test has already closed its window, and the block is then
        // skipped. The QPointer turns null if close() itself destroys the window, which makes the
        // delete below harmless in that case.
        if (QPointer<frmMedication> open = frmMedication::OpenInstance()) {
            open->close();
            delete open.data();
        }
        // Runs events still queued by the test while the database is there to serve them.
        QApplication::processEvents();
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // Opens the window through the registered opener and lets its first events run. The checks do
    // not stop the test, since a gtest ASSERT cannot be used in a function that returns a value,
    // so callers assert that the pointer is not null before using it.
    frmMedication* Open()
    {
        EXPECT_TRUE(Windows::Open(WindowId::Medication));
        QApplication::processEvents();
        frmMedication* window = frmMedication::OpenInstance();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Replaces the window's person picker with a fixed answer and clicks the select button, so no
    // dialog appears. An empty optional plays the cancelled pick.
    void Choose(frmMedication* window, std::optional<qint64> person)
    {
        // The answer is captured by value because the window keeps the function after this method
        // has returned.
        window->PickPerson = [person] { return person; };
        window->cmdSelect->click();
    }

    // Reads the name column of the fixture's row straight from the database, past the window. The
    // text comes back still enciphered, and the caller deciphers it.
    QString StoredName()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Medication FROM medication WHERE MedID=?"),
                                    {Data::Id(medId_)}));
        return rows.Column(0).StringValue();
    }

    qint64 person_ = 0;
    qint64 medId_ = 0;
};

TEST_F(MedicationWindowTest, OpensOnlyWithTheMedicalRightAndClosesWhenActivatedWithoutIt)
{
    // SetUp has already registered the opener and granted the right, so clearing it here leaves
    // the missing right as the reason for the refusal.
    Data::MedicalPriv = false;
    EXPECT_FALSE(Windows::Open(WindowId::Medication));
    EXPECT_EQ(frmMedication::OpenInstance(), nullptr);

    Data::MedicalPriv = true;
    frmMedication* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Medications"));
    EXPECT_EQ(window->lstMedications->topLevelItemCount(), 0);
    // These controls need a chosen person or a loaded row, and neither exists yet. The explicit
    // list type brings the different widget classes to a common pointer type, and the object name
    // tells which one failed.
    for (QWidget* control : std::initializer_list<QWidget*>{window->txtMedication, window->txtStartDate, window->cmdSave,
                                                            window->cmdDelete, window->cmdAdd, window->cmdViewStaff})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(window->cmdSelect->isEnabled());
    // isHidden reports whether the widget itself was hidden, whatever the state of its parent
    // window.
    EXPECT_TRUE(window->txtPRNInfo->isHidden());

    // A login without the right: the window closes when it is next activated.
    Data::MedicalPriv = false;
    // The handler is called directly, so the test does not depend on the platform activating an
    // offscreen window. The instance is checked after the events have run.
    window->Event_Activate();
    QApplication::processEvents();
    EXPECT_EQ(frmMedication::OpenInstance(), nullptr);
}

TEST_F(MedicationWindowTest, APersonsRowLoadsIntoTheFormAndSavesBackEnciphered)
{
    frmMedication* window = Open();
    ASSERT_NE(window, nullptr);
    Choose(window, person_);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Medications for ")));
    EXPECT_TRUE(window->cmdAdd->isEnabled());
    ASSERT_EQ(MedicationNames(window->lstMedications), QStringList{QStringLiteral("Zyrtec")});

    // Making the row current also selects it, and that loads it into the form.
    window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(0));
    EXPECT_EQ(window->txtMedication->text(), QStringLiteral("Zyrtec"));
    EXPECT_EQ(window->txtDose->text(), QStringLiteral("10 mg"));
    // The stored midnight of 10 July 2026 appears as a date alone, with no leading zero on the
    // month.
    EXPECT_EQ(window->txtEndDate->text(), QStringLiteral("7/10/2026"));
    EXPECT_TRUE(window->chBreakfast->isChecked());
    // Loading writes into the same fields that mark edits. The flag has to be clear afterwards, or
    // merely looking at a row would raise the save question.
    EXPECT_FALSE(window->State.Modified);

    window->txtMedication->setText(QStringLiteral("Claritin"));
    window->txtEndDate->setText(QStringLiteral("7/12/2026"));
    // Text set by the program counts as an edit just like typing, which lets the tests make edits
    // with setText.
    EXPECT_TRUE(window->State.Modified);
    window->cmdSave->click();
    EXPECT_FALSE(window->State.Modified);
    EXPECT_EQ(MedicationNames(window->lstMedications), QStringList{QStringLiteral("Claritin")});
    // The list could show the new name without it having been stored properly. Deciphering the
    // database value with the person's key proves that the save enciphered it with that key and
    // flag.
    EXPECT_EQ(Data::DecipherText(StoredName(), People::BuildCipherKey(person_), true), QStringLiteral("Claritin"));

    // A refused save keeps the edits.
    window->txtEndDate->setText(window->txtStartDate->text());
    {
        // The scripted answer must be in place before the click, because the message box is raised
        // and answered inside it. The end date now equals the start date, 7/1/2026 for both, and
        // that is refused.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Medication record cannot be saved:"), 1, kIconStop);
        window->cmdSave->click();
    }
    // The flag staying set is also what makes the close button below ask its question.
    EXPECT_TRUE(window->State.Modified);

    // Closing asks first; "Cancel" closes without saving.
    {
        ScopedPrompter prompter;
        // The number 3 is the answer for Cancel and 1 is the answer for the first choice.
        prompter->Expect(QStringLiteral("Do you want to save the updated medication?"), 3, kIconQuestion);
        window->cmdClose->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(frmMedication::OpenInstance(), nullptr);
}

TEST_F(MedicationWindowTest, ACancelledPickEmptiesTheListAndAPersonWithoutRowsShowsThePlaceholder)
{
    frmMedication* window = Open();
    ASSERT_NE(window, nullptr);
    Choose(window, person_);
    // A row is loaded first, so that the empty form checked below results from the cancelled pick
    // and not from a window that never held anything.
    window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(0));
    ASSERT_TRUE(window->txtMedication->isEnabled());

    Choose(window, std::nullopt);
    // A PID of 0 stands for no person, and with none chosen there is nobody to add a row for.
    EXPECT_EQ(window->PID, 0);
    EXPECT_EQ(window->lstMedications->topLevelItemCount(), 0);
    EXPECT_FALSE(window->txtMedication->isEnabled());
    EXPECT_TRUE(window->txtMedication->text().isEmpty());
    EXPECT_FALSE(window->cmdAdd->isEnabled());
    EXPECT_FALSE(window->State.Loaded);

    // This person has no medication rows, so the list shows its placeholder.
    const qint64 nobody = TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Lastname"), QStringLiteral("None")}});
    Choose(window, nobody);
    ASSERT_EQ(MedicationNames(window->lstMedications), QStringList{QStringLiteral("No Medications")});
    // The placeholder can be made current like a real row, but it must not enable the form, as
    // there is no record behind it.
    window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(0));
    EXPECT_FALSE(window->txtMedication->isEnabled());

    // Adding lists and loads the new row, ready to be filled in.
    window->cmdAdd->click();
    // The count stays at 1 because the new row takes the place of the placeholder instead of
    // joining it.
    EXPECT_EQ(window->lstMedications->topLevelItemCount(), 1);
    EXPECT_TRUE(window->State.Loaded);
    EXPECT_TRUE(window->txtMedication->isEnabled());
    // A fresh row holds no edits yet, so leaving it at once would raise no save question.
    EXPECT_FALSE(window->State.Modified);
}

TEST_F(MedicationWindowTest, PickingAnotherRowAsksAboutTheEditsAndDeletingAsksWithTheTypedName)
{
    const QString key = People::BuildCipherKey(person_);
    // Lunch is set here and Breakfast in the fixture's row, so the check boxes show which of the
    // two is loaded.
    TestDB::InsertRecord(ItemType::Medication,
                         {{QStringLiteral("StaffID"), Data::Id(person_)},
                          {QStringLiteral("Medication"), Data::EncipherText(QStringLiteral("Tylenol"), key, true)},
                          {QStringLiteral("Lunch"), 1}});
    frmMedication* window = Open();
    ASSERT_NE(window, nullptr);
    Choose(window, person_);
    ASSERT_EQ(MedicationNames(window->lstMedications), (QStringList{QStringLiteral("Zyrtec"), QStringLiteral("Tylenol")}));
    window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(0));
    window->txtMedication->setText(QStringLiteral("Not kept"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 3, kIconQuestion);
        // The question comes up while the current row changes, so the prompter has to surround
        // this call.
        window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(1));
    }
    EXPECT_EQ(window->txtMedication->text(), QStringLiteral("Tylenol"));
    EXPECT_TRUE(window->chLunch->isChecked());
    EXPECT_FALSE(window->State.Modified);
    // Answer 3 dropped the edit and still moved to the row picked, so the first row keeps its
    // stored name.
    EXPECT_EQ(Data::DecipherText(StoredName(), key, true), QStringLiteral("Zyrtec"));

    // The edit is left unsaved on purpose. The delete question must quote the text in the field,
    // not the stored "Tylenol".
    window->txtMedication->setText(QStringLiteral("As typed"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete As typed?"), 1, kIconQuestion);
        window->cmdDelete->click();
    }
    // The loaded row is the one deleted, whatever its name field says, and no row takes its place
    // in the form.
    EXPECT_EQ(MedicationNames(window->lstMedications), QStringList{QStringLiteral("Zyrtec")});
    EXPECT_FALSE(window->State.Loaded);
    EXPECT_FALSE(window->txtMedication->isEnabled());
    EXPECT_TRUE(window->txtMedication->text().isEmpty());
}

// A cleared selection leaves no row in the fields: they are empty and
// disabled and the window shows no MedID.
TEST_F(MedicationWindowTest, ClearingTheListSelectionEmptiesTheForm)
{
    frmMedication* window = Open();
    ASSERT_NE(window, nullptr);
    Choose(window, person_);
    window->lstMedications->setCurrentItem(window->lstMedications->topLevelItem(0));
    ASSERT_EQ(window->txtMedication->text(), QStringLiteral("Zyrtec"));
    // State.Key carries the MedID of the loaded row and drops to 0 when none is loaded.
    ASSERT_EQ(window->State.Key, medId_);

    // In Qt, clearSelection leaves the current item as it was. The window therefore has to react
    // to the selection itself, as a change of current item never comes.
    window->lstMedications->clearSelection();
    EXPECT_EQ(window->State.Key, 0);
    EXPECT_FALSE(window->State.Loaded);
    EXPECT_EQ(window->txtMedication->text(), QString());
    EXPECT_FALSE(window->txtMedication->isEnabled());
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->State.Modified);
}

}  // namespace
