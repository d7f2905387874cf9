// The set-based lookups of the database check give what the lookups row by
// row give: the event each chained event should continue into
// (Events::FindAdjacentPeriodEvent), the bunk tickets outside their bunk's
// sessions (the bunk-by-bunk walk over day lists), which pieces of a travel
// list name a row (one count query per piece); and dead events go with every
// row that names them.

#include "maintenance/database_check_fixture.h"

#include "maintenance/DatabaseCheckRun.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"

#include <QStringList>

namespace {

using namespace EventsFixture;
using Maintenance::CheckParts::TicketOutsideSessions;
using PeopleFixture::Count;
using PeopleFixture::Select;

// Adds nothing to the base except a suite name. The tests build rows on the base camp and call the
// check's lookups directly, then compare them with a slower equivalent or a fixed value. Only the
// last test goes through the whole repair with Check.
class DatabaseCheckQueries : public DatabaseCheckTestBase {};

TEST_F(DatabaseCheckQueries, NextPeriodEventsAreWhatEachEventsOwnLookupFinds)
{
    const qint64 range = camp.ActLoc, reg = camp.EType, trip = camp.OverlayEType;
    const qint64 p1 = camp.Periods[0], p2 = camp.Periods[1], p3 = camp.Periods[2];
    const qint64 cabin1 = camp.Bunks[0], cabin2 = camp.Bunks[1];
    // Returns the event it was given, so a ticketed event can be built inside a case's
    // initializer.
    auto withBunks = [](qint64 event, std::initializer_list<qint64> bunks) {
        for (const qint64 bunk : bunks) BunkTicket(event, bunk);
        return event;
    };
    // An expected value of 0 means there is no event to continue into. The text in what names the
    // case when an expectation fails.
    struct Case {
        const char* what;
        qint64 event;
        qint64 expected;
    };
    std::vector<Case> cases;
    const qint64 next = Event(range, reg, 1, p2);
    cases.push_back({"next period", Event(range, reg, 1, p1), next});
    // p3 is the camp's last period, so the search from day 2 goes on to the first period of day 3.
    const qint64 nextDay = Event(range, reg, 3, p1);
    cases.push_back({"last period into the next day", Event(range, reg, 2, p3), nextDay});
    const qint64 sameBunks = withBunks(Event(range, reg, 4, p2), {cabin1, cabin2});
    withBunks(Event(range, reg, 4, p2), {cabin1});  // other bunks, found first
    // The tickets are added in the reverse order of the candidate's, so a match has to compare the
    // bunks as a set, not in the order of their rows.
    cases.push_back({"the candidate with the same bunks", withBunks(Event(range, reg, 4, p1), {cabin2, cabin1}), sameBunks});
    Event(range, reg, 5, p2, {{QStringLiteral("HiddenEvent"), 1}});
    cases.push_back({"hidden differs", Event(range, reg, 5, p1), 0});
    Event(range, trip, 6, p2);
    cases.push_back({"type differs", Event(range, reg, 6, p1), 0});
    // The candidate on day 8 has a bunk and the event on day 7 has none, so the day change alone
    // is not enough for a match.
    withBunks(Event(range, reg, 8, p1), {cabin1});
    cases.push_back({"next day, bunks differ", Event(range, reg, 7, p3), 0});
    // Only from the day's last period is the next day searched.
    Event(range, reg, 10, p1);
    // Day 10 holds an otherwise matching event, but p2 is followed by p3 on the same day, where
    // nothing is scheduled. The answer is therefore 0.
    cases.push_back({"not from the last period", Event(range, reg, 9, p2), 0});
    cases.push_back({"period gone", Event(range, reg, 11, 999), 0});
    // The lookup is about chained events, so every case gets a continuation. The target 1 is only
    // a filler, and no expected value is derived from it.
    for (const Case& c : cases) Chain(c.event, 1);

    QHash<qint64, qint64> found;
    ASSERT_TRUE(Maintenance::CheckParts::NextPeriodEvents(found));
    for (const Case& c : cases) {
        // A missing key reads as 0, so an event left out of the hash counts as having no next
        // event. Comparing with the single lookup and then with the fixed value also catches both
        // lookups being wrong in the same way.
        EXPECT_EQ(found.value(c.event), Events::FindAdjacentPeriodEvent(c.event, false)) << c.what;
        EXPECT_EQ(found.value(c.event), c.expected) << c.what;
    }
}

// The row-by-row walk the one query stands for: for each bunk by display
// order its session days from 0 to MaxDay, then its tickets on other days.
std::vector<qint64> TicketsOutsideBunkByBunk()
{
    std::vector<qint64> tickets;
    Data::RowSet bunks = Select(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder"));
    for (; !bunks.AfterLastRow(); bunks.MoveNext()) {
        const qint64 bunk = bunks.Column(0).IntegerValue();
        // One flag per camp day, so overlapping sessions merge and a gap between two sessions
        // stays unset.
        std::vector<bool> days(size_t(Data::MaxDay + 1), false);
        Data::RowSet sessions = Select(QStringLiteral("SELECT DayBegin, DayEnd FROM bunksession INNER JOIN session ON "
                                                      "bunksession.SessionID=session.SessionID WHERE BunkID=?"),
                                       {bunk});
        // Days outside 0 to MaxDay are dropped: a session from -5 to 2 marks days 0, 1 and 2. One
        // from 10 to 5 marks nothing, because the loop never starts.
        for (; !sessions.AfterLastRow(); sessions.MoveNext())
            for (qint64 day = sessions.Column(0).IntegerValue(); day <= sessions.Column(1).IntegerValue(); ++day)
                if (day >= 0 && day <= Data::MaxDay) days[size_t(day)] = true;
        QStringList list;
        for (qint64 day = 0; day <= Data::MaxDay; ++day)
            if (days[size_t(day)]) list << QString::number(day);
        // A bunk without a single session day is passed over, so none of its tickets count as
        // outside. It also keeps the NOT IN list below from being empty, which would not be valid
        // SQL.
        if (list.isEmpty()) continue;
        // The inner joins drop tickets whose event, bunk or period is gone. The sort by day and
        // period is part of the result, since the test compares the order too.
        Data::RowSet rows = Select(
            QStringLiteral("SELECT btkt.BtktID FROM btkt INNER JOIN event ON btkt.EventID=event.EventID INNER JOIN "
                           "bunk ON btkt.BunkID=bunk.BunkID INNER JOIN period ON event.PeriodID=period.PeriodID WHERE "
                           "btkt.BunkID=%1 AND event.DayOfCamp NOT IN (%2) ORDER BY event.DayOfCamp, period.DisplayOrder")
                .arg(bunk)
                .arg(list.join(QLatin1Char(','))));
        for (; !rows.AfterLastRow(); rows.MoveNext()) tickets.push_back(rows.Column(0).IntegerValue());
    }
    return tickets;
}

TEST_F(DatabaseCheckQueries, TicketsOutsideSessionsAreThoseOfTheBunkByBunkWalk)
{
    auto session = [](qint64 first, qint64 last) {
        return Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("S%1").arg(first)},
                                        {QStringLiteral("DayBegin"), first},
                                        {QStringLiteral("DayEnd"), last}});
    };
    auto attend = [](qint64 bunk, qint64 sessionId) {
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), sessionId}});
    };
    // Cabin 1: two sessions with a gap; Cabin 2: none; then a session running
    // past the last day, one that ends before it begins, one from before camp.
    const qint64 gap = Bunk(QStringLiteral("Gap"), 0);
    attend(gap, session(0, 6));
    // Days 10 and 13 fall between the two sessions, so testing only against the earliest and
    // latest day would miss them.
    attend(gap, session(14, 20));
    attend(camp.Bunks[0], session(3, 9));
    // Together the two sessions cover days 3 to 12. A ticket on day 10 is outside the first but
    // must not be listed.
    attend(camp.Bunks[0], session(5, 12));  // overlapping
    const qint64 late = Bunk(QStringLiteral("Late"), 5), backwards = Bunk(QStringLiteral("Back"), 6),
                 early = Bunk(QStringLiteral("Early"), 7);
    attend(late, session(50, 70));
    attend(backwards, session(10, 5));
    attend(early, session(-5, 2));

    // The later period comes first, so the order in which tickets are created differs from the
    // period order the result must have.
    const qint64 periods[] = {camp.Periods[2], camp.Periods[0]};
    for (const qint64 bunk : {gap, camp.Bunks[0], camp.Bunks[1], late, backwards, early})
        for (const qint64 day : {-1, 0, 3, 6, 10, 13, 14, 21, 52, 60})
            for (const qint64 period : periods) BunkTicket(Event(camp.ActLoc, camp.EType, day, period), bunk);
    // Day 30 is outside both sessions of this bunk, but the join on period drops the ticket, so it
    // adds nothing to the total.
    BunkTicket(Event(camp.ActLoc, camp.EType, 30, 999), gap);  // its period is gone

    std::vector<TicketOutsideSessions> outside;
    ASSERT_TRUE(Maintenance::CheckParts::TicketsOutsideSessions(outside));
    std::vector<qint64> found;
    for (const TicketOutsideSessions& ticket : outside) found.push_back(ticket.BtktID);
    const std::vector<qint64> expected = TicketsOutsideBunkByBunk();
    EXPECT_EQ(found, expected);
    // Two periods times the days outside: 6 for Gap, 7 for Cabin 1, 9 each for Late and Early,
    // none for Cabin 2 and Back, so 2 * 31 = 62. For Late, day 52 is inside its session, while day
    // 60 counts as outside because it lies past MaxDay.
    EXPECT_EQ(expected.size(), size_t(62)) << "the fixture covers the cases";
}

