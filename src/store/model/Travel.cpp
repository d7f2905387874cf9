// The travel-rule check: a rule names a sequence of areas that a schedule must
// not pass through on one day, in listed periods or in any periods.
//
// A day's area list is the areas of the subject's events of that day in the
// periods' display order, joined by commas with a comma on each side. A rule
// with listed periods is broken on a day whose list of events in those periods
// (events without an area left out) is exactly the rule's areas. Rules with any
// periods are tested together on the subject's effective schedule, one event per
// day and period with its own events first and then those of the default staff
// (the temporary table travelevents), where an event without area counts as 0:
// a rule is broken when its areas follow one another directly in the list.

#include "model/Quality.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/QualityInternal.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace Events {

namespace {

// Rules the user has been told about, by key and lists, so that a broken rule is
// reported once and not at every drawing of the grid.
QSet<QString> gReportedRules;

}  // namespace

void QualityDetail::ForgetReportedTravelRules() { gReportedRules.clear(); }

using QualityDetail::Id;

namespace {

const QString kFailure = QStringLiteral("Database Error in CheckTravel");
const QString kInvalidCall = QStringLiteral("Invalid call to CheckTravel");
const QString kViolation = QStringLiteral("Travel rule violation: ");

struct TravelRule {
    QString Name;
    QList<qint64> Periods;  // empty for a rule with any periods
    QList<qint64> Areas;
};

// Whole numbers (digits only, blanks around them allowed) separated by commas;
// nothing for anything else, an empty list included.
std::optional<QList<qint64>> ParseIdList(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString element = part.trimmed();
        if (element.isEmpty()) return std::nullopt;
        for (const QChar c : element)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        bool ok = false;
        const qint64 id = element.toLongLong(&ok);
        if (!ok) return std::nullopt;
        ids << id;
    }
    return ids;
}

// ",5,8," for 5 and 8.
QString AreaListText(const QList<qint64>& areas)
{
    QString text = QStringLiteral(",");
    for (qint64 area : areas) text += QString::number(area) + QLatin1Char(',');
    return text;
}

void ReportBrokenRule(qint64 travelId, const QString& name, const QString& periods, const QString& areas)
{
    const QString key = QString::number(travelId) + QChar(0x1F) + periods + QChar(0x1F) + areas;
    if (gReportedRules.contains(key)) return;
    gReportedRules.insert(key);
    MessageBox(kIconCaution, QStringLiteral("The travel rule \"") + name + QStringLiteral("\" cannot be checked."),
               QStringLiteral("Its periods and its areas must be whole numbers separated by commas (the periods may be "
                              "\"*\" for any periods). The rule is left out of every check until it is corrected."),
               QString(), QString(), QString(), 1);
}

// The subject's events chosen through its own tickets, each once.
QString SubjectEvents(bool bunk)
{
    if (bunk) return QStringLiteral("SELECT DISTINCT EventID FROM btkt WHERE BunkID=?");
    return QStringLiteral(
        "SELECT EventID FROM ctkt WHERE CamperStaffID=? AND Hidden=0 UNION SELECT EventID FROM stkt WHERE StaffID=? "
        "UNION SELECT btkt.EventID FROM btkt INNER JOIN staff ON btkt.BunkID=staff.BunkID WHERE staff.StaffID=? AND "
        "staff.StaffType>=10");
}

// Days of the range on which the subject's events in the rule's periods lie
// exactly in the rule's areas, in the periods' display order.
QString ListedPeriodsQuery(bool bunk, qsizetype periodCount)
{
    return QStringLiteral(
               "SELECT event.DayOfCamp, CONCAT(',', GROUP_CONCAT(area.AreaID ORDER BY period.DisplayOrder, "
               "period.PeriodID, event.EventID SEPARATOR ','), ',') AS AreaList FROM (") +
           SubjectEvents(bunk) +
           QStringLiteral(
               ") AS mine STRAIGHT_JOIN event ON event.EventID=mine.EventID INNER JOIN period ON "
               "event.PeriodID=period.PeriodID INNER JOIN actloc ON event.ActLocID=actloc.ActLocID INNER JOIN "
               "loc ON actloc.LocID=loc.LocID INNER JOIN area ON loc.AreaID=area.AreaID WHERE "
               "event.HiddenEvent=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.PeriodID IN (") +
           Batch::Marks(periodCount) + QStringLiteral(") GROUP BY event.DayOfCamp HAVING AreaList=? ORDER BY event.DayOfCamp");
}

// One layer of the effective schedule: the visible events of the range reached
// through the joins and condition given.
QString Layer(int layer, const QString& joins, const QString& condition)
{
    return QStringLiteral("SELECT %1 AS Layer, event.EventID, event.DayOfCamp, event.PeriodID FROM ").arg(layer) +
           joins +
           QStringLiteral(
               " INNER JOIN period ON event.PeriodID=period.PeriodID WHERE event.HiddenEvent=0 AND "
               "event.DayOfCamp>=? AND event.DayOfCamp<=? AND ") +
           condition;
}

const QString kDefaultStaff = QStringLiteral(
    "stkt.StaffID<>0 AND stkt.StaffID=(SELECT CAST(ParamValue AS SIGNED) FROM db WHERE ParamName='DefaultStaff' "
    "ORDER BY ID LIMIT 1)");
const QString kStaffTickets = QStringLiteral("stkt INNER JOIN event ON stkt.EventID=event.EventID");

// Fills travelevents with the first event of each day and period, layer by layer.
QString FillQuery(bool bunk)
{
    QStringList layers;
    if (bunk) {
        layers << Layer(1, QStringLiteral("btkt INNER JOIN event ON btkt.EventID=event.EventID"),
                        QStringLiteral("btkt.BunkID=?"))
               << Layer(2, kStaffTickets,
                        QStringLiteral(
                            "stkt.StaffID<>0 AND stkt.StaffID=(SELECT unit.DefaultStaffID FROM unit INNER JOIN "
                            "bunk ON unit.UnitID=bunk.UnitID WHERE bunk.BunkID=?)"))
               << Layer(3, kStaffTickets, kDefaultStaff);
    } else {
        layers << Layer(1, QStringLiteral("ctkt INNER JOIN event ON ctkt.EventID=event.EventID"),
                        QStringLiteral("ctkt.CamperStaffID=? AND ctkt.Hidden=0"))
               << Layer(1, kStaffTickets, QStringLiteral("stkt.StaffID=?"))
               << Layer(2,
                        QStringLiteral("staff INNER JOIN btkt ON btkt.BunkID=staff.BunkID INNER JOIN event ON "
                                       "btkt.EventID=event.EventID"),
                        QStringLiteral("staff.StaffID=? AND staff.StaffType>=10"))
               << Layer(3, kStaffTickets,
                        QStringLiteral(
                            "stkt.StaffID<>0 AND stkt.StaffID=(SELECT unit.DefaultStaffID FROM unit INNER JOIN "
                            "staff ON unit.UnitID=staff.UnitID WHERE staff.StaffID=?)"))
               << Layer(4, kStaffTickets, kDefaultStaff);
    }
    return QStringLiteral(
               "INSERT IGNORE INTO `travelevents` (EventID, DayOfCamp, PeriodID) SELECT EventID, DayOfCamp, "
               "PeriodID FROM (") +
           layers.join(QStringLiteral("\nUNION ALL ")) + QStringLiteral(") AS layers ORDER BY Layer, EventID");
}

QVariantList FillParams(bool bunk, qint64 id, qint64 firstDay, qint64 lastDay)
{
    const QVariant first = Id(firstDay), last = Id(lastDay), subject = Id(id);
    if (bunk) return {first, last, subject, first, last, subject, first, last};
    return {first, last, subject, first, last, subject, first, last, subject, first, last, subject, first, last};
}

}  // namespace

QString QualityDetail::EnabledTravelRulesSql()
{
    return QStringLiteral("SELECT TravelID, `Name`, PeriodIDs, AreaIDs FROM travel WHERE `Enabled`<>0 ORDER BY TravelID");
}

std::vector<QualityDetail::StoredTravelRule> QualityDetail::TravelRulesOf(Data::RowSet& rows, const QString& part,
                                                                         qint64 value)
{
    std::vector<StoredTravelRule> rules;
    const int column = rows.ColumnIndex(part);
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        if (rows.Column(column).IntegerValue() != value) continue;
        rules.push_back({rows.Column(QStringLiteral("TravelID")).IntegerValue(),
                         rows.Column(QStringLiteral("TravelName")).StringValue(),
                         rows.Column(QStringLiteral("PeriodIDs")).StringValue(),
                         rows.Column(QStringLiteral("AreaIDs")).StringValue()});
    }
    return rules;
}

