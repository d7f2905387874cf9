// The reports window's design table: the three controls on the window, then
// each page's table in turn. Rectangles are in the window at its design size,
// also for the controls of pages and of the Events page's group boxes.

#include "ui/reports/frmReports.h"

#include "ui/app/Pictures.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/FaceButton.h"
#include "ui/controls/SwitchButton.h"

#include <QIcon>
#include <QToolButton>

namespace {

using K = ControlKind;
using namespace Controls;

// Each of these names is used twice, as the name of the container's own row and as the container
// of the rows inside it. Sharing one constant keeps the two spellings equal. They are set up
// during static initialization, so DesignTable must not be called from another source file's
// static initializers.
const QString kTabs = QStringLiteral("tabReports");
const QString kBunks = QStringLiteral("pageBunks");
const QString kStaff = QStringLiteral("pageStaff");
const QString kActivities = QStringLiteral("pageActivities");
const QString kDepartments = QStringLiteral("pageDepartments");
const QString kCampers = QStringLiteral("pageCampers");
const QString kEvents = QStringLiteral("pageEvents");
const QString kErrors = QStringLiteral("pageErrors");
const QString kMedical = QStringLiteral("pageMedical");
// The group boxes are containers as well: GroupBox1 lies on the Events page and GroupBox2 lies
// inside GroupBox1.
const QString kGroup1 = QStringLiteral("GroupBox1");
const QString kGroup2 = QStringLiteral("GroupBox2");

// A plain function, so that it can be stored in a table row and called with the parent when the
// control is built. No widget exists while the table itself is being filled.
QWidget* MakeReportButton(QWidget* parent) { return new ReportButton(parent); }

// The button has no label beside it, so the tooltip is what tells the user its purpose.
QWidget* MakeRulesButton(QWidget* parent)
{
    auto* button = new EditButton(parent);
    button->setToolTip(QStringLiteral("View/Edit Rules"));
    return button;
}

// Returns a factory and not a switch, because the table outlives this call and may serve more than
// one window. Both settings are captured by value for that reason, and each call of the factory
// makes a new switch with the same starting state.
std::function<QWidget*(QWidget*)> MakeSwitch(bool on, bool twoWay = false)
{
    return [on, twoWay](QWidget* parent) -> QWidget* {
        auto* button = new SwitchButton(parent);
        button->SetTwoWay(twoWay);
        button->SetValue(on);
        return button;
    };
}

// The calendar button beside a date field: the calendar picture, no caption.
QWidget* MakeCalendarButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Pictures::calendardate()));
    // The calendar buttons in the table are 36 by 36, so a picture of 28 leaves 4 pixels on each
    // side.
    button->setIconSize(QSize(28, 28));
    // A QToolButton by default takes the focus from the Tab key only. With StrongFocus a click
    // moves the focus as well, so the date field beside it loses the focus when the calendar is
    // pressed.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A report row: the button and, to its right, the label naming the report.
void Row(std::vector<ControlDesign>& rows, const char* button, QRect buttonRect, int buttonTab, const char* label,
         QRect labelRect, int labelTab, const QString& caption, const QString& container,
         unsigned labelAnchors = AnchorNone)
{
    // The button keeps to the top left and has no caption of its own; the report's wording is in
    // the label's row. The values are matched to the fields by position, so a new field in
    // ControlDesign must not be slipped in before the ones used here.
    rows.push_back({QLatin1String(button), K::Custom, buttonRect, LT, {}, container, buttonTab, -1, MakeReportButton});
    // The label stops after its tab number and leaves the remaining fields at their defaults, so
    // it has no factory. Its anchors are AnchorNone unless the caller says otherwise, which is why
    // pages that want a fixed label pass LT each time.
    rows.push_back({QLatin1String(label), K::Label, labelRect, labelAnchors, caption, container, labelTab});
}

// The caption is decoded as UTF-8 while the name is taken as Latin-1, so accented letters are fine
// in captions but names should stay plain ASCII.
ControlDesign Label(const char* name, QRect rect, unsigned anchors, const char* caption, const QString& container,
                    int tab)
{
    return {QLatin1String(name), K::Label, rect, anchors, QString::fromUtf8(caption), container, tab};
}

