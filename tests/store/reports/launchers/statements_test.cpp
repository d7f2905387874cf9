// The report statements: what each selects on a small camp, compared where it
// helps with the same statement written out with its values in the text, and
// how a statement is kept in and read back from a report's params.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"

#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "reports/launchers/Statements.h"
#include "schema/BackupRestore.h"

#include <gtest/gtest.h>

// Texts in failure messages as text.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace EventsFixture;
using Reports::BoundStatement;

// Turns a day number of the camp into SQL date text without quotes. The spliced statements put it
// inside DATE('...') and Stay stores it as a column value, so both sides count days the same way.
QString Day(qint64 dayOfCamp) { return SQLDate(DateOfDay(dayOfCamp)); }

// Joins the ids with bare commas, in the order given: 3 and 7 give "3,7". An empty list gives an
// empty text and so "IN ()", which MySQL does not parse, so tests with no bunks or no periods
// don't run the spliced form.
QString IdList(const QList<qint64>& ids)
{
    QStringList texts;
    for (const qint64 id : ids) texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// The statements with their values written into the text, as the report
// buttons used to hand them over: the yardstick the bound ones must match.
QString SplicedCamperList(qint64 b, qint64 e, bool incomplete)
{
    // The RIGHT JOIN keeps campers who have no bunk. The two date conditions cross over, start
    // against the range's end and end against its start, which makes them an overlap test: for
    // days 3 to 5 a stay of 5 to 20 counts, one of 6 to 20 does not.
    QString sql = QStringLiteral("SELECT staff.*, bunk.`Name` AS BunkName FROM bunk RIGHT JOIN staff ON bunk.BunkID = "
                                 "staff.BunkID WHERE staff.Active<>0 AND staff.StaffType>=10 AND staff.StartDate<=DATE('") +
                  Day(e) + QStringLiteral("') ");
    // The full list is sorted by name alone. The bunk's order plays no part, so campers of
    // different bunks mix.
    if (!incomplete)
        return sql + QStringLiteral("AND staff.EndDate>=DATE('") + Day(b) +
               QStringLiteral("') ORDER BY staff.Lastname, staff.Firstname");
    // The incomplete list adds its own filter and sorts by bunk first. A camper without a bunk has
    // a null DisplayOrder, which MySQL sorts ahead of every number.
    return sql + QStringLiteral("AND staff.EndDate>=DATE('") + Day(b) +
           QStringLiteral("') AND staff.SignupComplete=0 ORDER BY bunk.DisplayOrder, staff.Lastname, staff.Firstname");
}

// Here the start is held against b and the end against e, the other way round from
// SplicedCamperList, so a stay must cover the whole range: for days 3 to 5 a stay of 4 to 20
// fails. The inner join leaves out anyone without a bunk.
QString SplicedSchedulesByBunk(const QList<qint64>& bunks, qint64 b, qint64 e)
{
    return QStringLiteral("SELECT staff.StaffID, bunk.`Name` AS BunkName, bunk.DisplayOrder FROM (staff INNER JOIN bunk "
                          "ON staff.BunkID=bunk.BunkID) WHERE Active<>0 AND StaffType>=10      AND StartDate<=DATE('") +
           Day(b) + QStringLiteral("') AND EndDate>=DATE('") + Day(e) + QStringLiteral("')      AND bunk.BunkID IN (") +
           IdList(bunks) + QStringLiteral(") ORDER BY bunk.DisplayOrder, LastName, FirstName");
}

QString SplicedActiveStaff()
{
    // The outer joins keep staff who lack a bunk, unit, department or time-off plan. The dept
    // table is joined three times under its own aliases, as a person can have up to three
    // departments at once. Below 10 is the staff side of the StaffType limit that the camper
    // statements use from 10 up.
    return QStringLiteral(
        "SELECT staff.*, timeoffplan.`Name` AS TimeOffPlanName, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, "
        "d1.`Name` AS Dept1Name, d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name FROM (((((bunk RIGHT JOIN staff ON "
        "bunk.BunkID = staff.BunkID) LEFT JOIN unit ON staff.UnitID = unit.UnitID) LEFT JOIN dept AS d1 ON "
        "staff.Dept1ID = d1.DeptID) LEFT JOIN dept AS d2 ON staff.Dept2ID = d2.DeptID) LEFT JOIN dept AS d3 ON "
        "staff.Dept3ID = d3.DeptID) LEFT JOIN timeoffplan ON staff.TimeOffPlanID = timeoffplan.TimeOffPlanID WHERE "
        "staff.Active<>0 AND staff.StaffType<10 ORDER BY staff.Lastname, staff.Firstname");
}

QString SplicedEventList(qint64 day, const QList<qint64>& periods, bool withCampers, bool rainy, bool hot)
{
    QString select, condition;
    // Starts with the bare day number because both conditions below end in "DayOfCamp=". For day 1
    // and periods 4 and 5 the text is "1 AND event.PeriodID IN (4,5)".
    const QString list = QString::number(day) + QStringLiteral(" AND event.PeriodID IN (") + IdList(periods) +
                         QStringLiteral(")");
    if (withCampers) {
        select = QStringLiteral("SELECT DISTINCT event.EventID, HiddenEvent FROM event INNER JOIN period ON "
                                "event.PeriodID=period.PeriodID ");
        // An event counts as having campers when it has a camper ticket that isn't hidden or any
        // bunk ticket. Duplicates from UNION ALL do no harm inside IN, which only asks whether the
        // id occurs.
        condition = QStringLiteral("WHERE event.EventID IN (SELECT EventID FROM ctkt WHERE Hidden=0 UNION ALL SELECT "
                                   "EventID FROM btkt) AND DayOfCamp=") +
                    list;
    } else {
        // Without the camper filter no ticket is looked at, so empty events and hidden ones are
        // listed as well.
        select = QStringLiteral("SELECT EventID, HiddenEvent FROM event INNER JOIN period ON "
                                "event.PeriodID=period.PeriodID ");
        condition = QStringLiteral("WHERE DayOfCamp=") + list;
    }
    // The facility is joined only when a weather column is needed. Although it is a LEFT JOIN, an
    // event without a facility still drops out, since a null RainyDay or HotDay fails the "<>0"
    // test.
    if (rainy || hot) select += QStringLiteral("LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID ");
    // Rainy wins when both flags are set, and the hot condition is then not added at all.
    if (rainy)
        condition += QStringLiteral(" AND actloc.RainyDay<>0");
    else if (hot)
        condition += QStringLiteral(" AND actloc.HotDay<>0");
    // The event key breaks ties within a period, so two runs can be compared row by row.
    return select + condition + QStringLiteral(" ORDER BY period.DisplayOrder, event.EventID");
}

QString SplicedFacilities(qint64 day, qint64 period, bool findable)
{
    // A facility is listed when its location takes several events, or when no visible event is
    // held at that location on the day and in the period. The check goes by location and not by
    // facility, so an event in one facility also blocks others that share its location.
    return QStringLiteral("SELECT act.`Name` AS ActName, actloc.`Name` AS ActLocName  FROM actloc INNER JOIN act ON "
                          "actloc.ActID=act.ActID INNER JOIN loc ON actloc.LocID=loc.LocID  WHERE ") +
           (findable ? QStringLiteral("actloc.Findable<>0 AND ") : QString()) +
           QStringLiteral(" (loc.MultipleEvents<> 0 OR loc.LocID NOT IN  (SELECT loc.LocID FROM event INNER JOIN "
                          "actloc ON event.ActLocID=actloc.ActLocID INNER JOIN loc ON actloc.LocID=loc.LocID  WHERE "
                          "HiddenEvent=0 AND DayOfCamp=") +
           QString::number(day) + QStringLiteral(" AND PeriodID=") + QString::number(period) +
           QStringLiteral(") ) ORDER BY act.Name, actloc.Name");
}

QString SplicedStaffIssues(qint64 b, qint64 e)
{
    // Calls the quality functions for the rows it looks at, in the column list as well as in the
    // filter. The null test on NoStaffRequired keeps events without a type, for which the LEFT
    // JOIN finds no etype row.
    return QStringLiteral("SELECT EventID, GetEventQuality(event.Eventid) AS EventQuality, "
                          "GetEventQualityInfo(event.Eventid) AS EventQualityInfo, MinStaff, GetStaffCount(EventID) AS "
                          "StaffCount FROM (event INNER JOIN period ON event.PeriodID = period.PeriodID) LEFT JOIN etype "
                          "ON event.ETypeID = etype.ETypeID WHERE DayOfCamp>=") +
           QString::number(b) + QStringLiteral(" AND DayOfCamp<=") + QString::number(e) +
           QStringLiteral(" AND (NoStaffRequired=0 OR NoStaffRequired Is Null) AND HiddenEvent=0 AND "
                          "GetEventQuality(event.Eventid)<2 ORDER BY DayOfCamp, period.DisplayOrder");
}

// Every row as its column names and values joined by "|", the names first.
QStringList Rows(const QString& sql, const QVariantList& values = {})
{
    Data::RowSet rows;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so can't be
    // used in a function that returns one. The failing statement is printed with the message.
    EXPECT_TRUE(Data::SQLSelect(rows, sql, values)) << sql.toStdString();
    QStringList names;
    for (const Data::ColumnInfo& column : rows.Columns()) names << column.Name;
    // The names always fill the first entry, so an empty result still gives a list of one, and the
    // first data row is at index 1.
    QStringList texts{names.join(QLatin1Char('|'))};
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList row;
        for (int i = 0; i < static_cast<int>(rows.Columns().size()); ++i) {
            const Data::DatabaseField field = rows.Column(i);
            // A null gets a mark of its own, so that a comparison can tell it from an empty text.
            row << (field.IsNull() ? QStringLiteral("<null>") : field.StringValue());
        }
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}
QStringList Rows(const BoundStatement& statement) { return Rows(statement.Sql, statement.Values); }

// One column of a statement's rows.
QStringList Column(const BoundStatement& statement, const QString& name)
{
    // Unlike Rows, this gives no names entry and no mark for null: a null is read through
    // StringValue and is expected as an empty text, as with the BunkName of a camper without a
    // bunk.
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, statement.Sql, statement.Values)) << statement.Sql.toStdString();
    QStringList values;
    for (; !rows.AfterLastRow(); rows.MoveNext()) values << rows.Column(name).StringValue();
    return values;
}

