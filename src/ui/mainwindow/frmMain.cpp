#include "mainwindow/frmMain.h"

#include "app/About.h"
#include "app/Menus.h"
#include "app/Pictures.h"
#include "app/Startup.h"
#include "camplife/frmCheckIn.h"
#include "camplife/frmMainMed.h"
#include "controls/Anchors.h"
#include "controls/ControlSupport.h"
#include "controls/TabButton.h"
#include "data/BackupRestore.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "setup/SelectRecord.h"
#include "data/TextEncoding.h"
#include "data/TextHelpers.h"
#include "data/Version.h"
#include "data/VersionCheck.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMainControls.h"
#include "model/EventTexts.h"
#include "model/Lists.h"
#include "model/People.h"
#include "reports/Output.h"
#include "session/Debug.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"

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
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using Controls::AnchorAll;
using Controls::AnchorBottom;
using Controls::AnchorLeft;
using Controls::AnchorNone;
using Controls::AnchorRight;
using Controls::AnchorTop;

namespace {

QPointer<frmMain> gMain;

// Design size of the content area and its limits.
constexpr int kDesignWidth = 870;
constexpr int kDesignHeight = 468;
constexpr int kMinimumWidth = 830;
constexpr int kMinimumHeight = 350;
constexpr int kMaximumSize = 32000;
// A resize counts as ended when the window's size has not changed for this long.
constexpr int kResizeSettleMs = 200;
// The version check at open runs when the last one lies more than this far back.
constexpr qint64 kVersionCheckDays = 7;
// Output kinds with a toggle of their own.
constexpr qint64 kPrintToPrinter = 1;
constexpr qint64 kPrintToScreen = 2;
constexpr qint64 kPrintToText = 3;
constexpr qint64 kPrintToCSV = 4;
constexpr qint64 kPrintToPDF = 6;

QHash<QString, frmMain::Opener>& Openers()
{
    static QHash<QString, frmMain::Opener> openers;
    return openers;
}

QColor Rgb(quint32 rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

}  // namespace

// ---------------------------------------------------------------- reaching the window

frmMain* frmMain::Instance()
{
    if (!gMain) gMain = new frmMain;
    return gMain;
}

frmMain* frmMain::OpenInstance() { return gMain.data(); }

frmMain* frmMain::NewWindow() { return new frmMain; }

void frmMain::SetOpener(const QString& name, Opener opener)
{
    if (opener)
        Openers().insert(name, std::move(opener));
    else
        Openers().remove(name);
}

void frmMain::ClearOpeners() { Openers().clear(); }

bool frmMain::Open(const QString& name, qint64 id)
{
    const auto it = Openers().constFind(name);
    if (it == Openers().constEnd()) {
        Controls::Trace(QStringLiteral("frmMain: nothing opens ") + name);
        MessageBox(kIconNote, QStringLiteral("This is not available yet."),
                   QStringLiteral("This version of Brellwick cannot open it yet."), QString(), QString(), QString(), 1);
        return false;
    }
    const Opener opener = *it;  // the opener may replace itself
    return opener(*this, id);
}

// ---------------------------------------------------------------- construction

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    ApplyTabOrder();
    AddMenuHandlers();

