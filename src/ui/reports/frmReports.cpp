/*
 * Builds and runs the reports window: it looks up the designed controls, ties each button to its
 * handler, fills fields and popups with defaults, and keeps related options consistent while the
 * user edits them. The constructor fixes the order: controls first, then connections, then
 * Event_Open, which loads the defaults if a database is connected. After that, signals, the event
 * filter and window events drive everything. The event date lives in three places, its field,
 * EventDayOfCamp and eventDateRead_, and whatever sets one has to bring the others along.
 */
#include "ui/reports/frmReports.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "reports/WindowDefaults.h"
#include "reports/analysis/ActivitySummaries.h"
#include "reports/events/EventRoster.h"
#include "ui/app/Menus.h"
#include "ui/app/Windows.h"
#include "ui/controls/FaceButton.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/DatePicker.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

frmReports* frmReports::Instance() { return SingleWindow<frmReports>::Instance(); }

frmReports* frmReports::OpenInstance() { return SingleWindow<frmReports>::OpenInstance(); }

// Hooks this window and two single-report commands into the program's window registry. The lambdas
// capture nothing and run when something is opened, so registering creates no window.
void frmReports::RegisterOpener()
{
    InstallChoosers();
    // The id an opener receives has no use here, since the window shows no single record.
    // Returning true tells the registry that the opening succeeded.
    Windows::SetOpener(WindowId::Reports, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
    // The main window's live summary: the bunk activity summary of the
    // activity it shows (the id opened on), on the current output.
    Windows::SetOpener(WindowId::PrintBunkActivitySummary,
                       [](QWidget*, qint64 actId) { return Reports::RunLiveBunkActivitySummary(actId); });
    // The roster of one event (the id opened on), from the grid's menu and
    // the list of a cell's events, on the current output.
    Windows::SetOpener(WindowId::EventReport, [](QWidget*, qint64 eventId) { return Events::RunEventRoster(eventId); });
    // The medication window's File menu has no handler of its own for it.
    Menus::SetProgramHandler(QStringLiteral("FilePrintReports"),
                             [](QWidget* window) { return Windows::Open(WindowId::Reports, 0, window); });
}

// The window has no parent, so no other widget deletes it; its life ends through WA_DeleteOnClose.
// TakeControls has to come before the first use of a control, because until then the members are
// null.
frmReports::frmReports() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // This replaces the whole set of flags, leaving out a maximize button. It is done before the
    // window is shown, as Qt hides a visible window whose flags change.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    TakeControls();

    lblWeeksInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QFrame* line : {Separator1, Separator2, Separator3}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    // Starting states for a window that gets no defaults: without a database ApplyDefaults doesn't
    // run, and the switch stays disabled and the label hidden.
    swIncludeTimeOffNotes->setEnabled(false);
    lblAllMeds->setVisible(false);
    // Two characters at most, so 99 is the highest level that fits. Qt cuts a longer text set by
    // code to the same length.
    txtSkillLevel->setMaxLength(2);
    for (QLineEdit* field : {txtSkillLevel, txtActListDate, txtEventDate, txtMedDate})
        field->setAlignment(Qt::AlignCenter);
    // A QLabel doesn't paint its own background by default; with this on, the two weekday boxes
    // show their palette's background colour.
    for (QLabel* day : {txtActListDay, txtMedDay}) day->setAutoFillBackground(true);
    lblEachEvent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAvailableFacilities1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWDP1->setAlignment(Qt::AlignCenter);
    tabReports->setCurrentIndex(0);

    ConnectControls();
    // Called here rather than on showing, so the fields and popups are filled before the window
    // first appears, and once per window.
    Event_Open();
}

