// The dietary information export and import: what the export writes, that
// its file reads back without a change, the import's bad lines (nothing
// written), its writes with Seq and journal, and the rights both check.

#include "integration/DietaryExport.h"
#include "integration/DietaryImport.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using namespace EventsFixture;
using DietaryExportOutcome = Integration::DietaryExportResult::Outcome;
using DietaryImportOutcome = Integration::DietaryImportResult::Outcome;

// Opened without text mode, so CRLF and bare LF reach the caller as they are on disk. A failed
// open is an EXPECT because ASSERT cannot be used in a function that returns a value.
QByteArray ReadDietaryFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Every staff row as it stands, Seq included, and the journal's rows.
QStringList DietaryTables()
{
    // The journal count goes in as the last entry, so one list comparison catches a changed row, a
    // raised Seq and a stray journal entry alike.
    QStringList images = PeopleFixture::TableImages(QStringLiteral("staff"), QStringLiteral("StaffID"));
    images << QString::number(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM log")));
    return images;
}

// Everyone gets the same birth date, which the export shows as 7/4/2012. A bunkId of 0 leaves the
// person without a bunk, and the bunk field of the export is then empty.
qint64 DietaryPerson(const QString& first, const QString& last, const QVariant& externalId, const QString& diet,
                     qint64 bunkId = 0)
{
    return Staff(first, last, {{QStringLiteral("ExternalID"), externalId},
                               {QStringLiteral("Diet"), diet},
                               {QStringLiteral("BunkID"), bunkId},
                               {QStringLiteral("BirthDate"), QStringLiteral("2012-07-04")}});
}

QString DietOf(qint64 staffId)
{
    Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT Diet FROM staff WHERE StaffID=?"), {staffId});
    return rows.AfterLastRow() ? QStringLiteral("<none>") : rows.Column(0).StringValue();
}

// Logs in as user 3, the number later looked for in UpdateBy. The rights are separate globals, so
// a test can take away one and keep the others. The bunk word holds a comma and turns up in the
// export's heading and in the import's list of columns.
void UseDietaryRights(bool print = true, bool update = true, bool mealPrep = true)
{
    LogIn(3, update);
    Data::PrintPriv = print;
    Data::MealPrepPriv = mealPrep;
    Data::BunkWord = QStringLiteral("Cabin, Group");
}

// Each test gets a new fixture object and so an empty folder of its own, deleted with it. The
// checks that no file exists rely on that.
class DietaryExchangeTest : public DatabaseTest {
protected:
    QTemporaryDir folder;
    QString Path() const { return folder.filePath(QStringLiteral("DietaryInformation.csv")); }
};

TEST_F(DietaryExchangeTest, TheExportWritesTheChosenPeopleByBunkAndReadsBackWithoutAChange)
{
    UseDietaryRights();
    UseOpenDate();
    const qint64 cabin = Bunk(QStringLiteral("Cabin 1"), 1);
    // Each diet tries one difficulty: quotes with a comma and CRLF, a backslash with double and
    // trailing spaces, no text at all, and a bare LF. The list is not in the order the export
    // writes.
    const QList<qint64> people = {
        DietaryPerson(QStringLiteral("Ann"), QStringLiteral("Zed"), 11, QStringLiteral("Nuts, \"severe\"\r\nEpiPen in bag"), cabin),
        DietaryPerson(QStringLiteral("Bo"), QStringLiteral("O'Hara"), 12, QStringLiteral("back\\slash, and  spaces "), cabin),
        DietaryPerson(QStringLiteral("Cy"), QStringLiteral("Young"), 13, QString()),
        DietaryPerson(QStringLiteral("Di"), QStringLiteral("Young"), 14, QStringLiteral("Vegan\nno honey")),
    };
    // Stored but not passed to the export, so this person must be absent from the file and from
    // the count of 4.
    DietaryPerson(QStringLiteral("Not"), QStringLiteral("Chosen"), 15, QStringLiteral("Fish"));

    const auto exported = Integration::ExportDietaryInformation(people, Path());
    ASSERT_EQ(exported.Result, DietaryExportOutcome::Written);
    EXPECT_EQ(exported.People, 4);
    const QByteArray text = ReadDietaryFile(Path());
    // The two people without a bunk come first, then Cabin 1, each group by last and first name.
    // Plain words and numbers stand bare, an empty value is written as nothing, and texts with
    // spaces, slashes, apostrophes, quotes or line breaks are quoted, with inner quotes doubled.
    EXPECT_EQ(text, QByteArray("ID,\"Last Name\",\"First Name\",\"Date of Birth\",Cabin, Group,\"Dietary Information\"\r\n"
                               "13,Young,Cy,\"7/4/2012\",,\r\n"
                               "14,Young,Di,\"7/4/2012\",,\"Vegan\nno honey\"\r\n"
                               "12,\"O'Hara\",Bo,\"7/4/2012\",\"Cabin 1\",\"back\\slash, and  spaces \"\r\n"
                               "11,Zed,Ann,\"7/4/2012\",\"Cabin 1\",\"Nuts, \"\"severe\"\"\r\nEpiPen in bag\"\r\n"));

    // Read back as it was written: nothing to change, nothing written.
    const QStringList before = DietaryTables();
    // An import with nothing to change still ends as Written; only Updated, at 0, tells that no
    // row was touched.
    const auto imported = Integration::ImportDietaryInformation(text);
    EXPECT_EQ(imported.Result, DietaryImportOutcome::Written);
    EXPECT_TRUE(imported.Bad.empty());
    EXPECT_EQ(imported.Updated, 0);
    EXPECT_EQ(DietaryTables(), before);

    // Edited in the other program: the changed texts are written, stamped and journalled.
    QByteArray edited = text;
    edited.replace("EpiPen in bag", "EpiPen at the office");
    // Fills a diet that was empty. The doubled quotes in the file must be stored as single ones:
    // Gluten, "celiac".
    edited.replace("13,Young,Cy,\"7/4/2012\",,", "13,Young,Cy,\"7/4/2012\",,\"Gluten, \"\"celiac\"\"\"");
    edited.replace("Vegan\nno honey", "VEGAN\nNO HONEY");  // letter case alone is no change
    const auto second = Integration::ImportDietaryInformation(edited);
    EXPECT_EQ(second.Result, DietaryImportOutcome::Written) << Integration::BadLinesText(second.Bad).toStdString();
    // Three texts were edited but only Ann's and Cy's count. Di's differs in letter case alone,
    // and her stored text keeps its old case.
    EXPECT_EQ(second.Updated, 2);
    EXPECT_EQ(DietOf(people[0]), QStringLiteral("Nuts, \"severe\"\r\nEpiPen at the office"));
    EXPECT_EQ(DietOf(people[2]), QStringLiteral("Gluten, \"celiac\""));
    EXPECT_EQ(DietOf(people[3]), QStringLiteral("Vegan\nno honey"));
    // Seq=1 with user 3 picks out the rows this import stamped, so the two people it left alone
    // must not be among them.
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Seq=1 AND UpdateBy=3")), 2);
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE RecordID IN (?,?)"),
                                   {people[0], people[2]}),
              2);
}