// A switch starts off and one-way unless told otherwise. To get a two-way switch the start value
// has to be written out as well, as in "false, true".
ControlDesign Switch(const char* name, QRect rect, const QString& container, int tab, bool on = false,
                     bool twoWay = false)
{
    return {QLatin1String(name), K::Custom, rect, LT, {}, container, tab, -1, MakeSwitch(on, twoWay)};
}

ControlDesign CalendarButton(const char* name, QRect rect, const QString& container, int tab)
{
    return {QLatin1String(name), K::Custom, rect, LT, {}, container, tab, -1, MakeCalendarButton};
}

// Adds the tab control, its pages and the two controls below it. It has to run before the page
// functions if a container's row is to stand ahead of the rows that name it, an order kept
// throughout the table.
void WindowControls(std::vector<ControlDesign>& rows)
{
    // The empty container name puts the control directly on the window. The rectangle ends at 600
    // across and 406 down, which leaves 20 pixels at the right and 54 at the bottom of a 620 by
    // 460 window for the row with Close.
    rows.push_back({kTabs, K::Tabs, QRect(20, 10, 580, 396), AnchorAll, {}, {}, 0});
    // Pages have an empty rectangle because the tab control sizes its own pages; only their
    // caption and their container are given.
    rows.push_back({kBunks, K::Page, {}, AnchorNone, QStringLiteral("<Bunks>"), kTabs});
    rows.push_back({kStaff, K::Page, {}, AnchorNone, QStringLiteral("Staff"), kTabs});
    rows.push_back({kActivities, K::Page, {}, AnchorNone, QStringLiteral("Activities"), kTabs});
    rows.push_back({kDepartments, K::Page, {}, AnchorNone, QStringLiteral("Departments"), kTabs});
    rows.push_back({kCampers, K::Page, {}, AnchorNone, QStringLiteral("Campers"), kTabs});
    rows.push_back({kEvents, K::Page, {}, AnchorNone, QStringLiteral("Events"), kTabs});
    rows.push_back({kErrors, K::Page, {}, AnchorNone, QStringLiteral("Errors"), kTabs});
    rows.push_back({kMedical, K::Page, {}, AnchorNone, QStringLiteral("Medical"), kTabs});
    // Close follows the lower right corner, and the weeks label beside it stretches between the
    // left edge and the button. The label ends at 21 + 488 = 509, 12 pixels short of the button at
    // 521.
    rows.push_back({QStringLiteral("cmdClose"), K::Button, QRect(521, 418, 80, 22), RB, QStringLiteral("Close"), {}, 1});
    rows.push_back({QStringLiteral("lblWeeksInfo"), K::Label, QRect(21, 419, 488, 20), LRB, QStringLiteral("<Weeks>"), {},
                    2});
}

