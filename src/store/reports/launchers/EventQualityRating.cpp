// The event quality of a day range worked out for all its events in one
// statement and kept in the cache table evq, as GetEventQuality keeps it one
// event at a time.

#include "reports/launchers/RangeTokens.h"
#include "reports/launchers/Statements.h"

#include "data/SQL.h"
#include "model/CamperCount.h"
#include "schema/SchemaRoutines.h"

#include <QRegularExpression>

#include <algorithm>

namespace Reports {

namespace {

// The active people of camper type with the days of camp of their stay
// (FirstDay, LastDay), a table of their own looked up by StaffID.
const char kCampers[] = R"SQL(SELECT staff.StaffID + 0 AS StaffID, staff.BunkID + 0 AS BunkID,
     TO_DAYS(staff.StartDate) - (SELECT TO_DAYS(ParamValue) FROM db WHERE ParamName='OpenDate') AS FirstDay,
     TO_DAYS(staff.EndDate) - (SELECT TO_DAYS(ParamValue) FROM db WHERE ParamName='OpenDate') AS LastDay
     FROM staff WHERE staff.Active<>0 AND staff.StaffType>={C} LIMIT 18446744073709551615)SQL";

// The campers of each event's bunks over a day range who count for
// GetEventCamperCount: active, of camper type, in camp that day and holding no
// visible ticket at the event's time, counted per bunk and time as those in
// camp that day less those of them holding a visible ticket then. Rows:
// EventID, Cnt, for the events of the range with bunk campers. The columns
// joined on are computed, so that the server fills each table once rather than
// once per event or bunk. The tickets are read in one pass, and the events,
// bunks and campers they lead to looked up in small tables of their own, each
// filled once with a key of its own: the LIMIT, which limits nothing, keeps
// such a table apart instead of being merged into the join, and a lookup in it
// costs far less than one in the table's own index.
const char kBunkCampers[] = R"SQL(SELECT tagged.EventID + 0 AS EventID,
   CAST(SUM(COALESCE(present.Cnt, 0) - COALESCE(busy.Cnt, 0)) AS SIGNED) AS Cnt
   FROM (SELECT DISTINCT btkt.EventID, btkt.BunkID, counted.DayOfCamp, counted.PeriodID FROM btkt
     STRAIGHT_JOIN (SELECT counted.EventID + 0 AS EventID, counted.DayOfCamp + 0 AS DayOfCamp,
       counted.PeriodID + 0 AS PeriodID FROM event AS counted
       WHERE counted.DayOfCamp>={B} AND counted.DayOfCamp<={E}{Counted} LIMIT 18446744073709551615) AS counted
     ON counted.EventID=btkt.EventID
     STRAIGHT_JOIN (SELECT bunk.BunkID + 0 AS BunkID FROM bunk LIMIT 18446744073709551615) AS bunk
     ON bunk.BunkID=btkt.BunkID) AS tagged
   LEFT JOIN (SELECT campers.BunkID, days.DayOfCamp + 0 AS DayOfCamp, COUNT(*) AS Cnt
     FROM (SELECT DISTINCT counted.DayOfCamp FROM event AS counted
       WHERE counted.DayOfCamp>={B} AND counted.DayOfCamp<={E}{Counted}) AS days INNER JOIN ({Campers}) AS campers
     WHERE campers.FirstDay <= days.DayOfCamp AND campers.LastDay >= days.DayOfCamp
     GROUP BY campers.BunkID, days.DayOfCamp) AS present
    ON present.BunkID=tagged.BunkID AND present.DayOfCamp=tagged.DayOfCamp
   LEFT JOIN (SELECT campers.BunkID, held.DayOfCamp + 0 AS DayOfCamp, held.PeriodID + 0 AS PeriodID,
     COUNT(*) AS Cnt
     FROM (SELECT DISTINCT ctkt.CamperStaffID, other.DayOfCamp, other.PeriodID FROM ctkt
       STRAIGHT_JOIN (SELECT other.EventID + 0 AS EventID, other.DayOfCamp + 0 AS DayOfCamp,
         other.PeriodID + 0 AS PeriodID FROM event AS other
         WHERE other.DayOfCamp>={B} AND other.DayOfCamp<={E}{CountedDay} LIMIT 18446744073709551615) AS other
       ON other.EventID=ctkt.EventID WHERE ctkt.Hidden=0) AS held
     INNER JOIN ({Campers}) AS campers ON campers.StaffID=held.CamperStaffID
     WHERE campers.FirstDay <= held.DayOfCamp AND campers.LastDay >= held.DayOfCamp
     GROUP BY campers.BunkID, held.DayOfCamp, held.PeriodID) AS busy
    ON busy.BunkID=tagged.BunkID AND busy.DayOfCamp=tagged.DayOfCamp AND busy.PeriodID=tagged.PeriodID
   GROUP BY tagged.EventID)SQL";

