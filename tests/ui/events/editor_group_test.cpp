// The event editor's group commands in the window: deleting the group's
// events after the question, the group tab, "OK Events", the membership
// commands and copies into other weeks. The group work on the model is tested
// in tests/store/events/editor_group_test.cpp.

#include "events/editor_window_fixture.h"

#include "model/EventTexts.h"
#include "support/ScriptedPrompter.h"
#include "ui/events/frmEvent.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace EditorFixture;

class EditorGroupTest : public EditorTest {};

// ---------------------------------------------------------------- "Delete Events"

// The button asks first; "Cancel" deletes nothing, "Delete" deletes the events
// of the active days only and closes the editor.
TEST_F(EditorGroupTest, DeleteEventsAsksBeforeDeleting)
{
    Data::DayBegin = 5;
    Data::DayEnd = 55;
    for (int answer : {3, 1}) {
        SCOPED_TRACE(answer);
        QPointer<frmEvent> window = new frmEvent;
        window->Editor().EventID = ev.EventID;
        window->Editor().GroupID = ev.GroupID;
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Delete 2 events of this group, on Tue 7/9 and Tue 7/16?"), answer, kIconCaution);
            window->cmdDeleteEventGroup_Action(window->cmdDeleteEventGroup());
        }
        const bool deleted = answer == 1;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE GroupID=?"), {ev.GroupID}), deleted ? 1 : 3);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {ev.EventID}), 1);
        delete window.data();
    }
}

// ---------------------------------------------------------------- the window

class EditorGroupWindowTest : public EditorWindowTest {
protected:
    void SelectGroupRow(qint64 eventId)
    {
        for (int row = 0; row < window->lstGroup()->count(); ++row) {
            QListWidgetItem* item = window->lstGroup()->item(row);
            item->setSelected(item->data(Qt::UserRole).toLongLong() == eventId);
        }
    }

    qint64 GroupOf(qint64 eventId)
    {
        return Count(QStringLiteral("SELECT GroupID FROM event WHERE EventID=?"), {eventId});
    }

};

TEST_F(EditorGroupWindowTest, TheTabListsTheGroupAndALoadIsNoChangeOfTheLock)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::EGroup, ev.GroupID, {{QStringLiteral("Locked"), 1}, {QStringLiteral("Seq"), 4}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[1], {{QStringLiteral("HiddenEvent"), 1}}));
    ASSERT_TRUE(Open());
    EXPECT_EQ(window->tabEvent()->tabText(4), QStringLiteral("* Group"));
    ASSERT_EQ(window->lstGroup()->count(), 3);
    EXPECT_TRUE(window->lstGroup()->item(2)->text().endsWith(QStringLiteral(" (Hidden)")));
    EXPECT_EQ(window->Editor().SeqGroup, 4);
    EXPECT_TRUE(window->Editor().O_Locked);
    EXPECT_FALSE(window->chModLocked()->isChecked());
    EXPECT_TRUE(window->cmdOKGroup()->isEnabled());
    EXPECT_TRUE(window->cmdUngroup()->isEnabled());

    SelectGroupRow(ev.GroupEvents[0]);
    EXPECT_EQ(window->GroupEventID, ev.GroupEvents[0]);
    EXPECT_TRUE(window->cmdEdit()->isEnabled());
    window->lstGroup()->item(0)->setSelected(true);
    window->lstGroup()->item(1)->setSelected(true);
    EXPECT_EQ(window->GroupEventID, 0);
    EXPECT_TRUE(window->txtGroupEventInfo()->toPlainText().isEmpty());
    EXPECT_FALSE(window->cmdEdit()->isEnabled());
}

// "OK Events" saves the event, carries the notes over, and stays open naming
// the one target the server refused; that target keeps its row.
TEST_F(EditorGroupWindowTest, OkEventsStaysOpenWhenATargetFailed)
{
    ASSERT_TRUE(Open());
    window->txtNotes()->setPlainText(QStringLiteral("Bring bows"));
    window->chModNotes()->setChecked(true);
    const QString refusedDescription = Events::EventDescription(ev.GroupEvents[1], 1, true, true);
    {
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON event"),
                              QStringLiteral("NEW.EventID = ") + QString::number(ev.GroupEvents[1]));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1)
            .Expect(QStringLiteral("OK Events: 1 event could not be changed"), 1, kIconCaution);
        window->cmdOKGroup()->click();
        ASSERT_EQ(prompter->Seen().size(), 2u);
        EXPECT_EQ(prompter->Seen()[1].Explanation, refusedDescription + QStringLiteral(": it could not be saved"));
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    auto notes = [](qint64 eventId) {
        return Select(QStringLiteral("SELECT Notes FROM event WHERE EventID=?"), {eventId}).Column(QStringLiteral("Notes")).StringValue();
    };
    EXPECT_EQ(notes(ev.EventID), QStringLiteral("Bring bows"));
    EXPECT_EQ(notes(ev.GroupEvents[0]), QStringLiteral("Bring bows"));
    EXPECT_EQ(notes(ev.GroupEvents[1]), QString());
}

