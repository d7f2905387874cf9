// The database settings on the database: loaded with one query (missing rows
// as their defaults), saved with only what changed in one transaction, the
// checks that come first, a failed write that leaves everything as it was,
// two editors that keep each other's changes, the program's copies after a
// save, and a token that reaches no trace.

#include "setup/DatabaseSettingsStore.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/SQL.h"
#include "scheduling/RequestScoring.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using DbSettings::DatabaseSettings;
using DbSettings::DatabaseSettingsStore;
using DbSettings::MissingParamText;

class DatabaseSettingsStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::AdminPriv = true;
    }

    static std::optional<QString> Stored(const QString& name) { return Data::FindDBParam(name); }
    static void Remove(const QString& name)
    {
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE `ParamName` = ?"), {name}));
    }
    static void Put(const QString& name, const QString& value) { ASSERT_TRUE(Data::SetDBParam(name, value)); }
    // Every row of table db, as text.
    static QString Table()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT `ID`, `ParamName`, `ParamValue` FROM db ORDER BY `ID`")));
        QString text;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            text += rows.Column(QStringLiteral("ID")).StringValue() + QLatin1Char('|') +
                    rows.Column(QStringLiteral("ParamName")).StringValue() + QLatin1Char('=') +
                    rows.Column(QStringLiteral("ParamValue")).StringValue() + QLatin1Char('\n');
        return text;
    }
    static DatabaseSettings Loaded()
    {
        const std::optional<DatabaseSettings> settings = DatabaseSettingsStore::Load();
        EXPECT_TRUE(settings.has_value());
        return settings.value_or(DatabaseSettings());
    }
    static quint64 RoundTrips() { return Data::DB->RoundTrips(); }
    static QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
};

// ---------------------------------------------------------------- loading

TEST_F(DatabaseSettingsStoreTest, WithoutTheSettingsRightNothingIsLoadedNotEvenTheToken)
{
    Put(QStringLiteral("SlackAuthToken"), QStringLiteral("xoxb-settings-secret"));
    Data::AdminPriv = false;
    const quint64 before = RoundTrips();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to customize the database"), 1, kIconStop);
        EXPECT_FALSE(DatabaseSettingsStore::Load().has_value());
    }
    EXPECT_EQ(RoundTrips(), before);
    Data::AdminPriv = true;
    EXPECT_EQ(Loaded().SlackAuthToken, QStringLiteral("xoxb-settings-secret"));
}

TEST_F(DatabaseSettingsStoreTest, LoadsEveryParameterWithOneQueryAndMissingRowsAsTheirDefaults)
{
    Data::BunkWord = QStringLiteral("Cabin");
    for (const char* name : {"CampName", "SignupShowInfo", "TimeOffEnds", "CamperScheduleParameters", "SlackBunkMsg",
                             "SlackStaffMsg", "AllowEmailLogin"})
        Remove(QLatin1String(name));
    Put(QStringLiteral("PublishDateBegin"), QStringLiteral("2025-07-01"));
    Put(QStringLiteral("StaffConfidential"), QStringLiteral("2"));
    Put(QStringLiteral("SlackAuthToken"), QString());
    // A second row of a name: the first one counts, as for the reader of one parameter.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (`ParamName`, `ParamValue`) VALUES (?, ?)"),
                                 {QStringLiteral("DatabaseTitle"), QStringLiteral("second")}));

    const quint64 before = RoundTrips();
    const DatabaseSettings s = Loaded();
    EXPECT_LE(RoundTrips() - before, 2u);

    EXPECT_EQ(s.CampName, MissingParamText(QStringLiteral("CampName")));
    EXPECT_EQ(s.AllowEmailLogin, MissingParamText(QStringLiteral("AllowEmailLogin")));
    EXPECT_EQ(s.SignupShowInfo, QStringLiteral("0"));
    EXPECT_EQ(s.TimeOffEnds, Today());
    EXPECT_EQ(s.CamperScheduleParameters, DbSettings::DefaultWeightList(Data::OpenDate.date()));
    EXPECT_EQ(s.SlackBunkMsg, QStringLiteral("Cabin ? has a new schedule"));
    EXPECT_EQ(s.SlackStaffMsg, QStringLiteral("You have a new schedule"));
    EXPECT_EQ(s.PublishDateBegin, QStringLiteral("2025-07-01"));
    EXPECT_EQ(s.StaffConfidential, QStringLiteral("2"));
    EXPECT_EQ(s.SlackAuthToken, QString());
    EXPECT_EQ(s.OpenDate, Data::OpenDate.date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(s.dbColor, Data::DBColor);
    // A name stored in another letter case is the same parameter.
    EXPECT_EQ(s.StktFlaggedWord, QStringLiteral("Flagged"));
    // Every stored parameter reads as the reader of one parameter gives it.
    for (const DbSettings::SettingsParam& param : DbSettings::SettingsParams()) {
        const QString name = QLatin1String(param.Name);
        if (Stored(name)) {
            EXPECT_EQ(s.*param.Member, Data::GetDBParam(name, QString())) << param.Name;
        }
    }
}

