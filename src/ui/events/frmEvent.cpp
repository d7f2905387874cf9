// The event editor's window: its design table, the settings of its controls
// that the table cannot say, the wiring of the controls to their handlers,
// and the window's own events.

#include "ui/events/frmEvent.h"

#include "model/EventTexts.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/SwitchButton.h"
#include "ui/widgets/EditableLists.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <limits>
#include <stdexcept>

using namespace Controls;

namespace {

// A plain field: white with black text (in a dark palette, the palette's own).
void WhiteField(QWidget* control)
{
    // The palette is copied because QWidget hands it out read-only. Only the Base and Text roles
    // are replaced in the copy, so the remaining roles stay as they were when the copy is put
    // back.
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, Controls::ToneColour(Controls::Tone::FieldBase, colours));
    colours.setColor(QPalette::Text, Controls::ToneColour(Controls::Tone::FieldText, colours));
    control->setPalette(colours);
}

// A pick list the user may type into: the typing completes to a row and adds none.
void TypeToPick(QComboBox* combo)
{
    // This call has to come first: a QComboBox has a line edit, and with it a completer, only
    // while it is editable, and the completer is used below without a check.
    Lists::MakeEditable(combo);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion writes the rest of the matching row into the field as a selected tail, so
    // further typing replaces it instead of opening a popup.
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
}

// One column, no header, several rows selectable, rows neither dragged nor
// reordered.
void RowList(QListWidget* list, bool horizontalBar)
{
    // Extended selection means a handler of such a list can find no row, one row or many rows
    // selected, and must cope with the three cases.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(false);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the bar off, text wider than the list cannot be reached by a scroll bar. The group list
    // asks for the bar, the other lists set up through here do without it.
    list->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The updated-by text over its strip: centred, wrapping, dark grey.
void InfoText(QLabel* label)
{
    // AlignCenter centres in both directions. Together with the wrapping this lets a text of
    // several lines sit in the middle of its strip, for instance 145 by 34 pixels on the bunk
    // page.
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    Controls::SetTextColour(label, Controls::StripTextColour());
}

// One of the factories that the Custom rows of DesignTable() name in their last field. They share
// one signature and return a plain QWidget*; the concrete class is recovered when the control is
// fetched by name and type.
QWidget* MakeStrip(QWidget* parent) { return new RoundedStrip(parent); }

QWidget* MakeGenderSelector(QWidget* parent)
{
    // The selector reports a press as an int index, which connectHandlersTicketPages() passes on
    // to segGender_Pressed. Keep that handler in step when segments are added, removed or put in
    // another order.
    auto* selector = new SegmentedSelector(parent);
    selector->AddSegment(QStringLiteral("Mixed"), 55);
    selector->AddSegment(QStringLiteral("Boys"), 55);
    selector->AddSegment(QStringLiteral("Girls"), 55);
    return selector;
}

// The switch, the canvas and the tool button need no settings at creation; the setUp methods apply
// them later, once the members have been fetched.
QWidget* MakeSwitch(QWidget* parent) { return new SwitchButton(parent); }
QWidget* MakeCanvas(QWidget* parent) { return new Canvas(parent); }
QWidget* MakeToolButton(QWidget* parent) { return new QToolButton(parent); }

// The control of that name in the window's table, of the class the window
// expects; a table without it is a fault of the program.
template <typename T>
T* Fetched(const Form& form, const QString& name, int setIndex = -1)
{
    // A setIndex of -1 stands for a control outside a set, the same value the table's rows give
    // where they name a factory but no set index.
    T* control = form.Control<T>(name, setIndex);
    // A null result covers a missing name as well as a control of another class. Throwing here
    // stops the constructor, so the code that runs after fetchControls() can use the members
    // without testing them.
    if (!control)
        throw std::logic_error("frmEvent: the design table has no " + name.toStdString() + " of its class");
    return control;
}

// A member of a control set; nullptr for an index without member.
template <typename T>
T* SetMember(const Form& form, const QString& name, qint64 index)
{
    // The range is tested before narrowing to int. Without the upper test an index such as
    // 4294967297 would typically wrap to 1 and return the first radio button; without the lower
    // one, -1 would ask for a control outside a set.
    if (index < 0 || index > std::numeric_limits<int>::max()) return nullptr;
    return form.Control<T>(name, int(index));
}

}  // namespace

// ---------------------------------------------------------------- the design table

