// The Slack messages window's store: today's list with its names, who a
// message goes to, the recipients header and the reactions moves.

#include "data/Connection.h"
#include "data/DateTexts.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "slack/SlackMessages.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Slack;

// Holds the columns of one slackmsg row that the tests compare, read straight from the table after
// the Slack functions have run. The -1 defaults stand for a row that was not found, so a missing
// message cannot match a real status or Seq. Stored fills the members by position, so their order
// here must stay the same as the order of values there.
struct StoredMessage {
    qint64 Status = -1;
    QString Reactions;
    qint64 Seq = -1;
    qint64 UpdateBy = 0;
};

// Gives each test a logged-in user and short ways to insert staff and messages. The functions
// under test work for Data::CurrentUserID, so messages are inserted under kUser by default and
// under kUser + 1 where they must be ignored.
class SlackMessagesStore : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = kUser;
    }

    static constexpr qint64 kUser = 7;

    // Type 1 is a bunk counselor, 3 is used for unit leaders and 14 for campers. A bunk or unit of
    // 0 means none.
    static qint64 Person(const char* first, const char* slackId, qint64 type = 1, qint64 bunk = 0, qint64 unit = 0,
                         qint64 active = 1)
    {
        return TestDB::InsertRecord(ItemType::Staff, {{"Firstname", first},
                                                      {"Lastname", "Doe"},
                                                      {"SlackID", slackId},
                                                      {"StaffType", type},
                                                      {"BunkID", bunk},
                                                      {"UnitID", unit},
                                                      {"Active", active}});
    }

    // Inserts a message directly in the status asked for, without passing through the earlier
    // ones. Slack ID and channel are fixed, and the timestamp is built from the recipient: staff 5
    // gives "5.1".
    static qint64 Message(qint64 status, qint64 to, const QDateTime& sent, qint64 by = kUser,
                          const char* text = "Hello", const char* reactions = "")
    {
        return TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", status},
                                                         {"SentDate", Data::SQLDateTimeText(sent)},
                                                         {"SentByUserID", by},
                                                         {"SentToStaffID", to},
                                                         {"SlackID", "U1"},
                                                         {"SlackChannel", "D1"},
                                                         {"SlackTimestamp", QString::number(to) + ".1"},
                                                         {"Message", text},
                                                         {"Reactions", reactions}});
    }

    static StoredMessage Stored(qint64 id)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg WHERE MessageID=?"), {Data::Id(id)}));
        // An empty brace list yields the -1 defaults of StoredMessage.
        if (rows.AfterLastRow()) return {};
        return {rows.Column("MsgStatus").IntegerValue(), rows.Column("Reactions").StringValue(),
                rows.Column("Seq").IntegerValue(), rows.Column("UpdateBy").IntegerValue()};
    }

    static std::vector<qint64> Statuses(const std::vector<qint64>& ids)
    {
        std::vector<qint64> statuses;
        for (qint64 id : ids) statuses.push_back(Stored(id).Status);
        return statuses;
    }

    // Keeps the order of the recipients, because the tests check the order as well as the people.
    static std::vector<qint64> Ids(const std::vector<MessageRecipient>& recipients)
    {
        std::vector<qint64> ids;
        for (const MessageRecipient& recipient : recipients) ids.push_back(recipient.StaffID);
        return ids;
    }

    static QDateTime Today(int hour, int minute = 0) { return QDateTime(QDate::currentDate(), QTime(hour, minute)); }
};

