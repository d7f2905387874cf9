// The schedule checks of a bunk and of a staff member: one query brings every
// event of the subject over the day range (with those of the default staff),
// a grid of day-and-period cells takes them, and the rules run on the grid.

#include "model/Quality.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "model/EventIdSpan.h"
#include "model/EventTexts.h"
#include "model/QualityInternal.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace Events {

QString CheckMessage;

void ResetQualityState()
{
    CheckMessage.clear();
    QualityDetail::ForgetReportedTravelRules();
}

namespace {
// A broken travel rule of the next database is told of again, even under a key told of here.
const bool kQualityStateRegistered =
    Data::RegisterDatabaseState("the last check's message and the travel rules told of", &ResetQualityState);
}  // namespace

using QualityDetail::Id;

// ---- The grid ---------------------------------------------------------------------

bool QualityGrid::LoadPeriods()
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder, PeriodID")))
        return false;
    periodIds_.assign(1, 0);
    periodIds_.reserve(static_cast<size_t>(rows.RowCount()) + 1);
    for (; !rows.AfterLastRow(); rows.MoveNext()) periodIds_.push_back(rows.Column(0).IntegerValue());
    return true;
}

void QualityGrid::SetPeriods(const std::vector<qint64>& periodIds)
{
    periodIds_.assign(1, 0);
    periodIds_.insert(periodIds_.end(), periodIds.begin(), periodIds.end());
}

qint64 QualityGrid::PositionOf(qint64 periodId) const
{
    for (size_t i = 1; i < periodIds_.size(); ++i)
        if (periodIds_[i] == periodId) return static_cast<qint64>(i);
    return -1;
}

void QualityGrid::Reset(qint64 firstDay, qint64 lastDay)
{
    firstDay_ = firstDay;
    lastDay_ = lastDay;
    const qint64 days = lastDay >= firstDay ? lastDay - firstDay + 1 : 0;
    cells_.assign(static_cast<size_t>(days) * periodIds_.size(), EventQualityRecord());
}

bool QualityGrid::HasCell(qint64 day, qint64 position) const
{
    return day >= firstDay_ && day <= lastDay_ && position >= 1 && position <= PeriodCount();
}

const EventQualityRecord& QualityGrid::Cell(qint64 day, qint64 position) const
{
    return cells_.at(static_cast<size_t>(day - firstDay_) * periodIds_.size() + static_cast<size_t>(position));
}

EventQualityRecord& QualityGrid::At(qint64 day, qint64 position)
{
    return cells_.at(static_cast<size_t>(day - firstDay_) * periodIds_.size() + static_cast<size_t>(position));
}

void QualityGrid::Fill(Data::RowSet& rows, Kind kind)
{
    const bool bunk = kind == Kind::Bunk;
    const int layerCol = rows.ColumnIndex(QStringLiteral("Layer"));
    const int eventCol = rows.ColumnIndex(QStringLiteral("EventID"));
    const int dayCol = rows.ColumnIndex(QStringLiteral("DayOfCamp"));
    const int periodCol = rows.ColumnIndex(QStringLiteral("PeriodID"));
    const int actCol = rows.ColumnIndex(QStringLiteral("ActID"));
    const int locCol = rows.ColumnIndex(QStringLiteral("LocID"));
    const int areaCol = rows.ColumnIndex(QStringLiteral("AreaID"));
    const int genderCol = rows.ColumnIndex(bunk ? QStringLiteral("GenderCamper") : QStringLiteral("GenderStaff"));
    const int maxCol = rows.ColumnIndex(bunk ? QStringLiteral("MaxPerDayBunk") : QStringLiteral("MaxPerDayStaff"));
    const int flagCol = rows.ColumnIndex(bunk ? QStringLiteral("ConsecutiveBunk") : QStringLiteral("CountAsSched"));

    QHash<qint64, qint64> positions;
    for (size_t i = 1; i < periodIds_.size(); ++i) positions.insert(periodIds_[i], static_cast<qint64>(i));

    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 position = positions.value(rows.Column(periodCol).IntegerValue(), -1);
        const qint64 day = rows.Column(dayCol).IntegerValue();
        if (position < 0 || !HasCell(day, position)) continue;
        EventQualityRecord& cell = At(day, position);
        const qint64 eventId = rows.Column(eventCol).IntegerValue();
        if (cell.EventID == 0) {
            cell.EventID = eventId;
            cell.ActID = rows.Column(actCol).IntegerValue();
            cell.LocID = rows.Column(locCol).IntegerValue();
            cell.AreaID = rows.Column(areaCol).IntegerValue();
            cell.Gender = static_cast<quint8>(rows.Column(genderCol).IntegerValue() & 0xFF);
            cell.MaxPerDay = static_cast<quint8>(rows.Column(maxCol).IntegerValue() & 0xFF);
            if (bunk)
                cell.Consecutive = rows.Column(flagCol).BooleanValue();
            else
                cell.CountAsSched = cell.ActID == 0 || rows.Column(flagCol).BooleanValue();
        } else if (rows.Column(layerCol).IntegerValue() == 1 && cell.EventID > 0 && cell.EventID != eventId) {
            cell = EventQualityRecord();
            cell.EventID = -1;
        }
    }
}

