// The staff assistant's scoring (pure), its candidate lists on the database
// (skill rows, the fallback, busy staff, the free-period term, units) and the
// numeric order of the scores.

#include "model/events_fixture.h"
#include "scheduling/StaffCandidates.h"
#include "support/DatabaseFixture.h"

#include "data/DBParams.h"
#include "model/People.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

// ---- pure scoring -------------------------------------------------------------

struct ScoreCase {
    // Printed with a failing check, so a broken row reads as its own sum.
    const char* Name;
    StaffWeights Weights;
    StaffTerms Terms;
    qint64 Expected;
};

// Fields left alone keep the defaults of StaffWeights and StaffTerms, so a row measures only what
// is set here. The first case has no terms at all and must give Available alone, 10.
TEST(StaffScore, TermsAndTruncation)
{
    StaffWeights base;
    base.Available = 10;
    // Copied from base, so Available 10 carries over and level 3 gives 10 + 1.5 = 11.5, cut to 11.
    StaffWeights halfSkill = base;
    halfSkill.Skill = 0.5;
    // A negative total tells cutting toward zero from rounding down: -3 + 0.5 = -2.5 must give -2,
    // where a floor would give -3.
    StaffWeights negative;
    negative.Available = -3;
    negative.Interest = 0.5;
    // Shows that the fraction is cut twice, after the skill term and again after the interest
    // term. A single cut at the end would give 0.5 + 31 - 2.25 = 29.25, so 29 and not 28.
    StaffWeights all;
    all.Available = 1;
    all.NoFree = -20;
    all.Bunk = 3;
    all.Unit = 5;
    all.AdjacentUnit = 2;
    all.Dept = 7;
    all.Veteran = 11;
    all.XCIT = 13;
    all.Skill = 1.5;
    all.Interest = 2.25;
    StaffTerms level3;
    level3.Level = 3;
    StaffTerms interest1;
    interest1.Interest = 1;
    StaffTerms every;
    every.NoFree = true;
    // OwnBunkTickets and AdjacentUnits are numbers that multiply their weight, 2 x 3 and 2 x 2,
    // while a bool term adds its weight once.
    every.OwnBunkTickets = 2;
    every.InEventUnit = true;
    every.AdjacentUnits = 2;
    every.Level = 3;
    every.InDept = true;
    every.Veteran = true;
    every.XCIT = true;
    every.Interest = -1;
    const ScoreCase cases[] = {
        {"available only", base, {}, 10},
        {"skill 10 + 3 x 0.5 cut to 11", halfSkill, level3, 11},
        {"interest -3 + 0.5 cut toward zero to -2", negative, interest1, -2},
        // 1 - 20 + 6 + 5 + 4 = -4; -4 + 4.5 = 0.5 -> 0; + 7 + 11 + 13 = 31; 31 - 2.25 -> 28
        {"every term", all, every, 28},
    };
    for (const ScoreCase& c : cases) EXPECT_EQ(StaffScore(c.Weights, c.Terms), c.Expected) << c.Name;
}

TEST(StaffScore, UnitReferenceAndFullDays)
{
    // The result is the one display order the list agrees on, 0 for none yet and -1 for a
    // conflict. The order of the input matters: a leading 0 gives way to the 5 after it, but a 0
    // after a 5 is a conflict. A conflict also stays: in 3, 5, 3 the last value matches the first
    // and the answer is still -1.
    const std::pair<std::vector<qint64>, qint64> references[] = {
        {{}, 0}, {{5}, 5}, {{5, 5}, 5}, {{0, 5}, 5}, {{5, 0}, -1}, {{3, 5, 3}, -1},
    };
    for (const auto& [orders, reference] : references) EXPECT_EQ(ReferenceDisplayOrder(orders), reference);
    // Six activity periods and two free ones kept.
    EXPECT_TRUE(DayIsFull(6, 4, 2));
    // Full means at or past the limit of 6 - 2 = 4, so 5 tickets are full as well, while 3 are
    // not.
    EXPECT_TRUE(DayIsFull(6, 5, 2));
    EXPECT_FALSE(DayIsFull(6, 3, 2));
    EXPECT_FALSE(DayIsFull(6, 0, 2));
}