const FormDesign& frmEvent::DesignTable()
{
    using K = ControlKind;
    using namespace Qt::StringLiterals;
    // The edges are bits, so a combination is their OR, and 0 names no edge. A control tied to two
    // opposite edges stretches with its container, as txtCustom does with LTR; one tied to a
    // single side of an axis keeps its size and its distance from that side, as cmdCancel does
    // with RB.
    constexpr unsigned L = AnchorLeft, T = AnchorTop, R = AnchorRight, B = AnchorBottom;
    constexpr unsigned LT = L | T, TR = T | R, RB = R | B, LB = L | B, LTR = L | T | R, LRB = L | R | B;
    // Names that serve twice, once as a control's own name and once as the parent of other rows.
    // Holding each in a constant makes a misspelt parent a compile error instead of a lookup that
    // fails while running.
    const QString event = u"pageEvent"_s;
    const QString bunks = u"pageBunks"_s;
    const QString staff = u"pageStaff"_s;
    const QString campers = u"pageCampers"_s;
    const QString group = u"pageGroup"_s;
    const QString signup = u"pageSignup"_s;
    const QString notes = u"pageNotes"_s;
    const QString scan = u"cvScan"_s;
    const QString groupEvents = u"grpEventGroup"_s;
    const QString marks = u"GroupBox4"_s;
    const QString thisEvent = u"grpThisEvent"_s;
    // Built on the first call and shared by later ones, so the returned reference stays valid for
    // every window. In a row, the eighth field is the index within a control set: rows sharing a
    // name, such as StaticText1 or radChoice, must differ there. The ninth is the factory of a
    // Custom control. Since rectangles are in window coordinates, txtScanCamper at (221, 272) lies
    // 8 pixels right of and 8 below the corner of its frame cvScan at (213, 264).
    static const FormDesign design{
        u"frmEvent"_s,
        u"Event"_s,
        QSize(740, 468),
        {},
        QSize(32000, 32000),
        {
            // Rectangles are in the window, also those of controls on a page
            // of tabEvent (anchored to the panel) or in a group box.
            {u"tabEvent"_s, K::Tabs, QRect(20, 18, 413, 430), L | T | B, {}, {}, 0},
            {event, K::Page, {}, 0, u"Event"_s, u"tabEvent"_s},
            {bunks, K::Page, {}, 0, u"<bunks>"_s, u"tabEvent"_s},
            {staff, K::Page, {}, 0, u"Staff"_s, u"tabEvent"_s},
            {campers, K::Page, {}, 0, u"Campers"_s, u"tabEvent"_s},
            {group, K::Page, {}, 0, u"Group"_s, u"tabEvent"_s},
            {signup, K::Page, {}, 0, u"Signup"_s, u"tabEvent"_s},
            {notes, K::Page, {}, 0, u"Notes"_s, u"tabEvent"_s},

            // ---- the Event page
            {u"cbxWeek"_s, K::Combo, QRect(160, 104, 63, 20), LT, {}, event, 5},
            {u"cbxDay"_s, K::Combo, QRect(248, 104, 63, 20), LT, {}, event, 6},
            {u"cbxEType"_s, K::Combo, QRect(248, 74, 166, 20), LT, {}, event, 3},
            {u"StaticText1"_s, K::Label, QRect(248, 54, 96, 20), LT, u"Event Type:"_s, event, -1, 1},
            // The stored caption doubles the ampersand; it shows as one.
            {u"StaticText1"_s, K::Label, QRect(40, 54, 138, 20), LT, u"Activity & Location:"_s, event, -1, 0},
            {u"cbxActLoc"_s, K::Combo, QRect(40, 74, 183, 20), LT, {}, event, 1},
            {u"StaticText1"_s, K::Label, QRect(40, 105, 115, 20), LT, u"Week, Day, Period:"_s, event, -1, 2},
            {u"cbxPeriod"_s, K::Combo, QRect(329, 104, 85, 20), LT, {}, event, 7},
            {u"chContinues"_s, K::Check, QRect(40, 193, 239, 20), LT, u"Event continues into next period:"_s, event,
             11},
            {u"chHidden"_s, K::Check, QRect(40, 248, 183, 20), LT, u"Hidden Event"_s, event, 14},
            {u"chTemporary"_s, K::Check, QRect(40, 268, 183, 20), LT, u"Temporary Event"_s, event, 15},
            {u"chCustom"_s, K::Check, QRect(40, 288, 183, 20), LT, u"Custom Event:"_s, event, 16},
            {u"txtCustom"_s, K::Edit, QRect(60, 312, 353, 22), LTR, {}, event, 17},
            {u"chChain"_s, K::Check, QRect(40, 173, 372, 20), LT, u"Event is continued from previous period"_s, event,
             10},
            {u"txtNextEvent"_s, K::Label, QRect(60, 213, 269, 30), 0, {}, event},
            {u"StaticText9"_s, K::Label, QRect(40, 350, 88, 17), LT, u"Attendance:"_s, event},
            {u"txtLiveCheck"_s, K::Edit, QRect(140, 350, 273, 22), LTR, {}, event, 19},
            {u"lblWarnings"_s, K::Label, QRect(235, 255, 177, 45), LT, u"Meds Prepared!"_s, event, 20},
            {u"lblEventDate"_s, K::Label, QRect(160, 135, 253, 20), LT, {}, event, 9},
            {u"EvQualColor"_s, K::Custom, QRect(40, 408, 20, 20), LB, {}, event, 22, -1, MakeStrip},
            {u"lblQualityInfo"_s, K::Label, QRect(70, 408, 344, 20), LRB, {}, event, 23},
            {u"chSecretSignup"_s, K::Check, QRect(40, 380, 373, 20), LT,
             u"Secret Signup - do not include with signups"_s, event, 21},
            {u"cmdEditContinued"_s, K::Button, QRect(341, 204, 80, 22), TR, u"Edit..."_s, event, 13},
            {u"cmdGetEventDate"_s, K::Custom, QRect(119, 130, 36, 36), LT, {}, event, 8, -1, MakeToolButton},

            // ---- the bunk page
            {u"RectUpdateBunk"_s, K::Custom, QRect(40, 380, 157, 51), LRB, {}, bunks, -1, -1, MakeStrip},
            {u"UpdateInfoBunk"_s, K::Label, QRect(45, 388, 145, 34), LRB, {}, bunks},
            {u"lstBunks"_s, K::List, QRect(40, 54, 157, 297), AnchorAll, {}, bunks, 19},
            {u"cmdAddBunks"_s, K::Button, QRect(225, 140, 80, 22), TR, u"Add"_s, bunks, 22},
            {u"cmdRemoveBunks"_s, K::Button, QRect(325, 140, 80, 22), TR, u"Remove"_s, bunks, 23},
            {u"lblBunks"_s, K::Label, QRect(40, 356, 157, 20), LB, u"0 <bunks>"_s, bunks},

            // ---- the Staff page
            {u"RectUpdateStaff"_s, K::Custom, QRect(40, 380, 157, 51), LRB, {}, staff, -1, -1, MakeStrip},
            {u"UpdateInfoStaff"_s, K::Label, QRect(46, 388, 145, 34), LRB, {}, staff},
            {u"lstStaff"_s, K::List, QRect(40, 54, 157, 297), AnchorAll, {}, staff, 0},
            {u"lblStaff"_s, K::Label, QRect(40, 356, 157, 20), LB, u"0 Staff"_s, staff},
            {u"cmdRemoveStaff"_s, K::Button, QRect(325, 140, 80, 22), TR, u"Remove"_s, staff, 6},
            {u"cmdAddStaff"_s, K::Button, QRect(225, 140, 80, 22), TR, u"Add"_s, staff, 5},
            {u"cmdFindStaff"_s, K::Button, QRect(225, 200, 80, 22), TR, u"Find"_s, staff, 9},
            {u"radStaffLevel"_s, K::Radio, QRect(225, 55, 100, 20), TR, u"Primary"_s, staff, 1, 1},
            {u"cmdUpdateStaff"_s, K::Button, QRect(225, 170, 80, 22), TR, u"Update"_s, staff, 7},
            {u"radStaffLevel"_s, K::Radio, QRect(225, 75, 100, 20), TR, u"Secondary"_s, staff, 2, 2},
            {u"radStaffLevel"_s, K::Radio, QRect(225, 95, 100, 20), TR, u"Assist"_s, staff, 3, 3},
            {u"chStaffFlagged"_s, K::Check, QRect(225, 115, 188, 20), TR, u"<flagged>"_s, staff, 4},
            {u"cmdRestoreStaff"_s, K::Button, QRect(325, 170, 80, 22), TR, u"Restore"_s, staff, 8},
            {u"cmdMissingStaff"_s, K::Button, QRect(225, 230, 80, 22), LT, u"Missing"_s, staff, 10},
            {u"cmdExtraStaff"_s, K::Button, QRect(325, 230, 80, 22), LT, u"Extra..."_s, staff, 29},

            // ---- the Campers page
            {u"RectUpdateCamper"_s, K::Custom, QRect(40, 372, 157, 65), LRB, {}, campers, -1, -1, MakeStrip},
            {u"UpdateInfoCamper"_s, K::Label, QRect(46, 378, 145, 55), LRB, {}, campers},
            {u"lstCampers"_s, K::List, QRect(40, 54, 157, 292), AnchorAll, {}, campers, 2},
            {u"lblCampers"_s, K::Label, QRect(40, 351, 157, 20), LB, u"0 Campers"_s, campers},
            {u"cmdRemoveCampers"_s, K::Button, QRect(320, 110, 90, 22), TR, u"Remove"_s, campers, 10},
            {u"cmdAddCampers"_s, K::Button, QRect(220, 110, 90, 22), TR, u"Add"_s, campers, 9},
            {u"radChoice"_s, K::Radio, QRect(291, 55, 40, 20), TR, u"1"_s, campers, 4, 1},
            {u"radChoice"_s, K::Radio, QRect(337, 55, 40, 20), TR, u"2"_s, campers, 5, 2},
            {u"radChoice"_s, K::Radio, QRect(380, 55, 40, 20), TR, u"3"_s, campers, 6, 3},
            {u"chHiddenCamper"_s, K::Check, QRect(225, 80, 88, 20), TR, u"Hidden"_s, campers, 7},
            {u"chShowHiddenCampers"_s, K::Check, QRect(225, 310, 197, 20), RB, u"Show Hidden Campers"_s, campers, 19},
            {u"cmdScanCampers"_s, K::Button, QRect(220, 230, 90, 22), TR, u"Scan"_s, campers, 16},
            {u"cmdUpdateCamper"_s, K::Button, QRect(220, 140, 90, 22), TR, u"Update"_s, campers, 11},
            {u"txtMinCampers"_s, K::Edit, QRect(250, 407, 33, 22), RB, {}, campers, 23},
            {u"txtTargetCampers"_s, K::Edit, QRect(299, 407, 33, 22), RB, {}, campers, 25},
            {u"txtMaxCampers"_s, K::Edit, QRect(347, 407, 33, 22), RB, {}, campers, 27},
            {u"StaticText7"_s, K::Label, QRect(331, 388, 64, 17), RB, u"Max"_s, campers},
            {u"StaticText8"_s, K::Label, QRect(235, 388, 64, 17), RB, u"Min"_s, campers},
            {u"StaticText6"_s, K::Label, QRect(287, 388, 56, 17), RB, u"Target"_s, campers},
            {u"StaticText1"_s, K::Label, QRect(225, 55, 51, 20), TR, u"Choice:"_s, campers, -1, 3},
            {u"cmdRestoreCamper"_s, K::Button, QRect(320, 140, 90, 22), TR, u"Restore"_s, campers, 12},
            // The scan field in its frame, shown while scanning.
            {scan, K::Custom, QRect(213, 264, 202, 38), RB, {}, campers, -1, -1, MakeCanvas},
            {u"txtScanCamper"_s, K::Edit, QRect(221, 272, 80, 22), 0, {}, scan, 0},
            {u"StaticText10"_s, K::Label, QRect(310, 273, 100, 20), 0, u"Ready to Scan"_s, scan, 1},
            {u"chNoShow"_s, K::Check, QRect(325, 80, 88, 20), TR, u"No-Show"_s, campers, 8},
            {u"cmdMissingCamper"_s, K::Button, QRect(220, 200, 90, 22), TR, u"Missing"_s, campers, 14},
            {u"cmdImport"_s, K::Button, QRect(320, 230, 90, 22), TR, u"Import"_s, campers, 17},
            {u"cmdRequests"_s, K::Button, QRect(220, 170, 90, 22), TR, u"Requests..."_s, campers, 13},
            {u"cmdExtraCamper"_s, K::Button, QRect(320, 200, 90, 22), TR, u"Extra..."_s, campers, 15},
            {u"segGender"_s, K::Custom, QRect(220, 342, 178, 24), RB, {}, campers, 20, -1, MakeGenderSelector},

            // ---- the Group page
            {u"lstGroup"_s, K::List, QRect(40, 56, 281, 256), AnchorAll, {}, group, 0},
            {u"cmdGroup"_s, K::Button, QRect(333, 267, 80, 22), RB, u"Group..."_s, group, 4},
            {u"cmdUngroup"_s, K::Button, QRect(333, 101, 80, 22), TR, u"Ungroup"_s, group, 1},
            {u"cmdRegroup"_s, K::Button, QRect(333, 136, 80, 22), TR, u"Regroup"_s, group, 2},
            {u"cmdEdit"_s, K::Button, QRect(333, 211, 80, 22), TR, u"Edit Event"_s, group, 3},
            {u"txtGroupEventInfo"_s, K::TextEdit, QRect(40, 324, 281, 72), LRB, {}, group, 6},
            {u"lblGroupLocked"_s, K::Label, QRect(85, 408, 117, 20), LB, u"Grouping Locked"_s, group, 8},
            {u"cmdAutoGroup"_s, K::Button, QRect(231, 407, 90, 22), RB, u"Auto Group"_s, group, 9},
            {u"slAutoGroupBunks"_s, K::Slider, QRect(333, 407, 80, 22), RB, {}, group, 10},
            {u"swGroupLocked"_s, K::Custom, QRect(40, 408, 35, 20), LB, {}, group, 7, -1, MakeSwitch},
            {u"cmdNewGroup"_s, K::Button, QRect(333, 56, 80, 22), TR, u"New Group"_s, group, 11},

            // ---- the Signup page
            {u"StaticText1"_s, K::Label, QRect(40, 85, 150, 20), LT, u"Signup Description:"_s, signup, 0, 4},
            {u"cbxSignupDesc"_s, K::Combo, QRect(202, 85, 211, 20), LTR, {}, signup, 1},
            {u"lblSignupUnits"_s, K::Label, QRect(43, 125, 154, 40), LTR, u"<unit>"_s, signup, 14},
            {u"cmdAddSignupUnits"_s, K::Button, QRect(220, 175, 80, 22), TR, u"Add"_s, signup, 15},
            {u"cmdRemoveSignupUnits"_s, K::Button, QRect(322, 175, 80, 22), TR, u"Remove"_s, signup, 16},
            {u"lstSignupUnits"_s, K::List, QRect(40, 175, 157, 253), AnchorAll, {}, signup, 18},
            {u"StaticText1"_s, K::Label, QRect(40, 54, 373, 20), LT,
             u"Signup Information for Precedence Event Types"_s, signup, 19, 5},
            {u"StaticText1"_s, K::Label, QRect(220, 322, 195, 106), LT,
             u"NOTE: Provide signup information for just one Event in each Event Group. This "
             u"information will not be copied to other events."_s,
             signup, 20, 6},

            // ---- the Notes page
            {u"cmdReplicateEven"_s, K::Button, QRect(74, 406, 95, 22), LB, u"Even Weeks"_s, notes, 5},
            {u"cmdReplcateOdd"_s, K::Button, QRect(74, 376, 95, 22), LB, u"Odd Weeks"_s, notes, 4},
            {u"cmdReplicateWeekly"_s, K::Button, QRect(74, 346, 95, 22), LB, u"Every Week"_s, notes, 3},
            {u"Label1"_s, K::Label, QRect(40, 321, 242, 20), LB, u"Replicate this event:"_s, notes, 2},
            {u"Label4"_s, K::Label, QRect(40, 54, 100, 20), LT, u"Notes:"_s, notes, 0},
            {u"txtNotes"_s, K::TextEdit, QRect(40, 74, 373, 200), AnchorAll, {}, notes, 1},
            {u"lblNotesLength"_s, K::Label, QRect(40, 280, 373, 20), LRB, u"0 / 2000 Characters"_s, notes, 6},

            // ---- beside the tab panel: the updated-by strip, Cancel, the group
            // and this-event commands and the change marks
            {u"RectUpdate"_s, K::Custom, QRect(471, 397, 157, 51), RB, {}, {}, 1, -1, MakeStrip},
            {u"UpdateInfo"_s, K::Label, QRect(477, 404, 145, 34), RB, {}, u"RectUpdate"_s, 0},
            {u"cmdCancel"_s, K::Button, QRect(650, 426, 70, 22), RB, u"Cancel"_s, {}, 9},
            {groupEvents, K::Group, QRect(445, 250, 275, 55), RB, u"All Events in Group for Weeks..."_s, {}, 10},
            {u"cmdOKGroup"_s, K::Button, QRect(602, 272, 100, 22), RB, u"OK Events"_s, groupEvents, 1},
            {u"cmdDeleteEventGroup"_s, K::Button, QRect(465, 272, 120, 22), RB, u"Delete Events"_s, groupEvents, 0},
            {marks, K::Group, QRect(445, 37, 275, 201), TR, u"Modify These Event Elements"_s, {}, 10},
            {u"chModActLoc"_s, K::Check, QRect(458, 56, 135, 20), LT, u"Activity / Location"_s, marks, 0},
            {u"chModEType"_s, K::Check, QRect(458, 76, 108, 20), LT, u"Event Type"_s, marks, 1},
            {u"chModWeek"_s, K::Check, QRect(458, 96, 100, 20), LT, u"Week"_s, marks, 2},
            {u"chModDay"_s, K::Check, QRect(458, 116, 100, 20), LT, u"Day of Week"_s, marks, 3},
            {u"chModPeriod"_s, K::Check, QRect(458, 156, 100, 20), LT, u"Period"_s, marks, 5},
            {u"chModContinues"_s, K::Check, QRect(458, 176, 100, 20), LT, u"Continues"_s, marks, 6},
            {u"chModHidden"_s, K::Check, QRect(458, 196, 100, 20), LT, u"Hidden"_s, marks, 7},
            {u"chModTemporary"_s, K::Check, QRect(458, 216, 113, 20), LT, u"Temporary"_s, marks, 8},
            {u"chModBunks"_s, K::Check, QRect(596, 56, 100, 20), TR, u"<bunks>"_s, marks, 9},
            {u"chModStaff"_s, K::Check, QRect(596, 76, 100, 20), TR, u"Staff"_s, marks, 10},
            {u"chModCampers"_s, K::Check, QRect(596, 96, 100, 20), TR, u"Campers"_s, marks, 11},
            {u"chModGender"_s, K::Check, QRect(596, 116, 100, 20), TR, u"Gender"_s, marks, 12},
            {u"chModSecretSignup"_s, K::Check, QRect(596, 186, 120, 20), TR, u"Secret Signup"_s, marks, 16},
            {u"Label2"_s, K::Label, QRect(618, 136, 80, 30), LT, u"Min / Target / Max"_s, marks, 14},
            {u"chModMinMaxTarget"_s, K::Check, QRect(596, 136, 20, 20), TR, {}, marks, 13},
            {u"chModLocked"_s, K::Check, QRect(596, 166, 102, 20), TR, u"Group Lock"_s, marks, 15},
            {u"chModNotes"_s, K::Check, QRect(596, 206, 100, 20), LT, u"Notes"_s, marks, 17},
            {u"chModDayOfCamp"_s, K::Check, QRect(458, 136, 100, 20), LT, u"Date"_s, marks, 4},
            {thisEvent, K::Group, QRect(445, 330, 275, 55), RB, u"This Event"_s, {}, 11},
            {u"cmdDelete"_s, K::Button, QRect(458, 353, 75, 22), RB, u"Delete"_s, thisEvent, 0},
            {u"cmdApply"_s, K::Button, QRect(547, 353, 75, 22), RB, u"Apply"_s, thisEvent, 2},
            {u"cmdOK"_s, K::Button, QRect(636, 354, 75, 22), RB, u"OK"_s, thisEvent, 1},
        }};
    return design;
}

