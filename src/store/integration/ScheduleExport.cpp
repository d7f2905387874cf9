// The schedule data export: events, staff tickets, people and the camper and
// bunk tickets of the days read once each and merged per event into lines
// streamed to a QSaveFile.

#include "integration/ScheduleExport.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/FileChooser.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace Integration {

namespace {

using Outcome = ScheduleExportResult::Outcome;

#ifdef Q_OS_WIN
const char* const kScheduleExportLineEnd = "\r\n";
#else
const char* const kScheduleExportLineEnd = "\n";
#endif

const QString& ScheduleEventsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT event.EventID, event.Week, event.Day, event.DayOfCamp, event.PeriodID, "
        "etype.Description AS ETypeDesc, period.`Name` AS PeriodName, period.DisplayOrder AS PeriodOrder, "
        "dept.Description AS DepartmentDesc, area.`Name` AS AreaName, act.`Name` AS ActName, "
        "actloc.`Name` AS LocationName "
        "FROM event INNER JOIN act ON event.ActID=act.ActID "
        "INNER JOIN actloc ON actloc.ActID=act.ActID AND event.ActLocID=actloc.ActLocID "
        "INNER JOIN loc ON actloc.LocID=loc.LocID INNER JOIN area ON loc.AreaID=area.AreaID "
        "INNER JOIN period ON event.PeriodID=period.PeriodID "
        "INNER JOIN dept ON act.DeptID=dept.DeptID "
        "LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 "
        "ORDER BY event.DayOfCamp, period.DisplayOrder, event.PeriodID, event.EventID");
    return sql;
}

// The person columns of a line, after "Staff" or "Camper".
#define SCHEDULE_EXPORT_PERSON_COLUMNS                                                              \
    "staff.StaffID, staff.Firstname, staff.Lastname, staff.Nickname, bunk.`Name` AS BunkName, "    \
    "bunk.DisplayOrder AS BunkOrder, unit.`Name` AS UnitName, unit.DisplayOrder AS UnitOrder"

const QString& ScheduleStaffSql()
{
    static const QString sql = QStringLiteral(
        "SELECT stkt.EventID, stkt.Level, " SCHEDULE_EXPORT_PERSON_COLUMNS " "
        "FROM stkt INNER JOIN event ON stkt.EventID=event.EventID "
        "INNER JOIN staff ON stkt.StaffID=staff.StaffID "
        "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON bunk.UnitID=unit.UnitID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 "
        "ORDER BY stkt.EventID, staff.Lastname, staff.Firstname, staff.StaffID, stkt.StktID");
    return sql;
}

// Everybody once, in the order camper lines take within an event (last name,
// first name, StaffID), with what decides whether a bunk brings them: a camper
// type, a bunk that exists, the stay.
const QString& SchedulePeopleSql()
{
    static const QString sql = QStringLiteral(
        "SELECT " SCHEDULE_EXPORT_PERSON_COLUMNS ", staff.StaffType, bunk.BunkID AS BunkOfRow, staff.StartDate, "
        "staff.EndDate FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON bunk.UnitID=unit.UnitID "
        "ORDER BY staff.Lastname, staff.Firstname, staff.StaffID");
    return sql;
}

#undef SCHEDULE_EXPORT_PERSON_COLUMNS

// Every camper ticket at the days, hidden or not and on hidden events too: the
// unhidden ones on unhidden events list their camper, and each one keeps its
// camper from being listed through a bunk at that day and period.
const QString& ScheduleCamperTicketsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT ctkt.EventID, ctkt.CamperStaffID, ctkt.Hidden, event.HiddenEvent, event.DayOfCamp, event.PeriodID "
        "FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE event.DayOfCamp>=? AND event.DayOfCamp<=?");
    return sql;
}

const QString& ScheduleBunkTicketsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT btkt.EventID, btkt.BunkID FROM btkt INNER JOIN event ON btkt.EventID=event.EventID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0");
    return sql;
}

QByteArray ScheduleHeading()
{
    const QString heading =
        QStringLiteral("EventID,Week,Day,DayOfCamp,Date,Period,PeriodOrder,Department,Area,Activity,Location,"
                       "EventType,Staff/Camper,FirstName,LastName,StaffLevel,") +
        Data::BunkWord + QLatin1Char(',') + Data::BunkWord + QStringLiteral("Order,") + Data::UnitWord +
        QLatin1Char(',') + Data::UnitWord + QStringLiteral("Order");
    return heading.toUtf8() + kScheduleExportLineEnd;
}

// The first name, with the nickname in double quotes after it when there is one.
QString ScheduleFirstName(const QString& first, const QString& nickname)
{
    if (nickname.isEmpty()) return first;
    return first + QStringLiteral(" \"") + nickname + QLatin1Char('"');
}

