// The medication import: new and found rows whose texts decipher back under
// the person's key, the lines of one medication setting exactly their times,
// a re-import with another time, bad lines told with their numbers and
// nothing written, and the refusal without the rights.

#include "integration/MedicationImport.h"

#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The question and the closing text are compared whole, so a change of wording in the import has
// to be made here too.
const QString kMedQuestion =
    QStringLiteral("Ready to import? Your CSV file needs the following columns with a header row that will be ignored:");
const QString kMedBadLines = QStringLiteral(
    "Cannot import medications because the following errors. Correct the import data and try again.");
const QByteArray kMedHeading = "Person,Last,First,MedID,Name,Dose,Time,Start,End,Notes\n";

// One medication row as the tests compare it, its texts deciphered.
struct ImportedMed {
    // The defaults are what Med gives for a number without a row: a StaffID of 0, empty texts and
    // no times.
    qint64 StaffID = 0;
    QString Name, Dose, Notes;
    QString Times;  // the set time columns' initials: B L D T P
    QDate Start, End;
    qint64 Seq = 0;
};

class MedicationImportTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the inserts below need its database.
        DatabaseTest::SetUp();
        Data::CurrentUserID = 1;
        // The import asks for both rights; the test of the refusal takes one of them away again.
        Data::AdminPriv = Data::MedicalPriv = true;
        ann_ = TestDB::InsertRecord(ItemType::Staff, {{"Firstname", "Ann"}, {"Lastname", "Lee"}, {"ExternalID", 501}});
        bo_ = TestDB::InsertRecord(ItemType::Staff, {{"Firstname", "Bo"}, {"Lastname", "Ray"}, {"ExternalID", 502}});
        // Cy is not active. His ID and last name match in the file that names him, so it is the
        // Active column that makes his line bad.
        TestDB::InsertRecord(ItemType::Staff,
                             {{"Firstname", "Cy"}, {"Lastname", "Old"}, {"ExternalID", 503}, {"Active", 0}});
    }

    // Runs the command on the file, answering the question with Next and
    // expecting the closing message; gives its explanation.
    QString Run(const QByteArray& contents, const QString& closing, int icon)
    {
        // The directory and its file are removed when Run returns, which is after the import has
        // read them.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("meds.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing writes out the buffered bytes before the import opens the same path.
        file.close();
        ScopedFileChooser chooser;
        chooser->Answer(path);
        ScopedPrompter prompter;
        // The answers have to be in place before the command starts. They are used in this order:
        // 1 takes the action button of the question, and the second 1 closes the final message.
        prompter->Expect(kMedQuestion, 1, kIconQuestion);
        prompter->Expect(closing, 1, icon);
        MedicationImport::ImportMedications();
        // The last message seen is the closing one, and its explanation carries the list of bad
        // lines that the tests compare.
        return prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
    }

    // The row of the medication number, deciphered under its person's key.
    ImportedMed Med(qint64 externalMedId)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM medication WHERE ExternalMedID=?"),
                                    {Data::Id(externalMedId)}));
        ImportedMed med;
        // A missing row gives the blank record, so a test can compare it without a separate check.
        if (rows.AfterLastRow()) return med;
        EXPECT_EQ(rows.RowCount(), 1);
        med.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        // The key is built from the StaffID in the row itself, so texts enciphered under another
        // person's key would not come back readable.
        const QString key = People::BuildCipherKey(med.StaffID);
        // The flag has to match the one used when enciphering: true for the medication name, as in
        // the row the first test inserts, and false for dose and notes.
        med.Name = Data::DecipherText(rows.Column(QStringLiteral("Medication")).StringValue(), key, true);
        med.Dose = Data::DecipherText(rows.Column(QStringLiteral("Dose")).StringValue(), key, false);
        med.Notes = Data::DecipherText(rows.Column(QStringLiteral("Notes")).StringValue(), key, false);
        const char* columns[] = {"Breakfast", "Lunch", "Dinner", "BedTime", "PRN"};
        const char* marks[] = {"B", "L", "D", "T", "P"};
        // The two arrays are paired by index, so their order must stay the same. A row with
        // Breakfast and Dinner set gives "BD".
        for (int i = 0; i < 5; ++i)
            if (rows.Column(QLatin1String(columns[i])).BooleanValue()) med.Times += QLatin1String(marks[i]);
        med.Start = rows.Column(QStringLiteral("StartDate")).DateTimeValue().date();
        med.End = rows.Column(QStringLiteral("EndDate")).DateTimeValue().date();
        med.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
        return med;
    }

    qint64 MedCount()
    {
        return Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM medication"))
            .toLongLong();
    }

    qint64 ann_ = 0, bo_ = 0;
};

