#pragma once
// The program's windows by name. Windows that code opens by name are opened
// by a WindowId through the opener registry below (Windows::Open), never by a
// text and never through the main window: each window folder registers how its
// windows open, and any window opens any other. Every window built from a
// design table is also listed with a way to make one, so that one test can
// check every design table.

#include <QString>
#include <QtGlobal>

#include <functional>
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

// Registers the opener of a window (replacing an earlier one); nullptr removes it.
void SetOpener(WindowId window, Opener opener);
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

struct FormWindow {
    QString Name;                       // the design table's window name
    std::function<QWidget*()> Make;     // a new window of the class, not shown
};
// Every window declared by a design table (app/FormWindows.cpp).
const std::vector<FormWindow>& FormWindows();
