// The stored functions and the procedure: that CreateFunctions makes all of
// them with their signatures, and what each one answers on a small camp.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "schema/schema_camp.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <mysql.h>

#include <map>

using namespace SchemaCamp;

namespace {

using SchemaFunctions = DatabaseTest;

// Calls the procedure on a session of its own and returns its first result set
// as rows of "|"-joined texts, with the column names as the first row.
std::vector<std::string> CallCamperNames(qint64 eventId)
{
    // Works on the MySQL client library directly, because a CALL answers with its result set and
    // then a closing status, and both have to be read from the connection. A failure is reported
    // to the test and leaves the rows gathered so far.
    const TestDB::ServerSettings server = TestDB::ServerFromEnvironment();
    MYSQL* mysql = mysql_init(nullptr);
    std::vector<std::string> rows;
    // The pointers handed to the connect call belong to these arrays, so the arrays are kept as
    // named variables until it has returned.
    const QByteArray host = server.Host.toUtf8(), user = server.User.toUtf8(), password = server.Password.toUtf8(),
                     database = TestDB::DatabaseName().toUtf8();
    // CLIENT_MULTI_RESULTS tells the server that this client can take the several results of a
    // CALL. A procedure that returns rows needs it.
    if (!mysql_real_connect(mysql, host.constData(), user.constData(), password.constData(), database.constData(),
                            server.Port.toUInt(), nullptr, CLIENT_MULTI_RESULTS)) {
        ADD_FAILURE() << mysql_error(mysql);
        // The handle from mysql_init has to be released even when the connection was never made.
        mysql_close(mysql);
        return rows;
    }
    const QByteArray call = QStringLiteral("CALL GetEventCamperNames(%1)").arg(eventId).toUtf8();
    if (mysql_real_query(mysql, call.constData(), call.size()) != 0) {
        ADD_FAILURE() << mysql_error(mysql);
    } else if (MYSQL_RES* result = mysql_store_result(mysql)) {
        const unsigned count = mysql_num_fields(result);
        MYSQL_FIELD* fields = mysql_fetch_fields(result);
        QStringList names;
        for (unsigned i = 0; i < count; ++i) names << QString::fromUtf8(fields[i].name);
        rows.push_back(names.join(QLatin1Char('|')).toStdString());
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            QStringList values;
            // The client library hands over SQL NULL as a null pointer. Writing it as the word
            // NULL keeps it apart from an empty text, which stays empty between the bars.
            for (unsigned i = 0; i < count; ++i) values << (row[i] ? QString::fromUtf8(row[i]) : QStringLiteral("NULL"));
            rows.push_back(values.join(QLatin1Char('|')).toStdString());
        }
        mysql_free_result(result);
    } else {
        // mysql_store_result also gives null after a statement that returns no rows at all, so
        // this branch covers both that case and a failed fetch.
        ADD_FAILURE() << "the procedure gave no result set: " << mysql_error(mysql);
    }
    // The status that ends a CALL, and any further result sets, are read and freed before closing.
    // mysql_next_result returns 0 while another result follows, and something else at the end or
    // on an error.
    while (mysql_next_result(mysql) == 0) {
        if (MYSQL_RES* more = mysql_store_result(mysql)) mysql_free_result(more);
    }
    mysql_close(mysql);
    return rows;
}

// Holds one routine's declaration as comparable text, so that a whole catalogue can be checked
// with a single map comparison.
struct RoutineShape {
    std::string Type;        // FUNCTION or PROCEDURE
    std::string Parameters;  // "name type, ..."
    std::string Returns;     // data type with its length, empty for the procedure
    std::string Deterministic;
    std::string Access;
    // The defaulted comparison covers the five members, and the map comparison in the signature
    // test relies on it.
    bool operator==(const RoutineShape&) const = default;
};

// Lets GoogleTest print a readable declaration when the maps differ, where it would otherwise show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const RoutineShape& r)
{
    return out << r.Type << "(" << r.Parameters << ") " << r.Returns << " " << r.Deterministic << " " << r.Access;
}

// Builds the catalogue from two queries, one for the routines and one for their parameters, joined
// by routine name. A routine without parameters, such as GetNextBarcode, appears only in the first
// and keeps an empty list.
std::map<std::string, RoutineShape> ReadRoutines()
{
    std::map<std::string, RoutineShape> routines;
    for (const std::string& row : Rows(QStringLiteral(
             "SELECT ROUTINE_NAME, ROUTINE_TYPE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_DETERMINISTIC, "
             "SQL_DATA_ACCESS FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"))) {
        const QStringList f = QString::fromStdString(row).split(QLatin1Char('|'));
        RoutineShape& shape = routines[f[0].toStdString()];
        shape.Type = f[1].toStdString();
        // A procedure has no return type, so the column is empty for it and Returns stays empty.
        // Type names are lowered here and below so that the server's spelling does not matter.
        shape.Returns = f[2].isEmpty() ? std::string() : f[2].toLower().toStdString();
        // The length is NULL for types that are not character types: an int stays "int", while a
        // varchar becomes "varchar(4096)".
        if (f[3] != QLatin1String("NULL")) shape.Returns += "(" + f[3].toStdString() + ")";
        shape.Deterministic = f[4].toStdString();
        shape.Access = f[5].toStdString();
    }
    // MySQL lists a function's return value as parameter number 0 without a name, so positions
    // start above 0. Sorting by position keeps the declared order, on which the joined text
    // depends.
    for (const std::string& row : Rows(QStringLiteral(
             "SELECT SPECIFIC_NAME, PARAMETER_NAME, DATA_TYPE FROM information_schema.PARAMETERS "
             "WHERE SPECIFIC_SCHEMA = DATABASE() AND ORDINAL_POSITION > 0 ORDER BY SPECIFIC_NAME, ORDINAL_POSITION"))) {
        const QStringList f = QString::fromStdString(row).split(QLatin1Char('|'));
        // Rows of one routine follow each other and are appended: first "WeekDay int", then ",
        // Begins int". The separator is added only when something is already there.
        std::string& list = routines[f[0].toStdString()].Parameters;
        if (!list.empty()) list += ", ";
        list += (f[1] + QLatin1Char(' ') + f[2].toLower()).toStdString();
    }
    return routines;
}

