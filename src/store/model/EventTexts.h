#pragma once
// Event operations: descriptions of events, lists and counts of an event's
// people, the event quality cache, event facts, the windows that show events,
// the campers' next-period printout and medication-preparation marks. The
// names of the records events refer to and the period-name cache are in
// data/EventNames.h.
//
// Every lookup runs its own query; a failed query has already been reported by
// the SQL routines and the routine gives its neutral value (empty text, 0).

#include "data/EventNames.h"
#include "data/EventQuality.h"
#include "model/EventOutcome.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace orvo {
class Graphics;
class IssueSink;
class ReportParams;
}

namespace Events {

// ---- Event description ----------------------------------------------------------

// One event in text. Level 0: week, weekday, date and period. Level 1: the
// custom name, or activity name, type name and location. Level 2 and above:
// descriptions instead of names, continuation arrows (withChain) and the bunks;
// 3 adds the staff line and the cached quality remark, 4 the notes (higher
// levels read as 4). withDate adds the day and period from level 1 up.
// Empty for an event that does not exist.
QString EventDescription(qint64 eventId, qint64 level, bool withDate, bool withChain);

// The level-1 description, made from the event's columns: its custom name when
// it has one, else the activity's name and the event type's name run
// together, a blank and the activity-location's name (missing names empty).
// Every level-1 text of an event, one at a time or many at once, comes from here.
QString LevelOneDescription(const QString& custom, const QString& actName, const QString& eTypeName,
                            const QString& actLocName);
// A description followed by a blank and the day-and-period text of the event
// (Data::DayPeriodText of its day of camp and its period's name): what
// withDate adds.
QString WithDayAndPeriod(const QString& description, qint64 dayOfCamp, const QString& periodName);
// EventDescription(id, 1, withDate, ...) for many events, one query for each
// 500 events; events without a row are missing. A failed query (reported)
// ends the reading with the texts read so far, and sets *ok false when ok is
// given.
QHash<qint64, QString> EventDescriptions(const QList<qint64>& eventIds, bool withDate, bool* ok = nullptr);
// EventDescription(id, 2, withDate, withChain) for many events: the
// descriptions with their bunks (and chain arrows when withChain), in three
// statements whatever the number of events (two without the arrows); events
// without a row are missing. A failed query (reported) gives no texts, and
// sets *ok false when ok is given.
QHash<qint64, QString> LevelTwoDescriptions(const QList<qint64>& eventIds, bool withDate, bool withChain = true,
                                            bool* ok = nullptr);

// ---- Staff and camper lists and counts ----------------------------------------------

// The number of staff tickets of the event; 0 when the query fails.
qint64 StaffCount(qint64 eventId);
// "<n> Staff", then the names with their level marks and flagged word, joined
// by the separator. A separator equal to PlatformLineEnd() also goes after the
// count; any other separator gives one blank there. n counts staff types below 10.
QString StaffListText(qint64 eventId, const QString& separator);
// The event's campers, "First Last (Bunk)", joined by the separator: ticket
// holders (hidden tickets included) and the campers of its bunks who are in camp
// that day and hold no visible ticket in that day and period.
QString CamperListText(qint64 eventId, const QString& separator);
// One entry per staff ticket (StaffCount entries): "First Last" with the bunk,
// unit and time off in brackets as asked, and the mark of levels 2 and 3.
QStringList StaffListWithTimeOff(qint64 eventId, bool withBunk, bool withUnit, bool withTimeOff);
// The event's entry of Events::CamperCounts (model/CamperCount.h, where it is
// defined); 0 for an event that does not exist and after a failed query (reported).
qint64 CamperCount(qint64 eventId);

// ---- Chain times ----------------------------------------------------------------------

// The first event of the chain that holds the event (the event itself when no
// event continues into it). Ends on a chain that loops back.
qint64 FirstInChain(qint64 eventId);
// " Week <w>  <Weekday>" and the period, or periods, of the chain from its first
// event (the event itself when fromEvent) to its last. Empty when the query fails.
QString EventTimeText(qint64 eventId, bool fromEvent);

// ---- Event facts ------------------------------------------------------------------------

// The period of the last event of the event's chain; 0 when not found.
qint64 GetEventPeriodID(qint64 eventId);
// The event's date in the locale's long style; empty when not found.
QString GetEventDate(qint64 eventId);
// The event's date as yyyy-MM-dd; empty when not found.
QString GetEventSQLDate(qint64 eventId);
// The department of the activity behind an activity (ItemType::Act), an
// activity-location (ItemType::ActLoc) or an event (ItemType::Event); 0 otherwise.
qint64 GetItemDeptID(qint64 id, qint64 itemType);

// ---- Windows that show events -------------------------------------------------------------
// The windows register how they open themselves; until one is registered the
// routines tell the user that the window is not available.

// Creates a new event editor, shows it and loads the event.
using EventEditorOpener = std::function<void(qint64 eventId)>;
// Creates a new list of a grid cell's events, sets its five values in this
// order, fills its list and shows it.
using MultipleEventsOpener =
    std::function<void(qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId, bool allInDept)>;
// Creates a new event-group window, shows it and loads the group.
using EventGroupOpener = std::function<void(qint64 groupId)>;

// Each setter returns the opener it replaces (nullptr: none).
EventEditorOpener SetEventEditorOpener(EventEditorOpener opener);
MultipleEventsOpener SetMultipleEventsOpener(MultipleEventsOpener opener);
EventGroupOpener SetEventGroupOpener(EventGroupOpener opener);
// Opens the event-group window through its opener, or tells the user that it
// is not available.
void OpenEventGroupWindow(qint64 groupId);
// The note shown while a window has no opener.
void ShowWindowNotAvailable(const QString& windowTitle);

// Opens a new event editor on the event (it does not wait for it to close).
void EditEvent(qint64 eventId);
// Opens the list of the events of one grid cell: item type ItemType::Bunk,
// ItemType::Staff, ItemType::Camper or ItemType::ActActLoc with its record.
void ShowMultipleEvents(qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId, bool allInDept);

// ---- Medication and meal preparation ------------------------------------------------------
// A mark covers the whole chain of the event: one row of medprep (mealprep) per
// event. Each operation runs in one transaction. Medication marks need the
// medical right, meal marks the meal-planning right: without it nothing is
// written and the result is Refused (with a message when no transaction is
// open; inside a caller's the caller tells it after). A failed write has been
// reported and leaves nothing written (Failed).

// Marks the medications of every event of the chain as prepared by the current
// user, now. Events already marked keep their mark.
Outcome MarkMedPrep(qint64 eventId);
// Removes the medication marks of every event of the chain.
Outcome UnmarkMedPrep(qint64 eventId);
// Marks the special meals of every event of the chain as planned by the
// current user, now. Events already marked keep their mark.
Outcome MarkMealPrep(qint64 eventId);
// Removes the meal marks of every event of the chain.
Outcome UnmarkMealPrep(qint64 eventId);

// ---- Printout -----------------------------------------------------------------------------------

// A report routine: for the event of the option "EventID", each of its campers
// with the bunk and what the camper has in the period after the event's chain.
// False when a query failed (reported).
bool PrintCampersNextPeriod(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// ---- Helpers -------------------------------------------------------------------------------------

// The platform's line end ("\r\n" on Windows, "\n" elsewhere).
QString PlatformLineEnd();

}  // namespace Events
