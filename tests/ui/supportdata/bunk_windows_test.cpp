// The bunk editor and the counselor-with-bunk window on the database,
// offscreen: the camp's words, the sessions list and its save, the flags
// after a deletion or a merge, the copy; "Every Day", "All Day", the day boxes
// and the periods under Freeze, the event type and the sign-up box, the day
// boxes from the opening weekday, a run and its summary; the menu items.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmBunk.h"
#include "ui/supportdata/frmSession.h"
#include "ui/supportdata/frmUnit.h"
#include "ui/supportdata/frmWithBunk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Inserts one record and returns its key for use as a foreign key in later records. A failed
// insert is reported without stopping the test, because a fatal assertion can't be used in a
// function that returns a value; the test then goes on with a key that is not positive.
qint64 Make(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads the first column of the first row only, so a query that matches several rows tells nothing
// about the rest. No row gives -1, which keeps a missing row apart from a COUNT(*) or a column
// that is really 0.
qint64 Number(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

// Needs a window class with a static OpenInstance(), and does nothing when no window is open. The
// explicit delete ends the window at once instead of leaving it hidden with its old state, which
// matters to tests that open the same window again.
template <typename W>
void CloseAll()
{
    if (W* open = W::OpenInstance()) {
        open->close();
        delete open;
    }
}

// The two bunks are deliberately unequal: Pines has a description, gender, trainee level, unit and
// session, while Oaks has only a name and an order. Moving between them therefore shows both that
// values are loaded and that they are cleared again.
class BunkWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                    {QStringLiteral("Fullname"), QStringLiteral("Ann Editor")}});
        Data::UpdatePriv = true;
        // The tests expect these words inside captions and messages, such as "Select Bunk:", "Edit
        // Units" and "Really delete Bunk Oaks?". Changing one here means changing the expected
        // texts too.
        Data::BunkWord = QStringLiteral("Bunk");
        Data::BunkWordPlural = QStringLiteral("Bunks");
        Data::UnitWord = QStringLiteral("Unit");
        Data::UnitWordPlural = QStringLiteral("Units");
        Data::CITWord = QStringLiteral("CIT");
        Data::CAWord = QStringLiteral("CA");
        // The level slider of the counselor window shows these two words: "Helper" at value 1 and
        // "Lead" at the value it starts with.
        Data::StktLevel1Word = QStringLiteral("Helper");
        Data::StktLevel3Word = QStringLiteral("Lead");
        // An opening day in the middle of the week makes the rotation of the day boxes visible;
        // the expected captions and weekday numbers in the day box test are worked out from this
        // date.
        Data::OpenDate = QDateTime(QDate(2025, 7, 2), QTime(0, 0));  // a Wednesday
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        unit_ = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")}});
        weekA_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")}, {QStringLiteral("DisplayOrder"), 1}});
        weekB_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week B")}, {QStringLiteral("DisplayOrder"), 2}});
        pines_ = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Pines")},
                                       {QStringLiteral("Description"), QStringLiteral("By the lake")},
                                       {QStringLiteral("Gender"), 2},
                                       {QStringLiteral("Trainee"), 1},
                                       {QStringLiteral("UnitID"), Data::Id(unit_)},
                                       {QStringLiteral("DisplayOrder"), 1}});
        oaks_ = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Oaks")}, {QStringLiteral("DisplayOrder"), 2}});
        // The only session link there is at the start. Week B stays free to be added, and a count
        // of 1 in bunksession after a deletion means just this row is left.
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), Data::Id(pines_)}, {QStringLiteral("SessionID"), Data::Id(weekA_)}});
    }

    // The hooks go first because the tests set lambdas that refer to their own local variables; a
    // test that a fatal assertion ends early never reaches its own clearing line. The windows are
    // destroyed before the base class tears down the database they work on.
    void TearDown() override
    {
        Data::SetBeforeDecidedWriteHook({});
        CounselorFollow::SetBeforeReadHook({});
        CloseAll<frmBunk>();
        CloseAll<frmWithBunk>();
        CloseAll<frmUnit>();
        CloseAll<frmSession>();
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // Events are processed after show() so that layout and queued work are done before a test
    // reads widths or texts.
    frmBunk* ShowBunks()
    {
        frmBunk* window = frmBunk::Instance();
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Finds the row by the key kept as text in column 0 and makes it current, which sets off the
    // window's own handling of a changed selection, including any question about unsaved edits.
    // Such a question must be scripted before the call. An unknown key leaves the selection as it
    // was.
    static void Pick(frmBunk* window, qint64 key)
    {
        QTreeWidget* list = window->List();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0).toLongLong() == key) list->setCurrentItem(list->topLevelItem(row));
    }

    // Gives -1 for a text that is not in the box. Passed on to setCurrentIndex, that clears the
    // choice, so a misspelt text only shows in a later expectation.
    static int Row(QComboBox* box, const QString& text) { return box->findText(text); }

    qint64 unit_ = 0, weekA_ = 0, weekB_ = 0, pines_ = 0, oaks_ = 0;
};

