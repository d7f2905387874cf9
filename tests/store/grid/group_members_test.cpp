// The event group window's data: its members in order, the lock saved with its
// journal entry under the Seq guard, and events taken out of the group or moved
// into a new one, each action in one transaction.

#include "model/tickets_fixture.h"

#include "data/GuardedUpdate.h"
#include "grid/GroupMembers.h"

#include <functional>

namespace {

using namespace TicketsFixture;
using Events::Outcome;
using PeopleFixture::LogRow;
using PeopleFixture::RoundTrips;

// Tests the GroupMembers functions on one event group that SetUp makes unlocked and without
// members; Member() then puts events into it. Reading is checked for order, texts and number of
// round trips, saving the lock for its Seq guard and journal, and moving events for being whole or
// undone. A save needs the Seq from the last read or save, because each success raises it by one.
// The failing paths compare a Snapshot from before the call with one from after it.
class GroupMembersTest : public TicketTest {
protected:
    void SetUp() override
    {
        // The base comes first: the period names and the new group both need the database it
        // prepares.
        TicketTest::SetUp();
        Events::RefillPeriodNameCache();
        group_ = Make(ItemType::EGroup, {{QStringLiteral("Locked"), 0}});
    }
    qint64 GroupOf(qint64 eventId)
    {
        // Count() serves here to read a single number; 0 means the event is in no group.
        return Count(QStringLiteral("SELECT GroupID FROM event WHERE EventID=?"), {eventId});
    }
    qint64 Member(qint64 actLocId, qint64 eTypeId, qint64 day, int period, const Data::ColumnValues& more = {})
    {
        // The group goes in first and the caller's columns are appended, so a test can add
        // HiddenEvent without naming the group. The period counts from 1, as in EventOn.
        Data::ColumnValues values{{QStringLiteral("GroupID"), group_}};
        values.insert(values.end(), more.begin(), more.end());
        return Event(actLocId, eTypeId, day, camp_.Periods[period - 1], values);
    }
    qint64 group_ = 0;
};

TEST_F(GroupMembersTest, MembersOfEveryDayInOrderWithHiddenMarked)
{
    const qint64 lake = ActLoc(Act(QStringLiteral("Canoe"), camp_.Dept), QStringLiteral("Lake"));
    // The members are made in another order than the one expected, so a list sorted by EventID
    // would fail.
    const qint64 canoe = Member(lake, camp_.EType, 3, 1);
    const qint64 untyped = Member(camp_.ActLoc, 0, 40, 2);
    const qint64 late = Member(camp_.ActLoc, camp_.EType, 1, 3, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 early = Member(camp_.ActLoc, camp_.EType, 1, 1);
    EventOn(1, 2);  // in no group

    // A group of one member sets the allowance of round trips for the larger group.
    const qint64 single = Make(ItemType::EGroup, {{QStringLiteral("Locked"), 0}});
    EventOn(5, 1, 0, {{QStringLiteral("GroupID"), single}});
    quint64 before = RoundTrips();
    ASSERT_EQ(GroupMembers::Members(single)->size(), 1u);
    const quint64 forOne = RoundTrips() - before;
    before = RoundTrips();
    const std::vector<GroupMembers::Member> members = GroupMembers::Members(group_).value();
    // Four members may cost no more round trips than one did, so a query for each member would
    // fail here.
    EXPECT_LE(RoundTrips() - before, forOne) << "the round trips do not grow with the members";
    ASSERT_EQ(members.size(), 4u);
    // The event without a type comes first although its day 40 is the latest. Then day 1 follows
    // with period 1 before period 3, and the lake's event on day 3 is last.
    const qint64 order[] = {untyped, early, late, canoe};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(members[i].EventID, order[i]) << i;
        QString expected = Events::EventDescription(order[i], 1, true, true);
        if (order[i] == late) expected += QStringLiteral(" (Hidden)");
        EXPECT_EQ(members[i].Text, expected) << i;
    }
}

TEST_F(GroupMembersTest, SaveLockJournalsAndIsGuardedBySeq)
{
    const GroupMembers::GroupRead read = GroupMembers::ReadGroup(group_).value();
    ASSERT_TRUE(read.Found);
    EXPECT_FALSE(read.Row.Locked);

    const GroupMembers::Saved saved = GroupMembers::SaveLock(group_, read.Row.Seq, true);
    ASSERT_EQ(saved.Result, GroupMembers::SaveResult::Saved);
    // The caller gets the raised Seq back and can save again without another read.
    EXPECT_EQ(saved.NewSeq, read.Row.Seq + 1);
    const GroupMembers::GroupRead after = GroupMembers::ReadGroup(group_).value();
    EXPECT_TRUE(after.Row.Locked);
    EXPECT_EQ(after.Row.Seq, saved.NewSeq);
    EXPECT_EQ(after.Row.UpdateBy, 3);
    ASSERT_EQ(LogRows().size(), 1u);
    EXPECT_EQ(LogRows().back().Info, QStringLiteral("Updated Event Group; Locked: Yes"));
    EXPECT_EQ(LogRows().back().ItemType, ItemType::EGroup);

    // Flipped back and forth: still saved, with the bare text.
    ASSERT_EQ(GroupMembers::SaveLock(group_, saved.NewSeq, true).Result, GroupMembers::SaveResult::Saved);
    EXPECT_EQ(LogRows().back().Info, QStringLiteral("Updated Event Group"));

    // A stale Seq, and a second connection's save between the read and the write.
    const auto before = Snapshot();
    EXPECT_EQ(GroupMembers::SaveLock(group_, saved.NewSeq, false).Result, GroupMembers::SaveResult::ChangedMeanwhile);
    // If the first read gave Seq 5, the first save made it 6, which is NewSeq, and the second made
    // it 7. So NewSeq is stale by now, and the current value is one more.
    const qint64 current = saved.NewSeq + 1;
    // The hook runs just before the guarded write, so the second connection raises Seq after the
    // caller's value was taken. The Seq passed in is right at the start of the call and wrong by
    // the time of the write.
    Data::SetBeforeGuardedWriteHook([&](const QString& table, qint64 key) {
        if (table != QLatin1String("egroup")) return;
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE egroup SET Seq=Seq+1, UpdateBy=1 WHERE GroupID=?"), {key});
    });
    EXPECT_EQ(GroupMembers::SaveLock(group_, current, false).Result, GroupMembers::SaveResult::ChangedMeanwhile);
    // Removed at once, or it would also run in later guarded writes to egroup.
    Data::SetBeforeGuardedWriteHook({});
    EXPECT_EQ(Snapshot(), before) << "no journal row is left behind";
    // Both refused saves asked for unlocked, so a lock that is still set shows that neither got
    // through.
    EXPECT_TRUE(GroupMembers::ReadGroup(group_)->Row.Locked);
    EXPECT_TRUE(GroupMembers::ChangedMeanwhileText(group_).startsWith(
        QStringLiteral("Cannot save this record because it has been changed by ")));

    // A group that is gone loads nothing and refuses the save.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM egroup WHERE GroupID=?"), {group_}));
    EXPECT_FALSE(GroupMembers::ReadGroup(group_)->Found);
    // Seq allows for the raise by the second connection, so only the missing row is left as a
    // reason, and that is told apart from a changed one.
    EXPECT_EQ(GroupMembers::SaveLock(group_, current + 1, true).Result, GroupMembers::SaveResult::Gone);

    LogIn(3, false);
    // The group is already gone at this point, yet the answer is Refused and not Gone, so the user
    // is turned away before the row matters.
    EXPECT_EQ(GroupMembers::SaveLock(group_, 0, true).Result, GroupMembers::SaveResult::Refused);
}

TEST_F(GroupMembersTest, UngroupAndRegroupJournalEachEvent)
{
    const qint64 a = Member(camp_.ActLoc, camp_.EType, 1, 1), b = Member(camp_.ActLoc, camp_.EType, 2, 1),
                 c = Member(camp_.ActLoc, camp_.EType, 3, 1), d = Member(camp_.ActLoc, camp_.EType, 4, 1);

    const GroupMembers::Moved out = GroupMembers::UngroupEvents({a, b});
    EXPECT_EQ(out.Result, Outcome::Done);
    EXPECT_EQ(GroupOf(a), 0);
    EXPECT_EQ(GroupOf(b), 0);
    std::vector<LogRow> log = LogRows();
    // One journal entry for each event, in the order the events were passed: the second belongs to
    // b.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].Info.startsWith(QStringLiteral("Ungroup Event "))) << log[0].Info.toStdString();
    EXPECT_EQ(log[1].RecordID, b);

    const qint64 groups = Count(QStringLiteral("SELECT COUNT(*) FROM egroup"));
    const GroupMembers::Moved moved = GroupMembers::RegroupEvents({c, d});
    EXPECT_EQ(moved.Result, Outcome::Done);
    // Both events share one new group; a group for each would raise the count by two.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), groups + 1);
    EXPECT_NE(moved.NewGroupID, group_);
    EXPECT_EQ(GroupOf(c), moved.NewGroupID);
    EXPECT_EQ(GroupOf(d), moved.NewGroupID);
    log = LogRows();
    // The journal keeps growing: two entries from the ungrouping and two from the regrouping, so
    // index 3 is the last of them.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[3].Info.startsWith(QStringLiteral("Regroup Event "))) << log[3].Info.toStdString();
    EXPECT_EQ(GroupMembers::Members(group_)->size(), 0u) << "the group row stays, empty";
}

TEST_F(GroupMembersTest, AFailedMoveLeavesTheGroupsAsTheyWere)
{
    ScopedPrompter prompter;
    const qint64 a = Member(camp_.ActLoc, camp_.EType, 1, 1), b = Member(camp_.ActLoc, camp_.EType, 2, 1);
    const auto before = Snapshot();
    const qint64 groups = Count(QStringLiteral("SELECT COUNT(*) FROM egroup"));
    {
        // Only the update of b is refused. As a comes first in the list, it shows whether a move
        // already made is taken back.
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON event"), QStringLiteral("OLD.EventID=") + QString::number(b));
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(GroupMembers::RegroupEvents({a, b}).Result, Outcome::Failed);
        // Each call is given its own expected message, so one failure may not be reported twice.
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(GroupMembers::UngroupEvents({a, b}).Result, Outcome::Failed);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), groups) << "the new group went with the rollback";
    EXPECT_EQ(GroupOf(a), group_);
    {
        // A new group that cannot be made stops the Regroup before any move.
        ServerRefusal refusal(QStringLiteral("BEFORE INSERT ON egroup"));
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(GroupMembers::RegroupEvents({a}).Result, Outcome::Failed);
    }
    EXPECT_EQ(GroupOf(a), group_);
    EXPECT_EQ(Snapshot(), before);
}