    resizeEnd_ = new QTimer(this);
    resizeEnd_->setSingleShot(true);
    resizeEnd_->setInterval(kResizeSettleMs);
    connect(resizeEnd_, &QTimer::timeout, this, [this] { Event_Resized(); });
    eventChanges_ = Data::ChangeSubscription([this](const Data::RecordChange& change) { EventsChanged(change); });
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
    setMenuBar(Menus::BuildMainMenuBar(this));
    setWindowTitle(QStringLiteral("Brellwick"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setMinimumSize(kMinimumWidth, kMinimumHeight);
    content_->setMaximumSize(kMaximumSize, kMaximumSize);
    setCentralWidget(content_);
    // The controls are laid out on a content area of the design size.
    content_->resize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
}

void frmMain::Place(QWidget* control, int left, int top, int width, int height, unsigned anchors, int tabOrder)
{
    QWidget* parent = control->parentWidget();
    tabOrder_[parent].push_back({tabOrder, control});
    // A page of a tab panel: the page is the stack's child, the stack the panel's.
    QWidget* stack = parent ? parent->parentWidget() : nullptr;
    auto* panel = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (panel && pages_.contains(panel)) {
        pages_[panel].Controls.push_back({control, QRect(left, top, width, height), anchors});
        control->resize(width, height);
        return;
    }
    const QPoint offset = parent == content_ ? QPoint() : parent->mapTo(content_, QPoint(0, 0));
    control->setGeometry(QRect(left, top, width, height).translated(-offset));
    Controls::SetAnchors(control, anchors);
}

void frmMain::PlacePages(QTabWidget* panel)
{
    const PanelPages& pages = pages_[panel];
    const QSize panelSize = panel->size();
    for (const PagedControl& paged : pages.Controls) {
        QWidget* control = paged.Control;
        if (!control) continue;
        QWidget* page = control->parentWidget();
        // The page grows with its panel, so the design rectangle, taken
        // relative to the panel, follows the panel's change of size.
        const QRect inPanel = paged.Design.translated(-pages.DesignTopLeft);
        QRect now = Controls::AnchoredRect(inPanel, pages.DesignSize, panelSize, paged.Anchors);
        // A size set by code since (a narrowed button) stays, unless the
        // control stretches in that direction.
        const bool stretchesAcross = (paged.Anchors & AnchorLeft) && (paged.Anchors & AnchorRight);
        const bool stretchesDown = (paged.Anchors & AnchorTop) && (paged.Anchors & AnchorBottom);
        if (pages.Placed && !stretchesAcross) now.setWidth(control->width());
        if (pages.Placed && !stretchesDown) now.setHeight(control->height());
        control->setGeometry(now.translated(-page->mapTo(panel, QPoint(0, 0))));
    }
}

void frmMain::ApplyTabOrder()
{
    for (auto it = tabOrder_.begin(); it != tabOrder_.end(); ++it) {
        std::vector<std::pair<int, QWidget*>>& controls = it.value();
        std::stable_sort(controls.begin(), controls.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QWidget* previous = nullptr;
        for (const auto& [order, control] : controls) {
            if (control->focusPolicy() == Qt::NoFocus) continue;
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

QToolButton* frmMain::MakeBevelButton(QWidget* parent, const char* name, const QString& picture,
                                      const QString& tooltip, bool toolbar)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(Pictures::Get(picture)));
    button->setToolTip(tooltip);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar's buttons have no bevel; the panel's share the raised one.
    button->setAutoRaise(toolbar);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

namespace {

// The icon fills the button less a small margin, never beyond its own size.
void FitIcon(QToolButton* button)
{
    const QSize room = button->size() - QSize(6, 6);
    const QSize picture = button->icon().availableSizes().value(0, room);
    button->setIconSize(picture.boundedTo(room));
}

QWidget* AddPage(QTabWidget* panel, const QString& caption, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    panel->addTab(page, caption);
    return page;
}

QTextEdit* MakeInfoArea(QWidget* page, const char* name)
{
    auto* area = new QTextEdit(page);
    area->setObjectName(QLatin1String(name));
    area->setReadOnly(true);
    area->setAcceptRichText(false);
    area->setFrameShape(QFrame::NoFrame);
    area->setLineWrapMode(QTextEdit::NoWrap);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setTabChangesFocus(true);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    area->setPalette(colours);
    return area;
}

}  // namespace

// Week navigation and the selection panel.
void frmMain::_CreateControls0()
{
    cmdPrevWeek = MakeBevelButton(content_, "cmdPrevWeek", QStringLiteral("LeftArrow16"),
                                  QStringLiteral("Previous Week"), false);
    Place(cmdPrevWeek, 295, 141, 35, 35, AnchorNone, 14);
    FitIcon(cmdPrevWeek);
    connect(cmdPrevWeek, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdPrevWeek_Action(cmdPrevWeek);
    });

    cmdNextWeek = MakeBevelButton(content_, "cmdNextWeek", QStringLiteral("RightArrow16"),
                                  QStringLiteral("Next Week"), false);
    Place(cmdNextWeek, 340, 141, 35, 35, AnchorNone, 13);
    FitIcon(cmdNextWeek);
    connect(cmdNextWeek, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdNextWeek_Action(cmdNextWeek);
    });

    pbarMain = new QProgressBar(content_);
    pbarMain->setObjectName(QStringLiteral("pbarMain"));
    pbarMain->setRange(0, 100);
    pbarMain->setValue(0);
    pbarMain->setVisible(false);
    Place(pbarMain, 738, 448, 132, 22, AnchorRight | AnchorBottom, 3);

    tabSelector = new QTabWidget(content_);
    tabSelector->setObjectName(QStringLiteral("tabSelector"));
    QWidget* bunkPage = AddPage(tabSelector, QStringLiteral("<bunks>"), "pageBunks");
    QWidget* peoplePage = AddPage(tabSelector, QStringLiteral("People"), "pagePeople");
    QWidget* activityPage = AddPage(tabSelector, QStringLiteral("Activities"), "pageActivities");
    QWidget* setsPage = AddPage(tabSelector, QStringLiteral("Sets"), "pageSets");
    tabSelector->setCurrentIndex(0);
    Place(tabSelector, 10, 57, 273, 119, AnchorLeft | AnchorTop, 5);
    pages_[tabSelector].DesignSize = QSize(273, 119);
    pages_[tabSelector].DesignTopLeft = QPoint(10, 57);
    for (QWidget* page : {bunkPage, peoplePage, activityPage, setsPage}) page->installEventFilter(this);
    connect(tabSelector, &QTabWidget::currentChanged, this, [this] {
        ++eventsHandled_;
        tabSelector_Change(tabSelector);
    });

    cbxSelectBunk = new QComboBox(bunkPage);
    cbxSelectBunk->setObjectName(QStringLiteral("cbxSelectBunk"));
    Place(cbxSelectBunk, 20, 125, 175, 20, AnchorNone, 1);
    // Rows chosen by the user; filling the list chooses nothing.
    connect(cbxSelectBunk, &QComboBox::activated, this, [this] {
        ++eventsHandled_;
        cbxSelectBunk_Change(cbxSelectBunk);
    });

    auto pushButton = [](QWidget* parent, const char* name, const QString& caption, const QString& tooltip) {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tooltip);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    };
    auto checkBox = [](QWidget* parent, const char* name, const QString& caption, const QString& tooltip) {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tooltip);
        box->setChecked(false);
        return box;
    };

    cmdSelectPeople = pushButton(peoplePage, "cmdSelectPeople", QStringLiteral("Select"), QString());
    Place(cmdSelectPeople, 20, 90, 80, 22, AnchorNone, 1);
    connect(cmdSelectPeople, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdSelectPeople_Action(cmdSelectPeople);
    });

