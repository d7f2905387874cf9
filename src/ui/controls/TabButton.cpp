/*
 * Runs one tab through handlers hooked to its canvas, and leaves to the owning TabStrip what
 * concerns the row: selection, removal, layout and moves. A press starts timDrag; a release before
 * it fires is handled as a click, otherwise StartDrag runs a drag to its end. The drag's state is
 * shared between Moving here, MoveInProgress and MoveButton in the strip and
 * Globals::CursorLocked, so code that ends a drag has to clear it in all these places. A rename
 * ends in CommitRename, which sizes the tab to its new caption.
 */
#include "ui/controls/TabButton.h"

#include "data/Data.h"
#include "data/Theme.h"
#include "session/Globals.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/TabStrip.h"

#include <QAction>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDesignWidth = 166;
constexpr int kDesignHeight = 24;
constexpr int kDragDelayMs = 250;
constexpr int kMinWidth = 40;
constexpr int kCloseMarkRoom = 20;
// InCloseArea compares strictly: in a tab 166 wide the area begins at x = 149.
constexpr int kCloseAreaWidth = 18;
// The move commands assign these orders without renumbering other tabs, so they stand for the ends
// of the row as long as the other orders lie between them.
constexpr qint64 kMoveFirstOrder = -1;
constexpr qint64 kMoveLastOrder = 99999;
const QColor kGroupFill(187, 255, 170);

// The drag carries this text; only tabs accept it.
const char* const kDragFormat = "text/plain";
// The text is the same for every tab, so a drop finds the dragged tab through the strip's
// MoveButton, not through the data.
const char* const kDragPayload = "TabButton";

}  // namespace

TabButton::TabButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(kDesignWidth, kDesignHeight);

    timDrag = new QTimer(this);
    timDrag->setObjectName(QStringLiteral("timDrag"));
    timDrag->setInterval(kDragDelayMs);
    // One press can start at most one drag.
    timDrag->setSingleShot(true);
    connect(timDrag, &QTimer::timeout, this, &TabButton::timDrag_Action);

    cvTab = new Controls::Canvas(this);
    cvTab->setObjectName(QStringLiteral("cvTab"));
    cvTab->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    // The handlers capture this, which holds because the canvas is a child of the tab and is
    // deleted with it.
    cvTab->Paint = [this](QPainter& g) { cvTab_Paint(g); };
    cvTab->MouseDown = [this](int x, int y, Qt::MouseButton button) { return cvTab_MouseDown(x, y, button); };
    cvTab->MouseUp = [this](int x, int y) { cvTab_MouseUp(x, y); };
    cvTab->ConstructContextualMenu = [this](QMenu* menu, int x, int y) {
        return cvTab_ConstructContextualMenu(menu, x, y);
    };
    cvTab->ContextualMenuItemSelected = [this](QAction* item) { return cvTab_ContextualMenuItemSelected(item); };
    cvTab->DragEnter = [this](const QMimeData* data) { return cvTab_DragEnter(data); };
    cvTab->DragExit = [this] { cvTab_DragExit(); };
    cvTab->DropObject = [this] { cvTab_DropObject(); };

    txtTabGroupName = new QLineEdit(cvTab);
    txtTabGroupName->setObjectName(QStringLiteral("txtTabGroupName"));
    txtTabGroupName->setGeometry(1, 1, 80, 22);
    QPalette palette = txtTabGroupName->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    txtTabGroupName->setPalette(palette);
    txtTabGroupName->hide();
    // The filter reports key releases and loss of focus to eventFilter, and these are what commit
    // a rename.
    txtTabGroupName->installEventFilter(this);

    cmdClose = new QToolButton(cvTab);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(kDesignWidth - 24, 4, 18, 18);
    const QPixmap closeMark = Controls::Picture(QStringLiteral("menu_close2"));
    if (!closeMark.isNull()) cmdClose->setIcon(QIcon(closeMark));
    // The button starts hidden; the close mark seen on the tab is painted by cvTab_Paint, and its
    // clicks are found through InCloseArea.
    cmdClose->hide();
    connect(cmdClose, &QToolButton::clicked, this, &TabButton::cmdClose_Pressed);

    cvTab_Opening();
}

TabButton::~TabButton()
{
    // The field loses its focus while it is destroyed; that is no commit.
    renaming_ = false;
    // The field is deleted later by the QWidget destructor, when the members that eventFilter uses
    // are already gone.
    txtTabGroupName->removeEventFilter(this);
}

