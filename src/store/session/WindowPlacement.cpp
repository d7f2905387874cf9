/*
 * Keeps a constant table that ties a window's class name to the slot, key name and layout version
 * of its remembered place, and hands it out whole or one row at a time. The table is built at
 * compile time and never written, so both functions share the one copy and need no setup or order
 * of calls. Code that saves a place and code that restores it must take these values from the same
 * row: a version that differs between the two directions keeps the place from coming back.
 */
#include "session/WindowPlacement.h"

#include "session/Globals.h"

namespace Globals {

namespace {

// clang-format off
constexpr std::array<WindowPlace, kPlacedWindows> kWindowPlaces{{
    {"frmMain",              0,  "frmMain",              2, false},
    {"frmUsers",             1,  "frmUsers",             4, false},
    {"frmLogin",             2,  "frmLogin",             2, false},
    {"frmDept",              3,  "frmDept",              1, false},
    {"frmDBConnect",         4,  "frmDBConnect",         2, false},
    {"frmOptions",           5,  "frmOptions",           4, false},
    {"frmLog",               6,  "frmLog",               1, true},
    {"frmStaffSelect",       7,  "frmStaffSelect",       6, false},
    {"frmAbout",             8,  "frmAbout",             1, false},
    {"frmDB",                9,  "frmDB",                2, false},
    {"frmUnit",              10, "frmUnit",              2, false},
    {"frmBunk",              11, "frmBunk",              4, false},
    {"frmLocation",          12, "frmLoc",               2, true},
    {"frmArea",              13, "frmArea",              1, false},
    {"frmEType",             14, "frmEType",             5, false},
    {"frmTravel",            15, "frmTravel",            1, false},
    {"frmParam",             16, "frmParam",             1, false},
    {"frmPeriod",            17, "frmPeriod",            1, false},
    {"frmSetDays",           18, "frmSetDays",           5, false},
    {"frmStaff",             19, "frmStaff",             1, false},
    {"Debug",                20, "frmDebug",             1, false},
    {"frmSelect",            21, "frmSelect",            1, false},
    {"frmActivity",          22, "frmActivity",          5, false},
    {"frmEvent",             23, "frmEvent",             2, false},
    {"frmViewer",            24, "frmViewer",            2, false},
    {"frmMultipleEvents",    25, "frmMultipleEvents",    5, false},
    {"frmEventGroup",        26, "frmEventGroup",        1, false},
    {"frmSpecial",           27, "frmSpecial",           2, false},
    {"frmReports",           28, "frmReports",           5, false},
    {"frmEventBatch",        29, "frmBatchEvents",       3, true},
    {"frmFindStaff",         30, "frmFindStaff",         1, false},
    {"frmRequests",          31, "frmRequests",          1, false},
    {"frmPrepSignup",        32, "frmPrepSignup",        2, false},
    {"frmScan",              33, "frmScan",              1, false},
    {"frmCategory",          34, "frmCategory",          1, false},
    {"frmBestFacility",      35, "frmBestFacility",      1, false},
    {"frmCamperSched",       36, "frmCamperSched",       4, false},
    {"frmSetQuick",          37, "frmSetQuick",          3, false},
    {"frmSelectCamperEvent", 38, "frmSelectCamperEvent", 2, false},
    {"frmAutoSched",         39, "frmAutoSched",         1, false},
    {"frmJoinEvent",         40, "frmJoinEvent",         1, false},
    {"frmTimeOffPlan",       41, "frmTimeOffPlan",       3, false},
    // Opened under version 2 and closed under version 1 in the past, so its place
    // never came back; both directions now use 2.
    {"frmChangePassword",    42, "frmChangePassword",    2, false},
    {"frmTimeOff",           43, "frmTimeOff",           1, false},
    {"frmWithBunk",          44, "frmWithBunk",          1, false},
    {"frmRequestsSimple",    45, "frmRequestsSimple",    1, false},
    {"frmMedication",        46, "frmMedication",        2, false},
    {"frmMissingPersons",    47, "frmMissingPersons",    1, false},
    {"frmSession",           48, "frmSession",           2, false},
    {"frmMainMed",           49, "frmMainMed",           1, false},
    {"frmCamperSchedEvent",  50, "frmCamperSchedEvent",  2, false},
    {"frmErrors",            50, "frmErrors",            2, false},
    {"frmFindTime",          51, "frmFindTime",          1, false},
    {"frmMealPrep",          52, "frmMealPrep",          2, false},
    {"frmCheckOut",          53, "frmCheckOut",          1, false},
    {"frmCheckIn",           54, "frmCheckIn",           2, false},
    {"frmDBNew",             54, "frmDBNew",             1, false},
    {"frmSignupDesc",        56, "frmSignupDesc",        1, false},
    {"frmCalendar",          57, "frmCalendar",          1, false},
    {"frmPermissions",       58, "frmPermissions",       1, false},
    {"frmCamperRequests",    59, "frmCamperRequests",    1, false},
    {"frmRule",              60, "frmRule",              1, false},
    {"frmSlackID",           61, "frmSlackID",           1, true},
    {"frmSlackMessages",     62, "frmSlackMessages",     1, true},
}};
// clang-format on

}  // namespace

// The position in the array is not the slot. They agree up to index 50, but frmErrors at index 51
// has slot 50 again, and the last row, index 63, has slot 62, so code that starts from a slot must
// compare the Slot field. A new row needs kPlacedWindows raised with it: too many rows do not
// compile, while too high a count leaves rows at the end with a null Window.
const std::array<WindowPlace, kPlacedWindows>& WindowPlaces() { return kWindowPlaces; }

// Searches by class name, not by key name, and the two differ in a few rows: "frmLocation" finds
// the row whose key name is "frmLoc", while "frmLoc" itself finds nothing.
const WindowPlace* FindWindowPlace(const QString& windowClass)
{
    // The loop variable has to stay a reference, because its address is returned; a copy would be
    // gone when the function ends. The class names in the table are unique, so the order of the
    // rows does not affect the result.
    for (const WindowPlace& place : kWindowPlaces) {
        // The comparison is exact and case-sensitive. The pointer leads into the static table, so
        // it stays valid for the whole run and the caller must not delete it.
        if (windowClass == QLatin1String(place.Window)) return &place;
    }
    // An empty or unlisted class name ends here, so callers test the result before they use it.
    return nullptr;
}

}  // namespace Globals
