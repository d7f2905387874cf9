#include "events/EventEditorSave.h"

#include "data/ChangeFeed.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "events/EditorAccess.h"
#include "events/EditorGroup.h"
#include "events/EditorRefusal.h"
#include "events/EventEditorModel.h"
#include "model/EventChanges.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "session/Globals.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <vector>

namespace Events {

namespace {

using Data::Id;

const QString kSeparator = QStringLiteral("; ");

// A refusal of the save's own, shown as a stop box.
void Refuse(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

// The one stored row of the table with that key; false after a failed query.
// found tells whether the row exists.
bool ReadRow(Data::RowSet& rows, const QString& table, const QString& keyColumn, qint64 key, bool& found)
{
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` WHERE `") + keyColumn +
                             QStringLiteral("`=?"),
                         {Id(key)}))
        return false;
    found = !rows.AfterLastRow();
    return true;
}

// The phrase of a staff level; nothing for a level outside 0 to 3.
QString LevelPhrase(qint64 level)
{
    switch (level) {
    case 0:
    case 1: return QStringLiteral("Primary; ");
    case 2: return QStringLiteral("Secondary; ");
    case 3: return QStringLiteral("Assist; ");
    default: return QString();
    }
}

// A camper number as the change text quotes it: as typed, or the number
// itself when no text was recorded.
QString TypedText(const QString& typed, double value)
{
    return typed.isEmpty() ? QString::number(value) : typed;
}

// One save's work inside its transaction. Each step returns false when the
// save must end; the transaction then rolls everything back.
class EventSave {
public:
    EventSave(EventEditorModel& model, Data::Transaction& transaction, SaveRefusal& refusal)
        : m_(model), tx_(transaction), refusal_(refusal)
    {
    }

    bool Run();
    // The failure was a refusal that explains itself (it says that nothing was saved).
    bool Explained() const { return explained_; }
    // The bunks and people of new or changed tickets that another user had
    // deleted meanwhile: their rows were not written (and are dropped).
    const QStringList& Gone() const { return gone_; }

private:
    bool Ok() const { return !tx_.Failed(); }
    // Ends the save with a refusal, told once the transaction has ended.
    bool Explain(const QString& message, const QString& explanation = QString())
    {
        refusal_.Set(message, explanation);
        explained_ = true;
        return false;
    }
    // Ends the save because another user saved the event since the editor loaded it.
    bool ChangedMeanwhile()
    {
        refusal_.SetChangedRow(QStringLiteral("event"), QStringLiteral("EventID"), m_.EventID,
                               QStringLiteral("Cannot save this event because it has been changed by "),
                               QStringLiteral("This event no longer exists"),
                               QStringLiteral("Nothing was saved. Your changes stay in this editor; open the event "
                                              "again to see the other user's changes."));
        explained_ = true;
        return false;
    }

    bool ActivityLocation(Data::RowSet& event, QString& text);
    bool Bunks();
    bool Staff();
    bool Campers();
    bool SignupUnits();

    // Writes one bunk or staff ticket row: a new one (key 0, or a row gone
    // meanwhile) is inserted first. The row's key afterwards in key, 0 on failure.
    bool WriteBunk(qint64 index, qint64& key);
    bool WriteStaff(qint64 index, qint64& key);
    bool WriteCamper(qint64 index, bool& written);
    bool AddNewCamper(qint64 index, qint64& key);
    // Whether the bunk or person (ItemType::Bunk, ItemType::Staff) of a ticket
    // row still exists, its row locked until the save ends; one that is gone
    // is named in Gone() and its ticket row dropped from the pane.
    template <typename Record>
    bool HolderThere(qint64 itemType, Record& row, bool& there);

