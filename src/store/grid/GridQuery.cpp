/*
 * Builds and reads the one UNION statement that fills the grid of a bunk, a person or an
 * activity-location, and holds the grid's period lists, information texts and column arithmetic.
 * LayeredQuery numbers its parts as layers, SendLayeredQuery sends the statement ahead, and
 * FillCells receives the rows and hands them to WalkRows, which writes cells and event maps so
 * that the lowest layer wins a cell. The select lists and the walk share their column names and
 * must change together. ReadDrawingFrame gathers what a drawing needs besides the events; its
 * event ID bounds have the form that QueryInput takes to narrow the ticket layers.
 */
#include "grid/GridQuery.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "data/TextHelpers.h"
#include "data/Theme.h"
#include "model/EventIdSpan.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace GridQuery {

namespace {

// The event's bunks as GetBunkList names them. The stored function runs only
// for an event whose activity or department shows recurring instances (it
// numbers each showing, BunkList); the others list their bunks' IDs
// (ListedBunkIDs), which the walk names from the bunk layer: reading the IDs
// off the tickets' index costs far less than a function call or a join to
// the bunks per ticket.
const QString kRecurring = QStringLiteral(
    "(IFNULL(act.ShowRecurring,0)<>0 OR IFNULL((SELECT dept.ShowRecurring FROM dept WHERE "
    "dept.DeptID=act.DeptID),0)<>0)");
// At least one of the two columns is NULL on each event row: BunkList for ordinary events,
// ListedBunkIDs for recurring ones. The walk tells by a NULL ListedBunkIDs that it must take
// BunkList as it stands. An ordinary event without bunk tickets has NULL in both, since
// GROUP_CONCAT over no rows is NULL, and so shows no bunks. These constants are built from one
// another when the program starts, so each must stand below the ones it uses.
const QString kBunkList = QStringLiteral("IF(") + kRecurring +
                          QStringLiteral(", GetBunkList(event.EventID), NULL) AS BunkList, IF(") + kRecurring +
                          QStringLiteral(", NULL, (SELECT GROUP_CONCAT(listed.BunkID) FROM btkt AS listed WHERE "
                                         "listed.EventID=event.EventID)) AS ListedBunkIDs, ");
// The parts of the select list after the layer number.
const QString kShortColumns = QStringLiteral(
    ", event.EventID, event.HiddenEvent, event.Custom, event.ChainEventID, event.GroupID, event.DayOfCamp, "
    "event.PeriodID, ") + kBunkList;
// The short list plus four columns for the search. The union needs the same number of columns in
// each part: with the layer, the names and the last three values that is 17 for the short list and
// 21 for this one. A column added here or there needs another NULL in the bunk layer at the end of
// LayeredQuery, at the same place.
const QString kLongColumns = QStringLiteral(
    ", event.EventID, event.HiddenEvent, event.Custom, event.ChainEventID, event.GroupID, event.DayOfCamp, "
    "event.PeriodID, ") + kBunkList + QStringLiteral("GetBunkIDList(event.EventID) AS BunkIDList, "
    "GetStaffIDList(event.EventID) AS StaffIDList, GetEventCamperList(event.EventID) AS CamperIDList, "
    "event.ActLocID, ");

// ChainCount is the number of events that continue into this one; ChainEventID points the other
// way, to the event this one continues into.
const QString kNames = QStringLiteral(
    "act.`Name` AS ActName, actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, "
    "(SELECT COUNT(chained.EventID) FROM event AS chained WHERE chained.ChainEventID=event.EventID) AS ChainCount, ");
// Closes three parentheses that the FROM text before it must have opened, and ends with WHERE, so
// a condition has to follow directly. A ticket join brings a fourth parenthesis and closes it
// itself. The LEFT JOINs keep events that have no activity, place, type or group.
const QString kPlainJoins = QStringLiteral(
    " LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
    "LEFT JOIN etype ON event.ETypeID = etype.ETypeID) LEFT JOIN egroup ON event.GroupID=egroup.GroupID WHERE ");

// (a) bunk tickets, (b) staff tickets with their level, (c) visible camper
// tickets, (d) staff tickets without level, (e)/(f) events with their quality,
// (g) the events of a person's bunk.
QString BunkTickets()
{
    return kNames + QStringLiteral("2 AS EventQuality, 0 AS Level, egroup.Locked AS GroupLocked FROM ((((event "
                                   "INNER JOIN btkt ON event.EventID = btkt.EventID)") +
           kPlainJoins;
}
// The one part that selects the ticket's level, which the walk turns into the mark behind the
// activity's name. The other parts select 0 in its place.
QString StaffTicketsWithLevel()
{
    return kNames + QStringLiteral("2 AS EventQuality, stkt.Level, egroup.Locked AS GroupLocked FROM ((((event "
                                   "INNER JOIN stkt ON event.EventID = stkt.EventID)") +
           kPlainJoins;
}
// The condition on hidden tickets ends with AND because the text that LayeredQuery appends always
// starts with another condition.
QString CamperTickets()
{
    return kNames + QStringLiteral("2 AS EventQuality, 0 AS Level, egroup.Locked AS GroupLocked FROM ((((event "
                                   "INNER JOIN ctkt ON event.EventID = ctkt.EventID)") +
           kPlainJoins + QStringLiteral("ctkt.Hidden=0 AND ");
}
// Serves the default staff members' layers, where the level is selected as 0 although the ticket
// has one.
QString StaffTickets()
{
    return kNames + QStringLiteral("2 AS EventQuality, 0 AS Level, egroup.Locked AS GroupLocked FROM ((((event "
                                   "INNER JOIN stkt ON event.EventID = stkt.EventID)") +
           kPlainJoins;
}
// Joins no tickets, so an event comes once however many tickets it has. The quality is computed
// per event here, while the ticket parts select a constant 2, which the walk draws in the normal
// color.
QString RatedEvents()
{
    return kNames + QStringLiteral("GetEventQuality(event.EventID) AS EventQuality, 0 AS Level, "
                                   "egroup.Locked AS GroupLocked FROM (((event") +
           kPlainJoins;
}
// Reaches the events through the bunk tickets of the bunk the person lives in, not through tickets
// of the person. It leaves the choice of the person, StaffID=?, to the caller's condition.
QString BunkEventsOfPerson()
{
    return QStringLiteral(
        "act.`Name` AS ActName, actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, "
        "     (SELECT COUNT(chained.EventID) FROM event AS chained WHERE chained.ChainEventID=event.EventID) AS ChainCount, "
        "2 AS EventQuality, 0 AS Level, egroup.Locked AS GroupLocked "
        "FROM staff INNER JOIN (((((event LEFT JOIN act ON event.ActID = act.ActID) "
        "     LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
        "     LEFT JOIN etype ON event.ETypeID = etype.ETypeID) "
        "     INNER JOIN btkt ON event.EventID = btkt.EventID) "
        "     LEFT JOIN egroup ON event.GroupID=egroup.GroupID) "
        "  ON staff.BunkID = btkt.BunkID "
        "WHERE ");
}

// The camp's default staff member (as a number, so that the ticket index
// by staff member serves the comparison).
const QString kCampDefaultStaff =
    QStringLiteral("(SELECT CAST(ParamValue AS SIGNED) FROM db WHERE ParamName='DefaultStaff' ORDER BY ID LIMIT 1)");

// Both sides are wrapped in commas so that only whole IDs match: 2 is not found in "12,3", because
// ",12,3," does not hold ",2,". The list must have no spaces after its commas.
bool ListHolds(const QString& list, const QString& id)
{
    if (list.isEmpty()) return false;
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QLatin1Char(',') + id + QLatin1Char(','));
}

}  // namespace

