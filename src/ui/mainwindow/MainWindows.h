#pragma once
// The program's main windows as the rest of the program reaches them, without
// including the main window itself: its opener in the registry
// (WindowId::Main: the open main window in front, one made when none is),
// showing it as the start window, a new one for the design catalogue, and the
// output buttons held to the screen.

#include "orvo/ReportParams.h"

#include <QtGlobal>

class QWidget;

namespace MainWindows {

// Registers WindowId::Main.
void RegisterOpener();
// What the main windows and the report previews do when their session ends
// (app/Windows.h): a main window stays and closes its tabs, a preview stays
// with its pages but can no longer run again, refresh, print or take other days.
void RegisterSessionEnds();
// The report routine of Tools > Validate Database and Repair Database
// (frmMain::SetDatabaseCheck).
void SetDatabaseCheck(orvo::ReportCallback check);
// Shows the main window (made when none is open) as the start window.
void ShowAsStartWindow();
// Every open main window follows the user just logged in: its menus and
// toolbar buttons by the user's rights, its status line naming the user.
void FollowLogin();
// A new main window, not shown.
QWidget* NewWindow();
// Every open main window's toolbar (a new one's when none is open) shows the
// output held to the screen: the screen chosen, printer and text file off.
void HoldOutputToScreen();
// The options just applied, for the scheduling window while one is open: its
// hover timer takes the period (milliseconds) and, when asked, its tab strip
// is laid out again. Makes no window; false when none is open.
bool ApplyOptions(qint64 hoverPeriod, bool redrawTabs);

// After another database was opened (File > Open Database): every open main
// window follows the new session (the switch itself then looks up the missing
// persons: SelectSchedule::FollowNewDatabase). Other windows reach this
// through app/MainWindowSeam.h.
void FollowDatabase();
// The database's settings just saved (Supporting Data > Configure): every
// open main window shows the camp's words, title, colour, weeks and days.
void FollowSettings();
// For a data administrator, the program's main window (when open) checks the
// published days of the database.
void CheckPublishedDates();

}  // namespace MainWindows
