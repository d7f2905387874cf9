#pragma once
// The schedule grid's data side: the one layered statement that brings every
// event a grid shows, the walk of its rows into the per-cell tables, the
// periods a drawing shows as rows, the column headings, the staff information
// text and the mapping of a canvas position to a cell. Everything here works without a window, so the grid's
// rules can be tested on row sets and plain numbers.

#include "data/SQL.h"
#include "grid/CellTable.h"
#include "model/EventIdSpan.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace GridQuery {

// Item types a grid can show.
constexpr qint64 kPerson = 10002;
constexpr qint64 kBunk = 10005;
constexpr qint64 kActLoc = 10109;

// (item type, record ID) of a tab whose search is on.
using SearchTerm = std::pair<qint64, qint64>;

// What the layered statement depends on.
struct QueryInput {
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    qint64 FirstDay = 0;  // first shown column
    qint64 LastDay = 0;   // last shown column
    qint64 DayEnd = 0;    // last day of the active range (the bunk sign-up layer)
    bool Camper = false;  // a person shown as a camper
    bool AllEvents = false;
    bool AllDept = false;
    bool ExcludeNoStaff = false;
    bool ShowHidden = false;
    bool Search = false;  // search terms exist: fetch the ID lists as well
    // The bounds of the event IDs of days that hold the shown ones: the
    // holders' tickets are read within them.
    std::optional<Events::EventIdBounds> EventIds;
};

struct Statement {
    QString Sql;
    QVariantList Params;
};

// The layered statement, every value a bound parameter; nothing for an item
// type that has no grid. Each row names its Layer; the rows come in no set
// order (WalkRows takes them layer by layer).
std::optional<Statement> LayeredQuery(const QueryInput& in);


// A period a drawing shows as a row.
struct PeriodRow {
    qint64 PeriodID = 0;
    QString Name;
    qint64 PeriodType = 0;  // 1 an activity period, 2 a meal period
};
// The rows of a drawing in display order: every period while meals show,
// else the activity periods (PeriodType 1) only. False after a reported
// failure (periods is then untouched).
bool ShownPeriods(bool withMeals, std::vector<PeriodRow>& periods);

// What a drawing reads before its events, in one statement: the shown periods
// (as ShownPeriods), every period's ID in display order for the schedule check,
// the number of unresolved missing-person reports, the texts of the
// information box and the bounds of the event IDs of some days.
enum class FrameInfo { None, Bunk, Staff };
struct DrawingFrame {
    std::vector<PeriodRow> Periods;
    std::vector<qint64> AllPeriodIds;
    qint64 MissingPersons = 0;
    QString BunkName;       // FrameInfo::Bunk: as Events::GetBunkName
    QString BunkStaff;      // FrameInfo::Bunk: as People::BunkStaffNames
    QString StaffInfo;      // FrameInfo::Staff: as StaffInfo (empty for a person gone)
    std::optional<Events::EventIdBounds> EventIds;  // of the events of eventIdDays, when read
};
// False after a reported failure (frame is then untouched). recordId is the
// bunk or staff member of the information texts; eventIdDays (first, last)
// the days whose event-ID bounds to read, none for a drawing that reads no
// holder's tickets; days too many to bound (Events::BoundedDays) read none.
bool ReadDrawingFrame(bool withMeals, FrameInfo info, qint64 recordId,
                      const std::optional<std::pair<qint64, qint64>>& eventIdDays, DrawingFrame& frame);

// The cells the walk writes. The group table is touched only while groups show.
struct CellRefs {
    CellTable<qint64>& Events;
    CellTable<bool>& Hidden;
    CellTable<qint64>& GroupStatus;
    CellTable<bool>& Search;
};

struct WalkInput {
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    bool ShowGroup = false;
    std::vector<SearchTerm> Terms;
};

// What the walk records of the event a cell shows, by EventID (colours are
// 0xRRGGBB; no colour entry means the normal colour).
struct EventMaps {
    QHash<qint64, QString>& Text1;
    QHash<qint64, QString>& Text2;
    QHash<qint64, QString>& Text3;
    QHash<qint64, bool>& Hidden;
    QHash<qint64, quint32>& Color;
    QHash<qint64, bool>& ChainedFrom;
    QHash<qint64, bool>& ChainsOn;
};

// A bunk as the layered statement's bunk layer gives it.
struct BunkName {
    qint64 DisplayOrder = 0;
    QString Name;
};
// The names of the listed bunk IDs (comma-separated) as GetBunkList gives
// them: by display order, then by ID, a bunk listed twice named twice; an ID
// of no bunk is left out.
QString ListedBunkNames(const QString& ids, const QHash<qint64, BunkName>& bunks);