    cmdSelectActLoc = pushButton(activityPage, "cmdSelectActLoc", QStringLiteral("Select"), QString());
    Place(cmdSelectActLoc, 20, 90, 80, 22, AnchorNone, 0);
    connect(cmdSelectActLoc, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdSelectActLoc_Action(cmdSelectActLoc);
    });

    chAllEvents = checkBox(activityPage, "chAllEvents", QStringLiteral("All Events on this Location"), QString());
    Place(chAllEvents, 20, 114, 220, 20, AnchorNone, 3);
    connect(chAllEvents, &QCheckBox::clicked, this, [this] {
        ++eventsHandled_;
        chAllEvents_Action(chAllEvents);
    });

    cmdSelectBunk = pushButton(bunkPage, "cmdSelectBunk", QStringLiteral("Select"), QString());
    Place(cmdSelectBunk, 20, 90, 80, 22, AnchorNone, 0);
    connect(cmdSelectBunk, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdSelectBunk_Action(cmdSelectBunk);
    });

    cmdFace = MakeBevelButton(peoplePage, "cmdFace", QStringLiteral("userImage"),
                              QStringLiteral("Show person's record"), false);
    Place(cmdFace, 115, 92, 33, 48, AnchorNone, 5);
    FitIcon(cmdFace);
    connect(cmdFace, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdFace_Action(cmdFace);
    });

    const char* const memberCaptions[] = {"Staff", "Camper"};
    for (qint64 index = 0; index < 2; ++index) {
        auto* member = new radCamper_(index, peoplePage);
        member->setObjectName(QStringLiteral("radCamper"));
        member->setText(QLatin1String(memberCaptions[index]));
        member->setChecked(false);
        Place(member, 25, index == 0 ? 118 : 138, 85, 20, AnchorNone, index == 0 ? 7 : 8);
        radCamper[size_t(index)] = member;
        connect(member, &QRadioButton::clicked, this, [this, member] {
            ++eventsHandled_;
            radCamper_Action(member);
        });
    }

    txtQuickMode = new QLineEdit(peoplePage);
    txtQuickMode->setObjectName(QStringLiteral("txtQuickMode"));
    txtQuickMode->setReadOnly(true);
    txtQuickMode->setFrame(false);
    txtQuickMode->setAttribute(Qt::WA_MacShowFocusRect, false);
    {
        QPalette colours = txtQuickMode->palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        txtQuickMode->setPalette(colours);
    }
    Place(txtQuickMode, 115, 145, 160, 20, AnchorNone, 9);

    cmdActLocSched = pushButton(activityPage, "cmdActLocSched", QStringLiteral("Schedule"), QString());
    cmdActLocSched->setVisible(false);
    Place(cmdActLocSched, 121, 90, 80, 22, AnchorNone, 1);
    connect(cmdActLocSched, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdActLocSched_Action(cmdActLocSched);
    });

    cmdBunk = MakeBevelButton(peoplePage, "cmdBunk", QStringLiteral("staff_follow"),
                              QStringLiteral("<schedule with bunk>"), false);
    Place(cmdBunk, 202, 92, 38, 48, AnchorNone, 10);
    FitIcon(cmdBunk);
    connect(cmdBunk, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdBunk_Action(cmdBunk);
    });

    slLevel = new QSlider(Qt::Vertical, peoplePage);
    slLevel->setObjectName(QStringLiteral("slLevel"));
    slLevel->setToolTip(QStringLiteral("<help>"));
    slLevel->setRange(1, 3);
    slLevel->setValue(1);
    slLevel->setSingleStep(1);
    slLevel->setPageStep(1);
    slLevel->setTracking(true);
    slLevel->setTickPosition(QSlider::NoTicks);
    Place(slLevel, 245, 92, 30, 48, AnchorLeft | AnchorTop, 11);
    connect(slLevel, &QSlider::valueChanged, this, [this] {
        ++eventsHandled_;
        slLevel_ValueChanged(slLevel);
    });

    chExcludeNoStaff = checkBox(activityPage, "chExcludeNoStaff", QStringLiteral("Exclude \"Staff not Required\""),
                                QStringLiteral("Exclude Event Types tagged \"Staff not Required\""));
    Place(chExcludeNoStaff, 20, 150, 220, 20, AnchorNone, 5);
    connect(chExcludeNoStaff, &QCheckBox::clicked, this, [this] {
        ++eventsHandled_;
        chExcludeNoStaff_Action(chExcludeNoStaff);
    });

    cmdLiveBunkActSum =
        MakeBevelButton(activityPage, "cmdLiveBunkActSum", QStringLiteral("gridflat"), QString(), false);
    cmdLiveBunkActSum->setFocusPolicy(Qt::StrongFocus);
    Place(cmdLiveBunkActSum, 222, 90, 46, 22, AnchorLeft | AnchorTop, 2);
    FitIcon(cmdLiveBunkActSum);
    connect(cmdLiveBunkActSum, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdLiveBunkActSum_Action(cmdLiveBunkActSum);
    });

    cmdFindTime = pushButton(bunkPage, "cmdFindTime", QStringLiteral("Find Time"),
                             QStringLiteral("Find a time to do an activity"));
    Place(cmdFindTime, 140, 90, 125, 22, AnchorNone, 2);
    connect(cmdFindTime, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdFindTime_Action(cmdFindTime);
    });

    rectQuickMode = new RectangleShape(peoplePage);
    rectQuickMode->setObjectName(QStringLiteral("rectQuickMode"));
    rectQuickMode->BorderWidth = 5;
    rectQuickMode->BorderColor = QColor(0xFF, 0x80, 0x00);
    rectQuickMode->FillColor = Qt::white;
    rectQuickMode->setEnabled(false);
    rectQuickMode->setVisible(false);
    Place(rectQuickMode, 154, 87, 43, 57, AnchorLeft | AnchorTop, 12);

    cmdQuick = MakeBevelButton(peoplePage, "cmdQuick", QStringLiteral("bolt"), QStringLiteral("Lightning mode"), false);
    cmdQuick->setCheckable(true);
    cmdQuick->setChecked(false);
    Place(cmdQuick, 159, 92, 33, 48, AnchorNone, 6);
    FitIcon(cmdQuick);
    connect(cmdQuick, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdQuick_Action(cmdQuick);
    });

    cmdSignups = MakeBevelButton(peoplePage, "cmdSignups", QStringLiteral("signup"),
                                 QStringLiteral("Show signup requests"), false);
    cmdSignups->setVisible(false);
    Place(cmdSignups, 202, 92, 38, 48, AnchorNone, 13);
    FitIcon(cmdSignups);
    connect(cmdSignups, &QToolButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdSignups_Action(cmdSignups);
    });

    cmdFindTimeAct = pushButton(bunkPage, "cmdFindTimeAct", QStringLiteral("Find Time"),
                                QStringLiteral("Find a time to do this activity"));
    cmdFindTimeAct->setVisible(false);
    Place(cmdFindTimeAct, 230, 90, 40, 22, AnchorNone, 3);
    connect(cmdFindTimeAct, &QPushButton::clicked, this, [this] {
        ++eventsHandled_;
        cmdFindTimeAct_Action(cmdFindTimeAct);
    });

    chAllDept = checkBox(activityPage, "chAllDept", QStringLiteral("All Events in this Department"), QString());
    Place(chAllDept, 20, 132, 220, 20, AnchorNone, 4);
    connect(chAllDept, &QCheckBox::clicked, this, [this] {
        ++eventsHandled_;
        chAllDept_Action(chAllDept);
    });

    cbxSelectEType = new QComboBox(setsPage);
    cbxSelectEType->setObjectName(QStringLiteral("cbxSelectEType"));
    Place(cbxSelectEType, 100, 95, 170, 20, AnchorNone, 0);
    connect(cbxSelectEType, &QComboBox::activated, this, [this] {
        ++eventsHandled_;
        cbxSelectEType_Change(cbxSelectEType);
    });

    cmdEditAct = MakeBevelButton(activityPage, "cmdEditAct", QStringLiteral("pencil_24"),
                                 QStringLiteral("Edit Activity"), false);
    cmdEditAct->setFocusPolicy(Qt::StrongFocus);
    cmdEditAct->setFont(QFont(QStringLiteral("Consolas")));
    {
        QPalette colours = cmdEditAct->palette();
        colours.setColor(QPalette::ButtonText, Qt::black);
        cmdEditAct->setPalette(colours);
    }
    Place(cmdEditAct, 243, 137, 30, 30, AnchorLeft | AnchorTop, 6);
    FitIcon(cmdEditAct);
    connect(cmdEditAct, &QToolButton::pressed, this, [this] {
        ++eventsHandled_;
        cmdEditAct_Pressed(cmdEditAct);
    });

    cbxSelectDept = new QComboBox(setsPage);
    cbxSelectDept->setObjectName(QStringLiteral("cbxSelectDept"));
    Place(cbxSelectDept, 100, 130, 170, 20, AnchorNone, 1);
    connect(cbxSelectDept, &QComboBox::activated, this, [this] {
        ++eventsHandled_;
        cbxSelectDept_Change(cbxSelectDept);
    });

    auto label = [](QWidget* parent, const char* name, const QString& caption, Qt::Alignment align) {
        auto* text = new QLabel(caption, parent);
        text->setObjectName(QLatin1String(name));
        text->setAlignment(align | Qt::AlignVCenter);
        text->setWordWrap(false);
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        return text;
    };
    Label1 = label(setsPage, "Label1", QStringLiteral("Event Type:"), Qt::AlignLeft);
    Place(Label1, 20, 95, 80, 20, AnchorLeft | AnchorTop, 2);
    Label2 = label(setsPage, "Label2", QStringLiteral("Department:"), Qt::AlignLeft);
    Place(Label2, 20, 130, 80, 20, AnchorLeft | AnchorTop, 3);

    tabEventInfo = new QTabWidget(content_);
    tabEventInfo->setObjectName(QStringLiteral("tabEventInfo"));
    for (const auto& [caption, name] : {std::pair{"Event Detail", "pageEventDetail"}, std::pair{"Errors", "pageErrors"},
                                        std::pair{"Information", "pageInformation"}})
        AddPage(tabEventInfo, QLatin1String(caption), name)->installEventFilter(this);
    tabEventInfo->setCurrentIndex(0);
    Place(tabEventInfo, 387, 57, 473, 119, AnchorLeft | AnchorTop | AnchorRight, 6);
    pages_[tabEventInfo].DesignSize = QSize(473, 119);
    pages_[tabEventInfo].DesignTopLeft = QPoint(387, 57);
}

