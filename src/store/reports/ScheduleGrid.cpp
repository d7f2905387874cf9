// The schedule grid of one bunk, staff member or camper: the periods of the
// camp day as rows and the days as columns, filled from the item's own
// events, a camper's bunk events and the events of the unit's and the camp's
// default staff members, then drawn; and the reports that print grids one
// after another.

#include "reports/Reports.h"

#include "reports/DayTable.h"
#include "reports/EventBatches.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QHash>

#include <optional>

#include <vector>

namespace Reports {

namespace {

const QString kGridRangeCondition = QStringLiteral(" AND DayOfCamp>=? AND DayOfCamp<=?");

// The columns every event layer reads, up to its own Include columns.
QString LayerSelect(const QString& actName, const QString& includeBunks, const QString& includeStaff,
                    const QString& includeEType, const QString& eTypeName, const QString& extra,
                    const QString& ticketJoin)
{
    return QStringLiteral("SELECT event.*, act.`") + actName + QStringLiteral("` AS ActName, actloc.`Name` AS ActLocName, ") +
           includeBunks + QStringLiteral(" AS IncludeBunkNames, ") + includeStaff + QStringLiteral(" AS IncludeStaffNames, ") +
           includeEType + QStringLiteral(" AS IncludeEType, etype.`") + eTypeName +
           QStringLiteral("` AS ETypeName, GetBunkList(event.EventID) AS BunkList, GetChainedCount(event.EventID) AS ChainCount") +
           extra + QStringLiteral(" FROM (((event INNER JOIN ") + ticketJoin +
           QStringLiteral(") LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
                          "LEFT JOIN etype ON event.ETypeID = etype.ETypeID WHERE HiddenEvent=0 ");
}

const QString kBunkTickets = QStringLiteral("btkt ON event.EventID = btkt.EventID");
const QString kStaffTickets = QStringLiteral("stkt ON event.EventID = stkt.EventID");
const QString kCamperTickets = QStringLiteral("ctkt ON event.EventID = ctkt.EventID");

// The item's own events, by the kind of grid.
const QString kOwnBunk = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                                     QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                                     QStringLiteral("NameOnBunkSched"), QStringLiteral(", '' AS EventHeader, 0 AS Level"),
                                     kBunkTickets);
const QString kOwnStaff = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnStaffSched"),
                                      QStringLiteral("act.StaffNameOnStaffSched"), QStringLiteral("1"),
                                      QStringLiteral("Name"), QStringLiteral(", '' AS EventHeader, stkt.Level"),
                                      kStaffTickets);
const QString kOwnCamper = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                       QStringLiteral(", '' AS EventHeader, 0 AS Level"), kCamperTickets);
const QString kOwnTrainee = LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                        QStringLiteral(", CONCAT(etype.Description, ': ') AS EventHeader, 0 AS Level"),
                                        kCamperTickets);
const QString kOwnTraineeStaff =
    QStringLiteral(" UNION ALL ") + LayerSelect(QStringLiteral("Name"), QStringLiteral("0"), QStringLiteral("0"),
                                                QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"),
                                                QStringLiteral(", 'Staff: ' AS EventHeader, 0 AS Level"), kStaffTickets);

// The events of a camper's bunk.
const QString kCamperBunk = QStringLiteral(
    "SELECT event.*, act.`NameOnSchedules` AS ActName, actloc.`Name` AS ActLocName, act.ETypeNameOnBunkSched AS "
    "IncludeEType, etype.`Name` AS ETypeName, etype.CamperSignup, staff.StaffID, staff.pname, "
    "GetBunkList(event.EventID) AS BunkList, GetChainedCount(event.EventID) AS ChainCount FROM staff INNER JOIN "
    "((((event LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) LEFT "
    "JOIN etype ON event.ETypeID = etype.ETypeID) INNER JOIN btkt ON event.EventID = btkt.EventID) ON staff.BunkID = "
    "btkt.BunkID  WHERE HiddenEvent=0 ");

// The default staff members' events, by the kind of grid.
const QString kDefaultBunkSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                QStringLiteral("NameOnBunkSched"), QString(), kStaffTickets);
const QString kDefaultStaffSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnStaffSched"),
                QStringLiteral("act.StaffNameOnStaffSched"), QStringLiteral("1"), QStringLiteral("Name"), QString(),
                kStaffTickets);
const QString kDefaultCamperSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("act.ETypeNameOnBunkSched"), QStringLiteral("Name"), QString(), kStaffTickets);
const QString kDefaultCampStaffSchedule =
    LayerSelect(QStringLiteral("NameOnSchedules"), QStringLiteral("act.BunkNameOnBunkSched"),
                QStringLiteral("act.StaffNameOnBunkSched"), QStringLiteral("act.ETypeNameOnBunkSched"),
                QStringLiteral("Name"), QString(), kStaffTickets);

