// The upgrade steps from version 28 on.

#include "schema/UpgradeSteps.h"

#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "schema/BackupRestore.h"

#include <QLoggingCategory>

namespace Data::Upgrade {

namespace {

// The key conversion reports each table on the system's debug output, outside
// the program's own trace window.
Q_LOGGING_CATEGORY(lcUpgrade, "brellwick.upgrade")

const QString kDaysOfCampReminder = QStringLiteral("Reminder - After this upgrade you need to fix the 'days of camp'.");

// The event-quality cache in its current layout. The cache is rebuilt as
// events are rated, so replacing it loses nothing.
bool CurrentEventQualityCache(StepContext& s)
{
    // The column Info tells the layouts apart: the table made by Step27 lacks it. If evq does not
    // exist at all, the answer is also no, and the table is made below.
    bool current = false;
    if (!s.ColumnExists(QStringLiteral("evq"), QStringLiteral("Info"), current)) return false;
    // IF EXISTS covers the case without a table. If the DROP works and the CREATE fails, the next
    // run finds no Info column and comes back to this path.
    return current ||
           (s.Execute(QStringLiteral("DROP TABLE IF EXISTS `evq`;")) &&
            s.Execute(QStringLiteral("CREATE TABLE `evq` (`EventID` INT NOT NULL, `EvQuality` INT NOT NULL, `Info` "
                                     "varchar(100) DEFAULT NULL, PRIMARY KEY (`EventID`)) ENGINE=MEMORY DEFAULT "
                                     "CHARSET=utf8;")));
}

// A column that takes its first values from another column: added as
// nullable, filled where it is still empty, then made NOT NULL.
bool AddFilledColumn(StepContext& s, const QString& table, const QString& column, const QString& add,
                     const QString& fill, const QString& notNull)
{
    // The order matters. Existing rows hold NULL right after the column is added, so NOT NULL can
    // be set only once the fill has given them values. On a repeated run the column is found, the
    // fill matches only rows that are still NULL, and the last statement states the same
    // definition again, so a run that stopped between any two of these calls is completed. The
    // fill must limit itself to NULL rows, or it would overwrite values entered since.
    return s.AddColumn(table, column, add) && s.Execute(fill) && s.Execute(notNull);
}

bool Step28(StepContext& s)
{
    // The table future goes without its rows being copied into the new table. Both calls can be
    // repeated, the first through IF EXISTS and the second because CreateTable skips a table that
    // exists.
    return s.Execute(QStringLiteral("DROP TABLE IF EXISTS `future`;")) && s.CreateTable(ItemType::OutOfCamp);
}

bool Step29(StepContext& s)
{
    // Adding the column fills it with 0, and the UPDATE then makes each event type its own parent:
    // type 7 gets ParentETypeID 7.
    return s.AddColumn(QStringLiteral("etype"), QStringLiteral("ParentETypeID"),
                       QStringLiteral("ALTER TABLE `etype` ADD COLUMN `ParentETypeID` INTEGER UNSIGNED NOT NULL AFTER "
                                      "`NoStaffRequired`;")) &&
           s.AddIndex(QStringLiteral("etype"), QStringLiteral("ParentETypeID"), {QStringLiteral("ParentETypeID")},
                      QStringLiteral("ALTER TABLE `etype` ADD INDEX ParentETypeID(ParentETypeID);")) &&
           s.Execute(QStringLiteral("UPDATE `etype` SET ParentETypeID=ETypeID;"));
}

// Needed even right after Step27, which creates evq without the column Info.
bool Step30(StepContext& s) { return CurrentEventQualityCache(s); }

bool Step31(StepContext& s)
{
    // The plurals of the terminology words; a word that is not there has no plural.
    for (const auto& [word, plural] : {std::pair{"BunkWord", "BunkWordPlural"}, std::pair{"UnitWord", "UnitWordPlural"}}) {
        bool failed = false;
        // An empty result has two meanings, and failed separates them: a query that went wrong
        // ends the step, while a word that was never stored is passed over.
        const auto value = FindDBParam(QLatin1String(word), &failed);
        if (failed) return false;
        // The plural is the stored word with an "s" added, so "Cabin" gives "Cabins".
        if (value && !s.SetParam(QLatin1String(plural), *value + QLatin1Char('s'))) return false;
    }
    // Several of these statements add more than one column and are guarded by the first:
    // SignupStyle stands for SignupDescription and SignupDisplayOrder, and SignupDescID for Notes.
    // SignupName takes its first values from Name, so it goes through AddFilledColumn. Step39
    // later places NameOnSchedules after it.
    return s.CreateTable(ItemType::SignupDesc) && s.CreateTable(ItemType::SignupUnit) &&
           s.AddColumn(QStringLiteral("etype"), QStringLiteral("SignupStyle"),
                       QStringLiteral("ALTER TABLE `etype` ADD COLUMN `SignupStyle` INT UNSIGNED Not NULL DEFAULT 0 "
                                      "AFTER `ParentETypeID`, ADD COLUMN `SignupDescription` VARCHAR(50) Not NULL "
                                      "AFTER SignupStyle, ADD COLUMN `SignupDisplayOrder` INT UNSIGNED Not NULL "
                                      "DEFAULT 0 AFTER `SignupDescription`;")) &&
           s.AddColumn(QStringLiteral("event"), QStringLiteral("SignupDescID"),
                       QStringLiteral("ALTER TABLE `event` ADD COLUMN `SignupDescID` INT NOT NULL DEFAULT 0 AFTER "
                                      "`Barcode`, ADD COLUMN `Notes` VARCHAR(150) NOT NULL AFTER `Custom`;")) &&
           AddFilledColumn(s, QStringLiteral("act"), QStringLiteral("SignupName"),
                           QStringLiteral("ALTER TABLE `act` ADD COLUMN `SignupName` VarChar(20) AFTER `Name`;"),
                           QStringLiteral("UPDATE `act` SET `SignupName`=`Name` WHERE `SignupName` IS NULL;"),
                           QStringLiteral("ALTER TABLE `act` CHANGE COLUMN `SignupName` `SignupName` VarChar(20) NOT "
                                          "NULL;")) &&
           s.AddColumn(QStringLiteral("staff"), QStringLiteral("SignupComplete"),
                       QStringLiteral("ALTER TABLE `staff` ADD COLUMN `SignupComplete` TinyInt(3) UNSIGNED NOT NULL "
                                      "DEFAULT 0 AFTER `ContractIn`;"));
}

bool Step32(StepContext& s)
{
    // Notes was added by Step31 with 150 characters and grows to 2000 here. The statement names
    // the column twice because CHANGE COLUMN expects the old and the new name even when they are
    // the same.
    return s.AddColumn(QStringLiteral("event"), QStringLiteral("SecretSignup"),
                       QStringLiteral("ALTER TABLE `event` ADD COLUMN `SecretSignup` TINYINT(3) UNSIGNED Not NULL "
                                      "AFTER `SignupDescID`;")) &&
           s.Execute(QStringLiteral("UPDATE `event` SET `SecretSignup`=0;")) &&
           s.Execute(QStringLiteral("ALTER TABLE `event` CHANGE COLUMN `Notes` `Notes` VARCHAR(2000) NOT NULL;"));
}

bool Step33(StepContext& s)
{
    // Repeats the full definition of Method under the same name, so it can run again without a
    // check. The autosched table comes from Step11.
    if (!s.Execute(QStringLiteral("ALTER TABLE `autosched` CHANGE COLUMN `Method` `Method` VARCHAR(30) NOT NULL;")))
        return false;
    // Each row has its own check and its own INSERT, so a run that stopped after row 60 adds only
    // row 70 the next time.
    for (const auto& [id, insert] :
         {std::pair{60, "INSERT INTO `autosched` (ID, Method) VALUES (60, 'Event Group');"},
          std::pair{70, "INSERT INTO `autosched` (ID, Method) VALUES (70, 'Event continues');"}}) {
        bool present = false;
        if (!s.Any(QStringLiteral("SELECT COUNT(*) AS n FROM `autosched` WHERE ID = ?"), {id}, present)) return false;
        if (!present && !s.Execute(QLatin1String(insert))) return false;
    }
    // The defaults give existing events a DayOfCamp of -1 and existing sessions a DayBegin and
    // DayEnd of -1, which is why the user is reminded below. DayEnd is added together with
    // DayBegin and covered by the same check.
    if (!s.AddColumn(QStringLiteral("event"), QStringLiteral("DayOfCamp"),
                     QStringLiteral("ALTER TABLE `event` ADD COLUMN `DayOfCamp` INT NOT NULL DEFAULT -1 AFTER "
                                    "`ETypeID`;")) ||
        !s.AddIndex(QStringLiteral("event"), QStringLiteral("DayOfCamp"), {QStringLiteral("DayOfCamp")},
                    QStringLiteral("ALTER TABLE `event` ADD INDEX `DayOfCamp` (`DayOfCamp` ASC);")) ||
        !s.AddColumn(QStringLiteral("session"), QStringLiteral("DayBegin"),
                     QStringLiteral("ALTER TABLE `session` ADD COLUMN `DayBegin` INT NOT NULL DEFAULT -1 AFTER "
                                    "`WeekEnd`, ADD COLUMN `DayEnd` INT NOT NULL DEFAULT -1 AFTER `DayBegin`;"))) {
        return false;
    }
    // Shown only after every change has succeeded, so a step that fails does not ask the user to
    // follow up on it.
    s.Notice(kDaysOfCampReminder);
    return true;
}

bool Step34(StepContext& s)
{
    // The last call empties the event-quality cache, so ratings stored before this step are not
    // used again. It needs the evq table, which Step27 or Step30 has made by now.
    // SignupDescription of act allows NULL, and existing activities start without a text.
    return s.AddColumn(QStringLiteral("etype"), QStringLiteral("MinGenderMixedCampers"),
                       QStringLiteral("ALTER TABLE `etype` ADD COLUMN `MinGenderMixedCampers` INT NOT NULL DEFAULT 0 "
                                      "AFTER `SignupDisplayOrder`;")) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("SignupDescription"),
                       QStringLiteral("ALTER TABLE `act` ADD COLUMN `SignupDescription` VARCHAR(2048) AFTER "
                                      "`Description`;")) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("MinGenderMixedCampers"),
                       QStringLiteral("ALTER TABLE `act` ADD COLUMN `MinGenderMixedCampers` INT NOT NULL DEFAULT 0 "
                                      "AFTER `SameGenderStaff`;")) &&
           s.Execute(QStringLiteral("DELETE FROM evq WHERE EventID>0;"));
}

