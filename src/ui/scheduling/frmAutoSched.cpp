/*
 * Staffs the events of one activity-location, by hand or in an automatic walk through the list.
 * Activation reloads the weight sets and events and selects the first event; that selection stores
 * EventID, shows the event and asks for scored candidates, and the selected candidates are then
 * placed on EventID. The steps are chained by Qt signals, so signal blockers and walking_ decide
 * which changes start further work. ActLocID must be set before the window is activated, and
 * AutoSchedParamID outlives the window because it is static.
 */
#include "ui/scheduling/frmAutoSched.h"

#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "scheduling/StaffCandidates.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/widgets/EditableLists.h"
#include "ui/widgets/ListColumns.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>

using Scheduling::StaffListStatus;

qint64 frmAutoSched::AutoSchedParamID = 0;

namespace {
// The weight set last chosen is a record of the database open then.
const bool kAutoSchedParamRegistered = Data::RegisterDatabaseState(
    "the staff assistant's weight set", [] { frmAutoSched::AutoSchedParamID = 0; });
}  // namespace

frmAutoSched* frmAutoSched::Instance() { return SingleWindow<frmAutoSched>::Instance(); }

frmAutoSched* frmAutoSched::OpenInstance() { return SingleWindow<frmAutoSched>::OpenInstance(); }

const FormDesign& frmAutoSched::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    const QString group = QStringLiteral("grpHowMany");
    // Built on the first call and reused afterwards. The names are the keys of the Control lookups
    // in the constructor, so an entry and its lookup must be renamed together.
    static const FormDesign design{
        QStringLiteral("frmAutoSched"),
        QStringLiteral("Schedule Events"),
        QSize(869, 443),
        QSize(600, 350),
        QSize(32000, 32000),
        {
            {QStringLiteral("txtActLoc"), K::Edit, QRect(10, 10, 330, 22), LT, {}, {}, 0},
            {QStringLiteral("lblParameters"), K::Label, QRect(10, 42, 85, 20), LT, QStringLiteral("Parameters:")},
            {QStringLiteral("cbxParam"), K::Combo, QRect(100, 40, 240, 22), LT, {}, {}, 1},
            {QStringLiteral("Label1"), K::Label, QRect(10, 72, 85, 20), LT, QStringLiteral("Event Type:")},
            {QStringLiteral("cbxEType"), K::Combo, QRect(100, 70, 240, 22), LT, {}, {}, 2},
            {QStringLiteral("Label2"), K::Label, QRect(10, 100, 85, 20), LT, QStringLiteral("Event:")},
            {QStringLiteral("lstEvents"), K::Tree, QRect(10, 122, 330, 281), LTB, {}, {}, 3},
            {QStringLiteral("txtEventInfo"), K::PlainTextEdit, QRect(350, 10, 300, 110), LTR, {}, {}, 4},
            {QStringLiteral("grpHowMany"), K::Group, QRect(660, 5, 199, 95), TR, QStringLiteral("How Many"), {}, 5},
            {QStringLiteral("radHowMany"), K::Radio, QRect(670, 25, 180, 20), TR, QStringLiteral("Minimum"), group, 0, 1},
            {QStringLiteral("radHowMany"), K::Radio, QRect(670, 48, 180, 20), TR, QStringLiteral("Target"), group, 1, 2},
            {QStringLiteral("radHowMany"), K::Radio, QRect(670, 71, 180, 20), TR, QStringLiteral("Maximum"), group, 2, 3},
            {QStringLiteral("chSchedGroup"), K::Check, QRect(350, 128, 150, 20), LT, QStringLiteral("Schedule Group"), {}, 6},
            {QStringLiteral("chSchedContinue"), K::Check, QRect(350, 150, 150, 20), LT,
             QStringLiteral("Schedule Continued"), {}, 7},
            {QStringLiteral("chAutoSelect"), K::Check, QRect(510, 128, 140, 20), LT, QStringLiteral("Auto Select"), {}, 8},
            {QStringLiteral("chAutoSched"), K::Check, QRect(510, 150, 140, 20), LT, QStringLiteral("Auto Schedule"), {}, 9},
            {QStringLiteral("cmdNextEvent"), K::Button, QRect(660, 110, 95, 24), TR, QStringLiteral("Next Event"), {}, 10},
            {QStringLiteral("cmdSchedule"), K::Button, QRect(764, 110, 95, 24), TR, QStringLiteral("Schedule"), {}, 11},
            {QStringLiteral("lstStaff"), K::Tree, QRect(350, 178, 509, 225), AnchorAll, {}, {}, 12},
            {QStringLiteral("lblStaffNeeded"), K::Label, QRect(10, 412, 330, 20), LB},
            {QStringLiteral("cmdParameters"), K::Button, QRect(660, 410, 105, 24), RB, QStringLiteral("Parameters..."),
             {}, 13},
            {QStringLiteral("cmdCancel"), K::Button, QRect(774, 410, 85, 24), RB, QStringLiteral("Close"), {}, 14},
        }};
    return design;
}