// Spells the keys as Column returns them. The order is kept, so a comparison with it checks the
// sorting of a statement too.
QStringList Ids(std::initializer_list<qint64> ids)
{
    QStringList texts;
    for (const qint64 id : ids) texts << QString::number(id);
    return texts;
}

class StatementsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines after it already write rows to the database.
        DatabaseTest::SetUp();
        camp = MakeCamp();
        early = Period(QStringLiteral("0"), 0);  // made last, shown first
        swim = Act(QStringLiteral("Swim"), camp.Dept);
        crafts = Act(QStringLiteral("Crafts"), camp.Dept);
        meadow = Loc(QStringLiteral("Meadow"), false);
        lake = Loc(QStringLiteral("Lake"), true);
        barn = Loc(QStringLiteral("Barn"), false);
        field = Loc(QStringLiteral("Field"), false);
        // Range is the facility that MakeCamp made. It is moved to a location of its own, so that
        // an event there blocks no other facility, and marked for rainy days.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                                       {{QStringLiteral("LocID"), meadow}, {QStringLiteral("RainyDay"), 1}}));
        range = camp.ActLoc;
        // Pool is the only facility at a location that takes several events, and the only one
        // given the hot-day mark.
        pool = ActLoc(swim, QStringLiteral("Pool"), {{QStringLiteral("LocID"), lake}, {QStringLiteral("HotDay"), 1}});
        // Loft shares the rainy mark with Range but is the only one that is not findable.
        loft = ActLoc(crafts, QStringLiteral("Loft"),
                      {{QStringLiteral("LocID"), barn}, {QStringLiteral("RainyDay"), 1}, {QStringLiteral("Findable"), 0}});
        // A second facility for the activity that Range serves, which lets tests tell "same
        // activity" from "same facility". It is given no weather mark.
        track = ActLoc(camp.Act, QStringLiteral("Track"), {{QStringLiteral("LocID"), field}});
    }

    static qint64 Loc(const QString& name, bool multiple)
    {
        return Make(ItemType::Loc, {{QStringLiteral("Name"), name}, {QStringLiteral("MultipleEvents"), multiple ? 1 : 0}});
    }
    // A camper of the bunk in camp from the first to the last day given.
    static qint64 Stay(const QString& first, const QString& last, qint64 bunk, qint64 from, qint64 to,
                       const Data::ColumnValues& more = {})
    {
        // The dates come from the day numbers and the extra columns are added after them, so a
        // caller can set Active, StaffType or SignupComplete without repeating the stay.
        Data::ColumnValues values{{QStringLiteral("StartDate"), Day(from)}, {QStringLiteral("EndDate"), Day(to)}};
        values.insert(values.end(), more.begin(), more.end());
        return Camper(first, last, bunk, values);
    }

    // Day 1: the hidden Loft event first (period "0"), Range in period 1 with
    // only a hidden camper ticket, Pool in period 2 with a bunk, Track in
    // period 3 with a camper; Range again on day 2.
    void MakeDayOne()
    {
        const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        // Loft's event gets no tickets, and the one at Range gets only a hidden one. That is why
        // asking for rainy events with campers on day 1 finds nothing, although both facilities
        // carry the rainy mark.
        loftEvent = Event(loft, camp.EType, 1, early, {{QStringLiteral("HiddenEvent"), 1}});
        rangeEvent = Event(range, camp.EType, 1, camp.Periods[0]);
        CamperTicket(rangeEvent, ann, true);
        poolEvent = Event(pool, camp.EType, 1, camp.Periods[1]);
        BunkTicket(poolEvent, camp.Bunks[1]);
        trackEvent = Event(track, camp.EType, 1, camp.Periods[2]);
        CamperTicket(trackEvent, ann);
        dayTwoEvent = Event(range, camp.EType, 2, camp.Periods[0]);
    }
    // The period shown first stands last in this list, so results in period order can't owe that
    // order to the ids passed in.
    QList<qint64> AllPeriods() const { return {camp.Periods[0], camp.Periods[1], camp.Periods[2], early}; }

    Camp camp;
    qint64 early = 0, swim = 0, crafts = 0, meadow = 0, lake = 0, barn = 0, field = 0;
    qint64 range = 0, pool = 0, loft = 0, track = 0;
    // These stay 0 until a test calls MakeDayOne, so only tests that call it may use them.
    qint64 loftEvent = 0, rangeEvent = 0, poolEvent = 0, trackEvent = 0, dayTwoEvent = 0;
};

