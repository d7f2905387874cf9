/*
 * Builds the people editor window and moves one person's data between its controls and Model.
 * DesignTable describes the controls, the Form base is built from that table, and fetchControls
 * then keeps a pointer to each control the code uses and adds settings the table cannot hold. Data
 * goes out through ShowModel, which calls showSkills for the skills page, and comes back through
 * readFields and GetGenderValue. filling_ is raised while either show method writes to the screen.
 * Instance and OpenPerson keep to one window at a time, and closeEvent gives that place up again.
 */
#include "ui/people/frmStaff.h"

#include "data/Data.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ColumnLimits.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/UpDownArrows.h"
#include "ui/widgets/UpdateInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <stdexcept>
#include <utility>

namespace {

// Finds a control by name and class and throws instead of returning null, so callers can use the
// result unchecked. A name or class that disagrees with the design table therefore stops the
// window while it is being constructed, not later at first use. The default setIndex of -1 is the
// same value the table gives to custom controls that belong to no numbered set.
template <typename T>
T* Fetched(const Form& form, const QString& name, int setIndex = -1)
{
    T* control = form.Control<T>(name, setIndex);
    if (!control) throw std::logic_error("frmStaff: the design table has no " + name.toStdString() + " of its class");
    return control;
}

// The Make functions are the factories named in the last column of the Custom rows. Each one hands
// the new widget to its parent, which then owns and deletes it.
QWidget* MakeStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The order of the segments is part of the data mapping: ShowModel selects segment Gender - 1 and
// GetGenderValue turns segment 0 into 1 and segment 1 into 2. Swapping the two calls would swap
// the stored values.
QWidget* MakeGenderSelector(QWidget* parent)
{
    auto* selector = new SegmentedSelector(parent);
    selector->AddSegment(QStringLiteral("Male"), 67);
    selector->AddSegment(QStringLiteral("Female"), 67);
    return selector;
}

QWidget* MakeArrows(QWidget* parent) { return new UpDownArrows(parent); }

// Sets a control's value only when it differs, so that a field being typed
// in keeps its cursor.
void SetText(QLineEdit* field, const QString& text)
{
    if (field->text() != text) field->setText(text);
}

// Brings a popup into line with a choice, rows first and index second. The order matters because
// clear() drops the current index and adding the first row to an empty popup makes row 0 current,
// so the choice's index has to be put in afterwards. An index of -1 leaves nothing selected.
void SetIndex(QComboBox* popup, const People::Choice& choice)
{
    if (popup->count() != choice.Rows.size()) {
        popup->clear();
        for (const Lists::ListRow& row : choice.Rows) popup->addItem(row.Text, QVariant::fromValue<qlonglong>(row.Key));
    }
    if (popup->currentIndex() != choice.Index) popup->setCurrentIndex(choice.Index);
}

// The button is used without a null test, so callers that look up a radio button by number must
// pass a number that exists. Checking a radio button in an exclusive group also unchecks the one
// that was on before.
void SetChecked(QAbstractButton* button, bool on)
{
    if (button->isChecked() != on) button->setChecked(on);
}

// Selection highlight of the dates moved to the season.
void Highlight(QLineEdit* field, bool on)
{
    // Works on a copy of the field's own palette, so only the background role changes and text and
    // selection colours stay as they are.
    QPalette palette = field->palette();
    // The off case sets the normal field colour explicitly, which lets the same call remove a
    // highlight left over from the previous person.
    palette.setColor(QPalette::Base,
                     on ? Controls::SmudgeColour() : Controls::ToneColour(Controls::Tone::FieldBase, palette));
    field->setPalette(palette);
}

}  // namespace

// ---------------------------------------------------------------- the design table

