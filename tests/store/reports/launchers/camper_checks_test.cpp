// The camper schedule checks: each section's single SELECT finds what the
// scratch-table scripts it replaces find (a MEMORY table per user, filled and
// read again), finding for finding and in the same order, on a small camp
// with one finding or more per section and the near misses beside them.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "reports/launchers/Statements.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

constexpr qint64 kUser = 12;
constexpr qint64 kFirstDay = 1;
constexpr qint64 kLastDay = 3;

using Findings = QList<QStringList>;

// The scratch-table form of one section: the script that fills the user's
// table (none for the sections that read the views directly) and its select.
struct ScriptedSection {
    QString Fill;
    QString Select;
};

// The scratch-table scripts over kFirstDay..kLastDay, the days and dates
// written into the texts, by section key.
std::map<QString, ScriptedSection> ScriptedSections()
{
    const QString t = QStringLiteral("_tmp%1").arg(kUser);
    const QString b = QString::number(kFirstDay);
    const QString e = QString::number(kLastDay);
    const QString bDate = SQLDate(DateOfDay(kFirstDay));
    const QString eDate = SQLDate(DateOfDay(kLastDay));
    const QString drop = QStringLiteral("DROP TABLE IF EXISTS ") + t + QStringLiteral("; CREATE TABLE ") + t;
    std::map<QString, ScriptedSection> sections;
    sections[QStringLiteral("sql_unscheduled")] = {
        {},
        QStringLiteral("SELECT event.EventID, staff.StaffID FROM (staff INNER JOIN (event INNER JOIN btkt ON "
                       "event.EventID = btkt.EventID) ON staff.BunkID = btkt.BunkID) INNER JOIN etype ON "
                       "event.ETypeID=etype.ETypeID WHERE event.HiddenEvent=0 AND staff.Active<>0 AND "
                       "staff.StartDate<='") +
            bDate + QStringLiteral("' AND staff.EndDate>='") + eDate +
            QStringLiteral("'      AND staff.StaffType>=10 AND etype.CamperSignup=1 AND event.DayOfCamp>=") + b +
            QStringLiteral(" AND event.DayOfCamp<=") + e +
            QStringLiteral("      AND event.EventID NOT IN (SELECT SignupEventID FROM camperscheduledevents WHERE "
                           "CamperStaffID=staff.StaffID) ORDER BY StaffID")};
    sections[QStringLiteral("sql_multi")] = {
        {},
        QStringLiteral("SELECT * FROM multiplyscheduledcampers WHERE DayOfCamp>=") + b +
            QStringLiteral(" AND DayOfCamp<=") + e + QStringLiteral(" ORDER BY `CamperStaffID`")};
    sections[QStringLiteral("sql_toomuch")] = {
        drop +
            QStringLiteral(" (CamperStaffID INT, DayOfCamp INT, MaxPerDayCamper INT, ScheduledActName VARCHAR(50), "
                           "Cnt INT) ENGINE=MEMORY; INSERT INTO ") +
            t +
            QStringLiteral(" (   SELECT CamperStaffID, DayOfCamp, MaxPerDayCamper, ScheduledActName, "
                           "Count(ScheduledActName) AS Cnt   FROM camperscheduledevents INNER JOIN act ON "
                           "camperscheduledevents.ScheduledActID=act.ActID WHERE DayOfCamp>=") +
            b + QStringLiteral(" AND DayOfCamp<=") + e +
            QStringLiteral("  GROUP BY CamperStaffID, DayOfCamp, ScheduledActName);"),
        QStringLiteral("SELECT CamperStaffID, ScheduledActName, MaxPerDayCamper, Cnt, DayOfCamp FROM ") + t +
            QStringLiteral(" WHERE Cnt > MaxPerDayCamper GROUP BY CamperStaffID, DayOfCamp, ScheduledActName;")};
    const QString inRange = QStringLiteral(" AND DayOfCamp>=") + b + QStringLiteral(" AND DayOfCamp<=") + e +
                            QStringLiteral(" AND StaffType>=10)");
    sections[QStringLiteral("sql_gender")] = {
        {},
        QStringLiteral("SELECT * FROM eventpeople INNER JOIN event ON eventpeople.EventID = event.EventID WHERE "
                       "(EventGender=1 AND StaffGender<>1") +
            inRange + QStringLiteral(" OR (EventGender=2 AND StaffGender<>2") + inRange +
            QStringLiteral(" ORDER BY Lastname, Firstname")};
    sections[QStringLiteral("sql_different_campers")] = {
        drop + QStringLiteral(" (e1ID INT NOT NULL, e2ID INT NOT NULL) ENGINE=MEMORY; INSERT INTO ") + t +
            QStringLiteral(" (    SELECT e1.EventID, e2.EventID     FROM event e1 INNER JOIN event e2 ON "
                           "e1.ChainEventID=e2.EventID     WHERE e1.HiddenEvent=0 AND e1.DayOfCamp>=") +
            b + QStringLiteral(" AND e1.DayOfCamp<=") + e + QStringLiteral(");"),
        QStringLiteral("SELECT e1ID AS EventID, GetEventCamperList(e1ID) AS E1List, GetEventCamperList(e2ID) AS "
                       "E2List FROM ") +
            t + QStringLiteral(" WHERE GetEventCamperList(e1ID) <> GetEventCamperList(e2ID);")};
    sections[QStringLiteral("sql_overmaxcampers")] = {
        drop + QStringLiteral(" (EventID INT NOT NULL, MaxCampers INT NOT NULL) ENGINE=MEMORY; INSERT INTO ") + t +
            QStringLiteral(" (SELECT event.EventID, event.MaxCampers FROM event INNER JOIN act ON "
                           "event.ActID=act.ActID WHERE act.MaxCampersHardLimit <> 0 AND event.HiddenEvent=0 AND "
                           "DayOfCamp>=") +
            b + QStringLiteral(" AND DayOfCamp<=") + e + QStringLiteral(");"),
        QStringLiteral("SELECT %1.EventID, GetEventCamperCount(%1.EventID) AS CamperCount, %1.MaxCampers FROM %1 "
                       "WHERE GetEventCamperCount(%1.EventID) > %1.MaxCampers;")
            .arg(t)};
    return sections;
}