// The column positions of a person row, looked up once per row set.
struct SchedulePersonColumns {
    int StaffID, Firstname, Lastname, Nickname, BunkName, BunkOrder, UnitName, UnitOrder;
    explicit SchedulePersonColumns(const Data::RowSet& rows)
        : StaffID(rows.ColumnIndex(QStringLiteral("StaffID"))),
          Firstname(rows.ColumnIndex(QStringLiteral("Firstname"))),
          Lastname(rows.ColumnIndex(QStringLiteral("Lastname"))),
          Nickname(rows.ColumnIndex(QStringLiteral("Nickname"))),
          BunkName(rows.ColumnIndex(QStringLiteral("BunkName"))),
          BunkOrder(rows.ColumnIndex(QStringLiteral("BunkOrder"))),
          UnitName(rows.ColumnIndex(QStringLiteral("UnitName"))),
          UnitOrder(rows.ColumnIndex(QStringLiteral("UnitOrder")))
    {
    }
};

// "Staff" or "Camper" and the person's fields 14 to 20, after the event's part.
QString SchedulePersonPart(const Data::RowSet& rows, const SchedulePersonColumns& c, const QString& kind,
                           const QString& level)
{
    const auto text = [&rows](int column) { return rows.Column(column).StringValue(); };
    QString part = kind;
    for (const QString& field :
         {ScheduleFirstName(text(c.Firstname), text(c.Nickname)), text(c.Lastname), level, text(c.BunkName),
          text(c.BunkOrder), text(c.UnitName), text(c.UnitOrder)}) {
        part += QLatin1Char(',');
        part += Data::CSVQuote(field);
    }
    return part;
}

// A person as camper lines show them, read once for the whole export.
struct ScheduleCamper {
    qsizetype Rank = 0;  // place in the order of camper lines
    QString Part;        // "Camper" and the person's fields
    QDateTime Start, End;
};

// Who may be on the events' camper lines, and which of them each bunk brings.
struct ScheduleCampers {
    QHash<qint64, ScheduleCamper> People;             // by StaffID
    QHash<qint64, std::vector<qint64>> BunkMembers;  // campers of each existing bunk, in line order
    // Campers with a camper ticket at a day of camp and period.
    QSet<std::pair<qint64, std::pair<qint64, qint64>>> Busy;
    QHash<qint64, std::vector<qint64>> Ticketed;  // unhidden tickets on unhidden events: event -> campers
    QHash<qint64, std::vector<qint64>> Bunks;     // bunk tickets: event -> bunks

    bool Read(qint64 first, qint64 last)
    {
        const QVariantList days{Data::Id(first), Data::Id(last)};
        Data::RowSet people, camperTickets, bunkTickets;
        if (!Data::SQLSelect(people, SchedulePeopleSql()) ||
            !Data::SQLSelect(camperTickets, ScheduleCamperTicketsSql(), days) ||
            !Data::SQLSelect(bunkTickets, ScheduleBunkTicketsSql(), days))
            return false;

        const SchedulePersonColumns c(people);
        const int staffType = people.ColumnIndex(QStringLiteral("StaffType"));
        const int bunkOfRow = people.ColumnIndex(QStringLiteral("BunkOfRow"));
        const int start = people.ColumnIndex(QStringLiteral("StartDate"));
        const int end = people.ColumnIndex(QStringLiteral("EndDate"));
        const QString camperWord = QStringLiteral("Camper");
        People.reserve(people.RowCount());
        for (qsizetype rank = 0; !people.AfterLastRow(); people.MoveNext(), ++rank) {
            const qint64 staffId = people.Column(c.StaffID).IntegerValue();
            ScheduleCamper& camper = People[staffId];
            camper.Rank = rank;
            camper.Part = SchedulePersonPart(people, c, camperWord, QString());
            if (people.Column(staffType).IntegerValue() < 10 || people.Column(bunkOfRow).Value().isNull()) continue;
            camper.Start = people.Column(start).DateTimeValue();
            camper.End = people.Column(end).DateTimeValue();
            BunkMembers[people.Column(bunkOfRow).IntegerValue()].push_back(staffId);
        }

        const int ticketEvent = camperTickets.ColumnIndex(QStringLiteral("EventID"));
        const int ticketCamper = camperTickets.ColumnIndex(QStringLiteral("CamperStaffID"));
        const int hidden = camperTickets.ColumnIndex(QStringLiteral("Hidden"));
        const int hiddenEvent = camperTickets.ColumnIndex(QStringLiteral("HiddenEvent"));
        const int day = camperTickets.ColumnIndex(QStringLiteral("DayOfCamp"));
        const int period = camperTickets.ColumnIndex(QStringLiteral("PeriodID"));
        for (; !camperTickets.AfterLastRow(); camperTickets.MoveNext()) {
            const qint64 staffId = camperTickets.Column(ticketCamper).IntegerValue();
            Busy.insert({staffId,
                         {camperTickets.Column(day).IntegerValue(), camperTickets.Column(period).IntegerValue()}});
            if (camperTickets.Column(hidden).IntegerValue() == 0 &&
                camperTickets.Column(hiddenEvent).IntegerValue() == 0 && People.contains(staffId))
                Ticketed[camperTickets.Column(ticketEvent).IntegerValue()].push_back(staffId);
        }
        for (; !bunkTickets.AfterLastRow(); bunkTickets.MoveNext())
            Bunks[bunkTickets.Column(0).IntegerValue()].push_back(bunkTickets.Column(1).IntegerValue());
        return true;
    }

