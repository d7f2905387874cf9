// The day tables: list wrapping on text output, the roster table of a
// location, a department and a camper's sign-ups, the department staff and
// the camper schedules by bunk, and the heading repeated on a new page.

#include "report_tables.h"
#include "reports_fixture.h"

#include "../orvo/pdf_tools.h"

#include "data/ItemTypes.h"
#include "reports/DayTable.h"

#include <tuple>

namespace {

using namespace EventsFixture;

// Renders day tables to text, or to PDF in the last test, and checks which cells, rows and
// headings come out. A table cell spans several text lines, so the helpers search for lines
// standing under each other at one column rather than for one string. Tests of list reports print
// the whole list, then each entry alone, and expect the same tables. They also compare round trips
// for a short and a long list, measured on a second run once the caches are filled.
class DayTablesTest : public ReportsTest {
protected:
    // Wraps the table routine in a report callback so that Text can render it. The item type
    // decides what the id means: an activity-location, a department or, with
    // Reports::kCamperSignups, a camper. Unless told otherwise the table covers days 1 to 3 with
    // staff shown.
    QString Roster(qint64 itemType, qint64 id, bool showStaff = true, qint64 first = 1, qint64 last = 3)
    {
        return Text(
            [=](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
                return Reports::PrintRosterTable(g, itemType, id, first, last, showStaff);
            },
            {});
    }
    // Whether a cell of these lines stands on the text, one under the other at its column.
    static bool Stacked(const QString& text, const QStringList& cell)
    {
        return ReportTables::StackedAt(ReportTables::TextLines(text), cell) >= 0;
    }
    // The text's line where a cell of these lines starts (-1: nowhere).
    static qsizetype RowOf(const QString& text, const QStringList& cell)
    {
        // The row comes back through the pointer, so the return value of StackedAt is not used
        // here.
        qsizetype row = -1;
        ReportTables::StackedAt(ReportTables::TextLines(text), cell, 0, &row);
        return row;
    }
};

TEST_F(DayTablesTest, WrapTextOnTextOutput)
{
    // One input with its width in characters and the exact text expected back; What names the case
    // in a failure message.
    struct Case {
        const char* What;
        QString Text;
        qint64 Width;
        QString Wrapped;
    };
    const QString e = End();
    // With width 4, "a,b,c,d" breaks after "a,b,", which is exactly 4 characters with its comma,
    // and "c,d" follows. Breaks fall only after commas, so "bcdefg," with its 7 characters stays
    // whole on its own line. A comma at the very end is dropped, even when nothing has to be
    // wrapped.
    const Case cases[] = {
        {"empty", QString(), 4, QString()},
        {"blanks only", QStringLiteral("   "), 4, QString()},
        {"fits: unchanged but the last comma", QStringLiteral("a,b,"), 10, QStringLiteral("a,b")},
        {"four one-letter items in 4 characters", QStringLiteral("a,b,c,d"), 4, QStringLiteral("a,b,") + e + QStringLiteral("c,d")},
        {"no comma, too wide: one line", QStringLiteral("abcdefgh"), 4, QStringLiteral("abcdefgh")},
        {"an item wider than the width stands alone", QStringLiteral("a,bcdefg,h"), 4,
         QStringLiteral("a,") + e + QStringLiteral("bcdefg,") + e + QStringLiteral("h")},
        {"the first line is measured from its second item", QStringLiteral("abc,de,f"), 4,
         QStringLiteral("abc,") + e + QStringLiteral("de,") + e + QStringLiteral("f")},
        {"blanks inside items are kept", QStringLiteral("a b,c d"), 4, QStringLiteral("a b,") + e + QStringLiteral("c d")},
        {"no width (a CSV file's column): whole but the last comma", QStringLiteral("a,b,c,"), 0, QStringLiteral("a,b,c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QString wrapped;
        // WrapText needs a Graphics, which is at hand only inside a report callback. The result
        // leaves through the captured variable, and the text Text returns is ignored.
        Text(
            [&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
                wrapped = Reports::WrapText(g, c.Text, c.Width);
                return true;
            },
            {});
        EXPECT_EQ(wrapped, c.Wrapped);
    }
}

TEST_F(DayTablesTest, ALocationRosterListsEachPeriodsEventsByDay)
{
    // The type's name becomes part of the cell's first line ("ArcherySignup" beside "ArcheryReg").
    // Cells of this type also show a camper count, which the regular event's cell is not expected
    // to have.
    const qint64 signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, signup, 1, camp.Periods[0]);
    BunkTicket(a, camp.Bunks[0]);
    BunkTicket(a, camp.Bunks[1]);
    StaffTicket(a, Staff(QStringLiteral("Dana"), QStringLiteral("Lee")));
    // Ann has no bunk (0), so she can be counted only through her own ticket.
    CamperTicket(b, Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), 0));
    // An event without tickets, to show that empty counts are printed as "0 Staff" and "0 Campers"
    // rather than left out.
    const qint64 c = Event(camp.ActLoc, signup, 2, camp.Periods[0]);
    (void)c;
    // Lies inside the printed days and has the regular type, so if it were shown "ArcheryReg"
    // would be found twice.
    Event(camp.ActLoc, camp.EType, 3, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});

    const QString text = Roster(ItemType::ActLoc, camp.ActLoc);
    EXPECT_TRUE(text.contains(QStringLiteral("Archery Range    ") + Data::DayRangeText(1, 3))) << text.toStdString();
    // Two events of one period and day, in the order the database gives them,
    // one cell's lines under each other.
    const QStringList reg{QStringLiteral("ArcheryReg"), QStringLiteral("Cabin 1,Cabin 2"), QStringLiteral("1 Staff"),
                          QStringLiteral("Dana")};
    // The blank third line is where staff names would stand; it is kept when there are none.
    const QStringList sign{QStringLiteral("ArcherySignup"), QStringLiteral("0 Staff"), QString(), QStringLiteral("1 Camper")};
    const QStringList rule{QStringLiteral("-----")};
    // Both events share day and period, so either may come first, but the dashes have to stand
    // between them.
    EXPECT_TRUE(Stacked(text, reg + rule + sign) || Stacked(text, sign + rule + reg)) << text.toStdString();
    EXPECT_TRUE(Stacked(text, {QStringLiteral("ArcherySignup"), QStringLiteral("0 Staff"), QString(),
                               QStringLiteral("0 Campers")}));
    EXPECT_EQ(text.count(QStringLiteral("ArcheryReg")), 1) << "the hidden event is left out";
    EXPECT_FALSE(text.contains(QStringLiteral("P2"))) << "a period without events has no row";

    const QString noStaff = Roster(ItemType::ActLoc, camp.ActLoc, false);
    // Without staff the count lines go too, "0 Staff" included.
    EXPECT_FALSE(noStaff.contains(QStringLiteral("Staff")));
}

