#pragma once
// The travel rules (table travel): their record-editor table, the cleaning of
// the period and area lists, and the description built from them. A rule
// names areas visited one after another, in listed periods of a day or in any
// periods ("*"); the schedule checks report a day that makes such a move.

#include "recordeditor/RecordEditor.h"

#include <optional>

namespace TravelRules {

// Name, PeriodIDs, AreaIDs and Enabled ("Yes"/"No"); a renamed rule refills
// the list (rules are listed by name).
const RecordEditor::RecordTable& Table();

// The form as the editor saves it, with both lists cleaned: what is stored
// is always canonical.
RecordEditor::Values FormValues(const QString& name, const QString& periodIds, const QString& areaIds, bool enabled);

// A list in its stored form: the ids that are whole numbers above 0 (blanks
// around them, a plus sign and leading zeros allowed) written as plain digits
// and joined by ","; every other element is dropped. A period list that is
// exactly "*" (any periods) stays; in an area list "*" is dropped like any
// other non-number.
QString CleanPeriodIDs(const QString& text);
QString CleanAreaIDs(const QString& text);
// The ids of a cleaned list, in their order (none for "*" or an empty list).
QList<qint64> ListIds(const QString& cleaned);

// The two lines that describe a rule with these (cleaned) lists: "Any
// Periods", "Periods: " and the period names, or "(Invalid Periods)"; a line
// break; "Areas: " and the area names, or "(Invalid Areas)". Lists that do not
// fit give "Missing periods and/or areas" or "Number of periods and areas
// don't match" alone. Nothing after a failed query (reported).
std::optional<QString> Describe(const QString& periodIds, const QString& areaIds);

}  // namespace TravelRules
