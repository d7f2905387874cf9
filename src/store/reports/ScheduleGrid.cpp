// The schedule grid of one bunk, staff member or camper: the periods of the
// camp day as rows and the days as columns, filled from the item's own
// events, a camper's bunk events and the events of the unit's and the camp's
// default staff members, then drawn; and the reports that print grids one
// after another. A run of grids reads its data for all its items at once (a
// statement a layer, bunk lists and staff names once an event), then draws.

#include "reports/Reports.h"

#include "reports/DayTable.h"
#include "reports/EventBatches.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QHash>

#include <algorithm>
#include <functional>

#include <optional>

#include <vector>

namespace Reports {

namespace {

const QString kGridRangeCondition = QStringLiteral(" AND DayOfCamp>=? AND DayOfCamp<=?");

// The columns every event layer reads, up to its own Include columns; key
// names the item a row belongs to (GridItem). The bunk lists are read once
// an event, after the cells are placed.
QString LayerSelect(const QString& actName, const QString& includeBunks, const QString& includeStaff,
                    const QString& includeEType, const QString& eTypeName, const QString& extra,
                    const QString& ticketJoin, const QString& key)
{
    return QStringLiteral("SELECT event.EventID, event.DayOfCamp, event.PeriodID, event.Custom, act.`") + actName +
           QStringLiteral("` AS ActName, actloc.`Name` AS ActLocName, ") + includeBunks +
           QStringLiteral(" AS IncludeBunkNames, ") + includeStaff + QStringLiteral(" AS IncludeStaffNames, ") +
           includeEType + QStringLiteral(" AS IncludeEType, etype.`") + eTypeName + QStringLiteral("` AS ETypeName, ") +
           key + QStringLiteral(" AS GridItem") + extra + QStringLiteral(" FROM (((event INNER JOIN ") + ticketJoin +
           QStringLiteral(") LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
                          "LEFT JOIN etype ON event.ETypeID = etype.ETypeID WHERE HiddenEvent=0 ");
}

const QString kBunkTickets = QStringLiteral("btkt ON event.EventID = btkt.EventID");
const QString kStaffTickets = QStringLiteral("stkt ON event.EventID = stkt.EventID");
const QString kCamperTickets = QStringLiteral("ctkt ON event.EventID = ctkt.EventID");
const QString kBunkKey = QStringLiteral("btkt.BunkID");
const QString kStaffKey = QStringLiteral("stkt.StaffID");
const QString kCamperKey = QStringLiteral("ctkt.CamperStaffID");

// The items' own events, by the kind of grid.
const QString kOwnBunk = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                                     QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                                     QStringLiteral("NameOnBunkSched"), QStringLiteral(", '' AS EventHeader, 0 AS Level"),
                                     kBunkTickets, kBunkKey);
const QString kOwnStaff = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnStaffSched"),
                                      QStringLiteral("act.StaffNameOnStaffSched"), QStringLiteral("1"),
                                      QStringLiteral("Name"), QStringLiteral(", '' AS EventHeader, stkt.Level"),
                                      kStaffTickets, kStaffKey);
const QString kOwnCamper = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                       QStringLiteral(", '' AS EventHeader, 0 AS Level"), kCamperTickets, kCamperKey);
const QString kOwnTrainee = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                        QStringLiteral(", CONCAT(etype.Description, ': ') AS EventHeader, 0 AS Level"),
                                        kCamperTickets, kCamperKey);
const QString kOwnTraineeStaff =
    QStringLiteral(" UNION ALL ") + LayerSelect(QStringLiteral("Name"), QStringLiteral("0"), QStringLiteral("0"),
                                                QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                                QStringLiteral(", 'Staff: ' AS EventHeader, 0 AS Level"), kStaffTickets,
                                                kStaffKey);

// The events of the campers' bunks.
const QString kCamperBunk = QStringLiteral(
    "SELECT event.EventID, event.DayOfCamp, event.PeriodID, event.Custom, act.`NameOnSchedules` AS ActName, "
    "actloc.`Name` AS ActLocName, act.ETypeNameOnBunkSched AS IncludeEType, etype.`Name` AS ETypeName, staff.StaffID "
    "AS GridItem FROM staff INNER JOIN "
    "((((event LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) LEFT "
    "JOIN etype ON event.ETypeID = etype.ETypeID) INNER JOIN btkt ON event.EventID = btkt.EventID) ON staff.BunkID = "
    "btkt.BunkID  WHERE HiddenEvent=0 ");

