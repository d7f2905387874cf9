// The last enabled account with both the administrator and the update right
// keeps them across workstations: two administrators taking those rights
// from each other at once (by a save, a disabling or a deletion), or one
// undoing the change that gave them while the other gives them up, leave one
// account that keeps both; an undo that would leave none is refused.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "session/LogStore.h"
#include "session/Undo.h"
#include "session/UserStore.h"
#include "session/login_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <utility>

namespace {

using namespace LoginFixture;
using RecordEditor::Outcome;
using UserStore::AccountForm;

const QString kLastKeeper =
    QStringLiteral("At least one active account must keep both the Data Administrator and the Update privilege.");

qint64 Count(const QString& sql, const QVariantList& params = {})
{
    return Select(sql, params).Column(0).IntegerValue();
}

qint64 Keepers()
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM user WHERE AdminPriv<>0 AND UpdatePriv<>0 AND Enabled<>0"));
}

// The other workstation: a connection of its own that stands in for Data::DB,
// with its own login, while it acts. Its lock waits end at once: a row that
// this workstation's open transaction holds fails its statement there, where
// a real workstation would wait for the transaction to end and then go on as
// the test's second try does.
class OtherWorkstation {
public:
    explicit OtherWorkstation(qint64 user) : user_(user), connection_(TestDB::OpenSecondConnection())
    {
        connection_->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=0"), {});
    }
    template <typename Work>
    auto Act(const Work& work)
    {
        std::swap(Data::DB, connection_);
        const qint64 user = std::exchange(Data::CurrentUserID, user_);
        const bool admin = std::exchange(Data::AdminPriv, true);
        const bool update = std::exchange(Data::UpdatePriv, true);
        const auto result = work();
        Data::CurrentUserID = user;
        Data::AdminPriv = admin;
        Data::UpdatePriv = update;
        std::swap(Data::DB, connection_);
        return result;
    }

private:
    qint64 user_;
    std::unique_ptr<Data::Connection> connection_;
};

class AccountKeepers : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Only the two administrators below keep the rights.
        TestDB::AdminExecute(QStringLiteral("UPDATE ") + TestDB::DatabaseName() +
                             QStringLiteral(".user SET AdminPriv=0, Enabled=0, Seq=Seq+1"));
        boss_ = AddUser({.Username = "boss", .Password = "boss pw", .Fullname = "The Boss"});
        kim_ = AddUser({.Username = "kim", .Password = "kim pw", .Fullname = "Kim Jones"});
        for (const qint64 id : {boss_, kim_})
            EXPECT_TRUE(TestDB::SetColumns(ItemType::User, id,
                                           {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}}));
        LogIn(boss_);
    }
    void TearDown() override
    {
        Data::SetBeforeGuardedWriteHook({});
        DatabaseTest::TearDown();
    }

    static void LogIn(qint64 id)
    {
        Data::CurrentUserID = id;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
    }

    qint64 boss_ = 0;
    qint64 kim_ = 0;
};

// Each administrator takes a right from the other, the other workstation at
// the moment this one has checked the rule and is about to write.
TEST_F(AccountKeepers, TwoAdministratorsTakingTheRightsFromEachOtherAtOnceLeaveOneThatKeepsThem)
{
    struct Case {
        const char* what;
        std::function<void(AccountForm&)> edit;  // none: the account is deleted
    };
    const std::vector<Case> cases = {
        {"the administrator right", [](AccountForm& f) { f.AdminPriv = false; }},
        {"the update right", [](AccountForm& f) { f.UpdatePriv = false; }},
        {"disabled", [](AccountForm& f) { f.Enabled = false; }},
        {"deleted", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            DatabaseTest::TearDown();
            SetUp();
        }
        const auto take = [&](qint64 from, RecordEditor::EditorState& state, const QString& fullname) {
            if (!c.edit) return UserStore::DeleteAccount(state, fullname);
            AccountForm form = FormOf(from);
            c.edit(form);
            return UserStore::SaveAccount(state, form).Result;
        };
        RecordEditor::EditorState mine = Loaded(kim_);
        RecordEditor::EditorState theirs = Loaded(boss_);
        OtherWorkstation other(kim_);
        int acted = 0;
        Outcome meanwhile = Outcome::Nothing;
        Data::SetBeforeGuardedWriteHook([&](const QString& table, qint64 key) {
            if (table != QLatin1String("user") || key != kim_ || acted++) return;
            meanwhile = other.Act([&] { return take(boss_, theirs, QStringLiteral("The Boss")); });
        });
        Outcome outcome = Outcome::Nothing;
        Outcome again = Outcome::Nothing;
        {
            ScopedPrompter prompter;
            if (!c.edit) prompter->Expect(QStringLiteral("Really delete Kim Jones?"), 1, kIconQuestion);
            if (!c.edit) prompter->Expect(QStringLiteral("Really delete The Boss?"), 1, kIconQuestion);
            // The rows this workstation's transaction holds keep the other waiting.
            prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
            // A deletion is now refused before its question.
            prompter->Expect(kLastKeeper, 1, kIconStop);

            outcome = take(kim_, mine, QStringLiteral("Kim Jones"));
            Data::SetBeforeGuardedWriteHook({});
            // Once it may go on, the other finds that its change would leave none.
            again = other.Act([&] { return take(boss_, theirs, QStringLiteral("The Boss")); });
        }
        EXPECT_EQ(acted, 1);
        EXPECT_EQ(outcome, Outcome::Done);
        EXPECT_EQ(meanwhile, Outcome::Failed);
        EXPECT_EQ(again, Outcome::Refused);
        EXPECT_EQ(Keepers(), 1);
    }
}

