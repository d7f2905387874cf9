/*
 * Composes Slack messages to staff, sends the queue and lists today's messages with their
 * reactions. Posting and reading reactions share one connector and one slot, MessageID: a step
 * takes the slot, its answer sets it back to 0 and starts the next step, so the window has one
 * such request open at a time. When one job runs out of work it starts the other if that is
 * waiting, by sendRunning_ and reactionsRunning_. A timer also tries the queue. AuthOK and closed_
 * stop both jobs, and the list is read anew from the database when a job ends.
 */
#include "ui/slack/frmSlackMessages.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "model/People.h"
#include "slack/SlackMessages.h"
#include "slack/SlackQueue.h"
#include "slack/SlackSender.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/SelectPeople.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {

// The list's columns in per cent of its width.
constexpr int kSlackMessagesColumnShares[] = {15, 20, 65};
// The Message cell of a message that drew reactions.
const QColor kSlackReactionsColour(0xCC, 0xFF, 0x22);

// A function-local static, so the period can be set before a window exists. The constructor reads
// it once; an open window keeps the interval it started with.
int& SlackMessagesTimerPeriod()
{
    static int period = frmSlackMessages::kSlackTimerPeriod;
    return period;
}

void SlackMessagesTrace(const QString& line)
{
    if (Data::DebugInfo) Debug::Print(line);
}

// A row of the message list: "Sent" sorts by the hidden queue time, the other
// columns by their text.
class SlackMessageItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Both keys are compared as plain strings by code unit: capitals come before small letters,
    // and the hidden key for "Sent" must be written so that its text order is the order in time.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item that is in no tree has no sort column and falls back to the first.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0)
            return data(0, frmSlackMessages::kCellTagRole).toString() <
                   other.data(0, frmSlackMessages::kCellTagRole).toString();
        return text(column) < other.text(column);
    }
};

// The selected text of an area, its paragraphs as lines.
QString SlackSelectedText(const QPlainTextEdit* area)
{
    // Qt separates paragraphs in a selection with U+2029, which other programs need not take as a
    // line break when the text is pasted.
    return area->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace

// Pages name the tab panel as their parent, and the controls name their page. The starting caption
// of lblMsgLength is written out with its limit, while later captions take it from
// kMaxMessageLength, so a change of the limit has to be made here as well.
const FormDesign& frmSlackMessages::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    const QString tabs = text("tabMessages");
    const QString today = text("pageToday");
    const QString compose = text("pageNew");
    static const FormDesign design{
        text("frmSlackMessages"),
        text("Slack Messages"),
        QSize(600, 400),
        QSize(500, 300),
        QSize(32000, 32000),
        {
            {text("cmdClose"), K::Button, QRect(500, 368, 80, 22), RB, text("Close"), {}, 2},
            {tabs, K::Tabs, QRect(10, 10, 580, 348), AnchorAll, {}, {}, 0},
            {today, K::Page, {}, 0, text("Today's Messages"), tabs},
            {compose, K::Page, {}, 0, text("New Message"), tabs},
            {text("lstMessages"), K::Tree, QRect(22, 46, 556, 190), AnchorAll, {}, today, 0},
            {text("cmdSendAgain"), K::Button, QRect(22, 244, 100, 22), LB, text("Send Again"), today, 1},
            {text("cmdDrop"), K::Button, QRect(130, 244, 80, 22), LB, text("Drop"), today, 2},
            {text("cmdReaction"), K::Button, QRect(438, 244, 140, 22), RB, text("Update Reactions"), today, 3},
            {text("txtViewMessage"), K::PlainTextEdit, QRect(22, 274, 556, 72), LRB, {}, today, 4},
            {text("Label1"), K::Label, QRect(22, 46, 100, 20), LT, text("Send To:"), compose},
            {text("cmdToStaff"), K::Button, QRect(22, 70, 100, 22), LT, text("Staff..."), compose, 0},
            {text("cmdToCamper"), K::Button, QRect(22, 98, 100, 22), LT, text("Campers..."), compose, 1},
            {text("cmdRemoveTo"), K::Button, QRect(22, 126, 100, 22), LT, text("Remove"), compose, 2},
            {text("lstTo"), K::List, QRect(132, 46, 220, 150), LTB, {}, compose, 3},
            {text("lblAdd"), K::Label, QRect(362, 46, 216, 80), LT, {}, compose},
            {text("txtNewMessage"), K::PlainTextEdit, QRect(22, 204, 556, 110), LRB, {}, compose, 4},
            {text("lblMsgLength"), K::Label, QRect(22, 322, 400, 20), LRB, text("0 / 255 Characters"), compose},
            {text("cmdSend"), K::Button, QRect(498, 320, 80, 22), RB, text("Send"), compose, 5},
        },
    };
    return design;
}

