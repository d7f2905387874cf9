#pragma once
// The client of the Slack Web API. Each request is one form-encoded POST to
// "<address>/api/<method>" with the workspace token in the body and nowhere
// else, the values percent-encoded. The token is the open database's
// (Data::SlackAuthToken, taken afresh at the start of every request and read
// from the database when none is held; the request's resends and pages keep
// the one it started with). The reply becomes one of the signals below,
// raised on the thread of the connector. Every request that a method starts
// ends in exactly one signal, raised later from the event loop (never from
// inside the call).
//
// What ends a request in APIError (the text is never the reply body, which
// may echo the token):
//   - status other than 200:            code = the status, text = Slack's error code when the body names one, else "HTTP <status>"
//   - "ok": false:                      kSlackError, text = Slack's error code
//   - a reply that is not the JSON the method answers with: kBadReply
//   - no connection (refused, unknown host, failed TLS handshake): kNotConnected
//   - no answer within the time-out:    kTimedOut
//   - other transport failures:         kTransportFailed
//   - still rate limited after kRateLimitRetries resends: kRateLimited, "Rate limited, try later"
//   - a paged list that does not end (a page asked for again, or more pages
//     than the page limit):             kEndlessList, EndlessListText()
//   - no token:                         kNotSetUp, "Slack is not set up" (nothing is sent)
// A rate-limit refusal (status 429, or status 200 with the error "ratelimited"
// or "rate_limited") is sent again after Retry-After seconds (the connector's
// default when the header is absent). A rejected token (IsTokenRejected) on any
// method raises AuthResponse with the reply, as auth.test's own refusal does.
// auth.test's other refusals raise AuthResponse too; users.lookupByEmail's
// "users_not_found" raises MatchByEmail with an empty ID.
//
// Each request is one HTTP exchange on a connection of its own, written once:
// no layer below resends a post whose connection broke after it went out
// (kTransportFailed, kTimedOut: Slack may have acted on it). Every APIError
// text passes through MaskToken first, so that no text Slack echoes can carry
// the token to a trace, a log, a message or a row.
//
// Nothing of a request is traced; Qt's own network logging is switched off
// when the first connector is made.

#include "slack/SlackRecords.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <unordered_map>

class QTimer;

namespace Slack {

class HttpPost;

// ---- settings -------------------------------------------------------------------------

// The Web API's address, without "/api/" ("https://slack.com").
extern QString ApiAddress;
// Seconds a request may go without an answer.
extern int TimeoutSeconds;
// Seconds to wait before resending a rate-limited request whose reply names no Retry-After.
extern int RateLimitDefaultSeconds;
// Puts the three settings back to their defaults.
void ResetSettings();

// How many times a rate-limited request is sent again before it fails.
constexpr int kRateLimitRetries = 3;
// The most pages a paged call follows: 2,000 pages of 200 members is far
// beyond any workspace.
constexpr int kDefaultPageLimit = 2000;

// APIError codes other than an HTTP status.
constexpr qint64 kSlackError = -1;       // "ok": false; the text is Slack's error code
constexpr qint64 kNotConnected = -2;     // the request never reached Slack
constexpr qint64 kTimedOut = -3;         // no answer in time: Slack may have acted on it
constexpr qint64 kTransportFailed = -4;  // the connection broke: Slack may have acted on it
constexpr qint64 kBadReply = -5;         // an answer that is not what the method replies
constexpr qint64 kRateLimited = -6;      // still rate limited after the resends
constexpr qint64 kNotSetUp = -7;         // no token: nothing was sent
constexpr qint64 kEndlessList = -8;      // a paged list did not end: nothing of it is raised

// The longest a request made with the settings can go without its signal:
// its time-out on every send, and the longest rate-limit wait before each
// resend.
int LongestAnswerSeconds();

// The texts of kRateLimited, kNotSetUp and kEndlessList.
QString RateLimitedText();
QString NotSetUpText();
QString EndlessListText();

// The text with every token held in this run (Data::SlackAuthToken, the
// tokens of the databases opened before, a token an administrator replaced,
// the tokens requests went out with) masked wherever it shows, whole,
// percent-encoded or any piece of six characters or more, and with anything
// that looks like a Slack token or an authorization ("token=...",
// "Bearer ...") masked too; cut to a few hundred characters.
QString MaskToken(const QString& text);

// Makes the token the open database's (Data::SlackAuthToken); the one held
// before stays masked for the rest of the run.
void HoldAuthToken(const QString& token);
// Forgets the tokens held before (tests start without any).
void ForgetHeldTokens();

// Slack's error codes that mean the token was refused (invalid_auth,
// not_authed, account_inactive, token_revoked), compared without case.
bool IsTokenRejected(const QString& errorCode);

// Fills Data::SlackAuthToken from the database parameter SlackAuthToken when
// it is empty (a missing parameter leaves it empty); a token already held is
// used unchanged. The token is forgotten with its database (every connect and
// log-out, data/DatabaseState.h), so a camp without a token is not set up,
// whatever the camp before had. True when a token is set; otherwise the stop
// message "Slack is not set up" has been shown.
bool LoadAuthToken();

// A request's number, as the request methods return it: never 0.
using RequestId = quint64;

class Connector : public QObject {
    Q_OBJECT

public:
    explicit Connector(QObject* parent = nullptr);
    // Requests still open are dropped without a signal.
    ~Connector() override;

