// Promoting staff, deleting the temporary events, all campers and chosen
// people: the rows after, Cancel and failures rolling everything back.

#include "maintenance/SeasonMaintenance.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/JobLock.h"
#include "data/TextHelpers.h"
#include "maintenance/season_fixture.h"
#include "model/People.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace SeasonFixture;

using SeasonPeopleTest = SeasonTest;

// Holds the four staff columns that the promotion test compares. The members are signed and their
// order matters, because both PersonState and the expected table fill them by position.
struct Promoted {
    qint64 StaffType, XCIT, Veteran, Active;
};

// Reads one staff row back by key. A missing row fails no assertion here but yields -1 in each
// member, a value that no expectation uses, so the comparison in the caller fails and prints the
// person's id.
Promoted PersonState(qint64 staffId)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM staff WHERE StaffID=?"), {Data::Id(staffId)}));
    if (rows.AfterLastRow()) return {-1, -1, -1, -1};
    return {rows.Column(QStringLiteral("StaffType")).IntegerValue(), rows.Column(QStringLiteral("XCIT")).IntegerValue(),
            rows.Column(QStringLiteral("Veteran")).IntegerValue(), rows.Column(QStringLiteral("Active")).IntegerValue()};
}

// One person stands for each case. Type 13 becomes 12, 12 becomes 1 with XCIT set, and 3 and 14
// keep their type but gain Veteran. The inactive person and the two default people must come
// through with Veteran and Active as they were.
TEST_F(SeasonPeopleTest, PromotingMovesEachTypeOnAndClearsTheSeason)
{
    // Gives the season's assignments non-zero or non-empty values, since a column that started at
    // its cleared value could not show that the promotion cleared it. Pname starts as a nickname
    // so that its replacement shows as well, and the apostrophe in the last name would end an SQL
    // string literal if the name were spliced in unescaped.
    auto person = [](qint64 type, qint64 active, const char* first) {
        return Make(ItemType::Staff, {{"StaffType", type}, {"Active", active}, {"XCIT", 0}, {"Veteran", 0},
                                      {"Firstname", first}, {"Lastname", "O'Neil"}, {"Pname", "Nick O."},
                                      {"Dept1ID", 3}, {"UnitID", 2}, {"BunkID", 4}, {"DayChoice", "Mon"},
                                      {"ContractIn", 1}, {"TimeOffPlanID", 6}});
    };
    // The last three people are all type 1 and differ only in why the promotion must pass over
    // them: one is inactive, one is a unit's default and one is the camp-wide default. The first
    // names also serve as search text further down.
    const qint64 junior = person(13, 1, "Ann"), senior = person(12, 1, "Ben"), leader = person(3, 1, "Cid"),
                 camper = person(14, 1, "Dee"), inactive = person(1, 0, "Eve"), unitDefault = person(1, 1, "Fay"),
                 dbDefault = person(1, 1, "Gus");
    // A person becomes a default in two separate places, a unit's DefaultStaffID and a parameter
    // row of the db table. Each is set for a different person, so overlooking either one fails its
    // own row of the expected table.
    Make(ItemType::Unit, {{"DefaultStaffID", unitDefault}});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName='DefaultStaff'"),
                                 {QString::number(dbDefault)}));
    const qint64 act = Make(ItemType::Act);
    // The senior gets two skill rows for the same activity, one with only a Permission and one
    // with only a Level. Exactly one may be left afterwards, which tells deleting the permission
    // apart from deleting all of the person's skills.
    Make(ItemType::Skill, {{"StaffID", senior}, {"ActID", act}, {"Permission", 1}});
    Make(ItemType::Skill, {{"StaffID", senior}, {"ActID", act}, {"Level", 2}});
    Make(ItemType::Skill, {{"StaffID", camper}, {"ActID", act}, {"Permission", 1}});
    // Picks the inactive person's row by first name, as text with every column TableText gives, so
    // a change to a column outside Promoted is noticed too.
    const QStringList untouchedBefore = TableText(QStringLiteral("staff")).filter(QStringLiteral("Eve"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really promote Staff?"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Complete: Promote active Staff"), 1, kIconNote);
        EXPECT_TRUE(Maintenance::PromoteStaff());
    }
    // The member order is StaffType, XCIT, Veteran, Active. The senior's {1, 1, 0, 0} therefore
    // reads: now type 1, XCIT set, not a veteran, inactive until the next season.
    const std::pair<qint64, Promoted> expected[] = {
        {junior, {12, 0, 0, 0}}, {senior, {1, 1, 0, 0}},      {leader, {3, 0, 1, 0}},
        {camper, {14, 0, 1, 0}}, {unitDefault, {1, 0, 0, 1}}, {dbDefault, {1, 0, 0, 1}},
    };
    for (const auto& [id, want] : expected) {
        const Promoted got = PersonState(id);
        EXPECT_EQ(got.StaffType, want.StaffType) << id;
        EXPECT_EQ(got.XCIT, want.XCIT) << id;
        EXPECT_EQ(got.Veteran, want.Veteran) << id;
        EXPECT_EQ(got.Active, want.Active) << id;
    }
    // The four are junior, senior, leader and camper. The two default people drop out because they
    // are still active, and the inactive person is excluded by id.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active=0 AND Dept1ID=0 AND UnitID=0 AND BunkID=0 "
                                   "AND DayChoice='' AND ContractIn=0 AND TimeOffPlanID=0 AND StaffID<>?"),
                    {Data::Id(inactive)}),
              4);
    EXPECT_EQ(TableText(QStringLiteral("staff")).filter(QStringLiteral("Eve")), untouchedBefore);
    // The stored nickname must have been replaced by what MakePName builds from the first and last
    // name with an empty third argument. Calling the same function here keeps the test independent
    // of the format.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=? AND Pname=?"),
                    {Data::Id(junior), Data::MakePName(QStringLiteral("Ann"), QStringLiteral("O'Neil"), QString())}),
              1);
    // The senior trainee's permission goes, the skill stays; others' permissions stay.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill WHERE StaffID=?"), {Data::Id(senior)}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill WHERE StaffID=?"), {Data::Id(camper)}), 1);
    EXPECT_EQ(BulkLines(), QStringList{QStringLiteral("Promote Staff")});
}

