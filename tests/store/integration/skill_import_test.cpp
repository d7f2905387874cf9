// The staff skills import: new and raised rows with their journal rows (a
// level never lowered), notes appended and cut on a character boundary, the
// heading's errors, bad lines told with their numbers and nothing written,
// and the refusal without the rights.

#include "integration/SkillImport.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "session/Undo.h"
#include "support/BeforeStatement.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Run expects this question first in each import it scripts, so the files refused for an empty
// body or a bad heading must get past it too.
const QString kSkillQuestion = QStringLiteral("Ready to import? Your CSV file need headings that identify each column:");

// Each test adds the rows it needs to those of SetUp, feeds a CSV text through Run, and reads the
// outcome back from the tables with Skills, Notes and Journal. The import is thus judged by what
// it stored and told.
class SkillImportTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the lines after it already write to the database.
        DatabaseTest::SetUp();
        Data::CurrentUserID = 1;
        // Both rights are set anew for each test; the last test clears one of them and does not
        // put it back.
        Data::AdminPriv = Data::UpdatePriv = true;
        // With 7 as the maximum, level cells from 1 to 7 count and the 8 in the first test is
        // ignored. One test deletes this parameter and another lowers it during the import.
        ASSERT_TRUE(Data::SetDBParam(QStringLiteral("MaxSkillLevel"), QStringLiteral("7")));
        swim_ = TestDB::InsertRecord(ItemType::Act, {{"Name", "Swimming"}, {"Abbrev", "SWM"}});
        arch_ = TestDB::InsertRecord(ItemType::Act, {{"Name", "Archery"}, {"Abbrev", "ARC"}});
        // The file's ID column is matched with ExternalID (101 here), not with the StaffID that
        // ends up in ann_. The blanks and line end after "Old" are there to show that they are
        // trimmed before a note is appended.
        ann_ = TestDB::InsertRecord(ItemType::Staff,
                                    {{"Firstname", "Ann"}, {"Lastname", "Lee"}, {"ExternalID", 101}, {"Notes", "Old  \n"}});
        bo_ = TestDB::InsertRecord(ItemType::Staff, {{"Firstname", "Bo"}, {"Lastname", "Ray"}, {"ExternalID", 102}});
        // Someone entered in the program itself: never matched by an ID of the file.
        TestDB::InsertRecord(ItemType::Staff, {{"Firstname", "Cy"}, {"Lastname", "Zed"}});
    }

    // Runs the command on the file, answering the question with Next and
    // expecting the closing message; gives its explanation.
    QString Run(const QByteArray& contents, const QString& closing, int icon, bool closingPrefix = false)
    {
        // The folder is deleted with this object, so it has to live until the import has returned.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("skills.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing flushes the contents to disk before the import opens the same path.
        file.close();
        ScopedFileChooser chooser;
        chooser->Answer(path);
        ScopedPrompter prompter;
        // The question is scripted before the closing message, in the order the import shows them.
        prompter->Expect(kSkillQuestion, 1, kIconQuestion);
        if (closingPrefix) prompter->ExpectPrefix(closing, 1, icon);
        else prompter->Expect(closing, 1, icon);
        SkillImport::ImportStaffSkills();
        // The last prompt seen is the closing message. Its explanation is returned as a QString of
        // its own, since the prompter ends with this method, and the empty check keeps back() off
        // an empty list.
        return prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
    }

    // "StaffID/ActID:Level/Interest/Seq" of every skill row, in key order.
    QStringList Skills()
    {
        Data::RowSet rows;
        // Key order is the order of insertion, so rows a test made itself come first and rows
        // added by the import follow; the tests index the list on that basis.
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM skill ORDER BY SkillID")));
        QStringList seen;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            seen << QStringLiteral("%1/%2:%3/%4/%5")
                        .arg(rows.Column(QStringLiteral("StaffID")).IntegerValue())
                        .arg(rows.Column(QStringLiteral("ActID")).IntegerValue())
                        .arg(rows.Column(QStringLiteral("Level")).IntegerValue())
                        .arg(rows.Column(QStringLiteral("Interest")).IntegerValue())
                        .arg(rows.Column(QStringLiteral("Seq")).IntegerValue());
        return seen;
    }

    QString Notes(qint64 staffId)
    {
        return Data::SQLSelectValue(QStringLiteral("Notes"),
                                    QStringLiteral("SELECT Notes FROM staff WHERE StaffID=%1").arg(staffId))
            .toString();
    }

    // The journal's texts in LogID order.
    QStringList Journal()
    {
        Data::RowSet rows;
        // Only entries of the kLogUpdate kind are listed; a test that must rule out every kind of
        // entry counts the log table itself.
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogInfo FROM log WHERE FN=? ORDER BY LogID"),
                                    {Data::Id(kLogUpdate)}));
        QStringList seen;
        for (; !rows.AfterLastRow(); rows.MoveNext()) seen << rows.Column(QStringLiteral("LogInfo")).StringValue();
        return seen;
    }

    // Keys of the rows SetUp inserts, used to build the expected texts. They differ from the
    // ExternalID values 101 and 102 that the files carry.
    qint64 swim_ = 0, arch_ = 0, ann_ = 0, bo_ = 0;
};

