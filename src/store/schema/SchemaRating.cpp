// The stored functions that rate an event: GetEventQuality runs the checks once
// per event and keeps level and reason in the cache table evq until the event
// operations delete the row; GetEventQualityInfo returns the reason; three
// helpers count the campers of an event by gender.

#include "schema/SchemaRoutines.h"

namespace BackupRestore {

namespace {

// Which genders are on the event: -1 somebody without a gender, 1 boys only,
// 2 girls only, 3 both or nobody. Visible tickets of active campers, and the
// event's bunks by their own gender.
constexpr char kEventCamperGender[] = R"SQL(CREATE FUNCTION `GetEventCamperGender`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE MaleCount, FemaleCount, UnspecifiedCount, MaleBunks, FemaleBunks, UnspecifiedBunks INT(11);
SELECT COUNT(CASE WHEN staff.Gender=1 THEN 1 END), COUNT(CASE WHEN staff.Gender=2 THEN 1 END), COUNT(CASE WHEN staff.Gender=0 THEN 1 END)
  INTO MaleCount, FemaleCount, UnspecifiedCount
  FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID
  WHERE EventID=EvID AND ctkt.Hidden=0 AND staff.Active<>0 AND staff.StaffType>={Camper};
SELECT COUNT(CASE WHEN bunk.Gender=1 THEN 1 END), COUNT(CASE WHEN bunk.Gender=2 THEN 1 END), COUNT(CASE WHEN bunk.Gender=0 THEN 1 END)
  INTO MaleBunks, FemaleBunks, UnspecifiedBunks
  FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID
  WHERE EventID=EvID;
IF UnspecifiedCount + UnspecifiedBunks > 0 THEN RETURN -1; END IF;
IF (MaleCount + MaleBunks > 0) AND (FemaleCount + FemaleBunks = 0) THEN RETURN 1; END IF;
IF (FemaleCount + FemaleBunks > 0) AND (MaleCount + MaleBunks = 0) THEN RETURN 2; END IF;
RETURN 3;
END)SQL";

// The count comes from ticket rows alone: a ticket counts when it is not hidden and its holder is
// active, has gender 1 and has a StaffType at or above the number put in for {Camper}. Bunks of
// the event add nothing here, unlike in GetEventCamperGender. COUNT gives 0 rather than NULL when
// nothing matches, so the result is never negative, and GetEventQuality relies on that: it uses -1
// to mean "not counted yet". With ActMinGender 3, 2 boys and 5 girls give level 1 and 'Not enough
// boys'; with 0 boys and 5 girls the minimum is not applied, because both counts must be above 0.
constexpr char kEventMaleCamperCount[] = R"SQL(CREATE FUNCTION `GetEventMaleCamperCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE MaleCount INT(11);
SELECT COUNT(CtktID) INTO MaleCount FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID
  WHERE EventID=EvID AND ctkt.Hidden=0 AND staff.Active<>0 AND staff.Gender=1 AND staff.StaffType>={Camper};
RETURN MaleCount;
END)SQL";

// This is the counterpart of GetEventMaleCamperCount, differing only in gender 2, and the two
// filters have to stay alike because GetEventQuality compares both results with the same minimum.
// It calls the two together and tests only MaleCamperCount for -1, so one must not be fetched
// without the other. The activity's minimum is checked first, and the event type's minimum then
// reuses the counts if they were already taken. With ActMinGender 4, 6 boys and 3 girls, the boys
// pass, 3 < 4 holds for the girls, and the event gets level 1 with 'Not enough girls'.
constexpr char kEventFemaleCamperCount[] = R"SQL(CREATE FUNCTION `GetEventFemaleCamperCount`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE FemaleCount INT(11);
SELECT COUNT(CtktID) INTO FemaleCount FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID
  WHERE EventID=EvID AND ctkt.Hidden=0 AND staff.Active<>0 AND staff.Gender=2 AND staff.StaffType>={Camper};
RETURN FemaleCount;
END)SQL";