TEST_F(StatementsTest, AStatementIsKeptUnderItsKeyWithItsValuesBeside)
{
    orvo::ReportParams params;
    Reports::StoreStatement(params, {QStringLiteral("SELECT ?"), {7}});
    // With no key named, the text goes under kSQLKey and its values under a second key beside it.
    EXPECT_EQ(params.Value(orvo::kSQLKey).toString(), QStringLiteral("SELECT ?"));
    EXPECT_EQ(params.Value(orvo::kSQLValuesKey).toList(), QVariantList{7});

    // The same params still hold the 7 stored above. Reading this statement back with no values
    // shows that each key has its own, and asking for "sql_MULTI" shows that the case of a key
    // doesn't matter.
    Reports::StoreStatement(params, {QStringLiteral("SELECT 1"), {}}, QStringLiteral("SQL_multi"));
    const BoundStatement back = Reports::StoredStatement(params, QStringLiteral("sql_MULTI"));
    EXPECT_EQ(back.Sql, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(back.Values.isEmpty());

    // Text kept without values reads back with none; no text at all throws.
    params.Insert(QStringLiteral("other"), QStringLiteral("SELECT 2"));
    EXPECT_TRUE(Reports::StoredStatement(params, QStringLiteral("other")).Values.isEmpty());
    EXPECT_THROW(Reports::StoredStatement(params, QStringLiteral("missing")), orvo::MissingReportParam);
}

TEST_F(StatementsTest, CamperListsTakeEveryActiveCamperWhoseStayMeetsTheRange)
{
    // The stays probe both edges of days 3 to 5. Arrives comes on the last day and Leaves goes on
    // the first, so both are in; Gone ends on day 2 and Late starts on day 6, so both are out by
    // one day.
    Stay(QStringLiteral("Ada"), QStringLiteral("Arrives"), camp.Bunks[1], 5, 20);
    Stay(QStringLiteral("Lou"), QStringLiteral("Leaves"), camp.Bunks[0], 0, 3, {{QStringLiteral("SignupComplete"), 1}});
    Stay(QStringLiteral("Gil"), QStringLiteral("Gone"), camp.Bunks[0], 0, 2);
    Stay(QStringLiteral("Lee"), QStringLiteral("Late"), camp.Bunks[0], 6, 20);
    Stay(QStringLiteral("Ina"), QStringLiteral("Inactive"), camp.Bunks[0], 0, 20, {{QStringLiteral("Active"), 0}});
    Stay(QStringLiteral("Nia"), QStringLiteral("Nobunk"), 0, 0, 20);
    // Types 11 and 9 stand on either side of the limit of 10: the trainee is listed as a camper,
    // the person of type 9 is not, although both are in the same bunk.
    Stay(QStringLiteral("Tia"), QStringLiteral("Trainee"), camp.Bunks[0], 0, 20, {{QStringLiteral("StaffType"), 11}});
    Person(QStringLiteral("Nat"), QStringLiteral("Nine"), 9, {{QStringLiteral("BunkID"), camp.Bunks[0]}});

    EXPECT_EQ(Column(Reports::CamperList(3, 5, false), QStringLiteral("Lastname")),
              (QStringList{QStringLiteral("Arrives"), QStringLiteral("Leaves"), QStringLiteral("Nobunk"),
                           QStringLiteral("Trainee")}));
    // Not complete: the camper without a bunk first, then by bunk.
    EXPECT_EQ(Column(Reports::CamperList(3, 5, true), QStringLiteral("Lastname")),
              (QStringList{QStringLiteral("Nobunk"), QStringLiteral("Trainee"), QStringLiteral("Arrives")}));
    // Trainee in Cabin 1 comes before Arrives in Cabin 2, which sorting by name would turn round.
    // The empty text is the null bunk name of Nobunk.
    EXPECT_EQ(Column(Reports::CamperList(3, 5, true), QStringLiteral("BunkName")),
              (QStringList{QString(), QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2")}));

    // Besides 3 to 5, the single days move the edges: on day 2 Gone is still there and Arrives is
    // not, and on day 6 Late and Arrives are there while Leaves and Gone are not.
    for (const bool incomplete : {false, true})
        for (const auto& [b, e] : {std::pair<qint64, qint64>{3, 5}, {2, 2}, {6, 6}})
            EXPECT_EQ(Rows(Reports::CamperList(b, e, incomplete)), Rows(SplicedCamperList(b, e, incomplete)))
                << "incomplete " << incomplete << " days " << b << "-" << e;
}

TEST_F(StatementsTest, SchedulesByBunkTakeTheChosenBunksCampersInCampForTheWholeRange)
{
    // A bunk outside the chosen two, so its camper may appear only in the case that asks for it.
    const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 0);
    // Against days 3 to 5, Whole covers the range with a day to spare on each side and Exact just
    // fits, while Arrives starts a day late and Leaves ends a day early. All four are there on day
    // 4, which the second case uses.
    const qint64 whole = Stay(QStringLiteral("Wes"), QStringLiteral("Whole"), camp.Bunks[1], 2, 6);
    const qint64 exact = Stay(QStringLiteral("Eve"), QStringLiteral("Exact"), camp.Bunks[0], 3, 5);
    const qint64 arrives = Stay(QStringLiteral("Ari"), QStringLiteral("Arrives"), camp.Bunks[0], 4, 20);
    const qint64 leaves = Stay(QStringLiteral("Lia"), QStringLiteral("Leaves"), camp.Bunks[0], 0, 4);
    const qint64 elsewhere = Stay(QStringLiteral("Oli"), QStringLiteral("Other"), cabin3, 0, 20);
    // Two people in a chosen bunk who are not campers. Neither may appear in any of the cases, as
    // the statement goes by StaffType and not by the bunk alone.
    Staff(QStringLiteral("Cass"), QStringLiteral("Counselor"), {{QStringLiteral("BunkID"), camp.Bunks[0]}});
    Person(QStringLiteral("Nat"), QStringLiteral("Nine"), 9, {{QStringLiteral("BunkID"), camp.Bunks[0]}});
    // Cabin 2 is named first on purpose for the sorting: Cabin 1's campers are still expected
    // ahead of it, by the bunk's order and not the list's.
    const QList<qint64> chosen{camp.Bunks[1], camp.Bunks[0]};

    struct Case {
        QList<qint64> Bunks;
        qint64 Begin, End;
        QStringList StaffIds;
    };
    const Case cases[] = {
        {chosen, 3, 5, Ids({exact, whole})},
        {chosen, 4, 4, Ids({arrives, exact, leaves, whole})},
        {{cabin3, camp.Bunks[1]}, 3, 5, Ids({elsewhere, whole})},
        {{}, 3, 5, {}},
    };
    for (const Case& c : cases) {
        const BoundStatement statement = Reports::CamperSchedulesByBunk(c.Bunks, c.Begin, c.End);
        EXPECT_EQ(Column(statement, QStringLiteral("StaffID")), c.StaffIds) << c.Begin << "-" << c.End;
        // No bunks must give a statement that runs and selects nothing. The spliced text can't
        // serve as a yardstick there, as its IN list would be empty.
        if (!c.Bunks.isEmpty()) {
            EXPECT_EQ(Rows(statement), Rows(SplicedSchedulesByBunk(c.Bunks, c.Begin, c.End)));
        }
    }
    EXPECT_EQ(Rows(Reports::CamperSchedulesByBunk(chosen, 3, 5)).first(),
              QStringLiteral("StaffID|BunkName|DisplayOrder"));
}

TEST_F(StatementsTest, FirstChoicesNotMetArePerCamperAndActivity)
{
    // Archery at Range on days 3, 4, 6 and 10; Swim at Pool on day 5.
    const qint64 archery3 = Event(range, camp.EType, 3, camp.Periods[0]);
    const qint64 archery4 = Event(range, camp.EType, 4, camp.Periods[0]);
    const qint64 archery6 = Event(range, camp.EType, 6, camp.Periods[0]);
    // Held at Track, the other facility of the same activity. Ben's ticket here shows that a
    // choice is met by activity, whatever the facility and even on a day outside the range asked
    // for.
    const qint64 archery10 = Event(track, camp.EType, 10, camp.Periods[0]);
    const qint64 swim5 = Event(pool, camp.EType, 5, camp.Periods[0]);
    const auto request = [](qint64 eventId, qint64 camper, qint64 choice = 1) {
        Make(ItemType::Request, {{QStringLiteral("EventID"), eventId},
                                 {QStringLiteral("CamperStaffID"), camper},
                                 {QStringLiteral("Choice"), choice}});
    };
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    // Two requests for one activity within days 3 to 5 make a single row with a count of 2, not
    // two rows.
    request(archery3, ann);
    request(archery4, ann);
    request(archery6, ann);  // outside the range: not counted
    const qint64 ben = Camper(QStringLiteral("Ben"), QStringLiteral("Bell"), camp.Bunks[0]);
    request(archery3, ben);
    CamperTicket(archery10, ben);  // Archery on another day meets the choice
    request(swim5, ben);
    // Two campers alike in name and bunk. They must stay two rows with a count of 1 each, which
    // holds only if rows are grouped by the camper's key and not by the name.
    const qint64 sam1 = Camper(QStringLiteral("Sam"), QStringLiteral("Smith"), camp.Bunks[1]);
    const qint64 sam2 = Camper(QStringLiteral("Sam"), QStringLiteral("Smith"), camp.Bunks[1]);
    request(swim5, sam1);
    request(swim5, sam2);
    const qint64 cy = Camper(QStringLiteral("Cy"), QStringLiteral("Second"), camp.Bunks[0]);
    // A second choice that isn't met is no shortfall, so this camper gets no row.
    request(swim5, cy, 2);
    const qint64 lone = Camper(QStringLiteral("Lone"), QStringLiteral("Later"), camp.Bunks[0]);
    // The only request is for day 6, past the range, so this camper gets no row either.
    request(archery6, lone);

    const QString b1 = QStringLiteral("|Cabin 1|"), b2 = QStringLiteral("|Cabin 2|");
    // Builds a line as Rows writes it. The name brings two columns, and "||0" stands for an empty
    // Nickname and a UseNickname of 0, so Ann's line reads "Archery|", her key, then
    // "|Ann|Avery||0|Cabin 1|2".
    const auto row = [](const QString& act, qint64 id, const QString& name, const QString& bunk, int count) {
        return act + QLatin1Char('|') + QString::number(id) + QLatin1Char('|') + name + QStringLiteral("||0") + bunk +
               QString::number(count);
    };
    EXPECT_EQ(Rows(Reports::FirstChoiceShortfall(3, 5)),
              (QStringList{QStringLiteral("ActName|StaffID|FirstName|Lastname|Nickname|UseNickname|BunkName|RequestCount"),
                           row(QStringLiteral("Archery"), ann, QStringLiteral("Ann|Avery"), b1, 2),
                           row(QStringLiteral("Swim"), ben, QStringLiteral("Ben|Bell"), b1, 1),
                           row(QStringLiteral("Swim"), sam1, QStringLiteral("Sam|Smith"), b2, 1),
                           row(QStringLiteral("Swim"), sam2, QStringLiteral("Sam|Smith"), b2, 1)}));
}

TEST_F(StatementsTest, ActiveStaffListTakesActiveStaffKindsWithTheirNames)
{
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}});
    const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Weekly")}});
    const qint64 arts = Dept(QStringLiteral("Arts"));
    // Zoe has no bunk, unit, department or plan, so she is listed only if every join keeps staff
    // without a match. She is made first but sorts last.
    Staff(QStringLiteral("Zoe"), QStringLiteral("Zane"));
    // The first and third departments differ and the second is left out, so a statement that mixed
    // up its three dept joins would show the wrong name.
    Staff(QStringLiteral("Amy"), QStringLiteral("Ames"),
          {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unit}, {QStringLiteral("Dept1ID"), arts},
           {QStringLiteral("Dept3ID"), camp.Dept}, {QStringLiteral("TimeOffPlanID"), plan}});
    // Type 9 still counts as staff here, the counterpart of the camper tests, where the same type
    // is left out.
    Person(QStringLiteral("Nat"), QStringLiteral("Nine"), 9, {});
    Staff(QStringLiteral("Ina"), QStringLiteral("Inactive"), {{QStringLiteral("Active"), 0}});
    Camper(QStringLiteral("Cam"), QStringLiteral("Camper"), camp.Bunks[0]);

    const BoundStatement statement = Reports::ActiveStaffList();
    EXPECT_EQ(Column(statement, QStringLiteral("Lastname")),
              (QStringList{QStringLiteral("Ames"), QStringLiteral("Nine"), QStringLiteral("Zane")}));
    // Sports belongs to Ames. The two empty texts are the null names of Nine and Zane, who have no
    // third department.
    EXPECT_EQ(Column(statement, QStringLiteral("Dept3Name")), (QStringList{QStringLiteral("Sports"), {}, {}}));
    EXPECT_EQ(Rows(statement), Rows(SplicedActiveStaff()));
}

