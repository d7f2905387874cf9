// The event editor window's save and Signup pane: controls read into the
// model, OK and Apply, the sign-up unit commands, and a failed save that keeps
// the window open with its edits.

#include "events/editor_window_fixture.h"

#include "support/ScriptedPrompter.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/events/frmEvent.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace EditorFixture;

// Gives the text of the last row in the log. An empty log gives an empty string, since back() may
// not be called on an empty vector.
QString LastLogText()
{
    const std::vector<PeopleFixture::LogRow> log = LogRows();
    return log.empty() ? QString() : log.back().Info;
}

class EditorSaveWindowTest : public EditorWindowTest {
protected:
    // The unit words are shared program data that appear in messages such as "Select a Unit", so
    // they are given fixed values here.
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        Data::UnitWord = QStringLiteral("Unit");
        Data::UnitWordPlural = QStringLiteral("Units");
    }
    void TearDown() override
    {
        // The pick script is shared by all selection dialogs, and one test's script refers to that
        // test's local variables. It is cleared here so that no later dialog runs it after those
        // are gone.
        frmSelect::SetPickScript(nullptr);
        EditorWindowTest::TearDown();
    }

    // The rows' texts in the order shown. The window must be open, as the pointer is used without
    // a check.
    QStringList ListTexts() const
    {
        QStringList texts;
        for (int row = 0; row < window->lstSignupUnits()->count(); ++row) texts << window->lstSignupUnits()->item(row)->text();
        return texts;
    }
};

TEST_F(EditorSaveWindowTest, ApplySavesWhatTheControlsShowAndReloads)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(window->tabEvent()->tabText(5), QStringLiteral("* Signup"));
    // Taken before any edit, because the log line names the event as it stood before the save.
    const QString opening = QStringLiteral("Updated Event ") + Events::EventDescription(ev.EventID, 1, true, true);
    // Row 2 is week 3, two weeks after week 1, so the day of camp goes from 2 to 2 + 14 = 16.
    window->cbxWeek()->setCurrentIndex(2);  // week 3: the date moves along
    // The ids in the list are 64-bit, so the 0 looked for is given the same type; its row is the
    // one logged as "(None)".
    window->cbxSignupDesc()->setCurrentIndex(window->cbxSignupDesc()->findData(QVariant::fromValue<qlonglong>(0)));
    window->cmdApply()->click();

    EXPECT_EQ(LastLogText(), opening + QStringLiteral("; Week: 3; Day of Camp: 16; Signup Description: (None)"));
    // One number checks both columns: 3 * 100 + 16 = 316.
    EXPECT_EQ(Count(QStringLiteral("SELECT Week*100+DayOfCamp FROM event WHERE EventID=?"), {ev.EventID}), 316);
    EXPECT_EQ(Count(QStringLiteral("SELECT SignupDescID FROM event WHERE EventID=?"), {ev.EventID}), 0);
    EXPECT_FALSE(window->chModWeek()->isChecked());  // reloaded
    EXPECT_FALSE(window->UpdateInfo()->text().isEmpty());
}

