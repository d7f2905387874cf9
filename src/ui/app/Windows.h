#pragma once
// The program's windows by name. Windows that code opens by name are opened
// by a WindowId (frmMain::Open), never by a text; every window built from a
// design table is listed with a way to make one, so that one test can check
// every design table.

#include <QString>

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
    MealPrep,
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
    PrintBunkActivitySummary,
    RepairDatabase,
};

// The window's name ("frmActivity"), its objectName when it is open; for an
// import, report or check the name of the command ("ImportStaffNames").
QString WindowName(WindowId id);

struct FormWindow {
    QString Name;                       // the design table's window name
    std::function<QWidget*()> Make;     // a new window of the class, not shown
};
// Every window declared by a design table.
const std::vector<FormWindow>& FormWindows();
