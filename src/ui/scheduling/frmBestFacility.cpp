/*
 * Lists events that could go to a better location and moves or edits the selected one. Activation
 * and the Areas box run the search through UpdateList, which stores the event id and the target id
 * in two hidden columns; the handlers read them back from the selected row. After a move attempt
 * the list is searched anew, unless the move was refused. busy_ is set around each message so that
 * an activation arriving meanwhile does not rebuild the list.
 */
#include "ui/scheduling/frmBestFacility.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "scheduling/BetterLocations.h"
#include "session/Globals.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/ListColumns.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

frmBestFacility* frmBestFacility::Instance() { return SingleWindow<frmBestFacility>::Instance(); }

frmBestFacility* frmBestFacility::OpenInstance() { return SingleWindow<frmBestFacility>::OpenInstance(); }

const FormDesign& frmBestFacility::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmBestFacility"),
        QStringLiteral("Best Facilities"),
        QSize(505, 300),
        QSize(400, 160),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblList"), K::Label, QRect(10, 8, 485, 20), LTR,
             QStringLiteral("Events that can be moved to better facilities:"), {}, 0},
            {QStringLiteral("lstEvents"), K::Tree, QRect(10, 30, 485, 200), AnchorAll, {}, {}, 1},
            {QStringLiteral("chAreas"), K::Check, QRect(10, 238, 485, 20), LB,
             QStringLiteral("Don't recommend facilities in different Areas"), {}, 2},
            {QStringLiteral("cmdMoveEvent"), K::Button, QRect(10, 266, 100, 24), LB, QStringLiteral("Move Event"), {}, 3},
            {QStringLiteral("cmdEditEvent"), K::Button, QRect(120, 266, 100, 24), LB, QStringLiteral("Edit Event"), {}, 4},
            {QStringLiteral("cmdClose"), K::Button, QRect(405, 266, 90, 24), RB, QStringLiteral("Close"), {}, 5},
        }};
    return design;
}

frmBestFacility::frmBestFacility() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    lblList = Control<QLabel>(QStringLiteral("lblList"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    chAreas = Control<QCheckBox>(QStringLiteral("chAreas"));
    cmdMoveEvent = Control<QPushButton>(QStringLiteral("cmdMoveEvent"));
    cmdEditEvent = Control<QPushButton>(QStringLiteral("cmdEditEvent"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));

    // Columns 0 and 1 have no width and carry the event id and the target location id; only the
    // text in column 2 is seen.
    SetListColumns(lstEvents, QStringLiteral("0,0,*"), {});
    lstEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    chAreas->setChecked(true);
    cmdMoveEvent->setEnabled(false);

    connect(cmdMoveEvent, &QPushButton::clicked, this, &frmBestFacility::cmdMoveEvent_Action);
    connect(cmdEditEvent, &QPushButton::clicked, this, &frmBestFacility::cmdEditEvent_Action);
    connect(chAreas, &QCheckBox::clicked, this, &frmBestFacility::chAreas_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmBestFacility::cmdClose_Action);

    Event_Open();
}

void frmBestFacility::Event_Open()
{
    RestorePlace();
    // An enabled button is no promise: MoveToBetterLocation can still answer Refused, which
    // cmdMoveEvent_Action then tells the user.
    if (Data::UpdatePriv) cmdMoveEvent->setEnabled(true);
}

void frmBestFacility::Event_Activate()
{
    // A rebuild here would drop the user's selection while a handler's message is still open.
    if (busy_) return;
    if (!Data::DBConnected) return;  // nothing to list without a database
    lblList->setText(QStringLiteral("Events that can be moved to better facilities (") + Data::DayRangeText(0, 0) +
                     QStringLiteral("):"));
    UpdateList();
}

void frmBestFacility::Event_Close() { SavePlace(); }

bool frmBestFacility::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmBestFacility::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    // An accepted close deletes the window, so Instance() must not hand it out again; a refused
    // close keeps it registered.
    if (event->isAccepted()) SingleWindow<frmBestFacility>::Release(this);
}

void frmBestFacility::UpdateList()
{
    // Lives to the end of the method, so the wait cursor covers the search as well as the filling.
    const Globals::WaitCursor waiting;
    lstEvents->clear();
    const auto rows = Scheduling::ListBetterLocations(chAreas->isChecked());
    // No result at all leaves the list empty; a result without rows gets a placeholder whose id 0
    // tells the handlers that it stands for no event.
    if (rows) {
        if (rows->empty())
            lstEvents->addTopLevelItem(
                new QTreeWidgetItem(QStringList{QStringLiteral("0"), QString(), QStringLiteral("(No events should be moved)")}));
        for (const Scheduling::BetterLocation& row : *rows)
            lstEvents->addTopLevelItem(new QTreeWidgetItem(
                QStringList{QString::number(row.EventID), QString::number(row.MoveToActLocID), row.Text}));
    }
}

void frmBestFacility::cmdMoveEvent_Action()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    if (selected.isEmpty()) {
        busy_ = true;
        MessageBox(kIconStop, QStringLiteral("Select an Event to move"), QString(), QString(), QString(), QString(), 1);
        busy_ = false;
        return;
    }
    // The placeholder row stands for no event: nothing to move.
    const qint64 eventId = selected.first()->text(0).toLongLong();
    // Both ids are copied out of the row now, because UpdateList below deletes the items that
    // selected points to. A row holding 57 and 12 asks to move event 57 to location 12; the
    // placeholder's texts, 0 and empty, both give 0.
    const qint64 target = selected.first()->text(1).toLongLong();
    if (eventId == 0) return;
    // After a refusal the list stays as it is, and with it the selection; the other outcomes all
    // lead to UpdateList.
    switch (Scheduling::MoveToBetterLocation(eventId, target)) {
    case Events::Outcome::Refused:
        busy_ = true;
        MessageBox(kIconStop, QStringLiteral("You do not have the right to change the schedule."), QString(),
                   QString(), QString(), QString(), 1);
        busy_ = false;
        return;
    case Events::Outcome::NothingToDo:
        // The list is brought up to date first, so that the message is read over it.
        UpdateList();
        busy_ = true;
        MessageBox(kIconCaution, QStringLiteral("The event was not moved."),
                   QStringLiteral("The event or the location it was to move to no longer exists. The list now shows "
                                  "the events as they are."),
                   QString(), QString(), QString(), 1);
        busy_ = false;
        return;
    default: break;  // moved, or a failure that has been told: the list is rebuilt all the same
    }
    UpdateList();
}

void frmBestFacility::cmdEditEvent_Action()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    if (selected.isEmpty()) {
        busy_ = true;
        MessageBox(kIconStop, QStringLiteral("Select an Event to edit"), QString(), QString(), QString(), QString(), 1);
        busy_ = false;
        return;
    }
    const qint64 eventId = selected.first()->text(0).toLongLong();
    // The list is not rebuilt here; that happens when this window is next activated. The
    // placeholder's id 0 opens nothing.
    if (eventId != 0) Events::EditEvent(eventId);
}

// The box is an argument of the search, so a click has to run it again rather than filter the rows
// shown.
void frmBestFacility::chAreas_Action() { UpdateList(); }

void frmBestFacility::cmdClose_Action() { close(); }