// ---------------------------------------------------------------- saving

TEST_F(DatabaseSettingsStoreTest, WritesOnlyWhatChangedAndGivesMissingRowsTheirShownDefaults)
{
    Data::BunkWord = QStringLiteral("Cabin");
    Put(QStringLiteral("BunkWord"), QStringLiteral("cabin"));
    Put(QStringLiteral("StaffConfidential"), QStringLiteral("2"));
    Put(QStringLiteral("DayOffEndPeriodID"), QStringLiteral("99"));  // a period deleted since
    Put(QStringLiteral("PublishDateBegin"), QStringLiteral("2025-07-01"));
    for (const char* name : {"SignupShowInfo", "AllowEmailLogin", "BunksLocked", "TimeOffEnds",
                             "CamperScheduleParameters", "SlackBunkMsg", "SlackStaffMsg", "NitOffPeriodID",
                             "SkillSources"})
        Remove(QLatin1String(name));
    const DatabaseSettings loaded = Loaded();

    DatabaseSettings edited = loaded;
    edited.BunkWord = QStringLiteral("Cabin");  // letter case counts
    edited.SignupShowInfo = QStringLiteral("1"); // ticked without a row
    edited.BunksLocked = QStringLiteral("1");
    edited.SlackAuthToken = QStringLiteral("xoxb-new");
    edited.dbColor = 0x336699;

    const quint64 before = RoundTrips();
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    EXPECT_LE(RoundTrips() - before, 8u);

    // Changed here
    EXPECT_EQ(Stored(QStringLiteral("BunkWord")), QStringLiteral("Cabin"));
    EXPECT_EQ(Stored(QStringLiteral("SignupShowInfo")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("BunksLocked")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("SlackAuthToken")), QStringLiteral("xoxb-new"));
    EXPECT_EQ(Stored(QStringLiteral("dbColor")), QStringLiteral("&c336699"));
    // Shown with a default, without a row: written as shown
    EXPECT_EQ(Stored(QStringLiteral("TimeOffEnds")), Today());
    EXPECT_EQ(Stored(QStringLiteral("CamperScheduleParameters")), DbSettings::DefaultWeightList(Data::OpenDate.date()));
    EXPECT_EQ(Stored(QStringLiteral("SlackBunkMsg")), QStringLiteral("Cabin ? has a new schedule"));
    EXPECT_EQ(Stored(QStringLiteral("SlackStaffMsg")), QStringLiteral("You have a new schedule"));
    // Left alone: flags as stored, a cleared box without a row, a key naming no row, texts without a row
    EXPECT_EQ(Stored(QStringLiteral("StaffConfidential")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("DayOffEndPeriodID")), QStringLiteral("99"));
    EXPECT_EQ(Stored(QStringLiteral("PublishDateBegin")), QStringLiteral("2025-07-01"));
    EXPECT_FALSE(Stored(QStringLiteral("AllowEmailLogin")));
    EXPECT_FALSE(Stored(QStringLiteral("NitOffPeriodID")));
    EXPECT_FALSE(Stored(QStringLiteral("SkillSources")));
    // The program follows after the commit.
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Cabin"));
    EXPECT_EQ(Data::SlackAuthToken, QStringLiteral("xoxb-new"));
    EXPECT_EQ(Data::DBColor, 0x336699u);

    // Loaded again, the settings are what was saved; saved again unchanged, nothing moves.
    const DatabaseSettings again = Loaded();
    EXPECT_EQ(again.BunkWord, QStringLiteral("Cabin"));
    EXPECT_EQ(again.SignupShowInfo, QStringLiteral("1"));
    const QString table = Table();
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(again, again));
    EXPECT_EQ(Table(), table);
}