// The findings of a section's rows: the named columns of each row, or, for
// the continued events, one (EventID, camper) per camper that stands in only
// one of the row's two lists, as the report reads them.
Findings FindingsOf(Data::RowSet& rows, const QStringList& columns, bool listPairs)
{
    Findings findings;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        if (listPairs) {
            const QString eventId = rows.Column(QStringLiteral("EventID")).StringValue();
            for (const qint64 camper : CombineIDLists(rows.Column(QStringLiteral("E1List")).StringValue(),
                                                            rows.Column(QStringLiteral("E2List")).StringValue()))
                findings << QStringList{eventId, QString::number(camper)};
            continue;
        }
        QStringList values;
        for (const QString& column : columns) values << rows.Column(column).StringValue();
        findings << values;
    }
    return findings;
}

std::string Shown(const Findings& findings)
{
    QStringList lines;
    for (const QStringList& finding : findings) lines << finding.join(QLatin1Char(','));
    return lines.join(QStringLiteral(" | ")).toStdString();
}

class CamperChecksTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn(kUser);
        const qint64 signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
        const qint64 reg = camp.EType;
        const qint64* p = camp.Periods;
        const qint64 cabin1 = camp.Bunks[0];
        const qint64 cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MaxPerDayCamper"), 2}}));
        const qint64 archery = camp.ActLoc;
        const qint64 swim = ActLoc(Act(QStringLiteral("Swim"), camp.Dept, {{QStringLiteral("MaxPerDayCamper"), 1}}),
                                   QStringLiteral("Pool"));
        const qint64 canoe = ActLoc(Act(QStringLiteral("Canoe"), camp.Dept,
                                        {{QStringLiteral("MaxPerDayCamper"), 1},
                                         {QStringLiteral("MaxCampersHardLimit"), 1}}),
                                    QStringLiteral("Lake"));

        // zed lives alone in Cabin 3; bob arrives on day 2 and cat leaves on
        // day 2, so neither is in camp for the whole range.
        const auto gender = [](qint64 g) { return Data::ColumnValues{{QStringLiteral("Gender"), g}}; };
        zed = Camper(QStringLiteral("Zed"), QStringLiteral("Zane"), cabin3, gender(1));
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), cabin1, gender(2));
        bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), cabin1,
                     {{QStringLiteral("StartDate"), SQLDate(DateOfDay(2))}});
        cat = Camper(QStringLiteral("Cat"), QStringLiteral("Cole"), cabin1,
                     {{QStringLiteral("EndDate"), SQLDate(DateOfDay(2))}});
        dan = Camper(QStringLiteral("Dan"), QStringLiteral("Dale"), cabin1, gender(1));
        eve = Camper(QStringLiteral("Eve"), QStringLiteral("Evans"), camp.Bunks[1], gender(1));
        sam = Staff(QStringLiteral("Sam"), QStringLiteral("Stone"), gender(2));

        // Sign-up periods of Cabin 1: day 1 in every period, day 2 in period
        // 1, a hidden one on day 3 and one after the range.
        for (int i = 0; i < 3; ++i) su[i] = Event(archery, signup, 1, p[i]);
        su[3] = Event(archery, signup, 2, p[0]);
        su[4] = Event(archery, signup, 3, p[0], {{QStringLiteral("HiddenEvent"), 1}});
        su[5] = Event(archery, signup, 5, p[0]);
        for (const qint64 e : su) BunkTicket(e, cabin1);

        // Day 1. Dan swims in periods 1 and 2 (one swim a day allowed); Ann is
        // at swim and archery in period 2, and at archery again in period 3
        // (two a day allowed); Sam has two staff tickets in period 3.
        swimA = Event(swim, reg, 1, p[0]);
        swimB = Event(swim, reg, 1, p[1], {{QStringLiteral("MaxCampers"), 1}});
        CamperTicket(swimA, dan);
        CamperTicket(swimB, dan);
        CamperTicket(swimB, ann);
        const qint64 archB = Event(archery, reg, 1, p[1]);
        const qint64 archC = Event(archery, reg, 1, p[2]);
        const qint64 archD = Event(archery, reg, 1, p[2]);
        CamperTicket(archB, ann);
        CamperTicket(archC, ann);
        StaffTicket(archC, sam);
        StaffTicket(archD, sam);
        // Canoeing has a hard camper limit: k1 holds Bob and Cabin 2 (Eve)
        // over its 1, k2 exactly its 2, the hidden k4 and k5 after the range
        // more than their 0.
        k1 = Event(canoe, reg, 1, p[0], {{QStringLiteral("MaxCampers"), 1}});
        CamperTicket(k1, bob);
        BunkTicket(k1, camp.Bunks[1]);
        const qint64 k2 = Event(canoe, reg, 1, p[2], {{QStringLiteral("MaxCampers"), 2}});
        CamperTicket(k2, cat);
        CamperTicket(k2, eve);
        const qint64 k4 = Event(canoe, reg, 1, p[1], {{QStringLiteral("HiddenEvent"), 1}});
        BunkTicket(k4, camp.Bunks[1]);
        const qint64 k5 = Event(canoe, reg, 5, p[0]);
        CamperTicket(k5, ann);

        // Day 2: an event for gender 1 with Ann, Dan and the staff member Sam,
        // one for gender 2 with Eve; after the range Ann on a gender-1 event
        // at the time of k5.
        g1 = Event(archery, reg, 2, p[1], {{QStringLiteral("GenderCamper"), 1}});
        CamperTicket(g1, ann);
        CamperTicket(g1, dan);
        StaffTicket(g1, sam);
        g2 = Event(archery, reg, 2, p[1], {{QStringLiteral("GenderCamper"), 2}});
        CamperTicket(g2, eve);
        const qint64 g3 = Event(archery, reg, 5, p[0], {{QStringLiteral("GenderCamper"), 1}});
        CamperTicket(g3, ann);

        // Continued events. c1 (Ann, Dan) goes on as c2 (Dan and Eve by
        // ticket, Bob by Cabin 1: Ann holds the hidden c7 then, Cat has left).
        // c3 holds Zed and Ann by ticket, its continuation c4 Ann by ticket and
        // Zed by Cabin 3: the same campers, listed in another order. c5 holds
        // Cabin 2 (Eve) and goes on after the range without campers. The
        // hidden c7 and c9, which begins after the range, are not looked at.
        c1 = Event(archery, reg, 3, p[0]);
        const qint64 c2 = Event(archery, reg, 3, p[1]);
        Chain(c1, c2);
        CamperTicket(c1, ann);
        CamperTicket(c1, dan);
        CamperTicket(c2, dan);
        CamperTicket(c2, eve);
        BunkTicket(c2, cabin1);
        const qint64 c3 = Event(archery, reg, 2, p[2]);
        const qint64 c4 = Event(archery, reg, 3, p[2]);
        Chain(c3, c4);
        CamperTicket(c3, zed);
        CamperTicket(c3, ann);
        CamperTicket(c4, ann);
        BunkTicket(c4, cabin3);
        c5 = Event(archery, reg, 3, p[0]);
        const qint64 c6 = Event(archery, reg, 4, p[0]);
        Chain(c5, c6);
        BunkTicket(c5, camp.Bunks[1]);
        const qint64 c7 = Event(archery, reg, 3, p[1], {{QStringLiteral("HiddenEvent"), 1}});
        Chain(c7, c6);
        CamperTicket(c7, ann);
        const qint64 c9 = Event(archery, reg, 5, p[1]);
        Chain(c9, c6);
        CamperTicket(c9, dan);
    }
    void TearDown() override
    {
        Data::SQLExecute(QStringLiteral("DROP TABLE IF EXISTS _tmp%1").arg(kUser));
        DatabaseTest::TearDown();
    }

    static QString N(qint64 id) { return QString::number(id); }

    Camp camp;
    qint64 zed = 0, ann = 0, bob = 0, cat = 0, dan = 0, eve = 0, sam = 0;
    qint64 su[6] = {};
    qint64 swimA = 0, swimB = 0, k1 = 0, g1 = 0, g2 = 0, c1 = 0, c5 = 0;
};