const FormDesign& frmStaff::DesignTable()
{
    using K = ControlKind;
    using namespace Qt::StringLiterals;
    using namespace Controls;
    constexpr unsigned L = AnchorLeft, T = AnchorTop, R = AnchorRight, B = AnchorBottom;
    // Unions of the four edge bits for the anchor column. A row with 0 there names no edge at all.
    constexpr unsigned LT = L | T, TR = T | R, LB = L | B, LTR = L | T | R, All = L | T | R | B;
    // These names serve twice: as the name of the page, group or panel in its own row and as the
    // parent in the rows of the controls inside it. Both uses must match, and in this table each
    // parent's row stands before the rows that refer to it.
    const QString personal = u"pagePersonal"_s;
    const QString camp = u"pageCamp"_s;
    const QString off = u"pageTimeOff"_s;
    const QString skills = u"pageSkills"_s;
    const QString interest = u"grpInterest"_s;
    const QString panel = u"TabPanel1"_s;
    // Built once, on the first call. A row gives name, kind, rectangle, anchors, caption, parent,
    // an order number, the set index and a factory. Controls sharing a name are told apart by the
    // set index: the radStaffType row with order 17 has index 7, and radStaffType(7) finds it.
    // Update labels lie inside their strips: UpdateInfo spans x 307 to 452 within RectUpdate's 301
    // to 458. Captions in angle brackets are placeholders; Event_Open replaces those of the staff
    // types, and those of lblBunk and chXCIT once there is a connection.
    static const FormDesign design{
        u"frmStaff"_s,
        u"People"_s,
        QSize(498, 535),
        {},
        QSize(32000, 32000),
        {
            {u"RectUpdate"_s, K::Custom, QRect(301, 428, 157, 51), LB, {}, {}, -1, -1, MakeStrip},
            {u"UpdateInfo"_s, K::Label, QRect(307, 436, 145, 34), LB},
            {u"cmdOK"_s, K::Button, QRect(92, 497, 80, 22), LB, u"OK"_s, {}, 5},
            {u"cmdApply"_s, K::Button, QRect(209, 497, 80, 22), LB, u"Apply"_s, {}, 6},
            {u"cmdCancel"_s, K::Button, QRect(326, 497, 80, 22), LB, u"Cancel"_s, {}, 7},
            {u"cmdAdd"_s, K::Button, QRect(151, 430, 80, 22), LB, u"Add"_s, {}, 3},
            {u"cmdDelete"_s, K::Button, QRect(151, 457, 80, 22), LB, u"Delete"_s, {}, 4},
            {panel, K::Tabs, QRect(20, 14, 469, 400), All, {}, {}, 1},
            {personal, K::Page, {}, 0, u"Personal"_s, panel},
            {camp, K::Page, {}, 0, u"Camp"_s, panel},
            {off, K::Page, {}, 0, u"Time Off"_s, panel},
            {skills, K::Page, {}, 0, u"Skills"_s, panel},

            // Personal: rectangles in the window, anchored to the panel.
            {u"StaticText1"_s, K::Label, QRect(40, 54, 119, 20), LT, u"Name (First Last):"_s, personal, 0},
            {u"txtFirstname"_s, K::Edit, QRect(165, 54, 144, 22), LT, {}, personal, 1},
            {u"txtLastname"_s, K::Edit, QRect(326, 54, 144, 22), LT, {}, personal, 2},
            {u"StaticText2"_s, K::Label, QRect(40, 84, 100, 20), LT, u"Nickname:"_s, personal, 3},
            {u"txtNickname"_s, K::Edit, QRect(165, 84, 144, 22), LT, {}, personal, 4},
            {u"chUseNickname"_s, K::Check, QRect(326, 84, 144, 20), LT, u"Use Nickname"_s, personal, 5},
            {u"cmdFLast"_s, K::Button, QRect(40, 114, 80, 22), LT, u"F.Last"_s, personal, 6},
            {u"txtPName"_s, K::Edit, QRect(165, 114, 144, 22), LT, {}, personal, 7},
            {u"segGender"_s, K::Custom, QRect(326, 115, 143, 24), LT, {}, personal, -1, -1, MakeGenderSelector},
            {u"StaticText25"_s, K::Label, QRect(40, 144, 100, 20), LT, u"Birthdate:"_s, personal, 9},
            {u"txtBirthDate"_s, K::Edit, QRect(165, 144, 100, 22), LT, {}, personal, 10},
            {u"chActive"_s, K::Check, QRect(326, 145, 93, 20), LT, u"Active"_s, personal, 11},
            {u"StaticText8"_s, K::Label, QRect(40, 174, 113, 20), LT, u"Start / End Dates:"_s, personal, 12},
            {u"lblDatesUpdated"_s, K::Label, QRect(49, 193, 115, 51), 0,
             u"Dates have been adjusted to the current season"_s, personal, 13},
            {u"txtStartDate"_s, K::Edit, QRect(165, 174, 100, 22), LT, {}, personal, 14},
            {u"txtEndDate"_s, K::Edit, QRect(275, 174, 100, 22), LT, {}, personal, 15},
            {u"chContractIn"_s, K::Check, QRect(170, 204, 144, 20), LT, u"Contract received"_s, personal, 16},
            {u"chUpdateIn"_s, K::Check, QRect(321, 204, 144, 20), LT, u"Update received"_s, personal, 17},
            {u"chSignupComplete"_s, K::Check, QRect(170, 226, 300, 20), LT,
             u"Signups complete (set automatically)"_s, personal, 18},
            {u"StaticText22"_s, K::Label, QRect(40, 254, 100, 20), LT, u"EMail:"_s, personal, 19},
            {u"txtEMail"_s, K::Edit, QRect(165, 254, 305, 22), LT, {}, personal, 20},
            {u"Label01"_s, K::Label, QRect(40, 284, 100, 20), LT, u"Diet:"_s, personal, 21},
            {u"txtDiet"_s, K::Edit, QRect(165, 284, 305, 22), LT, {}, personal, 22},
            {u"StaticText9"_s, K::Label, QRect(40, 314, 100, 20), LT, u"Notes:"_s, personal, 23},
            {u"txtNotes"_s, K::PlainTextEdit, QRect(165, 314, 305, 50), All, {}, personal, 24},
            {u"StaticText3"_s, K::Label, QRect(40, 342, 30, 20), LB, u"ID:"_s, personal, 25},
            {u"txtID"_s, K::Edit, QRect(74, 342, 55, 22), LB, {}, personal, 26},
            {u"StaticText251"_s, K::Label, QRect(40, 375, 100, 20), LB, u"External ID:"_s, personal, 27},
            {u"txtExternalID"_s, K::Edit, QRect(165, 375, 75, 22), LB, {}, personal, 28},
            {u"Label001"_s, K::Label, QRect(284, 375, 78, 20), LB, u"Barcode:"_s, personal, 29},
            {u"txtBarcode"_s, K::Edit, QRect(374, 375, 45, 22), LB, {}, personal, 30},
            {u"cmdGetBarcode"_s, K::Button, QRect(425, 375, 45, 22), LB, {}, personal, 31},

            // Camp
            {u"lblBunk"_s, K::Label, QRect(39, 54, 100, 20), LT, u"<bunk>"_s, camp, 0},
            {u"cbxBunk"_s, K::Combo, QRect(189, 54, 125, 20), LTR, {}, camp, 1},
            {u"cbxUnit"_s, K::Combo, QRect(329, 54, 125, 20), TR, {}, camp, 2},
            {u"StaticText10"_s, K::Label, QRect(39, 89, 100, 20), LT, u"Department 1:"_s, camp, 3},
            {u"cbxDept1"_s, K::Combo, QRect(189, 89, 181, 20), LTR, {}, camp, 4},
            {u"txtDept1Target"_s, K::Edit, QRect(382, 89, 50, 22), R, {}, camp, 5},
            {u"StaticText11"_s, K::Label, QRect(434, 89, 20, 20), R, u"%"_s, camp, 6},
            {u"StaticText13"_s, K::Label, QRect(39, 119, 100, 20), LT, u"Department 2:"_s, camp, 7},
            {u"cbxDept2"_s, K::Combo, QRect(189, 119, 181, 20), LTR, {}, camp, 8},
            {u"txtDept2Target"_s, K::Edit, QRect(382, 119, 50, 22), R, {}, camp, 9},
            {u"StaticText12"_s, K::Label, QRect(434, 119, 20, 20), R, u"%"_s, camp, 10},
            {u"StaticText21"_s, K::Label, QRect(39, 149, 100, 20), LT, u"Department 3:"_s, camp, 11},
            {u"cbxDept3"_s, K::Combo, QRect(189, 148, 181, 20), LTR, {}, camp, 12},
            {u"txtDept3Target"_s, K::Edit, QRect(382, 148, 50, 22), R, {}, camp, 13},
            {u"StaticText20"_s, K::Label, QRect(434, 149, 20, 20), R, u"%"_s, camp, 14},
            {u"radStaffType"_s, K::Radio, QRect(64, 189, 199, 20), 0, u"<bunk> Counselor"_s, camp, 15, 1},
            {u"radStaffType"_s, K::Radio, QRect(64, 209, 199, 20), 0, u"<CAL1>"_s, camp, 16, 2},
            {u"radStaffType"_s, K::Radio, QRect(64, 229, 199, 20), 0, u"<CAL2>"_s, camp, 17, 7},
            {u"radStaffType"_s, K::Radio, QRect(64, 249, 199, 20), 0, u"<unit> Leader"_s, camp, 18, 3},
            {u"radStaffType"_s, K::Radio, QRect(64, 269, 199, 20), 0, u"Department Head"_s, camp, 19, 4},
            {u"radStaffType"_s, K::Radio, QRect(64, 289, 199, 20), 0, u"Department Specialist"_s, camp, 20, 5},
            {u"radStaffType"_s, K::Radio, QRect(64, 309, 199, 20), 0, u"Other"_s, camp, 21, 6},
            {u"radStaffType"_s, K::Radio, QRect(288, 189, 134, 20), 0, u"<cit>"_s, camp, 22, 12},
            {u"radStaffType"_s, K::Radio, QRect(288, 209, 134, 20), 0, u"<ca>"_s, camp, 23, 13},
            {u"radStaffType"_s, K::Radio, QRect(288, 229, 134, 20), 0, u"Camper"_s, camp, 24, 14},
            {u"chVeteran"_s, K::Check, QRect(39, 334, 144, 20), LT, u"Camp Veteran"_s, camp, 25},
            {u"chXCIT"_s, K::Check, QRect(214, 334, 144, 20), LT, u"Former <CIT>"_s, camp, 26},
            {u"chAllowHoles"_s, K::Check, QRect(39, 359, 427, 20), LT, u"Allow incomplete schedule (holes)"_s, camp,
             27},
            {u"StaticText23"_s, K::Label, QRect(39, 384, 255, 20), LT, u"Years of Service:"_s, camp, 28},
            {u"txtYearsOfService"_s, K::Edit, QRect(404, 384, 50, 22), 0, {}, camp, 29},

            // Time Off
            {u"StaticText28"_s, K::Label, QRect(39, 54, 399, 20), LT,
             u"A Time Off Plan, if selected, overrides Day and Night Off below."_s, off, 0},
            {u"StaticText26"_s, K::Label, QRect(39, 79, 105, 20), LT, u"Time Off Plan:"_s, off, 1},
            {u"cbxTimeOffPlan"_s, K::Combo, QRect(156, 79, 307, 20), LTR, {}, off, 2},
            {u"StaticText14"_s, K::Label, QRect(39, 129, 100, 20), LT, u"Day Off:"_s, off, 3},
            {u"cbxDayOff"_s, K::Combo, QRect(156, 129, 112, 20), LT, {}, off, 4},
            {u"txtDayChoice"_s, K::Edit, QRect(280, 129, 183, 22), LTR, {}, off, 5},
            {u"StaticText15"_s, K::Label, QRect(39, 164, 100, 20), LT, u"Night Off:"_s, off, 6},
            {u"cbxNitOff"_s, K::Combo, QRect(156, 164, 112, 20), LT, {}, off, 7},
            {u"txtNitChoice"_s, K::Edit, QRect(280, 164, 183, 22), LTR, {}, off, 8},
            {u"chSpecialOff"_s, K::Check, QRect(39, 214, 424, 20), LT, u"Special (Non-Standard) Time Off"_s, off, 9},
            {u"StaticText27"_s, K::Label, QRect(58, 234, 399, 20), LT,
             u"If selected, Time Off events are not automatically created."_s, off, 10},
            {u"StaticText24"_s, K::Label, QRect(39, 274, 424, 20), 0,
             u"Click Apply before clicking one of the buttons below"_s, off, 11},
            {u"cmdUpdateOffEventsCurrent"_s, K::Button, QRect(75, 299, 240, 22), 0, u"Update..."_s, off, 12},
            {u"cmdUpdateOffEventsFuture"_s, K::Button, QRect(75, 329, 240, 22), 0, u"Update..."_s, off, 14},
            {u"cmdUpdateOffEventsAll"_s, K::Button, QRect(75, 359, 240, 22), 0, u"Update Events for all Weeks"_s, off,
             13},

            // Skills
            {u"lstSkills"_s, K::Tree, QRect(39, 53, 213, 288), All, {}, skills, 0},
            {u"StaticText17"_s, K::Label, QRect(282, 53, 100, 20), TR, u"Skill (Activity):"_s, skills, 1},
            {u"cbxAct"_s, K::Combo, QRect(282, 73, 183, 20), TR, {}, skills, 2},
            {u"StaticText18"_s, K::Label, QRect(282, 109, 39, 20), TR, u"Level:"_s, skills, 3},
            {u"txtLevel"_s, K::Edit, QRect(333, 109, 45, 22), TR, {}, skills, 4},
            {u"udLevel"_s, K::Custom, QRect(380, 108, 13, 23), TR, {}, skills, -1, -1, MakeArrows},
            {interest, K::Group, QRect(281, 139, 181, 48), TR, u"Interest"_s, skills, 6},
            {u"radInterest"_s, K::Radio, QRect(315, 158, 40, 20), 0, u"+"_s, interest, 0, 11},
            {u"radInterest"_s, K::Radio, QRect(365, 158, 40, 20), 0, u"0"_s, interest, 1, 10},
            {u"radInterest"_s, K::Radio, QRect(415, 158, 40, 20), 0, u"-"_s, interest, 2, 9},
            {u"chPermission"_s, K::Check, QRect(281, 199, 181, 20), TR, u"Camper Qualified"_s, skills, 7},
            {u"cmdAddSkill"_s, K::Button, QRect(280, 229, 80, 22), TR, u"Add"_s, skills, 8},
            {u"cmdDeleteSkill"_s, K::Button, QRect(385, 229, 80, 22), TR, u"Remove"_s, skills, 9},
            {u"cmdUpdateSkill"_s, K::Button, QRect(280, 263, 80, 22), TR, u"Update"_s, skills, 10},
            {u"cmdRestore"_s, K::Button, QRect(385, 263, 80, 22), TR, u"Restore"_s, skills, 11},
            {u"StaticText19"_s, K::Label, QRect(282, 304, 91, 20), TR, u"Quick Entry:"_s, skills, 12},
            {u"txtQuick"_s, K::Edit, QRect(374, 304, 89, 22), TR, {}, skills, 13},
            {u"StaticText16"_s, K::Label, QRect(282, 345, 153, 31), TR, u"Source for new\r\nand modified skills:"_s,
             skills, 14},
            {u"Rectangle2"_s, K::Custom, QRect(39, 353, 157, 51), LB, {}, skills, -1, -1, MakeStrip},
            {u"UpdateInfoSkill"_s, K::Label, QRect(45, 362, 145, 34), LB, {}, skills, -1},
            {u"cbxSource"_s, K::Combo, QRect(282, 377, 183, 20), TR, {}, skills, 16},

            {u"cmdSelect"_s, K::Button, QRect(20, 430, 80, 22), LB, u"Select"_s, {}, 2},
        }};
    // The reference stays valid for the life of the program because the table is a static local.
    return design;
}