// The default staff members' events, by the kind of grid.
const QString kDefaultBunkSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                QStringLiteral("NameOnBunkSched"), QString(), kStaffTickets, kStaffKey);
const QString kDefaultStaffSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnStaffSched"),
                QStringLiteral("act.StaffNameOnStaffSched"), QStringLiteral("1"), QStringLiteral("Name"), QString(),
                kStaffTickets, kStaffKey);
const QString kDefaultCamperSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"), QString(), kStaffTickets, kStaffKey);
const QString kDefaultCampStaffSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                QStringLiteral("Name"), QString(), kStaffTickets, kStaffKey);

const QString kCampDefault = QStringLiteral(" And StaffID=(SELECT ParamValue From db WHERE ParamName='DefaultStaff')");

const QString kFiveBlanks = QStringLiteral("     ");

// One statement may bind this many ids of a run (the day range besides).
constexpr qsizetype kGridRunPiece = ::Batch::kMaxBoundValues / 2 - 4;

using WrappedLists = QHash<std::pair<qint64, QString>, QString>;

// One event row of a layer, as a grid places it.
struct LayerRow {
    qint64 EventID = 0, DayOfCamp = 0, PeriodID = 0, Level = 0;
    QString Custom, ActName, ETypeName, ActLocName, EventHeader;
    bool IncludeEType = false, BunkNames = false, StaffNames = false;
};
using LayerRows = std::vector<LayerRow>;

struct Period {
    qint64 PeriodID = 0;
    QString Label;
};

// What one item of a run reads: its heading and its own layers.
struct GridItemData {
    QStringList Heading;
    QString StaffLine;
    qint64 StaffType = 0;
    std::optional<qint64> UnitDefault;  // its unit's default staff member; none without a unit
    LayerRows Own, Bunk;
};

// What a run of grids of one kind reads, all of it before the first grid is
// drawn: a few statements for the whole run, whatever the number of items.
struct GridRunData {
    std::vector<Period> Periods;
    QHash<qint64, qint64> PeriodIndex;
    QHash<qint64, GridItemData> Items;         // the items that exist
    QHash<qint64, LayerRows> UnitDefaults;  // by default staff member
    LayerRows CampDefault;
    QHash<qint64, QString> BunkLists;   // by event, for the cells that show them
    QHash<qint64, QString> StaffNames;  // by event, for the cells that show them
    std::vector<QString> DayLabels;     // the days' column headings, from the run's first day
};

// Reads the statement's rows over the ids in pieces: "%IN%" stands for a
// piece's marks, values gives a piece's bound values (which bind it binds
// times), and each row goes to the rows into gives for its GridItem (none:
// dropped). An empty id list reads nothing.
bool ReadGridLayer(const QString& sql, const QList<qint64>& ids, qsizetype binds,
               const std::function<QVariantList(const QVariantList& piece)>& values,
               const std::function<LayerRows*(qint64 item)>& into)
{
    for (const QList<qint64>& piece : ::Batch::Chunks(ids, kGridRunPiece / binds)) {
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), ::Batch::Marks(piece.size()));
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, text, values(::Batch::IdParams(piece)))) return false;
        // The columns are looked up once a piece, not once a row.
        const auto column = [&rows](const char* name) { return rows.ColumnIndex(QLatin1String(name)); };
        const int eventId = column("EventID"), day = column("DayOfCamp"), period = column("PeriodID"),
                  custom = column("Custom"), actName = column("ActName"), eTypeName = column("ETypeName"),
                  actLocName = column("ActLocName"), includeEType = column("IncludeEType"), header = column("EventHeader"),
                  level = column("Level"), bunkNames = column("IncludeBunkNames"), staffNames = column("IncludeStaffNames"),
                  gridItem = column("GridItem");
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            LayerRows* target = into(rows.Column(gridItem).IntegerValue());
            if (!target) continue;
            LayerRow row;
            row.EventID = rows.Column(eventId).IntegerValue();
            row.DayOfCamp = rows.Column(day).IntegerValue();
            row.PeriodID = rows.Column(period).IntegerValue();
            row.Custom = rows.Column(custom).StringValue();
            row.ActName = rows.Column(actName).StringValue();
            row.ETypeName = rows.Column(eTypeName).StringValue();
            row.ActLocName = rows.Column(actLocName).StringValue();
            row.IncludeEType = rows.Column(includeEType).BooleanValue();
            if (header >= 0) row.EventHeader = rows.Column(header).StringValue();
            if (level >= 0) row.Level = rows.Column(level).IntegerValue();
            row.BunkNames = bunkNames >= 0 && rows.Column(bunkNames).BooleanValue();
            row.StaffNames = staffNames >= 0 && rows.Column(staffNames).BooleanValue();
            target->push_back(std::move(row));
        }
        rows.Close();
    }
    return true;
}

