// The change-log viewer's store: the list on a fixed clock, the authors, the
// description pane text, and the undo run with its rights, against the server.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "session/LogStore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Data::RowSet;
using LogStore::Period;

// Reads the first column of the first row as a number. Besides COUNT(*) it therefore also serves
// for MAX(LogID) and for the AllowUndo flag of a single entry.
qint64 LogStoreCount(const QString& sql, const QVariantList& params = {})
{
    RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows.Column(0).IntegerValue();
}

// Runs each test as user 42 with administrator and update rights, which single tests then take
// away. The rights and the user are globals that LogStore reads, so they are saved and restored
// around every test.
class LogStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Taken after the base set-up and put back before the base tear-down, so the base class
        // finds the values it left.
        saved_ = {Data::CurrentUserID, Data::AdminPriv, Data::UpdatePriv};
        Data::CurrentUserID = 42;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
    }
    void TearDown() override
    {
        Data::CurrentUserID = saved_.user;
        Data::AdminPriv = saved_.admin;
        Data::UpdatePriv = saved_.update;
        DatabaseTest::TearDown();
    }
    static qint64 AddUser(qint64 id, const QString& fullname)
    {
        return TestDB::InsertRecord(ItemType::User, {{QStringLiteral("UserID"), id},
                                                     {QStringLiteral("Username"), fullname.toLower()},
                                                     {QStringLiteral("Fullname"), fullname}});
    }
    // Writes a log row directly, with a date of the test's choosing and no journal image. Such
    // rows serve the list tests; an undo needs an entry that carries an image. The function
    // returns void because ASSERT_TRUE can only be used in a void function.
    static void AddEntry(qint64 user, const QString& date, const QString& info)
    {
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, "
                                                    "LogDate, LogInfo) VALUES (105, 10001, 1, 1, ?, ?, ?)"),
                                     {user, date, info}));
    }
    // Keeps the order in which LoadEntries delivers the entries, so comparing the result with a
    // list checks the order as well as the choice.
    static QStringList Infos(Period period, qint64 author, const QDateTime& now)
    {
        std::vector<LogStore::Entry> entries;
        EXPECT_TRUE(LogStore::LoadEntries(period, author, now, entries));
        QStringList infos;
        for (const auto& entry : entries) infos << entry.Info;
        return infos;
    }
    // UpdateBy 3 and the fixed date differ from what an edit by user 42 writes, so the original
    // row can be told from an edited one.
    static qint64 AddArea(const QString& name)
    {
        return TestDB::InsertRecord(ItemType::Area, {{QStringLiteral("Name"), name},
                                                     {QStringLiteral("UpdateBy"), 3},
                                                     {QStringLiteral("UpdateDate"), "2025-06-01 10:00:00"}});
    }
    // An editor's save: journal, then write with a new Seq.
    static qint64 EditArea(qint64 id, const QString& name)
    {
        // The journal entry has to come before the UPDATE, because it records the row as it
        // stands. Written afterwards it would hold the new name, and an undo would restore
        // nothing.
        WriteLog(1, ItemType::Area, "U", id, "Updated " + name + "; ");
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE area SET Name=?, UpdateBy=?, UpdateDate=NOW(), "
                                                    "Seq=Seq+1 WHERE AreaID=?"),
                                     {name, Data::CurrentUserID, id}));
        // The entry just written has the highest LogID, so this is the id to pass to UndoEntries.
        return LogStoreCount(QStringLiteral("SELECT MAX(LogID) FROM log"));
    }
    static QString AreaName(qint64 id)
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Name FROM area WHERE AreaID=?"), {id}));
        return rows.Column(0).StringValue();
    }
    static qint64 Undoable() { return LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM log WHERE AllowUndo<>0")); }

private:
    struct {
        qint64 user;
        bool admin;
        bool update;
    } saved_{};
};

