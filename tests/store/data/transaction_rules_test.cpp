// The rules every write builds on: a scope that ends with nothing to do, no
// message while a transaction is open, the session's own strict settings, and
// saves guarded by the row's Seq against a second user.

#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using Data::RowSet;

class TransactionRulesTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The hook is global and outlives the test that set it. Cleared here, it is gone even when
        // an ASSERT ended the test early; otherwise it would change rows under the guarded writes
        // of later tests.
        Data::SetBeforeGuardedWriteHook({});
        DatabaseTest::TearDown();
    }

    // Counts through the program's own connection, so a call after a scope has closed shows what
    // that scope really left behind. EXPECT is used because ASSERT needs a function that returns
    // void.
    static qint64 CountParams(const QString& name)
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) AS n FROM db WHERE ParamName=?"), {name}));
        return rows.Column(QStringLiteral("n")).IntegerValue();
    }

    static bool InsertParam(const QString& name)
    {
        return Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, 'v')"), {name});
    }

    // An area row with a known name, Seq and UpdateBy.
    static qint64 NewArea(const QString& name)
    {
        const qint64 id = TestDB::InsertRecord(ItemType::Area, {{QStringLiteral("Name"), name}, {QStringLiteral("Seq"), 5}});
        EXPECT_NE(id, 0);
        return id;
    }

    static RowSet Area(qint64 id)
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM area WHERE AreaID=?"),
                                    {QVariant::fromValue<qlonglong>(id)}));
        return rows;
    }
};

// A prompter that records whether each message came inside a transaction.
class RecordingPrompter : public Prompter {
public:
    // Takes the mark from the request itself and answers 1 at once, so the code that asked goes on
    // without a user.
    int ShowMessage(const MessageRequest& request) override
    {
        inside.push_back(request.InsideTransaction);
        return 1;
    }
    std::vector<bool> inside;
};

TEST_F(TransactionRulesTest, AnInnerScopeWithNothingToDoLeavesTheOuterAbleToCommit)
{
    {
        // The braces matter: the outer transaction has to end before the row is counted, or the
        // count would only show what the open transaction sees.
        Data::Transaction outer;
        ASSERT_TRUE(InsertParam(QStringLiteral("Kept")));
        {
            Data::Transaction inner;
            // Without this call the inner scope would end like the one in the next block, as a
            // failure that the outer one inherits.
            inner.NothingToDo();
        }
        EXPECT_FALSE(outer.Failed());
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(CountParams(QStringLiteral("Kept")), 1);

    // A plain early return is a failure and still dooms the outer transaction.
    {
        // The inner scope ends with neither Commit nor NothingToDo. The outer one reports the
        // failure before it tries to commit, Commit then returns false, and the insert that had
        // succeeded is taken back, so the count is 0.
        Data::Transaction outer;
        ASSERT_TRUE(InsertParam(QStringLiteral("Dropped")));
        { Data::Transaction inner; }
        EXPECT_TRUE(outer.Failed());
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(CountParams(QStringLiteral("Dropped")), 0);

    // The outermost scope with nothing to do just ends; the connection is free.
    {
        Data::Transaction only;
        only.NothingToDo();
    }
    // Three outer scopes have ended by now, by commit, by failure and with nothing to do; each
    // must have given back its level.
    EXPECT_EQ(Data::DB->TransactionDepth(), 0);
}

TEST_F(TransactionRulesTest, AMessageWhileATransactionIsOpenIsMarkedButNotAfterItFailed)
{
    // Three messages are recorded: one before the transaction (false), one inside it (true), and
    // the one the failed INSERT brings. That last one is false although the scope is still open in
    // the code, because the rollback has already happened.
    auto recording = std::make_shared<RecordingPrompter>();
    auto previous = InstallPrompter(recording);
    MessageBox(kIconNote, QStringLiteral("outside"), QString(), QString(), QString(), QString(), 1);
    {
        Data::Transaction transaction;
        MessageBox(kIconNote, QStringLiteral("inside"), QString(), QString(), QString(), QString(), 1);
        // A failed statement rolls back first, then tells: no lock is held then.
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (NoSuchColumn) VALUES (1)")));
    }
    // The former prompter goes back before the check, so later tests do not write into this
    // recorder.
    InstallPrompter(previous);
    EXPECT_EQ(recording->inside, (std::vector<bool>{false, true, false}));
}

TEST_F(TransactionRulesTest, TheSessionIsStrictWithAutocommitWhateverTheServerDefault)
{
    // A global sql_mode reaches only sessions that start after it is set. The new connection
    // therefore has to connect while the mode is empty, and the default returns right after that,
    // before any check can fail, so other sessions are not affected.
    TestDB::AdminExecute(QStringLiteral("SET GLOBAL sql_mode=''"));
    Data::Connection connection;
    connection.Settings = Data::DB->Settings;
    connection.Connect();
    TestDB::AdminExecute(QStringLiteral("SET GLOBAL sql_mode=DEFAULT"));
    RowSet rows = connection.Select(QStringLiteral("SELECT @@sql_mode AS m, @@autocommit AS a"), {});
    EXPECT_TRUE(rows.Column(QStringLiteral("m")).StringValue().contains(QStringLiteral("STRICT_ALL_TABLES")));
    EXPECT_FALSE(rows.Column(QStringLiteral("m")).StringValue().contains(QStringLiteral("ONLY_FULL_GROUP_BY")));
    EXPECT_EQ(rows.Column(QStringLiteral("a")).IntegerValue(), 1);
}

TEST_F(TransactionRulesTest, ATextOutsideTheColumnsCharactersIsRefusedByNameAndNothingIsWritten)
{
    // A temporary table belongs to the connection that made it and needs no clean-up in the shared
    // schema. Its latin1 column has no place for the letter U+0141, while the other letters of the
    // name would fit.
    ASSERT_TRUE(Data::SQLExecute(
        QStringLiteral("CREATE TEMPORARY TABLE latin_probe (Nick varchar(20) CHARACTER SET latin1 NOT NULL)")));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The field Nick holds a character the database cannot store."), 1, kIconCaution);
    {
        Data::Transaction transaction;
        // This insert succeeds by itself. It is there to show that the refused text takes the
        // whole transaction with it: Commit returns false and the count below is 0.
        ASSERT_TRUE(InsertParam(QStringLiteral("Before")));
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO latin_probe VALUES (?)"),
                                      {QStringLiteral("\u0141ukasz")}));
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(CountParams(QStringLiteral("Before")), 0);
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) AS n FROM latin_probe")));
    EXPECT_EQ(rows.Column(QStringLiteral("n")).IntegerValue(), 0) << "never stored as \"?ukasz\"";
}