bool Step35(StepContext& s)
{
    // The rename keeps the text of each rule. Enabled is NOT NULL without a default, so MySQL sets
    // it to 0 for the rules that exist already.
    return s.RenameColumn(QStringLiteral("rule"), QStringLiteral("SQL"),
                          QStringLiteral("ALTER TABLE `rule` CHANGE COLUMN `SQL` `SQL_Statement` VARCHAR(2048) NOT "
                                         "NULL;")) &&
           s.AddColumn(QStringLiteral("rule"), QStringLiteral("Enabled"),
                       QStringLiteral("ALTER TABLE `rule` ADD COLUMN `Enabled` TINYINT NOT NULL AFTER `Name`;"));
}

// There is nothing to change in the tables. The step exists for its entry in StepsFrom28, which
// asks for both the functions and the views to be made anew, and an entry needs a body that
// succeeds.
bool Step36(StepContext&) { return true; }

bool Step37(StepContext& s)
{
    // Existing entries get 0 here, unlike the -1 that Step33 gives to events and sessions.
    if (!s.AddColumn(QStringLiteral("timeoffentry"), QStringLiteral("DayOfCamp"),
                     QStringLiteral("ALTER TABLE `timeoffentry` ADD COLUMN `DayOfCamp` INT NOT NULL DEFAULT 0 AFTER "
                                    "`ActLocID`;"))) {
        return false;
    }
    // The same reminder as in Step33. An upgrade that runs both steps shows it twice.
    s.Notice(kDaysOfCampReminder);
    return true;
}