TEST_F(SlackMessagesStore, TodaysListHoldsTheUsersMessagesSinceMidnightWithNamesAndTheirSentTexts)
{
    const qint64 bunk = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Pines"}});
    const qint64 ann = Person("Ann", "UA");
    // With UseNickname set, the list puts the nickname first and the full name in brackets: "Bob
    // (Robert Roe)".
    const qint64 nick = TestDB::InsertRecord(
        ItemType::Staff, {{"Firstname", "Robert"}, {"Lastname", "Roe"}, {"Nickname", "Bob"}, {"UseNickname", 1}});
    // A camper is listed with the name of the bunk behind the name.
    const qint64 camper = Person("Cal", "", 14, bunk);
    const qint64 posted = Message(MsgStatus::Posted, ann, Today(0, 5), kUser, "First", "thumbsup\n");
    const qint64 waiting = Message(MsgStatus::Waiting, nick, Today(0, 10));
    const qint64 sending = Message(MsgStatus::Sending, camper, Today(0, 20));
    // No staff row has this key. The message must still be listed, with an empty name, and it
    // shows its time because a message whose reactions are being read has already been posted.
    const qint64 gone = Message(MsgStatus::ReactionsRequested, 999999, Today(0, 30));
    Message(MsgStatus::Posted, ann, Today(0, 1).addDays(-1));  // yesterday
    Message(MsgStatus::Posted, ann, Today(0, 6), kUser + 1);   // another user's

    std::vector<ListedMessage> list;
    ASSERT_TRUE(TodaysMessages(kUser, QDate::currentDate(), list));
    // Must hold before the loop below, which walks the list and indexes the four expected rows
    // with the same counter.
    ASSERT_EQ(list.size(), 4u);
    struct Expected {
        qint64 Id;
        QString To, Sent, Key;
    };
    // Messages not yet posted show a word instead of a time, and share a fixed sort key from the
    // year 2000, which as text sorts before any of today's times.
    const Expected expected[] = {
        {posted, "Ann Doe", TimeText(Today(0, 5)), Data::SQLDateTimeText(Today(0, 5))},
        {waiting, "Bob (Robert Roe)", "Waiting", "2000-01-01 00:00:00"},
        {sending, "Cal Doe (Pines)", "Sending", "2000-01-01 00:00:00"},
        {gone, "", TimeText(Today(0, 30)), Data::SQLDateTimeText(Today(0, 30))},
    };
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].MessageID, expected[i].Id);
        EXPECT_EQ(list[i].To, expected[i].To);
        EXPECT_EQ(SentText(list[i]), expected[i].Sent);
        EXPECT_EQ(SentSortKey(list[i]), expected[i].Key);
    }
    EXPECT_EQ(list[0].Message, "First");
    EXPECT_EQ(list[0].Reactions, "thumbsup\n");
}

TEST_F(SlackMessagesStore, ARowLeftSendingLongerThanAnyAnswerTakesIsListedAsNotKnownWhateverItsDay)
{
    const qint64 ann = Person("Ann", "UA");
    const QDateTime now = QDateTime::currentDateTime();
    // Inserts a message stuck in Sending and then sets its UpdateDate back by the given seconds.
    // The age is counted from UpdateDate, not SentDate: the recent row below was sent at 00:03 but
    // still reads "Sending", as its last update is two seconds old.
    const auto sendingSince = [&](const QDateTime& sent, qint64 secondsAgo) {
        const qint64 id = Message(MsgStatus::Sending, ann, sent);
        EXPECT_TRUE(TestDB::SetColumns(ItemType::SlackMsg, id,
                                       {{"UpdateDate", Data::SQLDateTimeText(now.addSecs(-secondsAgo))}}));
        return id;
    };
    // 7 * 86400 is a full week in seconds. The row is listed although it is not from today, so
    // that a message with an unknown fate does not vanish at midnight.
    const qint64 lastWeek = sendingSince(Today(0, 1).addDays(-7), 7 * 86400);
    // Five seconds past the limit, so this one has changed from "Sending" to not known, though it
    // is from today.
    const qint64 stale = sendingSince(Today(0, 2), LongestAnswerSeconds() + 5);
    const qint64 recent = sendingSince(Today(0, 3), 2);
    Message(MsgStatus::Posted, ann, Today(0, 1).addDays(-7));  // posted last week: not listed

    std::vector<ListedMessage> list;
    ASSERT_TRUE(TodaysMessages(kUser, QDate::currentDate(), list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].MessageID, lastWeek);
    EXPECT_EQ(list[1].MessageID, stale);
    EXPECT_EQ(list[2].MessageID, recent);
    EXPECT_EQ(SentText(list[0]), "Not known whether sent");
    EXPECT_EQ(SentText(list[1]), "Not known whether sent");
    EXPECT_EQ(SentText(list[2]), "Sending");
    // The listed Seq is the current one, including the rise caused by setting UpdateDate.
    EXPECT_EQ(list[1].Seq, Stored(stale).Seq);
    // A message of unknown fate keeps the sort key of an unsent one, not that of its SentDate.
    EXPECT_EQ(SentSortKey(list[0]), "2000-01-01 00:00:00");
}

