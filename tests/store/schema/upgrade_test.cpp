// The upgrade of older databases: which steps run from which version, the
// driver's questions and messages, databases of older versions brought to the
// current one and compared with a new database, a step that fails, and a
// reconnect in the middle of an upgrade.

#include "data/App.h"
#include "data/CampWords.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "schema/upgrade_fixture.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "schema/Upgrade.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <map>
#include <optional>
#include <set>

namespace {

using UpgradeFixture::Schema;

const QString kQuestion = QStringLiteral(
    "This database needs to be upgraded. Before you proceed, we recommend that everyone exit from this database. After "
    "you upgrade, you will not be able to Undo or Redo any operations prior to the upgrade.");
const QString kRefused =
    QStringLiteral("The database you have connected to needs to be upgraded, but you did not authorize the upgrade.");
const QString kNewer =
    QStringLiteral("The database you have connected to has been updated with a newer version of Brellwick.");
const QString kComplete = QStringLiteral("Database upgrade is complete.");
const QString kReminder = QStringLiteral("Reminder - After this upgrade you need to fix the 'days of camp'.");
const QString kSlowPart = QStringLiteral("This part of the database upgrade will take several minutes.");

// ---------------------------------------------------------------- which steps run

TEST(UpgradePlan, StepsAndRebuildsFollowTheStoredVersion)
{
    std::vector<qint64> all;
    for (qint64 bound = 1; bound <= 42; ++bound) {
        if (bound != 15) all.push_back(bound);
    }
    all.push_back(44);
    ASSERT_EQ(all.size(), 42u);
    EXPECT_EQ(Data::PlanUpgrade(0).Steps, all);

    struct Case {
        const char* stored;
        qint64 firstStep;  // 0: none
        size_t steps;
        bool functions;
        bool views;
    };
    const Case cases[] = {
        {"ERROR: Database parameter 'DBVersion' not found", 1, 42, true, true},
        {"", 1, 42, true, true},
        {"-3", 1, 42, true, true},
        {"14", 16, 28, true, true},
        {"15", 16, 28, true, true},
        {"18", 19, 25, true, true},
        {"19", 20, 24, true, true},  // functions from 36 on and at 44, views from 22 on
        {"26.9", 27, 17, true, true},
        {"35", 36, 8, true, true},
        {"38", 39, 5, true, true},
        {"39", 40, 4, true, true},
        {"40", 41, 3, true, true},
        {"41", 42, 2, true, false},
        {"42", 44, 1, true, false},
        {"43", 44, 1, true, false},
        {"44", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Data::UpgradePlan plan = Data::PlanUpgrade(Data::StoredSchemaVersion(QLatin1String(c.stored)));
        ASSERT_EQ(plan.Steps.size(), c.steps);
        if (c.steps > 0) {
            EXPECT_EQ(plan.Steps.front(), c.firstStep);
            EXPECT_EQ(plan.Steps.back(), 44);
        }
        EXPECT_EQ(plan.RebuildFunctions, c.functions);
        EXPECT_EQ(plan.RebuildViews, c.views);
    }
}

// ---------------------------------------------------------------- common parts

std::vector<std::string> gRebuilds;
bool RecordFunctions(bool silent)
{
    gRebuilds.push_back(silent ? "functions" : "functions, not silent");
    return BackupRestore::CreateFunctions(silent);
}
bool RecordViews(bool silent)
{
    gRebuilds.push_back(silent ? "views" : "views, not silent");
    return BackupRestore::CreateViews(silent);
}

// A value read on a session of its own: the first column of the first row,
// "NULL" for NULL, "(no row)" when there is none.
std::string Value(const QString& database, const QString& sql, const QVariantList& params = {})
{
    auto session = UpgradeFixture::Open(database);
    const Data::RowSet rows = session->Select(sql, params);
    if (rows.AfterLastRow()) return "(no row)";
    const Data::DatabaseField field = rows.Column(0);
    return field.IsNull() ? std::string("NULL") : field.StringValue().toStdString();
}

std::string Param(const QString& database, const char* name)
{
    return Value(database, QStringLiteral("SELECT GROUP_CONCAT(ParamValue ORDER BY ID SEPARATOR '|') FROM db WHERE "
                                          "ParamName = ?"),
                 {QLatin1String(name)});
}

// The identities an upgrade started between the two moments can have given.
std::set<std::string> IdentitiesBetween(const QString& title, const QDateTime& from, const QDateTime& to)
{
    std::set<std::string> identities;
    for (QDateTime t = from.addSecs(-1); t <= to.addSecs(1); t = t.addSecs(1)) {
        identities.insert(
            Data::PasswordDigest(3, title, t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))).toStdString());
    }
    return identities;
}

class UpgradeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gRebuilds.clear();
        Data::SetUpgradeRebuildHooks(&RecordFunctions, &RecordViews);
    }
    void TearDown() override
    {
        Data::SetUpgradeRebuildHooks(nullptr, nullptr);
        DatabaseTest::TearDown();
    }
};

// ---------------------------------------------------------------- the driver on a current database

using UpgradeDriver = UpgradeTest;

TEST_F(UpgradeDriver, OnlyAnOlderDatabaseIsUpgradedAndOnlyWithConsent)
{
    const QString db = TestDB::DatabaseName();
    struct Case {
        const char* stored;
        std::vector<std::pair<QString, int>> messages;  // shown in this order, with the answer given
    };
    const Case cases[] = {
        {"44", {}},
        {"45", {{kNewer, 1}}},
        {"1000", {{kNewer, 1}}},
        {"40", {{kQuestion, 3}, {kRefused, 1}}},  // Cancel
        {"40", {{kQuestion, 0}, {kRefused, 1}}},  // closed without an answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = '%1' WHERE ParamName = 'DBVersion'")
                                 .arg(QLatin1String(c.stored)));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM db WHERE ParamName = 'DBID'"));
        TestDB::AdminExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('DBID', 'before')"));
        {
            ScopedPrompter prompter;
            for (const auto& [message, answer] : c.messages) prompter->Expect(message, answer);
            EXPECT_TRUE(Data::ConnectDatabase()) << "the connection goes on whatever the answer";
            for (const MessageRequest& shown : prompter->Seen()) {
                if (shown.Message == kQuestion) {
                    EXPECT_EQ(shown.Icon, kIconQuestion);
                    EXPECT_EQ(shown.Explanation, QStringLiteral("OK to upgrade?"));
                    EXPECT_EQ(shown.ActionCaption, QStringLiteral("Upgrade"));
                    EXPECT_EQ(shown.CancelCaption, QStringLiteral("Cancel"));
                    EXPECT_TRUE(shown.AlternateCaption.isEmpty());
                } else {
                    EXPECT_EQ(shown.Icon, kIconCaution);
                    EXPECT_TRUE(shown.ActionCaption.isEmpty() && shown.CancelCaption.isEmpty());
                }
            }
        }
        EXPECT_EQ(Param(db, "DBVersion"), c.stored);
        EXPECT_EQ(Param(db, "DBID"), "before");
        EXPECT_EQ(Data::DBID, QStringLiteral("before"));
        EXPECT_TRUE(gRebuilds.empty());
    }
}

TEST_F(UpgradeDriver, FromVersion42TheIdentityIsRenewedAndNothingElseChanges)
{
    const QString db = TestDB::DatabaseName();
    TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = '42' WHERE ParamName = 'DBVersion'"));
    TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = 'Lakeside' WHERE ParamName = 'DatabaseTitle'"));
    TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = 'before' WHERE ParamName = 'DBID'"));
    auto session = UpgradeFixture::Open(QString());
    const Schema before = UpgradeFixture::DescribeSchema(*session, db);

    const QDateTime from = QDateTime::currentDateTime();
    {
        ScopedPrompter prompter;
        prompter->Expect(kQuestion, 1).Expect(kComplete, 1, kIconNote);
        ASSERT_TRUE(Data::ConnectDatabase());
    }
    const QDateTime to = QDateTime::currentDateTime();

    EXPECT_EQ(Param(db, "DBVersion"), "44");
    const std::string identity = Param(db, "DBID");
    EXPECT_EQ(IdentitiesBetween(QStringLiteral("Lakeside"), from, to).count(identity), 1u) << identity;
    EXPECT_EQ(Data::DBID.toStdString(), identity);
    // The last step makes the stored functions anew (the bunk lists order
    // bunks of one display order by their IDs).
    EXPECT_EQ(gRebuilds, std::vector<std::string>{"functions"});
    EXPECT_EQ(UpgradeFixture::Differences(UpgradeFixture::DescribeSchema(*session, db), before),
              std::vector<std::string>{});
}