// A camp twice the size is promoted with the same statements: the people go
// in one update whatever their number on a camp.
TEST_F(SeasonPeopleTest, PromotingTwiceAsManyPeopleTakesNoMoreStatements)
{
    // Runs one promotion and returns the number of round trips it took. The counter is read
    // directly around the call, so neither seeding nor the reset below is counted.
    const auto promote = [] {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really promote Staff?"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Complete: Promote active Staff"), 1, kIconNote);
        const quint64 start = Data::DB->RoundTrips();
        EXPECT_TRUE(Maintenance::PromoteStaff());
        const quint64 trips = Data::DB->RoundTrips() - start;
        // Makes everybody active again so that the next run has the same people to promote. Type 3
        // is not changed by a promotion, so the repeated run does the same work as the one before.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Active=1, Seq=Seq+1")));
        return trips;
    };
    std::vector<quint64> trips;
    // The loop tops the camp up instead of filling it anew: the 600 people of the first pass are
    // active again after the reset, so the second pass adds only what is missing to reach 1200.
    for (const int people : {600, 1200}) {
        while (Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0")) < people)
            Make(ItemType::Staff, {{"StaffType", 3}, {"Active", 1}, {"Firstname", "Kim"}, {"Lastname", "Lee"}});
        // This result is thrown away on purpose. Preparing a statement costs round trips of its
        // own, and counting them would make the two sizes differ for a reason that has nothing to
        // do with the number of people.
        promote();  // the statements of this many people prepared
        trips.push_back(promote());
    }
    // Equality is the point, not a limit: one extra statement per person, or per batch of people,
    // would make the second number larger.
    EXPECT_EQ(trips[0], trips[1]);
}

