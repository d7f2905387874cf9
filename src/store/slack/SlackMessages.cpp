// The Slack messages window's reads and writes apart from sending: today's
// list, recipients and the reactions moves.

#include "slack/SlackMessages.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QHash>
#include <QSet>

namespace Slack {

namespace {

using Data::Id;

// Campers and the camper-like kinds have a person type from this one on.
constexpr qint64 kSlackListFirstCamperType = 10;
// A bunk counselor.
constexpr qint64 kSlackBunkCounselorType = 1;
// The width of slackmsg.Reactions in characters.
constexpr qsizetype kSlackReactionsWidth = 255;
// The sort key of a message not posted yet.
const QString kSlackUnpostedSortKey = QStringLiteral("2000-01-01 00:00:00");

// The name columns of a person joined as s (bunk as b), as People::PersonName
// shows the person.
const QString kSlackPersonColumns = QStringLiteral(
    "s.StaffID AS PersonID, s.Firstname, s.Lastname, s.UseNickname, s.Nickname, s.StaffType, s.SlackID, "
    "b.`Name` AS BunkName");

// Expects the columns of kSlackPersonColumns in the current row. PersonID is NULL when a LEFT JOIN
// found no staff row, and the text is then empty.
QString SlackPersonText(const Data::RowSet& rows)
{
    if (rows.Column(QStringLiteral("PersonID")).IsNull()) return QString();
    QString text = People::NameFromParts(rows.Column(QStringLiteral("Firstname")).StringValue(),
                                         rows.Column(QStringLiteral("Lastname")).StringValue(),
                                         rows.Column(QStringLiteral("Nickname")).StringValue(),
                                         rows.Column(QStringLiteral("UseNickname")).IntegerValue() != 0);
    // A person of StaffType 10 or above gets the bunk's name added, as in "Ann Lee (Oak)"; one of
    // type 9 stays "Ann Lee".
    if (rows.Column(QStringLiteral("StaffType")).IntegerValue() >= kSlackListFirstCamperType)
        text += QStringLiteral(" (") + rows.Column(QStringLiteral("BunkName")).StringValue() + QLatin1Char(')');
    return text;
}

// Writes need a login: without one nothing is written and the trace says why.
bool SlackMayWrite(const QString& call)
{
    if (Data::CurrentUserID > 0) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without a login: ") + call);
    return false;
}

// The two values stand in the order of "UpdateBy=?, UpdateDate=?" in the updates below. Each
// caller must append them exactly where those two placeholders come, since binding goes by
// position.
QVariantList SlackWrittenBy()
{
    return {Id(Data::CurrentUserID), Data::SQLDateTimeText(QDateTime::currentDateTime())};
}

// The recipients of a query of kSlackPersonColumns, each person once and
// only with a Slack member ID.
void TakeSlackRecipients(Data::RowSet& rows, std::vector<MessageRecipient>& recipients, QSet<qint64>& seen)
{
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 id = rows.Column(QStringLiteral("PersonID")).IntegerValue();
        const QString slackId = rows.Column(QStringLiteral("SlackID")).StringValue();
        // The caller owns seen and passes the same set for every chunk, so a person is taken once
        // across the whole read and not just once per query.
        if (id <= 0 || slackId.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        recipients.push_back({id, SlackPersonText(rows), slackId});
    }
}

// The line end after a header, when the text goes on with one at `at`.
qsizetype SlackLineEndAt(const QString& text, qsizetype at)
{
    // The pair is tested first: taken as a single "\r" it would count 1 and leave the "\n" at the
    // start of the text. At or past the end of the text mid gives an empty string and the result
    // is 0.
    if (text.mid(at, 2) == QStringLiteral("\r\n")) return 2;
    if (at < text.size() && (text[at] == QLatin1Char('\n') || text[at] == QLatin1Char('\r'))) return 1;
    return 0;
}

// Queued and requested reactions count as posted, because a message enters those states only from
// one of these three and its SentDate still holds.
bool SlackIsPosted(qint64 status)
{
    return status == MsgStatus::Posted || status == MsgStatus::ReactionsQueued ||
           status == MsgStatus::ReactionsRequested;
}

}  // namespace

// ---------------------------------------------------------------- today's messages

bool TodaysMessages(qint64 userId, const QDate& day, std::vector<ListedMessage>& messages)
{
    messages.clear();
    Data::RowSet rows;
    // Values bind in the order of the text, so the two for Unanswered in the select list come
    // before those of the WHERE. Unanswered is true for a message still in Sending whose last
    // update is older than UnansweredAfterSeconds. Messages in Sending are listed whatever their
    // day, so one left over from an earlier day stays in view. The LEFT JOINs keep a message whose
    // recipient has no staff row.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT m.MessageID, m.Seq, m.MsgStatus, m.SentDate, m.Message, m.Reactions, "
                                        "(m.MsgStatus=? AND m.UpdateDate<?) AS Unanswered, ") +
                             kSlackPersonColumns +
                             QStringLiteral(" FROM slackmsg m LEFT JOIN staff s ON s.StaffID=m.SentToStaffID "
                                            "LEFT JOIN bunk b ON b.BunkID=s.BunkID "
                                            "WHERE m.SentByUserID=? AND (m.SentDate>=? OR m.MsgStatus=?) "
                                            "ORDER BY m.SentDate, m.MessageID"),
                         {Id(MsgStatus::Sending),
                          Data::SQLDateTimeText(QDateTime::currentDateTime().addSecs(-UnansweredAfterSeconds())),
                          Id(userId), day.toString(QStringLiteral("yyyy-MM-dd")), Id(MsgStatus::Sending)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        ListedMessage message;
        message.MessageID = rows.Column(QStringLiteral("MessageID")).IntegerValue();
        message.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
        message.Status = rows.Column(QStringLiteral("MsgStatus")).IntegerValue();
        message.Unanswered = rows.Column(QStringLiteral("Unanswered")).IntegerValue() != 0;
        message.SentDate = rows.Column(QStringLiteral("SentDate")).DateTimeValue();
        message.To = SlackPersonText(rows);
        message.Message = rows.Column(QStringLiteral("Message")).StringValue();
        message.Reactions = rows.Column(QStringLiteral("Reactions")).StringValue();
        messages.push_back(message);
    }
    return true;
}

