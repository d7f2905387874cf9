// The custom rules report.

#include "reports/analysis/CustomRules.h"

#include "reports/analysis/RuleRunner.h"

#include "data/MessageBox.h"
#include "data/SQL.h"
#include "session/WaitCursor.h"

namespace Reports {

namespace {

// The explanation when a rule's rows lack a column the report reads.
QString MissingRuleColumnText(const QString& column)
{
    return QStringLiteral("The rule's result has no column named %1.").arg(column);
}

}  // namespace

bool PrintCustomRules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    Data::RowSet rules;
    const bool one = params.Contains(QStringLiteral("RuleID"));
    const bool read = one ? Data::SQLSelect(rules, QStringLiteral("SELECT * FROM rule WHERE RuleID=?"),
                                            {Data::Id(params.Value(QStringLiteral("RuleID")).toLongLong())})
                          : Data::SQLSelect(rules, QStringLiteral("SELECT * FROM rule WHERE Enabled<>0 ORDER BY RuleID"));
    if (!read) return false;
    if (rules.AfterLastRow()) {
        rules.Close();
        MessageBox(kIconNote, QStringLiteral("No Custom Rules are enabled"), QString(), QString(), QString(), QString(),
                   1);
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

    for (; !rules.AfterLastRow(); rules.MoveNext()) {
        const QString name = rules.Column(QStringLiteral("Name")).StringValue();
        const qint64 itemType = rules.Column(QStringLiteral("RuleRecordType")).IntegerValue();
        RuleRun run = RunRule(rules.Column(QStringLiteral("SQL_Statement")).StringValue(), dayBegin, dayEnd);
        QString failure = run.Error;
        for (; run.Ran && !run.Rows.AfterLastRow(); run.Rows.MoveNext()) {
            if (!run.Rows.HasColumn(QStringLiteral("ID")) || !run.Rows.HasColumn(QStringLiteral("Info"))) {
                failure = MissingRuleColumnText(run.Rows.HasColumn(QStringLiteral("ID")) ? QStringLiteral("Info")
                                                                                          : QStringLiteral("ID"));
                break;
            }
            const qint64 id = run.Rows.Column(QStringLiteral("ID")).IntegerValue();
            const QString info = run.Rows.Column(QStringLiteral("Info")).StringValue();
            orvo::AddIssue(issues, itemType, id, info);
            orvo::Print(g, info);
            orvo::NewLine(g, 1);
        }
        run.Rows.Close();
        if (!run.Ran || !failure.isEmpty()) {
            rules.Close();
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
