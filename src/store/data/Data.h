#pragma once
// The Data module's process-wide state, grouped by owner: the connection, the
// camp's calendar and words, the user's options (display, grid colours,
// context), and the few flags the store itself reads. Who is logged in and
// which database is open is the session value (data/Session.h); the names
// below that reach it are its fields, not state of their own. Every value
// starts at its initial value; ResetGlobals() sets them all again.

#include "data/ScreenGeometry.h"
#include "data/Session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace Data {

class Connection;

// ---- the connection ---------------------------------------------------------------------
extern std::unique_ptr<Connection> DB;
// Certificate authority file for verifying the server's TLS certificate; empty for none.
extern QString DBSSLCAFile;
// The open database: names of the session's fields.
extern bool& DBConnected;
extern QString& DBID;
// Who is logged in and the rights: names of the session's fields, which
// login, log-out and connecting replace whole.
extern qint64& CurrentUserID;
extern qint64& UserDeptID;
extern bool &AdminPriv, &UpdatePriv, &PrintPriv, &StaffPriv, &ActivityPriv, &PermissionPriv, &BankerPriv,
    &MedicalPriv, &SetWeeksPriv, &MealPrepPriv;

// ---- the camp's calendar (read from the database at connect) -----------------------------
extern QDateTime OpenDate;
extern QDateTime CloseDate;
extern qint64 MaxDay;
extern qint64 MaxWeek;
extern qint64 PublishDayBegin;
extern qint64 PublishDayEnd;
// The days and weeks chosen, and the memorized day ranges.
extern qint64 DayBegin, DayEnd;
// The days the program gave a range that was never set (the whole camp, as
// the user's rights hold it). While the active range still holds them nobody
// has chosen days, and the range follows the camp's dates.
extern std::optional<std::pair<qint64, qint64>> UnchosenDays;
extern qint64 WeekBegin, WeekEnd;
extern qint64 PrevDayBegin, PrevDayEnd;
extern qint64 ReportDayBegin, ReportDayEnd;
constexpr int kSetDaysRows = 18;
extern std::array<std::array<qint64, 2>, kSetDaysRows> SetDaysRanges;
extern std::array<QString, kSetDaysRows> SetDaysLabels;

// ---- the camp's words and settings (read from the database at connect) -------------------
extern QString BunkWord, BunkWordPlural, UnitWord, UnitWordPlural;
extern QString CAWord, CITWord, CALWord, CAL2Word;
extern QString StktFlaggedWord, StktLevel1Word, StktLevel2Word, StktLevel3Word;
extern QString StktLevel1Indicator, StktLevel2Indicator, StktLevel3Indicator;
extern QString SlackAuthToken;
extern QString MealPrepWarning, MedPrepWarning;
extern quint32 DBColor;  // the database's colour in the main window

// ---- the user's options (their rows: data/DataOptions.cpp) -------------------------------
// The remembered login.
extern QString AutoLoginUsername, AutoLoginPassword, AutoLoginValidation;
extern bool FirstRun;
extern bool OptionsInfo;
// Output and timers.
extern qint64 PrintTo;
extern qint64 SearchTimerPeriod;
extern qint64 GridHoverTimer;
// The delays (milliseconds) the options keep within: a timer's interval holds
// no more than about 24 days.
inline constexpr qint64 kShortestDelay = 200;
inline constexpr qint64 kLongestDelay = 60000;
// Display.
extern qint64 GridMarginWidth;
extern qint64 GridColumnWidth;
extern bool AutoRefresh;
extern bool ShowGroup;
extern bool DarkMode;
extern bool DarkModeSystem;
extern bool TabsShowClose;
extern bool ShowMeals;
extern bool ShowHiddenEvents;
// Tracing.
extern bool DebugInfo;
extern bool DebugSQL;
extern bool DebugLog;
// The context windows open in.
extern bool CheckInOpen;
extern QDateTime UpdatesChecked;
extern qint64 SkillSourceIndex;
extern qint64 StaffSelectRadActive;
extern qint64 StaffSelectRadContract;
extern qint64 StaffSelectRadUpdate;
extern bool StaffSelectByFirst;
// The saved grid tabs, and the database and user they were saved for.
extern bool RestoreTabs;
extern QStringList SavedTabs;
extern QString TabsDBID;
extern qint64 TabsUserID;

// ---- the grid colours, light and dark (options) -------------------------------------------
extern quint32 GridColorActivityBG, GridColorActivityBGD;
extern quint32 GridColorMealBG, GridColorMealBGD;
extern quint32 GridColorNormal, GridColorNormalD;
extern quint32 GridColorDefault, GridColorDefaultD;
extern quint32 GridColorWarning, GridColorWarningD;
extern quint32 GridColorError, GridColorErrorD;
extern quint32 GridColorSmudge, GridColorSmudgeD;
extern quint32 GridColorGroup, GridColorGroupD;
extern quint32 GridColorSearch, GridColorSearchD;

// ---- what the store reads of the windows ---------------------------------------------------
// The remembered window places, a slot each (Geometry.ini, session/Globals.h).
constexpr int kScreenGeometrySlots = 63;
extern std::array<ScreenGeometry, kScreenGeometrySlots> ScreenGeometries;
// The options and geometry files are written only once a main window has opened.
extern bool MainWindowOpened;
// Set while a statement runs (data/SQL.h) and while a main window is resized:
// the grid is not drawn meanwhile.
extern bool Busy;
// While above 0 the trace (data/Debug.h) shows nothing in its window.
extern qint64 DebugWindowSuspend;

// Sets every value above to its initial value. The connection object is kept.
void ResetGlobals();

}  // namespace Data

// The small display module: its two options carry no module prefix.
extern qint64 MaxDisplays;
extern qint64 DisplayHoldTime;