namespace {

void AddLine(const QString& line) { CheckMessage += line + PlatformLineEnd(); }

// The days of a check, kept within the camp's days.
qint64 ClampFirst(qint64 firstDay) { return std::max<qint64>(firstDay, 0); }
qint64 ClampLast(qint64 lastDay) { return std::min(lastDay, Data::LastDayOfCamp()); }

// Activity names of the message lines, one lookup per activity and check,
// unless they were read already (known: every activity by ActID).
class ActNames {
public:
    explicit ActNames(const QHash<qint64, QString>* known) : known_(known) {}
    QString operator()(qint64 actId)
    {
        if (known_) return known_->value(actId);
        auto it = names_.constFind(actId);
        if (it == names_.constEnd()) it = names_.insert(actId, GetActName(actId));
        return *it;
    }

private:
    const QHash<qint64, QString>* known_;
    QHash<qint64, QString> names_;
};

// The second pass of both checks: activities over their per-day limit (and, for
// a bunk, in adjacent periods when not allowed).
void CheckPerDayLimits(const QualityGrid& grid, bool bunk, const QHash<qint64, QString>* actNames, bool& tooMany,
                       bool& consecutive)
{
    ActNames names(actNames);
    const qint64 periods = grid.PeriodCount();
    for (qint64 day = grid.FirstDay(); day <= grid.LastDay(); ++day) {
        for (qint64 p = 1; p <= periods; ++p) {
            const EventQualityRecord& cell = grid.Cell(day, p);
            if (cell.EventID <= 0 || cell.MaxPerDay == 0) continue;
            qint64 count = 1;
            for (qint64 q = p + 1; q <= periods; ++q) {
                if (grid.Cell(day, q).ActID != cell.ActID) continue;
                ++count;
                if (bunk && q == p + 1 && !cell.Consecutive) {
                    AddLine(QStringLiteral("Consecutive ") + names(cell.ActID) + QStringLiteral(" not allowed ") +
                        Data::DayLabel(day));
                    consecutive = true;
                }
            }
            if (count > cell.MaxPerDay) {
                AddLine(QStringLiteral("Too many ") + names(cell.ActID) + QStringLiteral(" (") + QString::number(count) +
                    QStringLiteral(") ") + Data::DayLabel(day));
                tooMany = true;
            }
        }
    }
}

// The schedule checks read in one statement each, every row with a Layer:
// 0 the subject's own row (first; none when the subject is gone), 1 its own
// events, 2 those of the default staff member of its unit, 3 those of the
// camp's default staff member, 20 the enabled travel rules. The layers share
// one column list; a row leaves NULL what is not its own. Given the bounds of
// the checked days' event IDs (EventIdSpan.h), each layer of tickets reads
// only those within them.

// Whom a statement reads for: one subject (each subject condition binds its
// ID), or many at once (ScheduleBatch: each condition is a list of Count
// marks, and every row names its subject in columns of its own after Layer).
struct Subjects {
    qsizetype Count = 0;  // 0: one subject
    bool Many() const { return Count > 0; }
    // The condition that column is the subject, or one of them.
    QString Is(const QString& column) const
    {
        return Many() ? column + QStringLiteral(" IN (") + Batch::Marks(Count) + QLatin1Char(')')
                      : column + QStringLiteral("=?");
    }
    // The columns after Layer: nothing for one subject; for many the
    // subject, and in the subject's own row the default staff members of
    // its unit and of the camp.
    QString Columns(const QString& subject, const QString& unitDefault = QStringLiteral("NULL"),
                    const QString& campDefault = QStringLiteral("NULL")) const
    {
        if (!Many()) return QString();
        return QStringLiteral(", ") + subject + QStringLiteral(" AS SubjectID, ") + unitDefault +
               QStringLiteral(" AS UnitDefaultStaff, ") + campDefault + QStringLiteral(" AS CampDefaultStaff");
    }
};

const QString kCampDefaultStaff =
    QStringLiteral("(SELECT CAST(ParamValue AS SIGNED) FROM db WHERE ParamName='DefaultStaff' ORDER BY ID LIMIT 1)");

// The columns of the default staff layers: the event's, then NULLs for the
// description, the lines' flags and the rules' columns.
const QString kBunkColumns = QStringLiteral(
    ", event.EventID, event.GenderCamper, event.DayOfCamp, event.PeriodID, event.ActID, actloc.LocID, loc.AreaID, "
    "act.MaxPerDayBunk, act.ConsecutiveBunk, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL "
    "FROM (((event INNER JOIN ");
const QString kBunkJoins = QStringLiteral(
    ") LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
    "LEFT JOIN loc ON actloc.LocID = loc.LocID WHERE event.HiddenEvent=0 AND event.DayOfCamp>=? AND "
    "event.DayOfCamp<=? AND ");

// The travel rules' layer, after the given number of NULLs.
QString TravelLayer(int nulls, const Subjects& subjects)
{
    return QStringLiteral("\nUNION ALL SELECT 20") + subjects.Columns(QStringLiteral("NULL")) +
           QStringLiteral(", NULL").repeated(nulls) +
           QStringLiteral(", TravelID, `Name`, PeriodIDs, AreaIDs FROM travel WHERE `Enabled`<>0");
}

// Layer 1: the bunk's own events of the range with their descriptions and
// two flags that name them in the lines:
// - SharedLocation: a visible event at a location that takes one event at a
//   time, when more than one visible event that needs staff holds that
//   location in the same week, day and period (the views overloadedlocations
//   and locationevents joined, looking only at the bunk's events);
// - TooManyBunks: the event holds more bunks than its activity allows (a bunk
//   with two tickets on one event is one bunk). An activity that allows no
//   bunk is broken by the bunk's own ticket, with no count of the others.
// Hidden events are read for the second flag alone: they come without a
// period, so that no cell takes them. One reading of the bunk's tickets
// serves the cells and both kinds of lines.
QString BunkOwnLayer(bool bounded, const Subjects& subjects)
{
    return QStringLiteral("\nUNION ALL SELECT 1 AS Layer") + subjects.Columns(QStringLiteral("btkt.BunkID")) +
    QStringLiteral(
    ", event.EventID, event.GenderCamper, event.DayOfCamp, "
    "IF(event.HiddenEvent=0, event.PeriodID, NULL), event.ActID, actloc.LocID, loc.AreaID, act.MaxPerDayBunk, "
    "act.ConsecutiveBunk, event.Custom, act.`Name`, descetype.`Name`, actloc.`Name`, descperiod.`Name`, "
    "IF(event.HiddenEvent=0 AND loc.MultipleEvents=0, (SELECT COUNT(*) FROM (event AS other INNER JOIN actloc AS "
    "otherloc ON other.ActLocID=otherloc.ActLocID) INNER JOIN etype ON other.ETypeID=etype.ETypeID WHERE "
    "otherloc.LocID=loc.LocID AND other.Week=event.Week AND other.Day=event.Day AND other.PeriodID=event.PeriodID "
    "AND other.HiddenEvent=0 AND etype.NoStaffRequired=0)>1, 0), "
    "IF(act.ActID IS NULL, 0, act.MaxBunks=0 OR (SELECT COUNT(DISTINCT other.BunkID) FROM btkt AS other WHERE "
    "other.EventID=event.EventID)>act.MaxBunks), NULL, NULL, NULL, NULL "
    "FROM btkt STRAIGHT_JOIN event ON btkt.EventID=event.EventID LEFT JOIN act ON event.ActID = act.ActID "
    "LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID LEFT JOIN loc ON actloc.LocID = loc.LocID "
    "LEFT JOIN etype AS descetype ON event.ETypeID = descetype.ETypeID LEFT JOIN period AS descperiod ON "
    "event.PeriodID = descperiod.PeriodID WHERE ") + subjects.Is(QStringLiteral("btkt.BunkID")) +
    QStringLiteral(" AND event.DayOfCamp>=? AND event.DayOfCamp<=?") + WithinEventIds(QStringLiteral("btkt.EventID"), bounded);
}

// The head and the condition of the default staff layers: layer 2 the events
// of the default staff member of the subject's unit (unitDefault: a subquery
// with one ? for the subject), layer 3 those of the camp's default staff
// member, in one reading. An event of both is read once, in layer 2, which
// the grid fills first anyway. Values: the subject's ID, the days, the
// subject's ID, the bounds.
QString DefaultStaffHead(const QString& unitDefault)
{
    if (unitDefault.isEmpty()) return QStringLiteral("\nUNION ALL SELECT 2 AS Layer");
    return QStringLiteral("\nUNION ALL SELECT IF(stkt.StaffID=") + unitDefault + QStringLiteral(", 2, 3) AS Layer");
}
QString DefaultStaffCondition(const QString& unitDefault, bool bounded)
{
    if (unitDefault.isEmpty())
        return QStringLiteral("stkt.StaffID<>0 AND (stkt.StaffID IN (SELECT unit.DefaultStaffID FROM unit) OR "
                              "stkt.StaffID=") +
               kCampDefaultStaff + QLatin1Char(')') + WithinEventIds(QStringLiteral("stkt.EventID"), bounded);
    return QStringLiteral("stkt.StaffID<>0 AND stkt.StaffID IN (") + unitDefault +
           QStringLiteral(", (SELECT CAST(ParamValue AS SIGNED) FROM db WHERE ParamName='DefaultStaff' ORDER BY ID "
                          "LIMIT 1))") +
           WithinEventIds(QStringLiteral("stkt.EventID"), bounded);
}

const QString kBunkUnitDefault = QStringLiteral(
    "(SELECT unit.DefaultStaffID FROM unit INNER JOIN bunk ON unit.UnitID=bunk.UnitID WHERE bunk.BunkID=?)");

QString BunkEventLayers(bool bounded, const Subjects& subjects)
{
    const QString unitDefault = subjects.Many() ? QString() : kBunkUnitDefault;
    return BunkOwnLayer(bounded, subjects) + DefaultStaffHead(unitDefault) +
           subjects.Columns(QStringLiteral("stkt.StaffID")) + kBunkColumns +
           QStringLiteral("stkt ON event.EventID = stkt.EventID") + kBunkJoins +
           DefaultStaffCondition(unitDefault, bounded);
}

const QString kStaffColumns = QStringLiteral(
    ", event.EventID, event.DayOfCamp, event.PeriodID, event.ActID, event.GenderStaff, actloc.LocID, loc.AreaID, "
    "act.CountAsSched, act.MaxPerDayStaff, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL "
    "FROM (((event INNER JOIN stkt ON event.EventID = stkt.EventID) "
    "LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
    "LEFT JOIN loc ON actloc.LocID = loc.LocID WHERE event.HiddenEvent=0 AND event.DayOfCamp>=? AND "
    "event.DayOfCamp<=? AND ");

const QString kStaffUnitDefault = QStringLiteral(
    "(SELECT unit.DefaultStaffID FROM unit INNER JOIN staff ON unit.UnitID=staff.UnitID WHERE staff.StaffID=?)");

// Layer 0 is the person's row with the camp's number of free periods; layer 1
// the person's own events, layers 2 and 3 those of the default staff members
// (DefaultStaffHead). Only the ticket table is joined, so that no other row
// can repeat an event.
QString StaffLayers(bool bounded, const Subjects& subjects = {})
{
    const QString unitDefault = subjects.Many() ? QString() : kStaffUnitDefault;
    return QStringLiteral("SELECT 0 AS Layer") +
           subjects.Columns(QStringLiteral("staff.StaffID"),
                            QStringLiteral("(SELECT unit.DefaultStaffID FROM unit WHERE unit.UnitID=staff.UnitID)"),
                            kCampDefaultStaff) +
           QStringLiteral(
        ", NULL AS EventID, NULL AS DayOfCamp, NULL AS PeriodID, NULL AS ActID, "
        "NULL AS GenderStaff, NULL AS LocID, NULL AS AreaID, NULL AS CountAsSched, NULL AS MaxPerDayStaff, "
        "staff.Gender AS PersonGender, staff.AllowHoles, staff.StartDate, staff.EndDate, "
        "(SELECT ParamValue FROM db WHERE ParamName=? ORDER BY ID LIMIT 1) AS FreePeriods, NULL AS TravelID, "
        "NULL AS TravelName, NULL AS PeriodIDs, NULL AS AreaIDs FROM staff WHERE ") +
    subjects.Is(QStringLiteral("staff.StaffID")) + QStringLiteral("\nUNION ALL SELECT 1 AS Layer") +
    subjects.Columns(QStringLiteral("stkt.StaffID")) + kStaffColumns + subjects.Is(QStringLiteral("stkt.StaffID")) +
    WithinEventIds(QStringLiteral("stkt.EventID"), bounded) + DefaultStaffHead(unitDefault) +
    subjects.Columns(QStringLiteral("stkt.StaffID")) + kStaffColumns + DefaultStaffCondition(unitDefault, bounded) +
    TravelLayer(14, subjects);
}

// The columns that a short event description is made of (EventDescription at
// level 1 with the date), so that the lines naming events need no query each.
const QString kDescriptionColumns = QStringLiteral(
    ", event.Custom, descact.`Name` AS ActName, descetype.`Name` AS ETypeName, descactloc.`Name` AS ActLocName, "
    "descperiod.`Name` AS PeriodName FROM ((((");
const QString kDescriptionJoins = QStringLiteral(
    ") LEFT JOIN etype AS descetype ON event.ETypeID = descetype.ETypeID) LEFT JOIN act AS descact ON "
    "event.ActID = descact.ActID) LEFT JOIN actloc AS descactloc ON event.ActLocID = descactloc.ActLocID) "
    "LEFT JOIN period AS descperiod ON event.PeriodID = descperiod.PeriodID ");

}  // namespace

