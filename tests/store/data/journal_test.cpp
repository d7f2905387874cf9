// The change journal and the undo of its entries, against the private server.

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/Version.h"
#include "session/Globals.h"
#include "session/Undo.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Data::RowSet;

// Checks how changes are journalled and taken back on a real database. A test writes an entry with
// WriteLog, which stores the row's values as a JSON image, then changes the row by plain SQL and
// passes the entry's LogID to UndoLogEntry, which restores the row from that image. The entry has
// to come before the change, or the image would hold the new values. Data::CurrentUserID decides
// who is recorded as author or undoer, and the row's Seq, raised by each save and each undo, shows
// whether someone else has written in between.
RowSet Select(const QString& sql, const QVariantList& params = {})
{
    RowSet rows;
    // A failed statement is recorded as a test failure, but the test goes on with whatever the row
    // set holds.
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows;
}

// Reads the first column of the first row as an integer, so it also serves for single values such
// as AllowUndo, Seq or MAX(LogID), not only for COUNT.
qint64 Count(const QString& sql, const QVariantList& params = {})
{
    return Select(sql, params).Column(0).IntegerValue();
}

class Journal : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The entries written by the tests carry this user; tests that play another user set 43 or
        // 77 themselves.
        Data::CurrentUserID = 42;
    }

    // An area with fixed bookkeeping values, so that its image is known exactly.
    static qint64 AddArea(const QString& name, qint64 updateBy = 3, const QString& updateDate = "2025-06-01 10:00:00",
                          qint64 seq = 0)
    {
        // Nothing is journalled for this insertion, so the first log entry of a test is the one it
        // writes itself.
        const qint64 id = TestDB::InsertRecord(ItemType::Area, {{QStringLiteral("Name"), name},
                                                                 {QStringLiteral("UpdateBy"), updateBy},
                                                                 {QStringLiteral("UpdateDate"), updateDate},
                                                                 {QStringLiteral("Seq"), seq}});
        // An ASSERT can't stand here, because it returns without a value and this method returns
        // the id. Callers go on with a bad id after a failure.
        EXPECT_GT(id, 0);
        return id;
    }
    // What an editor does: journal, then save with a new Seq.
    static void EditArea(qint64 id, const QString& name)
    {
        // Must run before the UPDATE: the image is read from the row as it stands now. After it,
        // the entry would store the new name as the old one and an undo would restore nothing.
        WriteLog(1, ItemType::Area, "U", id, "Updated " + name + "; ");
        // Seq goes up by one with the save, which is what lets a guarded save by another editor
        // notice the change.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name=?, UpdateBy=?, UpdateDate=NOW(), "
                                                    "Seq=Seq+1 WHERE AreaID=?"),
                                     {name, Data::CurrentUserID, id}));
        // Mode 2 adds no log row; it only tells the change feed that the save is done. The entry
        // from mode 1 therefore remains the newest.
        WriteLog(2, ItemType::Area, "U", id, "Updated " + name + "; ");
    }
    static void DeleteArea(qint64 id)
    {
        // The row must still exist at this point, or the image would be empty and the deletion
        // could not be undone.
        WriteLog(11, ItemType::Area, "D", id, "Area Deleted");
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM area WHERE AreaID=?"), {id}));
    }
    // Gives the entry of the change just made, provided it is called before anything else is
    // journalled.
    static qint64 LastLogID() { return Count(QStringLiteral("SELECT MAX(LogID) FROM log")); }
    static QString AreaRow(qint64 id)
    {
        RowSet row = Select(QStringLiteral("SELECT * FROM area WHERE AreaID=?"), {id});
        // A missing row gives an empty text, which tests use to show that a deletion took place.
        return row.AfterLastRow() ? QString() : JournalRecord(row);
    }
    // The row's image without its Seq, which an undo moves forward.
    static QString AreaValues(qint64 id)
    {
        // For a missing row this ends as {} and not as an empty text, so use AreaRow to test
        // whether a row exists.
        QJsonObject image = QJsonDocument::fromJson(AreaRow(id).toUtf8()).object();
        image.remove(QStringLiteral("Seq"));
        return QString::fromUtf8(QJsonDocument(image).toJson(QJsonDocument::Compact));
    }
    static qint64 AreaSeq(qint64 id)
    {
        return Count(QStringLiteral("SELECT Seq FROM area WHERE AreaID=?"), {id});
    }
};

