// The stored functions and the procedure of the database. The program's own
// statements call them by name, so names, parameters and result types stay as
// they are; CreateFunctions makes all of them anew.

#include "schema/BackupRestore.h"

#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/SchemaRoutines.h"

namespace BackupRestore {

namespace {

constexpr char kDayOrder[] = R"SQL(CREATE FUNCTION `DayOrder`(WeekDay INT, Begins INT) RETURNS int(11) DETERMINISTIC
BEGIN
Return If (WeekDay < Begins, WeekDay+7, WeekDay);
END)SQL";

constexpr char kBunkCount[] = R"SQL(CREATE FUNCTION `GetBunkCount` (EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE BunkCount INT(11);
SELECT COUNT(*) INTO BunkCount FROM btkt WHERE EventID=EvID;
RETURN BunkCount;
END)SQL";

// The list functions lift the session's group_concat_max_len while they build
// a list (the connection keeps it at 4096, too short for an event of the whole
// camp) and put it back afterwards. Their results are sized for such an event:
// 50 bunks with instance numbers, every staff member, 600 campers.

// The event's bunks by name in their display order (bunks of one display
// order by their IDs); with recurring showings turned on for the activity or
// its department, each as BunkInstance gives it.
constexpr char kBunkList[] = R"SQL(CREATE FUNCTION `GetBunkList`(EvID INT) RETURNS VARCHAR(4096) READS SQL DATA
BEGIN
DECLARE BunkList VARCHAR(4096);
DECLARE ShowTimesDept, ShowTimesAct BOOLEAN DEFAULT False;
DECLARE KeptConcatLen BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
SELECT dept.ShowRecurring, act.ShowRecurring INTO ShowTimesDept, ShowTimesAct
  FROM event LEFT JOIN act ON event.ActID=act.ActID LEFT JOIN dept ON dept.DeptID=act.DeptID
  WHERE EventID=EvID;
SET SESSION group_concat_max_len = GREATEST(KeptConcatLen, 65535);
IF ShowTimesDept OR ShowTimesAct THEN
  SELECT GROUP_CONCAT(BunkInstance(EvID, bunk.BunkID) ORDER BY bunk.DisplayOrder, bunk.BunkID) INTO BunkList
    FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID
    WHERE btkt.EventID=EvID;
ELSE
  SELECT GROUP_CONCAT(bunk.Name ORDER BY bunk.DisplayOrder, bunk.BunkID) INTO BunkList
    FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID
    WHERE btkt.EventID=EvID;
END IF;
SET SESSION group_concat_max_len = KeptConcatLen;
RETURN BunkList;
END)SQL";

constexpr char kBunkIDList[] = R"SQL(CREATE FUNCTION `GetBunkIDList`(EvID INT) RETURNS VARCHAR(4096) READS SQL DATA
BEGIN
DECLARE BunkList VARCHAR(4096);
DECLARE KeptConcatLen BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
SET SESSION group_concat_max_len = GREATEST(KeptConcatLen, 65535);
SELECT GROUP_CONCAT(bunk.BunkID) INTO BunkList
  FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID
  WHERE btkt.EventID=EvID;
SET SESSION group_concat_max_len = KeptConcatLen;
RETURN BunkList;
END)SQL";

constexpr char kStaffIDList[] = R"SQL(CREATE FUNCTION `GetStaffIDList`(EvID INT) RETURNS VARCHAR(8192) READS SQL DATA
BEGIN
DECLARE StaffList VARCHAR(8192);
DECLARE KeptConcatLen BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
SET SESSION group_concat_max_len = GREATEST(KeptConcatLen, 65535);
SELECT GROUP_CONCAT(staff.StaffID) INTO StaffList
  FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID
  WHERE stkt.EventID=EvID;
SET SESSION group_concat_max_len = KeptConcatLen;
RETURN StaffList;
END)SQL";