// ---------------------------------------------------------------- the one window

frmStaff* frmStaff::Instance()
{
    // A window that is already open is returned without asking about rights again. The check
    // applies only to opening a new one, and only with a database connection, so callers must be
    // ready for null.
    if (SingleWindow<frmStaff>::OpenInstance()) return SingleWindow<frmStaff>::OpenInstance();
    if (Data::DBConnected && !People::MayOpenPersonEditor()) return nullptr;
    return SingleWindow<frmStaff>::Instance();
}

// Unlike Instance, this neither checks rights nor goes on to ask for a new window. Instance itself
// relies on it being null when none is open.
frmStaff* frmStaff::OpenInstance() { return SingleWindow<frmStaff>::OpenInstance(); }

// Returns false only when Instance refuses the window. An id of 0 or less is not an error: the
// window comes to the front and keeps whatever person it was showing. With a positive id the
// person is loaded before the window is shown.
bool frmStaff::OpenPerson(qint64 id, QWidget* from)
{
    frmStaff* window = Instance();
    if (!window) return false;
    if (id > 0) {
        // PID has to be set before UpdateForm is called, so that the new id is already in place
        // when the form updates.
        window->PID = id;
        window->UpdateForm();
    }
    Windows::ShowInFront(window, from);
    return true;
}