frmSlackMessages* frmSlackMessages::Instance() { return SingleWindow<frmSlackMessages>::Instance(); }

frmSlackMessages* frmSlackMessages::OpenInstance() { return SingleWindow<frmSlackMessages>::OpenInstance(); }

// Acts on windows made afterwards. With 0 the constructor does not start the timer, and the queue
// then moves only by Send, Send Again and the answers that come in.
void frmSlackMessages::SetTimerPeriod(int milliseconds) { SlackMessagesTimerPeriod() = milliseconds; }

void frmSlackMessages::RegisterOpener()
{
    Windows::SetOpener(WindowId::SlackMessages, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

frmSlackMessages::frmSlackMessages(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // With CustomizeWindowHint only the buttons named here appear. Changing the flags hides a
    // visible window, so this belongs in the constructor, before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    tabMessages = Control<QTabWidget>(QStringLiteral("tabMessages"));
    lstMessages = Control<QTreeWidget>(QStringLiteral("lstMessages"));
    cmdToStaff = Control<QPushButton>(QStringLiteral("cmdToStaff"));
    lstTo = Control<QListWidget>(QStringLiteral("lstTo"));
    cmdRemoveTo = Control<QPushButton>(QStringLiteral("cmdRemoveTo"));
    cmdToCamper = Control<QPushButton>(QStringLiteral("cmdToCamper"));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    lblAdd = Control<QLabel>(QStringLiteral("lblAdd"));
    cmdSend = Control<QPushButton>(QStringLiteral("cmdSend"));
    txtNewMessage = Control<QPlainTextEdit>(QStringLiteral("txtNewMessage"));
    lblMsgLength = Control<QLabel>(QStringLiteral("lblMsgLength"));
    txtViewMessage = Control<QPlainTextEdit>(QStringLiteral("txtViewMessage"));
    cmdReaction = Control<QPushButton>(QStringLiteral("cmdReaction"));
    cmdSendAgain = Control<QPushButton>(QStringLiteral("cmdSendAgain"));
    cmdDrop = Control<QPushButton>(QStringLiteral("cmdDrop"));
    cmdSendAgain->setEnabled(false);
    cmdDrop->setEnabled(false);

    lstMessages->setColumnCount(3);
    lstMessages->setHeaderLabels({QStringLiteral("Sent"), QStringLiteral("To"), QStringLiteral("Message")});
    lstMessages->setRootIsDecorated(false);
    lstMessages->setItemsExpandable(false);
    lstMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    // With the scroll bar always there, the width shared by the columns stays the same whether or
    // not the rows fit.
    lstMessages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstMessages->header()->setStretchLastSection(false);
    lstMessages->header()->setSectionsClickable(true);
    lstMessages->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The columns follow the viewport, which is narrower than the list by its frame and scroll
    // bar; eventFilter sees its resizing.
    lstMessages->viewport()->installEventFilter(this);
    SizeListColumns();

    lstTo->setSelectionMode(QAbstractItemView::SingleSelection);
    // Recipients can be dragged into another order but not dropped in from elsewhere.
    // cmdSend_Pressed and UpdateCC read them in the order shown.
    lstTo->setDragDropMode(QAbstractItemView::InternalMove);
    lstTo->setDefaultDropAction(Qt::MoveAction);
    lblAdd->setWordWrap(true);
    for (QPlainTextEdit* area : {txtNewMessage, txtViewMessage}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        area->setTabChangesFocus(true);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& at) { ShowContextMenu(area, at); });
    }

    SlackConnector = new Slack::Connector(this);
    SlackConnector->setObjectName(QStringLiteral("SlackConnector"));
    // The sender posts through the same connector that reads the reactions, so every answer has to
    // be told apart by its request or message id.
    sender_ = new Slack::Sender(*SlackConnector, this);
    timSlack = new QTimer(this);
    timSlack->setObjectName(QStringLiteral("timSlack"));
    timSlack->setInterval(SlackMessagesTimerPeriod());

    connect(cmdClose, &QPushButton::clicked, this, &frmSlackMessages::cmdClose_Pressed);
    connect(SlackConnector, &Slack::Connector::APIError, this, &frmSlackMessages::SlackConnector_APIError);
    connect(SlackConnector, &Slack::Connector::AuthResponse, this, &frmSlackMessages::SlackConnector_AuthResponse);
    connect(SlackConnector, &Slack::Connector::ReactionsResponse, this,
            &frmSlackMessages::SlackConnector_ReactionsResponse);
    connect(sender_, &Slack::Sender::Posted, this, &frmSlackMessages::Sender_Posted);
    connect(sender_, &Slack::Sender::PostFailed, this, &frmSlackMessages::Sender_PostFailed);
    connect(sender_, &Slack::Sender::TokenRejected, this, &frmSlackMessages::Sender_TokenRejected);
    connect(sender_, &Slack::Sender::Resumed, this, &frmSlackMessages::Sender_Resumed);
    connect(cmdSendAgain, &QPushButton::clicked, this, &frmSlackMessages::cmdSendAgain_Pressed);
    connect(cmdDrop, &QPushButton::clicked, this, &frmSlackMessages::cmdDrop_Pressed);
    connect(tabMessages, &QTabWidget::currentChanged, this, &frmSlackMessages::tabMessages_PanelChanged);
    connect(lstMessages, &QTreeWidget::itemSelectionChanged, this, &frmSlackMessages::lstMessages_SelectionChanged);
    // A first click on a column sorts it ascending, a second descending, a third ascending again,
    // and another column starts ascending. Both values are kept because UpdateMessageList has to
    // sort again after each refill.
    connect(lstMessages->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortOrder_ = (column == sortColumn_ && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                 : Qt::AscendingOrder;
        sortColumn_ = column;
        lstMessages->header()->setSortIndicatorShown(true);
        lstMessages->sortItems(sortColumn_, sortOrder_);
    });
    connect(cmdToStaff, &QPushButton::clicked, this, &frmSlackMessages::cmdToStaff_Pressed);
    connect(cmdRemoveTo, &QPushButton::clicked, this, &frmSlackMessages::cmdRemoveTo_Pressed);
    connect(cmdToCamper, &QPushButton::clicked, this, &frmSlackMessages::cmdToCamper_Pressed);
    connect(cmdSend, &QPushButton::clicked, this, &frmSlackMessages::cmdSend_Pressed);
    connect(txtNewMessage, &QPlainTextEdit::textChanged, this, &frmSlackMessages::txtNewMessage_TextChanged);
    connect(cmdReaction, &QPushButton::clicked, this, &frmSlackMessages::cmdReaction_Pressed);
    connect(timSlack, &QTimer::timeout, this, &frmSlackMessages::timSlack_Action);

    tabMessages->setCurrentIndex(0);
    if (timSlack->interval() > 0) timSlack->start();
}