// Filling the fields changes the same controls a user would change, so loading has to leave both
// flags of State false; only then does a later true value mean a real edit.
TEST_F(BunkWindowsTest, TheEditorShowsTheCampsWordsAndLoadsABunkWithoutCountingItAsAnEdit)
{
    frmBunk* window = ShowBunks();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bunks"));
    EXPECT_EQ(window->Control<QLabel>(QStringLiteral("lblSelect"))->text(), QStringLiteral("Select Bunk:"));
    EXPECT_EQ(window->Control<QLabel>(QStringLiteral("lblUnit"))->text(), QStringLiteral("Unit:"));
    EXPECT_EQ(window->cmdEditUnit->toolTip(), QStringLiteral("Edit Units"));
    ASSERT_EQ(window->cbxTrainees->count(), 3);
    EXPECT_EQ(window->cbxTrainees->itemText(1), QStringLiteral("CIT"));
    EXPECT_EQ(window->cbxAddSession->currentIndex(), -1);
    EXPECT_FALSE(window->txtName->isEnabled());
    // Copy stays enabled with no bunk picked; pressing it then is answered with a message, as the
    // copy test shows.
    EXPECT_TRUE(window->cmdCopy->isEnabled());
    // The text fields hold no more than their columns; a number field is left alone.
    EXPECT_EQ(window->txtName->maxLength(), 15);
    EXPECT_EQ(window->txtDescription->maxLength(), 50);
    EXPECT_EQ(window->txtExternalName->maxLength(), 50);
    // 32767 is the length a QLineEdit has by default, so this shows that no limit was set on the
    // number field.
    EXPECT_EQ(window->txtDisplayOrder->maxLength(), 32767);
    ASSERT_EQ(window->List()->topLevelItemCount(), 2);
    EXPECT_EQ(window->List()->topLevelItem(0)->text(2), QStringLiteral("By the lake"));

    ScopedPrompter prompter;
    Pick(window, pines_);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Pines"));
    EXPECT_EQ(window->segGender->SelectedSegment(), 2);
    EXPECT_EQ(window->cbxUnit->currentText(), QStringLiteral("Seniors"));
    EXPECT_EQ(window->cbxTrainees->currentText(), QStringLiteral("CIT"));
    ASSERT_EQ(window->lstSessions->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstSessions->topLevelItem(0)->text(1), QStringLiteral("Week A"));
    EXPECT_TRUE(window->txtName->isEnabled());
    EXPECT_FALSE(window->State.Modified);
    EXPECT_FALSE(window->State.ChildrenModified);

    // A gender pressed is an edit: moving on asks.
    window->segGender->Segment(1)->click();
    EXPECT_TRUE(window->State.Modified);
    EXPECT_EQ(window->GetGenderValue(), 1);
    // Answer 3 drops the edit. Pines was changed from gender 2 to 1 in the window only, so the
    // database must still hold 2 after the move to Oaks.
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 3);
    Pick(window, oaks_);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Oaks"));
    // Oaks was stored without a UnitID, and the box must show that as its own entry instead of
    // keeping "Seniors" from the bunk before.
    EXPECT_EQ(window->cbxUnit->currentText(), QStringLiteral("(None)"));
    EXPECT_EQ(Number(QStringLiteral("SELECT Gender FROM bunk WHERE BunkID=?"), {Data::Id(pines_)}), 2);
}

