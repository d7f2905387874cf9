// Event groups: opening the group window, moving one event in or out with its
// journal entry, grouping around one event, and grouping all events with its
// progress, its cancel and its failures leaving every group as it was.

#include "model/chains_fixture.h"

#include "data/DateTexts.h"
#include "data/GuardedUpdate.h"
#include "model/Events.h"
#include "support/KeyStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using namespace ChainsFixture;

class GroupsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = EventsFixture::MakeCamp();
        EventsFixture::LogIn();
        const qint64 north = Area(QStringLiteral("North"));
        const qint64 south = Area(QStringLiteral("South"));
        rangeA = PlacedActLoc(camp.Act, QStringLiteral("Range A"), Loc(QStringLiteral("Range North"), north));
        rangeB = PlacedActLoc(camp.Act, QStringLiteral("Range B"), Loc(QStringLiteral("Range South"), south));
        bunk[0] = camp.Bunks[0];
        bunk[1] = camp.Bunks[1];
        for (int i = 2; i < 5; ++i) bunk[i] = EventsFixture::Bunk(QStringLiteral("Cabin %1").arg(i + 1), i + 1);
    }

    // An event of the camp's activity and type at Range A (North) with bunks by number 1..5.
    qint64 Ev(std::initializer_list<int> bunks, qint64 day = 0, const Data::ColumnValues& more = {},
              qint64 actLoc = 0, qint64 eType = 0)
    {
        const qint64 id = EventsFixture::Event(actLoc ? actLoc : rangeA, eType ? eType : camp.EType, day,
                                               camp.Periods[0], more);
        for (int b : bunks) EventsFixture::BunkTicket(id, bunk[b - 1]);
        return id;
    }

    QString Describe(const QString& place, qint64 day) const
    {
        return QStringLiteral("ArcheryReg ") + place + QLatin1Char(' ') + Data::DayPeriodText(day, 0, QStringLiteral("1"));
    }

    EventsFixture::Camp camp;
    qint64 rangeA = 0;
    qint64 rangeB = 0;
    qint64 bunk[5] = {};
};

// The journal texts per event, in the order written.
std::map<qint64, QStringList> LogByEvent()
{
    std::map<qint64, QStringList> texts;
    for (const auto& row : PeopleFixture::LogRows())
        if (row.ItemType == ItemType::Event) texts[row.RecordID] << row.Info.section(QLatin1Char(' '), 0, 0);
    return texts;
}

// ---------------------------------------------------------------- the group window

TEST_F(GroupsTest, EditEventGroupOpensTheWindowOnlyForAnEventInAGroup)
{
    std::vector<qint64> opened;
    const auto previous = Events::SetEventGroupOpener([&](qint64 group) { opened.push_back(group); });
    const qint64 group = Group();
    const qint64 grouped = Ev({}, 0, {{QStringLiteral("GroupID"), group}});
    const qint64 single = Ev({});

    Events::EditEventGroup(grouped);
    Events::EditEventGroup(999999);  // no such event: nothing at all
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This event is not in a group."), 1, kIconStop);
        Events::EditEventGroup(single);
    }
    EXPECT_EQ(opened, std::vector<qint64>{group});
    Events::SetEventGroupOpener(previous);
}

// ---------------------------------------------------------------- one event in or out

