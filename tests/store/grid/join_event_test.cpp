// The join window's lists in bunk, person and find mode (with "In Dept"), and
// Join and New: the question before the transaction, no empty event left.

#include "model/tickets_fixture.h"

#include "grid/JoinEvent.h"

namespace {

using namespace TicketsFixture;
using JoinEvent::Target;

// Runs JoinEvent against a database that SetUp fills with three visible events and a hidden one,
// all in the first period of day 2. Mode builds the Target a test asks about, Listed turns what
// JoinEvent::Rows reads into sorted strings, and Text and Found build the strings expected from
// it. The tests of Join and New look at the ticket and event tables instead, with a ScopedPrompter
// set up first to answer questions.
class JoinEventTest : public TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        // Comes after the base SetUp, which provides the camp's periods, and before any test asks
        // for an event description.
        Events::RefillPeriodNameCache();
        arts_ = Dept(QStringLiteral("Arts"));
        second_ = ActLoc(camp_.Act, QStringLiteral("Field"));
        paint_ = ActLoc(Act(QStringLiteral("Paint"), arts_), QStringLiteral("Easel"));
        // The three staffing numbers come back in find mode as "1/2/3"; field_ sets none and shows
        // "0/0/0".
        range_ = EventOn(2, 1, 0, {{QStringLiteral("MinStaff"), 1}, {QStringLiteral("TargetStaff"), 2}, {QStringLiteral("MaxStaff"), 3}});
        hidden_ = EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
        field_ = Event(second_, camp_.EType, 2, camp_.Periods[0]);
        paintEvent_ = Event(paint_, camp_.EType, 2, camp_.Periods[0]);
        // Ann belongs to the camp's department and not to Arts, so "In Dept" keeps paintEvent_ out
        // of her list.
        ann_ = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp_.Dept}});
        // Level 3 with Interest 1 reads "3/+". The skill is for camp_.Act, so it touches range_
        // and field_ but not the Paint event.
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), ann_},
                               {QStringLiteral("ActID"), camp_.Act},
                               {QStringLiteral("Level"), 3},
                               {QStringLiteral("Interest"), 1}});
    }
    // Day 2 and the first period are fixed here because every event of the fixture lies there. A
    // test passes 0 for an activity or activity-location that the mode is not given.
    Target Mode(qint64 itemType, qint64 recordId, qint64 actId, qint64 actLocId) const
    {
        return {itemType, recordId, actId, actLocId, 2, camp_.Periods[0]};
    }
    // "EventID Skill Staffing Count" (find mode) or "EventID Text" for each row, sorted.
    QStringList Listed(const Target& target, bool inDept = true)
    {
        QStringList list;
        // value() throws when Rows has no result, so a target that is expected to be turned down
        // must go to Rows directly, not through here.
        const std::vector<JoinEvent::Row> rows = JoinEvent::Rows(target, inDept).value();
        for (const JoinEvent::Row& row : rows)
            list << QString::number(row.EventID) + QLatin1Char(' ') +
                        (JoinEvent::FindMode(target) ? row.Skill + QLatin1Char(' ') + row.Staffing + QLatin1Char(' ') + row.StaffCount
                                                     : row.Text);
        // Expected lists are sorted as well, so these comparisons check which rows come and how
        // often, not the order Rows gives them.
        list.sort();
        return list;
    }
    // Builds the expected text with the same EventDescription call as the find mode check of
    // Row::Text, and adds the mark of a hidden event by hand.
    QString Text(qint64 eventId, bool hidden = false)
    {
        return QString::number(eventId) + QLatin1Char(' ') + Events::EventDescription(eventId, 1, false, true) +
               (hidden ? QStringLiteral(" (Hidden)") : QString());
    }
    QString Found(qint64 eventId, const char* rest) { return QString::number(eventId) + QLatin1Char(' ') + QLatin1String(rest); }
    qint64 arts_ = 0, second_ = 0, paint_ = 0, range_ = 0, hidden_ = 0, field_ = 0, paintEvent_ = 0, ann_ = 0;
};

