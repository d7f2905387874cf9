// The event editor's ticket rows: fixed-width names, the save plan, and the
// load / add / change / remove / restore rules of the bunk, staff and camper rows.

#include "events/TicketRows.h"
#include "model/People.h"
#include "model/people_fixture.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace PeopleFixture;
using Events::TicketSaveStep;
using Events::TicketWrite;

// Rows seeded without a database, as if loaded.
template <typename Rows>
struct Seeded : Rows {
    using Rows::Append;
};

// Builds a row as a load leaves it, with a key and no marks. UpdateBy 3 differs from the user
// numbers the tests set as current, so a row stamped by an edit can be told from an untouched one.
Events::BtktRecord StoredBunk(qint64 key, qint64 bunkId, const QString& name)
{
    Events::BtktRecord row;
    row.BtktID = key;
    row.BunkID = bunkId;
    row.UpdateBy = 3;
    row.SetName(name);
    return row;
}

// A row that still has this time was not stamped by an edit.
const QDateTime kStamp(QDate(2025, 7, 1), QTime(9, 30));

// Moves a table out of the way for one scope, so that its queries fail.
class TableAway {
public:
    explicit TableAway(const char* table) : table_(QString::fromLatin1(table))
    {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table_));
    }
    // Being in a destructor, the rename back also happens when a failed ASSERT leaves the scope
    // early; otherwise the later tests would find the table missing.
    ~TableAway() { TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table_)); }

private:
    QString table_;
};

// ---------------------------------------------------------------- names

TEST(TicketRowNames, KeepTheWholeTextAndNothingElse)
{
    // This letter takes two bytes in UTF-8. Fourteen letters a and this one are 15 characters but
    // 16 bytes, so a name cut by bytes and one cut by characters would come out differently near
    // that size.
    const QString e = QString::fromUtf8("\xC3\xA9");
    struct Case {
        const char* kind;
        QString text;
        QString stored;
    } cases[] = {
        {"bunk", "Pines", "Pines"},
        {"bunk", "Sixteen bytes!!!", "Sixteen bytes!!!"},
        {"bunk", QString(14, 'a') + e, QString(14, 'a') + e},
        {"staff", "Al", "Al"},
        {"staff", QString(32, 's') + "tail", QString(32, 's') + "tail"},
        {"camper", "Maximilian-Alexander Worthington (Oaks)", "Maximilian-Alexander Worthington (Oaks)"},
        {"camper", "", ""},
    };
    for (const Case& c : cases) {
        QString got;
        // The comparison goes through QByteArray because two const char pointers would be compared
        // by address, not by text.
        if (QByteArray(c.kind) == "bunk") {
            Events::BtktRecord row;
            row.SetName("A much longer old name");  // nothing of it may remain
            row.SetName(c.text);
            got = row.GetName();
        } else if (QByteArray(c.kind) == "staff") {
            Events::StktRecord row;
            row.SetName("A much longer old name than the new one");
            row.SetName(c.text);
            got = row.GetName();
        } else {
            Events::CtktRecord row;
            row.SetName("A much longer old name than the new one");
            row.SetName(c.text);
            got = row.GetName();
        }
        EXPECT_EQ(got, c.stored) << c.kind << " " << c.text.toStdString();
    }
}

TEST(TicketRowNames, RecordsAreCopiedWhole)
{
    Events::StktRecord a;
    a.SetName("Original");
    a.OutsideDept = true;
    Events::StktRecord b = a;
    // Renaming the copy must not reach the original, so the name belongs to each record and is not
    // shared.
    b.SetName("Copy");
    EXPECT_EQ(a.GetName(), "Original");
    EXPECT_EQ(b.GetName(), "Copy");
    EXPECT_TRUE(b.DeptLocked());
    b.OutsideDept = false;
    EXPECT_FALSE(b.DeptLocked());
}

// ---------------------------------------------------------------- save plan

// One row in each state the save tells apart.
class SavePlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::CurrentUserID = 5;
        auto noName = [](qint64) { return QStringLiteral("New"); };
        rows.Append(StoredBunk(11, 1, "Untouched"), kStamp);                // 0: left alone
        rows.Append(StoredBunk(12, 2, "Changed"), kStamp);                  // 1: update
        rows[1].Modified = true;
        rows.Append(StoredBunk(13, 3, "Removed"), kStamp);                  // 2: remove 13
        rows.Append(StoredBunk(14, 4, "Deleted only"), kStamp);             // 3: marked without Modified
        // Remove sets both marks, so this state is made by hand. The plan goes by Modified first
        // and therefore leaves the row out.
        rows[3].Deleted = true;
        ASSERT_EQ(rows.Add(5, noName), 4);                                   // 4: insert
        ASSERT_EQ(rows.Add(6, noName), 5);                                   // 5: added, then removed
        // Row 2 has key 13 and row 5 has none, so the same call leads to a delete for one and to
        // nothing for the other.
        EXPECT_EQ(rows.Remove({2, 5}), 2);
    }
    void TearDown() override { Data::ResetGlobals(); }
    Seeded<Events::BunkTicketRows> rows;
};

