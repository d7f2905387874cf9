// Skills, qualifications, requests, go-with rows and missing-person reports.

#include "data/DateTexts.h"
#include "model/People.h"
#include "model/people_fixture.h"

namespace {

using namespace PeopleFixture;

// Holds one event and two campers without a bunk, plus a user with the rights the writers ask for.
// The names chosen here reappear word for word in the journal texts the tests expect, so changing
// one means changing those as well.
class PersonRows : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
        // The tests look for this 7 again in UpdateBy, in ReportByUserID and in the journal's
        // UserID.
        Data::CurrentUserID = 7;
        Data::UpdatePriv = true;
        // AddPermission needs this right together with the update right; the deletions and
        // AddGoWith need the update right alone.
        Data::PermissionPriv = true;
        act_ = Make(ItemType::Act, {{"Name", "Archery"}});
        const qint64 etype = Make(ItemType::EType, {{"Name", "Reg"}});
        const qint64 actLoc = Make(ItemType::ActLoc, {{"ActID", act_}, {"Name", "Range"}});
        const qint64 period = Make(ItemType::Period, {{"Name", "Morning"}});
        event_ = Make(ItemType::Event,
                      {{"ActID", act_}, {"ETypeID", etype}, {"ActLocID", actLoc}, {"PeriodID", period}, {"DayOfCamp", 3}});
        ann_ = Make(ItemType::Staff, {{"Firstname", "Ann"}, {"Lastname", "Lee"}, {"StaffType", 14}});
        // With the nickname in use and no bunk, this camper's name text is "Bo (Robert Smith) ()",
        // which the go-with case expects after its prefix.
        bo_ = Make(ItemType::Staff,
                   {{"Firstname", "Robert"}, {"Lastname", "Smith"}, {"Nickname", "Bo"}, {"UseNickname", 1}, {"StaffType", 14}});
    }
    qint64 act_ = 0, event_ = 0, ann_ = 0, bo_ = 0;
};

// Each case goes through the same round: take the row's image, delete the row, compare the journal
// entry, undo it, compare the image again, then delete a key that no longer has a row.
TEST_F(PersonRows, DeletionsLeaveOneUndoableJournalRowEach)
{
    const qint64 skill = Make(ItemType::Skill, {{"StaffID", ann_}, {"ActID", act_}, {"Level", 3}});
    const qint64 request = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", ann_}});
    const qint64 goWith = Make(ItemType::GoWith, {{"RequestID", request}, {"CamperStaffID", bo_}, {"EventID", event_}});
    // Activity and event type are joined without a blank, "Archery" and "Reg" giving "ArcheryReg",
    // followed by the location and the text for day 3.
    const QString description = "ArcheryReg Range " + Data::DayPeriodText(3, 0, "Morning");

    const struct {
        const char* table;
        const char* key;
        qint64 id;
        qint64 itemType;
        // The three deletions share one signature, so a plain function pointer is enough to run
        // them through the same steps.
        bool (*remove)(qint64);
        QString text;
    } cases[] = {
        {"skill", "SkillID", skill, ItemType::Skill, &People::DeleteSkill, "Ann Lee () Deleted Skill/Qualification Archery"},
        // The go-with text starts with a blank; the request text has two before the event.
        {"gowith", "GoWithID", goWith, ItemType::GoWith, &People::DeleteGoWith, " Deleted GoWith Bo (Robert Smith) ()"},
        {"request", "RequestID", request, ItemType::Request, &People::DeleteRequest, "Deleted Request for  " + description},
    };
    for (const auto& c : cases) {
        // Has to be taken before the deletion, because afterwards the journal is the only place
        // that still has the row's content.
        const QString image = Image(c.table, c.key, c.id);
        // An empty image would let the comparisons below succeed without comparing anything.
        ASSERT_FALSE(image.isEmpty());
        const auto before = LogRows().size();
        EXPECT_TRUE(c.remove(c.id)) << c.table;
        // Table and key column cannot be bound as values, so they are put into the text from the
        // constants above; the id is bound.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(c.table, c.key), {c.id}), 0);
        const auto log = LogRows();
        // Exactly one entry more is allowed. The count starts from the value before the call
        // because the earlier cases have already left entries.
        ASSERT_EQ(log.size(), before + 1);
        const LogRow& row = log.back();
        EXPECT_EQ(row.FN, kLogDelete);
        EXPECT_EQ(row.ItemType, c.itemType);
        EXPECT_EQ(row.RecordID, c.id);
        EXPECT_EQ(row.AllowUndo, 1);
        EXPECT_EQ(row.UserID, 7);
        EXPECT_EQ(row.Info, c.text);
        // The entry stores the complete row as it was, which is what the undo below needs to
        // rebuild it.
        EXPECT_EQ(row.Image, image);

        // Undoing the entry puts the row back under its old key (Seq moves on).
        ASSERT_TRUE(UndoLogEntry(row.LogID));
        EXPECT_EQ(PeopleFixture::WithoutSeq({Image(c.table, c.key, c.id)}), PeopleFixture::WithoutSeq({image}));
        // A key without a row: nothing deleted, nothing journalled.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(c.table, c.key), {c.id}));
        // Counted anew here, so whatever the undo did to the journal stays out of the comparison
        // and only the refused deletion is measured.
        const auto count = LogRows().size();
        EXPECT_FALSE(c.remove(c.id));
        EXPECT_EQ(LogRows().size(), count);
    }
}