TEST_F(BunkWindowsTest, TheListShowsTheNamesWholeFirstAndTheDescriptionsBeside)
{
    // This name has 15 characters, the most the name field accepts, so it is the hardest usual
    // case for the column width.
    Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Wide Whispering")},
                          {QStringLiteral("Description"), QStringLiteral("Up the hill")},
                          {QStringLiteral("DisplayOrder"), 3}});
    frmBunk* window = ShowBunks();
    QTreeWidget* list = window->List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QHeaderView* header = list->header();
    // Column 0 holds the key. The section found at the left edge must be column 1, so the key
    // column may take no room in front of the name.
    EXPECT_EQ(header->logicalIndexAt(0), 1) << "the name is the first column seen";
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString name = list->topLevelItem(row)->text(1);
        // Strictly greater, because a cell needs some margin beyond the bare width of its text; an
        // equal width would still cut the name.
        EXPECT_GT(list->columnWidth(1), list->fontMetrics().horizontalAdvance(name)) << name.toStdString() << " is cut";
    }
    EXPECT_GT(list->columnWidth(2), 0);
    // The two columns together must fit the visible width, with one pixel allowed for rounding;
    // more would make the list scroll sideways.
    EXPECT_LE(list->columnWidth(1) + list->columnWidth(2), list->viewport()->width() + 1);
}

// Two flags are followed separately: State.ChildrenModified for the session list and
// State.Modified for the bunk's own fields. Only the second leads to a question when another bunk
// is picked.
TEST_F(BunkWindowsTest, TheSessionsListIsEditedInTheWindowAndWrittenByTheSave)
{
    frmBunk* window = ShowBunks();
    ScopedPrompter prompter;
    Pick(window, pines_);
    // Nothing is selected in the session list yet, so Remove has no row to act on and must say so.
    prompter->Expect(QStringLiteral("Select a session to remove"), 1, kIconStop);
    window->cmdRemoveSession->click();

    // Picking a listed session changes nothing; a new one is added once.
    window->cbxAddSession->setCurrentIndex(Row(window->cbxAddSession, QStringLiteral("Week A")));
    EXPECT_EQ(window->lstSessions->topLevelItemCount(), 1);
    EXPECT_FALSE(window->State.ChildrenModified);
    window->cbxAddSession->setCurrentIndex(Row(window->cbxAddSession, QStringLiteral("Week B")));
    EXPECT_EQ(window->ListedSessions(), (QList<qint64>{weekA_, weekB_}));
    // The box goes back to no choice after each pick. A combo box signals only a change of index,
    // so without this the same session could not be added again after being removed.
    EXPECT_EQ(window->cbxAddSession->currentIndex(), -1);
    EXPECT_TRUE(window->State.ChildrenModified);
    EXPECT_FALSE(window->State.Modified);

    // A change of the sessions alone is dropped without a question.
    Pick(window, oaks_);
    Pick(window, pines_);
    EXPECT_EQ(window->ListedSessions(), QList<qint64>{weekA_});

    // Removing Week A and adding Week B before one Apply makes the save both delete a row and
    // insert one. The query below would return Week A's key if the old row had stayed in place of
    // the new one.
    window->lstSessions->topLevelItem(0)->setSelected(true);
    window->cmdRemoveSession->click();
    window->cbxAddSession->setCurrentIndex(Row(window->cbxAddSession, QStringLiteral("Week B")));
    window->Control<QPushButton>(QStringLiteral("cmdApply"))->click();
    EXPECT_FALSE(window->State.ChildrenModified);
    EXPECT_EQ(Number(QStringLiteral("SELECT SessionID FROM bunksession WHERE BunkID=?"), {Data::Id(pines_)}), weekB_);
    // The bunk's Seq moves on with its sessions.
    EXPECT_EQ(Number(QStringLiteral("SELECT Seq FROM bunk WHERE BunkID=?"), {Data::Id(pines_)}), 1);
    // No field of the bunk itself was edited, yet its Seq went up by one, and the window must take
    // over the new number to stay in step with the row it shows.
    EXPECT_EQ(window->State.Seq, 1);
}

