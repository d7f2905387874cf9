#pragma once
// The sign-up descriptions (table signupdesc): their record-editor table and
// the events that use a description. The description is HTML source, kept
// and written as the plain text typed.

#include "recordeditor/RecordEditor.h"

#include <vector>

namespace SignupDescs {

// Name and Description; a description that events use cannot be deleted.
const RecordEditor::RecordTable& Table();

struct EventRow {
    qint64 EventID = 0;
    QString Text;   // activity, a blank, then week, weekday, date and period
};
// The events that use the description, by activity name, day of camp and the
// period's order. False after a failed query (reported).
bool LoadEvents(qint64 signupDescId, std::vector<EventRow>& rows);

}  // namespace SignupDescs
