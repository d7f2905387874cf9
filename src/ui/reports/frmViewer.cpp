/*
 * Shows the page images of a report one below the other on a canvas and runs the report again on
 * request. The value of the vertical scroll bar is the one scroll position: the wheel changes it,
 * painting reads it, and a change repaints the canvas and rewrites the status line. The buttons,
 * the switch and window activation lead to Rerun, which hands the work to orvo::Viewer. The first
 * show has to run Event_Open before an activation may refresh the report, and opened_ keeps that
 * order.
 */
#include "ui/reports/frmViewer.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "ui/app/Pictures.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/SwitchButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>

using namespace Controls;

const FormDesign& frmViewer::DesignTable()
{
    using K = ControlKind;
    // Built on the first call and shared by later windows, so nothing in it may depend on one
    // window.
    static const FormDesign design{
        QStringLiteral("frmViewer"),
        QStringLiteral("Untitled"),
        QSize(650, 300),
        QSize(650, 300),
        QSize(32000, 32000),
        {
            {QStringLiteral("cmdPrint"), K::Button, QRect(20, 10, 100, 40), AnchorLeft | AnchorTop, QStringLiteral("Print"), {}, 0},
            {QStringLiteral("cmdDays"), K::Button, QRect(132, 10, 40, 40), AnchorLeft | AnchorTop, {}, {}, 1},
            {QStringLiteral("lblWeeks"), K::Label, QRect(182, 12, 123, 35), AnchorNone, QStringLiteral("Weeks 0 - 0")},
            {QStringLiteral("cmdRefresh"), K::Button, QRect(320, 10, 120, 40), AnchorRight | AnchorTop, QStringLiteral("Refresh"), {}, 2},
            {QStringLiteral("swAutoRefresh"), K::Custom, QRect(465, 17, 35, 20), AnchorRight | AnchorTop, {}, {}, 3, -1,
             [](QWidget* parent) -> QWidget* {
                 auto* sw = new SwitchButton(parent);
                 sw->SetDrawOvalWhenOff(true);
                 sw->SetTwoWay(false);
                 return sw;
             }},
            {QStringLiteral("lblAutoRefresh"), K::Label, QRect(510, 12, 95, 35), AnchorRight | AnchorTop,
             QStringLiteral("Automatic Refresh")},
            {QStringLiteral("cvViewer"), K::Custom, QRect(6, 65, 624, 215), AnchorAll, {}, {}, -1, -1,
             [](QWidget* parent) -> QWidget* {
                 auto* canvas = new Canvas(parent);
                 // Without focus the canvas leaves the arrow and page keys to the scroll bar,
                 // which has a strong focus policy.
                 canvas->setFocusPolicy(Qt::NoFocus);
                 return canvas;
             }},
            {QStringLiteral("scrlV"), K::Custom, QRect(634, 0, 16, 280), AnchorRight | AnchorTop | AnchorBottom, {}, {}, 4, -1,
             [](QWidget* parent) -> QWidget* {
                 auto* bar = new QScrollBar(Qt::Vertical, parent);
                 // Only a starting range: SetScrollMaximum replaces the upper end.
                 bar->setRange(0, 100);
                 bar->setSingleStep(20);
                 bar->setPageStep(100);
                 bar->setTracking(true);
                 bar->setFocusPolicy(Qt::StrongFocus);
                 return bar;
             }},
            {QStringLiteral("lblStatus"), K::Label, QRect(6, 280, 624, 20), AnchorLeft | AnchorRight | AnchorBottom},
        }};
    return design;
}

