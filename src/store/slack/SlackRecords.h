#pragma once
// What a Slack reply carries to the windows: the posted message and the
// members of the workspace. Plain values; the connector fills them from a
// reply and keeps nothing of them afterwards.

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace Slack {

// The result of posting a message.
struct MessageResponse {
    QString Channel;    // the channel the message went to (Slack's "channel")
    QString Message;    // the message as Slack stored it ("message"."text")
    QString TimeStamp;  // Slack's time stamp of the message ("ts"); with Channel it names the message
};

// One member of the workspace.
struct User {
    bool Deleted = false;
    QString ID;  // the member ID, stored as a person's Slack ID
    bool isAdmin = false;          // not read from replies
    bool IsOwner = false;          // not read from replies
    qint64 IsPrimaryOwner = 0;     // not read from replies
    QString Name;                  // the member's user name
    // The member's "profile" kept whole; absent only on a record no reply
    // filled (an empty profile in a reply gives an empty object).
    std::optional<QJsonObject> Profile;
};

}  // namespace Slack
