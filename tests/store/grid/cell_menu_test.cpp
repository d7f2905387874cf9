// What the grid's contextual menu reads of a cell's event and the records
// around it.

#include "model/tickets_fixture.h"

#include "grid/CellMenu.h"

namespace {

using namespace TicketsFixture;

class CellMenuTest : public TicketTest {};

// Reduces the people to their ids in the given order. A missing result and an empty one both
// become an empty list, so a test that must tell them apart has to check the optional itself.
std::vector<qint64> Ids(const std::optional<std::vector<CellMenu::Person>>& people)
{
    std::vector<qint64> ids;
    if (people)
        for (const CellMenu::Person& p : *people) ids.push_back(p.StaffID);
    return ids;
}

TEST_F(CellMenuTest, TheEventsTypeActivityLocationAndBunks)
{
    const qint64 event = EventOn(2, 1);
    const qint64 untyped = Event(camp_.ActLoc, 0, 2, camp_.Periods[1]);
    // The second bunk gets its ticket first, so a list in order of ticket creation would fail the
    // display order check below.
    BunkTicket(event, camp_.Bunks[1]);
    BunkTicket(event, camp_.Bunks[0]);

    const auto type = CellMenu::TypeOfEvent(event);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->ETypeID, camp_.EType);
    EXPECT_EQ(type->Description, QStringLiteral("Regular"));
    // An event without a type and ids that are no event, 0 and -2, all give a present result with
    // ETypeID 0. The caller tests the id and not the optional.
    for (const qint64 none : {untyped, qint64(0), qint64(-2)}) EXPECT_EQ(CellMenu::TypeOfEvent(none)->ETypeID, 0);

    const auto actLoc = CellMenu::ActLocOfEvent(event);
    ASSERT_TRUE(actLoc);
    EXPECT_EQ(actLoc->ID, camp_.ActLoc);
    EXPECT_EQ(actLoc->Name, QStringLiteral("Archery Range"));
    EXPECT_EQ(CellMenu::ActLocOfEvent(0)->ID, 0);

    EXPECT_EQ(CellMenu::BunkTicketCount(event), 2);
    EXPECT_EQ(CellMenu::BunkTicketCount(untyped), 0);
    const auto bunks = CellMenu::BunksOfEvent(event);
    ASSERT_TRUE(bunks);
    // Stops the test unless there are exactly two bunks, because the lines below index both.
    ASSERT_EQ(bunks->size(), 2u);
    EXPECT_EQ((*bunks)[0].ID, camp_.Bunks[0]) << "in display order";
    EXPECT_EQ((*bunks)[0].Name, QStringLiteral("Cabin 1"));
    EXPECT_EQ((*bunks)[1].ID, camp_.Bunks[1]);
}

TEST_F(CellMenuTest, StaffOfABunkAndOfAnEventAndThePeopleToShow)
{
    const qint64 bunk = camp_.Bunks[0];
    // Zed is made before Amy and shares her last name, so the first name has to decide between
    // them; Bob Cole follows by last name.
    const qint64 zed = Staff(QStringLiteral("Zed"), QStringLiteral("Ames"), {{QStringLiteral("BunkID"), bunk}});
    const qint64 amy = Staff(QStringLiteral("Amy"), QStringLiteral("Ames"),
                             {{QStringLiteral("BunkID"), bunk},
                              {QStringLiteral("UseNickname"), 1},
                              {QStringLiteral("Nickname"), QStringLiteral("Ace")}});
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Cole"), {{QStringLiteral("BunkID"), bunk}});
    // Lives in the same bunk but is inactive, so the bunk's staff list must leave this person out.
    Staff(QStringLiteral("Old"), QStringLiteral("Hand"), {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("Active"), 0}});
    const qint64 kid = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), bunk);
    const qint64 hiddenKid = Camper(QStringLiteral("Lou"), QStringLiteral("Wu"), bunk);

    // Active staff kinds of the bunk by last, then first name.
    const auto housed = CellMenu::StaffOfBunk(bunk);
    EXPECT_EQ(Ids(housed), (std::vector<qint64>{amy, zed, bob}));
    // Ids hides a missing result, so the optional is checked here before its first element is
    // read.
    ASSERT_TRUE(housed && !housed->empty());
    // The nickname and the flag for using it come back beside the real name, which leaves the
    // choice of the shown name to the caller.
    EXPECT_TRUE((*housed)[0].UseNickname);
    EXPECT_EQ((*housed)[0].Nickname, QStringLiteral("Ace"));
    EXPECT_EQ((*housed)[0].Firstname, QStringLiteral("Amy"));
    EXPECT_EQ((*housed)[0].Lastname, QStringLiteral("Ames"));
    EXPECT_TRUE(Ids(CellMenu::StaffOfBunk(camp_.Bunks[1])).empty());

    const qint64 event = EventOn(2, 1);
    // Kim is a camper yet gets a staff ticket too. StaffOfEvent filters by the kind of person and
    // drops her, while PeopleOnEvent below goes by ticket and counts all three.
    for (const qint64 p : {bob, zed, kid}) StaffTicket(event, p);
    EXPECT_EQ(Ids(CellMenu::StaffOfEvent(event)), (std::vector<qint64>{zed, bob})) << "no camper among the staff";

    CamperTicket(event, kid);
    CamperTicket(event, hiddenKid, true);
    const auto staff = CellMenu::PeopleOnEvent(event, false);
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->size(), 3) << "every staff ticket";
    // The second argument picks camper tickets over staff tickets. Lou's ticket is hidden, so only
    // Kim remains.
    EXPECT_EQ(CellMenu::PeopleOnEvent(event, true), QList<qint64>{kid}) << "visible camper tickets only";

    const auto home = CellMenu::PersonsBunk(kid);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->ID, bunk);
    EXPECT_EQ(home->Name, QStringLiteral("Cabin 1"));
    // A person without a bunk gives a present result with ID 0.
    EXPECT_EQ(CellMenu::PersonsBunk(Staff(QStringLiteral("Ann"), QStringLiteral("Lee")))->ID, 0);
}

}  // namespace