// The event pane, the toolbar, and the grid with its tab bar and timer.
void frmMain::_CreateControls1()
{
    txtEventDetail = MakeInfoArea(tabEventInfo->widget(0), "txtEventDetail");
    Place(txtEventDetail, 393, 90, 457, 78, AnchorAll, 1);
    txtErrorInfo = MakeInfoArea(tabEventInfo->widget(1), "txtErrorInfo");
    Place(txtErrorInfo, 395, 90, 457, 76, AnchorAll, 2);
    txtInfo = MakeInfoArea(tabEventInfo->widget(2), "txtInfo");
    Place(txtInfo, 392, 90, 457, 76, AnchorAll, 1);

    imgSmile = new Controls::Canvas(content_);
    imgSmile->setObjectName(QStringLiteral("imgSmile"));
    imgSmile->setMouseTracking(false);
    Place(imgSmile, 300, 64, 70, 70, AnchorNone, 9);
    imgSmile->MouseDown = [this](int x, int y, Qt::MouseButton) {
        ++eventsHandled_;
        return imgSmile_MouseDown(imgSmile, x, y);
    };
    imgSmile->Paint = [this](QPainter& g) {
        ++eventsHandled_;
        imgSmile_Paint(imgSmile, g);
    };

    lblStatus = new QLabel(content_);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblStatus->setWordWrap(false);
    lblStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    Place(lblStatus, 5, 448, 540, 20, AnchorLeft | AnchorRight | AnchorBottom, 0);

    tbCanvas = new Controls::Canvas(content_);
    tbCanvas->setObjectName(QStringLiteral("tbCanvas"));
    tbCanvas->setMouseTracking(false);
    Place(tbCanvas, 5, 0, 855, 50, AnchorLeft | AnchorTop | AnchorRight, 10);

    auto frame = [this](const char* name, int left, int width, int tabOrder) {
        auto* rectangle = new RectangleShape(tbCanvas);
        rectangle->setObjectName(QLatin1String(name));
        rectangle->FillColor = Qt::white;
        rectangle->BorderColor = QColor(0x80, 0x80, 0x80);
        rectangle->BorderWidth = 1;
        Place(rectangle, left, 2, width, 46, AnchorLeft | AnchorTop, tabOrder);
        return rectangle;
    };
    Rectangle2 = frame("Rectangle2", 195, 130, 17);
    Rectangle1 = frame("Rectangle1", 8, 163, 16);

    // A toolbar button: 40 by 40 (30 wide for tbHidden) at top 5.
    auto toolButton = [this](QWidget* parent, const char* name, const char* picture, const char* tooltip, int left,
                             int width, bool toggle, int tabOrder) {
        QToolButton* button =
            MakeBevelButton(parent, name, QLatin1String(picture), QLatin1String(tooltip), /*toolbar=*/true);
        button->setCheckable(toggle);
        button->setChecked(false);
        Place(button, left, 5, width, 40, AnchorLeft | AnchorTop, tabOrder);
        FitIcon(button);
        return button;
    };
    auto wire = [this](QToolButton* button, void (frmMain::*handler)(QToolButton*)) {
        connect(button, &QToolButton::clicked, this, [this, button, handler] {
            ++eventsHandled_;
            (this->*handler)(button);
        });
    };

    tbPDF = toolButton(Rectangle1, "tbPDF", "PDF_32", "Save to PDF", 170, 40, true, 0);
    tbPDF->setVisible(false);
    tbPDF->setEnabled(false);
    wire(tbPDF, &frmMain::tbPDF_Action);
    tbScreen = toolButton(tbCanvas, "tbScreen", "print2screen", "View on Screen", 50, 40, true, 1);
    wire(tbScreen, &frmMain::tbScreen_Action);
    tbText = toolButton(tbCanvas, "tbText", "text", "Save to Text File", 90, 40, true, 2);
    wire(tbText, &frmMain::tbText_Action);
    tbMeals = toolButton(tbCanvas, "tbMeals", "food", "Show Mealtimes", 350, 40, true, 7);
    wire(tbMeals, &frmMain::tbMeals_Action);
    tbHidden = toolButton(tbCanvas, "tbHidden", "hidden_event", "Show Hidden Events", 400, 30, true, 8);
    wire(tbHidden, &frmMain::tbHidden_Action);
    tbWeeks = toolButton(tbCanvas, "tbWeeks", "calendar", "Set Active Days", 440, 40, false, 9);
    wire(tbWeeks, &frmMain::tbWeeks_Action);

    lblWeeks = new QLabel(QStringLiteral("Weeks 0 - 0"), tbCanvas);
    lblWeeks->setObjectName(QStringLiteral("lblWeeks"));
    lblWeeks->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblWeeks->setTextInteractionFlags(Qt::NoTextInteraction);
    Place(lblWeeks, 485, 8, 120, 35, AnchorNone, 10);
    lblWeeks->installEventFilter(this);

    tbPeople = toolButton(tbCanvas, "tbPeople", "staffImage", "People", 610, 40, false, 11);
    wire(tbPeople, &frmMain::tbPeople_Action);
    tbReports = toolButton(tbCanvas, "tbReports", "reports", "Reports & Schedules", 660, 40, false, 12);
    wire(tbReports, &frmMain::tbReports_Action);
    tbPrinter = toolButton(tbCanvas, "tbPrinter", "printer", "Print to Printer", 10, 40, true, 0);
    wire(tbPrinter, &frmMain::tbPrinter_Action);
    tbMedical = toolButton(tbCanvas, "tbMedical", "medical", "Medical", 810, 40, false, 15);
    tbMedical->setVisible(false);
    tbMedical->setFocusPolicy(Qt::StrongFocus);
    wire(tbMedical, &frmMain::tbMedical_Action);
    tbSignups = toolButton(tbCanvas, "tbSignups", "signup", "Prepare Signups", 710, 40, false, 13);
    wire(tbSignups, &frmMain::tbSignups_Action);
    tbCSV = toolButton(tbCanvas, "tbCSV", "grid", "Save to Spreadsheet", 130, 40, true, 3);
    wire(tbCSV, &frmMain::tbCSV_Action);
    tbMealPrep = toolButton(tbCanvas, "tbMealPrep", "Chef", "Meal Preparation", 760, 40, false, 14);
    wire(tbMealPrep, &frmMain::tbMealPrep_Action);
    tbPortrait = toolButton(tbCanvas, "tbPortrait", "orientportrait", "Portrait Orientation", 199, 40, true, 4);
    wire(tbPortrait, &frmMain::tbPortrait_Action);
    tbLandscape = toolButton(tbCanvas, "tbLandscape", "orientlandscape", "Landscape Orientation", 239, 40, true, 5);
    wire(tbLandscape, &frmMain::tbLandscape_Action);
    tbAutoOrient = toolButton(tbCanvas, "tbAutoOrient", "orientauto", "Automatic Orientation", 279, 40, true, 6);
    wire(tbAutoOrient, &frmMain::tbAutoOrient_Action);

    scrGrid = new QScrollBar(Qt::Horizontal, content_);
    scrGrid->setObjectName(QStringLiteral("scrGrid"));
    scrGrid->setRange(0, 100);
    scrGrid->setValue(0);
    scrGrid->setSingleStep(1);
    scrGrid->setPageStep(7);
    // The value changes when the thumb is let go, not while it is dragged.
    scrGrid->setTracking(false);
    scrGrid->setFocusPolicy(Qt::StrongFocus);
    Place(scrGrid, 10, 419, 850, 20, AnchorLeft | AnchorRight | AnchorBottom, 11);
    connect(scrGrid, &QScrollBar::valueChanged, this, [this] {
        ++eventsHandled_;
        scrGrid_ValueChanged(scrGrid);
    });

    Grid = new Controls::Canvas(content_);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Moves without a button held reach MouseMove too (the hover timer needs them).
    Grid->setMouseTracking(true);
    Grid->setAutoFillBackground(true);
    {
        QPalette colours = Grid->palette();
        colours.setColor(QPalette::Window, Qt::white);
        Grid->setPalette(colours);
    }
    // Fitted below the tab bar when the window opens.
    Place(Grid, 10, 500, 222, 44, AnchorAll, 12);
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

    lblWDP = new QLabel(content_);
    lblWDP->setObjectName(QStringLiteral("lblWDP"));
    lblWDP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWDP->setWordWrap(false);
    lblWDP->setTextInteractionFlags(Qt::NoTextInteraction);
    Place(lblWDP, 557, 448, 303, 20, AnchorRight | AnchorBottom, 15);

    timGrid = new _wrapper_timGrid(this);
    timGrid->setObjectName(QStringLiteral("timGrid"));
    timGrid->_SetWindow(this);
    timGrid->_SetIndex(-1);
    timGrid->setSingleShot(true);
    timGrid->setInterval(750);
    timGrid->stop();
    connect(timGrid, &QTimer::timeout, this, [this] {
        ++eventsHandled_;
        timGrid_Action(timGrid);
    });

    tabMain = new tabMain_(content_);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->_SetWindow(this);
    tabMain->_SetIndex(-1);
    {
        QPalette colours = tabMain->palette();
        colours.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
        tabMain->setPalette(colours);
    }
    tabMain->setAutoFillBackground(false);
    tabMain->BGColor = QColor(0xDD, 0xDD, 0xDD);
    tabMain->BGActiveColor = QColor(0xFF, 0xFF, 0xFF);
    tabMain->BorderColor = QColor(0x75, 0x75, 0x75);
    tabMain->TextColor = QColor(0x00, 0x00, 0x00);
    tabMain->setFocusPolicy(Qt::NoFocus);
    tabMain->setAttribute(Qt::WA_MacShowFocusRect, false);
    Place(tabMain, 10, 185, 850, 24, AnchorLeft | AnchorTop | AnchorRight, 16);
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

// The white band under the tab bar and the version connection.
void frmMain::_CreateControls2()
{
    Rectangle3 = new RectangleShape(content_);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    Rectangle3->FillColor = Qt::white;
    Rectangle3->BorderWidth = 0;
    Place(Rectangle3, 10, 209, 850, 5, AnchorLeft | AnchorTop | AnchorRight, 18);

    urlVersion = new _wrapper_urlVersion(this);
    urlVersion->setObjectName(QStringLiteral("urlVersion"));
    urlVersion->_SetWindow(this);
    urlVersion->_SetIndex(-1);
}

// ---------------------------------------------------------------- Qt events

void frmMain::showEvent(QShowEvent* event)
{
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
        tracksResizes_ = true;
    }
    QMainWindow::showEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!tracksResizes_) return;
    if (!resizeEnd_->isActive()) Event_Resizing();
    resizeEnd_->start();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    QString key = event->text();
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) key = QString(QChar(26));
    if (!key.isEmpty()) Event_KeyDown(key);
    QMainWindow::keyPressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblWeeks && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        ++eventsHandled_;
        return lblWeeks_MouseDown(lblWeeks, int(press->position().x()), int(press->position().y()));
    }
    // The pages of a tab panel take their place when the panel lays them out;
    // their controls follow.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        for (auto it = pages_.begin(); it != pages_.end(); ++it) {
            QTabWidget* panel = it.key();
            if (panel->indexOf(qobject_cast<QWidget*>(watched)) < 0) continue;
            PlacePages(panel);
            it->Placed = true;
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- window events

