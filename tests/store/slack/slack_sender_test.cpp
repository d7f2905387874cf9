// Sending the queue through a stand-in Slack: the claim of the oldest waiting
// row, the row's state after each kind of answer, the Send button's queuing,
// the token's loading, and a token that no trace or log line holds.

#include "SlackEvents.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "setup/DatabaseSettingsStore.h"
#include "slack/SlackConnector.h"
#include "slack/SlackQueue.h"
#include "slack/SlackSender.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SlackStub.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kSenderTestToken = QStringLiteral("xoxb-777-SENDER-secret");

// Seconds a request waits for the stand-in: long for one it answers (a busy
// machine may keep an answer back for a while), short for one it never does.
constexpr int kAnswered = 30;
constexpr int kUnanswered = 1;

struct SentRow {
    qint64 Status = -1;
    QString Channel;
    QString TimeStamp;
    qint64 Seq = -1;
    qint64 UpdateBy = 0;
};

class SlackSending : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 7;
        Data::SlackAuthToken = kSenderTestToken;
        connector.SetBaseAddress(stub.Address());
        connector.SetTimeoutSeconds(kAnswered);
        connector.SetRateLimitDefaultSeconds(0);
        QObject::connect(&sender, &Slack::Sender::Posted, [this](qint64 id, const Slack::MessageResponse&) {
            outcomes << QStringLiteral("%1 posted").arg(Index(id));
            Next();
        });
        QObject::connect(&sender, &Slack::Sender::PostFailed,
                         [this](qint64 id, qint64 code, const QString& text, bool freed) {
                             outcomes << QStringLiteral("%1 failed %2 %3%4")
                                             .arg(Index(id))
                                             .arg(code)
                                             .arg(text, freed ? QStringLiteral(" freed") : QString());
                             Next();
                         });
        QObject::connect(&sender, &Slack::Sender::TokenRejected, [this](qint64 id) {
            outcomes << QStringLiteral("%1 token rejected").arg(Index(id));
        });
    }
    void TearDown() override
    {
        Slack::SetBeforeClaimHook({});
        DatabaseTest::TearDown();
    }

    // A waiting row of the user, as the queue writes it.
    qint64 Waiting(const QString& slackId, const QString& text, qint64 user = 7)
    {
        const qint64 id = TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", 0},
                                                                    {"SentByUserID", user},
                                                                    {"SlackID", slackId},
                                                                    {"Message", text},
                                                                    {"Seq", 1}});
        rows << id;
        return id;
    }
    static SentRow Row(qint64 id)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg WHERE MessageID=?"), {Data::Id(id)}));
        if (rows.AfterLastRow()) return {};
        return {rows.Column("MsgStatus").IntegerValue(), rows.Column("SlackChannel").StringValue(),
                rows.Column("SlackTimestamp").StringValue(), rows.Column("Seq").IntegerValue(),
                rows.Column("UpdateBy").IntegerValue()};
    }
    qsizetype Index(qint64 id) const { return rows.indexOf(id); }

    // What the messages window does: one step, and the next after each answer.
    void Next()
    {
        if (chain) steps << sender.SendNext();
    }
    // Runs the chain until it has nothing left or stops.
    void SendAll()
    {
        Next();
        SlackEvents::Until([&] { return sender.Posting() == 0; });
    }

    SlackStub stub;
    Slack::Connector connector;
    Slack::Sender sender{connector};
    QList<qint64> rows;
    QStringList outcomes;
    QList<Slack::Sender::Step> steps;
    bool chain = true;  // whether an answer starts the next step
};