// Returns nothing for an item type without a grid. Parameters are positional, so each part must
// append its values in the order in which its question marks stand in the text, the select list
// before the condition.
std::optional<Statement> LayeredQuery(const QueryInput& in)
{
    // Stands between a part's WHERE and its condition, so its AND needs a condition behind it: no
    // layer may pass an empty one.
    const QString hidden = in.ShowHidden ? QString() : QStringLiteral("HiddenEvent=0 AND ");
    const QString& columns = in.Search ? kLongColumns : kShortColumns;
    const QString days = QStringLiteral("DayOfCamp>=? AND DayOfCamp<=?");
    const QString eol = Events::PlatformLineEnd();

    Statement st;
    // One layer: head, columns, joins, hidden clause, condition; the values
    // are bound in the order their ? appear.
    auto layerAs = [&](const QString& number, const QString& joins, const QString& condition,
                       const QVariantList& values) {
        // UNION ALL keeps an event that belongs to several layers once in each. The walk relies on
        // the layer numbers, not on the statement, to decide which one shows.
        if (!st.Sql.isEmpty()) st.Sql += eol + QStringLiteral("UNION ALL ");
        st.Sql +=
            QStringLiteral("SELECT ") + number + QStringLiteral(" AS Layer") + columns + joins + hidden + condition;
        st.Params += values;
    };
    auto layer = [&](int number, const QString& joins, const QString& condition, const QVariantList& values) {
        layerAs(QString::number(number), joins, condition, values);
    };
    const QVariantList range{in.FirstDay, in.LastDay};
    const QVariantList rangeAndId{in.FirstDay, in.LastDay, in.RecordID};
    // Tickets of one holder, within the event IDs of the shown days when
    // their bounds are known; their values follow the condition's.
    auto tickets = [&](const QString& condition, const QString& ticketEvent) {
        // The flag given here and the values in span both follow from in.EventIds, so question
        // marks and values appear or vanish together. The bounds come last in the condition, which
        // is why span is appended after the holder's ID.
        return days + condition + Events::WithinEventIds(ticketEvent, in.EventIds.has_value());
    };
    const QVariantList span = Events::WithinEventIdsValues(in.EventIds);
    const QString staffEvent = QStringLiteral("stkt.EventID");
    // Layer 2 the events of the default staff member of the record's unit
    // (unitDefault: a subquery of the record's ID), layer 3 those of the
    // camp's, read together; an event of both is read once, in layer 2, which
    // the walk takes first anyway.
    auto defaultStaffLayers = [&](const QString& unitDefault) {
        // unitDefault holds one question mark and is used twice, first in the select list and then
        // in the IN list. The values are therefore the record's ID, first day, last day, the
        // record's ID again, then the bounds. When the unit has no default staff member the
        // comparison is NULL, IF gives 3, and the camp's default events are still found through
        // the IN list.
        layerAs(QStringLiteral("IF(stkt.StaffID=") + unitDefault + QStringLiteral(", 2, 3)"), StaffTickets(),
                tickets(QStringLiteral(" AND stkt.StaffID IN (") + unitDefault + QStringLiteral(", ") +
                            kCampDefaultStaff + QLatin1Char(')'),
                        staffEvent),
                QVariantList{in.RecordID} + rangeAndId + span);
    };

    switch (in.ItemType) {
    case kBunk:
        layer(1, BunkTickets(), tickets(QStringLiteral(" AND BunkID=?"), QStringLiteral("btkt.EventID")),
              rangeAndId + span);
        defaultStaffLayers(QStringLiteral(
            "(SELECT DefaultStaffID FROM unit INNER JOIN bunk ON unit.UnitID=bunk.UnitID WHERE bunk.BunkID=?)"));
        break;
    case kPerson:
        // Campers and staff share one ID column in staff, but their tickets lie in different
        // tables, so the flag decides which table supplies layer 1.
        if (in.Camper)
            layer(1, CamperTickets(), tickets(QStringLiteral(" AND CamperStaffID=?"), QStringLiteral("ctkt.EventID")),
                  rangeAndId + span);
        else
            layer(1, StaffTicketsWithLevel(), tickets(QStringLiteral(" AND StaffID=?"), staffEvent), rangeAndId + span);
        defaultStaffLayers(QStringLiteral(
            "(SELECT DefaultStaffID FROM staff INNER JOIN unit ON staff.UnitID=unit.UnitID WHERE staff.StaffID=?)"));
        // The bunk's sign-up events, for campers alone. They run to DayEnd instead of LastDay, and
        // as the last layer they show just where no other event took the cell.
        if (in.Camper)
            layer(4, BunkEventsOfPerson(), QStringLiteral(" CamperSignup=1 AND DayOfCamp>=? AND DayOfCamp<=? AND StaffID=?"),
                  {in.FirstDay, in.DayEnd, in.RecordID});
        break;
    case kActLoc: {
        QString condition = days;
        if (in.ExcludeNoStaff)
            condition += QStringLiteral(" And (etype.NoStaffRequired=0 Or etype.NoStaffRequired Is Null)");
        // The three scopes exclude one another, and AllEvents wins when both flags are set. Each
        // condition holds exactly one question mark for the activity-location's ID, so rangeAndId
        // fits whichever is chosen; a new scope has to keep to that.
        if (in.AllEvents)
            condition += QStringLiteral(" AND actloc.LocID=(SELECT LocID FROM actloc WHERE ActLocID=?)");
        else if (in.AllDept)
            condition += QStringLiteral(" AND act.DeptID=(SELECT DeptID FROM act INNER JOIN actloc ON "
                                        "act.ActID=actloc.ActID WHERE actloc.ActLocID=?)");
        else
            condition += QStringLiteral(" AND event.ActLocID=?");
        layer(1, RatedEvents(), condition, rangeAndId);
        // Master calendar events fill the cells that layer 1 left empty. They depend on no record,
        // so only the two days are bound, and the staff requirement filter does not apply to them.
        layer(2, RatedEvents(), days + QStringLiteral(" AND act.MasterCalendar=1"), range);
        break;
    }
    default:
        return std::nullopt;
    }
    // The bunk layer: the camp's bunks, whose IDs the event rows list. Its rows
    // carry a bunk's ID as EventID, its display order as DayOfCamp and its
    // name as BunkList.
    st.Sql += eol + QStringLiteral("UNION ALL SELECT 0, bunk.BunkID, NULL, NULL, NULL, NULL, bunk.DisplayOrder, NULL, "
                                   "bunk.`Name`, NULL") +
              (in.Search ? QStringLiteral(", NULL, NULL, NULL, NULL") : QString()) +
              QStringLiteral(", NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM bunk;");
    return st;
}

