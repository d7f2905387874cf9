// The grid's contextual menu: the commands on the cell's event, the
// navigation to the records around it, and what each command does.

#include "mainwindow/GridMenu.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMainControls.h"

#include "controls/ControlSupport.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "setup/SelectRecord.h"
#include "data/TextHelpers.h"
#include "model/EventChains.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "setup/frmSelect.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>

bool frmMain::Grid_ConstructContextualMenu(Controls::Canvas*, QMenu* base, int, int)
{
    return GridEditor::BuildMenu(*this, base);
}

bool frmMain::Grid_ContextualMenuAction(Controls::Canvas*, QAction* hitItem)
{
    GridEditor::MenuAction(*this, hitItem);
    return false;
}

namespace {

using GridEdit::MenuCommand;

QAction* AddItem(QMenu* base, const QString& text, MenuCommand command = MenuCommand::None)
{
    QAction* item = base->addAction(text);
    GridEdit::SetMenuCommand(item, command);
    return item;
}

// A navigation entry: "Go To" and the record, tagged with where it leads.
QAction* AddGoTo(QMenu* base, const QString& text, qint64 itemType, qint64 recordId)
{
    QAction* item = AddItem(base, text, MenuCommand::GoTo);
    item->setData(GridEdit::NavigationTag(itemType, recordId));
    item->setEnabled(true);
    return item;
}

// The activity-location item of the event: false after a failed query.
bool AddActLocItem(QMenu* base, qint64 e)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT actloc.ActLocID, act.`Name` AS ActName, actloc.`Name` AS ActLocName "
                                        "FROM event INNER JOIN act ON event.ActID=act.ActID INNER JOIN actloc ON "
                                        "event.ActLocID=actloc.ActLocID WHERE EventID=?"),
                         {e}))
        return false;
    if (!rows.AfterLastRow()) {
        const QString name = (rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                              rows.Column(QStringLiteral("ActLocName")).StringValue())
                                 .trimmed();
        AddGoTo(base, Data::EscapeAmpersands(QStringLiteral("Go To ") + name), ItemType::ActActLoc,
                rows.Column(QStringLiteral("ActLocID")).IntegerValue());
    }
    return true;
}

// A count query's number; -1 after a failure, 0 without a row.
qint64 Count(const QString& sql, const QVariantList& params, const QString& column)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return -1;
    if (rows.AfterLastRow()) return 0;
    return rows.Column(column).IntegerValue();
}

bool AddBunkItems(QMenu* base, qint64 e, qint64 skipBunkId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT btkt.BunkID, bunk.Name FROM btkt INNER JOIN bunk ON "
                                        "btkt.BunkID=bunk.BunkID WHERE EventID=? ORDER BY DisplayOrder"),
                         {e}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 bunk = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        if (bunk == skipBunkId) continue;
        AddGoTo(base, QStringLiteral("Go To ") + Data::BunkWord + QLatin1Char(' ') +
                          rows.Column(QStringLiteral("Name")).StringValue(),
                ItemType::Bunk, bunk);
    }
    return true;
}

bool AddPersonItems(QMenu* base, const QString& sql, const QVariantList& params)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString name = GridEdit::MenuPersonName(rows.Column(QStringLiteral("UseNickname")).BooleanValue(),
                                                      rows.Column(QStringLiteral("Nickname")).StringValue(),
                                                      rows.Column(QStringLiteral("Firstname")).StringValue(),
                                                      rows.Column(QStringLiteral("Lastname")).StringValue());
        AddGoTo(base, QStringLiteral("Go To ") + name, ItemType::Staff,
                rows.Column(QStringLiteral("StaffID")).IntegerValue());
    }
    return true;
}

// The status line of the program's main window (this one while there is none).
QLabel* StatusLabel(frmMain& w)
{
    frmMain* main = frmMain::OpenInstance();
    return (main ? main : &w)->lblStatus;
}

// A cell of a table, false outside it.
bool CellFlag(const CellTable<bool>& table, qint64 day, qint64 row)
{
    if (day < 0 || row < 0 || day > table.LastDay() || row > table.LastRow()) return false;
    return table.At(day, row);
}

// Staff kinds only: campers and trainees have a StaffType of 10 or more.
constexpr qint64 kStaffTypeBound = 10;

}  // namespace

