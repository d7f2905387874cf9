#pragma once
// The custom check rules (table rule): their record-editor table, the
// record-type menu a rule names the kind of its findings by, and running one
// stored rule into a new issue list through the custom-rules report routine.
//
// Rules are kept by administrators only: Save, Add and Delete check
// Data::AdminPriv themselves. A rule's statement is never run from here; the
// report routine reads the stored row by its key.

#include "orvo/ReportParams.h"
#include "recordeditor/RecordEditor.h"

#include <optional>
#include <vector>

namespace RuleStore {

// One item of the record-type menu: its caption and the item type it writes.
struct RecordType {
    QString Caption;
    qint64 ItemType = 0;
};
// "(None)", the camp's bunk word, "Staff", "Camper", "Activity",
// "Activity/Location" and "Event", in that order.
std::vector<RecordType> RecordTypes();
// The caption of the item type in that menu; empty for a type it has not.
QString RecordTypeCaption(qint64 itemType);

// Name, Enabled ("True"/"False"), Rule type (by its menu caption, and only
// when an item is chosen: a stored type no item has is kept), Description and
// SQL (the statement's first 50 characters and "..." when it is longer); a
// renamed rule refills the list.
const RecordEditor::RecordTable& Table();

// The statement as the form gives it: written whole, compared without regard
// to letter case, shown in a change text cut to 50 characters.
RecordEditor::FieldValue StatementValue(const QString& statement);

// The form as the editor saves it; no record type: nothing chosen.
RecordEditor::Values FormValues(const QString& name, bool enabled, std::optional<qint64> recordType,
                                const QString& description, const QString& statement);

// The name the custom-rules report routine is registered under, its title,
// and the key its params name the rule by.
inline const QString kRoutineName = QStringLiteral("PrintCustomRules");
inline const QString kRunTitle = QStringLiteral("Custom Rules");
inline const QString kRuleIdKey = QStringLiteral("RuleID");

// The params of a run of the rule over the active day range (DayBegin,
// DayEnd, RuleID), without the routine.
orvo::ReportParams RunParams(qint64 ruleId);

// Runs the stored rule (whatever the form holds) into a new issue list that
// can run it again. Nothing for a key of 0; a routine not registered is told
// as a report not available yet. True when the report ran.
bool RunRule(qint64 ruleId);

}  // namespace RuleStore