TEST_F(SkillImportTest, NewAndRaisedRowsAreJournalledAndALevelIsNeverLowered)
{
    // Starting Seq at 3 makes each write to this row countable: the preference brings it to 4 and
    // the undo to 5.
    const qint64 annSwim = TestDB::InsertRecord(ItemType::Skill, {{"StaffID", ann_}, {"ActID", swim_}, {"Level", 5},
                                                                  {"Seq", 3}});
    TestDB::InsertRecord(ItemType::Skill, {{"StaffID", bo_}, {"ActID", swim_}, {"Level", 2}, {"Interest", 1}});
    // A row in evq, so that the count of 0 further down shows that the import emptied the table.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (7, 1, 'ok')")));
    // Ann: SWM 3 (lower: nothing), ARC 2 with "+" (a new row, then its preference).
    // Bo: SWM 7 (raised), "+" on an interest already 1 (nothing); a second line raises ARC 2 then 4.
    // Level cells outside 1..7 and other preference marks are ignored; 999 names nobody.
    const QByteArray file = "ID,LastName,FirstName,S/SWM,P/SWM,S/arc,P/ARC,I\r\n"
                            "101,Lee,Ann,3,,2,+,x\r\n"
                            "102,Ray,Bo,7,+,2,Q,x\r\n"
                            "999,Who,Nobody,4,+,4,+,x\r\n"
                            "\r\n"
                            "102,Ray,Bo,8,0,4, +,x\r\n"
                            "101,Lee,Ann,0,-,abc,,\r\n";
    Run(file, QStringLiteral("Import complete"), kIconNote);

    const QStringList skills = Skills();
    ASSERT_EQ(skills.size(), 4);
    // Level 3 is below the stored 5 and the later 0 is out of range, so only the "-" is written,
    // as -1, which raises Seq from 3 to 4.
    EXPECT_EQ(skills[0], QStringLiteral("%1/%2:5/-1/4").arg(ann_).arg(swim_));  // kept at 5, preference "-"
    // One write only: 7 replaces 2. The "+" matches the stored interest, and the 8 and the "0"
    // mark of the second line are ignored.
    EXPECT_EQ(skills[1], QStringLiteral("%1/%2:7/1/1").arg(bo_).arg(swim_));
    // The heading S/arc finds ARC, so case does not matter. Seq stays 0 although the preference
    // was journalled after the row was added.
    EXPECT_EQ(skills[2], QStringLiteral("%1/%2:2/1/0").arg(ann_).arg(arch_));
    // Raised from 2 to 4 within one file. The interest stays 0 because neither "Q" nor " +" with
    // its leading blank counts as a mark.
    EXPECT_EQ(skills[3], QStringLiteral("%1/%2:4/0/0").arg(bo_).arg(arch_));
    const QStringList journal = Journal();
    // Levels are journalled first, in file order, and the preferences follow after all of them.
    // Bo's archery gives two entries, one for the added row and one for the raise, and only an
    // added row names its activity again.
    EXPECT_EQ(journal, (QStringList{
                           QStringLiteral("Imported Skill Archery for Ann Lee; Activity: Archery; Level: 2"),
                           QStringLiteral("Imported Skill Swimming for Bo Ray; Level: 7"),
                           QStringLiteral("Imported Skill Archery for Bo Ray; Activity: Archery; Level: 2"),
                           QStringLiteral("Imported Skill Archery for Bo Ray; Level: 4"),
                           QStringLiteral("Imported Skill Archery for Ann Lee; Interest/Qualification: +"),
                           QStringLiteral("Imported Skill Swimming for Ann Lee; Interest/Qualification: -"),
                       }));
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM evq")).toLongLong(),
              0);

    // Each journal row keeps the row as that change found it: undoing the
    // preference puts Ann's swimming row back as it was.
    const qint64 logId = Data::SQLSelectValue(QStringLiteral("LogID"),
                                              QStringLiteral("SELECT LogID FROM log WHERE RecordID=%1").arg(annSwim))
                             .toLongLong();
    // The log holds a single entry for this row, since the preference was its only change, so the
    // lookup by RecordID is unambiguous.
    ASSERT_TRUE(UndoLogEntry(logId));
    // The interest returns to 0 while Seq moves on from 4 to 5: an undo is one more change of the
    // row, not a return to its old Seq of 3.
    EXPECT_EQ(Skills()[0], QStringLiteral("%1/%2:5/0/5").arg(ann_).arg(swim_));
    const QString added = Data::SQLSelectValue(QStringLiteral("JournalBI"),
                                               QStringLiteral("SELECT JournalBI FROM log ORDER BY LogID LIMIT 1"))
                              .toString();
    // The first entry is Ann's added archery row. Its image shows the defaults, level 0 and
    // StaffID 0, not the values the import gave it.
    EXPECT_TRUE(added.contains(QStringLiteral("\"Level\":0"))) << added.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("\"StaffID\":0"))) << added.toStdString();
}

