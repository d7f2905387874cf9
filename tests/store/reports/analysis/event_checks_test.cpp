// Events with staff issues and overloaded locations, on paper and as issue
// rows: the staff and camper lines of an event block, one row per event on
// the issue list, the report button's run over its range, and the groups of
// each "NoStaff" kind.

#include "../reports_fixture.h"

#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "model/people_fixture.h"
#include "reports/analysis/EventChecks.h"
#include "reports/launchers/Launch.h"
#include "reports/launchers/Statements.h"
#include "support/LockWatch.h"

#include <algorithm>

namespace {

using namespace EventsFixture;

class EventChecksTest : public ReportsTest {
protected:
    QString Ev(qint64 id) const { return Events::EventDescription(id, 2, true, true); }
    // An event's first lines on a text file: its description and the reason
    // it needs 2 staff pass the 80 characters, so the text is broken at its
    // last blank within them and goes on under its start.
    QString ShortOfTwo(qint64 id, qint64 found) const
    {
        const QString indent(8, QLatin1Char(' '));
        return indent + Ev(id) + QStringLiteral(" Requires 2") + End() + indent +
               QStringLiteral("staff, found %1").arg(found);
    }
    std::vector<std::pair<qint64, QString>> Rows(const orvo::ReportParams& params, const QString& title)
    {
        EXPECT_TRUE(orvo::RunIssueReport(title, params, true));
        std::vector<std::pair<qint64, QString>> rows;
        for (const auto& r : output->IssueLists.back()->Rows) {
            EXPECT_EQ(r.ItemType, title == QStringLiteral("Issues") ? ItemType::Event : ItemType::Loc);
            rows.push_back({r.RecordID, r.Text});
        }
        return rows;
    }
};

TEST_F(EventChecksTest, AnEventShortOfStaffShowsItsReasonStaffAndCampers)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("MinStaff"), 2}, {QStringLiteral("MaxBunks"), 1}}));
    const qint64 dana = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"));
    Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    const qint64 one = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    BunkTicket(one, camp.Bunks[0]);
    StaffTicket(one, dana);
    const qint64 none = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    BunkTicket(none, camp.Bunks[1]);

    orvo::ReportParams params;
    params.SetCallback(Reports::PrintEventStaffIssues);
    Reports::StoreStatement(params, Reports::EventStaffIssues(1, 2));
    const QString text = RunToFile(*output, params, orvo::kTextFile);
    const QString printed = QString(text).remove(orvo::ReportFooter);
    const QString e = End();
    const QString staffOne = Events::StaffListText(one, QStringLiteral("|"));
    ASSERT_FALSE(staffOne.contains(QLatin1Char('|'))) << "one staff piece";
    const QString block1 = ShortOfTwo(one, 1) + e + QString(16, QLatin1Char(' ')) + staffOne + e +
                           QString(12, QLatin1Char(' ')) + QStringLiteral("1 Camper") + e + e;
    const QString block2 = ShortOfTwo(none, 0) + e;
    EXPECT_TRUE(text.contains(QStringLiteral("Events with Staff issues") + e + e + block1 + block2))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0 Campers") + e + e + e + e + orvo::ReportFooter)) << text.toStdString();

    const auto rows = Rows(params, QStringLiteral("Issues"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::make_pair(one, Ev(one) + QStringLiteral(" Requires 2 staff, found 1")));
    EXPECT_EQ(rows[1], std::make_pair(none, Ev(none) + QStringLiteral(" Requires 2 staff, found 0")));
    EXPECT_EQ(Globals::WaitCursor::Depth(), 0);

    // With the rating the report button stores, a run over an emptied cache
    // prints the same and leaves in the cache what the functions left there.
    const auto cache = [] {
        Data::RowSet cached;
        EXPECT_TRUE(Data::SQLSelect(cached, QStringLiteral("SELECT EventID, EvQuality, Info FROM evq ORDER BY EventID")));
        QStringList lines;
        for (; !cached.AfterLastRow(); cached.MoveNext())
            lines << cached.Column(QStringLiteral("EventID")).StringValue() + QLatin1Char('|') +
                         cached.Column(QStringLiteral("EvQuality")).StringValue() + QLatin1Char('|') +
                         cached.Column(QStringLiteral("Info")).StringValue();
        return lines;
    };
    const QStringList rated = cache();
    ASSERT_EQ(rated.size(), 2);
    ASSERT_TRUE(Events::ClearEventQuality(ItemType::Event, 0));
    Reports::StoreEventStaffIssues(params, 1, 2);
    EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile).remove(orvo::ReportFooter), printed);
    EXPECT_EQ(cache(), rated);

    // A level the cache loses after the rating (the event changed meanwhile)
    // is worked out by the functions: the same lines, the same cache.
    orvo::ReportParams unrated;
    unrated.SetCallback(Reports::PrintEventStaffIssues);
    Reports::StoreStatement(unrated, Reports::EventStaffIssues(1, 2));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID=?"), {none}));
    EXPECT_EQ(RunToFile(*output, unrated, orvo::kTextFile).remove(orvo::ReportFooter), printed);
    EXPECT_EQ(cache(), rated);
}