frmAutoSched::frmAutoSched() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);

    txtActLoc = Control<QLineEdit>(QStringLiteral("txtActLoc"));
    lblParameters = Control<QLabel>(QStringLiteral("lblParameters"));
    cbxParam = Control<QComboBox>(QStringLiteral("cbxParam"));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    cbxEType = Control<QComboBox>(QStringLiteral("cbxEType"));
    Label2 = Control<QLabel>(QStringLiteral("Label2"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    txtEventInfo = Control<QPlainTextEdit>(QStringLiteral("txtEventInfo"));
    grpHowMany = Control<QGroupBox>(QStringLiteral("grpHowMany"));
    // The three radios share one name in the design and are told apart by the index 1 to 3. Member
    // 0 stays null so that the index equals the number RefreshStaff casts to HowMany.
    for (int i = 1; i <= 3; ++i) radHowMany[i] = Control<QRadioButton>(QStringLiteral("radHowMany"), i);
    chSchedGroup = Control<QCheckBox>(QStringLiteral("chSchedGroup"));
    chSchedContinue = Control<QCheckBox>(QStringLiteral("chSchedContinue"));
    chAutoSelect = Control<QCheckBox>(QStringLiteral("chAutoSelect"));
    chAutoSched = Control<QCheckBox>(QStringLiteral("chAutoSched"));
    cmdNextEvent = Control<QPushButton>(QStringLiteral("cmdNextEvent"));
    cmdSchedule = Control<QPushButton>(QStringLiteral("cmdSchedule"));
    lstStaff = Control<QTreeWidget>(QStringLiteral("lstStaff"));
    lblStaffNeeded = Control<QLabel>(QStringLiteral("lblStaffNeeded"));
    cmdParameters = Control<QPushButton>(QStringLiteral("cmdParameters"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));

    txtActLoc->setReadOnly(true);
    txtEventInfo->setReadOnly(true);
    Lists::MakeEditable(cbxParam);
    Lists::MakeEditable(cbxEType);
    // Column 0 has no width and carries the event id, which ShowSelectedEvent reads back with
    // text(0). The staff list below keeps the staff id in the same way for ScheduleSelected.
    SetListColumns(lstEvents, QStringLiteral("0,33%,33%,*"), {});
    lstEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    SetListColumns(lstStaff, QStringLiteral("0,50%,30%,20%"),
                   {QString(), QStringLiteral("Name"), QStringLiteral("Score"), QStringLiteral("Skill")});
    lstStaff->setSelectionMode(QAbstractItemView::ExtendedSelection);
    radHowMany[2]->setChecked(true);
    chSchedGroup->setEnabled(false);
    chSchedContinue->setEnabled(false);
    chAutoSched->setEnabled(false);

    // Close is the window's cancel button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdCancel, &QPushButton::click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoSched::cmdCancel_Action);
    connect(lstStaff, &QTreeWidget::itemSelectionChanged, this, &frmAutoSched::lstStaff_Change);
    connect(chAutoSelect, &QCheckBox::clicked, this, &frmAutoSched::chAutoSelect_Action);
    connect(cmdNextEvent, &QPushButton::clicked, this, &frmAutoSched::cmdNextEvent_Action);
    connect(cmdSchedule, &QPushButton::clicked, this, &frmAutoSched::cmdSchedule_Action);
    connect(cbxParam, &QComboBox::currentIndexChanged, this, &frmAutoSched::cbxParam_Change);
    connect(cbxParam, &QComboBox::editTextChanged, this, &frmAutoSched::cbxParam_Change);
    connect(cmdParameters, &QPushButton::clicked, this, &frmAutoSched::cmdParameters_Action);
    connect(cbxEType, &QComboBox::currentIndexChanged, this, &frmAutoSched::cbxEType_Change);
    connect(cbxEType, &QComboBox::editTextChanged, this, &frmAutoSched::cbxEType_TextChanged);
    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmAutoSched::lstEvents_Change);

    Event_Open();
}

