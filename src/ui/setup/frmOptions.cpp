/*
 * Runs the modeless options window from a table of controls: the constructor wires the handlers,
 * the first show loads one set of option values into the fields, and OK validates, applies and
 * writes them. Between those points the edits live in the controls and in two colour sets held by
 * the window, so Cancel has nothing to take back. The reset commands are different: they change
 * shared data at once. Closing passes through done(), which saves the window's place and releases
 * the shared instance before Qt deletes the dialog. The two sample grids are painted by one
 * routine from the window's colour sets, so they show a new colour before it is applied.
 */
#include "ui/setup/frmOptions.h"

#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/ProductFolder.h"
#include "data/TextHelpers.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/Options.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Quitting.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/widgets/ColourChooser.h"
#include "ui/widgets/frmDebug.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace {

// The one place the folder opener is kept. It starts empty and is returned by reference, so
// SetFolderOpener assigns to the same object that cmdPrefFolder_Action tests and calls. Being
// local to the function, it is constructed at the first call, whichever caller comes first.
frmOptions::FolderOpener& InstalledFolderOpener()
{
    static frmOptions::FolderOpener opener;
    return opener;
}

// Reads the number as 0xRRGGBB and gives an opaque colour, because QColor::fromRgb ignores the top
// byte: 0xFF8000 becomes red 255, green 128, blue 0.
QColor OptionsColour(quint32 rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

const QString kOptionsNoteText = QStringLiteral(
    "Brellwick keeps track of these options for each person.  Each username on each computer (not to be confused "
    "with usernames in the database) has its own set of options.  If you use different computers, you may need to "
    "set your options on each computer.");

}  // namespace

frmOptions* frmOptions::Instance() { return SingleWindow<frmOptions>::Instance(); }

frmOptions* frmOptions::OpenInstance() { return SingleWindow<frmOptions>::OpenInstance(); }

void frmOptions::RegisterOpener()
{
    // The options are the computer's, not the session's: the window stays
    // open at both ends (Database Connections starts a switch from it).
    Windows::SetOpener(
        WindowId::Options,
        [](QWidget* parent, qint64) {
            frmOptions* w = Instance();
            // The first show raises showEvent, which fills the fields through Event_Open, so the
            // note that follows appears over a window that already has its values.
            Windows::ShowInFront(w, parent);
            // The opening's last step, once the window is on the screen.
            w->ShowFirstTimeNote();
            return true;
        },
        Windows::SessionEnds::Kept());
}

// Replaces the opener for the whole program. Setting an empty function brings back the desktop's
// own way of opening the folder, since cmdPrefFolder_Action uses the opener only when it holds a
// function.
void frmOptions::SetFolderOpener(FolderOpener opener) { InstalledFolderOpener() = std::move(opener); }

QString frmOptions::GetPrinterName(const QByteArray& setup) { return Globals::PrinterNameOfSetup(setup); }