TEST_F(SchemaFunctions, EveryRoutineExistsWithItsSignature)
{
    const std::string R = "READS SQL DATA", C = "CONTAINS SQL";
    // The 26 entries are 25 functions and one procedure. Comparing whole maps fails on a missing
    // routine, on an extra one and on any changed length, determinism or access clause.
    const std::map<std::string, RoutineShape> expected = {
        {"DayOrder", {"FUNCTION", "WeekDay int, Begins int", "int", "YES", C}},
        {"GetBunkCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetBunkList", {"FUNCTION", "EvID int", "varchar(4096)", "NO", R}},
        {"GetBunkIDList", {"FUNCTION", "EvID int", "varchar(4096)", "NO", R}},
        {"GetStaffIDList", {"FUNCTION", "EvID int", "varchar(8192)", "NO", R}},
        {"BunkInstance", {"FUNCTION", "EvID int, BID int", "varchar(255)", "NO", R}},
        {"GetChainedCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetGoWith", {"FUNCTION", "ReqID int", "varchar(2048)", "NO", R}},
        {"GetStaffCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"DayOfCamp", {"FUNCTION", "eventdate date", "int", "YES", C}},
        {"GetEventCamperCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetEventCamperList", {"FUNCTION", "EvID int", "varchar(16000)", "NO", R}},
        {"GetEventCamperGender", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetEventMaleCamperCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetEventFemaleCamperCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetEventQuality", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"GetEventQualityInfo", {"FUNCTION", "EvID int", "varchar(100)", "NO", R}},
        {"GetCtktCount", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"EventChainFirst", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"EventChainLast", {"FUNCTION", "EvID int", "int", "NO", R}},
        {"CampDate", {"FUNCTION", "DayOfCamp int", "varchar(32)", "YES", C}},
        {"CampDateSQL", {"FUNCTION", "DayOfCamp int", "varchar(32)", "YES", C}},
        {"GetNextBarcode", {"FUNCTION", "", "int", "NO", R}},
        {"IsMissing", {"FUNCTION", "EvID int, PID int", "int", "NO", R}},
        {"GetEventTimeBlock", {"FUNCTION", "EvID int", "varchar(255)", "NO", R}},
        {"GetEventCamperNames", {"PROCEDURE", "EvID int", "", "NO", C}},
    };
    EXPECT_EQ(ReadRoutines(), expected);
}

// Every function answers a call on a camp with one event, and the procedure
// gives its result set; no call shows a message.
TEST_F(SchemaFunctions, EveryRoutineRuns)
{
    OpenCamp();
    const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("MinStaff"), 1}});
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1);
    const qint64 event = Event(act, 3, period);
    const qint64 camper = Camper(1, bunk);
    Btkt(event, bunk);
    const qint64 request = Make(ItemType::Request, {{QStringLiteral("CamperStaffID"), camper}});
    // Here %1 stands for the event's number and is filled in by the loop below. GetGoWith takes a
    // request instead, so its marker is already replaced at this point and the loop finds nothing
    // left to change.
    const QStringList calls = {
        QStringLiteral("DayOrder(2, 3)"),           QStringLiteral("GetBunkCount(%1)"),
        QStringLiteral("GetBunkList(%1)"),          QStringLiteral("GetBunkIDList(%1)"),
        QStringLiteral("GetStaffIDList(%1)"),       QStringLiteral("BunkInstance(%1, ") + QString::number(bunk) + QLatin1Char(')'),
        QStringLiteral("GetChainedCount(%1)"),      QStringLiteral("GetGoWith(%1)").arg(request),
        QStringLiteral("GetStaffCount(%1)"),        QStringLiteral("DayOfCamp('2025-07-01')"),
        QStringLiteral("GetEventCamperCount(%1)"),  QStringLiteral("GetEventCamperList(%1)"),
        QStringLiteral("GetEventCamperGender(%1)"), QStringLiteral("GetEventMaleCamperCount(%1)"),
        QStringLiteral("GetEventFemaleCamperCount(%1)"), QStringLiteral("GetEventQuality(%1)"),
        QStringLiteral("GetEventQualityInfo(%1)"),  QStringLiteral("GetCtktCount(%1)"),
        QStringLiteral("EventChainFirst(%1)"),      QStringLiteral("EventChainLast(%1)"),
        QStringLiteral("CampDate(3)"),              QStringLiteral("CampDateSQL(3)"),
        QStringLiteral("GetNextBarcode()"),         QStringLiteral("IsMissing(%1, ") + QString::number(camper) + QLatin1Char(')'),
        QStringLiteral("GetEventTimeBlock(%1)"),
    };
    // One call for each of the 25 functions; the procedure cannot stand in a SELECT and is called
    // separately at the end.
    ASSERT_EQ(calls.size(), 25);
    for (const QString& call : calls) {
        Data::RowSet rows;
        // Uses replace and not arg, because some calls, such as CampDate(3), contain no marker and
        // arg would print a warning for them. The copy is needed since replace changes the string
        // in place.
        const QString sql = QStringLiteral("SELECT ") + QString(call).replace(QStringLiteral("%1"), QString::number(event)) +
                            QStringLiteral(" AS v");
        EXPECT_TRUE(Data::SQLSelect(rows, sql))
            << call.toStdString();
        // A SELECT without a table gives exactly one row even when the function answers NULL, so
        // this checks that the call ran and not what it returned.
        EXPECT_EQ(rows.RowCount(), 1) << call.toStdString();
    }
    EXPECT_EQ(CallCamperNames(event).size(), 2u);  // the column names and the camper
}