// Which showing of its activity (same activity and event type) the event is
// for bunk BID within the bunk's session holding the event's day: the bunk's
// name followed by [n/total]. NULL when the event is not among the showings.
// Every showing is counted once, however many of the bunk's sessions hold it.
constexpr char kBunkInstance[] = R"SQL(CREATE FUNCTION `BunkInstance`(EvID INT, BID INT) RETURNS VARCHAR(255) READS SQL DATA
BEGIN
DECLARE BunkInfo VARCHAR(255);
DECLARE AID, ETID, DOC INT;
DECLARE BunkName VARCHAR(255);
DECLARE ShowingCount INT;
SELECT ActID, ETypeID, DayOfCamp INTO AID, ETID, DOC FROM event WHERE EventID=EvID;
SELECT bunk.Name INTO BunkName FROM bunk WHERE bunk.BunkID=BID;
SELECT COUNT(*) INTO ShowingCount
  FROM event
  WHERE event.ActID=AID AND event.ETypeID=ETID
    AND EXISTS (SELECT * FROM btkt WHERE btkt.EventID=event.EventID AND btkt.BunkID=BID)
    AND EXISTS (SELECT * FROM bunksession INNER JOIN session ON bunksession.SessionID=session.SessionID
                WHERE bunksession.BunkID=BID
                  AND DOC BETWEEN session.DayBegin AND session.DayEnd
                  AND event.DayOfCamp BETWEEN session.DayBegin AND session.DayEnd);
SELECT showing.Info INTO BunkInfo
  FROM (SELECT event.EventID,
               CONCAT(BunkName, '[' , CAST(ROW_NUMBER() OVER (ORDER BY event.DayOfCamp, period.DisplayOrder, event.EventID) AS CHAR), '/', ShowingCount, ']') AS Info
          FROM event INNER JOIN period ON event.PeriodID=period.PeriodID
          WHERE event.ActID=AID AND event.ETypeID=ETID
            AND EXISTS (SELECT * FROM btkt WHERE btkt.EventID=event.EventID AND btkt.BunkID=BID)
            AND EXISTS (SELECT * FROM bunksession INNER JOIN session ON bunksession.SessionID=session.SessionID
                        WHERE bunksession.BunkID=BID
                          AND DOC BETWEEN session.DayBegin AND session.DayEnd
                          AND event.DayOfCamp BETWEEN session.DayBegin AND session.DayEnd)) AS showing
  WHERE showing.EventID=EvID;
RETURN BunkInfo;
END)SQL";

constexpr char kChainedCount[] = R"SQL(CREATE FUNCTION `GetChainedCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE ChainCount INT(11);
SELECT COUNT(EventID) INTO ChainCount FROM event WHERE ChainEventID=EvID;
RETURN ChainCount;
END)SQL";

constexpr char kGoWith[] = R"SQL(CREATE FUNCTION `GetGoWith`(ReqID INT) RETURNS VARCHAR(2048) READS SQL DATA
BEGIN
DECLARE GoWithList VARCHAR(2048);
DECLARE KeptConcatLen BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
SET SESSION group_concat_max_len = GREATEST(KeptConcatLen, 65535);
SELECT GROUP_CONCAT(CONCAT(Firstname, ' ', Lastname)) INTO GoWithList
  FROM (request INNER JOIN gowith ON request.RequestID = gowith.RequestID) INNER JOIN staff ON gowith.CamperStaffID = staff.StaffID
  WHERE request.RequestID=ReqID;
SET SESSION group_concat_max_len = KeptConcatLen;
RETURN GoWithList;
END)SQL";

constexpr char kStaffCount[] = R"SQL(CREATE FUNCTION `GetStaffCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE StaffCount INT(11);
SELECT COUNT(StktID) INTO StaffCount FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID
  WHERE EventID=EvID AND staff.StaffType<{Camper};
RETURN StaffCount;
END)SQL";

constexpr char kDayOfCamp[] = R"SQL(CREATE FUNCTION `DayOfCamp`(eventdate DATE) RETURNS INT(11) DETERMINISTIC
BEGIN
DECLARE OpenDays INT(11);
SELECT TO_DAYS(ParamValue) INTO OpenDays FROM db WHERE ParamName='OpenDate';   RETURN TO_DAYS(eventdate) - OpenDays;
END)SQL";

// The campers present on the event: visible ticket holders, and the present
// members of its bunks who hold no visible ticket anywhere at that time. The
// day of camp of a person's dates is what DayOfCamp gives, worked out here with
// the opening day read once instead of twice per person.
constexpr char kEventCamperCount[] = R"SQL(CREATE FUNCTION `GetEventCamperCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE EventDayOfCamp, EventPeriodID, CamperCountTkt, CamperCountBunk, OpenDays INT(11);
SELECT DayOfCamp, PeriodID INTO EventDayOfCamp, EventPeriodID FROM event WHERE EventID=EvID;
SELECT TO_DAYS(ParamValue) INTO OpenDays FROM db WHERE ParamName='OpenDate';
SELECT Count(CtktID) INTO CamperCountTkt FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID
  WHERE ctkt.Hidden=0 AND event.EventID=EvID;
