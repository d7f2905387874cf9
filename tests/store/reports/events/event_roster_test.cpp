// The roster of one event: the title line with the chain's time, the staff
// lines, the two camper lists (who belongs to the event, and what happens when
// the lists differ), the notes, the launch and a failed query.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "reports/events/EventRoster.h"

#include <optional>

namespace {

using namespace EventsFixture;

// These tests print the roster of a single event as text and compare it line by line or by its
// parts. SetUp leaves an event on day 2 that is chained to a second one in the next period, and
// each test adds its own people and tickets before it prints. The print routine gets nothing but
// the event's id, so all else comes from the database and the shared Data settings. A test that
// changes those settings or the rows between two prints sees the change in the next one.
class EventRosterTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Data::CITWord = QStringLiteral("CIT");
        // The place column of the staff lines depends on this right once StaffConfidential is set,
        // so the tests start with it on.
        Data::StaffPriv = true;
        event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
        const qint64 next = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
        // The link is what makes the title read "Periods 1 - 2" instead of naming one period.
        Chain(event, next);
    }
    QString Roster(qint64 eventId)
    {
        return Text(Events::PrintEventRoster, {{QStringLiteral("EventID"), eventId}});
    }
    // The roster's lines, the footer line left out.
    QStringList Lines(const QString& text)
    {
        QStringList lines = text.split(End());
        // Empty lines are dropped along with the footer, on both sides of it, so a test using
        // these lines cannot see how many there were at the end. The check for an empty list comes
        // first because last() needs an element.
        while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last().startsWith(QStringLiteral("Printed "))))
            lines.removeLast();
        return lines;
    }
    // A startDay after the event's day 2 makes a camper who has not arrived when the event takes
    // place.
    qint64 CamperFrom(const QString& first, const QString& last, qint64 bunk, qint64 startDay)
    {
        return Camper(first, last, bunk, {{QStringLiteral("StartDate"), SQLDate(DateOfDay(startDay))}});
    }

    qint64 event = 0;
};