// Every word the connection loads that an older database lacks is added with
// the value a new database holds (a plural: its word with "s"); stored words
// are kept, and no caption reads the missing-parameter text.
TEST_F(UpgradeDriver, MissingWordsAreAddedAsANewDatabaseHoldsThemAndStoredWordsAreKept)
{
    const QString db = TestDB::DatabaseName();
    // The words the connection loads.
    std::vector<std::pair<const char*, const QString*>> words;
    for (const Data::CampWord& word : Data::CampWords()) words.emplace_back(word.Name, word.Loaded);
    std::map<std::string, std::string> fresh;   // as the new test database holds them
    for (const auto& [name, loaded] : words) fresh[name] = Param(db, name);
    ASSERT_EQ(fresh["BunkWordPlural"], "Bunks");
    ASSERT_EQ(fresh["CAL2Word"], "");

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> stored;   // values set before the upgrade
        std::vector<const char*> removed;                          // rows taken away before the upgrade
        std::map<std::string, std::string> after;                  // where the result differs from fresh
    };
    std::vector<const char*> all;
    for (const auto& [name, loaded] : words) all.push_back(name);
    const Case cases[] = {
        {"every word missing", {}, all, {}},
        {"some missing, the others kept",
         {{"BunkWord", "Cabin"}, {"CALWord", "Rover"}, {"StktLevel1Word", "Lead"}, {"StktLevel2Indicator", "+"}},
         {"BunkWordPlural", "CAL2Word", "StktLevel1Indicator", "StktFlaggedWord"},
         {{"BunkWord", "Cabin"}, {"BunkWordPlural", "Cabins"}, {"CALWord", "Rover"}, {"StktLevel1Word", "Lead"},
          {"StktLevel2Indicator", "+"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : fresh)
            ASSERT_TRUE(Data::SetDBParam(QString::fromStdString(name), QString::fromStdString(value)));
        for (const auto& [name, value] : c.stored)
            ASSERT_TRUE(Data::SetDBParam(QLatin1String(name), QString::fromUtf8(value)));
        for (const char* name : c.removed)
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName = ?"), {QLatin1String(name)}));
        TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = '43' WHERE ParamName = 'DBVersion'"));
        {
            ScopedPrompter prompter;
            prompter->Expect(kQuestion, 1).Expect(kComplete, 1, kIconNote);
            ASSERT_TRUE(Data::ConnectDatabase());
        }
        for (const auto& [name, loaded] : words) {
            const auto changed = c.after.find(name);
            EXPECT_EQ(Param(db, name), changed == c.after.end() ? fresh[name] : changed->second) << name;
            EXPECT_FALSE(loaded->contains(QStringLiteral("ERROR"))) << name << ": " << loaded->toStdString();
        }
    }
}

// ---------------------------------------------------------------- databases of older versions

QString OldDatabase() { return TestDB::DatabaseName() + QStringLiteral("_old"); }

// Rows of the current version that the downgrade and the upgrade carry along.
void AddSampleRows()
{
    const std::pair<const char*, const char*> parameters[] = {
        {"BunkWord", "Cabin"}, {"BunkWordPlural", "Bunkies"}, {"UnitWord", "Village"},
        {"MaxWeek", "8"},      {"DatabaseTitle", "Lakeside"},
    };
    for (const auto& [name, value] : parameters) {
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue = ? WHERE ParamName = ?"),
                                     {QLatin1String(value), QLatin1String(name)}));
    }
    for (const char* name : {"Oak", "Pine", "Elm"}) {
        const qint64 id = Data::NewRecord(ItemType::Bunk);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE bunk SET Name = ?, Description = 'Lakeside', ExternalName "
                                                    "= ?, DisplayOrder = 5 WHERE BunkID = ?"),
                                     {QLatin1String(name), QStringLiteral("ext ") + QLatin1String(name), id}));
    }
    const struct {
        qint64 type;
        const char* assignments;
    } rows[] = {
        {ItemType::Act,
         "Name = 'Canoe', SignupName = 'Canoe SU', NameOnSchedules = 'Canoe Sched', MinSkilledStaff = 3, StaffRatio = "
         "6, Spare = 7, MaxBunks = 4, SignupDescription = 'Paddle'"},
        {ItemType::EType, "Name = 'Swim', NameOnBunkSched = 'Swim B'"},
        {ItemType::Travel, "Name = 'Hill', PeriodIDs = '1,2', Enabled = 1"},
        {ItemType::ActLoc, "Findable = 0"},
        {ItemType::Staff, "Firstname = 'Ada', Diet = 'vegan', EMail = 'ada@camp.test', Dept1Target = 2"},
        {ItemType::Event, "ActID = 1, Notes = 'bring a towel', SecretSignup = 1"},
        {ItemType::Ctkt, "NoShow = 1, AutoSched = 80"},
        {ItemType::Rule, "Name = 'Late', SQL_Statement = 'SELECT 1', Enabled = 1"},
    };
    for (const auto& row : rows) {
        const qint64 id = Data::NewRecord(row.type);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE `%1` SET %2 WHERE `%3` = ?")
                                         .arg(Data::GetTableName(row.type), QLatin1String(row.assignments),
                                              Data::GetKeyField(row.type)),
                                     {id}));
    }
}