TEST_F(SlackSending, WaitingRowsArePostedOldestFirstOneAtATime)
{
    const qint64 posted = TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", 2}, {"SentByUserID", 7}});
    const qint64 stuck = TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", 1}, {"SentByUserID", 7}});
    Waiting("U0A", "first");
    Waiting("U0OTHER", "of another user", 8);
    Waiting("U0B", "second");
    Waiting("U0C", "third");
    for (const char* ts : {"1.1", "1.2", "1.3"})
        stub.Script("chat.postMessage", SlackStub::Posted("D" + QString::fromLatin1(ts), ts, "x"));

    SendAll();
    EXPECT_EQ(outcomes, QStringList({"0 posted", "2 posted", "3 posted"}));
    EXPECT_EQ(steps.last(), Slack::Sender::Step::NoneWaiting);
    const QList<SlackStub::Request> sent = stub.RequestsFor("chat.postMessage");
    ASSERT_EQ(sent.size(), 3);
    QStringList channels, texts;
    for (const SlackStub::Request& request : sent) {
        channels << request.Field("channel");
        texts << request.Field("text");
        EXPECT_EQ(request.Field("as_user"), "True");
    }
    EXPECT_EQ(channels, QStringList({"U0A", "U0B", "U0C"}));
    EXPECT_EQ(texts, QStringList({"first", "second", "third"}));
    const char* stamps[] = {"1.1", "", "1.2", "1.3"};
    for (qsizetype i : {0, 2, 3}) {
        const SentRow row = Row(rows[i]);
        EXPECT_EQ(row.Status, 2);
        EXPECT_EQ(row.TimeStamp, stamps[i]);
        EXPECT_EQ(row.Channel, QStringLiteral("D") + stamps[i]);
        EXPECT_EQ(row.Seq, 3);  // claimed, then confirmed
        EXPECT_EQ(row.UpdateBy, 7);
    }
    EXPECT_EQ(Row(rows[1]).Status, 0);
    EXPECT_EQ(Row(posted).Status, 2);
    EXPECT_EQ(Row(stuck).Status, 1);
}

TEST_F(SlackSending, AFailedPostFreesItsRowOnlyWhenSlackSurelyDidNotPostIt)
{
    const struct {
        const char* name;
        QList<SlackStub::Reply> replies;
        qint64 status;
        QString outcome;
        QString address;  // empty: the stand-in
        QString token = kSenderTestToken;
    } cases[] = {
        {"refused channel", {SlackStub::Error("channel_not_found")}, 1, "0 failed -1 channel_not_found", {}},
        {"archived", {SlackStub::Error("is_archived")}, 1, "0 failed -1 is_archived", {}},
        {"server error", {SlackStub::Status(500)}, 1, "0 failed 500 HTTP 500", {}},
        {"no answer", {SlackStub::Silent()}, 1, "0 failed -3 Slack did not answer in time", {}},
        {"unreadable answer", {SlackStub::Raw("{\"ok\":")}, 1, "0 failed -5 Unexpected reply from Slack", {}},
        {"rate limited to the end",
         {SlackStub::Error("ratelimited"), SlackStub::TooManyRequests(0), SlackStub::Error("ratelimited"),
          SlackStub::TooManyRequests(0)},
         0, "0 failed -6 Rate limited, try later freed", {}},
        {"no connection", {}, 0, "0 failed -2 No connection to Slack freed", "http://127.0.0.1:1"},
        {"not set up", {}, 0, "0 failed -7 Slack is not set up freed", {}, QString()},
        {"rejected token", {SlackStub::Error("invalid_auth")}, 0, "0 token rejected", {}},
    };
    chain = false;  // a freed row would be taken again at once
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDB::AdminExecute("DELETE FROM slackmsg");
        rows.clear();
        outcomes.clear();
        stub.Clear();
        Data::SlackAuthToken = c.token;
        connector.SetBaseAddress(c.address.isEmpty() ? stub.Address() : c.address);
        for (const SlackStub::Reply& reply : c.replies) stub.Script("chat.postMessage", reply);
        const bool answered = std::none_of(c.replies.begin(), c.replies.end(),
                                           [](const SlackStub::Reply& reply) { return reply.Silent; });
        connector.SetTimeoutSeconds(answered ? kAnswered : kUnanswered);
        const qint64 id = Waiting("U0A", "hello");

        // Only the one step: a freed row is not taken again by the test.
        EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Posting);
        EXPECT_EQ(sender.Posting(), id);
        connector.SetTimeoutSeconds(kAnswered);
        SlackEvents::Until([&] { return !outcomes.isEmpty(); });
        EXPECT_EQ(outcomes, QStringList{c.outcome});
        EXPECT_EQ(sender.Posting(), 0);
        EXPECT_EQ(Row(id).Status, c.status);
        EXPECT_EQ(Row(id).Seq, c.status == 0 ? 3 : 2);
        // No answer at all stops the sender: its next step only asks Slack
        // whether it answers again, and goes on once it does.
        EXPECT_EQ(sender.Stopped(), QString(c.name) == "no answer");
        if (sender.Stopped()) {
            EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Probing);
            EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Busy);
            SlackEvents::Until([&] { return !sender.Stopped(); });
            EXPECT_FALSE(sender.Stopped());
            EXPECT_EQ(stub.RequestsFor("auth.test").size(), 1);
        }
    }
}