    EventEditorModel& m_;
    Data::Transaction& tx_;
    SaveRefusal& refusal_;
    bool explained_ = false;
    QString shortDescription_;  // the event as it was stored, for the ticket texts
    QStringList gone_;
};

template <typename Record>
bool EventSave::HolderThere(qint64 itemType, Record& row, bool& there)
{
    if (!LockTicketHolder(itemType, row.HolderID(), there)) return false;
    if (there) return true;
    gone_ << row.GetName();
    // Dropped: marked removed without a key, so that saving again sends nothing.
    row.Deleted = true;
    row.Modified = true;
    row.SetKey(0);
    return true;
}

bool EventSave::Run()
{
    Data::RowSet event;
    bool found = false;
    if (!ReadRow(event, QStringLiteral("event"), QStringLiteral("EventID"), m_.EventID, found)) return false;
    if (!found)
        return Explain(QStringLiteral("This event no longer exists"),
                       QStringLiteral("Another user has deleted it since it was opened. Nothing was saved."));
    // An editor loaded before another user's save is refused before any work;
    // the write itself checks again (another user may save in between).
    if (event.Column(QStringLiteral("Seq")).IntegerValue() != m_.Seq) return ChangedMeanwhile();

    // The cached quality goes; it is computed again when next needed.
    if (!ClearEventQuality(ItemType::Event, m_.EventID) || !Ok()) return false;

    // The one access rule, on the event as it is stored now.
    const qint64 dept = EventDepartment(m_.EventID);
    if (dept < 0) return false;
    if (!EditorMayChange(dept))
        return Explain(QStringLiteral("You may not change this event"),
                       QStringLiteral("Changing it needs the update right and an activity of your department. "
                                      "Nothing was saved."));

    // Described before anything is written: the event as it was.
    QString text = QStringLiteral("Updated Event ") + EventDescription(m_.EventID, 1, true, true) + kSeparator;
    shortDescription_ = EventDescription(m_.EventID, 1, false, true);
    if (!Ok()) return false;
    event.Edit();

    // 1. activity-location or custom description
    if (m_.Marked(EditorMark::ActLoc) && !ActivityLocation(event, text)) return false;

    // 2. event type (a custom event may have none chosen: nothing to write then)
    if (m_.Marked(EditorMark::EType) && m_.ETypeChosen &&
        m_.Shown.ETypeID != event.Column(QStringLiteral("ETypeID")).IntegerValue()) {
        text += QStringLiteral("Event Type: ") + m_.ShownTexts.EType + kSeparator;
        event.SetColumn(QStringLiteral("ETypeID"), Id(m_.Shown.ETypeID));
    }
    // 3. week
    if (m_.Marked(EditorMark::Week) && m_.Shown.Week != event.Column(QStringLiteral("Week")).IntegerValue()) {
        text += QStringLiteral("Week: ") + m_.ShownTexts.Week + kSeparator;
        event.SetColumn(QStringLiteral("Week"), Id(m_.Shown.Week));
    }
    // 4. day of the week
    if (m_.Marked(EditorMark::Day) && m_.Shown.Day != event.Column(QStringLiteral("Day")).IntegerValue()) {
        text += QStringLiteral("Day: ") + m_.ShownTexts.Day + kSeparator;
        event.SetColumn(QStringLiteral("Day"), Id(m_.Shown.Day));
    }
    // 5. date
    if (m_.Marked(EditorMark::DayOfCamp) && m_.DayOfCamp != event.Column(QStringLiteral("DayOfCamp")).IntegerValue()) {
        text += QStringLiteral("Day of Camp: ") + QString::number(m_.DayOfCamp) + kSeparator;
        event.SetColumn(QStringLiteral("DayOfCamp"), Id(m_.DayOfCamp));
    }
    // 6. period
    if (m_.Marked(EditorMark::Period) && m_.Shown.PeriodID != event.Column(QStringLiteral("PeriodID")).IntegerValue()) {
        text += QStringLiteral("Period: ") + m_.ShownTexts.Period + kSeparator;
        event.SetColumn(QStringLiteral("PeriodID"), Id(m_.Shown.PeriodID));
    }
    // 7. continuation: only a change of state counts, and continuing needs an
    // event to continue into.
    if (m_.Marked(EditorMark::Continues)) {
        const bool stored = event.Column(QStringLiteral("ChainEventID")).IntegerValue() != 0;
        if (m_.Shown.Continues && !stored && m_.ChainEventID != 0) {
            text += QStringLiteral("Event Continues to next Period; ");
            event.SetColumn(QStringLiteral("ChainEventID"), Id(m_.ChainEventID));
        } else if (!m_.Shown.Continues && stored) {
            text += QStringLiteral("Event does not Continue to next Period; ");
            event.SetColumn(QStringLiteral("ChainEventID"), Id(0));
        }
    }

    // 8 to 11. tickets, in the order bunks, staff, campers, then sign-up units.
    if (m_.Marked(EditorMark::Bunks) && !Bunks()) return false;
    if (m_.Marked(EditorMark::Staff) && !Staff()) return false;
    if (m_.Marked(EditorMark::Campers) && !Campers()) return false;
    if (!SignupUnits()) return false;

    // 12 to 14. flags
    const auto flag = [&](EditorMark mark, const char* column, bool value, const QString& on, const QString& off) {
        if (!m_.Marked(mark)) return;
        if (value == event.Column(QLatin1String(column)).BooleanValue()) return;
        text += value ? on : off;
        event.SetColumn(QLatin1String(column), Id(NormalizeBoolean(value)));
    };
    flag(EditorMark::Hidden, "HiddenEvent", m_.Shown.HiddenEvent, QStringLiteral("Event is Hidden; "),
         QStringLiteral("Event is not Hidden; "));
    flag(EditorMark::Temporary, "TempEvent", m_.Shown.TempEvent, QStringLiteral("Event is Temporary; "),
         QStringLiteral("Event is not Temporary; "));
    flag(EditorMark::SecretSignup, "SecretSignup", m_.Shown.SecretSignup, QStringLiteral("Secret Signup; "),
         QStringLiteral("Secret Signup; "));

    // 15. sign-up description, when the user chose another one
    if (m_.SignupDescTouched && m_.SignupDescChosen &&
        m_.Shown.SignupDescID != event.Column(QStringLiteral("SignupDescID")).IntegerValue()) {
        text += QStringLiteral("Signup Description: ") + m_.ShownTexts.SignupDesc + kSeparator;
        event.SetColumn(QStringLiteral("SignupDescID"), Id(m_.Shown.SignupDescID));
    }

    // 16 to 18. camper numbers: the whole number that is stored is compared, so
    // a fraction typed does not count as a change on every later save.
    if (m_.Marked(EditorMark::MinMaxTarget)) {
        const auto number = [&](const char* column, const QString& label, double typed, const QString& typedText) {
            const qint64 whole = qint64(std::trunc(typed));
            if (whole == event.Column(QLatin1String(column)).IntegerValue()) return;
            text += label + TypedText(typedText, typed) + kSeparator;
            event.SetColumn(QLatin1String(column), Id(whole));
        };
        number("MinCampers", QStringLiteral("Min Campers: "), m_.TypedMinCampers, m_.ShownTexts.MinCampers);
        number("MaxCampers", QStringLiteral("Max Campers: "), m_.TypedMaxCampers, m_.ShownTexts.MaxCampers);
        number("TargetCampers", QStringLiteral("Target Campers: "), m_.TypedTargetCampers,
               m_.ShownTexts.TargetCampers);
    }

    // 19. camper gender, when its mark is set
    if (m_.Marked(EditorMark::Gender) &&
        m_.Shown.GenderCamper != event.Column(QStringLiteral("GenderCamper")).IntegerValue()) {
        text += QStringLiteral("Camper Gender: ") + GenderText(m_.Shown.GenderCamper, true) + kSeparator;
        event.SetColumn(QStringLiteral("GenderCamper"), Id(m_.Shown.GenderCamper));
    }

    // 20. notes (letter case counts: a corrected capital is a change)
    if (m_.Marked(EditorMark::Notes) && m_.Shown.Notes != event.Column(QStringLiteral("Notes")).StringValue()) {
        text += QStringLiteral("Notes Changed; ");
        event.SetColumn(QStringLiteral("Notes"), m_.Shown.Notes);
    }

    text.chop(2);
    WriteLog(1, ItemType::Event, QStringLiteral("U"), m_.EventID, text);
    if (!Ok()) return false;

    // Written only over the Seq the editor loaded, checked in the same statement.
    switch (Data::SaveRecordIfUnchanged(event, m_.Seq)) {
    case Data::GuardedWrite::Written: break;
    case Data::GuardedWrite::ChangedMeanwhile: return ChangedMeanwhile();
    case Data::GuardedWrite::Failed: return false;
    }
    if (!Ok()) return false;
    event.Close();
    m_.Seq += 1;

    // The group's lock, with its own Seq check; a refusal ends the whole save.
    if (m_.GroupID != 0 && m_.Marked(EditorMark::Locked) && m_.Shown.Locked != m_.O_Locked) {
        // The lock's refusal says why; the user is then told that nothing was saved.
        if (!WriteGroupLock(m_, refusal_)) return false;
        m_.O_Locked = m_.Shown.Locked;  // stored now: a second save leaves the group alone
    }
    return Ok();
}

bool EventSave::ActivityLocation(Data::RowSet& event, QString& text)
{
    if (m_.IsCustom) {
        if (m_.Shown.Custom == event.Column(QStringLiteral("Custom")).StringValue()) return true;
        text += QStringLiteral("Custom Event: ") + m_.Shown.Custom + kSeparator;
        event.SetColumn(QStringLiteral("Custom"), m_.Shown.Custom);
        event.SetColumn(QStringLiteral("ActLocID"), Id(0));
        event.SetColumn(QStringLiteral("ActID"), Id(0));
        return true;
    }
    event.SetColumn(QStringLiteral("Custom"), QString());
    const qint64 actLocId = m_.Shown.ActLocID;
    if (actLocId == event.Column(QStringLiteral("ActLocID")).IntegerValue()) return true;

    // The activity of the chosen activity-location, read now, with its
    // department: the access rule holds for the event as it will be too.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT actloc.ActID, IFNULL(act.DeptID, 0) AS DeptID FROM actloc "
                                        "LEFT JOIN act ON act.ActID=actloc.ActID WHERE actloc.ActLocID=?"),
                         {Id(actLocId)}))
        return false;
    if (rows.AfterLastRow())
        return Explain(QStringLiteral("The activity and location ") + m_.ShownTexts.ActLoc +
                           QStringLiteral(" no longer exists"),
                       QStringLiteral("Choose another one. Nothing was saved."));
    const qint64 actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
    if (!EditorMayChange(rows.Column(QStringLiteral("DeptID")).IntegerValue()))
        return Explain(QStringLiteral("You may not move this event to ") + m_.ShownTexts.ActLoc,
                       QStringLiteral("Its activity belongs to another department. Nothing was saved."));

    text += QStringLiteral("Activity/Location: ") + m_.ShownTexts.ActLoc + kSeparator;
    event.SetColumn(QStringLiteral("ActLocID"), Id(actLocId));
    event.SetColumn(QStringLiteral("ActID"), Id(actId));
    m_.ActID = actId;
    return true;
}

