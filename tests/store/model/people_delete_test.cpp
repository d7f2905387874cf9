// Deleting a person with every row that belongs to the person.

#include "model/Events.h"
#include "model/People.h"
#include "model/people_fixture.h"

#include <QRegularExpression>

#include <map>

namespace {

using namespace PeopleFixture;

// Every table a person's deletion touches, with its key.
const std::pair<const char*, const char*> kTables[] = {
    {"staff", "StaffID"},   {"medication", "MedID"},  {"missingperson", "MPID"}, {"outofcamp", "ID"},
    {"gowith", "GoWithID"}, {"request", "RequestID"}, {"slackmsg", "MessageID"}, {"ctkt", "CtktID"},
    {"stkt", "StktID"},     {"skill", "SkillID"},     {"dept", "DeptID"},        {"unit", "UnitID"},
};

std::map<QString, QStringList> Snapshot()
{
    std::map<QString, QStringList> tables;
    for (const auto& [table, key] : kTables) tables[table] = TableImages(table, key);
    return tables;
}

class DeletePerson : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
        Data::CurrentUserID = 4;
        Data::UpdatePriv = true;
        Data::MedicalPriv = true;
        Data::UnitWord = "Village";
        dept_ = Make(ItemType::Dept, {{"Name", "Water"}});
        const qint64 act = Make(ItemType::Act, {{"Name", "Swim"}});
        const qint64 etype = Make(ItemType::EType, {{"Name", "Reg"}});
        const qint64 actLoc = Make(ItemType::ActLoc, {{"ActID", act}, {"Name", "Lake"}});
        const qint64 period = Make(ItemType::Period, {{"Name", "Morning"}});
        event_ = Make(ItemType::Event,
                      {{"ActID", act}, {"ETypeID", etype}, {"ActLocID", actLoc}, {"PeriodID", period}, {"DayOfCamp", 2}});
        act_ = act;
        other_ = Make(ItemType::Staff, {{"Firstname", "Ola"}, {"Lastname", "Other"}, {"StaffType", 14}, {"Pname", "O.Other"}});
    }

    // A person with a row in every table that depends on a person.
    qint64 FullPerson()
    {
        const qint64 p = Make(ItemType::Staff, {{"Firstname", "Cy"}, {"Lastname", "Doe"}, {"StaffType", 1},
                                                {"Pname", "C.Doe"}, {"Dept1ID", dept_}});
        Make(ItemType::Medication, {{"StaffID", p}, {"Medication", "enciphered"}});
        Make(ItemType::MissingPerson, {{"StaffID", p}, {"EventID", event_}});
        Make(ItemType::OutOfCamp, {{"StaffID", p}});
        // The person goes with another camper's request ...
        const qint64 otherRequest = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", other_}});
        Make(ItemType::GoWith, {{"RequestID", otherRequest}, {"CamperStaffID", p}, {"EventID", event_}});
        // ... and has a request of the own that another camper goes with.
        const qint64 own = Make(ItemType::Request, {{"EventID", event_}, {"CamperStaffID", p}});
        Make(ItemType::GoWith, {{"RequestID", own}, {"CamperStaffID", other_}, {"EventID", event_}});
        Make(ItemType::SlackMsg, {{"SentToStaffID", p}});
        Make(ItemType::SlackMsg, {{"SentToStaffID", other_}});
        Make(ItemType::Ctkt, {{"EventID", event_}, {"CamperStaffID", p}});
        Make(ItemType::Stkt, {{"EventID", event_}, {"StaffID", p}});
        Make(ItemType::Skill, {{"StaffID", p}, {"ActID", act_}});
        Make(ItemType::Skill, {{"StaffID", other_}, {"ActID", act_}});
        EXPECT_TRUE(Data::SQLExecute("UPDATE dept SET HeadStaffID=?, Seq=Seq+1 WHERE DeptID=?", {p, dept_}));
        Make(ItemType::Unit, {{"Name", "Seniors"}, {"LeaderStaffID", p}, {"DefaultStaffID", other_}});
        return p;
    }

    qint64 dept_ = 0, event_ = 0, act_ = 0, other_ = 0;
};

