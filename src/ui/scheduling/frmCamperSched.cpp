/*
 * Drives the scheduling of campers for one event type, keeping only window state here while the
 * Scheduling functions supply the lists and do the placing. Picking a type in cbxEType sets
 * ScheduleGroup and refills the lists of pages 2 and 5. Selecting an event there fills the request
 * list, whose ticked rows go to ScheduleRequests, while the automatic phases share RunPhase.
 * Record ids travel as text in list columns, so the column numbers form a contract between the
 * code that fills a list and the handlers that read it. The constructor must look up its controls
 * before it connects them, and calls Event_Open last.
 */
#include "ui/scheduling/frmCamperSched.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "scheduling/SignupLists.h"
#include "session/Globals.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/controls/SwitchButton.h"
#include "ui/requests/RequestRows.h"
#include "ui/widgets/EditableLists.h"
#include "ui/widgets/ListColumns.h"
#include "ui/widgets/ListControls.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Factory named by the design table's Custom rows. Both switches start off, so the event and
// request lists are first asked for without their "Show All" option.
QWidget* MakeSwitch(QWidget* parent)
{
    auto* button = new SwitchButton(parent);
    button->SetValue(false);
    button->SetDrawOvalWhenOff(true);
    button->SetTwoWay(false);
    return button;
}

void Tell(int icon, const QString& message)
{
    MessageBox(icon, message, QString(), QString(), QString(), QString(), 1);
}

// Shared by the phase runs, the manual scheduling and the hiding of events, so a refusal for
// missing rights reads the same on each page.
const QString kNoRight = QStringLiteral("You do not have the right to change the schedule.");

}  // namespace

frmCamperSched* frmCamperSched::Instance() { return SingleWindow<frmCamperSched>::Instance(); }

frmCamperSched* frmCamperSched::OpenInstance() { return SingleWindow<frmCamperSched>::OpenInstance(); }

