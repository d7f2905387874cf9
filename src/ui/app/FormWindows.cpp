// The catalogue of every window built from a design table, with a way to make
// one: the layout test walks it. It makes the main window too, through
// mainwindow/MainWindows.h.

#include "app/FormWindows.h"

#include "app/About.h"

#include "camplife/frmCheckIn.h"
#include "camplife/frmCheckOut.h"
#include "camplife/frmMainMed.h"
#include "camplife/frmMealPrep.h"
#include "camplife/frmMedication.h"
#include "camplife/frmMissingPersons.h"
#include "events/frmEvent.h"
#include "events/frmEventBatch.h"
#include "maintenance/SeasonMaintenanceWindow.h"
#include "mainwindow/MainWindows.h"
#include "mainwindow/frmEventGroup.h"
#include "mainwindow/frmFindStaff.h"
#include "mainwindow/frmFindTime.h"
#include "mainwindow/frmJoinEvent.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMultipleEvents.h"
#include "people/frmCamperRequests.h"
#include "people/frmCamperView.h"
#include "people/frmPermissions.h"
#include "people/frmPrepSignup.h"
#include "people/frmStaff.h"
#include "people/frmStaffSelect.h"
#include "reports/frmErrors.h"
#include "reports/frmReports.h"
#include "reports/frmViewer.h"
#include "requests/frmCamperSchedEvent.h"
#include "requests/frmRequests.h"
#include "requests/frmRequestsSimple.h"
#include "requests/frmScan.h"
#include "requests/frmSelectCamperEvent.h"
#include "scheduling/frmAutoSched.h"
#include "scheduling/frmBestFacility.h"
#include "scheduling/frmCamperSched.h"
#include "scheduling/frmRule.h"
#include "scheduling/frmTimeOff.h"
#include "setup/frmCalendar.h"
#include "setup/frmChangePassword.h"
#include "setup/frmDB.h"
#include "setup/frmDBConnect.h"
#include "setup/frmDBNew.h"
#include "setup/frmLog.h"
#include "setup/frmOptions.h"
#include "setup/frmSelect.h"
#include "setup/frmSetDays.h"
#include "setup/frmSetQuick.h"
#include "setup/frmUsers.h"
#include "slack/frmSlackID.h"
#include "slack/frmSlackMessages.h"
#include "supportdata/frmActivity.h"
#include "supportdata/frmArea.h"
#include "supportdata/frmBunk.h"
#include "supportdata/frmCategory.h"
#include "supportdata/frmDept.h"
#include "supportdata/frmEType.h"
#include "supportdata/frmLocation.h"
#include "supportdata/frmParam.h"
#include "supportdata/frmPeriod.h"
#include "supportdata/frmSession.h"
#include "supportdata/frmSignupDesc.h"
#include "supportdata/frmTimeOffPlan.h"
#include "supportdata/frmTravel.h"
#include "supportdata/frmUnit.h"
#include "supportdata/frmWithBunk.h"
#include "widgets/frmDebug.h"

