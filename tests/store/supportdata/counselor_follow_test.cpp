// Counselors scheduled with their bunk: for a table of choices and people,
// the tickets (in the order they were written), the questions, the journal
// and the count of a run equal what scheduling each person in turn event by
// event gives (kept here as the reference: each bunk event found, a fresh busy
// check, then the one staff ticket through Events::AddStaffTicket), and a run
// takes no more round trips for many people than for one.

#include "recordeditor/record_fixture.h"

#include "data/ChangeFeed.h"
#include "data/JobLock.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "support/BeforeStatement.h"
#include "support/LockWatch.h"
#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"
#include "supportdata/CounselorFollow.h"
#include "supportdata/SetScheduling.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace {

using namespace RecordTest;
using CounselorFollow::Choices;

class CounselorFollowTest : public EditorTest {
protected:
    void TearDown() override
    {
        Data::SetBeforeDecidedWriteHook({});
        CounselorFollow::SetBeforeReadHook({});
        EditorTest::TearDown();
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));  // a Sunday, day of camp 0
        Data::DayBegin = 1;
        Data::DayEnd = 12;
        Data::UserDeptID = 0;
        p1_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}, {QStringLiteral("DisplayOrder"), 1}});
        p2_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Afternoon")}, {QStringLiteral("DisplayOrder"), 2}});
        swim_ = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
        signup_ = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Electives")}, {QStringLiteral("CamperSignup"), 1}});
        pines_ = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Pines")}});
        // Two weeks of the bunk's events: a regular morning, an afternoon of
        // swimming or electives, and on day 1 a second morning event.
        for (int day = 0; day < 14; ++day) {
            BunkEvent(day, p1_, 0);
            BunkEvent(day, p2_, day % 2 == 0 ? swim_ : signup_);
        }
        BunkEvent(1, p1_, swim_);
        cy_ = Person(QStringLiteral("Cy"), pines_, QDate(2025, 6, 1), QDate(2025, 7, 9));    // gone after day 11
        dee_ = Person(QStringLiteral("Dee"), pines_, QDate(2025, 7, 1), QDate(2025, 8, 1));  // here from day 2
        nob_ = Person(QStringLiteral("Nob"), 0, QDate(2025, 6, 1), QDate(2025, 8, 1));
        ed_ = Person(QStringLiteral("Ed"), pines_, QDate(2025, 6, 1), QDate(2025, 8, 1));
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ed_, {{QStringLiteral("Dept1ID"), 7}}));
        // Cy is busy on a hidden event in the afternoon of day 4.
        const qint64 hidden = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), 4}, {QStringLiteral("Day"), 5},
                                                     {QStringLiteral("PeriodID"), Data::Id(p2_)},
                                                     {QStringLiteral("HiddenEvent"), 1}});
        Make(ItemType::Stkt, {{QStringLiteral("EventID"), Data::Id(hidden)}, {QStringLiteral("StaffID"), Data::Id(cy_)}});
    }

    qint64 BunkEvent(int day, qint64 period, qint64 type, qint64 bunk = 0)
    {
        const qint64 event = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), day},
                                                    {QStringLiteral("Week"), day / 7 + 1},
                                                    {QStringLiteral("Day"), day % 7 + 1},
                                                    {QStringLiteral("PeriodID"), Data::Id(period)},
                                                    {QStringLiteral("ETypeID"), Data::Id(type)}});
        Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("BunkID"), Data::Id(bunk ? bunk : pines_)}});
        return event;
    }
    qint64 Person(const QString& name, qint64 bunk, const QDate& start, const QDate& end)
    {
        return Make(ItemType::Staff, {{QStringLiteral("Firstname"), name},
                                      {QStringLiteral("Lastname"), QStringLiteral("Lee")},
                                      {QStringLiteral("BunkID"), Data::Id(bunk)},
                                      {QStringLiteral("StartDate"), QDateTime(start, QTime(0, 0))},
                                      {QStringLiteral("EndDate"), QDateTime(end, QTime(0, 0))}});
    }

    // The staff tickets in the order they were written.
    QStringList Tickets()
    {
        QStringList rows;
        Data::RowSet found = Select(QStringLiteral("SELECT StaffID, EventID, Level, Flagged FROM stkt ORDER BY StktID"));
        for (; !found.AfterLastRow(); found.MoveNext())
            rows << QStringLiteral("%1:%2:%3:%4").arg(found.Column(0).IntegerValue()).arg(found.Column(1).IntegerValue())
                        .arg(found.Column(2).IntegerValue()).arg(found.Column(3).IntegerValue());
        return rows;
    }

    // The event-by-event scheduling of one person.
    static void Reference(qint64 staffId, const Choices& c)
    {
        const qint64 bunk = Count(QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {Data::Id(staffId)});
        if (bunk < 1) return;
        QString sql = QStringLiteral("SELECT event.EventID, DayOfCamp, PeriodID FROM event INNER JOIN btkt ON "
                                     "event.EventID=btkt.EventID LEFT JOIN etype ON event.ETypeID = etype.ETypeID "
                                     "WHERE BunkID=? AND event.DayOfCamp>=? AND event.DayOfCamp<=?");
        QVariantList params{Data::Id(bunk), Data::Id(c.DayBegin), Data::Id(c.DayEnd)};
        const auto anyOf = [&](const QString& column, const QList<qint64>& values) {
            QStringList terms;
            for (qint64 value : values) {
                terms << column + QStringLiteral("=?");
                params << Data::Id(value);
            }
            sql += QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        };
        if (!c.EveryDay) anyOf(QStringLiteral("event.Day"), c.Weekdays);
        if (!c.AllDay) anyOf(QStringLiteral("event.PeriodID"), c.PeriodIDs);
        if (c.ETypeID != -1) {
            sql += QStringLiteral(" AND event.ETypeID=?");
            params << Data::Id(c.ETypeID);
        }
        if (!c.Signups) sql += QStringLiteral(" AND (CamperSignup<>1 OR CamperSignup Is Null)");
        sql += QStringLiteral(" AND event.EventID NOT IN (SELECT EventID FROM stkt WHERE StaffID=?) ORDER BY "
                              "event.DayOfCamp, event.PeriodID, event.EventID");
        params << Data::Id(staffId);
        Data::RowSet rows = Select(sql, params);
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 busy = Count(QStringLiteral("SELECT Count(*) FROM eventstaff WHERE StaffID=? AND DayOfCamp=? AND PeriodID=?"),
                                      {Data::Id(staffId), rows.Column(1).Value(), rows.Column(2).Value()});
            if (busy == 0) Events::AddStaffTicket(rows.Column(0).IntegerValue(), staffId, c.Level, false, false);
        }
    }

    qint64 p1_ = 0, p2_ = 0, swim_ = 0, signup_ = 0, pines_ = 0;
    qint64 cy_ = 0, dee_ = 0, nob_ = 0, ed_ = 0;
};

