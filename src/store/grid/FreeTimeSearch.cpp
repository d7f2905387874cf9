#include "grid/FreeTimeSearch.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace FindTime {

namespace {

// The scratch table: private to this connection, created on the first search
// of a connection, emptied by every search.
const char* const kCreateFindTime =
    "CREATE TEMPORARY TABLE IF NOT EXISTS `findtime` (`ID` int(10) unsigned Not NULL AUTO_INCREMENT, "
    "`TimeKey` varchar(100) Not NULL, `DayOfCamp` int(10) unsigned Not NULL, `PeriodID` int(10) unsigned Not NULL, "
    "`PeriodName` varchar(45) Not NULL, `ActLocID` int(10) unsigned Not NULL, `LocID` int(10) unsigned Not NULL, "
    "`ActName` varchar(20) Not NULL, `ActLocName` varchar(20) Not NULL, PRIMARY KEY (`ID`) ) ENGINE=MEMORY";

const char* const kInsertHead =
    "INSERT INTO `findtime` (TimeKey, DayOfCamp, PeriodID, PeriodName, ActName, ActLocID, LocID, ActLocName) VALUES ";

// Times in which the bunk itself has a visible event.
const char* const kDeleteBunkBusy =
    "DELETE FROM findtime WHERE TimeKey IN (SELECT CONCAT('D', event.DayOfCamp, 'P', event.PeriodID) FROM event "
    "INNER JOIN btkt ON event.EventID=btkt.EventID WHERE event.HiddenEvent=0 AND btkt.BunkID=? "
    "AND event.DayOfCamp>=? AND event.DayOfCamp<=?)";

// Times of visible events of the whole unit (its default staff member) or of
// the whole camp (the camp's default person).
const char* const kDeleteUnitAndCampBusy =
    "DELETE FROM findtime WHERE TimeKey IN (SELECT CONCAT('D', event.DayOfCamp, 'P', event.PeriodID) FROM event "
    "INNER JOIN stkt ON event.EventID = stkt.EventID WHERE event.HiddenEvent=0 AND event.DayOfCamp>=? "
    "AND event.DayOfCamp<=? AND "
    "(stkt.StaffID=(SELECT DefaultStaffID FROM unit INNER JOIN bunk ON unit.UnitID=bunk.UnitID WHERE bunk.BunkID=?) OR "
    "stkt.StaffID=(SELECT ParamValue FROM db WHERE ParamName=?) ) )";

// Candidates at locations that take one event at a time (the LocID list is
// put in front) whose day and period is taken there by an event of any
// activity, hidden or not, that needs staff or has no event type.
const char* const kDeleteLocationTakenTail =
    ") AND (LocID, TimeKey) IN (SELECT actloc.LocID, CONCAT('D', event.DayOfCamp, 'P', event.PeriodID) "
    "FROM event INNER JOIN actloc ON event.ActLocID=actloc.ActLocID LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
    "WHERE (etype.NoStaffRequired=0 OR event.ETypeID=0) AND event.DayOfCamp>=? AND event.DayOfCamp<=?)";

QString Placeholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The findable activity-locations of the activity, by name. A location row
// that is missing leaves its activity-location out of the list (it is counted
// but never becomes a candidate). False after a reported failure.
bool ReadActLocs(qint64 actId, qint64& actLocCount, std::vector<ActLocInfo>& actLocs)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT Count(*) AS ActLocCount FROM actloc WHERE actloc.Findable<>0 AND ActID=?"),
                         {actId}))
        return false;
    actLocCount = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("ActLocCount")).IntegerValue();
    if (actLocCount <= 0) return true;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT actloc.ActLocID, actloc.LocID, actloc.`Name` AS ActLocName, "
                                        "loc.MultipleEvents FROM actloc INNER JOIN loc ON  actloc.LocID=loc.LocID "
                                        "WHERE actloc.Findable<>0 AND actloc.ActID=? ORDER BY actloc.`Name`;"),
                         {actId}))
        return false;
    actLocs.reserve(size_t(actLocCount));
    for (; !rows.AfterLastRow() && qint64(actLocs.size()) < actLocCount; rows.MoveNext()) {
        ActLocInfo info;
        info.ActLocID = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
        info.LocID = rows.Column(QStringLiteral("LocID")).IntegerValue();
        info.ActLocName = rows.Column(QStringLiteral("ActLocName")).StringValue();
        info.MultipleEvents = rows.Column(QStringLiteral("MultipleEvents")).IntegerValue() != 0;
        actLocs.push_back(info);
    }
    return true;
}

// The activity periods in display order; meal periods never take part.
bool ReadPeriods(std::vector<PeriodInfo>& periods)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID, `Name` AS PeriodName FROM period WHERE PeriodType=1 "
                                              "ORDER BY DisplayOrder;")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        PeriodInfo info;
        info.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        info.PeriodName = rows.Column(QStringLiteral("PeriodName")).StringValue();
        periods.push_back(info);
    }
    return true;
}