// The checks run in a fixed order; the first that fires stores its level and
// reason and returns. The store tolerates a row that another session stored
// for the same event in the meantime: that caller keeps its own level, the row
// keeps the first one. Reasons are cut to the width of evq.Info.
// The bunk words are read from db when a reason needs them, so the reasons
// always name the camp's current words, whatever they contain. The "no bunks"
// reason makes the singular word plural by the English rule of Plural: "es"
// after s, x, z, ch and sh, "ies" for a final y, else "s", letters compared
// without case but byte for byte otherwise (a Swedish collation would take "ü"
// for "y").
constexpr char kEventQuality[] = R"SQL(CREATE FUNCTION `GetEventQuality`(EvID INT) RETURNS INT(11) READS SQL DATA
BEGIN
DECLARE EventQuality, NoStaffRequired, StaffCount, StaffRatio, StaffCountSkilled, StaffCountSkilledAlt, ItemCount, CamperCount, MaleCamperCount, FemaleCamperCount, MaxCampersHardLimit, EventCamperGender, ActMinGender, ETypeMinGender INT(11);
DECLARE EventActID, SameGenderStaff, EventGender, MaxCampers, MaxBunks, MinStaff, MinSkillLevel, MinSkilledStaff, CamperSignup, BunkCount INT(11);
DECLARE Words VARCHAR(100);
SET MaleCamperCount = -1; SET FemaleCamperCount = -1;
BEGIN
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET EventQuality = -1;
  SELECT EvQuality INTO EventQuality FROM evq WHERE EventID=EvID;
  IF EventQuality >= 0 THEN RETURN EventQuality; END IF;
END;
SELECT event.ActID, act.SameGenderStaff, event.GenderCamper, event.MaxCampers, act.MaxCampersHardLimit, act.MaxBunks,
       act.MinStaff, act.MinSkilledStaff, act.StaffRatio, act.SkillReq, act.MinGenderMixedCampers, etype.MinGenderMixedCampers,
       COALESCE(etype.NoStaffRequired,0), COALESCE(etype.CamperSignup,0),
       (SELECT COUNT(*) FROM btkt WHERE btkt.EventID=event.EventID)
  INTO EventActID, SameGenderStaff, EventGender, MaxCampers, MaxCampersHardLimit, MaxBunks,
       MinStaff, MinSkilledStaff, StaffRatio, MinSkillLevel, ActMinGender, ETypeMinGender,
       NoStaffRequired, CamperSignup, BunkCount
  FROM (event INNER JOIN act ON event.ActID=act.ActID) LEFT JOIN etype ON event.ETypeID = etype.ETypeID
  WHERE EventID=EvID;
IF BunkCount > MaxBunks THEN
  SET Words = COALESCE((SELECT ParamValue FROM db WHERE ParamName='BunkWordPlural' ORDER BY ID LIMIT 1), '');
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, LEFT(CONCAT('Too many ', Words, ' for Activity'), 100))
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 0;
END IF;
IF NoStaffRequired <> 0 THEN
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 2, 'No staff required for Event Type')
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 2;
END IF;
IF MinStaff = 0 THEN
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 2, 'No staff required for Activity')
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 2;
END IF;
IF BunkCount = 0 AND CamperSignup = 0 THEN
  SET Words = COALESCE((SELECT ParamValue FROM db WHERE ParamName='BunkWord' ORDER BY ID LIMIT 1), '');
  SET Words = CASE
    WHEN CAST(LOWER(RIGHT(Words, 2)) AS BINARY) IN ('ch', 'sh')
      OR CAST(LOWER(RIGHT(Words, 1)) AS BINARY) IN ('s', 'x', 'z') THEN CONCAT(Words, 'es')
    WHEN CAST(LOWER(RIGHT(Words, 1)) AS BINARY) = 'y' THEN CONCAT(LEFT(Words, CHAR_LENGTH(Words) - 1), 'ies')
    ELSE CONCAT(Words, 's') END;
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 2, LEFT(CONCAT('No ', Words, ' and not a signup'), 100))
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 2;
END IF;
SELECT COUNT(StktID) INTO StaffCount FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID
  WHERE EventID=EvID AND staff.StaffType<{Camper};
