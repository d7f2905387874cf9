// The sign-up sheets with boxes, the activity sign-up list and the period
// sheets: their numbering, their codes as a scanner reads them from the PDF,
// their texts, and what the text and CSV files hold instead of symbols.

#include "../reports_fixture.h"
#include "../../orvo/pdf_tools.h"

#include "model/chains_fixture.h"
#include "support/ScriptedPrompter.h"

#include "reports/signup/SignupSheets.h"

#include <QProcess>
#include <QRegularExpression>

#include <map>

namespace {

using namespace EventsFixture;

// Each text of a PDF with its page and whether it is set in bold (poppler's
// pdftohtml -xml marks bold text with <b>).
struct StyledText {
    // The item's text with its inner tags removed and its ends trimmed; escaped characters stay as
    // the XML writes them.
    QString Text;
    // Counted from 0, where pdftohtml counts from 1, so that it agrees with the pages of PdfTools.
    int Page = 0;
    bool Bold = false;
};
// Walks page tags and text items in one pass, in the order of the XML: a page tag sets the current
// page, and the items after it take that page until the next tag. If the program cannot be started
// its output is empty, and so is the list.
std::vector<StyledText> StyledTexts(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                                QStringLiteral("-q"), pdf});
    process.waitForFinished(60000);
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<StyledText> texts;
    // One pattern with two branches: group 1 is filled by a page tag alone, group 3 holds the
    // inner markup of a text item. The lazy match ends at the nearest closing tag, so neighbouring
    // items are not run together.
    static const QRegularExpression item(QStringLiteral("<page number=\"(\\d+)\"|<text [^>]*font=\"(\\d+)\"[^>]*>(.*?)</text>"));
    int page = 0;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            page = m.captured(1).toInt() - 1;
        else
            texts.push_back({QString(m.captured(3)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed(), page,
                             m.captured(3).contains(QStringLiteral("<b>"))});
    }
    return texts;
}

// "page:code" of every symbol, page by page; zbarimg gives no place of its
// own, so within a page the codes are sorted.
QStringList CodesOf(const std::vector<PdfTools::Symbol>& symbols)
{
    // Keyed by number, so page 10 follows page 2; sorting the finished strings would put "10:"
    // before "2:".
    std::map<int, QStringList> pages;
    for (const PdfTools::Symbol& s : symbols) pages[s.Page] << QStringLiteral("%1:%2").arg(s.Page).arg(s.Data);
    QStringList codes;
    for (auto& [page, list] : pages) {
        // The order is that of strings: "0:U0000" comes before "0:U58", since an id has no leading
        // zero. Expected lists must therefore name the end code first.
        list.sort();
        codes << list;
    }
    return codes;
}

// Adds a second activity, Canoe at the Lake, and a sign-up type to the base camp. Tests create
// events with Limited, wrap a query in SheetOptions and hand both routine and options to Csv,
// PortraitPdf or the base's Text.
class SignupSheetsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // The base goes first because the rows below hang on its camp.
        ReportsTest::SetUp();
        // The word is printed: the activity list is expected to end a row with "2 Cabins", and an
        // instruction on the sheets names a Cabin.
        Data::BunkWordPlural = QStringLiteral("Cabins");
        canoe = Act(QStringLiteral("Canoe"), camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Canoe Trip")}});
        lake = ActLoc(canoe, QStringLiteral("Lake"));
        signup = EType(QStringLiteral("Elective"), {{QStringLiteral("Description"), QStringLiteral("Electives")}});
    }

    // Creates an event of the sign-up type and returns its id. Columns in `more`, such as GroupID
    // or HiddenEvent, are added after the three limits.
    qint64 Limited(qint64 actLoc, qint64 day, qint64 period, qint64 min, qint64 max, qint64 target = 0,
                   const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{QStringLiteral("MinCampers"), min},
                                  {QStringLiteral("MaxCampers"), max},
                                  {QStringLiteral("TargetCampers"), target}};
        values.insert(values.end(), more.begin(), more.end());
        return Event(actLoc, signup, day, period, values);
    }

    // The report runs the query it is given here, as SQL text with its bound values apart, which
    // lets a test pass a failing statement. DaysInfo is fixed text and does not follow the day
    // range asked of the query.
    QVariantMap SheetOptions(const Reports::BoundStatement& statement) const
    {
        return {{QStringLiteral("SQL"), statement.Sql},
                {QStringLiteral("SQLvalues"), statement.Values},
                {QStringLiteral("ETypeID"), signup},
                {QStringLiteral("DaysInfo"), QStringLiteral("7/1 - 7/7")},
                {QStringLiteral("ETypeDesc"), QStringLiteral("Electives")}};
    }
    QString Csv(orvo::ReportCallback routine, const QVariantMap& options)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        return RunToFile(*output, params, orvo::kCSVFile);
    }
    // Returns the file's name, not its contents. The next call removes that file, so a PDF has to
    // be read before another is made.
    QString PortraitPdf(orvo::ReportCallback routine, const QVariantMap& options)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        // Without this, a failed run could leave an earlier PDF to be read as its result.
        QFile::remove(output->FileName);
        // An ASSERT cannot stand here: it returns without a value, and this function returns a
        // string.
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                    orvo::kPDFFile));
        return output->FileName;
    }

    qint64 canoe = 0, lake = 0, signup = 0;
};

TEST_F(SignupSheetsTest, BoxesAreNumberedUpToTheMaximumAndBoldUpToTheMinimum)
{
    // The cases cover no boxes at all, a minimum below the maximum, a maximum above the 24 boxes
    // that get numbers, and a minimum above the maximum.
    struct Case {
        qint64 Min, Max;
        int Numbered;  // 1. to this many.
    } const cases[] = {{0, 0, 0}, {3, 14, 14}, {5, 30, 24}, {10, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("min %1 max %2").arg(c.Min).arg(c.Max).toStdString());
        // All cases share one database, and the query takes every matching event of the range; an
        // event left from the case before would add a sheet and its numbers.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM event"));
        const qint64 id = Limited(camp.ActLoc, 2, camp.Periods[0], c.Min, c.Max);
        const QString pdf = PortraitPdf(Reports::PrintSignupSheetsWithBarcodes,
                                        SheetOptions(Reports::SignupSheetEvents(signup, 0, 6)));
        QStringList numbered, bold;
        QString all;
        for (const StyledText& t : StyledTexts(pdf)) {
            all += t.Text + QLatin1Char(' ');
            // Anchored at both ends, so an item counts just when it is a number and a full stop,
            // like "12."; digits within the limits line or an instruction are passed over.
            if (!QRegularExpression(QStringLiteral("^\\d+\\.$")).match(t.Text).hasMatch()) continue;
            numbered << t.Text;
            if (t.Bold) bold << t.Text;
        }
        QStringList expected, expectedBold;
        for (int i = 1; i <= c.Numbered; ++i) {
            expected << QStringLiteral("%1.").arg(i);
            // The loop ends at the numbered boxes, so with minimum 10 and maximum 4 all four are
            // expected in bold, and with 5 and 30 the first five of 24.
            if (i <= c.Min) expectedBold << QStringLiteral("%1.").arg(i);
        }
        // Both sides are sorted as strings, "10." before "2." on each, so the order in which the
        // PDF gives its texts does not matter.
        numbered.sort();
        expected.sort();
        EXPECT_EQ(numbered, expected);
        bold.sort();
        expectedBold.sort();
        EXPECT_EQ(bold, expectedBold);
        EXPECT_TRUE(all.contains(QStringLiteral("Minimum %1, Maximum %2").arg(c.Min).arg(c.Max))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Instructions: Place camper's bar code sticker"))) << all.toStdString();
        // The sheet carries one start code with the event's id and one end code, even with a
        // maximum of 0 and no boxes.
        EXPECT_EQ(CodesOf(PdfTools::Barcodes(pdf)),
                  (QStringList{QStringLiteral("0:U0000"), QStringLiteral("0:U%1").arg(id)}));
    }
}

TEST_F(SignupSheetsTest, UngroupedEventsComeFirstAndAGroupGetsOneSheetOfItsEarliestEvent)
{
    const qint64 group = ChainsFixture::Group();
    // The group's earliest event (day 2, then by activity description) heads its sheet.
    const qint64 late = Limited(camp.ActLoc, 3, camp.Periods[0], 1, 2, 0, {{QStringLiteral("GroupID"), group}});
    const qint64 canoeFirst = Limited(lake, 2, camp.Periods[1], 4, 9, 0, {{QStringLiteral("GroupID"), group}});
    const qint64 archeryFirst = Limited(camp.ActLoc, 2, camp.Periods[0], 6, 12, 0, {{QStringLiteral("GroupID"), group}});
    // On day 4, later than each event of the group, yet expected on the first page: having no
    // group outranks the day.
    const qint64 alone = Limited(lake, 4, camp.Periods[0], 2, 3);
    // Within the range, so it is the hidden flag that keeps it off the sheets.
    Limited(lake, 5, camp.Periods[0], 2, 3, 0, {{QStringLiteral("HiddenEvent"), 1}});
    Limited(lake, 9, camp.Periods[0], 2, 3);  // past the range
    (void)late;
    (void)canoeFirst;
    const QVariantMap options = SheetOptions(Reports::SignupSheetEvents(signup, 0, 6));

    const QString pdf = PortraitPdf(Reports::PrintSignupSheetsWithBarcodes, options);
    // Six events give two sheets: the ungrouped one on page 0 and, for the three of the group, one
    // on page 1 with the id of the Archery event of day 2.
    EXPECT_EQ(CodesOf(PdfTools::Barcodes(pdf)),
              (QStringList{QStringLiteral("0:U0000"), QStringLiteral("0:U%1").arg(alone),
                           QStringLiteral("1:U0000"), QStringLiteral("1:U%1").arg(archeryFirst)}));
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_EQ(pages.Sizes.size(), 2u);
    int typeOnGroupSheet = 0;
    for (const PdfTools::Word& w : pages.Words) typeOnGroupSheet += w.Page == 1 && w.Text == QStringLiteral("Electives");
    EXPECT_EQ(typeOnGroupSheet, 1);  // the group's type, centred
    EXPECT_EQ(pages.Find(QStringLiteral("7/1")).Page, 1);

    // Text and CSV files: the texts, none of the codes.
    const QString text = Text(Reports::PrintSignupSheetsWithBarcodes, options);
    const QString csv = Csv(Reports::PrintSignupSheetsWithBarcodes, options);
    for (const QString& file : {text, csv}) {
        EXPECT_FALSE(file.contains(QStringLiteral("U0000"))) << file.toStdString();
        EXPECT_FALSE(file.contains(QStringLiteral("U%1").arg(alone)));
        // Once for each of the two sheets.
        EXPECT_EQ(file.count(QStringLiteral("Instructions: Place camper's bar code sticker")), 2);
        EXPECT_TRUE(file.contains(QStringLiteral("Minimum 6, Maximum 12")));
        EXPECT_TRUE(file.contains(QStringLiteral("Archery Lessons")));
        EXPECT_TRUE(file.contains(QStringLiteral("7/1 - 7/7")));
    }
    // The second instruction is wider than the text file's 80 characters: it
    // is broken at the last blank within them; a CSV field holds it whole.
    EXPECT_TRUE(text.contains(QStringLiteral("carefully print camper's name, Cabin, and sticker") + End() +
                              QStringLiteral("number (if known).")))
        << text.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("carefully print camper's name, Cabin, and sticker number (if known).")));
    // The limits tell the sheets apart in plain text: 2 and 3 belong to the ungrouped event, 6 and
    // 12 to the group's first.
    EXPECT_LT(text.indexOf(QStringLiteral("Minimum 2, Maximum 3")), text.indexOf(QStringLiteral("Minimum 6, Maximum 12")));
    // A box a line, up to the maximum.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n1\\.\\s*\\n2\\.\\s*\\n3\\.\\s*\\nInstructions")).match(text).hasMatch())
        << text.toStdString();
    // The group's sheet has the larger maximum, 12, so 12 is the highest box number in the file.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"12.\"")));
    EXPECT_FALSE(csv.contains(QStringLiteral("\"13.\"")));
}

// Each slot's rows are followed by the sums of minimum, target and maximum. The first slot has 4,
// 8, 10 and 6, 10, 12, giving 10 18 22; the second has 1, 3, 2 and 1, 1, 5, giving 2 4 7.
TEST_F(SignupSheetsTest, TheActivityListTotalsEachTimeSlot)
{
    const qint64 slotTwo = camp.Periods[1];
    const qint64 a = Limited(camp.ActLoc, 3, camp.Periods[0], 4, 10, 8);
    Limited(lake, 3, camp.Periods[0], 6, 12, 10);
    Limited(camp.ActLoc, 3, slotTwo, 1, 2, 3);
    Limited(lake, 3, slotTwo, 1, 5, 1);
    // The event gets two bunks and no camper tickets of its own. With one camper placed in each
    // bunk below, its row reads "2 / 10 2 Cabins": two campers of ten places, from two bunks.
    BunkTicket(a, camp.Bunks[0]);
    BunkTicket(a, camp.Bunks[1]);
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
    Camper(QStringLiteral("Bea"), QStringLiteral("Birch"), camp.Bunks[1]);
    const qint64 held = Limited(lake, 3, camp.Periods[2], 0, 4, 2);
    // A ticket for the camper herself counts one, "1 / 4", with no bunks named after it.
    CamperTicket(held, ann);

    const QString text = Text(Reports::PrintActivitySignupList,
                              SheetOptions(Reports::ActivitySignupListEvents(signup, 0, 6)));
    QStringList lines = text.split(End());
    // Runs of blanks shrink to one, so the rows are compared by their words and not by column
    // positions; the slot texts below get the same treatment to match.
    for (QString& line : lines) line = line.simplified();
    lines.removeAll(QString());
    lines.removeAll(QString(80, QLatin1Char('-')));  // the text file's page rule
    const QString slot1 = Data::DayPeriodText(3, camp.Periods[0], QString()).simplified();
    const QString slot2 = Data::DayPeriodText(3, slotTwo, QString()).simplified();
    const QString slot3 = Data::DayPeriodText(3, camp.Periods[2], QString()).simplified();
    // A time slot is wider than the room up to the activities' column: the
    // column moves right on every line, and the slot stays beside its first
    // row. The columns need more than the page's width: "Currently
    // Scheduled" has what is left after the others' needs, and is broken.
    const QStringList expected{
        QStringLiteral("Camp Test"),
        QStringLiteral("Electives Signup 7/1 - 7/7"),
        QStringLiteral("Minimum Target Maximum Currently"),
        QStringLiteral("Scheduled"),
        slot1 + QStringLiteral(" Archery Range 4 8 10 2 / 10 2 Cabins"),
        QStringLiteral("Canoe Lake 6 10 12 0 / 12"),
        QStringLiteral("10 18 22"),
        slot2 + QStringLiteral(" Archery Range 1 3 2 0 / 2"),
        QStringLiteral("Canoe Lake 1 1 5 0 / 5"),
        QStringLiteral("2 4 7"),
        slot3 + QStringLiteral(" Canoe Lake 0 2 4 1 / 4"),
        QStringLiteral("0 2 4"),
    };
    // One line more than expected, for the footer. Stopping here also keeps last() from being
    // called on an empty list.
    ASSERT_GE(lines.size(), expected.size() + 1) << text.toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << text.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Printed"))) << text.toStdString();
}

TEST_F(SignupSheetsTest, PeriodSheetsGiveAPagePerDayAndPeriodWithThreeChoiceCodesPerEvent)
{
    // The Canoe event is created before the Archery event of the same slot, so a listing in order
    // of creation would fail the check by name.
    const qint64 day3a = Limited(lake, 3, camp.Periods[0], 0, 5);
    const qint64 day3aFirst = Limited(camp.ActLoc, 3, camp.Periods[0], 0, 5);
    const qint64 day3b = Limited(camp.ActLoc, 3, camp.Periods[1], 0, 5);
    const qint64 goesOn = Limited(camp.ActLoc, 3, camp.Periods[2], 0, 5);
    // The chained event sits in a third period of day 3, which would have a page of its own if the
    // event were listed there as well.
    Chain(day3b, goesOn);  // listed under its first period only
    const qint64 day4a = Limited(lake, 4, camp.Periods[0], 0, 5);
    const QVariantMap options = SheetOptions(Reports::PeriodSignupSheetEvents(signup, 0, 6));

    const QString pdf = PortraitPdf(Reports::PrintPeriodSignupSheets, options);
    std::vector<PdfTools::Symbol> expected;
    // Page and event: day 3 fills pages 0 and 1 with its first two periods, day 4 is page 2. Four
    // events with three choices make twelve codes.
    const std::pair<int, qint64> listed[] = {{0, day3aFirst}, {0, day3a}, {1, day3b}, {2, day4a}};
    // The two zeros stand for the symbol's place, which CodesOf ignores; passing both lists
    // through it sorts them alike.
    for (const auto& [page, id] : listed)
        for (int choice = 1; choice <= 3; ++choice) expected.push_back({QStringLiteral("V%1%2").arg(choice).arg(id), 0, 0, page});
    EXPECT_EQ(CodesOf(PdfTools::Barcodes(pdf)), CodesOf(expected));
    // The events of a page by activity name, each description above its codes.
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_EQ(pages.Sizes.size(), 3u);
    std::vector<double> archery, canoe;
    for (const PdfTools::Word& w : pages.Words) {
        if (w.Page != 0) continue;
        // Activity and type name are printed with no blank between them, so the PDF gives them as
        // a single word.
        if (w.Text == QStringLiteral("ArcheryElective")) archery.push_back(w.YMin);
        if (w.Text == QStringLiteral("CanoeElective")) canoe.push_back(w.YMin);
    }
    // Exactly one each, which also makes the index 0 below valid.
    ASSERT_EQ(archery.size(), 1u);
    ASSERT_EQ(canoe.size(), 1u);
    EXPECT_LT(archery[0], canoe[0]);

    const QString text = Text(Reports::PrintPeriodSignupSheets, options);
    const QString csv = Csv(Reports::PrintPeriodSignupSheets, options);
    for (const QString& file : {text, csv}) {
        EXPECT_FALSE(file.contains(QStringLiteral("V1"))) << file.toStdString();
        // The camp's name heads each of the three pages.
        EXPECT_EQ(file.count(QStringLiteral("Camp Test")), 3) << file.toStdString();
        const QString heading = Data::DayPeriodText(3, 0, QStringLiteral("2")) + QStringLiteral("    Electives");
        EXPECT_TRUE(file.contains(heading)) << file.toStdString();
        // Once for each of the two listed Archery events; the chained one would make it three.
        EXPECT_EQ(file.count(QStringLiteral("ArcheryElective Range")), 2) << file.toStdString();
        EXPECT_LT(file.indexOf(QStringLiteral("ArcheryElective Range")), file.indexOf(QStringLiteral("CanoeElective Lake")));
    }
}

TEST_F(SignupSheetsTest, APeriodTooLongForItsPageGoesOnUnderTheSameHeading)
{
    // Twenty events in one slot, three codes each: more than a page holds.
    for (int i = 0; i < 20; ++i) Limited(camp.ActLoc, 3, camp.Periods[0], 0, 5);
    const QString pdf = PortraitPdf(Reports::PrintPeriodSignupSheets,
                                    SheetOptions(Reports::PeriodSignupSheetEvents(signup, 0, 6)));
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_GE(pages.Sizes.size(), 2u);
    std::vector<int> headings(pages.Sizes.size(), 0);
    for (const PdfTools::Word& w : pages.Words)
        if (w.Text == QStringLiteral("Electives")) ++headings[size_t(w.Page)];
    // A page that goes on without its heading would count 0, and one that prints it twice would
    // count 2.
    for (int n : headings) EXPECT_EQ(n, 1);
    // 20 times 3: no code is lost or drawn twice where the page breaks.
    EXPECT_EQ(PdfTools::Barcodes(pdf).size(), 60u);
}

TEST_F(SignupSheetsTest, AFailedQueryEndsTheRoutineAndTheRunKeepsNothing)
{
    const orvo::ReportCallback routines[] = {Reports::PrintSignupSheetsWithBarcodes, Reports::PrintActivitySignupList,
                                             Reports::PrintPeriodSignupSheets};
    // The table does not exist, so the statement fails in the database, although its one
    // placeholder has its value.
    QVariantMap options = SheetOptions({QStringLiteral("SELECT EventID FROM nowhere WHERE EventID=?"), {1}});
    for (const orvo::ReportCallback& routine : routines) {
        // Starts empty, so that a routine that was never called can be told from one that returned
        // false.
        std::optional<bool> returned;
        orvo::ReportParams params;
        // Wraps the routine to record its own result, since RunReport's result alone would not
        // show that the routine itself gave false.
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return *returned;
        });
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        // Needed for the last check: a file from the routine before would look like one kept by
        // this run.
        QFile::remove(output->FileName);
        // Made anew for each routine, so each has a database error message of its own to account
        // for.
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_FALSE(orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                     orvo::kTextFile));
        // An empty optional does not equal false, so this fails too if the routine did not run.
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(output->FileExists());
    }
}

}  // namespace
