// The bunk editor on the database: the change texts, the Seq-guarded save
// with the sessions of a bunk, the deletion with its guards and the tickets'
// journal, the copy and the merge, each all or nothing.

#include "recordeditor/record_fixture.h"

#include "data/Connection.h"
#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "model/EventTexts.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/Bunks.h"

namespace {

using namespace RecordTest;
using RecordEditor::Outcome;

// The tests share one small camp: two units, three sessions, three bunks and four events, built
// afresh before each test. Records built with Make leave the log table empty, and several tests
// rely on that when they count journal rows from zero.
class BunksTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The expected messages below spell these two words out, as in "Select a Bunk" or "Unit:
        // Juniors", so they are set before a test runs.
        Data::BunkWord = QStringLiteral("Bunk");
        Data::UnitWord = QStringLiteral("Unit");
        seniors_ = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}});
        juniors_ = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Juniors")}});
        weekA_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
        weekB_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week B")}});
        weekC_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week C")}});
        // Cabin 1 is the bunk most tests work on. Its order 3 leaves 4 unused, which is the order
        // the copy test expects for the new bunk. Oaks and Elms serve as merge targets and as
        // bunks that must stay untouched.
        cabin_ = Bunk(QStringLiteral("Cabin 1"), 3, seniors_);
        oaks_ = Bunk(QStringLiteral("Oaks"), 5, juniors_);
        elms_ = Bunk(QStringLiteral("Elms"), 6, juniors_);
        // The events differ only in their day, 1 to 4. Tests put tickets on the first three at
        // most, so the last one can act as a control.
        for (int i = 0; i < 4; ++i) events_ << Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), i + 1},
                                                                      {QStringLiteral("PeriodID"), 1}});
    }

    // The description is derived from the name, so Cabin 1 gets "Cabin 1 cabin". Form defaults to
    // that text and to "Ext"; a form for another bunk must pass its own description or the save
    // sees a changed field.
    qint64 Bunk(const QString& name, int order, qint64 unit)
    {
        return Make(ItemType::Bunk, {{QStringLiteral("Name"), name},
                                     {QStringLiteral("Description"), name + QStringLiteral(" cabin")},
                                     {QStringLiteral("ExternalName"), QStringLiteral("Ext")},
                                     {QStringLiteral("DisplayOrder"), order},
                                     {QStringLiteral("UnitID"), Data::Id(unit)}});
    }
    // Returns the ticket's key, which tests compare with the RecordID of a journal entry to tell
    // which ticket was removed.
    qint64 Ticket(qint64 event, qint64 bunk)
    {
        return Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("BunkID"), Data::Id(bunk)}});
    }
    // Each member gets the unit Juniors and the last name Smith whatever the bunk is, so somebody
    // in Cabin 1 does not share that bunk's unit, Seniors.
    qint64 Member(qint64 bunk, const QString& first)
    {
        return Make(ItemType::Staff, {{QStringLiteral("Firstname"), first},
                                      {QStringLiteral("Lastname"), QStringLiteral("Smith")},
                                      {QStringLiteral("BunkID"), Data::Id(bunk)},
                                      {QStringLiteral("UnitID"), Data::Id(juniors_)}});
    }
    // Gives the event a row in the quality cache, so that a test can see whether an operation
    // drops it. ASSERT_TRUE needs a void function and, on failure, leaves only this helper, not
    // the calling test.
    void Quality(qint64 event)
    {
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality) VALUES (?, 1)"), {Data::Id(event)}));
    }
    // Lists the event of each ticket, not the ticket's own key. An event on which the bunk has two
    // tickets would show up twice, and the merge test depends on this to prove that a shared event
    // ends up with one.
    QList<qint64> Tickets(qint64 bunk)
    {
        QList<qint64> events;
        Data::RowSet rows = Select(QStringLiteral("SELECT EventID FROM btkt WHERE BunkID=? ORDER BY EventID"), {Data::Id(bunk)});
        for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(0).IntegerValue();
        return events;
    }
    // Returns the keys of the link rows rather than the sessions. Comparing them shows whether a
    // row was really kept, since a row deleted and added again would come back under a new key.
    // Ordering by key puts older rows first.
    QList<qint64> SessionRows(qint64 bunk)
    {
        QList<qint64> rows;
        Data::RowSet found =
            Select(QStringLiteral("SELECT BSID FROM bunksession WHERE BunkID=? ORDER BY BSID"), {Data::Id(bunk)});
        for (; !found.AfterLastRow(); found.MoveNext()) rows << found.Column(0).IntegerValue();
        return rows;
    }
    qint64 AddSession(qint64 bunk, qint64 session)
    {
        return Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), Data::Id(bunk)}, {QStringLiteral("SessionID"), Data::Id(session)}});
    }
    // Every table of record the bunk operations may touch (the events'
    // quality cache is a memory table outside transactions: it may only lose rows).
    QString Snapshot()
    {
        QString text;
        // Each query is ordered by its key so that equal contents give equal text. For the log the
        // keys are enough, because a journal entry written or lost changes the list. Of staff only
        // the two columns that tie a person to a bunk and unit are read.
        for (const char* sql : {"SELECT * FROM bunk ORDER BY BunkID", "SELECT * FROM btkt ORDER BY BtktID",
                                "SELECT * FROM bunksession ORDER BY BSID", "SELECT StaffID, BunkID, UnitID FROM staff ORDER BY StaffID",
                                "SELECT LogID FROM log ORDER BY LogID"}) {
            Data::RowSet rows = Select(QString::fromLatin1(sql));
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                for (int i = 0; i < int(rows.Columns().size()); ++i) text += rows.Column(i).StringValue() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }
    // Makes the next matching statement on the table fail inside the database, which lets a test
    // break an operation after it has begun. The event is text such as "BEFORE DELETE". The
    // trigger name is fixed, so only one can exist at a time and Uninject must run before the
    // next. It fires per row, so a statement that touches no row passes.
    void Inject(const char* event, const char* table)
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_injected_failure %1 ON `%2` FOR EACH ROW SIGNAL SQLSTATE "
                                            "'45000' SET MESSAGE_TEXT='injected failure'")
                                 .arg(QString::fromLatin1(event), QString::fromLatin1(table)));
    }
    void Uninject() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_injected_failure")); }

    // Builds the form as the editor would hand it over, with defaults that match Cabin 1 except
    // for the unit. A unit of nullopt is not reported as a change. For sessions, nullopt means
    // that no list is given, while an empty list means that the bunk is in no session and its rows
    // go. The order is text so that inputs like "03" or "2.5" can be tried.
    static RecordEditor::Values Form(const QString& name, const QString& order, qint64 gender = 0,
                                     std::optional<qint64> unit = std::nullopt, const QString& unitShown = {},
                                     qint64 trainee = 0, const std::optional<QList<qint64>>& sessions = std::nullopt,
                                     const QString& description = QStringLiteral("Cabin 1 cabin"),
                                     const QString& external = QStringLiteral("Ext"))
    {
        return Bunks::FormValues(name, description, external, gender, unit, unitShown, order, trainee,
                                 trainee == 0 ? QStringLiteral("N/A") : QStringLiteral("CIT"), sessions);
    }

    // Database keys of the shared records, filled in by SetUp; 0 stands for no record.
    qint64 seniors_ = 0, juniors_ = 0, weekA_ = 0, weekB_ = 0, weekC_ = 0;
    qint64 cabin_ = 0, oaks_ = 0, elms_ = 0;
    QList<qint64> events_;
};