TEST_F(GroupsTest, RegroupAndUngroupStampAdvanceSeqAndJournalTheRowAsItWas)
{
    const qint64 first = Group();
    const qint64 second = Group();
    const qint64 event = Ev({1}, 2, {{QStringLiteral("GroupID"), first}});
    const qint64 seq = SeqOf(event);
    EventsFixture::LogIn(8);

    Events::RegroupEvent(event, second);
    EXPECT_EQ(GroupOf(event), second);
    EXPECT_EQ(SeqOf(event), seq + 1);
    EXPECT_EQ(EventColumn(event, QStringLiteral("UpdateBy")), 8);
    Events::UngroupEvent(event);
    Events::UngroupEvent(event);  // already in no group: written and journalled all the same
    Events::RegroupEvent(event, 0);
    EXPECT_EQ(GroupOf(event), 0);
    EXPECT_EQ(SeqOf(event), seq + 4);

    const auto log = PeopleFixture::LogRows();
    ASSERT_EQ(log.size(), 4u);
    const QString description = Describe(QStringLiteral("Range A"), 2);
    EXPECT_EQ(log[0].Info, QStringLiteral("Regroup Event ") + description);
    EXPECT_EQ(log[1].Info, QStringLiteral("Ungroup Event ") + description);
    EXPECT_EQ(log[3].Info, QStringLiteral("Regroup Event ") + description);
    EXPECT_EQ(log[0].FN, kLogUpdate);
    EXPECT_EQ(log[0].RecordID, event);
    EXPECT_TRUE(log[0].Image.contains(QStringLiteral("\"GroupID\":%1").arg(first))) << log[0].Image.toStdString();
    EXPECT_TRUE(log[1].Image.contains(QStringLiteral("\"GroupID\":%1").arg(second))) << log[1].Image.toStdString();

    EXPECT_EQ(Events::UngroupEvent(999999), Events::Outcome::NothingToDo);  // no such event
    EXPECT_EQ(PeopleFixture::LogRows().size(), 4u);
}

