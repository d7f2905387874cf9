#pragma once
// The queue of Slack messages: a message to a staff member is a row of
// slackmsg waiting (MsgStatus 0) until a Slack messages window of the user
// who queued it sends it. Queuing posts nothing.
//
// Every question comes before the writing: the people are looked up and the
// user told about each one refused (and about a text cut to 255 characters),
// then every row of the call is written in one transaction, so a call leaves
// all its rows or none. A text the message column cannot hold (a character
// outside its character set) is refused like a person, with the stop box that
// names the field. Nothing is queued while nobody is logged in (a stop
// message says so): only the user who queued a row sends it. Call them
// outside a transaction.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Slack {

// The longest message a row holds, in characters.
constexpr int kMaxMessageLength = 255;

struct StaffMessage {
    qint64 StaffID = 0;
    QString Text;
};
struct BunkMessage {
    qint64 BunkID = 0;
    QString Text;
};

// One message to an active staff member. A person who is unknown, inactive, a
// camper or without a Slack member ID is refused with a caution naming the
// id, and nothing is written. True when the row was written.
bool QueueStaffMessage(qint64 staffId, const QString& text);
// One message to every active staff member of the bunk who has a Slack member
// ID (the others are passed over without a word). True when the bunk's rows
// were written, also when there was nobody to write for; false when its text
// was refused or a query or the writing failed.
bool QueueBunkMessage(qint64 bunkId, const QString& text);

// Several messages queued together: every person checked first (each refused
// one told, as QueueStaffMessage does), then every row of the call written in
// one transaction. True when the rows of the messages not refused were
// written (also when some or all were refused); false when a query or the
// writing failed, and then nothing is written.
bool QueueStaffMessages(const QList<StaffMessage>& messages);
bool QueueBunkMessages(const QList<BunkMessage>& messages);

// One recipient of a composed message: the person and the Slack member ID the
// message goes to.
struct Recipient {
    qint64 StaffID = 0;
    QString SlackID;
};
// The Slack messages window's Send: refuses with a stop message, in this
// order, no recipients ("No recipients"), an empty text ("No message"; blanks
// are a text) and a text over kMaxMessageLength characters ("Message is too
// long"; nothing is cut), and no logged-in user. Otherwise one waiting row per
// recipient, in the given order, all with one SentDate, written in one
// transaction. True when the rows were written.
bool QueueComposedMessage(const QList<Recipient>& recipients, const QString& text);

}  // namespace Slack