// ---------------------------------------------------------------- opening

frmEvent::frmEvent(QWidget* parent)
    : QWidget(parent),
      Form(this, DesignTable()),
      changes_(model_, this, [this] {
          // The work is put off to the next turn of the event loop, so it does not run inside the
          // notification that announced the change. Passing this as the timer's context drops the
          // call if the window is destroyed first. An inactive window does nothing here;
          // activation reaches Event_Activate through changeEvent().
          if (isActiveWindow()) QTimer::singleShot(0, this, [this] { TakeChangesMadeElsewhere(); });
      })
{
    // Closing the window also deletes it, so an editor must be created with new, as OpenEditor()
    // does, and must not be deleted again by whoever opened it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Naming the hints one by one replaces Qt's default set. The maximize button is not among
    // them, and Qt::Window keeps the editor a window of its own even when it is given a parent.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Fetching comes first because the setUp and connect methods below dereference the members it
    // fills. A control that is absent from the table ends construction here with an exception.
    fetchControls();
    setUpEventPage();
    setUpTicketPages();
    setUpGroupSignupAndNotesPages();
    setUpSideControls();
    // Handlers, once every control has its settings.
    connectHandlersEventPage();
    connectHandlersTicketPages();
    connectHandlersGroupSignupAndNotesPages();
    connectHandlersSideControls();
}

