#pragma once
// The person picker's list on the database: the query of its filters (a view
// and an order from fixed lists, every value bound) and the rows it lists.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

namespace People {

// The picker's filters as its controls hold them. A filter without a value
// (nothing chosen in its popup) adds no condition.
struct PickerFilter {
    // 0 "Last, First", 1 "First Last", 2 by unit and bunk; others read as 0.
    int Order = 0;
    std::optional<qint64> DeptID;  // any of the person's three department slots
    std::optional<qint64> UnitID;
    std::optional<qint64> BunkID;
    // A skill of the activity at the typed minimum level; a level that does not
    // read as a number drops this filter alone.
    std::optional<qint64> SkillActID;
    QString SkillLevel;
    std::optional<qint64> TimeOffPlanID;
    std::optional<qint64> DayOff;
    std::optional<qint64> NitOff;
    // People with medication; only with the medical right (Data::MedicalPriv).
    bool HasMedication = false;
    // Arrival (StartDate) and departure (EndDate) on a typed date; an empty
    // text means today.
    bool ByArrival = false;
    QString ArrivalText;
    bool ByDeparture = false;
    QString DepartureText;
    // The ticked person types (StaffType codes), in the picker's order.
    QList<int> StaffTypes;
    // The active-status popup: 0 Active, 1 Active & In Camp, 2 All, 3 Inactive,
    // 4/5/6 inactive and started at least 1/2/5 years ago; others read as 0.
    int Active = 0;
    // Only people with a Slack user id.
    bool RequiresSlackID = false;
};

// The list query of the filters. Invalid when a ticked date filter holds a
// text that is not a date (the user is told, as "Invalid date format for
// Arrival Date" or "... Departure Date") or when no person type is ticked
// (NoTypes; nothing is told).
struct PickerQuery {
    bool Valid = false;
    bool NoTypes = false;
    QString SQL;
    QVariantList Params;
};
PickerQuery BuildPickerQuery(const PickerFilter& filter);

// One row of the list: a person with a nickname in use is listed twice by
// name (once as "Nick (Last, First)"), once by unit.
struct PickerRow {
    qint64 StaffID = 0;
    bool NicknameUsed = false;
    QString DisplayName;
};
// Runs a valid query. False after a reported failure (rows is then untouched).
bool PickerRows(const PickerQuery& query, QList<PickerRow>& rows);

}  // namespace People