// On a type that schedules campers for whole groups, a camper busy at the time
// of one of the group's events stops "OK Events" before anything is saved:
// the editor stays open with its edits, and no event of the group changes.
TEST_F(EditorGroupWindowTest, OkEventsRefusesACamperWhoCannotTakeTheWholeGroup)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::EType, ev.Camp.EType, {{QStringLiteral("SchedCampersForGroup"), 1}}));
    CamperTicket(Event(ev.Camp.ActLoc, ev.Camp.EType, 16, ev.PeriodID), ev.Campers[0]);
    const qint64 ticketsBefore = Count(QStringLiteral("SELECT COUNT(*) FROM ctkt"));
    ASSERT_TRUE(Open());
    window->txtNotes()->setPlainText(QStringLiteral("Bring bows"));
    window->chModNotes()->setChecked(true);
    window->chModCampers()->setChecked(true);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This camper cannot be placed on every event of the group"), 1, kIconStop);
        window->cmdOKGroup()->click();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(
            QStringLiteral("Dan Dale (Cabin 1): Camper is already scheduled at this time\n\nNothing was saved.")))
            << prompter->Seen()[0].Explanation.toStdString();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->txtNotes()->toPlainText(), QStringLiteral("Bring bows"));
    for (qint64 eventId : {ev.EventID, ev.GroupEvents[0], ev.GroupEvents[1]})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=? AND Seq=0 AND Notes<>'Bring bows'"),
                        {eventId}),
                  1)
            << eventId;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt")), ticketsBefore);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
}

// Ungroup reloads the event: unsaved work is dropped only when the user agrees.
// A regroup without a selection and a new group whose row cannot be made move
// nothing.
TEST_F(EditorGroupWindowTest, MembershipCommandsAskAndNeverUngroupSilently)
{
    ASSERT_TRUE(Open());
    SelectGroupRow(ev.GroupEvents[1]);
    window->chModNotes()->setChecked(true);
    for (int answer : {3, 1}) {
        SCOPED_TRACE(answer);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Discard the unsaved changes to this event?"), answer, kIconCaution);
        window->cmdUngroup()->click();
    }
    EXPECT_EQ(GroupOf(ev.GroupEvents[1]), 0);
    EXPECT_EQ(window->lstGroup()->count(), 2);
    EXPECT_FALSE(window->chModNotes()->isChecked());  // reloaded

    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select at least 1 event to move to a new group"), 1, kIconStop);
        window->cmdRegroup()->click();
    }
    {
        ServerRefusal refusal(QStringLiteral("BEFORE INSERT ON egroup"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString(), 1).Expect(QStringLiteral("The new event group could not be made"), 1, kIconStop);
        window->cmdNewGroup()->click();
    }
    EXPECT_EQ(GroupOf(ev.EventID), ev.GroupID);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM egroup")), 1);

    // With nothing unsaved, New Group moves the event alone without a question.
    {
        ScopedPrompter prompter;
        window->cmdNewGroup()->click();
    }
    EXPECT_NE(GroupOf(ev.EventID), ev.GroupID);
    EXPECT_EQ(GroupOf(ev.GroupEvents[0]), ev.GroupID);
    EXPECT_EQ(window->lstGroup()->count(), 1);
}

// "Every Week" copies what the editor shows into the other weeks, asks once
// about the campers who do not qualify, and leaves the editor open with its
// unsaved edits.
TEST_F(EditorGroupWindowTest, ReplicationKeepsTheEditorOpenWithItsEdits)
{
    Data::MaxWeek = 3;
    ASSERT_TRUE(Open());
    window->chHidden()->setChecked(true);
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString(), 3, kIconQuestion)  // campers without a birth date: "Skip All"
            .Expect(QStringLiteral("Copied this event into weeks 2 and 3"), 1, kIconNote);
        window->cmdReplicateWeekly()->click();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->chHidden()->isChecked());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ActLocID=? AND Day=3 AND HiddenEvent=1 AND Week IN (2,3) "
                                   "AND EventID NOT IN (?,?)"),
                    {ev.Camp.ActLoc, ev.GroupEvents[0], ev.GroupEvents[1]}),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE Week=1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT HiddenEvent FROM event WHERE EventID=?"), {ev.EventID}), 0);
}

}  // namespace