TEST_F(Journal, EachKindOfCallWritesItsRowOrNone)
{
    const qint64 area = AddArea("Lake");
    // The image lists its members by name, not in table order, and can be compared as text because
    // AddArea fixed each value, the date included.
    const QString image = QStringLiteral(R"({"AreaID":%1,"Name":"Lake","Seq":0,"UpdateBy":3,)"
                                         R"("UpdateDate":"2025-06-01 10:00:00"})")
                              .arg(area);
    // A login entry stores more than it was given: "Pat Doe" is passed in and this whole line is
    // expected in LogInfo.
    const QString login = "Brellwick Version " + VersionText() + " Login Pat Doe";
    // The fields after "writes" describe the stored row and keep their defaults in the cases that
    // write none.
    struct Case {
        const char* what;
        qint64 mode, itemType;
        QString function;
        qint64 record;
        QString info;
        bool writes;
        qint64 fn = 0, storedType = 0, storedRecord = 0, allowUndo = 0;
        std::optional<QString> journal{};  // nullopt: NULL
        QString storedInfo{};
    };
    // Mode and function together decide. Mode 2 writes nothing, and mode 1 with I, a blank or an
    // empty function writes nothing for an area. A Special item is written whatever its function,
    // and its record number 7 is stored as 0. Only updates and deletions get AllowUndo 1 and an
    // image. A record that can't be read still gets its entry, with an empty image instead of
    // NULL.
    const std::vector<Case> cases = {
        {"after a save", 2, ItemType::Area, "U", area, "x", false},
        {"after a bulk operation", 2, ItemType::Special, " ", 0, "x", false},
        {"insertion", 1, ItemType::Area, "I", area, "x", false},
        {"blank function", 1, ItemType::Area, " ", area, "x", false},
        {"empty function", 1, ItemType::Area, "", area, "x", false},
        {"bulk operation, whatever function", 1, ItemType::Special, "D", 7, "Un-Hide all Hidden Events", true, 101,
         0, 0, 0, std::nullopt, "Un-Hide all Hidden Events"},
        {"login", 0, ItemType::Login, "", 0, "Pat Doe", true, 103, 0, 0, 0, std::nullopt, login},
        {"before an update", 1, ItemType::Area, "U", area, "Updated Lake; ", true, 105, ItemType::Area, area, 1,
         image, "Updated Lake; "},
        {"before a deletion", 11, ItemType::Area, "D", area, "Lake Deleted", true, 106, ItemType::Area, area, 1, image,
         "Lake Deleted"},
        {"record that cannot be read", 11, ItemType::Area, "D", area + 1000, "Gone Deleted", true, 106,
         ItemType::Area, area + 1000, 1, QString(""), "Gone Deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = Count(QStringLiteral("SELECT COUNT(*) FROM log"));
        // The second taken off here and the milliseconds cut below allow for a LogDate held in
        // whole seconds. A call at 10:00:05.700 gives 10:00:04.700, compared as 10:00:04.000.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        WriteLog(c.mode, c.itemType, c.function, c.record, c.info);
        const qint64 after = Count(QStringLiteral("SELECT COUNT(*) FROM log"));
        // Stops the test on a wrong count, since the newest row read below would then belong to an
        // earlier case.
        ASSERT_EQ(after, before + (c.writes ? 1 : 0));
        if (!c.writes) continue;
        RowSet row = Select(QStringLiteral("SELECT * FROM log ORDER BY LogID DESC LIMIT 1"));
        EXPECT_EQ(row.Column("FN").IntegerValue(), c.fn);
        EXPECT_EQ(row.Column("ItemType").IntegerValue(), c.storedType);
        EXPECT_EQ(row.Column("RecordID").IntegerValue(), c.storedRecord);
        EXPECT_EQ(row.Column("AllowUndo").IntegerValue(), c.allowUndo);
        EXPECT_EQ(row.Column("UserID").IntegerValue(), 42);
        EXPECT_EQ(row.Column("LogInfo").StringValue(), c.storedInfo);
        // NULL means that the kind of entry has no image; an empty text means that the row could
        // not be read. The two must stay apart.
        if (c.journal)
            EXPECT_EQ(row.Column("JournalBI").Value().toString(), *c.journal);
        else
            EXPECT_TRUE(row.Column("JournalBI").IsNull());
        // A fresh entry names no undoer; both columns are filled only by an undo.
        EXPECT_TRUE(row.Column("UndoUserID").IsNull());
        EXPECT_TRUE(row.Column("UndoDate").IsNull());
        const QDateTime stamped = row.Column("LogDate").DateTimeValue();
        EXPECT_GE(stamped, start.addMSecs(-start.time().msec()));
        EXPECT_LE(stamped, QDateTime::currentDateTime());
    }
}

TEST_F(Journal, EveryJournalledRecordAndEverySaveIsToldToTheChangeFeed)
{
    const qint64 area = AddArea("Lake");
    // No event 77 is created: the number reaches the feed from the ticket's image, not from an
    // event row.
    const qint64 stkt = Batch::InsertRow(ItemType::Stkt, {{"EventID", 77}, {"StaffID", 5}});
    ASSERT_GT(stkt, 0);
    // Part is 0 for a change of the record itself. For the event of a ticket it holds the ticket's
    // item type, telling listeners which part of the event changed.
    struct Told {
        qint64 ItemType;
        QList<qint64> IDs;
        qint64 Part;
        bool operator==(const Told&) const = default;
    };
    // The feed and the log differ: a save in mode 2 is told though it writes no row, while a bulk
    // operation and a login write a row but are not told. A ticket gives two changes, the ticket
    // first and then its event, and the comparison checks that order.
    const struct {
        const char* what;
        qint64 mode, itemType;
        QString function;
        qint64 record;
        std::vector<Told> told;
    } cases[] = {
        {"after a save", 2, ItemType::Area, "U", area, {{ItemType::Area, {area}, 0}}},
        {"before an update", 1, ItemType::Area, "U", area, {{ItemType::Area, {area}, 0}}},
        {"before a deletion", 11, ItemType::Area, "D", area, {{ItemType::Area, {area}, 0}}},
        {"a ticket, with the event its image names", 11, ItemType::Stkt, "D", stkt,
         {{ItemType::Stkt, {stkt}, 0}, {ItemType::Event, {77}, ItemType::Stkt}}},
        {"nothing journalled", 1, ItemType::Area, "I", area, {}},
        {"a bulk operation", 1, ItemType::Special, "D", 7, {}},
        {"a login", 0, ItemType::Login, "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the subscription, so it is destroyed after it; the callback holds a
        // reference to this list.
        std::vector<Told> told;
        const Data::ChangeSubscription feed(
            [&](const Data::RecordChange& change) { told.push_back({change.ItemType, change.IDs, change.Part}); });
        WriteLog(c.mode, c.itemType, c.function, c.record, "x");
        EXPECT_TRUE(told == c.told);
    }
}

TEST_F(Journal, ImageHoldsEveryColumnAsItsJsonTypeAndLeavesThePasswordDigestOut)
{
    // The columns are selected out of alphabetical order on purpose: Note comes second here but
    // third in the image. NULL becomes null, numbers stay unquoted, and quotes and backslashes in
    // the name are escaped.
    RowSet values = Select(QStringLiteral("SELECT 5 AS AreaID, NULL AS Note, 'say \"hi\"\\\\' AS Name, 2.5 AS Weight, "
                                          "CAST('2025-07-04 09:05:03' AS DATETIME) AS UpdateDate"));
    EXPECT_EQ(JournalRecord(values),
              R"({"AreaID":5,"Name":"say \"hi\"\\","Note":null,"UpdateDate":"2025-07-04 09:05:03","Weight":2.5})");

    const qint64 user = Data::NewRecord(ItemType::User);
    // PwdMethod is not set here; the 3 expected below is already in the new record.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET Username='Kim', Pwd=?, Seq=Seq+1 WHERE UserID=?"),
                                 {Data::PasswordDigest(3, "pw", "Kim"), user}));
    const QString image = JournalRecord(ItemType::User, user);
    EXPECT_TRUE(image.contains("\"Username\":\"Kim\"")) << qPrintable(image);
    EXPECT_TRUE(image.contains("\"PwdMethod\":3")) << qPrintable(image);
    // The closing quote in the searched text matters: without it PwdMethod would match too.
    EXPECT_FALSE(image.contains("\"Pwd\"")) << qPrintable(image);
    EXPECT_EQ(JournalRecord(ItemType::User, user + 50), "") << "no such row";
}