// Cancel at the first progress report of each long operation: nothing changed.
TEST_F(SeasonPeopleTest, CancelRollsEveryLongOperationBack)
{
    const qint64 act = Make(ItemType::Act);
    // The trainee and the camper give all four operations something to change: both are active for
    // the promotion, the trainee has a permission to lose, and the camper holds the ticket of the
    // temporary event.
    const qint64 trainee = Make(ItemType::Staff, {{"StaffType", 12}, {"Active", 1}});
    const qint64 camper = Make(ItemType::Staff, {{"StaffType", 14}, {"Active", 1}});
    Make(ItemType::Skill, {{"StaffID", trainee}, {"ActID", act}, {"Permission", 1}});
    const qint64 temp = Make(ItemType::Event, {{"TempEvent", 1}});
    Make(ItemType::Ctkt, {{"EventID", temp}, {"CamperStaffID", camper}});
    const QStringList tables{QStringLiteral("staff"), QStringLiteral("skill"), QStringLiteral("event"),
                             QStringLiteral("ctkt")};
    // Joins the rows of all four tables into one list, so a single comparison covers them and a
    // change in any of them fails it.
    auto snapshot = [&tables] {
        QStringList all;
        for (const QString& table : tables) all << TableText(table);
        return all;
    };
    const QStringList before = snapshot();
    // The question is null for the chosen people because that call is expected to ask nothing. It
    // returns a number instead of a bool, so the wrapper maps a negative result, the sign of a run
    // that did not go through, to false.
    const std::pair<const char*, std::function<bool()>> runs[] = {
        {"Really promote Staff?", [] { return Maintenance::PromoteStaff(); }},
        {"Really delete all Temporary Events?", [] { return Maintenance::DeleteTemporaryEvents(); }},
        {"Really delete all Campers?", [] { return Maintenance::DeleteAllCampers(); }},
        {nullptr, [&] { return Maintenance::DeleteChosenPeople({trainee, camper}, true) >= 0; }},
    };
    // All four runs share the one snapshot taken before the loop. That works only because each
    // cancelled run must leave the data as it was, so a leak in one run also shows up in those
    // after it.
    for (const auto& [question, run] : runs) {
        auto display = std::make_shared<CancellingDisplay>(1);
        const ScopedDisplay scoped(display);
        ScopedPrompter prompter;
        if (question) prompter->Expect(QLatin1String(question), 1);
        EXPECT_FALSE(run()) << (question ? question : "chosen people");
        // Exactly one report means the run stopped at the cancelled one. A second would show that
        // it went on working after Cancel.
        EXPECT_EQ(display->Reports(), 1);
        EXPECT_EQ(snapshot(), before);
        // The log must roll back as well, otherwise it would tell of changes that never took
        // place.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    }
}

// Covers both directions of a chain between events, and one row in each table that can name an
// event. Rows of the regular events must survive.
TEST_F(SeasonPeopleTest, DeletingTemporaryEventsLeavesNoRowNamingThem)
{
    const qint64 camper = Make(ItemType::Staff, {{"StaffType", 14}});
    const qint64 staff = Make(ItemType::Staff, {{"StaffType", 1}});
    const qint64 temp = Make(ItemType::Event, {{"TempEvent", 1}});
    const qint64 regularAfter = Make(ItemType::Event);
    // A temporary event that points at a regular one. Deleting it must leave the regular event's
    // row exactly as it was, since the link is stored only on the side that goes.
    const qint64 tempBefore = Make(ItemType::Event, {{"TempEvent", 1}, {"ChainEventID", regularAfter}});
    // The opposite direction: a regular event that points at a temporary one. It has to stay, but
    // its ChainEventID must become 0 or it would name an event that no longer exists.
    const qint64 regular = Make(ItemType::Event, {{"ChainEventID", temp}});
    Make(ItemType::Btkt, {{"EventID", temp}, {"BunkID", 1}});
    Make(ItemType::Stkt, {{"EventID", temp}, {"StaffID", staff}});
    Make(ItemType::Ctkt, {{"EventID", temp}, {"CamperStaffID", camper}});
    Make(ItemType::Ctkt, {{"EventID", regular}, {"CamperStaffID", camper}});
    const qint64 request = Make(ItemType::Request, {{"EventID", temp}, {"CamperStaffID", camper}});
    Make(ItemType::GoWith, {{"RequestID", request}, {"EventID", temp}, {"CamperStaffID", staff}});
    Make(ItemType::MissingPerson, {{"StaffID", camper}, {"EventID", temp}});
    Make(ItemType::SignupUnit, {{"EventID", temp}, {"UnitID", 1}});
    for (qint64 type : {ItemType::LiveCheck, ItemType::MedPrep, ItemType::MealPrep}) Make(type, {{"EventID", temp}});
    // The pattern is tied to the start of the row and to the separator after the key. Event 2
    // therefore does not also match 12 or 20, nor a 2 in a later column.
    const QStringList afterRow = TableText(QStringLiteral("event")).filter(QRegularExpression(
        QStringLiteral("^%1\\|").arg(regularAfter)));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete all Temporary Events?"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Complete: Deleted all Temporary Events"), 1, kIconNote);
        EXPECT_TRUE(Maintenance::DeleteTemporaryEvents());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID IN (?,?)"),
                    {Data::Id(temp), Data::Id(tempBefore)}),
              0);
    // Count is used here to read a single value: the column is the link itself, so 0 means that
    // the chain was cleared.
    EXPECT_EQ(Count(QStringLiteral("SELECT ChainEventID FROM event WHERE EventID=?"), {Data::Id(regular)}), 0);
    EXPECT_EQ(TableText(QStringLiteral("event")).filter(QRegularExpression(QStringLiteral("^%1\\|").arg(regularAfter))),
              afterRow);
    // A row whose EventID was merely set to 0 would count as an orphan here too, so the rows
    // naming a temporary event have to be deleted, not blanked.
    for (const char* table : {"btkt", "stkt", "ctkt", "request", "gowith", "missingperson", "signupunit", "livecheck",
                              "medprep", "mealprep"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EventID NOT IN (SELECT EventID FROM event)")
                            .arg(QLatin1String(table))),
                  0)
            << table;
    // The camper had a ticket for each kind of event. The one for the regular event must be left,
    // which catches a deletion that goes by camper instead of by event.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=?"), {Data::Id(regular)}), 1);
    EXPECT_EQ(BulkLines(), QStringList{QStringLiteral("Delete all Temporary Events")});
}