TEST_F(SlackSending, ARefusedPostIsToldAndTheNextOneStillGoes)
{
    Waiting("U0A", "first");
    Waiting("U0GONE", "second");
    Waiting("U0C", "third");
    stub.Script("chat.postMessage", SlackStub::Posted("D1", "1.1", "first"));
    stub.Script("chat.postMessage", SlackStub::Error("channel_not_found"));
    stub.Script("chat.postMessage", SlackStub::Posted("D3", "1.3", "third"));
    SendAll();
    EXPECT_EQ(outcomes, QStringList({"0 posted", "1 failed -1 channel_not_found", "2 posted"}));
    EXPECT_EQ(Row(rows[0]).Status, 2);
    EXPECT_EQ(Row(rows[1]).Status, 1);
    EXPECT_EQ(Row(rows[2]).Status, 2);
    EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 3);
}

TEST_F(SlackSending, ARejectedTokenStopsTheSendingWithTheRowWaiting)
{
    Waiting("U0A", "first");
    Waiting("U0B", "second");
    stub.Script("chat.postMessage", SlackStub::Error("invalid_auth"));
    SendAll();
    ASSERT_TRUE(SlackEvents::Quiet(connector));
    EXPECT_EQ(outcomes, QStringList({"0 token rejected"}));
    EXPECT_EQ(Row(rows[0]).Status, 0);
    EXPECT_EQ(Row(rows[1]).Status, 0);
    EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
}

TEST_F(SlackSending, ARowClaimedByAnotherConnectionIsNotPostedAgain)
{
    const qint64 first = Waiting("U0A", "first");
    const qint64 second = Waiting("U0B", "second");
    // Another computer of the same user claims the first row between this
    // step's pick and its claim.
    Slack::SetBeforeClaimHook([first](qint64 id) {
        if (id == first) TestDB::AdminExecute(QStringLiteral("UPDATE slackmsg SET MsgStatus=1, Seq=Seq+1 WHERE MessageID=%1").arg(first));
    });
    stub.Script("chat.postMessage", SlackStub::Posted("D2", "1.2", "second"));
    EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Posting);
    EXPECT_EQ(sender.Posting(), second);
    ASSERT_TRUE(SlackEvents::Until([&] { return sender.Posting() == 0; }));
    const QList<SlackStub::Request> sent = stub.RequestsFor("chat.postMessage");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().Field("channel"), "U0B");
    EXPECT_EQ(Row(first).Status, 1);
    EXPECT_EQ(Row(second).Status, 2);
}

TEST_F(SlackSending, OneStepAtATimeAndOnlyForALoggedInUser)
{
    Waiting("U0A", "first");
    Waiting("U0B", "second");
    chain = false;
    stub.Script("chat.postMessage", SlackStub::Silent());
    // The post's time-out comes well after the other request's answer, even
    // on a busy machine.
    connector.SetTimeoutSeconds(5);
    EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Posting);
    connector.SetTimeoutSeconds(kAnswered);
    EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Busy);
    // An answer to another request of the window's connector is not the post's.
    stub.Script("reactions.get", SlackStub::Error("message_not_found"));
    SlackEvents events(connector);
    connector.GetReactions("C1", "1.1");
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_EQ(sender.Posting(), rows[0]);
    EXPECT_EQ(Row(rows[1]).Status, 0);
    EXPECT_TRUE(events.WaitFor(2));  // the post's time-out
    EXPECT_EQ(sender.Posting(), 0);

    Data::CurrentUserID = 0;
    EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::NotLoggedIn);
    EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
}

