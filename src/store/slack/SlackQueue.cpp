// The Slack message queue: the people and texts of a call are checked and the
// user told about each refusal first, then the call's rows go in together.

#include "slack/SlackQueue.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace Slack {

namespace {

using Data::Id;

// Staff types from this one on are campers and the camper-like kinds.
constexpr qint64 kFirstCamperType = 10;
// How much of a message a trace line shows.
constexpr qsizetype kTraceLength = 50;

// One row about to be queued.
struct QueuedRow {
    qint64 StaffID = 0;
    QString SlackID;
    QString Text;
};

// What a call decided: the rows to write and how many messages were refused.
struct Plan {
    std::vector<QueuedRow> Rows;
    qsizetype Refused = 0;
};

// The text cut to kMaxMessageLength characters (as the server counts them: a
// character outside the basic plane is one), the user told when it was cut.
QString Shortened(const QString& text)
{
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++characters) {
        if (characters == kMaxMessageLength) {
            const QString cut = text.left(i);
            MessageBox(kIconCaution, QStringLiteral("Truncating slack message to %1 characters").arg(kMaxMessageLength),
                       cut, QString(), QString(), QString(), 1);
            return cut;
        }
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    }
    return text;
}

// Rows are queued by a logged-in user only: a row of nobody is never sent.
bool QueueLoggedIn()
{
    if (Data::CurrentUserID != 0) return true;
    MessageBox(kIconStop, QStringLiteral("Nobody is logged in"), QString(), QString(), QString(), QString(), 1);
    return false;
}

void TellRefusedPerson(qint64 staffId)
{
    MessageBox(kIconCaution,
               QStringLiteral("Attempt to send Slack message to unknown or inactive Staff ID ") + QString::number(staffId),
               QString(), QString(), QString(), QString(), 1);
}

// Whether the message column holds the text (its length is already right; a
// character outside the column's character set is refused with a stop box).
Data::FitResult TextFits(const QString& text)
{
    return Data::CheckValuesFit(QStringLiteral("slackmsg"), {{QStringLiteral("Message"), text, QStringLiteral("Message")}});
}

// Runs the select once for each chunk of ids, "%IN%" standing for the chunk's
// marks, the staff type limit bound first. False after a reported failure.
bool SelectActiveStaff(const QString& sql, const QList<qint64>& ids, const std::function<void(Data::RowSet&)>& take)
{
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(ids))) {
        QVariantList params{Id(kFirstCamperType)};
        params += Batch::IdParams(chunk);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QString(sql).replace(QStringLiteral("%IN%"), Batch::Marks(chunk.size())), params))
            return false;
        take(rows);
    }
    return true;
}

// The Slack member ID of each active staff member among the people (an empty
// one for a member without one; nobody else is listed).
bool ReadStaffSlackIDs(const QList<qint64>& staffIds, QHash<qint64, QString>& slackIds)
{
    return SelectActiveStaff(
        QStringLiteral("SELECT StaffID, SlackID FROM staff WHERE Active<>0 AND StaffType<? AND StaffID IN (%IN%)"),
        staffIds, [&](Data::RowSet& rows) {
            for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
                slackIds.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                rows.Column(QStringLiteral("SlackID")).StringValue());
        });
}

// The active staff members of each bunk who have a Slack member ID, in the
// order of their StaffID.
bool ReadBunkRecipients(const QList<qint64>& bunkIds, QHash<qint64, std::vector<QueuedRow>>& recipients)
{
    return SelectActiveStaff(QStringLiteral("SELECT BunkID, StaffID, SlackID FROM staff WHERE Active<>0 AND "
                                            "StaffType<? AND BunkID IN (%IN%) ORDER BY BunkID, StaffID"),
                             bunkIds, [&](Data::RowSet& rows) {
                                 for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
                                     const QString slackId = rows.Column(QStringLiteral("SlackID")).StringValue();
                                     if (slackId.isEmpty()) continue;
                                     recipients[rows.Column(QStringLiteral("BunkID")).IntegerValue()].push_back(
                                         {rows.Column(QStringLiteral("StaffID")).IntegerValue(), slackId, QString()});
                                 }
                             });
}

