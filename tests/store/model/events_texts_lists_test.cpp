// The staff and camper lists and counts of an event.

#include "model/events_fixture.h"

#include "model/Events.h"

using namespace EventsFixture;

namespace {

// Checks the staff and camper lists and counts that Events gives for one event. Both fixtures
// build a fresh camp and an event on day 2 in the second period; the tests add people and tickets
// to it and compare the resulting texts and numbers. The staff side follows the tickets, while the
// camper side joins ticket holders with the campers of the bunks sent to the event. List and count
// apply different rules to the same rows, so many tests check both, and their numbers may differ
// on purpose.
const QString kEnd = Events::PlatformLineEnd();

class EventStaffListTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        // The event is built from ids that MakeCamp returned, so the camp has to exist first.
        event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
        // These marks are global settings that the expected texts depend on. Level 3 gets an empty
        // mark, so its names stand bare, and the flag word follows the level mark: a flagged
        // ticket at level 2 reads "Bob+!".
        Data::StktLevel1Indicator = QStringLiteral("*");
        Data::StktLevel2Indicator = QStringLiteral("+");
        Data::StktLevel3Indicator = QString();
        Data::StktFlaggedWord = QStringLiteral("!");
    }
    Camp camp;
    qint64 event = 0;
};

TEST_F(EventStaffListTest, NamesEveryTicketButCountsOnlyStaffTypes)
{
    // Inserted out of order: the list goes by level, then by last and first name.
    StaffTicket(event, Staff(QStringLiteral("Cy"), QStringLiteral("Ames"), {{QStringLiteral("StaffType"), 12}}), 3);
    // Bob and Ann keep the fixture's default staff type. Cy's type 12 is named in the list but
    // left out of its number, hence "2 Staff" before three names.
    StaffTicket(event, Staff(QStringLiteral("Bob"), QStringLiteral("Roe")), 2, true);
    StaffTicket(event, Staff(QStringLiteral("Ann"), QStringLiteral("Lee")), 1);

    EXPECT_EQ(Events::StaffListText(event, QStringLiteral("  ")), QStringLiteral("2 Staff Ann*  Bob+!  Cy"));
    EXPECT_EQ(Events::StaffListText(event, QStringLiteral("|")), QStringLiteral("2 Staff Ann*|Bob+!|Cy"));
    // A line end as separator also takes the place of the blank after the heading, so the first
    // name starts on its own line.
    EXPECT_EQ(Events::StaffListText(event, kEnd),
              QStringLiteral("2 Staff") + kEnd + QStringLiteral("Ann*") + kEnd + QStringLiteral("Bob+!") + kEnd +
                  QStringLiteral("Cy"));
    // StaffCount has no regard for the staff type: it gives 3 where the heading of the list says
    // 2.
    EXPECT_EQ(Events::StaffCount(event), 3);
}