TEST_F(JoinEventTest, ListsOfEachMode)
{
    // Bo's ticket is the 1 that ends range_'s rows in find mode, "3/+ 1/2/3 1"; field_ has no
    // ticket and ends in 0.
    StaffTicket(range_, Staff(QStringLiteral("Bo"), QStringLiteral("Dee")));
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    EXPECT_EQ(Listed(Mode(ItemType::Bunk, camp_.Bunks[0], camp_.Act, 0)),
              sorted({Text(range_), Text(hidden_, true), Text(field_)}))
        << "bunk: every event of the activity, at each of its locations";
    // The location is given instead of the activity, so field_, which is at second_, drops out
    // although it is the same activity.
    EXPECT_EQ(Listed(Mode(ItemType::Staff, ann_, 0, camp_.ActLoc)), sorted({Text(range_), Text(hidden_, true)}))
        << "person: the events at the activity-location";
    // With neither an activity nor a location, these two modes give no result at all, which is
    // different from an empty list. Find mode accepts the same zeros.
    EXPECT_FALSE(JoinEvent::Rows(Mode(ItemType::Bunk, camp_.Bunks[0], 0, 0), true).has_value());
    EXPECT_FALSE(JoinEvent::Rows(Mode(ItemType::Staff, ann_, 0, 0), true).has_value());

    // Find mode: visible events only, the skilled activity's twice.
    const Target find = Mode(ItemType::FindEvent, ann_, 0, 0);
    // Ann's skill gives each Archery event one row with "3/+" and another with "0/0", so two
    // events make four rows.
    EXPECT_EQ(Listed(find, true), sorted({Found(range_, "3/+ 1/2/3 1"), Found(range_, "0/0 1/2/3 1"),
                                           Found(field_, "3/+ 0/0/0 0"), Found(field_, "0/0 0/0/0 0")}));
    // The Paint event adds a single row, as Ann has no skill for that activity.
    EXPECT_EQ(Listed(find, false), sorted({Found(range_, "3/+ 1/2/3 1"), Found(range_, "0/0 1/2/3 1"),
                                            Found(field_, "3/+ 0/0/0 0"), Found(field_, "0/0 0/0/0 0"),
                                            Found(paintEvent_, "0/0 0/0/0 0")}))
        << "In Dept cleared: Arts' event too";
    const std::vector<JoinEvent::Row> rows = JoinEvent::Rows(find, true).value();
    // Listed leaves Text out in find mode, so it is compared here.
    EXPECT_EQ(rows.front().Text, Events::EventDescription(rows.front().EventID, 1, false, true));
}

TEST_F(JoinEventTest, JoinPutsTheBunkOrThePersonOnTheEvent)
{
    ScopedPrompter prompter;
    EXPECT_EQ(JoinEvent::Join(Mode(ItemType::Bunk, camp_.Bunks[0], camp_.Act, 0), field_), Events::Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=? AND BunkID=?"), {field_, camp_.Bunks[0]}), 1);
    // In find mode the record is a person, so the ticket goes to stkt and not to btkt.
    EXPECT_EQ(JoinEvent::Join(Mode(ItemType::FindEvent, ann_, 0, 0), range_), Events::Outcome::Done);
    // The query reads the ticket's Level and not a number of rows: the ticket has 1 although Ann's
    // skill level is 3.
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM stkt WHERE EventID=? AND StaffID=?"), {range_, ann_}), 1);
    // Event 0 stands for no event chosen, and that is not treated as a failure.
    EXPECT_EQ(JoinEvent::Join(Mode(ItemType::Bunk, camp_.Bunks[0], camp_.Act, 0), 0), Events::Outcome::NothingToDo);
}

TEST_F(JoinEventTest, NewMakesTheEventWithTheTicketOrNothing)
{
    ScopedPrompter prompter;
    // Taken once, before the first New. The later checks all compare with events + 1, so an event
    // left behind by a skipped or refused New would show.
    const qint64 events = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
    EXPECT_EQ(JoinEvent::New(Mode(ItemType::Bunk, camp_.Bunks[1], camp_.Act, camp_.ActLoc)), JoinEvent::NewResult::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE BunkID=?"), {camp_.Bunks[1]}), 1);

    // A person who is not eligible (arrives later) is asked about first; "Skip" leaves no event.
    const qint64 away = Staff(QStringLiteral("Cy"), QStringLiteral("Cole"),
                              {{QStringLiteral("StartDate"), SQLDate(DateOfDay(10))}, {QStringLiteral("Dept1ID"), camp_.Dept}});
    const auto before = Snapshot();
    prompter->ExpectPrefix(QString(), 3);  // Skip
    EXPECT_EQ(JoinEvent::New(Mode(ItemType::Staff, away, 0, camp_.ActLoc)), JoinEvent::NewResult::Skipped);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events + 1);
    // Compares more than the number of events, so a change that leaves that number alone can still
    // be noticed.
    EXPECT_EQ(Snapshot(), before);

    // A person outside the user's department: no event either.
    LogIn(3, true, arts_);
    // The location is in Arts, the user's own department, but Ann is not, and that is enough to
    // turn it down.
    EXPECT_EQ(JoinEvent::New(Mode(ItemType::Staff, ann_, 0, paint_)), JoinEvent::NewResult::OutsideDept);
    // For a bunk there is no department of a person to look at; here the location's activity is
    // outside Arts.
    EXPECT_EQ(JoinEvent::New(Mode(ItemType::Bunk, camp_.Bunks[1], 0, camp_.ActLoc)), JoinEvent::NewResult::OutsideDept);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events + 1);
}

}  // namespace
