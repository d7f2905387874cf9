// The grid's contextual menu: the commands on the cell's event, the
// navigation to the records around it, and what each command does.

#include "ui/controls/MainControls.h"
#include "ui/mainwindow/GridMenu.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "grid/CellEvents.h"
#include "grid/CellMenu.h"
#include "grid/GridEditing.h"
#include "model/Departments.h"
#include "model/EventChains.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "ui/controls/ControlSupport.h"
#include "ui/dialogs/SelectRecord.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>

// Builds the menu for the current grid cell and carries out the entry chosen from it. Building
// adds the event commands first, then the navigation entries, and once both have succeeded it
// notes the event, tab, record and drawing number in the window. The action side compares those
// four with the present state before it does anything. Between the two, an entry carries its
// MenuCommand and, for a type search or a jump, an event type ID or navigation tag as its data.
// Rights, department and cell content decide here what is enabled, while the model and GridEditing
// functions do the database work.
bool frmMain::Grid_ConstructContextualMenu(Controls::Canvas*, QMenu* base, int, int)
{
    return GridEditor::BuildMenu(*this, base);
}

bool frmMain::Grid_ContextualMenuAction(Controls::Canvas*, QAction* hitItem)
{
    // The result is not used, since MenuAction returns false on each of its paths, whether the
    // command ran or was dropped.
    GridEditor::MenuAction(*this, hitItem);
    return false;
}

namespace {

using GridEdit::MenuCommand;

// The command is attached to the action so that MenuAction can dispatch on it instead of on the
// text, which varies with the bunk word and the event type. An entry left at None does nothing
// when chosen.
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
    // The tag packs the item type and the record ID into one value, and GoTo takes it apart again
    // with ParseNavigationTag.
    item->setData(GridEdit::NavigationTag(itemType, recordId));
    item->setEnabled(true);
    return item;
}

// The activity-location item of the event: false after a failed query.
bool AddActLocItem(QMenu* base, qint64 e)
{
    // There are three outcomes: no value means the query failed and stops the menu, ID 0 means
    // there is no location and adds nothing but still succeeds, and another ID adds the entry.
    const std::optional<CellMenu::Record> actLoc = CellMenu::ActLocOfEvent(e);
    if (!actLoc) return false;
    // The ampersands in the name are escaped because a menu text would otherwise take one as the
    // mark of a shortcut letter.
    if (actLoc->ID != 0)
        AddGoTo(base, Data::EscapeAmpersands(QStringLiteral("Go To ") + actLoc->Name), ItemType::ActActLoc, actLoc->ID);
    return true;
}

void AddBunkItem(QMenu* base, const CellMenu::Record& bunk)
{
    AddGoTo(base, QStringLiteral("Go To ") + Data::BunkWord + QLatin1Char(' ') + bunk.Name, ItemType::Bunk, bunk.ID);
}

// The bunk given as skipBunkId is left out, so that a bunk's own tab offers no jump to itself. The
// activity-location tab has no bunk to leave out and passes 0.
bool AddBunkItems(QMenu* base, qint64 e, qint64 skipBunkId)
{
    const std::optional<std::vector<CellMenu::Record>> bunks = CellMenu::BunksOfEvent(e);
    if (!bunks) return false;
    for (const CellMenu::Record& bunk : *bunks)
        if (bunk.ID != skipBunkId) AddBunkItem(base, bunk);
    return true;
}

void AddPersonItems(QMenu* base, const std::vector<CellMenu::Person>& people)
{
    // Staff members and campers share the Staff item type for their tabs, so one kind of tag
    // serves whichever list is passed in.
    for (const CellMenu::Person& person : people)
        AddGoTo(base,
                QStringLiteral("Go To ") +
                    GridEdit::MenuPersonName(person.UseNickname, person.Nickname, person.Firstname, person.Lastname),
                ItemType::Staff, person.StaffID);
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
    // Holds has to come first, because it keeps At from being asked for a cell outside the table.
    return table.Holds(day, row) && table.At(day, row);
}

}  // namespace