TEST_F(DayTablesTest, DepartmentRosterAndSignups)
{
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    // Second event of the same day and period, so the cell goes on after the first event with a
    // line of dashes.
    const qint64 b = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("x")}});
    const QString dept = Roster(ItemType::Dept, camp.Dept, false);
    EXPECT_TRUE(dept.contains(QStringLiteral("Sports      ") + Data::DayRangeText(1, 3)));
    EXPECT_TRUE(Stacked(dept, {QStringLiteral("ArcheryReg"), QStringLiteral("Range"), QStringLiteral("-----")}))
        << "a department's cells carry the location";

    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    // The requests are entered with choice 2 first, while the sheet is expected to show (1) above
    // (2). Printing them as entered would fail.
    for (const auto& [event, choice] : {std::pair{b, 2}, std::pair{a, 1}})
        Make(ItemType::Request, {{QStringLiteral("EventID"), event}, {QStringLiteral("CamperStaffID"), ann},
                                 {QStringLiteral("Choice"), choice}});
    // The id is a camper's here, and the heading carries her name and bunk instead of a place.
    const QString signups = Roster(Reports::kCamperSignups, ann);
    EXPECT_TRUE(signups.contains(QStringLiteral("Ann Avery (Cabin 1)  Signups   "))) << signups.toStdString();
    EXPECT_TRUE(Stacked(signups, {QStringLiteral("(1) ArcheryReg"), QStringLiteral("-----"), QStringLiteral("(2) ArcheryReg")}))
        << signups.toStdString();
    // Unlike the department's cells, those of a sign-up sheet leave the location out.
    EXPECT_FALSE(signups.contains(QStringLiteral("Range")));
}