SELECT COUNT(*) INTO CamperCountBunk FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID
  WHERE TO_DAYS(staff.StartDate) - OpenDays <= EventDayOfCamp AND TO_DAYS(staff.EndDate) - OpenDays >= EventDayOfCamp
    AND staff.Active<>0 AND staff.StaffType>={Camper}
    AND bunk.BunkID IN (SELECT BunkID FROM btkt WHERE EventID=EvID)
    AND staff.StaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID
                              WHERE ctkt.Hidden=0 AND DayOfCamp=EventDayOfCamp AND PeriodID=EventPeriodID);
RETURN CamperCountTkt + CamperCountBunk;
END)SQL";

// The same persons as a comma list of StaffIDs, ticket holders first; here the
// bunk members' presence is tested on their dates.
constexpr char kEventCamperList[] = R"SQL(CREATE FUNCTION `GetEventCamperList`(EvID INT) RETURNS VARCHAR(16000) READS SQL DATA
BEGIN
DECLARE EventDayOfCamp, EventPeriodID INT(11);
DECLARE CamperTktList, CamperBunkList VARCHAR(16000);
DECLARE EventDate DATE;
DECLARE KeptConcatLen BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
SELECT DayOfCamp, PeriodID INTO EventDayOfCamp, EventPeriodID FROM event WHERE EventID=EvID;
SELECT DATE_ADD((SELECT ParamValue FROM db WHERE ParamName='OpenDate'), INTERVAL DayOfCamp DAY) INTO EventDate
  FROM event WHERE EventID=EvID;
SET SESSION group_concat_max_len = GREATEST(KeptConcatLen, 65535);
SELECT group_concat(CamperStaffID) INTO CamperTktList FROM ctkt
  WHERE ctkt.Hidden=0 AND ctkt.EventID=EvID;
SELECT GROUP_CONCAT(StaffID) INTO CamperBunkList FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID
  WHERE staff.StartDate <= EventDate     AND staff.EndDate >= EventDate     AND staff.Active<>0 AND staff.StaffType>=10
    AND bunk.BunkID IN (SELECT BunkID FROM btkt WHERE EventID=EvID)
    AND staff.StaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID
                              WHERE ctkt.Hidden=0 AND DayOfCamp=EventDayOfCamp AND PeriodID=EventPeriodID);
SET SESSION group_concat_max_len = KeptConcatLen;
RETURN CONCAT_WS(',', CamperTktList, CamperBunkList);
END)SQL";

constexpr char kCtktCount[] = R"SQL(CREATE FUNCTION `GetCtktCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE CamperCount INT(11);
SELECT COUNT(CtktID) INTO CamperCount FROM ctkt WHERE Hidden=0 AND EventID=EvID;
RETURN CamperCount;
END)SQL";

// The walks along a chain stop after a thousand steps, so links that loop back
// on themselves cannot keep them going.
constexpr char kChainFirst[] = R"SQL(CREATE FUNCTION `EventChainFirst`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE PrevEventID, Steps INT(11);
SET PrevEventID = -1;
SET Steps = 0;
WHILE PrevEventID <> 0 AND Steps < 1000 DO
  SET PrevEventID = 0;
  SELECT EventID INTO PrevEventID FROM event WHERE ChainEventID=EvID ORDER BY EventID LIMIT 1;
  IF PrevEventID = 0 THEN RETURN EvID; END IF;
  SET EvID = PrevEventID;
  SET Steps = Steps + 1;
END WHILE;
RETURN EvID;
END)SQL";

constexpr char kChainLast[] = R"SQL(CREATE FUNCTION `EventChainLast`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE NextEventID, Steps INT(11);
SET NextEventID = EvID;
SET Steps = 0;
WHILE NextEventID <> 0 AND Steps < 1000 DO
  SET EvID = NextEventID;
  SET NextEventID = 0;
  SELECT ChainEventID INTO NextEventID FROM event WHERE EventID=EvID;
  SET Steps = Steps + 1;
END WHILE;
RETURN EvID;
END)SQL";

