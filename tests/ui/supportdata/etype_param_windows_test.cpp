// The event type and scheduling parameter windows on the database, offscreen:
// the type's set shown and edited before the save, "Show Activities in Set"
// opening the members' tabs, the camp's words in the parameter captions, and
// the menu items that open both windows.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmEType.h"
#include "ui/supportdata/frmParam.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

qint64 Make(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// The first row is read without a check for an empty result, so the query must return one.
// COUNT(*) does in any case; a plain column needs a table that is known to hold a row.
qint64 Count(const QString& sql)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql));
    return rows.Column(0).IntegerValue();
}

template <typename W>
void CloseAll()
{
    if (W* open = W::OpenInstance()) {
        open->close();
        delete open;
    }
}

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// Rows are found by the text shown in column 1, not by key. For event types that is the
// description, "Swimming", not the name "Swim". A text that matches no row selects nothing and
// reports nothing.
void Pick(QTreeWidget* list, const QString& shown)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(1) == shown) list->topLevelItem(row)->setSelected(true);
}

// The stored start is one event type whose set has a single member, Archery Range, with two more
// places free to be added. The tests compare the etypeset count with this one row.
class ETypeParamWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")}});
        Data::UpdatePriv = true;
        // The words differ from one another so that a caption shows which of them it used. They
        // are set before any window is created, since the captions are checked on freshly opened
        // windows.
        Data::BunkWord = QStringLiteral("Cabin");
        Data::UnitWord = QStringLiteral("Section");
        Data::CITWord = QStringLiteral("LIT");
        const qint64 act = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")}});
        // The order fixes the indexes the tests use: 0 is Range, 1 is Barn and 2 is Field. The
        // lists show them with the activity in front, as in "Archery Range".
        for (const char* name : {"Range", "Barn", "Field"})
            actLocs_ << Make(ItemType::ActLoc,
                             {{QStringLiteral("Name"), QString::fromLatin1(name)}, {QStringLiteral("ActID"), Data::Id(act)}});
        type_ = Make(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                        {QStringLiteral("Description"), QStringLiteral("Swimming")},
                                        {QStringLiteral("SignupStyle"), Data::Id(2)}});
        Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), Data::Id(type_)}, {QStringLiteral("ActLocID"), Data::Id(actLocs_[0])}});
    }
    void TearDown() override
    {
        CloseAll<frmEType>();
        CloseAll<frmParam>();
        DatabaseTest::TearDown();
    }
    QList<qint64> actLocs_;
    qint64 type_ = 0;
};

TEST_F(ETypeParamWindowsTest, TheSetIsEditedInTheWindowAndWrittenWithTheType)
{
    ScopedPrompter prompter;
    frmEType* w = frmEType::Instance();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("Name on Cabin schedules:"));
    EXPECT_FALSE(w->txtName->isEnabled());
    Pick(w->List(), QStringLiteral("Swimming"));
    EXPECT_EQ(w->cbxSignupStyle->currentText(), QStringLiteral("Multiple buttons per row"));
    EXPECT_EQ(Rows(w->lstEventSet), QStringList{QStringLiteral("Archery Range")});
    EXPECT_TRUE(w->cmdScheduleSet->isEnabled());

    // This stands in for the picking dialog. It returns Barn together with Range, which is in the
    // set already; the list must end with two entries, not three.
    w->PickActLocs = [&] { return std::optional<QList<qint64>>(QList<qint64>{actLocs_[1], actLocs_[0]}); };
    w->cmdAddToSet->click();
    // No entry is selected at the first click, so Remove has nothing to work on and says so. The
    // second click follows a selection and takes effect.
    prompter->Expect(QStringLiteral("Select an entry in the list"), 1, kIconStop);
    w->cmdRemoveFromSet->click();
    w->lstEventSet->setCurrentRow(0);
    w->cmdRemoveFromSet->click();
    // A stored member is marked "(Delete)" and keeps its place until the save, while the added one
    // is listed at once. Nothing has been written to etypeset yet.
    EXPECT_EQ(Rows(w->lstEventSet),
              (QStringList{QStringLiteral("Archery Range (Delete)"), QStringLiteral("Archery Barn")}));
    EXPECT_TRUE(w->State.Modified);

    w->Control<QPushButton>(QStringLiteral("cmdApply"))->click();
    EXPECT_FALSE(w->State.Modified);
    EXPECT_EQ(Rows(w->lstEventSet), QStringList{QStringLiteral("Archery Barn")});   // reloaded from the table
    // One row before, plus Barn, less Range, gives one again. The count alone could not tell this
    // from a save that did nothing; the list reloaded above shows which member is left.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset")), 1);
}

