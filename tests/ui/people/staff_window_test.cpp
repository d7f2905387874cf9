// The People window offscreen: one window through its accessor, its keys,
// its layout when it grows, its keyboard orders, captions from the camp's
// words, the two radio sets, the design state, the strips in both
// appearances, and the commands wired to the person editor's model.

#include "controls/CaptionFaults.h"
#include "data/CampWords.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/Theme.h"
#include "people/PersonEditorModel.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/UpDownArrows.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/people/frmStaff.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using RecordTest::Count;
using RecordTest::Make;

// SetUp stores one person, Anna Smith, with staff type 4, gender 2 and day off 4, and many checks
// below count on these numbers. Tests open the window through its static accessors, drive it by
// sent events, clicks and calls on its controls, and compare the controls, the model and the staff
// table. The picker and the message boxes are answered by scripts, which have to be set before the
// action that needs them.
class StaffWindowTest : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Without this right, a camp that keeps its staff confidential would get no window at all,
        // as the confidentiality test shows.
        Data::StaffPriv = true;
        person_ = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Anna")},
                                         {QStringLiteral("Lastname"), QStringLiteral("Smith")},
                                         {QStringLiteral("StaffType"), Data::Id(4)},
                                         {QStringLiteral("Gender"), Data::Id(2)},
                                         {QStringLiteral("DayOff"), Data::Id(4)}});
    }
    void TearDown() override
    {
        // The pick script and the dark mode override are static and would otherwise reach into the
        // next test.
        frmStaffSelect::SetPickScript(nullptr);
        Data::SetSystemDarkModeOverride(std::nullopt);
        // The window deletes itself on close, but only through a deferred event, which may not run
        // before the next test starts. Deleting it here ends it at once, and Qt then drops the
        // pending event along with the object. The loop asks again until no window is reported.
        while (frmStaff* w = frmStaff::OpenInstance()) {
            w->close();
            delete w;
        }
        EditorTest::TearDown();
    }

    static void Key(QWidget* target, int key)
    {
        // The press goes to the target directly and is handled before sendEvent returns, so the
        // caller can check its effect on the next line. Sent to the window itself, Return presses
        // the default button and Escape cancels.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The next control that takes the Tab key from this one.
    static QWidget* NextByTab(QWidget* from)
    {
        // The focus chain is a ring through all the window's widgets, including those on other
        // pages and those that never take Tab.
        QWidget* next = from->nextInFocusChain();
        // Passes over widgets without the Tab policy and those hidden within the window, such as
        // the controls of a page that is not in front, so the wanted page must be brought forward
        // first. Coming back to the start ends the search. Whether a widget is enabled is not
        // looked at.
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(next->window())))
            next = next->nextInFocusChain();
        return next;
    }
    frmStaff* Shown(qint64 person = 0)
    {
        // With 0 the window opens without a person, or stays on the one it already shows.
        EXPECT_TRUE(frmStaff::OpenPerson(person));
        return frmStaff::OpenInstance();
    }
    // The picker chooses the person (0: Cancel).
    static void PickerChooses(qint64 person)
    {
        // The script runs later, when the picker opens, so it holds its own copy of the person. It
        // clears the selection first, leaving only the wanted row selected, then presses the
        // button found by its object name.
        frmStaffSelect::SetPickScript([person](frmStaffSelect& p) {
            p.lstStaff->clearSelection();
            for (int row = 0; row < p.RowCount(); ++row)
                if (p.RowStaffID(row) == person) p.SetRowSelected(row, true);
            p.findChild<QPushButton*>(person ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
        });
    }

    // The ID of the stored person, set anew by SetUp for each test.
    qint64 person_ = 0;
};

