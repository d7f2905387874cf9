// Checking people out: reading a scanned or typed ID, finding its person
// (barcodes whatever the person's Active, names among active people only),
// and the check-out itself, one transaction that writes the new open row with
// its journal row or nothing at all, and that a second user cannot repeat.

#include "camplife/CheckOutStore.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot stand
// in a function that returns one. A failed insert is reported here, and the caller goes on with
// the id it got.
qint64 MakeCheckOutRow(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads the first column of the first row. A result without rows gives -1, so it cannot pass for a
// real count of zero in tests that expect 0.
qint64 CountOf(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

// ---- reading the text -------------------------------------------------------------------

TEST(CheckOutScanText, ReadsBarcodesAndNamesInTheirForms)
{
    // One text with everything the parser should make of it. Barcode 0 means that no barcode was
    // read, and an empty Last means that the text names nobody.
    struct Case {
        QString Text;
        qint64 Barcode;
        QString First;
        QString Last;
    };
    // The digits end the barcode: "123X" gives 123, and the zero in "s0123" falls away in the
    // conversion. The 24-digit text exceeds a 64-bit integer, which holds 19 digits at most, so it
    // gives 0. With a comma, the rest after it is the first name, blanks trimmed, so "Lee,  Sam
    // Jo" keeps "Sam Jo". Without one, the first two words count and "Jr" is dropped.
    const std::vector<Case> cases{
        {QStringLiteral("C123"), 123, {}, {}},
        {QStringLiteral("c123"), 123, {}, {}},
        {QStringLiteral("S123"), 123, {}, {}},
        {QStringLiteral("s0123"), 123, {}, {}},
        {QStringLiteral("123"), 123, {}, {}},
        {QStringLiteral("123X"), 123, {}, {}},
        // A run of digits too long for a number is no barcode.
        {QStringLiteral("123456789012345678901234"), 0, {}, {}},
        {QStringLiteral("Sam Lee"), 0, QStringLiteral("Sam"), QStringLiteral("Lee")},
        {QStringLiteral("Lee, Sam"), 0, QStringLiteral("Sam"), QStringLiteral("Lee")},
        {QStringLiteral("Lee,Sam"), 0, QStringLiteral("Sam"), QStringLiteral("Lee")},
        {QStringLiteral("Lee,  Sam Jo"), 0, QStringLiteral("Sam Jo"), QStringLiteral("Lee")},
        {QStringLiteral("Sam Lee Jr"), 0, QStringLiteral("Sam"), QStringLiteral("Lee")},
        // C or S before a letter starts a name.
        {QStringLiteral("Cal Smith"), 0, QStringLiteral("Cal"), QStringLiteral("Smith")},
        {QStringLiteral("S Lee"), 0, QStringLiteral("S"), QStringLiteral("Lee")},
        // Two blanks leave the second part empty; one word has none.
        {QStringLiteral("Sam  Lee"), 0, {}, {}},
        {QStringLiteral("Sam"), 0, {}, {}},
        {QStringLiteral("Lee,"), 0, {}, {}},
        {QString(), 0, {}, {}},
        // A barcode form may also name someone, asked only when its number finds nobody.
        {QStringLiteral("123 Main"), 123, QStringLiteral("123"), QStringLiteral("Main")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const CheckOutStore::ScanText scan = CheckOutStore::ParseBarcode(c.Text);
        EXPECT_EQ(scan.Barcode, c.Barcode);
        EXPECT_EQ(scan.FirstName, c.First);
        EXPECT_EQ(scan.LastName, c.Last);
        // NamesSomeone must agree with the last name alone. For "123 Main" it is true although a
        // barcode was read too, and for "Lee," it is false because no complete name came out.
        EXPECT_EQ(scan.NamesSomeone(), !c.Last.isEmpty());
    }
}

// ---- the store on the database ----------------------------------------------------------

class CheckOutStoreTest : public DatabaseTest {
protected:
    // Ann has to be the current user before any check-out, since Save takes the user for
    // OutByUserID, UpdateBy and the journal from Data::CurrentUserID. Sam is made anew for each
    // test and has no open row at the start.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ann_ = MakeCheckOutRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                {QStringLiteral("Fullname"), QStringLiteral("Ann Office")}});
        Data::CurrentUserID = ann_;
        sam_ = Person(QStringLiteral("Sam"), QStringLiteral("Lee"), 123);
    }

    // Makes a staff member who can be found by barcode and, when active, by name. StaffType is the
    // same for everyone, so differences between two people in a test come from the arguments
    // alone.
    qint64 Person(const QString& first, const QString& last, qint64 barcode, bool active = true)
    {
        return MakeCheckOutRow(ItemType::Staff, {{QStringLiteral("Firstname"), first},
                                                 {QStringLiteral("Lastname"), last},
                                                 {QStringLiteral("Barcode"), barcode},
                                                 {QStringLiteral("Active"), active ? 1 : 0},
                                                 {QStringLiteral("StaffType"), 1}});
    }

    // A complete check-out that Save accepts as it stands. Tests change one field of it at a time,
    // so a refusal or another journal text can be traced to that field. The moment is fixed, which
    // lets the journal text be compared word for word.
    CheckOutStore::CheckOut ReasonZero(qint64 staffId) const
    {
        CheckOutStore::CheckOut checkOut;
        checkOut.StaffId = staffId;
        checkOut.OutDate = QDateTime(QDate(2026, 7, 3), QTime(9, 30));
        checkOut.Notes = QStringLiteral("Medical - Examination or Resting");
        checkOut.InCamp = true;
        checkOut.ReasonGiven = true;
        return checkOut;
    }

    qint64 Rows() { return CountOf(QStringLiteral("SELECT COUNT(*) FROM outofcamp")); }
    // Counts only the journal rows of check-outs, so entries for other item types would not
    // disturb the number.
    qint64 Journalled()
    {
        return CountOf(QStringLiteral("SELECT COUNT(*) FROM log WHERE ItemType=?"), {Data::Id(ItemType::OutOfCamp)});
    }

    // Keys of the logged-in user and of the active person with barcode 123.
    qint64 ann_ = 0, sam_ = 0;
};

TEST_F(CheckOutStoreTest, FindsBarcodesWhateverActiveAndNamesOfOneActivePersonOnly)
{
    // Shares the last name and the first word of the first name with Sam. "Sam Lee" must still
    // find Sam alone, so the first name has to match as a whole and not by its beginning.
    const qint64 samJo = Person(QStringLiteral("Sam Jo"), QStringLiteral("Lee"), 124);
    const qint64 gone = Person(QStringLiteral("Ina"), QStringLiteral("Gone"), 456, false);
    // Two active people with the same name. Picking either by name would be a guess, so the search
    // answers 0 for "Pat Kim", while barcodes 701 and 702 still tell them apart.
    const qint64 pat1 = Person(QStringLiteral("Pat"), QStringLiteral("Kim"), 701);
    const qint64 pat2 = Person(QStringLiteral("Pat"), QStringLiteral("Kim"), 702);
    struct Case {
        QString Text;
        qint64 Found;
    };
    // Each text goes through the parser first, so a case covers both steps. "C999" parses to
    // barcode 999, which belongs to nobody, and has no name to fall back on; the answer is 0.
    const std::vector<Case> cases{
        {QStringLiteral("C123"), sam_},
        {QStringLiteral("c123"), sam_},
        {QStringLiteral("S123"), sam_},
        {QStringLiteral("123"), sam_},
        {QStringLiteral("Sam Lee"), sam_},
        {QStringLiteral("Lee, Sam"), sam_},
        {QStringLiteral("Lee,  Sam Jo"), samJo},
        {QStringLiteral("Sam  Lee"), 0},
        {QStringLiteral("Sam"), 0},
        {QStringLiteral("C999"), 0},
        // Inactive: by barcode, never by name.
        {QStringLiteral("S456"), gone},
        {QStringLiteral("Ina Gone"), 0},
        // Namesakes: nobody by name, each by barcode.
        {QStringLiteral("Pat Kim"), 0},
        {QStringLiteral("Kim, Pat"), 0},
        {QStringLiteral("C701"), pat1},
        {QStringLiteral("702"), pat2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const std::optional<qint64> found = CheckOutStore::FindScannedPerson(CheckOutStore::ParseBarcode(c.Text));
        // The answer has two layers: the optional must hold a value, and a held 0 means that
        // nobody was found. The check is an ASSERT because the next line dereferences the
        // optional, which is undefined when it is empty.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.Found);
    }
}

TEST_F(CheckOutStoreTest, ACheckOutWritesTheOpenRowAndJournalsItAsMade)
{
    // One second is taken off here and another at the comparison with UpdateDate. That leaves room
    // for a stored moment without fractions: with a start at 10:00:05.8, anything from 10:00:03.8
    // on is accepted.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    qint64 id = 0;
    // The second argument receives the key of the new row. It is optional, and the tests that need
    // no key leave it out.
    ASSERT_EQ(CheckOutStore::Save(ReasonZero(sam_), &id), CheckOutStore::CheckOutResult::Saved);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Rows(), 1);

    Data::RowSet row;
    ASSERT_TRUE(Data::SQLSelect(row, QStringLiteral("SELECT * FROM outofcamp WHERE ID=?"), {Data::Id(id)}));
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Column(QStringLiteral("StaffID")).IntegerValue(), sam_);
    EXPECT_EQ(row.Column(QStringLiteral("OutByUserID")).IntegerValue(), ann_);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), ann_);
    EXPECT_EQ(row.Column(QStringLiteral("OutDate")).DateTimeValue(), QDateTime(QDate(2026, 7, 3), QTime(9, 30)));
    EXPECT_EQ(row.Column(QStringLiteral("InCamp")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("Notes")).StringValue(), QStringLiteral("Medical - Examination or Resting"));
    // InByUserID 0 is what makes the row an open one: the person has not come back yet.
    // IsCheckedOut depends on it, as the later test shows by setting this column.
    EXPECT_EQ(row.Column(QStringLiteral("InByUserID")).IntegerValue(), 0);
    // The row is made with Seq 0, as the journal's image below confirms, and the one write that
    // fills it in raises the number to 1.
    EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), 1);
    EXPECT_GE(row.Column(QStringLiteral("UpdateDate")).DateTimeValue(), before.addSecs(-1));
    EXPECT_EQ(CheckOutStore::IsCheckedOut(sam_), std::optional<bool>(true));

    Data::RowSet log;
    ASSERT_TRUE(Data::SQLSelect(log, QStringLiteral("SELECT * FROM log WHERE ItemType=?"),
                                {Data::Id(ItemType::OutOfCamp)}));
    ASSERT_EQ(log.RowCount(), 1);
    // The entry has the code of an update although its text says "Created". A check-out first
    // inserts a row of defaults and then updates it, and the journal describes that update.
    EXPECT_EQ(log.Column(QStringLiteral("FN")).IntegerValue(), kLogUpdate);
    EXPECT_EQ(log.Column(QStringLiteral("RecordID")).IntegerValue(), id);
    EXPECT_EQ(log.Column(QStringLiteral("UserID")).IntegerValue(), ann_);
    EXPECT_EQ(log.Column(QStringLiteral("LogInfo")).StringValue(),
              QStringLiteral("Created Out of Camp record for Sam Lee; Checked out by: Ann Office; "
                             "Out Date/Time: 2026-07-03 09:30:00; InCamp: True; Notes"));
    // The journal keeps the row as it was made: every column at its default.
    const QJsonObject image = QJsonDocument::fromJson(log.Column(QStringLiteral("JournalBI")).StringValue().toUtf8()).object();
    EXPECT_EQ(image.value(QStringLiteral("StaffID")).toInteger(), 0);
    EXPECT_EQ(image.value(QStringLiteral("Notes")).toString(), QString());
    EXPECT_EQ(image.value(QStringLiteral("Seq")).toInteger(), 0);
}

