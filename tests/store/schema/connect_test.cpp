// The connect sequence: every way it refuses a database, and what it loads.

#include "data/App.h"
#include "data/Calendar.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/Session.h"
#include "data/SQL.h"
#include "data/Version.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <optional>

namespace {

// The helpers change the stored parameters from outside the program's own connection, so a test
// can prepare or repair a database that the program itself is refused by or not connected to.
class ConnectTest : public DatabaseTest {
protected:
    TraceCapture trace_;

    // Deleting first makes this work whether or not the parameter exists and leaves a single row
    // for it. Name and value go into the statement as they stand, so neither may contain a quote.
    static void SetParam(const QString& name, const QString& value)
    {
        TestDB::AdminExecute(QStringLiteral("DELETE FROM db WHERE ParamName='%1'").arg(name));
        TestDB::AdminExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('%1', '%2')").arg(name, value));
    }
    static void RemoveParam(const QString& name)
    {
        TestDB::AdminExecute(QStringLiteral("DELETE FROM db WHERE ParamName='%1'").arg(name));
    }
    // Stores the entry in slot 2 and chooses that slot. ConnectDatabase reads the choice from the
    // App settings, so this must come before the call.
    static void UseEntry(const Data::ConnectionEntry& entry)
    {
        App().DatabaseConnection[2] = entry.Encode();
        App().DatabaseConnectionIndex = 2;
    }
};

TEST_F(ConnectTest, NoChosenConnectionReturnsFalseSilently)
{
    // Index 0 means no connection is chosen, which is no error: the call returns false without a
    // message.
    App().DatabaseConnectionIndex = 0;
    // Kept to show that the call stops before any parameter is loaded.
    const QString before = Data::BunkWord;
    EXPECT_FALSE(Data::ConnectDatabase());
    EXPECT_FALSE(Data::DBConnected);
    EXPECT_EQ(Data::BunkWord, before);
}

TEST_F(ConnectTest, AnEmptySlotIsReportedAsAnIncompleteConnection)
{
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The chosen database connection is incomplete."), 1, kIconCaution);
    App().DatabaseConnection[3].clear();
    // Unlike index 0, a chosen slot that is empty is told to the user.
    App().DatabaseConnectionIndex = 3;
    EXPECT_FALSE(Data::ConnectDatabase());
}

TEST_F(ConnectTest, AFailedConnectNamesDatabaseHostAndPortButNeverThePassword)
{
    // Debug output is on, so the password check below covers the trace as well as the message.
    Data::DebugInfo = true;
    Data::ConnectionEntry entry = TestDB::Entry();
    // The wrong password is what makes the connect fail, and it is a text distinctive enough to
    // search for in everything shown.
    entry.Password = QStringLiteral("Wr0ng-Secret");
    entry.Port += QStringLiteral("abc");  // only the leading number is the port
    UseEntry(entry);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Unable to connect to database %1 on %2 port %3")
                         .arg(entry.DBName, entry.Host, TestDB::ServerFromEnvironment().Port),
                     1, kIconCaution);
    EXPECT_FALSE(Data::ConnectDatabase());
    EXPECT_FALSE(Data::DBConnected);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_FALSE(prompter->Seen()[0].Explanation.isEmpty()) << "the server's message explains";
    const QString trace = trace_.Text();
    // Checked before the search for the password, which would prove nothing on an empty trace.
    EXPECT_TRUE(trace.contains(QStringLiteral("Connecting to database ") + entry.DBName + QStringLiteral(" on server ") +
                               entry.Host));
    for (const QString& shown : {prompter->Seen()[0].Message, prompter->Seen()[0].Explanation, trace})
        EXPECT_FALSE(shown.contains(entry.Password));
}