TEST_F(MedicationImportTest, NewAndFoundRowsDecipherBackAndTheLinesSetExactlyTheirTimes)
{
    const QString annKey = People::BuildCipherKey(ann_);
    // This row differs from the file in its name, time, start and Seq, and holds a PRNInfo for
    // which the file has no column. The checks can thus tell replaced, cleared and untouched
    // values apart.
    TestDB::InsertRecord(ItemType::Medication,
                         {{"StaffID", ann_}, {"ExternalMedID", 900}, {"Medication", Data::EncipherText("Old", annKey, true)},
                          {"Lunch", 1}, {"PRNInfo", "kept"}, {"Seq", 2}, {"StartDate", "2026-06-01 00:00:00"}});
    // One character more than the 150 that are kept, so the text is cut and gets the
    // "...(truncated)" ending.
    const QString notes151 = QString(151, QLatin1Char('n'));
    // Two lines name medication 900, with a blank line between them. "lee" and "dinner" in small
    // letters must match all the same, and the quoted comma belongs to the name.
    const QByteArray file = kMedHeading +
                            "501,Lee,Ann,900,Ibuprofen,200 mg,Breakfast,7/1/2026,7/14/2026,with food\n"
                            "\n"
                            "501,lee,Ann,900,\"Ibuprofen, forte\",400 mg,dinner,,7/20/2026," +
                            notes151.toUtf8() + "\n"
                            "502,Ray,Bo,901,Inhaler,2 puffs,AsNeeded,7/2/2026,7/3/2026,\n";
    // The count is of lines, not of rows: three lines went into two medications.
    Run(file, QStringLiteral("Imported 3 Medications"), kIconNote);

    const ImportedMed found = Med(900);
    EXPECT_EQ(found.StaffID, ann_);
    // Where both lines fill a cell the later one wins, for the name as for the dose.
    EXPECT_EQ(found.Name, QStringLiteral("Ibuprofen, forte"));
    EXPECT_EQ(found.Dose, QStringLiteral("400 mg"));
    EXPECT_EQ(found.Notes, QString(150, QLatin1Char('n')) + QStringLiteral("...(truncated)"));
    EXPECT_EQ(found.Times, QStringLiteral("BD"));  // Lunch, named by no line, is cleared
    EXPECT_EQ(found.Start, QDate(2026, 7, 1));     // the empty start of the later line left it
    EXPECT_EQ(found.End, QDate(2026, 7, 20));
    // Seq began at 2 and rose by one for each of the two lines.
    EXPECT_EQ(found.Seq, 4);
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("PRNInfo"),
                                   QStringLiteral("SELECT PRNInfo FROM medication WHERE ExternalMedID=900"))
                  .toString(),
              QStringLiteral("kept"));

    const ImportedMed added = Med(901);
    EXPECT_EQ(added.StaffID, bo_);
    EXPECT_EQ(added.Name, QStringLiteral("Inhaler"));
    EXPECT_EQ(added.Dose, QStringLiteral("2 puffs"));
    EXPECT_EQ(added.Notes, QString());
    EXPECT_EQ(added.Times, QStringLiteral("P"));
    EXPECT_EQ(added.Start, QDate(2026, 7, 2));
    EXPECT_EQ(MedCount(), 2);
}

// Times are replaced by an import, not added to those of the import before; otherwise the second
// run would leave "LT".
TEST_F(MedicationImportTest, AReimportWithAnotherTimeReplacesTheTime)
{
    Run(kMedHeading + "501,Lee,Ann,910,Vitamin D,1 tab,Lunch,7/1/2026,7/31/2026,\n",
        QStringLiteral("Imported 1 Medications"), kIconNote);
    EXPECT_EQ(Med(910).Times, QStringLiteral("L"));
    Run(kMedHeading + "501,Lee,Ann,910,Vitamin D,1 tab,Bedtime,7/1/2026,7/31/2026,\n",
        QStringLiteral("Imported 1 Medications"), kIconNote);
    EXPECT_EQ(Med(910).Times, QStringLiteral("T"));
    EXPECT_EQ(Med(910).Name, QStringLiteral("Vitamin D"));
    EXPECT_EQ(MedCount(), 1);
    // A file with nothing but its heading is no error: it closes with the normal note and a count
    // of 0.
    Run(kMedHeading, QStringLiteral("Imported 0 Medications"), kIconNote);
}