// Points each control member at the widget of the same name from the design. A new control needs a
// member in the header, a design entry of that name and type, and a line here; without the last,
// the member stays null and its first use fails.
void frmReports::TakeControls()
{
    // The widget class is read from the member's own declaration: for a QLabel* member T becomes
    // QLabel, so the lookup asks for exactly the type the header promises.
    const auto take = [this](auto*& member, const char* name) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        member = Control<T>(QLatin1String(name));
        // Q_ASSERT is active in debug builds; in a release build a wrong name or type leaves a
        // null member behind without a word here.
        Q_ASSERT(member);
    };
// One word serves as both member and lookup name: cmdClose expands to take(cmdClose, "cmdClose").
// Renaming a control therefore has to be done in the design and the header together.
#define BRELLWICK_TAKE(name) take(name, #name);
    BRELLWICK_TAKE(tabReports) BRELLWICK_TAKE(cmdClose) BRELLWICK_TAKE(lblWeeksInfo)

    BRELLWICK_TAKE(cmdBunkSchedules) BRELLWICK_TAKE(lblBunkSchedules) BRELLWICK_TAKE(swNotifyBunk)
    BRELLWICK_TAKE(lblCamperWeeks3) BRELLWICK_TAKE(cmdCounselorBunking) BRELLWICK_TAKE(lblCounselorsAndBunks)
    BRELLWICK_TAKE(swIncludeTimeOffNotes) BRELLWICK_TAKE(Label2) BRELLWICK_TAKE(cmdBunkActSum)
    BRELLWICK_TAKE(lblBunkActSum) BRELLWICK_TAKE(cmdETypeActSum) BRELLWICK_TAKE(lblBunkActSum1)
    BRELLWICK_TAKE(cmdUnitActSum) BRELLWICK_TAKE(lblUnitActSum) BRELLWICK_TAKE(cmdBunkList)
    BRELLWICK_TAKE(lblBunkList) BRELLWICK_TAKE(cmdBunkCounselorCoverage) BRELLWICK_TAKE(lblBunkCounselorCoverage)

    BRELLWICK_TAKE(cmdStaffSchedules) BRELLWICK_TAKE(lblStaffSchedules) BRELLWICK_TAKE(swNotifyStaff)
    BRELLWICK_TAKE(lblCamperWeeks2) BRELLWICK_TAKE(cmdStaffDeptMix) BRELLWICK_TAKE(lblStaffDeptMix)
    BRELLWICK_TAKE(cmdStaffList) BRELLWICK_TAKE(lblStaffList) BRELLWICK_TAKE(cmdSkills)
    BRELLWICK_TAKE(lblSkillsByDept) BRELLWICK_TAKE(cbxSkillsDept) BRELLWICK_TAKE(cmdSkillLevel)
    BRELLWICK_TAKE(lblSkillLevelAtLeast) BRELLWICK_TAKE(txtSkillLevel) BRELLWICK_TAKE(cmdNo)
    BRELLWICK_TAKE(lblStaffNo) BRELLWICK_TAKE(cbxNo) BRELLWICK_TAKE(cmdTimeOff) BRELLWICK_TAKE(lblDaysNightsOff)
    BRELLWICK_TAKE(swPartTimeDayNit) BRELLWICK_TAKE(lblAdjPTDept1) BRELLWICK_TAKE(cmdTimeOffByPlan)
    BRELLWICK_TAKE(lblTimeOffPlans) BRELLWICK_TAKE(swPartTimePlans) BRELLWICK_TAKE(lblAdjPTDept2)
    BRELLWICK_TAKE(cmdTimeOffConflicts) BRELLWICK_TAKE(lblTimeOffConflicts) BRELLWICK_TAKE(cmdTimeOffStaffList)
    BRELLWICK_TAKE(lblTimeOffStaffList)

    BRELLWICK_TAKE(cmdActSchedule) BRELLWICK_TAKE(lblActSchedules) BRELLWICK_TAKE(cmdBestFacilities)

    BRELLWICK_TAKE(cmdDeptSchedulesTime) BRELLWICK_TAKE(lblSchedulesByTime) BRELLWICK_TAKE(cmdDeptSchedulesStaff)
    BRELLWICK_TAKE(lblDeptSchedulesByStaff) BRELLWICK_TAKE(cmdDeptStaffList) BRELLWICK_TAKE(lblDeptStaffList)
    BRELLWICK_TAKE(cmdDeptActivitySummary) BRELLWICK_TAKE(lblDeptStaffList1) BRELLWICK_TAKE(Separator1)
    BRELLWICK_TAKE(cmdDeptActivityList) BRELLWICK_TAKE(lblDeptActivityList) BRELLWICK_TAKE(txtActListDay)
    BRELLWICK_TAKE(txtActListDate) BRELLWICK_TAKE(cmdGetActListDate) BRELLWICK_TAKE(StaticText6)
    BRELLWICK_TAKE(cbxEType) BRELLWICK_TAKE(swIncludeCampersActivityList) BRELLWICK_TAKE(lblIncludeCampers)
    BRELLWICK_TAKE(lblEachEvent) BRELLWICK_TAKE(swChainsActivityList) BRELLWICK_TAKE(lblEventChains)
    BRELLWICK_TAKE(swPageBreak) BRELLWICK_TAKE(lblPageBreak)

    BRELLWICK_TAKE(cmdCamperBunkSchedule) BRELLWICK_TAKE(lblCamperBunkSchedule) BRELLWICK_TAKE(swNotifyBunk1)
    BRELLWICK_TAKE(lblCamperWeeks4) BRELLWICK_TAKE(cmdCamperSchedByBunk) BRELLWICK_TAKE(lblCamperSchedByBunk)
    BRELLWICK_TAKE(cmdPermissionsByBunk) BRELLWICK_TAKE(lblPermissionsByBunk) BRELLWICK_TAKE(cmdLabels)
    BRELLWICK_TAKE(lblLabels) BRELLWICK_TAKE(cmdActivityListParents) BRELLWICK_TAKE(lblActivityListParents)
    BRELLWICK_TAKE(txtDepartureDate) BRELLWICK_TAKE(cmdSociogram) BRELLWICK_TAKE(lblSociogram)
    BRELLWICK_TAKE(swIncludeCounselors) BRELLWICK_TAKE(lblCamperWeeks1) BRELLWICK_TAKE(Separator2)
    BRELLWICK_TAKE(cmdCamperSchedules) BRELLWICK_TAKE(cmdAlphaList) BRELLWICK_TAKE(cmdIncompleteSignup)
    BRELLWICK_TAKE(cmdSignupSheets) BRELLWICK_TAKE(cmdDuplicateNames) BRELLWICK_TAKE(cmdBirthdays)
    BRELLWICK_TAKE(cmdPlacard) BRELLWICK_TAKE(cmdDisappointed) BRELLWICK_TAKE(cmdRequestsScores)

    BRELLWICK_TAKE(cmdNoBunkCounselor) BRELLWICK_TAKE(lblNoBunkCounselor) BRELLWICK_TAKE(GroupBox1)
    BRELLWICK_TAKE(lblWDP) BRELLWICK_TAKE(txtEventDate) BRELLWICK_TAKE(cmdGetEventDate) BRELLWICK_TAKE(cbxEventPeriod)
    BRELLWICK_TAKE(lblWDP1) BRELLWICK_TAKE(cbxEventPeriod2) BRELLWICK_TAKE(GroupBox2) BRELLWICK_TAKE(cmdEventList)
    BRELLWICK_TAKE(lblEventList) BRELLWICK_TAKE(swEventsWithCampers) BRELLWICK_TAKE(lblEventsWithCampers)
    BRELLWICK_TAKE(swIncludeStaffEventList) BRELLWICK_TAKE(lblIncludeStaffEventList) BRELLWICK_TAKE(swHotDay)
    BRELLWICK_TAKE(lblHotDay) BRELLWICK_TAKE(swIncludeCampersEventList) BRELLWICK_TAKE(lblIncludeCampersEventList)
    BRELLWICK_TAKE(swRainyDay) BRELLWICK_TAKE(lblRainyDay) BRELLWICK_TAKE(cmdMissingPeople)
    BRELLWICK_TAKE(lblMissingPeople) BRELLWICK_TAKE(cmdAvailableFacilities) BRELLWICK_TAKE(lblAvailableFacilities)
    BRELLWICK_TAKE(lblAvailableFacilities1) BRELLWICK_TAKE(swFacilities) BRELLWICK_TAKE(lblAvailableFacilities2)

    BRELLWICK_TAKE(swItemList) BRELLWICK_TAKE(lblItemList) BRELLWICK_TAKE(cmdEventStaffIssues)
    BRELLWICK_TAKE(lblEventStaffIssues) BRELLWICK_TAKE(cmdOverloadedLoc) BRELLWICK_TAKE(lblMultipleEvents)
    BRELLWICK_TAKE(cmdOverloadedLocNoStaff) BRELLWICK_TAKE(lblMultipleEvents1) BRELLWICK_TAKE(cmdBunkQuality)
    BRELLWICK_TAKE(lblBunkQuality) BRELLWICK_TAKE(cmdBunkGender) BRELLWICK_TAKE(lblBunkGender)
    BRELLWICK_TAKE(cmdStaffQuality) BRELLWICK_TAKE(lblStaffQuality) BRELLWICK_TAKE(cmdCamperIssues)
    BRELLWICK_TAKE(lblCamperIssues) BRELLWICK_TAKE(cmdEditRules) BRELLWICK_TAKE(cmdCustomRules)
    BRELLWICK_TAKE(lblCustomRules)

    BRELLWICK_TAKE(cmdMedListCounselor) BRELLWICK_TAKE(lblMedsCounselors) BRELLWICK_TAKE(cmdAllMeds)
    BRELLWICK_TAKE(lblAllMeds) BRELLWICK_TAKE(cmdAllMeds1) BRELLWICK_TAKE(lblAllMeds1) BRELLWICK_TAKE(cmdMedsByTime)
    BRELLWICK_TAKE(lblAllMeds2) BRELLWICK_TAKE(txtMedDay) BRELLWICK_TAKE(Separator3) BRELLWICK_TAKE(cmdEventsWithMeds)
    BRELLWICK_TAKE(lblEventsMeds) BRELLWICK_TAKE(txtMedDate) BRELLWICK_TAKE(cmdGetMedDate)
