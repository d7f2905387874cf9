#pragma once
// The program's windows by name. Windows that code opens by name are opened
// by a WindowId through the opener registry below (Windows::Open), never by a
// text and never through the main window: each window folder registers how its
// windows open, and any window opens any other. (Every window built from a
// design table is listed with a way to make one in program/FormWindows.h.)

#include "data/ChangeFeed.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QWidget;

enum class WindowId {
    Activity,
    Area,
    AutoSched,
    BestFacility,
    Bunk,
    CamperRequests,
    CamperSched,
    CamperView,
    Category,
    ChangePassword,
    CheckOut,
    DB,
    DBNew,
    Dept,
    EType,
    EventBatch,
    FindStaff,
    FindTime,
    Location,
    Log,
    Main,
    MealPrep,
    Medication,
    MissingPersons,
    Options,
    Param,
    Period,
    Permissions,
    PrepSignup,
    Reports,
    Requests,
    RequestsSimple,
    Rule,
    Scan,
    Session,
    SetDays,
    SetQuick,
    SignupDesc,
    SlackID,
    SlackMessages,
    Special,
    Staff,
    TimeOff,
    TimeOffPlan,
    Travel,
    Unit,
    Users,
    WithBunk,
    // Imports, exports, reports and checks the main window starts through the
    // same door as its windows.
    CampersNextPeriod,
    CheckDatabase,
    EventReport,
    ExportDietaryInformation,
    ExportScheduleData,
    ImportCamperNames,
    ImportDietaryInformation,
    ImportMedications,
    ImportStaffNames,
    ImportStaffSkills,
    MedicationLabels,
    PrintBunkActivitySummary,
    RepairDatabase,
};

namespace Windows {

// How a window opens: `parent` is the window it is opened from (nullptr for
// none), `id` the record it opens on (0 for none). True when it opened.
using Opener = std::function<bool(QWidget* parent, qint64 id)>;

// What an open window does at each end of its session (the user logs out,
// another database is opened). No window keeps a key, Seq, id, list, switch or
// enabled state of a session that ended: it closes or it reloads.
enum class AtSessionEnd {
    // Closes. Its own save question is asked before the switch starts
    // (AskToLeave), where Cancel cancels the switch.
    Close,
    // Stays open and shows the new session (Follow).
    Reload,
    // Holds nothing of the session (the login window, the trace, the options).
    Keep,
};
struct SessionEnds {
    AtSessionEnd AtLogOut = AtSessionEnd::Close;
    AtSessionEnd AtOtherDatabase = AtSessionEnd::Close;
    // A reloading window forgets the old session and shows the new one.
    std::function<void(QWidget* window, Data::SessionEnd end)> Follow = {};
    // A reloading window's own question before the switch: false cancels it.
    std::function<bool(QWidget* window)> Leave = {};

    AtSessionEnd At(Data::SessionEnd end) const
    {
        return end == Data::SessionEnd::OtherDatabase ? AtOtherDatabase : AtLogOut;
    }
    static SessionEnds Reloads(std::function<void(QWidget*, Data::SessionEnd)> follow)
    {
        return SessionEnds{AtSessionEnd::Reload, AtSessionEnd::Reload, std::move(follow)};
    }
    static SessionEnds Kept() { return SessionEnds{AtSessionEnd::Keep, AtSessionEnd::Keep}; }
};

// Registers the opener of a window (replacing an earlier one); nullptr removes
// it. `ends` says what the open window does when its session ends; without
// them, what its name was given (SetSessionEnds) holds, else it closes at both.
void SetOpener(WindowId window, Opener opener, std::optional<SessionEnds> ends = std::nullopt);
// The session ends of a window that has no opener, by its name (objectName).
// Every other window built from a design table closes at both ends.
void SetSessionEnds(const QString& windowName, SessionEnds ends);
// What the window of that name does (Close at both for one nobody named).
SessionEnds SessionEndsOf(const QString& windowName);
// The windows that have an opener now, in WindowId order.
std::vector<WindowId> RegisteredWindows();

// Before a switch: every open window that closes at one of these ends is
// closed, each asking its own save question. False, with the switch to be
// cancelled, when one stays open (its question was answered Cancel) or a
// reloading window's Leave refused; the windows closed so far stay closed.
bool AskToLeave(std::initializer_list<Data::SessionEnd> ends);
// The session ended (told by the change feed): every open window closes
// (without a further chance to stay) or reloads, by its registration.
void FollowSessionEnd(Data::SessionEnd end);
// Has the registry follow the change feed's session ends (start-up).
void FollowSessionEnds();
// Removes every opener (tests).
void ClearOpeners();
// Opens the window through its opener, from `parent` (without one, from the
// active window). An unregistered window tells the user that it is not
// available yet and opens nothing. Opening never makes a main window.
bool Open(WindowId window, qint64 id = 0, QWidget* parent = nullptr);

// Shows the window in front, active. At its first opening without a remembered
// place it is centred over `parent` (else the active window, else the screen).
void ShowInFront(QWidget* window, QWidget* parent = nullptr);

}  // namespace Windows

// The window's name ("frmActivity"), its objectName when it is open; for an
// import, report or check the name of the command ("ImportStaffNames").
QString WindowName(WindowId id);