TEST_F(MedicationImportTest, BadLinesAreToldWithTheirNumbersAndNothingIsWritten)
{
    // Bo owns 950, so Ann's line for it clashes with the database. The later case with 960 clashes
    // with the good line of the same file instead, before any row of it exists.
    TestDB::InsertRecord(ItemType::Medication, {{"StaffID", bo_}, {"ExternalMedID", 950}});
    const QByteArray good = "501,Lee,Ann,960,Aspirin,1,Lunch,7/1/2026,7/2/2026,\n";
    struct Case {
        const char* name;
        QByteArray line;
        QString reason;
    };
    // The names in a reason come from the file's cells, hence "Ann Ray" for Ann Lee's ID.
    // 4294967296 is one above the highest ID accepted. A line with several faults tells them all
    // in one reason, joined by "; ".
    const std::vector<Case> cases = {
        {"last name differs", "501,Ray,Ann,961,A,1,Lunch,,,", "Ann Ray (Last name doesn't match ID, or invalid ID)"},
        {"person not active", "503,Old,Cy,961,A,1,Lunch,,,", "Cy Old (Last name doesn't match ID, or invalid ID)"},
        {"person ID 0", "0,Lee,Ann,961,A,1,Lunch,,,", "External Person ID: the ID 0 is not above 0"},
        {"medication ID empty", "501,Lee,Ann,,A,1,Lunch,,,", "Medication ID: the ID is empty"},
        {"medication ID wider than its column", "501,Lee,Ann,4294967296,A,1,Lunch,,,",
         "Medication ID: the ID 4294967296 is above 4294967295"},
        {"bad dates and time", "501,Lee,Ann,961,A,1,Breakfest,31/31/2026,x,",
         "Ann Lee (Invalid Start Date 31/31/2026; Ann Lee (Invalid End Date x; "
         "Ann Lee (Invalid delivery time: Breakfest)"},
        {"medication of another person", "501,Lee,Ann,950,A,1,Lunch,,,",
         "Ann Lee (Medication ID 950 belongs to another person)"},
        {"another person's line of a new medication", "502,Ray,Bo,960,A,1,Dinner,,,",
         "Bo Ray (Medication ID 960 belongs to another person)"},
        {"name too long to encipher", "501,Lee,Ann,961," + QByteArray(200, 'm') + ",1,Lunch,,,",
         "Ann Lee (Medication Name is too long to be stored enciphered)"},
        {"eleven cells", "501,Lee,Ann,961,A,1,Lunch,,,a,b", "11 columns found, 10 expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString told = Run(kMedHeading + good + c.line + "\n", kMedBadLines, kIconStop);
        EXPECT_EQ(told, QStringLiteral("Line 3: ") + c.reason);
        EXPECT_EQ(MedCount(), 1);
    }
}

// Between the check and the write another user gives a medication of the
// file to Bo, or edits it where it stays Ann's (its Seq moves on): either
// way the import writes nothing.
TEST_F(MedicationImportTest, AChangeByAnotherUserAfterTheCheckWritesNothing)
{
    struct Case {
        const char* what;
        QString change;
    };
    // Each change is a piece of a SET clause. The first changes the owner, the second leaves it,
    // so a check of the owner alone would miss the second.
    const Case cases[] = {
        {"given to another person", QStringLiteral("StaffID=%1").arg(bo_)},
        {"edited, its owner kept", QStringLiteral("Lunch=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM medication"));
        const qint64 med = TestDB::InsertRecord(ItemType::Medication, {{"StaffID", ann_}, {"ExternalMedID", 970}});
        // The hook runs after the import has decided what to write, which is when a change by
        // another user can no longer be seen by the check.
        Data::SetBeforeDecidedWriteHook([&](const QString&) {
            TestDB::AdminExecute(
                QStringLiteral("UPDATE medication SET %1, Seq=Seq+1 WHERE MedID=%2").arg(c.change).arg(med));
        });
        const qint64 seq = Med(970).Seq;
        // The new medication 971 stands before the changed 970, so a count of 1 afterwards shows
        // that the line before the clash was not kept.
        Run(kMedHeading + "501,Lee,Ann,971,A,1,Lunch,,,\n501,Lee,Ann,970,B,1,Dinner,,,\n",
            QStringLiteral("Another user changed the people or medications of the file while it was imported; "
                           "nothing was imported. Please try again."),
            kIconStop);
        // The hook refers to variables of this loop pass, so it has to be removed before they go.
        Data::SetBeforeDecidedWriteHook({});
        EXPECT_EQ(MedCount(), 1);
        EXPECT_EQ(Med(970).Seq, seq + 1) << "only the other user's change";
        // A write by the import would have left exactly Dinner set.
        EXPECT_NE(Med(970).Times, QStringLiteral("D"));
    }
}

TEST_F(MedicationImportTest, TheRightsAreCheckedByTheImport)
{
    // The administrator right stays, so this shows that it is not enough by itself. No question is
    // scripted, as the refusal has to come before it.
    Data::MedicalPriv = false;
    ScopedFileChooser chooser;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You cannot import medications because you do not have the administrator and "
                                    "medical rights."),
                     1, kIconStop);
    EXPECT_FALSE(MedicationImport::ImportMedications());
    EXPECT_TRUE(chooser->Seen().empty());
    EXPECT_EQ(MedCount(), 0);
}

}  // namespace
