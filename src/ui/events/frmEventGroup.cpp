// The event editor's group tab, "OK Events", "Delete Events" and the copies of
// the event into other weeks. The work itself is in events/EditorGroup.h; the
// window reads its controls into the model, calls it and shows the result.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/WaitCursor.h"
#include "events/EditorAccess.h"
#include "events/EditorGroup.h"
#include "model/Events.h"
#include "session/Globals.h"
#include "ui/controls/SwitchButton.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Position of the group page in tabEvent, used to retitle it; it must follow the order of the
// tabs.
constexpr int kGroupPage = 4;

void ShowStop(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

}  // namespace

// The editor's rule (which enables the buttons), and the same rule on the event
// as stored now, since these commands write at once.
bool frmEvent::GroupCommandAllowed() const
{
    // The check on the stored event runs only when the model already permits editing.
    return Events::EditorMayEdit(model_) && Events::EditorMayChangeEvent(model_.EventID);
}

// The event IDs of the selected rows, from top to bottom, read from the user data that
// UpdateFormGroup attaches to each row. Empty when nothing is selected.
QList<qint64> frmEvent::SelectedGroupEvents() const
{
    QList<qint64> events;
    for (int row = 0; row < lstGroup()->count(); ++row) {
        const QListWidgetItem* item = lstGroup()->item(row);
        if (item->isSelected()) events << item->data(Qt::UserRole).toLongLong();
    }
    return events;
}

// ---------------------------------------------------------------- the tab

void frmEvent::UpdateFormGroup()
{
    const bool mayChange = GroupCommandAllowed();
    const bool inGroup = model_.GroupID != 0;
    // Commands that act on an existing group need one; New Group and Auto Group below need only
    // the permission, since they can give an event its first group.
    cmdOKGroup()->setEnabled(inGroup && mayChange);
    cmdDeleteEventGroup()->setEnabled(inGroup && mayChange);
    swGroupLocked()->setEnabled(inGroup && mayChange);
    cmdUngroup()->setEnabled(inGroup && mayChange);
    cmdRegroup()->setEnabled(inGroup && mayChange);
    cmdNewGroup()->setEnabled(mayChange);
    cmdAutoGroup()->setEnabled(mayChange);

    lstGroup()->clear();
    // Called directly so that GroupEventID, the description and the Edit button are reset even if
    // clearing the list raised no selection change.
    lstGroup_Change(lstGroup());

    if (model_.GroupID > 0) {
        Events::GroupListing listing;
        if (Events::LoadGroupListing(model_.GroupID, listing)) {
            // Assigning the switch ticks "Group Lock"; it is unticked below.
            swGroupLocked()->SetValue(listing.Locked);
            model_.Shown.Locked = listing.Locked;
            // The shown and the original lock both start from the stored value, so a freshly
            // loaded group counts as unchanged.
            model_.O_Locked = listing.Locked;
            model_.SeqGroup = listing.Seq;
            for (const Events::GroupListRow& row : listing.Rows) {
                auto* item = new QListWidgetItem(row.Text);
                item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(row.EventID));
                lstGroup()->addItem(item);
            }
            tabEvent()->setTabText(kGroupPage, QStringLiteral("* Group"));
        }
    } else {
        model_.SeqGroup = 0;
        tabEvent()->setTabText(kGroupPage, QStringLiteral("Group"));
    }
    // A load is never a change of the lock.
    chModLocked()->setChecked(false);
    // The mark lives both in the check box and in the model, and both are cleared. This has to
    // come after the switch was assigned, or that assignment would leave the lock marked as
    // changed.
    model_.SetMark(Events::EditorMark::Locked, false);
}

void frmEvent::lstGroup_Change(QListWidget*)
{
    // Only a single selected row has details to show. With none or several selected, GroupEventID
    // becomes 0, which also makes cmdEdit_Action do nothing.
    const QList<qint64> selected = SelectedGroupEvents();
    if (selected.size() == 1) {
        model_.GroupEventID = selected.first();
        txtGroupEventInfo()->setPlainText(Events::EventDescription(model_.GroupEventID, 3, false, true));
        cmdEdit()->setEnabled(true);
    } else {
        model_.GroupEventID = 0;
        txtGroupEventInfo()->setPlainText(QString());
        cmdEdit()->setEnabled(false);
    }
}

void frmEvent::cmdEdit_Action(QPushButton*)
{
    if (model_.GroupEventID != 0) Events::EditEvent(model_.GroupEventID);
}

// The group window of the event (the button is laid out hidden).
void frmEvent::cmdGroup_Action(QPushButton*)
{
    if (model_.EventID != 0 && GroupCommandAllowed()) Events::EditEventGroup(model_.EventID);
}

// ---------------------------------------------------------------- membership by hand

void frmEvent::cmdUngroup_Action(QPushButton*)
{
    // The permission is asked again on the click, because the stored event may have changed since
    // the buttons were enabled.
    if (!GroupCommandAllowed()) return;
    const QList<qint64> selected = SelectedGroupEvents();
    if (selected.isEmpty()) {
        ShowStop(QStringLiteral("Select at least 1 event to remove from this group"));
        return;
    }
    // The controls are read first so that the question about discarding edits is decided on what
    // the window shows now. Declining leaves the group and the window as they are.
    ReadControlsIntoModel();
    if (!Events::ConfirmDiscardEdits(model_, QStringLiteral("Ungroup"))) return;
    Events::UngroupEvents(selected);
    UpdateForm();
}

