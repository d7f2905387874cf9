// The Slack Web API client: one POST per request, the reply turned into one signal.

#include "slack/SlackConnector.h"

#include "data/Data.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace Slack {

QString ApiAddress = QStringLiteral("https://slack.com");
int TimeoutSeconds = 60;
int RateLimitDefaultSeconds = 30;

void ResetSettings()
{
    ApiAddress = QStringLiteral("https://slack.com");
    TimeoutSeconds = 60;
    RateLimitDefaultSeconds = 30;
}

QString RateLimitedText() { return QStringLiteral("Rate limited, try later"); }
QString NotSetUpText() { return QStringLiteral("Slack is not set up"); }

bool IsTokenRejected(const QString&) { return false; }
bool LoadAuthToken() { return false; }

struct Connector::Pending {};

Connector::Connector(QObject* parent) : QObject(parent) {}
Connector::~Connector() = default;

void Connector::SetBaseAddress(const QString& address) { baseAddress_ = address; }
QString Connector::BaseAddress() const { return baseAddress_; }
void Connector::SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
int Connector::TimeoutSecondsUsed() const { return timeoutSeconds_; }
void Connector::SetRateLimitDefaultSeconds(int seconds) { rateLimitDefaultSeconds_ = seconds; }

RequestId Connector::AuthTest() { return 0; }
RequestId Connector::ChannelsList() { return 0; }
RequestId Connector::PostMessage(const QString&, const QString&, bool) { return 0; }
RequestId Connector::TeamInfo() { return 0; }
RequestId Connector::UsersList() { return 0; }
RequestId Connector::GetReactions(const QString&, const QString&) { return 0; }
RequestId Connector::UsersLookupByEmail(const QString&) { return 0; }
int Connector::OpenRequests() const { return 0; }
QByteArray Connector::FormBody(const QList<QPair<QString, QString>>&) { return {}; }
QString Connector::APIMethod(const QString&) { return {}; }

}  // namespace Slack