// The items' headings; items that are gone stay out of data.Items.
bool ReadGridHeadings(GridRunData& data, qint64 itemType, const QList<qint64>& ids, qint64 firstDay, qint64 lastDay,
                  bool showBunkStaff)
{
    const QString range = Data::CountedDaysText(firstDay, lastDay);
    if (itemType == ItemType::Bunk) {
        for (const QList<qint64>& piece : ::Batch::Chunks(ids, kGridRunPiece)) {
            Data::RowSet rows;
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT bunk.BunkID, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, "
                                                "unit.DefaultStaffID FROM bunk LEFT JOIN unit ON bunk.UnitID = "
                                                "unit.UnitID WHERE bunk.BunkID IN (") +
                                     ::Batch::Marks(piece.size()) + QLatin1Char(')'),
                                 ::Batch::IdParams(piece)))
                return false;
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                GridItemData& item = data.Items[rows.Column(QStringLiteral("BunkID")).IntegerValue()];
                const QString unit = rows.Column(QStringLiteral("UnitName")).StringValue();
                const QString bunk =
                    Data::BunkWord + QLatin1Char(' ') + rows.Column(QStringLiteral("BunkName")).StringValue();
                item.Heading << (unit.isEmpty() ? bunk + kFiveBlanks + range
                                                : Data::UnitWord + QLatin1Char(' ') + unit + kFiveBlanks + bunk +
                                                      kFiveBlanks + range);
                if (!rows.Column(QStringLiteral("DefaultStaffID")).IsNull())
                    item.UnitDefault = rows.Column(QStringLiteral("DefaultStaffID")).IntegerValue();
            }
            rows.Close();
        }
        if (showBunkStaff) {
            const QHash<qint64, QString> staff = People::BunkStaffNamesOf(data.Items.keys());
            for (auto it = data.Items.begin(); it != data.Items.end(); ++it) it->StaffLine = staff.value(it.key());
        }
        return true;
    }
    const bool staff = itemType == ItemType::Staff;
    // A staff member's departments by their descriptions, read once for the run.
    QHash<qint64, QString> depts;
    if (staff) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT DeptID, `Description` FROM dept"))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            depts.insert(rows.Column(QStringLiteral("DeptID")).IntegerValue(),
                         rows.Column(QStringLiteral("Description")).StringValue());
        rows.Close();
    }
    for (const QList<qint64>& piece : ::Batch::Chunks(ids, kGridRunPiece)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(
                rows,
                QStringLiteral("SELECT staff.StaffID, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, "
                               "staff.StaffType, ") +
                    (staff ? QStringLiteral("staff.Dept1ID, staff.Dept2ID, staff.Dept3ID, ") : QString()) +
                    QStringLiteral("unit.`Name` AS UnitName, unit.DefaultStaffID, bunk.`Name` AS BunkName FROM (staff "
                                   "LEFT JOIN unit ON staff.UnitID=unit.UnitID) LEFT JOIN bunk ON "
                                   "staff.BunkID=bunk.BunkID WHERE StaffID IN (") +
                    ::Batch::Marks(piece.size()) + QLatin1Char(')'),
                ::Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            GridItemData& item = data.Items[rows.Column(QStringLiteral("StaffID")).IntegerValue()];
            const auto text = [&rows](const char* name) { return rows.Column(QLatin1String(name)).StringValue(); };
            QString name = text("Firstname") + QLatin1Char(' ') + text("Lastname");
            if (rows.Column(QStringLiteral("UseNickname")).BooleanValue())
                name += QStringLiteral(" (") + text("Nickname") + QLatin1Char(')');
            QString place;
            if (!text("UnitName").isEmpty()) place += Data::UnitWord + QLatin1Char(' ') + text("UnitName") + kFiveBlanks;
            if (!text("BunkName").isEmpty()) place += Data::BunkWord + QLatin1Char(' ') + text("BunkName") + kFiveBlanks;
            item.StaffType = rows.Column(QStringLiteral("StaffType")).IntegerValue();
            if (!rows.Column(QStringLiteral("DefaultStaffID")).IsNull())
                item.UnitDefault = rows.Column(QStringLiteral("DefaultStaffID")).IntegerValue();
            if (staff) {
                item.Heading << name;
                const qint64 dept1 = rows.Column(QStringLiteral("Dept1ID")).IntegerValue();
                const qint64 dept2 = rows.Column(QStringLiteral("Dept2ID")).IntegerValue();
                const qint64 dept3 = rows.Column(QStringLiteral("Dept3ID")).IntegerValue();
                if (dept1 != 0) place += QStringLiteral("    ") + depts.value(dept1);
                if (dept2 != 0) place += QStringLiteral(" / ") + depts.value(dept2);
                if (dept3 != 0) place += QStringLiteral(" / ") + depts.value(dept3);
                item.Heading << place + kFiveBlanks + range;
            } else {
                item.Heading << place + name + kFiveBlanks + range;
            }
        }
        rows.Close();
    }
    return true;
}