// The ids of the three people SeedCamp makes, so that a test can name the one who should remain.
struct CampRows {
    qint64 Staff = 0, Trainee = 0, Camper = 0;
};

// Builds a small camp in which the trainee and the camper are to go and the staff member is to
// stay. Several tables hold a row for each side, so a deletion that takes too much shows up as
// clearly as one that takes too little.
CampRows SeedCamp()
{
    CampRows rows;
    const qint64 act = Make(ItemType::Act);
    const qint64 event = Make(ItemType::Event);
    rows.Staff = Make(ItemType::Staff, {{"StaffType", 1}});
    rows.Trainee = Make(ItemType::Staff, {{"StaffType", 12}});
    rows.Camper = Make(ItemType::Staff, {{"StaffType", 14}});
    Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", rows.Staff}});
    Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", rows.Trainee}});
    Make(ItemType::Skill, {{"StaffID", rows.Trainee}, {"ActID", act}, {"Level", 1}});
    Make(ItemType::Skill, {{"StaffID", rows.Staff}, {"ActID", act}, {"Level", 3}});
    Make(ItemType::OutOfCamp, {{"StaffID", rows.Trainee}});
    Make(ItemType::SlackMsg, {{"SentToStaffID", rows.Trainee}});
    Make(ItemType::Medication, {{"StaffID", rows.Trainee}});
    Make(ItemType::MissingPerson, {{"StaffID", rows.Camper}});
    Make(ItemType::Ctkt, {{"EventID", event}, {"CamperStaffID", rows.Camper}});
    const qint64 request = Make(ItemType::Request, {{"EventID", event}, {"CamperStaffID", rows.Camper}});
    // The go-with names the trainee while its request belongs to the camper, so this row is tied
    // to two people who both go.
    Make(ItemType::GoWith, {{"RequestID", request}, {"EventID", event}, {"CamperStaffID", rows.Trainee}});
    Make(ItemType::Skill, {{"StaffID", rows.Camper}, {"ActID", act}, {"Permission", 1}});
    // One unit names both a person who goes and one who stays. The row must survive with only its
    // leader cleared, so it can be neither deleted nor left alone.
    Make(ItemType::Unit, {{"LeaderStaffID", rows.Trainee}, {"DefaultStaffID", rows.Staff}});
    Make(ItemType::Dept, {{"HeadStaffID", rows.Staff}});
    return rows;
}

