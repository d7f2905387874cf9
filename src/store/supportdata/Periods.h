#pragma once
// The periods of the camp day (table period): their record-editor table, the
// check of the order field and the warning about shared orders.

#include "recordeditor/RecordEditor.h"

namespace Periods {

// Name, Order, Period Type, Medication Time and the five header lines; Save
// checks the order (0 to 99) again, so a form saved by the Enter key is
// checked too; a save or deletion refreshes the period names of the events
// and a save warns about shared orders.
const RecordEditor::RecordTable& Table();

// "Activity" (1) and "Meal" (2), the words of the period types; empty otherwise.
QString PeriodTypeText(qint64 type);
// "None", "Breakfast", "Lunch", "Dinner", "Bedtime" for 0 .. 4.
QStringList MedicationTimeTexts();

// True when the order text is a whole number from 0 to 99 (an empty text
// reads as 0); otherwise the user has been told.
bool CheckOrder(const QString& text);

// Warns when two or more periods share an order; refuses nothing.
void CheckDups();

}  // namespace Periods
