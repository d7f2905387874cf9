// The import runner: what it reads (BOM, line ends), the bad lines its check
// pass finds with their line numbers (nothing written then), one transaction
// for the writes, Cancel as a rollback and the changes heard after the commit.

#include "integration/ImportRunner.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <memory>
#include <vector>

namespace {

using Integration::BadLine;
using Integration::ImportOutcome;

// ID, first name (20 characters at most), birth date.
Integration::ImportFormat RunnerTestFormat()
{
    Integration::ImportFormat format;
    format.HasHeading = true;
    // The captions are the ones a reason names: the tests' files say "First" in their heading, yet
    // the message reads "First Name is longer than 20 characters". A length of 0 sets no limit, as
    // "5/1/2012" passes in such a column.
    format.Columns = {{QStringLiteral("ID"), 0, Integration::IDCell()},
                      {QStringLiteral("First Name"), 20, {}},
                      {QStringLiteral("Birth Date"), 0, Integration::DateCell()}};
    return format;
}

// Inserts one staff row per line (the file's ID as ExternalID).
Integration::ImportWriter RunnerTestWriter()
{
    Integration::ImportWriter writer;
    writer.Write = [](const Integration::ImportLine& line, Integration::ImportChanges& changes) {
        // The runner hands over lines that passed the check, so the ID cell converts without a
        // test here.
        const qint64 id = TestDB::InsertRecord(
            ItemType::Staff, {{QStringLiteral("ExternalID"), line.Cells[0].trimmed().toLongLong()},
                              {QStringLiteral("Firstname"), line.Cells[1]}});
        // An ID of 0 is taken as a failed insert. Returning false makes the runner end as Failed
        // and roll back the rows of earlier lines.
        if (id == 0) return false;
        // Changes are collected here and heard together after the commit, so a rolled-back import
        // announces nothing.
        changes.Add(ItemType::Staff, id);
        return true;
    };
    return writer;
}

// The staff rows as "ExternalID:Firstname", in key order.
QStringList RunnerTestStaff()
{
    Data::RowSet rows;
    // Ordering by key lists the rows as they were inserted, so comparing this list also checks the
    // order of the writes.
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ExternalID, Firstname FROM staff ORDER BY StaffID")));
    QStringList seen;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        seen << rows.Column(QStringLiteral("ExternalID")).StringValue() + QLatin1Char(':') +
                    rows.Column(QStringLiteral("Firstname")).StringValue();
    return seen;
}

// A display whose run says "stop" at the report of step stopAt.
class StoppingDisplay : public ProgressDisplay {
public:
    // stopAt is compared with the count of finished steps that Report receives, so 2 stops at the
    // report of the second step.
    explicit StoppingDisplay(qint64 stopAt) : stopAt_(stopAt) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        class Run : public ProgressRun {
        public:
            explicit Run(qint64 stopAt) : stopAt_(stopAt) {}
            // False is the display's word for Cancel; every other step returns true and lets the
            // run go on.
            bool Report(qint64 done, qint64) override { return done != stopAt_; }

        private:
            qint64 stopAt_;
        };
        // Each run gets its own copy of the step, so it does not depend on the display that
        // started it.
        return std::make_unique<Run>(stopAt_);
    }

private:
    qint64 stopAt_;
};

class ImportRunnerTest : public DatabaseTest {};