TEST_F(StaffWindowTest, OneWindowWhileOpenAndANewOneWithSelectAsDefaultAfterClosing)
{
    ScopedPrompter prompter;
    frmStaff* first = frmStaff::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frmStaff::Instance(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("People"));
    EXPECT_TRUE(first->cmdSelect->isDefault());
    EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(first->isModal());
    // The text fields hold no more than their columns.
    EXPECT_EQ(first->txtFirstname->maxLength(), 45);
    EXPECT_EQ(first->txtPName->maxLength(), 20);
    EXPECT_EQ(first->txtDiet->maxLength(), 255);
    EXPECT_EQ(first->txtDayChoice->maxLength(), 50);

    // Select then makes OK the default: Return presses OK from then on.
    PickerChooses(person_);
    // Select is still the default button, so Return opens the picker, and the script set above
    // chooses Anna.
    Key(first, Qt::Key_Return);
    EXPECT_EQ(first->PID, person_);
    EXPECT_TRUE(first->cmdOK->isDefault());
    EXPECT_FALSE(first->cmdSelect->isDefault());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Anna Smith"));

    // Escape presses Cancel, which closes; the next window is a new one.
    QPointer<frmStaff> gone(first);
    Key(first, Qt::Key_Escape);
    // No event loop runs in the test, so the deletion that closing asked for is carried out by
    // hand. From here on the first pointer is dead, and only the QPointer may be looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    frmStaff* second = frmStaff::Instance();
    EXPECT_TRUE(second->cmdSelect->isDefault());
    EXPECT_EQ(second->PID, 0);
}

TEST_F(StaffWindowTest, AUserKeptOutByConfidentialityGetsNoWindowFromAnyOpener)
{
    // It takes both to keep a user out: the camp's setting and the missing right. Giving the right
    // back below is enough to get a window while the setting stays.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("1")));
    Data::StaffPriv = false;
    EXPECT_EQ(frmStaff::Instance(), nullptr);
    EXPECT_FALSE(frmStaff::OpenPerson(person_));
    EXPECT_EQ(frmStaff::OpenInstance(), nullptr);
    Data::StaffPriv = true;
    EXPECT_NE(frmStaff::Instance(), nullptr);
}

TEST_F(StaffWindowTest, GrowingKeepsTheEdgesThePagesHoldTo)
{
    frmStaff* w = Shown();
    // This is also the window's minimum size, checked at the end. Setting it explicitly gives the
    // measurements a known start.
    w->resize(498, 535);
    QApplication::processEvents();
    // Positions are turned into window coordinates, because the controls sit inside nested pages
    // and their own positions are relative to those.
    const auto geometry = [&](QWidget* control) {
        return QRect(control->mapTo(w, QPoint(0, 0)), control->size());
    };
    const QRect skillsBefore = geometry(w->lstSkills);
    // The page is brought to the front before its controls are measured, and again after the
    // growth.
    w->TabPanel1->setCurrentIndex(3);
    const QRect actBefore = geometry(w->cbxAct);
    const QRect stripBefore = geometry(w->Rectangle2);
    w->TabPanel1->setCurrentIndex(0);
    const QRect idBefore = geometry(w->txtID), barcodeBefore = geometry(w->txtBarcode);
    const QRect firstBefore = geometry(w->txtFirstname);

    // Both sides grow by 100. A control held to the bottom edge should move by (0, 100), one held
    // to the right by (100, 0), one held to all four sides should grow by 100 each way, and the
    // first name should stay put.
    w->resize(598, 635);
    QApplication::processEvents();
    EXPECT_EQ(w->txtNotes->size(), QSize(405, 150));
    EXPECT_EQ(geometry(w->txtID), idBefore.translated(0, 100));
    EXPECT_EQ(geometry(w->txtBarcode), barcodeBefore.translated(0, 100));
    EXPECT_EQ(geometry(w->txtFirstname), firstBefore);
    w->TabPanel1->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_EQ(w->lstSkills->size(), skillsBefore.size() + QSize(100, 100));
    EXPECT_EQ(geometry(w->cbxAct), actBefore.translated(100, 0));
    EXPECT_EQ(geometry(w->Rectangle2), stripBefore.translated(0, 100));
    EXPECT_EQ(w->cmdOK->y(), 497 + 100);
    EXPECT_EQ(w->minimumSize(), QSize(498, 535));
}

