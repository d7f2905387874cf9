// The list of people out of camp and the saves of their records: notes, the
// in-camp box and the check-in, each one guarded transaction with its journal
// row.

#include "camplife/OutOfCampStore.h"

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// A failed insert marks the test failed but does not stop it, as a function that returns a value
// cannot use the ASSERT macros; the caller then goes on with the bad id.
qint64 MakeRow(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// The SQL text is added to the failure, since this line is shared by many selects and would not
// tell which one went wrong.
Data::RowSet SelectRows(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows;
}

// One journal row, cut down to the columns these tests compare.
struct OutJournal {
    qint64 FN = 0;
    qint64 RecordID = 0;
    QString Info;
};
std::vector<OutJournal> OutOfCampJournal()
{
    std::vector<OutJournal> entries;
    // The order by LogID makes back() the newest entry, which the update test relies on. The
    // filter keeps journal rows of other item types out of the counts.
    Data::RowSet rows = SelectRows(QStringLiteral("SELECT FN, RecordID, LogInfo FROM log WHERE ItemType=? ORDER BY LogID"),
                                   {Data::Id(ItemType::OutOfCamp)});
    for (; !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({rows.Column(QStringLiteral("FN")).IntegerValue(),
                           rows.Column(QStringLiteral("RecordID")).IntegerValue(),
                           rows.Column(QStringLiteral("LogInfo")).StringValue()});
    return entries;
}

// Each test starts with two users, one staff member and one open out-of-camp record for her, with
// Ann logged in. Bob is the other user, whose saves get in Ann's way.
class OutOfCampTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The full names matter: the journal ends with "Checked in by: Ann Office" and the refusal
        // says "changed by Bob Other".
        ann_ = MakeRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                        {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        bob_ = MakeRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                        {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
        Data::CurrentUserID = ann_;
        Data::UpdatePriv = false;  // no right is needed to check people in
        zoe_ = MakeRow(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Zoe")},
                                         {QStringLiteral("Lastname"), QStringLiteral("Adams")},
                                         {QStringLiteral("StaffType"), 1}});
        // InByUserID is left out on purpose of the list: it reads back as 0, and a record without
        // it counts as still out of camp.
        out_ = MakeRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), zoe_},
                                             {QStringLiteral("OutDate"), QDateTime(QDate(2026, 7, 3), QTime(9, 30))},
                                             {QStringLiteral("OutByUserID"), bob_},
                                             {QStringLiteral("Notes"), QStringLiteral("Back by lunch")},
                                             {QStringLiteral("InCamp"), 1}});
    }

    // Reads the record through the store's own loader, afresh on each call, so a test sees what is
    // in the table now and not what it loaded earlier.
    OutOfCampStore::OutRecord Stored(qint64 id)
    {
        OutOfCampStore::OutRecord record;
        EXPECT_TRUE(OutOfCampStore::LoadOutRecord(id, record));
        return record;
    }

    // The form as loaded from the record, unedited.
    OutOfCampStore::OutEdit Edit(qint64 id, bool checkIn = false)
    {
        // Seq is carried along as it stood at loading. A save by someone else after this point
        // raises the stored Seq, and that is how the form is later found to be out of date.
        const OutOfCampStore::OutRecord record = Stored(id);
        return {id, record.StaffId, record.Seq, record.Notes, record.InCamp, checkIn};
    }

    qint64 ann_ = 0, bob_ = 0, zoe_ = 0, out_ = 0;
};

// Two open records give three rows: Zoe has one, while Abe, who uses a nickname, has one under the
// nickname and one under his last name, both pointing at the same record.
TEST_F(OutOfCampTest, ListsThoseNotBackByDisplayNameWithNicknameRowsAndTheirRecord)
{
    const qint64 abe = MakeRow(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Abe")},
                                                 {QStringLiteral("Lastname"), QStringLiteral("Young")},
                                                 {QStringLiteral("Nickname"), QStringLiteral("Chip")},
                                                 {QStringLiteral("UseNickname"), 1}});
    const qint64 abeOut = MakeRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), abe}});
    // Back already: not listed.
    MakeRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), abe}, {QStringLiteral("InByUserID"), ann_}});

    std::vector<OutOfCampStore::OutRow> rows;
    ASSERT_TRUE(OutOfCampStore::LoadOutList(rows));
    // Abe's second record has InByUserID set. Were it listed too, there would be more than three
    // rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Adams, Zoe"));
    EXPECT_EQ(rows[0].Id, out_);
    EXPECT_EQ(rows[0].StaffId, zoe_);
    EXPECT_EQ(rows[0].OutDate, QDateTime(QDate(2026, 7, 3), QTime(9, 30)));
    // The nickname row sorts by the name it shows, so "Chip (Young, Abe)" falls between Adams and
    // Young.
    EXPECT_EQ(rows[1].Name, QStringLiteral("Chip (Young, Abe)"));
    EXPECT_EQ(rows[2].Name, QStringLiteral("Young, Abe"));
    EXPECT_EQ(rows[1].Id, abeOut);
    EXPECT_EQ(rows[2].Id, abeOut);

    // The vector still holds the three rows from above, so the next load must clear it and not
    // just append nothing.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM outofcamp"));
    ASSERT_TRUE(OutOfCampStore::LoadOutList(rows));
    EXPECT_TRUE(rows.empty());
}

