#pragma once
// Posting the queued messages of the logged-in user, one at a time and oldest
// first, through a Slack messages window's connector. Widget-free: the window
// keeps its one outstanding request (a post or a reactions read) and calls
// Step when nothing is outstanding; the sender writes the row's state and
// tells the window how the post ended.
//
// The row's MsgStatus:
//   0 -> 1  claimed by Step with UPDATE ... WHERE MessageID=? AND MsgStatus=0,
//           so two connections never post one row: the post goes out only
//           when this connection changed the row.
//   1 -> 2  Slack confirmed the post (channel and time stamp stored).
//   1 -> 0  Slack surely did not post it: still rate limited, a rejected
//           token, no connection, Slack not set up. It waits for the next step.
//   stays 1 after a time-out, a broken connection, a status other than 200, a
//           refusal such as channel_not_found or is_archived, or a reply that
//           could not be read: Slack may have posted it, so it is never
//           posted again by the program. The user sees it as "not known
//           whether sent" and decides:
//   1 -> 0  SendAgain, guarded by the row's status and Seq;
//   1 -> gone  DropUnknown, guarded the same way.
// Every change moves Seq on and stamps UpdateBy and UpdateDate.
//
// An outage: a post that got no answer at all (a time-out, a dropped
// connection) stops the sender. Its later steps post nothing; each sends
// auth.test instead, and only when that is answered does the sender go on
// (Resumed), so an outage leaves one row not known, never one per row.

#include "slack/SlackConnector.h"
#include "slack/SlackRecords.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace Slack {

// The codes of slackmsg.MsgStatus.
namespace MsgStatus {
constexpr int Waiting = 0;
constexpr int Sending = 1;
constexpr int Posted = 2;
constexpr int ReactionsQueued = 12;
constexpr int ReactionsRequested = 13;
}  // namespace MsgStatus

// A waiting row taken for posting.
struct ClaimedMessage {
    qint64 MessageID = 0;
    QString SlackID;
    QString Message;
};

enum class ClaimResult {
    Claimed,      // the row is now at 1 and this connection changed it
    NoneWaiting,  // the user has no row at 0
    Failed,       // a query failed (reported)
};

// Claims the oldest waiting row queued by the user (of any day): moves it from
// 0 to 1 only while it is still at 0, and takes the next one when another
// connection claimed it first.
ClaimResult ClaimNextMessage(qint64 userId, ClaimedMessage& claimed);
// Test seam: called in a claim between finding the oldest waiting row and
// claiming it, with its key, so that a test can let another connection claim
// it first. An empty function removes it.
void SetBeforeClaimHook(std::function<void(qint64 messageId)> hook);
// The confirmation: a row at 1 goes to 2 with Slack's channel and time stamp.
// True when written, also when the row is gone or no longer at 1 (nothing to do).
bool ConfirmPosted(qint64 messageId, const MessageResponse& reply);
// A row at 1 back to 0, for a post Slack surely did not take.
bool ReleaseUnposted(qint64 messageId);
// Whether an APIError code and text mean that Slack surely did not post.
bool SurelyNotPosted(qint64 code, const QString& text);
// Whether an APIError code means that the request got no answer at all
// (time-out, connection closed or reset before the answer).
bool Unanswered(qint64 code);

// How long a row may stay at 1 while its post can still be answered on some
// computer (LongestAnswerSeconds). A row at 1 for longer is not known whether
// sent; the window that saw its post end without an answer shows it so at
// once.
int UnansweredAfterSeconds();

enum class DecisionResult {
    Done,     // the row was changed as asked
    Changed,  // the row is no longer as listed (another computer decided, or the answer came): nothing written
    Failed,   // a query failed (reported), or nobody is logged in
};
// A row not known whether sent, of the user, still at 1 with the Seq listed:
// back to 0, to be posted again by the next step.
DecisionResult SendAgain(qint64 messageId, qint64 seq);
// The same row removed from the queue: it is not posted again.
DecisionResult DropUnknown(qint64 messageId, qint64 seq);

class Sender : public QObject {
    Q_OBJECT

public:
    // Posts through the connector, which the caller owns and which outlives
    // the sender. The sender listens only to the answers of its own posts.
    explicit Sender(Connector& connector, QObject* parent = nullptr);

    enum class Step {
        Posting,      // a row was claimed and its post sent: Posting() holds its key
        NoneWaiting,  // nothing left to send
        Busy,         // a post of this sender still awaits its answer
        NotLoggedIn,  // nobody is logged in: nothing is sent
        Failed,       // a query failed (reported); the next step tries again
        Probing,      // stopped by an unanswered post: auth.test went out instead of a post
    };
    // The sending step: claims the oldest waiting row of Data::CurrentUserID
    // and posts it to the row's Slack ID as the user.
    Step SendNext();

    // The key of the row whose post awaits its answer, 0 when none.
    qint64 Posting() const { return postingId_; }
    // Whether an unanswered post stopped the sending (until Slack answers
    // again), and whether its auth.test is out.
    bool Stopped() const { return stopped_; }
    bool Probing() const { return probe_ != 0; }

signals:
    // Slack confirmed the post; the row is at 2.
    void Posted(qint64 messageId, const Slack::MessageResponse& reply);
    // The post failed; the row is back at 0 when rowFreed, else it stays at 1.
    // The text is the connector's (Slack's error code or a short reason).
    void PostFailed(qint64 messageId, qint64 code, const QString& text, bool rowFreed);
    // Slack refused the token while posting; the row is back at 0. The
    // connector raises its AuthResponse for the same answer (with "ok"
    // false), so a window that stops on a refused AuthResponse stops here
    // too; this signal only ends the post.
    void TokenRejected(qint64 messageId);
    // Slack answered again after an unanswered post: the sending goes on.
    void Resumed();

private:
    // Whether the signal being raised answers this sender's post.
    bool Mine() const;
    // Forgets the post; its row's key.
    qint64 Release();

    Connector& connector_;
    qint64 postingId_ = 0;
    RequestId request_ = 0;
    bool stopped_ = false;
    RequestId probe_ = 0;
};

}  // namespace Slack
