#pragma once
// The event editor's ticket rows: the bunks, staff and campers of the event
// being edited, held in memory while the editor is open. The panes add, change,
// mark and restore rows here; the event's save asks SaveSteps() what to write.
//
// A row is never taken out of its array while the editor is open: removal marks
// it (Modified + Deleted), and a bunk or person has at most one row, whatever
// that row's marks. Rows added in the editor have key 0 until they are stored.
// Every change stamps the row with Data::CurrentUserID and the current time
// (its Updated() time), except a bunk's removal, which leaves the stamp alone.
//
// Nothing here touches a widget; the only database work is loading and
// restoring, which read.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <vector>

namespace Events {

// ---- Records ------------------------------------------------------------------
// Plain values; the name (shown in the panes, never written back) is held whole.

// One bunk on the event.
struct BtktRecord {
    qint64 BtktID = 0;   // key of the stored btkt row; 0 while not stored
    qint64 BunkID = 0;
    qint64 UpdateBy = 0;  // UserID of the last change
    QString BunkName;
    bool Modified = false;  // the save must write the row (or remove it, with Deleted)
    bool Deleted = false;   // marked for removal

    QString GetName() const { return BunkName; }
    void SetName(const QString& text) { BunkName = text; }
    qint64 Key() const { return BtktID; }
    void SetKey(qint64 key) { BtktID = key; }
    qint64 HolderID() const { return BunkID; }
};

// One staff member on the event.
struct StktRecord {
    qint64 StktID = 0;
    qint64 StaffID = 0;
    qint64 Level = 0;    // 1 primary, 2 secondary, 3 assist
    qint64 Flagged = 0;  // 0 not flagged; anything else flagged (the editor writes 1)
    qint64 StaffType = 0;
    qint64 SkillLevel = 0;     // skill in the event's activity (or its alternative, see Load)
    qint64 SkillInterest = 0;  // from the same skill row as SkillLevel
    qint64 UpdateBy = 0;
    QString StaffName;
    bool Modified = false;
    bool Deleted = false;
    // The user has a department restriction and the person is in none of its
    // three departments: the staff pane neither removes nor edits the row.
    bool OutsideDept = false;

    QString GetName() const { return StaffName; }
    void SetName(const QString& text) { StaffName = text; }
    bool DeptLocked() const { return OutsideDept; }
    qint64 Key() const { return StktID; }
    void SetKey(qint64 key) { StktID = key; }
    qint64 HolderID() const { return StaffID; }
};

// One camper on the event.
struct CtktRecord {
    qint64 CtktID = 0;
    qint64 CamperStaffID = 0;
    qint64 Choice = 0;  // request choice 1 to 3
    qint64 UpdateBy = 0;
    QString CamperName;
    bool Hidden = false;
    bool NoShow = false;
    bool Modified = false;
    bool Deleted = false;
    // How the ticket was made (key of autosched); 0 for a row added in the
    // editor. The editor shows it and never writes it back.
    qint64 AutoSched = 0;

    QString GetName() const { return CamperName; }
    void SetName(const QString& text) { CamperName = text; }
    qint64 Key() const { return CtktID; }
    void SetKey(qint64 key) { CtktID = key; }
    qint64 HolderID() const { return CamperStaffID; }
};

// ---- What the save does ----------------------------------------------------------

enum class TicketWrite {
    Remove,  // delete the stored ticket Key
    Insert,  // store a new ticket for the row
    Update,  // write the row into the stored ticket Key
};

struct TicketSaveStep {
    qint64 Index = -1;  // the row
    TicketWrite Action = TicketWrite::Update;
    qint64 Key = 0;  // the row's key when the step was planned (0 for Insert)
    bool operator==(const TicketSaveStep&) const = default;
};

// ---- The rows of one pane ----------------------------------------------------------

template <typename Record>
class TicketRows {
public:
    // Index of the last row in use; -1 when there is none.
    qint64 Last() const { return qint64(rows_.size()) - 1; }
    qint64 Count() const { return qint64(rows_.size()); }
    bool InUse(qint64 index) const { return index >= 0 && index < Count(); }