TEST_F(SkillImportTest, NotesAreAppendedAndCutOnACharacterBoundary)
{
    // "Med: " and 61 two-byte letters are 127 bytes: the 128-byte cut would fall inside the 62nd.
    const QString long_ = QString(70, QChar(0x00E9));
    // The heading "N/" has an empty label, which is allowed. Ann's cell under it holds only blanks
    // and must add no note.
    const QByteArray file = "ID,LastName,FirstName,N/Med,N/,I\n"
                            "101,Lee,Ann,  " + long_.toUtf8() + "  ,   ,\n"
                            "102,Ray,Bo,\"Peanuts, nuts\",first aid,\n";
    Run(file, QStringLiteral("Import complete"), kIconNote);

    const QString year = QString::number(QDate::currentDate().year());
    const QString cut = QStringLiteral("Med: ") + QString(61, QChar(0x00E9));
    EXPECT_EQ(cut.toUtf8().size(), 127);
    // The old text loses its trailing blanks, then one line end, the year and the note follow. The
    // 128-byte limit covers the label and the text but not the year in front.
    EXPECT_EQ(Notes(ann_), QStringLiteral("Old\n") + year + QStringLiteral(": ") + cut);
    // Bo had no notes, so the text starts without a line end. The empty label leaves ": : " before
    // "first aid".
    EXPECT_EQ(Notes(bo_), year + QStringLiteral(": Med: Peanuts, nuts\n") + year + QStringLiteral(": : first aid"));
    const QStringList journal = Journal();
    // One entry for Ann and two for Bo, because each note is a change of its own; the last one
    // carries his whole notes, not just the added part.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[2], QStringLiteral("Updated Note from Imported Skills for Bo Ray; Notes: ") + Notes(bo_));
    // Two notes mean two writes, so Seq goes from 0 to 2.
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("Seq"), QStringLiteral("SELECT Seq FROM staff WHERE StaffID=%1").arg(bo_))
                  .toLongLong(),
              2);
}

