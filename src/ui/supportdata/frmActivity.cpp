/*
 * Builds and runs the window that edits activities: a tree picks one, a header and six tab pages
 * show it. One table lays out the controls, a second ties record columns to them, and the
 * constructor looks them up, so the names must agree in all three places. Location names are a
 * working list of their own: Add, Update and Delete change its rows and mark the activity
 * modified, so that they go with its save. The department kept by FillForm and AfterSave decides
 * in AfterLoad whether the form may be changed.
 */
#include "ui/supportdata/frmActivity.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Serves as the factory in two Custom rows of the layout, RectUpdate for the activity and
// RectUpdate2 for the location name.
QWidget* MakeActivityStrip(QWidget* parent) { return new RoundedStrip(parent); }

// An edit button showing the pencil; it takes the focus in the tab order.
std::function<QWidget*(QWidget*)> EditButton(const QString& tooltip)
{
    // The returned function runs later, when a window is built from the static layout table. It
    // therefore holds the tooltip by value; a reference would outlive the temporary string that
    // was passed in. The button gets its parent at creation and is deleted along with it.
    return [tooltip](QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setIcon(QIcon(Pictures::pencil_24()));
        button->setIconSize(QSize(24, 24));
        button->setFont(QFont(QStringLiteral("Consolas")));
        // The category button passes an empty text and so gets no tooltip.
        if (!tooltip.isEmpty()) button->setToolTip(tooltip);
        return static_cast<QWidget*>(button);
    };
}

// A page name is used in two roles: as the name of the page under the tab box and as the parent of
// the controls that stand on it. One constant for both keeps a misspelt parent from cutting a
// control off its page.
const QString kPage1 = QStringLiteral("pageLocNames");
const QString kPage2 = QStringLiteral("pageOptions");
const QString kPage3 = QStringLiteral("pageBunks");
const QString kPage4 = QStringLiteral("pageStaff");
const QString kPage5 = QStringLiteral("pageCampers");
const QString kPage6 = QStringLiteral("pageSignups");
// The fixed captions share this one name and are told apart by the array index at the end of their
// rows. Labels(index) finds one by that number, so an index that code uses must not be renumbered
// in the layout alone.
const QString kLabels = QStringLiteral("Labels");

// Tells the user and nothing more: it gives back no answer, so a command that has to stop must
// return by itself after the call.
void Stop(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// The activity's own fields (the location names are a list of their own).
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // A row gives the column, the control that shows it and the form of the value. Key is used for
    // combos, where the stored value is the key of another record and not the visible text; YesNo
    // goes with check boxes, Decimal with the cost. The second name must be the name of a control
    // in DesignTable. An activity field added to the layout needs a row here too before it takes
    // part in loading and saving.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("SignupName"), QStringLiteral("txtSignupName"), K::Text},
        {QStringLiteral("NameOnSchedules"), QStringLiteral("txtNameOnSchedules"), K::Text},
        {QStringLiteral("Abbrev"), QStringLiteral("txtAbbrev"), K::Text},
        {QStringLiteral("Description"), QStringLiteral("txtDescription"), K::Text},
        {QStringLiteral("SignupDescription"), QStringLiteral("txtSignupDesc"), K::Text},
        {QStringLiteral("DeptID"), QStringLiteral("cbxDept"), K::Key},
        {QStringLiteral("CategoryID"), QStringLiteral("cbxCategory"), K::Key},
        {QStringLiteral("AltSkillActID"), QStringLiteral("cbxAltSkill"), K::Key},
        {QStringLiteral("BunkNameOnBunkSched"), QStringLiteral("chBunkOnBunk"), K::YesNo},
        {QStringLiteral("BunkNameOnStaffSched"), QStringLiteral("chBunkOnStaff"), K::YesNo},
        {QStringLiteral("ShowRecurring"), QStringLiteral("chShowRecurring"), K::YesNo},
        {QStringLiteral("StaffNameOnBunkSched"), QStringLiteral("chStaffOnBunk"), K::YesNo},
        {QStringLiteral("ETypeNameOnBunkSched"), QStringLiteral("chETypeOnBunk"), K::YesNo},
        {QStringLiteral("StaffNameOnStaffSched"), QStringLiteral("chStaffOnStaff"), K::YesNo},
        {QStringLiteral("SelectWithAll"), QStringLiteral("chSelectWithAll"), K::YesNo},
        {QStringLiteral("CountAsSched"), QStringLiteral("chSched"), K::YesNo},
        {QStringLiteral("Off"), QStringLiteral("chTimeOff"), K::YesNo},
        {QStringLiteral("SpecialTimeOff"), QStringLiteral("chSpecialTimeOff"), K::YesNo},
        {QStringLiteral("MasterCalendar"), QStringLiteral("chMasterCal"), K::YesNo},
        {QStringLiteral("MedsNeeded"), QStringLiteral("chMedsNeeded"), K::YesNo},
        {QStringLiteral("SpecialMeals"), QStringLiteral("chSpecialMeals"), K::YesNo},
        {QStringLiteral("ConsecutiveBunk"), QStringLiteral("chConsecutive"), K::YesNo},
        {QStringLiteral("SameGenderStaff"), QStringLiteral("chSameGenderStaff"), K::YesNo},
        {QStringLiteral("PermissionRequired"), QStringLiteral("chPermission"), K::YesNo},
        {QStringLiteral("MaxCampersHardLimit"), QStringLiteral("chMaxCampersHardLimit"), K::YesNo},
        {QStringLiteral("MaxPerDayBunk"), QStringLiteral("txtMaxPerDayBunk"), K::Number},
        {QStringLiteral("MaxBunks"), QStringLiteral("txtMaxBunks"), K::Number},
        {QStringLiteral("SkillReq"), QStringLiteral("txtSkillReq"), K::Number},
        {QStringLiteral("MaxPerDayStaff"), QStringLiteral("txtMaxPerDayStaff"), K::Number},
        {QStringLiteral("MinStaff"), QStringLiteral("txtMinStaff"), K::Number},
        {QStringLiteral("StaffRatio"), QStringLiteral("txtStaffRatio"), K::Number},
        {QStringLiteral("MinSkilledStaff"), QStringLiteral("txtMinSkilledStaff"), K::Number},
        {QStringLiteral("MinAgeCamper"), QStringLiteral("txtMinAgeCamper"), K::Number},
        {QStringLiteral("MaxPerDayCamper"), QStringLiteral("txtMaxPerDayCamper"), K::Number},
        {QStringLiteral("PrecedenceCampers"), QStringLiteral("txtPrecedenceCampers"), K::Number},
        {QStringLiteral("MinCampers"), QStringLiteral("txtMinCampers"), K::Number},
        {QStringLiteral("MaxCampers"), QStringLiteral("txtMaxCampers"), K::Number},
        {QStringLiteral("TargetCampers"), QStringLiteral("txtTargetCampers"), K::Number},
        {QStringLiteral("MinGenderMixedCampers"), QStringLiteral("txtMinGenderMixedCampers"), K::Number},
        {QStringLiteral("Cost"), QStringLiteral("txtCost"), K::Decimal},
    };
}

}  // namespace