TEST_F(DayTablesTest, ARunOfTablesPrintsEachAsAloneInTheSameFewReads)
{
    // Two activity-locations of one location share its events; a third
    // stands apart. Ties of period and day come in the order of the events.
    const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Meadow")}});
    const qint64 other = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
    // From here camp.ActLoc and field have the same location, so the table of either one lists the
    // events of both.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), loc}}));
    const qint64 field = ActLoc(camp.Act, QStringLiteral("Field"), {{QStringLiteral("LocID"), loc}});
    const qint64 lake = ActLoc(camp.Act, QStringLiteral("Lake"), {{QStringLiteral("LocID"), other}});
    // Made before the event at camp.ActLoc, with the same day and period. Its bunk, Cabin 2,
    // therefore has to come before Cabin 1 in a shared cell.
    const qint64 first = Event(field, camp.EType, 1, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("x")}});
    const qint64 second = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    BunkTicket(first, camp.Bunks[1]);
    BunkTicket(second, camp.Bunks[0]);
    StaffTicket(second, Staff(QStringLiteral("Dana"), QStringLiteral("Lee")));
    // Stands at the other location, so it must not turn up in the two shared tables.
    Event(lake, camp.EType, 2, camp.Periods[1]);

    // Prints the schedules twice for a list of ids and returns the text of the second run. The
    // round trips of that run alone go to trips.
    const auto run = [&](const QList<qint64>& ids, quint64& trips) {
        QStringList list;
        for (qint64 id : ids) list << QString::number(id);
        const QVariantMap options{{QStringLiteral("List"), list.join(QLatin1Char(','))}, {QStringLiteral("DayBegin"), 1},
                                  {QStringLiteral("DayEnd"), 3}, {QStringLiteral("ShowStaff"), true}};
        Text(Reports::PrintActivitySchedules, options);  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        const QString text = Text(Reports::PrintActivitySchedules, options);
        trips = Data::DB->RoundTrips() - before;
        return text;
    };
    // Drops what comes before the table's title, which begins with the activity's name.
    const auto body = [](const QString& text) { return text.mid(text.indexOf(QStringLiteral("Archery"))); };
    quint64 few = 0, many = 0;
    run({lake}, few);
    // 999999 is an id this test has not created. It stands between real ones, so the tables after
    // it have to come out as usual.
    const QString all = run({camp.ActLoc, lake, 999999, field}, many);
    // Four ids may not cost more reads than one; a query per table would show up here.
    EXPECT_EQ(many, few);
    for (const qint64 actLoc : {camp.ActLoc, lake, field}) {
        const QString alone = Roster(ItemType::ActLoc, actLoc);
        // The table printed alone is cut off before its "Printed " footer, since the run need not
        // have a footer at that place.
        EXPECT_TRUE(all.contains(body(alone).left(body(alone).indexOf(QStringLiteral("Printed "))))) << all.toStdString();
    }
    // The first table is that of camp.ActLoc, yet the event of field leads its cell. Ties follow
    // the events, not the activity-location whose table is being printed.
    EXPECT_LT(all.indexOf(QStringLiteral("Cabin 2")), all.indexOf(QStringLiteral("Cabin 1"))) << all.toStdString();
    EXPECT_EQ(all.count(QStringLiteral("Cabin 2")), 2) << "both tables of the location show its events";
}

