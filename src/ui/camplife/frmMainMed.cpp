/*
 * Lists the trips of the active days and lets a user with the medical right mark a trip's
 * medications as prepared, print them and label them. UpdateTripList loads the rows through
 * MedTrips and stores the trip number and, for all trips, the mark in each tree row; selecting,
 * marking and printing read them back from the selected row. Freeze blocks a second fill during a
 * running one and silences the selection handler meanwhile. The right is tested again on opening,
 * on activation and after a login; losing it closes the window but not the program, while an
 * ordinary close ends the program.
 */
#include "ui/camplife/frmMainMed.h"

#include "camplife/MedTrips.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "data/VersionCheck.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "session/Globals.h"
#include "session/UserLine.h"
#include "ui/app/About.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Menus.h"
#include "ui/app/Pictures.h"
#include "ui/app/Quitting.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/widgets/frmDebug.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Returned by reference so that Instance() and closeEvent can set it. The QPointer turns null by
// itself when the window is deleted, so a stale address is never handed out.
QPointer<frmMainMed>& OpenMedWindow()
{
    static QPointer<frmMainMed> window;
    return window;
}

// Empty until SetMainWindowShower is called, which is why tbMain_Action tests it before the call.
std::function<void()>& MedMainWindowShower()
{
    static std::function<void()> show;
    return show;
}

// The version check at opening runs when the last one lies more than this far back.
constexpr qint64 kMedVersionCheckSeconds = 7 * 24 * 3600;
// A resize counts as ended when the window's size has not changed for this long.
constexpr int kMedResizeSettleMs = 200;
// The fill of a trip whose medications are prepared.
const QColor kPreparedColour(0x88, 0xFF, 0x88);

using MedMaker = std::function<QWidget*(QWidget* parent)>;

// A flat toolbar button showing a picture, with its tooltip; only "Main
// Schedule" takes the focus.
MedMaker MedToolButton(const char* picture, const char* tooltip, bool toggle, bool takesFocus = false)
{
    // The lambda keeps views of the two texts, not copies, and the design table keeps the lambda.
    // Callers must therefore pass string literals or other texts that live as long as the program.
    return [picture = QLatin1String(picture), tooltip = QLatin1String(tooltip), toggle,
            takesFocus](QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setIcon(QIcon(Pictures::Get(picture)));
        button->setIconSize(QSize(32, 32));
        button->setToolTip(tooltip);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setCheckable(toggle);
        button->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
        return static_cast<QWidget*>(button);
    };
}

QWidget* MakeMedFrame(QWidget* parent)
{
    auto* frame = new RectangleShape(parent);
    frame->FillColor = Qt::white;
    frame->BorderColor = QColor(128, 128, 128);
    frame->BorderWidth = 1;
    return frame;
}

QWidget* MakeMedStrip(QWidget* parent)
{
    auto* strip = new Controls::Canvas(parent);
    strip->setFocusPolicy(Qt::NoFocus);
    return strip;
}

QWidget* MakeMedSwitch(QWidget* parent)
{
    auto* sw = new SwitchButton(parent);
    sw->SetTwoWay(true);
    sw->SetDrawOvalWhenOff(false);
    sw->setFocusPolicy(Qt::NoFocus);
    return sw;
}

// The content area below the menu bar, which the design table fills.
QWidget* NewMedContent(QWidget* window)
{
    // Called from the constructor's initialiser list, because Form needs a widget to fill before
    // the constructor body runs. The body then makes this widget the central one.
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    return content;
}

}  // namespace

// ---------------------------------------------------------------- design

