// The missing-persons log on the database: which reports are listed by the
// server's clock and with which out-of-camp reason, the counts that open the
// window, one report as the form shows it, and the guarded save of its notes
// and resolution with its journal row.

#include "camplife/MissingPersonStore.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"

#include <gtest/gtest.h>

namespace {

// Inserts one row and returns its key. The check is EXPECT because gtest's ASSERT macros only
// compile in functions returning void; a failed insert is recorded and the test goes on with the
// bad id.
qint64 MissingRow(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads straight from the tables, past the store under test. On failure the SQL text goes into the
// test output and the caller still gets the row set.
Data::RowSet MissingSelect(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows;
}

// One row of the log table, cut down to the columns the tests compare.
struct MissingJournal {
    qint64 FN = 0;
    qint64 RecordID = 0;
    QString Info;
};
// Collects the journal rows of missing-person reports alone, so rows written for other item types
// don't disturb the counts. They are sorted by LogID, which makes back() the newest entry.
std::vector<MissingJournal> MissingPersonJournal()
{
    std::vector<MissingJournal> entries;
    Data::RowSet rows = MissingSelect(
        QStringLiteral("SELECT FN, RecordID, LogInfo FROM log WHERE ItemType=? ORDER BY LogID"),
        {Data::Id(ItemType::MissingPerson)});
    for (; !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({rows.Column(QStringLiteral("FN")).IntegerValue(),
                           rows.Column(QStringLiteral("RecordID")).IntegerValue(),
                           rows.Column(QStringLiteral("LogInfo")).StringValue()});
    return entries;
}

// The server's clock stands still at a moment of the test's choosing.
void FixServerClock(const QDateTime& moment)
{
    // The timestamp variable belongs to the session: NOW() on this connection returns the moment
    // until it is set again, while Qt's own clock and other connections run on. A failed ASSERT
    // here only leaves this helper, not the calling test.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("SET timestamp=UNIX_TIMESTAMP(?)"), {Data::SQLDateTimeText(moment)}));
}

// Ann is the user at the keyboard, Bob the one who reports and interferes, Zoe the person usually
// missing. Keeping Ann and Bob apart lets a test see which of them a column or text was taken
// from.
class MissingPersonTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ann_ = MissingRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                           {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        bob_ = MissingRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                           {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
        // Saves take their user from this global: it ends up in UpdateBy and ResolvedByUserID, and
        // zero makes a save refuse.
        Data::CurrentUserID = ann_;
        // This word appears in the list's text for somebody in camp but away, "Not at Cabin or
        // Activities", so it is pinned here for the expected strings to match.
        Data::BunkWord = QStringLiteral("Cabin");
        zoe_ = Person(QStringLiteral("Zoe"), QStringLiteral("Adams"));
        event_ = MissingRow(ItemType::Event, {{QStringLiteral("Custom"), QStringLiteral("Canoe Trip")}});
    }

    // The hook goes first, because a test that stopped early may leave one holding references to
    // its dead locals. The clock must be released before the base class takes down the database,
    // and only if there is a connection to do it on.
    void TearDown() override
    {
        Data::SetBeforeGuardedWriteHook({});
        if (Data::DB) Data::SQLExecute(QStringLiteral("SET timestamp=DEFAULT"));
        DatabaseTest::TearDown();
    }

    qint64 Person(const QString& first, const QString& last)
    {
        return MissingRow(ItemType::Staff, {{QStringLiteral("Firstname"), first},
                                            {QStringLiteral("Lastname"), last},
                                            {QStringLiteral("StaffType"), 1}});
    }

    // Files a report made by Bob for the shared event. Columns in the last argument are appended
    // to the four set here, so callers pass only additional ones, such as Resolved and
    // ResolvedDate for a report that is already closed.
    qint64 Report(qint64 staffId, const QDateTime& reported, const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{QStringLiteral("StaffID"), staffId},
                                  {QStringLiteral("EventID"), event_},
                                  {QStringLiteral("ReportDate"), reported},
                                  {QStringLiteral("ReportByUserID"), bob_}};
        values.insert(values.end(), more.begin(), more.end());
        return MissingRow(ItemType::MissingPerson, values);
    }

    // A row with inBy 0 is an open check-out; a user id there means the person was checked in
    // again. The inCamp flag is independent of that and only selects the wording, "Out of camp" or
    // "Not at Cabin or Activities".
    qint64 Out(qint64 staffId, const QDateTime& when, const QString& notes, bool inCamp, qint64 inBy = 0)
    {
        return MissingRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), staffId},
                                                {QStringLiteral("OutDate"), when},
                                                {QStringLiteral("Notes"), notes},
                                                {QStringLiteral("InCamp"), inCamp ? 1 : 0},
                                                {QStringLiteral("InByUserID"), inBy}});
    }

    std::vector<MissingPersonStore::ListRow> List()
    {
        std::vector<MissingPersonStore::ListRow> rows;
        EXPECT_TRUE(MissingPersonStore::LoadList(rows));
        return rows;
    }

    // Loading must succeed even for a report that no longer exists; that case shows as MPID 0 in
    // the result, not as a failed load.
    MissingPersonStore::Report Stored(qint64 mpid)
    {
        MissingPersonStore::Report report;
        EXPECT_TRUE(MissingPersonStore::LoadReport(mpid, report));
        return report;
    }

    // The form as loaded from the report, unedited.
    MissingPersonStore::ReportEdit Edit(qint64 mpid)
    {
        // Seq is copied along with the fields because Save compares it with the stored row. An
        // edit taken before somebody else's write is therefore stale, and the tests rely on when
        // this is called. ResolvedTimeChanged keeps its default.
        const MissingPersonStore::Report report = Stored(mpid);
        MissingPersonStore::ReportEdit edit;
        edit.MPID = mpid;
        edit.StaffId = report.StaffId;
        edit.Seq = report.Seq;
        edit.ReportNotes = report.ReportNotes;
        edit.Resolved = report.Resolved;
        edit.ResolvedNotes = report.ResolvedNotes;
        return edit;
    }

    qint64 ann_ = 0, bob_ = 0, zoe_ = 0, event_ = 0;
};

