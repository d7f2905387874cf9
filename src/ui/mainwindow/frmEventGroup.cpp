/*
 * Shows the members of one event group and lets the user remove them, move them to a new group or
 * change the group's lock. Open sets GroupID and calls UpdateForm, which reads the group's row and
 * then its members; Ungroup and Regroup act on the list's selection and load everything again. The
 * lock takes another path: a flip of the switch only sets Modified, and SaveRecord writes it
 * later, from the Save button or from the question asked on closing. Seq travels with the lock,
 * taken from the row at loading and from the answer after each save.
 */
#include "ui/mainwindow/frmEventGroup.h"

#include "data/Data.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "grid/GroupMembers.h"
#include "model/Events.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/GridDialogs.h"
#include "ui/widgets/UpdateInfo.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Factories for the two K::Custom rows of the design table, which names these functions in its
// last column because no built-in control kind covers them.
QWidget* MakeStrip(QWidget* parent) { return new RoundedStrip(parent); }
QWidget* MakeSwitch(QWidget* parent) { return new SwitchButton(parent); }

}  // namespace

// The design is a function-local static: built on the first call and shared by every window of
// this class. The names in it are the keys the constructor uses to look up its controls, so a name
// changed here must be changed there too.
const FormDesign& frmEventGroup::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmEventGroup"),
        text("Event Group"),
        QSize(411, 423),
        QSize(411, 423),
        QSize(32000, 32000),
        {
            {text("txtEventInfo"), K::PlainTextEdit, QRect(20, 248, 270, 62), LRB, {}, {}, 4},
            {text("cmdClose"), K::Button, QRect(305, 286, 90, 22), RB, text("Close"), {}, 5},
            {text("lstEvents"), K::Tree, QRect(20, 38, 270, 200), AnchorAll, {}, {}, 0},
            {text("cmdEdit"), K::Button, QRect(305, 98, 90, 22), TR, text("Edit Event"), {}, 3},
            {text("RectUpdate"), K::Custom, QRect(250, 330, 145, 51), RB, {}, {}, -1, -1, MakeStrip},
            {text("UpdateInfo"), K::Label, QRect(255, 336, 135, 40), RB},
            {text("StaticText1"), K::Label, QRect(66, 358, 100, 20), LB, text("Locked")},
            {text("Separator1"), K::Frame, QRect(20, 320, 375, 2), LRB},
            {text("StaticText2"), K::Label, QRect(20, 14, 260, 20), LT, text("Member Events (all weeks):")},
            {text("cmdSave"), K::Button, QRect(305, 390, 90, 22), RB, text("Save"), {}, 7},
            {text("StaticText3"), K::Label, QRect(20, 330, 225, 20), LB, text("Characteristics of this Event Group:")},
            {text("cmdUngroup"), K::Button, QRect(305, 38, 90, 22), TR, text("Ungroup"), {}, 1},
            {text("cmdRegroup"), K::Button, QRect(305, 68, 90, 22), TR, text("Regroup"), {}, 2},
            {text("Label1"), K::Label, QRect(20, 382, 220, 34), LB,
             text("(Autogroup will not regroup members of this group)")},
            {text("swLocked"), K::Custom, QRect(20, 358, 40, 20), LB, {}, {}, 6, -1, MakeSwitch},
        }};
    return design;
}

void frmEventGroup::RegisterOpener()
{
    Events::SetEventGroupOpener([](qint64 groupId) { Open(groupId); });
}

frmEventGroup* frmEventGroup::Open(qint64 groupId)
{
    auto* window = new frmEventGroup;
    window->show();
    // GroupID has to be set before UpdateForm, which reads the group by it. The constructor cannot
    // load anything, as GroupID is still 0 while it runs.
    window->GroupID = groupId;
    window->UpdateForm();
    return window;
}

