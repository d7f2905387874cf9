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

// The staff tickets of the days' unhidden events; their people's fields come
// from the people, whose order (last name, first name, StaffID) is also the
// order of an event's staff lines, a person's tickets in StktID order.
const QString& ScheduleStaffSql()
{
    static const QString sql = QStringLiteral(
        "SELECT stkt.EventID, stkt.StktID, stkt.StaffID, stkt.Level "
        "FROM stkt INNER JOIN event ON stkt.EventID=event.EventID "
        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0");
    return sql;
}

// Everybody once, in the order staff and camper lines take within an event
// (last name, first name, StaffID), with what decides whether a bunk brings
// them: a camper type, a bunk that exists, the stay.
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

// A person as the lines show them, read once for the whole export: the
// fields before and after the staff level, quoted and as UTF-8.
struct SchedulePerson {
    qsizetype Rank = 0;  // place in the order of an event's lines
    QByteArray Names;    // ",first name,last name"
    QByteArray Rest;     // ",bunk,bunk order,unit,unit order"
    qint64 Start = 0, End = 0;  // the stay, in milliseconds since the epoch
};

// Appends ',' and the field, quoted for the file, as UTF-8.
void ScheduleAppendField(QByteArray& bytes, const QString& field)
{
    bytes += ',';
    bytes += Data::CSVQuote(field).toUtf8();
}

// Who may be on the events' lines, and which campers each bunk brings.
struct ScheduleCampers {
    QHash<qint64, SchedulePerson> People;  // by StaffID
    // Campers of each existing bunk with a stay, in line order.
    QHash<qint64, std::vector<std::pair<qint64, const SchedulePerson*>>> BunkMembers;
    // Campers with a camper ticket at a day of camp and period.
    QHash<std::pair<qint64, qint64>, QSet<qint64>> Busy;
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

        const auto column = [&people](const char* name) { return people.ColumnIndex(QLatin1String(name)); };
        const int staffIdColumn = column("StaffID"), firstColumn = column("Firstname"), lastColumn = column("Lastname"),
                  nicknameColumn = column("Nickname"), bunkColumn = column("BunkName"),
                  bunkOrderColumn = column("BunkOrder"), unitColumn = column("UnitName"),
                  unitOrderColumn = column("UnitOrder"), staffType = column("StaffType"),
                  bunkOfRow = column("BunkOfRow"), start = column("StartDate"), end = column("EndDate");
        People.reserve(people.RowCount());
        std::vector<std::pair<qint64, qint64>> members;  // bunk and camper, in line order
        for (qsizetype rank = 0; !people.AfterLastRow(); people.MoveNext(), ++rank) {
            const auto text = [&people](int c) { return people.Column(c).StringValue(); };
            const qint64 staffId = people.Column(staffIdColumn).IntegerValue();
            SchedulePerson& person = People[staffId];
            person.Rank = rank;
            ScheduleAppendField(person.Names, ScheduleFirstName(text(firstColumn), text(nicknameColumn)));
            ScheduleAppendField(person.Names, text(lastColumn));
            for (const int c : {bunkColumn, bunkOrderColumn, unitColumn, unitOrderColumn})
                ScheduleAppendField(person.Rest, text(c));
            if (people.Column(staffType).IntegerValue() < 10 || people.Column(bunkOfRow).Value().isNull()) continue;
            // A stay that is not a date and time keeps them off every bunk's events.
            const QDateTime from = people.Column(start).DateTimeValue();
            const QDateTime to = people.Column(end).DateTimeValue();
            if (!from.isValid() || !to.isValid()) continue;
            person.Start = from.toMSecsSinceEpoch();
            person.End = to.toMSecsSinceEpoch();
            members.emplace_back(people.Column(bunkOfRow).IntegerValue(), staffId);
        }
        for (const auto& [bunkId, staffId] : members)
            BunkMembers[bunkId].emplace_back(staffId, &People.find(staffId).value());

        const int ticketEvent = camperTickets.ColumnIndex(QStringLiteral("EventID"));
        const int ticketCamper = camperTickets.ColumnIndex(QStringLiteral("CamperStaffID"));
        const int hidden = camperTickets.ColumnIndex(QStringLiteral("Hidden"));
        const int hiddenEvent = camperTickets.ColumnIndex(QStringLiteral("HiddenEvent"));
        const int day = camperTickets.ColumnIndex(QStringLiteral("DayOfCamp"));
        const int period = camperTickets.ColumnIndex(QStringLiteral("PeriodID"));
        for (; !camperTickets.AfterLastRow(); camperTickets.MoveNext()) {
            const qint64 staffId = camperTickets.Column(ticketCamper).IntegerValue();
            Busy[{camperTickets.Column(day).IntegerValue(), camperTickets.Column(period).IntegerValue()}].insert(staffId);
            if (camperTickets.Column(hidden).IntegerValue() == 0 &&
                camperTickets.Column(hiddenEvent).IntegerValue() == 0 && People.contains(staffId))
                Ticketed[camperTickets.Column(ticketEvent).IntegerValue()].push_back(staffId);
        }
        for (; !bunkTickets.AfterLastRow(); bunkTickets.MoveNext())
            Bunks[bunkTickets.Column(0).IntegerValue()].push_back(bunkTickets.Column(1).IntegerValue());
        return true;
    }

    // The campers of an event in line order, each once: its ticketed campers
    // and the campers of its bunks who are there at midnight of its date
    // (milliseconds since the epoch) and hold no camper ticket at its day and
    // period.
    std::vector<const SchedulePerson*> Of(qint64 eventId, qint64 day, qint64 period, qint64 midnight) const
    {
        std::vector<const SchedulePerson*> campers;
        const auto ticketed = Ticketed.constFind(eventId);
        if (ticketed != Ticketed.constEnd())
            for (qint64 staffId : *ticketed) campers.push_back(&People.find(staffId).value());
        const auto bunks = Bunks.constFind(eventId);
        if (bunks != Bunks.constEnd()) {
            const auto busy = Busy.constFind({day, period});
            for (qint64 bunkId : *bunks) {
                const auto members = BunkMembers.constFind(bunkId);
                if (members == BunkMembers.constEnd()) continue;
                for (const auto& [staffId, camper] : *members) {
                    if (camper->Start > midnight || camper->End < midnight ||
                        (busy != Busy.constEnd() && busy->contains(staffId)))
                        continue;
                    campers.push_back(camper);
                }
            }
        }
        std::sort(campers.begin(), campers.end(),
                  [](const SchedulePerson* a, const SchedulePerson* b) { return a->Rank < b->Rank; });
        campers.erase(std::unique(campers.begin(), campers.end()), campers.end());
        return campers;
    }
};