frmSlackMessages::~frmSlackMessages() { SingleWindow<frmSlackMessages>::Release(this); }

// ---------------------------------------------------------------- opening and closing

void frmSlackMessages::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and do not count as an opening.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Opening();
    }
    QWidget::showEvent(event);
}

// A loaded token is taken as good until Slack refuses it: the answer to AuthTest comes later, and
// a refusal switches the buttons off then.
void frmSlackMessages::Event_Opening()
{
    RestorePlace();
    lblAdd->setText(QStringLiteral("Selecting campers will add their counselor(s) and ") + Data::UnitWord +
                    QStringLiteral(" Leader. You cannot send directly to a camper."));
    // Without a token nothing is sent (the user has been told); the next
    // opening looks for one again. Without a database there is none to read.
    if (Data::DBConnected && Slack::LoadAuthToken()) {
        authRequest_ = SlackConnector->AuthTest();
    } else {
        AuthOK = false;
        cmdSend->setEnabled(false);
        cmdReaction->setEnabled(false);
    }
    // Filled with or without a token, since reading the list needs only the database.
    UpdateMessageList();
}

void frmSlackMessages::changeEvent(QEvent* event)
{
    // This event comes on losing the focus too, hence the isActiveWindow test. Coming back
    // refreshes the list, as its rows may have changed elsewhere; before the opening and after the
    // close there is nothing to refresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_ && !closed_) Event_Activated();
    QWidget::changeEvent(event);
}

void frmSlackMessages::Event_Activated() { UpdateMessageList(); }

void frmSlackMessages::Event_Closing() { SavePlace(); }

void frmSlackMessages::closeEvent(QCloseEvent* event)
{
    // A request still open is abandoned with the window and its connector.
    if (!closed_) {
        // Set first, so that MessageSender and RequestReactions start nothing more, and a second
        // close event does not save or release again.
        closed_ = true;
        SingleWindow<frmSlackMessages>::Release(this);
        timSlack->stop();
        Event_Closing();
    }
    QWidget::closeEvent(event);
}

void frmSlackMessages::keyPressEvent(QKeyEvent* event)
{
    // Goes through the button, so that Escape and Close take the same path.
    if (event->key() == Qt::Key_Escape) {
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only watches: the event always goes on to the base class. While the list is being filled the
// columns are left alone.
bool frmSlackMessages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstMessages->viewport() && event->type() == QEvent::Resize && !filling_) SizeListColumns();
    return QWidget::eventFilter(watched, event);
}

// Multiplies before dividing, since 15 / 100 alone would be 0 in whole numbers. A viewport of 540
// gives 81, 108 and 351; with 541 the shares are rounded down to the same widths and one pixel
// stays free at the right.
void frmSlackMessages::SizeListColumns()
{
    const int width = lstMessages->viewport()->width();
    for (int column = 0; column < 3; ++column)
        lstMessages->setColumnWidth(column, width * kSlackMessagesColumnShares[column] / 100);
}

