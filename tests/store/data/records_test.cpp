// Item-type metadata, and creating, copying and deleting whole records.

#include "data/App.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

namespace {

using Data::RowSet;

// Four independent lookups take the same numeric code, so a code may be known to one and unknown
// to another. 10107 has a key field but no table or name, and 10037 has a table and a key but no
// name.
TEST(ItemTypes, LookupsAnswerTablesKeysNamesAndOrder)
{
    // These globals are shared by the whole process and this plain TEST has no database fixture,
    // so it sets up the words and the field definitions itself before any lookup.
    Data::ResetGlobals();
    BackupRestore::DefineFields();
    Data::BunkWord = QStringLiteral("Cabin");
    Data::UnitWord = QStringLiteral("Village");
    // An unknown code is part of the contract too. These lookups answer it with a text in << >>,
    // and the table, key and name lookups put the code into that text.
    struct Case {
        qint64 code;
        const char *table, *key, *name, *order;
    } cases[] = {
        {10001, "dept", "DeptID", "Department", "`Name`"},
        {10002, "staff", "StaffID", "Person (Staff or Camper)", "<<GetListOrderBy: Unknown ItemType>>"},
        {10005, "bunk", "BunkID", "Cabin", "`DisplayOrder`"},
        {10108, "bunk", "BunkID", "Cabin", "`DisplayOrder`"},
        {10011, "actloc", "ActLocID", "Activity/Location", "`Name`"},
        {10109, "actactloc", "ActLocID", "Activity/Location", "`Name`"},
        {10015, "unit", "UnitID", "Village", "`DisplayOrder`"},
        {10019, "btkt", "BtktID", "Cabin Assignment to Event", "<<GetListOrderBy: Unknown ItemType>>"},
        {10048, "session", "SessionID", "Session", "`DisplayOrder`"},
        {10049, "bunksession", "BSID", "Session", "<<GetListOrderBy: Unknown ItemType>>"},
        {10037, "outofcamp", "ID", "<<GetRecordName: Unknown ItemType 10037>>", "<<GetListOrderBy: Unknown ItemType>>"},
        {10050, "livecheck", "EventID", "<<GetRecordName: Unknown ItemType 10050>>",
         "<<GetListOrderBy: Unknown ItemType>>"},
        {11045, "etypeset", "ETypeSetID", "Event Type Set", "<<GetListOrderBy: Unknown ItemType>>"},
        {10107, "<<GetTableName: Unknown ItemType 10107>>", "ActLocID", "<<GetRecordName: Unknown ItemType 10107>>",
         "<<GetListOrderBy: Unknown ItemType>>"},
        {10111, "<<GetTableName: Unknown ItemType 10111>>", "ActID", "<<GetRecordName: Unknown ItemType 10111>>",
         "<<GetListOrderBy: Unknown ItemType>>"},
        {10013, "<<GetTableName: Unknown ItemType 10013>>", "<<Can't find key field for record type 10013>>",
         "<<GetRecordName: Unknown ItemType 10013>>", "<<GetListOrderBy: Unknown ItemType>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Data::GetTableName(c.code), QLatin1String(c.table));
        EXPECT_EQ(Data::GetKeyField(c.code), QLatin1String(c.key));
        EXPECT_EQ(Data::GetRecordName(c.code), QLatin1String(c.name));
        EXPECT_EQ(Data::GetListOrderBy(c.code), QLatin1String(c.order));
    }
    // Zero means no record, so it has a proper name, while the table lookup still treats it as
    // unknown.
    EXPECT_EQ(Data::GetRecordName(0), QStringLiteral("(None)"));
    EXPECT_EQ(Data::GetTableName(0), QStringLiteral("<<GetTableName: Unknown ItemType 0>>"));
    // The key lookup is stricter for 0 than for other unknown codes: 10013 above gets a marker
    // text back, 0 throws. A caller that may hold 0 has to check first.
    EXPECT_THROW(Data::GetKeyField(0), std::out_of_range);
    // A changed word shows at once.
    Data::BunkWord = QStringLiteral("Bunk");
    // The name is put together from the word at each call. With BunkWord as Cabin the same code
    // gave "Cabin Assignment to Event" above, so a cached name would fail here.
    EXPECT_EQ(Data::GetRecordName(10019), QStringLiteral("Bunk Assignment to Event"));
    // Exactly the 37 table kinds between 10001 and 10056 have a table.
    int tables = 0;
    // A marker text starts with '<' and a table name does not, so each known code adds 1. Codes
    // 10108 and 10109 also have tables but lie beyond the range and are not counted.
    for (qint64 code = 10001; code <= 10056; ++code) tables += !Data::GetTableName(code).startsWith(QLatin1Char('<'));
    // The loop itself has to find 36 tables; etypeset makes 37 because its code lies outside the
    // range. A new item type with a table in the range changes this number.
    EXPECT_EQ(tables + 1, 37);  // plus etypeset, 11045
}

// Adds nothing to the base fixture; it only groups the tests that need a database under one name.
class RecordsTest : public DatabaseTest {};

TEST_F(RecordsTest, NewRecordInsertsDefaultsAndAuditColumns)
{
    // Set before the insert because the new row takes its UpdateBy from the current user.
    Data::CurrentUserID = 9;
    const qint64 id = Data::NewRecord(ItemType::Dept);
    // Zero or less would mean that no row was made, and the checks below would then read nothing,
    // so the test stops here.
    ASSERT_GT(id, 0);
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM dept WHERE DeptID=?"), {id}));
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_EQ(rows.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("[New]"));
    EXPECT_EQ(rows.Column(QStringLiteral("Description")).StringValue(), QStringLiteral("[New]"));
    EXPECT_EQ(rows.Column(QStringLiteral("HeadStaffID")).IntegerValue(), 0);
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(), 9);
    // An insert does not count as a change: Seq starts at 0 and only later updates move it on.
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 0);
    // The absolute difference allows up to 60 seconds either way, so neither a slow run nor a
    // small clock difference fails the test.
    EXPECT_LE(qAbs(rows.Column(QStringLiteral("UpdateDate")).DateTimeValue().secsTo(QDateTime::currentDateTime())), 60);