// The checks of GetEventQuality in its order, the first that fires giving the
// level and the reason (tokens as BindRangeTokens reads them). The figures of
// each event come from one grouped table per kind of ticket, joined on a
// computed column so that the server fills it once for the range (not once
// per event, a plan it may take when its figures are out of date); it fills
// such a table only when it reaches it, so with every event of the range in
// the cache the statement reads no ticket. The skilled staff are counted only
// for an activity that asks for a skill level, the one case that reads them.
// Events without an activity are left to the function. Each grouped table
// holds the events the cache holds no level for alone. The tickets of each
// kind are read in one pass and their events and people looked up in small
// keyed tables, as in kBunkCampers. The camper tickets' figures and the
// campers of the bunks of each event come counted ({F}, a JSON array of a row
// per event, kept apart by its LIMIT): counting them here read every camper
// ticket of the range once more for each.
const char kRating[] = R"SQL(INSERT INTO evq (EventID, EvQuality, Info)
SELECT rated.EventID,
CASE
 WHEN rated.BunkCount > rated.MaxBunks THEN 0
 WHEN rated.NoStaffRequired <> 0 THEN 2
 WHEN rated.MinStaff = 0 THEN 2
 WHEN rated.BunkCount = 0 AND rated.CamperSignup = 0 THEN 2
 WHEN rated.StaffCount < rated.MinStaff THEN 0
 WHEN rated.EventGender <> 0 AND (rated.WrongGenderCampers > 0 OR rated.WrongGenderBunks > 0) THEN 0
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender = -1 THEN 0
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender IN (1, 3) AND rated.MaleStaff < 1 THEN 0
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender IN (2, 3) AND rated.FemaleStaff < 1 THEN 0
 WHEN rated.MaxCampersHardLimit <> 0 AND rated.CamperCount > rated.MaxCampers THEN 0
 WHEN rated.EventGender IN (0, 3) AND rated.Boys > 0 AND rated.Girls > 0
  AND ((rated.ActMinGender > 1 AND (rated.Boys < rated.ActMinGender OR rated.Girls < rated.ActMinGender))
   OR (rated.ETypeMinGender > 1 AND (rated.Boys < rated.ETypeMinGender OR rated.Girls < rated.ETypeMinGender))) THEN 1
 WHEN rated.MinSkillLevel > 0 AND rated.Skilled + rated.SkilledAlt < rated.MinSkilledStaff THEN 0
 WHEN rated.StaffCount * rated.StaffRatio < rated.CamperCount THEN 1
 ELSE 2 END,