TEST_F(GroupsTest, ARefusedOrUnauthorisedGroupChangeLeavesRowAndJournalAsTheyWere)
{
    const qint64 group = Group();
    const qint64 other = Group();
    const qint64 event = Ev({1}, 0, {{QStringLiteral("GroupID"), group}});
    const QStringList before = GroupingImages();

    EventsFixture::LogIn(3, false);
    EXPECT_EQ(Events::UngroupEvent(event), Events::Outcome::Refused);
    EXPECT_EQ(Events::RegroupEvent(event, other), Events::Outcome::Refused);
    EXPECT_EQ(GroupingImages(), before);

    EventsFixture::LogIn();
    {
        ScopedTrigger trigger(QStringLiteral("groups_refuse_change"), QStringLiteral("BEFORE UPDATE"),
                              QStringLiteral("event"), QStringLiteral("NEW.GroupID <> OLD.GroupID"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        EXPECT_EQ(Events::UngroupEvent(event), Events::Outcome::Failed);
    }
    EXPECT_EQ(GroupingImages(), before);
    EXPECT_TRUE(PeopleFixture::LogRows().empty());
}

// Another user saves the event between the group change's read and its write
// (a second connection, through the seam before every guarded write): the
// change is refused, nothing of it is journalled, and the other user's values
// stay. On its own the routine tells the user after its transaction; inside a
// caller's transaction it tells nothing and the caller's work cannot commit.
TEST_F(GroupsTest, AGroupChangeOverAnotherUsersSaveIsRefusedAndTheirValuesStay)
{
    const qint64 mine = Group();
    const qint64 theirs = Group();
    const qint64 other = PeopleFixture::Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    const QString refusal = QStringLiteral("Cannot save this record because it has been changed by Olive Other");
    struct Case {
        const char* Name;
        std::function<Events::Outcome(qint64 event)> Change;
        bool InCallersTransaction;
    };
    const Case cases[] = {
        {"regroup", [&](qint64 e) { return Events::RegroupEvent(e, mine); }, false},
        {"ungroup", [&](qint64 e) { return Events::UngroupEvent(e); }, false},
        {"grouping around the event, journalled", [&](qint64 e) { return Events::AutoGroupEvent(e, mine, 75, true); },
         false},
        {"regroup inside the caller's transaction", [&](qint64 e) { return Events::RegroupEvent(e, mine); }, true},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A bunk of its own, so that no event of an earlier case joins the grouping.
        ++day;
        const qint64 event = Ev({int(day)}, day, {{QStringLiteral("GroupID"), theirs}});
        const qint64 seq = SeqOf(event);
        const size_t journal = PeopleFixture::LogRows().size();
        bool changed = false;
        Data::SetBeforeGuardedWriteHook([&](const QString& table, qint64 key) {
            if (changed || table != QLatin1String("event")) return;
            changed = true;
            TestDB::OpenSecondConnection()->Execute(
                QStringLiteral("UPDATE event SET GroupID=0, Notes='theirs', Seq=Seq+1, UpdateBy=? WHERE EventID=?"),
                {other, key});
        });
        {
            ScopedPrompter prompter;
            if (c.InCallersTransaction) {
                {
                    Data::Transaction outer;
                    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE egroup SET Locked=1, Seq=Seq+1 WHERE GroupID=?"), {mine}));
                    EXPECT_EQ(c.Change(event), Events::Outcome::ChangedMeanwhile);
                    EXPECT_TRUE(prompter->Seen().empty()) << "nothing is told inside the caller's transaction";
                    EXPECT_FALSE(outer.Commit());
                }
                EXPECT_EQ(Count(QStringLiteral("SELECT Locked FROM egroup WHERE GroupID=?"), {mine}), 0)
                    << "the caller's work rolled back";
                prompter->Expect(refusal, 1, kIconStop);
                Events::TellEventChangedMeanwhile(event);
            } else {
                prompter->Expect(refusal, 1, kIconStop);
                EXPECT_EQ(c.Change(event), Events::Outcome::ChangedMeanwhile);
            }
        }
        Data::SetBeforeGuardedWriteHook({});
        EXPECT_TRUE(changed);
        EXPECT_EQ(GroupOf(event), 0) << "the other user's group stays";
        EXPECT_EQ(Select(QStringLiteral("SELECT Notes FROM event WHERE EventID=?"), {event})
                      .Column(0)
                      .StringValue(),
                  QStringLiteral("theirs"));
        EXPECT_EQ(SeqOf(event), seq + 1) << "only the other user's save counted";
        EXPECT_EQ(PeopleFixture::LogRows().size(), journal) << "no journal entry of the refused change";
    }
}

// ---------------------------------------------------------------- grouping around one event

TEST_F(GroupsTest, AutoGroupEventTakesInEveryEventThatReachesTheMinimum)
{
    struct Case {
        qint64 Minimum;
        std::set<QString> Members;
    };
    const Case cases[] = {
        {0, {"seed", "75", "50", "100", "none", "hidden"}},
        {75, {"seed", "75", "100", "hidden"}},
        {100, {"seed", "100", "hidden"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // An activity of its own per case, since the whole season is searched.
        const qint64 act = EventsFixture::Act(QStringLiteral("Act%1").arg(++n));
        const qint64 place = PlacedActLoc(act, QStringLiteral("Place"), Loc(QStringLiteral("Loc%1").arg(n), 0));
        const qint64 otherType = EventsFixture::EType(QStringLiteral("Other%1").arg(n));
        std::map<QString, qint64> events{
            {"seed", Ev({1, 2, 3, 4}, 0, {}, place)},
            {"75", Ev({1, 2, 3}, 1, {}, place)},
            {"50", Ev({1, 2}, 2, {}, place)},
            {"100", Ev({4, 3, 2, 1}, 3, {}, place)},
            {"none", Ev({}, 4, {}, place)},
            {"hidden", Ev({1, 2, 3, 4}, 5, {{QStringLiteral("HiddenEvent"), 1}}, place)},
            {"other type", Ev({1, 2, 3, 4}, 0, {}, place, otherType)},
        };
        const qint64 group = Group();
        Events::AutoGroupEvent(events["seed"], group, c.Minimum, true);
        std::set<QString> members;
        for (const auto& [name, id] : events)
            if (GroupOf(id) == group) members.insert(name);
        EXPECT_EQ(members, c.Members) << "minimum " << c.Minimum;
    }
}

// A group around the seed with members that do not fit for each reason, and
// events outside it in another unlocked group and in a locked one.
struct MemberScene {
    qint64 Group = 0, Other = 0, Locked = 0;
    qint64 Seed = 0, OtherType = 0, OtherArea = 0, FewBunks = 0, Unplaced = 0, InOther = 0, InLocked = 0;
};

class AutoGroupEventMembers : public GroupsTest {
protected:
    MemberScene Make()
    {
        MemberScene s;
        s.Group = Group();
        s.Other = Group();
        s.Locked = Group(true);
        const qint64 otherType = EventsFixture::EType(QStringLiteral("Free"));
        const Data::ColumnValues inGroup{{QStringLiteral("GroupID"), s.Group}};
        s.Seed = Ev({1, 2}, 0, inGroup);
        s.OtherType = Ev({1, 2}, 1, inGroup, rangeA, otherType);
        s.OtherArea = Ev({1, 2}, 2, inGroup, rangeB);
        s.FewBunks = Ev({1}, 3, inGroup);
        s.Unplaced = Ev({1, 2}, 4, inGroup, camp.ActLoc);  // its location row is missing
        s.InOther = Ev({1, 2}, 5, {{QStringLiteral("GroupID"), s.Other}});
        s.InLocked = Ev({1, 2}, 6, {{QStringLiteral("GroupID"), s.Locked}});
        return s;
    }

    void ExpectGroups(const MemberScene& s)
    {
        EXPECT_EQ(GroupsOf({s.Seed, s.OtherType, s.OtherArea, s.FewBunks, s.Unplaced, s.InOther, s.InLocked}),
                  (std::vector<qint64>{s.Group, 0, s.Group, 0, s.Group, s.Group, s.Locked}));
    }
};

TEST_F(AutoGroupEventMembers, WithTheJournalEveryMoveIsJournalledAndStamped)
{
    const MemberScene s = Make();
    const qint64 seq = SeqOf(s.OtherArea);
    const qint64 seedSeq = SeqOf(s.Seed);
    Events::AutoGroupEvent(s.Seed, s.Group, 75, true);
    ExpectGroups(s);

    // The member in another area leaves in the member pass and comes back in the candidate pass.
    const auto log = LogByEvent();
    EXPECT_EQ(log, (std::map<qint64, QStringList>{{s.OtherType, {"Ungroup"}},
                                                  {s.OtherArea, {"Ungroup", "Regroup"}},
                                                  {s.FewBunks, {"Ungroup"}},
                                                  {s.InOther, {"Regroup"}}}));
    EXPECT_EQ(SeqOf(s.OtherArea), seq + 2);
    EXPECT_EQ(SeqOf(s.Seed), seedSeq);
}

TEST_F(AutoGroupEventMembers, WithoutTheJournalOnlyTheGroupIsWritten)
{
    const MemberScene s = Make();
    const qint64 seq = SeqOf(s.OtherArea);
    Events::AutoGroupEvent(s.Seed, s.Group, 75, false);
    ExpectGroups(s);
    EXPECT_TRUE(PeopleFixture::LogRows().empty());
    // Without the journal all the same every write moves the row's Seq, so an
    // editor opened before it cannot save over the new group.
    EXPECT_EQ(SeqOf(s.OtherArea), seq + 2);
    EXPECT_EQ(SeqOf(s.InOther), seq + 1);
}

TEST_F(AutoGroupEventMembers, ALockedGroupLosesMembersButGainsNoneOfItsOwn)
{
    const MemberScene s = Make();
    ASSERT_TRUE(TestDB::SetColumns(ItemType::EGroup, s.Group, {{QStringLiteral("Locked"), 1}}));
    const qint64 free = Ev({2, 1}, 7);
    Events::AutoGroupEvent(s.Seed, s.Group, 75, true);
    // Events still in a locked group are no candidates; the one in another area,
    // out after the member pass, is free again and comes back.
    EXPECT_EQ(GroupsOf({s.Seed, s.OtherType, s.OtherArea, s.FewBunks, s.Unplaced, s.InOther, s.InLocked, free}),
              (std::vector<qint64>{s.Group, 0, s.Group, 0, s.Group, s.Group, s.Locked, s.Group}));
    EXPECT_EQ(LogByEvent().count(s.Seed), 0u);
}

TEST_F(AutoGroupEventMembers, AFailureHalfWayLeavesEveryGroupAndTheJournalAsTheyWere)
{
    const MemberScene s = Make();
    const QStringList before = GroupingImages();
    // The candidate pass cannot take the event of the other group.
    ScopedTrigger trigger(QStringLiteral("groups_refuse_move"), QStringLiteral("BEFORE UPDATE"), QStringLiteral("event"),
                          QStringLiteral("OLD.EventID = ") + QString::number(s.InOther) +
                              QStringLiteral(" AND NEW.GroupID <> OLD.GroupID"));
    for (bool journal : {true, false}) {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        EXPECT_EQ(Events::AutoGroupEvent(s.Seed, s.Group, 75, journal), Events::Outcome::Failed);
        EXPECT_EQ(GroupingImages(), before) << "journal " << journal;
        EXPECT_TRUE(PeopleFixture::LogRows().empty());
    }
}

// ---------------------------------------------------------------- grouping all events

// A season to group: one seed group of four, a pair formed later by an event
// left over, and events that must keep what they have.
struct Season {
    qint64 S1 = 0, S2 = 0, S3 = 0, S4 = 0, T = 0, U = 0, V = 0, K = 0, W = 0, Z = 0, Alone = 0;
    qint64 Locked = 0, LockedEmpty = 0, Unlocked = 0, UnlockedEmpty = 0;
};

class AutoGroupAllTest : public GroupsTest {
protected:
    Season Make()
    {
        Season s;
        s.Locked = Group(true);
        s.LockedEmpty = Group(true);
        s.Unlocked = Group();
        s.UnlockedEmpty = Group();
        s.S1 = Ev({1, 2, 3, 4}, 0);
        s.S2 = Ev({1, 2, 3, 4}, 1);
        s.S3 = Ev({1, 2, 3}, 2);     // 75 against S1
        s.S4 = Ev({1, 2}, 3);        // 50 against S1, 66 against S3
        s.T = Ev({1, 2, 3, 5}, 4);   // 60 against S1, 75 against S3: not with them
        s.U = Ev({1, 2, 3, 5}, 5);   // ... but with T
        s.V = Ev({1, 2, 3, 4}, 6, {{QStringLiteral("GroupID"), s.Unlocked}});
        s.K = Ev({1, 2, 3, 4}, 7, {{QStringLiteral("GroupID"), s.Locked}});
        s.W = Ev({1, 2, 3, 4}, 8, {{QStringLiteral("GroupID"), 99999}});  // names no group
        s.Z = Ev({1, 2, 3, 4}, 9, {}, camp.ActLoc);                       // location row missing
        s.Alone = Ev({1}, 10, {}, rangeA, EventsFixture::EType(QStringLiteral("Solo")));
        return s;
    }

    std::vector<qint64> Groups(const Season& s)
    {
        return GroupsOf({s.S1, s.S2, s.S3, s.S4, s.T, s.U, s.V, s.K, s.W, s.Z, s.Alone});
    }
};

TEST_F(AutoGroupAllTest, GroupsAroundSeedsAndKeepsLockedAndUnknownGroups)
{
    const Season s = Make();
    const qint64 seq = SeqOf(s.S1);
    std::vector<qint64> progress;
    ScopedProgressHook hook([&](qint64 percent) {
        progress.push_back(percent);
        EXPECT_EQ(Events::AutoGroupProgress, percent);
        return true;
    });

    EXPECT_TRUE(Events::AutoGroupAll());

    const std::vector<qint64> groups = Groups(s);
    const qint64 first = groups[0];
    const qint64 second = groups[4];
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(groups, (std::vector<qint64>{first, first, first, 0, second, second, first, s.Locked, 99999, 0, 0}));
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM egroup WHERE GroupID IN (?,?,?)"),
                                   {s.LockedEmpty, s.Unlocked, s.UnlockedEmpty}),
              0);
    EXPECT_EQ(GroupCount(), 3);  // the locked group and the two new ones
    EXPECT_GT(SeqOf(s.S1), seq) << "a new group moves the event's Seq";
    EXPECT_TRUE(PeopleFixture::LogRows().empty());

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Events::AutoGroupProgress, -1);
}

TEST_F(AutoGroupAllTest, ACancelLeavesEveryGroupAsItWas)
{
    Make();
    const QStringList before = GroupingImages();
    int reports = 0;
    ScopedProgressHook hook([&](qint64 percent) { return ++reports < 3; });

    EXPECT_FALSE(Events::AutoGroupAll());
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(GroupingImages(), before);
    EXPECT_EQ(Events::AutoGroupProgress, -1);
}

TEST_F(AutoGroupAllTest, AFailureLeavesEveryGroupAsItWasAndTheProgressWhereItStopped)
{
    Make();
    const QStringList before = GroupingImages();
    ScopedTrigger trigger(QStringLiteral("groups_refuse_new"), QStringLiteral("BEFORE INSERT"), QStringLiteral("egroup"),
                          QStringLiteral("TRUE"));
    ScopedProgressHook hook([](qint64) { return true; });
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);

    EXPECT_FALSE(Events::AutoGroupAll());
    EXPECT_EQ(GroupingImages(), before);
    EXPECT_EQ(Events::AutoGroupProgress, 100);  // the groups are made once every seed is visited
}

