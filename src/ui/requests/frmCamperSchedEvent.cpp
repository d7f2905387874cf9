/*
 * Shows the scored requests for one event and schedules or unschedules the ticked ones.
 * OpenForEvent stores the event id and fills the list; after that the two switches, the Refresh
 * button and both actions lead back to UpdateRequestList, which reads everything anew. The rows
 * carry their ids as text in zero-width columns, and the actions read those texts instead of
 * keeping a separate model. Ticking a row only updates the counts in lblInfo.
 */
#include "ui/requests/frmCamperSchedEvent.h"

#include "data/MessageBox.h"
#include "data/TextEncoding.h"
#include "model/EventTexts.h"
#include "requests/CamperMoves.h"
#include "scheduling/RequestScoring.h"
#include "scheduling/SignupLists.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/controls/SwitchButton.h"
#include "ui/requests/RequestRows.h"
#include "ui/widgets/ListColumns.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Positions in the rows built by Requests::FillRequestList. They repeat the values of
// RequestListColumn, and a column moved there must move here too, or the actions would read the
// wrong ids.
enum Column { Ticked = 1, Request = 2, Camper = 3, EventColumn = 4, Ticket = 5, Select = 6, Score = 7, Choice = 8 };

// Builds the control for the K::Custom rows of the design table. Both switches start at false,
// which means this event only for swAnyTime and only unscheduled campers for swAll.
QWidget* MakeTwoWaySwitch(QWidget* parent)
{
    auto* button = new SwitchButton(parent);
    button->SetValue(false);
    button->SetTwoWay(true);
    return button;
}

// Collects the rows whose Select box is checked, in the order the list shows them. The list owns
// the items and deletes them when it is refilled, so callers must read what they need before
// calling UpdateRequestList.
QList<QTreeWidgetItem*> TickedRows(QTreeWidget* list)
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(Select) == Qt::Checked) rows << list->topLevelItem(i);
    return rows;
}

void TellNoRight() { MessageBox(kIconStop, QStringLiteral("You do not have the right to change the schedule."), {}, {}, {}, {}, 1); }

}  // namespace

frmCamperSchedEvent* frmCamperSchedEvent::Instance() { return SingleWindow<frmCamperSchedEvent>::Instance(); }

frmCamperSchedEvent* frmCamperSchedEvent::OpenInstance() { return SingleWindow<frmCamperSchedEvent>::OpenInstance(); }

// The id is stored first because UpdateRequestList reads EventID for the caption as well as for
// the query.
void frmCamperSchedEvent::OpenForEvent(qint64 eventId)
{
    frmCamperSchedEvent* window = Instance();
    window->EventID = eventId;
    window->UpdateRequestList();
    Windows::ShowInFront(window);
}

const FormDesign& frmCamperSchedEvent::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmCamperSchedEvent"),
        QStringLiteral("Requests"),
        QSize(550, 350),
        QSize(550, 200),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblRequests"), K::Label, QRect(10, 8, 320, 20), LTR, QStringLiteral("Requests:")},
            {QStringLiteral("lblInfo"), K::Label, QRect(340, 8, 200, 20), TR, QStringLiteral("0 Selected")},
            {QStringLiteral("lstRequests"), K::Tree, QRect(10, 32, 530, 200), AnchorAll, {}, {}, 0},
            {QStringLiteral("lblEventTime"), K::Label, QRect(10, 240, 200, 20), LB, QStringLiteral("This Event")},
            {QStringLiteral("swAnyTime"), K::Custom, QRect(215, 240, 40, 20), LB, {}, {}, 1, -1, MakeTwoWaySwitch},
            {QStringLiteral("Label5"), K::Label, QRect(260, 240, 250, 20), LB, QStringLiteral("Any Time but not scheduled")},
            {QStringLiteral("Label2"), K::Label, QRect(10, 266, 200, 20), LB, QStringLiteral("Only Unscheduled")},
            {QStringLiteral("swAll"), K::Custom, QRect(215, 266, 40, 20), LB, {}, {}, 2, -1, MakeTwoWaySwitch},
            {QStringLiteral("Label3"), K::Label, QRect(260, 266, 200, 20), LB, QStringLiteral("All Campers")},
            {QStringLiteral("cmdSchedule"), K::Button, QRect(10, 312, 90, 26), LB, QStringLiteral("Schedule"), {}, 3},
            {QStringLiteral("cmdUnschedule"), K::Button, QRect(110, 312, 90, 26), LB, QStringLiteral("Unschedule"), {}, 4},
            {QStringLiteral("cmdRefresh"), K::Button, QRect(350, 312, 90, 26), RB, QStringLiteral("Refresh"), {}, 5},
            {QStringLiteral("cmdClose"), K::Button, QRect(450, 312, 90, 26), RB, QStringLiteral("Close"), {}, 6},
        }};
    return design;
}

