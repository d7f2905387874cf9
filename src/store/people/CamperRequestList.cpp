// Loading the camper requests window's rows.

#include "people/CamperRequestList.h"

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <cmath>

namespace People {

QString RequestActivityText(const QString& actName, const QString& eTypeName)
{
    // Without a type there is no trailing blank: "Archery" and "Lesson" give "Archery Lesson",
    // while "Archery" alone stays as it is.
    return eTypeName.isEmpty() ? actName : actName + QLatin1Char(' ') + eTypeName;
}

QString ChoiceShareText(const std::array<ChoiceTally, 3>& choices)
{
    QString text;
    for (size_t n = 0; n < choices.size(); ++n) {
        const ChoiceTally& tally = choices[n];
        // Skipping a choice without requests also keeps the division below from dividing by zero.
        // The number shown is the choice's own, so without first choices the text starts with
        // "2:".
        if (tally.Listed <= 0) continue;
        // 3 scheduled of 4 listed is 75; 1 of 8 is 12.5, which llround takes up to 13.
        const double percent = static_cast<double>(tally.Scheduled) * 100.0 / static_cast<double>(tally.Listed);
        text += QString::number(n + 1) + QStringLiteral(": ") + QString::number(std::llround(percent)) +
                QStringLiteral("%      ");
    }
    return text.trimmed();
}

std::optional<CamperRequestList> LoadCamperRequests(qint64 camperStaffId)
{
    // The left joins keep requests whose event has no type or for which the camper holds no
    // ticket. The ticket join compares both event and camper, or another camper's ticket would
    // count as this one's.
    static const QString sql = QStringLiteral(
        "SELECT staff.FirstName, staff.LastName, event.DayOfCamp, period.Name AS PeriodName, act.Name AS ActName, "
        "event.EventID, etype.Name AS ETypeName, request.Choice, ctkt.CtktID "
        "FROM staff INNER JOIN request ON staff.StaffID=request.CamperStaffID "
        "INNER JOIN event ON request.EventID=event.EventID "
        "LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
        "INNER JOIN act ON event.ActID=act.ActID "
        "INNER JOIN period ON event.PeriodID=period.PeriodID "
        "LEFT JOIN ctkt ON (event.EventID=ctkt.EventID AND staff.StaffID=ctkt.CamperStaffID) "
        "WHERE staff.StaffID=? ORDER BY event.DayOfCamp, period.DisplayOrder, request.Choice");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {camperStaffId})) return std::nullopt;
    CamperRequestList list;
    // The name is on each row, so it is read from the first one before the loop moves on.
    if (!rows.AfterLastRow())
        list.CamperName = rows.Column(QStringLiteral("FirstName")).StringValue() + QLatin1Char(' ') +
                          rows.Column(QStringLiteral("LastName")).StringValue();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // Without a ticket the left join leaves CtktID null, which is taken here as 0.
        const bool scheduled = rows.Column(QStringLiteral("CtktID")).IntegerValue() != 0;
        CamperRequestRow row;
        row.DayTime = Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0,
                                          rows.Column(QStringLiteral("PeriodName")).StringValue());
        row.Activity = RequestActivityText(rows.Column(QStringLiteral("ActName")).StringValue(),
                                           rows.Column(QStringLiteral("ETypeName")).StringValue());
        row.Choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
        row.ScheduledEventID = scheduled ? rows.Column(QStringLiteral("EventID")).IntegerValue() : 0;
        // Other choices still get a row in the list. Choice 1 counts in element 0 and choice 3 in
        // element 2.
        if (row.Choice >= 1 && row.Choice <= 3) {
            ChoiceTally& tally = list.Choices[static_cast<size_t>(row.Choice - 1)];
            ++tally.Listed;
            if (scheduled) ++tally.Scheduled;
        }
        list.Rows.push_back(std::move(row));
    }
    rows.Close();
    return list;
}

}  // namespace People
