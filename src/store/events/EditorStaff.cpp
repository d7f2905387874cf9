/*
 * Carries out the bunk and staff panes' commands on the ticket rows an open editor holds in
 * memory. Adding, updating and removing go through Btkt and Stkt and tick the pane's mark; adding
 * and updating also move BtktIndex or StktIndex. A change still in the staff controls is known by
 * StktModified, and SettleStaffEdit must run while StktIndex still points at the row being left.
 * The text functions only read the rows, and the report functions store through People at once.
 */
#include "events/EditorStaff.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "events/EditorAccess.h"
#include "model/Departments.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"

#include <QVariant>

namespace Events {

namespace {

// Person types of the staff list.
constexpr qint64 kTypeSeniorTrainee = 12;
constexpr qint64 kTypeJuniorTrainee = 13;
constexpr qint64 kTypeCamper = 14;
// Types from 10 up get no skill text in StaffRowText; the three types above all lie past this
// bound.
constexpr qint64 kFirstCamperType = 10;

const QString kDeleteMark = QStringLiteral(" (Delete)");

}  // namespace

// ---------------------------------------------------------------- bunk pane

qint64 AddEditorBunks(EventEditorModel& editor, const QList<qint64>& bunkIds)
{
    qint64 appended = 0;
    for (qint64 bunkId : bunkIds) {
        // Reset before the checks that can skip an id, so the index speaks for the last id alone:
        // with ids 5 and 0, row 5 may be appended and BtktIndex still ends at -1.
        editor.BtktIndex = -1;
        if (bunkId <= 0) continue;
        const qint64 row = editor.Btkt.Add(bunkId, [](qint64 id) { return GetBunkName(id); });
        if (row < 0) continue;
        editor.BtktIndex = row;
        ++appended;
    }
    if (appended > 0) editor.SetMark(EditorMark::Bunks, true);
    return appended;
}

bool RemoveEditorBunks(EventEditorModel& editor, const QList<qint64>& rows)
{
    if (rows.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select a ") + Data::BunkWord, QString(), QString(), QString(), QString(),
                   1);
        return false;
    }
    editor.Btkt.Remove(rows);
    editor.SetMark(EditorMark::Bunks, true);
    return true;
}

QStringList BunkListTexts(const EventEditorModel& editor, qint64* count)
{
    QStringList texts;
    qint64 kept = 0;
    // Last() is an index, not a count, hence the <= here and in StaffCaption.
    for (qint64 i = 0; i <= editor.Btkt.Last(); ++i) {
        const BtktRecord& row = editor.Btkt[i];
        if (row.Deleted) {
            texts << row.GetName() + kDeleteMark;
        } else {
            texts << row.GetName();
            ++kept;
        }
    }
    if (count) *count = kept;
    return texts;
}

QString BunkCaption(qint64 count)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? Data::BunkWord : Data::BunkWordPlural);
}

// ---------------------------------------------------------------- staff lists

QString StaffRowText(const StktRecord& row)
{
    QString text = row.GetName();
    switch (row.StaffType) {
    case kTypeCamper: text += QStringLiteral(" (Camper!)"); break;
    case kTypeSeniorTrainee: text += QStringLiteral(" (") + Data::CITWord + QLatin1Char(')'); break;
    case kTypeJuniorTrainee: text += QStringLiteral(" (") + Data::CAWord + QLatin1Char(')'); break;
    default: break;
    }
    // Levels 2 and 3 get an indicator; level 1 shows nothing. A person of type 5 with level 1,
    // skill 3 and interest 0 therefore reads as the name and " (3)".
    if (row.Level == 2 || row.Level == 3) text += StktLevelIndicator(row.Level);
    // The interest follows the level as "-" or "+" only: a neutral interest's
    // "0" after the level would read as a two-digit level ("(00)").
    if (row.StaffType < kFirstCamperType)
        text += QStringLiteral(" (") + QString::number(row.SkillLevel) +
                (row.SkillInterest == 0 ? QString() : People::InterestMark(row.SkillInterest, 0)) + QLatin1Char(')');
    if (row.Deleted) text += kDeleteMark;
    return text;
}