bool ReadGridPeriods(GridRunData& data)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM period ORDER BY `DisplayOrder`"))) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Period period;
        period.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        period.Label = rows.Column(QStringLiteral("Header1")).StringValue();
        for (const char* column : {"Header2", "Header3", "Header4", "Header5"}) {
            const QString header = rows.Column(QLatin1String(column)).StringValue();
            if (!header.trimmed().isEmpty() && header.at(0).unicode() != 0)
                period.Label += Events::PlatformLineEnd() + header;
        }
        data.PeriodIndex.insert(period.PeriodID, qint64(data.Periods.size()));
        data.Periods.push_back(period);
    }
    rows.Close();
    return true;
}

// The events of every layer for the run's items: their own tickets, a
// camper's bunk, the units' default staff members and the camp's.
bool ReadGridLayers(GridRunData& data, qint64 itemType, qint64 firstDay, qint64 lastDay)
{
    const QVariantList range{Data::Id(firstDay), Data::Id(lastDay)};
    QList<qint64> all, plain, trainees, unitDefaults;
    for (auto it = data.Items.cbegin(); it != data.Items.cend(); ++it) {
        all << it.key();
        const bool trainee = itemType == ItemType::Camper && (it->StaffType == 12 || it->StaffType == 13);
        (trainee ? trainees : plain) << it.key();
        if (it->UnitDefault) unitDefaults << *it->UnitDefault;
    }
    std::sort(all.begin(), all.end());
    std::sort(plain.begin(), plain.end());
    std::sort(trainees.begin(), trainees.end());
    unitDefaults = ::Batch::Distinct(unitDefaults);
    std::sort(unitDefaults.begin(), unitDefaults.end());
    const auto once = [&range](const QVariantList& piece) { return range + piece; };
    const auto own = [&data](qint64 item) -> LayerRows* {
        const auto found = data.Items.find(item);
        return found == data.Items.end() ? nullptr : &found->Own;
    };
    const QString in = QStringLiteral(" IN (%IN%)");
    bool read = true;
    if (itemType == ItemType::Bunk) {
        read = ReadGridLayer(kOwnBunk + kGridRangeCondition + QStringLiteral(" AND btkt.BunkID") + in, plain, 1, once, own);
    } else if (itemType == ItemType::Staff) {
        read = ReadGridLayer(kOwnStaff + kGridRangeCondition + QStringLiteral(" AND stkt.StaffID") + in, plain, 1, once, own);
    } else {
        read = ReadGridLayer(kOwnCamper + kGridRangeCondition + QStringLiteral(" AND ctkt.Hidden=0 AND ctkt.CamperStaffID") +
                             in,
                         plain, 1, once, own) &&
               ReadGridLayer(kOwnTrainee + kGridRangeCondition + QStringLiteral(" AND ctkt.Hidden=0 AND ctkt.CamperStaffID") +
                             in + kOwnTraineeStaff + kGridRangeCondition + QStringLiteral(" AND stkt.StaffID") + in,
                         trainees, 2, [&range](const QVariantList& piece) { return range + piece + range + piece; },
                         own) &&
               ReadGridLayer(kCamperBunk + kGridRangeCondition + QStringLiteral(" AND staff.StaffID") + in, all, 1, once,
                         [&data](qint64 item) -> LayerRows* {
                             const auto found = data.Items.find(item);
                             return found == data.Items.end() ? nullptr : &found->Bunk;
                         });
    }
    if (!read) return false;

    const QString& unitLayer = itemType == ItemType::Bunk    ? kDefaultBunkSchedule
                               : itemType == ItemType::Staff ? kDefaultStaffSchedule
                                                             : kDefaultCamperSchedule;
    const QString& campLayer = itemType == ItemType::Bunk    ? kDefaultBunkSchedule
                               : itemType == ItemType::Staff ? kDefaultCampStaffSchedule
                                                             : kDefaultCamperSchedule;
    for (const qint64 staff : unitDefaults) data.UnitDefaults[staff];
    if (!ReadGridLayer(unitLayer + kGridRangeCondition + QStringLiteral(" AND stkt.StaffID") + in, unitDefaults, 1, once,
                   [&data](qint64 staff) -> LayerRows* {
                       const auto found = data.UnitDefaults.find(staff);
                       return found == data.UnitDefaults.end() ? nullptr : &*found;
                   }))
        return false;
    // The camp's default staff member is the same for every item: one read.
    return all.isEmpty() ||
           ReadGridLayer(campLayer + kGridRangeCondition + kCampDefault, {0}, 1,
                     [&range](const QVariantList&) { return range; },
                     [&data](qint64) { return &data.CampDefault; });
}