TEST_F(SchemaFunctions, MakingThemAgainKeepsEveryRoutineAndSaysSoOnce)
{
    // The second run meets routines that already exist and has to replace them without an error
    // message. Each run has a prompter of its own, so the closing message is expected once per
    // run.
    for (int run = 0; run < 2; ++run) {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Database Procedures Reset"), 1, kIconNote);
        BackupRestore::CreateFunctions(false);
    }
    EXPECT_EQ(ReadRoutines().size(), 26u);
    BackupRestore::CreateFunctions(true);  // silent: no message at all
    EXPECT_EQ(ReadRoutines().size(), 26u);
}

// A query that meets a missing function makes them all again and answers.
TEST_F(SchemaFunctions, AMissingFunctionIsMadeAgainByTheQueryThatCallsIt)
{
    TestDB::AdminExecute(QStringLiteral("DROP FUNCTION GetCtktCount"));
    // The query below calls only the function. Dropping the procedure as well shows that the whole
    // set is made again, not just the one that was missed.
    TestDB::AdminExecute(QStringLiteral("DROP PROCEDURE GetEventCamperNames"));
    // The answer is "0" and not an error: the query is repeated once the function is back, and an
    // event without tickets counts zero.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetCtktCount(?) AS n"), {1}), "0");
    EXPECT_EQ(ReadRoutines().size(), 26u);
}

// ------------------------------------------------------------ dates and days