IF StaffCount < MinStaff THEN
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, CONCAT('Requires ', MinStaff, ' staff, found ', StaffCount))
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 0;
END IF;
IF EventGender <> 0 THEN
  SELECT COUNT(CtktID) INTO ItemCount FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID
    WHERE EventID=EvID AND staff.Gender<>EventGender;
  IF ItemCount > 0 THEN
    INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, 'Camper(s) incorrect gender for event')
      ON DUPLICATE KEY UPDATE EventID=EventID;
    RETURN 0;
  END IF;
  SELECT COUNT(BtktID) INTO ItemCount FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID
    WHERE EventID=EvID AND bunk.Gender<>EventGender;
  IF ItemCount > 0 THEN
    INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, 'Camper(s) incorrect gender for event')
      ON DUPLICATE KEY UPDATE EventID=EventID;
    RETURN 0;
  END IF;
END IF;
IF SameGenderStaff <> 0 THEN
  SELECT GetEventCamperGender(EvID) INTO EventCamperGender;
  IF EventCamperGender = -1 THEN
    INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, 'Camper(s) gender not specified')
      ON DUPLICATE KEY UPDATE EventID=EventID;
    RETURN 0;
  END IF;
  IF EventCamperGender = 1 OR EventCamperGender = 3 THEN
    SELECT COUNT(StktID) INTO ItemCount FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID
      WHERE EventID=EvID AND staff.active<>0 AND staff.Gender=1 AND staff.StaffType<{Camper};
    IF ItemCount < 1 THEN
      INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, 'At least 1 male staff required')
        ON DUPLICATE KEY UPDATE EventID=EventID;
      RETURN 0;
    END IF;
  END IF;
  IF EventCamperGender = 2 OR EventCamperGender = 3 THEN
    SELECT COUNT(StktID) INTO ItemCount FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID
      WHERE EventID=EvID AND staff.active<>0 AND staff.Gender=2 AND staff.StaffType<{Camper};
    IF ItemCount < 1 THEN
      INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, 'At least 1 female staff required')
        ON DUPLICATE KEY UPDATE EventID=EventID;
      RETURN 0;
    END IF;
  END IF;
END IF;
SELECT GetEventCamperCount(EvID) INTO CamperCount;
IF MaxCampersHardLimit <> 0 AND CamperCount > MaxCampers THEN
  INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 0, CONCAT('Too many campers ', CamperCount, '/', MaxCampers))
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 0;
END IF;
IF EventGender = 3 OR EventGender = 0 THEN
  IF ActMinGender > 1 THEN
    IF MaleCamperCount = -1 THEN
      SET MaleCamperCount = GetEventMaleCamperCount(EvID);
      SET FemaleCamperCount = GetEventFemaleCamperCount(EvID);
    END IF;
    IF MaleCamperCount > 0 AND FemaleCamperCount > 0 THEN
      IF MaleCamperCount < ActMinGender THEN
        INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 1, 'Not enough boys')
          ON DUPLICATE KEY UPDATE EventID=EventID;
        RETURN 1;
      END IF;
      IF FemaleCamperCount < ActMinGender THEN
        INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 1, 'Not enough girls')
          ON DUPLICATE KEY UPDATE EventID=EventID;
        RETURN 1;
      END IF;
    END IF;
  END IF;
  IF ETypeMinGender > 1 THEN
    IF MaleCamperCount = -1 THEN
      SET MaleCamperCount = GetEventMaleCamperCount(EvID);
      SET FemaleCamperCount = GetEventFemaleCamperCount(EvID);
    END IF;
    IF MaleCamperCount > 0 AND FemaleCamperCount > 0 THEN
      IF MaleCamperCount < ETypeMinGender THEN
        INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 1, 'Not enough boys')
          ON DUPLICATE KEY UPDATE EventID=EventID;
        RETURN 1;
      END IF;
      IF FemaleCamperCount < ETypeMinGender THEN
        INSERT INTO evq (EventID, EvQuality, Info) VALUES (EvID, 1, 'Not enough girls')
          ON DUPLICATE KEY UPDATE EventID=EventID;
        RETURN 1;
      END IF;
    END IF;
  END IF;
