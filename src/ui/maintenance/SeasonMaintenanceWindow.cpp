/*
 * Builds the maintenance window from a table of named controls and ties its buttons to handlers by
 * those same names, so the table, the constructor and the handler list must agree on them. An
 * operation goes either straight to Maintenance through Run, or through WithProgressBar, which for
 * the length of the call puts a display in front of the installed one and so moves pbarSpecial
 * too. The two pick-and-delete buttons first get their people from a replaceable chooser.
 * Event_Open prepares the window once it is built; closeEvent saves its place and releases the
 * single instance before Qt deletes it.
 */
#include "ui/maintenance/SeasonMaintenanceWindow.h"

#include "data/Progress.h"
#include "reports/analysis/UnusedLists.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/BackgroundTask.h"
#include "ui/controls/FaceButton.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/dialogs/frmStaffSelect.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <memory>

using Maintenance::SeasonOperation;

namespace {

// Factory that DesignTable hands to each Custom control, since the table itself holds only plain
// data and cannot construct a ReportButton.
QWidget* MakeSpecialReportButton(QWidget* parent) { return new ReportButton(parent); }

// A progress run shown on the window's bar as well as on the program's
// display, whose Cancel it passes on.
class SpecialBarRun : public ProgressRun {
public:
    // Takes ownership of the inner run, which may be null when no other display was installed.
    SpecialBarRun(std::unique_ptr<ProgressRun> inner, QProgressBar* bar) : inner_(std::move(inner)), bar_(bar) {}
    bool Report(qint64 done, qint64 total) override { return Report(done, total, QString()); }
    // Moves the bar first, then asks the inner run, so the bar is up to date even when the answer
    // is to cancel.
    bool Report(qint64 done, qint64 total, const QString& status) override
    {
        // Whole percent, rounded down: 250 of 1000 gives 25, 2 of 3 gives 66. A total of zero or
        // less shows 0 instead of dividing by zero, and the clamp keeps a done count beyond the
        // total at 100.
        if (bar_) bar_->setValue(total > 0 ? static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0);
        // The inner run's answer is the caller's answer. With no inner run there is nobody to
        // cancel, so the work is told to go on.
        return inner_ ? inner_->Report(done, total, status) : true;
    }

private:
    std::unique_ptr<ProgressRun> inner_;
    // A QPointer turns null when the bar is destroyed, so a run that outlives the window skips the
    // bar and still reports to the inner run.
    QPointer<QProgressBar> bar_;
};

// Stands in front of the installed display: each run it begins wraps a run begun on the inner
// display with the same title and caption.
class SpecialBarDisplay : public ProgressDisplay {
public:
    explicit SpecialBarDisplay(QProgressBar* bar) : bar_(bar) {}
    std::unique_ptr<ProgressRun> Begin(const QString& title, const QString& caption) override
    {
        return std::make_unique<SpecialBarRun>(inner ? inner->Begin(title, caption) : nullptr, bar_);
    }
    // Set after construction, because the previous display is known only once this one has been
    // installed. Null means there was none, and Begin then makes runs that drive the bar alone.
    std::shared_ptr<ProgressDisplay> inner;

private:
    QPointer<QProgressBar> bar_;
};

// One chooser shared by the whole program, created empty on first use. Empty means that
// DeleteChosen falls back to the person picker.
frmSpecial::PeopleChooser& SpecialPeopleChooser()
{
    static frmSpecial::PeopleChooser chooser;
    return chooser;
}

}  // namespace