TEST_F(Journal, EntryAndChangeShareTheCallersTransaction)
{
    const qint64 area = AddArea("Lake");
    {
        // Leaving the block without Commit rolls back the log row together with the update. If
        // WriteLog used a transaction of its own, an entry would remain for a change that never
        // happened.
        Data::Transaction transaction;
        EditArea(area, "Pond");
        // Left without Commit: both go.
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Lake");
    {
        Data::Transaction transaction;
        EditArea(area, "Pond");
        ASSERT_TRUE(transaction.Commit());
    }
    // One entry, not two, because the second WriteLog call of EditArea adds no row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE FN=105")), 1);
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Pond");
}

TEST_F(Journal, UndoOfAnUpdatePutsEveryOldValueBackAndMarksTheEntryOnce)
{
    // Seq starts at 4, the edit makes it 5 and the undo 6. An undo that put the old 4 back would
    // let an editor who read the row before the edit save over it.
    const qint64 area = AddArea("Lake", 3, "2025-06-01 10:00:00", 4);
    const QString before = AreaValues(area);
    EditArea(area, "Pond");
    const qint64 entry = LastLogID();
    // Makes sure the edit changed something, or the comparison after the undo would pass without
    // proving anything.
    ASSERT_NE(AreaValues(area), before);

    Data::CurrentUserID = 77;  // another user undoes it
    ASSERT_TRUE(UndoLogEntry(entry));
    EXPECT_EQ(AreaValues(area), before) << "name, UpdateBy and UpdateDate are back";
    EXPECT_EQ(AreaSeq(area), 6) << "Seq moves on from the 5 of the change";
    RowSet marked = Select(QStringLiteral("SELECT * FROM log WHERE LogID=?"), {entry});
    EXPECT_EQ(marked.Column("AllowUndo").IntegerValue(), 0);
    EXPECT_EQ(marked.Column("UndoUserID").IntegerValue(), 77);
    EXPECT_LE(qAbs(marked.Column("UndoDate").DateTimeValue().secsTo(QDateTime::currentDateTime())), 5);
    // The author of the change stays on the entry; the undoer is recorded beside it, not in its
    // place.
    EXPECT_EQ(marked.Column("UserID").IntegerValue(), 42);

    // A second undo of the same entry changes nothing.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name='Later', Seq=Seq+1 WHERE AreaID=?"), {area}));
    // An entry already undone counts as success with nothing to do. If it were applied again,
    // "Later" would turn back into "Lake".
    EXPECT_TRUE(UndoLogEntry(entry));
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Later");
}

TEST_F(Journal, TwoUpdatesUndoneNewestFirstGiveTheFirstState)
{
    const qint64 area = AddArea("One");
    const QString original = AreaValues(area);
    EditArea(area, "Two");
    const qint64 first = LastLogID();
    EditArea(area, "Three");
    const qint64 second = LastLogID();
    // Newest first: this brings back "Two", the state the older entry left behind, and undoing
    // that one then leads to "One".
    ASSERT_TRUE(UndoLogEntry(second));
    ASSERT_TRUE(UndoLogEntry(first));
    EXPECT_EQ(AreaValues(area), original);
    EXPECT_EQ(AreaSeq(area), 4) << "two saves and two undos, each one step";
}

TEST_F(Journal, UndoOfADeletionBringsTheRowBackUnderItsOldKey)
{
    const qint64 first = AddArea("North");
    // Unusual values in a row between two others, so that a row restored with defaults or under a
    // new key would show up.
    const qint64 middle = AddArea("Middle", 9, "2024-12-31 23:59:59", 6);
    const qint64 last = AddArea("South");
    const QString before = AreaValues(middle);
    DeleteArea(middle);
    ASSERT_EQ(AreaRow(middle), "");

    // The deletion's entry is the newest, as nothing was journalled after it.
    ASSERT_TRUE(UndoLogEntry(LastLogID()));
    EXPECT_EQ(AreaValues(middle), before);
    // The image holds Seq 6, so the row returns with 7. An editor still holding 6 from before the
    // deletion is then refused.
    EXPECT_EQ(AreaSeq(middle), 7) << "the Seq of the deleted row plus one";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM area")), 3);
    // The restored row has no entry left that could be undone a second time.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE AllowUndo=1")), 0);
    // The next new row is numbered after the others as before.
    EXPECT_GT(Data::NewRecord(ItemType::Area), last);
    (void)first;
}

// An editor that read the row before an undo, or before the change that the
// undo takes back, holds a Seq that the row no longer has: its guarded save
// is refused and the restored row stays. An editor that reads after the undo saves.
TEST_F(Journal, AfterAnUndoASaveWithAnEarlierSeqIsRefused)
{
    struct Case {
        const char* what;
        bool deletion;
        bool readAfterTheChange;
    };
    const Case cases[] = {
        {"update undone, read before the update", false, false},
        {"update undone, read after the update", false, true},
        {"deletion undone, read before the deletion", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the update, Seq runs 2, 3 after the edit and 4 after the undo, so both 2 and 3 are
        // out of date. For the deletion it runs 2, then 3 on the restored row.
        const qint64 area = AddArea("Lake", 3, "2025-06-01 10:00:00", 2);
        const qint64 readBefore = AreaSeq(area);
        if (c.deletion) DeleteArea(area);
        else EditArea(area, "Pond");
        // A deleted row has no Seq to read, so the deletion is tested only with the value read
        // before it.
        const qint64 stale = c.readAfterTheChange ? AreaSeq(area) : readBefore;
        ASSERT_TRUE(UndoLogEntry(LastLogID()));
        // Taken with its Seq, so the check after the refused save also shows that Seq did not
        // move.
        const QString restored = AreaRow(area);
        ASSERT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(),
                  "Lake");

        EXPECT_EQ(Data::UpdateIfUnchanged(QStringLiteral("area"), QStringLiteral("AreaID"), area, stale,
                                          {{QStringLiteral("Name"), QStringLiteral("Stale")}}),
                  Data::GuardedWrite::ChangedMeanwhile);
        EXPECT_EQ(AreaRow(area), restored) << "the restored row is untouched";

        // The same save passes once it carries the current Seq, so the refusal above came from the
        // old number and not from the statement.
        EXPECT_EQ(Data::UpdateIfUnchanged(QStringLiteral("area"), QStringLiteral("AreaID"), area, AreaSeq(area),
                                          {{QStringLiteral("Name"), QStringLiteral("Fresh")}}),
                  Data::GuardedWrite::Written);
    }
}

// The row another user deleted is told of; the entry stays open to undo (its
// deletion's own entry brings the row back).
TEST_F(Journal, UndoOfAnUpdateWhoseRowWasDeletedIsToldAndLeavesTheEntryNotUndone)
{
    const qint64 area = AddArea("Lake");
    EditArea(area, "Pond");
    const qint64 entry = LastLogID();
    // Deleted by plain SQL on another session, without WriteLog, so the update's entry stays the
    // newest one in the log.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM area WHERE AreaID=?"), {area});

    ScopedPrompter prompter;
    // The message quotes the entry's text without its trailing "; " and names the record by table
    // and key.
    prompter->Expect(QStringLiteral("\"Updated Pond\" was not undone: Area %1 no longer exists.").arg(area), 1,
                     kIconCaution);
    // False tells the caller that the change still stands, unlike true for an entry that has
    // nothing to undo.
    EXPECT_FALSE(UndoLogEntry(entry));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM area")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry}), 1);
}

// Another user's later change of a column the entry changed: asked first,
// and left as it is unless overwritten; a later change of nothing the entry
// changed is kept by the undo.
TEST_F(Journal, UndoOverALaterChangeAsksAndKeepsItUnlessOverwritten)
{
    // The name goes from "Lake" to "Pond" by user 42 and then to "Sea" by user 43. The entry of
    // the first step is the one undone, so its column has been changed again since.
    const qint64 area = AddArea("Lake");
    EditArea(area, "Pond");
    const qint64 entry = LastLogID();
    Data::CurrentUserID = 43;
    EditArea(area, "Sea");
    Data::CurrentUserID = 42;
    {
        ScopedPrompter prompter;
        // Answer 3 declines: the undo returns false, "Sea" stays and the entry can still be
        // undone. Answer 1 in the last block overwrites.
        prompter->ExpectPrefix(QStringLiteral("Area %1 was changed by").arg(area), 3, kIconQuestion);
        EXPECT_FALSE(UndoLogEntry(entry));
        EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Sea");
        EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry}), 1);
    }
    // Inside a caller's transaction nobody is asked: the entry is left and told afterwards.
    {
        ScopedPrompter prompter;
        // The prompter is set up outside the transaction's block because the message comes only
        // after that transaction has ended.
        prompter->ExpectPrefix(QStringLiteral("\"Updated Pond\" was not undone: Area %1 was changed by").arg(area));
        {
            Data::Transaction outer;
            EXPECT_FALSE(UndoLogEntry(entry));
            // The undo that was left must not spoil the caller's transaction, which can still
            // commit.
            EXPECT_TRUE(outer.Commit());
        }
        EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Sea");
    }
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Area %1 was changed by").arg(area), 1);
        EXPECT_TRUE(UndoLogEntry(entry));
        // The undo restores the image's "Lake", so both later names are gone, not just "Sea".
        EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(), "Lake");
        EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry}), 0);
    }
}