    // Row access; an index outside 0..Last() throws std::out_of_range.
    Record& operator[](qint64 index) { return rows_.at(Checked(index)); }
    const Record& operator[](qint64 index) const { return rows_.at(Checked(index)); }
    // When the row was last changed: the stored UpdateDate after loading; written
    // as UpdateDate when the row is saved.
    QDateTime Updated(qint64 index) const { return updated_.at(Checked(index)); }
    void SetUpdated(qint64 index, const QDateTime& when) { updated_.at(Checked(index)) = when; }

    // The row of the bunk or person, whatever its marks; -1 when there is none.
    qint64 Find(qint64 holderId) const
    {
        for (qint64 i = 0; i < Count(); ++i)
            if (rows_[size_t(i)].HolderID() == holderId) return i;
        return -1;
    }

    // Empties the pane (a new event).
    void Clear()
    {
        rows_.clear();
        updated_.clear();
    }

    // What the event's save has to do, rows 0..Last() in order: a row without
    // Modified is left alone; Modified + Deleted removes the stored ticket, and
    // a row that was never stored (key 0) sends nothing; Modified alone inserts
    // (key 0) or updates.
    QList<TicketSaveStep> SaveSteps() const
    {
        QList<TicketSaveStep> steps;
        for (qint64 i = 0; i < Count(); ++i) {
            const Record& row = rows_[size_t(i)];
            if (!row.Modified) continue;
            if (row.Deleted) {
                if (row.Key() != 0) steps.append({i, TicketWrite::Remove, row.Key()});
            } else if (row.Key() == 0) {
                steps.append({i, TicketWrite::Insert, 0});
            } else {
                steps.append({i, TicketWrite::Update, row.Key()});
            }
        }
        return steps;
    }

    // Records that a step of SaveSteps() was carried out, so that saving again
    // (after the event's own row failed to save, say) neither inserts the row
    // twice nor removes it twice: a removed row forgets its key and stays marked;
    // an inserted row takes its new key (when one is known, newKey > 0) and an
    // updated one is no longer Modified. False, changing nothing, when the step
    // no longer matches its row.
    bool Saved(const TicketSaveStep& step, qint64 newKey = 0)
    {
        if (!InUse(step.Index)) return false;
        Record& row = rows_[size_t(step.Index)];
        if (!row.Modified || row.Key() != step.Key) return false;
        switch (step.Action) {
        case TicketWrite::Remove:
            if (!row.Deleted) return false;
            row.SetKey(0);
            return true;
        case TicketWrite::Insert:
            if (row.Deleted || newKey <= 0) return false;
            row.SetKey(newKey);
            row.Modified = false;
            return true;
        case TicketWrite::Update:
            if (row.Deleted) return false;
            row.Modified = false;
            return true;
        }
        return false;
    }

protected:
    // Appends a row (the arrays grow as needed); its index.
    qint64 Append(const Record& row, const QDateTime& when)
    {
        rows_.push_back(row);
        updated_.push_back(when);
        return Last();
    }
    void Replace(std::vector<Record> rows, std::vector<QDateTime> updated)
    {
        rows_ = std::move(rows);
        updated_ = std::move(updated);
    }
    Record& At(qint64 index) { return rows_[size_t(index)]; }
    QDateTime& UpdatedAt(qint64 index) { return updated_[size_t(index)]; }

private:
    size_t Checked(qint64 index) const
    {
        if (!InUse(index)) throw std::out_of_range("ticket row index out of range");
        return size_t(index);
    }