TEST_F(DietaryExchangeTest, TheExportWritesNoFileForNobodyAFailedWriteOrWithoutThePrintRight)
{
    UseDietaryRights();
    const qint64 noId = DietaryPerson(QStringLiteral("No"), QStringLiteral("Id"), 0, QStringLiteral("x"));
    // A person without an external ID (0) is written with 0.
    ASSERT_EQ(Integration::ExportDietaryInformation({noId}, Path()).Result, DietaryExportOutcome::Written);
    // The pattern begins with the heading's line end, so it matches the whole last line and not
    // just its tail.
    EXPECT_TRUE(ReadDietaryFile(Path()).endsWith("\r\n0,Id,No,\"7/4/2012\",,x\r\n"));
    // Removed so that the checks below prove the later calls create no file, rather than finding
    // this one.
    QFile::remove(Path());

    EXPECT_EQ(Integration::ExportDietaryInformation({}, Path()).Result, DietaryExportOutcome::Nothing);
    EXPECT_FALSE(QFile::exists(Path()));
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString nowhere = folder.filePath(QStringLiteral("missing/DietaryInformation.csv"));
    const auto failed = Integration::ExportDietaryInformation({noId}, nowhere);
    EXPECT_EQ(failed.Result, DietaryExportOutcome::WriteFailed);
    EXPECT_FALSE(failed.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
    Data::PrintPriv = false;
    EXPECT_EQ(Integration::ExportDietaryInformation({noId}, Path()).Result, DietaryExportOutcome::Refused);
    EXPECT_FALSE(QFile::exists(Path()));

    // The command: told of the missing right before anyone is picked; an empty
    // choice or a cancelled dialog ends it quietly; a failed write is told.
    bool picked = false;
    // Builds the picker handed to the command. The IDs are captured by value because the inner
    // function runs after this one has returned; the flag is captured by reference so the test can
    // see whether anyone was asked.
    const auto pick = [&picked](QList<qint64> ids) {
        return [&picked, ids]() -> std::optional<QList<qint64>> {
            picked = true;
            return ids;
        };
    };
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to print or export data."), 1, kIconStop);
        Integration::ExportDietaryInformationCommand(pick({noId}));
        EXPECT_FALSE(picked);
    }
    Data::PrintPriv = true;
    // No answer is queued yet, so the first dialog to open counts as cancelled. The empty choice
    // before it must not open a dialog at all.
    ScopedFileChooser chooser;
    ScopedPrompter prompter;
    Integration::ExportDietaryInformationCommand(pick({}));
    EXPECT_TRUE(chooser->Seen().empty());
    Integration::ExportDietaryInformationCommand(pick({noId}));  // the dialog cancelled
    // An ASSERT, since the next line reads the first entry.
    ASSERT_EQ(chooser->Seen().size(), 1u);
    EXPECT_EQ(chooser->Seen()[0].ProposedName, QStringLiteral("DietaryInformation.csv"));
    // Each answer and each expected message is set before the command that uses it. The first path
    // fails and the second succeeds, both with the same people.
    chooser->Answer(nowhere);
    prompter->ExpectPrefix(QStringLiteral("The file DietaryInformation.csv could not be written."), 1, kIconStop);
    Integration::ExportDietaryInformationCommand(pick({noId}));
    chooser->Answer(Path());
    prompter->Expect(QStringLiteral("Dietary Information exported to DietaryInformation.csv"), 1, kIconNote);
    Integration::ExportDietaryInformationCommand(pick({noId}));
    EXPECT_TRUE(QFile::exists(Path()));
}