// A database of the given version, with the sample rows, made through Data::DB.
void BuildDatabase(const QString& name, qint64 version)
{
    UpgradeFixture::CreateEmptyDatabase(name);
    Data::DB->Settings.DatabaseName = name;
    Data::DB->Connect();
    {
        ScopedPrompter quiet;
        ASSERT_TRUE(BackupRestore::CreateDatabase(QStringLiteral("admin")));
    }
    ASSERT_NO_FATAL_FAILURE(AddSampleRows());
    auto session = UpgradeFixture::Open(name);
    UpgradeFixture::DowngradeTo(*session, version);
}

// The schema of a database made new by this program, made once.
// The names of a database's db rows.
std::set<std::string> ParameterNames(const QString& database)
{
    std::set<std::string> names;
    const QString all = QString::fromStdString(
        Value(database, QStringLiteral("SELECT GROUP_CONCAT(DISTINCT ParamName SEPARATOR '\\n') FROM db")));
    for (const QString& name : all.split(QLatin1Char('\n'))) names.insert(name.toStdString());
    return names;
}

// Those of a new database, read by NewSchema.
std::set<std::string>& NewParameterNames()
{
    static std::set<std::string> names;
    return names;
}

const Schema& NewSchema()
{
    static std::optional<Schema> schema;
    if (!schema) {
        const QString name = TestDB::DatabaseName() + QStringLiteral("_new");
        UpgradeFixture::CreateEmptyDatabase(name);
        Data::DB->Settings.DatabaseName = name;
        Data::DB->Connect();
        {
            ScopedPrompter quiet;
            EXPECT_TRUE(BackupRestore::CreateDatabase(QStringLiteral("admin")));
        }
        auto session = UpgradeFixture::Open(QString());
        schema = UpgradeFixture::DescribeSchema(*session, name);
        NewParameterNames() = ParameterNames(name);
        UpgradeFixture::DropDatabase(name);
    }
    return *schema;
}

// Where an upgraded database differs from a new one, because of what the
// steps write: columns added nullable, signed, or with a DEFAULT, indexes the
// steps add that a new database lacks and the other way round, and the key
// columns that the key conversion makes auto-increment. Each difference is
// there after an upgrade from a version in [from, below).
struct KnownDifference {
    const char* line;
    qint64 from;
    qint64 below;
};
const KnownDifference kKnownDifferences[] = {
    // Step 3 indexes act.CategoryID, step 10 event.ETypeID; a new database has neither index.
    {"index act.CategoryID: CategoryID | (none)", 0, 3},
    {"index event.ETypeID: ETypeID | (none)", 0, 10},
    // Columns the steps add without NOT NULL.
    {"column staff.TimeOffPlanID nullable: YES | NO", 0, 13},
    {"column bunk.Description nullable: YES | NO", 0, 19},
    {"column period.MedicationTime nullable: YES | NO", 0, 19},
    {"column user.StartScreen nullable: YES | NO", 0, 19},
    {"column staff.ExternalID nullable: YES | NO", 0, 21},
    {"column bunk.ExternalName nullable: YES | NO", 0, 25},
    {"column travel.AreaIDs nullable: YES | NO", 0, 27},
    {"column travel.PeriodIDs nullable: YES | NO", 0, 27},
    {"column act.SignupDescription nullable: YES | NO", 0, 34},
    // Step 26 adds missingperson.Extra without its index, to a table that step 19 made whole.
    {"index missingperson.Extra: (none) | Extra", 19, 26},
    // Step 31: columns with a DEFAULT, one of them signed, and no indexes.
    {"column etype.SignupStyle default: 0 | NULL", 0, 31},
    {"column etype.SignupDisplayOrder default: 0 | NULL", 0, 31},
    {"column event.SignupDescID default: 0 | NULL", 0, 31},
    {"column event.SignupDescID type: int(11) | int(10) unsigned", 0, 31},
    {"column staff.SignupComplete default: 0 | NULL", 0, 31},
    {"index act.SignupName: (none) | SignupName", 0, 31},
    {"index etype.SignupDisplayOrder: (none) | SignupDisplayOrder", 0, 31},
    {"index event.SignupDescID: (none) | SignupDescID", 0, 31},
    // Step 33: days of camp start at -1 (the session table of step 19 has its columns already).
    {"column event.DayOfCamp default: -1 | NULL", 0, 33},
    {"column session.DayBegin default: -1 | NULL", 19, 33},
    {"column session.DayEnd default: -1 | NULL", 19, 33},
    // Step 34: signed with a DEFAULT.
    {"column act.MinGenderMixedCampers default: 0 | NULL", 0, 34},
    {"column act.MinGenderMixedCampers type: int(11) | int(10) unsigned", 0, 34},
    {"column etype.MinGenderMixedCampers default: 0 | NULL", 0, 34},
    {"column etype.MinGenderMixedCampers type: int(11) | int(10) unsigned", 0, 34},
    // Step 35: a signed flag.
    {"column rule.Enabled type: tinyint(4) | tinyint(3) unsigned", 0, 35},
    // Step 37 (the table of step 13 has the column already).
    {"column timeoffentry.DayOfCamp default: 0 | NULL", 13, 37},
    {"column timeoffentry.DayOfCamp type: int(11) | int(10) unsigned", 13, 37},
    {"index timeoffentry.DayOfCamp: (none) | DayOfCamp", 13, 37},
    // Step 39: the key conversion reaches the three keys that are event IDs, and
    // NameOnSchedules comes without its index.
    {"column livecheck.EventID extra: auto_increment | ", 0, 39},
    {"column mealprep.EventID extra: auto_increment | ", 0, 39},
    {"column medprep.EventID extra: auto_increment | ", 0, 39},
    {"index act.NameOnSchedules: (none) | NameOnSchedules", 0, 39},
    // Step 41 (the table of step 19 has the column and its index already).
    {"column medication.ExternalMedID default: 0 | NULL", 19, 41},
    {"column medication.ExternalMedID type: int(11) | int(10) unsigned", 19, 41},
    {"index medication.ExternalID: ExternalMedID | (none)", 19, 41},
    {"index medication.ExternalMedID: (none) | ExternalMedID", 19, 41},
};