// Sends and receives in one go, for a caller with nothing to do while the server works.
ReadResult FillCells(const QueryInput& in, const QHash<qint64, qint64>& periodRow, const EventMaps& maps,
                     const CellRefs& cells, const WalkInput& walk, const std::function<void()>& read)
{
    return FillCells(SendLayeredQuery(in), periodRow, maps, cells, walk, read);
}

// A null result means that the item type has no grid, not that the query failed; a failure shows
// when the rows are received.
std::unique_ptr<Data::SelectAhead> SendLayeredQuery(const QueryInput& in)
{
    const std::optional<Statement> statement = LayeredQuery(in);
    if (!statement) return nullptr;
    return std::make_unique<Data::SelectAhead>(statement->Sql, statement->Params);
}

// Takes over the sent query. NoGrid and Failed return before a cell or map is touched and without
// calling read. Otherwise read runs once, after the rows have arrived and before the walk writes
// the first cell.
ReadResult FillCells(std::unique_ptr<Data::SelectAhead> sent, const QHash<qint64, qint64>& periodRow,
                     const EventMaps& maps, const CellRefs& cells, const WalkInput& walk,
                     const std::function<void()>& read)
{
    if (!sent) return ReadResult::NoGrid;
    Data::RowSet rows;
    const bool received = sent->Receive(rows);
    sent.reset();
    if (!received) return ReadResult::Failed;
    if (read) read();
    WalkRows(rows, periodRow, maps, cells, walk);
    return ReadResult::Read;
}

