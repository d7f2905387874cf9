// The event editor's staff pane on the model: adding with the eligibility
// questions and the department gate, removing, restoring, updating only what
// the user changed, the pending-edit question, the list texts, and what the
// editor hears of its event's tickets changed elsewhere, with reloads that keep
// this editor's edits. The pane in its window is tested in
// tests/ui/events/editor_staff_test.cpp.

#include "events/editor_staff_fixture.h"

#include "data/SQL.h"
#include "events/EditorChanges.h"
#include "events/EditorStaff.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EditorFixture;
using Events::EditorMark;
using Events::StaffPaneChoice;

// ---------------------------------------------------------------- adding

// Cid is skipped by Escape, which answers the question's Cancel button.
TEST_F(EditorStaff, AddingAsksAboutEachIneligiblePersonAndSkipsPeopleAlreadyThere)
{
    ASSERT_TRUE(Load());
    editor_.Stkt.Remove({Row(ann_)});  // held, though marked for removal
    ScopedPrompter prompter;
    const int escape = 3;
    prompter->Expect(QStringLiteral("Cid Cole (Cabin 1): Cannot schedule Camper as Staff"), escape, kIconQuestion);
    prompter->Expect(QStringLiteral("Lou Late: Event occurs before staff arrives"), 1, kIconQuestion);

    // The choice is a level, the state of the flag box and whether the user touched the box. The
    // last is false here, yet the new rows come out with Flagged 1, so adding takes the box as it
    // stands, while an update writes it only when it was touched.
    const Events::StaffAddResult result =
        Events::AddEditorStaff(editor_, {ann_, ben_, cid_, dot_, lou_}, {3, true, false});

    // Of the five people, Ann and Ben are already held and count in neither number, Cid is
    // declined, and Dot and Lou are appended, which gives 2 and 1.
    EXPECT_EQ(result.Appended, 2);
    EXPECT_EQ(result.Declined, 1);
    ASSERT_EQ(prompter->Seen().size(), 2u);
    const MessageRequest& asked = prompter->Seen()[0];
    EXPECT_EQ(asked.Explanation, QStringLiteral("Add anyway?"));
    EXPECT_EQ(asked.ActionCaption, QStringLiteral("Add Staff"));
    EXPECT_EQ(asked.CancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(asked.AlternateCaption.isEmpty());
    EXPECT_EQ(asked.DefaultCode, 1);

    ASSERT_EQ(editor_.LastStkt(), 4);
    EXPECT_EQ(Row(cid_), -1);
    EXPECT_TRUE(editor_.Stkt[Row(ann_)].Deleted);
    for (qint64 person : {dot_, lou_}) {
        const Events::StktRecord& row = editor_.Stkt[Row(person)];
        EXPECT_EQ(row.StktID, 0);
        EXPECT_EQ(row.Level, 3);
        EXPECT_EQ(row.Flagged, 1);
        EXPECT_TRUE(row.Modified);
        EXPECT_FALSE(row.Deleted);
        EXPECT_EQ(row.UpdateBy, Data::CurrentUserID);
    }
    EXPECT_EQ(editor_.StktIndex, Row(lou_));
    EXPECT_TRUE(editor_.Marked(EditorMark::Staff));
}

TEST_F(EditorStaff, WithEveryoneDeclinedTheMarkIsStillTickedAndNoRowIsCurrent)
{
    ASSERT_TRUE(Load());
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Cid Cole"), 2);
    const Events::StaffAddResult result = Events::AddEditorStaff(editor_, {cid_}, {});
    EXPECT_EQ(result.Appended, 0);
    EXPECT_EQ(editor_.StktIndex, -1);
    EXPECT_EQ(editor_.LastStkt(), 2);
    EXPECT_TRUE(editor_.Marked(EditorMark::Staff));
    // No level chosen: a new row takes level 1.
    ASSERT_EQ(Events::AddEditorStaff(editor_, {dot_}, {}).Appended, 1);
    EXPECT_EQ(editor_.Stkt[Row(dot_)].Level, 1);
    EXPECT_EQ(editor_.Stkt[Row(dot_)].Flagged, 0);
}

TEST_F(EditorStaff, TheDepartmentGateRefusesPeopleTheSaveCouldNotStore)
{
    // The login has to come before the load, because each row's OutsideDept is filled when the
    // rows are read and is kept in the row from then on.
    LogIn(3, true, ev.Camp.Dept);
    ASSERT_TRUE(Load());
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Eve Elm is not in your department."), 1, kIconCaution);
    // Eve's one department is another one, while Dot has the user's department in Dept2ID. The
    // gate therefore refuses Eve and lets Dot through, and one refusal does not end the run over
    // the list.
    const qint64 eve = Staff(QStringLiteral("Eve"), QStringLiteral("Elm"), {{QStringLiteral("Dept3ID"), ev.OtherDept}});
    const Events::StaffAddResult result = Events::AddEditorStaff(editor_, {eve, dot_}, {});
    EXPECT_EQ(result.Refused, 1);
    EXPECT_EQ(result.Appended, 1);
    EXPECT_EQ(Row(eve), -1);
    EXPECT_GE(Row(dot_), 0);

    // An event closed to the user's department takes nobody and no removal.
    editor_.ClosedByDept = true;
    // Adding Dot ticked the staff mark. It has to be cleared here, or the last check of this test
    // could not tell whether the refused calls tick it.
    editor_.ClearMarks();
    // One message is expected for the add and one for the removal. Lou belongs to the user's
    // department, so it is the closed event and not the person that causes the refusal; no
    // question about the late arrival is expected either.
    prompter->ExpectPrefix(QStringLiteral("This event belongs to another department"));
    prompter->ExpectPrefix(QStringLiteral("This event belongs to another department"));
    EXPECT_EQ(Events::AddEditorStaff(editor_, {lou_}, {}).Refused, 1);
    EXPECT_EQ(Events::RemoveEditorStaff(editor_, {Row(ann_)}), 0);
    EXPECT_EQ(Row(lou_), -1);
    EXPECT_FALSE(editor_.Stkt[Row(ann_)].Deleted);
    EXPECT_FALSE(editor_.Marked(EditorMark::Staff));
}

// ---------------------------------------------------------------- removing and restoring

TEST_F(EditorStaff, RowsOutsideTheUsersDepartmentsAreNeitherRemovedNorEdited)
{
    LogIn(3, true, ev.Camp.Dept);
    ASSERT_TRUE(Load());
    const qint64 ann = Row(ann_), cal = Row(cal_);
    ASSERT_TRUE(editor_.Stkt[cal].OutsideDept);
    ASSERT_FALSE(editor_.Stkt[ann].OutsideDept);

    EXPECT_EQ(Events::RemoveEditorStaff(editor_, {cal}), 0);
    EXPECT_FALSE(editor_.Marked(EditorMark::Staff));
    // The result is the last row that was written. Cal comes last in the list but is passed over,
    // so the answer is Ann's index.
    EXPECT_EQ(Events::UpdateEditorStaff(editor_, {ann, cal}, {2, false, false}), ann);
    EXPECT_EQ(editor_.Stkt[ann].Level, 2);
    EXPECT_EQ(editor_.Stkt[cal].Level, 3);
    EXPECT_FALSE(editor_.Stkt[cal].Modified);

    // A pending edit of such a row is dropped without a question.
    ScopedPrompter prompter;
    // StktIndex names the row being edited, and StktModified says that the pane holds an edit not
    // yet written to it. Settling must lower the flag even when the edit is dropped, or the same
    // edit would come up again at the next call.
    editor_.StktIndex = cal;
    editor_.StktModified = true;
    EXPECT_EQ(Events::SettleStaffEdit(editor_, {1, true, true}), Events::PendingStaffEdit::Dropped);
    EXPECT_FALSE(editor_.StktModified);
    EXPECT_EQ(editor_.Stkt[cal].Level, 3);

    EXPECT_EQ(Events::RemoveEditorStaff(editor_, {ann, cal}), 1);
    EXPECT_TRUE(editor_.Stkt[ann].Deleted);
    EXPECT_FALSE(editor_.Stkt[cal].Deleted);
}

TEST_F(EditorStaff, RestoreBringsBackTheStoredTicketAndTakesBackAnAddedRow)
{
    ASSERT_TRUE(Load());
    ASSERT_EQ(Events::AddEditorStaff(editor_, {dot_}, {}).Appended, 1);
    const qint64 ann = Row(ann_), dot = Row(dot_);
    // This edit sets level 3 on a row loaded with level 1, and the stored ticket is given level 2
    // below. Three different numbers show where the restored level comes from.
    Events::UpdateEditorStaff(editor_, {ann}, {3, true, true});
    EXPECT_EQ(Events::RemoveEditorStaff(editor_, {ann, dot}), 2);
    // Meanwhile the stored ticket was changed elsewhere.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Stkt, ev.Stkts[0],
                                   {{QStringLiteral("Level"), 2}, {QStringLiteral("UpdateBy"), 9}}));

    // An edit still waiting in the pane belongs to the values being thrown away. If restoring left
    // the flag up, the next settling would offer to write that edit over the restored row.
    editor_.StktModified = true;
    ASSERT_TRUE(Events::RestoreEditorStaff(editor_, {ann, dot}));
    const Events::StktRecord& a = editor_.Stkt[ann];
    EXPECT_FALSE(a.Modified);
    EXPECT_FALSE(a.Deleted);
    EXPECT_EQ(a.Level, 2);
    EXPECT_EQ(a.Flagged, 0);
    EXPECT_EQ(a.UpdateBy, 9);
    // Dot has no stored ticket to go back to, so restoring marks the row for removal. Without a
    // key there is nothing to delete, and the save plan skips it.
    EXPECT_TRUE(editor_.Stkt[dot].Deleted);
    EXPECT_TRUE(editor_.Stkt[dot].Modified);
    EXPECT_FALSE(editor_.StktModified);
    // The save has nothing to store for either of them.
    EXPECT_TRUE(editor_.Stkt.SaveSteps().isEmpty());
}