void frmStaff::RegisterOpener()
{
    // The opener receives the parent first and the id second, while OpenPerson takes them the
    // other way round, hence the lambda. It captures nothing, so it can be registered before a
    // window exists.
    Windows::SetOpener(WindowId::Staff, [](QWidget* parent, qint64 id) { return OpenPerson(id, parent); });
}

frmStaff::frmStaff(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    // Qt deletes the window once a close is accepted, so a pointer to it must not be kept beyond
    // that point.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default set of title bar buttons, leaving just the ones
    // listed: title, close and minimize, with no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // fetchControls has to come first, since the member pointers are not set until it has run and
    // Event_Open uses them straight away. It also leaves the inputs disabled, which Event_Open
    // changes only when it gets as far as showing the model.
    fetchControls();
    wireControls();
    Event_Open();
}

// Covers a window that is destroyed without a close event. After an ordinary close this is the
// second Release, because closeEvent has already made the first.
frmStaff::~frmStaff() { SingleWindow<frmStaff>::Release(this); }

void frmStaff::fetchControls()
{
    // One short lookup per common control class. The class is part of the lookup, so asking for a
    // check box under the name of an edit field throws in Fetched.
    const auto line = [this](const char* name) { return Fetched<QLineEdit>(*this, QLatin1String(name)); };
    const auto check = [this](const char* name) { return Fetched<QCheckBox>(*this, QLatin1String(name)); };
    const auto combo = [this](const char* name) { return Fetched<QComboBox>(*this, QLatin1String(name)); };
    const auto button = [this](const char* name) { return Fetched<QPushButton>(*this, QLatin1String(name)); };
    RectUpdate = Fetched<RoundedStrip>(*this, QStringLiteral("RectUpdate"));
    UpdateInfo = Fetched<QLabel>(*this, QStringLiteral("UpdateInfo"));
    cmdOK = button("cmdOK");
    cmdApply = button("cmdApply");
    cmdCancel = button("cmdCancel");
    cmdAdd = button("cmdAdd");
    cmdDelete = button("cmdDelete");
    TabPanel1 = Fetched<QTabWidget>(*this, QStringLiteral("TabPanel1"));
    cmdSelect = button("cmdSelect");
    txtFirstname = line("txtFirstname");
    txtLastname = line("txtLastname");
    txtNickname = line("txtNickname");
    chUseNickname = check("chUseNickname");
    cmdFLast = button("cmdFLast");
    txtPName = line("txtPName");
    segGender = Fetched<SegmentedSelector>(*this, QStringLiteral("segGender"));
    txtBirthDate = line("txtBirthDate");
    chActive = check("chActive");
    lblDatesUpdated = Fetched<QLabel>(*this, QStringLiteral("lblDatesUpdated"));
    txtStartDate = line("txtStartDate");
    txtEndDate = line("txtEndDate");
    chContractIn = check("chContractIn");
    chUpdateIn = check("chUpdateIn");
    chSignupComplete = check("chSignupComplete");
    txtEMail = line("txtEMail");
    txtDiet = line("txtDiet");
    txtNotes = Fetched<QPlainTextEdit>(*this, QStringLiteral("txtNotes"));
    txtID = line("txtID");
    txtExternalID = line("txtExternalID");
    txtBarcode = line("txtBarcode");
    cmdGetBarcode = button("cmdGetBarcode");
    lblBunk = Fetched<QLabel>(*this, QStringLiteral("lblBunk"));
    cbxBunk = combo("cbxBunk");
    cbxUnit = combo("cbxUnit");
    cbxDept1 = combo("cbxDept1");
    txtDept1Target = line("txtDept1Target");
    cbxDept2 = combo("cbxDept2");
    txtDept2Target = line("txtDept2Target");
    cbxDept3 = combo("cbxDept3");
    txtDept3Target = line("txtDept3Target");
    chVeteran = check("chVeteran");
    chXCIT = check("chXCIT");
    chAllowHoles = check("chAllowHoles");
    txtYearsOfService = line("txtYearsOfService");
    cbxTimeOffPlan = combo("cbxTimeOffPlan");
    cbxDayOff = combo("cbxDayOff");
    txtDayChoice = line("txtDayChoice");
    cbxNitOff = combo("cbxNitOff");
    txtNitChoice = line("txtNitChoice");
    chSpecialOff = check("chSpecialOff");
    cmdUpdateOffEventsCurrent = button("cmdUpdateOffEventsCurrent");
    cmdUpdateOffEventsFuture = button("cmdUpdateOffEventsFuture");
    cmdUpdateOffEventsAll = button("cmdUpdateOffEventsAll");
    lstSkills = Fetched<QTreeWidget>(*this, QStringLiteral("lstSkills"));
    cbxSource = combo("cbxSource");
    Rectangle2 = Fetched<RoundedStrip>(*this, QStringLiteral("Rectangle2"));
    UpdateInfoSkill = Fetched<QLabel>(*this, QStringLiteral("UpdateInfoSkill"));
    cbxAct = combo("cbxAct");
    txtLevel = line("txtLevel");
    udLevel = Fetched<UpDownArrows>(*this, QStringLiteral("udLevel"));
    grpInterest = Fetched<QGroupBox>(*this, QStringLiteral("grpInterest"));
    chPermission = check("chPermission");
    cmdUpdateSkill = button("cmdUpdateSkill");
    cmdAddSkill = button("cmdAddSkill");
    cmdDeleteSkill = button("cmdDeleteSkill");
    cmdRestore = button("cmdRestore");
    txtQuick = line("txtQuick");

    // The radio sets: one exclusive group each, the member's index as its id.
    staffTypes_ = new QButtonGroup(this);
    // The same member list drives this loop, the captions in Event_Open and the test in
    // radStaffType. A new member therefore needs a radStaffType row with its number in the design
    // table, or the lookup here yields no button.
    for (qint64 member : People::StaffTypeMembers()) staffTypes_->addButton(radStaffType(member), int(member));
    interests_ = new QButtonGroup(this);
    // The ids run against the order on the page: from left to right the buttons read "+", "0" and
    // "-" and carry 11, 10 and 9.
    for (int member : {9, 10, 11}) interests_->addButton(radInterest(member), member);

    // Design values the table cannot say.
    for (QLabel* label : {UpdateInfo, UpdateInfoSkill}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        Controls::SetTextColour(label, Controls::StripTextColour());
    }
    lblDatesUpdated->setWordWrap(true);
    // Hidden until ShowModel finds Model.DatesAdjusted set.
    lblDatesUpdated->hide();
    for (QLineEdit* centred : {txtBirthDate, txtStartDate, txtEndDate, txtID, txtExternalID, txtBarcode,
                               txtDept1Target, txtDept2Target, txtDept3Target, txtYearsOfService, txtLevel})
        centred->setAlignment(Qt::AlignCenter);
    // The ID and the barcode are shown but cannot be typed in, and readFields accordingly leaves
    // both out.
    txtID->setReadOnly(true);
    txtBarcode->setReadOnly(true);
    cmdGetBarcode->setIcon(Controls::Picture(QStringLiteral("newbarcode")));
    cmdGetBarcode->setFont(QFont(QStringLiteral("Consolas")));
    for (QLabel* right : {Fetched<QLabel>(*this, QStringLiteral("Label001")),
                          Fetched<QLabel>(*this, QStringLiteral("StaticText11")),
                          Fetched<QLabel>(*this, QStringLiteral("StaticText12")),
                          Fetched<QLabel>(*this, QStringLiteral("StaticText20"))})
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Fetched<QLabel>(*this, QStringLiteral("StaticText16"))->setWordWrap(true);
    // Without this, Tab would insert a tab character into the notes and keyboard users could not
    // move on to the next field.
    txtNotes->setTabChangesFocus(true);
    // A permanent scroll bar keeps the width available for text constant, so the notes do not wrap
    // anew when they grow past the visible height.
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The five columns are also assumed by the width table in fitSkillColumns and by the
    // comparison loop in showSkills, so the three must change together.
    lstSkills->setColumnCount(5);
    lstSkills->setHeaderHidden(true);
    lstSkills->setRootIsDecorated(false);
    lstSkills->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSkills->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstSkills->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt would otherwise widen the last column by itself and override the width that
    // fitSkillColumns gives it. Fixed mode below stops the user from dragging columns but still
    // allows setColumnWidth.
    lstSkills->header()->setStretchLastSection(false);
    lstSkills->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The filter sits on the viewport, not on the tree, because the column widths are worked out
    // from the viewport's width, and that also shrinks when the vertical scroll bar appears.
    lstSkills->viewport()->installEventFilter(this);
    fitSkillColumns();
    // These start disabled. Event_Open enables the first four according to the user's rights, and
    // ShowModel sets the three event buttons from the model, so without a connection the event
    // buttons stay off.
    for (QPushButton* command : {cmdOK, cmdApply, cmdAdd, cmdDelete, cmdUpdateOffEventsCurrent,
                                 cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll})
        command->setEnabled(false);
    // With autoDefault off, a button that merely gets the focus does not take over as default.
    // keyPressEvent depends on this, as it asks whether cmdSelect is the default to decide what
    // Enter does.
    for (QPushButton* command : {cmdOK, cmdApply, cmdCancel, cmdAdd, cmdDelete, cmdFLast, cmdGetBarcode,
                                 cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll,
                                 cmdUpdateSkill, cmdAddSkill, cmdDeleteSkill, cmdRestore})
        command->setAutoDefault(false);
    cmdSelect->setDefault(true);
    // No person is loaded yet, so the inputs stay closed until ShowModel applies
    // Model.FieldsEnabled.
    EnableForm(false);
}