TEST_F(SlackMessagesStore, StaffRecipientsKeepTheOrderGivenEachOnceAndOnlyWithASlackID)
{
    const qint64 ann = Person("Ann", "UA");
    const qint64 ben = Person("Ben", "UB");
    const qint64 none = Person("Nia", "");
    std::vector<MessageRecipient> to;
    // Ben is given first although his key is higher, and again later; only his first place counts.
    // Nia has no Slack ID and 999999 has no row, so both are dropped without making the call fail.
    ASSERT_TRUE(StaffRecipients({ben, none, ann, ben, 999999}, to));
    EXPECT_EQ(Ids(to), (std::vector<qint64>{ben, ann}));
    EXPECT_EQ(to[0].Name, "Ben Doe");
    EXPECT_EQ(to[0].SlackID, "UB");
}

TEST_F(SlackMessagesStore, ACamperBringsTheBunksCounselorsAndTheUnitsLeadersButNothingOfBunkOrUnitZero)
{
    const qint64 bunk = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Pines"}});
    const qint64 otherBunk = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Oaks"}});
    const qint64 counselor = Person("Cy", "UC", 1, bunk);
    const qint64 resting = Person("Ida", "UI", 1, bunk, 0, 0);    // inactive: still a counselor
    Person("Noel", "", 1, bunk);                                   // no Slack ID
    Person("Ola", "UO", 2, bunk);                                  // not a bunk counselor
    Person("Pat", "UP", 1, otherBunk);
    Person("Zed", "UZ", 1, 0);                                     // a counselor of "bunk 0"
    // Leaders are found through the unit's two leader columns, not through a bunk or unit on their
    // own rows, which stay 0.
    const qint64 leader = Person("Lea", "UL", 3);
    const qint64 assistant = Person("Ash", "UH", 3);
    const qint64 unit = TestDB::InsertRecord(ItemType::Unit,
                                             {{"Name", "Seniors"}, {"LeaderStaffID", leader}, {"AsstLeaderStaffID", assistant}});
    // A leader who is also the bunk's counselor comes once.
    const qint64 both = TestDB::InsertRecord(ItemType::Unit,
                                             {{"Name", "Juniors"}, {"LeaderStaffID", counselor}, {"AsstLeaderStaffID", 0}});
    // None of the campers below belongs to this unit, so Una must not appear in any result.
    TestDB::InsertRecord(ItemType::Unit, {{"Name", "None"}, {"LeaderStaffID", Person("Una", "UU", 3)}});

    struct Case {
        const char* Name;
        qint64 Bunk, Unit;
        std::vector<qint64> Expected;
    };
    // The bunk's counselors come first, then the leader, then the assistant. In the last case the
    // leader is the counselor Cy, already in the list, and the assistant is 0, so the unit adds
    // nobody.
    const Case cases[] = {
        {"bunk and unit", bunk, unit, {counselor, resting, leader, assistant}},
        {"bunk only", bunk, 0, {counselor, resting}},
        {"unit only", 0, unit, {leader, assistant}},
        {"neither", 0, 0, {}},
        {"leader also counselor", bunk, both, {counselor, resting}},
    };
    // All the campers in one call, as the picker hands them over.
    QList<qint64> campers;
    // Adds one camper per case in the same order, so campers[i] belongs to cases[i] in the checks
    // below.
    for (const Case& c : cases) campers << Person("Cam", "", 14, c.Bunk, c.Unit);
    QHash<qint64, std::vector<MessageRecipient>> to;
    ASSERT_TRUE(CampersRecipients(campers, to));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        // QHash::value gives an empty vector for a missing key, so this line alone would not tell
        // an empty entry from no entry.
        EXPECT_EQ(Ids(to.value(campers[i])), cases[i].Expected);
        // A camper with nobody to write to gets no entry at all, as in the "neither" case.
        EXPECT_EQ(to.contains(campers[i]), !cases[i].Expected.empty());
    }
}