// Rows stand 35 pixels apart and a label starts 6 pixels below its button's top, which centres 20
// pixels of text on a button of 32: (32 - 20) / 2 = 6. The step from 80 to 138 is larger because
// the time-off switch lies between those rows.
void BunksPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kBunks;
    Row(rows, "cmdBunkSchedules", QRect(41, 45, 32, 32), 0, "lblBunkSchedules", QRect(79, 51, 113, 20), 1,
        QStringLiteral("Schedules"), p);
    rows.push_back(Switch("swNotifyBunk", QRect(236, 51, 35, 20), p, 17));
    rows.push_back(Label("lblCamperWeeks3", QRect(279, 51, 160, 20), LT, "Notify via Slack", p, 18));
    Row(rows, "cmdCounselorBunking", QRect(41, 80, 32, 32), 5, "lblCounselorsAndBunks", QRect(79, 86, 333, 20), 6,
        QStringLiteral("Counselors and <Bunks>"), p);
    // Indented 20 pixels from the label above, 99 against 79, to show that it is an option of the
    // Counselors and <Bunks> report.
    rows.push_back(Switch("swIncludeTimeOffNotes", QRect(99, 106, 35, 20), p, 7));
    rows.push_back(Label("Label2", QRect(144, 106, 200, 20), LT, "Include Time Off Notes", p, 2));
    Row(rows, "cmdBunkActSum", QRect(41, 138, 32, 32), 9, "lblBunkActSum", QRect(79, 144, 333, 20), 10,
        QStringLiteral("<Bunk> Activity Summary"), p);
    // The tab numbers do not follow the rows here. This button has 19, so by number it comes after
    // the notify switch at 17 and not between its neighbours at 9 and 11.
    Row(rows, "cmdETypeActSum", QRect(41, 173, 32, 32), 19, "lblBunkActSum1", QRect(79, 179, 333, 20), 20,
        QStringLiteral("Signup Event Type Activity Summary"), p);
    Row(rows, "cmdUnitActSum", QRect(41, 208, 32, 32), 11, "lblUnitActSum", QRect(79, 214, 333, 20), 12,
        QStringLiteral("<Unit> Activity Summary"), p);
    Row(rows, "cmdBunkList", QRect(41, 243, 32, 32), 13, "lblBunkList", QRect(79, 249, 333, 20), 14,
        QStringLiteral("<Bunk> List"), p);
    Row(rows, "cmdBunkCounselorCoverage", QRect(41, 278, 32, 32), 15, "lblBunkCounselorCoverage",
        QRect(79, 284, 333, 20), 16, QStringLiteral("Counselor Coverage Summary"), p);
}

void StaffPage(std::vector<ControlDesign>& rows)
{
    // Every control keeps its place from the page's top left; only the
    // department-mix label widens with the window.
    const QString& p = kStaff;
    Row(rows, "cmdStaffSchedules", QRect(41, 45, 32, 32), 0, "lblStaffSchedules", QRect(79, 51, 100, 20), 1,
        QStringLiteral("Schedules"), p, LT);
    rows.push_back(Switch("swNotifyStaff", QRect(236, 51, 35, 20), p, 28));
    rows.push_back(Label("lblCamperWeeks2", QRect(279, 51, 160, 20), LT, "Notify via Slack", p, 27));
    // The label spans 79 to 580, which leaves 20 pixels to the tab control's right edge at 600.
    // LTR keeps that gap while the window widens.
    Row(rows, "cmdStaffDeptMix", QRect(41, 80, 32, 32), 2, "lblStaffDeptMix", QRect(79, 86, 501, 20), 3,
        QStringLiteral("Department Mix (for Staff with multiple Departments)"), p, LTR);
    Row(rows, "cmdStaffList", QRect(41, 115, 32, 32), 4, "lblStaffList", QRect(79, 121, 333, 20), 5,
        QStringLiteral("Staff List (All Active Staff)"), p, LT);
    Row(rows, "cmdSkills", QRect(41, 150, 32, 32), 6, "lblSkillsByDept", QRect(79, 156, 152, 20), 7,
        QStringLiteral("Skills by Department:"), p, LT);
    // The table only places the combo and gives it no rows. Options() reads the chosen row's data
    // and not its caption, so whoever fills it must store the number as the item's data; a row
    // without data would read as 0.
    rows.push_back({QStringLiteral("cbxSkillsDept"), K::Combo, QRect(236, 156, 187, 20), LT, {}, p, 8});
    Row(rows, "cmdSkillLevel", QRect(41, 185, 32, 32), 9, "lblSkillLevelAtLeast", QRect(79, 191, 134, 20), 10,
        QStringLiteral("Skills levels at least:"), p, LT);
    rows.push_back({QStringLiteral("txtSkillLevel"), K::Edit, QRect(236, 191, 32, 22), LT, {}, p, 11});
    Row(rows, "cmdNo", QRect(41, 220, 32, 32), 12, "lblStaffNo", QRect(79, 226, 134, 20), 13,
        QStringLiteral("Staff with no:"), p, LT);
    // Here the caption is the value that Options() passes on, so the rows of this combo need no
    // item data for the launch.
    rows.push_back({QStringLiteral("cbxNo"), K::Combo, QRect(236, 226, 187, 20), LT, {}, p, 14});
    Row(rows, "cmdTimeOff", QRect(41, 255, 32, 32), 15, "lblDaysNightsOff", QRect(79, 261, 211, 20), 16,
        QStringLiteral("Days and Nights Off (all weeks)"), p, LT);
    rows.push_back(Switch("swPartTimeDayNit", QRect(292, 261, 35, 20), p, 17));
    rows.push_back(Label("lblAdjPTDept1", QRect(340, 261, 240, 20), LT, "Adjust for Part-Time Departments", p, 18));
    Row(rows, "cmdTimeOffByPlan", QRect(41, 290, 32, 32), 19, "lblTimeOffPlans", QRect(79, 296, 187, 20), 20,
        QStringLiteral("Time Off Plans (all weeks)"), p, LT);
    rows.push_back(Switch("swPartTimePlans", QRect(292, 296, 35, 20), p, 21));
    rows.push_back(Label("lblAdjPTDept2", QRect(340, 296, 240, 20), LT, "Adjust for Part-Time Departments", p, 22));
    Row(rows, "cmdTimeOffConflicts", QRect(41, 325, 32, 32), 23, "lblTimeOffConflicts", QRect(79, 331, 333, 20), 24,
        QStringLiteral("Time Off Conflicts (all weeks)"), p, LT);
    // The last row that fits. It ends at 360 + 32 = 392 and the tab control ends at 406, so
    // another row 35 pixels lower would end at 427, outside the page.
    Row(rows, "cmdTimeOffStaffList", QRect(41, 360, 32, 32), 25, "lblTimeOffStaffList", QRect(79, 366, 333, 20), 26,
        QStringLiteral("Time Off Staff List"), p, LT);
}