bool Step38(StepContext& s)
{
    // Two columns of act take new names and new contents: ActType becomes Spare with 0 in every
    // row, and PermissionSet becomes MaxBunks with 1, so the old values are not kept. Each UPDATE
    // uses the new name and has to follow its rename. Step12 knows MaxBunks as the replacement and
    // does not add PermissionSet again. The cached event qualities are emptied at the end.
    return s.RenameColumn(QStringLiteral("act"), QStringLiteral("ActType"),
                          QStringLiteral("ALTER TABLE `act` CHANGE COLUMN `ActType` `Spare` INT UNSIGNED NOT NULL;")) &&
           s.Execute(QStringLiteral("UPDATE `act` SET `Spare`=0;")) &&
           s.RenameColumn(QStringLiteral("act"), QStringLiteral("PermissionSet"),
                          QStringLiteral("ALTER TABLE `act` CHANGE COLUMN `PermissionSet` `MaxBunks` INT UNSIGNED NOT "
                                         "NULL;")) &&
           s.Execute(QStringLiteral("UPDATE `act` SET `MaxBunks`=1;")) &&
           s.Execute(QStringLiteral("DELETE FROM evq WHERE EventID>0;"));
}

// The key column of every record table becomes an unsigned auto-increment
// integer. The statement leaves a column that is one already as it is.
bool ConvertKeyColumns(StepContext& s)
{
    // All 36 tables must exist at this point, or the ALTER TABLE of the missing one fails. The
    // newest of them come from Step28 (OutOfCamp) and Step31 (SignupDesc and SignupUnit). The
    // table for SlackMsg is not listed, as Step40 creates it only afterwards.
    static const qint64 kTypes[] = {
        ItemType::Act,         ItemType::ActLoc,     ItemType::Area,        ItemType::Btkt,
        ItemType::Bunk,        ItemType::Ctkt,       ItemType::Dept,        ItemType::EType,
        ItemType::Event,       ItemType::EGroup,     ItemType::Loc,         ItemType::Param,
        ItemType::Period,      ItemType::Skill,      ItemType::Staff,       ItemType::Stkt,
        ItemType::Travel,      ItemType::Unit,       ItemType::User,        ItemType::Request,
        ItemType::GoWith,      ItemType::Category,   ItemType::TimeOffPlan, ItemType::TimeOffEntry,
        ItemType::Rule,        ItemType::ETypeSet,   ItemType::Medication,  ItemType::MissingPerson,
        ItemType::Session,     ItemType::BunkSession, ItemType::MedPrep,    ItemType::MealPrep,
        ItemType::LiveCheck,   ItemType::OutOfCamp,  ItemType::SignupDesc,  ItemType::SignupUnit,
    };
    // Shown before the loop, so the user knows about the wait before the first table is changed.
    s.Notice(QStringLiteral("This part of the database upgrade will take several minutes."),
             QStringLiteral("Do not interrupt the upgrade, let it finish."));
    for (const qint64 type : kTypes) {
        const QString table = GetTableName(type);
        const QString key = GetKeyField(type);
        qCDebug(lcUpgrade).noquote() << QStringLiteral("Upgrading ") + table;
        // CHANGE COLUMN takes the old and the new name, so the key appears twice: a key BunkID
        // gives "CHANGE COLUMN `BunkID` `BunkID` INT UNSIGNED NOT NULL AUTO_INCREMENT". No
        // progress is recorded, so after a failure the next run starts again with the first table.
        if (!s.Execute(QStringLiteral("ALTER TABLE `") + table + QStringLiteral("` CHANGE COLUMN `") + key +
                       QStringLiteral("` `") + key + QStringLiteral("` INT UNSIGNED NOT NULL AUTO_INCREMENT;"))) {
            return false;
        }
        // Keeps the windows painted between two tables; nothing else writes meanwhile.
        KeepWindowsPainted();
    }
    return true;
}