// ---------------------------------------------------------------- tickets

bool EventSave::Bunks()
{
    for (const TicketSaveStep& step : m_.Btkt.SaveSteps()) {
        if (step.Action == TicketWrite::Remove) {
            RemoveBunkTicket(step.Key);
            if (!Ok()) return false;
            m_.Btkt.Saved(step);
            continue;
        }
        bool there = false;
        if (!HolderThere(ItemType::Bunk, m_.Btkt[step.Index], there)) return false;
        if (!there) continue;
        qint64 key = step.Key;
        if (!WriteBunk(step.Index, key)) return false;
        BtktRecord& row = m_.Btkt[step.Index];
        row.BtktID = key;
        row.Modified = false;
    }
    return true;
}

bool EventSave::WriteBunk(qint64 index, qint64& key)
{
    const BtktRecord& row = m_.Btkt[index];
    Data::RowSet rows;
    bool found = false;
    if (key != 0 && !ReadRow(rows, QStringLiteral("btkt"), QStringLiteral("BtktID"), key, found)) return false;
    // A ticket removed meanwhile by another user is put back as the user has it.
    const bool isNew = !found;
    if (isNew) {
        key = Data::NewRecord(ItemType::Btkt);
        if (key == 0 || !Ok()) return false;
        if (!ReadRow(rows, QStringLiteral("btkt"), QStringLiteral("BtktID"), key, found) || !found) return false;
    }
    const QString text = (isNew ? QStringLiteral("Added ") + Data::BunkWord + QStringLiteral(" to Event ")
                                : QStringLiteral("Updated ") + Data::BunkWord + QStringLiteral(" in Event ")) +
                         shortDescription_;
    WriteLog(1, ItemType::Btkt, QStringLiteral("U"), key, text);
    Data::RecordChanged(ItemType::Event, m_.EventID, ItemType::Btkt);  // a new ticket's image has no event yet
    if (!Ok()) return false;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(m_.EventID));
    rows.SetColumn(QStringLiteral("BunkID"), Id(row.BunkID));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(row.UpdateBy));
    rows.SetColumn(QStringLiteral("UpdateDate"), m_.Btkt.Updated(index));
    return Data::SaveRecord(rows) && Ok();
}