TEST_F(BunksTest, TheChangeTextNamesEachChangedFieldInItsOrderAndTheListFieldsRefill)
{
    struct Case {
        RecordEditor::Values form;
        const char* text;
        bool refill;
    };
    // The text starts with the stored name, even when the name itself changes. "cabin 1" differs
    // from the stored name only in case and is not reported, while "03" against a stored 3 is,
    // because the order is compared as typed. Refill is true when the name, order, description or
    // external name changes; the fourth case changes gender, unit and trainees and leaves it
    // false.
    const Case cases[] = {
        {Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_), "Updated Cabin 1", false},
        {Form(QStringLiteral("Cabin One"), QStringLiteral("4"), 0, seniors_),
         "Updated Cabin 1; Name: Cabin One; Order: 4", true},
        {Form(QStringLiteral("cabin 1"), QStringLiteral("03"), 0, seniors_), "Updated Cabin 1; Order: 03", true},
        {Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 1, juniors_, QStringLiteral("Juniors"), 1),
         "Updated Cabin 1; Gender: Boys; Unit: Juniors; Trainees: CIT", false},
        {Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 2, std::nullopt, {}, 0, std::nullopt,
              QStringLiteral("Lakeside"), QStringLiteral("North")),
         "Updated Cabin 1; Description: Lakeside; ExternalName: North; Gender: Girls", true},
    };
    // Read once and used for all cases, since ChangeText only compares the form with this row and
    // saves nothing.
    Data::RowSet stored = Select(QStringLiteral("SELECT * FROM bunk WHERE BunkID=?"), {Data::Id(cabin_)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordEditor::ChangeTextResult result = RecordEditor::ChangeText(Bunks::Table(), stored, c.form);
        EXPECT_EQ(result.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }

    // "05" against a stored 5 is a change, and 5 is written.
    RecordEditor::EditorState state = Loaded(Bunks::Table(), oaks_);
    ScopedPrompter prompter;
    // The description is passed because the default belongs to Cabin 1; with it left out, the
    // journal text would also name Description.
    ASSERT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                 Form(QStringLiteral("Oaks"), QStringLiteral("05"), 0, juniors_, {}, 0, std::nullopt,
                                      QStringLiteral("Oaks cabin")))
                  .Result,
              Outcome::Done);
    EXPECT_EQ(Journal(ItemType::Bunk).back().Info, QStringLiteral("Updated Oaks; Order: 05"));
    EXPECT_EQ(Count(QStringLiteral("SELECT DisplayOrder FROM bunk WHERE BunkID=?"), {Data::Id(oaks_)}), 5);
    // A new bunk starts at Seq 0 and each save adds one, so a single save gives 1.
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM bunk WHERE BunkID=?"), {Data::Id(oaks_)}), 1);
}

