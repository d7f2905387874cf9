// Day tables of events and of people: the roster table of an
// activity-location, a department or a camper's sign-ups (a row per period),
// the department staff schedules (a row per staff member) and the camper
// schedules by bunk (a row per camper).

#include "reports/Reports.h"

#include "reports/DayTable.h"
#include "reports/EventBatches.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace Reports {

namespace {

// The events of a run's subjects (the bunk lists and camper counts are read
// once an event after them); key names the subject a row belongs to.
QString RosterSelect(const QString& key)
{
    return QStringLiteral(
               "SELECT event.EventID, event.PeriodID, event.DayOfCamp, period.Header1, period.Header2, period.Header3, "
               "period.Header4, period.Header5, act.`Name` AS ActName, actloc.`Name` AS ActLocName, etype.`Name` AS "
               "ETypeName, etype.CamperSignup, ") +
           key +
           QStringLiteral(" AS RosterKey FROM (((period INNER JOIN event ON period.PeriodID=event.PeriodID) LEFT JOIN "
                          "act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) LEFT "
                          "JOIN etype ON event.ETypeID = etype.ETypeID WHERE HiddenEvent=0 AND DayOfCamp>=? AND "
                          "DayOfCamp<=?");
}
// The requested events of campers (after the day range, their ids in the
// marks "%1"), camper by camper, each in the order of its table.
const QString kSignupSelect = QStringLiteral(
    "SELECT event.*, period.Header1, period.Header2, period.Header3, period.Header4, period.Header5, CONCAT('(', "
    "request.Choice, ') ', act.`Name`) AS ActName, actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, '' AS "
    "BunkList, 0 AS CamperSignup, request.CamperStaffID AS SignupCamper FROM ((((period INNER JOIN event ON "
    "period.PeriodID=event.PeriodID) LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = "
    "actloc.ActLocID) LEFT JOIN etype ON event.ETypeID = etype.ETypeID) INNER JOIN request ON event.EventID = "
    "request.EventID WHERE HiddenEvent=0 AND DayOfCamp>=? AND DayOfCamp<=? AND request.CamperStaffID IN (%1) ORDER "
    "BY request.CamperStaffID, period.DisplayOrder, event.DayOfCamp, request.Choice, request.RequestID");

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

// A table of people (staff of a department, campers of a bunk or unit) from
// the rows [begin, end) of a result: a row per person, each day's cell a line
// per event.
void DrawPeopleTable(orvo::Graphics& g, DayTable& table, Data::RowSet& rows, qsizetype begin, qsizetype end,
                     const QString& idColumn, bool nicknames)
{
    table.Heading(g);
    std::vector<QString> cells = DayCells();
    QString label;
    qint64 pending = 0;
    bool started = false;
    const QString lineEnd = Events::PlatformLineEnd();
    for (rows.MoveTo(begin); rows.CurrentRow() < end; rows.MoveNext()) {
        const qint64 person = rows.Column(idColumn).IntegerValue();
        if (!started || person != pending) {
            if (started) table.Row(g, label, cells);
            started = true;
            pending = person;
            if (nicknames && rows.Column(QStringLiteral("UseNickname")).BooleanValue())
                label = rows.Column(QStringLiteral("Nickname")).StringValue() + lineEnd;
            else
                label = rows.Column(QStringLiteral("Lastname")).StringValue() + lineEnd + QStringLiteral("     ") +
                        rows.Column(QStringLiteral("Firstname")).StringValue();
        }
        const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        if (day < 0 || size_t(day) >= cells.size()) continue;
        AddLine(cells[size_t(day)], rows.Column(QStringLiteral("PeriodName")).StringValue() + QLatin1Char(':') +
                                        rows.Column(QStringLiteral("ScheduledActName")).StringValue() +
                                        QLatin1Char(' ') + rows.Column(QStringLiteral("LocName")).StringValue());
    }
    table.Row(g, label, cells);
    table.Footer(g);
}

// The same from a query of its own. False when the query failed.
bool PrintPeopleTable(orvo::Graphics& g, DayTable& table, const QString& sql, const QVariantList& values,
                      const QString& idColumn, bool nicknames)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    DrawPeopleTable(g, table, rows, 0, rows.RowCount(), idColumn, nicknames);
    rows.Close();
    return true;
}

// The rows of the tables of a list, read for the whole list in a result or a
// few, each result ordered by its TableKey column (the key of the table a row
// belongs to): a table's rows stand together in one result.
class ListTables {
public:
    ListTables() { none_.SetData({}, {}); }