bool EventSave::Staff()
{
    for (const TicketSaveStep& step : m_.Stkt.SaveSteps()) {
        if (step.Action == TicketWrite::Remove) {
            // Under a department restriction the ticket of a person outside it
            // is not removed (the pane does not offer it): the row stays marked.
            if (Data::UserDeptID != 0 && m_.Stkt[step.Index].DeptLocked()) continue;
            DeleteStaffTicket(step.Key);
            if (!Ok()) return false;
            m_.Stkt.Saved(step);
            continue;
        }
        bool there = false;
        if (!HolderThere(ItemType::Staff, m_.Stkt[step.Index], there)) return false;
        if (!there) continue;
        qint64 key = step.Key;
        if (!WriteStaff(step.Index, key)) return false;
        StktRecord& row = m_.Stkt[step.Index];
        row.StktID = key;
        row.Modified = false;
    }
    return true;
}

bool EventSave::WriteStaff(qint64 index, qint64& key)
{
    const StktRecord& row = m_.Stkt[index];
    Data::RowSet rows;
    bool found = false;
    if (key != 0 && !ReadRow(rows, QStringLiteral("stkt"), QStringLiteral("StktID"), key, found)) return false;
    const bool isNew = !found;
    if (isNew) {
        key = Data::NewRecord(ItemType::Stkt);
        if (key == 0 || !Ok()) return false;
        if (!ReadRow(rows, QStringLiteral("stkt"), QStringLiteral("StktID"), key, found) || !found) return false;
    }
    QString text = (isNew ? QStringLiteral("Added Staff to Event ") : QStringLiteral("Updated Staff in Event ")) +
                   shortDescription_ + kSeparator;
    if (rows.Column(QStringLiteral("Level")).IntegerValue() != row.Level) text += LevelPhrase(row.Level);
    if (rows.Column(QStringLiteral("Flagged")).IntegerValue() != row.Flagged)
        text += Data::StktFlaggedWord + QStringLiteral(": ") + Globals::YesNo(row.Flagged != 0) + kSeparator;
    WriteLog(1, ItemType::Stkt, QStringLiteral("U"), key, text);
    Data::RecordChanged(ItemType::Event, m_.EventID, ItemType::Stkt);
    if (!Ok()) return false;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(m_.EventID));
    rows.SetColumn(QStringLiteral("StaffID"), Id(row.StaffID));
    rows.SetColumn(QStringLiteral("Level"), Id(row.Level));
    rows.SetColumn(QStringLiteral("Flagged"), Id(row.Flagged));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(row.UpdateBy));
    rows.SetColumn(QStringLiteral("UpdateDate"), m_.Stkt.Updated(index));
    return Data::SaveRecord(rows) && Ok();
}