const FormDesign& frmMainMed::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The table is built once, on the first call. Its sizes are those of the content area without
    // the menu bar, so the status row at 480 with a height of 20 ends exactly at 500. The switch
    // swTrips stands between its two meanings: off is "Meds to Prep" on its left, on is "All
    // Trips" on its right.
    const QString strip = QStringLiteral("tbCanvas");
    static const FormDesign design{
        QStringLiteral("frmMainMed"),
        QStringLiteral("Camp Medications"),
        QSize(720, 500),
        QSize(720, 500),
        QSize(32000, 32000),
        {
            // The progress bar ends at the window's bottom edge.
            {QStringLiteral("pbarMain"), K::Progress, QRect(588, 480, 132, 20), RB},
            {QStringLiteral("lblStatus"), K::Label, QRect(5, 480, 479, 20), LRB},
            // The toolbar strip carries the toolbar; its frames lie beneath the
            // buttons they enclose.
            {strip, K::Custom, QRect(5, 0, 705, 50), LTR, {}, {}, -1, -1, MakeMedStrip},
            {QStringLiteral("Rectangle2"), K::Custom, QRect(215, 2, 130, 46), LT, {}, strip, -1, -1, MakeMedFrame},
            {QStringLiteral("Rectangle1"), K::Custom, QRect(8, 2, 205, 46), LT, {}, strip, -1, -1, MakeMedFrame},
            {QStringLiteral("tbPDF"), K::Custom, QRect(170, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("PDF_32", "Save to PDF", true)},
            {QStringLiteral("tbScreen"), K::Custom, QRect(50, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("print2screen", "View on Screen", true)},
            {QStringLiteral("tbText"), K::Custom, QRect(90, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("text", "Print to Text File", true)},
            {QStringLiteral("tbWeeks"), K::Custom, QRect(380, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("calendar", "Set Active Days", false)},
            {QStringLiteral("lblWeeks"), K::Label, QRect(430, 8, 120, 35), AnchorNone, QStringLiteral("Weeks 0 - 0"),
             strip},
            {QStringLiteral("tbPeople"), K::Custom, QRect(565, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("staffImage", "People", false)},
            {QStringLiteral("tbReports"), K::Custom, QRect(610, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("reports", "Reports", false)},
            {QStringLiteral("tbPrinter"), K::Custom, QRect(10, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("printer", "Print to Printer", true)},
            {QStringLiteral("tbMain"), K::Custom, QRect(655, 5, 40, 40), LT, {}, strip, 11, -1,
             MedToolButton("schedule", "Main Schedule", false, true)},
            {QStringLiteral("tbCSV"), K::Custom, QRect(130, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("grid", "Save to spreadsheet", true)},
            {QStringLiteral("tbLandscape"), K::Custom, QRect(260, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("orientlandscape", "Landscape Orientation", true)},
            {QStringLiteral("tbPortrait"), K::Custom, QRect(220, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("orientportrait", "Portrait Orientation", true)},
            {QStringLiteral("tbAutoOrient"), K::Custom, QRect(300, 5, 40, 40), LT, {}, strip, -1, -1,
             MedToolButton("orientauto", "Automatic Orientation", true)},
            {QStringLiteral("lblWDP"), K::Label, QRect(496, 480, 86, 20), RB},
            {QStringLiteral("lstTrips"), K::Tree, QRect(20, 85, 400, 310), AnchorAll, {}, {}, 0},
            {QStringLiteral("Label1"), K::Label, QRect(20, 60, 100, 20), LT, QStringLiteral("Trips:")},
            {QStringLiteral("cmdMedsByTime"), K::Button, QRect(450, 300, 250, 38), RB,
             QStringLiteral("Medications by Time"), {}, 6},
            {QStringLiteral("cmdEditMeds"), K::Button, QRect(450, 70, 250, 38), TR,
             QStringLiteral("Add/Edit/View Medications"), {}, 2},
            {QStringLiteral("txtEventInfo"), K::TextEdit, QRect(20, 406, 400, 62), LRB, {}, {}, 1},
            {QStringLiteral("cmdMedPrep"), K::Button, QRect(450, 180, 250, 38), RB,
             QStringLiteral("Medications Prepared"), {}, 4},
            {QStringLiteral("cmdLabels"), K::Button, QRect(450, 340, 250, 38), RB, QStringLiteral("Medication Labels"),
             {}, 7},
            {QStringLiteral("cmdMedsByPerson"), K::Button, QRect(450, 260, 250, 38), RB,
             QStringLiteral("Medications by Person"), {}, 5},
            {QStringLiteral("cmdRefresh"), K::Button, QRect(450, 120, 250, 38), TR,
             QStringLiteral("Refresh Trip List"), {}, 3},
            {QStringLiteral("cmdMedPrepCancel"), K::Button, QRect(450, 220, 250, 38), RB,
             QStringLiteral("Cancel Meds Prepared"), {}, 9},
            {QStringLiteral("cmdTripList"), K::Button, QRect(450, 420, 250, 38), RB, QStringLiteral("Trip List"), {},
             10},
            {QStringLiteral("Label2"), K::Label, QRect(169, 60, 87, 20), LT, QStringLiteral("Meds to Prep")},
            {QStringLiteral("Label3"), K::Label, QRect(317, 60, 62, 20), LT, QStringLiteral("All Trips")},
            {QStringLiteral("swTrips"), K::Custom, QRect(265, 60, 40, 20), LT, {}, {}, -1, -1, MakeMedSwitch},
            {QStringLiteral("cmdTestLabel"), K::Button, QRect(450, 380, 250, 38), RB,
             QStringLiteral("Print Test Label"), {}, 8},
        },
    };
    return design;
}

// ---------------------------------------------------------------- reaching the window

frmMainMed* frmMainMed::Instance()
{
    // The pointer is null before the first use, after a close and after a deletion, and each time
    // a new window is made.
    if (!OpenMedWindow()) OpenMedWindow() = new frmMainMed;
    return OpenMedWindow();
}

frmMainMed* frmMainMed::OpenInstance() { return OpenMedWindow(); }

void frmMainMed::SetMainWindowShower(std::function<void()> show) { MedMainWindowShower() = std::move(show); }

void frmMainMed::ShowAsStartWindow()
{
    // The window is not even created for a user without the right, so there is no close that could
    // end the program.
    if (!Data::MedicalPriv) {
        MessageBox(kIconStop, QStringLiteral("You are not allowed to use the medication window."),
                   QStringLiteral("It needs the medical right. Log in as a user who holds it."), QString(), QString(),
                   QString(), 1);
        // Nobody is logged in now: the login window asks again (or stays open).
        Globals::Login(Globals::kLogOut, QString(), QString());
        return;
    }
    Instance()->show();
}

// Brings an open window into line with a new login. With no window or nobody logged in there is
// nothing to do. A user without the right loses the window, and the program goes on running.
void frmMainMed::FollowLogin()
{
    frmMainMed* window = OpenInstance();
    if (!window || Data::CurrentUserID == 0) return;
    if (!Data::MedicalPriv) {
        window->CloseWithoutRight();
        return;
    }
    // Who is logged in now; the trips follow at the next refresh.
    window->ShowUserInfo();
}

// ---------------------------------------------------------------- construction

frmMainMed::frmMainMed(QWidget* parent) : QMainWindow(parent), Form(this, NewMedContent(this), DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The menu bar has to exist before its height is measured for the resize below.
    setMenuBar(Menus::BuildMedMenuBar(this));
    setCentralWidget(Content());
    // The controls are laid out on a content area of the design size.
    const QSize bar(0, menuBar()->sizeHint().height());
    // The design size covers the content only. With a menu bar 24 pixels high the window becomes
    // 720 by 524, which leaves the content its 720 by 500.
    resize(Design().Size + bar);
    TakeControls();

    lstTrips->setColumnCount(2);
    lstTrips->setHeaderLabels({QStringLiteral("Activity"), QStringLiteral("Time")});
    lstTrips->setRootIsDecorated(false);
    lstTrips->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTrips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstTrips->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstTrips->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The activity column starts at 100 pixels, a quarter of the list's design width; the time
    // column stretches over the rest.
    lstTrips->header()->resizeSection(0, 400 / 4);
    lstTrips->header()->setStretchLastSection(true);
    txtEventInfo->setTabChangesFocus(true);
    txtEventInfo->setAcceptRichText(true);
    txtEventInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblWeeks->setWordWrap(true);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbarMain->setRange(0, 100);
    pbarMain->setValue(0);
    pbarMain->setTextVisible(false);
    lblWDP->setAlignment(Qt::AlignCenter);

    struct Face {
        QPushButton* Button;
        const char* Picture;
    };
    for (const Face& face : {Face{cmdEditMeds, "staffImage"}, Face{cmdRefresh, "refresh"}, Face{cmdMedPrep, "Check"},
                             Face{cmdMedPrepCancel, "undo"}, Face{cmdMedsByPerson, "printer"},
                             Face{cmdMedsByTime, "printer"}, Face{cmdLabels, "labels"}, Face{cmdTestLabel, "label"},
                             Face{cmdTripList, "printer"}}) {
        face.Button->setIcon(QIcon(Pictures::Get(QLatin1String(face.Picture))));
        face.Button->setIconSize(QSize(32, 32));
        face.Button->setAutoDefault(false);
        face.Button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 10px;"));
    }
    // These commands work on the selected trip and wait for lstTrips_Change to turn them on.
    // Editing, refreshing and the test label need no trip and stay enabled.
    for (QPushButton* button : {cmdMedPrep, cmdMedPrepCancel, cmdMedsByPerson, cmdMedsByTime, cmdLabels, cmdTripList})
        button->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kFirstFillDelay);
    urlVersion = new QNetworkAccessManager(this);
    urlVersion->setObjectName(QStringLiteral("urlVersion"));
    // Restarted by each resize event, so it runs out only after the size has been still for the
    // whole interval.
    resizeEnd_ = new QTimer(this);
    resizeEnd_->setSingleShot(true);
    resizeEnd_->setInterval(kMedResizeSettleMs);

    ConnectControls();
    AddMenuHandlers();
    // The list fills itself once, a moment after the window is made.
    Timer1->start();
}

void frmMainMed::TakeControls()
{
    // A control the table lacks, or of another kind, is a fault of the table.
    auto take = [this](auto*& member, const char* name) {
        using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        // Kind is the type the member points to, taken from its declaration: for lstTrips it is
        // QTreeWidget. A missing control and one of the wrong type both give null here, so the
        // fault shows when the window is made and not at the first use of the member.
        member = dynamic_cast<Kind*>(Control(QLatin1String(name)));
        if (!member) throw std::logic_error(std::string("frmMainMed: no control ") + name + " of its kind");
    };
// The member's name is also the control's name in the design table. Renaming one without the other
// makes the constructor throw.
#define BRELLWICK_MED_TAKE(name) take(name, #name);
    BRELLWICK_MED_TAKE(tbCanvas) BRELLWICK_MED_TAKE(Rectangle1) BRELLWICK_MED_TAKE(Rectangle2)
    BRELLWICK_MED_TAKE(tbPrinter) BRELLWICK_MED_TAKE(tbScreen) BRELLWICK_MED_TAKE(tbText) BRELLWICK_MED_TAKE(tbCSV)
    BRELLWICK_MED_TAKE(tbPDF) BRELLWICK_MED_TAKE(tbPortrait) BRELLWICK_MED_TAKE(tbLandscape)
    BRELLWICK_MED_TAKE(tbAutoOrient) BRELLWICK_MED_TAKE(tbWeeks) BRELLWICK_MED_TAKE(lblWeeks)
    BRELLWICK_MED_TAKE(tbPeople) BRELLWICK_MED_TAKE(tbReports) BRELLWICK_MED_TAKE(tbMain) BRELLWICK_MED_TAKE(Label1)
    BRELLWICK_MED_TAKE(Label2) BRELLWICK_MED_TAKE(swTrips) BRELLWICK_MED_TAKE(Label3) BRELLWICK_MED_TAKE(lstTrips)
    BRELLWICK_MED_TAKE(txtEventInfo) BRELLWICK_MED_TAKE(cmdEditMeds) BRELLWICK_MED_TAKE(cmdRefresh)
    BRELLWICK_MED_TAKE(cmdMedPrep) BRELLWICK_MED_TAKE(cmdMedPrepCancel) BRELLWICK_MED_TAKE(cmdMedsByPerson)
    BRELLWICK_MED_TAKE(cmdMedsByTime) BRELLWICK_MED_TAKE(cmdLabels) BRELLWICK_MED_TAKE(cmdTestLabel)
    BRELLWICK_MED_TAKE(cmdTripList) BRELLWICK_MED_TAKE(lblStatus) BRELLWICK_MED_TAKE(lblWDP)
    BRELLWICK_MED_TAKE(pbarMain)
#undef BRELLWICK_MED_TAKE
}

void frmMainMed::ConnectControls()
{
    // Passes the clicked button on to its handler, because QToolButton::clicked itself does not
    // say which button was pressed.
    auto wire = [this](QToolButton* button, void (frmMainMed::*handler)(QToolButton*)) {
        connect(button, &QToolButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    wire(tbPrinter, &frmMainMed::tbPrinter_Action);
    wire(tbScreen, &frmMainMed::tbScreen_Action);
    wire(tbText, &frmMainMed::tbText_Action);
    wire(tbCSV, &frmMainMed::tbCSV_Action);
    wire(tbPDF, &frmMainMed::tbPDF_Action);
    wire(tbPortrait, &frmMainMed::tbPortrait_Action);
    wire(tbLandscape, &frmMainMed::tbLandscape_Action);
    wire(tbAutoOrient, &frmMainMed::tbAutoOrient_Action);
    wire(tbWeeks, &frmMainMed::tbWeeks_Action);
    wire(tbPeople, &frmMainMed::tbPeople_Action);
    wire(tbReports, &frmMainMed::tbReports_Action);
    wire(tbMain, &frmMainMed::tbMain_Action);

    // This signal also fires for changes made by code, such as clearing a list with a selected
    // row, so the handler has to check Freeze.
    connect(lstTrips, &QTreeWidget::itemSelectionChanged, this, &frmMainMed::lstTrips_Change);
    connect(swTrips, &SwitchButton::Action, this, &frmMainMed::swTrips_Action);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainMed::cmdRefresh_Action);
    connect(Timer1, &QTimer::timeout, this, &frmMainMed::Timer1_Action);
    connect(cmdEditMeds, &QPushButton::clicked, this, &frmMainMed::cmdEditMeds_Action);
    connect(cmdMedPrep, &QPushButton::clicked, this, &frmMainMed::cmdMedPrep_Action);
    connect(cmdMedPrepCancel, &QPushButton::clicked, this, &frmMainMed::cmdMedPrepCancel_Action);
    connect(cmdMedsByTime, &QPushButton::clicked, this, &frmMainMed::cmdMedsByTime_Action);
    connect(cmdMedsByPerson, &QPushButton::clicked, this, &frmMainMed::cmdMedsByPerson_Action);
    connect(cmdTripList, &QPushButton::clicked, this, &frmMainMed::cmdTripList_Action);
    connect(cmdLabels, &QPushButton::clicked, this, &frmMainMed::cmdLabels_Action);
    connect(cmdTestLabel, &QPushButton::clicked, this, &frmMainMed::cmdTestLabel_Action);
    connect(resizeEnd_, &QTimer::timeout, this, &frmMainMed::Event_Resized);
}

QAction* frmMainMed::MenuItem(const QString& name) const { return Menus::FindAction(menuBar(), name); }

// The order of the buttons is fixed by the group type: printer, screen, text file, spreadsheet,
// PDF. A swap would compile, since all are tool buttons.
Controls::OutputButtonGroup frmMainMed::OutputButtons() const { return {tbPrinter, tbScreen, tbText, tbCSV, tbPDF}; }

Controls::OrientationButtonGroup frmMainMed::OrientationButtons() const
{
    return {tbPortrait, tbLandscape, tbAutoOrient};
}

// ---------------------------------------------------------------- Qt events

void frmMainMed::showEvent(QShowEvent* event)
{
    // Opens the form at the first showing by the program, not when the window system restores a
    // minimised window. Resizes are tracked only afterwards, so that restoring the stored place
    // does not set Data::Busy.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
        tracksResizes_ = true;
    }
    QMainWindow::showEvent(event);
}

void frmMainMed::closeEvent(QCloseEvent* event)
{
    // A second close event must not save the place or ask for the end of the program again. The
    // first-fill timer is stopped because the list would otherwise still be loaded for a closed
    // window.
    if (!closed_) {
        closed_ = true;
        Timer1->stop();
        // A resize under way must not leave the other windows' grids undrawn.
        if (resizeEnd_->isActive()) {
            resizeEnd_->stop();
            Event_Resized();
        }
        Event_Close();
        // The next Instance() is a new window, even before this one is deleted.
        if (OpenMedWindow() == this) OpenMedWindow() = nullptr;
    }
    QMainWindow::closeEvent(event);
}

void frmMainMed::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes when the window gains and when it loses activation; isActiveWindow() keeps
    // the gains. The two flags leave out activations before Event_Open and after the close.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_ && !closed_) Event_Activate();
}

void frmMainMed::keyPressEvent(QKeyEvent* event)
{
    // Keys without a text are given by name, so F5 arrives as "F5" while the letter a arrives as
    // "a".
    QString key = event->text();
    if (key.isEmpty()) key = QKeySequence(event->key()).toString();
    if (!Event_KeyDown(key)) QMainWindow::keyPressEvent(event);
}

void frmMainMed::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!tracksResizes_) return;
    // Only the first event of a series finds the timer idle. With resizes at 0, 50 and 120 ms,
    // Event_Resizing runs once at 0 and Event_Resized once at about 320, which is 200 ms after the
    // last.
    if (!resizeEnd_->isActive()) Event_Resizing();
    resizeEnd_->start();
}

// ---------------------------------------------------------------- window events

void frmMainMed::Event_Open()
{
    // Only a logged-in user without the medical right is turned away; with
    // nobody logged in the window waits for the login.
    if (Data::CurrentUserID != 0 && !Data::MedicalPriv) {
        CloseWithoutRight();
        return;
    }
    RestorePlace();
    const QDateTime now = QDateTime::currentDateTime();
    // Only users who may set the active days see the button for it.
    tbWeeks->setVisible(Data::SetWeeksPriv);
    ShowUserInfo();
    // Without a stored date the program's start counts as the last check. A
    // failed check reports itself and still counts as done.
    if (Data::UpdatesChecked.isValid() && Data::UpdatesChecked.secsTo(now) > kMedVersionCheckSeconds) {
        CheckForUpdates(urlVersion, false);
        Data::UpdatesChecked = now;
    }
    Data::MainWindowOpened = true;
}

void frmMainMed::Event_Activate()
{
    // The right is asked again: another user may have logged in meanwhile.
    if (Data::CurrentUserID != 0 && !Data::MedicalPriv) {
        CloseWithoutRight();
        return;
    }
    // Without a camp (no database yet) there are no dates to show.
    if (Data::OpenDate.isValid())
        lblWeeks->setText(Data::WeeksText(0, 0) + QLatin1Char('\n') + Data::DayRangeText(0, 0));
    // The chosen output kind and orientation are kept outside this window, so the buttons are set
    // again each time it becomes active.
    Controls::ShowOutputKind(OutputButtons());
    Controls::ShowOrientation(OrientationButtons());
}

void frmMainMed::Event_Close()
{
    // The place is saved while the window still has its position and size.
    SavePlace();
    if (frmDebug* debug = frmDebug::OpenInstance()) debug->close();
    // Closing the medication window ends the program, whatever else is open,
    // unless it closes because the user now logged in may not use it; the
    // main window keeps its tabs and place first, as its own close does.
    if (endsProgram_) {
        MainWindowSeam::KeepForExit();
        Startup::RequestQuit();
    }
}

// Only traces the key. The result is false for every key, so keyPressEvent always passes the event
// on to QMainWindow.
bool frmMainMed::Event_KeyDown(const QString& key)
{
    Controls::Trace(QStringLiteral("Key down in window: ") + key);
    return false;
}

// Data::Busy is shared with the other windows. Each call has to be followed by Event_Resized,
// which the timer or closeEvent sees to.
void frmMainMed::Event_Resizing() { Data::Busy = true; }

void frmMainMed::Event_Resized() { Data::Busy = false; }

void frmMainMed::CloseWithoutRight()
{
    // Must be cleared before close(), which runs Event_Close before it returns.
    endsProgram_ = false;
    close();
}

// ---------------------------------------------------------------- methods

void frmMainMed::AddMenuHandlers()
{
// Makes one registration from each name in the command list: the name as text identifies the menu
// command, and the name with _Action added is the method to call. An entry FileLogin binds
// "FileLogin" to FileLogin_Action(), so a new entry needs a method of that form.
#define BRELLWICK_BIND_MED_HANDLER(name) \
    Menus::AddHandler(this, QStringLiteral(#name), [this] { return name##_Action(); });
    BRELLWICK_MED_MENU_COMMANDS(BRELLWICK_BIND_MED_HANDLER)
#undef BRELLWICK_BIND_MED_HANDLER
}

void frmMainMed::ShowUserInfo() { lblStatus->setText(Globals::UserLine()); }

void frmMainMed::ClearForm() { lstTrips->clear(); }

void frmMainMed::ForgetSession()
{
    // Empties the list without loading it again; the trips come back with the next UpdateTripList.
    ClearForm();
    ShowUserInfo();
}

void frmMainMed::UpdateTripList()
{
    // A refresh that arrives during a fill is dropped, not queued. ScopedFlag clears Freeze on
    // every way out, including the return after a failed query.
    if (Freeze) return;
    const Data::ScopedFlag freeze(Freeze);
    Globals::SetWaitCursor();
    std::vector<MedTrips::TripRow> rows;
    QString message;
    // A failed query has been told; the list stays as it was.
    if (!MedTrips::LoadTrips(swTrips->Value(), Data::DayBegin, Data::DayEnd, rows, message)) {
        Globals::SetPointerCursor();
        return;
    }
    for (QPushButton* button : {cmdMedPrep, cmdMedsByPerson, cmdMedsByTime, cmdLabels}) button->setEnabled(false);
    lstTrips->clear();
    lstTrips->setHeaderLabels({QStringLiteral("Activity"), QStringLiteral("Time")});
    lblStatus->setText(QStringLiteral("Updating trip list ..."));
    // Draws the text at once. The event loop does not run before the fill is over, and by then the
    // text has been replaced.
    lblStatus->repaint();
    const bool allTrips = swTrips->Value();
    for (const MedTrips::TripRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.Text, row.Time});
        item->setData(0, kTripTag, row.EventId);
        // The mark is stored only when all trips are listed. Without it the tag reads as 0, so
        // each row of "Meds to Prep" counts as not prepared and stays uncoloured.
        if (allTrips) item->setData(0, kMarkTag, row.PreparedBy);
        lstTrips_CellBackgroundPaint(item);
        lstTrips->addTopLevelItem(item);
    }
    // The message row carries no trip tag and therefore reads as trip 0, which lstTrips_Change
    // treats as no trip.
    if (rows.empty()) lstTrips->addTopLevelItem(new QTreeWidgetItem(QStringList{message}));
    // The status label also shows the user line; the refresh time replaces it until ShowUserInfo
    // is called again.
    lblStatus->setText(MedTrips::RefreshedStatus(QDateTime::currentDateTime()));
    Globals::SetPointerCursor();
}

// The list allows a single selection, so the first entry is the only one.
QTreeWidgetItem* frmMainMed::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lstTrips->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// 0 stands for no selection and for the message row alike.
qint64 frmMainMed::SelectedTrip() const
{
    const QTreeWidgetItem* row = SelectedRow();
    return row ? row->data(0, kTripTag).toLongLong() : 0;
}

// ---------------------------------------------------------------- toolbar

void frmMainMed::tbPrinter_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kPrinter, sender);
}

void frmMainMed::tbScreen_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kScreen, sender);
}

void frmMainMed::tbText_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kTextFile, sender);
}