TEST_F(SlackMessagesStore, TheHeaderIsRewrittenOverTheTextAndKeepsTheTextUnderIt)
{
    // The header ends with the platform's line end, so the expected texts are built from it rather
    // than from a fixed "\n".
    const QString n = Events::PlatformLineEnd();
    const QStringList two{"Ann Doe", "Ben Doe"};
    struct Case {
        const char* Name;
        QString Text;
        QStringList Names;
        QString Expected;
    };
    // A header is written only for two or more names; with one or none an old header is just
    // removed. An old header runs from "[To:" in any letter case to the "]", plus a line end if
    // one follows, so "[To: A]Hi" leaves "Hi". Without a "]" it is ordinary text and stays.
    const Case cases[] = {
        {"new header over text", "Hi all", two, "[To: Ann Doe, Ben Doe]" + n + "Hi all"},
        {"old header replaced", "[To: Cy]" + n + "Hi", two, "[To: Ann Doe, Ben Doe]" + n + "Hi"},
        {"any letter case", "[tO: Cy]" + n + "Hi", two, "[To: Ann Doe, Ben Doe]" + n + "Hi"},
        {"one recipient: header gone", "[To: Ann Doe, Ben Doe]" + n + "Hi", {"Ann Doe"}, "Hi"},
        {"no ] : kept whole", "[To: nobody", {}, "[To: nobody"},
        {"text after ] on the line", "[To: A]Hi", {}, "Hi"},
        {"empty text", "", two, "[To: Ann Doe, Ben Doe]" + n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithRecipientsHeader(c.Text, c.Names), c.Expected);
    }
}