TEST_F(ETypeParamWindowsTest, ScheduleSetStopsWhenTheSaveItAskedForIsRefused)
{
    ScopedPrompter prompter;
    frmEType* w = frmEType::Instance();
    w->show();
    QApplication::processEvents();
    Pick(w->List(), QStringLiteral("Swimming"));
    w->PickActLocs = [&] { return std::optional<QList<qint64>>(QList<qint64>{actLocs_[1]}); };
    w->cmdAddToSet->click();
    // The right goes after the set has been edited, so the form has a change to save and the save
    // itself is what gets refused.
    Data::UpdatePriv = false;
    prompter->Expect(QStringLiteral("You must save this record before scheduling. Do you want to save this record?"), 1,
                     kIconQuestion);
    prompter->Expect(QStringLiteral("You are not allowed to change this record."), 1, kIconStop);
    w->cmdScheduleSet_Action();   // no "Really schedule events for this set?" follows
    EXPECT_TRUE(w->State.Modified);
    // The count is still the fixture's single row, so Barn was not written. Modified stays set as
    // well, which keeps the edit available in the form.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM etypeset")), 1);
}

// The override cursor now: its shape, or -1 for none (the normal pointer).
int CursorNow() { return QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1; }

// A scripted prompter that notes the cursor shown with each message.
class CursorPrompter : public ScriptedPrompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        // The cursor is noted before the base class answers, so the entry is what the user would
        // see as the message comes up. The scripted expectations work as usual.
        Cursors.push_back(CursorNow());
        return ScriptedPrompter::ShowMessage(request);
    }
    std::vector<int> Cursors;
};

