// Day tables of events and of people: the roster table of an
// activity-location, a department or a camper's sign-ups (a row per period),
// the department staff schedules (a row per staff member) and the camper
// schedules by bunk (a row per camper).

#include "reports/Reports.h"

#include "reports/DayTable.h"
#include "reports/EventBatches.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <optional>

namespace Reports {

namespace {

const QString kRosterSelect = QStringLiteral(
    "SELECT event.*, period.Header1, period.Header2, period.Header3, period.Header4, period.Header5, act.`Name` AS "
    "ActName, actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, etype.CamperSignup, GetBunkList(event.EventID) "
    "AS BunkList, GetCtktCount(event.EventID) AS CamperCount FROM (((period INNER JOIN event ON "
    "period.PeriodID=event.PeriodID) LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = "
    "actloc.ActLocID) LEFT JOIN etype ON event.ETypeID = etype.ETypeID WHERE HiddenEvent=0 AND DayOfCamp>=? AND "
    "DayOfCamp<=?");
const QString kSignupSelect = QStringLiteral(
    "SELECT event.*, period.Header1, period.Header2, period.Header3, period.Header4, period.Header5, CONCAT('(', "
    "request.Choice, ') ', act.`Name`) AS ActName, actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, '' AS "
    "BunkList, 0 AS CamperSignup FROM ((((period INNER JOIN event ON period.PeriodID=event.PeriodID) LEFT JOIN act ON "
    "event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) LEFT JOIN etype ON event.ETypeID "
    "= etype.ETypeID) INNER JOIN request ON event.EventID = request.EventID WHERE HiddenEvent=0 AND DayOfCamp>=? AND "
    "DayOfCamp<=? AND request.CamperStaffID=? ORDER BY period.DisplayOrder, event.DayOfCamp, request.Choice");

// The label of a period row: Header1, then each further header that is not blank.
QString PeriodLabel(const Data::RowSet& rows)
{
    QString label = rows.Column(QStringLiteral("Header1")).StringValue();
    for (const char* column : {"Header2", "Header3", "Header4", "Header5"}) {
        const QString header = rows.Column(QLatin1String(column)).StringValue();
        if (!header.trimmed().isEmpty() && header.at(0).unicode() != 0) label += Events::PlatformLineEnd() + header;
    }
    return label;
}

// The tables of the list's subjects; stops at the first table whose query failed.
bool PrintRosterList(orvo::Graphics& g, orvo::ReportParams& params, const QString& key, qint64 itemType,
                     bool pageBreak)
{
    for (const qint64 id : ListIds(params, key)) {
        if (pageBreak) orvo::NewPage(g);
        const bool showStaff = itemType != kCamperSignups && params.Value(QStringLiteral("ShowStaff")).toBool();
        if (!PrintRosterTable(g, itemType, id, params.Value(orvo::kDayBeginKey).toLongLong(),
                              params.Value(orvo::kDayEndKey).toLongLong(), showStaff))
            return false;
    }
    return true;
}

// A table of people (staff of a department, campers of a bunk or unit): a row
// per person, each day's cell a line per event. False when the query failed.
bool PrintPeopleTable(orvo::Graphics& g, DayTable& table, const QString& sql, const QVariantList& values,
                      const QString& idColumn, bool nicknames)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    table.Heading(g);
    std::vector<QString> cells = DayCells();
    QString label;
    qint64 pending = 0;
    bool started = false;
    const QString end = Events::PlatformLineEnd();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 person = rows.Column(idColumn).IntegerValue();
        if (!started || person != pending) {
            if (started) table.Row(g, label, cells);
            started = true;
            pending = person;
            if (nicknames && rows.Column(QStringLiteral("UseNickname")).BooleanValue())
                label = rows.Column(QStringLiteral("Nickname")).StringValue() + end;
            else
                label = rows.Column(QStringLiteral("Lastname")).StringValue() + end + QStringLiteral("     ") +
                        rows.Column(QStringLiteral("Firstname")).StringValue();
        }
        const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        if (day < 0 || size_t(day) >= cells.size()) continue;
        AddLine(cells[size_t(day)], rows.Column(QStringLiteral("PeriodName")).StringValue() + QLatin1Char(':') +
                                        rows.Column(QStringLiteral("ScheduledActName")).StringValue() +
                                        QLatin1Char(' ') + rows.Column(QStringLiteral("LocName")).StringValue());
    }
    rows.Close();
    table.Row(g, label, cells);
    table.Footer(g);
    return true;
}

}  // namespace