TEST_F(SavePlan, WritesOnlyModifiedRowsAndNothingForRowsNeverStored)
{
    // A step holds the row's index, the kind of write and the stored key, which is 0 for an
    // insert. Of the six rows, 0 and 3 lack Modified and 5 was removed before it had a key, so
    // three steps remain.
    const QList<TicketSaveStep> expected{
        {1, TicketWrite::Update, 12},
        {2, TicketWrite::Remove, 13},
        {4, TicketWrite::Insert, 0},
    };
    EXPECT_EQ(rows.SaveSteps(), expected);
    EXPECT_TRUE(Seeded<Events::BunkTicketRows>().SaveSteps().isEmpty());
}

TEST_F(SavePlan, ASecondSaveAfterTheStepsWereDoneSendsNothing)
{
    const QList<TicketSaveStep> steps = rows.SaveSteps();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(rows.Saved(steps[0]));
    EXPECT_TRUE(rows.Saved(steps[1]));
    // An insert needs the key the database gave, here 99; the row takes it over, so that a later
    // change updates that ticket instead of inserting another.
    EXPECT_TRUE(rows.Saved(steps[2], 99));
    EXPECT_TRUE(rows.SaveSteps().isEmpty());
    EXPECT_EQ(rows[4].BtktID, 99);
    EXPECT_FALSE(rows[4].Modified);
    // The removed row stays in the pane, marked, without the key it lost.
    EXPECT_EQ(rows.Last(), 5);
    EXPECT_TRUE(rows[2].Deleted);
    // Without the old key, the row now looks like one that was added and then removed, and the
    // plan passes it over.
    EXPECT_EQ(rows[2].BtktID, 0);
    // Done twice, or with a step of another row, changes nothing.
    EXPECT_FALSE(rows.Saved(steps[1]));
    // The key 11 is right, but row 0 was not waiting to be saved, so a matching key alone is not
    // enough.
    EXPECT_FALSE(rows.Saved({0, TicketWrite::Update, 11}));
    EXPECT_FALSE(rows.Saved({42, TicketWrite::Update, 0}));
}

TEST_F(SavePlan, AnInsertWithoutANewKeyStaysToBeInserted)
{
    const TicketSaveStep insert{4, TicketWrite::Insert, 0};
    // Key 0 says that the insert gave no key. If the row were taken as saved, it would lose its
    // mark and its ticket would not be written by a later save.
    EXPECT_FALSE(rows.Saved(insert, 0));
    EXPECT_TRUE(rows.SaveSteps().contains(insert));
}

// ---------------------------------------------------------------- bunk rows in memory

TEST(BunkRows, AddingKeepsOneRowPerBunkWhateverItsMarks)
{
    Data::CurrentUserID = 8;
    Seeded<Events::BunkTicketRows> rows;
    rows.Append(StoredBunk(21, 1, "Oaks"), kStamp);
    rows.Append(StoredBunk(22, 2, "Pines"), kStamp);
    rows.Remove({1});
    int asked = 0;
    // The counter shows that the duplicate check comes before the name lookup: after two refused
    // adds it is still 0.
    auto nameOf = [&](qint64 id) {
        ++asked;
        return QStringLiteral("Bunk %1 with a long name").arg(id);
    };
    EXPECT_EQ(rows.Add(1, nameOf), -1);
    EXPECT_EQ(rows.Add(2, nameOf), -1);  // marked for removal: still held
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rows.Last(), 1);
    EXPECT_TRUE(rows[1].Deleted);

    // Taken just before the add, so that the new row's time can be held between this moment and
    // now without fixing the clock.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_EQ(rows.Add(7, nameOf), 2);
    const Events::BtktRecord& added = rows[2];
    EXPECT_EQ(added.BtktID, 0);
    EXPECT_EQ(added.BunkID, 7);
    EXPECT_EQ(added.GetName(), "Bunk 7 with a long name");  // whole
    EXPECT_TRUE(added.Modified);
    EXPECT_FALSE(added.Deleted);
    EXPECT_EQ(added.UpdateBy, 8);
    EXPECT_GE(rows.Updated(2), before);
    EXPECT_LE(rows.Updated(2), QDateTime::currentDateTime());
    EXPECT_EQ(rows.Find(7), 2);
    EXPECT_EQ(rows.Find(3), -1);
    Data::ResetGlobals();
}

