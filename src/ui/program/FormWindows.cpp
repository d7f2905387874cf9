// The catalogue of every window built from a design table, with a way to make
// one: the layout test walks it. It makes the main window too, through
// mainwindow/MainWindows.h.

#include "ui/program/FormWindows.h"

#include "ui/app/About.h"

#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmCheckOut.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/camplife/frmMealPrep.h"
#include "ui/camplife/frmMedication.h"
#include "ui/camplife/frmMissingPersons.h"
#include "ui/dialogs/frmCalendar.h"
#include "ui/dialogs/frmFindStaff.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/events/frmEvent.h"
#include "ui/events/frmEventBatch.h"
#include "ui/maintenance/SeasonMaintenanceWindow.h"
#include "ui/mainwindow/MainWindows.h"
#include "ui/mainwindow/frmEventGroup.h"
#include "ui/mainwindow/frmFindTime.h"
#include "ui/mainwindow/frmJoinEvent.h"
#include "ui/mainwindow/frmMultipleEvents.h"
#include "ui/people/frmCamperRequests.h"
#include "ui/people/frmCamperView.h"
#include "ui/people/frmPermissions.h"
#include "ui/people/frmPrepSignup.h"
#include "ui/people/frmStaff.h"
#include "ui/reports/frmErrors.h"
#include "ui/reports/frmReports.h"
#include "ui/reports/frmViewer.h"
#include "ui/requests/frmCamperSchedEvent.h"
#include "ui/requests/frmRequests.h"
#include "ui/requests/frmRequestsSimple.h"
#include "ui/requests/frmScan.h"
#include "ui/requests/frmSelectCamperEvent.h"
#include "ui/scheduling/frmAutoSched.h"
#include "ui/scheduling/frmBestFacility.h"
#include "ui/scheduling/frmCamperSched.h"
#include "ui/scheduling/frmRule.h"
#include "ui/scheduling/frmTimeOff.h"
#include "ui/setup/frmChangePassword.h"
#include "ui/setup/frmDB.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/setup/frmDBNew.h"
#include "ui/setup/frmLog.h"
#include "ui/setup/frmOptions.h"
#include "ui/setup/frmSetDays.h"
#include "ui/setup/frmSetQuick.h"
#include "ui/setup/frmUsers.h"
#include "ui/slack/frmSlackID.h"
#include "ui/slack/frmSlackMessages.h"
#include "ui/supportdata/frmActivity.h"
#include "ui/supportdata/frmArea.h"
#include "ui/supportdata/frmBunk.h"
#include "ui/supportdata/frmCategory.h"
#include "ui/supportdata/frmDept.h"
#include "ui/supportdata/frmEType.h"
#include "ui/supportdata/frmLocation.h"
#include "ui/supportdata/frmParam.h"
#include "ui/supportdata/frmPeriod.h"
#include "ui/supportdata/frmSession.h"
#include "ui/supportdata/frmSignupDesc.h"
#include "ui/supportdata/frmTimeOffPlan.h"
#include "ui/supportdata/frmTravel.h"
#include "ui/supportdata/frmUnit.h"
#include "ui/supportdata/frmWithBunk.h"
#include "ui/widgets/frmDebug.h"

// Hands out one shared, read-only list that pairs each window's name with a function that makes or
// fetches the window. Building the list creates no windows; a window comes into being only when an
// entry's function is called. The first call fills the list and later calls return the same one,
// so a caller can walk it repeatedly or keep the reference without copying. The names are plain
// strings typed beside the class, and nothing here checks that the two agree, so renaming a class
// means changing both by hand.
const std::vector<FormWindow>& FormWindows()
{
    // The entries come in two kinds. Those written with new build another window on each call:
    // calling the frmEvent entry twice gives two separate frmEvent objects. No parent is passed
    // and no pointer is kept here, so the caller has to see to their lifetime. Those that go
    // through Instance() return whatever the class itself hands out, so a caller must not assume a
    // fresh window or delete it as if it were its own. The static_cast gives these lambdas the
    // return type QWidget* in place of their own class pointer, and a class unrelated to QWidget
    // would fail to compile. The vector keeps the order written here.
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
    // Returned by const reference, so there is no copy of the entries and callers cannot add,
    // remove or reorder them. The static lives until the program shuts down, which keeps the
    // reference valid after this function returns. A new window is therefore added in the
    // initializer above, together with the include that declares its class.
    return windows;
}