// The table is built on the first call and then kept, because a reference to it is handed out. A
// window built later uses the same table, so texts that depend on settings are not fixed here but
// put in by AfterOpen.
const FormDesign& frmActivity::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // T pins a control to the top edge alone, beside the combined anchors LB, LT, TR, RB and TRB
    // used in the rows.
    constexpr unsigned T = AnchorTop;
    // Controls on a page have window positions, not positions within the page. The tab box begins
    // at x 206, so a check box at x 223 stands 17 to the right of its edge. The same goes for a
    // child of a strip: UpdateInfo at (26, 461) lies 6 right of and 9 below the corner of
    // RectUpdate at (20, 452).
    const QString tabs = QStringLiteral("tabActivity");
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // A row reads: name, kind, rectangle, anchors, caption, parent, tab order among the controls
    // of that parent, array index and, for Custom, a factory. An empty parent is the window
    // itself; index -1 belongs to no array and is written out where a factory follows. The tab
    // order follows the numbers and not the rows: txtPrecedenceCampers comes late but is number 7
    // on its page. The pages are different: their row order is the order of the tabs, which
    // AfterOpen relies on. A doubled ampersand in a caption shows as one.
    static const FormDesign design{
        QStringLiteral("frmActivity"),
        QStringLiteral("Activities"),
        QSize(650, 565),
        QSize(650, 565),
        QSize(32000, 32000),
        {
            // The frame.
            {s("RectUpdate"), K::Custom, QRect(20, 452, 157, 51), LB, {}, {}, 0, -1, MakeActivityStrip},
            {s("UpdateInfo"), K::Label, QRect(26, 461, 145, 34), LB, {}, s("RectUpdate"), 0},
            {s("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, s("Select Activity:"), {}, 1},
            {s("lstAct"), K::Tree, QRect(20, 25, 155, 417), AnchorAll, {}, {}, 2},
            {s("txtName"), K::Edit, QRect(302, 15, 148, 22), TR, {}, {}, 4},
            {s("cmdOK"), K::Button, QRect(267, 523, 80, 22), RB, s("OK"), {}, 20},
            {s("cmdApply"), K::Button, QRect(384, 523, 80, 22), RB, s("Apply"), {}, 21},
            {s("cmdCancel"), K::Button, QRect(501, 523, 80, 22), RB, s("Cancel"), {}, 22},
            {s("cmdAdd"), K::Button, QRect(20, 523, 65, 22), LB, s("Add"), {}, 18},
            {s("cmdDelete"), K::Button, QRect(112, 523, 65, 22), LB, s("Delete"), {}, 19},
            {s("cbxDept"), K::Combo, QRect(302, 105, 150, 20), TR, {}, {}, 12},
            {tabs, K::Tabs, QRect(206, 165, 424, 340), TRB, {}, {}, 17},
            {kPage1, K::Page, {}, 0, s("Location Names"), tabs},
            {kPage2, K::Page, {}, 0, s("Options"), tabs},
            {kPage3, K::Page, {}, 0, s("<Bunks>"), tabs},
            {kPage4, K::Page, {}, 0, s("Staff"), tabs},
            {kPage5, K::Page, {}, 0, s("Campers"), tabs},
            {kPage6, K::Page, {}, 0, s("Signups"), tabs},
            {s("RectUpdate2"), K::Custom, QRect(216, 445, 157, 51), LB, {}, kPage1, 0, -1, MakeActivityStrip},
            // Page 2: options.
            {s("chBunkOnBunk"), K::Check, QRect(223, 200, 391, 20), 0, s("<bunk on bunk>"), kPage2, 0},
            {s("chBunkOnStaff"), K::Check, QRect(223, 220, 391, 20), 0, s("<bunk> on staff"), kPage2, 1},
            {s("chStaffOnStaff"), K::Check, QRect(223, 300, 391, 20), 0, s("Include Staff names on Staff schedules"),
             kPage2, 5},
            {s("chSelectWithAll"), K::Check, QRect(223, 320, 358, 20), 0, s("Select with \"All\""), kPage2, 6},
            {s("chSched"), K::Check, QRect(223, 340, 387, 20), 0, s("Scheduled activity for Staff (not Unscheduled)"),
             kPage2, 7},
            {s("chTimeOff"), K::Check, QRect(223, 360, 391, 20), 0, s("Time Off"), kPage2, 8},
            {s("chMasterCal"), K::Check, QRect(223, 400, 376, 20), 0,
             s("Master Calendar (show on all Activity schedules)"), kPage2, 10},
            // Page 4: staff.
            {kLabels, K::Label, QRect(223, 205, 266, 17), TR, s("Minimum skill level to lead this activity:"), kPage4, 0,
             0},
            {s("txtSkillReq"), K::Edit, QRect(505, 203, 35, 22), 0, {}, kPage4, 1},
            {kLabels, K::Label, QRect(223, 263, 95, 17), TR, s("Ratio:"), kPage4, 4, 5},
            {kLabels, K::Label, QRect(223, 292, 263, 17), TR, s("Minimum total Staff:"), kPage4, 8, 6},
            {s("lblCIT"), K::Label, QRect(252, 228, 236, 20), 0, s("Minimum staff with this skill level:"), kPage4, 2},
            {s("txtMinStaff"), K::Edit, QRect(505, 292, 35, 22), T, {}, kPage4, 9},
            {s("txtStaffRatio"), K::Edit, QRect(505, 260, 35, 22), T, {}, kPage4, 6},
            {s("txtMinSkilledStaff"), K::Edit, QRect(505, 226, 35, 22), T, {}, kPage4, 3},
            // Page 5: campers.
            {s("txtTargetCampers"), K::Edit, QRect(372, 409, 33, 22), T, {}, kPage5, 16},
            {s("txtMaxCampers"), K::Edit, QRect(442, 409, 33, 22), T, {}, kPage5, 17},
            {s("txtMinCampers"), K::Edit, QRect(302, 409, 33, 22), T, {}, kPage5, 15},
            {kLabels, K::Label, QRect(223, 410, 64, 17), TR, s("Campers:"), kPage5, 14, 10},
            {kLabels, K::Label, QRect(286, 385, 64, 17), TR, s("Minimum"), kPage5, 11, 11},
            {kLabels, K::Label, QRect(427, 385, 64, 17), TR, s("Maximum"), kPage5, 13, 12},
            {kLabels, K::Label, QRect(360, 385, 56, 17), TR, s("Target"), kPage5, 12, 13},
            {s("txtMinAgeCamper"), K::Edit, QRect(505, 203, 35, 22), 0, {}, kPage5, 1},
            {kLabels, K::Label, QRect(223, 205, 108, 17), TR, s("Minimum age:"), kPage5, 0, 14},
            {s("txtMaxPerDayStaff"), K::Edit, QRect(505, 370, 35, 22), 0, {}, kPage4, 12},
            {kLabels, K::Label, QRect(223, 373, 266, 17), TR, s("Maximum number of periods each day:"), kPage4, 11, 15},
            // Page 3: bunks.
            {kLabels, K::Label, QRect(223, 205, 283, 17), TR, s("Maximum number of periods each day:"), kPage3, 1, 17},
            {s("txtMaxPerDayBunk"), K::Edit, QRect(518, 202, 35, 22), 0, {}, kPage3, 2},
            {s("txtMaxPerDayCamper"), K::Edit, QRect(505, 233, 35, 22), 0, {}, kPage5, 3},
            {kLabels, K::Label, QRect(223, 235, 266, 17), TR, s("Maximum number of periods each day:"), kPage5, 2, 16},
            {s("chConsecutive"), K::Check, QRect(223, 230, 283, 20), 0, s("Allow consecutive periods"), kPage3, 3},
            {s("chPermission"), K::Check, QRect(223, 325, 347, 20), 0, s("Special qualification is required:"), kPage5,
             10},
            // Page 1: location names.
            {s("cmdRestoreActLoc"), K::Button, QRect(417, 445, 80, 22), TR, s("Restore"), kPage1, 16},
            {s("cmdUpdateActLoc"), K::Button, QRect(417, 410, 80, 22), TR, s("Update"), kPage1, 14},
            {s("UpdateInfoActLoc"), K::Label, QRect(222, 454, 145, 34), LB, {}, kPage1, 1},
            {s("chRainyDay"), K::Check, QRect(392, 325, 221, 20), TR, s("Activity can run on rainy day"), kPage1, 11},
            {s("cmdAddActLoc"), K::Button, QRect(521, 410, 80, 22), TR, s("Add"), kPage1, 15},
            {s("cmdDeleteActLoc"), K::Button, QRect(521, 445, 80, 22), TR, s("Delete"), kPage1, 17},
            {s("StaticText1"), K::Label, QRect(392, 232, 106, 20), TR, s("Location:"), kPage1, 5},
            {s("cbxLoc"), K::Combo, QRect(392, 252, 185, 20), TR, {}, kPage1, 6},
            {s("lstLocNames"), K::List, QRect(216, 203, 157, 230), AnchorAll, {}, kPage1, 2},
            {kLabels, K::Label, QRect(392, 205, 55, 17), T, s("Name:"), kPage1, 3, 18},
            {s("txtLocName"), K::Edit, QRect(459, 203, 154, 22), T, {}, kPage1, 4},
            {s("StaticText2"), K::Label, QRect(392, 289, 58, 20), TR, s("Quality:"), kPage1, 8},
            {s("cbxQuality"), K::Combo, QRect(448, 288, 69, 20), TR, {}, kPage1, 9},
            {s("StaticText3"), K::Label, QRect(529, 289, 84, 20), TR, s("(10 = Best)"), kPage1, 10},
            {s("chHotDay"), K::Check, QRect(392, 345, 221, 20), TR, s("Activity can run on hot day"), kPage1, 12},
            // The rest of the pages.
            {s("chStaffOnBunk"), K::Check, QRect(223, 260, 391, 20), 0, s("Include Staff names on <bunk>"), kPage2, 3},
            {s("txtPrecedenceCampers"), K::Edit, QRect(505, 293, 35, 22), 0, {}, kPage5, 7},
            {kLabels, K::Label, QRect(223, 295, 268, 17), TR, s("Precedence when double-scheduled:"), kPage5, 6, 19},
            {s("chMedsNeeded"), K::Check, QRect(223, 420, 376, 20), 0, s("Medications Needed (Out of Camp)"), kPage2,
             11},
            {s("txtCost"), K::Edit, QRect(505, 263, 76, 22), 0, {}, kPage5, 9},
            {kLabels, K::Label, QRect(223, 265, 236, 17), TR, s("Cost:"), kPage5, 8, 20},
            {s("chETypeOnBunk"), K::Check, QRect(223, 280, 391, 20), 0, s("Include EType on <bunk>"), kPage2, 4},
            {s("chSpecialTimeOff"), K::Check, QRect(223, 380, 391, 20), 0, s("Special Time Off"), kPage2, 9},
            {s("chShowRecurring"), K::Check, QRect(223, 240, 261, 20), TR, s("Show Recurring Bunks"), kPage2, 2},
            {s("cbxAltSkill"), K::Combo, QRect(385, 465, 225, 22), TR, {}, kPage2, 13},
            {s("lblAltSkill"), K::Label, QRect(226, 465, 140, 20), LT, s("Include skills from:"), kPage2, 12},
            {s("chSpecialMeals"), K::Check, QRect(223, 440, 376, 20), 0, s("Special Meals"), kPage2, 14},
            {s("chFindable"), K::Check, QRect(392, 370, 238, 20), TR, s("Include in Find Event && Find Time"), kPage1,
             13},
            {kLabels, K::Label, QRect(347, 263, 151, 17), TR, s("1 staff for"), kPage4, 5, 22},
            {kLabels, K::Label, QRect(548, 263, 72, 17), TR, s("campers"), kPage4, 7, 23},
            {s("chSameGenderStaff"), K::Check, QRect(226, 314, 376, 20), 0, s("Require same Gender Staff as Campers"),
             kPage4, 10},
            {s("Label1"), K::Label, QRect(241, 345, 369, 20), LT,
             s("Parents permission, special skills, special test, etc."), kPage5, 18},
            {kLabels, K::Label, QRect(223, 265, 267, 36), LT,
             s("Minimum each gender in mixed events:\n     (Set to 0 or 1 to disable this rule)"), kPage5, 4, 26},
            {s("txtMinGenderMixedCampers"), K::Edit, QRect(505, 263, 35, 22), 0, {}, kPage5, 5},
            {s("txtSignupName"), K::Edit, QRect(348, 270, 148, 22), TR, {}, kPage6, 2},
            {kLabels, K::Label, QRect(226, 270, 84, 17), TR, s("Button Label:"), kPage6, 1, 24},
            {kLabels, K::Label, QRect(226, 200, 384, 55), TR,
             s("This information appears in the Signup App.  The Description appears if the user clicks the ? in the "
               "lower right corner of the button.  You can include HTML tags in these."),
             kPage6, 0, 25},
            {kLabels, K::Label, QRect(226, 300, 84, 17), TR, s("Description:"), kPage6, 3, 27},
            {s("txtSignupDesc"), K::PlainTextEdit, QRect(348, 300, 262, 90), TR, {}, kPage6, 4},
            {s("txtMaxBunks"), K::Edit, QRect(518, 272, 35, 22), 0, {}, kPage3, 5},
            {kLabels, K::Label, QRect(223, 275, 283, 17), TR, s("Maximum number of <bunks> scheduled:"), kPage3, 4, 28},
            {s("cmdEditLoc"), K::Custom, QRect(585, 249, 30, 30), TR, {}, kPage1, 7, -1, EditButton(s("Edit Locations"))},
            {s("chMaxCampersHardLimit"), K::Check, QRect(226, 439, 347, 20), 0, s("Maximum is safety or equipment limit"),
             kPage5, 19},
            // The header.
            {kLabels, K::Label, QRect(206, 105, 84, 17), TR, s("Department:"), {}, 11, 1},
            {kLabels, K::Label, QRect(206, 15, 84, 17), TR, s("Name:"), {}, 3, 2},
            {kLabels, K::Label, QRect(489, 15, 92, 17), TR, s("Abbreviation:"), {}, 5, 3},
            {s("txtAbbrev"), K::Edit, QRect(580, 15, 50, 22), TR, {}, {}, 6},
            {s("txtDescription"), K::Edit, QRect(302, 75, 328, 22), TR, {}, {}, 10},
            {kLabels, K::Label, QRect(206, 75, 84, 17), TR, s("Description:"), {}, 9, 4},
            {kLabels, K::Label, QRect(206, 135, 84, 17), TR, s("Category:"), {}, 14, 21},
            {s("cbxCategory"), K::Combo, QRect(302, 135, 290, 20), TR, {}, {}, 15},
            {s("cmdEditDept"), K::Custom, QRect(460, 102, 30, 30), TR, {}, {}, 13, -1, EditButton(s("Edit Departments"))},
            {s("cmdEditCat"), K::Custom, QRect(600, 132, 30, 30), TR, {}, {}, 16, -1, EditButton(QString())},
            {kLabels, K::Label, QRect(206, 45, 127, 17), TR, s("Show on schedules :"), {}, 7, 29},
            {s("txtNameOnSchedules"), K::Edit, QRect(350, 45, 280, 22), TR, {}, {}, 8},
        }};
    return design;
}

// Instance, OpenInstance and ReleaseInstance all go through the same SingleWindow holder, so they
// speak of one and the same window.
frmActivity* frmActivity::Instance() { return SingleWindow<frmActivity>::Instance(); }

frmActivity* frmActivity::OpenInstance() { return SingleWindow<frmActivity>::OpenInstance(); }

// The editor is made here and passed on because the base class needs its table. Bases are built
// before members, so editor_ could not yet supply it.
frmActivity::frmActivity(QWidget* parent) : frmActivity(std::make_unique<ActivityRecords::ActivityEditor>(), parent) {}

// The base is initialised first and reads editor->Table() while the parameter still owns the
// editor; only then is the pointer moved into editor_. The move changes the owner, not the place
// of the editor object in memory.
frmActivity::frmActivity(std::unique_ptr<ActivityRecords::ActivityEditor> editor, QWidget* parent)
    : RecordEditorWindow(DesignTable(), editor->Table(), QStringLiteral("lstAct"), parent), editor_(std::move(editor))
{
    // The base class has created the controls from the table by now, so they can be looked up by
    // name. The members are plain pointers to widgets that belong to the window.
    lstAct = Control<QTreeWidget>(QStringLiteral("lstAct"));
    // These helpers fix the widget class for each lookup, which must fit the kind in the layout:
    // Edit gives a QLineEdit, Button a QPushButton. The pencil buttons are Custom rows that make a
    // QToolButton, hence a helper of their own.
    const auto edit = [this](const char* name) { return Control<QLineEdit>(QLatin1String(name)); };
    const auto check = [this](const char* name) { return Control<QCheckBox>(QLatin1String(name)); };
    const auto combo = [this](const char* name) { return Control<QComboBox>(QLatin1String(name)); };
    const auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    const auto tool = [this](const char* name) { return Control<QToolButton>(QLatin1String(name)); };
    txtName = edit("txtName");
    txtAbbrev = edit("txtAbbrev");
    txtNameOnSchedules = edit("txtNameOnSchedules");
    txtDescription = edit("txtDescription");
    cbxDept = combo("cbxDept");
    cbxCategory = combo("cbxCategory");
    tabActivity = Control<QTabWidget>(QStringLiteral("tabActivity"));
    cmdEditLoc = tool("cmdEditLoc");
    cmdEditDept = tool("cmdEditDept");
    cmdEditCat = tool("cmdEditCat");
    cmdOK = button("cmdOK");
    cmdApply = button("cmdApply");
    cmdAdd = button("cmdAdd");
    cmdDelete = button("cmdDelete");
    lstLocNames = Control<QListWidget>(QStringLiteral("lstLocNames"));
    txtLocName = edit("txtLocName");
    cbxLoc = combo("cbxLoc");
    cbxQuality = combo("cbxQuality");
    chRainyDay = check("chRainyDay");
    chHotDay = check("chHotDay");
    chFindable = check("chFindable");
    UpdateInfoActLoc = Control<QLabel>(QStringLiteral("UpdateInfoActLoc"));
    cmdAddActLoc = button("cmdAddActLoc");
    cmdUpdateActLoc = button("cmdUpdateActLoc");
    cmdDeleteActLoc = button("cmdDeleteActLoc");
    cmdRestoreActLoc = button("cmdRestoreActLoc");
    chBunkOnBunk = check("chBunkOnBunk");
    chBunkOnStaff = check("chBunkOnStaff");
    chShowRecurring = check("chShowRecurring");
    chStaffOnBunk = check("chStaffOnBunk");
    chETypeOnBunk = check("chETypeOnBunk");
    chStaffOnStaff = check("chStaffOnStaff");
    chSelectWithAll = check("chSelectWithAll");
    chSched = check("chSched");
    chTimeOff = check("chTimeOff");
    chSpecialTimeOff = check("chSpecialTimeOff");
    chMasterCal = check("chMasterCal");
    chMedsNeeded = check("chMedsNeeded");
    chSpecialMeals = check("chSpecialMeals");
    chConsecutive = check("chConsecutive");
    chSameGenderStaff = check("chSameGenderStaff");
    chPermission = check("chPermission");
    chMaxCampersHardLimit = check("chMaxCampersHardLimit");
    cbxAltSkill = combo("cbxAltSkill");
    lblAltSkill = Control<QLabel>(QStringLiteral("lblAltSkill"));
    txtMaxPerDayBunk = edit("txtMaxPerDayBunk");
    txtMaxBunks = edit("txtMaxBunks");
    txtSkillReq = edit("txtSkillReq");
    txtMaxPerDayStaff = edit("txtMaxPerDayStaff");
    txtMinStaff = edit("txtMinStaff");
    txtStaffRatio = edit("txtStaffRatio");
    txtMinSkilledStaff = edit("txtMinSkilledStaff");
    txtMinAgeCamper = edit("txtMinAgeCamper");
    txtMaxPerDayCamper = edit("txtMaxPerDayCamper");
    txtMinCampers = edit("txtMinCampers");
    txtMaxCampers = edit("txtMaxCampers");
    txtTargetCampers = edit("txtTargetCampers");
    txtPrecedenceCampers = edit("txtPrecedenceCampers");
    txtCost = edit("txtCost");
    txtMinGenderMixedCampers = edit("txtMinGenderMixedCampers");
    txtSignupName = edit("txtSignupName");
    // This one is a PlainTextEdit row, so the helper for line edits would ask for the wrong class.
    txtSignupDesc = Control<QPlainTextEdit>(QStringLiteral("txtSignupDesc"));

    // How the controls look beyond their kind.
    txtName->setToolTip(QStringLiteral("Activity Name that appears on schedules"));
    txtAbbrev->setToolTip(QStringLiteral("Abbreviation you can use when searching - also less typing"));
    txtNameOnSchedules->setToolTip(QStringLiteral("Activity Name that appears on schedules"));
    cbxCategory->setToolTip(QStringLiteral("Used in automatic camper scheduling"));
    // The whole-number fields are centred in their narrow boxes; the cost, the one Decimal field,
    // is aligned to the right instead.
    for (QLineEdit* number : {txtMaxPerDayBunk, txtMaxBunks, txtSkillReq, txtMaxPerDayStaff, txtMinStaff, txtStaffRatio,
                              txtMinSkilledStaff, txtMinAgeCamper, txtMaxPerDayCamper, txtMinCampers, txtMaxCampers,
                              txtTargetCampers, txtPrecedenceCampers, txtMinGenderMixedCampers})
        number->setAlignment(Qt::AlignCenter);
    txtCost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Kept for their values; never shown.
    for (QWidget* hidden : std::initializer_list<QWidget*>{txtPrecedenceCampers, Labels(19), txtCost, Labels(20)})
        hidden->setVisible(false);
    // These are the headings Minimum, Maximum and Target above the three camper counts. font()
    // gives a read-only font, so it is copied, changed and set again.
    for (int underlined : {11, 12, 13}) {
        QFont font = Labels(underlined)->font();
        font.setUnderline(true);
        Labels(underlined)->setFont(font);
        Labels(underlined)->setAlignment(Qt::AlignCenter);
    }
    // This is the caption "1 staff for". It ends at x 498 (347 + 151) and the ratio field begins
    // at 505, so aligning it right makes it read on into the number.
    Labels(22)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sign-up explanation, the mixed-events rule and the permission note are longer texts that
    // would be cut off on one line.
    for (QLabel* wrapped : {Labels(25), Labels(26), Control<QLabel>(QStringLiteral("Label1"))}) wrapped->setWordWrap(true);
    // The sign-up description is markup for the sign-up app: edited as plain text, never rendered.
    txtSignupDesc->setTabChangesFocus(true);
    // Lines wrap at the width of the field, the default of QPlainTextEdit, so sideways scrolling
    // is not needed, while a long text can run past the bottom.
    txtSignupDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSignupDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateInfoActLoc->setAlignment(Qt::AlignCenter);
    UpdateInfoActLoc->setWordWrap(true);
    // The label lies over RectUpdate2 but is a child of the page, not of the strip, so it is given
    // the strip's text colour itself.
    Controls::SetTextColour(UpdateInfoActLoc, Controls::StripTextColour());
    // The location-name commands work on one row at a time.
    lstLocNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLocNames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabActivity->setCurrentIndex(0);

    // The 41 fields of the activity count as edits; the location-name fields do not.
    Bind(FieldBindings());
    // Both checks return true whatever the lookup finds; a name already in use reaches the user
    // through the message alone.
    CheckOnLeaving(txtName, [this](const QString&) {
        txtName_LostFocus();
        return true;
    });
    CheckOnLeaving(txtAbbrev, [this](const QString&) {
        txtAbbrev_LostFocus();
        return true;
    });

    // This signal also comes when the selection is emptied, which the handler needs in order to
    // forget the old row. Selections made by the program raise it as well.
    connect(lstLocNames, &QListWidget::itemSelectionChanged, this, &frmActivity::lstLocNames_Change);
    // The user's own edits only: the program's filling of the fields emits none of these.
    const auto typed = [this] { locNameTyped_ = true; };
    connect(txtLocName, &QLineEdit::textEdited, this, typed);
    // activated also comes when the user picks the entry already shown, and that counts as typed
    // too.
    for (QComboBox* popup : {cbxLoc, cbxQuality}) connect(popup, &QComboBox::activated, this, typed);
    for (QCheckBox* box : {chRainyDay, chHotDay, chFindable}) connect(box, &QCheckBox::clicked, this, typed);
    connect(cmdAddActLoc, &QPushButton::clicked, this, &frmActivity::cmdAddActLoc_Action);
    connect(cmdUpdateActLoc, &QPushButton::clicked, this, &frmActivity::cmdUpdateActLoc_Action);
    connect(cmdDeleteActLoc, &QPushButton::clicked, this, &frmActivity::cmdDeleteActLoc_Action);
    connect(cmdRestoreActLoc, &QPushButton::clicked, this, &frmActivity::cmdRestoreActLoc_Action);
    connect(cmdEditLoc, &QToolButton::clicked, this, &frmActivity::cmdEditLoc_Pressed);
    connect(cmdEditDept, &QToolButton::clicked, this, &frmActivity::cmdEditDept_Pressed);
    connect(cmdEditCat, &QToolButton::clicked, this, &frmActivity::cmdEditCat_Pressed);
    // Nothing is loaded yet; AfterLoad opens the form once there is an activity that this user may
    // change.
    EnableForm(false);
}

// The index is the last number of the row in DesignTable: Labels(28), for example, is the caption
// beside txtMaxBunks.
QLabel* frmActivity::Labels(int index) const { return Control<QLabel>(kLabels, index); }

// Brings the window up and then moves to the given activity. An id that is zero, negative or not
// in the list still shows the window and leaves the selection as it was.
void frmActivity::ShowActivity(qint64 actId, QWidget* from)
{
    ShowInFront(from);
    if (actId <= 0) return;
    for (int row = 0; row < lstAct->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lstAct->topLevelItem(row);
        // Column 0 of the tree holds the activity's key as text, so it is turned back into a
        // number to compare.
        if (item->text(0).toLongLong() != actId) continue;
        lstAct->scrollToItem(item);
        // Selecting the row loads the activity (after the save question,
        // whose save may refill the list: the item is not used afterwards).
        lstAct->clearSelection();
        // With the selection just cleared, this counts as a change even for the row that was
        // selected before; otherwise asking for the same activity again would raise no signal.
        lstAct->setCurrentItem(item);
        return;
    }
}

// ---------------------------------------------------------------- opening

void frmActivity::AfterOpen()
{
    // The pencil buttons' editors (and any other window) may add or rename a
    // department, category, location or activity while this window is open.
    KeepPopupFilled(cbxDept, ItemType::Dept,
                    [this] { Lists::FillPopup(cbxDept, ItemType::Dept, false, 0, QStringLiteral("Description")); });
    KeepPopupFilled(cbxCategory, ItemType::Category, [this] { Lists::FillPopup(cbxCategory, ItemType::Category, true, 0); });
    KeepPopupFilled(cbxLoc, ItemType::Loc, [this] { Lists::FillPopup(cbxLoc, ItemType::Loc, false, 0); });
    KeepPopupFilled(cbxAltSkill, ItemType::Act, [this] { Lists::FillPopup(cbxAltSkill, ItemType::Act, true, 0); });
    // Index -1 means nothing chosen, which is not the same as a first entry. The code that reads
    // these popups tests for it before it takes the item data.
    for (QComboBox* popup : {cbxDept, cbxCategory, cbxLoc, cbxAltSkill}) popup->setCurrentIndex(-1);

    const QString& bunk = Data::BunkWord;
    // The captions with angle brackets in the layout are placeholders, replaced here by the
    // configured word. With "Cabin" as the word this one reads "Include Cabin names on Cabin
    // schedules".
    chBunkOnBunk->setText(QStringLiteral("Include ") + bunk + QStringLiteral(" names on ") + bunk +
                          QStringLiteral(" schedules"));
    chBunkOnStaff->setText(QStringLiteral("Include ") + bunk + QStringLiteral(" names on Staff schedules"));
    chETypeOnBunk->setText(QStringLiteral("Include Event Types on ") + bunk + QStringLiteral(" and Camper schedules"));
    chStaffOnBunk->setText(QStringLiteral("Include Staff names on ") + bunk + QStringLiteral(" schedules"));
    Labels(28)->setText(QStringLiteral("Maximum number of ") + Data::BunkWordPlural + QStringLiteral(" scheduled:"));
    // Index 2 is the third tab, pageBunks. It depends on the order of the page rows in
    // DesignTable, so a page put in before it would take this title.
    tabActivity->setTabText(2, Data::BunkWordPlural);

    // After the blank entry at index 0 the values 1 to 10 follow, so an entry's index is the
    // quality itself: index 7 shows "7". Add and Update read currentIndex as the value on that
    // ground, so nothing may be put in between. Clearing first keeps a second run from appending
    // the entries again.
    cbxQuality->clear();
    cbxQuality->addItem(QString());
    for (int quality = 1; quality <= 10; ++quality) cbxQuality->addItem(QString::number(quality));
    cbxQuality->setCurrentIndex(-1);
    // The popups are filled, but no activity is chosen yet, so the form stays closed.
    EnableForm(false);
}

// ---------------------------------------------------------------- loading and reading

void frmActivity::FillForm(const RecordEditor::LoadedRecord& record)
{
    // The department is taken from the record and not from the popup, so that AfterLoad judges by
    // what is stored and not by a choice the user has not saved.
    deptId_ = record.Column(QStringLiteral("DeptID")).toLongLong();

    // The location names have their own load, by the activity's key. The list and the fields
    // beside it are reset only when that load returns true.
    if (LocNames().Load(record.Key)) {
        // -1 stands for no row: a freshly loaded activity starts with no location name picked.
        UpdateActLocList(-1);
        txtLocName->clear();
        cbxLoc->setCurrentIndex(-1);
        cbxQuality->setCurrentIndex(-1);
        chRainyDay->setChecked(false);
        chHotDay->setChecked(false);
        UpdateInfoActLoc->clear();
        // Cleared along with the fields. Left set, it would make the next Add treat values typed
        // for the previous activity as meant for the new row.
        locNameTyped_ = false;
    }
}

// A user department of 0 carries no limit. With user department 3, an activity of department 3 can
// be edited and one of department 5 is shown locked; with 0 both are open. It relies on deptId_
// being up to date, so FillForm and AfterSave set that first.
void frmActivity::AfterLoad()
{
    // Another department's activity is shown, not changed.
    EnableForm(Data::UserDeptID == 0 || deptId_ == Data::UserDeptID);
}

// Read from the field, so a name that was changed but not yet saved is the one given.
QString frmActivity::ShownName() const { return txtName->text(); }

void frmActivity::ReleaseInstance() { SingleWindow<frmActivity>::Release(this); }

// ---------------------------------------------------------------- commands

void frmActivity::OfferSave()
{
    // Asked whenever the form holds edits; a save the user may not make is
    // refused by the save itself. "Don't Save" is the cancel answer, so that
    // Escape gives it.
    if (State.Modified &&
        MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(), QStringLiteral("Save"),
                   QString(), QStringLiteral("Don't Save"), 1) == 1)
        SaveRecord();
    // Cleared after either answer, so that the same edits do not raise the question again. The
    // first button, Save, is answer 1.
    State.Modified = false;
}