// Here the label has tab number 1 and its button 2, the reverse of the other pages' rows.
void ActivitiesPage(std::vector<ControlDesign>& rows)
{
    Row(rows, "cmdActSchedule", QRect(41, 45, 32, 32), 2, "lblActSchedules", QRect(79, 51, 333, 20), 1,
        QStringLiteral("Schedules"), kActivities);
    // An ordinary button with its own caption, so it needs no label row. It is tied to the lower
    // left corner and moves down as the window grows taller.
    rows.push_back({QStringLiteral("cmdBestFacilities"), K::Button, QRect(40, 364, 120, 25), LB,
                    QStringLiteral("Best Facilities"), kActivities, 3});
}

// The first four reports need no options from this page. The Activity List below the separator has
// its date, event type and switches placed under its button, so its block takes the rest of the
// page.
void DepartmentsPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kDepartments;
    Row(rows, "cmdDeptSchedulesTime", QRect(41, 45, 32, 32), 0, "lblSchedulesByTime", QRect(79, 51, 333, 20), 1,
        QStringLiteral("Schedules by Time"), p);
    Row(rows, "cmdDeptSchedulesStaff", QRect(41, 80, 32, 32), 2, "lblDeptSchedulesByStaff", QRect(79, 86, 333, 20), 3,
        QStringLiteral("Schedules by Staff"), p);
    Row(rows, "cmdDeptStaffList", QRect(41, 115, 32, 32), 4, "lblDeptStaffList", QRect(79, 121, 333, 20), 5,
        QStringLiteral("Staff List"), p);
    Row(rows, "cmdDeptActivitySummary", QRect(41, 150, 32, 32), 6, "lblDeptStaffList1", QRect(79, 156, 333, 20), 7,
        QStringLiteral("Activity Summary"), p);
    // A frame one pixel high serves as a line. It lies between the row that ends at 150 + 32 = 182
    // and the next one at 200, and it widens with the window.
    rows.push_back({QStringLiteral("Separator1"), K::Frame, QRect(41, 191, 538, 1), LTR, {}, p, 8});
    Row(rows, "cmdDeptActivityList", QRect(41, 200, 32, 32), 9, "lblDeptActivityList", QRect(80, 206, 185, 20), 10,
        QStringLiteral("Activity List"), p);
    // A label in spite of its txt prefix, so the user cannot type in it. It starts with no text.
    rows.push_back(Label("txtActListDay", QRect(227, 203, 108, 20), AnchorNone, "", p, 20));
    rows.push_back({QStringLiteral("txtActListDate"), K::Edit, QRect(79, 238, 90, 22), AnchorNone, {}, p, 21});
    // Centred on its date field: 231 + 18 and 238 + 11 both give 249. The calendar buttons of the
    // Events and Medical pages are lined up with their fields in the same way, so move field and
    // button together.
    rows.push_back(CalendarButton("cmdGetActListDate", QRect(179, 231, 36, 36), p, 22));
    rows.push_back(Label("StaticText6", QRect(79, 273, 83, 20), AnchorNone, "Event Type:", p, 11));
    rows.push_back({QStringLiteral("cbxEType"), K::Combo, QRect(169, 273, 210, 20), AnchorNone, {}, p, 12});
    rows.push_back(Switch("swIncludeCampersActivityList", QRect(408, 274, 35, 20), p, 13));
    rows.push_back(Label("lblIncludeCampers", QRect(450, 274, 113, 20), LT, "Include Campers", p, 14));
    rows.push_back(Label("lblEachEvent", QRect(40, 308, 134, 20), LT, "Include each event", p, 15));
    // A two-way switch chooses between the captions at its left and right instead of turning one
    // thing on or off. Such switches are 40 pixels wide where the others are 35, and this one
    // starts at false.
    rows.push_back(Switch("swChainsActivityList", QRect(186, 308, 40, 20), p, 16, false, true));
    rows.push_back(Label("lblEventChains", QRect(238, 308, 134, 20), LT, "Event Chains", p, 17));
    rows.push_back(Switch("swPageBreak", QRect(79, 333, 35, 20), p, 18));
    rows.push_back(Label("lblPageBreak", QRect(120, 333, 217, 20), LT, "Page break between Periods", p, 19));
}