TEST_F(LogStoreTest, PeriodsStartOnTheFixedClock)
{
    const QDateTime now(QDate(2026, 7, 15), QTime(10, 30));
    EXPECT_EQ(LogStore::PeriodStart(Period::Today, now), QDateTime(QDate(2026, 7, 15), QTime(0, 0)));
    EXPECT_EQ(LogStore::PeriodStart(Period::YesterdayAndToday, now), QDateTime(QDate(2026, 7, 14), QTime(0, 0)));
    // Seven days are counted back from today's midnight, so the period takes in 8 July to 15 July,
    // today included.
    EXPECT_EQ(LogStore::PeriodStart(Period::LastSevenDays, now), QDateTime(QDate(2026, 7, 8), QTime(0, 0)));
    // The period for everything still has a start, 1 January 2000. The list test below has an
    // entry from 1999 that stays out for this reason.
    EXPECT_EQ(LogStore::PeriodStart(Period::All, now), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Just after midnight, today is the new date.
    EXPECT_EQ(LogStore::PeriodStart(Period::Today, QDateTime(QDate(2026, 7, 16), QTime(0, 0, 1))),
              QDateTime(QDate(2026, 7, 16), QTime(0, 0)));
}

TEST_F(LogStoreTest, ListFollowsPeriodAndAuthorAndANonAdministratorSeesOnlyOwnEntries)
{
    AddUser(42, "Me Myself");
    AddUser(7, "Other One");
    // The dates sit on both sides of the period starts. Midnight on the 15th belongs to today and
    // one second earlier does not; midnight on the 8th belongs to the seven days and one second
    // earlier does not.
    AddEntry(42, "2026-07-15 00:00:00", "midnight");
    AddEntry(42, "2026-07-14 23:59:59", "yesterday late");
    AddEntry(7, "2026-07-08 00:00:00", "week start");
    AddEntry(42, "2026-07-07 23:59:59", "too old for a week");
    AddEntry(42, "1999-12-31 23:59:59", "before 2000");
    AddEntry(7, "2030-01-01 00:00:00", "future");
    // User 99 gets no user row, which stands for an author whose account was deleted.
    AddEntry(99, "2026-07-15 09:00:00", "gone user");
    const QDateTime now(QDate(2026, 7, 15), QTime(10, 30));

    struct Case {
        const char* what;
        bool admin;
        Period period;
        qint64 author;
        QStringList expected;
    };
    // Author 0 asks for everyone. The expected lists follow the order of insertion and not the
    // date: "future" from 2030 stands before "gone user" from 2026. Without administrator rights
    // the requested author is ignored, so asking for 0 or for 7 gives user 42's entries both
    // times.
    const std::vector<Case> cases = {
        {"today, me", true, Period::Today, 42, {"midnight"}},
        {"yesterday and today, me", true, Period::YesterdayAndToday, 42, {"midnight", "yesterday late"}},
        {"seven days, everyone", true, Period::LastSevenDays, 0,
         {"midnight", "yesterday late", "week start", "future", "gone user"}},
        {"all, everyone", true, Period::All, 0,
         {"midnight", "yesterday late", "week start", "too old for a week", "future", "gone user"}},
        {"all, another user", true, Period::All, 7, {"week start", "future"}},
        {"non-administrator asking for everyone", false, Period::All, 0,
         {"midnight", "yesterday late", "too old for a week"}},
        {"non-administrator asking for another", false, Period::All, 7,
         {"midnight", "yesterday late", "too old for a week"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LoadEntries takes the right from this global and not from a parameter, so it is set
        // before each call.
        Data::AdminPriv = c.admin;
        EXPECT_EQ(Infos(c.period, c.author, now), c.expected);
    }

    Data::AdminPriv = true;
    std::vector<LogStore::Entry> entries;
    ASSERT_TRUE(LogStore::LoadEntries(Period::Today, 0, now, entries));
    ASSERT_EQ(entries.size(), 3u) << "no period has an upper bound: the future entry shows";
    EXPECT_EQ(entries[0].Fullname, "Me Myself");
    EXPECT_EQ(entries[1].Fullname, "Other One");
    // An entry must not drop out of the list because its author is missing; it stays with an empty
    // name.
    EXPECT_EQ(entries[2].Fullname, "") << "the author's row is gone";
    // The key puts the year first and has a fixed width, so sorting it as text gives the order in
    // time.
    EXPECT_EQ(LogStore::SortKey(entries[0]), "2026-07-15 00:00:00");

    // Undone entries name who undid them, unless that user is gone.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE log SET UndoUserID=?, UndoDate=? WHERE LogInfo=?"),
                                 {7, "2026-07-15 09:30:00", "midnight"}));
    // User 98 has no row either. The undo date must still be shown for this entry, with an empty
    // name beside it.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE log SET UndoUserID=?, UndoDate=? WHERE LogInfo=?"),
                                 {98, "2026-07-15 09:45:00", "gone user"}));
    ASSERT_TRUE(LogStore::LoadEntries(Period::Today, 0, now, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].UndoFullname, "Other One");
    EXPECT_EQ(entries[0].UndoDate, QDateTime(QDate(2026, 7, 15), QTime(9, 30)));
    EXPECT_EQ(entries[1].UndoFullname, "");
    EXPECT_FALSE(entries[1].UndoDate.isValid()) << "not undone";
    EXPECT_EQ(entries[2].Fullname, "");
    EXPECT_EQ(entries[2].UndoFullname, "") << "the undoer's row is gone";
    EXPECT_EQ(entries[2].UndoDate, QDateTime(QDate(2026, 7, 15), QTime(9, 45)));

    std::vector<LogStore::Author> authors;
    ASSERT_TRUE(LogStore::LoadAuthors(authors));
    // Users 42, 7 and 99 all have log entries, but 99 has no user row to take a name from and is
    // left out.
    ASSERT_EQ(authors.size(), 2u) << "a deleted author has no row";
    EXPECT_EQ(authors[0].Fullname, "Me Myself");
    EXPECT_EQ(authors[1].UserID, 7);
}

