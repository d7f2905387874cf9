// A press on the grid: the cell is mapped first; a contextual click is left to
// the contextual menu; quick mode schedules or unschedules the shown staff
// member at once; any other click opens what the cell holds.

#include "mainwindow/GridMenu.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMainControls.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "setup/SelectRecord.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "session/Debug.h"

#include <QCheckBox>
#include <QSlider>

bool frmMain::Grid_MouseDown(Controls::Canvas* sender, int x, int y)
{
    return GridEditor::MouseDown(*this, sender, x, y);
}

bool GridEditor::MouseDown(frmMain& w, Controls::Canvas* sender, int x, int y)
{
    w.GridX = x;
    w.GridY = y;
    w.timGrid->start();
    // GridDP shows the cell's day and period; MapCell then keeps the cell to
    // what the drawing on screen holds.
    w.GridDP(x, y);
    MapCell(w, x, y);
    if (!w.GridPositionValid) return true;
    if (sender && sender->IsContextualClick()) return false;

    if (Data::UpdatePriv && w.GridItemType == ItemType::Staff && !w.radCamper[1]->isChecked() &&
        w.QuickModeEnabled)
        return QuickClick(w);
    return OrdinaryClick(w);
}

// ---------------------------------------------------------------- quick mode

namespace {

// The BunkID of the person; -1 after a failed query, 0 without a bunk (or
// without the person).
qint64 BunkOfPerson(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {staffId})) return -1;
    if (rows.AfterLastRow()) return 0;
    return rows.Column(QStringLiteral("BunkID")).IntegerValue();
}

// The events of the bunk in the cell that are not of a camper sign-up type
// (hidden ones too), in the order the database gives them; false after a
// failed query.
bool BunkEventsOfCell(qint64 bunkId, qint64 day, qint64 periodId, QList<qint64>& events)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN btkt ON event.EventID=btkt.EventID LEFT JOIN etype ON "
                                        "event.ETypeID = etype.ETypeID WHERE DayOfCamp=? AND PeriodID=? AND "
                                        "BunkID=? AND (CamperSignup<>1 OR CamperSignup Is Null)"),
                         {day, periodId, bunkId}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    return true;
}

void TellNoBunk(qint64 staffId)
{
    MessageBox(kIconStop, People::PersonName(staffId, false, false) + QStringLiteral(" is not in a ") + Data::BunkWord,
               QString(), QString(), QString(), QString(), 1);
}

}  // namespace