TEST_F(SlackSending, APostWhoseConnectionDropsAfterSlackReadItStaysSendingAndStopsTheSender)
{
    chain = false;
    const struct {
        const char* Name;
        SlackStub::Reply Drop;
    } cases[] = {{"closed (FIN)", SlackStub::DropByClose()}, {"reset (RST)", SlackStub::DropByReset()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestDB::AdminExecute("DELETE FROM slackmsg");
        rows.clear();
        outcomes.clear();
        stub.Clear();
        const qint64 id = Waiting("U0A", "hello");
        Waiting("U0B", "next");
        stub.Script("chat.postMessage", c.Drop);
        ASSERT_EQ(sender.SendNext(), Slack::Sender::Step::Posting);
        SlackEvents::Until([&] { return !outcomes.isEmpty(); });
        ASSERT_TRUE(SlackEvents::Quiet(connector));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_TRUE(outcomes.first().startsWith(QStringLiteral("0 failed %1 ").arg(Slack::kTransportFailed)))
            << outcomes.first().toStdString();
        // Slack got it once; the row is not known whether sent, never posted again.
        EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
        EXPECT_EQ(Row(id).Status, Slack::MsgStatus::Sending);
        EXPECT_EQ(Row(rows[1]).Status, Slack::MsgStatus::Waiting);
        EXPECT_TRUE(sender.Stopped());
        // Slack answers again: the next row goes, the dropped one stays.
        EXPECT_EQ(sender.SendNext(), Slack::Sender::Step::Probing);
        SlackEvents::Until([&] { return !sender.Stopped(); });
        chain = true;
        SendAll();
        chain = false;
        EXPECT_EQ(Row(id).Status, Slack::MsgStatus::Sending);
        EXPECT_EQ(Row(rows[1]).Status, Slack::MsgStatus::Posted);
        QStringList channels;
        for (const SlackStub::Request& request : stub.RequestsFor("chat.postMessage")) channels << request.Field("channel");
        EXPECT_EQ(channels, QStringList({"U0A", "U0B"}));
    }
}

TEST_F(SlackSending, ANotKnownRowIsSentAgainOrDroppedOnceAlsoFromTwoConnectionsAtOnce)
{
    const auto notKnown = [&](const char* slackId) {
        const qint64 id = TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", 1},
                                                                    {"SentByUserID", 7},
                                                                    {"SlackID", slackId},
                                                                    {"Message", "maybe sent"},
                                                                    {"Seq", 2},
                                                                    {"UpdateDate", "2001-01-01 00:00:00"}});
        rows << id;
        return id;
    };
    std::unique_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
    // The other workstation decides first, with the Seq both listed.
    const auto onOther = [&](const std::function<Slack::DecisionResult()>& decide) {
        std::swap(Data::DB, other);
        const Slack::DecisionResult result = decide();
        std::swap(Data::DB, other);
        return result;
    };

    const qint64 again = notKnown("U0A");
    const qint64 seq = Row(again).Seq;
    EXPECT_EQ(onOther([&] { return Slack::SendAgain(again, seq); }), Slack::DecisionResult::Done);
    EXPECT_EQ(Slack::SendAgain(again, seq), Slack::DecisionResult::Changed);
    EXPECT_EQ(Slack::DropUnknown(again, seq), Slack::DecisionResult::Changed);
    EXPECT_EQ(Row(again).Status, Slack::MsgStatus::Waiting);
    EXPECT_EQ(Row(again).Seq, seq + 1);
    SendAll();
    EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
    EXPECT_EQ(Row(again).Status, Slack::MsgStatus::Posted);
    // Posted now: nothing to decide about.
    EXPECT_EQ(Slack::SendAgain(again, Row(again).Seq), Slack::DecisionResult::Changed);

    const qint64 drop = notKnown("U0B");
    const qint64 dropSeq = Row(drop).Seq;
    EXPECT_EQ(onOther([&] { return Slack::DropUnknown(drop, dropSeq); }), Slack::DecisionResult::Done);
    EXPECT_EQ(Slack::DropUnknown(drop, dropSeq), Slack::DecisionResult::Changed);
    EXPECT_EQ(Slack::SendAgain(drop, dropSeq), Slack::DecisionResult::Changed);
    EXPECT_EQ(Row(drop).Status, -1);  // gone

    // Another user's row, or a stale Seq, is not touched.
    const qint64 theirs = TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", 1}, {"SentByUserID", 8}, {"Seq", 2}});
    EXPECT_EQ(Slack::SendAgain(theirs, 2), Slack::DecisionResult::Changed);
    const qint64 stale = notKnown("U0C");
    EXPECT_EQ(Slack::DropUnknown(stale, Row(stale).Seq - 1), Slack::DecisionResult::Changed);
    EXPECT_EQ(Row(theirs).Status, 1);
    EXPECT_EQ(Row(stale).Status, 1);
    EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
}

