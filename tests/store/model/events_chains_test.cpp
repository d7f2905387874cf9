// Continuation chains: the bunk-list score, finding the event that continues
// another, linking and unlinking with their journal entries, and the walks
// along a chain, also along links that loop back.

#include "model/chains_fixture.h"

#include "data/DateTexts.h"
#include "model/Events.h"

#include <gtest/gtest.h>

namespace {

using namespace ChainsFixture;
using EventsFixture::Camp;

// ---------------------------------------------------------------- scores

struct ScoreCase {
    const char* Name;
    // These numbers serve two tests: as plain bunk ids here in the list test, and as one-based
    // positions in the bunk array of the database test, so they must stay within 1 to 5.
    QList<qint64> First;
    QList<qint64> Other;
    // A whole percentage, rounded down: two shared bunks among three different ones give 200 / 3 =
    // 66, and one among three gives 33.
    qint64 Score;
};

// Both the list test and the database test run through this table, so each case also checks that
// the two ways of scoring agree. In the last case the second 2 counts as a hit among the two
// different bunks 1 and 2, hence 50.
const ScoreCase kScoreCases[] = {
    {"neither has bunks", {}, {}, 100},
    {"only the other has bunks", {}, {1}, 0},
    {"only the first has bunks", {1}, {}, 0},
    {"three against two of them", {1, 2, 3}, {1, 2}, 66},
    {"two against the other two of them", {1, 2}, {2, 3}, 33},
    {"one against the same one", {5}, {5}, 100},
    {"same bunks in another order", {2, 1}, {1, 2}, 100},
    {"nothing shared", {1, 2}, {3, 4}, 0},
    {"a bunk listed twice on the first event", {1, 1}, {1}, 100},
    // A repeated row of the other event finds its own first row in the map.
    {"a bunk listed twice on the other event", {1}, {2, 2}, 50},
};

TEST(BunkListScoreTest, ScoresTwoListsOfBunks)
{
    // EXPECT rather than ASSERT, so one wrong score does not hide the cases after it; the name
    // tells which case failed.
    for (const ScoreCase& c : kScoreCases)
        EXPECT_EQ(Events::BunkListScore(c.First, c.Other), c.Score) << c.Name;
}

class ChainsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the camp is written to the database it prepares. The
        // login then supplies the user and the update right, without which linking does nothing.
        DatabaseTest::SetUp();
        camp = EventsFixture::MakeCamp();
        EventsFixture::LogIn();
    }

    // The index counts from 0 while the periods' names count from 1: P(0) is the period named "1",
    // and P(2), the last one, is "3".
    qint64 P(int index) const { return camp.Periods[index]; }
    // Events made here share one activity-location and one type, so whether two of them match
    // depends only on day, period, bunks and the extra columns.
    qint64 At(qint64 day, int period, std::initializer_list<qint64> bunks = {}, const Data::ColumnValues& more = {})
    {
        return EventWithBunks(camp.ActLoc, camp.EType, day, P(period), bunks, more);
    }

    Camp camp;
};

TEST_F(ChainsTest, CompareBunkListsReadsTheBunkTicketsOfBothEvents)
{
    // Real bunks for the numbers 1 to 5 of the score table: number i is b[i - 1]. A case that uses
    // a higher number needs another bunk here.
    const qint64 b[] = {EventsFixture::Bunk(QStringLiteral("B1"), 11), EventsFixture::Bunk(QStringLiteral("B2"), 12),
                        EventsFixture::Bunk(QStringLiteral("B3"), 13), EventsFixture::Bunk(QStringLiteral("B4"), 14),
                        EventsFixture::Bunk(QStringLiteral("B5"), 15)};
    for (const ScoreCase& c : kScoreCases) {
        // A fresh pair for each case keeps the tickets of earlier cases out of the score, which is
        // read by event.
        const qint64 first = EventsFixture::Event(camp.ActLoc, camp.EType, 0, P(0));
        const qint64 other = EventsFixture::Event(camp.ActLoc, camp.EType, 0, P(1));
        // One ticket per list entry, so a bunk listed twice really has two ticket rows on the
        // event.
        for (qint64 i : c.First) EventsFixture::BunkTicket(first, b[i - 1]);
        for (qint64 i : c.Other) EventsFixture::BunkTicket(other, b[i - 1]);
        EXPECT_EQ(Events::CompareBunkLists(first, other), c.Score) << c.Name;
    }
}

// ---------------------------------------------------------------- adjacent periods