// The journal text names the person and only what changed; the notes count as
// changed only beyond letter case, and every save writes the row.
TEST_F(OutOfCampTest, AnUpdateWritesTheRowAndJournalsWhatChanged)
{
    // Text is the whole journal text expected, and StoredInCamp the box as a number, 1 for ticked
    // and 0 for cleared.
    struct Case {
        const char* Name;
        bool InCamp;
        QString Notes;
        QString Text;
        qint64 StoredInCamp;
    };
    const QString lead = QStringLiteral("Updated Out of Camp record for Zoe Adams");
    // The journal puts the box before the notes, and says of the notes just that they changed, not
    // what they now hold. With "BACK BY LUNCH" the text stays at the lead, although the capitals
    // are stored.
    const std::vector<Case> cases{
        {"nothing changed", true, QStringLiteral("Back by lunch"), lead, 1},
        {"box cleared", false, QStringLiteral("Back by lunch"), lead + QStringLiteral("; InCamp: False"), 0},
        {"letter case only", true, QStringLiteral("BACK BY LUNCH"), lead, 1},
        {"notes and box", false, QStringLiteral("Gone to town"), lead + QStringLiteral("; InCamp: False; Notes"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The form is loaded again for each case because the save before it raised Seq; a form
        // kept from the first case would be refused as out of date.
        OutOfCampStore::OutEdit edit = Edit(out_);
        edit.InCamp = c.InCamp;
        edit.Notes = c.Notes;
        // Journal rows pile up over the cases, so the count is taken before the save and must grow
        // by exactly one.
        const size_t journalled = OutOfCampJournal().size();
        ASSERT_EQ(OutOfCampStore::Save(edit), OutOfCampStore::SaveResult::Saved);

        const OutOfCampStore::OutRecord after = Stored(out_);
        // Seq rises by one even where nothing was changed, which shows that the row was written
        // and the save not skipped.
        EXPECT_EQ(after.Seq, edit.Seq + 1);
        // This comparison minds letter case, so in the third case it proves that the capitals
        // reached the table.
        EXPECT_EQ(after.Notes, c.Notes);
        EXPECT_EQ(qint64(after.InCamp), c.StoredInCamp);
        // A plain update must not check the person in.
        EXPECT_EQ(after.InByUserId, 0);
        const std::vector<OutJournal> journal = OutOfCampJournal();
        ASSERT_EQ(journal.size(), journalled + 1);
        EXPECT_EQ(journal.back().FN, kLogUpdate);
        EXPECT_EQ(journal.back().RecordID, out_);
        EXPECT_EQ(journal.back().Info, c.Text);
        // Back to the stored start for the next case.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::OutOfCamp, out_,
                                       {{QStringLiteral("Notes"), QStringLiteral("Back by lunch")},
                                        {QStringLiteral("InCamp"), 1}}));
    }
}

