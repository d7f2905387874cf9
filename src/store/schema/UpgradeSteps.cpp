// The guarded operations of the upgrade steps, and the steps up to version 27.

#include "schema/UpgradeSteps.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <map>

namespace Data::Upgrade {

// ---------------------------------------------------------------- operations

bool StepContext::Execute(const QString& sql, const QVariantList& params) { return SQLExecute(sql, params); }

// A text with several statements has to come through here, such as the one CreateTable passes on,
// which holds a DROP before its CREATE. Execute takes one statement and is the only one of the two
// that binds parameters.
bool StepContext::Script(const QString& sql) { return SQLExecuteScript(sql); }

// The shared yes-or-no query behind TableExists, ColumnExists and the row checks in the steps. The
// query has to name its count column n, since that is the name read here. The return value tells
// whether the query worked and found carries the answer, so a caller must test the return value
// first.
bool StepContext::Any(const QString& sql, const QVariantList& params, bool& found)
{
    RowSet rows;
    if (!SQLSelect(rows, sql, params)) return false;
    // An empty result counts as not found. AfterLastRow is tested first, so no column is read when
    // there is no row.
    found = !rows.AfterLastRow() && rows.Column(QStringLiteral("n")).IntegerValue() > 0;
    rows.Close();
    return true;
}

// DATABASE() limits the search to the schema of the open connection, so a table of the same name
// in another schema on the server does not count.
bool StepContext::TableExists(const QString& table, bool& exists)
{
    return Any(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                              "AND TABLE_NAME = ?"),
               {table}, exists);
}

// A table that does not exist has no rows in information_schema.COLUMNS, so the answer is then a
// plain "no column" and not a failure. CurrentEventQualityCache and Step42 build on this: a
// missing table and an old layout take the same path there.
bool StepContext::ColumnExists(const QString& table, const QString& column, bool& exists)
{
    return Any(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                              "AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
               {table, column}, exists);
}

// When sql adds several columns, only the first is looked up. One ALTER TABLE adds its columns
// together, so that first name stands for the rest, and column must be one that sql really adds.
bool StepContext::AddColumn(const QString& table, const QString& column, const QString& sql,
                            const QStringList& replacedBy)
{
    // The column and its later replacements are checked alike, and one hit is enough to skip the
    // statement. Step8, for instance, passes PeriodIDs as the replacement of ToPeriodID: on a
    // travel table that Step27 has already changed, ToPeriodID is gone but PeriodIDs is found, so
    // the dropped column does not come back.
    for (const QString& name : QStringList{column} + replacedBy) {
        bool exists = false;
        // A failed lookup ends the operation here. Taking it for "missing" would send an ALTER
        // TABLE for a column that may well exist.
        if (!ColumnExists(table, name, exists)) return false;
        if (exists) return true;
    }
    return Execute(sql);
}

bool StepContext::RenameColumn(const QString& table, const QString& from, const QString& sql)
{
    bool exists = false;
    if (!ColumnExists(table, from, exists)) return false;
    // The old name is the whole test. After the rename it is gone, so a repeated run sends
    // nothing, where CHANGE COLUMN would stop with an error on the unknown column.
    if (exists) return Execute(sql);
    // Renamed already by an earlier run. When the table has neither name the
    // statement runs all the same, so the user sees what is wrong.
    return true;
}

// Collects one DROP COLUMN clause for each column that is still there and sends them as a single
// ALTER TABLE, so the table is changed once. If travel still has FromPeriodID and Reverse, the
// text becomes "ALTER TABLE travel DROP COLUMN FromPeriodID, DROP COLUMN Reverse;". Table and
// column names go into the text as they stand, because SQL cannot bind an identifier as a
// parameter.
bool StepContext::DropColumns(const QString& table, const QStringList& columns)
{
    QStringList drops;
    for (const QString& column : columns) {
        bool exists = false;
        if (!ColumnExists(table, column, exists)) return false;
        if (exists) drops << QStringLiteral("DROP COLUMN ") + column;
    }
    // None of the columns is left, as on a second run, so there is nothing to send and the
    // operation has succeeded.
    if (drops.isEmpty()) return true;
    return Execute(QStringLiteral("ALTER TABLE ") + table + QLatin1Char(' ') + drops.join(QStringLiteral(", ")) +
                   QLatin1Char(';'));
}