// The table is a function-local static, built on the first call and handed out by reference
// afterwards. The constructor finds controls by the names given here, so a renamed row needs the
// same change there.
const FormDesign& frmCamperSched::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Child rows name their parent through these strings, and each parent row stands ahead of the
    // rows that use it. Rectangles count from the window, not from the page: txtLog1 ends at y 105
    // + 490 = 595, inside the tab control's span of 40 to 610 although that control is only 570
    // high. The order of the five page rows matters too, because tabCamperSched_Change tests page
    // indexes.
    const QString tab = QStringLiteral("tabCamperSched");
    const QString p1 = QStringLiteral("pagePhase1"), p2 = QStringLiteral("pageSelect"), p3 = QStringLiteral("pagePhase3"),
                  p4 = QStringLiteral("pagePhase4"), p5 = QStringLiteral("pageClose");
    static const FormDesign design{
        QStringLiteral("frmCamperSched"),
        QStringLiteral("Camper Scheduling"),
        QSize(600, 650),
        QSize(600, 550),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblEventType"), K::Label, QRect(10, 12, 120, 20), LT, QStringLiteral("Select Event Type:")},
            {QStringLiteral("cbxEType"), K::Combo, QRect(130, 10, 250, 22), LT, {}, {}, 0},
            {QStringLiteral("lblWeeksInfo"), K::Label, QRect(390, 12, 200, 20), LTR, QStringLiteral("<Weeks>")},
            {tab, K::Tabs, QRect(10, 40, 580, 570), AnchorAll, {}, {}, 1},
            {p1, K::Page, {}, AnchorNone, QStringLiteral("(1) 1st Choices"), tab},
            {p2, K::Page, {}, AnchorNone, QStringLiteral("(2) Select Campers"), tab},
            {p3, K::Page, {}, AnchorNone, QStringLiteral("(3) 2nd Choices"), tab},
            {p4, K::Page, {}, AnchorNone, QStringLiteral("(4) Fill Holes"), tab},
            {p5, K::Page, {}, AnchorNone, QStringLiteral("(5) Close"), tab},
            {QStringLiteral("cmdClose"), K::Button, QRect(500, 618, 90, 24), RB, QStringLiteral("Close"), {}, 2},

            {QStringLiteral("cmdPhase1"), K::Button, QRect(20, 75, 90, 24), LT, QStringLiteral("Schedule"), p1, 0},
            {QStringLiteral("StaticText5"), K::Label, QRect(120, 77, 460, 20), LTR,
             QStringLiteral("Schedule 1st Choices for events with capacity for all requests"), p1},
            {QStringLiteral("txtLog1"), K::PlainTextEdit, QRect(20, 105, 560, 490), AnchorAll, {}, p1, 1},

            {QStringLiteral("StaticText6"), K::Label, QRect(20, 72, 400, 20), LT,
             QStringLiteral("Manually select campers for events with insufficient capacity"), p2},
            {QStringLiteral("swShowAll"), K::Custom, QRect(450, 72, 40, 20), TR, {}, p2, 0, -1, MakeSwitch},
            {QStringLiteral("lblCamperWeeks1"), K::Label, QRect(495, 72, 80, 20), TR, QStringLiteral("Show All"), p2},
            {QStringLiteral("lstEvents"), K::Tree, QRect(20, 97, 560, 150), LTR, {}, p2, 1},
            {QStringLiteral("StaticText8"), K::Label, QRect(20, 252, 80, 20), LT, QStringLiteral("Requests:"), p2},
            {QStringLiteral("lblSelectionInfo"), K::Label, QRect(300, 252, 140, 20), TR, QStringLiteral("0 Selected"), p2},
            {QStringLiteral("swShowAllChoices"), K::Custom, QRect(450, 252, 40, 20), TR, {}, p2, 2, -1, MakeSwitch},
            {QStringLiteral("lblCamperWeeks2"), K::Label, QRect(495, 252, 80, 20), TR, QStringLiteral("Show All"), p2},
            {QStringLiteral("lstRequests"), K::Tree, QRect(20, 277, 560, 228), AnchorAll, {}, p2, 3},
            {QStringLiteral("cmdSchedule"), K::Button, QRect(20, 512, 130, 24), LB, QStringLiteral("Schedule Selected"), p2, 4},
            {QStringLiteral("cmdSelectTop"), K::Button, QRect(160, 512, 120, 24), LB, QStringLiteral("Select Top"), p2, 5},
            {QStringLiteral("cmdParams"), K::Button, QRect(290, 512, 150, 24), LB, QStringLiteral("Scoring Parameters"), p2, 6},
            {QStringLiteral("txtInfo"), K::PlainTextEdit, QRect(20, 542, 560, 55), LRB, {}, p2, 7},

            {QStringLiteral("cmdPhase3"), K::Button, QRect(20, 75, 90, 24), LT, QStringLiteral("Schedule"), p3, 0},
            {QStringLiteral("StaticText9"), K::Label, QRect(120, 77, 460, 20), LTR,
             QStringLiteral("Schedule Campers' 2nd, 3rd, ... choices"), p3},
            {QStringLiteral("txtLog3"), K::PlainTextEdit, QRect(20, 105, 560, 490), AnchorAll, {}, p3, 1},

            {QStringLiteral("cmdPhase4"), K::Button, QRect(20, 75, 90, 24), LT, QStringLiteral("Schedule"), p4, 0},
            {QStringLiteral("lblPhase11"), K::Label, QRect(120, 77, 460, 20), LTR,
             QStringLiteral("Fill remaining holes in camper schedules"), p4},
            {QStringLiteral("txtLog4"), K::PlainTextEdit, QRect(20, 105, 560, 490), AnchorAll, {}, p4, 1},

            {QStringLiteral("StaticText12"), K::Label, QRect(20, 72, 560, 20), LTR,
             QStringLiteral("Hide Under-filled Events (then repeat steps 3 && 4)"), p5},
            {QStringLiteral("lstClose"), K::Tree, QRect(20, 97, 560, 468), AnchorAll, {}, p5, 0},
            {QStringLiteral("cmdUpdateCloseList"), K::Button, QRect(20, 572, 110, 24), LB, QStringLiteral("Update List"), p5, 1},
            {QStringLiteral("cmdHideEvent"), K::Button, QRect(140, 572, 150, 24), LB,
             QStringLiteral("Hide Selected Events"), p5, 2},
            {QStringLiteral("cmdEditEvent"), K::Button, QRect(300, 572, 100, 24), LB, QStringLiteral("Edit Event"), p5, 3},
        }};
    return design;
}

