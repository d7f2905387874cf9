/*
 * Shows the events of one grid cell and runs actions on the one the user picks. Open stores the
 * cell in the public fields before UpdateList, which reads them through Cell() to query the rows.
 * Selecting a row sets EventID, and the buttons that act on an event use that field, not the
 * list's current selection. While such a button's action runs it holds busy_ above zero, so Timer1
 * postpones closing the window. Activating the window reloads the list, which picks up changes
 * made elsewhere.
 */
#include "ui/mainwindow/frmMultipleEvents.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/ScopedFlag.h"
#include "data/WaitCursor.h"
#include "grid/CellMenu.h"
#include "model/Events.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/GridDialogs.h"
#include "ui/dialogs/frmFindStaff.h"
#include "ui/mainwindow/GridMenu.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One value shared by all windows of the process, 120000 ms being 2 minutes. It is read at each
// RestartCountdown, so a new value reaches an already open window at its next restart.
int& CountdownMs()
{
    static int milliseconds = 120000;
    return milliseconds;
}

}  // namespace

void frmMultipleEvents::SetCountdown(int milliseconds) { CountdownMs() = milliseconds; }
int frmMultipleEvents::Countdown() { return CountdownMs(); }

// The control names are the keys the constructor looks up, so a rename must be made in both
// places. Action buttons step down by 30 from y = 40: the eleventh, cmdReport, is at 40 + 10 * 30
// = 340. imgInfo lies inside cmdClose's rectangle (x 386 to 402 within 295 to 405), so the two
// have to move together.
const FormDesign& frmMultipleEvents::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmMultipleEvents"),
        text("Multiple Events"),
        QSize(420, 410),
        QSize(420, 410),
        QSize(32000, 32000),
        {
            {text("txtWDP"), K::Label, QRect(20, 14, 380, 20), AnchorLeft | AnchorTop | AnchorRight},
            {text("lstEvents"), K::Tree, QRect(20, 40, 255, 248), AnchorAll, {}, {}, 1},
            {text("cmdEdit"), K::Button, QRect(295, 40, 110, 22), TR, text("Edit"), {}, 2},
            {text("cmdFindStaff"), K::Button, QRect(295, 70, 110, 22), TR, text("Find Staff"), {}, 3},
            {text("cmdShowActLoc"), K::Button, QRect(295, 100, 110, 22), TR, text("Show Activity"), {}, 4},
            {text("cmdShowStaff"), K::Button, QRect(295, 130, 110, 22), TR, text("Show Staff"), {}, 5},
            {text("cmdShowCampers"), K::Button, QRect(295, 160, 110, 22), TR, text("Show Campers"), {}, 6},
            {text("cmdCopy"), K::Button, QRect(295, 190, 110, 22), TR, text("Copy"), {}, 7},
            {text("cmdHide"), K::Button, QRect(295, 220, 110, 22), TR, text("Hide"), {}, 8},
            {text("cmdUnHide"), K::Button, QRect(295, 250, 110, 22), TR, text("Un-Hide"), {}, 9},
            {text("cmdUnschedule"), K::Button, QRect(295, 280, 110, 22), TR, text("Unschedule"), {}, 10},
            {text("cmdDelete"), K::Button, QRect(295, 310, 110, 22), TR, text("Delete"), {}, 11},
            {text("cmdReport"), K::Button, QRect(295, 340, 110, 22), TR, text("Report"), {}, 12},
            {text("txtEventInfo"), K::PlainTextEdit, QRect(20, 300, 255, 90),
             AnchorLeft | AnchorRight | AnchorBottom, {}, {}, 14},
            {text("cmdClose"), K::Button, QRect(295, 371, 110, 22), RB, text("Close"), {}, 13},
            {text("imgInfo"), K::Label, QRect(386, 374, 16, 16), RB},
        }};
    return design;
}

void frmMultipleEvents::RegisterOpener()
{
    Events::SetMultipleEventsOpener([](qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId,
                                       bool allInDept) { Open(itemType, recordId, dayOfCamp, periodId, allInDept); });
}

