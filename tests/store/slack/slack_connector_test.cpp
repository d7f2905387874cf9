// The Slack client against a stand-in Slack on 127.0.0.1: the bodies it
// sends, the one signal each request ends in, rate limits, rejected tokens,
// paging, time-outs, and a token that reaches nothing but request bodies.

#include "SlackEvents.h"
#include "app/ModuleState.h"
#include "data/Data.h"
#include "slack/SlackConnector.h"
#include "support/SlackStub.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>

#include <algorithm>
#include <functional>

namespace {

const QString kSlackTestToken = QStringLiteral("xoxb-1234-SECRET-tok");

// Seconds a request waits for the stand-in: long for one it answers (a busy
// machine may keep an answer back for a while), short for one it never does.
constexpr int kAnswered = 30;
constexpr int kUnanswered = 1;

class SlackConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModuleState();
        Data::SlackAuthToken = kSlackTestToken;
        connector.SetBaseAddress(stub.Address());
        connector.SetTimeoutSeconds(kAnswered);
        connector.SetRateLimitDefaultSeconds(0);
    }
    void TearDown() override { ResetModuleState(); }

    SlackStub stub;
    Slack::Connector connector;
    SlackEvents events{connector};
};

using SlackCall = std::function<Slack::RequestId(Slack::Connector&)>;

SlackCall Post() { return [](Slack::Connector& c) { return c.PostMessage("D01", "hello", true); }; }

struct SlackReplyCase {
    const char* Name;
    QString Method;
    SlackCall Call;
    QList<SlackStub::Reply> Replies;
    QString Kind;  // the one signal expected
    qint64 Code;   // APIError's code
    QString Text;  // APIError's text or MatchByEmail's ID
    qsizetype Sent;  // requests the stub got
};