bool GridEditor::QuickClick(frmMain& w)
{
    const qint64 person = w.GridRecordID;
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;
    const qint64 level = w.slLevel->value();

    if (w.QuickModeActLocID == -1) {
        const qint64 bunk = BunkOfPerson(person);
        if (bunk < 0) return false;
        if (bunk == 0) {
            TellNoBunk(person);
            return true;
        }
        QList<qint64> events;
        if (!BunkEventsOfCell(bunk, day, period, events)) return false;
        // Every question first, then all the tickets in one transaction.
        if (Events::AddStaffTicketToEvents(events, person, level, false, false) == Events::Outcome::Failed)
            return false;
        w.UpdateGrid();
        return true;
    }

    const qint64 cellEvent = CellEvent(w);
    if (w.QuickModeActLocID == -2) {
        Data::RowSet rows;
        if (w.radCamper[0]->isChecked()) {
            if (!Data::SQLSelect(rows, QStringLiteral("SELECT StktID FROM stkt WHERE EventID=? AND StaffID=?"),
                                 {cellEvent, person}))
                return false;
            if (!rows.AfterLastRow()) Events::DeleteStaffTicket(rows.Column(QStringLiteral("StktID")).IntegerValue());
        } else {
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT CtktID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=? AND "
                                                "CamperStaffID=?"),
                                 {cellEvent, person}))
                return false;
            if (!rows.AfterLastRow())
                Events::RemoveCamperTicket(rows.Column(QStringLiteral("CtktID")).IntegerValue(), false);
        }
        w.UpdateGrid();
        return true;
    }

    const qint64 actLoc = w.QuickModeActLocID;
    // The same department check as Find Event's.
    if (!ActLocAllowed(actLoc)) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT COUNT(event.EventID) AS EventCount FROM event WHERE HiddenEvent=0 AND "
                                        "DayOfCamp=? AND PeriodID=? AND ActLocID=?"),
                         {day, period, actLoc}))
        return false;
    const qint64 count = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("EventCount")).IntegerValue();
    rows.Close();
    if (count == 0) {
        // Asked first; then the new event and the staff member's ticket are
        // saved together. A skipped person leaves no event behind.
        if (Events::NewEventWithStaffTicket(actLoc, day, period, person, level, false, false) ==
            Events::Outcome::Failed)
            return false;
    } else if (count == 1) {
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID FROM event WHERE HiddenEvent=0 AND DayOfCamp=? AND "
                                            "PeriodID=? AND ActLocID=?"),
                             {day, period, actLoc}))
            return false;
        // Gone or hidden by another user since the count: nothing to join.
        if (!rows.AfterLastRow() &&
            Events::AddStaffTicket(rows.Column(QStringLiteral("EventID")).IntegerValue(), person, level, false, false) ==
                Events::Outcome::Failed)
            return false;
    } else {
        GridEdit::JoinEventRequest request;
        request.ItemType = w.GridItemType;
        request.RecordID = person;
        request.ActLocID = actLoc;
        request.DayOfCamp = day;
        request.PeriodID = period;
        GridEdit::OpenJoinEvent(request);
    }
    w.UpdateGrid();
    return true;
}

// ---------------------------------------------------------------- the ordinary click

bool GridEditor::OrdinaryClick(frmMain& w)
{
    const qint64 v = CellEvent(w);
    const bool camperShown = w.GridItemType == ItemType::Staff && w.radCamper[1]->isChecked();
    if (v > 0) {
        if (camperShown) return SignupChoiceClick(w, v);
        Events::EditEvent(v);
    } else if (v < 0) {
        if (camperShown)
            Events::ShowMultipleEvents(ItemType::Camper, w.GridRecordID, w.GridDayOfCamp, w.GridPeriodID, false);
        else
            Events::ShowMultipleEvents(w.GridItemType, w.GridRecordID, w.GridDayOfCamp, w.GridPeriodID,
                                       w.chAllDept->isChecked());
    } else if (w.GridItemType == ItemType::Bunk && Data::UpdatePriv) {
        return EmptyBunkCell(w);
    }
    return true;
}

namespace {

QString EventName(const Data::RowSet& rows)
{
    return rows.Column(QStringLiteral("ActName")).StringValue() + rows.Column(QStringLiteral("ETypeName")).StringValue() +
           QLatin1Char(' ') + rows.Column(QStringLiteral("ActLocName")).StringValue();
}

}  // namespace

