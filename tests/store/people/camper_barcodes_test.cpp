// Camper barcodes: counting, assigning the missing ones and renumbering shared
// ones, each against the numbers the stored function gives row by row.

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/People.h"
#include "people/CamperBarcodes.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QSet>

#include <chrono>
#include <future>
#include <thread>

namespace {

using RecordTest::Count;
using RecordTest::Make;
using RecordTest::Select;

// The defaults describe an active camper who can be given a number, so a case row {0} reads as "a
// camper whose barcode is missing" and {4} as a camper holding 4.
struct Person {
    qint64 Barcode = 0;
    qint64 Type = 14;
    bool Active = true;
};

// The helpers form a snapshot and replay scheme. Rows() or Barcodes() records what the code under
// test produced, PutBack() restores the starting numbers, and RowByRow() then draws for the same
// rows through the stored function. The order matters: without the restore the id queries would
// find no missing or shared rows left to replay.
class CamperBarcodesTest : public RecordTest::EditorTest {
protected:
    qint64 Add(const Person& p)
    {
        return Make(ItemType::Staff, {{QStringLiteral("Barcode"), Data::Id(p.Barcode)},
                                      {QStringLiteral("StaffType"), Data::Id(p.Type)},
                                      {QStringLiteral("Active"), Data::Id(p.Active ? 1 : 0)},
                                      {QStringLiteral("Firstname"), QStringLiteral("Camper")}});
    }

    // StaffID -> (Barcode, Seq) of every row.
    static QMap<qint64, std::pair<qint64, qint64>> Rows()
    {
        QMap<qint64, std::pair<qint64, qint64>> rows;
        for (Data::RowSet r = Select(QStringLiteral("SELECT StaffID, Barcode, Seq FROM staff")); !r.AfterLastRow();
             r.MoveNext())
            rows.insert(r.Column(0).IntegerValue(), {r.Column(1).IntegerValue(), r.Column(2).IntegerValue()});
        return rows;
    }
    static QMap<qint64, qint64> Barcodes()
    {
        QMap<qint64, qint64> codes;
        const auto rows = Rows();
        for (auto it = rows.begin(); it != rows.end(); ++it) codes.insert(it.key(), it.value().first);
        return codes;
    }
    static void PutBack(const QMap<qint64, qint64>& codes)
    {
        // Seq goes up on each row here, even one whose number did not change. After a restore only
        // the barcodes can be compared with an earlier snapshot, not the full rows.
        for (auto it = codes.begin(); it != codes.end(); ++it)
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=?, Seq=Seq+1 WHERE StaffID=?"),
                                         {Data::Id(it.value()), Data::Id(it.key())}));
    }
    // The stored function's numbers, one row at a time, in the given order.
    static void RowByRow(const QString& idsSql)
    {
        // The ids are gathered before the first update because the updates change what the query
        // selects. With two rows sharing 4, renumbering the first would drop the second from the
        // result if it were asked again.
        QList<qint64> ids;
        for (Data::RowSet r = Select(idsSql); !r.AfterLastRow(); r.MoveNext()) ids << r.Column(0).IntegerValue();
        // One statement per row, so a number given to one row is already stored when the next is
        // drawn.
        for (qint64 id : ids)
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Barcode=GetNextBarcode(), Seq=Seq+1 WHERE StaffID=?"),
                                         {Data::Id(id)}));
    }
    static const QString& MissingIds()
    {
        // Type 10 is the lowest that counts, so {0, 10} is missing a number while {0, 5} is not.
        // The StaffID order settles who receives the lowest free number.
        static const QString sql = QStringLiteral(
            "SELECT StaffID FROM staff WHERE Active<>0 AND Barcode=0 AND StaffType>=10 ORDER BY StaffID");
        return sql;
    }
    static const QString& SharedIds()
    {
        // Each holder of a shared number is selected, the first one included, whatever its type or
        // Active flag. Barcode 0 is left out, or the rows without a number would form one large
        // group.
        static const QString sql = QStringLiteral(
            "SELECT StaffID FROM staff WHERE Barcode IN (SELECT Barcode FROM staff WHERE Barcode<>0 GROUP BY Barcode "
            "HAVING COUNT(*)>1) ORDER BY Barcode, StaffID");
        return sql;
    }
};