void frmStaff::fitSkillColumns()
{
    // "50,*,20,20,*": the two starred columns share what the others leave.
    const int rest = std::max(0, lstSkills->viewport()->width() - 90);
    const int widths[5] = {50, rest / 2, 20, 20, rest - rest / 2};
    for (int column = 0; column < 5; ++column) lstSkills->setColumnWidth(column, widths[column]);
}

// Returns null for a number that is not a staff type. The test is done on the full 64-bit value,
// before the cast to int could turn a large number into a valid one.
QRadioButton* frmStaff::radStaffType(qint64 index) const
{
    if (!People::StaffTypeMembers().contains(index)) return nullptr;
    return Control<QRadioButton>(QStringLiteral("radStaffType"), int(index));
}

// Accepts 9 to 11, the set indexes of the interest buttons, and returns null for anything else,
// including the 0 that the model uses for no interest.
QRadioButton* frmStaff::radInterest(qint64 index) const
{
    if (index < 9 || index > 11) return nullptr;
    return Control<QRadioButton>(QStringLiteral("radInterest"), int(index));
}

// An exclusive button group does not let its checked button be switched off with
// setChecked(false). Going back to no choice therefore has to be done on the group as a whole.
void frmStaff::ClearStaffType() { ClearSegmentSelection(staffTypes_); }