// The upper part has report rows tied to the top left; the part below the separator has captioned
// buttons tied to the bottom. Extra height therefore opens up between the two parts.
void CampersPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kCampers;
    Row(rows, "cmdCamperBunkSchedule", QRect(41, 45, 32, 32), 3, "lblCamperBunkSchedule", QRect(80, 51, 140, 20), 4,
        QStringLiteral("<Bunk> Schedules"), p, LT);
    rows.push_back(Switch("swNotifyBunk1", QRect(236, 51, 35, 20), p, 30));
    rows.push_back(Label("lblCamperWeeks4", QRect(279, 51, 160, 20), LT, "Notify via Slack", p, 29));
    Row(rows, "cmdCamperSchedByBunk", QRect(41, 80, 32, 32), 5, "lblCamperSchedByBunk", QRect(80, 86, 241, 20), 6,
        QStringLiteral("Individual Schedules by <bunk>"), p, LT);
    Row(rows, "cmdPermissionsByBunk", QRect(41, 115, 32, 32), 7, "lblPermissionsByBunk", QRect(80, 120, 241, 20), 8,
        QStringLiteral("Permissions by <Bunk>"), p, LT);
    Row(rows, "cmdLabels", QRect(41, 150, 32, 32), 9, "lblLabels", QRect(81, 155, 241, 20), 10,
        QStringLiteral("Name & Barcode Labels"), p, LT);
    Row(rows, "cmdActivityListParents", QRect(41, 185, 32, 32), 11, "lblActivityListParents", QRect(81, 190, 290, 20),
        12, QStringLiteral("Activity List for Parents, campers departing:"), p, LT);
    // Stands to the right of its long caption, which ends at 81 + 290 = 371, so the wording can
    // grow very little before it reaches the field at 376.
    rows.push_back({QStringLiteral("txtDepartureDate"), K::Edit, QRect(376, 189, 92, 22), LT, {}, p, 14});
    Row(rows, "cmdSociogram", QRect(41, 220, 32, 32), 15, "lblSociogram", QRect(81, 226, 104, 20), 16,
        QStringLiteral("Sociogram"), p, LT);
    // One of the three switches that start on, along with the staff names on the Events page and
    // the active list on the Errors page.
    rows.push_back(Switch("swIncludeCounselors", QRect(236, 226, 35, 20), p, 17, true));
    rows.push_back(Label("lblCamperWeeks1", QRect(279, 226, 160, 20), LT, "Include Counselors", p, 18));
    // Tied to the bottom so that it stays just above the nine buttons when the window grows
    // taller.
    rows.push_back({QStringLiteral("Separator2"), K::Frame, QRect(40, 293, 545, 1), LRB, {}, p, 19});
    // Three rows of three: the left column keeps to the left edge, the others to the right.
    const auto button = [&](const char* name, int left, int top, const char* caption, int tab) {
        // The left position also selects the anchors, so the first column has to stay at exactly
        // 40 or this test must change with it. In a window 100 pixels wider the columns stand at
        // 40, 330 and 520: the gap after the first grows from 25 to 125 and the other stays at 25.
        rows.push_back({QLatin1String(name), K::Button, QRect(left, top, 165, 28), left == 40 ? LB : RB,
                        QString::fromUtf8(caption), p, tab});
    };
    button("cmdCamperSchedules", 40, 301, "Individual Schedules", 20);
    button("cmdAlphaList", 230, 301, "Alphabetical List", 21);
    button("cmdIncompleteSignup", 420, 301, "Incomplete Signups", 22);
    button("cmdSignupSheets", 40, 336, "Signup Sheets", 23);
    button("cmdDuplicateNames", 230, 336, "Duplicate Names", 24);
    button("cmdBirthdays", 420, 336, "Birthdays in Camp", 25);
    button("cmdPlacard", 40, 371, "Full Page Placard", 26);
    button("cmdDisappointed", 230, 371, "Didn't Get 1st Choice", 27);
    button("cmdRequestsScores", 420, 371, "Requests Scores", 28);
}