TEST_F(LogStoreTest, DescriptionPutsItemsOnLinesAndEndsWithTheUndoNote)
{
    LogStore::Entry entry;
    entry.Info = "Name: A -> B; Size: 1 -> 2";
    // Each "; " between two items becomes a line break. With no undo recorded in the entry, no
    // note follows.
    EXPECT_EQ(LogStore::DescriptionText(entry), "Name: A -> B\nSize: 1 -> 2");
    entry.UndoFullname = "Ann Admin";
    entry.UndoDate = QDateTime(QDate(2026, 7, 15), QTime(9, 5));
    const QString text = LogStore::DescriptionText(entry);
    // Only the beginning is compared, so the test does not depend on how the date after the name
    // is formatted.
    EXPECT_TRUE(text.startsWith("Name: A -> B\nSize: 1 -> 2\nUndo by Ann Admin  ")) << text.toStdString();
}

TEST_F(LogStoreTest, TwoUpdatesChosenInAnyOrderUndoToTheOriginalAndEmptyTheQualityCache)
{
    const qint64 area = AddArea("Original");
    // Display sorted by description: "Updated Alpha" (newer) above "Updated Zulu" (older).
    const qint64 older = EditArea(area, "Zulu");
    const qint64 newer = EditArea(area, "Alpha");
    // One row in evq makes it visible whether the undo emptied that table.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (1, 2, 'x')")));

    // The ids are passed oldest first on purpose. The newer entry's image holds "Zulu" and the
    // older one's "Original", so the undo has to go newest first: Alpha, Zulu, Original. Taken in
    // the order given, the area would end as "Zulu".
    const LogStore::UndoResult result = LogStore::UndoEntries({older, newer});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Undone) << result.Explanation.toStdString();
    EXPECT_EQ(result.Message, "Undo complete.");
    EXPECT_EQ(result.Explanation, "") << "nothing was left";
    EXPECT_EQ(AreaName(area), "Original");
    EXPECT_EQ(Undoable(), 0);
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM evq")), 0);

    // Undone entries undone again change nothing and still succeed.
    const LogStore::UndoResult again = LogStore::UndoEntries({newer, older});
    // The entries no longer allow an undo, so their images are not applied a second time, yet the
    // outcome is still Undone and not an error.
    EXPECT_EQ(again.Outcome, LogStore::UndoOutcome::Undone);
    EXPECT_EQ(again.Message, "Undo complete.");
    EXPECT_EQ(AreaName(area), "Original");
}

TEST_F(LogStoreTest, AFailureOnTheSecondEntryUndoesNoneAndSaysWhy)
{
    const qint64 area = AddArea("Original");
    const qint64 older = EditArea(area, "Two");
    const qint64 newer = EditArea(area, "Three");
    // The older entry, undone second, holds an image that cannot be put back.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE log SET JournalBI='not a record' WHERE LogID=?"), {older}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (1, 2, 'x')")));

    // The newer entry goes first and puts "Two" back, then the older one fails on its image. All
    // entries share one transaction, so that first step has to vanish as well: the name must be
    // "Three" again and not "Two".
    const LogStore::UndoResult result = LogStore::UndoEntries({newer, older});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Failed);
    EXPECT_FALSE(result.Message.isEmpty());
    // A failed run must close its transaction; left open, it would swallow the writes that come
    // after it.
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
    EXPECT_EQ(AreaName(area), "Three") << "the newer entry's undo was rolled back too";
    EXPECT_EQ(Undoable(), 2);
    // The area did not change in the end, so the cached row has to survive with it.
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM evq")), 1);
}