TEST(StaffScore, Texts)
{
    // The number is padded to four digits, the minus sign comes on top of that width, and longer
    // numbers are not cut.
    const std::pair<qint64, const char*> cases[] = {{7, "0007"}, {12345, "12345"}, {-7, "-0007"}, {150, "0150"}, {0, "0000"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(StaffScoreText(score), QString::fromLatin1(text)) << score;
    // The level is shown as a number, the interest only as a sign: 1 becomes +, and 0 stays 0.
    EXPECT_EQ(StaffSkillText(3, 1), QStringLiteral("3 / +"));
    EXPECT_EQ(StaffSkillText(0, 0), QStringLiteral("0 / 0"));
}

// ---- candidate lists ------------------------------------------------------------

class StaffCandidates : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        // Needed by the full-day count in FreePeriodsBunksAndUnits, which takes these periods as
        // activity periods and the tickets on this activity as counted ones.
        for (qint64 period : camp.Periods) TestDB::SetColumns(ItemType::Period, period, {{QStringLiteral("PeriodType"), 1}});
        TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("CountAsSched"), 1}});
        // With these weights a score is 100 + 10 x level, so level 3 gives 130. Tests that need
        // other terms overwrite columns of this row before they ask for a list.
        param = Make(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Default")},
                                       {QStringLiteral("Available"), 100},
                                       {QStringLiteral("Skill"), 10.0}});
        // Three different staff numbers, so the label or Needed shows which of them a HowMany
        // value picked.
        event = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0],
                      {{QStringLiteral("MinStaff"), 1}, {QStringLiteral("TargetStaff"), 2}, {QStringLiteral("MaxStaff"), 4}});
    }
    // Keeps the order of the rows, so a comparison checks the ranking as well as who is listed.
    std::vector<qint64> Ids(const StaffCandidateList& list)
    {
        std::vector<qint64> ids;
        for (const StaffCandidate& row : list.Rows) ids.push_back(row.StaffID);
        return ids;
    }
    // Ties the staff member to camp.Act. A row with level 0 still counts as a skill row:
    // ScoresSortAsNumbers relies on that to have its level 0 staff listed beside the one with
    // level 1.
    qint64 Skill(qint64 staffId, qint64 level, qint64 interest = 0)
    {
        return Make(ItemType::Skill, {{QStringLiteral("StaffID"), staffId}, {QStringLiteral("ActID"), camp.Act},
                                      {QStringLiteral("Level"), level}, {QStringLiteral("Interest"), interest}});
    }
    Camp camp;
    qint64 param = 0;
    qint64 event = 0;
};

TEST_F(StaffCandidates, NothingAskedWithoutEventOrWeights)
{
    // An id of 0 means nothing was chosen yet, which is a status of its own and not an error text.
    EXPECT_EQ(ListStaffCandidates(0, param, HowMany::Target).Status, StaffListStatus::NotAsked);
    EXPECT_EQ(ListStaffCandidates(event, 0, HowMany::Target).Status, StaffListStatus::NotAsked);
    // A nonzero id that no row has is different from 0: the list then carries a label that says
    // what is missing.
    const StaffCandidateList gone = ListStaffCandidates(event, param + 99, HowMany::Target);
    EXPECT_EQ(gone.Label, QStringLiteral("No parameters selected."));
    EXPECT_EQ(ListStaffCandidates(event + 99, param, HowMany::Target).Label, QStringLiteral("No event selected."));
    EXPECT_EQ(ListStaffCandidates(event, param, HowMany::None).Label, QStringLiteral("No staff needed for this event."));
}