frmCamperSched::frmCamperSched() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Closing destroys the window, so closeEvent also has to give up the SingleWindow entry.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    const auto label = [this](const char* name) { return Control<QLabel>(QLatin1String(name)); };
    const auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    const auto log = [this](const char* name) { return Control<QPlainTextEdit>(QLatin1String(name)); };
    const auto list = [this](const char* name) { return Control<QTreeWidget>(QLatin1String(name)); };
    // The switches are Custom rows created by MakeSwitch, so their real class is checked at run
    // time; the cast yields null if the control is not a SwitchButton, and the connects further
    // down rely on it not being null.
    const auto toggle = [this](const char* name) { return qobject_cast<SwitchButton*>(Control(QLatin1String(name))); };
    lblEventType = label("lblEventType");
    cbxEType = Control<QComboBox>(QStringLiteral("cbxEType"));
    lblWeeksInfo = label("lblWeeksInfo");
    tabCamperSched = Control<QTabWidget>(QStringLiteral("tabCamperSched"));
    cmdClose = button("cmdClose");
    cmdPhase1 = button("cmdPhase1");
    StaticText5 = label("StaticText5");
    txtLog1 = log("txtLog1");
    StaticText6 = label("StaticText6");
    swShowAll = toggle("swShowAll");
    lblCamperWeeks1 = label("lblCamperWeeks1");
    lstEvents = list("lstEvents");
    StaticText8 = label("StaticText8");
    lblSelectionInfo = label("lblSelectionInfo");
    swShowAllChoices = toggle("swShowAllChoices");
    lblCamperWeeks2 = label("lblCamperWeeks2");
    lstRequests = list("lstRequests");
    cmdSchedule = button("cmdSchedule");
    cmdSelectTop = button("cmdSelectTop");
    cmdParams = button("cmdParams");
    txtInfo = log("txtInfo");
    cmdPhase3 = button("cmdPhase3");
    StaticText9 = label("StaticText9");
    txtLog3 = log("txtLog3");
    cmdPhase4 = button("cmdPhase4");
    lblPhase11 = label("lblPhase11");
    txtLog4 = log("txtLog4");
    StaticText12 = label("StaticText12");
    lstClose = list("lstClose");
    cmdUpdateCloseList = button("cmdUpdateCloseList");
    cmdHideEvent = button("cmdHideEvent");
    cmdEditEvent = button("cmdEditEvent");

    Lists::MakeEditable(cbxEType);
    lblWeeksInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPhase11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSelectionInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QPlainTextEdit* text : {txtLog1, txtLog3, txtLog4, txtInfo}) text->setReadOnly(true);
    // Column 0 has width 0 and holds the event id as text, which lstEvents_Change and
    // UpdateRequestList read back.
    SetListColumns(lstEvents, QStringLiteral("0,8*,2*,2*"), {QString(), QString(), QString(), QString()});
    lstEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    // Twelve columns, numbered 0 to 11. Columns 1 to 5 have width 0, and 3 and 4 among them still
    // carry ids that the handlers read; column 6 holds the tick box and column 11 the row's info
    // text. Inserting a column shifts these numbers in lstRequests_Change, lstRequests_CellAction,
    // cmdSelectTop_Action and cmdSchedule_Action.
    SetListColumns(lstRequests, QStringLiteral("70,0,0,0,0,0,40,50,40,140,30,*"), {});
    lstRequests->setSelectionMode(QAbstractItemView::SingleSelection);
    SetListColumns(lstClose, QStringLiteral("0,7*,2*,3*"), {QString(), QString(), QString(), QString()});
    // Several events can be hidden in one go, so this list allows a multiple selection, unlike the
    // other two.
    lstClose->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstClose->setSortingEnabled(true);
    // Nothing is selected yet. From here on lstClose_Change switches both buttons according to the
    // number of selected rows.
    cmdHideEvent->setEnabled(false);
    cmdEditEvent->setEnabled(false);

    connect(cmdClose, &QPushButton::clicked, this, &frmCamperSched::cmdClose_Action);
    connect(tabCamperSched, &QTabWidget::currentChanged, this, &frmCamperSched::tabCamperSched_Change);
    connect(cmdPhase1, &QPushButton::clicked, this, &frmCamperSched::cmdPhase1_Action);
    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmCamperSched::lstEvents_Change);
    connect(cmdPhase4, &QPushButton::clicked, this, &frmCamperSched::cmdPhase4_Action);
    connect(lstRequests, &QTreeWidget::itemSelectionChanged, this, &frmCamperSched::lstRequests_Change);
    // A tick is a change of item data, so itemChanged is the signal that keeps the "Selected"
    // counter current, for clicks as well as for ticks set by cmdSelectTop_Action.
    connect(lstRequests, &QTreeWidget::itemChanged, this, &frmCamperSched::lstRequests_CellAction);
    connect(cmdSchedule, &QPushButton::clicked, this, &frmCamperSched::cmdSchedule_Action);
    connect(cmdPhase3, &QPushButton::clicked, this, &frmCamperSched::cmdPhase3_Action);
    connect(cmdUpdateCloseList, &QPushButton::clicked, this, &frmCamperSched::cmdUpdateCloseList_Action);
    connect(cmdHideEvent, &QPushButton::clicked, this, &frmCamperSched::cmdHideEvent_Action);
    connect(cmdEditEvent, &QPushButton::clicked, this, &frmCamperSched::cmdEditEvent_Action);
    connect(cmdParams, &QPushButton::clicked, this, &frmCamperSched::cmdParams_Action);
    connect(swShowAll, &SwitchButton::Action, this, &frmCamperSched::swShowAll_Action);
    connect(swShowAllChoices, &SwitchButton::Action, this, &frmCamperSched::swShowAllChoices_Action);
    connect(cmdSelectTop, &QPushButton::clicked, this, &frmCamperSched::cmdSelectTop_Action);
    connect(lstClose, &QTreeWidget::itemSelectionChanged, this, &frmCamperSched::lstClose_Change);
    connect(cbxEType, &QComboBox::currentIndexChanged, this, &frmCamperSched::cbxEType_Change);

    // Runs after the connects, which is why Event_Open has to block the combo's signals while it
    // fills it.
    Event_Open();
}

