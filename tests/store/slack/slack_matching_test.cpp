// Linking staff to Slack members: who the staff list holds and how it reads,
// which members count as taken, and the guarded write of staff.SlackID.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "slack/SlackMatching.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SlackMatching::LinkOutcome;
using SlackMatching::MemberEntry;
using SlackMatching::StaffEntry;

// Runs the Slack linking code against a test database in which user 3 is logged in and may change
// records. Tests insert staff through Person, call SlackMatching, then read the rows back with
// plain SQL, so what they check does not rest on the code under test. Seq ties the steps together:
// a test reads it before a link, hands it in as the expected version, and sees it rise by one on a
// save and stay put on a refusal. The two SlackMatchingText tests work on values in memory and
// need no fixture.
class SlackMatchingStore : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the user and the right set below are the ones each test starts
        // with. Both are globals, and RefusedLinksWriteNothing switches the right off, hence they
        // are set afresh here.
        DatabaseTest::SetUp();
        Data::CurrentUserID = 3;
        Data::UpdatePriv = true;
    }

    // Returns the new row's key. The defaults make an active person of type 1, who belongs in the
    // staff list; types 10 and 12 and inactive rows are passed by the tests that expect them to be
    // left out.
    static qint64 Person(const QString& first, const QString& last, const QString& slackId,
                         const QString& email = QString(), qint64 staffType = 1, qint64 active = 1)
    {
        const qint64 id =
            TestDB::InsertRecord(ItemType::Staff, {{"Firstname", first},
                                                   {"Lastname", last},
                                                   {"SlackID", slackId},
                                                   {"EMail", email},
                                                   {"StaffType", staffType},
                                                   {"Active", active}});
        // EXPECT rather than ASSERT, since googletest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_GT(id, 0);
        return id;
    }

    static QString StoredSlackID(qint64 staffId)
    {
        Data::RowSet rows;
        EXPECT_TRUE(
            Data::SQLSelect(rows, QStringLiteral("SELECT SlackID FROM staff WHERE StaffID=?"), {Data::Id(staffId)}));
        // A missing row reads as "(none)", so it cannot pass for a row whose SlackID is empty.
        return rows.AfterLastRow() ? QStringLiteral("(none)") : rows.Column(QStringLiteral("SlackID")).StringValue();
    }

    static qint64 SeqOf(qint64 staffId)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {Data::Id(staffId)}));
        // Gives -1 for a missing row, which keeps it apart from a stored Seq.
        return rows.AfterLastRow() ? -1 : rows.Column(QStringLiteral("Seq")).IntegerValue();
    }

    // Returns the staff journal texts, oldest first. The inserts made by Person leave no entry
    // here, so a test can compare the whole list with what its links should have written.
    static std::vector<QString> Journal()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=? ORDER BY LogID"),
                                    {Data::Id(ItemType::Staff)}));
        std::vector<QString> texts;
        for (; !rows.AfterLastRow(); rows.MoveNext()) texts.push_back(rows.Column(QStringLiteral("LogInfo")).StringValue());
        return texts;
    }

    static std::vector<QString> Texts(const std::vector<StaffEntry>& entries)
    {
        std::vector<QString> texts;
        for (const StaffEntry& entry : entries) texts.push_back(entry.Text);
        return texts;
    }
};

// The nickname shows only when its flag is set, even if one is stored. A Slack ID adds two spaces
// and an asterisk after whatever name came out.
TEST(SlackMatchingText, StaffTextAddsNicknameAndLinkedMark)
{
    struct Case {
        const char* Nickname;
        bool UseNickname;
        const char* SlackID;
        const char* Expected;
    };
    const Case cases[] = {
        {"Bo", false, "", "Ann Lee"},
        {"Bo", true, "", "Ann Lee (Bo)"},
        {"Bo", false, "U1", "Ann Lee  *"},
        {"Bo", true, "U1", "Ann Lee (Bo)  *"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlackMatching::StaffText("Ann", "Lee", c.Nickname, c.UseNickname, c.SlackID), c.Expected)
            << c.Nickname << c.UseNickname << c.SlackID;
}

TEST(SlackMatchingText, MembersToListDropsTakenIdsAnyCaseAndSortsByText)
{
    // The letter case is mixed on purpose: U3 must match the used "u3", and a case-sensitive sort
    // would put "Bea" before "adam". The member without a name stays in the list and sorts first.
    const std::vector<MemberEntry> members{{"U3", "carl"}, {"u1", "Bea"}, {"U2", "adam"}, {"U4", ""}};
    const QSet<QString> used{QStringLiteral("u3"), QStringLiteral("u1")};
    struct Case {
        bool MissingOnly;
        std::vector<QString> Ids;
    };
    // With false all four come back, ordered "", adam, Bea, carl. With true U3 and u1 drop out as
    // used, leaving U4 and U2.
    for (const Case& c : {Case{false, {"U4", "U2", "u1", "U3"}}, Case{true, {"U4", "U2"}}}) {
        std::vector<QString> ids;
        for (const MemberEntry& member : SlackMatching::MembersToList(members, c.MissingOnly, used))
            ids.push_back(member.ID);
        EXPECT_EQ(ids, c.Ids) << c.MissingOnly;
    }
}

// Order is by first name, then last name: Amy Black, Amy Young, Zed Adams. Sorting by last name
// would have put Adams at the top.
TEST_F(SlackMatchingStore, StaffListHoldsActiveStaffByNameWithEmailAndSeq)
{
    const qint64 zed = Person("Zed", "Adams", "", "zed@camp.org");
    const qint64 amy = Person("Amy", "Young", "U9", " amy@camp.org ");
    const qint64 amyB = Person("Amy", "Black", "");
    // This row and the next two must stay out of the list: two for their staff type, the third for
    // being inactive.
    Person("Cam", "Per", "", "c@camp.org", 10);
    Person("Kid", "Like", "", "k@camp.org", 12);
    Person("Old", "Hand", "", "o@camp.org", 1, 0);
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, zed, {{"Nickname", "Z"}, {"UseNickname", 1}}));

    std::vector<StaffEntry> all;
    ASSERT_TRUE(SlackMatching::LoadStaff(false, all));
    EXPECT_EQ(Texts(all), (std::vector<QString>{"Amy Black", "Amy Young  *", "Zed Adams (Z)"}));
    // Stops the test here if the count is wrong, because the lines below index into the vector.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].StaffID, amyB);
    EXPECT_EQ(all[1].StaffID, amy);
    // Stored with a space on both sides, and trimmed on loading.
    EXPECT_EQ(all[1].EMail, "amy@camp.org");
    EXPECT_EQ(all[1].SlackID, "U9");
    EXPECT_EQ(all[2].Seq, SeqOf(zed));

    std::vector<StaffEntry> missing;
    // True keeps only staff without a Slack ID, so Amy Young, who has U9, disappears.
    ASSERT_TRUE(SlackMatching::LoadStaff(true, missing));
    EXPECT_EQ(Texts(missing), (std::vector<QString>{"Amy Black", "Zed Adams (Z)"}));
}

