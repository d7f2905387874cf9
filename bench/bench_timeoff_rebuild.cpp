// Rebuilds the time-off tickets of every active staff member of a generated
// camp over the whole season, and again on a camp twice its size, against the
// server named by BRELLWICK_DB_*: the first rebuild (which makes the time-off
// events) and a second rebuild of the same range (which must give the same
// tickets), each within 1 s with no more round trips on the camp twice the
// size; and, for comparison (no office waits on it for the whole camp), the
// rebuild person by person as the person editor runs it. The time-off tickets,
// the time-off events and tickets as stored and the journal rows of each run
// can be saved (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_timeoff_rebuild [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                         [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/People.h"
#include "schema/Connect.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

// Answers every question with its first button and counts them.
class CountingPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        ++Questions;
        if (request.Icon == kIconStop) QTextStream(stderr) << request.Message << " " << request.Explanation.left(300) << Qt::endl;
        return 1;
    }
    int Questions = 0;
};

qint64 Value(const QString& sql)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql) || rows.AfterLastRow()) return -1;
    return rows.Column(0).IntegerValue();
}

// Every time-off ticket as person, place, day and period, hashed: equal runs
// give equal hashes; text, when given, gets them one a line.
QString TicketsDigest(qint64* count, QByteArray* text = nullptr)
{
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT stkt.StaffID, event.ActLocID, event.DayOfCamp, event.PeriodID FROM stkt "
                                         "INNER JOIN event ON stkt.EventID=event.EventID INNER JOIN act ON "
                                         "event.ActID=act.ActID WHERE act.Off<>0 ORDER BY 1, 2, 3, 4"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *count = rows.RowCount();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QByteArray ticket = QStringLiteral("%1/%2/%3/%4;")
                                      .arg(rows.Column(0).IntegerValue())
                                      .arg(rows.Column(1).IntegerValue())
                                      .arg(rows.Column(2).IntegerValue())
                                      .arg(rows.Column(3).IntegerValue())
                                      .toLatin1();
        hash.addData(ticket);
        if (text) *text += ticket + '\n';
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// The time-off events and their tickets as stored (keys, values and Seq;
// not the time stamps), one a line.
QByteArray StoredTimeOff(qint64 dayOff, qint64 nightOff)
{
    return BenchSupport::RowsText(
               QStringLiteral("SELECT EventID, Week, Day, DayOfCamp, PeriodID, ActID, ActLocID, MinCampers, MaxCampers, "
                              "TargetCampers, GroupID, UpdateBy, Seq FROM event WHERE ActLocID IN (?,?) ORDER BY EventID"),
               {dayOff, nightOff}) +
           BenchSupport::RowsText(QStringLiteral("SELECT stkt.StktID, stkt.EventID, stkt.StaffID, stkt.Level, stkt.Flagged, "
                                                 "stkt.UpdateBy, stkt.Seq FROM stkt INNER JOIN event ON "
                                                 "stkt.EventID=event.EventID INNER JOIN act ON event.ActID=act.ActID WHERE "
                                                 "act.Off<>0 ORDER BY stkt.StktID"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_timeoff"), [&](int camp) {
        auto prompter = std::make_shared<CountingPrompter>();
        InstallPrompter(prompter);
        BenchSupport::ActAsUpdater();  // the rebuild checks the right itself

        // The camp's time off: a time-off activity with a day-off and a night-off
        // place; a day off from lunch to the end of the day and on through the next
        // breakfast, a night off in the evening period; the plans at the day-off place.
        const qint64 offAct = Data::NewRecord(ItemType::Act);
        Data::SQLExecute(QStringLiteral("UPDATE act SET `Name`='Time Off', Abbrev='OFF', `Off`=1 WHERE ActID=?"), {offAct});
        const qint64 dayOff = Data::NewRecord(ItemType::ActLoc);
        const qint64 nightOff = Data::NewRecord(ItemType::ActLoc);
        Data::SQLExecute(QStringLiteral("UPDATE actloc SET ActID=?, `Name`='Day Off' WHERE ActLocID=?"), {offAct, dayOff});
        Data::SQLExecute(QStringLiteral("UPDATE actloc SET ActID=?, `Name`='Night Off' WHERE ActLocID=?"), {offAct, nightOff});
        Data::SetDBParam(QStringLiteral("DayOffActLocID"), QString::number(dayOff));
        Data::SetDBParam(QStringLiteral("NitOffActLocID"), QString::number(nightOff));
        Data::SetDBParam(QStringLiteral("DayOffPeriodID"), QStringLiteral("4"));
        Data::SetDBParam(QStringLiteral("DayOffEndPeriodID"), QStringLiteral("1"));
        Data::SetDBParam(QStringLiteral("NitOffPeriodID"), QStringLiteral("8"));
        Data::SQLExecute(QStringLiteral("UPDATE timeoffentry SET ActLocID=?"), {dayOff});
        Data::WeekBegin = 1;
        Data::WeekEnd = spec.Weeks;
        const qint64 lastDay = Data::MaxDay > 0 ? Data::MaxDay : spec.Days() - 1;

        QList<qint64> staff;
        {
            Data::RowSet rows;
            Data::SQLSelect(rows, QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 AND Active<>0 ORDER BY StaffID"));
            for (; !rows.AfterLastRow(); rows.MoveNext()) staff << rows.Column(0).IntegerValue();
        }
        const qint64 planned =
            Value(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10 AND Active<>0 AND TimeOffPlanID>0"));
        out << staff.size() << " active staff (" << planned << " on a time-off plan), days 0-" << lastDay << Qt::endl;

        // Two seasons of time off: the generated time-off plans, then every staff
        // member on the weekly day off and night off instead.
        bool equalRuns = true;
        for (const bool weekly : {false, true}) {
            if (weekly) Data::SQLExecute(QStringLiteral("UPDATE staff SET TimeOffPlanID=0"));
            const QString season = weekly ? QStringLiteral(", weekly days off") : QStringLiteral(", time-off plans");
            out << (weekly ? "Weekly day off and night off:" : "Time-off plans:") << Qt::endl;
            prompter->Questions = 0;
            qint64 tickets = 0;
            QString digests[3];
            QByteArray ticketText;
            const QString kind = weekly ? QStringLiteral("weekly") : QStringLiteral("plans");
            // Each run's journal rows and what it left stored.
            auto keepRun = [&](const char* which, qint64 journal) {
                same = options.Keep(out, camp, QStringLiteral("journal-%1-%2.txt").arg(kind, which),
                                    BenchSupport::JournalSince(journal)) &&
                       same;
                same = options.Keep(out, camp, QStringLiteral("stored-%1-%2.txt").arg(kind, which),
                                    StoredTimeOff(dayOff, nightOff)) &&
                       same;
            };
            {
                const qint64 journal = BenchSupport::LastLogId();
                BenchSupport::StepRuns run;
                run.Begin();
                People::UpdateTimeOff(staff, 0, lastDay);
                run.End();
                keepRun("first", journal);
                table.Note(camp, QStringLiteral("rebuild all staff") + season, Goal::CampWork, run.Figures());
                digests[0] = TicketsDigest(&tickets, &ticketText);
                out << "    " << tickets << " time-off tickets, "
                    << Value(QStringLiteral("SELECT COUNT(*) FROM event WHERE ActLocID IN (") + QString::number(dayOff) +
                             QLatin1Char(',') + QString::number(nightOff) + QStringLiteral(")"))
                    << " time-off events, " << prompter->Questions << " questions answered" << Qt::endl;
            }
            {
                const qint64 journal = BenchSupport::LastLogId();
                BenchSupport::StepRuns run;
                run.Begin();
                People::UpdateTimeOff(staff, 0, lastDay);
                run.End();
                keepRun("again", journal);
                table.Note(camp, QStringLiteral("rebuild all staff again") + season, Goal::CampWork, run.Figures());
                digests[1] = TicketsDigest(&tickets);
            }
            {
                const qint64 journal = BenchSupport::LastLogId();
                BenchSupport::Measure m;
                for (qint64 id : staff) People::UpdateTimeOff(id, 0, lastDay);
                out << "  Rebuild person by person (editor button, for comparison): " << m.Text() << Qt::endl;
                keepRun("by-person", journal);
                digests[2] = TicketsDigest(&tickets);
            }
            const bool equal = digests[0] == digests[1] && digests[1] == digests[2];
            equalRuns = equalRuns && equal;
            out << "  Tickets after each run: " << digests[0] << " " << digests[1] << " " << digests[2]
                << (equal ? " (the same)" : " (DIFFERENT)") << ", "
                << Value(QStringLiteral("SELECT COUNT(*) FROM (SELECT StaffID, EventID FROM stkt GROUP BY StaffID, "
                                        "EventID HAVING COUNT(*) > 1) AS d"))
                << " doubled tickets" << Qt::endl;
            same = options.Keep(out, camp, QStringLiteral("tickets-%1.txt").arg(weekly ? "weekly" : "plans"),
                                ticketText) &&
                   same;
        }
        return equalRuns;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
