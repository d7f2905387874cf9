// Posting the queued messages of the logged-in user, one at a time: the claim
// of a waiting row, its post, and the row's state after the answer.

#include "slack/SlackSender.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDateTime>

namespace Slack {

namespace {

using Data::Id;

// How much of a message a trace line shows.
constexpr qsizetype kSenderTraceLength = 50;
// How many rows a step tries when other connections keep claiming them first.
constexpr int kSenderClaimAttempts = 20;

// Moves one row from a status to another (only while it is still at the
// first), with the extra columns; the number of rows changed, -1 on a
// reported failure.
qint64 SenderMoveRow(qint64 messageId, int from, int to, const QStringList& columns = {},
                     const QVariantList& values = {})
{
    QString sql = QStringLiteral("UPDATE slackmsg SET MsgStatus=?");
    QVariantList params{Id(to)};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sql += QLatin1Char(',') + columns[i] + QStringLiteral("=?");
        params << values[i];
    }
    sql += QStringLiteral(",Seq=Seq+1,UpdateBy=?,UpdateDate=? WHERE MessageID=? AND MsgStatus=?");
    params << Id(Data::CurrentUserID) << Data::SQLDateTimeText(QDateTime::currentDateTime()) << Id(messageId)
           << Id(from);
    if (!Data::SQLExecute(sql, params)) return -1;
    const qint64 changed = Data::DB->AffectedRows();
    if (changed > 0) Data::RecordChanged(ItemType::SlackMsg, messageId);
    return changed;
}

std::function<void(qint64)>& SenderBeforeClaimHook()
{
    static std::function<void(qint64)> hook;
    return hook;
}

}  // namespace

void SetBeforeClaimHook(std::function<void(qint64 messageId)> hook) { SenderBeforeClaimHook() = std::move(hook); }

ClaimResult ClaimNextMessage(qint64 userId, ClaimedMessage& claimed)
{
    for (int attempt = 0; attempt < kSenderClaimAttempts; ++attempt) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT MessageID, SlackID, Message FROM slackmsg WHERE MsgStatus=? AND "
                                            "SentByUserID=? ORDER BY MessageID LIMIT 1"),
                             {Id(MsgStatus::Waiting), Id(userId)}))
            return ClaimResult::Failed;
        if (rows.AfterLastRow()) return ClaimResult::NoneWaiting;
        const qint64 messageId = rows.Column(QStringLiteral("MessageID")).IntegerValue();
        if (SenderBeforeClaimHook()) SenderBeforeClaimHook()(messageId);
        const qint64 changed = SenderMoveRow(messageId, MsgStatus::Waiting, MsgStatus::Sending);
        if (changed < 0) return ClaimResult::Failed;
        if (changed == 1) {
            claimed.MessageID = messageId;
            claimed.SlackID = rows.Column(QStringLiteral("SlackID")).StringValue();
            claimed.Message = rows.Column(QStringLiteral("Message")).StringValue();
            return ClaimResult::Claimed;
        }
        // Another connection claimed it between the select and the update.
    }
    return ClaimResult::NoneWaiting;
}

bool ConfirmPosted(qint64 messageId, const MessageResponse& reply)
{
    return SenderMoveRow(messageId, MsgStatus::Sending, MsgStatus::Posted,
                         {QStringLiteral("SlackChannel"), QStringLiteral("SlackTimestamp")},
                         {reply.Channel, reply.TimeStamp}) >= 0;
}

bool ReleaseUnposted(qint64 messageId)
{
    return SenderMoveRow(messageId, MsgStatus::Sending, MsgStatus::Waiting) >= 0;
}

bool SurelyNotPosted(qint64 code, const QString& text)
{
    if (code == kRateLimited || code == kNotConnected || code == kNotSetUp) return true;
    return code == kSlackError && IsTokenRejected(text);
}

bool Unanswered(qint64 code) { return code == kTimedOut || code == kTransportFailed; }

int UnansweredAfterSeconds() { return LongestAnswerSeconds(); }

namespace {

// Changes or removes a row of the user that is still at 1 with the Seq listed.
DecisionResult SenderDecide(const QString& sql, QVariantList params, qint64 messageId, qint64 seq)
{
    if (Data::CurrentUserID == 0) return DecisionResult::Failed;
    params << Id(messageId) << Id(MsgStatus::Sending) << Id(seq) << Id(Data::CurrentUserID);
    if (!Data::SQLExecute(sql + QStringLiteral(" WHERE MessageID=? AND MsgStatus=? AND Seq=? AND SentByUserID=?"),
                          params))
        return DecisionResult::Failed;
    if (Data::DB->AffectedRows() != 1) return DecisionResult::Changed;
    Data::RecordChanged(ItemType::SlackMsg, messageId);
    return DecisionResult::Done;
}

}  // namespace