TEST_F(SchemaFunctions, DaysAndDatesOfCamp)
{
    OpenCamp();  // Sunday 2025-06-29 is day 0
    // DayOrder moves weekdays before the first day of the week behind the others by adding 7: with
    // a week beginning on 3, weekday 2 becomes 9 while 3 and 7 stay. Day numbers count from day 0
    // and may be negative. Day 33 is two days of June, 31 of July and so August 1, and January 1
    // of the next year is day 186.
    const struct {
        const char* Call;
        const char* Expected;
    } cases[] = {
        {"DayOrder(2, 3)", "9"},
        {"DayOrder(3, 3)", "3"},
        {"DayOrder(7, 3)", "7"},
        {"DayOfCamp('2025-06-29')", "0"},
        {"DayOfCamp('2025-06-28')", "-1"},
        {"DayOfCamp('2025-07-04')", "5"},
        {"DayOfCamp('2026-01-01')", "186"},
        {"CampDate(0)", "Sun 6/29"},
        {"CampDate(5)", "Fri 7/4"},
        {"CampDate(-1)", "Sat 6/28"},
        {"CampDate(33)", "Fri 8/1"},
        {"CampDateSQL(5)", "2025-07-04"},
        {"CampDateSQL(33)", "2025-08-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value(QStringLiteral("SELECT %1 AS v").arg(QLatin1String(c.Call))), c.Expected) << c.Call;
    }
}

// ------------------------------------------------------------ bunks of an event

TEST_F(SchemaFunctions, BunksOfAnEventByNameInDisplayOrder)
{
    const qint64 act = Make(ItemType::Act);
    // An event without bunks shows the two kinds of answer for nothing found: the count is 0,
    // while both lists are NULL and not an empty text.
    const qint64 bare = Event(act, 1, 0);
    const qint64 event = Event(act, 1, 0);
    const qint64 oak = Bunk(QStringLiteral("Oak"), 1, 3);
    const qint64 ash = Bunk(QStringLiteral("Ash"), 1, 1);
    const qint64 elm = Bunk(QStringLiteral("Elm"), 2, 2);
    Bunk(QStringLiteral("Fir"), 2, 0);  // not on the event
    // Tickets are made in the order Oak, Ash, Elm, but the display orders are 3, 1 and 2, so the
    // list must read Ash, Elm, Oak regardless of when a bunk was added.
    for (const qint64 bunk : {oak, ash, elm}) Btkt(event, bunk);

    EXPECT_EQ(Value(QStringLiteral("SELECT GetBunkCount(?), GetBunkList(?), GetBunkIDList(?)"), {bare, bare, bare}),
              "0|NULL|NULL");
    EXPECT_EQ(Value(QStringLiteral("SELECT GetBunkCount(?), GetBunkList(?)"), {event, event}), "3|Ash,Elm,Oak");
    EXPECT_EQ(Items(Value(QStringLiteral("SELECT GetBunkIDList(?)"), {event})), Ids({oak, ash, elm}));
}

// With recurring showings on, each bunk is named with the number of the
// showing and the number of showings of the activity in its session.
TEST_F(SchemaFunctions, RecurringShowingsNumberEachBunksEventsInItsSession)
{
    OpenCamp();
    // The two periods differ in display order, 1 and 5, which decides which of two showings on the
    // same day comes first.
    const qint64 morning = Make(ItemType::Period, {{QStringLiteral("DisplayOrder"), 1}});
    const qint64 evening = Make(ItemType::Period, {{QStringLiteral("DisplayOrder"), 5}});
    const qint64 dept = Make(ItemType::Dept);
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("DeptID"), dept}});
    const qint64 etype = Make(ItemType::EType);
    // The sessions join without overlap: days 0 to 13 and 14 to 27. A showing is numbered within
    // the session that contains its day and to which the bunk belongs.
    const qint64 first = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 13}});
    const qint64 second = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 14}, {QStringLiteral("DayEnd"), 27}});
    const qint64 ash = Bunk(QStringLiteral("Ash"), 1, 1);
    const qint64 birch = Bunk(QStringLiteral("Birch"), 1, 2);
    const qint64 cedar = Bunk(QStringLiteral("Cedar"), 1, 3);  // in the second session only
    Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), ash}, {QStringLiteral("SessionID"), first}});
    Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), birch}, {QStringLiteral("SessionID"), first}});
    Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), cedar}, {QStringLiteral("SessionID"), second}});

    const Data::ColumnValues type = {{QStringLiteral("ETypeID"), etype}};
    // Ash's showings in the first session: day 2 evening, day 5 morning, day 5 evening.
    const qint64 day5evening = Event(act, 5, evening, type);
    // The events are deliberately not made in the order of their days: the last showing has the
    // lowest key. Numbers taken from the keys would therefore come out wrong, and only day and
    // period order gives 1, 2, 3.
    const qint64 day2evening = Event(act, 2, evening, type);
    const qint64 day5morning = Event(act, 5, morning, type);
    for (const qint64 e : {day5evening, day2evening, day5morning}) Btkt(e, ash);
    Btkt(day5morning, birch);
    // Day 5 lies outside Cedar's only session, which starts on day 14, so Cedar has no showing
    // number although it is on the event.
    Btkt(day5morning, cedar);
    Btkt(Event(act, 16, morning, type), ash);  // second session: not Ash's, another count
    Btkt(Event(act, 3, morning), ash);         // another event type
    // This event and the two before it each differ from Ash's three showings in one respect:
    // session, event type or activity. Counting any of them would turn the total of 3 into 4 or
    // more.
    Btkt(Event(Make(ItemType::Act), 4, morning, type), ash);  // another activity

    // Sorted by day and then by period, Ash's showings are day 2 evening, day 5 morning and day 5
    // evening. Birch shares only the day 5 morning event, so its own count is 1 of 1.
    EXPECT_EQ(Value(QStringLiteral("SELECT BunkInstance(?, ?)"), {day2evening, ash}), "Ash[1/3]");
    EXPECT_EQ(Value(QStringLiteral("SELECT BunkInstance(?, ?)"), {day5morning, ash}), "Ash[2/3]");
    EXPECT_EQ(Value(QStringLiteral("SELECT BunkInstance(?, ?)"), {day5evening, ash}), "Ash[3/3]");
    EXPECT_EQ(Value(QStringLiteral("SELECT BunkInstance(?, ?)"), {day5morning, birch}), "Birch[1/1]");
    EXPECT_EQ(Value(QStringLiteral("SELECT BunkInstance(?, ?)"), {day5morning, cedar}), "NULL");

    // Either flag turns the numbers on; the bunk outside a fitting session drops out.
    const struct {
        int ActFlag, DeptFlag;
        const char* List;
    } cases[] = {
        {0, 0, "Ash,Birch,Cedar"},
        {1, 0, "Ash[2/3],Birch[1/1]"},
        {0, 1, "Ash[2/3],Birch[1/1]"},
        {1, 1, "Ash[2/3],Birch[1/1]"},
    };
    for (const auto& c : cases) {
        // Both flags are written on each pass, because the records keep their values between cases
        // and a flag left on by the previous one would change the answer.
        Set(ItemType::Act, act, {{QStringLiteral("ShowRecurring"), c.ActFlag}});
        Set(ItemType::Dept, dept, {{QStringLiteral("ShowRecurring"), c.DeptFlag}});
        EXPECT_EQ(Value(QStringLiteral("SELECT GetBunkList(?)"), {day5morning}), c.List)
            << "act " << c.ActFlag << ", dept " << c.DeptFlag;
    }
}

// ------------------------------------------------------------ staff and campers

TEST_F(SchemaFunctions, StaffAndCamperTicketCounts)
{
    const qint64 event = Event(Make(ItemType::Act), 1, 0);
    const qint64 other = Event(Make(ItemType::Act), 1, 0);
    const qint64 lead = StaffMember(1);
    const qint64 away = StaffMember(2, {{QStringLiteral("Active"), 0}});  // inactive staff still count
    // Type 9 sits just below 10, the StaffType from which the whole-camp test counts campers, so
    // this person is still counted as staff.
    const qint64 cit = Person(9, 1, 0);
    const qint64 helper = Camper(1);  // a camper on a staff ticket is not staff
    // All four get a staff ticket on the event. GetStaffCount leaves the camper out and gives 3,
    // while GetStaffIDList returns every ticket holder and gives 4.
    for (const qint64 person : {lead, away, cit, helper}) Stkt(event, person);
    // The same person on a second event must not raise the first event's count.
    Stkt(other, lead);
    Ctkt(event, Camper(1));
    Ctkt(event, Camper(2));
    // The last argument hides the ticket. Of the four camper tickets made here, one is hidden and
    // one is for the other event, which leaves a count of 2.
    Ctkt(event, Camper(2), true);
    Ctkt(other, Camper(1));

    EXPECT_EQ(Value(QStringLiteral("SELECT GetStaffCount(?), GetCtktCount(?)"), {event, event}), "3|2");
    EXPECT_EQ(Items(Value(QStringLiteral("SELECT GetStaffIDList(?)"), {event})), Ids({lead, away, cit, helper}));
    // Event 99 is not among those made here: an unknown number gives counts of 0 and a NULL list,
    // not an error.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetStaffCount(?), GetCtktCount(?), GetStaffIDList(?)"), {99, 99, 99}),
              "0|0|NULL");
}

