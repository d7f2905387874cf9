// Camper tickets: visible tickets only count, the overlay rule, continuation
// chains (cyclic ones included), event groups, and one transaction per add or
// remove.

#include "model/tickets_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using namespace TicketsFixture;

using Tickets = std::vector<CamperTicketRow>;

class CamperTicketTest : public TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        camper_ = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), camp_.Bunks[0]);
    }

    // Events a -> b -> c on day 3, periods 1 to 3.
    void MakeChain()
    {
        a_ = EventOn(3, 1);
        b_ = EventOn(3, 2);
        c_ = EventOn(3, 3);
        Chain(a_, b_);
        Chain(b_, c_);
    }

    qint64 camper_ = 0;
    qint64 a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(CamperTicketTest, OnlyVisibleTicketsAreFoundOrCountAsPresent)
{
    const qint64 event = EventOn(2, 1);
    const qint64 other = EventOn(2, 2);
    CamperTicket(event, camper_, true);
    CamperTicket(other, camper_);
    EXPECT_EQ(Events::FindCamperTicket(event, camper_), 0);

    // A hidden ticket does not keep another hidden one from being added.
    Events::AddCamperTicket(event, camper_, true, 0, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND Hidden=1"), {event}), 2);
    EXPECT_EQ(Events::FindCamperTicket(event, camper_), 0);

    const qint64 visible = CamperTicket(event, camper_);
    EXPECT_EQ(Events::FindCamperTicket(event, camper_), visible);
}

TEST_F(CamperTicketTest, ATicketCommittedMeanwhileIsFoundAfterTheCallerRead)
{
    const auto other = TestDB::OpenSecondConnection();
    for (const auto& [event, group] : {std::pair{EventOn(2, 1), false}, std::pair{EventOn(2, 2), true}}) {
        {
            // The caller's transaction has read the tickets before another
            // user commits the same one.
            Data::Transaction transaction;
            EXPECT_EQ(Events::FindCamperTicket(event, camper_), 0);
            other->Execute(
                QStringLiteral("INSERT INTO ctkt (EventID, CamperStaffID, Hidden, Choice, NoShow, AutoSched, "
                               "UpdateBy, UpdateDate, Seq) VALUES (?, ?, 0, 1, 0, 0, 0, NOW(), 0)"),
                {event, camper_});
            const Events::Outcome outcome = group ? Events::AddCamperToGroupEvents(event, camper_, false, 1, 0)
                                                  : Events::AddCamperTicket(event, camper_, false, 1, 0);
            EXPECT_EQ(outcome, Events::Outcome::NothingToDo) << group;
            EXPECT_TRUE(transaction.Commit());
        }
        EXPECT_EQ(
            Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {event, camper_}), 1)
            << group;
    }
}