const QString kUnitDefaultOfBunk = QStringLiteral(
    " And StaffID=(SELECT DefaultStaffID FROM unit INNER JOIN bunk ON unit.UnitID=bunk.UnitID WHERE BunkID=?)");
const QString kUnitDefaultOfPerson = QStringLiteral(
    " And StaffID=(SELECT DefaultStaffID FROM staff INNER JOIN unit ON staff.UnitID=unit.UnitID WHERE StaffID=?)");
const QString kCampDefault = QStringLiteral(" And StaffID=(SELECT ParamValue From db WHERE ParamName='DefaultStaff')");

const QString kFiveBlanks = QStringLiteral("     ");

using WrappedLists = QHash<std::pair<qint64, QString>, QString>;

// One grid: its geometry, the periods, and the cell model that the event
// layers fill and the drawing reads.
class ScheduleGrid {
public:
    // wrapped: bunk lists already wrapped in this run, by width and list
    // (the output's font does not change within a run).
    ScheduleGrid(orvo::Graphics& g, qint64 itemType, qint64 itemId, qint64 firstDay, qint64 lastDay,
                 WrappedLists& wrapped)
        : g_(g), itemType_(itemType), itemId_(itemId), firstDay_(firstDay), lastDay_(lastDay), wrapped_(wrapped)
    {
    }

    // False when a query failed (reported); an item that is gone prints nothing.
    bool Print(bool showBunkStaff);

private:
    struct Cell {
        qint64 EventID = 0;  // 0 empty, above 0 the one event, -n n events
        bool BunkNames = false;
        bool StaffNames = false;
        QString Header;
    };
    struct Period {
        qint64 PeriodID = 0;
        QString Label;
    };
    enum class Placing { Counted, FirstOnly };
    enum class Heading { Read, Gone, Failed };

    // The item's heading line(s).
    Heading ReadHeading(QStringList& lines, QString& staffLine, bool showBunkStaff);
    bool ReadPeriods();
    bool Layer(const QString& sql, const QVariantList& values, Placing placing, bool withLevel,
               const QString* header);
    // False when the staff names could not be read (nothing drawn then).
    bool Draw();
    QString CellText(qint64 day, qint64 period, const QHash<qint64, QString>& staffNames);
    Cell* At(qint64 day, qint64 period)
    {
        if (day < firstDay_ || day > lastDay_ || period < 0 || period >= qint64(periods_.size())) return nullptr;
        return &cells_[size_t((day - firstDay_) * qint64(periods_.size()) + period)];
    }

    orvo::Graphics& g_;
    qint64 itemType_, itemId_, firstDay_, lastDay_;
    WrappedLists& wrapped_;
    qint64 staffType_ = 0;
    qint64 labelWidth_ = 0, dayWidth_ = 0;
    // The width a cell's text may take: the column less a margin of 2 on
    // each side of its lines.
    qint64 CellTextWidth() const { return std::max<qint64>(dayWidth_ - 4, 1); }
    std::vector<Period> periods_;
    QHash<qint64, qint64> periodIndex_;
    std::vector<Cell> cells_;
    QHash<qint64, QString> eventText_, eventLocation_, eventBunks_;
};