TEST_F(BunksTest, SaveChecksTheOrderAndLengthsFirstAndWritesNothingOnARefusal)
{
    struct Case {
        const char* name;
        const char* order;
        const char* message;
    };
    // The values sit just outside the rules: 10000 is one above the highest order, 2.5 is not
    // whole, and "Sixteen letters!" has 16 characters where the name holds 15.
    const Case cases[] = {
        {"Cabin 1", "10000", "Display Order must be a whole number between 0 and 9999"},
        {"Cabin 1", "2.5", "Display Order must be a whole number between 0 and 9999"},
        {"Sixteen letters!", "3", "The field Name holds at most 15 characters."},
    };
    const QString before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordEditor::EditorState state = Loaded(Bunks::Table(), cabin_);
        // The form also carries a session list that differs from the database, so a save that
        // wrote the sessions before checking the fields would show up in the snapshot.
        state.MarkChildrenModified();
        ScopedPrompter prompter;
        prompter->Expect(QString::fromLatin1(c.message), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                     Form(QString::fromLatin1(c.name), QString::fromLatin1(c.order), 0, seniors_, {}, 0,
                                          QList<qint64>{weekA_}))
                      .Result,
                  Outcome::Refused);
        // After a refusal both flags must still be set, or the next save would take the user's
        // edits as already written.
        EXPECT_TRUE(state.Modified);
        EXPECT_TRUE(state.ChildrenModified);
    }
    EXPECT_EQ(Snapshot(), before);
}

