// Five workstations at once on a generated camp, each a process of its own
// with its own connection and login: for the length of the run each opens
// events and people through the editors' own load paths and saves about half
// of what it opened through their own save paths, on a small pool of records
// so that the workstations meet on them (a person's save empties the whole
// event-quality cache while the others open events). Then every save a
// workstation was told went through is looked for: it must stand in the
// journal exactly once, and the Seq values of each record must run unbroken
// from where they stood to where they ended. Prints the counts; lost saves,
// journal entries twice, breaks in Seq, failed openings and unexpected
// messages must all be 0.
//
//   bench_five_workstations [--seconds=60] [--workstations=5] [--scale=1.0] [--seed=1] [--weeks=8] [--keep]
//
// A workstation is the same program started with --workstation=N.

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/App.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "events/EditorGroup.h"
#include "events/EditorSignup.h"
#include "events/EventEditorLoad.h"
#include "events/EventEditorModel.h"
#include "events/EventEditorSave.h"
#include "people/PersonEditorModel.h"
#include "people/PersonEditorSave.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "session/Globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("bench");
constexpr qint64 kPoolEvents = 40;
constexpr qint64 kPoolPeople = 30;

QString WorkstationUser(int n) { return QStringLiteral("workstation%1").arg(n); }

// The records the workstations share: the first events of the camp and its
// first staff members, read the same way by every workstation.
QList<qint64> PoolOf(const QString& sql)
{
    QList<qint64> ids;
    for (const QString& id : BenchSupport::Ids(sql)) ids << id.toLongLong();
    return ids;
}
QList<qint64> PoolEvents()
{
    return PoolOf(
        QStringLiteral("SELECT EventID FROM event WHERE ActLocID<>0 ORDER BY EventID LIMIT %1").arg(kPoolEvents));
}
QList<qint64> PoolPeople()
{
    return PoolOf(
        QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 ORDER BY StaffID LIMIT %1").arg(kPoolPeople));
}

// Answers every message with its action button and sorts it: a refusal over
// another workstation's save is expected when two meet on a record, and a
// question (the person editor's "Save anyway?") is answered as a user goes on;
// anything else is counted as unexpected and its first lines are shown.
class CountingPrompter : public Prompter {
public:
    qint64 Refusals = 0;
    qint64 Questions = 0;
    qint64 Unexpected = 0;
    int ShowMessage(const MessageRequest& request) override
    {
        if (request.Message.contains(QStringLiteral("changed by"))) {
            ++Refusals;
        } else if (!request.AlternateCaption.isEmpty() || !request.CancelCaption.isEmpty()) {
            ++Questions;
        } else if (++Unexpected <= 5) {
            QTextStream(stderr) << "workstation message: " << request.Message << " " << request.Explanation.left(200)
                                << Qt::endl;
        }
        return 1;
    }
};

// One workstation: logs in, then opens and saves until its time is up, telling
// each save that went through as "saved <item type> <key> <new Seq>" and its
// counts on the last line.
int RunWorkstation(const QStringList& args)
{
    const int number = BenchSupport::Option(args, QStringLiteral("workstation"), QStringLiteral("1")).toInt();
    const qint64 seconds = BenchSupport::Option(args, QStringLiteral("seconds"), QStringLiteral("60")).toLongLong();
    const QString database = BenchSupport::Option(args, QStringLiteral("database"), QString());
    Data::ReadLocalTimeZoneOnce();
    const auto prompter = std::make_shared<CountingPrompter>();
    InstallPrompter(prompter);
    if (!BenchSupport::RequireServer() || !Data::UseConnectionFromEnvironment()) return 2;
    // As the program starts: the column definitions of every table.
    BackupRestore::DefineFields();
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry);
    entry.DBName = database;
    if (!BenchSupport::ConnectProgram(entry) ||
        Globals::Login(Globals::kLoginTyped, WorkstationUser(number), kPassword) != Globals::kLoginDone ||
        Data::CurrentUserID == 0) {
        QTextStream(stderr) << "workstation " << number << " could not log in" << Qt::endl;
        return 1;
    }
    const QList<qint64> events = PoolEvents();
    const QList<qint64> people = PoolPeople();
    QTextStream out(stdout);
    QRandomGenerator random(quint32(number) * 7919u);
    People::PersonEditorModel person;
    person.Open();
    qint64 opened = 0, failedOpenings = 0, saves = 0, refusedSaves = 0, notSaved = 0, mark = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        const bool save = random.bounded(2) == 0;
        const QString text = QStringLiteral("workstation %1, change %2").arg(number).arg(++mark);
        const qint64 refusedBefore = prompter->Refusals;
        if (random.bounded(2) == 0) {
            // An event, opened as the editor opens it.
            Events::EventEditorModel m;
            m.EventID = events.at(random.bounded(int(events.size())));
            ++opened;
            Events::GroupListing group;
            if (Events::LoadEditedEvent(m) != Events::EditorLoadResult::Loaded || !Events::LoadSignupUnits(m) ||
                !Events::LoadGroupListing(m.GroupID, group)) {
                ++failedOpenings;
                continue;
            }
            m.O_Locked = m.Shown.Locked = group.Locked;
            m.SeqGroup = group.Seq;
            if (!save) continue;
            m.ClearMarks();
            m.SetMark(Events::EditorMark::Notes, true);
            m.Shown.Notes = text;
            if (Events::SaveEditedEvent(m)) {
                ++saves;
                out << "saved " << ItemType::Event << ' ' << m.EventID << ' ' << m.Seq << '\n';
            } else if (prompter->Refusals > refusedBefore) {
                ++refusedSaves;
            } else {
                ++notSaved;
            }
        } else {
            // A person, opened as the person editor opens one.
            person.PID = people.at(random.bounded(int(people.size())));
            ++opened;
            if (person.Load() != People::PersonEditorModel::LoadResult::Loaded) {
                ++failedOpenings;
                continue;
            }
            if (!save) continue;
            person.Fields.Notes = text;
            person.Modified = true;
            if (People::SavePerson(person)) {
                ++saves;
                out << "saved " << ItemType::Staff << ' ' << person.PID << ' ' << person.Seq << '\n';
            } else if (prompter->Refusals > refusedBefore) {
                ++refusedSaves;
            } else {
                ++notSaved;
            }
        }
    }
    out << "counts " << opened << ' ' << failedOpenings << ' ' << saves << ' ' << refusedSaves << ' ' << notSaved
        << ' ' << prompter->Unexpected << Qt::endl;
    return 0;
}