TEST_F(SlackConnectorTest, EachReplyEndsItsRequestInExactlyOneSignal)
{
    const QString post = QStringLiteral("chat.postMessage");
    const QString limited = Slack::RateLimitedText();
    const QList<SlackReplyCase> cases = {
        {"posted", post, Post(), {SlackStub::Posted("D01", "1.5", "hello")}, "PostMessageResponse", 0, {}, 1},
        {"refused channel", post, Post(), {SlackStub::Error("channel_not_found")}, "APIError", Slack::kSlackError,
         "channel_not_found", 1},
        {"archived", post, Post(), {SlackStub::Error("is_archived")}, "APIError", Slack::kSlackError, "is_archived", 1},
        {"server error", post, Post(), {SlackStub::Status(500, "<html>oops</html>")}, "APIError", 500, "HTTP 500", 1},
        {"error status naming a code", post, Post(),
         {SlackStub::Error("fatal_error", 503)}, "APIError", 503, "fatal_error", 1},
        {"429 then posted", post, Post(), {SlackStub::TooManyRequests(0), SlackStub::Posted("D01", "1.5", "hello")},
         "PostMessageResponse", 0, {}, 2},
        {"429 without Retry-After then posted", post, Post(),
         {SlackStub::TooManyRequests(-1), SlackStub::Posted("D01", "1.5", "hello")}, "PostMessageResponse", 0, {}, 2},
        {"ratelimited with 200 then posted", post, Post(),
         {SlackStub::Error("ratelimited"), SlackStub::Posted("D01", "1.5", "hello")}, "PostMessageResponse", 0, {}, 2},
        {"rate limited to the end", post, Post(),
         {SlackStub::Error("ratelimited"), SlackStub::TooManyRequests(0), SlackStub::Error("rate_limited"),
          SlackStub::Error("ratelimited")},
         "APIError", Slack::kRateLimited, limited, 4},
        {"rejected token on a post", post, Post(), {SlackStub::Error("invalid_auth")}, "AuthResponse", 0, {}, 1},
        {"revoked token on a post", post, Post(), {SlackStub::Error("token_revoked")}, "AuthResponse", 0, {}, 1},
        {"not JSON", post, Post(), {SlackStub::Raw("<html>gateway</html>")}, "APIError", Slack::kBadReply,
         "Unexpected reply from Slack", 1},
        {"no ok member", post, Post(), {SlackStub::Raw("{\"channel\":\"D01\"}")}, "APIError", Slack::kBadReply,
         "Unexpected reply from Slack", 1},
        {"post without its message", post, Post(), {SlackStub::Ok({{"channel", "D01"}, {"ts", "1.5"}})}, "APIError",
         Slack::kBadReply, "Unexpected reply from Slack", 1},
        {"no answer", post, Post(), {SlackStub::Silent()}, "APIError", Slack::kTimedOut,
         "Slack did not answer in time", 1},
        {"token refused at auth.test", "auth.test", [](Slack::Connector& c) { return c.AuthTest(); },
         {SlackStub::Error("not_authed")}, "AuthResponse", 0, {}, 1},
        {"auth.test other refusal", "auth.test", [](Slack::Connector& c) { return c.AuthTest(); },
         {SlackStub::Error("team_is_restricted")}, "AuthResponse", 0, {}, 1},
        {"nobody with that address", "users.lookupByEmail",
         [](Slack::Connector& c) { return c.UsersLookupByEmail("a@b.org"); }, {SlackStub::Error("users_not_found")},
         "MatchByEmail", 0, "", 1},
        {"member found by address", "users.lookupByEmail",
         [](Slack::Connector& c) { return c.UsersLookupByEmail("a@b.org"); },
         {SlackStub::Ok({{"user", QJsonObject{{"id", "U42"}}}})}, "MatchByEmail", 0, "U42", 1},
        {"users.list refused", "users.list", [](Slack::Connector& c) { return c.UsersList(); },
         {SlackStub::Error("missing_scope")}, "APIError", Slack::kSlackError, "missing_scope", 1},
        {"users.list with inactive account", "users.list", [](Slack::Connector& c) { return c.UsersList(); },
         {SlackStub::Error("account_inactive")}, "AuthResponse", 0, {}, 1},
        {"reactions refused", "reactions.get", [](Slack::Connector& c) { return c.GetReactions("C1", "1.5"); },
         {SlackStub::Error("message_not_found")}, "APIError", Slack::kSlackError, "message_not_found", 1},
    };
    for (const SlackReplyCase& row : cases) {
        SCOPED_TRACE(row.Name);
        stub.Clear();
        events.List.clear();
        for (const SlackStub::Reply& reply : row.Replies) stub.Script(row.Method, reply);
        const bool answered = std::none_of(row.Replies.begin(), row.Replies.end(),
                                           [](const SlackStub::Reply& reply) { return reply.Silent; });
        connector.SetTimeoutSeconds(answered ? kAnswered : kUnanswered);
        const Slack::RequestId id = row.Call(connector);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(events.WaitFor(1));
        ASSERT_TRUE(events.Quiet());
        ASSERT_EQ(events.List.size(), 1);
        const SlackEvent& event = events.List.first();
        EXPECT_EQ(event.Kind, row.Kind);
        EXPECT_EQ(event.Request, id);
        EXPECT_EQ(stub.RequestsFor(row.Method).size(), row.Sent);
        EXPECT_EQ(connector.OpenRequests(), 0);
        EXPECT_EQ(connector.Replying(), 0u);
        if (row.Kind == QLatin1String("APIError")) {
            EXPECT_EQ(event.Code, row.Code);
            EXPECT_EQ(event.Text, row.Text);
        } else if (row.Kind == QLatin1String("MatchByEmail")) {
            EXPECT_EQ(event.Text, row.Text);
        } else if (row.Kind == QLatin1String("AuthResponse")) {
            EXPECT_EQ(event.Reply.value("ok").toBool(), false);
        } else if (row.Kind == QLatin1String("PostMessageResponse")) {
            EXPECT_EQ(event.Post.Channel, "D01");
            EXPECT_EQ(event.Post.TimeStamp, "1.5");
            EXPECT_EQ(event.Post.Message, "hello");
        }
    }
}

TEST_F(SlackConnectorTest, RateLimitWaitsTheSecondsSlackNames)
{
    stub.Script("chat.postMessage", SlackStub::TooManyRequests(1));
    stub.Script("chat.postMessage", SlackStub::Posted("D01", "1.5", "hello"));
    QElapsedTimer clock;
    clock.start();
    connector.PostMessage("D01", "hello", true);
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(events.List.first().Kind, "PostMessageResponse");

    // Without the header the connector's own default is waited.
    connector.SetRateLimitDefaultSeconds(1);
    stub.Script("chat.postMessage", SlackStub::TooManyRequests(-1));
    stub.Script("chat.postMessage", SlackStub::Posted("D01", "1.6", "hello"));
    clock.restart();
    connector.PostMessage("D01", "hello", true);
    ASSERT_TRUE(events.WaitFor(2));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(events.List.last().Post.TimeStamp, "1.6");
}

