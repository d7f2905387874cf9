// The views of the database: name lists of people, activity-location names,
// events with their staff, clash keys of locations and campers, medication lists
// and the people of events. Reports, checks and pick lists read them as tables.

#include "schema/BackupRestore.h"

#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/SchemaRoutines.h"

#include <QStringList>

#include <iterator>

namespace BackupRestore {

namespace {

// Turns a table of view names and SELECT texts into scripts and runs them one after another. Most
// entries carry their text whole; medevents and eventpeople are put together from branches joined
// by UNION ALL, and the same builders give callers a plain SELECT with an added condition. The
// order of the table matters, because a view must come after the views it reads:
// overloadedlocations after locationevents, multiplyscheduledcampers after camperallevents,
// medtimes after meds. ViewNames and CreateViews both walk this one table, so a new entry reaches
// both.
struct View {
    // Goes between backticks in the script and is also compared in ViewText to choose a builder,
    // so renaming medevents or eventpeople here needs the same change there.
    const char* Name;
    // Null marks an entry whose text is built at run time. A null that ViewText has no branch for
    // becomes an empty string, and the CREATE statement then ends at "AS" and is refused.
    const char* Select;  // everything after "AS"
};

// The medication columns every branch of medevents selects after the person.
constexpr char kMedEventColumns[] =
    "event.EventID, event.DayOfCamp, event.Week, event.Day, period.`Name` AS PeriodName, "
    "period.DisplayOrder AS PeriodOrder, event.GroupID, period.MedicationTime, staff.StaffID, staff.Firstname, "
    "staff.Lastname, staff.UseNickname, staff.Nickname, staff.BirthDate, staff.StaffType, bunk.`Name` AS Bunkname, "
    "'%1' AS MedTimeInfo, medication.Medication, medication.Dose, medication.Breakfast, medication.Lunch, "
    "medication.Dinner, medication.BedTime, medication.PRN, medication.PRNInfo, medication.StartDate, "
    "medication.EndDate, medication.Notes";

// The three ways of being on an event, for medevents.
constexpr const char* kMedEventSources[] = {
    // campers by camper ticket
    "((((event INNER JOIN period ON event.PeriodID = period.PeriodID) INNER JOIN ctkt ON event.EventID = "
    "ctkt.EventID) INNER JOIN staff ON ctkt.CamperStaffID = staff.StaffID) INNER JOIN medication ON staff.StaffID = "
    "medication.StaffID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID",
    // staff by staff ticket
    "((((event INNER JOIN period ON event.PeriodID = period.PeriodID) INNER JOIN stkt ON event.EventID = "
    "stkt.EventID) INNER JOIN staff ON stkt.StaffID = staff.StaffID) INNER JOIN medication ON staff.StaffID = "
    "medication.StaffID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID",
    // everybody of a bunk that holds a bunk ticket
    "((staff INNER JOIN medication ON staff.StaffID = medication.StaffID) INNER JOIN bunk ON staff.BunkID = "
    "bunk.BunkID) INNER JOIN ((event INNER JOIN period ON event.PeriodID = period.PeriodID) INNER JOIN btkt ON "
    "event.EventID = btkt.EventID) ON bunk.BunkID = btkt.BunkID",
};

// One time of day at which medication is given, as a filter and the label its rows carry. Each
// entry adds one branch for every source in kMedEventSources.
struct MedTime {
    // Tests both sides: the period must be the one for this time, and the medication must be due
    // then. A medication with Lunch and Dinner set gives, for an event whose period has
    // MedicationTime 2, the lunch row only.
    const char* Condition;
    // Lands inside the single quotes around %1 in kMedEventColumns, so a label with an apostrophe
    // would end the SQL string early.
    const char* Info;
};
// The conditions exclude one another through period.MedicationTime, so one source yields at most
// one of these labels for an event and a medication. A period whose MedicationTime is null or
// outside 1 to 4 gives no medevents rows.
constexpr MedTime kMedEventTimes[] = {
    {"period.MedicationTime=1 AND medication.Breakfast<>0", "After Breakfast"},
    {"period.MedicationTime=2 AND medication.Lunch<>0", "After Lunch"},
    {"period.MedicationTime=3 AND medication.Dinner<>0", "After Dinner"},
    {"period.MedicationTime=4 AND medication.Bedtime<>0", "Bedtime"},
};

// The condition, when given, joins each branch's own WHERE.
QString BranchWhere(const QString& own, const QString& eventCondition)
{
    // A null QString counts as empty too; this is the path the views themselves take.
    if (eventCondition.isEmpty()) return own;
    // The brackets hold an OR inside the condition together: A with "B OR C" becomes A AND (B OR
    // C), where A AND B OR C would let in every row that meets C. The branch's own part gets no
    // brackets, so it must stay a plain chain of ANDs.
    return own + QStringLiteral(" AND (") + eventCondition + QLatin1Char(')');
}

// Builds one SELECT for each pair of source and time, 3 x 4 = 12 branches. UNION ALL keeps
// repeats: a camper with a ticket of their own whose bunk also holds a ticket for the same event
// appears twice. Hidden events are not filtered out here, unlike in EventPeopleUnion, so a caller
// who wants them left out must say so in the condition.
QString MedEventsUnion(const QString& eventCondition)
{
    QStringList branches;
    for (const char* source : kMedEventSources) {
        for (const MedTime& time : kMedEventTimes) {
            // The label is filled in before the other pieces are appended, so a percent sign in
            // the condition, as in a LIKE pattern, is never taken for a place marker. All branches
            // share one column list because UNION matches columns by position.
            branches << QStringLiteral("SELECT ") + QString::fromLatin1(kMedEventColumns).arg(QLatin1String(time.Info)) +
                            QStringLiteral(" FROM ") + QLatin1String(source) + QStringLiteral(" WHERE ") +
                            BranchWhere(QLatin1String(time.Condition), eventCondition);
        }
    }
    // The text ends without a semicolon, so it fits after CREATE VIEW ... AS as well as standing
    // alone.
    return branches.join(QStringLiteral("\r\nUNION ALL "));
}

// The three grouping views show DayOfCamp through MIN(): it is the one column
// that their grouping does not fix, and a bare column there is refused where
// the session's sql_mode holds ONLY_FULL_GROUP_BY (MySQL's default). New
// databases and the upgrade make the views before the connection takes that
// mode off. multiplyscheduledcampers also groups by the person and the time
// that its key is made of, which gives the same groups as the key alone.
const View kViews[] = {
    {"staffnames1",
     "SELECT `staff`.`StaffID` AS `StaffID`,`staff`.`Pname` AS `Pname`,`staff`.`StaffType` AS `StaffType`,"
     "concat(`staff`.`Lastname`,`staff`.`Firstname`) AS `Sort` FROM `staff` WHERE (`staff`.`UseNickname` = 0) "
     "UNION ALL SELECT `staff`.`StaffID` AS `StaffID`,`staff`.`Nickname` AS `PName`,`staff`.`StaffType` AS "
     "`StaffType`,`staff`.`Nickname` AS `Sort` FROM `staff` WHERE (`staff`.`UseNickname` <> 0)"},
    {"staffnames2",
     "SELECT `staff`.*,concat(`staff`.`Lastname`,', ',`staff`.`Firstname`) AS `DisplayName`,'0' AS `NicknameUsed` "
     "FROM `staff` UNION ALL SELECT `staff`.*,concat(`staff`.`Nickname`,' (',`staff`.`Lastname`,', ',"
     "`staff`.`Firstname`,')') AS `DisplayName`,'1' AS `NicknameUsed` FROM `staff` WHERE (`staff`.`UseNickname` <> 0)"},
    {"staffnames2first",
     "SELECT `staff`.*,concat(`staff`.`Firstname`,' ',`staff`.`Lastname`) AS `DisplayName`,'0' AS `NicknameUsed` "
     "FROM `staff` UNION ALL SELECT `staff`.*,concat(`staff`.`Nickname`,' (',`staff`.`Firstname`,' ',"
     "`staff`.`Lastname`,')') AS `DisplayName`,'1' AS `NicknameUsed` FROM `staff` WHERE (`staff`.`UseNickname` <> 0)"},
    {"staffnamesunit",
     "SELECT `staff`.*,CONCAT(`staff`.`Lastname`,', ',`staff`.`Firstname`, ' ', COALESCE(unit.Name, ''), ' ', "
     "COALESCE(bunk.Name, '')) AS `DisplayName`,'0' AS `NicknameUsed`,unit.DisplayOrder AS `UnitDisplayOrder`,"
     "bunk.DisplayOrder AS `BunkDisplayOrder` FROM (`staff` INNER Join `unit` ON staff.UnitID=unit.UnitID) "
     "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID"},
    {"actactloc",
     "SELECT actloc.ActLocID, concat(act.Name, ' ', actloc.Name) AS Name, act.SelectWithAll FROM act INNER JOIN "
     "actloc ON act.ActID=actloc.ActID"},
    {"eventstaff", "SELECT event.*, stkt.StaffID FROM event INNER JOIN stkt ON event.EventID=stkt.EventID"},
    {"firstevents",
     "SELECT * FROM event WHERE EventID NOT IN (SELECT ChainEventID FROM event WHERE ChainEventID Is Not Null)"},
    {"camperscheduledevents",
     "SELECT staff.StaffID AS CamperStaffID, event.EventID AS SignupEventID, event.DayOfCamp, event.Week, event.Day, "
     "event.PeriodID, act.`Name` AS SignupActName, etype.`Name` AS SignupEventType, event_1.EventID AS "
     "ScheduledEventID, act_1.ActID AS ScheduledActID, act_1.`Name` AS ScheduledActName, staff.BunkID, "
     "staff.UnitID, staff.Lastname, staff.Firstname, "
     "CONCAT('C',staff.StaffID,'W',event.Week,'D',event.Day,'P',event.PeriodID) AS CamperKey "
     "FROM staff JOIN ((event JOIN act ON event.ActID=act.ActID) JOIN btkt ON event.EventID=btkt.EventID) ON "
     "staff.BunkID=btkt.BunkID JOIN etype on((`event`.`ETypeID` = `etype`.`ETypeID`)) join `ctkt` "
     "on((`staff`.`StaffID` = `ctkt`.`CamperStaffID`)) join `event` `event_1` on(((`event`.`PeriodID` = "
     "`event_1`.`PeriodID`) and (`event`.`DayOfCamp` = `event_1`.`DayOfCamp`) and (`ctkt`.`EventID` = "
     "`event_1`.`EventID`))) join `act` `act_1` on((`event_1`.`ActID` = `act_1`.`ActID`)) "
     "WHERE etype.CamperSignup=1 AND event.HiddenEvent=0 AND event_1.HiddenEvent=0"},
    {"camperallevents",
     "SELECT ctkt.CtktID, ctkt.CamperStaffID, ctkt.EventID, event.DayOfCamp, event.Week, event.Day, event.PeriodID, "
     "CONCAT('C',ctkt.CamperStaffID,'W',event.Week,'D',event.Day,'P',event.PeriodID) AS CamperKey "
     "FROM ctkt INNER JOIN event ON ctkt.EventID = event.EventID WHERE ((ctkt.Hidden=0) AND (event.HiddenEvent=0)) "
     "UNION ALL SELECT stkt.StktID, stkt.StaffID, stkt.EventID, event.DayOfCamp, event.Week, event.Day, "
     "event.PeriodID, CONCAT('C',stkt.StaffID,'W',event.Week,'D',event.Day,'P',event.PeriodID) AS CamperKey "
     "FROM stkt INNER JOIN event ON stkt.EventID = event.EventID WHERE event.HiddenEvent=0"},
    {"areaevents",
     "SELECT event.EventID, event.DayOfCamp, event.Week, event.Day, event.PeriodID, loc.LocID, loc.AreaID FROM "
     "(event INNER JOIN actloc ON event.ActLocID = actloc.ActLocID) INNER JOIN loc ON actloc.LocID = loc.LocID "
     "WHERE event.HiddenEvent=0"},
    {"locationevents",
     "SELECT event.EventID, loc.LocID, etype.NoStaffRequired, event.Week, event.DayOfCamp, "
     "CONCAT('L',loc.LocID,'W',event.Week,'D',event.Day,'P',event.PeriodID) AS LocTime FROM ((event INNER JOIN "
     "actloc ON event.ActLocID = actloc.ActLocID) INNER JOIN loc ON actloc.LocID = loc.LocID) LEFT JOIN etype ON "
     "event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 AND loc.MultipleEvents=0"},
    {"overloadedlocations",
     "SELECT Week, MIN(DayOfCamp) AS DayOfCamp, LocID, LocTime, Count(LocTime) AS Cnt FROM locationevents "
     "WHERE (NoStaffRequired=0 AND NoStaffRequired Is Not Null) GROUP BY LocTime, Week, LocID HAVING Cnt>1"},
    {"overloadedlocationsnostaff",
     "SELECT Week, MIN(DayOfCamp) AS DayOfCamp, LocID, LocTime, Count(LocTime) AS Cnt FROM locationevents "
     "WHERE (NoStaffRequired<>0 AND NoStaffRequired Is Not Null) GROUP BY LocTime, Week, LocID HAVING Cnt>1"},
    {"multiplyscheduledcampers",
     "SELECT CamperStaffID, MIN(DayOfCamp) AS DayOfCamp, Week, Day, PeriodID, Count(CamperKey) AS Cnt FROM "
     "camperallevents GROUP BY CamperKey, CamperStaffID, Week, Day, PeriodID HAVING Cnt>1"},
    {"meds",
     "SELECT medication.MedID, medication.StaffID, medication.Medication, medication.Dose, medication.Breakfast, "
     "medication.Lunch, medication.Dinner, medication.BedTime, medication.PRN, medication.PRNInfo, "
     "medication.StartDate AS MedStartDate, medication.EndDate AS MedEndDate, medication.Notes, staff.Active, "
     "staff.StaffType, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, staff.StartDate, "
     "staff.EndDate, staff.BirthDate, unit.UnitID, unit.`Name` AS UnitName, bunk.BunkID, bunk.`Name` AS BunkName, "
     "bunk.DisplayOrder AS BunkDisplayOrder FROM ((medication INNER JOIN staff ON medication.StaffID = "
     "staff.StaffID) LEFT JOIN unit ON staff.UnitID = unit.UnitID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID"},
    {"medtimes",
     "SELECT *, 1 AS MedTimeSort, 'After Breakfast' AS MedTimeInfo FROM meds WHERE Breakfast<>0 "
     "UNION ALL SELECT *, 2 AS MedTimeSort, 'After Lunch' AS MedTimeInfo FROM meds WHERE Lunch<>0 "
     "UNION ALL SELECT *, 3 AS MedTimeSort, 'After Dinner' AS MedTimeInfo FROM meds WHERE Dinner<>0 "
     "UNION ALL SELECT *, 4 AS MedTimeSort, 'Before Bedtime' AS MedTimeInfo FROM meds WHERE Bedtime<>0"},
    {"medevents", nullptr},  // built by MedEventsUnion
    {"eventpeople", nullptr},  // built by EventPeopleUnion
    {"skills",
     "SELECT ActID, StaffID, Level, Interest, Permission, 0 AS AltSkillActID, '' AS AltSkillActAbbrev, '' AS "
     "AltSkillActName FROM skill UNION ALL SELECT act.ActID, skill.StaffID, skill.Level, skill.Interest, "
     "skill.Permission, act_a.ActID AS AltSkillActID, act_a.Abbrev AS AltSkillActAbbrev, act_a.Name AS "
     "AltSkillActName FROM (act INNER JOIN skill ON act.AltSkillActID = skill.ActID) INNER JOIN act AS act_a ON "
     "skill.ActID = act_a.ActID"},
    {"eventsbygroup",
     "SELECT * FROM event WHERE (EventID IN (SELECT Min(EventID) FROM event WHERE GroupID<>0 GROUP BY GroupID) ) OR "
     "event.GroupID=0"},
};

// Gathers the people of an event by camper ticket, by staff ticket and by bunk ticket, leaving out
// hidden events in all three. The bunk branch takes campers only: with the bound at 10, a
// StaffType of 9 in the bunk is left out and 10 is kept. A hidden camper ticket drops the person
// from the first branch alone; a bunk ticket still brings them in. Somebody reached by two routes
// is listed twice.
QString EventPeopleUnion(const QString& eventCondition)
{
    // Used by all three branches, so that their columns agree in number and order; a column added
    // here must exist in the joins of each.
    const QString columns = QStringLiteral(
        "SELECT event.EventID, event.GroupID, event.GenderCamper AS EventGender, staff.StaffID, staff.StaffType, "
        "staff.Gender AS StaffGender, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, "
        "staff.BirthDate, bunk.`Name` AS Bunkname FROM ");
    // The two ticket branches use LEFT JOIN for the bunk, so people without a bunk stay in with a
    // null Bunkname. The third finds its people through the bunk and cannot have that case.
    return columns +
           QStringLiteral("((event  INNER JOIN ctkt ON event.EventID = ctkt.EventID) INNER JOIN staff ON "
                          "ctkt.CamperStaffID = staff.StaffID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID "
                          "WHERE ") +
           BranchWhere(QStringLiteral("event.HiddenEvent=0 AND ctkt.Hidden=0"), eventCondition) +
           QStringLiteral("\r\nUNION ALL ") + columns +
           QStringLiteral("((event  INNER JOIN stkt ON event.EventID = stkt.EventID) INNER JOIN staff ON "
                          "stkt.StaffID = staff.StaffID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID "
                          "WHERE ") +
           BranchWhere(QStringLiteral("event.HiddenEvent=0"), eventCondition) + QStringLiteral("\r\nUNION ALL ") +
           columns +
           QStringLiteral("(((event  INNER JOIN btkt ON event.EventID = btkt.EventID) INNER JOIN bunk ON btkt.BunkID "
                          "= bunk.BunkID) INNER JOIN staff ON bunk.BunkID = staff.BunkID) WHERE ") +
           BranchWhere(QStringLiteral("event.HiddenEvent=0 AND staff.StaffType>=") + QString::number(kFirstCamperType),
                       eventCondition);
}

// Gives two statements in one text, which is why CreateViews runs it as a script and not as a
// single statement.
QString ViewText(const View& view)
{
    const QString name = QLatin1String(view.Name);
    QString select;
    // The empty condition makes the stored view cover every event. The name alone is put through
    // arg() below and the SELECT is appended afterwards, so percent signs in a SELECT stay as
    // written.
    if (name == QLatin1String("medevents")) select = MedEventsUnion(QString());
    else if (name == QLatin1String("eventpeople")) select = EventPeopleUnion(QString());
    else select = QLatin1String(view.Select);
    // The DROP removes a table that bears the view's name; over a view it only
    // leaves a note.
    return QStringLiteral("DROP TABLE IF EXISTS `%1`;\r\nCREATE OR REPLACE VIEW `%1` AS ").arg(name) + select;
}

}  // namespace

// Only returns text and runs nothing. The condition is copied into all twelve branches, so it may
// name only tables that each of them joins: event, period, staff, medication and bunk. Naming
// ctkt, stkt or btkt breaks the branches without that table.
QString MedEventsSelect(const QString& eventCondition) { return MedEventsUnion(eventCondition); }

// Here the tables common to all branches are event, staff and bunk. A condition such as
// event.EventID=5 narrows each branch before the rows are put together.
QString EventPeopleSelect(const QString& eventCondition) { return EventPeopleUnion(eventCondition); }

// The names come in the order of creation, so a view stands after those it reads.
QStringList ViewNames()
{
    QStringList names;
    for (const View& view : kViews) names << QLatin1String(view.Name);
    return names;
}

// True only when every view was made. It can be run again over existing views, since each script
// replaces what is there.
bool CreateViews(bool silent)
{
    // Each view is made whatever became of the one before; a failure has been
    // shown by the SQL routine. A later view that reads a failed one fails too.
    int failed = 0;
    for (const View& view : kViews) {
        // Counts views, not statements. If locationevents alone is at fault in a database without
        // views, both overloaded location views fail with it and the count is 3.
        if (!Data::SQLExecuteScript(ViewText(view))) ++failed;
    }
    // Silent holds back only this closing message, not the errors of single views. The upgrade
    // passes true because it reports failed rebuilds itself.
    if (!silent) {
        if (failed == 0) {
            MessageBox(kIconNote, QStringLiteral("Database Views Reset"), QString(), QStringLiteral("OK"), QString(),
                       QString(), 1);
        } else {
            // The total is taken from the table, so the message stays right when views are added.
            MessageBox(kIconStop,
                       QStringLiteral("Database Views not reset: %1 of %2 views could not be made.")
                           .arg(failed)
                           .arg(std::size(kViews)),
                       QStringLiteral("The database errors were shown before this message. Reports and checks "
                                      "that read those views fail until Init Views succeeds."),
                       QStringLiteral("OK"), QString(), QString(), 1);
        }
    }
    // The same answer with or without the message; on false the upgrade keeps the view rebuild
    // pending.
    return failed == 0;
}

}  // namespace BackupRestore