QString StaffCaption(const EventEditorModel& editor)
{
    qint64 staff = 0, senior = 0, junior = 0;
    for (qint64 i = 0; i <= editor.Stkt.Last(); ++i) {
        const StktRecord& row = editor.Stkt[i];
        if (row.Deleted) continue;
        // Any type not named here counts as staff, 10 and 11 included. Two rows of type 1, one of
        // type 13 and one of type 14 give "2 Staff, 1 " and the junior word; the camper is left
        // out.
        switch (row.StaffType) {
        case kTypeSeniorTrainee: ++senior; break;
        case kTypeJuniorTrainee: ++junior; break;
        case kTypeCamper: break;
        default: ++staff; break;
        }
    }
    QString caption = QString::number(staff) + QStringLiteral(" Staff");
    if (senior > 0) caption += QStringLiteral(", ") + QString::number(senior) + QLatin1Char(' ') + Plural(Data::CITWord, senior);
    if (junior > 0) caption += QStringLiteral(", ") + QString::number(junior) + QLatin1Char(' ') + Plural(Data::CAWord, junior);
    return caption;
}

// ---------------------------------------------------------------- staff edits

qint64 UpdateEditorStaff(EventEditorModel& editor, const QList<qint64>& rows, const StaffPaneChoice& choice)
{
    // A level outside 1 to 3 means that each row keeps its own. With no level and an untouched
    // flag box there is nothing to write.
    const bool levelChosen = choice.Level >= 1 && choice.Level <= 3;
    if (!levelChosen && !choice.FlagTouched) return -1;
    qint64 last = -1;
    for (qint64 i : rows) {
        if (!editor.Stkt.InUse(i)) continue;
        StktRecord& row = editor.Stkt[i];
        if (row.OutsideDept) continue;
        const qint64 level = levelChosen ? choice.Level : row.Level;
        const bool flagged = choice.FlagTouched ? choice.Flagged : row.Flagged != 0;
        // Compared by effect, the flag as set or not set. With level 2 chosen and the box
        // untouched, rows at levels 1 and 2 lead to one write, and the returned index is that of
        // the first.
        if (level == row.Level && flagged == (row.Flagged != 0)) continue;
        // Apply takes the flag as a bool, which would flatten a stored number other than 0 or 1,
        // so the number is kept here and put back below.
        const qint64 storedFlag = row.Flagged;
        editor.Stkt.Apply(i, level, flagged);
        // A flag the user left alone keeps its stored value exactly.
        if (!choice.FlagTouched) row.Flagged = storedFlag;
        last = i;
    }
    if (last >= 0) {
        editor.StktIndex = last;
        editor.SetMark(EditorMark::Staff, true);
    }
    return last;
}

PendingStaffEdit SettleStaffEdit(EventEditorModel& editor, const StaffPaneChoice& choice)
{
    if (!editor.StktModified) return PendingStaffEdit::None;
    // Cleared before the checks and the question, so that no way out of this function leaves the
    // edit pending.
    editor.StktModified = false;
    const qint64 index = editor.StktIndex;
    if (!editor.Stkt.InUse(index) || editor.Stkt[index].OutsideDept) return PendingStaffEdit::Dropped;
    const int answer =
        MessageBox(kIconQuestion, QStringLiteral("Do you want to save changes to ") + editor.Stkt[index].GetName() +
                                      QLatin1Char('?'),
                   QString(), QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1);
    // Only button 1 saves; any other answer drops the edit. Saved is returned even when the choice
    // equals the row and the update writes nothing.
    if (answer != 1) return PendingStaffEdit::Dropped;
    UpdateEditorStaff(editor, {index}, choice);
    editor.StktIndex = index;
    return PendingStaffEdit::Saved;
}