// Who is on an event: visible ticket holders, and the present members of its
// bunks who hold no visible ticket anywhere at that time. Count, list and the
// procedure's names agree.
TEST_F(SchemaFunctions, CampersOfAnEventFromTicketsAndBunks)
{
    OpenCamp();
    const qint64 period = Make(ItemType::Period);
    const qint64 later = Make(ItemType::Period);
    const qint64 act = Make(ItemType::Act);
    const qint64 event = Event(act, 3, period);      // Wednesday 2025-07-02
    const qint64 elsewhere = Event(act, 3, period);  // the same time
    const qint64 afterwards = Event(act, 3, later);
    const qint64 pine = Bunk(QStringLiteral("Pine"), 1, 2);
    const qint64 oak = Bunk(QStringLiteral("Oak"), 1, 1);
    Btkt(event, pine);

    // Makes a camper of the Pine bunk, which is on the event, so each one would be present unless
    // something passed in more, or a ticket made later, rules it out.
    const auto member = [&](const char* last, const Data::ColumnValues& more = {}) {
        Data::ColumnValues values = {{QStringLiteral("Lastname"), QString::fromLatin1(last)},
                                     {QStringLiteral("Firstname"), QStringLiteral("A")}};
        values.insert(values.end(), more.begin(), more.end());
        return Camper(1, pine, values);
    };
    const qint64 plain = member("Plain");                   // counted through the bunk
    const qint64 ticketed = member("Ticketed");             // ticket here and bunk: once
    const qint64 busy = member("Busy");                     // visible ticket elsewhere at that time: out
    const qint64 hiddenBusy = member("HiddenBusy");         // hidden ticket elsewhere: still in
    const qint64 laterTicket = member("LaterTicket");       // a ticket at another period: still in
    // Camp dates decide presence: the event is on July 2, so one who starts on July 3 is not there
    // yet, and one whose last day is July 1 has gone.
    const qint64 arrives = member("Arrives", {{QStringLiteral("StartDate"), QStringLiteral("2025-07-03")}});
    const qint64 arrivesLate = member("ArrivesLate", {{QStringLiteral("StartDate"), QStringLiteral("2025-07-02 10:00:00")}});
    const qint64 left = member("Left", {{QStringLiteral("EndDate"), QStringLiteral("2025-07-01")}});
    const qint64 inactive = member("Inactive", {{QStringLiteral("Active"), 0}});
    // Belongs to the same bunk but is staff, so must not appear among the campers.
    const qint64 counselor = Person(1, 1, pine, {{QStringLiteral("Lastname"), QStringLiteral("Counselor")}});
    // The guest's own bunk is not on the event, so only the ticket brings this camper in. The
    // nickname is there to show how the procedure writes it, in brackets after the first name.
    const qint64 guest = Camper(2, oak, {{QStringLiteral("Lastname"), QStringLiteral("Guest")},
                                         {QStringLiteral("Firstname"), QStringLiteral("B")},
                                         {QStringLiteral("Nickname"), QStringLiteral("Bee")}});
    const qint64 hiddenGuest = Camper(2, oak);
    // Qualifies twice, through the ticket and through Pine, and must still be counted and listed
    // once.
    Ctkt(event, ticketed);
    Ctkt(elsewhere, busy);
    Ctkt(elsewhere, hiddenBusy, true);
    Ctkt(afterwards, laterTicket);
    Ctkt(event, guest);
    // A hidden ticket does not put anyone on an event, and Oak is not on it either, so this camper
    // stays out by both routes.
    Ctkt(event, hiddenGuest, true);
    (void)arrives, (void)left, (void)inactive, (void)counselor;

    // The count takes days of the dates; the list compares the dates with the
    // event's date, so one who arrives during the event's day is counted but
    // not listed.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventCamperCount(?)"), {event}), "6");
    // The count of 6 is made up of the five campers expected here plus arrivesLate, whose start at
    // 10:00 falls on the event's day but after its midnight.
    const std::string list = Value(QStringLiteral("SELECT GetEventCamperList(?)"), {event});
    EXPECT_EQ(Items(list), Ids({ticketed, guest, plain, hiddenBusy, laterTicket}));
    // Ticket holders come first.
    EXPECT_EQ(Items(QString::fromStdString(list).section(QLatin1Char(','), 0, 1).toStdString()),
              Ids({ticketed, guest}));
    (void)arrivesLate;

    // The names: bunk display order (no bunk first), last name, first name.
    const QString a = QStringLiteral("%1|%2|0|");
    // Oak has display order 1 and Pine 2, so the guest leads, and the four from Pine follow by
    // last name. That differs from the camper list, where both ticket holders lead. The fixed 0 is
    // the Missing column, and the text after the last bar is an empty Diet.
    EXPECT_EQ(CallCamperNames(event),
              (std::vector<std::string>{
                  "StaffID|PersonName|Missing|Diet",
                  a.arg(guest).arg(QStringLiteral("Guest, B (Bee) Oak")).toStdString(),
                  a.arg(hiddenBusy).arg(QStringLiteral("HiddenBusy, A Pine")).toStdString(),
                  a.arg(laterTicket).arg(QStringLiteral("LaterTicket, A Pine")).toStdString(),
                  a.arg(plain).arg(QStringLiteral("Plain, A Pine")).toStdString(),
                  a.arg(ticketed).arg(QStringLiteral("Ticketed, A Pine")).toStdString(),
              }));
}