    // The campers of an event in line order, each once: its ticketed campers
    // and the campers of its bunks who are there at midnight of its date and
    // hold no camper ticket at its day and period.
    std::vector<const ScheduleCamper*> Of(qint64 eventId, qint64 day, qint64 period, const QDateTime& midnight) const
    {
        std::vector<const ScheduleCamper*> campers;
        const auto ticketed = Ticketed.constFind(eventId);
        if (ticketed != Ticketed.constEnd())
            for (qint64 staffId : *ticketed) campers.push_back(&People.find(staffId).value());
        const auto bunks = Bunks.constFind(eventId);
        if (bunks != Bunks.constEnd()) {
            for (qint64 bunkId : *bunks) {
                const auto members = BunkMembers.constFind(bunkId);
                if (members == BunkMembers.constEnd()) continue;
                for (qint64 staffId : *members) {
                    const ScheduleCamper& camper = People.find(staffId).value();
                    if (!camper.Start.isValid() || !camper.End.isValid() || camper.Start > midnight ||
                        camper.End < midnight || Busy.contains({staffId, {day, period}}))
                        continue;
                    campers.push_back(&camper);
                }
            }
        }
        std::sort(campers.begin(), campers.end(),
                  [](const ScheduleCamper* a, const ScheduleCamper* b) { return a->Rank < b->Rank; });
        campers.erase(std::unique(campers.begin(), campers.end()), campers.end());
        return campers;
    }
};

// The rows of a row set by event, in their order.
QHash<qint64, std::vector<qsizetype>> ScheduleRowsByEvent(Data::RowSet& rows, int eventColumn)
{
    QHash<qint64, std::vector<qsizetype>> byEvent;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        byEvent[rows.Column(eventColumn).IntegerValue()].push_back(rows.CurrentRow());
    return byEvent;
}

// Writes the lines of the events of rows, in their order.
class ScheduleWriter {
public:
    ScheduleWriter(QSaveFile& file, ProgressRun& progress, qint64 total, ScheduleExportResult& result)
        : file_(file), progress_(progress), total_(total), result_(result)
    {
    }

    // The events of days first..last. False when the export has to end
    // (result_ says why).
    bool Write(Data::RowSet& events, qint64 first, qint64 last)
    {
        Data::RowSet staff;
        ScheduleCampers campers;
        if (!Data::SQLSelect(staff, ScheduleStaffSql(), {Data::Id(first), Data::Id(last)}) ||
            !campers.Read(first, last)) {
            result_.Result = Outcome::QueryFailed;
            return false;
        }
        const SchedulePersonColumns staffColumns(staff);
        const int levelColumn = staff.ColumnIndex(QStringLiteral("Level"));
        const QHash<qint64, std::vector<qsizetype>> staffOf =
            ScheduleRowsByEvent(staff, staff.ColumnIndex(QStringLiteral("EventID")));

        const QString staffWord = QStringLiteral("Staff");
        const int eventColumn = events.ColumnIndex(QStringLiteral("EventID"));
        const int weekColumn = events.ColumnIndex(QStringLiteral("Week"));
        const int dayColumn = events.ColumnIndex(QStringLiteral("Day"));
        const int dayOfCampColumn = events.ColumnIndex(QStringLiteral("DayOfCamp"));
        const int periodColumn = events.ColumnIndex(QStringLiteral("PeriodID"));
        QString lines;
        for (events.MoveFirst(); !events.AfterLastRow(); events.MoveNext()) {
            if (!progress_.Report(done_, total_)) {
                result_.Result = Outcome::Cancelled;
                return false;
            }
            ++done_;
            const qint64 eventId = events.Column(eventColumn).IntegerValue();
            const qint64 week = events.Column(weekColumn).IntegerValue();
            const qint64 day = events.Column(dayColumn).IntegerValue();
            const QDateTime date = Data::DateOfDayOfCamp(week, day);
            const QDateTime midnight(date.date(), QTime(0, 0));
            const auto staffRows = staffOf.constFind(eventId);
            const std::vector<const ScheduleCamper*> eventCampers =
                campers.Of(eventId, events.Column(dayOfCampColumn).IntegerValue(),
                           events.Column(periodColumn).IntegerValue(), midnight);
            if (staffRows == staffOf.constEnd() && eventCampers.empty()) continue;

            QString eventPart;
            for (const QString& field :
                 {events.Column(eventColumn).StringValue(), events.Column(weekColumn).StringValue(),
                  WeekdayName(day, 2), events.Column(dayOfCampColumn).StringValue(), MonthDayText(date),
                  events.Column(QStringLiteral("PeriodName")).StringValue(),
                  events.Column(QStringLiteral("PeriodOrder")).StringValue(),
                  events.Column(QStringLiteral("DepartmentDesc")).StringValue(),
                  events.Column(QStringLiteral("AreaName")).StringValue(),
                  events.Column(QStringLiteral("ActName")).StringValue(),
                  events.Column(QStringLiteral("LocationName")).StringValue(),
                  events.Column(QStringLiteral("ETypeDesc")).StringValue()}) {
                eventPart += Data::CSVQuote(field);
                eventPart += QLatin1Char(',');
            }

            lines.clear();
            qint64 count = 0;
            const auto addLine = [&](const QString& personPart) {
                lines += eventPart;
                lines += personPart;
                lines += QLatin1String(kScheduleExportLineEnd);
                ++count;
            };
            if (staffRows != staffOf.constEnd()) {
                for (const qsizetype row : *staffRows) {
                    staff.MoveTo(row);
                    addLine(SchedulePersonPart(staff, staffColumns, staffWord,
                                               StktLevelIndicator(staff.Column(levelColumn).IntegerValue())));
                }
            }
            for (const ScheduleCamper* camper : eventCampers) addLine(camper->Part);
            const QByteArray bytes = lines.toUtf8();
            if (file_.write(bytes) != bytes.size()) {
                result_.Result = Outcome::WriteFailed;
                result_.Error = file_.errorString();
                return false;
            }
            result_.Lines += count;
            ++result_.Events;
        }
        return true;
    }