// ---------------------------------------------------------------- building the menu

bool GridEditor::BuildMenu(frmMain& w, QMenu* base)
{
    if (!w.GridPositionValid) return false;
    const qint64 e = CellEvent(w);
    // Both builders return false only after a failed query, and then the fields below are left as
    // they were.
    if (!EventCommands(w, base, e)) return false;
    if (!Navigation(w, base, e)) return false;
    // MenuAction compares these four values with the grid's state when an entry is chosen. The
    // drawing number is needed besides the others, because a redraw can change the cells while
    // tab, record and event stay the same.
    w.GridMenuEventID = e;
    w.GridMenuItemType = w.GridItemType;
    w.GridMenuRecordID = w.GridRecordID;
    w.GridMenuDrawing = w.gridDrawings_;
    return true;
}

bool GridEditor::EventCommands(frmMain& w, QMenu* base, qint64 e)
{
    const bool update = Data::UpdatePriv;
    // Only a positive value names a single event. The painter shows 0 as an empty cell and a
    // negative value as a number between asterisks, and for both the commands that need one event
    // are disabled.
    const bool one = e > 0;
    const qint64 tab = w.GridItemType;
    // The department gate: without a restriction everything is inside.
    const bool restricted = Departments::Restricted();
    // The department tests are lambdas placed last in their conditions, so they run only when the
    // right, the tab and the event already allow the command.
    const auto eventInDept = [&] { return Departments::EventInUserDept(e); };
    // For a restricted user this holds only on the activity-location tab, and only for a location
    // of the user's department. On a bunk or staff tab New is therefore disabled for such a user.
    const auto actLocInDept = [&] {
        return !restricted || (tab == ItemType::ActActLoc && Departments::ActLocInUserDept(w.GridRecordID));
    };
    const auto personInDept = [&] { return Departments::PersonInUserDept(w.GridRecordID); };

    // Unlike plain AddItem, this sets the enabled state too. Commands that do not apply stay
    // visible but greyed, so the menu keeps its shape from cell to cell.
    const auto add = [&](const QString& text, MenuCommand command, bool enabled) {
        QAction* item = AddItem(base, text, command);
        item->setEnabled(enabled);
        return item;
    };
    const auto separator = [&] { base->addSeparator(); };

    add(QStringLiteral("Edit"), MenuCommand::Edit, one);
    // On the Staff tab New needs the staff choice, radCamper[0]. With campers shown it is
    // disabled, and CommandNew refuses that case once more.
    add(QStringLiteral("New"), MenuCommand::New,
        update && (tab != ItemType::Staff || w.radCamper[0]->isChecked()) && actLocInDept());
    add(QStringLiteral("Group..."), MenuCommand::Group, one);
    add(QStringLiteral("Report"), MenuCommand::Report, one);
    add(QStringLiteral("Report Campers Next Period"), MenuCommand::ReportNextPeriod, one);
    separator();
    add(QStringLiteral("Cut"), MenuCommand::Cut, update && one && eventInDept());
    add(QStringLiteral("Copy"), MenuCommand::Copy, update && one && eventInDept());
    // Either a cut or a copied event will do here, as CommandPaste handles both.
    add(QStringLiteral("Paste"), MenuCommand::Paste, update && (w.CutEventID != 0 || w.CopyEventID != 0));
    // This entry looks at the copied event alone, so it stays disabled while an event is only cut.
    // The doubled ampersand shows as a single one in the menu.
    add(QStringLiteral("Paste && Continue"), MenuCommand::PasteAndContinue, update && w.CopyEventID != 0);
    separator();
    add(QStringLiteral("Find Event"), MenuCommand::FindEvent, update && (tab == ItemType::Staff || tab == ItemType::Bunk));
    {
        // A failed query ends the build, while type ID 0 merely leaves the entry out. The ID
        // travels as the item's data, because the visible text holds only the description.
        const std::optional<CellMenu::EventType> type = CellMenu::TypeOfEvent(e);
        if (!type) return false;
        if (type->ETypeID != 0) {
            QAction* item = add(QStringLiteral("Find ") + type->Description, MenuCommand::FindType,
                                update && (tab == ItemType::ActActLoc || tab == ItemType::Bunk));
            item->setData(type->ETypeID);
        }
    }
    add(QStringLiteral("Find Staff"), MenuCommand::FindStaff, update && one);
    // The activity-location tab is excluded because Unschedule takes the shown record as the
    // holder of the ticket, and a location holds none.
    add(QStringLiteral("Unschedule"), MenuCommand::Unschedule,
        update && (tab == ItemType::Bunk || tab == ItemType::Staff) && one && eventInDept());
    // The Staff tab is tested before personInDept, since only there is GridRecordID the ID of a
    // person.
    add(QStringLiteral("Schedule with ") + Data::BunkWord, MenuCommand::ScheduleWithBunk,
        update && tab == ItemType::Staff && personInDept());
    add(QStringLiteral("Delete"), MenuCommand::Delete, update && one && eventInDept());
    separator();

    QAction* hidden = add(QStringLiteral("Hidden"), MenuCommand::Hidden, update && one && eventInDept());
    hidden->setCheckable(true);
    // The mark comes from the window's cell table, not from a query. When the command is not
    // available the mark is off, whatever the table holds.
    hidden->setChecked(update && one && CellFlag(w.CEventsHidden, w.GridDayOfCamp, w.GridRow));

    QAction* continues = AddItem(base, QStringLiteral("Continues"), MenuCommand::Continues);
    // The result is 0 when there is no following event to continue into, and that disables both
    // Continues and Continue All.
    const qint64 next = Events::FindAdjacentPeriodEvent(e, false);
    continues->setCheckable(true);
    continues->setEnabled(update && one && next != 0 && eventInDept());
    // PaintGridCells fills this table while it draws, so the mark shows the chain as last painted.
    // A disabled entry is never checked.
    continues->setChecked(continues->isEnabled() && CellFlag(w.CEventsContinues, w.GridDayOfCamp, w.GridRow));
    // This is offered only while Continues is unchecked, so the entry above has to be set up
    // first.
    add(QStringLiteral("Continue All"), MenuCommand::ContinueAll,
        update && !continues->isChecked() && next != 0 && eventInDept());
    separator();
    return true;
}

