#pragma once
// The Slack messages window: the messages the user queued today with their
// reactions (first panel), a new message with its recipients (second panel),
// and the posting of the user's queued messages while it is open.
//
// The window keeps at most one Slack request outstanding, a post or a
// reactions read (MessageID); each answer frees it and starts the next
// request of its chain, and a press or a tick that finds it taken is carried
// out once it is free. A tick with nothing to send only refreshes the list
// and enables Send; only the end of the window's own Send empties the
// message. A post that got no answer at all stops the sending (told once)
// until Slack answers again; its row is listed as "Not known whether sent",
// and the user sends it again or drops it (Send Again, Drop), each only
// while the row is still as listed. Reads and writes go through the store
// (slack/SlackMessages.h, the queue and the sender); Slack through the
// window's own connector.

#include "slack/SlackConnector.h"
#include "ui/controls/Form.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace Slack {
class Sender;
struct MessageResponse;
}  // namespace Slack

class frmSlackMessages : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, created on first use (not shown).
    static frmSlackMessages* Instance();
    // The open window, or nullptr.
    static frmSlackMessages* OpenInstance();
    static const FormDesign& DesignTable();
    static void RegisterOpener();
    ~frmSlackMessages() override;

    // The period of timSlack for windows made from now on (tests shorten or
    // stop it: 0 leaves the timer stopped).
    static constexpr int kSlackTimerPeriod = 15000;
    static void SetTimerPeriod(int milliseconds);

    // Where the hidden values sit: the row's key on column 0 of a row, the
    // "Sent" sort key on column 0, the reactions on column 2; a recipient's
    // StaffID and Slack member ID.
    static constexpr int kRowKeyRole = Qt::UserRole;
    static constexpr int kCellTagRole = Qt::UserRole + 1;
    static constexpr int kStaffIdRole = Qt::UserRole;
    static constexpr int kSlackIdRole = Qt::UserRole + 1;
    // On column 0 of a row: its Seq as listed, and whether it is not known
    // whether sent (a row left at 1 without an answer).
    static constexpr int kSeqRole = Qt::UserRole + 2;
    static constexpr int kNotKnownRole = Qt::UserRole + 3;

    QPushButton* cmdClose = nullptr;
    Slack::Connector* SlackConnector = nullptr;
    QTabWidget* tabMessages = nullptr;
    QTreeWidget* lstMessages = nullptr;
    QPushButton* cmdToStaff = nullptr;
    QListWidget* lstTo = nullptr;
    QPushButton* cmdRemoveTo = nullptr;
    QPushButton* cmdToCamper = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblAdd = nullptr;
    QPushButton* cmdSend = nullptr;
    QPlainTextEdit* txtNewMessage = nullptr;
    QLabel* lblMsgLength = nullptr;
    QPlainTextEdit* txtViewMessage = nullptr;
    QPushButton* cmdReaction = nullptr;
    QPushButton* cmdSendAgain = nullptr;
    QPushButton* cmdDrop = nullptr;
    QTimer* timSlack = nullptr;

    // False once Slack refused the token or Slack is not set up: the window
    // then sends nothing more.
    bool AuthOK = true;
    // The row whose request awaits Slack's answer, 0 when none.
    qint64 MessageID = 0;

    void cmdClose_Pressed();
    void SlackConnector_APIError(qint64 code, const QString& text);
    void SlackConnector_AuthResponse(const QJsonObject& reply);
    void SlackConnector_ReactionsResponse(const QStringList& names);
    void Sender_Posted(qint64 messageId, const Slack::MessageResponse& reply);
    void Sender_PostFailed(qint64 messageId, qint64 code, const QString& text, bool rowFreed);
    void Sender_TokenRejected(qint64 messageId);
    void Sender_Resumed();
    // The chosen message, not known whether sent, goes into the queue again
    // or is dropped; either only while it is as listed (status and Seq).
    void cmdSendAgain_Pressed();
    void cmdDrop_Pressed();
    void tabMessages_PanelChanged(int index);
    void lstMessages_SelectionChanged();
    void cmdToStaff_Pressed();
    void cmdRemoveTo_Pressed();
    void cmdToCamper_Pressed();
    void cmdSend_Pressed();
    void txtNewMessage_TextChanged();
    void txtNewMessage_ConstructContextualMenu(QMenu& menu);
    void txtNewMessage_ContextualMenuItemSelected(const QString& item);
    void txtViewMessage_ConstructContextualMenu(QMenu& menu);
    void txtViewMessage_ContextualMenuItemSelected(const QString& item);
    void cmdReaction_Pressed();
    void timSlack_Action();
    void Event_Opening();
    void Event_Closing();
    void Event_Activated();

    // Adds a recipient unless the person is listed already.
    void AddRecipient(qint64 staffId, const QString& name, const QString& slackId);
    void UpdateMessageList();
    void UpdateCC();
    // The sending step: posts the oldest waiting row of the user while no
    // request is outstanding; with none left ends the send.
    void MessageSender();
    // The reactions step: reads the reactions of the next marked message
    // while no request is outstanding; with none left ends the update.
    void RequestReactions();

    // Whether a Send press is being carried out (its recipients and text are
    // emptied when the queue is empty), and whether a reactions update runs.
    bool SendRunning() const { return sendRunning_; }
    bool ReactionsRunning() const { return reactionsRunning_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmSlackMessages(QWidget* parent = nullptr);
    void SizeListColumns();
    void EndOfSend();
    void EndOfReactions();
    void StopForRejectedToken();
    void DecideNotKnown(bool sendAgain);
    // The reactions request in flight is answered (or failed): its row is
    // settled by the caller and the slot freed.
    bool AnswersReactions() const;
    void ShowContextMenu(QPlainTextEdit* area, const QPoint& at);

    Slack::Sender* sender_ = nullptr;
    Slack::RequestId authRequest_ = 0;
    Slack::RequestId reactionsRequest_ = 0;
    bool sendRunning_ = false;
    bool reactionsRunning_ = false;
    QString reactionsFailure_;
    QString lastPostFailure_;
    // The posts of this window that ended without a known outcome, with the
    // row's Seq as first listed after it (-1 until then).
    QHash<qint64, qint64> unanswered_;
    qint64 reactionsSeq_ = 0;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool opened_ = false;
    bool closed_ = false;
    bool filling_ = false;

    friend class SingleWindow<frmSlackMessages>;
};
