// Two camps on one server, each with its own Slack workspace: after a switch
// a message of camp B goes out with camp B's token, a camp B without a token
// is not set up, and camp A's token stays masked in every error text.

#include "SlackEvents.h"
#include "data/App.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/Connect.h"
#include "slack/SlackConnector.h"
#include "support/DatabaseFixture.h"
#include "support/OtherCamp.h"
#include "support/ScriptedPrompter.h"
#include "support/SlackStub.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Neither looks like a Slack token: only their being held masks them.
const QString kCampAToken = QStringLiteral("campA-workspace-4711-secret");
const QString kCampBToken = QStringLiteral("campB-workspace-0815-secret");
constexpr qint64 kSlotB = 2;

class SlackCamps : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        connector.SetBaseAddress(stub.Address());
        connector.SetTimeoutSeconds(5);
    }

    // Camp B with its token or none at all.
    void SetCampBToken(const std::optional<QString>& token)
    {
        campB.On([&] {
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='SlackAuthToken'")));
            if (token) {
                ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), *token));
            }
        });
    }

    // A post as the messages window sends it once the token is loaded; the
    // body's token, or the error's code when it was refused.
    QString Post()
    {
        events.List.clear();
        stub.Clear();
        connector.PostMessage(QStringLiteral("D01"), QStringLiteral("hello"), true);
        EXPECT_TRUE(events.WaitFor(1));
        if (events.List.isEmpty()) return {};
        if (events.List.first().Kind == QLatin1String("APIError")) return QString::number(events.List.first().Code);
        const QList<SlackStub::Request> posts = stub.RequestsFor(QStringLiteral("chat.postMessage"));
        return posts.size() == 1 ? posts.first().Field(QStringLiteral("token")) : QString();
    }

    TestDB::OtherCamp campB{"_slack"};
    SlackStub stub;
    Slack::Connector connector;
    SlackEvents events{connector};
};

TEST_F(SlackCamps, CampBsMessageGoesOutWithCampBsTokenAndWithoutOneIsNotSetUp)
{
    const struct {
        const char* What;
        std::optional<QString> Token;
    } cases[] = {{"camp B with a token", kCampBToken}, {"camp B without one", std::nullopt}};
    QString failure;
    ASSERT_TRUE(campB.Make(QStringLiteral("b-admin"), QStringLiteral("CAMP-B"), failure)) << failure.toStdString();
    App().DatabaseConnection[kSlotB] = campB.Entry(QStringLiteral("Camp B")).Encode();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SetCampBToken(c.Token);
        App().DatabaseConnectionIndex = 1;
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), kCampAToken));
        ASSERT_TRUE(Slack::LoadAuthToken());
        ASSERT_EQ(Post().toStdString(), kCampAToken.toStdString());

        App().DatabaseConnectionIndex = kSlotB;
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_EQ(Data::DBID, QStringLiteral("CAMP-B"));
        ScopedPrompter prompter;
        if (!c.Token) prompter->Expect(Slack::NotSetUpText(), 1, kIconStop);
        EXPECT_EQ(Slack::LoadAuthToken(), c.Token.has_value());
        EXPECT_EQ(Post().toStdString(), (c.Token ? *c.Token : QString::number(Slack::kNotSetUp)).toStdString());
        if (!c.Token) {
            EXPECT_TRUE(stub.Requests().isEmpty()) << "nothing goes to any workspace";
        }

        // Camp A's token, echoed by a reply to a post of camp A, shows nowhere.
        const QString echoed = Slack::MaskToken(QStringLiteral("invalid_arguments: ") + kCampAToken);
        EXPECT_FALSE(echoed.contains(QStringLiteral("4711"))) << echoed.toStdString();
    }
}

}  // namespace