TEST_F(ConnectTest, ADatabaseWithoutOrWithAnotherMagicNumberIsRefused)
{
    // The empty string stands for a parameter that is missing altogether; the other value is
    // present but wrong. Both must give the same message.
    for (const QString& magic : {QString(), QStringLiteral("123456")}) {
        if (magic.isEmpty()) RemoveParam(QStringLiteral("MagicNumber"));
        else SetParam(QStringLiteral("MagicNumber"), magic);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Database '") + TestDB::DatabaseName() +
                             QStringLiteral("' is not a valid Brellwick database"),
                         1, kIconCaution);
        EXPECT_FALSE(Data::ConnectDatabase());
        // The server did accept the login here, yet the flag must be false again after the
        // refusal.
        EXPECT_FALSE(Data::DBConnected);
    }
}

TEST_F(ConnectTest, MinimumClientVersionIsComparedAsText)
{
    // The program's own version as a minimum must be accepted, so only a greater minimum refuses.
    const QString version = VersionText();
    struct Case {
        QString minimum;  // empty: no parameter
        bool accepted;
    } cases[] = {
        {QString(), true},  // a database without a minimum accepts every version
        {version, true},
        {QStringLiteral("1"), true},
        {QStringLiteral("999999"), false},
        {QStringLiteral("zzz"), false},
    };
    // The comparison goes character by character, so a minimum need not be a number: zzz sorts
    // after any text that begins with a digit and is refused like 999999.
    for (const Case& c : cases) {
        if (c.minimum.isEmpty()) RemoveParam(QStringLiteral("MinClientVersion"));
        else SetParam(QStringLiteral("MinClientVersion"), c.minimum);
        ScopedPrompter prompter;
        // A message is expected only for a refusal; the accepted cases must connect without one.
        if (!c.accepted)
            prompter->Expect(QStringLiteral("Your Brellwick program is out of date. Get an update from ") +
                                 QLatin1String(Data::kMakerWebAddress) + QStringLiteral(" or contact support."),
                             1, kIconStop);
        EXPECT_EQ(Data::ConnectDatabase(), c.accepted) << c.minimum.toStdString();
    }
}

TEST_F(ConnectTest, AnUnreadableOpeningDateStopsAfterTheWords)
{
    SetParam(QStringLiteral("OpenDate"), QStringLiteral("next summer"));
    SetParam(QStringLiteral("BunkWord"), QStringLiteral("Cabin"));
    SetParam(QStringLiteral("DatabaseTitle"), QStringLiteral("Camp Lakeside 2026"));
    // Cleared first, so no date from an earlier connect is in place when the unreadable one is
    // met.
    Data::OpenDate = QDateTime();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Cannot read camp opening date, it may be in the wrong format.  Contact your data "
                                    "administrator."),
                     1, kIconStop);
    EXPECT_FALSE(Data::ConnectDatabase());
    // The flag and the return value differ here: the words are already loaded and the connection
    // counts as made, yet the call gives false. Callers have to go by the return value.
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Cabin"));
    EXPECT_EQ(orvo::ReportHeading, QStringLiteral("Camp Lakeside 2026")) << "the heading reports centre";
}

TEST_F(ConnectTest, AMissingWordReadsAsTheErrorTextAndTheConnectionSucceeds)
{
    // A missing word does not stop the connect. Its error text becomes the word itself, so the gap
    // shows wherever the word is used.
    RemoveParam(QStringLiteral("CAL2Word"));
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::CAL2Word, QStringLiteral("ERROR: Database parameter 'CAL2Word' not found"));
}

