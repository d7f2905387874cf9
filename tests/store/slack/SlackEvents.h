#pragma once
// Records what a Slack connector raises, in order, and waits for it.

#include "slack/SlackConnector.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

struct SlackEvent {
    QString Kind;  // the signal's name
    Slack::RequestId Request = 0;
    qint64 Code = 0;
    QString Text;  // APIError's text, MatchByEmail's ID
    QJsonObject Reply;
    Slack::MessageResponse Post;
    QList<Slack::User> Users;
    QStringList Names;
};

class SlackEvents {
public:
    explicit SlackEvents(Slack::Connector& connector) : connector_(connector)
    {
        QObject::connect(&connector, &Slack::Connector::APIError, [this](qint64 code, const QString& text) {
            SlackEvent event = Next(QStringLiteral("APIError"));
            event.Code = code;
            event.Text = text;
            Add(event);
        });
        QObject::connect(&connector, &Slack::Connector::AuthResponse, [this](const QJsonObject& reply) {
            SlackEvent event = Next(QStringLiteral("AuthResponse"));
            event.Reply = reply;
            Add(event);
        });
        QObject::connect(&connector, &Slack::Connector::PostMessageResponse,
                         [this](const Slack::MessageResponse& post) {
                             SlackEvent event = Next(QStringLiteral("PostMessageResponse"));
                             event.Post = post;
                             Add(event);
                         });
        QObject::connect(&connector, &Slack::Connector::UsersListResponse, [this](const QList<Slack::User>& users) {
            SlackEvent event = Next(QStringLiteral("UsersListResponse"));
            event.Users = users;
            Add(event);
        });
        QObject::connect(&connector, &Slack::Connector::ReactionsResponse, [this](const QStringList& names) {
            SlackEvent event = Next(QStringLiteral("ReactionsResponse"));
            event.Names = names;
            Add(event);
        });
        QObject::connect(&connector, &Slack::Connector::MatchByEmail, [this](const QString& slackId) {
            SlackEvent event = Next(QStringLiteral("MatchByEmail"));
            event.Text = slackId;
            Add(event);
        });
    }

    // Runs the event loop until done() holds; false when it still does not
    // once the seconds are over, a bound far beyond what a busy machine needs
    // (it only ends a test whose answer never comes, and a test never waits
    // for it).
    static bool Until(const std::function<bool()>& done, int seconds = 60)
    {
        const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }
    // Runs the event loop until count events have come.
    bool WaitFor(qsizetype count) { return Until([&] { return List.size() >= count; }); }
    // Runs the event loop until the connector has no request open: every
    // signal it will raise for the requests made so far has been raised, so
    // what the test sees then is all there is.
    static bool Quiet(const Slack::Connector& connector)
    {
        return Until([&] { return connector.OpenRequests() == 0; });
    }
    bool Quiet() const { return Quiet(connector_); }

    QList<SlackEvent> List;

private:
    SlackEvent Next(const QString& kind) const
    {
        SlackEvent event;
        event.Kind = kind;
        event.Request = connector_.Replying();
        return event;
    }
    void Add(const SlackEvent& event) { List.append(event); }

    Slack::Connector& connector_;
};
