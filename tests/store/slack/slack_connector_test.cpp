// The Slack client against a stand-in Slack on 127.0.0.1.

#include "slack/SlackConnector.h"
#include "support/SlackStub.h"

#include <gtest/gtest.h>

TEST(SlackConnectorSettings, StartAtSlackAddress)
{
    Slack::ResetSettings();
    EXPECT_EQ(Slack::ApiAddress, QStringLiteral("https://slack.com"));
    SlackStub stub;
    EXPECT_TRUE(stub.Address().startsWith(QStringLiteral("http://127.0.0.1:")));
}
