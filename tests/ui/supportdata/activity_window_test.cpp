// The activity editor window on the database, offscreen: loading counts as no
// edit, the save question on another selection, the buttons by rights and
// department, the location-name commands, and the main window's pencil button
// and menu item opening the editor on an activity.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/LookupOpeners.h"
#include "ui/supportdata/frmActivity.h"
#include "ui/supportdata/frmDept.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Inserts one record through the database fixture and hands back its new id. A failed insert is
// reported here but does not stop the test, so errors that follow may stem from this one.
qint64 Make(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// Reads the first column of the first row as text. The query needs one placeholder, which takes
// the key. No row gives a null string, which Qt compares as equal to an empty one, so tests for a
// deleted record ask for COUNT(*) instead.
QString Stored(const QString& sql, qint64 key)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, {Data::Id(key)}));
    return rows.AfterLastRow() ? QString() : rows.Column(0).StringValue();
}

// Takes the texts in display order, including marks such as "(Update)", so one comparison covers
// order, names and pending state.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Keys pressed on a control, as the user presses them (the control's own
// signals of a user's edit follow).
void Type(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        // The key code can be 0 because a line edit inserts the event's text. sendEvent delivers
        // at once, so the field is up to date when the loop ends.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
    }
}
void Press(QWidget* control, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

// Gives each test two activities: Swim in Waterfront with three location names, and Paint in Arts
// with none. The rights and the current user are static members of Data, so a test that needs
// others sets them before it opens the window.
class ActivityWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The user comes before the other records; a later test looks for this full name in the
        // update information of a location name.
        Data::CurrentUserID = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                                    {QStringLiteral("Fullname"), QStringLiteral("Ann Editor")}});
        Data::UpdatePriv = true;
        Data::ActivityPriv = true;
        // These words turn up in a check box caption and a tab title, where the first test looks
        // for them.
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        waterfront_ = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("W")},
                                            {QStringLiteral("Description"), QStringLiteral("Waterfront")}});
        arts_ = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("A")},
                                      {QStringLiteral("Description"), QStringLiteral("Arts")}});
        lake_ = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        swim_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                     {QStringLiteral("Abbrev"), QStringLiteral("SW")},
                                     {QStringLiteral("DeptID"), Data::Id(waterfront_)}});
        // Inserted out of alphabetical order so that the sorted list can be told from insertion
        // order. The vector keeps insertion order: places_[1] is Beach and places_[2] is Cove,
        // while the list shows Beach, Cove, Dock.
        for (const char* name : {"Dock", "Beach", "Cove"})
            places_.push_back(Make(ItemType::ActLoc, {{QStringLiteral("Name"), QLatin1String(name)},
                                                      {QStringLiteral("ActID"), Data::Id(swim_)},
                                                      {QStringLiteral("LocID"), Data::Id(lake_)}}));
        // This event uses Beach, which makes Beach the one location name that may not be deleted;
        // Dock and Cove stay free.
        Make(ItemType::Event, {{QStringLiteral("ActID"), Data::Id(swim_)}, {QStringLiteral("ActLocID"), Data::Id(places_[1])}});
        paint_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Paint")},
                                      {QStringLiteral("Abbrev"), QStringLiteral("PT")},
                                      {QStringLiteral("DeptID"), Data::Id(arts_)}});
        // Windows::Open finds the editor through these openers, so they must be registered before
        // Open is called; TearDown clears them again.
        LookupEditors::RegisterOpeners();
    }

    void TearDown() override
    {
        // The window goes before the database fixture is torn down, and none is left for the next
        // test to find through OpenInstance.
        if (frmActivity* open = frmActivity::OpenInstance()) {
            open->close();
            delete open;
        }
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // Opens the editor by its window id, as other windows do, and lets queued events run before
    // the test looks at it. The checks are EXPECT because the fatal ASSERT forms only compile in
    // functions that return void.
    frmActivity* Open(qint64 actId)
    {
        EXPECT_TRUE(Windows::Open(WindowId::Activity, actId));
        QApplication::processEvents();
        frmActivity* window = frmActivity::OpenInstance();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // GoogleTest builds a new fixture object for each test, so these ids start at zero and the
    // vector starts empty before SetUp fills them.
    qint64 waterfront_ = 0, arts_ = 0, lake_ = 0, swim_ = 0, paint_ = 0;
    std::vector<qint64> places_;
};

TEST_F(ActivityWindowTest, OpeningOnAnActivityLoadsItAndTheFillsCountAsNoEdit)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->State.Key, swim_);
    EXPECT_FALSE(window->State.Modified);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Swim"));
    EXPECT_EQ(window->cbxDept->currentText(), QStringLiteral("Waterfront"));
    EXPECT_EQ(Rows(window->lstLocNames), (QStringList{QStringLiteral("Beach"), QStringLiteral("Cove"), QStringLiteral("Dock")}));
    EXPECT_EQ(window->chBunkOnBunk->text(), QStringLiteral("Include Cabin names on Cabin schedules"));
    EXPECT_EQ(window->tabActivity->tabText(2), QStringLiteral("Cabins"));
    EXPECT_EQ(window->cbxQuality->count(), 11);
    EXPECT_FALSE(window->txtCost->isVisible());
    // The location-name fields are no edit of the activity; its own fields are.
    window->txtLocName->setText(QStringLiteral("Pier"));
    window->chRainyDay->toggle();
    EXPECT_FALSE(window->State.Modified);
    // Setting the text from code is enough to mark the activity as edited. The unmodified state
    // after loading is therefore a real result, not just the lack of key presses. This comes last
    // because the flag stays set from here on.
    window->txtMinStaff->setText(QStringLiteral("2"));
    EXPECT_TRUE(window->State.Modified);
}

