/*
 * Takes a database at the current schema version back to the shape of an older one, and compares
 * two database layouts as text. DowngradeTo walks from the current version towards the target,
 * running at each number the SQL that Downgrade returns, then rewrites the stored version.
 * DescribeSchema reads tables, columns, indexes, views and routines from information_schema into a
 * flat map of strings, and Differences lists the keys on which two such maps disagree. The
 * functions keep no state between calls; what they share is the database behind the connection, so
 * the order of calls on it matters.
 */
#include "schema/upgrade_fixture.h"

#include "data/ItemTypes.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"

#include <QStringList>

#include <set>

namespace UpgradeFixture {

// Returns a connected session that the caller owns through the unique_ptr. The server and login
// come from the test environment, so only the database name varies between calls.
std::unique_ptr<Data::Connection> Open(const QString& database)
{
    const TestDB::ServerSettings server = TestDB::ServerFromEnvironment();
    auto session = std::make_unique<Data::Connection>();
    session->Settings.Host = server.Host;
    // Qt's toLongLong gives 0 for text that is not a number, so an unset or malformed port arrives
    // here as 0.
    session->Settings.Port = server.Port.toLongLong();
    session->Settings.User = server.User;
    session->Settings.Password = server.Password;
    session->Settings.DatabaseName = database;
    session->Connect();
    return session;
}

// Destroys whatever already exists under this name, so a database left by an interrupted run
// cannot affect the next one.
void CreateEmptyDatabase(const QString& name)
{
    // No database name is given, because the one about to be created may not exist yet.
    auto server = Open(QString());
    server->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
    // Tables created later without their own character set inherit these defaults. DescribeSchema
    // records each table's collation, so a different default here would show up as a difference.
    // An identifier cannot be a bound parameter, hence the name is put into the text.
    server->Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1 COLLATE latin1_swedish_ci").arg(name), {});
}

// IF EXISTS makes this harmless when the database was never created or is already gone.
void DropDatabase(const QString& name)
{
    auto server = Open(QString());
    server->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
}

// Returns, without running them, the statements that take a schema from version bound to bound -
// 1. They must run in list order, on a database already brought down to bound, because they use
// table and column names as they stand at that point. A number without a case, such as 43 or 15,
// gives an empty list, so a new schema version that lacks a case is passed over silently.
std::vector<QString> Downgrade(qint64 bound)
{
    switch (bound) {
    case 44: {
        std::vector<QString> drops;
        // The index list comes from BackupRestore itself, so an index added there is dropped here
        // with no edit to this function.
        for (const BackupRestore::ExtraIndex& index : BackupRestore::ExtraIndexes()) {
            drops.push_back(QStringLiteral("ALTER TABLE `%1` DROP INDEX `%2`")
                                .arg(Data::GetTableName(index.ItemType), QLatin1String(index.Name)));
        }
        return drops;
    }
    case 42:
        // Rebuilds the table with one row in it, so an upgrade from here has existing data to deal
        // with. Bound 4 drops the table again, so the row is present for targets 4 to 41.
        return {QStringLiteral("DROP TABLE `log`"),
                QStringLiteral("CREATE TABLE `log` (`ID` int(10) unsigned NOT NULL auto_increment, `LogInfo` text NOT "
                               "NULL, `Journal` tinyint(3) unsigned NOT NULL, `LogData` blob NOT NULL, PRIMARY KEY "
                               "(`ID`)) ENGINE=InnoDB DEFAULT CHARSET=latin1"),
                QStringLiteral("INSERT INTO `log` (LogInfo, Journal, LogData) VALUES ('an old entry', 1, 'x')")};
    case 41:
        return {QStringLiteral("ALTER TABLE staff DROP COLUMN Diet"),
                QStringLiteral("ALTER TABLE medication DROP COLUMN ExternalMedID")};
    case 40:
        return {QStringLiteral("ALTER TABLE staff DROP COLUMN SlackID"),
                QStringLiteral("DELETE FROM db WHERE ParamName = 'SlackAuthToken'"),
                QStringLiteral("DROP TABLE slackmsg")};
    // MODIFY replaces the whole column definition, so leaving out AUTO_INCREMENT removes it. ActID
    // and BtktID also become signed, while GoWithID and SignupUnitID stay unsigned.
    case 39:
        // Keys of older databases were not all unsigned auto-increment columns.
        return {QStringLiteral("ALTER TABLE act DROP COLUMN NameOnSchedules, DROP COLUMN MaxCampersHardLimit"),
                QStringLiteral("ALTER TABLE etype DROP COLUMN NameOnBunkSched"),
                QStringLiteral("ALTER TABLE act MODIFY ActID INT NOT NULL"),
                QStringLiteral("ALTER TABLE btkt MODIFY BtktID INT NOT NULL"),
                QStringLiteral("ALTER TABLE gowith MODIFY GoWithID INT UNSIGNED NOT NULL"),
                QStringLiteral("ALTER TABLE signupunit MODIFY SignupUnitID INT UNSIGNED NOT NULL")};
    // CHANGE renames a column in place and keeps its data. The PermissionSet made here from
    // MaxBunks is the column that bound 12 later drops.
    case 38:
        return {QStringLiteral("ALTER TABLE act CHANGE COLUMN Spare ActType INT UNSIGNED NOT NULL"),
                QStringLiteral("ALTER TABLE act CHANGE COLUMN MaxBunks PermissionSet INT UNSIGNED NOT NULL")};
    case 37:
        return {QStringLiteral("ALTER TABLE timeoffentry DROP COLUMN DayOfCamp")};
    case 36:
        return {};
    // SQL is a reserved word in MySQL, so the restored column name needs its backticks.
    case 35:
        return {QStringLiteral("ALTER TABLE `rule` DROP COLUMN Enabled"),
                QStringLiteral("ALTER TABLE `rule` CHANGE COLUMN SQL_Statement `SQL` VARCHAR(2048) NOT NULL")};
    case 34:
        return {QStringLiteral("ALTER TABLE etype DROP COLUMN MinGenderMixedCampers"),
                QStringLiteral("ALTER TABLE act DROP COLUMN SignupDescription, DROP COLUMN MinGenderMixedCampers")};
    case 33:
        return {QStringLiteral("DELETE FROM autosched WHERE ID IN (60, 70)"),
                QStringLiteral("ALTER TABLE event DROP COLUMN DayOfCamp"),
                QStringLiteral("ALTER TABLE session DROP COLUMN DayBegin, DROP COLUMN DayEnd")};
    // Notes is narrowed here and removed entirely at bound 31, so the short form is seen only when
    // the target is 31.
    case 32:
        return {QStringLiteral("ALTER TABLE event DROP COLUMN SecretSignup"),
                QStringLiteral("ALTER TABLE event MODIFY Notes VARCHAR(150) NOT NULL")};
    case 31:
        // BunkWordPlural stays (the step replaces it), UnitWordPlural goes (the step adds it).
        return {QStringLiteral("DELETE FROM db WHERE ParamName = 'UnitWordPlural'"),
                QStringLiteral("DROP TABLE signupdesc, signupunit"),
                QStringLiteral("ALTER TABLE etype DROP COLUMN SignupStyle, DROP COLUMN SignupDescription, DROP COLUMN "
                               "SignupDisplayOrder"),
                QStringLiteral("ALTER TABLE event DROP COLUMN SignupDescID, DROP COLUMN Notes"),
                QStringLiteral("ALTER TABLE act DROP COLUMN SignupName"),
                QStringLiteral("ALTER TABLE staff DROP COLUMN SignupComplete")};
    // Swaps evq for a MEMORY table with two columns. Bound 27 drops it, so this form exists for
    // targets 27, 28 and 29.
    case 30:
        return {QStringLiteral("DROP TABLE evq"),
                QStringLiteral("CREATE TABLE evq (EventID INT NOT NULL, EvQuality INT NOT NULL, PRIMARY KEY "
                               "(EventID)) ENGINE=MEMORY")};
    case 29:
        return {QStringLiteral("ALTER TABLE etype DROP COLUMN ParentETypeID")};
    // Creates future with one row. No lower bound drops it, so it is present for every target from
    // 0 to 27.
    case 28:
        return {QStringLiteral("DROP TABLE outofcamp"),
                QStringLiteral("CREATE TABLE future (FutureID INT NOT NULL, PRIMARY KEY (FutureID)) ENGINE=InnoDB"),
                QStringLiteral("INSERT INTO future VALUES (1)")};
    // Within the single ALTER, each AFTER names a column placed just before it, so the order of
    // the clauses matters. FromPeriodID and ToPeriodID must exist before bound 8 can rename the
    // one and drop the other.
    case 27:
        return {QStringLiteral("ALTER TABLE travel DROP COLUMN PeriodIDs, DROP COLUMN AreaIDs, ADD COLUMN FromPeriodID "
                               "INT UNSIGNED NOT NULL AFTER Name, ADD COLUMN ToPeriodID INT UNSIGNED NOT NULL AFTER "
                               "FromPeriodID, ADD COLUMN FromAreaID INT UNSIGNED NOT NULL AFTER ToPeriodID, ADD COLUMN "
                               "ToAreaID INT UNSIGNED NOT NULL AFTER FromAreaID, ADD COLUMN `Reverse` TINYINT UNSIGNED "
                               "NOT NULL AFTER ToAreaID, ADD COLUMN ChainTravelID INT UNSIGNED NOT NULL AFTER `Reverse`"),
                QStringLiteral("ALTER TABLE act DROP COLUMN SameGenderStaff"),
                QStringLiteral("ALTER TABLE act CHANGE COLUMN MinSkilledStaff TargetStaff INT UNSIGNED NOT NULL"),
                QStringLiteral("ALTER TABLE act CHANGE COLUMN StaffRatio MaxStaff INT UNSIGNED NOT NULL"),
                QStringLiteral("ALTER TABLE staff DROP INDEX StaffType, DROP INDEX StartDate, DROP INDEX EndDate, DROP "
                               "INDEX TimeOffPlanID"),
                QStringLiteral("ALTER TABLE db DROP INDEX ParamName"),
                QStringLiteral("DROP TABLE evq"),
                QStringLiteral("CREATE FUNCTION GetCITCount() RETURNS INT DETERMINISTIC RETURN 0"),
                QStringLiteral("CREATE FUNCTION GetCamperCount() RETURNS INT DETERMINISTIC RETURN 0")};
    case 26:
        return {QStringLiteral("ALTER TABLE actloc DROP COLUMN Findable"),
                QStringLiteral("ALTER TABLE missingperson DROP COLUMN Extra")};
    case 25:
        return {QStringLiteral("ALTER TABLE bunk DROP COLUMN ExternalName")};
    case 24:
        return {QStringLiteral("ALTER TABLE `user` DROP COLUMN MealPrepPriv")};
    case 23:
        return {QStringLiteral("ALTER TABLE act DROP COLUMN SpecialMeals"),
                QStringLiteral("ALTER TABLE loc DROP COLUMN SpecialMeals"), QStringLiteral("DROP TABLE mealprep"),
                QStringLiteral("DELETE FROM db WHERE ParamName = 'MealPrepWarning'")};
    case 22:
        return {QStringLiteral("ALTER TABLE act DROP COLUMN AltSkillActID")};
    case 21:
        return {QStringLiteral("ALTER TABLE staff DROP COLUMN ExternalID")};
    case 20:
        return {QStringLiteral("ALTER TABLE loc DROP COLUMN MedsNeeded")};
    // Several tables dropped here are altered at higher bounds, such as medication at 41, session
    // at 33 and missingperson at 26. Running this step before those would make them fail on a
    // missing table.
    case 19:
        return {QStringLiteral("DROP TABLE medication, medprep, missingperson, session, bunksession, livecheck"),
                QStringLiteral("ALTER TABLE `user` DROP COLUMN MedicalPriv, DROP COLUMN SetWeeksPriv, DROP COLUMN "
                               "StartScreen"),
                QStringLiteral("ALTER TABLE period DROP COLUMN MedicationTime"),
                QStringLiteral("ALTER TABLE bunk DROP COLUMN Description"),
                QStringLiteral("ALTER TABLE dept DROP COLUMN ShowRecurring"),
                QStringLiteral("ALTER TABLE act DROP COLUMN ShowRecurring, DROP COLUMN MedsNeeded"),
                QStringLiteral("DELETE FROM db WHERE ParamName IN ('PublishWeekBegin', 'PublishWeekEnd', "
                               "'MedPrepWarning')")};
    case 18:
        return {QStringLiteral("ALTER TABLE etype DROP COLUMN NoStaffRequired")};
    case 17:
        return {QStringLiteral("ALTER TABLE bunk MODIFY Trainee TINYINT UNSIGNED NOT NULL")};
    // Some of these columns vanish at lower bounds, such as Dept3Target at 2 and WeekBegin at 9,
    // but they still exist at this point. TINYINT UNSIGNED holds 0 to 255, so under strict SQL
    // mode a row with a negative or larger value makes the statement fail.
    case 16: {
        // Before version 16 these columns were small unsigned numbers.
        const std::pair<const char*, QStringList> columns[] = {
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
        std::vector<QString> statements;
        // Builds one ALTER per table with all its columns joined by commas. The bunk entry becomes
        // ALTER TABLE `bunk` MODIFY `Gender` TINYINT UNSIGNED NOT NULL.
        for (const auto& [table, names] : columns) {
            QStringList modifies;
            for (const QString& name : names) modifies << QStringLiteral("MODIFY `%1` TINYINT UNSIGNED NOT NULL").arg(name);
            statements.push_back(QStringLiteral("ALTER TABLE `%1` ").arg(QLatin1String(table)) +
                                 modifies.join(QStringLiteral(", ")));
        }
        return statements;
    }
    case 14:
        return {QStringLiteral("ALTER TABLE act DROP COLUMN SpecialTimeOff")};
    case 13:
        return {QStringLiteral("DELETE FROM db WHERE ParamName = 'DayOffEndPeriodID'"),
                QStringLiteral("DROP TABLE timeoffplan, timeoffentry"),
                QStringLiteral("ALTER TABLE staff DROP COLUMN TimeOffPlanID")};
    case 12:
        return {QStringLiteral("ALTER TABLE act DROP COLUMN PermissionSet")};
    case 11:
        return {QStringLiteral("DROP TABLE autosched"), QStringLiteral("ALTER TABLE ctkt DROP COLUMN AutoSched")};
    case 10:
        return {QStringLiteral("ALTER TABLE request DROP INDEX UpdateDate")};
    case 9:
        return {QStringLiteral("ALTER TABLE `user` DROP COLUMN WeekBegin, DROP COLUMN WeekEnd")};
    // Works on the travel columns that bound 27 put back, leaving a single PeriodID.
    case 8:
        return {QStringLiteral("ALTER TABLE travel DROP COLUMN ToPeriodID"),
                QStringLiteral("ALTER TABLE travel CHANGE COLUMN FromPeriodID PeriodID INT UNSIGNED NOT NULL")};
    case 7:
        return {QStringLiteral("ALTER TABLE act DROP COLUMN ETypeNameOnBunkSched")};
    case 6:
        return {QStringLiteral("DELETE FROM db WHERE ParamName IN ('DBID', 'DayOffActLocID', 'NitOffActLocID', "
                               "'DayOffPeriodID', 'NitOffPeriodID')")};
    case 5:
        return {QStringLiteral("ALTER TABLE staff DROP COLUMN EMail, DROP COLUMN YearsOfService")};
    case 4:
        return {QStringLiteral("ALTER TABLE ctkt DROP COLUMN NoShow"), QStringLiteral("DROP TABLE `log`")};
    case 3:
        return {QStringLiteral("DROP TABLE category"), QStringLiteral("ALTER TABLE act DROP COLUMN CategoryID")};
    case 2:
        return {QStringLiteral("ALTER TABLE staff DROP COLUMN Dept3ID, DROP COLUMN Dept3Target, DROP COLUMN "
                               "Dept3Experience, DROP COLUMN Dept1Experience, DROP COLUMN Dept2Experience"),
                QStringLiteral("ALTER TABLE bunk DROP COLUMN DisplayOrder")};
    case 1:
        return {QStringLiteral("DROP TABLE gowith")};
    default:
        return {};
    }
}

// Expects a database at kSchemaVersion, since the walk starts there whatever version the database
// records; a second call on the same database would repeat drops already done. MySQL commits each
// DDL statement implicitly, so a failure midway leaves a partly downgraded database that a
// rollback cannot restore, and it has to be created afresh.
void DowngradeTo(Data::Connection& session, qint64 version)
{
    // The target's own step is not undone: for version 40 the last bound handled is 41. Going from
    // high to low matters because lower steps rely on what higher ones restored.
    for (qint64 bound = BackupRestore::kSchemaVersion; bound > version; --bound) {
        for (const QString& sql : Downgrade(bound)) session.Execute(sql, {});
    }
    // Version 0 is represented by having no DBVersion row at all, not by a stored zero.
    if (version == 0) {
        session.Execute(QStringLiteral("DELETE FROM db WHERE ParamName = 'DBVersion'"), {});
    } else {
        // UPDATE changes an existing row only, so DBVersion must already be in db.
        session.Execute(QStringLiteral("UPDATE db SET ParamValue = ? WHERE ParamName = 'DBVersion'"),
                        {QString::number(version)});
    }
}

namespace {

// Reads a column of the current row as text. SQL NULL becomes the word NULL, which keeps a column
// with no default apart from one whose default is an empty string.
std::string Text(const Data::RowSet& rows, const char* column)
{
    const Data::DatabaseField field = rows.Column(QLatin1String(column));
    return field.IsNull() ? std::string("NULL") : field.StringValue().toStdString();
}

}  // namespace

// Flattens the layout into map entries whose keys start with the kind of object, so a table and a
// view of the same name cannot collide. An int column ActID in act, for example, yields "column
// act.ActID type" along with entries for position, nullable, default and extra. Row contents are
// not read.
Schema DescribeSchema(Data::Connection& session, const QString& database)
{
    Schema schema;
    const QVariantList params{database};

    Data::RowSet rows = session.Select(
        QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                       "? AND TABLE_TYPE = 'BASE TABLE'"),
        params);
    // Remembers the base tables, because information_schema.COLUMNS also lists the columns of
    // views.
    std::set<std::string> tables;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const std::string table = Text(rows, "TABLE_NAME");
        tables.insert(table);
        schema["table " + table] = Text(rows, "ENGINE") + " " + Text(rows, "TABLE_COLLATION");
    }