ScheduleGrid::Heading ScheduleGrid::ReadHeading(QStringList& lines, QString& staffLine, bool showBunkStaff)
{
    const QString range = Data::CountedDaysText(firstDay_, lastDay_);
    Data::RowSet rows;
    if (itemType_ == ItemType::Bunk) {
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT bunk.`Name` AS BunkName, unit.`Name` AS UnitName FROM bunk LEFT JOIN "
                                            "unit ON bunk.UnitID = unit.UnitID WHERE bunk.BunkID=?"),
                             {Data::Id(itemId_)}))
            return Heading::Failed;
        if (rows.AfterLastRow()) return Heading::Gone;
        const QString unit = rows.Column(QStringLiteral("UnitName")).StringValue();
        const QString bunk = Data::BunkWord + QLatin1Char(' ') + rows.Column(QStringLiteral("BunkName")).StringValue();
        lines << (unit.isEmpty() ? bunk + kFiveBlanks + range
                                 : Data::UnitWord + QLatin1Char(' ') + unit + kFiveBlanks + bunk + kFiveBlanks + range);
        if (showBunkStaff) staffLine = People::BunkStaffNames(itemId_);
        return Heading::Read;
    }
    const bool staff = itemType_ == ItemType::Staff;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, staff.StaffType, ") +
                (staff ? QStringLiteral("staff.Dept1ID, staff.Dept2ID, staff.Dept3ID, staff.Dept1Target, "
                                        "staff.Dept2Target, staff.Dept3Target, ")
                       : QString()) +
                QStringLiteral("unit.`Name` AS UnitName, bunk.`Name` AS BunkName FROM (staff LEFT JOIN unit ON "
                               "staff.UnitID=unit.UnitID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE StaffID=?"),
            {Data::Id(itemId_)}))
        return Heading::Failed;
    if (rows.AfterLastRow()) return Heading::Gone;
    const auto text = [&rows](const char* name) { return rows.Column(QLatin1String(name)).StringValue(); };
    QString name = text("Firstname") + QLatin1Char(' ') + text("Lastname");
    if (rows.Column(QStringLiteral("UseNickname")).BooleanValue()) name += QStringLiteral(" (") + text("Nickname") + QLatin1Char(')');
    QString place;
    if (!text("UnitName").isEmpty()) place += Data::UnitWord + QLatin1Char(' ') + text("UnitName") + kFiveBlanks;
    if (!text("BunkName").isEmpty()) place += Data::BunkWord + QLatin1Char(' ') + text("BunkName") + kFiveBlanks;
    staffType_ = rows.Column(QStringLiteral("StaffType")).IntegerValue();
    if (staff) {
        lines << name;
        const qint64 dept1 = rows.Column(QStringLiteral("Dept1ID")).IntegerValue();
        const qint64 dept2 = rows.Column(QStringLiteral("Dept2ID")).IntegerValue();
        const qint64 dept3 = rows.Column(QStringLiteral("Dept3ID")).IntegerValue();
        if (dept1 != 0) place += QStringLiteral("    ") + Events::GetDeptDescription(dept1);
        if (dept2 != 0) place += QStringLiteral(" / ") + Events::GetDeptDescription(dept2);
        if (dept3 != 0) place += QStringLiteral(" / ") + Events::GetDeptDescription(dept3);
        lines << place + kFiveBlanks + range;
    } else {
        lines << place + name + kFiveBlanks + range;
    }
    return Heading::Read;
}

bool ScheduleGrid::ReadPeriods()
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
        periodIndex_.insert(period.PeriodID, qint64(periods_.size()));
        periods_.push_back(period);
    }
    rows.Close();
    cells_.assign(size_t((lastDay_ - firstDay_ + 1) * qint64(periods_.size())), Cell());
    return true;
}

bool ScheduleGrid::Layer(const QString& sql, const QVariantList& values, Placing placing, bool withLevel,
                         const QString* header)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    const bool hasFlags = rows.HasColumn(QStringLiteral("IncludeBunkNames"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const auto period = periodIndex_.constFind(rows.Column(QStringLiteral("PeriodID")).IntegerValue());
        Cell* cell = period == periodIndex_.constEnd()
                         ? nullptr
                         : At(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), *period);
        if (!cell) continue;
        if (cell->EventID != 0) {
            if (placing == Placing::Counted) cell->EventID = cell->EventID > 0 ? -2 : cell->EventID - 1;
            continue;
        }
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        cell->EventID = eventId;
        const QString custom = rows.Column(QStringLiteral("Custom")).StringValue();
        if (custom.isEmpty()) {
            QString text = rows.Column(QStringLiteral("ActName")).StringValue();
            if (rows.Column(QStringLiteral("IncludeEType")).BooleanValue())
                text += rows.Column(QStringLiteral("ETypeName")).StringValue();
            if (withLevel) text += StktLevelIndicator(rows.Column(QStringLiteral("Level")).IntegerValue());
            eventText_.insert(eventId, text);
            eventLocation_.insert(eventId, rows.Column(QStringLiteral("ActLocName")).StringValue());
            eventBunks_.insert(eventId, rows.Column(QStringLiteral("BunkList")).StringValue());
            cell->BunkNames = hasFlags && rows.Column(QStringLiteral("IncludeBunkNames")).BooleanValue();
            cell->StaffNames = hasFlags && rows.Column(QStringLiteral("IncludeStaffNames")).BooleanValue();
            cell->Header = header ? *header : rows.Column(QStringLiteral("EventHeader")).StringValue();
        } else {
            eventText_.insert(eventId, custom);
            eventLocation_.insert(eventId, QString());
            eventBunks_.insert(eventId, QString());
            cell->BunkNames = cell->StaffNames = false;
            cell->Header = header ? *header : QString();
        }
    }
    rows.Close();
    return true;
}

QString ScheduleGrid::CellText(qint64 day, qint64 period, const QHash<qint64, QString>& staffNames)
{
    const Cell* cell = At(day, period);
    if (!cell || cell->EventID == 0) return QString();
    if (cell->EventID < 0) return QStringLiteral("** ") + QString::number(-cell->EventID) + QStringLiteral(" **");
    const QString end = Events::PlatformLineEnd();
    const qint64 id = cell->EventID;
    QString text;
    if (itemType_ == ItemType::Camper && !cell->Header.isEmpty()) text = cell->Header + end;
    text += eventText_.value(id);
    if (!eventLocation_.value(id).isEmpty()) text += end + eventLocation_.value(id);
    if (cell->BunkNames) {
        const std::pair<qint64, QString> key{CellTextWidth(), eventBunks_.value(id)};
        auto known = wrapped_.constFind(key);
        if (known == wrapped_.constEnd()) known = wrapped_.insert(key, WrapText(g_, key.second, key.first));
        text += end + *known;
    }
    if (cell->StaffNames) text += end + staffNames.value(id);
    return text;
}

bool ScheduleGrid::Draw()
{
    // The staff names of every cell that shows them, with one query.
    QList<qint64> withStaff;
    for (const Cell& cell : cells_)
        if (cell.EventID > 0 && cell.StaffNames) withStaff.push_back(cell.EventID);
    const std::optional<QHash<qint64, QString>> staffNames =
        Batch::StaffListTexts(withStaff, Events::PlatformLineEnd());
    if (!staffNames) return false;

    orvo::MoveTo(g_, 0, orvo::CursorY);
    qint64 y = orvo::CursorY;
    std::vector<QString> texts(size_t(lastDay_ - firstDay_ + 1));
    // An empty cell measures the same in every row; it is measured once.
    std::optional<qint64> emptyHeight;
    for (qint64 p = 0; p < qint64(periods_.size()); ++p) {
        const QString& label = periods_[size_t(p)].Label;
        qint64 height = orvo::StringHeight(g_, label, 0);
        for (qint64 day = firstDay_; day <= lastDay_; ++day) {
            QString& text = texts[size_t(day - firstDay_)];
            text = CellText(day, p, *staffNames);
            if (text.isEmpty() && !emptyHeight) emptyHeight = orvo::StringHeight(g_, text, dayWidth_);
            height = std::max(height, text.isEmpty() ? *emptyHeight : orvo::StringHeight(g_, text, dayWidth_));
        }
        if (orvo::PageHeight(g_) < y + height) {
            orvo::MoveTo(g_, 0, y);
            orvo::NewPage(g_);
            y = 0;
        }
        orvo::DrawLine(g_, 0, y, orvo::PageWidth(g_), y);
        orvo::MoveTo(g_, 0, y);
        orvo::Print(g_, label, 0, false);
        for (qint64 day = firstDay_, c = 0; day <= lastDay_; ++day, ++c) {
            const qint64 x = labelWidth_ + c * dayWidth_;
            orvo::DrawLine(g_, x, y, x, y + height + 3);
            orvo::MoveTo(g_, x + 2, y);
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
    return true;
}

bool ScheduleGrid::Print(bool showBunkStaff)
{
    QStringList heading;
    QString staffLine;
    const Heading found = ReadHeading(heading, staffLine, showBunkStaff);
    if (found != Heading::Read) return found == Heading::Gone;

    labelWidth_ = LabelColumnWidth(g_);
    dayWidth_ = DayColumnWidth(g_, firstDay_, lastDay_);
    const qint64 headingRow = orvo::StringHeight(g_, QStringLiteral("0"), 0) + 5;

    orvo::ChangeFontSize(g_, 2);
    orvo::Center(g_, orvo::ReportHeading, false);
    orvo::NewLine(g_, 1);
    orvo::RestoreFontSize(g_);
    for (qsizetype i = 0; i < heading.size(); ++i) {
        orvo::Center(g_, heading[i], false);
        orvo::NewLine(g_, i + 1 < heading.size() ? 1 : 2);
    }
    if (itemType_ == ItemType::Bunk && showBunkStaff) {
        orvo::Print(g_, staffLine, 0, false);
        orvo::NewLine(g_, 2);
    }
    orvo::RestoreFontSize(g_);

    if (!ReadPeriods()) return false;

    const qint64 top = orvo::CursorY;
    for (qint64 day = firstDay_, c = 0; day <= lastDay_; ++day, ++c) {
        const QString label = Data::DayLabel(day);
        const qint64 left = labelWidth_ + c * dayWidth_;
        const double centre = double(left) + double(dayWidth_) / 2.0;
        orvo::MoveTo(g_, qint64(centre - double(orvo::StringWidth(g_, label)) / 2.0), top);
        orvo::Print(g_, label, 0, false);
        orvo::DrawLine(g_, left, top, left, top + headingRow);
    }
    orvo::MoveTo(g_, 0, top + headingRow);

    // The layers, each filling what the ones before left empty.
    const QVariantList range{Data::Id(firstDay_), Data::Id(lastDay_)};
    const QVariant id = Data::Id(itemId_);
    const bool trainee = staffType_ == 12 || staffType_ == 13;
    bool read = true;
    if (itemType_ == ItemType::Bunk)
        read = Layer(kOwnBunk + kGridRangeCondition + QStringLiteral(" AND BunkID=?"), range + QVariantList{id},
                     Placing::Counted, true, nullptr);
    else if (itemType_ == ItemType::Staff)
        read = Layer(kOwnStaff + kGridRangeCondition + QStringLiteral(" AND StaffID=?"), range + QVariantList{id},
                     Placing::Counted, true, nullptr);
    else if (!trainee)
        read = Layer(kOwnCamper + kGridRangeCondition + QStringLiteral(" AND ctkt.Hidden=0 AND ctkt.CamperStaffID=?"),
                     range + QVariantList{id}, Placing::Counted, true, nullptr);
    else
        read = Layer(kOwnTrainee + kGridRangeCondition + QStringLiteral(" AND ctkt.Hidden=0 AND ctkt.CamperStaffID=?") +
                         kOwnTraineeStaff + kGridRangeCondition + QStringLiteral(" AND stkt.StaffID=?"),
                     range + QVariantList{id} + range + QVariantList{id}, Placing::Counted, true, nullptr);
    if (!read) return false;

    const QString bunkHeader = Data::BunkWord + QStringLiteral(": ");
    if (itemType_ == ItemType::Camper &&
        !Layer(kCamperBunk + kGridRangeCondition + QStringLiteral(" AND StaffID=?"), range + QVariantList{id},
               Placing::FirstOnly, false, &bunkHeader))
        return false;

    const QString& unitLayer = itemType_ == ItemType::Bunk    ? kDefaultBunkSchedule
                               : itemType_ == ItemType::Staff ? kDefaultStaffSchedule
                                                              : kDefaultCamperSchedule;
    const QString& campLayer = itemType_ == ItemType::Bunk    ? kDefaultBunkSchedule
                               : itemType_ == ItemType::Staff ? kDefaultCampStaffSchedule
                                                              : kDefaultCamperSchedule;
    if (!Layer(unitLayer + kGridRangeCondition + (itemType_ == ItemType::Bunk ? kUnitDefaultOfBunk : kUnitDefaultOfPerson),
               range + QVariantList{id}, Placing::FirstOnly, false, &bunkHeader))
        return false;
    if (!Layer(campLayer + kGridRangeCondition + kCampDefault, range, Placing::FirstOnly, false, &bunkHeader))
        return false;

    return Draw();
}

// One item's grid (nothing for an empty day range); false when a query failed.
bool PrintGrid(orvo::Graphics& g, qint64 itemType, qint64 itemId, qint64 firstDay, qint64 lastDay, bool showBunkStaff,
               WrappedLists& wrapped)
{
    if (lastDay < firstDay) return true;
    ScheduleGrid grid(g, itemType, itemId, firstDay, lastDay, wrapped);
    return grid.Print(showBunkStaff);
}

// The grids of the list's items, a page break before each; stops at the first
// grid whose query failed.
bool PrintGrids(orvo::Graphics& g, orvo::ReportParams& params, const QString& key, qint64 itemType, bool showStaff)
{
    WrappedLists wrapped;
    for (const qint64 id : ListIds(params, key)) {
        orvo::NewPage(g);
        if (!PrintGrid(g, itemType, id, params.Value(orvo::kDayBeginKey).toLongLong(),
                       params.Value(orvo::kDayEndKey).toLongLong(), showStaff, wrapped))
            return false;
    }
    return true;
}

}  // namespace

bool PrintScheduleGrid(orvo::Graphics& g, qint64 itemType, qint64 itemId, qint64 firstDay, qint64 lastDay,
                       bool showBunkStaff)
{
    WrappedLists wrapped;
    return PrintGrid(g, itemType, itemId, firstDay, lastDay, showBunkStaff, wrapped);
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
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    WrappedLists wrapped;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::NewPage(g);
        if (!PrintGrid(g, ItemType::Camper, rows.Column(QStringLiteral("StaffID")).IntegerValue(), first, last, false,
                       wrapped))
            return false;
    }
    rows.Close();
    return true;
}

}  // namespace Reports