TEST_F(BunkWindowsTest, AfterADeletionOrAMergeNothingIsShownAndTheSessionControlsAreOff)
{
    frmBunk* window = ShowBunks();
    ScopedPrompter prompter;
    Pick(window, oaks_);
    // This added session is never saved. It leaves ChildrenModified set when the bunk is deleted,
    // so the test can see that the deletion clears the flag and writes no session row for a bunk
    // that is gone.
    window->cbxAddSession->setCurrentIndex(Row(window->cbxAddSession, QStringLiteral("Week B")));
    prompter->Expect(QStringLiteral("Really delete Bunk Oaks?"), 1);
    window->Control<QPushButton>(QStringLiteral("cmdDelete"))->click();
    EXPECT_EQ(window->State.Key, 0);
    EXPECT_FALSE(window->State.ChildrenModified);
    EXPECT_FALSE(window->cbxAddSession->isEnabled());
    EXPECT_FALSE(window->lstSessions->isEnabled());
    EXPECT_EQ(window->List()->topLevelItemCount(), 1);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM bunksession")), 1) << "no row for the deleted bunk";
    // After the deletion State.Key is 0, so Merge finds no bunk to work on and only tells the user
    // to select one.
    prompter->Expect(QStringLiteral("Select a Bunk"), 1, kIconStop);
    window->cmdMerge->click();

    const qint64 elms = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Elms")}});
    // Elms was inserted directly into the database while the window was open, so the list has to
    // be read again before the bunk can be picked.
    window->UpdateList();
    Pick(window, elms);
    // Stands in for the dialog that chooses the target, so the merge runs without user input. The
    // bunk shown, Elms, is the one that disappears; Pines, returned here, is the one that remains.
    window->PickTarget = [&] { return std::optional<qint64>(pines_); };
    prompter->Expect(QStringLiteral("Really merge Bunk Elms into Bunk Pines?"), 1, kIconQuestion)
        .Expect(QStringLiteral("Merged Bunk Elms into Bunk Pines"), 1, kIconNote);
    window->cmdMerge->click();
    EXPECT_EQ(window->State.Key, 0);
    EXPECT_FALSE(window->txtName->isEnabled());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM bunk WHERE BunkID=?"), {Data::Id(elms)}), 0);
}

TEST_F(BunkWindowsTest, CopyShowsTheNewBunkAndSaysCopiedAfterwards)
{
    const qint64 event = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), 1}});
    // Attaches Pines to an event, to show that a copy takes more than the bunk's own row: the new
    // bunk must end up with one btkt row of its own.
    Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("BunkID"), Data::Id(pines_)}});
    frmBunk* window = ShowBunks();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Select a Bunk"), 1, kIconStop);
    window->cmdCopy->click();
    Pick(window, pines_);
    prompter->Expect(QStringLiteral("Copied Bunk Pines to Pines - Copy"), 1, kIconNote);
    window->cmdCopy->click();
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Pines - Copy"));
    // The window moves on to the copy, so State.Key is the new bunk's key, and the count below is
    // taken with that key and not with the original's.
    EXPECT_NE(window->State.Key, pines_);
    EXPECT_FALSE(window->txtCopying->isVisible());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE BunkID=?"), {Data::Id(window->State.Key)}), 1);
}