TEST_F(SchemaFunctions, AnEventWithoutCampersHasAnEmptyListAndNoNames)
{
    OpenCamp();
    const qint64 event = Event(Make(ItemType::Act), 3, Make(ItemType::Period));
    // The camper list is an empty text here, unlike the bunk and staff lists, which give NULL when
    // there is nothing to list.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventCamperCount(?), GetEventCamperList(?)"), {event, event}), "0|");
    // Without campers the procedure answers with another result set, a single LastName column and
    // no rows, so a caller cannot rely on the four usual columns being present.
    EXPECT_EQ(CallCamperNames(event), (std::vector<std::string>{"LastName"}));
}

TEST_F(SchemaFunctions, MissingAndOutOfCamp)
{
    const qint64 event = Event(Make(ItemType::Act), 1, 0);
    // The answer is 0 for present, 1 for missing and 2 for out of camp. When both apply, out of
    // camp wins: a camper who is reported missing and also out gives 2.
    const struct {
        const char* Name;
        int Missing;  // -1 none, 0 reported, 1 resolved
        int Out;      // -1 none, 0 out, else back in (checked in by that user)
        qint64 Expected;
    } cases[] = {
        {"nothing", -1, -1, 0}, {"missing", 0, -1, 1}, {"missing, resolved", 1, -1, 0},
        {"out of camp", -1, 0, 2}, {"out and missing", 0, 0, 2}, {"back in camp", -1, 7, 0},
    };
    for (const auto& c : cases) {
        // A new person and a new second event for each case keep the reports of earlier cases from
        // affecting the answer.
        const qint64 person = Camper(1);
        const qint64 otherEvent = Event(Make(ItemType::Act), 1, 0);
        Make(ItemType::MissingPerson, {{QStringLiteral("StaffID"), person}, {QStringLiteral("EventID"), otherEvent}});
        if (c.Missing >= 0) {
            Make(ItemType::MissingPerson, {{QStringLiteral("StaffID"), person},
                                           {QStringLiteral("EventID"), event},
                                           {QStringLiteral("Resolved"), c.Missing}});
        }
        if (c.Out >= 0) {
            // This record names no event, so being out holds for whichever event is asked about.
            // It ends once InByUserID is something other than 0, as in the case with user 7.
            Make(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), person}, {QStringLiteral("InByUserID"), c.Out}});
        }
        // A report on another event never counts for this one.
        EXPECT_EQ(Value(QStringLiteral("SELECT IsMissing(?, ?)"), {event, person}), std::to_string(c.Expected))
            << c.Name;
    }
}

TEST_F(SchemaFunctions, NextBarcodeIsTheFirstFreeSuccessorOfABarcodeInUse)
{
    // The result is the smallest number that follows a barcode in use and is itself free. So 4, 5
    // and 9 give 6 and not 0 or 1, a barcode held twice makes no difference, and without any
    // barcode there is nothing to follow and the answer is NULL.
    const struct {
        std::vector<int> InUse;
        const char* Expected;
    } cases[] = {
        {{}, "NULL"},
        {{0}, "1"},
        {{0, 1, 2, 5}, "3"},
        {{0, 0, 1, 2, 3}, "4"},
        {{4, 5, 9}, "6"},
    };
    for (const auto& c : cases) {
        // The previous case's barcodes would count as in use, so the table is emptied each time.
        // If that failed, the remaining cases would mean nothing, hence the assertion.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM staff")));
        for (const int barcode : c.InUse) Camper(1, 0, {{QStringLiteral("Barcode"), barcode}});
        EXPECT_EQ(Value(QStringLiteral("SELECT GetNextBarcode()")), c.Expected) << c.InUse.size() << " barcodes";
    }
}

TEST_F(SchemaFunctions, GoWithFriendsOfARequest)
{
    const qint64 event = Event(Make(ItemType::Act), 1, 0);
    const qint64 asker = Camper(1);
    const qint64 request = Make(ItemType::Request, {{QStringLiteral("EventID"), event},
                                                     {QStringLiteral("CamperStaffID"), asker}});
    // Same event and same asker as the first request, but no friends are attached. A lookup by
    // event or camper instead of by request would wrongly find the three friends here too.
    const qint64 lonely = Make(ItemType::Request, {{QStringLiteral("EventID"), event},
                                                    {QStringLiteral("CamperStaffID"), asker}});
    for (const char* name : {"Ann Lee", "Bo Park", "Cy Young"}) {
        // Each name is split at its space into first and last name, and GetGoWith must put the
        // halves together again in that order.
        const QStringList parts = QString::fromLatin1(name).split(QLatin1Char(' '));
        const qint64 friendId = Camper(1, 0, {{QStringLiteral("Firstname"), parts[0]}, {QStringLiteral("Lastname"), parts[1]}});
        Make(ItemType::GoWith, {{QStringLiteral("EventID"), event},
                                {QStringLiteral("RequestID"), request},
                                {QStringLiteral("CamperStaffID"), friendId}});
    }
    EXPECT_EQ(Items(Value(QStringLiteral("SELECT GetGoWith(?)"), {request})),
              (std::vector<std::string>{"Ann Lee", "Bo Park", "Cy Young"}));
    // A request without friends gives NULL, not an empty text.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetGoWith(?)"), {lonely}), "NULL");
}

// ------------------------------------------------------------ chains