TEST_F(StaffWindowTest, TheTabKeyFollowsThePagesOrders)
{
    frmStaff* w = Shown(person_);
    EXPECT_EQ(NextByTab(w->txtPName), w->txtBirthDate);  // segGender is no Tab stop
    w->TabPanel1->setCurrentIndex(3);
    QApplication::processEvents();
    // The interest buttons are met from 11, the plus, down to 9, the minus, so their order runs
    // against their index.
    const std::vector<QWidget*> order = {w->lstSkills,     w->cbxAct,         w->txtLevel,       w->radInterest(11),
                                         w->radInterest(10), w->radInterest(9), w->chPermission, w->cmdAddSkill,
                                         w->cmdDeleteSkill, w->cmdUpdateSkill, w->cmdRestore,     w->txtQuick,
                                         w->cbxSource};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i]->objectName().toStdString() + " " + std::to_string(i));
        // The radio buttons of one group share one Tab stop; step over them by the chain.
        if (qobject_cast<QRadioButton*>(order[i + 1]) && qobject_cast<QRadioButton*>(order[i])) continue;
        // From the level field the next stop must be the first radio button, 11. From the last
        // one, 9, any radio buttons that follow in the chain are passed over until another control
        // comes, which must be the permission box.
        QWidget* next = NextByTab(order[i]);
        if (qobject_cast<QRadioButton*>(order[i])) {
            while (qobject_cast<QRadioButton*>(next)) next = NextByTab(next);
        }
        EXPECT_EQ(next, order[i + 1]) << next->objectName().toStdString() << " " << next->metaObject()->className();
    }
    // The arrows only serve the level field beside them and must not become a stop of their own.
    EXPECT_EQ(w->udLevel->focusPolicy(), Qt::NoFocus);
}

TEST_F(StaffWindowTest, CaptionsFollowTheCampsWords)
{
    struct Case {
        const char* bunk;
        const char* unit;
        const char* cal2;
        const char* cit;
    };
    // A word the camp leaves empty is held as its plain caption.
    const Case cases[] = {{"Bunk", "Unit", "Floater", "CIT"}, {"Cabin", "Village", "", "LIT"}};
    // The words have to be taken before the window is made, since its captions come from them.
    // Each case therefore builds a window of its own and removes it at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bunk);
        // As the connection takes the camp's words.
        Data::TakeCampWord(QStringLiteral("BunkWord"), QString::fromLatin1(c.bunk));
        Data::TakeCampWord(QStringLiteral("UnitWord"), QString::fromLatin1(c.unit));
        Data::TakeCampWord(QStringLiteral("CALWord"), QStringLiteral("Counselor at Large"));
        Data::TakeCampWord(QStringLiteral("CAL2Word"), QString::fromLatin1(c.cal2));
        Data::TakeCampWord(QStringLiteral("CITWord"), QString::fromLatin1(c.cit));
        Data::TakeCampWord(QStringLiteral("CAWord"), QStringLiteral("CA"));
        frmStaff* w = frmStaff::Instance();
        EXPECT_EQ(w->lblBunk->text(), QString::fromLatin1(c.bunk) + QStringLiteral(", ") +
                                          QString::fromLatin1(c.unit) + QStringLiteral(":"));
        EXPECT_EQ(w->radStaffType(1)->text(), QString::fromLatin1(c.bunk) + QStringLiteral(" Counselor"));
        EXPECT_EQ(w->radStaffType(2)->text(), QStringLiteral("Counselor at Large"));
        // The second case leaves this word empty and so must show the plain caption; the first
        // shows "Floater".
        EXPECT_EQ(w->radStaffType(7)->text(), *c.cal2 ? QString::fromLatin1(c.cal2) : QStringLiteral("Counselor Type 2"));
        EXPECT_EQ(w->radStaffType(3)->text(), QString::fromLatin1(c.unit) + QStringLiteral(" Leader"));
        EXPECT_EQ(w->radStaffType(12)->text(), QString::fromLatin1(c.cit));
        EXPECT_EQ(w->radStaffType(13)->text(), QStringLiteral("CA"));
        EXPECT_EQ(w->radStaffType(14)->text(), QStringLiteral("Camper"));
        EXPECT_EQ(w->chXCIT->text(), QStringLiteral("Former ") + QString::fromLatin1(c.cit));
        w->close();
        // Waiting for the deferred deletion could leave the closed window around when the next
        // case asks for one.
        delete w;
    }
}