// Deleting a request does not reach into gowith: the row stays and still names the deleted
// RequestID. Code that reads go-with rows must therefore cope with a request that is gone.
TEST_F(PersonRows, DeletingARequestKeepsItsGoWithRows)
{
    const qint64 request = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", ann_}});
    People::AddGoWith(request, bo_);
    EXPECT_TRUE(People::DeleteRequest(request));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM gowith WHERE RequestID=?", {request}), 1);
}

TEST_F(PersonRows, AdditionsAreWholeRowsWithoutJournal)
{
    const qint64 request = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", ann_}});
    // Only the request and the camper are passed in. The EventID checked below must come from the
    // request's own row.
    const qint64 goWith = People::AddGoWith(request, bo_);
    ASSERT_GT(goWith, 0);
    Data::RowSet row = Select("SELECT * FROM gowith WHERE GoWithID=?", {goWith});
    EXPECT_EQ(row.Column("RequestID").IntegerValue(), request);
    EXPECT_EQ(row.Column("CamperStaffID").IntegerValue(), bo_);
    EXPECT_EQ(row.Column("EventID").IntegerValue(), event_);  // goes with its event
    EXPECT_EQ(row.Column("UpdateBy").IntegerValue(), 7);
    // The updates in these tests raise Seq by one each time. A 0 therefore shows that the row was
    // written complete by the insert, not filled in by a later update.
    EXPECT_EQ(row.Column("Seq").IntegerValue(), 0);

    EXPECT_TRUE(People::AddPermission(ann_, act_));
    EXPECT_TRUE(People::AddPermission(ann_, act_));  // a second row, not a check
    Data::RowSet skills = Select("SELECT * FROM skill WHERE StaffID=? ORDER BY SkillID", {ann_});
    // Two calls for the same person and activity give two rows; AddPermission does not look for an
    // existing one.
    ASSERT_EQ(skills.RowCount(), 2);
    for (; !skills.AfterLastRow(); skills.MoveNext()) {
        EXPECT_EQ(skills.Column("ActID").IntegerValue(), act_);
        EXPECT_EQ(skills.Column("Permission").IntegerValue(), 1);
        // Level, Interest and Source are 0 on a row that only grants the qualification, so it does
        // not pass for a rated skill.
        EXPECT_EQ(skills.Column("Level").IntegerValue(), 0);
        EXPECT_EQ(skills.Column("Interest").IntegerValue(), 0);
        EXPECT_EQ(skills.Column("Source").IntegerValue(), 0);
        EXPECT_EQ(skills.Column("UpdateBy").IntegerValue(), 7);
    }
    EXPECT_TRUE(People::HasPermission(ann_, act_));
    // Deletions are journalled so that they can be undone; additions leave no entry at all.
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(PersonRows, AFailedInsertLeavesNoDefaultRow)
{
    // The server refuses the insert: no half-made row may stay behind.
    TestDB::AdminExecute("CREATE TRIGGER refuse_gowith BEFORE INSERT ON gowith FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
    // The trigger guards gowith alone, so this request is still stored and the failure can come
    // only from the go-with insert.
    const qint64 request = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", ann_}});
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        // 0 is the sign of failure, which is why callers can test the returned key directly.
        EXPECT_EQ(People::AddGoWith(request, bo_), 0);
    }
    // The trigger belongs to the table, not to its rows, so the test has to remove it itself.
    TestDB::AdminExecute("DROP TRIGGER refuse_gowith");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM gowith"), 0);
}

// Puts a counter in place of the real window, so the tests can see how often it would have been
// opened.
class MissingPersons : public PersonRows {
protected:
    void SetUp() override
    {
        PersonRows::SetUp();
        People::SetMissingPersonsOpener([this] { ++opened_; });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture. Left in place, a later call would count into
        // an object that no longer exists.
        People::SetMissingPersonsOpener(nullptr);
        PersonRows::TearDown();
    }
    int opened_ = 0;
};

// Two reports about the same person and event are both kept, each under its own key; nothing
// merges them.
TEST_F(MissingPersons, ReportsAreStoredOneRowEach)
{
    const qint64 first = People::ReportMissingPerson(event_, ann_, false);
    const qint64 second = People::ReportMissingPerson(event_, ann_, true);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    Data::RowSet row = Select("SELECT * FROM missingperson WHERE MPID=?", {first});
    EXPECT_EQ(row.Column("EventID").IntegerValue(), event_);
    EXPECT_EQ(row.Column("StaffID").IntegerValue(), ann_);
    EXPECT_EQ(row.Column("Extra").IntegerValue(), 0);
    EXPECT_EQ(row.Column("ReportByUserID").IntegerValue(), 7);
    // The minute of tolerance covers the time between storing the report and reading the clock
    // here.
    EXPECT_LE(qAbs(row.Column("ReportDate").DateTimeValue().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(row.Column("Resolved").IntegerValue(), 0);
    // Reads the stored Extra value itself rather than a number of rows: the second report was made
    // with the flag set.
    EXPECT_EQ(Count("SELECT Extra FROM missingperson WHERE MPID=?", {second}), 1);
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(MissingPersons, TheWindowOpensWhileUnresolvedReportsCount)
{
    // No reports: nothing opens.
    People::ShowMissingPersons(false);
    EXPECT_EQ(opened_, 0);
    EXPECT_FALSE(People::MissingPersonsShown);

    // Forced, it opens even with every report resolved; while shown, nothing more happens.
    const qint64 report = People::ReportMissingPerson(event_, ann_, false);
    // Resolved directly in the table, so no unresolved report is left and only the force flag can
    // open the window.
    ASSERT_TRUE(Data::SQLExecute("UPDATE missingperson SET Resolved=1, Seq=Seq+1 WHERE MPID=?", {report}));
    People::ShowMissingPersons(true);
    EXPECT_EQ(opened_, 1);
    EXPECT_TRUE(People::MissingPersonsShown);
    // While the window is shown, neither the forced nor the plain call may reach the server. The
    // unchanged number of round trips proves that the flag is looked at before any query.
    const quint64 trips = RoundTrips();
    People::ShowMissingPersons(true);
    People::ShowMissingPersons(false);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(RoundTrips(), trips);

    // An unresolved report counts whether its person is out now, was out once
    // and came back, or was never out.
    struct Case {
        const char* what;
        int outOfCamp;  // 0 none, 1 out now, 2 out and back
        bool opens;
    } cases[] = {{"never out", 0, true}, {"out of camp now", 1, true}, {"out and back in", 2, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM missingperson"));
        // Both tables are emptied for each case, since a report or an absence left from the one
        // before would decide the result.
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM outofcamp"));
        People::MissingPersonsShown = false;  // the window was closed
        opened_ = 0;
        People::ReportMissingPerson(event_, bo_, false);
        // An absence with InByUserID 0 is still open; a user number there, here 3, means the
        // person was checked back in. The first case makes no row at all, so a query that required
        // one would miss its report.
        if (c.outOfCamp) Make(ItemType::OutOfCamp, {{"StaffID", bo_}, {"InByUserID", c.outOfCamp == 2 ? 3 : 0}});
        People::ShowMissingPersons(false);
        EXPECT_EQ(opened_, c.opens ? 1 : 0) << c.what;
        EXPECT_EQ(People::MissingPersonsShown, c.opens) << c.what;
    }

    // With no window to show, the flag stays clear for a later call.
    People::SetMissingPersonsOpener(nullptr);
    People::MissingPersonsShown = false;
    People::ShowMissingPersons(true);
    // Setting the flag without a window would block every later call, because a shown window makes
    // ShowMissingPersons do nothing.
    EXPECT_FALSE(People::MissingPersonsShown);
}

}  // namespace