// Follows the whole round: MarkReactionsWanted moves Posted to ReactionsQueued,
// ClaimReactionsRequest moves that to ReactionsRequested, and StoreReactions writes the names and
// returns the message to Posted. Each step raises Seq by one.
TEST_F(SlackMessagesStore, ReactionsMovePostedMessagesTwelveThirteenAndBackToTwoWithTheirNames)
{
    const qint64 ann = Person("Ann", "UA");
    const qint64 waiting = Message(MsgStatus::Waiting, ann, Today(0, 1));
    const qint64 sending = Message(MsgStatus::Sending, ann, Today(0, 2));
    const qint64 first = Message(MsgStatus::Posted, ann, Today(0, 3), kUser, "A", "old\n");
    // Left over from a read that never finished. Marking it again puts it back in the queue, so it
    // is not stuck in this status.
    const qint64 stopped = Message(MsgStatus::ReactionsRequested, ann, Today(0, 4));
    const qint64 others = Message(MsgStatus::Posted, ann, Today(0, 5), kUser + 1);
    // Already queued three days ago and not passed to the mark call below. It has the oldest date
    // but the highest key, which shows which of the two decides the claiming order.
    const qint64 earlier = Message(MsgStatus::ReactionsQueued, ann, Today(0, 1).addDays(-3));
    const qint64 seqBefore = Stored(first).Seq;

    // Starts at a value that no count can have, so the check below fails if the function leaves it
    // unwritten.
    int marked = -1;
    ASSERT_TRUE(MarkReactionsWanted({waiting, sending, first, stopped, others}, &marked));
    // Two of the five: the posted one and the stopped one. Waiting and sending messages have
    // nothing to read yet, and the other user's message is not touched.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(Statuses({waiting, sending, first, stopped, others}),
              (std::vector<qint64>{MsgStatus::Waiting, MsgStatus::Sending, MsgStatus::ReactionsQueued,
                                   MsgStatus::ReactionsQueued, MsgStatus::Posted}));
    EXPECT_EQ(Stored(first).Seq, seqBefore + 1);

    // The user's marked messages by key, of any day.
    std::vector<qint64> order;
    ReactionsRequest request;
    // Claiming takes a message out of the queue, so the loop ends once the three are used up.
    while (ClaimReactionsRequest(request) == ReactionsClaim::Claimed) {
        EXPECT_EQ(Stored(request.MessageID).Status, MsgStatus::ReactionsRequested);
        EXPECT_EQ(request.Channel, "D1");
        order.push_back(request.MessageID);
        // The Seq in the request is the one after the claim; the store succeeds only while the row
        // still has it.
        ASSERT_EQ(StoreReactions(request.MessageID, request.Seq, {"tada", "eyes"}), ReactionsStored::Stored);
    }
    EXPECT_EQ(order, (std::vector<qint64>{first, stopped, earlier}));
    const QString n = Events::PlatformLineEnd();
    for (qint64 id : order) {
        EXPECT_EQ(Stored(id).Status, MsgStatus::Posted);
        // The new names replace "old\n" instead of being added to it, and every name, the last
        // included, is followed by a line end.
        EXPECT_EQ(Stored(id).Reactions, "tada" + n + "eyes" + n);
    }
    // Three writes since seqBefore was read: mark, claim and store.
    EXPECT_EQ(Stored(first).Seq, seqBefore + 3);
    EXPECT_EQ(Stored(first).UpdateBy, kUser);

    // No reactions clear the text; a message gone meanwhile is passed over.
    ASSERT_TRUE(MarkReactionsWanted({first}));
    ASSERT_EQ(ClaimReactionsRequest(request), ReactionsClaim::Claimed);
    ASSERT_EQ(StoreReactions(first, request.Seq, {}), ReactionsStored::Stored);
    EXPECT_EQ(Stored(first).Reactions, "");
    // A missing row counts as changed, not as a failure, so a caller can go on with the next
    // message.
    EXPECT_EQ(StoreReactions(999999, 1, {"x"}), ReactionsStored::Changed);
}

TEST_F(SlackMessagesStore, StoringReactionsIsGuardedByStatusAndSeqAndAnUnfitNameIsTold)
{
    const qint64 ann = Person("Ann", "UA");
    const qint64 id = Message(MsgStatus::Posted, ann, Today(0, 3), kUser, "A", "old\n");
    ASSERT_TRUE(MarkReactionsWanted({id}));
    ReactionsRequest request;
    ASSERT_EQ(ClaimReactionsRequest(request), ReactionsClaim::Claimed);
    EXPECT_EQ(request.Seq, Stored(id).Seq);

    // Another computer changed the message after the claim: its reply is not stored.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::SlackMsg, id, {{"Message", "A!"}}));
    const StoredMessage before = Stored(id);
    EXPECT_EQ(StoreReactions(id, request.Seq, {"tada"}), ReactionsStored::Changed);
    // Returns true although it changes nothing: a message that has moved on is not an error.
    // Status, Seq and reactions below must all be as they were.
    ASSERT_TRUE(ReactionsReadFailed(id, request.Seq));
    EXPECT_EQ(Stored(id).Status, MsgStatus::ReactionsRequested);
    EXPECT_EQ(Stored(id).Seq, before.Seq);
    EXPECT_EQ(Stored(id).Reactions, "old\n");

    // A name of a 4-byte character: told, and the message back at 2 as it was.
    TestDB::AdminExecute(QStringLiteral("UPDATE slackmsg SET MsgStatus=2, Seq=Seq+1 WHERE MessageID=%1").arg(id));
    ASSERT_TRUE(MarkReactionsWanted({id}));
    ASSERT_EQ(ClaimReactionsRequest(request), ReactionsClaim::Claimed);
    QString refusal;
    ScopedPrompter prompter;  // nothing is shown from here: the window tells it
    // One unfit name refuses the whole set, so "tada" is not stored by itself. The reason comes
    // back in refusal, and the message returns to Posted with its old reactions instead of staying
    // claimed.
    EXPECT_EQ(StoreReactions(id, request.Seq, {"tada", QString::fromUtf8("\xF0\x9F\x98\x80")}, &refusal),
              ReactionsStored::Refused);
    EXPECT_TRUE(refusal.contains("Reactions")) << refusal.toStdString();
    EXPECT_EQ(Stored(id).Status, MsgStatus::Posted);
    EXPECT_EQ(Stored(id).Reactions, "old\n");
}

