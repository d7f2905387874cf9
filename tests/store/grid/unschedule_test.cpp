// Unscheduling a bunk, staff member or camper from a cell's event: the ticket
// found and removed in one transaction, under the removal's own rules.

#include "model/tickets_fixture.h"

#include <functional>

namespace {

using namespace TicketsFixture;
using Events::Outcome;
using Events::TicketHolder;

// Adds no state of its own to TicketTest; the camp, the ticket helpers and the journal reader used
// below come from the fixture.
class UnscheduleTest : public TicketTest {};

// The table name is joined into the SQL text because a name cannot be bound as a parameter, so
// pass only literals. No row is filtered out, so hidden tickets count as well.
qint64 Tickets(const char* table) { return Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)); }

TEST_F(UnscheduleTest, EachHolderLosesItsTicketOnTheEvent)
{
    const qint64 arts = Dept(QStringLiteral("Arts"));
    // The first two events form the chain. The third stays outside it, for a ticket that removal
    // from the first event must not find.
    const qint64 event = EventOn(2, 1), next = EventOn(2, 2), other = EventOn(3, 1);
    Chain(event, next);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp_.Dept}});
    const qint64 bo = Staff(QStringLiteral("Bo"), QStringLiteral("Dee"), {{QStringLiteral("Dept1ID"), arts}});
    const qint64 kim = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp_.Bunks[0]);
    const qint64 lou = Camper(QStringLiteral("Lou"), QStringLiteral("Wu"), camp_.Bunks[0]);
    const qint64 zed = Camper(QStringLiteral("Zed"), QStringLiteral("Ox"), camp_.Bunks[0]);

    // The cases share one database and nothing is undone between them. Each therefore uses a
    // holder whose leftovers cannot matter: Kim keeps a ticket on the next event, so the chain
    // case takes Lou.
    const struct {
        const char* What;
        std::function<void()> Prepare;
        TicketHolder Holder;
        qint64 HolderID;
        bool FollowChain;
        qint64 DeptID;  // the user's
        bool Update;
        Outcome Expected;
        const char* Table;
        // Also the number of journal rows expected: 2 for Lou along the chain, 0 for each outcome
        // other than Done.
        qint64 Removed;  // tickets gone from the table
    } cases[] = {
        {"bunk", [&] { BunkTicket(event, camp_.Bunks[0]); }, TicketHolder::Bunk, camp_.Bunks[0], false, 0, true,
         Outcome::Done, "btkt", 1},
        {"staff member", [&] { StaffTicket(event, ann); }, TicketHolder::Staff, ann, false, camp_.Dept, true,
         Outcome::Done, "stkt", 1},
        {"staff member of another department", [&] { StaffTicket(event, bo); }, TicketHolder::Staff, bo, false,
         camp_.Dept, true, Outcome::OutsideDept, "stkt", 0},
        {"camper, this event only",
         [&] {
             CamperTicket(event, kim);
             CamperTicket(next, kim);
         },
         TicketHolder::Camper, kim, false, 0, true, Outcome::Done, "ctkt", 1},
        {"camper along the chain", [&] { CamperTicket(event, lou); CamperTicket(next, lou); }, TicketHolder::Camper,
         lou, true, 0, true, Outcome::Done, "ctkt", 2},
        {"camper with a hidden ticket only", [&] { CamperTicket(event, zed, true); }, TicketHolder::Camper, zed, false,
         0, true, Outcome::NothingToDo, "ctkt", 0},
        {"a ticket on another event only", [&] { BunkTicket(other, camp_.Bunks[1]); }, TicketHolder::Bunk,
         camp_.Bunks[1], false, 0, true, Outcome::NothingToDo, "btkt", 0},
        {"without the update right", [&] { BunkTicket(event, camp_.Bunks[1]); }, TicketHolder::Bunk, camp_.Bunks[1],
         false, 0, false, Outcome::Refused, "btkt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ScopedPrompter prompter;
        c.Prepare();
        // Both counts are taken after Prepare, so the tickets it adds belong to the starting point
        // and only the removal shows as a difference.
        const qint64 tickets = Tickets(c.Table);
        const size_t journal = LogRows().size();
        // The rights are narrowed only after Prepare and put back at the end of the pass, because
        // these globals outlive the loop body and the next Prepare should not run under them.
        Data::UserDeptID = c.DeptID;
        Data::UpdatePriv = c.Update;
        EXPECT_EQ(Events::Unschedule(event, c.Holder, c.HolderID, c.FollowChain), c.Expected);
        EXPECT_EQ(Tickets(c.Table), tickets - c.Removed);
        EXPECT_EQ(LogRows().size(), journal + size_t(c.Removed)) << "each removal journalled";
        Data::UserDeptID = 0;
        Data::UpdatePriv = true;
    }
}

TEST_F(UnscheduleTest, AFailureAlongTheChainLeavesEveryTicket)
{
    const qint64 event = EventOn(2, 1), next = EventOn(2, 2);
    Chain(event, next);
    const qint64 kim = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp_.Bunks[0]);
    CamperTicket(event, kim);
    CamperTicket(next, kim);
    const auto before = Snapshot();
    {
        // The database refuses only the delete of the next event's ticket. The first event's
        // ticket could be deleted on its own, so finding it afterwards shows that the chain is
        // removed whole or not at all.
        ServerRefusal refusal(QStringLiteral("BEFORE DELETE ON ctkt"), QStringLiteral("OLD.EventID = %1").arg(next));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        EXPECT_EQ(Events::Unschedule(event, TicketHolder::Camper, kim, true), Outcome::Failed);
    }
    // Compared once the refusal has gone out of scope. A full snapshot shows more than a ticket
    // count would.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