    void Take(Data::RowSet rows)
    {
        for (qsizetype row = 0; row < rows.RowCount(); ++row) {
            rows.MoveTo(row);
            auto& [result, begin, end] = rowsOf_[rows.Column(QStringLiteral("TableKey")).IntegerValue()];
            if (end == 0) {
                result = results_.size();
                begin = row;
            }
            end = row + 1;
        }
        results_.push_back(std::move(rows));
    }

    // The people table of the key (an empty one for a key without rows).
    void Draw(orvo::Graphics& g, DayTable& table, qint64 key, const QString& idColumn, bool nicknames)
    {
        const auto found = rowsOf_.constFind(key);
        if (found == rowsOf_.constEnd()) {
            DrawPeopleTable(g, table, none_, 0, 0, idColumn, nicknames);
            return;
        }
        const auto& [result, begin, end] = *found;
        DrawPeopleTable(g, table, results_[result], begin, end, idColumn, nicknames);
    }

private:
    std::vector<Data::RowSet> results_;
    QHash<qint64, std::tuple<size_t, qsizetype, qsizetype>> rowsOf_;  // key: its result and rows [begin, end)
    Data::RowSet none_;
};

}  // namespace

namespace {

// One event row of a roster table.
struct RosterRow {
    qint64 EventID = 0, PeriodID = 0, DayOfCamp = 0, CamperCount = 0;
    QString Label, ActName, ETypeName, ActLocName, BunkList;
    bool CamperSignup = false;
};
using RosterRows = std::vector<RosterRow>;

RosterRow RosterRowOf(const Data::RowSet& rows)
{
    RosterRow row;
    row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
    row.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    row.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    row.Label = PeriodLabel(rows);
    row.ActName = rows.Column(QStringLiteral("ActName")).StringValue();
    row.ETypeName = rows.Column(QStringLiteral("ETypeName")).StringValue();
    row.ActLocName = rows.Column(QStringLiteral("ActLocName")).StringValue();
    row.CamperSignup = rows.Column(QStringLiteral("CamperSignup")).BooleanValue();
    return row;
}

// One subject's table from its rows (by period, then day): a row per period,
// each day's cell the period's events of that day.
void DrawRosterTable(orvo::Graphics& g, qint64 itemType, const QString& title, qint64 firstDay, qint64 lastDay,
                     const RosterRows& rows, bool showStaff, const QHash<qint64, QString>& staff)
{
    DayTable table(g, firstDay, lastDay, title);
    table.Heading(g);
    const bool events = itemType != kCamperSignups;
    const QString end = Events::PlatformLineEnd();
    std::vector<QString> cells = DayCells();
    QString label;
    qint64 pending = 0;
    bool started = false;
    for (const RosterRow& row : rows) {
        if (!started || row.PeriodID != pending) {
            if (started) table.Row(g, label, cells);
            started = true;
            pending = row.PeriodID;
            label = row.Label;
        }
        if (row.DayOfCamp < 0 || size_t(row.DayOfCamp) >= cells.size()) continue;
        QString& cell = cells[size_t(row.DayOfCamp)];
        if (!cell.isEmpty()) cell += end + QStringLiteral("-----") + end;
        // Where columns have no width (a CSV file) nothing is broken.
        if (table.ColumnWidth() <= 0 || orvo::StringWidth(g, row.ActName + row.ETypeName) <= table.ColumnWidth())
            cell += row.ActName + row.ETypeName;
        else
            cell += row.ActName + end + row.ETypeName.trimmed();
        if (itemType == ItemType::Dept && !row.ActLocName.isEmpty()) cell += end + row.ActLocName;
        if (!events) continue;
        if (!row.BunkList.isEmpty()) cell += end + WrapText(g, row.BunkList, table.ColumnWidth());
        if (showStaff) {
            const QString names = staff.value(row.EventID);
            if (!names.isEmpty()) cell += end + names;
        }
        if (row.CamperSignup)
            cell += end + (row.CamperCount == 1 ? QStringLiteral("1 Camper")
                                                : QString::number(row.CamperCount) + QStringLiteral(" Campers"));
    }
    table.Row(g, label, cells);
    table.Footer(g);
}

// One statement may bind this many ids of a run (the day range besides).
constexpr qsizetype kRosterRunPiece = ::Batch::kMaxBoundValues - 4;

// The tables of activity-locations (ItemType::ActLoc) or departments
// (ItemType::Dept) in the list's order, repeats printed again, a page break
// before each when breaks. Everything is read first, in a few statements for
// the whole run (bunk lists, camper counts and staff once an event); false
// when one failed (reported), before anything is drawn.
bool PrintRosterRun(orvo::Graphics& g, qint64 itemType, const QList<qint64>& ids, qint64 firstDay, qint64 lastDay,
                    bool showStaff, bool breaks)
{
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    const QList<qint64> distinct = ::Batch::Distinct(ids);
    QHash<qint64, QString> titles;
    QHash<qint64, qint64> keyOf;  // a subject's key among the rows: the location, or the department itself
    if (itemType == ItemType::ActLoc) {
        for (const QList<qint64>& piece : ::Batch::Chunks(distinct, kRosterRunPiece)) {
            Data::RowSet rows;
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT actloc.ActLocID, actloc.`Name`, actloc.LocID, act.`Name` AS "
                                                "ActName FROM actloc LEFT JOIN act ON act.ActID=actloc.ActID WHERE "
                                                "actloc.ActLocID IN (") +
                                     ::Batch::Marks(piece.size()) + QLatin1Char(')'),
                                 ::Batch::IdParams(piece)))
                return false;
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                const qint64 id = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
                titles.insert(id, rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                                      rows.Column(QStringLiteral("Name")).StringValue());
                if (!rows.Column(QStringLiteral("LocID")).IsNull())
                    keyOf.insert(id, rows.Column(QStringLiteral("LocID")).IntegerValue());
            }
            rows.Close();
        }
        for (qint64 id : distinct) titles[id] += QStringLiteral("    ") + range;
    } else {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT DeptID, `Description` FROM dept"))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            titles.insert(rows.Column(QStringLiteral("DeptID")).IntegerValue(),
                          rows.Column(QStringLiteral("Description")).StringValue());
        rows.Close();
        for (qint64 id : distinct) {
            titles[id] += QStringLiteral("      ") + range;
            keyOf.insert(id, id);
        }
    }

    // The events of every subject, by key.
    QList<qint64> keys = ::Batch::Distinct(keyOf.values());
    std::sort(keys.begin(), keys.end());
    const QString keyColumn = itemType == ItemType::ActLoc ? QStringLiteral("actloc.LocID") : QStringLiteral("act.DeptID");
    QHash<qint64, RosterRows> byKey;
    QList<qint64> eventIds;
    for (const QList<qint64>& piece : ::Batch::Chunks(keys, kRosterRunPiece)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             RosterSelect(keyColumn) + QStringLiteral(" AND ") + keyColumn + QStringLiteral(" IN (") +
                                 ::Batch::Marks(piece.size()) + QStringLiteral(") ORDER BY ") + keyColumn +
                                 QStringLiteral(", period.DisplayOrder, event.DayOfCamp, event.EventID"),
                             QVariantList{Data::Id(firstDay), Data::Id(lastDay)} + ::Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            byKey[rows.Column(QStringLiteral("RosterKey")).IntegerValue()].push_back(RosterRowOf(rows));
            eventIds << rows.Column(QStringLiteral("EventID")).IntegerValue();
        }
        rows.Close();
    }
    eventIds = ::Batch::Distinct(eventIds);
    std::sort(eventIds.begin(), eventIds.end());
    const std::optional<QHash<qint64, QString>> bunkLists = Batch::BunkListTexts(eventIds);
    if (!bunkLists) return false;
    // The visible camper tickets of each event, as GetCtktCount counts them.
    QHash<qint64, qint64> campers;
    for (const QList<qint64>& piece : ::Batch::Chunks(eventIds, kRosterRunPiece)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID, COUNT(CtktID) AS CamperCount FROM ctkt WHERE Hidden=0 AND "
                                            "EventID IN (") +
                                 ::Batch::Marks(piece.size()) + QStringLiteral(") GROUP BY EventID"),
                             ::Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            campers.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(),
                           rows.Column(QStringLiteral("CamperCount")).IntegerValue());
        rows.Close();
    }
    for (RosterRows& rows : byKey)
        for (RosterRow& row : rows) {
            row.BunkList = bunkLists->value(row.EventID);
            row.CamperCount = campers.value(row.EventID);
        }
    QHash<qint64, QString> staff;
    if (showStaff) {
        const std::optional<QHash<qint64, QString>> texts = Batch::StaffListTexts(eventIds, Events::PlatformLineEnd());
        if (!texts) return false;
        staff = *texts;
    }

    const RosterRows none;
    for (const qint64 id : ids) {
        if (breaks) orvo::NewPage(g);
        const auto key = keyOf.constFind(id);
        const auto rows = key == keyOf.constEnd() ? byKey.constEnd() : byKey.constFind(*key);
        DrawRosterTable(g, itemType, titles.value(id), firstDay, lastDay, rows == byKey.constEnd() ? none : *rows,
                        showStaff, staff);
    }
    return true;
}