QString CheckTravel(qint64 itemType, qint64 recordId, qint64 firstDay, qint64 lastDay)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QualityDetail::EnabledTravelRulesSql())) return kFailure;
    std::vector<QualityDetail::StoredTravelRule> rules;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        rules.push_back({rows.Column(QStringLiteral("TravelID")).IntegerValue(),
                         rows.Column(QStringLiteral("Name")).StringValue(),
                         rows.Column(QStringLiteral("PeriodIDs")).StringValue(),
                         rows.Column(QStringLiteral("AreaIDs")).StringValue()});
    rows.Close();
    return QualityDetail::CheckTravelRules(rules, itemType, recordId, firstDay, lastDay);
}

QString QualityDetail::CheckTravelRules(const std::vector<StoredTravelRule>& rules, qint64 itemType,
                                        qint64 recordId, qint64 firstDay, qint64 lastDay)
{
    std::vector<TravelRule> listed;
    std::vector<TravelRule> anyPeriods;
    for (const StoredTravelRule& stored : rules) {
        const QString& name = stored.Name;
        const QString& periodText = stored.PeriodIDs;
        const QString& areaText = stored.AreaIDs;
        const bool any = periodText.trimmed() == QStringLiteral("*");
        const std::optional<QList<qint64>> periods = any ? QList<qint64>() : ParseIdList(periodText);
        const std::optional<QList<qint64>> areas = ParseIdList(areaText);
        if (!periods || !areas) {
            ReportBrokenRule(stored.TravelID, name, periodText, areaText);
            continue;
        }
        (any ? anyPeriods : listed).push_back(TravelRule{name, *periods, *areas});
    }
    if (listed.empty() && anyPeriods.empty()) return QString();
    if (itemType != ItemType::Staff && itemType != ItemType::Camper && itemType != ItemType::Bunk) return kInvalidCall;
    const bool bunk = itemType == ItemType::Bunk;

    QString result;
    for (const TravelRule& rule : listed) {
        QVariantList params;
        params << Id(recordId);
        if (!bunk) params << Id(recordId) << Id(recordId);
        params << Id(firstDay) << Id(lastDay);
        for (qint64 period : rule.Periods) params << Id(period);
        params << AreaListText(rule.Areas);
        Data::RowSet days;
        if (!Data::SQLSelect(days, ListedPeriodsQuery(bunk, rule.Periods.size()), params)) return kFailure;
        for (; !days.AfterLastRow(); days.MoveNext())
            result += kViolation + rule.Name + QLatin1Char(' ') + Data::DayLabel(days.Column(0).IntegerValue()) +
                      PlatformLineEnd();
    }
    if (anyPeriods.empty()) return result;

    if (!Data::SQLExecute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `travelevents`")) ||
        !Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE `travelevents` (`EventID` INT NOT NULL, `DayOfCamp` "
                                         "INT NOT NULL, `PeriodID` INT NOT NULL, UNIQUE INDEX `Time` (`DayOfCamp` ASC, "
                                         "`PeriodID` ASC)) ENGINE=MEMORY")) ||
        !Data::SQLExecute(FillQuery(bunk), FillParams(bunk, recordId, firstDay, lastDay)))
        return kFailure;

    QStringList conditions;
    QVariantList params;
    for (const TravelRule& rule : anyPeriods) {
        conditions << QStringLiteral("AreaList LIKE ?");
        params << QLatin1Char('%') + AreaListText(rule.Areas) + QLatin1Char('%');
    }
    Data::RowSet days;
    if (!Data::SQLSelect(days,
                         QStringLiteral(
                             "SELECT travelevents.DayOfCamp, CONCAT(',', GROUP_CONCAT(IFNULL(area.AreaID,0) "
                             "ORDER BY period.DisplayOrder, period.PeriodID SEPARATOR ','), ',') AS AreaList "
                             "FROM travelevents INNER JOIN period ON travelevents.PeriodID=period.PeriodID "
                             "INNER JOIN event ON travelevents.EventID=event.EventID LEFT JOIN actloc ON "
                             "event.ActLocID=actloc.ActLocID LEFT JOIN loc ON actloc.LocID=loc.LocID LEFT "
                             "JOIN area ON loc.AreaID=area.AreaID GROUP BY travelevents.DayOfCamp HAVING ") +
                             conditions.join(QStringLiteral(" OR ")) +
                             QStringLiteral(" ORDER BY travelevents.DayOfCamp"),
                         params))
        return kFailure;
    for (; !days.AfterLastRow(); days.MoveNext())
        result += kViolation + Data::DayLabel(days.Column(0).IntegerValue()) + PlatformLineEnd();
    return result;
}

}  // namespace Events