TEST_F(StaffCandidates, SkilledFreeStaffFirstThenFallback)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"),
                             {{QStringLiteral("Nickname"), QStringLiteral("Annie")}, {QStringLiteral("UseNickname"), 1}});
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Bow"));
    const qint64 cat = Staff(QStringLiteral("Cat"), QStringLiteral("Busy"));
    const qint64 dan = Staff(QStringLiteral("Dan"), QStringLiteral("Plain"));
    // Eve's id is not kept because no list may contain her. The fallback list below would show her
    // beside Dan if inactive staff were let in.
    Staff(QStringLiteral("Eve"), QStringLiteral("Gone"), {{QStringLiteral("Active"), 0}});
    Skill(ann, 1, 1);
    Skill(bob, 3);
    // At level 5 Cat would score 150 and head the list, so a missed clash would show at once.
    Skill(cat, 5);
    // Cat works another (hidden) event at that time: never a candidate.
    const qint64 other = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    StaffTicket(other, cat);

    StaffCandidateList list = ListStaffCandidates(event, param, HowMany::Target);
    ASSERT_EQ(list.Status, StaffListStatus::Listed);
    // Dan is free but absent: staff without a skill row are not mixed in while a skilled one is
    // available. Bob's 130 comes before Ann's 110.
    EXPECT_EQ(Ids(list), (std::vector<qint64>{bob, ann}));
    EXPECT_EQ(list.Rows[0].Score, 130);
    EXPECT_EQ(list.Rows[1].SkillText, QStringLiteral("1 / +"));
    EXPECT_EQ(list.Rows[0].Name, QStringLiteral("Bob Bow"));
    EXPECT_EQ(list.Rows[1].Name, QStringLiteral("Annie (Ann Archer)"));
    // The list must build names as the rest of the program does, nickname included, so it is
    // compared with PersonName too.
    EXPECT_EQ(list.Rows[1].Name, People::PersonName(ann));
    EXPECT_EQ(list.Label, QStringLiteral("Select 2"));

    // The skilled ones busy too: every free active staff member, level 0.
    StaffTicket(other, ann);
    StaffTicket(other, bob);
    list = ListStaffCandidates(event, param, HowMany::Maximum);
    ASSERT_EQ(list.Status, StaffListStatus::Listed);
    // Only Dan is left, because Ann, Bob and Cat are busy and Eve is inactive.
    EXPECT_EQ(Ids(list), (std::vector<qint64>{dan}));
    EXPECT_EQ(list.Rows[0].SkillText, QStringLiteral("0 / 0"));
    // Maximum was asked this time, so the number is the event's MaxStaff.
    EXPECT_EQ(list.Needed, 4);

    StaffTicket(other, dan);
    EXPECT_EQ(ListStaffCandidates(event, param, HowMany::Target).Label, QStringLiteral("No staff available."));
}

TEST_F(StaffCandidates, ActivityWithoutDepartmentStillListsCandidates)
{
    // The 0 leaves the activity without a department.
    const qint64 act = Act(QStringLiteral("Hiking"), 0);
    const qint64 trail = ActLoc(act, QStringLiteral("Trail"));
    const qint64 hike = Event(trail, camp.EType, 3, camp.Periods[1], {{QStringLiteral("TargetStaff"), 1}});
    // The large weight makes a wrong department term plain. Ann is given no department either, and
    // if two missing departments counted as a match she would score 1100 instead of 100.
    TestDB::SetColumns(ItemType::Param, param, {{QStringLiteral("Dept"), 1000}});
    Staff(QStringLiteral("Ann"), QStringLiteral("Walker"));
    const StaffCandidateList list = ListStaffCandidates(hike, param, HowMany::Target);
    ASSERT_EQ(list.Status, StaffListStatus::Listed);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].Score, 100);  // no department: no department term
}