// The sign-up tables of the campers in the list's order, repeats printed
// again, a page break before each when breaks. Their names and requested
// events are read first, in a few statements for the whole list; false when
// one failed (reported), before anything is drawn.
bool PrintSignupRun(orvo::Graphics& g, const QList<qint64>& campers, qint64 firstDay, qint64 lastDay, bool breaks)
{
    const QList<qint64> distinct = ::Batch::Distinct(campers);
    bool named = true;
    const QHash<qint64, QString> names = People::PersonNames(distinct, false, false, &named);
    if (!named) return false;
    QHash<qint64, RosterRows> signups;
    for (const QList<qint64>& piece : ::Batch::Chunks(distinct, kRosterRunPiece)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, kSignupSelect.arg(::Batch::Marks(piece.size())),
                             QVariantList{Data::Id(firstDay), Data::Id(lastDay)} + ::Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            signups[rows.Column(QStringLiteral("SignupCamper")).IntegerValue()].push_back(RosterRowOf(rows));
        rows.Close();
    }
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    const RosterRows none;
    for (const qint64 camper : campers) {
        if (breaks) orvo::NewPage(g);
        const auto found = signups.constFind(camper);
        DrawRosterTable(g, kCamperSignups, names.value(camper) + QStringLiteral("  Signups   ") + range, firstDay,
                        lastDay, found == signups.constEnd() ? none : *found, false, {});
    }
    return true;
}