// A move whose transaction cannot start (the connection lost just then) moves
// nothing and is told once, by the failed start.
TEST_F(GroupMembersTest, AMoveWhoseTransactionCannotStartMovesNothing)
{
    const qint64 a = Member(camp_.ActLoc, camp_.EType, 1, 1), b = Member(camp_.ActLoc, camp_.EType, 2, 1);
    const auto before = Snapshot();
    const qint64 groups = Count(QStringLiteral("SELECT COUNT(*) FROM egroup"));
    // Both moves go through the same checks, as each must leave events, groups and journal alone
    // when it cannot begin.
    const struct {
        const char* name;
        std::function<GroupMembers::Moved()> run;
    } cases[] = {
        {"ungroup", [&] { return GroupMembers::UngroupEvents({a, b}); }},
        {"regroup", [&] { return GroupMembers::RegroupEvents({a, b}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
            // The second connection ends the one under test on the server, so the loss shows only
            // when that one is next used. ThreadID is read again in each turn, because a new
            // connection has a new ID.
            TestDB::OpenSecondConnection()->Execute(QStringLiteral("KILL ?"), {Data::DB->ThreadID()});
            EXPECT_EQ(c.run().Result, Outcome::Failed);
        }
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), groups);
        EXPECT_EQ(GroupOf(a), group_);
        EXPECT_EQ(GroupOf(b), group_);
    }
}

}  // namespace
