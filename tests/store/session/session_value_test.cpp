// The session value: who is logged in and which database is open, replaced
// whole at login and log-out, with its end told once through the change feed,
// and a save of a record loaded in an ended session refused.

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "recordeditor/RecordEditor.h"
#include "session/Globals.h"
#include "data/Session.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SessionValueTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        feed_ = Data::ChangeSubscription([this](const Data::RecordChange& change) {
            if (change.End != Data::SessionEnd::None) told_.push_back(change.End);
        });
    }
    std::vector<Data::SessionEnd> told_;
    Data::ChangeSubscription feed_;
};

TEST_F(SessionValueTest, LoginAndLogOutReplaceTheSessionWhole)
{
    const Data::Session connected = Data::CurrentSession();
    ASSERT_TRUE(connected.Connected);
    EXPECT_EQ(connected.Database, TestDB::DatabaseName());
    EXPECT_FALSE(connected.LoggedIn());

    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("admin")), Globals::kLoginDone);
    const Data::Session in = Data::CurrentSession();
    EXPECT_TRUE(in.LoggedIn());
    EXPECT_EQ(in.UserName, QStringLiteral("Admin"));
    EXPECT_TRUE(in.AdminPriv);
    EXPECT_EQ(Data::CurrentUserID, in.UserID);  // the old names read the session
    EXPECT_NE(in.Serial, connected.Serial);
    EXPECT_TRUE(in.SameDatabase(connected));
    EXPECT_FALSE(Data::SessionLasts(connected.Serial));
    EXPECT_TRUE(told_.empty());  // nobody was logged in before

    Globals::Login(Globals::kLogOut, QString(), QString());
    const Data::Session out = Data::CurrentSession();
    EXPECT_FALSE(out.LoggedIn());
    EXPECT_FALSE(out.AdminPriv);
    EXPECT_TRUE(out.UserName.isEmpty());
    EXPECT_TRUE(out.SameDatabase(connected));
    EXPECT_FALSE(Data::SessionLasts(in.Serial));
    EXPECT_EQ(told_, std::vector<Data::SessionEnd>{Data::SessionEnd::LoggedOut});

    // A log-out with nobody logged in tells nobody.
    Globals::Login(Globals::kLogOut, QString(), QString());
    EXPECT_EQ(told_.size(), 1u);
}

TEST_F(SessionValueTest, ARecordLoadedBeforeALogOutBelongsToAnEndedSession)
{
    ScopedPrompter prompter;
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("admin")), Globals::kLoginDone);
    RecordEditor::EditorState state;
    state.Key = 1;
    state.Loaded = true;
    state.Modified = true;
    state.Session = Data::SessionSerial();
    EXPECT_FALSE(RecordEditor::SessionEnded(state.Session));
    EXPECT_FALSE(RecordEditor::SessionEnded(0));  // not tied to a session

    Globals::Login(Globals::kLogOut, QString(), QString());
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("admin")), Globals::kLoginDone);
    prompter->Expect(QStringLiteral("This window belongs to a session that has ended; nothing was saved."));
    EXPECT_TRUE(RecordEditor::SessionEnded(state.Session));
}

}  // namespace