#undef BRELLWICK_TAKE
}

// Runs once per window, from the constructor. A second call would double the connections, and each
// press would then run its handler twice.
void frmReports::ConnectControls()
{
    connect(cmdClose, &QPushButton::clicked, this, &frmReports::cmdClose_Action);
    connect(cmdBestFacilities, &QPushButton::clicked, this, &frmReports::cmdBestFacilities_Action);
    connect(cmdEditRules, &FaceButton::Action, this, &frmReports::cmdEditRules_Action);
    connect(cmdGetEventDate, &QToolButton::clicked, this, &frmReports::cmdGetEventDate_Action);
    connect(cmdGetActListDate, &QToolButton::clicked, this, &frmReports::cmdGetActListDate_Action);
    connect(cmdGetMedDate, &QToolButton::clicked, this, &frmReports::cmdGetMedDate_Action);
    // This signal also comes when code sets the index, not just when the user picks a row, so
    // setting a popup from a handler runs the other handler in turn.
    connect(cbxEventPeriod, &QComboBox::currentIndexChanged, this, &frmReports::cbxEventPeriod_Change);
    connect(cbxEventPeriod2, &QComboBox::currentIndexChanged, this, &frmReports::cbxEventPeriod2_Change);
    connect(swRainyDay, &SwitchButton::Action, this, &frmReports::swRainyDay_Action);
    connect(swHotDay, &SwitchButton::Action, this, &frmReports::swHotDay_Action);
    // Leaving a date field: its focus-out, not an edit's end (which also
    // comes with Return and would check the date twice).
    for (QLineEdit* field : {txtEventDate, txtActListDate, txtMedDate}) field->installEventFilter(this);

    // Report buttons signal through FaceButton::Action, unlike the plain push buttons further
    // down. A button belongs in one of the two tables, once: left out, it does nothing; entered
    // twice, it runs its report twice.
    const std::pair<ReportButton*, void (frmReports::*)()> reports[] = {
        {cmdBunkSchedules, &frmReports::cmdBunkSchedules_Action},
        {cmdCounselorBunking, &frmReports::cmdCounselorBunking_Action},
        {cmdBunkActSum, &frmReports::cmdBunkActSum_Action},
        {cmdETypeActSum, &frmReports::cmdETypeActSum_Action},
        {cmdUnitActSum, &frmReports::cmdUnitActSum_Action},
        {cmdBunkList, &frmReports::cmdBunkList_Action},
        {cmdBunkCounselorCoverage, &frmReports::cmdBunkCounselorCoverage_Action},
        {cmdStaffSchedules, &frmReports::cmdStaffSchedules_Action},
        {cmdStaffDeptMix, &frmReports::cmdStaffDeptMix_Action},
        {cmdStaffList, &frmReports::cmdStaffList_Action},
        {cmdSkills, &frmReports::cmdSkills_Action},
        {cmdSkillLevel, &frmReports::cmdSkillLevel_Action},
        {cmdNo, &frmReports::cmdNo_Action},
        {cmdTimeOff, &frmReports::cmdTimeOff_Action},
        {cmdTimeOffByPlan, &frmReports::cmdTimeOffByPlan_Action},
        {cmdTimeOffConflicts, &frmReports::cmdTimeOffConflicts_Action},
        {cmdTimeOffStaffList, &frmReports::cmdTimeOffStaffList_Action},
        {cmdActSchedule, &frmReports::cmdActSchedule_Action},
        {cmdDeptSchedulesTime, &frmReports::cmdDeptSchedulesTime_Action},
        {cmdDeptSchedulesStaff, &frmReports::cmdDeptSchedulesStaff_Action},
        {cmdDeptStaffList, &frmReports::cmdDeptStaffList_Action},
        {cmdDeptActivitySummary, &frmReports::cmdDeptActivitySummary_Action},
        {cmdDeptActivityList, &frmReports::cmdDeptActivityList_Action},
        {cmdCamperBunkSchedule, &frmReports::cmdCamperBunkSchedule_Action},
        {cmdCamperSchedByBunk, &frmReports::cmdCamperSchedByBunk_Action},
        {cmdPermissionsByBunk, &frmReports::cmdPermissionsByBunk_Action},
        {cmdLabels, &frmReports::cmdLabels_Action},
        {cmdActivityListParents, &frmReports::cmdActivityListParents_Action},
        {cmdSociogram, &frmReports::cmdSociogram_Action},
        {cmdNoBunkCounselor, &frmReports::cmdNoBunkCounselor_Action},
        {cmdEventList, &frmReports::cmdEventList_Action},
        {cmdMissingPeople, &frmReports::cmdMissingPeople_Action},
        {cmdAvailableFacilities, &frmReports::cmdAvailableFacilities_Action},
        {cmdEventStaffIssues, &frmReports::cmdEventStaffIssues_Action},
        {cmdOverloadedLoc, &frmReports::cmdOverloadedLoc_Action},
        {cmdOverloadedLocNoStaff, &frmReports::cmdOverloadedLocNoStaff_Action},
        {cmdBunkQuality, &frmReports::cmdBunkQuality_Action},
        {cmdBunkGender, &frmReports::cmdBunkGender_Action},
        {cmdStaffQuality, &frmReports::cmdStaffQuality_Action},
        {cmdCamperIssues, &frmReports::cmdCamperIssues_Action},
        {cmdCustomRules, &frmReports::cmdCustomRules_Action},
        {cmdMedListCounselor, &frmReports::cmdMedListCounselor_Action},
        {cmdAllMeds, &frmReports::cmdAllMeds_Action},
        {cmdAllMeds1, &frmReports::cmdAllMeds1_Action},
        {cmdMedsByTime, &frmReports::cmdMedsByTime_Action},
        {cmdEventsWithMeds, &frmReports::cmdEventsWithMeds_Action},
    };
    for (const auto& [button, launcher] : reports) connect(button, &FaceButton::Action, this, launcher);

    // These are ordinary push buttons, so they use clicked. Its checked argument is dropped by Qt,
    // as the launchers take none.
    const std::pair<QPushButton*, void (frmReports::*)()> pushed[] = {
        {cmdCamperSchedules, &frmReports::cmdCamperSchedules_Action},
        {cmdAlphaList, &frmReports::cmdAlphaList_Action},
        {cmdIncompleteSignup, &frmReports::cmdIncompleteSignup_Action},
        {cmdSignupSheets, &frmReports::cmdSignupSheets_Action},
        {cmdDuplicateNames, &frmReports::cmdDuplicateNames_Action},
        {cmdBirthdays, &frmReports::cmdBirthdays_Action},
        {cmdPlacard, &frmReports::cmdPlacard_Action},
        {cmdDisappointed, &frmReports::cmdDisappointed_Action},
        {cmdRequestsScores, &frmReports::cmdRequestsScores_Action},
    };
    for (const auto& [button, launcher] : pushed) connect(button, &QPushButton::clicked, this, launcher);
}