TEST_F(DatabaseSettingsStoreTest, AContinuationLeftClearWithoutARowIsStoredAsNone)
{
    Remove(QStringLiteral("DayOffEndPeriodID"));
    const DatabaseSettings loaded = Loaded();
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, loaded));
    EXPECT_EQ(Stored(QStringLiteral("DayOffEndPeriodID")), QStringLiteral("0"));
}

TEST_F(DatabaseSettingsStoreTest, TwoEditorsSavingDifferentFieldsKeepBoth)
{
    const DatabaseSettings first = Loaded();
    const DatabaseSettings second = Loaded();
    DatabaseSettings a = first;
    a.CampName = QStringLiteral("Camp A");
    a.PublishDateEnd = QStringLiteral("2025-08-01");
    DatabaseSettings b = second;
    b.LoginBanner = QStringLiteral("Banner B");
    b.StaffConfidential = QStringLiteral("1");
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(first, a));
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(second, b));
    EXPECT_EQ(Stored(QStringLiteral("CampName")), QStringLiteral("Camp A"));
    EXPECT_EQ(Stored(QStringLiteral("PublishDateEnd")), QStringLiteral("2025-08-01"));
    EXPECT_EQ(Stored(QStringLiteral("LoginBanner")), QStringLiteral("Banner B"));
    EXPECT_EQ(Stored(QStringLiteral("StaffConfidential")), QStringLiteral("1"));
}

TEST_F(DatabaseSettingsStoreTest, ANewOpeningDateAndWeekCountFollowInTheProgram)
{
    Data::DayBegin = 3;
    Data::DayEnd = 40;
    const DatabaseSettings loaded = Loaded();
    DatabaseSettings edited = loaded;
    edited.OpenDate = QStringLiteral("7/6/2025");  // as typed
    edited.MaxWeek = QStringLiteral("3");
    edited.PublishDateBegin = QStringLiteral("2025-07-01");
    edited.PublishDateEnd = QStringLiteral("2025-07-20");
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, edited));

    EXPECT_EQ(Stored(QStringLiteral("OpenDate")), QStringLiteral("2025-07-06"));
    EXPECT_EQ(Data::OpenDate.date(), QDate(2025, 7, 6));
    EXPECT_EQ(Data::CloseDate.date(), QDate(2025, 7, 6).addDays(Data::MaxDay));
    EXPECT_EQ(Data::MaxWeek, 3);
    EXPECT_EQ(Data::DayBegin, 3);
    EXPECT_EQ(Data::DayEnd, 20);
    EXPECT_EQ(Data::PublishDayBegin, -5);
    EXPECT_EQ(Data::PublishDayEnd, 14);
}

// ---------------------------------------------------------------- refused before writing

struct RefusalCase {
    const char* Name;
    std::function<void(DatabaseSettings&)> Edit;
    const char* Message;  // the beginning of the message shown
};