frmMultipleEvents* frmMultipleEvents::Open(qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId,
                                           bool allInDept)
{
    auto* window = new frmMultipleEvents;
    window->ItemType = itemType;
    window->RecordID = recordId;
    window->DayOfCamp = dayOfCamp;
    window->PeriodID = periodId;
    window->AllInDept = allInDept;
    // Needs the five fields above: before they are set, Cell() would describe an empty cell.
    window->UpdateList();
    window->show();
    return window;
}

// QWidget is the first base, so Form receives a constructed widget to work on. The Control lookups
// below depend on Form having been set up from DesignTable.
frmMultipleEvents::frmMultipleEvents(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    GridDialogs::SetUpWindow(this, Design().Title);

    txtWDP = Control<QLabel>(QStringLiteral("txtWDP"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    cmdEdit = Control<QPushButton>(QStringLiteral("cmdEdit"));
    cmdFindStaff = Control<QPushButton>(QStringLiteral("cmdFindStaff"));
    cmdShowActLoc = Control<QPushButton>(QStringLiteral("cmdShowActLoc"));
    cmdShowStaff = Control<QPushButton>(QStringLiteral("cmdShowStaff"));
    cmdShowCampers = Control<QPushButton>(QStringLiteral("cmdShowCampers"));
    cmdCopy = Control<QPushButton>(QStringLiteral("cmdCopy"));
    cmdHide = Control<QPushButton>(QStringLiteral("cmdHide"));
    cmdUnHide = Control<QPushButton>(QStringLiteral("cmdUnHide"));
    cmdUnschedule = Control<QPushButton>(QStringLiteral("cmdUnschedule"));
    cmdDelete = Control<QPushButton>(QStringLiteral("cmdDelete"));
    cmdReport = Control<QPushButton>(QStringLiteral("cmdReport"));
    txtEventInfo = Control<QPlainTextEdit>(QStringLiteral("txtEventInfo"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    imgInfo = Control<QLabel>(QStringLiteral("imgInfo"));

    GridDialogs::SetUpList(lstEvents, {QString(), QString()}, false, false);
    txtEventInfo->setReadOnly(true);
    cmdEdit->setDefault(true);
    // Off until the rights are known. Event_Open turns four of them on; cmdUnschedule waits for
    // Event_Activate because it also depends on ItemType, which Open sets only after construction.
    for (QPushButton* button : {cmdFindStaff, cmdHide, cmdUnHide, cmdUnschedule, cmdDelete}) button->setEnabled(false);
    cmdShowActLoc->setToolTip(QStringLiteral("Open a tab for this activity/location"));
    cmdShowStaff->setToolTip(QStringLiteral("Open a tab for each staff"));
    cmdShowCampers->setToolTip(QStringLiteral("Open a tab for each camper"));
    imgInfo->setPixmap(Pictures::info16());
    imgInfo->setScaledContents(true);
    // Fixed text that matches the default countdown; it does not follow SetCountdown.
    imgInfo->setToolTip(QStringLiteral("If you ignore this window, it will close itself after 2 minutes"));
    imgInfo->setFocusPolicy(Qt::NoFocus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One timeout per start, so Timer1_Action has to start it again when it decides not to close.
    Timer1->setSingleShot(true);

    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmMultipleEvents::lstEvents_Change);
    connect(lstEvents, &QTreeWidget::itemDoubleClicked, this, &frmMultipleEvents::lstEvents_DoubleClick);
    connect(cmdClose, &QPushButton::clicked, this, &frmMultipleEvents::cmdClose_Action);
    connect(Timer1, &QTimer::timeout, this, &frmMultipleEvents::Timer1_Action);
    connect(cmdEdit, &QPushButton::clicked, this, &frmMultipleEvents::cmdEdit_Action);
    connect(cmdHide, &QPushButton::clicked, this, &frmMultipleEvents::cmdHide_Action);
    connect(cmdUnHide, &QPushButton::clicked, this, &frmMultipleEvents::cmdUnHide_Action);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMultipleEvents::cmdDelete_Action);
    connect(cmdReport, &QPushButton::clicked, this, &frmMultipleEvents::cmdReport_Action);
    connect(cmdUnschedule, &QPushButton::clicked, this, &frmMultipleEvents::cmdUnschedule_Action);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMultipleEvents::cmdCopy_Action);
    connect(cmdFindStaff, &QPushButton::clicked, this, &frmMultipleEvents::cmdFindStaff_Action);
    connect(cmdShowStaff, &QPushButton::clicked, this, &frmMultipleEvents::cmdShowStaff_Action);
    connect(cmdShowCampers, &QPushButton::clicked, this, &frmMultipleEvents::cmdShowCampers_Action);
    connect(cmdShowActLoc, &QPushButton::clicked, this, &frmMultipleEvents::cmdShowActLoc_Action);
    // Comes last because it uses the buttons and Timer1 created above.
    Event_Open();
}

void frmMultipleEvents::Event_Open()
{
    RestorePlace();
    // This only decides which buttons can be pressed; handlers that change an event still check
    // that event through MayChangeChosen.
    if (GridDialogs::MayChange()) {
        for (QPushButton* button : {cmdHide, cmdUnHide, cmdDelete, cmdFindStaff}) button->setEnabled(true);
    }
    RestartCountdown();
}

void frmMultipleEvents::Event_Activate()
{
    UpdateList();
    // The leading :: is required, since plain ItemType inside the class is the member holding this
    // cell's type. Activity-location cells never get Unschedule, whatever the user's rights.
    cmdUnschedule->setEnabled(ItemType != ::ItemType::ActActLoc && GridDialogs::MayChange());
}

void frmMultipleEvents::Event_Close() { SavePlace(); }

bool frmMultipleEvents::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmMultipleEvents::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Otherwise the countdown could still fire on a window that has been closed.
    Timer1->stop();
    QWidget::closeEvent(event);
}

CellEventList::Cell frmMultipleEvents::Cell() const { return {ItemType, RecordID, DayOfCamp, PeriodID, AllInDept}; }

// Starting a running QTimer begins its interval afresh, so there is at most one pending timeout.
void frmMultipleEvents::RestartCountdown() { Timer1->start(Countdown()); }

void frmMultipleEvents::UpdateList()
{
    if (!CellEventList::ListsEvents(ItemType)) return;
    const std::optional<std::vector<CellEventList::Row>> rows = CellEventList::Rows(Cell());
    // A failed query returns before anything is cleared, so the previous rows and description stay
    // visible.
    if (!rows) return;
    txtEventInfo->clear();
    {
        const QSignalBlocker quiet(lstEvents);  // emptying is no choice of the user
        lstEvents->clear();
    }
    // The event id is stored as the row's key, which lstEvents_Change reads back with RowKey.
    for (const CellEventList::Row& row : *rows) GridDialogs::AddRow(lstEvents, row.EventID, {row.Text});
    txtWDP->setText(Data::DayPeriodText(DayOfCamp, PeriodID, QString()));
}

void frmMultipleEvents::lstEvents_Change()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    // A cleared selection keeps the event chosen last.
    if (selected.isEmpty()) return;
    // The only place in this class that assigns EventID; 0 therefore means that no row has been
    // chosen since the window was made.
    EventID = GridDialogs::RowKey(selected.front());
    txtEventInfo->setPlainText(CellEventList::EventInfo(EventID));
}