// The list is cleared only after the query has succeeded, so on false the caller still has its
// former periods.
bool ShownPeriods(bool withMeals, std::vector<PeriodRow>& periods)
{
    Data::RowSet rows;
    const QString sql = withMeals
                            ? QStringLiteral("SELECT * FROM `period` ORDER BY `DisplayOrder`")
                            : QStringLiteral("SELECT * FROM `period` WHERE `PeriodType`=1 ORDER BY `DisplayOrder`");
    if (!Data::SQLSelect(rows, sql)) return false;
    periods.clear();
    periods.reserve(size_t(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext())
        periods.push_back({rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                           rows.Column(QStringLiteral("Name")).StringValue(),
                           rows.Column(QStringLiteral("PeriodType")).IntegerValue()});
    rows.Close();
    return true;
}

namespace {

// Scalar subqueries, read once per statement: the count of missing persons,
// the bunk's name and its staff's entries ("First Last (Nick)", by last and
// first name, ", " between).
const QString kMissingCount = People::UnresolvedReportCountSql() + QStringLiteral(" AS FrameMissing");
// Holds two question marks, both for the bunk's ID. The name parts go through IFNULL because
// CONCAT gives NULL as soon as one part is NULL, and GROUP_CONCAT would then leave that person out
// of the list.
const QString kBunkInfo = QStringLiteral(
    ", (SELECT `Name` FROM bunk WHERE BunkID=?) AS FrameBunkName, (SELECT GROUP_CONCAT(CONCAT("
    "IFNULL(staff.Firstname,''), ' ', IFNULL(staff.Lastname,''), IF(staff.UseNickname<>0, CONCAT(' (', "
    "IFNULL(staff.Nickname,''), ')'), '')) ORDER BY staff.Lastname, staff.Firstname SEPARATOR ', ') FROM staff "
    "INNER JOIN bunk ON staff.BunkID = bunk.BunkID WHERE staff.Active<>0 AND staff.StaffType<10 AND "
    "bunk.BunkID=?) AS FrameBunkStaff");

}  // namespace

// Gathers everything in one statement and assigns the frame only at the end, so on false the
// caller's frame is unchanged.
bool ReadDrawingFrame(bool withMeals, FrameInfo info, qint64 recordId,
                      const std::optional<std::pair<qint64, qint64>>& eventIdDays, DrawingFrame& frame)
{
    // One row per period with the count and the information texts beside it;
    // a camp without periods still brings them (on a row without a period).
    // The periods are put in display order here: sorting on the server would
    // copy the long texts into a table on disk.
    QString sql = QStringLiteral("SELECT ") + kMissingCount +
                  QStringLiteral(", period.PeriodID AS FramePeriodID, period.`Name` AS FramePeriodName, "
                                 "period.PeriodType AS FramePeriodType, period.DisplayOrder AS FramePeriodOrder");
    QVariantList params;
    // This one flag decides both whether the bounds' columns are added to the statement and
    // whether they are read from the answer; without it the frame's event IDs keep their initial
    // state.
    const bool bounded = eventIdDays && Events::BoundedDays(eventIdDays->first, eventIdDays->second);
    if (bounded) {
        sql += Events::EventIdBoundsColumns(eventIdDays->first, eventIdDays->second);
        // The values follow the text: first the bounds, then the bunk's two IDs, both in the
        // select list, and last the staff member's ID, whose question mark stands in the FROM
        // clause.
        params += Events::EventIdBoundsValues(eventIdDays->first, eventIdDays->second);
    }
    if (info == FrameInfo::Bunk) {
        sql += kBunkInfo;
        params << recordId << recordId;
    } else if (info == FrameInfo::Staff) {
        // Brings in the staff columns under their own names, as StaffInfoText expects them. The
        // other columns carry the prefix Frame so that a lookup by name cannot hit a staff column
        // instead.
        sql += QStringLiteral(", info.*");
    }
    // The one-row table on the left guarantees a row even when the period table is empty.
    sql += QStringLiteral(" FROM (SELECT 1 AS FrameOne) AS one LEFT JOIN `period` ON 1=1");
    if (info == FrameInfo::Staff) {
        // An unknown staff ID leaves these columns NULL instead of removing the period rows; the
        // check for a NULL StaffID below then leaves the text unset.
        sql += QStringLiteral(" LEFT JOIN (") + StaffInfoSql() + QStringLiteral(") AS info ON 1=1");
        params << recordId;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    DrawingFrame read;
    // The count, bounds and texts are the same on every row, so they are read once, from the
    // first, before the loop moves on.
    if (!rows.AfterLastRow()) {
        read.MissingPersons = rows.Column(QStringLiteral("FrameMissing")).IntegerValue();
        if (bounded) read.EventIds = Events::EventIdBoundsOf(rows);
        if (info == FrameInfo::Bunk) {
            read.BunkName = ToUTF8(rows.Column(QStringLiteral("FrameBunkName")).StringValue());
            read.BunkStaff = rows.Column(QStringLiteral("FrameBunkStaff")).StringValue();
        } else if (info == FrameInfo::Staff && !rows.Column(QStringLiteral("StaffID")).IsNull()) {
            read.StaffInfo = StaffInfoText(rows);
        }
    }
    const int cPeriod = rows.ColumnIndex(QStringLiteral("FramePeriodID"));
    const int cName = rows.ColumnIndex(QStringLiteral("FramePeriodName"));
    const int cType = rows.ColumnIndex(QStringLiteral("FramePeriodType"));
    const int cOrder = rows.ColumnIndex(QStringLiteral("FramePeriodOrder"));
    struct Listed {
        qint64 Order;
        PeriodRow Period;
    };
    std::vector<Listed> listed;
    listed.reserve(size_t(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // The row of a camp without periods carries the count and texts alone and must not become
        // a period with ID 0.
        if (rows.Column(cPeriod).IsNull()) continue;
        listed.push_back({rows.Column(cOrder).IntegerValue(),
                          {rows.Column(cPeriod).IntegerValue(), rows.Column(cName).StringValue(),
                           rows.Column(cType).IntegerValue()}});
    }
    rows.Close();
    // std::sort may reorder equal elements, so periods with the same display order are put in
    // order of their IDs to keep the grid's rows the same from one drawing to the next.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Period.PeriodID < b.Period.PeriodID;
    });
    read.Periods.reserve(listed.size());
    read.AllPeriodIds.reserve(listed.size());
    for (const Listed& l : listed) {
        // AllPeriodIds gets the left out periods too, so its indexes do not match the rows in
        // Periods unless meals are shown.
        read.AllPeriodIds.push_back(l.Period.PeriodID);
        if (withMeals || l.Period.PeriodType == 1) read.Periods.push_back(l.Period);
    }
    frame = std::move(read);
    return true;
}

// The grid's own record never counts as a match, because its tickets are on the events of layer 1
// and would mark those cells for nothing. A person is looked up among the event's staff and its
// campers, as the term does not tell which of them it is.
bool TermMatches(const SearchTerm& term, const QString& bunkIds, const QString& staffIds, const QString& camperIds,
                 qint64 actLocId, qint64 gridItemType, qint64 gridRecordId)
{
    if (term.first == gridItemType && term.second == gridRecordId) return false;
    const QString id = QString::number(term.second);
    switch (term.first) {
    case kBunk: return ListHolds(bunkIds, id);
    case kPerson: return ListHolds(staffIds, id) || ListHolds(camperIds, id);
    case kActLoc: return term.second == actLocId;
    default: return false;
    }
}

// Turns IDs into names in display order, equal orders by ID. With "7,3,9", where 7 has order 2, 3
// has order 1 and 9 is not in the bunk layer, the result is the name of 3, a comma and the name of
// 7.
QString ListedBunkNames(const QString& ids, const QHash<qint64, BunkName>& bunks)
{
    struct Listed {
        qint64 Order, BunkID;
        const QString* Name;
    };
    std::vector<Listed> listed;
    for (QStringView id : QStringView(ids).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 bunkId = id.trimmed().toLongLong(&ok);
        const auto found = ok ? bunks.constFind(bunkId) : bunks.cend();
        // Keeps a pointer to the name inside the hash instead of a copy; it holds because the hash
        // is not changed before the names are joined.
        if (found != bunks.cend()) listed.push_back({found->DisplayOrder, bunkId, &found->Name});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.BunkID < b.BunkID;
    });
    QString names;
    for (const Listed& l : listed) {
        if (!names.isEmpty()) names += QLatin1Char(',');
        names += *l.Name;
    }
    return names;
}