// Tab numbers start again at 0 in each container. The event list button is 0 inside GroupBox2,
// which is itself 6 inside GroupBox1, so it comes after the second period at 5 and before the
// missing people button at 7.
void EventsPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kEvents;
    Row(rows, "cmdNoBunkCounselor", QRect(41, 45, 32, 32), 0, "lblNoBunkCounselor", QRect(79, 51, 333, 20), 1,
        QStringLiteral("Events without <Bunk> Counselor"), p);
    // Holds the date and the periods together with the reports that use them. It covers 40 to 576
    // across and 83 to 373 down, and a control placed in it must lie within those window
    // coordinates.
    rows.push_back({kGroup1, K::Group, QRect(40, 83, 536, 290), LTR, {}, p, 2});
    rows.push_back(Label("lblWDP", QRect(60, 108, 138, 20), LT, "Date, Periods:", kGroup1, 0));
    rows.push_back({QStringLiteral("txtEventDate"), K::Edit, QRect(201, 108, 90, 22), AnchorNone, {}, kGroup1, 1});
    rows.push_back(CalendarButton("cmdGetEventDate", QRect(303, 101, 36, 36), kGroup1, 2));
    // Each period combo needs a number as the data of its rows, since Options() reads that and not
    // the caption. Leaving a combo without a chosen row is allowed and is passed on as an empty
    // optional.
    rows.push_back({QStringLiteral("cbxEventPeriod"), K::Combo, QRect(351, 108, 90, 20), LT, {}, kGroup1, 3});
    rows.push_back(Label("lblWDP1", QRect(444, 109, 20, 20), LT, "-", kGroup1, 4));
    rows.push_back({QStringLiteral("cbxEventPeriod2"), K::Combo, QRect(469, 108, 90, 20), LT, {}, kGroup1, 5});
    // Nested in GroupBox1 to set the switches of the event list apart. The rectangle is still
    // measured from the window and not from the outer box.
    rows.push_back({kGroup2, K::Group, QRect(60, 140, 496, 123), LT, {}, kGroup1, 6});
    Row(rows, "cmdEventList", QRect(79, 160, 32, 32), 0, "lblEventList", QRect(117, 166, 138, 20), 1,
        QStringLiteral("Event List"), kGroup2, LT);
    // The switches form two columns, at 89 and at 309. The rows are listed by height, but the tab
    // numbers go down the left column first, 2 to 5, and then down the right one, 6 to 11.
    rows.push_back(Switch("swEventsWithCampers", QRect(309, 178, 35, 20), kGroup2, 6));
    rows.push_back(Label("lblEventsWithCampers", QRect(354, 178, 170, 20), LT, "Events with Campers", kGroup2, 7));
    rows.push_back(Switch("swIncludeStaffEventList", QRect(89, 204, 35, 20), kGroup2, 2, true));
    rows.push_back(Label("lblIncludeStaffEventList", QRect(134, 203, 138, 20), LT, "Include Staff Names", kGroup2, 3));
    rows.push_back(Switch("swHotDay", QRect(309, 203, 35, 20), kGroup2, 8));
    rows.push_back(Label("lblHotDay", QRect(354, 203, 122, 20), LT, "Hot Day Events", kGroup2, 9));
    rows.push_back(Switch("swIncludeCampersEventList", QRect(89, 228, 35, 20), kGroup2, 4));
    rows.push_back(
        Label("lblIncludeCampersEventList", QRect(134, 228, 170, 20), LT, "Include Camper Names", kGroup2, 5));
    rows.push_back(Switch("swRainyDay", QRect(309, 228, 35, 20), kGroup2, 10));
    rows.push_back(Label("lblRainyDay", QRect(354, 228, 138, 20), LT, "Rainy Day Events", kGroup2, 11));
    Row(rows, "cmdMissingPeople", QRect(60, 273, 32, 32), 7, "lblMissingPeople", QRect(98, 279, 138, 20), 8,
        QStringLiteral("Missing People"), kGroup1, LT);
    Row(rows, "cmdAvailableFacilities", QRect(60, 318, 32, 32), 9, "lblAvailableFacilities", QRect(98, 324, 138, 20),
        10, QStringLiteral("Available Facilities"), kGroup1, LT);
    rows.push_back(Label("lblAvailableFacilities1", QRect(248, 324, 71, 20), LT, "All", kGroup1, 11));
    // Two-way, between "All" at its left and "Regular" at its right. It starts at false, and
    // Options() passes its value on as RegularFacilities.
    rows.push_back(Switch("swFacilities", QRect(331, 324, 40, 20), kGroup1, 12, false, true));
    rows.push_back(Label("lblAvailableFacilities2", QRect(383, 324, 138, 20), LT, "Regular", kGroup1, 13));
}