void frmMultipleEvents::lstEvents_DoubleClick()
{
    // The click selects the row before the double-click is signalled, so EventID already names it.
    if (EventID != 0) Events::EditEvent(EventID);
}

void frmMultipleEvents::cmdClose_Action() { close(); }

void frmMultipleEvents::Timer1_Action()
{
    // Never while an action, or a question inside one, runs: try again later.
    if (Busy()) {
        // Waits a full interval again. With the default, an action still running at 120 s moves
        // the next attempt to 240 s, unless the action restarts the countdown itself when it ends.
        RestartCountdown();
        return;
    }
    close();
}

bool frmMultipleEvents::MayChangeChosen()
{
    // The general update right comes first, so the event is looked up only for users who have it.
    // Of the refusals in the switch, only OutsideDept shows a message from here.
    if (!GridDialogs::CheckUpdateRight()) return false;
    switch (CellEventList::MayChangeEvent(EventID)) {
    case CellEventList::Permission::Allowed: return true;
    case CellEventList::Permission::OutsideDept: GridDialogs::TellOutsideDept(); return false;
    case CellEventList::Permission::NoUpdateRight:
    case CellEventList::Permission::Failed: return false;
    }
    // Reached only by a value outside the listed ones, which counts as a refusal.
    return false;
}