// ---------------------------------------------------------------- window events

void frmCamperSched::Event_Open()
{
    RestorePlace();
    // Without a database there is no day range and nothing to list.
    if (Data::DBConnected) {
        lblWeeksInfo->setText(QStringLiteral("Signups for ") + Data::DayRangeText(0, 0));
        // Adding the first entry to an empty combo can make it current and emit
        // currentIndexChanged, which would load lists for a type nobody picked. The blocker covers
        // the reset to -1 as well, so the window opens with no type chosen.
        const QSignalBlocker block(cbxEType);
        Lists::FillPopup(cbxEType, ItemType::EType, false, 0, QStringLiteral("Description"));
        cbxEType->setCurrentIndex(-1);
    }
    // The headers are set with or without a database, so the empty lists still show their titles.
    lstEvents->setHeaderLabels({QString(), QStringLiteral("Event"), QStringLiteral("Campers"), QStringLiteral("Requests")});
    lstClose->setHeaderLabels(
        {QString(), QStringLiteral("Event"), QStringLiteral("Campers"), QStringLiteral("Min/Target/Max")});
}

void frmCamperSched::Event_Close() { SavePlace(); }

// The place is saved while the window still exists. Only an accepted close releases the
// single-window entry, because only then does WA_DeleteOnClose delete the object; after an ignored
// close the window stays and so must its entry.
void frmCamperSched::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmCamperSched>::Release(this);
}

// The combo entries carry the type's key as item data. With no entry chosen the result is 0, so
// callers test the index first instead of passing 0 on as a type.
qint64 frmCamperSched::ChosenType() const
{
    return cbxEType->currentIndex() >= 0 ? cbxEType->currentData().toLongLong() : 0;
}