void frmMainMed::tbCSV_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kCSVFile, sender);
}

void frmMainMed::tbPDF_Action(QToolButton* sender)
{
    Controls::ChooseOutputKind(OutputButtons(), orvo::kPDFFile, sender);
}

void frmMainMed::tbPortrait_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationPortrait, sender);
}

void frmMainMed::tbLandscape_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationLandscape, sender);
}

void frmMainMed::tbAutoOrient_Action(QToolButton* sender)
{
    Controls::ChooseOrientation(OrientationButtons(), orvo::kOrientationAsReportAsks, sender);
}

void frmMainMed::tbWeeks_Action(QToolButton*)
{
    // The chooser sets the active days when the user confirms; the list is
    // rebuilt either way. The label follows when the window is active again.
    Windows::Open(WindowId::SetDays, 1, this);
    // LoadTrips reads Data::DayBegin and Data::DayEnd, so the list has to be loaded after the
    // chooser, not before.
    UpdateTripList();
}

void frmMainMed::tbPeople_Action(QToolButton*) { Windows::Open(WindowId::Staff, 0, this); }

void frmMainMed::tbReports_Action(QToolButton*) { Windows::Open(WindowId::Reports, 0, this); }

void frmMainMed::tbMain_Action(QToolButton*)
{
    if (MedMainWindowShower()) MedMainWindowShower()();
}