void frmMultipleEvents::cmdEdit_Action()
{
    // Counts up here and down again when the handler returns, on whichever path. Being a count and
    // not a flag, it stays above zero until the outermost of several nested actions has ended.
    const Data::ScopedCount busy(busy_);
    if (EventID != 0) {
        Events::EditEvent(EventID);
        UpdateList();
    }
    RestartCountdown();
}

void frmMultipleEvents::Hide(bool hidden)
{
    const Data::ScopedCount busy(busy_);
    // The test for 0 comes first so that no permission message appears when no event is chosen.
    // The list is reloaded even after a refusal.
    if (EventID != 0 && MayChangeChosen()) CellEventList::SetHidden(EventID, hidden);
    UpdateList();
    RestartCountdown();
}

void frmMultipleEvents::cmdHide_Action() { Hide(true); }
void frmMultipleEvents::cmdUnHide_Action() { Hide(false); }

void frmMultipleEvents::cmdDelete_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID != 0) {
        if (MayChangeChosen()) {
            // Created after the permission check, which may show a message, and gone before the
            // list is reloaded.
            const Globals::WaitCursor waiting;
            CellEventList::Delete(EventID);
        }
        UpdateList();
    }
    RestartCountdown();
}

// The countdown restarts when there is no event or when the report opened; otherwise the one
// already running goes on.
void frmMultipleEvents::cmdReport_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID == 0) {
        RestartCountdown();
        return;
    }
    // The event's roster, through the grid's event report.
    if (GridEditor::OpenEventReport(*frmMain::Instance(), EventID)) RestartCountdown();
}

void frmMultipleEvents::cmdUnschedule_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID == 0) return;
    // Unlike Delete, this call takes the cell along with the event, so item type, record, day and
    // period must still be those the window was opened for.
    if (MayChangeChosen()) CellEventList::Unschedule(Cell(), EventID);
    UpdateList();
}

void frmMultipleEvents::cmdCopy_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID == 0 || MayChangeChosen()) {
        frmMain* main = frmMain::Instance();
        // The copy and cut marks live in the main window. Setting one and zeroing the other keeps
        // them from both being pending. With no event chosen the permission check is skipped and
        // both become 0.
        main->CopyEventID = EventID;
        main->CutEventID = 0;
    }
    RestartCountdown();
}

void frmMultipleEvents::cmdFindStaff_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID != 0) frmFindStaff::Find(EventID);
    RestartCountdown();
}

void frmMultipleEvents::ShowPeople(bool campers)
{
    const Data::ScopedCount busy(busy_);
    if (EventID == 0) return;
    // No value means the lookup failed and ends the action; an empty list goes on, opens no tab
    // and restarts the countdown.
    const std::optional<QList<qint64>> people = CellMenu::PeopleOnEvent(EventID, campers);
    if (!people) return;
    frmMain* main = frmMain::Instance();
    TabButton* last = nullptr;
    // Staff and campers alike open as Staff tabs. Only the last tab is brought to the front, after
    // the loop: for people 11, 12 and 13, FindTab runs three times and the tab of 13 is selected.
    for (const qint64 person : *people) last = main->FindTab(::ItemType::Staff, person);
    if (last) main->tabMain->SetCurrentButton(last);
    RestartCountdown();
}

void frmMultipleEvents::cmdShowStaff_Action() { ShowPeople(false); }
void frmMultipleEvents::cmdShowCampers_Action() { ShowPeople(true); }

void frmMultipleEvents::cmdShowActLoc_Action()
{
    const Data::ScopedCount busy(busy_);
    if (EventID == 0) return;
    const std::optional<qint64> actLoc = CellEventList::ActLocOf(EventID);
    if (!actLoc) return;
    // A result of 0 means the event has no activity-location, so there is no tab to show, but the
    // lookup itself succeeded and the countdown restarts.
    if (*actLoc != 0) {
        frmMain* main = frmMain::Instance();
        main->tabMain->SetCurrentButton(main->FindTab(::ItemType::ActActLoc, *actLoc));
    }
    RestartCountdown();
}