TEST_F(OutOfCampTest, ACheckInKeepsTheRecordAndASecondCheckInIsRefused)
{
    // Notes and box are as loaded, so the journal text below should name the check-in and nothing
    // else.
    ASSERT_EQ(OutOfCampStore::Save(Edit(out_, true)), OutOfCampStore::SaveResult::Saved);
    const OutOfCampStore::OutRecord first = Stored(out_);
    EXPECT_EQ(first.InByUserId, ann_);
    EXPECT_TRUE(first.InDate.isValid());
    // The exact time cannot be known beforehand; a lower bound is enough to rule out an empty or
    // zero date.
    EXPECT_GT(first.InDate, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    const std::vector<OutJournal> journal = OutOfCampJournal();
    ASSERT_EQ(journal.size(), 1u);
    // The time stands in the middle of the text and differs from run to run, so the start and the
    // end are compared apart.
    EXPECT_TRUE(journal[0].Info.startsWith(QStringLiteral("Updated Out of Camp record for Zoe Adams; In Date/Time: ")));
    EXPECT_TRUE(journal[0].Info.endsWith(QStringLiteral("; Checked in by: Ann Office")));
    std::vector<OutOfCampStore::OutRow> rows;
    ASSERT_TRUE(OutOfCampStore::LoadOutList(rows));
    EXPECT_TRUE(rows.empty());

    // Bob, from a form loaded after the check-in, tries again.
    Data::CurrentUserID = bob_;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This person has already been checked in."), 1, kIconStop);
        // This form is loaded after the check-in and so carries the current Seq. The refusal
        // therefore comes from the check-in already made, not from a changed record.
        EXPECT_EQ(OutOfCampStore::Save(Edit(out_, true)), OutOfCampStore::SaveResult::Refused);
    }
    // User, time and Seq are compared with the first check-in: an unchanged Seq shows that the
    // refused save did not write the row at all.
    const OutOfCampStore::OutRecord second = Stored(out_);
    EXPECT_EQ(second.InByUserId, ann_);
    EXPECT_EQ(second.InDate, first.InDate);
    EXPECT_EQ(second.Seq, first.Seq);
    EXPECT_EQ(OutOfCampJournal().size(), 1u);

    // The notes of a record checked in can still be updated; the check-in stays.
    OutOfCampStore::OutEdit notes = Edit(out_);
    // Bob is still the current user here, so a save that stamped InByUserID without being asked to
    // check in would replace Ann and fail below.
    notes.Notes = QStringLiteral("Picked up by parents");
    ASSERT_EQ(OutOfCampStore::Save(notes), OutOfCampStore::SaveResult::Saved);
    EXPECT_EQ(Stored(out_).InByUserId, ann_);
    EXPECT_EQ(Stored(out_).InDate, first.InDate);
}

// Refusals write nothing and journal nothing: another user's save in between
// (before the read, or from a second connection between the read and the
// write), a record removed, no user logged in.
// Notes longer than their column are refused before the save, naming the
// field (the server would name its column).
TEST_F(OutOfCampTest, NotesLongerThanTheirColumnAreRefusedByTheirFieldName)
{
    Data::CurrentUserID = ann_;
    // The width is asked for and not written as a number, so the test keeps to the column as it is
    // defined. Zero would leave no limit to test, hence the check that follows.
    const int width = Data::ColumnWidth(QStringLiteral("outofcamp"), QStringLiteral("Notes"));
    ASSERT_GT(width, 0);
    for (const bool checkIn : {false, true}) {
        SCOPED_TRACE(checkIn ? "check in" : "update");
        OutOfCampStore::OutEdit edit = Edit(out_, checkIn);
        // One character too many is the smallest note that must be refused; the save of exactly
        // the column's width at the end pins the limit from the other side.
        edit.Notes = QString(width + 1, u'n');
        // Read straight from the table. These are the columns a save would touch: Notes, Seq, and
        // InByUserID when checking in.
        const Data::RowSet before =
            SelectRows(QStringLiteral("SELECT Notes, Seq, InByUserID FROM outofcamp WHERE ID=?"), {Data::Id(out_)});
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("The field Notes holds at most %1 characters.").arg(width), 1, kIconStop);
            // Unfit is a result of its own, apart from Refused, which is given when the record's
            // state or the login stands in the way.
            EXPECT_EQ(OutOfCampStore::Save(edit), OutOfCampStore::SaveResult::Unfit);
        }
        const Data::RowSet after =
            SelectRows(QStringLiteral("SELECT Notes, Seq, InByUserID FROM outofcamp WHERE ID=?"), {Data::Id(out_)});
        for (const char* column : {"Notes", "Seq", "InByUserID"})
            EXPECT_EQ(after.Column(QLatin1String(column)).StringValue(), before.Column(QLatin1String(column)).StringValue());
        EXPECT_TRUE(OutOfCampJournal().empty());
    }
    // A note of the column's width is saved.
    OutOfCampStore::OutEdit edit = Edit(out_, false);
    edit.Notes = QString(width, u'n');
    EXPECT_EQ(OutOfCampStore::Save(edit), OutOfCampStore::SaveResult::Saved);
}

