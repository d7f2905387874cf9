// The single-statement season operations: their effect, journal line and
// completion message, their refusals, a failing statement, the change feed;
// and regrouping all events.

#include "maintenance/SeasonMaintenance.h"

#include "data/ChangeFeed.h"
#include "data/JobLock.h"
#include "model/EventChains.h"
#include "maintenance/season_fixture.h"

namespace {

using namespace SeasonFixture;
using Maintenance::SeasonOperation;

struct SeasonRows {
    qint64 HiddenEvent = 0, Staff1 = 0, DefaultStaff = 0;
};

// One or two rows for every operation: some it changes, some it must keep.
SeasonRows SeedSeason()
{
    SeasonRows rows;
    const qint64 act = Make(ItemType::Act, {{"Name", "Archery"}, {"MinCampers", 2}, {"MaxCampers", 10}, {"TargetCampers", 5}});
    const qint64 group = Make(ItemType::EGroup);
    Make(ItemType::EGroup);  // used by no event
    rows.HiddenEvent = Make(ItemType::Event, {{"ActID", act}, {"HiddenEvent", 1}, {"MinCampers", 1}});
    const qint64 visible = Make(ItemType::Event, {{"ActID", act}, {"GroupID", group}, {"MinCampers", 2},
                                                  {"MaxCampers", 10}, {"TargetCampers", 5}});
    Make(ItemType::Event, {{"ActID", 0}, {"MinCampers", 7}});
    for (qint64 type : {ItemType::LiveCheck, ItemType::MealPrep, ItemType::MedPrep})
        Make(type, {{"EventID", rows.HiddenEvent}});
    rows.Staff1 = Make(ItemType::Staff, {{"StaffType", 1}, {"SlackID", "U1"}, {"SignupComplete", 1}, {"Barcode", 5}});
    rows.DefaultStaff = Make(ItemType::Staff, {{"StaffType", 1}});
    const qint64 camper = Make(ItemType::Staff, {{"StaffType", 14}});
    Make(ItemType::Stkt, {{"EventID", visible}, {"StaffID", rows.Staff1}});
    Make(ItemType::Stkt, {{"EventID", visible}, {"StaffID", rows.DefaultStaff}});
    Make(ItemType::Dept, {{"HeadStaffID", rows.Staff1}});
    Make(ItemType::Unit, {{"LeaderStaffID", rows.Staff1}, {"DefaultStaffID", rows.DefaultStaff}});
    Make(ItemType::Ctkt, {{"EventID", visible}, {"CamperStaffID", camper}});
    Make(ItemType::Request, {{"EventID", visible}, {"CamperStaffID", camper}});
    Make(ItemType::Skill, {{"StaffID", camper}, {"ActID", act}, {"Permission", 1}});
    Make(ItemType::Skill, {{"StaffID", rows.Staff1}, {"ActID", act}, {"Level", 2}});
    Make(ItemType::MissingPerson, {{"StaffID", camper}});
    Make(ItemType::OutOfCamp, {{"StaffID", camper}});
    Make(ItemType::SlackMsg, {{"SentToStaffID", rows.Staff1}});
    Make(ItemType::Medication, {{"StaffID", camper}});
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, "
                                                "LogInfo) VALUES (105, 10002, 1, 1, 1, NOW(), 'an old change')")));
    return rows;
}

struct OperationCase {
    SeasonOperation Operation;
    const char* Gone;  // counts 0 afterwards
    const char* Kept;  // counts KeptCount afterwards
    qint64 KeptCount;
};