bool PrintRosterTable(orvo::Graphics& g, qint64 itemType, qint64 id, qint64 firstDay, qint64 lastDay, bool showStaff)
{
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    QString title, sql;
    QVariantList values{Data::Id(firstDay), Data::Id(lastDay), Data::Id(id)};
    if (itemType == ItemType::ActLoc) {
        title = Events::GetActLocName(id, true) + QStringLiteral("    ") + range;
        sql = kRosterSelect + QStringLiteral(" AND actloc.LocID=(SELECT LocID FROM actloc WHERE ActLocID=?) "
                                             "ORDER BY period.DisplayOrder, event.DayOfCamp");
    } else if (itemType == ItemType::Dept) {
        title = Events::GetDeptDescription(id) + QStringLiteral("      ") + range;
        sql = kRosterSelect + QStringLiteral(" AND act.DeptID=? ORDER BY period.DisplayOrder, event.DayOfCamp");
    } else if (itemType == kCamperSignups) {
        title = People::PersonName(id) + QStringLiteral("  Signups   ") + range;
        sql = kSignupSelect;
    } else {
        return true;
    }
    DayTable table(g, firstDay, lastDay, title);
    table.Heading(g);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    const bool events = itemType != kCamperSignups;
    QHash<qint64, QString> staff;
    if (events && showStaff) {
        QList<qint64> ids;
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
        rows.MoveFirst();
        const std::optional<QHash<qint64, QString>> texts = Batch::StaffListTexts(ids, Events::PlatformLineEnd());
        if (!texts) return false;
        staff = *texts;
    }

    const QString end = Events::PlatformLineEnd();
    std::vector<QString> cells = DayCells();
    QString label;
    qint64 pending = 0;
    bool started = false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 periodId = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        if (!started || periodId != pending) {
            if (started) table.Row(g, label, cells);
            started = true;
            pending = periodId;
            label = PeriodLabel(rows);
        }
        const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        if (day < 0 || size_t(day) >= cells.size()) continue;
        QString& cell = cells[size_t(day)];
        if (!cell.isEmpty()) cell += end + QStringLiteral("-----") + end;
        const QString act = rows.Column(QStringLiteral("ActName")).StringValue();
        const QString type = rows.Column(QStringLiteral("ETypeName")).StringValue();
        if (orvo::StringWidth(g, act + type) <= table.ColumnWidth())
            cell += act + type;
        else
            cell += act + end + type.trimmed();
        if (itemType == ItemType::Dept) {
            const QString location = rows.Column(QStringLiteral("ActLocName")).StringValue();
            if (!location.isEmpty()) cell += end + location;
        }
        if (!events) continue;
        const QString bunks = rows.Column(QStringLiteral("BunkList")).StringValue();
        if (!bunks.isEmpty()) cell += end + WrapText(g, bunks, table.ColumnWidth());
        if (showStaff) {
            const QString names = staff.value(rows.Column(QStringLiteral("EventID")).IntegerValue());
            if (!names.isEmpty()) cell += end + names;
        }
        if (rows.Column(QStringLiteral("CamperSignup")).BooleanValue()) {
            const qint64 count = rows.Column(QStringLiteral("CamperCount")).IntegerValue();
            cell += end + (count == 1 ? QStringLiteral("1 Camper")
                                      : rows.Column(QStringLiteral("CamperCount")).StringValue() + QStringLiteral(" Campers"));
        }
    }
    rows.Close();
    table.Row(g, label, cells);
    table.Footer(g);
    return true;
}