TEST_F(SlackConnectorTest, SuccessfulRepliesCarryTheirRecords)
{
    stub.Script("auth.test", SlackStub::Ok({{"user_id", "U1"}}));
    stub.Script("reactions.get",
                SlackStub::Ok({{"message", QJsonObject{{"reactions", QJsonArray{QJsonObject{{"name", "thumbsup"}, {"count", 2}},
                                                                                QJsonObject{{"name", "eyes"}}}}}}}));
    stub.Script("reactions.get", SlackStub::Ok({{"message", QJsonObject{{"text", "no reactions"}}}}));
    stub.Script("users.list", SlackStub::Ok({{"members", QJsonArray{}}}));
    connector.AuthTest();
    connector.GetReactions("C1", "1.5");
    ASSERT_TRUE(events.WaitFor(2));
    connector.GetReactions("C1", "1.6");
    ASSERT_TRUE(events.WaitFor(3));
    connector.UsersList();
    ASSERT_TRUE(events.WaitFor(4));
    // channels.list and team.info are answered with nothing.
    connector.TeamInfo();
    connector.ChannelsList();
    ASSERT_TRUE(events.Quiet());
    ASSERT_EQ(events.List.size(), 4);
    EXPECT_EQ(connector.OpenRequests(), 0);

    QStringList kinds;
    for (const SlackEvent& event : events.List) kinds << event.Kind;
    EXPECT_EQ(kinds.count("AuthResponse"), 1);
    EXPECT_EQ(kinds.count("ReactionsResponse"), 2);
    EXPECT_EQ(kinds.count("UsersListResponse"), 1);
    for (const SlackEvent& event : events.List) {
        if (event.Kind == "AuthResponse") {
            EXPECT_EQ(event.Reply.value("user_id").toString(), "U1");
        }
        if (event.Kind == "UsersListResponse") {
            EXPECT_TRUE(event.Users.isEmpty());
        }
    }
    QList<QStringList> reactions;
    for (const SlackEvent& event : events.List)
        if (event.Kind == "ReactionsResponse") reactions << event.Names;
    EXPECT_TRUE(reactions.contains(QStringList({"thumbsup", "eyes"})));
    EXPECT_TRUE(reactions.contains(QStringList()));
    EXPECT_EQ(stub.RequestsFor("reactions.get").first().Field("timestamp"), "1.5");
}

TEST_F(SlackConnectorTest, UsersListFollowsEveryPageIntoOneList)
{
    const auto page = [](QStringList ids, const QString& next) {
        QJsonArray members;
        for (const QString& id : ids)
            members.append(QJsonObject{{"id", id},
                                       {"name", id.toLower()},
                                       {"deleted", id == "U3"},
                                       {"profile", id == "U2" ? QJsonObject{} : QJsonObject{{"real_name_normalized", "R " + id}}}});
        return SlackStub::Ok({{"members", members}, {"response_metadata", QJsonObject{{"next_cursor", next}}}});
    };
    stub.Script("users.list", page({"U1", "U2"}, "c2"));
    stub.Script("users.list", page({"U3"}, "c3"));
    stub.Script("users.list", page({"U4"}, ""));
    connector.UsersList();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_TRUE(events.Quiet());
    ASSERT_EQ(events.List.size(), 1);
    const QList<Slack::User> users = events.List.first().Users;
    ASSERT_EQ(users.size(), 4);
    QStringList ids;
    for (const Slack::User& user : users) ids << user.ID;
    EXPECT_EQ(ids, QStringList({"U1", "U2", "U3", "U4"}));
    EXPECT_EQ(users[0].Name, "u1");
    EXPECT_TRUE(users[2].Deleted);
    EXPECT_FALSE(users[0].Deleted);
    ASSERT_TRUE(users[1].Profile.has_value());
    EXPECT_TRUE(users[1].Profile->isEmpty());
    EXPECT_EQ(users[3].Profile->value("real_name_normalized").toString(), "R U4");

    const QList<SlackStub::Request> sent = stub.RequestsFor("users.list");
    ASSERT_EQ(sent.size(), 3);
    QStringList cursors;
    for (const SlackStub::Request& request : sent) {
        EXPECT_EQ(request.Field("limit"), "200");
        cursors << request.Field("cursor");
    }
    EXPECT_EQ(cursors, QStringList({"", "c2", "c3"}));

    // A page that fails fails the list: no members are handed over.
    stub.Clear();
    events.List.clear();
    stub.Script("users.list", page({"U1"}, "c2"));
    stub.Script("users.list", SlackStub::Status(502));
    stub.Script("users.list", page({"U9"}, ""));
    connector.UsersList();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_TRUE(events.Quiet());
    ASSERT_EQ(events.List.size(), 1);
    EXPECT_EQ(events.List.first().Kind, "APIError");
    EXPECT_EQ(events.List.first().Code, 502);
    EXPECT_EQ(stub.RequestsFor("users.list").size(), 2);
}