TEST_F(DatabaseCheckQueries, TravelPiecesAreFoundAsTheServerComparesEachOne)
{
    const QString p1 = QString::number(camp.Periods[0]);
    // The key is a number and the pieces are text, so the server's own conversion decides what
    // matches: with key 7, the pieces " 7", "7x" and "7.0" can all equal it. The expected answers
    // are therefore asked of the server, not written here.
    const QStringList pieces = {p1, QStringLiteral("999"), QString(), QStringLiteral(" ") + p1, p1 + QStringLiteral("x"),
                                QStringLiteral("*"), QStringLiteral("abc"), p1 + QStringLiteral(".0")};
    QHash<QString, bool> found;
    ASSERT_TRUE(Maintenance::CheckParts::PiecesFound(Maintenance::CheckParts::TravelList::Periods, pieces, found));
    // The default of true makes a piece missing from the hash fail wherever the server finds no
    // row. The check of p1 below uses the default false, so that key has to be present as well.
    for (const QString& piece : pieces)
        EXPECT_EQ(found.value(piece, true),
                  Count(QStringLiteral("SELECT COUNT(*) AS PCount FROM period WHERE PeriodID=?"), {piece}) != 0)
            << piece.toStdString();
    EXPECT_TRUE(found.value(p1));
    EXPECT_FALSE(found.value(QStringLiteral("999"), true));

    // An empty list is one empty piece, not no pieces, and a trailing comma yields a last empty
    // piece. Empty pieces thus reach the lookup like any others.
    EXPECT_EQ(Maintenance::CheckParts::ListPieces(QString()), QStringList{QString()});
    EXPECT_EQ(Maintenance::CheckParts::ListPieces(QStringLiteral("1,,2,")),
              (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QString()}));
}

