/*
 * Lists one camper's requests in a window that closes itself after a fixed time. OpenForCamper
 * creates the window, sets CamperStaffID and only then calls UpdateList, which does nothing while
 * the id is 0. Each row carries its scheduled event id as hidden data, and that id decides both
 * the bold font and whether a double-click opens the event editor. Coming back to the window
 * activates it and reloads the list, so an edit shows up without a separate refresh. The close
 * button, Escape and the timer share one path, which saves the window's place.
 */
#include "ui/people/frmCamperRequests.h"

#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "people/CamperRequestList.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/ListColumns.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Must match the order of the headings given to SetListColumns. UpdateList loops from the first to
// the last value, so the numbers have to stay consecutive.
enum RequestColumn { DayTimeColumn = 0, ActivityColumn = 1, ChoiceColumn = 2 };

// Factory named in DesignTable for the custom control cmdHelp; the constructor fetches it as a
// QToolButton, so the type returned here must stay that.
QWidget* MakeHelpButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Pictures::help24()));
    button->setIconSize(QSize(24, 24));
    button->setFont(QFont(QStringLiteral("Consolas")));
    return button;
}

}  // namespace

const FormDesign& frmCamperRequests::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmCamperRequests"),
        QStringLiteral("Camper Requests"),
        QSize(420, 380),
        QSize(420, 380),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblHeader"), K::Label, QRect(20, 14, 338, 20), LTR, {}, {}, 1},
            {QStringLiteral("cmdHelp"), K::Custom, QRect(370, 5, 30, 30), LT, {}, {}, 4, -1, MakeHelpButton},
            {QStringLiteral("lstRequests"), K::Tree, QRect(20, 40, 380, 282), AnchorAll, {}, {}, 2},
            {QStringLiteral("lblInfo"), K::Label, QRect(20, 334, 288, 20), LRB, {}, {}, 3},
            {QStringLiteral("cmdClose"), K::Button, QRect(320, 338, 80, 22), RB, QStringLiteral("Close"), {}, 0},
        }};
    return design;
}

frmCamperRequests* frmCamperRequests::OpenForCamper(qint64 camperStaffId, QWidget* parent)
{
    auto* window = new frmCamperRequests;
    window->CamperStaffID = camperStaffId;
    window->UpdateList();
    Windows::ShowInFront(window, parent);
    return window;
}

frmCamperRequests::frmCamperRequests() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // The window frees itself once closed, so the pointer returned by OpenForCamper is valid only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    lblHeader = Control<QLabel>(QStringLiteral("lblHeader"));
    cmdHelp = Control<QToolButton>(QStringLiteral("cmdHelp"));
    lstRequests = Control<QTreeWidget>(QStringLiteral("lstRequests"));
    lblInfo = Control<QLabel>(QStringLiteral("lblInfo"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);

    // The widths share out the whole list: 40 + 45 + 15 = 100 percent.
    SetListColumns(lstRequests, QStringLiteral("40%,45%,15%"),
                   {QStringLiteral("Day/Time"), QStringLiteral("Activity"), QStringLiteral("Choice")});
    lstRequests->setRootIsDecorated(false);
    lstRequests->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRequests->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRequests->header()->setSectionsMovable(false);
    cmdClose->setAutoDefault(false);

    connect(cmdClose, &QPushButton::clicked, this, &frmCamperRequests::cmdClose_Action);
    connect(Timer1, &QTimer::timeout, this, &frmCamperRequests::Timer1_Action);
    connect(cmdHelp, &QToolButton::clicked, this, &frmCamperRequests::cmdHelp_Action);
    connect(lstRequests, &QTreeWidget::itemDoubleClicked, this, &frmCamperRequests::lstRequests_DoubleClick);
    // Needs Timer1, and runs while CamperStaffID is still 0, so the list cannot be filled from
    // here.
    Event_Open();
}

void frmCamperRequests::Event_Open()
{
    RestorePlace();
    // Started once and not restarted by use: 120000 ms after construction the window closes, even
    // if the user is working in it.
    Timer1->start(kLifetimeMs);
}

void frmCamperRequests::Event_Activate() { UpdateList(); }

void frmCamperRequests::Event_Close() { SavePlace(); }

bool frmCamperRequests::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmCamperRequests::closeEvent(QCloseEvent* event)
{
    // Done while the window is still shown; Qt hides it only after the close event has been
    // accepted.
    Event_Close();
    QWidget::closeEvent(event);
}

void frmCamperRequests::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes; Shift+Escape, for instance, goes to the base class like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose_Action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCamperRequests::cmdClose_Action() { close(); }

void frmCamperRequests::Timer1_Action() { cmdClose_Action(); }

bool frmCamperRequests::lstRequests_CellTextPaint(const QTreeWidgetItem* row) const
{
    // Column 0 holds the scheduled event id, and 0 stands for an unscheduled request. A null row
    // counts as unscheduled.
    return row && row->data(0, Qt::UserRole).toLongLong() != 0;
}

void frmCamperRequests::lstRequests_DoubleClick()
{
    const QList<QTreeWidgetItem*> selected = lstRequests->selectedItems();
    // With single selection the selected row is the one double-clicked, so the signal's own
    // arguments are not needed.
    if (selected.isEmpty()) return;
    const qint64 eventId = selected.first()->data(0, Qt::UserRole).toLongLong();
    if (eventId != 0) Events::EditEvent(eventId);
}

void frmCamperRequests::cmdHelp_Action()
{
    MessageBox(0, QStringLiteral("This screen shows all camper's requests."),
               QStringLiteral("Entries in bold are scheduled.  Double-click a bold entry to edit the event.\n"
                              "Bottom of screen shows ratio of choices that are scheduled."),
               {}, {}, {}, 1);
}

void frmCamperRequests::UpdateList()
{
    if (CamperStaffID == 0) return;
    const std::optional<People::CamperRequestList> list = People::LoadCamperRequests(CamperStaffID);
    // Checked before clearing, so a failed load leaves the earlier rows on screen.
    if (!list) return;
    lstRequests->clear();
    if (list->Rows.empty()) return;
    lblHeader->setText(list->CamperName);
    QList<QTreeWidgetItem*> items;
    for (const People::CamperRequestRow& request : list->Rows) {
        auto* item = new QTreeWidgetItem({request.DayTime, request.Activity, QString::number(request.Choice)});
        // Has to be set before the bold test below, which reads the id back from the item.
        item->setData(0, Qt::UserRole, request.ScheduledEventID);
        if (lstRequests_CellTextPaint(item)) {
            // A tree item keeps a font for each column, so a bold row needs all three set.
            for (int column = DayTimeColumn; column <= ChoiceColumn; ++column) {
                QFont bold = lstRequests->font();
                bold.setBold(true);
                item->setFont(column, bold);
            }
        }
        items << item;
    }
    // Adds the finished rows in one step; the tree then owns the items.
    lstRequests->addTopLevelItems(items);
    lblInfo->setText(People::ChoiceShareText(list->Choices));
}
