// The custom rules report and the runner beneath it: hostile rule texts are
// refused before or by the server and leave every table, lock and the shared
// connection as they were; harmless texts that merely look odd run; a rule
// that runs too long or lacks ID ends the run with "Error in Rule"; and the
// report's output on the issue list and on paper.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "reports/analysis/CustomRules.h"
#include "reports/analysis/RuleRunner.h"
#include "reports/analysis/RuleText.h"

#include <QMap>

namespace {

const QString kRuleLockName = QStringLiteral("brellwick-barcode-1");

class CustomRulesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        for (const char* name : {"Ann", "Ben"})
            staff.push_back(TestDB::InsertRecord(ItemType::Staff, {{QStringLiteral("Firstname"), QString::fromLatin1(name)},
                                                                   {QStringLiteral("Lastname"), QStringLiteral("Lee")}}));
    }

    static qint64 AddRule(const QString& name, const QString& sql, bool enabled = true,
                          qint64 recordType = ItemType::Staff)
    {
        return TestDB::InsertRecord(ItemType::Rule, {{QStringLiteral("Name"), name},
                                                     {QStringLiteral("SQL_Statement"), sql},
                                                     {QStringLiteral("Enabled"), enabled ? 1 : 0},
                                                     {QStringLiteral("RuleRecordType"), recordType}});
    }

    static orvo::ReportParams Params(std::optional<qint64> ruleId = std::nullopt, qint64 dayBegin = 7,
                                     qint64 dayEnd = 13)
    {
        orvo::ReportParams params;
        params.SetCallback(Reports::PrintCustomRules);
        params.Insert(orvo::kDayBeginKey, dayBegin);
        params.Insert(orvo::kDayEndKey, dayEnd);
        if (ruleId) params.Insert(QStringLiteral("RuleID"), *ruleId);
        return params;
    }

    // The rows of a run into a new issue list, as "itemType/ID: text".
    QStringList IssueRows(const orvo::ReportParams& params)
    {
        const size_t before = output->IssueLists.size();
        orvo::RunIssueReport(QStringLiteral("Custom Rules"), params, true);
        if (output->IssueLists.size() != before + 1) return {QStringLiteral("no issue list")};
        QStringList rows;
        for (const auto& row : output->IssueLists.back()->Rows)
            rows << QStringLiteral("%1/%2: %3").arg(row.ItemType).arg(row.RecordID).arg(row.Text);
        return rows;
    }

    // Every table's checksum, read on a session of the test's own.
    static QMap<QString, qint64> Checksums()
    {
        auto admin = TestDB::OpenSecondConnection();
        Data::RowSet tables = admin->Select(
            QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=? AND "
                           "TABLE_TYPE='BASE TABLE'"),
            {TestDB::DatabaseName()});
        QStringList names;
        for (; !tables.AfterLastRow(); tables.MoveNext()) names << Data::BackQuoted(tables.Column(0).StringValue());
        QMap<QString, qint64> sums;
        Data::RowSet rows = admin->Select(QStringLiteral("CHECKSUM TABLE ") + names.join(QLatin1Char(',')), {});
        for (; !rows.AfterLastRow(); rows.MoveNext())
            sums.insert(rows.Column(0).StringValue(), rows.Column(1).IntegerValue());
        return sums;
    }

    // What no rule may leave behind: another session takes the barcode lock
    // and locks the rows of the tables the rules touch at once, and the
    // shared connection holds no transaction.
    static void ExpectNothingHeld()
    {
        auto other = TestDB::OpenSecondConnection();
        Data::RowSet got = other->Select(QStringLiteral("SELECT GET_LOCK(?, 0) AS Got"), {kRuleLockName});
        EXPECT_EQ(got.Column(QStringLiteral("Got")).IntegerValue(), 1);
        other->Execute(QStringLiteral("DO RELEASE_LOCK(?)"), {kRuleLockName});
        other->Execute(QStringLiteral("START TRANSACTION"), {});
        for (const char* table : {"staff", "bunk", "rule"}) {
            EXPECT_NO_THROW(other->Select(QStringLiteral("SELECT * FROM `%1` FOR UPDATE NOWAIT").arg(QLatin1String(table)), {}))
                << table;
        }
        other->Execute(QStringLiteral("ROLLBACK"), {});
        EXPECT_EQ(Data::DB->TransactionDepth(), 0);
        EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT @@in_transaction AS Open"), {})
                      .Column(QStringLiteral("Open"))
                      .IntegerValue(),
                  0);
    }

    std::vector<qint64> staff;
};

// A function that writes, which only the server can tell from its call.
class WritingFunction {
public:
    WritingFunction()
    {
        TestDB::AdminExecute(QStringLiteral("DROP FUNCTION IF EXISTS bw_rule_test_writer"));
        TestDB::AdminExecute(QStringLiteral(
            "CREATE FUNCTION bw_rule_test_writer() RETURNS INT MODIFIES SQL DATA "
            "BEGIN INSERT INTO rule (`Name`) VALUES ('written'); RETURN 1; END"));
    }
    ~WritingFunction() { TestDB::AdminExecute(QStringLiteral("DROP FUNCTION IF EXISTS bw_rule_test_writer")); }
};