// Brings the window in line with what was just stored. The department chosen in the popup becomes
// the one to judge by, or the old one stays if none is chosen. If a user of department 3 moves an
// activity to department 5, deptId_ turns from 3 to 5 and AfterLoad then locks the form.
void frmActivity::AfterSave()
{
    // The saved location names carry their keys and no marks now.
    deptId_ = cbxDept->currentIndex() >= 0 ? cbxDept->currentData().toLongLong() : deptId_;
    // The list is rebuilt without a selected row, since ActLocIndex and ActLocID may date from
    // before the save.
    UpdateActLocList(-1);
    AfterLoad();
}

// Runs when the user leaves the name field. The key of the shown activity goes along with the
// text, so that its own stored name can be told from another activity's. The text stays in the
// field even when it is taken.
void frmActivity::txtName_LostFocus()
{
    if (ActivityRecords::NameInUse(txtName->text(), State.Key)) Stop(QStringLiteral("Activity Name already in use"));
}

// The same check as for the name, made against the abbreviations.
void frmActivity::txtAbbrev_LostFocus()
{
    if (ActivityRecords::AbbrevInUse(txtAbbrev->text(), State.Key))
        Stop(QStringLiteral("Activity Abbreviation already in use"));
}

// The lookup editors open on nothing in particular; what they change shows
// here from the next opening.
void frmActivity::cmdEditLoc_Pressed() { Windows::Open(WindowId::Location, 0, this); }