TEST_F(DatabaseSettingsStoreTest, ChecksRefuseBeforeAnythingIsWritten)
{
    const QString long101(101, QLatin1Char('x'));
    const std::vector<RefusalCase> cases{
        {"an empty date", [](DatabaseSettings& s) { s.TimeOffBegins.clear(); }, "Invalid date format for Time Off Begins"},
        {"no date", [](DatabaseSettings& s) { s.PublishDateBegin = QStringLiteral("soon"); },
         "Invalid date format for Published Days Begins"},
        {"the first bad date in order",
         [](DatabaseSettings& s) {
             s.SignupDateEnd = QStringLiteral("x");
             s.OpenDate = QStringLiteral("y");
         },
         "Invalid date format for Camp Opening Date"},
        {"53 weeks", [](DatabaseSettings& s) { s.MaxWeek = QStringLiteral("53"); },
         "Number of weeks must be a whole number between 1 and 52"},
        {"skill level 0", [](DatabaseSettings& s) { s.MaxSkillLevel = QStringLiteral("0"); },
         "Maximum Skill Level must be a whole number"},
        {"21 free periods", [](DatabaseSettings& s) { s.FreePeriods = QStringLiteral("21"); },
         "Number of free periods must be a whole number"},
        {"a weight of letters",
         [](DatabaseSettings& s) { s.CamperScheduleParameters = QStringLiteral("2,50,35,abc,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2025-07-01"); },
         "The weight \"3rd Choice\" must be a whole number."},
        {"a comma in a weight",
         [](DatabaseSettings& s) { s.CamperScheduleParameters = QStringLiteral("2,50,35,20,10,9,8,4,6,5,100,-50,100,1,5,-50,-5,2025-07-01"); },
         "A scoring weight holds a comma"},
        {"a list too long",
         [](DatabaseSettings& s) {
             s.CamperScheduleParameters = QStringLiteral("2,5000000000000000,3500000000000000,2000000000000000,1000000000000000,9,8,4,6,5,"
                                                         "100,-50,100,1.5,-50,-5,2025-07-01");
         },
         "The scoring weights take at most 100 characters"},
        {"a text over 100 characters", [long101](DatabaseSettings& s) { s.CampName = long101; }, "The field CampName"},
        {"no administrator", [](DatabaseSettings& s) { s.CampName = QStringLiteral("x"); Data::AdminPriv = false; },
         "You are not authorized to customize the database"},
    };
    const DatabaseSettings loaded = Loaded();
    const QString table = Table();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Data::AdminPriv = true;
        DatabaseSettings edited = loaded;
        edited.CampName = QStringLiteral("changed too");
        c.Edit(edited);
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QLatin1String(c.Message));
            EXPECT_FALSE(DatabaseSettingsStore::SaveInfo(loaded, edited));
        }
        EXPECT_EQ(Table(), table);
    }
}

TEST_F(DatabaseSettingsStoreTest, AWriteTheDatabaseRefusesChangesNothing)
{
    TestDB::AdminExecute(QStringLiteral(
        "CREATE TRIGGER settings_refuse BEFORE UPDATE ON db FOR EACH ROW "
        "BEGIN IF NEW.ParamName = 'BunkWord' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"));
    Remove(QStringLiteral("TimeOffEnds"));
    const DatabaseSettings loaded = Loaded();
    const QString table = Table();
    const QString campName = Data::BunkWord;
    DatabaseSettings edited = loaded;
    edited.UnitWord = QStringLiteral("Village");
    edited.BunkWord = QStringLiteral("Tent");
    edited.OpenDate = QStringLiteral("2025-07-06");
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_FALSE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER settings_refuse"));
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(Data::BunkWord, campName);
    EXPECT_NE(Data::UnitWord, QStringLiteral("Village"));
    EXPECT_NE(Data::OpenDate.date(), QDate(2025, 7, 6));
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
}

// The program's words follow a save as the connection loads them: a word
// cleared is held as its plain caption (its row stays empty), and a plural
// left empty follows its changed word.
TEST_F(DatabaseSettingsStoreTest, ASavedEmptyWordIsHeldAsItsCaptionAndAnEmptyPluralFollowsItsWord)
{
    Put(QStringLiteral("BunkWordPlural"), QString());
    Put(QStringLiteral("StktLevel1Word"), QStringLiteral("Lead"));
    ASSERT_TRUE(Data::ConnectDatabase());
    ASSERT_EQ(Data::BunkWordPlural, QStringLiteral("Bunks"));
    ASSERT_EQ(Data::StktLevel1Word, QStringLiteral("Lead"));
    const DatabaseSettings loaded = Loaded();
    DatabaseSettings edited = loaded;
    edited.BunkWord = QStringLiteral("Tent");
    edited.StktLevel1Word.clear();
    edited.CAL2Word = QStringLiteral("  ");
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    EXPECT_EQ(Stored(QStringLiteral("StktLevel1Word")), QString());
    EXPECT_EQ(Stored(QStringLiteral("BunkWordPlural")), QString());
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Tent"));
    EXPECT_EQ(Data::BunkWordPlural, QStringLiteral("Tents"));
    EXPECT_EQ(Data::StktLevel1Word, QStringLiteral("Level 1"));
    EXPECT_EQ(Data::CAL2Word, QStringLiteral("Counselor Type 2"));
    // The window shows the words as stored, not the captions.
    EXPECT_EQ(Loaded().StktLevel1Word, QString());
}