std::vector<std::string> ExpectedDifferences(qint64 version)
{
    std::vector<std::string> lines;
    for (const KnownDifference& d : kKnownDifferences) {
        if (*d.line && version >= d.from && version < d.below) lines.push_back(d.line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The sample rows after the upgrade: a value that a step sets or converts
// holds `converted` after an upgrade from below its step, else `kept`.
struct RowCheck {
    const char* sql;
    qint64 step;
    const char* converted;
    const char* kept;
};
const RowCheck kRowChecks[] = {
    {"SELECT GROUP_CONCAT(Name ORDER BY BunkID) FROM bunk", 0, "", "Oak,Pine,Elm"},
    {"SELECT GROUP_CONCAT(ExternalName ORDER BY BunkID) FROM bunk", 25, "Oak,Pine,Elm", "ext Oak,ext Pine,ext Elm"},
    {"SELECT GROUP_CONCAT(DisplayOrder ORDER BY BunkID) FROM bunk", 2, "0,0,0", "5,5,5"},
    {"SELECT GROUP_CONCAT(IFNULL(Description, 'NULL') ORDER BY BunkID) FROM bunk", 19, "NULL,NULL,NULL",
     "Lakeside,Lakeside,Lakeside"},
    // The whole-camp session of step 19, with every bunk in it in the order of the bunks.
    {"SELECT GROUP_CONCAT(CONCAT_WS('|', Name, WeekBegin, WeekEnd)) FROM session", 19, "Full Summer|1|8", "NULL"},
    {"SELECT GROUP_CONCAT(CONCAT(bs.BunkID, '>', s.Name) ORDER BY bs.BSID) FROM bunksession bs JOIN session s ON "
     "s.SessionID = bs.SessionID",
     19, "1>Full Summer,2>Full Summer,3>Full Summer", "NULL"},
    {"SELECT SignupName FROM act", 31, "Canoe", "Canoe SU"},
    {"SELECT NameOnSchedules FROM act", 39, "Canoe", "Canoe Sched"},
    {"SELECT CONCAT_WS('|', MinSkilledStaff, StaffRatio) FROM act", 27, "1|10", "3|6"},
    {"SELECT CONCAT_WS('|', Spare, MaxBunks) FROM act", 38, "0|1", "7|4"},
    {"SELECT IFNULL(SignupDescription, 'NULL') FROM act", 34, "NULL", "Paddle"},
    {"SELECT NameOnBunkSched FROM etype", 39, "Swim", "Swim B"},
    {"SELECT ParentETypeID = ETypeID FROM etype", 29, "1", "0"},
    {"SELECT CONCAT_WS('|', Name, Enabled, IFNULL(PeriodIDs, 'NULL')) FROM travel", 27, "Hill|0|NULL", "Hill|1|1,2"},
    {"SELECT Findable FROM actloc", 26, "1", "0"},
    {"SELECT CONCAT_WS('|', Firstname, Dept1Target) FROM staff", 0, "", "Ada|2"},
    {"SELECT Diet FROM staff", 41, "", "vegan"},
    {"SELECT EMail FROM staff", 5, "", "ada@camp.test"},
    {"SELECT CONCAT_WS('|', Notes, SecretSignup) FROM event", 31, "|0", "bring a towel|1"},
    {"SELECT NoShow FROM ctkt", 4, "0", "1"},
    {"SELECT AutoSched FROM ctkt", 11, "0", "80"},
    {"SELECT CONCAT_WS('|', Name, Enabled, SQL_Statement) FROM `rule`", 35, "Late|0|SELECT 1", "Late|1|SELECT 1"},
    {"SELECT GROUP_CONCAT(ID ORDER BY ID) FROM autosched", 0, "", "60,70,80,90,101,102,103,104"},
    {"SELECT COUNT(*) FROM log", 0, "", "0"},
    {"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME IN "
     "('GetCITCount', 'GetCACount', 'GetCamperCount')",
     0, "", "0"},
    // Parameters: the plurals are made from the words, replacing what was there.
    {"SELECT ParamValue FROM db WHERE ParamName = 'BunkWordPlural'", 31, "Cabins", "Bunkies"},
    {"SELECT ParamValue FROM db WHERE ParamName = 'UnitWordPlural'", 31, "Villages", "Units"},
    {"SELECT GROUP_CONCAT(CONCAT(ParamName, '=', ParamValue) ORDER BY ParamName) FROM db WHERE ParamName IN "
     "('DayOffActLocID', 'NitOffActLocID', 'DayOffPeriodID', 'NitOffPeriodID', 'DayOffEndPeriodID')",
     6, "DayOffActLocID=0,DayOffEndPeriodID=0,DayOffPeriodID=0,NitOffActLocID=0,NitOffPeriodID=0",
     "DayOffActLocID=0,DayOffEndPeriodID=0,DayOffPeriodID=0,NitOffActLocID=0,NitOffPeriodID=0"},
    {"SELECT CONCAT(COUNT(*), '|', MIN(ParamValue)) FROM db WHERE ParamName = 'SlackAuthToken'", 40, "1|", "1|"},
    {"SELECT GROUP_CONCAT(ParamValue ORDER BY ParamName) FROM db WHERE ParamName IN ('PublishWeekBegin', "
     "'PublishWeekEnd')",
     0, "", "1,1"},
    {"SELECT ParamValue FROM db WHERE ParamName = 'MedPrepWarning'", 19,
     "Medications have already been prepared, contact Health Center if you make changes!",
     "Medications have already been prepared, contact Health Center if you make changes!"},
    {"SELECT ParamValue FROM db WHERE ParamName = 'MealPrepWarning'", 23,
     "Special Meals have already been prepared, contact kitchen if you make changes!",
     "Special Meals have already been prepared, contact kitchen if you make changes!"},
};

class UpgradeFromOlderVersion : public UpgradeTest, public ::testing::WithParamInterface<qint64> {
protected:
    void TearDown() override
    {
        UpgradeTest::TearDown();
        UpgradeFixture::DropDatabase(OldDatabase());
    }

    static void UseDatabase(const QString& name)
    {
        Data::ConnectionEntry entry = TestDB::Entry();
        entry.DBName = name;
        App().DatabaseConnection[2] = entry.Encode();
        App().DatabaseConnectionIndex = 2;
    }

    // The messages of a whole upgrade from the version.
    static void ExpectUpgradeMessages(ScriptedPrompter& prompter, qint64 version)
    {
        prompter.Expect(kQuestion, 1, kIconQuestion);
        if (version < 33) prompter.Expect(kReminder, 1, kIconCaution);
        if (version < 37) prompter.Expect(kReminder, 1, kIconCaution);
        if (version < 39) prompter.Expect(kSlowPart, 1, kIconCaution);
        prompter.Expect(kComplete, 1, kIconNote);
    }

    static std::vector<std::string> SchemaDifferences()
    {
        auto session = UpgradeFixture::Open(QString());
        std::vector<std::string> lines =
            UpgradeFixture::Differences(UpgradeFixture::DescribeSchema(*session, OldDatabase()), NewSchema());
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_P(UpgradeFromOlderVersion, ReachesTheSchemaOfANewDatabaseAndKeepsItsRows)
{
    const qint64 version = GetParam();
    NewSchema();
    ASSERT_NO_FATAL_FAILURE(BuildDatabase(OldDatabase(), version));
    UseDatabase(OldDatabase());

    const QDateTime from = QDateTime::currentDateTime();
    {
        ScopedPrompter prompter;
        ExpectUpgradeMessages(*prompter, version);
        ASSERT_TRUE(Data::ConnectDatabase());
    }
    const QDateTime to = QDateTime::currentDateTime();

    const Data::UpgradePlan plan = Data::PlanUpgrade(version);
    std::vector<std::string> rebuilds;
    if (plan.RebuildFunctions) rebuilds.push_back("functions");
    if (plan.RebuildViews) rebuilds.push_back("views");
    EXPECT_EQ(gRebuilds, rebuilds);

    const QString db = OldDatabase();
    EXPECT_EQ(Param(db, "DBVersion"), "44");
    EXPECT_EQ(Param(db, "UpgradePendingRebuild"), "NULL");
    const std::string identity = Param(db, "DBID");
    EXPECT_EQ(IdentitiesBetween(QStringLiteral("Lakeside"), from, to).count(identity), 1u)
        << "one DBID row holding the new identity, not " << identity;

    EXPECT_EQ(SchemaDifferences(), ExpectedDifferences(version));

    // Every row the steps write, a new database holds as well (MaxDay is the
    // connection's, written from the sessions once connected).
    std::vector<std::string> missingInNew;
    for (const std::string& name : ParameterNames(db))
        if (!NewParameterNames().count(name) && name != "MaxDay") missingInNew.push_back(name);
    EXPECT_EQ(missingInNew, std::vector<std::string>{});

    for (const RowCheck& check : kRowChecks) {
        SCOPED_TRACE(check.sql);
        EXPECT_EQ(Value(db, QLatin1String(check.sql)), version < check.step ? check.converted : check.kept);
    }
}

// Step 42 cannot make the journal while a view of its name is in the way.
TEST_F(UpgradeFromOlderVersion, AFailedStepLeavesTheLastCompletedVersionAndARetryFinishesTheUpgrade)
{
    const QString db = OldDatabase();
    NewSchema();
    ASSERT_NO_FATAL_FAILURE(BuildDatabase(db, 38));
    auto session = UpgradeFixture::Open(db);
    session->Execute(QStringLiteral("DROP TABLE `log`"), {});
    session->Execute(QStringLiteral("CREATE VIEW `log` AS SELECT 1 AS ID"), {});
    UseDatabase(db);
    {
        ScopedPrompter prompter;
        prompter->Expect(kQuestion, 1).Expect(kSlowPart, 1);
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        prompter->Expect(QStringLiteral("The database upgrade failed at the step to version 42."), 1, kIconStop);
        EXPECT_TRUE(Data::ConnectDatabase());
        ASSERT_FALSE(prompter->Seen().empty());
        const QString explanation = prompter->Seen().back().Explanation;
        EXPECT_TRUE(explanation.contains(QStringLiteral("left at version 41"))) << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QStringLiteral("backup"))) << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QStringLiteral("retry"))) << explanation.toStdString();
    }
    // Steps 39 to 41 are done and stamped; their rebuilds are kept for later.
    EXPECT_EQ(Param(db, "DBVersion"), "41");
    EXPECT_EQ(Param(db, "UpgradePendingRebuild"), "Functions,Views");
    EXPECT_EQ(Value(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                       "DATABASE() AND TABLE_NAME = 'staff' AND COLUMN_NAME = 'Diet'")),
              "1");
    EXPECT_TRUE(gRebuilds.empty());

    // Once the obstacle is gone, only step 42 runs, and the rebuilds asked for
    // by the steps of the first run are made.
    session->Execute(QStringLiteral("DROP VIEW `log`"), {});
    {
        ScopedPrompter prompter;
        prompter->Expect(kQuestion, 1).Expect(kComplete, 1);
        EXPECT_TRUE(Data::ConnectDatabase());
    }
    EXPECT_EQ(gRebuilds, (std::vector<std::string>{"functions", "views"}));
    EXPECT_EQ(Param(db, "DBVersion"), "44");
    EXPECT_EQ(Param(db, "UpgradePendingRebuild"), "NULL");
    EXPECT_EQ(SchemaDifferences(), ExpectedDifferences(38));
}