TEST(BunkRows, RemovalMarksWithoutStampingAndIgnoresRowsNotInUse)
{
    Data::CurrentUserID = 8;
    Seeded<Events::BunkTicketRows> rows;
    rows.Append(StoredBunk(21, 1, "Oaks"), kStamp);
    rows.Append(StoredBunk(22, 2, "Pines"), kStamp);
    EXPECT_EQ(rows.Remove({}), 0);
    EXPECT_TRUE(rows.SaveSteps().isEmpty());
    // Rows 0 and 1 exist, so -1 and 2 are passed over, and index 1 given twice counts once.
    EXPECT_EQ(rows.Remove({1, 1, -1, 2}), 1);
    EXPECT_FALSE(rows[0].Modified);
    EXPECT_TRUE(rows[1].Modified);
    EXPECT_TRUE(rows[1].Deleted);
    EXPECT_EQ(rows[1].UpdateBy, 3);
    EXPECT_EQ(rows.Updated(1), kStamp);
    EXPECT_EQ(rows.Remove({1}), 1);  // already marked: stays marked
    EXPECT_TRUE(rows[1].Deleted);
    // Reading past the last row throws, so a loop has to stop at Last(), which is -1 when there
    // are no rows.
    EXPECT_THROW(rows[2], std::out_of_range);
    Data::ResetGlobals();
}

// ---------------------------------------------------------------- with the database

// One event of an activity whose alternative-skill activity is another one,
// bunks, and people of both kinds.
class TicketRowsDB : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 7;
        // The alternative has to exist first, because Canoe refers to it by key. The link goes one
        // way: Sailing is given no alternative of its own.
        alt_ = Make(ItemType::Act, {{"Name", "Sailing"}});
        act_ = Make(ItemType::Act, {{"Name", "Canoe"}, {"AltSkillActID", alt_}});
        event_ = Make(ItemType::Event, {{"ActID", act_}, {"DayOfCamp", 2}});
        other_ = Make(ItemType::Event, {{"ActID", alt_}, {"DayOfCamp", 2}});
        // Oaks is made first but has the higher DisplayOrder, so the order of creation and the
        // display order disagree; the spaces around the name show whether a loader trims it.
        oaks_ = Make(ItemType::Bunk, {{"Name", "  Oaks "}, {"DisplayOrder", 2}});
        pines_ = Make(ItemType::Bunk, {{"Name", "Pines"}, {"DisplayOrder", 1}});
    }

    qint64 Person(const QString& first, const QString& last, const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{"Firstname", first}, {"Lastname", last}};
        values.insert(values.end(), more.begin(), more.end());
        return Make(ItemType::Staff, values);
    }
    void Skill(qint64 staffId, qint64 actId, qint64 level, qint64 interest)
    {
        Make(ItemType::Skill, {{"StaffID", staffId}, {"ActID", actId}, {"Level", level}, {"Interest", interest}});
    }
    // Adds a stored stamp, user 3 at kStamp, to the given columns. The current user in these tests
    // is 7 or 8, so an edited row shows a different number.
    qint64 Ticket(qint64 itemType, const Data::ColumnValues& values)
    {
        Data::ColumnValues stamped = values;
        stamped.emplace_back("UpdateBy", 3);
        stamped.emplace_back("UpdateDate", kStamp);
        return Make(itemType, stamped);
    }

    qint64 act_ = 0, alt_ = 0, event_ = 0, other_ = 0, oaks_ = 0, pines_ = 0;
};