frmEvent::~frmEvent() = default;

frmEvent* frmEvent::OpenEditor(qint64 eventId)
{
    // The window has no parent and frees itself on closing, so the returned pointer is good only
    // as long as the window is open. A caller who keeps it needs a guard such as QPointer.
    auto* window = new frmEvent;
    // show() delivers the show event before it returns, so Event_Open runs while EventID has not
    // yet received eventId. Whatever depends on the event belongs in UpdateForm(), which is called
    // after the assignment.
    window->show();
    window->EventID = eventId;
    window->UpdateForm();
    return window;
}

void frmEvent::RegisterEditorOpener()
{
    // Hands Events a function that opens this editor, so code can ask for an editor by event id
    // without including this class. The pointer from OpenEditor() is dropped on purpose, as the
    // window manages its own lifetime.
    Events::SetEventEditorOpener([](qint64 eventId) { OpenEditor(eventId); });
}

// ---------------------------------------------------------------- the controls' settings

void frmEvent::fetchControls()
{
// Expands to one assignment per entry of the control list. An entry (QCheckBox, chHidden) becomes
// chHidden_ = Fetched<QCheckBox>(*this, "chHidden"), so the entry's name must equal the name in
// the design table letter for letter, and its type must fit the control built there.
#define BRELLWICK_FETCH_CONTROL(Type, name) name##_ = Fetched<Type>(*this, QStringLiteral(#name));
    BRELLWICK_EVENT_CONTROLS(BRELLWICK_FETCH_CONTROL)
#undef BRELLWICK_FETCH_CONTROL
    lblGroupLocked_ = Fetched<QLabel>(*this, QStringLiteral("lblGroupLocked"));
    swGroupLocked_ = Fetched<SwitchButton>(*this, QStringLiteral("swGroupLocked"));
    segGender_ = Fetched<SegmentedSelector>(*this, QStringLiteral("segGender"));
}

