#pragma once
// The activities (table act) as the activity editor loads, compares, saves
// and deletes them, with their location names (table actloc), which the editor
// changes in memory and the activity's save writes in its own transaction.

#include "model/Lists.h"
#include "recordeditor/RecordEditor.h"

#include <QDateTime>

#include <functional>

#include <memory>
#include <vector>

namespace ActivityRecords {

// Whether the logged-in user may change an activity of that department: the
// update and activity rights, and a department restriction that is either
// none or that department.
bool MayChange(qint64 deptId);
// The same for a stored activity (its department read); a row that is gone
// needs only the rights (the save or deletion then tells that it is gone).
bool MayChangeActivity(qint64 actId);

// Another activity (compared in the column's character set and collation, so
// letter case is ignored; actId itself left out) already has that name /
// abbreviation. False after a failed query too (reported).
bool NameInUse(const QString& name, qint64 actId);
bool AbbrevInUse(const QString& abbrev, qint64 actId);

// The location names of the shown activity, edited in memory. Rows are never
// taken out while the activity is shown: a deletion only marks the row.
class LocNames {
public:
    // Rows that may be added after a load before the activity is saved.
    static constexpr qsizetype kRoom = 101;

    std::vector<Lists::ActLocRecord> Rows;
    std::vector<QDateTime> Dates;   // under the same index: the row's UpdateDate

    qint64 LastActLoc() const { return qint64(Rows.size()) - 1; }
    bool Full() const { return qsizetype(Rows.size()) >= limit_; }
    // Any row marked for the next save.
    bool Pending() const;

    // The activity's rows, by name, unmarked. False after a failed query
    // (reported; the rows stay as they were).
    bool Load(qint64 actId);
    void Clear();
    // A new row "[New]" (findable, nothing else set), marked; its index, or
    // -1 when the room is used up.
    qint64 Add(const QDateTime& now);
    // The editing controls into the row; "(Blank)" in any case stands for an
    // empty name; the name is trimmed. The deletion mark stays.
    void Update(qint64 index, const QString& name, qint64 locId, qint64 quality, bool rainy, bool hot, bool findable,
                const QDateTime& now);
    // How many events use the row (0 for a row never saved); -1 after a
    // failed query (reported).
    static qint64 EventsUsing(qint64 actLocId);
    void MarkDeleted(qint64 index);
    // Takes the pending change back: a saved row is read afresh (a row gone
    // meanwhile is marked for removal), a row never saved is marked for
    // removal. False after a failed read (reported; nothing changed).
    bool Restore(qint64 index);

    // Called by the save inside its transaction: writes the marked rows
    // (journal first). A deleted row that events use refuses the save.
    bool Write(qint64 actId, Data::SaveRefusal& refusal);
    // After the save's commit: new keys into their rows, removed rows out,
    // every mark cleared, the room counted anew.
    void Settle();

private:
    qsizetype limit_ = kRoom;
    std::vector<std::pair<size_t, qint64>> newKeys_;   // from Write, for Settle
};

// Which of the activity editor's controls may be used, from whether the
// shown activity may be changed (mayEdit), whether one is loaded, its stored
// department and the user's rights.
struct Enabling {
    bool Fields = false;        // the activity's fields and the location-name fields
    bool RowCommands = false;   // Update, Add, Restore, Delete of a location name
    bool MedsNeeded = false;
    bool Cost = false;
    bool Save = false;          // OK, Apply and Delete: the one rule for this activity
    bool Add = false;           // the same rule for a new activity of the user's department
};
Enabling EditorEnabling(bool mayEdit, bool loaded, qint64 deptId);

// The stored values of a location name that its journal text compares; as
// constructed, the column defaults of a row not stored yet.
struct StoredLocName {
    QString Name = QStringLiteral("[New]");
    qint64 LocID = 0;
    qint64 LocationQuality = 0;
    bool RainyDay = false;
    bool HotDay = false;
    bool Findable = true;
};
// "Updated Location Name <stored name> for <activity>", then "; <label><new
// value>" for each compared column that differs (location by its name through
// locationName, quality, rainy day, hot day, findable). The name itself is not
// compared: the heading gives the name before the change. An empty name is
// "(Blank)".
QString LocNameChangeText(const StoredLocName& stored, const Lists::ActLocRecord& row, const QString& activityName,
                          const std::function<QString(qint64)>& locationName);

// The writers of the location names: the activity's save calls them for each
// marked row (LocNames::Write, inside its transaction), and the activity's
// deletion for each of its rows; nothing else writes a location name.
//
// Writes one location name of the activity, joining the caller's transaction:
// a row without a key is inserted whole; a stored row is read again, journalled
// with its change text, then written. Needs the update and activity rights.
// The row's key, or 0 when nothing was written: a failure (reported), or the
// stored row gone meanwhile (refusal set).
qint64 SaveLocName(qint64 actId, const Lists::ActLocRecord& row, const QDateTime& date, Data::SaveRefusal& refusal);
// Journalled, then removed. A row never stored or gone meanwhile writes
// nothing and counts as removed. False after a failure (reported) or without
// the rights.
bool DeleteLocName(const Lists::ActLocRecord& row);

// The record table of an activity editor with its location names.
class ActivityEditor {
public:
    ActivityEditor();
    ActivityEditor(const ActivityEditor&) = delete;
    ActivityEditor& operator=(const ActivityEditor&) = delete;

    LocNames Names;
    const RecordEditor::RecordTable& Table() const { return table_; }

private:
    RecordEditor::RecordTable table_;
};

}  // namespace ActivityRecords