// Every candidate, day by day, period by period, activity-location by name:
// the auto-increment ID keeps that order. The names go in as bound values; a
// long range is written in several statements.
bool WriteCandidates(const SearchInput& in, const QString& actName, const std::vector<ActLocInfo>& actLocs,
                     const std::vector<PeriodInfo>& periods)
{
    if (!Data::SQLExecute(QString::fromLatin1(kCreateFindTime))) return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM `findtime`"))) return false;

    // The names as the columns of kCreateFindTime hold them.
    const QString actNameField = Data::FitToColumn(actName, 20);
    QVariantList values;
    qsizetype groups = 0;
    const auto flush = [&]() -> bool {
        if (groups == 0) return true;
        QString sql = QString::fromLatin1(kInsertHead);
        sql.reserve(sql.size() + groups * 18);
        for (qsizetype i = 0; i < groups; ++i) sql += i ? QStringLiteral(",(?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?,?,?)");
        const bool ok = Data::SQLExecute(sql, values);
        values.clear();
        groups = 0;
        return ok;
    };
    for (qint64 day = in.DayBegin; day <= in.DayEnd; ++day) {
        for (const PeriodInfo& period : periods) {
            const QString key = TimeKey(day, period.PeriodID);
            const QString periodName = Data::FitToColumn(period.PeriodName, 45);
            for (const ActLocInfo& actLoc : actLocs) {
                values << key << day << period.PeriodID << periodName << actNameField << actLoc.ActLocID
                       << actLoc.LocID << Data::FitToColumn(actLoc.ActLocName, 20);
                if (++groups == kRowsPerInsert && !flush()) return false;
            }
        }
    }
    return flush();
}

// Removes the busy candidates: the bunk is busy, or its unit, or the whole
// camp; the location is taken, at every location that takes one event at a time.
bool RemoveBusy(const SearchInput& in, const std::vector<ActLocInfo>& actLocs)
{
    if (!Data::SQLExecute(QString::fromLatin1(kDeleteBunkBusy), {in.BunkID, in.DayBegin, in.DayEnd})) return false;
    if (!Data::SQLExecute(QString::fromLatin1(kDeleteUnitAndCampBusy),
                          {in.DayBegin, in.DayEnd, in.BunkID, QStringLiteral("DefaultStaff")}))
        return false;

    QVariantList singleLocations;
    for (const ActLocInfo& actLoc : actLocs) {
        if (!actLoc.MultipleEvents && !singleLocations.contains(QVariant(actLoc.LocID)))
            singleLocations << actLoc.LocID;
    }
    if (singleLocations.isEmpty()) return true;
    const QString sql = QStringLiteral("DELETE FROM findtime WHERE LocID IN (") +
                        Placeholders(singleLocations.size()) + QString::fromLatin1(kDeleteLocationTakenTail);
    QVariantList params = singleLocations;
    params << in.DayBegin << in.DayEnd;
    return Data::SQLExecute(sql, params);
}

}  // namespace

SearchOutcome SearchFreeTimes(const SearchInput& in)
{
    SearchOutcome outcome;
    outcome.ActName = Events::GetActName(in.ActID);

    qint64 actLocCount = 0;
    std::vector<ActLocInfo> actLocs;
    if (!ReadActLocs(in.ActID, actLocCount, actLocs)) return outcome;
    if (actLocCount <= 0) {
        outcome.Result = SearchResult::NothingFound;
        return outcome;
    }
    std::vector<PeriodInfo> periods;
    if (!ReadPeriods(periods)) return outcome;
    // Without a day, a period or an activity-location there is no candidate.
    if (actLocs.empty() || periods.empty() || in.DayEnd < in.DayBegin) {
        outcome.Result = SearchResult::NothingFound;
        return outcome;
    }

    if (!WriteCandidates(in, outcome.ActName, actLocs, periods)) return outcome;
    if (!RemoveBusy(in, actLocs)) return outcome;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(DISTINCT TimeKey) AS RecordCount FROM findtime")))
        return outcome;
    if (rows.AfterLastRow() || rows.Column(QStringLiteral("RecordCount")).IntegerValue() == 0) {
        outcome.Result = SearchResult::NothingFound;
        return outcome;
    }

    outcome.Result = SearchResult::Found;
    Results& results = outcome.Free;
    results.BunkID = in.BunkID;
    results.Prompt = QStringLiteral("Select time(s) and location(s) for ") + Data::BunkWord + QLatin1Char(' ') +
                     Events::GetBunkName(in.BunkID) + QLatin1Char(' ') + outcome.ActName;
    results.Headings = QStringList{QStringLiteral("Time"), QStringLiteral("Location")};
    // A failure here has been told; the results then come without rows.
    if (Data::SQLSelect(rows, QStringLiteral("SELECT * FROM findtime ORDER BY ID;"))) {
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Row row;
            row.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
            row.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
            row.ActLocID = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
            row.TimeText =
                Data::DayPeriodText(row.DayOfCamp, 0, rows.Column(QStringLiteral("PeriodName")).StringValue());
            row.ActLocName = rows.Column(QStringLiteral("ActLocName")).StringValue();
            row.Tag = QString::number(row.DayOfCamp) + QLatin1Char(',') + QString::number(row.PeriodID);
            results.Rows.push_back(std::move(row));
        }
    }
    return outcome;
}

}  // namespace FindTime