    // A named column takes the given value; a name of no column leaves all at defaults.
    const qint64 med = Data::NewRecord(ItemType::Medication, QStringLiteral("staffid"), 77);
    ASSERT_GT(med, 0);
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("StaffID"),
                                   QStringLiteral("SELECT StaffID FROM medication WHERE MedID=%1").arg(med))
                  .toLongLong(),
              77);
    // The unknown column does not stop the insert. A second dept row is made, and its key is
    // higher than that of the first.
    EXPECT_GT(Data::NewRecord(ItemType::Dept, QStringLiteral("NoSuchColumn"), 5), id);
}

TEST_F(RecordsTest, NewPeopleStartWithTheCampDates)
{
    const qint64 id = Data::NewRecord(ItemType::Staff);
    ASSERT_GT(id, 0);
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT StartDate, EndDate, Firstname FROM staff WHERE StaffID=?"), {id}));
    // A new person's dates come from the program's OpenDate and CloseDate. Only the date parts are
    // compared, so a time of day in either value does not matter.
    EXPECT_EQ(rows.Column(QStringLiteral("StartDate")).DateTimeValue().date(), Data::OpenDate.date());
    EXPECT_EQ(rows.Column(QStringLiteral("EndDate")).DateTimeValue().date(), Data::CloseDate.date());
    EXPECT_EQ(rows.Column(QStringLiteral("Firstname")).StringValue(), QStringLiteral("[First]"));
}