// ---------------------------------------------------------------- trip list

void frmMainMed::lstTrips_Change()
{
    // During a fill the rows are being replaced, and a selection change then says nothing about
    // the user's choice.
    if (Freeze) return;
    const QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const qint64 eventId = row->data(0, kTripTag).toLongLong();
    if (eventId == 0) {
        // The message row is no trip: nothing to mark, print or label.
        for (QPushButton* button :
             {cmdMedPrep, cmdMedPrepCancel, cmdMedsByPerson, cmdMedsByTime, cmdLabels, cmdTripList})
            button->setEnabled(false);
        return;
    }
    txtEventInfo->setPlainText(MedTrips::TripInfoText(eventId));
    // Exactly one of the two preparation buttons is on for a trip: a row marked with user 12
    // offers the cancel command, a row with 0 or no mark offers the preparation.
    const bool prepared = row->data(0, kMarkTag).toLongLong() != 0;
    cmdMedPrep->setEnabled(!prepared);
    cmdMedPrepCancel->setEnabled(prepared);
    for (QPushButton* button : {cmdMedsByPerson, cmdMedsByTime, cmdLabels, cmdTripList}) button->setEnabled(true);
}

void frmMainMed::lstTrips_CellBackgroundPaint(QTreeWidgetItem* row)
{
    const bool prepared = row->data(0, kMarkTag).toLongLong() > 0;
    // An empty brush takes the colour away again after a cancelled mark. The two columns match
    // setColumnCount in the constructor.
    for (int column = 0; column < 2; ++column)
        row->setBackground(column, prepared ? QBrush(kPreparedColour) : QBrush());
}