// All moments are relative to one fixed day, so expectations don't shift with the date of the run.
// At(0, 0, 0, 1) is midnight at the start of 11 July, At(13, 10, 0, -1) is ten past one on 9 July.
const QDate kMissingDay(2026, 7, 10);
QDateTime At(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(kMissingDay.addDays(dayOffset), QTime(hour, minute, second));
}

// Each report is listed once, with the reason of the open out-of-camp row its
// person was checked out on last; an earlier check-out that is closed hides
// nothing. Resolved reports stay until the end of the second hour after the
// hour of their resolution, by the server's clock, never past midnight.
TEST_F(MissingPersonTest, TheListHoldsOpenAndRecentlyResolvedReportsOnceEach)
{
    struct OutRow {
        int HoursBefore;  // checked out this many hours before the report
        QString Notes;
        bool InCamp;
        // Becomes Bob's id in InByUserID when true, which closes the row.
        bool Back;
    };
    // One stored situation, the server time it is looked at, and what the list should show. Person
    // is checked on the form as well, so it matters even where Listed is false.
    struct Case {
        const char* Name;
        std::vector<OutRow> Outs;
        std::optional<QDateTime> ResolvedAt;  // nothing: open
        QDateTime Clock;
        bool Listed;
        QString Person;
    };
    const QString zoe = QStringLiteral("Zoe Adams");
    const QDateTime noon = At(12, 0);
    // A resolution at 13:10 counts as hour 13, so the report stays through 15:59:59 and is gone at
    // 16:00. The last two cases need the date too: 23:40 is only twenty minutes before midnight,
    // and at 9:00 the hour alone would still be below yesterday's limit. With two open check-outs,
    // the later one is inserted first, so picking the newest row by key would give the wrong
    // reason.
    const std::vector<Case> cases{
        {"no out-of-camp row", {}, std::nullopt, noon, true, zoe},
        {"open, out of camp", {{2, QStringLiteral("Medical - Admitted"), false, false}}, std::nullopt, noon, true,
         zoe + QStringLiteral(" (Out of camp: Medical - Admitted)")},
        {"open, in camp but away", {{2, QStringLiteral("Nurse"), true, false}}, std::nullopt, noon, true,
         zoe + QStringLiteral(" (Not at Cabin or Activities: Nurse)")},
        {"closed only", {{5, QStringLiteral("Dentist"), false, true}}, std::nullopt, noon, true, zoe},
        {"closed and open",
         {{5, QStringLiteral("Dentist"), false, true}, {1, QStringLiteral("Home visit"), false, false}},
         std::nullopt, noon, true, zoe + QStringLiteral(" (Out of camp: Home visit)")},
        {"two open: the later one",
         {{1, QStringLiteral("Later"), false, false}, {3, QStringLiteral("Earlier"), true, false}}, std::nullopt, noon,
         true, zoe + QStringLiteral(" (Out of camp: Later)")},
        {"resolved at h, clock h", {}, At(13, 10), At(13, 10), true, zoe},
        {"resolved at h, clock h+2:59", {}, At(13, 10), At(15, 59, 59), true, zoe},
        {"resolved at h, clock h+3:00", {}, At(13, 10), At(16, 0), false, zoe},
        {"resolved and checked out", {{2, QStringLiteral("Dentist"), false, false}}, At(13, 10), At(14, 0), true,
         zoe + QStringLiteral(" (Out of camp: Dentist)")},
        {"resolved at 23:40, clock midnight", {}, At(23, 40), At(0, 0, 0, 1), false, zoe},
        {"resolved yesterday, clock earlier in the day", {}, At(13, 10, 0, -1), At(9, 0), false, zoe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list covers the whole table, so a row left from the previous case would be counted
        // in this one.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM missingperson")));
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM outofcamp")));
        // Check-outs are placed back from this time: two hours before means 9:00, five hours means
        // 6:00.
        const QDateTime reported = At(11, 0);
        for (const OutRow& out : c.Outs)
            Out(zoe_, reported.addSecs(-3600 * out.HoursBefore), out.Notes, out.InCamp, out.Back ? bob_ : 0);
        // Left empty for an open report, so neither Resolved nor ResolvedDate is passed to the
        // insert.
        Data::ColumnValues resolution;
        if (c.ResolvedAt)
            resolution = {{QStringLiteral("Resolved"), 1}, {QStringLiteral("ResolvedDate"), *c.ResolvedAt}};
        const qint64 report = Report(zoe_, reported, resolution);
        // Set anew in each case, since the frozen time of the previous one would otherwise still
        // hold.
        FixServerClock(c.Clock);

        const std::vector<MissingPersonStore::ListRow> rows = List();
        // Fatal on a mismatch, because rows[0] below must not be read from an empty list.
        ASSERT_EQ(rows.size(), c.Listed ? 1u : 0u);
        if (c.Listed) {
            EXPECT_EQ(rows[0].MPID, report);
            EXPECT_EQ(rows[0].Person, c.Person);
            EXPECT_EQ(rows[0].Resolved, c.ResolvedAt.has_value());
            EXPECT_EQ(rows[0].Event, QStringLiteral("Canoe Trip"));
        }
        // The form pairs the report with the same row, whether listed or not.
        EXPECT_EQ(Stored(report).Person, c.Person);

        // What opens the window and what the grid's frame shows count every
        // open report once.
        const qint64 open = c.ResolvedAt ? 0 : 1;
        // Unlike the list, this count leaves out a report that is resolved but still shown:
        // resolved at 13:10 and seen at 14:00, it is listed yet counts 0.
        GridQuery::DrawingFrame frame;
        ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, std::nullopt, frame));
        EXPECT_EQ(frame.MissingPersons, open);
        int opened = 0;
        // The opener stands in for the window and only counts its calls. It refers to a local of
        // this loop pass, so it has to be unset before the pass ends.
        People::SetMissingPersonsOpener([&] { ++opened; });
        // The flag is global and outlives a case; clearing it before and after the call gives
        // every case the same start.
        People::MissingPersonsShown = false;
        People::ShowMissingPersons(false);
        People::SetMissingPersonsOpener(nullptr);
        People::MissingPersonsShown = false;
        EXPECT_EQ(opened, open);
    }
}