// Describes the window as data: a list of controls with name, kind, rectangle, anchors, text and
// the name of the parent they sit on. An entry without a parent name, such as cmdClose, lies on
// the window itself. The names are the keys by which the constructor finds the controls, so
// renaming one here means renaming it there too.
const FormDesign& frmSpecial::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    using namespace Qt::Literals::StringLiterals;
    const QString panel = u"TabPanel1"_s;
    const QString events = u"pgEvents"_s, staff = u"pgStaff"_s, campers = u"pgCampers"_s,
                  activities = u"pgActivities"_s, other = u"pgOther"_s, medical = u"pgMedical"_s;
    // A 32 by 32 report button at the left of a page. Rows are mostly 35 pixels apart (59, 94, 129
    // and so on); the Staff page leaves a wider gap after 94 for the lblPromote text.
    auto button = [](const QString& name, int top, const QString& page) {
        return ControlDesign{name, K::Custom, QRect(40, top, 32, 32), LT, {}, page, -1, -1, MakeSpecialReportButton};
    };
    // The text beside a button. Its top is the button's top plus 6, which centres a 20 pixel label
    // on a 32 pixel button: (32 - 20) / 2 = 6, so the button at 59 has its label at 65.
    auto label = [](const QString& name, int top, const QString& text, const QString& page, int width = 333,
                    unsigned anchors = 0) {
        return ControlDesign{name, K::Label, QRect(80, top, width, 20), anchors, text, page};
    };
    // Built on the first call and kept, so the returned reference stays valid. The window's
    // opening size is also its minimum size. The progress bar sits flush in the lower right
    // corner: 408 + 219 = 627 and 325 + 22 = 347.
    static const FormDesign design{
        u"frmSpecial"_s,
        u"Special Processing"_s,
        QSize(627, 347),
        QSize(627, 347),
        QSize(32000, 32000),
        {
            {panel, K::Tabs, QRect(20, 21, 587, 260), AnchorAll, {}, {}, 0},
            {events, K::Page, {}, 0, u"Events"_s, panel},
            {staff, K::Page, {}, 0, u"Staff"_s, panel},
            {campers, K::Page, {}, 0, u"Campers"_s, panel},
            {activities, K::Page, {}, 0, u"Activities"_s, panel},
            {other, K::Page, {}, 0, u"Other"_s, panel},
            {medical, K::Page, {}, 0, u"Medical"_s, panel},
            button(u"cmdUnHide"_s, 59, events),
            label(u"StaticText3"_s, 65, u"Un-Hide all Hidden Events"_s, events),
            button(u"cmdClearLiveCheck"_s, 94, events),
            label(u"StaticText31"_s, 100, u"Clear Attendance on all Events"_s, events),
            button(u"cmdClearMealPrep"_s, 129, events),
            label(u"Label2"_s, 135, u"Clear Meal Preparation on all Events"_s, events),
            button(u"cmdDelTempEvents"_s, 164, events),
            label(u"StaticText4"_s, 170, u"Delete all Temporary Events"_s, events),
            button(u"cmdAutoGroup"_s, 199, events),
            label(u"StaticText11"_s, 205, u"Auto-Group all Events"_s, events),
            button(u"cmdResetMinMax"_s, 234, events),
            label(u"StaticText111"_s, 240, u"Reset Camper Min - Target - Max on all Events"_s, events, 496),
            button(u"cmdUnscheduleStaff"_s, 59, staff),
            label(u"lblUnscheduleStaff"_s, 65, u"Unschedule all Staff"_s, staff),
            button(u"cmdPromoteStaff"_s, 94, staff),
            label(u"lblPromoteStaff"_s, 100, u"Promote active Staff:"_s, staff),
            {u"lblPromote"_s, K::Label, QRect(101, 119, 483, 53), AnchorLeft | AnchorRight, u"Promote active Staff ..."_s,
             staff},
            button(u"cmdRemoveDeptHeads"_s, 169, staff),
            label(u"lblRemoveDept"_s, 175, u"Remove Department Heads and Assistants"_s, staff),
            button(u"cmdRemoveUnitLeaders"_s, 204, staff),
            label(u"lblRemoveUnit"_s, 210, u"Remove Unit Leaders and Assistants"_s, staff),
            button(u"cmdRemoveUnitLeaders1"_s, 239, staff),
            {u"cmdDeleteStaff"_s, K::Button, QRect(504, 242, 80, 22), AnchorLeft, u"Delete..."_s, staff, 0},
            label(u"lblRemoveSlackID"_s, 245, u"Remove Slack IDs"_s, staff),
            button(u"cmdUnscheduleCampers"_s, 59, campers),
            label(u"lblUnscheduleCampers"_s, 65, u"Unschedule all Campers"_s, campers),
            button(u"cmdClearSignupsComplete"_s, 94, campers),
            label(u"lblUnscheduleCampers3"_s, 100, u"Clear Signups Complete"_s, campers),
            button(u"cmdDeleteRequests"_s, 129, campers),
            label(u"lblDeleteRequests"_s, 135, u"Delete all Requests"_s, campers),
            button(u"cmdDeletePermissions"_s, 164, campers),
            label(u"lblDeletePermissions"_s, 170, u"Delete all Parent Permissions"_s, campers),
            button(u"cmdDeleteAllCampers"_s, 199, campers),
            label(u"lblDeleteAllCampers"_s, 205, u"Delete all Campers"_s, campers),
            {u"cmdDeleteCampers"_s, K::Button, QRect(45, 241, 91, 22), AnchorLeft, u"Delete..."_s, campers, 0},
            button(u"cmdUnusedActLoc"_s, 59, activities),
            label(u"lblCamperIssues"_s, 65, u"Show Unused Activity Locations (No Events)"_s, activities, 507, LTR),
            button(u"cmdUnusedAct"_s, 94, activities),
            label(u"lblCamperIssues1"_s, 100, u"Show Unused Activities (No Locations)"_s, activities, 507, LTR),
            button(u"cmdClearMissing"_s, 59, other),
            label(u"lblUnscheduleCampers1"_s, 65, u"Delete Missing Person Records"_s, other),
            button(u"cmdClearOutOfCamp"_s, 94, other),
            label(u"lblUnscheduleCampers2"_s, 100, u"Delete Out of Camp Records"_s, other),
            button(u"cmdClearBarcodes"_s, 129, other),
            label(u"lblClearBarcodes"_s, 135, u"Clear all Barcodes"_s, other),
            button(u"cmdRemoveUnusedGroups"_s, 164, other),
            label(u"lblRemoveUnusedGroups"_s, 170, u"Delete unused Event Groups"_s, other),
            button(u"cmdDeleteSlackMsg"_s, 199, other),
            label(u"lblRemoveUnusedGroups1"_s, 205, u"Delete Slack Message History"_s, other),
            button(u"cmdDeleteLog"_s, 234, other),
            label(u"lblRemoveUnusedGroups2"_s, 240, u"Delete Log (Undo / History)"_s, other),
            button(u"cmdClearMedPrep"_s, 59, medical),
            label(u"lblClearMedPrep"_s, 65, u"Clear Medication Preparation on all Events"_s, medical),
            button(u"cmdDeleteAllMeds"_s, 94, medical),
            label(u"lblDeleteAllMeds"_s, 100, u"Delete all Medications"_s, medical),
            {u"StaticText2"_s, K::Label, QRect(20, 293, 327, 20), LB, u"Caution! You can't undo these actions."_s},
            {u"cmdClose"_s, K::Button, QRect(527, 292, 80, 22), RB, u"Close"_s, {}, 1},
            {u"StaticText5"_s, K::Label, QRect(20, 316, 327, 20), LB, u"These actions are for all days and weeks."_s},
            {u"pbarSpecial"_s, K::Progress, QRect(408, 325, 219, 22), RB},
        },
    };
    return design;
}