TEST_F(CounselorFollowTest, EachChoiceGivesTheTicketsAndQuestionsOfTheEventByEventScheduling)
{
    struct Case {
        const char* name;
        std::function<QList<qint64>()> people;
        std::function<void(Choices&)> choose;
        std::vector<int> answers;  // to the "schedule anyway?" questions: 1 Schedule, 3 Skip
        qint64 userDept = 0;
        qint64 tickets;            // written by the case
    };
    const Case cases[] = {
        // Days 1..12 less the hidden event's afternoon and the electives; day
        // 1's second morning event passed over; day 12 asked about twice
        // (the morning skipped).
        {"every day, all day, any type", [&] { return QList<qint64>{cy_}; }, [](Choices&) {}, {3, 1}, 0, 11 + 5},
        {"two weekdays", [&] { return QList<qint64>{cy_}; },
         [](Choices& c) {
             c.EveryDay = false;
             c.Weekdays = {2, 4};
         },
         {}, 0, 4 + 2},
        {"afternoons with the sign-up types", [&] { return QList<qint64>{cy_}; },
         [&](Choices& c) {
             c.AllDay = false;
             c.PeriodIDs = {p2_};
             c.Signups = true;
         },
         {1}, 0, 11},
        {"regular events only", [&] { return QList<qint64>{cy_}; }, [](Choices& c) { c.ETypeID = 0; }, {1}, 0, 12},
        {"one sign-up type at level 1", [&] { return QList<qint64>{cy_}; },
         [&](Choices& c) {
             c.ETypeID = signup_;
             c.Signups = true;
             c.Level = 1;
         },
         {}, 0, 6},
        {"two events in one slot: the first skipped, the second asked", [&] { return QList<qint64>{dee_}; },
         [&](Choices& c) {
             c.AllDay = false;
             c.PeriodIDs = {p1_};
         },
         {3, 1}, 0, 12},
        {"outside the user's department", [&] { return QList<qint64>{ed_}; }, [](Choices&) {}, {}, 8, 0},
        {"three people, one without a bunk", [&] { return QList<qint64>{nob_, ed_, dee_}; },
         [&](Choices& c) {
             c.AllDay = false;
             c.PeriodIDs = {p2_};
         },
         {}, 0, 6 + 6},
        // Cy's questions, then Dee's (day 1's first morning skipped, the
        // second taken), then Cy again, asked once more about the morning
        // skipped the first time.
        {"two of one bunk, asked in turn, and one of them again", [&] { return QList<qint64>{cy_, dee_, cy_}; },
         [](Choices&) {}, {3, 1, 3, 1, 1}, 0, 16 + 18 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choices choices;
        choices.DayBegin = Data::DayBegin;
        choices.DayEnd = Data::DayEnd;
        c.choose(choices);
        const QStringList before = Tickets();
        const qint64 lastTicket = Count(QStringLiteral("SELECT COALESCE(MAX(StktID),0) FROM stkt"));
        const qint64 lastLog = Count(QStringLiteral("SELECT COALESCE(MAX(LogID),0) FROM log"));
        const auto journal = [lastLog] {
            return Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE LogID>?"), {Data::Id(lastLog)});
        };
        Data::UserDeptID = c.userDept;

        std::vector<QString> referenceQuestions;
        {
            ScopedPrompter prompter;
            for (int answer : c.answers) prompter->ExpectPrefix(QString(), answer, kIconQuestion);
            for (qint64 person : c.people()) Reference(person, choices);
            for (const MessageRequest& request : prompter->Seen()) referenceQuestions.push_back(request.Message);
        }
        const QStringList expected = Tickets();
        const qint64 expectedJournal = journal();
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StktID>?"), {Data::Id(lastTicket)}));
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM log WHERE LogID>?"), {Data::Id(lastLog)}));
        ASSERT_EQ(Tickets(), before);

        qint64 inserted = 0;
        {
            ScopedPrompter prompter;
            for (int answer : c.answers) prompter->ExpectPrefix(QString(), answer, kIconQuestion);
            std::vector<CounselorFollow::PersonRequest> run;
            for (qint64 person : c.people()) run.push_back({person, -1});
            const std::vector<CounselorFollow::PersonResult> results = CounselorFollow::ScheduleCounselors(run, choices);
            EXPECT_EQ(results.size(), run.size());
            for (const CounselorFollow::PersonResult& result : results) {
                EXPECT_FALSE(result.Failed);
                inserted += result.Inserted;
            }
            std::vector<QString> questions;
            for (const MessageRequest& request : prompter->Seen()) questions.push_back(request.Message);
            EXPECT_EQ(questions, referenceQuestions);
        }
        EXPECT_EQ(Tickets(), expected);
        EXPECT_EQ(journal(), expectedJournal);
        EXPECT_EQ(inserted, expected.size() - before.size());
        EXPECT_EQ(inserted, c.tickets);
        Data::UserDeptID = 0;
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StktID>?"), {Data::Id(lastTicket)}));
    }
}

TEST_F(CounselorFollowTest, NothingIsScheduledWithoutTheRightOrWithNoWeekdayOrPeriodAndTheSummaryCountsWords)
{
    const QStringList before = Tickets();
    Choices noDays;
    noDays.EveryDay = false;
    Choices noPeriods;
    noPeriods.AllDay = false;
    EXPECT_FALSE(CounselorFollow::HasSomethingToSchedule(noDays));
    EXPECT_FALSE(CounselorFollow::HasSomethingToSchedule(noPeriods));
    {
        ScopedPrompter prompter;
        EXPECT_EQ(CounselorFollow::ScheduleCounselor(cy_, -1, noDays).Inserted, 0);
        EXPECT_EQ(CounselorFollow::ScheduleCounselor(cy_, -1, noPeriods).Inserted, 0);
        Data::UpdatePriv = false;
        prompter->Expect(QStringLiteral("You are not allowed to change this record."), 1, kIconStop);
        Choices all;
        all.DayBegin = 1;
        all.DayEnd = 12;
        EXPECT_EQ(CounselorFollow::ScheduleCounselor(cy_, -1, all).Inserted, 0);
    }
    EXPECT_EQ(Tickets(), before);

    EXPECT_EQ(CounselorFollow::Summary(0, 1), QStringLiteral("1 Event scheduled"));
    EXPECT_EQ(CounselorFollow::Summary(0, 0), QStringLiteral("0 Events scheduled"));
    EXPECT_EQ(CounselorFollow::Summary(1, 1), QStringLiteral("1 Counselor, 1 Event scheduled"));
    EXPECT_EQ(CounselorFollow::Summary(3, 12), QStringLiteral("3 Counselors, 12 Events scheduled"));
}

// The status line names each event as it is requested by its level-2
// description: day and period, the arrows of a continued event, the bunks.
TEST_F(CounselorFollowTest, EachEventIsToldWithItsLevelTwoDescriptionAndChainArrows)
{
    const auto bunkEvent = [&](int day, qint64 period) {
        return Count(QStringLiteral("SELECT MIN(event.EventID) FROM event INNER JOIN btkt ON event.EventID=btkt.EventID "
                                    "WHERE DayOfCamp=? AND PeriodID=?"),
                     {day, Data::Id(period)});
    };
    const qint64 morning = bunkEvent(2, p1_);
    const qint64 afternoon = bunkEvent(2, p2_);
    const qint64 next = bunkEvent(3, p1_);
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, morning, {{QStringLiteral("ChainEventID"), Data::Id(afternoon)}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, next, {{QStringLiteral("Custom"), QStringLiteral("Hike")}}));
    Choices days;
    days.DayBegin = 2;
    days.DayEnd = 3;   // the electives of day 3 are left out
    QStringList told;
    {
        ScopedPrompter prompter;
        EXPECT_EQ(CounselorFollow::ScheduleCounselor(dee_, -1, days, [&](const QString& text) { told << text; }).Inserted, 3);
    }
    EXPECT_EQ(told, (QStringList{Events::EventDescription(morning, 2, true, true),
                                 Events::EventDescription(afternoon, 2, true, true),
                                 Events::EventDescription(next, 2, true, true)}));
    ASSERT_EQ(told.size(), 3);
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("Morning  -->  Pines"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("--> "))) << told[1].toStdString();
    EXPECT_TRUE(told[2].startsWith(QStringLiteral("Hike Week 1 Wed "))) << told[2].toStdString();
}

