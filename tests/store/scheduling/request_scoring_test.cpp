// The request scorer: the weights text (versions, default, a bad date), the
// score of one request with its breakdown, and the scored list of an event.

#include "model/events_fixture.h"
#include "scheduling/RequestScoring.h"
#include "support/DatabaseFixture.h"

#include "data/DBParams.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

// Cutoff days are counted from the opening date, which is day 0. With these two dates, a cutoff of
// 5 July is day 5 and today is day 10, so the expected numbers below tell a parsed date from the
// fallback to today.
const QDate kOpen(2024, 6, 30);
const QDate kToday(2024, 7, 10);

TEST(GetParams, VersionsDefaultsAndDates)
{
    CamperScheduleWeights w;
    GetParams(DefaultCamperScheduleParameters(kOpen), kOpen, kToday, w);
    // The array is indexed by the choice number itself, so slot 0 stands for no choice and must
    // stay 0. The points need not fall steadily: choice 8 earns more than choice 7.
    const qint64 choices[] = {0, 50, 35, 20, 10, 9, 8, 4, 6, 5};
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(w.ScoreChoice[i], choices[i]) << i;
    EXPECT_EQ(w.BaseScore, 100);
    EXPECT_EQ(w.PreviousTrip, -50);
    EXPECT_EQ(w.Permission, 100);
    EXPECT_DOUBLE_EQ(w.AgeFactor, 1.5);
    EXPECT_EQ(w.NoShow, -50);
    EXPECT_EQ(w.FirstChoices, -5);
    EXPECT_EQ(w.PreviousCutoffDay, 0);

    // Base and Cutoff are the values expected after parsing Text. The two together show whether a
    // text was taken up, partly defaulted or passed over.
    struct Case {
        const char* Text;
        qint64 Base;
        qint64 Cutoff;
    };
    // The order of the rows matters, because one weights object is carried through all of them.
    // The second row must bring the cutoff from the first row's 5 back to 0, and the third expects
    // the second row's 22 rather than its own 33. Moving or inserting a row changes what the third
    // one has to expect.
    const Case cases[] = {
        {"2,1,2,3,4,5,6,7,8,9,11,12,13,2.5,14,15,2024-07-05", 11, 5},
        {"1,1,2,3,4,5,6,7,8,9,22,12,13,2.5,14,15,2024-07-05", 22, 0},  // version 1: no cutoff date
        {"3,1,2,3,4,5,6,7,8,9,33,12,13,2.5,14,15,2024-07-05", 22, 0},  // version 3: weights kept
        {"2,1,2,3,4,5,6,7,8,9,44,12,13,2.5,14,15,no date", 44, 10},    // unreadable date: today
        {"2,1,2,3", 0, 10},                                           // items missing count 0
    };
    for (const Case& c : cases) {
        GetParams(QString::fromLatin1(c.Text), kOpen, kToday, w);
        EXPECT_EQ(w.BaseScore, c.Base) << c.Text;
        EXPECT_EQ(w.PreviousCutoffDay, c.Cutoff) << c.Text;
    }
    // The last row of the table left the weights without their items, so a full text is parsed
    // again before the age factor and the ninth choice are checked. The factor has to be read as a
    // fraction: 2.5, not 2.
    GetParams(QStringLiteral("2,1,2,3,4,5,6,7,8,9,44,12,13,2.5,14,15,2024-07-05"), kOpen, kToday, w);
    EXPECT_DOUBLE_EQ(w.AgeFactor, 2.5);
    EXPECT_EQ(w.ScoreChoice[9], 9);
}

TEST(ScoreRequest, TotalsAndBreakdown)
{
    CamperScheduleWeights w;
    GetParams(DefaultCamperScheduleParameters(kOpen), kOpen, kToday, w);
    RequestScoreTerms t;
    // Each term adds count times weight: 100 base, 2 x -50 = -100, permission 100, first choice
    // 50, 11 x 1.5 = 16.5 and 1 x -5. That makes 161.5, and the total drops the fraction to give
    // 161. The no-show line appears in the breakdown even at 0.
    t.PreviousTimes = 2;
    t.HasPermission = true;
    t.Choice = 1;
    t.YearDifference = 11;
    t.OtherFirstChoices = 1;
    const RequestScore score = ScoreRequest(w, t);
    EXPECT_EQ(score.Total, 161);
    EXPECT_EQ(score.Breakdown, QStringLiteral("100\tBase Score\n-100\t2 previous times\n0\tPrior no-show\n"
                                              "100\tHas permission\n50\tChoice points\n16.5\tAge\n"
                                              "-5\tGot other 1st choices\n161\tTotal Score"));

    // A running total of -10 and an age term of 1.5: cut toward zero to -8.
    CamperScheduleWeights negative;
    // A negative total is needed to tell the two ways of cutting apart: -10 + 1.5 = -8.5 becomes
    // -8 when cut toward zero, but would be -9 when rounded down. The positive case above gives
    // 161 either way.
    negative.BaseScore = -10;
    negative.AgeFactor = 1.5;
    RequestScoreTerms oneYear;
    oneYear.YearDifference = 1;
    oneYear.Choice = 10;  // no choice points, no line
    const RequestScore cut = ScoreRequest(negative, oneYear);
    EXPECT_EQ(cut.Total, -8);
    EXPECT_FALSE(cut.Breakdown.contains(QStringLiteral("Choice points")));
    EXPECT_FALSE(cut.Breakdown.contains(QStringLiteral("Has permission")));
}