void frmStaff::ClearInterest() { ClearSegmentSelection(interests_); }

// ---------------------------------------------------------------- opening and closing

void frmStaff::Event_Open()
{
    // Counterpart of SavePlace in Event_Close.
    RestorePlace();
    // The skill strip goes dark with its own text, like the window's strip.
    SetupUpdateInfoPairs(this, {{QStringLiteral("Rectangle2"), QStringLiteral("UpdateInfoSkill")}});
    // The rule the save, Add and Delete check.
    const bool right = People::MayChangePeople();
    for (QPushButton* command : {cmdOK, cmdApply, cmdAdd, cmdDelete}) command->setEnabled(right);
    // Done before the connection test below, so the radio buttons get their captions with or
    // without a database.
    for (qint64 member : People::StaffTypeMembers())
        radStaffType(member)->setText(People::PersonEditorModel::StaffTypeCaption(member));
    // Without a connection the opening ends here: the model is not opened, no column limits are
    // set and the inputs remain disabled as fetchControls left them.
    if (!Data::DBConnected) return;
    // The person's text fields hold no more than their columns.
    const std::pair<QLineEdit*, const char*> texts[] = {
        {txtFirstname, "Firstname"}, {txtLastname, "Lastname"}, {txtNickname, "Nickname"},
        {txtPName, "Pname"},         {txtEMail, "EMail"},       {txtDiet, "Diet"},
        {txtDayChoice, "DayChoice"}, {txtNitChoice, "NitChoice"},
    };
    for (const auto& [field, column] : texts)
        Controls::LimitToColumn(field, QStringLiteral("staff"), QLatin1String(column));
    // The model must be opened before the captions below are read from it. ShowModel does not
    // refresh these four captions, so they keep the values set here.
    Model.Open();
    lblBunk->setText(Model.BunkLabel);
    chXCIT->setText(Model.XCITCaption);
    cmdUpdateOffEventsCurrent->setText(Model.CurrentOffCaption);
    cmdUpdateOffEventsFuture->setText(Model.FutureOffCaption);
    ShowModel();
}

