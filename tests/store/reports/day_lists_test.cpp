// The day lists: department activity schedules (areas, chains, staff and
// campers), medical event sheets (chains, staff, campers) and the event list
// (hidden events, staff with their days off, campers).

#include "reports_fixture.h"

#include "data/Connection.h"
#include "data/ItemTypes.h"

namespace {

using namespace EventsFixture;

// Builds a small camp schedule in the test database and checks what three day reports print for
// it. SetUp puts a location in an area and links three events of day 1 into a chain with one bunk
// and one staff member. The tests add what they need, render a report to text and look for
// fragments, counts or empty output. One test compares database round trips instead, before and
// after more events are added.
class DayListsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: the lines below read the ids in camp.
        ReportsTest::SetUp();
        area = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Meadow")}, {QStringLiteral("AreaID"), area}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), loc}}));
        // DayOff 1 and NitOff 4 come back in the event list as "Sun/Wed".
        dana = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"),
                     {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("DayOff"), 1}, {QStringLiteral("NitOff"), 4}});
        // Ann and Bob get no ticket here. They reach the chain's events only through their bunk's
        // ticket, which is how the reports arrive at "2 Campers".
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), camp.Bunks[0]);
        // A chain over periods 1 to 3 of day 1, with the bunk and Dana.
        for (int p = 0; p < 3; ++p) chain[p] = Event(camp.ActLoc, camp.EType, 1, camp.Periods[p]);
        // A link joins two events, so a chain of three takes two links.
        Chain(chain[0], chain[1]);
        Chain(chain[1], chain[2]);
        for (const qint64 e : chain) {
            BunkTicket(e, camp.Bunks[0]);
            // The 2 on the ticket is printed in brackets after Dana's name, as in "Dana(2)".
            StaffTicket(e, dana, 2);
        }
    }
    // The options differ between calls only in the chain switch; a test that needs another day
    // changes DayOfCamp in its own copy.
    QVariantMap DeptOptions(bool chains)
    {
        return {{QStringLiteral("DeptList"), QString::number(camp.Dept)}, {QStringLiteral("DayOfCamp"), 1},
                {QStringLiteral("EType"), -1}, {QStringLiteral("ShowStaff"), true},
                {QStringLiteral("IncludeCampers"), true}, {QStringLiteral("Chains"), chains},
                {QStringLiteral("PageBreaks"), false}};
    }
    qint64 area = 0, loc = 0, dana = 0, ann = 0, bob = 0;
    qint64 chain[3] = {0, 0, 0};
};

