// Draining the Slack queue: 200 notices to 200 staff members queued as the
// report launchers queue them, then posted one at a time through a stand-in
// Slack on 127.0.0.1, against the server named by BRELLWICK_DB_*. Prints the
// time of queuing and of sending, the SQL round trips per post, and the rows
// that did not end posted (none are expected).
//
//   bench_slack_sending [--notices=200] [--keep]

#include "BenchSupport.h"

#include "../tests/support/SlackStub.h"
#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "slack/SlackConnector.h"
#include "slack/SlackQueue.h"
#include "slack/SlackSender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    if (!BenchSupport::RequireServer()) return 2;
    const QString database = QStringLiteral("bw_bench_slack");
    const Data::ConnectionEntry entry = BenchSupport::CreateEmptyDatabase(database);
    if (!BackupRestore::CreateDatabase(QStringLiteral("bench"))) return 1;
    if (!BenchSupport::ConnectProgram(entry)) return 1;
    BenchSupport::ActAsUpdater();
    const qint64 notices = BenchSupport::Option(args, QStringLiteral("notices"), QStringLiteral("200")).toLongLong();

    // The staff, each with a Slack member ID.
    std::vector<QVariantList> staff;
    for (qint64 i = 0; i < notices; ++i)
        staff.push_back({QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), Data::Id(1), Data::Id(1),
                         QStringLiteral("U%1").arg(i, 8, 10, QLatin1Char('0'))});
    QList<qint64> staffIds;
    {
        Data::Transaction transaction;
        if (!Batch::InsertRowsWithKeys(ItemType::Staff,
                                       {QStringLiteral("Firstname"), QStringLiteral("Lastname"),
                                        QStringLiteral("Active"), QStringLiteral("StaffType"), QStringLiteral("SlackID")},
                                       staff, staffIds) ||
            !transaction.Commit())
            return 1;
    }

    QList<Slack::StaffMessage> messages;
    for (const qint64 id : staffIds) messages.append({id, QStringLiteral("You have a new schedule dated 7/1/2026")});
    BenchSupport::Measure queuing;
    if (!Slack::QueueStaffMessages(messages)) return 1;
    out << "Queued " << notices << " notices: " << queuing.Text() << Qt::endl;

    SlackStub stub;
    Data::SlackAuthToken = QStringLiteral("xoxb-bench");
    Slack::Connector connector;
    connector.SetBaseAddress(stub.Address());
    connector.SetTimeoutSeconds(5);
    Slack::Sender sender(connector);
    qint64 posted = 0, failed = 0;
    bool done = false;
    const auto next = [&] {
        const Slack::Sender::Step step = sender.SendNext();
        if (step != Slack::Sender::Step::Posting) done = true;
    };
    QObject::connect(&sender, &Slack::Sender::Posted, [&](qint64, const Slack::MessageResponse&) {
        ++posted;
        next();
    });
    QObject::connect(&sender, &Slack::Sender::PostFailed, [&](qint64, qint64, const QString&, bool) {
        ++failed;
        next();
    });

    const quint64 tripsBefore = Data::DB->RoundTrips();
    BenchSupport::Measure sending;
    next();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 120000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const quint64 trips = Data::DB->RoundTrips() - tripsBefore;
    const qint64 notPosted = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM slackmsg WHERE MsgStatus<>2"));
    out << "Sent " << posted << " posts (" << failed << " failed, " << stub.RequestsFor("chat.postMessage").size()
        << " requests): " << sending.Text() << Qt::endl;
    out << "SQL round trips per post: " << QString::number(posted ? double(trips) / double(posted) : 0.0, 'f', 2)
        << Qt::endl;
    out << "Rows not posted: " << notPosted << Qt::endl;

    BenchSupport::DropUnlessKept(out, database, args);
    return (posted == notices && notPosted == 0) ? 0 : 1;
}