TEST_F(ActivityWindowTest, AnotherSelectionAsksToSaveAndDoesAsAnswered)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    // The order matters. "Don't Save" leaves Swim stored, so the second round again starts from
    // Swim and setText is a real change. The other way round, Swimming would already be stored and
    // the same text would change nothing.
    const struct {
        int answer;   // 1 "Save", 2 "Don't Save"
        const char* stored;
    } cases[] = {{2, "Swim"}, {1, "Swimming"}};
    for (const auto& c : cases) {
        window->ShowActivity(swim_);
        window->txtName->setText(QStringLiteral("Swimming"));
        // The answer has to be queued before the call that asks, since ShowActivity puts the
        // question while it runs.
        prompter->Expect(QStringLiteral("Do you want to save this record?"), c.answer, kIconQuestion);
        window->ShowActivity(paint_);
        EXPECT_EQ(window->State.Key, paint_);
        EXPECT_FALSE(window->State.Modified);
        // Reads the activity that was left, not the one now shown, as that is the record the
        // answer decides about.
        EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM act WHERE ActID=?"), swim_), QString::fromUtf8(c.stored));
    }
    // An expected question that was never asked would still be queued here.
    EXPECT_TRUE(prompter->Pending().empty());
}

// Escape presses the cancel button of a question: both questions of the
// editor put their way out there.
TEST_F(ActivityWindowTest, EscapeOnEitherQuestionKeepsEverythingAsItWas)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    // Returns the latest question by value; it may be called only after at least one was asked.
    const auto lastQuestion = [&prompter] { return prompter->Seen().back(); };
    const int escape = 3;

    window->txtName->setText(QStringLiteral("Swimming"));
    prompter->Expect(QStringLiteral("Do you want to save this record?"), escape, kIconQuestion);
    window->ShowActivity(paint_);
    // Escape lands on the button named by the cancel caption. Here that is "Don't Save", so the
    // window still moves on to Paint and the typed name is dropped.
    EXPECT_EQ(lastQuestion().CancelCaption, QStringLiteral("Don't Save"));
    EXPECT_TRUE(lastQuestion().AlternateCaption.isEmpty());
    EXPECT_EQ(window->State.Key, paint_);
    EXPECT_FALSE(window->State.Modified);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Name FROM act WHERE ActID=?"), swim_), QStringLiteral("Swim"));

    // The question names Paint because the first half of the test left the window on it. Escape
    // means Cancel here, so both the record and the selection stay.
    prompter->Expect(QStringLiteral("Really delete Activity Paint ?"), escape, kIconQuestion);
    window->cmdDelete->click();
    EXPECT_EQ(lastQuestion().CancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(lastQuestion().AlternateCaption.isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM act WHERE ActID=?"), paint_), QStringLiteral("1"));
    EXPECT_EQ(window->State.Key, paint_);
    EXPECT_TRUE(prompter->Pending().empty());
}

// The check on leaving the name or abbreviation compares as the column does.
TEST_F(ActivityWindowTest, LeavingANameOrAbbreviationInUseInAnotherLetterCaseSaysSo)
{
    // Another activity holds the word as both name and abbreviation, so one record serves both
    // checks.
    Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Café")},
                         {QStringLiteral("Abbrev"), QStringLiteral("Café")},
                         {QStringLiteral("DeptID"), Data::Id(arts_)}});
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    // The first spelling also differs in the accented letter, so folding only the ASCII letters
    // would not find the match. The literals hold multi-byte characters and are therefore read as
    // UTF-8.
    for (const char* typed : {"CAFÉ", "café"}) {
        window->txtName->setText(QString::fromUtf8(typed));
        prompter->Expect(QStringLiteral("Activity Name already in use"), 1, kIconStop);
        // The handler is called directly in place of moving the keyboard focus.
        window->txtName_LostFocus();
        window->txtAbbrev->setText(QString::fromUtf8(typed));
        prompter->Expect(QStringLiteral("Activity Abbreviation already in use"), 1, kIconStop);
        window->txtAbbrev_LostFocus();
    }
    EXPECT_TRUE(prompter->Pending().empty());
}

// One row of the rights table. The last three members are the expected states: the entry fields,
// then OK, Apply and Delete together, then Add.
struct RightsCase {
    const char* name;
    bool update, activity;
    // A code rather than an id, because the table is built before SetUp has created the
    // departments.
    int userDept;   // 0 none, 1 the activity's department, 2 another
    bool fields, commands, add;
};

// GoogleTest finds this by the argument's type and prints the case name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name; }

class ActivityWindowRights : public ActivityWindowTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(ActivityWindowRights, TheCommandsFollowTheRightsAndTheDepartment)
{
    const RightsCase& c = GetParam();
    // SetUp has already granted both rights; the case overrides them before the window opens.
    Data::UpdatePriv = c.update;
    Data::ActivityPriv = c.activity;
    // Swim belongs to Waterfront, so that is the user's own department and Arts is the other one.
    Data::UserDeptID = c.userDept == 0 ? 0 : c.userDept == 1 ? waterfront_ : arts_;
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    EXPECT_EQ(window->txtName->isEnabled(), c.fields);
    EXPECT_EQ(window->cmdOK->isEnabled(), c.commands);
    EXPECT_EQ(window->cmdApply->isEnabled(), c.commands);
    EXPECT_EQ(window->cmdDelete->isEnabled(), c.commands);
    EXPECT_EQ(window->cmdAdd->isEnabled(), c.add);
    // Adding a location name needs editable fields and the update right, but not the activity
    // right: in NoActivityRight this button is on while OK, Apply and Delete are off.
    EXPECT_EQ(window->cmdAddActLoc->isEnabled(), c.fields && c.update);
    // The findable box goes with the rainy and hot day boxes beside it.
    for (QCheckBox* box : {window->chRainyDay, window->chHotDay, window->chFindable}) EXPECT_EQ(box->isEnabled(), c.fields);
    // Cases that may save end here; the rest go on to try a save directly.
    if (c.commands) return;
    // The save refuses by itself what the buttons do not offer.
    window->txtDescription->setText(QStringLiteral("changed"));
    prompter->Expect(QStringLiteral("You are not allowed to change this record."), 1, kIconStop);
    EXPECT_FALSE(window->SaveRecord());
}

// A user without a department is not restricted and gets the same result as one in the activity's
// own department. Another department locks the fields and the commands but leaves Add on. A
// missing right turns off only the commands.
const RightsCase kRights[] = {
    {"AllRights", true, true, 0, true, true, true},
    {"NoUpdateRight", false, true, 0, true, false, false},
    {"NoActivityRight", true, false, 0, true, false, false},
    {"OwnDepartment", true, true, 1, true, true, true},
    {"OtherDepartment", true, true, 2, false, false, true},
};