TEST_F(SeasonPeopleTest, DeletingAllCampersLeavesNoRowNamingThem)
{
    const CampRows rows = SeedCamp();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete all Campers?"), 1, kIconCaution);
        prompter->Expect(QStringLiteral("Complete: Delete all Campers"), 1, kIconNote);
        EXPECT_TRUE(Maintenance::DeleteAllCampers());
    }
    // Only the type 1 person is left: deleting all campers takes the type 12 trainee along with
    // the type 14 camper.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff")), 1);
    // Each pair is a table and the column in which it names a person. The test for <>0 lets a
    // cleared reference pass, as for the unit's leader, where the row itself stays.
    for (const auto& [table, column] :
         {std::pair{"stkt", "StaffID"}, {"ctkt", "CamperStaffID"}, {"request", "CamperStaffID"},
          {"gowith", "CamperStaffID"}, {"skill", "StaffID"}, {"outofcamp", "StaffID"}, {"slackmsg", "SentToStaffID"},
          {"medication", "StaffID"}, {"missingperson", "StaffID"}, {"unit", "LeaderStaffID"}, {"dept", "HeadStaffID"}})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2<>0 AND %2 NOT IN (SELECT StaffID FROM staff)")
                            .arg(QLatin1String(table), QLatin1String(column))),
                  0)
            << table;
    // The staff member keeps the staff ticket, the skill, the department and the unit's default.
    for (const char* table : {"stkt", "skill", "dept", "unit"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 1) << table;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM unit WHERE DefaultStaffID=?"), {Data::Id(rows.Staff)}), 1);
    EXPECT_EQ(BulkLines(), QStringList{QStringLiteral("Delete all Campers")});
}

TEST_F(SeasonPeopleTest, AFailureWhileDeletingAllCampersChangesNothing)
{
    SeedCamp();
    const QStringList tables{QStringLiteral("staff"), QStringLiteral("ctkt"), QStringLiteral("request"),
                             QStringLiteral("medication"), QStringLiteral("unit")};
    QStringList before;
    for (const QString& table : tables) before << TableText(table);
    {
        // The trigger makes the server refuse the deletion of staff rows. The other tables are
        // compared as well, so work done on them before that point must be undone too.
        const SeasonFailingTrigger trigger(QStringLiteral("BEFORE DELETE"), QStringLiteral("staff"));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete all Campers?"), 1);
        // Only the start of the message is fixed here, so the test does not depend on the wording
        // of the error that follows it.
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_FALSE(Maintenance::DeleteAllCampers());
    }
    QStringList after;
    for (const QString& table : tables) after << TableText(table);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(BulkLines().isEmpty());
}

// Another user's camper import holds its job: deleting all campers is
// refused plainly, not with the server's deadlock text, and deletes nothing.
TEST_F(SeasonPeopleTest, DeletingAllCampersWhileAnImportRunsIsRefusedPlainly)
{
    SeedCamp();
    const QStringList before = TableText(QStringLiteral("staff"));
    // The lock has to be taken on a second connection. Named locks belong to a session, and a
    // session that asks again for a lock it already holds simply gets it, so nothing would be
    // refused.
    auto other = TestDB::OpenSecondConnection();
    other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(Data::kCamperImportJob)});
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete all Campers?"), 1);
        prompter->Expect(QStringLiteral("Camper Import is being run by another user."));
        EXPECT_FALSE(Maintenance::DeleteAllCampers());
    }
    EXPECT_EQ(TableText(QStringLiteral("staff")), before);
    EXPECT_TRUE(BulkLines().isEmpty());
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(Data::kCamperImportJob)});
}

