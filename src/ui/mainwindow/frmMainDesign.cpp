// The main window's design table: every control with its kind, rectangle (in
// the content area at the design size of 870 by 468), anchors, caption,
// container and tab order, in the order the window makes them (a control made
// later lies above one made earlier). Kinds Qt has no plain class for (bevel
// buttons, canvases, rectangles, the scroll bar, the tab bar, the radio pair
// that knows its indexes) are made by the makers below.

#include "ui/mainwindow/frmMain.h"

#include "ui/app/Pictures.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QScrollBar>
#include <QToolButton>

namespace {

using Controls::AnchorAll;
using Controls::AnchorBottom;
using Controls::AnchorLeft;
using Controls::AnchorNone;
using Controls::AnchorRight;
using Controls::AnchorTop;
using Maker = std::function<QWidget*(QWidget* parent)>;

// What sets a bevel button apart.
enum BevelStyle : unsigned {
    // No bit is set, so this stands for the absence of the other styles and cannot be tested with
    // &. The others are single bits joined with |; a further one would take 1u << 3, that is 8.
    kPanel = 0,           // the selection panel's raised bevel
    kToolbar = 1u << 0,   // the toolbar's flat buttons
    // Needed wherever code sets the pressed state: Qt's setChecked does nothing on a button that
    // is not checkable, and ShowDatabaseSession calls it on tbMeals and tbHidden.
    kToggle = 1u << 1,    // each click turns it pressed or released
    kTakesFocus = 1u << 2,
};

// A button that shows a picture, with its tooltip; it takes no focus unless told.
Maker Bevel(const char* picture, const char* tooltip, unsigned style = kPanel)
{
    // The maker runs later, once for each button, so it keeps copies of its arguments. The
    // QLatin1String values only point at the characters: picture and tooltip must be string
    // literals, or other text that lives as long as the static design table.
    return [picture = QLatin1String(picture), tooltip = QLatin1String(tooltip), style](QWidget* parent) {
        auto* button = new QToolButton(parent);
        // The picture is fetched when the button is made, not when the table is built.
        button->setIcon(QIcon(Pictures::Get(picture)));
        button->setToolTip(tooltip);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Each test gives the bit or 0, which turns into true or false. tbPrinter passes kToolbar
        // | kToggle, 1 | 2 = 3: 3 & 1 is 1, so it is flat; 3 & 2 is 2, so it is checkable; 3 & 4
        // is 0, so it takes no focus.
        button->setAutoRaise(style & kToolbar);
        button->setCheckable(style & kToggle);
        // & binds tighter than ?:, so the bit test chooses the policy. With NoFocus a click leaves
        // the keyboard focus where it was, for instance in txtQuickMode, and Tab passes over the
        // button.
        button->setFocusPolicy(style & kTakesFocus ? Qt::StrongFocus : Qt::NoFocus);
        return static_cast<QWidget*>(button);
    };
}

// The border width can tie a rectangle to another entry: rectQuickMode's 5 matches cmdQuick, whose
// corner lies 159 - 154 = 5 pixels right of the frame's and 92 - 87 = 5 below it. Move the two
// together, and keep the button after the frame in the table or the frame covers it.
Maker Rectangle(QColor fill, QColor border, int borderWidth)
{
    // Captures by value, since the parameters are gone by the time the maker is called.
    return [=](QWidget* parent) {
        auto* rectangle = new RectangleShape(parent);
        rectangle->FillColor = fill;
        rectangle->BorderColor = border;
        rectangle->BorderWidth = borderWidth;
        return static_cast<QWidget*>(rectangle);
    };
}

// A drawing surface; the grid follows the mouse without a button held (the
// hover timer needs the moves) and shows white until it is drawn.
Maker Surface(bool grid)
{
    return [grid](QWidget* parent) {
        auto* canvas = new Controls::Canvas(parent);
        // Qt sends moves without a held button only while tracking is on. With false, as for
        // imgSmile and tbCanvas, they arrive only during a press.
        canvas->setMouseTracking(grid);
        if (grid) {
            // Qt fills the widget with its palette's Window colour before the paint event, so this
            // line and the white set below work only together.
            canvas->setAutoFillBackground(true);
            QPalette colours = canvas->palette();
            colours.setColor(QPalette::Window, Qt::white);
            canvas->setPalette(colours);
        }
        return static_cast<QWidget*>(canvas);
    };
}

// Makes one of the two controls named radCamper. As they share the name, the index tells them
// apart: 0 is the entry captioned Staff, 1 the one captioned Camper. Each entry also carries this
// number just before its maker, and the two must agree.
Maker RadioMember(qint64 index)
{
    // No button group is needed: Qt makes radio buttons with the same parent exclude each other,
    // and both entries name pagePeople as their container.
    return [index](QWidget* parent) { return static_cast<QWidget*>(new frmMain::radCamper_(index, parent)); };
}

// Takes no settings, so the table names this function itself as the maker, while Bevel and the
// others are called to return one. The range stays at Qt's default of 0 to 99.
QWidget* MakeScrollBar(QWidget* parent)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

// Sets colours and focus but connects nothing: Window() gives nullptr until SetWindow is called,
// and a drop reaches no handler until DropObject is set. Both are members of frmMain::tabMain_, so
// whoever holds the returned QWidget must cast it back first.
QWidget* MakeTabBar(QWidget* parent)
{
    auto* bar = new frmMain::tabMain_(parent);
    // The background colour first, then the tabs' own colours.
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    bar->setPalette(colours);
    // With this off, Qt does not paint the palette's grey by itself; the same grey is therefore
    // also given to the bar as BGColor, and the two should change together.
    bar->setAutoFillBackground(false);
    bar->BGColor = QColor(0xDD, 0xDD, 0xDD);
    bar->BGActiveColor = QColor(0xFF, 0xFF, 0xFF);
    bar->BorderColor = QColor(0x75, 0x75, 0x75);
    bar->TextColor = QColor(0x00, 0x00, 0x00);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setAttribute(Qt::WA_MacShowFocusRect, false);
    return bar;
}

}  // namespace

