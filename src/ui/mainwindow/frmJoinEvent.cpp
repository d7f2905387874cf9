/*
 * Offers the existing events that fit a request, so that the user can join one, edit one or create
 * a new one. Open copies the request into the window's fields, Target packs them for each call
 * into the JoinEvent namespace, and UpdateList asks that namespace for the rows. The list is
 * loaded again whenever the window is activated or the In Dept box is toggled. Selecting a row
 * sets EventID, on which Join, Edit and a double click act. Inside the class, the members
 * JoinEvent and ItemType hide the namespaces of the same names, hence the leading colons.
 */
#include "ui/mainwindow/frmJoinEvent.h"

#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "model/Events.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/GridDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

// Built on the first call and shared by all windows of this class; the names in it must match
// those the constructor looks up.
const FormDesign& frmJoinEvent::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmJoinEvent"),
        text("Join Event"),
        QSize(404, 300),
        QSize(404, 300),
        QSize(32000, 32000),
        {
            {text("txtWDP"), K::Label, QRect(20, 14, 364, 20), AnchorLeft | AnchorTop | AnchorRight},
            {text("lstEvents"), K::Tree, QRect(20, 40, 260, 156), AnchorAll, {}, {}, 1},
            {text("txtEventInfo"), K::PlainTextEdit, QRect(20, 208, 260, 72), AnchorLeft | AnchorRight | AnchorBottom,
             {}, {}, 2},
            {text("cmdJoin"), K::Button, QRect(300, 40, 90, 22), TR, text("Join"), {}, 3},
            {text("cmdEdit"), K::Button, QRect(300, 75, 90, 22), TR, text("Edit"), {}, 4},
            {text("cmdNew"), K::Button, QRect(300, 110, 90, 22), TR, text("New"), {}, 5},
            {text("chInDept"), K::Check, QRect(300, 176, 76, 20), RB, text("In Dept"), {}, 6},
            {text("cmdClose"), K::Button, QRect(300, 258, 90, 22), RB, text("Close"), {}, 7},
        }};
    return design;
}

void frmJoinEvent::RegisterOpener()
{
    GridEdit::SetJoinEventOpener([](const GridEdit::JoinEventRequest& request) { Open(request); });
}

frmJoinEvent* frmJoinEvent::Open(const GridEdit::JoinEventRequest& request)
{
    auto* window = new frmJoinEvent;
    window->show();
    // All six fields must be set before UpdateList, because Target reads them when the rows are
    // fetched.
    window->ItemType = request.ItemType;
    window->RecordID = request.RecordID;
    window->ActID = request.ActID;
    window->ActLocID = request.ActLocID;
    window->DayOfCamp = request.DayOfCamp;
    window->PeriodID = request.PeriodID;
    // The box is checked from the start, and UpdateList passes its state on even while it is
    // hidden. Without this line the user would have no way to switch the department filter off.
    if (request.ShowInDept || request.ItemType == ::ItemType::FindEvent) window->chInDept->setVisible(true);
    window->UpdateList();
    return window;
}

frmJoinEvent::frmJoinEvent(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    GridDialogs::SetUpWindow(this, Design().Title);

    txtEventInfo = Control<QPlainTextEdit>(QStringLiteral("txtEventInfo"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    cmdJoin = Control<QPushButton>(QStringLiteral("cmdJoin"));
    cmdNew = Control<QPushButton>(QStringLiteral("cmdNew"));
    txtWDP = Control<QLabel>(QStringLiteral("txtWDP"));
    cmdEdit = Control<QPushButton>(QStringLiteral("cmdEdit"));
    chInDept = Control<QCheckBox>(QStringLiteral("chInDept"));

    GridDialogs::SetUpList(lstEvents, {QString(), QStringLiteral("Event")}, true, false);
    lstEvents->header()->setSectionsClickable(false);
    txtEventInfo->setReadOnly(true);
    cmdJoin->setDefault(true);
    for (QPushButton* button : {cmdJoin, cmdEdit, cmdNew}) button->setEnabled(false);
    // Set before the toggled signal is connected, so it does not start a load while the window has
    // no target yet.
    chInDept->setChecked(true);
    chInDept->setVisible(false);

    connect(cmdClose, &QPushButton::clicked, this, &frmJoinEvent::cmdClose_Action);
    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmJoinEvent::lstEvents_Change);
    connect(lstEvents, &QTreeWidget::itemDoubleClicked, this, &frmJoinEvent::lstEvents_DoubleClick);
    connect(cmdJoin, &QPushButton::clicked, this, &frmJoinEvent::cmdJoin_Action);
    connect(cmdNew, &QPushButton::clicked, this, &frmJoinEvent::cmdNew_Action);
    connect(cmdEdit, &QPushButton::clicked, this, &frmJoinEvent::cmdEdit_Action);
    connect(chInDept, &QCheckBox::toggled, this, &frmJoinEvent::chInDept_Action);
    Event_Open();
}

void frmJoinEvent::Event_Open() { RestorePlace(); }
void frmJoinEvent::Event_Close() { SavePlace(); }
void frmJoinEvent::Event_Activate() { UpdateList(); }

// Coming back from another window, such as the event editor opened by Edit, loads the list again
// and so picks up what was changed there. The event still goes on to QWidget, which needs it for
// its own handling.
bool frmJoinEvent::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(event);
}