// Open reports first, each group by report time; the texts of all rows come
// from a fixed number of queries, however many rows there are.
TEST_F(MissingPersonTest, TheListIsOrderedAndReadWithAFixedNumberOfQueries)
{
    // At 14:00 a report resolved at 13:00 is still within its time, so all three reports below are
    // listed.
    FixServerClock(At(14, 0));
    const qint64 ben = Person(QStringLiteral("Ben"), QStringLiteral("Blake"));
    // The earliest report of the three, at 8:00, yet expected last because it is resolved. The
    // insertion order is the exact reverse of the expected one, so sorting by key cannot pass.
    const qint64 resolvedEarly = Report(ben, At(8, 0), {{QStringLiteral("Resolved"), 1},
                                                       {QStringLiteral("ResolvedDate"), At(13, 0)}});
    const qint64 late = Report(zoe_, At(10, 30));
    const qint64 early = Report(ben, At(9, 15), {{QStringLiteral("Extra"), 1}});

    // Each count is taken on a second reading: a first one also prepares its
    // statements.
    List();
    // The counter only grows, so the cost of one reading is the difference taken around it.
    const quint64 before = Data::DB->RoundTrips();
    const std::vector<MissingPersonStore::ListRow> rows = List();
    const quint64 trips = Data::DB->RoundTrips() - before;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].MPID, early);
    EXPECT_EQ(rows[0].Extra, 1);
    EXPECT_EQ(rows[0].Person, QStringLiteral("Ben Blake"));
    EXPECT_EQ(rows[0].ReportDate, At(9, 15));
    EXPECT_EQ(rows[1].MPID, late);
    EXPECT_EQ(rows[1].Extra, 0);
    EXPECT_EQ(rows[2].MPID, resolvedEarly);
    EXPECT_TRUE(rows[2].Resolved);

    // Ten different people, one open report each: a name looked up per row would add ten round
    // trips, and reusing an already read person could not hide it.
    for (int i = 0; i < 10; ++i) Report(Person(QStringLiteral("P%1").arg(i), QStringLiteral("Q")), At(11, i));
    // This reading, with 3 + 10 = 13 rows, is the uncounted one that precedes the second
    // measurement.
    EXPECT_EQ(List().size(), 13u);
    const quint64 again = Data::DB->RoundTrips();
    EXPECT_EQ(List().size(), 13u);
    EXPECT_EQ(Data::DB->RoundTrips() - again, trips);
}

