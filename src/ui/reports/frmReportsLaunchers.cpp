// The reports window's report buttons: each press reads the options into a
// plain value and runs the button's report; the choices come from the shared
// selector and person picker.

#include "ui/reports/frmReports.h"

#include "reports/launchers/Launch.h"
#include "ui/app/Windows.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/dialogs/SelectRecord.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The chosen row's tag, or -1 when no row is chosen.
qint64 ChosenTag(const QComboBox* popup)
{
    // The index is tested first because an empty QVariant converts to 0, and that 0 would look
    // like a real tag. With currentIndex() at -1 the result is -1 and the data is not read.
    return popup->currentIndex() < 0 ? -1 : popup->currentData().toLongLong();
}

// Unlike ChosenTag, this keeps "no row" apart from every number: a row tagged 0 or -1 comes back
// as a value, and only a popup without a chosen row gives an empty optional.
std::optional<qint64> ChosenPeriod(const QComboBox* popup)
{
    if (popup->currentIndex() < 0) return std::nullopt;
    return popup->currentData().toLongLong();
}

}  // namespace

// Gives the Reports code its two ways of asking the user, so that it need not include the dialogs
// itself. Neither lambda captures the window, so both stay valid after a window that installed
// them is gone.
void frmReports::InstallChoosers()
{
    Reports::SetRecordChooser([](qint64 listCode) { return Data::PickRecords(listCode); });
    // An empty optional means that the picker returned no pick. A pick with no people in it still
    // comes back as a list, an empty one, so the caller can tell the two apart.
    Reports::SetPeopleChooser([](int kind) -> std::optional<QList<qint64>> {
        People::PeoplePickRequest request;
        request.Multiple = true;
        request.Kind = kind;
        const std::optional<People::PeoplePick> pick = People::PickPeople(request);
        if (!pick) return std::nullopt;
        return pick->StaffIDs;
    });
}

// Takes a snapshot of the options of all pages, whichever button was pressed, so a report's
// launcher has to pick out the fields it needs. Nothing is checked here: the level and date fields
// go on as typed, and empty ones as empty text.
Reports::LaunchOptions frmReports::Options() const
{
    Reports::LaunchOptions o;
    o.NotifyBunk = swNotifyBunk->Value();
    o.IncludeTimeOffNotes = swIncludeTimeOffNotes->Value();
    o.NotifyStaff = swNotifyStaff->Value();
    o.SkillsDeptID = ChosenTag(cbxSkillsDept);
    o.SkillLevelText = txtSkillLevel->text();
    // This choice travels as the row's caption and not as a tag, so changing the wording of a row
    // in cbxNo changes what the report receives. With no row chosen the text is empty.
    o.StaffWithNoText = cbxNo->currentIndex() < 0 ? QString() : cbxNo->currentText();
    o.PartTimeDayNit = swPartTimeDayNit->Value();
    o.PartTimePlans = swPartTimePlans->Value();
    o.ActListDateText = txtActListDate->text();
    o.ETypeTag = ChosenTag(cbxEType);
    o.IncludeCampersActivityList = swIncludeCampersActivityList->Value();
    o.ChainsActivityList = swChainsActivityList->Value();
    o.PageBreak = swPageBreak->Value();
    o.NotifyBunk1 = swNotifyBunk1->Value();
    o.DepartureDateText = txtDepartureDate->text();
    o.IncludeCounselors = swIncludeCounselors->Value();
    // The event date comes from the member and not from the text field, so text typed into
    // txtEventDate has no effect through this snapshot by itself. Handlers that depend on the date
    // call ReadEventDate before they launch.
    o.EventDayOfCamp = EventDayOfCamp;
    // The two ends are read separately and their order is not compared. One may be empty while the
    // other is set, and the first may lie after the last; the receiver has to cope with both
    // cases.
    o.FirstPeriodID = ChosenPeriod(cbxEventPeriod);
    o.LastPeriodID = ChosenPeriod(cbxEventPeriod2);
    o.IncludeStaffEventList = swIncludeStaffEventList->Value();
    o.IncludeCampersEventList = swIncludeCampersEventList->Value();
    o.RainyDay = swRainyDay->Value();
    o.HotDay = swHotDay->Value();
    o.EventsWithCampers = swEventsWithCampers->Value();
    o.RegularFacilities = swFacilities->Value();
    o.ItemList = swItemList->Value();
    o.MedDateText = txtMedDate->text();
    return o;
}

