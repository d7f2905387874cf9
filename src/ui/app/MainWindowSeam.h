#pragma once
// What other windows need of the program's main window, reached without
// including it: the grid cell the mouse last pointed at, records shown as tabs
// of the grid's bar, the output buttons of the toolbar, the camp's settings
// just saved, the session of a database just opened, the published days, the
// options just applied and what it keeps for the exit. The main window
// answers once one has been made (it installs its answers itself); before
// that, and while none is open (the medication and check-in start windows
// have none), each call answers as for no main window and makes none.

#include <QList>
#include <QtGlobal>

#include <functional>

namespace MainWindowSeam {

// The grid cell the mouse last pointed at: day of camp and PeriodID (0 for none).
struct Cell {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};

struct Answers {
    std::function<Cell()> PointedCell;
    std::function<bool(qint64 recordType, const QList<qint64>& recordIds)> ShowRecordTabs;
    std::function<void()> ShowOutputKind;
    std::function<void()> ShowCampSettings;
    std::function<void()> ShowDatabaseSession;
    std::function<void()> CheckPublishedDates;
    std::function<bool(qint64 hoverPeriod, bool redrawTabs)> ApplyOptions;
    std::function<void()> KeepForExit;
};

// Installs the main window's answers (empty Answers: none again).
void Install(Answers answers);

// The cell of the program's main window; {0, 0} without one.
Cell PointedCell();
// Shows each record in a tab of the main window's bar (an open tab of the
// record is reused) and makes the last one current. False without a main
// window or records.
bool ShowRecordTabs(qint64 recordType, const QList<qint64>& recordIds);
// Every open main window's output buttons show Data::PrintTo.
void ShowOutputKind();
// Every open main window shows the camp's settings as just saved: its title
// in the status line, the weeks and dates in the week label.
void ShowCampSettings();
// Every open main window follows the database just opened (its session).
void ShowDatabaseSession();
// For a data administrator, the program's main window (when open) checks the
// published days of the database.
void CheckPublishedDates();
// The options just applied, for the scheduling window while one is open: its
// hover timer takes the period (milliseconds) and, when asked, its tab strip
// is laid out again. False when none is open.
bool ApplyOptions(qint64 hoverPeriod, bool redrawTabs);
// The program's main window keeps what its own close keeps for the files
// written at exit, its open tabs and its place: another window that ends the
// program calls it first.
void KeepForExit();

}  // namespace MainWindowSeam
