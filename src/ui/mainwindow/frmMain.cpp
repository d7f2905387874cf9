/*
 * Builds the main schedule window from its design table, connects its controls and menu commands
 * to handlers, and carries out many of the menu commands. The constructor creates the layout,
 * fetches the controls into members, wires their signals and then registers the menu handlers, and
 * each step relies on the one before. Window events reach the Event_ methods from Qt's overrides,
 * with resizing and hovering delayed by timers. Menu commands ask Permitted() first and mostly
 * open another window through Open(). One window is the program's main window, held in gMain, and
 * other windows reach it through the answers installed here; NewWindow() makes further ones. The
 * version check runs asynchronously from CheckVersion() to VersionReplyFinished().
 */
#include "ui/mainwindow/frmMain.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/TextEncoding.h"
#include "data/TextHelpers.h"
#include "data/Version.h"
#include "data/VersionCheck.h"
#include "maintenance/DayOfCampRepair.h"
#include "model/EventTexts.h"
#include "model/Lists.h"
#include "orvo/Orvo.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"
#include "ui/app/About.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Menus.h"
#include "ui/app/Pictures.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/OutputButtons.h"
#include "ui/controls/TabButton.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/MainWindows.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/setup/SelectSchedule.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// The program's main window. The pointer becomes null by itself when that window is closed and
// deleted, and the next Instance() then builds a new one. Windows from NewWindow() are not
// recorded here.
QPointer<frmMain> gMain;

// A resize counts as ended when the window's size has not changed for this long.
constexpr int kResizeSettleMs = 200;

// What other windows ask of the program's main window (app/MainWindowSeam.h),
// answered by the one open at the time of asking.
void AnswerForTheMainWindow()
{
    // The answers capture no window but look up gMain on each call. That is why every frmMain
    // constructor may install them, including that of a further window, and why they stay valid
    // after a window is deleted.
    MainWindowSeam::Answers answers;
    answers.PointedCell = [] {
        const frmMain* main = frmMain::OpenInstance();
        return main ? MainWindowSeam::Cell{main->GridDayOfCamp, main->GridPeriodID} : MainWindowSeam::Cell{};
    };
    answers.ShowRecordTabs = [](qint64 recordType, const QList<qint64>& recordIds) {
        frmMain* main = frmMain::OpenInstance();
        if (!main) return false;
        TabButton* last = nullptr;
        // Each id overwrites the result of the one before, so the last id decides. For 4, 7 and 9
        // the tab of 9 is brought to the front, and the answer is false if FindTab gave null for
        // 9. An empty list also gives false.
        for (const qint64 recordId : recordIds) last = main->FindTab(recordType, recordId);
        if (last) main->tabMain->SetCurrentButton(last);
        return last != nullptr;
    };
    answers.ShowOutputKind = [] { frmMain::ShowOutputKindEverywhere(); };
    answers.ShowCampSettings = [] { MainWindows::FollowSettings(); };
    answers.ShowDatabaseSession = [] { MainWindows::FollowDatabase(); };
    answers.CheckPublishedDates = [] { MainWindows::CheckPublishedDates(); };
    answers.ApplyOptions = [](qint64 hoverPeriod, bool redrawTabs) {
        return MainWindows::ApplyOptions(hoverPeriod, redrawTabs);
    };
    answers.KeepForExit = [] {
        // With no main window open there is nothing to store, and the call does nothing.
        if (frmMain* main = frmMain::OpenInstance()) {
            main->StoreOpenTabs();
            main->SavePlace();
        }
    };
    MainWindowSeam::Install(std::move(answers));
}

}  // namespace

// ---------------------------------------------------------------- reaching the window

frmMain* frmMain::Instance()
{
    // gMain is assigned only after the constructor has returned. Code that runs during
    // construction therefore still gets null from OpenInstance().
    if (!gMain) gMain = new frmMain;
    return gMain;
}

frmMain* frmMain::OpenInstance() { return gMain.data(); }

// The caller has to show the window. It needs no owner, because WA_DeleteOnClose deletes it when
// it is closed.
frmMain* frmMain::NewWindow() { return new frmMain; }

// What the id means depends on the window opened: an activity for Permissions, -1 for no single
// staff member with WithBunk, 0 for no chosen person with CheckOut.
bool frmMain::Open(WindowId window, qint64 id) { return Windows::Open(window, id, this); }

// ---------------------------------------------------------------- construction