// ---------------------------------------------------------------- window events

void frmReports::Event_Open()
{
    // Comes before the database check, so the window returns to its saved place even when nothing
    // else can be filled.
    RestorePlace();
    // Without a database there are no words, dates or rows to show.
    if (!Data::DBConnected) return;
    // The clock is read once and handed in, so the defaults are worked out from a single moment,
    // even around midnight.
    ApplyDefaults(Reports::LoadWindowDefaults(QDateTime::currentDateTime()));
}

// Copies the loaded defaults into the controls. Setting a field's text by code causes no
// focus-out, so the date handlers don't run here and what they would derive has to be supplied
// along with the text.
void frmReports::ApplyDefaults(const Reports::WindowDefaults& defaults)
{
    tabReports->setTabText(0, defaults.FirstPageCaption);
    // Captions are matched to labels by control name; a name without a label in this window is
    // skipped.
    for (const Reports::CaptionText& caption : defaults.Captions)
        if (auto* label = Control<QLabel>(caption.Control)) label->setText(caption.Text);

    txtDepartureDate->setText(defaults.DepartureDate);
    txtSkillLevel->setText(defaults.MaxSkillLevel);
    txtActListDate->setText(defaults.ReportDateText);
    txtMedDate->setText(defaults.ReportDateText);
    // Text, day of camp and last-read text are set as one. ReadEventDate then finds the field
    // unchanged and doesn't check the default date again.
    txtEventDate->setText(defaults.EventDate);
    EventDayOfCamp = defaults.EventDayOfCamp;
    eventDateRead_ = defaults.EventDate;

    // Each row's tag is stored as item data beside its text. The selection comes last because its
    // index counts rows that must already be there, and clearing first keeps old rows from
    // shifting it.
    const auto fill = [](QComboBox* popup, const Reports::PopupDefaults& rows) {
        popup->clear();
        for (const Reports::PopupRow& row : rows.Rows) popup->addItem(row.Text, row.Tag);
        popup->setCurrentIndex(rows.Selected);
    };
    fill(cbxSkillsDept, defaults.SkillsDepts);
    fill(cbxNo, defaults.StaffWithNo);
    fill(cbxEType, defaults.EventTypes);
    fill(cbxEventPeriod, defaults.Periods);
    fill(cbxEventPeriod2, defaults.Periods);

    swIncludeTimeOffNotes->setEnabled(defaults.TimeOffNotesEnabled);
    // The two buttons and their labels appear or vanish together, so no label is left without its
    // button.
    for (QWidget* control : std::initializer_list<QWidget*>{cmdAllMeds, lblAllMeds, cmdAllMeds1, lblAllMeds1})
        control->setVisible(defaults.AllMedsVisible);
}