// Brings the selected row and the two buttons up to date without loading the list again. With mark
// 12 the row turns green and only the cancel command is on; with 0 both go back. The mark is
// stored in the row, so selecting it again later gives the same state. In the "Meds to Prep" view
// the trip stays visible until the next refresh, which allows the mark to be cancelled at once.
void frmMainMed::ShowMark(qint64 mark)
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    row->setData(0, kMarkTag, mark);
    lstTrips_CellBackgroundPaint(row);
    cmdMedPrep->setEnabled(mark == 0);
    cmdMedPrepCancel->setEnabled(mark != 0);
}

void frmMainMed::swTrips_Action()
{
    // A first filling still to come is dropped: the switch fills the list now.
    Timer1->stop();
    UpdateTripList();
}

void frmMainMed::cmdRefresh_Action() { UpdateTripList(); }

// The first fill takes the same path as the Refresh button, so Freeze applies to it as well.
void frmMainMed::Timer1_Action() { cmdRefresh_Action(); }

// Opens with 0 and not with the selected trip, so the button can stay on without a selection.
void frmMainMed::cmdEditMeds_Action() { Windows::Open(WindowId::Medication, 0, this); }

void frmMainMed::cmdMedPrep_Action()
{
    // The row turns green only when the mark was written.
    if (MedTrips::MarkPrepared(SelectedTrip())) ShowMark(Data::CurrentUserID);
}