TEST_F(BunkWindowsTest, TheOrderIsCheckedAsItIsLeftAndWithoutTheRightNoCommandIsOffered)
{
    frmBunk* window = ShowBunks();
    ScopedPrompter prompter;
    Pick(window, pines_);
    // 10000 is the first value above the allowed range of 0 to 9999. The check reports it but
    // leaves the text in the field for the user to correct.
    window->txtDisplayOrder->setText(QStringLiteral("10000"));
    prompter->Expect(QStringLiteral("Display Order must be a whole number between 0 and 9999"), 1, kIconStop);
    // The event is sent by hand so that the check made on leaving the field runs without depending
    // on real keyboard focus, which an offscreen window may not have.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(window->txtDisplayOrder, &out);
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_EQ(window->txtDisplayOrder->text(), QStringLiteral("10000"));
    CloseAll<frmBunk>();

    // The right is taken away while no bunk window exists, so the window opened next starts
    // without it.
    Data::UpdatePriv = false;
    window = ShowBunks();
    for (const char* name : {"cmdOK", "cmdApply", "cmdAdd", "cmdDelete", "cmdCopy", "cmdMerge"})
        EXPECT_FALSE(window->Control<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
    // The fields can be edited; moving on drops the edit without a question.
    Pick(window, pines_);
    window->txtName->setText(QStringLiteral("Changed"));
    // No answer is scripted for this move: the changed name can't be saved without the right, so
    // it is simply replaced by the name of the next bunk.
    Pick(window, oaks_);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Oaks"));
}

class WithBunkWindowTest : public BunkWindowsTest {
protected:
    // StaffID has to be set before Init(), which works out the name, the bunk and whether OK is
    // enabled from it. A StaffID of -1 means no fixed person; OK then gets the people from
    // PickPeople.
    frmWithBunk* Open(qint64 staffId)
    {
        frmWithBunk* window = frmWithBunk::Instance();
        window->StaffID = staffId;
        window->Init();
        QApplication::processEvents();
        return window;
    }
};

// Each summary box and the items it stands for change one another. The window must tell its own
// changes from the user's, or unticking one day would clear "Every Day" and that in turn would
// clear the other six days.
TEST_F(WithBunkWindowTest, EveryDayAndAllDayFollowTheBoxesAndRowsTheyStandFor)
{
    Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}, {QStringLiteral("DisplayOrder"), 1}});
    Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Evening")}, {QStringLiteral("DisplayOrder"), 2}});
    ScopedPrompter prompter;
    frmWithBunk* window = Open(-1);
    // The boxes start at the opening weekday, a Wednesday.
    QStringList captions;
    for (int i = 1; i <= 7; ++i) captions << window->chDay(i)->text();
    EXPECT_EQ(captions.join(QLatin1Char(',')), QStringLiteral("Wed,Thu,Fri,Sat,Sun,Mon,Tue"));
    // Days is counted from 1 like the boxes, with element 0 left at 0. The numbers run from Sunday
    // as 1 to Saturday as 7, so an opening Wednesday gives 4, 5, 6, 7 and then 1, 2, 3.
    EXPECT_EQ(std::vector<qint64>(window->Days.begin() + 1, window->Days.end()), (std::vector<qint64>{4, 5, 6, 7, 1, 2, 3}));
    EXPECT_EQ(window->Days[0], 0);
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_EQ(window->lblAssignmentLevel->text(), QStringLiteral("Lead"));
    window->slLevel->setValue(1);
    EXPECT_EQ(window->lblAssignmentLevel->text(), QStringLiteral("Helper"));

    window->chDay(3)->setChecked(false);
    EXPECT_FALSE(window->chEveryDay->isChecked());
    EXPECT_TRUE(window->chDay(1)->isChecked()) << "the other boxes keep their state";
    // Ticking the one missing day completes the set, so "Every Day" comes back by itself.
    window->chDay(3)->setChecked(true);
    EXPECT_TRUE(window->chEveryDay->isChecked());
    window->chEveryDay->setChecked(false);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(window->chDay(i)->isChecked());
    window->chEveryDay->setChecked(true);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(window->chDay(i)->isChecked());
    // Freeze must be released after the linked changes, however many boxes were set on the way.
    EXPECT_FALSE(window->Freeze);

    ASSERT_EQ(window->lstPeriod->topLevelItemCount(), 2);
    EXPECT_TRUE(window->chAllDay->isChecked());
    // The periods follow the same rule as the days: dropping one row clears "All Day" but leaves
    // the other row selected, while clearing "All Day" itself empties the whole selection.
    window->lstPeriod->topLevelItem(1)->setSelected(false);
    EXPECT_FALSE(window->chAllDay->isChecked());
    EXPECT_TRUE(window->lstPeriod->topLevelItem(0)->isSelected());
    window->chAllDay->setChecked(true);
    EXPECT_TRUE(window->lstPeriod->topLevelItem(1)->isSelected());
    EXPECT_TRUE(window->chAllDay->isChecked());
    window->chAllDay->setChecked(false);
    EXPECT_TRUE(window->lstPeriod->selectedItems().isEmpty());
    EXPECT_FALSE(window->chAllDay->isChecked());

    // No period chosen: nothing to schedule, and no picker.
    window->PickPeople = [] { ADD_FAILURE() << "no picker without a period"; return std::optional<QList<qint64>>(); };
    window->cmdOK->click();
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("There is nothing to schedule: choose a weekday and a period."));
}

