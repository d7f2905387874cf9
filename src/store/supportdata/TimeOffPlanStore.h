#pragma once
// The time-off plans (table timeoffplan) as the plan editor loads, saves,
// adds and deletes them, with their entries (table timeoffentry), which the
// editor changes in memory and the plan's save writes in its own transaction.
//
// Changing plans and entries needs both the update and the administrator
// right; the save, the addition and the deletion check them themselves.

#include "model/Lists.h"
#include "recordeditor/RecordEditor.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace Data {
class SaveRefusal;
}

namespace TimeOffPlanStore {

// The update and the administrator right together.
bool MayChange();

// The activity-locations of the time-off activities (act.Off not 0), each
// with its activity and location name, in the server's order. False after a
// failed query (reported).
bool TimeOffPlaces(QList<Lists::ListRow>& rows);

// What a typed entry date gives: the day of camp it names (none for a text
// that does not read as a date; an empty text reads as today) and the label
// under the field: the weekday, "Not in camp" or "Invalid".
struct EntryDay {
    std::optional<qint64> DayOfCamp;
    QString Label;
};
EntryDay ReadEntryDate(const QString& text, const QDate& today);

// "<activity> <location> <Ddd M/d/yyyy> <period>": how the list and the
// journal name an entry.
QString EntryDescription(const Lists::TimeOffEntryRecord& entry);

// The entries of the plan shown, edited in memory. Element i is row i of the
// entry list. Nothing is written before the plan is saved.
class PendingEntries {
public:
    // Entries that may be added after a load before the plan is saved again.
    static constexpr qint64 kRoom = 100;

    std::vector<Lists::TimeOffEntryRecord> Rows;
    std::vector<QDateTime> Dates;   // under the same index: the entry's last change

    // The last index in use; -1 for none.
    qint64 LastEntry() const { return qint64(Rows.size()) - 1; }
    // The highest index an entry may take: the stored entries + 100 after a
    // load or a save; -1 with no plan shown.
    qint64 TopIndex() const { return top_; }
    bool Full() const { return LastEntry() >= top_; }
    // Any entry marked for the next save.
    bool Pending() const;

    // The plan's entries by day of camp and the periods' display order,
    // unmarked (an entry whose period is gone is left out). False after a
    // failed query (reported); the entries then stay as they were.
    bool Load(qint64 planId);
    // No plan: no entries and no room.
    void Clear();

    // The entry commands. Each tells its own refusal ("Select an entry", the
    // room used up, no activity/location or period chosen) and then changes
    // nothing. An index of -1 means no entry is selected.
    //
    // A new entry, marked; its index, or -1 when refused.
    qint64 Add(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, const QDateTime& now);
    // The entry takes the values, marked; its deletion mark stays.
    bool Update(qint64 index, qint64 actLocId, qint64 dayOfCamp, qint64 periodId, const QDateTime& now);
    bool MarkDeleted(qint64 index);
    // Takes the pending change back: a stored entry is read afresh (one gone
    // meanwhile is marked for removal), one never stored is marked for
    // removal. False when refused or after a failed read (reported).
    bool Restore(qint64 index);

    // The list's text of the entry: its description ("[New]" without an
    // activity/location), then " (Update)" or " (Delete)" when marked.
    QString RowText(qint64 index) const;

    // Called by the plan's save inside its transaction: writes the marked
    // entries in index order, each journalled first ("U" before a change,
    // "D" before a removal). False ends the save unwritten.
    bool Write(qint64 planId, Data::SaveRefusal& refusal);
    // After the save's commit: new keys into their entries, removed entries
    // out, every mark cleared, the room counted anew.
    void Settle();

private:
    qint64 top_ = -1;
    std::vector<std::pair<size_t, qint64>> newKeys_;   // from Write, for Settle
};

// The record table of the plan editor with its pending entries.
class PlanEditor {
public:
    PlanEditor();
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    PendingEntries Entries;
    const RecordEditor::RecordTable& Table() const { return table_; }

private:
    RecordEditor::RecordTable table_;
};

}  // namespace TimeOffPlanStore