END IF;
IF MinSkillLevel > 0 THEN
  SELECT COUNT(DISTINCT stkt.StktID) INTO StaffCountSkilled
    FROM ((event INNER JOIN stkt ON event.EventID=stkt.EventID) INNER JOIN staff ON stkt.StaffID=staff.StaffID)
    INNER JOIN skill ON (event.ActID = skill.ActID) AND (staff.StaffID = skill.StaffID)
    WHERE event.EventID=EvID AND staff.StaffType<{Camper} AND skill.Level>=MinSkillLevel;
  SELECT COUNT(DISTINCT stkt.StktID) INTO StaffCountSkilledAlt
    FROM (((event INNER JOIN stkt ON event.EventID=stkt.EventID) INNER JOIN staff ON stkt.StaffID=staff.StaffID)
    INNER JOIN skill ON staff.StaffID = skill.StaffID)
    INNER JOIN act ON (act.AltSkillActID = skill.ActID) AND (event.ActID = act.ActID)
    WHERE event.EventID=EvID AND staff.StaffType<{Camper} AND skill.Level>=MinSkillLevel;
  IF StaffCountSkilled + StaffCountSkilledAlt < MinSkilledStaff THEN
    INSERT INTO evq (EventID, EvQuality, Info)
      VALUES (EvID, 0, CONCAT(MinSkilledStaff, ' skilled staff required, found ', StaffCountSkilled, ' and ',
                              StaffCountSkilledAlt, ' alternate skill'))
      ON DUPLICATE KEY UPDATE EventID=EventID;
    RETURN 0;
  END IF;
END IF;
IF StaffCount * StaffRatio < CamperCount THEN
  INSERT INTO evq (EventID, EvQuality, Info)
    VALUES (EvID, 1, CONCAT('Staff/camper ratio is 1/', StaffRatio, ', found ', StaffCount, ' staff for ', CamperCount,
                            ' campers'))
    ON DUPLICATE KEY UPDATE EventID=EventID;
  RETURN 1;
END IF;
INSERT INTO evq (EventID, EvQuality) VALUES (EvID, 2) ON DUPLICATE KEY UPDATE EventID=EventID;
RETURN 2;
END)SQL";

// The cached reason, rating the event first when it has no row yet; NULL for
// an event that passed every check.
constexpr char kEventQualityInfo[] = R"SQL(CREATE FUNCTION `GetEventQualityInfo`(EvID INT) RETURNS VARCHAR(100) READS SQL DATA
BEGIN
DECLARE EventQuality INT(11);
DECLARE QualityInfo VARCHAR(100);
BEGIN
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET QualityInfo = '*';
  SELECT Info INTO QualityInfo FROM evq WHERE EventID=EvID;
  IF QualityInfo <> '*' THEN RETURN QualityInfo; END IF;
END;
SELECT GetEventQuality(EvID) INTO EventQuality;
SELECT Info INTO QualityInfo FROM evq WHERE EventID=EvID;
RETURN QualityInfo;
END)SQL";

}  // namespace

// Hands the rating functions to AllRoutines, which places them between GetEventCamperList and
// GetCtktCount; CreateFunctions then drops and makes them with the rest, and RoutineNames(false)
// lists them. An edited SQL text therefore takes effect in a database only once CreateFunctions
// has run against it. The vector is returned by value and built anew on each call, so the caller
// may move the entries out, as AllRoutines does. A function whose text is defined above but has no
// entry here is neither made nor listed.
std::vector<StoredRoutine> RatingRoutines()
{
    // The name in each entry must equal the one inside its CREATE text: the DROP statement is
    // built from the entry, while the CREATE uses the text, so a mismatch would leave the existing
    // function in place and make the next CREATE fail. The false marks a function; true would
    // produce DROP PROCEDURE and move the name to the other list of RoutineNames. WithCamperBound
    // puts the number kFirstCamperType in for each {Camper}, which is not valid SQL as it stands;
    // GetEventQualityInfo has no such mark and passes through unchanged. The texts are read as
    // Latin-1, so they should keep to plain ASCII.
    return {
        {QStringLiteral("GetEventCamperGender"), false, WithCamperBound(kEventCamperGender)},
        {QStringLiteral("GetEventMaleCamperCount"), false, WithCamperBound(kEventMaleCamperCount)},
        {QStringLiteral("GetEventFemaleCamperCount"), false, WithCamperBound(kEventFemaleCamperCount)},
        {QStringLiteral("GetEventQuality"), false, WithCamperBound(kEventQuality)},
        {QStringLiteral("GetEventQualityInfo"), false, WithCamperBound(kEventQualityInfo)},
    };
}

}  // namespace BackupRestore