TEST_F(RecordsTest, NewRecordWithAQuoteInADefaultStoresItUnchanged)
{
    // A quote and a backslash are the characters that would end or change an SQL string literal if
    // the default were pasted in unescaped. The doubled backslash is C++ escaping; the value holds
    // one.
    BackupRestore::AddField(ItemType::Area, 2, QStringLiteral("Name"), 0, 30, 0, 1, QStringLiteral("O'Hara \\ Lake"));
    const qint64 id = Data::NewRecord(ItemType::Area);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("Name"),
                                   QStringLiteral("SELECT `Name` FROM area WHERE AreaID=%1").arg(id))
                  .toString(),
              QStringLiteral("O'Hara \\ Lake"));
}

TEST_F(RecordsTest, DuplicateRecordCopiesEveryColumnButTheKeyAndAppliesOverrides)
{
    const qint64 source = Data::NewRecord(ItemType::Stkt);
    // Seq has to move in the same statement, since the fixture refuses an update that changes a
    // row of such a table and leaves Seq alone. The other updates in these tests do it for the
    // same reason.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE stkt SET EventID=11, StaffID=22, Seq=Seq+1 WHERE StktID=?"), {source}));
    // The user changes after the source row was made, so the 4 found in UpdateBy below can only
    // come from the copying.
    Data::CurrentUserID = 4;
    // The override wins over the source: EventID becomes 99 instead of 11, while StaffID keeps the
    // 22 of the source.
    const qint64 copy = Data::DuplicateRecord(ItemType::Stkt, source, {{QStringLiteral("EventID"), 99}});
    ASSERT_GT(copy, source);
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM stkt WHERE StktID=?"), {copy}));
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), 99);
    EXPECT_EQ(rows.Column(QStringLiteral("StaffID")).IntegerValue(), 22);
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(), 4);
    // A copy is stamped with the date at midnight, whereas NewRecord stamps a time within a minute
    // of now.
    EXPECT_EQ(rows.Column(QStringLiteral("UpdateDate")).DateTimeValue().time(), QTime(0, 0)) << "date only";

    // Texts with quotes are copied intact.
    const qint64 dept = Data::NewRecord(ItemType::Dept);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE dept SET Name=?, Seq=Seq+1 WHERE DeptID=?"), {QStringLiteral("Bob's"), dept}));
    const qint64 deptCopy = Data::DuplicateRecord(ItemType::Dept, dept);
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("Name"),
                                   QStringLiteral("SELECT `Name` FROM dept WHERE DeptID=%1").arg(deptCopy))
                  .toString(),
              QStringLiteral("Bob's"));
}

TEST_F(RecordsTest, AFailedCopyLeavesNoHalfMadeRow)
{
    // Counted before the failing copies, so that a row left behind by one of them shows up at the
    // end.
    const qint64 before = Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM stkt")).toLongLong();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Unable to copy record"), 1, kIconStop);
    // A column name cannot be bound as a parameter the way a value can, so one that carries SQL
    // has to be turned down. The later count on stkt also shows that the table still exists.
    EXPECT_EQ(Data::DuplicateRecord(ItemType::Stkt, 1, {{QStringLiteral("EventID=1; DROP TABLE stkt; --"), 1}}), 0);
    EXPECT_EQ(Data::DuplicateRecord(ItemType::Stkt, 123456), 0) << "no source row";
    // The last copy needs a real source row; otherwise it would end like the one before, for want
    // of a source, and never reach the bad value.
    const qint64 source = Data::NewRecord(ItemType::Stkt);
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    // Here the column is real and the value is wrong for it, so the failure comes from the
    // database, hence the different message.
    EXPECT_EQ(Data::DuplicateRecord(ItemType::Stkt, source, {{QStringLiteral("EventID"), QStringLiteral("not a number")}}), 0);
    // The one extra row is the source made above; the three failed copies added none.
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM stkt")).toLongLong(),
              before + 1);
}