TEST_F(DeletePerson, EverythingGoesJournalledInOrderAndCanBeUndone)
{
    const qint64 p = FullPerson();
    const auto before = Snapshot();
    // A cached quality of the event is dropped.
    ASSERT_TRUE(Data::SQLExecute("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'ok')", {event_}));

    EXPECT_TRUE(People::DeletePerson(p));

    const char* const personColumns[][2] = {{"staff", "StaffID"},          {"medication", "StaffID"},
                                            {"missingperson", "StaffID"},  {"outofcamp", "StaffID"},
                                            {"gowith", "CamperStaffID"},   {"request", "CamperStaffID"},
                                            {"slackmsg", "SentToStaffID"}, {"ctkt", "CamperStaffID"},
                                            {"stkt", "StaffID"},           {"skill", "StaffID"}};
    for (const auto& [table, column] : personColumns)
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column), {p}), 0) << table;
    // The go-with row of the person's own request went too; the other camper keeps the own rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM gowith"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM request WHERE CamperStaffID=?", {other_}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM slackmsg WHERE SentToStaffID=?", {other_}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM skill WHERE StaffID=?", {other_}), 1);
    EXPECT_EQ(Count("SELECT HeadStaffID FROM dept WHERE DeptID=?", {dept_}), 0);
    EXPECT_EQ(Count("SELECT LeaderStaffID FROM unit"), 0);
    EXPECT_EQ(Count("SELECT DefaultStaffID FROM unit"), other_);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM evq"), 0);

    const QString event = "SwimReg Lake";
    const struct {
        qint64 fn, itemType;
        QString text;
    } expected[] = {
        {kLogDelete, ItemType::Medication, "Medication Deleted"},
        {kLogDelete, ItemType::MissingPerson, "Missing Person Record"},
        {kLogDelete, ItemType::OutOfCamp, "Out of Camp Record"},
        {kLogDelete, ItemType::GoWith, "Cy Doe Deleted GoWith for " + event},
        {kLogDelete, ItemType::GoWith, " Deleted GoWith Ola Other ()"},
        {kLogDelete, ItemType::Request, "Cy Doe Removed request for " + event},
        {kLogDelete, ItemType::SlackMsg, "Removed slack message for Cy Doe"},
        {kLogDelete, ItemType::Ctkt, "Removed Camper C.Doe from Event " + event},
        {kLogDelete, ItemType::Stkt, "Removed Staff C.Doe from Event " + event},
        {kLogDelete, ItemType::Skill, "Cy Doe Deleted Skill/Qualification Swim"},
        {kLogUpdate, ItemType::Dept, "Updated Department Water; Cy Doe Deleted, no longer head; "},
        {kLogUpdate, ItemType::Unit, "Updated Village Seniors; Cy Doe Deleted, no longer leader; "},
        {kLogDelete, ItemType::Staff, "Cy Doe Deleted"},
    };
    const auto log = LogRows();
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].FN, expected[i].fn) << i;
        EXPECT_EQ(log[i].ItemType, expected[i].itemType) << i;
        EXPECT_EQ(log[i].Info, expected[i].text) << i;
        EXPECT_EQ(log[i].AllowUndo, 1);
        EXPECT_EQ(log[i].UserID, 4);
        EXPECT_FALSE(log[i].Image.isEmpty()) << i;
    }
    EXPECT_EQ(log.back().RecordID, p);

    // The journal holds every row as it was: undoing it from the last entry back
    // restores the database exactly, but for Seq, which moves on.
    for (auto it = log.rbegin(); it != log.rend(); ++it) ASSERT_TRUE(UndoLogEntry(it->LogID)) << it->Info.toStdString();
    const auto after = Snapshot();
    for (const auto& [table, images] : before)
        EXPECT_EQ(PeopleFixture::WithoutSeq(after.at(table)), PeopleFixture::WithoutSeq(images)) << table.toStdString();
    EXPECT_EQ(Count("SELECT HeadStaffID FROM dept WHERE DeptID=?", {dept_}), p);
    EXPECT_EQ(Count("SELECT LeaderStaffID FROM unit"), p);
}