void frmSlackMessages::cmdClose_Pressed() { close(); }

// ---------------------------------------------------------------- sending

void frmSlackMessages::timSlack_Action() { MessageSender(); }

void frmSlackMessages::cmdSend_Pressed()
{
    QList<Slack::Recipient> recipients;
    // The ids come from the data roles of the rows; the name shown plays no part in the sending.
    for (int row = 0; row < lstTo->count(); ++row) {
        const QListWidgetItem* item = lstTo->item(row);
        recipients.append({item->data(kStaffIdRole).toLongLong(), item->data(kSlackIdRole).toString()});
    }
    // Refusals (no recipients, no text, too long, no login) are told there.
    if (!Slack::QueueComposedMessage(recipients, txtNewMessage->toPlainText())) return;
    // Off until EndOfSend, so that the same message cannot be queued twice while it is going out.
    cmdSend->setEnabled(false);
    // Set before the call below, which can reach EndOfSend at once if nothing is waiting. If the
    // slot is taken the call only returns, and the flag makes the reactions job start the sending
    // when it is done.
    sendRunning_ = true;
    MessageSender();
}

// Starts at most one post per call; Sender_Posted and Sender_PostFailed call it for the next row.
// It may be called at any time, because it does nothing while the slot is held.
void frmSlackMessages::MessageSender()
{
    // A closed window sends nothing more, whatever answer still arrives.
    if (!AuthOK || closed_) return;
    if (MessageID != 0) {
        SlackMessagesTrace(QStringLiteral("MessageSender called with MessageID ") + QString::number(MessageID));
        return;
    }
    switch (sender_->SendNext()) {
    // Remembered so that the sender's signals can be matched to this post, and so that nothing
    // else starts until it is answered.
    case Slack::Sender::Step::Posting: MessageID = sender_->Posting(); return;
    case Slack::Sender::Step::NoneWaiting:
        EndOfSend();
        // A reactions update pressed while a post was out goes on now.
        if (reactionsRunning_) RequestReactions();
        return;
    // No request of this window is open in these cases and MessageID stays 0, so a later tick or
    // Sender_Resumed can try again.
    case Slack::Sender::Step::Busy:
    case Slack::Sender::Step::Probing:
    case Slack::Sender::Step::NotLoggedIn:
    case Slack::Sender::Step::Failed: return;
    }
}

// Reached whenever the queue is found empty, on an idle tick too, which also brings the list up to
// date.
void frmSlackMessages::EndOfSend()
{
    // Only the end of this window's own Send empties the message: a tick, or
    // the end of rows queued elsewhere, leaves a message being written alone.
    if (AuthOK) cmdSend->setEnabled(true);
    // Emptying the text raises textChanged, so the character count goes back to 0 by itself.
    if (sendRunning_) {
        sendRunning_ = false;
        lstTo->clear();
        txtNewMessage->clear();
        // Choosing the first panel refills the list.
        if (tabMessages->currentIndex() != 0) {
            tabMessages->setCurrentIndex(0);
            return;
        }
    }
    UpdateMessageList();
}

void frmSlackMessages::Sender_Posted(qint64 messageId, const Slack::MessageResponse&)
{
    // The sender has stored the reply and traced it.
    if (messageId != MessageID) return;
    // Freed before the next call, which would otherwise return at once because the slot is held.
    MessageID = 0;
    // A later failure is told again.
    lastPostFailure_.clear();
    MessageSender();
}

void frmSlackMessages::Sender_Resumed()
{
    // Slack answers again after an outage: what waits goes out now.
    lastPostFailure_.clear();
    MessageSender();
}

// Tells two cases apart. With rowFreed the row waits in the queue again; without it, it is not
// known whether Slack has the message. Such a row is noted in unanswered_ with -1, which
// UpdateMessageList replaces by the row's Seq when it next reads it.
void frmSlackMessages::Sender_PostFailed(qint64 messageId, qint64 code, const QString& text, bool rowFreed)
{
    if (messageId != MessageID) return;
    // A row Slack may hold is the user's to send again or drop.
    if (!rowFreed) unanswered_.insert(messageId, -1);
    // Told while the request is still held, so that no tick posts meanwhile.
    // The same failure again (the row that waits again, the next row of an
    // outage) is not told again.
    const QString failure = QString::number(code) + QLatin1Char(' ') + text;
    // Three rows failing in a row with the same code and text bring one box; another code or text
    // brings a new one. The text is noted before the box opens, as events go on being handled
    // while it is shown.
    if (failure != lastPostFailure_) {
        lastPostFailure_ = failure;
        MessageBox(kIconCaution, QStringLiteral("Slack message not sent"),
                   rowFreed ? text + QStringLiteral(". It will be sent again later.")
                            : text + QStringLiteral(". Slack may have received it; it is not sent again."),
                   QString(), QString(), QString(), 1);
    }
    // Cleared before the refresh, which treats the message in MessageID as still being sent and
    // would not offer Send Again or Drop for it.
    MessageID = 0;
    UpdateMessageList();
    // A row that waits again goes at the next tick; a post with no answer
    // at all stops the sender until Slack answers again (asked at the next
    // tick); after a refusal the next row goes at once.
    if (!rowFreed && !Slack::Unanswered(code)) MessageSender();
}