TEST_F(TicketRowsDB, BunkRowsLoadInTheBunksDisplayOrder)
{
    const qint64 onOaks = Ticket(ItemType::Btkt, {{"EventID", event_}, {"BunkID", oaks_}});
    const qint64 onPines = Ticket(ItemType::Btkt, {{"EventID", event_}, {"BunkID", pines_}});
    Ticket(ItemType::Btkt, {{"EventID", other_}, {"BunkID", oaks_}});

    Events::BunkTicketRows rows;
    const qint64 gone = std::max(oaks_, pines_) + 1;  // a bunk of neither loaded row, whatever keys the server gave
    ASSERT_TRUE(rows.Add(gone, [](qint64) { return QStringLiteral("gone"); }) == 0);
    ASSERT_TRUE(rows.Load(event_));
    ASSERT_EQ(rows.Last(), 1);
    EXPECT_EQ(rows[0].BtktID, onPines);
    EXPECT_EQ(rows[0].GetName(), "Pines");
    EXPECT_EQ(rows[1].BtktID, onOaks);
    EXPECT_EQ(rows[1].BunkID, oaks_);
    EXPECT_EQ(rows[1].GetName(), "  Oaks ");  // as stored
    for (qint64 i = 0; i <= rows.Last(); ++i) {
        EXPECT_EQ(rows[i].UpdateBy, 3);
        EXPECT_FALSE(rows[i].Modified);
        EXPECT_FALSE(rows[i].Deleted);
        EXPECT_EQ(rows.Updated(i), kStamp);
    }
    EXPECT_EQ(rows.Find(gone), -1);  // a load replaces what the pane held

    Events::BunkTicketRows empty;
    // An event without tickets is a successful load with no rows; Last() is then -1, and false is
    // kept for a failed query.
    ASSERT_TRUE(empty.Load(other_ + 100));
    EXPECT_EQ(empty.Last(), -1);
}

TEST_F(TicketRowsDB, AFailedLoadLeavesTheRowsAsTheyWere)
{
    Ticket(ItemType::Btkt, {{"EventID", event_}, {"BunkID", oaks_}});
    // Ann stands for staff and camper alike. The bunk is needed because the camper rows are loaded
    // only for people who have one.
    const qint64 ann = Person("Ann", "Lee", {{"BunkID", oaks_}, {"StaffType", 14}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", ann}, {"Level", 1}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", ann}});
    Events::BunkTicketRows bunks;
    Events::StaffTicketRows staff;
    Events::CamperTicketRows campers;
    ASSERT_TRUE(bunks.Load(event_));
    ASSERT_TRUE(staff.Load(event_));
    ASSERT_TRUE(campers.Load(event_));
    // The marks serve as a sign of the old rows: a load that emptied the list first or read the
    // tickets anew would lose them.
    bunks.Remove({0});
    staff.Remove({0});
    campers.Remove({0});

    struct Case {
        const char* table;
        std::function<bool()> load;
        std::function<bool()> stillMarked;
    } cases[] = {
        {"btkt", [&] { return bunks.Load(event_); }, [&] { return bunks.Last() == 0 && bunks[0].Deleted; }},
        {"stkt", [&] { return staff.Load(event_); }, [&] { return staff.Last() == 0 && staff[0].Deleted; }},
        {"ctkt", [&] { return campers.Load(event_); }, [&] { return campers.Last() == 0 && campers[0].Deleted; }},
    };
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so each load fails on its own table and the others are
        // back in place.
        TableAway away(c.table);
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        EXPECT_FALSE(c.load()) << c.table;
        EXPECT_TRUE(c.stillMarked()) << c.table;
    }
}

TEST_F(TicketRowsDB, TheSkillPairPrefersTheAlternativeUnlessItIsLower)
{
    // Skill in the event's activity and in its alternative: the alternative
    // wins unless its level is lower.
    struct Case {
        const char* first;
        qint64 own, ownInterest, alt, altInterest;  // -1: no skill row
        qint64 level, interest;
    } cases[] = {
        {"Alt higher", 3, -1, 4, 1, 4, 1},
        {"Equal", 3, -1, 3, 1, 3, 1},
        {"Own higher", 3, 1, 2, -1, 3, 1},
        {"Own only", 2, 1, -1, 0, 2, 1},
        {"Neither", -1, 0, -1, 0, 0, 0},
        {"Zero levels", 0, 1, 0, -1, 0, -1},
    };
    std::vector<qint64> people;
    for (const Case& c : cases) {
        const qint64 id = Person(c.first, "Skill", {{"StaffType", 1}});
        // A value of -1 stands for a missing skill row, which is not the same as a row with level
        // 0. In the last case both rows have level 0; the alternative is not lower, so its
        // interest -1 is taken instead of the 1 of the event's own activity.
        if (c.own >= 0) Skill(id, act_, c.own, c.ownInterest);
        if (c.alt >= 0) Skill(id, alt_, c.alt, c.altInterest);
        Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", id}, {"Level", 1}});
        people.push_back(id);
    }
    Events::StaffTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    ASSERT_EQ(rows.Count(), qint64(std::size(cases)));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        const qint64 i = rows.Find(people[n]);
        ASSERT_GE(i, 0) << c.first;
        EXPECT_EQ(rows[i].SkillLevel, c.level) << c.first;
        EXPECT_EQ(rows[i].SkillInterest, c.interest) << c.first;
    }
}

