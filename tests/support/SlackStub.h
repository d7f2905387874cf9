#pragma once
// A stand-in for the Slack Web API on 127.0.0.1 for tests: records every
// request it gets and answers each from a script kept per API method, in
// order; a method without a scripted answer left gets the Fallback when one
// is set, else the usual answer of a workspace that has nobody in it but
// takes every post: chat.postMessage posted to the channel asked for with a
// new time stamp ("1000.000001", "1000.000002" ...) and the text sent,
// reactions.get no reactions, users.list no members, users.lookupByEmail
// users_not_found, anything else {"ok":true}. An answer can also be withheld,
// for time-outs, or the connection dropped after the whole request was read,
// closed (FIN) or reset (RST), before any byte of an answer. Point a
// connector at Address().

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <sys/socket.h>

#include <functional>

class SlackStub {
public:
    struct Reply {
        int Status = 200;
        QByteArray Body;
        QList<QPair<QByteArray, QByteArray>> Headers;
        bool Silent = false;  // never answered
        enum class Drop { None, Close, Reset } Dropped = Drop::None;  // the connection dropped unanswered
        // How the body's end is told: its length, its chunks, or the close.
        enum class Framing { Length, Chunked, Close } Framed = Framing::Length;
    };
    struct Request {
        QString Method;  // the API method named by the path ("chat.postMessage")
        QByteArray Path;
        QByteArray Body;
        QHash<QByteArray, QByteArray> Headers;  // names in lower case
        QByteArray Raw;                         // the request as received, headers and body

        // A form field, percent-decoded.
        QString Field(const QString& name) const
        {
            const QUrlQuery form(QString::fromLatin1(Body));
            return form.queryItemValue(name, QUrl::FullyDecoded);
        }
    };

    // Answers.
    static Reply Json(const QJsonObject& object, int status = 200)
    {
        return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), {}, false};
    }
    static Reply Ok(QJsonObject object = {})
    {
        object.insert(QStringLiteral("ok"), true);
        return Json(object);
    }
    static Reply Error(const QString& code, int status = 200)
    {
        return Json({{QStringLiteral("ok"), false}, {QStringLiteral("error"), code}}, status);
    }
    static Reply Status(int status, const QByteArray& body = {}) { return {status, body, {}, false}; }
    static Reply Raw(const QByteArray& body) { return {200, body, {}, false}; }
    static Reply Silent() { return {200, {}, {}, true}; }
    // The request read whole, then the connection closed (FIN) or reset (RST)
    // before any byte of an answer.
    static Reply DropByClose() { return {200, {}, {}, false, Reply::Drop::Close}; }
    static Reply DropByReset() { return {200, {}, {}, false, Reply::Drop::Reset}; }
    // Status 429, with a Retry-After header when seconds is not negative.
    static Reply TooManyRequests(int seconds)
    {
        Reply reply = Error(QStringLiteral("ratelimited"), 429);
        if (seconds >= 0) reply.Headers.append({"Retry-After", QByteArray::number(seconds)});
        return reply;
    }
    // The answer to chat.postMessage for a message posted to a channel.
    static Reply Posted(const QString& channel, const QString& ts, const QString& text)
    {
        return Ok({{QStringLiteral("channel"), channel},
                   {QStringLiteral("ts"), ts},
                   {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), text}}}});
    }

    SlackStub()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
            }
        });
    }
    SlackStub(const SlackStub&) = delete;
    SlackStub& operator=(const SlackStub&) = delete;

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // Adds an answer to the method's script.
    void Script(const QString& method, const Reply& reply) { scripts_[method].append(reply); }
    // Answers every request whose script is used up (instead of {"ok":true}).
    std::function<Reply(const Request&)> Fallback;

    const QList<Request>& Requests() const { return requests_; }
    QList<Request> RequestsFor(const QString& method) const
    {
        QList<Request> found;
        for (const Request& request : requests_)
            if (request.Method == method) found.append(request);
        return found;
    }
    void Clear() { requests_.clear(); }

private:
    Reply Usual(const Request& request)
    {
        if (request.Method == QLatin1String("chat.postMessage"))
            return Posted(request.Field(QStringLiteral("channel")),
                          QStringLiteral("1000.%1").arg(++posts_, 6, 10, QLatin1Char('0')),
                          request.Field(QStringLiteral("text")));
        if (request.Method == QLatin1String("reactions.get"))
            return Ok({{QStringLiteral("message"), QJsonObject{{QStringLiteral("type"), QStringLiteral("message")}}}});
        if (request.Method == QLatin1String("users.list"))
            return Ok({{QStringLiteral("members"), QJsonArray{}}});
        if (request.Method == QLatin1String("users.lookupByEmail")) return Error(QStringLiteral("users_not_found"));
        return Ok();
    }

    void Serve(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0) return;
            Request request;
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.Path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
            if (buffer.size() < headerEnd + 4 + length) return;
            request.Body = buffer.mid(headerEnd + 4, length);
            request.Raw = buffer.left(headerEnd + 4 + length);
            buffer.remove(0, headerEnd + 4 + length);
            QByteArray path = request.Path;
            if (const qsizetype query = path.indexOf('?'); query >= 0) path.truncate(query);
            const qsizetype api = path.indexOf("/api/");
            request.Method = QString::fromLatin1(api >= 0 ? path.mid(api + 5) : path);
            requests_.append(request);

            Reply reply;
            QList<Reply>& script = scripts_[request.Method];
            if (!script.isEmpty()) reply = script.takeFirst();
            else if (Fallback) reply = Fallback(request);
            else reply = Usual(request);
            if (reply.Silent) continue;
            if (reply.Dropped == Reply::Drop::Close) {
                socket->disconnectFromHost();
                return;
            }
            if (reply.Dropped == Reply::Drop::Reset) {
                // No lingering: the close sends a reset, not a FIN.
                const linger now{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                socket->abort();
                return;
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Reply\r\n" +
                              "Content-Type: application/json; charset=utf-8\r\n";
            QByteArray body = reply.Body;
            if (reply.Framed == Reply::Framing::Length) {
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            } else if (reply.Framed == Reply::Framing::Chunked) {
                head += "Transfer-Encoding: chunked\r\n";
                QByteArray chunks;
                for (qsizetype at = 0; at < body.size(); at += 7)
                    chunks += QByteArray::number(qMin<qsizetype>(7, body.size() - at), 16) + "\r\n" + body.mid(at, 7) + "\r\n";
                body = chunks + "0\r\n\r\n";
            }
            for (const auto& header : reply.Headers) head += header.first + ": " + header.second + "\r\n";
            socket->write(head + "\r\n" + body);
            if (reply.Framed == Reply::Framing::Close) {
                socket->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, QList<Reply>> scripts_;
    QList<Request> requests_;
    int posts_ = 0;
};