TEST_F(SlackSending, TracesAndTheDebugLogNeverHoldTheToken)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath("debug.log");
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    Data::DebugInfo = true;
    Data::DebugLog = true;
    TraceCapture traces;
    Waiting("U0A", "first");
    Waiting("U0B", "second");
    stub.Script("chat.postMessage", SlackStub::Posted("D1", "1.1", "first"));
    stub.Script("chat.postMessage",
                SlackStub::Status(500, "{\"ok\":false,\"error\":\"x\",\"token\":\"" + kSenderTestToken.toUtf8() + "\"}"));
    SendAll();
    Globals::CloseDebugLog();
    EXPECT_EQ(outcomes, QStringList({"0 posted", "1 failed 500 x"}));
    EXPECT_TRUE(traces.Text().contains("Sending Slack MessageID"));
    EXPECT_FALSE(traces.Text().contains(kSenderTestToken));
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    EXPECT_TRUE(written.contains("Sending Slack MessageID"));
    EXPECT_FALSE(written.contains(kSenderTestToken.toUtf8()));
}

// The administrator replaces the token while a post is out; Slack's answer
// echoes the token the post went with. Neither token looks like a Slack one,
// so only its being held masks it.
TEST_F(SlackSending, ATokenReplacedWhileAPostIsOutIsMaskedInTheFailureAndTheTrace)
{
    const QString sentWith = QStringLiteral("office-token-1111-first");
    const QString replacedBy = QStringLiteral("office-token-2222-second");
    Data::DebugInfo = true;
    TraceCapture traces;
    Data::SlackAuthToken = sentWith;
    chain = false;
    Waiting("U0A", "hello");
    stub.Script("chat.postMessage", SlackStub::Error("invalid_arguments: token " + sentWith));
    ASSERT_EQ(sender.SendNext(), Slack::Sender::Step::Posting);

    // Tools > Configure: the Slack panel's token, saved before the answer comes.
    Data::AdminPriv = true;
    const std::optional<DbSettings::DatabaseSettings> loaded = DbSettings::DatabaseSettingsStore::Load();
    ASSERT_TRUE(loaded);
    DbSettings::DatabaseSettings edited = *loaded;
    edited.SlackAuthToken = replacedBy;
    ASSERT_TRUE(DbSettings::DatabaseSettingsStore::SaveInfo(*loaded, edited));
    ASSERT_EQ(Data::SlackAuthToken, replacedBy);

    SlackEvents::Until([&] { return !outcomes.isEmpty(); });
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.first().startsWith(QStringLiteral("0 failed -1 invalid_arguments"))) << outcomes.first().toStdString();
    EXPECT_TRUE(traces.Text().contains(QStringLiteral("Slack API Error: "))) << traces.Text().toStdString();
    for (const QString& shown : {outcomes.first(), traces.Text()}) {
        EXPECT_FALSE(shown.contains(QStringLiteral("1111-first"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("*****"))) << shown.toStdString();
    }
}

// ---- the Send button's queuing and the token ------------------------------------------

class SlackComposing : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 7;
    }
    void TearDown() override
    {
        TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_composed_slackmsg"));
        DatabaseTest::TearDown();
    }
    static QStringList Queued()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg ORDER BY MessageID")));
        QStringList result;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            result << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(rows.Column("MsgStatus").StringValue(), rows.Column("SentByUserID").StringValue(),
                               rows.Column("SentToStaffID").StringValue(), rows.Column("SlackID").StringValue(),
                               rows.Column("Message").StringValue());
        return result;
    }
    static qsizetype SentDates()
    {
        return Data::SQLSelectValue("n", "SELECT COUNT(DISTINCT SentDate) AS n FROM slackmsg").toLongLong();
    }
};