TEST_F(ConnectTest, LoadsTheCalendarAndClampsTheActiveRange)
{
    // This date is day 0 of the camp. July 5 is then day 7, July 18 day 20, and the last day, 55,
    // falls on August 22.
    SetParam(QStringLiteral("OpenDate"), QStringLiteral("2026-06-28"));
    SetParam(QStringLiteral("MaxWeek"), QStringLiteral("8"));
    SetParam(QStringLiteral("MaxDay"), QStringLiteral("55"));
    SetParam(QStringLiteral("PublishDateBegin"), QStringLiteral("2026-07-05"));
    SetParam(QStringLiteral("PublishDateEnd"), QStringLiteral("2026-07-18"));
    SetParam(QStringLiteral("dbColor"), QStringLiteral("&c1a2b3c"));
    // One bound below the camp and one far past it, so both ends must be pulled in. Eight weeks
    // have the days 0 to 8 x 7 - 1 = 55.
    Data::DayBegin = -1;
    Data::DayEnd = 500;
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::OpenDate, QDateTime(QDate(2026, 6, 28), QTime(0, 0)));
    EXPECT_EQ(Data::CloseDate, QDateTime(QDate(2026, 8, 22), QTime(0, 0)));
    EXPECT_EQ(Data::PublishDayBegin, 7);
    EXPECT_EQ(Data::PublishDayEnd, 20);
    // The stored text is a prefix followed by hexadecimal digits, and only the digits make up the
    // number.
    EXPECT_EQ(Data::DBColor, 0x1a2b3cu);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 55);
    EXPECT_EQ(Data::WeekBegin, 1);
    EXPECT_EQ(Data::WeekEnd, 8);
    // New people start with the camp's dates.
    EXPECT_EQ(App().Fields.Entry(2, 30).DefaultValue, QStringLiteral("2026-06-28"));
    EXPECT_EQ(App().Fields.Entry(2, 31).DefaultValue, QStringLiteral("2026-08-22"));

    // A camp without weeks still has its first one: the range is never empty.
    RemoveParam(QStringLiteral("MaxWeek"));
    // MaxDay is still stored as 55, so the end of the range must come from the weeks: without any,
    // the first week with days 0 to 6 remains. Day 3 lies inside it and stays, while 40 is cut to
    // 6.
    Data::DayBegin = 3;
    Data::DayEnd = 40;
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::MaxWeek, 0);
    EXPECT_EQ(Data::DayBegin, 3);
    EXPECT_EQ(Data::DayEnd, 6);
}

// A range never set is the whole camp, and stays the whole camp when the
// camp's weeks change, until days are chosen; a user's rights hold it.
TEST_F(ConnectTest, AnUnsetRangeIsTheWholeCampUntilDaysAreChosen)
{
    SetParam(QStringLiteral("OpenDate"), QStringLiteral("2026-06-28"));
    SetParam(QStringLiteral("MaxWeek"), QStringLiteral("8"));
    // The value -1 in both bounds marks a range that was never set.
    Data::DayBegin = Data::DayEnd = -1;
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 55);
    // The bounds now hold 0 and 55 and are not set back to -1. The end must still grow to 10 x 7 -
    // 1 = 69, so the program has to remember that nobody chose these days.
    SetParam(QStringLiteral("MaxWeek"), QStringLiteral("10"));
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::DayEnd, 69);
    EXPECT_EQ(Data::WeekEnd, 10);

    // A user without the right to set days keeps the published days, also
    // over a reconnect.
    SetParam(QStringLiteral("PublishDateBegin"), QStringLiteral("2026-07-05"));
    SetParam(QStringLiteral("PublishDateEnd"), QStringLiteral("2026-07-18"));
    ASSERT_TRUE(Data::ConnectDatabase());
    // From here a user is logged in who has no right to set weeks, which is what makes
    // HoldActiveDays fall back to the published days 7 to 20.
    Data::CurrentUserID = 5;
    Data::HoldActiveDays();
    EXPECT_EQ(Data::DayBegin, 7);
    EXPECT_EQ(Data::DayEnd, 20);
    // The connect works out the range again and must not widen it to the whole camp for this user.
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::DayBegin, 7);
    EXPECT_EQ(Data::DayEnd, 20);

    Data::SetWeeksPriv = true;
    // Week 2 begins on day 7 and week 3 ends on day 3 x 7 - 1 = 20. With 12 weeks the whole camp
    // would end on day 83, so an unchanged 20 shows that chosen days no longer follow the camp.
    Data::SetWeeks(2, 3);
    SetParam(QStringLiteral("MaxWeek"), QStringLiteral("12"));
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(Data::DayBegin, 7) << "chosen days stay";
    EXPECT_EQ(Data::DayEnd, 20);
}