StaffAddResult AddEditorStaff(EventEditorModel& editor, const QList<qint64>& staffIds, const StaffPaneChoice& choice)
{
    StaffAddResult result;
    // Checked once, ahead of the loop, so the user sees one message instead of one per person.
    // This way out leaves the staff mark, StktIndex and StktModified untouched.
    if (!EditorMayEdit(editor)) {
        SayEditorMayNotEdit(editor);
        result.Refused = staffIds.size();
        return result;
    }
    for (qint64 staffId : staffIds) {
        editor.StktIndex = -1;
        // Someone already on the event (whatever the row's marks) is neither
        // asked about nor added a second time.
        if (staffId <= 0 || editor.Stkt.Find(staffId) >= 0) continue;
        // Comes before the eligibility check, so nobody is asked about a person who would be
        // refused anyway.
        if (!Departments::PersonInUserDept(staffId)) {
            MessageBox(kIconCaution, People::PersonName(staffId) + QStringLiteral(" is not in your department."),
                       QStringLiteral("Only staff of your department can be added to the event."), QString(),
                       QString(), QString(), 1);
            ++result.Refused;
            continue;
        }
        // CheckMessage holds the reasons from this check and is shared, so it has to be read
        // before another check runs.
        if (!CanScheduleStaff(staffId, editor.EventID)) {
            // Cancel (and so Escape) skips the person.
            const int answer = MessageBox(kIconQuestion,
                                          People::PersonName(staffId) + QStringLiteral(": ") + CheckMessage.trimmed(),
                                          QStringLiteral("Add anyway?"), QStringLiteral("Add Staff"), QString(),
                                          QStringLiteral("Cancel"), 1);
            if (answer != 1) {
                ++result.Declined;
                continue;
            }
        }
        const qint64 row = editor.Stkt.Add(staffId, editor.EventID, choice.Level, choice.Flagged);
        if (row < 0) continue;
        editor.StktIndex = row;
        ++result.Appended;
    }
    // Reached even when everyone was skipped or declined, so the mark is ticked with Appended at
    // 0, unlike in AddEditorBunks.
    editor.SetMark(EditorMark::Staff, true);
    editor.StktModified = false;
    return result;
}

qint64 RemoveEditorStaff(EventEditorModel& editor, const QList<qint64>& rows)
{
    if (!EditorMayEdit(editor)) {
        SayEditorMayNotEdit(editor);
        return 0;
    }
    const qint64 marked = editor.Stkt.Remove(rows);
    if (marked > 0) editor.SetMark(EditorMark::Staff, true);
    return marked;
}

bool RestoreEditorStaff(EventEditorModel& editor, const QList<qint64>& rows)
{
    const bool restored = editor.Stkt.Restore(rows);
    // The staff mark is not cleared along with the pending edit, as other rows may still hold
    // changes.
    if (restored) editor.StktModified = false;
    return restored;
}

// ---------------------------------------------------------------- reports

qint64 ReportMissingStaff(const EventEditorModel& editor, const QList<qint64>& rows)
{
    // Answering No gives -1, which a caller can tell from 0: Yes was chosen but no report was
    // stored.
    if (MessageBox(kIconQuestion, QStringLiteral("Report selected staff as missing?"), QString(),
                   QStringLiteral("Yes"), QString(), QStringLiteral("No"), 1) != 1)
        return -1;
    qint64 stored = 0;
    // InUse has to be tested before the row is read. A report that fails is not counted and does
    // not stop the ones after it.
    for (qint64 i : rows)
        if (editor.Stkt.InUse(i) && People::ReportMissingPerson(editor.EventID, editor.Stkt[i].StaffID, false) > 0)
            ++stored;
    return stored;
}

qint64 ReportExtraStaff(qint64 eventId, const QList<qint64>& staffIds)
{
    qint64 stored = 0;
    // The last argument tells the two kinds of report apart: true for an extra person here, false
    // for a missing one above.
    for (qint64 staffId : staffIds)
        if (staffId > 0 && People::ReportMissingPerson(eventId, staffId, true) > 0) ++stored;
    return stored;
}

void ShowMissingPersonsWindow()
{
    People::ShowMissingPersons(true);
    // Read after the call, since the flag tells whether the window came up.
    if (!People::MissingPersonsShown) ShowWindowNotAvailable(QStringLiteral("Missing Persons"));
}

}  // namespace Events