// A staff line's person and level.
struct ScheduleStaffLine {
    const SchedulePerson* Person = nullptr;
    qint64 StktID = 0;
    qint64 Level = 0;
};

// The staff tickets by event, each event's in line order (the person's
// place, then StktID); tickets of a StaffID that names nobody give no line.
QHash<qint64, std::vector<ScheduleStaffLine>> ScheduleStaffByEvent(Data::RowSet& rows, const ScheduleCampers& people)
{
    const int eventColumn = rows.ColumnIndex(QStringLiteral("EventID"));
    const int stktColumn = rows.ColumnIndex(QStringLiteral("StktID"));
    const int staffColumn = rows.ColumnIndex(QStringLiteral("StaffID"));
    const int levelColumn = rows.ColumnIndex(QStringLiteral("Level"));
    QHash<qint64, std::vector<ScheduleStaffLine>> byEvent;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const auto person = people.People.constFind(rows.Column(staffColumn).IntegerValue());
        if (person == people.People.constEnd()) continue;
        byEvent[rows.Column(eventColumn).IntegerValue()].push_back(
            {&person.value(), rows.Column(stktColumn).IntegerValue(), rows.Column(levelColumn).IntegerValue()});
    }
    for (auto it = byEvent.begin(); it != byEvent.end(); ++it)
        std::sort(it->begin(), it->end(), [](const ScheduleStaffLine& a, const ScheduleStaffLine& b) {
            return a.Person->Rank != b.Person->Rank ? a.Person->Rank < b.Person->Rank : a.StktID < b.StktID;
        });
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
        const QHash<qint64, std::vector<ScheduleStaffLine>> staffOf = ScheduleStaffByEvent(staff, campers);
        // The level's field of each level, quoted, as UTF-8.
        QHash<qint64, QByteArray> levels;
        const auto levelField = [&levels](qint64 level) -> const QByteArray& {
            auto found = levels.find(level);
            if (found == levels.end()) {
                QByteArray field;
                ScheduleAppendField(field, StktLevelIndicator(level));
                found = levels.insert(level, field);
            }
            return found.value();
        };

        const int eventColumn = events.ColumnIndex(QStringLiteral("EventID"));
        const int weekColumn = events.ColumnIndex(QStringLiteral("Week"));
        const int dayColumn = events.ColumnIndex(QStringLiteral("Day"));
        const int dayOfCampColumn = events.ColumnIndex(QStringLiteral("DayOfCamp"));
        const int periodColumn = events.ColumnIndex(QStringLiteral("PeriodID"));
        std::vector<int> textColumns;
        for (const char* name : {"PeriodName", "PeriodOrder", "DepartmentDesc", "AreaName", "ActName", "LocationName",
                                 "ETypeDesc"})
            textColumns.push_back(events.ColumnIndex(QLatin1String(name)));
        const QByteArray staffWord = "Staff", camperWord = "Camper", lineEnd = kScheduleExportLineEnd;
        // Lines go to the file in pieces of about this many bytes.
        constexpr qsizetype kPiece = 1 << 20;
        QByteArray lines;
        lines.reserve(kPiece + (kPiece >> 2));
        QByteArray eventPart;
        // Each date's midnight and its fields, worked out once.
        struct ScheduleDate {
            qint64 Midnight = 0;
            QString Weekday, MonthDay;
        };
        QHash<std::pair<qint64, qint64>, ScheduleDate> dates;  // by week and day
        for (events.MoveFirst(); !events.AfterLastRow(); events.MoveNext()) {
            if (!progress_.Report(done_, total_)) {
                result_.Result = Outcome::Cancelled;
                return false;
            }
            ++done_;
            const qint64 eventId = events.Column(eventColumn).IntegerValue();
            const qint64 week = events.Column(weekColumn).IntegerValue();
            const qint64 day = events.Column(dayColumn).IntegerValue();
            auto date = dates.constFind({week, day});
            if (date == dates.constEnd()) {
                const QDateTime at = Data::DateOfDayOfCamp(week, day);
                date = dates.insert({week, day},
                                    {QDateTime(at.date(), QTime(0, 0)).toMSecsSinceEpoch(),
                                     Data::CSVQuote(WeekdayName(day, 2)), Data::CSVQuote(MonthDayText(at))});
            }
            const auto staffLines = staffOf.constFind(eventId);
            const std::vector<const SchedulePerson*> eventCampers =
                campers.Of(eventId, events.Column(dayOfCampColumn).IntegerValue(),
                           events.Column(periodColumn).IntegerValue(), date->Midnight);
            if (staffLines == staffOf.constEnd() && eventCampers.empty()) continue;

            QString eventText;
            for (const QString& field : {Data::CSVQuote(events.Column(eventColumn).StringValue()),
                                         Data::CSVQuote(events.Column(weekColumn).StringValue()), date->Weekday,
                                         Data::CSVQuote(events.Column(dayOfCampColumn).StringValue()), date->MonthDay}) {
                eventText += field;
                eventText += QLatin1Char(',');
            }
            for (const int c : textColumns) {
                eventText += Data::CSVQuote(events.Column(c).StringValue());
                eventText += QLatin1Char(',');
            }
            eventPart = eventText.toUtf8();

            qint64 count = 0;
            if (staffLines != staffOf.constEnd()) {
                for (const ScheduleStaffLine& line : *staffLines) {
                    lines += eventPart;
                    lines += staffWord;
                    lines += line.Person->Names;
                    lines += levelField(line.Level);
                    lines += line.Person->Rest;
                    lines += lineEnd;
                    ++count;
                }
            }
            for (const SchedulePerson* camper : eventCampers) {
                lines += eventPart;
                lines += camperWord;
                lines += camper->Names;
                lines += ',';
                lines += camper->Rest;
                lines += lineEnd;
                ++count;
            }
            result_.Lines += count;
            ++result_.Events;
            if (lines.size() >= kPiece && !WritePiece(lines)) return false;
        }
        return WritePiece(lines);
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
    // Writes the lines gathered so far and empties them.
    bool WritePiece(QByteArray& lines)
    {
        if (file_.write(lines) != lines.size()) {
            result_.Result = Outcome::WriteFailed;
            result_.Error = file_.errorString();
            return false;
        }
        lines.resize(0);
        return true;
    }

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