// ---------------------------------------------------------------- building the menu

bool GridEditor::BuildMenu(frmMain& w, QMenu* base)
{
    if (!w.GridPositionValid) return false;
    const qint64 e = CellEvent(w);
    if (!EventCommands(w, base, e)) return false;
    if (!Navigation(w, base, e)) return false;
    w.GridMenuEventID = e;
    w.GridMenuItemType = w.GridItemType;
    w.GridMenuRecordID = w.GridRecordID;
    w.GridMenuDrawing = w.gridDrawings_;
    return true;
}

bool GridEditor::EventCommands(frmMain& w, QMenu* base, qint64 e)
{
    const bool update = Data::UpdatePriv;
    const bool one = e > 0;
    const qint64 tab = w.GridItemType;
    const bool restricted = Data::UserDeptID != 0;
    const auto eventInDept = [&] { return !restricted || Events::GetItemDeptID(e, ItemType::Event) == Data::UserDeptID; };
    const auto actLocInDept = [&] {
        return !restricted ||
               (tab == ItemType::ActActLoc && Events::GetItemDeptID(w.GridRecordID, ItemType::ActLoc) == Data::UserDeptID);
    };
    const auto personInDept = [&] { return !restricted || People::GetStaffDepts(w.GridRecordID, Data::UserDeptID); };

    const auto add = [&](const QString& text, MenuCommand command, bool enabled) {
        QAction* item = AddItem(base, text, command);
        item->setEnabled(enabled);
        return item;
    };
    const auto separator = [&] { base->addSeparator(); };

    add(QStringLiteral("Edit"), MenuCommand::Edit, one);
    add(QStringLiteral("New"), MenuCommand::New,
        update && (tab != ItemType::Staff || w.radCamper[0]->isChecked()) && actLocInDept());
    add(QStringLiteral("Group..."), MenuCommand::Group, one);
    add(QStringLiteral("Report"), MenuCommand::Report, one);
    add(QStringLiteral("Report Campers Next Period"), MenuCommand::ReportNextPeriod, one);
    separator();
    add(QStringLiteral("Cut"), MenuCommand::Cut, update && one && eventInDept());
    add(QStringLiteral("Copy"), MenuCommand::Copy, update && one && eventInDept());
    add(QStringLiteral("Paste"), MenuCommand::Paste, update && (w.CutEventID != 0 || w.CopyEventID != 0));
    add(QStringLiteral("Paste && Continue"), MenuCommand::PasteAndContinue, update && w.CopyEventID != 0);
    separator();
    add(QStringLiteral("Find Event"), MenuCommand::FindEvent, update && (tab == ItemType::Staff || tab == ItemType::Bunk));
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT etype.ETypeID, etype.Description FROM event INNER JOIN etype ON "
                                            "event.ETypeID=etype.ETypeID WHERE event.EventID=?"),
                             {e}))
            return false;
        if (!rows.AfterLastRow()) {
            const qint64 eTypeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
            if (eTypeId != 0) {
                QAction* item = add(QStringLiteral("Find ") + rows.Column(QStringLiteral("Description")).StringValue(),
                                    MenuCommand::FindType, update && (tab == ItemType::ActActLoc || tab == ItemType::Bunk));
                item->setData(eTypeId);
            }
        }
    }
    add(QStringLiteral("Find Staff"), MenuCommand::FindStaff, update && one);
    add(QStringLiteral("Unschedule"), MenuCommand::Unschedule,
        update && (tab == ItemType::Bunk || tab == ItemType::Staff) && one && eventInDept());
    add(QStringLiteral("Schedule with ") + Data::BunkWord, MenuCommand::ScheduleWithBunk,
        update && tab == ItemType::Staff && personInDept());
    add(QStringLiteral("Delete"), MenuCommand::Delete, update && one && eventInDept());
    separator();

    QAction* hidden = add(QStringLiteral("Hidden"), MenuCommand::Hidden, update && one && eventInDept());
    hidden->setCheckable(true);
    hidden->setChecked(update && one && CellFlag(w.CEventsHidden, w.GridDayOfCamp, w.GridRow));

    QAction* continues = AddItem(base, QStringLiteral("Continues"), MenuCommand::Continues);
    const qint64 next = Events::FindAdjacentPeriodEvent(e, false);
    continues->setCheckable(true);
    continues->setEnabled(update && one && next != 0 && eventInDept());
    continues->setChecked(continues->isEnabled() && CellFlag(w.CEventsContinues, w.GridDayOfCamp, w.GridRow));
    add(QStringLiteral("Continue All"), MenuCommand::ContinueAll,
        update && !continues->isChecked() && next != 0 && eventInDept());
    separator();
    return true;
}