TEST_F(Journal, EntriesWithNothingToUndoAreLeftAlone)
{
    WriteLog(0, ItemType::Login, "", 0, "Pat");
    const qint64 login = LastLogID();
    WriteLog(1, ItemType::Special, " ", 0, "Delete Log");
    const qint64 bulk = LastLogID();
    // The last id belongs to no entry; a missing one is treated like one with nothing to undo.
    for (qint64 id : {login, bulk, bulk + 100}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(UndoLogEntry(id));
    }
    // The sum counts the rows in which both undo columns are still NULL. Two of two means that
    // neither entry was marked and that the undo attempts added no row of their own.
    RowSet rows = Select(QStringLiteral("SELECT COUNT(*) AS n, SUM(UndoUserID IS NULL AND UndoDate IS NULL) AS open "
                                        "FROM log"));
    EXPECT_EQ(rows.Column("n").IntegerValue(), 2);
    EXPECT_EQ(rows.Column("open").IntegerValue(), 2);
}

// Undone already, a login entry, gone: the undo's own scope ends as having
// nothing to do, so the caller's transaction around it still commits its work.
TEST_F(Journal, AnUndoWithNothingToDoLeavesTheCallersTransactionAbleToCommit)
{
    const qint64 area = AddArea("Lake");
    EditArea(area, "Pond");
    // Taken before the undo, and the login's id after it, so each of the three cases has its own
    // entry state.
    const qint64 undone = LastLogID();
    ASSERT_TRUE(UndoLogEntry(undone));
    WriteLog(0, ItemType::Login, "", 0, "Pat");
    const qint64 login = LastLogID();
    const std::pair<const char*, qint64> cases[] = {{"undone", undone}, {"login", login}, {"gone", login + 100}};
    for (const auto& [name, id] : cases) {
        SCOPED_TRACE(name);
        {
            Data::Transaction outer;
            // Each case writes its own name into the row, so the check after the commit can't pass
            // on the name left by the case before.
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name=?, Seq=Seq+1 WHERE AreaID=?"),
                                         {QString::fromLatin1(name), area}));
            EXPECT_TRUE(UndoLogEntry(id));
            // Commit fails if a scope inside the transaction ended as failed, so this shows that
            // the undo closed its own scope properly.
            EXPECT_TRUE(outer.Commit());
        }
        EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(),
                  QString::fromLatin1(name));
    }
}