// The run shows the wait cursor while it works, and the normal pointer with
// every question and message, its own refusals included.
TEST_F(ETypeParamWindowsTest, ScheduleSetWorksUnderTheWaitCursorAndTellsWithThePointer)
{
    Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    // Barn joins the set without an event, while Range gets one on day 2 below. The run then has
    // one event to add, which takes the table from one event to two.
    Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), Data::Id(type_)}, {QStringLiteral("ActLocID"), Data::Id(actLocs_[1])}});
    const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")}});
    Make(ItemType::Event, {{QStringLiteral("ETypeID"), Data::Id(type_)}, {QStringLiteral("ActLocID"), Data::Id(actLocs_[0])},
                           {QStringLiteral("DayOfCamp"), Data::Id(2)}, {QStringLiteral("PeriodID"), Data::Id(period)}});
    std::vector<int> atWrite;
    // The hook runs within the work, where no message could note the cursor. It refers to the
    // local vector and so must be cleared before the test ends.
    Data::SetBeforeDecidedWriteHook([&](const QString&) { atWrite.push_back(CursorNow()); });
    auto prompter = std::make_shared<CursorPrompter>();
    const auto previous = InstallPrompter(prompter);
    frmEType* w = frmEType::Instance();
    w->show();
    QApplication::processEvents();
    Pick(w->List(), QStringLiteral("Swimming"));

    prompter->Expect(QStringLiteral("Really schedule events for this set?"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("Complete, added 1 event."), 1, kIconNote);
    w->cmdScheduleSet_Action();
    // The right is removed between the two runs, with the window left open. The question still
    // comes first, and the refusal follows from inside the run, where the wait cursor could have
    // been left showing.
    Data::UpdatePriv = false;   // refused inside the run
    prompter->Expect(QStringLiteral("Really schedule events for this set?"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("You are not allowed to change events."), 1, kIconStop);
    w->cmdScheduleSet_Action();
    Data::SetBeforeDecidedWriteHook({});
    InstallPrompter(previous);

    EXPECT_TRUE(prompter->Pending().empty());
    // One entry means one write: the first run made it under the wait cursor, and the refused run
    // never got that far.
    EXPECT_EQ(atWrite, std::vector<int>{int(Qt::WaitCursor)});
    // Each run shows two messages, a question and an outcome, which makes four entries. The -1 in
    // each place means that no override cursor was set at that moment.
    EXPECT_EQ(prompter->Cursors, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(CursorNow(), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), 2);
}

TEST_F(ETypeParamWindowsTest, ShowActivitiesInSetOpensATabPerMemberAndSelectsTheLast)
{
    ScopedPrompter prompter;
    frmMain* main = frmMain::Instance();
    frmEType* w = frmEType::Instance();
    w->show();
    QApplication::processEvents();
    Pick(w->List(), QStringLiteral("Swimming"));
    w->PickActLocs = [&] { return std::optional<QList<qint64>>(QList<qint64>{actLocs_[2]}); };
    w->cmdAddToSet->click();   // not saved yet: shown all the same
    w->cmdShowSet->click();
    QList<qint64> shown;
    // Tabs of other record types are passed over, so the comparison covers the members' tabs
    // alone. The stored member Range comes first and the unsaved Field after it.
    for (const TabButton* tab : main->tabMain->Buttons)
        if (tab->RecordType() == ItemType::ActActLoc) shown << tab->RecordID();
    EXPECT_EQ(shown, (QList<qint64>{actLocs_[0], actLocs_[2]}));
    ASSERT_NE(main->tabMain->CurrentButton(), nullptr);
    EXPECT_EQ(main->tabMain->CurrentButton()->RecordID(), actLocs_[2]);
    w->close();
    main->close();
    // TearDown closes the two editors but not the main window, so the test removes it together
    // with its tabs.
    delete main;
}

TEST_F(ETypeParamWindowsTest, TheParameterCaptionsUseTheCampsWordsAndTheMenuOpensBothEditors)
{
    // Skill is the one weight given a value, and 1.5 shows that the fraction survives the load. It
    // must appear in Weights[7].
    Make(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Standard")}, {QStringLiteral("Skill"), 1.5}});
    SupportData::RegisterOpeners();
    ScopedPrompter prompter;
    std::unique_ptr<frmMain> main(frmMain::NewWindow());
    EXPECT_TRUE(main->DatabaseSchedulingParameters_Action());
    EXPECT_TRUE(main->DatabaseEventTypes_Action());
    QApplication::processEvents();
    ASSERT_NE(frmEType::OpenInstance(), nullptr);
    frmParam* w = frmParam::OpenInstance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Control<QLabel>(QStringLiteral("lblAdjUnit"))->text(), QStringLiteral("Adjacent Section:"));
    EXPECT_EQ(w->Control<QLabel>(QStringLiteral("lblFormerCIT"))->text(), QStringLiteral("Former LIT:"));
    EXPECT_EQ(w->txtName->maxLength(), 45) << "the width of a set's name";
    // This is the length a QLineEdit has by default, so the weight fields have no narrower limit,
    // unlike the name.
    EXPECT_EQ(w->Weights[0]->maxLength(), 32767);
    Pick(w->List(), QStringLiteral("Standard"));
    EXPECT_EQ(w->Weights[7]->text(), QStringLiteral("1.5"));
    EXPECT_FALSE(w->State.Modified);
    // The leading zero shows that the text is stored as a number: "05" typed into Weights[3] is
    // read back as 5 from the Unit column. The table holds one set, so the query needs no key.
    w->Weights[3]->setText(QStringLiteral("05"));
    w->Control<QPushButton>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT Unit FROM param")), 5);
    Windows::ClearOpeners();
}

}  // namespace