// Runs three deletions in turn: one with a person refused beforehand, one where the obstacle
// appears only after the check, and one of a camper without a closing message.
TEST_F(SeasonPeopleTest, ChosenPeopleAreRefusedFirstThenDeletedTogether)
{
    const qint64 first = Make(ItemType::Staff, {{"StaffType", 1}, {"Firstname", "Ann"}, {"Lastname", "Able"}});
    const qint64 withMeds = Make(ItemType::Staff, {{"StaffType", 1}, {"Firstname", "Bob"}, {"Lastname", "Baker"}});
    const qint64 last = Make(ItemType::Staff, {{"StaffType", 1}, {"Firstname", "Cy"}, {"Lastname", "Cole"}});
    Make(ItemType::Medication, {{"StaffID", withMeds}});
    Make(ItemType::Stkt, {{"EventID", Make(ItemType::Event)}, {"StaffID", last}});
    // Without this privilege a person with medications may not be deleted, which is what turns the
    // second of the three people into a refusal.
    Data::MedicalPriv = false;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot delete"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Deleted 2 Staff"), 1, kIconNote);
        // The result counts the people deleted, not those chosen: three go in, one is refused, 2
        // comes back. The refusal does not stop the other two.
        EXPECT_EQ(Maintenance::DeleteChosenPeople({first, withMeds, last}, true), 2);
        ASSERT_FALSE(prompter->Seen().empty());
        EXPECT_TRUE(prompter->Seen()[0].Message.contains(QStringLiteral("Baker"))) << prompter->Seen()[0].Message.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(withMeds)}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
    // The journal rows of the person deletions, each open to undo.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE FN=106 AND ItemType=? AND AllowUndo<>0"),
                    {Data::Id(ItemType::Staff)}),
              2);
    // The one staff ticket belonged to the third person. Its removal is journalled in its own
    // right, next to the two rows for the people.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE FN=106 AND ItemType=?"), {Data::Id(ItemType::Stkt)}),
              1);
    // A person who has medications by the time of the deletion is skipped.
    const qint64 laterMeds = Make(ItemType::Staff, {{"StaffType", 1}});
    const qint64 other = Make(ItemType::Staff, {{"StaffType", 1}});
    // The hook adds the medication after the refusals have been worked out. No refusal is expected
    // in the prompter below, so only a second check at the time of the write can keep this person.
    Data::SetBeforeDecidedWriteHook([laterMeds](const QString&) {
        TestDB::InsertRecord(ItemType::Medication, {{"StaffID", laterMeds}});
    });
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Deleted 1 Staff"), 1, kIconNote);
        EXPECT_EQ(Maintenance::DeleteChosenPeople({laterMeds, other}, true), 1);
    }
    // The hook is global and would otherwise run during the next deletion as well, adding another
    // medication.
    Data::SetBeforeDecidedWriteHook(nullptr);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(laterMeds)}), 1);
    // Campers: no count is told.
    const qint64 camper = Make(ItemType::Staff, {{"StaffType", 14}});
    {
        ScopedPrompter prompter;
        EXPECT_EQ(Maintenance::DeleteChosenPeople({camper}, false), 1);
    }
}

// The refusals are told while the job holds its lock: another workstation
// that starts Delete People meanwhile takes it, and this run, finding it
// taken after the message, deletes nobody and says so.
TEST_F(SeasonPeopleTest, ChosenPeopleAreNotDeletedWhenAnotherUserTookTheJobDuringARefusal)
{
    const qint64 kept = Make(ItemType::Staff, {{"StaffType", 1}, {"Firstname", "Bob"}, {"Lastname", "Baker"}});
    const qint64 other = Make(ItemType::Staff, {{"StaffType", 1}});
    Make(ItemType::Medication, {{"StaffID", kept}});
    Data::MedicalPriv = false;
    // Plays the other user. It needs its own session, because the named lock has to be held by
    // someone other than the run under test.
    auto workstation = TestDB::OpenSecondConnection();
    const QString lockName = Data::JobLockName(QStringLiteral("Delete People"));
    {
        ScopedPrompter prompter;
        // The callback runs while the refusal is on screen. GET_LOCK with a timeout of 0 does not
        // wait, so the result 1 shows that the lock was free at that moment and now belongs to the
        // workstation.
        prompter->ExpectPrefix(QStringLiteral("You cannot delete"), 1, kIconStop).WhileShown([&](const MessageRequest&) {
            ASSERT_EQ(workstation->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lockName}).Column(0).IntegerValue(), 1);
        });
        prompter->Expect(QStringLiteral("Delete People is being run by another user."), 1, kIconStop);
        // -1 stands for a run that did not take place, as distinct from 0 people deleted. The
        // second person could have been deleted, so the assertion on that row below shows that the
        // whole run was given up.
        EXPECT_EQ(Maintenance::DeleteChosenPeople({kept, other}, true), -1);
    }
    workstation->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lockName});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(other)}), 1);
}