const QString& QualityDetail::DescriptionColumns() { return kDescriptionColumns; }
const QString& QualityDetail::DescriptionJoins() { return kDescriptionJoins; }

// EventDescription(event, 1, true, ...) of a row that holds the description columns.
QString QualityDetail::ShortDescription(const Data::RowSet& row)
{
    const auto column = [&row](const char* name) { return row.Column(QLatin1String(name)).StringValue(); };
    const QString text = LevelOneDescription(column("Custom"), column("ActName"), column("ETypeName"), column("ActLocName"));
    return ToUTF8(WithDayAndPeriod(text, row.Column(QStringLiteral("DayOfCamp")).IntegerValue(), column("PeriodName")));
}

namespace {

using QualityDetail::ShortDescription;

// The whole bunk statement. Its rows are put in order after reading:
// by layer, then within a layer by day and event, which keeps the first event
// of a cell the one of the lowest EventID.
QString BunkLayers(bool bounded, const Subjects& subjects = {})
{
    return QStringLiteral("SELECT 0 AS Layer") +
           subjects.Columns(QStringLiteral("bunk.BunkID"),
                            QStringLiteral("(SELECT unit.DefaultStaffID FROM unit WHERE unit.UnitID=bunk.UnitID)"),
                            kCampDefaultStaff) +
           QStringLiteral(
        ", NULL AS EventID, bunk.Gender AS GenderCamper, NULL AS DayOfCamp, NULL AS PeriodID, "
        "NULL AS ActID, NULL AS LocID, NULL AS AreaID, NULL AS MaxPerDayBunk, NULL AS ConsecutiveBunk, "
        "NULL AS Custom, NULL AS ActName, NULL AS ETypeName, NULL AS ActLocName, NULL AS PeriodName, "
        "NULL AS SharedLocation, NULL AS TooManyBunks, NULL AS TravelID, NULL AS TravelName, NULL AS PeriodIDs, "
        "NULL AS AreaIDs FROM bunk WHERE ") + subjects.Is(QStringLiteral("bunk.BunkID")) +
    BunkEventLayers(bounded, subjects) + TravelLayer(16, subjects);
}

// The statements of the checks, with and without bounds on the event IDs of
// their tickets.
const QString& BunkStatement(bool bounded)
{
    static const QString plain = BunkLayers(false), withBounds = BunkLayers(true);
    return bounded ? withBounds : plain;
}
const QString& StaffStatement(bool bounded)
{
    static const QString plain = StaffLayers(false), withBounds = StaffLayers(true);
    return bounded ? withBounds : plain;
}

}  // namespace