// A new camp leaves its second counselor word empty: every kind on the Camp
// page still reads as a kind, no two alike, each caption whole.
TEST_F(StaffWindowTest, ANewCampsStaffKindsEachHaveALabelThatFits)
{
    ASSERT_EQ(Data::FindDBParam(QStringLiteral("CAL2Word")), QString());  // as a new camp has it
    // Made before the window and held to the end of the test, so the window is both built and
    // measured with it in place.
    const LayoutChecks::WindowsFont font;
    frmStaff* w = Shown(person_);
    LayoutChecks::ShowEveryPage(*w);
    QStringList kinds;
    for (qint64 member : People::StaffTypeMembers()) {
        const QString text = w->radStaffType(member)->text();
        EXPECT_FALSE(text.trimmed().isEmpty()) << "kind " << member;
        kinds << text;
    }
    // Two kinds with the same caption would shrink the list below the number of kinds. An empty
    // caption is reported separately above, as a single one would not change the count.
    kinds.removeDuplicates();
    EXPECT_EQ(kinds.size(), People::StaffTypeMembers().size()) << kinds.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(w->radStaffType(7)->text(), QStringLiteral("Counselor Type 2"));
    // Adds a failure for each fault instead of stopping at the first, so one run names every
    // caption that does not fit.
    for (const std::string& fault : LayoutChecks::CaptionFaults(*w)) ADD_FAILURE() << fault;
}

TEST_F(StaffWindowTest, TheRadioSetsAnswerByIndexExcludeEachOtherAndClear)
{
    frmStaff* w = Shown(person_);
    // An index without a button gives null, so callers cannot treat the numbers as one unbroken
    // run: types 8 to 11 are missing between the two blocks. Interest has buttons for 9, 10 and
    // 11.
    for (qint64 index : {0, 8, 9, 10, 11, 15}) EXPECT_EQ(w->radStaffType(index), nullptr) << index;
    for (qint64 index : {8, 12}) EXPECT_EQ(w->radInterest(index), nullptr) << index;
    EXPECT_EQ(w->radInterest(9)->text(), QStringLiteral("-"));
    EXPECT_EQ(w->radInterest(11)->text(), QStringLiteral("+"));
    EXPECT_TRUE(w->radStaffType(4)->isChecked());  // loaded
    w->radStaffType(3)->setChecked(true);            // by code: the handler runs
    EXPECT_EQ(w->Model.StaffType, 3);
    EXPECT_TRUE(w->Model.Modified);
    // Qt by itself makes radio buttons exclude each other only under one parent, so a pair from
    // different columns is the case worth checking.
    w->radStaffType(12)->click();                    // the other column
    EXPECT_FALSE(w->radStaffType(3)->isChecked());
    EXPECT_EQ(w->Model.StaffType, 12);
    // An exclusive set does not normally let its checked button be cleared, which is why each set
    // has a method for it. A person without a type depends on this, as the test of Add shows.
    w->ClearStaffType();
    for (qint64 member : People::StaffTypeMembers()) EXPECT_FALSE(w->radStaffType(member)->isChecked());
    w->radInterest(10)->click();
    w->radInterest(9)->click();
    EXPECT_FALSE(w->radInterest(10)->isChecked());
    w->ClearInterest();
    EXPECT_FALSE(w->radInterest(9)->isChecked());
}