// A list whose names or event texts cannot be read fails with the one
// database message, never listing reports with blank names.
TEST_F(MissingPersonTest, AFailedReadOfNamesOrEventsFailsTheList)
{
    FixServerClock(At(14, 0));
    Report(ann_, At(10, 30));
    // Shows that the list can be read while both tables are in place, so the failures below come
    // from the table taken away.
    ASSERT_EQ(List().size(), 1u);
    for (const char* away : {"bunk", "etype"}) {
        SCOPED_TRACE(away);
        // The inner parentheses are needed: without them C++ would parse the line as the
        // declaration of a function named table.
        TestDB::TableAway table((QLatin1String(away)));
        ScopedPrompter prompter;
        // Only the start is compared, as the rest of the text depends on the database's error.
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        std::vector<MissingPersonStore::ListRow> rows;
        EXPECT_FALSE(MissingPersonStore::LoadList(rows));
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(prompter->Seen().size(), 1u);
    }
}

TEST_F(MissingPersonTest, AReportLoadsWithItsPeopleAndTexts)
{
    // Reporter and resolver differ, as do the two dates and the two notes, so a swapped column
    // would show up in the checks.
    const qint64 report = Report(zoe_, At(9, 5), {{QStringLiteral("Extra"), 1},
                                                  {QStringLiteral("ReportNotes"), QStringLiteral("Seen at the lake")},
                                                  {QStringLiteral("Resolved"), 1},
                                                  {QStringLiteral("ResolvedDate"), At(10, 0)},
                                                  {QStringLiteral("ResolvedByUserID"), ann_},
                                                  {QStringLiteral("ResolvedNotes"), QStringLiteral("Found")},
                                                  {QStringLiteral("Seq"), 4}});
    const MissingPersonStore::Report loaded = Stored(report);
    EXPECT_EQ(loaded.MPID, report);
    EXPECT_EQ(loaded.Seq, 4);
    EXPECT_EQ(loaded.StaffId, zoe_);
    EXPECT_EQ(loaded.Extra, 1);
    EXPECT_EQ(loaded.Person, QStringLiteral("Zoe Adams"));
    // Compared with the shared event text function instead of a literal, so the form has to agree
    // with that function's wording.
    EXPECT_EQ(loaded.Event, Events::EventDescription(event_, 1, true, true));
    EXPECT_EQ(loaded.ReportDate, At(9, 5));
    EXPECT_EQ(loaded.ReportedBy, QStringLiteral("Bob Other"));
    EXPECT_EQ(loaded.ReportNotes, QStringLiteral("Seen at the lake"));
    EXPECT_TRUE(loaded.Resolved);
    EXPECT_EQ(loaded.ResolvedDate, At(10, 0));
    EXPECT_EQ(loaded.ResolvedBy, QStringLiteral("Ann Office"));
    EXPECT_EQ(loaded.ResolvedNotes, QStringLiteral("Found"));

    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM missingperson")));
    EXPECT_EQ(Stored(report).MPID, 0) << "a report gone meanwhile";
}