frmViewer::frmViewer(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The names must match those in DesignTable, and the types must fit the controls created
    // there.
    cmdPrint = Control<QPushButton>(QStringLiteral("cmdPrint"));
    cmdDays = Control<QPushButton>(QStringLiteral("cmdDays"));
    lblWeeks = Control<QLabel>(QStringLiteral("lblWeeks"));
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));
    swAutoRefresh = Control<SwitchButton>(QStringLiteral("swAutoRefresh"));
    lblAutoRefresh = Control<QLabel>(QStringLiteral("lblAutoRefresh"));
    cvViewer = Control<Canvas>(QStringLiteral("cvViewer"));
    scrlV = Control<QScrollBar>(QStringLiteral("scrlV"));
    lblStatus = Control<QLabel>(QStringLiteral("lblStatus"));

    cmdPrint->setIcon(Pictures::printer());
    cmdDays->setIcon(Pictures::calendar());
    cmdRefresh->setIcon(Pictures::refresh());
    lblWeeks->setWordWrap(true);
    lblAutoRefresh->setWordWrap(true);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Action(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Action(); });
    connect(cmdDays, &QPushButton::clicked, this, [this] { cmdDays_Pressed(); });
    connect(swAutoRefresh, &SwitchButton::Action, this, [this] { swAutoRefresh_Action(); });
    connect(scrlV, &QScrollBar::valueChanged, this, [this] { scrlV_ValueChanged(); });
    cvViewer->Paint = [this](QPainter& g) { cvViewer_Paint(g); };
    cvViewer->installEventFilter(this);
    scrlV->installEventFilter(this);
}

frmViewer::~frmViewer() = default;

void frmViewer::Rerun(bool toPrinter)
{
    // Read before the run, which may change the bar's range and value. setValue later clamps it to
    // the range then in force: a position of 900 with a new maximum of 500 ends at 500.
    const int scroll = scrlV->value();
    Viewer::Rerun(toPrinter);
    if (toPrinter) return;
    scrlV->setValue(scroll);
    // valueChanged is emitted only when the value differs, so new pages at an unchanged position
    // need this repaint.
    cvViewer->update();
}

void frmViewer::SetTitle(const QString& title)
{
    Viewer::SetTitle(title);
    setWindowTitle(title);
}

void frmViewer::HideControls(bool rerunnable, bool dayRange)
{
    if (!rerunnable) {
        for (QWidget* control : {static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(swAutoRefresh),
                                 static_cast<QWidget*>(lblAutoRefresh), static_cast<QWidget*>(cmdPrint),
                                 static_cast<QWidget*>(cmdDays)})
            control->hide();
        QRect area = cvViewer->geometry();
        // setTop moves the upper edge and leaves the lower one, so the canvas grows into the room
        // of the hidden buttons: at design size its height goes from 215 to 270.
        area.setTop(10);
        cvViewer->setGeometry(area);
    }
    if (!dayRange) cmdDays->hide();
}

// The bar counts in int, so a larger maximum is cut to INT_MAX instead of overflowing in the cast.
void frmViewer::SetScrollMaximum(qint64 maximum) { scrlV->setMaximum(int(std::min<qint64>(maximum, INT_MAX))); }

void frmViewer::ShowStatusMessage()
{
    lblStatus->setText(StatusText());
    // The pages as they stand now: a report that tells its progress lets the
    // window paint before its pages are drawn.
    cvViewer->update();
}

void frmViewer::AutoRefreshOff() { swAutoRefresh->SetValue(false); }

void frmViewer::Discard()
{
    hide();
    // Deletion waits for the event loop, so callers still working with this object can return
    // first. closeEvent is not run on this path, so the window's place is not saved.
    deleteLater();
}

void frmViewer::swAutoRefresh_Action()
{
    if (Freeze) return;
    // Disabled during the run, so that a second click cannot start another one inside it.
    swAutoRefresh->setEnabled(false);
    if (swAutoRefresh->Value()) Rerun(false);
    // Stored after the run, not before: if AutoRefreshOff is called meanwhile, the value kept is
    // the switched-off one.
    Data::AutoRefresh = swAutoRefresh->Value();
    swAutoRefresh->setEnabled(true);
}