// Runs once per window, guarded by closed_ in closeEvent. The window's place is saved while the
// window still exists, and then the model is told to leave the person.
void frmStaff::Event_Close()
{
    SavePlace();
    Model.LeavePerson();
}

void frmStaff::closeEvent(QCloseEvent* event)
{
    // A window can receive more than one close event, and closed_ keeps the leaving steps from
    // running twice. Release is called here as well as in the destructor because WA_DeleteOnClose
    // deletes the window later, from the event loop; in the meantime Instance should not hand out
    // a window that is closing.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmStaff>::Release(this);
    }
    QWidget::closeEvent(event);
}

void frmStaff::keyPressEvent(QKeyEvent* event)
{
    // Keys arrive here only when the focused control has not used them. Enter in the notes, for
    // example, starts a new line and never reaches this switch. A plain QWidget window has none of
    // QDialog's handling of Enter and Escape, so both are mapped to buttons by hand.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses Select while that is the default button and OK otherwise. If the chosen
        // button is disabled, the key is still accepted and nothing happens.
        QPushButton* target = cmdSelect->isDefault() ? cmdSelect : cmdOK;
        if (target->isEnabled()) target->click();
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        cmdCancel->click();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- the model on the screen

void frmStaff::ShowModel()
{
    // The old value is kept and put back instead of simply writing false, because the show methods
    // nest. ShowModel raises the flag, showSkills finds it true and leaves it true, and only the
    // outer call returns it to false.
    const bool was = filling_;
    filling_ = true;
    const People::PersonFields& f = Model.Fields;
    setWindowTitle(Model.Title);
    SetText(txtFirstname, f.Firstname);
    SetText(txtLastname, f.Lastname);
    SetText(txtNickname, f.Nickname);
    SetChecked(chUseNickname, f.UseNickname);
    SetText(txtPName, f.PName);
    // Genders count from 1 and segments from 0. Gender 2 selects segment 1, and Gender 0 gives -1,
    // meaning no segment.
    if (segGender->SelectedSegment() != f.Gender - 1) segGender->SetSelectedSegment(int(f.Gender) - 1);
    SetText(txtBirthDate, f.BirthDate);
    SetChecked(chActive, f.Active);
    SetText(txtStartDate, f.StartDate);
    SetText(txtEndDate, f.EndDate);
    // The colour of both date fields and the explaining label follow the same flag, so they appear
    // and disappear together.
    Highlight(txtStartDate, Model.DatesAdjusted);
    Highlight(txtEndDate, Model.DatesAdjusted);
    lblDatesUpdated->setVisible(Model.DatesAdjusted);
    SetChecked(chContractIn, f.ContractIn);
    SetChecked(chUpdateIn, f.UpdateIn);
    SetChecked(chSignupComplete, f.SignupComplete);
    SetText(txtEMail, f.EMail);
    SetText(txtDiet, f.Diet);
    // Read-only is separate from the enabled state set by EnableForm: the diet text can be closed
    // to typing while the rest of the form is open.
    txtDiet->setReadOnly(Model.DietReadOnly);
    // Compared first for the same reason as in SetText: setPlainText would move the cursor to the
    // start and discard the undo history.
    if (txtNotes->toPlainText() != f.Notes) txtNotes->setPlainText(f.Notes);
    SetText(txtID, Model.IdText);
    SetText(txtExternalID, f.ExternalID);
    SetText(txtBarcode, f.Barcode);
    SetIndex(cbxBunk, f.Bunk);
    SetIndex(cbxUnit, f.Unit);
    SetIndex(cbxDept1, f.Dept1);
    SetText(txtDept1Target, f.Dept1Target);
    SetIndex(cbxDept2, f.Dept2);
    SetText(txtDept2Target, f.Dept2Target);
    SetIndex(cbxDept3, f.Dept3);
    SetText(txtDept3Target, f.Dept3Target);
    // 0 stands for no staff type. Any other value must be one of People::StaffTypeMembers, since
    // radStaffType returns null for the rest and SetChecked needs a real button.
    if (Model.StaffType == 0) ClearStaffType();
    else SetChecked(radStaffType(Model.StaffType), true);
    SetChecked(chVeteran, f.Veteran);
    SetChecked(chXCIT, f.XCIT);
    SetChecked(chAllowHoles, f.AllowHoles);
    SetText(txtYearsOfService, f.YearsOfService);
    SetIndex(cbxTimeOffPlan, f.TimeOffPlan);
    SetIndex(cbxDayOff, f.DayOff);
    SetText(txtDayChoice, f.DayChoice);
    SetIndex(cbxNitOff, f.NitOff);
    SetText(txtNitChoice, f.NitChoice);
    SetChecked(chSpecialOff, f.SpecialOff);
    // The three event buttons have their own flag in the model and are therefore not in
    // EnableForm's list.
    for (QPushButton* command : {cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll})
        command->setEnabled(Model.TimeOffButtonsEnabled);
    UpdateInfo->setText(Model.UpdateInfo);
    EnableForm(Model.FieldsEnabled);
    showSkills();
    filling_ = was;
}

void frmStaff::showSkills()
{
    const bool was = filling_;
    filling_ = true;
    const std::vector<QStringList> rows = Model.SkillRows();
    // The tree is rebuilt only if the number of rows or some cell differs, because clear() would
    // lose the scroll position and the current item at every refresh. value(c) returns an empty
    // string past the end of a row, so a row with fewer than five texts can be compared without
    // going out of bounds.
    bool same = lstSkills->topLevelItemCount() == int(rows.size());
    for (int i = 0; same && i < int(rows.size()); ++i)
        for (int c = 0; c < 5; ++c) same = same && lstSkills->topLevelItem(i)->text(c) == rows[size_t(i)].value(c);
    if (!same) {
        lstSkills->clear();
        // The tree takes ownership of each new item, and clear() deletes them again. Item pointers
        // must not be kept across a refresh.
        for (const QStringList& row : rows) lstSkills->addTopLevelItem(new QTreeWidgetItem(row));
    }
    // topLevelItem returns null for an index beyond the last row, so an index that is too large
    // ends up the same as -1: nothing selected.
    QTreeWidgetItem* selected = Model.SkillIndex >= 0 ? lstSkills->topLevelItem(Model.SkillIndex) : nullptr;
    // Current and selected are separate states in Qt. An item can be current without being
    // highlighted, so both are tested before the selection is left alone.
    if (lstSkills->currentItem() != selected || (selected && !selected->isSelected())) {
        lstSkills->clearSelection();
        lstSkills->setCurrentItem(selected);
    }
    // Needed when no item is current but a row is still highlighted. The block above is skipped
    // then, because current and wanted item are both null.
    if (!selected) lstSkills->clearSelection();
    // The same steps as SetIndex, written out because the model keeps the source rows and the
    // source index as two separate members instead of one choice.
    if (cbxSource->count() != Model.SourceRows.size()) {
        cbxSource->clear();
        for (const Lists::ListRow& row : Model.SourceRows)
            cbxSource->addItem(row.Text, QVariant::fromValue<qlonglong>(row.Key));
    }
    if (cbxSource->currentIndex() != Model.SourceIndex) cbxSource->setCurrentIndex(Model.SourceIndex);
    SetIndex(cbxAct, Model.Pane.Act);
    SetText(txtLevel, Model.Pane.Level);
    // 0 means that no interest is set; other values must be 9, 10 or 11, the numbers radInterest
    // accepts.
    if (Model.Pane.InterestMember == 0) ClearInterest();
    else SetChecked(radInterest(Model.Pane.InterestMember), true);
    SetChecked(chPermission, Model.Pane.Permission);
    UpdateInfoSkill->setText(Model.Pane.UpdateInfo);
    filling_ = was;
}

// The reverse of ShowModel for the person's fields, copying what is on the screen into
// Model.Fields without checking it. Popups return only their index, with -1 for no selection,
// while the rows stay as the model supplied them. The staff type, the ID, the barcode and the
// skills page are not collected here.
void frmStaff::readFields()
{
    People::PersonFields& f = Model.Fields;
    f.Firstname = txtFirstname->text();
    f.Lastname = txtLastname->text();
    f.Nickname = txtNickname->text();
    f.UseNickname = chUseNickname->isChecked();
    f.PName = txtPName->text();
    f.Gender = GetGenderValue();
    f.BirthDate = txtBirthDate->text();
    f.Active = chActive->isChecked();
    f.StartDate = txtStartDate->text();
    f.EndDate = txtEndDate->text();
    f.ContractIn = chContractIn->isChecked();
    f.UpdateIn = chUpdateIn->isChecked();
    f.SignupComplete = chSignupComplete->isChecked();
    f.EMail = txtEMail->text();
    f.Diet = txtDiet->text();
    f.Notes = txtNotes->toPlainText();
    f.ExternalID = txtExternalID->text();
    f.Bunk.Index = cbxBunk->currentIndex();
    f.Unit.Index = cbxUnit->currentIndex();
    f.Dept1.Index = cbxDept1->currentIndex();
    f.Dept1Target = txtDept1Target->text();
    f.Dept2.Index = cbxDept2->currentIndex();
    f.Dept2Target = txtDept2Target->text();
    f.Dept3.Index = cbxDept3->currentIndex();
    f.Dept3Target = txtDept3Target->text();
    f.Veteran = chVeteran->isChecked();
    f.XCIT = chXCIT->isChecked();
    f.AllowHoles = chAllowHoles->isChecked();
    f.YearsOfService = txtYearsOfService->text();
    f.TimeOffPlan.Index = cbxTimeOffPlan->currentIndex();
    f.DayOff.Index = cbxDayOff->currentIndex();
    f.DayChoice = txtDayChoice->text();
    f.NitOff.Index = cbxNitOff->currentIndex();
    f.NitChoice = txtNitChoice->text();
    f.SpecialOff = chSpecialOff->isChecked();
}

void frmStaff::EnableForm(bool enable)
{
    // The list type is spelled out because the controls have different classes and the compiler
    // could not settle on a common pointer type. The command buttons are absent on purpose of the
    // rules elsewhere: Event_Open sets OK, Apply, Add and Delete from the user's rights, so
    // opening or closing the inputs does not affect them.
    for (QWidget* input : std::initializer_list<QWidget*>{
             chActive, chAllowHoles, txtBirthDate, txtExternalID, cbxBunk, cbxDept1, cbxDept2, cbxDept3, cbxUnit,
             cmdFLast, chContractIn, cbxTimeOffPlan, chSignupComplete, txtDayChoice, cbxDayOff, txtDept1Target,
             txtDept2Target, txtDept3Target, txtEMail, txtDiet, txtEndDate, txtFirstname, txtLastname, txtNickname,
             txtNitChoice, cbxNitOff, txtNotes, txtPName, chSpecialOff, txtStartDate, chUpdateIn, chUseNickname,
             chVeteran, chXCIT, txtYearsOfService, cmdGetBarcode})
        input->setEnabled(enable);
    for (qint64 member : People::StaffTypeMembers()) radStaffType(member)->setEnabled(enable);
}

qint64 frmStaff::GetGenderValue() const
{
    // Segment 0 gives 1 and segment 1 gives 2. Any other result, such as -1 when nothing is
    // selected, gives 0, so a person without a gender passes through ShowModel and readFields
    // unchanged.
    const int segment = segGender->SelectedSegment();
    return segment == 0 ? 1 : (segment == 1 ? 2 : 0);
}
