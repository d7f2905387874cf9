/*
 * Holds the storage behind the globals of Data.h and gives them their initial values. Some names
 * are references into SessionStorage, so a write through either side is seen by both. The values
 * that belong to the open database are cleared by two forget functions, which ResetGlobals calls
 * directly and which are also registered to run when the database changes. ResetGlobals itself
 * runs once during static initialisation, from kInitialised, which therefore has to stay below the
 * definitions of the objects it assigns.
 */
#include "data/CampWords.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/OptionRegistry.h"

namespace Data {

// Destroying this pointer needs the complete Connection type, which Data.h only declares; hence
// the include of data/Connection.h.
std::unique_ptr<Connection> DB;
// A reference is bound once and for good. Replacing the session's value whole keeps this one and
// those below valid, because SessionStorage stays the same object and only its fields change.
bool& DBConnected = SessionStorage.Connected;
QString& DBID = SessionStorage.DBID;
quint32 DBColor;
QDateTime OpenDate;
QDateTime CloseDate;
qint64 MaxDay;
qint64 MaxWeek;
qint64 PublishDayBegin;
qint64 PublishDayEnd;
QString BunkWord, BunkWordPlural, UnitWord, UnitWordPlural;
QString CAWord, CITWord, CALWord, CAL2Word;
QString StktFlaggedWord, StktLevel1Word, StktLevel2Word, StktLevel3Word;
QString StktLevel1Indicator, StktLevel2Indicator, StktLevel3Indicator;
QString SlackAuthToken;
QString MealPrepWarning, MedPrepWarning;
QString DBSSLCAFile;

qint64& CurrentUserID = SessionStorage.UserID;
qint64& UserDeptID = SessionStorage.DeptID;
bool& AdminPriv = SessionStorage.AdminPriv;
bool& UpdatePriv = SessionStorage.UpdatePriv;
bool& PrintPriv = SessionStorage.PrintPriv;
bool& StaffPriv = SessionStorage.StaffPriv;
bool& ActivityPriv = SessionStorage.ActivityPriv;
bool& PermissionPriv = SessionStorage.PermissionPriv;
bool& BankerPriv = SessionStorage.BankerPriv;
bool& MedicalPriv = SessionStorage.MedicalPriv;
bool& SetWeeksPriv = SessionStorage.SetWeeksPriv;
bool& MealPrepPriv = SessionStorage.MealPrepPriv;
QString AutoLoginUsername, AutoLoginPassword, AutoLoginValidation;

qint64 DayBegin, DayEnd;
std::optional<std::pair<qint64, qint64>> UnchosenDays;
qint64 WeekBegin, WeekEnd;
qint64 PrevDayBegin, PrevDayEnd;
qint64 ReportDayBegin, ReportDayEnd;
std::array<std::array<qint64, 2>, kSetDaysRows> SetDaysRanges;
std::array<QString, kSetDaysRows> SetDaysLabels;

qint64 PrintTo;
qint64 SearchTimerPeriod;
qint64 GridMarginWidth;
qint64 GridColumnWidth;
qint64 GridHoverTimer;
bool AutoRefresh;
bool ShowGroup;
bool DarkMode;
bool DarkModeSystem;
bool TabsShowClose;
bool RestoreTabs;
bool DebugInfo;
bool DebugSQL;
bool DebugLog;
bool CheckInOpen;
QDateTime UpdatesChecked;
bool ShowMeals;
bool ShowHiddenEvents;
qint64 SkillSourceIndex;
qint64 StaffSelectRadActive;
qint64 StaffSelectRadContract;
qint64 StaffSelectRadUpdate;
bool StaffSelectByFirst;
bool FirstRun;
bool OptionsInfo;
QStringList SavedTabs;
QString TabsDBID;
qint64 TabsUserID;

quint32 GridColorActivityBG, GridColorActivityBGD;
quint32 GridColorMealBG, GridColorMealBGD;
quint32 GridColorNormal, GridColorNormalD;
quint32 GridColorDefault, GridColorDefaultD;
quint32 GridColorWarning, GridColorWarningD;
quint32 GridColorError, GridColorErrorD;
quint32 GridColorSmudge, GridColorSmudgeD;
quint32 GridColorGroup, GridColorGroupD;
quint32 GridColorSearch, GridColorSearchD;

std::array<ScreenGeometry, kScreenGeometrySlots> ScreenGeometries;
bool MainWindowOpened;
bool Busy;
qint64 DebugWindowSuspend;

namespace {

// What the connect reads of the database: the camp's words, colour and calendar.
void ForgetCampParameters()
{
    DBColor = 0xFFFFFF;
    OpenDate = QDateTime();
    CloseDate = QDateTime();
    MaxDay = 0;
    MaxWeek = 0;
    PublishDayBegin = 0;
    PublishDayEnd = 0;
    // Goes through the table of words, so a word added there is forgotten too, with no change
    // here.
    for (const CampWord& word : CampWords()) word.Loaded->clear();
}

// The settings read when first needed: the Slack token and the preparation warnings.
void ForgetCampSettings()
{
    SlackAuthToken.clear();
    MealPrepWarning.clear();
    MedPrepWarning.clear();
}

// Registered for connects only: these values are read by the connect itself, so clearing them at a
// log-out would leave them empty while the database stays open.
const bool kCampParametersRegistered = RegisterDatabaseState(
    "the camp's words, colour and calendar", &ForgetCampParameters, ForgottenAt::Connect);
// Takes the default, ForgottenAt::ConnectAndLogOut: these are read on demand, so the next reader
// can fetch them again after either event.
const bool kCampSettingsRegistered =
    RegisterDatabaseState("the Slack token and the preparation warnings", &ForgetCampSettings);

}  // namespace

void ResetGlobals()
{
    ResetSession();  // no database, nobody logged in
    ForgetCampParameters();
    ForgetCampSettings();
    // Not part of the forget functions above, so they leave the certificate file as it is; only
    // this full reset clears it.
    DBSSLCAFile.clear();

    WeekBegin = WeekEnd = 0;
    UnchosenDays.reset();
    // -1 marks a range as not set. 0 cannot do so, because it is a real day: week 1 starts at day
    // 0.
    PrevDayBegin = PrevDayEnd = -1;
    ReportDayBegin = ReportDayEnd = -1;
    for (auto& row : SetDaysRanges) row = {-1, -1};  // every memorized range empty
    SetDaysLabels.fill(QString());

    // The saved tabs, like the memorized ranges above, have no option row of their own; section
    // functions in DataOptions.cpp read and write them, so they are reset by hand.
    SavedTabs.clear();
    TabsDBID.clear();
    TabsUserID = 0;
    // The options of the options file (and of the other modules' globals it
    // holds) from their registration rows.
    ResetOptions();

    ScreenGeometries.fill(ScreenGeometry());
    MainWindowOpened = false;
    Busy = false;
    DebugWindowSuspend = 0;
}

namespace {
// Initial values are in place before main() runs.
const bool kInitialised = (ResetGlobals(), true);
}  // namespace

}  // namespace Data

// Options: their initial values are in their registration rows (data/DataOptions.cpp).
qint64 MaxDisplays;
// Both integers are zeroed before any initialiser code runs, so their place below kInitialised
// does not wipe out a value assigned to them during ResetGlobals.
qint64 DisplayHoldTime;
