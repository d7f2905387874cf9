/*
 * Describes the rule table to the shared record editor and starts a stored rule as an issue
 * report. MakeRuleTable states which columns are compared and written, and FormValues delivers the
 * form under the same column names, so a column changed in one must be changed in the other.
 * RunRule uses neither of them: it finds the registered report routine, joins it to the params
 * from RunParams and passes both to orvo.
 */
#include "scheduling/RuleStore.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "orvo/Orvo.h"
#include "reports/analysis/CustomRules.h"
#include "reports/launchers/Routines.h"

namespace RuleStore {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

// A change text shows this much of a new statement.
constexpr qsizetype kRuleStatementShown = 50;

RecordEditor::RecordTable MakeRuleTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Rule;
    table.Table = QStringLiteral("rule");
    table.KeyColumn = QStringLiteral("RuleID");
    table.ListSql = QStringLiteral("SELECT `RuleID`,`Name`,`Description` FROM rule ORDER BY `Name`");

    RecordEditor::Field enabled{QStringLiteral("Enabled"), Label(QStringLiteral("Enabled: ")), Compare::Boolean};
    enabled.TrueText = QStringLiteral("True");
    enabled.FalseText = QStringLiteral("False");
    RecordEditor::Field statement{QStringLiteral("SQL_Statement"), Label(QStringLiteral("SQL: ")), Compare::Custom};
    // Compares the whole statement, not the shortened text shown, so an edit after character 50
    // still counts as a difference. "select 1" against "SELECT 1" does not.
    statement.Differs = [](const QVariant& stored, const FieldValue& form) {
        return stored.toString().compare(form.Value.toString(), Qt::CaseInsensitive) != 0;
    };
    statement.Caption = QStringLiteral("SQL Statement");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        enabled,
        // Shown by the menu's caption; with no item chosen (a stored type
        // the menu has not) the stored type stays.
        {QStringLiteral("RuleRecordType"), Label(QStringLiteral("Rule type: ")), Compare::Key, Write::WhenSet},
        {QStringLiteral("Description"), Label(QStringLiteral("Description: ")), Compare::Text},
        statement,
    };
    // A function rather than a stored flag, because the table is built once and kept: the right is
    // read whenever the editor asks.
    table.Right = [] { return Data::AdminPriv; };
    // The rules' own server account follows the database's tables.
    table.AfterSave = [](qint64) { Reports::RuleAccountReady(); };
    table.RecordWord = QStringLiteral("Custom Rule");
    return table;
}

}  // namespace

std::vector<RecordType> RecordTypes()
{
    return {
        {QStringLiteral("(None)"), 0},
        {Data::BunkWord, ItemType::Bunk},
        {QStringLiteral("Staff"), ItemType::Staff},
        {QStringLiteral("Camper"), ItemType::Camper},
        {QStringLiteral("Activity"), ItemType::Act},
        {QStringLiteral("Activity/Location"), ItemType::ActLoc},
        {QStringLiteral("Event"), ItemType::Event},
    };
}

QString RecordTypeCaption(qint64 itemType)
{
    // Key 0 finds "(None)", so an empty result means that the menu has no such type.
    for (const RecordType& type : RecordTypes())
        if (type.ItemType == itemType) return type.Caption;
    return QString();
}

const RecordEditor::RecordTable& Table()
{
    // Built on the first call, and the same object is returned from then on, so callers may keep
    // the reference.
    static const RecordEditor::RecordTable table = MakeRuleTable();
    return table;
}

FieldValue StatementValue(const QString& statement)
{
    // A statement of exactly 50 characters is shown whole; one of 51 becomes its first 50 and
    // three dots.
    const QString shown = statement.size() > kRuleStatementShown
                              ? statement.left(kRuleStatementShown) + QStringLiteral("...")
                              : statement;
    return FieldValue{statement, shown, true};
}

RecordEditor::Values FormValues(const QString& name, bool enabled, std::optional<qint64> recordType,
                                const QString& description, const QString& statement)
{
    // No record type and record type 0 differ here: the first gives an unset value, which
    // Write::WhenSet leaves unwritten, while 0 is a chosen key with the caption "(None)".
    return {
        {QStringLiteral("Name"), FieldValue::OfText(name)},
        {QStringLiteral("Enabled"), FieldValue::OfBoolean(enabled)},
        {QStringLiteral("RuleRecordType"),
         recordType ? FieldValue::OfKey(*recordType, RecordTypeCaption(*recordType)) : FieldValue::Unset()},
        {QStringLiteral("Description"), FieldValue::OfText(description)},
        {QStringLiteral("SQL_Statement"), StatementValue(statement)},
    };
}

orvo::ReportParams RunParams(qint64 ruleId)
{
    orvo::ReportParams params;
    params.Insert(orvo::kDayBeginKey, QVariant::fromValue<qlonglong>(Data::DayBegin));
    params.Insert(orvo::kDayEndKey, QVariant::fromValue<qlonglong>(Data::DayEnd));
    params.Insert(kRuleIdKey, QVariant::fromValue<qlonglong>(ruleId));
    return params;
}

bool RunRule(qint64 ruleId)
{
    if (ruleId <= 0) return false;
    // Looked up before any params are built, so that an unregistered routine ends in a note and
    // false.
    orvo::ReportCallback routine = Reports::FindRoutine(kRoutineName);
    if (!routine) {
        MessageBox(kIconNote, QStringLiteral("This report is not available yet."),
                   QStringLiteral("This version of Brellwick cannot print \"%1\" yet.").arg(kRunTitle), QString(),
                   QString(), QString(), 1);
        return false;
    }
    orvo::ReportParams params = RunParams(ruleId);
    // The move gives the routine away, so it must stay below the test above.
    params.SetCallback(std::move(routine));
    return orvo::RunIssueReport(kRunTitle, params, true);
}

}  // namespace RuleStore