// However many groups a run makes, it writes them with the same statements,
// and the groups take the server's keys in its step (a replicated server's).
TEST_F(AutoGroupAllTest, NewGroupsAreWrittenTogetherWithTheServersKeys)
{
    ScopedProgressHook hook([](qint64) { return true; });
    std::vector<std::pair<qint64, qint64>> pairs;  // the two events of bunk b alone, for each b
    auto addPairs = [&](int from, int to) {
        for (int b = from; b <= to; ++b) pairs.push_back({Ev({b}, 2 * b), Ev({b}, 2 * b + 1)});
    };
    auto run = [] {
        const quint64 before = PeopleFixture::RoundTrips();
        EXPECT_TRUE(Events::AutoGroupAll());
        return PeopleFixture::RoundTrips() - before;
    };
    auto expectPairsGrouped = [&] {
        std::set<qint64> groups;
        for (const auto& [first, second] : pairs) {
            EXPECT_GT(GroupOf(first), 0);
            EXPECT_EQ(GroupOf(first), GroupOf(second));
            groups.insert(GroupOf(first));
            EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM egroup WHERE GroupID=? AND Locked=0"),
                                           {GroupOf(first)}),
                      1);
        }
        EXPECT_EQ(groups.size(), pairs.size());
        EXPECT_EQ(GroupCount(), qint64(pairs.size()));
    };

    // Each count is of a second run: the first also prepares its statements.
    addPairs(1, 2);
    run();
    const quint64 twoGroups = run();
    expectPairsGrouped();

    addPairs(3, 5);
    run();
    quint64 fiveGroups = 0;
    {
        TestDB::ScopedKeyStep step(3, 2);
        fiveGroups = run();
    }
    expectPairsGrouped();
    EXPECT_EQ(fiveGroups, twoGroups);
}