bool Step39(StepContext& s)
{
    // The key conversion, by far the longest part, runs first, so a later failure in this step
    // means going through it again. NameOnSchedules and NameOnBunkSched both start as copies of
    // Name through AddFilledColumn. MaxCampersHardLimit needs no such fill and starts at 0.
    return ConvertKeyColumns(s) &&
           AddFilledColumn(s, QStringLiteral("act"), QStringLiteral("NameOnSchedules"),
                           QStringLiteral("ALTER TABLE `act` ADD COLUMN `NameOnSchedules` VarChar(20) AFTER "
                                          "`SignupName`;"),
                           QStringLiteral("UPDATE `act` SET `NameOnSchedules`=`Name` WHERE `NameOnSchedules` IS NULL;"),
                           QStringLiteral("ALTER TABLE `act` CHANGE COLUMN `NameOnSchedules` `NameOnSchedules` "
                                          "VarChar(20) NOT NULL;")) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("MaxCampersHardLimit"),
                       QStringLiteral("ALTER TABLE `act` ADD COLUMN MaxCampersHardLimit TINYINT UNSIGNED NOT NULL AFTER "
                                      "TargetCampers;")) &&
           AddFilledColumn(s, QStringLiteral("etype"), QStringLiteral("NameOnBunkSched"),
                           QStringLiteral("ALTER TABLE `etype` ADD COLUMN `NameOnBunkSched` VarChar(20) AFTER `Name`;"),
                           QStringLiteral("UPDATE `etype` SET `NameOnBunkSched`=`Name` WHERE `NameOnBunkSched` IS NULL;"),
                           QStringLiteral("ALTER TABLE `etype` CHANGE COLUMN `NameOnBunkSched` `NameOnBunkSched` "
                                          "VarChar(20) NOT NULL;"));
}