void frmMain::AddMenuHandlers()
{
#define BRELLWICK_BIND_HANDLER(name) \
    Menus::AddHandler(this, QStringLiteral(#name), [this] { return _##name##_Action(); });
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
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
        if (w->isWindow()) break;
    }
    return false;
}

// ---------------------------------------------------------------- toolbar state

void frmMain::ShowOutputKind()
{
    QToolButton* const buttons[] = {tbPrinter, tbScreen, tbText, tbCSV, tbPDF};
    for (QToolButton* button : buttons) button->setChecked(false);
    switch (Data::PrintTo) {
    case kPrintToPrinter: tbPrinter->setChecked(true); break;
    case kPrintToScreen: tbScreen->setChecked(true); break;
    case kPrintToText: tbText->setChecked(true); break;
    case kPrintToCSV: tbCSV->setChecked(true); break;
    case kPrintToPDF: tbPDF->setChecked(true); break;
    default:
        Data::PrintTo = kPrintToScreen;
        tbScreen->setChecked(true);
        break;
    }
}

void frmMain::ShowOrientation()
{
    tbAutoOrient->setChecked(false);
    tbPortrait->setChecked(false);
    tbLandscape->setChecked(false);
    switch (orvo::Orientation) {
    case orvo::kOrientationAsReportAsks: tbAutoOrient->setChecked(true); break;
    case orvo::kOrientationPortrait: tbPortrait->setChecked(true); break;
    case orvo::kOrientationLandscape: tbLandscape->setChecked(true); break;
    default: break;
    }
}

void frmMain::ShowOptionButtons()
{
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
    sender->SetBackdrop(EasterEgg % 2 == 1 ? Pictures::PersonPhoto2() : Pictures::PersonPhoto1());
    return false;
}

void frmMain::imgSmile_Paint(Controls::Canvas* sender, QPainter& g)
{
    if (!sender->Backdrop().isNull()) return;
    const int w = sender->width();
    const int h = sender->height();
    g.fillRect(2, 2, w - 4, h - 4, Rgb(Data::DBColor));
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

void frmMain::timGrid_Action(_wrapper_timGrid* sender)
{
    sender->stop();
    HoverTimer();
}

// ---------------------------------------------------------------- own methods

void frmMain::ClearAllGrids()
{
    tabMain->RemoveAllTabs();
    GridRecordID = 0;
    GridItemType = 0;
    UpdateGrid();
}

// ---------------------------------------------------------------- version check

bool frmMain::CheckVersion(bool announce)
{
    if (versionReply_) return false;
    QString site = Data::UpdateSiteAddress;
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    QNetworkRequest request(QUrl(site + QStringLiteral("/version.txt")));
    request.setTransferTimeout(VersionTimeoutMs);
    versionReply_ = urlVersion->get(request);
    if (!versionReply_) return false;
    QNetworkReply* reply = versionReply_;
    connect(reply, &QNetworkReply::finished, this, [this, announce] { VersionReplyFinished(announce); });
    // A server that accepts the request but never answers still ends the wait.
    QTimer::singleShot(VersionTimeoutMs, reply, [reply] {
        if (!reply->isFinished()) reply->abort();
    });
    return true;
}

void frmMain::VersionReplyFinished(bool announce)
{
    QNetworkReply* reply = versionReply_;
    versionReply_ = nullptr;
    if (!reply) return;
    reply->deleteLater();
    const char* const noConnection = "No internet connection or unable to check version.";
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
    if (announce) {
        MessageBox(kIconNote, QStringLiteral("You are running the latest version of Brellwick."), QString(), QString(),
                   QString(), QString(), 1);
    }
}

// ---------------------------------------------------------------- menu items

QAction* frmMain::MenuItem(const char* name) const
{
    QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    return bar ? Menus::FindAction(bar, QLatin1String(name)) : nullptr;
}

#define BRELLWICK_MENU_ACCESSOR(name) \
    QAction* frmMain::name() const { return MenuItem(#name); }
BRELLWICK_MAIN_MENU_ITEMS(BRELLWICK_MENU_ACCESSOR)
#undef BRELLWICK_MENU_ACCESSOR

// ---------------------------------------------------------------- menu handlers

bool frmMain::Permitted(const char* command) { return Menus::Permit(this, QLatin1String(command)); }

// File

bool frmMain::_FileNewWindow_Action()
{
    if (!Permitted("FileNewWindow")) return false;
    frmMain* window = NewWindow();
    window->show();
    window->setGeometry(QRect(geometry().topLeft() + QPoint(50, 50), geometry().size()));
    return true;
}

bool frmMain::_FileOpenDatabase_Action()
{
    if (!Permitted("FileOpenDatabase")) return false;
    OpenDatabase();
    return true;
}

bool frmMain::_FileLogin_Action()
{
    if (!Permitted("FileLogin")) return false;
    // A log-out ends the rights as well as the user.
    Globals::Login(Globals::kLogOut, QString(), QString());
    lblStatus->clear();
    Event_EnableMenuItems();
    frmLogin::Instance()->ShowModal();
    // Whoever logged in (or nobody) is what the toolbar follows now.
    Event_EnableMenuItems();
    return true;
}

bool frmMain::_FileChangePassword_Action()
{
    if (!Permitted("FileChangePassword")) return false;
    Open(QStringLiteral("frmChangePassword"));
    return true;
}

bool frmMain::_ImportStaffNames_Action()
{
    if (!Permitted("ImportStaffNames")) return false;
    return Open(QStringLiteral("ImportStaffNames"));
}

bool frmMain::_ImportStaffSkills_Action()
{
    if (!Permitted("ImportStaffSkills")) return false;
    return Open(QStringLiteral("ImportStaffSkills"));
}

bool frmMain::_ImportCamperNames_Action()
{
    if (!Permitted("ImportCamperNames")) return false;
    return Open(QStringLiteral("ImportCamperNames"));
}

bool frmMain::_ImportMedications_Action()
{
    if (!Permitted("ImportMedications")) return false;
    return Open(QStringLiteral("ImportMedications"));
}

bool frmMain::_ImportDietaryInformation_Action()
{
    if (!Permitted("ImportDietaryInformation")) return false;
    return Open(QStringLiteral("ImportDietaryInformation"));
}

bool frmMain::_ExportDietaryInformation_Action()
{
    if (!Permitted("ExportDietaryInformation")) return false;
    return Open(QStringLiteral("ExportDietaryInformation"));
}

bool frmMain::_ExportScheduleData_Action()
{
    if (!Permitted("ExportScheduleData")) return false;
    return Open(QStringLiteral("ExportScheduleData"));
}

// _FilePrint_Action: mainwindow/frmMainPrint.cpp

bool frmMain::_FilePrintReports_Action()
{
    if (!Permitted("FilePrintReports")) return false;
    Open(QStringLiteral("frmReports"));
    return true;
}

bool frmMain::_FilePrintSignupMaterials_Action()
{
    if (!Permitted("FilePrintSignupMaterials")) return false;
    Open(QStringLiteral("frmPrepSignup"));
    return true;
}

bool frmMain::_FileCloseWindow_Action()
{
    if (!Permitted("FileCloseWindow")) return false;
    close();
    return true;
}

// Supporting Data

#define BRELLWICK_EDITOR_HANDLER(name, form) \
    bool frmMain::_##name##_Action()         \
    {                                        \
        if (!Permitted(#name)) return false; \
        Open(QStringLiteral(form));          \
        return true;                         \
    }

BRELLWICK_EDITOR_HANDLER(DatabaseDepartments, "frmDept")
BRELLWICK_EDITOR_HANDLER(DatabaseActivities, "frmActivity")
BRELLWICK_EDITOR_HANDLER(DatabaseActivityCategories, "frmCategory")
BRELLWICK_EDITOR_HANDLER(DatabaseLocations, "frmLocation")
BRELLWICK_EDITOR_HANDLER(DatabaseAreas, "frmArea")
BRELLWICK_EDITOR_HANDLER(DatabaseTravelRules, "frmTravel")
BRELLWICK_EDITOR_HANDLER(DatabasePeriods, "frmPeriod")
BRELLWICK_EDITOR_HANDLER(DatabaseUnits, "frmUnit")
BRELLWICK_EDITOR_HANDLER(DatabaseBunk, "frmBunk")
BRELLWICK_EDITOR_HANDLER(DatabasePeople, "frmStaff")
BRELLWICK_EDITOR_HANDLER(DatabaseTimeOffPlans, "frmTimeOffPlan")
BRELLWICK_EDITOR_HANDLER(DatabaseEventTypes, "frmEType")
BRELLWICK_EDITOR_HANDLER(DatabaseSessions, "frmSession")
BRELLWICK_EDITOR_HANDLER(DatabaseSignupDescriptions, "frmSignupDesc")
BRELLWICK_EDITOR_HANDLER(DatabaseSchedulingParameters, "frmParam")
BRELLWICK_EDITOR_HANDLER(DatabaseCustomRules, "frmRule")
BRELLWICK_EDITOR_HANDLER(DatabaseUsers, "frmUsers")

bool frmMain::_DatabaseCustomize_Action()
{
    // Without the administrator right the command table's own refusal says
    // "You are not authorized to customize the database".
    if (!Permitted("DatabaseCustomize")) return false;
    Open(QStringLiteral("frmDB"));
    return true;
}

bool frmMain::_DatabaseSelectConnect_Action() { return _FileOpenDatabase_Action(); }

// Scheduling

BRELLWICK_EDITOR_HANDLER(SchedulingScan, "frmScan")
BRELLWICK_EDITOR_HANDLER(RequestsSingleChoice, "frmRequestsSimple")
BRELLWICK_EDITOR_HANDLER(RequestsMultipleChoices, "frmRequests")
BRELLWICK_EDITOR_HANDLER(SchedulingScheduleCampers, "frmCamperSched")
BRELLWICK_EDITOR_HANDLER(SchedulingBatchEvents, "frmEventBatch")
BRELLWICK_EDITOR_HANDLER(SchedulingBestFacilities, "frmBestFacility")
BRELLWICK_EDITOR_HANDLER(SchedulingTimeOff, "frmTimeOff")
BRELLWICK_EDITOR_HANDLER(SchedulingMissingCampers, "frmMissingPersons")

bool frmMain::_SchedulingSignupMaterials_Action() { return _FilePrintSignupMaterials_Action(); }

bool frmMain::_SchedulingCamperAuthorizations_Action()
{
    if (!Permitted("SchedulingCamperAuthorizations")) return false;
    const qint64 actId = Data::SelectRecord(ItemType::Act, false, 0);
    if (actId == 0) return true;
    // Every choice opens a window of its own.
    Open(QStringLiteral("frmPermissions"), actId);
    return true;
}

bool frmMain::_SchedulingSpecial_Action()
{
    if (!Permitted("SchedulingSpecial")) return false;
    if (Data::UserDeptID != 0) {
        MessageBox(kIconStop, QStringLiteral("You are not authorized to do these functions."), QString(), QString(),
                   QString(), QString(), 1);
        return false;
    }
    Open(QStringLiteral("frmSpecial"));
    return true;
}

bool frmMain::_SchedulingCounselorFollow_Action()
{
    // Without the right to change data the command does nothing, silently
    // (its row in the command table).
    if (!Permitted("SchedulingCounselorFollow")) return false;
    // For no single staff member.
    Open(QStringLiteral("frmWithBunk"), -1);
    return true;
}

bool frmMain::_SchedulingSignOut_Action()
{
    if (!Permitted("SchedulingSignOut")) return false;
    // With no person chosen.
    Open(QStringLiteral("frmCheckOut"), 0);
    return true;
}

bool frmMain::_SchedulingCheckIn_Action()
{
    if (!Permitted("SchedulingCheckIn")) return false;
    frmCheckIn::Instance()->show();
    return true;
}

// Tools

bool frmMain::_ToolsLog_Action()
{
    if (!Permitted("ToolsLog")) return false;
    Open(QStringLiteral("frmLog"));
    return true;
}

bool frmMain::_ToolsOptions_Action()
{
    if (!Permitted("ToolsOptions")) return false;
    Open(QStringLiteral("frmOptions"));
    return true;
}

bool frmMain::_ToolsChangePassword_Action() { return _FileChangePassword_Action(); }

BRELLWICK_EDITOR_HANDLER(ToolsSendSlackMessage, "frmSlackMessages")
BRELLWICK_EDITOR_HANDLER(ToolsSlackIntegration, "frmSlackID")

#undef BRELLWICK_EDITOR_HANDLER

bool frmMain::_ToolsUpdateProgram_Action()
{
    if (!Permitted("ToolsUpdateProgram")) return false;
    CheckVersion(true);
    Data::UpdatesChecked = QDateTime::currentDateTime();
    return true;
}

bool frmMain::_HelpCheckForUpdates_Action() { return _ToolsUpdateProgram_Action(); }

bool frmMain::_ToolsResetEventQualityCache_Action()
{
    if (!Permitted("ToolsResetEventQualityCache")) return false;
    return Events::ClearEventQuality(ItemType::Event, 0);
}

bool frmMain::_ToolsCheckDatabase_Action()
{
    if (!Permitted("ToolsCheckDatabase")) return false;
    return RunDatabaseCheck(false);
}

bool frmMain::_ToolsRepairDatabase_Action()
{
    if (!Permitted("ToolsRepairDatabase")) return false;
    return RunDatabaseCheck(true);
}

bool frmMain::_ToolsInitViews_Action()
{
    if (!Permitted("ToolsInitViews")) return false;
    return BackupRestore::CreateViews(false);
}

bool frmMain::_ToolsInitProcedures_Action()
{
    if (!Permitted("ToolsInitProcedures")) return false;
    return BackupRestore::CreateFunctions(false);
}

bool frmMain::_ToolsFixEventsDayofCamp_Action()
{
    if (!Permitted("ToolsFixEventsDayofCamp")) return false;
    return BackupRestore::FixDayOfCampAndTell();
}

bool frmMain::_ToolsNewDatabase_Action()
{
    if (!Permitted("ToolsNewDatabase")) return false;
    const int answer =
        MessageBox(kIconQuestion, QStringLiteral("Are you sure you want to create a new schedule database?"), QString(),
                   QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("No"), 2);
    if (answer == 1) Open(QStringLiteral("frmDBNew"));
    return true;
}

bool frmMain::_ToolsCamperView_Action()
{
    if (!Permitted("ToolsCamperView")) return false;
    Open(QStringLiteral("frmCamperView"));
    // The program's main window makes room for it, also when the command
    // came from a further window.
    if (frmMain* main = OpenInstance()) main->showMinimized();
    return true;
}

// Help

bool frmMain::_HelpAbout_Action() { return Permitted("HelpAbout") && ShowAboutWindow(); }
