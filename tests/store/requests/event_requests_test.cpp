// The request list of one event in its three listings, scored as one request
// at a time would be; the Schedule pass with the row's choice and the
// Unschedule pass.

#include "requests/CamperMoves.h"
#include "requests_fixture.h"
#include "scheduling/RequestScoring.h"
#include "scheduling/SignupLists.h"

#include "data/ChangeFeed.h"
#include "data/ItemTypes.h"
#include "model/People.h"

#include <map>
#include <tuple>

namespace {

using namespace RequestsFixture;
using namespace Scheduling;
using Events::Outcome;
using PeopleFixture::Count;
using PeopleFixture::Select;

// A listed request: camper, choice, score, earlier times, scheduled, ticket.
using Listed = std::tuple<qint64, qint64, qint64, qint64, bool, qint64>;

TEST(RequestScore, TermsTable)
{
    // One set of weights comes from the default parameters, the other is made by hand with a
    // negative base, because rounding toward zero and rounding down differ only below zero.
    CamperScheduleWeights standard;
    GetParams(DefaultCamperScheduleParameters(kOpenDate()), kOpenDate(), kOpenDate(), standard);
    CamperScheduleWeights negative;
    negative.BaseScore = -10;
    negative.AgeFactor = 1.5;
    struct Case {
        const char* Name;
        const CamperScheduleWeights& Weights;
        RequestScoreTerms Terms;
        qint64 Total;
    };
    // Terms not named here keep their initial values, so a case varies only choice, age and
    // permission.
    const auto terms = [](qint64 choice, qint64 years, bool permission) {
        RequestScoreTerms t;
        t.Choice = choice;
        t.YearDifference = years;
        t.HasPermission = permission;
        return t;
    };
    // A year counts 1.5 points. With ten years, 15 of the 215 come from age, leaving 200 before
    // any choice; choice 9 adds 5 and first choice 50, so 250 + 16.5 = 266.5 becomes 266. In the
    // negative case -10 + 1.5 = -8.5 becomes -8, where rounding down would give -9.
    const Case cases[] = {
        {"first choice, eleven years", standard, terms(1, 11, true), 266},  // 250 + 16.5, cut
        {"cut toward zero", negative, terms(0, 1, false), -8},              // -10 + 1.5
        {"choice 0 adds nothing", standard, terms(0, 10, true), 215},
        {"choice 10 adds nothing", standard, terms(10, 10, true), 215},
        {"choice 9", standard, terms(9, 10, true), 220},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreRequest(c.Weights, c.Terms).Total, c.Total) << c.Name;
}

// Holds one event and one set of weights for two ways of listing its requests: Grouped calls the
// code under test, OneByOne works out the same rows with separate queries. Both return sorted
// Listed tuples, so a test can compare them directly.
class EventRequests : public SignupTest {
protected:
    void SetUp() override
    {
        SignupTest::SetUp();
        GetParams(DefaultCamperScheduleParameters(kOpenDate()), kOpenDate(), kOpenDate(), weights);
        event = Elective(0, 0);  // archery of day 2 A: Ann holds a hidden ticket, Ben is on a swim then
        // Dot went to archery on day 3, Cid missed something, Eve got a first choice from a scheduler.
        CamperTicket(Elective(2, 0), Kid(3));
        // These columns feed terms of the score: NoShow 1 is counted by the NoShow<>0 query in
        // OneByOne, and Choice 1 with AutoSched 102 meets its condition of a first choice with
        // Autosched above 100.
        CamperTicket(Elective(1, 2), Kid(2), false, {{QStringLiteral("NoShow"), 1}});
        CamperTicket(Elective(3, 2), Kid(4), false, {{QStringLiteral("Choice"), 1}, {QStringLiteral("AutoSched"), 102}});
    }

