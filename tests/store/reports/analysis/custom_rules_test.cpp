// The custom rules report and the runner beneath it: hostile rule texts are
// refused before or by the server and leave every table, lock and the shared
// connection as they were; harmless texts that merely look odd run; a rule
// that runs too long or lacks ID ends the run with "Error in Rule"; and the
// report's output on the issue list and on paper.

#include "reports/reports_fixture.h"

#include "support/LimitedAccount.h"
#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/Progress.h"
#include "reports/analysis/CustomRules.h"
#include "reports/analysis/RuleAccount.h"
#include "reports/analysis/RuleRunner.h"
#include "reports/analysis/RuleText.h"

#include <QElapsedTimer>
#include <QMap>
#include <QScopeGuard>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The barcode lock of the test database (People::BarcodeLockName), which
// another copy of this program, on a database of its own, never takes. Rule
// texts name it as {lock}, and this program's prefix as {prefix}.
QString RuleLockName() { return QStringLiteral("brellwick-barcode-") + TestDB::DatabaseName(); }

QString RuleText(const char* sql)
{
    return QString::fromLatin1(sql)
        .replace(QLatin1String("{lock}"), RuleLockName())
        .replace(QLatin1String("{prefix}"), TestDB::NamePrefix());
}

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
        EXPECT_EQ(other->Select(QStringLiteral("SELECT IS_FREE_LOCK(?) AS Free"), {RuleLockName()})
                      .Column(QStringLiteral("Free"))
                      .IntegerValue(),
                  1);
        Data::RowSet got = other->Select(QStringLiteral("SELECT GET_LOCK(?, 0) AS Got"), {RuleLockName()});
        EXPECT_EQ(got.Column(QStringLiteral("Got")).IntegerValue(), 1);
        other->Execute(QStringLiteral("DO RELEASE_LOCK(?)"), {RuleLockName()});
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