// ---- Bunk -------------------------------------------------------------------------

namespace {

// Puts the rows of a layered read in order (sorting them on the server would
// cost it a table of its own) and tells whether the first is the subject's
// own (layer 0): false when the subject is gone.
bool SubjectRead(Data::RowSet& rows, const QStringList& order)
{
    rows.SortByIntegers(order);
    return !rows.AfterLastRow() && rows.Column(QStringLiteral("Layer")).IntegerValue() == 0;
}

// A check's one statement and its values, over the clamped days first..last.
struct CheckReading {
    QString Sql;
    QVariantList Params;
};
// How a check gets its rows: as SQLSelect gives them.
using CheckReader = std::function<bool(const CheckReading&, Data::RowSet&)>;

bool SelectNow(const CheckReading& reading, Data::RowSet& rows)
{
    return Data::SQLSelect(rows, reading.Sql, reading.Params);
}

CheckReading BunkReading(qint64 bunkId, qint64 first, qint64 last, const std::optional<EventIdBounds>& bounds)
{
    const QVariantList within = WithinEventIdsValues(bounds);
    return {BunkStatement(bounds.has_value()), QVariantList{Id(bunkId), Id(bunkId), Id(first), Id(last)} + within +
                                                   QVariantList{Id(bunkId), Id(first), Id(last), Id(bunkId)} + within};
}

CheckReading StaffReading(qint64 staffId, qint64 first, qint64 last, const std::optional<EventIdBounds>& bounds)
{
    const QVariantList within = WithinEventIdsValues(bounds);
    return {StaffStatement(bounds.has_value()),
            QVariantList{QStringLiteral("FreePeriods"), Id(staffId), Id(first), Id(last), Id(staffId)} + within +
                QVariantList{Id(staffId), Id(first), Id(last), Id(staffId)} + within};
}

// What both checks start from: the days clamped to the camp's, the grid of
// the periods (those given, else every period) over them, the message
// emptied, and the subject's rows read, put in order and laid into the grid,
// with the subject's own row current again.
struct CheckStart {
    qint64 First = 0;
    qint64 Last = 0;
    QualityGrid Grid;
    Data::RowSet Events;
};
using ReadingOf = std::function<CheckReading(qint64 first, qint64 last)>;

// False when a query failed (reported) or the subject is gone.
bool StartCheck(CheckStart& start, qint64 firstDay, qint64 lastDay, const std::vector<qint64>* periodIds,
                const ReadingOf& reading, const CheckReader& read, const QStringList& order, QualityGrid::Kind kind)
{
    start.First = ClampFirst(firstDay);
    start.Last = ClampLast(lastDay);
    if (periodIds)
        start.Grid.SetPeriods(*periodIds);
    else if (!start.Grid.LoadPeriods())
        return false;
    start.Grid.Reset(start.First, start.Last);
    CheckMessage.clear();
    if (!read(reading(start.First, start.Last), start.Events) || !SubjectRead(start.Events, order)) return false;
    start.Grid.Fill(start.Events, kind);
    start.Events.MoveFirst();
    return true;
}

qint64 BunkQuality(qint64 bunkId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>* periodIds,
                  const std::optional<EventIdBounds>& bounds, const CheckReader& read,
                  const QHash<qint64, QString>* actNames = nullptr)
{
    CheckStart start;
    if (!StartCheck(
            start, firstDay, lastDay, periodIds,
            [&](qint64 first, qint64 last) { return BunkReading(bunkId, first, last, bounds); }, read,
            {QStringLiteral("Layer"), QStringLiteral("DayOfCamp"), QStringLiteral("EventID"), QStringLiteral("TravelID")},
            QualityGrid::Kind::Bunk))
        return kQualityError;
    const qint64 first = start.First, last = start.Last;
    const QualityGrid& grid = start.Grid;
    Data::RowSet& events = start.Events;
    const quint8 bunkGender = static_cast<quint8>(events.Column(QStringLiteral("GenderCamper")).IntegerValue() & 0xFF);

    bool noEvent = false, several = false, gender = false, tooMany = false, consecutive = false;
    const qint64 periods = grid.PeriodCount();
    for (qint64 day = first; day <= last; ++day) {
        for (qint64 p = 1; p <= periods; ++p) {
            const EventQualityRecord& cell = grid.Cell(day, p);
            if (cell.EventID == 0) {
                AddLine(QStringLiteral("No Event ") + Data::DayPeriodText(day, grid.PeriodAt(p), QString()));
                noEvent = true;
            } else if (cell.EventID < 0) {
                AddLine(QStringLiteral("Multiple Events ") + Data::DayPeriodText(day, grid.PeriodAt(p), QString()));
                several = true;
            } else if (cell.Gender != 0 && cell.Gender != bunkGender) {
                AddLine((cell.Gender == 1 ? QStringLiteral("Event for boys only ")
                                      : QStringLiteral("Event for girls only ")) +
                    Data::DayPeriodText(day, grid.PeriodAt(p), QString()));
                gender = true;
            }
        }
    }
    CheckPerDayLimits(grid, true, actNames, tooMany, consecutive);

    bool travel = false;
    const QString travelText =
        QualityDetail::CheckTravelRules(QualityDetail::TravelRulesOf(events, QStringLiteral("Layer"), 20), ItemType::Bunk, bunkId, first, last);
    if (!travelText.isEmpty()) {
        // A failure text has no line end of its own; the lines of the later steps
        // must not run on from it.
        CheckMessage += travelText;
        if (!travelText.endsWith(PlatformLineEnd())) CheckMessage += PlatformLineEnd();
        travel = true;
    }

    // The lines of the flagged events, by day and event, each event once
    // (a bunk with two tickets on one event reads it twice): first those of
    // shared locations, then those with too many bunks.
    const int layer = events.ColumnIndex(QStringLiteral("Layer"));
    const int eventColumn = events.ColumnIndex(QStringLiteral("EventID"));
    auto flagged = [&](const QString& flag, const QString& head) {
        const int column = events.ColumnIndex(flag);
        bool any = false;
        qint64 lastEvent = 0;
        for (events.MoveFirst(); !events.AfterLastRow(); events.MoveNext()) {
            if (events.Column(layer).IntegerValue() != 1 || !events.Column(column).BooleanValue()) continue;
            const qint64 eventId = events.Column(eventColumn).IntegerValue();
            if (eventId == lastEvent) continue;
            lastEvent = eventId;
            any = true;
            AddLine(head + ShortDescription(events));
        }
        return any;
    };
    const bool sharedLocation =
        flagged(QStringLiteral("SharedLocation"), QStringLiteral("Multiple Events on the same location: "));
    const bool tooManyBunks = flagged(QStringLiteral("TooManyBunks"),
                                      QStringLiteral("Too many ") + Data::BunkWordPlural + QStringLiteral(": "));
    events.Close();

    if (several || tooMany || consecutive || gender || travel || sharedLocation || tooManyBunks) return kQualityError;
    return noEvent ? kQualityWarning : kQualityGood;
}

}  // namespace