// Changed is the expected number of rows written, and so also of new journal rows; 0 stands for
// the outcome Nothing.
struct AssignCase {
    const char* Name;
    std::vector<Person> People;
    qint64 Changed;
};

TEST_F(CamperBarcodesTest, AssignGivesWhatTheStoredFunctionGivesRowByRow)
{
    // In the gaps case 3, 5 and 7 are taken, so the five rows at 0 receive 1, 2, 4, 6 and 8 in
    // StaffID order. In the staff case types 12, 13 and 10 qualify and 2 is taken, which leaves 1,
    // 3 and 4 for them.
    const std::vector<AssignCase> cases{
        {"1, 2, 4 used, one camper at 0", {{1}, {2}, {4}, {0}}, 1},
        {"gaps fill lowest first", {{0}, {3}, {0}, {7}, {0}, {5}, {0}, {0}}, 5},
        {"staff, inactive left out, trainees in",
         {{0, 3}, {0, 14, false}, {0, 12}, {0, 13}, {2, 1}, {0, 10}},
         3},
        {"only shared numbers in use", {{4}, {4}, {0}, {0}}, 2},
        {"nobody missing", {{1}, {2}, {0, 5}}, 0},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM staff")));
        for (const Person& p : c.People) Add(p);
        const auto before = Rows();
        // Taken after the rows are added and compared as a difference, since the log is not
        // emptied between cases.
        const qint64 logBefore = Count(QStringLiteral("SELECT COUNT(*) FROM log"));

        const CamperBarcodes::Result result = CamperBarcodes::AssignMissing();
        EXPECT_EQ(result.Changed, c.Changed);
        EXPECT_EQ(result.Outcome, c.Changed ? CamperBarcodes::BarcodeOutcome::Done : CamperBarcodes::BarcodeOutcome::Nothing);
        const auto after = Rows();
        // Seq moves on the rows written, and only there; one journal row each.
        for (auto it = before.begin(); it != before.end(); ++it) {
            const bool changed = after.value(it.key()).first != it.value().first;
            EXPECT_EQ(after.value(it.key()).second, it.value().second + (changed ? 1 : 0));
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")) - logBefore, c.Changed);
        EXPECT_EQ(CamperBarcodes::ReadStatus().Missing, 0);

        // Kept before PutBack() overwrites the table; this is the result the replay has to
        // reproduce.
        const QMap<qint64, qint64> ours = Barcodes();
        QMap<qint64, qint64> start;
        for (auto it = before.begin(); it != before.end(); ++it) start.insert(it.key(), it.value().first);
        PutBack(start);
        RowByRow(MissingIds());
        EXPECT_EQ(ours, Barcodes());
    }
    // The named case, spelled out.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM staff")));
    Add({1}), Add({2}), Add({4});
    const qint64 camper = Add({0});
    CamperBarcodes::AssignMissing();
    EXPECT_EQ(Count(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Data::Id(camper)}), 3);
}

TEST_F(CamperBarcodesTest, StatusCountsMissingCampersAndSharedNumbers)
{
    Add({0, 3});          // staff: not counted
    Add({0, 14, false});  // inactive: not counted
    Add({0, 12});
    // This row holds 5 alone, so the first reading must report no shared number.
    Add({5, 1, false});
    CamperBarcodes::Status status = CamperBarcodes::ReadStatus();
    EXPECT_TRUE(status.MissingRead && status.DuplicatesRead);
    EXPECT_EQ(status.Missing, 1);
    EXPECT_FALSE(status.Duplicates);
    Add({5, 14});  // shares 5 with an inactive staff member
    status = CamperBarcodes::ReadStatus();
    EXPECT_TRUE(status.Duplicates);
}