TEST_F(EventStaffListTest, LevelsOutsideOneToThreeGetNoMarkAndANicknameStandsForTheShortName)
{
    // Level 0 sorts before level 4, and neither gets a level mark. The flag does not depend on the
    // level, so Dee still shows "!".
    StaffTicket(event, Staff(QStringLiteral("Dee"), QStringLiteral("Ash")), 0, true);
    StaffTicket(event, Staff(QStringLiteral("Eve"), QStringLiteral("Bay"),
                             {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Evie")}}),
                4);
    EXPECT_EQ(Events::StaffListText(event, QStringLiteral("|")), QStringLiteral("2 Staff Dee!|Evie"));
}

TEST_F(EventStaffListTest, AnEventWithoutStaff)
{
    // With no names the blank after the heading stays, and with a line end as separator the text
    // ends in that line end.
    EXPECT_EQ(Events::StaffListText(event, QStringLiteral("  ")), QStringLiteral("0 Staff "));
    EXPECT_EQ(Events::StaffListText(event, kEnd), QStringLiteral("0 Staff") + kEnd);
    EXPECT_TRUE(Events::StaffListWithTimeOff(event, true, true, true).isEmpty());
    EXPECT_EQ(Events::StaffCount(event), 0);
    // An id without an event reads like an event without staff, not as an error.
    EXPECT_EQ(Events::StaffListText(event + 1000, QStringLiteral("|")), QStringLiteral("0 Staff "));
}

TEST_F(EventStaffListTest, StaffWithTimeOffShowsTheDetailsAskedFor)
{
    const qint64 seniors = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}});
    const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
    // Bob is inserted before Ann but has level 2, so the expected lists also show the order by
    // level.
    StaffTicket(event, Staff(QStringLiteral("Bob"), QStringLiteral("Roe"),
                             {{QStringLiteral("UnitID"), seniors}, {QStringLiteral("TimeOffPlanID"), plan}}),
                2);
    // DayOff 2 reads Mon and NitOff 5 reads Thu, giving "Mon/Thu". Bob has a time-off plan, and
    // its name takes the place of the pair of days.
    StaffTicket(event, Staff(QStringLiteral("Ann"), QStringLiteral("Lee"),
                             {{QStringLiteral("BunkID"), camp.Bunks[0]},
                              {QStringLiteral("UnitID"), seniors},
                              {QStringLiteral("DayOff"), 2},
                              {QStringLiteral("NitOff"), 5}}),
                1);
    // Day 9 has no name and the night off is not set, so both halves are empty and the slash alone
    // remains: "(/)".
    StaffTicket(event, Staff(QStringLiteral("Cal"), QStringLiteral("Moe"), {{QStringLiteral("DayOff"), 9}}), 3);

    struct Case {
        bool bunk, unit, timeOff;
        QStringList expected;
    };
    // Level 1 gets no mark in this list, although its indicator is a star. Levels 2 and 3 add a
    // blank and their mark; as the mark of level 3 is empty, "Cal Moe " keeps a trailing blank.
    // Details a person lacks are skipped without a gap: Bob has no bunk and reads "(Seniors)".
    const Case cases[] = {
        {false, false, false, {"Ann Lee", "Bob Roe +", "Cal Moe "}},
        {true, true, false, {"Ann Lee (Cabin 1 Seniors)", "Bob Roe (Seniors) +", "Cal Moe "}},
        {true, false, false, {"Ann Lee (Cabin 1)", "Bob Roe +", "Cal Moe "}},
        {false, false, true, {"Ann Lee (Mon/Thu)", "Bob Roe (Plan A) +", "Cal Moe (/) "}},
        {true, true, true, {"Ann Lee (Cabin 1 Seniors Mon/Thu)", "Bob Roe (Seniors Plan A) +", "Cal Moe (/) "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events::StaffListWithTimeOff(event, c.bunk, c.unit, c.timeOff), c.expected)
            << c.bunk << c.unit << c.timeOff;
}

TEST_F(EventStaffListTest, ATicketWhosePersonIsGoneLeavesTheLastEntryEmpty)
{
    StaffTicket(event, Staff(QStringLiteral("Ann"), QStringLiteral("Lee")), 1);
    // No person has this id. The ticket still counts in StaffCount and takes an entry in the
    // time-off list, but the text list neither names nor counts it.
    StaffTicket(event, 999999, 1);
    EXPECT_EQ(Events::StaffCount(event), 2);
    EXPECT_EQ(Events::StaffListWithTimeOff(event, false, false, false), QStringList({"Ann Lee", ""}));
    EXPECT_EQ(Events::StaffListText(event, QStringLiteral("|")), QStringLiteral("1 Staff Ann*"));
}

// ---- Campers ----------------------------------------------------------------------------

class EventCamperListTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        // Day 2 is 7/2; period "2".
        event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
        // This ticket sends the first cabin to the event, so its campers belong to the event
        // without a ticket of their own.
        BunkTicket(event, camp.Bunks[0]);
    }
    Camp camp;
    qint64 event = 0;
};