// ---------------------------------------------------------------- window events

void frmAutoSched::Event_Open()
{
    RestorePlace();
    // Filling the combo would otherwise fire cbxEType_Change and list events while ActLocID is
    // still 0, since the constructor runs this before a caller can set it.
    const QSignalBlocker block(cbxEType);
    if (Data::DBConnected) Lists::FillPopup(cbxEType, ItemType::EType, true, 0, QStringLiteral("Description"));
    // Added last and chosen, so the window starts with all types; its tag of -1 goes to
    // ListActLocEvents as the type. Without a database it is the only row.
    cbxEType->addItem(QStringLiteral("(All Event Types)"), QVariant::fromValue<qlonglong>(-1));
    cbxEType->setCurrentIndex(cbxEType->count() - 1);
}

void frmAutoSched::Event_Activate()
{
    // The walk holds the window while a question is answered: coming back to
    // it must not start the list again.
    if (walking_) return;
    if (!Data::DBConnected) return;  // nothing to list without a database
    txtActLoc->setText(Events::GetActLocName(ActLocID, true));
    {
        // clear() would otherwise report an index of -1 to cbxParam_Change, which would set
        // AutoSchedParamID to 0 just before FillPopup needs it to find the chosen set again.
        const QSignalBlocker block(cbxParam);
        cbxParam->clear();
        Lists::FillPopup(cbxParam, ItemType::Param, false, AutoSchedParamID, QStringLiteral("Name"));
        // With no set remembered, no row may stay current: RefreshStaff then passes 0 as the
        // weight set instead of some row's id.
        if (AutoSchedParamID <= 0) cbxParam->setCurrentIndex(-1);
    }
    // Comes after the combo is filled, because selecting the first event scores its staff with the
    // set the combo shows.
    UpdateEventList();
}

void frmAutoSched::Event_Close() { SavePlace(); }

bool frmAutoSched::event(QEvent* event)
{
    // Qt sends WindowActivate whenever the window becomes the active one, also after a message box
    // over it closes, hence the walking_ test in Event_Activate.
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmAutoSched::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    // An accepted close deletes the window (WA_DeleteOnClose), so it is given up here and
    // Instance() makes a new one next time. A refused close keeps it registered.
    if (event->isAccepted()) SingleWindow<frmAutoSched>::Release(this);
}

// ---------------------------------------------------------------- lists