void frmSlackMessages::Sender_TokenRejected(qint64 messageId)
{
    // Only the slot of this post is freed; one held for another message stays as it is.
    if (messageId == MessageID) MessageID = 0;
    StopForRejectedToken();
}

void frmSlackMessages::SlackConnector_AuthResponse(const QJsonObject& reply)
{
    // A good token changes nothing. What follows deals with a refusal, whether it answers the
    // opening test or a read of reactions.
    if (reply.value(QStringLiteral("ok")).toBool()) return;
    if (AnswersReactions()) {
        // The claimed row is given back first, because the call needs MessageID and reactionsSeq_
        // before they are cleared.
        Slack::ReactionsReadFailed(MessageID, reactionsSeq_);
        reactionsRequest_ = 0;
        MessageID = 0;
        reactionsRunning_ = false;
    }
    StopForRejectedToken();
}

void frmSlackMessages::StopForRejectedToken()
{
    // Several requests can be refused for the same token; the user is told once.
    if (!AuthOK) return;
    // Set before the box opens, so that ticks during it send nothing. Nothing in this code sets it
    // to true again, so the buttons stay off until the window is opened anew.
    AuthOK = false;
    cmdSend->setEnabled(false);
    cmdReaction->setEnabled(false);
    reactionsRunning_ = false;
    MessageBox(kIconCaution, QStringLiteral("Invalid Slack Auth Token"),
               QStringLiteral("Messages cannot be viewed or sent"), QString(), QString(), QString(), 1);
}

void frmSlackMessages::SlackConnector_APIError(qint64, const QString& text)
{
    // The sender hears the errors of its posts; here only reactions reads.
    SlackMessagesTrace(QStringLiteral("Slack API Error: ") + text);
    if (!AnswersReactions()) return;
    // The failed message is reported with the values of its claim before they are cleared. The
    // reading goes on with the next message, and EndOfReactions shows the text kept here, the last
    // failure if there were several.
    Slack::ReactionsReadFailed(MessageID, reactionsSeq_);
    reactionsFailure_ = text;
    reactionsRequest_ = 0;
    MessageID = 0;
    RequestReactions();
}

// ---------------------------------------------------------------- reactions

bool frmSlackMessages::AnswersReactions() const
{
    // Meant to be asked while an answer is being handled: a read must be open, the answer must
    // belong to it, and the slot must still be held. Answers to posts and to the token test fail
    // the second test.
    return reactionsRequest_ != 0 && SlackConnector->Replying() == reactionsRequest_ && MessageID != 0;
}

// Asks for the reactions of each message now listed: they are all marked in the database first,
// then claimed and read one by one.
void frmSlackMessages::cmdReaction_Pressed()
{
    QList<qint64> keys;
    for (int row = 0; row < lstMessages->topLevelItemCount(); ++row)
        keys << lstMessages->topLevelItem(row)->data(0, kRowKeyRole).toLongLong();
    // Off until EndOfReactions, so that a second press cannot start the job again while it runs.
    cmdReaction->setEnabled(false);
    reactionsRunning_ = true;
    reactionsFailure_.clear();
    if (!Slack::MarkReactionsWanted(keys)) {
        EndOfReactions();
        return;
    }
    RequestReactions();
}

// Claims the next marked message and asks Slack for its reactions. If it stops because the slot is
// held or the sender is probing, reactionsRunning_ stays set, and MessageSender calls it again
// once no message is waiting to be sent.
void frmSlackMessages::RequestReactions()
{
    if (MessageID != 0) {
        SlackMessagesTrace(QStringLiteral("RequestReactions called with MessageID ") + QString::number(MessageID));
        return;
    }
    // Returns without EndOfReactions, which would refill the list and might open a box for a
    // window that is closed.
    if (closed_) return;
    if (!AuthOK) {
        EndOfReactions();
        return;
    }
    // The sender's question whether Slack answers again is out: the read
    // waits for its answer.
    if (sender_->Probing()) return;
    Slack::ReactionsRequest request;
    switch (Slack::ClaimReactionsRequest(request)) {
    case Slack::ReactionsClaim::Claimed:
        // The Seq of the claim goes back with the result, to StoreReactions or
        // ReactionsReadFailed, so both must be kept until the answer comes.
        MessageID = request.MessageID;
        reactionsSeq_ = request.Seq;
        reactionsRequest_ = SlackConnector->GetReactions(request.Channel, request.TimeStamp);
        return;
    case Slack::ReactionsClaim::NoneLeft:
        SlackMessagesTrace(QStringLiteral("No more Slack reactions to get"));
        // No numbered step is needed here.
        EndOfReactions();
        // A Send pressed while a reactions read was out goes on now.
        if (sendRunning_) MessageSender();
        return;
    case Slack::ReactionsClaim::Failed: EndOfReactions(); return;
    }
}