// A run reads in sets and saves each person's tickets in the same few
// statements: six counselors of three bunks take the round trips of one
// counselor and five person's saves, with the status lines told as the
// window tells them, and each gets the events of their own bunk.
TEST_F(CounselorFollowTest, TheReadsOfARunDoNotGrowWithItsCounselorsAndEachSaveTakesAFewStatements)
{
    std::vector<CounselorFollow::PersonRequest> run{{cy_, -1}, {dee_, -1}};
    for (const QString& name : {QStringLiteral("Oaks"), QStringLiteral("Elms")}) {
        const qint64 bunk = Make(ItemType::Bunk, {{QStringLiteral("Name"), name}});
        for (int day = 3; day <= 9; ++day) BunkEvent(day, day % 2 ? p1_ : p2_, 0, bunk);
        for (const QString& first : {QStringLiteral("Ann"), QStringLiteral("Bo")})
            run.push_back({Person(first, bunk, QDate(2025, 6, 1), QDate(2025, 8, 1)), -1});
    }
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // where Cy and Dee are both at camp: no question
    const auto tripsOf = [&](const std::vector<CounselorFollow::PersonRequest>& people, qint64& inserted) {
        ScopedPrompter prompter;
        QStringList told;
        const quint64 before = Data::DB->RoundTrips();
        const std::vector<CounselorFollow::PersonResult> results = CounselorFollow::ScheduleCounselors(
            people, days, [&](const QString& event) { told << event; }, [&](const QString& name) { told << name; });
        const quint64 trips = Data::DB->RoundTrips() - before;
        inserted = 0;
        for (const CounselorFollow::PersonResult& result : results) inserted += result.Inserted;
        EXPECT_EQ(told.size(), qsizetype(people.size()) + inserted);
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StaffID<>?"), {Data::Id(cy_)}) &&
                    Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StaffID=? AND EventID IN (SELECT EventID "
                                                    "FROM btkt)"),
                                     {Data::Id(cy_)}));
        return trips;
    };
    // Measured on a second run, once the run's statements (one for each length
    // of an IN list) are prepared and the table's columns read.
    qint64 one = 0, two = 0, six = 0;
    tripsOf({run.front()}, one);
    const quint64 oneTrips = tripsOf({run.front()}, one);
    tripsOf({run[0], run[1]}, two);
    const quint64 twoTrips = tripsOf({run[0], run[1]}, two);
    tripsOf(run, six);
    const quint64 sixTrips = tripsOf(run, six);
    // Cy: the mornings of days 3..9 and the swimming afternoons but the hidden
    // event's; Dee all of them; the others seven events each.
    EXPECT_EQ(one, 7 + 2);
    EXPECT_EQ(two, 7 + 2 + 7 + 3);
    EXPECT_EQ(six, 7 + 2 + 7 + 3 + 4 * 7);
    // A person's save: its transaction, the locked events, the person's
    // times, the cache clear and the tickets.
    EXPECT_LE(twoTrips - oneTrips, 6u);
    EXPECT_EQ(sixTrips, oneTrips + 5 * (twoTrips - oneTrips));
}

