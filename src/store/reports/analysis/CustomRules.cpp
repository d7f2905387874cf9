// The custom rules report.

#include "reports/analysis/CustomRules.h"

#include "reports/analysis/RuleAccount.h"
#include "reports/analysis/RuleRunner.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"

namespace Reports {

namespace {

// The explanation when a rule's rows lack a column the report reads.
QString MissingRuleColumnText(const QString& column)
{
    return QStringLiteral("The rule's result has no column named %1.").arg(column);
}

}  // namespace

QString RuleStoppedMessage(const QString& name) { return QStringLiteral("Custom rule %1 was stopped").arg(name); }

// Returns true only when the rule account is ready. Every other outcome shows its own message
// here, so callers just give up on false.
bool RuleAccountReady()
{
    const QString database = Data::DB ? Data::DB->Settings.DatabaseName : QString();
    // Without a connection a Failed outcome is made up on the spot, so Data::DB is never
    // dereferenced while null and the message at the end covers this case too.
    const RuleAccountOutcome account = Data::DB ? PrepareRuleAccount(*Data::DB, database, Data::AdminPriv)
                                                : RuleAccountOutcome{RuleAccountStatus::Failed,
                                                                     QStringLiteral("Not connected to the database server"),
                                                                     {}};
    const QString title = QStringLiteral("Custom Rules cannot run on this database");
    switch (account.Status) {
    case RuleAccountStatus::Ready: return true;
    case RuleAccountStatus::Missing:
        MessageBox(kIconStop, title, RuleAccountMissingText(), QString(), QString(), QString(), 1);
        return false;
    // The three texts go in through a single arg call, so a percent sign and digit inside the
    // error or a statement isn't taken for a placeholder. The join separates the statements and
    // the text's own semicolon ends the last: A and B come out as "A;", then "B;".
    case RuleAccountStatus::Refused:
        MessageBox(kIconStop, title,
                   QStringLiteral("Rules run as the server account %1, which may read the camp's data and nothing "
                                  "else. The account this program is connected as may not create it or grant it "
                                  "its rights (%2). The server's administrator must run these statements; then run "
                                  "the rule again:\n\n%3;")
                       .arg(RuleAccountName(database), account.Error, account.Statements.join(QStringLiteral(";\n"))),
                   QString(), QString(), QString(), 1);
        return false;
    case RuleAccountStatus::Failed: break;
    }
    MessageBox(kIconStop, title, account.Error, QString(), QString(), QString(), 1);
    return false;
}

namespace {

}  // namespace

// False is returned only before the page is begun. After that a stopped or failing rule still
// returns true, so that the issues already written are kept; the footer is printed only when the
// rules ran to the end.
bool PrintCustomRules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    Data::RowSet rules;
    // A single rule asked for by its ID runs even when it isn't enabled, as that query doesn't
    // look at Enabled.
    const bool one = params.Contains(QStringLiteral("RuleID"));
    const bool read = one ? Data::SQLSelect(rules, QStringLiteral("SELECT * FROM rule WHERE RuleID=?"),
                                            {Data::Id(params.Value(QStringLiteral("RuleID")).toLongLong())})
                          : Data::SQLSelect(rules, QStringLiteral("SELECT * FROM rule WHERE Enabled<>0 ORDER BY RuleID"));
    if (!read) return false;
    // Checked ahead of the account, so that nothing is prepared on the server when there is no
    // rule to run.
    if (rules.AfterLastRow()) {
        rules.Close();
        MessageBox(kIconNote, QStringLiteral("No Custom Rules are enabled"), QString(), QString(), QString(), QString(),
                   1);
        return false;
    }
    if (!RuleAccountReady()) {
        rules.Close();
        return false;
    }
    const qint64 dayBegin = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 dayEnd = params.Value(orvo::kDayEndKey).toLongLong();

    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, QStringLiteral("Custom Rules"), false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
    Globals::WaitCursor wait;
    std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Custom Rules"), QStringLiteral("Running the custom rules..."));
    const qint64 count = rules.RowCount();

    for (qint64 number = 1; !rules.AfterLastRow(); rules.MoveNext(), ++number) {
        const QString name = rules.Column(QStringLiteral("Name")).StringValue();
        const qint64 itemType = rules.Column(QStringLiteral("RuleRecordType")).IntegerValue();
        // The name is filled in last, so a "%1" within it stays as it is.
        const QString status = QStringLiteral("Rule %1 of %2: %3").arg(number).arg(count).arg(name);
        // Reports the rules finished so far: during the third of five it reports 2 of 5. It refers
        // to this pass's variables, so it mustn't be kept beyond the pass.
        const auto keepGoing = [&] { return progress->Report(number - 1, count, status); };
        // A stop before the rule starts builds a cancelled result in place of a run, so both kinds
        // of stop end in the branch below.
        RuleRun run = keepGoing() ? RunRule(rules.Column(QStringLiteral("SQL_Statement")).StringValue(), dayBegin,
                                            dayEnd, RuleTimeLimitMs(), keepGoing)
                                  : RuleRun{false, true, RuleStoppedText(), {}, 0};
        // Must be tested before Ran: a cancelled result can have Ran false and would otherwise be
        // shown as an error in the rule.
        if (run.Cancelled) {
            // Stopped on the user's word: what the rules before it gave stays.
            rules.Close();
            // The progress display and the wait cursor go before the message box, which waits for
            // the user.
            progress.reset();
            wait.Release();
            MessageBox(kIconNote, RuleStoppedMessage(name),
                       QStringLiteral("It gave no issues. The issues of the rules that ran before it stay; the rules "
                                      "after it did not run."),
                       QString(), QString(), QString(), 1);
            return true;
        }
        QString failure = run.Error;
        // The columns are checked only once there is a row, so a rule without rows passes whatever
        // its columns are. A missing column shows at the first row, before anything of this rule
        // is written.
        for (; run.Ran && !run.Rows.AfterLastRow(); run.Rows.MoveNext()) {
            if (!run.Rows.HasColumn(QStringLiteral("ID")) || !run.Rows.HasColumn(QStringLiteral("Info"))) {
                failure = MissingRuleColumnText(run.Rows.HasColumn(QStringLiteral("ID")) ? QStringLiteral("Info")
                                                                                          : QStringLiteral("ID"));
                break;
            }
            const qint64 id = run.Rows.Column(QStringLiteral("ID")).IntegerValue();
            const QString info = run.Rows.Column(QStringLiteral("Info")).StringValue();
            // Each row goes to the issue list and to the page alike; the ID is read as a record of
            // the type the rule names.
            orvo::AddIssue(issues, itemType, id, info);
            orvo::Print(g, info);
            orvo::NewLine(g, 1);
        }
        run.Rows.Close();
        // Covers a rule that didn't run as well as one that ran without the needed columns. Either
        // way the rules after it are not run.
        if (!run.Ran || !failure.isEmpty()) {
            rules.Close();
            progress.reset();
            wait.Release();
            MessageBox(kIconStop, QStringLiteral("Error in Rule ") + name, failure, QString(), QString(), QString(), 1);
            return true;
        }
        orvo::NewLine(g, 1);
    }
    rules.Close();
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace Reports
