#include "events/EditorChanges.h"

#include "data/ItemTypes.h"
#include "events/EventEditorModel.h"

#include <vector>

namespace Events {

// ---------------------------------------------------------------- hearing

EditorChangeWatch::EditorChangeWatch(const EventEditorModel& editor, const void* self, std::function<void()> heard)
    : editor_(editor),
      self_(self),
      heard_(std::move(heard)),
      subscription_([this](const Data::RecordChange& change) { Heard(change); })
{
}

void EditorChangeWatch::Heard(const Data::RecordChange& change)
{
    if (change.ItemType != ItemType::Event || change.Source == self_) return;
    if (editor_.EventID == 0 || !change.Contains(editor_.EventID)) return;
    if (change.Part == ItemType::Stkt) staff_ = true;
    else if (change.Part == ItemType::Ctkt) campers_ = true;
    else return;
    if (heard_) heard_();
}

bool EditorChangeWatch::TakeStaff()
{
    const bool waiting = staff_;
    staff_ = false;
    return waiting;
}

bool EditorChangeWatch::TakeCampers()
{
    const bool waiting = campers_;
    campers_ = false;
    return waiting;
}

void EditorChangeWatch::Forget() { staff_ = campers_ = false; }

// ---------------------------------------------------------------- reloading

namespace {

// The rows the editor changed and has not saved, as they are now.
template <typename Rows, typename Record>
std::vector<Record> UnsavedRows(const Rows& rows)
{
    std::vector<Record> unsaved;
    for (qint64 i = 0; i <= rows.Last(); ++i)
        if (rows[i].Modified) unsaved.push_back(rows[i]);
    return unsaved;
}

// Carries the unsaved rows into freshly loaded ones. add appends a row for a
// person the editor added; apply writes the editor's values into a row.
template <typename Rows, typename Record, typename Add, typename Apply>
ReloadOutcome Carry(Rows& rows, const std::vector<Record>& unsaved, Add&& add, Apply&& apply)
{
    ReloadOutcome outcome;
    outcome.Loaded = true;
    for (const Record& old : unsaved) {
        const qint64 at = rows.Find(old.HolderID());
        if (old.Deleted) {
            if (old.Key() == 0) continue;  // added and taken away again here: nothing to keep
            // Gone from the database as well: the removal has happened.
            if (at < 0 || rows.Remove({at}) > 0) ++outcome.Kept;
            else ++outcome.Lost;  // a row the user may not remove (outside the departments)
            continue;
        }
        if (at >= 0) {
            apply(rows, at, old);
            ++outcome.Kept;
        } else if (old.Key() == 0) {
            if (add(rows, old) >= 0) ++outcome.Kept;
            else ++outcome.Lost;
        } else {
            ++outcome.Lost;  // the changed ticket was deleted meanwhile
        }
    }
    return outcome;
}

}  // namespace

ReloadOutcome ReloadStaffKeepingEdits(EventEditorModel& editor)
{
    const std::vector<StktRecord> unsaved = UnsavedRows<StaffTicketRows, StktRecord>(editor.Stkt);
    if (!editor.Stkt.Load(editor.EventID)) return {};
    const ReloadOutcome outcome = Carry(
        editor.Stkt, unsaved,
        [&](StaffTicketRows& rows, const StktRecord& old) {
            return rows.Add(old.StaffID, editor.EventID, old.Level, old.Flagged != 0);
        },
        [](StaffTicketRows& rows, qint64 at, const StktRecord& old) {
            if (rows[at].OutsideDept) return;
            rows.Apply(at, old.Level, old.Flagged != 0);
            rows[at].Flagged = old.Flagged;
        });
    if (outcome.Kept > 0) editor.SetMark(EditorMark::Staff, true);
    return outcome;
}

ReloadOutcome ReloadCampersKeepingEdits(EventEditorModel& editor)
{
    const std::vector<CtktRecord> unsaved = UnsavedRows<CamperTicketRows, CtktRecord>(editor.Ctkt);
    if (!editor.Ctkt.Load(editor.EventID)) return {};
    const ReloadOutcome outcome = Carry(
        editor.Ctkt, unsaved,
        [](CamperTicketRows& rows, const CtktRecord& old) {
            return rows.Add(old.CamperStaffID, old.Choice, old.Hidden, old.NoShow);
        },
        [](CamperTicketRows& rows, qint64 at, const CtktRecord& old) {
            rows.Apply(at, old.Choice, old.Hidden, old.NoShow);
        });
    if (outcome.Kept > 0) editor.SetMark(EditorMark::Campers, true);
    return outcome;
}

}  // namespace Events
