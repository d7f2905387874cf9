/*
 * Maps report names to the functions that print them, so that a report can be started from a
 * string. One table, shared by the whole process and built at its first use from the fixed list
 * below, holds the pairs. Lookups, registrations and the reset all reach it through Table(), so a
 * change shows in the next lookup by whichever caller. No call has to come first, since the first
 * of them fills the table. Nothing here locks it, so changes and lookups have to be kept from
 * running at the same time.
 */
#include "reports/launchers/Routines.h"

#include "camplife/MedicationPrintouts.h"
#include "camplife/NameLabels.h"
#include "camplife/OfficePrintouts.h"
#include "camplife/Sociograms.h"
#include "reports/Reports.h"
#include "reports/analysis/ActivitySummaries.h"
#include "reports/analysis/CamperIssues.h"
#include "reports/analysis/CustomRules.h"
#include "reports/analysis/EventChecks.h"
#include "reports/analysis/FacilityChecks.h"
#include "reports/analysis/RequestReports.h"
#include "reports/analysis/SchedulingIssues.h"
#include "reports/analysis/StaffDataLists.h"
#include "reports/campers/CamperPrintouts.h"
#include "reports/events/EventRoster.h"
#include "reports/events/MealTimeList.h"
#include "reports/events/TripMedications.h"
#include "reports/signup/CamperLabels.h"
#include "reports/signup/ChoiceSheets.h"
#include "reports/signup/DeptActivitySummary.h"
#include "reports/signup/RequestSheets.h"
#include "reports/signup/SignupSheets.h"
#include "reports/staff/CoverageReports.h"
#include "reports/staff/SkillsReports.h"
#include "reports/staff/StaffLists.h"
#include "reports/staff/TimeOffReports.h"

#include <QHash>