TEST_F(Journal, PlantedImagesAreRefusedBeforeAnythingIsWritten)
{
    const qint64 area = AddArea("Lake");
    const qint64 other = AddArea("Other");
    // A genuine entry to start from; the loop below replaces its image, FN and item type while
    // AllowUndo stays 1.
    EditArea(area, "Pond");
    const qint64 entry = LastLogID();
    const QString current = AreaRow(area);
    const QString otherRow = AreaRow(other);

    struct Case {
        const char* what;
        QString image;
        qint64 fn = 105;
        qint64 itemType = ItemType::Area;
    };
    // Most images carry the right key, so that the fault named in the case is the only reason for
    // a refusal.
    const QString key = QString::number(area);
    // Column names can't be bound as parameters the way values can, so a name has to be a column
    // of the entry's own table before it goes into a statement. The key must be that of the
    // entry's record, each value must be a plain one, and the image must be a JSON object. The
    // last two cases have a good image but an FN or item type that can't be undone.
    const std::vector<Case> cases = {
        {"a column the table does not have", R"({"AreaID":)" + key + R"(,"Name":"x","Bogus":1})"},
        {"a name that closes the quoting", R"({"AreaID":)" + key + R"(,"Name` = 'x', `Seq":5})"},
        {"a statement in a name", R"({"AreaID":)" + key + R"(,"Name=1; DROP TABLE area; --":1})"},
        {"a column of another table", R"({"AreaID":)" + key + R"(,"Username":"root"})"},
        {"the key of another row", QStringLiteral(R"({"AreaID":%1,"Name":"x"})").arg(other)},
        {"a value that is no column value", R"({"AreaID":)" + key + R"(,"Name":{"a":1}})"},
        {"an empty image", ""},
        {"not JSON", "Name=x"},
        {"a JSON array", "[1,2]"},
        {"a kind that cannot be undone", R"({"AreaID":)" + key + R"(,"Name":"x"})", 103},
        {"an item type without a table", R"({"AreaID":)" + key + R"(,"Name":"x"})", 105, 10013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three columns are set each time, so nothing from the previous case is left in the
        // entry.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE log SET JournalBI=?, FN=?, ItemType=? WHERE LogID=?"),
                                     {c.image, c.fn, c.itemType, entry}));
        // A throw, not a return value: a login entry as WriteLog stores it has AllowUndo 0 and
        // returns true, while FN 103 on an entry still marked undoable is an error.
        EXPECT_THROW(UndoLogEntry(entry), UndoError);
        // The exception has to unwind the undo's transaction; one left open would swallow the
        // statements of the next case.
        EXPECT_EQ(Data::DB->TransactionDepth(), 0);
        EXPECT_EQ(AreaRow(area), current);
        EXPECT_EQ(AreaRow(other), otherRow);
        EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry}), 1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM area")), 2);
}