frmEventGroup::frmEventGroup(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    GridDialogs::SetUpWindow(this, Design().Title);

    // The pointers are filled before anything below uses them; setup, connections and Event_Open
    // all rely on them.
    txtEventInfo = Control<QPlainTextEdit>(QStringLiteral("txtEventInfo"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    cmdEdit = Control<QPushButton>(QStringLiteral("cmdEdit"));
    RectUpdate = Control<RoundedStrip>(QStringLiteral("RectUpdate"));
    UpdateInfo = Control<QLabel>(QStringLiteral("UpdateInfo"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    Separator1 = Control<QFrame>(QStringLiteral("Separator1"));
    StaticText2 = Control<QLabel>(QStringLiteral("StaticText2"));
    cmdSave = Control<QPushButton>(QStringLiteral("cmdSave"));
    StaticText3 = Control<QLabel>(QStringLiteral("StaticText3"));
    cmdUngroup = Control<QPushButton>(QStringLiteral("cmdUngroup"));
    cmdRegroup = Control<QPushButton>(QStringLiteral("cmdRegroup"));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    swLocked = Control<SwitchButton>(QStringLiteral("swLocked"));

    GridDialogs::SetUpList(lstEvents, {QString(), QString()}, false, true);
    txtEventInfo->setReadOnly(true);
    cmdClose->setDefault(true);
    UpdateInfo->setAlignment(Qt::AlignCenter);
    UpdateInfo->setWordWrap(true);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Label1->setWordWrap(true);
    swLocked->SetTwoWay(false);
    swLocked->setFocusPolicy(Qt::NoFocus);
    // The three buttons that write start disabled, and Event_Open enables them only for a user who
    // may change the schedule.
    cmdSave->setEnabled(false);
    cmdUngroup->setEnabled(false);
    cmdRegroup->setEnabled(false);
    cmdUngroup->setToolTip(QStringLiteral("Remove selected events from this group"));
    cmdRegroup->setToolTip(QStringLiteral("Move selected events to a new group"));

    connect(cmdClose, &QPushButton::clicked, this, &frmEventGroup::cmdClose_Action);
    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmEventGroup::lstEvents_Change);
    connect(cmdEdit, &QPushButton::clicked, this, &frmEventGroup::cmdEdit_Action);
    connect(cmdSave, &QPushButton::clicked, this, &frmEventGroup::cmdSave_Action);
    connect(cmdUngroup, &QPushButton::clicked, this, &frmEventGroup::cmdUngroup_Action);
    connect(cmdRegroup, &QPushButton::clicked, this, &frmEventGroup::cmdRegroup_Action);
    connect(swLocked, &SwitchButton::Action, this, &frmEventGroup::swLocked_Action);
    // Comes last because Event_Open works on the controls fetched above.
    Event_Open();
}

void frmEventGroup::Event_Open()
{
    RestorePlace();
    SetupUpdateInfo(this);
    // Decided once, when the window opens. The actions that write therefore ask CheckUpdateRight
    // again at the moment of use.
    if (GridDialogs::MayChange()) {
        cmdUngroup->setEnabled(true);
        cmdRegroup->setEnabled(true);
        cmdSave->setEnabled(true);
    }
}

void frmEventGroup::Event_Close() { SavePlace(); }

// Loads in two steps, the group's row and then its members. If reading the row fails, the window
// keeps what it showed before; if only the members cannot be read, the lock and update line are
// new and the list stays empty.
void frmEventGroup::UpdateForm()
{
    const std::optional<GroupMembers::GroupRead> read = GroupMembers::ReadGroup(GroupID);
    if (!read) return;
    GroupFound = read->Found;
    swLocked->SetValue(read->Row.Locked);
    UpdateInfo->setText(read->Found ? UpdatedByText(read->Row.UpdateBy, read->Row.UpdateDate) : QString());
    // Kept for SaveLock, which gets it with the new lock value and can answer that the group was
    // changed meanwhile.
    Seq = read->Row.Seq;
    // Cleared after SetValue, so that nothing the switch may report while being set counts as a
    // change by the user.
    Modified = false;
    lstEvents->clear();
    // A group that is gone shows no members.
    if (!read->Found) return;
    const std::optional<std::vector<GroupMembers::Member>> members = GroupMembers::Members(GroupID);
    if (!members) return;
    for (const GroupMembers::Member& member : *members) GridDialogs::AddRow(lstEvents, member.EventID, {member.Text});
}

QList<qint64> frmEventGroup::SelectedEvents() const { return GridDialogs::SelectedKeys(lstEvents); }

// EventID stands for a single selected event. With none or several selected it is 0, the
// description is emptied and Edit is off; Ungroup and Regroup do not use it and read the whole
// selection themselves.
void frmEventGroup::lstEvents_Change()
{
    const QList<qint64> selected = SelectedEvents();
    if (selected.size() == 1) {
        EventID = selected.front();
        txtEventInfo->setPlainText(Events::EventDescription(EventID, 3, false, true));
        cmdEdit->setEnabled(true);
    } else {
        EventID = 0;
        txtEventInfo->clear();
        cmdEdit->setEnabled(false);
    }
}

void frmEventGroup::cmdEdit_Action()
{
    if (EventID != 0) Events::EditEvent(EventID);
}

void frmEventGroup::cmdUngroup_Action()
{
    // The selection is read before the rights are checked, so an empty one is reported first and
    // nothing else happens.
    const QList<qint64> selected = SelectedEvents();
    if (selected.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select at least 1 event to remove from this group"), QString(), QString(),
                   QString(), QString(), 1);
        return;
    }
    if (!GridDialogs::CheckUpdateRight()) return;
    const GroupMembers::Moved moved = GroupMembers::UngroupEvents(selected);
    // A ChangedEventID other than 0 names an event that was changed meanwhile, and the user is
    // told which. The list is loaded again in either case, so it shows the members as they are now
    // stored.
    if (moved.ChangedEventID != 0) Events::TellEventChangedMeanwhile(moved.ChangedEventID);
    UpdateForm();
}

// Runs the same steps as cmdUngroup_Action, with RegroupEvents in place of UngroupEvents; a change
// to the checks or to the reload usually belongs in both.
void frmEventGroup::cmdRegroup_Action()
{
    const QList<qint64> selected = SelectedEvents();
    if (selected.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select at least 1 event to move to move to a new group"), QString(),
                   QString(), QString(), QString(), 1);
        return;
    }
    if (!GridDialogs::CheckUpdateRight()) return;
    const GroupMembers::Moved moved = GroupMembers::RegroupEvents(selected);
    if (moved.ChangedEventID != 0) Events::TellEventChangedMeanwhile(moved.ChangedEventID);
    UpdateForm();
}

void frmEventGroup::swLocked_Action()
{
    // For a user who may not change the schedule Modified stays false, so flipping the switch
    // leads neither to a save nor to the question on closing.
    if (GridDialogs::MayChange()) Modified = true;
}

void frmEventGroup::cmdSave_Action() { SaveRecord(); }

bool frmEventGroup::SaveRecord()
{
    // With no change pending this succeeds without a rights check or a write, so pressing Save
    // twice writes once.
    if (!Modified) return true;
    if (!GridDialogs::CheckUpdateRight()) return false;
    const GroupMembers::Saved saved = GroupMembers::SaveLock(GroupID, Seq, swLocked->Value());
    switch (saved.Result) {
    case GroupMembers::SaveResult::Saved:
        // The new number replaces the one just used, so a second save from this window goes out
        // with the current one.
        Seq = saved.NewSeq;
        // The line is made from the current user and this computer's clock, without reading the
        // row again.
        UpdateInfo->setText(UpdatedByText(Data::CurrentUserID, QDateTime::currentDateTime()));
        Modified = false;
        return true;
    // In this and the other failing cases Modified stays true and Seq stays as it was, so the
    // change still counts as unsaved.
    case GroupMembers::SaveResult::ChangedMeanwhile:
        MessageBox(kIconStop, GroupMembers::ChangedMeanwhileText(GroupID), QString(), QString(), QString(), QString(), 1);
        return false;
    case GroupMembers::SaveResult::Gone:
        MessageBox(kIconStop, QStringLiteral("Cannot save this record because the event group no longer exists."),
                   QString(), QString(), QString(), QString(), 1);
        return false;
    // No message is given here for these two results; the caller only learns that the save did not
    // go through.
    case GroupMembers::SaveResult::Refused:
    case GroupMembers::SaveResult::Failed: return false;
    }
    // Every case above returns, so only a result that none of them names gets here.
    return false;
}

void frmEventGroup::cmdClose_Action() { close(); }

void frmEventGroup::closeEvent(QCloseEvent* event)
{
    // Close and the close box come here alike: one question.
    if (Modified && MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                               QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) == 1)
        SaveRecord();
    // With the flag cleared, a further close event for this window does not ask again.
    Modified = false;
    Event_Close();
    QWidget::closeEvent(event);
}