TEST_F(ChainsTest, FindsTheMatchingEventInTheAdjacentPeriodOfTheSameDay)
{
    // Neither event has bunks, and two empty bunk lists score 100, so these two match without any
    // tickets.
    const qint64 first = At(3, 0);
    const qint64 second = At(3, 1);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(first, false), second);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(second, true), first);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(first, true), 0) << "first period, no period-name cache filled";

    // Among several candidates the one with the same bunks, whatever comes first.
    const qint64 withCabin1 = At(4, 0, {camp.Bunks[0]});
    // Against Cabin 1 alone this candidate scores 0, the next one 50 (one bunk of two) and the
    // last 100. The best is made last, so taking the first row found would fail the test.
    At(4, 1, {camp.Bunks[1]});
    At(4, 1, {camp.Bunks[0], camp.Bunks[1]});
    const qint64 sameBunks = At(4, 1, {camp.Bunks[0]});
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(withCabin1, false), sameBunks);
}

TEST_F(ChainsTest, AnEventMatchesOnlyItsOwnLocationTypeHiddenStateAndBunks)
{
    const qint64 otherLoc = EventsFixture::ActLoc(camp.Act, QStringLiteral("Field"));
    const qint64 otherType = EventsFixture::EType(QStringLiteral("Free"));
    // The two events differ only in the hidden flag, and the search is tried in both directions,
    // so neither kind may continue into the other.
    const qint64 hidden = At(1, 0, {}, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 shown = At(1, 1);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(hidden, false), 0);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(shown, true), 0);

    const qint64 start = At(2, 0, {camp.Bunks[0]});
    // This event and the next each differ from the start in just one thing, the place or the type,
    // while the bunk is the same; a search that ignored either column would return one of them.
    EventWithBunks(otherLoc, camp.EType, 2, P(1), {camp.Bunks[0]});
    EventWithBunks(camp.ActLoc, otherType, 2, P(1), {camp.Bunks[0]});
    At(2, 1, {camp.Bunks[1]});  // same place, other bunk
    At(2, 1);                   // same place, no bunk
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(start, false), 0);
}

TEST_F(ChainsTest, TheLastPeriodContinuesIntoTheFirstPeriodOfTheNextDay)
{
    const qint64 evening = At(5, 2, {camp.Bunks[0]});
    const qint64 morning = At(6, 0, {camp.Bunks[0]});
    // The adjacent day is only searched once the first and last periods are known.
    Events::FirstPeriodID = 0;
    Events::LastPeriodID = 0;
    // The morning event already exists, so the 0 comes from the unknown period ids and not from a
    // missing match.
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(evening, false), 0);

    // Fills FirstPeriodID and LastPeriodID, which is all that changes between the failed search
    // above and the successful ones below.
    Events::UpdatePeriodNameCache();
    ASSERT_EQ(Events::FirstPeriodID, P(0));
    ASSERT_EQ(Events::LastPeriodID, P(2));
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(evening, false), morning);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(morning, true), evening);

    // From a middle period only the same day is searched.
    const qint64 middle = At(7, 1, {camp.Bunks[0]});
    // Same bunk on the next day, so it would be found if the search left the day from a period
    // other than the last.
    At(8, 0, {camp.Bunks[0]});
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(middle, false), 0);
    EXPECT_EQ(Events::FindAdjacentPeriodEvent(999999, false), 0) << "no such event";
}

// ---------------------------------------------------------------- linking

TEST_F(ChainsTest, ContinueAllLinksAChainOfThreeAndJournalsEachLink)
{
    const qint64 a = At(0, 0, {camp.Bunks[0]});
    const qint64 b = At(0, 1, {camp.Bunks[0]});
    const qint64 c = At(0, 2, {camp.Bunks[0]});
    EventsFixture::LogIn(7);

    // What the grid's "continue all" does: follow the returned ids until 0.
    std::vector<qint64> linked;
    // The call on a returns b, the call on b returns c, and the call on c returns 0, because
    // nothing follows the last period. That makes two ids from three calls.
    for (qint64 id = Events::SetEventContinues(a, true); id != 0; id = Events::SetEventContinues(id, true))
        linked.push_back(id);
    EXPECT_EQ(linked, (std::vector<qint64>{b, c}));
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), b);
    EXPECT_EQ(EventColumn(b, QStringLiteral("ChainEventID")), c);
    EXPECT_EQ(EventColumn(c, QStringLiteral("ChainEventID")), 0);
    EXPECT_EQ(EventColumn(a, QStringLiteral("UpdateBy")), 7);

    const auto log = PeopleFixture::LogRows();
    // Three calls but two rows: the call on c had no link to set or clear, so it wrote nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].RecordID, a);
    EXPECT_EQ(log[0].FN, kLogUpdate);
    EXPECT_EQ(log[0].Info, QStringLiteral("Event Continues to next Period; "));
    // The image is the row before the change, so it still shows no link; an undo needs the old
    // value, not the new one.
    EXPECT_TRUE(log[0].Image.contains(QStringLiteral("\"ChainEventID\":0"))) << log[0].Image.toStdString();
    EXPECT_EQ(log[1].RecordID, b);

    // Already linked to the right event: nothing written, a new run stops at once.
    EXPECT_EQ(Events::SetEventContinues(a, true), 0);
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), b);
    EXPECT_EQ(PeopleFixture::LogRows().size(), 2u);
}