class RequestList : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        // The opening date is passed as today too, so the default weights start with cutoff day 0
        // and tickets from the first days of camp count as previous times. A test that needs a
        // later cutoff changes the field itself.
        GetParams(DefaultCamperScheduleParameters(kOpenDate()), kOpenDate(), kOpenDate(), weights);
        event = Event(camp.ActLoc, camp.EType, 5, camp.Periods[0], {{QStringLiteral("MaxCampers"), 12}});
    }
    qint64 Request(qint64 eventId, qint64 camper, qint64 choice)
    {
        return Make(ItemType::Request, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("CamperStaffID"), camper},
                                        {QStringLiteral("Choice"), choice}});
    }
    // The birth date is the only thing that sets one kid apart from another here, so tests pick it
    // relative to the event's day to get whole years in the age term.
    qint64 Kid(const QString& name, const QDate& born)
    {
        return Camper(name, QStringLiteral("Kid"), camp.Bunks[0],
                      {{QStringLiteral("BirthDate"), SQLDate(born)}});
    }
    Camp camp;
    CamperScheduleWeights weights;
    qint64 event = 0;
};

// No permission is required for the activity here, and the campers still get the 100 permission
// points without any skill row.
TEST_F(RequestList, ScoresTermsPerCamperAndSortsBestFirst)
{
    const QDate eventDay = DateOfDay(5);
    const qint64 young = Kid(QStringLiteral("Young"), eventDay.addYears(-8));
    const qint64 old = Kid(QStringLiteral("Old"), eventDay.addYears(-12));
    const qint64 hiddenTicket = Kid(QStringLiteral("Hid"), eventDay.addYears(-10));
    Request(event, young, 1);
    Request(event, old, 1);
    Request(event, hiddenTicket, 2);
    // This ticket is on the listed event itself. Although hidden, it keeps the camper out of the
    // list when the second argument is false, which is why two rows come back first and three
    // later.
    const qint64 ticket = CamperTicket(event, hiddenTicket, true);
    // Old went archery twice before, once as a placed first choice, and missed once.
    const qint64 earlier = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    CamperTicket(earlier, old, false, {{QStringLiteral("Choice"), 1}, {QStringLiteral("AutoSched"), 101}});
    CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), old, false, {{QStringLiteral("NoShow"), 1}});
    // Its requests at that time, shown together.
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
    Request(Event(swim, camp.EType, 5, camp.Periods[0]), old, 2);

    auto list = ListRequests(event, false, weights);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->MaxCampers, 12);
    ASSERT_EQ(list->Rows.size(), 2u);
    // Young: 100 + 100 + 50 + 8 x 1.5 = 262. Old: 100 - 100 - 50 + 100 + 50 + 18 - 5 = 113.
    EXPECT_EQ(list->Rows[0].CamperStaffID, young);
    EXPECT_EQ(list->Rows[0].Score.Total, 262);
    EXPECT_EQ(list->Rows[1].Score.Total, 113);
    EXPECT_EQ(list->Rows[1].PreviousTimes, 2);
    EXPECT_EQ(list->Rows[1].Requests, QStringLiteral("1 Archery, 2 Swim"));

    list = ListRequests(event, true, weights);
    ASSERT_EQ(list->Rows.size(), 3u);
    // Hid lands between the other two: 100 + 100 + 35 for a second choice + 10 x 1.5 = 250, below
    // 262 and above 113.
    const ScoredRequest& hid = list->Rows[1];
    EXPECT_EQ(hid.CamperStaffID, hiddenTicket);
    EXPECT_EQ(hid.CtktID, ticket);
    EXPECT_FALSE(hid.Scheduled);  // a hidden ticket does not place the camper
    // An id that belongs to no event gives an empty result, not a list without rows, so callers
    // must test the result before using it.
    EXPECT_FALSE(ListRequests(event + 99, true, weights));
}

