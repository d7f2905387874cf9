#pragma once
// Pick lists: the records of one item type with their keys, for popups and
// combo boxes (their columns serve the record selector too), and the weekdays.

#include <QList>
#include <QString>
#include <QtGlobal>


namespace Lists {

// The four columns (key, shown name, description, display order) every list
// query of the item type selects; an error text for item types without a list.
QString GetListFields(qint64 itemType);

// The query FillPopup runs (exposed for the record selector and tests).
// column empty: shows Name, ordered by the item type's list order; otherwise
// shows and orders by that column ("Name" or "Description").
QString ListQuery(qint64 itemType, bool includeNone, const QString& column);

// One row of a pick list: the record's key and its shown text.
struct ListRow {
    qint64 Key = 0;
    QString Text;
};
// The rows of the item type's list, optionally after the "(None)" row (key 0).
// column empty: shows Name, ordered by the item type's list order; otherwise
// shows and orders by that column. False after a failed query (reported).
bool ListRows(qint64 itemType, bool includeNone, const QString& column, QList<ListRow>& rows);
// "Sunday" (1) .. "Saturday" (7), optionally after "(None)" (0).
QList<ListRow> WeekdayRows(bool includeNone);

// One activity-location row of the activity being edited. The name is held
// whole; the activity's save fits it to actloc.Name (20 characters).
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
    QString Name;

    QString GetName() const { return Name; }
    void SetName(const QString& text) { Name = text; }
};

// One entry of the time-off plan being edited, held in memory until the plan
// is saved: Modified marks a change to write, Deleted (with Modified) a
// removal. TimeOffEntryID is 0 for an entry not stored yet.
struct TimeOffEntryRecord {
    qint64 TimeOffEntryID = 0;
    qint64 ActLocID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 UpdateBy = 0;
    bool Modified = false;
    bool Deleted = false;
};

}  // namespace Lists