// Each journal row keeps the record as the change found it, in the journal's
// own JSON form (as QJsonDocument writes it), whatever the record's texts
// hold: undoing a note puts back notes with quotes, a backslash, a tab and a
// line end as they were.
TEST_F(SkillImportTest, TheJournalKeepsEachRecordAsTheChangeFoundIt)
{
    const QString old = QStringLiteral("Said \"no\" \\ to\tcanoes\nand caf\u00E9");
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ann_, {{"Notes", old}}));
    // Seq 4 marks this row, so that the loop below can tell its image from that of the row the
    // import adds.
    TestDB::InsertRecord(ItemType::Skill, {{"StaffID", ann_}, {"ActID", swim_}, {"Level", 2}, {"Seq", 4}});
    // One line causes all three kinds of change: the level raises the swimming row, the "+" adds
    // an archery row that did not exist, and the note changes the staff record.
    Run("ID,LastName,FirstName,S/SWM,P/ARC,N/Note\n101,Lee,Ann,3,+,\"Eats \"\"no\"\" nuts \\ \xc3\xa9\"\n",
        QStringLiteral("Import complete"), kIconNote);

    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogID, ItemType, JournalBI FROM log ORDER BY LogID")));
    // A preference without a level adds its row in a single entry, so the total is three: raised
    // row, added row, note.
    ASSERT_EQ(rows.RowCount(), 3);
    qint64 noteEntry = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString image = rows.Column(QStringLiteral("JournalBI")).StringValue();
        const QJsonObject object = QJsonDocument::fromJson(image.toUtf8()).object();
        // Parsing the image and writing it again must give the same text, which checks key order,
        // escapes and spacing, not just that the JSON is valid.
        EXPECT_EQ(image, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        if (rows.Column(QStringLiteral("ItemType")).IntegerValue() == ItemType::Staff) {
            noteEntry = rows.Column(QStringLiteral("LogID")).IntegerValue();
            EXPECT_EQ(object.value(QStringLiteral("Notes")).toString(), old);
            EXPECT_EQ(object.value(QStringLiteral("Firstname")).toString(), QStringLiteral("Ann"));
        } else {
            // The raised row as it stood, or the added one as its defaults with its new key.
            const bool raised = object.value(QStringLiteral("Seq")).toInteger() == 4;
            // The added row's image already has its new key, although its other fields are still
            // at their defaults.
            EXPECT_GT(object.value(QStringLiteral("SkillID")).toInteger(), 0);
            EXPECT_EQ(object.value(QStringLiteral("StaffID")).toInteger(), raised ? ann_ : 0);
            EXPECT_EQ(object.value(QStringLiteral("Level")).toInteger(), raised ? 2 : 0);
        }
    }
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(Notes(ann_), old + QStringLiteral("\n") + year + QStringLiteral(": Note: Eats \"no\" nuts \\ \u00E9"));
    // Stops the test if no staff entry turned up, as the undo below would otherwise be given the
    // ID 0.
    ASSERT_NE(noteEntry, 0);
    ASSERT_TRUE(UndoLogEntry(noteEntry));
    EXPECT_EQ(Notes(ann_), old);
}