void frmSlackMessages::SlackConnector_ReactionsResponse(const QStringList& names)
{
    if (!AnswersReactions()) {
        SlackMessagesTrace(QStringLiteral("ReactionsResponse called with MessageID 0"));
        return;
    }
    QString refusal;
    // A refusal is kept for the end and does not stop the job; the remaining messages are still
    // read.
    if (Slack::StoreReactions(MessageID, reactionsSeq_, names, &refusal) == Slack::ReactionsStored::Refused)
        reactionsFailure_ = refusal;
    // Both are cleared before the next claim: RequestReactions gives up while MessageID is set,
    // and an old request id must not match a later answer.
    reactionsRequest_ = 0;
    MessageID = 0;
    RequestReactions();
}

void frmSlackMessages::EndOfReactions()
{
    reactionsRunning_ = false;
    // Comes back on only while the token stands.
    cmdReaction->setEnabled(AuthOK);
    UpdateMessageList();
    if (reactionsFailure_.isEmpty()) return;
    // Taken out before the box opens, so that another end of the job while it is shown does not
    // tell the same failure again.
    const QString failure = std::exchange(reactionsFailure_, QString());
    MessageBox(kIconCaution, QStringLiteral("Some reactions could not be read"), failure, QString(), QString(),
               QString(), 1);
}

// ---------------------------------------------------------------- not known whether sent

void frmSlackMessages::cmdSendAgain_Pressed() { DecideNotKnown(true); }

void frmSlackMessages::cmdDrop_Pressed() { DecideNotKnown(false); }

// Acts only on a row whose outcome is unknown. The Seq sent along is the one the list showed; if
// the record has moved on since, the decision is not carried out and the answer is Changed.
void frmSlackMessages::DecideNotKnown(bool sendAgain)
{
    const QList<QTreeWidgetItem*> chosen = lstMessages->selectedItems();
    if (chosen.isEmpty() || !chosen.front()->data(0, kNotKnownRole).toBool()) return;
    const qint64 messageId = chosen.front()->data(0, kRowKeyRole).toLongLong();
    const qint64 seq = chosen.front()->data(0, kSeqRole).toLongLong();
    const Slack::DecisionResult result =
        sendAgain ? Slack::SendAgain(messageId, seq) : Slack::DropUnknown(messageId, seq);
    if (result == Slack::DecisionResult::Done) unanswered_.remove(messageId);
    // Refreshed whatever the result, and before the box, so that the list already shows the state
    // the box speaks of.
    UpdateMessageList();
    if (result == Slack::DecisionResult::Changed)
        MessageBox(kIconCaution, QStringLiteral("The message has changed meanwhile"),
                   QStringLiteral("It was sent again or dropped on another computer, or Slack's answer came. "
                                  "The list shows it as it is now."),
                   QString(), QString(), QString(), 1);
    // The row waits in the queue again and goes out now, without waiting for a tick.
    if (result == Slack::DecisionResult::Done && sendAgain) MessageSender();
}

// ---------------------------------------------------------------- the list

void frmSlackMessages::tabMessages_PanelChanged(int index)
{
    if (index == 0) UpdateMessageList();
}

