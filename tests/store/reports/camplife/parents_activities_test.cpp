// The activity list for parents on a small camp: two bunks with departing
// campers, one bunk with nobody, counselors and other staff, activities held
// twice, with the bunk and on a camper's own ticket, hidden events and hidden
// tickets, and an activity after the departure.

#include "reports/reports_fixture.h"

#include "camplife/OfficePrintouts.h"

#include <QStringList>

namespace {

using namespace EventsFixture;

// Each test starts from the camp that SetUp stores, may add campers and tickets of its own, then
// runs the printout through Lines and compares the text line by line. The expected pages in the
// tests spell out what SetUp enters, so a new camper or ticket there changes both page tests.
class ParentsActivitiesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        const qint64 cabin1 = camp.Bunks[0], cabin2 = camp.Bunks[1];
        cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
        // Name and Description differ on purpose: the printout shows the description, so this
        // activity is expected as "Swimming", not "Swim".
        const qint64 swim = ActLoc(Act(QStringLiteral("Swim"), camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Swimming")}}),
                                   QStringLiteral("Pool"));
        const qint64 crafts = ActLoc(Act(QStringLiteral("Crafts"), camp.Dept,
                                         {{QStringLiteral("Description"), QStringLiteral("Arts and Crafts")}}),
                                     QStringLiteral("Hut"));
        // Cora Cole is entered before Carl Cook and also comes first by last name, yet the
        // expected heading reads "Carl, Cora": counselors are listed by first name.
        Person(QStringLiteral("Cora"), QStringLiteral("Cole"), 1, {{QStringLiteral("BunkID"), cabin1}});
        Person(QStringLiteral("Carl"), QStringLiteral("Cook"), 1, {{QStringLiteral("BunkID"), cabin1}});
        Staff(QStringLiteral("Sam"), QStringLiteral("Stone"), {{QStringLiteral("BunkID"), cabin1}});  // not a counselor
        // Zed is entered before Amy, but Amy's page is expected first, so the order of entry does
        // not decide the order of pages within a bunk.
        const qint64 zed = Leaving(QStringLiteral("Zed"), QStringLiteral("Zane"), cabin1);
        const qint64 amy = Leaving(QStringLiteral("Amy"), QStringLiteral("Avery"), cabin1);
        Camper(QStringLiteral("Bea"), QStringLiteral("Bell"), cabin1);  // stays on
        // Leaves on the right day from the right bunk, so only Active = 0 keeps Ian from getting a
        // page.
        Leaving(QStringLiteral("Ian"), QStringLiteral("Idle"), cabin1, {{QStringLiteral("Active"), 0}});
        // Ben still gets a page, with the headings and the footer and nothing after "Counselors:".
        Leaving(QStringLiteral("Ben"), QStringLiteral("Brook"), cabin2);  // no counselor, no activity

        // Archery twice with the bunk: listed once.
        for (const qint64 day : {2, 3}) BunkTicket(Event(camp.ActLoc, camp.EType, day, camp.Periods[0]), cabin1);
        // Swimming with the bunk and on Amy's own ticket: listed in both parts.
        const qint64 pool = Event(swim, camp.EType, 3, camp.Periods[1]);
        BunkTicket(pool, cabin1);
        CamperTicket(pool, amy);
        // Hidden event, hidden ticket, and an event after the stay.
        BunkTicket(Event(crafts, camp.EType, 4, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}}), cabin1);
        // The event itself is visible here and the last argument hides only Amy's ticket. All the
        // entries that must not show use Crafts, so one that slips through appears as an "Arts and
        // Crafts" line, marked "Cabin" or "Camper" by its kind of ticket.
        CamperTicket(Event(crafts, camp.EType, 4, camp.Periods[1]), amy, true);
        BunkTicket(Event(crafts, camp.EType, kLeaveDay + 1, camp.Periods[0]), cabin1);
        CamperTicket(Event(crafts, camp.EType, kLeaveDay + 1, camp.Periods[1]), zed);
    }

    // Must not go below 5: the tennis event on day 5 has to fall within the stays, and so do the
    // earlier events that the pages list.
    static constexpr qint64 kLeaveDay = 6;

    // Enters a camper whose stay ends on kLeaveDay, with the extra columns after the end date, and
    // hands back the id that CamperTicket needs.
    static qint64 Leaving(const QString& first, const QString& last, qint64 bunk, const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{QStringLiteral("EndDate"), SQLDate(DateOfDay(kLeaveDay))}};
        values.insert(values.end(), more.begin(), more.end());
        return Camper(first, last, bunk, values);
    }

    // The printout's lines, blanks collapsed, empty lines left out.
    QStringList Lines(const QVariant& depart, qint64 dayBegin, qint64 dayEnd)
    {
        // The list runs against the cabin numbers, 3, 2, 1, so pages in list order cannot be
        // mistaken for pages in cabin order.
        const QString bunks = QStringLiteral("%1,%2,%3").arg(cabin3).arg(camp.Bunks[1]).arg(camp.Bunks[0]);
        const QString text = Text(CampLife::PrintCamperActivities, {{QStringLiteral("BunkList"), bunks},
                                                                     {QStringLiteral("DayBegin"), dayBegin},
                                                                     {QStringLiteral("DayEnd"), dayEnd},
                                                                     {QStringLiteral("DepartDate"), depart}});
        QStringList lines;
        // Collapsing the blanks makes the expected lines independent of column positions and also
        // trims the ends, which is why Ben's line stops right at "Counselors:".
        for (const QString& line : text.split(End()))
            if (!line.simplified().isEmpty()) lines << line.simplified();
        return lines;
    }

    qint64 cabin3 = 0;
};

