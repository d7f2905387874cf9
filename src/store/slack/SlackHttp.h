#pragma once
// One HTTP POST on a connection of its own, for the Slack client. The request
// is written once and never again: a connection that closes or resets after
// the request went out ends the exchange as Broken, since the server may have
// acted on it, where a general HTTP client would quietly send it a second
// time. HTTPS checks the server's certificate; http:// is for a server on this
// computer (the tests' stand-in). The connection is closed after the answer
// ("Connection: close"); the answer's body is read by its Content-Length, its
// chunks, or up to the close.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QUrl>

class QAbstractSocket;
class QTimer;

namespace Slack {

class HttpPost : public QObject {
    Q_OBJECT

public:
    enum class Failure {
        None,          // an answer came (Status, Headers, Body)
        NotConnected,  // no connection was made (refused, unknown host, failed TLS handshake): nothing was sent
        TimedOut,      // the time-out passed without the whole answer: the server may have acted on it
        Broken,        // the connection closed or broke before the whole answer: the server may have acted on it
        BadAnswer,     // what came back is not HTTP
    };

    // The time-out counts from the start and again from every byte that
    // comes or goes, as an idle time.
    HttpPost(const QUrl& url, const QByteArray& contentType, const QByteArray& body, int timeoutMilliseconds,
             QObject* parent = nullptr);
    ~HttpPost() override;

    // Connects and sends; Finished follows from the event loop, once.
    void Start();
    // Drops the exchange without a signal.
    void Abort();

    Failure Result() const { return failure_; }
    int Status() const { return status_; }
    // A header of the answer by its name in any letter case; empty when absent.
    QByteArray Header(const QByteArray& name) const { return headers_.value(name.toLower()); }
    bool HasHeader(const QByteArray& name) const { return headers_.contains(name.toLower()); }
    const QByteArray& Body() const { return body_; }

signals:
    void Finished();

private:
    void Connected();
    void Read();
    void Closed();
    void SocketError();
    // Whether the answer in the buffer is whole (status, headers and body).
    bool TakeAnswer(bool atClose);
    void Finish(Failure failure);

    QUrl url_;
    QByteArray contentType_;
    QByteArray request_;
    int timeoutMilliseconds_ = 0;
    QAbstractSocket* socket_ = nullptr;
    QTimer* timer_ = nullptr;
    bool connected_ = false;
    bool done_ = false;
    QByteArray buffer_;
    Failure failure_ = Failure::None;
    int status_ = 0;
    QHash<QByteArray, QByteArray> headers_;
    QByteArray body_;
};

}  // namespace Slack
