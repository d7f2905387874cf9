/*
 * Shows active staff beside the members of the Slack workspace and stores the Slack ID that joins
 * one of each. Slack answers later by signals, so each e-mail lookup is filed in lookups_ under
 * its request id, and the answer finds its person through Replying(). An automatic run works from
 * its own copy of the people, runPeople_, and sends the next lookup only when the last one is
 * answered. All writing goes through Link, which passes the new Seq on to the listed row and the
 * waiting people, so that a later write starts from the current record.
 */
#include "ui/slack/frmSlackID.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/SwitchButton.h"

#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The only row of an empty staff list. It carries no data roles, so EntryOf reads a StaffID of 0
// from it, and the linking code passes over such entries.
const QString kNoMatchingStaff = QStringLiteral("No matching staff found");

// Called through the design table, which wants a plain QWidget*; the constructor fetches the
// switch back by name with its real type. Without focus the switch is worked by mouse only and
// stays out of the Tab order.
QWidget* MakeSlackIdSwitch(QWidget* parent)
{
    auto* sw = new SwitchButton(parent);
    sw->SetTwoWay(true);
    sw->setFocusPolicy(Qt::NoFocus);
    return sw;
}

// Both lists are trees used as flat, single-column lists. Single selection is what CheckLists and
// the buttons count on: a list has either no row chosen or exactly one.
QWidget* MakeSlackIdList(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Lets the view take the height of one row for all of them instead of measuring each, which
    // pays off with a long list.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

}  // namespace

// The table is built at the first call and shared by later ones. Its positions hold for a window
// 600 wide; SetLists works out the same numbers from the width, so a control moved across here
// must be moved there too.
const FormDesign& frmSlackID::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    // The right-hand column (lstSlackUsers, its switch row, the centred
    // buttons) is placed across by SetLists for the window's width, so it
    // holds to no side edge.
    constexpr unsigned kTopBottom = AnchorTop | AnchorBottom;
    static const FormDesign design{
        text("frmSlackID"),
        text("Slack IDs"),
        QSize(600, 400),
        QSize(400, 240),  // smaller, the lists and buttons would overlap
        QSize(32000, 32000),
        {
            {text("lblHeader"), K::Label, QRect(20, 10, 560, 20), LTR, text("Match active Staff with their Slack ID")},
            {text("lstStaff"), K::Custom, QRect(20, 70, 270, 250), LTB, {}, {}, 0, -1, MakeSlackIdList},
            {text("lblT2"), K::Label, QRect(20, 40, 45, 22), LT, text("Active")},
            {text("swAllStaff"), K::Custom, QRect(70, 40, 40, 22), LT, {}, {}, -1, -1, MakeSlackIdSwitch},
            {text("lblT1"), K::Label, QRect(120, 40, 150, 22), LT, text("Missing Slack ID")},
            {text("cmdClose"), K::Button, QRect(500, 362, 80, 22), RB, text("Close"), {}, 6},
            {text("cmdMatch"), K::Button, QRect(260, 330, 80, 22), AnchorBottom, text("Match"), {}, 3},
            {text("lstSlackUsers"), K::Custom, QRect(310, 70, 270, 250), kTopBottom, {}, {}, 1, -1, MakeSlackIdList},
            {text("lblS1"), K::Label, QRect(310, 40, 45, 22), AnchorTop, text("All")},
            {text("lblS2"), K::Label, QRect(410, 40, 150, 22), AnchorTop, text("Missing Slack ID")},
            {text("swAllSlack"), K::Custom, QRect(360, 40, 40, 22), AnchorTop, {}, {}, -1, -1, MakeSlackIdSwitch},
            {text("cmdRefresh"), K::Button, QRect(20, 362, 110, 22), LB, text("Refresh Lists"), {}, 4},
            {text("cmdEmail"), K::Button, QRect(20, 330, 110, 22), LB, text("Find by Email"), {}, 2},
            {text("cmdMatchAll"), K::Button, QRect(235, 362, 130, 22), AnchorBottom, text("Match All by EMail"), {}, 5},
        },
    };
    return design;
}

frmSlackID* frmSlackID::Instance() { return SingleWindow<frmSlackID>::Instance(); }