TEST_F(SlackComposing, SendRefusesBeforeWritingAnything)
{
    const QList<Slack::Recipient> two = {{11, "U11"}, {12, "U12"}};
    const struct {
        const char* name;
        QList<Slack::Recipient> to;
        QString text;
        qint64 user;
        QString message;  // the refusal, empty: queued
    } cases[] = {
        {"nobody and nothing", {}, "", 7, "No recipients"},
        {"no text", two, "", 7, "No message"},
        {"256 characters", two, QString(256, QLatin1Char('a')), 7, "Message is too long"},
        {"256 characters beyond the basic plane", two, QString::fromUcs4(std::u32string(256, U'\U0001F600').c_str(), 256),
         7, "Message is too long"},
        {"nobody logged in", two, "hi", 0, "Nobody is logged in"},
        {"255 characters", two, QString(255, QLatin1Char('a')), 7, ""},
        {"blanks", two, "   ", 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDB::AdminExecute("DELETE FROM slackmsg");
        Data::CurrentUserID = c.user;
        ScopedPrompter prompter;
        if (!c.message.isEmpty()) prompter->Expect(c.message, 1, kIconStop);
        EXPECT_EQ(Slack::QueueComposedMessage(c.to, c.text), c.message.isEmpty());
        EXPECT_EQ(Queued().size(), c.message.isEmpty() ? 2 : 0);
    }
}

TEST_F(SlackComposing, EveryRecipientGetsARowInOrderAtOneTimeOrNoneDoes)
{
    ScopedPrompter prompter;
    EXPECT_TRUE(Slack::QueueComposedMessage({{12, "U12"}, {11, "U11"}, {13, "U13"}}, "Lunch at noon"));
    EXPECT_EQ(Queued(), QStringList({"0 7 12 U12 Lunch at noon", "0 7 11 U11 Lunch at noon",
                                     "0 7 13 U13 Lunch at noon"}));
    EXPECT_EQ(SentDates(), 1);

    TestDB::AdminExecute("DELETE FROM slackmsg");
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_composed_slackmsg BEFORE INSERT ON slackmsg FOR EACH ROW "
                                        "IF NEW.SentToStaffID=11 THEN SIGNAL SQLSTATE '45000' "
                                        "SET MESSAGE_TEXT='refused'; END IF"));
    prompter->ExpectPrefix("Database error", 1, kIconStop);
    EXPECT_FALSE(Slack::QueueComposedMessage({{12, "U12"}, {11, "U11"}, {13, "U13"}}, "Again"));
    EXPECT_TRUE(Queued().isEmpty());
}

TEST_F(SlackComposing, TheTokenIsReadFromTheDatabaseUntilOneIsSet)
{
    const QString notSetUp = QStringLiteral("Slack is not set up");
    ScopedPrompter prompter;
    TestDB::AdminExecute("DELETE FROM db WHERE ParamName='SlackAuthToken'");
    prompter->Expect(notSetUp, 1, kIconStop);
    EXPECT_FALSE(Slack::LoadAuthToken());
    EXPECT_TRUE(Data::SlackAuthToken.isEmpty());

    ASSERT_TRUE(Data::SetDBParam("SlackAuthToken", ""));
    prompter->Expect(notSetUp, 1, kIconStop);
    EXPECT_FALSE(Slack::LoadAuthToken());

    // Read again at the next opening.
    ASSERT_TRUE(Data::SetDBParam("SlackAuthToken", "xoxb-new"));
    EXPECT_TRUE(Slack::LoadAuthToken());
    EXPECT_EQ(Data::SlackAuthToken, "xoxb-new");
    // A token already held (the settings window's) is kept.
    ASSERT_TRUE(Data::SetDBParam("SlackAuthToken", "xoxb-other"));
    EXPECT_TRUE(Slack::LoadAuthToken());
    EXPECT_EQ(Data::SlackAuthToken, "xoxb-new");
    for (const MessageRequest& seen : prompter->Seen()) EXPECT_FALSE(seen.Message.contains("xoxb"));
}

}  // namespace