// ---------------------------------------------------------------- the weight list

TEST_F(DatabaseSettingsStoreTest, AWeightListOfALaterVersionIsKeptAndTypedWeightsReadBack)
{
    const QString later = QStringLiteral("3,1,2,3");
    Put(QStringLiteral("CamperScheduleParameters"), later);
    const DatabaseSettings loaded = Loaded();
    DatabaseSettings edited = loaded;
    edited.CampName = QStringLiteral("Other");
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    EXPECT_EQ(Stored(QStringLiteral("CamperScheduleParameters")), later);

    Scheduling::CamperScheduleWeightTexts typed{QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("30"),
                                                QStringLiteral("20"), QStringLiteral("9"),  QStringLiteral("8"),
                                                QStringLiteral("7"),  QStringLiteral("6"),  QStringLiteral("5"),
                                                QStringLiteral("90"), QStringLiteral("-40"), QStringLiteral("80"),
                                                QStringLiteral("2.25"), QStringLiteral("-30"), QStringLiteral("-4")};
    const QDate open = Data::OpenDate.date();
    edited.CamperScheduleParameters = Scheduling::CamperScheduleParametersText(typed, open.addDays(3));
    const DatabaseSettings before = Loaded();
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(before, edited));
    Scheduling::CamperScheduleWeights weights;
    Scheduling::ReadCamperScheduleWeights(weights);
    EXPECT_EQ(weights.ScoreChoice[1], 60);
    EXPECT_EQ(weights.ScoreChoice[9], 5);
    EXPECT_EQ(weights.BaseScore, 90);
    EXPECT_DOUBLE_EQ(weights.AgeFactor, 2.25);
    EXPECT_EQ(weights.FirstChoices, -4);
    EXPECT_EQ(weights.PreviousCutoffDay, 3);
}

// ---------------------------------------------------------------- secrets

TEST_F(DatabaseSettingsStoreTest, TheSlackTokenReachesNoTraceNorMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    Data::DebugInfo = Data::DebugLog = Data::DebugSQL = true;
    TraceCapture traces;
    ScopedPrompter prompter;

    const QString token = QStringLiteral("xoxb-SECRET-4711");
    DatabaseSettings loaded = Loaded();
    DatabaseSettings edited = loaded;
    edited.SlackAuthToken = token;
    ASSERT_TRUE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    // Too long, and refused by the database: both told without the token.
    loaded = Loaded();
    edited = loaded;
    edited.SlackAuthToken = token + QString(100, QLatin1Char('9'));
    prompter->ExpectPrefix(QStringLiteral("The field SlackAuthToken"));
    EXPECT_FALSE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    TestDB::AdminExecute(QStringLiteral(
        "CREATE TRIGGER settings_token BEFORE UPDATE ON db FOR EACH ROW "
        "BEGIN IF NEW.ParamName = 'SlackAuthToken' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF; END"));
    edited.SlackAuthToken = token + QStringLiteral("X");
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    EXPECT_FALSE(DatabaseSettingsStore::SaveInfo(loaded, edited));
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER settings_token"));

    Data::DebugInfo = Data::DebugLog = Data::DebugSQL = false;
    Globals::CloseDebugLog();
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("UPDATE db"))) << "the statements were not logged";
    EXPECT_FALSE(logged.contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(traces.Text().contains(QStringLiteral("SECRET")));
    for (const MessageRequest& shown : prompter->Seen()) {
        EXPECT_FALSE(shown.Message.contains(QStringLiteral("SECRET")));
        EXPECT_FALSE(shown.Explanation.contains(QStringLiteral("SECRET")));
    }
}

}  // namespace