// Reads all indexes of the table once, groups their columns by index name, and then looks for a
// match by name or by column list. MySQL would accept a second index on the same columns under
// another name, so the check by name alone would let duplicates build up.
bool StepContext::AddIndex(const QString& table, const QString& index, const QStringList& columns,
                           const QString& sql)
{
    RowSet rows;
    // The result has one row for each column of each index. Sorting by SEQ_IN_INDEX makes the
    // lists built below follow the column order inside the index, which the comparison with wanted
    // depends on.
    if (!SQLSelect(rows,
                   QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE "
                                  "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                   {table})) {
        return false;
    }
    std::map<QString, QStringList> indexes;  // lower-case name -> lower-case columns in order
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // The first row of an index creates its empty list and later rows append to it. MySQL
        // compares index and column names without regard to case, so both are lowered here, and
        // the names asked for are lowered in the same way below.
        indexes[rows.Column(QStringLiteral("INDEX_NAME")).StringValue().toLower()]
            << rows.Column(QStringLiteral("COLUMN_NAME")).StringValue().toLower();
    }
    rows.Close();

    QStringList wanted;
    for (const QString& column : columns) wanted << column.toLower();
    // An index of the wanted name is enough, whatever columns it covers, because MySQL refuses a
    // second index of the same name on a table.
    if (indexes.count(index.toLower()) != 0) return true;
    for (const auto& [name, indexed] : indexes) {
        // The lists must agree in length and order. An index on (a, b) satisfies a request for (a,
        // b), but not one for (b, a) or for (a) alone. The primary key is among the indexes read,
        // so it can satisfy a request too.
        if (indexed == wanted) return true;
    }
    return Execute(sql);
}

// The guard in front of every CREATE TABLE that may meet an existing table. An existing table is
// left as it is, even when its layout differs from the one in sql; bringing it up to date is left
// to the AddColumn calls of the steps.
bool StepContext::CreateTableFrom(const QString& table, const QString& sql)
{
    bool exists = false;
    if (!TableExists(table, exists)) return false;
    // An existing table makes the result true without sending anything. Otherwise the outcome of
    // the script is the outcome of the operation.
    return exists || Script(sql);
}

// Takes both the table name and its layout from the item type, so the steps hold no column list
// for these tables. The table gets the layout the definitions have today, not the one of the
// version the step leads to.
bool StepContext::CreateTable(qint64 itemType)
{
    // The text drops a table of that name first, so it only runs when there is
    // none: a table that exists may hold rows.
    return CreateTableFrom(GetTableName(itemType), BackupRestore::CreateTableSQL(itemType, false));
}

bool StepContext::SetParam(const QString& name, const QString& value)
{
    if (!SetDBParam(name, value)) return false;  // shows its own message
    bool failed = false;
    // The value is read back and compared, so success means that the database really holds it. A
    // failed read, a parameter that is still absent and a value that comes back changed all make
    // the result false, and the step stops.
    const auto stored = FindDBParam(name, &failed);
    return !failed && stored && *stored == value;
}

// The user's answer is not passed on and nothing is returned, so a notice informs but cannot stop
// or fail a step.
void StepContext::Notice(const QString& message, const QString& explanation)
{
    MessageBox(kIconCaution, message, explanation, QString(), QString(), QString(), 1);
}

// The result depends only on the stored title and the start time. StepContext keeps one start time
// for the whole upgrade, so every call with it gives the same identity as long as the title stays
// the same. A missing DatabaseTitle counts as an empty title.
QString DatabaseIdentity(const QDateTime& start)
{
    return PasswordDigest(3, GetDBParam(QStringLiteral("DatabaseTitle"), QString()), SQLDateTimeText(start));
}

// The title comes in as an argument instead of being read from the parameters, so this works
// before the new database has any.
QString NewDatabaseIdentity(const QString& title, const QDateTime& start)
{
    // The number comes from the random generator of the operating system. It is appended to the
    // time in hexadecimal after a space, so a draw of 255 would add " ff" to the salt.
    const quint64 draw = QRandomGenerator::system()->generate64();
    return PasswordDigest(3, title, SQLDateTimeText(start) + QLatin1Char(' ') + QString::number(draw, 16));
}

// Step19 stores this text as the parameter MedPrepWarning. A database whose version is already 19
// or higher does not run that step, so a change of the wording here does not reach it.
QString MedPrepWarningText()
{
    return QStringLiteral("Medications have already been prepared, contact Health Center if you make changes!");
}

// Stored by Step23 as MealPrepWarning; as with the medication text, databases at version 23 or
// higher keep the wording they have.
QString MealPrepWarningText()
{
    return QStringLiteral("Special Meals have already been prepared, contact kitchen if you make changes!");
}

// ---------------------------------------------------------------- the steps to version 27