bool PrintActivitySchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintRosterList(g, params, QStringLiteral("List"), ItemType::ActLoc, true);
}

bool PrintDeptTimeSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintRosterList(g, params, QStringLiteral("DeptList"), ItemType::Dept, true);
}

bool PrintSignupSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintRosterList(g, params, QStringLiteral("StaffList"), kCamperSignups, false);
}

bool PrintDeptStaffSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    for (const qint64 dept : ListIds(params, QStringLiteral("DeptList"))) {
        orvo::NewPage(g);
        DayTable table(g, first, last,
                       Events::GetDeptDescription(dept) + QStringLiteral("   ") + Data::CountedDaysText(first, last));
        const bool printed = PrintPeopleTable(
            g, table,
            QStringLiteral(
                "SELECT stkt.StaffID, staff.Lastname, staff.Firstname, staff.Nickname, staff.UseNickname, "
                "event.DayOfCamp, period.`Name` AS PeriodName, act.`Name` AS ScheduledActName, actloc.`Name` AS LocName "
                "FROM ((((stkt INNER JOIN event ON stkt.EventID=event.EventID) INNER JOIN actloc ON "
                "event.ActLocID=actloc.ActLocID) INNER JOIN act ON event.ActID=act.ActID) INNER JOIN period ON "
                "event.PeriodID=period.PeriodID) INNER JOIN staff ON stkt.StaffID=staff.StaffID WHERE "
                "event.HiddenEvent=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? AND (Dept1ID=? OR Dept2ID=? OR "
                "Dept3ID=?) ORDER BY Lastname, Firstname, stkt.StaffID, period.DisplayOrder"),
            {Data::Id(first), Data::Id(last), Data::Id(dept), Data::Id(dept), Data::Id(dept)},
            QStringLiteral("StaffID"), true);
        if (!printed) return false;
    }
    return true;
}

bool PrintCamperText(orvo::Graphics& g, qint64 itemType, qint64 id, qint64 firstDay, qint64 lastDay)
{
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    QString title, filter;
    if (itemType == ItemType::Bunk) {
        title = Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(id) + QStringLiteral("      ") + range;
        filter = QStringLiteral("staff.BunkID=?");
    } else if (itemType == ItemType::Unit) {
        title = Data::UnitWord + QLatin1Char(' ') + UnitName(id) + QStringLiteral("      ") + range;
        filter = QStringLiteral("staff.UnitID=?");
    } else {
        return true;
    }
    DayTable table(g, firstDay, lastDay, title);
    return PrintPeopleTable(
        g, table,
        QStringLiteral("SELECT ctkt.CamperStaffID, staff.Lastname, staff.Firstname, event.DayOfCamp, period.`Name` AS "
                       "PeriodName, act.`Name` AS ScheduledActName, actloc.`Name` AS LocName FROM ((((ctkt INNER JOIN "
                       "event ON ctkt.EventID=event.EventID) INNER JOIN actloc ON event.ActLocID=actloc.ActLocID) INNER "
                       "JOIN act ON event.ActID=act.ActID) INNER JOIN period ON event.PeriodID=period.PeriodID) INNER "
                       "JOIN staff ON ctkt.CamperStaffID=staff.StaffID WHERE event.HiddenEvent=0 AND "
                       "event.DayOfCamp>=? AND event.DayOfCamp<=? AND ") +
            filter + QStringLiteral(" ORDER BY Lastname, Firstname, ctkt.CamperStaffID, period.DisplayOrder"),
        {Data::Id(firstDay), Data::Id(lastDay), Data::Id(id)}, QStringLiteral("CamperStaffID"), false);
}

bool PrintCamperBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    for (const qint64 bunk : ListIds(params, QStringLiteral("BunkList"))) {
        orvo::NewPage(g);
        if (!PrintCamperText(g, ItemType::Bunk, bunk, params.Value(orvo::kDayBeginKey).toLongLong(),
                             params.Value(orvo::kDayEndKey).toLongLong()))
            return false;
    }
    return true;
}

}  // namespace Reports