// The range is read afresh on each activation, so a change made while another window was in front
// shows as soon as the user returns.
void frmReports::Event_Activate()
{
    if (!Data::DBConnected) return;  // no camp, no day range
    lblWeeksInfo->setText(Data::DayRangeText(0, 0));
}

// Counterpart of RestorePlace in Event_Open.
void frmReports::Event_Close() { SavePlace(); }

// Qt reports activation as a general event without a handler of its own, hence this override. The
// event still goes on to QWidget, which needs it for its own work.
bool frmReports::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmReports::closeEvent(QCloseEvent* event)
{
    // The place is saved while the window still exists with its final geometry.
    Event_Close();
    QWidget::closeEvent(event);
    // Once the close is accepted, WA_DeleteOnClose deletes the window a little later through the
    // event loop. Releasing it now keeps SingleWindow from holding on to an object about to go.
    if (event->isAccepted()) SingleWindow<frmReports>::Release(this);
}

bool frmReports::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field is moving to another control of the window: a context
    // menu of the field, or another window (a message among them) taking the
    // focus for a while, is not.
    const auto leaves = [event] {
        // The cast holds only for focus events. The condition below tests the type first, and &&
        // stops there for other events, so this is not reached with a wrong one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    if (event->type() == QEvent::FocusOut && leaves()) {
        if (watched == txtEventDate) txtEventDate_LostFocus();
        else if (watched == txtActListDate) txtActListDate_LostFocus();
        else if (watched == txtMedDate) txtMedDate_LostFocus();
    }
    // The event is passed on, not swallowed, so the field still does its own focus-out work, such
    // as hiding the cursor.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- dates

