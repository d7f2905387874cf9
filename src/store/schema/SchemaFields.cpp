// The column definitions of every record table: one row per column, in column
// order, entered into App().Fields by DefineFields.

#include "schema/BackupRestore.h"

#include "data/App.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDate>

#include <span>

namespace BackupRestore {

namespace {

// A row's Mark holds one value, and DefineFields tests it with ==, not as a bit mask. A column is
// therefore the key, an index or neither; kKey | kIndex would be 3, match neither test and leave
// the column unmarked. In each table below the first column carries kKey. It is usually of type
// 33, the auto key, but LiveCheck, MedPrep and MealPrep use a plain unsigned EventID (32) as their
// key, so the caller supplies the number and an event can have at most one such row.
constexpr qint64 kKey = 1;
// Becomes the second of the two 0/1 arguments that DefineFields passes to AddField, just as kKey
// becomes the first. A kKey column gives 1, 0, a kIndex column gives 0, 1, and a column marked 0
// gives 0, 0. A key column is thus not reported as an index as well. Keep the two constants
// distinct and nonzero, since 0 is the value that the rows use for an unmarked column.
constexpr qint64 kIndex = 2;

// Default of the columns that start at the date the program was started.
constexpr char kToday[] = "<today>";

// The rows fill this struct by position, so the member order is part of every table below.
// DataType, Size and Mark are neighbours of the same type, and swapping two of them would still
// compile while changing the meaning of each row. Number is written by hand and handed on as it
// stands; the loop does not count rows, so a column inserted in the middle means renumbering the
// ones after it. Size is nonzero just for varchar columns (type 0). Default is text whatever the
// data type, such as "0" for a flag or "-1" for a signed int.
struct Column {
    qint64 Number;
    const char* Name;
    qint64 DataType;      // DataTypeCode: 0 varchar, 1 datetime, 2 float, 3 int, 8 flag, 32 unsigned, 33 auto key
    qint64 Size;
    qint64 Mark;          // kKey, kIndex or 0
    const char* Default;  // kToday stands for the start-up date
};

// Ties a record type to its column rows. The span only points at the rows and takes its length
// from the array it is built from, so adding a row to a column array needs no count changed
// anywhere. Because it owns nothing, the array must outlive it; the namespace-scope arrays do, as
// they last for the whole run of the program, whereas a span over a local array would dangle.
struct Table {
    qint64 Type;
    std::span<const Column> Columns;
};

// dept: departments
const Column kDeptColumns[] = {
    {1,  "DeptID",             33, 0,    kKey,   ""},
    {2,  "Name",               0,  15,   kIndex, "[New]"},
    {3,  "Description",        0,  100,  0,      "[New]"},
    {4,  "HeadStaffID",        32, 0,    0,      "0"},
    {5,  "AsstHeadStaffID",    32, 0,    0,      "0"},
    {6,  "EventRosterSpacing", 32, 0,    0,      "0"},
    {7,  "PrintDeptRosters",   8,  0,    0,      "0"},
    {8,  "ShowRecurring",      8,  0,    0,      "0"},
};

// staff: people: staff members and campers in one table
const Column kStaffColumns[] = {
    {1,  "StaffID",         33, 0,    kKey,   ""},
    {2,  "Active",          8,  0,    kIndex, "1"},
    {3,  "StaffType",       32, 0,    kIndex, "0"},
    {4,  "Dept1ID",         32, 0,    kIndex, "0"},
    {5,  "Dept1Target",     32, 0,    0,      "0"},
    {6,  "Dept1Experience", 32, 0,    0,      "0"},
    {7,  "Dept2ID",         32, 0,    kIndex, "0"},
    {8,  "Dept2Target",     32, 0,    0,      "0"},
    {9,  "Dept2Experience", 32, 0,    0,      "0"},
    {10, "Dept3ID",         32, 0,    kIndex, "0"},
    {11, "Dept3Target",     32, 0,    0,      "0"},
    {12, "Dept3Experience", 32, 0,    0,      "0"},
    {13, "UnitID",          32, 0,    kIndex, "0"},
    {14, "BunkID",          32, 0,    kIndex, "0"},
    {15, "SpecialOff",      8,  0,    0,      "0"},
    {16, "DayOff",          32, 0,    0,      "0"},
    {17, "NitOff",          32, 0,    0,      "0"},
    {18, "DayChoice",       0,  50,   0,      ""},
    {19, "NitChoice",       0,  50,   0,      ""},
    {20, "TimeOffPlanID",   32, 0,    kIndex, "0"},
    {21, "AllowHoles",      8,  0,    0,      "0"},
    {22, "Gender",          32, 0,    0,      "0"},
    {23, "Firstname",       0,  45,   kIndex, "[First]"},
    {24, "Lastname",        0,  45,   kIndex, "[Last]"},
    {25, "Pname",           0,  20,   0,      "[F.Last]"},
    {26, "UseNickname",     8,  0,    0,      "0"},
    {27, "Nickname",        0,  45,   kIndex, ""},
    {28, "Veteran",         8,  0,    0,      "0"},
    {29, "XCIT",            8,  0,    0,      "0"},
    // The connection redefines these two with the camp's opening and closing day.
    {30, "StartDate",       1,  0,    kIndex, "2000-1-1"},
    {31, "EndDate",         1,  0,    kIndex, "2000-1-1"},
    {32, "BirthDate",       1,  0,    0,      kToday},
    {33, "UpdateIn",        8,  0,    0,      "0"},
    {34, "ContractIn",      8,  0,    0,      "0"},
    {35, "SignupComplete",  8,  0,    0,      "0"},
    {36, "Barcode",         32, 0,    kIndex, "0"},
    {37, "ExternalID",      32, 0,    kIndex, "0"},
    {38, "Notes",           0,  255,  0,      ""},
    {39, "ToPrint",         8,  0,    0,      "0"},
    {40, "EMail",           0,  100,  0,      ""},
    {41, "YearsOfService",  32, 0,    0,      "0"},
    {42, "SlackID",         0,  32,   kIndex, ""},
    {43, "Diet",            0,  255,  0,      ""},
};

// act: activities
const Column kActColumns[] = {
    {1,  "ActID",                 33, 0,    kKey,   ""},
    {2,  "Name",                  0,  20,   kIndex, "[New]"},
    {3,  "SignupName",            0,  20,   kIndex, "[New]"},
    {4,  "NameOnSchedules",       0,  20,   kIndex, "[New]"},
    {5,  "Abbrev",                0,  10,   0,      "[New]"},
    {6,  "Description",           0,  100,  0,      "[New]"},
    {7,  "SignupDescription",     0,  2048, 0,      "[New]"},
    {8,  "DeptID",                32, 0,    0,      "0"},
    {9,  "CategoryID",            32, 0,    0,      "0"},
    {10, "MinStaff",              32, 0,    0,      "0"},
    {11, "StaffRatio",            32, 0,    0,      "0"},
    {12, "MinSkilledStaff",       32, 0,    0,      "0"},
    {13, "MinCampers",            32, 0,    0,      "0"},
    {14, "MaxCampers",            32, 0,    0,      "0"},
    {15, "TargetCampers",         32, 0,    0,      "0"},
    {16, "MaxCampersHardLimit",   8,  0,    0,      "0"},
    {17, "MinCIT",                32, 0,    0,      "0"},
    {18, "MaxCIT",                32, 0,    0,      "0"},
    {19, "TargetCIT",             32, 0,    0,      "0"},
    {20, "MinCA",                 32, 0,    0,      "0"},
    {21, "MaxCA",                 32, 0,    0,      "0"},
    {22, "TargetCA",              32, 0,    0,      "0"},
    {23, "BunkNameOnBunkSched",   8,  0,    0,      "1"},
    {24, "StaffNameOnBunkSched",  8,  0,    0,      "0"},
    {25, "BunkNameOnStaffSched",  8,  0,    0,      "1"},
    {26, "StaffNameOnStaffSched", 8,  0,    0,      "0"},
    {27, "ETypeNameOnBunkSched",  8,  0,    0,      "0"},
    {28, "ShowRecurring",         8,  0,    0,      "0"},
    {29, "SelectWithAll",         8,  0,    0,      "1"},
    {30, "CountAsSched",          8,  0,    0,      "1"},
    {31, "SkillReq",              32, 0,    0,      "0"},
    {32, "SkillAdd",              32, 0,    0,      "0"},
    {33, "Spare",                 32, 0,    0,      "0"},
    {34, "MasterCalendar",        8,  0,    0,      "0"},
    {35, "Off",                   8,  0,    0,      "0"},
    {36, "MedsNeeded",            8,  0,    0,      "0"},
    {37, "SpecialMeals",          8,  0,    0,      "0"},
    {38, "CamperSchedType",       8,  0,    0,      "0"},
    {39, "GenderStaff",           32, 0,    0,      "0"},
    {40, "GenderCamper",          32, 0,    0,      "0"},
    {41, "MinAgeCamper",          32, 0,    0,      "0"},
    {42, "MinAgeStaff",           32, 0,    0,      "0"},
    {43, "MaxPerDayStaff",        32, 0,    0,      "0"},
    {44, "MaxPerDayBunk",         32, 0,    0,      "0"},
    {45, "ConsecutiveBunk",       8,  0,    0,      "0"},
    {46, "MaxPerDayCamper",       32, 0,    0,      "0"},
    {47, "PermissionRequired",    8,  0,    0,      "0"},
    {48, "PrecedenceCampers",     32, 0,    0,      "0"},
    {49, "Cost",                  2,  0,    0,      "0"},
    {50, "MaxBunks",              32, 0,    0,      "0"},
    {51, "SpecialTimeOff",        8,  0,    0,      "0"},
    {52, "AltSkillActID",         32, 0,    0,      "0"},
    {53, "SameGenderStaff",       8,  0,    0,      "0"},
    {54, "MinGenderMixedCampers", 32, 0,    0,      "0"},
};

// loc: locations
const Column kLocColumns[] = {
    {1,  "LocID",          33, 0,    kKey,   ""},
    {2,  "Name",           0,  100,  kIndex, "[New]"},
    {3,  "MultipleEvents", 8,  0,    0,      "0"},
    {4,  "AreaID",         32, 0,    0,      "0"},
    {5,  "MedsNeeded",     8,  0,    0,      "0"},
    {6,  "SpecialMeals",   8,  0,    0,      "0"},
    {7,  "ToPrint",        8,  0,    0,      "0"},
};

// bunk: bunks
const Column kBunkColumns[] = {
    {1,  "BunkID",       33, 0,    kKey,   ""},
    {2,  "Name",         0,  15,   kIndex, "[New]"},
    {3,  "Description",  0,  50,   0,      "[New]"},
    {4,  "ExternalName", 0,  50,   0,      "[New]"},
    {5,  "UnitID",       32, 0,    kIndex, "0"},
    {6,  "ToPrint",      8,  0,    0,      "0"},
    {7,  "Gender",       32, 0,    0,      "0"},
    {8,  "Trainee",      32, 0,    0,      "0"},
    {9,  "DisplayOrder", 32, 0,    kIndex, "0"},
};

// event: events: an activity-location in one period of one day of camp
const Column kEventColumns[] = {
    {1,  "EventID",       33, 0,    kKey,   ""},
    {2,  "ActID",         32, 0,    0,      "0"},
    {3,  "ActLocID",      32, 0,    kIndex, "0"},
    {4,  "ETypeID",       32, 0,    0,      "0"},
    {5,  "DayOfCamp",     3,  0,    kIndex, "-1"},
    {6,  "Week",          32, 0,    kIndex, "0"},
    {7,  "Day",           32, 0,    kIndex, "0"},
    {8,  "PeriodID",      32, 0,    kIndex, "0"},
    {9,  "GenderStaff",   32, 0,    0,      "0"},
    {10, "GenderCamper",  32, 0,    0,      "0"},
    {11, "Chained",       8,  0,    0,      "0"},
    {12, "ChainEventID",  32, 0,    kIndex, "0"},
    {13, "MinStaff",      32, 0,    0,      "0"},
    {14, "MaxStaff",      32, 0,    0,      "0"},
    {15, "TargetStaff",   32, 0,    0,      "0"},
    {16, "MinCampers",    32, 0,    0,      "0"},
    {17, "MaxCampers",    32, 0,    0,      "0"},
    {18, "TargetCampers", 32, 0,    0,      "0"},
    {19, "MinCIT",        32, 0,    0,      "0"},
    {20, "MaxCIT",        32, 0,    0,      "0"},
    {21, "TargetCIT",     32, 0,    0,      "0"},
    {22, "MinCA",         32, 0,    0,      "0"},
    {23, "MaxCA",         32, 0,    0,      "0"},
    {24, "TargetCA",      32, 0,    0,      "0"},
    {25, "GroupID",       32, 0,    kIndex, "0"},
    {26, "Quality",       32, 0,    0,      "0"},
    {27, "MinAgeCamper",  32, 0,    0,      "0"},
    {28, "MinAgeStaff",   32, 0,    0,      "0"},
    {29, "TempEvent",     8,  0,    0,      "0"},
    {30, "HiddenEvent",   8,  0,    0,      "0"},
    {31, "Barcode",       32, 0,    kIndex, "0"},
    {32, "SignupDescID",  32, 0,    kIndex, "0"},
    {33, "SecretSignup",  8,  0,    0,      "0"},
    {34, "Cost",          2,  0,    0,      "0"},
    {35, "Custom",        0,  150,  0,      ""},
    {36, "Notes",         0,  2000, 0,      ""},
};

// etype: event types
const Column kETypeColumns[] = {
    {1,  "ETypeID",               33, 0,    kKey,   ""},
    {2,  "Name",                  0,  15,   kIndex, "[New]"},
    {3,  "NameOnBunkSched",       0,  20,   0,      "[New]"},
    {4,  "Description",           0,  50,   0,      "[New]"},
    {5,  "SchedCampersForGroup",  8,  0,    0,      "0"},
    {6,  "CamperSignup",          8,  0,    0,      "0"},
    {7,  "Overlay",               8,  0,    0,      "0"},
    {8,  "NoStaffRequired",       8,  0,    0,      "0"},
    {9,  "ParentETypeID",         32, 0,    kIndex, "0"},
    {10, "SignupStyle",           32, 0,    0,      "0"},
    {11, "SignupDescription",     0,  50,   0,      "[New]"},
    {12, "SignupDisplayOrder",    32, 0,    kIndex, "0"},
    {13, "MinGenderMixedCampers", 32, 0,    0,      "0"},
};

// actloc: activity-locations: an activity at a location
const Column kActLocColumns[] = {
    {1,  "ActLocID",        33, 0,    kKey,   ""},
    {2,  "Name",            0,  20,   0,      "[New]"},
    {3,  "ActID",           32, 0,    kIndex, "0"},
    {4,  "LocID",           32, 0,    kIndex, "0"},
    {5,  "ScheduleMethod",  32, 0,    0,      "0"},
    {6,  "ScheduleOrder",   32, 0,    0,      "0"},
    {7,  "RainyDay",        8,  0,    0,      "0"},
    {8,  "HotDay",          8,  0,    0,      "0"},
    {9,  "LocationQuality", 32, 0,    0,      "0"},
    {10, "Findable",        8,  0,    0,      "1"},
};

// skill: skills: a person's level, interest and permission for an activity
const Column kSkillColumns[] = {
    {1,  "SkillID",    33, 0,    kKey,   ""},
    {2,  "StaffID",    32, 0,    kIndex, "0"},
    {3,  "ActID",      32, 0,    kIndex, "0"},
    {4,  "Level",      32, 0,    kIndex, "0"},
    {5,  "Interest",   3,  0,    kIndex, "0"},
    {6,  "Permission", 32, 0,    kIndex, "0"},
    {7,  "Source",     32, 0,    0,      "0"},
};

// area: areas
const Column kAreaColumns[] = {
    {1,  "AreaID", 33, 0,    kKey,   ""},
    {2,  "Name",   0,  45,   kIndex, "[New]"},
};

// unit: units
const Column kUnitColumns[] = {
    {1,  "UnitID",            33, 0,    kKey,   ""},
    {2,  "Name",              0,  45,   kIndex, "[New]"},
    {3,  "LeaderStaffID",     32, 0,    0,      "0"},
    {4,  "AsstLeaderStaffID", 32, 0,    0,      "0"},
    {5,  "DefaultStaffID",    32, 0,    0,      "0"},
    {6,  "DisplayOrder",      32, 0,    kIndex, "0"},
};

// period: periods of the camp day
const Column kPeriodColumns[] = {
    {1,  "PeriodID",        33, 0,    kKey,   ""},
    {2,  "Name",            0,  45,   kIndex, "[New]"},
    {3,  "PeriodType",      32, 0,    0,      "1"},
    {4,  "MedicationTime",  32, 0,    0,      "0"},
    {5,  "LinesOnSchedule", 32, 0,    0,      "3"},
    {6,  "LinesOnMaster",   32, 0,    0,      "3"},
    {7,  "DisplayOrder",    32, 0,    kIndex, "0"},
    {8,  "Header1",         0,  15,   0,      ""},
    {9,  "Header2",         0,  15,   0,      ""},
    {10, "Header3",         0,  15,   0,      ""},
    {11, "Header4",         0,  15,   0,      ""},
    {12, "Header5",         0,  15,   0,      ""},
};

// stkt: staff members on an event
const Column kStktColumns[] = {
    {1,  "StktID",  33, 0,    kKey,   ""},
    {2,  "EventID", 32, 0,    kIndex, "0"},
    {3,  "StaffID", 32, 0,    kIndex, "0"},
    {4,  "Level",   32, 0,    0,      "0"},
    {5,  "Flagged", 8,  0,    0,      "0"},
};

// btkt: bunks on an event
const Column kBtktColumns[] = {
    {1,  "BtktID",  33, 0,    kKey,   ""},
    {2,  "EventID", 32, 0,    kIndex, "0"},
    {3,  "BunkID",  32, 0,    kIndex, "0"},
};

// param: named sets of automatic-scheduling weights
const Column kParamColumns[] = {
    {1,  "ParamID",       33, 0,    kKey,   ""},
    {2,  "Name",          0,  45,   kIndex, "[New]"},
    {3,  "Available",     3,  0,    0,      "0"},
    {4,  "NoFree",        3,  0,    0,      "0"},
    {5,  "Bunk",          3,  0,    0,      "0"},
    {6,  "Unit",          3,  0,    0,      "0"},
    {7,  "AdjacentUnit",  3,  0,    0,      "0"},
    {8,  "EGroup",        3,  0,    0,      "0"},
    {9,  "BusySecondary", 3,  0,    0,      "0"},
    {10, "Skill",         2,  0,    0,      "0"},
    {11, "Dept",          3,  0,    0,      "0"},
    {12, "Veteran",       3,  0,    0,      "0"},
    {13, "XCIT",          3,  0,    0,      "0"},
    {14, "Interest",      2,  0,    0,      "0"},
};

// travel: travel rules
const Column kTravelColumns[] = {
    {1,  "TravelID",  33, 0,    kKey,   ""},
    {2,  "Name",      0,  45,   kIndex, "[New]"},
    {3,  "PeriodIDs", 0,  50,   0,      ""},
    {4,  "AreaIDs",   0,  50,   0,      ""},
    {5,  "Enabled",   8,  0,    0,      "0"},
};

// user: users of the program and their privileges
const Column kUserColumns[] = {
    {1,  "UserID",         33, 0,    kKey,   ""},
    {2,  "Username",       0,  30,   kIndex, "[New]"},
    {3,  "Fullname",       0,  70,   0,      "[New]"},
    {4,  "PwdMethod",      32, 0,    0,      "3"},
    {5,  "Pwd",            0,  45,   0,      ""},
    {6,  "Enabled",        8,  0,    0,      "1"},
    {7,  "AdminPriv",      8,  0,    0,      "0"},
    {8,  "PrintPriv",      8,  0,    0,      "1"},
    {9,  "UpdatePriv",     8,  0,    0,      "1"},
    {10, "StaffPriv",      8,  0,    0,      "0"},
    {11, "ActivityPriv",   8,  0,    0,      "0"},
    {12, "PermissionPriv", 8,  0,    0,      "0"},
    {13, "BankerPriv",     8,  0,    0,      "0"},
    {14, "MedicalPriv",    8,  0,    0,      "0"},
    {15, "SetWeeksPriv",   8,  0,    0,      "0"},
    {16, "MealPrepPriv",   8,  0,    0,      "0"},
    {17, "DeptID",         32, 0,    0,      "0"},
    {18, "WeekBegin",      32, 0,    0,      "0"},
    {19, "WeekEnd",        32, 0,    0,      "0"},
    {20, "StartScreen",    32, 0,    0,      "0"},
};

// egroup: event groups
const Column kEGroupColumns[] = {
    {1,  "GroupID", 33, 0,    kKey,   ""},
    {2,  "Locked",  8,  0,    0,      "0"},
};

// ctkt: campers on an event
const Column kCtktColumns[] = {
    {1,  "CtktID",        33, 0,    kKey,   ""},
    {2,  "EventID",       32, 0,    kIndex, "0"},
    {3,  "CamperStaffID", 32, 0,    kIndex, "0"},
    {4,  "Hidden",        8,  0,    0,      "0"},
    {5,  "Choice",        32, 0,    0,      "0"},
    {6,  "NoShow",        8,  0,    0,      "0"},
    {7,  "AutoSched",     32, 0,    0,      "0"},
};

// outofcamp: check-outs and check-ins of people
const Column kOutOfCampColumns[] = {
    {1,  "ID",          33, 0,    kKey,   ""},
    {2,  "StaffID",     32, 0,    kIndex, "0"},
    {3,  "OutByUserID", 32, 0,    0,      "0"},
    {4,  "OutDate",     1,  0,    0,      "2000-1-1"},
    {5,  "InCamp",      8,  0,    kIndex, "0"},
    {6,  "Notes",       0,  255,  0,      ""},
    {7,  "InByUserID",  32, 0,    0,      "0"},
    {8,  "InDate",      1,  0,    0,      "2000-1-1"},
};

// request: camper requests for events
const Column kRequestColumns[] = {
    {1,  "RequestID",     33, 0,    kKey,   ""},
    {2,  "EventID",       32, 0,    kIndex, "0"},
    {3,  "CamperStaffID", 32, 0,    kIndex, "0"},
    {4,  "Choice",        32, 0,    0,      "0"},
};

// gowith: campers that a camper request asks to go with
const Column kGoWithColumns[] = {
    {1,  "GoWithID",      33, 0,    kKey,   ""},
    {2,  "EventID",       32, 0,    kIndex, "0"},
    {3,  "RequestID",     32, 0,    kIndex, "0"},
    {4,  "CamperStaffID", 32, 0,    0,      "0"},
};

// category: activity categories
const Column kCategoryColumns[] = {
    {1,  "CategoryID", 33, 0,    kKey,   ""},
    {2,  "Name",       0,  50,   kIndex, "[New]"},
};

// timeoffplan: time-off plans
const Column kTimeOffPlanColumns[] = {
    {1,  "TimeOffPlanID", 33, 0,    kKey,   ""},
    {2,  "Name",          0,  20,   kIndex, "[New]"},
};

// timeoffentry: entries of a time-off plan
const Column kTimeOffEntryColumns[] = {
    {1,  "TimeOffEntryID", 33, 0,    kKey,   ""},
    {2,  "TimeOffPlanID",  32, 0,    kIndex, "0"},
    {3,  "ActLocID",       32, 0,    kIndex, "0"},
    {4,  "DayOfCamp",      32, 0,    kIndex, "0"},
    {5,  "Week",           32, 0,    kIndex, "0"},
    {6,  "Day",            32, 0,    kIndex, "0"},
    {7,  "PeriodID",       32, 0,    kIndex, "0"},
};

// rule: custom rules
const Column kRuleColumns[] = {
    {1,  "RuleID",         33, 0,    kKey,   ""},
    {2,  "RuleRecordType", 32, 0,    0,      "0"},
    {3,  "Name",           0,  20,   kIndex, "[New]"},
    {4,  "Enabled",        8,  0,    0,      "0"},
    {5,  "Description",    0,  100,  kIndex, "[New Rule]"},
    {6,  "SQL_Statement",  0,  2048, kIndex, "SELECT ID, Info ..."},
};

// medication: medications of a person
const Column kMedicationColumns[] = {
    {1,  "MedID",         33, 0,    kKey,   ""},
    {2,  "StaffID",       32, 0,    kIndex, "0"},
    {3,  "ExternalMedID", 32, 0,    kIndex, "0"},
    {4,  "Medication",    0,  255,  0,      ""},
    {5,  "Dose",          0,  255,  0,      ""},
    {6,  "Breakfast",     8,  0,    0,      "0"},
    {7,  "Lunch",         8,  0,    0,      "0"},
    {8,  "Dinner",        8,  0,    0,      "0"},
    {9,  "BedTime",       8,  0,    0,      "0"},
    {10, "PRN",           8,  0,    0,      "0"},
    {11, "PRNInfo",       0,  20,   0,      ""},
    {12, "StartDate",     1,  0,    0,      kToday},
    {13, "EndDate",       1,  0,    0,      kToday},
    {14, "Notes",         0,  255,  0,      ""},
};

// missingperson: missing-person reports
const Column kMissingPersonColumns[] = {
    {1,  "MPID",             33, 0,    kKey,   ""},
    {2,  "StaffID",          32, 0,    kIndex, "0"},
    {3,  "Extra",            8,  0,    kIndex, "0"},
    {4,  "EventID",          32, 0,    0,      "0"},
    {5,  "ReportByUserID",   32, 0,    0,      "0"},
    {6,  "ReportDate",       1,  0,    0,      "2000-1-1"},
    {7,  "ReportNotes",      0,  255,  0,      ""},
    {8,  "Resolved",         8,  0,    kIndex, "0"},
    {9,  "ResolvedByUserID", 32, 0,    0,      "0"},
    {10, "ResolvedDate",     1,  0,    0,      "2000-1-1"},
    {11, "ResolvedNotes",    0,  255,  0,      ""},
};

// session: sessions
const Column kSessionColumns[] = {
    {1,  "SessionID",    33, 0,    kKey,   ""},
    {2,  "Name",         0,  30,   0,      "[New]"},
    {3,  "DisplayOrder", 32, 0,    kIndex, "0"},
    {4,  "WeekBegin",    32, 0,    0,      "0"},
    {5,  "WeekEnd",      32, 0,    0,      "0"},
    {6,  "DayBegin",     3,  0,    0,      "-1"},
    {7,  "DayEnd",       3,  0,    0,      "-1"},
};

// bunksession: bunks in a session
const Column kBunkSessionColumns[] = {
    {1,  "BSID",      33, 0,    kKey,   ""},
    {2,  "BunkID",    32, 0,    kIndex, "0"},
    {3,  "SessionID", 32, 0,    0,      "0"},
};

// livecheck: attendance checks of events: who checked an event and when
const Column kLiveCheckColumns[] = {
    {1,  "EventID",         32, 0,    kKey,   ""},
    {2,  "LiveCheckUserID", 32, 0,    kIndex, "0"},
    {3,  "LiveCheckDate",   1,  0,    0,      "2000-1-1"},
};

// medprep: medication preparation of events: who prepared and when
const Column kMedPrepColumns[] = {
    {1,  "EventID",       32, 0,    kKey,   ""},
    {2,  "MedPrepUserID", 32, 0,    kIndex, "0"},
    {3,  "MedPrepDate",   1,  0,    0,      "2000-1-1"},
};

// mealprep: meal preparation of events: who prepared and when
const Column kMealPrepColumns[] = {
    {1,  "EventID",        32, 0,    kKey,   ""},
    {2,  "MealPrepUserID", 32, 0,    kIndex, "0"},
    {3,  "MealPrepDate",   1,  0,    0,      "2000-1-1"},
};

// signupdesc: sign-up descriptions
const Column kSignupDescColumns[] = {
    {1,  "SignupDescID", 33, 0,    kKey,   ""},
    {2,  "Name",         0,  15,   kIndex, "[New]"},
    {3,  "Description",  0,  2048, 0,      "[New]"},
};

// signupunit: pairs of sign-up event and unit
const Column kSignupUnitColumns[] = {
    {1,  "SignupUnitID", 33, 0,    kKey,   ""},
    {2,  "EventID",      32, 0,    kIndex, "0"},
    {3,  "UnitID",       32, 0,    kIndex, "0"},
};

// slackmsg: queued Slack messages
const Column kSlackMsgColumns[] = {
    {1,  "MessageID",      33, 0,    kKey,   ""},
    {2,  "MsgStatus",      32, 0,    kIndex, "0"},
    {3,  "SentDate",       1,  0,    kIndex, "2000-01-01"},
    {4,  "SentByUserID",   32, 0,    kIndex, "0"},
    {5,  "SentToStaffID",  32, 0,    0,      "0"},
    {6,  "SlackID",        0,  32,   0,      ""},
    {7,  "SlackChannel",   0,  32,   0,      ""},
    {8,  "SlackTimestamp", 0,  32,   kIndex, ""},
    {9,  "Message",        0,  255,  0,      ""},
    {10, "Reactions",      0,  255,  0,      ""},
};

// etypeset: event-type sets: pairs of event type and activity-location
const Column kETypeSetColumns[] = {
    {1,  "ETypeSetID", 33, 0,    kKey,   ""},
    {2,  "ETypeID",    32, 0,    kIndex, "0"},
    {3,  "ActLocID",   32, 0,    kIndex, "0"},
};

// This list decides what DefineFields enters: a column array without a row here is never
// registered, so a new record table needs both its array and a row. The column arrays all have the
// same element type and turn into the same kind of span, so the compiler cannot notice an ItemType
// paired with another table's columns; check both halves when editing. The row order is also the
// order in which the tables reach AddField. The list stands after the arrays because it refers to
// them by name.
const Table kTables[] = {
    {ItemType::Dept, kDeptColumns},
    {ItemType::Staff, kStaffColumns},
    {ItemType::Act, kActColumns},
    {ItemType::Loc, kLocColumns},
    {ItemType::Bunk, kBunkColumns},
    {ItemType::Event, kEventColumns},
    {ItemType::EType, kETypeColumns},
    {ItemType::ActLoc, kActLocColumns},
    {ItemType::Skill, kSkillColumns},
    {ItemType::Area, kAreaColumns},
    {ItemType::Unit, kUnitColumns},
    {ItemType::Period, kPeriodColumns},
    {ItemType::Stkt, kStktColumns},
    {ItemType::Btkt, kBtktColumns},
    {ItemType::Param, kParamColumns},
    {ItemType::Travel, kTravelColumns},
    {ItemType::User, kUserColumns},
    {ItemType::EGroup, kEGroupColumns},
    {ItemType::Ctkt, kCtktColumns},
    {ItemType::OutOfCamp, kOutOfCampColumns},
    {ItemType::Request, kRequestColumns},
    {ItemType::GoWith, kGoWithColumns},
    {ItemType::Category, kCategoryColumns},
    {ItemType::TimeOffPlan, kTimeOffPlanColumns},
    {ItemType::TimeOffEntry, kTimeOffEntryColumns},
    {ItemType::Rule, kRuleColumns},
    {ItemType::Medication, kMedicationColumns},
    {ItemType::MissingPerson, kMissingPersonColumns},
    {ItemType::Session, kSessionColumns},
    {ItemType::BunkSession, kBunkSessionColumns},
    {ItemType::LiveCheck, kLiveCheckColumns},
    {ItemType::MedPrep, kMedPrepColumns},
    {ItemType::MealPrep, kMealPrepColumns},
    {ItemType::SignupDesc, kSignupDescColumns},
    {ItemType::SignupUnit, kSignupUnitColumns},
    {ItemType::SlackMsg, kSlackMsgColumns},
    {ItemType::ETypeSet, kETypeSetColumns},
};

}  // namespace

// Walks kTables and makes one AddField call per column, turning each compact row into separate
// arguments. For example, the second Staff row {2, "Active", 8, 0, kIndex, "1"} becomes type
// Staff, number 2, name "Active", data type 8, size 0, key 0, index 1, default "1". Names and
// defaults are read as Latin-1, so a character outside that set in a literal would arrive garbled.
// The callback installed on the way captures nothing and so depends on no local of this function;
// CreateFunctions runs when the callback is invoked, not here, and its result is dropped.
void DefineFields()
{
    // Taken once, ahead of the loop, so that every kToday column gets the same date even if
    // midnight passes while the tables are being entered. It is the local date of the moment this
    // function runs, and the text handed to AddField does not follow the calendar afterwards. The
    // pattern pads month and day with zeros, so 5 March ends in 03-05. It serves as the default
    // for the BirthDate of Staff and for the StartDate and EndDate of Medication.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The select routine recreates missing stored functions through the schema
    // (a failed recreation needs no answer there: the retried select reports it).
    Data::SetSchemaRecreateFunctions([](bool silent) { CreateFunctions(silent); });

    // Has to come before the loop, because clearing afterwards would act on the definitions just
    // entered. Within the loop, a default is recognised as the start-up date by comparing
    // pointers, not text: c.Default == kToday holds only when the row names the kToday array
    // itself. A row that spelled out the same characters as its own literal could not be relied on
    // to match, and its placeholder text would then be passed on as the default. Every other
    // default goes through unchanged, including the empty one of the auto keys.
    App().Fields.ClearInUse();
    for (const Table& table : kTables) {
        for (const Column& c : table.Columns) {
            const QString defaultValue = c.Default == kToday ? today : QString::fromLatin1(c.Default);
            AddField(table.Type, c.Number, QString::fromLatin1(c.Name), c.DataType, c.Size,
                     c.Mark == kKey ? 1 : 0, c.Mark == kIndex ? 1 : 0, defaultValue);
        }
    }
}

}  // namespace BackupRestore
