// The Slack Web API client: one POST per request, the reply turned into one
// signal. Requests are paired with their replies by their exchange; a
// request lives on through its rate-limit resends and its users.list pages.

#include "slack/SlackConnector.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"

#include "slack/SlackHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace Slack {

namespace {

const char* const kSlackDefaultAddress = "https://slack.com";
constexpr int kSlackDefaultTimeout = 60;
constexpr int kSlackDefaultRateLimitWait = 30;
// The longest wait a Retry-After header is taken at.
constexpr int kSlackLongestRateLimitWait = 600;
// Members asked for per page of users.list.
const char* const kSlackUsersPerPage = "200";
// The shortest piece of the token that an error text is masked for.
constexpr qsizetype kSlackShortestTokenPiece = 6;
// The longest error text passed on.
constexpr qsizetype kSlackLongestErrorText = 300;
const char* const kSlackMask = "*****";
// What an unset token parameter reads as where a default was not given.
const char* const kSlackMissingParamText = "ERROR: Database parameter";

// Qt's network categories stay silent, so that no request (whose body holds
// the token) can reach a log; every other category keeps its filter.
QLoggingCategory::CategoryFilter slackPreviousLogFilter = nullptr;

// The filter that was there before runs first, so that whatever it switches on for a network
// category is switched off again here. Comparing ten characters makes this a prefix test, so
// subcategories such as "qt.network.ssl" are caught too.
void SlackQuietNetworkLog(QLoggingCategory* category)
{
    if (slackPreviousLogFilter) slackPreviousLogFilter(category);
    if (std::strncmp(category->categoryName(), "qt.network", 10) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtWarningMsg, false);
    }
}

void SlackSilenceNetworkLogging()
{
    // The static initializer runs once per process however many connectors are made. A second
    // installation would return this very filter as the previous one, and SlackQuietNetworkLog
    // would then call itself without end.
    static const bool installed = [] {
        slackPreviousLogFilter = QLoggingCategory::installFilter(&SlackQuietNetworkLog);
        return true;
    }();
    Q_UNUSED(installed);
}

// The placeholder text counts as no token, so it is neither sent to Slack nor held for masking.
bool SlackTokenMissing(const QString& token)
{
    return token.isEmpty() || token.startsWith(QLatin1String(kSlackMissingParamText));
}

bool SlackIsRateLimit(const QString& error)
{
    return error.compare(QLatin1String("ratelimited"), Qt::CaseInsensitive) == 0 ||
           error.compare(QLatin1String("rate_limited"), Qt::CaseInsensitive) == 0;
}

bool SlackSameMethod(const QString& method, const char* name)
{
    return method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Slack's error code in a reply body, empty when it names none.
QString SlackErrorCodeIn(const QByteArray& body)
{
    // A body that is not JSON, such as an HTML error page, parses to a null document and gives an
    // empty code; Finished then falls back to the HTTP status.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return {};
    const QJsonValue error = document.object().value(QLatin1String("error"));
    return error.isString() ? error.toString() : QString();
}

// Every token held in this run: the one of each database opened, the one an
// administrator replaced, the one each request went out with. A reply may echo
// any of them, also after the database or the token changed.
QStringList& SlackHeldTokens()
{
    static QStringList tokens;
    return tokens;
}

void SlackRememberToken(const QString& token)
{
    // The placeholder is kept out because MaskToken masks pieces of every held token: ordinary
    // words of it, such as "Database", would vanish from error texts.
    if (!SlackTokenMissing(token) && !SlackHeldTokens().contains(token)) SlackHeldTokens().append(token);
}

// The longest piece of token that text holds at position at, 0 for none
// that is long enough to mask.
qsizetype SlackTokenPieceAt(const QString& text, qsizetype at, const QString& token)
{
    // A token shorter than six characters is matched only whole, since its own size becomes the
    // shortest piece.
    const qsizetype shortest = qMin(kSlackShortestTokenPiece, token.size());
    // The longest piece is tried first so that one mask covers the whole run. With a 20-character
    // token and 8 characters of text left, the lengths tried are 8, 7 and 6.
    for (qsizetype length = qMin(token.size(), text.size() - at); length >= shortest; --length)
        if (token.contains(QStringView(text).mid(at, length))) return length;
    return 0;
}

}  // namespace