QString frmReports::ShowDay(const QString& dateText)
{
    // The check must come first: DateOrToday turns an unreadable text into today, and the label
    // would then show today's weekday beside a text that is no date.
    if (!ValidateDateText(dateText, QString(), true)) return {};
    return WeekdayName(Data::WeekdayOf(DateOrToday(dateText)), 0);
}

// Drops any time of day. The result doesn't tell a fallback from a real date, so callers that care
// have to validate the text first.
QDate frmReports::DateOrToday(const QString& text)
{
    const std::optional<QDateTime> date = ParseDate(text);
    return date ? date->date() : QDate::currentDate();
}

// Writes the date back in the program's own text form. Since this causes no focus-out, each caller
// updates what hangs on its field: the weekday label or the day of camp.
std::optional<QDate> frmReports::PickInto(QLineEdit* field)
{
    const std::optional<QDate> picked = Events::PickDate(DateOrToday(field->text()), true, this);
    if (picked) field->setText(DateText(picked->startOfDay()));
    return picked;
}

void frmReports::txtEventDate_LostFocus()
{
    // Only one message at a time, whatever the message box does to the focus.
    if (checkingDate_) return;
    // Set around the check because its message can move the focus and bring the handler in again;
    // the nested call then returns at once.
    checkingDate_ = true;
    const QString text = txtEventDate->text();
    // Noted before the check and whatever its outcome, so eventDateRead_ means "already looked
    // at", not "valid".
    eventDateRead_ = text;
    const bool valid = ValidateDateText(text, QStringLiteral("Event Date"), false);
    checkingDate_ = false;
    // A rejected text gives -1, not the day of the date before it, so an old day can't linger
    // behind a new text.
    EventDayOfCamp = valid ? Data::DayOfCampFromWeekDay(0, 0, DateOrToday(text).startOfDay()) : -1;
}