// Works in two steps: the switch settles the states before posting, and whatever falls through is
// either posted, shown as its time, or an unknown code. Unanswered matters only in the Sending
// state.
QString SentText(const ListedMessage& message)
{
    switch (message.Status) {
    case MsgStatus::Waiting: return QStringLiteral("Waiting");
    case MsgStatus::Sending: return message.Unanswered ? NotKnownText() : QStringLiteral("Sending");
    default: break;
    }
    // A code the program never writes shows as a number.
    if (!SlackIsPosted(message.Status)) return QString::number(message.Status);
    return TimeText(message.SentDate);
}

QString NotKnownText() { return QStringLiteral("Not known whether sent"); }

QString SentSortKey(const ListedMessage& message)
{
    // Messages that aren't posted, or have no valid date, all share one early key. They therefore
    // sort together ahead of messages posted after that date, and in no set order among themselves
    // by this key alone.
    if (!SlackIsPosted(message.Status) || !message.SentDate.isValid()) return kSlackUnpostedSortKey;
    return Data::SQLDateTimeText(message.SentDate);
}

// ---------------------------------------------------------------- recipients

bool StaffRecipients(const QList<qint64>& staffIds, std::vector<MessageRecipient>& recipients)
{
    recipients.clear();
    // Rows come back in the order of the database and by chunk, so they are gathered here first
    // and put into the caller's order below. On a failed read recipients stays empty.
    std::vector<MessageRecipient> found;
    QSet<qint64> seen;
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT ") + kSlackPersonColumns +
                                     QStringLiteral(" FROM staff s LEFT JOIN bunk b ON b.BunkID=s.BunkID "
                                                    "WHERE s.StaffID IN (%IN%)"),
                                 staffIds, [&](Data::RowSet& rows) { TakeSlackRecipients(rows, found, seen); }))
        return false;
    // The map points into found, so found must not grow or be changed from here on: a reallocation
    // would leave the pointers dangling.
    QHash<qint64, const MessageRecipient*> byId;
    for (const MessageRecipient& recipient : found) byId.insert(recipient.StaffID, &recipient);
    QSet<qint64> added;
    // Walks the caller's list to keep its order. With IDs 5, 3, 5, 8 and no Slack ID for 8, the
    // result is 5, 3: the second 5 is in added and 8 has no entry in byId.
    for (qint64 id : staffIds) {
        const MessageRecipient* recipient = byId.value(id);
        if (!recipient || added.contains(id)) continue;
        added.insert(id);
        recipients.push_back(*recipient);
    }
    return true;
}