// The names here are the link between the table and the code: the accessors below, the
// constructor's loops and the tables in Globals look controls up by these strings, so renaming one
// means changing each place that asks for it. The table is built at the first call and then shared
// by reference.
const FormDesign& frmOptions::DesignTable()
{
    static const FormDesign design = [] {
        using K = ControlKind;
        using namespace Controls;
        // Each of these strings serves both as a page's own name and as the parent name of the
        // controls on it, so the two uses can't drift apart.
        const QString grid = QStringLiteral("pnlScheduleGrid");
        const QString colors = QStringLiteral("pnlColors");
        const QString printing = QStringLiteral("pnlPrinting");
        const QString windows = QStringLiteral("pnlWindows");
        const QString login = QStringLiteral("pnlAutomaticLogin");
        const QString timers = QStringLiteral("pnlTimers");
        const QString misc = QStringLiteral("pnlMiscellaneous");
        const QString tabs = QStringLiteral("tabOptions");
        // One rectangle for the tab control and its pages. Its right edge, 20 + 677 = 697, is
        // where the controls of the window end.
        const QRect panel(20, 20, 677, 350);
        // Makes the two sample grids. The canvas has no picture of its own yet; the constructor
        // finds it by name and gives it its Paint and MouseDown functions.
        auto canvas = [](QWidget* parent) -> QWidget* { return new Canvas(parent); };
        // Makes the list of screens as a flat table of five columns. The headings and rows come
        // later, from FillScreens.
        auto screens = [](QWidget* parent) -> QWidget* {
            auto* list = new QTreeWidget(parent);
            list->setColumnCount(5);
            list->setRootIsDecorated(false);
            list->setItemsExpandable(false);
            // Without sorting, the rows keep the order FillScreens adds them in, which is the
            // order of the screen numbers.
            list->setSortingEnabled(false);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->header()->setSectionResizeMode(QHeaderView::Interactive);
            list->header()->setStretchLastSection(false);
            // Whole-number division gives 63 for each column, 315 together, which stays inside the
            // list's width of 320. That matters because the horizontal scroll bar is turned off,
            // so a column past the edge could not be scrolled to.
            for (int c = 0; c < 5; ++c) list->setColumnWidth(c, 316 / 5);
            return list;
        };
        return FormDesign{
            QStringLiteral("frmOptions"),
            QStringLiteral("Options"),
            // Laid out for 717 wide; the minimum of 761 once declared is not kept
            // (it would widen a window whose controls end at 697).
            QSize(717, 407),
            {},
            {},
            {
                {QStringLiteral("cmdOK"), K::Button, QRect(475, 376, 80, 22), 0, QStringLiteral("OK"), {}, 1},
                {QStringLiteral("cmdCancel"), K::Button, QRect(582, 376, 80, 22), 0, QStringLiteral("Cancel"), {}, 2},
                {QStringLiteral("cmdDatabase"), K::Button, QRect(120, 376, 175, 22), 0,
                 QStringLiteral("Database Connections"), {}, 3},
                {tabs, K::Tabs, panel, 0, {}, {}, 0},
                {grid, K::Page, panel, 0, QStringLiteral("Schedule Grid"), tabs},
                {colors, K::Page, panel, 0, QStringLiteral("Colors"), tabs},
                {printing, K::Page, panel, 0, QStringLiteral("Printing"), tabs},
                {windows, K::Page, panel, 0, QStringLiteral("Windows"), tabs},
                {login, K::Page, panel, 0, QStringLiteral("Automatic Login"), tabs},
                {timers, K::Page, panel, 0, QStringLiteral("Timers"), tabs},
                {misc, K::Page, panel, 0, QStringLiteral("Miscellaneous"), tabs},

                // Schedule Grid
                {QStringLiteral("StaticText11"), K::Label, QRect(40, 60, 421, 22), 0,
                 QStringLiteral("Grid left margin width:"), grid},
                {QStringLiteral("txtGridMarginWidth"), K::Edit, QRect(590, 60, 80, 22), 0, {}, grid, 1},
                {QStringLiteral("StaticText12"), K::Label, QRect(40, 95, 421, 22), 0,
                 QStringLiteral("Grid column width:"), grid},
                {QStringLiteral("txtGridColumnWidth"), K::Edit, QRect(590, 95, 80, 22), 0, {}, grid, 3},
                {QStringLiteral("chShowMeals"), K::Check, QRect(40, 130, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Show Mealtimes in schedule grid"), grid, 4},
                {QStringLiteral("chShowGroup"), K::Check, QRect(40, 165, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Show Event Group indicator"), grid, 5},
                {QStringLiteral("chDarkModeSystem"), K::Check, QRect(40, 200, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Use system setting for Dark Mode"), grid, 6},
                {QStringLiteral("chDarkMode"), K::Check, QRect(40, 225, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Dark Mode"), grid, 7},
                {QStringLiteral("chShowTabClose"), K::Check, QRect(40, 260, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Show Close button on each tab"), grid, 8},
                {QStringLiteral("chRestoreTabs"), K::Check, QRect(40, 295, 420, 20), AnchorLeft | AnchorTop,
                 QStringLiteral("Restore Tabs when program starts"), grid, 9},

                // Colors: the light group above, the dark group below
                {QStringLiteral("Label02"), K::Label, QRect(43, 51, 100, 20), 0, QStringLiteral("Light Mode"), colors},
                {QStringLiteral("Grid"), K::Custom, QRect(43, 71, 172, 130), 0, {}, colors, -1, -1, canvas},
                {QStringLiteral("StaticText141"), K::Label, QRect(245, 71, 160, 20), 0,
                 QStringLiteral("Change Foreground:"), colors},
                {QStringLiteral("cmdNormalColor"), K::Button, QRect(245, 96, 90, 22), 0, QStringLiteral("Normal"), colors, 16},
                {QStringLiteral("cmdWarningColor"), K::Button, QRect(245, 126, 90, 22), 0, QStringLiteral("Warning"), colors, 17},
                {QStringLiteral("cmdSmudgeColor"), K::Button, QRect(245, 161, 90, 22), 0, QStringLiteral("Connector"), colors, 18},
                {QStringLiteral("cmdDefaultColor"), K::Button, QRect(350, 96, 90, 22), 0, QStringLiteral("Default"), colors, 19},
                {QStringLiteral("cmdErrorColor"), K::Button, QRect(350, 126, 90, 22), 0, QStringLiteral("Error"), colors, 20},
                {QStringLiteral("cmdGroupColor"), K::Button, QRect(350, 161, 90, 22), 0, QStringLiteral("Group"), colors, 21},
                {QStringLiteral("StaticText1411"), K::Label, QRect(475, 71, 160, 20), 0,
                 QStringLiteral("Change Background:"), colors},
                {QStringLiteral("cmdActBGColor"), K::Button, QRect(475, 96, 90, 22), 0, QStringLiteral("Activities"), colors, 22},
                {QStringLiteral("cmdMealBGColor"), K::Button, QRect(580, 96, 90, 22), 0, QStringLiteral("Meals"), colors, 24},
                {QStringLiteral("cmdSearchColor"), K::Button, QRect(475, 126, 90, 22), 0, QStringLiteral("Search Hit"), colors, 28},
                {QStringLiteral("cmdResetColors"), K::Button, QRect(475, 161, 196, 22), 0,
                 QStringLiteral("Use Recommended Colors"), colors, 29},
                {QStringLiteral("Label03"), K::Label, QRect(43, 211, 100, 20), 0, QStringLiteral("Dark Mode"), colors},
                {QStringLiteral("GridD"), K::Custom, QRect(44, 231, 172, 126), 0, {}, colors, -1, -1, canvas},
                {QStringLiteral("Label001"), K::Label, QRect(245, 231, 160, 20), 0,
                 QStringLiteral("Change Foreground:"), colors},
                {QStringLiteral("cmdNormalColorD"), K::Button, QRect(245, 256, 90, 22), 0, QStringLiteral("Normal"), colors, 30},
                {QStringLiteral("cmdWarningColorD"), K::Button, QRect(245, 286, 90, 22), 0, QStringLiteral("Warning"), colors, 31},
                {QStringLiteral("cmdSmudgeColorD"), K::Button, QRect(245, 321, 90, 22), 0, QStringLiteral("Connector"), colors, 32},
                {QStringLiteral("cmdDefaultColorD"), K::Button, QRect(350, 256, 90, 22), 0, QStringLiteral("Default"), colors, 33},
                {QStringLiteral("cmdErrorColorD"), K::Button, QRect(350, 286, 90, 22), 0, QStringLiteral("Error"), colors, 34},
                {QStringLiteral("cmdGroupColorD"), K::Button, QRect(350, 321, 90, 22), 0, QStringLiteral("Group"), colors, 35},
                {QStringLiteral("Label0001"), K::Label, QRect(475, 232, 160, 20), 0,
                 QStringLiteral("Change Background:"), colors},
                {QStringLiteral("cmdActBGColorD"), K::Button, QRect(475, 256, 90, 22), 0, QStringLiteral("Activities"), colors, 36},
                {QStringLiteral("cmdMealBGColorD"), K::Button, QRect(580, 256, 90, 22), 0, QStringLiteral("Meals"), colors, 37},
                {QStringLiteral("cmdSearchColorD"), K::Button, QRect(475, 286, 90, 22), 0, QStringLiteral("Search Hit"), colors, 38},
                {QStringLiteral("cmdResetColorsD"), K::Button, QRect(475, 321, 195, 22), 0,
                 QStringLiteral("Use Recommended Colors"), colors, 39},

                // Printing
                {QStringLiteral("StaticText18"), K::Label, QRect(43, 61, 100, 22), 0, QStringLiteral("Margins:"), printing},
                {QStringLiteral("StaticText19"), K::Label, QRect(63, 86, 100, 22), 0, QStringLiteral("Top:"), printing},
                {QStringLiteral("txtMarginTop"), K::Edit, QRect(175, 86, 80, 22), 0, {}, printing, 2},
                {QStringLiteral("StaticText20"), K::Label, QRect(63, 116, 100, 22), 0, QStringLiteral("Bottom:"), printing},
                {QStringLiteral("txtMarginBottom"), K::Edit, QRect(175, 116, 80, 22), 0, {}, printing, 4},
                {QStringLiteral("StaticText21"), K::Label, QRect(63, 146, 100, 22), 0, QStringLiteral("Left:"), printing},
                {QStringLiteral("txtMarginLeft"), K::Edit, QRect(175, 146, 80, 22), 0, {}, printing, 6},
                {QStringLiteral("StaticText22"), K::Label, QRect(63, 176, 100, 22), 0, QStringLiteral("Right:"), printing},
                {QStringLiteral("txtMarginRight"), K::Edit, QRect(175, 176, 80, 22), 0, {}, printing, 8},
                {QStringLiteral("StaticText23"), K::Label, QRect(43, 236, 100, 22), 0, QStringLiteral("Font Name:"), printing},
                {QStringLiteral("txtFontName"), K::Edit, QRect(175, 236, 200, 22), 0, {}, printing, 10},
                {QStringLiteral("StaticText24"), K::Label, QRect(43, 266, 100, 22), 0, QStringLiteral("Font Size:"), printing},
                {QStringLiteral("txtFontSize"), K::Edit, QRect(175, 266, 80, 22), 0, {}, printing, 12},
                {QStringLiteral("Label8"), K::Label, QRect(40, 311, 100, 22), 0, QStringLiteral("Label Folder:"), printing},
                {QStringLiteral("txtLabelFolder"), K::Edit, QRect(172, 311, 501, 22), AnchorLeft | AnchorTop | AnchorRight,
                 {}, printing, 14},

                // Windows
                {QStringLiteral("StaticText4"), K::Label, QRect(65, 61, 466, 40), 0,
                 QStringLiteral("Brellwick remembers the size and position of each window.  Click Reset if windows do "
                                "not appear properly, or do not appear at all."),
                 windows},
                {QStringLiteral("cmdResetGeometry"), K::Button, QRect(560, 61, 80, 22), 0, QStringLiteral("Reset"), windows, 5},
                {QStringLiteral("StaticText5"), K::Label, QRect(65, 117, 466, 40), 0,
                 QStringLiteral("Brellwick shows certain informational messages only the first time you encounter "
                                "them.  Click Reset to see them again."),
                 windows},
                {QStringLiteral("cmdResetFirstTimeMsg"), K::Button, QRect(560, 122, 80, 22), 0, QStringLiteral("Reset"),
                 windows, 8},
                {QStringLiteral("StaticText6"), K::Label, QRect(65, 175, 466, 40), 0,
                 QStringLiteral("Brellwick keeps logs and settings in a special folder.  Click Open to view the "
                                "contents of this folder."),
                 windows},
                {QStringLiteral("cmdPrefFolder"), K::Button, QRect(560, 180, 80, 22), 0, QStringLiteral("Open"), windows, 9},
                {QStringLiteral("lblScreenInfo"), K::Label, QRect(65, 228, 466, 22), AnchorLeft | AnchorTop,
                 QStringLiteral("Screens on this computer:"), windows, 11},
                {QStringLiteral("lstScreens"), K::Custom, QRect(65, 253, 320, 97), AnchorLeft | AnchorTop, {}, windows, 12,
                 -1, screens},

                // Automatic Login
                {QStringLiteral("StaticText1"), K::Label, QRect(56, 65, 82, 17), 0, QStringLiteral("Username:"), login},
                {QStringLiteral("Username"), K::Edit, QRect(143, 65, 161, 22), 0, {}, login, 1},
                {QStringLiteral("StaticText2"), K::Label, QRect(56, 101, 82, 17), 0, QStringLiteral("Password:"), login},
                {QStringLiteral("Password"), K::Edit, QRect(143, 99, 161, 22), 0, {}, login, 3},
                {QStringLiteral("StaticText3"), K::Label, QRect(399, 65, 266, 86), 0,
                 QStringLiteral("CAUTION: Do not use Automatic Login on a shared or public computer!\n"), login},

                // Timers
                {QStringLiteral("StaticText7"), K::Label, QRect(66, 61, 470, 49), 0,
                 QStringLiteral("The selection screens automatically select items from the list as you type.  A small "
                                "delay is used to allow you to finish typing.  This is the number of seconds of delay.  "
                                "Recommended value is .5 (1/2 second)."),
                 timers},
                {QStringLiteral("txtSearchTimerPeriod"), K::Edit, QRect(564, 61, 80, 22), 0, {}, timers, 12},
                {QStringLiteral("StaticText13"), K::Label, QRect(66, 131, 470, 67), 0,
                 QStringLiteral("The scheduling grid displays details of the event(s) in the cell as you move the "
                                "mouse.  A small delay is used to reduce the load on the database and network.  The "
                                "mouse must be still for this number of seconds before the details are updated.  "
                                "Recommended value is .75 (3/4 second)."),
                 timers},
                {QStringLiteral("txtGridHoverTimer"), K::Edit, QRect(564, 131, 80, 22), 0, {}, timers, 24},

                // Miscellaneous
                {QStringLiteral("chDebug"), K::Check, QRect(43, 61, 534, 20), 0,
                 QStringLiteral("Show debugging information (for the technically curious)"), misc, 0},
                {QStringLiteral("chDebugSQL"), K::Check, QRect(85, 86, 133, 20), 0, QStringLiteral("Include SQL"), misc, 1},
                {QStringLiteral("chDebugLog"), K::Check, QRect(85, 111, 195, 20), 0, QStringLiteral("Save to debug.log"),
                 misc, 2},
            }};
    }();
    return design;
}

// The Form base creates the controls from the table before this body runs, which is why they can
// be looked up here. No option value is read yet. The handlers are connected before Event_Open
// fills the controls, so filling them raises the handlers too.
frmOptions::frmOptions() : QDialog(nullptr), Form(this, DesignTable())
{
    // Qt deletes the dialog after it is closed, so a pointer to it must not be kept past done().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // CustomizeWindowHint drops the default title bar buttons, leaving those named here: close and
    // minimize, with no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // These labels have boxes sized for text on several lines or are aligned with the ones that
    // do. A QLabel does not wrap unless told to, and would cut a long note off at the right edge
    // of its box.
    for (const char* name : {"StaticText11", "StaticText12", "StaticText4", "StaticText5", "StaticText6",
                             "StaticText3", "StaticText7", "StaticText13"}) {
        auto* label = Control<QLabel>(QLatin1String(name));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblScreenInfo()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLineEdit* field : {txtGridMarginWidth(), txtGridColumnWidth(), txtMarginTop(), txtMarginBottom(),
                             txtMarginLeft(), txtMarginRight(), txtFontSize(), txtSearchTimerPeriod(),
                             txtGridHoverTimer()})
        field->setAlignment(Qt::AlignCenter);
    // Event_Open does not fill this field, so it opens empty even when a login is stored;
    // AutologinChanged is what tells an untouched field from one the user emptied.
    Password()->setEchoMode(QLineEdit::Password);
    for (Controls::Canvas* canvas : {Grid(), GridD()}) {
        // A click on a sample grid leaves the focus in the field being edited, so it does not set
        // off that field's range check.
        canvas->setFocusPolicy(Qt::NoFocus);
        canvas->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // Return presses OK and Escape Cancel; a click on the buttons below the
    // panel leaves the focus where it is, so OK's own check is the one message.
    cmdOK()->setDefault(true);
    for (QPushButton* button : {cmdOK(), cmdCancel(), cmdDatabase()}) button->setFocusPolicy(Qt::TabFocus);

    connect(cmdOK(), &QPushButton::clicked, this, &frmOptions::cmdOK_Action);
    connect(cmdCancel(), &QPushButton::clicked, this, &frmOptions::cmdCancel_Action);
    connect(cmdDatabase(), &QPushButton::clicked, this, &frmOptions::cmdDatabase_Action);
    connect(Username(), &QLineEdit::textChanged, this, &frmOptions::Username_TextChange);
    connect(Password(), &QLineEdit::textChanged, this, &frmOptions::Password_TextChange);
    connect(cmdResetGeometry(), &QPushButton::clicked, this, &frmOptions::cmdResetGeometry_Action);
    connect(cmdResetFirstTimeMsg(), &QPushButton::clicked, this, &frmOptions::cmdResetFirstTimeMsg_Action);
    connect(cmdPrefFolder(), &QPushButton::clicked, this, &frmOptions::cmdPrefFolder_Action);
    // Only the fields listed by Globals get the check on leaving. Their names must be names in the
    // design table, and adding a field to that list brings it both this check and the one made by
    // OK.
    for (const Globals::WholeNumberField& f : Globals::WholeNumberFields())
        Control<QLineEdit>(QLatin1String(f.Field))->installEventFilter(this);
    // The toggled signal is raised by setChecked in code as well as by a click, but only when the
    // state really changes. Event_Open has to allow for both.
    connect(chDebug(), &QCheckBox::toggled, this, &frmOptions::chDebug_Action);
    connect(chDarkModeSystem(), &QCheckBox::toggled, this, &frmOptions::chDarkModeSystem_Action);
    // One loop wires the colour buttons of both modes. The dark button's name is the light one's
    // with a D added, as cmdNormalColor and cmdNormalColorD, so a new role needs both buttons in
    // the design table.
    for (const Globals::GridColourRole& role : Globals::GridColourRoles()) {
        for (bool dark : {false, true}) {
            const QString name = QLatin1String(role.Button) + (dark ? QStringLiteral("D") : QString());
            // The role is held by reference and the mode by value. The role's entry in the table
            // must therefore live as long as the window, while each button keeps its own value of
            // dark.
            connect(ColourButton(name), &QPushButton::clicked, this,
                    [this, &role, dark] { ColourButton_Action(role, dark); });
        }
    }
    connect(Control<QPushButton>(QStringLiteral("cmdResetColors")), &QPushButton::clicked, this,
            &frmOptions::cmdResetColors_Action);
    connect(Control<QPushButton>(QStringLiteral("cmdResetColorsD")), &QPushButton::clicked, this,
            &frmOptions::cmdResetColorsD_Action);
    // Both canvases share one painting routine and differ in the flag alone, which picks the
    // colour set and the colour of the grid lines. They are children of this window, so the
    // captured pointer lasts as long as they do.
    Grid()->Paint = [this](QPainter& g) { UpdateGrid(g, false); };
    GridD()->Paint = [this](QPainter& g) { UpdateGrid(g, true); };
    Grid()->MouseDown = [this](int x, int y, Qt::MouseButton) { return Grid_MouseDown(x, y); };
    GridD()->MouseDown = [this](int x, int y, Qt::MouseButton) { return Grid_MouseDown(x, y); };
}

// ---- controls ---------------------------------------------------------------------------------

QPushButton* frmOptions::cmdOK() const { return Control<QPushButton>(QStringLiteral("cmdOK")); }
QPushButton* frmOptions::cmdCancel() const { return Control<QPushButton>(QStringLiteral("cmdCancel")); }
QPushButton* frmOptions::cmdDatabase() const { return Control<QPushButton>(QStringLiteral("cmdDatabase")); }
QTabWidget* frmOptions::tabOptions() const { return Control<QTabWidget>(QStringLiteral("tabOptions")); }
QLineEdit* frmOptions::Username() const { return Control<QLineEdit>(QStringLiteral("Username")); }
QLineEdit* frmOptions::Password() const { return Control<QLineEdit>(QStringLiteral("Password")); }
QPushButton* frmOptions::cmdResetGeometry() const { return Control<QPushButton>(QStringLiteral("cmdResetGeometry")); }
QPushButton* frmOptions::cmdResetFirstTimeMsg() const
{
    return Control<QPushButton>(QStringLiteral("cmdResetFirstTimeMsg"));
}
QPushButton* frmOptions::cmdPrefFolder() const { return Control<QPushButton>(QStringLiteral("cmdPrefFolder")); }
QLineEdit* frmOptions::txtSearchTimerPeriod() const { return Control<QLineEdit>(QStringLiteral("txtSearchTimerPeriod")); }
QLineEdit* frmOptions::txtGridMarginWidth() const { return Control<QLineEdit>(QStringLiteral("txtGridMarginWidth")); }
QLineEdit* frmOptions::txtGridColumnWidth() const { return Control<QLineEdit>(QStringLiteral("txtGridColumnWidth")); }
QLineEdit* frmOptions::txtGridHoverTimer() const { return Control<QLineEdit>(QStringLiteral("txtGridHoverTimer")); }
QCheckBox* frmOptions::chDebug() const { return Control<QCheckBox>(QStringLiteral("chDebug")); }
QCheckBox* frmOptions::chDebugSQL() const { return Control<QCheckBox>(QStringLiteral("chDebugSQL")); }
QCheckBox* frmOptions::chDebugLog() const { return Control<QCheckBox>(QStringLiteral("chDebugLog")); }
QLineEdit* frmOptions::txtMarginTop() const { return Control<QLineEdit>(QStringLiteral("txtMarginTop")); }
QLineEdit* frmOptions::txtMarginBottom() const { return Control<QLineEdit>(QStringLiteral("txtMarginBottom")); }
QLineEdit* frmOptions::txtMarginLeft() const { return Control<QLineEdit>(QStringLiteral("txtMarginLeft")); }
QLineEdit* frmOptions::txtMarginRight() const { return Control<QLineEdit>(QStringLiteral("txtMarginRight")); }
QLineEdit* frmOptions::txtFontName() const { return Control<QLineEdit>(QStringLiteral("txtFontName")); }
QLineEdit* frmOptions::txtFontSize() const { return Control<QLineEdit>(QStringLiteral("txtFontSize")); }
QLineEdit* frmOptions::txtLabelFolder() const { return Control<QLineEdit>(QStringLiteral("txtLabelFolder")); }
QLabel* frmOptions::lblScreenInfo() const { return Control<QLabel>(QStringLiteral("lblScreenInfo")); }
QTreeWidget* frmOptions::lstScreens() const { return Control<QTreeWidget>(QStringLiteral("lstScreens")); }
QCheckBox* frmOptions::chShowGroup() const { return Control<QCheckBox>(QStringLiteral("chShowGroup")); }
QCheckBox* frmOptions::chDarkModeSystem() const { return Control<QCheckBox>(QStringLiteral("chDarkModeSystem")); }
QCheckBox* frmOptions::chDarkMode() const { return Control<QCheckBox>(QStringLiteral("chDarkMode")); }
QCheckBox* frmOptions::chShowTabClose() const { return Control<QCheckBox>(QStringLiteral("chShowTabClose")); }
QCheckBox* frmOptions::chShowMeals() const { return Control<QCheckBox>(QStringLiteral("chShowMeals")); }
QCheckBox* frmOptions::chRestoreTabs() const { return Control<QCheckBox>(QStringLiteral("chRestoreTabs")); }
Controls::Canvas* frmOptions::Grid() const { return Control<Controls::Canvas>(QStringLiteral("Grid")); }
Controls::Canvas* frmOptions::GridD() const { return Control<Controls::Canvas>(QStringLiteral("GridD")); }
// Takes the name as an argument because the colour buttons are found through the role table, with
// their names put together in the constructor.
QPushButton* frmOptions::ColourButton(const QString& name) const { return Control<QPushButton>(name); }

// ---- opening and closing ---------------------------------------------------------------------

void frmOptions::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Together with opened_ this makes the loading happen once, so a later show can't
    // overwrite what the user has typed.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void frmOptions::Event_Open()
{
    RestorePlace();
    // One reading supplies the whole window. From here on the edits stay in the controls and in
    // Colors and ColorsD until OK collects them again.
    const Globals::OptionValues v = Globals::ReadOptionValues();
    // Filling Username raises its change handler: the flag is cleared after it.
    Username()->setText(v.Username);
    AutologinChanged = false;
    txtMarginTop()->setText(v.MarginTop);
    txtMarginBottom()->setText(v.MarginBottom);
    txtMarginLeft()->setText(v.MarginLeft);
    txtMarginRight()->setText(v.MarginRight);
    txtFontName()->setText(v.FontName);
    txtFontSize()->setText(v.FontSize);
    txtLabelFolder()->setText(v.LabelFolder);
    txtSearchTimerPeriod()->setText(v.SearchTimerPeriod);
    txtGridHoverTimer()->setText(v.GridHoverTimer);
    txtGridMarginWidth()->setText(v.GridMarginWidth);
    txtGridColumnWidth()->setText(v.GridColumnWidth);
    // In this order: ticking the system box runs its rule before Dark Mode takes its value.
    chShowMeals()->setChecked(v.ShowMeals);
    chShowGroup()->setChecked(v.ShowGroup);
    chDarkModeSystem()->setChecked(v.DarkModeSystem);
    // With both boxes stored as ticked, the system box first unticks and disables this one, and
    // this line then ticks it again, so it ends up ticked but greyed out.
    chDarkMode()->setChecked(v.DarkMode);
    chShowTabClose()->setChecked(v.TabsShowClose);
    chRestoreTabs()->setChecked(v.RestoreTabs);
    // The sample grids paint from these two copies. They are set during the show event, before the
    // first painting, so no repaint is asked for here.
    Colors = v.Light;
    ColorsD = v.Dark;
    chDebug()->setChecked(v.Debug);
    chDebugSQL()->setChecked(v.DebugSQL);
    chDebugLog()->setChecked(v.DebugLog);
    // Set by hand because chDebug may not have changed: setting an unticked box to false raises no
    // signal, chDebug_Action does not run, and the two boxes would stay enabled while debugging is
    // off.
    chDebugSQL()->setEnabled(chDebug()->isChecked());
    chDebugLog()->setEnabled(chDebug()->isChecked());
    FillScreens();
}

// Does nothing once the note has been shown or when the window has already closed. The flag is
// shared data, which cmdResetFirstTimeMsg_Action clears, so the note comes back at the next
// opening and not in the window where Reset was clicked.
void frmOptions::ShowFirstTimeNote()
{
    if (Data::OptionsInfo || closed_) return;
    MessageBox(kIconCaution, QStringLiteral("Notes regarding Options:"), kOptionsNoteText, {}, {}, {}, 1);
    Data::OptionsInfo = true;
}

void frmOptions::FillScreens()
{
    QTreeWidget* list = lstScreens();
    // Emptying the list first lets the method be called again without doubling the rows.
    list->clear();
    list->setHeaderLabels({QStringLiteral("Screen"), QStringLiteral("Left"), QStringLiteral("Top"),
                           QStringLiteral("Width"), QStringLiteral("Height")});
    // The main screen is screen 0.
    QList<QScreen*> screens = QGuiApplication::screens();
    // Moves the main screen to the front and leaves the others in Qt's order: A, B, C with B as
    // the main one becomes B, A, C. It is put back only if it was really taken out, so it can't be
    // listed twice; with no main screen the list stays as it is.
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && screens.removeOne(primary))
        screens.prepend(primary);
    for (int i = 0; i < screens.size(); ++i) {
        // Positions are on the desktop that the screens share, so they can be negative: a screen
        // 1920 wide standing directly left of the main one has its left edge at -1920.
        const QRect r = screens.at(i)->geometry();
        list->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(i), QString::number(r.left()), QString::number(r.top()),
                        QString::number(r.width()), QString::number(r.height())}));
    }
}

// The common way out for OK, Cancel, Escape and the title bar's close button, since QDialog sends
// its own rejections here as well. The guard keeps a second call from saving the place or
// releasing the instance again.
void frmOptions::done(int result)
{
    if (!closed_) {
        // Set before the dialog is hidden. Hiding takes the focus from a field, and eventFilter
        // would otherwise answer with a range message while the window is going away.
        closed_ = true;
        Event_Close();
        // Comes before QDialog::done, which starts the deletion, so that the shared instance does
        // not go on pointing to a dialog that is being destroyed.
        SingleWindow<frmOptions>::Release(this);
    }
    QDialog::done(result);
}

void frmOptions::Event_Close() { SavePlace(); }

// ---- OK and Cancel -------------------------------------------------------------------------------

Globals::OptionValues frmOptions::FieldValues() const
{
    // Collects texts as typed, with no conversion and no check; cmdOK_Action checks the
    // whole-number fields before it calls this. A new option needs a line here and its counterpart
    // in Event_Open, or its control will not carry the value both ways.
    Globals::OptionValues v;
    v.GridMarginWidth = txtGridMarginWidth()->text();
    v.GridColumnWidth = txtGridColumnWidth()->text();
    v.ShowMeals = chShowMeals()->isChecked();
    v.ShowGroup = chShowGroup()->isChecked();
    v.DarkModeSystem = chDarkModeSystem()->isChecked();
    v.DarkMode = chDarkMode()->isChecked();
    v.TabsShowClose = chShowTabClose()->isChecked();
    v.RestoreTabs = chRestoreTabs()->isChecked();
    v.Light = Colors;
    v.Dark = ColorsD;
    v.MarginTop = txtMarginTop()->text();
    v.MarginBottom = txtMarginBottom()->text();
    v.MarginLeft = txtMarginLeft()->text();
    v.MarginRight = txtMarginRight()->text();
    v.FontName = txtFontName()->text();
    v.FontSize = txtFontSize()->text();
    v.LabelFolder = txtLabelFolder()->text();
    v.Username = Username()->text();
    v.Password = Password()->text();
    // Goes with the two texts above because the password field opens empty: without the flag, an
    // untouched login would look like one whose password was cleared.
    v.AutologinChanged = AutologinChanged;
    v.SearchTimerPeriod = txtSearchTimerPeriod()->text();
    v.GridHoverTimer = txtGridHoverTimer()->text();
    v.Debug = chDebug()->isChecked();
    v.DebugSQL = chDebugSQL()->isChecked();
    v.DebugLog = chDebugLog()->isChecked();
    return v;
}

void frmOptions::cmdOK_Action()
{
    // A field still being typed in (Return pressed in it) has not been left:
    // the three ranges are checked again, the first failure told and shown.
    for (const Globals::WholeNumberField& f : Globals::WholeNumberFields()) {
        QLineEdit* field = Control<QLineEdit>(QLatin1String(f.Field));
        if (Data::ValidateWholeNumber(field->text(), QLatin1String(f.Label), f.Minimum, f.Maximum)) continue;
        // Covers the change of page as well as the focus. Both can take the focus from another
        // checked field, and its FocusOut would bring up a second message.
        refocusing_ = true;
        // The page is brought forward first, because a field on a hidden page can't show the
        // focus. This relies on each checked field being a direct child of its page, as the design
        // table places them.
        tabOptions()->setCurrentWidget(field->parentWidget());
        field->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
        // Leaves before anything is applied, so one bad field means that none of the options
        // change and the window stays open.
        return;
    }

    const Globals::OptionsApplied applied = Globals::ApplyOptionValues(FieldValues(), Data::ComputerName());
    // Runs after ApplyOptionValues has returned, so the hover time is read as it stands once the
    // new values are applied. The main window also learns whether the setting for the tabs' close
    // buttons changed.
    MainWindowSeam::ApplyOptions(Data::GridHoverTimer, applied.TabsShowCloseChanged);
    // With debugging on, the log is opened before the debug window appears. With it off, the
    // window is hidden only if there is one, since asking for the open instance can give null.
    if (applied.DebugOn) {
        Globals::OpenDebugLog();
        frmDebug::Instance()->show();
    } else if (frmDebug* debug = frmDebug::OpenInstance()) {
        debug->hide();
    }
    // Writing follows applying, so what is written is the new state. Closing comes last because
    // FieldValues reads the controls of this window.
    Globals::WriteOptions(false);
    done(QDialog::Accepted);
}

// No undo is needed for the fields and colours, as they were never applied. The two Reset commands
// on the Windows page have already changed shared data, and Cancel does not reverse them.
void frmOptions::cmdCancel_Action() { done(QDialog::Rejected); }

// ---- fields and boxes ------------------------------------------------------------------------------

void frmOptions::Username_TextChange() { AutologinChanged = true; }

// The flag goes up on a change of text and stays up, even if the user types the old text back.
// Within the window, Event_Open is what takes it down, after filling the username.
void frmOptions::Password_TextChange() { AutologinChanged = true; }

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The two flags mute the check while the code itself moves the focus and once the window is
    // closing.
    if (event->type() == QEvent::FocusOut && !refocusing_ && !closed_) {
        // Leaving the field for another control of the window; not the focus
        // passing to a message box or another window and coming back.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto* field = qobject_cast<QLineEdit*>(watched)) WholeNumberField_LostFocus(field);
    }
    // The event is passed on whatever the check found, so the field still does its own work on
    // losing the focus, such as hiding its cursor.
    return QDialog::eventFilter(watched, event);
}

// Looks the field up by its object name and checks it against that entry's range. The result is
// false only when the check failed and the focus was sent back; a field without an entry counts as
// valid.
bool frmOptions::WholeNumberField_LostFocus(QLineEdit* field)
{
    for (const Globals::WholeNumberField& f : Globals::WholeNumberFields()) {
        if (field->objectName() != QLatin1String(f.Field)) continue;
        if (Data::ValidateWholeNumber(field->text(), QLatin1String(f.Label), f.Minimum, f.Maximum)) return true;
        // Back into the field; the field the focus was going to is not checked
        // on the way out, so two invalid fields never pass the message back and forth.
        refocusing_ = true;
        field->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
        return false;
    }
    return true;
}

// Disabling the two boxes does not untick them. With debugging off and Include SQL ticked,
// FieldValues still reports DebugSQL as true, so the choice is there when debugging is turned on
// again.
void frmOptions::chDebug_Action()
{
    chDebugSQL()->setEnabled(chDebug()->isChecked());
    chDebugLog()->setEnabled(chDebug()->isChecked());
}

void frmOptions::chDarkModeSystem_Action()
{
    // The dark box is cleared as well as disabled, so the user can't have both ticked by clicking.
    // Unticking the system box enables the dark one again but does not bring back its earlier
    // tick.
    if (chDarkModeSystem()->isChecked()) chDarkMode()->setChecked(false);
    chDarkMode()->setEnabled(!chDarkModeSystem()->isChecked());
}

// ---- maintenance commands ---------------------------------------------------------------------------

void frmOptions::cmdDatabase_Action()
{
    // A user number of zero means that nobody is logged in, and the two cases take separate paths:
    // with a user, the whole switch is left to SelectSchedule and nothing below runs.
    if (Data::CurrentUserID != 0) {
        // The switch of Select Schedule: the windows leave, the user is logged
        // out first, and the login of the camp connected is asked.
        SelectSchedule::ConnectAndLogIn(this);
        return;
    }
    // Nobody logged in: the connection window, the connection, then the login.
    frmDBConnect::Instance()->ShowModal();
    // The connection is tried at most twice, with the connection window shown before each try. A
    // success at the first try skips the second window, and the message appears only when both
    // have failed.
    if (!Data::ConnectDatabase()) {
        frmDBConnect::Instance()->ShowModal();
        if (!Data::ConnectDatabase())
            MessageBox(kIconCaution, QStringLiteral("Database is not connected."),
                       QStringLiteral("Click Database, then Select/Connect to connect an existing database.  Or click "
                                      "File then Restore to restore from a backup.  Or click File then New to create "
                                      "a new database."),
                       {}, {}, {}, 1);
    }
    // Reached whether or not a connection was made. If the login window ends with still no user,
    // the program is asked to quit, as there is no session to go back to.
    frmLogin::Instance()->ShowModal();
    if (Data::CurrentUserID == 0) Startup::RequestQuit();
}

void frmOptions::cmdResetGeometry_Action()
{
    // The entries stay in the table and just lose their names, so its length does not change. Open
    // windows are not moved here, and this one still calls SavePlace when it closes.
    for (Data::ScreenGeometry& entry : Data::ScreenGeometries) entry.SetName(QString());
}

void frmOptions::cmdResetFirstTimeMsg_Action()
{
    // Both flags change at once, without waiting for OK.
    Data::OptionsInfo = false;
    Data::FirstRun = true;
}

// Returns without a message when there is no preferences folder or the program's folder in it does
// not exist. The folder is not created here.
void frmOptions::cmdPrefFolder_Action()
{
    const QString preferences = Globals::PreferencesFolder();
    if (preferences.isEmpty()) return;
    const QString folder = QDir(preferences).filePath(QStringLiteral("Brellwick"));
    if (!QDir(folder).exists()) return;
    // An installed opener takes the place of the desktop call below; an empty one tests as false
    // and falls through to it.
    if (const FolderOpener& opener = InstalledFolderOpener()) {
        opener(folder);
        return;
    }
    // The path has to be turned into a file URL: given as plain text, a path such as C:/Data would
    // be read as a URL with the scheme C.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- colours and the sample grids ----------------------------------------------------------------------

void frmOptions::ColourButton_Action(const Globals::GridColourRole& role, bool dark)
{
    // Picks the set by mode and then the colour in it through the role's member pointer, so one
    // handler serves each colour button. The reference leads into the window's own set, and a
    // choice made here reaches the options only through OK.
    Globals::GridColourSet* set = dark ? &ColorsD : &Colors;
    quint32& colour = set->*role.Colour;
    // An empty result leaves the colour as it was. A chosen one loses its alpha byte, which keeps
    // the stored form at 0xRRGGBB: 0xFFFF8000 becomes 0xFF8000. The sample is then repainted at
    // once, whether or not a colour was chosen.
    if (const auto chosen = ColourChooser::Choose(OptionsColour(colour), QLatin1String(role.Prompt), this))
        colour = chosen->rgb() & 0xFFFFFFu;
    (dark ? GridD() : Grid())->repaint();
}

void frmOptions::cmdResetColors_Action()
{
    // The current colours are passed in along with the mode, and the result replaces the window's
    // copy alone, so Cancel still drops it. The other mode's set is untouched.
    Colors = Globals::RecommendedColours(false, Colors);
    Grid()->repaint();
}

void frmOptions::cmdResetColorsD_Action()
{
    ColorsD = Globals::RecommendedColours(true, ColorsD);
    GridD()->repaint();
}

// Presses on both canvases end here. The position is not used, and the answer is false wherever
// the press falls.
bool frmOptions::Grid_MouseDown(int, int) { return false; }

void frmOptions::UpdateGrid(QPainter& g, bool dark)
{
    // One line of text in the canvas's own font, wrapped at 100.
    const QFontMetricsF metrics(g.font());
    // A single letter can't wrap, so the height found is that of one line. It is rounded down
    // because the layout below works in whole pixels: 15.6 becomes 15.
    const double line = metrics.boundingRect(QRectF(0, 0, 100, 10000), Qt::TextWordWrap, QStringLiteral("A")).height();
    UpdateGrid(g, dark, static_cast<int>(std::floor(line)));
}

// Paints the sample for a given line height h, apart from the measuring, so the layout depends on
// h and not on the font's exact metrics. The picture is three rows by two columns, painted from
// back to front: background, lines, cell fills, connectors, texts and marks.
void frmOptions::UpdateGrid(QPainter& g, bool dark, int h)
{
    const Globals::GridColourSet& c = dark ? ColorsD : Colors;
    // Room for two lines of text with 2 pixels added to each, and 4 more for the row. A height of
    // 13 gives 2 * 15 + 4 = 34. At 16 the row is 40 and the bottom line falls at 125, the last
    // pixel row of the dark canvas, which is 126 high.
    const int R = 2 * (h + 2) + 4;
    // Both grids write this member, so it holds the row height of whichever was painted last.
    RowHeight = R;
    // A painter without a device gives a size of zero, and the background fill then draws nothing.
    const int width = g.device() ? g.device()->width() : 0;
    const int height = g.device() ? g.device()->height() : 0;

    g.save();
    // Keeps the one-pixel lines sharp instead of spreading them over neighbouring pixels.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, width, height, OptionsColour(c.ActivityBG));
    // The grid lines are not part of the colour set: white in dark mode, black in light mode.
    g.setPen(QPen(dark ? Qt::white : Qt::black, 1));
    // The columns are 75 apart. The vertical lines run 5 pixels past the outer horizontal ones at
    // both ends, and the horizontals 10 past the outer verticals, so the sample looks cut from a
    // larger grid.
    for (int x : {10, 85, 160}) g.drawLine(x, 0, x, 3 * R + 10);
    for (int row = 0; row <= 3; ++row) g.drawLine(0, 5 + row * R, 170, 5 + row * R);
    // The fills cover the inside of a cell and leave its lines alone. With R at 34 this one takes
    // rows 40 to 72, between the lines at 39 and 73, and columns 86 to 159, between those at 85
    // and 160.
    g.fillRect(86, R + 6, 74, R - 1, OptionsColour(c.MealBG));
    g.fillRect(11, 2 * R + 6, 74, R - 1, OptionsColour(c.Search));

    // Draws one line of text on the given baseline and shortens it to 73 pixels. A text starting
    // at 12 then ends before the line at 85, and one starting at 87 before the line at 160.
    auto text = [&](quint32 colour, int x, int baseline, const QString& s) {
        g.setPen(OptionsColour(colour));
        g.drawText(x, baseline, g.fontMetrics().elidedText(s, Qt::ElideRight, 73));
    };
    // Draws the part of an oval that falls inside the clip. The clip is set before the origin
    // moves to its corner, so it is in canvas coordinates and the oval is relative to it.
    // Restoring afterwards removes both, or the next text would be clipped and shifted.
    auto halfDisc = [&](const QRectF& clip, const QRectF& oval) {
        g.save();
        g.setClipRect(clip);
        g.translate(clip.topLeft());
        g.setPen(Qt::NoPen);
        g.setBrush(OptionsColour(c.Smudge));
        g.drawEllipse(oval);
        g.restore();
    };
    // Baselines are counted from the row's top line: one h below it for the first text and two for
    // the second. With h at 13 and R at 34, this row starts at 73 and its texts stand on 86 and
    // 99.
    text(c.Normal, 12, 2 * R + 5 + h, QStringLiteral("Archery"));
    text(c.Normal, 12, 2 * R + 5 + 2 * h, QStringLiteral("(Search Hit)"));
    // The top half of a circle 30 across, centred on 47.5, the middle of the left column. It
    // reaches into the space of the first cell's second text, so it has to be drawn before that
    // text.
    halfDisc(QRectF(32.5, R - 9, 30, 15), QRectF(0, 0, 30, 30));
    text(c.Normal, 12, 5 + h, QStringLiteral("Basketball"));
    text(c.Normal, 12, 5 + 2 * h, QStringLiteral("(Normal)"));
    // The bottom half: moving the same circle up by 15 leaves its lower part inside the clip. The
    // two halves meet at the line between the rows and read as one disc joining the two Basketball
    // cells.
    halfDisc(QRectF(32.5, R + 5, 30, 15), QRectF(0, -15, 30, 30));
    text(c.Warning, 12, R + 5 + h, QStringLiteral("Basketball"));
    text(c.Warning, 12, R + 5 + 2 * h, QStringLiteral("(Warning)"));
    text(c.Default, 87, 5 + h, QStringLiteral("Movie"));
    text(c.Default, 87, 5 + 2 * h, QStringLiteral("(Default)"));
    text(c.Error, 87, R + 5 + h, QStringLiteral("Food Fight"));
    text(c.Error, 87, R + 5 + 2 * h, QStringLiteral("(Error)"));

    // The group marks stand at fixed places: a stack of three squares, a padlock.
    const QColor group = OptionsColour(c.Group);
    g.setPen(QPen(group, 1));
    g.setBrush(Qt::NoBrush);
    // The corners step by 3 from (143, 12) to (149, 18). The squares are outlines without a fill,
    // so the earlier ones show through the later ones.
    for (int i = 0; i < 3; ++i) g.drawRect(143 + 3 * i, 12 + 3 * i, 8, 8);
    g.drawEllipse(148, 29, 7, 9);
    // The body is filled over the lower part of the ellipse, leaving its top as the padlock's
    // shackle. Drawn the other way round, the outline would still look the same in this colour,
    // but only because both use the group colour.
    g.fillRect(147, 35, 10, 6, group);
    g.restore();
}