// A deletion as it comes out: every table (the stamps of the rows that stay
// left out, they take the time of the deletion) and the journal rows of each
// item type in their order.
struct Result {
    std::map<QString, QStringList> Tables;
    std::map<qint64, QStringList> Journal;
    quint64 Trips = 0;
};

Result Outcome(quint64 trips)
{
    static const QRegularExpression stamp(QStringLiteral("\"UpdateDate\":\"[^\"]*\""));
    Result result;
    result.Trips = trips;
    result.Tables = Snapshot();
    result.Tables["evq"] = TableImages("evq", "EventID");
    for (auto& [table, images] : result.Tables)
        for (QString& image : images) image.replace(stamp, QString());
    for (const LogRow& row : LogRows())
        result.Journal[row.ItemType] << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                            .arg(row.FN)
                                            .arg(row.RecordID)
                                            .arg(row.AllowUndo)
                                            .arg(row.UserID)
                                            .arg(row.Info, row.Image);
    return result;
}

// Every event's quality cached afresh (the cache keeps no transaction).
void CacheQualities()
{
    ASSERT_TRUE(Data::SQLExecute("DELETE FROM evq"));
    ASSERT_TRUE(Data::SQLExecute("INSERT INTO evq (EventID, EvQuality, Info) SELECT EventID, 1, 'ok' FROM event"));
}

// Tickets go per table with exactly the rows and journal of removing them one
// at a time through the event operations, in a fixed number of statements.
TEST_F(DeletePerson, TicketsGoPerTableAsOneAtATimeWouldRemoveThem)
{
    // A person with the rows of every kind and tickets on many events: events
    // with their own name, a continued one, and a ticket whose event is gone.
    auto busyPerson = [this](int events) {
        const qint64 p = FullPerson();
        for (int i = 0; i < events; ++i) {
            Data::ColumnValues values = {{"ActID", act_}, {"DayOfCamp", i}};
            if (i % 3 == 1) values.push_back({"Custom", QStringLiteral("Trip %1").arg(i)});
            if (i % 4 == 2) values.push_back({"ChainEventID", event_});
            const qint64 event = Make(ItemType::Event, values);
            Make(ItemType::Ctkt, {{"EventID", event}, {"CamperStaffID", p}, {"Choice", 1 + i % 3}});
            Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", p}, {"Level", 1 + i % 2}});
        }
        // An event with the person's staff ticket alone, one with the camper ticket alone.
        const qint64 staffOnly = Make(ItemType::Event, {{"ActID", act_}, {"DayOfCamp", 20}});
        const qint64 campersOnly = Make(ItemType::Event, {{"ActID", act_}, {"DayOfCamp", 21}});
        Make(ItemType::Stkt, {{"EventID", staffOnly}, {"StaffID", p}});
        Make(ItemType::Ctkt, {{"EventID", campersOnly}, {"CamperStaffID", p}});
        Make(ItemType::Ctkt, {{"EventID", event_ + 100000}, {"CamperStaffID", p}});
        Make(ItemType::Stkt, {{"EventID", event_ + 100001}, {"StaffID", p}});
        return p;
    };
    const qint64 few = busyPerson(1);
    const qint64 many = busyPerson(12);

    std::vector<quint64> trips;
    for (const qint64 p : {few, many}) {
        SCOPED_TRACE(p == few ? "few tickets" : "many tickets");
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM log"));
        const auto before = Snapshot();

        // One ticket at a time through the event operations, then the rest of
        // the person: seen inside the transaction, then rolled back.
        Result oneByOne;
        CacheQualities();
        {
            Data::Transaction transaction;
            const quint64 start = RoundTrips();
            Data::RowSet tickets = Select("SELECT CtktID FROM ctkt WHERE CamperStaffID=? ORDER BY CtktID", {p});
            for (; !tickets.AfterLastRow(); tickets.MoveNext())
                Events::RemoveCamperTicket(tickets.Column(0).IntegerValue(), false);
            tickets = Select("SELECT StktID FROM stkt WHERE StaffID=? ORDER BY StktID", {p});
            for (; !tickets.AfterLastRow(); tickets.MoveNext())
                Events::DeleteStaffTicket(tickets.Column(0).IntegerValue());
            ASSERT_TRUE(People::DeletePerson(p));
            oneByOne = Outcome(RoundTrips() - start);
        }
        ASSERT_EQ(Snapshot(), before);
        ASSERT_TRUE(LogRows().empty());

        CacheQualities();
        const quint64 start = RoundTrips();
        ASSERT_TRUE(People::DeletePerson(p));
        const Result perTable = Outcome(RoundTrips() - start);

        EXPECT_EQ(perTable.Tables, oneByOne.Tables);
        EXPECT_EQ(perTable.Journal, oneByOne.Journal);
        // The first event's ticket, the new ones and the one whose event is gone.
        EXPECT_EQ(perTable.Journal.at(ItemType::Ctkt).size(), p == few ? 4 : 15);
        EXPECT_LT(perTable.Trips, oneByOne.Trips);
        trips.push_back(perTable.Trips);
    }
    EXPECT_EQ(trips[0], trips[1]) << "the statements do not grow with the tickets";
}