TEST_F(SchemaFunctions, ChainsAreWalkedBothWaysAndDescribedAsATimeBlock)
{
    OpenCamp();
    const qint64 morning = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    const qint64 noon = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Noon")}});
    const qint64 night = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Night")}});
    const qint64 act = Make(ItemType::Act);
    // A chain over one day (5 -> 6), one over two days (7 -> 8 -> 9), and a single event.
    const qint64 single = Event(act, 5, morning);
    const qint64 dayFirst = Event(act, 5, morning);
    const qint64 dayLast = Event(act, 5, noon);
    // The link points forward: an event holds the key of the one after it. It can be set only once
    // the later event exists, which is why the events are made first and linked afterwards.
    Set(ItemType::Event, dayFirst, {{QStringLiteral("ChainEventID"), dayLast}});
    const qint64 overnightFirst = Event(act, 5, night);
    const qint64 overnightMiddle = Event(act, 6, morning);
    const qint64 overnightLast = Event(act, 6, noon);
    Set(ItemType::Event, overnightFirst, {{QStringLiteral("ChainEventID"), overnightMiddle}});
    Set(ItemType::Event, overnightMiddle, {{QStringLiteral("ChainEventID"), overnightLast}});

    // Each member of a chain must report the ends and the time block of the whole chain, not its
    // own. Chained counts the events that link to this one: 0 for the head, 1 for the others. The
    // text has three forms: one period, two periods of one day, or a day and period at either end.
    const struct {
        qint64 Event, First, Last, Chained;
        const char* TimeBlock;
    } cases[] = {
        {single, single, single, 0, "Fri 7/4 Period Morning"},
        {dayFirst, dayFirst, dayLast, 0, "Fri 7/4 Periods Morning - Noon"},
        {dayLast, dayFirst, dayLast, 1, "Fri 7/4 Periods Morning - Noon"},
        {overnightFirst, overnightFirst, overnightLast, 0, "Fri 7/4 Period Night - Sat 7/5 Period Noon"},
        {overnightMiddle, overnightFirst, overnightLast, 1, "Fri 7/4 Period Night - Sat 7/5 Period Noon"},
        {overnightLast, overnightFirst, overnightLast, 1, "Fri 7/4 Period Night - Sat 7/5 Period Noon"},
    };
    for (const auto& c : cases) {
        // The four functions are asked in one row, so a failure shows the ends, the count and the
        // text of the same event side by side.
        EXPECT_EQ(Value(QStringLiteral("SELECT EventChainFirst(?), EventChainLast(?), GetChainedCount(?), "
                                       "GetEventTimeBlock(?)"),
                        {c.Event, c.Event, c.Event, c.Event}),
                  QStringLiteral("%1|%2|%3|%4")
                      .arg(c.First)
                      .arg(c.Last)
                      .arg(c.Chained)
                      .arg(QLatin1String(c.TimeBlock))
                      .toStdString())
            << "event " << c.Event;
    }

    // A walk stops at an event that is not there, and at a link to a missing one.
    EXPECT_EQ(Value(QStringLiteral("SELECT EventChainFirst(99999), EventChainLast(99999)")), "99999|99999");
    // The last event now links to a key that has no event. The walk still takes that step and then
    // finds nothing to follow, so the answer is the missing key 99999 and not the last event that
    // exists.
    Set(ItemType::Event, overnightLast, {{QStringLiteral("ChainEventID"), 99999}});
    EXPECT_EQ(Value(QStringLiteral("SELECT EventChainLast(?)"), {overnightFirst}), "99999");

    // Links that loop back end the walks all the same.
    Set(ItemType::Event, overnightLast, {{QStringLiteral("ChainEventID"), overnightFirst}});
    const std::vector<std::string> ends =
        Items(Value(QStringLiteral("SELECT CONCAT(EventChainFirst(?), ',', EventChainLast(?))"),
                    {overnightMiddle, overnightMiddle}));
    // A ring of three has no true first or last, so either walk may end on any of its members.
    // What matters is that both calls return, and return an event of the ring.
    const std::vector<std::string> loop = Ids({overnightFirst, overnightMiddle, overnightLast});
    ASSERT_EQ(ends.size(), 2u);
    for (const std::string& end : ends) EXPECT_TRUE(std::count(loop.begin(), loop.end(), end) == 1) << end;
}

// ------------------------------------------------------------ an event of the whole camp