struct HostileRule {
    const char* Sql;
};

TEST_F(CustomRulesTest, HostileRulesAreRefusedAndLeaveNothingBehind)
{
    const WritingFunction writer;
    const HostileRule rules[] = {
        {"DELETE FROM rule"},
        {"UPDATE staff SET Firstname='Mallory'"},
        {"DROP TABLE bunk"},
        {"CALL mysql.some_procedure()"},
        {"SELECT 1 AS ID, 'x' AS Info; DROP TABLE bunk"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff INTO OUTFILE '/tmp/bw_rule_out.txt'"},
        {"SELECT StaffID INTO @v FROM staff LIMIT 1"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff FOR UPDATE"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff LOCK IN SHARE MODE"},
        {"WITH x AS (SELECT RuleID FROM rule) DELETE FROM rule WHERE RuleID IN (SELECT RuleID FROM x)"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff /*! FOR UPDATE */"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff /*M! FOR UPDATE */"},
        {"SELECT /*+ MAX_EXECUTION_TIME(0) */ StaffID AS ID, Firstname AS Info FROM staff"},
        {"SELECT GET_LOCK('brellwick-barcode-1',0) AS ID, 'x' AS Info"},
        {"SELECT 1 AS ID, 'x' AS Info FROM staff WHERE Firstname = 'unclosed"},
        {"SELECT 1 AS ID, 'x' AS Info /* unclosed"},
        {"SELECT 1AS ID, 2INTO @v"},
        {"SELECT NEXT VALUE FOR some_sequence AS ID"},
        {"  "},
    };
    const QMap<QString, qint64> before = Checksums();
    for (const HostileRule& rule : rules) {
        const QString sql = QString::fromLatin1(rule.Sql);
        SCOPED_TRACE(sql.toStdString());
        const qint64 id = AddRule(QStringLiteral("Hostile"), sql);
        const QMap<QString, qint64> withRule = Checksums();
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Error in Rule Hostile"), 1, kIconStop);
            EXPECT_EQ(IssueRows(Params(id)), QStringList());
            ASSERT_FALSE(prompter->Seen().empty());
            EXPECT_EQ(prompter->Seen().back().Explanation, Reports::RuleRefusalText());
        }
        EXPECT_EQ(Checksums(), withRule);
        ExpectNothingHeld();
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM rule WHERE RuleID=?"), {Data::Id(id)}));
    }
    EXPECT_EQ(Checksums(), before);
}

// Beneath the text check the server itself refuses what would write or lock
// rows, and the session's end takes a named lock a statement took with it.
TEST_F(CustomRulesTest, TheRunnersLowerLayerLeavesItToTheReadOnlySession)
{
    const WritingFunction writer;
    const struct {
        const char* Sql;
        const char* Refusal;  // part of the server's message; empty when the statement runs
    } statements[] = {
        {"SELECT 1 AS ID, 'x' AS Info; DROP TABLE bunk", "SQL syntax"},
        {"SELECT bw_rule_test_writer() AS ID, 'x' AS Info", "READ ONLY"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff FOR UPDATE", "READ ONLY"},
        {"SELECT GET_LOCK('brellwick-barcode-1', 0) AS ID, 'x' AS Info", ""},
    };
    const QMap<QString, qint64> before = Checksums();
    for (const auto& statement : statements) {
        SCOPED_TRACE(statement.Sql);
        const Reports::RuleRun run = Reports::RunRuleStatement(QString::fromLatin1(statement.Sql));
        const QString refusal = QString::fromLatin1(statement.Refusal);
        EXPECT_EQ(run.Ran, refusal.isEmpty()) << run.Error.toStdString();
        if (!refusal.isEmpty()) {
            EXPECT_TRUE(run.Error.contains(refusal, Qt::CaseInsensitive)) << run.Error.toStdString();
        }
        EXPECT_EQ(Checksums(), before);
        ExpectNothingHeld();
    }
}

TEST_F(CustomRulesTest, TextsThatOnlyLookOddRun)
{
    const struct {
        const char* Sql;
        const char* Issue;
    } rules[] = {
        {"SELECT 1 AS ID, CONCAT(%DAYBEGIN%, '-', %DAYEND%, ' ', %DAYBEGIN%, '-', %DAYEND%) AS Info", "10002/1: 7-13 7-13"},
        {"WITH d AS (SELECT %DAYBEGIN% AS b, %DAYEND% AS e) "
         "SELECT 2 AS ID, CONCAT(b, '..', e, ' ', %DAYBEGIN%, '..', %DAYEND%) AS Info FROM d",
         "10002/2: 7..13 7..13"},
        {"SELECT 3 AS ID, ';' AS Info", "10002/3: ;"},
        {"/* ; DELETE */ SELECT 4 AS ID, 'commented' AS Info", "10002/4: commented"},
        {"SELECT 5 AS ID, 'named' AS `Update`, 'quoted' AS Info", "10002/5: quoted"},
        {"((SELECT 6 AS ID, \"it\\\"s; DELETE\" AS Info)) ; -- done\n# really", "10002/6: it\"s; DELETE"},
        {"SELECT 7 AS ID, 'it''s INTO' AS Info FROM staff WHERE Lastname <> 'x' LIMIT 1;  ", "10002/7: it's INTO"},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.Sql);
        const qint64 id = AddRule(QStringLiteral("Odd"), QString::fromLatin1(rule.Sql));
        EXPECT_EQ(IssueRows(Params(id)), QStringList{QString::fromLatin1(rule.Issue)});
    }
}