bool EventSave::Campers()
{
    for (const TicketSaveStep& step : m_.Ctkt.SaveSteps()) {
        switch (step.Action) {
        case TicketWrite::Remove:
            // The camper's tickets on the events this one continues into stay.
            RemoveCamperTicket(step.Key, false);
            if (!Ok()) return false;
            m_.Ctkt.Saved(step);
            break;
        case TicketWrite::Insert: {
            qint64 key = 0;
            if (!AddNewCamper(step.Index, key)) return false;
            if (key > 0) m_.Ctkt.Saved(step, key);
            break;
        }
        case TicketWrite::Update: {
            bool written = false;
            if (!WriteCamper(step.Index, written)) return false;
            if (written) {
                m_.Ctkt.Saved(step);
            } else {
                // Removed meanwhile by another user: added again, as the user has it.
                qint64 key = 0;
                if (!AddNewCamper(step.Index, key)) return false;
                if (key > 0) {
                    CtktRecord& row = m_.Ctkt[step.Index];
                    row.CtktID = key;
                    row.Modified = false;
                }
            }
            break;
        }
        }
    }
    return true;
}

// A new camper goes through the event operations' own rules (overlays,
// continuations); the ticket made on this event then takes the no-show mark.
// key: the camper's ticket on the event afterwards; 0 when the rules kept the
// camper off.
bool EventSave::AddNewCamper(qint64 index, qint64& key)
{
    const CtktRecord& row = m_.Ctkt[index];
    const QString ticketsSql =
        QStringLiteral("SELECT CtktID FROM ctkt WHERE EventID=? AND CamperStaffID=? ORDER BY CtktID");
    Data::RowSet before;
    if (!Data::SQLSelect(before, ticketsSql, {Id(m_.EventID), Id(row.CamperStaffID)})) return false;
    QSet<qint64> held;
    for (; !before.AfterLastRow(); before.MoveNext()) held.insert(before.Column(0).IntegerValue());

    const qint64 choice = row.Choice >= 1 && row.Choice <= 3 ? row.Choice : 1;
    const Outcome added = AddCamperTicket(m_.EventID, row.CamperStaffID, row.Hidden, quint8(choice), kAutoSchedByHand);
    if (!Ok()) return false;
    if (added == Outcome::Gone) {
        // The camper was deleted meanwhile (told by the add): the row goes.
        CtktRecord& dropped = m_.Ctkt[index];
        dropped.Deleted = true;
        dropped.Modified = true;
        dropped.SetKey(0);
        key = 0;
        return true;
    }

    Data::RowSet after;
    if (!Data::SQLSelect(after, ticketsSql, {Id(m_.EventID), Id(row.CamperStaffID)})) return false;
    key = 0;
    for (; !after.AfterLastRow(); after.MoveNext()) {
        const qint64 id = after.Column(0).IntegerValue();
        if (!held.contains(id)) key = id;
    }
    if (key == 0) {
        // Not added: the camper already holds a visible ticket (the row stands
        // for it now), or an overlay keeps the camper off (the row stays to save).
        key = FindCamperTicket(m_.EventID, row.CamperStaffID);
        return Ok();
    }
    if (!row.NoShow) return Ok();
    // Journalled like any change of a stored ticket, so that it can be undone.
    WriteLog(1, ItemType::Ctkt, QStringLiteral("U"), key,
             QStringLiteral("Updated Camper in Event ") + shortDescription_ + kSeparator + QStringLiteral("No-Show: ") +
                 Globals::YesNo(true) + kSeparator);
    if (!Ok()) return false;
    if (!Data::SQLExecute(QStringLiteral("UPDATE ctkt SET NoShow=1, Seq=Seq+1 WHERE CtktID=?"), {Id(key)}))
        return false;
    return Ok();
}