TEST_F(TicketRowsDB, StaffRowsComeInLevelAndNameOrder)
{
    const qint64 dept = 4;
    // The department is put in Dept2ID for Zed and in Dept3ID for Amy, to show that a match in
    // either column frees the row.
    const qint64 zed = Person("Zed", "Adams", {{"StaffType", 1}, {"Dept2ID", dept}});
    const qint64 bo = Person("Robert", "Brown", {{"Nickname", "Bo"}, {"UseNickname", 1}, {"StaffType", 12}});
    const qint64 amy = Person("Amy", "Brown", {{"StaffType", 1}, {"Dept3ID", dept}});
    const qint64 gone = Person("Gone", "Away", {{"Active", 0}});
    const qint64 longName = Person("Bartholomew-Maximilian", "Featherstonehaugh", {{"StaffType", 1}});
    // Two skill rows for one activity (a qualification is a row of its own)
    // must not break the load.
    Skill(amy, act_, 0, 0);
    Skill(amy, act_, 2, -1);
    const qint64 zedTicket = Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", zed}, {"Level", 2}, {"Flagged", 1}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", bo}, {"Level", 1}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", amy}, {"Level", 1}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", gone}, {"Level", 1}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", longName}, {"Level", 3}});
    Ticket(ItemType::Stkt, {{"EventID", other_}, {"StaffID", amy}, {"Level", 1}});

    Data::UserDeptID = dept;
    Events::StaffTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    ASSERT_EQ(rows.Last(), 3);
    QStringList names;
    for (qint64 i = 0; i <= rows.Last(); ++i) names << rows[i].GetName();
    // Level comes first: Zed Adams, at level 2, follows both Browns at level 1. Bo is shown by the
    // nickname alone, and Gone is missing because that person is not active.
    EXPECT_EQ(names, (QStringList{"Amy Brown", "Bo", "Zed Adams", "Bartholomew-Maximilian Featherstonehaugh"}));
    // Amy has rows with level 0 and level 2 for this activity; the higher one counts and its
    // interest, -1, comes with it.
    EXPECT_EQ(rows[0].SkillLevel, 2);
    EXPECT_EQ(rows[0].SkillInterest, -1);
    EXPECT_EQ(rows[1].StaffType, 12);
    const Events::StktRecord& z = rows[2];
    EXPECT_EQ(z.StktID, zedTicket);
    EXPECT_EQ(z.Level, 2);
    EXPECT_EQ(z.Flagged, 1);
    EXPECT_EQ(z.UpdateBy, 3);
    EXPECT_EQ(rows.Updated(2), kStamp);
    // Under a department restriction only people of the user's department are free.
    EXPECT_FALSE(rows[0].DeptLocked());
    // Bo has no department, which under a restriction counts as outside it.
    EXPECT_TRUE(rows[1].DeptLocked());
    EXPECT_FALSE(rows[2].DeptLocked());
    EXPECT_TRUE(rows[3].DeptLocked());

    // With department 0 there is no restriction. The rows are loaded again because the lock is
    // kept in the row.
    Data::UserDeptID = 0;
    ASSERT_TRUE(rows.Load(event_));
    for (qint64 i = 0; i <= rows.Last(); ++i) EXPECT_FALSE(rows[i].OutsideDept) << i;
}