// A cell must come in as 0 to count as empty. It leaves as the ID of its event, or as a negative
// number when layer 1 has several events there: -2 for two, -3 for three. The maps are keyed by
// event ID, so an event shown in several cells shares one entry. The rows are closed at the end.
void WalkRows(Data::RowSet& rows, const QHash<qint64, qint64>& periodRow, const EventMaps& maps,
              const CellRefs& cells, const WalkInput& in)
{
    // Columns by index once; the search columns exist only with search terms.
    auto index = [&rows](const char* name) { return rows.ColumnIndex(QLatin1String(name)); };
    const int cDay = index("DayOfCamp"), cPeriod = index("PeriodID"), cEvent = index("EventID");
    const int cLayer = index("Layer"), cChainCount = index("ChainCount"), cChainEvent = index("ChainEventID");
    const int cQuality = index("EventQuality"), cLevel = index("Level"), cGroup = index("GroupID");
    const int cLocked = index("GroupLocked"), cHidden = index("HiddenEvent"), cCustom = index("Custom");
    const int cAct = index("ActName"), cEType = index("ETypeName"), cActLoc = index("ActLocName");
    const int cBunks = index("BunkList"), cListed = index("ListedBunkIDs");
    const bool search = !in.Terms.empty();
    // Without search terms these stay -1, and the readers below turn a negative column into 0 or
    // an empty text.
    const int cBunkIds = search ? index("BunkIDList") : -1, cStaffIds = search ? index("StaffIDList") : -1;
    const int cCamperIds = search ? index("CamperIDList") : -1, cActLocId = search ? index("ActLocID") : -1;

    auto integer = [&rows](int column) { return column < 0 ? 0 : rows.Column(column).IntegerValue(); };
    auto text = [&rows](int column) { return column < 0 ? QString() : rows.Column(column).StringValue(); };
    auto color = [](qint64 code) { return Data::ThemeColor(code); };

    // Layer by layer, the first event of a cell being the one shown; the
    // statement leaves the order to the server, which then needs no sorting
    // table for the union. The bunk layer names the bunks the events list.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(rows.RowCount()));
    QHash<qint64, BunkName> bunks;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 layerNo = integer(cLayer);
        // The server may deliver the rows in any order, so the bunks are collected in this first
        // pass, before an event needs their names. Here EventID holds the bunk's ID and DayOfCamp
        // its display order.
        if (layerNo == 0)
            bunks.insert(integer(cEvent), {integer(cDay), text(cBunks)});
        else
            order.emplace_back(layerNo, rows.CurrentRow());
    }
    // Ascending layers make the first row that reaches a cell the one with precedence. They also
    // mean that when a lower-ranked layer arrives, all of layer 1 has been counted.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto bunkText = [&]() {
        // Reads the current row, so it may be called only after MoveTo has set it.
        if (cListed < 0 || rows.Column(cListed).IsNull()) return text(cBunks);
        return ListedBunkNames(text(cListed), bunks);
    };

    for (const auto& [layerNo, at] : order) {
        rows.MoveTo(at);
        const qint64 day = integer(cDay);
        const auto found = periodRow.constFind(integer(cPeriod));
        // Events in periods that the grid does not show, such as meals when they are left out,
        // have no row and are passed over.
        if (found == periodRow.cend()) continue;
        const qint64 row = found.value();
        // A day the tables do not hold has no cell (the sign-up layer reaches
        // to the end of the range, which never passes the last day of camp).
        if (day < 0 || day > cells.Events.LastDay() || row > cells.Events.LastRow()) continue;

        // A reference into the table, so the assignments below change the cell itself.
        qint64& cell = cells.Events.At(day, row);
        if (cell == 0) {
            const qint64 e = integer(cEvent);
            cell = e;
            const QString custom = text(cCustom);
            // A custom text replaces all three lines, and no chain entries are written for such an
            // event.
            if (custom.isEmpty()) {
                maps.Text1.insert(e, text(cAct) + text(cEType) + StktLevelIndicator(integer(cLevel)));
                maps.Text2.insert(e, text(cActLoc));
                maps.Text3.insert(e, bunkText());
                // True for exactly one predecessor: an event that two others continue into gets
                // false here.
                maps.ChainedFrom.insert(e, integer(cChainCount) == 1);
                maps.ChainsOn.insert(e, integer(cChainEvent) > 0);
            } else {
                maps.Text1.insert(e, custom);
                maps.Text2.insert(e, QString());
                maps.Text3.insert(e, QString());
            }
            const bool hidden = cHidden >= 0 && rows.Column(cHidden).BooleanValue();
            maps.Hidden.insert(e, hidden);
            cells.Hidden.At(day, row) = hidden;
            // Layers 3 and 4 have a fixed color whatever their quality. In the others the quality
            // decides, and a value outside 0 to 2 leaves the event without an entry in the color
            // map.
            if (layerNo == 3) {
                maps.Color.insert(e, color(Data::kColorDefault));
            } else if (layerNo == 4) {
                maps.Color.insert(e, color(Data::kColorError));
            } else {
                switch (integer(cQuality)) {
                case 0: maps.Color.insert(e, color(Data::kColorError)); break;
                case 1: maps.Color.insert(e, color(Data::kColorWarning)); break;
                case 2: maps.Color.insert(e, color(Data::kColorNormal)); break;
                default: break;
                }
            }
            // The status is 2 for a locked group and 1 for an unlocked one; cells without a group
            // are left as they came. The table's size is checked separately because it need not
            // equal that of the events.
            if (in.ShowGroup && integer(cGroup) > 0 && day <= cells.GroupStatus.LastDay() &&
                row <= cells.GroupStatus.LastRow())
                cells.GroupStatus.At(day, row) = integer(cLocked) != 0 ? 2 : 1;
        } else if (layerNo == 1) {
            // Counts downwards from the event ID found there: with 57 in the cell the second event
            // makes it -2 and the third -3. Only layer 1 counts, so a default event never turns a
            // single event into a conflict.
            cell = cell < 0 ? cell - 1 : -2;
            // The flag came from the first event alone and no longer holds for a cell that stands
            // for several.
            cells.Hidden.At(day, row) = false;
        }

        // Runs for each row that has a cell, also for events that another one covers, so a cell
        // can be marked for an event it does not show. One matching term is enough.
        if (search) {
            const QString bunkIds = text(cBunkIds), staffIds = text(cStaffIds), camperIds = text(cCamperIds);
            const qint64 actLocId = integer(cActLocId);
            for (const SearchTerm& term : in.Terms) {
                if (TermMatches(term, bunkIds, staffIds, camperIds, actLocId, in.ItemType, in.RecordID)) {
                    cells.Search.At(day, row) = true;
                    break;
                }
            }
        }
    }
    rows.Close();
}