// Another workstation cannot change a ticket, an event or a person the
// ratings are worked out from before they are written (its change would empty
// the cache row before a level without it lands there): what was read for
// them stays locked, in share mode, until then, and nothing is locked when
// every event is rated already. (The bunk tickets are read
// through, and locked in, the index of their events and bunks alone, which
// any change of one takes too; the row's own lock is not watched.)
TEST_F(EventChecksTest, WhatTheRatingsAreWorkedOutFromStaysLockedUntilTheyAreWritten)
{
    const qint64 event = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    BunkTicket(event, camp.Bunks[0]);
    const std::vector<TestDB::WatchedRow> rows{
        {QStringLiteral("ctkt"), QStringLiteral("CtktID"), CamperTicket(event, ann)},
        {QStringLiteral("event"), QStringLiteral("EventID"), event},
        {QStringLiteral("staff"), QStringLiteral("StaffID"), ann},
    };
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintEventStaffIssues);
    Reports::StoreEventStaffIssues(params, 1, 1);
    {
        TestDB::LockWatch watch(rows);
        RunToFile(*output, params, orvo::kTextFile);
        bool rated = false;
        for (const TestDB::LockWatch::Moment& moment : watch.Moments()) {
            if (!moment.Statement.startsWith(QLatin1String("INSERT INTO evq"))) continue;
            rated = true;
            EXPECT_TRUE(TestDB::LockWatch::AllHeld(moment, 0, rows.size()));
            EXPECT_EQ(moment.ShareFree, std::vector<bool>(rows.size(), true));
        }
        EXPECT_TRUE(rated) << "the ratings are written inside the transaction of the read";
    }
    {
        TestDB::LockWatch watch(rows);
        RunToFile(*output, params, orvo::kTextFile);
        EXPECT_TRUE(watch.Moments().empty()) << "a transaction with nothing to rate";
    }
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
    Data::RowSet cached;
    ASSERT_TRUE(Data::SQLSelect(cached, QStringLiteral("SELECT COUNT(*) FROM evq WHERE EventID=?"), {event}));
    EXPECT_EQ(cached.Column(0).IntegerValue(), 1);
}