// The Seq of each record of the pool, by item type and key.
QHash<QPair<qint64, qint64>, qint64> PoolSeqs(const QList<qint64>& events, const QList<qint64>& people)
{
    QHash<QPair<qint64, qint64>, qint64> seqs;
    for (qint64 id : events)
        seqs[{ItemType::Event, id}] =
            BenchSupport::FirstValue(QStringLiteral("SELECT Seq FROM event WHERE EventID=?"), {Data::Id(id)}, -1);
    for (qint64 id : people)
        seqs[{ItemType::Staff, id}] =
            BenchSupport::FirstValue(QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {Data::Id(id)}, -1);
    return seqs;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!BenchSupport::Option(args, QStringLiteral("workstation"), QString()).isEmpty()) return RunWorkstation(args);

    QTextStream out(stdout);
    const QString database = QStringLiteral("bw_bench_five_workstations");
    const qint64 seconds = BenchSupport::Option(args, QStringLiteral("seconds"), QStringLiteral("60")).toLongLong();
    const int workstations = BenchSupport::Option(args, QStringLiteral("workstations"), QStringLiteral("5")).toInt();
    if (seconds < 1 || workstations < 2) {
        QTextStream(stderr) << "--seconds must be at least 1 and --workstations at least 2" << Qt::endl;
        return 2;
    }
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return failed;

    // One login for each workstation, with the update right.
    for (int n = 1; n <= workstations; ++n) {
        const qint64 user = Data::NewRecord(ItemType::User);
        if (user == 0 ||
            !Data::SQLExecute(QStringLiteral("UPDATE user SET Username=?, Fullname=?, PwdMethod=?, Pwd=?, Enabled=1, "
                                             "UpdatePriv=1, StaffPriv=1, ActivityPriv=1, PrintPriv=1 WHERE UserID=?"),
                              {WorkstationUser(n), QStringLiteral("Workstation %1").arg(n),
                               Data::Id(Data::kCurrentPasswordMethod),
                               Data::PasswordDigest(Data::kCurrentPasswordMethod, kPassword, WorkstationUser(n)),
                               Data::Id(user)}))
            return 1;
    }
    const QList<qint64> events = PoolEvents();
    const QList<qint64> people = PoolPeople();
    const auto before = PoolSeqs(events, people);
    const qint64 firstLogID = BenchSupport::FirstValue(QStringLiteral("SELECT COALESCE(MAX(LogID), 0) FROM log"));
    out << "Five workstations: " << workstations << " workstations for " << seconds << " s on " << events.size()
        << " events and " << people.size() << " people" << Qt::endl;

    // The workstations, started together; each tells its saves into a file
    // of its own, so that none waits on a pipe nobody reads yet.
    QTemporaryDir told;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int n = 1; n <= workstations; ++n) {
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(told.filePath(QStringLiteral("%1.txt").arg(n)));
        process->setStandardErrorFile(told.filePath(QStringLiteral("%1.err").arg(n)));
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--workstation=%1").arg(n), QStringLiteral("--seconds=%1").arg(seconds),
                        QStringLiteral("--database=") + database});
        running.push_back(std::move(process));
    }
    qint64 opened = 0, failedOpenings = 0, saves = 0, refusedSaves = 0, notSaved = 0, unexpected = 0;
    bool ended = true;
    QMap<QPair<qint64, qint64>, QList<qint64>> saved;  // record: the new Seq of each save told
    for (int n = 0; n < workstations; ++n) {
        QProcess& process = *running[size_t(n)];
        const bool finished = process.waitForFinished(int(seconds * 1000 + 300000));
        QFile errors(told.filePath(QStringLiteral("%1.err").arg(n + 1)));
        if (errors.open(QIODevice::ReadOnly)) QTextStream(stderr) << errors.readAll();
        QFile lines(told.filePath(QStringLiteral("%1.txt").arg(n + 1)));
        bool counted = false;
        for (const QByteArray& line : (lines.open(QIODevice::ReadOnly) ? lines.readAll() : QByteArray()).split('\n')) {
            const QList<QByteArray> cells = line.split(' ');
            if (cells.value(0) == "saved" && cells.size() == 4) {
                saved[{cells[1].toLongLong(), cells[2].toLongLong()}] << cells[3].toLongLong();
            } else if (cells.value(0) == "counts" && cells.size() == 7) {
                counted = true;
                opened += cells[1].toLongLong();
                failedOpenings += cells[2].toLongLong();
                saves += cells[3].toLongLong();
                refusedSaves += cells[4].toLongLong();
                notSaved += cells[5].toLongLong();
                unexpected += cells[6].toLongLong();
            }
        }
        if (!finished || process.exitCode() != 0 || !counted) {
            out << "workstation " << n + 1 << " did not end its run" << Qt::endl;
            ended = false;
        }
    }

    // The journal's updates of the run: the record and the Seq it stood at
    // before the change, as its image keeps it.
    const auto after = PoolSeqs(events, people);
    QHash<QPair<qint64, qint64>, QHash<qint64, qint64>> entriesAt;  // record: Seq before -> entries
    qint64 journalled = 0;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ItemType, RecordID, CAST(JSON_VALUE(JournalBI, '$.Seq') AS SIGNED) "
                                            "AS Seq FROM log WHERE LogID>? AND FN=?"),
                             {Data::Id(firstLogID), Data::Id(kLogUpdate)}))
            return 1;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const QPair<qint64, qint64> record{rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue()};
            if (!before.contains(record)) continue;
            ++entriesAt[record][rows.Column(2).IntegerValue()];
            ++journalled;
        }
    }
    // Every save told: once in the journal, the Seq values unbroken.
    qint64 lost = 0, twice = 0, breaks = 0;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        QList<qint64> seqs = it.value();
        std::sort(seqs.begin(), seqs.end());
        for (qint64 seq : seqs) {
            const qint64 entries = entriesAt.value(it.key()).value(seq - 1);
            if (entries == 0) ++lost;
            if (entries > 1) twice += entries - 1;
        }
        const qint64 start = before.value(it.key()), end = after.value(it.key());
        bool unbroken = end - start == seqs.size();
        for (qsizetype i = 0; i < seqs.size() && unbroken; ++i) unbroken = seqs[i] == start + 1 + i;
        if (!unbroken) ++breaks;
    }
    // Records no workstation saved kept their Seq.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!saved.contains(it.key()) && after.value(it.key()) != it.value()) ++breaks;

    out << "  openings: " << opened << " (" << failedOpenings << " failed)" << Qt::endl;
    out << "  saves: " << saves << " done, " << refusedSaves << " refused over another workstation's save, "
        << notSaved << " not saved otherwise" << Qt::endl;
    out << "  journal: " << journalled << " entries for " << saves << " saves; " << lost << " saves lost, " << twice
        << " journalled twice; " << breaks << " records with a break in Seq" << Qt::endl;
    out << "  unexpected messages: " << unexpected << Qt::endl;
    const bool sound = ended && saves > 0 && lost == 0 && twice == 0 && breaks == 0 && journalled == saves &&
                       failedOpenings == 0 && notSaved == 0 && unexpected == 0;
    BenchSupport::CheckGoal(out, sound,
                            QStringLiteral("five workstations: %1 saves lost, %2 journalled twice, %3 Seq breaks, %4 "
                                           "failed openings, %5 unexpected messages (goal: all 0)")
                                .arg(lost)
                                .arg(twice)
                                .arg(breaks)
                                .arg(failedOpenings)
                                .arg(unexpected));
    BenchSupport::DropUnlessKept(out, database, args);
    return sound ? 0 : 1;
}