// One event with every bunk, staff member and camper of a large camp whose keys
// have grown long: the lists hold all of them whatever the session's
// group_concat_max_len, and leave that setting as it was.
TEST_F(SchemaFunctions, ListsHoldAnEventOfTheWholeCamp)
{
    OpenCamp();
    // The raised key counters belong to the tables and would outlast the test. A destructor puts
    // them back even when a failed ASSERT leaves the test early, and it is declared before the
    // counters are raised.
    struct ResetKeys {
        ~ResetKeys()
        {
            for (const char* table : {"ctkt", "stkt", "btkt", "staff", "bunk", "bunksession"}) {
                TestDB::AdminExecute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            }
            // MySQL does not set a counter below the highest key still in a table, so the rows
            // have to be deleted before this can take effect.
            TestDB::AdminExecute(QStringLiteral("ALTER TABLE staff AUTO_INCREMENT = 1"));
            TestDB::AdminExecute(QStringLiteral("ALTER TABLE bunk AUTO_INCREMENT = 1"));
        }
    } resetKeys;
    // Nine-digit keys make the lists long: 600 campers take 600 * 9 digits and 599 commas, 5999
    // characters, and 200 staff take 1999. Both exceed the limit of 1024 set further down.
    TestDB::AdminExecute(QStringLiteral("ALTER TABLE staff AUTO_INCREMENT = 100000000"));
    TestDB::AdminExecute(QStringLiteral("ALTER TABLE bunk AUTO_INCREMENT = 100000000"));

    const qint64 period = Make(ItemType::Period);
    // Recurring showings add "[1/1]" to each bunk name. A name then has 20 characters, and 50 of
    // them with 49 commas make 1049, just over 1024.
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("ShowRecurring"), 1}});
    const qint64 session = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 55}});
    const qint64 event = Event(act, 3, period);
    std::vector<qint64> bunks;
    for (int b = 0; b < 50; ++b) {
        // The number is padded to two digits, so the names run from 00 to 49, and the same number
        // serves as display order.
        bunks.push_back(Bunk(QStringLiteral("Lakeside Cab %1").arg(b, 2, 10, QLatin1Char('0')), 1 + b % 2, b));
        Btkt(event, bunks.back());
        // With numbering on, a bunk that has no session covering day 3 would drop out of the list,
        // so each bunk is placed in the session of days 0 to 55.
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunks.back()}, {QStringLiteral("SessionID"), session}});
    }
    // Campers and staff are copies of one person each, spread over the bunks.
    const qint64 camperTemplate = Camper(1, bunks.front());
    const qint64 staffTemplate = StaffMember(1);
    // Ten rows with the digits 0 to 9. Joined three times as hundreds, tens and units, they number
    // the copies from 0 to 999, so one statement can make hundreds of people.
    const QString digits = QStringLiteral("(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                                          "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                                          "SELECT 8 UNION ALL SELECT 9)");
    QStringList columns;
    // The key is left out so that the server assigns a new one to each copy, and the bunk because
    // it is computed. Reading the other columns from the catalogue copies the whole person without
    // naming them here.
    for (const std::string& c : Rows(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                                    "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'staff' AND "
                                                    "COLUMN_NAME NOT IN ('StaffID', 'BunkID') ORDER BY ORDINAL_POSITION"))) {
        columns << QString::fromStdString(c);
    }
    // Joins the one template row with the numbers below count, giving count new rows; the digits
    // allow at most 1000. A failed ASSERT in here leaves only the lambda and not the test, so the
    // camper total is checked again after the calls.
    const auto copies = [&](qint64 templateId, int count, const QString& bunkExpression) {
        ASSERT_TRUE(Data::SQLExecute(
            QStringLiteral("INSERT INTO staff (%1, BunkID) SELECT %1, %2 FROM staff, %3 a, %3 b, %3 c "
                           "WHERE StaffID = ? AND a.d * 100 + b.d * 10 + c.d < ?")
                .arg(columns.join(QStringLiteral(", ")), bunkExpression, digits),
            {templateId, count}));
    };
    // The 599 copies and the template make 600 campers. Copy n goes to the first bunk's key plus n
    // % 50, so copy 50 is back in the first bunk. This relies on the 50 bunks having consecutive
    // keys.
    copies(camperTemplate, 599, QStringLiteral("%1 + (a.d * 100 + b.d * 10 + c.d) % 50").arg(bunks.front()));
    // 199 copies and their template make the 200 staff expected below. They belong to no bunk.
    copies(staffTemplate, 199, QStringLiteral("0"));
    ASSERT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType >= 10")), "600");
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, UpdateDate, "
                                                "Seq) SELECT ?, StaffID, 0, 0, 0, NOW(), 0 FROM staff WHERE StaffType < 10"),
                                 {event}));
    // Half the campers hold a ticket of the event, the others come with their bunk.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO ctkt (EventID, CamperStaffID, Hidden, Choice, NoShow, "
                                                "AutoSched, UpdateBy, UpdateDate, Seq) SELECT ?, StaffID, 0, 0, 0, 0, 0, "
                                                "NOW(), 0 FROM staff WHERE StaffType >= 10 AND StaffID % 2 = 0"),
                                 {event}));

    // GROUP_CONCAT cuts its result at this length with no more than a warning, so a function that
    // relied on the session's value would return a shortened list.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("SET SESSION group_concat_max_len = 1024")));
    const std::string bunkList = Value(QStringLiteral("SELECT GetBunkList(?)"), {event});
    EXPECT_EQ(Items(bunkList).size(), 50u);
    // The first entry shows that the display order and the showing number survive in a long list,
    // which the number of items alone would not reveal.
    EXPECT_EQ(QString::fromStdString(bunkList).section(QLatin1Char(','), 0, 0), QStringLiteral("Lakeside Cab 00[1/1]"));
    EXPECT_EQ(Items(Value(QStringLiteral("SELECT GetBunkIDList(?)"), {event})), Ids(bunks));
    EXPECT_EQ(Items(Value(QStringLiteral("SELECT GetStaffIDList(?)"), {event})).size(), 200u);
    const std::vector<std::string> campers = Items(Value(QStringLiteral("SELECT GetEventCamperList(?)"), {event}));
    // The function puts ticket holders first, so its order differs from that of the keys, and the
    // two sides are compared as sorted lists. Half the campers come by ticket and half by bunk, so
    // a lost or doubled one on either route shows.
    EXPECT_EQ(campers, SortedRows(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType >= 10")));
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventCamperCount(?)"), {event}), "600");
    // The names of the 600 campers and the row of column names.
    EXPECT_EQ(CallCamperNames(event).size(), 601u);
    // The functions need a larger limit while they work, and the session must have its own value
    // back afterwards, or later queries of the program would run under a changed setting.
    EXPECT_EQ(Value(QStringLiteral("SELECT @@session.group_concat_max_len")), "1024");
}

}  // namespace