TEST_F(AutoGroupAllTest, NothingToGroupOrNoRightMakesNoGroup)
{
    const qint64 locked = Group(true);
    Ev({1}, 0, {{QStringLiteral("GroupID"), locked}});
    Ev({1}, 1, {{QStringLiteral("GroupID"), locked}});
    int reports = 0;
    ScopedProgressHook hook([&](qint64) { return ++reports > 0; });

    Events::AutoGroupProgress = 5;
    EXPECT_TRUE(Events::AutoGroupAll());
    EXPECT_EQ(Events::AutoGroupProgress, -1);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(GroupCount(), 1);

    // A single free event: some percentage from 0 to 100, then the end as usual.
    const qint64 single = Ev({2}, 2);
    std::vector<qint64> progress;
    ScopedProgressHook hookOne([&](qint64 percent) {
        progress.push_back(percent);
        return true;
    });
    EXPECT_TRUE(Events::AutoGroupAll());
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_GE(progress[0], 0);
    EXPECT_LE(progress[0], 100);
    EXPECT_EQ(GroupOf(single), 0);
    EXPECT_EQ(Events::AutoGroupProgress, -1);

    Ev({2}, 3);
    EventsFixture::LogIn(3, false);
    const QStringList before = GroupingImages();
    EXPECT_FALSE(Events::AutoGroupAll());
    EXPECT_EQ(GroupingImages(), before);
}