TEST_F(SlackConnectorTest, ValuesArePercentEncodedAndReachSlackUnchanged)
{
    const QStringList texts = {QStringLiteral("a & b = c + d % e"), QStringLiteral("line one\r\nline two"),
                               QStringLiteral("Grüße, 日本, 😀"), QStringLiteral("tab\there;?#/")};
    for (const QString& text : texts) {
        stub.Script("chat.postMessage", SlackStub::Posted("D01", "1", text));
        connector.PostMessage(QStringLiteral("D0 1&x"), text, true);
    }
    connector.UsersLookupByEmail(QStringLiteral("first.last+camp@example.org"));
    connector.PostMessage(QStringLiteral("D02"), QStringLiteral("plain"), false);
    ASSERT_TRUE(events.WaitFor(texts.size() + 2));

    const QList<SlackStub::Request> posts = stub.RequestsFor("chat.postMessage");
    ASSERT_EQ(posts.size(), texts.size() + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(posts[i].Field("text"), texts[i]);
        EXPECT_EQ(posts[i].Field("channel"), "D0 1&x");
        EXPECT_EQ(posts[i].Body, "token=" + kSlackTestToken.toUtf8() + "&channel=D0%201%26x&text=" +
                                     QUrl::toPercentEncoding(texts[i]) + "&as_user=True");
        // Nothing but unreserved characters and the form's own marks.
        for (const char c : posts[i].Body) EXPECT_TRUE(QByteArray("%&=-._~").contains(c) || QChar::isLetterOrNumber(c));
    }
    EXPECT_TRUE(posts.last().Body.endsWith("&as_user=False"));
    const QList<SlackStub::Request> lookups = stub.RequestsFor("users.lookupByEmail");
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups.first().Body, "token=" + kSlackTestToken.toUtf8() + "&email=first.last%2Bcamp%40example.org");
    EXPECT_EQ(lookups.first().Field("email"), "first.last+camp@example.org");

    for (const SlackStub::Request& request : stub.Requests()) {
        EXPECT_EQ(request.Headers.value("content-type"), "application/x-www-form-urlencoded");
        EXPECT_TRUE(request.Path.startsWith("/api/"));
        // The token travels in the body only.
        const QByteArray head = request.Raw.left(request.Raw.size() - request.Body.size());
        EXPECT_FALSE(head.contains(kSlackTestToken.toUtf8()));
    }
}

TEST_F(SlackConnectorTest, WithoutATokenNothingIsSent)
{
    for (const QString& token : {QString(), QStringLiteral("ERROR: Database parameter 'SlackAuthToken' not found")}) {
        events.List.clear();
        Data::SlackAuthToken = token;
        const Slack::RequestId id = connector.PostMessage("D01", "hello", true);
        EXPECT_TRUE(events.List.isEmpty());  // never from inside the call
        ASSERT_TRUE(events.WaitFor(1));
        ASSERT_TRUE(events.Quiet());
        ASSERT_EQ(events.List.size(), 1);
        EXPECT_EQ(events.List.first().Request, id);
        EXPECT_EQ(events.List.first().Code, Slack::kNotSetUp);
        EXPECT_EQ(events.List.first().Text, "Slack is not set up");
    }
    EXPECT_TRUE(stub.Requests().isEmpty());
}

TEST_F(SlackConnectorTest, NoServerIsNoConnection)
{
    // Nobody listens on port 1.
    connector.SetBaseAddress(QStringLiteral("http://127.0.0.1:1"));
    connector.AuthTest();
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_EQ(events.List.first().Kind, "APIError");
    EXPECT_EQ(events.List.first().Code, Slack::kNotConnected);
}