void frmAutoSched::UpdateEventList()
{
    if (cbxEType->currentIndex() < 0) return;
    const qint64 tag = cbxEType->currentData().toLongLong();
    lstEvents->clear();
    const auto rows = Scheduling::ListActLocEvents(ActLocID, tag);
    if (!rows) return;
    {
        // The block ends with the filling. If it reached the setCurrentItem below,
        // lstEvents_Change would not run and the first event would be neither shown nor scored.
        const QSignalBlocker block(lstEvents);
        for (const Scheduling::ActLocEventRow& row : *rows)
            lstEvents->addTopLevelItem(
                new QTreeWidgetItem(QStringList{QString::number(row.EventID), row.ETypeName, row.When, row.Bunks}));
    }
    if (lstEvents->topLevelItemCount() > 0)
        lstEvents->setCurrentItem(lstEvents->topLevelItem(0));  // scores the first event
    else
        lstStaff->clear();
}

void frmAutoSched::ShowSelectedEvent()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    // The list allows one selected row, so this means none. EventID 0 stands for no event, and the
    // captions fall back to the bare words.
    if (selected.size() != 1) {
        EventID = 0;
        txtEventInfo->setPlainText(QString());
        radHowMany[1]->setText(QStringLiteral("Minimum"));
        radHowMany[2]->setText(QStringLiteral("Target"));
        radHowMany[3]->setText(QStringLiteral("Maximum"));
        return;
    }
    EventID = selected.first()->text(0).toLongLong();
    txtEventInfo->setPlainText(Events::EventDescription(EventID, 3, true, true));
    if (const auto captions = Scheduling::StaffingCaptions(EventID)) {
        radHowMany[1]->setText(captions->Minimum);
        radHowMany[2]->setText(captions->Target);
        radHowMany[3]->setText(captions->Maximum);
    }
}

void frmAutoSched::lstEvents_Change()
{
    ShowSelectedEvent();
    // During the walk the loop scores the event it selected itself.
    if (!walking_) UpdateStaffList();
}

// Scores the current event and, if RefreshStaff answers true, staffs it and walks on until the
// list ends or RefreshStaff answers false. With events A, B and C and candidates for all: score A,
// place A, select B, score B, place B, and so on to C, after which SelectNextEvent finds no row
// and ends the loop.
void frmAutoSched::UpdateStaffList()
{
    if (!RefreshStaff()) return;
    // Auto Schedule: schedule, go on, score the next event, as long as events
    // need staff; one loop, so every event is scored once.
    walking_ = true;
    for (;;) {
        // A listed event with nobody needed or no candidates has no selected row; it is passed
        // over and the walk goes on.
        if (!lstStaff->selectedItems().isEmpty()) ScheduleSelected();
        // Selecting fires lstEvents_Change before the call returns; with walking_ set it only
        // stores the new EventID and shows the event, so the next line scores the right one.
        if (!SelectNextEvent()) break;
        if (!RefreshStaff()) break;
    }
    walking_ = false;
}

bool frmAutoSched::RefreshStaff()
{
    // Clearing and selecting rows would call lstStaff_Change again and again, so it is blocked,
    // and each return path below calls it once by hand to bring the Schedule button up to date.
    const QSignalBlocker block(lstStaff);
    lstStaff->clear();
    const qint64 paramId = cbxParam->currentIndex() >= 0 ? cbxParam->currentData().toLongLong() : 0;
    Scheduling::HowMany howMany = Scheduling::HowMany::None;
    // The radio's number is cast straight to HowMany, so both must keep the same order; radio 2,
    // captioned Target, is ticked at the start.
    for (int i = 1; i <= 3; ++i)
        if (radHowMany[i]->isChecked()) howMany = static_cast<Scheduling::HowMany>(i);
    const Scheduling::StaffCandidateList list = Scheduling::ListStaffCandidates(EventID, paramId, howMany);
    if (list.Status != StaffListStatus::NotAsked) lblStaffNeeded->setText(list.Label);
    if (list.Status != StaffListStatus::Listed) {
        lstStaff_Change();
        return false;
    }
    for (const Scheduling::StaffCandidate& row : list.Rows)
        lstStaff->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString::number(row.StaffID), row.Name, row.ScoreText, row.SkillText}));
    // Without Auto Select the choice is left to the user. Returning here also keeps a ticked but
    // disabled Auto Schedule from starting the walk, since chAutoSelect_Action changes only
    // whether that box is enabled, not its tick.
    if (!chAutoSelect->isChecked()) {
        lstStaff_Change();
        return false;
    }
    // Takes rows from the top, as many as are needed or there are: 2 needed of 5 rows selects rows
    // 0 and 1, 4 needed of 3 rows selects all three. The order of list.Rows thus decides who is
    // chosen.
    for (int i = 0; i < lstStaff->topLevelItemCount() && i < list.Needed; ++i)
        lstStaff->topLevelItem(i)->setSelected(true);
    lstStaff_Change();
    return chAutoSched->isChecked();
}