frmSlackID* frmSlackID::OpenInstance() { return SingleWindow<frmSlackID>::OpenInstance(); }

void frmSlackID::RegisterOpener()
{
    Windows::SetOpener(WindowId::SlackID, [](QWidget*, qint64) {
        // Shown without a parent; an open one is only brought to the front.
        Windows::ShowInFront(Instance(), nullptr);
        return true;
    });
}

// The Form base gets the table before this body runs, so the controls can be fetched by name. The
// names must match the table's exactly, as the pointers are used below without a check.
frmSlackID::frmSlackID(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    // Closing deletes the window, and with it the connector and the timer, which are its children.
    // No reply or tick can then reach a window that is gone, because Qt drops the connections of a
    // deleted object.
    setAttribute(Qt::WA_DeleteOnClose);
    lblHeader = Control<QLabel>(QStringLiteral("lblHeader"));
    lstStaff = Control<QTreeWidget>(QStringLiteral("lstStaff"));
    lblT2 = Control<QLabel>(QStringLiteral("lblT2"));
    swAllStaff = Control<SwitchButton>(QStringLiteral("swAllStaff"));
    lblT1 = Control<QLabel>(QStringLiteral("lblT1"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    cmdMatch = Control<QPushButton>(QStringLiteral("cmdMatch"));
    lstSlackUsers = Control<QTreeWidget>(QStringLiteral("lstSlackUsers"));
    lblS1 = Control<QLabel>(QStringLiteral("lblS1"));
    lblS2 = Control<QLabel>(QStringLiteral("lblS2"));
    swAllSlack = Control<SwitchButton>(QStringLiteral("swAllSlack"));
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));
    cmdEmail = Control<QPushButton>(QStringLiteral("cmdEmail"));
    cmdMatchAll = Control<QPushButton>(QStringLiteral("cmdMatchAll"));

    // These two captions stand left of their switch, so they are set flush right against it: lblT2
    // ends at 20 + 45 = 65 and its switch starts at 70.
    lblT2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblS1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lstSlackUsers->setHeaderLabels({QStringLiteral("Slack Users")});
    swAllStaff->mON = true;  // set before the wiring: a starting value raises nothing
    swAllSlack->mON = true;
    // Nothing is chosen yet; CheckLists turns both buttons on as rows are selected.
    cmdMatch->setEnabled(false);
    cmdEmail->setEnabled(false);
    cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));

    SlackConnector = new Slack::Connector(this);
    SlackConnector->setObjectName(QStringLiteral("SlackConnector"));
    timSlack = new QTimer(this);
    timSlack->setObjectName(QStringLiteral("timSlack"));
    // One tick only. Later the members are asked for again by the right-hand switch, by Refresh
    // and at the end of a run.
    timSlack->setSingleShot(true);
    timSlack->setInterval(kSlackListDelay);

    // Both lists report to the same check, since Match depends on a choice in each of them.
    connect(lstStaff, &QTreeWidget::itemSelectionChanged, this, &frmSlackID::CheckLists);
    connect(lstSlackUsers, &QTreeWidget::itemSelectionChanged, this, &frmSlackID::CheckLists);
    connect(swAllStaff, &SwitchButton::Action, this, &frmSlackID::swAllStaff_Action);
    connect(swAllSlack, &SwitchButton::Action, this, &frmSlackID::swAllSlack_Action);
    connect(timSlack, &QTimer::timeout, this, &frmSlackID::timSlack_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmSlackID::cmdClose_Pressed);
    connect(cmdMatch, &QPushButton::clicked, this, &frmSlackID::cmdMatch_Pressed);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmSlackID::cmdRefresh_Pressed);
    connect(cmdEmail, &QPushButton::clicked, this, &frmSlackID::cmdEmail_Pressed);
    connect(cmdMatchAll, &QPushButton::clicked, this, &frmSlackID::cmdMatchAll_Pressed);
    connect(SlackConnector, &Slack::Connector::APIError, this, &frmSlackID::SlackConnector_APIError);
    connect(SlackConnector, &Slack::Connector::AuthResponse, this, &frmSlackID::SlackConnector_AuthResponse);
    connect(SlackConnector, &Slack::Connector::UsersListResponse, this,
            &frmSlackID::SlackConnector_UsersListResponse);
    connect(SlackConnector, &Slack::Connector::MatchByEmail, this, &frmSlackID::SlackConnector_MatchByEmail);

    timSlack->start();
}

