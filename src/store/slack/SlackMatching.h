#pragma once
// Linking staff members to members of the Slack workspace: the staff list the
// matching window shows, the member IDs already taken, the members it lists
// and the writing of a person's staff.SlackID. No widgets: the window shows
// what these return.

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace SlackMatching {

// Staff kinds are below this StaffType; campers and camper-like kinds are at
// or above it.
constexpr qint64 kFirstCamperType = 10;

struct StaffEntry {
    qint64 StaffID = 0;
    QString EMail;
    QString SlackID;
    QString Text;     // as listed: "First Last (Nick)  *"
    qint64 Seq = 0;   // the row's Seq as read, for the write
};

// "First Last", " (Nick)" when the nickname is in use, "  *" when linked.
QString StaffText(const QString& firstname, const QString& lastname, const QString& nickname, bool useNickname,
                  const QString& slackId);

// The active staff (StaffType below 10) by first and last name; with
// missingOnly only those without a Slack ID. One query. False after a
// reported failure, entries then empty.
bool LoadStaff(bool missingOnly, std::vector<StaffEntry>& entries);

// Every Slack ID that some row of staff carries (staff and campers, active or
// not), in lower case. One query. False after a reported failure.
bool LoadUsedSlackIDs(QSet<QString>& used);

struct MemberEntry {
    QString ID;
    QString Text;
};

// The members to list: with missingOnly those whose ID (letter case ignored)
// is not in used; sorted by their text, letter case ignored, ties in the
// given order.
std::vector<MemberEntry> MembersToList(std::vector<MemberEntry> members, bool missingOnly,
                                       const QSet<QString>& used);

enum class LinkOutcome {
    Saved,    // written, Seq moved on, journalled
    Refused,  // no right, a value too long, the row gone or changed meanwhile: told
    Failed,   // a database failure: told
};

struct LinkResult {
    LinkOutcome Outcome = LinkOutcome::Failed;
    qint64 Seq = 0;  // the row's Seq after the write (Saved only)
};

// Writes slackId as the Slack ID of the person, whose row was read with seq,
// in one transaction with its journal row. Needs the update right. Any
// refusal or failure is told (after the transaction) and nothing is written.
// The member may be linked to somebody else as well: that is not checked.
LinkResult LinkSlackID(qint64 staffId, qint64 seq, const QString& slackId);

}  // namespace SlackMatching
