#pragma once
// The event types (table etype) with their sets of activity-locations (table
// etypeset): the record-editor table of the type editor, and the set as the
// editor holds it until the type is saved.

#include "recordeditor/RecordEditor.h"

#include <QList>

#include <memory>
#include <vector>

namespace ETypes {

// One member of a type's set as the editor holds it.
struct SetEntry {
    qint64 ETypeSetID = 0;   // 0 for a member added and not stored yet
    qint64 ActLocID = 0;
    QString ActLocName;      // the activity's name, a blank and the location's name
    bool Deleted = false;    // to be removed at the next save
    bool Modified = false;   // waits to be written (added, or marked for removal)
};

// The set of the type in the form, with its pending changes.
struct SetEdits {
    std::vector<SetEntry> Entries;
    bool Changed = false;    // a member was added or marked since the set was loaded
};

// Reads the type's set, ordered by name; members whose activity-location is
// gone are left out, names are cut to 54 characters. False after a failed
// query (reported); the set is then as it was.
bool LoadSet(qint64 eTypeId, SetEdits& set);
// Appends the chosen activity-locations that are not members yet (marked or
// not), in their order, and marks the set changed (also when none was new).
void AddToSet(SetEdits& set, const QList<qint64>& actLocIds);
// Marks the member for removal; false for no such entry.
bool RemoveFromSet(SetEdits& set, qsizetype index);
// The list's text of a member: its name, with " (Delete)" when marked.
QString SetListText(const SetEntry& entry);
// The activity-locations that "Show Activities in Set" opens: every member
// not marked for removal, in list order.
QList<qint64> ShownMembers(const SetEdits& set);

// Writes the set's pending changes inside the caller's transaction: a marked
// stored member is journaled and deleted (Data::DeleteETypeSetEntry), a marked
// new one is dropped, a new one is inserted and journaled ("Updated EType Set
// ..."). False after a failure (reported); the caller's transaction fails.
bool WriteSet(qint64 eTypeId, const std::vector<SetEntry>& entries);

// The editor's table. Fields: Name, Name on <bunk> Schedules, Description,
// the four flags (Yes/No), the minimum of each gender and the sign-up display
// order (numbers by the number their text begins with), Sign-up Description;
// ParentETypeID (the type itself) and SignupStyle are written, never journaled.
// Texts are compared without regard to letter case. A save journals and
// writes the row, then, in the same transaction, the set's pending changes
// and the clearing of the type's events' cached quality; after the commit the
// set's owner is told (onSaved). Deleting is refused while any event, hidden
// or not, has the type; the set rows stay.
RecordEditor::RecordTable MakeTable(std::shared_ptr<SetEdits> set, std::function<void(qint64 key)> onSaved = {});

// The form as the editor saves it.
struct Form {
    QString Name;
    QString NameOnBunkSched;
    QString Description;
    bool SchedCampersForGroup = false;
    bool CamperSignup = false;
    bool Overlay = false;
    bool NoStaffRequired = false;
    QString MinGenderMixedCampers;
    std::optional<qint64> SignupStyle;   // nothing chosen: not written
    QString SignupDescription;
    QString SignupDisplayOrder;
};
RecordEditor::Values FormValues(qint64 eTypeId, const Form& form);
// The sign-up display order as the form's value: the number the text begins with.
RecordEditor::FieldValue SignupDisplayOrderValue(const QString& text);

// The rows of the sign-up style popup: caption and stored number.
const std::vector<std::pair<QString, qint64>>& SignupStyles();

}  // namespace ETypes