TEST_F(DayListsTest, DepartmentEventsShowChainsOnceWithStaffAndCampers)
{
    const QString text = Text(Reports::PrintDeptEvents, DeptOptions(true));
    EXPECT_TRUE(text.contains(QStringLiteral("Sports Field"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Data::DayLabel(1) + QStringLiteral("  Periods 1 - 3"))) << text.toStdString();
    // Three linked events give one entry, and Dana, who has a ticket on each of them, is counted
    // once as "1 Staff".
    EXPECT_EQ(text.count(QStringLiteral("Archery Lessons Range Regular")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Archery Lessons Range Regular  -->  Cabin 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Staff:")) && text.contains(QStringLiteral("1 Staff Dana(2)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 Campers:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Avery (Cabin 1), Bob Brook (Cabin 1)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Printed ")));

    // With chains off the same three events are listed one by one, so the name is found three
    // times instead of once.
    const QString every = Text(Reports::PrintDeptEvents, DeptOptions(false));
    EXPECT_EQ(every.count(QStringLiteral("Archery Lessons Range Regular")), 3);
    EXPECT_TRUE(every.contains(QStringLiteral("--> Archery Lessons Range Regular  -->")));
    EXPECT_TRUE(every.contains(Data::DayLabel(1) + QStringLiteral(" 3")));

    // Another day: nothing at all.
    QVariantMap other = DeptOptions(true);
    other[QStringLiteral("DayOfCamp")] = 5;
    // A day without events yields no text, not even the "Printed " footer.
    EXPECT_EQ(Text(Reports::PrintDeptEvents, other), QString());
}

TEST_F(DayListsTest, DepartmentEventsRoundTripsDoNotGrowWithTheEvents)
{
    const auto trips = [&] {
        // The first print is not counted, so reads that only fill caches cannot blur the
        // comparison.
        Text(Reports::PrintDeptEvents, DeptOptions(true));  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        Text(Reports::PrintDeptEvents, DeptOptions(true));
        return Data::DB->RoundTrips() - before;
    };
    const quint64 few = trips();
    // Twelve more events, four in each of the three periods, each with a bunk, a staff and a
    // camper ticket. One extra read per event would raise the count by twelve.
    for (int i = 0; i < 12; ++i) {
        const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[i % 3]);
        BunkTicket(e, camp.Bunks[1]);
        StaffTicket(e, dana);
        CamperTicket(e, ann);
    }
    EXPECT_EQ(trips(), few);
}

TEST_F(DayListsTest, MedicalSheetsAPagePerChainWithItsSpan)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Loc, loc, {{QStringLiteral("MedsNeeded"), 1}}));
    // A chain that runs into the next day's first period.
    const qint64 night = Event(camp.ActLoc, camp.EType, 2, camp.Periods[2]);
    // Linked to the night event of day 2, so the span printed for day 2 has to name a weekday for
    // its end.
    const qint64 morning = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    Chain(night, morning);
    // Same day and period as chain[1] but linked to nothing, so it gets a sheet of its own. With
    // one camper ticket and no staff it supplies "No staff" and "1 Camper:".
    const qint64 alone = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1], {{QStringLiteral("HiddenEvent"), 0}});
    CamperTicket(alone, ann);

    const QString day1 = Text(Reports::PrintMedicalEvents, {{QStringLiteral("DayOfCamp"), 1}, {QStringLiteral("ShowStaff"), true}});
    EXPECT_TRUE(day1.contains(QStringLiteral("Medications Needed: Archery Lessons Range")));
    EXPECT_TRUE(day1.contains(QStringLiteral("Periods 1 through 3"))) << day1.toStdString();
    EXPECT_TRUE(day1.contains(QStringLiteral("Period 2"))) << day1.toStdString();
    EXPECT_TRUE(day1.contains(QStringLiteral("Dana Lee (Cabin 1) (2)"))) << day1.toStdString();
    EXPECT_TRUE(day1.contains(QStringLiteral("No staff")));
    EXPECT_TRUE(day1.contains(QStringLiteral("1 Camper:")));
    // Day 1 holds four events but two sheets: one for the chain, one for the single event.
    EXPECT_EQ(day1.count(QStringLiteral("Medications Needed")), 2);

    const QString day2 = Text(Reports::PrintMedicalEvents, {{QStringLiteral("DayOfCamp"), 2}, {QStringLiteral("ShowStaff"), false}});
    EXPECT_TRUE(day2.contains(QStringLiteral("Period 3 through ") + WeekdayName(Data::WeekdayOf(DateOfDay(3)), 0) +
                              QStringLiteral(" Period 1")))
        << day2.toStdString();
    EXPECT_TRUE(day2.contains(QStringLiteral("0 Campers")));
    // With ShowStaff off even the "No staff" line has to be gone.
    EXPECT_FALSE(day2.contains(QStringLiteral("staff")));
    EXPECT_EQ(Text(Reports::PrintMedicalEvents, {{QStringLiteral("DayOfCamp"), 9}, {QStringLiteral("ShowStaff"), true}}),
              QString());
}

TEST_F(DayListsTest, EventListBlocks)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, chain[1], {{QStringLiteral("HiddenEvent"), 1}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, dana, {{QStringLiteral("UnitID"), Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lakeside")}})}}));
    // Ed has a night off but no day off, so nothing stands before the slash: "/Tue".
    const qint64 offNight = Staff(QStringLiteral("Ed"), QStringLiteral("Ng"), {{QStringLiteral("NitOff"), 3}});
    StaffTicket(chain[0], offNight);
    // The caller supplies the statement that picks the events; sqlvalues fills its placeholder,
    // here with day 1.
    QVariantMap options{{QStringLiteral("sql"), QStringLiteral("SELECT EventID, HiddenEvent FROM event WHERE DayOfCamp=? "
                                                               "ORDER BY PeriodID")},
                        {QStringLiteral("sqlvalues"), QVariantList{1}},
                        {QStringLiteral("RainyDay"), true},
                        {QStringLiteral("ShowStaff"), true},
                        {QStringLiteral("IncludeCampers"), true}};
    const QString text = Text(Reports::PrintEventList, options);
    EXPECT_TRUE(text.contains(QStringLiteral("Events - Rainy Day")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Hidden]    --> Archery Lessons Range Regular"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dana Lee (2)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lakeside")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sun/Wed"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/Tue")));
    EXPECT_TRUE(text.contains(QStringLiteral("2 Campers:")));

    // Day 30 has no events. Unlike the department and medical reports, this one still prints its
    // heading and footer, with four line ends between them.
    options[QStringLiteral("sqlvalues")] = QVariantList{30};
    options[QStringLiteral("RainyDay")] = false;
    options[QStringLiteral("HotDay")] = true;
    const QString none = Text(Reports::PrintEventList, options);
    EXPECT_TRUE(none.contains(QStringLiteral("Events - Hot Day") + End() + End() + End() + End() +
                              QStringLiteral("Printed ")))
        << none.toStdString();
}

}  // namespace