TEST_F(ImportRunnerTest, ReadsABomAndEveryLineEndAndWritesInFileOrder)
{
    struct Case {
        const char* name;
        QByteArray contents;
    };
    const std::vector<Case> cases = {
        {"BOM and CRLF", "\xEF\xBB\xBFID,First,Born\r\n1,Ann,5/1/2012\r\n2,\"Bo, Jr\",\r\n"},
        {"CR only", "ID,First,Born\r1,Ann,5/1/2012\r2,\"Bo, Jr\",\r"},
        {"LF, no last end, blank line", "ID,First,Born\n1,Ann,5/1/2012\n\n2,\"Bo, Jr\","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test database, so the rows of the case before must go or the list
        // would hold four names.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM staff")));
        Data::RecordChange heard;
        // The handler overwrites heard at each change. Two IDs in it at the end therefore mean
        // that both rows came in one change, not in two. The subscription is declared after heard
        // so that it ends first.
        Data::ChangeSubscription feed([&](const Data::RecordChange& change) { heard = change; });
        const auto result = Integration::RunImportOn(c.contents, RunnerTestFormat(), RunnerTestWriter(),
                                                     QStringLiteral("Import"));
        EXPECT_EQ(result.Outcome, ImportOutcome::Written);
        EXPECT_TRUE(result.Bad.empty());
        EXPECT_EQ(result.Written, 2);
        EXPECT_EQ(RunnerTestStaff(), (QStringList{QStringLiteral("1:Ann"), QStringLiteral("2:Bo, Jr")}));
        EXPECT_EQ(heard.ItemType, ItemType::Staff);
        EXPECT_EQ(heard.IDs.size(), 2);
    }
}

TEST_F(ImportRunnerTest, EachBadLineIsToldWithItsNumberAndNothingIsWritten)
{
    // A row that is already there makes the comparison list "9:Kept" instead of an empty one, so a
    // lost or altered row would show as well as an added one.
    TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Kept")},
                                           {QStringLiteral("ExternalID"), 9}});
    const QStringList before = RunnerTestStaff();
    const QByteArray good = "1,Ann,5/1/2012\n";
    struct Case {
        const char* name;
        QByteArray badLine;
        QString reason;
    };
    // Each line has one fault and expects its exact reason. The byte E9 followed by a comma is no
    // valid UTF-8 sequence. The unclosed quote must not swallow the good line after it, and " "
    // counts as an empty ID, not as a non-numeric one.
    const std::vector<Case> cases = {
        {"Latin-1 bytes", "2,Ren\xE9,", QStringLiteral("the line is not UTF-8 text")},
        {"missing column", "2,Bo", QStringLiteral("2 columns found, 3 expected")},
        {"extra column", "2,Bo,,x", QStringLiteral("4 columns found, 3 expected")},
        {"unclosed quote", "2,\"Bo, Jr,5/1/2012", QStringLiteral("a quote is not closed")},
        {"10,000-character cell", "2," + QByteArray(10000, 'x') + ",",
         QStringLiteral("First Name is longer than 20 characters")},
        {"ID 0", "0,Bo,", QStringLiteral("ID: the ID 0 is not above 0")},
        {"negative ID", "-3,Bo,", QStringLiteral("ID: the ID -3 is not above 0")},
        {"empty ID", " ,Bo,", QStringLiteral("ID: the ID is empty")},
        {"non-numeric ID", "A7,Bo,", QStringLiteral("ID: the ID \"A7\" is not a number")},
        {"bad date", "2,Bo,31/31/2012", QStringLiteral("Birth Date: \"31/31/2012\" is not a date")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data::RecordChange heard;
        Data::ChangeSubscription feed([&](const Data::RecordChange& change) { heard = change; });
        const QByteArray contents = "ID,First,Born\n" + good + "\n" + c.badLine + "\r\n" + good;
        const auto result = Integration::RunImportOn(contents, RunnerTestFormat(), RunnerTestWriter(),
                                                     QStringLiteral("Import"));
        EXPECT_EQ(result.Outcome, ImportOutcome::BadLines);
        EXPECT_EQ(result.Bad, (std::vector<BadLine>{{4, c.reason}}));
        EXPECT_EQ(RunnerTestStaff(), before);
        // The item type is still the 0 that heard started with, so no change was announced.
        EXPECT_EQ(heard.ItemType, 0);
    }
}

TEST_F(ImportRunnerTest, TheImportsOwnLineCheckAndIgnoringBadLines)
{
    Integration::ImportFormat format = RunnerTestFormat();
    // An empty text accepts the line; any other text becomes the reason told for it.
    format.Check = [](const Integration::ImportLine& line) {
        return line.Cells[1] == QStringLiteral("Zed") ? QStringLiteral("unknown bunk") : QString();
    };
    const QByteArray contents = "ID,First,Born\n1,Ann,\n2,Zed,\n3,Cy,\n";

    auto result = Integration::RunImportOn(contents, format, RunnerTestWriter(), QStringLiteral("Import"));
    EXPECT_EQ(result.Outcome, ImportOutcome::BadLines);
    EXPECT_EQ(Integration::BadLinesText(result.Bad), QStringLiteral("Line 3: unknown bunk"));
    EXPECT_TRUE(RunnerTestStaff().isEmpty());

    std::vector<BadLine> asked;
    // Returning true drops the bad lines and writes the rest; the list is kept to see what the
    // question was given.
    format.GoOnWithoutBadLines = [&](const std::vector<BadLine>& bad) {
        asked = bad;
        return true;
    };
    result = Integration::RunImportOn(contents, format, RunnerTestWriter(), QStringLiteral("Import"));
    EXPECT_EQ(result.Outcome, ImportOutcome::Written);
    EXPECT_EQ(asked, (std::vector<BadLine>{{3, QStringLiteral("unknown bunk")}}));
    EXPECT_EQ(RunnerTestStaff(), (QStringList{QStringLiteral("1:Ann"), QStringLiteral("3:Cy")}));
}