TEST_F(SlackConnectorTest, RepliesArePairedWithTheirRequests)
{
    // The first post is answered after the second: by its time-out, which
    // comes well after the second's answer even on a busy machine.
    stub.Script("chat.postMessage", SlackStub::Silent());
    stub.Script("chat.postMessage", SlackStub::Posted("D02", "2.0", "second"));
    connector.SetTimeoutSeconds(5);
    const Slack::RequestId first = connector.PostMessage("D01", "first", true);
    connector.SetTimeoutSeconds(kAnswered);
    const Slack::RequestId second = connector.PostMessage("D02", "second", true);
    ASSERT_TRUE(events.WaitFor(2));
    EXPECT_EQ(events.List[0].Request, second);
    EXPECT_EQ(events.List[0].Post.Channel, "D02");
    EXPECT_EQ(events.List[1].Request, first);
    EXPECT_EQ(events.List[1].Code, Slack::kTimedOut);
}

TEST_F(SlackConnectorTest, APIMethodIsThePathAfterApi)
{
    EXPECT_EQ(Slack::Connector::APIMethod("https://slack.com/api/users.list?limit=1"), "users.list");
    EXPECT_EQ(Slack::Connector::APIMethod("https://slack.com/API/auth.test"), "auth.test");
    EXPECT_EQ(Slack::Connector::APIMethod("https://slack.com/users.list"), "");
}

TEST_F(SlackConnectorTest, TheTokenReachesNoLogOrErrorText)
{
    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context,
                                                                const QString& text) {
        if (sink) *sink << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
    });
    QLoggingCategory::setFilterRules(QStringLiteral("qt.network.*=true"));

    const QByteArray echo = "{\"ok\":false,\"error\":\"bad\",\"sent\":\"" + kSlackTestToken.toUtf8() + "\"}";
    stub.Script("chat.postMessage", SlackStub::Status(500, echo));
    stub.Script("chat.postMessage", SlackStub::Raw(echo.left(20)));
    stub.Script("chat.postMessage", SlackStub::Error("invalid_auth"));
    for (int i = 0; i < 3; ++i) connector.PostMessage("D01", "hello", true);
    const bool answered = events.WaitFor(3);

    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    sink = nullptr;
    ASSERT_TRUE(answered);
    for (const QString& line : logged) EXPECT_FALSE(line.contains(kSlackTestToken)) << line.toStdString();
    for (const QString& line : logged) EXPECT_FALSE(line.startsWith("qt.network")) << line.toStdString();
    for (const SlackEvent& event : events.List) EXPECT_FALSE(event.Text.contains(kSlackTestToken));
    EXPECT_EQ(events.List[0].Text, "bad");
}

TEST_F(SlackConnectorTest, APostWhoseConnectionDropsAfterSlackReadItIsNeverSentAgain)
{
    const struct {
        const char* Name;
        SlackStub::Reply Drop;
    } cases[] = {{"closed (FIN)", SlackStub::DropByClose()}, {"reset (RST)", SlackStub::DropByReset()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        stub.Clear();
        events.List.clear();
        // A second post of the same message would be answered as posted.
        stub.Script("chat.postMessage", c.Drop);
        const Slack::RequestId id = connector.PostMessage("D01", "hello", true);
        ASSERT_TRUE(events.WaitFor(1));
        ASSERT_TRUE(events.Quiet());
        ASSERT_EQ(events.List.size(), 1);
        EXPECT_EQ(events.List.first().Request, id);
        EXPECT_EQ(events.List.first().Kind, "APIError");
        EXPECT_EQ(events.List.first().Code, Slack::kTransportFailed);
        EXPECT_EQ(stub.RequestsFor("chat.postMessage").size(), 1);
        EXPECT_EQ(connector.OpenRequests(), 0);
    }
}

TEST_F(SlackConnectorTest, AnAnswerIsReadByItsLengthItsChunksOrUpToTheClose)
{
    using Framing = SlackStub::Reply::Framing;
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::Close}) {
        SCOPED_TRACE(int(framing));
        events.List.clear();
        SlackStub::Reply reply = SlackStub::Posted("D01", "4.2", QStringLiteral("a text long enough for chunks"));
        reply.Framed = framing;
        stub.Script("chat.postMessage", reply);
        connector.PostMessage("D01", "hello", true);
        ASSERT_TRUE(events.WaitFor(1));
        EXPECT_EQ(events.List.first().Kind, "PostMessageResponse");
        EXPECT_EQ(events.List.first().Post.TimeStamp, "4.2");
        EXPECT_EQ(events.List.first().Post.Message, "a text long enough for chunks");
    }
}