TEST_F(SkillImportTest, BadLinesAreToldWithTheirNumbersAndNothingIsWritten)
{
    TestDB::InsertRecord(ItemType::Skill, {{"StaffID", ann_}, {"ActID", swim_}, {"Level", 1}});
    // 200 characters leave room for 55 more. Even cut to 128 bytes, the long note of the cases
    // needs 200 + 1 + 6 + 128 = 335, counting the line end and the year with its colon and blank.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ann_, {{"Notes", QString(200, QLatin1Char('o'))}}));
    const QStringList before = Skills();
    const QString notesBefore = Notes(ann_);
    struct Case {
        const char* name;
        QByteArray line;
        QString reason;
    };
    // The column count is taken from the heading, hence 5 expected.
    const std::vector<Case> cases = {
        {"ID 0", "0,Lee,Ann,3,x", QStringLiteral("ID: the ID 0 is not above 0")},
        {"empty ID", ",Lee,Ann,3,x", QStringLiteral("ID: the ID is empty")},
        {"ID not a number", "A101,Lee,Ann,3,x", QStringLiteral("ID: the ID \"A101\" is not a number")},
        {"missing column", "101,Lee,Ann,3", QStringLiteral("4 columns found, 5 expected")},
        {"unclosed quote", "101,Lee,\"Ann,3,x", QStringLiteral("a quote is not closed")},
        {"notes outgrow their column", "101,Lee,Ann,3," + QByteArray(240, 'n'),
         QStringLiteral("the notes of person 101 would be longer than 255 characters")},
        {"a note the column cannot hold", "101,Lee,Ann,3,Dr \xc5\x81" "ukasz",
         QStringLiteral("the notes of person 101: The field Notes holds a character the database cannot store.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString told =
            Run("ID,LastName,FirstName,S/SWM,N/Note\n102,Ray,Bo,4,fine\n" + c.line + "\n",
                QStringLiteral("Cannot import staff skills because of the following errors. Correct the import data "
                               "and try again."),
                kIconStop);
        EXPECT_EQ(told, QStringLiteral("Line 3: ") + c.reason);
        EXPECT_EQ(Skills(), before);
        EXPECT_EQ(Notes(ann_), notesBefore);
        EXPECT_TRUE(Journal().isEmpty());
    }
}

TEST_F(SkillImportTest, AHeadingErrorEndsTheImportBeforeAnyLineIsRead)
{
    struct Case {
        QByteArray heading;
        QString message;
        QString explanation;
    };
    // The three required columns must come first and in this order. Each further heading here
    // needs a slash as its second character and a known letter before it; the explanation quotes
    // the whole heading, or only the abbreviation when no activity has it.
    const std::vector<Case> cases = {
        {"ID,FirstName,LastName,S/SWM", QStringLiteral("Required columns ID, LastName, FirstName are missing"), {}},
        {"ID,LastName", QStringLiteral("Required columns ID, LastName, FirstName are missing"), {}},
        {"ID,LastName,FirstName,Notes", QStringLiteral("Invalid column heading \"/\" required at position 2"),
         QStringLiteral("Notes")},
        {"ID,LastName,FirstName,S/SWM,X/SWM", QStringLiteral("Invalid column heading"), QStringLiteral("X/SWM")},
        {"ID,LastName,FirstName,I/SWM", QStringLiteral("Invalid column heading"), QStringLiteral("I/SWM")},
        {"ID,LastName,FirstName,P/NOPE", QStringLiteral("Invalid activity abbreviation"), QStringLiteral("NOPE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.constData());
        EXPECT_EQ(Run(c.heading + "\n101,Lee,Ann,1\n", c.message, kIconStop), c.explanation);
        EXPECT_TRUE(Skills().isEmpty());
    }
    // An empty file has its own message, separate from that of missing columns.
    Run("", QStringLiteral("Import file is empty"), kIconStop);
}

TEST_F(SkillImportTest, WithoutAMaximumNoLevelIsTakenButPreferencesAre)
{
    // Removes the parameter that SetUp stored, leaving no highest level at all.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='MaxSkillLevel'")));
    Run("ID,LastName,FirstName,S/SWM,P/SWM\n101,Lee,Ann,3,+\n", QStringLiteral("Import complete"), kIconNote);
    // The 3 is dropped, yet the "+" still adds a row, with level 0 and interest 1.
    EXPECT_EQ(Skills(), (QStringList{QStringLiteral("%1/%2:0/1/0").arg(ann_).arg(swim_)}));
}

// The connection drops once the import holds its lock, and another
// workstation starts the import: this one does not go on over a new session
// (its lock died with the old one). It tells the loss and writes nothing, no
// journal row either.
TEST_F(SkillImportTest, ALostConnectionStopsTheImportWithoutReconnecting)
{
    // The name the import itself locks under, so that the second connection competes for the same
    // lock.
    const QString lockName = Data::JobLockName(QStringLiteral("Staff Skills Import"));
    auto other = TestDB::OpenSecondConnection();
    // Every entry is counted, whatever its kind, to compare with the count after the failed
    // import.
    const qint64 journal = Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM log")).toLongLong();
    {
        // The block ends the hook before the checks below run their own statements.
        BeforeStatement lost(QStringLiteral("SELECT StaffID, ExternalID FROM staff"), [&] {
            // Ending the session makes the server free the locks it held. The second connection
            // then asks for the lock with a timeout of 0, which means it does not wait.
            other->Execute(QStringLiteral("KILL ?"), {Data::Id(Data::DB->ThreadID())});
            other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName});
        });
        // Only the start of the message is fixed, so it is matched as a prefix; the explanation is
        // checked separately.
        const QString explanation = Run("ID,LastName,FirstName,S/SWM\n101,Lee,Ann,3\n",
                                        QStringLiteral("Database error "), kIconStop, true);
        // Without this the test could pass although the statement was never met and the connection
        // never dropped.
        EXPECT_TRUE(lost.Ran());
        EXPECT_TRUE(explanation.contains(QStringLiteral("was lost while Staff Skills Import was running")))
            << explanation.toStdString();
    }
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName});
    EXPECT_TRUE(Skills().isEmpty());
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM log")).toLongLong(),
              journal);
}