DecisionResult SendAgain(qint64 messageId, qint64 seq)
{
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Sending Slack MessageID again: ") + QString::number(messageId));
    return SenderDecide(QStringLiteral("UPDATE slackmsg SET MsgStatus=?, Seq=Seq+1, UpdateBy=?, UpdateDate=?"),
                        {Id(MsgStatus::Waiting), Id(Data::CurrentUserID),
                         Data::SQLDateTimeText(QDateTime::currentDateTime())},
                        messageId, seq);
}

DecisionResult DropUnknown(qint64 messageId, qint64 seq)
{
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Dropping Slack MessageID ") + QString::number(messageId));
    return SenderDecide(QStringLiteral("DELETE FROM slackmsg"), {}, messageId, seq);
}

Sender::Sender(Connector& connector, QObject* parent) : QObject(parent), connector_(connector)
{
    connect(&connector_, &Connector::PostMessageResponse, this, [this](const MessageResponse& reply) {
        if (!Mine()) return;
        const qint64 messageId = Release();
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Confirming Slack MessageID ") + QString::number(messageId) +
                         QStringLiteral(": ") + reply.Message.left(kSenderTraceLength));
        ConfirmPosted(messageId, reply);
        emit Posted(messageId, reply);
    });
    connect(&connector_, &Connector::APIError, this, [this](qint64 code, const QString& text) {
        if (!Mine()) return;
        const qint64 messageId = Release();
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Slack API Error: ") + text);
        const bool freed = SurelyNotPosted(code, text) && ReleaseUnposted(messageId);
        // No answer at all: Slack may be out of reach; nothing more is
        // posted until it answers again.
        if (Unanswered(code)) stopped_ = true;
        emit PostFailed(messageId, code, text, freed);
    });
    // The answers to the auth.test of a stopped sender.
    connect(&connector_, &Connector::APIError, this, [this](qint64, const QString&) {
        if (probe_ != 0 && connector_.Replying() == probe_) probe_ = 0;
    });
    connect(&connector_, &Connector::AuthResponse, this, [this](const QJsonObject& reply) {
        if (probe_ != 0 && connector_.Replying() == probe_) {
            probe_ = 0;
            // A refused token is the window's to stop on; the sender stays stopped.
            if (!reply.value(QLatin1String("ok")).toBool()) return;
            stopped_ = false;
            if (Data::DebugInfo) Debug::Print(QStringLiteral("Slack answers again"));
            emit Resumed();
            return;
        }
        // Only a refused token answers a post with this.
        if (!Mine()) return;
        const qint64 messageId = Release();
        ReleaseUnposted(messageId);
        emit TokenRejected(messageId);
    });
}

Sender::Step Sender::SendNext()
{
    if (postingId_ != 0) {
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("MessageSender called with MessageID ") + QString::number(postingId_));
        return Step::Busy;
    }
    if (probe_ != 0) return Step::Busy;
    if (Data::CurrentUserID == 0) return Step::NotLoggedIn;
    if (stopped_) {
        // Whether Slack answers again, asked with a request that posts nothing.
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Slack did not answer: asking whether it answers again"));
        probe_ = connector_.AuthTest();
        return Step::Probing;
    }
    ClaimedMessage claimed;
    switch (ClaimNextMessage(Data::CurrentUserID, claimed)) {
    case ClaimResult::Failed:
        return Step::Failed;
    case ClaimResult::NoneWaiting:
        if (Data::DebugInfo) Debug::Print(QStringLiteral("No more Slack messages to send"));
        return Step::NoneWaiting;
    case ClaimResult::Claimed:
        break;
    }
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Sending Slack MessageID ") + QString::number(claimed.MessageID) +
                     QStringLiteral(": ") + claimed.Message.left(kSenderTraceLength));
    postingId_ = claimed.MessageID;
    request_ = connector_.PostMessage(claimed.SlackID, claimed.Message, true);
    return Step::Posting;
}

bool Sender::Mine() const { return request_ != 0 && connector_.Replying() == request_; }

qint64 Sender::Release()
{
    const qint64 messageId = postingId_;
    postingId_ = 0;
    request_ = 0;
    return messageId;
}

}  // namespace Slack
