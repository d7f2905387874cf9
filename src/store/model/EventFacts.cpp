// Facts about one event, the windows that show events, and the medication and
// meal preparation marks of a chain.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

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

// ---- Medication and meal preparation ---------------------------------------------------------

namespace {

// One kind of preparation mark: its table, the columns that name who marked
// and when, the right it needs and what the user is told without it.
struct PrepMark {
    const char* Table;
    const char* UserColumn;
    const char* DateColumn;
    bool* Right;
    const char* Refusal;
};

const PrepMark kMedMark{"medprep", "MedPrepUserID", "MedPrepDate", &Data::MedicalPriv,
                        "because you do not have the medical right."};
const PrepMark kMealMark{"mealprep", "MealPrepUserID", "MealPrepDate", &Data::MealPrepPriv,
                         "because you do not have the meal planning right."};

// The events of the chain that holds the event, each once.
QList<qint64> PrepChainIds(qint64 eventId)
{
    QList<qint64> ids;
    for (const QString& part : ChainEventIDList(eventId).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = part.trimmed().toLongLong();
        if (id != 0 && !ids.contains(id)) ids << id;
    }
    return ids;
}

// False, with the refusal told (after the caller's transaction when one is
// open), when the user lacks the mark's right.
bool MayMarkPrep(const PrepMark& mark, const QString& action)
{
    if (*mark.Right) return true;
    if (!Internal::InTransaction())
        MessageBox(kIconStop,
                   QStringLiteral("You cannot ") + action + QLatin1Char(' ') + QLatin1String(mark.Refusal), QString(),
                   QString(), QString(), QString(), 1);
    Internal::FailCallersTransaction();
    return false;
}

// Marks every event of the chain in one transaction; an event marked before
// keeps its row as it was.
Outcome MarkPrepChain(const PrepMark& mark, qint64 eventId, const QString& action)
{
    if (!MayMarkPrep(mark, action)) return Outcome::Refused;
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    const QString sql = QStringLiteral("INSERT INTO `%1` (EventID,%2,%3,UpdateBy,UpdateDate,Seq) VALUES (?,?,?,?,?,0) "
                                       "ON DUPLICATE KEY UPDATE EventID=EventID")
                            .arg(QLatin1String(mark.Table), QLatin1String(mark.UserColumn),
                                 QLatin1String(mark.DateColumn));
    for (const qint64 id : PrepChainIds(eventId)) {
        const QVariant now = Data::SQLNow();
        if (!Data::SQLExecute(sql, {Id(id), Id(Data::CurrentUserID), now, Id(Data::CurrentUserID), now}))
            return Outcome::Failed;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

// Removes the marks of every event of the chain with one statement.
Outcome UnmarkPrepChain(const PrepMark& mark, qint64 eventId, const QString& action)
{
    if (!MayMarkPrep(mark, action)) return Outcome::Refused;
    const QList<qint64> ids = PrepChainIds(eventId);
    if (ids.isEmpty()) return Outcome::NothingToDo;
    QStringList marks;
    QVariantList values;
    for (const qint64 id : ids) {
        marks << QStringLiteral("?");
        values << Id(id);
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM `%1` WHERE EventID IN (").arg(QLatin1String(mark.Table)) +
                              marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                          values))
        return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

}  // namespace

Outcome MarkMedPrep(qint64 eventId)
{
    return MarkPrepChain(kMedMark, eventId, QStringLiteral("mark medications as prepared"));
}

Outcome UnmarkMedPrep(qint64 eventId)
{
    return UnmarkPrepChain(kMedMark, eventId, QStringLiteral("cancel the medications prepared mark"));
}

Outcome MarkMealPrep(qint64 eventId)
{
    return MarkPrepChain(kMealMark, eventId, QStringLiteral("mark meals as planned"));
}

Outcome UnmarkMealPrep(qint64 eventId)
{
    return UnmarkPrepChain(kMealMark, eventId, QStringLiteral("cancel the meals planned mark"));
}

}  // namespace Events