TEST_F(TransactionRulesTest, AGuardedSaveWritesOnlyOverTheSeqItRead)
{
    const qint64 id = NewArea(QStringLiteral("Lake"));
    // The save stamps the row with the current user, which is how the 7 gets into UpdateBy below.
    Data::CurrentUserID = 7;
    RowSet rows = Area(id);
    rows.Edit();
    rows.SetColumn(QStringLiteral("Name"), QStringLiteral("Lakefront"));
    // The 5 is the Seq that NewArea gave the row. It still matches, so the write goes through and
    // moves Seq to 6 in the table and in the rows held here, which could then be saved again with
    // 6.
    ASSERT_EQ(Data::SaveRecordIfUnchanged(rows, 5), Data::GuardedWrite::Written);
    EXPECT_EQ(rows.Column(QStringLiteral("Seq")).IntegerValue(), 6);
    RowSet stored = Area(id);
    EXPECT_EQ(stored.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Lakefront"));
    EXPECT_EQ(stored.Column(QStringLiteral("Seq")).IntegerValue(), 6);
    EXPECT_EQ(stored.Column(QStringLiteral("UpdateBy")).IntegerValue(), 7);

    // Another user saves between this user's read and write: refused, theirs stays.
    Data::SetBeforeGuardedWriteHook([](const QString& table, qint64 key) {
        // Runs after the caller has decided to write but before the write itself. The second
        // connection commits on its own and moves Seq from 6 to 7, so the guarded update that
        // expects 6 no longer matches the row.
        auto other = TestDB::OpenSecondConnection();
        other->Execute(QStringLiteral("UPDATE `") + table +
                           QStringLiteral("` SET Name='Theirs', Seq=Seq+1, UpdateBy=9 WHERE AreaID=?"),
                       {QVariant::fromValue<qlonglong>(key)});
    });
    {
        // The scope ends without a commit, which does not touch the other user's row: that was
        // written on another connection, and so "Theirs" with Seq 7 is found afterwards.
        Data::Transaction transaction;
        EXPECT_EQ(Data::UpdateIfUnchanged(QStringLiteral("area"), QStringLiteral("AreaID"), id, 6,
                                          {{QStringLiteral("Name"), QStringLiteral("Mine")}}),
                  Data::GuardedWrite::ChangedMeanwhile);
        EXPECT_FALSE(transaction.Failed()) << "the caller decides; the transaction is not broken";
    }
    Data::SetBeforeGuardedWriteHook({});
    stored = Area(id);
    EXPECT_EQ(stored.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Theirs"));
    EXPECT_EQ(stored.Column(QStringLiteral("Seq")).IntegerValue(), 7);
    EXPECT_EQ(Data::RowUpdatedBy(QStringLiteral("area"), QStringLiteral("AreaID"), id), 9);
    // A row that does not exist gives 0, so 0 never names a user who saved it.
    EXPECT_EQ(Data::RowUpdatedBy(QStringLiteral("area"), QStringLiteral("AreaID"), id + 1000), 0);
}

}  // namespace