// A group whose id list would pass the session's GROUP_CONCAT limit arrives
// whole; every row of it gets a new number and rows outside it keep theirs.
TEST_F(CamperBarcodesTest, FixRenumbersLargeGroupsOnlyAndAsRowByRow)
{
    // This row and the 1200 batch rows below share 9. With the three holders of 3 that makes 1201
    // + 3 = 1204 rows to renumber.
    const qint64 first = Add({9});
    std::vector<QVariantList> rows(1200, QVariantList{Data::Id(9), Data::Id(14), Data::Id(1)});
    ASSERT_TRUE(Batch::InsertRows(ItemType::Staff, {QStringLiteral("Barcode"), QStringLiteral("StaffType"),
                                                     QStringLiteral("Active")},
                                  rows));
    Add({3}), Add({3, 2, false}), Add({3, 14});  // three share 3
    Add({1}), Add({2}), Add({0, 3}), Add({11});   // untouched
    // Guards the premise of the test: each id counts its digits plus one separator. Ids 1 to 1201,
    // for example, would need 18 + 270 + 3600 + 1010 = 4898 characters, which is above 4096.
    ASSERT_GT(Count(QStringLiteral("SELECT SUM(LENGTH(StaffID)+1) FROM staff WHERE Barcode=9")), 4096);
    const auto before = Rows();
    // Must be read before the fix, because afterwards the same query finds no shared rows.
    const QSet<qint64> shared = [] {
        QSet<qint64> ids;
        for (Data::RowSet r = Select(SharedIds()); !r.AfterLastRow(); r.MoveNext()) ids << r.Column(0).IntegerValue();
        return ids;
    }();
    ASSERT_EQ(shared.size(), 1204);
    ASSERT_TRUE(shared.contains(first));

    const CamperBarcodes::Result result = CamperBarcodes::FixDuplicates();
    EXPECT_EQ(result.Outcome, CamperBarcodes::BarcodeOutcome::Done);
    EXPECT_EQ(result.Changed, 1204);
    const auto after = Rows();
    // A set drops repeats, so reaching 1204 entries shows that no two renumbered rows received the
    // same number.
    QSet<qint64> numbers;
    for (auto it = before.begin(); it != before.end(); ++it) {
        const auto now = after.value(it.key());
        if (shared.contains(it.key())) {
            EXPECT_NE(now.first, it.value().first);
            EXPECT_EQ(now.second, it.value().second + 1);
            numbers << now.first;
        } else {
            EXPECT_EQ(now, it.value()) << "row " << it.key() << " was touched";
        }
    }
    EXPECT_EQ(numbers.size(), 1204);
    EXPECT_FALSE(CamperBarcodes::ReadStatus().Duplicates);
    EXPECT_EQ(CamperBarcodes::FixDuplicates().Outcome, CamperBarcodes::BarcodeOutcome::Nothing);

    const QMap<qint64, qint64> ours = Barcodes();
    QMap<qint64, qint64> start;
    for (auto it = before.begin(); it != before.end(); ++it) start.insert(it.key(), it.value().first);
    PutBack(start);
    // The order by old barcode affects the result. With 1, 2, 3, 9 and 11 in use and the lowest
    // gap drawn each time, the holders of 3 take 4, 5 and 6; that frees 3 for the first holder of
    // 9.
    RowByRow(SharedIds());
    EXPECT_EQ(ours, Barcodes());
}