// The sign-up sheets of a list of campers and the camper schedules of a list
// of bunks, read for the whole list at once: each table is the one its camper
// or bunk prints alone (a bunk's through its own statement), in the list's
// order with repeats, and the reads do not grow with the list.
TEST_F(DayTablesTest, SignupSheetsAndCampersByBunkPrintEachAsAloneInTheSameFewReads)
{
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    // Same name and same bunk as Ann. Only the id tells them apart, so rows grouped by name would
    // merge the two.
    const qint64 twin = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    const qint64 bob = Camper(QStringLiteral("Bob"), QStringLiteral("Birch"), camp.Bunks[1]);
    const qint64 one = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 two = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("x")}});
    const qint64 later = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    // Requests feed the sign-up sheets. Ann has two for one day and period, entered with choice 2
    // first, and a third on day 2.
    for (const auto& [event, camper, choice] :
         {std::tuple{two, ann, 2}, std::tuple{one, ann, 1}, std::tuple{later, ann, 1}, std::tuple{one, bob, 3},
          std::tuple{later, twin, 2}})
        Make(ItemType::Request, {{QStringLiteral("EventID"), event}, {QStringLiteral("CamperStaffID"), camper},
                                 {QStringLiteral("Choice"), choice}});
    // Tickets feed the camper schedules by bunk. They differ from the requests: Bob, for one, has
    // two tickets but a single request.
    for (const auto& [event, camper] : {std::pair{two, ann}, std::pair{one, ann}, std::pair{later, twin},
                                        std::pair{one, bob}, std::pair{later, bob}})
        CamperTicket(event, camper);

    // The list options take their ids as one text joined with commas, such as "3,7".
    const auto ids = [](const QList<qint64>& list) {
        QStringList texts;
        for (const qint64 id : list) texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    };
    // The option's name is passed in because the two reports read their ids from different ones,
    // StaffList and BunkList. The text returned and the trips counted both belong to the second
    // run.
    const auto run = [&](orvo::ReportCallback routine, const QString& key, const QList<qint64>& list, quint64& trips) {
        const QVariantMap options{{key, ids(list)}, {QStringLiteral("DayBegin"), 1}, {QStringLiteral("DayEnd"), 3}};
        Text(routine, options);  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        const QString text = Text(routine, options);
        trips = Data::DB->RoundTrips() - before;
        return text;
    };
    // The tables of a run without the lines that stamp its time.
    const auto tables = [](const QString& text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        // The whole line goes, not just the time, so two runs made at different moments can be
        // compared as equal.
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("Printed ")); });
        return lines.join(QLatin1Char('\n'));
    };
    quint64 few = 0, many = 0;
    // One camper sets the number of reads that the list of five has to match; the text is not
    // needed.
    run(Reports::PrintSignupSheets, QStringLiteral("StaffList"), {bob}, few);
    // Holds an id without a camper and Ann twice, so the reads for the whole list have to cope
    // with a gap and with a repeat.
    const QString sheets = run(Reports::PrintSignupSheets, QStringLiteral("StaffList"), {ann, bob, 999999, twin, ann}, many);
    EXPECT_EQ(many, few);
    QString expected;
    // The cast is needed because the elements of a braced list in a range-for must share one type,
    // and a plain 999999 is an int.
    for (const qint64 camper : {ann, bob, qint64(999999), twin, ann}) {
        quint64 trips = 0;
        const QString alone = run(Reports::PrintSignupSheets, QStringLiteral("StaffList"), {camper}, trips);
        // Appending in the list's order makes the comparison below check order and repeats as well
        // as the tables themselves.
        expected += tables(alone);
    }
    EXPECT_EQ(tables(sheets).toStdString(), expected.toStdString());
    // Looks at the content once, since two texts that were both empty would also be equal. Choice
    // 1 has to stand above choice 2 although it was entered later.
    EXPECT_TRUE(Stacked(expected, {QStringLiteral("(1) ArcheryReg"), QStringLiteral("-----"), QStringLiteral("(2) ArcheryReg")}))
        << expected.toStdString();

    // Overwrites few with the count for a single bunk, as the sign-up sheets' count says nothing
    // about this report.
    run(Reports::PrintCamperBunkSchedules, QStringLiteral("BunkList"), {camp.Bunks[1]}, few);
    // Cabin 2 stands first and last, so its table has to be printed twice, with the unknown id's
    // place in between.
    const QList<qint64> bunks{camp.Bunks[1], camp.Bunks[0], 999999, camp.Bunks[1]};
    const QString byBunk = run(Reports::PrintCamperBunkSchedules, QStringLiteral("BunkList"), bunks, many);
    EXPECT_EQ(many, few);
    expected.clear();
    for (const qint64 bunk : bunks) {
        const QString alone = Text(
            [=](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
                // PrintCamperText is called directly here, without the list report around it, so
                // the callback starts the page itself.
                orvo::NewPage(g);
                return Reports::PrintCamperText(g, ItemType::Bunk, bunk, 1, 3);
            },
            {});
        expected += tables(alone);
    }
    EXPECT_EQ(tables(byBunk).toStdString(), expected.toStdString());
    // Ann and her twin are both in Cabin 1, which the list names once, hence two rows. A single
    // row would mean their events had been merged.
    EXPECT_EQ(expected.count(QStringLiteral("     Ann")), 2) << "two campers of one name, two rows";
}