// Every save writes the row (the current user becomes the resolver) with Seq
// one higher, and journals what changed against the stored row.
TEST_F(MissingPersonTest, ASaveWritesTheRowAndJournalsWhatChanged)
{
    // What the user leaves in the form and what the save should make of it.
    struct Case {
        const char* Name;
        QString ReportNotes;
        bool Resolved;
        // Passed on as ResolvedTimeChanged: the resolved box was touched, whatever state it ended
        // in.
        bool Clicked;
        QString ResolvedNotes;
        // Where the text contains %1, the stored resolution date is filled in later, since it is
        // not known beforehand.
        QString Pieces;  // after the head
        bool DateWritten;
    };
    const QString head = QStringLiteral("Updated Missing Person Zoe Adams");
    const QString byAnn = QStringLiteral("; Resolved by: Ann Office");
    // The stored row before each case: notes "Lake", open, resolved by Bob.
    const std::vector<Case> cases{
        {"nothing changed, another resolver", QStringLiteral("Lake"), false, false, QString(), byAnn, false},
        {"letter case only", QStringLiteral("LAKE"), false, false, QString(), byAnn, false},
        {"report notes", QStringLiteral("Boathouse"), false, false, QString(), QStringLiteral("; Report Notes") + byAnn,
         false},
        {"resolved with notes", QStringLiteral("Lake"), true, true, QStringLiteral("Found"),
         QStringLiteral("; Resolved: True") + byAnn + QStringLiteral("; Resolved Date: %1; Resolved Notes"), true},
        {"clicked twice", QStringLiteral("Lake"), false, true, QString(), byAnn + QStringLiteral("; Resolved Date: "),
         true},
    };
    const qint64 report = Report(zoe_, At(9, 0), {{QStringLiteral("ReportNotes"), QStringLiteral("Lake")},
                                                  {QStringLiteral("ResolvedByUserID"), bob_}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the one shared report back to its starting state, with Bob as resolver so that
        // Ann's save counts as a change. This write raises Seq as well, so the edit must be loaded
        // after it.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::MissingPerson, report,
                                       {{QStringLiteral("ReportNotes"), QStringLiteral("Lake")},
                                        {QStringLiteral("Resolved"), 0},
                                        {QStringLiteral("ResolvedNotes"), QString()},
                                        {QStringLiteral("ResolvedByUserID"), bob_},
                                        {QStringLiteral("ResolvedDate"), At(0, 0, 0, -30)}}));
        MissingPersonStore::ReportEdit edit = Edit(report);
        edit.ReportNotes = c.ReportNotes;
        edit.Resolved = c.Resolved;
        edit.ResolvedTimeChanged = c.Clicked;
        edit.ResolvedNotes = c.ResolvedNotes;
        const size_t journalled = MissingPersonJournal().size();
        // The second taken off leaves room for a stored time without fractions: a save at
        // 12:00:05.7 kept as 12:00:05 is still later than 12:00:04.7.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ASSERT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Saved);

        // Read by plain SQL, so that an error in LoadReport cannot cover up one in Save.
        Data::RowSet row = MissingSelect(QStringLiteral("SELECT * FROM missingperson WHERE MPID=?"), {report});
        EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), edit.Seq + 1);
        EXPECT_EQ(row.Column(QStringLiteral("ReportNotes")).StringValue(), c.ReportNotes);
        EXPECT_EQ(row.Column(QStringLiteral("Resolved")).IntegerValue(), c.Resolved ? 1 : 0);
        EXPECT_EQ(row.Column(QStringLiteral("ResolvedNotes")).StringValue(), c.ResolvedNotes);
        // Holds for the cases that leave the report open too, since the resolver is set on every
        // save.
        EXPECT_EQ(row.Column(QStringLiteral("ResolvedByUserID")).IntegerValue(), ann_);
        EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), ann_);
        const QDateTime resolvedDate = row.Column(QStringLiteral("ResolvedDate")).DateTimeValue();
        EXPECT_EQ(resolvedDate >= before, c.DateWritten);

        const std::vector<MissingJournal> journal = MissingPersonJournal();
        // Must hold before back() is used, which would otherwise be the entry of an earlier case.
        ASSERT_EQ(journal.size(), journalled + 1);
        EXPECT_EQ(journal.back().FN, kLogUpdate);
        EXPECT_EQ(journal.back().RecordID, report);
        QString expected = head + c.Pieces;
        // The date is taken from the stored row, so the expectation doesn't depend on the second
        // in which the save ran.
        if (expected.contains(QStringLiteral("%1"))) expected = expected.arg(DateTimeText(resolvedDate));
        EXPECT_EQ(journal.back().Info, expected);
        EXPECT_FALSE(journal.back().Info.endsWith(QStringLiteral("; ")));
    }

    // The current user resolved it last: the text is the head alone.
    MissingPersonStore::ReportEdit edit = Edit(report);
    // The last case left Ann as resolver, so this time even that piece is missing, yet a journal
    // row is still written.
    ASSERT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Saved);
    EXPECT_EQ(MissingPersonJournal().back().Info, head);
}