    rows = session.Select(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, "
                                         "COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?"),
                          params);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const std::string table = Text(rows, "TABLE_NAME");
        if (tables.count(table) == 0) continue;  // a view's column
        const std::string column = "column " + table + "." + Text(rows, "COLUMN_NAME") + " ";
        // Position is recorded too, so a column added at the end rather than in its expected place
        // counts as a difference, as do the columns it shifts.
        schema[column + "position"] = Text(rows, "ORDINAL_POSITION");
        schema[column + "type"] = Text(rows, "COLUMN_TYPE");
        schema[column + "nullable"] = Text(rows, "IS_NULLABLE");
        schema[column + "default"] = Text(rows, "COLUMN_DEFAULT");
        schema[column + "extra"] = Text(rows, "EXTRA");
    }

    // Each row is one column of an index. Sorting by SEQ_IN_INDEX keeps the column order, so an
    // index on (a, b) does not compare equal to one on (b, a).
    rows = session.Select(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME FROM "
                                         "information_schema.STATISTICS WHERE TABLE_SCHEMA = ? ORDER BY TABLE_NAME, "
                                         "INDEX_NAME, SEQ_IN_INDEX"),
                          params);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        std::string& index = schema["index " + Text(rows, "TABLE_NAME") + "." + Text(rows, "INDEX_NAME")];
        // An empty entry means this is the index's first column, so the uniqueness prefix is
        // written once. A unique index on a and b grows from "unique:a" to "unique:a,b"; a
        // non-unique one becomes "a,b".
        if (index.empty()) index = Text(rows, "NON_UNIQUE") == "0" ? "unique:" : "";
        else index += ",";
        index += Text(rows, "COLUMN_NAME");
    }

    // Definitions name the database; that part is left out.
    const QString qualifier = QLatin1Char('`') + database + QStringLiteral("`.");
    rows = session.Select(
        QStringLiteral("SELECT TABLE_NAME, VIEW_DEFINITION FROM information_schema.VIEWS WHERE TABLE_SCHEMA = ?"), params);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        schema["view " + Text(rows, "TABLE_NAME")] =
            rows.Column(QStringLiteral("VIEW_DEFINITION")).StringValue().remove(qualifier).toStdString();
    }
    // Functions and procedures may share a name in MySQL, so the routine type is part of the key.
    rows = session.Select(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME, ROUTINE_DEFINITION FROM "
                                         "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?"),
                          params);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        schema["routine " + Text(rows, "ROUTINE_TYPE") + " " + Text(rows, "ROUTINE_NAME")] =
            rows.Column(QStringLiteral("ROUTINE_DEFINITION")).StringValue().remove(qualifier).toStdString();
    }
    return schema;
}

// Returns one line per differing key, in sorted key order, and an empty list when the two schemas
// match. The upgraded value stands left of the bar and the created one right.
std::vector<std::string> Differences(const Schema& upgraded, const Schema& created)
{
    // Collects the keys of both maps, so an object found on only one side is reported as well,
    // with "(none)" for the other.
    std::set<std::string> keys;
    for (const auto& [key, value] : upgraded) keys.insert(key);
    for (const auto& [key, value] : created) keys.insert(key);
    std::vector<std::string> lines;
    for (const std::string& key : keys) {
        const auto a = upgraded.find(key);
        const auto b = created.find(key);
        const std::string left = a == upgraded.end() ? "(none)" : a->second;
        const std::string right = b == created.end() ? "(none)" : b->second;
        // Long definitions are cut, so a failure stays readable.
        auto cut = [](const std::string& text) { return text.size() > 120 ? text.substr(0, 117) + "..." : text; };
        // The full texts are compared and only the printed ones are cut. Text of 120 characters is
        // shown whole, and 121 becomes 117 plus three dots. Two long definitions that differ late
        // can therefore print as identical halves.
        if (left != right) lines.push_back(key + ": " + cut(left) + " | " + cut(right));
    }
    return lines;
}

}  // namespace UpgradeFixture