TEST_F(CamperChecksTest, SectionsFindWhatTheScratchTableScriptsFind)
{
    struct Case {
        QString Key;
        QStringList Columns;    // compared, in this order
        QStringList SortedBy;   // integer columns that settle the scripts' ties, as the section orders
        Findings Expected;
    };
    const QString day1 = N(1), day2 = N(2);
    const QString p2 = N(camp.Periods[1]), p3 = N(camp.Periods[2]);
    const QString week = N(Data::WeekOfDay(1));
    const QString d1 = N(Data::WeekdayOf(DateOfDay(1)));
    const std::vector<Case> cases = {
        {QStringLiteral("sql_unscheduled"),
         {QStringLiteral("StaffID"), QStringLiteral("EventID")},
         {QStringLiteral("StaffID"), QStringLiteral("EventID")},
         {{N(ann), N(su[0])}, {N(ann), N(su[3])}, {N(dan), N(su[2])}, {N(dan), N(su[3])}}},
        {QStringLiteral("sql_multi"),
         {QStringLiteral("CamperStaffID"), QStringLiteral("DayOfCamp"), QStringLiteral("Week"), QStringLiteral("Day"),
          QStringLiteral("PeriodID"), QStringLiteral("Cnt")},
         {QStringLiteral("CamperStaffID"), QStringLiteral("DayOfCamp"), QStringLiteral("Week"), QStringLiteral("Day"),
          QStringLiteral("PeriodID")},
         {{N(ann), day1, week, d1, p2, QStringLiteral("2")}, {N(sam), day1, week, d1, p3, QStringLiteral("2")}}},
        {QStringLiteral("sql_different_campers"),
         {},
         {QStringLiteral("EventID")},
         {{N(c1), N(ann)}, {N(c1), N(eve)}, {N(c1), N(bob)}, {N(c5), N(eve)}}},
        {QStringLiteral("sql_toomuch"),
         {QStringLiteral("CamperStaffID"), QStringLiteral("ScheduledActName"), QStringLiteral("MaxPerDayCamper"),
          QStringLiteral("Cnt"), QStringLiteral("DayOfCamp")},
         {QStringLiteral("CamperStaffID"), QStringLiteral("DayOfCamp")},
         {{N(dan), QStringLiteral("Swim"), QStringLiteral("1"), QStringLiteral("2"), day1}}},
        {QStringLiteral("sql_gender"),
         {QStringLiteral("EventID"), QStringLiteral("StaffID"), QStringLiteral("Lastname"), QStringLiteral("Firstname"),
          QStringLiteral("EventGender"), QStringLiteral("StaffGender"), QStringLiteral("DayOfCamp")},
         {},
         {{N(g1), N(ann), QStringLiteral("Avery"), QStringLiteral("Ann"), QStringLiteral("1"), QStringLiteral("2"),
           day2},
          {N(g2), N(eve), QStringLiteral("Evans"), QStringLiteral("Eve"), QStringLiteral("2"), QStringLiteral("1"),
           day2}}},
        {QStringLiteral("sql_overmaxcampers"),
         {QStringLiteral("EventID"), QStringLiteral("CamperCount"), QStringLiteral("MaxCampers")},
         {QStringLiteral("EventID")},
         {{N(k1), QStringLiteral("2"), QStringLiteral("1")}}},
    };

    const std::vector<Reports::CamperCheckSection> sections = Reports::CamperChecks(kFirstDay, kLastDay);
    ASSERT_EQ(sections.size(), cases.size());
    const std::map<QString, ScriptedSection> scripted = ScriptedSections();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Key.toStdString());
        const Reports::CamperCheckSection& section = sections[i];
        ASSERT_EQ(section.Key, c.Key);
        EXPECT_FALSE(section.Statement.Sql.contains(QStringLiteral("_tmp")));
        const bool pairs = c.Key == QStringLiteral("sql_different_campers");

        Data::RowSet ours;
        ASSERT_TRUE(Data::SQLSelect(ours, section.Statement.Sql, section.Statement.Values));
        const Findings found = FindingsOf(ours, c.Columns, pairs);
        EXPECT_EQ(Shown(found), Shown(c.Expected));

        const ScriptedSection& script = scripted.at(c.Key);
        if (!script.Fill.isEmpty()) {
            ASSERT_TRUE(Data::SQLExecuteScript(script.Fill));
        }
        Data::RowSet theirs;
        ASSERT_TRUE(Data::SQLSelect(theirs, script.Select));
        if (!c.SortedBy.isEmpty()) theirs.SortByIntegers(c.SortedBy);
        const Findings scriptFound = FindingsOf(theirs, c.Columns, pairs);
        EXPECT_EQ(Shown(found), Shown(scriptFound));
        if (pairs) {
            // The scripts compare the lists as texts: they return the events
            // whose campers only stand in another order, which the report
            // then passes over; the section returns no row for them.
            EXPECT_EQ(theirs.RowCount(), 3);
            EXPECT_EQ(ours.RowCount(), found.size());
        }
    }
}