TEST_F(ChainsTest, ContinuingAnEventWhoseBunksNoLongerMatchClearsItsLink)
{
    const qint64 a = At(0, 0, {camp.Bunks[0]});
    const qint64 b = At(0, 1, {camp.Bunks[1]});
    // The link is set directly, without a journal row, so the single entry expected below can only
    // come from the call under test.
    EventsFixture::Chain(a, b);

    // Although asked to continue, the call searches again, finds no event with the same bunks and
    // removes the stale link. The 0 also ends a "continue all" run here.
    EXPECT_EQ(Events::SetEventContinues(a, true), 0);
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), 0);
    EXPECT_EQ(EventLogTexts(), QStringList{QStringLiteral("Event does not Continue to next Period; ")});
}

TEST_F(ChainsTest, EndingTheContinuationChangesOnlyALinkedEvent)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    // b has no link, so there is nothing to end and no journal row may appear.
    EXPECT_EQ(Events::SetEventContinues(b, false), 0);
    EXPECT_TRUE(EventLogTexts().isEmpty());

    EventsFixture::Chain(a, b);
    EXPECT_EQ(Events::SetEventContinues(a, false), 0);
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), 0);
    EXPECT_EQ(EventLogTexts(), QStringList{QStringLiteral("Event does not Continue to next Period; ")});
}

TEST_F(ChainsTest, EndChainAlwaysSavesAndJournalsWithTheEventDescribedBeforeTheChange)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    EventsFixture::Chain(a, b);
    EventsFixture::LogIn(9);

    Events::EndChain(a);
    // This is where EndChain differs from SetEventContinues with false, which leaves an unlinked
    // event alone.
    Events::EndChain(b);  // no link: saved and journalled all the same
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), 0);
    EXPECT_EQ(EventColumn(b, QStringLiteral("UpdateBy")), 9);
    // Expected texts are built with the same day and period formatter as the program, so the test
    // does not depend on how a date is written.
    const QString a0 = QStringLiteral("ArcheryReg Range ") + Data::DayPeriodText(0, 0, QStringLiteral("1"));
    const QString b0 = QStringLiteral("ArcheryReg Range ") + Data::DayPeriodText(0, 0, QStringLiteral("2"));
    EXPECT_EQ(EventLogTexts(), (QStringList{QStringLiteral("Updated Event ") + a0 + QStringLiteral("; Event does not continue"),
                                            QStringLiteral("Updated Event ") + b0 + QStringLiteral("; Event does not continue")}));

    Events::EndChain(999999);  // no such event: nothing
    EXPECT_EQ(EventLogTexts().size(), 2);
}

TEST_F(ChainsTest, WithoutTheUpdateRightNothingIsLinkedOrUnlinked)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    const qint64 c = At(0, 2);
    // Gives the unlinking calls a real link to remove; otherwise they would change nothing even
    // with the right.
    EventsFixture::Chain(b, c);
    EventsFixture::LogIn(3, false);
    // Taken after the link is made, so any difference later comes from the refused calls.
    const QStringList before = GroupingImages();

    EXPECT_EQ(Events::SetEventContinues(a, true), 0);
    EXPECT_EQ(Events::SetEventContinues(b, false), 0);
    Events::EndChain(b);
    EXPECT_EQ(GroupingImages(), before);
    EXPECT_TRUE(PeopleFixture::LogRows().empty());

    Data::AdminPriv = true;  // the administrator's right alone does not do
    EXPECT_EQ(Events::SetEventContinues(a, true), 0);
    EXPECT_EQ(GroupingImages(), before);
    Data::UpdatePriv = true;
    // The same call now succeeds, which shows that the earlier zeros came from the missing right
    // and not from a missing match.
    EXPECT_EQ(Events::SetEventContinues(a, true), b);
}

TEST_F(ChainsTest, ARefusedSaveLeavesNeitherTheLinkNorItsJournalEntry)
{
    const qint64 a = At(0, 0);
    // Needed although its id is not checked: without an event to link to, no save would be tried
    // and the trigger would not fire.
    const qint64 b = At(0, 1);
    // Refuses only updates that change the link, so making the events and other saves are not
    // affected.
    ScopedTrigger trigger(QStringLiteral("chains_refuse_link"), QStringLiteral("BEFORE UPDATE"), QStringLiteral("event"),
                          QStringLiteral("NEW.ChainEventID <> OLD.ChainEventID"));
    ScopedPrompter prompter;
    // The failed save must be reported to the user by this one message.
    prompter->Expect(QStringLiteral("Unable to save record"), 1, kIconStop);

    EXPECT_EQ(Events::SetEventContinues(a, true), 0);
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), 0);
    EXPECT_TRUE(PeopleFixture::LogRows().empty());
    (void)b;
}