CASE
 WHEN rated.BunkCount > rated.MaxBunks THEN LEFT(CONCAT('Too many ',
  COALESCE((SELECT ParamValue FROM db WHERE ParamName='BunkWordPlural' ORDER BY ID LIMIT 1), ''), ' for Activity'), 100)
 WHEN rated.NoStaffRequired <> 0 THEN 'No staff required for Event Type'
 WHEN rated.MinStaff = 0 THEN 'No staff required for Activity'
 WHEN rated.BunkCount = 0 AND rated.CamperSignup = 0 THEN
  (SELECT LEFT(CONCAT('No ', CASE
    WHEN CAST(LOWER(RIGHT(word.Words, 2)) AS BINARY) IN ('ch', 'sh')
      OR CAST(LOWER(RIGHT(word.Words, 1)) AS BINARY) IN ('s', 'x', 'z') THEN CONCAT(word.Words, 'es')
    WHEN CAST(LOWER(RIGHT(word.Words, 1)) AS BINARY) = 'y' THEN CONCAT(LEFT(word.Words, CHAR_LENGTH(word.Words) - 1), 'ies')
    ELSE CONCAT(word.Words, 's') END, ' and not a signup'), 100)
   FROM (SELECT COALESCE((SELECT ParamValue FROM db WHERE ParamName='BunkWord' ORDER BY ID LIMIT 1), '') AS Words) AS word)
 WHEN rated.StaffCount < rated.MinStaff THEN CONCAT('Requires ', rated.MinStaff, ' staff, found ', rated.StaffCount)
 WHEN rated.EventGender <> 0 AND (rated.WrongGenderCampers > 0 OR rated.WrongGenderBunks > 0)
  THEN 'Camper(s) incorrect gender for event'
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender = -1 THEN 'Camper(s) gender not specified'
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender IN (1, 3) AND rated.MaleStaff < 1
  THEN 'At least 1 male staff required'
 WHEN rated.SameGenderStaff <> 0 AND rated.CamperGender IN (2, 3) AND rated.FemaleStaff < 1
  THEN 'At least 1 female staff required'
 WHEN rated.MaxCampersHardLimit <> 0 AND rated.CamperCount > rated.MaxCampers
  THEN CONCAT('Too many campers ', rated.CamperCount, '/', rated.MaxCampers)
 WHEN rated.EventGender IN (0, 3) AND rated.Boys > 0 AND rated.Girls > 0 AND rated.ActMinGender > 1
  AND rated.Boys < rated.ActMinGender THEN 'Not enough boys'
 WHEN rated.EventGender IN (0, 3) AND rated.Boys > 0 AND rated.Girls > 0 AND rated.ActMinGender > 1
  AND rated.Girls < rated.ActMinGender THEN 'Not enough girls'
 WHEN rated.EventGender IN (0, 3) AND rated.Boys > 0 AND rated.Girls > 0 AND rated.ETypeMinGender > 1
  AND rated.Boys < rated.ETypeMinGender THEN 'Not enough boys'
 WHEN rated.EventGender IN (0, 3) AND rated.Boys > 0 AND rated.Girls > 0 AND rated.ETypeMinGender > 1
  AND rated.Girls < rated.ETypeMinGender THEN 'Not enough girls'
 WHEN rated.MinSkillLevel > 0 AND rated.Skilled + rated.SkilledAlt < rated.MinSkilledStaff
  THEN CONCAT(rated.MinSkilledStaff, ' skilled staff required, found ', rated.Skilled, ' and ', rated.SkilledAlt,
              ' alternate skill')
 WHEN rated.StaffCount * rated.StaffRatio < rated.CamperCount
  THEN CONCAT('Staff/camper ratio is 1/', rated.StaffRatio, ', found ', rated.StaffCount, ' staff for ',
              rated.CamperCount, ' campers')
 ELSE NULL END