TEST_F(StaffCandidates, ScoresSortAsNumbers)
{
    // -7 for everyone; a veteran +12352, level 1 +157, interest 1 -38.
    TestDB::SetColumns(ItemType::Param, param, {{QStringLiteral("Available"), -7}, {QStringLiteral("Skill"), 157.0},
                                                {QStringLiteral("Veteran"), 12352}, {QStringLiteral("Interest"), -38.0}});
    const qint64 a = Staff(QStringLiteral("A"), QStringLiteral("Low"));
    const qint64 b = Staff(QStringLiteral("B"), QStringLiteral("High"), {{QStringLiteral("Veteran"), 1}});
    const qint64 c = Staff(QStringLiteral("C"), QStringLiteral("Mid"));
    const qint64 d = Staff(QStringLiteral("D"), QStringLiteral("Neg"));
    // The scores are a: -7 - 38 = -45, b: -7 + 12352 = 12345, c: -7 + 157 = 150 and d: -7.
    Skill(a, 0, 1);
    Skill(b, 0);
    Skill(c, 1);
    Skill(d, 0);
    const StaffCandidateList list = ListStaffCandidates(event, param, HowMany::Target);
    // The two negative scores decide this check. Sorted downwards as text, -0045 would come before
    // -0007 and put a ahead of d; as numbers -7 is the greater, so d comes first.
    EXPECT_EQ(Ids(list), (std::vector<qint64>{b, c, d, a}));
    EXPECT_EQ(list.Rows[0].ScoreText, QStringLiteral("12345"));
    EXPECT_EQ(list.Rows[3].ScoreText, QStringLiteral("-0045"));
}

TEST_F(StaffCandidates, FreePeriodsBunksAndUnits)
{
    // Available and Skill are 0 and the other weights are powers of ten, so the digits of a score
    // tell how often each term counted: 120 is two bunk tickets and one unit.
    TestDB::SetColumns(ItemType::Param, param, {{QStringLiteral("Available"), 0},
                                                {QStringLiteral("Skill"), 0.0},
                                                {QStringLiteral("NoFree"), 1},
                                                {QStringLiteral("Bunk"), 10},
                                                {QStringLiteral("Unit"), 100},
                                                {QStringLiteral("AdjacentUnit"), 1000}});
    // Three activity periods, one free period kept: two counted tickets fill the day.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("FreePeriods"), QStringLiteral("1.9")));
    // B lies between A and C in display order, so both neighbours of the event's unit can be
    // tested, one on each side.
    const qint64 unitA = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("A")}, {QStringLiteral("DisplayOrder"), 1}});
    const qint64 unitB = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("B")}, {QStringLiteral("DisplayOrder"), 2}});
    const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("C")}, {QStringLiteral("DisplayOrder"), 3}});
    TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), unitB}});
    BunkTicket(event, camp.Bunks[0]);
    BunkTicket(event, camp.Bunks[0]);  // listed twice: counts twice

    const qint64 inBunk = Staff(QStringLiteral("In"), QStringLiteral("Bunk"),
                                {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unitB}});
    const qint64 above = Staff(QStringLiteral("Up"), QStringLiteral("Above"), {{QStringLiteral("UnitID"), unitC}});
    const qint64 below = Staff(QStringLiteral("Down"), QStringLiteral("Below"), {{QStringLiteral("UnitID"), unitA}});
    // Two counted tickets reach the limit of 3 - 1 = 2, which brings the NoFree weight of 1.
    const qint64 full = Staff(QStringLiteral("Full"), QStringLiteral("Day"));
    for (qint64 period : {camp.Periods[1], camp.Periods[2]})
        StaffTicket(Event(camp.ActLoc, camp.EType, 3, period), full);
    // Tickets on hidden events do not fill the day.
    const qint64 half = Staff(QStringLiteral("Half"), QStringLiteral("Day"));
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]), half);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}}), half);

    const StaffCandidateList list = ListStaffCandidates(event, param, HowMany::Target);
    ASSERT_EQ(list.Status, StaffListStatus::Listed);
    // Looked up by staff id, since this test is about the single terms and not the ranking.
    std::map<qint64, qint64> scores;
    for (const StaffCandidate& row : list.Rows) scores[row.StaffID] = row.Score;
    // Two tickets for the own bunk give 2 x 10 and the event's unit gives 100. The own unit brings
    // no adjacent term.
    EXPECT_EQ(scores[inBunk], 120);
    // The neighbour term counts once per unit, although the bunk of unit B is on the event twice.
    EXPECT_EQ(scores[above], 1000);
    EXPECT_EQ(scores[below], 1000);
    EXPECT_EQ(scores[full], 1);
    // One counted ticket stays below the limit of 2. If the stored 1.9 were rounded up to 2 free
    // periods, the limit would be 1 and this day would be full too.
    EXPECT_EQ(scores[half], 0);

    // Bunks of two units of different display orders: no reference, no adjacent units.
    TestDB::SetColumns(ItemType::Bunk, camp.Bunks[1], {{QStringLiteral("UnitID"), unitC}});
    BunkTicket(event, camp.Bunks[1]);
    std::map<qint64, qint64> again;
    for (const StaffCandidate& row : ListStaffCandidates(event, param, HowMany::Target).Rows) again[row.StaffID] = row.Score;
    // Unit C is now one of the event's own units, so its staff member gets 100. Unit A has lost
    // its neighbour term, because display orders 2 and 3 give the reference -1.
    EXPECT_EQ(again[above], 100);
    EXPECT_EQ(again[below], 0);
}