// The grouping as sets of events, whatever keys the groups have.
std::set<std::set<qint64>> Partition()
{
    std::map<qint64, std::set<qint64>> groups;
    Data::RowSet rows = Select(QStringLiteral("SELECT GroupID, EventID FROM event WHERE GroupID<>0"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) groups[rows.Column(0).IntegerValue()].insert(rows.Column(1).IntegerValue());
    std::set<std::set<qint64>> partition;
    for (const auto& [group, events] : groups) partition.insert(events);
    return partition;
}

// Grouping all events one statement at a time, two bunk queries per comparison,
// visiting the free events by EventID; the grouping it reaches, with every
// change rolled back.
std::set<std::set<qint64>> GroupOneByOne()
{
    Data::Transaction transaction;
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event INNER JOIN egroup ON event.GroupID = egroup.GroupID SET "
                                                "event.GroupID = 0, event.Seq = event.Seq + 1 WHERE egroup.Locked=0")));
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM egroup WHERE `GroupID` NOT IN (SELECT `GroupID` FROM event)")));
    std::vector<qint64> visiting;
    std::map<qint64, int> state;
    for (Data::RowSet rows = Select(QStringLiteral("SELECT EventID FROM event WHERE GroupID=0 ORDER BY EventID"));
         !rows.AfterLastRow(); rows.MoveNext()) {
        visiting.push_back(rows.Column(0).IntegerValue());
        state[visiting.back()] = 0;
    }
    const QString from = QStringLiteral(
        " FROM ((event LEFT JOIN egroup ON event.GroupID = egroup.GroupID) INNER JOIN actloc ON event.ActLocID = "
        "actloc.ActLocID) INNER JOIN loc ON actloc.LocID = loc.LocID WHERE ");
    for (qint64 seed : visiting) {
        if (state[seed] != 0) continue;
        Data::RowSet event = Select(QStringLiteral("SELECT event.ActID, event.ETypeID") + from +
                                        QStringLiteral("EventID=?"),
                                    {seed});
        if (event.AfterLastRow()) continue;
        QVariantList members;
        QStringList marks;
        for (Data::RowSet rows = Select(QStringLiteral("SELECT event.EventID") + from +
                                            QStringLiteral("(Locked Is Null OR Locked<>1) AND event.ActID=? AND "
                                                           "event.ETypeID=?"),
                                        {event.Column(0).Value(), event.Column(1).Value()});
             !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 candidate = rows.Column(0).IntegerValue();
            if (Events::CompareBunkLists(seed, candidate) >= 75 && state.count(candidate) && state[candidate] == 0) {
                state[candidate] = -1;
                members << candidate;
                marks << QStringLiteral("?");
            }
        }
        if (members.size() < 2) continue;
        members.prepend(Data::NewRecord(ItemType::EGroup));
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE event SET GroupID=?, Seq=Seq+1 WHERE EventID IN (") +
                                         marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                     members));
    }
    return Partition();
}