// Another user saves the bunk between the read and the write: nothing of this
// save is written, its sessions included, and both flags stay.
TEST_F(BunksTest, AConflictingSaveFromAnotherConnectionWritesNothingSessionsIncluded)
{
    // The conflict message names the user found in the bunk's UpdateBy, so this person needs a
    // full name.
    const qint64 other = Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
    const qint64 kept = AddSession(cabin_, weekA_);
    // The two passes take different routes to the same refusal. With fields the guarded write of
    // the bunk row meets a newer Seq; with sessions alone it is the repeated read of the row that
    // finds it.
    for (const bool fieldsToo : {true, false}) {
        SCOPED_TRACE(fieldsToo ? "fields and sessions" : "sessions alone");
        RecordEditor::EditorState state = Loaded(Bunks::Table(), cabin_);
        state.Modified = fieldsToo;
        state.MarkChildrenModified();
        // The row's write calls the hook; a save of the sessions alone finds
        // the other Seq when it reads the row again.
        bool changed = false;
        // Plays the other user: a second connection raises Seq and signs the row, so the Seq held
        // in the editor's state no longer matches. The flag is set first and lets the test prove
        // later that the conflict really took place.
        const auto theirs = [&](qint64 key) {
            changed = true;
            TestDB::OpenSecondConnection()->Execute(
                QStringLiteral("UPDATE bunk SET Seq=Seq+1, UpdateBy=? WHERE BunkID=?"), {Data::Id(other), Data::Id(key)});
        };
        // The hook runs between this save's read and its write, the narrow gap the guard has to
        // cover. The check on changed keeps the other user's update to one, even if the hook is
        // called again.
        if (fieldsToo)
            Data::SetBeforeGuardedWriteHook([&](const QString&, qint64 key) {
                if (!changed) theirs(key);
            });
        else
            theirs(cabin_);
        const size_t journal = Journal(ItemType::BunkSession).size();
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                             kIconStop);
            EXPECT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                         Form(QStringLiteral("Renamed"), QStringLiteral("3"), 0, seniors_, {}, 0,
                                              QList<qint64>{weekB_}))
                          .Result,
                      Outcome::Refused);
        }
        // The hook holds references to locals of this loop pass, so it must be cleared before they
        // go out of scope; a later guarded write would otherwise call into dead variables.
        Data::SetBeforeGuardedWriteHook({});
        EXPECT_TRUE(changed);
        // The same row key as before shows that Week A was neither removed nor deleted and added
        // again, and that Week B was not added.
        EXPECT_EQ(SessionRows(cabin_), QList<qint64>{kept});
        EXPECT_EQ(Journal(ItemType::BunkSession).size(), journal);
        // Modified must come back as it went in: true in the first pass, false in the second. A
        // refused save neither clears nor raises it.
        EXPECT_EQ(state.Modified, fieldsToo);
        EXPECT_TRUE(state.ChildrenModified);
        EXPECT_EQ(Select(QStringLiteral("SELECT `Name` FROM bunk WHERE BunkID=?"), {Data::Id(cabin_)}).Column(0).StringValue(),
                  QStringLiteral("Cabin 1"));
    }
}

// Two users each edit only the session list of one bunk: the second save,
// made from a form read before the first, is refused with the bunk's own
// message and the first user's session stays.
TEST_F(BunksTest, AStaleSessionListIsRefusedAfterAnotherUsersSessionSave)
{
    const qint64 bob = Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
    AddSession(cabin_, weekA_);
    // Both states are loaded before either save, so they hold the same Seq. Bob's save moves the
    // row on and leaves Ann's state one behind.
    RecordEditor::EditorState ann = Loaded(Bunks::Table(), cabin_);
    RecordEditor::EditorState theirs = Loaded(Bunks::Table(), cabin_);

    // Bob adds Week B and saves the sessions alone.
    ann.MarkChildrenModified();
    theirs.MarkChildrenModified();
    // The save signs the bunk with the current user. Bob has to be that user during his save for
    // Ann's refusal to name him, and the test's own user is put back before she saves.
    const qint64 me = Data::CurrentUserID;
    Data::CurrentUserID = bob;
    {
        ScopedPrompter prompter;
        ASSERT_EQ(RecordEditor::Save(Bunks::Table(), theirs,
                                     Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_, {}, 0,
                                          QList<qint64>{weekA_, weekB_}))
                      .Result,
                  Outcome::Done);
    }
    Data::CurrentUserID = me;
    const QList<qint64> afterBob = SessionRows(cabin_);
    ASSERT_EQ(afterBob.size(), 2);
    // Counted after Bob's save, so his own entries are included and growth from here on could only
    // come from Ann's refused save.
    const size_t journal = Journal(ItemType::BunkSession).size() + Journal(ItemType::Bunk).size();

    // Ann, from her older form, lists Week A and Week C.
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        EXPECT_EQ(RecordEditor::Save(Bunks::Table(), ann,
                                     Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_, {}, 0,
                                          QList<qint64>{weekA_, weekC_}))
                      .Result,
                  Outcome::Refused);
    }
    EXPECT_EQ(SessionRows(cabin_), afterBob);
    // Ann's list has no Week B because she never saw it. Applied as a plain difference, it would
    // have deleted the session Bob just added.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM bunksession WHERE BunkID=? AND SessionID=?"),
                    {Data::Id(cabin_), Data::Id(weekB_)}),
              1);
    EXPECT_EQ(Journal(ItemType::BunkSession).size() + Journal(ItemType::Bunk).size(), journal);
    EXPECT_TRUE(ann.ChildrenModified) << "her list stays to be saved again";
}

