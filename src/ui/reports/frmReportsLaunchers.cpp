// The reports window's report launchers. Each report button has its own
// launcher; until its report is built, a press says so and starts nothing.

#include "reports/frmReports.h"

#include "data/Data.h"
#include "data/MessageBox.h"

namespace {

// The report's name as the office knows it, with the camp's words put in.
QString CampWords(QString name)
{
    name.replace(QStringLiteral("<Bunks>"), Data::BunkWordPlural);
    name.replace(QStringLiteral("<Bunk>"), Data::BunkWord);
    name.replace(QStringLiteral("<Unit>"), Data::UnitWord);
    return name;
}

}  // namespace

void frmReports::NotAvailableYet(const QString& report)
{
    MessageBox(kIconNote, QStringLiteral("This report is not available yet."),
               QStringLiteral("This version of Brellwick cannot print \"%1\" yet.").arg(CampWords(report)), QString(),
               QString(), QString(), 1);
}

void frmReports::cmdBunkSchedules_Action() { NotAvailableYet(QStringLiteral("<Bunk> Schedules")); }

void frmReports::cmdCounselorBunking_Action() { NotAvailableYet(QStringLiteral("Counselors & <Bunks>")); }

void frmReports::cmdBunkActSum_Action() { NotAvailableYet(QStringLiteral("<Bunk> Activity Summary")); }

void frmReports::cmdETypeActSum_Action() { NotAvailableYet(QStringLiteral("Signup Event Type Activity Summary")); }

void frmReports::cmdUnitActSum_Action() { NotAvailableYet(QStringLiteral("<Unit> Activity Summary")); }

void frmReports::cmdBunkList_Action() { NotAvailableYet(QStringLiteral("<Bunk> List")); }

void frmReports::cmdBunkCounselorCoverage_Action() { NotAvailableYet(QStringLiteral("<Bunk> Counselor Coverage Summary")); }

void frmReports::cmdStaffSchedules_Action() { NotAvailableYet(QStringLiteral("Staff Schedules")); }

void frmReports::cmdStaffDeptMix_Action() { NotAvailableYet(QStringLiteral("Staff Department Mix")); }

void frmReports::cmdStaffList_Action() { NotAvailableYet(QStringLiteral("Active Staff List")); }

void frmReports::cmdSkills_Action() { NotAvailableYet(QStringLiteral("Skills")); }

void frmReports::cmdSkillLevel_Action() { NotAvailableYet(QStringLiteral("Skills Level")); }

void frmReports::cmdNo_Action() { NotAvailableYet(QStringLiteral("Staff with no")); }

void frmReports::cmdTimeOff_Action() { NotAvailableYet(QStringLiteral("Time Off")); }

void frmReports::cmdTimeOffByPlan_Action() { NotAvailableYet(QStringLiteral("Time Off Plans")); }

void frmReports::cmdTimeOffConflicts_Action() { NotAvailableYet(QStringLiteral("Time Off Conflicts")); }

void frmReports::cmdTimeOffStaffList_Action() { NotAvailableYet(QStringLiteral("Time Off Staff List")); }

void frmReports::cmdActSchedule_Action() { NotAvailableYet(QStringLiteral("Activity Schedules")); }

void frmReports::cmdDeptSchedulesTime_Action() { NotAvailableYet(QStringLiteral("Department Schedules by Time")); }

void frmReports::cmdDeptSchedulesStaff_Action() { NotAvailableYet(QStringLiteral("Department Schedules by Staff")); }

void frmReports::cmdDeptStaffList_Action() { NotAvailableYet(QStringLiteral("Department Staff List")); }

void frmReports::cmdDeptActivitySummary_Action() { NotAvailableYet(QStringLiteral("Department Activity Summary")); }

void frmReports::cmdDeptActivityList_Action() { NotAvailableYet(QStringLiteral("Department Events")); }

void frmReports::cmdCamperBunkSchedule_Action() { NotAvailableYet(QStringLiteral("Camper Schedules by <Bunk>")); }