// Swim has no camper sign-up and Electives has it, so choosing between them shows the sign-up box
// being set and locked by the type; "(All)" leaves the box to the user.
TEST_F(WithBunkWindowTest, TheEventTypeSetsTheSignupBoxAndARunReportsItsSummary)
{
    const qint64 swim = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    const qint64 electives = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Electives")}, {QStringLiteral("CamperSignup"), 1}});
    const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    // The stay from June 1 to August 1 surrounds the opening day, July 2, so the dates don't keep
    // Cy from the events below.
    const qint64 cy = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Cy")}, {QStringLiteral("Lastname"), QStringLiteral("Lee")},
                                             {QStringLiteral("BunkID"), Data::Id(pines_)},
                                             {QStringLiteral("StartDate"), QDateTime(QDate(2025, 6, 1), QTime(0, 0))},
                                             {QStringLiteral("EndDate"), QDateTime(QDate(2025, 8, 1), QTime(0, 0))}});
    for (int day = 1; day <= 2; ++day) {
        const qint64 event = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), day}, {QStringLiteral("PeriodID"), Data::Id(period)},
                                                    {QStringLiteral("ETypeID"), Data::Id(swim)}});
        // The btkt row ties the event to Pines. Cy follows that bunk, so these two events are the
        // "2 Events scheduled" of the first run.
        Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("BunkID"), Data::Id(pines_)}});
    }
    ScopedPrompter prompter;
    frmWithBunk* window = Open(cy);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Schedule Counselor with Bunk"));
    EXPECT_EQ(window->lblStaffName->text(), QStringLiteral("Cy Lee (Pines)"));
    EXPECT_EQ(window->BunkID, pines_);
    EXPECT_EQ(window->cbxEType->currentText(), QStringLiteral("(All)"));
    EXPECT_TRUE(window->chSignups->isEnabled());

    window->cbxEType->setCurrentIndex(window->cbxEType->findText(QStringLiteral("Electives")));
    EXPECT_TRUE(window->chSignups->isChecked());
    EXPECT_FALSE(window->chSignups->isEnabled());
    // isHidden() reads the label's own hidden state and does not depend on whether its parent
    // windows are on screen, as isVisible() would.
    EXPECT_FALSE(window->lblSignupWarning->isHidden());
    window->cbxEType->setCurrentIndex(window->cbxEType->findText(QStringLiteral("Swim")));
    EXPECT_FALSE(window->chSignups->isChecked());
    EXPECT_TRUE(window->lblSignupWarning->isHidden());
    window->cbxEType->setCurrentIndex(window->cbxEType->findText(QStringLiteral("[Regular Event]")));
    EXPECT_FALSE(window->chSignups->isEnabled());
    window->cbxEType->setCurrentIndex(window->cbxEType->findText(QStringLiteral("(All)")));
    EXPECT_TRUE(window->chSignups->isEnabled());
    (void)electives;

    window->cmdOK->click();
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("2 Events scheduled"));
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Close"));
    // The slider was not touched, so the rows carry level 3, the one labelled "Lead".
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND Level=3"), {Data::Id(cy)}), 2);

    // Picked people: each with the bunk of their own.
    window->StaffID = -1;
    window->PickPeople = [&] { return std::optional<QList<qint64>>(QList<qint64>{cy}); };
    window->cmdOK->click();
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("1 Counselor, 0 Events scheduled"));
    EXPECT_EQ(window->StaffID, -1);
    EXPECT_EQ(window->BunkID, -1);
}