TEST_F(ConnectTest, AnUnreadablePublishedDateGivesTodayForBoth)
{
    // Only the first date is unreadable. The second is fine but is not used alone: both ends
    // become today.
    SetParam(QStringLiteral("PublishDateBegin"), QStringLiteral("soon"));
    SetParam(QStringLiteral("PublishDateEnd"), QStringLiteral("2026-07-18"));
    ASSERT_TRUE(Data::ConnectDatabase());
    // Worked out after the connect, because a day number depends on the opening date just loaded.
    const qint64 today = Data::DayOfCampFromWeekDay(0, 0, QDateTime::currentDateTime());
    EXPECT_EQ(Data::PublishDayBegin, today);
    EXPECT_EQ(Data::PublishDayEnd, today);
}

TEST_F(ConnectTest, TheLastDayIsComputedFromTheSessionsAndStored)
{
    // Two sessions with different ends; the later one, 34, must become the last day of the camp.
    for (qint64 dayEnd : {20, 34}) {
        const qint64 id = Data::NewRecord(ItemType::Session);
        ASSERT_NE(id, 0);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE session SET DayEnd=?, Seq=Seq+1 WHERE SessionID=?"),
                                     {dayEnd, id}));
    }
    // A stored -1 and a missing parameter both ask for the calculation. The first pass leaves 34
    // in the database, so each pass has to set its own starting state again.
    for (const QString& stored : {QStringLiteral("-1"), QString()}) {
        if (stored.isEmpty()) RemoveParam(QStringLiteral("MaxDay"));
        else SetParam(QStringLiteral("MaxDay"), stored);
        ASSERT_TRUE(Data::ConnectDatabase());
        EXPECT_EQ(Data::MaxDay, 34);
        // The result is written back to the database as well as kept in memory.
        EXPECT_EQ(Data::GetDBParam(QStringLiteral("MaxDay"), QString()), QStringLiteral("34"));
        EXPECT_EQ(Data::CloseDate, Data::OpenDate.addDays(34));
    }
}

TEST_F(ConnectTest, WithACertificateAuthorityTheServerMustProveItself)
{
    // The test server offers no TLS: without an authority the connection goes
    // ahead unencrypted, with one configured it is refused.
    Data::DBSSLCAFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Unable to connect to database ") + TestDB::DatabaseName(), 1, kIconCaution);
    EXPECT_FALSE(Data::ConnectDatabase());
    // The setting is global, so it must be emptied before the second connect, which shows that the
    // authority alone caused the refusal.
    Data::DBSSLCAFile.clear();
    EXPECT_TRUE(Data::ConnectDatabase());
}

// A server account of the test's own with every right on the test database,
// which the test locks and unlocks as a server's administrator would; it is
// unlocked and dropped at the end.
class LockableAccount {
public:
    LockableAccount() : name_(TestDB::NamePrefix() + QStringLiteral("locked"))
    {
        // Removes accounts of this name that an earlier, interrupted run may have left, since
        // CREATE USER fails on an existing one.
        Drop();
        for (const char* host : kHosts) {
            TestDB::AdminExecute(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY '%3'")
                                     .arg(name_, QLatin1String(host), Password()));
            TestDB::AdminExecute(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%3'")
                                     .arg(TestDB::DatabaseName(), name_, QLatin1String(host)));
        }
    }
    ~LockableAccount()
    {
        // Unlocked before it is dropped, also when a test ends early with the account still
        // locked.
        Lock(false);
        Drop();
    }
    // Two objects for one name would each drop the same server account, so copying is ruled out.
    LockableAccount(const LockableAccount&) = delete;
    LockableAccount& operator=(const LockableAccount&) = delete;