void frmActivity::cmdEditDept_Pressed() { Windows::Open(WindowId::Dept, 0, this); }

void frmActivity::cmdEditCat_Pressed() { Windows::Open(WindowId::Category, 0, this); }

// ---------------------------------------------------------------- location names

void frmActivity::lstLocNames_Change()
{
    // Qt keeps a current row even when nothing is selected, so the row number alone proves
    // nothing; both conditions must hold.
    const int row = lstLocNames->currentRow();
    const bool selected = row >= 0 && !lstLocNames->selectedItems().isEmpty();
    // The remembered row is dropped, but the fields are left alone: what was typed there can still
    // go to a new row through Add.
    if (!selected) {
        ActLocIndex = -1;
        ActLocID = 0;
        return;
    }
    // A row of the list and an index in LocNames().Rows are the same number, which the commands
    // below also build on. The list must therefore show the rows in their stored order and leave
    // none out, not even those marked deleted.
    ActLocIndex = row;
    ActLocID = LocNames().Rows.at(size_t(row)).ActLocID;
    // Comes last, when the index and the key both name the newly selected row.
    UpdateActLocForm();
}

// Appends a location name and, if the user had typed into the fields, gives those values to it.
// The list is refreshed and the activity marked modified; storing is left to the save of the
// activity.
void frmActivity::cmdAddActLoc_Action()
{
    // One time is taken for both calls, so adding and filling the row count as a single moment.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 index = LocNames().Add(now);
    // A negative index means that no row was added. The command leaves before touching anything,
    // and the typed values stay in the fields for another try after Apply.
    if (index < 0) {
        MessageBox(kIconCaution, QStringLiteral("Cannot add any more Location Names at this time."),
                   QStringLiteral("Click Apply to save these, then you will be able to create more."), QString(),
                   QString(), QString(), 1);
        return;
    }
    // What the user typed for a location name and applied to no row is the
    // new row's, never dropped.
    if (locNameTyped_) {
        // A blank or all-space name does not replace the one the new row was given by Add. With
        // "Pool" typed, the row is called "Pool"; with two spaces typed, it keeps its own name.
        const QString name = txtLocName->text().trimmed().isEmpty() ? LocNames().Rows.at(size_t(index)).GetName()
                                                                    : txtLocName->text();
        // No location chosen is passed as 0 here, while the Update command refuses that case: a
        // new row may be completed later.
        LocNames().Update(index, name, cbxLoc->currentIndex() >= 0 ? cbxLoc->currentData().toLongLong() : 0,
                          qMax(0, cbxQuality->currentIndex()), chRainyDay->isChecked(), chHotDay->isChecked(),
                          chFindable->isChecked(), now);
    }
    // Follows the update so that the list shows the typed name; the index makes the new row the
    // current one.
    UpdateActLocList(index);
    // The location-name fields are not bound as edits of the activity. Without this mark OfferSave
    // would not ask, and the new row could be lost unnoticed.
    State.MarkModified();
}

