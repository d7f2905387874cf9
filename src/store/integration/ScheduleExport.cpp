// The schedule data export: events, staff tickets and campers read a week at a
// time and merged per event into lines streamed to a QSaveFile.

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

// The days of camp read together: a week keeps the rows in memory small while
// the number of queries stays fixed per week.
constexpr qint64 kScheduleExportWindowDays = 7;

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

// The person columns every line ends with, after the event's key.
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

// Ticketed campers (Ticketed 1), then the campers of ticketed bunks who have
// no camper ticket at the event's day and period (Ticketed 0, with their stay,
// which is held against the event's date afterwards).
const QString& ScheduleCampersSql()
{
    static const QString sql = QStringLiteral(
        "SELECT ctkt.EventID, " SCHEDULE_EXPORT_PERSON_COLUMNS ", 1 AS Ticketed, staff.StartDate, staff.EndDate "
        "FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID "
        "INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID "
        "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON bunk.UnitID=unit.UnitID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 AND ctkt.Hidden=0 "
        "UNION ALL "
        "SELECT btkt.EventID, " SCHEDULE_EXPORT_PERSON_COLUMNS ", 0 AS Ticketed, staff.StartDate, staff.EndDate "
        "FROM btkt INNER JOIN event ON btkt.EventID=event.EventID "
        "INNER JOIN staff ON staff.BunkID=btkt.BunkID "
        "INNER JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON bunk.UnitID=unit.UnitID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 AND staff.StaffType>=10 "
        "AND NOT EXISTS (SELECT 1 FROM ctkt AS other INNER JOIN event AS slot ON other.EventID=slot.EventID "
        "WHERE other.CamperStaffID=staff.StaffID AND slot.DayOfCamp=event.DayOfCamp "
        "AND slot.PeriodID=event.PeriodID) "
        "ORDER BY EventID, Lastname, Firstname, StaffID");
    return sql;
}

#undef SCHEDULE_EXPORT_PERSON_COLUMNS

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
    int EventID, StaffID, Firstname, Lastname, Nickname, BunkName, BunkOrder, UnitName, UnitOrder;
    explicit SchedulePersonColumns(const Data::RowSet& rows)
        : EventID(rows.ColumnIndex(QStringLiteral("EventID"))), StaffID(rows.ColumnIndex(QStringLiteral("StaffID"))),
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

// The rows of a row set by event, in their order.
QHash<qint64, std::vector<qsizetype>> ScheduleRowsByEvent(Data::RowSet& rows, int eventColumn)
{
    QHash<qint64, std::vector<qsizetype>> byEvent;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        byEvent[rows.Column(eventColumn).IntegerValue()].push_back(rows.CurrentRow());
    return byEvent;
}

// Writes the lines of the events of rows (current row first) whose day lies
// in [first, last]; stops after them, leaving the next event current.
class ScheduleWriter {
public:
    ScheduleWriter(QSaveFile& file, ProgressRun& progress, qint64 total, ScheduleExportResult& result)
        : file_(file), progress_(progress), total_(total), result_(result)
    {
    }

    // The events of days first..last. False when the export has to end
    // (result_ says why).
    bool WriteWindow(Data::RowSet& events, qint64 first, qint64 last)
    {
        Data::RowSet staff, campers;
        const QVariantList days{Data::Id(first), Data::Id(last)};
        if (!Data::SQLSelect(staff, ScheduleStaffSql(), days) ||
            !Data::SQLSelect(campers, ScheduleCampersSql(), days + days)) {
            result_.Result = Outcome::QueryFailed;
            return false;
        }
        const SchedulePersonColumns staffColumns(staff);
        const SchedulePersonColumns camperColumns(campers);
        const int levelColumn = staff.ColumnIndex(QStringLiteral("Level"));
        const int ticketedColumn = campers.ColumnIndex(QStringLiteral("Ticketed"));
        const int startColumn = campers.ColumnIndex(QStringLiteral("StartDate"));
        const int endColumn = campers.ColumnIndex(QStringLiteral("EndDate"));
        const QHash<qint64, std::vector<qsizetype>> staffOf = ScheduleRowsByEvent(staff, staffColumns.EventID);
        const QHash<qint64, std::vector<qsizetype>> campersOf = ScheduleRowsByEvent(campers, camperColumns.EventID);

        const QString staffWord = QStringLiteral("Staff");
        const QString camperWord = QStringLiteral("Camper");
        for (; !events.AfterLastRow(); events.MoveNext()) {
            if (events.Column(QStringLiteral("DayOfCamp")).IntegerValue() > last) break;
            if (!progress_.Report(done_, total_)) {
                result_.Result = Outcome::Cancelled;
                return false;
            }
            ++done_;
            const qint64 eventId = events.Column(QStringLiteral("EventID")).IntegerValue();
            const auto staffRows = staffOf.constFind(eventId);
            const auto camperRows = campersOf.constFind(eventId);
            if (staffRows == staffOf.constEnd() && camperRows == campersOf.constEnd()) continue;

            const qint64 week = events.Column(QStringLiteral("Week")).IntegerValue();
            const qint64 day = events.Column(QStringLiteral("Day")).IntegerValue();
            const QDateTime date = Data::DateOfDayOfCamp(week, day);
            const QDateTime midnight(date.date(), QTime(0, 0));
            QString eventPart;
            for (const QString& field :
                 {events.Column(QStringLiteral("EventID")).StringValue(), events.Column(QStringLiteral("Week")).StringValue(),
                  WeekdayName(day, 2), events.Column(QStringLiteral("DayOfCamp")).StringValue(),
                  MonthDayText(date), events.Column(QStringLiteral("PeriodName")).StringValue(),
                  events.Column(QStringLiteral("PeriodOrder")).StringValue(),
                  events.Column(QStringLiteral("DepartmentDesc")).StringValue(),
                  events.Column(QStringLiteral("AreaName")).StringValue(),
                  events.Column(QStringLiteral("ActName")).StringValue(),
                  events.Column(QStringLiteral("LocationName")).StringValue(),
                  events.Column(QStringLiteral("ETypeDesc")).StringValue()}) {
                eventPart += Data::CSVQuote(field);
                eventPart += QLatin1Char(',');
            }

            QString lines;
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
            if (camperRows != campersOf.constEnd()) {
                QSet<qint64> listed;
                for (const qsizetype row : *camperRows) {
                    campers.MoveTo(row);
                    if (!campers.Column(ticketedColumn).BooleanValue()) {
                        const QDateTime start = campers.Column(startColumn).DateTimeValue();
                        const QDateTime end = campers.Column(endColumn).DateTimeValue();
                        if (!start.isValid() || !end.isValid() || start > midnight || end < midnight) continue;
                    }
                    const qint64 staffId = campers.Column(camperColumns.StaffID).IntegerValue();
                    if (listed.contains(staffId)) continue;
                    listed.insert(staffId);
                    addLine(SchedulePersonPart(campers, camperColumns, camperWord, QString()));
                }
            }
            if (count == 0) continue;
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
    events.MoveFirst();
    for (qint64 first = firstDay; first <= lastDay && !events.AfterLastRow(); first += kScheduleExportWindowDays) {
        const qint64 last = std::min(lastDay, first + kScheduleExportWindowDays - 1);
        // Weeks without an event cost no query.
        if (events.Column(QStringLiteral("DayOfCamp")).IntegerValue() > last) continue;
        if (!writer.WriteWindow(events, first, last)) {
            file.cancelWriting();
            return result;
        }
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