void TabButton::resizeEvent(QResizeEvent* event)
{
    // The canvas covers the whole tab; the close button keeps its place at the
    // right end.
    const QSize size = event->size();
    cvTab->setGeometry(0, 0, size.width(), size.height());
    // The 24 has to match the offset used in the constructor.
    cmdClose->move(size.width() - 24, cmdClose->y());
}

void TabButton::Repaint() { cvTab->update(); }

void TabButton::Close()
{
    // A timer still running could start a drag on a tab that is waiting to be deleted.
    timDrag->stop();
    // Cleared before hide(), which can take the focus from the name field; CommitRename then finds
    // nothing to commit.
    renaming_ = false;
    placed_ = false;
    hide();
    // Deletion waits for the event loop because the tab's own mouse and menu handlers ask the
    // strip to remove it and are still running at that moment.
    deleteLater();
}

// ---------------------------------------------------------------- properties

void TabButton::SetButtonCaption(const QString& text)
{
    // A caption measuring 50 gives a width of 60, or 80 with the close mark. One measuring 20 is
    // raised to the minimum of 40, or 60 with the mark.
    const qreal measured = QFontMetricsF(cvTab->font(), cvTab).horizontalAdvance(text);
    const qreal base = std::max<qreal>(measured + 10, kMinWidth);
    const qreal width = Data::TabsShowClose ? base + kCloseMarkRoom : base;
    resize(static_cast<int>(width), height());
    // The strip sees the new width here, while ButtonCaption still returns the old text.
    if (ParentTabStrip) ParentTabStrip->Redraw();
    mButtonCaption = text;
}

void TabButton::SetSearchEnabled(bool enabled)
{
    mSearchEnabled = enabled;
    Repaint();
    if (ParentTabStrip) ParentTabStrip->SearchChanged(this, enabled);
}

void TabButton::SetVisible(bool visible)
{
    // The flag is kept even for a tab without a place, but the widget itself is shown or hidden
    // only once it is placed.
    mVisible = visible;
    // A tab out of the row is also out of the way of the pointer.
    if (placed_) QWidget::setVisible(visible);
}

// ---------------------------------------------------------------- drawing

QColor TabButton::FillColor() const
{
    // The order of these tests is the precedence: search wins over group, and group wins over
    // current.
    if (mSearchEnabled) {
        const QColor search = Controls::ThemeColour(Data::kColorSearch);
        if (mIsCurrent) return search;
        const QColor hsv = search.toHsv();
        // Halving the saturation makes a tab that is not current paler, with the same hue and
        // brightness.
        return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF() / 2, hsv.valueF()).toRgb();
    }
    if (GroupNumber != 0) return kGroupFill;
    if (!ParentTabStrip) return mIsCurrent ? QColor(255, 255, 255) : QColor(221, 221, 221);
    return mIsCurrent ? ParentTabStrip->BGActiveColor : ParentTabStrip->BGColor;
}

int TabButton::OutlineWidth() const
{
    // Tested first, so a group heading under a dragged tab gets 5 and not 3.
    if (ShowDrop) return 5;
    if (mIsGroup) return 3;
    return 1;
}

void TabButton::cvTab_Paint(QPainter& g)
{
    const int w = cvTab->width();
    const int h = cvTab->height();
    // A tab out of the row leaves its transparent area as it is.
    if (!mVisible) return;
    if (ParentTabStrip) {
        const int left = x();
        const int stripWidth = ParentTabStrip->width();
        // With a strip 800 wide, tabs at x = 801 or x = -801 are skipped, while one at x = 800 is
        // still painted.
        if (left + stripWidth < 0 || stripWidth < left) return;
    }

    QPainterPath outline;
    // The current tab reaches the top edge; the others start 3 pixels lower, which makes it stand
    // out.
    const int top = mIsCurrent ? 0 : 3;
    outline.moveTo(0, h);
    outline.lineTo(0, top + 5);
    outline.lineTo(5, top);
    outline.lineTo(w - 5, top);
    outline.lineTo(w, top + 5);
    outline.lineTo(w, h);

    g.setRenderHint(QPainter::Antialiasing, false);
    // The fill uses a closed copy. The outline itself stays open at the bottom, so no line
    // separates the tab from what lies below it.
    QPainterPath filled = outline;
    filled.closeSubpath();
    g.fillPath(filled, FillColor());

    const QColor border = ParentTabStrip ? ParentTabStrip->BorderColor : QColor(Qt::black);
    g.strokePath(outline, QPen(border, OutlineWidth()));

    const int textWidth = static_cast<int>(QFontMetricsF(g.font(), cvTab).horizontalAdvance(mButtonCaption));
    g.setOpacity(1.0);
    g.setPen(ParentTabStrip ? ParentTabStrip->TextColor : QColor(Qt::black));
    int textX;
    if (Data::TabsShowClose) {
        // The shift of 10 is half the room kept for the close mark, which centres the caption in
        // the rest. With w = 80 and a text of 50 it starts at 5 and ends at 55, and the mark
        // follows at 60.
        textX = static_cast<int>((w - textWidth) / 2.0 - 10);
        const QPixmap closeMark = Controls::Picture(QStringLiteral("menu_close2"));
        if (!closeMark.isNull()) g.drawPixmap(w - 20, 6, closeMark);
    } else {
        textX = static_cast<int>((w - textWidth) / 2.0);
    }
    g.drawText(QPointF(textX, h - 6), mButtonCaption);
}