// Another workstation drawing a number while the assignment waits for the
// barcode lock: the assignment reads the numbers in use only once it holds it.
TEST_F(CamperBarcodesTest, TwoConnectionsAssigningAtOnceNeverShareANumber)
{
    Add({1});
    QList<qint64> campers;
    for (int i = 0; i < 20; ++i) campers << Add({0});
    // Type 3 keeps this row out of the assignment, so its number can come only from the second
    // connection.
    const qint64 drawn = Add({0, 3});
    auto other = TestDB::OpenSecondConnection();
    // Read on the main thread before the drawer starts, so the drawer needs only its own
    // connection and this id.
    const QVariantList program{QVariant::fromValue<qlonglong>(Data::DB->ThreadID())};
    // Makes the main thread wait until the other connection has asked for the lock; otherwise the
    // assignment could take it first and there would be nothing to wait for.
    std::promise<void> locked;
    std::thread drawer([&] {
        // A named lock belongs to the connection that took it, so taking, drawing and releasing
        // all go through the same one. The lock name is spliced in as an SQL expression, without
        // quotes.
        other->Select(QStringLiteral("SELECT GET_LOCK(") + People::BarcodeLockName() + QStringLiteral(", 30)"), {});
        locked.set_value();
        // The other workstation draws once the program waits for the lock
        // (seen on the server, within a bound far beyond a busy machine's delay).
        const auto programWaits = [&] {
            // The process list shows the statement a connection is running at that moment, so a
            // match means the program is inside its GET_LOCK call. The pattern depends on that
            // statement beginning exactly this way.
            return other->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=? "
                                                "AND INFO LIKE 'SELECT GET_LOCK%'"),
                                 program)
                       .Column(0)
                       .IntegerValue() == 1;
        };
        const QDeadlineTimer bound(std::chrono::seconds(25));
        // The body is empty because the condition itself queries the server. If the bound runs out
        // the drawer still draws and releases, so the join below can return.
        while (!programWaits() && !bound.hasExpired()) {
        }
        // Runs while the lock is still held. Only 1 is in use, so this row gets 2, and the
        // assignment has to see that once it gets the lock.
        other->Execute(QStringLiteral("UPDATE staff SET Barcode=GetNextBarcode(), Seq=Seq+1 WHERE StaffID=?"),
                       {Data::Id(drawn)});
        other->Select(QStringLiteral("SELECT RELEASE_LOCK(") + People::BarcodeLockName() + QStringLiteral(")"), {});
    });
    locked.get_future().wait();
    const CamperBarcodes::Result result = CamperBarcodes::AssignMissing();
    drawer.join();
    EXPECT_EQ(result.Changed, 20);
    EXPECT_EQ(Count(QStringLiteral("SELECT Barcode FROM staff WHERE StaffID=?"), {Data::Id(drawn)}), 2);
    // One row with 1, one drawn 2 and twenty campers make 22 rows, so 22 distinct values leave no
    // number shared, and none of them still at 0 beside another.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT Barcode) FROM staff")), 22);
    EXPECT_FALSE(CamperBarcodes::ReadStatus().Duplicates);
}

TEST_F(CamperBarcodesTest, RefusedWithoutTheUpdateRight)
{
    // One missing number and one shared pair give both calls something to do, so the refusal
    // cannot be mistaken for having nothing to change.
    Add({0}), Add({4}), Add({4});
    Data::UpdatePriv = false;
    const auto before = Rows();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You are not allowed to change barcodes."));
    prompter->Expect(QStringLiteral("You are not allowed to change barcodes."));
    EXPECT_EQ(CamperBarcodes::AssignMissing().Outcome, CamperBarcodes::BarcodeOutcome::Refused);
    EXPECT_EQ(CamperBarcodes::FixDuplicates().Outcome, CamperBarcodes::BarcodeOutcome::Refused);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
}

// A failed renumbering tells its failure with the barcode lock given back,
// so that another workstation's draw never waits on the message.
TEST_F(CamperBarcodesTest, TheBarcodeLockIsFreeWhileAFailureIsShown)
{
    Add({0}), Add({4}), Add({4});
    const auto before = Rows();
    // Refuses each row update on staff, so both calls get as far as writing and fail there.
    TestDB::AdminExecute("CREATE TRIGGER refuse_barcode BEFORE UPDATE ON staff FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
    std::vector<bool> freeAtMessage;
    // Runs while the message is up and asks from a fresh connection, as another workstation would.
    // The answers are collected here and compared at the end.
    const auto lockIsFree = [&freeAtMessage](const MessageRequest&) {
        const Data::RowSet rows = TestDB::OpenSecondConnection()->Select(
            QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('brellwick-barcode-', DATABASE())) AS Free"), {});
        freeAtMessage.push_back(rows.Column(QStringLiteral("Free")).IntegerValue() == 1);
    };
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error")).WhileShown(lockIsFree);
        prompter->ExpectPrefix(QStringLiteral("Database error")).WhileShown(lockIsFree);
        EXPECT_EQ(CamperBarcodes::AssignMissing().Outcome, CamperBarcodes::BarcodeOutcome::Failed);
        EXPECT_EQ(CamperBarcodes::FixDuplicates().Outcome, CamperBarcodes::BarcodeOutcome::Failed);
    }
    TestDB::AdminExecute("DROP TRIGGER refuse_barcode");
    // Two entries also prove that the check ran at both messages; an empty list would fail here.
    EXPECT_EQ(freeAtMessage, (std::vector<bool>{true, true}));
    EXPECT_EQ(Rows(), before);
}

}  // namespace