// Writes the fields into the selected row. Both refusals come before the write, so a missing row
// or location leaves the stored values as they were.
void frmActivity::cmdUpdateActLoc_Action()
{
    const QDateTime now = QDateTime::currentDateTime();
    // -1 when nothing is selected, even though the list may still have a current row. Delete and
    // Restore find their row in the same way.
    const int row = lstLocNames->selectedItems().isEmpty() ? -1 : lstLocNames->currentRow();
    if (row < 0) {
        Stop(QStringLiteral("Select a Location Name"));
        return;
    }
    ActLocIndex = row;
    // Tested before currentData is read, which gives an invalid value when nothing is chosen and
    // would turn into 0.
    if (cbxLoc->currentIndex() < 0) {
        Stop(QStringLiteral("Select a Location"));
        return;
    }
    // qMax turns a quality that was not chosen, index -1, into 0, the same as the blank entry; "8"
    // is at index 8 and passes as 8.
    LocNames().Update(row, txtLocName->text(), cbxLoc->currentData().toLongLong(), qMax(0, cbxQuality->currentIndex()),
                      chRainyDay->isChecked(), chHotDay->isChecked(), chFindable->isChecked(), now);
    // The same row is passed back, so the user stays on the name just changed, now shown with its
    // new values.
    UpdateActLocList(row);
    State.MarkModified();
}