TEST_F(BunksTest, TheSessionDiffKeepsListedRowsJournalsRemovedOnesAndAddsNewOnes)
{
    const qint64 a = AddSession(cabin_, weekA_);
    const qint64 b = AddSession(cabin_, weekB_);
    // The same session on another bunk. It must survive, which proves that the removal is limited
    // to the edited bunk and does not go by session alone.
    AddSession(oaks_, weekA_);

    // Sessions alone: the bunk row is journalled and its Seq moves on, as for
    // any save of the bunk.
    RecordEditor::EditorState state = Loaded(Bunks::Table(), cabin_);
    // Cleared so that the save has only the session list to write and takes the route for sessions
    // alone.
    state.Modified = false;
    state.MarkChildrenModified();
    ScopedPrompter prompter;
    // The database holds Weeks A and B and the form lists B and C. So A is removed, B keeps its
    // row and C gets a new one.
    ASSERT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                 Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_, {}, 0,
                                      QList<qint64>{weekB_, weekC_}))
                  .Result,
              Outcome::Done);
    const QList<qint64> rows = SessionRows(cabin_);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], b) << "a listed session keeps its row";
    EXPECT_EQ(Count(QStringLiteral("SELECT SessionID FROM bunksession WHERE BSID=?"), {Data::Id(rows[1])}), weekC_);
    const std::vector<LogEntry> journal = Journal(ItemType::BunkSession);
    // Only the removal of Week A is journalled; adding Week C leaves no entry of its own.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].RecordID, a);
    EXPECT_EQ(journal[0].Info, QStringLiteral("Bunk Cabin 1 Removed Session Week A"));
    ASSERT_EQ(Journal(ItemType::Bunk).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Bunk)[0].Info, QStringLiteral("Updated Cabin 1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM bunk WHERE BunkID=?"), {Data::Id(cabin_)}), 1);
    // The state takes over the new Seq, which is what lets the same editor save again below
    // without being refused by its own earlier save.
    EXPECT_EQ(state.Seq, 1);
    EXPECT_FALSE(state.ChildrenModified);
    EXPECT_EQ(SessionRows(oaks_).size(), 1);

    // Fields and sessions: an empty list removes every row, and the row is written.
    state.MarkModified();
    state.MarkChildrenModified();
    // An empty list is a real list here, not a missing one. It removes the rows of Weeks B and C,
    // which brings the session journal from one entry to three.
    ASSERT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                 Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_, {}, 0, QList<qint64>{}))
                  .Result,
              Outcome::Done);
    EXPECT_TRUE(SessionRows(cabin_).isEmpty());
    EXPECT_EQ(Journal(ItemType::BunkSession).size(), 3u);
    EXPECT_EQ(Journal(ItemType::Bunk).size(), 2u);
    EXPECT_EQ(state.Seq, 2);

    // A list that equals the database writes nothing.
    state.MarkChildrenModified();
    ASSERT_EQ(RecordEditor::Save(Bunks::Table(), state,
                                 Form(QStringLiteral("Cabin 1"), QStringLiteral("3"), 0, seniors_, {}, 0, QList<qint64>{}))
                  .Result,
              Outcome::Done);
    EXPECT_EQ(Journal(ItemType::BunkSession).size(), 3u);
}