    std::vector<Record> rows_;
    std::vector<QDateTime> updated_;
};

// The bunk pane's rows.
class BunkTicketRows : public TicketRows<BtktRecord> {
public:
    // Reads the event's btkt rows with their bunks' names, in the bunks' display
    // order, unmarked. False after a failed query (reported), the rows as they were.
    bool Load(qint64 eventId);
    // Appends a row for a bunk that has none: key 0, Modified, the current user
    // and time, the name nameOf(bunkId) gives (asked only when the row is
    // appended). The new row's index, or -1 when the bunk has a row already.
    template <typename NameOf>
    qint64 Add(qint64 bunkId, NameOf&& nameOf)
    {
        if (Find(bunkId) >= 0) return -1;
        return AppendNew(bunkId, nameOf(bunkId));
    }
    // Marks the rows Modified and Deleted (marked ones stay marked); the user and
    // time of a bunk row are left as they were. Indexes not in use are passed
    // over. The number of rows marked.
    qint64 Remove(const QList<qint64>& indexes);

private:
    qint64 AppendNew(qint64 bunkId, const QString& name);
};

// The staff pane's rows.
class StaffTicketRows : public TicketRows<StktRecord> {
public:
    // Reads the event's stkt rows of active staff, by Level, Lastname, Firstname:
    // the name (Nickname alone when UseNickname is set, else Firstname Lastname),
    // the skill pair (the alternative-skill activity's pair when its level is not
    // lower than the activity's own; a missing skill reads 0), OutsideDept from
    // Data::UserDeptID, unmarked. False after a failed query, the rows as they were.
    bool Load(qint64 eventId);
    // Appends a row for a person that has none: key 0, Modified, the current user
    // and time, the person's name, type and skill pair in the event's activity
    // (its alternative is not consulted), Level = level when 1..3 else 1, Flagged
    // 1 or 0, OutsideDept false. The new row's index; -1 when the person has a
    // row already, has no staff row, or the query failed (reported).
    qint64 Add(qint64 staffId, qint64 eventId, qint64 level, bool flagged);
    // Writes the pane's level (kept when not 1..3, i.e. no level chosen) and flag
    // into the row, marks it Modified and stamps it. Rows outside the user's
    // departments are written too: the caller decides (the save question skips
    // them). False for an index not in use.
    bool Apply(qint64 index, qint64 level, bool flagged);
    // The pane's Update button: Apply to each row given, passing over rows
    // outside the user's departments. The last row written, -1 when none.
    qint64 ApplyToRows(const QList<qint64>& indexes, qint64 level, bool flagged);
    // Marks the rows Modified and Deleted and stamps them, passing over rows
    // outside the user's departments. The number of rows marked.
    qint64 Remove(const QList<qint64>& indexes);
    // Brings the rows back: a stored row takes Level, Flagged, UpdateBy and
    // UpdateDate from its stored ticket and loses both marks (a ticket deleted
    // meanwhile leaves the row unchanged); a row added in the editor is marked
    // Deleted and stays Modified, so the save never stores it. False, changing
    // nothing, when the query failed (reported).
    bool Restore(const QList<qint64>& indexes);
};

// The camper pane's rows.
class CamperTicketRows : public TicketRows<CtktRecord> {
public:
    // Reads the event's ctkt rows of active people with a bunk, by Lastname,
    // Firstname: the name "Firstname Lastname (Bunk)" (the bunk's name trimmed),
    // Choice, Hidden, NoShow, AutoSched, unmarked. False after a failed query,
    // the rows as they were.
    bool Load(qint64 eventId);
    // Appends a row for a camper that has none: key 0, Modified, the current user
    // and time, the name People::PersonName gives, Choice = choice when 1..3 else
    // 1, Hidden, NoShow, AutoSched 0. The new row's index, or -1 when the camper
    // has a row already.
    qint64 Add(qint64 camperStaffId, qint64 choice, bool hidden, bool noShow);
    // Writes the pane's choice (kept when not 1..3), hidden and no-show marks into
    // the row, marks it Modified and stamps it. False for an index not in use.
    bool Apply(qint64 index, qint64 choice, bool hidden, bool noShow);
    // The pane's Update button: Apply to each row given. The last row written, -1 when none.
    qint64 ApplyToRows(const QList<qint64>& indexes, qint64 choice, bool hidden, bool noShow);
    // Marks the rows Modified and Deleted and stamps them. The number of rows marked.
    qint64 Remove(const QList<qint64>& indexes);
    // As for staff, with Choice, Hidden, NoShow, UpdateBy and UpdateDate.
    bool Restore(const QList<qint64>& indexes);
};

}  // namespace Events