// The cached ratings of every event; the cache is no transactional table, so
// a rolled-back run needs them again.
void SeedRatings()
{
    // Empties the table first, so the function can be called again on rows that are partly or
    // wholly still there. The events must exist already, because the ratings are made from the
    // event table.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM %1.evq").arg(TestDB::DatabaseName()));
    TestDB::AdminExecute(QStringLiteral("INSERT INTO %1.evq (EventID, EvQuality, Info) SELECT EventID, 1, 'x' FROM "
                                        "%1.event")
                             .arg(TestDB::DatabaseName()));
}

// The chosen people of a camp where they share rows: go-withs on each other's
// requests, one department headed by one and assisted by another, a unit
// that names two of them. Their order is not the order of their keys.
QList<qint64> SeedSharedRows()
{
    const qint64 act = Make(ItemType::Act, {{"Name", "Canoe"}});
    const qint64 ev1 = Make(ItemType::Event, {{"ActID", act}});
    const qint64 ev2 = Make(ItemType::Event, {{"ActID", act}});
    const qint64 ev3 = Make(ItemType::Event);
    auto person = [](qint64 type, const char* first, const char* pname) {
        return Make(ItemType::Staff, {{"StaffType", type}, {"Firstname", first}, {"Lastname", "Ode"}, {"Pname", pname}});
    };
    const qint64 a = person(14, "Ann", "Ann O."), b = person(14, "Ben", "Ben O."), c = person(1, "Cy", "Cy O."),
                 kept = person(1, "Dee", "Dee O.");
    Make(ItemType::Ctkt, {{"EventID", ev1}, {"CamperStaffID", a}});
    Make(ItemType::Ctkt, {{"EventID", ev1}, {"CamperStaffID", b}});
    Make(ItemType::Ctkt, {{"EventID", ev2}, {"CamperStaffID", b}});
    Make(ItemType::Stkt, {{"EventID", ev1}, {"StaffID", c}});
    Make(ItemType::Stkt, {{"EventID", ev3}, {"StaffID", kept}});
    SeedRatings();
    const qint64 ra = Make(ItemType::Request, {{"EventID", ev1}, {"CamperStaffID", a}});
    const qint64 rb = Make(ItemType::Request, {{"EventID", ev2}, {"CamperStaffID", b}});
    // The first request has go-withs for b, for its own camper a and for kept; the second has them
    // for a and c. Some rows can thus be reached both through the request and through the partner,
    // and each must be removed and journalled just once.
    for (const auto& [request, partner] : {std::pair{ra, b}, {ra, a}, {ra, kept}, {rb, a}, {rb, c}})
        Make(ItemType::GoWith, {{"RequestID", request}, {"EventID", request == ra ? ev1 : ev2},
                                {"CamperStaffID", partner}});
    Make(ItemType::Skill, {{"StaffID", a}, {"ActID", act}, {"Level", 2}});
    Make(ItemType::Skill, {{"StaffID", b}, {"ActID", act}, {"Permission", 1}});
    Make(ItemType::Skill, {{"StaffID", kept}, {"ActID", act}, {"Level", 1}});
    Make(ItemType::Medication, {{"StaffID", b}});
    Make(ItemType::MissingPerson, {{"StaffID", a}, {"EventID", ev1}});
    Make(ItemType::OutOfCamp, {{"StaffID", c}});
    Make(ItemType::SlackMsg, {{"SentToStaffID", a}});
    Make(ItemType::Dept, {{"Name", "Lake"}, {"HeadStaffID", a}, {"AsstHeadStaffID", b}});
    // The same person fills both posts of this department, and the unit Oaks below names one
    // person twice. Clearing both columns together must give the same result as deleting that
    // person alone.
    Make(ItemType::Dept, {{"Name", "Arts"}, {"HeadStaffID", c}, {"AsstHeadStaffID", c}});
    Make(ItemType::Unit, {{"Name", "Pines"}, {"LeaderStaffID", b}, {"DefaultStaffID", kept}});
    Make(ItemType::Unit, {{"Name", "Oaks"}, {"AsstLeaderStaffID", c}, {"DefaultStaffID", a}, {"LeaderStaffID", a}});
    // An id with no staff row behind it: kept was the last person made, and 1000 is added to that
    // key.
    const qint64 gone = kept + 1000;
    // The second camper comes before the first, and the missing id sits in the middle, so the
    // people after it must still be handled.
    return {b, a, gone, c};
}