TEST_F(EventCamperListTest, ListAndCountTakeTicketHoldersAndTheCampersOfTheEventsBunks)
{
    const qint64 cabin1 = camp.Bunks[0];
    const qint64 cabin2 = camp.Bunks[1];
    // Ticketed, without a bunk: listed first, counted.
    CamperTicket(event, Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), 0));
    // Ticketed, arrives the day after, other bunk: listed and counted through the ticket.
    CamperTicket(event, Camper(QStringLiteral("Fay"), QStringLiteral("Hill"), cabin2,
                               {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}}));
    // Campers of the event's bunk.
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), cabin1);
    Camper(QStringLiteral("Bo"), QStringLiteral("Chan"), cabin1);
    Camper(QStringLiteral("Bo"), QStringLiteral("Chan"), cabin1);  // same name: listed once, counted twice
    // Only a hidden ticket on this event: listed once, counted once through the bunk.
    CamperTicket(event, Camper(QStringLiteral("Gil"), QStringLiteral("Ivy"), cabin1), true);
    // Inactive: listed, not counted.
    Camper(QStringLiteral("Hal"), QStringLiteral("Jay"), cabin1, {{QStringLiteral("Active"), 0}});
    // A visible ticket on another event of the period: neither.
    const qint64 other = Event(camp.ActLoc, camp.OverlayEType, 2, camp.Periods[1]);
    CamperTicket(other, Camper(QStringLiteral("Di"), QStringLiteral("Fox"), cabin1));
    // A ticket in another period does not keep a camper from coming with the bunk.
    const qint64 earlier = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    CamperTicket(earlier, Camper(QStringLiteral("Kim"), QStringLiteral("Nye"), cabin1));
    // Arrives the day after, not ticketed: neither.
    Camper(QStringLiteral("Ed"), QStringLiteral("Gray"), cabin1, {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}});
    // Left the day before: neither.
    Camper(QStringLiteral("Lu"), QStringLiteral("Orr"), cabin1, {{QStringLiteral("EndDate"), SQLDate(DateOfDay(1))}});
    // A staff member living in the bunk and a camper of another bunk: neither.
    Staff(QStringLiteral("Sam"), QStringLiteral("Ray"), {{QStringLiteral("BunkID"), cabin1}});
    Camper(QStringLiteral("Zed"), QStringLiteral("Abe"), cabin2);

    // Cy, who has no bunk, leads; then come the campers of Cabin 1 by last name, Chan, Ivy, Jay,
    // Lee and Nye, and last Fay from Cabin 2.
    EXPECT_EQ(Events::CamperListText(event, QStringLiteral("|")),
              QStringLiteral("Cy Dunn|Bo Chan (Cabin 1)|Gil Ivy (Cabin 1)|Hal Jay (Cabin 1)|Ann Lee (Cabin 1)|"
                             "Kim Nye (Cabin 1)|Fay Hill (Cabin 2)"));
    // Tickets: Cy, Fay. Bunk: Bo twice, Gil, Ann, Kim.
    EXPECT_EQ(Events::CamperCount(event), 7);

    // Gil's hidden ticket now shows the difference between the two: it keeps Gil in the list but
    // adds nothing to the count. The cabin in brackets is the camper's own, so it stays although
    // the event has no bunks left.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE EventID=?"), {event}));
    EXPECT_EQ(Events::CamperCount(event), 2) << "without bunks only the tickets count";
    EXPECT_EQ(Events::CamperListText(event, QStringLiteral(", ")),
              QStringLiteral("Cy Dunn, Gil Ivy (Cabin 1), Fay Hill (Cabin 2)"));
}

// A bunk camper counts on the day of leaving whatever the hour, and on the
// day of arrival only when arriving at its start.
TEST_F(EventCamperListTest, TheCountTakesTheHoursOfArrivalAndLeaving)
{
    const QString day = SQLDate(DateOfDay(2));
    // A missing bound falls on day 0 or day 9, well outside the event's day 2, so each camper
    // tests one hour alone.
    const auto stay = [&](const char* start, const char* end) {
        return Data::ColumnValues{{QStringLiteral("StartDate"), start ? day + QLatin1String(start) : SQLDate(DateOfDay(0))},
                                  {QStringLiteral("EndDate"), end ? day + QLatin1String(end) : SQLDate(DateOfDay(9))}};
    };
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), camp.Bunks[0], stay(" 00:00:00", nullptr));
    // Ten o'clock is after the start of the day, so Bo is left out, while Cy, leaving at nine that
    // same day, still counts.
    Camper(QStringLiteral("Bo"), QStringLiteral("Chan"), camp.Bunks[0], stay(" 10:00:00", nullptr));
    Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), camp.Bunks[0], stay(nullptr, " 09:00:00"));
    EXPECT_EQ(Events::CamperCount(event), 2) << "Ann and Cy";
}

TEST_F(EventCamperListTest, AnEventWithoutCampersOrThatDoesNotExist)
{
    // The event does have a bunk here, but nobody lives in it.
    EXPECT_EQ(Events::CamperListText(event, QStringLiteral("|")), QString());
    EXPECT_EQ(Events::CamperCount(event), 0);
    EXPECT_EQ(Events::CamperListText(event + 1000, QStringLiteral("|")), QString());
    EXPECT_EQ(Events::CamperCount(event + 1000), 0);
}

TEST_F(EventCamperListTest, AFailedQueryGivesTheNeutralAnswers)
{
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), camp.Bunks[0]);
    // Both the list and the count read ctkt, so each call below fails and shows its own message.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE ctkt TO ctkt_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(Events::CamperListText(event, QStringLiteral("|")), QString());
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(Events::CamperCount(event), 0);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE ctkt_away TO ctkt"));
    // Ann counts once the table is back, which proves that the 0 above came from the failed query
    // and not from an empty event.
    EXPECT_EQ(Events::CamperCount(event), 1);
}

}  // namespace