// Released here as well as in closeEvent, for a window that is destroyed without being closed.
frmSlackID::~frmSlackID() { SingleWindow<frmSlackID>::Release(this); }

void frmSlackID::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it reappears, for example after being minimised; the
    // flag lets the opening work run just once.
    if (!opened_) {
        opened_ = true;
        Event_Opening();
    }
}

void frmSlackID::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Event_Resizing();
}

void frmSlackID::closeEvent(QCloseEvent* event)
{
    // The place is saved while the window still has its geometry. The instance is released now and
    // not left to the destructor, since a window deleted on close lives on until the event loop
    // comes to delete it.
    Event_Closing();
    SingleWindow<frmSlackID>::Release(this);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- opening, resizing, closing

void frmSlackID::Event_Opening()
{
    // Restoring the place can change the width, so the columns are laid out after it. The staff
    // come straight from the database; the members follow when timSlack fires.
    RestorePlace();
    SetLists();
    UpdateStaffList();
    // A token already held in Data is enough to go on without a database; the opening stops here
    // only when both are missing.
    if (!Data::DBConnected && Data::SlackAuthToken.isEmpty()) return;  // no token to read
    // Without a token (told by the loading) nothing goes to Slack; the next
    // opening reads the parameter again.
    if (Slack::LoadAuthToken()) SlackConnector->AuthTest();
}

void frmSlackID::Event_Resizing() { SetLists(); }

void frmSlackID::Event_Closing() { SavePlace(); }

// Shares the width between two equal columns; 60 is the two outer margins and the gap, 20 each. At
// 600 wide b is 270: the left list runs from 20 to 290 and the right one from 310 to 580. An odd
// width is rounded down, so 401 gives 170. Heights and vertical positions are kept as they are,
// being the anchors' business.
void frmSlackID::SetLists()
{
    const int b = static_cast<int>((static_cast<double>(width()) - 60.0) / 2.0);
    lstStaff->resize(b, lstStaff->height());
    lstSlackUsers->setGeometry(b + 40, lstSlackUsers->y(), b, lstSlackUsers->height());
    // The switch row keeps its offsets from the right-hand list: with b at 270 the three land on
    // 310, 360 and 410, as in the table.
    lblS1->move(b + 40, lblS1->y());
    swAllSlack->move(b + 90, swAllSlack->y());
    lblS2->move(b + 140, lblS2->y());
    // b + 30 is the middle of the gap, 300 at the design width. The 80 wide cmdMatch then starts
    // at 260 and the 130 wide cmdMatchAll at 235.
    for (QPushButton* button : {cmdMatch, cmdMatchAll})
        button->move(b + 30 - static_cast<int>(button->width() / 2.0), button->y());
}

// ---------------------------------------------------------------- the lists

void frmSlackID::UpdateStaffList()
{
    // Emptied before anything can fail, so without a database or after a failed read the list is
    // empty and does not go on showing old rows.
    lstStaff->clear();
    const bool missingOnly = swAllStaff->Value();
    lstStaff->setHeaderLabels(
        {missingOnly ? QStringLiteral("Staff missing Slack ID") : QStringLiteral("All Active Staff")});
    if (!Data::DBConnected) return;
    std::vector<SlackMatching::StaffEntry> entries;
    if (!SlackMatching::LoadStaff(missingOnly, entries)) return;
    if (entries.empty()) {
        // An item made with the list as its parent is added at the end and owned by the list.
        auto* row = new QTreeWidgetItem(lstStaff, {kNoMatchingStaff});
        // Enabled but not selectable, so CheckLists never counts this row as a chosen person.
        row->setFlags(Qt::ItemIsEnabled);  // nobody to choose
        return;
    }
    for (const SlackMatching::StaffEntry& entry : entries) {
        auto* row = new QTreeWidgetItem(lstStaff, {entry.Text});
        // EntryOf reads these three values back. Seq is the state of the record as it was loaded,
        // and LinkSlackID is given it with every write.
        row->setData(0, kRowTagRole, QVariant::fromValue<qlonglong>(entry.StaffID));
        row->setData(0, kCellTagRole, entry.EMail);
        row->setData(0, kSeqRole, QVariant::fromValue<qlonglong>(entry.Seq));
    }
}

// Only sends the request. The old rows stay until SlackConnector_UsersListResponse replaces them.
void frmSlackID::UpdateSlackList() { SlackConnector->UsersList(); }

// The profile's key wins as soon as it is present, even when its value is empty; the user name
// stands in only for a missing profile or a missing key.
QString frmSlackID::MemberText(const Slack::User& user)
{
    const QString key = QStringLiteral("real_name_normalized");
    if (user.Profile && user.Profile->contains(key)) return user.Profile->value(key).toString();
    return user.Name;
}

void frmSlackID::SlackConnector_UsersListResponse(const QList<Slack::User>& users)
{
    lstSlackUsers->clear();
    // The switch is read when the answer arrives, not when the request went out, so the rows fit
    // its position at that moment.
    const bool missingOnly = swAllSlack->Value();
    QSet<QString> used;
    // If the IDs in use cannot be read, the list stays empty; filled anyway, it would show linked
    // members as missing a link. With the switch off the set is not needed and stays empty.
    if (missingOnly && !SlackMatching::LoadUsedSlackIDs(used)) return;
    std::vector<SlackMatching::MemberEntry> members;
    members.reserve(static_cast<size_t>(users.size()));
    for (const Slack::User& user : users) members.push_back({user.ID, MemberText(user)});
    for (const SlackMatching::MemberEntry& member : SlackMatching::MembersToList(std::move(members), missingOnly, used)) {
        auto* row = new QTreeWidgetItem(lstSlackUsers, {member.Text});
        // The same role holds the Slack ID here and the StaffID in the staff list, so code reading
        // it must know which list the row came from.
        row->setData(0, kRowTagRole, member.ID);
    }
}

// Looking up an address needs only a person; matching by hand needs a row on both sides.
void frmSlackID::CheckLists()
{
    const bool staffChosen = lstStaff->selectedItems().size() == 1;
    cmdMatch->setEnabled(staffChosen && lstSlackUsers->selectedItems().size() == 1);
    cmdEmail->setEnabled(staffChosen);
}

// A run may start only while the list is limited to people without a Slack ID; with all active
// staff listed it would also look up and rewrite those who have one.
void frmSlackID::swAllStaff_Action()
{
    UpdateStaffList();
    cmdMatchAll->setEnabled(swAllStaff->Value());
}

void frmSlackID::swAllSlack_Action() { UpdateSlackList(); }

void frmSlackID::timSlack_Action() { UpdateSlackList(); }

void frmSlackID::cmdClose_Pressed() { close(); }

void frmSlackID::cmdRefresh_Pressed()
{
    UpdateStaffList();
    UpdateSlackList();
}

// ---------------------------------------------------------------- linking

SlackMatching::StaffEntry frmSlackID::EntryOf(const QTreeWidgetItem* row)
{
    // A null row gives an entry with its defaults, and a row without data roles gives zeros and
    // empty text. Callers that write test StaffID > 0 first.
    SlackMatching::StaffEntry entry;
    if (!row) return entry;
    entry.StaffID = row->data(0, kRowTagRole).toLongLong();
    entry.EMail = row->data(0, kCellTagRole).toString();
    entry.Seq = row->data(0, kSeqRole).toLongLong();
    entry.Text = row->text(0);
    return entry;
}

// Stores one link and keeps the copies of the record's Seq in step. If a row was loaded with Seq 5
// and the save returns 6, matching that person again must send 6. On any outcome but Saved the old
// values stay.
void frmSlackID::Link(const SlackMatching::StaffEntry& person, const QString& slackId)
{
    const SlackMatching::LinkResult result = SlackMatching::LinkSlackID(person.StaffID, person.Seq, slackId);
    if (result.Outcome != SlackMatching::LinkOutcome::Saved) return;
    // The row keeps its text until the list is refilled, but writes from it
    // go on from the row as it now is.
    for (int i = 0; i < lstStaff->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstStaff->topLevelItem(i);
        if (row->data(0, kRowTagRole).toLongLong() == person.StaffID && person.StaffID > 0)
            row->setData(0, kSeqRole, QVariant::fromValue<qlonglong>(result.Seq));
    }
    // The run works from copies, so a person matched by hand before their turn comes is looked up
    // and written with the new Seq.
    for (SlackMatching::StaffEntry& waiting : runPeople_)
        if (waiting.StaffID == person.StaffID) waiting.Seq = result.Seq;
}

void frmSlackID::cmdMatch_Pressed()
{
    const QList<QTreeWidgetItem*> staff = lstStaff->selectedItems();
    const QList<QTreeWidgetItem*> members = lstSlackUsers->selectedItems();
    // Checked again here, so the handler does not depend on the button's state being up to date.
    if (staff.size() != 1 || members.size() != 1) return;
    const SlackMatching::StaffEntry person = EntryOf(staff.front());
    if (person.StaffID <= 0) return;
    // Neither list is refilled after this: a matched person stays in the list of those missing an
    // ID until the next refresh.
    Link(person, members.front()->data(0, kRowTagRole).toString());
}

// Searches only the rows now shown, so a member hidden by the switch, or a list not yet received,
// ends in the note below. Making the row current also selects it, which lets CheckLists enable
// Match for the user to confirm.
void frmSlackID::SelectSlackMember(const QString& slackId)
{
    for (int i = 0; i < lstSlackUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstSlackUsers->topLevelItem(i);
        if (row->data(0, kRowTagRole).toString().compare(slackId, Qt::CaseInsensitive) == 0) {
            lstSlackUsers->setCurrentItem(row);
            lstSlackUsers->scrollToItem(row);
            return;
        }
    }
    MessageBox(kIconNote, QStringLiteral("Found a match in Slack but user is not currently displayed in the Slack list."),
               {}, {}, {}, {}, 1);
}

// Finds and selects the member but writes nothing; storing the link is left to Match.
void frmSlackID::cmdEmail_Pressed()
{
    // A run under way ends here; its outstanding reply is answered as this
    // lookup's would be (it selects, it does not store).
    LookupInProgress = false;
    if (auto it = lookups_.find(runRequest_); it != lookups_.end()) it->second.Run = false;
    runRequest_ = 0;

    const QList<QTreeWidgetItem*> staff = lstStaff->selectedItems();
    if (staff.size() != 1) return;
    const SlackMatching::StaffEntry person = EntryOf(staff.front());
    if (person.EMail.isEmpty()) {
        MessageBox(kIconStop, person.Text + QStringLiteral(" has no Email address"), {}, {}, {}, {}, 1);
        return;
    }
    lookups_[SlackConnector->UsersLookupByEmail(person.EMail)] = Lookup{person, false};
}

void frmSlackID::cmdMatchAll_Pressed()
{
    // Reloaded first, so that the run starts with current Seq values and without people who were
    // linked in the meantime.
    UpdateStaffList();
    std::vector<SlackMatching::StaffEntry> people;
    for (int i = 0; i < lstStaff->topLevelItemCount(); ++i) {
        const SlackMatching::StaffEntry entry = EntryOf(lstStaff->topLevelItem(i));
        // Leaves out the placeholder row, so a list holding nothing else counts as empty below.
        if (entry.StaffID > 0) people.push_back(entry);
    }
    if (people.empty()) {
        MessageBox(kIconNote, QStringLiteral("All staff have Slack matches"), {}, {}, {}, {}, 1);
        return;
    }
    // A run still waiting for a reply is replaced: that reply is dropped.
    lookups_.erase(runRequest_);
    runRequest_ = 0;
    // The run keeps its own people from here on; the list may be refilled or filtered differently
    // while it goes on.
    runPeople_ = std::move(people);
    LookupInProgress = true;
    LookupCurrentIndex = 0;
    Controls::Trace(QStringLiteral("Starting automatic Slack lookup by email"));
    AdvanceRun(0);
}

// Sends one lookup and returns; the reply calls it again with the next index. With an address for
// persons 0 and 2 but not 1, it sends 0, is called with 1, passes over it and sends 2, then is
// called with 3 and ends the run.
void frmSlackID::AdvanceRun(qint64 from)
{
    for (qint64 i = from; i < static_cast<qint64>(runPeople_.size()); ++i) {
        const SlackMatching::StaffEntry& person = runPeople_[static_cast<size_t>(i)];
        if (person.EMail.isEmpty()) continue;
        LookupCurrentIndex = i;
        Controls::Trace(QStringLiteral("Slack lookup by email: ") + person.Text);
        // The request is filed after the call has returned, so this relies on the reply arriving
        // later and not during the call.
        runRequest_ = SlackConnector->UsersLookupByEmail(person.EMail);
        lookups_[runRequest_] = Lookup{person, true};
        return;
    }
    EndRun();
}

// Leaves lookups_ alone: the callers erase the open entry themselves.
void frmSlackID::StopRun()
{
    LookupCurrentIndex = -1;
    LookupInProgress = false;
    runRequest_ = 0;
    runPeople_.clear();
}

// The run's state is cleared before the refill. Both lists are loaded again so that people and
// members linked by the run drop out where only missing ones are shown.
void frmSlackID::EndRun()
{
    StopRun();
    Controls::Trace(QStringLiteral("Finished automatic Slack lookup by email"));
    UpdateStaffList();
    UpdateSlackList();
}

// Serves both kinds of lookup. The entry is copied and erased first, so the request counts as
// answered before Link or a message box runs.
void frmSlackID::SlackConnector_MatchByEmail(const QString& slackId)
{
    Controls::Trace(QStringLiteral("Slack search returned: ") + slackId);
    const auto it = lookups_.find(SlackConnector->Replying());
    if (it == lookups_.end()) return;  // a reply of a run that was replaced
    const Lookup lookup = it->second;
    lookups_.erase(it);

    if (lookup.Run) {
        if (!LookupInProgress || SlackConnector->Replying() != runRequest_) return;
        runRequest_ = 0;
        // Written to the person it asked about, whatever the list shows now.
        if (!slackId.isEmpty()) Link(lookup.Person, slackId);
        // Goes on whether or not a match was found or saved; one person without a result does not
        // hold up the others.
        AdvanceRun(LookupCurrentIndex + 1);
        return;
    }
    if (slackId.isEmpty()) {
        MessageBox(kIconNote, QStringLiteral("No match found in Slack"), {}, {}, {}, {}, 1);
        return;
    }
    SelectSlackMember(slackId);
}

// ---------------------------------------------------------------- Slack's other answers

void frmSlackID::SlackConnector_AuthResponse(const QJsonObject& reply)
{
    // A token refused on a lookup answers that lookup too.
    if (const auto it = lookups_.find(SlackConnector->Replying()); it != lookups_.end()) {
        // Ends the run without a message box, because the header below tells of the refused token.
        if (it->second.Run && SlackConnector->Replying() == runRequest_) StopRun();
        lookups_.erase(it);
    }
    // A reply without "ok" reads as false and so counts as a refusal.
    if (reply.value(QStringLiteral("ok")).toBool()) return;
    lblHeader->setText(QStringLiteral("Invalid Slack Auth Token"));
    QPalette palette = lblHeader->palette();
    palette.setColor(QPalette::WindowText, QColor(0xDD, 0x00, 0x00));
    lblHeader->setPalette(palette);
    QFont font = lblHeader->font();
    font.setBold(true);
    lblHeader->setFont(font);
    cmdMatch->setEnabled(false);
}

void frmSlackID::SlackConnector_APIError(qint64 code, const QString& text)
{
    const auto it = lookups_.find(SlackConnector->Replying());
    // Worked out before the erase, after which the iterator may no longer be used.
    const bool runStep = it != lookups_.end() && it->second.Run && LookupInProgress &&
                         SlackConnector->Replying() == runRequest_;
    if (it != lookups_.end()) lookups_.erase(it);
    if (runStep) {
        // The run stops at the person whose lookup failed; nothing more is sent.
        StopRun();
        MessageBox(kIconStop, QStringLiteral("The automatic Slack lookup by email stopped."), text, {}, {}, {}, 1);
        return;
    }
    if (code == Slack::kNotSetUp) return;  // told when the window opened
    MessageBox(kIconStop, QStringLiteral("Slack could not answer the request."), text, {}, {}, {}, 1);
}