// ---------------------------------------------------------------- the Update button

TEST_F(EditorStaff, UpdateWritesOnlyWhatTheUserChanged)
{
    // Ann: level 1, not flagged; Ben: level 2, flagged.
    struct Case {
        const char* what;
        StaffPaneChoice choice;
        qint64 annLevel, annFlag, benLevel, benFlag;
        bool annWritten, benWritten;
    } cases[] = {
        {"a level, the box untouched", {3, false, false}, 3, 0, 3, 1, true, true},
        {"the box ticked, no level", {0, true, true}, 1, 1, 2, 1, true, false},
        {"the box cleared, no level", {0, false, true}, 1, 0, 2, 0, false, true},
        {"Ben's own level", {2, false, false}, 2, 0, 2, 1, true, false},
        {"nothing chosen", {0, false, false}, 1, 0, 2, 1, false, false},
    };
    for (const Case& c : cases) {
        // A fresh load and cleared marks keep the cases apart; otherwise the edits of one case
        // would be the starting values of the next.
        ASSERT_TRUE(Load());
        editor_.ClearMarks();
        const qint64 ann = Row(ann_), ben = Row(ben_);
        // A row is written only if the choice changes it. With level 2 and the box untouched, Ann
        // goes from 1 to 2, while Ben is at 2 already and stays unmodified, so the save does not
        // store him again.
        const qint64 last = Events::UpdateEditorStaff(editor_, {ann, ben}, c.choice);
        EXPECT_EQ(editor_.Stkt[ann].Level, c.annLevel) << c.what;
        EXPECT_EQ(editor_.Stkt[ann].Flagged, c.annFlag) << c.what;
        EXPECT_EQ(editor_.Stkt[ben].Level, c.benLevel) << c.what;
        EXPECT_EQ(editor_.Stkt[ben].Flagged, c.benFlag) << c.what;
        EXPECT_EQ(editor_.Stkt[ann].Modified, c.annWritten) << c.what;
        EXPECT_EQ(editor_.Stkt[ben].Modified, c.benWritten) << c.what;
        // The rows are taken in the order Ann, Ben, so Ben's index wins when both were written,
        // and -1 stands for no row written.
        EXPECT_EQ(last, c.benWritten ? ben : c.annWritten ? ann : -1) << c.what;
        EXPECT_EQ(editor_.Marked(EditorMark::Staff), c.annWritten || c.benWritten) << c.what;
    }
}