// One grid: its geometry and the cell model that the layers fill and the
// drawing reads.
class ScheduleGrid {
public:
    // wrapped: bunk lists already wrapped in this run, by width and list
    // (the output's font does not change within a run).
    ScheduleGrid(orvo::Graphics& g, const GridRunData& data, qint64 itemType, qint64 firstDay, qint64 lastDay,
                 WrappedLists& wrapped)
        : g_(g), data_(data), itemType_(itemType), firstDay_(firstDay), lastDay_(lastDay), wrapped_(wrapped)
    {
        cells_.assign(size_t((lastDay_ - firstDay_ + 1) * qint64(data_.Periods.size())), Cell());
    }

    // The item's layers, each filling what the ones before left empty.
    void Place(const GridItemData& item);
    // The events whose cells show bunk names and staff names.
    void EventsShowing(QList<qint64>& bunkNames, QList<qint64>& staffNames) const;
    void Print(const GridItemData& item, bool showBunkStaff);

private:
    struct Cell {
        qint64 EventID = 0;  // 0 empty, above 0 the one event, -n n events
        bool BunkNames = false;
        bool StaffNames = false;
        QString Header;
    };
    enum class Placing { Counted, FirstOnly };

    void Layer(const LayerRows& rows, Placing placing, bool withLevel, const QString* header);
    void Draw();
    QString CellText(qint64 day, qint64 period);
    Cell* At(qint64 day, qint64 period)
    {
        if (day < firstDay_ || day > lastDay_ || period < 0 || period >= qint64(data_.Periods.size())) return nullptr;
        return &cells_[size_t((day - firstDay_) * qint64(data_.Periods.size()) + period)];
    }
    const Cell* At(qint64 day, qint64 period) const { return const_cast<ScheduleGrid*>(this)->At(day, period); }

    orvo::Graphics& g_;
    const GridRunData& data_;
    qint64 itemType_, firstDay_, lastDay_;
    WrappedLists& wrapped_;
    qint64 labelWidth_ = 0, dayWidth_ = 0;
    // How far a cell's text keeps from its column's rules: 2 points on the
    // surface drawn on, on a text file nothing (its columns are characters,
    // its page keeps texts apart).
    qint64 CellInset() const { return 2 * orvo::Resolution(g_) / 72; }
    // The width a cell's text may take: the column less its inset on each
    // side; none where the columns have no width (a CSV file, whose cells
    // are not broken into lines).
    qint64 CellTextWidth() const { return dayWidth_ > 0 ? std::max<qint64>(dayWidth_ - 2 * CellInset(), 1) : 0; }
    std::vector<Cell> cells_;
    QHash<qint64, QString> eventText_, eventLocation_;
};

