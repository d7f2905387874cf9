// Draining the Slack queue: 200 notices to 200 staff members queued as the
// report launchers queue them, then posted one at a time through a stand-in
// Slack on 127.0.0.1, against the server named by BRELLWICK_DB_*; then again
// with twice the notices to twice the staff (--no-double leaves it out).
// Goal: the queuing and the sending of the batch each within 1 s; the queuing
// no more round trips with twice the notices, the sending no more round trips
// a post (its round trips are counted a post). Prints the rows that did not
// end posted (none are expected).
//
//   bench_slack_sending [--notices=200] [--keep] [--no-double]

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

#include <cmath>

namespace {

using BenchSupport::Goal;

// Queues the notices to as many new staff members and sends them; false
// after saying why when it could not.
bool QueueAndSend(QTextStream& out, BenchSupport::CampTable& table, int camp, qint64 notices)
{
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
            return false;
    }

    QList<Slack::StaffMessage> messages;
    for (const qint64 id : staffIds) messages.append({id, QStringLiteral("You have a new schedule dated 7/1/2026")});
    BenchSupport::StepRuns queuing;
    queuing.Begin();
    const bool queued = Slack::QueueStaffMessages(messages);
    queuing.End(queued ? QString() : QStringLiteral("not queued"));
    table.Note(camp, QStringLiteral("queue the notices"), Goal::CampWork, queuing.Figures());
    if (!queued) return false;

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

    BenchSupport::StepRuns sending;
    sending.Begin();
    next();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 120000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    sending.End(done ? QString() : QStringLiteral("the queue did not drain"));
    // Every post is a request to Slack and a row marked: its round trips are
    // counted a post, which must not grow with the queue.
    BenchSupport::StepFigures sent = sending.Figures();
    const double perPost = posted ? double(sent.Trips) / double(posted) : 0.0;
    sent.Trips = quint64(std::lround(perPost));
    table.Note(camp, QStringLiteral("send the queue (round trips a post)"), Goal::CampWork, sent);
    const qint64 notPosted = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM slackmsg WHERE MsgStatus<>2"));
    out << "Sent " << posted << " posts of " << notices << " (" << failed << " failed, "
        << stub.RequestsFor("chat.postMessage").size() << " requests), " << QString::number(perPost, 'f', 2)
        << " round trips a post; rows not posted: " << notPosted << Qt::endl;
    return posted == notices && notPosted == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    if (!BenchSupport::RequireServer()) return 2;
    const qint64 notices = BenchSupport::Option(args, QStringLiteral("notices"), QStringLiteral("200")).toLongLong();
    BenchSupport::CampTable table(out);
    bool ok = true;
    for (int camp = 0; camp < (args.contains(QStringLiteral("--no-double")) ? 1 : 2); ++camp) {
        const QString database = camp == 0 ? QStringLiteral("bw_bench_slack") : QStringLiteral("bw_bench_slack_x2");
        const Data::ConnectionEntry entry = BenchSupport::CreateEmptyDatabase(database);
        if (!BackupRestore::CreateDatabase(QStringLiteral("bench")) || !BenchSupport::ConnectProgram(entry)) return 1;
        BenchSupport::ActAsUpdater();
        out << (camp == 0 ? "The queue: " : "Twice the queue: ") << notices * (camp + 1) << " notices" << Qt::endl;
        ok = QueueAndSend(out, table, camp, notices * (camp + 1)) && ok;
        BenchSupport::DropUnlessKept(out, database, args);
    }
    return BenchSupport::BothCampsExit(ok ? 0 : 1, table.Print(), true);
}