// The tables of the list's subjects; stops at the first table whose query failed.
bool PrintRosterList(orvo::Graphics& g, orvo::ReportParams& params, const QString& key, qint64 itemType,
                     bool pageBreak)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    if (itemType != kCamperSignups)
        return PrintRosterRun(g, itemType, ListIds(params, key), first, last,
                              params.Value(QStringLiteral("ShowStaff")).toBool(), pageBreak);
    return PrintSignupRun(g, ListIds(params, key), first, last, pageBreak);
}

}  // namespace

bool PrintRosterTable(orvo::Graphics& g, qint64 itemType, qint64 id, qint64 firstDay, qint64 lastDay, bool showStaff)
{
    if (itemType == ItemType::ActLoc || itemType == ItemType::Dept)
        return PrintRosterRun(g, itemType, {id}, firstDay, lastDay, showStaff, false);
    if (itemType == kCamperSignups) return PrintSignupRun(g, {id}, firstDay, lastDay, false);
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
    // The departments' descriptions and their staff's events read first, for
    // every department of the list at once: a person of two departments
    // stands in the rows of each.
    const QList<qint64> depts = ListIds(params, QStringLiteral("DeptList"));
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    const QList<qint64> distinct = ::Batch::Distinct(depts);
    QHash<qint64, QString> descriptions;
    ListTables tables;
    for (const QList<qint64>& piece : ::Batch::Chunks(distinct, kRosterRunPiece)) {
        Data::RowSet described;
        if (!Data::SQLSelect(described,
                             QStringLiteral("SELECT DeptID, `Description` FROM dept WHERE DeptID IN (") +
                                 ::Batch::Marks(piece.size()) + QLatin1Char(')'),
                             ::Batch::IdParams(piece)))
            return false;
        for (; !described.AfterLastRow(); described.MoveNext())
            descriptions.insert(described.Column(QStringLiteral("DeptID")).IntegerValue(),
                                described.Column(QStringLiteral("Description")).StringValue());
        described.Close();
        Data::RowSet rows;
        if (!Data::SQLSelect(
                rows,
                QStringLiteral(
                    "SELECT dept.DeptID AS TableKey, stkt.StaffID, staff.Lastname, staff.Firstname, staff.Nickname, "
                    "staff.UseNickname, event.DayOfCamp, period.`Name` AS PeriodName, act.`Name` AS ScheduledActName, "
                    "actloc.`Name` AS LocName FROM (((((stkt INNER JOIN event ON stkt.EventID=event.EventID) INNER "
                    "JOIN actloc ON event.ActLocID=actloc.ActLocID) INNER JOIN act ON event.ActID=act.ActID) INNER "
                    "JOIN period ON event.PeriodID=period.PeriodID) INNER JOIN staff ON stkt.StaffID=staff.StaffID) "
                    "INNER JOIN dept ON dept.DeptID IN (staff.Dept1ID, staff.Dept2ID, staff.Dept3ID) WHERE "
                    "event.HiddenEvent=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? AND dept.DeptID IN (") +
                    ::Batch::Marks(piece.size()) +
                    QStringLiteral(") ORDER BY dept.DeptID, Lastname, Firstname, stkt.StaffID, period.DisplayOrder"),
                QVariantList{Data::Id(first), Data::Id(last)} + ::Batch::IdParams(piece)))
            return false;
        tables.Take(std::move(rows));
    }
    const QString range = Data::CountedDaysText(first, last);
    for (const qint64 dept : depts) {
        orvo::NewPage(g);
        DayTable table(g, first, last, descriptions.value(dept) + QStringLiteral("   ") + range);
        tables.Draw(g, table, dept, QStringLiteral("StaffID"), true);
    }
    return true;
}