// OK is disabled from the click until the run has ended, however it ends: a
// run that writes (where another user took one of the events meanwhile, told
// in the summary), one whose person another user deleted meanwhile, and a
// run refused because another user runs the job.
TEST_F(WithBunkWindowTest, OkIsDisabledWhileARunGoesOnAndTheSummaryNamesWhatWasTakenMeanwhile)
{
    const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    const qint64 cy = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Cy")}, {QStringLiteral("Lastname"), QStringLiteral("Lee")},
                                             {QStringLiteral("BunkID"), Data::Id(pines_)},
                                             {QStringLiteral("StartDate"), QDateTime(QDate(2025, 6, 1), QTime(0, 0))},
                                             {QStringLiteral("EndDate"), QDateTime(QDate(2025, 8, 1), QTime(0, 0))}});
    QList<qint64> events;
    for (int day = 1; day <= 3; ++day) {
        events << Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), day}, {QStringLiteral("PeriodID"), Data::Id(period)}});
        Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(events.back())}, {QStringLiteral("BunkID"), Data::Id(pines_)}});
    }
    ScopedPrompter prompter;
    frmWithBunk* window = Open(cy);
    ASSERT_TRUE(window->cmdOK->isEnabled());

    // Empty until the hook has run, so a hook that was never called can't be mistaken for one that
    // saw OK disabled.
    std::optional<bool> enabledMeanwhile;
    Data::SetBeforeDecidedWriteHook([&](const QString&) {
        enabledMeanwhile = window->cmdOK->isEnabled();
        // A second connection plays the other user and takes the middle of the three events
        // between the run's reading and its writing. The run then writes two and skips one, and
        // the table holds three rows: two from the run and one from the other user.
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, UpdateDate, Seq) VALUES "
                           "(?, ?, 1, 0, 1, NOW(), 0)"),
            {Data::Id(events[1]), Data::Id(cy)});
    });
    window->cmdOK->click();
    // The hook has to go before the next click, or it would insert its row again during that run.
    Data::SetBeforeDecidedWriteHook({});
    EXPECT_EQ(enabledMeanwhile, std::optional<bool>(false));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_EQ(window->txtStatus2->text(),
              QStringLiteral("2 Events scheduled, 1 skipped (scheduled meanwhile by another user)"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(cy)}), 3);

    // The person deleted by another user before the save: nothing written,
    // told in the summary.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt")));
    Data::SetBeforeDecidedWriteHook([&](const QString&) {
        TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=%1").arg(cy));
    });
    window->cmdOK->click();
    Data::SetBeforeDecidedWriteHook({});
    EXPECT_EQ(window->txtStatus2->text(),
              QStringLiteral("0 Events scheduled, 1 person not scheduled (deleted meanwhile by another user)"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);

    // Refused: told once for a picked run of two, nothing written, OK back.
    auto other = TestDB::OpenSecondConnection();
    // GET_LOCK with a timeout of 0 returns at once, and the lock belongs to the connection that
    // took it. The connection must therefore stay open until the click below is over, since
    // closing it would release the lock.
    other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(CounselorFollow::kJob)});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt")));
    window->StaffID = -1;
    window->PickPeople = [&] { return std::optional<QList<qint64>>(QList<qint64>{cy, cy}); };
    // Scripted a single time although the picker returns two entries: the refusal applies to the
    // job as a whole and not to each person.
    prompter->Expect(QStringLiteral("Counselor Follow is being run by another user."), 1, kIconStop);
    window->cmdOK->click();
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("1 Counselor, 0 Events scheduled"));
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(CounselorFollow::kJob)});
}