// Month and day have no leading zeros: the fourth of July ends the heading with 7/4.
QString ColumnHeading(qint64 dayOfCamp)
{
    const QDate date = Data::DateOfDayOfCamp(0, dayOfCamp).date();
    return QString::number(Data::WeekOfDay(dayOfCamp)) + QLatin1Char(' ') + WeekdayName(Data::WeekdayOf(date), 1) +
           QLatin1Char(' ') + QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day());
}

// The RIGHT JOIN keeps a staff member without a bunk, and the LEFT JOINs one without unit,
// departments or plan, so an existing ID gives a row. ReadDrawingFrame places this text in
// parentheses as a derived table: it must not end with a semicolon, and its column names must be
// unique, hence the aliases.
QString StaffInfoSql()
{
    return QStringLiteral(
        "SELECT staff.*, timeoffplan.`Name` AS TimeOffPlanName, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, "
        "d1.`Name` AS Dept1Name, d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name FROM (((((bunk RIGHT JOIN staff ON "
        "bunk.BunkID = staff.BunkID) LEFT JOIN unit ON staff.UnitID = unit.UnitID) LEFT JOIN dept AS d1 ON "
        "staff.Dept1ID = d1.DeptID) LEFT JOIN dept AS d2 ON staff.Dept2ID = d2.DeptID) LEFT JOIN dept AS d3 ON "
        "staff.Dept3ID = d3.DeptID) LEFT JOIN timeoffplan ON staff.TimeOffPlanID = timeoffplan.TimeOffPlanID "
        "WHERE staff.StaffID=?");
}