namespace {

// The camper events of the range of the people the filter (on staff) takes,
// after the day range's values, by person; keyColumn, when given, first.
QString CamperEventsSelect(const QString& filter, const QString& keyColumn = QString())
{
    return QStringLiteral("SELECT ") + (keyColumn.isEmpty() ? QString() : keyColumn + QStringLiteral(" AS TableKey, ")) +
           QStringLiteral(
               "ctkt.CamperStaffID, staff.Lastname, staff.Firstname, event.DayOfCamp, period.`Name` AS "
               "PeriodName, act.`Name` AS ScheduledActName, actloc.`Name` AS LocName FROM ((((ctkt INNER JOIN "
               "event ON ctkt.EventID=event.EventID) INNER JOIN actloc ON event.ActLocID=actloc.ActLocID) INNER "
               "JOIN act ON event.ActID=act.ActID) INNER JOIN period ON event.PeriodID=period.PeriodID) INNER "
               "JOIN staff ON ctkt.CamperStaffID=staff.StaffID WHERE event.HiddenEvent=0 AND "
               "event.DayOfCamp>=? AND event.DayOfCamp<=? AND ") +
           filter + QStringLiteral(" ORDER BY ") + (keyColumn.isEmpty() ? QString() : keyColumn + QStringLiteral(", ")) +
           QStringLiteral("Lastname, Firstname, ctkt.CamperStaffID, period.DisplayOrder, event.DayOfCamp, event.EventID");
}

}  // namespace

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
    return PrintPeopleTable(g, table, CamperEventsSelect(filter), {Data::Id(firstDay), Data::Id(lastDay), Data::Id(id)},
                            QStringLiteral("CamperStaffID"), false);
}

bool PrintCamperBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // The bunks' names and campers' events read first, for every bunk at once.
    const QList<qint64> bunks = ListIds(params, QStringLiteral("BunkList"));
    const qint64 firstDay = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 lastDay = params.Value(orvo::kDayEndKey).toLongLong();
    const QList<qint64> distinct = ::Batch::Distinct(bunks);
    QHash<qint64, QString> names;
    ListTables tables;
    for (const QList<qint64>& piece : ::Batch::Chunks(distinct, kRosterRunPiece)) {
        Data::RowSet named;
        if (!Data::SQLSelect(named,
                             QStringLiteral("SELECT BunkID, `Name` FROM bunk WHERE BunkID IN (") +
                                 ::Batch::Marks(piece.size()) + QLatin1Char(')'),
                             ::Batch::IdParams(piece)))
            return false;
        for (; !named.AfterLastRow(); named.MoveNext())
            names.insert(named.Column(QStringLiteral("BunkID")).IntegerValue(),
                         ToUTF8(named.Column(QStringLiteral("Name")).StringValue()));
        named.Close();
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             CamperEventsSelect(QStringLiteral("staff.BunkID IN (") + ::Batch::Marks(piece.size()) +
                                                    QLatin1Char(')'),
                                                QStringLiteral("staff.BunkID")),
                             QVariantList{Data::Id(firstDay), Data::Id(lastDay)} + ::Batch::IdParams(piece)))
            return false;
        tables.Take(std::move(rows));
    }
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    for (const qint64 bunk : bunks) {
        orvo::NewPage(g);
        DayTable table(g, firstDay, lastDay,
                       Data::BunkWord + QLatin1Char(' ') + names.value(bunk) + QStringLiteral("      ") + range);
        tables.Draw(g, table, bunk, QStringLiteral("CamperStaffID"), false);
    }
    return true;
}

}  // namespace Reports