TEST_F(LogStoreTest, UndoRefusesWithoutTheRightsItNeeds)
{
    AddUser(42, "Me Myself");
    AddUser(7, "Other One");
    const qint64 area = AddArea("Original");
    // The current user is switched so that the entry is journalled under user 7, then switched
    // back for the own entry.
    Data::CurrentUserID = 7;
    const qint64 othersEntry = EditArea(area, "By Other");
    Data::CurrentUserID = 42;
    const qint64 ownEntry = EditArea(area, "By Me");
    // Only the entry's item type matters here, so the user row itself is not edited.
    WriteLog(1, ItemType::User, "U", 42, "Updated Me Myself; ");
    const qint64 ownUserEntry = LogStoreCount(QStringLiteral("SELECT MAX(LogID) FROM log"));

    struct Case {
        const char* what;
        bool admin;
        bool update;
        std::vector<qint64> ids;
    };
    // In the second case the own entry stands beside another user's. One entry that is not
    // permitted refuses the whole run, so the own one is not undone either.
    const std::vector<Case> cases = {
        {"no update right", true, false, {ownEntry}},
        {"another user's entry, not an administrator", false, true, {ownEntry, othersEntry}},
        {"one's own user-account entry, not an administrator", false, true, {ownUserEntry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::AdminPriv = c.admin;
        Data::UpdatePriv = c.update;
        const LogStore::UndoResult result = LogStore::UndoEntries(c.ids);
        EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Refused);
        EXPECT_FALSE(result.Message.isEmpty());
        EXPECT_EQ(AreaName(area), "By Me");
        // The three entries are the two area edits and the user-account edit. All of them must
        // remain open to an undo after a refusal.
        EXPECT_EQ(Undoable(), 3);
    }

    // A non-administrator undoes their own entry; an administrator anyone's.
    Data::AdminPriv = false;
    Data::UpdatePriv = true;
    EXPECT_EQ(LogStore::UndoEntries({ownEntry}).Outcome, LogStore::UndoOutcome::Undone);
    // The own entry is the latest edit and its image holds the name user 7 gave, so undoing it
    // alone goes back one step only.
    EXPECT_EQ(AreaName(area), "By Other");
    Data::AdminPriv = true;
    // The user-account entry that was refused before passes now, because the administrator right
    // is set.
    EXPECT_EQ(LogStore::UndoEntries({othersEntry, ownUserEntry}).Outcome, LogStore::UndoOutcome::Undone);
    EXPECT_EQ(AreaName(area), "Original");
    EXPECT_EQ(Undoable(), 0);
}

// Another user (B) on a connection of their own: journals the change as an
// editor does, then writes it.
void OtherUserSetsAreaName(qint64 area, const QString& name)
{
    // The image is read before the UPDATE below, so it holds the name that is about to be
    // replaced.
    const QString image = JournalRecord(ItemType::Area, area);
    auto other = TestDB::OpenSecondConnection();
    other->Execute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, "
                                  "JournalBI) VALUES (105, ?, ?, 1, 43, NOW(), ?, ?)"),
                   {ItemType::Area, area, QStringLiteral("Updated ") + name + QStringLiteral("; "), image});
    // Seq is raised as in any other save, so the row differs from what the first user's edit left
    // behind.
    other->Execute(QStringLiteral("UPDATE area SET Name=?, UpdateBy=43, UpdateDate=NOW(), Seq=Seq+1 WHERE AreaID=?"),
                   {name, area});
}