TEST_F(StaffCandidates, EventsOfTheActivityLocationAndCaptions)
{
    // Set on the activity and not the event: it is the number in square brackets in the Minimum
    // caption below.
    TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MinStaff"), 3}});
    // Has no event type, so it is listed for -1 but must drop out when one type is asked for.
    const qint64 early = Event(camp.ActLoc, 0, 3, camp.Periods[1]);
    const qint64 hidden = Event(camp.ActLoc, camp.EType, 3, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}});
    // Puts the later period first, so the list has to follow DisplayOrder and not the order in
    // which the events were made.
    TestDB::SetColumns(ItemType::Period, camp.Periods[1], {{QStringLiteral("DisplayOrder"), 0}});
    // Narrows the range to day 3, which must keep out the event made on day 4 just below.
    Data::DayBegin = 3;
    Data::DayEnd = 3;
    Event(camp.ActLoc, camp.EType, 4, camp.Periods[0]);
    auto rows = ListActLocEvents(camp.ActLoc, -1);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].EventID, early);
    EXPECT_EQ((*rows)[1].EventID, event);
    EXPECT_EQ((*rows)[1].ETypeName, QStringLiteral("Reg"));
    EXPECT_EQ((*rows)[1].When, QStringLiteral("1 Wed 1"));
    rows = ListActLocEvents(camp.ActLoc, camp.EType);
    ASSERT_EQ(rows->size(), 1u);
    (void)hidden;

    const auto captions = StaffingCaptions(event);
    ASSERT_TRUE(captions);
    // Round brackets hold the event's own number. The activity's number follows only where it has
    // one, so Target and Maximum show none.
    EXPECT_EQ(captions->Minimum, QStringLiteral("Minimum (1) [3]"));
    EXPECT_EQ(captions->Target, QStringLiteral("Target (2)"));
    EXPECT_EQ(captions->Maximum, QStringLiteral("Maximum (4)"));
    EXPECT_FALSE(StaffingCaptions(event + 99));
}

TEST_F(StaffCandidates, SchedulingNeedsTheUpdateRight)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    // Logged in, but without the update right; the same call is repeated below with it.
    LogIn(3, false);
    EXPECT_EQ(ScheduleStaff(event, {ann}), Events::Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM stkt")), 0);
    LogIn();
    EXPECT_EQ(ScheduleStaff(event, {ann}), Events::Outcome::Done);
    // Exactly one row also shows that the refused attempt left nothing behind to be counted later.
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM stkt WHERE EventID=? AND StaffID=? AND Level=1"), {event, ann}), 1);
}

}  // namespace