TEST_F(CamperTicketTest, AddingGivesTheChainTheSameTicketWithCode70)
{
    MakeChain();
    CacheQuality(a_, 1);
    CacheQuality(c_, 1);

    Events::AddCamperTicket(a_, camper_, false, 2, Events::kAutoSchedByHand);

    EXPECT_EQ(CamperTickets(camper_), (Tickets{{a_, 0, 2, 0}, {b_, 0, 2, 70}, {c_, 0, 2, 70}}));
    EXPECT_FALSE(HasCachedQuality(a_));
    EXPECT_FALSE(HasCachedQuality(c_));
    EXPECT_TRUE(LogRows().empty()) << "additions keep no journal row";
    Data::RowSet rows = Select(QStringLiteral("SELECT UpdateBy FROM ctkt"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) EXPECT_EQ(rows.Column(0).IntegerValue(), 3);

    // Hidden tickets go along the chain hidden, with the caller's choice.
    const qint64 second = Camper(QStringLiteral("Di"), QStringLiteral("Second"), camp_.Bunks[1]);
    Events::AddCamperTicket(a_, second, true, 3, 102);
    EXPECT_EQ(CamperTickets(second), (Tickets{{a_, 1, 3, 102}, {b_, 1, 3, 70}, {c_, 1, 3, 70}}));
}

TEST_F(CamperTicketTest, AVisibleTicketOnTheWayStopsTheChain)
{
    MakeChain();
    // Already on a: nothing at all, b and c are not visited.
    const qint64 onA = CamperTicket(a_, camper_);
    Events::AddCamperTicket(a_, camper_, false, 0, 0);
    EXPECT_EQ(TicketEvents(camper_), (std::vector<qint64>{a_}));

    // Already on b: a gets its ticket, c is not visited.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ctkt WHERE CtktID=?"), {onA}));
    CamperTicket(b_, camper_);
    Events::AddCamperTicket(a_, camper_, false, 0, 0);
    EXPECT_EQ(TicketEvents(camper_), (std::vector<qint64>{a_, b_}));
}

TEST_F(CamperTicketTest, RemovingFollowsTheChainForwardOnly)
{
    MakeChain();
    const struct {
        const char* what;
        int from;  // 0 a, 1 b
        bool follow;
        std::vector<int> left;
    } cases[] = {
        {"a with the chain", 0, true, {}},
        {"a alone", 0, false, {1, 2}},
        {"b with the chain", 1, true, {0}},
    };
    const qint64 events[] = {a_, b_, c_};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ctkt")));
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM log")));
        qint64 tickets[3];
        for (int i = 0; i < 3; ++i) tickets[i] = CamperTicket(events[i], camper_);
        // The camper's hidden ticket beside the chain is no part of it.
        CamperTicket(c_, camper_, true);
        CacheQuality(events[c.from], 1);

        Events::RemoveCamperTicket(tickets[c.from], c.follow);

        std::vector<qint64> expected;
        for (int i : c.left) expected.push_back(events[i]);
        expected.push_back(c_);
        EXPECT_EQ(TicketEvents(camper_), expected);
        EXPECT_FALSE(HasCachedQuality(events[c.from]));
        // One journal row per ticket removed, each written while its row existed.
        const auto log = LogRows();
        ASSERT_EQ(log.size(), 3 - c.left.size());
        for (const auto& entry : log) {
            EXPECT_EQ(entry.FN, kLogDelete);
            EXPECT_EQ(entry.ItemType, ItemType::Ctkt);
            EXPECT_EQ(entry.Info, QStringLiteral("Removed Camper Cy from Event ArcheryReg Range"));
            EXPECT_FALSE(entry.Image.isEmpty());
        }
        EXPECT_EQ(log[0].RecordID, tickets[c.from]);
    }
}