TEST_F(DatabaseCheckQueries, DeadEventsGoWithEveryRowThatNamesThem)
{
    // Location 0 leaves the event without an activity, which is what makes it dead.
    const qint64 dead = Event(0, camp.EType, 1, camp.Periods[1]);
    const qint64 before = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 kept = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    Chain(before, dead);
    const qint64 camper = Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), camp.Bunks[0]);
    // Both events get the same set of rows, so a delete that reaches too far shows up as a missing
    // row of the kept event.
    for (const qint64 event : {dead, kept}) {
        BunkTicket(event, camp.Bunks[0]);
        StaffTicket(event, Staff(QStringLiteral("Sam"), QStringLiteral("Sims")));
        CamperTicket(event, camper);
        const qint64 request = Make(ItemType::Request, {{QStringLiteral("EventID"), event}, {QStringLiteral("CamperStaffID"), camper}});
        Make(ItemType::GoWith, {{QStringLiteral("EventID"), event}, {QStringLiteral("RequestID"), request}});
        Make(ItemType::MissingPerson, {{QStringLiteral("EventID"), event}, {QStringLiteral("StaffID"), camper}});
        Make(ItemType::SignupUnit, {{QStringLiteral("EventID"), event}, {QStringLiteral("UnitID"), 1}});
        for (const qint64 mark : {ItemType::MedPrep, ItemType::LiveCheck, ItemType::MealPrep})
            Make(mark, {{QStringLiteral("EventID"), event}});
        CacheQuality(event, 5);
    }

    bool ran = false;
    // Stays -1 if the callback never runs, which no real count could be mistaken for.
    qint64 repaired = -1;
    orvo::ReportParams params;
    params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        const std::unique_ptr<ProgressRun> progress = BeginProgress(QString(), QString());
        Maintenance::CheckParts::CheckRun run(g, true, *progress);
        Data::Transaction transaction;
        // The commit is tried only when the check succeeded, so ran is true only if both worked.
        ran = Maintenance::CheckParts::CheckDeadEvents(run) && transaction.Commit();
        repaired = run.RepairCount();
        // The event counts as one finding and one repair, however many rows go with it.
        EXPECT_EQ(run.ErrorCount(), 1);
        return true;
    });
    EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile),
              QStringLiteral("Checking Dead Events") + End() + QStringLiteral("1 Events without Activity found") + End());
    EXPECT_TRUE(ran);
    EXPECT_EQ(repaired, 1);

    for (const char* table : {"event", "btkt", "stkt", "ctkt", "request", "gowith", "missingperson", "signupunit",
                              "medprep", "livecheck", "mealprep"}) {
        // A table name cannot be bound as a parameter, so it is put into the text from the fixed
        // list above; the event's key is bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE EventID=?").arg(QLatin1String(table));
        EXPECT_EQ(Count(sql, {dead}), 0) << table;
        EXPECT_EQ(Count(sql, {kept}), 1) << table;
    }
    // The event before the dead one stays, but its continuation is reset to 0 so that it does not
    // point at a deleted row.
    EXPECT_EQ(Count(QStringLiteral("SELECT ChainEventID FROM event WHERE EventID=?"), {before}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0) << "the check journals nothing of its own";
}

}  // namespace

namespace {

// Without any area a location that lost its area is listed and left alone.
TEST_F(DatabaseCheckQueries, ALocationStaysWhereNoAreaIsLeftToMoveItTo)
{
    const qint64 field = PeopleFixture::Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")},
                                                             {QStringLiteral("AreaID"), 996}});
    const QString text = Check(true);
    EXPECT_TRUE(text.contains(QStringLiteral("Checking Areas") + End() + QStringLiteral("Inavlid Area ID 996 in Location Field") + End()))
        << text.toStdString();
    // A count of 0 also shows that the base camp has nothing else for a repair to mend.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Database repair complete, repaired 0 records")));
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT AreaID FROM loc WHERE LocID=?"), {field}), 996);
    // Moving a location raises its Seq, so 0 shows that the row was not written at all, not merely
    // given the same area again.
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT Seq FROM loc WHERE LocID=?"), {field}), 0);
}

}  // namespace