TEST_F(StatementsTest, EventListFiltersByDayPeriodsCampersAndWeather)
{
    MakeDayOne();
    struct Case {
        const char* What;
        qint64 Day;
        QList<qint64> Periods;
        bool WithCampers, Rainy, Hot;
        QStringList EventIds;
    };
    const Case cases[] = {
        {"every event of the day, hidden too, by period order", 1, AllPeriods(), false, false, false,
         Ids({loftEvent, rangeEvent, poolEvent, trackEvent})},
        {"rainy and hot: the rainy filter alone", 1, AllPeriods(), false, true, true, Ids({loftEvent, rangeEvent})},
        {"hot", 1, AllPeriods(), false, false, true, Ids({poolEvent})},
        {"one period", 1, {camp.Periods[1]}, false, false, false, Ids({poolEvent})},
        {"with campers: a visible camper or a bunk", 1, AllPeriods(), true, false, false, Ids({poolEvent, trackEvent})},
        {"with campers, rainy", 1, AllPeriods(), true, true, false, {}},
        {"another day", 2, AllPeriods(), false, false, false, Ids({dayTwoEvent})},
    };
    for (const Case& c : cases) {
        const BoundStatement statement = Reports::EventList(c.Day, c.Periods, c.WithCampers, c.Rainy, c.Hot);
        EXPECT_EQ(Column(statement, QStringLiteral("EventID")), c.EventIds) << c.What;
        EXPECT_EQ(Rows(statement), Rows(SplicedEventList(c.Day, c.Periods, c.WithCampers, c.Rainy, c.Hot))) << c.What;
    }
    // Hidden events are listed and not dropped; the column tells them apart. Loft's event leads
    // with a 1, as its period is shown first.
    EXPECT_EQ(Column(Reports::EventList(1, AllPeriods(), false, false, false), QStringLiteral("HiddenEvent")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // With no periods the statement must still run and give no rows, so only the names remain.
    // There is no spliced form to compare with, as its IN list would be empty.
    EXPECT_EQ(Rows(Reports::EventList(1, {}, true, false, true)), QStringList{QStringLiteral("EventID|HiddenEvent")});
}

TEST_F(StatementsTest, AvailableFacilitiesAreThoseWithRoomInThePeriod)
{
    MakeDayOne();
    const QString rangeRow = QStringLiteral("Archery|Range"), trackRow = QStringLiteral("Archery|Track"),
                  loftRow = QStringLiteral("Crafts|Loft"), poolRow = QStringLiteral("Swim|Pool");
    struct Case {
        const char* What;
        qint64 Period;
        bool Findable;
        QStringList Rows;
    };
    // Every case asks about day 1, so Range's event on day 2 must not count against it. Rows come
    // by activity and then facility name, hence Archery, Crafts, Swim.
    const Case cases[] = {
        {"Meadow holds Range's event", camp.Periods[0], false, {trackRow, loftRow, poolRow}},
        {"a hidden event leaves Barn free", early, false, {rangeRow, trackRow, loftRow, poolRow}},
        {"Loft is not findable", early, true, {rangeRow, trackRow, poolRow}},
        {"Lake takes several events", camp.Periods[1], false, {rangeRow, trackRow, loftRow, poolRow}},
        {"Field holds Track's event", camp.Periods[2], false, {rangeRow, loftRow, poolRow}},
    };
    for (const Case& c : cases) {
        const BoundStatement statement = Reports::AvailableFacilities(1, c.Period, c.Findable);
        const QStringList rows = Rows(statement);
        // The names entry is cut off for the written-out rows, while the next comparison keeps it
        // and so checks the columns too.
        EXPECT_EQ(rows.mid(1), c.Rows) << c.What;
        EXPECT_EQ(rows, Rows(SplicedFacilities(1, c.Period, c.Findable))) << c.What;
    }
}

// GetEventQuality replaced by one that notes each call and answers from the
// quality cache; the real functions are made again however the test ends.
class CountedQuality {
public:
    CountedQuality()
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TABLE qualitycalls (EventID INT NOT NULL)"));
        TestDB::AdminExecute(QStringLiteral("DROP FUNCTION GetEventQuality"));
        // Each call leaves a row in qualitycalls, so calls can be counted per event. An event
        // without a row in evq gets null, since the subselect then finds nothing. Nothing is
        // written to evq, so a counted run leaves the cache as it was.
        TestDB::AdminExecute(QStringLiteral(
            "CREATE FUNCTION GetEventQuality(EvID INT) RETURNS INT(11) READS SQL DATA BEGIN "
            "INSERT INTO qualitycalls (EventID) VALUES (EvID); "
            "RETURN (SELECT EvQuality FROM evq WHERE EventID=EvID); END"));
    }
    ~CountedQuality()
    {
        TestDB::AdminExecute(QStringLiteral("DROP TABLE IF EXISTS qualitycalls"));
        BackupRestore::CreateFunctions(true);
    }
    // A copy would drop the table and bring back the real functions when it went, while the first
    // object was still counting.
    CountedQuality(const CountedQuality&) = delete;
    CountedQuality& operator=(const CountedQuality&) = delete;

    // The most calls any one event had since the last look.
    static qint64 MostCallsOfOneEvent()
    {
        // Counts per event and takes the highest: calls for events 5, 5 and 7 give 2. MAX over no
        // rows is null, which COALESCE turns into 0 when nothing was called.
        const qint64 most = PeopleFixture::Count(QStringLiteral(
            "SELECT COALESCE(MAX(n), 0) FROM (SELECT COUNT(*) AS n FROM qualitycalls GROUP BY EventID) AS calls"));
        // Empties the table so that the next look starts from zero.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM qualitycalls")));
        return most;
    }
};

TEST_F(StatementsTest, EventsWithStaffIssuesReadTheCacheAndLeaveTheUnratedToTheFunctions)
{
    MakeDayOne();
    // Events of this type need no staff, so the one below must be left out although its cached
    // level is 0.
    const qint64 free = EType(QStringLiteral("Free"), {{QStringLiteral("NoStaffRequired"), 1}});
    // Type 0 matches no etype row, so NoStaffRequired comes out null. Such an event must still be
    // listed.
    const qint64 untyped = Event(track, 0, 2, early);
    const qint64 noStaffNeeded = Event(pool, free, 2, camp.Periods[1]);
    // Cached as badly as the others but on day 3, one day past the range asked for.
    const qint64 later = Event(range, camp.EType, 3, camp.Periods[0]);
    // This event and the next share a day and a period, so only their keys decide which comes
    // first.
    const qint64 badlyCached = Event(track, camp.EType, 2, camp.Periods[2]);
    const qint64 noReason = Event(loft, camp.EType, 2, camp.Periods[2]);
    // Gives one row a MinStaff other than 0, so that the column can be seen to come from the
    // event.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, rangeEvent, {{QStringLiteral("MinStaff"), 2}}));
    StaffTicket(trackEvent, Staff(QStringLiteral("Dana"), QStringLiteral("Lee")));
    // A level of 0 would make it an issue, but the event is hidden and must not be listed.
    CacheQuality(loftEvent, 0, QStringLiteral("Hidden"));
    CacheQuality(rangeEvent, 1, QStringLiteral("Short of staff"));
    // Pool's event has no row in the cache: one bunk over the activity's
    // limit of none. The one cached below 0 is worked out again.
    CacheQuality(trackEvent, 0, QStringLiteral("No skilled staff"));
    CacheQuality(dayTwoEvent, 1, QStringLiteral("Short of staff"));
    CacheQuality(untyped, 0, QStringLiteral("No staff"));
    CacheQuality(noStaffNeeded, 0, QStringLiteral("No staff"));
    CacheQuality(later, 0, QStringLiteral("No staff"));
    CacheQuality(badlyCached, -1, QStringLiteral("Stale"));
    // Cached with a level but no reason text, to show that a missing text is read as null while
    // the level stands.
    CacheQuality(noReason, 1);

    const BoundStatement statement = Reports::EventStaffIssues(1, 2);
    QStringList read;
    {
        // The block bounds the counting: when it closes, the real functions are back for the reads
        // that follow.
        CountedQuality counted;
        read = Rows(statement);
        // The count is over all events, so 0 also means that neither the event without a cache row
        // nor the one at -1 had GetEventQuality called for it.
        EXPECT_EQ(CountedQuality::MostCallsOfOneEvent(), 0) << "no function is called for a cached event";
    }
    EXPECT_EQ(Column(statement, QStringLiteral("EventID")),
              Ids({rangeEvent, poolEvent, trackEvent, untyped, dayTwoEvent, badlyCached, noReason}));
    EXPECT_EQ(read.at(1), QString::number(rangeEvent) + QStringLiteral("|1|Short of staff|2|0"));
    // Not being in the cache gives a null level and text, yet the row is kept, so that the caller
    // can see which events still have to be rated.
    EXPECT_EQ(read.at(2), QString::number(poolEvent) + QStringLiteral("|<null>|<null>|0|0"));
    // A level below 0 is treated like no level at all: the cached -1 and its text "Stale" both
    // read as null.
    EXPECT_EQ(read.at(6), QString::number(badlyCached) + QStringLiteral("|<null>|<null>|0|0"));
    EXPECT_EQ(read.at(7), QString::number(noReason) + QStringLiteral("|1|<null>|0|0"));

    // The events read without a level, rated by the functions once each,
    // give what the functions give every event: the rows of the statement
    // that called them for every event, whose cache is then the same.
    {
        // (The counting stand-in caches nothing: an event with a row is counted.)
        CountedQuality counted;
        // The rows are not needed here, only the count: rating an event may call the function
        // once, even if its level is used in more than one place.
        Rows(Reports::RateUnratedEvents({badlyCached}));
        EXPECT_EQ(CountedQuality::MostCallsOfOneEvent(), 1);
    }
    const QStringList rated = Rows(Reports::RateUnratedEvents({poolEvent, badlyCached}));
    // The names entry and one row for each of the two events.
    EXPECT_EQ(rated.size(), 3);
    // Run after the rating, so that it and the second read of the statement below see the same
    // cache.
    const QStringList spliced = Rows(SplicedStaffIssues(1, 2));
    QStringList expected = spliced;
    // The spliced form rates the one cached below 0 anew (2: it passes), and
    // orders events of one period by key, which its form leaves open.
    expected.removeIf([&](const QString& row) { return row.startsWith(QString::number(badlyCached) + QLatin1Char('|')); });
    // Read again, as the rows in read still have nulls for Pool's event. The one cached below 0 is
    // taken out of both lists, and the bar after the key keeps key 1 from also matching 12.
    QStringList now = Rows(statement);
    now.removeIf([&](const QString& row) { return row.startsWith(QString::number(badlyCached) + QLatin1Char('|')); });
    EXPECT_EQ(now, expected);
    // The level is worked out anew as 2, which is no longer below the limit for an issue, while
    // the text shown is still the cached one.
    EXPECT_TRUE(rated.contains(QString::number(badlyCached) + QStringLiteral("|2|Stale")));
}

}  // namespace