const OperationCase kOperationCases[] = {
    {SeasonOperation::UnHide, "SELECT COUNT(*) FROM event WHERE HiddenEvent<>0", "SELECT COUNT(*) FROM event", 3},
    {SeasonOperation::ClearLiveCheck, "SELECT COUNT(*) FROM livecheck", "SELECT COUNT(*) FROM mealprep", 1},
    {SeasonOperation::ClearMealPrep, "SELECT COUNT(*) FROM mealprep", "SELECT COUNT(*) FROM livecheck", 1},
    {SeasonOperation::ResetMinMax,
     "SELECT COUNT(*) FROM event e JOIN act a ON e.ActID=a.ActID WHERE e.MinCampers<>a.MinCampers OR "
     "e.MaxCampers<>a.MaxCampers OR e.TargetCampers<>a.TargetCampers",
     "SELECT COUNT(*) FROM event WHERE ActID=0 AND MinCampers=7", 1},
    {SeasonOperation::UnscheduleStaff, "SELECT COUNT(*) FROM stkt WHERE StaffID NOT IN (SELECT DefaultStaffID FROM unit)",
     "SELECT COUNT(*) FROM stkt", 1},
    {SeasonOperation::RemoveDeptHeads, "SELECT COUNT(*) FROM dept WHERE HeadStaffID<>0 OR AsstHeadStaffID<>0",
     "SELECT COUNT(*) FROM dept", 1},
    {SeasonOperation::RemoveUnitLeaders, "SELECT COUNT(*) FROM unit WHERE LeaderStaffID<>0 OR AsstLeaderStaffID<>0",
     "SELECT COUNT(*) FROM unit WHERE DefaultStaffID<>0", 1},
    {SeasonOperation::RemoveSlackIDs, "SELECT COUNT(*) FROM staff WHERE SlackID<>''", "SELECT COUNT(*) FROM staff", 3},
    {SeasonOperation::UnscheduleCampers, "SELECT COUNT(*) FROM ctkt", "SELECT COUNT(*) FROM stkt", 2},
    {SeasonOperation::ClearSignupsComplete, "SELECT COUNT(*) FROM staff WHERE SignupComplete<>0",
     "SELECT COUNT(*) FROM staff WHERE Barcode>0", 1},
    {SeasonOperation::DeleteRequests, "SELECT COUNT(*) FROM request", "SELECT COUNT(*) FROM skill", 2},
    {SeasonOperation::DeletePermissions, "SELECT COUNT(*) FROM skill WHERE Permission<>0", "SELECT COUNT(*) FROM skill", 1},
    {SeasonOperation::ClearMissing, "SELECT COUNT(*) FROM missingperson", "SELECT COUNT(*) FROM outofcamp", 1},
    {SeasonOperation::ClearOutOfCamp, "SELECT COUNT(*) FROM outofcamp", "SELECT COUNT(*) FROM missingperson", 1},
    {SeasonOperation::ClearBarcodes, "SELECT COUNT(*) FROM staff WHERE Barcode>0", "SELECT COUNT(*) FROM staff", 3},
    {SeasonOperation::RemoveUnusedGroups, "SELECT COUNT(*) FROM egroup WHERE GroupID NOT IN (SELECT GroupID FROM event)",
     "SELECT COUNT(*) FROM egroup", 1},
    {SeasonOperation::DeleteSlackMsg, "SELECT COUNT(*) FROM slackmsg", "SELECT COUNT(*) FROM staff", 3},
    // Its own line is written after the deletion: the only row left.
    {SeasonOperation::DeleteLog, "SELECT COUNT(*) FROM log WHERE FN<>101", "SELECT COUNT(*) FROM log", 1},
    {SeasonOperation::ClearMedPrep, "SELECT COUNT(*) FROM medprep", "SELECT COUNT(*) FROM livecheck", 1},
    {SeasonOperation::DeleteAllMeds, "SELECT COUNT(*) FROM medication", "SELECT COUNT(*) FROM staff", 3},
};

using SeasonOperationsTest = SeasonTest;

class SeasonOperationCaseTest : public SeasonTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_F(SeasonOperationsTest, EveryOperationHasACase)
{
    EXPECT_EQ(std::size(kOperationCases), static_cast<size_t>(Maintenance::SeasonOperations().size()));
}

TEST_P(SeasonOperationCaseTest, ChangesItsRowsJournalsAndTellsCompletion)
{
    const OperationCase& c = GetParam();
    SeedSeason();
    const Maintenance::SeasonOperationTexts texts = Maintenance::TextsOf(c.Operation);
    ASSERT_GT(Count(QString::fromUtf8(c.Gone)), 0);
    {
        ScopedPrompter prompter;
        prompter->Expect(texts.Question, 1, kIconCaution);
        prompter->Expect(texts.Completion, 1, kIconNote);
        EXPECT_TRUE(Maintenance::RunSeasonOperation(c.Operation));
        ASSERT_EQ(prompter->Seen().size(), 2u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("CAUTION: You cannot undo this action!"));
    }
    EXPECT_EQ(Count(QString::fromUtf8(c.Gone)), 0);
    EXPECT_EQ(Count(QString::fromUtf8(c.Kept)), c.KeptCount);
    EXPECT_EQ(BulkLines(), QStringList{texts.Journal});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE FN=101 AND AllowUndo=0 AND UserID=1 AND "
                                   "ItemType=0 AND RecordID=0")),
              1);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, SeasonOperationCaseTest, ::testing::ValuesIn(kOperationCases));

TEST_F(SeasonOperationsTest, TheUnitWordGoesIntoTheUnitLeadersTexts)
{
    Data::UnitWord = QStringLiteral("Village");
    const auto texts = Maintenance::TextsOf(SeasonOperation::RemoveUnitLeaders);
    EXPECT_EQ(texts.Question, QStringLiteral("Really remove all Village Leaders and Assistants?"));
    EXPECT_EQ(texts.Journal, QStringLiteral("Remove all Village Leaders and Assistants"));
    EXPECT_EQ(texts.Completion, QStringLiteral("Complete: Remove Village Leaders and Assistant"));
}