// ---------------------------------------------------------------- mouse

bool TabButton::InCloseArea(int x) const { return Data::TabsShowClose && x > cvTab->width() - kCloseAreaWidth; }

bool TabButton::cvTab_MouseDown(int x, int, Qt::MouseButton button)
{
    Controls::Trace(QStringLiteral("MouseDown"));
    // The release that ends a drag need not reach the canvas. A flag left over from it would
    // swallow this click.
    pressDragged_ = false;
    if (button == Qt::RightButton) return false;
    // The press counts as handled but starts no timer, so holding the close mark does not turn
    // into a drag.
    if (InCloseArea(x)) return true;
    timDrag->start();
    return true;
}

void TabButton::cvTab_MouseUp(int x, int y)
{
    // Stopped before anything else, so that a release within 250 ms stays a click and no drag
    // starts after it.
    timDrag->stop();
    Controls::Trace(QStringLiteral("MouseUp in ") + mButtonCaption + QStringLiteral(" Moving=") +
                    Controls::TraceBool(Moving) + QStringLiteral(" TabMoveInProgress=") +
                    Controls::TraceBool(Globals::CursorLocked));
    // StartDrag has cleared Moving by the time it returns, so a release that comes later is
    // recognised by pressDragged_.
    if (Moving || pressDragged_) {
        // The release that ends a drag does nothing else.
        pressDragged_ = false;
        Moving = false;
        if (ParentTabStrip) ParentTabStrip->MoveInProgress = false;
        Globals::CursorLocked = false;
        Globals::SetPointerCursor();
        Repaint();
        return;
    }
    const int w = cvTab->width();
    const int h = cvTab->height();
    // Releasing outside the tab cancels the click.
    if (x < 0 || x > w || y < 0 || y > h) return;
    TabStrip* strip = ParentTabStrip;
    if (!strip) return;
    if (InCloseArea(x)) {
        // The tab may be on its way to deletion after this call, so the handler returns at once.
        strip->RemoveTab(this);
        return;
    }
    if (mIsGroup) {
        mGroupExpanded = !mGroupExpanded;
        for (TabButton* tab : std::as_const(strip->Buttons)) {
            // The heading is left out, since it has to stay in the row to be clicked again. The
            // test for 0 keeps a heading without a number from folding all tabs that belong to no
            // group.
            if (tab->GroupNumber != 0 && tab->GroupNumber == GroupNumber && !tab->IsGroup())
                tab->SetVisible(mGroupExpanded);
        }
        // Lays the row out again to close or open the gap of the folded tabs.
        strip->Redraw();
        return;
    }
    strip->SetCurrentButton(this);
}

// ---------------------------------------------------------------- contextual menu