// No value means that the query failed; an empty text means that there is no such person.
std::optional<QString> StaffInfo(qint64 staffId)
{
    Data::RowSet staff;
    if (!Data::SQLSelect(staff, StaffInfoSql(), {staffId})) return std::nullopt;
    return staff.AfterLastRow() ? QString() : StaffInfoText(staff);
}

// Reads the row that is current and does not move it. It needs the columns of StaffInfoSql, by
// name, so a column renamed there has to be renamed here.
QString StaffInfoText(const Data::RowSet& row)
{
    auto text = [&row](const char* name) { return row.Column(QLatin1String(name)).StringValue(); };
    auto integer = [&row](const char* name) { return row.Column(QLatin1String(name)).IntegerValue(); };
    auto flag = [&row](const char* name) { return row.Column(QLatin1String(name)).BooleanValue(); };

    QStringList lines;
    QString name = text("Firstname") + QLatin1Char(' ') + text("Lastname");
    if (flag("UseNickname")) name += QStringLiteral(" (") + text("Nickname") + QLatin1Char(')');
    lines << name;

    QString kind = People::StaffTypeName(integer("StaffType")) + QLatin1Char(' ');
    // The bunk takes precedence: the unit is named only for someone without a bunk. A NULL ID is
    // expected to read as 0 here, like an unset one.
    if (integer("BunkID") != 0)
        kind += text("BunkName") + QStringLiteral("     ");
    else if (integer("UnitID") != 0)
        kind += QLatin1Char(' ') + Data::UnitWord + QLatin1Char(' ') + text("UnitName");
    lines << kind;

    QString depts;
    static const char* const kSlots[3][3] = {{"Dept1ID", "Dept1Name", "Dept1Target"},
                                            {"Dept2ID", "Dept2Name", "Dept2Target"},
                                            {"Dept3ID", "Dept3Name", "Dept3Target"}};
    // Two departments with targets of 60 and 40 give "first 60% / second 40%". A slot without a
    // department adds nothing, but the line itself is kept even when it is empty.
    for (int slot = 0; slot < 3; ++slot) {
        if (integer(kSlots[slot][0]) == 0) continue;
        if (slot > 0) depts += QStringLiteral(" / ");
        depts += text(kSlots[slot][1]) + QLatin1Char(' ') + text(kSlots[slot][2]) + QLatin1Char('%');
    }
    lines << depts;

    // One line at most: special time off hides a plan, and a plan hides the weekly days off.
    if (flag("SpecialOff"))
        lines << QStringLiteral("Special Time Off");
    else if (!text("TimeOffPlanName").isEmpty())
        lines << QStringLiteral("Time Off Plan: ") + text("TimeOffPlanName");
    else
        lines << QStringLiteral("Time Off: ") + WeekdayName(integer("DayOff"), 1) + QStringLiteral(" / ") +
                     WeekdayName(integer("NitOff"), 1);

    // Someone who arrives after the opening or leaves before the closing:
    // their dates (days of the year are compared, not years).
    const QDateTime start = row.Column(QStringLiteral("StartDate")).DateTimeValue();
    const QDateTime end = row.Column(QStringLiteral("EndDate")).DateTimeValue();
    // All four dates must be valid, or the line is left out. With an opening on day 180 of the
    // year, a start on day 185 shows the dates, while one on day 175 does so only if the end is
    // before the closing.
    if (start.isValid() && end.isValid() && Data::OpenDate.isValid() && Data::CloseDate.isValid() &&
        (Data::OpenDate.date().dayOfYear() < start.date().dayOfYear() ||
         end.date().dayOfYear() < Data::CloseDate.date().dayOfYear()))
        lines << DateText(start) + QLatin1Char('-') + DateText(end);

    return lines.join(Events::PlatformLineEnd());
}