// Unlike the staff list, this takes in inactive rows and other staff types, because an ID held by
// any of them is taken. IDs come back in lower case, U1 held twice counts once, and an empty ID
// adds nothing.
TEST_F(SlackMatchingStore, UsedIdsComeFromEveryRowInOneSet)
{
    Person("A", "Staff", "U1");
    Person("B", "Camper", "U2", "", 10);
    Person("C", "Gone", "u3", "", 1, 0);
    Person("D", "Twice", "U1");
    Person("E", "None", "");
    QSet<QString> used;
    ASSERT_TRUE(SlackMatching::LoadUsedSlackIDs(used));
    EXPECT_EQ(used, (QSet<QString>{"u1", "u2", "u3"}));
}

TEST_F(SlackMatchingStore, LinkWritesTheGivenPersonWithSeqAndJournal)
{
    // Starts with an ID already stored, so the link has to replace one rather than fill a gap.
    const qint64 ann = Person("Ann", "Lee", "UOLD");
    // A second row that must stay empty, which shows that the update touches only the key it was
    // given.
    const qint64 other = Person("Bob", "Ray", "");
    const qint64 seq = SeqOf(ann);
    const SlackMatching::LinkResult result = SlackMatching::LinkSlackID(ann, seq, "UNEW");
    EXPECT_EQ(result.Outcome, LinkOutcome::Saved);
    EXPECT_EQ(result.Seq, seq + 1);
    EXPECT_EQ(SeqOf(ann), seq + 1);
    EXPECT_EQ(StoredSlackID(ann), "UNEW");
    EXPECT_EQ(StoredSlackID(other), "");
    EXPECT_EQ(Journal(), (std::vector<QString>{"Updated Ann Lee; Slack ID: UNEW"}));

    // The Seq handed back serves the next link of the same row.
    EXPECT_EQ(SlackMatching::LinkSlackID(ann, result.Seq, "UNEWER").Outcome, LinkOutcome::Saved);
    EXPECT_EQ(StoredSlackID(ann), "UNEWER");
}

TEST_F(SlackMatchingStore, RefusedLinksWriteNothing)
{
    struct Case {
        const char* Name;
        bool UpdatePriv;
        bool Stale;
        bool Gone;
        QString SlackID;
        QString Message;
        // When true, only the beginning of the box's text is compared; the rest is not spelled out
        // here.
        bool Prefix;
    };
    const Case cases[] = {
        {"no update right", false, false, false, "U1", "You are not allowed to change this record.", false},
        {"another user's change", true, true, false, "U1", "Cannot save this record because it has been changed by ",
         true},
        {"row gone", true, false, true, "U1", "Cannot save this record because it no longer exists", false},
        {"too long", true, false, false, QString(33, QLatin1Char('U')), "The field Slack ID", true},
    };
    // Every case adds its own Ann, and the journal check at the end covers the whole table, so an
    // entry left by an earlier case would show up too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const qint64 ann = Person("Ann", "Lee", "");
        const qint64 seq = SeqOf(ann);
        if (c.Stale) {
            // Changes a column other than SlackID after seq was read. The link must still be
            // refused, since the guard covers the whole row and not just the field being written.
            ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ann, {{"Nickname", "Annie"}}));
        }
        // A key far past the row just added stands for a deleted person, while ann remains to show
        // that nothing else was written.
        const qint64 target = c.Gone ? ann + 1000 : ann;
        // Read after the other user's change, which raises Seq itself; from here only a write by
        // LinkSlackID could move it.
        const qint64 seqBefore = SeqOf(ann);
        Data::UpdatePriv = c.UpdatePriv;
        {
            ScopedPrompter prompter;
            if (c.Prefix)
                prompter->ExpectPrefix(c.Message, 1, kIconStop);
            else
                prompter->Expect(c.Message, 1, kIconStop);
            EXPECT_EQ(SlackMatching::LinkSlackID(target, seq, c.SlackID).Outcome, LinkOutcome::Refused);
        }
        EXPECT_EQ(StoredSlackID(ann), "");
        EXPECT_EQ(SeqOf(ann), seqBefore);
        EXPECT_TRUE(Journal().empty());
    }
}

}  // namespace