bool GridEditor::Navigation(frmMain& w, QMenu* base, qint64 e)
{
    const qint64 record = w.GridRecordID;
    if (w.GridItemType == ItemType::Bunk) {
        if (e > 0) {
            if (!AddActLocItem(base, e)) return false;
            const qint64 bunks = Count(QStringLiteral("SELECT Count(*) AS BunkCount FROM btkt WHERE `EventID`=?"), {e},
                                       QStringLiteral("BunkCount"));
            if (bunks < 0) return false;
            if (bunks >= 2 && bunks <= 5 && !AddBunkItems(base, e, record)) return false;
        }
        const qint64 staff = Count(QStringLiteral("SELECT Count(*) AS StaffCount FROM staff WHERE StaffType<? AND "
                                                  "Active<>0 AND BunkID=?"),
                                   {kStaffTypeBound, record}, QStringLiteral("StaffCount"));
        if (staff < 0) return false;
        if (staff > 0 &&
            !AddPersonItems(base,
                            QStringLiteral("SELECT StaffID, Firstname, Lastname, UseNickname, Nickname FROM staff WHERE "
                                           "StaffType<? AND Active<>0 AND BunkID=? ORDER BY Lastname, Firstname"),
                            {kStaffTypeBound, record}))
            return false;
        return true;
    }
    if (w.GridItemType == ItemType::Staff) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT bunk.BunkID, bunk.`Name` FROM staff INNER JOIN bunk ON "
                                            "staff.BunkID=bunk.BunkID WHERE `StaffID`=?"),
                             {record}))
            return false;
        if (!rows.AfterLastRow()) {
            AddGoTo(base, QStringLiteral("Go To ") + Data::BunkWord + QLatin1Char(' ') +
                              rows.Column(QStringLiteral("Name")).StringValue(),
                    ItemType::Bunk, rows.Column(QStringLiteral("BunkID")).IntegerValue());
        }
        rows.Close();
        if (e > 0 && !AddActLocItem(base, e)) return false;
        return true;
    }
    if (w.GridItemType == ItemType::ActActLoc) {
        if (e > 0) {
            AddItem(base, QStringLiteral("Show Staff"), MenuCommand::ShowStaff)->setEnabled(true);
            AddItem(base, QStringLiteral("Show Campers"), MenuCommand::ShowCampers)->setEnabled(true);
        }
        const qint64 bunks =
            Count(QStringLiteral("SELECT Count(*) AS BunkCount FROM btkt WHERE EventID=?"), {e}, QStringLiteral("BunkCount"));
        if (bunks < 0) return false;
        if (bunks >= 1 && bunks <= 5 && !AddBunkItems(base, e, 0)) return false;
        const qint64 staff = Count(QStringLiteral("SELECT Count(*) AS StaffCount FROM stkt INNER JOIN staff ON "
                                                  "stkt.StaffID=staff.StaffID WHERE StaffType<? AND EventID=?"),
                                   {kStaffTypeBound, e}, QStringLiteral("StaffCount"));
        if (staff < 0) return false;
        if (staff >= 1 && staff <= 5 &&
            !AddPersonItems(base,
                            QStringLiteral("SELECT staff.StaffID, Firstname, Lastname, UseNickname, Nickname FROM stkt "
                                           "INNER JOIN staff ON stkt.StaffID=staff.StaffID WHERE StaffType<? AND "
                                           "EventID=? ORDER BY Lastname, Firstname"),
                            {kStaffTypeBound, e}))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- the chosen command

bool GridEditor::MenuAction(frmMain& w, QAction* item)
{
    if (!item || !w.GridPositionValid) return false;
    // The command acts on the event the menu was built for, and only while
    // the grid still shows that drawing of that record.
    if (w.GridMenuDrawing != w.gridDrawings_ || w.GridMenuItemType != w.GridItemType ||
        w.GridMenuRecordID != w.GridRecordID || CellEvent(w) != w.GridMenuEventID) {
        Controls::Trace(QStringLiteral("Grid menu: the grid has changed since the menu was built"));
        return false;
    }
    const qint64 e = w.GridMenuEventID;

    switch (GridEdit::MenuCommandOf(item)) {
    case MenuCommand::None: break;
    case MenuCommand::New: CommandNew(w); break;
    case MenuCommand::Edit: Events::EditEvent(e); break;
    case MenuCommand::Report: CommandReport(w, GridEdit::kEventReport, e); break;
    case MenuCommand::ReportNextPeriod: CommandReport(w, GridEdit::kCampersNextPeriod, e); break;
    case MenuCommand::Cut:
        w.CutEventID = e;
        w.CopyEventID = 0;
        StatusLabel(w)->setText(QStringLiteral("Cut Event: ") + Events::EventDescription(e, 1, true, true));
        break;
    case MenuCommand::Copy:
        w.CopyEventID = e;
        w.CutEventID = 0;
        StatusLabel(w)->setText(QStringLiteral("Copy Event: ") + Events::EventDescription(e, 1, true, true));
        break;
    case MenuCommand::Paste: CommandPaste(w, false); break;
    case MenuCommand::PasteAndContinue: CommandPaste(w, true); break;
    case MenuCommand::Hidden: {
        const bool hide = !item->isChecked();
        item->setChecked(hide);
        Events::SetEventHidden(e, hide);
        w.UpdateGrid();
        break;
    }
    case MenuCommand::Continues: {
        const bool continues = !item->isChecked();
        item->setChecked(continues);
        Events::SetEventContinues(e, continues);
        w.UpdateGrid();
        break;
    }
    case MenuCommand::ContinueAll:
        for (qint64 id = e; id != 0;) id = Events::SetEventContinues(id, true);
        w.UpdateGrid();
        break;
    case MenuCommand::Group: Events::EditEventGroup(e); break;
    case MenuCommand::FindEvent: CommandFindEvent(w); break;
    case MenuCommand::FindType:
        if (item->data().toLongLong() != 0) CommandFindType(w, item->data().toLongLong());
        break;
    case MenuCommand::FindStaff: w.Open(GridEdit::kFindStaff, e); break;
    case MenuCommand::Unschedule: CommandUnschedule(w, e); break;
    case MenuCommand::ScheduleWithBunk: ScheduleWithBunk(w); break;
    case MenuCommand::Delete:
        // A refusal or a failure has been told by the deletion itself.
        Events::DeleteEvent(e);
        w.UpdateGrid();
        break;
    case MenuCommand::ShowStaff: ShowPeople(w, e, false); break;
    case MenuCommand::ShowCampers: ShowPeople(w, e, true); break;
    case MenuCommand::GoTo: GoTo(w, item->data().toString()); break;
    }
    return false;
}

void GridEditor::CommandNew(frmMain& w)
{
    w.HoverTimer();
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;
    if (w.GridItemType == ItemType::Bunk || w.GridItemType == ItemType::Staff) {
        if (w.GridItemType == ItemType::Staff && w.radCamper[1]->isChecked()) {
            MessageBox(kIconStop, QStringLiteral("You cannot create a new event for a camper"), QString(), QString(),
                       QString(), QString(), 1);
            return;
        }
        const qint64 actLoc = Data::SelectRecord(ItemType::ActActLoc, false, 0);
        if (actLoc == 0) return;
        const qint64 count = Count(QStringLiteral("SELECT COUNT(event.EventID) AS EventCount FROM event WHERE "
                                                  "DayOfCamp=? AND PeriodID=? AND ActLocID=?"),
                                   {day, period, actLoc}, QStringLiteral("EventCount"));
        if (count < 0) return;
        if (count > 0) {
            GridEdit::JoinEventRequest request;
            request.ItemType = w.GridItemType;
            request.RecordID = w.GridRecordID;
            request.ActID = ActIDOfActLoc(actLoc);
            request.ActLocID = actLoc;
            request.DayOfCamp = day;
            request.PeriodID = period;
            GridEdit::OpenJoinEvent(request);
            return;
        }
        if (w.GridItemType == ItemType::Bunk) {
            // The event and the bunk's ticket are saved together.
            Data::Transaction transaction;
            if (transaction.Failed()) return;
            const qint64 eventId = Events::NewEventAt(actLoc, day, period);
            if (eventId == 0) return;
            if (Events::AddBunkTicket(eventId, w.GridRecordID) != Events::Outcome::Done) return;
            if (!transaction.Commit()) return;
        } else {
            // Asked first, then the event and the staff ticket together; a
            // skipped person leaves no event behind.
            if (Events::NewEventWithStaffTicket(actLoc, day, period, w.GridRecordID, 1, false, false) ==
                Events::Outcome::Failed)
                return;
        }
        w.UpdateGrid();
    } else if (w.GridItemType == ItemType::ActActLoc) {
        if (Events::NewEventAt(w.GridRecordID, day, period) == 0) return;
        w.UpdateGrid();
    }
}

void GridEditor::CommandReport(frmMain& w, const QString& name, qint64 e)
{
    // The reports print through the output engine's window, registered as
    // an opener; until it is there the user is told so.
    w.Open(name, e);
}

void GridEditor::CommandPaste(frmMain& w, bool andContinue)
{
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;
    qint64 placed = 0;
    if (w.CutEventID > 0) {
        const qint64 moved = w.CutEventID;
        {
            // A moved event keeps no continuation links: the events it joined
            // are in the cell it left.
            Data::Transaction transaction;
            if (transaction.Failed()) return;
            Data::RowSet rows;
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT EventID FROM event WHERE ChainEventID=? AND EventID<>?"),
                                 {moved, moved}))
                return;
            for (; !rows.AfterLastRow(); rows.MoveNext()) Events::EndChain(rows.Column(QStringLiteral("EventID")).IntegerValue());
            if (Events::GetChainEventID(moved) != 0) Events::EndChain(moved);
            Events::MoveEvent(moved, day, period);
            if (!transaction.Commit()) return;
        }
        placed = moved;
        w.CopyEventID = moved;
        w.CutEventID = 0;
        StatusLabel(w)->clear();
    } else if (w.CopyEventID > 0) {
        Data::Transaction transaction;
        if (transaction.Failed()) return;
        placed = Events::DuplicateEvent(w.CopyEventID);
        if (placed == 0) return;
        Events::MoveEvent(placed, day, period);
        if (!transaction.Commit()) return;
    }
    if (andContinue && placed != 0) {
        // Only an event of the same day continues into the copy.
        const qint64 previous = Events::FindAdjacentPeriodEvent(placed, true);
        if (previous != 0) {
            Data::RowSet rows;
            if (!Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {previous})) return;
            if (!rows.AfterLastRow() && rows.Column(QStringLiteral("DayOfCamp")).IntegerValue() == day)
                Events::SetEventContinues(previous, true);
        }
    }
    w.UpdateGrid();
}