// Gives every caller the same table. An entry holds a control's description, with a maker for the
// custom kinds, but never a widget, so each window can build its own controls from it. The order
// of entries matters twice: a container stands before what it holds, and later entries lie on top.
// Rectangle3, the last one, thus covers the top 5 pixel rows of Grid, as both start at y 209.
const FormDesign& frmMain::DesignTable()
{
    using K = ControlKind;
    // The entries and makers copy these local values, so the table does not depend on them once it
    // is built.
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor orange(0xFF, 0x80, 0x00);
    const unsigned leftTop = AnchorLeft | AnchorTop;
    // For controls that reach to the right margin. tabEventInfo ends at 387 + 473 = 860 and
    // tabMain at 10 + 850 = 860, both 10 pixels short of the design width of 870.
    const unsigned across = AnchorLeft | AnchorTop | AnchorRight;
    // A page's name serves as its own entry's name and as the container of its controls, so one
    // constant keeps the two alike. This page must stay the first of tabSelector:
    // ShowDatabaseSession writes the plural bunk word on tab 0 and treats index 0 as the page
    // whose list it has already filled.
    const QString bunks = QStringLiteral("pageBunks");
    const QString people = QStringLiteral("pagePeople");
    const QString activities = QStringLiteral("pageActivities");
    const QString sets = QStringLiteral("pageSets");
    const QString canvas = QStringLiteral("tbCanvas");
    // Built on the first call only. Rectangles count from the content area's corner even inside a
    // container: cmdSelectBunk at (20, 90) lies 10 pixels right of and 33 below the corner of
    // tabSelector at (10, 57), so moving a container means changing the entries of its contents
    // too.
    static const FormDesign design{
        QStringLiteral("frmMain"),
        QStringLiteral("Brellwick"),
        QSize(870, 468),
        QSize(830, 350),
        QSize(32000, 32000),
        {
            // ---- week navigation, the progress bar and the selection panel
            {QStringLiteral("cmdPrevWeek"), K::Custom, QRect(295, 141, 35, 35), AnchorNone, {}, {}, 14, -1,
             Bevel("LeftArrow16", "Previous Week")},
            {QStringLiteral("cmdNextWeek"), K::Custom, QRect(340, 141, 35, 35), AnchorNone, {}, {}, 13, -1,
             Bevel("RightArrow16", "Next Week")},
            // Hidden; its bottom edge is the window's, with the status line's.
            {QStringLiteral("pbarMain"), K::Progress, QRect(738, 448, 132, 20), AnchorRight | AnchorBottom, {}, {}, 3},
            {QStringLiteral("tabSelector"), K::Tabs, QRect(10, 57, 273, 119), leftTop, {}, {}, 5},
            {bunks, K::Page, {}, AnchorNone, QStringLiteral("<bunks>"), QStringLiteral("tabSelector")},
            {people, K::Page, {}, AnchorNone, QStringLiteral("People"), QStringLiteral("tabSelector")},
            {activities, K::Page, {}, AnchorNone, QStringLiteral("Activities"), QStringLiteral("tabSelector")},
            {sets, K::Page, {}, AnchorNone, QStringLiteral("Sets"), QStringLiteral("tabSelector")},
            {QStringLiteral("cbxSelectBunk"), K::Combo, QRect(20, 125, 175, 20), AnchorNone, {}, bunks, 1},
            {QStringLiteral("cmdSelectPeople"), K::Button, QRect(20, 90, 80, 22), AnchorNone, QStringLiteral("Select"),
             people, 1},
            {QStringLiteral("cmdSelectActLoc"), K::Button, QRect(20, 90, 80, 22), AnchorNone, QStringLiteral("Select"),
             activities, 0},
            {QStringLiteral("chAllEvents"), K::Check, QRect(20, 114, 220, 20), AnchorNone,
             QStringLiteral("All Events on this Location"), activities, 3},
            {QStringLiteral("cmdSelectBunk"), K::Button, QRect(20, 90, 80, 22), AnchorNone, QStringLiteral("Select"),
             bunks, 0},
            {QStringLiteral("cmdFace"), K::Custom, QRect(115, 92, 33, 48), AnchorNone, {}, people, 5, -1,
             Bevel("userImage", "Show person's record")},
            {QStringLiteral("radCamper"), K::Custom, QRect(25, 118, 85, 20), AnchorNone, QStringLiteral("Staff"), people,
             7, 0, RadioMember(0)},
            {QStringLiteral("radCamper"), K::Custom, QRect(25, 138, 85, 20), AnchorNone, QStringLiteral("Camper"),
             people, 8, 1, RadioMember(1)},
            {QStringLiteral("txtQuickMode"), K::Edit, QRect(115, 145, 160, 20), AnchorNone, {}, people, 9},
            {QStringLiteral("cmdActLocSched"), K::Button, QRect(121, 90, 80, 22), AnchorNone,
             QStringLiteral("Schedule"), activities, 1},
            {QStringLiteral("cmdBunk"), K::Custom, QRect(202, 92, 38, 48), AnchorNone, {}, people, 10, -1,
             Bevel("staff_follow", "<schedule with bunk>")},
            {QStringLiteral("slLevel"), K::Slider, QRect(245, 92, 30, 48), leftTop, {}, people, 11},
            {QStringLiteral("chExcludeNoStaff"), K::Check, QRect(20, 150, 220, 20), AnchorNone,
             QStringLiteral("Exclude \"Staff not Required\""), activities, 5},
            {QStringLiteral("cmdLiveBunkActSum"), K::Custom, QRect(222, 90, 46, 22), leftTop, {}, activities, 2, -1,
             Bevel("gridflat", "", kTakesFocus)},
            {QStringLiteral("cmdFindTime"), K::Button, QRect(140, 90, 125, 22), AnchorNone,
             QStringLiteral("Find Time"), bunks, 2},
            // Behind cmdQuick: its 5-pixel border frames the button.
            {QStringLiteral("rectQuickMode"), K::Custom, QRect(154, 87, 43, 57), leftTop, {}, people, 12, -1,
             Rectangle(white, orange, 5)},
            {QStringLiteral("cmdQuick"), K::Custom, QRect(159, 92, 33, 48), AnchorNone, {}, people, 6, -1,
             Bevel("bolt", "Lightning mode", kToggle)},
            // In cmdBunk's place; the People page shows one of the two.
            {QStringLiteral("cmdSignups"), K::Custom, QRect(202, 92, 38, 48), AnchorNone, {}, people, 13, -1,
             Bevel("signup", "Show signup requests")},
            {QStringLiteral("cmdFindTimeAct"), K::Button, QRect(230, 90, 40, 22), AnchorNone,
             QStringLiteral("Find Time"), bunks, 3},
            {QStringLiteral("chAllDept"), K::Check, QRect(20, 132, 220, 20), AnchorNone,
             QStringLiteral("All Events in this Department"), activities, 4},
            {QStringLiteral("cbxSelectEType"), K::Combo, QRect(100, 95, 170, 20), AnchorNone, {}, sets, 0},
            {QStringLiteral("cmdEditAct"), K::Custom, QRect(243, 137, 30, 30), leftTop, {}, activities, 6, -1,
             Bevel("pencil_24", "Edit Activity", kTakesFocus)},
            {QStringLiteral("cbxSelectDept"), K::Combo, QRect(100, 130, 170, 20), AnchorNone, {}, sets, 1},
            {QStringLiteral("Label1"), K::Label, QRect(20, 95, 80, 20), leftTop, QStringLiteral("Event Type:"), sets, 2},
            {QStringLiteral("Label2"), K::Label, QRect(20, 130, 80, 20), leftTop, QStringLiteral("Department:"), sets, 3},
            {QStringLiteral("tabEventInfo"), K::Tabs, QRect(387, 57, 473, 119), across, {}, {}, 6},
            {QStringLiteral("pageEventDetail"), K::Page, {}, AnchorNone, QStringLiteral("Event Detail"),
             QStringLiteral("tabEventInfo")},
            {QStringLiteral("pageErrors"), K::Page, {}, AnchorNone, QStringLiteral("Errors"),
             QStringLiteral("tabEventInfo")},
            {QStringLiteral("pageInformation"), K::Page, {}, AnchorNone, QStringLiteral("Information"),
             QStringLiteral("tabEventInfo")},

            // ---- the event pane, the face and the status line
            {QStringLiteral("txtEventDetail"), K::PlainTextEdit, QRect(393, 90, 457, 78), AnchorAll, {},
             QStringLiteral("pageEventDetail"), 1},
            {QStringLiteral("txtErrorInfo"), K::PlainTextEdit, QRect(395, 90, 457, 76), AnchorAll, {},
             QStringLiteral("pageErrors"), 2},
            {QStringLiteral("txtInfo"), K::PlainTextEdit, QRect(392, 90, 457, 76), AnchorAll, {},
             QStringLiteral("pageInformation"), 1},
            {QStringLiteral("imgSmile"), K::Custom, QRect(300, 64, 70, 70), AnchorNone, {}, {}, 9, -1, Surface(false)},
            {QStringLiteral("lblStatus"), K::Label, QRect(5, 448, 540, 20), AnchorLeft | AnchorRight | AnchorBottom, {},
             {}, 0},

            // ---- the toolbar: its two frames lie beneath the buttons they enclose
            {canvas, K::Custom, QRect(5, 0, 855, 50), across, {}, {}, 10, -1, Surface(false)},
            {QStringLiteral("Rectangle2"), K::Custom, QRect(195, 2, 130, 46), leftTop, {}, canvas, 17, -1,
             Rectangle(white, grey, 1)},
            {QStringLiteral("Rectangle1"), K::Custom, QRect(8, 2, 163, 46), leftTop, {}, canvas, 16, -1,
             Rectangle(white, grey, 1)},
            {QStringLiteral("tbPDF"), K::Custom, QRect(170, 5, 40, 40), leftTop, {}, QStringLiteral("Rectangle1"), 0, -1,
             Bevel("PDF_32", "Save to PDF", kToolbar | kToggle)},
            {QStringLiteral("tbScreen"), K::Custom, QRect(50, 5, 40, 40), leftTop, {}, canvas, 1, -1,
             Bevel("print2screen", "View on Screen", kToolbar | kToggle)},
            {QStringLiteral("tbText"), K::Custom, QRect(90, 5, 40, 40), leftTop, {}, canvas, 2, -1,
             Bevel("text", "Save to Text File", kToolbar | kToggle)},
            {QStringLiteral("tbMeals"), K::Custom, QRect(350, 5, 40, 40), leftTop, {}, canvas, 7, -1,
             Bevel("food", "Show Mealtimes", kToolbar | kToggle)},
            {QStringLiteral("tbHidden"), K::Custom, QRect(400, 5, 30, 40), leftTop, {}, canvas, 8, -1,
             Bevel("hidden_event", "Show Hidden Events", kToolbar | kToggle)},
            {QStringLiteral("tbWeeks"), K::Custom, QRect(440, 5, 40, 40), leftTop, {}, canvas, 9, -1,
             Bevel("calendar", "Set Active Days", kToolbar)},
            {QStringLiteral("lblWeeks"), K::Label, QRect(485, 8, 120, 35), AnchorNone, QStringLiteral("Weeks 0 - 0"),
             canvas, 10},
            {QStringLiteral("tbPeople"), K::Custom, QRect(610, 5, 40, 40), leftTop, {}, canvas, 11, -1,
             Bevel("staffImage", "People", kToolbar)},
            {QStringLiteral("tbReports"), K::Custom, QRect(660, 5, 40, 40), leftTop, {}, canvas, 12, -1,
             Bevel("reports", "Reports & Schedules", kToolbar)},
            {QStringLiteral("tbPrinter"), K::Custom, QRect(10, 5, 40, 40), leftTop, {}, canvas, 0, -1,
             Bevel("printer", "Print to Printer", kToolbar | kToggle)},
            {QStringLiteral("tbMedical"), K::Custom, QRect(810, 5, 40, 40), leftTop, {}, canvas, 15, -1,
             Bevel("medical", "Medical", kToolbar | kTakesFocus)},
            {QStringLiteral("tbSignups"), K::Custom, QRect(710, 5, 40, 40), leftTop, {}, canvas, 13, -1,
             Bevel("signup", "Prepare Signups", kToolbar)},
            {QStringLiteral("tbCSV"), K::Custom, QRect(130, 5, 40, 40), leftTop, {}, canvas, 3, -1,
             Bevel("grid", "Save to Spreadsheet", kToolbar | kToggle)},
            {QStringLiteral("tbMealPrep"), K::Custom, QRect(760, 5, 40, 40), leftTop, {}, canvas, 14, -1,
             Bevel("Chef", "Meal Preparation", kToolbar)},
            {QStringLiteral("tbPortrait"), K::Custom, QRect(199, 5, 40, 40), leftTop, {}, canvas, 4, -1,
             Bevel("orientportrait", "Portrait Orientation", kToolbar | kToggle)},
            {QStringLiteral("tbLandscape"), K::Custom, QRect(239, 5, 40, 40), leftTop, {}, canvas, 5, -1,
             Bevel("orientlandscape", "Landscape Orientation", kToolbar | kToggle)},
            {QStringLiteral("tbAutoOrient"), K::Custom, QRect(279, 5, 40, 40), leftTop, {}, canvas, 6, -1,
             Bevel("orientauto", "Automatic Orientation", kToolbar | kToggle)},

            // ---- the grid, its scroll bar, the tab bar and the band below it
            {QStringLiteral("scrGrid"), K::Custom, QRect(10, 419, 850, 20), AnchorLeft | AnchorRight | AnchorBottom, {},
             {}, 11, -1, MakeScrollBar},
            // Directly below the tab bar, 20 pixels narrower, ending 2 pixels above scrGrid.
            {QStringLiteral("Grid"), K::Custom, QRect(10, 209, 830, 208), AnchorAll, {}, {}, 12, -1, Surface(true)},
            {QStringLiteral("lblWDP"), K::Label, QRect(557, 448, 303, 20), AnchorRight | AnchorBottom, {}, {}, 15},
            {QStringLiteral("tabMain"), K::Custom, QRect(10, 185, 850, 24), across, {}, {}, 16, -1, MakeTabBar},
            {QStringLiteral("Rectangle3"), K::Custom, QRect(10, 209, 850, 5), across, {}, {}, 18, -1,
             Rectangle(white, white, 0)},
        }};
    // The reference stays valid until the program ends. The table is const and shared, so what one
    // window changes while running, such as the text of tab 0, is kept on its own controls.
    return design;
}