TEST_F(ChainsTest, ALinkMadeInsideACallersTransactionGoesWhenThatTransactionFails)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    {
        Data::Transaction outer;
        EXPECT_EQ(Events::SetEventContinues(a, true), b);
        // The inner work succeeded, so the loss seen below is due to the outer transaction being
        // rolled back when its scope ends.
        EXPECT_FALSE(outer.Failed());
        // left without Commit
    }
    EXPECT_EQ(EventColumn(a, QStringLiteral("ChainEventID")), 0);
    EXPECT_TRUE(PeopleFixture::LogRows().empty());
}

// ---------------------------------------------------------------- walking

TEST_F(ChainsTest, WalksAChainForwardAndBackward)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    const qint64 c = At(0, 2);
    const qint64 d = At(1, 0);
    const qint64 alone = At(2, 0);
    // Direct links need no matching bunks or neighbouring periods, so the walks are tested apart
    // from the search.
    EventsFixture::Chain(a, b);
    EventsFixture::Chain(b, c);
    EventsFixture::Chain(c, d);

    auto list = [](std::initializer_list<qint64> ids) {
        QStringList texts;
        for (qint64 id : ids) texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    };
    // The list starts with the event asked about, goes forward to the end, then backward from the
    // start: from c that is d, then b and a.
    EXPECT_EQ(Events::ChainEventIDList(c), list({c, d, b, a}));
    EXPECT_EQ(Events::ChainEventIDList(a), list({a, b, c, d}));
    EXPECT_EQ(Events::ChainEventIDList(alone), QString::number(alone));
    EXPECT_EQ(Events::GetChainEventID(b), c);
    EXPECT_EQ(Events::GetChainEventID(d), 0);
    // There is no stored backward link; the previous event is the one whose ChainEventID names b.
    EXPECT_EQ(Events::PreviousInChain(b), a);
    EXPECT_EQ(Events::PreviousInChain(a), 0);
    EXPECT_EQ(Events::EventChainLast(a), d);
    EXPECT_EQ(Events::EventChainLast(c), d);
    EXPECT_EQ(Events::EventChainLast(d), d);
    EXPECT_EQ(Events::EventChainLast(alone), alone);
}

TEST_F(ChainsTest, WalksEndOnLinksThatLoopBackOrLeadNowhere)
{
    const qint64 a = At(0, 0);
    const qint64 b = At(0, 1);
    const qint64 c = At(0, 2);
    const qint64 tail = At(1, 0);
    const qint64 self = At(1, 1);
    const qint64 broken = At(1, 2);
    EventsFixture::Chain(a, b);
    EventsFixture::Chain(b, c);
    EventsFixture::Chain(c, a);
    // Now a has two predecessors, c and tail, and a backward walk may find either.
    EventsFixture::Chain(tail, a);
    EventsFixture::Chain(self, self);
    EventsFixture::Chain(broken, 999999);

    // Every event of the circle once; the event that leads into it comes last
    // when its predecessor is the one the backward walk finds.
    const QStringList fromA = Events::ChainEventIDList(a).split(QLatin1Char(','));
    EXPECT_EQ(fromA.mid(0, 3), (QStringList{QString::number(a), QString::number(b), QString::number(c)}));
    // A set drops repeats, so equal sizes mean no id occurs twice, whether or not tail is in the
    // list.
    EXPECT_EQ(fromA.size(), QSet<QString>(fromA.begin(), fromA.end()).size()) << fromA.join(QLatin1Char(',')).toStdString();
    const QStringList fromTail = Events::ChainEventIDList(tail).split(QLatin1Char(','));
    // Forward from tail the walk meets a, b and c, then stops because c leads back to a, which it
    // has seen. Nothing leads to tail.
    EXPECT_EQ(fromTail, (QStringList{QString::number(tail), QString::number(a), QString::number(b), QString::number(c)}));
    EXPECT_EQ(Events::ChainEventIDList(self), QString::number(self));
    // An id named by a link is listed even though no such event exists; the walk ends there.
    EXPECT_EQ(Events::ChainEventIDList(broken), QString::number(broken) + QStringLiteral(",999999"));

    // The stored function ends too, on some event of the circle.
    for (qint64 start : {a, tail}) {
        const qint64 last = Events::EventChainLast(start);
        // Which event of the circle it stops on is left open; the test asks only that it ends and
        // stays inside.
        EXPECT_TRUE(last == a || last == b || last == c) << last;
    }
    EXPECT_EQ(Events::EventChainLast(self), self);
    EXPECT_EQ(Events::EventChainLast(broken), 999999);
}

}  // namespace