TEST_F(TicketRowsDB, AddedStaffTakeThePanesLevelAndFlagAndTheActivitysOwnSkill)
{
    const qint64 held = Person("Held", "Already", {{"StaffType", 1}});
    const qint64 kim = Person("Kim", "Park", {{"StaffType", 5}, {"Nickname", "KP"}, {"UseNickname", 1}});
    const qint64 lou = Person("Lou", "Ng", {{"StaffType", 1}});
    Skill(kim, act_, 2, 1);
    Skill(kim, alt_, 4, -1);  // the alternative is not consulted when adding
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", held}, {"Level", 1}});
    Data::UserDeptID = 9;  // a new row is never locked
    Events::StaffTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    rows.Remove({0});

    // A row marked for removal still holds its person, so a second row for the same person cannot
    // come about.
    EXPECT_EQ(rows.Add(held, event_, 2, true), -1);
    EXPECT_EQ(rows.Add(lou + kim + 1000, event_, 2, true), -1);  // no such person
    // An add that finds nobody leaves no half-filled row behind, as the unchanged last index
    // shows.
    EXPECT_EQ(rows.Last(), 0);

    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_EQ(rows.Add(kim, event_, 0, true), 1);
    ASSERT_EQ(rows.Add(lou, event_, 3, false), 2);
    const Events::StktRecord& k = rows[1];
    EXPECT_EQ(k.StktID, 0);
    EXPECT_EQ(k.StaffID, kim);
    EXPECT_EQ(k.GetName(), "KP");
    EXPECT_EQ(k.StaffType, 5);
    EXPECT_EQ(k.Level, 1);  // no level chosen
    EXPECT_EQ(k.Flagged, 1);
    // The event's own activity gives 2 and interest 1. A load would prefer the alternative for the
    // same person and show 4 and -1, so the numbers can change once the ticket is saved and loaded
    // again.
    EXPECT_EQ(k.SkillLevel, 2);
    EXPECT_EQ(k.SkillInterest, 1);
    EXPECT_TRUE(k.Modified);
    EXPECT_FALSE(k.Deleted);
    EXPECT_FALSE(k.OutsideDept);
    EXPECT_EQ(k.UpdateBy, 7);
    EXPECT_GE(rows.Updated(1), before);
    EXPECT_EQ(rows[2].Level, 3);
    EXPECT_EQ(rows[2].Flagged, 0);
    EXPECT_EQ(rows[2].SkillLevel, 0);
}

TEST_F(TicketRowsDB, StaffEditsPassOverRowsOutsideTheUsersDepartment)
{
    const qint64 inside = Person("In", "Side", {{"Dept1ID", 4}});
    const qint64 outside = Person("Out", "Side", {{"Dept1ID", 5}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", inside}, {"Level", 1}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", outside}, {"Level", 1}});
    Data::UserDeptID = 4;
    Events::StaffTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    const qint64 in = rows.Find(inside), out = rows.Find(outside);
    ASSERT_TRUE(rows[out].DeptLocked());

    const QDateTime before = QDateTime::currentDateTime();
    // The locked row is last in the list, but the result is the last row that was changed, so it
    // is the index of the other one.
    EXPECT_EQ(rows.ApplyToRows({in, out}, 3, true), in);
    EXPECT_EQ(rows[in].Level, 3);
    EXPECT_EQ(rows[in].Flagged, 1);
    EXPECT_TRUE(rows[in].Modified);
    EXPECT_EQ(rows[in].UpdateBy, 7);
    EXPECT_GE(rows.Updated(in), before);
    EXPECT_EQ(rows[out].Level, 1);
    EXPECT_FALSE(rows[out].Modified);
    EXPECT_EQ(rows.Updated(out), kStamp);
    // With nothing changed the result is -1, which is no valid index.
    EXPECT_EQ(rows.ApplyToRows({out}, 3, true), -1);

    // No level chosen keeps the level; the flag is always written.
    EXPECT_TRUE(rows.Apply(in, 0, false));
    EXPECT_EQ(rows[in].Level, 3);
    EXPECT_EQ(rows[in].Flagged, 0);
    EXPECT_FALSE(rows.Apply(5, 1, false));

    EXPECT_EQ(rows.Remove({out}), 0);
    EXPECT_FALSE(rows[out].Deleted);
    EXPECT_EQ(rows.Remove({in, out}), 1);
    EXPECT_TRUE(rows[in].Deleted);
    EXPECT_FALSE(rows[out].Modified);
}