TEST_F(RecordsTest, DeletingAnEventSetEntryJournalsItFirstInTheSameTransaction)
{
    // The entry links an event type to an activity location, which in turn belongs to an activity.
    // All three get names because the journal text is built from them: "Morning", "Archery" and
    // "Range".
    const qint64 act = Data::NewRecord(ItemType::Act);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE act SET Name='Archery', Seq=Seq+1 WHERE ActID=?"), {act}));
    const qint64 actLoc = Data::NewRecord(ItemType::ActLoc);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE actloc SET Name='Range', ActID=?, Seq=Seq+1 WHERE ActLocID=?"), {act, actLoc}));
    const qint64 etype = Data::NewRecord(ItemType::EType);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE etype SET Name='Morning', Seq=Seq+1 WHERE ETypeID=?"), {etype}));
    const qint64 entry = Data::NewRecord(ItemType::ETypeSet);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE etypeset SET ETypeID=?, ActLocID=?, Seq=Seq+1 WHERE ETypeSetID=?"),
                                 {etype, actLoc, entry}));
    Data::CurrentUserID = 3;

    // A deletion the server refuses takes its journal row with it.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_etypeset BEFORE DELETE ON etypeset FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        EXPECT_FALSE(Data::DeleteETypeSetEntry(entry));
    }
    // Dropped before the next attempt, which deletes the same entry and has to succeed.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_etypeset"));
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM log")).toLongLong(), 0)
        << "no journal row of a deletion that did not happen";

    EXPECT_TRUE(Data::DeleteETypeSetEntry(entry));

    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"),
                                   QStringLiteral("SELECT COUNT(*) AS n FROM etypeset WHERE ETypeSetID=%1").arg(entry))
                  .toLongLong(),
              0);
    RowSet log;
    ASSERT_TRUE(Data::SQLSelect(log, QStringLiteral("SELECT * FROM log")));
    // Exactly one row: the refused attempt left none and the successful one wrote its own.
    ASSERT_EQ(log.RowCount(), 1);
    EXPECT_EQ(log.Column(QStringLiteral("FN")).IntegerValue(), 106);
    EXPECT_EQ(log.Column(QStringLiteral("ItemType")).IntegerValue(), 11045);
    EXPECT_EQ(log.Column(QStringLiteral("RecordID")).IntegerValue(), entry);
    EXPECT_EQ(log.Column(QStringLiteral("UserID")).IntegerValue(), 3);
    EXPECT_EQ(log.Column(QStringLiteral("LogInfo")).StringValue(),
              QStringLiteral("Morning Deleted Archery Range from Event Set"));
    // The journal column keeps the deleted row's fields as "name":value text, so the entry can
    // still be identified once its row is gone.
    const QString journal = log.Column(QStringLiteral("JournalBI")).StringValue();
    EXPECT_TRUE(journal.contains(QStringLiteral("\"ETypeSetID\":%1").arg(entry))) << journal.toStdString();

    // A key without a row does nothing, and leaves a caller's transaction able to commit.
    {
        Data::Transaction outer;
        EXPECT_TRUE(Data::DeleteETypeSetEntry(entry));
        EXPECT_TRUE(outer.Commit());
    }
    // Deleting a missing key reports success but writes no journal row, so the count stays at 1.
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM log")).toLongLong(), 1);
}

TEST_F(RecordsTest, DatabaseParametersReadAndWriteByNameWithoutCase)
{
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("NoSuchParam"), QStringLiteral("7")), QStringLiteral("7"));
    // With a null default a missing parameter gives an error text that names it, not an empty
    // string, so a caller that can do without the parameter has to pass a default.
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("NoSuchParam"), QString()),
              QStringLiteral("ERROR: Database parameter 'NoSuchParam' not found"));
    Data::SetDBParam(QStringLiteral("Blank"), QString());
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("Blank"), QStringLiteral("x")), QString()) << "an empty value is a value";

    // Counts rows because reading a value back would not reveal a duplicate stored under another
    // spelling.
    const auto count = [] {
        return Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM db")).toLongLong();
    };
    const qint64 before = count();
    Data::SetDBParam(QStringLiteral("NewOne"), QStringLiteral("1"));
    Data::SetDBParam(QStringLiteral("NewOne"), QStringLiteral("2"));
    Data::SetDBParam(QStringLiteral("NEWONE"), QStringLiteral("3"));
    // Three writes under two spellings make one row: the first inserts, the others update it, and
    // the last value, 3, is the one read back.
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("newone"), QString()), QStringLiteral("3"));
    // The flagged word is stored as STktFlaggedWord and read as StktFlaggedWord.
    EXPECT_EQ(Data::StktFlaggedWord, QStringLiteral("Flagged"));

    // A value longer than the column is refused before any write, once.
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Unable to set Database Parameter NewOne"), 1, kIconCaution);
    // 150 characters exceed the column's 100. The value is refused whole, not cut short, so the 3
    // stored before is still there.
    EXPECT_FALSE(Data::SetDBParam(QStringLiteral("NewOne"), QString(150, QLatin1Char('y'))));
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("NewOne"), QString()), QStringLiteral("3"));
}