// What the bunk's mornings and even afternoons of days 1..12 give Ed.
Choices EdsChoices()
{
    Choices all;
    all.DayBegin = 1;
    all.DayEnd = 12;
    all.Level = 2;
    return all;
}

// Another user puts Ed at two of the chosen times between the run's reading
// and its writing: on the bunk's own event of day 3 and on a hidden event in
// the morning of day 4. Those two are skipped and named, the rest written, and
// no event or time holds Ed twice; Dee, in the same run and bunk, gets all of
// hers, those two times too.
TEST_F(CounselorFollowTest, ATimeTakenMeanwhileIsSkippedNotTakenTwice)
{
    const qint64 hidden = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), 4}, {QStringLiteral("Day"), 5},
                                                 {QStringLiteral("PeriodID"), Data::Id(p1_)},
                                                 {QStringLiteral("HiddenEvent"), 1}});
    const auto bunkEvent = [&](int day, qint64 period) {
        return Count(QStringLiteral("SELECT MIN(event.EventID) FROM event INNER JOIN btkt ON event.EventID=btkt.EventID "
                                    "WHERE DayOfCamp=? AND PeriodID=?"),
                     {day, Data::Id(period)});
    };
    const qint64 day3 = bunkEvent(3, p1_);
    const qint64 day4 = bunkEvent(4, p1_);
    std::vector<QString> hooked;
    Data::SetBeforeDecidedWriteHook([&](const QString& job) {
        hooked.push_back(job);
        if (hooked.size() > 1) return;  // Ed's save comes first
        auto other = TestDB::OpenSecondConnection();
        for (qint64 event : {day3, hidden})
            other->Execute(QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, UpdateDate, "
                                          "Seq) VALUES (?, ?, 1, 0, 1, NOW(), 0)"),
                           {Data::Id(event), Data::Id(ed_)});
    });
    Choices days = EdsChoices();
    days.DayBegin = 2;  // Dee is here from day 2: no question
    std::vector<CounselorFollow::PersonResult> results;
    {
        ScopedPrompter prompter;
        results = CounselorFollow::ScheduleCounselors({{ed_, -1}, {dee_, -1}}, days);
    }
    Data::SetBeforeDecidedWriteHook({});
    EXPECT_EQ(hooked, (std::vector<QString>{CounselorFollow::kJob, CounselorFollow::kJob}));
    ASSERT_EQ(results.size(), 2u);
    // 11 mornings and 6 swimming afternoons were decided on for each.
    EXPECT_EQ(results[0].Inserted, 15);
    EXPECT_EQ(QSet<qint64>(results[0].SkippedMeanwhile.begin(), results[0].SkippedMeanwhile.end()),
              (QSet<qint64>{day3, day4}));
    EXPECT_EQ(results[1].Inserted, 17);
    EXPECT_TRUE(results[1].SkippedMeanwhile.isEmpty());
    for (qint64 person : {ed_, dee_}) {
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(person)}), 17);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DayOfCamp, PeriodID FROM stkt INNER JOIN event "
                                       "ON stkt.EventID=event.EventID WHERE StaffID=? GROUP BY DayOfCamp, PeriodID "
                                       "HAVING COUNT(*)>1) AS twice"),
                        {Data::Id(person)}),
                  0);
    }
}