namespace {

// The content area below the menu bar, which the design table fills.
QWidget* NewContent(QWidget* window)
{
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    return content;
}

// The icon fills the button less a small margin, never beyond its own size.
void FitIcon(QToolButton* button)
{
    // A 30 by 30 button leaves 24 by 24 for the icon. A 32 by 32 picture is then limited to 24 by
    // 24, while a 16 by 16 one keeps its size. An icon that lists no sizes gets the whole room.
    const QSize room = button->size() - QSize(6, 6);
    const QSize picture = button->icon().availableSizes().value(0, room);
    button->setIconSize(picture.boundedTo(room));
}

// A read-only text area of the event pane. Plain text areas lay out only the
// lines they show, so a long list of reasons costs a redraw little.
void SetUpInfoArea(QPlainTextEdit* area)
{
    area->setReadOnly(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setTabChangesFocus(true);
    // Background and text colour are set together. Fixing only one of them could leave light text
    // on white under a dark system theme.
    QPalette colours = area->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    area->setPalette(colours);
}

// A label of one line whose text cannot be selected.
void SetUpLabel(QLabel* label, Qt::Alignment align)
{
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

}  // namespace

// The content widget is created as an argument to Form, so it already exists when Form is
// constructed with the design table.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent), Form(this, NewContent(this), DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // These four calls depend on their order. TakeControls fills the member pointers that
    // ConnectControls then uses, so connecting first would work on null pointers.
    Layout();
    TakeControls();
    ConnectControls();
    AddMenuHandlers();

    // Restarted by each resize event, so it fires once after a run of them has ended.
    resizeEnd_ = new QTimer(this);
    resizeEnd_->setSingleShot(true);
    resizeEnd_->setInterval(kResizeSettleMs);
    connect(resizeEnd_, &QTimer::timeout, this, [this] { Event_Resized(); });
    // Each record change is offered to both methods, whatever its kind, so each has to decide for
    // itself whether the change concerns it.
    eventChanges_ = Data::ChangeSubscription([this](const Data::RecordChange& change) {
        EventsChanged(change);
        BunksChanged(change);
    });
    AnswerForTheMainWindow();
}

frmMain::~frmMain()
{
    // A resize under way when the window goes must not leave the grids of
    // other windows undrawn.
    if (resizeEnd_ && resizeEnd_->isActive()) Data::Busy = false;
    // An answer of the web site arriving now finds no window.
    if (versionReply_) versionReply_->disconnect(this);
}

void frmMain::Layout()
{
    // The menu bar has to be in place before the resize below, which adds its height to the design
    // size. A design of 1000 by 700 with a menu bar 22 high gives a window of 1000 by 722.
    setMenuBar(Menus::BuildMainMenuBar(this));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setCentralWidget(Content());
    // The controls are laid out on a content area of the design size.
    resize(Design().Size + QSize(0, menuBar()->sizeHint().height()));
}

void frmMain::TakeControls()
{
    // A control the table lacks, or of another kind, is a fault of the table.
    auto take = [this](auto*& member, const char* name, int index = -1) {
        using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        // dynamic_cast: the window's own control classes carry no meta-object of their own.
        member = dynamic_cast<Kind*>(Control(QLatin1String(name), index));
        // The wanted type is taken from the member itself, so a control that exists under this
        // name but is of another kind also ends here. Failing during construction names the
        // control at once, where a null member would show up only at its first use.
        if (!member) throw std::logic_error(std::string("frmMain: no control ") + name + " of its kind");
    };
// The member's name is also the text looked up in the table. Renaming a member therefore means
// renaming its row in the design table, and the other way round.
#define BRELLWICK_TAKE(name) take(name, #name);
    BRELLWICK_TAKE(cmdPrevWeek) BRELLWICK_TAKE(cmdNextWeek) BRELLWICK_TAKE(pbarMain) BRELLWICK_TAKE(tabSelector)
    BRELLWICK_TAKE(cbxSelectBunk) BRELLWICK_TAKE(cmdSelectPeople) BRELLWICK_TAKE(cmdSelectActLoc)
    BRELLWICK_TAKE(chAllEvents) BRELLWICK_TAKE(cmdSelectBunk) BRELLWICK_TAKE(cmdFace) BRELLWICK_TAKE(txtQuickMode)
    BRELLWICK_TAKE(cmdActLocSched) BRELLWICK_TAKE(cmdBunk) BRELLWICK_TAKE(slLevel) BRELLWICK_TAKE(chExcludeNoStaff)
    BRELLWICK_TAKE(cmdLiveBunkActSum) BRELLWICK_TAKE(cmdFindTime) BRELLWICK_TAKE(rectQuickMode)
    BRELLWICK_TAKE(cmdQuick) BRELLWICK_TAKE(cmdSignups) BRELLWICK_TAKE(cmdFindTimeAct) BRELLWICK_TAKE(chAllDept)
    BRELLWICK_TAKE(cbxSelectEType) BRELLWICK_TAKE(cmdEditAct) BRELLWICK_TAKE(cbxSelectDept) BRELLWICK_TAKE(Label1)
    BRELLWICK_TAKE(Label2) BRELLWICK_TAKE(tabEventInfo) BRELLWICK_TAKE(txtEventDetail) BRELLWICK_TAKE(txtErrorInfo)
    BRELLWICK_TAKE(txtInfo) BRELLWICK_TAKE(imgSmile) BRELLWICK_TAKE(lblStatus) BRELLWICK_TAKE(tbCanvas)
    BRELLWICK_TAKE(Rectangle2) BRELLWICK_TAKE(Rectangle1) BRELLWICK_TAKE(tbPDF) BRELLWICK_TAKE(tbScreen)
    BRELLWICK_TAKE(tbText) BRELLWICK_TAKE(tbMeals) BRELLWICK_TAKE(tbHidden) BRELLWICK_TAKE(tbWeeks)
    BRELLWICK_TAKE(lblWeeks) BRELLWICK_TAKE(tbPeople) BRELLWICK_TAKE(tbReports) BRELLWICK_TAKE(tbPrinter)
    BRELLWICK_TAKE(tbMedical) BRELLWICK_TAKE(tbSignups) BRELLWICK_TAKE(tbCSV) BRELLWICK_TAKE(tbMealPrep)
    BRELLWICK_TAKE(tbPortrait) BRELLWICK_TAKE(tbLandscape) BRELLWICK_TAKE(tbAutoOrient) BRELLWICK_TAKE(scrGrid)
    BRELLWICK_TAKE(Grid) BRELLWICK_TAKE(lblWDP) BRELLWICK_TAKE(tabMain) BRELLWICK_TAKE(Rectangle3)
#undef BRELLWICK_TAKE
    for (size_t index = 0; index < radCamper.size(); ++index) {
        // The radio buttons share one name and are told apart by their index, which starts at 0.
        // Their number comes from the size of the radCamper array, so the table needs a row for
        // every index.
        take(radCamper[index], "radCamper", int(index));
        radCamper[index]->setText(DesignOf(radCamper[index])->Caption);
    }

    // ---- week navigation and the selection panel
    pbarMain->setRange(0, 100);
    // The start values in this method are set before ConnectControls connects any signal. Setting
    // the tab, the level or the scroll bar here therefore runs no handler; moved behind the
    // connecting, the same lines would.
    pbarMain->setValue(0);
    pbarMain->setVisible(false);
    tabSelector->setCurrentIndex(0);
    for (QPushButton* button : {cmdSelectPeople, cmdSelectActLoc, cmdSelectBunk, cmdActLocSched, cmdFindTime,
                                cmdFindTimeAct})
        button->setDefault(false);
    cmdFindTime->setToolTip(QStringLiteral("Find a time to do an activity"));
    cmdFindTimeAct->setToolTip(QStringLiteral("Find a time to do this activity"));
    cmdFindTimeAct->setVisible(false);
    cmdActLocSched->setVisible(false);
    chExcludeNoStaff->setToolTip(QStringLiteral("Exclude Event Types tagged \"Staff not Required\""));
    txtQuickMode->setReadOnly(true);
    txtQuickMode->setFrame(false);
    txtQuickMode->setAttribute(Qt::WA_MacShowFocusRect, false);
    {
        QPalette colours = txtQuickMode->palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        txtQuickMode->setPalette(colours);
    }
    slLevel->setToolTip(QStringLiteral("<help>"));
    slLevel->setRange(1, 3);
    slLevel->setValue(1);
    slLevel->setSingleStep(1);
    slLevel->setPageStep(1);
    // With tracking on, the level follows the slider while it is being dragged, unlike the grid's
    // scroll bar below.
    slLevel->setTracking(true);
    slLevel->setTickPosition(QSlider::NoTicks);
    rectQuickMode->setEnabled(false);
    rectQuickMode->setVisible(false);
    cmdSignups->setVisible(false);
    cmdEditAct->setFont(QFont(QStringLiteral("Consolas")));
    {
        QPalette colours = cmdEditAct->palette();
        colours.setColor(QPalette::ButtonText, Qt::black);
        cmdEditAct->setPalette(colours);
    }
    SetUpLabel(Label1, Qt::AlignLeft);
    SetUpLabel(Label2, Qt::AlignLeft);
    tabEventInfo->setCurrentIndex(0);

    // ---- the event pane, the toolbar and the status line
    for (QPlainTextEdit* area : {txtEventDetail, txtErrorInfo, txtInfo}) SetUpInfoArea(area);
    SetUpLabel(lblStatus, Qt::AlignLeft);
    lblWeeks->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblWeeks->setTextInteractionFlags(Qt::NoTextInteraction);
    // A QLabel has no signal for a mouse press, so the press is caught in eventFilter() and passed
    // on from there.
    lblWeeks->installEventFilter(this);
    tbPDF->setVisible(false);
    tbPDF->setEnabled(false);
    tbMedical->setVisible(false);
    for (const ControlDesign& row : Design().Controls)
        if (auto* button = qobject_cast<QToolButton*>(Control(row.Name, row.SetIndex))) FitIcon(button);

    // ---- the grid, the tab bar, the timer and the version connection
    scrGrid->setRange(0, 100);
    scrGrid->setValue(0);
    scrGrid->setSingleStep(1);
    scrGrid->setPageStep(7);
    // The value changes when the thumb is let go, not while it is dragged.
    scrGrid->setTracking(false);
    SetUpLabel(lblWDP, Qt::AlignRight);
    tabMain->SetWindow(this);
    // An index of -1 stands for a control that belongs to no set, as in the default argument of
    // take above.
    tabMain->SetIndex(-1);

    timGrid = new timGrid_(this);
    timGrid->setObjectName(QStringLiteral("timGrid"));
    timGrid->SetWindow(this);
    timGrid->SetIndex(-1);
    // Grid_MouseMove restarts this timer, so it fires once, 750 ms after the last move. Moves at 0
    // and 500 ms give one timeout at 1250 ms.
    timGrid->setSingleShot(true);
    timGrid->setInterval(750);

    urlVersion = new urlVersion_(this);
    urlVersion->setObjectName(QStringLiteral("urlVersion"));
    urlVersion->SetWindow(this);
    urlVersion->SetIndex(-1);
}

void frmMain::ConnectControls()
{
    // Every event a handler gets is counted.
    auto wire = [this](auto* control, auto signal, auto handler) {
        // The lambda takes no arguments, so whatever the signal carries, such as a checked state
        // or a new value, is dropped. The handler gets the control instead and can read the state
        // from it. With this window as the context, the connection ends when the window is
        // destroyed.
        connect(control, signal, this, [this, control, handler] {
            ++eventsHandled_;
            (this->*handler)(control);
        });
    };
    wire(cmdPrevWeek, &QToolButton::clicked, &frmMain::cmdPrevWeek_Action);
    wire(cmdNextWeek, &QToolButton::clicked, &frmMain::cmdNextWeek_Action);
    // Unlike clicked and activated, currentChanged is also emitted when code changes the tab, so
    // this handler runs for both. The same holds for valueChanged of slLevel and scrGrid.
    wire(tabSelector, &QTabWidget::currentChanged, &frmMain::tabSelector_Change);
    // Rows chosen by the user; filling a list chooses nothing.
    wire(cbxSelectBunk, &QComboBox::activated, &frmMain::cbxSelectBunk_Change);
    wire(cmdSelectPeople, &QPushButton::clicked, &frmMain::cmdSelectPeople_Action);
    wire(cmdSelectActLoc, &QPushButton::clicked, &frmMain::cmdSelectActLoc_Action);
    wire(chAllEvents, &QCheckBox::clicked, &frmMain::chAllEvents_Action);
    wire(cmdSelectBunk, &QPushButton::clicked, &frmMain::cmdSelectBunk_Action);
    wire(cmdFace, &QToolButton::clicked, &frmMain::cmdFace_Action);
    // All the radio buttons share one handler, which is told which one was clicked. The clicked
    // signal comes once for the button chosen, whereas toggled would come from the button losing
    // the choice as well. Calling setChecked() in code does not run the handler.
    for (radCamper_* member : radCamper) wire(member, &QRadioButton::clicked, &frmMain::radCamper_Action);
    wire(cmdActLocSched, &QPushButton::clicked, &frmMain::cmdActLocSched_Action);
    wire(cmdBunk, &QToolButton::clicked, &frmMain::cmdBunk_Action);
    wire(slLevel, &QSlider::valueChanged, &frmMain::slLevel_ValueChanged);
    wire(chExcludeNoStaff, &QCheckBox::clicked, &frmMain::chExcludeNoStaff_Action);
    wire(cmdLiveBunkActSum, &QToolButton::clicked, &frmMain::cmdLiveBunkActSum_Action);
    wire(cmdFindTime, &QPushButton::clicked, &frmMain::cmdFindTime_Action);
    wire(cmdQuick, &QToolButton::clicked, &frmMain::cmdQuick_Action);
    wire(cmdSignups, &QToolButton::clicked, &frmMain::cmdSignups_Action);
    wire(cmdFindTimeAct, &QPushButton::clicked, &frmMain::cmdFindTimeAct_Action);
    wire(chAllDept, &QCheckBox::clicked, &frmMain::chAllDept_Action);
    wire(cbxSelectEType, &QComboBox::activated, &frmMain::cbxSelectEType_Change);
    // Its click is the press.
    wire(cmdEditAct, &QToolButton::pressed, &frmMain::cmdEditAct_Pressed);
    wire(cbxSelectDept, &QComboBox::activated, &frmMain::cbxSelectDept_Change);

    // The canvases report through function members instead of signals. They cannot go through
    // wire, so each of these lambdas has to count its event itself.
    imgSmile->MouseDown = [this](int x, int y, Qt::MouseButton) {
        ++eventsHandled_;
        return imgSmile_MouseDown(imgSmile, x, y);
    };
    imgSmile->Paint = [this](QPainter& g) {
        ++eventsHandled_;
        imgSmile_Paint(imgSmile, g);
    };
    wire(tbPDF, &QToolButton::clicked, &frmMain::tbPDF_Action);
    wire(tbScreen, &QToolButton::clicked, &frmMain::tbScreen_Action);
    wire(tbText, &QToolButton::clicked, &frmMain::tbText_Action);
    wire(tbMeals, &QToolButton::clicked, &frmMain::tbMeals_Action);
    wire(tbHidden, &QToolButton::clicked, &frmMain::tbHidden_Action);
    wire(tbWeeks, &QToolButton::clicked, &frmMain::tbWeeks_Action);
    wire(tbPeople, &QToolButton::clicked, &frmMain::tbPeople_Action);
    wire(tbReports, &QToolButton::clicked, &frmMain::tbReports_Action);
    wire(tbPrinter, &QToolButton::clicked, &frmMain::tbPrinter_Action);
    wire(tbMedical, &QToolButton::clicked, &frmMain::tbMedical_Action);
    wire(tbSignups, &QToolButton::clicked, &frmMain::tbSignups_Action);
    wire(tbCSV, &QToolButton::clicked, &frmMain::tbCSV_Action);
    wire(tbMealPrep, &QToolButton::clicked, &frmMain::tbMealPrep_Action);
    wire(tbPortrait, &QToolButton::clicked, &frmMain::tbPortrait_Action);
    wire(tbLandscape, &QToolButton::clicked, &frmMain::tbLandscape_Action);
    wire(tbAutoOrient, &QToolButton::clicked, &frmMain::tbAutoOrient_Action);

    wire(scrGrid, &QScrollBar::valueChanged, &frmMain::scrGrid_ValueChanged);
    Grid->MouseMove = [this](int x, int y) {
        ++eventsHandled_;
        Grid_MouseMove(Grid, x, y);
    };
    Grid->MouseDown = [this](int x, int y, Qt::MouseButton) {
        ++eventsHandled_;
        return Grid_MouseDown(Grid, x, y);
    };
    Grid->ConstructContextualMenu = [this](QMenu* menu, int x, int y) {
        ++eventsHandled_;
        return Grid_ConstructContextualMenu(Grid, menu, x, y);
    };
    Grid->ContextualMenuItemSelected = [this](QAction* item) {
        ++eventsHandled_;
        return Grid_ContextualMenuAction(Grid, item);
    };
    Grid->MouseEnter = [this] {
        ++eventsHandled_;
        Grid_MouseEnter(Grid);
    };
    Grid->MouseExit = [this] {
        ++eventsHandled_;
        Grid_MouseExit(Grid);
    };
    wire(timGrid, &QTimer::timeout, &frmMain::timGrid_Action);
    connect(tabMain, &TabStrip::Action, this, [this](TabButton* tab) {
        ++eventsHandled_;
        tabMain_Action(tabMain, tab);
    });
    connect(tabMain, &TabStrip::SearchChangedEvent, this, [this](TabButton* tab, bool enabled) {
        ++eventsHandled_;
        tabMain_SearchChanged(tabMain, tab, enabled);
    });
    connect(tabMain, &TabStrip::TabRemoved, this, [this] {
        ++eventsHandled_;
        tabMain_TabRemoved(tabMain);
    });
    connect(tabMain, &TabStrip::NoCurrentTab, this, [this] {
        ++eventsHandled_;
        tabMain_NoCurrentTab(tabMain);
    });
    tabMain->DropObject = [this](const QMimeData* item, Qt::DropAction action) {
        ++eventsHandled_;
        tabMain_DropObject(tabMain, item, action);
    };
}

// ---------------------------------------------------------------- Qt events

void frmMain::showEvent(QShowEvent* event)
{
    // Only the first show made by the program opens the form; restoring a minimized window sends
    // spontaneous events. Resizes are tracked only once Event_Open has returned, so the size
    // changes during opening do not count as the user resizing the window.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
        tracksResizes_ = true;
    }
    QMainWindow::showEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The close is accepted whatever Event_Close does, so nothing in this method can keep the
    // window open.
    Event_Close();
    event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!tracksResizes_) return;
    // An idle timer means that this is the first event of a run, so the test has to come before
    // start(). Events at 0, 100 and 250 ms call Event_Resizing at 0 and, through the timer,
    // Event_Resized at 450 ms. Because every start has its end, work suspended during a resize is
    // taken up again.
    if (!resizeEnd_->isActive()) Event_Resizing();
    resizeEnd_->start();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange when the window loses activation as well as when it gains it,
    // hence the test for being active. The activation that comes before the first opening is left
    // out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    QString key = event->text();
    // Control-Z is passed on as character 26, the control code of the 26th letter, whatever text
    // the platform put into the event. Keys without text, such as the arrows or Shift alone, do
    // not reach Event_KeyDown but still go to QMainWindow.
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) key = QString(QChar(26));
    if (!key.isEmpty()) Event_KeyDown(key);
    QMainWindow::keyPressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblWeeks && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        ++eventsHandled_;
        // The handler's answer is the filter's result: true ends the press here, false lets the
        // label have it too.
        return lblWeeks_MouseDown(lblWeeks, int(press->position().x()), int(press->position().y()));
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- window events