    const QString& Name() const { return name_; }
    // Same server and database as the normal test entry; only the login differs, so locking it
    // does not touch the other connections of the tests.
    Data::ConnectionEntry Entry() const
    {
        Data::ConnectionEntry entry = TestDB::Entry();
        entry.User = name_;
        entry.Password = Password();
        return entry;
    }
    void Lock(bool locked)
    {
        // The server checks a lock when a login is made, so a connection that is already open goes
        // on working. A test that wants to be refused has to close it or connect anew.
        for (const char* host : kHosts)
            TestDB::AdminExecute(QStringLiteral("ALTER USER IF EXISTS '%1'@'%2' ACCOUNT %3")
                                     .arg(name_, QLatin1String(host), locked ? QStringLiteral("LOCK") : QStringLiteral("UNLOCK")));
    }

private:
    // Kept in one place because the account and the connection entry must use the same one.
    static QString Password() { return QStringLiteral("lockable-Pw-1"); }
    void Drop()
    {
        for (const char* host : kHosts)
            TestDB::AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(name_, QLatin1String(host)));
    }
    // The server treats one user name at two hosts as two accounts, and a local connection may be
    // matched to either. Creating, locking and dropping therefore go over both.
    static constexpr const char* kHosts[] = {"127.0.0.1", "localhost"};
    QString name_;
};

// The connect fails while the server refuses the account: with the camp open
// on it before (the same database chosen again), or with nothing open yet (as
// at start-up). The connection keeps what it tried: a statement while the
// account is locked fails and says so once, and once the server takes the
// account again the next statement reconnects and runs, on a database opened
// whole (its parameters read, the session on it).
TEST_F(ConnectTest, AStatementAfterAFailedConnectRunsOnceTheServerTakesTheAccountAgain)
{
    for (const bool openBefore : {true, false}) {
        SCOPED_TRACE(openBefore ? "the camp was open" : "nothing was open");
        // Declared before the prompter and the rows, so it is destroyed after them and the account
        // is dropped last in each round.
        LockableAccount account;
        UseEntry(account.Entry());
        if (openBefore) {
            ASSERT_TRUE(Data::ConnectDatabase());
            // Closed by hand, so that the statement below cannot run on a connection opened before
            // the lock.
            Data::DB->Close();
        } else {
            // A new connection object and an empty session give the state at start-up, in which no
            // database has been opened yet.
            Data::DB = std::make_unique<Data::Connection>();
            Data::ResetSession();
        }
        // Emptied so that a filled word later proves the parameters were read again at the
        // reconnect.
        Data::BunkWord.clear();
        account.Lock(true);
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Unable to connect to database ") + TestDB::DatabaseName(), 1, kIconCaution);
        EXPECT_FALSE(Data::ConnectDatabase());
        Data::RowSet rows;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT CURRENT_USER() AS Who")));
        // One message for the failed connect and one for the failed statement, no more.
        EXPECT_EQ(prompter->Seen().size(), 2u);

        account.Lock(false);
        // No ConnectDatabase call comes before this: the statement alone must bring the connection
        // back with the entry tried last.
        ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT CURRENT_USER() AS Who")));
        // The server answers with user and host. The host part may be either of the two accounts,
        // so only the name is compared.
        EXPECT_TRUE(rows.Column(QStringLiteral("Who")).StringValue().startsWith(account.Name() + QLatin1Char('@')));
        EXPECT_TRUE(Data::DBConnected);
        EXPECT_EQ(Data::BunkWord, Data::GetDBParam(QStringLiteral("BunkWord"), QString()));
        EXPECT_FALSE(Data::BunkWord.isEmpty());
        EXPECT_TRUE(Data::CurrentSession().Connected);
        EXPECT_EQ(Data::CurrentSession().Database, TestDB::DatabaseName());
        EXPECT_EQ(prompter->Seen().size(), 2u);
        // Ends the program's use of the account before it is dropped at the end of the round.
        Data::DB->Close();
    }
}