TEST_F(RequestList, AgePermissionAndCampersPlacedElsewhere)
{
    TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("MinAgeCamper"), 10}});
    TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("PermissionRequired"), 1}});
    const QDate eventDay = DateOfDay(5);
    const qint64 tenToday = Kid(QStringLiteral("Ten"), eventDay.addYears(-10));
    // Age is taken on the event's day, not today. This kid turns ten one day after the event and
    // is therefore still nine, while the one above turns ten on the day itself and just meets the
    // minimum.
    const qint64 tenTomorrow = Kid(QStringLiteral("Nine"), eventDay.addYears(-10).addDays(1));
    const qint64 placed = Kid(QStringLiteral("Busy"), eventDay.addYears(-11));
    for (qint64 kid : {tenToday, tenTomorrow, placed}) Request(event, kid, 1);
    Make(ItemType::Skill, {{QStringLiteral("StaffID"), tenToday}, {QStringLiteral("ActID"), camp.Act},
                           {QStringLiteral("Permission"), 1}});
    // Same day and period as the listed event, so the visible ticket makes this camper
    // unavailable. At another time it would not test the clash.
    const qint64 elsewhere = Event(camp.ActLoc, camp.EType, 5, camp.Periods[0]);
    CamperTicket(elsewhere, placed);

    auto list = ListRequests(event, false, weights);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Rows.size(), 1u);
    EXPECT_EQ(list->Rows[0].CamperStaffID, tenToday);
    EXPECT_TRUE(list->Rows[0].Score.Breakdown.contains(QStringLiteral("Has permission")));

    // An overlay event lists the camper placed elsewhere too.
    TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("ETypeID"), camp.OverlayEType}});
    // The kid under the minimum age is still left out, so two rows remain. The second is the
    // camper placed elsewhere, who has no skill row granting permission and so scores below the
    // first.
    list = ListRequests(event, false, weights);
    ASSERT_EQ(list->Rows.size(), 2u);
    EXPECT_FALSE(list->Rows[1].Score.Breakdown.contains(QStringLiteral("Has permission")));
}

// The camper's other tickets as the score reads them: the visible ones at a
// visible event of the activity (or, when it has one, of its category) from
// the cutoff day on; every no-show, hidden or not; the first choices a phase
// placed (AutoSched above 100).
TEST_F(RequestList, PreviousTimesNoShowsAndFirstChoicesPerTicket)
{
    const qint64 kid = Kid(QStringLiteral("Kid"), DateOfDay(5).addYears(-10));
    Request(event, kid, 1);
    // Day 2 is the first day that counts: the ticket on day 2 is included and the one on day 1 is
    // not. The cutoff limits only previous times, so the day 1 ticket can still count as a placed
    // first choice.
    weights.PreviousCutoffDay = 2;
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
    const qint64 other = Event(swim, camp.EType, 3, camp.Periods[0]);
    // Makes a new event for each ticket, in the second period so that it stays clear of the listed
    // event's time. An actLoc of 0 stands for the camp's own activity.
    const auto ticket = [&](qint64 day, const Data::ColumnValues& more = {}, bool hidden = false,
                            qint64 actLoc = 0, const Data::ColumnValues& eventMore = {}) {
        CamperTicket(Event(actLoc ? actLoc : camp.ActLoc, camp.EType, day, camp.Periods[1], eventMore), kid, hidden, more);
    };
    ticket(2);                                                           // counted
    ticket(4, {{QStringLiteral("NoShow"), 1}});                          // counted, a no-show
    ticket(1, {{QStringLiteral("Choice"), 1}, {QStringLiteral("AutoSched"), 101}});  // before the cutoff; a first choice
    ticket(3, {{QStringLiteral("NoShow"), 1}}, true);                    // hidden; a no-show
    ticket(3, {}, false, 0, {{QStringLiteral("HiddenEvent"), 1}});       // at a hidden event
    ticket(3, {{QStringLiteral("Choice"), 1}, {QStringLiteral("AutoSched"), 100}}, false, swim);  // other activity
    // Together with the line above this tests both halves of the first-choice rule: there the
    // choice is 1 but the code 100 is not above 100, here the code is 101 but the choice is 2.
    // Neither counts, leaving one first choice and -5.
    CamperTicket(other, kid, false, {{QStringLiteral("Choice"), 2}, {QStringLiteral("AutoSched"), 101}});

    const auto terms = [&] {
        const auto list = ListRequests(event, true, weights);
        EXPECT_TRUE(list && list->Rows.size() == 1u);
        // An empty row is returned when the list is missing or empty, so the test fails on its
        // expectations instead of reading a row that does not exist.
        return list && !list->Rows.empty() ? list->Rows.front() : ScoredRequest{};
    };
    ScoredRequest row = terms();
    EXPECT_EQ(row.PreviousTimes, 2);
    // Two no-shows at -50 each, one of them on the hidden ticket that adds nothing to the previous
    // times.
    EXPECT_TRUE(row.Score.Breakdown.contains(QStringLiteral("-100\tPrior no-show"))) << row.Score.Breakdown.toStdString();
    EXPECT_TRUE(row.Score.Breakdown.contains(QStringLiteral("-5\tGot other 1st choices"))) << row.Score.Breakdown.toStdString();

    // With a category the category's other activities count too.
    const qint64 category = Make(ItemType::Category, {{QStringLiteral("Name"), QStringLiteral("Water")}});
    // The swim variable holds an activity location, so its activity is looked up first; the
    // category belongs to the activity. The two visible swim tickets on day 3 then join the two
    // archery ones, giving 4.
    for (qint64 act : {camp.Act, Count(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {swim})})
        TestDB::SetColumns(ItemType::Act, act, {{QStringLiteral("CategoryID"), category}});
    row = terms();
    EXPECT_EQ(row.PreviousTimes, 4);
}

}  // namespace