// A picked run where the server refuses one person's event query: the
// failure is told (for the set's read, then for the person's own) while the
// run goes on, and the summary, shown once the run has ended, counts every
// person picked and the events of the others.
TEST_F(WithBunkWindowTest, APickedRunGoesOnPastOnePersonsFailedReadAndItsSummaryCountsEveryone)
{
    const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    QList<qint64> picked;
    // All three follow Pines, which has three events below. With Dee's read failing, the other two
    // get three each, which makes the 6 events in the summary.
    for (const QString& name : {QStringLiteral("Cy"), QStringLiteral("Dee"), QStringLiteral("Ed")})
        picked << Make(ItemType::Staff, {{QStringLiteral("Firstname"), name}, {QStringLiteral("Lastname"), QStringLiteral("Lee")},
                                         {QStringLiteral("BunkID"), Data::Id(pines_)},
                                         {QStringLiteral("StartDate"), QDateTime(QDate(2025, 6, 1), QTime(0, 0))},
                                         {QStringLiteral("EndDate"), QDateTime(QDate(2025, 8, 1), QTime(0, 0))}});
    for (int day = 1; day <= 3; ++day) {
        const qint64 event = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), day}, {QStringLiteral("PeriodID"), Data::Id(period)}});
        Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("BunkID"), Data::Id(pines_)}});
    }
    const qint64 dee = picked[1];
    // While this holds a value the btkt table is out of reach. It is declared out here because the
    // read hook fills it and the message callback empties it again.
    std::optional<TestDB::TableAway> away;
    CounselorFollow::SetBeforeReadHook([&](CounselorFollow::Read read, const QList<qint64>& staffIds) {
        // Only event reads that include Dee are hit: first the one for the whole set, then the one
        // for her alone. The single reads for Cy and Ed find the table in place.
        if (read == CounselorFollow::Read::Events && staffIds.contains(dee)) away.emplace(QStringLiteral("btkt"));
    });
    ScopedPrompter prompter;
    frmWithBunk* window = Open(-1);
    window->PickPeople = [&] { return std::optional<QList<qint64>>(picked); };
    QStringList shownMeanwhile;
    for (int told = 0; told < 2; ++told)
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop).WhileShown([&](const MessageRequest&) {
            shownMeanwhile << window->txtStatus1->text() + QLatin1Char('|') + window->txtStatus2->text();
            // The table comes back while the error is being shown, so the failure ends with that
            // one read and the run can go on with the next.
            away.reset();
        });
    window->cmdOK->click();
    CounselorFollow::SetBeforeReadHook({});
    // Before anyone's turn, then at Dee's: no summary yet.
    EXPECT_EQ(shownMeanwhile, (QStringList{QStringLiteral("|"), QStringLiteral("Dee Lee|")}));
    // Dee counts among the 3 counselors even though nothing was scheduled for her; the two counts
    // after this confirm that she has no row and that the six rows belong to the others.
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("3 Counselors, 6 Events scheduled"));
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(dee)}), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM stkt")), 6);
}

// Nob has no BunkID, so there is no bunk to follow: the name is shown with empty brackets, the
// status says why, and OK stays off.
TEST_F(WithBunkWindowTest, APersonWithoutABunkIsToldAndTheMenuItemsOpenBothWindows)
{
    const qint64 nob = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Nob")}, {QStringLiteral("Lastname"), QStringLiteral("Day")}});
    ScopedPrompter prompter;
    frmWithBunk* window = Open(nob);
    EXPECT_EQ(window->txtStatus2->text(), QStringLiteral("Nob Day is not in a Bunk"));
    EXPECT_EQ(window->lblStaffName->text(), QStringLiteral("Nob Day ()"));
    EXPECT_FALSE(window->cmdOK->isEnabled());
    // Closed so that the window checked further down is the one opened by the menu, with StaffID
    // -1 and not Nob's key.
    CloseAll<frmWithBunk>();

    // The menu actions reach the windows through openers registered here; TearDown clears them
    // again so that they don't carry over into the next test.
    SupportData::RegisterOpeners();
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->DatabaseBunk_Action());
    EXPECT_TRUE(main->SchedulingCounselorFollow_Action());
    QApplication::processEvents();
    // Fatal on purpose, since the next line uses the pointer.
    ASSERT_NE(frmBunk::OpenInstance(), nullptr);
    EXPECT_TRUE(frmBunk::OpenInstance()->isVisible());
    ASSERT_NE(frmWithBunk::OpenInstance(), nullptr);
    EXPECT_EQ(frmWithBunk::OpenInstance()->StaffID, -1);
    EXPECT_TRUE(frmWithBunk::OpenInstance()->isVisible());

    // The pencil buttons show the unit and session editors.
    frmBunk::OpenInstance()->cmdEditUnit->click();
    frmBunk::OpenInstance()->cmdEditSession->click();
    EXPECT_NE(frmUnit::OpenInstance(), nullptr);
    EXPECT_NE(frmSession::OpenInstance(), nullptr);
}

}  // namespace