bool TabButton::cvTab_ConstructContextualMenu(QMenu* base, int x, int y)
{
    if (x < 0 || x > cvTab->width() || y < 0 || y > cvTab->height()) return false;
    using Controls::AddMenuItem;
    if (mIsGroup) {
        // The last argument of these calls is the tag that cvTab_ContextualMenuItemSelected
        // compares, so a change to one must be made in both places.
        AddMenuItem(*base, QStringLiteral("Rename"), QStringLiteral("menu_rename"), QStringLiteral("Rename"));
        AddMenuItem(*base, QStringLiteral("Close Group"), QStringLiteral("menu_close"), QStringLiteral("Close"));
        AddMenuItem(*base, QStringLiteral("Move to Beginning"), QStringLiteral("menu_moveleft"),
                    QStringLiteral("MoveFirst"));
        AddMenuItem(*base, QStringLiteral("Move to End"), QStringLiteral("menu_moveright"), QStringLiteral("MoveLast"));
        return true;
    }
    if (mIsCurrent)
        AddMenuItem(*base, QStringLiteral("Refresh"), QStringLiteral("menu_refresh"), QStringLiteral("Refresh"));
    else
        AddMenuItem(*base, QStringLiteral("Select ") + mButtonCaption, QStringLiteral("menu_check"),
                    QStringLiteral("Select"));
    AddMenuItem(*base, QStringLiteral("Close Grid"), QStringLiteral("menu_close"), QStringLiteral("Close"));
    QAction* search =
        AddMenuItem(*base, QStringLiteral("Search"), QStringLiteral("menu_search"), QStringLiteral("Search"));
    search->setCheckable(true);
    search->setChecked(mSearchEnabled);
    AddMenuItem(*base, QStringLiteral("Create Group"), QStringLiteral("menu_newtab"), QStringLiteral("CreateGroup"));
    AddMenuItem(*base, QStringLiteral("Move to Beginning"), QStringLiteral("menu_moveleft"),
                QStringLiteral("MoveFirst"));
    AddMenuItem(*base, QStringLiteral("Move to End"), QStringLiteral("menu_moveright"), QStringLiteral("MoveLast"));
    AddMenuItem(*base, QStringLiteral("Close Grids Here to End"), QStringLiteral("menu_close2end"),
                QStringLiteral("CloseToEnd"));
    AddMenuItem(*base, QStringLiteral("Close All Grids"), QStringLiteral("menu_closeall"), QStringLiteral("CloseAll"));
    return true;
}

bool TabButton::cvTab_ContextualMenuItemSelected(QAction* hitItem)
{
    TabStrip* strip = ParentTabStrip;
    if (!strip) return false;
    const QString tag = Controls::MenuTag(hitItem);
    // Refresh is offered on the current tab and simply makes it current once more.
    if (tag == QLatin1String("Select") || tag == QLatin1String("Refresh")) {
        strip->SetCurrentButton(this);
    } else if (tag == QLatin1String("Close")) {
        strip->RemoveTab(this);
    } else if (tag == QLatin1String("Search")) {
        // Toggles the tab's own flag; the check mark of the menu item was set from that flag when
        // the menu was built and is not read back.
        SetSearchEnabled(!mSearchEnabled);
    } else if (tag == QLatin1String("MoveFirst")) {
        mDisplayOrder = kMoveFirstOrder;
        strip->Redraw();
    } else if (tag == QLatin1String("MoveLast")) {
        mDisplayOrder = kMoveLastOrder;
        strip->Redraw();
    } else if (tag == QLatin1String("CloseToEnd")) {
        strip->RemoveTabsHereToEnd(this);
    } else if (tag == QLatin1String("CloseAll")) {
        strip->RemoveAllTabs();
    } else if (tag == QLatin1String("CreateGroup")) {
        // This tab's own GroupNumber is not set here; a tab joins a group when it is dropped on
        // the heading.
        const TabButton* group = strip->AddGroupTab();
        Controls::Trace(QStringLiteral("Created new Tab Group Number ") + QString::number(group->GroupNumber));
    } else if (tag == QLatin1String("Rename")) {
        StartRename();
    }
    return false;
}

// ---------------------------------------------------------------- dragging

void TabButton::timDrag_Action()
{
    Controls::Trace(QStringLiteral("TimerAction"));
    StartDrag();
}

void TabButton::StartDrag()
{
    Controls::Trace(QStringLiteral("StartDrag"));
    Globals::CursorLocked = true;
    // Events handled while the drag runs may delete the strip or this tab. The QPointers become
    // null in that case, and the cleanup below tests them.
    QPointer<TabStrip> strip = ParentTabStrip;
    if (strip) {
        strip->MoveInProgress = true;
        // The tab that receives the drop learns from this which tab to move.
        strip->MoveButton = this;
    }
    Moving = true;
    pressDragged_ = true;

    QPointer<TabButton> self(this);
    auto* drag = new QDrag(this);
    // setMimeData makes the drag the owner of this object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragFormat), QByteArray(kDragPayload));
    drag->setMimeData(data);
    // No drag picture: a single transparent pixel.
    QPixmap nothing(1, 1);
    nothing.fill(Qt::transparent);
    drag->setPixmap(nothing);
    QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
    // Returns when the drag is over; a drop on a tab runs that tab's cvTab_DropObject before the
    // cleanup below.
    Controls::RunDrag(*drag);

    // The drag has ended, dropped on a tab or anywhere else, or cancelled: no
    // drag state and no pointer lock outlive it, even when the tab was
    // closed meanwhile.
    if (self) {
        // pressDragged_ stays set on purpose, for a mouse release that may still follow.
        self->Moving = false;
        self->ShowDrop = false;
        self->Repaint();
    }
    if (strip) strip->MoveInProgress = false;
    Globals::CursorLocked = false;
    Globals::SetPointerCursor();
}