TEST_F(LogStoreTest, AnUndoOverAnotherUsersLaterChangeNamesThemAndKeepsItUnlessOverwritten)
{
    AddUser(43, "Bea Other");
    const qint64 area = AddArea("Original");
    const qint64 mine = EditArea(area, "Mine");
    OtherUserSetsAreaName(area, "Hers");
    // The question quotes the log text without its closing "; " and names the user who made the
    // later change. The three blocks below answer it differently for the same entry. Overwrite
    // comes last, since it alone uses the entry up.
    const QString question = QStringLiteral("Area %1 was changed by Bea Other after \"Updated Mine\".").arg(area);
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(question, 2, kIconQuestion);  // Skip
        const LogStore::UndoResult result = LogStore::UndoEntries({mine});
        // Skipping the only chosen entry is neither a failure nor a cancel: the result says that
        // nothing was undone and explains why.
        EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone);
        EXPECT_EQ(result.Message, "Nothing was undone.");
        EXPECT_EQ(result.Explanation,
                  QStringLiteral("\"Updated Mine\" was not undone: Area %1 was changed by Bea Other since.").arg(area));
        EXPECT_EQ(AreaName(area), "Hers");
        // The skipped entry keeps its AllowUndo flag, so it can be chosen again, as the next block
        // does.
        EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {mine}), 1);
    }
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(question, 3);  // Cancel
        EXPECT_EQ(LogStore::UndoEntries({mine}).Outcome, LogStore::UndoOutcome::Cancelled);
        EXPECT_EQ(AreaName(area), "Hers");
    }
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(question, 1);  // Overwrite
        EXPECT_EQ(LogStore::UndoEntries({mine}).Outcome, LogStore::UndoOutcome::Undone);
        // Overwriting restores the image of the chosen entry, which was taken before "Mine" was
        // written. The name therefore becomes "Original", and the other user's "Hers" is lost.
        EXPECT_EQ(AreaName(area), "Original");
        EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {mine}), 0);
    }
}

// The question is asked before the transaction; inside it the row is locked
// and compared again, so a change made while the question was shown is not
// overwritten on the strength of an answer about other values.
TEST_F(LogStoreTest, AChangeWhileTheQuestionIsShownIsAskedAboutAgain)
{
    AddUser(43, "Bea Other");
    const qint64 area = AddArea("Original");
    const qint64 mine = EditArea(area, "Mine");
    OtherUserSetsAreaName(area, "Hers");
    ScopedPrompter prompter;
    // The answer is Overwrite, but the callback changes the row again before that answer arrives.
    // The answer was given about "Hers" and must not be applied to "Hers again".
    prompter->ExpectPrefix(QStringLiteral("Area %1 was changed by Bea Other").arg(area), 1)
        .WhileShown([area](const MessageRequest&) { OtherUserSetsAreaName(area, "Hers again"); });
    // The second question is answered with Skip, so the newest name has to survive.
    prompter->ExpectPrefix(QStringLiteral("Area %1 was changed by Bea Other").arg(area), 2);
    const LogStore::UndoResult result = LogStore::UndoEntries({mine});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone) << "skipped at the second question";
    EXPECT_EQ(AreaName(area), "Hers again");
    // One entry from the own edit and one from each of the two changes by the other user; none of
    // them was undone.
    EXPECT_EQ(Undoable(), 3);
}

// Chosen with others, the entry left is named under how many were undone;
// chosen alone, nothing was undone and no word says complete.
TEST_F(LogStoreTest, AnUndoOfARowAnotherUserDeletedIsToldAndStaysNotUndone)
{
    const qint64 area = AddArea("Original");
    const qint64 kept = AddArea("Kept");
    const qint64 gone = EditArea(area, "Mine");
    const qint64 other = EditArea(kept, "Kept too");
    const qint64 last = EditArea(kept, "Kept last");
    // The row is deleted directly, without a journal entry, so the undo can only find out by
    // looking for the row.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM area WHERE AreaID=?"), {area});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (1, 2, 'x')")));
    const QString told = QStringLiteral("\"Updated Mine\" was not undone: Area %1 no longer exists.").arg(area);

    const LogStore::UndoResult result = LogStore::UndoEntries({gone, other, last});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Undone);
    EXPECT_EQ(result.Message, "Undo complete.");
    // The two edits of the kept area go back from "Kept last" to "Kept too" to "Kept". That makes
    // 2 of 3, and the entry left over is explained on the next line.
    EXPECT_EQ(result.Explanation, QStringLiteral("2 of 3 entries were undone.\n") + told);
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {gone}), 1);
    // An undo of an edit must not create the deleted row anew from its image.
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM area WHERE AreaID=?"), {area}), 0);
    EXPECT_EQ(AreaName(kept), "Kept");
    // Two entries did change data, so the cache is emptied although the third was left out.
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM evq")), 0);

    // The first run emptied the table, so a new row is needed to see that the next run leaves it
    // alone.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (1, 2, 'x')")));
    const LogStore::UndoResult alone = LogStore::UndoEntries({gone});
    EXPECT_EQ(alone.Outcome, LogStore::UndoOutcome::NotUndone);
    EXPECT_EQ(alone.Message, "Nothing was undone.");
    EXPECT_EQ(alone.Explanation, told);
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {gone}), 1);
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM evq")), 1) << "nothing changed: the cache stays";
}