// A refused save writes nothing: the row keeps its Seq and values, and no
// journal row is left behind.
TEST_F(MissingPersonTest, RefusedSavesWriteNothing)
{
    const qint64 report = Report(zoe_, At(9, 0), {{QStringLiteral("ReportNotes"), QStringLiteral("Lake")}});
    // The expected Seq counts the writes made by others so far, going from 0 to 1 to 2 through
    // this test; a refused save must not add to it.
    auto unchanged = [&](qint64 seq, const QString& notes) {
        Data::RowSet row = MissingSelect(QStringLiteral("SELECT Seq, ReportNotes FROM missingperson WHERE MPID=?"),
                                         {report});
        EXPECT_EQ(row.Column(0).IntegerValue(), seq);
        EXPECT_EQ(row.Column(1).StringValue(), notes);
        EXPECT_TRUE(MissingPersonJournal().empty());
    };

    // Nobody logged in.
    {
        // Loaded while Ann is still logged in, so the missing user is the only thing wrong with
        // this save.
        MissingPersonStore::ReportEdit edit = Edit(report);
        edit.ReportNotes = QStringLiteral("Mine");
        Data::CurrentUserID = 0;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You must be logged in to save this record."), 1, kIconStop);
        EXPECT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Refused);
        // The blocks below need a logged-in user, or they would be refused for this reason instead
        // of their own.
        Data::CurrentUserID = ann_;
    }
    unchanged(0, QStringLiteral("Lake"));

    // Notes longer than the column holds.
    {
        MissingPersonStore::ReportEdit edit = Edit(report);
        edit.ResolvedNotes = QString(256, QLatin1Char('x'));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("The field Resolved Notes"), 1, kIconStop);
        EXPECT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Refused);
    }
    unchanged(0, QStringLiteral("Lake"));

    // Bob saved the report after it was loaded.
    {
        MissingPersonStore::ReportEdit edit = Edit(report);
        edit.ReportNotes = QStringLiteral("Mine");
        // Moves Seq from 0 to 1 while the edit still carries 0. UpdateBy is set to Bob because the
        // message names the last person to write the row.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::MissingPerson, report,
                                       {{QStringLiteral("UpdateBy"), bob_}, {QStringLiteral("ReportNotes"),
                                                                              QStringLiteral("Bob's")}}));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        EXPECT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Refused);
    }
    unchanged(1, QStringLiteral("Bob's"));

    // Bob's save lands from a second connection between the re-read and the
    // write: the guarded statement finds another Seq and the journal row of
    // the save goes with its transaction.
    {
        // Loaded after Bob's first write, so it carries Seq 1 and passes the check on the re-read;
        // only the write itself can find the conflict.
        MissingPersonStore::ReportEdit edit = Edit(report);
        edit.ReportNotes = QStringLiteral("Mine");
        bool raced = false;
        Data::SetBeforeGuardedWriteHook([&](const QString& table, qint64 key) {
            // Lets the other write happen once, and only for the report's own table.
            if (raced || table != QLatin1String("missingperson")) return;
            raced = true;
            // On the save's own connection this update would belong to its transaction and vanish
            // with the rollback, and the check for Seq 2 below would fail.
            TestDB::OpenSecondConnection()->Execute(
                QStringLiteral("UPDATE missingperson SET ReportNotes='Bob again', Seq=Seq+1, UpdateBy=? WHERE MPID=?"),
                {Data::Id(bob_), Data::Id(key)});
        });
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        EXPECT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Refused);
        // The hook refers to raced, which ends with this block.
        Data::SetBeforeGuardedWriteHook({});
        // Without this, a hook that never ran could go unnoticed behind a refusal with another
        // cause.
        EXPECT_TRUE(raced);
    }
    unchanged(2, QStringLiteral("Bob again"));

    // The report was deleted meanwhile.
    {
        // Taken before the delete, so it looks like a normal edit; the refusal must come from what
        // Save finds in the table.
        MissingPersonStore::ReportEdit edit = Edit(report);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM missingperson")));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it no longer exists"), 1, kIconStop);
        EXPECT_EQ(MissingPersonStore::Save(edit), MissingPersonStore::SaveResult::Refused);
    }
    // Only the journal is left to check, because there is no row for unchanged() to read.
    EXPECT_TRUE(MissingPersonJournal().empty());
}

}  // namespace