qint64 BunkScheduleQuality(qint64 bunkId, qint64 firstDay, qint64 lastDay)
{
    return BunkQuality(bunkId, firstDay, lastDay, nullptr, std::nullopt, SelectNow);
}

qint64 BunkScheduleQuality(qint64 bunkId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>& periodIds,
                           const std::optional<EventIdBounds>& events)
{
    return BunkQuality(bunkId, firstDay, lastDay, &periodIds, events, SelectNow);
}

// ---- Staff --------------------------------------------------------------------------

namespace {

qint64 StaffQuality(qint64 staffId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>* periodIds,
                   const std::optional<EventIdBounds>& bounds, const CheckReader& read,
                   const QHash<qint64, QString>* actNames = nullptr)
{
    CheckStart start;
    if (!StartCheck(
            start, firstDay, lastDay, periodIds,
            [&](qint64 first, qint64 last) { return StaffReading(staffId, first, last, bounds); }, read,
            {QStringLiteral("Layer"), QStringLiteral("EventID"), QStringLiteral("TravelID")}, QualityGrid::Kind::Staff))
        return kQualityError;
    const qint64 first = start.First, last = start.Last;
    const QualityGrid& grid = start.Grid;
    Data::RowSet& events = start.Events;
    const qint64 freePeriods = Data::LeadingInteger(ToUTF8(events.Column(QStringLiteral("FreePeriods")).StringValue()));
    const quint8 personGender =
        static_cast<quint8>(events.Column(QStringLiteral("PersonGender")).IntegerValue() & 0xFF);
    const bool allowHoles = events.Column(QStringLiteral("AllowHoles")).BooleanValue();
    // An empty date sets no limit.
    const QDate arrival = events.Column(QStringLiteral("StartDate")).DateTimeValue().date();
    const QDate departure = events.Column(QStringLiteral("EndDate")).DateTimeValue().date();
    const std::vector<QualityDetail::StoredTravelRule> rules =
        QualityDetail::TravelRulesOf(events, QStringLiteral("Layer"), 20);
    events.Close();

    bool noEvent = false, several = false, dates = false, gender = false, tooFewFree = false, tooMany = false;
    const qint64 periods = grid.PeriodCount();
    for (qint64 day = first; day <= last; ++day) {
        qint64 single = 0;
        qint64 free = 0;
        const QDate date = Data::DateOfDayOfCamp(0, day).date();
        for (qint64 p = 1; p <= periods; ++p) {
            const EventQualityRecord& cell = grid.Cell(day, p);
            const auto text = [&] { return Data::DayPeriodText(day, grid.PeriodAt(p), QString()); };
            if (cell.EventID == 0) {
                if (!allowHoles) {
                    AddLine(QStringLiteral("No Event ") + text());
                    noEvent = true;
                }
                continue;
            }
            if (arrival.isValid() && arrival > date) {
                AddLine(QStringLiteral("Event occurs before staff arrives ") + text());
                dates = true;
            }
            if (departure.isValid() && departure < date) {
                AddLine(QStringLiteral("Event occurs after staff departs ") + text());
                dates = true;
            }
            if (cell.EventID < 0) {
                AddLine(QStringLiteral("Multiple Events ") + text());
                several = true;
                continue;
            }
            if (cell.Gender != 0 && cell.Gender != personGender) {
                AddLine((cell.Gender == 1 ? QStringLiteral("Male staff required ")
                                      : QStringLiteral("Female staff required ")) +
                    text());
                gender = true;
            }
            ++single;
            if (!cell.CountAsSched) ++free;
        }
        if (periods > 0 && free < freePeriods && single >= periods) {
            AddLine(QStringLiteral("Not enough unscheduled periods: ") + Data::DayLabel(day));
            tooFewFree = true;
        }
    }
    bool consecutive = false;  // not a rule of the staff check
    CheckPerDayLimits(grid, false, actNames, tooMany, consecutive);

    const QString travelText = QualityDetail::CheckTravelRules(rules, ItemType::Staff, staffId, first, last);
    if (!travelText.isEmpty()) {
        CheckMessage += travelText;
        return kQualityError;
    }

    if (several || dates || gender || tooFewFree || tooMany) return kQualityError;
    return noEvent ? kQualityWarning : kQualityGood;
}

}  // namespace