void GridEditor::CommandFindEvent(frmMain& w)
{
    w.HoverTimer();
    if (w.GridItemType == ItemType::Staff) {
        GridEdit::JoinEventRequest request;
        request.ItemType = ItemType::FindEvent;
        request.RecordID = w.GridRecordID;
        request.DayOfCamp = w.GridDayOfCamp;
        request.PeriodID = w.GridPeriodID;
        request.ShowInDept = true;
        GridEdit::OpenJoinEvent(request);
    } else if (w.GridItemType == ItemType::Bunk) {
        const qint64 actLoc = Data::SelectRecord(ItemType::FreeActLoc, false, 0, {w.GridDayOfCamp, w.GridPeriodID});
        if (actLoc == 0) return;
        if (!ActLocAllowed(actLoc)) return;
        {
            Data::Transaction transaction;
            if (transaction.Failed()) return;
            const qint64 eventId = Events::NewEventAt(actLoc, w.GridDayOfCamp, w.GridPeriodID);
            if (eventId == 0) return;
            if (Events::AddBunkTicket(eventId, w.GridRecordID) != Events::Outcome::Done) return;
            if (!transaction.Commit()) return;
        }
        w.UpdateGrid();
    }
}

void GridEditor::CommandFindType(frmMain& w, qint64 eTypeId)
{
    if (Data::SelectRecord(ItemType::FreeActLoc, true, 0, {w.GridDayOfCamp, w.GridPeriodID}) == 0) return;
    const QList<qint64> chosen = frmSelect::Instance()->SelectedIDs;
    qint64 created = 0, outside = 0;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return;
        for (const qint64 actLoc : chosen) {
            if (!ActLocInDept(actLoc)) {
                ++outside;
                continue;
            }
            const qint64 eventId = Events::NewEventAt(actLoc, w.GridDayOfCamp, w.GridPeriodID);
            if (eventId == 0) return;
            Events::SetEventType(eventId, eTypeId);
            ++created;
        }
        if (!transaction.Commit()) return;
    }
    w.UpdateGrid();
    MessageBox(kIconNote, QStringLiteral("Created ") + QString::number(created) + Plural(QStringLiteral(" Event"), created),
               outside == 0 ? QString()
                            : QString::number(outside) + Plural(QStringLiteral(" activity-location"), outside) +
                                  QStringLiteral(" outside your department left out."),
               QString(), QString(), QString(), 1);
}

