// The store side of the Slack matching window: its staff list, the member IDs
// already linked and the writing of a person's Slack ID.

#include "slack/SlackMatching.h"

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/GuardedSave.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"

#include <algorithm>

namespace SlackMatching {

namespace {

const QString kSlackMatchStaffTable = QStringLiteral("staff");

}  // namespace

// The nickname follows the full name and doesn't replace it: "Ann", "Lee", "Annie" with
// useNickname on and a Slack ID set gives "Ann Lee (Annie)  *". Only whether slackId is empty
// matters here, its value isn't shown.
QString StaffText(const QString& firstname, const QString& lastname, const QString& nickname, bool useNickname,
                  const QString& slackId)
{
    QString text = firstname + QLatin1Char(' ') + lastname;
    if (useNickname) text += QStringLiteral(" (") + nickname + QLatin1Char(')');
    if (!slackId.isEmpty()) text += QStringLiteral("  *");
    return text;
}

bool LoadStaff(bool missingOnly, std::vector<StaffEntry>& entries)
{
    // Cleared before the query, so a failed read can't leave the previous list on show.
    entries.clear();
    Data::RowSet rows;
    QString sql = QStringLiteral(
        "SELECT StaffID, EMail, Lastname, Firstname, Nickname, UseNickname, SlackID, Seq FROM staff"
        " WHERE StaffType<? AND Active<>0");
    // Added before the ORDER BY and without a placeholder, so the one bound value below serves
    // both forms of the query.
    if (missingOnly) sql += QStringLiteral(" AND SlackID=''");
    sql += QStringLiteral(" ORDER BY Firstname, Lastname, StaffID");
    // The bound is exclusive: with kFirstCamperType at 10, a row of StaffType 9 is listed and one
    // of 10 is not.
    if (!Data::SQLSelect(rows, sql, {Data::Id(kFirstCamperType)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        StaffEntry entry;
        entry.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        entry.EMail = ToUTF8(rows.Column(QStringLiteral("EMail")).StringValue()).trimmed();
        entry.SlackID = ToUTF8(rows.Column(QStringLiteral("SlackID")).StringValue());
        // Read in the same row as SlackID, so it stands for the state the user sees; LinkSlackID
        // needs this value to notice a change made since.
        entry.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
        entry.Text = StaffText(ToUTF8(rows.Column(QStringLiteral("Firstname")).StringValue()),
                               ToUTF8(rows.Column(QStringLiteral("Lastname")).StringValue()),
                               ToUTF8(rows.Column(QStringLiteral("Nickname")).StringValue()),
                               rows.Column(QStringLiteral("UseNickname")).BooleanValue(), entry.SlackID);
        entries.push_back(std::move(entry));
    }
    return true;
}

bool LoadUsedSlackIDs(QSet<QString>& used)
{
    used.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DISTINCT SlackID FROM staff WHERE SlackID<>''"))) return false;
    // DISTINCT may still return IDs that differ only in letter case; lowering them here merges
    // those in the set.
    for (; !rows.AfterLastRow(); rows.MoveNext())
        used.insert(ToUTF8(rows.Column(QStringLiteral("SlackID")).StringValue()).toLower());
    return true;
}

std::vector<MemberEntry> MembersToList(std::vector<MemberEntry> members, bool missingOnly, const QSet<QString>& used)
{
    // Only the member's side is lowered here, so used must already hold lower-case IDs, as
    // LoadUsedSlackIDs fills it.
    if (missingOnly)
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&used](const MemberEntry& member) { return used.contains(member.ID.toLower()); }),
                      members.end());
    std::stable_sort(members.begin(), members.end(), [](const MemberEntry& a, const MemberEntry& b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    return members;
}

LinkResult LinkSlackID(qint64 staffId, qint64 seq, const QString& slackId)
{
    // Starts out as Failed with Seq 0, so the failure branches below return it untouched.
    LinkResult result;
    if (!Data::UpdatePriv) {
        MessageBox(kIconStop, QStringLiteral("You are not allowed to change this record."), QString(), QString(),
                   QString(), QString(), 1);
        result.Outcome = LinkOutcome::Refused;
        return result;
    }
    // Checked before the guarded save begins, so a value that doesn't fit never reaches
    // SaveGuarded.
    switch (Data::CheckValuesFit(kSlackMatchStaffTable,
                                 {{QStringLiteral("SlackID"), slackId, QStringLiteral("Slack ID")}})) {
    case Data::FitResult::Fits: break;
    case Data::FitResult::Refused: result.Outcome = LinkOutcome::Refused; return result;
    case Data::FitResult::Failed: return result;
    }

    Data::GuardedSave save;
    save.ItemType = ItemType::Staff;
    save.Table = kSlackMatchStaffTable;
    save.KeyColumn = QStringLiteral("StaffID");
    save.Key = staffId;
    save.Seq = seq;
    // Holds slackId by reference, so save must not outlive this call. The name in the journal text
    // comes from the row handed in, not from the window's list.
    save.Build = [&slackId](const Data::RowSet& row, Data::GuardedRowChange& change, Data::SaveRefusal&) {
        change.Text = QStringLiteral("Updated ") + ToUTF8(row.Column(QStringLiteral("Firstname")).StringValue()) +
                      QLatin1Char(' ') + ToUTF8(row.Column(QStringLiteral("Lastname")).StringValue()) +
                      QStringLiteral("; Slack ID: ") + slackId;
        change.Values = {{QStringLiteral("SlackID"), slackId}};
        return true;
    };
    Data::SaveRefusal refusal;
    switch (Data::SaveGuarded(save, refusal)) {
    case Data::GuardedSaveResult::Saved:
        result.Outcome = LinkOutcome::Saved;
        // Lets the caller link again without reloading: a row read with Seq 7 is at 8 after this
        // write.
        result.Seq = seq + 1;
        break;
    case Data::GuardedSaveResult::Refused:
        // Shown only once SaveGuarded has returned, so no transaction waits on an open message
        // box.
        refusal.Show();
        result.Outcome = LinkOutcome::Refused;
        break;
    case Data::GuardedSaveResult::Failed: break;
    }
    return result;
}

}  // namespace SlackMatching
