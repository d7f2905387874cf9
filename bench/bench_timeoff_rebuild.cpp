// Rebuilds the time-off tickets of every active staff member of a generated
// camp over the whole season, against the server named by BRELLWICK_DB_*.
// Prints the time and SQL round trips of: the first rebuild (which makes the
// time-off events), a second rebuild of the same range (which must give the
// same tickets), and the rebuild person by person as the person editor runs it.
//
//   bench_timeoff_rebuild [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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

// Every time-off ticket as person, place, day and period, hashed: equal runs give equal hashes.
QString TicketsDigest(qint64* count)
{
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT stkt.StaffID, event.ActLocID, event.DayOfCamp, event.PeriodID FROM stkt "
                                         "INNER JOIN event ON stkt.EventID=event.EventID INNER JOIN act ON "
                                         "event.ActID=act.ActID WHERE act.Off<>0 ORDER BY 1, 2, 3, 4"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *count = rows.RowCount();
    for (; !rows.AfterLastRow(); rows.MoveNext())
        hash.addData(QStringLiteral("%1/%2/%3/%4;")
                         .arg(rows.Column(0).IntegerValue())
                         .arg(rows.Column(1).IntegerValue())
                         .arg(rows.Column(2).IntegerValue())
                         .arg(rows.Column(3).IntegerValue())
                         .toLatin1());
    return QString::fromLatin1(hash.result().toHex().left(12));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    auto prompter = std::make_shared<CountingPrompter>();
    InstallPrompter(prompter);
    if (!BenchSupport::RequireServer()) return 2;
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;

    const QString database = QStringLiteral("bw_bench_timeoff");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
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
    const qint64 planned = Value(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10 AND Active<>0 AND TimeOffPlanID>0"));
    out << "Camp: " << staff.size() << " active staff (" << planned << " on a time-off plan), days 0-" << lastDay
        << ", " << Value(QStringLiteral("SELECT COUNT(*) FROM event")) << " events" << Qt::endl;

    // Two seasons of time off: the generated time-off plans, then every staff
    // member on the weekly day off and night off instead.
    bool same = true;
    for (const bool weekly : {false, true}) {
        if (weekly) Data::SQLExecute(QStringLiteral("UPDATE staff SET TimeOffPlanID=0"));
        out << (weekly ? "Weekly day off and night off:" : "Time-off plans:") << Qt::endl;
        prompter->Questions = 0;
        qint64 tickets = 0;
        QString digests[3];
        {
            BenchSupport::Measure m;
            People::UpdateTimeOff(staff, 0, lastDay);
            out << "  Rebuild all staff, first run:              " << m.Text() << Qt::endl;
            digests[0] = TicketsDigest(&tickets);
            out << "    " << tickets << " time-off tickets, "
                << Value(QStringLiteral("SELECT COUNT(*) FROM event WHERE ActLocID IN (") + QString::number(dayOff) +
                         QLatin1Char(',') + QString::number(nightOff) + QStringLiteral(")"))
                << " time-off events, " << prompter->Questions << " questions answered" << Qt::endl;
        }
        {
            BenchSupport::Measure m;
            People::UpdateTimeOff(staff, 0, lastDay);
            out << "  Rebuild all staff, same range again:       " << m.Text() << Qt::endl;
            digests[1] = TicketsDigest(&tickets);
        }
        {
            BenchSupport::Measure m;
            for (qint64 id : staff) People::UpdateTimeOff(id, 0, lastDay);
            out << "  Rebuild person by person (editor button):  " << m.Text() << Qt::endl;
            digests[2] = TicketsDigest(&tickets);
        }
        const bool equal = digests[0] == digests[1] && digests[1] == digests[2];
        same = same && equal;
        out << "  Tickets after each run: " << digests[0] << " " << digests[1] << " " << digests[2]
            << (equal ? " (the same)" : " (DIFFERENT)") << ", "
            << Value(QStringLiteral("SELECT COUNT(*) FROM (SELECT StaffID, EventID FROM stkt GROUP BY StaffID, EventID "
                                    "HAVING COUNT(*) > 1) AS d"))
            << " doubled tickets" << Qt::endl;
    }

    BenchSupport::DropUnlessKept(out, database, args);
    return same ? 0 : 1;
}