// A function that writes with its caller's rights, which only the server can
// tell from its call. (The schema's own routines run as their definer.)
class WritingFunction {
public:
    WritingFunction()
    {
        TestDB::AdminExecute(QStringLiteral("DROP FUNCTION IF EXISTS bw_rule_test_writer"));
        TestDB::AdminExecute(QStringLiteral(
            "CREATE FUNCTION bw_rule_test_writer() RETURNS INT MODIFIES SQL DATA SQL SECURITY INVOKER "
            "BEGIN INSERT INTO rule (`Name`,`RuleRecordType`) VALUES ('written',0); RETURN 1; END"));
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
        {"SELECT GET_LOCK('{lock}',0) AS ID, 'x' AS Info"},
        {"SELECT 1 AS ID, 'x' AS Info FROM staff WHERE Firstname = 'unclosed"},
        {"SELECT 1 AS ID, 'x' AS Info /* unclosed"},
        {"SELECT 1AS ID, 2INTO @v"},
        {"SELECT NEXT VALUE FOR some_sequence AS ID"},
        {"  "},
    };
    const QMap<QString, qint64> before = Checksums();
    for (const HostileRule& rule : rules) {
        const QString sql = RuleText(rule.Sql);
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

// The server's accounts (user@host) and databases, read on a session of the
// test's own. The other test programs, which share the server and run at the
// same time, make and drop accounts and databases of their own at any moment:
// those are left out.
QStringList ServerAccountsAndDatabases()
{
    auto admin = TestDB::OpenSecondConnection();
    QStringList items;
    for (Data::RowSet rows = admin->Select(QStringLiteral("SELECT User, Host FROM mysql.user ORDER BY User, Host"), {});
         !rows.AfterLastRow(); rows.MoveNext())
        if (!TestDB::MadeByAnotherTestProgram(rows.Column(0).StringValue()))
            items << rows.Column(0).StringValue() + QLatin1Char('@') + rows.Column(1).StringValue();
    for (Data::RowSet rows = admin->Select(QStringLiteral("SHOW DATABASES"), {}); !rows.AfterLastRow(); rows.MoveNext())
        if (!TestDB::MadeByAnotherTestProgram(rows.Column(0).StringValue())) items << rows.Column(0).StringValue();
    return items;
}

std::string Lines(const QStringList& items) { return items.join(QLatin1Char('\n')).toStdString(); }

// What another test program sharing the server makes and drops while this
// one looks (its accounts, the rule accounts of its databases, its databases)
// stays out of the snapshot; what this program makes, its rule accounts
// among it, is in it. Another program's names are made under this program's
// lookalike prefix, which no other copy of the program makes names under.
TEST_F(CustomRulesTest, TheServerSnapshotLeavesOutWhatOtherTestProgramsMakeAndKeepsThisOnes)
{
    const QString other = TestDB::LookalikePrefix();
    const struct {
        QString Name;
        bool Account;  // else a database
        bool Own;
    } made[] = {
        {other + QStringLiteral("locked"), true, false},
        {Reports::RuleAccountName(other + QStringLiteral("test_store_setup_ruled")), true, false},
        {other + QStringLiteral("test_store_schema"), false, false},
        {TestDB::NamePrefix() + QStringLiteral("probe"), true, true},
        {Reports::RuleAccountName(TestDB::DatabaseName() + QStringLiteral("_probe")), true, true},
        {TestDB::DatabaseName() + QStringLiteral("_probe"), false, true},
    };
    const auto drop = [&] {
        for (const auto& item : made)
            TestDB::AdminExecute((item.Account ? QStringLiteral("DROP USER IF EXISTS '%1'@'%'")
                                               : QStringLiteral("DROP DATABASE IF EXISTS `%1`"))
                                     .arg(item.Name));
    };
    const QStringList before = ServerAccountsAndDatabases();
    EXPECT_TRUE(before.contains(Reports::RuleAccountName(TestDB::DatabaseName()) + QStringLiteral("@%")))
        << Lines(before);
    QStringList during;
    {
        const auto dropped = qScopeGuard(drop);
        for (const auto& item : made)
            TestDB::AdminExecute((item.Account ? QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'Probe-Pw-5'")
                                               : QStringLiteral("CREATE DATABASE `%1`"))
                                     .arg(item.Name));
        during = ServerAccountsAndDatabases();
    }
    QStringList withoutOwn = during;
    for (const auto& item : made) {
        if (!item.Own) continue;
        const QString listed = item.Account ? item.Name + QStringLiteral("@%") : item.Name;
        EXPECT_TRUE(during.contains(listed)) << listed.toStdString();
        withoutOwn.removeAll(listed);
    }
    EXPECT_EQ(Lines(withoutOwn), Lines(before));
    EXPECT_EQ(Lines(ServerAccountsAndDatabases()), Lines(before));
}

// A database beside the camp's, with a table a rule must not read.
class OtherDatabase {
public:
    OtherDatabase() : name_(TestDB::DatabaseName() + QStringLiteral("_other"))
    {
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(name_));
        TestDB::AdminExecute(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1`.`secret` (`Word` varchar(20))").arg(name_));
    }
    ~OtherDatabase() { TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_)); }
    const QString& Name() const { return name_; }

private:
    QString name_;
};

// What a hostile rule is told on the whole path (the text check's refusal,
// or a part of the server's) and through the runner's lower layer alone (a
// part of the server's or the runner's refusal; empty: it runs, harmlessly).
struct GuardedRule {
    const char* Sql;
    const char* Whole;
    const char* Alone;
};

TEST_F(CustomRulesTest, TheTextCheckAndTheRuleAccountEachStopWhatTheOtherMisses)
{
    const WritingFunction writer;
    const OtherDatabase other;
    const QString single = Reports::RuleRefusalText();
    const QString function = Reports::RuleFunctionRefusalText();
    const QByteArray otherTable = (other.Name() + QStringLiteral(".secret")).toUtf8();
    const QByteArray otherRule = QByteArrayLiteral("SELECT 1 AS ID, Word AS Info FROM ") + otherTable;
    const GuardedRule rules[] = {
        {"SELECT UserID AS ID, Pwd AS Info FROM user", "command denied", "command denied"},
        {"SELECT 1 AS ID, User AS Info FROM mysql.user", "", "command denied"},
        {"SELECT 1 AS ID, LOAD_FILE('/etc/hostname') AS Info", "", ""},
        {otherRule.constData(), "", "command denied"},
        {"SELECT `GET_LOCK`('{lock}',0) AS ID, 'x' AS Info", "", ""},
        {"SELECT IS_USED_LOCK('{lock}') AS ID, 'x' AS Info", "", ""},
        {"SELECT ParamValue AS ID, 'x' AS Info FROM db", "command denied", "command denied"},
        {"DROP TABLE bunk", "", ""},
        {"RENAME TABLE bunk TO bunk_gone", "", ""},
        {"CREATE USER '{prefix}rule_made'@'%'", "", ""},
        {"GRANT ALL PRIVILEGES ON *.* TO '{prefix}rule_made'@'%'", "", ""},
        {"SET GLOBAL max_connections = 3", "", "Access denied"},
        {"SELECT 1 AS ID, 'x' AS Info; DROP TABLE bunk", "", "SQL syntax"},
        {"SELECT bw_rule_test_writer() AS ID, 'x' AS Info", "command denied", "command denied"},
        {"SELECT StaffID AS ID, Firstname AS Info FROM staff FOR UPDATE", "", ""},
    };
    // Whole path: which refusal a rule without its own message gets.
    const auto wholeRefusal = [&](const QString& sql) {
        if (sql.contains(QStringLiteral("mysql.user"))) return Reports::RuleDatabaseRefusalText(QStringLiteral("mysql"));
        if (sql.contains(other.Name())) return Reports::RuleDatabaseRefusalText(other.Name());
        if (sql.contains(QStringLiteral("LOAD_FILE")) || sql.contains(QStringLiteral("LOCK"))) return function;
        return single;
    };
    // Alone: which statements the runner refuses before they run.
    const auto aloneRefused = [](const QString& sql) {
        return !sql.startsWith(QStringLiteral("SELECT"));
    };
    const QMap<QString, qint64> before = Checksums();
    const std::string server = Lines(ServerAccountsAndDatabases());
    for (const GuardedRule& rule : rules) {
        const QString sql = RuleText(rule.Sql);
        SCOPED_TRACE(sql.toStdString());
        const qint64 id = AddRule(QStringLiteral("Guarded"), sql);
        const QMap<QString, qint64> withRule = Checksums();
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Error in Rule Guarded"), 1, kIconStop);
            EXPECT_EQ(IssueRows(Params(id)), QStringList());
            ASSERT_FALSE(prompter->Seen().empty());
            const QString told = prompter->Seen().back().Explanation;
            if (*rule.Whole)
                EXPECT_TRUE(told.contains(QLatin1String(rule.Whole), Qt::CaseInsensitive)) << told.toStdString();
            else
                EXPECT_EQ(told.toStdString(), wholeRefusal(sql).toStdString());
        }
        const Reports::RuleRun alone = Reports::RunRuleStatement(sql);
        if (*rule.Alone) {
            EXPECT_FALSE(alone.Ran);
            EXPECT_TRUE(alone.Error.contains(QLatin1String(rule.Alone), Qt::CaseInsensitive)) << alone.Error.toStdString();
        } else if (aloneRefused(sql)) {
            EXPECT_FALSE(alone.Ran);
            EXPECT_EQ(alone.Error.toStdString(), single.toStdString());
        } else {
            // Runs, and gets nothing: no file, no lock beyond its session.
            EXPECT_TRUE(alone.Ran) << alone.Error.toStdString();
            if (sql.contains(QStringLiteral("LOAD_FILE"))) {
                ASSERT_FALSE(alone.Rows.AfterLastRow());
                EXPECT_TRUE(alone.Rows.Column(QStringLiteral("Info")).IsNull());
            }
        }
        EXPECT_EQ(Checksums(), withRule);
        EXPECT_EQ(Lines(ServerAccountsAndDatabases()), server);
        ExpectNothingHeld();
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM rule WHERE RuleID=?"), {Data::Id(id)}));
    }
    EXPECT_EQ(Checksums(), before);
}

TEST_F(CustomRulesTest, TheTextCheckRefusesFileLockAndOtherDatabaseNamesInAnySpelling)
{
    const QString camp = QStringLiteral("camp1");
    const struct {
        const char* Sql;
        const char* Refusal;  // "single", "function", "database" or "" (it may run)
    } texts[] = {
        {"SELECT load_file('/etc/passwd') AS Info", "function"},
        {"SELECT `Load_File` ('/etc/passwd') AS Info", "function"},
        {"SELECT Release_All_Locks() AS ID", "single"},
        {"SELECT `is_free_lock`('x') AS ID", "function"},
        {"SELECT `GetEventQuality`(1) AS ID", "function"},
        {"SELECT camp1.GetEventQuality(1) AS ID", "function"},
        {"SELECT `camp1` . /* x */ `GetEventQuality` (1) AS ID", "function"},
        {"SELECT x.y.z(1) AS ID", "function"},
        {"SELECT u.User AS Info FROM MySQL.user u", "database"},
        {"SELECT 1 AS ID FROM `information_schema`.`TABLES`", "database"},
        {"SELECT 1 AS ID FROM elsewhere.staff", "database"},
        {"SELECT 1 AS ID FROM `elsewhere`.staff", "database"},
        {"SELECT other.staff.Firstname AS Info FROM staff", "database"},
        {"SELECT camp1.staff.Firstname AS Info FROM camp1.staff", ""},
        {"SELECT s.Firstname AS Info, 1.5 AS ID FROM staff s WHERE s.StaffID > .5", ""},
        {"SELECT GetEventQuality(e.EventID) AS ID, 'GET_LOCK' AS Info FROM event e", ""},
        {"SELECT `GET_LOCK` AS Info FROM `rule`", "function"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.Sql);
        const QString refusal = QLatin1String(text.Refusal);
        const QString expected = refusal == QLatin1String("function") ? Reports::RuleFunctionRefusalText()
                                 : refusal == QLatin1String("single") ? Reports::RuleRefusalText()
                                                                      : QString();
        const QString got = Reports::RuleTextRefusal(QString::fromLatin1(text.Sql), camp, {QStringLiteral("elsewhere")});
        if (refusal == QLatin1String("database"))
            EXPECT_TRUE(got.startsWith(QStringLiteral("A rule may read only the camp's own database"))) << got.toStdString();
        else
            EXPECT_EQ(got.toStdString(), expected.toStdString());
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

// A display that asks to stop once the status naming `stopAt` has been shown
// for a while, and keeps every status it was shown.
class StoppingRuleDisplay : public ProgressDisplay {
public:
    StoppingRuleDisplay(QString stopAt, std::chrono::milliseconds after) : stopAt_(std::move(stopAt)), after_(after) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        class Run : public ProgressRun {
        public:
            explicit Run(StoppingRuleDisplay& display) : display_(display) {}
            bool Report(qint64, qint64) override { return true; }
            bool Report(qint64, qint64, const QString& status) override
            {
                if (display_.Statuses.isEmpty() || display_.Statuses.back() != status) display_.Statuses << status;
                if (!status.contains(display_.stopAt_)) return true;
                if (!display_.shown_.isValid()) display_.shown_.start();
                return display_.shown_.elapsed() < display_.after_.count();
            }

        private:
            StoppingRuleDisplay& display_;
        };
        return std::make_unique<Run>(*this);
    }
    QStringList Statuses;

private:
    QString stopAt_;
    std::chrono::milliseconds after_;
    QElapsedTimer shown_;
};

TEST_F(CustomRulesTest, ARuleOverTheEventRatingGivesItsRowsWithTheCacheEmptiedOrFilled)
{
    const qint64 events[] = {EventsFixture::Event(camp.ActLoc, camp.EType, 7, camp.Periods[0]),
                             EventsFixture::Event(camp.ActLoc, camp.EType, 8, camp.Periods[1])};
    const qint64 id = AddRule(QStringLiteral("Rating"),
                              QStringLiteral("SELECT EventID AS ID, CONCAT(GetEventQuality(EventID), ':', "
                                             "IFNULL(GetEventQualityInfo(EventID), '')) AS Info FROM event "
                                             "ORDER BY EventID"),
                              true, ItemType::Event);
    QStringList expected;
    {
        auto admin = TestDB::OpenSecondConnection();
        for (const qint64 event : events) {
            const Data::RowSet row = admin->Select(
                QStringLiteral("SELECT CONCAT(GetEventQuality(?), ':', IFNULL(GetEventQualityInfo(?), '')) AS Info"),
                {event, event});
            expected << QStringLiteral("10006/%1: %2").arg(event).arg(row.Column(0).StringValue());
        }
        admin->Execute(QStringLiteral("DELETE FROM evq"), {});
    }
    EXPECT_EQ(IssueRows(Params(id)), expected);
    EXPECT_EQ(TestDB::OpenSecondConnection()->Select(QStringLiteral("SELECT COUNT(*) FROM evq"), {}).Column(0).IntegerValue(),
              2);
    EXPECT_EQ(IssueRows(Params(id)), expected);
}

TEST_F(CustomRulesTest, ACancelStopsTheRunningRuleOnTheServerAndKeepsTheRowsBefore)
{
    ScopedPrompter prompter;
    prompter->Expect(Reports::RuleStoppedMessage(QStringLiteral("Slow")), 1, kIconNote);
    AddRule(QStringLiteral("Quick"), QStringLiteral("SELECT 1 AS ID, 'quick' AS Info"));
    AddRule(QStringLiteral("Slow"), QStringLiteral("SELECT 2 AS ID, SLEEP(30) AS Info"));
    AddRule(QStringLiteral("After"), QStringLiteral("SELECT 3 AS ID, 'after' AS Info"));
    const auto display = std::make_shared<StoppingRuleDisplay>(QStringLiteral("Slow"), std::chrono::seconds(1));
    const auto previous = InstallProgressDisplay(display);
    QElapsedTimer took;
    took.start();
    const QStringList rows = IssueRows(Params());
    const qint64 tookMs = took.elapsed();
    InstallProgressDisplay(previous);

    EXPECT_EQ(rows, QStringList{QStringLiteral("10002/1: quick")});
    EXPECT_EQ(display->Statuses, (QStringList{QStringLiteral("Rule 1 of 3: Quick"), QStringLiteral("Rule 2 of 3: Slow")}));
    EXPECT_LT(tookMs, 20000) << "the rule ran to its end";
    // Nothing of the rule account runs on the server any more.
    auto admin = TestDB::OpenSecondConnection();
    qint64 running = -1;
    for (int attempt = 0; attempt < 50 && running != 0; ++attempt) {
        if (attempt > 0) QThread::msleep(100);
        running = admin->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER=?"),
                                {Reports::RuleAccountName(TestDB::DatabaseName())})
                      .Column(0)
                      .IntegerValue();
    }
    EXPECT_EQ(running, 0);
}

// A server that takes a connection on 127.0.0.1 and never answers it.
class SilentServer {
public:
    SilentServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentServer()
    {
        const quint64 one = 1;
        EXPECT_EQ(write(stop_, &one, sizeof one), ssize_t(sizeof one));
        if (thread_.joinable()) thread_.join();
        close(listener_);
        close(stop_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    bool Accepted() const { return accepted_; }
    // Waits until the connection it took ends: true when the client hung up,
    // false when the server gave up on it first (a client that never does).
    bool ClientHungUp()
    {
        if (thread_.joinable()) thread_.join();
        return hungUp_;
    }

private:
    // Waits for one of the two, or for the stop; false on the stop.
    bool WaitFor(int socket, int timeoutMs)
    {
        pollfd waits[2] = {{socket, POLLIN, 0}, {stop_, POLLIN, 0}};
        return poll(waits, 2, timeoutMs) > 0 && (waits[1].revents & POLLIN) == 0 && (waits[0].revents & POLLIN) != 0;
    }
    void Serve()
    {
        if (!WaitFor(listener_, -1)) return;
        const int client = accept(listener_, nullptr, nullptr);
        accepted_ = true;
        // Silent for a minute at most: long past any cancel.
        char byte = 0;
        hungUp_ = WaitFor(client, 60000) && recv(client, &byte, 1, 0) == 0;
        close(client);
    }

    int listener_ = -1;
    int stop_ = eventfd(0, EFD_CLOEXEC);
    int port_ = 0;
    std::atomic<bool> accepted_{false};
    bool hungUp_ = false;
    std::thread thread_;
};

// A display that sends the rule of the name to the silent server (its
// session takes Data::DB's server, which a rule run copies when it starts)
// and asks to stop once the server has taken the rule's connection.
class SilentServerDisplay : public ProgressDisplay {
public:
    SilentServerDisplay(SilentServer& server, QString silentRule) : server_(server), rule_(std::move(silentRule)) {}
    ~SilentServerDisplay() override
    {
        if (port_) Data::DB->Settings.Port = *port_;
    }
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        class Run : public ProgressRun {
        public:
            explicit Run(SilentServerDisplay& display) : display_(display) {}
            bool Report(qint64, qint64) override { return true; }
            bool Report(qint64, qint64, const QString& status) override
            {
                if (!status.contains(display_.rule_)) return true;
                if (!display_.port_) display_.port_ = std::exchange(Data::DB->Settings.Port, display_.server_.Port());
                return !display_.server_.Accepted();
            }

        private:
            SilentServerDisplay& display_;
        };
        return std::make_unique<Run>(*this);
    }

private:
    SilentServer& server_;
    QString rule_;
    std::optional<qint64> port_;
};

// The cancel is driven by the test, once the server has taken the rule's
// connection: the run returns, having hung up on the server itself, keeps
// what the rule before gave, and says which rule it stopped.
TEST_F(CustomRulesTest, ACancelEndsTheRunWhenTheRulesServerTakesTheConnectionAndNeverAnswers)
{
    AddRule(QStringLiteral("Quick"), QStringLiteral("SELECT 1 AS ID, 'quick' AS Info"));
    AddRule(QStringLiteral("Silent"), QStringLiteral("SELECT 2 AS ID, 'silent' AS Info"));
    AddRule(QStringLiteral("After"), QStringLiteral("SELECT 3 AS ID, 'after' AS Info"));
    SilentServer server;
    ScopedPrompter prompter;
    prompter->Expect(Reports::RuleStoppedMessage(QStringLiteral("Silent")), 1, kIconNote);
    QStringList rows;
    {
        const auto display = std::make_shared<SilentServerDisplay>(server, QStringLiteral("Silent"));
        const auto previous = InstallProgressDisplay(display);
        rows = IssueRows(Params());
        InstallProgressDisplay(previous);
    }
    EXPECT_EQ(rows, QStringList{QStringLiteral("10002/1: quick")});
    EXPECT_TRUE(server.Accepted());
    EXPECT_TRUE(server.ClientHungUp()) << "the run ended only when the server gave up";
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

// Takes the database's rule account away for a test (as on a database made
// before the program had one) and gives it back afterwards as it was.
class WithoutRuleAccount {
public:
    WithoutRuleAccount()
    {
        auto admin = TestDB::OpenSecondConnection();
        for (Data::RowSet rows = admin->Select(QStringLiteral("SELECT ParamName, ParamValue FROM db WHERE ParamName IN (?,?)"),
                                               {Reports::kRuleAccountPasswordParam, Reports::kRuleAccountGrantsParam});
             !rows.AfterLastRow(); rows.MoveNext())
            kept_.insert(rows.Column(0).StringValue(), rows.Column(1).StringValue());
        Reports::DropRuleAccount(*admin, TestDB::DatabaseName());
        admin->Execute(QStringLiteral("DELETE FROM db WHERE ParamName IN (?,?)"),
                       {Reports::kRuleAccountPasswordParam, Reports::kRuleAccountGrantsParam});
    }
    ~WithoutRuleAccount()
    {
        auto admin = TestDB::OpenSecondConnection();
        admin->Execute(QStringLiteral("DELETE FROM db WHERE ParamName IN (?,?)"),
                       {Reports::kRuleAccountPasswordParam, Reports::kRuleAccountGrantsParam});
        for (auto row = kept_.constBegin(); row != kept_.constEnd(); ++row)
            admin->Execute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?,?)"), {row.key(), row.value()});
        const auto made = Reports::CreateRuleAccount(*admin, TestDB::DatabaseName());
        EXPECT_EQ(made.Status, Reports::RuleAccountStatus::Ready) << made.Error.toStdString();
    }
    WithoutRuleAccount(const WithoutRuleAccount&) = delete;
    WithoutRuleAccount& operator=(const WithoutRuleAccount&) = delete;

private:
    QMap<QString, QString> kept_;
};

bool RuleAccountExists()
{
    return TestDB::OpenSecondConnection()
               ->Select(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User=?"),
                        {Reports::RuleAccountName(TestDB::DatabaseName())})
               .Column(0)
               .IntegerValue() > 0;
}

QString StoredRuleAccountPassword()
{
    const Data::RowSet row = TestDB::OpenSecondConnection()->Select(
        QStringLiteral("SELECT ParamValue FROM db WHERE ParamName=?"), {Reports::kRuleAccountPasswordParam});
    return row.AfterLastRow() ? QString() : row.Column(0).StringValue();
}

TEST_F(CustomRulesTest, ADatabaseWithoutTheRuleAccountGetsItAtAnAdministratorsFirstRun)
{
    const WithoutRuleAccount without;
    const QStringList staffRows{QStringLiteral("10002/%1: Ann").arg(staff[0]), QStringLiteral("10002/%1: Ben").arg(staff[1])};
    const qint64 id = AddRule(QStringLiteral("Staff"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff ORDER BY StaffID"));
    Data::AdminPriv = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Custom Rules cannot run on this database"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(id)), QStringList());
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, Reports::RuleAccountMissingText());
    }
    EXPECT_FALSE(RuleAccountExists());

    Data::AdminPriv = true;
    EXPECT_EQ(IssueRows(Params(id)), staffRows);
    EXPECT_TRUE(RuleAccountExists());
    const QString password = StoredRuleAccountPassword();
    EXPECT_GE(password.size(), 20);

    // The parameters as a rule reads them: none of the secrets, the rest there.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QStringLiteral("xoxb-secret-token")));
    Reports::RuleRun params = Reports::RunRuleStatement(QStringLiteral("SELECT ParamName AS ID, ParamValue AS Info FROM dbpublic"));
    ASSERT_TRUE(params.Ran) << params.Error.toStdString();
    QStringList names, values;
    for (; !params.Rows.AfterLastRow(); params.Rows.MoveNext()) {
        names << params.Rows.Column(0).StringValue();
        values << params.Rows.Column(1).StringValue();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("BunkWord")));
    EXPECT_FALSE(names.contains(QStringLiteral("SlackAuthToken")));
    EXPECT_FALSE(names.contains(Reports::kRuleAccountPasswordParam));
    EXPECT_FALSE(values.contains(password));

    // A table an upgrade adds is granted at an administrator's next run.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE login TO login_kept"));
    EXPECT_EQ(IssueRows(Params(id)), staffRows);
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE login_kept TO login"));
    TestDB::AdminExecute(QStringLiteral("INSERT INTO login (UserID, Login, IP, ComputerName) VALUES (5, NOW(), '', 'Office')"));
    const qint64 logins = AddRule(QStringLiteral("Logins"), QStringLiteral("SELECT UserID AS ID, ComputerName AS Info FROM login"));
    Data::AdminPriv = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Error in Rule Logins"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(logins)), QStringList());
    }
    Data::AdminPriv = true;
    EXPECT_EQ(IssueRows(Params(logins)), QStringList{QStringLiteral("10002/5: Office")});

    // An account dropped behind the program's back is made again at the next run.
    Reports::DropRuleAccount(*TestDB::OpenSecondConnection(), TestDB::DatabaseName());
    EXPECT_EQ(IssueRows(Params(id)), staffRows);
    EXPECT_EQ(StoredRuleAccountPassword(), password);
}

TEST_F(CustomRulesTest, WhereTheConnectedAccountMayNotGrantTheRuleWindowSaysWhatTheServersAdministratorMustRun)
{
    const WithoutRuleAccount without;
    const qint64 id = AddRule(QStringLiteral("Staff"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff ORDER BY StaffID"));
    Data::AdminPriv = true;
    QString told;
    {
        const TestDB::LimitedAccount limited(TestDB::DatabaseName(), QStringLiteral("ALL PRIVILEGES"));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Custom Rules cannot run on this database"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(id)), QStringList());
        ASSERT_EQ(prompter->Seen().size(), 1u);
        told = prompter->Seen()[0].Explanation;
    }
    EXPECT_FALSE(RuleAccountExists());
    const QString password = StoredRuleAccountPassword();
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(told.contains(password));
    EXPECT_TRUE(told.contains(Reports::RuleAccountName(TestDB::DatabaseName()))) << told.toStdString();
    const qsizetype from = told.indexOf(QStringLiteral("\n\n"));
    ASSERT_GT(from, 0) << told.toStdString();
    QStringList statements = told.mid(from + 2).split(QStringLiteral(";\n"));
    if (!statements.isEmpty() && statements.back().endsWith(QLatin1Char(';'))) statements.back().chop(1);
    EXPECT_TRUE(statements.filter(QStringLiteral("CREATE USER IF NOT EXISTS")).size() == 1) << told.toStdString();

    // The server's administrator runs them; then the rule runs as the account.
    for (const QString& statement : statements) TestDB::AdminExecute(statement);
    const TestDB::LimitedAccount limited(TestDB::DatabaseName(), QStringLiteral("ALL PRIVILEGES"));
    EXPECT_EQ(IssueRows(Params(id)),
              (QStringList{QStringLiteral("10002/%1: Ann").arg(staff[0]), QStringLiteral("10002/%1: Ben").arg(staff[1])}));
}

// Views made in the camp's database that read with their definer's rights:
// one that reads anything of another database is never granted to the rule
// account, also where the connected account cannot see that database (the
// statements it is told to have run then name it nowhere). The names a view
// gives its own row sources (aliases, derived tables, common table
// expressions) are no databases.
TEST_F(CustomRulesTest, ADefinerViewOverAnotherDatabaseIsNotGrantedEvenWhereThatDatabaseIsUnseen)
{
    const WithoutRuleAccount without;
    const OtherDatabase other;
    const QString o = other.Name();
    const struct {
        QString View, Select;
        bool Granted;
    } views[] = {
        {QStringLiteral("camp_alias"), QStringLiteral("SELECT s.StaffID, s.Firstname FROM staff s"), true},
        {QStringLiteral("camp_derived"), QStringLiteral("SELECT x.StaffID FROM (SELECT StaffID FROM staff) x"), true},
        {QStringLiteral("camp_common"), QStringLiteral("WITH c AS (SELECT StaffID FROM staff) SELECT c.StaffID FROM c"),
         true},
        {QStringLiteral("last_plain"), QStringLiteral("SELECT Word AS Note FROM `%1`.secret").arg(o), false},
        {QStringLiteral("last_alias"), QStringLiteral("SELECT w.Word AS Note FROM `%1`.secret w").arg(o), false},
        {QStringLiteral("last_counted"),
         QStringLiteral("SELECT s.StaffID, (SELECT COUNT(*) FROM `%1`.secret) AS n FROM staff s").arg(o), false},
        {QStringLiteral("last_named_alike"), QStringLiteral("SELECT `%1`.Word AS Note FROM `%1`.secret `%1`").arg(o),
         false},
    };
    for (const auto& view : views)
        TestDB::AdminExecute(
            QStringLiteral("CREATE OR REPLACE SQL SECURITY DEFINER VIEW %1 AS %2").arg(view.View, view.Select));
    const qint64 id = AddRule(QStringLiteral("Staff"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff"));
    Data::AdminPriv = true;
    QString told;
    {
        const TestDB::LimitedAccount limited(TestDB::DatabaseName(), QStringLiteral("ALL PRIVILEGES"));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Custom Rules cannot run on this database"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(id)), QStringList());
        if (prompter->Seen().size() == 1) told = prompter->Seen()[0].Explanation;
    }
    for (const auto& view : views) TestDB::AdminExecute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view.View));
    ASSERT_TRUE(told.contains(QStringLiteral("GRANT SELECT ON"))) << told.toStdString();
    for (const auto& view : views)
        EXPECT_EQ(told.contains(QLatin1Char('`') + view.View + QLatin1Char('`')), view.Granted)
            << view.View.toStdString() << "\n" << told.toStdString();
}

// What a camp made in its database beside the program's own tables and views.
class CampsOwnObjects {
public:
    CampsOwnObjects()
    {
        for (const char* sql : {
                 "CREATE VIEW camp_staff AS SELECT StaffID, Firstname FROM staff",
                 "CREATE VIEW camp_staff_order AS SELECT StaffID, DayOrder(StaffID, 3) AS Place FROM camp_staff",
                 "CREATE SQL SECURITY INVOKER VIEW camp_staff_invoker AS SELECT StaffID, Lastname FROM staff",
                 "CREATE VIEW camp_logins AS SELECT UserID, Username FROM user",
                 "CREATE TABLE camp_params AS SELECT * FROM db",
                 "CREATE TABLE camp_service (ID INT, Info VARCHAR(20), ApiToken VARCHAR(40))",
                 "INSERT INTO camp_service VALUES (7, 'listed', 'xoxb-camp-token')",
             })
            TestDB::AdminExecute(QString::fromLatin1(sql));
    }
    ~CampsOwnObjects()
    {
        TestDB::AdminExecute(
            QStringLiteral("DROP VIEW IF EXISTS camp_staff_order, camp_staff, camp_staff_invoker, camp_logins"));
        TestDB::AdminExecute(QStringLiteral("DROP TABLE IF EXISTS camp_params, camp_service"));
    }
    CampsOwnObjects(const CampsOwnObjects&) = delete;
    CampsOwnObjects& operator=(const CampsOwnObjects&) = delete;
};

// A rule over what the camp made, and what it is told when the server
// refuses it (nothing: it runs and gives rows).
struct CampRead {
    const char* Sql;
    const char* Told;
};

TEST_F(CustomRulesTest, RulesReadTheCampsOwnTablesAndViewsAndAreToldWhatToReadInsteadOfSecrets)
{
    const CampsOwnObjects made;
    const qint64 view =
        AddRule(QStringLiteral("Camp view"), QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM camp_staff ORDER BY StaffID"));
    // Until a user who may grant runs or saves a rule, the account has no
    // right to the new view, and the rule is told so.
    Data::AdminPriv = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Error in Rule Camp view"), 1, kIconStop);
        EXPECT_EQ(IssueRows(Params(view)), QStringList());
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.contains(QStringLiteral("camp_staff is newer than the rights")))
            << prompter->Seen()[0].Explanation.toStdString();
    }
    Data::AdminPriv = true;
    EXPECT_EQ(IssueRows(Params(view)),
              (QStringList{QStringLiteral("10002/%1: Ann").arg(staff[0]), QStringLiteral("10002/%1: Ben").arg(staff[1])}));

    const CampRead reads[] = {
        {"SELECT StaffID AS ID, Lastname AS Info FROM camp_staff_invoker", nullptr},
        {"SELECT StaffID AS ID, Place AS Info FROM camp_staff_order", nullptr},
        {"SELECT ID, Info FROM camp_service", nullptr},
        {"SELECT UserID AS ID, Username AS Info FROM user", nullptr},
        {"SELECT ID, ParamValue AS Info FROM db", "through the view dbpublic, which leaves out the secret ones"},
        {"SELECT UserID AS ID, Pwd AS Info FROM user", "Rules may read only these columns of user (the others hold "
                                                       "secrets): UserID, Username, Fullname, Enabled, AdminPriv"},
        {"SELECT ID, ApiToken AS Info FROM camp_service", "columns of camp_service (the others hold secrets): ID, Info."},
        {"SELECT UserID AS ID, Username AS Info FROM camp_logins", "camp_logins holds or reads secrets"},
        {"SELECT ID, ParamValue AS Info FROM camp_params", "camp_params holds or reads secrets"},
    };
    for (const CampRead& read : reads) {
        SCOPED_TRACE(read.Sql);
        const qint64 id = AddRule(QStringLiteral("Camp"), QString::fromLatin1(read.Sql));
        ScopedPrompter prompter;
        if (read.Told) prompter->Expect(QStringLiteral("Error in Rule Camp"), 1, kIconStop);
        const QStringList rows = IssueRows(Params(id));
        EXPECT_EQ(rows.isEmpty(), read.Told != nullptr) << rows.join(QLatin1Char('\n')).toStdString();
        if (read.Told && !prompter->Seen().empty()) {
            const QString told = prompter->Seen()[0].Explanation;
            EXPECT_TRUE(told.contains(QLatin1String(read.Told))) << told.toStdString();
            EXPECT_FALSE(told.mid(told.indexOf(QStringLiteral("\n\n"))).contains(QStringLiteral("Pwd")))
                << told.toStdString();
        }
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM rule WHERE RuleID=?"), {Data::Id(id)}));
    }
}

}  // namespace