TEST_F(ActivityWindowTest, TheMedicalAndBankerRightsNarrowTheirOwnFieldsOnly)
{
    ScopedPrompter prompter;
    // Each round grants exactly one of the two rights, so both fields are seen enabled and
    // disabled. The window is not closed in between, so the second round also needs the rights to
    // be read again.
    for (const bool medical : {false, true}) {
        Data::MedicalPriv = medical;
        Data::BankerPriv = !medical;
        frmActivity* window = Open(swim_);
        window->ShowActivity(paint_);
        EXPECT_EQ(window->chMedsNeeded->isEnabled(), medical);
        EXPECT_EQ(window->txtCost->isEnabled(), !medical);
        EXPECT_TRUE(window->cbxAltSkill->isEnabled());
        EXPECT_TRUE(window->txtSignupDesc->isEnabled());
    }
}

// The case name becomes the end of the test name, as in OwnDepartment, so the names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ActivityWindowRights, ::testing::ValuesIn(kRights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityWindowTest, LocationNameCommandsMarkTheListAndApplySavesThem)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    // No row is selected yet, so Update has nothing to work on and says so.
    prompter->Expect(QStringLiteral("Select a Location Name"), 1, kIconStop);
    window->cmdUpdateActLoc->click();

    window->cmdAddActLoc->click();
    // The three existing names take rows 0 to 2, so the added one is row 3 and becomes current.
    EXPECT_EQ(window->lstLocNames->currentRow(), 3);
    EXPECT_EQ(window->txtLocName->text(), QStringLiteral("[New]"));
    EXPECT_TRUE(window->chFindable->isChecked());
    EXPECT_TRUE(window->State.Modified);
    // The new row has no location, so Update refuses it until one is chosen. Index 0 of the box is
    // Lake, the only location in the database.
    prompter->Expect(QStringLiteral("Select a Location"), 1, kIconStop);
    window->cmdUpdateActLoc->click();
    window->cbxLoc->setCurrentIndex(0);
    // The outer spaces are trimmed: the list and the table both end up with plain "Pier".
    window->txtLocName->setText(QStringLiteral("  Pier  "));
    window->cmdUpdateActLoc->click();

    window->lstLocNames->setCurrentRow(0);   // Beach: an event uses it
    prompter->Expect(QStringLiteral("You cannot delete this Location Name because it is used in scheduled events."), 1,
                     kIconStop);
    window->cmdDeleteActLoc->click();
    // The refused deletion left Beach in place, so Dock is still at row 2.
    window->lstLocNames->setCurrentRow(2);   // Dock
    window->cmdDeleteActLoc->click();
    EXPECT_EQ(window->ActLocIndex, -1);
    // The commands only mark the rows. Dock stays listed, and the database changes when Apply is
    // pressed.
    EXPECT_EQ(Rows(window->lstLocNames), (QStringList{QStringLiteral("Beach"), QStringLiteral("Cove"),
                                                      QStringLiteral("Dock (Delete)"), QStringLiteral("Pier (Update)")}));

    window->cmdApply->click();
    EXPECT_FALSE(window->State.Modified);
    EXPECT_EQ(Rows(window->lstLocNames), (QStringList{QStringLiteral("Beach"), QStringLiteral("Cove"), QStringLiteral("Pier")}));
    // GROUP_CONCAT folds the rows into a single value, since Stored returns just one.
    EXPECT_EQ(Stored(QStringLiteral("SELECT GROUP_CONCAT(Name ORDER BY Name) FROM actloc WHERE ActID=?"), swim_),
              QStringLiteral("Beach,Cove,Pier"));
    // The save is the one path of the names, through its journalled writers.
    EXPECT_EQ(Stored(QStringLiteral("SELECT GROUP_CONCAT(LogInfo ORDER BY LogID SEPARATOR '|') FROM log WHERE "
                                    "ItemType=?"),
                     ItemType::ActLoc),
              QStringLiteral("Dock Deleted|Updated Location Name [New] for Swim; Location: Lake"));
}