constexpr char kCampDate[] = R"SQL(CREATE FUNCTION `CampDate`(DayOfCamp INT) RETURNS VARCHAR(32) DETERMINISTIC
BEGIN
DECLARE DateString VARCHAR(32);
SELECT ParamValue FROM db WHERE ParamName='OpenDate' INTO DateString;
RETURN DATE_FORMAT(DATE_ADD(CONVERT(DateString, DATE), INTERVAL DayOfCamp DAY), '%a %c/%e');
END)SQL";

constexpr char kCampDateSQL[] = R"SQL(CREATE FUNCTION `CampDateSQL`(DayOfCamp INT) RETURNS VARCHAR(32) DETERMINISTIC
BEGIN
DECLARE DateString VARCHAR(32);
SELECT ParamValue FROM db WHERE ParamName='OpenDate' INTO DateString;
RETURN DATE_FORMAT(DATE_ADD(CONVERT(DateString, DATE), INTERVAL DayOfCamp DAY), '%Y-%m-%d');
END)SQL";

constexpr char kNextBarcode[] = R"SQL(CREATE FUNCTION `GetNextBarcode`() RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE NextBarCode INT;
SELECT MIN(s1.barcode) + 1 INTO NextBarCode FROM staff s1 LEFT JOIN staff s2 ON s1.barcode + 1 = s2.barcode WHERE s2.barcode IS NULL;
RETURN NextBarCode;
END)SQL";

constexpr char kIsMissing[] = R"SQL(CREATE FUNCTION `IsMissing`(EvID INT, PID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE MissingCount, OutOfCampCount INT;
SELECT COUNT(*) INTO MissingCount FROM missingperson WHERE EventID=EVID AND StaffID=PID AND Resolved<>1;
SELECT COUNT(*) INTO OutOfCampCount FROM outofcamp WHERE StaffID=PID AND InByUserID=0;
IF OutOfCampCount > 0 THEN RETURN 2; END IF;
IF MissingCount > 0 THEN RETURN 1; END IF;
RETURN 0;
END)SQL";

// The time the event's chain covers: one date and period, one date and two
// periods, or two dates with their periods.
constexpr char kEventTimeBlock[] = R"SQL(CREATE FUNCTION `GetEventTimeBlock`(EvID INT) RETURNS VARCHAR(255) READS SQL DATA
BEGIN
DECLARE EventEndID, EventBeginID, TempStorage, OtherDate INT(11);
DECLARE TimeBlock, TempString VARCHAR(255);
SET EventEndID = EventChainLast(EvID);
SET EventBeginID = EventChainFirst(EvID);
SET TimeBlock = '';
SELECT DayOfCamp INTO TempStorage FROM event WHERE EventID=EventBeginID;
SELECT period.Name INTO TempString FROM event INNER JOIN period ON event.PeriodID=period.PeriodID
  WHERE event.EventID=EventBeginID;
IF EventEndID = EventBeginID THEN
  SET TimeBlock = CampDate(TempStorage);
  SET TimeBlock = CONCAT(TimeBlock, ' Period ', TempString);
ELSE
  SELECT DayOfCamp INTO OtherDate FROM event WHERE EventID=EventEndID;
  IF OtherDate = TempStorage THEN
    SET TimeBlock = CampDate(TempStorage);
    SET TimeBlock = CONCAT(TimeBlock, ' Periods ', TempString, ' - ');
    SELECT period.Name INTO TempString FROM event INNER JOIN period ON event.PeriodID=period.PeriodID
      WHERE event.EventID=EventEndID;
    SET TimeBlock = CONCAT(TimeBlock, TempString);
  ELSE
    SET TimeBlock = CONCAT(CampDate(TempStorage), ' Period ', TempString, ' - ');
    SELECT period.Name INTO TempString FROM event INNER JOIN period ON event.PeriodID=period.PeriodID
      WHERE event.EventID=EventEndID;
    SET TimeBlock = CONCAT(TimeBlock, CampDate(OtherDate), ' Period ', TempString);
  END IF;
END IF;
RETURN TimeBlock;
END)SQL";

// The campers of an event with their names, as a result set. The statement is
// put together from numbers only: EvID and the StaffIDs of GetEventCamperList.
constexpr char kEventCamperNames[] = R"SQL(CREATE PROCEDURE `GetEventCamperNames`(EvID INT)
BEGIN
SELECT GetEventCamperList(EvID) INTO @ids;
IF @ids = '' THEN
  SELECT LastName FROM staff WHERE StaffID=0;
