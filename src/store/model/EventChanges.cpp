// Changing one event in place (hidden state, activity-location, event type,
// day and period), recomputing its day of camp, and placing an event.
//
// Each change is one transaction with its journal row, which is written
// before the save so that it holds the row as stored before the change.

#include "model/EventChanges.h"
#include "model/EventsInternal.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace Events {

using Internal::Id;
using Internal::MayWrite;

namespace {

QString Call(const char* routine, std::initializer_list<qint64> ids)
{
    QStringList args;
    for (qint64 id : ids) args << QString::number(id);
    return QLatin1String(routine) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

enum class Read { Found, Missing, Failed };

// The event row, read for editing.
Read SelectEvent(Data::RowSet& rows, qint64 eventId)
{
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM event WHERE `EventID`=?"), {Id(eventId)}))
        return Read::Failed;
    return rows.AfterLastRow() ? Read::Missing : Read::Found;
}

// How a change of one event ended.
enum class Step { Written, Missing, Failed };

// Ends the scope of a change as the step ended: committed, nothing to do for
// an event that is not there, or left to roll back after a failure.
void End(Data::Transaction& transaction, Step step)
{
    switch (step) {
    case Step::Written: transaction.Commit(); break;
    case Step::Missing: transaction.NothingToDo(); break;
    case Step::Failed: break;
    }
}

// "Updated Event " and the event as stored, with its date.
QString UpdatedEventText(qint64 eventId)
{
    return QStringLiteral("Updated Event ") + EventDescription(eventId, 1, true, true) + QStringLiteral("; ");
}

void Stamp(Data::RowSet& rows)
{
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
}

// Journals the change, stamps the row and saves it.
bool JournalAndSave(Data::RowSet& rows, qint64 eventId, const QString& text)
{
    WriteLog(1, ItemType::Event, QStringLiteral("U"), eventId, text);
    Stamp(rows);
    return Data::SaveRecord(rows);
}

// Puts the event row (being edited) on the day of camp and period, with Week
// and Day to match, and adds the change to text.
void PlaceColumns(Data::RowSet& rows, qint64 dayOfCamp, qint64 periodId, QString& text)
{
    const QDateTime date = Data::DateOfDayOfCamp(0, dayOfCamp);
    const qint64 week = Data::WeekOfDay(dayOfCamp);
    const qint64 weekday = Data::WeekdayOf(date.date());
    text += QStringLiteral("Week: ") + QString::number(week) + QStringLiteral("; ");
    rows.SetColumn(QStringLiteral("Week"), Id(week));
    text += QStringLiteral("Day: ") + WeekdayName(weekday, 1) + QStringLiteral("; ");
    rows.SetColumn(QStringLiteral("Day"), Id(weekday));
    text += QStringLiteral("Day of Camp: ") + QString::number(dayOfCamp) + QStringLiteral("; ");
    rows.SetColumn(QStringLiteral("DayOfCamp"), Id(dayOfCamp));
    text += QStringLiteral("Period: ") + GetPeriodName(periodId) + QStringLiteral("; ");
    rows.SetColumn(QStringLiteral("PeriodID"), Id(periodId));
}

// The steps of a move, inside the caller's transaction.
Step MoveEventSteps(qint64 eventId, qint64 dayOfCamp, qint64 periodId)
{
    Data::RowSet rows;
    switch (SelectEvent(rows, eventId)) {
    case Read::Failed: return Step::Failed;
    case Read::Missing: return Step::Missing;
    case Read::Found: break;
    }
    if (!ClearEventQuality(ItemType::Event, eventId)) return Step::Failed;

    QString text = UpdatedEventText(eventId);
    rows.Edit();
    PlaceColumns(rows, dayOfCamp, periodId, text);
    const bool saved = JournalAndSave(rows, eventId, text);
    rows.Close();
    return saved ? Step::Written : Step::Failed;
}

// Gives the event row (being edited) the activity-location, its activity and
// the activity's camper limits, and adds the change to text. Missing when the
// activity-location or its activity does not exist (nothing set then).
Step ActLocColumns(Data::RowSet& rows, qint64 actLocId, QString& text)
{
    Data::RowSet actLoc;
    if (!Data::SQLSelect(actLoc, QStringLiteral("SELECT `ActID` FROM actloc WHERE `ActLocID`=?"), {Id(actLocId)}))
        return Step::Failed;
    if (actLoc.AfterLastRow()) return Step::Missing;
    const qint64 actId = actLoc.Column(QStringLiteral("ActID")).IntegerValue();
    actLoc.Close();

    Data::RowSet act;
    if (!Data::SQLSelect(act, QStringLiteral("SELECT * FROM act WHERE `ActID`=?"), {Id(actId)})) return Step::Failed;
    if (act.AfterLastRow()) return Step::Missing;
    const qint64 minCampers = act.Column(QStringLiteral("MinCampers")).IntegerValue();
    const qint64 maxCampers = act.Column(QStringLiteral("MaxCampers")).IntegerValue();
    const qint64 targetCampers = act.Column(QStringLiteral("TargetCampers")).IntegerValue();
    act.Close();

    rows.SetColumn(QStringLiteral("ActID"), Id(actId));
    rows.SetColumn(QStringLiteral("ActLocID"), Id(actLocId));
    rows.SetColumn(QStringLiteral("MinCampers"), Id(minCampers));
    rows.SetColumn(QStringLiteral("MaxCampers"), Id(maxCampers));
    rows.SetColumn(QStringLiteral("TargetCampers"), Id(targetCampers));
    text += QStringLiteral("Activity/Location: ") + GetActLocName(actLocId, true) + QStringLiteral("; Min Campers: ") +
            QString::number(minCampers) + QStringLiteral("; Max Campers: ") + QString::number(maxCampers) +
            QStringLiteral("; Target Campers: ") + QString::number(targetCampers);
    return Step::Written;
}

// A day of camp and period to put an event on.
struct Place {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};

// The steps of a change of activity-location, inside the caller's
// transaction. An activity-location or activity that does not exist leaves
// nothing to take over: Missing, as for an event that is gone, and nothing
// written (its cached quality is cleared only once everything was found).
// With a place, a new event's first values: the place and then the
// activity-location in one journalled save, so that the journal keeps the row
// as the Add made it (an undo refuses that entry: the event would be left on
// no day, of no activity).
Step SetActLocSteps(qint64 eventId, qint64 actLocId, const std::optional<Place>& place = std::nullopt)
{
    Data::RowSet rows;
    switch (SelectEvent(rows, eventId)) {
    case Read::Failed: return Step::Failed;
    case Read::Missing: return Step::Missing;
    case Read::Found: break;
    }
    // The description is of the event as stored, with its old activity-location.
    QString text = UpdatedEventText(eventId);
    rows.Edit();
    if (place) PlaceColumns(rows, place->DayOfCamp, place->PeriodID, text);
    const Step found = ActLocColumns(rows, actLocId, text);
    if (found != Step::Written) return found;
    if (!ClearEventQuality(ItemType::Event, eventId)) return Step::Failed;
    const bool saved = JournalAndSave(rows, eventId, text);
    rows.Close();
    return saved ? Step::Written : Step::Failed;
}

}  // namespace

void SetEventHidden(qint64 eventId, bool hidden)
{
    if (!MayWrite(Call("SetEventHidden", {eventId, hidden ? 1 : 0}))) return;
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    Data::RowSet rows;
    switch (SelectEvent(rows, eventId)) {
    case Read::Failed: return;
    case Read::Missing: transaction.NothingToDo(); return;
    case Read::Found: break;
    }
    if (rows.Column(QStringLiteral("HiddenEvent")).BooleanValue() == hidden) {
        transaction.NothingToDo();  // already so
        return;
    }
    if (!ClearEventQuality(ItemType::Event, eventId)) return;

    QString text = UpdatedEventText(eventId);
    rows.Edit();
    text += hidden ? QStringLiteral("Event is Hidden") : QStringLiteral("Event is not Hidden");
    rows.SetColumn(QStringLiteral("HiddenEvent"), Id(hidden ? 1 : 0));
    if (!JournalAndSave(rows, eventId, text)) return;
    rows.Close();
    transaction.Commit();
}

Outcome SetEventActLoc(qint64 eventId, qint64 actLocId)
{
    if (!MayWrite(Call("SetEventActLoc", {eventId, actLocId}))) {
        Internal::FailCallersTransaction();
        return Outcome::Refused;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    switch (SetActLocSteps(eventId, actLocId)) {
    case Step::Written: return transaction.Commit() ? Outcome::Done : Outcome::Failed;
    case Step::Missing: transaction.NothingToDo(); return Outcome::NothingToDo;
    case Step::Failed: break;
    }
    return Outcome::Failed;
}

void SetEventType(qint64 eventId, qint64 eTypeId)
{
    if (!MayWrite(Call("SetEventType", {eventId, eTypeId}))) return;
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    Data::RowSet rows;
    switch (SelectEvent(rows, eventId)) {
    case Read::Failed: return;
    case Read::Missing: transaction.NothingToDo(); return;
    case Read::Found: break;
    }
    if (!ClearEventQuality(ItemType::Event, eventId)) return;

    rows.Edit();
    rows.SetColumn(QStringLiteral("ETypeID"), Id(eTypeId));
    const QString text = UpdatedEventText(eventId) + QStringLiteral("Event Type: ") + GetETypeName(eTypeId) +
                         QStringLiteral("; ");
    if (!JournalAndSave(rows, eventId, text)) return;
    rows.Close();
    transaction.Commit();
}

void MoveEvent(qint64 eventId, qint64 dayOfCamp, qint64 periodId)
{
    if (!MayWrite(Call("MoveEvent", {eventId, dayOfCamp, periodId}))) return;
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    End(transaction, MoveEventSteps(eventId, dayOfCamp, periodId));
}

bool UpdateEventDayOfCamp(qint64 eventId)
{
    if (!MayWrite(Call("UpdateEventDayOfCamp", {eventId}))) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID, DayOfCamp, Week, Day FROM event WHERE EventID=?"),
                         {Id(eventId)}))
        return false;
    if (rows.AfterLastRow()) return true;
    const qint64 day = Data::DayOfCampFromWeekDay(rows.Column(QStringLiteral("Week")).IntegerValue(),
                                                  rows.Column(QStringLiteral("Day")).IntegerValue());
    const qint64 stored = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    rows.Close();
    if (day == stored) return true;