// The tab bar, the event's placement, its flags and the quality light.
void frmEvent::setUpEventPage()
{
    // The seven tabs share the panel's 413 pixels without scrolling (the Form
    // gives them narrow tabs, ui/controls/TabPanels.h).
    tabEvent_->setUsesScrollButtons(false);
    // Index 0 is the Event page, the first page row in the design table, so the window opens there
    // whatever the tab widget selected while its pages were added.
    tabEvent_->setCurrentIndex(0);

    // cbxSignupDesc_ is not in this list, so the typing and completion set up here do not apply to
    // it.
    for (QComboBox* combo : {cbxWeek_, cbxDay_, cbxEType_, cbxActLoc_, cbxPeriod_}) TypeToPick(combo);
    chHidden_->setToolTip(QStringLiteral("Event remains in the system but hidden from all schedules.  Useful for "
                                         "removing things that you might need later - just unhide it."));
    chTemporary_->setToolTip(QStringLiteral("Use this for events that will not occur next year. There is an easy "
                                            "way to delete all temporary events."));
    WhiteField(txtCustom_);
    chChain_->setEnabled(false);  // shows a state the user cannot change
    txtNextEvent_->setWordWrap(true);
    txtNextEvent_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WhiteField(txtLiveCheck_);
    // Read-only rather than disabled: the user cannot change the text but can still select and
    // copy it.
    txtLiveCheck_->setReadOnly(true);

    lblWarnings_->setAlignment(Qt::AlignCenter);
    lblWarnings_->setWordWrap(true);
    // The font is copied, changed and set back, so only the weight differs from the font the label
    // already had.
    QFont bold = lblWarnings_->font();
    bold.setBold(true);
    lblWarnings_->setFont(bold);
    Controls::SetTextColour(lblWarnings_, Controls::ToneColour(Controls::Tone::Warning, lblWarnings_->palette()));
    // The design table already gives this label the caption "Meds Prepared!", so it has to start
    // hidden or every newly opened editor would show the warning.
    lblWarnings_->hide();
    lblEventDate_->setAlignment(Qt::AlignCenter);
    EvQualColor_->SetBorderWidth(0);
    chSecretSignup_->setToolTip(QStringLiteral("If checked, do not display this event in the online signup system."));
    // The click is wired later all the same, but a disabled button emits no clicked signal, so the
    // handler cannot run from it until the button is enabled.
    cmdEditContinued_->setEnabled(false);
    cmdGetEventDate_->setIcon(QIcon(Picture(QStringLiteral("calendardate"))));
    // In the 36 by 36 button of the design table, an icon of 30 leaves 3 pixels free on each side.
    cmdGetEventDate_->setIconSize(QSize(30, 30));
    cmdGetEventDate_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// The bunk, staff and camper pages: their lists, updated-by texts, camper
// limits and the scan frame.
void frmEvent::setUpTicketPages()
{
    // The fourth such text, UpdateInfo_ beside the tab panel, gets the same treatment in
    // setUpSideControls().
    for (QLabel* info : {UpdateInfoBunk_, UpdateInfoStaff_, UpdateInfoCamper_}) InfoText(info);
    for (QListWidget* list : {lstBunks_, lstStaff_, lstCampers_}) RowList(list, false);
    lstCampers_->setToolTip(QStringLiteral("Right-click to copy camper names"));
    // Under this policy Qt emits customContextMenuRequested for a right click.
    // connectHandlersTicketPages() builds the menu from that signal, so with the default policy
    // the menu would never appear.
    lstCampers_->setContextMenuPolicy(Qt::CustomContextMenu);

    for (QLineEdit* limit : {txtMinCampers_, txtTargetCampers_, txtMaxCampers_}) {
        WhiteField(limit);
        limit->setAlignment(Qt::AlignCenter);
        limit->installEventFilter(this);  // leaving the field raises its handler
    }
    for (QLabel* heading : {StaticText7_, StaticText8_, StaticText6_}) {
        heading->setAlignment(Qt::AlignCenter);
        QFont font = heading->font();
        font.setUnderline(true);
        heading->setFont(font);
    }

    // A click on the frame must not take the keyboard focus from the scan field inside it, because
    // losing the focus raises txtScanCamper_LostFocus through eventFilter().
    cvScan_->setFocusPolicy(Qt::NoFocus);
    // The scan field and its "Ready to Scan" label are children of this frame, so hiding or
    // showing the frame hides or shows them too.
    cvScan_->hide();
    WhiteField(txtScanCamper_);
    txtScanCamper_->installEventFilter(this);  // its keys and leaving it raise its handlers
    StaticText10_->setAlignment(Qt::AlignCenter);
}

void frmEvent::setUpGroupSignupAndNotesPages()
{
    RowList(lstGroup_, true);
    // This button is both disabled and hidden. Its click is wired like the others, but both
    // settings have to be undone before a user can press it.
    cmdGroup_->setEnabled(false);
    cmdGroup_->hide();
    cmdUngroup_->setToolTip(QStringLiteral("Remove selected events from this group"));
    // Ungroup and Regroup act on the rows selected in lstGroup_, and a window that has just been
    // built has none, so both start disabled.
    cmdUngroup_->setEnabled(false);
    cmdRegroup_->setToolTip(QStringLiteral("Move selected events to a new group"));
    cmdRegroup_->setEnabled(false);
    txtGroupEventInfo_->setReadOnly(true);
    txtGroupEventInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtGroupEventInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WhiteField(txtGroupEventInfo_);
    slAutoGroupBunks_->setOrientation(Qt::Horizontal);
    // Three positions, 1 to 3, starting in the middle. Setting the range and the value can emit
    // valueChanged, which reaches no handler here only because the wiring is done after the setUp
    // methods.
    slAutoGroupBunks_->setRange(1, 3);
    slAutoGroupBunks_->setValue(2);
    slAutoGroupBunks_->setSingleStep(1);
    // Qt's default page step of 10 would jump from one end of this short range to the other; a
    // step of 1 keeps position 2 reachable with the page keys and by clicking the groove.
    slAutoGroupBunks_->setPageStep(1);
    slAutoGroupBunks_->setTickPosition(QSlider::NoTicks);
    // With tracking on, valueChanged comes for each position passed while the handle is dragged,
    // not just on release, so slAutoGroupBunks_ValueChanged can run several times in one drag.
    slAutoGroupBunks_->setTracking(true);
    swGroupLocked_->SetTwoWay(false);
    swGroupLocked_->SetDrawOvalWhenOff(true);
    // Operating the switch with the mouse leaves the keyboard focus where it was, and the Tab key
    // passes it by.
    swGroupLocked_->setFocusPolicy(Qt::NoFocus);
    swGroupLocked_->setAttribute(Qt::WA_TranslucentBackground);
    cmdNewGroup_->setToolTip(QStringLiteral("Create a new group for this event"));

    lblSignupUnits_->setWordWrap(true);
    RowList(lstSignupUnits_, false);
    // The numbers 5 and 6 are the set indexes of two Signup rows in the design table: the heading
    // about precedence event types and the long NOTE. Both results are used directly, so these
    // rows must keep their indexes, or the numbers here must change with them.
    QLabel* precedence = StaticText1(5);
    precedence->setAlignment(Qt::AlignCenter);
    QLabel* note = StaticText1(6);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // These three and their heading Label1_ form one block of the Notes page. They are hidden
    // together so that no heading is left standing over an empty space.
    for (QPushButton* replicate : {cmdReplicateEven_, cmdReplcateOdd_, cmdReplicateWeekly_}) {
        replicate->setEnabled(false);
        replicate->hide();
    }
    Label1_->hide();
    // Accepting rich text keeps the formatting of pasted text, so the content of the notes may be
    // more than plain characters.
    txtNotes_->setAcceptRichText(true);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    txtNotes_->setTabChangesFocus(true);
    txtNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This replaces the standard edit menu of QTextEdit. The menu shown instead is built in
    // connectHandlersGroupSignupAndNotesPages(), which depends on the signal this policy enables.
    txtNotes_->setContextMenuPolicy(Qt::CustomContextMenu);
    WhiteField(txtNotes_);
}

void frmEvent::setUpSideControls()
{
    InfoText(UpdateInfo_);
    // The five commands that act on events start disabled, and Cancel is left out so that the
    // window can be dismissed. While cmdOK_ is disabled, the Return key does nothing either, since
    // keyPressEvent() checks it.
    for (QPushButton* command : {cmdOKGroup_, cmdDeleteEventGroup_, cmdDelete_, cmdApply_, cmdOK_})
        command->setEnabled(false);
    // Qt lets Return press the default button only inside a QDialog, and this window is a plain
    // QWidget. The setting therefore affects how the button is drawn, while the key itself is
    // handled in keyPressEvent().
    cmdOK_->setDefault(true);
    Label2_->setToolTip(QStringLiteral("Min / Target / Max"));
    // This label serves as the caption of chModMinMaxTarget, whose own caption is empty and whose
    // box ends at x 616, two pixels before the label begins. The text needs wrapping to fit the
    // label's 80 pixels.
    Label2_->setWordWrap(true);
}

// ---------------------------------------------------------------- the handlers' wiring

void frmEvent::connectHandlersEventPage()
{
    // These handlers take the combo box and the row, so they are connected by this helper instead
    // of Wire. The signal also comes when code changes the row, and item is -1 when the combo box
    // is emptied or its selection is cleared, so a handler must accept -1 before using it as a
    // row.
    auto comboHandler = [this](QComboBox* combo, void (frmEvent::*handler)(QComboBox*, int)) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, handler](int item) { Raise([&] { (this->*handler)(combo, item); }); });
    };
    comboHandler(cbxWeek_, &frmEvent::cbxWeek_SelectionChanged);
    comboHandler(cbxDay_, &frmEvent::cbxDay_SelectionChanged);
    comboHandler(cbxEType_, &frmEvent::cbxEType_SelectionChanged);
    comboHandler(cbxActLoc_, &frmEvent::cbxActLoc_SelectionChanged);
    comboHandler(cbxPeriod_, &frmEvent::cbxPeriod_SelectionChanged);
    // toggled is emitted whenever the state changes, also through setChecked() in code, but not
    // when the same state is set again. Filling the form can therefore raise these handlers just
    // as a click does. chChain_ has no handler, as the user cannot change it.
    Wire(chContinues_, &QCheckBox::toggled, &frmEvent::chContinues_Action);
    Wire(chHidden_, &QCheckBox::toggled, &frmEvent::chHidden_Action);
    Wire(chTemporary_, &QCheckBox::toggled, &frmEvent::chTemporary_Action);
    Wire(chCustom_, &QCheckBox::toggled, &frmEvent::chCustom_Action);
    // textChanged differs from textEdited in that it also fires when code sets the text, so
    // loading an event with another custom text raises this handler as well.
    Wire(txtCustom_, &QLineEdit::textChanged, &frmEvent::txtCustom_TextChange);
    Wire(chSecretSignup_, &QCheckBox::toggled, &frmEvent::chSecretSignup_Action);
    Wire(cmdEditContinued_, &QPushButton::clicked, &frmEvent::cmdEditContinued_Action);
    Wire(cmdGetEventDate_, &QToolButton::clicked, &frmEvent::cmdGetEventDate_Pressed);
}