// What was typed into the location-name fields and not yet applied to a row
// goes into the row Add makes instead of being dropped; fields that show a
// row as it is give Add's new row ("[New]").
TEST_F(ActivityWindowTest, AddKeepsTheLocationNameTypedBeforeIt)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(paint_);  // no location names yet
    ASSERT_EQ(window->lstLocNames->count(), 0);
    window->tabActivity->setCurrentIndex(1);
    Type(window->txtLocName, QStringLiteral("Studio"));
    // With nothing chosen, one Down key moves to the first entry, Lake. A key press is used
    // because it counts as the user's edit, which a choice set from code does not.
    Press(window->cbxLoc, Qt::Key_Down);
    ASSERT_EQ(window->cbxLoc->currentText(), QStringLiteral("Lake"));
    window->chRainyDay->click();
    window->cmdAddActLoc->click();
    EXPECT_EQ(Rows(window->lstLocNames), QStringList{QStringLiteral("Studio (Update)")});
    EXPECT_EQ(window->txtLocName->text(), QStringLiteral("Studio"));
    EXPECT_TRUE(window->chRainyDay->isChecked());

    // The fields now show the Studio row unchanged, so nothing typed is waiting and this second
    // row starts as "[New]" instead of a copy of Studio.
    window->cmdAddActLoc->click();
    EXPECT_EQ(Rows(window->lstLocNames),
              (QStringList{QStringLiteral("Studio (Update)"), QStringLiteral("[New] (Update)")}));
    window->cmdApply->click();
    // Joins two columns into the one value Stored can return: with a location id of 5 the result
    // would be "5 1".
    EXPECT_EQ(Stored(QStringLiteral("SELECT CONCAT(LocID, ' ', RainyDay) FROM actloc WHERE ActID=? AND Name='Studio'"),
                     paint_),
              QStringLiteral("%1 1").arg(lake_));
}

TEST_F(ActivityWindowTest, ARowShowsABlankNameAnUnknownLocationAndNoQualityAsSuch)
{
    // A null name, and a location id that matches no record because Lake is the only location.
    // Quality is left unset.
    Make(ItemType::ActLoc, {{QStringLiteral("Name"), QString()},
                            {QStringLiteral("ActID"), Data::Id(swim_)},
                            {QStringLiteral("LocID"), Data::Id(lake_ + 100)},
                            {QStringLiteral("HotDay"), Data::Id(1)},
                            {QStringLiteral("Findable"), Data::Id(0)}});
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    ASSERT_EQ(Rows(window->lstLocNames).first(), QStringLiteral("(Blank)"));
    // Beach is selected first so that the box holds Lake; the next row must then clear it to -1
    // instead of leaving the previous choice standing.
    window->lstLocNames->setCurrentRow(1);   // Beach: a known location shows
    EXPECT_EQ(window->cbxLoc->currentText(), QStringLiteral("Lake"));
    window->lstLocNames->setCurrentRow(0);
    EXPECT_EQ(window->txtLocName->text(), QStringLiteral("(Blank)"));
    EXPECT_EQ(window->cbxLoc->currentIndex(), -1);
    EXPECT_EQ(window->cbxQuality->currentIndex(), 0);
    EXPECT_TRUE(window->chHotDay->isChecked());
    EXPECT_FALSE(window->chFindable->isChecked());
    EXPECT_TRUE(window->UpdateInfoActLoc->text().contains(QStringLiteral("Ann Editor")));
    // A location that cannot be found is treated like none chosen, so Update refuses and the row
    // keeps its text without a mark.
    prompter->Expect(QStringLiteral("Select a Location"), 1, kIconStop);
    window->cmdUpdateActLoc->click();
    EXPECT_EQ(Rows(window->lstLocNames).first(), QStringLiteral("(Blank)"));
}