frmSpecial* frmSpecial::Instance() { return SingleWindow<frmSpecial>::Instance(); }

// Null when no window is open; unlike Instance it does not make one, so callers test the result.
frmSpecial* frmSpecial::OpenInstance() { return SingleWindow<frmSpecial>::OpenInstance(); }

void frmSpecial::RegisterOpener()
{
    // The right is checked before Instance is called, so a refused user does not cause a window to
    // be built. The opener's second argument is ignored, as this window is not about one record.
    Windows::SetOpener(WindowId::Special, [](QWidget* parent, qint64) {
        // Only for administrators with the update right; others get no window.
        if (!Maintenance::MaySeasonMaintenance()) return false;
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

void frmSpecial::CloseAtLogOut()
{
    // Closing goes through closeEvent, so the window's place is saved and the instance released
    // here as well. With no window open nothing happens.
    if (frmSpecial* window = OpenInstance()) window->close();
}

// Replaces the chooser for later calls of DeleteChosen, in a window already open too, since it is
// looked up at each use.
void frmSpecial::SetPeopleChooser(PeopleChooser chooser) { SpecialPeopleChooser() = std::move(chooser); }

// The Form base receives the design table before the body runs, which is why the body can look the
// controls up by name. The window has no parent: its lifetime is governed by WA_DeleteOnClose and
// SingleWindow.
frmSpecial::frmSpecial() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Qt deletes the window after an accepted close, so closeEvent must release the instance or
    // SingleWindow would keep pointing at a deleted window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Names the title bar buttons one by one: close and minimize, but no maximize.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    TabPanel1 = Control<QTabWidget>(QStringLiteral("TabPanel1"));
    lblPromote = Control<QLabel>(QStringLiteral("lblPromote"));
    pbarSpecial = Control<QProgressBar>(QStringLiteral("pbarSpecial"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    cmdDeleteStaff = Control<QPushButton>(QStringLiteral("cmdDeleteStaff"));
    cmdDeleteCampers = Control<QPushButton>(QStringLiteral("cmdDeleteCampers"));

    findChild<QLabel*>(QStringLiteral("StaticText2"))->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblPromote->setWordWrap(true);
    lblPromote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The range matches the percent that SpecialBarRun::Report computes.
    pbarSpecial->setRange(0, 100);
    pbarSpecial->setValue(0);
    // None of these is a default button, so Return does not set off a deletion by that route.
    for (QPushButton* push : {cmdClose, cmdDeleteStaff, cmdDeleteCampers}) {
        push->setAutoDefault(false);
        push->setDefault(false);
    }
    // Hidden until Event_Open has asked for the medical right, so the medical controls start out
    // of reach.
    for (const QString& name : {QStringLiteral("cmdClearMedPrep"), QStringLiteral("lblClearMedPrep"),
                                QStringLiteral("cmdDeleteAllMeds"), QStringLiteral("lblDeleteAllMeds")})
        Control(name)->setVisible(false);

    // Pairs each report button's name with its handler. A new report button needs an entry here as
    // well as in DesignTable, or its click does nothing. Go by the handler, not the name:
    // cmdRemoveUnitLeaders1 is the button that removes Slack IDs.
    const std::pair<const char*, void (frmSpecial::*)()> handlers[] = {
        {"cmdUnHide", &frmSpecial::cmdUnHide_Action},
        {"cmdClearLiveCheck", &frmSpecial::cmdClearLiveCheck_Action},
        {"cmdClearMealPrep", &frmSpecial::cmdClearMealPrep_Action},
        {"cmdDelTempEvents", &frmSpecial::cmdDelTempEvents_Action},
        {"cmdAutoGroup", &frmSpecial::cmdAutoGroup_Action},
        {"cmdResetMinMax", &frmSpecial::cmdResetMinMax_Action},
        {"cmdUnscheduleStaff", &frmSpecial::cmdUnscheduleStaff_Action},
        {"cmdPromoteStaff", &frmSpecial::cmdPromoteStaff_Action},
        {"cmdRemoveDeptHeads", &frmSpecial::cmdRemoveDeptHeads_Action},
        {"cmdRemoveUnitLeaders", &frmSpecial::cmdRemoveUnitLeaders_Action},
        {"cmdRemoveUnitLeaders1", &frmSpecial::cmdRemoveUnitLeaders1_Action},
        {"cmdUnscheduleCampers", &frmSpecial::cmdUnscheduleCampers_Action},
        {"cmdClearSignupsComplete", &frmSpecial::cmdClearSignupsComplete_Action},
        {"cmdDeleteRequests", &frmSpecial::cmdDeleteRequests_Action},
        {"cmdDeletePermissions", &frmSpecial::cmdDeletePermissions_Action},
        {"cmdDeleteAllCampers", &frmSpecial::cmdDeleteAllCampers_Action},
        {"cmdUnusedActLoc", &frmSpecial::cmdUnusedActLoc_Action},
        {"cmdUnusedAct", &frmSpecial::cmdUnusedAct_Action},
        {"cmdClearMissing", &frmSpecial::cmdClearMissing_Action},
        {"cmdClearOutOfCamp", &frmSpecial::cmdClearOutOfCamp_Action},
        {"cmdClearBarcodes", &frmSpecial::cmdClearBarcodes_Action},
        {"cmdRemoveUnusedGroups", &frmSpecial::cmdRemoveUnusedGroups_Action},
        {"cmdDeleteSlackMsg", &frmSpecial::cmdDeleteSlackMsg_Action},
        {"cmdDeleteLog", &frmSpecial::cmdDeleteLog_Action},
        {"cmdClearMedPrep", &frmSpecial::cmdClearMedPrep_Action},
        {"cmdDeleteAllMeds", &frmSpecial::cmdDeleteAllMeds_Action},
    };
    for (const auto& [name, handler] : handlers) connect(Button(QLatin1String(name)), &ReportButton::Action, this, handler);
    connect(cmdDeleteStaff, &QPushButton::clicked, this, &frmSpecial::cmdDeleteStaff_Action);
    connect(cmdDeleteCampers, &QPushButton::clicked, this, &frmSpecial::cmdDeleteCampers_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmSpecial::cmdClose_Action);
    bgAutoGroup = new BackgroundTask(this);
    bgAutoGroup->setObjectName(QStringLiteral("bgAutoGroup"));
    // A direct connection runs the slot in whichever thread emits Run, so bgAutoGroup_Run must not
    // touch the window or the data itself; it only posts a call.
    connect(bgAutoGroup, &BackgroundTask::Run, this, &frmSpecial::bgAutoGroup_Run, Qt::DirectConnection);

    // Comes last because it uses the control pointers set above.
    Event_Open();
}

ReportButton* frmSpecial::Button(const QString& name) const { return Control<ReportButton>(name); }

// Runs from the constructor, so asking Instance for a window that is already open does not refresh
// the promotion text or the medical controls.
void frmSpecial::Event_Open()
{
    RestorePlace();
    TabPanel1->setCurrentIndex(0);
    lblPromote->setText(Maintenance::PromoteSummary());
    // The right decides over the two medical buttons and their labels; the Medical page itself
    // stays in the tabs either way.
    const bool medical = Maintenance::MaySeasonMedical();
    for (const QString& name : {QStringLiteral("cmdClearMedPrep"), QStringLiteral("lblClearMedPrep"),
                                QStringLiteral("cmdDeleteAllMeds"), QStringLiteral("lblDeleteAllMeds")})
        Control(name)->setVisible(medical);
}

void frmSpecial::Event_Close() { SavePlace(); }

// Saves the place while the window still exists, then lets QWidget decide. The instance is
// released only for an accepted close; after a refused one the window remains the open instance.
void frmSpecial::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmSpecial>::Release(this);
}

// For operations that run without the window's bar: the installed progress display is left as it
// is.
void frmSpecial::Run(SeasonOperation operation) { Maintenance::RunSeasonOperation(operation); }

// The work must finish before it returns, because the bar's display is installed only for the
// length of this call. Work that merely started something and returned would report to the
// previous display.
void frmSpecial::WithProgressBar(const std::function<void()>& work)
{
    auto display = std::make_shared<SpecialBarDisplay>(pbarSpecial);
    // Installing returns the display that was in place. It becomes the inner one before the work
    // starts, so the program's own display and its Cancel keep working.
    display->inner = InstallProgressDisplay(display);
    work();
    // Puts the previous display back, which may be null, and then empties the bar for the next
    // operation.
    InstallProgressDisplay(display->inner);
    pbarSpecial->setValue(0);
}

// Asks for people of the given kind and deletes those chosen. The kind steers the choice while the
// staff flag steers the deletion, so callers must pass a matching pair.
void frmSpecial::DeleteChosen(int kind, bool staff)
{
    const PeopleChooser& chooser = SpecialPeopleChooser();
    std::optional<QList<qint64>> chosen;
    if (chooser) {
        chosen = chooser(kind);
    } else if (const std::optional<People::PeoplePick> pick = People::PickPeople({true, kind, false})) {
        // The chosen IDs come back in StaffIDs for campers too.
        chosen = pick->StaffIDs;
    }
    // A cancelled choice and an empty one both end here, before any progress display is installed.
    if (!chosen || chosen->isEmpty()) return;
    // Capturing by reference is fine because WithProgressBar runs the work before it returns.
    WithProgressBar([&] { Maintenance::DeleteChosenPeople(*chosen, staff); });
    // The picker lists the people again when it is next used.
    if (staff)
        if (frmStaffSelect* picker = frmStaffSelect::OpenInstance()) picker->ListStale = true;
}

void frmSpecial::cmdUnHide_Action() { Run(SeasonOperation::UnHide); }
void frmSpecial::cmdClearLiveCheck_Action() { Run(SeasonOperation::ClearLiveCheck); }
void frmSpecial::cmdClearMealPrep_Action() { Run(SeasonOperation::ClearMealPrep); }
// Deleting temporary events has its own Maintenance function instead of a SeasonOperation value,
// as do regrouping, promoting staff and deleting campers; these report on the bar.
void frmSpecial::cmdDelTempEvents_Action() { WithProgressBar([] { Maintenance::DeleteTemporaryEvents(); }); }
void frmSpecial::cmdAutoGroup_Action() { WithProgressBar([] { Maintenance::RegroupAllEvents(); }); }
void frmSpecial::bgAutoGroup_Run()
{
    // Queued, so this returns at once and the regrouping starts later from the event loop of the
    // window's thread. Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(this, &frmSpecial::cmdAutoGroup_Action, Qt::QueuedConnection);
}
void frmSpecial::cmdResetMinMax_Action() { Run(SeasonOperation::ResetMinMax); }
void frmSpecial::cmdUnscheduleStaff_Action() { Run(SeasonOperation::UnscheduleStaff); }
void frmSpecial::cmdPromoteStaff_Action() { WithProgressBar([] { Maintenance::PromoteStaff(); }); }
void frmSpecial::cmdRemoveDeptHeads_Action() { Run(SeasonOperation::RemoveDeptHeads); }
void frmSpecial::cmdRemoveUnitLeaders_Action() { Run(SeasonOperation::RemoveUnitLeaders); }
void frmSpecial::cmdRemoveUnitLeaders1_Action() { Run(SeasonOperation::RemoveSlackIDs); }
void frmSpecial::cmdDeleteStaff_Action() { DeleteChosen(People::kPickStaff, true); }
void frmSpecial::cmdUnscheduleCampers_Action() { Run(SeasonOperation::UnscheduleCampers); }
void frmSpecial::cmdClearSignupsComplete_Action() { Run(SeasonOperation::ClearSignupsComplete); }
void frmSpecial::cmdDeleteRequests_Action() { Run(SeasonOperation::DeleteRequests); }
void frmSpecial::cmdDeletePermissions_Action() { Run(SeasonOperation::DeletePermissions); }
void frmSpecial::cmdDeleteAllCampers_Action() { WithProgressBar([] { Maintenance::DeleteAllCampers(); }); }
void frmSpecial::cmdDeleteCampers_Action() { DeleteChosen(People::kPickCampers, false); }
// This and the next handler go to Reports to list what is unused, not to a Maintenance operation.
void frmSpecial::cmdUnusedActLoc_Action() { Reports::ListUnusedActivityLocations(); }
void frmSpecial::cmdUnusedAct_Action() { Reports::ListUnusedActivities(); }
void frmSpecial::cmdClearMissing_Action() { Run(SeasonOperation::ClearMissing); }
void frmSpecial::cmdClearOutOfCamp_Action() { Run(SeasonOperation::ClearOutOfCamp); }
void frmSpecial::cmdClearBarcodes_Action() { Run(SeasonOperation::ClearBarcodes); }
void frmSpecial::cmdRemoveUnusedGroups_Action() { Run(SeasonOperation::RemoveUnusedGroups); }
void frmSpecial::cmdDeleteSlackMsg_Action() { Run(SeasonOperation::DeleteSlackMsg); }
void frmSpecial::cmdDeleteLog_Action() { Run(SeasonOperation::DeleteLog); }
void frmSpecial::cmdClearMedPrep_Action() { Run(SeasonOperation::ClearMedPrep); }
void frmSpecial::cmdDeleteAllMeds_Action() { Run(SeasonOperation::DeleteAllMeds); }
void frmSpecial::cmdClose_Action() { close(); }