void frmEvent::connectHandlersTicketPages()
{
    // The signal comes once per change of the selection, however many rows it covers, and also
    // when code selects rows or clears the selection. The handler has to read the current
    // selection from the list.
    Wire(lstBunks_, &QListWidget::itemSelectionChanged, &frmEvent::lstBunks_Change);
    Wire(cmdAddBunks_, &QPushButton::clicked, &frmEvent::cmdAddBunks_Action);
    Wire(cmdRemoveBunks_, &QPushButton::clicked, &frmEvent::cmdRemoveBunks_Action);

    Wire(lstStaff_, &QListWidget::itemSelectionChanged, &frmEvent::lstStaff_Change);
    Wire(cmdRemoveStaff_, &QPushButton::clicked, &frmEvent::cmdRemoveStaff_Action);
    Wire(cmdAddStaff_, &QPushButton::clicked, &frmEvent::cmdAddStaff_Action);
    Wire(cmdFindStaff_, &QPushButton::clicked, &frmEvent::cmdFindStaff_Action);
    Wire(cmdUpdateStaff_, &QPushButton::clicked, &frmEvent::cmdUpdateStaff_Action);
    Wire(cmdRestoreStaff_, &QPushButton::clicked, &frmEvent::cmdRestoreStaff_Action);
    Wire(cmdMissingStaff_, &QPushButton::clicked, &frmEvent::cmdMissingStaff_Action);
    Wire(cmdExtraStaff_, &QPushButton::clicked, &frmEvent::cmdExtraStaff_Action);
    Wire(chStaffFlagged_, &QCheckBox::toggled, &frmEvent::chStaffFlagged_Action);
    // A radio button raises its handler when it becomes the chosen one.
    auto chosenHandler = [this](QRadioButton* member, void (frmEvent::*handler)(QRadioButton*)) {
        // Moving the choice emits toggled twice, once for the button that goes off and once for
        // the one that comes on. Going from Primary to Secondary, the false from member 1 is
        // ignored and the true from member 2 raises the handler, so it runs once with the new
        // choice.
        connect(member, &QRadioButton::toggled, this, [this, member, handler](bool on) {
            if (on) Raise([&] { (this->*handler)(member); });
        });
    };
    // The levels 1 to 3 are the set indexes in the design table: Primary, Secondary and Assist.
    for (qint64 level = 1; level <= 3; ++level) chosenHandler(radStaffLevel(level), &frmEvent::radStaffLevel_Action);

    Wire(lstCampers_, &QListWidget::itemSelectionChanged, &frmEvent::lstCampers_Change);
    connect(lstCampers_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu lives on the stack until the lambda ends. The chosen action may belong to it,
        // so the action has to be handled before this scope is left and must not be kept
        // afterwards.
        QMenu menu;
        // A false result from the handler means there is no menu to show, and the right click ends
        // here without effect.
        if (!Raise([&] { return lstCampers_ConstructContextualMenu(lstCampers_, &menu, at.x(), at.y()); })) return;
        // For a scrolling list, Qt reports the position relative to the viewport, not to the list
        // with its frame, so it is the viewport that must map it to the screen. A null result
        // means that no entry was chosen, and the second handler is not called.
        if (QAction* chosen = PopupMenu(menu, lstCampers_->viewport()->mapToGlobal(at)))
            Raise([&] { return lstCampers_ContextualMenuAction(lstCampers_, chosen); });
    });
    Wire(cmdRemoveCampers_, &QPushButton::clicked, &frmEvent::cmdRemoveCampers_Action);
    Wire(cmdAddCampers_, &QPushButton::clicked, &frmEvent::cmdAddCampers_Action);
    // Qt makes radio buttons exclusive among those with the same parent. These three sit on the
    // Campers page and the staff levels on the Staff page, so choosing in one set leaves the other
    // alone.
    for (qint64 choice = 1; choice <= 3; ++choice) chosenHandler(radChoice(choice), &frmEvent::radChoice_Action);
    Wire(chHiddenCamper_, &QCheckBox::toggled, &frmEvent::chHiddenCamper_Action);
    Wire(chShowHiddenCampers_, &QCheckBox::toggled, &frmEvent::chShowHiddenCampers_Action);
    Wire(chNoShow_, &QCheckBox::toggled, &frmEvent::chNoShow_Action);
    Wire(cmdScanCampers_, &QPushButton::clicked, &frmEvent::cmdScanCampers_Action);
    Wire(cmdUpdateCamper_, &QPushButton::clicked, &frmEvent::cmdUpdateCamper_Action);
    Wire(cmdRestoreCamper_, &QPushButton::clicked, &frmEvent::cmdRestoreCamper_Action);
    Wire(cmdMissingCamper_, &QPushButton::clicked, &frmEvent::cmdMissingCamper_Action);
    Wire(cmdImport_, &QPushButton::clicked, &frmEvent::cmdImport_Action);
    Wire(cmdRequests_, &QPushButton::clicked, &frmEvent::cmdRequests_Action);
    Wire(cmdExtraCamper_, &QPushButton::clicked, &frmEvent::cmdExtraCamper_Action);
    // Connected by hand because the handler wants the selector itself as well as the index of the
    // pressed segment.
    connect(segGender_, &SegmentedSelector::Pressed, this,
            [this](int index) { Raise([&] { segGender_Pressed(segGender_, index); }); });
    // The limit fields' lost focus and the scan field's keys come through eventFilter.
    cvScan_->Paint = [this](QPainter& g) { Raise([&] { cvScan_Paint(cvScan_, g, {cvScan_->rect()}); }); };
}