namespace {

// Every step has this form: a function that gets the context, returns true when all its work is in
// place, and can be run again. Its number is the version it leads to.
bool Step1(StepContext& s) { return s.CreateTable(ItemType::GoWith); }

bool Step2(StepContext& s)
{
    // The single ALTER adds five columns, with Dept3ID standing for all of them in the check.
    // MySQL works through the clauses from left to right, so Dept3Target can be placed after
    // Dept3ID, which the same statement has only just added. The index follows as a separate
    // guarded call, so a run that stopped between the two adds just the index.
    return s.AddColumn(QStringLiteral("staff"), QStringLiteral("Dept3ID"),
                       QStringLiteral("ALTER TABLE staff ADD COLUMN Dept3ID INTEGER UNSIGNED NOT NULL AFTER "
                                      "Dept2Target,ADD COLUMN Dept3Target TINYINT UNSIGNED NOT NULL AFTER Dept3ID,ADD "
                                      "COLUMN Dept3Experience INTEGER UNSIGNED NOT NULL AFTER Dept3Target,ADD COLUMN "
                                      "Dept1Experience INTEGER UNSIGNED NOT NULL AFTER Dept1Target,ADD COLUMN "
                                      "Dept2Experience INTEGER UNSIGNED NOT NULL AFTER Dept2Target;")) &&
           s.AddIndex(QStringLiteral("staff"), QStringLiteral("Dept3ID"), {QStringLiteral("Dept3ID")},
                      QStringLiteral("ALTER TABLE staff ADD INDEX Dept3ID(Dept3ID);")) &&
           s.AddColumn(QStringLiteral("bunk"), QStringLiteral("DisplayOrder"),
                       QStringLiteral("ALTER TABLE bunk ADD COLUMN DisplayOrder INTEGER UNSIGNED NOT NULL AFTER "
                                      "Trainee;")) &&
           s.AddIndex(QStringLiteral("bunk"), QStringLiteral("DisplayOrder"), {QStringLiteral("DisplayOrder")},
                      QStringLiteral("ALTER TABLE bunk ADD INDEX DisplayOrder(DisplayOrder);"));
}

bool Step3(StepContext& s)
{
    // CategoryID is NOT NULL without a default, so MySQL fills the existing activities with 0. The
    // column has to be there before the index on it can be made, and the && chain keeps that order
    // and stops at the first failure.
    return s.CreateTable(ItemType::Category) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("CategoryID"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN CategoryID INTEGER UNSIGNED NOT NULL AFTER DeptID;")) &&
           s.AddIndex(QStringLiteral("act"), QStringLiteral("CategoryID"), {QStringLiteral("CategoryID")},
                      QStringLiteral("ALTER TABLE act ADD INDEX CategoryID(CategoryID);"));
}

bool Step4(StepContext& s)
{
    // The first layout of the journal; step 42 replaces it.
    const QString journal = QStringList{QStringLiteral("CREATE TABLE `log` ("),
                                        QStringLiteral("`ID` int(10) unsigned NOT NULL auto_increment,"),
                                        QStringLiteral("`LogInfo` text NOT NULL,"),
                                        QStringLiteral("`Journal` tinyint(3) unsigned NOT NULL,"),
                                        QStringLiteral("`LogData` blob NOT NULL,"),
                                        QStringLiteral("PRIMARY KEY  (`ID`)"),
                                        QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;")}
                                .join(QLatin1Char('\n'));
    // CreateTableFrom leaves a log table of either layout alone. Which layout it has matters only
    // to Step42, which tells them apart by the column LogID; the table made here calls its key ID.
    return s.AddColumn(QStringLiteral("ctkt"), QStringLiteral("NoShow"),
                       QStringLiteral("ALTER TABLE ctkt ADD COLUMN NoShow TINYINT UNSIGNED NOT NULL AFTER Choice;")) &&
           s.Execute(QStringLiteral("UPDATE ctkt SET NoShow=0;")) && s.CreateTableFrom(QStringLiteral("log"), journal);
}

bool Step5(StepContext& s)
{
    // YearsOfService is added in the same statement and placed after EMail, so the check for EMail
    // covers both.
    return s.AddColumn(QStringLiteral("staff"), QStringLiteral("EMail"),
                       QStringLiteral("ALTER TABLE staff ADD COLUMN EMail VARCHAR(100) NOT NULL AFTER ToPrint,ADD "
                                      "COLUMN YearsOfService INTEGER UNSIGNED NOT NULL AFTER EMail"));
}

bool Step6(StepContext& s)
{
    // The driver has written the identity already; a second, empty DBID row
    // would leave the parameter to whichever row the server returns first.
    bool present = false;
    if (!s.Any(QStringLiteral("SELECT COUNT(*) AS n FROM db WHERE ParamName = ?"), {QStringLiteral("DBID")}, present))
        return false;
    // A DBID row is inserted only when none exists. It starts with an empty value and gets the
    // real one from the next statement.
    if (!present && !s.Execute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUE ('DBID', '')"))) return false;
    // Computed from the start time kept in the context, so storing it again within the same
    // upgrade writes the same value.
    if (!s.SetParam(QStringLiteral("DBID"), DatabaseIdentity(s.Start()))) return false;
    // These four parameters start at "0". SetParam reads each one back, so the step ends at the
    // first that was not stored.
    for (const char* name : {"DayOffActLocID", "NitOffActLocID", "DayOffPeriodID", "NitOffPeriodID"}) {
        if (!s.SetParam(QLatin1String(name), QStringLiteral("0"))) return false;
    }
    return true;
}

bool Step7(StepContext& s)
{
    // Step19 places act.ShowRecurring after this column, so this step has to come first. Many
    // AFTER clauses tie the steps together in this way, and a step moved in front of the one that
    // adds its neighbour column would fail.
    return s.AddColumn(QStringLiteral("act"), QStringLiteral("ETypeNameOnBunkSched"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN ETypeNameOnBunkSched TinyInt(3) UNSIGNED NOT NULL "
                                      "AFTER StaffNameOnStaffSched"));
}

bool Step8(StepContext& s)
{
    // The old PeriodID becomes FromPeriodID and keeps its values, and ToPeriodID is placed right
    // after it. The rename must therefore come first. Step27 later drops both columns in favour of
    // PeriodIDs.
    return s.RenameColumn(QStringLiteral("travel"), QStringLiteral("PeriodID"),
                          QStringLiteral("ALTER TABLE travel CHANGE COLUMN PeriodID FromPeriodID INTEGER UNSIGNED NOT "
                                         "NULL")) &&
           s.AddColumn(QStringLiteral("travel"), QStringLiteral("ToPeriodID"),
                       QStringLiteral("ALTER TABLE travel ADD COLUMN ToPeriodID INTEGER UNSIGNED NOT NULL AFTER "
                                      "FromPeriodID"),
                       {QStringLiteral("PeriodIDs")});
}

bool Step9(StepContext& s)
{
    // WeekEnd comes with WeekBegin in one statement. Step16 widens both to INTEGER, and Step19
    // places StartScreen after WeekEnd.
    return s.AddColumn(QStringLiteral("user"), QStringLiteral("WeekBegin"),
                       QStringLiteral("ALTER TABLE user ADD COLUMN WeekBegin TinyInt(3) UNSIGNED NOT NULL AFTER "
                                      "DeptID, ADD COLUMN WeekEnd TinyInt(3) UNSIGNED NOT NULL AFTER WeekBegin"));
}

bool Step10(StepContext& s)
{
    // The two indexes are checked separately, so one that already exists does not keep the other
    // from being made.
    return s.AddIndex(QStringLiteral("request"), QStringLiteral("UpdateDate"), {QStringLiteral("UpdateDate")},
                      QStringLiteral("ALTER TABLE request ADD INDEX UpdateDate(UpdateDate)")) &&
           s.AddIndex(QStringLiteral("event"), QStringLiteral("ETypeID"), {QStringLiteral("ETypeID")},
                      QStringLiteral("ALTER TABLE event ADD INDEX ETypeID(ETypeID)"));
}

bool Step11(StepContext& s)
{
    const QString table = QStringList{QStringLiteral("CREATE TABLE `autosched` ("),
                                      QStringLiteral("`ID` int(10) unsigned NOT NULL,"),
                                      QStringLiteral("`Method` varchar(30) NOT NULL,"),
                                      QStringLiteral("PRIMARY KEY  (`ID`)"),
                                      QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;")}
                              .join(QLatin1Char('\n'));
    // The table has to exist before its rows can be counted, so a failure to create it ends the
    // step here.
    if (!s.CreateTableFrom(QStringLiteral("autosched"), table)) return false;
    // The six rows go in together, unless they are there already.
    bool filled = false;
    if (!s.Any(QStringLiteral("SELECT COUNT(*) AS n FROM `autosched` WHERE ID IN (80, 90, 101, 102, 103, 104)"), {},
               filled)) {
        return false;
    }
    // One INSERT writes all six rows, so finding any of them means that they are all there.
    // Sending it again would fail on the primary key ID. Step33 adds the rows 60 and 70 later and
    // checks for each of them by itself.
    if (!filled &&
        !s.Execute(QStringLiteral("INSERT INTO `autosched` (`ID`,`Method`) VALUES (80,'Scanned Camper Barcode'),(90,"
                                  "'Replicate Event'),(101,'Phase 1'),(102,'Phase 2'),(103,'Phase 3'),(104,'Phase 4');"))) {
        return false;
    }
    return s.AddColumn(QStringLiteral("ctkt"), QStringLiteral("AutoSched"),
                       QStringLiteral("ALTER TABLE ctkt ADD COLUMN AutoSched INTEGER UNSIGNED NOT NULL AFTER NoShow;"));
}

bool Step12(StepContext& s)
{
    // Step38 renames PermissionSet to MaxBunks. Naming MaxBunks here keeps the old column from
    // being added again to a table that has already been through that rename.
    return s.AddColumn(QStringLiteral("act"), QStringLiteral("PermissionSet"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN PermissionSet INTEGER UNSIGNED NOT NULL AFTER Cost;"),
                       {QStringLiteral("MaxBunks")});
}

bool Step13(StepContext& s)
{
    // TimeOffPlanID is the last change, after the tables for the plans and their entries. It
    // allows NULL, so staff that exist already start without a value instead of with 0.
    return s.SetParam(QStringLiteral("DayOffEndPeriodID"), QStringLiteral("0")) &&
           s.CreateTable(ItemType::TimeOffPlan) && s.CreateTable(ItemType::TimeOffEntry) &&
           s.AddColumn(QStringLiteral("staff"), QStringLiteral("TimeOffPlanID"),
                       QStringLiteral("ALTER TABLE `staff` ADD COLUMN `TimeOffPlanID` INTEGER UNSIGNED AFTER "
                                      "`NitChoice`;"));
}

bool Step14(StepContext& s)
{
    // Placed after PermissionSet from Step12. Step22 places AltSkillActID after this column, and
    // Step27 places SameGenderStaff after that one, so these steps build on each other in order.
    return s.AddColumn(QStringLiteral("act"), QStringLiteral("SpecialTimeOff"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN SpecialTimeOff TinyInt(3) UNSIGNED NOT NULL AFTER "
                                      "PermissionSet;"));
}

// Brings 34 columns in 11 tables to INTEGER UNSIGNED NOT NULL. There is no check beforehand,
// because MODIFY COLUMN keeps the name and the values and merely states the same type again when
// it is repeated.
bool Step16(StepContext& s)
{
    // Each entry is a table and its columns. Some of them exist only through earlier steps, such
    // as Dept3Target from Step2, the weeks of user from Step9 and timeoffentry from Step13, so all
    // of those must have run.
    static const std::pair<const char*, std::vector<const char*>> kColumns[] = {
        {"staff", {"Dept1Target", "Dept2Target", "Dept3Target", "DayOff", "NitOff", "Gender"}},
        {"act",
         {"SkillReq", "SkillAdd", "GenderStaff", "GenderCamper", "MinAgeStaff", "MinAgeCamper", "MaxPerDayStaff",
          "MaxPerDayBunk", "MaxPerDayCamper", "PrecedenceCampers"}},
        {"bunk", {"Gender"}},
        {"event", {"Week", "Day", "GenderStaff", "GenderCamper", "MinAgeCamper", "MinAgeStaff"}},
        {"actloc", {"LocationQuality"}},
        {"period", {"PeriodType", "LinesOnSchedule", "LinesOnMaster"}},
        {"stkt", {"Level"}},
        {"user", {"WeekBegin", "WeekEnd"}},
        {"ctkt", {"Choice"}},
        {"request", {"Choice"}},
        {"timeoffentry", {"Week", "Day"}},
    };
    for (const auto& [table, columns] : kColumns) {
        for (const char* column : columns) {
            // The first pass sends "ALTER TABLE `staff` MODIFY COLUMN `Dept1Target` INTEGER
            // UNSIGNED NOT NULL;". Each column is a statement of its own, and a run that stopped
            // partway starts again from the first one.
            if (!s.Execute(QStringLiteral("ALTER TABLE `%1` MODIFY COLUMN `%2` INTEGER UNSIGNED NOT NULL;")
                               .arg(QLatin1String(table), QLatin1String(column)))) {
                return false;
            }
        }
    }
    return true;
}

bool Step17(StepContext& s)
{
    // Like the changes in Step16, this states the full type of the column, so it can be repeated
    // without a check.
    return s.Execute(QStringLiteral("ALTER TABLE `bunk` MODIFY COLUMN `Trainee` INTEGER UNSIGNED NOT NULL;"));
}

bool Step18(StepContext& s)
{
    // Existing event types get 0. Step29 places ParentETypeID after this column.
    return s.AddColumn(QStringLiteral("etype"), QStringLiteral("NoStaffRequired"),
                       QStringLiteral("ALTER TABLE etype ADD COLUMN NoStaffRequired TinyInt(3) UNSIGNED NOT NULL AFTER "
                                      "Overlay;"));
}

// Gives every bunk one session that spans the whole camp. Only a database
// without sessions gets it, so a step run again adds no second one; the
// session and its bunks are written together.
bool WholeCampSession(StepContext& s)
{
    bool hasSessions = false;
    if (!s.Any(QStringLiteral("SELECT COUNT(*) AS n FROM session"), {}, hasSessions)) return false;
    // Finding sessions is a success, not an error: the work was done by an earlier run or is not
    // needed, and the step goes on.
    if (hasSessions) return true;

    // Opened before NewRecord, so that the new session record, its name and weeks and the rows for
    // its bunks all belong to one transaction. An early return below leaves without reaching
    // Commit.
    Transaction transaction;
    if (transaction.Failed()) return false;
    const qint64 sessionID = NewRecord(ItemType::Session);
    // An ID of 0 or less means that no record was made. Going on would attach the bunks to a
    // session that does not exist.
    if (sessionID <= 0) return false;
    // A MaxWeek that is missing or no whole number leaves the session at its defaults.
    bool whole = false;
    // Spaces around the number are trimmed, and whole tells whether the rest was an integer. " 12
    // " gives 12 and a session from week 1 to week 12; an empty text or "12.5" gives no number,
    // and the UPDATE below is skipped without failing the step.
    const qint64 maxWeek = FindDBParam(QStringLiteral("MaxWeek")).value_or(QString()).trimmed().toLongLong(&whole);
    if (whole && !s.Execute(QStringLiteral("UPDATE session SET Name='Full Summer', WeekBegin=1, WeekEnd=? WHERE "
                                           "SessionID=?"),
                            {maxWeek, sessionID})) {
        return false;
    }
    // One statement writes a row for each bunk, with the same session, user and time and with Seq
    // 0. Three bunks give three rows. A camp without bunks gives none, and that is still a
    // success.
    if (!s.Execute(QStringLiteral("INSERT INTO bunksession (BunkID, SessionID, UpdateBy, UpdateDate, Seq) "
                                  "SELECT BunkID, ?, ?, ?, 0 FROM bunk ORDER BY BunkID"),
                   {sessionID, CurrentUserID, SQLNow()})) {
        return false;
    }
    // The result of the commit is the result of the function, so a commit that fails also fails
    // Step19.
    return transaction.Commit();
}

bool Step19(StepContext& s)
{
    // The tables come first, because later parts of the step need them: WholeCampSession, the last
    // call, counts the rows of session and writes to bunksession.
    for (const qint64 type : {ItemType::Medication, ItemType::MedPrep, ItemType::MissingPerson, ItemType::Session,
                              ItemType::BunkSession, ItemType::LiveCheck}) {
        if (!s.CreateTable(type)) return false;
    }
    // The order of the calls follows the AFTER clauses, with SetWeeksPriv placed behind
    // MedicalPriv from the call before it. StartScreen allows NULL, so the UPDATE after it is what
    // gives the existing users their 0. WholeCampSession comes last, so the session is made only
    // once the tables, columns and parameters of this step are in place.
    return s.AddColumn(QStringLiteral("user"), QStringLiteral("MedicalPriv"),
                       QStringLiteral("ALTER TABLE `user` ADD COLUMN `MedicalPriv` TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "`BankerPriv`;")) &&
           s.AddColumn(QStringLiteral("user"), QStringLiteral("SetWeeksPriv"),
                       QStringLiteral("ALTER TABLE `user` ADD COLUMN `SetWeeksPriv` TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "`MedicalPriv`;")) &&
           s.AddColumn(QStringLiteral("user"), QStringLiteral("StartScreen"),
                       QStringLiteral("ALTER TABLE `user` ADD COLUMN `StartScreen` INTEGER UNSIGNED AFTER `WeekEnd`;")) &&
           s.Execute(QStringLiteral("UPDATE user SET StartScreen=0;")) &&
           s.AddColumn(QStringLiteral("period"), QStringLiteral("MedicationTime"),
                       QStringLiteral("ALTER TABLE `period` ADD COLUMN `MedicationTime` INTEGER UNSIGNED AFTER "
                                      "`PeriodType`;")) &&
           s.AddColumn(QStringLiteral("bunk"), QStringLiteral("Description"),
                       QStringLiteral("ALTER TABLE bunk ADD COLUMN Description VARCHAR(50) AFTER `Name`;")) &&
           s.AddColumn(QStringLiteral("dept"), QStringLiteral("ShowRecurring"),
                       QStringLiteral("ALTER TABLE dept ADD COLUMN ShowRecurring TinyInt(3) UNSIGNED NOT NULL AFTER "
                                      "PrintDeptRosters;")) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("ShowRecurring"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN ShowRecurring TinyInt(3) UNSIGNED NOT NULL AFTER "
                                      "ETypeNameOnBunkSched;")) &&
           s.AddColumn(QStringLiteral("act"), QStringLiteral("MedsNeeded"),
                       QStringLiteral("ALTER TABLE `act` ADD COLUMN `MedsNeeded` TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "`Off`;")) &&
           s.SetParam(QStringLiteral("PublishWeekBegin"), QStringLiteral("1")) &&
           s.SetParam(QStringLiteral("PublishWeekEnd"), QStringLiteral("1")) &&
           s.SetParam(QStringLiteral("MedPrepWarning"), MedPrepWarningText()) &&
           WholeCampSession(s);
}

bool Step20(StepContext& s)
{
    // Step23 places loc.SpecialMeals after this column.
    return s.AddColumn(QStringLiteral("loc"), QStringLiteral("MedsNeeded"),
                       QStringLiteral("ALTER TABLE loc ADD COLUMN MedsNeeded TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "AreaID;"));
}

bool Step21(StepContext& s)
{
    // ExternalID allows NULL, so existing staff stay without a value. The index is not unique and
    // accepts repeated values. Step27 asks for an index on this column as well; AddIndex finds
    // this one and adds no second.
    return s.AddColumn(QStringLiteral("staff"), QStringLiteral("ExternalID"),
                       QStringLiteral("ALTER TABLE `staff` ADD COLUMN `ExternalID` INTEGER UNSIGNED AFTER "
                                      "`Barcode`;")) &&
           s.AddIndex(QStringLiteral("staff"), QStringLiteral("ExternalID"), {QStringLiteral("ExternalID")},
                      QStringLiteral("ALTER TABLE `staff` ADD INDEX `ExternalID` (`ExternalID` ASC);"));
}

bool Step22(StepContext& s)
{
    // Existing activities get 0 here. The entry of this step in StepsTo27 also asks for the views
    // to be made anew.
    return s.AddColumn(QStringLiteral("act"), QStringLiteral("AltSkillActID"),
                       QStringLiteral("ALTER TABLE `act` ADD COLUMN `AltSkillActID` INTEGER UNSIGNED NOT NULL AFTER "
                                      "`SpecialTimeOff`;"));
}

bool Step23(StepContext& s)
{
    // Both columns are placed after a MedsNeeded column, which act has from Step19 and loc from
    // Step20.
    return s.AddColumn(QStringLiteral("act"), QStringLiteral("SpecialMeals"),
                       QStringLiteral("ALTER TABLE act ADD COLUMN SpecialMeals TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "MedsNeeded;")) &&
           s.AddColumn(QStringLiteral("loc"), QStringLiteral("SpecialMeals"),
                       QStringLiteral("ALTER TABLE loc ADD COLUMN SpecialMeals TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "MedsNeeded;")) &&
           s.CreateTable(ItemType::MealPrep) &&
           s.SetParam(QStringLiteral("MealPrepWarning"), MealPrepWarningText());
}

bool Step24(StepContext& s)
{
    // Placed after SetWeeksPriv, which Step19 adds. Existing users get 0.
    return s.AddColumn(QStringLiteral("user"), QStringLiteral("MealPrepPriv"),
                       QStringLiteral("ALTER TABLE `user` ADD COLUMN `MealPrepPriv` TINYINT(3) UNSIGNED NOT NULL AFTER "
                                      "`SetWeeksPriv`;"));
}

// The column has to allow NULL for this to work. As NOT NULL it would be filled with empty texts
// when it is added, and the test for NULL would find no rows to fill.
bool Step25(StepContext& s)
{
    // Only rows the new column is still empty in take the name, so a step run
    // again keeps names given since.
    return s.AddColumn(QStringLiteral("bunk"), QStringLiteral("ExternalName"),
                       QStringLiteral("ALTER TABLE bunk ADD COLUMN ExternalName VARCHAR(50) AFTER `Description`;")) &&
           s.Execute(QStringLiteral("UPDATE bunk SET ExternalName=Name WHERE ExternalName IS NULL;"));
}

bool Step26(StepContext& s)
{
    // Adding Findable fills the existing rows with 0, and the UPDATE then turns them to 1, so
    // every activity location that exists now starts with the flag set. The table missingperson
    // comes from Step19.
    return s.AddColumn(QStringLiteral("actloc"), QStringLiteral("Findable"),
                       QStringLiteral("ALTER TABLE actloc ADD COLUMN Findable TINYINT(3) UNSIGNED Not NULL AFTER "
                                      "LocationQuality;")) &&
           s.Execute(QStringLiteral("UPDATE actloc SET Findable=1;")) &&
           s.AddColumn(QStringLiteral("missingperson"), QStringLiteral("Extra"),
                       QStringLiteral("ALTER TABLE missingperson ADD COLUMN `Extra` TINYINT(3) UNSIGNED Not NULL AFTER "
                                      "`StaffID`;")) &&
           s.Execute(QStringLiteral("UPDATE missingperson SET Extra=0;"));
}

bool Step27(StepContext& s)
{
    // Each call is negated and joined with ||, so the first failure skips the rest. The six old
    // travel columns go without their values being copied, PeriodIDs and AreaIDs start as NULL,
    // and the travel records are set to Enabled=0. In act, two columns take new names and their
    // old numbers are replaced, by 1 in MinSkilledStaff and by 10 in StaffRatio. Each UPDATE has
    // to follow its rename, because it uses the new name.
    if (!s.DropColumns(QStringLiteral("travel"),
                       {QStringLiteral("FromPeriodID"), QStringLiteral("ToPeriodID"), QStringLiteral("FromAreaID"),
                        QStringLiteral("ToAreaID"), QStringLiteral("Reverse"), QStringLiteral("ChainTravelID")}) ||
        !s.AddColumn(QStringLiteral("travel"), QStringLiteral("PeriodIDs"),
                     QStringLiteral("ALTER TABLE travel ADD COLUMN PeriodIDs VARCHAR(50) AFTER `Name`;")) ||
        !s.AddColumn(QStringLiteral("travel"), QStringLiteral("AreaIDs"),
                     QStringLiteral("ALTER TABLE travel ADD COLUMN AreaIDs VARCHAR(50) AFTER PeriodIDs;")) ||
        !s.Execute(QStringLiteral("UPDATE travel SET Enabled=0 WHERE TravelID>0;")) ||
        !s.AddColumn(QStringLiteral("act"), QStringLiteral("SameGenderStaff"),
                     QStringLiteral("ALTER TABLE act ADD COLUMN SameGenderStaff TinyInt(3) UNSIGNED NOT NULL AFTER "
                                    "AltSkillActID;")) ||
        !s.RenameColumn(QStringLiteral("act"), QStringLiteral("TargetStaff"),
                        QStringLiteral("ALTER TABLE act CHANGE COLUMN `TargetStaff` `MinSkilledStaff` INT(10) UNSIGNED "
                                       "NOT NULL;")) ||
        !s.Execute(QStringLiteral("UPDATE act SET MinSkilledStaff=1;")) ||
        !s.RenameColumn(QStringLiteral("act"), QStringLiteral("MaxStaff"),
                        QStringLiteral("ALTER TABLE act CHANGE COLUMN `MaxStaff` `StaffRatio` INT(10) UNSIGNED NOT "
                                       "NULL;")) ||
        !s.Execute(QStringLiteral("UPDATE act SET StaffRatio=10;"))) {
        return false;
    }
    // IF EXISTS lets the loop run on a database that has only some of these functions or none, as
    // after an earlier run.
    for (const char* function : {"GetCITCount", "GetCACount", "GetCamperCount"}) {
        if (!s.Execute(QStringLiteral("DROP FUNCTION IF EXISTS `%1`").arg(QLatin1String(function)))) return false;
    }
    // Each index is named after its column, and arg fills both places of %1, as in "ADD INDEX
    // StaffType(StaffType)". TimeOffPlanID comes from Step13 and ExternalID from Step21.
    for (const char* column : {"StaffType", "StartDate", "EndDate", "TimeOffPlanID", "ExternalID"}) {
        const QString name = QLatin1String(column);
        if (!s.AddIndex(QStringLiteral("staff"), name, {name},
                        QStringLiteral("ALTER TABLE staff ADD INDEX %1(%1);").arg(name))) {
            return false;
        }
    }
    // The evq table uses the MEMORY engine, so its rows are lost when the server restarts while
    // its definition stays. Step30 replaces this layout with one that has the column Info.
    return s.AddIndex(QStringLiteral("db"), QStringLiteral("ParamName"), {QStringLiteral("ParamName")},
                      QStringLiteral("ALTER TABLE db ADD INDEX ParamName(ParamName);")) &&
           s.CreateTableFrom(QStringLiteral("evq"),
                             QStringLiteral("CREATE TABLE `evq` (`EventID` INT NOT NULL, `EvQuality` INT NOT NULL, "
                                            "PRIMARY KEY (`EventID`)) ENGINE=MEMORY;"));
}

}  // namespace

// The values of an entry are the bound, the flag for the functions, the flag for the views and the
// body. An entry must stand in ascending order of its bound, because the steps build on each
// other. There is no step with the bound 15.
std::vector<Step> StepsTo27()
{
    // Two entries ask for more than their body does: 19 wants both the functions and the views
    // made anew, and 22 only the views.
    return {
        {1, false, false, &Step1},   {2, false, false, &Step2},   {3, false, false, &Step3},
        {4, false, false, &Step4},   {5, false, false, &Step5},   {6, false, false, &Step6},
        {7, false, false, &Step7},   {8, false, false, &Step8},   {9, false, false, &Step9},
        {10, false, false, &Step10}, {11, false, false, &Step11}, {12, false, false, &Step12},
        {13, false, false, &Step13}, {14, false, false, &Step14}, {16, false, false, &Step16},
        {17, false, false, &Step17}, {18, false, false, &Step18}, {19, true, true, &Step19},
        {20, false, false, &Step20}, {21, false, false, &Step21}, {22, false, true, &Step22},
        {23, false, false, &Step23}, {24, false, false, &Step24}, {25, false, false, &Step25},
        {26, false, false, &Step26}, {27, false, false, &Step27},
    };
}

// Joins the two lists on the first call and returns the same list from then on. The reference
// stays valid until the program ends.
const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = [] {
        std::vector<Step> all = StepsTo27();
        // Appending keeps the whole list in ascending order because the first part ends at 27 and
        // the second begins at 28. Nothing is sorted here, so a new step has to be entered at its
        // proper place in its own list.
        for (const Step& step : StepsFrom28()) all.push_back(step);
        return all;
    }();
    return steps;
}

}  // namespace Data::Upgrade