    const QString text = QStringLiteral("Updated Event DayOfCamp ") + EventDescription(eventId, 1, false, true);
    if (Data::DebugInfo) Debug::Print(text);
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    // The event moves to another day: its cached quality is stale.
    if (!ClearEventQuality(ItemType::Event, eventId)) return false;
    WriteLog(1, ItemType::Event, QStringLiteral("U"), eventId, text);
    if (!Data::SQLExecute(QStringLiteral("UPDATE event SET DayOfCamp=?, Seq=Seq+1 WHERE EventID=?"),
                          {Id(day), Id(eventId)}))
        return false;
    return transaction.Commit();
}

qint64 FindEventAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM event WHERE ActLocID=? AND DayOfCamp=? AND PeriodID=?"),
                         {Id(actLocId), Id(dayOfCamp), Id(periodId)}))
        return 0;
    if (!rows.AfterLastRow()) {
        const qint64 found = rows.Column(QStringLiteral("EventID")).IntegerValue();
        rows.Close();
        return found;
    }
    rows.Close();
    return NewEventAt(actLocId, dayOfCamp, periodId);
}

qint64 NewEventAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId)
{
    if (!MayWrite(Call("NewEventAt", {actLocId, dayOfCamp, periodId}))) return 0;
    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    // The insertion itself is not journalled; its first values are, as one entry.
    const qint64 eventId = Data::NewRecord(ItemType::Event, QString(), 0);
    if (eventId == 0) return 0;
    // The new row must be there: a missing one is a failure here.
    if (SetActLocSteps(eventId, actLocId, Place{dayOfCamp, periodId}) != Step::Written) return 0;
    return transaction.Commit() ? eventId : 0;
}

}  // namespace Events