void frmSlackMessages::UpdateMessageList()
{
    const QTreeWidgetItem* current = lstMessages->currentItem();
    // Kept as a key and not as a pointer, since clearing the list deletes its items.
    const qint64 selected =
        current && current->isSelected() ? current->data(0, kRowKeyRole).toLongLong() : 0;
    std::vector<Slack::ListedMessage> messages;
    {
        // Holds off the selection handler and the column sizing while rows come and go. The block
        // ends before the last line of the method, because lstMessages_SelectionChanged returns at
        // once while the flag is set.
        const Data::ScopedFlag filling(filling_);
        lstMessages->clear();
        if (Data::DBConnected) Slack::TodaysMessages(Data::CurrentUserID, QDate::currentDate(), messages);
        for (Slack::ListedMessage& message : messages) {
            // What this window saw end without a known outcome is not known
            // at once, while nobody has changed it since; the post it awaits
            // is being sent.
            if (const auto seen = unanswered_.find(message.MessageID); seen != unanswered_.end()) {
                // For example, a failed post leaves -1 and the first refresh puts the row's Seq
                // there, say 7. While the row stays Sending with Seq 7 it is shown as not known;
                // with Seq 8 or another status the note is dropped and the database's word counts.
                if (*seen < 0) *seen = message.Seq;
                if (message.Status != Slack::MsgStatus::Sending || *seen != message.Seq)
                    unanswered_.erase(seen);
                else
                    message.Unanswered = true;
            }
            if (message.MessageID == MessageID) message.Unanswered = false;
            auto* item = new SlackMessageItem(QStringList{Slack::SentText(message), message.To, message.Message});
            item->setData(0, kRowKeyRole, message.MessageID);
            item->setData(0, kSeqRole, message.Seq);
            item->setData(0, kNotKnownRole, message.Status == Slack::MsgStatus::Sending && message.Unanswered);
            item->setData(0, kCellTagRole, Slack::SentSortKey(message));
            // The same role holds the sort key in column 0 and the reactions in column 2; the view
            // below the list reads the latter.
            item->setData(2, kCellTagRole, message.Reactions);
            if (!message.Reactions.isEmpty()) item->setBackground(2, kSlackReactionsColour);
            lstMessages->addTopLevelItem(item);
        }
        // Negative until a header is clicked, and then the order is the one TodaysMessages gave.
        // Sorting comes before the selection is restored, so that the row is looked for in its
        // final place.
        if (sortColumn_ >= 0) lstMessages->sortItems(sortColumn_, sortOrder_);
        // The message being read stays chosen across refreshes.
        for (int row = 0; selected != 0 && row < lstMessages->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = lstMessages->topLevelItem(row);
            if (item->data(0, kRowKeyRole).toLongLong() == selected) lstMessages->setCurrentItem(item);
        }
    }
    // Called by hand because the signals raised during the filling were ignored. If the chosen
    // message is no longer listed, this clears the view and turns both buttons off.
    lstMessages_SelectionChanged();
}

void frmSlackMessages::lstMessages_SelectionChanged()
{
    if (filling_) return;
    const QList<QTreeWidgetItem*> chosen = lstMessages->selectedItems();
    // The flag was worked out when the row was filled in, so both buttons follow the last refresh.
    const bool notKnown = !chosen.isEmpty() && chosen.front()->data(0, kNotKnownRole).toBool();
    cmdSendAgain->setEnabled(notKnown);
    cmdDrop->setEnabled(notKnown);
    if (chosen.isEmpty()) {
        txtViewMessage->clear();
        return;
    }
    const QTreeWidgetItem* item = chosen.front();
    // The first line names the recipients, the message follows, and the reactions come last if
    // there are any.
    QString view = item->text(1) + QLatin1Char('\n') + item->text(2);
    const QString reactions = item->data(2, kCellTagRole).toString();
    if (!reactions.isEmpty()) view += QLatin1Char('\n') + reactions;
    txtViewMessage->setPlainText(view);
}

// ---------------------------------------------------------------- recipients

void frmSlackMessages::AddRecipient(qint64 staffId, const QString& name, const QString& slackId)
{
    // A person without a Slack ID cannot be written to and is left out without a word. The loop
    // below keeps each StaffID single, so a counselor shared by two campers is listed once.
    if (slackId.isEmpty()) return;
    for (int row = 0; row < lstTo->count(); ++row)
        if (lstTo->item(row)->data(kStaffIdRole).toLongLong() == staffId) return;
    // Made without a parent; addItem hands it to the list, which then owns it.
    auto* item = new QListWidgetItem(name);
    item->setData(kStaffIdRole, staffId);
    item->setData(kSlackIdRole, slackId);
    lstTo->addItem(item);
}

void frmSlackMessages::cmdToStaff_Pressed()
{
    // A cancelled choice or a failed read adds nobody, and UpdateCC then works from the recipients
    // already there.
    if (const auto pick = People::PickPeople({true, People::kPickStaff, true})) {
        std::vector<Slack::MessageRecipient> found;
        if (Slack::StaffRecipients(pick->StaffIDs, found))
            for (const Slack::MessageRecipient& person : found) AddRecipient(person.StaffID, person.Name, person.SlackID);
    }
    UpdateCC();
}