// A database the rest of the connect sequence refuses (not one of the
// program's, too new for it, its opening date unreadable) serves no statement
// afterwards until the user connects again: neither where the refusal follows
// the connect itself, nor where it follows a statement's reconnect after a
// failed connect. The refusal is told once; the later statements tell nothing.
TEST_F(ConnectTest, ARefusedDatabaseServesNoStatementUntilTheUserConnectsAgain)
{
    const struct {
        QString Param, Value, Told;
    } refusals[] = {
        {QStringLiteral("MagicNumber"), QStringLiteral("123456"),
         QStringLiteral("Database '") + TestDB::DatabaseName() + QStringLiteral("' is not a valid Brellwick database")},
        {QStringLiteral("MinClientVersion"), QStringLiteral("999999"), QStringLiteral("Your Brellwick program is out of date")},
        {QStringLiteral("OpenDate"), QStringLiteral("next summer"), QStringLiteral("Cannot read camp opening date")},
    };
    // Reads over a second connection, because the program's own may be closed or refused at this
    // point. An empty optional means no such row, which is not the same as a row with an empty
    // value.
    const auto stored = [](const QString& name) {
        Data::RowSet row = TestDB::OpenSecondConnection()->Select(
            QStringLiteral("SELECT ParamValue FROM db WHERE ParamName=?"), {name});
        return row.AfterLastRow() ? std::optional<QString>() : std::optional<QString>(row.Column(0).StringValue());
    };
    LockableAccount account;
    UseEntry(account.Entry());
    for (const auto& refusal : refusals) {
        for (const bool reconnect : {false, true}) {
            SCOPED_TRACE((refusal.Param + (reconnect ? QStringLiteral(", at a reconnect") : QString())).toStdString());
            ScopedPrompter prompter;
            // Prepares the second way to a refusal: a failed connect leaves the entry to be tried
            // again, and after the unlock the next statement is the one that reconnects.
            if (reconnect) {
                account.Lock(true);
                prompter->ExpectPrefix(QStringLiteral("Unable to connect to database "), 1, kIconCaution);
                EXPECT_FALSE(Data::ConnectDatabase());
                account.Lock(false);
            }
            // Must be read before SetParam replaces it, as it is what the database gets back at
            // the end of the round.
            const std::optional<QString> kept = stored(refusal.Param);
            SetParam(refusal.Param, refusal.Value);
            prompter->ExpectPrefix(refusal.Told);
            Data::RowSet rows;
            // The refusal is set off either by the statement's own reconnect or by a direct
            // connect; from here on both ways must behave alike.
            if (reconnect) EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT DATABASE() AS d")));
            else EXPECT_FALSE(Data::ConnectDatabase());
            // Taken after the refusal was told, so the checks below show that a select, a write
            // and a transaction all fail without another message.
            const size_t told = prompter->Seen().size();
            EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT DATABASE() AS d")));
            EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('Refused', '1')")));
            EXPECT_TRUE(Data::Transaction().Failed());
            EXPECT_EQ(prompter->Seen().size(), told) << "the refusal was told again";

            // Puts the parameter back as it was, and removes it if it was missing before, so the
            // next connect and the next round start from a valid database.
            if (kept) SetParam(refusal.Param, *kept);
            else RemoveParam(refusal.Param);
            // Only an explicit connect lifts the refusal; repairing the parameter alone is not
            // what is tested here.
            EXPECT_TRUE(Data::ConnectDatabase());
            ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) AS n FROM db WHERE ParamName='Refused'")));
            // The insert attempted during the refusal must not have reached the table, neither
            // then nor after the new connect.
            EXPECT_EQ(rows.Column(QStringLiteral("n")).IntegerValue(), 0);
        }
    }
    // Closed before the account goes out of scope and is dropped.
    Data::DB->Close();
}

TEST_F(ConnectTest, ConnectionEntriesRoundTripThroughBase64)
{
    // The password holds a letter outside ASCII, so the text must survive the way to bytes and
    // back unchanged.
    const Data::ConnectionEntry entry{QStringLiteral("Camp"), QStringLiteral("db.example"), QStringLiteral("3306"),
                                      QStringLiteral("office"), QStringLiteral("pä$$"), QStringLiteral("camp2026")};
    Data::ConnectionEntry back;
    ASSERT_TRUE(Data::ConnectionEntry::Decode(entry.Encode(), back));
    EXPECT_EQ(back.Password, entry.Password);
    EXPECT_EQ(back.DBName, entry.DBName);
    EXPECT_FALSE(Data::ConnectionEntry::Decode(QStringLiteral("bm90IGVub3VnaA=="), back)) << "fewer than six fields";
}

}  // namespace