// Seven campers have to appear in both lists: on the left by last name, on the right by cabin and
// then last name. The others are near misses, each failing one condition, so a loosened rule shows
// up as an extra line.
TEST_F(EventRosterTest, ListsStaffCampersAndTheirNotesUnderTheChainsTitle)
{
    const qint64 arts = Dept(QStringLiteral("Arts"));
    const qint64 sports = camp.Dept;
    // Hana is both Veteran and XCIT, and only "Vet" is printed. Her bunk takes the place column
    // ahead of her staff type, and her two departments give "Sports50% / Arts25%".
    StaffTicket(event, Staff(QStringLiteral("Hana"), QStringLiteral("Ito"),
                             {{QStringLiteral("Veteran"), 1}, {QStringLiteral("XCIT"), 1},
                              {QStringLiteral("StaffType"), 1}, {QStringLiteral("BunkID"), camp.Bunks[0]},
                              {QStringLiteral("Dept1ID"), sports}, {QStringLiteral("Dept1Target"), 50},
                              {QStringLiteral("Dept2ID"), arts}, {QStringLiteral("Dept2Target"), 25},
                              {QStringLiteral("Diet"), QStringLiteral("Vegan")}}));
    // Zed shows the other branches: "x-CIT" without Veteran, the staff type where there is no
    // bunk, and a blank before the slash where only the second department is set. He stands below
    // Hana although Adams comes before Ito, so the staff lines are not in name order.
    StaffTicket(event,
                Staff(QStringLiteral("Zed"), QStringLiteral("Adams"),
                      {{QStringLiteral("XCIT"), 1}, {QStringLiteral("UseNickname"), 1},
                       {QStringLiteral("Nickname"), QStringLiteral("Z")}, {QStringLiteral("StaffType"), 1},
                       {QStringLiteral("Dept2ID"), arts}, {QStringLiteral("Dept2Target"), 100}}),
                2);
    // This staff member shares his name with two campers. The three different diets show that
    // notes are kept by person and not by name.
    StaffTicket(event, Staff(QStringLiteral("Sam"), QStringLiteral("Lee"),
                             {{QStringLiteral("StaffType"), 6}, {QStringLiteral("Diet"), QStringLiteral("Kosher")}}),
                3);

    // The event's bunk is Cabin 1; tickets bring campers of Cabin 2.
    BunkTicket(event, camp.Bunks[0]);
    // Same day and same period as the event but another place, so a visible ticket here makes its
    // holder busy.
    const qint64 elsewhere = Event(ActLoc(camp.Act, QStringLiteral("Field")), camp.EType, 2, camp.Periods[0]);
    CamperTicket(event, Camper(QStringLiteral("Amy"), QStringLiteral("Jones"), camp.Bunks[1],
                               {{QStringLiteral("Diet"), QStringLiteral("Nut-free")}}));
    Camper(QStringLiteral("Sam"), QStringLiteral("Lee"), camp.Bunks[0],
           {{QStringLiteral("Diet"), QStringLiteral("Gluten-free")}});
    CamperTicket(event, Camper(QStringLiteral("Sam"), QStringLiteral("Lee"), camp.Bunks[1],
                               {{QStringLiteral("Diet"), QStringLiteral("Vegetarian")}}));
    // Only a hidden ticket at that time: listed with the bunk; a hidden
    // ticket of another bunk's camper brings nobody.
    CamperTicket(event, Camper(QStringLiteral("Bea"), QStringLiteral("Brown"), camp.Bunks[0]), true);
    CamperTicket(event, Camper(QStringLiteral("Hal"), QStringLiteral("Hidden"), camp.Bunks[1]), true);
    // Elsewhere at the same time, by a visible ticket: not listed.
    CamperTicket(elsewhere, Camper(QStringLiteral("Otto"), QStringLiteral("Busy"), camp.Bunks[0]));
    // A late arrival comes with a ticket of the event, not with the bunk.
    CamperFrom(QStringLiteral("Lia"), QStringLiteral("Late"), camp.Bunks[0], 5);
    CamperTicket(event, CamperFrom(QStringLiteral("Lou"), QStringLiteral("Late"), camp.Bunks[1], 5));
    // Out of camp (not checked in yet), with a diet.
    const qint64 oona = Camper(QStringLiteral("Oona"), QStringLiteral("Out"), camp.Bunks[0],
                               {{QStringLiteral("Diet"), QStringLiteral("Dairy-free")}});
    // The open record does not take Oona off the lists. It puts "Currently out of camp" in front
    // of her diet, and the two are joined by a semicolon.
    Make(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), oona}, {QStringLiteral("InByUserID"), 0}});
    // A missing-person report alone gives no note.
    const qint64 mia = Camper(QStringLiteral("Mia"), QStringLiteral("Seek"), camp.Bunks[0]);
    Make(ItemType::MissingPerson, {{QStringLiteral("EventID"), event}, {QStringLiteral("StaffID"), mia}});
    // An inactive ticket holder is not listed.
    CamperTicket(event, Camper(QStringLiteral("Ina"), QStringLiteral("Gone"), camp.Bunks[1],
                               {{QStringLiteral("Active"), 0}}));

    const QString text = Roster(event);
    // The list by cabin starts at column 40, half of the 80. In the first row "1.   Bea Brown
    // Cabin 1" takes 24 characters and 16 blanks follow; a shorter name gets more blanks.
    const QStringList expected{
        // The title is wider than the page's 80 characters: it is broken at
        // the last blank within them.
        Events::EventDescription(event, 2, false, false) + QStringLiteral("  ") +
            LongDateText(QDateTime(DateOfDay(2), QTime())) + QStringLiteral("   Week 1  Tuesday Periods 1"),
        QStringLiteral("- 2"),
        QString(),
        QStringLiteral("Staff:"),
        QString(),
        QStringLiteral("Hana Ito                    Vet     Cabin 1                 Sports50% / Arts25%"),
        QStringLiteral("Zed Adams (Z)       (2)     x-CIT   Cabin Counselor          / Arts100%"),
        QStringLiteral("Sam Lee             (3)             Other                   "),
        QString(),
        QString(),
        QStringLiteral("Campers:"),
        QString(),
        QStringLiteral("     Alphabetical List                          List by Cabin"),
        QString(),
        QStringLiteral("1.   Bea Brown   Cabin 1                Cabin 1 Bea Brown"),
        QStringLiteral("2.   Amy Jones   Cabin 2                Cabin 1 Sam Lee"),
        QStringLiteral("3.   Lou Late   Cabin 2                 Cabin 1 Oona Out"),
        QStringLiteral("4.   Sam Lee   Cabin 1                  Cabin 1 Mia Seek"),
        QStringLiteral("5.   Sam Lee   Cabin 2                  Cabin 2 Amy Jones"),
        QStringLiteral("6.   Oona Out   Cabin 1                 Cabin 2 Lou Late"),
        QStringLiteral("7.   Mia Seek   Cabin 1                 Cabin 2 Sam Lee"),
        QString(),
        QString(),
        QStringLiteral("Dietary Information:"),
        QStringLiteral("    Hana Ito        Vegan"),
        QStringLiteral("    Sam Lee         Kosher"),
        QStringLiteral("    Amy Jones       Nut-free"),
        QStringLiteral("    Sam Lee         Gluten-free"),
        QStringLiteral("    Sam Lee         Vegetarian"),
        QStringLiteral("    Oona Out        Currently out of camp; Dairy-free"),
    };
    EXPECT_EQ(Lines(text).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    // Lines() cut off the end of the text, so the footer and the empty line before it are checked
    // here. The line end after the footer may be there or not.
    EXPECT_TRUE(text.endsWith(End() + End() + orvo::ReportFooter + End()) ||
                text.endsWith(End() + End() + orvo::ReportFooter))
        << text.toStdString();

    // The same people make up the event's camper ids.
    QStringList ids = Events::CamperIDsOfEvent(event, QStringLiteral(",")).split(QLatin1Char(','));
    EXPECT_EQ(ids.size(), 8) << "the seven listed and the inactive ticket holder";
}

// The same roster is printed twice with only StaffPriv changed in between, so any difference
// between the two staff lines comes from that right.
TEST_F(EventRosterTest, ConfidentialStaffPlacesAndAnEventWithoutCampers)
{
    StaffTicket(event, Staff(QStringLiteral("Una"), QStringLiteral("Lead"),
                             {{QStringLiteral("StaffType"), 3}, {QStringLiteral("Dept1ID"), camp.Dept},
                              {QStringLiteral("Dept1Target"), 10}}));
    // Both prints below are judged under this setting, so a failed write ends the test at once.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("2x")));

    Data::StaffPriv = true;
    QStringList lines = Lines(Roster(event));
    ASSERT_GE(lines.size(), 7);
    // The title fits on one line here, which puts the first staff line at index 4; in the test
    // above the broken title moves it to 5.
    EXPECT_EQ(lines[4].toStdString(), "Una Lead                            Unit Leader             Sports10%");
    // The whole rest of the roster is compared, so a section after "No Campers" would fail the
    // check.
    EXPECT_EQ(lines.mid(5).join(QLatin1Char('|')).toStdString(), "||No Campers") << "no dietary section without notes";

    Data::StaffPriv = false;
    lines = Lines(Roster(event));
    ASSERT_GE(lines.size(), 5);
    // Only the place is blanked. The department still starts at column 60, as it does with the
    // right.
    EXPECT_EQ(lines[4].toStdString(), "Una Lead                                                    Sports10%");
}

