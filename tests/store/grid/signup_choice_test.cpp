// The camper's sign-up choice of a period: what is offered, how full each
// event is, the ticket a move replaces, the requests, and when nothing is
// offered.

#include "model/tickets_fixture.h"

#include "grid/SignupChoice.h"

namespace {

using namespace TicketsFixture;
using CamperSignup::Loaded;

// Checks CamperSignup::LoadChoice, which fills a Choice with what one camper can sign up for in a
// period, or says why there is nothing to offer. SetUp makes a parent event type, a child type
// below it, a camper and an event of the camper's bunk with the parent type; the events to offer
// carry the child type. Load passes the camper and that bunk event, and the tests add events,
// tickets and requests before calling it.
class SignupChoiceTest : public TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        // The Description, not the name "Elective", begins the caption.
        parent = EType(QStringLiteral("Elective"), {{QStringLiteral("Description"), QStringLiteral("Electives")}});
        child = EType(QStringLiteral("Elec"), {{QStringLiteral("ParentETypeID"), parent}});
        kid = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp_.Bunks[0]);
        // The bunk's event of period 2 on day 1 carries the sign-up type.
        bunkEvent = EventOn(1, 2, parent);
        BunkTicket(bunkEvent, camp_.Bunks[0]);
    }
    // Periods are counted from 1 here and from 0 in camp_.Periods, so period 2 is Periods[1]. The
    // clicked event stays bunkEvent even when a test asks for another day or period.
    Loaded Load(CamperSignup::Choice& choice, qint64 day = 1, qint64 period = 2)
    {
        return CamperSignup::LoadChoice(kid, bunkEvent, day, camp_.Periods[period - 1], choice);
    }
    qint64 parent = 0, child = 0, kid = 0, bunkEvent = 0;
};

TEST_F(SignupChoiceTest, TheOfferedEventsTheirFillTheReplacedTicketAndTheRequests)
{
    const qint64 pool = ActLoc(camp_.Act, QStringLiteral("Pool"));
    // MinCampers, TargetCampers and MaxCampers appear in that order as "0/1/1". Lou's ticket below
    // then fills the only place, giving "1/1" and no room.
    const qint64 full = Event(pool, child, 1, camp_.Periods[1], {{QStringLiteral("MaxCampers"), 1},
                                                                   {QStringLiteral("MinCampers"), 0},
                                                                   {QStringLiteral("TargetCampers"), 1}});
    // Nobody has a ticket here, so the count is "0/5" and there is room.
    const qint64 open = EventOn(1, 2, child, {{QStringLiteral("MaxCampers"), 5}});
    BunkTicket(EventOn(1, 2, child), camp_.Bunks[1]);          // a bunk's own: not offered
    EventOn(1, 2, child, {{QStringLiteral("HiddenEvent"), 1}});  // hidden: not offered
    EventOn(1, 2);                                             // another type: not offered
    CamperTicket(full, Camper(QStringLiteral("Lou"), QStringLiteral("Wu"), camp_.Bunks[1]));
    const qint64 ticket = CamperTicket(bunkEvent, kid);
    // The requests are made with choice 2 before choice 1, so the expected order shows a sort. The
    // one with choice 0 is left out, and two of the three remain.
    for (const auto& [event, choice] : {std::pair{full, 2}, {open, 1}, {open, 0}})
        Make(ItemType::Request, {{QStringLiteral("EventID"), event},
                                 {QStringLiteral("CamperStaffID"), kid},
                                 {QStringLiteral("Choice"), choice}});

    CamperSignup::Choice choice;
    ASSERT_EQ(Load(choice), Loaded::Ready);
    EXPECT_TRUE(choice.Caption.startsWith(QStringLiteral("Electives   "))) << choice.Caption.toStdString();
    EXPECT_EQ(choice.CamperStaffID, kid);
    // Stops the test on another size, because the events are read by index below.
    ASSERT_EQ(choice.Events.size(), 2u);
    // By type, activity, then activity-location: "Pool" before "Range".
    EXPECT_EQ(choice.Events[0].EventID, full);
    // The name joins the activity and the event type without a space, then adds the
    // activity-location.
    EXPECT_EQ(choice.Events[0].Name, QStringLiteral("ArcheryElec Pool"));
    EXPECT_EQ(choice.Events[0].Limits, QStringLiteral("0/1/1"));
    EXPECT_EQ(choice.Events[0].Count, QStringLiteral("1/1"));
    EXPECT_FALSE(choice.Events[0].HasRoom);
    EXPECT_EQ(choice.Events[1].EventID, open);
    EXPECT_EQ(choice.Events[1].Count, QStringLiteral("0/5"));
    EXPECT_TRUE(choice.Events[1].HasRoom);
    // Kim's one visible ticket on the clicked event is the one a move would replace.
    EXPECT_EQ(choice.CtktToDelete, ticket);
    // Requests with a choice, by choice.
    ASSERT_EQ(choice.Requests.size(), 2u);
    EXPECT_EQ(choice.Requests[0].EventID, open);
    EXPECT_EQ(choice.Requests[0].Choice, QStringLiteral("1"));
    EXPECT_EQ(choice.Requests[0].Name, QStringLiteral("ArcheryElec Range"));
    EXPECT_EQ(choice.Requests[1].EventID, full);

    // Two visible tickets on the clicked event: none is replaced.
    CamperTicket(bunkEvent, kid);
    ASSERT_EQ(Load(choice), Loaded::Ready);
    // With two tickets it is not clear which to replace, so the ID is 0, while the choice itself
    // is still offered.
    EXPECT_EQ(choice.CtktToDelete, 0);
}

TEST_F(SignupChoiceTest, WhenNothingIsOffered)
{
    // The visible event that makes the last case Ready, and the case without the update right
    // differs from it in the right alone.
    EventOn(1, 2, child);
    EventOn(1, 3, child, {{QStringLiteral("HiddenEvent"), 1}});
    BunkTicket(EventOn(2, 1, parent, {{QStringLiteral("HiddenEvent"), 1}}), camp_.Bunks[0]);
    // Period 3 needs a visible event of the bunk; without it the case would end at NoSignupEvent
    // before the hidden child event mattered.
    BunkTicket(EventOn(1, 3, parent), camp_.Bunks[0]);
    const struct {
        const char* What;
        qint64 Day;
        qint64 Period;
        bool Update;
        Loaded Expected;
    } cases[] = {
        {"no event of the bunk in the period", 3, 1, true, Loaded::NoSignupEvent},
        {"only a hidden event of the bunk", 2, 1, true, Loaded::NoSignupEvent},
        {"no bunk event and no right: the bunk is told first", 3, 1, false, Loaded::NoSignupEvent},
        {"no update right", 1, 2, false, Loaded::NoRight},
        {"no visible sign-up event", 1, 3, true, Loaded::NoEvents},
        {"offered", 1, 2, true, Loaded::Ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A global setting that keeps its value from one case to the next, so each case sets it
        // before loading.
        Data::UpdatePriv = c.Update;
        CamperSignup::Choice choice;
        // Old contents show that LoadChoice empties the Choice when nothing is offered; a fresh
        // one would look the same either way.
        choice.Caption = QStringLiteral("an earlier camper's");
        EXPECT_EQ(Load(choice, c.Day, c.Period), c.Expected);
        if (c.Expected != Loaded::Ready) {
            EXPECT_TRUE(choice.Events.empty() && choice.Caption.isEmpty());
        }
    }
}

}  // namespace
