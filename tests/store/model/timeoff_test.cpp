// Rebuilding time-off tickets from the weekly pattern and from time-off plans.

#include "data/Batch.h"
#include "data/DBParams.h"
#include "data/DateTexts.h"
#include "data/JobLock.h"
#include "data/Progress.h"
#include "model/EventChains.h"
#include "model/People.h"
#include "model/people_fixture.h"
#include "support/KeyStep.h"
#include "support/TraceCapture.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using namespace PeopleFixture;

// A camp that opens on Sunday 29 June 2025, two weeks (days 0 to 13), four
// periods a day. A day off runs from period 3 to the end of the day and on
// through period 1 of the next day; a night off is period 4.
class TimeOff : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
        Data::CurrentUserID = 2;
        Data::UpdatePriv = true;
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));
        Data::WeekBegin = 1;
        Data::WeekEnd = 2;
        Data::MaxDay = 13;
        for (int i = 1; i <= 4; ++i) p_[i] = Make(ItemType::Period, {{"Name", QStringLiteral("P%1").arg(i)}, {"DisplayOrder", i}});
        offAct_ = Make(ItemType::Act, {{"Name", "Off"}, {"Off", 1}, {"MinCampers", 0}, {"MaxCampers", 5}});
        dayOff_ = Make(ItemType::ActLoc, {{"ActID", offAct_}, {"Name", "Day Off"}});
        nightOff_ = Make(ItemType::ActLoc, {{"ActID", offAct_}, {"Name", "Night Off"}});
        swimAct_ = Make(ItemType::Act, {{"Name", "Swim"}});
        lake_ = Make(ItemType::ActLoc, {{"ActID", swimAct_}, {"Name", "Lake"}});
        Param("DayOffActLocID", QString::number(dayOff_));
        Param("NitOffActLocID", QString::number(nightOff_));
        Param("DayOffPeriodID", QString::number(p_[3]));
        Param("DayOffEndPeriodID", QString::number(p_[1]));
        Param("NitOffPeriodID", QString::number(p_[4]));
        Param("TimeOffBegins", "2025-06-29");
        Param("TimeOffEnds", "2025-07-12");
        ann_ = Staff("Ann", "Lee", 2, 5);
    }

    static void Param(const QString& name, const QString& value) { Data::SetDBParam(name, value); }

    // An active staff member with a weekly day off and night off, at camp all season.
    static qint64 Staff(const QString& first, const QString& last, qint64 dayOff, qint64 nightOff,
                        const QString& start = "2025-06-01", Data::ColumnValues more = {})
    {
        Data::ColumnValues values = {{"Firstname", first},  {"Lastname", last},       {"StaffType", 1},
                                     {"Active", 1},         {"DayOff", dayOff},       {"NitOff", nightOff},
                                     {"StartDate", start},  {"EndDate", "2025-08-31"}, {"Pname", first.left(1) + "." + last}};
        values.insert(values.end(), more.begin(), more.end());
        return Make(ItemType::Staff, values);
    }

    // The person's tickets as "place/day/period" texts, sorted.
    QStringList Tickets(qint64 staffId)
    {
        Data::RowSet rows = Select("SELECT event.ActLocID, event.DayOfCamp, event.PeriodID FROM stkt INNER JOIN event ON "
                                   "stkt.EventID=event.EventID WHERE stkt.StaffID=?",
                                   {staffId});
        QStringList tickets;
        for (; !rows.AfterLastRow(); rows.MoveNext()) tickets << Slot(rows.Column(0).IntegerValue(),
                                                                      rows.Column(1).IntegerValue(),
                                                                      rows.Column(2).IntegerValue());
        tickets.sort();
        return tickets;
    }
    QString Slot(qint64 actLoc, qint64 day, qint64 period) const
    {
        const QString place = actLoc == dayOff_ ? "off" : actLoc == nightOff_ ? "night" : actLoc == lake_ ? "lake" : "?";
        return QStringLiteral("%1/%2/P%3").arg(place).arg(day, 2, 10, QLatin1Char('0')).arg(period - p_[1] + 1);
    }
    QStringList Slots(std::initializer_list<std::tuple<qint64, qint64, int>> places) const
    {
        QStringList list;
        for (const auto& [actLoc, day, period] : places) list << Slot(actLoc, day, p_[period]);
        list.sort();
        return list;
    }
    // Ann's weekly pattern over both weeks: Mondays (days 1, 8) and the mornings after, Thursday nights (4, 11).
    QStringList AnnsPattern() const
    {
        return Slots({{dayOff_, 1, 3}, {dayOff_, 1, 4}, {dayOff_, 2, 1}, {dayOff_, 8, 3}, {dayOff_, 8, 4},
                      {dayOff_, 9, 1}, {nightOff_, 4, 4}, {nightOff_, 11, 4}});
    }
    qint64 Ticket(qint64 actLoc, qint64 day, int period, qint64 staffId)
    {
        qint64 event = Count("SELECT MIN(EventID) FROM event WHERE ActLocID=? AND DayOfCamp=? AND PeriodID=?",
                             {actLoc, day, p_[period]});
        if (event <= 0)
            event = Make(ItemType::Event, {{"ActLocID", actLoc}, {"ActID", actLoc == lake_ ? swimAct_ : offAct_},
                                           {"DayOfCamp", day}, {"PeriodID", p_[period]}});
        return Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", staffId}, {"Level", 1}});
    }
    QSet<qint64> TicketIDs(qint64 staffId, qint64 fromDay, qint64 toDay)
    {
        Data::RowSet rows = Select("SELECT StktID FROM stkt INNER JOIN event ON stkt.EventID=event.EventID WHERE "
                                   "StaffID=? AND DayOfCamp>=? AND DayOfCamp<=?",
                                   {staffId, fromDay, toDay});
        QSet<qint64> ids;
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids.insert(rows.Column(0).IntegerValue());
        return ids;
    }

    qint64 p_[5] = {};
    qint64 offAct_ = 0, swimAct_ = 0, dayOff_ = 0, nightOff_ = 0, lake_ = 0, ann_ = 0;
};

TEST_F(TimeOff, RebuildingTwiceGivesTheSameTickets)
{
    const qint64 swim = Ticket(lake_, 1, 1, ann_);  // not time off: never touched
    People::UpdateTimeOff(ann_, 0, 13);
    const QStringList first = Tickets(ann_);
    QStringList expected = AnnsPattern() + QStringList{Slot(lake_, 1, p_[1])};
    expected.sort();
    EXPECT_EQ(first, expected);
    const qint64 events = Count("SELECT COUNT(*) FROM event");
    EXPECT_EQ(events, 1 + 8);

    // A new time-off event is a whole event of its place and time, journalled
    // as moved there and given its activity-location.
    Data::RowSet made = Select("SELECT * FROM event WHERE ActLocID=? AND DayOfCamp=8 AND PeriodID=?", {dayOff_, p_[3]});
    ASSERT_FALSE(made.AfterLastRow());
    EXPECT_EQ(made.Column("ActID").IntegerValue(), offAct_);
    EXPECT_EQ(made.Column("Week").IntegerValue(), 2);
    EXPECT_EQ(made.Column("Day").IntegerValue(), 2);
    EXPECT_EQ(made.Column("MaxCampers").IntegerValue(), 5);
    const qint64 madeId = made.Column("EventID").IntegerValue();
    std::vector<LogRow> moves;
    for (const LogRow& row : LogRows())
        if (row.RecordID == madeId && row.ItemType == ItemType::Event) moves.push_back(row);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].Info, "Updated Event   " + Data::DayPeriodText(-1, 0, "") + "; Week: 2; Day: Mon; Day of Camp: 8; Period: P3; ");
    EXPECT_EQ(moves[1].Info, "Updated Event   " + Data::DayPeriodText(8, 0, "P3") +
                                 "; Activity/Location: Off Day Off; Min Campers: 0; Max Campers: 5; Target Campers: 0");
    EXPECT_TRUE(moves[0].Image.contains("\"DayOfCamp\":-1"));
    EXPECT_TRUE(moves[1].Image.contains("\"DayOfCamp\":8") && moves[1].Image.contains("\"ActLocID\":0"));

    const auto logBefore = LogRows().size();
    People::UpdateTimeOff(ann_, 0, 13);
    EXPECT_EQ(Tickets(ann_), first);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event"), events);  // the second run finds the events
    EXPECT_EQ(Count("SELECT COUNT(*) FROM stkt WHERE StktID=?", {swim}), 1);
    // The second run journals the removal of the eight tickets it replaced.
    const auto log = LogRows();
    ASSERT_EQ(log.size(), logBefore + 8);
    EXPECT_EQ(log.back().FN, kLogDelete);
    EXPECT_EQ(log.back().ItemType, ItemType::Stkt);
    // The new events have no event type: activity, a blank, location.
    EXPECT_TRUE(log.back().Info == "Removed Staff A.Lee from Event Off Day Off" ||
                log.back().Info == "Removed Staff A.Lee from Event Off Night Off")
        << log.back().Info.toStdString();

    // Somebody with the same day off joins the same events.
    const qint64 ben = Staff("Ben", "Bay", 2, 5);
    People::UpdateTimeOff(ben, 0, 13);
    EXPECT_EQ(Tickets(ben), AnnsPattern());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event"), events);
}

// However many time-off events a rebuild makes and tickets it replaces, it
// writes them with the same statements; the new events take the server's keys
// in its step (a replicated server's), and the tickets name them.
TEST_F(TimeOff, ARebuildWritesTogetherWithTheServersKeys)
{
    // The statements a rebuild sends (each new statement text is also
    // prepared once, which says nothing of the rebuild).
    auto rebuild = [](const QList<qint64>& staff) {
        const bool tracing = std::exchange(Data::DebugSQL, true);
        TraceCapture trace;
        EXPECT_TRUE(People::UpdateTimeOff(staff, 0, 13));
        Data::DebugSQL = tracing;
        return std::count_if(trace.Lines().begin(), trace.Lines().end(),
                             [](const QString& line) { return line.startsWith(QStringLiteral("Sql: ")); });
    };
    Data::SQLExecute("DELETE FROM stkt");
    Data::SQLExecute("DELETE FROM event");
    Ticket(dayOff_, 6, 2, ann_);
    // The server's packet size is read once for the database, before counting.
    Batch::Limits limits;
    ASSERT_TRUE(Batch::StatementLimits(limits));
    const auto one = rebuild({ann_});  // 1 ticket replaced, 8 new events
    ASSERT_EQ(Tickets(ann_), AnnsPattern());

    // Three more people, each with other days: 8 tickets replaced, 24 new events.
    const qint64 ben = Staff("Ben", "Bay", 3, 6);
    const qint64 cy = Staff("Cy", "Cole", 4, 7);
    const qint64 di = Staff("Di", "Dunn", 5, 1);
    qsizetype four = 0;
    {
        TestDB::ScopedKeyStep step(3, 2);
        four = rebuild({ann_, ben, cy, di});
    }
    EXPECT_EQ(four, one);
    EXPECT_EQ(Tickets(ann_), AnnsPattern());
    EXPECT_EQ(Tickets(ben), Slots({{dayOff_, 2, 3}, {dayOff_, 2, 4}, {dayOff_, 3, 1}, {dayOff_, 9, 3}, {dayOff_, 9, 4},
                                   {dayOff_, 10, 1}, {nightOff_, 5, 4}, {nightOff_, 12, 4}}));
    EXPECT_EQ(Tickets(cy).size(), 8);
    EXPECT_EQ(Tickets(di).size(), 8);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event"), 1 + 32);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM stkt LEFT JOIN event ON stkt.EventID=event.EventID WHERE event.EventID IS NULL"),
              0);
    // Each new event is journalled under its own key.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT RecordID) FROM log WHERE ItemType=? AND RecordID IN (SELECT EventID FROM event)",
                    {ItemType::Event}),
              32);
}

TEST_F(TimeOff, OnlyTheRangeIsRebuiltAndNothingTwice)
{
    People::UpdateTimeOff(ann_, 0, 13);
    const QSet<qint64> early = TicketIDs(ann_, 0, 4);
    const QSet<qint64> late = TicketIDs(ann_, 5, 13);

    People::UpdateTimeOff(ann_, 5, 13);
    EXPECT_EQ(Tickets(ann_), AnnsPattern());
    EXPECT_EQ(TicketIDs(ann_, 0, 4), early);              // outside the range: untouched
    EXPECT_TRUE(TicketIDs(ann_, 5, 13).intersects(late) == false);  // inside: made anew

    // A range of one day: the morning after (day 9) lies outside and is left alone.
    const QSet<qint64> day9 = TicketIDs(ann_, 9, 9);
    People::UpdateTimeOff(ann_, 8, 8);
    EXPECT_EQ(Tickets(ann_), AnnsPattern());
    EXPECT_EQ(TicketIDs(ann_, 9, 9), day9);
}

// A ticket is time off by its event's place (the day-off or night-off one) or
// by its event's activity (marked Off): a rebuild removes the rebuilt people's
// such tickets in the range and nothing else.
TEST_F(TimeOff, ARebuildRemovesTheTimeOffTicketsOfItsPeopleInTheRange)
{
    const qint64 hikeAct = Make(ItemType::Act, {{"Name", "Hike Off"}, {"Off", 1}});
    const qint64 trail = Make(ItemType::ActLoc, {{"ActID", hikeAct}, {"Name", "Trail"}});
    const qint64 ben = Staff("Ben", "Bay", 2, 5);  // not rebuilt
    const auto ticketAt = [](qint64 actLoc, qint64 act, qint64 day, qint64 period, qint64 staffId) {
        const qint64 event =
            Make(ItemType::Event, {{"ActLocID", actLoc}, {"ActID", act}, {"DayOfCamp", day}, {"PeriodID", period}});
        return Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", staffId}, {"Level", 1}});
    };
    const struct Case {
        const char* what;
        qint64 actLoc, act, day;
        bool ben;      // Ben's ticket, not Ann's
        bool removed;
    } cases[] = {
        {"at another place of an activity marked Off", trail, hikeAct, 3, false, true},
        {"at the day-off place, of an activity not marked Off", dayOff_, swimAct_, 3, false, true},
        {"at the night-off place", nightOff_, offAct_, 6, false, true},
        {"of an activity marked Off, after the range", trail, hikeAct, 12, false, false},
        {"at the day-off place, before the range", dayOff_, offAct_, 1, false, false},
        {"neither", lake_, swimAct_, 3, false, false},
        {"somebody else's, of an activity marked Off", trail, hikeAct, 3, true, false},
        {"somebody else's, at the day-off place", dayOff_, offAct_, 3, true, false},
    };
    std::vector<qint64> tickets;
    for (const Case& c : cases) tickets.push_back(ticketAt(c.actLoc, c.act, c.day, p_[2], c.ben ? ben : ann_));

    const auto logBefore = LogRows().size();
    People::UpdateTimeOff(ann_, 2, 10);
    int removed = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Count("SELECT COUNT(*) FROM stkt WHERE StktID=?", {tickets[i]}), cases[i].removed ? 0 : 1)
            << cases[i].what;
        removed += cases[i].removed ? 1 : 0;
    }
    // Each removal is journalled under its ticket; the pattern of the range is there again.
    std::vector<qint64> journalled;
    for (const LogRow& row : LogRows())
        if (row.FN == kLogDelete && row.ItemType == ItemType::Stkt) journalled.push_back(row.RecordID);
    EXPECT_EQ(journalled, (std::vector<qint64>{tickets[0], tickets[1], tickets[2]}));
    EXPECT_EQ(LogRows().size(), logBefore + size_t(removed) + 2 * 5);  // and the five new events' two rows each
    EXPECT_TRUE(Tickets(ann_).contains(Slot(dayOff_, 8, p_[3])));
}