// Another workstation writing a ticket for the person holds the event first
// and asks for the person next, as every ticket writer does. The save takes
// its locks in that order too, so that the two never wait on each other in a
// circle: all the events before the person, never the person without them;
// and once it has the person, no other writer of the person gets it until the
// save ends (that one then reads the person's times after this save).
TEST_F(CounselorFollowTest, ASaveLocksThePersonsEventsBeforeThePersonAndThenHoldsThePersonAlone)
{
    Choices days = EdsChoices();
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    std::vector<TestDB::WatchedRow> watched;
    for (Data::RowSet events = Select(QStringLiteral("SELECT event.EventID FROM event INNER JOIN btkt ON "
                                                     "event.EventID=btkt.EventID WHERE DayOfCamp BETWEEN 3 AND 9 AND "
                                                     "ETypeID<>? ORDER BY event.EventID"),
                                      {Data::Id(signup_)});
         !events.AfterLastRow(); events.MoveNext())
        watched.push_back({QStringLiteral("event"), QStringLiteral("EventID"), events.Column(0).IntegerValue()});
    const size_t person = watched.size();
    watched.push_back({QStringLiteral("staff"), QStringLiteral("StaffID"), ed_});
    CounselorFollow::PersonResult result;
    std::vector<TestDB::LockWatch::Moment> moments;
    {
        const TestDB::LockWatch watch(watched);
        ScopedPrompter prompter;
        result = CounselorFollow::ScheduleCounselor(ed_, -1, days);
        moments = watch.Moments();
    }
    EXPECT_EQ(result.Inserted, qint64(person));
    bool eventsBeforePerson = false;
    for (const TestDB::LockWatch::Moment& moment : moments) {
        SCOPED_TRACE(moment.Statement.toStdString());
        const bool events = TestDB::LockWatch::AllHeld(moment, 0, person);
        if (moment.Free[person]) {
            eventsBeforePerson = eventsBeforePerson || events;
            continue;
        }
        EXPECT_TRUE(events) << "the person was held before all the events";
        EXPECT_FALSE(moment.ShareFree[person]) << "another writer of the person could go on beside the save";
    }
    EXPECT_TRUE(eventsBeforePerson) << "the events and the person were locked at one moment";
}

// Each person's tickets are saved before the next person comes. Another
// workstation starts the job while Cy's question waits: the run ends there
// (told), nothing more is asked, and Ed's tickets, saved before, stay.
TEST_F(CounselorFollowTest, ALockTakenElsewhereDuringAQuestionKeepsWhatWasSavedBefore)
{
    auto other = TestDB::OpenSecondConnection();
    const QString lockName = Data::JobLockName(CounselorFollow::kJob);
    std::vector<CounselorFollow::PersonResult> results;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString(), 1, kIconQuestion).WhileShown([&](const MessageRequest&) {
            ASSERT_EQ(other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName}).Column(0).IntegerValue(), 1);
        });
        prompter->Expect(QStringLiteral("Counselor Follow is being run by another user."), 1, kIconStop);
        results = CounselorFollow::ScheduleCounselors({{ed_, -1}, {cy_, -1}, {dee_, -1}}, EdsChoices());
        ASSERT_FALSE(prompter->Seen().empty());
        EXPECT_TRUE(prompter->Seen()[0].Message.contains(QStringLiteral("Cy Lee")));
    }
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_GT(results[0].Inserted, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(ed_)}), results[0].Inserted);
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(results[i].Refused);
        EXPECT_EQ(results[i].Inserted, 0);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? OR StaffID=?"),
                    {Data::Id(cy_), Data::Id(dee_)}),
              1);  // Cy's hidden event of the set-up
}

