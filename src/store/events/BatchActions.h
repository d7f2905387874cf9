#pragma once
// The batch event editor's actions on many events at once: change, copy,
// delete and reset camper limits. No widgets: the window hands in the chosen
// entries and the selected EventIDs, asks its question first and shows the
// outcome after.
//
// Each action is one transaction with all its journal rows, reported through
// the progress seam (data/Progress.h): a cancel (until the commit) or a
// failure leaves every selected event as it was. The update right is checked
// first (Refused, nothing written). The four actions are one job: a run holds
// its JobLock (data/JobLock.h), so a second run, here or on another
// workstation, is declined. Inside the transaction the selected events are
// locked and read again: events deleted since they were listed are counted as
// gone, and under a department restriction Change, Copy and Reset leave out
// events whose activity is outside the user's department, and Delete the
// events its own rule refuses, decided on the locked rows and counted in the
// result. Change and Copy check their choices there as well; before it (and
// before the job's lock) they decline values of the chosen entries that the
// event's columns cannot hold, naming the list.

#include "events/BatchEvents.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace BatchEvents {

// The entries chosen in the nine change lists, and the texts they show (the
// journal quotes them).
struct ChangeChoices {
    Choice ActLoc, EType, Week, Day, Period, Hidden, Continue, Signup, Gender;
    QString ActLocText, ETypeText, WeekText, DayText, PeriodText;
};

// "Change or Copy, Select from the list: " and the lists that have no entry
// chosen ("Week, Day"); empty when every list has one.
QString MissingChoicesMessage(const ChangeChoices& choices);

// What a change writes into an event.
struct ChangePlan {
    std::vector<std::pair<QString, qint64>> Columns;  // in the lists' order
    QStringList Pieces;                               // the journal's "Week: 2" ...
    bool WeekOrDay = false;                           // the day of camp must follow
    int Continue = -1;                                // -1 unchanged, 0 end the link, 1 continue
};
// The plan of the choices; actIdOfActLoc is the activity of the chosen
// activity-location (unused when none is chosen).
ChangePlan PlanChange(const ChangeChoices& choices, qint64 actIdOfActLoc);
// "Updated Event " + the description, then "; " and each piece joined by "; ".
QString ChangeJournalText(const QString& description, const ChangePlan& plan);
// Whether the change moves an event of that week, day and period to another time.
bool Moves(const ChangeChoices& choices, qint64 week, qint64 day, qint64 periodId);

enum class BatchAction { Change, Copy, Delete, Reset };

// The logged-in user may change events: the update right; the administrator
// right alone does not do.
bool MayChangeEvents();

// The question before an action, and its action button.
struct Confirmation {
    QString Message;
    QString ActionCaption;
};
Confirmation ConfirmationOf(BatchAction action);

enum class BatchStatus {
    Done,       // written (possibly with events left out, see the counts)
    Refused,    // no update right: nothing written
    Declined,   // the job runs elsewhere, or a choice no longer holds (Message): nothing written
    Cancelled,  // stopped by the user: nothing written
    Failed,     // a statement failed (reported): nothing written
};

struct BatchResult {
    BatchStatus Status = BatchStatus::Done;
    qint64 Written = 0;      // events changed, copied, deleted or reset
    qint64 OutsideDept = 0;  // left out under the department restriction
    qint64 Gone = 0;         // selected events (or copy sources) no longer there
    QList<qint64> FailedEvents;  // the events whose writing failed (several when written together)
    QString Message;             // why the run was declined
};

// The job the four actions share, as its lock and its refusal name it.
QString JobName();

BatchResult ChangeEvents(const QList<qint64>& eventIds, const ChangeChoices& choices);
// Copies each event with its tickets, then changes the copies; the selected
// events stay as they are.
BatchResult CopyEvents(const QList<qint64>& eventIds, const ChangeChoices& choices);
BatchResult DeleteEvents(const QList<qint64>& eventIds);
BatchResult ResetEvents(const QList<qint64>& eventIds);

// What to tell the user after the action; empty when all went as asked.
// Call it only once the action has returned (it reads descriptions).
QString OutcomeMessage(BatchAction action, const BatchResult& result);

}  // namespace BatchEvents