TEST_F(ParentsActivitiesTest, APageForEachDepartingCamperInBunkListOrder)
{
    const QString page(80, QLatin1Char('-'));  // a text file marks every new page
    const QDate leave = DateOfDay(kLeaveDay);
    // The departure may come as a plain date or as a date with time; at midnight both must find
    // the same campers.
    for (const QVariant& depart : {QVariant(leave), QVariant(QDateTime(leave, QTime(0, 0)))}) {
        const QStringList lines = Lines(depart, 0, kCampDays - 1);
        // In a heading the first "Cabin" is the label and "Cabin 2" the bunk's name. In an
        // activity line "Cabin" marks a bunk ticket and "Camper" an own ticket. Repeats merge only
        // within one kind: archery on days 2 and 3 gives one line, while Amy's swimming on day 3
        // gives two.
        const QStringList expected{page,
            // The empty Cabin 3 ends nothing: Cabin 2 follows.
            QStringLiteral("Camper Activities"), QStringLiteral("Ben Brook Cabin Cabin 2 Counselors:"), orvo::ReportFooter,
            page,
            QStringLiteral("Camper Activities"), QStringLiteral("Amy Avery Cabin Cabin 1 Counselors: Carl, Cora"),
            QStringLiteral("Cabin Archery Lessons"), QStringLiteral("Cabin Swimming"), QStringLiteral("Camper Swimming"),
            orvo::ReportFooter, page,
            QStringLiteral("Camper Activities"), QStringLiteral("Zed Zane Cabin Cabin 1 Counselors: Carl, Cora"),
            QStringLiteral("Cabin Archery Lessons"), QStringLiteral("Cabin Swimming"), orvo::ReportFooter};
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    }
}

// The bunk's activities of a camper are those of the camper's own stay:
// campers of one bunk who came on different days list different activities.
TEST_F(ParentsActivitiesTest, EachCamperListsTheBunkActivitiesOfTheOwnStay)
{
    const qint64 cabin1 = camp.Bunks[0];
    // Dan's stay covers days 4 to 6, so archery on days 2 and 3 and swimming on day 3 drop off his
    // page and only tennis on day 5 remains.
    const qint64 late = Leaving(QStringLiteral("Dan"), QStringLiteral("Dale"), cabin1,
                                {{QStringLiteral("StartDate"), SQLDate(DateOfDay(4))}});
    // Eve comes on day 3, the day of the second archery and of swimming. Both are expected on her
    // page, so the first day of a stay counts.
    Leaving(QStringLiteral("Eve"), QStringLiteral("East"), cabin1, {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}});
    const qint64 tennis = ActLoc(Act(QStringLiteral("Tennis"), camp.Dept), QStringLiteral("Court"));
    // Day 5 lies in the stay of each camper leaving cabin 1, so Amy and Zed gain a tennis line
    // too, while Ben in cabin 2 does not.
    BunkTicket(Event(tennis, camp.EType, 5, camp.Periods[0]), cabin1);
    CamperTicket(Event(tennis, camp.EType, 2, camp.Periods[1]), late);  // before Dan came
    CamperTicket(Event(tennis, camp.EType, 5, camp.Periods[1]), late);

    QStringList lines = Lines(DateOfDay(kLeaveDay), 0, kCampDays - 1);
    // The page marks are checked in the test above; here only the contents and order of the pages
    // matter.
    lines.removeAll(QString(80, QLatin1Char('-')));
    const QString counselors = QStringLiteral(" Cabin Cabin 1 Counselors: Carl, Cora");
    const QStringList expected{
        QStringLiteral("Camper Activities"), QStringLiteral("Ben Brook Cabin Cabin 2 Counselors:"), orvo::ReportFooter,
        QStringLiteral("Camper Activities"), QStringLiteral("Amy Avery") + counselors,
        QStringLiteral("Cabin Archery Lessons"), QStringLiteral("Cabin Swimming"), QStringLiteral("Cabin Tennis"),
        QStringLiteral("Camper Swimming"), orvo::ReportFooter,
        QStringLiteral("Camper Activities"), QStringLiteral("Dan Dale") + counselors, QStringLiteral("Cabin Tennis"),
        QStringLiteral("Camper Tennis"), orvo::ReportFooter,
        QStringLiteral("Camper Activities"), QStringLiteral("Eve East") + counselors,
        QStringLiteral("Cabin Archery Lessons"), QStringLiteral("Cabin Swimming"), QStringLiteral("Cabin Tennis"),
        orvo::ReportFooter,
        QStringLiteral("Camper Activities"), QStringLiteral("Zed Zane") + counselors,
        QStringLiteral("Cabin Archery Lessons"), QStringLiteral("Cabin Swimming"), QStringLiteral("Cabin Tennis"),
        orvo::ReportFooter};
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The first two cases miss on the departure itself. In the third the date does match the campers'
// end date, day 6, but the range begins on day 7.
TEST_F(ParentsActivitiesTest, NoPageWithoutADepartureInTheRange)
{
    const QDate leave = DateOfDay(kLeaveDay);
    const struct {
        QVariant Depart;
        qint64 DayBegin, DayEnd;
        const char* Why;
    } cases[] = {
        {QDateTime(leave, QTime(10, 0)), 0, kCampDays - 1, "a time of day matches no end date"},
        {leave.addDays(1), 0, kCampDays - 1, "nobody leaves that day"},
        {leave, kLeaveDay + 1, kCampDays - 1, "the stay ends before the range"},
    };
    // An empty list means that nothing at all was printed: even a blank page would leave its line
    // of dashes.
    for (const auto& c : cases) EXPECT_EQ(Lines(c.Depart, c.DayBegin, c.DayEnd), QStringList()) << c.Why;
}

}  // namespace