// Covers a button press that left the focus in the date field. Typing a new, unreadable text and
// pressing at once runs the check here, sets EventDayOfCamp to -1 and returns false.
bool frmReports::ReadEventDate()
{
    // An unchanged text is not checked again and brings no second message; EventDayOfCamp already
    // belongs to it, be it a day or -1.
    if (txtEventDate->text() == eventDateRead_) return true;
    txtEventDate_LostFocus();
    return EventDayOfCamp != -1;
}

// Keeps the weekday beside the date in step with the typed text; a text that is no date empties
// it.
void frmReports::txtActListDate_LostFocus() { txtActListDay->setText(ShowDay(txtActListDate->text())); }

void frmReports::txtMedDate_LostFocus() { txtMedDay->setText(ShowDay(txtMedDate->text())); }

void frmReports::cmdGetEventDate_Action()
{
    if (const std::optional<QDate> picked = PickInto(txtEventDate)) {
        EventDayOfCamp = Data::DayOfCampFromWeekDay(0, 0, picked->startOfDay());
        // Read back from the field, because the comparison in ReadEventDate is between texts and
        // PickInto decides how the date is written. Without this the picked date would be checked
        // a second time.
        eventDateRead_ = txtEventDate->text();
    }
}

void frmReports::cmdGetActListDate_Action()
{
    // The picked date is known to be a date, so its weekday is taken directly, without the text
    // check of ShowDay.
    if (const std::optional<QDate> picked = PickInto(txtActListDate))
        txtActListDay->setText(WeekdayName(Data::WeekdayOf(*picked), 0));
}