void frmMainMed::cmdMedPrepCancel_Action()
{
    // The row loses its colour only when the removal succeeded; otherwise it goes on showing the
    // mark.
    if (MedTrips::UnmarkPrepared(SelectedTrip())) ShowMark(0);
}

// ---------------------------------------------------------------- printouts and labels

void frmMainMed::cmdMedsByTime_Action() { MedTrips::PrintMedsByTime(SelectedTrip()); }

void frmMainMed::cmdMedsByPerson_Action() { MedTrips::PrintMedsByPerson(SelectedTrip()); }

void frmMainMed::cmdTripList_Action() { MedTrips::PrintTripList(SelectedTrip()); }

void frmMainMed::cmdLabels_Action()
{
    // The trip is handed to the label window as its argument. No selection and the message row
    // both give 0 and end here with a message.
    const qint64 eventId = SelectedTrip();
    if (eventId == 0) {
        MessageBox(kIconStop, MedTrips::kSelectTrip, QString(), QString(), QString(), QString(), 1);
        return;
    }
    Windows::Open(WindowId::MedicationLabels, eventId, this);
}

// Uses no trip, so its button is left out of the lists that are switched on and off.
void frmMainMed::cmdTestLabel_Action() { MedTrips::PrintTestLabel(); }

// ---------------------------------------------------------------- menu commands