TEST_F(BunksTest, DeleteIsRefusedForSessionsAndPeopleThenJournalsEachTicketAndTheBunk)
{
    ScopedPrompter prompter;
    // A state that was never loaded holds no bunk, so the delete must stop with the request to
    // select one.
    RecordEditor::EditorState none;
    prompter->Expect(QStringLiteral("Select a Bunk"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(Bunks::Table(), none, QString()), Outcome::Refused);

    // The bunk now has both a session and a person. The message expected next is the one about
    // sessions, which fixes the order of the two guards.
    const qint64 bs = AddSession(cabin_, weekA_);
    Member(cabin_, QStringLiteral("Ann"));
    RecordEditor::EditorState state = Loaded(Bunks::Table(), cabin_);
    prompter->Expect(QStringLiteral("This Bunk cannot be deleted because it is in one or more Sessions."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Cabin 1")), Outcome::Refused);

    // Removed with plain SQL so that no journal entry arises; the log is counted as a whole at the
    // end of the test.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM bunksession WHERE BSID=?"), {Data::Id(bs)}));
    Member(cabin_, QStringLiteral("Bea"));
    prompter->Expect(QStringLiteral("This Bunk cannot be deleted because the following people are in it."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Cabin 1")), Outcome::Refused);
    // The explanation lists the people by full name, separated by commas. Two members are needed
    // to show the separator.
    EXPECT_EQ(prompter->Seen().back().Explanation, QStringLiteral("Ann Smith, Bea Smith"));

    // Takes everyone out of the bunks, which clears the last guard. The same state is used again
    // for the real delete, as the refusals left it loaded.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET BunkID=0, Seq=Seq+1")));
    QList<qint64> tickets;
    for (int i = 0; i < 3; ++i) {
        tickets << Ticket(events_[i], cabin_);
        Quality(events_[i]);
    }
    // Controls for the delete: Oaks has a ticket on an event it shares with Cabin 1, and the
    // fourth event has a quality but no ticket. Both must survive.
    Ticket(events_[0], oaks_);
    Quality(events_[3]);
    std::vector<QString> texts;
    // The texts are built while bunk, tickets and events are all still there. They use the stored
    // name Cabin 1, not the typed one.
    for (int i = 0; i < 3; ++i)
        texts.push_back(QStringLiteral("Removed Bunk Cabin 1 from Event ") + Events::EventDescription(events_[i], 1, false, true));

    // The name given to Delete appears in the question and in the bunk's own journal entry,
    // whereas the ticket entries keep the stored name. A name differing from the stored one makes
    // the two visible.
    prompter->Expect(QStringLiteral("Really delete Bunk Cabin Typed?"), 1, kIconQuestion);
    ASSERT_EQ(RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Cabin Typed")), Outcome::Done);
    const std::vector<LogEntry> journal = Journal(ItemType::Btkt);
    ASSERT_EQ(journal.size(), 3u);
    // Entries must come in the order the tickets were made, each carrying the key of its ticket.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(journal[i].RecordID, tickets[qsizetype(i)]);
        EXPECT_EQ(journal[i].Info, texts[i]);
        EXPECT_EQ(journal[i].FN, kLogDelete);
    }
    ASSERT_EQ(Journal(ItemType::Bunk).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Bunk)[0].Info, QStringLiteral("Cabin Typed Deleted"));
    // Three tickets and one bunk make four entries, so neither the refused attempts nor the setup
    // left one behind.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 4);
    EXPECT_TRUE(Tickets(cabin_).isEmpty());
    EXPECT_EQ(Tickets(oaks_), QList<qint64>{events_[0]});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1) << "only the untouched event keeps its quality";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM bunk WHERE BunkID=?"), {Data::Id(cabin_)}), 0);
    // The editor must let go of the deleted bunk, or a later save could still aim at its key.
    EXPECT_FALSE(state.Loaded);
    EXPECT_EQ(state.Key, 0);
}

TEST_F(BunksTest, CopyMakesTheBunkWithACutNameAndEveryTicketAtOnce)
{
    // The name has 12 characters and " - Copy" has 7, but the column holds 15. So the copy may
    // keep only 8 characters of it, "Cabin Tw". Gender and Trainee are set to values other than 0
    // so that a field left uncopied would show.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Bunk, cabin_,
                                   {{QStringLiteral("Name"), QStringLiteral("Cabin Twelve")},
                                    {QStringLiteral("Gender"), 2},
                                    {QStringLiteral("Trainee"), 1}}));
    for (int i = 0; i < 3; ++i) {
        Ticket(events_[i], cabin_);
        Quality(events_[i]);
    }
    AddSession(cabin_, weekA_);
    Member(cabin_, QStringLiteral("Ann"));
    ScopedPrompter prompter;
    const qint64 copy = Bunks::Copy(cabin_);
    ASSERT_GT(copy, 0);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM bunk WHERE BunkID=?"), {Data::Id(copy)});
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Cabin Tw - Copy"));
    EXPECT_EQ(row.Column(QStringLiteral("Description")).StringValue(), QStringLiteral("Cabin 1 cabin"));
    // The external name is left empty on the copy, though the source has "Ext".
    EXPECT_EQ(row.Column(QStringLiteral("ExternalName")).StringValue(), QString());
    EXPECT_EQ(row.Column(QStringLiteral("Gender")).IntegerValue(), 2);
    EXPECT_EQ(row.Column(QStringLiteral("Trainee")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("UnitID")).IntegerValue(), seniors_);
    // The copy goes one place after its source: 3 becomes 4.
    EXPECT_EQ(row.Column(QStringLiteral("DisplayOrder")).IntegerValue(), 4);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), userId_);
    EXPECT_EQ(Tickets(copy), (QList<qint64>{events_[0], events_[1], events_[2]}));
    EXPECT_EQ(Tickets(cabin_).size(), 3);
    // The new tickets change all three events, so their cached qualities are dropped even though
    // the source keeps its own tickets.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 0);
    EXPECT_TRUE(SessionRows(copy).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE BunkID=?"), {Data::Id(copy)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);

    // A copy of a copy, and a source that is gone.
    const qint64 again = Bunks::Copy(copy);
    EXPECT_EQ(Select(QStringLiteral("SELECT `Name` FROM bunk WHERE BunkID=?"), {Data::Id(again)}).Column(0).StringValue(),
              QStringLiteral("Cabin Tw - Copy"));
    // Taken after both copies, so it covers only the two refused calls that follow.
    const QString before = Snapshot();
    prompter->Expect(QStringLiteral("This Bunk no longer exists."), 1, kIconStop);
    EXPECT_EQ(Bunks::Copy(999999), 0);
    prompter->Expect(QStringLiteral("Select a Bunk"), 1, kIconStop);
    EXPECT_EQ(Bunks::Copy(0), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BunksTest, MergeMovesPeopleAndTicketsDropsSharedEventsAndDeletesTheBunk)
{
    const qint64 ann = Member(cabin_, QStringLiteral("Ann"));
    const qint64 own = Member(oaks_, QStringLiteral("Bea"));
    // Cabin 1 has tickets on the first and second events and Oaks on the second. The merge should
    // move the first ticket and drop Cabin 1's second one, since Oaks is already there.
    Ticket(events_[0], cabin_);
    const qint64 shared = Ticket(events_[1], cabin_);
    Ticket(events_[1], oaks_);
    for (int i = 0; i < 3; ++i) Quality(events_[i]);

    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("A Bunk cannot be merged into itself."), 1, kIconStop);
    EXPECT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), cabin_), Outcome::Refused);
    prompter->Expect(QStringLiteral("The Bunk to merge into no longer exists."), 1, kIconStop);
    EXPECT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), 999999), Outcome::Refused);
    const qint64 bs = AddSession(cabin_, weekA_);
    prompter->Expect(QStringLiteral("This Bunk cannot be merged because it is in one or more Sessions."), 1, kIconStop);
    // MayMerge shows the message itself, and Merge repeats the check rather than rely on an
    // earlier call. That is why the same message is expected twice.
    EXPECT_FALSE(Bunks::MayMerge(cabin_));
    prompter->Expect(QStringLiteral("This Bunk cannot be merged because it is in one or more Sessions."), 1, kIconStop);
    EXPECT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), oaks_), Outcome::Refused);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM bunksession WHERE BSID=?"), {Data::Id(bs)}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);

    ASSERT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin Typed"), oaks_), Outcome::Done);
    EXPECT_EQ(Tickets(oaks_), (QList<qint64>{events_[0], events_[1]})) << "once on the shared event";
    EXPECT_TRUE(Tickets(cabin_).isEmpty());
    for (const qint64 person : {ann, own}) {
        Data::RowSet row = Select(QStringLiteral("SELECT BunkID, UnitID FROM staff WHERE StaffID=?"), {Data::Id(person)});
        EXPECT_EQ(row.Column(0).IntegerValue(), oaks_);
        EXPECT_EQ(row.Column(1).IntegerValue(), juniors_);
    }
    // Only the ticket dropped on the shared event is journalled. The one that moved to Oaks still
    // exists, so it gets no entry.
    ASSERT_EQ(Journal(ItemType::Btkt).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Btkt)[0].RecordID, shared);
    ASSERT_EQ(Journal(ItemType::Bunk).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Bunk)[0].Info, QStringLiteral("Cabin Typed Deleted"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM bunk WHERE BunkID=?"), {Data::Id(cabin_)}), 0);
    // Three events had a quality. The first and second are touched by the merge and lose theirs;
    // the third has no ticket and keeps it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1) << "the moved tickets' events lose their quality";

    prompter->Expect(QStringLiteral("This Bunk no longer exists."), 1, kIconStop);
    EXPECT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), elms_), Outcome::Refused);
}