TEST_F(DayTablesTest, APeriodWithoutHeadersGetsARowOfItsOwn)
{
    // Leaves the first period without a label, so only its cell can show that its row exists.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[0], {{QStringLiteral("Header1"), QString()}}));
    // The empty second header takes up no line: "9am" has to stand directly under "P2".
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[1],
                                   {{QStringLiteral("Header2"), QString()}, {QStringLiteral("Header3"), QStringLiteral("9am")}}));
    Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("One")}});
    Event(camp.ActLoc, camp.EType, 1, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Two")}});
    // With the activity's name blank a cell's first line is just "Reg", the type's name.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE act SET `Name`='', Seq=Seq+1 WHERE ActID=?"), {camp.Act}));
    Data::RowSet rows;
    const QString text = Roster(ItemType::ActLoc, camp.ActLoc);
    // Row one: no label lines, then the cell; row two: "P2", "9am", its cell beside them.
    const qsizetype reg = RowOf(text, {QStringLiteral("Reg")});
    const qsizetype label = RowOf(text, {QStringLiteral("P2"), QStringLiteral("9am")});
    // Stops the test when a search fails, because a label of -1 would be used as an index into the
    // lines further down.
    ASSERT_GE(reg, 0);
    ASSERT_GE(label, 0) << text.toStdString();
    EXPECT_LT(reg, label) << "the first period's entry is not carried under the second's label";
    // The second event starts on the label's own line, beside "P2" and not below it.
    EXPECT_TRUE(ReportTables::TextLines(text)[label].contains(QStringLiteral("Reg"))) << text.toStdString();
    // One cell for each of the two events: neither is lost and neither is printed twice.
    EXPECT_EQ(text.count(QStringLiteral("Reg")), 2);
}