void ScheduleGrid::Layer(const LayerRows& rows, Placing placing, bool withLevel, const QString* header)
{
    for (const LayerRow& row : rows) {
        const auto period = data_.PeriodIndex.constFind(row.PeriodID);
        Cell* cell = period == data_.PeriodIndex.constEnd() ? nullptr : At(row.DayOfCamp, *period);
        if (!cell) continue;
        if (cell->EventID != 0) {
            if (placing == Placing::Counted) cell->EventID = cell->EventID > 0 ? -2 : cell->EventID - 1;
            continue;
        }
        cell->EventID = row.EventID;
        if (row.Custom.isEmpty()) {
            QString text = row.ActName;
            if (row.IncludeEType) text += row.ETypeName;
            if (withLevel) text += StktLevelIndicator(row.Level);
            eventText_.insert(row.EventID, text);
            eventLocation_.insert(row.EventID, row.ActLocName);
            cell->BunkNames = row.BunkNames;
            cell->StaffNames = row.StaffNames;
            cell->Header = header ? *header : row.EventHeader;
        } else {
            eventText_.insert(row.EventID, row.Custom);
            eventLocation_.insert(row.EventID, QString());
            cell->BunkNames = cell->StaffNames = false;
            cell->Header = header ? *header : QString();
        }
    }
}

void ScheduleGrid::Place(const GridItemData& item)
{
    Layer(item.Own, Placing::Counted, true, nullptr);
    const QString bunkHeader = Data::BunkWord + QStringLiteral(": ");
    if (itemType_ == ItemType::Camper) Layer(item.Bunk, Placing::FirstOnly, false, &bunkHeader);
    if (item.UnitDefault) {
        const auto unit = data_.UnitDefaults.constFind(*item.UnitDefault);
        if (unit != data_.UnitDefaults.constEnd()) Layer(*unit, Placing::FirstOnly, false, &bunkHeader);
    }
    Layer(data_.CampDefault, Placing::FirstOnly, false, &bunkHeader);
}

void ScheduleGrid::EventsShowing(QList<qint64>& bunkNames, QList<qint64>& staffNames) const
{
    for (const Cell& cell : cells_) {
        if (cell.EventID <= 0) continue;
        if (cell.BunkNames) bunkNames << cell.EventID;
        if (cell.StaffNames) staffNames << cell.EventID;
    }
}

QString ScheduleGrid::CellText(qint64 day, qint64 period)
{
    const Cell* cell = At(day, period);
    if (!cell || cell->EventID == 0) return QString();
    if (cell->EventID < 0) return QStringLiteral("** ") + QString::number(-cell->EventID) + QStringLiteral(" **");
    const QString end = Events::PlatformLineEnd();
    const qint64 id = cell->EventID;
    QString text;
    if (itemType_ == ItemType::Camper && !cell->Header.isEmpty()) text = cell->Header + end;
    text += eventText_.value(id);
    if (const QString location = eventLocation_.value(id); !location.isEmpty()) text += end + location;
    if (cell->BunkNames) {
        const std::pair<qint64, QString> key{CellTextWidth(), data_.BunkLists.value(id)};
        auto known = wrapped_.constFind(key);
        if (known == wrapped_.constEnd()) known = wrapped_.insert(key, WrapText(g_, key.second, key.first));
        text += end + *known;
    }
    if (cell->StaffNames) text += end + data_.StaffNames.value(id);
    return text;
}