TEST_F(SlackConnectorTest, APagedListThatNeverEndsFailsClearlyWithinThePageLimit)
{
    const auto page = [](const QString& next) {
        return SlackStub::Ok({{"members", QJsonArray{QJsonObject{{"id", "U1"}, {"name", "u1"}}}},
                              {"response_metadata", QJsonObject{{"next_cursor", next}}}});
    };
    // A cursor that never changes.
    stub.Fallback = [&](const SlackStub::Request&) { return page(QStringLiteral("dXNlcjpVMDYx")); };
    QElapsedTimer clock;
    clock.start();
    connector.UsersList();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_TRUE(events.Quiet());
    ASSERT_EQ(events.List.size(), 1);
    EXPECT_EQ(events.List.first().Kind, "APIError");
    EXPECT_EQ(events.List.first().Code, Slack::kEndlessList);
    EXPECT_EQ(events.List.first().Text, Slack::EndlessListText());
    EXPECT_EQ(stub.RequestsFor("users.list").size(), 2);

    // A cursor new on every page ends at the page limit.
    stub.Clear();
    events.List.clear();
    int pages = 0;
    stub.Fallback = [&](const SlackStub::Request&) { return page(QStringLiteral("c%1").arg(++pages)); };
    connector.SetPageLimit(5);
    connector.UsersList();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_TRUE(events.Quiet());
    ASSERT_EQ(events.List.size(), 1);
    EXPECT_EQ(events.List.first().Code, Slack::kEndlessList);
    EXPECT_EQ(stub.RequestsFor("users.list").size(), 5);
    EXPECT_GE(Slack::kDefaultPageLimit, 1000);
}

TEST_F(SlackConnectorTest, AnErrorTextEchoingTheTokenIsMaskedBeforeItIsRaised)
{
    const QByteArray token = kSlackTestToken.toUtf8();
    const struct {
        const char* Name;
        SlackStub::Reply Reply;
    } cases[] = {
        {"error code with the token", SlackStub::Error("invalid_arguments: token " + kSlackTestToken)},
        {"error status naming the token", SlackStub::Error("bad token=" + QString::fromLatin1(QUrl::toPercentEncoding(kSlackTestToken)), 400)},
        {"a piece of the token", SlackStub::Error("no such key SECRET-tok")},
        {"an authorization header echoed", SlackStub::Error("Authorization: Bearer xoxp-999-other", 401)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        events.List.clear();
        stub.Script("chat.postMessage", c.Reply);
        connector.PostMessage("D01", "hello", true);
        ASSERT_TRUE(events.WaitFor(1));
        const QString text = events.List.first().Text;
        EXPECT_EQ(events.List.first().Kind, "APIError");
        EXPECT_FALSE(text.contains(kSlackTestToken)) << text.toStdString();
        EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
        EXPECT_FALSE(text.contains("xoxp-999")) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromLatin1(QUrl::toPercentEncoding(kSlackTestToken))));
        EXPECT_TRUE(text.contains("*****")) << text.toStdString();
    }
    // Texts without the token pass unchanged.
    EXPECT_EQ(Slack::MaskToken(QStringLiteral("channel_not_found")), "channel_not_found");
    EXPECT_EQ(Slack::MaskToken(QStringLiteral("HTTP 500")), "HTTP 500");
    EXPECT_LE(Slack::MaskToken(QString(5000, QLatin1Char('a'))).size(), 400);
}

// However a reply cuts the token up, no piece of six characters survives:
// a masking that only caught longer pieces would leave most of a token readable.
TEST_F(SlackConnectorTest, EveryPieceOfSixCharactersOfTheTokenIsMasked)
{
    for (const QString& token : {kSlackTestToken, QStringLiteral("campA-workspace-4711-secret")}) {
        Data::SlackAuthToken = token;
        for (qsizetype at = 0; at + 6 <= token.size(); ++at) {
            const QString piece = token.mid(at, 6);
            const QString masked = Slack::MaskToken(QStringLiteral("no such key ") + piece + QStringLiteral("."));
            EXPECT_FALSE(masked.contains(piece)) << piece.toStdString() << ": " << masked.toStdString();
            EXPECT_EQ(masked, QStringLiteral("no such key *****.")) << piece.toStdString();
        }
    }
}

TEST_F(SlackConnectorTest, ReplaceTokenPutsTheTokenForItsFirstMark)
{
    EXPECT_EQ(Slack::Connector::ReplaceToken("a=%token%&b=%token%"), "a=" + kSlackTestToken + "&b=%token%");
    EXPECT_EQ(Slack::Connector::ReplaceToken("no mark"), "no mark");
    Data::SlackAuthToken.clear();
    EXPECT_EQ(Slack::Connector::ReplaceToken("%token%!"), "!");
}

}  // namespace