// Maps each camper to the linked people responsible for them. A camper for whom nobody is found
// gets no entry at all, not an empty list. After false, campers of earlier chunks may already be
// in the map, so its content counts only when the result is true.
bool CampersRecipients(const QList<qint64>& camperIds, QHash<qint64, std::vector<MessageRecipient>>& recipients)
{
    recipients.clear();
    // Counselors first, then the leader, then the assistant leader; a camper
    // without a bunk or a unit (0) brings nobody for it.
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(camperIds))) {
        const QString marks = Batch::Marks(chunk.size());
        // The chunk is bound twice because the same marks stand in both halves of the UNION. A
        // chunk of three campers gives seven values: the counselor type, three IDs, and the three
        // IDs again.
        QVariantList params{Id(kSlackBunkCounselorType)};
        params += Batch::IdParams(chunk);
        params += Batch::IdParams(chunk);
        Data::RowSet rows;
        // Part carries the rank: 0 for a bunk counselor, 1 for the unit's leader, 2 for the
        // assistant. The ORDER BY applies to the whole union, so each camper's rows arrive
        // together in that rank, with PersonID settling ties. UNION ALL keeps a person who holds
        // two of these roles as two rows; the loop below drops the second.
        if (!Data::SQLSelect(
                rows,
                QStringLiteral("SELECT c.StaffID AS CamperID, 0 AS Part, ") + kSlackPersonColumns +
                    QStringLiteral(" FROM staff c JOIN staff s ON s.BunkID=c.BunkID AND s.StaffType=? "
                                   "LEFT JOIN bunk b ON b.BunkID=s.BunkID WHERE c.StaffID IN (") +
                    marks +
                    QStringLiteral(") AND c.BunkID<>0 AND s.SlackID<>'' "
                                   "UNION ALL SELECT c.StaffID AS CamperID, "
                                   "CASE WHEN s.StaffID=u.LeaderStaffID THEN 1 ELSE 2 END AS Part, ") +
                    kSlackPersonColumns +
                    QStringLiteral(" FROM staff c JOIN unit u ON u.UnitID=c.UnitID "
                                   "JOIN staff s ON s.StaffID IN (u.LeaderStaffID, u.AsstLeaderStaffID) "
                                   "LEFT JOIN bunk b ON b.BunkID=s.BunkID WHERE c.StaffID IN (") +
                    marks +
                    QStringLiteral(") AND c.UnitID<>0 AND s.SlackID<>'' ORDER BY CamperID, Part, PersonID"),
                params))
            return false;
        // May start anew for each chunk, since Batch::Distinct lets a camper occur in one chunk
        // only.
        QHash<qint64, QSet<qint64>> seen;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 camper = rows.Column(QStringLiteral("CamperID")).IntegerValue();
            const qint64 id = rows.Column(QStringLiteral("PersonID")).IntegerValue();
            const QString slackId = rows.Column(QStringLiteral("SlackID")).StringValue();
            QSet<qint64>& ids = seen[camper];
            // Rows come by rank, so a person who is both counselor and unit leader is kept at the
            // counselor's place and skipped at the leader's.
            if (id <= 0 || slackId.isEmpty() || ids.contains(id)) continue;
            ids.insert(id);
            recipients[camper].push_back({id, SlackPersonText(rows), slackId});
        }
    }
    return true;
}