// Marks the selected location name for deletion, unless scheduled events use it. The row itself
// goes on existing, and the activity must still be saved.
void frmActivity::cmdDeleteActLoc_Action()
{
    const int row = lstLocNames->selectedItems().isEmpty() ? -1 : lstLocNames->currentRow();
    if (row < 0) {
        Stop(QStringLiteral("Select a Location Name."));
        return;
    }
    // The events are asked by the row's key, not by its place in the list. A result below zero is
    // no count, so nothing is deleted on the strength of it; a result of 3 leads to the refusal
    // below, and 0 lets the deletion go on.
    const qint64 used = ActivityRecords::LocNames::EventsUsing(LocNames().Rows.at(size_t(row)).ActLocID);
    if (used < 0) return;
    if (used > 0) {
        Stop(QStringLiteral("You cannot delete this Location Name because it is used in scheduled events."));
        return;
    }
    ActLocIndex = row;
    // The row is marked and not taken out, so the rows after it keep their numbers and Restore can
    // still find it.
    LocNames().MarkDeleted(row);
    // No row is passed, so the deleted name does not stay picked for the next command.
    UpdateActLocList(-1);
    State.MarkModified();
}

// Takes the selected row back from its mark. It needs a selected row like the others, so the user
// first picks the deleted name in the list again.
void frmActivity::cmdRestoreActLoc_Action()
{
    const int row = lstLocNames->selectedItems().isEmpty() ? -1 : lstLocNames->currentRow();
    if (row < 0) {
        Stop(QStringLiteral("Select a Location Name"));
        return;
    }
    ActLocIndex = row;
    // Index and key are set together, as in lstLocNames_Change, so that they name the same row.
    ActLocID = LocNames().Rows.at(size_t(row)).ActLocID;
    LocNames().Restore(row);
    // The refresh comes after Restore so that the list shows the row in its restored state and
    // stays on it.
    UpdateActLocList(row);
}
