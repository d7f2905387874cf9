// The campers' next-period printout, written to a text output.

#include "model/events_fixture.h"

#include "model/Events.h"
#include "orvo/Orvo.h"
#include "support/ScriptedOutput.h"

using namespace EventsFixture;

namespace {

// Runs the campers' next-period report into a text file and compares the whole page. Print hands
// the event id and the report function to the report engine and replaces the footer with fixed
// words, while Line rebuilds the columns of one camper row for the expected text. The tests vary
// the event's chain, bunks and tickets: the end of the chain decides which period is listed, and
// bunks and tickets decide who appears and with what.
const QString kEnd = Events::PlatformLineEnd();

class CampersNextPeriodTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        Data::PrintPriv = true;
    }
    // The printout as a text file, its footer read as "Printed now".
    QString Print(qint64 eventId)
    {
        orvo::ReportParams params;
        params.Insert(QStringLiteral("EventID"), eventId);
        params.SetCallback(&Events::PrintCampersNextPeriod);
        QString text = RunToFile(*output, params, orvo::kTextFile);
        // The footer is read after the run and replaced so that the expected text can be fixed. An
        // empty one must be skipped, because QString::replace with an empty search text would
        // insert the words around every character.
        if (!orvo::ReportFooter.isEmpty()) text.replace(orvo::ReportFooter, QStringLiteral("Printed now"));
        return text;
    }
    ScopedOutput output;
    // One camper line on an 80-column page: tabs to columns 20 and 28.
    static QString Line(const QString& camper, const QString& bunk, const QString& event)
    {
        // Padding brings each text up to its column: "Chan, Bo (Bobo)" has 15 characters and gets
        // 5 blanks. Longer text would not be cut.
        return camper.leftJustified(20, QLatin1Char(' ')) + bunk.leftJustified(8, QLatin1Char(' ')) + event + kEnd;
    }
    Camp camp;
};

TEST_F(CampersNextPeriodTest, EachCamperWithWhatTheCamperHasAfterTheChain)
{
    const qint64 cabin1 = camp.Bunks[0];
    // The event runs through periods 1 and 2 of day 2 (a Tuesday); the list is of period 3.
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    const qint64 continued = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    // Without this link the period after the event would be 2 instead of 3.
    Chain(event, continued);
    BunkTicket(event, cabin1);

    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), cabin1);
    Camper(QStringLiteral("Bo"), QStringLiteral("Chan"), cabin1, {{QStringLiteral("Nickname"), QStringLiteral("Bobo")}});
    const qint64 cy = Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), 0);
    const qint64 zed = Camper(QStringLiteral("Zed"), QStringLiteral("Abe"), 0);
    // Cy and Zed live in no bunk, so their own tickets are what puts them on the list.
    CamperTicket(event, cy);
    CamperTicket(event, zed);

    // Period 3: the bunk's event, a ticket of Ann's, a hidden event and a hidden ticket.
    const qint64 canoe = ActLoc(Act(QStringLiteral("Canoe")), QStringLiteral("Lake"));
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
    // The empty description leaves its separators in place, hence the two blanks in "Swim  Pool".
    const qint64 plain = EType(QStringLiteral("Plain"), {{QStringLiteral("Description"), QString()}});
    const qint64 bunkEvent = Event(canoe, camp.EType, 2, camp.Periods[2]);
    BunkTicket(bunkEvent, cabin1);
    // Ann now has both her bunk's event and a ticket of her own in period 3, and the ticket wins.
    // Bo has no ticket and shows the bunk's event.
    CamperTicket(Event(swim, plain, 2, camp.Periods[2]), ann);
    // Neither a visible ticket on a hidden event nor a hidden ticket on a visible one counts, so
    // Zed and Cy keep their lines with nothing in the event column.
    CamperTicket(Event(swim, plain, 2, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}}), zed);
    CamperTicket(bunkEvent, cy, true);
    // The same period of another day does not count.
    CamperTicket(Event(swim, plain, 3, camp.Periods[2]), cy);

    const QString expected =
        QStringLiteral("Campers' Schedule for ") + Events::GetEventDate(event) + QStringLiteral(" Period 3") + kEnd +
        QStringLiteral("(After ArcheryReg Range   Week 1  Tuesday Periods 1 - 2)") + kEnd + kEnd +
        Line(QStringLiteral("Abe, Zed"), QString(), QString()) +
        Line(QStringLiteral("Chan, Bo (Bobo)"), QStringLiteral("Cabin 1"), QStringLiteral("Canoe Regular Lake")) +
        Line(QStringLiteral("Dunn, Cy"), QString(), QString()) +
        Line(QStringLiteral("Lee, Ann"), QStringLiteral("Cabin 1"), QStringLiteral("Swim  Pool")) + kEnd +
        QStringLiteral("Printed now");
    EXPECT_EQ(Print(event), expected);
    EXPECT_EQ(Print(event), expected) << "running it again prints the same";
    // The comparison takes in the first title line alone.
    EXPECT_EQ(Print(continued).section(kEnd, 0, 0), expected.section(kEnd, 0, 0))
        << "the chain's later event has the same next period";
}

TEST_F(CampersNextPeriodTest, NothingAfterTheLastPeriodOfTheDay)
{
    const qint64 middle = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 last = Event(camp.ActLoc, camp.EType, 2, camp.Periods[2]);
    Chain(middle, last);
    BunkTicket(middle, camp.Bunks[0]);
    // Ann comes with the bunk but is not printed: without a next period, one message replaces both
    // the titles and the list.
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), camp.Bunks[0]);

    // Wider than the page's 80 characters: broken at the last blank within them.
    EXPECT_EQ(Print(middle), QStringLiteral("No periods exist after Archery Lessons Range Regular  Cabin 1   Week 1  "
                                            "Tuesday") +
                                 kEnd + QStringLiteral("Periods 2 - 3") + kEnd + QStringLiteral("Printed now"));
}

TEST_F(CampersNextPeriodTest, AnEventWithoutCampersPrintsTitlesAndFooter)
{
    // The event has no chain, so the next period is 2 and the second title says "Period 1" in the
    // singular.
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    EXPECT_EQ(Print(event), QStringLiteral("Campers' Schedule for ") + Events::GetEventDate(event) +
                                QStringLiteral(" Period 2") + kEnd +
                                QStringLiteral("(After ArcheryReg Range   Week 1  Tuesday Period 1)") + kEnd + kEnd +
                                kEnd + QStringLiteral("Printed now"));
}

TEST_F(CampersNextPeriodTest, AFailedListQueryLeavesNoFile)
{
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    CamperTicket(event, Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), 0));
    // The description in the second title and the list query read act.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act TO act_away"));
    // Declared outside the block so that the table is back under its name before the text is
    // checked.
    QString text;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        text = Print(event);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act_away TO act"));
    EXPECT_TRUE(text.isEmpty()) << "a failed query writes no file: " << text.toStdString();
}

}  // namespace
