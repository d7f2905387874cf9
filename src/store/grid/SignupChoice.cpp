// Reading the camper's sign-up choice of a period.

#include "grid/SignupChoice.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <QVariant>

namespace CamperSignup {

namespace {

using Data::Id;

// The row set must stand on a row and carry the aliases ActName, ETypeName and ActLocName, as both
// queries that use this do. "Archery", "A" and "Range" give "ArcheryA Range".
QString EventName(const Data::RowSet& rows)
{
    return rows.Column(QStringLiteral("ActName")).StringValue() + rows.Column(QStringLiteral("ETypeName")).StringValue() +
           QLatin1Char(' ') + rows.Column(QStringLiteral("ActLocName")).StringValue();
}

}  // namespace

// Works in steps that each can end the call: the bunk's sign-up type, the user's right, the events
// on offer, the ticket to replace, the requests. Only Ready means that choice is complete; a
// failure in the last two queries returns with the caption and events already filled in.
Loaded LoadChoice(qint64 camperStaffId, qint64 clickedEventId, qint64 dayOfCamp, qint64 periodId, Choice& choice)
{
    // Clears what an earlier call left, so an early return does not show another camper's events.
    choice = Choice();
    Data::RowSet rows;
    // The type the camper's bunk signs up for: the type of the bunk's event.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT etype.ETypeID, etype.Description FROM event INNER JOIN etype ON "
                                        "event.ETypeID=etype.ETypeID INNER JOIN btkt ON event.EventID=btkt.EventID "
                                        "INNER JOIN bunk ON btkt.BunkID=bunk.BunkID INNER JOIN staff ON "
                                        "staff.BunkID=bunk.BunkID WHERE staff.StaffID=? AND event.DayOfCamp=? AND "
                                        "event.PeriodID=? AND event.HiddenEvent=0"),
                         {Id(camperStaffId), Id(dayOfCamp), Id(periodId)}))
        return Loaded::Failed;
    if (rows.AfterLastRow()) return Loaded::NoSignupEvent;
    const qint64 eTypeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
    const QString eTypeText = rows.Column(QStringLiteral("Description")).StringValue();
    rows.Close();
    // Tested after the lookup above, so a period with no sign-up event gives NoSignupEvent even to
    // a user without the right.
    if (!Data::UpdatePriv) return Loaded::NoRight;

    // The events offered are of the types whose parent is the type found above, not of that type
    // itself. An event with any row in btkt is held by a bunk and stays out.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, etype.Name AS ETypeName, act.Name AS ActName, "
                                        "actloc.Name AS ActLocName, event.MinCampers, event.TargetCampers, "
                                        "event.MaxCampers FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN actloc ON event.ActLocID=actloc.ActLocID INNER JOIN etype ON "
                                        "event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 AND "
                                        "etype.ParentETypeID=? AND DayOfCamp=? AND PeriodID=? AND event.EventID NOT "
                                        "IN (SELECT EventID FROM btkt) ORDER BY etype.Name, act.Name, actloc.Name"),
                         {Id(eTypeId), Id(dayOfCamp), Id(periodId)}))
        return Loaded::Failed;
    if (rows.AfterLastRow()) return Loaded::NoEvents;

    choice.Caption = eTypeText + QStringLiteral("   ") + Data::DayPeriodText(dayOfCamp, periodId, QString());
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        EventRow row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        // The count is asked for event by event; the query itself only brings the limits.
        const qint64 campers = Events::CamperCount(row.EventID);
        const qint64 maxCampers = rows.Column(QStringLiteral("MaxCampers")).IntegerValue();
        row.Name = EventName(rows);
        row.Limits = rows.Column(QStringLiteral("MinCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("TargetCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("MaxCampers")).StringValue();
        row.Count = QString::number(campers) + QLatin1Char('/') + QString::number(maxCampers);
        // The comparison is strict: 11 campers of 12 leave room, 12 of 12 do not, and a maximum of
        // 0 never does. A full event is still listed, with HasRoom false.
        row.HasRoom = campers < maxCampers;
        choice.Events.push_back(row);
    }
    rows.Close();
    choice.CamperStaffID = camperStaffId;

    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT CtktID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=? AND CamperStaffID=?"),
                         {Id(clickedEventId), Id(camperStaffId)}))
        return Loaded::Failed;
    // The ticket is taken only when it is unambiguous: no row or two rows both give 0, which means
    // there is no ticket to replace.
    choice.CtktToDelete = rows.RowCount() == 1 ? rows.Column(QStringLiteral("CtktID")).IntegerValue() : 0;
    rows.Close();

    // Unlike the events above, the requests are not narrowed to the sign-up type or to events
    // without a bunk, so a request can name an event that is not in choice.Events.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, etype.Name AS ETypeName, act.Name AS ActName, "
                                        "actloc.Name AS ActLocName, request.RequestID, request.Choice FROM request "
                                        "INNER JOIN event ON request.EventID=event.EventID INNER JOIN act ON "
                                        "event.ActID=act.ActID INNER JOIN actloc ON event.ActLocID=actloc.ActLocID "
                                        "INNER JOIN etype ON event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 "
                                        "AND request.Choice>0 AND request.CamperStaffID=? AND DayOfCamp=? AND "
                                        "PeriodID=? ORDER BY request.Choice, act.Name, actloc.Name"),
                         {Id(camperStaffId), Id(dayOfCamp), Id(periodId)}))
        return Loaded::Failed;
    // Having no requests is no reason to stop: the list stays empty and the result is still Ready.
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        RequestRow row;
        row.Choice = rows.Column(QStringLiteral("Choice")).StringValue();
        row.Name = EventName(rows);
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        choice.Requests.push_back(row);
    }
    rows.Close();
    return Loaded::Ready;
}

}  // namespace CamperSignup