// Parameters hold secrets (tokens, keys): a write that fails names the
// parameter, but neither its messages nor the trace hold the value.
TEST_F(RecordsTest, AFailedParameterWriteNeverShowsOrTracesTheValue)
{
    // With both debug switches on the trace says the most it can, which makes the missing value
    // below a meaningful result.
    Data::DebugInfo = true;
    Data::DebugSQL = true;
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QStringLiteral("kept")));
    const QString marker = QStringLiteral("xoxb-S3cret");
    struct Case {
        const char* what;
        QString name, value, explanation;
    };
    // Refused before anything is written, by the parameter's name.
    const Case cases[] = {
        {"too long, over a stored value", QStringLiteral("SlackAuthToken"), marker + QString(120, QLatin1Char('7')),
         QStringLiteral("The field SlackAuthToken holds at most 100 characters.")},
        {"too long, a new parameter", QStringLiteral("NewToken"), marker + QString(120, QLatin1Char('7')),
         QStringLiteral("The field NewToken holds at most 100 characters.")},
        {"a character the table cannot hold", QStringLiteral("SlackAuthToken"), QStringLiteral("\u0141") + marker,
         QStringLiteral("The field SlackAuthToken holds a character")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the trace of one from satisfying or spoiling the
        // checks of the next.
        TraceCapture capture;
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Unable to set Database Parameter ") + c.name, 1, kIconCaution);
            EXPECT_FALSE(Data::SetDBParam(c.name, c.value));
            // Has to be an ASSERT, because the next check reads the first message and there may be
            // none.
            ASSERT_EQ(prompter->Seen().size(), 1u);
            EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(c.explanation))
                << prompter->Seen()[0].Explanation.toStdString();
            for (const MessageRequest& shown : prompter->Seen()) {
                EXPECT_FALSE(shown.Message.contains(marker)) << shown.Message.toStdString();
                EXPECT_FALSE(shown.Explanation.contains(marker)) << shown.Explanation.toStdString();
            }
        }
        const QString trace = capture.Text();
        // Without this check an empty trace would pass the next one and prove nothing.
        EXPECT_TRUE(trace.contains(QStringLiteral("Unable to set Database Parameter ") + c.name)) << "traced at all";
        EXPECT_FALSE(trace.contains(marker)) << trace.toStdString();
    }
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("SlackAuthToken"), QString()), QStringLiteral("kept"));
    // The refused new parameter left no row behind, so the default comes back.
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("NewToken"), QStringLiteral("(none)")), QStringLiteral("(none)"));
}

TEST_F(RecordsTest, ReadingParametersWithoutTheTableGivesAnEmptyText)
{
    // Renaming the table makes the query itself fail, which is a different case from a parameter
    // that is not there.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE db TO db_away"));
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    // After a failed query the default "x" is not used: the answer is empty, the same as for a
    // parameter stored blank.
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("BunkWord"), QStringLiteral("x")), QString());
    // The checks above are EXPECTs, which do not end the test when they fail, so the table gets
    // its name back in that case too.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE db_away TO db"));
}

}  // namespace
