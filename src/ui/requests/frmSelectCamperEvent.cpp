/*
 * Lets the user pick an event for one camper and moves the camper there. OpenChoice fills the
 * window from a prepared choice, whose camper id and ticket are kept for the move. Selecting a
 * request only selects the same event in the event list; OK always works from the event list and
 * the choice buttons. The window closes after a successful move and stays open when a move is
 * refused or changes nothing.
 */
#include "ui/requests/frmSelectCamperEvent.h"

#include "data/MessageBox.h"
#include "requests/CamperMoves.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/ListColumns.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

void Stop(const QString& message) { MessageBox(kIconStop, message, {}, {}, {}, {}, 1); }

}  // namespace

frmSelectCamperEvent* frmSelectCamperEvent::Instance() { return SingleWindow<frmSelectCamperEvent>::Instance(); }

frmSelectCamperEvent* frmSelectCamperEvent::OpenInstance() { return SingleWindow<frmSelectCamperEvent>::OpenInstance(); }

// Fills the window before showing it, so it doesn't come up with the rows of an earlier camper.
void frmSelectCamperEvent::OpenChoice(const CamperSignup::Choice& choice)
{
    frmSelectCamperEvent* window = Instance();
    window->Fill(choice);
    Windows::ShowInFront(window);
}

const FormDesign& frmSelectCamperEvent::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The three radio buttons share one name and are told apart by the last number in their rows,
    // 1 to 3, which the constructor uses to fetch them.
    static const FormDesign design{
        QStringLiteral("frmSelectCamperEvent"),
        QStringLiteral("Select Event"),
        QSize(315, 400),
        QSize(315, 350),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblEvents"), K::Label, QRect(10, 8, 295, 20), LTR},
            {QStringLiteral("lblEvents1"), K::Label, QRect(10, 32, 295, 18), LTR, QStringLiteral("Requests:")},
            {QStringLiteral("lstRequests"), K::Tree, QRect(10, 52, 295, 55), LTR, {}, {}, 0},
            {QStringLiteral("lblEvents2"), K::Label, QRect(10, 112, 295, 18), LTR, QStringLiteral("Events:")},
            {QStringLiteral("lstEvents"), K::Tree, QRect(10, 132, 295, 190), AnchorAll, {}, {}, 1},
            {QStringLiteral("StaticText1"), K::Label, QRect(10, 330, 50, 20), LB, QStringLiteral("Choice:")},
            {QStringLiteral("radChoice"), K::Radio, QRect(65, 330, 55, 20), LB, QStringLiteral("1st"), {}, 2, 1},
            {QStringLiteral("radChoice"), K::Radio, QRect(125, 330, 55, 20), LB, QStringLiteral("2nd"), {}, 3, 2},
            {QStringLiteral("radChoice"), K::Radio, QRect(185, 330, 55, 20), LB, QStringLiteral("3rd"), {}, 4, 3},
            {QStringLiteral("cmdOK"), K::Button, QRect(120, 362, 85, 26), LB, QStringLiteral("OK"), {}, 5},
            {QStringLiteral("cmdCancel"), K::Button, QRect(215, 362, 85, 26), LB, QStringLiteral("Cancel"), {}, 6},
        }};
    return design;
}

frmSelectCamperEvent::frmSelectCamperEvent() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // The window is deleted after an accepted close, which is why closeEvent releases the
    // instance.
    setAttribute(Qt::WA_DeleteOnClose);
    lblEvents = Control<QLabel>(QStringLiteral("lblEvents"));
    lblEvents1 = Control<QLabel>(QStringLiteral("lblEvents1"));
    lstRequests = Control<QTreeWidget>(QStringLiteral("lstRequests"));
    lblEvents2 = Control<QLabel>(QStringLiteral("lblEvents2"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    // Kept in order, so the button at position i stands for choice i + 1. OK depends on this.
    for (int i = 1; i <= 3; ++i) radChoice << Control<QRadioButton>(QStringLiteral("radChoice"), i);
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));

    lblEvents->setAlignment(Qt::AlignCenter);
    SetListColumns(lstRequests, QStringLiteral("5%,95%"), {});
    SetListColumns(lstEvents, QStringLiteral("50%,30%,20%"), {});
    for (QTreeWidget* list : {lstRequests, lstEvents}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
    }
    // One button is checked from the start, and the user can only switch to another, so OK finds a
    // choice from 1 to 3.
    radChoice.first()->setChecked(true);
    cmdOK->setDefault(true);
    // A plain QWidget doesn't close on Escape as a QDialog does, so the key is bound here.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &frmSelectCamperEvent::cmdCancel_Action);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectCamperEvent::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectCamperEvent::cmdCancel_Action);
    // A double click on an event does the same as selecting it and pressing OK.
    connect(lstEvents, &QTreeWidget::itemDoubleClicked, this, &frmSelectCamperEvent::OK);
    connect(lstRequests, &QTreeWidget::itemSelectionChanged, this, &frmSelectCamperEvent::lstRequests_Change);
    Event_Open();
}