// Gives the list that pairs a window's name with a function returning that window. Reading the
// list makes no window; a window is made or fetched when the function of its entry is called.
// Entries written with new make a separate object on each call, and nothing here keeps or deletes
// it, so two calls for "frmEvent" leave the caller with two windows to dispose of. Entries written
// with Instance() hand on the pointer their class gives out, so a caller must follow that class's
// rule about who deletes it and not treat both kinds alike.
const std::vector<FormWindow>& FormWindows()
{
    // Filled once, on the first call. The cast gives the lambdas the common return type QWidget*,
    // and it compiles only where the full class is known to derive from QWidget, which is why the
    // window headers are included above and forward declarations would not do. The names are plain
    // strings that the compiler does not compare with the classes beside them, so renaming a class
    // means changing its string by hand. A new window needs its header and one entry here; a walk
    // over the list meets the windows in the order written.
    static const std::vector<FormWindow> windows{
        {QStringLiteral("frmLogin"), [] { return static_cast<QWidget*>(frmLogin::Instance()); }},
        {QStringLiteral("frmEvent"), [] { return static_cast<QWidget*>(new frmEvent); }},
        // A further main window: it takes no remembered place.
        {QStringLiteral("frmMain"), [] { return MainWindows::NewWindow(); }},
        {QStringLiteral("frmDBConnect"), [] { return static_cast<QWidget*>(frmDBConnect::Instance()); }},
        {QStringLiteral("frmDB"), [] { return static_cast<QWidget*>(frmDB::Instance()); }},
        {QStringLiteral("frmChangePassword"), [] { return static_cast<QWidget*>(frmChangePassword::Instance()); }},
        {QStringLiteral("frmUsers"), [] { return static_cast<QWidget*>(frmUsers::Instance()); }},
        {QStringLiteral("frmOptions"), [] { return static_cast<QWidget*>(frmOptions::Instance()); }},
        {QStringLiteral("frmLog"), [] { return static_cast<QWidget*>(frmLog::Instance()); }},
        {QStringLiteral("frmSpecial"), [] { return static_cast<QWidget*>(frmSpecial::Instance()); }},
        {QStringLiteral("frmDBNew"), [] { return static_cast<QWidget*>(frmDBNew::Instance()); }},
        {QStringLiteral("frmSelect"), [] { return static_cast<QWidget*>(frmSelect::Instance()); }},
        {QStringLiteral("frmStaffSelect"), [] { return static_cast<QWidget*>(frmStaffSelect::Instance()); }},
        {QStringLiteral("frmPeriod"), [] { return static_cast<QWidget*>(frmPeriod::Instance()); }},
        {QStringLiteral("frmSession"), [] { return static_cast<QWidget*>(frmSession::Instance()); }},
        {QStringLiteral("frmSignupDesc"), [] { return static_cast<QWidget*>(frmSignupDesc::Instance()); }},
        {QStringLiteral("frmCalendar"), [] { return static_cast<QWidget*>(new frmCalendar); }},
        {QStringLiteral("frmSetDays"), [] { return static_cast<QWidget*>(frmSetDays::Instance()); }},
        {QStringLiteral("frmSetQuick"), [] { return static_cast<QWidget*>(frmSetQuick::Instance()); }},
        {QStringLiteral("frmFindStaff"), [] { return static_cast<QWidget*>(frmFindStaff::Instance()); }},
        {QStringLiteral("frmEventGroup"), [] { return static_cast<QWidget*>(new frmEventGroup); }},
        {QStringLiteral("frmMultipleEvents"), [] { return static_cast<QWidget*>(new frmMultipleEvents); }},
        {QStringLiteral("frmJoinEvent"), [] { return static_cast<QWidget*>(new frmJoinEvent); }},
        {QStringLiteral("frmFindTime"), [] { return static_cast<QWidget*>(new frmFindTime); }},
        {QStringLiteral("frmEventBatch"), [] { return static_cast<QWidget*>(frmEventBatch::Instance()); }},
        {QStringLiteral("frmTravel"), [] { return static_cast<QWidget*>(frmTravel::Instance()); }},
        {QStringLiteral("frmUnit"), [] { return static_cast<QWidget*>(frmUnit::Instance()); }},
        {QStringLiteral("frmEType"), [] { return static_cast<QWidget*>(frmEType::Instance()); }},
        {QStringLiteral("frmParam"), [] { return static_cast<QWidget*>(frmParam::Instance()); }},
        {QStringLiteral("frmArea"), [] { return static_cast<QWidget*>(frmArea::Instance()); }},
        {QStringLiteral("frmActivity"), [] { return static_cast<QWidget*>(frmActivity::Instance()); }},
        {QStringLiteral("frmCategory"), [] { return static_cast<QWidget*>(frmCategory::Instance()); }},
        {QStringLiteral("frmDept"), [] { return static_cast<QWidget*>(frmDept::Instance()); }},
        {QStringLiteral("frmLocation"), [] { return static_cast<QWidget*>(frmLocation::Instance()); }},
        {QStringLiteral("frmViewer"), [] { return static_cast<QWidget*>(new frmViewer); }},
        {QStringLiteral("frmErrors"), [] { return static_cast<QWidget*>(new frmErrors); }},
        {QStringLiteral("frmReports"), [] { return static_cast<QWidget*>(frmReports::Instance()); }},
        {QStringLiteral("frmStaff"), [] { return static_cast<QWidget*>(frmStaff::Instance()); }},
        {QStringLiteral("frmPermissions"), [] { return static_cast<QWidget*>(new frmPermissions); }},
        {QStringLiteral("frmCamperRequests"), [] { return static_cast<QWidget*>(new frmCamperRequests); }},
        {QStringLiteral("frmCamperView"), [] { return static_cast<QWidget*>(new frmCamperView); }},
        {QStringLiteral("frmAutoSched"), [] { return static_cast<QWidget*>(frmAutoSched::Instance()); }},
        {QStringLiteral("frmBestFacility"), [] { return static_cast<QWidget*>(frmBestFacility::Instance()); }},
        {QStringLiteral("frmCamperSched"), [] { return static_cast<QWidget*>(frmCamperSched::Instance()); }},
        {QStringLiteral("frmRule"), [] { return static_cast<QWidget*>(frmRule::Instance()); }},
        {QStringLiteral("frmTimeOff"), [] { return static_cast<QWidget*>(frmTimeOff::Instance()); }},
        {QStringLiteral("frmCamperSchedEvent"), [] { return static_cast<QWidget*>(frmCamperSchedEvent::Instance()); }},
        {QStringLiteral("frmRequests"), [] { return static_cast<QWidget*>(frmRequests::Instance()); }},
        {QStringLiteral("frmRequestsSimple"), [] { return static_cast<QWidget*>(frmRequestsSimple::Instance()); }},
        {QStringLiteral("frmPrepSignup"), [] { return static_cast<QWidget*>(new frmPrepSignup); }},
        {QStringLiteral("frmScan"), [] { return static_cast<QWidget*>(frmScan::Instance()); }},
        {QStringLiteral("frmSelectCamperEvent"), [] { return static_cast<QWidget*>(frmSelectCamperEvent::Instance()); }},
        {QStringLiteral("frmBunk"), [] { return static_cast<QWidget*>(frmBunk::Instance()); }},
        {QStringLiteral("frmWithBunk"), [] { return static_cast<QWidget*>(frmWithBunk::Instance()); }},
        {QStringLiteral("frmAbout"), [] { return static_cast<QWidget*>(frmAbout::Instance()); }},
        {QStringLiteral("frmCheckIn"), [] { return static_cast<QWidget*>(frmCheckIn::Instance()); }},
        {QStringLiteral("frmCheckOut"), [] { return static_cast<QWidget*>(frmCheckOut::Instance()); }},
        {QStringLiteral("frmMissingPersons"), [] { return static_cast<QWidget*>(frmMissingPersons::Instance()); }},
        {QStringLiteral("frmMainMed"), [] { return static_cast<QWidget*>(frmMainMed::Instance()); }},
        {QStringLiteral("frmMedication"), [] { return static_cast<QWidget*>(frmMedication::Instance()); }},
        {QStringLiteral("frmMealPrep"), [] { return static_cast<QWidget*>(frmMealPrep::Instance()); }},
        {QStringLiteral("frmTimeOffPlan"), [] { return static_cast<QWidget*>(frmTimeOffPlan::Instance()); }},
        {QStringLiteral("frmSlackID"), [] { return static_cast<QWidget*>(frmSlackID::Instance()); }},
        {QStringLiteral("frmDebug"), [] { return static_cast<QWidget*>(frmDebug::Instance()); }},
        {QStringLiteral("frmSlackMessages"), [] { return static_cast<QWidget*>(frmSlackMessages::Instance()); }},
    };
    // Handed out by const reference: callers share this one list, cannot add to it or reorder it,
    // and pay for no copy of the names and functions. The list stays at the same address until the
    // static objects are destroyed at exit, so a caller may keep the reference, or a pointer to an
    // entry, while the program runs. Code that runs later than that, such as the destructor of
    // another static object, must not rely on it.
    return windows;
}