// A checksum of each table the deletion of people touches, over what a
// second run can reproduce: the journal without its keys and times, the
// stamps of the rows the deletion writes without their time.
QMap<QString, QString> TableChecksums(QMap<QString, QStringList>& texts)
{
    QMap<QString, QString> sums;
    // The journal keeps row contents as text, with the time stamp inside. Cutting the stamp out
    // there keeps two runs at different moments comparable.
    const QRegularExpression updateDate(QStringLiteral("\"UpdateDate\":\"[^\"]*\""));
    for (const char* table : {"staff", "medication", "missingperson", "outofcamp", "gowith", "request", "slackmsg",
                              "ctkt", "stkt", "skill", "dept", "unit", "evq", "log"}) {
        const QString name = QLatin1String(table);
        QString sql = QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(name);
        // LogID is left out of the columns because a rollback does not hand used auto-increment
        // values back, so the second run gets other keys. It still sets the order, so the sequence
        // of the journal rows is compared too.
        if (name == QLatin1String("log"))
            sql = QStringLiteral("SELECT FN, ItemType, RecordID, AllowUndo, UserID, LogInfo, JournalBI FROM log ORDER BY LogID");
        else if (name == QLatin1String("dept") || name == QLatin1String("unit"))
            sql = QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(name);
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, sql));
        QStringList lines;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < static_cast<int>(rows.Columns().size()); ++i) {
                const QString column = rows.Columns()[size_t(i)].Name;
                // The stamp is dropped everywhere but in staff. The surviving person should not be
                // written at all, so there a changed stamp is a real difference.
                if (column == QLatin1String("UpdateDate") && name != QLatin1String("staff")) continue;
                cells << rows.Column(i).StringValue().replace(updateDate, QString());
            }
            lines << cells.join(QLatin1Char('|'));
        }
        texts[name] = lines;
        // MD5 serves only as a short fingerprint for comparing rows.
        sums[name] = QString::fromLatin1(
            QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex());
    }
    return sums;
}

// Uses the deletion of single people as the measure for the joint one. Both start from the same
// rows, and afterwards every table has to match, the journal and its order included.
TEST_F(SeasonPeopleTest, ChosenPeopleLeaveTheRowsOfDeletingThemOneByOne)
{
    const QList<qint64> chosen = SeedSharedRows();
    QMap<QString, QStringList> before, oneByOne, together;
    const QMap<QString, QString> start = TableChecksums(before);

    // The reference: each person deleted in turn, then rolled back.
    QMap<QString, QString> reference;
    {
        // The outer transaction is never committed, so the deletions inside it are undone at the
        // end of the block. The checksums must be taken before that, while the deletions can still
        // be seen on this connection.
        Data::Transaction outer;
        ASSERT_FALSE(outer.Failed());
        ScopedPrompter prompter;
        // Only the third entry, the id without a row, may report failure.
        for (const qint64 staffId : chosen) EXPECT_EQ(People::DeletePerson(staffId), staffId != chosen[2]);
        reference = TableChecksums(oneByOne);
    }
    SeedRatings();
    QMap<QString, QStringList> restored;
    // A precondition for the comparison: if the rollback and the new ratings did not bring back
    // the starting rows, the second run would be measured against the wrong reference. Hence
    // ASSERT, which ends the test here.
    ASSERT_EQ(TableChecksums(restored), start);

    {
        ScopedPrompter prompter;
        // Four ids are passed and 3 are deleted; the missing one is passed over without ending the
        // run.
        EXPECT_EQ(Maintenance::DeleteChosenPeople(chosen, false), 3);
    }
    const QMap<QString, QString> result = TableChecksums(together);
    for (auto it = reference.cbegin(); it != reference.cend(); ++it)
        EXPECT_EQ(result.value(it.key()), it.value())
            << it.key().toStdString() << "\none by one:\n"
            << oneByOne.value(it.key()).join('\n').toStdString() << "\ntogether:\n"
            << together.value(it.key()).join('\n').toStdString();
    // Something happened at all: the journal holds a row for every row removed or changed.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff")), 1);
    // Two runs that both did nothing would also agree, so these last checks require a journal of
    // some length and a changed dept table.
    EXPECT_GT(together.value(QStringLiteral("log")).size(), 20);
    EXPECT_NE(result.value(QStringLiteral("dept")), start.value(QStringLiteral("dept")));
}

}  // namespace