void frmSlackMessages::cmdToCamper_Pressed()
{
    if (const auto pick = People::PickPeople({true, People::kPickCampers, false})) {
        // StaffIDs holds the chosen campers here. Their recipients are read in one call and sorted
        // out by camper below.
        QHash<qint64, std::vector<Slack::MessageRecipient>> found;
        const bool read = Slack::CampersRecipients(pick->StaffIDs, found);
        QList<qint64> without;
        for (qint64 camper : pick->StaffIDs) {
            if (!read || !found.contains(camper)) {
                // Collected, so that one box names all these campers instead of one box for each.
                without << camper;
                continue;
            }
            for (const Slack::MessageRecipient& person : found.value(camper))
                AddRecipient(person.StaffID, person.Name, person.SlackID);
        }
        if (!without.isEmpty()) {
            const QHash<qint64, QString> names = People::PersonNames(without);
            QString list;
            for (qint64 camper : without) list += names.value(camper) + QLatin1Char('\n');
            MessageBox(kIconCaution, QStringLiteral("No counselors found for the following camper(s):"), list,
                       QString(), QString(), QString(), 1);
        }
    }
    UpdateCC();
}

void frmSlackMessages::cmdRemoveTo_Pressed()
{
    const QList<QListWidgetItem*> chosen = lstTo->selectedItems();
    if (chosen.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select a name to remove"), QString(), QString(), QString(), QString(), 1);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    delete chosen.front();
}

void frmSlackMessages::UpdateCC()
{
    QStringList names;
    for (int row = 0; row < lstTo->count(); ++row) names << lstTo->item(row)->text();
    const QString text = txtNewMessage->toPlainText();
    const QString next = Slack::WithRecipientsHeader(text, names);
    // Setting the text anew would lose the cursor position and the undo history, so an unchanged
    // text is left alone.
    if (next == text) return;
    txtNewMessage->setPlainText(next);
    // setPlainText puts the cursor at the start; writing should go on behind the header.
    txtNewMessage->moveCursor(QTextCursor::End);
}

void frmSlackMessages::txtNewMessage_TextChanged()
{
    // Counts code points, not the UTF-16 units of a QString: 254 letters and one emoji outside the
    // basic plane make 255 here, though size() would give 256.
    const qsizetype length = txtNewMessage->toPlainText().toUcs4().size();
    // A text exactly at the limit still fits. A longer one is only reported here, not cut.
    if (length <= Slack::kMaxMessageLength)
        lblMsgLength->setText(QStringLiteral("%1 / %2 Characters").arg(length).arg(Slack::kMaxMessageLength));
    else
        lblMsgLength->setText(
            QStringLiteral("EXCEEDED MAXIMUM LENGTH OF %1 CHARACTERS (%2)").arg(Slack::kMaxMessageLength).arg(length));
}

// ---------------------------------------------------------------- context menus

void frmSlackMessages::ShowContextMenu(QPlainTextEdit* area, const QPoint& at)
{
    // The menu lives just for this call; exec waits for the choice and returns null when the menu
    // is dismissed.
    QMenu menu(area);
    if (area == txtNewMessage)
        txtNewMessage_ConstructContextualMenu(menu);
    else
        txtViewMessage_ConstructContextualMenu(menu);
    const QAction* chosen = menu.exec(area->mapToGlobal(at));
    if (!chosen) return;
    // The choice is passed on by its caption, so a caption changed where the menu is built must be
    // changed in the handler too.
    if (area == txtNewMessage)
        txtNewMessage_ContextualMenuItemSelected(chosen->text());
    else
        txtViewMessage_ContextualMenuItemSelected(chosen->text());
}

void frmSlackMessages::txtNewMessage_ConstructContextualMenu(QMenu& menu)
{
    for (const char* item : {"Cut", "Copy", "Paste", "Delete"}) menu.addAction(QString::fromLatin1(item));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select All"));
}

void frmSlackMessages::txtNewMessage_ContextualMenuItemSelected(const QString& item)
{
    // textCursor gives a copy. After Delete it is set back, so that the area takes over the new
    // position.
    QTextCursor cursor = txtNewMessage->textCursor();
    if (item == QStringLiteral("Copy")) {
        QGuiApplication::clipboard()->setText(SlackSelectedText(txtNewMessage));
    } else if (item == QStringLiteral("Cut")) {
        if (cursor.hasSelection()) txtNewMessage->cut();
    } else if (item == QStringLiteral("Paste")) {
        txtNewMessage->paste();
    } else if (item == QStringLiteral("Delete")) {
        cursor.removeSelectedText();
        txtNewMessage->setTextCursor(cursor);
    } else if (item == QStringLiteral("Select All")) {
        txtNewMessage->selectAll();
    }
}

void frmSlackMessages::txtViewMessage_ConstructContextualMenu(QMenu& menu)
{
    menu.addAction(QStringLiteral("Copy"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select All"));
}

void frmSlackMessages::txtViewMessage_ContextualMenuItemSelected(const QString& item)
{
    if (item == QStringLiteral("Copy"))
        QGuiApplication::clipboard()->setText(SlackSelectedText(txtViewMessage));
    else if (item == QStringLiteral("Select All"))
        txtViewMessage->selectAll();
}