// A save clears the cached quality of the events it gave tickets and of no
// other: the events of the days outside the choices and the sign-up events
// left out keep theirs.
TEST_F(CounselorFollowTest, ASaveClearsTheCachedQualityOfTheEventsItScheduledAlone)
{
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) SELECT btkt.EventID, 1, "
                                                "'cached' FROM btkt INNER JOIN event ON btkt.EventID=event.EventID "
                                                "WHERE DayOfCamp BETWEEN 2 AND 10")));
    const qint64 cached = Count(QStringLiteral("SELECT COUNT(*) FROM evq"));
    CounselorFollow::PersonResult result;
    {
        ScopedPrompter prompter;
        result = CounselorFollow::ScheduleCounselor(ed_, -1, days);
    }
    EXPECT_GT(result.Inserted, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq INNER JOIN stkt ON evq.EventID=stkt.EventID WHERE "
                                   "StaffID=?"),
                    {Data::Id(ed_)}),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), cached - result.Inserted);
}

// A failed save of one person (the server refuses Cy's tickets) is told and
// leaves the others' saved; a person deleted by another user between the
// questions and the save gets no ticket. Open windows hear of the saved
// tickets alone, as changes of their events.
TEST_F(CounselorFollowTest, AFailedOrDeletedPersonLeavesTheOthersSaved)
{
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_cy BEFORE INSERT ON stkt FOR EACH ROW "
                                        "IF NEW.StaffID=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; "
                                        "END IF")
                             .arg(cy_));
    Data::SetBeforeDecidedWriteHook([&, saves = 0](const QString&) mutable {
        if (++saves == 3) TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=%1").arg(ed_));
    });
    std::vector<CounselorFollow::PersonResult> results;
    QSet<qint64> told;
    {
        const Data::ChangeSubscription feed([&](const Data::RecordChange& change) {
            EXPECT_EQ(change.ItemType, ItemType::Event);
            EXPECT_EQ(change.Part, ItemType::Stkt);
            for (qint64 id : change.IDs) told.insert(id);
        });
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        results = CounselorFollow::ScheduleCounselors({{dee_, -1}, {cy_, -1}, {ed_, -1}}, days);
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_cy"));
    QSet<qint64> dees;
    for (Data::RowSet rows = Select(QStringLiteral("SELECT EventID FROM stkt WHERE StaffID=?"), {Data::Id(dee_)});
         !rows.AfterLastRow(); rows.MoveNext())
        dees.insert(rows.Column(0).IntegerValue());
    EXPECT_EQ(told, dees);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Inserted, 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(dee_)}), 10);
    EXPECT_TRUE(results[1].Failed);
    EXPECT_EQ(results[1].Inserted, 0);
    EXPECT_TRUE(results[2].Gone);
    EXPECT_EQ(results[2].Inserted, 0);
    EXPECT_EQ(results[2].SkippedMeanwhile.size(), 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(ed_)}), 0);
}

// A person's times come from the server as one aggregated list; a list the
// server cut short (its bound on aggregated texts set low) is never decided
// on: that person gets nothing and it is told after the rollback, and a
// person without tickets, whose list is empty, is saved as before.
TEST_F(CounselorFollowTest, APersonsTimesCutShortByTheServerScheduleNothingForThePerson)
{
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("SET SESSION group_concat_max_len=4")));
    std::vector<CounselorFollow::PersonResult> results;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Database error: the times of StaffID %1 came cut short.").arg(cy_), 1,
                         kIconStop);
        results = CounselorFollow::ScheduleCounselors({{cy_, -1}, {dee_, -1}}, days);
        for (const MessageRequest& request : prompter->Seen()) EXPECT_FALSE(request.InsideTransaction);
    }
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("SET SESSION group_concat_max_len=@@GLOBAL.group_concat_max_len")));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Failed);
    EXPECT_EQ(results[0].Inserted, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(cy_)}), 1);  // the set-up's
    EXPECT_FALSE(results[1].Failed);
    EXPECT_EQ(results[1].Inserted, 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(dee_)}), 10);
}