void frmEvent::cmdRegroup_Action(QPushButton*)
{
    if (!GroupCommandAllowed()) return;
    const QList<qint64> selected = SelectedGroupEvents();
    if (selected.isEmpty()) {
        ShowStop(QStringLiteral("Select at least 1 event to move to a new group"));
        return;
    }
    ReadControlsIntoModel();
    if (!Events::ConfirmDiscardEdits(model_, QStringLiteral("Regroup"))) return;
    Events::RegroupEvents(selected);
    UpdateForm();
}

void frmEvent::cmdNewGroup_Action(QPushButton*)
{
    // Unlike Ungroup and Regroup this needs no selected rows: it works on the event being edited.
    if (!GroupCommandAllowed()) return;
    ReadControlsIntoModel();
    if (!Events::ConfirmDiscardEdits(model_, QStringLiteral("New Group"))) return;
    Events::NewGroupForEvent(model_.EventID);
    UpdateForm();
}

void frmEvent::cmdAutoGroup_Action(QPushButton*)
{
    if (!GroupCommandAllowed()) return;
    // The old rows go first, so the list does not show the former group while the grouping runs.
    lstGroup()->clear();
    {
        // The inner block ends the wait cursor before the tab is filled again.
        const Globals::WaitCursor waiting;
        Events::AutoGroupWithEvent(model_.EventID, model_.GroupID, model_.AutoGroupBunkMatch);
        // The event's group as it now stands, also when the grouping failed.
        Events::StoredGroupID(model_.EventID, model_.GroupID);
    }
    UpdateFormGroup();
}

void frmEvent::slAutoGroupBunks_ValueChanged(QSlider*) { UpdateAutoGroupBunkHandling(); }

void frmEvent::UpdateAutoGroupBunkHandling()
{
    const int position = slAutoGroupBunks()->value();
    const qint64 match = Events::EventEditorModel::BunkMatchForSlider(position);
    // A negative match means the slider position has no setting; leaving here also keeps such a
    // position from being used as an index into the words below.
    if (match < 0) return;
    model_.AutoGroupBunkMatch = match;
    static const char* const words[] = {"Any ", "Similar ", "Same "};
    // Slider positions count from 1 and the array from 0, so position 2 picks "Similar ".
    slAutoGroupBunks()->setToolTip(QLatin1String(words[position - 1]) + Data::BunkWordPlural);
}

// ---------------------------------------------------------------- the lock

void frmEvent::swGroupLocked_Action(SwitchButton*) { chModLocked()->setChecked(true); }

void frmEvent::SaveGroup()
{
    // Brings the switch and its mark into the model before saving, since SaveGroupLock sees only
    // the model.
    model_.Shown.Locked = swGroupLocked()->Value();
    model_.SetMark(Events::EditorMark::Locked, chModLocked()->isChecked());
    Events::SaveGroupLock(model_);
}

// ---------------------------------------------------------------- the group box

void frmEvent::cmdOKGroup_Action(QPushButton*)
{
    // Released by hand before each message box and before closing, so the wait cursor does not
    // stay up while the user has to answer.
    Globals::WaitCursor waiting;
    // A camper who cannot take every event of a whole-group type's group is
    // refused before anything is saved.
    ReadControlsIntoModel();
    QStringList refusals;
    // False means that the check itself could not be completed, which stops the command just as a
    // refusal does, before anything is saved. An empty list after true means that no camper was
    // refused.
    if (!Events::GroupSpreadRefusals(model_, refusals)) return;
    if (!refusals.isEmpty()) {
        waiting.Release();
        MessageBox(kIconStop,
                   refusals.size() == 1 ? QStringLiteral("This camper cannot be placed on every event of the group")
                                        : QStringLiteral("These campers cannot be placed on every event of the group"),
                   refusals.join(QLatin1Char('\n')) +
                       QStringLiteral("\n\nNothing was saved. Take them off this event, or untick Campers, to save "
                                      "the other changes."),
                   QString(), QString(), QString(), 1);
        return;
    }
    // The edited event is saved before the rest of its group, so a failed save leaves the other
    // events untouched and the editor open.
    if (!SaveEvent()) return;
    // Without a group the save above was the whole job.
    if (model_.GroupID == 0) {
        waiting.Release();
        close();
        return;
    }
    // Read again after the save, so the group receives what the controls show at this point.
    ReadControlsIntoModel();
    const Data::ChangeSource mine(this);
    const Events::GroupRunResult result = Events::ApplyEditToGroup(model_);
    waiting.Release();
    if (!result.Started) return;  // refused, or the group's events could not be read: the editor stays open
    // Shown as soon as one event was updated, even if others failed and the editor stays open.
    if (!result.Done.isEmpty()) UpdateInfo()->setText(UpdatedByText(Data::CurrentUserID, QDateTime::currentDateTime()));
    if (!result.AllDone()) {
        Events::ShowRunFailures(result, QStringLiteral("OK Events"));
        return;
    }
    close();
}