// The roster reads its campers twice, once for each list, and the hook runs between the two reads.
// The first read finds three campers and the second two, so two rows are printed.
TEST_F(EventRosterTest, CamperListsThatDifferInLengthStopAtTheShorter)
{
    BunkTicket(event, camp.Bunks[0]);
    Camper(QStringLiteral("Ann"), QStringLiteral("Able"), camp.Bunks[0]);
    const qint64 bo = Camper(QStringLiteral("Bo"), QStringLiteral("Best"), camp.Bunks[0],
                             {{QStringLiteral("Diet"), QStringLiteral("Vegan")}});
    Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), camp.Bunks[0]);

    // Someone deactivates Bo between the two reads: the list by bunk is
    // one shorter, and the third alphabetical line is never printed.
    const Events::RosterListsHook kept = Events::SetBetweenRosterListsHook(
        [bo] { EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, bo, {{QStringLiteral("Active"), 0}})); });
    const QString text = Roster(event);
    Events::SetBetweenRosterListsHook(kept);

    EXPECT_TRUE(text.contains(QStringLiteral("2.   Bo Best   Cabin 1")));
    // The whole text is searched, so nothing else in this fixture may print "3.".
    EXPECT_FALSE(text.contains(QStringLiteral("3."))) << text.toStdString();
    // Bo is missing from the second read and still has his note.
    EXPECT_TRUE(text.contains(QStringLiteral("Bo Best         Vegan")));
    EXPECT_TRUE(text.contains(orvo::ReportFooter));
}

// Each round takes one table away, prints, and puts the table back before it checks anything, so
// the next round and the later tests find the database whole.
TEST_F(EventRosterTest, AFailedQueryFailsTheRosterAndKeepsNoOutput)
{
    StaffTicket(event, Staff(QStringLiteral("Hana"), QStringLiteral("Ito")));
    CamperTicket(event, Camper(QStringLiteral("Amy"), QStringLiteral("Jones"), camp.Bunks[0]));
    // The staff query, then the camper lists (IsMissing reads missingperson).
    for (const QString& table : {QStringLiteral("stkt"), QStringLiteral("missingperson")}) {
        // An empty optional means the routine was never called, which a plain false could not tell
        // from a failed run.
        std::optional<bool> result;
        // Text() returns only the printed text, so this wrapper notes the routine's own result on
        // the way through.
        const auto recorded = [&](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues) {
            result = Events::PrintEventRoster(g, params, issues);
            return *result;
        };
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE ") + table + QStringLiteral(" TO away_table"));
        QString text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Text(recorded, {{QStringLiteral("EventID"), event}});
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE away_table TO ") + table);
        EXPECT_EQ(result, std::optional<bool>(false)) << table.toStdString();
        EXPECT_EQ(text, QString()) << table.toStdString();
    }
}

// The launch is first looked at as plain data, without printing, and then the event is really run
// to a text file.
TEST_F(EventRosterTest, TheLaunchAsksForAPortraitReRunnableEventReport)
{
    const Events::RosterLaunch launch = Events::EventRosterLaunch(event);
    EXPECT_EQ(launch.Title, QStringLiteral("Event Report"));
    EXPECT_EQ(launch.Orientation, orvo::kOrientationPortrait);
    EXPECT_FALSE(launch.Force);
    EXPECT_EQ(launch.Params.Value(QStringLiteral("EventID")).toLongLong(), event);
    // The roster is tied to one event id and carries no range of days.
    EXPECT_FALSE(launch.Params.Contains(orvo::kDayBeginKey));

    StaffTicket(event, Staff(QStringLiteral("Hana"), QStringLiteral("Ito")));
    // RunEventRoster takes only the id, so the file name and the kind of output have to be set
    // before the call.
    output->FileName = output->FilePath(QStringLiteral("roster.txt"));
    Data::PrintTo = orvo::kTextFile;
    ASSERT_TRUE(Events::RunEventRoster(event));
    EXPECT_TRUE(output->FileText().contains(QStringLiteral("Hana Ito")));
}

}  // namespace