bool EventSave::WriteCamper(qint64 index, bool& written)
{
    const CtktRecord& row = m_.Ctkt[index];
    Data::RowSet rows;
    bool found = false;
    if (!ReadRow(rows, QStringLiteral("ctkt"), QStringLiteral("CtktID"), row.CtktID, found)) return false;
    written = found;
    if (!found) return true;
    QString text = QStringLiteral("Updated Camper in Event ") + shortDescription_ + kSeparator;
    if (rows.Column(QStringLiteral("Choice")).IntegerValue() != row.Choice)
        text += QStringLiteral("Choice: ") + QString::number(row.Choice) + kSeparator;
    if (rows.Column(QStringLiteral("Hidden")).BooleanValue() != row.Hidden)
        text += QStringLiteral("Hidden: ") + Globals::YesNo(row.Hidden) + kSeparator;
    if (rows.Column(QStringLiteral("NoShow")).BooleanValue() != row.NoShow)
        text += QStringLiteral("No-Show: ") + Globals::YesNo(row.NoShow) + kSeparator;
    WriteLog(1, ItemType::Ctkt, QStringLiteral("U"), row.CtktID, text);
    if (!Ok()) return false;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(m_.EventID));
    rows.SetColumn(QStringLiteral("CamperStaffID"), Id(row.CamperStaffID));
    rows.SetColumn(QStringLiteral("Choice"), Id(row.Choice));
    rows.SetColumn(QStringLiteral("Hidden"), Id(NormalizeBoolean(row.Hidden)));
    rows.SetColumn(QStringLiteral("NoShow"), Id(NormalizeBoolean(row.NoShow)));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(row.UpdateBy));
    rows.SetColumn(QStringLiteral("UpdateDate"), m_.Ctkt.Updated(index));
    return Data::SaveRecord(rows) && Ok();
}