bool GridEditor::SignupChoiceClick(frmMain& w, qint64 eventId)
{
    const qint64 camper = w.GridRecordID;
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT etype.ETypeID, etype.Description FROM event INNER JOIN etype ON "
                                        "event.ETypeID=etype.ETypeID INNER JOIN btkt ON event.EventID=btkt.EventID "
                                        "INNER JOIN bunk ON btkt.BunkID=bunk.BunkID INNER JOIN staff ON "
                                        "staff.BunkID=bunk.BunkID WHERE staff.StaffID=? AND event.DayOfCamp=? AND "
                                        "event.PeriodID=? AND event.HiddenEvent=0"),
                         {camper, day, period}))
        return false;
    if (rows.AfterLastRow()) {
        // Without the bunk's event there is no sign-up type to offer.
        MessageBox(kIconCaution, Data::BunkWord + QStringLiteral(" does not have a signup event in this Period"),
                   QString(), QString(), QString(), QString(), 1);
        return true;
    }
    const qint64 eTypeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
    const QString eTypeText = rows.Column(QStringLiteral("Description")).StringValue();
    rows.Close();
    if (!Data::UpdatePriv) return true;

    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, etype.Name AS ETypeName, act.Name AS ActName, "
                                        "actloc.Name AS ActLocName, event.MinCampers, event.TargetCampers, "
                                        "event.MaxCampers FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN actloc ON event.ActLocID=actloc.ActLocID INNER JOIN etype ON "
                                        "event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 AND "
                                        "etype.ParentETypeID=? AND DayOfCamp=? AND PeriodID=? AND event.EventID NOT "
                                        "IN (SELECT EventID FROM btkt) ORDER BY etype.Name, act.Name, actloc.Name"),
                         {eTypeId, day, period}))
        return false;
    if (rows.AfterLastRow()) {
        // Nothing to choose: the dialog does not open (it would show an
        // earlier click's camper).
        MessageBox(kIconCaution, QStringLiteral("No events found"), QString(), QString(), QString(), QString(), 1);
        return true;
    }

    GridEdit::SignupChoice choice;
    choice.Caption = eTypeText + QStringLiteral("   ") + Data::DayPeriodText(day, period, QString());
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        GridEdit::SignupChoice::EventRow row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 campers = Events::CamperCount(row.EventID);
        const qint64 maxCampers = rows.Column(QStringLiteral("MaxCampers")).IntegerValue();
        row.Name = EventName(rows);
        row.Limits = rows.Column(QStringLiteral("MinCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("TargetCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("MaxCampers")).StringValue();
        row.Count = QString::number(campers) + QLatin1Char('/') + QString::number(maxCampers);
        row.HasRoom = campers < maxCampers;
        choice.Events.push_back(row);
    }
    rows.Close();
    choice.CamperStaffID = camper;

    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT CtktID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=? AND CamperStaffID=?"),
                         {eventId, camper}))
        return false;
    choice.CtktToDelete = rows.RowCount() == 1 ? rows.Column(QStringLiteral("CtktID")).IntegerValue() : 0;
    rows.Close();

    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, etype.Name AS ETypeName, act.Name AS ActName, "
                                        "actloc.Name AS ActLocName, request.RequestID, request.Choice FROM request "
                                        "INNER JOIN event ON request.EventID=event.EventID INNER JOIN act ON "
                                        "event.ActID=act.ActID INNER JOIN actloc ON event.ActLocID=actloc.ActLocID "
                                        "INNER JOIN etype ON event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 "
                                        "AND request.Choice>0 AND request.CamperStaffID=? AND DayOfCamp=? AND "
                                        "PeriodID=? ORDER BY request.Choice, act.Name, actloc.Name"),
                         {camper, day, period}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        GridEdit::SignupChoice::RequestRow row;
        row.Choice = rows.Column(QStringLiteral("Choice")).StringValue();
        row.Name = EventName(rows);
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        choice.Requests.push_back(row);
    }
    rows.Close();
    GridEdit::OpenSignupChoice(choice);
    return true;
}

bool GridEditor::EmptyBunkCell(frmMain& w)
{
    const qint64 actId = Data::SelectRecord(ItemType::Act, false, 0);
    if (actId == 0) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT COUNT(event.EventID) AS EventCount FROM event WHERE HiddenEvent=0 AND "
                                        "DayOfCamp=? AND PeriodID=? AND ActID=?"),
                         {w.GridDayOfCamp, w.GridPeriodID, actId}))
        return false;
    const qint64 count = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("EventCount")).IntegerValue();
    rows.Close();
    if (count == 0) {
        MessageBox(kIconNote, QStringLiteral("No ") + Events::GetActName(actId) + QStringLiteral(" events found"),
                   QString(), QString(), QString(), QString(), 1);
        return true;
    }
    GridEdit::JoinEventRequest request;
    request.ItemType = ItemType::Bunk;
    request.RecordID = w.GridRecordID;
    request.ActID = actId;
    request.DayOfCamp = w.GridDayOfCamp;
    request.PeriodID = w.GridPeriodID;
    GridEdit::OpenJoinEvent(request);
    return true;
}
