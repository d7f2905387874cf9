// Posting the queued messages of the logged-in user, one at a time.

#include "slack/SlackSender.h"

namespace Slack {

ClaimResult ClaimNextMessage(qint64, ClaimedMessage&) { return ClaimResult::Failed; }
bool ConfirmPosted(qint64, const MessageResponse&) { return false; }
bool ReleaseUnposted(qint64) { return false; }
bool SurelyNotPosted(qint64, const QString&) { return false; }

Sender::Sender(Connector& connector, QObject* parent) : QObject(parent), connector_(connector) {}

Sender::Step Sender::SendNext() { return Step::Failed; }

void Sender::Answered() {}

}  // namespace Slack