// What the lines were checked against is read again inside the transaction:
// an activity of the heading deleted, or the highest level changed, by
// another user meanwhile ends the import unwritten.
TEST_F(SkillImportTest, AnActivityOrTheHighestLevelChangedMeanwhileEndsTheImportUnwritten)
{
    struct Case {
        const char* name;
        QString change;
        QByteArray file;
    };
    // The changes are not reversed between the cases, so their order matters: the second file uses
    // only swimming, as archery is already deleted. Its level 3 passes the check against 7 but not
    // the later one against 2.
    const std::vector<Case> cases = {
        {"activity deleted", QStringLiteral("DELETE FROM act WHERE ActID=%1").arg(arch_),
         "ID,LastName,FirstName,S/SWM,S/ARC\n101,Lee,Ann,3,4\n"},
        {"highest level lowered", QStringLiteral("UPDATE db SET ParamValue='2' WHERE ParamName='MaxSkillLevel'"),
         "ID,LastName,FirstName,S/SWM\n101,Lee,Ann,3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook acts only for this job's name. It refers to c, so it must not outlast the
        // current pass of the loop.
        Data::SetBeforeDecidedWriteHook([&](const QString& job) {
            if (job == QStringLiteral("Staff Skills Import")) TestDB::AdminExecute(c.change);
        });
        Run(c.file,
            QStringLiteral("Another user changed the staff or activities while the file was imported; nothing was "
                           "imported. Please try again."),
            kIconStop);
        // Cleared so that later jobs and tests do not run a change that belongs to this case.
        Data::SetBeforeDecidedWriteHook({});
        EXPECT_TRUE(Skills().isEmpty());
        EXPECT_TRUE(Journal().isEmpty());
    }
}

TEST_F(SkillImportTest, TheRightsAreCheckedByTheImport)
{
    // The administrator right stays on, which shows that lacking just one of the two is enough for
    // a refusal.
    Data::UpdatePriv = false;
    ScopedFileChooser chooser;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You cannot import staff skills because you do not have the administrator and "
                                    "update rights."),
                     1, kIconStop);
    EXPECT_FALSE(SkillImport::ImportStaffSkills());
    // The chooser has no answer scripted and must not have been asked: the refusal comes before a
    // file is chosen.
    EXPECT_TRUE(chooser->Seen().empty());
}

}  // namespace
