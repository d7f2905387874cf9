#include "app/Windows.h"

#include "events/frmEvent.h"
#include "mainwindow/frmEventGroup.h"
#include "mainwindow/frmFindStaff.h"
#include "mainwindow/frmFindTime.h"
#include "mainwindow/frmJoinEvent.h"
#include "events/frmEventBatch.h"
#include "people/frmStaff.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMultipleEvents.h"
#include "people/frmStaffSelect.h"
#include "reports/frmErrors.h"
#include "reports/frmViewer.h"
#include "requests/frmCamperSchedEvent.h"
#include "requests/frmRequests.h"
#include "requests/frmRequestsSimple.h"
#include "requests/frmScan.h"
#include "requests/frmSelectCamperEvent.h"
#include "scheduling/frmAutoSched.h"
#include "scheduling/frmBestFacility.h"
#include "scheduling/frmCamperSched.h"
#include "setup/frmDBConnect.h"
#include "setup/frmSelect.h"
#include "supportdata/frmActivity.h"
#include "supportdata/frmEType.h"
#include "supportdata/frmParam.h"
#include "supportdata/frmArea.h"
#include "supportdata/frmCategory.h"
#include "supportdata/frmDept.h"
#include "supportdata/frmLocation.h"
#include "supportdata/frmPeriod.h"
#include "supportdata/frmSession.h"
#include "supportdata/frmSignupDesc.h"
#include "setup/frmCalendar.h"
#include "setup/frmSetDays.h"
#include "setup/frmSetQuick.h"
#include "supportdata/frmTravel.h"
#include "supportdata/frmUnit.h"
#include "supportdata/frmBunk.h"
#include "supportdata/frmWithBunk.h"

QString WindowName(WindowId id)
{
    switch (id) {
    case WindowId::Activity: return QStringLiteral("frmActivity");
    case WindowId::Area: return QStringLiteral("frmArea");
    case WindowId::AutoSched: return QStringLiteral("frmAutoSched");
    case WindowId::BestFacility: return QStringLiteral("frmBestFacility");
    case WindowId::Bunk: return QStringLiteral("frmBunk");
    case WindowId::CamperRequests: return QStringLiteral("frmCamperRequests");
    case WindowId::CamperSched: return QStringLiteral("frmCamperSched");
    case WindowId::CamperView: return QStringLiteral("frmCamperView");
    case WindowId::Category: return QStringLiteral("frmCategory");
    case WindowId::ChangePassword: return QStringLiteral("frmChangePassword");
    case WindowId::CheckOut: return QStringLiteral("frmCheckOut");
    case WindowId::DB: return QStringLiteral("frmDB");
    case WindowId::DBNew: return QStringLiteral("frmDBNew");
    case WindowId::Dept: return QStringLiteral("frmDept");
    case WindowId::EType: return QStringLiteral("frmEType");
    case WindowId::EventBatch: return QStringLiteral("frmEventBatch");
    case WindowId::FindStaff: return QStringLiteral("frmFindStaff");
    case WindowId::FindTime: return QStringLiteral("frmFindTime");
    case WindowId::Location: return QStringLiteral("frmLocation");
    case WindowId::Log: return QStringLiteral("frmLog");
    case WindowId::MealPrep: return QStringLiteral("frmMealPrep");
    case WindowId::MissingPersons: return QStringLiteral("frmMissingPersons");
    case WindowId::Options: return QStringLiteral("frmOptions");
    case WindowId::Param: return QStringLiteral("frmParam");
    case WindowId::Period: return QStringLiteral("frmPeriod");
    case WindowId::Permissions: return QStringLiteral("frmPermissions");
    case WindowId::PrepSignup: return QStringLiteral("frmPrepSignup");
    case WindowId::Reports: return QStringLiteral("frmReports");
    case WindowId::Requests: return QStringLiteral("frmRequests");
    case WindowId::RequestsSimple: return QStringLiteral("frmRequestsSimple");
    case WindowId::Rule: return QStringLiteral("frmRule");
    case WindowId::Scan: return QStringLiteral("frmScan");
    case WindowId::Session: return QStringLiteral("frmSession");
    case WindowId::SetDays: return QStringLiteral("frmSetDays");
    case WindowId::SetQuick: return QStringLiteral("frmSetQuick");
    case WindowId::SignupDesc: return QStringLiteral("frmSignupDesc");
    case WindowId::SlackID: return QStringLiteral("frmSlackID");
    case WindowId::SlackMessages: return QStringLiteral("frmSlackMessages");
    case WindowId::Special: return QStringLiteral("frmSpecial");
    case WindowId::Staff: return QStringLiteral("frmStaff");
    case WindowId::TimeOff: return QStringLiteral("frmTimeOff");
    case WindowId::TimeOffPlan: return QStringLiteral("frmTimeOffPlan");
    case WindowId::Travel: return QStringLiteral("frmTravel");
    case WindowId::Unit: return QStringLiteral("frmUnit");
    case WindowId::Users: return QStringLiteral("frmUsers");
    case WindowId::WithBunk: return QStringLiteral("frmWithBunk");
    case WindowId::CampersNextPeriod: return QStringLiteral("Campers Next Period");
    case WindowId::CheckDatabase: return QStringLiteral("CheckDatabase");
    case WindowId::EventReport: return QStringLiteral("Event Report");
    case WindowId::ExportDietaryInformation: return QStringLiteral("ExportDietaryInformation");
    case WindowId::ExportScheduleData: return QStringLiteral("ExportScheduleData");
    case WindowId::ImportCamperNames: return QStringLiteral("ImportCamperNames");
    case WindowId::ImportDietaryInformation: return QStringLiteral("ImportDietaryInformation");
    case WindowId::ImportMedications: return QStringLiteral("ImportMedications");
    case WindowId::ImportStaffNames: return QStringLiteral("ImportStaffNames");
    case WindowId::ImportStaffSkills: return QStringLiteral("ImportStaffSkills");
    case WindowId::PrintBunkActivitySummary: return QStringLiteral("PrintBunkActivitySummary");
    case WindowId::RepairDatabase: return QStringLiteral("RepairDatabase");
    }
    return QString();
}