// Shared path of the button handlers. The button's name selects the report, and notify is the
// switch that asked for notices, or null for a report that has none.
void frmReports::LaunchReport(const QString& button, SwitchButton* notify)
{
    // Options() is evaluated before Launch begins, so the report works on the values as they stood
    // at the press, even if a control changes while a chooser is open.
    const Reports::LaunchResult result = Reports::Launch(button, Options());
    // When no notices were queued the switch keeps its setting, so the user can press again
    // without turning it back on.
    if (!result.NoticesQueued || !notify) return;
    // The next run notifies only when the switch is turned on again.
    notify->SetValue(false);
    // Reached only from the three handlers that pass a switch: bunk schedules, staff schedules and
    // the campers' bunk schedules.
    Windows::Open(WindowId::SlackMessages, 0, this);
}

// The string repeats the button's name from the design table and is the key given to Launch. The
// compiler cannot check it, so a renamed button needs its string looked at too.
void frmReports::cmdBunkSchedules_Action() { LaunchReport(QStringLiteral("cmdBunkSchedules"), swNotifyBunk); }

void frmReports::cmdCounselorBunking_Action() { LaunchReport(QStringLiteral("cmdCounselorBunking")); }

void frmReports::cmdBunkActSum_Action() { LaunchReport(QStringLiteral("cmdBunkActSum")); }

void frmReports::cmdETypeActSum_Action() { LaunchReport(QStringLiteral("cmdETypeActSum")); }

void frmReports::cmdUnitActSum_Action() { LaunchReport(QStringLiteral("cmdUnitActSum")); }

void frmReports::cmdBunkList_Action() { LaunchReport(QStringLiteral("cmdBunkList")); }

void frmReports::cmdBunkCounselorCoverage_Action() { LaunchReport(QStringLiteral("cmdBunkCounselorCoverage")); }

void frmReports::cmdStaffSchedules_Action() { LaunchReport(QStringLiteral("cmdStaffSchedules"), swNotifyStaff); }

void frmReports::cmdStaffDeptMix_Action() { LaunchReport(QStringLiteral("cmdStaffDeptMix")); }

void frmReports::cmdStaffList_Action() { LaunchReport(QStringLiteral("cmdStaffList")); }

void frmReports::cmdSkills_Action() { LaunchReport(QStringLiteral("cmdSkills")); }

void frmReports::cmdSkillLevel_Action() { LaunchReport(QStringLiteral("cmdSkillLevel")); }

void frmReports::cmdNo_Action() { LaunchReport(QStringLiteral("cmdNo")); }

void frmReports::cmdTimeOff_Action() { LaunchReport(QStringLiteral("cmdTimeOff")); }

void frmReports::cmdTimeOffByPlan_Action() { LaunchReport(QStringLiteral("cmdTimeOffByPlan")); }

void frmReports::cmdTimeOffConflicts_Action() { LaunchReport(QStringLiteral("cmdTimeOffConflicts")); }

void frmReports::cmdTimeOffStaffList_Action() { LaunchReport(QStringLiteral("cmdTimeOffStaffList")); }

void frmReports::cmdActSchedule_Action() { LaunchReport(QStringLiteral("cmdActSchedule")); }

void frmReports::cmdDeptSchedulesTime_Action() { LaunchReport(QStringLiteral("cmdDeptSchedulesTime")); }

void frmReports::cmdDeptSchedulesStaff_Action() { LaunchReport(QStringLiteral("cmdDeptSchedulesStaff")); }

void frmReports::cmdDeptStaffList_Action() { LaunchReport(QStringLiteral("cmdDeptStaffList")); }

void frmReports::cmdDeptActivitySummary_Action() { LaunchReport(QStringLiteral("cmdDeptActivitySummary")); }

void frmReports::cmdDeptActivityList_Action() { LaunchReport(QStringLiteral("cmdDeptActivityList")); }

// Uses the Campers page's own switch. It is separate from swNotifyBunk on the Bunks page, so
// clearing one after a run leaves the other as it was.
void frmReports::cmdCamperBunkSchedule_Action() { LaunchReport(QStringLiteral("cmdCamperBunkSchedule"), swNotifyBunk1); }