void frmEvent::SaveGroupedEvent(qint64 otherEventId)
{
    // Applies the edit to one other event, but collects the outcome in the same result type as a
    // run over the whole group, so ShowRunFailures can report both alike.
    ReadControlsIntoModel();
    Events::EligibilityAnswer answer = Events::EligibilityAnswer::Unasked;
    Events::GroupRunResult result;
    // Set by hand because no group run fills in this result.
    result.Started = true;
    // Taken before the edit is applied, so a failure names the event as it stood beforehand.
    const QString description = Events::EventDescription(otherEventId, 1, true, true);
    const Data::ChangeSource mine(this);
    const QString failure = Events::ApplyEditToEvent(model_, otherEventId, answer, &result.Refused);
    if (failure.isEmpty())
        result.Done << otherEventId;
    else
        result.Failures << description + QStringLiteral(": ") + failure;
    Events::ShowRunFailures(result, QStringLiteral("OK Events"));
}

void frmEvent::cmdDeleteEventGroup_Action(QPushButton*)
{
    if (model_.GroupID == 0 || !GroupCommandAllowed()) return;
    Events::GroupDeletion deletion;
    // A failed read ends the command here, apart from the case below where the read worked but
    // found no event in the active days.
    if (!Events::GroupEventsInRange(model_.GroupID, deletion)) return;
    if (deletion.Events.isEmpty()) {
        MessageBox(kIconNote, QStringLiteral("No event of this group lies in the active days"), QString(), QString(),
                   QString(), QString(), 1);
        return;
    }
    // Answer 1 is the first button, Delete; any other answer keeps the events.
    if (MessageBox(kIconCaution, Events::DeleteGroupQuestion(deletion),
                   QStringLiteral("Events of the group on other days are kept."), QStringLiteral("Delete"), QString(),
                   QStringLiteral("Cancel"), 3) != 1)
        return;
    bool deleted = false;
    {
        // The wait cursor covers only the deletion and is gone before the window closes.
        const Globals::WaitCursor waiting;
        deleted = Events::DeleteGroupEvents(deletion.Events);
    }
    if (deleted) close();  // after a failure nothing was deleted and the editor stays open
}

// ---------------------------------------------------------------- replication

void frmEvent::ReplicateWeeks(qint64 first, qint64 step)
{
    // Copies the event into the weeks first, first + step and so on, up to Data::MaxWeek. The
    // controls are read first because both the check for missing choices and the copies work from
    // the model.
    ReadControlsIntoModel();
    const QString missing = Events::ReplicationMissing(model_);
    if (!missing.isEmpty()) {
        ShowStop(QStringLiteral("Select from the list: ") + missing);
        return;
    }
    if (!GroupCommandAllowed()) return;
    // Both the week the event was loaded with and the week now selected are handed over as weeks
    // to leave out; they differ while a change of week is unsaved.
    const QList<qint64> weeks =
        Events::ReplicationWeeks(first, step, Data::MaxWeek, {model_.O_Week, model_.Shown.Week});
    if (weeks.isEmpty()) {
        MessageBox(kIconNote, QStringLiteral("There is no other week to copy this event into"), QString(), QString(),
                   QString(), QString(), 1);
        return;
    }
    Globals::WaitCursor waiting;
    const Data::ChangeSource mine(this);
    const Events::GroupRunResult result = Events::ReplicateEvent(model_, weeks);
    waiting.Release();
    // The editor stays open with its own edits, saved or not.
    if (!result.Started) return;
    if (result.AllDone()) {
        QStringList names;
        for (qint64 week : weeks) names << QString::number(week);
        // The last week is split off for the wording: 2, 4 and 6 read "weeks 2, 4 and 6", while a
        // single week leaves names empty and reads "week 6".
        const QString last = names.takeLast();
        MessageBox(kIconNote,
                   QStringLiteral("Copied this event into ") +
                       (names.isEmpty() ? QStringLiteral("week ") + last
                                        : QStringLiteral("weeks ") + names.join(QStringLiteral(", ")) +
                                              QStringLiteral(" and ") + last),
                   QString(), QString(), QString(), QString(), 1);
        return;
    }
    Events::ShowRunFailures(result, QStringLiteral("Copying the event"));
}

// The step is larger than the number of weeks, so only the given week can result: with a MaxWeek
// of 8, week 3 would be followed by 12, past the end.
void frmEvent::ReplicateEvent(qint64 week) { ReplicateWeeks(week, Data::MaxWeek + 1); }

// Starting at 2 in steps of 2 gives the even weeks; the odd ones below start at 1 with the same
// step.
void frmEvent::cmdReplicateEven_Action(QPushButton*) { ReplicateWeeks(2, 2); }
void frmEvent::cmdReplcateOdd_Action(QPushButton*) { ReplicateWeeks(1, 2); }
void frmEvent::cmdReplicateWeekly_Action(QPushButton*) { ReplicateWeeks(1, 1); }
