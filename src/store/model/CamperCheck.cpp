// The schedule check of a camper: sign-up periods of the camper's bunk without a
// ticket of the camper, activities held too often in a day, and travel rules.
// All its steps are read in one statement, whatever the number of lines.

#include "model/Quality.h"

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/QualityInternal.h"

namespace Events {

using QualityDetail::Id;

namespace {

// The check reads in one statement, each row with its Part: 0 the camper's own
// row (first; none for a camper gone), 1 the unscheduled sign-up events, 2 the
// activities per day, 3 the enabled travel rules. The parts share one column
// list; a row leaves NULL what is not its own.
const QString& CamperCheckQuery()
{
    static const QString sql = QStringLiteral(
        "SELECT 0 AS Part, NULL AS EventID, NULL AS DayOfCamp, NULL AS DisplayOrder, NULL AS Custom, "
        "NULL AS ActName, NULL AS ETypeName, NULL AS ActLocName, NULL AS PeriodName, NULL AS MinDay, "
        "NULL AS ScheduledActName, NULL AS `Week`, NULL AS `Day`, NULL AS MaxPerDayCamper, NULL AS Cnt, "
        "NULL AS TravelID, NULL AS TravelName, NULL AS PeriodIDs, NULL AS AreaIDs FROM staff WHERE StaffID=?"
        // The visible sign-up events of the camper's bunk in the range for which
        // the camper holds no ticket on a visible event of the same day and
        // period, each with the columns of its description.
        "\nUNION ALL SELECT DISTINCT 1, event.EventID, event.DayOfCamp, period.DisplayOrder, event.Custom, "
        "descact.`Name`, descetype.`Name`, descactloc.`Name`, descperiod.`Name`, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL FROM (((("
        "(((event INNER JOIN btkt ON btkt.EventID=event.EventID) INNER JOIN staff ON "
        "staff.BunkID=btkt.BunkID) INNER JOIN etype ON event.ETypeID=etype.ETypeID) LEFT JOIN period ON "
        "event.PeriodID=period.PeriodID") +
        QualityDetail::DescriptionJoins() +
        QStringLiteral(
            "WHERE staff.StaffID=? AND event.HiddenEvent=0 AND etype.CamperSignup=1 AND event.DayOfCamp>=? AND "
            "event.DayOfCamp<=? AND event.EventID NOT IN (SELECT SignupEventID FROM camperscheduledevents WHERE "
            "CamperStaffID=? AND DayOfCamp>=? AND DayOfCamp<=?)"
            // The camper's scheduled activities per day, each event counted once.
            // Of two activities of one name the group carries the smaller limit.
            "\nUNION ALL SELECT 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, MIN(DayOfCamp), ScheduledActName, "
            "Week, Day, MIN(act.MaxPerDayCamper), COUNT(DISTINCT ScheduledEventID), NULL, NULL, NULL, NULL "
            "FROM camperscheduledevents INNER JOIN act ON camperscheduledevents.ScheduledActID=act.ActID WHERE "
            "CamperStaffID=? AND DayOfCamp>=? AND DayOfCamp<=? GROUP BY CamperStaffID, Week, Day, ScheduledActName"
            "\nUNION ALL SELECT 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "TravelID, `Name`, PeriodIDs, AreaIDs FROM travel WHERE `Enabled`<>0"
            "\nORDER BY Part, DayOfCamp, DisplayOrder, EventID, MinDay, ScheduledActName, TravelID");
    return sql;
}

}  // namespace

qint64 CamperScheduleQuality(qint64 camperStaffId, qint64 firstDay, qint64 lastDay)
{
    CheckMessage.clear();
    bool warning = false;
    bool error = false;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, CamperCheckQuery(),
                         {Id(camperStaffId), Id(camperStaffId), Id(firstDay), Id(lastDay), Id(camperStaffId),
                          Id(firstDay), Id(lastDay), Id(camperStaffId), Id(firstDay), Id(lastDay)}) ||
        rows.AfterLastRow() || rows.Column(QStringLiteral("Part")).IntegerValue() != 0)
        return kQualityError;
    const int part = rows.ColumnIndex(QStringLiteral("Part"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 partNo = rows.Column(part).IntegerValue();
        if (partNo == 1) {
            CheckMessage += QStringLiteral("Unscheduled ") + QualityDetail::ShortDescription(rows) + PlatformLineEnd();
            warning = true;
        } else if (partNo == 2) {
            const qint64 limit = rows.Column(QStringLiteral("MaxPerDayCamper")).IntegerValue();
            const qint64 count = rows.Column(QStringLiteral("Cnt")).IntegerValue();
            if (count <= limit) continue;
            CheckMessage += QStringLiteral("Too many ") + rows.Column(QStringLiteral("ScheduledActName")).StringValue() +
                            QStringLiteral("  (") + QString::number(count) + QLatin1Char('/') +
                            QString::number(limit) + QStringLiteral(") ") +
                            QString::number(rows.Column(QStringLiteral("Week")).IntegerValue()) + QLatin1Char(' ') +
                            WeekdayName(rows.Column(QStringLiteral("Day")).IntegerValue(), 1) + PlatformLineEnd();
            error = true;
        }
    }
    const std::vector<QualityDetail::StoredTravelRule> rules =
        QualityDetail::TravelRulesOf(rows, QStringLiteral("Part"), 3);
    rows.Close();

    const QString travel = QualityDetail::CheckTravelRules(rules, ItemType::Camper, camperStaffId, firstDay, lastDay);
    if (!travel.isEmpty()) {
        CheckMessage += travel;
        return kQualityError;
    }
    if (error) return kQualityError;
    return warning ? kQualityWarning : kQualityGood;
}

}  // namespace Events
