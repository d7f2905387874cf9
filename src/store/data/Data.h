#pragma once
// Process-wide state of the program: the connection, the camp's dates and words,
// the logged-in user and rights, day ranges, user options and flags between windows.
// Every value starts at its initial value; ResetGlobals() sets them all again.

#include "session/ScreenGeometry.h"
#include "data/Session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace Data {

class Connection;

// Database and camp
extern std::unique_ptr<Connection> DB;
// The open database: names of the session's fields (data/Session.h).
extern bool& DBConnected;
extern QString& DBID;
extern quint32 DBColor;
extern QDateTime OpenDate;
extern QDateTime CloseDate;
extern qint64 MaxDay;
extern qint64 MaxWeek;
extern qint64 PublishDayBegin;
extern qint64 PublishDayEnd;
extern QString BunkWord, BunkWordPlural, UnitWord, UnitWordPlural;
extern QString CAWord, CITWord, CALWord, CAL2Word;
extern QString StktFlaggedWord, StktLevel1Word, StktLevel2Word, StktLevel3Word;
extern QString StktLevel1Indicator, StktLevel2Indicator, StktLevel3Indicator;
extern QString SlackAuthToken;
extern QString MealPrepWarning, MedPrepWarning;
// Certificate authority file for verifying the server's TLS certificate; empty for none.
extern QString DBSSLCAFile;

// User and rights: names of the session's fields (data/Session.h), which
// login, log-out and connecting replace whole.
extern qint64& CurrentUserID;
extern qint64& UserDeptID;
extern bool &AdminPriv, &UpdatePriv, &PrintPriv, &StaffPriv, &ActivityPriv, &PermissionPriv, &BankerPriv,
    &MedicalPriv, &SetWeeksPriv, &MealPrepPriv;
extern QString AutoLoginUsername, AutoLoginPassword, AutoLoginValidation;

// Day ranges
extern qint64 DayBegin, DayEnd;
extern qint64 WeekBegin, WeekEnd;
extern qint64 PrevDayBegin, PrevDayEnd;
extern qint64 ReportDayBegin, ReportDayEnd;
constexpr int kSetDaysRows = 18;
extern std::array<std::array<qint64, 2>, kSetDaysRows> SetDaysRanges;
extern std::array<QString, kSetDaysRows> SetDaysLabels;

// User options
extern qint64 PrintTo;
extern qint64 SearchTimerPeriod;
// The delays (milliseconds) the options keep within: a timer's interval holds
// no more than about 24 days.
inline constexpr qint64 kShortestDelay = 200;
inline constexpr qint64 kLongestDelay = 60000;
extern qint64 GridMarginWidth;
extern qint64 GridColumnWidth;
extern qint64 GridHoverTimer;
extern bool AutoRefresh;
extern bool ShowGroup;
extern bool DarkMode;
extern bool DarkModeSystem;
extern bool TabsShowClose;
extern bool RestoreTabs;
extern bool DebugInfo;
extern bool DebugSQL;
extern bool DebugLog;
extern bool CheckInOpen;
extern QDateTime UpdatesChecked;
extern bool ShowMeals;
extern bool ShowHiddenEvents;
extern qint64 SkillSourceIndex;
extern qint64 StaffSelectRadActive;
extern qint64 StaffSelectRadContract;
extern qint64 StaffSelectRadUpdate;
extern bool StaffSelectByFirst;
extern bool FirstRun;
extern bool OptionsInfo;
extern QStringList SavedTabs;
extern QString TabsDBID;
extern qint64 TabsUserID;

// Grid colours, light and dark
extern quint32 GridColorActivityBG, GridColorActivityBGD;
extern quint32 GridColorMealBG, GridColorMealBGD;
extern quint32 GridColorNormal, GridColorNormalD;
extern quint32 GridColorDefault, GridColorDefaultD;
extern quint32 GridColorWarning, GridColorWarningD;
extern quint32 GridColorError, GridColorErrorD;
extern quint32 GridColorSmudge, GridColorSmudgeD;
extern quint32 GridColorGroup, GridColorGroupD;
extern quint32 GridColorSearch, GridColorSearchD;

// What the user interface remembers, and flags between windows
constexpr int kScreenGeometrySlots = 63;
extern std::array<Globals::ScreenGeometry, kScreenGeometrySlots> ScreenGeometries;
extern bool MainWindowOpened;
extern bool Busy;
extern qint64 QuickActLocID;
extern qint64 AutoSchedParamID;
extern qint64 AutoGroupProgress;
extern qint64 DebugWindowSuspend;
extern qint64 GridTop;
extern qint64 GridRowHeight;

// Sets every value above to its initial value. The connection object is kept.
void ResetGlobals();

}  // namespace Data

// The small display module: its two options carry no module prefix.
extern qint64 MaxDisplays;
extern qint64 DisplayHoldTime;