void GridEditor::CommandUnschedule(frmMain& w, qint64 e)
{
    Data::RowSet rows;
    if (w.GridItemType == ItemType::Bunk) {
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT BtktID FROM btkt WHERE EventID=? AND BunkID=?"),
                             {e, w.GridRecordID}))
            return;
        if (!rows.AfterLastRow()) Events::RemoveBunkTicket(rows.Column(QStringLiteral("BtktID")).IntegerValue());
    } else if (w.GridItemType == ItemType::Staff && w.radCamper[0]->isChecked()) {
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT StktID FROM stkt WHERE EventID=? AND StaffID=?"),
                             {e, w.GridRecordID}))
            return;
        if (!rows.AfterLastRow()) Events::DeleteStaffTicket(rows.Column(QStringLiteral("StktID")).IntegerValue());
    } else if (w.GridItemType == ItemType::Staff) {
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT CtktID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=? AND CamperStaffID=?"),
                             {e, w.GridRecordID}))
            return;
        if (!rows.AfterLastRow())
            Events::RemoveCamperTicket(rows.Column(QStringLiteral("CtktID")).IntegerValue(), true);
    }
    rows.Close();
    w.UpdateGrid();
}

bool GridEditor::ScheduleWithBunk(frmMain& w)
{
    const qint64 person = w.GridRecordID;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {person})) return false;
    const qint64 bunk = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("BunkID")).IntegerValue();
    rows.Close();
    if (bunk == 0) {
        MessageBox(kIconStop, People::PersonName(person, false, false) + QStringLiteral(" is not in a ") + Data::BunkWord,
                   QString(), QString(), QString(), QString(), 1);
        return true;
    }
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN btkt ON event.EventID=btkt.EventID LEFT JOIN etype ON "
                                        "event.ETypeID = etype.ETypeID WHERE DayOfCamp=? AND PeriodID=? AND "
                                        "BunkID=? AND (CamperSignup<>1 OR CamperSignup Is Null)"),
                         {w.GridDayOfCamp, w.GridPeriodID, bunk}))
        return false;
    QList<qint64> events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    // Every question first, then all the tickets in one transaction.
    if (Events::AddStaffTicketToEvents(events, person, w.slLevel->value(), false, false) == Events::Outcome::Failed)
        return false;
    w.UpdateGrid();
    return true;
}

void GridEditor::ShowPeople(frmMain& w, qint64 e, bool campers)
{
    Data::RowSet rows;
    const QString key = campers ? QStringLiteral("CamperStaffID") : QStringLiteral("StaffID");
    if (!Data::SQLSelect(rows,
                         campers ? QStringLiteral("SELECT CamperStaffID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=?")
                                 : QStringLiteral("SELECT StaffID FROM stkt WHERE EventID=?"),
                         {e}))
        return;
    TabButton* last = nullptr;
    for (; !rows.AfterLastRow(); rows.MoveNext()) last = w.FindTab(ItemType::Staff, rows.Column(key).IntegerValue());
    rows.Close();
    // Without anyone to show the current tab stays.
    if (last) w.tabMain->SetCurrentButton(last);
}

void GridEditor::GoTo(frmMain& w, const QString& tag)
{
    const auto [itemType, recordId] = GridEdit::ParseNavigationTag(tag);
    if (itemType == 0 || recordId == 0) return;
    w.tabMain->SetCurrentButton(w.FindTab(itemType, recordId));
}