TEST_F(BunksTest, AFailureHalfWayThroughDeleteCopyOrMergeLeavesEverythingAsBefore)
{
    // The person sits in Oaks, not Cabin 1, and no bunk has a session. Otherwise the guards would
    // refuse the delete or the merge before it ever reached the injected failure.
    Member(oaks_, QStringLiteral("Bea"));
    for (int i = 0; i < 3; ++i) {
        Ticket(events_[i], cabin_);
        Quality(events_[i]);
    }
    Ticket(events_[1], oaks_);
    const QString before = Snapshot();
    struct Case {
        const char* name;
        const char* trigger;
        const char* table;
        // Returns true when the operation reports its failure in its own way: Failed for delete
        // and merge, a key of 0 for the copy.
        std::function<bool()> run;
    };
    // Declared outside the table because the delete case captures it by reference and loads it
    // only when it runs.
    RecordEditor::EditorState state;
    // Delete and merge fail at the bunk row itself, so any change to tickets, people or journal
    // made by then must be undone. The copy fails at its first ticket, when the new bunk already
    // exists, as a ticket needs its key; that bunk must vanish too.
    const Case cases[] = {
        {"delete", "BEFORE DELETE", "bunk",
         [&] {
             state = Loaded(Bunks::Table(), cabin_);
             return RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Cabin 1")) == Outcome::Failed;
         }},
        {"copy", "BEFORE INSERT", "btkt", [&] { return Bunks::Copy(cabin_) == 0; }},
        {"merge", "BEFORE DELETE", "bunk",
         [&] { return Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), oaks_) == Outcome::Failed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inject(c.trigger, c.table);
        {
            ScopedPrompter prompter;
            // Only the delete asks for confirmation. The error is matched by its beginning,
            // because the rest of the text comes from the database.
            if (std::string(c.name) == "delete") prompter->Expect(QStringLiteral("Really delete Bunk Cabin 1?"), 1);
            prompter->ExpectPrefix(QStringLiteral("Database error"));
            EXPECT_TRUE(c.run());
        }
        // The trigger has to go before the next case creates one under the same name.
        Uninject();
        EXPECT_EQ(Snapshot().toStdString(), before.toStdString());
    }
}