void frmReports::cmdGetMedDate_Action()
{
    if (const std::optional<QDate> picked = PickInto(txtMedDate))
        txtMedDay->setText(WeekdayName(Data::WeekdayOf(*picked), 0));
}

// ---------------------------------------------------------------- periods and weather

void frmReports::cbxEventPeriod_Change()
{
    // Setting the other popup runs its own handler, which then finds both equal.
    if (cbxEventPeriod2->currentIndex() < cbxEventPeriod->currentIndex())
        cbxEventPeriod2->setCurrentIndex(cbxEventPeriod->currentIndex());
}

// Together the two handlers keep the second period from coming before the first, and the popup
// just changed wins. With rows 3 and 5 chosen, setting the second to 2 moves the first to 2;
// setting the first to 6 instead moves the second to 6. Equal rows mean a single period.
void frmReports::cbxEventPeriod2_Change()
{
    if (cbxEventPeriod2->currentIndex() < cbxEventPeriod->currentIndex())
        cbxEventPeriod->setCurrentIndex(cbxEventPeriod2->currentIndex());
}

// The rainy-day and hot-day switches exclude each other, yet both may be off: turning one off
// leaves the other as it is.
void frmReports::swRainyDay_Action()
{
    // Turning the other off runs its handler, which finds its switch off.
    if (swRainyDay->Value()) swHotDay->SetValue(false);
}

// Mirror of swRainyDay_Action; a change to the rule has to be made in both.
void frmReports::swHotDay_Action()
{
    if (swHotDay->Value()) swRainyDay->SetValue(false);
}

// ---------------------------------------------------------------- other windows

void frmReports::cmdBestFacilities_Action() { Windows::Open(WindowId::BestFacility, 0, this); }

// The id 0 names no particular rule to open.
void frmReports::cmdEditRules_Action() { Windows::Open(WindowId::Rule, 0, this); }

// Goes through closeEvent like the title bar's button, so the place is saved and the window
// released either way.
void frmReports::cmdClose_Action() { close(); }