// ---------------------------------------------------------------- window handlers

void frmCamperSched::cmdClose_Action() { close(); }

// Page indexes count from 0, so 1 is "(2) Select Campers" and 4 is "(5) Close". Both lists are
// read again on every visit, since a phase run on another page may have changed the camper counts
// they show.
void frmCamperSched::tabCamperSched_Change()
{
    if (tabCamperSched->currentIndex() == 1) UpdateEventList();
    if (tabCamperSched->currentIndex() == 4) UpdateEventsToClose();
}

void frmCamperSched::cbxEType_Change()
{
    if (cbxEType->currentIndex() < 0) return;
    // The answer is optional: without one the handler stops before touching anything, and
    // ScheduleGroup and the lists stay as they were. With one, ScheduleGroup is stored for later
    // use by RunPhase and cmdSchedule_Action.
    const auto grouped = Scheduling::SchedulesWholeGroups(ChosenType());
    if (!grouped) return;
    ScheduleGroup = *grouped;
    UpdateEventList();
    UpdateEventsToClose();
    lblSelectionInfo->setText(QStringLiteral("0 Selected"));
    // MaxCampers belongs to a selected event, so the caption loses its number and the button stays
    // off until lstEvents_Change sets both for the next event.
    cmdSelectTop->setText(QStringLiteral("Select Top"));
    cmdSelectTop->setEnabled(false);
}

void frmCamperSched::swShowAll_Action() { UpdateEventList(); }

void frmCamperSched::swShowAllChoices_Action() { UpdateRequestList(); }

void frmCamperSched::cmdParams_Action()
{
    if (!Data::AdminPriv) {
        Tell(kIconStop, QStringLiteral("You must be a database administrator to adjust these parameters."));
        return;
    }
    Windows::Open(WindowId::DB, 6, this);  // the "Camper Scheduling" page
}

// lstClose_Change enables the button for exactly one selected row, so the first one is the one
// meant. The list is not rebuilt here; Update List or a return to the page reads it again.
void frmCamperSched::cmdEditEvent_Action()
{
    const QList<QTreeWidgetItem*> selected = lstClose->selectedItems();
    if (!selected.isEmpty()) Events::EditEvent(selected.first()->text(0).toLongLong());
}

// ---------------------------------------------------------------- phases 1, 3, 4

void frmCamperSched::RunPhase(Scheduling::CamperPhase phase, QPlainTextEdit* log, const QString& complete)
{
    if (cbxEType->currentIndex() < 0) {
        Tell(kIconStop, QStringLiteral("Select an Event Type"));
        return;
    }
    // Declared outside the block so that it outlives the guards. When the block ends, the progress
    // display, the wait cursor and the disabled buttons are undone in that order, before a message
    // box waits for the user.
    Scheduling::PhaseResult result;
    {
        // A second click while it runs finds the buttons off; a re-entry that
        // still gets through is refused by the job lock (told below).
        const DisabledWhileRunning busy{cmdPhase1, cmdPhase3, cmdPhase4, cmdSchedule};
        const Globals::WaitCursor waiting;
        log->setPlainText(QString());
        const auto progress =
            BeginProgress(QStringLiteral("Camper Scheduling"), QStringLiteral("Scheduling campers..."));
        result = Scheduling::RunCamperPhase({phase, ChosenType(), ScheduleGroup}, progress.get());
    }
    if (result.Outcome == Scheduling::PhaseOutcome::Busy) {
        // Another run's log stays.
        Tell(kIconStop, result.Refusal);
        return;
    }
    // The log is written for a refused run too. An outcome that is neither Refused nor Done gets
    // no message, and its log is then all the user sees.
    log->setPlainText(result.Log);
    if (result.Outcome == Scheduling::PhaseOutcome::Refused) Tell(kIconStop, kNoRight);
    if (result.Outcome == Scheduling::PhaseOutcome::Done) Tell(kIconNote, complete);
}

void frmCamperSched::cmdPhase1_Action()
{
    RunPhase(Scheduling::CamperPhase::FirstChoices, txtLog1, QStringLiteral("Phase 1 Scheduling Complete"));
}