TEST_F(EditorStaff, AnUntouchedFlagKeepsItsStoredValue)
{
    // The box gives 0 or 1, so a stored 2 would be lost if the update wrote the box back without
    // checking that the user had touched it.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Stkt, ev.Stkts[1], {{QStringLiteral("Flagged"), 2}}));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Events::UpdateEditorStaff(editor_, {Row(ben_)}, {3, false, false}), Row(ben_));
    EXPECT_EQ(editor_.Stkt[Row(ben_)].Flagged, 2);
    EXPECT_EQ(editor_.Stkt[Row(ben_)].Level, 3);
}

TEST_F(EditorStaff, APendingEditIsSavedOrDroppedAsTheUserAnswers)
{
    ASSERT_TRUE(Load());
    const qint64 ann = Row(ann_);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Do you want to save changes to Ann Able?"), 3, kIconQuestion);
    prompter->Expect(QStringLiteral("Do you want to save changes to Ann Able?"), 1, kIconQuestion);

    editor_.StktIndex = ann;
    editor_.StktModified = true;
    EXPECT_EQ(Events::SettleStaffEdit(editor_, {3, true, true}), Events::PendingStaffEdit::Dropped);
    EXPECT_FALSE(editor_.Stkt[ann].Modified);
    EXPECT_EQ(prompter->Seen().back().CancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(prompter->Seen().back().ActionCaption, QStringLiteral("Save"));

    editor_.StktModified = true;
    EXPECT_EQ(Events::SettleStaffEdit(editor_, {3, true, true}), Events::PendingStaffEdit::Saved);
    EXPECT_EQ(editor_.Stkt[ann].Level, 3);
    EXPECT_EQ(editor_.Stkt[ann].Flagged, 1);
    EXPECT_EQ(editor_.StktIndex, ann);
    EXPECT_FALSE(editor_.StktModified);
    // Nothing pending: no question.
    EXPECT_EQ(Events::SettleStaffEdit(editor_, {1, false, true}), Events::PendingStaffEdit::None);
}

// ---------------------------------------------------------------- list texts

TEST_F(EditorStaff, ListTextsAndCaptionCountByPersonType)
{
    // StaffRowText is handed nothing but the row, so the type words and the level marks come from
    // these globals, which must be set before a text is built.
    Data::CITWord = QStringLiteral("CIT");
    Data::CAWord = QStringLiteral("CA");
    Data::StktLevel2Indicator = QStringLiteral("*");
    Data::StktLevel3Indicator = QStringLiteral("**");
    // Two skill rows for the event's activity: the higher one counts.
    Make(ItemType::Skill, {{"StaffID", ann_}, {"ActID", ev.Camp.Act}, {"Level", 1}, {"Interest", 0}});
    Make(ItemType::Skill, {{"StaffID", ann_}, {"ActID", ev.Camp.Act}, {"Level", 3}, {"Interest", 1}});
    const qint64 cit1 = Person(QStringLiteral("Ivy"), QStringLiteral("One"), 12, {});
    const qint64 cit2 = Person(QStringLiteral("Ike"), QStringLiteral("Two"), 12, {});
    const qint64 ca = Person(QStringLiteral("Al"), QStringLiteral("Aide"), 13, {});
    for (qint64 id : {cit1, cit2, ca, cid_}) StaffTicket(event_, id, 3);
    ASSERT_TRUE(Load());
    editor_.Stkt.Remove({Row(ben_)});

    EXPECT_EQ(Events::StaffRowText(editor_.Stkt[Row(ann_)]), QStringLiteral("Ann Able (3+)"));
    // No skill row: level 0, and no interest mark that would make it read "(00)".
    EXPECT_EQ(Events::StaffRowText(editor_.Stkt[Row(ben_)]), QStringLiteral("Ben Baker* (0) (Delete)"));
    EXPECT_EQ(Events::StaffRowText(editor_.Stkt[Row(cit1)]), QStringLiteral("Ivy One (CIT)**"));
    EXPECT_EQ(Events::StaffRowText(editor_.Stkt[Row(cid_)]), QStringLiteral("Cid Cole (Camper!)**"));
    // Seven rows are loaded and five are counted: Ann and Cal, the two of type 12 and the one of
    // type 13. Ben is out because he is marked for removal, and Cid, a camper, falls in none of
    // the groups.
    EXPECT_EQ(Events::StaffCaption(editor_), QStringLiteral("2 Staff, 2 CITs, 1 CA"));
}

// ---------------------------------------------------------------- changes made elsewhere

TEST_F(EditorStaff, TheEditorHearsTicketChangesOfItsOwnEventMadeElsewhere)
{
    using Events::Outcome;
    int heard = 0;
    // The second argument is the source whose own changes the watch leaves out. Here it is the
    // editor, and for the other watch it is the test object, so the two react differently to a
    // save made under the editor's source.
    Events::EditorChangeWatch watch(editor_, &editor_, [&] { ++heard; });
    Events::EditorChangeWatch other(editor_, this);  // a second editor of the same event

    // Another event's tickets, and this event's own row, are not the panes' business.
    ASSERT_EQ(Events::InsertStaffTicket(ev.GroupEvents[0], dot_, 1, false), Outcome::Done);
    Data::RecordChanged(ItemType::Event, event_);
    EXPECT_FALSE(watch.StaffWaiting() || watch.CampersWaiting());

    // A new ticket (its event reported by the writer), a changed one and a removed
    // one (the event named by the journal image) are each heard once, staff apart
    // from campers.
    ASSERT_EQ(Events::InsertStaffTicket(event_, dot_, 1, false), Outcome::Done);
    EXPECT_TRUE(watch.TakeStaff());
    // Taking reports the flag and lowers it in one step, so another change has to be made before
    // the next true answer.
    EXPECT_FALSE(watch.TakeStaff());
    ASSERT_EQ(Events::ModifyStaffTicket(ev.Stkts[0], 3, true), Outcome::Done);
    EXPECT_TRUE(watch.TakeStaff());
    ASSERT_EQ(Events::DeleteStaffTicket(ev.Stkts[1]), Outcome::Done);
    EXPECT_TRUE(watch.TakeStaff());
    EXPECT_FALSE(watch.CampersWaiting());
    ASSERT_EQ(Events::AddCamperTicket(event_, cid_, false, 1, Events::kAutoSchedByHand), Outcome::Done);
    EXPECT_TRUE(watch.CampersWaiting());
    EXPECT_FALSE(watch.StaffWaiting());
    EXPECT_EQ(heard, 4);

    // What the editor saves under its own source it does not hear; the other
    // editor of the event does.
    other.Forget();
    {
        const Data::ChangeSource mine(&editor_);
        ASSERT_EQ(Events::DeleteStaffTicket(ev.Stkts[2]), Outcome::Done);
    }
    EXPECT_FALSE(watch.StaffWaiting());
    EXPECT_TRUE(other.StaffWaiting());
    EXPECT_EQ(heard, 4);

    // A change rolled back is heard by nobody.
    other.Forget();
    {
        // The transaction goes out of scope without a commit, so the insert is undone. A watch
        // that reacted at the insert itself would report a ticket that does not exist.
        Data::Transaction transaction;
        ASSERT_EQ(Events::InsertStaffTicket(event_, lou_, 1, false), Outcome::Done);
    }
    EXPECT_FALSE(watch.StaffWaiting() || other.StaffWaiting());
    EXPECT_EQ(heard, 4);
}

TEST_F(EditorStaff, AReloadKeepsTheEditorsUnsavedStaffEdits)
{
    ASSERT_TRUE(Load());
    ASSERT_EQ(Events::AddEditorStaff(editor_, {dot_}, {2, false, false}).Appended, 1);
    Events::RemoveEditorStaff(editor_, {Row(ann_)});
    Events::UpdateEditorStaff(editor_, {Row(ben_)}, {3, false, false});
    // Another window adds Eve and Dot, and deletes Ben's ticket.
    const qint64 eve = Staff(QStringLiteral("Eve"), QStringLiteral("Elm"));
    StaffTicket(event_, eve, 1);
    const qint64 dotTicket = StaffTicket(event_, dot_, 1);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE StktID=?"), {ev.Stkts[1]}));
    // With the marks cleared first, the tick at the end must come from the reload, which has to
    // keep the pane marked as unsaved while edits are carried over.
    editor_.ClearMarks();

    const Events::ReloadOutcome outcome = Events::ReloadStaffKeepingEdits(editor_);
    EXPECT_TRUE(outcome.Loaded);
    // Ann's removal and Dot's row are kept. Ben's new level is lost because the ticket it belonged
    // to is gone, and it is not turned into a new ticket.
    EXPECT_EQ(outcome.Kept, 2);
    EXPECT_EQ(outcome.Lost, 1);
    EXPECT_EQ(editor_.LastStkt(), 3);  // Ann, Cal, Eve, Dot
    EXPECT_FALSE(editor_.Stkt[Row(eve)].Modified);
    EXPECT_FALSE(editor_.Stkt[Row(cal_)].Modified);
    EXPECT_TRUE(editor_.Stkt[Row(ann_)].Deleted);
    const Events::StktRecord& dot = editor_.Stkt[Row(dot_)];
    EXPECT_EQ(dot.StktID, dotTicket);  // the stored ticket, with this editor's level
    // The other window stored level 1, this editor chose 2, and the editor's value wins. Taking
    // over the stored key makes the save update that ticket rather than insert a second one for
    // Dot.
    EXPECT_EQ(dot.Level, 2);
    EXPECT_TRUE(dot.Modified);
    EXPECT_EQ(Row(ben_), -1);
    EXPECT_TRUE(editor_.Marked(EditorMark::Staff));
}

TEST_F(EditorStaff, AReloadKeepsTheEditorsUnsavedCamperEdits)
{
    const qint64 dan = ev.Campers[0];
    const qint64 lee = Camper(QStringLiteral("Lee"), QStringLiteral("Lamb"), ev.Bunks[1]);
    ASSERT_TRUE(editor_.Ctkt.Load(event_));
    ASSERT_EQ(editor_.LastCtkt(), 3);
    editor_.Ctkt.Apply(editor_.Ctkt.Find(dan), 2, true, false);
    ASSERT_GE(editor_.Ctkt.Add(cid_, 3, false, false), 0);
    CamperTicket(event_, lee);  // another window schedules Lee

    const Events::ReloadOutcome outcome = Events::ReloadCampersKeepingEdits(editor_);
    EXPECT_EQ(outcome.Kept, 2);
    EXPECT_EQ(outcome.Lost, 0);
    // Four loaded campers, Lee from the other window and Cid from this editor make six rows, so
    // the last index is 5.
    ASSERT_EQ(editor_.LastCtkt(), 5);
    const Events::CtktRecord& d = editor_.Ctkt[editor_.Ctkt.Find(dan)];
    EXPECT_EQ(d.CtktID, ev.Ctkts[0]);
    EXPECT_EQ(d.Choice, 2);
    EXPECT_TRUE(d.Hidden);
    EXPECT_TRUE(d.Modified);
    EXPECT_EQ(editor_.Ctkt[editor_.Ctkt.Find(cid_)].CtktID, 0);
    EXPECT_FALSE(editor_.Ctkt[editor_.Ctkt.Find(lee)].Modified);
    EXPECT_TRUE(editor_.Marked(EditorMark::Campers));
}

}  // namespace