TEST_F(SlackMessagesStore, AFailedReadPutsItsMessageBackToTwoWithItsReactionsAndATakenOneIsNotTakenTwice)
{
    const qint64 ann = Person("Ann", "UA");
    const qint64 id = Message(MsgStatus::Posted, ann, Today(0, 3), kUser, "A", "old\n");
    ASSERT_TRUE(MarkReactionsWanted({id}));
    ReactionsRequest request;
    ASSERT_EQ(ClaimReactionsRequest(request), ReactionsClaim::Claimed);
    ReactionsRequest again;
    // The only message is now in ReactionsRequested, and a claim takes queued ones only, so two
    // readers cannot both get it.
    EXPECT_EQ(ClaimReactionsRequest(again), ReactionsClaim::NoneLeft);

    ASSERT_TRUE(ReactionsReadFailed(request.MessageID, request.Seq));
    EXPECT_EQ(Stored(id).Status, MsgStatus::Posted);
    EXPECT_EQ(Stored(id).Reactions, "old\n");
    // Only a message whose read was outstanding goes back.
    ASSERT_TRUE(MarkReactionsWanted({id}));
    // The Seq passed is the current one, so only the status can stop this call: the message is
    // queued but not claimed, and it must stay in the queue.
    ASSERT_TRUE(ReactionsReadFailed(id, Stored(id).Seq));
    EXPECT_EQ(Stored(id).Status, MsgStatus::ReactionsQueued);
}

TEST_F(SlackMessagesStore, WithoutALoginNothingMoves)
{
    const qint64 id = Message(MsgStatus::Posted, Person("Ann", "UA"), Today(0, 3));
    // Logs out only after the rows are in place. Each function then reports failure in its own
    // way, and StoreReactions says Failed rather than Changed, so a missing login is not mistaken
    // for another user's edit.
    Data::CurrentUserID = 0;
    EXPECT_FALSE(MarkReactionsWanted({id}));
    ReactionsRequest request;
    EXPECT_EQ(ClaimReactionsRequest(request), ReactionsClaim::Failed);
    EXPECT_EQ(StoreReactions(id, 1, {"x"}), ReactionsStored::Failed);
    EXPECT_EQ(Stored(id).Status, MsgStatus::Posted);
    EXPECT_EQ(Stored(id).Reactions, "");
}

TEST_F(SlackMessagesStore, ReactionsTextHoldsOnlyWholeNamesThatFit)
{
    const QString n = Events::PlatformLineEnd();
    // A hundred names of eight letters are over 800 characters, far more than the 255 allowed, so
    // the text has to be cut.
    const QStringList names(100, QStringLiteral("thumbsup"));
    const QString text = ReactionsText(names);
    EXPECT_LE(text.size(), 255);
    EXPECT_TRUE(text.endsWith("thumbsup" + n));
    // Each entry takes eight letters plus the line end, so a remainder would mean a name cut in
    // the middle. With a one-character line end 28 names fit, making 252; with two characters 25
    // fit, making 250.
    EXPECT_EQ(text.size() % (8 + n.size()), 0);
}

}  // namespace
