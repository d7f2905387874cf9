#pragma once
// "Schedules & Reports": eight pages of report buttons with the options the
// reports read (switches, popups, date fields), a Close button and the active
// day range at the foot. One window at a time; it opens with the camp's words,
// default dates and filled popups, and each activation only shows the day
// range again. Closing remembers its place; no option is kept.

#include "ui/controls/Form.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class EditButton;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class ReportButton;
class SwitchButton;

namespace Reports {
struct LaunchOptions;
struct WindowDefaults;
}

class frmReports : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmReports* Instance();
    static frmReports* OpenInstance();
    // Opens the window from the toolbars and File menus of both main windows,
    // and lets the report buttons ask through the selector and person picker.
    static void RegisterOpener();
    static void InstallChoosers();

    frmReports();

    // ---- property
    // Day of camp of the date in txtEventDate; -1 while that text is no date.
    qint64 EventDayOfCamp = 0;

    // ---- controls on the window
    QTabWidget* tabReports = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblWeeksInfo = nullptr;

    // ---- first page (the camp's bunks)
    ReportButton* cmdBunkSchedules = nullptr;
    QLabel* lblBunkSchedules = nullptr;
    SwitchButton* swNotifyBunk = nullptr;
    QLabel* lblCamperWeeks3 = nullptr;
    ReportButton* cmdCounselorBunking = nullptr;
    QLabel* lblCounselorsAndBunks = nullptr;
    SwitchButton* swIncludeTimeOffNotes = nullptr;
    QLabel* Label2 = nullptr;
    ReportButton* cmdBunkActSum = nullptr;
    QLabel* lblBunkActSum = nullptr;
    ReportButton* cmdETypeActSum = nullptr;
    QLabel* lblBunkActSum1 = nullptr;
    ReportButton* cmdUnitActSum = nullptr;
    QLabel* lblUnitActSum = nullptr;
    ReportButton* cmdBunkList = nullptr;
    QLabel* lblBunkList = nullptr;
    ReportButton* cmdBunkCounselorCoverage = nullptr;
    QLabel* lblBunkCounselorCoverage = nullptr;

    // ---- Staff
    ReportButton* cmdStaffSchedules = nullptr;
    QLabel* lblStaffSchedules = nullptr;
    SwitchButton* swNotifyStaff = nullptr;
    QLabel* lblCamperWeeks2 = nullptr;
    ReportButton* cmdStaffDeptMix = nullptr;
    QLabel* lblStaffDeptMix = nullptr;
    ReportButton* cmdStaffList = nullptr;
    QLabel* lblStaffList = nullptr;
    ReportButton* cmdSkills = nullptr;
    QLabel* lblSkillsByDept = nullptr;
    QComboBox* cbxSkillsDept = nullptr;
    ReportButton* cmdSkillLevel = nullptr;
    QLabel* lblSkillLevelAtLeast = nullptr;
    QLineEdit* txtSkillLevel = nullptr;
    ReportButton* cmdNo = nullptr;
    QLabel* lblStaffNo = nullptr;
    QComboBox* cbxNo = nullptr;
    ReportButton* cmdTimeOff = nullptr;
    QLabel* lblDaysNightsOff = nullptr;
    SwitchButton* swPartTimeDayNit = nullptr;
    QLabel* lblAdjPTDept1 = nullptr;
    ReportButton* cmdTimeOffByPlan = nullptr;
    QLabel* lblTimeOffPlans = nullptr;
    SwitchButton* swPartTimePlans = nullptr;
    QLabel* lblAdjPTDept2 = nullptr;
    ReportButton* cmdTimeOffConflicts = nullptr;
    QLabel* lblTimeOffConflicts = nullptr;
    ReportButton* cmdTimeOffStaffList = nullptr;
    QLabel* lblTimeOffStaffList = nullptr;

    // ---- Activities
    ReportButton* cmdActSchedule = nullptr;
    QLabel* lblActSchedules = nullptr;
    QPushButton* cmdBestFacilities = nullptr;

    // ---- Departments
    ReportButton* cmdDeptSchedulesTime = nullptr;
    QLabel* lblSchedulesByTime = nullptr;
    ReportButton* cmdDeptSchedulesStaff = nullptr;
    QLabel* lblDeptSchedulesByStaff = nullptr;
    ReportButton* cmdDeptStaffList = nullptr;
    QLabel* lblDeptStaffList = nullptr;
    ReportButton* cmdDeptActivitySummary = nullptr;
    QLabel* lblDeptStaffList1 = nullptr;
    QFrame* Separator1 = nullptr;
    ReportButton* cmdDeptActivityList = nullptr;
    QLabel* lblDeptActivityList = nullptr;
    QLabel* txtActListDay = nullptr;
    QLineEdit* txtActListDate = nullptr;
    QToolButton* cmdGetActListDate = nullptr;
    QLabel* StaticText6 = nullptr;
    QComboBox* cbxEType = nullptr;
    SwitchButton* swIncludeCampersActivityList = nullptr;
    QLabel* lblIncludeCampers = nullptr;
    QLabel* lblEachEvent = nullptr;
    SwitchButton* swChainsActivityList = nullptr;
    QLabel* lblEventChains = nullptr;
    SwitchButton* swPageBreak = nullptr;
    QLabel* lblPageBreak = nullptr;

    // ---- Campers
    ReportButton* cmdCamperBunkSchedule = nullptr;
    QLabel* lblCamperBunkSchedule = nullptr;
    SwitchButton* swNotifyBunk1 = nullptr;
    QLabel* lblCamperWeeks4 = nullptr;
    ReportButton* cmdCamperSchedByBunk = nullptr;
    QLabel* lblCamperSchedByBunk = nullptr;
    ReportButton* cmdPermissionsByBunk = nullptr;
    QLabel* lblPermissionsByBunk = nullptr;
    ReportButton* cmdLabels = nullptr;
    QLabel* lblLabels = nullptr;
    ReportButton* cmdActivityListParents = nullptr;
    QLabel* lblActivityListParents = nullptr;
    QLineEdit* txtDepartureDate = nullptr;
    ReportButton* cmdSociogram = nullptr;
    QLabel* lblSociogram = nullptr;
    SwitchButton* swIncludeCounselors = nullptr;
    QLabel* lblCamperWeeks1 = nullptr;
    QFrame* Separator2 = nullptr;
    QPushButton* cmdCamperSchedules = nullptr;
    QPushButton* cmdAlphaList = nullptr;
    QPushButton* cmdIncompleteSignup = nullptr;
    QPushButton* cmdSignupSheets = nullptr;
    QPushButton* cmdDuplicateNames = nullptr;
    QPushButton* cmdBirthdays = nullptr;
    QPushButton* cmdPlacard = nullptr;
    QPushButton* cmdDisappointed = nullptr;
    QPushButton* cmdRequestsScores = nullptr;

    // ---- Events
    ReportButton* cmdNoBunkCounselor = nullptr;
    QLabel* lblNoBunkCounselor = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lblWDP = nullptr;
    QLineEdit* txtEventDate = nullptr;
    QToolButton* cmdGetEventDate = nullptr;
    QComboBox* cbxEventPeriod = nullptr;
    QLabel* lblWDP1 = nullptr;
    QComboBox* cbxEventPeriod2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    ReportButton* cmdEventList = nullptr;
    QLabel* lblEventList = nullptr;
    SwitchButton* swEventsWithCampers = nullptr;
    QLabel* lblEventsWithCampers = nullptr;
    SwitchButton* swIncludeStaffEventList = nullptr;
    QLabel* lblIncludeStaffEventList = nullptr;
    SwitchButton* swHotDay = nullptr;
    QLabel* lblHotDay = nullptr;
    SwitchButton* swIncludeCampersEventList = nullptr;
    QLabel* lblIncludeCampersEventList = nullptr;
    SwitchButton* swRainyDay = nullptr;
    QLabel* lblRainyDay = nullptr;
    ReportButton* cmdMissingPeople = nullptr;
    QLabel* lblMissingPeople = nullptr;
    ReportButton* cmdAvailableFacilities = nullptr;
    QLabel* lblAvailableFacilities = nullptr;
    QLabel* lblAvailableFacilities1 = nullptr;
    SwitchButton* swFacilities = nullptr;
    QLabel* lblAvailableFacilities2 = nullptr;

    // ---- Errors
    SwitchButton* swItemList = nullptr;
    QLabel* lblItemList = nullptr;
    ReportButton* cmdEventStaffIssues = nullptr;
    QLabel* lblEventStaffIssues = nullptr;
    ReportButton* cmdOverloadedLoc = nullptr;
    QLabel* lblMultipleEvents = nullptr;
    ReportButton* cmdOverloadedLocNoStaff = nullptr;
    QLabel* lblMultipleEvents1 = nullptr;
    ReportButton* cmdBunkQuality = nullptr;
    QLabel* lblBunkQuality = nullptr;
    ReportButton* cmdBunkGender = nullptr;
    QLabel* lblBunkGender = nullptr;
    ReportButton* cmdStaffQuality = nullptr;
    QLabel* lblStaffQuality = nullptr;
    ReportButton* cmdCamperIssues = nullptr;
    QLabel* lblCamperIssues = nullptr;
    EditButton* cmdEditRules = nullptr;
    ReportButton* cmdCustomRules = nullptr;
    QLabel* lblCustomRules = nullptr;

    // ---- Medical
    ReportButton* cmdMedListCounselor = nullptr;
    QLabel* lblMedsCounselors = nullptr;
    ReportButton* cmdAllMeds = nullptr;
    QLabel* lblAllMeds = nullptr;
    ReportButton* cmdAllMeds1 = nullptr;
    QLabel* lblAllMeds1 = nullptr;
    ReportButton* cmdMedsByTime = nullptr;
    QLabel* lblAllMeds2 = nullptr;
    QLabel* txtMedDay = nullptr;
    QFrame* Separator3 = nullptr;
    ReportButton* cmdEventsWithMeds = nullptr;
    QLabel* lblEventsMeds = nullptr;
    QLineEdit* txtMedDate = nullptr;
    QToolButton* cmdGetMedDate = nullptr;

    // ---- window events
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    // The full weekday name of a date text; empty for a text that is no date.
    // An empty text stands for today. Shows no message.
    static QString ShowDay(const QString& dateText);

    // ---- handlers of the options
    void txtEventDate_LostFocus();
    void txtActListDate_LostFocus();
    void txtMedDate_LostFocus();
    void cmdGetEventDate_Action();
    void cmdGetActListDate_Action();
    void cmdGetMedDate_Action();
    void cbxEventPeriod_Change();
    void cbxEventPeriod2_Change();
    void swRainyDay_Action();
    void swHotDay_Action();
    void cmdBestFacilities_Action();
    void cmdEditRules_Action();
    void cmdClose_Action();

    // ---- report launchers (frmReportsLaunchers.cpp)
    void cmdBunkSchedules_Action();
    void cmdCounselorBunking_Action();
    void cmdBunkActSum_Action();
    void cmdETypeActSum_Action();
    void cmdUnitActSum_Action();
    void cmdBunkList_Action();
    void cmdBunkCounselorCoverage_Action();
    void cmdStaffSchedules_Action();
    void cmdStaffDeptMix_Action();
    void cmdStaffList_Action();
    void cmdSkills_Action();
    void cmdSkillLevel_Action();
    void cmdNo_Action();
    void cmdTimeOff_Action();
    void cmdTimeOffByPlan_Action();
    void cmdTimeOffConflicts_Action();
    void cmdTimeOffStaffList_Action();
    void cmdActSchedule_Action();
    void cmdDeptSchedulesTime_Action();
    void cmdDeptSchedulesStaff_Action();
    void cmdDeptStaffList_Action();
    void cmdDeptActivitySummary_Action();
    void cmdDeptActivityList_Action();
    void cmdCamperBunkSchedule_Action();
    void cmdCamperSchedByBunk_Action();
    void cmdPermissionsByBunk_Action();
    void cmdLabels_Action();
    void cmdActivityListParents_Action();
    void cmdSociogram_Action();
    void cmdCamperSchedules_Action();
    void cmdAlphaList_Action();
    void cmdIncompleteSignup_Action();
    void cmdSignupSheets_Action();
    void cmdDuplicateNames_Action();
    void cmdBirthdays_Action();
    void cmdPlacard_Action();
    void cmdDisappointed_Action();
    void cmdRequestsScores_Action();
    void cmdNoBunkCounselor_Action();
    void cmdEventList_Action();
    void cmdMissingPeople_Action();
    void cmdAvailableFacilities_Action();
    void cmdEventStaffIssues_Action();
    void cmdOverloadedLoc_Action();
    void cmdOverloadedLocNoStaff_Action();
    void cmdBunkQuality_Action();
    void cmdBunkGender_Action();
    void cmdStaffQuality_Action();
    void cmdCamperIssues_Action();
    void cmdCustomRules_Action();
    void cmdMedListCounselor_Action();
    void cmdAllMeds_Action();
    void cmdAllMeds1_Action();
    void cmdMedsByTime_Action();
    void cmdEventsWithMeds_Action();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeControls();
    void ConnectControls();
    void ApplyDefaults(const Reports::WindowDefaults& defaults);
    // The date of a date field, or today's when its text is empty or no date.
    static QDate DateOrToday(const QString& text);
    // Lets the user pick a date for the field, starting from its date; nothing
    // changes when the picker is cancelled. The date picked, if any.
    std::optional<QDate> PickInto(QLineEdit* field);
    // The options the report buttons read, as the controls hold them now.
    Reports::LaunchOptions Options() const;
    // Runs a button's report; after Slack notices, turns notify off and shows
    // the Slack messages.
    void LaunchReport(const QString& button, SwitchButton* notify = nullptr);
    // Checks a typed event date that no focus change has read yet (a report
    // button pressed straight after typing); false when it is unreadable.
    bool ReadEventDate();

    bool checkingDate_ = false;  // the event date's message is showing
    QString eventDateRead_;      // the text EventDayOfCamp was taken from
};