TEST_F(TicketRowsDB, RestoringStaffBringsBackTheStoredTicket)
{
    const qint64 kept = Person("Kept", "Row");
    const qint64 lost = Person("Lost", "Row");
    const qint64 fresh = Person("Fresh", "Row");
    const qint64 keptTicket =
        Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", kept}, {"Level", 2}, {"Flagged", 1}});
    const qint64 lostTicket = Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", lost}, {"Level", 1}});
    Events::StaffTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    const qint64 k = rows.Find(kept), l = rows.Find(lost);
    // The user changes after the load, so the edit is stamped with 8 and the restored 3 must come
    // from the stored ticket.
    Data::CurrentUserID = 8;
    rows.Apply(k, 3, false);
    rows.Remove({k, l});
    const qint64 f = rows.Add(fresh, event_, 1, false);
    // The ticket is deleted behind the rows' back, so row l still has a key that no longer exists.
    ASSERT_TRUE(Data::SQLExecute("DELETE FROM stkt WHERE StktID=?", {lostTicket}));
    // A copy, not a reference, because a reference would follow the row and compare it with itself
    // afterwards.
    const Events::StktRecord lostBefore = rows[l];
    const QDateTime lostStamp = rows.Updated(l);

    // A missing ticket is not a failure: the call returns true and goes on with the other rows.
    // False is kept for a query that fails, as the next test shows.
    ASSERT_TRUE(rows.Restore({k, l, f}));
    EXPECT_EQ(rows[k].StktID, keptTicket);
    EXPECT_EQ(rows[k].Level, 2);
    EXPECT_EQ(rows[k].Flagged, 1);
    EXPECT_EQ(rows[k].UpdateBy, 3);
    EXPECT_EQ(rows.Updated(k), kStamp);
    EXPECT_FALSE(rows[k].Modified);
    EXPECT_FALSE(rows[k].Deleted);
    // A ticket deleted meanwhile leaves its row as it was.
    EXPECT_TRUE(rows[l].Deleted);
    EXPECT_EQ(rows[l].UpdateBy, lostBefore.UpdateBy);
    EXPECT_EQ(rows.Updated(l), lostStamp);
    // A row added in the editor is marked for removal and stays in the pane;
    // the save stores nothing for it.
    EXPECT_EQ(rows.Last(), 2);
    EXPECT_TRUE(rows[f].Deleted);
    EXPECT_TRUE(rows[f].Modified);
    // Row k matches its stored ticket again and row f has no key, so the plan keeps the one step
    // for row l, with the old key.
    const QList<TicketSaveStep> expected{{l, TicketWrite::Remove, lostTicket}};
    EXPECT_EQ(rows.SaveSteps(), expected);
}