// Pressed on the reports window, the report holds no day range (its days are
// its statement's), yet it lists the range's events and rates those not rated
// yet together, in one statement before its list, not one by one after it.
TEST_F(EventChecksTest, TheButtonsRunListsTheRangeAndRatesItTogetherWithoutADayRange)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("MinStaff"), 2}, {QStringLiteral("MaxBunks"), 1}}));
    const qint64 first = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 second = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 after = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    for (qint64 event : {first, second, after}) BunkTicket(event, camp.Bunks[0]);
    EventsFixture::LogIn();
    Data::StaffPriv = true;
    Data::DayBegin = 1;
    Data::DayEnd = 2;
    ASSERT_TRUE(Events::ClearEventQuality(ItemType::Event, 0));
    Data::PrintTo = orvo::kTextFile;
    output->FileName = output->FilePath(QStringLiteral("staff issues.txt"));

    QStringList statements;
    {
        TraceCapture trace;
        Data::DebugSQL = true;
        const Reports::LaunchResult result = Reports::Launch(QStringLiteral("cmdEventStaffIssues"), {});
        Data::DebugSQL = false;
        ASSERT_EQ(result.Outcome, Reports::LaunchOutcome::Ran);
        for (const QString& line : trace.Lines())
            if (line.startsWith(QLatin1String("Sql: "))) statements << line.mid(5);
    }
    const QString text = output->FileText();
    EXPECT_TRUE(text.contains(ShortOfTwo(first, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains(ShortOfTwo(second, 0))) << text.toStdString();
    EXPECT_FALSE(text.contains(Ev(after))) << "after the range";

    const auto count = [&statements](const QString& part) {
        return std::count_if(statements.begin(), statements.end(),
                             [&part](const QString& statement) { return statement.contains(part); });
    };
    EXPECT_EQ(count(QStringLiteral("INSERT INTO evq")), 1) << statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("GetEventQuality(event.EventID)")), 0) << "no event rated on its own";
    Data::RowSet cached;
    ASSERT_TRUE(Data::SQLSelect(cached, QStringLiteral("SELECT COUNT(*) FROM evq")));
    EXPECT_EQ(cached.Column(0).IntegerValue(), 2) << "the range's two events";
}

TEST_F(EventChecksTest, OverloadedLocationsListEveryEventOfEachKindsGroups)
{
    const qint64 field = PeopleFixture::Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
    const qint64 hall = PeopleFixture::Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Hall")},
                                                           {QStringLiteral("MultipleEvents"), 1}});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), field}}));
    const qint64 inHall = ActLoc(camp.Act, QStringLiteral("Stage"), {{QStringLiteral("LocID"), hall}});
    const qint64 noStaffType = EType(QStringLiteral("Free"), {{QStringLiteral("NoStaffRequired"), 1}});
    const qint64* p = camp.Periods;
    // Period 1: two staffed events and one free one on the field, a hidden
    // one beside them, two staffed ones in the hall. Period 2: two free ones.
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, p[0]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 1, p[0]);
    const qint64 c = Event(camp.ActLoc, noStaffType, 1, p[0]);
    Event(camp.ActLoc, camp.EType, 1, p[0], {{QStringLiteral("HiddenEvent"), 1}});
    Event(inHall, camp.EType, 1, p[0]);
    Event(inHall, camp.EType, 1, p[0]);
    const qint64 d = Event(camp.ActLoc, noStaffType, 1, p[1]);
    const qint64 f = Event(camp.ActLoc, noStaffType, 1, p[1]);
    // Outside the range.
    Event(camp.ActLoc, camp.EType, 4, p[0]);
    Event(camp.ActLoc, camp.EType, 4, p[0]);

    const auto params = [](bool noStaff) {
        orvo::ReportParams params;
        params.SetCallback(Reports::PrintOverloadedLocations);
        params.Insert(QStringLiteral("NoStaff"), noStaff);
        params.Insert(QStringLiteral("DayBegin"), 1);
        params.Insert(QStringLiteral("DayEnd"), 2);
        return params;
    };
    const QString e = End();
    const QString staffed = RunToFile(*output, params(false), orvo::kTextFile);
    EXPECT_TRUE(staffed.contains(QStringLiteral("Locations with Multiple Simultaneous Events") + e + e + Ev(a) + e +
                                 Ev(b) + e + Ev(c) + e + e + e + e + orvo::ReportFooter))
        << staffed.toStdString();
    const QString unstaffed = RunToFile(*output, params(true), orvo::kTextFile);
    EXPECT_TRUE(unstaffed.contains(e + Ev(d) + e + Ev(f) + e + e + e + e + orvo::ReportFooter)) << unstaffed.toStdString();
    EXPECT_FALSE(unstaffed.contains(Ev(a)));

    using List = std::vector<std::pair<qint64, QString>>;
    EXPECT_EQ(Rows(params(false), QStringLiteral("Overloaded Locations")),
              (List{{field, Ev(a)}, {field, Ev(b)}, {field, Ev(c)}}));
    EXPECT_EQ(Rows(params(true), QStringLiteral("Overloaded Locations")), (List{{field, Ev(d)}, {field, Ev(f)}}));
}

}  // namespace