void ScheduleGrid::Draw()
{
    orvo::MoveTo(g_, 0, orvo::CursorY);
    qint64 y = orvo::CursorY;
    std::vector<QString> texts(size_t(lastDay_ - firstDay_ + 1));
    // An empty cell measures the same in every row; it is measured once.
    std::optional<qint64> emptyHeight;
    for (qint64 p = 0; p < qint64(data_.Periods.size()); ++p) {
        const QString& label = data_.Periods[size_t(p)].Label;
        qint64 height = orvo::StringHeight(g_, label, 0);
        for (qint64 day = firstDay_; day <= lastDay_; ++day) {
            QString& text = texts[size_t(day - firstDay_)];
            text = CellText(day, p);
            // Measured at the width it is printed with.
            if (text.isEmpty() && !emptyHeight) emptyHeight = orvo::StringHeight(g_, text, CellTextWidth());
            height = std::max(height, text.isEmpty() ? *emptyHeight : orvo::StringHeight(g_, text, CellTextWidth()));
        }
        if (orvo::PageHeight(g_) < y + height) {
            orvo::MoveTo(g_, 0, y);
            orvo::NewPage(g_);
            y = 0;
        }
        // The row's rules come before its texts (they do not meet), so that
        // a PDF page gets each row's rules and texts together.
        orvo::DrawLine(g_, 0, y, orvo::PageWidth(g_), y);
        for (qint64 c = 0; c <= lastDay_ - firstDay_; ++c) {
            const qint64 x = labelWidth_ + c * dayWidth_;
            orvo::DrawLine(g_, x, y, x, y + height + 3);
        }
        orvo::MoveTo(g_, 0, y);
        orvo::Print(g_, label, 0, false);
        for (qint64 day = firstDay_, c = 0; day <= lastDay_; ++day, ++c) {
            const qint64 x = labelWidth_ + c * dayWidth_;
            orvo::MoveTo(g_, x + CellInset(), y);
            // Each line is cut at the cell's right rule (ending in an
            // ellipsis) rather than running on into the next day's cell; the
            // row's height, measured wrapped, holds the lines.
            orvo::Print(g_, texts[size_t(c)], double(CellTextWidth()), true);
        }
        y += height + 3;
    }
    orvo::DrawLine(g_, 0, y, orvo::PageWidth(g_), y);
    orvo::MoveTo(g_, 0, y);
    orvo::NewLine(g_, 0);
    orvo::Print(g_, orvo::ReportFooter, 0, false);
}

void ScheduleGrid::Print(const GridItemData& item, bool showBunkStaff)
{
    labelWidth_ = LabelColumnWidth(g_);
    dayWidth_ = DayColumnWidth(g_, firstDay_, lastDay_);
    const qint64 headingRow = orvo::StringHeight(g_, QStringLiteral("0"), 0) + 5;

    orvo::ChangeFontSize(g_, 2);
    orvo::Center(g_, orvo::ReportHeading, false);
    orvo::NewLine(g_, 1);
    orvo::RestoreFontSize(g_);
    for (qsizetype i = 0; i < item.Heading.size(); ++i) {
        orvo::Center(g_, item.Heading[i], false);
        orvo::NewLine(g_, i + 1 < item.Heading.size() ? 1 : 2);
    }
    if (itemType_ == ItemType::Bunk && showBunkStaff) {
        orvo::Print(g_, item.StaffLine, 0, false);
        orvo::NewLine(g_, 2);
    }
    orvo::RestoreFontSize(g_);

    const qint64 top = orvo::CursorY;
    // The label column's head is empty, but a cell all the same: a CSV file's
    // heading row then has as many fields as the rows under it.
    orvo::MoveTo(g_, 0, top);
    orvo::Print(g_, QString(), 0, false);
    for (qint64 day = firstDay_, c = 0; day <= lastDay_; ++day, ++c) {
        const QString& label = data_.DayLabels[size_t(c)];
        const qint64 left = labelWidth_ + c * dayWidth_;
        const double centre = double(left) + double(dayWidth_) / 2.0;
        orvo::MoveTo(g_, qint64(centre - double(orvo::StringWidth(g_, label)) / 2.0), top);
        orvo::PrintCentred(g_, label, left, dayWidth_);
    }
    for (qint64 c = 0; c <= lastDay_ - firstDay_; ++c) {
        const qint64 left = labelWidth_ + c * dayWidth_;
        orvo::DrawLine(g_, left, top, left, top + headingRow);
    }
    orvo::MoveTo(g_, 0, top + headingRow);
    Draw();
}

}  // namespace