// A person gone already is nothing to do: a caller's transaction goes on.
TEST_F(DeletePerson, APersonGoneAlreadyLeavesTheCallersTransactionWhole)
{
    const qint64 kept = Make(ItemType::Staff, {{"Firstname", "Kay"}, {"Lastname", "Kept"}});
    const qint64 gone = Make(ItemType::Staff, {{"Firstname", "Al"}, {"Lastname", "Gone"}});
    ASSERT_TRUE(Data::SQLExecute("DELETE FROM staff WHERE StaffID=?", {gone}));
    {
        Data::Transaction outer;
        ASSERT_TRUE(People::DeletePerson(kept));
        EXPECT_FALSE(People::DeletePerson(gone));
        EXPECT_FALSE(outer.Failed());
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM staff WHERE StaffID=?", {kept}), 0);
    EXPECT_EQ(LogRows().size(), 1u);
}

TEST_F(DeletePerson, APersonWithoutRowsLeavesOneEntry)
{
    const qint64 p = Make(ItemType::Staff, {{"Firstname", "Al"}, {"Lastname", "Alone"}, {"StaffType", 6}});
    EXPECT_TRUE(People::DeletePerson(p));
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Info, "Al Alone Deleted");
    EXPECT_EQ(log[0].ItemType, ItemType::Staff);
    EXPECT_EQ(log[0].RecordID, p);
    // Already gone: nothing to do, and it says so.
    EXPECT_FALSE(People::DeletePerson(p));
    EXPECT_EQ(LogRows().size(), 1u);
}

TEST_F(DeletePerson, RefusalsChangeNothing)
{
    const qint64 p = FullPerson();
    const auto before = Snapshot();
    const struct Case {
        const char* what;
        bool update, medical;
        qint64 userDept;
        QString message;
    } cases[] = {
        {"no update right", false, true, 0, "You cannot delete Cy Doe because you are not authorized to make changes."},
        {"medications without the medical right", true, false, 0,
         "You cannot delete Cy Doe because there are medications and you are not authorized to change medications."},
        {"staff tickets outside the user's department", true, true, dept_ + 100,
         "You cannot delete Cy Doe because the person is scheduled and is not in your department."},
    };
    for (const Case& c : cases) {
        Data::UpdatePriv = c.update;
        Data::MedicalPriv = c.medical;
        Data::UserDeptID = c.userDept;
        ScopedPrompter prompter;
        prompter->Expect(c.message, 1, kIconStop);
        EXPECT_FALSE(People::DeletePerson(p)) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_TRUE(LogRows().empty()) << c.what;
    }
    // Inside the department the same user may delete.
    Data::UserDeptID = dept_;
    EXPECT_TRUE(People::DeletePerson(p));
}

TEST_F(DeletePerson, AFailureHalfWayLeavesEverything)
{
    const qint64 p = FullPerson();
    const auto before = Snapshot();
    // The server refuses the deletion of the skills, late in the work.
    TestDB::AdminExecute("CREATE TRIGGER refuse_skill BEFORE DELETE ON skill FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
    bool deleted = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        deleted = People::DeletePerson(p);
    }
    TestDB::AdminExecute("DROP TRIGGER refuse_skill");
    EXPECT_FALSE(deleted);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(LogRows().empty());
}

}  // namespace