// The switch for the active list stands above the reports, and the rows below are indented to 77.
// That leaves room at 40 for the rules button beside the last row.
void ErrorsPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kErrors;
    rows.push_back(Switch("swItemList", QRect(40, 48, 35, 20), p, 0, true));
    rows.push_back(Label("lblItemList", QRect(85, 48, 231, 20), LT, "Display results in active list", p, 1));
    // Derives the label from the button: 6 pixels lower and one tab number higher. The call with
    // 78 and 3 puts the label at 84 with number 4, so button numbers must go up by two, or a label
    // and the next button would share one.
    const auto row = [&](const char* button, int top, int buttonTab, const char* label, int labelWidth,
                         const char* caption) {
        Row(rows, button, QRect(77, top, 32, 32), buttonTab, label, QRect(116, top + 6, labelWidth, 20), buttonTab + 1,
            QString::fromUtf8(caption), p);
    };
    row("cmdEventStaffIssues", 78, 3, "lblEventStaffIssues", 320, "Events with Staff issues");
    row("cmdOverloadedLoc", 113, 5, "lblMultipleEvents", 320, "Multiple Events at the same place and time");
    row("cmdOverloadedLocNoStaff", 148, 7, "lblMultipleEvents1", 454,
        "Multiple Events at the same place and time (staff not required)");
    row("cmdBunkQuality", 183, 9, "lblBunkQuality", 320, "<Bunk> Schedule Issues");
    row("cmdBunkGender", 218, 11, "lblBunkGender", 320, "<Bunk> Gender Issues");
    row("cmdStaffQuality", 253, 13, "lblStaffQuality", 320, "Staff Schedule Issues");
    row("cmdCamperIssues", 288, 15, "lblCamperIssues", 320, "Camper Schedule Issues");
    // Added directly and not through row, because it has its own factory and no label. It shares
    // the top of 323 with the Custom Rules button and stands to its left, yet its tab number 19
    // places it after that button and its label.
    rows.push_back({QStringLiteral("cmdEditRules"), K::Custom, QRect(40, 323, 32, 32), LT, {}, p, 19, -1,
                    MakeRulesButton});
    row("cmdCustomRules", 323, 17, "lblCustomRules", 320, "Custom Rules");
}