void frmViewer::cmdDays_Pressed()
{
    if (!Params || orvo::ReportRunning() || Opening) return;
    // The day range travels through Params: the chooser is given the object, and the label then
    // reads the begin and end keys from it, with 0 for a missing one.
    orvo::ChooseReportDays(*Params, Title);
    if (Data::OpenDate.isValid())
        lblWeeks->setText(Data::CountedDaysText(Params->Value(orvo::kDayBeginKey, 0).toLongLong(),
                                                Params->Value(orvo::kDayEndKey, 0).toLongLong()));
    Rerun(false);
}

void frmViewer::scrlV_ValueChanged()
{
    cvViewer->update();
    ShowStatusMessage();
}

void frmViewer::cvViewer_Paint(QPainter& g)
{
    if (!ViewerReady || ViewerPageHeight <= 0) return;
    const qint64 scroll = scrlV->value();
    qint64 page = FirstVisiblePage(scroll);
    // The first page starts above the canvas by the part already scrolled past. With a page height
    // of 1000, a scroll value of 2300 and a canvas 800 high, pages are drawn at -300 and 700; the
    // next, at 1700, ends the loop.
    qint64 top = -(scroll % ViewerPageHeight);
    while (page <= CurrentPage && top < cvViewer->height()) {
        // A page number without an image is skipped but still takes up its height, so the pages
        // after it keep their places.
        if (size_t(page) < pictViewer.size()) g.drawImage(QPoint(0, int(top)), pictViewer[size_t(page)]);
        top += ViewerPageHeight;
        ++page;
    }
}

bool frmViewer::cvViewer_MouseWheel(int deltaY)
{
    // One wheel step moves by FontSize: 2 steps at a size of 12 add 24. setValue stops at the ends
    // of the range, and its signal does the repainting.
    scrlV->setValue(int(scrlV->value() + deltaY * orvo::FontSize));
    return false;
}

void frmViewer::Event_Open()
{
    RestorePlace();
    // Without a camp (no database) the label keeps its design text.
    if (Data::OpenDate.isValid())
        lblWeeks->setText(Data::WeeksText(0, 0) + QLatin1Char('\n') + Data::DayRangeText(0, 0));
    swAutoRefresh->SetValue(Data::AutoRefresh);
    // Cleared last, because swAutoRefresh_Action ignores the switch while Freeze is set.
    Freeze = false;
}

void frmViewer::Event_Activate()
{
    // HideControls hides the refresh button of a report that cannot be run again, so this test
    // also keeps activation from rerunning it.
    if (swAutoRefresh->Value() && !cmdRefresh->isHidden() && cmdRefresh->isEnabled()) Rerun(false);
    if (Data::OpenDate.isValid()) cmdDays->setToolTip(QStringLiteral("Set ") + Data::DayRangeText(0, 0));
}

void frmViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again when the window is restored or shown after hiding; the setup
    // must run once.
    if (opened_) return;
    opened_ = true;
    Event_Open();
}

void frmViewer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event comes both on gaining and on losing activation; isActiveWindow picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
}

void frmViewer::closeEvent(QCloseEvent* event)
{
    SavePlace();
    QWidget::closeEvent(event);
}

bool frmViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cvViewer && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A turn towards the user (a negative angle) scrolls down. Touchpads
        // and fine wheels send parts of a step (120 is one): the parts add up
        // until they make whole steps; a turn the other way starts afresh.
        const int delta = -wheel->angleDelta().y();
        if ((delta > 0 && wheelRest_ < 0) || (delta < 0 && wheelRest_ > 0)) wheelRest_ = 0;
        wheelRest_ += delta;
        // Division truncates towards zero, so both directions work alike. Three turns of 50 add up
        // to 150, which gives one step and leaves 30; a following turn of -50 drops the 30 and
        // starts at -50.
        const int steps = wheelRest_ / 120;
        wheelRest_ -= steps * 120;
        if (steps != 0) cvViewer_MouseWheel(steps);
        return true;
    }
    if ((watched == cvViewer || watched == scrlV) && event->type() == QEvent::KeyPress) {
        // With WA_DeleteOnClose the window is deleted later, from the event loop, so returning
        // from here is still valid.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) close();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