qint64 StaffScheduleQuality(qint64 staffId, qint64 firstDay, qint64 lastDay)
{
    return StaffQuality(staffId, firstDay, lastDay, nullptr, std::nullopt, SelectNow);
}

qint64 StaffScheduleQuality(qint64 staffId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>& periodIds,
                            const std::optional<EventIdBounds>& events)
{
    return StaffQuality(staffId, firstDay, lastDay, &periodIds, events, SelectNow);
}

// ---- A check read ahead ------------------------------------------------------------

ScheduleCheckAhead::ScheduleCheckAhead(Subject subject, qint64 id, qint64 firstDay, qint64 lastDay,
                                       std::vector<qint64> periodIds, const std::optional<EventIdBounds>& events)
    : subject_(subject), id_(id), firstDay_(firstDay), lastDay_(lastDay), periodIds_(std::move(periodIds)),
      events_(events)
{
    const qint64 first = ClampFirst(firstDay), last = ClampLast(lastDay);
    const CheckReading reading = subject == Subject::Bunk ? BunkReading(id, first, last, events)
                                                          : StaffReading(id, first, last, events);
    ahead_ = std::make_unique<Data::SelectAhead>(reading.Sql, reading.Params);
}

ScheduleCheckAhead::~ScheduleCheckAhead() = default;