TEST_F(TimeOff, PeopleWhoGetNoTimeOff)
{
    const struct Case {
        const char* what;
        Data::ColumnValues values;
        bool kept;  // the existing time-off ticket stays
    } cases[] = {
        {"special time off", {{"SpecialOff", 1}}, true},
        {"inactive", {{"Active", 0}}, false},
        {"camper", {{"StaffType", 14}}, false},
        {"no day off, no night off, no plan", {{"DayOff", 0}, {"NitOff", 0}}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const qint64 person = Staff("Pat", QString::number(++n), 2, 5, "2025-06-01", c.values);
        Ticket(dayOff_, 1, 3, person);
        Ticket(dayOff_, 20, 3, person);  // outside the range
        People::UpdateTimeOff(person, 0, 13);
        const QStringList expected = c.kept ? Slots({{dayOff_, 1, 3}, {dayOff_, 20, 3}}) : Slots({{dayOff_, 20, 3}});
        EXPECT_EQ(Tickets(person), expected) << c.what;
    }
    // Nobody by that key: the tickets under the key in the range go.
    Ticket(nightOff_, 4, 4, 999999);
    People::UpdateTimeOff(999999, 0, 13);
    EXPECT_TRUE(Tickets(999999).isEmpty());
}

TEST_F(TimeOff, APlanReplacesTheWeeklyPattern)
{
    const qint64 plan = Make(ItemType::TimeOffPlan, {{"Name", "Plan"}});
    auto entry = [&](qint64 actLoc, qint64 day, int period) {
        Make(ItemType::TimeOffEntry, {{"TimeOffPlanID", plan}, {"ActLocID", actLoc}, {"DayOfCamp", day}, {"PeriodID", p_[period]}});
    };
    entry(dayOff_, 8, 2);
    entry(lake_, 7, 1);     // held already: not added twice
    entry(dayOff_, 20, 1);  // outside the range
    entry(dayOff_, 3, 2);   // before the person arrives (day 6): skipped without a question
    const qint64 pat = Staff("Pat", "Plan", 2, 5, "2025-07-05", {{"TimeOffPlanID", plan}});
    Ticket(lake_, 7, 1, pat);

    People::UpdateTimeOff(pat, 0, 13);  // the global prompter fails the test on any question
    EXPECT_EQ(Tickets(pat), Slots({{dayOff_, 8, 2}, {lake_, 7, 1}}));
    People::UpdateTimeOff(pat, 0, 13);
    EXPECT_EQ(Tickets(pat), Slots({{dayOff_, 8, 2}, {lake_, 7, 1}}));
}

TEST_F(TimeOff, OneQuestionPerPersonOutsideTheStay)
{
    const qint64 amy = Staff("Amy", "Late", 2, 0, "2025-07-01");  // arrives on day 2
    const qint64 bob = Staff("Bob", "Later", 2, 0, "2025-07-07");  // arrives on day 8
    ScopedPrompter prompter;
    prompter->Expect("Amy Late: 2 time-off periods outside the dates at camp (Event occurs before staff arrives)", 3,
                     kIconQuestion);
    prompter->Expect("Bob Later: 3 time-off periods outside the dates at camp (Event occurs before staff arrives)", 1,
                     kIconQuestion);
    People::UpdateTimeOff({amy, bob}, 0, 13);
    EXPECT_EQ(prompter->Seen().size(), 2u);
    EXPECT_EQ(prompter->Seen().front().Explanation, "Do you want to schedule anyway?");
    // Skipped: Amy's Monday of the first week; the morning after is her arrival day.
    EXPECT_EQ(Tickets(amy), Slots({{dayOff_, 2, 1}, {dayOff_, 8, 3}, {dayOff_, 8, 4}, {dayOff_, 9, 1}}));
    EXPECT_EQ(Tickets(bob), Slots({{dayOff_, 1, 3}, {dayOff_, 1, 4}, {dayOff_, 2, 1}, {dayOff_, 8, 3}, {dayOff_, 8, 4},
                                   {dayOff_, 9, 1}}));
}

TEST_F(TimeOff, WeekdaysAndParameters)
{
    struct Case {
        const char* what;
        qint64 dayOff, nightOff;
        QString endPeriod, begins, ends;
        std::vector<std::tuple<qint64, qint64, int>> places;
    };
    const Case cases[] = {
        // Saturday's morning after is Sunday, the first day of the next camp week;
        // the last one (day 14) lies past the range.
        {"Saturday", 7, 0, "", "", "", {{dayOff_, 6, 3}, {dayOff_, 6, 4}, {dayOff_, 7, 1}, {dayOff_, 13, 3}, {dayOff_, 13, 4}}},
        {"no morning after", 2, 0, "0", "", "", {{dayOff_, 1, 3}, {dayOff_, 1, 4}, {dayOff_, 8, 3}, {dayOff_, 8, 4}}},
        // The weekly pattern holds from TimeOffBegins to TimeOffEnds: a day off on
        // the last day still brings its morning after.
        {"time off from day 2 to day 8", 2, 5, "", "2025-07-01", "2025-07-07",
         {{dayOff_, 8, 3}, {dayOff_, 8, 4}, {dayOff_, 9, 1}, {nightOff_, 4, 4}}},
        {"ends before it begins", 2, 5, "", "2025-07-10", "2025-07-01", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        Param("DayOffEndPeriodID", c.endPeriod.isEmpty() ? QString::number(p_[1]) : c.endPeriod);
        Param("TimeOffBegins", c.begins.isEmpty() ? "2025-06-29" : c.begins);
        Param("TimeOffEnds", c.ends.isEmpty() ? "2025-07-12" : c.ends);
        const qint64 person = Staff("Case", QString::number(++n), c.dayOff, c.nightOff);
        People::UpdateTimeOff(person, 0, 13);
        QStringList expected;
        for (const auto& [actLoc, day, period] : c.places) expected << Slot(actLoc, day, p_[period]);
        expected.sort();
        EXPECT_EQ(Tickets(person), expected) << c.what;
    }
}

TEST_F(TimeOff, AnUnreadableBeginningIsToday)
{
    Param("TimeOffBegins", "someday");
    {
        ScopedPrompter prompter;
        prompter->Expect("Cannot read time off begins date, it may be in the wrong format. It has been reset to today.", 1,
                         kIconStop);
        People::UpdateTimeOff(ann_, 0, 13);
    }
    // Today lies after this camp: no weekly time off, and the text stays as it was.
    EXPECT_TRUE(Tickets(ann_).isEmpty());
    EXPECT_EQ(Data::GetDBParam("TimeOffBegins", ""), "someday");
}

TEST_F(TimeOff, OutsideTheUsersDepartmentNothingChanges)
{
    Ticket(dayOff_, 1, 3, ann_);
    Data::UserDeptID = 5;
    People::UpdateTimeOff(ann_, 0, 13);
    EXPECT_EQ(Tickets(ann_), Slots({{dayOff_, 1, 3}}));
    ASSERT_TRUE(Data::SQLExecute("UPDATE staff SET Dept3ID=5, Seq=Seq+1 WHERE StaffID=?", {ann_}));
    People::UpdateTimeOff(ann_, 0, 13);
    EXPECT_EQ(Tickets(ann_), AnnsPattern());
}

// A progress display whose reports run a function (another user's work while
// the rebuild shows its progress).
class ProgressDoing : public ProgressDisplay {
public:
    explicit ProgressDoing(std::function<void()> work) : work_(std::move(work)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            std::function<void()>* work;
            bool Report(qint64, qint64) override
            {
                if (*work) std::exchange(*work, {})();  // once
                return true;
            }
        };
        auto run = std::make_unique<Run>();
        run->work = &work_;
        return run;
    }

private:
    std::function<void()> work_;
};

// Another user changes Ann's day off, or her plan, while the rebuild reports
// its progress: the rebuild writes the time off she has now, exactly what a
// rebuild started afterwards writes, and nothing of the old pattern.
TEST_F(TimeOff, AChangeSavedWhileTheProgressIsShownIsFollowed)
{
    const qint64 plan = Make(ItemType::TimeOffPlan, {{"Name", "Lake days"}});
    Make(ItemType::TimeOffEntry, {{"TimeOffPlanID", plan}, {"ActLocID", lake_}, {"DayOfCamp", 6}, {"PeriodID", p_[2]}});
    const struct {
        const char* what;
        QString change;  // run by the other user, bound to Ann's key
        QStringList expected;
    } cases[] = {
        {"day off moved from Monday to Tuesday", "UPDATE staff SET DayOff=3, Seq=Seq+1 WHERE StaffID=?",
         Slots({{dayOff_, 2, 3}, {dayOff_, 2, 4}, {dayOff_, 3, 1}, {dayOff_, 9, 3}, {dayOff_, 9, 4}, {dayOff_, 10, 1},
                {nightOff_, 4, 4}, {nightOff_, 11, 4}})},
        {"a time-off plan given", QStringLiteral("UPDATE staff SET TimeOffPlanID=%1, Seq=Seq+1 WHERE StaffID=?").arg(plan),
         Slots({{lake_, 6, 2}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Data::SQLExecute("UPDATE staff SET DayOff=2, TimeOffPlanID=0, Seq=Seq+1 WHERE StaffID=?", {ann_}));
        People::UpdateTimeOff(ann_, 0, 13);
        ASSERT_EQ(Tickets(ann_), AnnsPattern());

        const auto previous = InstallProgressDisplay(std::make_shared<ProgressDoing>([&] {
            TestDB::OpenSecondConnection()->Execute(c.change, {Data::Id(ann_)});
        }));
        const bool rebuilt = People::UpdateTimeOff(QList<qint64>{ann_}, 0, 13);
        InstallProgressDisplay(previous);
        EXPECT_TRUE(rebuilt);
        EXPECT_EQ(Tickets(ann_), c.expected);
        People::UpdateTimeOff(ann_, 0, 13);
        EXPECT_EQ(Tickets(ann_), c.expected);
    }
}

// While another workstation holds a job's lock the job is refused and told,
// and writes nothing; once the lock is free the same call does its work.
TEST_F(TimeOff, TheRebuildAndAutoGroupingAreRefusedWhileAnotherUserRunsThem)
{
    // Something for each job to change: Ann without her time off, and an
    // unlocked group that grouping all events dissolves.
    const qint64 group = Make(ItemType::EGroup, {{"Locked", 0}});
    Make(ItemType::Event, {{"ActLocID", lake_}, {"ActID", swimAct_}, {"DayOfCamp", 3}, {"PeriodID", p_[1]},
                           {"GroupID", group}});
    const auto tables = [] {
        Data::RowSet rows = Select("SELECT (SELECT COUNT(*) FROM stkt), (SELECT COUNT(*) FROM egroup), (SELECT COUNT(*) "
                                   "FROM event), (SELECT COUNT(*) FROM log), (SELECT COALESCE(SUM(GroupID), 0) FROM event)");
        QStringList values;
        for (int i = 0; i < 5; ++i) values << rows.Column(i).StringValue();
        return values.join(QLatin1Char('|'));
    };
    const struct {
        QString job;
        std::function<bool()> run;
    } cases[] = {
        {People::kTimeOffJob, [&] { return People::UpdateTimeOff(ann_, 0, 13); }},
        {Events::kAutoGroupJob, [] { return Events::AutoGroupAll(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job.toStdString());
        const QString before = tables();
        auto other = TestDB::OpenSecondConnection();
        ASSERT_EQ(other->Select("SELECT GET_LOCK(?, 0)", {Data::JobLockName(c.job)}).Column(0).IntegerValue(), 1);
        {
            ScopedPrompter prompter;
            prompter->Expect(c.job + " is being run by another user.", 1, kIconStop);
            EXPECT_FALSE(c.run());
        }
        EXPECT_EQ(tables(), before);
        other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(c.job)});
        EXPECT_TRUE(c.run());
        EXPECT_NE(tables(), before);
    }
}

}  // namespace
