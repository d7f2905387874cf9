// The camper schedule checks: one SELECT per section over a day range, each
// with its days, dates and the first camper type bound, nothing written to the
// database by any of them.

#include "reports/launchers/RangeTokens.h"
#include "reports/launchers/Statements.h"

#include "data/Calendar.h"
#include "schema/SchemaRoutines.h"

#include <QDate>

namespace Reports {

namespace {

// Campers of a sign-up event's bunk, in camp for the whole range, who hold no
// ticket at the event's time (no scheduled event for that sign-up slot): the
// test of camperscheduledevents written out, with the sign-up events read
// first, since the server read the view for every camper and event of the
// camp otherwise. Rows: EventID, StaffID; by camper, then event.
const char kUnscheduled[] =
    "SELECT event.EventID, staff.StaffID FROM etype STRAIGHT_JOIN event ON event.ETypeID=etype.ETypeID "
    "STRAIGHT_JOIN btkt ON event.EventID = btkt.EventID STRAIGHT_JOIN staff ON staff.BunkID = btkt.BunkID "
    "WHERE event.HiddenEvent=0 AND staff.Active<>0 AND staff.StartDate<=? AND staff.EndDate>=? "
    "AND staff.StaffType>=? AND etype.CamperSignup=1 AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "AND NOT (EXISTS (SELECT * FROM act AS signupact WHERE signupact.ActID=event.ActID) "
    "AND EXISTS (SELECT * FROM ctkt INNER JOIN event AS held ON ctkt.EventID=held.EventID "
    "INNER JOIN act AS heldact ON held.ActID=heldact.ActID "
    "WHERE ctkt.CamperStaffID=staff.StaffID AND held.HiddenEvent=0 "
    "AND held.DayOfCamp=event.DayOfCamp AND held.PeriodID=event.PeriodID)) "
    "ORDER BY staff.StaffID, event.EventID";

// People (campers and staff) holding more than one event in one time slot:
// every column of multiplyscheduledcampers (CamperStaffID, DayOfCamp, Week,
// Day, PeriodID, Cnt); by person, then slot.
const char kMulti[] =
    "SELECT * FROM multiplyscheduledcampers WHERE DayOfCamp>=? AND DayOfCamp<=? "
    "ORDER BY CamperStaffID, DayOfCamp, Week, Day, PeriodID";

// Continued events whose campers differ from those of the event they continue
// into. An event's campers are the holders of its visible tickets and the
// present, active campers of its bunks who hold no visible ticket at its time,
// each taken once. One row per camper found on one side only: EventID (the
// continued event), CamperStaffID, and E1List / E2List holding that camper's
// id on the side that has the camper (the other one empty), so the two lists
// of a row always differ by exactly that camper. By event, then the continued
// event's campers before the next event's, ticket holders before bunk
// members, then camper. The tickets held at each time of the days of those
// events are read once and looked up by camper and time (held): a search of
// each bunk member's own tickets took a second for a season. They are read in
// one pass, their events looked up in a small keyed table of the events of
// those days (the LIMIT, which limits nothing, keeps it a table of its own).
const char kDifferentCampers[] =
    "WITH chained AS ("
    "SELECT e1.EventID, 1 AS Side, e1.EventID AS MemberEventID FROM event AS e1 INNER JOIN event AS e2 ON "
    "e1.ChainEventID=e2.EventID WHERE e1.HiddenEvent=0 AND e1.DayOfCamp>=? AND e1.DayOfCamp<=? "
    "UNION ALL SELECT e1.EventID, 2, e2.EventID FROM event AS e1 INNER JOIN event AS e2 ON "
    "e1.ChainEventID=e2.EventID WHERE e1.HiddenEvent=0 AND e1.DayOfCamp>=? AND e1.DayOfCamp<=?), "
    "held AS (SELECT DISTINCT ctkt.CamperStaffID + 0 AS CamperStaffID, busy.DayOfCamp, busy.PeriodID FROM ctkt "
    "STRAIGHT_JOIN (SELECT busy.EventID + 0 AS EventID, busy.DayOfCamp + 0 AS DayOfCamp, busy.PeriodID + 0 AS "
    "PeriodID FROM event AS busy WHERE busy.DayOfCamp IN (SELECT member.DayOfCamp FROM chained INNER JOIN event AS "
    "member ON member.EventID=chained.MemberEventID) LIMIT 18446744073709551615) AS busy ON busy.EventID=ctkt.EventID "
    "WHERE ctkt.Hidden=0), "
    "members AS ("
    "SELECT chained.EventID, chained.Side, ctkt.CamperStaffID, 0 AS Source FROM chained INNER JOIN ctkt ON "
    "ctkt.EventID=chained.MemberEventID WHERE ctkt.Hidden=0 AND ctkt.CamperStaffID IS NOT NULL "
    "UNION ALL SELECT chained.EventID, chained.Side, staff.StaffID, 1 FROM chained STRAIGHT_JOIN event AS member "
    "ON member.EventID=chained.MemberEventID STRAIGHT_JOIN btkt ON btkt.EventID=member.EventID "
    "STRAIGHT_JOIN bunk ON bunk.BunkID=btkt.BunkID STRAIGHT_JOIN staff ON staff.BunkID=bunk.BunkID "
    "LEFT JOIN held ON held.CamperStaffID=staff.StaffID AND held.DayOfCamp=member.DayOfCamp "
    "AND held.PeriodID=member.PeriodID "
    "WHERE held.CamperStaffID IS NULL AND staff.Active<>0 AND staff.StaffType>=? "
    "AND staff.StartDate<=CAST(DATE_ADD((SELECT ParamValue FROM db WHERE ParamName='OpenDate'), INTERVAL "
    "member.DayOfCamp DAY) AS DATE) "
    "AND staff.EndDate>=CAST(DATE_ADD((SELECT ParamValue FROM db WHERE ParamName='OpenDate'), INTERVAL "
    "member.DayOfCamp DAY) AS DATE)) "
    "SELECT EventID, CamperStaffID, "
    "IF(MIN(Side)=1, CAST(CamperStaffID AS CHAR), '') AS E1List, "
    "IF(MIN(Side)=2, CAST(CamperStaffID AS CHAR), '') AS E2List "
    "FROM members GROUP BY EventID, CamperStaffID HAVING MIN(Side)=MAX(Side) "
    "ORDER BY EventID, MIN(Side), MIN(Source), CamperStaffID";

// Activities a camper is scheduled into more often in a day than the activity
// allows, counting the camper's sign-up slots spent in it: CamperStaffID,
// ScheduledActName, MaxPerDayCamper, Cnt, DayOfCamp. Of two activities of one
// name the group carries the smaller limit. By camper, day and activity name.
// The rows of camperscheduledevents, with the tickets of the range read once
// and looked up by camper and time: through the view the server went from
// every camper to each of their tickets and took seconds even with no
// sign-up event in the range. The LIMIT (no real limit) keeps the tickets a
// table of their own instead of being merged into the join.
const char kTooMuch[] =
    "SELECT staff.StaffID AS CamperStaffID, slots.ActName AS ScheduledActName, "
    "MIN(slots.MaxPerDayCamper) AS MaxPerDayCamper, COUNT(slots.ActName) AS Cnt, event.DayOfCamp "
    "FROM etype INNER JOIN event ON event.ETypeID=etype.ETypeID INNER JOIN act ON event.ActID=act.ActID "
    "INNER JOIN btkt ON btkt.EventID=event.EventID INNER JOIN staff ON staff.BunkID=btkt.BunkID "
    "INNER JOIN (SELECT ctkt.CamperStaffID, held.DayOfCamp, held.PeriodID, heldact.`Name` AS ActName, "
    "heldact.MaxPerDayCamper FROM ctkt INNER JOIN event AS held ON held.EventID=ctkt.EventID "
    "INNER JOIN act AS heldact ON heldact.ActID=held.ActID "
    "WHERE held.HiddenEvent=0 AND held.DayOfCamp>=? AND held.DayOfCamp<=? LIMIT 18446744073709551615) AS slots "
    "ON slots.CamperStaffID=staff.StaffID AND slots.DayOfCamp=event.DayOfCamp AND slots.PeriodID=event.PeriodID "
    "WHERE etype.CamperSignup=1 AND event.HiddenEvent=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "GROUP BY staff.StaffID, event.DayOfCamp, slots.ActName "
    "HAVING COUNT(slots.ActName) > MIN(slots.MaxPerDayCamper) "
    "ORDER BY staff.StaffID, event.DayOfCamp, slots.ActName";

// Campers on an event for the other camper gender: EventID, EventGender,
// DayOfCamp, StaffID, StaffGender, Lastname and Firstname of the rows of
// eventpeople joined with event; by last and first name, then person and event. The view's three
// parts are written out from the events of the range, since the server
// otherwise went through every person's tickets of the camp; a bunk's campers
// are first taken by gender (kinds), so that only the genders an event does
// not take lead to the people.
const char kGender[] =
    "SELECT people.* FROM ("
    "SELECT event.EventID, event.GenderCamper AS EventGender, event.DayOfCamp, staff.StaffID, "
    "staff.Gender AS StaffGender, staff.Lastname, staff.Firstname FROM event "
    "STRAIGHT_JOIN ctkt ON event.EventID=ctkt.EventID STRAIGHT_JOIN staff ON ctkt.CamperStaffID=staff.StaffID "
    "WHERE event.HiddenEvent=0 AND ctkt.Hidden=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "AND ((event.GenderCamper=1 AND staff.Gender<>1) OR (event.GenderCamper=2 AND staff.Gender<>2)) "
    "AND staff.StaffType>=? "
    "UNION ALL SELECT event.EventID, event.GenderCamper AS EventGender, event.DayOfCamp, staff.StaffID, "
    "staff.Gender AS StaffGender, staff.Lastname, staff.Firstname FROM event "
    "STRAIGHT_JOIN stkt ON event.EventID=stkt.EventID STRAIGHT_JOIN staff ON stkt.StaffID=staff.StaffID "
    "WHERE event.HiddenEvent=0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "AND ((event.GenderCamper=1 AND staff.Gender<>1) OR (event.GenderCamper=2 AND staff.Gender<>2)) "
    "AND staff.StaffType>=? "
    "UNION ALL SELECT event.EventID, event.GenderCamper AS EventGender, event.DayOfCamp, staff.StaffID, "
    "staff.Gender AS StaffGender, staff.Lastname, staff.Firstname FROM event "
    "STRAIGHT_JOIN btkt ON event.EventID=btkt.EventID STRAIGHT_JOIN bunk ON btkt.BunkID=bunk.BunkID "
    "STRAIGHT_JOIN (SELECT DISTINCT staff.BunkID + 0 AS BunkID, staff.Gender + 0 AS Gender FROM staff "
    "WHERE staff.StaffType>=10 AND staff.StaffType>=?) AS kinds ON kinds.BunkID=bunk.BunkID "
    "STRAIGHT_JOIN staff ON staff.BunkID=bunk.BunkID AND staff.Gender=kinds.Gender "
    "WHERE event.HiddenEvent=0 AND staff.StaffType>=10 AND staff.StaffType>=? "
    "AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "AND ((event.GenderCamper=1 AND kinds.Gender<>1) OR (event.GenderCamper=2 AND kinds.Gender<>2))) AS people "
    "ORDER BY people.Lastname, people.Firstname, people.StaffID, people.EventID";

// Visible events whose activity's camper maximum is a hard limit and that hold
// more campers than that: EventID, CamperCount (as GetEventCamperCount counts
// them), MaxCampers; by event. Tokens as BindRangeTokens reads them: the
// campers of the events' bunks are counted for the whole range at once, where
// the function counted them event by event, for those events alone (and the
// campers' tickets of their days). The grouped tables are joined on computed
// columns, so that the server fills each once.
const char kOverMaxCampers[] =
    "SELECT event.EventID, CAST(COALESCE(tickets.Cnt, 0) + COALESCE(members.Cnt, 0) AS SIGNED) AS CamperCount, "
    "event.MaxCampers FROM event INNER JOIN act ON event.ActID=act.ActID "
    "LEFT JOIN (SELECT ctkt.EventID + 0 AS EventID, COUNT(*) AS Cnt FROM ctkt STRAIGHT_JOIN "
    "(SELECT counted.EventID + 0 AS EventID FROM event AS counted WHERE counted.DayOfCamp>={B} "
    "AND counted.DayOfCamp<={E}{Counted} LIMIT 18446744073709551615) AS counted ON counted.EventID=ctkt.EventID "
    "WHERE ctkt.Hidden=0 GROUP BY ctkt.EventID) AS tickets ON tickets.EventID=event.EventID "
    "LEFT JOIN ({Members}) AS members ON members.EventID=event.EventID "
    "WHERE act.MaxCampersHardLimit<>0 AND event.HiddenEvent=0 AND event.DayOfCamp>={B} AND event.DayOfCamp<={E} "
    "AND COALESCE(tickets.Cnt, 0) + COALESCE(members.Cnt, 0) > event.MaxCampers "
    "ORDER BY event.EventID";

CamperCheckSection Section(const char* key, const char* sql, QVariantList values)
{
    return {QLatin1String(key), {QLatin1String(sql), std::move(values)}};
}

}  // namespace

std::vector<CamperCheckSection> CamperChecks(qint64 dayBegin, qint64 dayEnd)
{
    const QDate firstDate = Data::DateOfDayOfCamp(0, dayBegin).date();
    const QDate lastDate = Data::DateOfDayOfCamp(0, dayEnd).date();
    const qint64 camper = BackupRestore::kFirstCamperType;
    std::vector<CamperCheckSection> sections;
    sections.push_back(
        Section("sql_unscheduled", kUnscheduled, {firstDate, lastDate, camper, dayBegin, dayEnd}));
    sections.push_back(Section("sql_multi", kMulti, {dayBegin, dayEnd}));
    sections.push_back(
        Section("sql_different_campers", kDifferentCampers, {dayBegin, dayEnd, dayBegin, dayEnd, camper}));
    sections.push_back(Section("sql_toomuch", kTooMuch, {dayBegin, dayEnd, dayBegin, dayEnd}));
    sections.push_back(
        Section("sql_gender", kGender,
                {dayBegin, dayEnd, camper, dayBegin, dayEnd, camper, camper, camper, dayBegin, dayEnd}));
    sections.push_back({QStringLiteral("sql_overmaxcampers"),
                        BindRangeTokens(QString::fromLatin1(kOverMaxCampers), dayBegin, dayEnd,
                                        CountedEvents::HardCamperLimit)});
    return sections;
}

}  // namespace Reports
