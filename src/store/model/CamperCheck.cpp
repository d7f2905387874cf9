// The schedule check of a camper: sign-up periods of the camper's bunk without a
// ticket of the camper, activities held too often in a day, and travel rules.
// Each step is one query, whatever the number of lines it gives.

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

// The visible sign-up events of the camper's bunk in the range for which the
// camper holds no ticket on a visible event of the same day and period, each
// with the columns of its description.
const QString& UnscheduledQuery()
{
    static const QString sql =
        QStringLiteral("SELECT DISTINCT event.EventID, event.DayOfCamp, period.DisplayOrder") +
        QualityDetail::DescriptionColumns() +
        QStringLiteral("(((event INNER JOIN btkt ON btkt.EventID=event.EventID) INNER JOIN staff ON "
                       "staff.BunkID=btkt.BunkID) INNER JOIN etype ON event.ETypeID=etype.ETypeID) LEFT JOIN period ON "
                       "event.PeriodID=period.PeriodID") +
        QualityDetail::DescriptionJoins() +
        QStringLiteral("WHERE staff.StaffID=? AND event.HiddenEvent=0 AND etype.CamperSignup=1 AND event.DayOfCamp>=? AND "
                       "event.DayOfCamp<=? AND event.EventID NOT IN (SELECT SignupEventID FROM camperscheduledevents WHERE "
                       "CamperStaffID=? AND DayOfCamp>=? AND DayOfCamp<=?) "
                       "ORDER BY event.DayOfCamp, period.DisplayOrder, event.EventID");
    return sql;
}

// The camper's scheduled activities per day, each event counted once. Of two
// activities of one name the group carries the smaller limit.
const QString kPerDay = QStringLiteral(
    "SELECT CamperStaffID, MIN(ScheduledActID) AS ScheduledActID, Week, Day, MIN(act.MaxPerDayCamper) AS "
    "MaxPerDayCamper, ScheduledActName, COUNT(DISTINCT ScheduledEventID) AS Cnt FROM camperscheduledevents INNER "
    "JOIN act ON camperscheduledevents.ScheduledActID=act.ActID WHERE CamperStaffID=? AND DayOfCamp>=? AND "
    "DayOfCamp<=? GROUP BY CamperStaffID, Week, Day, ScheduledActName ORDER BY MIN(DayOfCamp), ScheduledActName");

}  // namespace

qint64 CamperScheduleQuality(qint64 camperStaffId, qint64 firstDay, qint64 lastDay)
{
    CheckMessage.clear();
    bool warning = false;
    bool error = false;

    Data::RowSet camper;
    if (!Data::SQLSelect(camper, QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=?"), {Id(camperStaffId)}) ||
        camper.AfterLastRow())
        return kQualityError;
    camper.Close();

    Data::RowSet unscheduled;
    if (!Data::SQLSelect(unscheduled, UnscheduledQuery(),
                         {Id(camperStaffId), Id(firstDay), Id(lastDay), Id(camperStaffId), Id(firstDay), Id(lastDay)}))
        return kQualityError;
    for (; !unscheduled.AfterLastRow(); unscheduled.MoveNext()) {
        CheckMessage += QStringLiteral("Unscheduled ") + QualityDetail::ShortDescription(unscheduled) + PlatformLineEnd();
        warning = true;
    }
    unscheduled.Close();

    Data::RowSet perDay;
    if (!Data::SQLSelect(perDay, kPerDay, {Id(camperStaffId), Id(firstDay), Id(lastDay)})) return kQualityError;
    for (; !perDay.AfterLastRow(); perDay.MoveNext()) {
        const qint64 limit = perDay.Column(QStringLiteral("MaxPerDayCamper")).IntegerValue();
        const qint64 count = perDay.Column(QStringLiteral("Cnt")).IntegerValue();
        if (count <= limit) continue;
        CheckMessage += QStringLiteral("Too many ") + perDay.Column(QStringLiteral("ScheduledActName")).StringValue() +
                        QStringLiteral("  (") + QString::number(count) + QLatin1Char('/') + QString::number(limit) +
                        QStringLiteral(") ") + QString::number(perDay.Column(QStringLiteral("Week")).IntegerValue()) +
                        QLatin1Char(' ') + WeekdayName(perDay.Column(QStringLiteral("Day")).IntegerValue(), 1) +
                        PlatformLineEnd();
        error = true;
    }
    perDay.Close();

    const QString travel = CheckTravel(ItemType::Camper, camperStaffId, firstDay, lastDay);
    if (!travel.isEmpty()) {
        CheckMessage += travel;
        return kQualityError;
    }
    if (error) return kQualityError;
    return warning ? kQualityWarning : kQualityGood;
}

}  // namespace Events