// Each case makes a new record, loads a form from it, lets something get in the way and then
// saves. The save must show one message, return Refused and leave row and journal as they were.
TEST_F(OutOfCampTest, RefusedSavesWriteNothing)
{
    // Before is the disturbance. It runs ahead of Save, or, with BetweenReadAndWrite, from the
    // hook inside Save, after the record was read and before it is written.
    struct Case {
        const char* Name;
        std::function<void()> Before;
        QString Message;
        bool BetweenReadAndWrite = false;
    };
    // A second connection keeps this update outside the transaction of the save under test.
    // UpdateBy supplies the name in the message. The lambda captures this and so reads out_ when
    // it runs, which matters because each case puts a new id there.
    const auto bobSaves = [this] {
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE outofcamp SET Seq=Seq+1, UpdateBy=?, Notes='Bob' WHERE ID=?"),
            {Data::Id(bob_), Data::Id(out_)});
    };
    const std::vector<Case> cases{
        {"saved before", bobSaves, QStringLiteral("Cannot save this record because it has been changed by Bob Other")},
        {"second connection between read and write", bobSaves,
         QStringLiteral("Cannot save this record because it has been changed by Bob Other"), true},
        {"removed",
         [this] {
             TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM outofcamp WHERE ID=?"), {Data::Id(out_)});
         },
         QStringLiteral("Cannot save this record because it no longer exists")},
        {"nobody logged in", [] { Data::CurrentUserID = 0; },
         QStringLiteral("You must be logged in to save this record.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before may have changed or removed the record, so each one starts with a new
        // row.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM outofcamp"));
        out_ = MakeRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), zoe_},
                                             {QStringLiteral("Notes"), QStringLiteral("Back by lunch")}});
        Data::CurrentUserID = ann_;
        // The form must be loaded before the disturbance, so that its Seq is the old one. It asks
        // for a check-in so that a write that slipped through would also show in InByUserID.
        OutOfCampStore::OutEdit edit = Edit(out_, true);
        edit.Notes = QStringLiteral("Mine");
        bool hooked = false;
        if (c.BetweenReadAndWrite)
            Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) {
                // Bob saves once, however many times the hook is called during the save.
                if (!hooked) c.Before();
                hooked = true;
            });
        else
            c.Before();
        // Where the disturbance has already run, this holds its outcome: Bob's row, or no row for
        // the removed record. In the hooked case Bob has not saved yet, so this state is not the
        // one to compare with.
        const Data::RowSet before =
            SelectRows(QStringLiteral("SELECT Notes, Seq, InByUserID FROM outofcamp WHERE ID=?"), {Data::Id(out_)});
        {
            ScopedPrompter prompter;
            prompter->Expect(c.Message, 1, kIconStop);
            EXPECT_EQ(OutOfCampStore::Save(edit), OutOfCampStore::SaveResult::Refused);
        }
        // The hook refers to variables of this pass of the loop, so it must be taken out before
        // they go out of scope.
        Data::SetBeforeGuardedWriteHook({});
        // Proves that the hook fired where it was meant to; without this, the hooked case could
        // pass with its disturbance never having run.
        EXPECT_EQ(hooked, c.BetweenReadAndWrite);
        EXPECT_TRUE(OutOfCampJournal().empty());
        Data::RowSet after =
            SelectRows(QStringLiteral("SELECT Notes, Seq, InByUserID FROM outofcamp WHERE ID=?"), {Data::Id(out_)});
        if (c.BetweenReadAndWrite) {
            // Bob's save stands, untouched by ours.
            EXPECT_EQ(after.Column(QStringLiteral("Notes")).StringValue(), QStringLiteral("Bob"));
            // Bob did not set this column, so any value but 0 would be our check-in.
            EXPECT_EQ(after.Column(QStringLiteral("InByUserID")).IntegerValue(), 0);
        } else if (!before.AfterLastRow()) {
            EXPECT_EQ(after.Column(QStringLiteral("Notes")).StringValue(),
                      before.Column(QStringLiteral("Notes")).StringValue());
            EXPECT_EQ(after.Column(QStringLiteral("Seq")).IntegerValue(), before.Column(QStringLiteral("Seq")).IntegerValue());
            EXPECT_EQ(after.Column(QStringLiteral("InByUserID")).IntegerValue(), 0);
        } else {
            // The refused save must not bring the removed record back.
            EXPECT_TRUE(after.AfterLastRow());
        }
        // Leaves the journal empty for the next case, whatever this one wrote.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM log"));
    }
}

}  // namespace