void frmEvent::connectHandlersGroupSignupAndNotesPages()
{
    Wire(lstGroup_, &QListWidget::itemSelectionChanged, &frmEvent::lstGroup_Change);
    Wire(cmdGroup_, &QPushButton::clicked, &frmEvent::cmdGroup_Action);
    Wire(cmdUngroup_, &QPushButton::clicked, &frmEvent::cmdUngroup_Action);
    Wire(cmdRegroup_, &QPushButton::clicked, &frmEvent::cmdRegroup_Action);
    Wire(cmdEdit_, &QPushButton::clicked, &frmEvent::cmdEdit_Action);
    Wire(cmdAutoGroup_, &QPushButton::clicked, &frmEvent::cmdAutoGroup_Action);
    // With tracking switched on in setUpGroupSignupAndNotesPages(), this handler follows the
    // handle during a drag and should stay quick.
    Wire(slAutoGroupBunks_, &QSlider::valueChanged, &frmEvent::slAutoGroupBunks_ValueChanged);
    Wire(swGroupLocked_, &SwitchButton::Action, &frmEvent::swGroupLocked_Action);
    Wire(cmdNewGroup_, &QPushButton::clicked, &frmEvent::cmdNewGroup_Action);

    Wire(cbxSignupDesc_, &QComboBox::currentIndexChanged, &frmEvent::cbxSignupDesc_Change);
    Wire(cmdAddSignupUnits_, &QPushButton::clicked, &frmEvent::cmdAddSignupUnits_Action);
    Wire(cmdRemoveSignupUnits_, &QPushButton::clicked, &frmEvent::cmdRemoveSignupUnits_Action);

    // The three replicate buttons are wired although they start hidden and disabled, so showing
    // and enabling them is enough to bring their handlers into use.
    Wire(cmdReplicateEven_, &QPushButton::clicked, &frmEvent::cmdReplicateEven_Action);
    Wire(cmdReplcateOdd_, &QPushButton::clicked, &frmEvent::cmdReplcateOdd_Action);
    Wire(cmdReplicateWeekly_, &QPushButton::clicked, &frmEvent::cmdReplicateWeekly_Action);
    // QTextEdit emits this for changes of formatting too, and when code loads the notes, so the
    // handler running does not prove that the user typed something.
    Wire(txtNotes_, &QTextEdit::textChanged, &frmEvent::txtNotes_TextChanged);
    // The same two steps as for the camper list: the first handler fills the menu and may decline
    // by returning false, the second gets the chosen entry. The menu must outlive the second call.
    connect(txtNotes_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        if (!Raise([&] { return txtNotes_ConstructContextualMenu(txtNotes_, &menu, at.x(), at.y()); })) return;
        if (QAction* chosen = PopupMenu(menu, txtNotes_->viewport()->mapToGlobal(at)))
            Raise([&] { return txtNotes_ContextualMenuItemSelected(txtNotes_, chosen); });
    });
}