bool Step40(StepContext& s)
{
    // Existing staff all get an empty SlackID, which the index accepts because it is not unique.
    // Step41 places Diet after this column.
    return s.AddColumn(QStringLiteral("staff"), QStringLiteral("SlackID"),
                       QStringLiteral("ALTER TABLE `staff` ADD COLUMN `SlackID` VARCHAR(32) NOT NULL AFTER "
                                      "`YearsOfService`;")) &&
           s.AddIndex(QStringLiteral("staff"), QStringLiteral("SlackID"), {QStringLiteral("SlackID")},
                      QStringLiteral("ALTER TABLE `staff` ADD INDEX `SlackID` (`SlackID` ASC);")) &&
           s.SetParam(QStringLiteral("SlackAuthToken"), QString()) && s.CreateTable(ItemType::SlackMsg);
}

bool Step41(StepContext& s)
{
    // The index on medication is called ExternalID, but it covers the column ExternalMedID.
    // AddIndex gets both names and skips the statement if it finds either that index name or an
    // index on exactly that column.
    return s.AddColumn(QStringLiteral("staff"), QStringLiteral("Diet"),
                       QStringLiteral("ALTER TABLE `staff` ADD COLUMN `Diet` VARCHAR(255) NOT NULL AFTER `SlackID`;")) &&
           s.AddColumn(QStringLiteral("medication"), QStringLiteral("ExternalMedID"),
                       QStringLiteral("ALTER TABLE `medication` ADD COLUMN `ExternalMedID` INT NOT NULL DEFAULT 0 AFTER "
                                      "`StaffID`;")) &&
           s.AddIndex(QStringLiteral("medication"), QStringLiteral("ExternalID"), {QStringLiteral("ExternalMedID")},
                      QStringLiteral("ALTER TABLE `medication` ADD INDEX `ExternalID` (`ExternalMedID` ASC);"));
}