void frmSelectCamperEvent::Event_Open() { RestorePlace(); }

void frmSelectCamperEvent::Event_Close() { SavePlace(); }

// The place is saved before the base class handles the close. If the close isn't accepted, the
// window remains the single instance.
void frmSelectCamperEvent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmSelectCamperEvent>::Release(this);
}

void frmSelectCamperEvent::cmdOK_Action() { OK(); }

void frmSelectCamperEvent::cmdCancel_Action() { close(); }

// Replaces the whole content with the given choice. The radio buttons are not touched, so they
// keep their setting when an open window is filled again.
void frmSelectCamperEvent::Fill(const CamperSignup::Choice& choice)
{
    CamperStaffID = choice.CamperStaffID;
    CtktToDelete = choice.CtktToDelete;
    lblEvents->setText(choice.Caption);
    // Clearing the requests could change their selection and so run lstRequests_Change in the
    // middle of the refill.
    const QSignalBlocker block(lstRequests);
    lstRequests->clear();
    lstEvents->clear();
    for (const CamperSignup::EventRow& e : choice.Events) {
        auto* row = new QTreeWidgetItem(QStringList{e.Name, e.Limits, e.Count});
        // The event id is kept as user data on column 0 in both lists. That is how a request finds
        // its event, and what OK passes to the move.
        row->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(e.EventID));
        QFont font = row->font(0);
        font.setBold(e.HasRoom);  // bold while the event has room
        row->setFont(0, font);
        lstEvents->addTopLevelItem(row);
    }
    for (const CamperSignup::RequestRow& r : choice.Requests) {
        auto* row = new QTreeWidgetItem(QStringList{r.Choice, r.Name});
        row->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(r.EventID));
        lstRequests->addTopLevelItem(row);
    }
}

// Looks for the first event row with the selected request's event id. If the event isn't listed,
// the event list keeps its selection.
void frmSelectCamperEvent::lstRequests_Change()
{
    const QList<QTreeWidgetItem*> selected = lstRequests->selectedItems();
    if (selected.isEmpty()) return;
    const qint64 eventId = selected.first()->data(0, Qt::UserRole).toLongLong();
    for (int i = 0; i < lstEvents->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstEvents->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toLongLong() != eventId) continue;
        // In single selection mode making a row current also selects it, so OK can follow
        // directly.
        lstEvents->setCurrentItem(row);
        return;
    }
}

// Needs a selected event, then sends the camper, the event, the choice and CtktToDelete to
// MoveCamper in one call. Each outcome that returns early keeps the window and its selection for
// another try.
void frmSelectCamperEvent::OK()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    if (selected.size() != 1) {
        Stop(QStringLiteral("Select an Event"));
        return;
    }
    qint64 choice = 0;
    // Turns the button's position into a number: the second button is at i = 1 and gives choice 2.
    for (int i = 0; i < radChoice.size(); ++i)
        if (radChoice[i]->isChecked()) choice = i + 1;
    const Requests::MoveResult moved =
        Requests::MoveCamper(CamperStaffID, selected.first()->data(0, Qt::UserRole).toLongLong(), choice, CtktToDelete);
    switch (moved.Outcome) {
    // Here the reasons are the whole message, whereas a refusal gets a fixed text.
    case Events::Outcome::Skipped: Stop(moved.Reasons); return;
    case Events::Outcome::Refused: Stop(QStringLiteral("You do not have the right to change the schedule.")); return;
    case Events::Outcome::NothingToDo:
        // Nothing moved: said so, and the window stays for another choice.
        MessageBox(kIconCaution, QStringLiteral("The camper was not moved."), moved.Reasons, {}, {}, {}, 1);
        return;
    case Events::Outcome::Failed:
    case Events::Outcome::Gone: return;  // told already; the camper keeps the old event
    // The remaining outcomes count as done. Closing goes through closeEvent, which saves the place
    // and releases the instance.
    default: close();
    }
}