void frmMain::AddMenuHandlers()
{
// Every name in the command list gets a handler that calls the method of that name with _Action
// added. A name added to the list without such a method does not compile.
#define BRELLWICK_BIND_HANDLER(name) \
    Menus::AddHandler(this, QStringLiteral(#name), [this] { return name##_Action(); });
    BRELLWICK_MAIN_MENU_COMMANDS(BRELLWICK_BIND_HANDLER)
#undef BRELLWICK_BIND_HANDLER
}

void frmMain::Event_EnableMenuItems()
{
    Menus::UpdateMenuBar(menuBar());
    EnableToolbarCommands();
}

bool frmMain::IsTextControl(const QWidget* widget) const
{
    // The search goes up through the parents because the widget in question may be an inner part,
    // such as the viewport of a text area. A null widget gives false. An editable combo box counts
    // as a text control and a fixed one does not, and in both cases the search ends there.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
        // The window itself has been tested by now. Going further would reach the window's own
        // parent, which is none of this widget's surroundings.
        if (w->isWindow()) break;
    }
    return false;
}

// ---------------------------------------------------------------- toolbar state

Controls::OutputButtonGroup frmMain::OutputButtons() const { return {tbPrinter, tbScreen, tbText, tbCSV, tbPDF}; }

// The buttons are assigned by position, so their order here has to match the group's own order:
// portrait, landscape, automatic.
Controls::OrientationButtonGroup frmMain::OrientationButtons() const { return {tbPortrait, tbLandscape, tbAutoOrient}; }

void frmMain::ShowOutputKind() { Controls::ShowOutputKind(OutputButtons()); }

void frmMain::ShowOrientation() { Controls::ShowOrientation(OrientationButtons()); }

void frmMain::ShowOptionButtons()
{
    // setChecked() emits no clicked signal, so showing the current options here does not run the
    // toolbar handlers that change them.
    tbMeals->setChecked(Data::ShowMeals);
    tbHidden->setChecked(Data::ShowHiddenEvents);
    tbMedical->setVisible(Data::MedicalPriv);
    tbWeeks->setVisible(Data::SetWeeksPriv);
    EnableToolbarCommands();
}

// ---------------------------------------------------------------- selection panel

void frmMain::slLevel_Open(QSlider*) {}

// ---------------------------------------------------------------- event pane and toolbar

bool frmMain::imgSmile_MouseDown(Controls::Canvas* sender, int, int)
{
    ++EasterEgg;
    // Each press swaps the picture: count 1 shows PersonPhoto2, count 2 PersonPhoto1, count 3
    // PersonPhoto2 again.
    sender->SetBackdrop(EasterEgg % 2 == 1 ? Pictures::PersonPhoto2() : Pictures::PersonPhoto1());
    return false;
}

void frmMain::imgSmile_Paint(Controls::Canvas* sender, QPainter& g)
{
    // The panel is drawn only while no picture has been set. It is a field in the database's
    // colour with white edges at the top and left and grey ones at the right and bottom, which
    // makes it look raised.
    if (!sender->Backdrop().isNull()) return;
    const int w = sender->width();
    const int h = sender->height();
    // The field keeps 2 pixels clear on every side for the edges: on a canvas of 40 by 40 it
    // starts at 2, 2 and is 36 by 36.
    g.fillRect(2, 2, w - 4, h - 4, Controls::Colour(Data::DBColor));
    g.setPen(Qt::white);
    g.drawLine(0, 0, w - 1, 0);
    g.drawLine(0, 0, 0, h - 1);
    g.setPen(QColor(0x8C, 0x8C, 0x8C));
    g.drawLine(w - 1, 0, w - 1, h - 1);
    g.drawLine(0, h - 1, w - 1, h - 1);
}

// ---------------------------------------------------------------- grid, tab bar and timer

void frmMain::scrGrid_ValueChanged(QScrollBar*) { UpdateGrid(); }

void frmMain::Grid_MouseMove(Controls::Canvas*, int x, int y)
{
    // The position is kept in members because the timer's signal, which comes later, carries no
    // coordinates.
    GridX = x;
    GridY = y;
    // Every move starts the countdown again: the cell's details come once the
    // mouse has rested for a whole period.
    timGrid->start();
}

void frmMain::Grid_MouseEnter(Controls::Canvas*)
{
    if (QuickModeEnabled && GridItemType == ItemType::Staff && !radCamper[1]->isChecked()) {
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        return;
    }
    Globals::SetPointerCursor();
}

void frmMain::Grid_MouseExit(Controls::Canvas*) { Globals::SetPointerCursor(); }

void frmMain::timGrid_Action(timGrid_* sender)
{
    sender->stop();
    HoverTimer();
}

// ---------------------------------------------------------------- own methods

void frmMain::ClearAllGrids()
{
    tabMain->RemoveAllTabs();
    // Both values are reset before UpdateGrid, so that the grid is not updated for the record of a
    // tab that has just been removed.
    GridRecordID = 0;
    GridItemType = 0;
    UpdateGrid();
}

// ---------------------------------------------------------------- version check

bool frmMain::CheckVersion(bool announce)
{
    // Only one check runs at a time. A result of true means that a request has been sent, not that
    // the program is up to date; what the server says is handled in VersionReplyFinished.
    if (versionReply_) return false;
    // Slashes at the end are removed first, so that the joined address has exactly one before the
    // file name, whether the setting ends in none, one or several.
    QString site = Data::UpdateSiteAddress;
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    QNetworkRequest request(QUrl(site + QStringLiteral("/version.txt")));
    request.setTransferTimeout(VersionTimeoutMs);
    versionReply_ = urlVersion->get(request);
    if (!versionReply_) return false;
    QNetworkReply* reply = versionReply_;
    // The announce flag travels in the lambda, because the reply arrives long after this method
    // has returned.
    connect(reply, &QNetworkReply::finished, this, [this, announce] { VersionReplyFinished(announce); });
    // A server that accepts the request but never answers still ends the wait.
    QTimer::singleShot(VersionTimeoutMs, reply, [reply] {
        // abort() makes the reply emit finished, so a timeout ends in VersionReplyFinished like
        // any other failure. With the reply as its context, the timer call is dropped once the
        // reply has been deleted.
        if (!reply->isFinished()) reply->abort();
    });
    return true;
}

void frmMain::VersionReplyFinished(bool announce)
{
    QNetworkReply* reply = versionReply_;
    // Cleared before any message box opens, so that a new check can start from then on and the
    // destructor no longer touches this reply.
    versionReply_ = nullptr;
    if (!reply) return;
    // The reply is still emitting its signal at this point, so it must not be deleted directly.
    // Its data stays readable until control returns to the event loop.
    reply->deleteLater();
    const char* const noConnection = "No internet connection or unable to check version.";
    // A status code shows that some server answered, even with an error such as 404. Only an error
    // without one counts as having no connection; otherwise the body is examined below.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (reply->error() != QNetworkReply::NoError && !answered) {
        MessageBox(kIconStop, QLatin1String(noConnection), QString(), QString(), QString(), QString(), 1);
        return;
    }
    const QString answer = ToUTF8(reply->readAll()).trimmed();
    Controls::Trace(QStringLiteral("AppVersion=\"") + VersionText() + QStringLiteral("\"   Server=\"") + answer +
          QLatin1Char('"'));
    if (answer.isEmpty()) {
        MessageBox(kIconStop, QLatin1String(noConnection), QString(), QString(), QString(), QString(), 1);
        return;
    }
    // A version text is short: "1.2.3" has 5 characters and passes. An error page sent in its
    // place is far longer than 10 and is shown to the user as the unrecognized response.
    if (answer.size() > 10) {
        MessageBox(kIconStop, QStringLiteral("Unable to check version, unrecognized response from server"), answer,
                   QString(), QString(), QString(), 1);
        return;
    }
    if (QString::compare(answer, VersionText(), Qt::CaseSensitive) > 0) {
        QString page = Data::UpdateSiteAddress;
        while (page.endsWith(QLatin1Char('/'))) page.chop(1);
        const int choice = MessageBox(
            kIconQuestion, QStringLiteral("A newer version of Brellwick is available from from\n") + page,
            QStringLiteral("Would you like to download it?"), QStringLiteral("Yes"), QStringLiteral("No"), QString(),
            1);
        if (choice == 1) QDesktopServices::openUrl(QUrl(page));
        return;
    }
    // Failures and a newer version are reported in any case. Only the news that nothing has
    // changed depends on the flag, so a check made with announce false stays silent here.
    if (announce) {
        MessageBox(kIconNote, QStringLiteral("You are running the latest version of Brellwick."), QString(), QString(),
                   QString(), QString(), 1);
    }
}