TEST_F(TicketRowsDB, AFailedRestoreChangesNothing)
{
    const qint64 one = Person("One", "Row");
    const qint64 camper = Person("Cam", "Per", {{"BunkID", oaks_}, {"StaffType", 14}});
    Ticket(ItemType::Stkt, {{"EventID", event_}, {"StaffID", one}, {"Level", 1}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", camper}, {"Choice", 2}});
    Events::StaffTicketRows staff;
    Events::CamperTicketRows campers;
    ASSERT_TRUE(staff.Load(event_));
    ASSERT_TRUE(campers.Load(event_));
    staff.Remove({0});
    campers.Remove({0});
    // Neither added row has a stored ticket, so a restore that works would mark them for removal.
    // They are there to show whether a failed call stops before touching them.
    const qint64 newStaff = staff.Add(Person("New", "Staff"), event_, 1, false);
    const qint64 newCamper = campers.Add(Person("New", "Camper", {{"BunkID", oaks_}, {"StaffType", 14}}), 1, false, false);
    {
        TableAway away("stkt");
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        EXPECT_FALSE(staff.Restore({0, newStaff}));
    }
    {
        TableAway away("ctkt");
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        EXPECT_FALSE(campers.Restore({0, newCamper}));
    }
    EXPECT_TRUE(staff[0].Deleted);
    // The new row is still unmarked, so a failed read of the stored tickets ends the call before
    // the other rows are changed.
    EXPECT_FALSE(staff[newStaff].Deleted);
    EXPECT_TRUE(campers[0].Deleted);
    EXPECT_FALSE(campers[newCamper].Deleted);
}

TEST_F(TicketRowsDB, CamperRowsLoadActivePeopleWithABunk)
{
    const qint64 ann = Person("Ann", "Lee", {{"BunkID", oaks_}, {"StaffType", 14}});
    const qint64 cy = Person("Cy", "Abel", {{"BunkID", pines_}, {"StaffType", 14}});
    // The next two are left out of the pane, one for want of a bunk and the other as inactive,
    // although both have tickets on the event.
    const qint64 noBunk = Person("No", "Bunk", {{"StaffType", 14}});
    const qint64 gone = Person("Gone", "Home", {{"BunkID", oaks_}, {"StaffType", 14}, {"Active", 0}});
    const qint64 longName = Person("Alexandra-Josephine", "Whitfield", {{"BunkID", pines_}, {"StaffType", 14}});
    const qint64 annTicket = Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", ann}, {"Choice", 3},
                                                      {"Hidden", 1}, {"NoShow", 1}, {"AutoSched", 90}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", cy}, {"Choice", 1}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", noBunk}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", gone}});
    Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", longName}});
    Ticket(ItemType::Ctkt, {{"EventID", other_}, {"CamperStaffID", ann}});

    Events::CamperTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    QStringList names;
    // The last names Abel, Lee and Whitfield come out in order, while neither the first names nor
    // the bunks do.
    for (qint64 i = 0; i <= rows.Last(); ++i) names << rows[i].GetName();
    // The bunk's name is trimmed; a long name is kept whole.
    EXPECT_EQ(names, (QStringList{"Cy Abel (Pines)", "Ann Lee (Oaks)", "Alexandra-Josephine Whitfield (Pines)"}));
    const Events::CtktRecord& a = rows[1];
    EXPECT_EQ(a.CtktID, annTicket);
    EXPECT_EQ(a.CamperStaffID, ann);
    EXPECT_EQ(a.Choice, 3);
    EXPECT_TRUE(a.Hidden);
    EXPECT_TRUE(a.NoShow);
    EXPECT_EQ(a.AutoSched, 90);
    EXPECT_EQ(a.UpdateBy, 3);
    EXPECT_FALSE(a.Modified);
    EXPECT_FALSE(a.Deleted);
    EXPECT_EQ(rows.Updated(1), kStamp);
    EXPECT_FALSE(rows[0].Hidden);
}

TEST_F(TicketRowsDB, CamperEditsMarkStampAndRestore)
{
    const qint64 ann = Person("Ann", "Lee", {{"BunkID", oaks_}, {"StaffType", 14}});
    const qint64 bea = Person("Bea", "Fox", {{"BunkID", pines_}, {"StaffType", 14}, {"Nickname", "B"},
                                             {"UseNickname", 1}});
    const qint64 annTicket =
        Ticket(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", ann}, {"Choice", 2}, {"NoShow", 1}});
    Events::CamperTicketRows rows;
    ASSERT_TRUE(rows.Load(event_));
    Data::CurrentUserID = 8;

    EXPECT_EQ(rows.Add(ann, 3, true, true), -1);
    const QDateTime before = QDateTime::currentDateTime();
    // Choice 0 means none was picked, and a new row then takes 1, as a staff row does with its
    // level.
    ASSERT_EQ(rows.Add(bea, 0, true, false), 1);
    const Events::CtktRecord& b = rows[1];
    // The name is compared with what PersonName gives, so the pane follows the shared rule for
    // nicknames; the check below rules out that both are empty.
    EXPECT_EQ(b.GetName(), People::PersonName(bea, false, false));
    EXPECT_FALSE(b.GetName().isEmpty());
    EXPECT_EQ(b.Choice, 1);
    EXPECT_TRUE(b.Hidden);
    EXPECT_FALSE(b.NoShow);
    EXPECT_EQ(b.AutoSched, 0);
    EXPECT_EQ(b.CtktID, 0);
    EXPECT_TRUE(b.Modified);
    EXPECT_EQ(b.UpdateBy, 8);
    EXPECT_GE(rows.Updated(1), before);

    // Update over both rows: the marks are written, the choice only when chosen.
    EXPECT_EQ(rows.ApplyToRows({0, 1}, 0, false, false), 1);
    // Row 0 keeps its stored choice 2 because 0 was passed, but its NoShow goes from true to
    // false: the marks have no value that means leave alone.
    EXPECT_EQ(rows[0].Choice, 2);
    EXPECT_FALSE(rows[0].NoShow);
    EXPECT_TRUE(rows[0].Modified);
    EXPECT_EQ(rows[0].UpdateBy, 8);
    EXPECT_GE(rows.Updated(0), before);
    EXPECT_FALSE(rows[1].Hidden);
    EXPECT_TRUE(rows.Apply(0, 3, false, true));
    EXPECT_EQ(rows[0].Choice, 3);

    EXPECT_EQ(rows.Remove({0, 1}), 2);
    EXPECT_TRUE(rows[0].Deleted);
    EXPECT_TRUE(rows[1].Deleted);
    EXPECT_EQ(rows.Add(bea, 1, false, false), -1);  // removed, not forgotten

    // The two rows go back in different ways: Ann's is read again from its ticket, and Bea's, with
    // no ticket, stays marked for removal.
    ASSERT_TRUE(rows.Restore({0, 1}));
    EXPECT_EQ(rows[0].Choice, 2);
    EXPECT_TRUE(rows[0].NoShow);
    EXPECT_EQ(rows[0].UpdateBy, 3);
    EXPECT_EQ(rows.Updated(0), kStamp);
    EXPECT_FALSE(rows[0].Modified);
    EXPECT_FALSE(rows[0].Deleted);
    EXPECT_TRUE(rows[1].Deleted);
    // Ann's row has nothing changed and Bea's has no key, so all the edits of this test leave
    // nothing to write.
    EXPECT_TRUE(rows.SaveSteps().isEmpty());
    EXPECT_EQ(rows[0].CtktID, annTicket);
}

}  // namespace