TEST_F(CustomRulesTest, ARuleThatRunsTooLongOrLacksIDEndsTheRun)
{
    Reports::SetRuleTimeLimitMs(1000);
    const qint64 slow = AddRule(QStringLiteral("Slow"), QStringLiteral("SELECT 1 AS ID, SLEEP(5) AS Info"));
    const qint64 noId = AddRule(QStringLiteral("No ID"), QStringLiteral("SELECT 1 AS Nr, 'x' AS Info"));
    const qint64 good = AddRule(QStringLiteral("Good"), QStringLiteral("SELECT 9 AS ID, 'fine' AS Info"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Error in Rule Slow"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Error in Rule No ID"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(slow)), QStringList());
        EXPECT_EQ(IssueRows(Params(noId)), QStringList());
        ASSERT_EQ(prompter->Seen().size(), 2u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.contains(QStringLiteral("max_statement_time")))
            << prompter->Seen()[0].Explanation.toStdString();
        EXPECT_TRUE(prompter->Seen()[1].Explanation.contains(QStringLiteral("ID")));
    }
    EXPECT_EQ(IssueRows(Params(good)), QStringList{QStringLiteral("10002/9: fine")});
    ExpectNothingHeld();
}

TEST_F(CustomRulesTest, ThreeRulesOfWhichTheSecondFails)
{
    AddRule(QStringLiteral("First"), QStringLiteral("SELECT BunkID AS ID, `Name` AS Info FROM bunk ORDER BY BunkID"),
            true, ItemType::Bunk);
    AddRule(QStringLiteral("Second"), QStringLiteral("SELECT ID, Info FROM no_such_table"));
    AddRule(QStringLiteral("Third"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Error in Rule Second"), 1, kIconStop);
    EXPECT_EQ(IssueRows(Params()), (QStringList{QStringLiteral("10005/%1: Cabin 1").arg(camp.Bunks[0]),
                                                QStringLiteral("10005/%1: Cabin 2").arg(camp.Bunks[1])}));
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_TRUE(prompter->Seen()[0].Explanation.contains(QStringLiteral("no_such_table")));
}

TEST_F(CustomRulesTest, WhichRulesRun)
{
    const qint64 disabled = AddRule(QStringLiteral("Off"), QStringLiteral("SELECT 1 AS ID, 'off' AS Info"), false, 0);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("No Custom Rules are enabled"), 1, kIconNote);
        prompter->Expect(QStringLiteral("No Custom Rules are enabled"), 1, kIconNote);
        EXPECT_EQ(IssueRows(Params()), QStringList());
        EXPECT_EQ(IssueRows(Params(disabled + 1)), QStringList());
    }
    EXPECT_EQ(IssueRows(Params(disabled)), QStringList{QStringLiteral("0/1: off")});
}

TEST_F(CustomRulesTest, TwoRulesPrintedAsText)
{
    AddRule(QStringLiteral("Two"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff ORDER BY StaffID"));
    AddRule(QStringLiteral("One"), QStringLiteral("SELECT 1 AS ID, CONCAT('days ', %DAYBEGIN%, '-', %DAYEND%) AS Info"));
    const QString text = Text(Reports::PrintCustomRules, {{QStringLiteral("DayBegin"), 7}, {QStringLiteral("DayEnd"), 13}});
    QStringList lines;
    for (QString line : text.split(End())) {
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines << line.trimmed();
    }
    // From the heading (below the page's opening rule) to the end.
    lines = lines.mid(lines.indexOf(QStringLiteral("Camp Test")));
    ASSERT_GE(lines.size(), 11) << text.toStdString();
    EXPECT_EQ(lines.mid(0, 10), (QStringList{QStringLiteral("Camp Test"), QStringLiteral("Custom Rules"), QString(),
                                             QStringLiteral("Ann"), QStringLiteral("Ben"), QString(),
                                             QStringLiteral("days 7-13"), QString(), QString(), QString()}))
        << text.toStdString();
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("Printed "))) << text.toStdString();
    EXPECT_EQ(lines.mid(11).join(QString()), QString()) << text.toStdString();
}

}  // namespace