TEST_F(DietaryExchangeTest, EachBadLineIsToldWithItsNumberAndNothingIsWritten)
{
    UseDietaryRights();
    DietaryPerson(QStringLiteral("Ann"), QStringLiteral("Zed"), 11, QStringLiteral("Nuts"));
    // Two people share the external ID 20, which makes a line with that ID ambiguous.
    DietaryPerson(QStringLiteral("Bo"), QStringLiteral("Twin"), 20, QString());
    DietaryPerson(QStringLiteral("Cy"), QStringLiteral("Twin"), 20, QString());
    const QStringList before = DietaryTables();

    // A good line that changes a diet, then the line under test as line 4 (a
    // quoted line break in line 2 makes line 3 part of its record).
    const QByteArray start = "ID,Last,First,Born,Cabin,Diet\r\n11,Zed,Ann,,,\"Nuts\r\nand eggs\"\r\n";
    struct Case {
        const char* Name;
        QByteArray Line;
        QString Reason;
    };
    // Lines with ID 11 but the names A and B get as far as the diet checks, so the names are not
    // compared. The 256 letters are one over the limit. The Polish word is valid UTF-8 outside the
    // column's character set, while the lone \xe8 is not UTF-8 at all. Its literal is split before
    // the "d" because a hex escape would otherwise take that letter in.
    const std::vector<Case> cases = {
        {"ID 0", "0,A,B,,,Fish", QStringLiteral("Person ID: the ID 0 is not above 0")},
        {"negative ID", "-4,A,B,,,Fish", QStringLiteral("Person ID: the ID -4 is not above 0")},
        {"empty ID", ",A,B,,,Fish", QStringLiteral("Person ID: the ID is empty")},
        {"ID not a number", "x1,A,B,,,Fish", QStringLiteral("Person ID: the ID \"x1\" is not a number")},
        {"unknown person", "99,A,B,,,Fish", QStringLiteral("Person ID 99 does not exist")},
        {"ID of two people", "20,A,B,,,Fish", QStringLiteral("Person ID 20 belongs to 2 people")},
        {"a diet removed", "11,Zed,Ann,,,", QStringLiteral("You cannot remove existing dietary information (Nuts)")},
        {"a diet too long", "11,A,B,,," + QByteArray(256, 'x'),
         QStringLiteral("Dietary Information is longer than 255 characters")},
        {"a diet the column cannot hold", "11,A,B,,,Fish \xc5\x81\xc3\xb3" "d\xc5\xba",
         QStringLiteral("Dietary Information: The field Dietary Information holds a character the database cannot "
                        "store.")},
        {"five columns", "11,A,B,,Fish", QStringLiteral("5 columns found, 6 expected")},
        {"unclosed quote", "11,A,B,,,\"Fish\r\n12,C,D,,,Eggs\r\n", QStringLiteral("a quote is not closed")},
        {"not UTF-8", "11,A,B,,,Cr\xe8me", QStringLiteral("the line is not UTF-8 text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto result = Integration::ImportDietaryInformation(start + c.Line + "\r\n");
        EXPECT_EQ(result.Result, DietaryImportOutcome::BadLines);
        EXPECT_EQ(result.Bad, (std::vector<Integration::BadLine>{{4, c.Reason}}));
        EXPECT_EQ(result.Updated, 0);
        EXPECT_EQ(DietaryTables(), before);
    }

    // Without the RFC 4180 records the runner still ends a line at every line end.
    std::vector<Integration::BadLine> bad;
    Integration::ImportFormat lines = Integration::DietaryImportFormat();
    lines.QuotedLineBreaks = false;
    Integration::ReadImportLines(start, lines, bad);
    EXPECT_EQ(bad, (std::vector<Integration::BadLine>{{2, QStringLiteral("a quote is not closed")},
                                                      {3, QStringLiteral("a quote is not closed")}}));
}

TEST_F(DietaryExchangeTest, TheImportNeedsTheUpdateAndMealPlanningRightsAndFreshPeople)
{
    const qint64 ann = DietaryPerson(QStringLiteral("Ann"), QStringLiteral("Zed"), 11, QString());
    // Bare LF line ends and a one-word heading: the import at the end of this test accepts both,
    // so the heading's columns are not checked.
    const QByteArray file = "heading\n11,Zed,Ann,,,Fish\n";
    const QStringList before = DietaryTables();
    struct Case {
        bool Update, MealPrep;
    };
    // Either right alone is refused just as having neither is. The last pass leaves the update
    // right off, and the command below is refused in that state.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        UseDietaryRights(true, c.Update, c.MealPrep);
        EXPECT_EQ(Integration::ImportDietaryInformation(file).Result, DietaryImportOutcome::Refused);
        EXPECT_EQ(DietaryTables(), before);
    }
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You are not authorized to import dietary information."), 1, kIconStop);
        Integration::ImportDietaryInformationCommand();
    }

    // A person of the file changed by another user between the check and the write.
    UseDietaryRights();
    // The import starts its progress display after checking the people and before writing them, so
    // Begin is the place to slip in a change. It gives the person another external ID and raises
    // Seq, which makes what the import has read out of date.
    class ChangingDisplay : public ProgressDisplay {
    public:
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
        {
            TestDB::AdminExecute(QStringLiteral("UPDATE staff SET ExternalID=12, Seq=Seq+1"));
            return nullptr;
        }
    };
    const auto previous = InstallProgressDisplay(std::make_shared<ChangingDisplay>());
    const auto changed = Integration::ImportDietaryInformation(file);
    // Put back before the command runs below, as that import would otherwise have its people
    // changed too.
    InstallProgressDisplay(previous);
    EXPECT_EQ(changed.Result, DietaryImportOutcome::ChangedMeanwhile);
    EXPECT_EQ(DietOf(ann), QString());

    // The command, with the rights: the columns announced, then the file.
    TestDB::AdminExecute(QStringLiteral("UPDATE staff SET ExternalID=11, Seq=Seq+1"));
    QFile out(folder.filePath(QStringLiteral("diets.csv")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffered bytes, so the command finds the whole file on disk.
    out.close();
    ScopedFileChooser chooser;
    ScopedPrompter prompter;
    // The question comes before the file dialog, so cancelling here must leave the chooser unused.
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), 2, kIconQuestion);  // Cancel
    Integration::ImportDietaryInformationCommand();
    EXPECT_TRUE(chooser->Seen().empty());
    chooser->Answer(out.fileName());
    prompter->ExpectPrefix(QStringLiteral("Ready to import?"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("Updated 1 record"), 1, kIconNote);
    Integration::ImportDietaryInformationCommand();
    EXPECT_EQ(chooser->Seen().back().Title, QStringLiteral("Select the import file"));
    EXPECT_EQ(DietOf(ann), QStringLiteral("Fish"));
    // The first prompt seen is the cancelled one. Its column list ends with the user's own bunk
    // word as column 5.
    EXPECT_TRUE(prompter->Seen()[0].Explanation.endsWith(QStringLiteral("5. Cabin, Group\n6. Dietary Information")));
}

}  // namespace