// The over-limit check counts the campers of the events with a hard limit
// alone, but a bunk camper is busy at any event of that time: Eve of Cabin 2,
// which k1 holds, swims then (swimming has no hard limit), so k1 holds Bob
// alone, at its maximum.
TEST_F(CamperChecksTest, OverLimitCampersBusyAtAnEventWithoutALimit)
{
    CamperTicket(swimA, eve);
    for (const Reports::CamperCheckSection& section : Reports::CamperChecks(kFirstDay, kLastDay)) {
        if (section.Key != QStringLiteral("sql_overmaxcampers")) continue;
        const QStringList columns{QStringLiteral("EventID"), QStringLiteral("CamperCount"), QStringLiteral("MaxCampers")};
        Data::RowSet ours;
        ASSERT_TRUE(Data::SQLSelect(ours, section.Statement.Sql, section.Statement.Values));
        EXPECT_EQ(Shown(FindingsOf(ours, columns, false)), "");
        const ScriptedSection script = ScriptedSections().at(section.Key);
        ASSERT_TRUE(Data::SQLExecuteScript(script.Fill));
        Data::RowSet theirs;
        ASSERT_TRUE(Data::SQLSelect(theirs, script.Select));
        EXPECT_EQ(theirs.RowCount(), 0);
    }
}

}  // namespace