// Looks up the controls that the Form base built from the design table, then connects them. The
// list stays empty until OpenForEvent gives the window an event.
frmCamperSchedEvent::frmCamperSchedEvent() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Qt deletes the window after an accepted close, so closeEvent has to release the single
    // instance as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    const auto label = [this](const char* name) { return Control<QLabel>(QLatin1String(name)); };
    const auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    // Custom controls are fetched without a type, and the cast gives null when the named control
    // isn't a SwitchButton.
    const auto toggle = [this](const char* name) { return qobject_cast<SwitchButton*>(Control(QLatin1String(name))); };
    lblRequests = label("lblRequests");
    lblInfo = label("lblInfo");
    lstRequests = Control<QTreeWidget>(QStringLiteral("lstRequests"));
    lblEventTime = label("lblEventTime");
    swAnyTime = toggle("swAnyTime");
    Label5 = label("Label5");
    Label2 = label("Label2");
    swAll = toggle("swAll");
    Label3 = label("Label3");
    cmdSchedule = button("cmdSchedule");
    cmdUnschedule = button("cmdUnschedule");
    cmdRefresh = button("cmdRefresh");
    cmdClose = button("cmdClose");

    lblInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblEventTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One width for each of the twelve columns. Columns 1 to 5 get 0: they hold the scheduled mark
    // and the ids, which only the code reads.
    SetListColumns(lstRequests, QStringLiteral("70,0,0,0,0,0,40,50,40,140,30,*"), {});
    lstRequests->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(cmdClose, &QPushButton::clicked, this, &frmCamperSchedEvent::cmdClose_Action);
    connect(cmdSchedule, &QPushButton::clicked, this, &frmCamperSchedEvent::cmdSchedule_Action);
    connect(cmdUnschedule, &QPushButton::clicked, this, &frmCamperSchedEvent::cmdUnschedule_Action);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmCamperSchedEvent::cmdRefresh_Action);
    connect(swAll, &SwitchButton::Action, this, &frmCamperSchedEvent::cmdRefresh_Action);
    connect(swAnyTime, &SwitchButton::Action, this, &frmCamperSchedEvent::cmdRefresh_Action);
    // Fires when the user ticks a row. FillRequestList blocks the list's signals, so a refill
    // doesn't recount once for every row.
    connect(lstRequests, &QTreeWidget::itemChanged, this, &frmCamperSchedEvent::lstRequests_CellAction);
    Event_Open();
}

void frmCamperSchedEvent::Event_Open() { RestorePlace(); }

void frmCamperSchedEvent::Event_Close() { SavePlace(); }

// Saves the place while the window still exists, then lets Qt decide on the close. The instance is
// released only when the close was accepted; otherwise the window stays in use.
void frmCamperSchedEvent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmCamperSchedEvent>::Release(this);
}

void frmCamperSchedEvent::cmdClose_Action() { close(); }

void frmCamperSchedEvent::cmdRefresh_Action() { UpdateRequestList(); }