void frmReports::cmdCamperSchedByBunk_Action() { NotAvailableYet(QStringLiteral("Individual Schedules by <Bunk>")); }

void frmReports::cmdPermissionsByBunk_Action() { NotAvailableYet(QStringLiteral("Parents' Permissions")); }

void frmReports::cmdLabels_Action() { NotAvailableYet(QStringLiteral("Camper Labels")); }

void frmReports::cmdActivityListParents_Action() { NotAvailableYet(QStringLiteral("Camper Activity List")); }

void frmReports::cmdSociogram_Action() { NotAvailableYet(QStringLiteral("Sociograms")); }

void frmReports::cmdCamperSchedules_Action() { NotAvailableYet(QStringLiteral("Camper Schedules")); }

void frmReports::cmdAlphaList_Action() { NotAvailableYet(QStringLiteral("Camper List")); }

void frmReports::cmdIncompleteSignup_Action() { NotAvailableYet(QStringLiteral("Campers with Incomplete Signup")); }

void frmReports::cmdSignupSheets_Action() { NotAvailableYet(QStringLiteral("Signup Sheets")); }

void frmReports::cmdDuplicateNames_Action() { NotAvailableYet(QStringLiteral("Duplicate Camper Names")); }

void frmReports::cmdBirthdays_Action() { NotAvailableYet(QStringLiteral("Birthdays in Camp")); }

void frmReports::cmdPlacard_Action() { NotAvailableYet(QStringLiteral("Placards")); }

void frmReports::cmdDisappointed_Action() { NotAvailableYet(QStringLiteral("Campers Didn't Get First Choice")); }

void frmReports::cmdRequestsScores_Action() { NotAvailableYet(QStringLiteral("Camper Requests Scores")); }

void frmReports::cmdNoBunkCounselor_Action() { NotAvailableYet(QStringLiteral("Events without <Bunk> Counselors")); }

void frmReports::cmdEventList_Action() { NotAvailableYet(QStringLiteral("Event List")); }

void frmReports::cmdMissingPeople_Action() { NotAvailableYet(QStringLiteral("Missing People")); }

void frmReports::cmdAvailableFacilities_Action() { NotAvailableYet(QStringLiteral("Available Facilities")); }

void frmReports::cmdEventStaffIssues_Action() { NotAvailableYet(QStringLiteral("Events with Staff issues")); }

void frmReports::cmdOverloadedLoc_Action() { NotAvailableYet(QStringLiteral("Overloaded Locations")); }

void frmReports::cmdOverloadedLocNoStaff_Action() { NotAvailableYet(QStringLiteral("Overloaded Locations (staff not required)")); }

void frmReports::cmdBunkQuality_Action() { NotAvailableYet(QStringLiteral("<Bunk> Scheduling Issues")); }

void frmReports::cmdBunkGender_Action() { NotAvailableYet(QStringLiteral("<Bunk> Gender Issues")); }

void frmReports::cmdStaffQuality_Action() { NotAvailableYet(QStringLiteral("Staff Schedule Issues")); }

void frmReports::cmdCamperIssues_Action() { NotAvailableYet(QStringLiteral("Camper Schedule Issues")); }

void frmReports::cmdCustomRules_Action() { NotAvailableYet(QStringLiteral("Custom Rules")); }

void frmReports::cmdMedListCounselor_Action() { NotAvailableYet(QStringLiteral("Medication Times")); }

void frmReports::cmdAllMeds_Action() { NotAvailableYet(QStringLiteral("Medication List")); }

void frmReports::cmdAllMeds1_Action() { NotAvailableYet(QStringLiteral("Medication List (no names)")); }

void frmReports::cmdMedsByTime_Action() { NotAvailableYet(QStringLiteral("Medications by Time")); }

void frmReports::cmdEventsWithMeds_Action() { NotAvailableYet(QStringLiteral("Medical Events")); }