bool frmMainMed::FileLogin_Action()
{
    // Every open window leaves the session first; Cancel keeps it.
    if (!SelectSchedule::LogOut()) return true;
    // Nobody is logged in from here on, so the old user's line must not stay visible behind the
    // login window.
    lblStatus->clear();
    frmLogin::Instance()->show();
    return true;
}

bool frmMainMed::FileChangePassword_Action()
{
    Windows::Open(WindowId::ChangePassword, 0, this);
    return true;
}

bool frmMainMed::FilePrintReports_Action()
{
    Windows::Open(WindowId::Reports, 0, this);
    return true;
}

bool frmMainMed::DatabaseSelectConnect_Action()
{
    // The same steps as the main window's Select Schedule; this window
    // follows the session's ends by its registration.
    SelectSchedule::ConnectAndLogIn(this);
    return true;
}

bool frmMainMed::ToolsOutofCamporActivities_Action()
{
    // The menu item leads to the list of people who are out; a further person can be checked out
    // from there.
    Windows::ShowInFront(frmCheckIn::Instance(), this);
    return true;
}

bool frmMainMed::ToolsLog_Action()
{
    Windows::Open(WindowId::Log, 0, this);
    return true;
}

bool frmMainMed::ToolsOptions_Action()
{
    Windows::Open(WindowId::Options, 0, this);
    return true;
}

// Two menu items share one command, so a change to the password step belongs in
// FileChangePassword_Action.
bool frmMainMed::ToolsChangePassword_Action() { return FileChangePassword_Action(); }

bool frmMainMed::ToolsSlackIntegration_Action()
{
    Windows::Open(WindowId::SlackID, 0, this);
    return true;
}

bool frmMainMed::ToolsUpdateProgram_Action()
{
    // Runs whatever the age of the last check; true sets it apart from the check at opening, which
    // passes false. Storing the time afterwards puts off the next check at opening by seven days.
    CheckForUpdates(urlVersion, true);
    Data::UpdatesChecked = QDateTime::currentDateTime();
    return true;
}

bool frmMainMed::HelpCheckForUpdates_Action() { return ToolsUpdateProgram_Action(); }

bool frmMainMed::HelpAbout_Action()
{
    ShowAboutWindow();
    return true;
}