// Whole columns only, and no more than the range has days: a canvas of 1000 with a margin of 100
// and columns of 130 gives 900 / 130 = 6.9, so 6. A canvas narrower than its margin gives 0, and
// without a column width the whole range counts as fitting.
qint64 FittingColumns(qint64 canvasWidth, qint64 marginWidth, qint64 columnWidth, qint64 rangeDays)
{
    if (columnWidth <= 0) return std::max<qint64>(0, rangeDays);
    const qint64 fit = static_cast<qint64>(std::floor(static_cast<double>(canvasWidth - marginWidth) / columnWidth));
    return std::max<qint64>(0, std::min(fit, rangeDays));
}

// With a range of 14 days from day 10 and 5 columns the scroll ends at 9, so a value of 20 gives
// day 19 and the last column shows day 23. If maxDay is 21, the first day moves back to 17 so that
// the columns stay filled.
qint64 FirstShownDay(qint64 scrollValue, qint64 dayBegin, qint64 rangeDays, qint64 columns, qint64 maxDay)
{
    // The upper limit is held at 0 when more columns fit than the range has days, because
    // std::clamp requires that it is not below the lower one.
    const qint64 scroll = std::clamp<qint64>(scrollValue, 0, std::max<qint64>(0, rangeDays - columns));
    qint64 first = dayBegin + scroll;
    if (columns > 0 && first + columns - 1 > maxDay) first = maxDay - columns + 1;
    return std::max<qint64>(0, first);
}

CellPosition MapPosition(const GridGeometry& geometry, qint64 x, qint64 y)
{
    CellPosition at;
    // Returning here also matters for the division below: the cast cuts towards zero, so a point
    // just left of the margin would otherwise land in the first column.
    if (x <= geometry.MarginWidth || y <= geometry.HeaderHeight) return at;
    if (geometry.ColumnWidth > 0) {
        // With a margin of 100, columns of 130 and day 10 first, x = 365 gives 265 / 130 = 2.04,
        // so day 12. DayLimit is the first day no longer allowed.
        at.Day = geometry.Col1Day +
                 static_cast<qint64>(static_cast<double>(x - geometry.MarginWidth) / geometry.ColumnWidth);
        at.DayInRange = at.Day >= 0 && at.Day < geometry.DayLimit;
    }
    // Before the first drawing there are no rows to map to.
    if (geometry.RowHeight > 0) {
        at.Row = static_cast<qint64>(static_cast<double>(y - geometry.HeaderHeight) / geometry.RowHeight);
        at.RowInRange = at.Row < geometry.Rows;
    }
    at.Valid = at.DayInRange && at.RowInRange;
    return at;
}

// The reverse of MapPosition: with the same numbers day 12 starts at 100 + 2 * 130 = 360. Nothing
// is checked, so a day before the first column gives a point left of the margin. The corner of the
// first column lies on the margin itself, which MapPosition does not count as a cell.
QPoint CellTopLeft(const GridGeometry& geometry, qint64 day, qint64 row)
{
    return QPoint(int(geometry.MarginWidth + (day - geometry.Col1Day) * geometry.ColumnWidth),
                  int(geometry.HeaderHeight + row * geometry.RowHeight));
}

}  // namespace GridQuery