const std::vector<FormWindow>& FormWindows()
{
    static const std::vector<FormWindow> windows{
        {QStringLiteral("frmLogin"), [] { return static_cast<QWidget*>(frmLogin::Instance()); }},
        {QStringLiteral("frmEvent"), [] { return static_cast<QWidget*>(new frmEvent); }},
        // A further main window: it takes no remembered place.
        {QStringLiteral("frmMain"), [] { return static_cast<QWidget*>(frmMain::NewWindow()); }},
        {QStringLiteral("frmDBConnect"), [] { return static_cast<QWidget*>(frmDBConnect::Instance()); }},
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
        {QStringLiteral("frmStaff"), [] { return static_cast<QWidget*>(frmStaff::Instance()); }},
        {QStringLiteral("frmAutoSched"), [] { return static_cast<QWidget*>(frmAutoSched::Instance()); }},
        {QStringLiteral("frmBestFacility"), [] { return static_cast<QWidget*>(frmBestFacility::Instance()); }},
        {QStringLiteral("frmCamperSched"), [] { return static_cast<QWidget*>(frmCamperSched::Instance()); }},
        {QStringLiteral("frmCamperSchedEvent"), [] { return static_cast<QWidget*>(frmCamperSchedEvent::Instance()); }},
        {QStringLiteral("frmRequests"), [] { return static_cast<QWidget*>(frmRequests::Instance()); }},
        {QStringLiteral("frmRequestsSimple"), [] { return static_cast<QWidget*>(frmRequestsSimple::Instance()); }},
        {QStringLiteral("frmScan"), [] { return static_cast<QWidget*>(frmScan::Instance()); }},
        {QStringLiteral("frmSelectCamperEvent"), [] { return static_cast<QWidget*>(frmSelectCamperEvent::Instance()); }},
        {QStringLiteral("frmBunk"), [] { return static_cast<QWidget*>(frmBunk::Instance()); }},
        {QStringLiteral("frmWithBunk"), [] { return static_cast<QWidget*>(frmWithBunk::Instance()); }},
    };
    return windows;
}
