#pragma once
// Pick lists: popups and combo boxes that list the records of one item type,
// tagged with their keys, and the weekday popups.

#include <QString>
#include <QtGlobal>

class QComboBox;

namespace Lists {

// The four columns (key, shown name, description, display order) every list
// query of the item type selects; an error text for item types without a list.
QString GetListFields(qint64 itemType);

// The query FillPopup runs (exposed for the record selector and tests).
// column empty: shows Name, ordered by the item type's list order; otherwise
// shows and orders by that column ("Name" or "Description").
QString ListQuery(qint64 itemType, bool includeNone, const QString& column);

// Fills the control with one row per record (text with "&" doubled, item data =
// the key as a number), optionally with the "(None)" row (key 0), and selects
// the row of selectedId when it is above 0. A failed query leaves the control as
// it was.
void FillPopup(QComboBox* control, qint64 itemType, bool includeNone, qint64 selectedId,
               const QString& column = QString());
// The same for the combo boxes of the newer windows.
void FillDesktopComboBox(QComboBox* control, qint64 itemType, bool includeNone, qint64 selectedId,
                         const QString& column = QString());
// "Sunday" (1) .. "Saturday" (7), optionally after "(None)" (0), selecting selectedDay when above 0.
void FillWeekdayPopup(QComboBox* control, bool includeNone, qint64 selectedDay);

// One activity-location row of the activity being edited.
struct ActLocRecord {
    qint64 ActLocID = 0;
    qint64 LocID = 0;
    qint64 LocationQuality = 0;
    qint64 ScheduleMethod = 0;
    qint64 ScheduleOrder = 0;
    qint64 UpdateBy = 0;
    bool RainyDay = false;
    bool HotDay = false;
    bool Findable = true;
    bool Changed = false;
    bool Deleted = false;
    char Name[20] = {};

    QString GetName() const;
    // Keeps at most the first 20 bytes (UTF-8), never half a character.
    void SetName(const QString& text);
};

}  // namespace Lists