qint64 ScheduleCheckAhead::Result()
{
    // The statement sent is the one the check would make: its rows are taken
    // in place of a reading of its own.
    const CheckReader sent = [this](const CheckReading&, Data::RowSet& rows) { return ahead_->Receive(rows); };
    return subject_ == Subject::Bunk ? BunkQuality(id_, firstDay_, lastDay_, &periodIds_, events_, sent)
                                     : StaffQuality(id_, firstDay_, lastDay_, &periodIds_, events_, sent);
}

}  // namespace Events

// ---- Many subjects at once -----------------------------------------------------------

namespace Events {

namespace {

using Row = std::vector<QVariant>;

// The subjects read by one statement, so that an IN list never binds too many.
constexpr qsizetype kSubjectsPerReading = 500;

std::optional<qint64> IdOrNone(const Data::DatabaseField& field)
{
    if (field.IsNull()) return std::nullopt;
    return field.IntegerValue();
}

}  // namespace

struct ScheduleBatch::Loaded {
    Subject Kind = Subject::Bunk;
    qint64 FirstDay = 0, LastDay = -1;
    std::vector<qint64> Periods;
    std::optional<EventIdBounds> Bounds;
    QHash<qint64, QString> ActNames;
    std::vector<Data::ColumnInfo> Columns;
    int LayerColumn = 0;
    // A subject's own row (layer 0) and own events (layer 1), in the order
    // read, and the default staff members its row names.
    struct Own {
        std::vector<Row> Rows;
        std::optional<qint64> UnitDefault, CampDefault;
    };
    QHash<qint64, Own> Subjects;
    // The events of every default staff member (layer 2 for now), by StaffID.
    QHash<qint64, std::vector<Row>> DefaultStaffRows;
    std::vector<Row> TravelRows;
};

ScheduleBatch::ScheduleBatch() : loaded_(std::make_unique<Loaded>()) {}
ScheduleBatch::~ScheduleBatch() = default;

ScheduleBatch::Subject ScheduleBatch::Kind() const { return loaded_->Kind; }
qint64 ScheduleBatch::FirstDay() const { return loaded_->FirstDay; }
qint64 ScheduleBatch::LastDay() const { return loaded_->LastDay; }
bool ScheduleBatch::Holds(qint64 id) const { return loaded_->Subjects.contains(id); }
const std::vector<qint64>& ScheduleBatch::PeriodIds() const { return loaded_->Periods; }
const std::optional<EventIdBounds>& ScheduleBatch::Bounds() const { return loaded_->Bounds; }
const QHash<qint64, QString>& ScheduleBatch::ActNames() const { return loaded_->ActNames; }

bool ScheduleBatch::Load(Subject subject, const QList<qint64>& ids, qint64 firstDay, qint64 lastDay)
{
    auto loaded = std::make_unique<Loaded>();
    loaded->Kind = subject;
    loaded->FirstDay = firstDay;
    loaded->LastDay = lastDay;
    loaded_ = std::make_unique<Loaded>(*loaded);  // nobody until the reading is whole
    const qint64 first = ClampFirst(firstDay), last = ClampLast(lastDay);

    // The periods, and with them the bounds of the days' event IDs.
    const bool bounded = first <= last && BoundedDays(first, last);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT PeriodID") +
                             (bounded ? EventIdBoundsColumns(first, last) : QString()) +
                             QStringLiteral(" FROM period ORDER BY DisplayOrder, PeriodID"),
                         bounded ? EventIdBoundsValues(first, last) : QVariantList()))
        return false;
    if (bounded && !rows.AfterLastRow()) loaded->Bounds = EventIdBoundsOf(rows);
    for (; !rows.AfterLastRow(); rows.MoveNext()) loaded->Periods.push_back(rows.Column(0).IntegerValue());
    rows.Close();

    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActID, `Name` FROM act"))) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        loaded->ActNames.insert(rows.Column(0).IntegerValue(), rows.Column(1).StringValue());
    rows.Close();

    const bool bunk = subject == Subject::Bunk;
    const QVariantList within = WithinEventIdsValues(loaded->Bounds);
    bool firstReading = true;
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(ids), kSubjectsPerReading)) {
        const Subjects many{chunk.size()};
        const QVariantList idValues = Batch::IdParams(chunk);
        const QVariantList days{Id(first), Id(last)};
        // The values in the order of the marks: the subjects' own rows, their
        // events, the default staff's events.
        const QVariantList params = bunk ? idValues + idValues + days + within + days + within
                                         : QVariantList{QStringLiteral("FreePeriods")} + idValues + days + idValues +
                                               within + days + within;
        const QString sql = bunk ? BunkLayers(loaded->Bounds.has_value(), many)
                                 : StaffLayers(loaded->Bounds.has_value(), many);
        if (!Data::SQLSelect(rows, sql, params)) return false;

        loaded->Columns = rows.Columns();
        loaded->LayerColumn = rows.ColumnIndex(QStringLiteral("Layer"));
        const int subjectColumn = rows.ColumnIndex(QStringLiteral("SubjectID"));
        const int unitColumn = rows.ColumnIndex(QStringLiteral("UnitDefaultStaff"));
        const int campColumn = rows.ColumnIndex(QStringLiteral("CampDefaultStaff"));
        const int width = static_cast<int>(loaded->Columns.size());
        for (const qint64 id : chunk) loaded->Subjects.insert(id, Loaded::Own());
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Row row;
            row.reserve(static_cast<size_t>(width));
            for (int c = 0; c < width; ++c) row.push_back(rows.Column(c).Value());
            const qint64 layer = rows.Column(loaded->LayerColumn).IntegerValue();
            const qint64 id = rows.Column(subjectColumn).IntegerValue();
            if (layer == 0) {
                Loaded::Own& own = loaded->Subjects[id];
                own.UnitDefault = IdOrNone(rows.Column(unitColumn));
                own.CampDefault = IdOrNone(rows.Column(campColumn));
                own.Rows.push_back(std::move(row));
            } else if (layer == 1) {
                loaded->Subjects[id].Rows.push_back(std::move(row));
            } else if (firstReading) {
                // Every reading brings the default staff's events and the
                // rules again; the first one's are kept.
                (layer == 20 ? loaded->TravelRows : loaded->DefaultStaffRows[id]).push_back(std::move(row));
            }
        }
        rows.Close();
        firstReading = false;
    }
    loaded_ = std::move(loaded);
    return true;
}