TEST_F(EditorSaveWindowTest, AFailedSaveKeepsTheWindowOpenWithItsEdits)
{
    ASSERT_TRUE(Open());
    window->cbxWeek()->setCurrentIndex(3);
    // The log is compared along with the events, since a failed save may not leave a log line for
    // a change that was never stored.
    const QStringList before = TableImages("event", "EventID") + TableImages("log", "LogID");
    {
        // The server refuses updates only while this object lives, so the second click on OK
        // further down goes through.
        ServerRefusal refuse(QStringLiteral("BEFORE UPDATE ON event"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error")).Expect(QStringLiteral("The event was not saved"));
        window->cmdOK()->click();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cbxWeek()->currentIndex(), 3);
    EXPECT_TRUE(window->chModWeek()->isChecked());
    EXPECT_EQ(TableImages("event", "EventID") + TableImages("log", "LogID"), before);

    // Nothing is entered again: the edits and marks kept from the failed attempt are enough for
    // this save.
    window->cmdOK()->click();
    QCoreApplication::processEvents();
    // A closed window may still be waiting for its deferred deletion, so a hidden one counts as
    // closed just like a destroyed one.
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(Count(QStringLiteral("SELECT Week FROM event WHERE EventID=?"), {ev.EventID}), 4);
}

// The gender and the sign-up description are saved only when the user changed
// their controls; another user's change since the window loaded the event is
// refused with that user's name, and the window stays open with its edits.
TEST_F(EditorSaveWindowTest, ASaveOverAnotherUsersChangeKeepsTheWindowOpenWithItsEdits)
{
    const qint64 second = MakeSecondUser();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(window->Editor().SignupDescTouched);  // the load's own filling is no change
    window->cbxWeek()->setCurrentIndex(3);
    window->findChild<SegmentedSelector*>(QStringLiteral("segGender"))->Segment(2)->click();
    window->cbxSignupDesc()->setCurrentIndex(window->cbxSignupDesc()->findData(QVariant::fromValue<qlonglong>(0)));
    EXPECT_TRUE(window->chModGender()->isChecked());
    EXPECT_TRUE(window->Editor().SignupDescTouched);

    // The change goes in through a separate connection by plain SQL, so the open editor hears
    // nothing of it. The raised Seq shows that the row has moved on, and UpdateBy supplies the
    // name for the message.
    auto other = TestDB::OpenSecondConnection();
    other->Execute(QStringLiteral("UPDATE event SET Notes='Theirs', Seq=Seq+1, UpdateBy=? WHERE EventID=?"),
                   {second, ev.EventID});
    // Recorded after the other user's change, so that any difference later could only come from
    // this window's refused save.
    const QStringList before = TableImages("event", "EventID") + TableImages("log", "LogID");
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this event because it has been changed by Second User"), 1,
                         kIconStop);
        window->cmdOK()->click();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cbxWeek()->currentIndex(), 3);
    EXPECT_TRUE(window->chModWeek()->isChecked());
    EXPECT_TRUE(window->chModGender()->isChecked());
    EXPECT_EQ(window->cbxSignupDesc()->currentData().toLongLong(), 0);
    EXPECT_EQ(TableImages("event", "EventID") + TableImages("log", "LogID"), before);

    // Opened again on the other user's row, the same edits are saved over it.
    delete window.data();
    ASSERT_TRUE(Open());
    // The week and gender are set again but the sign-up description is left alone, unlike the
    // first time, so that its untouched value can be checked after the save.
    window->cbxWeek()->setCurrentIndex(3);
    window->findChild<SegmentedSelector*>(QStringLiteral("segGender"))->Segment(2)->click();
    window->cmdOK()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(Count(QStringLiteral("SELECT Week FROM event WHERE EventID=?"), {ev.EventID}), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT GenderCamper FROM event WHERE EventID=?"), {ev.EventID}), 2);
    // The description was not touched this time: it stays as stored.
    EXPECT_EQ(Count(QStringLiteral("SELECT SignupDescID FROM event WHERE EventID=?"), {ev.EventID}), ev.SignupDesc);
    // The other user's notes came in when the event was opened again, and saving the week and
    // gender leaves them in place.
    EXPECT_EQ(Select(QStringLiteral("SELECT Notes FROM event WHERE EventID=?"), {ev.EventID})
                  .Column(QStringLiteral("Notes"))
                  .StringValue(),
              QStringLiteral("Theirs"));
}

TEST_F(EditorSaveWindowTest, SignupUnitsAreChosenMarkedAndSavedWithTheEvent)
{
    // Display order 3 puts the new unit after Unit A and Unit B, which fixes the order of the
    // texts expected below.
    const qint64 unitC = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit C")}, {QStringLiteral("DisplayOrder"), 3}});
    ASSERT_TRUE(Open());
    EXPECT_EQ(ListTexts(), (QStringList{"Unit A", "Unit B"}));

    // A cancelled pick adds nothing (never unit 0); a unit listed already is not added again.
    frmSelect::SetPickScript([](frmSelect& select) { select.cmdCancel_Action(); });
    window->cmdAddSignupUnits()->click();
    EXPECT_EQ(ListTexts(), (QStringList{"Unit A", "Unit B"}));
    frmSelect::SetPickScript([&](frmSelect& select) {
        // Unit B is in the list already and Unit C is not, so picking both makes three rows and
        // not four.
        select.SelectIDs({ev.Units[1], unitC});
        select.cmdOK_Action();
    });
    window->cmdAddSignupUnits()->click();
    EXPECT_EQ(ListTexts(), (QStringList{"Unit A", "Unit B", "Unit C"}));
    EXPECT_EQ(window->Editor().SignupUnits.size(), 3u);

    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select a Unit"), 1, kIconStop);
        window->cmdRemoveSignupUnits()->click();
    }
    window->lstSignupUnits()->item(0)->setSelected(true);
    window->cmdRemoveSignupUnits()->click();
    EXPECT_EQ(ListTexts(), (QStringList{"Unit A (Remove)", "Unit B", "Unit C"}));
    // A removed unit keeps its row until the save, with its id replaced by -1 in both the list and
    // the model, so the rows of the two still match by index.
    EXPECT_EQ(window->lstSignupUnits()->item(0)->data(Qt::UserRole).toLongLong(), -1);
    EXPECT_EQ(window->Editor().SignupUnits[0].UnitID, -1);

    window->cmdApply()->click();
    // The save drops the entry marked -1 and the reload takes its row out of the list.
    EXPECT_EQ(ListTexts(), (QStringList{"Unit B", "Unit C"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE EventID=?"), {ev.EventID}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE EventID=? AND UnitID=?"), {ev.EventID, unitC}), 1);
}

TEST_F(EditorSaveWindowTest, SecretSignupMarkFollowsTheDifferenceFromTheLoadedFlag)
{
    ASSERT_TRUE(Open());
    // click() emits clicked() as a user's click does, whereas setChecked() emits only toggled().
    // The first click makes the flag differ from the loaded one and sets the mark; the second
    // brings the loaded value back and clears it.
    window->chSecretSignup()->click();
    EXPECT_TRUE(window->chModSecretSignup()->isChecked());
    window->chSecretSignup()->click();
    EXPECT_FALSE(window->chModSecretSignup()->isChecked());
}

}  // namespace
