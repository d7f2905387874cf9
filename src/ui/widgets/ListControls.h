#pragma once
// Popups and combo boxes filled from the pick lists, each row tagged with its key.

#include <QString>
#include <QtGlobal>

class QComboBox;

namespace Lists {

// Fills the popup or combo box with one row per record (its text as stored: a
// combo box shows "&" as it is; item data = the key as a number), optionally
// with the "(None)" row (key 0), and selects the row of selectedId when it is
// above 0. A failed query leaves the control as it was.
void FillPopup(QComboBox* control, qint64 itemType, bool includeNone, qint64 selectedId,
               const QString& column = QString());
// "Sunday" (1) .. "Saturday" (7), optionally after "(None)" (0), selecting selectedDay when above 0.
void FillWeekdayPopup(QComboBox* control, bool includeNone, qint64 selectedDay);

}  // namespace Lists