TEST_F(DayTablesTest, PeopleTablesRowPerPersonLinePerEvent)
{
    // The three people hold the department in different columns: Dept2ID here, then Dept1ID and
    // Dept3ID. The table has to find them through each one.
    const qint64 dana = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"), {{QStringLiteral("Dept2ID"), camp.Dept}});
    const qint64 dana2 = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    const qint64 nick = Staff(QStringLiteral("Bo"), QStringLiteral("Ash"),
                              {{QStringLiteral("Dept3ID"), camp.Dept}, {QStringLiteral("UseNickname"), 1},
                               {QStringLiteral("Nickname"), QStringLiteral("Bobo")}});
    const qint64 early = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 late = Event(camp.ActLoc, camp.EType, 1, camp.Periods[2]);
    // The later event is ticketed first, so the order "1:" above "3:" has to come from the periods
    // and not from the tickets.
    StaffTicket(late, dana);
    StaffTicket(early, dana);
    StaffTicket(early, dana2);
    StaffTicket(late, nick);
    const QString text = Text(Reports::PrintDeptStaffSchedules, {{QStringLiteral("DeptList"), QString::number(camp.Dept)},
                                                                {QStringLiteral("DayBegin"), 1},
                                                                {QStringLiteral("DayEnd"), 2}});
    EXPECT_TRUE(text.contains(QStringLiteral("Sports   ") + Data::DayRangeText(1, 2)));
    // The nickname stands on the first line of its row, level with the person's first event. In
    // Dana's row that line holds the last name, with the first name indented below it.
    const qsizetype bobo = RowOf(text, {QStringLiteral("Bobo")});
    ASSERT_GE(bobo, 0) << text.toStdString();
    EXPECT_TRUE(ReportTables::TextLines(text)[bobo].contains(QStringLiteral("3:Archery Range"))) << text.toStdString();
    // Two people of one name: two rows, their events not interleaved.
    const qsizetype lee = RowOf(text, {QStringLiteral("Lee"), QStringLiteral("     Dana")});
    ASSERT_GE(lee, 0) << text.toStdString();
    // Dana's two lines have to be adjacent. If the rows of the two Danas were merged, the other
    // one's "1:" entry could come between them.
    EXPECT_TRUE(Stacked(text, {QStringLiteral("1:Archery Range"), QStringLiteral("3:Archery Range")})) << text.toStdString();
    // The events begin on the line of the last name, not on that of the first name.
    EXPECT_EQ(RowOf(text, {QStringLiteral("1:Archery Range"), QStringLiteral("3:Archery Range")}), lee);
    EXPECT_EQ(text.count(QStringLiteral("     Dana")), 2);

    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    CamperTicket(early, ann);
    CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}}), ann);
    const QString campers = Text(Reports::PrintCamperBunkSchedules,
                                 {{QStringLiteral("BunkList"), QStringLiteral("%1,%2").arg(camp.Bunks[0]).arg(camp.Bunks[1])},
                                  {QStringLiteral("DayBegin"), 1},
                                  {QStringLiteral("DayEnd"), 2}});
    EXPECT_TRUE(campers.contains(QStringLiteral("Cabin Cabin 1      ") + Data::DayRangeText(1, 2)));
    const qsizetype avery = RowOf(campers, {QStringLiteral("Avery"), QStringLiteral("     Ann")});
    ASSERT_GE(avery, 0) << campers.toStdString();
    EXPECT_TRUE(ReportTables::TextLines(campers)[avery].contains(QStringLiteral("1:Archery Range"))) << campers.toStdString();
    // The row is two lines high, last name and first name, so the footer comes two lines after its
    // start.
    EXPECT_TRUE(ReportTables::TextLines(campers)[avery + 2].startsWith(QStringLiteral("Printed")))
        << "the footer under the row" << campers.toStdString();
    EXPECT_TRUE(campers.contains(QStringLiteral("Cabin Cabin 2      ")));
    // Two bunks with two lines of 80 dashes each make four.
    EXPECT_EQ(campers.count(QString(80, QLatin1Char('-'))), 4) << "two separators before each table";

    // A unit's table lists the campers of the unit.
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lakeside")}});
    // Ann was made with Camper, but her record is changed through ItemType::Staff.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, ann, {{QStringLiteral("UnitID"), unit}}));
    // The same routine that prints a bunk's table takes a unit here; the item type decides how the
    // campers are picked and whether the title begins with "Cabin" or "Unit".
    const QString ofUnit = Text(
        [unit](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            return Reports::PrintCamperText(g, ItemType::Unit, unit, 1, 2);
        },
        {});
    EXPECT_TRUE(ofUnit.contains(QStringLiteral("Unit Lakeside      ") + Data::DayRangeText(1, 2))) << ofUnit.toStdString();
    EXPECT_TRUE(ofUnit.contains(QStringLiteral("     Ann")));
}