TEST_F(Journal, RestoreRefusedByTheServerChangesNothingAndLeavesTheEntryUndoable)
{
    const qint64 area = AddArea("Lake");
    DeleteArea(area);
    const qint64 entry = LastLogID();
    // Someone has put another row under the old key meanwhile.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO area (AreaID, Name, UpdateBy, UpdateDate, Seq) "
                                                "VALUES (?, 'Squatter', 1, NOW(), 0)"),
                                 {area}));
    // The old key is taken, so the server refuses the insertion as a duplicate. This arrives as a
    // DatabaseError, since the image itself is in order and UndoError is for entries that can't be
    // used.
    EXPECT_THROW(UndoLogEntry(entry), Data::DatabaseError);
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {area}).Column(0).StringValue(),
              "Squatter");
    // The marking of the entry is rolled back with the failed insertion, so the undo can be tried
    // again once the key is free.
    EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {entry}), 1);
}

TEST_F(Journal, UndoNeverPutsAPasswordBack)
{
    const qint64 user = Data::NewRecord(ItemType::User);
    // The first of two digests. The undo must leave the one set after the entry, not bring this
    // one back.
    const QString oldDigest = Data::PasswordDigest(3, "old pw", "Kim");
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET Username='Kim', Fullname='Kim Old', Pwd=?, "
                                                "Seq=Seq+1 WHERE UserID=?"),
                                 {oldDigest, user}));

    // An older copy of the program journalled the digest too: it is ignored.
    WriteLog(1, ItemType::User, "U", user, "Updated Kim; ");
    const qint64 update = LastLogID();
    RowSet logged = Select(QStringLiteral("SELECT JournalBI FROM log WHERE LogID=?"), {update});
    QString withDigest = logged.Column(0).StringValue();
    // Puts the old digest and a different PwdMethod into the image. Both must be ignored: a method
    // that doesn't fit the stored digest would make the password unusable.
    withDigest.replace(QLatin1String("\"PwdMethod\":3"), QStringLiteral("\"PwdMethod\":1,\"Pwd\":\"%1\"").arg(oldDigest));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE log SET JournalBI=? WHERE LogID=?"), {withDigest, update}));

    const QString newDigest = Data::PasswordDigest(3, "new pw", "Kim");
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET Fullname='Kim New', Pwd=?, Seq=Seq+1 WHERE UserID=?"),
                                 {newDigest, user}));
    // Only the other columns go back: Fullname returns to "Kim Old", while the digest and its
    // method stay those of the new password.
    ASSERT_TRUE(UndoLogEntry(update));
    RowSet row = Select(QStringLiteral("SELECT Fullname, PwdMethod, Pwd FROM user WHERE UserID=?"), {user});
    EXPECT_EQ(row.Column("Fullname").StringValue(), "Kim Old");
    EXPECT_EQ(row.Column("PwdMethod").IntegerValue(), 3);
    EXPECT_EQ(row.Column("Pwd").StringValue(), newDigest);

    // A deleted account comes back without a password, so it cannot log in.
    WriteLog(11, ItemType::User, "D", user, "Kim Deleted");
    const qint64 deletion = LastLogID();
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM user WHERE UserID=?"), {user}));
    ASSERT_TRUE(UndoLogEntry(deletion));
    row = Select(QStringLiteral("SELECT Username, PwdMethod, Pwd FROM user WHERE UserID=?"), {user});
    // Stops here if the account was not restored, as the reads below need a row.
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Column("Username").StringValue(), "Kim");
    EXPECT_EQ(row.Column("PwdMethod").IntegerValue(), 3);
    // The image never held the digest, so there is nothing to restore, and the account needs a new
    // password before it can be used.
    EXPECT_EQ(row.Column("Pwd").StringValue(), "");
    ScopedPrompter prompter;
    prompter->Expect("Incorrect password");
    // "new pw" was the right password until the deletion. It is now refused with the message
    // expected above and the result 2.
    EXPECT_EQ(Globals::Login(1, "Kim", "new pw"), 2);
}

}  // namespace