void frmCamperSchedEvent::lstRequests_CellAction() { UpdateInfo(); }

// The first number comes from the last listing, the second is counted from the ticks now. With 3
// scheduled and two rows ticked it reads "3 scheduled, 2 Selected".
void frmCamperSchedEvent::UpdateInfo()
{
    lblInfo->setText(QString::number(ScheduledCount) + QStringLiteral(" scheduled, ") +
                     QString::number(TickedRows(lstRequests).size()) + QStringLiteral(" Selected"));
}

// Rebuilds captions and rows from EventID and the two switches. The weights are read again on each
// call, so a refresh also scores by their current values. Refilling drops all ticks.
void frmCamperSchedEvent::UpdateRequestList()
{
    Scheduling::CamperScheduleWeights weights;
    Scheduling::ReadCamperScheduleWeights(weights);
    const QString description = Events::EventDescription(EventID, 0, false, true);
    lblEventTime->setText(description);
    lblRequests->setText(swAnyTime->Value() ? QStringLiteral("Requests for any time")
                                            : QStringLiteral("Requests for ") + description);
    Scheduling::RequestListOptions options;
    options.AllChoices = true;
    // The switch and the option are opposites: with swAll off only unscheduled campers are asked
    // for, with it on all of them.
    options.OnlyFree = !swAll->Value();
    options.HiddenTicketScheduled = true;
    options.AnyTime = swAnyTime->Value();
    const auto list = Scheduling::ListRequests(EventID, options, weights);
    // A missing result is passed on as null, which leaves an empty list with its headers. The text
    // for a row without a ticket is "0" or empty, and both turn into 0 when cmdUnschedule_Action
    // reads the column.
    Requests::FillRequestList(lstRequests, list ? &*list : nullptr,
                              options.AnyTime ? QStringLiteral("0") : QString());
    if (!list) return;
    CategoryID = list->CategoryID;
    ScheduledCount = list->ScheduledCount();
    UpdateInfo();
}

// Turns each ticked row into a camper, event and choice. The event is taken from the row's own
// column, not from EventID.
void frmCamperSchedEvent::cmdSchedule_Action()
{
    std::vector<Scheduling::RequestToSchedule> requests;
    for (const QTreeWidgetItem* row : TickedRows(lstRequests))
        requests.push_back({row->text(Camper).toLongLong(), row->text(EventColumn).toLongLong(),
                            row->text(Choice).toLongLong()});
    if (!requests.empty()) {
        Scheduling::ScheduleRequestsResult result;
        {
            // The guard lives only in this inner block, so it has ended before any message box
            // opens or the list is reloaded.
            const DisabledWhileRunning busy{cmdSchedule};
            result = Scheduling::ScheduleRequests(requests, false, true);
        }
        // A refusal that brings its own text is shown with that text; only one without it gets the
        // general message about rights.
        if (result.Outcome == Events::Outcome::Refused && !result.JobRefusal.isEmpty())
            MessageBox(kIconStop, result.JobRefusal, {}, {}, {}, {}, 1);
        else if (result.Outcome == Events::Outcome::Refused)
            TellNoRight();
        // These are shown whatever the outcome was, one box for each entry.
        for (const QString& reasons : result.Refusals) MessageBox(kIconCaution, ToUTF8(reasons), {}, {}, {}, {}, 1);
    }
    // Runs even when nothing was ticked, so the button then works as a refresh.
    UpdateRequestList();
}

// Gathers the ticket numbers before the refill deletes the rows. Only a refusal is reported here;
// after any other outcome the refreshed list is the answer.
void frmCamperSchedEvent::cmdUnschedule_Action()
{
    QList<qint64> tickets;
    for (const QTreeWidgetItem* row : TickedRows(lstRequests)) tickets << row->text(Ticket).toLongLong();
    if (!tickets.isEmpty() && Requests::RemoveCamperTickets(tickets) == Events::Outcome::Refused) TellNoRight();
    UpdateRequestList();
}