void frmJoinEvent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

// The values are assigned by position, so their order here must follow the order of the fields in
// JoinEvent::Target.
JoinEvent::Target frmJoinEvent::Target() const { return {ItemType, RecordID, ActID, ActLocID, DayOfCamp, PeriodID}; }

// Sets the columns for the kind of request, fetches the rows and ends with the first row selected,
// if there is one. When the rows cannot be fetched, the old rows and the old selection stay.
void frmJoinEvent::UpdateList()
{
    // New needs an activity location to create the event at; with ActLocID 0 only existing events
    // can be used.
    cmdNew->setEnabled(ActLocID != 0);
    const ::JoinEvent::Target target = Target();
    const bool find = ::JoinEvent::FindMode(target);
    if (find) {
        GridDialogs::SetColumns(lstEvents, {QString(), QStringLiteral("Event"), QStringLiteral("Skill"),
                                            QStringLiteral("Min/Target/Max"), QStringLiteral("Staff Count")});
        const int width = lstEvents->viewport()->width();
        // Percentages of the visible width for columns 1 to 3. At a width of 240 they get 108, 36
        // and 60 pixels, which leaves 36 for columns 0 and 4.
        const int shares[] = {45, 15, 25};
        for (int column = 1; column <= 3; ++column) lstEvents->setColumnWidth(column, width * shares[column - 1] / 100);
    } else if (target.ItemType == ::ItemType::Bunk || target.ItemType == ::ItemType::Staff) {
        GridDialogs::SetColumns(lstEvents, {QString(), QStringLiteral("Event")});
    }
    const std::optional<std::vector<::JoinEvent::Row>> rows = ::JoinEvent::Rows(target, chInDept->isChecked());
    if (!rows) return;
    {
        // Clearing a list that has a selection signals a selection change, which would run
        // lstEvents_Change in the middle of the reload. The braces end the blocking here: the
        // signal must work again when the first row is selected below.
        const QSignalBlocker quiet(lstEvents);
        lstEvents->clear();
    }
    for (const ::JoinEvent::Row& row : *rows)
        GridDialogs::AddRow(lstEvents, row.EventID,
                            find ? QStringList{row.Text, row.Skill, row.Staffing, row.StaffCount} : QStringList{row.Text});
    txtWDP->setText(Data::DayPeriodText(DayOfCamp, PeriodID, QString()));
    // Selecting the first row runs lstEvents_Change through the signal. An empty list sends none,
    // so the method is called directly to switch Join and Edit off.
    if (lstEvents->topLevelItemCount() > 0)
        lstEvents->setCurrentItem(lstEvents->topLevelItem(0));
    else
        lstEvents_Change();
}

void frmJoinEvent::lstEvents_Change()
{
    const QList<QTreeWidgetItem*> selected = lstEvents->selectedItems();
    // A cleared selection keeps the event chosen last.
    if (!selected.isEmpty()) {
        EventID = GridDialogs::RowKey(selected.front());
        txtEventInfo->setPlainText(Events::EventDescription(EventID, 3, false, true));
    }
    // The buttons follow the selection and not EventID, which may still hold an event that is no
    // longer selected.
    const bool one = selected.size() == 1;
    cmdEdit->setEnabled(one);
    cmdJoin->setEnabled(one);
}

void frmJoinEvent::lstEvents_DoubleClick()
{
    // EventID is 0 until a row has been selected for the first time.
    if (EventID != 0) JoinEvent();
}

// Shared by the Join button and the double click. Without the update right nothing is joined and
// the window stays open.
void frmJoinEvent::JoinEvent()
{
    if (!GridDialogs::CheckUpdateRight()) return;
    ::JoinEvent::Join(Target(), EventID);
    close();
}

void frmJoinEvent::cmdJoin_Action() { JoinEvent(); }

// Every result except Failed closes the window, including OutsideDept, whose message appears only
// when the request is for a bunk.
void frmJoinEvent::cmdNew_Action()
{
    if (!GridDialogs::CheckUpdateRight()) return;
    switch (::JoinEvent::New(Target())) {
    case ::JoinEvent::NewResult::Done:
    case ::JoinEvent::NewResult::Skipped: break;
    case ::JoinEvent::NewResult::OutsideDept:
        if (ItemType == ::ItemType::Bunk) GridDialogs::TellActLocOutsideDept();
        break;
    // Nothing was written (the failure has been shown): the user may try again.
    case ::JoinEvent::NewResult::Failed: return;
    }
    close();
}

void frmJoinEvent::cmdEdit_Action()
{
    // This window stays open behind the editor, and its list is loaded again when it next becomes
    // active.
    if (EventID != 0) Events::EditEvent(EventID);
}

void frmJoinEvent::chInDept_Action() { UpdateList(); }

void frmJoinEvent::cmdClose_Action() { close(); }