// A database whose stored version is lower than its real state (an upgrade
// stamped by hand, or an old program's stamp lost): every step meets its own
// results. Nothing is dropped or refused; only the data conversions run again.
TEST_F(UpgradeFromOlderVersion, StepsThatMeetTheirOwnResultsKeepTablesAndRows)
{
    const QString db = OldDatabase();
    NewSchema();
    ASSERT_NO_FATAL_FAILURE(BuildDatabase(db, 42));
    for (const qint64 type : {ItemType::Medication, ItemType::Session, ItemType::GoWith, ItemType::SlackMsg}) {
        ASSERT_GT(Data::NewRecord(type), 0);
    }
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE session SET Name = 'Camp A'")));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, AllowUndo, UserID, LogDate, LogInfo) VALUES "
                                                "(1, 1, 1, '2025-07-01 10:00:00', 'kept')")));
    UpgradeFixture::Open(db)->Execute(QStringLiteral("DELETE FROM db WHERE ParamName = 'DBVersion'"), {});
    UseDatabase(db);
    {
        ScopedPrompter prompter;  // fails on any database error
        ExpectUpgradeMessages(*prompter, 0);
        ASSERT_TRUE(Data::ConnectDatabase());
    }
    EXPECT_EQ(Param(db, "DBVersion"), "44");
    for (const char* table : {"medication", "gowith", "slackmsg", "bunksession"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Value(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(QLatin1String(table))),
                  std::string(table) == "bunksession" ? "0" : "1");
    }
    EXPECT_EQ(Value(db, QStringLiteral("SELECT GROUP_CONCAT(Name) FROM session")), "Camp A");
    EXPECT_EQ(Value(db, QStringLiteral("SELECT GROUP_CONCAT(LogInfo) FROM log")), "kept");
    EXPECT_EQ(Value(db, QStringLiteral("SELECT COUNT(*) FROM db WHERE ParamName = 'DBID'")), "1");
    EXPECT_EQ(Value(db, QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM autosched")),
              "60,70,80,90,101,102,103,104");
    EXPECT_EQ(SchemaDifferences(), (std::vector<std::string>{"column livecheck.EventID extra: auto_increment | ",
                                                             "column mealprep.EventID extra: auto_increment | ",
                                                             "column medprep.EventID extra: auto_increment | ",
                                                             "index act.CategoryID: CategoryID | (none)",
                                                             "index event.ETypeID: ETypeID | (none)"}));
}