// ---------------------------------------------------------------- sign-up units

bool EventSave::SignupUnits()
{
    for (SignupUnitRow& unit : m_.SignupUnits) {
        if (unit.MarkedForRemoval()) {
            if (unit.SignupUnitID == 0) continue;  // added and marked again: nothing stored
            RemoveSignupUnit(unit.SignupUnitID);
            if (!Ok()) return false;
            unit.SignupUnitID = 0;  // gone: a second save does not remove it again
            continue;
        }
        if (unit.SignupUnitID != 0 || unit.UnitID <= 0) continue;
        const qint64 key = Data::NewRecord(ItemType::SignupUnit);
        if (key == 0 || !Ok()) return false;
        Data::RowSet rows;
        bool found = false;
        if (!ReadRow(rows, QStringLiteral("signupunit"), QStringLiteral("SignupUnitID"), key, found) || !found)
            return false;
        rows.Edit();
        rows.SetColumn(QStringLiteral("EventID"), Id(m_.EventID));
        rows.SetColumn(QStringLiteral("UnitID"), Id(unit.UnitID));
        rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
        rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
        if (!Data::SaveRecord(rows) || !Ok()) return false;
        rows.Close();
        // Journalled after the insert, so the entry holds the new row.
        WriteLog(1, ItemType::SignupUnit, QStringLiteral("U"), key,
                 QStringLiteral("Added Signup ") + Data::UnitWord + QStringLiteral(" to Event ") + shortDescription_);
        if (!Ok()) return false;
        unit.SignupUnitID = key;
    }
    return true;
}