TEST_F(AutoGroupAllTest, ReadingEverythingOnceGroupsAsComparingOneByOneDoes)
{
    // A season of random bunk lists over two activities and two types, some
    // events hidden, in locked or unlocked groups or without a location.
    std::mt19937 random(20240630);
    const qint64 act2 = EventsFixture::Act(QStringLiteral("Canoe"));
    const qint64 canoe = PlacedActLoc(act2, QStringLiteral("Dock"), Loc(QStringLiteral("Lake"), 0));
    const qint64 type2 = EventsFixture::EType(QStringLiteral("Free"));
    const qint64 locked = Group(true);
    const qint64 unlocked = Group();
    for (int i = 0; i < 80; ++i) {
        std::vector<int> bunks;
        for (int b = 1; b <= 5; ++b)
            if (random() % 3 != 0) bunks.push_back(b);
        if (random() % 10 == 0) bunks.push_back(bunks.empty() ? 1 : bunks.front());  // a repeated ticket
        Data::ColumnValues more;
        const unsigned kind = random() % 10;
        if (kind == 0) more.push_back({QStringLiteral("GroupID"), locked});
        if (kind == 1) more.push_back({QStringLiteral("GroupID"), unlocked});
        if (kind == 2) more.push_back({QStringLiteral("HiddenEvent"), 1});
        const qint64 place = kind == 3 ? camp.ActLoc : (random() % 2 ? canoe : rangeA);
        const qint64 id = EventsFixture::Event(place, random() % 2 ? type2 : camp.EType, i % 14, camp.Periods[i % 3], more);
        for (int b : bunks) EventsFixture::BunkTicket(id, bunk[b - 1]);
    }

    const auto expected = GroupOneByOne();
    ASSERT_GE(expected.size(), 5u);
    ScopedProgressHook hook([](qint64) { return true; });
    EXPECT_TRUE(Events::AutoGroupAll());
    EXPECT_EQ(Partition(), expected);
}

TEST_F(AutoGroupAllTest, WithoutAProgressDisplayTheRunEnds)
{
    const Season s = Make();
    const auto previous = InstallProgressDisplay(nullptr);
    EXPECT_TRUE(Events::AutoGroupAll());
    EXPECT_GT(GroupOf(s.S1), 0);
    EXPECT_EQ(Events::AutoGroupProgress, -1);
    InstallProgressDisplay(previous);
}

}  // namespace