void frmReports::cmdCamperSchedByBunk_Action() { LaunchReport(QStringLiteral("cmdCamperSchedByBunk")); }

void frmReports::cmdPermissionsByBunk_Action() { LaunchReport(QStringLiteral("cmdPermissionsByBunk")); }

void frmReports::cmdLabels_Action() { LaunchReport(QStringLiteral("cmdLabels")); }

void frmReports::cmdActivityListParents_Action() { LaunchReport(QStringLiteral("cmdActivityListParents")); }

void frmReports::cmdSociogram_Action() { LaunchReport(QStringLiteral("cmdSociogram")); }

void frmReports::cmdCamperSchedules_Action() { LaunchReport(QStringLiteral("cmdCamperSchedules")); }

void frmReports::cmdAlphaList_Action() { LaunchReport(QStringLiteral("cmdAlphaList")); }

void frmReports::cmdIncompleteSignup_Action() { LaunchReport(QStringLiteral("cmdIncompleteSignup")); }

void frmReports::cmdSignupSheets_Action() { LaunchReport(QStringLiteral("cmdSignupSheets")); }

void frmReports::cmdDuplicateNames_Action() { LaunchReport(QStringLiteral("cmdDuplicateNames")); }

void frmReports::cmdBirthdays_Action() { LaunchReport(QStringLiteral("cmdBirthdays")); }

void frmReports::cmdPlacard_Action() { LaunchReport(QStringLiteral("cmdPlacard")); }

void frmReports::cmdDisappointed_Action() { LaunchReport(QStringLiteral("cmdDisappointed")); }

void frmReports::cmdRequestsScores_Action() { LaunchReport(QStringLiteral("cmdRequestsScores")); }

// Runs without ReadEventDate although its button is on the Events page; the button sits above the
// group box that holds the date and the periods.
void frmReports::cmdNoBunkCounselor_Action() { LaunchReport(QStringLiteral("cmdNoBunkCounselor")); }

// ReadEventDate has to come first: when it returns false the report is not launched, and when it
// returns true Options() picks up EventDayOfCamp afterwards. The next two handlers follow the same
// order.
void frmReports::cmdEventList_Action()
{
    if (ReadEventDate()) LaunchReport(QStringLiteral("cmdEventList"));
}

void frmReports::cmdMissingPeople_Action()
{
    if (ReadEventDate()) LaunchReport(QStringLiteral("cmdMissingPeople"));
}

void frmReports::cmdAvailableFacilities_Action()
{
    if (ReadEventDate()) LaunchReport(QStringLiteral("cmdAvailableFacilities"));
}

void frmReports::cmdEventStaffIssues_Action() { LaunchReport(QStringLiteral("cmdEventStaffIssues")); }

void frmReports::cmdOverloadedLoc_Action() { LaunchReport(QStringLiteral("cmdOverloadedLoc")); }

void frmReports::cmdOverloadedLocNoStaff_Action() { LaunchReport(QStringLiteral("cmdOverloadedLocNoStaff")); }

void frmReports::cmdBunkQuality_Action() { LaunchReport(QStringLiteral("cmdBunkQuality")); }

void frmReports::cmdBunkGender_Action() { LaunchReport(QStringLiteral("cmdBunkGender")); }

void frmReports::cmdStaffQuality_Action() { LaunchReport(QStringLiteral("cmdStaffQuality")); }

void frmReports::cmdCamperIssues_Action() { LaunchReport(QStringLiteral("cmdCamperIssues")); }

void frmReports::cmdCustomRules_Action() { LaunchReport(QStringLiteral("cmdCustomRules")); }

void frmReports::cmdMedListCounselor_Action() { LaunchReport(QStringLiteral("cmdMedListCounselor")); }

void frmReports::cmdAllMeds_Action() { LaunchReport(QStringLiteral("cmdAllMeds")); }

void frmReports::cmdAllMeds1_Action() { LaunchReport(QStringLiteral("cmdAllMeds1")); }

void frmReports::cmdMedsByTime_Action() { LaunchReport(QStringLiteral("cmdMedsByTime")); }

// The date for this report goes along as the plain text of txtMedDate. No date check stands before
// the launch here, in contrast to the handlers that call ReadEventDate.
void frmReports::cmdEventsWithMeds_Action() { LaunchReport(QStringLiteral("cmdEventsWithMeds")); }