// The typed values the save may write (as it writes them), each with the
// field's name as the editor shows it, fit the event's columns. False after
// telling the first that does not, or a reported failure.
bool EditedValuesFit(const EventEditorModel& m)
{
    std::vector<Data::FieldToFit> fields;
    if (m.IsCustom && m.Marked(EditorMark::ActLoc))
        fields.push_back({QStringLiteral("Custom"), m.Shown.Custom, QStringLiteral("Custom Event")});
    if (m.Marked(EditorMark::MinMaxTarget)) {
        const auto number = [&](const char* column, double typed, const char* label) {
            fields.push_back({QLatin1String(column), Id(qint64(std::trunc(typed))), QLatin1String(label)});
        };
        number("MinCampers", m.TypedMinCampers, "Min Campers");
        number("MaxCampers", m.TypedMaxCampers, "Max Campers");
        number("TargetCampers", m.TypedTargetCampers, "Target Campers");
    }
    if (m.Marked(EditorMark::Notes)) fields.push_back({QStringLiteral("Notes"), m.Shown.Notes, QStringLiteral("Notes")});
    return Data::CheckValuesFit(QStringLiteral("event"), fields) == Data::FitResult::Fits;
}

}  // namespace

bool SaveEditedEvent(EventEditorModel& model)
{
    // 1. a pending warning about prepared medications or meals
    if (!model.WarningMsg.isEmpty() &&
        MessageBox(kIconCaution, model.WarningMsg, QStringLiteral("Do you want to save this Event?"),
                   QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return false;

    // 2. a custom event needs its description
    if (model.IsCustom && model.Shown.Custom.trimmed().isEmpty()) {
        Refuse(QStringLiteral("Custom event description cannot be blank"));
        return false;
    }

    // 3. the selections a save needs
    QStringList missing;
    if (!model.IsCustom) {
        if (model.Shown.ActLocID == 0) missing << QStringLiteral("Activity and Location");
        if (!model.ETypeChosen) missing << QStringLiteral("Event Type");
    }
    if (model.Shown.Week == 0) missing << QStringLiteral("Week");
    if (model.Shown.Day == 0) missing << QStringLiteral("Day");
    if (model.Shown.PeriodID == 0) missing << QStringLiteral("Period");
    if (!missing.isEmpty()) {
        Refuse(QStringLiteral("Select from the list: ") + missing.join(QStringLiteral(", ")));
        return false;
    }

    // 4. values the event's columns cannot hold, told before anything is written
    if (!EditedValuesFit(model)) return false;

    // The rest is one transaction; after a failure the model goes back to what
    // it held, so that no key or mark claims a write that was rolled back.
    const EventEditorModel before = model;
    bool saved = false;
    bool explained = false;
    SaveRefusal refusal;
    QStringList gone;
    {
        Data::Transaction transaction;
        if (!transaction.Failed()) {
            EventSave save(model, transaction, refusal);
            saved = save.Run() && transaction.Commit();
            explained = save.Explained();
            gone = save.Gone();
        }
    }
    // The transaction is over (committed or rolled back): now the user is told.
    if (saved) {
        if (!gone.isEmpty())
            MessageBox(kIconCaution,
                       QStringLiteral("Not saved on this event: ") + gone.join(QStringLiteral(", ")) +
                           QStringLiteral(". Another user has deleted them meanwhile."),
                       QStringLiteral("The rest of the event was saved."), QString(), QString(), QString(), 1);
        return true;
    }
    model = before;
    refusal.Show();
    if (!explained)
        Refuse(QStringLiteral("The event was not saved"),
               QStringLiteral("Nothing of this save was written. The editor keeps your changes; you can save "
                              "them again."));
    return false;
}

}  // namespace Events