TEST_F(StaffWindowTest, BeforeAPersonTheFieldsAreLockedAndEmpty)
{
    // Opened with 0, so nothing is loaded although Anna is in the database.
    frmStaff* w = Shown();
    // Every control is found by its name.
    for (QWidget* control : std::initializer_list<QWidget*>{w->txtFirstname, w->segGender, w->lstSkills, w->udLevel,
                                                            w->Rectangle2, w->UpdateInfoSkill, w->cmdSelect})
        EXPECT_EQ(w->findChild<QWidget*>(control->objectName()), control);
    EXPECT_EQ(w->lstSkills->columnCount(), 5);
    EXPECT_TRUE(w->lstSkills->isHeaderHidden());
    for (QWidget* input : std::initializer_list<QWidget*>{
             w->txtFirstname, w->txtLastname, w->txtNickname, w->chUseNickname, w->txtPName, w->cmdFLast,
             w->txtBirthDate, w->chActive, w->txtStartDate, w->txtEndDate, w->chContractIn, w->chUpdateIn,
             w->chSignupComplete, w->txtEMail, w->txtDiet, w->txtNotes, w->txtExternalID, w->cmdGetBarcode,
             w->cbxBunk, w->txtYearsOfService, w->radStaffType(14), w->cbxDayOff, w->cmdUpdateOffEventsAll})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    // The gender selector is the exception among the person's fields: it stays enabled and shows
    // that nothing is chosen by -1, since its segments count from 0.
    EXPECT_TRUE(w->segGender->isEnabled());
    EXPECT_EQ(w->segGender->SelectedSegment(), -1);
    EXPECT_TRUE(w->txtID->text().isEmpty());
    EXPECT_TRUE(w->txtBarcode->text().isEmpty());
    EXPECT_FALSE(w->lblDatesUpdated->isVisibleTo(w));
    EXPECT_TRUE(w->txtQuick->isEnabled());
    EXPECT_TRUE(w->cmdOK->isEnabled());  // the update right
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
}

// OK, Apply, Add and Delete are enabled by the rule the save, Add and Delete
// check: the update right, and not the administrator right alone.
TEST_F(StaffWindowTest, TheStoringCommandsAreEnabledByTheRuleTheStoreChecks)
{
    const struct {
        const char* name;
        bool update, admin, may;
    } cases[] = {
        {"no right", false, false, false},
        {"the update right", true, false, true},
        {"the administrator right alone", false, true, false},
        {"both", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rights are set before the window opens, and each case has a new window, so no
        // enabled state carries over from the case before.
        Data::UpdatePriv = c.update;
        Data::AdminPriv = c.admin;
        // Checks the rule itself first; the buttons are then compared with the same column. The
        // third case matters most: the administrator right without the update right gives nothing.
        ASSERT_EQ(People::MayChangePeople(), c.may);
        frmStaff* w = Shown(person_);
        for (QPushButton* command : {w->cmdOK, w->cmdApply, w->cmdAdd, w->cmdDelete})
            EXPECT_EQ(command->isEnabled(), c.may) << command->objectName().toStdString();
        // Choosing a person and leaving change no record, so both stay open to a user with no
        // right at all.
        EXPECT_TRUE(w->cmdSelect->isEnabled());
        EXPECT_TRUE(w->cmdCancel->isEnabled());
        w->close();
        delete w;
    }
}

TEST_F(StaffWindowTest, BothStripsStayReadableInLightAndDarkAppearance)
{
    const auto lightness = [](const QColor& c) { return c.lightness(); };
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        // With the system setting not followed and its override held at light, the appearance
        // depends on the DarkMode flag alone, whatever machine the test runs on.
        Data::DarkModeSystem = false;
        Data::DarkMode = dark;
        Data::SetSystemDarkModeOverride(false);
        frmStaff* w = frmStaff::Instance();
        const std::pair<RoundedStrip*, QLabel*> strips[] = {{w->RectUpdate, w->UpdateInfo},
                                                             {w->Rectangle2, w->UpdateInfoSkill}};
        for (const auto& [strip, label] : strips) {
            // Lightness runs from 0 to 255, so the text must differ from its strip by more than
            // half the scale. Black text on a white strip gives 255; mid-grey text of 128 on a
            // black one gives 128 and fails.
            const int contrast =
                std::abs(lightness(strip->FillColor()) - lightness(label->palette().color(QPalette::WindowText)));
            EXPECT_GT(contrast, 128) << label->objectName().toStdString();
            EXPECT_EQ(strip->FillColor() == QColor(Qt::black), dark);
        }
        w->close();
        delete w;
    }
    // TearDown resets the override but not this flag, so the test puts it back itself.
    Data::DarkMode = false;
}