// The journal entry that made the last such account an administrator.
qint64 EntryThatMadeKimAdministrator(qint64 kim)
{
    TestDB::SetColumns(ItemType::User, kim, {{QStringLiteral("AdminPriv"), 0}});
    RecordEditor::EditorState state = Loaded(kim);
    AccountForm form = FormOf(kim);
    form.AdminPriv = true;
    ScopedPrompter prompter;
    EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Done);
    return Count(QStringLiteral("SELECT MAX(LogID) FROM log WHERE ItemType=? AND RecordID=?"),
                 {Data::Id(ItemType::User), Data::Id(kim)});
}

TEST_F(AccountKeepers, AnUndoThatWouldLeaveNoAccountWithBothRightsIsRefused)
{
    const qint64 entry = EntryThatMadeKimAdministrator(kim_);
    TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 0}});
    ASSERT_EQ(Keepers(), 1);
    LogIn(kim_);

    const LogStore::UndoResult result = LogStore::UndoEntries({entry});
    EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::Failed);
    EXPECT_EQ(result.Message, QStringLiteral("Nothing was undone: ") + kLastKeeper);
    EXPECT_EQ(Keepers(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT AllowUndo FROM log WHERE LogID=?"), {Data::Id(entry)}), 1);

    // With another account keeping both rights the same undo goes ahead.
    TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 1}});
    EXPECT_EQ(LogStore::UndoEntries({entry}).Outcome, LogStore::UndoOutcome::Undone);
    EXPECT_EQ(Count(QStringLiteral("SELECT AdminPriv FROM user WHERE UserID=?"), {Data::Id(kim_)}), 0);
}

// The undo's write reports its progress once it holds its rows; the other
// workstation gives up its own rights at that moment.
TEST_F(AccountKeepers, AnUndoAndASaveTakingTheRightsAtOnceLeaveOneThatKeepsThem)
{
    const qint64 entry = EntryThatMadeKimAdministrator(kim_);
    ASSERT_EQ(Keepers(), 2);
    RecordEditor::EditorState theirs = Loaded(boss_);
    AccountForm form = FormOf(boss_);
    form.AdminPriv = false;
    OtherWorkstation other(kim_);

    struct Moment : ProgressRun {
        std::function<void()> act;
        bool Report(qint64, qint64) override
        {
            if (act) std::exchange(act, nullptr)();
            return true;
        }
    } moment;
    Outcome meanwhile = Outcome::Nothing;
    moment.act = [&] { meanwhile = other.Act([&] { return UserStore::SaveAccount(theirs, form).Result; }); };

    Outcome again = Outcome::Nothing;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        prompter->Expect(kLastKeeper, 1, kIconStop);
        std::vector<Undo::Check> checks;
        QStringList notes;
        bool cancelled = false;
        ASSERT_TRUE(Undo::CheckEntries({entry}, Undo::AskOverLaterChanges(false, false, notes, cancelled), checks));
        {
            Data::Transaction transaction;
            ASSERT_EQ(Undo::WriteEntries(checks, &moment), Undo::WriteResult::Written);
            EXPECT_TRUE(transaction.Commit());
        }
        again = other.Act([&] { return UserStore::SaveAccount(theirs, form).Result; });
    }
    EXPECT_EQ(meanwhile, Outcome::Failed);
    EXPECT_EQ(again, Outcome::Refused);
    EXPECT_EQ(Keepers(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT AdminPriv FROM user WHERE UserID=?"), {Data::Id(boss_)}), 1);
}

}  // namespace