TEST_F(SeasonOperationsTest, RefusalsAndAnsweringNoWriteNothing)
{
    SeedSeason();
    const QStringList events = TableText(QStringLiteral("event")), log = TableText(QStringLiteral("log"));
    const QString refusal = QStringLiteral("You are not authorized to do these functions.");
    {
        ScopedPrompter prompter;
        prompter->Expect(Maintenance::TextsOf(SeasonOperation::UnHide).Question, 2);
        EXPECT_FALSE(Maintenance::RunSeasonOperation(SeasonOperation::UnHide));
    }
    Data::AdminPriv = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_FALSE(Maintenance::RunSeasonOperation(SeasonOperation::UnHide));
    }
    Data::AdminPriv = true;
    Data::UserDeptID = 4;
    {
        ScopedPrompter prompter;
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_FALSE(Maintenance::RunSeasonOperation(SeasonOperation::UnHide));
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_FALSE(Maintenance::PromoteStaff());
    }
    Data::UserDeptID = 0;
    Data::MedicalPriv = false;
    {
        ScopedPrompter prompter;  // a medical operation without the medical right: nothing at all
        EXPECT_FALSE(Maintenance::RunSeasonOperation(SeasonOperation::DeleteAllMeds));
    }
    EXPECT_EQ(TableText(QStringLiteral("event")), events);
    EXPECT_EQ(TableText(QStringLiteral("log")), log);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM medication")), 1);
}

using FailingCase = std::pair<SeasonOperation, const char*>;
class SeasonFailingOperationTest : public SeasonTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(SeasonFailingOperationTest, LeavesNoJournalLineAndNoCompletion)
{
    const auto& [operation, table] = GetParam();
    SeedSeason();
    const QStringList before = TableText(QLatin1String(table));
    const SeasonFailingTrigger trigger(QStringLiteral("BEFORE DELETE"), QLatin1String(table));
    {
        ScopedPrompter prompter;
        prompter->Expect(Maintenance::TextsOf(operation).Question, 1);
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_FALSE(Maintenance::RunSeasonOperation(operation));
    }
    EXPECT_EQ(TableText(QLatin1String(table)), before);
    EXPECT_TRUE(BulkLines().isEmpty());
}

// One whose journal line comes first, one whose line comes after.
INSTANTIATE_TEST_SUITE_P(FirstAndAfter, SeasonFailingOperationTest,
                         ::testing::Values(FailingCase{SeasonOperation::ClearLiveCheck, "livecheck"},
                                           FailingCase{SeasonOperation::ClearMissing, "missingperson"}));

TEST_F(SeasonOperationsTest, ChangesAreAnnouncedAfterTheCommit)
{
    const SeasonRows rows = SeedSeason();
    std::vector<Data::RecordChange> heard;
    Data::ChangeSubscription subscription([&heard](const Data::RecordChange& change) { heard.push_back(change); });
    ScopedPrompter prompter;
    prompter->Expect(Maintenance::TextsOf(SeasonOperation::UnHide).Question, 1);
    prompter->Expect(Maintenance::TextsOf(SeasonOperation::UnHide).Completion, 1);
    ASSERT_TRUE(Maintenance::RunSeasonOperation(SeasonOperation::UnHide));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ItemType, ItemType::Event);
    EXPECT_EQ(heard[0].IDs, QList<qint64>{rows.HiddenEvent});
}

TEST_F(SeasonOperationsTest, RegroupingAllEventsJournalsInItsTransaction)
{
    const QString question = QStringLiteral("Really Auto-Group all Events? This can take a very long time to run.");
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 2, kIconQuestion);
        EXPECT_FALSE(Maintenance::RegroupAllEvents());
    }
    EXPECT_TRUE(BulkLines().isEmpty());
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1, kIconQuestion);
        prompter->Expect(QStringLiteral("Complete: Auto-Group all Events"), 1, kIconNote);
        EXPECT_TRUE(Maintenance::RegroupAllEvents());
    }
    EXPECT_EQ(BulkLines(), QStringList{QStringLiteral("Auto-Group all Events")});

    // A run on another workstation is told before any transaction opens (the
    // prompter fails a message shown inside one), and nothing is journaled.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM log")));
    {
        auto other = TestDB::OpenSecondConnection();
        ASSERT_EQ(other->Select("SELECT GET_LOCK(?, 0)", {Data::JobLockName(Events::kAutoGroupJob)})
                      .Column(0)
                      .IntegerValue(),
                  1);
        ScopedPrompter prompter;
        prompter->Expect(question, 1, kIconQuestion);
        prompter->Expect(Events::kAutoGroupJob + QStringLiteral(" is being run by another user."), 1, kIconStop);
        EXPECT_FALSE(Maintenance::RegroupAllEvents());
        // Let go before closing: the server drops a closed connection's locks
        // only a moment later.
        other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(Events::kAutoGroupJob)});
    }
    EXPECT_TRUE(BulkLines().isEmpty());

    // A Cancel of the regrouping's progress takes the journal line back too.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM log")));
    const qint64 unlocked = Make(ItemType::EGroup);
    Make(ItemType::Event, {{"GroupID", unlocked}});
    const QStringList events = TableText(QStringLiteral("event"));
    auto display = std::make_shared<CancellingDisplay>(1);
    const ScopedDisplay scoped(display);
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1, kIconQuestion);
        EXPECT_FALSE(Maintenance::RegroupAllEvents());
    }
    EXPECT_EQ(display->Reports(), 1);
    EXPECT_EQ(TableText(QStringLiteral("event")), events);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), 1);
    EXPECT_TRUE(BulkLines().isEmpty());
}

}  // namespace