void frmCamperSched::cmdPhase3_Action()
{
    RunPhase(Scheduling::CamperPhase::ByChoice, txtLog3, QStringLiteral("Phase 3 Scheduling Complete"));
}

void frmCamperSched::cmdPhase4_Action()
{
    RunPhase(Scheduling::CamperPhase::FillHoles, txtLog4, QStringLiteral("Scheduling Complete"));
}

// ---------------------------------------------------------------- page (2)

void frmCamperSched::UpdateEventList()
{
    // Cleared ahead of the type check, so with no type chosen, or when the query yields no result,
    // the page shows an empty list instead of rows from an earlier query.
    lstEvents->clear();
    if (cbxEType->currentIndex() < 0) return;
    const Globals::WaitCursor waiting;
    const auto rows = Scheduling::ListSignupEvents(ChosenType(), swShowAll->Value());
    if (rows) {
        const QSignalBlocker block(lstEvents);
        // The tree takes ownership of the new rows. Campers are shown against capacity: a
        // CamperCount of 12 and a MaxCampers of 15 give "12/15". That column is display text only;
        // capacity for "Select Top" comes from the request list.
        for (const Scheduling::SignupEventRow& row : *rows)
            lstEvents->addTopLevelItem(new QTreeWidgetItem(
                QStringList{QString::number(row.EventID), row.Description,
                            QString::number(row.CamperCount) + QLatin1Char('/') + QString::number(row.MaxCampers),
                            QString::number(row.RequestCount)}));
    }
}

void frmCamperSched::lstEvents_Change()
{
    // Has to come first, because it loads MaxCampers for the newly selected event and the button
    // caption below uses it: an event for 12 campers gives "Select Top 12".
    UpdateRequestList();
    QString info;
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    if (!selected.isEmpty()) {
        const auto counts = Scheduling::RequestCountsText(selected.first()->text(0).toLongLong());
        // Without a count text the handler ends here and leaves txtInfo and the Select Top button
        // as they were.
        if (!counts) return;
        info = *counts;
    }
    txtInfo->setPlainText(info);
    lblSelectionInfo->setText(QStringLiteral("0 Selected"));
    cmdSelectTop->setText(QStringLiteral("Select Top ") + QString::number(MaxCampers));
    cmdSelectTop->setEnabled(true);
}

void frmCamperSched::GetParams() { Scheduling::ReadCamperScheduleWeights(Weights); }

// Rebuilds the requests of the selected event and remembers the event's id, capacity and category
// in the window. With no event selected it returns at once and leaves the rows alone.
void frmCamperSched::UpdateRequestList()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    if (selected.isEmpty()) return;
    // The weights are read on each rebuild, so changed scoring parameters take effect with the
    // next list and need no reopening of the window.
    GetParams();
    EventID = selected.first()->text(0).toLongLong();
    const auto list = Scheduling::ListRequests(EventID, swShowAllChoices->Value(), Weights);
    // A failed query is passed on as a null pointer; otherwise the pointer refers to the local
    // list, which lives only until this method returns.
    Requests::FillRequestList(lstRequests, list ? &*list : nullptr, QString());
    if (!list) return;
    MaxCampers = list->MaxCampers;
    CategoryID = list->CategoryID;
    lstRequests_CellAction();  // the rebuild cleared every tick
}

// txtInfo serves two lists: lstEvents_Change puts the event's request counts there, and this
// handler replaces them with the text stored under UserRole in column 11 of the chosen request.
// Deselecting empties the box.
void frmCamperSched::lstRequests_Change()
{
    const QList<QTreeWidgetItem*> selected = lstRequests->selectedItems();
    if (selected.isEmpty()) {
        txtInfo->setPlainText(QString());
        return;
    }
    Windows::Open(WindowId::CamperRequests, selected.first()->text(3).toLongLong(), this);
    txtInfo->setPlainText(selected.first()->data(11, Qt::UserRole).toString());
}

