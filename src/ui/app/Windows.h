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
    AutoSched,
    CamperRequests,
    CamperView,
    ChangePassword,
    CheckOut,
    DB,
    DBNew,
    FindTime,
    Log,
    MealPrep,
    Options,
    Permissions,
    PrepSignup,
    Reports,
    SetDays,
    SetQuick,
    Special,
    Staff,
    WithBunk,
};

// The window's name ("frmActivity"), its objectName when it is open.
QString WindowName(WindowId id);

struct FormWindow {
    QString Name;                       // the design table's window name
    std::function<QWidget*()> Make;     // a new window of the class, not shown
};
// Every window declared by a design table.
const std::vector<FormWindow>& FormWindows();