namespace Reports {

namespace {

// The routines of the reports built so far. A report added later registers
// itself here by name.
QHash<QString, orvo::ReportCallback> BuiltInRoutines()
{
    // Each key is matched exactly, case included, against the name a caller asks for. A misspelled
    // key still compiles and shows only as a lookup that finds nothing, so a renamed routine needs
    // its key and the names its callers use changed together. Keys must also be unique: with the
    // same key twice, the later entry replaces the earlier one. The key leaves out a namespace, so
    // Events::PrintEventRoster is found as "PrintEventRoster". An entry that no button names may
    // still be in use, as several are started from other windows.
    return {
        {QStringLiteral("PrintBunkSchedules"), PrintBunkSchedules},
        {QStringLiteral("PrintStaffSchedules"), PrintStaffSchedules},
        {QStringLiteral("PrintCamperSchedules"), PrintCamperSchedules},
        {QStringLiteral("PrintCamperScheduleFromSQL"), PrintCamperScheduleFromSQL},
        {QStringLiteral("PrintCamperBunkSchedules"), PrintCamperBunkSchedules},
        {QStringLiteral("PrintSignupSheets"), PrintSignupSheets},
        {QStringLiteral("PrintActivitySchedules"), PrintActivitySchedules},
        {QStringLiteral("PrintDeptTimeSchedules"), PrintDeptTimeSchedules},
        {QStringLiteral("PrintDeptStaffSchedules"), PrintDeptStaffSchedules},
        {QStringLiteral("PrintDeptEvents"), PrintDeptEvents},
        {QStringLiteral("PrintEventList"), PrintEventList},
        {QStringLiteral("PrintMedicalEvents"), PrintMedicalEvents},
        // Staff reports
        {QStringLiteral("PrintCounselorCoverage"), PrintCounselorCoverage},
        {QStringLiteral("PrintStaffDeptMix"), PrintStaffDeptMix},
        {QStringLiteral("PrintDaysNightsOff"), PrintDaysNightsOff},
        {QStringLiteral("PrintTimeOffPlans"), PrintTimeOffPlans},
        {QStringLiteral("PrintTimeOffConflicts"), PrintTimeOffConflicts},
        {QStringLiteral("PrintActiveStaffList"), PrintActiveStaffList},
        {QStringLiteral("PrintUnitRosters"), PrintUnitRosters},
        {QStringLiteral("PrintDeptStaffList"), PrintDeptStaffList},
        {QStringLiteral("PrintPlacards"), PrintPlacards},
        {QStringLiteral("PrintTimeOffStaffList"), PrintTimeOffStaffList},
        {QStringLiteral("PrintSkills"), PrintSkills},
        {QStringLiteral("PrintSkillLevel"), PrintSkillLevel},
        // Staff records lacking data
        {QStringLiteral("PrintStaffWithNoBirthDate"), PrintStaffWithNoBirthDate},
        {QStringLiteral("PrintStaffWithNoDepartment"), PrintStaffWithNoDepartment},
        {QStringLiteral("PrintStaffWithNoEMail"), PrintStaffWithNoEMail},
        {QStringLiteral("PrintStaffWithNoSkills"), PrintStaffWithNoSkills},
        {QStringLiteral("PrintStaffWithNoTimeOff"), PrintStaffWithNoTimeOff},
        {QStringLiteral("PrintStaffWithNoGender"), PrintStaffWithNoGender},
        {QStringLiteral("PrintStaffWithNoSlackID"), PrintStaffWithNoSlackID},
        // Request analysis
        {QStringLiteral("PrintCampersWithoutFirstChoice"), PrintCampersWithoutFirstChoice},
        {QStringLiteral("PrintRequestScores"), PrintRequestScores},
        // Facility and bunk checks
        {QStringLiteral("PrintAvailableFacilities"), PrintAvailableFacilities},
        {QStringLiteral("PrintEventsWithoutBunkCounselors"), PrintEventsWithoutBunkCounselors},
        {QStringLiteral("PrintBunkGenderIssues"), PrintBunkGenderIssues},
        // Schedule checks
        {QStringLiteral("PrintCamperScheduleIssues"), PrintCamperScheduleIssues},
        {QStringLiteral("PrintEventStaffIssues"), PrintEventStaffIssues},
        {QStringLiteral("PrintOverloadedLocations"), PrintOverloadedLocations},
        {QStringLiteral("PrintCustomRules"), PrintCustomRules},
        // Activity summaries
        {QStringLiteral("PrintBunkActivitySummary"), PrintBunkActivitySummary},
        {QStringLiteral("PrintUnitActivitySummary"), PrintUnitActivitySummary},
        {QStringLiteral("PrintETypeActivitySummary"), PrintETypeActivitySummary},
        {QStringLiteral("PrintDeptActivitySummary"), PrintDeptActivitySummary},
        // Started from the event windows and the grid, not from a button
        {QStringLiteral("PrintEventRoster"), Events::PrintEventRoster},
        // Schedule checks
        {QStringLiteral("PrintBunkSchedulingIssues"), PrintBunkSchedulingIssues},
        {QStringLiteral("PrintStaffSchedulingIssues"), PrintStaffSchedulingIssues},
        // Sign-up printouts (started by the sign-up preparation window)
        {QStringLiteral("PrintSignupSheetsWithBarcodes"), PrintSignupSheetsWithBarcodes},
        {QStringLiteral("PrintActivitySignupList"), PrintActivitySignupList},
        {QStringLiteral("PrintPeriodSignupSheets"), PrintPeriodSignupSheets},
        {QStringLiteral("PrintBarcodeLabels"), PrintBarcodeLabels},
        {QStringLiteral("PrintBarcodeLists"), PrintBarcodeLists},
        {QStringLiteral("PrintChoiceSheets"), PrintChoiceSheets},
        {QStringLiteral("PrintRequestSheets"), PrintRequestSheets},
        // Trip medications (started by the medication window)
        {QStringLiteral("PrintTripMedications"), PrintTripMedications},
        {QStringLiteral("PrintMedicationsByTime"), PrintMedicationsByTime},
        // The special meals of a meal time (started by the special meals window)
        {QStringLiteral("PrintSpecialMeals"), PrintSpecialMeals},
        // Camper lists
        {QStringLiteral("PrintCamperBunkLists"), PrintCamperBunkLists},
        {QStringLiteral("PrintCamperQualifications"), PrintCamperQualifications},
        {QStringLiteral("PrintDuplicateCamperNames"), PrintDuplicateCamperNames},
        {QStringLiteral("PrintCamperList"), PrintCamperList},
        {QStringLiteral("PrintBirthdays"), PrintBirthdays},
        // Medication printouts of the health centre
        {QStringLiteral("PrintMedicationTimes"), PrintMedicationTimes},
        {QStringLiteral("PrintMedicationList"), PrintMedicationList},
        {QStringLiteral("PrintMedicationListByDate"), PrintMedicationListByDate},
        {QStringLiteral("PrintCampersWithMedications"), PrintCampersWithMedications},
        // Office camp-life printouts
        {QStringLiteral("PrintMissingPeople"), CampLife::PrintMissingPeople},
        {QStringLiteral("PrintCamperActivities"), CampLife::PrintCamperActivities},
        {QStringLiteral("PrintSociograms"), CampLife::PrintSociograms},
        {QStringLiteral("PrintCamperLabels"), CampLife::PrintCamperLabels},
    };
}

// Returns a reference to the one table, not a copy: the insert, the removal and the assignment
// below rely on this to change what later lookups see.
QHash<QString, orvo::ReportCallback>& Table()
{
    // Being local to the function, the table is built at the first call and not at program start.
    // A registration made while another file's globals are being set up therefore finds the
    // built-in routines already there and is not overwritten by them afterwards.
    static QHash<QString, orvo::ReportCallback> routines = BuiltInRoutines();
    return routines;
}

}  // namespace

// Built-in names get no special treatment: they can be replaced or removed like others, and stay
// so until ResetRoutines. A callback fetched earlier is not affected.
void RegisterRoutine(const QString& name, orvo::ReportCallback routine)
{
    // An empty routine is never stored, so that a name listed by RoutineNames is one for which
    // FindRoutine gives something to call. Removing a name that is not there does nothing.
    if (routine)
        Table().insert(name, std::move(routine));
    else
        Table().remove(name);
}

// Uses value() because it adds no entry for an unknown name, as the hash's [] operator would. The
// result is a copy that outlasts a later replacement; test it before calling, since after
// RegisterRoutine("PrintSkills", {}) a lookup of "PrintSkills" gives an empty one.
orvo::ReportCallback FindRoutine(const QString& name) { return Table().value(name); }

// A snapshot in hash order, which can differ between runs: sort it before showing or comparing it.
QStringList RoutineNames() { return Table().keys(); }

// Replaces the whole table instead of merging into it: names added since the start disappear, and
// built-in ones that were replaced or removed come back.
void ResetRoutines() { Table() = BuiltInRoutines(); }

}  // namespace Reports