ELSE
  SET @query = CONCAT('SELECT staff.StaffID, ',
    'CONCAT(staff.Lastname, '', '', staff.Firstname, IF(staff.Nickname='''','''',CONCAT('' ('',staff.Nickname,'')'')), ',
    ''' '', IFNULL(bunk.Name, '''')) AS PersonName, ',
    'IsMissing(', EvID, ', staff.StaffID) AS Missing, staff.Diet ',
    'FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID ',
    'WHERE staff.StaffID IN (', @ids, ') ORDER BY DisplayOrder, Lastname, Firstname');
  PREPARE sql_query FROM @query;
  EXECUTE sql_query;
  DEALLOCATE PREPARE sql_query;
END IF;
END)SQL";

StoredRoutine Function(const char* name, const char* text)
{
    return StoredRoutine{QLatin1String(name), false, WithCamperBound(text)};
}

// Every routine in the order it is made. A function may call one made later:
// the server looks a called function up when it runs.
std::vector<StoredRoutine> AllRoutines()
{
    std::vector<StoredRoutine> routines = {
        Function("DayOrder", kDayOrder),
        Function("GetBunkCount", kBunkCount),
        Function("GetBunkList", kBunkList),
        Function("GetBunkIDList", kBunkIDList),
        Function("GetStaffIDList", kStaffIDList),
        Function("BunkInstance", kBunkInstance),
        Function("GetChainedCount", kChainedCount),
        Function("GetGoWith", kGoWith),
        Function("GetStaffCount", kStaffCount),
        Function("DayOfCamp", kDayOfCamp),
        Function("GetEventCamperCount", kEventCamperCount),
        Function("GetEventCamperList", kEventCamperList),
    };
    for (StoredRoutine& routine : RatingRoutines()) routines.push_back(std::move(routine));
    for (const StoredRoutine& routine : {
             Function("GetCtktCount", kCtktCount),
             Function("EventChainFirst", kChainFirst),
             Function("EventChainLast", kChainLast),
             Function("CampDate", kCampDate),
             Function("CampDateSQL", kCampDateSQL),
             Function("GetNextBarcode", kNextBarcode),
             Function("IsMissing", kIsMissing),
             Function("GetEventTimeBlock", kEventTimeBlock),
             StoredRoutine{QStringLiteral("GetEventCamperNames"), true, WithCamperBound(kEventCamperNames)},
         }) {
        routines.push_back(routine);
    }
    return routines;
}

}  // namespace

QString WithCamperBound(const char* text)
{
    QString sql = QString::fromLatin1(text);
    sql.replace(QStringLiteral("{Camper}"), QString::number(kFirstCamperType));
    return sql;
}

QStringList RoutineNames(bool procedures)
{
    QStringList names;
    for (const StoredRoutine& routine : AllRoutines())
        if (routine.Procedure == procedures) names << routine.Name;
    return names;
}

bool CreateFunctions(bool silent)
{
    // Each routine is dropped and made in one script; a failure has been shown
    // by the SQL routine and the next routine is made all the same.
    const std::vector<StoredRoutine> routines = AllRoutines();
    qsizetype failed = 0;
    for (const StoredRoutine& routine : routines) {
        const QString drop = QStringLiteral("DROP %1 IF EXISTS `%2`;\r\n")
                                 .arg(routine.Procedure ? QStringLiteral("PROCEDURE") : QStringLiteral("FUNCTION"),
                                      routine.Name);
        if (!Data::SQLExecuteScript(drop + routine.Create)) ++failed;
    }
    if (!silent) {
        if (failed == 0) {
            MessageBox(kIconNote, QStringLiteral("Database Procedures Reset"), QString(), QStringLiteral("OK"),
                       QString(), QString(), 1);
        } else {
            MessageBox(kIconStop,
                       QStringLiteral("Database Procedures not reset: %1 of %2 routines could not be made.")
                           .arg(failed)
                           .arg(routines.size()),
                       QStringLiteral("The database errors were shown before this message. Schedules, checks and "
                                      "reports that call those routines fail until Init Procedures succeeds."),
                       QStringLiteral("OK"), QString(), QString(), 1);
        }
    }
    return failed == 0;
}

}  // namespace BackupRestore