    // The listing one request at a time: each term asked of the database for that request alone.
    std::vector<Listed> OneByOne(const RequestListOptions& options)
    {
        Data::RowSet e = Select(QStringLiteral("SELECT DayOfCamp, PeriodID, ActID FROM event WHERE EventID=?"), {event});
        const qint64 day = e.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        const qint64 period = e.Column(QStringLiteral("PeriodID")).IntegerValue();
        const qint64 act = e.Column(QStringLiteral("ActID")).IntegerValue();
        const QDate date = DateOfDay(day);
        // At any time, requests for every event of the same activity count, but only from campers
        // whose stay covers the date and who have no ticket for that activity, hidden ones
        // included. Otherwise only this event's requests count. There the first flag is 1 to let
        // everybody through, or 0 to leave out campers with a visible ticket for another event in
        // the same period.
        Data::RowSet rows =
            options.AnyTime
                ? Select(QStringLiteral("SELECT DISTINCT request.CamperStaffID, request.Choice, 0 AS CtktID, Birthdate FROM "
                                        "(event EvReq INNER JOIN request ON EvReq.EventID=request.EventID) INNER JOIN "
                                        "staff ON request.CamperStaffID=staff.StaffID WHERE staff.StaffID NOT IN (SELECT "
                                        "CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE "
                                        "event.ActID=?) AND staff.StartDate<=? AND staff.EndDate>=? AND EvReq.ActID=?"),
                         {act, SQLDate(date), SQLDate(date), act})
                : Select(QStringLiteral("SELECT request.CamperStaffID, request.Choice, ctkt.CtktID, Birthdate FROM "
                                        "(request INNER JOIN staff ON request.CamperStaffID=staff.StaffID) LEFT JOIN ctkt "
                                        "ON request.EventID=ctkt.EventID AND request.CamperStaffID=ctkt.CamperStaffID "
                                        "WHERE request.EventID=? AND (? OR request.CamperStaffID NOT IN (SELECT "
                                        "CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE "
                                        "ctkt.Hidden=0 AND event.EventID<>? AND DayOfCamp=? AND PeriodID=?))"),
                         {event, options.OnlyFree ? 0 : 1, event, day, period});
        std::vector<Listed> listed;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 camper = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
            const QDate born = rows.Column(QStringLiteral("Birthdate")).DateTimeValue().date();
            RequestScoreTerms t;
            // Only visible tickets for visible events of this activity count as earlier times, and
            // only from the cutoff day of the weights on.
            t.PreviousTimes = Count(QStringLiteral("SELECT COUNT(*) FROM ctkt INNER JOIN event ON "
                                                   "ctkt.EventID=event.EventID WHERE event.DayOfCamp>=? AND "
                                                   "event.HiddenEvent=0 AND ctkt.Hidden=0 AND ctkt.CamperStaffID=? AND "
                                                   "event.ActID=?"),
                                    {weights.PreviousCutoffDay, camper, act});
            t.NoShows = Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND NoShow<>0"), {camper});
            t.HasPermission = People::HasPermission(camper, act);
            t.Choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
            // The difference of the calendar years, not the age on that day: someone born on
            // 12/31/2013 counts as eleven throughout 2024.
            t.YearDifference = date.year() - born.year();
            t.OtherFirstChoices = Count(
                QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND Choice=1 AND Autosched>100"), {camper});
            // The left join gives NULL for a request without a ticket, read here as 0, so 0 stands
            // for "not scheduled". The join does not look at Hidden, so a hidden ticket counts as
            // scheduled, matching HiddenTicketScheduled.
            const qint64 ctkt = rows.Column(QStringLiteral("CtktID")).IntegerValue();
            listed.emplace_back(camper, t.Choice, ScoreRequest(weights, t).Total, t.PreviousTimes, ctkt != 0, ctkt);
        }
        // The queries promise no order, and equal scores may come in any order from the other
        // side, so both lists are sorted by the whole tuple before they are compared.
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    std::vector<Listed> Grouped(const RequestListOptions& options)
    {
        const auto list = ListRequests(event, options, weights);
        EXPECT_TRUE(list);
        // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded above
        // and an empty list goes back instead of a null being followed.
        if (!list) return {};
        std::vector<Listed> listed;
        for (size_t i = 0; i < list->Rows.size(); ++i) {
            const ScoredRequest& r = list->Rows[i];
            // The falling order of the scores has to be checked here, because the sort at the end
            // destroys it.
            if (i > 0) {
                EXPECT_GE(list->Rows[i - 1].Score.Total, r.Score.Total);
            }
            EXPECT_EQ(r.EventID, event);
            // In the listing at any time a row still names this event, but brings no request ids,
            // as it may stand for requests to several events.
            if (options.AnyTime) {
                EXPECT_TRUE(r.Requests.isEmpty());
            }
            listed.emplace_back(r.CamperStaffID, r.Choice, r.Score.Total, r.PreviousTimes, r.Scheduled, r.CtktID);
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    CamperScheduleWeights weights;
    qint64 event = 0;
};

TEST_F(EventRequests, ThreeListingsScoreAsOneRequestAtATime)
{
    // OnlyFree keeps its default here and is switched off only in the second listing.
    RequestListOptions onlyFree;
    onlyFree.AllChoices = true;
    onlyFree.HiddenTicketScheduled = true;
    RequestListOptions all = onlyFree;
    all.OnlyFree = false;
    RequestListOptions anyTime = onlyFree;
    anyTime.AnyTime = true;

    const std::vector<Listed> free = Grouped(onlyFree);
    EXPECT_EQ(free, OneByOne(onlyFree));
    const std::vector<Listed> everyone = Grouped(all);
    EXPECT_EQ(everyone, OneByOne(all));
    // The listings differ by exactly one row, which shows that the filter drops only the camper
    // who is busy.
    EXPECT_EQ(everyone.size(), free.size() + 1);  // Ben, on a swim at that time
    const std::vector<Listed> any = Grouped(anyTime);
    EXPECT_EQ(any, OneByOne(anyTime));
    EXPECT_GT(any.size(), free.size());
    const auto byCamper = [](const std::vector<Listed>& rows, qint64 camper) {
        return std::count_if(rows.begin(), rows.end(), [camper](const Listed& l) { return std::get<0>(l) == camper; });
    };
    // Ann's hidden ticket counts as scheduled; she is left out at any time, as is Dot (archery on day 3).
    const auto ann = std::find_if(free.begin(), free.end(), [this](const Listed& l) { return std::get<0>(l) == Kid(0); });
    // The iterator is followed on the next line, so the test has to stop here if Ann is not
    // listed.
    ASSERT_NE(ann, free.end());
    EXPECT_TRUE(std::get<4>(*ann));
    EXPECT_EQ(byCamper(any, Kid(0)), 0);
    EXPECT_EQ(byCamper(any, Kid(3)), 0);
    // Dot's archery ticket on another day keeps her out of the listing at any time, but not out of
    // this one, where it shows as one earlier time.
    EXPECT_EQ(byCamper(free, Kid(3)), 1);
    EXPECT_EQ(std::get<3>(*std::find_if(free.begin(), free.end(), [this](const Listed& l) { return std::get<0>(l) == Kid(3); })),
              1);
    // The option left off: a hidden ticket does not schedule.
    RequestListOptions visibleOnly = onlyFree;
    // Ann's row stays in the list either way; only its Scheduled mark depends on this option.
    visibleOnly.HiddenTicketScheduled = false;
    const auto plain = ListRequests(event, visibleOnly, weights);
    for (const ScoredRequest& r : plain->Rows)
        if (r.CamperStaffID == Kid(0)) {
            EXPECT_FALSE(r.Scheduled);
        }
    EXPECT_EQ(ListRequests(event, onlyFree, weights)->ScheduledCount(), 1);
}

TEST_F(EventRequests, ListingRoundTripsDoNotGrowWithTheRequests)
{
    RequestListOptions options;
    options.AllChoices = true;
    // This first call takes the reads that happen only once, so they do not inflate the count that
    // the later call is held to.
    ListRequests(event, options, weights);  // what is read once is read
    const quint64 before = PeopleFixture::RoundTrips();
    ListRequests(event, options, weights);
    const quint64 few = PeopleFixture::RoundTrips() - before;
    // Nine more requests would add round trips if anything were asked for each row, so an equal
    // count afterwards shows that the queries cover the list as a whole.
    for (int i = 0; i < 9; ++i) Request(event, Kid(i), 4);
    const quint64 again = PeopleFixture::RoundTrips();
    ListRequests(event, options, weights);
    EXPECT_EQ(PeopleFixture::RoundTrips() - again, few);
}

TEST_F(EventRequests, ScheduleGivesTheRowsChoiceAndUnscheduleSkipsRowsWithoutTicket)
{
    // Declared before the subscription, whose callback writes to it, so the counter is destroyed
    // after the feed and not before.
    qint64 heard = 0;
    Data::ChangeSubscription feed([&](const Data::RecordChange& change) {
        if (change.ItemType == ItemType::Event && change.Contains(event)) ++heard;
    });
    // Dot may take archery; Cid may not. Ben may, and is on a swim at that time, which the pass does not test.
    Make(ItemType::Skill, {{QStringLiteral("StaffID"), Kid(1)}, {QStringLiteral("ActID"), Count(QStringLiteral(
                               "SELECT ActID FROM event WHERE EventID=?"), {event})}, {QStringLiteral("Permission"), 1}});
    // Each row gives camper, event and choice. The refusal stands in the middle, so the third row
    // also shows that the pass goes on after it.
    const ScheduleRequestsResult result =
        ScheduleRequests({{Kid(3), event, 3}, {Kid(2), event, 2}, {Kid(1), event, 1}}, false, true);
    // A refused row does not change the outcome of the pass; it appears only among the refusals.
    EXPECT_EQ(result.Outcome, Outcome::Done);
    ASSERT_EQ(result.Refusals.size(), 1);
    EXPECT_TRUE(result.Refusals[0].contains(QStringLiteral("not qualified"))) << (result.Refusals[0]).toStdString();
    const qint64 dot = Count(QStringLiteral("SELECT CtktID FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {event, Kid(3)});
    // The choice 3 comes from the row handed in, and the AutoSched value checked next is above
    // 100, the range that OneByOne counts as made by a scheduler.
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice FROM ctkt WHERE CtktID=?"), {dot}), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT AutoSched FROM ctkt WHERE CtktID=?"), {dot}), 102);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {event, Kid(2)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {event, Kid(1)}), 1);
    // At least one notice is asked for, not one per ticket, so the pass may report its changes
    // together or singly.
    EXPECT_GE(heard, 1);

    // Set back so that the check below hears only the removal.
    heard = 0;
    // A 0 is the ticket id of a listed request without a ticket. It is skipped and does not stop
    // the real ticket beside it from being removed; with nothing but zeros the answer is
    // NothingToDo.
    EXPECT_EQ(Requests::RemoveCamperTickets({0, dot}), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {dot}), 0);
    EXPECT_GE(heard, 1);
    EXPECT_EQ(Requests::RemoveCamperTickets({0}), Outcome::NothingToDo);
    // The ticket is already gone by now, yet the answer under this login is Refused and not
    // NothingToDo, so the refusal does not depend on the ticket being there.
    LogIn(3, false);
    EXPECT_EQ(Requests::RemoveCamperTickets({dot}), Outcome::Refused);
}

}  // namespace