// One person's read refused by the server, in a table of the three reads: the
// set's read fails, then the same read made for that person alone. The others
// are read alone and scheduled, before and after the person, who gets nothing
// (the person's busy times are read before any of the person's events is
// taken); the run's results count all three. Each failure is told as the
// server gives it, with no transaction open and the job's lock given up while
// it waits; another workstation's run that takes the lock meanwhile ends the
// run there (told), and what was saved before stays.
TEST_F(CounselorFollowTest, AReadRefusedForOnePersonLeavesThatPersonWithoutTicketsAndTheRunGoesOn)
{
    using CounselorFollow::Read;
    const struct {
        const char* name;
        Read read;
        QString table;  // taken away while the read is made for Dee
        bool lockTaken = false;  // by another workstation while Dee's failure is told
    } cases[] = {
        {"the bunk lookup", Read::People, QStringLiteral("staff")},
        {"the event query", Read::Events, QStringLiteral("btkt")},
        {"the busy check", Read::Busy, QStringLiteral("stkt")},
        {"the event query, the job taken elsewhere meanwhile", Read::Events, QStringLiteral("btkt"), true},
    };
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    const qint64 lastTicket = Count(QStringLiteral("SELECT MAX(StktID) FROM stkt"));
    const QString lockName = Data::JobLockName(CounselorFollow::kJob);
    auto other = TestDB::OpenSecondConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TestDB::TableAway> away;
        std::vector<QList<qint64>> refused;
        CounselorFollow::SetBeforeReadHook([&](Read read, const QList<qint64>& staffIds) {
            if (read != c.read || !staffIds.contains(dee_)) return;
            refused.push_back(staffIds);
            away.emplace(c.table);
        });
        std::vector<CounselorFollow::PersonResult> results;
        {
            ScopedPrompter prompter;
            for (int told = 1; told <= 2; ++told)
                prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop)
                    .WhileShown([&, told](const MessageRequest& request) {
                        EXPECT_TRUE(request.Message.contains(QStringLiteral(".%1' doesn't exist").arg(c.table)))
                            << request.Message.toStdString();
                        EXPECT_FALSE(request.InsideTransaction);
                        EXPECT_EQ(other->Select(QStringLiteral("SELECT IS_FREE_LOCK(?)"), {lockName})
                                      .Column(0)
                                      .IntegerValue(),
                                  1);
                        away.reset();
                        if (c.lockTaken && told == 2) {
                            EXPECT_EQ(other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName})
                                          .Column(0)
                                          .IntegerValue(),
                                      1);
                        }
                    });
            if (c.lockTaken)
                prompter->Expect(QStringLiteral("Counselor Follow is being run by another user."), 1, kIconStop);
            results = CounselorFollow::ScheduleCounselors({{cy_, -1}, {dee_, -1}, {ed_, -1}}, days);
        }
        CounselorFollow::SetBeforeReadHook({});
        if (c.lockTaken) other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName});
        EXPECT_EQ(refused, (std::vector<QList<qint64>>{{cy_, dee_, ed_}, {dee_}}));
        ASSERT_EQ(results.size(), 3u);
        EXPECT_FALSE(results[0].Failed);
        EXPECT_EQ(results[0].Inserted, 9);  // Cy is busy in the afternoon of day 4
        EXPECT_TRUE(results[1].Failed);
        EXPECT_EQ(results[1].Inserted, 0);
        EXPECT_EQ(results[2].Refused, c.lockTaken);
        EXPECT_EQ(results[2].Failed, false);
        EXPECT_EQ(results[2].Inserted, c.lockTaken ? 0 : 10);
        for (const auto& [person, tickets] :
             {std::pair{cy_, 9}, std::pair{dee_, 0}, std::pair{ed_, c.lockTaken ? 0 : 10}})
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND StktID>?"),
                            {Data::Id(person), Data::Id(lastTicket)}),
                      tickets);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StktID>?"), {Data::Id(lastTicket)}));
    }
}

// A person who comes again starts another part of the run, read afresh. A
// read that fails there for everybody (the server refuses it once, told) is
// made again for each person of that part alone: what was saved before stays,
// and the people after it are scheduled.
TEST_F(CounselorFollowTest, AReadThatFailsOnceInALaterPartIsMadeForEachPersonAndTheRunGoesOn)
{
    Choices days;
    days.DayBegin = 3;
    days.DayEnd = 9;  // nobody is asked about
    std::optional<BeforeStatement> nextRead;
    std::optional<TestDB::TableAway> away;
    Data::SetBeforeDecidedWriteHook([&](const QString&) {
        // Dee's first save: the next part's first read is refused.
        if (!nextRead)
            nextRead.emplace(QStringLiteral("SELECT StaffID, BunkID"), [&] { away.emplace(QStringLiteral("staff")); });
    });
    std::vector<CounselorFollow::PersonResult> results;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop).WhileShown([&](const MessageRequest&) {
            away.reset();
        });
        results = CounselorFollow::ScheduleCounselors({{dee_, -1}, {dee_, -1}, {dee_, -1}, {ed_, -1}}, days);
    }
    Data::SetBeforeDecidedWriteHook({});
    ASSERT_TRUE(nextRead && nextRead->Ran());
    nextRead.reset();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].Inserted, 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(dee_)}), 10);
    for (size_t i : {1u, 2u}) {
        EXPECT_FALSE(results[i].Failed) << i;
        EXPECT_EQ(results[i].BunkID, pines_) << i;
        EXPECT_EQ(results[i].Inserted, 0) << i;  // Dee has them all already
    }
    EXPECT_FALSE(results[3].Failed);
    EXPECT_EQ(results[3].Inserted, 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(ed_)}), 10);
}