// ---------------------------------------------------------------- scheduling

void frmAutoSched::ScheduleSelected()
{
    // Goes through the rows instead of selectedItems(), so the ids are passed on in list order.
    QList<qint64> staff;
    for (int i = 0; i < lstStaff->topLevelItemCount(); ++i)
        if (lstStaff->topLevelItem(i)->isSelected()) staff << lstStaff->topLevelItem(i)->text(0).toLongLong();
    if (staff.isEmpty()) return;
    // A second click while a question of the placing waits does not place again.
    const DisabledWhileRunning running{cmdSchedule};
    if (Scheduling::ScheduleStaff(EventID, staff) == Events::Outcome::Refused)
        MessageBox(kIconStop, QStringLiteral("You do not have the right to change the schedule."), QString(),
                   QString(), QString(), QString(), 1);
}

// Counts from the selected row: with 3 events and row 1 selected, k + 1 is 2 and the last row is
// taken; from row 2 it is 3 and the answer is false. With nothing selected k is -1, so the first
// row is taken if there is one.
bool frmAutoSched::SelectNextEvent()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    const int k = selected.isEmpty() ? -1 : lstEvents->indexOfTopLevelItem(selected.first());
    if (k + 1 >= lstEvents->topLevelItemCount()) return false;
    lstEvents->setCurrentItem(lstEvents->topLevelItem(k + 1));
    return true;
}

// ---------------------------------------------------------------- handlers

void frmAutoSched::cmdCancel_Action() { close(); }

void frmAutoSched::lstStaff_Change() { cmdSchedule->setEnabled(!lstStaff->selectedItems().isEmpty()); }

void frmAutoSched::chAutoSelect_Action() { chAutoSched->setEnabled(chAutoSelect->isChecked()); }

// Selecting the row does the rest: lstEvents_Change scores the event, and with both Auto boxes
// ticked this starts the walk from there.
void frmAutoSched::cmdNextEvent_Action() { SelectNextEvent(); }

void frmAutoSched::cmdSchedule_Action() { ScheduleSelected(); }

void frmAutoSched::cbxParam_Change()
{
    // Only remembers the set. The staff already listed keep their scores until the next
    // RefreshStaff reads the combo.
    AutoSchedParamID = cbxParam->currentIndex() >= 0 ? cbxParam->currentData().toLongLong() : 0;
}

// Changes made to the weight sets there reach the combo when this window is activated again and
// Event_Activate refills it.
void frmAutoSched::cmdParameters_Action() { Windows::Open(WindowId::Param, 0, this); }

void frmAutoSched::cbxEType_Change() { UpdateEventList(); }

void frmAutoSched::cbxEType_TextChanged(const QString& text)
{
    // Typed text that names another event type (letter case aside) chooses
    // it, and the list follows through cbxEType_Change. Text that names the
    // chosen type, as choosing a row writes it, or no type lists nothing anew.
    const int row = cbxEType->findText(text, Qt::MatchFixedString);
    if (row < 0 || row == cbxEType->currentIndex()) return;
    cbxEType->setCurrentIndex(row);
}