// What the main window's openers call: the face button with its person, the
// toolbar button and the menu command without one.
TEST_F(StaffWindowTest, TheOpenersShowItOnAPersonOrAsItIs)
{
    ASSERT_TRUE(frmStaff::OpenPerson(person_));
    frmStaff* w = frmStaff::OpenInstance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtFirstname->text(), QStringLiteral("Anna"));
    // Gender 2 is the second segment, which has index 1.
    EXPECT_EQ(w->segGender->SelectedSegment(), 1);
    // An edit not yet saved; a reload by the next opener would bring back "Anna" from the
    // database.
    w->txtFirstname->setText(QStringLiteral("Hanna"));
    ASSERT_TRUE(frmStaff::OpenPerson(0));  // the toolbar: the person and the edit stay
    EXPECT_EQ(frmStaff::OpenInstance(), w);
    EXPECT_EQ(w->txtFirstname->text(), QStringLiteral("Hanna"));
    EXPECT_TRUE(w->Model.Modified);
}

TEST_F(StaffWindowTest, SelectOffersToSaveAddLeavesNoBlankPersonAndDeleteLocks)
{
    ScopedPrompter prompter;
    frmStaff* w = Shown(person_);
    EXPECT_FALSE(w->Model.Modified);
    // A load enables the time-off buttons; a day off changed turns them off.
    EXPECT_TRUE(w->cmdUpdateOffEventsAll->isEnabled());
    EXPECT_EQ(w->cbxDayOff->currentIndex(), 4);
    // Anna's stored day off is 4. While the box says 2 and the record still says 4, the time-off
    // commands have to wait for a save.
    w->cbxDayOff->setCurrentIndex(2);
    EXPECT_FALSE(w->cmdUpdateOffEventsAll->isEnabled());
    w->txtDayChoice->setText(QStringLiteral("mornings"));

    // Select with unsaved edits: asked, saved, then the picker.
    PickerChooses(person_);
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 1);
    w->cmdSelect->click();
    // The answer 1 saves: the row now holds 2. Choosing the same person loads her again, which
    // turns the time-off commands back on and clears the modified mark.
    EXPECT_EQ(Count(QStringLiteral("SELECT DayOff FROM staff WHERE StaffID=?"), {Data::Id(person_)}), 2);
    EXPECT_TRUE(w->cmdUpdateOffEventsAll->isEnabled());
    EXPECT_FALSE(w->Model.Modified);

    // Add: offers to save first; a new person, modified, on the first page.
    w->TabPanel1->setCurrentIndex(2);
    // Without an edit there would be nothing to offer; this one makes Add ask. The answer 2
    // declines the save.
    w->txtEMail->setText(QStringLiteral("a@example.org"));
    const qint64 before = Count(QStringLiteral("SELECT COUNT(*) FROM staff"));
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 2);
    w->cmdAdd->click();
    const qint64 added = w->PID;
    EXPECT_NE(added, person_);
    // Add stores its row at once, before anything is typed or saved, so the count is already one
    // higher. That is why a person who is given up has to be removed again.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff")), before + 1);
    EXPECT_TRUE(w->Model.Modified);
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(w->Model.StaffType, 0);
    for (qint64 member : People::StaffTypeMembers()) EXPECT_FALSE(w->radStaffType(member)->isChecked());
    // Never saved: choosing another person removes it again.
    PickerChooses(person_);
    prompter->Expect(QStringLiteral("Do you want to save this record?"), 2);
    w->cmdSelect->click();
    // Declining the save for an added person deletes the row made by Add, where for a stored
    // person it only drops the edits.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(added)}), 0);
    EXPECT_EQ(w->PID, person_);

    // Delete asks with the names as typed and locks the fields.
    w->txtFirstname->setText(QStringLiteral("Ann"));
    // The database still says Anna; the question uses the text of the fields. The answer 1
    // confirms.
    prompter->Expect(QStringLiteral("Really delete Ann Smith?"), 1);
    w->cmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(person_)}), 0);
    EXPECT_FALSE(w->txtFirstname->isEnabled());
    EXPECT_FALSE(w->Model.Modified);
}