// Counts all rows afresh instead of adding or subtracting one, because itemChanged reports any
// change of a cell and not just a tick. The result is right however often it runs.
void frmCamperSched::lstRequests_CellAction()
{
    qint64 ticked = 0;
    for (int i = 0; i < lstRequests->topLevelItemCount(); ++i)
        if (lstRequests->topLevelItem(i)->checkState(6) == Qt::Checked) ++ticked;
    lblSelectionInfo->setText(QString::number(ticked) + QStringLiteral(" Selected"));
}

void frmCamperSched::cmdSelectTop_Action()
{
    // Takes rows in their present list order and stops at the shorter limit: with a MaxCampers of
    // 12, a list of 30 gets rows 0 to 11 ticked and a list of 5 gets all five. Ticks further down
    // are kept, so the total can exceed MaxCampers.
    for (int i = 0; i < lstRequests->topLevelItemCount() && i < MaxCampers; ++i)
        lstRequests->topLevelItem(i)->setCheckState(6, Qt::Checked);
}

// Sends the ticked rows as one batch, using the values in columns 3, 4 and 8. ScheduleGroup comes
// from the chosen event type.
void frmCamperSched::cmdSchedule_Action()
{
    std::vector<Scheduling::RequestToSchedule> requests;
    for (int i = 0; i < lstRequests->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstRequests->topLevelItem(i);
        if (row->checkState(6) != Qt::Checked) continue;
        requests.push_back({row->text(3).toLongLong(), row->text(4).toLongLong(), row->text(8).toLongLong()});
    }
    Scheduling::ScheduleRequestsResult result;
    {
        const DisabledWhileRunning busy{cmdPhase1, cmdPhase3, cmdPhase4, cmdSchedule};
        result = Scheduling::ScheduleRequests(requests, ScheduleGroup);
    }
    // A refused batch returns before the rebuild, so the user's ticks survive for another try. An
    // empty JobRefusal means that rights were missing, not that another job was in the way.
    if (result.Outcome == Events::Outcome::Refused) {
        Tell(kIconStop, result.JobRefusal.isEmpty() ? kNoRight : result.JobRefusal);
        return;
    }
    // Single requests can be turned down while the batch as a whole goes through; each reason gets
    // its own message. The rebuild then reads the new state and clears the ticks.
    for (const QString& reasons : result.Refusals) Tell(kIconCaution, reasons);
    UpdateRequestList();
}

// ---------------------------------------------------------------- page (5)

void frmCamperSched::UpdateEventsToClose()
{
    if (cbxEType->currentIndex() < 0) return;
    const Globals::WaitCursor waiting;
    lstClose->clear();
    const auto rows = Scheduling::ListEventsToClose(ChosenType());
    if (rows) {
        const QSignalBlocker block(lstClose);
        // The list is sorted, and plain items compare as text, which would put "10" before "9".
        // Naming column 2 makes the camper count compare as a number.
        for (const Scheduling::CloseEventRow& row : *rows)
            lstClose->addTopLevelItem(new Requests::NumberColumnsRow(
                QStringList{QString::number(row.EventID), row.Description, QString::number(row.CamperCount), row.Limits},
                {2}));
    }
    // Called directly because signals were blocked during the fill. The rebuilt list has no
    // selection, so both buttons go off.
    lstClose_Change();
}

void frmCamperSched::cmdUpdateCloseList_Action() { UpdateEventsToClose(); }

void frmCamperSched::lstClose_Change()
{
    const qsizetype n = lstClose->selectedItems().size();
    cmdHideEvent->setEnabled(n >= 1);
    cmdEditEvent->setEnabled(n == 1);
}

void frmCamperSched::cmdHideEvent_Action()
{
    // Ids are gathered before the call, since the rebuild afterwards deletes the rows they come
    // from. A refusal leaves the list and its selection untouched.
    QList<qint64> events;
    for (int i = 0; i < lstClose->topLevelItemCount(); ++i)
        if (lstClose->topLevelItem(i)->isSelected()) events << lstClose->topLevelItem(i)->text(0).toLongLong();
    if (events.isEmpty()) return;
    if (Scheduling::HideEvents(events) == Events::Outcome::Refused) {
        Tell(kIconStop, kNoRight);
        return;
    }
    UpdateEventsToClose();
}