    // The address and time-out this connector uses: ApiAddress, TimeoutSeconds
    // and RateLimitDefaultSeconds when it was made, unless set here (tests
    // point it at a local server).
    void SetBaseAddress(const QString& address);
    QString BaseAddress() const;
    void SetTimeoutSeconds(int seconds);
    int TimeoutSecondsUsed() const;
    void SetRateLimitDefaultSeconds(int seconds);
    // The most pages a paged call follows before it fails with kEndlessList
    // (0: the default, far above any workspace).
    void SetPageLimit(int pages);

    // The text with its first "%token%" replaced by Data::SlackAuthToken.
    static QString ReplaceToken(const QString& text);

    // The requests. Each returns at once with the request's number; its signal
    // follows from the event loop.
    RequestId AuthTest();
    RequestId ChannelsList();  // its answer raises nothing but a failure's APIError
    RequestId PostMessage(const QString& channel, const QString& text, bool asUser);
    RequestId TeamInfo();      // its answer raises nothing but a failure's APIError
    // Every member of the workspace: the pages (200 members each) are followed
    // to the last and raise one UsersListResponse; a failed page fails the
    // whole list.
    RequestId UsersList();
    RequestId GetReactions(const QString& channel, const QString& timestamp);
    RequestId UsersLookupByEmail(const QString& email);

    // While a signal is being raised: the number of the request it answers
    // (0 otherwise). Callers with several requests open pair replies by it.
    RequestId Replying() const { return replying_; }
    // How many requests have not yet raised their signal.
    int OpenRequests() const;

    // The request body for a method's fields, token first, values
    // percent-encoded; "token=" + token + "&name=value"...
    static QByteArray FormBody(const QString& token, const QList<QPair<QString, QString>>& fields);
    // The method named by a request address ("…/api/users.list?x" gives "users.list").
    static QString APIMethod(const QString& url);

signals:
    void APIError(qint64 code, const QString& text);
    // auth.test's reply, succeeded or refused, and a rejected token on any method.
    void AuthResponse(const QJsonObject& reply);
    void PostMessageResponse(const Slack::MessageResponse& response);
    void UsersListResponse(const QList<Slack::User>& users);
    void ReactionsResponse(const QStringList& names);
    // The member ID found for an address; empty for users_not_found.
    void MatchByEmail(const QString& slackId);

private:
    struct Pending;

    RequestId Start(const QString& method, const QList<QPair<QString, QString>>& fields);
    void Send(RequestId id);
    void Finished(HttpPost* reply);
    void Conclude(RequestId id, const std::function<void()>& raise);
    void Fail(RequestId id, qint64 code, const QString& text);

    QString baseAddress_;
    int timeoutSeconds_ = 0;
    int rateLimitDefaultSeconds_ = 0;
    int pageLimit_ = kDefaultPageLimit;
    RequestId lastId_ = 0;
    RequestId replying_ = 0;
    std::unordered_map<RequestId, std::unique_ptr<Pending>> pending_;
    QHash<HttpPost*, RequestId> posts_;
};

}  // namespace Slack