// Leaving checks run once the focus has moved on, one at a time: two bad
// fields left in a row give one message, not a message each bouncing the focus.
TEST_F(StaffWindowTest, LeavingABadNumberTellsOnceAfterTheFocusHasMoved)
{
    ScopedPrompter prompter;
    frmStaff* w = Shown(person_);
    w->txtDept1Target->setText(QStringLiteral("101"));
    w->txtDept2Target->setText(QStringLiteral("x5"));  // no leading number: 0 passes
    w->txtYearsOfService->setText(QStringLiteral("2.5"));
    // Sends only the focus-out event and does not move the real focus, so the reason can be chosen
    // freely and the order of the leavings is exact.
    const auto leave = [](QWidget* field, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(field, &out);
    };
    leave(w->txtDept1Target);
    leave(w->txtYearsOfService);  // while the first check waits: not checked
    // Nothing may be said while the event is still being handled; the check is queued and runs in
    // processEvents. An expected message therefore has to be scripted before that call.
    EXPECT_TRUE(prompter->Seen().empty());
    prompter->Expect(QStringLiteral("Department % must be a whole number between 0 and 100"));
    QApplication::processEvents();
    // Years of service was bad as well, but it was left while the first check was waiting, so 101
    // gives the only message.
    EXPECT_EQ(prompter->Seen().size(), 1u);
    leave(w->txtDept2Target);
    // Losing the focus to another window is not leaving the field, so 2.5 goes unreported here and
    // the total stays at 1.
    leave(w->txtYearsOfService, Qt::ActiveWindowFocusReason);  // a message box took the focus
    QApplication::processEvents();
    EXPECT_EQ(prompter->Seen().size(), 1u);
    leave(w->txtYearsOfService);
    prompter->Expect(QStringLiteral("Years of Service must be a whole number between 0 and 100"));
    QApplication::processEvents();
    EXPECT_EQ(prompter->Seen().size(), 2u);
    // The bad text is kept for the user to correct, neither rounded nor cleared.
    EXPECT_EQ(w->txtYearsOfService->text(), QStringLiteral("2.5"));
}

TEST_F(StaffWindowTest, ReturnInQuickEntryIsTakenAndOtherKeysType)
{
    Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swimming")}, {QStringLiteral("Abbrev"), QStringLiteral("SW")}});
    frmStaff* w = Shown(person_);
    // Set by hand so that the level 3 typed below lies within the camp's range.
    w->Model.MaxSkillLevel = 5;
    w->txtQuick->setText(QStringLiteral("SW 3+"));
    // The event carries the carriage return as its text, as a real key press does. It goes to the
    // field and not to the window, where OK is the default once a person is loaded and an untaken
    // Return would press it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w->txtQuick, &enter);
    EXPECT_TRUE(w->txtQuick->text().isEmpty());
    // "SW 3+" is read as the activity's abbreviation, the level and the interest, and becomes one
    // row with 3 in column 2 and + in column 3. The row is selected, so the fields beside the list
    // show the same values.
    ASSERT_EQ(w->lstSkills->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstSkills->topLevelItem(0)->text(2), QStringLiteral("3"));
    EXPECT_EQ(w->lstSkills->topLevelItem(0)->text(3), QStringLiteral("+"));
    EXPECT_TRUE(w->lstSkills->topLevelItem(0)->isSelected());
    EXPECT_EQ(w->txtLevel->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->radInterest(11)->isChecked());
    EXPECT_TRUE(w->Model.Modified);
    // False means the key was not taken, so the field goes on to type it as usual.
    EXPECT_FALSE(w->txtQuick_KeyDown(w->txtQuick, QStringLiteral("a")));
}

}  // namespace
