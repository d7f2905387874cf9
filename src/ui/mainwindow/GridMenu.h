#pragma once
// Editing the schedule from the main window's grid: what a click on a cell
// does (quick scheduling, opening the cell's event, the camper's sign-up
// choice, joining a bunk to an activity), the contextual menu of a cell and
// the commands of that menu.
//
// Windows that the grid opens but that are built elsewhere (the join window,
// the camper's sign-up choice) are reached through openers registered here;
// until one is registered the user is told that the window is not available
// yet. The staff finder and the two event reports go through the opener
// registry (Windows::Open) as WindowId::FindStaff, WindowId::EventReport and
// WindowId::CampersNextPeriod, each given the cell's EventID.

#include "grid/SignupChoice.h"
#include "ui/app/Windows.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class frmMain;
class QAction;
class QMenu;
namespace Controls {
class Canvas;
}

namespace GridEdit {

// What a new join window is given before its list is filled.
struct JoinEventRequest {
    qint64 ItemType = 0;   // 10005 bunk, 10002 person, 10024 find an event for a staff member
    qint64 RecordID = 0;
    qint64 ActID = 0;
    qint64 ActLocID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    bool ShowInDept = false;  // the "in my department" box is shown
};
using JoinEventOpener = std::function<void(const JoinEventRequest&)>;
// Returns the opener it replaces (nullptr: none).
JoinEventOpener SetJoinEventOpener(JoinEventOpener opener);
// Opens a join window through the opener, or tells the user it is not available.
void OpenJoinEvent(const JoinEventRequest& request);

// The camper's choice among the sign-up events of a period (read by the store).
using SignupChoice = CamperSignup::Choice;
using SignupChoiceOpener = std::function<void(const SignupChoice&)>;
SignupChoiceOpener SetSignupChoiceOpener(SignupChoiceOpener opener);
void OpenSignupChoice(const SignupChoice& choice);

// The commands of the grid's contextual menu. Each entry of the menu carries
// its command, so the choice is dispatched by the entry chosen, never by its
// caption (an event type may be described "Event" or "Staff").
enum class MenuCommand {
    None,
    Edit,
    New,
    Group,
    Report,
    ReportNextPeriod,
    Cut,
    Copy,
    Paste,
    PasteAndContinue,
    FindEvent,
    FindType,  // the entry's data is the ETypeID
    FindStaff,
    Unschedule,
    ScheduleWithBunk,
    Delete,
    Hidden,
    Continues,
    ContinueAll,
    ShowStaff,
    ShowCampers,
    GoTo,  // the entry's data is a navigation tag
};
// Gives the menu entry its command, and reads it back (None for an entry without one).
void SetMenuCommand(QAction* item, MenuCommand command);
MenuCommand MenuCommandOf(const QAction* item);

// The words of a menu name: "Nickname (Firstname Lastname)" with the nickname
// in use, else "Firstname Lastname".
QString MenuPersonName(bool useNickname, const QString& nickname, const QString& firstname,
                       const QString& lastname);
// A navigation item's tag: "type|id"; and its two parts back (0, 0 when malformed).
QString NavigationTag(qint64 itemType, qint64 recordId);
std::pair<qint64, qint64> ParseNavigationTag(const QString& tag);

}  // namespace GridEdit

// The work behind frmMain's grid handlers; a friend of frmMain.
class GridEditor {
public:
    // Maps a canvas position to a cell of the drawing on screen: only drawn
    // day columns that are days of camp and rows of the drawing count (and
    // only cells the cell tables hold). Sets GridDayOfCamp, GridRow,
    // GridPeriodID (each only when its part is in range) and GridPositionValid.
    static void MapCell(frmMain& w, qint64 x, qint64 y);
    // The cell event value at the mapped cell; 0 outside the cell tables.
    static qint64 CellEvent(const frmMain& w);

    static bool MouseDown(frmMain& w, Controls::Canvas* sender, int x, int y);
    // The event's roster through the main window's "Event Report" (false when it did not open).
    static bool OpenEventReport(frmMain& w, qint64 eventId);
    static bool BuildMenu(frmMain& w, QMenu* base);
    static bool MenuAction(frmMain& w, QAction* item);

private:
    static bool QuickClick(frmMain& w);
    // secondPress: the press is a double-click's second one, whose first press
    // already opened the cell's event.
    static bool OrdinaryClick(frmMain& w, bool secondPress);
    static bool SignupChoiceClick(frmMain& w, qint64 eventId);
    static bool EmptyBunkCell(frmMain& w);

    static bool EventCommands(frmMain& w, QMenu* base, qint64 e);
    static bool Navigation(frmMain& w, QMenu* base, qint64 e);

    static void CommandNew(frmMain& w);
    static void CommandReport(frmMain& w, WindowId report, qint64 e);
    static void CommandPaste(frmMain& w, bool andContinue);
    static void CommandFindEvent(frmMain& w);
    static void CommandFindType(frmMain& w, qint64 eTypeId);
    static void CommandUnschedule(frmMain& w, qint64 e);
    static bool ScheduleWithBunk(frmMain& w);
    static void ShowPeople(frmMain& w, qint64 e, bool campers);
    static void GoTo(frmMain& w, const QString& tag);
    // The stop message of an activity-location outside the user's department
    // (the store's department gate said so).
    static void TellActLocOutsideDept();
};