// Many entries at once: one journalled rename of each of count areas,
// written in a few statements.
std::vector<qint64> RenamedAreas(qint64 count)
{
    // Builds the numbers from 1 to 100000 out of five digits: all zeros give 1, and all nines give
    // 99999 + 1. The caller's count must stay within that range, as no more areas can be made.
    const QString numbers = QStringLiteral(
        "WITH d(x) AS (SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION "
        "ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9), "
        "n(i) AS (SELECT 1+a.x+10*b.x+100*c.x+1000*e.x+10000*f.x FROM d a, d b, d c, d e, d f) ");
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO area (AreaID, Name, UpdateBy, UpdateDate, Seq) ") + numbers +
                                     QStringLiteral("SELECT i, CONCAT('New ', i), 42, NOW(), 1 FROM n WHERE i<=?"),
                                 {count}));
    // Journals every row of the area table, and the ids returned below are those of every log row.
    // The function therefore needs both tables empty at the start. Each image carries the old
    // name, UpdateBy 3 and Seq 0, against "New", 42 and Seq 1 in the row itself.
    EXPECT_TRUE(Data::SQLExecute(
        QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, JournalBI) "
                       "SELECT 105, ?, AreaID, 1, 42, NOW(), CONCAT('Updated New ', AreaID, '; '), "
                       "JSON_OBJECT('AreaID', AreaID, 'Name', CONCAT('Old ', AreaID), 'UpdateBy', 3, "
                       "'UpdateDate', '2025-06-01 10:00:00', 'Seq', 0) FROM area ORDER BY AreaID"),
        {ItemType::Area}));
    std::vector<qint64> ids;
    RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogID FROM log ORDER BY LogID"), {}));
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids.push_back(rows.Column(0).IntegerValue());
    return ids;
}

TEST_F(LogStoreTest, SixtySixThousandChosenEntriesUndoWithoutAPlaceholderLimit)
{
    // Just above 65535, the largest count that fits in 16 bits. A statement with one placeholder
    // for each id would fail at this size.
    const std::vector<qint64> ids = RenamedAreas(66000);
    ASSERT_EQ(ids.size(), 66000u);
    const LogStore::UndoResult result = LogStore::UndoEntries(ids);
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Undone) << result.Explanation.toStdString();
    EXPECT_EQ(Undoable(), 0);
    // Name and UpdateBy come back from the image, but Seq does not: the image holds 0 and the row
    // held 1. The undo counts as a further write and raises it to 2.
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM area WHERE Name=CONCAT('Old ', AreaID) AND "
                                           "UpdateBy=3 AND Seq=2")),
              66000);
}

TEST_F(LogStoreTest, ACancelDuringALargeUndoLeavesEveryRowAsItWas)
{
    const std::vector<qint64> ids = RenamedAreas(3000);
    // Cancel at the first report after some rows were written.
    class CancelAfterWrites : public ProgressDisplay {
    public:
        // Hands out a new run for each operation, owned by the caller. The texts passed in are not
        // needed here.
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
        {
            class Run : public ProgressRun {
            public:
                // Returning false asks for the cancel. With a total of 3000 the run goes on up to
                // 2249 and is stopped from 2250.
                bool Report(qint64 done, qint64 total) override { return done < total * 3 / 4; }
            };
            return std::make_unique<Run>();
        }
    };
    const auto previous = InstallProgressDisplay(std::make_shared<CancelAfterWrites>());
    const LogStore::UndoResult result = LogStore::UndoEntries(ids);
    // The installed display is shared, so the earlier one is put back as soon as the run is over,
    // before the results are checked.
    InstallProgressDisplay(previous);
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Cancelled);
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
    EXPECT_EQ(Undoable(), 3000);
    // The old names must not show in any row, and Seq must still be 1. Rows already written before
    // the cancel would have Seq 2 if they had not been rolled back.
    EXPECT_EQ(LogStoreCount(QStringLiteral("SELECT COUNT(*) FROM area WHERE Name=CONCAT('New ', AreaID) AND Seq=1")),
              3000);
}

}  // namespace
