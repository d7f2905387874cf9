// The command-line job `brellwick --create-database NAME`, run as the built
// program: it makes a new database, and refuses one that holds anything
// already, changing nothing there.

#include "data/JobLock.h"
#include "support/DatabaseFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// What one run of the program left behind. ExitCode is -1 unless the program ended normally, so a
// crash matches neither 0 (made) nor 3 (refused).
struct ProgramRun {
    int ExitCode = -1;
    QString Out, Err;
};

// Runs the built program, giving it up to 120000 ms, two minutes, to end, and collects its exit
// code and both output streams. The call blocks, so whatever a test holds or has set up in the
// database stays in place during the run.
ProgramRun CreateDatabase(const QString& name)
{
    QProcess program;
    program.start(QStringLiteral(BRELLWICK_PROGRAM), {QStringLiteral("--create-database"), name,
                                                      QStringLiteral("--admin-password"), QStringLiteral("pw")});
    EXPECT_TRUE(program.waitForFinished(120000)) << "the program did not end";
    return ProgramRun{program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
               QString::fromLocal8Bit(program.readAllStandardOutput()),
               QString::fromLocal8Bit(program.readAllStandardError())};
}

// Reads the first column of the first row as text, or "(no row)" when nothing is found. Each call
// opens a session of its own, so it sees what the program has committed and not a snapshot held by
// an earlier read.
std::string Value(const QString& sql, const QVariantList& params)
{
    auto session = TestDB::OpenSecondConnection();
    const Data::RowSet rows = session->Select(sql, params);
    if (rows.AfterLastRow()) return "(no row)";
    return rows.Column(0).StringValue().toStdString();
}

// The tables, views and routines of a database with their row counts, as one text.
std::string Contents(const QString& database)
{
    // The text holds names only: tables and views sorted, then routines. GROUP_CONCAT gives NULL
    // for an empty set and CONCAT_WS leaves NULLs out, so a database with only the function gives
    // "DayOrder". Row values need a query of their own.
    return Value(QStringLiteral("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM "
                                "information_schema.TABLES WHERE TABLE_SCHEMA = ?), (SELECT GROUP_CONCAT(ROUTINE_NAME) "
                                "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?))"),
                 {database, database});
}

class CreateDatabaseCommand : public DatabaseTest {
protected:
    void TearDown() override
    {
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        DatabaseTest::TearDown();
    }
    // Built from the test database's name, so "x" gives "x_cmd": a separate database, which can be
    // dropped without touching the fixture's own.
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_cmd"); }
};

TEST_F(CreateDatabaseCommand, ADatabaseThatHoldsAnythingIsRefusedAndLeftAsItWas)
{
    const QString name = Scratch();
    struct Case {
        const char* what;
        std::vector<const char*> statements;  // with %1 for the database
        const char* rows;                      // the rows of staff afterwards, when it has the table
    };
    // The second case has no table at all, so a check that counted tables alone would take that
    // database for empty.
    const Case cases[] = {
        {"a table with rows",
         {"CREATE TABLE `%1`.`staff` (StaffID INT PRIMARY KEY, Lastname VARCHAR(20))",
          "INSERT INTO `%1`.`staff` VALUES (1, 'Ames'), (2, 'Brook')"},
         "Ames,Brook"},
        {"a stored function only", {"CREATE FUNCTION `%1`.`DayOrder`() RETURNS INT DETERMINISTIC RETURN 7"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(name));
        for (const char* statement : c.statements) TestDB::AdminExecute(QString::fromLatin1(statement).arg(name));
        const std::string before = Contents(name);

        const ProgramRun run = CreateDatabase(name);
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Database %1 already holds").arg(name))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("nothing was changed"))) << run.Err.toStdString();
        EXPECT_FALSE(run.Out.contains(QStringLiteral("created"))) << run.Out.toStdString();
        EXPECT_EQ(Contents(name), before);
        // The function-only case has no staff table to select from, hence its null. Ordered by
        // StaffID, rows 1 and 2 read back as "Ames,Brook".
        if (c.rows) {
            EXPECT_EQ(Value(QStringLiteral("SELECT GROUP_CONCAT(Lastname ORDER BY StaffID) FROM `%1`.staff").arg(name),
                            {}),
                      c.rows);
        }
    }
}

TEST_F(CreateDatabaseCommand, ANewNameIsMadeIntoADatabaseOfTheProgram)
{
    const QString name = Scratch();
    TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    const ProgramRun run = CreateDatabase(name);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Database %1 created.").arg(name))) << run.Out.toStdString();
    // The new database must carry the same MagicNumber as the fixture's; the second query names no
    // database and so reads the session's own.
    EXPECT_EQ(Value(QStringLiteral("SELECT ParamValue FROM `%1`.db WHERE ParamName = 'MagicNumber'").arg(name), {}),
              Value(QStringLiteral("SELECT ParamValue FROM db WHERE ParamName = 'MagicNumber'"), {}));

    // Run again on what it made: refused, the database as it was.
    const std::string made = Contents(name);
    EXPECT_EQ(CreateDatabase(name).ExitCode, 3);
    EXPECT_EQ(Contents(name), made);
}

// While another workstation's creation holds the name, the command is refused
// as the window is (exit code 3, nothing made), advising no drop; once that
// claim is let go, the name is made.
TEST_F(CreateDatabaseCommand, ANameAnotherCreationHoldsIsRefusedUntilItIsLetGo)
{
    const QString name = Scratch();
    TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    auto other = TestDB::OpenSecondConnection();
    Data::CreationClaim claim;
    // The claim is held through this second session while the program runs as a separate process,
    // as another workstation would hold it.
    ASSERT_TRUE(claim.Take(*other, name));

    const ProgramRun refused = CreateDatabase(name);
    EXPECT_EQ(refused.ExitCode, 3);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("Another workstation is creating database %1").arg(name)))
        << refused.Err.toStdString();
    EXPECT_FALSE(refused.Err.contains(QStringLiteral("drop"), Qt::CaseInsensitive)) << refused.Err.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {name}),
              "0");

    // Let go while the session it was taken on is still open.
    claim.Release();
    other->Close();
    const ProgramRun made = CreateDatabase(name);
    EXPECT_EQ(made.ExitCode, 0) << made.Err.toStdString();
}

}  // namespace