// The tables of several departments, read for the whole list at once: each
// in the list's order under its own description, with the people of that
// department alone; a person of two departments stands in both.
TEST_F(DayTablesTest, EachDepartmentsTableHoldsItsOwnStaffInTheListsOrder)
{
    const qint64 arts = Dept(QStringLiteral("Arts and Crafts"));
    // Kim belongs to both departments through different columns, Dept1ID for one and Dept3ID for
    // the other.
    const qint64 both = Staff(QStringLiteral("Kim"), QStringLiteral("Ames"),
                              {{QStringLiteral("Dept1ID"), arts}, {QStringLiteral("Dept3ID"), camp.Dept}});
    const qint64 artsOnly = Staff(QStringLiteral("Rae"), QStringLiteral("Blum"), {{QStringLiteral("Dept2ID"), arts}});
    const qint64 sportsOnly = Staff(QStringLiteral("Sam"), QStringLiteral("Cole"), {{QStringLiteral("Dept1ID"), camp.Dept}});
    // All three people work at the same event, so only their departments can decide which table
    // they stand in.
    const qint64 event = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    for (const qint64 person : {both, artsOnly, sportsOnly}) StaffTicket(event, person);

    const QString text = Text(Reports::PrintDeptStaffSchedules,
                              {{QStringLiteral("DeptList"), QStringLiteral("%1,%2").arg(arts).arg(camp.Dept)},
                               {QStringLiteral("DayBegin"), 1},
                               {QStringLiteral("DayEnd"), 1}});
    // The blanks at the end belong to the title, where they separate the department's name from
    // the days.
    const qsizetype artsAt = text.indexOf(QStringLiteral("Arts and Crafts   "));
    const qsizetype sportsAt = text.indexOf(QStringLiteral("Sports   "));
    ASSERT_GE(artsAt, 0) << text.toStdString();
    // Also guards the cut below: the length of the first table is the distance between the two
    // titles, so it has to be positive.
    ASSERT_GT(sportsAt, artsAt) << "the tables follow the list";
    const QString artsTable = text.mid(artsAt, sportsAt - artsAt);
    const QString sportsTable = text.mid(sportsAt);
    EXPECT_TRUE(artsTable.contains(QStringLiteral("     Kim")) && artsTable.contains(QStringLiteral("     Rae")))
        << artsTable.toStdString();
    // Each table is checked for people who must be absent as well as present; a shared list of
    // staff printed under both titles would pass the other checks.
    EXPECT_FALSE(artsTable.contains(QStringLiteral("     Sam")));
    EXPECT_TRUE(sportsTable.contains(QStringLiteral("     Kim")) && sportsTable.contains(QStringLiteral("     Sam")))
        << sportsTable.toStdString();
    EXPECT_FALSE(sportsTable.contains(QStringLiteral("     Rae")));
}

TEST_F(DayTablesTest, ARowThatDoesNotFitRepeatsTheHeadingOnTheNextPage)
{
    // Forty people with a row each are more than one page holds. The number is padded to two
    // digits, L00 to L39.
    for (int i = 0; i < 40; ++i) {
        const qint64 person = Staff(QStringLiteral("F%1").arg(i), QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')),
                                    {{QStringLiteral("Dept1ID"), camp.Dept}});
        StaffTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), person);
    }
    // This test needs real pages and positions on them, so it prints to PDF and reads the words
    // back with their coordinates.
    const PdfTools::Pages pages = PdfTools::Read(Pdf(Reports::PrintDeptStaffSchedules,
                                                     {{QStringLiteral("DeptList"), QString::number(camp.Dept)},
                                                      {QStringLiteral("DayBegin"), 1},
                                                      {QStringLiteral("DayEnd"), 2}}));
    // If everything fitted on one page there would be no repeated heading to look for, so the test
    // stops here.
    ASSERT_GE(pages.Sizes.size(), 2u);
    int headings = 0, dayLabels = 0;
    double titleTop = 0;
    // Pages count from 0, so Page == 1 is the second page.
    for (const PdfTools::Word& word : pages.Words) {
        if (word.Text == QStringLiteral("Sports") && word.Page == 1) {
            ++headings;
            titleTop = word.YMin;
        }
        // The reader gives single words, so only the part of the day's label before its first
        // blank can be compared.
        if (word.Text == Data::DayLabel(2).section(QLatin1Char(' '), 0, 0) && word.Page == 1) ++dayLabels;
    }
    EXPECT_EQ(headings, 1) << "the title on the second page";
    EXPECT_EQ(dayLabels, 1) << "the day labels on the second page";
    // The first row of the second page stands under its heading.
    qint64 firstRowTop = 10000;
    // Finds the topmost word on the second page that begins with "L", as the last names do; the
    // smallest YMin is the highest on the page.
    for (const PdfTools::Word& word : pages.Words)
        if (word.Page == 1 && word.Text.startsWith(QStringLiteral("L"))) firstRowTop = std::min<qint64>(firstRowTop, qint64(word.YMin));
    // YMin grows downwards, so the larger value is the one further down the page.
    EXPECT_GT(double(firstRowTop), titleTop);
}

}  // namespace