bool ScheduleBatch::RowsOf(qint64 id, Data::RowSet& rows) const
{
    const auto found = loaded_->Subjects.constFind(id);
    if (found == loaded_->Subjects.constEnd()) return false;
    std::vector<Row> all = found->Rows;
    // The events of the default staff member of the subject's unit are its
    // layer 2, those of the camp's its layer 3 (one who is both: layer 2),
    // as the one subject's statement takes them.
    const auto add = [&](const std::optional<qint64>& staffId, bool unitDefault) {
        if (!staffId || *staffId == 0) return;
        if (!unitDefault && found->UnitDefault == staffId) return;
        for (Row row : loaded_->DefaultStaffRows.value(*staffId)) {
            row[static_cast<size_t>(loaded_->LayerColumn)] = QVariant(static_cast<qlonglong>(unitDefault ? 2 : 3));
            all.push_back(std::move(row));
        }
    };
    add(found->UnitDefault, true);
    add(found->CampDefault, false);
    all.insert(all.end(), loaded_->TravelRows.begin(), loaded_->TravelRows.end());
    rows.SetData(loaded_->Columns, std::move(all));
    return true;
}

namespace {

// A check's rows taken from the batch, or read as the check reads them when
// the batch does not hold the subject.
CheckReader BatchReader(const ScheduleBatch& batch, qint64 id)
{
    return [&batch, id](const CheckReading& reading, Data::RowSet& rows) {
        return batch.RowsOf(id, rows) || SelectNow(reading, rows);
    };
}

}  // namespace

qint64 BunkScheduleQuality(qint64 bunkId, const ScheduleBatch& batch)
{
    if (batch.Kind() != ScheduleBatch::Subject::Bunk || !batch.Holds(bunkId))
        return BunkScheduleQuality(bunkId, batch.FirstDay(), batch.LastDay());
    return BunkQuality(bunkId, batch.FirstDay(), batch.LastDay(), &batch.PeriodIds(), batch.Bounds(),
                       BatchReader(batch, bunkId), &batch.ActNames());
}

qint64 StaffScheduleQuality(qint64 staffId, const ScheduleBatch& batch)
{
    if (batch.Kind() != ScheduleBatch::Subject::Staff || !batch.Holds(staffId))
        return StaffScheduleQuality(staffId, batch.FirstDay(), batch.LastDay());
    return StaffQuality(staffId, batch.FirstDay(), batch.LastDay(), &batch.PeriodIds(), batch.Bounds(),
                        BatchReader(batch, staffId), &batch.ActNames());
}

}  // namespace Events