FROM (SELECT event.EventID, event.GenderCamper AS EventGender, event.MaxCampers, act.SameGenderStaff,
  act.MaxCampersHardLimit, act.MaxBunks, act.MinStaff, act.MinSkilledStaff, act.StaffRatio, act.SkillReq AS MinSkillLevel,
  act.MinGenderMixedCampers AS ActMinGender, etype.MinGenderMixedCampers AS ETypeMinGender,
  COALESCE(etype.NoStaffRequired, 0) AS NoStaffRequired, COALESCE(etype.CamperSignup, 0) AS CamperSignup,
  COALESCE(bunks.BunkCount, 0) AS BunkCount, COALESCE(bunks.WrongGender, 0) AS WrongGenderBunks,
  COALESCE(staffed.StaffCount, 0) AS StaffCount, COALESCE(staffed.Men, 0) AS MaleStaff,
  COALESCE(staffed.Women, 0) AS FemaleStaff, COALESCE(staffed.Skilled, 0) AS Skilled,
  COALESCE(staffed.SkilledAlt, 0) AS SkilledAlt, COALESCE(figures.WrongGender, 0) AS WrongGenderCampers,
  COALESCE(figures.Boys, 0) AS Boys, COALESCE(figures.Girls, 0) AS Girls,
  CASE WHEN COALESCE(figures.NoGender, 0) + COALESCE(bunks.NoGender, 0) > 0 THEN -1
   WHEN COALESCE(figures.Boys, 0) + COALESCE(bunks.Boys, 0) > 0
    AND COALESCE(figures.Girls, 0) + COALESCE(bunks.Girls, 0) = 0 THEN 1
   WHEN COALESCE(figures.Girls, 0) + COALESCE(bunks.Girls, 0) > 0
    AND COALESCE(figures.Boys, 0) + COALESCE(bunks.Boys, 0) = 0 THEN 2
   ELSE 3 END AS CamperGender,
  COALESCE(figures.Visible, 0) + COALESCE(figures.Members, 0) AS CamperCount
 FROM event INNER JOIN period ON event.PeriodID=period.PeriodID INNER JOIN act ON event.ActID=act.ActID
 LEFT JOIN etype ON event.ETypeID=etype.ETypeID
 LEFT JOIN (SELECT btkt.EventID + 0 AS EventID, COUNT(*) AS BunkCount,
   COUNT(CASE WHEN bunk.Gender<>counted.GenderCamper THEN 1 END) AS WrongGender,
   COUNT(CASE WHEN bunk.Gender=1 THEN 1 END) AS Boys, COUNT(CASE WHEN bunk.Gender=2 THEN 1 END) AS Girls,
   COUNT(CASE WHEN bunk.Gender=0 THEN 1 END) AS NoGender
   FROM btkt STRAIGHT_JOIN (SELECT counted.EventID + 0 AS EventID, counted.GenderCamper + 0 AS GenderCamper
     FROM event AS counted WHERE counted.DayOfCamp>={B} AND counted.DayOfCamp<={E}{Counted}
     LIMIT 18446744073709551615) AS counted ON counted.EventID=btkt.EventID
   LEFT JOIN (SELECT bunk.BunkID + 0 AS BunkID, bunk.Gender + 0 AS Gender FROM bunk LIMIT 18446744073709551615) AS bunk
   ON bunk.BunkID=btkt.BunkID
   GROUP BY btkt.EventID) AS bunks ON bunks.EventID=event.EventID
 LEFT JOIN (SELECT stkt.EventID + 0 AS EventID, COUNT(*) AS StaffCount,
   COUNT(CASE WHEN staff.Active<>0 AND staff.Gender=1 THEN 1 END) AS Men,
   COUNT(CASE WHEN staff.Active<>0 AND staff.Gender=2 THEN 1 END) AS Women,
   COUNT(CASE WHEN counted.SkillReq > 0 AND EXISTS (SELECT * FROM skill WHERE skill.StaffID=staff.StaffID
     AND skill.ActID=counted.ActID AND skill.Level>=counted.SkillReq) THEN 1 END) AS Skilled,
   COUNT(CASE WHEN counted.SkillReq > 0 AND EXISTS (SELECT * FROM skill WHERE skill.StaffID=staff.StaffID
     AND skill.ActID=counted.AltSkillActID AND skill.Level>=counted.SkillReq) THEN 1 END) AS SkilledAlt
   FROM stkt STRAIGHT_JOIN (SELECT counted.EventID + 0 AS EventID, counted.ActID, needs.SkillReq,
     needs.AltSkillActID FROM event AS counted INNER JOIN act AS needs ON needs.ActID=counted.ActID
     WHERE counted.DayOfCamp>={B} AND counted.DayOfCamp<={E}{Counted} LIMIT 18446744073709551615) AS counted
   ON counted.EventID=stkt.EventID
   STRAIGHT_JOIN (SELECT staff.StaffID + 0 AS StaffID, staff.Active, staff.Gender FROM staff WHERE staff.StaffType<{C}
     LIMIT 18446744073709551615) AS staff ON staff.StaffID=stkt.StaffID
   GROUP BY stkt.EventID) AS staffed ON staffed.EventID=event.EventID
 LEFT JOIN (SELECT figures.EventID + 0 AS EventID, figures.Members + 0 AS Members, figures.Visible + 0 AS Visible,
   figures.WrongGender + 0 AS WrongGender, figures.Boys + 0 AS Boys, figures.Girls + 0 AS Girls,
   figures.NoGender + 0 AS NoGender
   FROM JSON_TABLE({F}, '$[*]' COLUMNS (EventID BIGINT PATH '$[0]', Members BIGINT PATH '$[1]',
     Visible BIGINT PATH '$[2]', WrongGender BIGINT PATH '$[3]', Boys BIGINT PATH '$[4]', Girls BIGINT PATH '$[5]',
     NoGender BIGINT PATH '$[6]')) AS figures
   LIMIT 18446744073709551615) AS figures ON figures.EventID=event.EventID
 WHERE event.DayOfCamp>={B} AND event.DayOfCamp<={E} AND (etype.NoStaffRequired=0 OR etype.NoStaffRequired IS NULL)
  AND event.HiddenEvent=0 AND NOT EXISTS (SELECT * FROM evq AS cached WHERE cached.EventID=event.EventID)) AS rated