// ---------------------------------------------------------------- menu items

QAction* frmMain::MenuItem(const char* name) const
{
    // menuWidget() is used because menuBar() would create an empty menu bar if the window had
    // none, and cannot be called from a const method. Without a menu bar the result is null.
    QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    return bar ? Menus::FindAction(bar, QLatin1String(name)) : nullptr;
}

#define BRELLWICK_MENU_ACCESSOR(name) \
    QAction* frmMain::name() const { return MenuItem(#name); }
// Defines one accessor for each item in the list, which looks up the action by the accessor's own
// name on every call.
BRELLWICK_MAIN_MENU_ITEMS(BRELLWICK_MENU_ACCESSOR)
#undef BRELLWICK_MENU_ACCESSOR

// ---------------------------------------------------------------- menu handlers

bool frmMain::Permitted(const char* command) { return Menus::Permit(this, QLatin1String(command)); }

// File

bool frmMain::FileNewWindow_Action()
{
    if (!Permitted("FileNewWindow")) return false;
    frmMain* window = NewWindow();
    window->show();
    // The place is set after show() because the first show runs Event_Open, and the offset has to
    // have the last word. A window at 100, 80 puts the new one at 150, 130 with the same size, so
    // the old one stays visible behind it.
    window->setGeometry(QRect(geometry().topLeft() + QPoint(50, 50), geometry().size()));
    return true;
}

bool frmMain::FileOpenDatabase_Action()
{
    if (!Permitted("FileOpenDatabase")) return false;
    OpenDatabase();
    return true;
}

bool frmMain::FileLogin_Action()
{
    if (!Permitted("FileLogin")) return false;
    // A log-out ends the rights as well as the user, and every window leaves
    // the session first (Cancel keeps it).
    if (!SelectSchedule::LogOut()) return true;
    lblStatus->clear();
    // At this point nobody is logged in, and the menus and the toolbar have to show that while the
    // login window is up. ShowModal() returns only when that window has ended, which is why the
    // same call is needed again after it.
    Event_EnableMenuItems();
    frmLogin::Instance()->ShowModal();
    // Whoever logged in (or nobody) is what the toolbar follows now.
    Event_EnableMenuItems();
    return true;
}

bool frmMain::FileChangePassword_Action()
{
    if (!Permitted("FileChangePassword")) return false;
    Open(WindowId::ChangePassword);
    return true;
}

bool frmMain::ImportStaffNames_Action()
{
    if (!Permitted("ImportStaffNames")) return false;
    // The import and export commands hand back the answer of Open. Commands such as
    // FileChangePassword return true as soon as they were permitted, whatever Open says.
    return Open(WindowId::ImportStaffNames);
}

bool frmMain::ImportStaffSkills_Action()
{
    if (!Permitted("ImportStaffSkills")) return false;
    return Open(WindowId::ImportStaffSkills);
}

bool frmMain::ImportCamperNames_Action()
{
    if (!Permitted("ImportCamperNames")) return false;
    return Open(WindowId::ImportCamperNames);
}

bool frmMain::ImportMedications_Action()
{
    if (!Permitted("ImportMedications")) return false;
    return Open(WindowId::ImportMedications);
}

bool frmMain::ImportDietaryInformation_Action()
{
    if (!Permitted("ImportDietaryInformation")) return false;
    return Open(WindowId::ImportDietaryInformation);
}

bool frmMain::ExportDietaryInformation_Action()
{
    if (!Permitted("ExportDietaryInformation")) return false;
    return Open(WindowId::ExportDietaryInformation);
}

bool frmMain::ExportScheduleData_Action()
{
    if (!Permitted("ExportScheduleData")) return false;
    return Open(WindowId::ExportScheduleData);
}

// FilePrint_Action: mainwindow/frmMainPrint.cpp

bool frmMain::FilePrintReports_Action()
{
    if (!Permitted("FilePrintReports")) return false;
    Open(WindowId::Reports);
    return true;
}

bool frmMain::FilePrintSignupMaterials_Action()
{
    if (!Permitted("FilePrintSignupMaterials")) return false;
    Open(WindowId::PrepSignup);
    return true;
}

bool frmMain::FileCloseWindow_Action()
{
    if (!Permitted("FileCloseWindow")) return false;
    // closeEvent and Event_Close run inside this call. The deletion asked for by WA_DeleteOnClose
    // is deferred to the event loop, so the method can still return normally.
    close();
    return true;
}

// Supporting Data

#define BRELLWICK_EDITOR_HANDLER(name, window) \
    bool frmMain::name##_Action()            \
    {                                        \
        if (!Permitted(#name)) return false; \
        Open(WindowId::window);              \
        return true;                         \
    }

// The first argument serves both as the command name given to Permitted and as the start of the
// method's name, so it has to match the command exactly. The second is the WindowId to open. The
// answer of Open is dropped: a permitted command returns true.
BRELLWICK_EDITOR_HANDLER(DatabaseDepartments, Dept)
BRELLWICK_EDITOR_HANDLER(DatabaseActivities, Activity)
BRELLWICK_EDITOR_HANDLER(DatabaseActivityCategories, Category)
BRELLWICK_EDITOR_HANDLER(DatabaseLocations, Location)
BRELLWICK_EDITOR_HANDLER(DatabaseAreas, Area)
BRELLWICK_EDITOR_HANDLER(DatabaseTravelRules, Travel)
BRELLWICK_EDITOR_HANDLER(DatabasePeriods, Period)
BRELLWICK_EDITOR_HANDLER(DatabaseUnits, Unit)
BRELLWICK_EDITOR_HANDLER(DatabaseBunk, Bunk)
BRELLWICK_EDITOR_HANDLER(DatabasePeople, Staff)
BRELLWICK_EDITOR_HANDLER(DatabaseTimeOffPlans, TimeOffPlan)
BRELLWICK_EDITOR_HANDLER(DatabaseEventTypes, EType)
BRELLWICK_EDITOR_HANDLER(DatabaseSessions, Session)
BRELLWICK_EDITOR_HANDLER(DatabaseSignupDescriptions, SignupDesc)
BRELLWICK_EDITOR_HANDLER(DatabaseSchedulingParameters, Param)
BRELLWICK_EDITOR_HANDLER(DatabaseCustomRules, Rule)
BRELLWICK_EDITOR_HANDLER(DatabaseUsers, Users)

bool frmMain::DatabaseCustomize_Action()
{
    // Without the administrator right the command table's own refusal says
    // "You are not authorized to customize the database".
    if (!Permitted("DatabaseCustomize")) return false;
    Open(WindowId::DB);
    return true;
}

// The permission asked for is that of FileOpenDatabase, so a change to that command's rights
// applies here too.
bool frmMain::DatabaseSelectConnect_Action() { return FileOpenDatabase_Action(); }

// Scheduling

BRELLWICK_EDITOR_HANDLER(SchedulingScan, Scan)
BRELLWICK_EDITOR_HANDLER(RequestsSingleChoice, RequestsSimple)
BRELLWICK_EDITOR_HANDLER(RequestsMultipleChoices, Requests)
BRELLWICK_EDITOR_HANDLER(SchedulingScheduleCampers, CamperSched)
BRELLWICK_EDITOR_HANDLER(SchedulingBatchEvents, EventBatch)
BRELLWICK_EDITOR_HANDLER(SchedulingBestFacilities, BestFacility)
BRELLWICK_EDITOR_HANDLER(SchedulingTimeOff, TimeOff)
BRELLWICK_EDITOR_HANDLER(SchedulingMissingCampers, MissingPersons)

bool frmMain::SchedulingSignupMaterials_Action() { return FilePrintSignupMaterials_Action(); }

bool frmMain::SchedulingCamperAuthorizations_Action()
{
    if (!Permitted("SchedulingCamperAuthorizations")) return false;
    // No value means that nothing was picked. The command still counts as handled and returns
    // true, and the id is read only after this test.
    const std::optional<qint64> actId = Data::PickRecord(ItemType::Act);
    if (!actId) return true;
    // Every choice opens a window of its own.
    Open(WindowId::Permissions, *actId);
    return true;
}

bool frmMain::SchedulingSpecial_Action()
{
    if (!Permitted("SchedulingSpecial")) return false;
    // A second condition on top of the permission: only a user with department 0 gets further. A
    // user of department 3, say, sees the message and the command returns false.
    if (Data::UserDeptID != 0) {
        MessageBox(kIconStop, QStringLiteral("You are not authorized to do these functions."), QString(), QString(),
                   QString(), QString(), 1);
        return false;
    }
    Open(WindowId::Special);
    return true;
}

bool frmMain::SchedulingCounselorFollow_Action()
{
    // Without the right to change data the command does nothing, silently
    // (its row in the command table).
    if (!Permitted("SchedulingCounselorFollow")) return false;
    // For no single staff member.
    Open(WindowId::WithBunk, -1);
    return true;
}

bool frmMain::SchedulingSignOut_Action()
{
    if (!Permitted("SchedulingSignOut")) return false;
    // With no person chosen.
    Open(WindowId::CheckOut, 0);
    return true;
}

bool frmMain::SchedulingCheckIn_Action()
{
    if (!Permitted("SchedulingCheckIn")) return false;
    frmCheckIn::Instance()->show();
    return true;
}

// Tools

bool frmMain::ToolsLog_Action()
{
    if (!Permitted("ToolsLog")) return false;
    Open(WindowId::Log);
    return true;
}

bool frmMain::ToolsOptions_Action()
{
    if (!Permitted("ToolsOptions")) return false;
    Open(WindowId::Options);
    return true;
}

bool frmMain::ToolsChangePassword_Action() { return FileChangePassword_Action(); }

BRELLWICK_EDITOR_HANDLER(ToolsSendSlackMessage, SlackMessages)
BRELLWICK_EDITOR_HANDLER(ToolsSlackIntegration, SlackID)

#undef BRELLWICK_EDITOR_HANDLER

bool frmMain::ToolsUpdateProgram_Action()
{
    if (!Permitted("ToolsUpdateProgram")) return false;
    CheckVersion(true);
    // Records when the check was asked for. The server's answer comes later, so this time says
    // nothing about its result.
    Data::UpdatesChecked = QDateTime::currentDateTime();
    return true;
}

bool frmMain::HelpCheckForUpdates_Action() { return ToolsUpdateProgram_Action(); }

bool frmMain::ToolsResetEventQualityCache_Action()
{
    if (!Permitted("ToolsResetEventQualityCache")) return false;
    return Events::ClearEventQuality(ItemType::Event, 0);
}

bool frmMain::ToolsCheckDatabase_Action()
{
    if (!Permitted("ToolsCheckDatabase")) return false;
    // Checking and repairing run the same routine and differ only in this flag: false here, true
    // in ToolsRepairDatabase_Action.
    return RunDatabaseCheck(false);
}

bool frmMain::ToolsRepairDatabase_Action()
{
    if (!Permitted("ToolsRepairDatabase")) return false;
    return RunDatabaseCheck(true);
}

bool frmMain::ToolsInitViews_Action()
{
    if (!Permitted("ToolsInitViews")) return false;
    return BackupRestore::CreateViews(false);
}

bool frmMain::ToolsInitProcedures_Action()
{
    if (!Permitted("ToolsInitProcedures")) return false;
    return BackupRestore::CreateFunctions(false);
}

bool frmMain::ToolsFixEventsDayofCamp_Action()
{
    if (!Permitted("ToolsFixEventsDayofCamp")) return false;
    return BackupRestore::FixDayOfCampAndTell();
}

bool frmMain::ToolsNewDatabase_Action()
{
    if (!Permitted("ToolsNewDatabase")) return false;
    // "No" is the default, Escape gives "Cancel".
    const int answer =
        MessageBox(kIconQuestion, QStringLiteral("Are you sure you want to create a new schedule database?"), QString(),
                   QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), 2);
    // Only Yes, the first button, goes on. No and Cancel both leave everything as it is, and the
    // command still returns true as handled.
    if (answer == 1) Open(WindowId::DBNew);
    return true;
}

bool frmMain::ToolsCamperView_Action()
{
    if (!Permitted("ToolsCamperView")) return false;
    Open(WindowId::CamperView);
    // The program's main window makes room for it, also when the command
    // came from a further window.
    if (frmMain* main = OpenInstance()) main->showMinimized();
    return true;
}

// Help

bool frmMain::HelpAbout_Action() { return Permitted("HelpAbout") && ShowAboutWindow(); }