namespace {

// The grids of the ids in their order (repeats print again), a page break
// before each when breaks; an item that is gone prints nothing. Everything
// is read first, in a few statements for the whole run; false when one
// failed (reported), before anything is drawn.
bool PrintGridRun(orvo::Graphics& g, qint64 itemType, const QList<qint64>& ids, qint64 firstDay, qint64 lastDay,
              bool showBunkStaff, bool breaks)
{
    if (lastDay < firstDay || ids.isEmpty()) {
        if (breaks)
            for (qsizetype i = 0; i < ids.size(); ++i) orvo::NewPage(g);
        return true;
    }
    GridRunData data;
    QList<qint64> distinct = ::Batch::Distinct(ids);
    std::sort(distinct.begin(), distinct.end());
    if (!ReadGridHeadings(data, itemType, distinct, firstDay, lastDay, showBunkStaff)) return false;
    if (!data.Items.isEmpty() && (!ReadGridPeriods(data) || !ReadGridLayers(data, itemType, firstDay, lastDay))) return false;

    for (qint64 day = firstDay; day <= lastDay; ++day) data.DayLabels.push_back(Data::DayLabel(day));
    WrappedLists wrapped;
    std::vector<ScheduleGrid> grids;
    QHash<qint64, size_t> gridOf;
    QList<qint64> bunkNames, staffNames;
    for (const qint64 id : distinct) {
        const auto item = data.Items.constFind(id);
        if (item == data.Items.constEnd()) continue;
        gridOf.insert(id, grids.size());
        grids.emplace_back(g, data, itemType, firstDay, lastDay, wrapped);
        grids.back().Place(*item);
        grids.back().EventsShowing(bunkNames, staffNames);
    }
    bunkNames = ::Batch::Distinct(bunkNames);
    staffNames = ::Batch::Distinct(staffNames);
    std::sort(bunkNames.begin(), bunkNames.end());
    std::sort(staffNames.begin(), staffNames.end());
    {
        const std::optional<QHash<qint64, QString>> lists = Batch::BunkListTexts(bunkNames);
        if (!lists) return false;
        data.BunkLists = *lists;
    }
    const std::optional<QHash<qint64, QString>> staff = Batch::StaffListTexts(staffNames, Events::PlatformLineEnd());
    if (!staff) return false;
    data.StaffNames = *staff;

    for (const qint64 id : ids) {
        if (breaks) orvo::NewPage(g);
        const auto grid = gridOf.constFind(id);
        if (grid != gridOf.constEnd()) grids[*grid].Print(data.Items[id], showBunkStaff);
    }
    return true;
}

// The grids of the list's items, a page break before each.
bool PrintGrids(orvo::Graphics& g, orvo::ReportParams& params, const QString& key, qint64 itemType, bool showStaff)
{
    return PrintGridRun(g, itemType, ListIds(params, key), params.Value(orvo::kDayBeginKey).toLongLong(),
                    params.Value(orvo::kDayEndKey).toLongLong(), showStaff, true);
}

}  // namespace

bool PrintScheduleGrid(orvo::Graphics& g, qint64 itemType, qint64 itemId, qint64 firstDay, qint64 lastDay,
                       bool showBunkStaff)
{
    return PrintGridRun(g, itemType, {itemId}, firstDay, lastDay, showBunkStaff, false);
}

bool PrintBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintGrids(g, params, QStringLiteral("BunkList"), ItemType::Bunk,
                      params.Value(QStringLiteral("ShowStaff")).toBool());
}

bool PrintStaffSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintGrids(g, params, QStringLiteral("StaffList"), ItemType::Staff, true);
}

bool PrintCamperSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    return PrintGrids(g, params, QStringLiteral("StaffList"), ItemType::Camper, false);
}

bool PrintCamperScheduleFromSQL(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, params.Value(orvo::kSQLKey).toString(),
                         params.Value(orvo::kSQLValuesKey, QVariantList()).toList()))
        return false;
    QList<qint64> campers;
    for (; !rows.AfterLastRow(); rows.MoveNext()) campers << rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Close();
    return PrintGridRun(g, ItemType::Camper, campers, params.Value(orvo::kDayBeginKey).toLongLong(),
                    params.Value(orvo::kDayEndKey).toLongLong(), false, true);
}

}  // namespace Reports
