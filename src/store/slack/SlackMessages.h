#pragma once
// What the Slack messages window reads and writes besides sending: the list
// of the messages its user queued today, the recipients a message goes to
// (staff picked by hand, or the counselors and unit leaders of campers), the
// reactions read back from Slack.
//
// No widgets, no questions: a failed query has been reported by the SQL
// routines and the routine gives false. Writes move Seq and name the user
// (no change-journal rows, as for every write of the queue); they need a
// login and change nothing without one.

#include "slack/SlackSender.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace Slack {

// ---- Today's messages ------------------------------------------------------------

struct ListedMessage {
    qint64 MessageID = 0;
    qint64 Seq = 0;
    qint64 Status = MsgStatus::Waiting;
    // At 1 for longer than a post can await its answer: not known whether sent.
    bool Unanswered = false;
    QDateTime SentDate;
    QString To;          // the recipient's display text (empty when the person is gone)
    QString Message;
    QString Reactions;   // one reaction name per line, each line ended
};

// The messages the user queued since the day's midnight, and those of earlier
// days still at 1 (so that no message not known whether sent is out of
// sight), oldest first, with the recipients' names read in the same query.
bool TodaysMessages(qint64 userId, const QDate& day, std::vector<ListedMessage>& messages);
// What the list shows for a message: "Waiting", "Sending", "Not known whether
// sent" (Unanswered), or the time it was queued once it is posted.
QString SentText(const ListedMessage& message);
QString NotKnownText();
// The list's sort key of a message (SQL date-time text): the time it was
// queued once posted; 2000-01-01 00:00:00 before that, so that messages not
// yet posted sort before every posted one.
QString SentSortKey(const ListedMessage& message);

// ---- Recipients --------------------------------------------------------------------

struct MessageRecipient {
    qint64 StaffID = 0;
    QString Name;      // the person's display text
    QString SlackID;   // never empty
};

// The people among staffIds who have a Slack member ID, in the order given,
// each once; the others are left out.
bool StaffRecipients(const QList<qint64>& staffIds, std::vector<MessageRecipient>& recipients);
// The people a message about each camper goes to: the bunk counselors of the
// camper's bunk, then the leader and assistant leader of the camper's unit,
// who have a Slack member ID, each once. A camper without a bunk brings no
// counselors and one without a unit no leaders (never those of "bunk 0"); a
// camper who brings nobody has no entry.
bool CampersRecipients(const QList<qint64>& camperIds, QHash<qint64, std::vector<MessageRecipient>>& recipients);

// The recipients header of a message: "[To: " + the names joined by ", " + "]".
QString RecipientsHeader(const QStringList& names);
// The text with its recipients header taken away, when it begins with one
// ("[To:" in any letter case, up to its first "]", and the line end after it).
QString WithoutRecipientsHeader(const QString& text);
// The text under a new header for the names (none for fewer than two), the
// text kept under it: what is left of the text without its old header.
QString WithRecipientsHeader(const QString& text, const QStringList& names);

// ---- Reactions ---------------------------------------------------------------------

// Marks the user's posted messages among messageIds (at 2, or at 12 or 13
// from an update that stopped) as wanting their reactions read (12), in one
// statement. marked: how many were marked.
bool MarkReactionsWanted(const QList<qint64>& messageIds, int* marked = nullptr);

struct ReactionsRequest {
    qint64 MessageID = 0;
    qint64 Seq = 0;  // the message's Seq once claimed: the reply is stored only over it
    QString Channel;
    QString TimeStamp;
};
enum class ReactionsClaim { Claimed, NoneLeft, Failed };
// Takes the user's oldest message marked 12 (of any day) for a reactions read:
// it moves to 13 only when it is still at 12 with the Seq read, so two
// windows never read one message at once.
ReactionsClaim ClaimReactionsRequest(ReactionsRequest& request);
enum class ReactionsStored {
    Stored,   // the names stored, the message back at 2
    Changed,  // the message is gone or no longer as claimed (status or Seq): nothing written
    Refused,  // a name the column cannot hold: the message back at 2 with its reactions as they were
    Failed,   // a query failed (reported), or nobody is logged in
};
// The reactions read for a claimed message (still at 13 with the claim's
// Seq): the names stored one per line, as many whole names as the column
// holds, and the message back at 2. Refused sets refusal to the text that
// tells the user which field could not hold it.
ReactionsStored StoreReactions(qint64 messageId, qint64 seq, const QStringList& names, QString* refusal = nullptr);
// The read failed: the message (still at 13 with the claim's Seq) goes back
// to 2 with its reactions as they were.
bool ReactionsReadFailed(qint64 messageId, qint64 seq);
// The reactions text for the names, one per line, each line ended.
QString ReactionsText(const QStringList& names);

}  // namespace Slack