// Kills the program's session on the server when the given message shows.
class KillingPrompter : public ScriptedPrompter {
public:
    KillingPrompter(QString trigger, QString database) : trigger_(std::move(trigger)), database_(std::move(database)) {}
    int ShowMessage(const MessageRequest& request) override
    {
        if (!killed_ && request.Message == trigger_) {
            killed_ = true;
            UpgradeFixture::Open(database_)->Execute(
                QStringLiteral("KILL CONNECTION %1").arg(Data::DB->ThreadID()), {});
        }
        return ScriptedPrompter::ShowMessage(request);
    }

private:
    QString trigger_, database_;
    bool killed_ = false;
};

// The statement after the kill reconnects through ConnectDatabase, which
// calls the upgrade again; that call must not ask a second time or run steps.
TEST_F(UpgradeFromOlderVersion, AReconnectInTheMiddleDoesNotStartASecondUpgrade)
{
    const QString db = OldDatabase();
    NewSchema();
    ASSERT_NO_FATAL_FAILURE(BuildDatabase(db, 32));
    UseDatabase(db);
    auto prompter = std::make_shared<KillingPrompter>(kReminder, db);
    ExpectUpgradeMessages(*prompter, 32);
    const auto previous = InstallPrompter(prompter);
    const bool connected = Data::ConnectDatabase();
    InstallPrompter(previous);

    EXPECT_TRUE(connected);
    EXPECT_TRUE(prompter->Pending().empty()) << "not shown: " << prompter->Pending().front().Message.toStdString();
    EXPECT_EQ(Param(db, "DBVersion"), "44");
    EXPECT_EQ(gRebuilds, (std::vector<std::string>{"functions", "views"}));
    EXPECT_EQ(SchemaDifferences(), ExpectedDifferences(32));
}

INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromOlderVersion, ::testing::Values(42, 38, 32, 26, 18, 0),
                         [](const ::testing::TestParamInfo<qint64>& info) {
                             return "Version" + std::to_string(info.param);
                         });

}  // namespace
