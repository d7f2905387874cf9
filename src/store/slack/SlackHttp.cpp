// One HTTP POST per connection for the Slack client: written once, answered
// once or failed once; never sent a second time by this layer.

#include "slack/SlackHttp.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace Slack {

namespace {

// The longest head (status line and headers) taken from a server.
constexpr qsizetype kHttpLongestHead = 64 * 1024;

bool HttpIsLocalHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// The body of a chunked answer when all its chunks are in; false while some
// are still to come (or the chunks are not readable: bad set).
bool HttpDechunk(const QByteArray& data, QByteArray& body, bool& bad)
{
    body.clear();
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0) return false;
        QByteArray sizeText = data.mid(at, lineEnd - at);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0) sizeText.truncate(extension);
        bool number = false;
        const qint64 size = sizeText.trimmed().toLongLong(&number, 16);
        if (!number || size < 0) {
            bad = true;
            return false;
        }
        at = lineEnd + 2;
        if (size == 0) return true;  // trailers, if any, are not read
        if (data.size() < at + size + 2) return false;
        body += data.mid(at, size);
        at += size + 2;
    }
}

}  // namespace

HttpPost::HttpPost(const QUrl& url, const QByteArray& contentType, const QByteArray& body, int timeoutMilliseconds,
                   QObject* parent)
    : QObject(parent), url_(url), contentType_(contentType), timeoutMilliseconds_(timeoutMilliseconds)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const int defaultPort = secure ? 443 : 80;
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (url.port(defaultPort) != defaultPort) host += ':' + QByteArray::number(url.port());
    request_ = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + contentType_ +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nAccept: application/json\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n" + body;
}

HttpPost::~HttpPost() { Abort(); }

void HttpPost::Start()
{
    const bool secure = url_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QSslSocket* ssl = nullptr;
    if (secure) {
        ssl = new QSslSocket(this);
        // The server's certificate is checked (the client's default); nothing relaxes it.
        ssl->setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_ = ssl;
    } else {
        socket_ = new QTcpSocket(this);
    }
    // A server on this computer is reached directly, any other through the
    // application's proxy settings.
    if (HttpIsLocalHost(url_.host())) socket_->setProxy(QNetworkProxy::NoProxy);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { Finish(Failure::TimedOut); });
    connect(socket_, &QAbstractSocket::readyRead, this, &HttpPost::Read);
    connect(socket_, &QAbstractSocket::disconnected, this, &HttpPost::Closed);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &HttpPost::SocketError);
    connect(socket_, &QAbstractSocket::bytesWritten, this, [this] {
        if (!done_) timer_->start(timeoutMilliseconds_);
    });
    if (ssl) {
        connect(ssl, &QSslSocket::encrypted, this, &HttpPost::Connected);
        ssl->connectToHostEncrypted(url_.host(), quint16(url_.port(443)));
    } else {
        connect(socket_, &QAbstractSocket::connected, this, &HttpPost::Connected);
        socket_->connectToHost(url_.host(), quint16(url_.port(80)));
    }
    timer_->start(timeoutMilliseconds_);
}

void HttpPost::Abort()
{
    done_ = true;
    if (timer_) timer_->stop();
    if (socket_) {
        QObject::disconnect(socket_, nullptr, this, nullptr);
        socket_->abort();
    }
}

void HttpPost::Connected()
{
    if (done_) return;
    connected_ = true;
    // The one write of the request: nothing here writes it again.
    socket_->write(request_);
    timer_->start(timeoutMilliseconds_);
}

void HttpPost::Read()
{
    if (done_) return;
    buffer_ += socket_->readAll();
    timer_->start(timeoutMilliseconds_);
    if (TakeAnswer(false)) Finish(Failure::None);
    else if (failure_ == Failure::BadAnswer) Finish(Failure::BadAnswer);
}

void HttpPost::Closed()
{
    if (done_) return;
    buffer_ += socket_->readAll();
    if (TakeAnswer(true)) {
        Finish(Failure::None);
        return;
    }
    if (failure_ == Failure::BadAnswer) {
        Finish(Failure::BadAnswer);
        return;
    }
    Finish(connected_ ? Failure::Broken : Failure::NotConnected);
}

void HttpPost::SocketError()
{
    if (done_) return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        Closed();
        return;
    }
    // A failed TLS handshake is no connection: the request was not written.
    Finish(connected_ ? Failure::Broken : Failure::NotConnected);
}

bool HttpPost::TakeAnswer(bool atClose)
{
    const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer_.size() > kHttpLongestHead) failure_ = Failure::BadAnswer;
        return false;
    }
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    bool number = false;
    const int status = statusLine.value(1).toInt(&number);
    if (!statusLine.value(0).startsWith("HTTP/") || !number) {
        failure_ = Failure::BadAnswer;
        return false;
    }
    // An interim answer (100 Continue) is passed over.
    if (status >= 100 && status < 200) {
        buffer_.remove(0, headEnd + 4);
        return TakeAnswer(atClose);
    }
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const QByteArray rest = buffer_.mid(headEnd + 4);
    QByteArray body;
    if (headers.value("transfer-encoding").toLower().contains("chunked")) {
        bool bad = false;
        if (!HttpDechunk(rest, body, bad)) {
            if (bad) failure_ = Failure::BadAnswer;
            return false;
        }
    } else if (headers.contains("content-length")) {
        const qint64 length = headers.value("content-length").toLongLong(&number);
        if (!number || length < 0) {
            failure_ = Failure::BadAnswer;
            return false;
        }
        if (rest.size() < length) return false;
        body = rest.left(length);
    } else {
        // Read up to the close.
        if (!atClose) return false;
        body = rest;
    }
    status_ = status;
    headers_ = headers;
    body_ = body;
    return true;
}

void HttpPost::Finish(Failure failure)
{
    if (done_) return;
    failure_ = failure;
    Abort();
    // Raised from the event loop, never from inside a socket's own signal.
    QTimer::singleShot(0, this, [this] { emit Finished(); });
}

}  // namespace Slack