// Places every row of the layered statement into its cell (periodRow: PeriodID
// -> row of this drawing) and fills the event maps. Rows of periods without a
// row, and rows of days outside the tables, are skipped. Closes the row set.
void WalkRows(Data::RowSet& rows, const QHash<qint64, qint64>& periodRow, const EventMaps& maps,
              const CellRefs& cells, const WalkInput& in);

enum class ReadResult {
    Read,    // the cells and maps hold the statement's rows
    NoGrid,  // the item type has no grid; nothing ran and nothing was written
    Failed,  // the statement failed (told); nothing was written
};
// Runs the layered statement of the input and walks its rows into the cells
// and the event maps (WalkRows); read, when given, is called once the rows
// are in, before the walk.
ReadResult FillCells(const QueryInput& in, const QHash<qint64, qint64>& periodRow, const EventMaps& maps,
                     const CellRefs& cells, const WalkInput& walk, const std::function<void()>& read = {});
// The layered statement of the input sent to the server ahead of its reading
// (Data::SelectAhead), so that the server reads while the caller draws;
// nothing for an item type without a grid. FillCells of what was sent (its
// answer) walks the rows as the other does.
std::unique_ptr<Data::SelectAhead> SendLayeredQuery(const QueryInput& in);
ReadResult FillCells(std::unique_ptr<Data::SelectAhead> sent, const QHash<qint64, qint64>& periodRow,
                     const EventMaps& maps, const CellRefs& cells, const WalkInput& walk,
                     const std::function<void()>& read = {});

// Whether the term marks a row with these ID lists (comma-separated IDs) and
// activity-location; a term naming the shown record itself never does.
bool TermMatches(const SearchTerm& term, const QString& bunkIds, const QString& staffIds, const QString& camperIds,
                 qint64 actLocId, qint64 gridItemType, qint64 gridRecordId);

// "<week> <Sun> <month>/<day>" of a day of camp, e.g. "1 Sun 6/23".
QString ColumnHeading(qint64 dayOfCamp);

// The information text of a staff member from the row of the staff query
// (StaffInfoSql), lines joined by the platform's line end.
QString StaffInfoText(const Data::RowSet& row);
QString StaffInfoSql();
// The information text of the staff member read from the database: empty for
// a key without a row (a person deleted meanwhile), nothing after a reported
// failure.
std::optional<QString> StaffInfo(qint64 staffId);

// The day columns that fit on a canvas: whole columns of the column width
// after the margin, no more than the days of the active range, never less
// than 0. Safe for a zero or negative column width.
qint64 FittingColumns(qint64 canvasWidth, qint64 marginWidth, qint64 columnWidth, qint64 rangeDays);

// The first shown day for a scroll value: the scroll value is kept within
// 0 .. rangeDays - columns so that the shown days never pass the active
// range, and the last shown day never passes maxDay.
qint64 FirstShownDay(qint64 scrollValue, qint64 dayBegin, qint64 rangeDays, qint64 columns, qint64 maxDay);

// The cells of a drawing and where they lie on the canvas: the day columns
// start after the margin, the period rows below the heading band. The one
// mapping between canvas positions and cells for the window, its hover and
// its clicks.
struct GridGeometry {
    qint64 MarginWidth = 0;
    qint64 ColumnWidth = 0;
    qint64 HeaderHeight = 0;
    qint64 RowHeight = 0;
    qint64 Col1Day = 0;
    qint64 Rows = 0;     // rows that count as cells (those drawn)
    qint64 DayLimit = 0; // the first day that is no cell (past the camp)
};
// A canvas position as a cell: the day and the row, each with whether it is
// one of the geometry's cells (a day from 0 below DayLimit, a row below Rows).
struct CellPosition {
    bool Valid = false;
    bool DayInRange = false;
    bool RowInRange = false;
    qint64 Day = 0;
    qint64 Row = 0;
};
// The cell under a canvas position; the margin and the heading band, and a
// geometry not drawn yet (no column width or row height), hold no cell.
// Borders belong to the cell right of and below them.
CellPosition MapPosition(const GridGeometry& geometry, qint64 x, qint64 y);
// And back: the top-left corner of the cell of that day and row.
QPoint CellTopLeft(const GridGeometry& geometry, qint64 day, qint64 row);

}  // namespace GridQuery