TEST_F(BunksTest, EveryWriterChecksTheUpdateRightItself)
{
    // Gives the delete, the copy and the merge a ticket to change, so that a missing check would
    // show in the snapshot.
    Ticket(events_[0], cabin_);
    const QString before = Snapshot();
    Data::UpdatePriv = false;
    const QString refusal = QStringLiteral("You are not allowed to change this record.");
    RecordEditor::EditorState state = Loaded(Bunks::Table(), cabin_);
    ScopedPrompter prompter;
    // One refusal for each of the five calls below. No question is expected for the delete, so the
    // right must be checked before the user is asked to confirm.
    for (int i = 0; i < 5; ++i) prompter->Expect(refusal, 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(Bunks::Table(), state, Form(QStringLiteral("Renamed"), QStringLiteral("3"))).Result,
              Outcome::Refused);
    EXPECT_EQ(RecordEditor::Add(Bunks::Table()), 0);
    EXPECT_EQ(RecordEditor::Delete(Bunks::Table(), state, QStringLiteral("Cabin 1")), Outcome::Refused);
    EXPECT_EQ(Bunks::Copy(cabin_), 0);
    EXPECT_EQ(Bunks::Merge(cabin_, QStringLiteral("Cabin 1"), oaks_), Outcome::Refused);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
