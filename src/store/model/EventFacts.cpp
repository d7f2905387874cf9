// Facts about one event, the windows that show events, and the medication-
// preparation marks of a chain.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "session/Debug.h"

#include <QDateTime>
#include <QSet>

#include <utility>

namespace Events {

using Internal::Id;

namespace {

// The windows register their openers when they exist; nothing is reset between
// tests, since a window registers itself once.
EventEditorOpener gEventEditorOpener;
MultipleEventsOpener gMultipleEventsOpener;
EventGroupOpener gEventGroupOpener;

// The date of the event's day of camp; invalid when the query fails (reported)
// or the event does not exist.
QDateTime EventDate(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT event.DayOfCamp FROM event WHERE EventID=?"), {Id(eventId)}))
        return QDateTime();
    if (rows.AfterLastRow()) return QDateTime();
    const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    rows.Close();
    return Data::DateOfDayOfCamp(0, day);
}

}  // namespace

// ---- Event facts ------------------------------------------------------------------------

qint64 GetEventPeriodID(qint64 eventId)
{
    qint64 current = eventId;
    QSet<qint64> visited{current};
    for (;;) {
        const qint64 next = GetChainEventID(current);
        // A link back into the part already walked ends the walk there.
        if (next == 0 || visited.contains(next)) break;
        visited.insert(next);
        current = next;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID FROM event WHERE EventID=?"), {Id(current)})) return 0;
    const qint64 periodId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    rows.Close();
    return periodId;
}

QString GetEventDate(qint64 eventId)
{
    const QDateTime date = EventDate(eventId);
    return date.isValid() ? LongDateText(date) : QString();
}

QString GetEventSQLDate(qint64 eventId)
{
    const QDateTime date = EventDate(eventId);
    return date.isValid() ? date.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

qint64 GetItemDeptID(qint64 id, qint64 itemType)
{
    QString sql;
    switch (itemType) {
    case ItemType::Act:
        sql = QStringLiteral("SELECT dept.DeptID FROM dept INNER JOIN act ON act.DeptID=dept.DeptID WHERE act.ActID=?;");
        break;
    case ItemType::ActLoc:
        sql = QStringLiteral("SELECT dept.DeptID FROM dept INNER JOIN act ON act.DeptID=dept.DeptID INNER JOIN actloc ON "
                             "actloc.ActID=act.ActID WHERE actloc.ActLocID=?;");
        break;
    case ItemType::Event:
        sql = QStringLiteral("SELECT dept.DeptID FROM dept INNER JOIN act ON act.DeptID=dept.DeptID INNER JOIN event ON "
                             "event.ActID=act.ActID WHERE event.EventID=?;");
        break;
    default: return 0;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(id)})) return 0;
    const qint64 deptId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("DeptID")).IntegerValue();
    rows.Close();
    return deptId;
}

// ---- Windows that show events -------------------------------------------------------------

EventEditorOpener SetEventEditorOpener(EventEditorOpener opener)
{
    return std::exchange(gEventEditorOpener, std::move(opener));
}

MultipleEventsOpener SetMultipleEventsOpener(MultipleEventsOpener opener)
{
    return std::exchange(gMultipleEventsOpener, std::move(opener));
}

EventGroupOpener SetEventGroupOpener(EventGroupOpener opener)
{
    return std::exchange(gEventGroupOpener, std::move(opener));
}

void ShowWindowNotAvailable(const QString& windowTitle)
{
    MessageBox(kIconNote, QStringLiteral("The window \"") + windowTitle + QStringLiteral("\" is not available yet."),
               QString(), QString(), QString(), QString(), 1);
}

void OpenEventGroupWindow(qint64 groupId)
{
    if (gEventGroupOpener)
        gEventGroupOpener(groupId);
    else
        ShowWindowNotAvailable(QStringLiteral("Event Group"));
}

void EditEvent(qint64 eventId)
{
    if (gEventEditorOpener)
        gEventEditorOpener(eventId);
    else
        ShowWindowNotAvailable(QStringLiteral("Event"));
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Editting Event ID ") + QString::number(eventId));
}

void ShowMultipleEvents(qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId, bool allInDept)
{
    if (gMultipleEventsOpener)
        gMultipleEventsOpener(itemType, recordId, dayOfCamp, periodId, allInDept);
    else
        ShowWindowNotAvailable(QStringLiteral("Multiple Events"));
}

// ---- Medication preparation -----------------------------------------------------------------

Outcome MarkMedPrep(qint64 eventId)
{
    if (!Data::MedicalPriv && !Data::UpdatePriv && !Data::AdminPriv) {
        // Inside a caller's transaction the caller tells it, after the transaction.
        if (!Internal::InTransaction())
            MessageBox(kIconStop,
                       QStringLiteral("You cannot mark medications as prepared because you are not authorized to "
                                      "make changes."),
                       QString(), QString(), QString(), QString(), 1);
        Internal::FailCallersTransaction();
        return Outcome::Refused;
    }
    // The whole chain is marked or nothing is; an event marked before keeps its
    // row as it was.
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    QSet<qint64> done;
    for (const QString& part : ChainEventIDList(eventId).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = part.trimmed().toLongLong();
        if (id == 0 || done.contains(id)) continue;
        done.insert(id);
        if (!Data::SQLExecute(QStringLiteral("INSERT INTO `medprep` (EventID,MedPrepUserID,MedPrepDate,UpdateBy,"
                                             "UpdateDate,Seq) VALUES (?,?,?,?,?,0) ON DUPLICATE KEY UPDATE EventID=EventID"),
                              {Id(id), Id(Data::CurrentUserID), Data::SQLNow(),
                               Id(Data::CurrentUserID), Data::SQLNow()}))
            return Outcome::Failed;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

}  // namespace Events