// While another workstation holds a job's lock the job is refused and told,
// and writes nothing; once the lock is free the same call does its work.
TEST_F(CounselorFollowTest, CounselorFollowAndScheduleSetAreRefusedWhileAnotherUserRunsThem)
{
    // Schedule Set has a second member beside the swimming events' place.
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    const qint64 lake = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("Name"), QStringLiteral("Lake")}});
    const qint64 pool = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("Name"), QStringLiteral("Pool")}});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET ActLocID=?, Seq=Seq+1 WHERE ETypeID=?"),
                                 {Data::Id(lake), Data::Id(swim_)}));
    for (qint64 member : {lake, pool})
        Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), Data::Id(swim_)}, {QStringLiteral("ActLocID"), Data::Id(member)}});
    const auto tables = [] {
        return Count(QStringLiteral("SELECT COUNT(*) FROM stkt")) * 100000 + Count(QStringLiteral("SELECT COUNT(*) FROM event"));
    };
    const struct {
        QString job;
        std::function<bool()> run;  // true when it wrote
    } cases[] = {
        {CounselorFollow::kJob,
         [&] {
             const CounselorFollow::PersonResult r = CounselorFollow::ScheduleCounselor(ed_, -1, EdsChoices());
             EXPECT_EQ(r.Refused, r.Inserted == 0);
             return r.Inserted > 0;
         }},
        {SetScheduling::kJob,
         [&] {
             const SetScheduling::Result r = SetScheduling::ScheduleSet(swim_, 1, 12);
             EXPECT_EQ(r.Outcome == SetScheduling::Outcome::Refused, r.Made == 0);
             return r.Made > 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job.toStdString());
        const qint64 before = tables();
        auto other = TestDB::OpenSecondConnection();
        ASSERT_EQ(other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(c.job)}).Column(0).IntegerValue(), 1);
        {
            ScopedPrompter prompter;
            prompter->Expect(c.job + QStringLiteral(" is being run by another user."), 1, kIconStop);
            EXPECT_FALSE(c.run());
        }
        EXPECT_EQ(tables(), before);
        other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(c.job)});
        {
            ScopedPrompter prompter;
            EXPECT_TRUE(c.run());
        }
        EXPECT_NE(tables(), before);
    }
}

// The set's events are decided on what was read; another user who makes one
// of them, or takes a member out of the set, in between is followed: nothing
// is made twice and nothing for the removed member.
TEST_F(CounselorFollowTest, ScheduleSetLeavesOutWhatChangedMeanwhile)
{
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    const qint64 lake = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("Name"), QStringLiteral("Lake")}});
    const qint64 pool = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("Name"), QStringLiteral("Pool")}});
    const qint64 dock = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("Name"), QStringLiteral("Dock")}});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET ActLocID=?, Seq=Seq+1 WHERE ETypeID=?"),
                                 {Data::Id(lake), Data::Id(swim_)}));
    for (qint64 member : {lake, pool, dock})
        Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), Data::Id(swim_)}, {QStringLiteral("ActLocID"), Data::Id(member)}});
    // Swimming stands on days 2, 4, ... 12 in the afternoon and in the second
    // morning event of day 1: pool and dock are planned at each of the seven times.
    Data::SetBeforeDecidedWriteHook([&](const QString&) {
        TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM etypeset WHERE ETypeID=? AND ActLocID=?"),
                                                {Data::Id(swim_), Data::Id(dock)});
        // Committed at once, as another user's new event would be.
        Make(ItemType::Event, {{QStringLiteral("ETypeID"), Data::Id(swim_)}, {QStringLiteral("ActLocID"), Data::Id(pool)},
                               {QStringLiteral("ActID"), Data::Id(act)}, {QStringLiteral("DayOfCamp"), 4},
                               {QStringLiteral("Day"), 5}, {QStringLiteral("PeriodID"), Data::Id(p2_)}});
    });
    SetScheduling::Result result;
    {
        ScopedPrompter prompter;
        result = SetScheduling::ScheduleSet(swim_, 1, 12);
    }
    Data::SetBeforeDecidedWriteHook({});
    ASSERT_EQ(result.Outcome, SetScheduling::Outcome::Done);
    EXPECT_EQ(result.Made, 6);      // the pool at the six other times
    EXPECT_EQ(result.Skipped, 8);   // the pool on day 4 and the dock at all seven times
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=? AND ActLocID=?"), {Data::Id(swim_), Data::Id(pool)}), 7);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=? AND ActLocID=?"), {Data::Id(swim_), Data::Id(dock)}), 0);
}

}  // namespace