ON DUPLICATE KEY UPDATE EventID=evq.EventID)SQL";

}  // namespace

BoundStatement BindRangeTokens(QString sql, qint64 dayBegin, qint64 dayEnd, CountedEvents counted,
                               const QString& figures)
{
    sql.replace(QStringLiteral("{Members}"), QLatin1String(kBunkCampers));
    sql.replace(QStringLiteral("{Campers}"), QLatin1String(kCampers));
    // Only some of the range's events (and the campers' tickets of their
    // days), or every event of the range.
    QString condition;
    switch (counted) {
    case CountedEvents::All:
        break;
    case CountedEvents::Unrated:
        condition = QStringLiteral(" AND NOT EXISTS (SELECT * FROM evq AS known WHERE known.EventID=counted.EventID)");
        break;
    case CountedEvents::HardCamperLimit:
        condition = QStringLiteral(" AND counted.HiddenEvent=0 AND counted.ActID IN "
                                   "(SELECT hard.ActID FROM act AS hard WHERE hard.MaxCampersHardLimit<>0)");
        break;
    }
    sql.replace(QStringLiteral("{CountedDay}"),
                condition.isEmpty() ? QString()
                                    : QStringLiteral(" AND other.DayOfCamp IN (SELECT counted.DayOfCamp FROM event AS "
                                                     "counted WHERE counted.DayOfCamp>={B} AND counted.DayOfCamp<={E}"
                                                     "{Counted})"));
    sql.replace(QStringLiteral("{Counted}"), condition);
    BoundStatement statement;
    static const QRegularExpression token(QStringLiteral("\\{([BECF])\\}"));
    for (auto it = token.globalMatch(sql); it.hasNext();) {
        const QChar kind = it.next().captured(1).at(0);
        statement.Values << (kind == QLatin1Char('B')   ? Data::Id(dayBegin)
                             : kind == QLatin1Char('E') ? Data::Id(dayEnd)
                             : kind == QLatin1Char('F') ? QVariant(figures)
                                                        : Data::Id(BackupRestore::kFirstCamperType));
    }
    statement.Sql = sql.replace(token, QStringLiteral("?"));
    return statement;
}

BoundStatement EventQualityRating(qint64 dayBegin, qint64 dayEnd, const Events::RangeCamperCounts& counts)
{
    // The events' figures, by event: [EventID, bunk campers, then the ticket
    // counts in the order of the statement's table].
    QList<qint64> ids = counts.CamperTickets.keys();
    for (auto it = counts.BunkMembers.cbegin(); it != counts.BunkMembers.cend(); ++it)
        if (!counts.CamperTickets.contains(it.key())) ids << it.key();
    std::sort(ids.begin(), ids.end());
    QString figures = QStringLiteral("[");
    for (const qint64 id : ids) {
        const Events::RangeCamperCounts::Tickets tickets = counts.CamperTickets.value(id);
        if (figures.size() > 1) figures += QLatin1Char(',');
        const qint64 row[] = {id,           counts.BunkMembers.value(id), tickets.Visible, tickets.WrongGender,
                              tickets.Boys, tickets.Girls,                tickets.NoGender};
        for (size_t i = 0; i < std::size(row); ++i)
            figures += (i == 0 ? QLatin1Char('[') : QLatin1Char(',')) + QString::number(row[i]);
        figures += QLatin1Char(']');
    }
    figures += QLatin1Char(']');
    return BindRangeTokens(QString::fromLatin1(kRating), dayBegin, dayEnd, CountedEvents::Unrated, figures);
}

BoundStatement EventsToRate(qint64 dayBegin, qint64 dayEnd)
{
    // The events the rating's statement rates, as its own joins and
    // conditions keep them.
    return {QStringLiteral("SELECT EXISTS (SELECT * FROM event INNER JOIN period ON event.PeriodID=period.PeriodID "
                           "INNER JOIN act ON event.ActID=act.ActID LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
                           "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? "
                           "AND (etype.NoStaffRequired=0 OR etype.NoStaffRequired IS NULL) AND event.HiddenEvent=0 "
                           "AND NOT EXISTS (SELECT * FROM evq AS cached WHERE cached.EventID=event.EventID)) AS Unrated"),
            {Data::Id(dayBegin), Data::Id(dayEnd)}};
}

}  // namespace Reports