QString ApiAddress = QString::fromLatin1(kSlackDefaultAddress);
int TimeoutSeconds = kSlackDefaultTimeout;
int RateLimitDefaultSeconds = kSlackDefaultRateLimitWait;

void ResetSettings()
{
    ApiAddress = QString::fromLatin1(kSlackDefaultAddress);
    TimeoutSeconds = kSlackDefaultTimeout;
    RateLimitDefaultSeconds = kSlackDefaultRateLimitWait;
}

int LongestAnswerSeconds()
{
    // With the default settings this is 60 * 4 + 600 * 3 = 2040 seconds: four sends that each use
    // up their time-out, and three waits at the cap between them.
    return TimeoutSeconds * (kRateLimitRetries + 1) + kSlackLongestRateLimitWait * kRateLimitRetries;
}

QString RateLimitedText() { return QStringLiteral("Rate limited, try later"); }
QString EndlessListText() { return QStringLiteral("Slack's list did not end; it was not read"); }

QString MaskToken(const QString& text)
{
    static const QRegularExpression tokenLike(QStringLiteral("xox[a-zA-Z]-[A-Za-z0-9-]+"));
    static const QRegularExpression tokenField(QStringLiteral("token=[^&\\s\"']*"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral("(bearer|basic)\\s+[^\\s\"']+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Four times the final length (1200 characters) is kept at first, which bounds the piece
    // search below and leaves text to fill the result when masks shorten it.
    QString masked = text.left(kSlackLongestErrorText * 4);
    masked.replace(tokenLike, QLatin1String(kSlackMask));
    masked.replace(tokenField, QStringLiteral("token=") + QLatin1String(kSlackMask));
    masked.replace(bearer, QStringLiteral("\\1 ") + QLatin1String(kSlackMask));
    // This is a copy, so adding the current token below leaves the held list as it was. The
    // current token needs adding when Data::SlackAuthToken was set without going through
    // HoldAuthToken.
    QStringList tokens = SlackHeldTokens();
    if (!SlackTokenMissing(Data::SlackAuthToken) && !tokens.contains(Data::SlackAuthToken))
        tokens.prepend(Data::SlackAuthToken);
    // The patterns above catch what looks like a token; this pass catches the known tokens in any
    // shape, including fragments that no pattern would recognise.
    for (const QString& token : tokens) {
        // The token as sent (percent-encoded) and as written, whole or in pieces.
        for (const QString& form : {QString::fromLatin1(QUrl::toPercentEncoding(token)), token}) {
            for (qsizetype at = 0; at < masked.size();) {
                const qsizetype piece = SlackTokenPieceAt(masked, at, form);
                if (piece == 0) {
                    ++at;
                    continue;
                }
                masked.replace(at, piece, QLatin1String(kSlackMask));
                // The search goes on behind the mask just written, so the mask itself is never
                // searched and the loop moves forward on every turn.
                at += qsizetype(std::strlen(kSlackMask));
            }
        }
    }
    // The cut comes after the masking. Cutting first could leave a token's beginning at the end of
    // the text, too short to be recognised as a piece.
    if (masked.size() > kSlackLongestErrorText) masked = masked.left(kSlackLongestErrorText) + QStringLiteral("...");
    return masked;
}
QString NotSetUpText() { return QStringLiteral("Slack is not set up"); }

bool IsTokenRejected(const QString& errorCode)
{
    for (const char* code : {"invalid_auth", "not_authed", "account_inactive", "token_revoked"})
        if (errorCode.compare(QLatin1String(code), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void HoldAuthToken(const QString& token)
{
    // The old token is remembered before it is overwritten; a reply still under way may echo it,
    // and MaskToken could no longer recognise it.
    SlackRememberToken(Data::SlackAuthToken);
    SlackRememberToken(token);
    Data::SlackAuthToken = token;
}

void ForgetHeldTokens() { SlackHeldTokens().clear(); }

namespace {

// The open database's token, read when none is held; false after a failed
// read (reported).
bool SlackReadToken()
{
    // A held token is used without touching the database, so a changed parameter is seen only once
    // the held token has been emptied or replaced.
    if (!SlackTokenMissing(Data::SlackAuthToken)) return true;
    bool failed = false;
    const std::optional<QString> stored = Data::FindDBParam(QStringLiteral("SlackAuthToken"), &failed);
    if (failed) return false;
    const QString token = stored.value_or(QString()).trimmed();
    // A missing, blank or placeholder parameter leaves the token empty, which is still a
    // successful read. The next call then asks the database again.
    HoldAuthToken(SlackTokenMissing(token) ? QString() : token);
    return true;
}

}  // namespace

bool LoadAuthToken()
{
    // A failed read has been reported already, so the stop message below is kept for a read that
    // worked but found no token.
    if (!SlackReadToken()) return false;
    if (!Data::SlackAuthToken.isEmpty()) return true;
    MessageBox(kIconStop, NotSetUpText(), QString(), QString(), QString(), QString(), 1);
    return false;
}

// One request from its start to its signal.
struct Connector::Pending {
    QString Token;  // held when the request started: its resends and pages go with it
    QString Method;
    QList<QPair<QString, QString>> Fields;
    // Counted for each page, not for the whole list: Finished sets it back to 0 before it asks for
    // the next page.
    int RateLimitResends = 0;
    QString Cursor;     // users.list: the page asked for next
    QSet<QString> Cursors;  // users.list: every page asked for so far
    int Pages = 0;          // users.list: pages read so far
    QList<User> Users;  // users.list: the members of the pages so far
};

Connector::Connector(QObject* parent)
    : QObject(parent),
      timeoutSeconds_(TimeoutSeconds),
      rateLimitDefaultSeconds_(RateLimitDefaultSeconds)
{
    // This comes before the connector can create a post, so that the filter is in place when the
    // first request goes out.
    SlackSilenceNetworkLogging();
    SetBaseAddress(ApiAddress);
}

Connector::~Connector()
{
    // The posts are copied out and the table emptied before any is aborted. Together with the
    // disconnect, this keeps a Finished signal raised during Abort from reaching a connector that
    // is being destroyed.
    const QList<HttpPost*> open = posts_.keys();
    posts_.clear();
    for (HttpPost* post : open) {
        QObject::disconnect(post, nullptr, this, nullptr);
        post->Abort();
        delete post;
    }
    pending_.clear();
}

void Connector::SetBaseAddress(const QString& address)
{
    baseAddress_ = address;
    while (baseAddress_.endsWith(QLatin1Char('/'))) baseAddress_.chop(1);
}

QString Connector::BaseAddress() const { return baseAddress_; }
// Read at every Send, so a change also applies to the resends and later pages of requests already
// open.
void Connector::SetTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
int Connector::TimeoutSecondsUsed() const { return timeoutSeconds_; }
// Read when a rate-limit refusal arrives, so it also applies to requests already open.
void Connector::SetRateLimitDefaultSeconds(int seconds) { rateLimitDefaultSeconds_ = seconds; }
// Zero and negative limits select the default, so paging cannot be left without a bound.
void Connector::SetPageLimit(int pages) { pageLimit_ = pages > 0 ? pages : kDefaultPageLimit; }

QString Connector::ReplaceToken(const QString& text)
{
    QString replaced = text;
    // The 7 below is the length of "%token%". Text without the marker comes back unchanged.
    const qsizetype at = replaced.indexOf(QLatin1String("%token%"));
    if (at >= 0) replaced.replace(at, 7, Data::SlackAuthToken);
    return replaced;
}

RequestId Connector::AuthTest() { return Start(QStringLiteral("auth.test"), {}); }
RequestId Connector::ChannelsList() { return Start(QStringLiteral("channels.list"), {}); }
RequestId Connector::TeamInfo() { return Start(QStringLiteral("team.info"), {}); }

RequestId Connector::PostMessage(const QString& channel, const QString& text, bool asUser)
{
    return Start(QStringLiteral("chat.postMessage"), {{QStringLiteral("channel"), channel},
                                                      {QStringLiteral("text"), text},
                                                      {QStringLiteral("as_user"), asUser ? QStringLiteral("True")
                                                                                         : QStringLiteral("False")}});
}

RequestId Connector::UsersList()
{
    // The limit is one of the stored fields, so every page asks for it again, while Send adds the
    // cursor that differs from page to page.
    return Start(QStringLiteral("users.list"), {{QStringLiteral("limit"), QString::fromLatin1(kSlackUsersPerPage)}});
}

RequestId Connector::GetReactions(const QString& channel, const QString& timestamp)
{
    return Start(QStringLiteral("reactions.get"),
                 {{QStringLiteral("channel"), channel}, {QStringLiteral("timestamp"), timestamp}});
}

RequestId Connector::UsersLookupByEmail(const QString& email)
{
    return Start(QStringLiteral("users.lookupByEmail"), {{QStringLiteral("email"), email}});
}

// Counts requests, not posts: one that is waiting out a rate limit has no post but is still open.
// Conclude removes a request before raising its signal, so a handler no longer finds it counted.
int Connector::OpenRequests() const { return int(pending_.size()); }

QByteArray Connector::FormBody(const QString& token, const QList<QPair<QString, QString>>& fields)
{
    // Encoding names and values keeps their own "&" and "=" from splitting the body: the value
    // "a&b=c" goes out as "a%26b%3Dc".
    QByteArray body = "token=" + QUrl::toPercentEncoding(token);
    for (const auto& field : fields)
        body += '&' + QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    return body;
}

QString Connector::APIMethod(const QString& url)
{
    QString path = url;
    // The query is cut off first, so that an "/api/" inside a parameter is not taken for the path.
    // An address without "/api/" gives an empty method.
    if (const qsizetype query = path.indexOf(QLatin1Char('?')); query >= 0) path.truncate(query);
    const qsizetype api = path.indexOf(QLatin1String("/api/"), 0, Qt::CaseInsensitive);
    return api < 0 ? QString() : path.mid(api + 5);
}

RequestId Connector::Start(const QString& method, const QList<QPair<QString, QString>>& fields)
{
    // Incremented before use, so the first number is 1 and 0 stays free to mean "no request" in
    // replying_.
    const RequestId id = ++lastId_;
    auto pending = std::make_unique<Pending>();
    pending->Method = method;
    pending->Fields = fields;
    // A token forgotten since the window read it (a reconnect, a log-out) is
    // the open database's again; another database's is never taken.
    if (Data::DBConnected) SlackReadToken();
    pending->Token = Data::SlackAuthToken;
    // Remembered here as well, because the token may be replaced or emptied while this request is
    // still out, and its reply must still be masked.
    SlackRememberToken(pending->Token);
    // Worked out before the move below, which leaves pending null.
    const bool missing = SlackTokenMissing(pending->Token);
    pending_.emplace(id, std::move(pending));
    if (missing) {
        // Nothing goes out; the refusal still comes as the request's signal.
        QTimer::singleShot(0, this, [this, id] { Fail(id, kNotSetUp, NotSetUpText()); });
        return id;
    }
    Send(id);
    return id;
}

void Connector::Send(RequestId id)
{
    // Resend timers carry the number rather than a pointer, so the request is looked up afresh and
    // a number that is no longer open is ignored.
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    Pending& pending = *found->second;
    // A copy, so that the cursor added for this page does not stay in the stored fields and pile
    // up with those of later pages.
    QList<QPair<QString, QString>> fields = pending.Fields;
    if (!pending.Cursor.isEmpty()) fields.append({QStringLiteral("cursor"), pending.Cursor});

    // Each request goes on a connection of its own and is written once: a
    // post whose connection breaks is never sent again from below.
    auto* post = new HttpPost(QUrl(baseAddress_ + QStringLiteral("/api/") + pending.Method),
                              QByteArrayLiteral("application/x-www-form-urlencoded"), FormBody(pending.Token, fields),
                              timeoutSeconds_ * 1000, this);
    // The post is entered and connected before it starts, so that a Finished signal raised as
    // early as Start itself still finds its request.
    posts_.insert(post, id);
    connect(post, &HttpPost::Finished, this, [this, post] { Finished(post); });
    post->Start();
}

void Connector::Finished(HttpPost* reply)
{
    const auto paired = posts_.constFind(reply);
    // A post that is no longer in the table has been dealt with, so a repeated Finished signal
    // does nothing.
    if (paired == posts_.constEnd()) return;
    // The number is copied because erasing the entry invalidates the iterator.
    const RequestId id = *paired;
    posts_.erase(paired);
    // The post is the sender of the signal being handled, so it may not be deleted on the spot.
    // Its status, headers and body are still read below.
    reply->deleteLater();
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // This reference dies with the request: Conclude and Fail both erase it from pending_. Nothing
    // after such a call may touch pending, so each branch returns or ends there, and data a signal
    // needs is copied out beforehand.
    Pending& pending = *found->second;

    switch (reply->Result()) {
    case HttpPost::Failure::None: break;
    case HttpPost::Failure::TimedOut: Fail(id, kTimedOut, QStringLiteral("Slack did not answer in time")); return;
    case HttpPost::Failure::NotConnected: Fail(id, kNotConnected, QStringLiteral("No connection to Slack")); return;
    case HttpPost::Failure::Broken:
        Fail(id, kTransportFailed, QStringLiteral("The connection to Slack broke before its answer"));
        return;
    case HttpPost::Failure::BadAnswer: Fail(id, kBadReply, QStringLiteral("Unexpected reply from Slack")); return;
    }

    const int status = reply->Status();
    const QByteArray body = reply->Body();
    // Shared by the two ways Slack refuses for rate: status 429, and an error code in a normal
    // reply. Refusals one to three each schedule a resend; the fourth fails the request.
    const auto resendLater = [&] {
        if (pending.RateLimitResends >= kRateLimitRetries) {
            Fail(id, kRateLimited, RateLimitedText());
            return;
        }
        ++pending.RateLimitResends;
        int seconds = rateLimitDefaultSeconds_;
        if (reply->HasHeader("Retry-After")) {
            bool number = false;
            // Only a whole number of zero or more replaces the default. A date, a negative number
            // or one too large for an int leaves the connector's own wait in place.
            const int given = reply->Header("Retry-After").trimmed().toInt(&number);
            if (number && given >= 0) seconds = given;
        }
        // The cap holds for the header and the default alike: "Retry-After: 3600" waits 600
        // seconds, "Retry-After: 5" waits 5.
        seconds = qBound(0, seconds, kSlackLongestRateLimitWait);
        // The request stays in pending_ during the wait. The timer takes the number by value,
        // since the locals are gone when it fires, and it is bound to the connector, so destroying
        // the connector cancels it.
        QTimer::singleShot(seconds * 1000, this, [this, id] { Send(id); });
    };
    // Tested before the general status check, which would turn a 429 into a final failure.
    if (status == 429) {
        resendLater();
        return;
    }
    if (status != 200) {
        const QString code = SlackErrorCodeIn(body);
        // A 404 with an HTML body is reported as "HTTP 404"; a body that names an error gives that
        // code as the text instead.
        Fail(id, status, code.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : code);
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QString unexpected = QStringLiteral("Unexpected reply from Slack");
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(id, kBadReply, unexpected);
        return;
    }
    const QJsonObject answer = document.object();
    const QJsonValue ok = answer.value(QLatin1String("ok"));
    // A missing "ok" reads as undefined, not as false, so such an answer is a bad reply and not a
    // refusal by Slack.
    if (!ok.isBool()) {
        Fail(id, kBadReply, unexpected);
        return;
    }
    const QString method = pending.Method;

    if (!ok.toBool()) {
        const QJsonValue errorValue = answer.value(QLatin1String("error"));
        // A refusal has to name its reason; without this check kSlackError could be raised with an
        // empty text.
        if (!errorValue.isString() || errorValue.toString().isEmpty()) {
            Fail(id, kBadReply, unexpected);
            return;
        }
        const QString error = errorValue.toString();
        // The order of these tests matters. A rate-limited auth.test is sent again instead of
        // being raised as a refusal, and a rejected token raises AuthResponse before the method's
        // own errors are looked at.
        if (SlackIsRateLimit(error)) {
            resendLater();
        } else if (IsTokenRejected(error) || SlackSameMethod(method, "auth.test")) {
            Conclude(id, [this, answer] { emit AuthResponse(answer); });
        } else if (SlackSameMethod(method, "users.lookupByEmail") &&
                   error.compare(QLatin1String("users_not_found"), Qt::CaseInsensitive) == 0) {
            Conclude(id, [this] { emit MatchByEmail(QString()); });
        } else {
            Fail(id, kSlackError, error);
        }
        return;
    }

    if (SlackSameMethod(method, "auth.test")) {
        Conclude(id, [this, answer] { emit AuthResponse(answer); });
    } else if (SlackSameMethod(method, "chat.postMessage")) {
        const QJsonValue channel = answer.value(QLatin1String("channel"));
        const QJsonValue ts = answer.value(QLatin1String("ts"));
        const QJsonValue message = answer.value(QLatin1String("message"));
        if (!channel.isString() || !ts.isString() || !message.isObject()) {
            Fail(id, kBadReply, unexpected);
            return;
        }
        MessageResponse response;
        response.Channel = channel.toString();
        response.TimeStamp = ts.toString();
        // A message without a text gives an empty string; only a missing message object makes the
        // reply bad.
        response.Message = message.toObject().value(QLatin1String("text")).toString();
        Conclude(id, [this, response] { emit PostMessageResponse(response); });
    } else if (SlackSameMethod(method, "users.list")) {
        const QJsonValue members = answer.value(QLatin1String("members"));
        if (!members.isArray()) {
            Fail(id, kBadReply, unexpected);
            return;
        }
        for (const QJsonValue& memberValue : members.toArray()) {
            const QJsonObject member = memberValue.toObject();
            const QJsonValue profile = member.value(QLatin1String("profile"));
            // One malformed member fails the whole list, so a caller never gets a list with gaps.
            // A profile may be absent but not null or of another type; a missing name or deleted
            // flag becomes empty or false.
            if (!memberValue.isObject() || !member.value(QLatin1String("id")).isString() ||
                !(profile.isObject() || profile.isUndefined())) {
                Fail(id, kBadReply, unexpected);
                return;
            }
            User user;
            user.ID = member.value(QLatin1String("id")).toString();
            user.Name = member.value(QLatin1String("name")).toString();
            user.Deleted = member.value(QLatin1String("deleted")).toBool();
            if (profile.isObject()) user.Profile = profile.toObject();
            pending.Users.append(user);
        }
        // Each step of this chain gives an empty value when its key is missing, so a reply without
        // paging data counts as the last page.
        const QString next = answer.value(QLatin1String("response_metadata"))
                                 .toObject()
                                 .value(QLatin1String("next_cursor"))
                                 .toString();
        // Counted before the limit is tested: with a limit of 2, a list that ends on its second
        // page succeeds, and one whose second page names a further cursor fails.
        ++pending.Pages;
        if (!next.isEmpty()) {
            // A page asked for before, or more pages than any workspace has:
            // the list would never end.
            if (pending.Cursors.contains(next) || pending.Pages >= pageLimit_) {
                Fail(id, kEndlessList, EndlessListText());
                return;
            }
            // Recorded when it is asked for, so a list that leads from A to B and back to A is
            // stopped when A is named the second time.
            pending.Cursors.insert(next);
            pending.Cursor = next;
            // Every page gets the full number of resends, so a long list is not failed by refusals
            // spread over many pages.
            pending.RateLimitResends = 0;
            Send(id);
            return;
        }
        // Copied because Conclude destroys the pending request, and its user list with it, before
        // it runs the lambda.
        const QList<User> users = pending.Users;
        Conclude(id, [this, users] { emit UsersListResponse(users); });
    } else if (SlackSameMethod(method, "users.lookupByEmail")) {
        const QJsonValue user = answer.value(QLatin1String("user"));
        // A user without a string ID is a bad reply and is not raised as an empty match, because
        // an empty ID already stands for "no such user".
        if (!user.isObject() || !user.toObject().value(QLatin1String("id")).isString()) {
            Fail(id, kBadReply, unexpected);
            return;
        }
        const QString slackId = user.toObject().value(QLatin1String("id")).toString();
        Conclude(id, [this, slackId] { emit MatchByEmail(slackId); });
    } else if (SlackSameMethod(method, "reactions.get")) {
        const QJsonValue message = answer.value(QLatin1String("message"));
        const QJsonValue reactions = message.toObject().value(QLatin1String("reactions"));
        // A message without a reactions key simply has none and raises an empty list. A message
        // that is not an object also reads as having no reactions, so it needs its own test.
        if (!message.isObject() || !(reactions.isArray() || reactions.isUndefined())) {
            Fail(id, kBadReply, unexpected);
            return;
        }
        QStringList names;
        for (const QJsonValue& reaction : reactions.toArray()) {
            if (!reaction.toObject().value(QLatin1String("name")).isString()) {
                Fail(id, kBadReply, unexpected);
                return;
            }
            names.append(reaction.toObject().value(QLatin1String("name")).toString());
        }
        Conclude(id, [this, names] { emit ReactionsResponse(names); });
    } else {
        // channels.list and team.info: nothing of theirs is read.
        Conclude(id, [] {});
    }
}

void Connector::Conclude(RequestId id, const std::function<void()>& raise)
{
    // Erased before the signal is raised, so a handler that runs an event loop or starts new
    // requests cannot make this one end twice.
    pending_.erase(id);
    // A handler may delete the connector; the guarded pointer then reads null, and no member is
    // written afterwards.
    QPointer<Connector> alive(this);
    // Signals can nest: if the handler for request 4 runs an event loop in which the reply to 7
    // arrives, replying_ becomes 7 and then goes back to 4 for the rest of the outer handler.
    // Outside any signal it returns to 0.
    const RequestId outer = replying_;
    replying_ = id;
    raise();
    if (alive) replying_ = outer;
}

void Connector::Fail(RequestId id, qint64 code, const QString& text)
{
    // A request that has already ended is left alone, which keeps it to a single signal.
    if (pending_.find(id) == pending_.end()) return;
    // Slack's texts may echo what was sent: the token never goes further.
    const QString masked = MaskToken(text);
    Conclude(id, [this, code, masked] { emit APIError(code, masked); });
}

}  // namespace Slack