    bool Finish()
    {
        if (!progress_.Report(done_, total_)) {
            result_.Result = Outcome::Cancelled;
            return false;
        }
        return true;
    }

private:
    QSaveFile& file_;
    ProgressRun& progress_;
    qint64 total_;
    qint64 done_ = 0;
    ScheduleExportResult& result_;
};

}  // namespace

ScheduleExportResult ExportScheduleData(const QString& path, qint64 firstDay, qint64 lastDay)
{
    ScheduleExportResult result;
    if (!Data::PrintPriv) return result;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.Result = Outcome::WriteFailed;
        result.Error = file.errorString();
        return result;
    }
    const std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Schedule Data"), QStringLiteral("Exporting schedule data ..."));

    Data::RowSet events;
    if (!Data::SQLSelect(events, ScheduleEventsSql(), {Data::Id(firstDay), Data::Id(lastDay)})) {
        file.cancelWriting();
        result.Result = Outcome::QueryFailed;
        return result;
    }
    const QByteArray heading = ScheduleHeading();
    if (file.write(heading) != heading.size()) {
        result.Result = Outcome::WriteFailed;
        result.Error = file.errorString();
        file.cancelWriting();
        return result;
    }

    ScheduleWriter writer(file, *progress, events.RowCount(), result);
    // Days without an event cost no further query.
    if (events.RowCount() > 0 && !writer.Write(events, firstDay, lastDay)) {
        file.cancelWriting();
        return result;
    }
    if (!writer.Finish()) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.Result = Outcome::WriteFailed;
        result.Error = file.errorString();
        return result;
    }
    result.Result = Outcome::Written;
    return result;
}

void ExportScheduleDataCommand()
{
    if (!Data::PrintPriv) {
        MessageBox(kIconStop, QStringLiteral("You are not authorized to print or export data."), QString(),
                   QString(), QString(), QString(), 1);
        return;
    }
    FileRequest request;
    request.Saving = true;
    request.ProposedName = QStringLiteral("ScheduleData.csv");
    request.FileType = QStringLiteral("Comma Separated Values");
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;

    const ScheduleExportResult result = ExportScheduleData(path, Data::DayBegin, Data::DayEnd);
    switch (result.Result) {
    case Outcome::Written:
        MessageBox(kIconNote, QStringLiteral("Schedule Data exported to ") + QFileInfo(path).fileName(), QString(),
                   QString(), QString(), QString(), 1);
        return;
    case Outcome::WriteFailed:
        MessageBox(kIconStop, QStringLiteral("The file ") + QFileInfo(path).fileName() +
                                  QStringLiteral(" could not be written. Nothing was exported."),
                   result.Error, QString(), QString(), QString(), 1);
        return;
    case Outcome::Refused:
    case Outcome::Cancelled:
    case Outcome::QueryFailed:  // the SQL helpers have told it
        return;
    }
}

}  // namespace Integration
