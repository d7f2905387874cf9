/*
 * Asks the maker's site for the current version and tells the user how the running one compares.
 * CheckForUpdates has FetchVersionFile read version.txt, waiting in a local event loop for the
 * reply or a time-out, then checks the text and shows at most one message. When the user accepts a
 * newer version, the site opens through the function set by SetOpenUrlFunction or, without one,
 * through the desktop. UpdateSiteAddress serves both the request and that page.
 */
#include "data/VersionCheck.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/TextEncoding.h"
#include "data/Version.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace Data {

QString UpdateSiteAddress = QString::fromLatin1(kMakerWebAddress);

void ResetUpdateSiteAddress() { UpdateSiteAddress = QString::fromLatin1(kMakerWebAddress); }

namespace {

OpenUrlFunction& OpenUrl()
{
    static OpenUrlFunction open;
    return open;
}

}  // namespace

void SetOpenUrlFunction(OpenUrlFunction open) { OpenUrl() = std::move(open); }

}  // namespace Data

namespace {

const char* const kNoConnection = "No internet connection or unable to check version.";

QString SiteAddress()
{
    // Trailing slashes go, so that adding "/version.txt" makes no double slash.
    QString site = Data::UpdateSiteAddress;
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}

// The reply body, or nothing when the request itself failed (no connection
// object, no network, host unreachable, time-out). A server that answered with
// an error page still gives its body.
std::optional<QByteArray> FetchVersionFile(QNetworkAccessManager* connection, int timeoutMs)
{
    if (!connection) return std::nullopt;
    QNetworkRequest request(QUrl(SiteAddress() + QStringLiteral("/version.txt")));
    request.setTransferTimeout(timeoutMs);
    // Events handled in the loop below may delete the reply; the QPointer then turns null instead
    // of dangling.
    QPointer<QNetworkReply> reply = connection->get(request);
    if (!reply) return std::nullopt;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished sends no further signal, and the loop would wait out the
    // timer. User input is held back meanwhile, so no click starts something else during the wait.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    std::optional<QByteArray> body;
    if (reply && reply->isFinished()) {
        // A status code shows that an HTTP server answered, so even the body of a 404 is returned.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (reply->error() == QNetworkReply::NoError || answered) body = reply->readAll();
    }
    if (reply) {
        if (!reply->isFinished()) reply->abort();
        reply->deleteLater();
    }
    return body;
}

}  // namespace

void CheckForUpdates(QNetworkAccessManager* connection, bool announce, int timeoutMs)
{
    const std::optional<QByteArray> body = FetchVersionFile(connection, timeoutMs);
    if (!body) {
        MessageBox(kIconStop, QLatin1String(kNoConnection), QString(), QString(), QString(), QString(), 1);
        return;
    }
    const QString reply = ToUTF8(*body).trimmed();
    if (Data::DebugInfo) {
        Debug::Print(QStringLiteral("AppVersion=\"") + VersionText() + QStringLiteral("\"   Server=\"") + reply +
                     QLatin1Char('"'));
    }
    if (reply.isEmpty()) {
        MessageBox(kIconStop, QLatin1String(kNoConnection), QString(), QString(), QString(), QString(), 1);
        return;
    }
    // A text of up to 10 characters passes as a version; the body of an error page is normally
    // longer and is handed to the message.
    if (reply.size() > 10) {
        MessageBox(kIconStop, QStringLiteral("Unable to check version, unrecognized response from server"), reply,
                   QString(), QString(), QString(), 1);
        return;
    }
    if (QString::compare(reply, VersionText(), Qt::CaseSensitive) > 0) {
        const QString page = SiteAddress();
        const int answer = MessageBox(
            kIconQuestion, QStringLiteral("A newer version of Brellwick is available from from\n") + page,
            QStringLiteral("Would you like to download it?"), QStringLiteral("Yes"), QStringLiteral("No"), QString(), 1);
        if (answer == 1) {
            if (Data::OpenUrl()) Data::OpenUrl()(QUrl(page));
            else QDesktopServices::openUrl(QUrl(page));
        }
        return;
    }
    // An up-to-date program stays silent unless announce is set; failures and a newer version are
    // told either way.
    if (announce) {
        MessageBox(kIconNote, QStringLiteral("You are running the latest version of Brellwick."), QString(), QString(),
                   QString(), QString(), 1);
    }
}