bool Step42(StepContext& s)
{
    // The journal in its current layout. Entries of the old layout cannot be
    // undone by this program (the upgrade question says so); a journal that
    // has the current layout already is kept with its entries.
    bool current = false;
    // Only the current layout has a LogID; the table made by Step4 calls its key ID. A missing log
    // table also gives no, and is then created below.
    if (!s.ColumnExists(QStringLiteral("log"), QStringLiteral("LogID"), current)) return false;
    // The DROP and the CREATE are separate statements. If the second fails, there is no log table
    // left, and the next run finds no LogID and tries again.
    if (!current &&
        !(s.Execute(QStringLiteral("DROP TABLE IF EXISTS `log`;")) &&
          s.Execute(QStringLiteral(
              "CREATE TABLE `log` (`LogID` int unsigned NOT NULL AUTO_INCREMENT,`FN` int NOT NULL,`ItemType` int "
              "DEFAULT NULL,`RecordID` int DEFAULT NULL,`AllowUndo` tinyint NOT NULL,`UserID` INT NOT NULL,`LogDate` "
              "DATETIME NOT NULL,`LogInfo` text NOT NULL,`JournalBI` text,`UndoUserID` INT,`UndoDate` DATETIME,PRIMARY "
              "KEY (`LogID`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;")))) {
        return false;
    }
    // Outside the branch above, so a journal that was kept gets these indexes as well when it
    // lacks them.
    return s.AddIndex(QStringLiteral("log"), QStringLiteral("UserID"), {QStringLiteral("UserID")},
                      QStringLiteral("ALTER TABLE `log` ADD INDEX `UserID` (`UserID` ASC);")) &&
           s.AddIndex(QStringLiteral("log"), QStringLiteral("LogDate"), {QStringLiteral("LogDate")},
                      QStringLiteral("ALTER TABLE `log` ADD INDEX `LogDate` (`LogDate` ASC);"));
}

bool Step44(StepContext& s)
{
    // The further indexes that the schedule readers look up by.
    for (const BackupRestore::ExtraIndex& index : BackupRestore::ExtraIndexes()) {
        const QString table = GetTableName(index.ItemType);
        QStringList columns;
        for (const char* column : index.Columns) columns << QLatin1String(column);
        // The columns are passed in the order of the definition, because AddIndex compares the
        // lists in order. ExtraIndexText supplies the clause that follows ADD, and the table name
        // and the closing semicolon are put around it here. An index that exists already is
        // skipped, so a run that stopped partway goes on with the missing ones.
        if (!s.AddIndex(table, QLatin1String(index.Name), columns,
                        QStringLiteral("ALTER TABLE `%1` ADD ").arg(table) + BackupRestore::ExtraIndexText(index) +
                            QLatin1Char(';'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Continues the list of StepsTo27 under the same rule of ascending bounds, and has no entry with
// the bound 43. A new step goes at the end, with a bound higher than the last.
std::vector<Step> StepsFrom28()
{
    // The first flag asks for the functions and the second for the views: 36 sets both, 38, 39 and
    // 44 only the functions, and 40 and 41 only the views.
    return {
        {28, false, false, &Step28}, {29, false, false, &Step29}, {30, false, false, &Step30},
        {31, false, false, &Step31}, {32, false, false, &Step32}, {33, false, false, &Step33},
        {34, false, false, &Step34}, {35, false, false, &Step35}, {36, true, true, &Step36},
        {37, false, false, &Step37}, {38, true, false, &Step38}, {39, true, false, &Step39},
        {40, false, true, &Step40},  {41, false, true, &Step41},  {42, false, false, &Step42},
        {44, true, false, &Step44},
    };
}

}  // namespace Data::Upgrade