QString RecipientsHeader(const QStringList& names)
{
    return QStringLiteral("[To: ") + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Undoes RecipientsHeader along with one line end after it. In "[To: Ann, Bob]\r\nHi" the bracket
// is at 13 and the line end counts 2, so the text is taken from 16 on: "Hi". A text that opens
// with "[To:" but has no closing bracket is returned as it is.
QString WithoutRecipientsHeader(const QString& text)
{
    if (!text.startsWith(QStringLiteral("[To:"), Qt::CaseInsensitive)) return text;
    const qsizetype end = text.indexOf(QLatin1Char(']'));
    if (end < 0) return text;
    return text.mid(end + 1 + SlackLineEndAt(text, end + 1));
}

QString WithRecipientsHeader(const QString& text, const QStringList& names)
{
    // An existing header is removed first, so calling this again after the recipients change
    // replaces the header and doesn't stack a second one. With fewer than two names the old header
    // goes and no new one comes.
    const QString body = WithoutRecipientsHeader(text);
    if (names.size() < 2) return body;
    return RecipientsHeader(names) + Events::PlatformLineEnd() + body;
}

// ---------------------------------------------------------------- reactions

bool MarkReactionsWanted(const QList<qint64>& messageIds, int* marked)
{
    // Set before the first return, so the caller reads 0 after any refusal or failure.
    if (marked) *marked = 0;
    if (!SlackMayWrite(QStringLiteral("MarkReactionsWanted"))) return false;
    QList<qint64> changed;
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(messageIds))) {
        // The keys that will move, read first for the change feed.
        Data::RowSet rows;
        // These values belong to the shared WHERE text, in its order: user, three states, then the
        // chunk's keys. The SELECT uses them alone and the UPDATE after its own SET values.
        QVariantList params{Id(Data::CurrentUserID), Id(MsgStatus::Posted), Id(MsgStatus::ReactionsQueued),
                            Id(MsgStatus::ReactionsRequested)};
        params += Batch::IdParams(chunk);
        // One condition for both statements, so that the keys reported and the rows updated are
        // chosen by the same rule. Only the current user's own posted messages qualify. A message
        // already queued or requested is queued again and its Seq moves on, so an answer to the
        // earlier request no longer matches in StoreReactions.
        const QString where = QStringLiteral(" WHERE SentByUserID=? AND MsgStatus IN (?,?,?) AND MessageID IN (") +
                              Batch::Marks(chunk.size()) + QLatin1Char(')');
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT MessageID FROM slackmsg") + where, params)) return false;
        QList<qint64> keys;
        for (; !rows.AfterLastRow(); rows.MoveNext()) keys << rows.Column(QStringLiteral("MessageID")).IntegerValue();
        // Nothing in this chunk qualifies, so the update is spared; later chunks are still tried.
        if (keys.isEmpty()) continue;
        if (Data::DebugInfo)
            for (qint64 key : keys)
                Debug::Print(QStringLiteral("Queueing Slack Get Reaction Message ID ") + QString::number(key));
        // SET values first, WHERE values last: the state, the user and time of SlackWrittenBy,
        // then params. Changing the column order in the UPDATE means changing it here too.
        QVariantList update{Id(MsgStatus::ReactionsQueued)};
        update += SlackWrittenBy();
        update += params;
        if (!Data::SQLExecute(
                QStringLiteral("UPDATE slackmsg SET MsgStatus=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1") + where, update))
            return false;
        changed += keys;
    }
    if (marked) *marked = static_cast<int>(changed.size());
    // Told once for all chunks together, after the last update went through, and not at all when
    // no row qualified.
    if (!changed.isEmpty()) Data::RecordsChanged(ItemType::SlackMsg, changed);
    return true;
}

// Takes the current user's queued message with the lowest MessageID and moves it to
// ReactionsRequested. Reading and taking are separate statements, so the update repeats the state
// and Seq it read and counts only if it hit that row. On success the request carries what is
// needed to ask Slack and, later, to call StoreReactions or ReactionsReadFailed.
ReactionsClaim ClaimReactionsRequest(ReactionsRequest& request)
{
    request = {};
    if (!SlackMayWrite(QStringLiteral("ClaimReactionsRequest"))) return ReactionsClaim::Failed;
    // Another window of the user may take the oldest first: then the next one.
    for (;;) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT MessageID, Seq, SlackChannel, SlackTimestamp FROM slackmsg "
                                            "WHERE MsgStatus=? AND SentByUserID=? ORDER BY MessageID LIMIT 1"),
                             {Id(MsgStatus::ReactionsQueued), Id(Data::CurrentUserID)}))
            return ReactionsClaim::Failed;
        if (rows.AfterLastRow()) return ReactionsClaim::NoneLeft;
        const qint64 key = rows.Column(QStringLiteral("MessageID")).IntegerValue();
        const qint64 seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
        QVariantList params{Id(MsgStatus::ReactionsRequested)};
        params += SlackWrittenBy();
        params += QVariantList{Id(key), Id(MsgStatus::ReactionsQueued), Id(seq)};
        // Two windows may both read a message at Seq 4. The first update moves it to 5; the second
        // still asks for 4, changes no row and so can't claim the same message.
        if (!Data::SQLExecute(QStringLiteral("UPDATE slackmsg SET MsgStatus=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1 "
                                             "WHERE MessageID=? AND MsgStatus=? AND Seq=?"),
                              params))
            return ReactionsClaim::Failed;
        // The row was taken or changed in between, so the search starts over with a fresh read.
        // The loop ends with a claim, an empty queue or a failed statement.
        if (Data::DB->AffectedRows() != 1) continue;
        request.MessageID = key;
        // The Seq after the claim's own update, not the one read. The closing write compares
        // against it, so passing on the old value would make that write match nothing.
        request.Seq = seq + 1;
        request.Channel = rows.Column(QStringLiteral("SlackChannel")).StringValue();
        request.TimeStamp = rows.Column(QStringLiteral("SlackTimestamp")).StringValue();
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Requesting Slack Reactions for MessageID ") + QString::number(key));
        Data::RecordsChanged(ItemType::SlackMsg, {key});
        return ReactionsClaim::Claimed;
    }
}

// Puts each name on a line of its own and takes whole names only, as many as fit the column's 255
// characters. With names of 100 characters and a line end of two, two names make 204; a third
// would make 306, so the text stops there.
QString ReactionsText(const QStringList& names)
{
    const QString end = Events::PlatformLineEnd();
    QString text;
    for (const QString& name : names) {
        // Stops at the first name that doesn't fit, even if a later one is shorter, so the text
        // always holds the first names of the list in their order.
        if (text.size() + name.size() + end.size() > kSlackReactionsWidth) break;
        text += name + end;
    }
    return text;
}

// Closes a request opened by ClaimReactionsRequest, with the messageId and Seq it handed out. It
// writes only while the row is still in ReactionsRequested at that Seq. The stored text replaces
// the former one, so an empty list of names empties the column.
ReactionsStored StoreReactions(qint64 messageId, qint64 seq, const QStringList& names, QString* refusal)
{
    if (refusal) refusal->clear();
    if (!SlackMayWrite(QStringLiteral("StoreReactions"))) return ReactionsStored::Failed;
    const QString text = ReactionsText(names);
    // A name of characters the column cannot hold is told, not written.
    Data::Misfit misfit;
    switch (Data::CheckValueFits(QStringLiteral("slackmsg"), {QStringLiteral("Reactions"), text,
                                                             QStringLiteral("Reactions")},
                                 misfit)) {
    case Data::FitResult::Fits: break;
    case Data::FitResult::Failed: return ReactionsStored::Failed;
    case Data::FitResult::Refused:
        if (refusal) *refusal = misfit.Message;
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Slack Reactions for MessageID ") + QString::number(messageId) +
                         QStringLiteral(" not stored: ") + misfit.Message);
        // The message is put back to Posted so that it isn't left in ReactionsRequested with
        // nobody to finish it. If that write fails too the result is Failed, though refusal
        // already holds its text.
        if (!ReactionsReadFailed(messageId, seq)) return ReactionsStored::Failed;
        return ReactionsStored::Refused;
    }
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Confirming Slack Reactions for MessageID ") + QString::number(messageId));
    // Bound by position: new state and text, then user and time, then the three values of the
    // WHERE.
    QVariantList params{Id(MsgStatus::Posted), text};
    params += SlackWrittenBy();
    params << Id(messageId) << Id(MsgStatus::ReactionsRequested) << Id(seq);
    if (!Data::SQLExecute(QStringLiteral("UPDATE slackmsg SET MsgStatus=?, Reactions=?, UpdateBy=?, UpdateDate=?, "
                                         "Seq=Seq+1 WHERE MessageID=? AND MsgStatus=? AND Seq=?"),
                          params))
        return ReactionsStored::Failed;
    // No row matched: the message was queued again, finished or otherwise changed since the claim.
    // Nothing is written, and no change is announced.
    if (Data::DB->AffectedRows() != 1) return ReactionsStored::Changed;
    Data::RecordsChanged(ItemType::SlackMsg, {messageId});
    return ReactionsStored::Stored;
}

// Ends a claim without a result: the message goes back to Posted and its Reactions keep their
// former text. It isn't queued again, so a new try needs MarkReactionsWanted.
bool ReactionsReadFailed(qint64 messageId, qint64 seq)
{
    if (!SlackMayWrite(QStringLiteral("ReactionsReadFailed"))) return false;
    QVariantList params{Id(MsgStatus::Posted)};
    params += SlackWrittenBy();
    params << Id(messageId) << Id(MsgStatus::ReactionsRequested) << Id(seq);
    if (!Data::SQLExecute(QStringLiteral("UPDATE slackmsg SET MsgStatus=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1 "
                                         "WHERE MessageID=? AND MsgStatus=? AND Seq=?"),
                          params))
        return false;
    // A row that has moved on since the claim is no failure here: there is nothing left to put
    // back, so the result is still true and only the change notice is left out.
    if (Data::DB->AffectedRows() > 0) Data::RecordsChanged(ItemType::SlackMsg, {messageId});
    return true;
}

}  // namespace Slack