TEST_F(ActivityWindowTest, ARestrictedUsersNewActivityStaysEditableAndDeleteDisablesTheForm)
{
    // The user is tied to Arts, the department of Paint, so the test starts on an activity this
    // user may edit.
    Data::UserDeptID = arts_;
    ScopedPrompter prompter;
    frmActivity* window = Open(paint_);
    window->cmdAdd->click();
    // Add has already created the record with its own key. The key is kept because it is needed to
    // look for the row after the deletion.
    const qint64 added = window->State.Key;
    ASSERT_NE(added, paint_);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("[New]"));
    // The new activity takes the user's own department; under any other, the form would lock this
    // user out of it.
    EXPECT_EQ(window->cbxDept->currentText(), QStringLiteral("Arts"));
    EXPECT_FALSE(window->State.Modified);
    EXPECT_TRUE(window->cmdOK->isEnabled());

    prompter->Expect(QStringLiteral("Really delete Activity [New] ?"), 1, kIconQuestion);
    window->cmdDelete->click();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM act WHERE ActID=?"), added), QStringLiteral("0"));
    // After the deletion nothing is selected. The fields keep their last text but are disabled,
    // and Add is the way on.
    EXPECT_TRUE(window->lstAct->selectedItems().isEmpty());
    EXPECT_EQ(window->txtName->text(), QStringLiteral("[New]"));
    EXPECT_FALSE(window->txtName->isEnabled());
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_FALSE(window->cmdDelete->isEnabled());
    EXPECT_TRUE(window->cmdAdd->isEnabled());
}

TEST_F(ActivityWindowTest, ADepartmentMadeWithThePencilButtonIsOfferedWithoutReopening)
{
    ScopedPrompter prompter;
    frmActivity* window = Open(swim_);
    ASSERT_EQ(window->cbxDept->currentText(), QStringLiteral("Waterfront"));
    window->cmdEditDept->click();
    QApplication::processEvents();
    frmDept* depts = frmDept::OpenInstance();
    ASSERT_NE(depts, nullptr);
    // The department window is driven through its action methods, with its fields looked up by
    // name.
    depts->cmdAdd_Action();
    depts->Control<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("N"));
    depts->Control<QLineEdit>(QStringLiteral("txtDescription"))->setText(QStringLiteral("Nature"));
    depts->cmdOK_Action();
    // Lets queued events run before the editor's department box is read.
    QApplication::processEvents();

    EXPECT_NE(window->cbxDept->findText(QStringLiteral("Nature")), -1);
    EXPECT_EQ(window->cbxDept->currentText(), QStringLiteral("Waterfront")) << "the choice stays";
    EXPECT_FALSE(window->State.Modified) << "a refill is no edit";
    // The fixture's TearDown closes only the activity editor, so a department window still open
    // has to be removed here.
    if (frmDept* open = frmDept::OpenInstance()) {
        open->close();
        delete open;
    }
}

TEST_F(ActivityWindowTest, TheMainWindowsPencilButtonAndMenuItemOpenTheEditor)
{
    ScopedPrompter prompter;
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    // The grid record is a location name, Cove, and not an activity. The editor must open on the
    // activity it belongs to, Swim.
    main->GridItemType = ItemType::ActActLoc;
    main->GridRecordID = places_[2];
    main->cmdEditAct_Pressed(nullptr);
    QApplication::processEvents();
    frmActivity* window = frmActivity::OpenInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->State.Key, swim_);
    ASSERT_EQ(window->lstAct->selectedItems().size(), 1);
    EXPECT_EQ(window->lstAct->selectedItems().front()->text(1), QStringLiteral("Swim"));
    // With the editor already open, the menu item must reuse that window and leave its activity
    // selected.
    EXPECT_TRUE(main->DatabaseActivities_Action());
    EXPECT_EQ(frmActivity::OpenInstance(), window);
    EXPECT_EQ(window->State.Key, swim_);

    // The pencil buttons open the lookup editors, passing nothing.
    std::vector<std::pair<WindowId, qint64>> opened;
    // These replace the openers registered in SetUp, so no real window opens. They hold a
    // reference to the local vector and may be called only while this test body runs.
    for (WindowId id : {WindowId::Location, WindowId::Dept, WindowId::Category})
        Windows::SetOpener(id, [&opened, id](QWidget*, qint64 key) {
            opened.emplace_back(id, key);
            return true;
        });
    window->cmdEditLoc->click();
    window->cmdEditDept->click();
    window->cmdEditCat->click();
    // The clicks are recorded in order, each with key 0, so Swim's own location, department and
    // category are not passed along.
    EXPECT_EQ(opened, (std::vector<std::pair<WindowId, qint64>>{
                          {WindowId::Location, 0}, {WindowId::Dept, 0}, {WindowId::Category, 0}}));
}

}  // namespace