// Writes the rows waiting to be sent, all of them in one transaction, queued
// by the current user at one moment. No message is shown while it is open: a
// failure has rolled it back before the user is told.
bool WriteRows(const std::vector<QueuedRow>& rows)
{
    if (rows.empty()) return true;
    const QString sentDate = Data::SQLDateTimeText(QDateTime::currentDateTime());
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const QueuedRow& row : rows) {
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Queueing Slack message: ") + row.Text.left(kTraceLength));
        values.push_back({Id(0), sentDate, Id(Data::CurrentUserID), Id(row.StaffID), row.SlackID, row.Text});
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    QList<qint64> keys;
    if (!Batch::InsertRowsWithKeys(ItemType::SlackMsg,
                                   {QStringLiteral("MsgStatus"), QStringLiteral("SentDate"),
                                    QStringLiteral("SentByUserID"), QStringLiteral("SentToStaffID"),
                                    QStringLiteral("SlackID"), QStringLiteral("Message")},
                                   values, keys))
        return false;
    Data::RecordsChanged(ItemType::SlackMsg, keys);
    return transaction.Commit();
}

// Checks every message to a person, telling the user about each refusal.
bool PlanStaffMessages(const QList<StaffMessage>& messages, Plan& plan)
{
    QList<qint64> staffIds;
    for (const StaffMessage& message : messages) staffIds << message.StaffID;
    QHash<qint64, QString> slackIds;
    if (!ReadStaffSlackIDs(staffIds, slackIds)) return false;
    for (const StaffMessage& message : messages) {
        const QString text = Shortened(message.Text);
        const QString slackId = slackIds.value(message.StaffID);
        if (slackId.isEmpty()) {
            TellRefusedPerson(message.StaffID);
            ++plan.Refused;
            continue;
        }
        const Data::FitResult fit = TextFits(text);
        if (fit == Data::FitResult::Failed) return false;
        if (fit == Data::FitResult::Refused) {
            ++plan.Refused;
            continue;
        }
        plan.Rows.push_back({message.StaffID, slackId, text});
    }
    return true;
}

// Checks every message to a bunk: its recipients are the bunk's active staff
// with a Slack member ID, the others passed over without a word.
bool PlanBunkMessages(const QList<BunkMessage>& messages, Plan& plan)
{
    QList<qint64> bunkIds;
    for (const BunkMessage& message : messages) bunkIds << message.BunkID;
    QHash<qint64, std::vector<QueuedRow>> recipients;
    if (!ReadBunkRecipients(bunkIds, recipients)) return false;
    for (const BunkMessage& message : messages) {
        const QString text = Shortened(message.Text);
        const auto bunk = recipients.constFind(message.BunkID);
        if (bunk == recipients.constEnd()) continue;
        const Data::FitResult fit = TextFits(text);
        if (fit == Data::FitResult::Failed) return false;
        if (fit == Data::FitResult::Refused) {
            ++plan.Refused;
            continue;
        }
        for (QueuedRow row : *bunk) {
            row.Text = text;
            plan.Rows.push_back(std::move(row));
        }
    }
    return true;
}

}  // namespace

bool QueueStaffMessage(qint64 staffId, const QString& text)
{
    Plan plan;
    return QueueLoggedIn() && PlanStaffMessages({{staffId, text}}, plan) && plan.Refused == 0 && WriteRows(plan.Rows);
}

bool QueueBunkMessage(qint64 bunkId, const QString& text)
{
    Plan plan;
    return QueueLoggedIn() && PlanBunkMessages({{bunkId, text}}, plan) && plan.Refused == 0 && WriteRows(plan.Rows);
}

bool QueueStaffMessages(const QList<StaffMessage>& messages)
{
    Plan plan;
    return QueueLoggedIn() && PlanStaffMessages(messages, plan) && WriteRows(plan.Rows);
}

bool QueueBunkMessages(const QList<BunkMessage>& messages)
{
    Plan plan;
    return QueueLoggedIn() && PlanBunkMessages(messages, plan) && WriteRows(plan.Rows);
}

bool QueueComposedMessage(const QList<Recipient>& recipients, const QString& text)
{
    const auto refuse = [](const QString& message) {
        MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
        return false;
    };
    if (recipients.isEmpty()) return refuse(QStringLiteral("No recipients"));
    if (text.isEmpty()) return refuse(QStringLiteral("No message"));
    if (text.toUcs4().size() > kMaxMessageLength) return refuse(QStringLiteral("Message is too long"));
    if (!QueueLoggedIn()) return false;
    for (const Recipient& recipient : recipients)
        if (recipient.StaffID <= 0 || recipient.SlackID.isEmpty()) {
            TellRefusedPerson(recipient.StaffID);
            return false;
        }
    const Data::FitResult fit = TextFits(text);
    if (fit != Data::FitResult::Fits) return false;
    std::vector<QueuedRow> rows;
    rows.reserve(recipients.size());
    for (const Recipient& recipient : recipients) rows.push_back({recipient.StaffID, recipient.SlackID, text});
    return WriteRows(rows);
}

}  // namespace Slack