TEST_F(CamperTicketTest, ACyclicChainEnds)
{
    MakeChain();
    Chain(c_, a_);
    Events::AddCamperTicket(b_, camper_, false, 1, 0);
    EXPECT_EQ(CamperTickets(camper_), (Tickets{{a_, 0, 1, 70}, {b_, 0, 1, 0}, {c_, 0, 1, 70}}));

    Events::RemoveCamperTicket(Events::FindCamperTicket(c_, camper_), true);
    EXPECT_TRUE(CamperTickets(camper_).empty());
    EXPECT_EQ(LogRows().size(), 3u);

    // Hidden tickets are never found again on the way round, so only the walk
    // itself can end there.
    Events::AddCamperTicket(a_, camper_, true, 0, 0);
    EXPECT_EQ(CamperTickets(camper_), (Tickets{{a_, 1, 0, 0}, {b_, 1, 0, 70}, {c_, 1, 0, 70}}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ctkt")));

    // An event that continues into itself.
    const qint64 self = EventOn(5, 1);
    Chain(self, self);
    Events::AddCamperTicket(self, camper_, true, 0, 0);
    EXPECT_EQ(TicketEvents(camper_), (std::vector<qint64>{self}));
    Events::AddCamperTicket(self, camper_, false, 0, 0);
    EXPECT_EQ(TicketEvents(camper_), (std::vector<qint64>{self, self}));
    Events::RemoveCamperTicket(Events::FindCamperTicket(self, camper_), true);
    EXPECT_EQ(CamperTickets(camper_), (Tickets{{self, 1, 0, 0}})) << "the hidden ticket stays";
}

// In one day and period a camper is on ordinary events or on overlay events;
// the overlay event wins, and only visible tickets on visible events count.
TEST_F(CamperTicketTest, OverlayAndOrdinaryEvents)
{
    // Day 3, period 1: two ordinary events (the first continues into period 2),
    // an ordinary event that is hidden, two overlay events, one of them hidden.
    const qint64 ordinary = EventOn(3, 1);
    const qint64 continued = EventOn(3, 2);
    Chain(ordinary, continued);
    const qint64 ordinary2 = EventOn(3, 1);
    const qint64 hiddenOrdinary = EventOn(3, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 overlay = EventOn(3, 1, camp_.OverlayEType);
    const qint64 hiddenOverlay = EventOn(3, 1, camp_.OverlayEType, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 elsewhen = EventOn(4, 1);  // another day: never touched

    struct Held {
        qint64 event;
        bool hidden;
    };
    const struct {
        const char* what;
        std::vector<Held> held;
        qint64 target;
        std::vector<qint64> after;  // events of the camper's tickets afterwards
    } cases[] = {
        {"overlay removes visible ordinary tickets with their continuation",
         {{ordinary, false}, {continued, false}, {elsewhen, false}},
         overlay,
         {elsewhen, overlay}},
        {"overlay keeps hidden tickets and tickets on hidden events",
         {{ordinary2, true}, {hiddenOrdinary, false}},
         overlay,
         {ordinary2, hiddenOrdinary, overlay}},
        {"overlay beside another overlay", {{hiddenOverlay, false}}, overlay, {overlay, hiddenOverlay}},
        {"a visible overlay ticket keeps the camper off ordinary events and their chain",
         {{overlay, false}},
         ordinary,
         {overlay}},
        {"a hidden overlay ticket does not", {{overlay, true}}, ordinary, {ordinary, continued, overlay}},
        {"a ticket on a hidden overlay event does not", {{hiddenOverlay, false}}, ordinary2, {ordinary2, hiddenOverlay}},
        {"two ordinary events at one time", {{ordinary2, false}}, ordinary, {ordinary, continued, ordinary2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ctkt")));
        for (const Held& h : c.held) CamperTicket(h.event, camper_, h.hidden);
        Events::AddCamperTicket(c.target, camper_, false, 0, 0);
        std::vector<qint64> expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TicketEvents(camper_), expected);
    }
    // The removals of the overlay rule are journalled like any removal.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE ItemType=? AND FN=?"), {ItemType::Ctkt, kLogDelete}), 2);
}

TEST_F(CamperTicketTest, GroupEventsInsideTheDayRange)
{
    const qint64 group = Make(ItemType::EGroup, {});
    const Data::ColumnValues inGroup{{QStringLiteral("GroupID"), group}};
    const qint64 first = EventOn(1, 1, 0, inGroup);
    const qint64 second = EventOn(2, 1, 0, inGroup);
    const qint64 continued = EventOn(2, 2);
    Chain(second, continued);
    const qint64 outside = EventOn(10, 1, 0, inGroup);
    Data::DayBegin = 0;
    Data::DayEnd = 5;

    // Asked for the event outside the range, which gets nothing itself.
    Events::AddCamperToGroupEvents(outside, camper_, false, 1, 102);

    const Tickets tickets = CamperTickets(camper_);
    ASSERT_EQ(tickets.size(), 3u);
    EXPECT_EQ(tickets[0].EventID, first);
    EXPECT_EQ(tickets[1].EventID, second);
    EXPECT_EQ(tickets[2], (CamperTicketRow{continued, 0, 1, 70}));
    // One of the group's events carries the caller's code, the other the group's.
    std::vector<qint64> codes{tickets[0].AutoSched, tickets[1].AutoSched};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<qint64>{60, 102}));

    // The visited event carries the caller's code, also when it is not the
    // group's first; the others carry the group's.
    const qint64 visitor = Camper(QStringLiteral("Vi"), QStringLiteral("Visitor"), camp_.Bunks[1]);
    Events::AddCamperToGroupEvents(second, visitor, false, 2, 102);
    EXPECT_EQ(CamperTickets(visitor), (Tickets{{first, 0, 2, 60}, {second, 0, 2, 102}, {continued, 0, 2, 70}}));

    // An event in no group gets the ticket alone, with the caller's code.
    const qint64 single = EventOn(3, 1);
    const qint64 other = Camper(QStringLiteral("Di"), QStringLiteral("Second"), camp_.Bunks[1]);
    Events::AddCamperToGroupEvents(single, other, false, 0, 80);
    EXPECT_EQ(CamperTickets(other), (Tickets{{single, 0, 0, 80}}));
}

// An add or a remove is one transaction with the overlay removals and the
// chain: a failure anywhere leaves every row and the journal as they were,
// and the user sees the one message of the SQL routine that failed.
TEST_F(CamperTicketTest, AFailureAnywhereUndoesTheWholeAddOrRemove)
{
    MakeChain();
    const qint64 overlay = EventOn(3, 1, camp_.OverlayEType);
    const qint64 ordinary = EventOn(3, 1);
    const qint64 onOrdinary = CamperTicket(ordinary, camper_);
    const qint64 other = Camper(QStringLiteral("Di"), QStringLiteral("Second"), camp_.Bunks[1]);
    qint64 chainTickets[3];
    const qint64 events[] = {a_, b_, c_};
    for (int i = 0; i < 3; ++i) chainTickets[i] = CamperTicket(events[i], other);
    Q_UNUSED(onOrdinary);
    const qint64 partner = EventOn(2, 1);
    const qint64 free = Camper(QStringLiteral("Ed"), QStringLiteral("Free"), camp_.Bunks[0]);

    const struct {
        const char* what;
        QString timing, condition, message;
        std::function<void()> write;
    } cases[] = {
        {"the overlay ticket cannot be saved after the removals", QStringLiteral("BEFORE UPDATE ON ctkt"),
         QStringLiteral("NEW.EventID=%1").arg(overlay), QStringLiteral("Unable to save record"),
         [&] { Events::AddCamperTicket(overlay, camper_, false, 0, 0); }},
        {"the last ticket of the chain cannot be saved", QStringLiteral("BEFORE UPDATE ON ctkt"),
         QStringLiteral("NEW.EventID=%1").arg(c_), QStringLiteral("Unable to save record"),
         [&] { Events::AddCamperTicket(a_, camper_, false, 0, 0); }},
        {"a ticket of the chain cannot be removed", QStringLiteral("BEFORE DELETE ON ctkt"),
         QStringLiteral("OLD.EventID=%1").arg(c_), QStringLiteral("Database error"),
         [&] { Events::RemoveCamperTicket(chainTickets[0], true); }},
        {"a group's second event cannot be saved", QStringLiteral("BEFORE UPDATE ON ctkt"),
         QStringLiteral("NEW.EventID=%1").arg(b_), QStringLiteral("Unable to save record"),
         [&] {
             // A group at two times, asked for by a camper free at both.
             ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, a_, {{QStringLiteral("GroupID"), 77}}));
             ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, partner, {{QStringLiteral("GroupID"), 77}}));
             Data::DayBegin = 0;
             Data::DayEnd = 5;
             Events::AddCamperToGroupEvents(partner, free, false, 0, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot();
        {
            ServerRefusal refusal(c.timing, c.condition);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(c.message, 1, kIconStop);
            c.write();
        }
        EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace
