// Choice sheets and request sheets: what they list, in which order, the codes
// a scanner reads from them in order, and the request blocks' texts.

#include "../reports_fixture.h"
#include "../../orvo/pdf_tools.h"
#include "drawn_codes.h"

#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include "data/DateTexts.h"
#include "reports/launchers/Statements.h"
#include "reports/signup/ChoiceSheets.h"
#include "reports/signup/RequestSheets.h"

#include <QFile>

#include <optional>

namespace {

using namespace EventsFixture;

// Builds events and camper requests in the test database, prints them through the choice sheet and
// request sheet routines, and compares the result with lists worked out by hand. Params packs a
// routine with the statement it is to run. The same params can then go to a text file, where
// wording and order are checked, and through CodesPdf to a PDF, where the codes are read back at
// the places the trace says they were drawn. SetUp's locations and two event types are shared by
// the tests; the events and requests are made in each test, before its report runs.
class ChoiceRequestSheetsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        boating = ActLoc(Act(QStringLiteral("Boating"), camp.Dept), QStringLiteral("Dock"));
        hike = ActLoc(Act(QStringLiteral("Hike"), camp.Dept), QStringLiteral("Trail"));
        canoe = ActLoc(Act(QStringLiteral("Canoe"), camp.Dept), QStringLiteral("Lake"));
        swim = EType(QStringLiteral("Swim"));
        // SchedCampersForGroup makes the request sheet list this type's choices by event group,
        // without day and period labels; Swim, without it, is listed slot by slot.
        trips = EType(QStringLiteral("Trips"), {{QStringLiteral("SchedCampersForGroup"), 1}});
    }

    // The routine runs the stored statement itself while it prints, so a test can make the query
    // fail inside the report by passing a bad statement here.
    orvo::ReportParams Params(orvo::ReportCallback routine, const Reports::BoundStatement& statement,
                              const QVariantMap& more = {})
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        Reports::StoreStatement(params, statement);
        for (auto it = more.begin(); it != more.end(); ++it) params.Insert(it.key(), it.value());
        return params;
    }
    // A portrait PDF at the default half-inch margins and the codes read at
    // each place a code was drawn, in drawing order.
    QString CodesPdf(const orvo::ReportParams& params, std::vector<DrawnCodes::Drawn>& codes)
    {
        // Without the removal, a failed run would leave the PDF of an earlier one to be read as if
        // it were new.
        QFile::remove(output->FileName);
        TraceCapture capture;
        // Corners finds the codes from the traced drawing, so tracing must be on during the run.
        // It goes off again straight after, to keep later runs in the test untraced.
        Data::DebugInfo = true;
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Sheets"), orvo::kOrientationPortrait, true, params, true, orvo::kPDFFile));
        Data::DebugInfo = false;
        codes = DrawnCodes::Corners(capture.Lines(), true);
        // The trace gives the places; what a scanner would see there comes from the finished PDF
        // and is filled into the same entries.
        DrawnCodes::ReadAt(output->FileName, codes);
        return output->FileName;
    }
    // Gives page and code as one text, with pages counted from 0: camper code C1234 on the first
    // page becomes "0:C1234".
    static QStringList Read(const std::vector<DrawnCodes::Drawn>& codes)
    {
        QStringList read;
        for (const DrawnCodes::Drawn& d : codes) read << QStringLiteral("%1:%2").arg(d.Page).arg(d.Read);
        return read;
    }
    // The codes of the nine choice headings, 1st to 9th, as Read writes them: Header(1) runs from
    // "1:H1" to "1:H9".
    static QStringList Header(int page)
    {
        QStringList codes;
        for (int k = 1; k <= 9; ++k) codes << QStringLiteral("%1:H%2").arg(page).arg(k);
        return codes;
    }
    qint64 Request(qint64 camper, qint64 eventId, qint64 choice)
    {
        return Make(ItemType::Request, {{QStringLiteral("EventID"), eventId},
                                        {QStringLiteral("CamperStaffID"), camper},
                                        {QStringLiteral("Choice"), choice}});
    }

    // The first three hold activity-at-location ids, as Event takes them, not activity ids; the
    // last two are event types.
    qint64 boating = 0, hike = 0, canoe = 0, swim = 0, trips = 0;
};

TEST_F(ChoiceRequestSheetsTest, ChoiceSheetsListFirstEventsByDayPeriodAndActivityWithTheirCodes)
{
    const qint64 p1 = camp.Periods[0], p2 = camp.Periods[1], p3 = camp.Periods[2];
    // Made before the Archery event of the same slot, though it must be listed after it, so a
    // sheet sorted by event id would fail.
    const qint64 lateBoat = Event(boating, swim, 3, p1);
    const qint64 lateArch = Event(camp.ActLoc, swim, 3, p1);
    // The end of the chain comes first because the start needs its id. It lies in the range and
    // has the right type, so the chain alone keeps it off the sheet.
    const qint64 chainEnd = Event(boating, swim, 2, p3);
    const qint64 chainStart = Event(boating, swim, 2, p2, {{QStringLiteral("ChainEventID"), chainEnd}});
    const qint64 early = Event(camp.ActLoc, swim, 2, p1);
    Event(camp.ActLoc, swim, 2, p3, {{QStringLiteral("HiddenEvent"), 1}});
    Event(camp.ActLoc, swim, 9, p1);    // after the range
    Event(camp.ActLoc, trips, 2, p1);   // another type
    const qint64 ids[] = {early, chainStart, lateArch, lateBoat};

    const orvo::ReportParams params = Params(Reports::PrintChoiceSheets, Reports::ChoiceSheetEvents(swim, 1, 4),
                                             {{QStringLiteral("ETypeDesc"), QStringLiteral("Swim")}});
    const QString text = RunToFile(*output, params, orvo::kTextFile);
    for (const char* label : {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th"})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label;
    qsizetype at = text.indexOf(QStringLiteral("Swim"));
    for (const qint64 id : ids) {
        // Each search starts where the last description was found. One that is missing gives -1
        // and one out of order is not found further on, so both fail the check below.
        const qsizetype next = text.indexOf(Events::EventDescription(id, 1, true, true), at);
        EXPECT_GT(next, at) << id;
        at = next;
    }
    // The two are early and lateArch; a hidden, Trips or day 9 event slipping in would raise the
    // count to three or more.
    EXPECT_EQ(text.count(QStringLiteral("Archery")), 2) << "hidden, other types and days stay off";
    EXPECT_EQ(text.count(QStringLiteral("Boating")), 2) << "a chain is listed once";

    std::vector<DrawnCodes::Drawn> codes;
    CodesPdf(params, codes);
    QStringList expected = Header(0);
    for (const qint64 id : ids) expected << QStringLiteral("0:E%1").arg(id);
    EXPECT_EQ(Read(codes), expected);
}

TEST_F(ChoiceRequestSheetsTest, TheSignupWindowsRunnersPrintTheirSheets)
{
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0], {{QStringLiteral("Barcode"), 5}});
    const qint64 swimEvent = Event(boating, swim, 2, camp.Periods[0]);
    Request(ann, swimEvent, 1);
    // The runners take no output argument; they go by this setting.
    Data::PrintTo = orvo::kTextFile;
    QFile::remove(output->FileName);
    EXPECT_TRUE(Reports::PrintEventListChoices(swim, 0, 5));
    EXPECT_TRUE(output->FileText().contains(Events::EventDescription(swimEvent, 1, true, true)));
    EXPECT_TRUE(output->FileText().contains(QStringLiteral("9th")));
    QFile::remove(output->FileName);
    EXPECT_TRUE(Reports::PrintCamperRequests({swim}, 0, 5));
    // Without a nickname no brackets follow the name. The first "Cabin" is the sheet's own word,
    // the second belongs to the bunk's name.
    EXPECT_TRUE(output->FileText().startsWith(QStringLiteral("Ann Avery   Cabin Cabin 1"))) << output->FileText().toStdString();
    QFile::remove(output->FileName);
    // Finding no requests counts as success: the runner still returns true.
    EXPECT_TRUE(Reports::PrintCamperRequests({trips}, 0, 5));
    EXPECT_EQ(output->FileText(), QString()) << "no requests, nothing printed";
}

TEST_F(ChoiceRequestSheetsTest, AChoiceSheetBegunForLackOfRoomCarriesTheWholeHeader)
{
    QList<qint64> ids;
    // Made by day and then period, the order in which the sheet lists them, so ids[i] is also the
    // i-th event on paper.
    for (qint64 day = 0; day < 8; ++day)
        for (const qint64 period : camp.Periods) ids << Event(camp.ActLoc, swim, day, period);
    std::vector<DrawnCodes::Drawn> codes;
    const QString pdf = CodesPdf(Params(Reports::PrintChoiceSheets, Reports::ChoiceSheetEvents(swim, 0, 7),
                                        {{QStringLiteral("ETypeDesc"), QStringLiteral("Swim")}}),
                                 codes);
    const QStringList read = Read(codes);
    // A sheet holds as many events as leave room for ten lines; each sheet
    // after the first starts with the whole header again.
    const qsizetype perSheet = read.indexOf(QStringLiteral("1:H1")) - 9;
    // The first sheet's nine heading codes are taken off the index. If "1:H1" stood at 29, a sheet
    // would hold 20 events and ids[20] would open the second. With no second sheet indexOf gives
    // -1 and the result is -10; zero would divide by zero in the loop below.
    ASSERT_GT(perSheet, 0);
    QStringList expected;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i % perSheet == 0) expected << Header(int(i / perSheet));
        expected << QStringLiteral("%1:E%2").arg(i / perSheet).arg(ids[i]);
    }
    EXPECT_EQ(read.join(' ').toStdString(), expected.join(' ').toStdString());
    // Every code the pages carry is one of them.
    QStringList all = DrawnCodes::ReadPages(pdf), drawn;
    for (const DrawnCodes::Drawn& d : codes) drawn << d.Read;
    // Sorting leaves the order out of the comparison: what counts is that the same codes occur
    // equally often, so a stray or doubled code on a page shows up.
    all.sort();
    drawn.sort();
    EXPECT_EQ(all, drawn);
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    int headings = 0;
    // Adds 1 for each match; the total must equal the number of pages, so the printed heading is
    // repeated along with its codes.
    for (const PdfTools::Word& w : pages.Words) headings += w.Text == QStringLiteral("9th");
    EXPECT_EQ(headings, int(pages.Sizes.size()));
    EXPECT_GT(pages.Sizes.size(), 1u);
}

TEST_F(ChoiceRequestSheetsTest, RequestBlocksListChoicesBySlotAndEachGroupOnce)
{
    const qint64 p1 = camp.Periods[0], p2 = camp.Periods[1];
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0],
                              {{QStringLiteral("Nickname"), QStringLiteral("Annie")}, {QStringLiteral("Barcode"), 1234}});
    // Bunk 0 and no barcode: the block must still print, with nothing after "Cabin " and the code
    // C0.
    const qint64 bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), 0);
    // Ordinary type: two choices in one slot, one in the next period.
    Request(ann, Event(boating, swim, 2, p1), 2);
    // Requested after the second choice but expected before it, so the entries follow the choice
    // number and not the order of the requests.
    Request(ann, Event(camp.ActLoc, swim, 2, p1), 1);
    Request(ann, Event(camp.ActLoc, swim, 2, p2), 1);
    Request(ann, Event(canoe, swim, 2, p2), 0);   // no choice
    Request(ann, Event(canoe, swim, 20, p1), 1);  // after the range
    Request(ann, Event(canoe, camp.EType, 2, p1), 1);  // a type not chosen
    // Group-scheduled: group 7 twice is one entry; events of no group (0) one each.
    const qint64 hikeA = Event(hike, trips, 3, p1, {{QStringLiteral("GroupID"), 7}});
    const qint64 hikeB = Event(hike, trips, 4, p1, {{QStringLiteral("GroupID"), 7}});
    Request(ann, hikeA, 1);
    Request(ann, hikeB, 1);
    Request(ann, Event(canoe, trips, 3, p2), 2);
    Request(ann, Event(boating, trips, 5, p1), 3);
    // Bob asked for the later event of group 7 only. He gets his own Hike entry, so a group is
    // merged within one camper's block and not across campers.
    Request(bob, hikeB, 1);

    const QString e = End();
    // Swim has a line for each slot, led by its day and period, while the Trips entries run on in
    // a single line without a label. The unranked, late and unchosen Canoe requests must leave no
    // trace in the Swim part.
    const QString annBlock = QStringLiteral("Ann Avery (Annie)   Cabin Cabin 1") + e + e + QStringLiteral("Swim") + e +
                             QString(13, ' ') + e + Data::DayPeriodText(2, 0, QStringLiteral("1")) + QString(5, ' ') +
                             QStringLiteral("1 Archery       2 Boating       ") + e +
                             Data::DayPeriodText(2, 0, QStringLiteral("2")) + QString(5, ' ') +
                             QStringLiteral("1 Archery       ") + e + e + QStringLiteral("Trips") + e + QString(13, ' ') +
                             QStringLiteral("1 Hike       2 Canoe       3 Boating       ");
    const QString bobBlock = QStringLiteral("Bob Brook   Cabin ") + e + e + QStringLiteral("Trips") + e + QString(13, ' ') +
                             QStringLiteral("1 Hike       ");
    const orvo::ReportParams params = Params(Reports::PrintRequestSheets, Reports::RequestSheetRows({swim, trips}, 0, 10));
    // Five line ends part the blocks, and none follows the last one.
    EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile), annBlock + e + e + e + e + e + bobBlock);

    std::vector<DrawnCodes::Drawn> codes;
    const QString pdf = CodesPdf(params, codes);
    EXPECT_EQ(Read(codes), QStringList({"0:C1234", "0:C0"}));
    // Each code stands above its block's name line, half an inch from the left.
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    // The margin of 36 points plus half an inch puts the code 72 points from the paper's edge.
    EXPECT_NEAR(codes[0].X, 36 + 36, 1);
    // Y grows down the page and is the code's upper edge; 15 points are allowed for its height, so
    // the whole code must clear the name.
    EXPECT_LT(codes[1].Y + 15, pages.Find(QStringLiteral("Bob")).YMin);
    EXPECT_GT(codes[1].Y, pages.Find(QStringLiteral("Trips")).YMax) << "below the block before";
}

TEST_F(ChoiceRequestSheetsTest, ABlockTallerThanAPageGoesOnOverTheNextPagesLosingNoLine)
{
    const qint64 ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0], {{QStringLiteral("Barcode"), 11}});
    const qint64 tom = Camper(QStringLiteral("Tom"), QStringLiteral("Tall"), camp.Bunks[0], {{QStringLiteral("Barcode"), 22}});
    Request(ann, Event(camp.ActLoc, swim, 0, camp.Periods[0]), 1);
    constexpr int kSlots = 90;
    // Three periods a day give 90 different slots, from day 0 to day 29, all inside the range of 0
    // to 40. With one choice in each, every request takes a line of its own.
    for (int i = 0; i < kSlots; ++i) Request(tom, Event(camp.ActLoc, swim, i / 3, camp.Periods[i % 3]), 1);

    std::vector<DrawnCodes::Drawn> codes;
    const QString pdf = CodesPdf(Params(Reports::PrintRequestSheets, Reports::RequestSheetRows({swim}, 0, 40)), codes);
    // Tom's block does not fit under Ann's: it starts a page of its own.
    EXPECT_EQ(Read(codes).join(' ').toStdString(), "0:C11 1:C22");
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_EQ(pages.Sizes.size(), 3u);
    int lines = 0;
    for (const PdfTools::Word& w : pages.Words) {
        if (w.Text != QStringLiteral("Archery")) continue;
        ++lines;
        // Each line's baseline inside the printable area (as the engine's
        // own line steps keep it), its descenders at most a little below.
        EXPECT_LE(w.YMax, 792 - 36 + 3) << "page " << w.Page << ": below the printable area";
        // The first line found is Ann's, on page 0; any later one on that page would mean Tom's
        // block had started under hers.
        EXPECT_GE(w.Page, lines == 1 ? 0 : 1);
    }
    // Ann's one line and Tom's 90 make 91, so a line lost or printed twice at the page break is
    // caught.
    EXPECT_EQ(lines, 1 + kSlots);
    int onLast = 0;
    for (const PdfTools::Word& w : pages.Words) onLast += w.Page == 2 && w.Text == QStringLiteral("Archery");
    // The third page must hold some of the lines, not just exist.
    EXPECT_GT(onLast, 0);
}

TEST_F(ChoiceRequestSheetsTest, AFailedQueryPrintsNothing)
{
    for (const orvo::ReportCallback& routine : {orvo::ReportCallback(Reports::PrintChoiceSheets), orvo::ReportCallback(Reports::PrintRequestSheets)}) {
        std::optional<bool> returned;
        orvo::ReportParams params = Params(
            [&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
                // RunToFile hands back the text alone, so the wrapper keeps the routine's own
                // result. Left empty if the routine is not called, it would then differ from false
                // and fail the check below.
                returned = routine(g, p, issues);
                return *returned;
            },
            {QStringLiteral("SELECT EventID FROM nowhere WHERE EventID=?"), {1}}, {{QStringLiteral("ETypeDesc"), QStringLiteral("Swim")}});
        {
            // The failed query raises a message, which this prompter expects and answers during
            // the run; the inner block ends its life before the results are checked.
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile), QString());
        }
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(output->FileExists());
    }
}

}  // namespace