// The journal names the notes only as "Notes", and only what differs from the
// row as made.
TEST_F(CheckOutStoreTest, TheChangeTextNamesOnlyWhatDiffersFromTheRowAsMade)
{
    // The part all cases share. The moment is in it even when neither notes nor InCamp differ, so
    // the case "nothing" expects exactly this text with no trailing separator.
    const QString lead = QStringLiteral("Created Out of Camp record for Sam Lee; Checked out by: Ann Office; "
                                        "Out Date/Time: 2026-07-03 09:30:00");
    struct Case {
        const char* Name;
        QString Notes;
        bool InCamp;
        QString Text;
    };
    const std::vector<Case> cases{
        {"other, not in camp", QStringLiteral("Out of camp: dentist"), false, lead + QStringLiteral("; Notes")},
        {"no notes, in camp", QString(), true, lead + QStringLiteral("; InCamp: True")},
        {"nothing", QString(), false, lead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CheckOutStore::CheckOut checkOut = ReasonZero(sam_);
        checkOut.Notes = c.Notes;
        checkOut.InCamp = c.InCamp;
        // The three arguments after the two names are the values of the row as made: user 0, not
        // in camp, no notes. Each is compared with the check-out. InCamp false equals the made
        // value and is left out, while true adds "; InCamp: True".
        EXPECT_EQ(CheckOutStore::ChangeText(QStringLiteral("Sam Lee"), QStringLiteral("Ann Office"), 0, false, QString(),
                                            checkOut),
                  c.Text);
    }
    // The row's own user is not named again.
    EXPECT_EQ(CheckOutStore::ChangeText(QStringLiteral("Sam Lee"), QStringLiteral("Ann Office"), ann_, false, QString(),
                                        ReasonZero(sam_)),
              QStringLiteral("Created Out of Camp record for Sam Lee; Out Date/Time: 2026-07-03 09:30:00; "
                             "InCamp: True; Notes"));
}

// Every refusal comes before anything is written and leaves no row and no
// journal row.
TEST_F(CheckOutStoreTest, RefusalsWriteNothing)
{
    // Change spoils one thing in an otherwise valid check-out, or logs the user out. Prefix is set
    // where only the beginning of the message is compared.
    struct Case {
        const char* Name;
        std::function<void(CheckOutStore::CheckOut&)> Change;
        QString Message;
        bool Prefix = false;
    };
    // Each case breaks one condition only, so the expected message cannot come from another check.
    // The key 99999 belongs to no staff member here, which stands for a person deleted after the
    // form was filled.
    const std::vector<Case> cases{
        {"nobody logged in", [](CheckOutStore::CheckOut&) { Data::CurrentUserID = 0; },
         QStringLiteral("You must be logged in to save this record.")},
        {"no person", [](CheckOutStore::CheckOut& c) { c.StaffId = 0; },
         QStringLiteral("Select the person who is leaving")},
        {"no reason", [](CheckOutStore::CheckOut& c) { c.ReasonGiven = false; }, QStringLiteral("Select the reason")},
        {"no moment", [](CheckOutStore::CheckOut& c) { c.OutDate = QDateTime(); },
         QStringLiteral("Invalid date format for Date/Time out")},
        {"notes too long", [](CheckOutStore::CheckOut& c) { c.Notes = QString(256, QLatin1Char('x')); },
         QStringLiteral("The field Notes"), true},
        {"person gone", [](CheckOutStore::CheckOut& c) { c.StaffId = 99999; },
         QStringLiteral("This person no longer exists.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case sets the global user to 0, and that would last into the next cases.
        // Without this line they would all be refused for the missing login instead of their own
        // reason.
        Data::CurrentUserID = ann_;
        CheckOutStore::CheckOut checkOut = ReasonZero(sam_);
        c.Change(checkOut);
        {
            // The prompter lives in its own block, so its expected message covers this one Save
            // and the next case starts with a new one.
            ScopedPrompter prompter;
            if (c.Prefix)
                prompter->ExpectPrefix(c.Message, 1, kIconStop);
            else
                prompter->Expect(c.Message, 1, kIconStop);
            EXPECT_EQ(CheckOutStore::Save(checkOut), CheckOutStore::CheckOutResult::Refused);
        }
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(Journalled(), 0);
    }
}

// A failure at the journal or at the write rolls the whole check-out back:
// no row with its defaults is left, no journal row.
TEST_F(CheckOutStoreTest, AFailureAtTheJournalOrTheWriteLeavesNeitherRowNorJournal)
{
    // The two triggers fail at different steps. The one on outofcamp fires on UPDATE, so the
    // insert of the default row has already succeeded and must be undone. The one on log stops the
    // journal row. SQLSTATE 45000 is MySQL's general state for errors raised by SIGNAL.
    struct Case {
        const char* Name;
        QString Trigger;
    };
    const std::vector<Case> cases{
        {"write", QStringLiteral("CREATE TRIGGER bw_checkout_failure BEFORE UPDATE ON outofcamp FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'")},
        {"journal", QStringLiteral("CREATE TRIGGER bw_checkout_failure BEFORE INSERT ON log FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestDB::AdminExecute(c.Trigger);
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
            EXPECT_EQ(CheckOutStore::Save(ReasonZero(sam_)), CheckOutStore::CheckOutResult::Failed);
        }
        // A trigger belongs to the schema and outlives the transaction, so it has to be dropped
        // explicitly. Both cases use the same name, and the second CREATE would fail if the first
        // trigger were still there.
        TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_checkout_failure"));
        EXPECT_EQ(Rows(), 0);
        // Counts the whole log, not only check-outs, so a journal row under any other item type
        // would show up as well.
        EXPECT_EQ(CountOf(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
        EXPECT_EQ(CheckOutStore::IsCheckedOut(sam_), std::optional<bool>(false));
    }
    // Without the failure the same check-out goes through.
    EXPECT_EQ(CheckOutStore::Save(ReasonZero(sam_)), CheckOutStore::CheckOutResult::Saved);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Journalled(), 1);
}

// Two users who chose the same person: whoever saves second is refused,
// whether the first one's row was there before the save began or the two
// saves meet, since the person stays locked until the check-out commits.
TEST_F(CheckOutStoreTest, ASecondUserCannotCheckTheSamePersonOut)
{
    const qint64 bob = MakeCheckOutRow(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bob")},
                                                        {QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
    // Locks belong to a session's transaction, so the second user needs a connection of his own.
    // On the first connection the same SELECT would not wait at all.
    std::shared_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
    // The hook below runs inside Save on the same thread, so the lock cannot be released while the
    // other connection waits for it. The wait must end by timeout, and one second replaces the
    // server's much longer default.
    other->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1"), {});

    const qint64 zoe = Person(QStringLiteral("Zoe"), QStringLiteral("Adams"), 0);

    // While this check-out writes, the other user's check-out of Sam waits on
    // the lock and gives up; a check-out of Zoe meanwhile does not wait.
    bool blocked = false;
    bool otherPersonWaited = false;
    qint64 first = 0;
    // The hook runs after the save has opened its transaction and locked the person, but before
    // the row is written. It ignores other tables so that the attempt is made at the check-out's
    // own write. It captures local variables by reference and must therefore be removed before
    // they go out of scope.
    Data::SetBeforeGuardedWriteHook([&](const QString& table, qint64) {
        if (table != QStringLiteral("outofcamp")) return;
        // Without an explicit transaction each statement would commit by itself, and the locks
        // taken by FOR UPDATE would be gone at once.
        other->Execute(QStringLiteral("START TRANSACTION"), {});
        try {
            other->Select(QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=? FOR UPDATE"), {Data::Id(sam_)});
        } catch (const Data::DatabaseError&) {
            // This is the expected way. By default a lock wait timeout in InnoDB undoes only the
            // waiting statement, so the transaction stays open for the check-out of Zoe that
            // follows.
            blocked = true;
        }
        try {
            // A check-out of Zoe by hand: lock her staff row, look for an open row, insert one.
            // All three must pass while Sam is locked, which shows that the save locks single
            // people and neither the staff table nor the gaps the insert needs.
            other->Select(QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=? FOR UPDATE"), {Data::Id(zoe)});
            other->Select(QStringLiteral("SELECT ID FROM outofcamp WHERE StaffID=? AND InByUserID=0"), {Data::Id(zoe)});
            other->Execute(QStringLiteral("INSERT INTO outofcamp (StaffID, OutByUserID, OutDate, InCamp, Notes, "
                                          "InByUserID, InDate, UpdateBy, UpdateDate, Seq) "
                                          "VALUES (?, ?, NOW(), 0, '', 0, NOW(), ?, NOW(), 0)"),
                           {Data::Id(zoe), Data::Id(bob), Data::Id(bob)});
        } catch (const Data::DatabaseError& error) {
            otherPersonWaited = true;
            ADD_FAILURE() << error.Message().toStdString();
        }
        other->Execute(QStringLiteral("COMMIT"), {});
    });
    EXPECT_EQ(CheckOutStore::Save(ReasonZero(sam_), &first), CheckOutStore::CheckOutResult::Saved);
    // Left in place, the hook would run again at the saves further down and insert another row for
    // Zoe.
    Data::SetBeforeGuardedWriteHook({});
    EXPECT_TRUE(blocked) << "the person was not locked during the check-out";
    EXPECT_FALSE(otherPersonWaited);
    EXPECT_EQ(CheckOutStore::IsCheckedOut(zoe), std::optional<bool>(true));
    // Takes Bob's row for Zoe away again, so the counts that follow concern Sam alone.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM outofcamp WHERE OutByUserID<>") + QString::number(ann_));

    // Bob, on the same person, from a form filled before the first check-out.
    Data::CurrentUserID = bob;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Sam Lee is already checked out"), 1, kIconStop);
        EXPECT_EQ(CheckOutStore::Save(ReasonZero(sam_)), CheckOutStore::CheckOutResult::Refused);
    }
    EXPECT_EQ(Rows(), 1);
    // Still the one entry of Ann's check-out: the refusal wrote none, and Zoe's row was inserted
    // past the journal.
    EXPECT_EQ(Journalled(), 1);

    // Once Sam is back, he can leave again.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::OutOfCamp, first, {{QStringLiteral("InByUserID"), ann_}}));
    // A user in InByUserID closes the row. The closed row stays as history, so after the next
    // check-out there are two rows, one closed and one open.
    EXPECT_EQ(CheckOutStore::IsCheckedOut(sam_), std::optional<bool>(false));
    EXPECT_EQ(CheckOutStore::Save(ReasonZero(sam_)), CheckOutStore::CheckOutResult::Saved);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(CheckOutStoreTest, TheShownMomentKeepsWhatTheTimeTextShows)
{
    // Seconds and milliseconds are both other than zero, so a moment cut at either place can be
    // told from the full one. 09:30:42.517 must lose the 517 in any case; whether the 42 stays
    // depends on the format of the time text.
    const QDateTime now(QDate(2026, 7, 3), QTime(9, 30, 42, 517));
    const QDateTime shown = CheckOutStore::ShownMoment(now);
    EXPECT_EQ(shown.time().msec(), 0);
    EXPECT_EQ(shown.date(), now.date());
    EXPECT_EQ(shown.time().minute(), 30);
    // Seconds only when the time text shows them.
    EXPECT_EQ(DateTimeText(shown), DateTimeText(now));
}

}  // namespace