bool TabButton::cvTab_DragEnter(const QMimeData* data)
{
    // Only a tab of this strip being dragged, not any text from elsewhere.
    if (!data || data->data(QString::fromLatin1(kDragFormat)) != kDragPayload) return false;
    if (!ParentTabStrip || !ParentTabStrip->MoveInProgress) return false;
    Controls::Trace(QStringLiteral("DragEnter ") + mButtonCaption + QStringLiteral(" Moving=") +
                    Controls::TraceBool(Moving));
    // OutlineWidth turns this flag into the thick outline that marks the drop target.
    ShowDrop = true;
    Repaint();
    return true;
}

void TabButton::cvTab_DragExit()
{
    Controls::Trace(QStringLiteral("DragExit ") + mButtonCaption);
    ShowDrop = false;
    Repaint();
}

void TabButton::cvTab_DropObject()
{
    Controls::Trace(QStringLiteral("DropObject"));
    TabStrip* strip = ParentTabStrip;
    if (!strip || !strip->MoveButton) {
        ShowDrop = false;
        Repaint();
        return;
    }
    if (!mIsGroup) {
        // A drop on a tab with order 30 asks for order 29, just in front of it, and leaves the
        // dragged tab's group as it was.
        strip->MoveTabTo(mDisplayOrder - 1);
    } else {
        // A heading with order 20 asks for 30 instead, which lies behind the heading.
        strip->MoveTabTo(mDisplayOrder + 10);
        // Sharing the heading's number is what makes the tab a member: folding and the group fill
        // go by it.
        strip->MoveButton->GroupNumber = GroupNumber;
        qint64 order = mDisplayOrder + 1;
        for (TabButton* tab : std::as_const(strip->Buttons)) {
            if (tab->IsGroup() && tab->GroupNumber == GroupNumber) tab->SetDisplayOrder(order++);
        }
    }
    strip->MoveInProgress = false;
    Moving = false;
    Globals::CursorLocked = false;
    ShowDrop = false;
    strip->Redraw();
}

// Qt sends drag events only to widgets that accept drops, so without this no tab could be a drop
// target.
void TabButton::cvTab_Opening() { cvTab->setAcceptDrops(true); }

// ---------------------------------------------------------------- group name

void TabButton::StartRename()
{
    txtTabGroupName->resize(std::max(150, cvTab->width()), txtTabGroupName->height());
    txtTabGroupName->show();
    txtTabGroupName->setText(mButtonCaption);
    txtTabGroupName->setSelection(0, static_cast<int>(mButtonCaption.size()));
    // From here on the Return key or a loss of focus commits; while the flag is off, CommitRename
    // does nothing.
    renaming_ = true;
    txtTabGroupName->setFocus(Qt::OtherFocusReason);
}

void TabButton::CommitRename()
{
    if (!renaming_) return;
    // Cleared before the field is hidden, because hiding a focused field raises FocusOut and leads
    // back here. The flag makes the commit happen once.
    renaming_ = false;
    // An empty name is accepted and gives the tab its minimum width.
    SetButtonCaption(txtTabGroupName->text());
    txtTabGroupName->hide();
    // SetButtonCaption lays the strip out before it stores the text; this second Redraw runs with
    // the new caption in place.
    if (ParentTabStrip) ParentTabStrip->Redraw();
}

void TabButton::txtTabGroupName_KeyUp(const QString& key)
{
    // Character 13 is the carriage return, the text of the Return key.
    if (key == QString(QChar(13))) CommitRename();
}

void TabButton::txtTabGroupName_FocusLost() { CommitRename(); }

bool TabButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTabGroupName) {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key sends repeated releases; the one that counts is the real release at the
            // end.
            if (!key->isAutoRepeat()) txtTabGroupName_KeyUp(key->text());
        } else if (event->type() == QEvent::FocusOut) {
            // The field's own popup menu is no end of the editing.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) txtTabGroupName_FocusLost();
        }
    }
    // The base class returns false, so the field still handles the events itself and the filter
    // just listens.
    return QWidget::eventFilter(watched, event);
}

void TabButton::cmdClose_Pressed()
{
    // Takes the same way as a click in the close area; a tab without a strip ignores it.
    if (ParentTabStrip) ParentTabStrip->RemoveTab(this);
}
