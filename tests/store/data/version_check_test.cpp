// The version check against a small HTTP server on 127.0.0.1 started by the test.

#include "data/Data.h"
#include "data/Debug.h"
#include "data/VersionCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Answers every request with one status and body, or never answers at all.
class VersionServer {
public:
    VersionServer()
    {
        // Port 0 lets the system choose a free port, so test runs side by side do not collide.
        // Address() reads the chosen port and is of use only after this call.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left. The sockets are children of the server and go with it.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Status, Body and Silent are read when a request is answered, so a test can change them
    // between two checks without starting the server anew.
    int Status = 200;
    QByteArray Body;
    bool Silent = false;
    QByteArray LastRequest;

private:
    void Serve(QTcpSocket* socket)
    {
        // A request may arrive in pieces, each with its own readyRead. They are collected, and the
        // answer waits for the blank line that ends the headers.
        LastRequest += socket->readAll();
        if (Silent || !LastRequest.contains("\r\n\r\n")) return;
        const QByteArray reason = Status == 200 ? "OK" : "Not Found";
        // Content-Length counts the bytes of the body, so the client knows where it ends; an empty
        // body is announced as 0 and is still a complete answer.
        socket->write("HTTP/1.1 " + QByteArray::number(Status) + " " + reason + "\r\nContent-Type: text/plain\r\n" +
                      "Content-Length: " + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
        // Qt closes the socket only after the bytes waiting to be written are sent, so the reply
        // is not cut off.
        socket->disconnectFromHost();
    }
    QTcpServer server_;
};

class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        connection.setProxy(QNetworkProxy::NoProxy);  // the test server is local
        Data::UpdateSiteAddress = server.Address();
        // Opening the home page would start a browser; here the address is only noted. The
        // function holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes.
        Data::SetOpenUrlFunction([this](const QUrl& url) { opened << url.toString(); });
    }
    void TearDown() override
    {
        Data::SetOpenUrlFunction({});
        Data::ResetUpdateSiteAddress();
        Data::ResetGlobals();
    }
    QString NewerMessage() const
    {
        return QStringLiteral("A newer version of Brellwick is available from from\n") + server.Address();
    }

    // Declared before the network manager and therefore destroyed after it, so the server is still
    // there while the client side is taken down.
    VersionServer server;
    QNetworkAccessManager connection;
    QStringList opened;
};

const char* const kNoConnection = "No internet connection or unable to check version.";

TEST_F(VersionCheck, ANewerReleaseIsOfferedAndYesOpensTheHomePage)
{
    // Releases are compared as text, not as numbers: "99" and "3" count as newer than 250716
    // because their first digit is higher. The blank and the line end around 250717 are trimmed
    // first.
    const QByteArray newer[] = {" 250717\r\n", "99", "3"};
    for (const QByteArray& body : newer) {
        server.Body = body;
        opened.clear();
        ScopedPrompter prompter;
        // The answer 1 is the "Yes" button, so the address must end up in opened; the 2 further
        // down is "No".
        prompter->Expect(NewerMessage(), 1, kIconQuestion);
        CheckForUpdates(&connection, false);
        // An ASSERT, because the lines below read the first message and there must be one.
        ASSERT_EQ(prompter->Seen().size(), 1u) << body.toStdString();
        EXPECT_EQ(prompter->Seen()[0].Explanation, "Would you like to download it?");
        EXPECT_EQ(prompter->Seen()[0].ActionCaption, "Yes");
        EXPECT_EQ(prompter->Seen()[0].AlternateCaption, "No");
        EXPECT_EQ(opened, QStringList{server.Address()});
    }
    // The server appends every request to the same buffer, so this looks at the first one it
    // received.
    EXPECT_TRUE(server.LastRequest.startsWith("GET /version.txt "));

    opened.clear();
    ScopedPrompter prompter;
    prompter->Expect(NewerMessage(), 2);  // No: nothing more happens
    CheckForUpdates(&connection, true);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VersionCheck, TheSameOrAnOlderReleaseIsAnnouncedOnlyWhenAsked)
{
    // "2" is the beginning of "250716" and sorts before it as text, so it counts as older. The
    // same bodies run twice: without the request to announce no message is scripted, with it the
    // user is told.
    for (const QByteArray& body : {QByteArray("250716"), QByteArray("2"), QByteArray("250715\n")}) {
        server.Body = body;
        {
            ScopedPrompter quiet;
            CheckForUpdates(&connection, false);
        }
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are running the latest version of Brellwick."), 1, kIconNote);
        CheckForUpdates(&connection, true);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VersionCheck, AnUnreadableReplyIsShownWithTheReply)
{
    // The body decides, not the status: a page that is no version gives the same message with 200
    // and with 404, and the trimmed reply is shown as the explanation.
    for (int status : {200, 404}) {
        server.Status = status;
        server.Body = "<html>Not here</html>\n";
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Unable to check version, unrecognized response from server"), 1, kIconStop);
        CheckForUpdates(&connection, false);
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, "<html>Not here</html>");
    }
    server.Status = 200;
    // Digits alone are not enough. This reply is a number but too long for a version, so it is
    // refused like the page above.
    server.Body = "12345678901";  // 11 characters
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Unable to check version, unrecognized response from server"));
    CheckForUpdates(&connection, false);
}

TEST_F(VersionCheck, AnEmptyReplyOrNoAnswerTellsTheUserEvenWithoutAnnounce)
{
    // A reply of blanks and line ends is empty once trimmed and is treated like no connection at
    // all, not like an unreadable version.
    for (const QByteArray& body : {QByteArray(), QByteArray(" \r\n\t ")}) {
        server.Body = body;
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(kNoConnection), 1, kIconStop);
        CheckForUpdates(&connection, false);
    }

    // Nothing listens on the port any more.
    {
        // Listening once and letting the server go out of scope gives a port number that was free
        // a moment ago, which is surer than a fixed number.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        Data::UpdateSiteAddress = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    {
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(kNoConnection), 1, kIconStop);
        CheckForUpdates(&connection, false);
    }

    // A server that never answers: the time-out.
    Data::UpdateSiteAddress = server.Address();
    // The server accepts the connection and reads the request but sends nothing, so only the
    // time-out can end the check; the 300 passed below keeps the wait short.
    server.Silent = true;
    {
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(kNoConnection), 1, kIconStop);
        CheckForUpdates(&connection, false, 300);
    }

    // No connection object at all.
    ScopedPrompter prompter;
    prompter->Expect(QLatin1String(kNoConnection), 1, kIconStop);
    // The missing manager must be noticed before any request is made; the user gets the same
    // message as for a failed connection.
    CheckForUpdates(nullptr, true);
}

TEST_F(VersionCheck, TracesBothVersionsWhenAsked)
{
    // The trace depends on this switch. The server offers the same release, so no message is due,
    // and the trace shows its version already trimmed.
    Data::DebugInfo = true;
    server.Body = " 250716 \n";
    ScopedPrompter prompter;
    TraceCapture trace;
    CheckForUpdates(&connection, false);
    EXPECT_TRUE(trace.Text().contains(
        QStringLiteral("AppVersion=\"250716\"   Server=\"250716\"")));
}

}  // namespace