// Cancel and the group and this-event commands (the change marks have none).
void frmEvent::connectHandlersSideControls()
{
    // The Escape key clicks this button in keyPressEvent(), so mouse and keyboard share
    // cmdCancel_Action.
    Wire(cmdCancel_, &QPushButton::clicked, &frmEvent::cmdCancel_Action);
    Wire(cmdOKGroup_, &QPushButton::clicked, &frmEvent::cmdOKGroup_Action);
    Wire(cmdDeleteEventGroup_, &QPushButton::clicked, &frmEvent::cmdDeleteEventGroup_Action);
    Wire(cmdDelete_, &QPushButton::clicked, &frmEvent::cmdDelete_Action);
    Wire(cmdApply_, &QPushButton::clicked, &frmEvent::cmdApply_Action);
    // Return and Enter also arrive here, through the click() in keyPressEvent(), and only while
    // the button is enabled.
    Wire(cmdOK_, &QPushButton::clicked, &frmEvent::cmdOK_Action);
}

// ---------------------------------------------------------------- control sets

QLabel* frmEvent::StaticText1(qint64 index) const
{
    // The design table has members 0 to 6, spread over the Event, Campers and Signup pages. Other
    // indexes give nullptr.
    return SetMember<QLabel>(*this, QStringLiteral("StaticText1"), index);
}

QRadioButton* frmEvent::radChoice(qint64 index) const
{
    // Members 1 to 3 carry the captions 1 to 3, so the index equals the choice number. There is no
    // member 0; asking for it, as for an unset choice, gives nullptr.
    return SetMember<QRadioButton>(*this, QStringLiteral("radChoice"), index);
}

QRadioButton* frmEvent::radStaffLevel(qint64 index) const
{
    // The members start at 1, so a level of 0 or one above 3 gives nullptr and a caller with an
    // unchecked value must test the result.
    return SetMember<QRadioButton>(*this, QStringLiteral("radStaffLevel"), index);
}

// ---------------------------------------------------------------- window events

void frmEvent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again when a hidden or minimized window comes back. The flag lets
    // Event_Open run for the first one only.
    if (!opened_) {
        // Set before the call, so that a further show event arriving while Event_Open is still
        // running cannot start it a second time.
        opened_ = true;
        Event_Open();
    }
}

void frmEvent::closeEvent(QCloseEvent* event)
{
    // Event_Close runs while the window and its controls still exist. The base class then accepts
    // the event, so closing goes ahead, and the delete-on-close attribute set in the constructor
    // destroys the window afterwards.
    Event_Close();
    QWidget::closeEvent(event);
}

void frmEvent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when the window gains activation and when it loses it. The second test
    // lets only the gain through, so Event_Activate does not run when the user leaves the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
}

void frmEvent::keyPressEvent(QKeyEvent* event)
{
    // Only keys that the focused control did not consume get this far. Return in the notes starts
    // a new line there and does not press OK, and a key that eventFilter() takes from the scan
    // field does not arrive either.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Going through click() runs the same wiring as the mouse. With OK disabled, the key is
        // still accepted below, so it has no effect and is not passed on.
        if (cmdOK_->isEnabled()) cmdOK_->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        cmdCancel_->click();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool frmEvent::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on four fields: the three camper limits and the scan field. Their
    // events pass through here before the fields see them.
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut) {
        // The focus also leaves a field when the user switches to another window or a popup opens,
        // so these handlers can run without the user having moved to another control. Nothing is
        // returned here: the event goes on to the field, which needs it to end its own focus
        // state.
        if (watched == txtMinCampers_) Raise([&] { txtMinCampers_LostFocus(txtMinCampers_); });
        else if (watched == txtTargetCampers_) Raise([&] { txtTargetCampers_LostFocus(txtTargetCampers_); });
        else if (watched == txtMaxCampers_) Raise([&] { txtMaxCampers_LostFocus(txtMaxCampers_); });
        else if (watched == txtScanCamper_) Raise([&] { txtScanCamper_LostFocus(txtScanCamper_); });
    } else if (type == QEvent::KeyPress && watched == txtScanCamper_) {
        // The cast is valid because the event type has just been tested to be KeyPress.
        const auto* key = static_cast<QKeyEvent*>(event);
        // The handler works on characters, not key codes. Both Return keys are given fixed
        // characters so that it can tell the main key from the one on the keypad, which the text
        // Qt supplies need not do.
        QString text = key->text();
        // Return and Enter arrive as the characters 13 and 3.
        if (key->key() == Qt::Key_Return) text = QString(QChar(13));
        else if (key->key() == Qt::Key_Enter) text = QString(QChar(3));
        // Keys without text, such as Shift, skip the handler and go straight to the field. When
        // the handler returns true, the key ends here: the field does not insert it, and a Return
        // that finishes a scan does not reach keyPressEvent() and press OK. When it returns false,
        // the field treats the key as usual.
        if (!text.isEmpty() && Raise([&] { return txtScanCamper_KeyDown(txtScanCamper_, text); })) return true;
    }
    return QWidget::eventFilter(watched, event);
}
