// A press on the grid: the cell is mapped first; a contextual click is left to
// the contextual menu; quick mode schedules or unschedules the shown staff
// member at once; any other click opens what the cell holds (a double-click
// opens an event once).

#include "ui/controls/MainControls.h"
#include "ui/mainwindow/GridMenu.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "grid/CellEvents.h"
#include "grid/GridEditing.h"
#include "grid/SignupChoice.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "ui/dialogs/SelectRecord.h"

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
    return OrdinaryClick(w, sender && sender->IsDoubleClick());
}

// ---------------------------------------------------------------- quick mode

namespace {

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
        switch (GridEditing::ScheduleWithBunk(person, day, period, level)) {
        case GridEditing::WithBunk::Failed: return false;
        case GridEditing::WithBunk::NoBunk: TellNoBunk(person); return true;
        case GridEditing::WithBunk::Done: break;
        }
        w.UpdateGrid();
        return true;
    }

    if (w.QuickModeActLocID == -2) {
        const bool staff = w.radCamper[0]->isChecked();
        if (Events::Unschedule(CellEvent(w), staff ? Events::TicketHolder::Staff : Events::TicketHolder::Camper,
                               person) == Events::Outcome::Failed)
            return false;
        w.UpdateGrid();
        return true;
    }

    const qint64 actLoc = w.QuickModeActLocID;
    // The same department gate as Find Event's; the question, if any, comes
    // before the write.
    switch (GridEditing::ScheduleAtActLoc(actLoc, day, period, person, level)) {
    case GridEditing::AtActLoc::Failed: return false;
    case GridEditing::AtActLoc::OutsideDept: TellActLocOutsideDept(); return true;
    case GridEditing::AtActLoc::SeveralEvents: {
        GridEdit::JoinEventRequest request;
        request.ItemType = w.GridItemType;
        request.RecordID = person;
        request.ActLocID = actLoc;
        request.DayOfCamp = day;
        request.PeriodID = period;
        GridEdit::OpenJoinEvent(request);
        break;
    }
    case GridEditing::AtActLoc::Done: break;
    }
    w.UpdateGrid();
    return true;
}

// ---------------------------------------------------------------- the ordinary click

bool GridEditor::OrdinaryClick(frmMain& w, bool secondPress)
{
    const qint64 v = CellEvent(w);
    const bool camperShown = w.GridItemType == ItemType::Staff && w.radCamper[1]->isChecked();
    if (v > 0) {
        if (camperShown) return SignupChoiceClick(w, v);
        // A double-click opens one editor: its first press opened it.
        if (secondPress) return true;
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

bool GridEditor::SignupChoiceClick(frmMain& w, qint64 eventId)
{
    GridEdit::SignupChoice choice;
    switch (CamperSignup::LoadChoice(w.GridRecordID, eventId, w.GridDayOfCamp, w.GridPeriodID, choice)) {
    case CamperSignup::Loaded::Failed: return false;
    case CamperSignup::Loaded::NoSignupEvent:
        // Without the bunk's event there is no sign-up type to offer.
        MessageBox(kIconCaution, Data::BunkWord + QStringLiteral(" does not have a signup event in this Period"),
                   QString(), QString(), QString(), QString(), 1);
        return true;
    case CamperSignup::Loaded::NoRight: return true;
    case CamperSignup::Loaded::NoEvents:
        // Nothing to choose: the dialog does not open (it would show an
        // earlier click's camper).
        MessageBox(kIconCaution, QStringLiteral("No events found"), QString(), QString(), QString(), QString(), 1);
        return true;
    case CamperSignup::Loaded::Ready: break;
    }
    GridEdit::OpenSignupChoice(choice);
    return true;
}

bool GridEditor::EmptyBunkCell(frmMain& w)
{
    const std::optional<qint64> picked = Data::PickRecord(ItemType::Act);
    if (!picked) return true;
    const qint64 actId = *picked;
    const std::optional<qint64> count = CellEvents::VisibleEventCountOfAct(actId, w.GridDayOfCamp, w.GridPeriodID);
    if (!count) return false;
    if (*count == 0) {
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