TEST_F(ImportRunnerTest, CancelAFailedWriteOrAKilledConnectionMidwayLeavesNothing)
{
    const QByteArray contents = "ID,First,Born\n1,Ann,\n2,Bo,\n3,Cy,\n";
    {
        // The previous display is kept and put back after the run, or later tests would be
        // cancelled at their second step too.
        const auto previous = InstallProgressDisplay(std::make_shared<StoppingDisplay>(2));
        Data::RecordChange heard;
        Data::ChangeSubscription feed([&](const Data::RecordChange& change) { heard = change; });
        const auto result = Integration::RunImportOn(contents, RunnerTestFormat(), RunnerTestWriter(),
                                                     QStringLiteral("Import"));
        InstallProgressDisplay(previous);
        EXPECT_EQ(result.Outcome, ImportOutcome::Cancelled);
        EXPECT_TRUE(RunnerTestStaff().isEmpty());
        EXPECT_EQ(heard.ItemType, 0);
    }
    {
        Integration::ImportWriter writer = RunnerTestWriter();
        // The original function is copied before it is replaced, so the wrapper calls the copy and
        // not itself.
        const auto write = writer.Write;
        writer.Write = [write](const Integration::ImportLine& line, Integration::ImportChanges& changes) {
            return line.Number != 4 && write(line, changes);
        };
        const auto result = Integration::RunImportOn(contents, RunnerTestFormat(), writer, QStringLiteral("Import"));
        EXPECT_EQ(result.Outcome, ImportOutcome::Failed);
        EXPECT_TRUE(RunnerTestStaff().isEmpty());
    }
    {
        Integration::ImportWriter writer = RunnerTestWriter();
        const auto write = writer.Write;
        writer.Write = [write](const Integration::ImportLine& line, Integration::ImportChanges& changes) {
            if (line.Number == 3)
                TestDB::OpenSecondConnection()->Execute(QStringLiteral("KILL ?"), {Data::DB->ThreadID()});
            return write(line, changes);
        };
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        const auto result = Integration::RunImportOn(contents, RunnerTestFormat(), writer, QStringLiteral("Import"));
        EXPECT_EQ(result.Outcome, ImportOutcome::Failed);
    }
    // This query runs after the kill, so it also shows that the program's connection can be used
    // again.
    EXPECT_TRUE(RunnerTestStaff().isEmpty());
}

TEST_F(ImportRunnerTest, ExtraCellsWhenAllowedAndAQuestionEvenWithoutBadLines)
{
    Integration::ImportFormat format = RunnerTestFormat();
    // This lifts the upper bound alone: "1,Ann,,x,y" with five cells passes, while "2,Bo" with two
    // is still a bad line.
    format.ExtraColumnsAllowed = true;
    std::vector<std::vector<BadLine>> asked;
    // The callback reads goOn by reference, so the same format answers no in the first run and yes
    // in the second.
    bool goOn = false;
    format.AskEvenWithoutBadLines = true;
    format.GoOnWithoutBadLines = [&](const std::vector<BadLine>& bad) {
        asked.push_back(bad);
        return goOn;
    };
    const QByteArray contents = "ID,First,Born,More\n1,Ann,,x,y\n2,Bo\n";

    auto result = Integration::RunImportOn(contents, format, RunnerTestWriter(), QStringLiteral("Import"));
    EXPECT_EQ(result.Outcome, ImportOutcome::BadLines);
    EXPECT_TRUE(RunnerTestStaff().isEmpty());

    goOn = true;
    result = Integration::RunImportOn("ID,First,Born\n1,Ann,,x,y\n", format, RunnerTestWriter(), QStringLiteral("Import"));
    EXPECT_EQ(result.Outcome, ImportOutcome::Written);
    EXPECT_EQ(asked, (std::vector<std::vector<BadLine>>{{{3, QStringLiteral("2 columns found, 3 expected")}}, {}}));
    EXPECT_EQ(RunnerTestStaff(), QStringList{QStringLiteral("1:Ann")});
}

TEST_F(ImportRunnerTest, AMissingFileIsUnreadable)
{
    // The other tests pass the bytes to RunImportOn; this one passes a path, as opening the file
    // is the step that has to fail.
    const auto result = Integration::RunImport(QStringLiteral("/nonexistent/import.csv"), RunnerTestFormat(),
                                               RunnerTestWriter(), QStringLiteral("Import"));
    EXPECT_EQ(result.Outcome, ImportOutcome::Unreadable);
    EXPECT_FALSE(result.Error.isEmpty());
}

}  // namespace