bool GridEditor::Navigation(frmMain& w, QMenu* base, qint64 e)
{
    // What this ID refers to depends on the tab: a bunk, a person or an activity-location. Each
    // branch below passes it only to queries for its own kind.
    const qint64 record = w.GridRecordID;
    if (w.GridItemType == ItemType::Bunk) {
        if (e > 0) {
            if (!AddActLocItem(base, e)) return false;
            const std::optional<qint64> bunks = CellMenu::BunkTicketCount(e);
            if (!bunks) return false;
            // A count of 1 is the shown bunk alone, and more than 5 would make the menu too long,
            // so both add nothing. With 3 bunks on the event, the two others are listed.
            if (*bunks >= 2 && *bunks <= 5 && !AddBunkItems(base, e, record)) return false;
        }
        // The bunk's staff do not depend on the event, so they are offered for an empty cell too.
        const std::optional<std::vector<CellMenu::Person>> staff = CellMenu::StaffOfBunk(record);
        if (!staff) return false;
        AddPersonItems(base, *staff);
        return true;
    }
    if (w.GridItemType == ItemType::Staff) {
        const std::optional<CellMenu::Record> bunk = CellMenu::PersonsBunk(record);
        if (!bunk) return false;
        // ID 0 stands for a person without a bunk, which is no failure: the entry is left out and
        // the location item may still follow.
        if (bunk->ID != 0) AddBunkItem(base, *bunk);
        if (e > 0 && !AddActLocItem(base, e)) return false;
        return true;
    }
    if (w.GridItemType == ItemType::ActActLoc) {
        if (e > 0) {
            // These two open the people of the event as tabs, and they are there however many
            // people it has, unlike the direct entries below, which stop at 5.
            AddItem(base, QStringLiteral("Show Staff"), MenuCommand::ShowStaff)->setEnabled(true);
            AddItem(base, QStringLiteral("Show Campers"), MenuCommand::ShowCampers)->setEnabled(true);
        }
        const std::optional<qint64> bunks = CellMenu::BunkTicketCount(e);
        if (!bunks) return false;
        // Here the range starts at 1, because the tab shows a location and even a single bunk is
        // somewhere else to go.
        if (*bunks >= 1 && *bunks <= 5 && !AddBunkItems(base, e, 0)) return false;
        const std::optional<std::vector<CellMenu::Person>> staff = CellMenu::StaffOfEvent(e);
        if (!staff) return false;
        // With 5 people each gets an entry, with 6 none does.
        if (staff->size() >= 1 && staff->size() <= 5) AddPersonItems(base, *staff);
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
        // An outdated menu is only traced, and the user gets no message. Acting on it could hit an
        // event other than the one the menu was opened on.
        Controls::Trace(QStringLiteral("Grid menu: the grid has changed since the menu was built"));
        return false;
    }
    const qint64 e = w.GridMenuEventID;

    switch (GridEdit::MenuCommandOf(item)) {
    case MenuCommand::None: break;
    case MenuCommand::New: CommandNew(w); break;
    case MenuCommand::Edit: Events::EditEvent(e); break;
    case MenuCommand::Report: CommandReport(w, WindowId::EventReport, e); break;
    case MenuCommand::ReportNextPeriod: CommandReport(w, WindowId::CampersNextPeriod, e); break;
    case MenuCommand::Cut:
        // Cut and Copy each clear the other's ID, so CommandPaste finds one source at most. The
        // event itself stays where it is until it is pasted.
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
        GridEditing::ContinueAll(e);
        w.UpdateGrid();
        break;
    case MenuCommand::Group: Events::EditEventGroup(e); break;
    case MenuCommand::FindEvent: CommandFindEvent(w); break;
    case MenuCommand::FindType:
        // Data that is missing or not a number converts to 0, and then no search is started.
        if (item->data().toLongLong() != 0) CommandFindType(w, item->data().toLongLong());
        break;
    case MenuCommand::FindStaff: w.Open(WindowId::FindStaff, e); break;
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
    // This comes before the day and period are read, because HoverTimer maps the mouse position
    // again through GridDP and may move the grid's current cell.
    w.HoverTimer();
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;
    if (w.GridItemType == ItemType::Bunk || w.GridItemType == ItemType::Staff) {
        if (w.GridItemType == ItemType::Staff && w.radCamper[1]->isChecked()) {
            MessageBox(kIconStop, QStringLiteral("You cannot create a new event for a camper"), QString(), QString(),
                       QString(), QString(), 1);
            return;
        }
        const std::optional<qint64> picked = Data::PickRecord(ItemType::ActActLoc);
        // No value means that nothing was picked, and the command ends without a change.
        if (!picked) return;
        const qint64 actLoc = *picked;
        const std::optional<qint64> count = CellEvents::EventCountAt(actLoc, day, period);
        if (!count) return;
        // The place already has an event in this period, so no second one is made. The request
        // takes the tab's record and the place to the join window, where the record can be added
        // to what is there.
        if (*count > 0) {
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
            switch (GridEditing::NewEventWithBunk(actLoc, day, period, w.GridRecordID)) {
            case GridEditing::BunkEvent::Failed: return;
            // This refusal gets its own message, unlike Failed, which returns without one from
            // here.
            case GridEditing::BunkEvent::OutsideDept: TellActLocOutsideDept(); return;
            case GridEditing::BunkEvent::Done: break;
            }
        } else {
            // Asked first, then the event and the staff ticket together; a
            // skipped person leaves no event behind.
            if (Events::NewEventWithStaffTicket(actLoc, day, period, w.GridRecordID, 1, false, false) ==
                Events::Outcome::Failed)
                return;
        }
        w.UpdateGrid();
    } else if (w.GridItemType == ItemType::ActActLoc) {
        // The result is 0 when no event was made, and then the grid needs no redraw.
        if (Events::NewEventAt(w.GridRecordID, day, period) == 0) return;
        w.UpdateGrid();
    }
}

void GridEditor::CommandReport(frmMain& w, WindowId report, qint64 e)
{
    // This report has no window of its own. The event ID goes along as a parameter, and the
    // callback does the printing when the report runs.
    if (report == WindowId::CampersNextPeriod) {
        orvo::ReportParams params;
        params.Insert(QStringLiteral("EventID"), e);
        params.SetCallback(&Events::PrintCampersNextPeriod);
        orvo::RunReport(QStringLiteral("Campers Next Period"), orvo::kOrientationPortrait, false, params, true);
        return;
    }
    // The other reports print through their own windows, registered as
    // openers; until one is there the user is told so.
    w.Open(report, e);
}

void GridEditor::CommandPaste(frmMain& w, bool andContinue)
{
    const qint64 day = w.GridDayOfCamp;
    const qint64 period = w.GridPeriodID;
    qint64 placed = 0;
    // The cut event is looked at first. It is moved rather than duplicated, so it keeps its ID.
    if (w.CutEventID > 0) {
        const qint64 moved = w.CutEventID;
        // On failure CutEventID is kept, and the same cut can be pasted again elsewhere.
        if (!GridEditing::MoveCutEvent(moved, day, period)) return;
        placed = moved;
        // After the move the event becomes the source for copies. If event 40 is cut, the first
        // paste moves 40 itself and a second paste places a copy of it.
        w.CopyEventID = moved;
        w.CutEventID = 0;
        StatusLabel(w)->clear();
    } else if (w.CopyEventID > 0) {
        // PlaceCopy returns the new event's ID, or 0 when none was placed. CopyEventID stays set,
        // so one copy can be pasted many times.
        placed = GridEditing::PlaceCopy(w.CopyEventID, day, period);
        if (placed == 0) return;
    }
    // Only an event of the same day continues into the pasted one.
    if (andContinue && placed != 0 && !GridEditing::ContinueIntoPasted(placed, day)) return;
    w.UpdateGrid();
}

void GridEditor::CommandFindEvent(frmMain& w)
{
    w.HoverTimer();
    if (w.GridItemType == ItemType::Staff) {
        // The request names no activity-location, only the person, day and period, because here
        // the event is still to be found. Its item type is FindEvent instead of the tab's own,
        // which sets it apart from the request CommandNew makes.
        GridEdit::JoinEventRequest request;
        request.ItemType = ItemType::FindEvent;
        request.RecordID = w.GridRecordID;
        request.DayOfCamp = w.GridDayOfCamp;
        request.PeriodID = w.GridPeriodID;
        request.ShowInDept = true;
        GridEdit::OpenJoinEvent(request);
    } else if (w.GridItemType == ItemType::Bunk) {
        const std::optional<qint64> picked =
            Data::PickRecord(ItemType::FreeActLoc, 0, {w.GridDayOfCamp, w.GridPeriodID});
        if (!picked) return;
        const qint64 actLoc = *picked;
        // CommandNew counts the events at the picked place before it gets this far. Here the
        // picker was given the day and period instead, and no count follows.
        switch (GridEditing::NewEventWithBunk(actLoc, w.GridDayOfCamp, w.GridPeriodID, w.GridRecordID)) {
        case GridEditing::BunkEvent::Failed: return;
        case GridEditing::BunkEvent::OutsideDept: TellActLocOutsideDept(); return;
        case GridEditing::BunkEvent::Done: break;
        }
        w.UpdateGrid();
    }
}

void GridEditor::CommandFindType(frmMain& w, qint64 eTypeId)
{
    const std::optional<QList<qint64>> chosen =
        Data::PickRecords(ItemType::FreeActLoc, 0, {w.GridDayOfCamp, w.GridPeriodID});
    // Several locations can be picked at once, and no value ends the command before anything is
    // created.
    if (!chosen) return;
    const GridEditing::TypedEvents made =
        GridEditing::NewEventsOfType(*chosen, w.GridDayOfCamp, w.GridPeriodID, eTypeId);
    // Without a save there is neither a redraw nor a message about created events.
    if (!made.Saved) return;
    w.UpdateGrid();
    // Locations outside the department are left out without stopping the rest. With Created 3 and
    // Outside 2 the message says that 3 events were created, and its second text that 2
    // activity-locations were left out.
    const QString outside = made.Outside == 0 ? QString()
                                              : QString::number(made.Outside) +
                                                    Plural(QStringLiteral(" activity-location"), made.Outside) +
                                                    QStringLiteral(" outside your department left out.");
    MessageBox(kIconNote,
               QStringLiteral("Created ") + QString::number(made.Created) + Plural(QStringLiteral(" Event"), made.Created),
               outside, QString(), QString(), QString(), 1);
}

void GridEditor::CommandUnschedule(frmMain& w, qint64 e)
{
    // The tab alone does not settle the kind of ticket, since staff and campers share the Staff
    // type. radCamper[0] tells them apart, and what remains is treated as a camper.
    if (w.GridItemType == ItemType::Bunk)
        Events::Unschedule(e, Events::TicketHolder::Bunk, w.GridRecordID);
    else if (w.GridItemType == ItemType::Staff && w.radCamper[0]->isChecked())
        Events::Unschedule(e, Events::TicketHolder::Staff, w.GridRecordID);
    else if (w.GridItemType == ItemType::Staff)
        Events::Unschedule(e, Events::TicketHolder::Camper, w.GridRecordID, true);
    w.UpdateGrid();
}

bool GridEditor::ScheduleWithBunk(frmMain& w)
{
    const qint64 person = w.GridRecordID;
    // Every question first, then all the tickets in one transaction.
    switch (GridEditing::ScheduleWithBunk(person, w.GridDayOfCamp, w.GridPeriodID, w.slLevel->value())) {
    // Only a failure gives false. A person without a bunk is told so and counts as dealt with, so
    // that case gives true, as does success. The menu itself ignores the result.
    case GridEditing::WithBunk::Failed: return false;
    case GridEditing::WithBunk::NoBunk:
        MessageBox(kIconStop, People::PersonName(person, false, false) + QStringLiteral(" is not in a ") + Data::BunkWord,
                   QString(), QString(), QString(), QString(), 1);
        return true;
    case GridEditing::WithBunk::Done: break;
    }
    w.UpdateGrid();
    return true;
}

void GridEditor::ShowPeople(frmMain& w, qint64 e, bool campers)
{
    // No value is a failed query and changes nothing, just as an empty list leaves the current tab
    // alone.
    const std::optional<QList<qint64>> people = CellMenu::PeopleOnEvent(e, campers);
    if (!people) return;
    // FindTab is called for each person, but the tab is switched only once, after the loop, to
    // that of the last person in the list.
    TabButton* last = nullptr;
    for (const qint64 person : *people) last = w.FindTab(ItemType::Staff, person);
    // Without anyone to show the current tab stays.
    if (last) w.tabMain->SetCurrentButton(last);
}

void GridEditor::GoTo(frmMain& w, const QString& tag)
{
    const auto [itemType, recordId] = GridEdit::ParseNavigationTag(tag);
    // A tag that lacks the type or the record yields a 0 and leads nowhere, so FindTab is asked
    // only for a complete pair.
    if (itemType == 0 || recordId == 0) return;
    w.tabMain->SetCurrentButton(w.FindTab(itemType, recordId));
}