// The tab numbers begin with the lowest report, Events requiring medications at 0, and then go
// back to the top of the page. Medications by Time comes last at 12, after the date controls.
void MedicalPage(std::vector<ControlDesign>& rows)
{
    const QString& p = kMedical;
    Row(rows, "cmdMedListCounselor", QRect(41, 45, 32, 32), 2, "lblMedsCounselors", QRect(79, 51, 285, 20), 3,
        QStringLiteral("Medication list for counselors"), p);
    Row(rows, "cmdAllMeds", QRect(41, 80, 32, 32), 4, "lblAllMeds", QRect(79, 86, 326, 20), 5,
        QStringLiteral("All Medications"), p);
    Row(rows, "cmdAllMeds1", QRect(41, 115, 32, 32), 6, "lblAllMeds1", QRect(79, 121, 326, 20), 7,
        QStringLiteral("All Medications (no names)"), p);
    Row(rows, "cmdMedsByTime", QRect(41, 150, 32, 32), 12, "lblAllMeds2", QRect(79, 156, 326, 20), 13,
        QStringLiteral("Medications by Time"), p);
    rows.push_back(Label("txtMedDay", QRect(436, 144, 108, 20), AnchorNone, "", p, 11));
    rows.push_back({QStringLiteral("Separator3"), K::Frame, QRect(41, 193, 531, 1), LRB, {}, p, 8});
    Row(rows, "cmdEventsWithMeds", QRect(41, 205, 32, 32), 0, "lblEventsMeds", QRect(79, 211, 200, 20), 1,
        QStringLiteral("Events requiring medications"), p);
    rows.push_back({QStringLiteral("txtMedDate"), K::Edit, QRect(288, 212, 90, 22), AnchorNone, {}, p, 10});
    // Numbered 9, ahead of its date field at 10; on the Departments and Events pages the field
    // comes before its calendar button.
    rows.push_back(CalendarButton("cmdGetMedDate", QRect(388, 205, 36, 36), p, 9));
}

}  // namespace

// Returns the one table shared by all callers. It is const and lives until the program ends, so
// the reference may be kept, and anything that differs between windows has to be set on the built
// controls and not here.
const FormDesign& frmReports::DesignTable()
{
    // The lambda runs once, on the first call, and C++ guarantees this even when several threads
    // arrive together. Later calls skip all the page functions.
    static const FormDesign design = [] {
        std::vector<ControlDesign> rows;
        // First, since the rows of every page function name containers that are added here; the
        // group boxes are added by EventsPage ahead of their own contents.
        WindowControls(rows);
        BunksPage(rows);
        StaffPage(rows);
        ActivitiesPage(rows);
        DepartmentsPage(rows);
        CampersPage(rows);
        EventsPage(rows);
        ErrorsPage(rows);
        MedicalPage(rows);
        // The rectangles above are laid out for 620 by 460, so changing that size means going
        // through them again. The rows are moved into the design, which spares copying the whole
        // list with its strings and factories.
        return FormDesign{QStringLiteral("frmReports"), QStringLiteral("Schedules & Reports"), QSize(620, 460),
                          QSize(620, 460), QSize(32000, 32000), std::move(rows)};
    }();
    return design;
}
