// The tabs of open schedules: what showing a tab does to the window, finding
// and opening the tab of a record on a real database, the saved text of the
// tabs, and their restore into the same database for the same user only.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "session/Options.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/Canvas.h"

#include <QAction>
#include <QPixmap>

namespace {

using namespace MainWindowTest;

// A tab made by hand, as the bar and the selection panel make them.
TabButton* AddRecordTab(frmMain* w, const QString& caption, qint64 type, qint64 id)
{
    // The tab is added before it has a type or ID, so a test that wants its record shown has to
    // call SetCurrentButton afterwards.
    TabButton* tab = w->tabMain->AddTab(caption);
    tab->SetRecordType(type);
    tab->SetRecordID(id);
    return tab;
}

// ---------------------------------------------------------------- showing a tab

class MainWindowTabs : public MainWindowFixture {};

// Types 12 and 13 can be shown as staff or camper, so the tab's own flag decides. For the other
// types in the table the type decides, the flag is overruled and both radio buttons are disabled.
TEST_F(MainWindowTabs, APersonTabChoosesStaffOrCamperByPersonType)
{
    // PersonType and IsCamper are put on the tab. CamperChosen is the radio button expected to be
    // checked, and Choosable says whether the user may change it.
    struct Case {
        qint64 PersonType;
        bool IsCamper;
        bool CamperChosen;
        bool Choosable;
    };
    // In the row {1, true, false, false} the tab claims a camper, but type 1 is staff: the staff
    // button is checked, both buttons are off and the tab's flag ends up false.
    const Case cases[] = {
        {12, true, true, true},   {12, false, false, true}, {13, true, true, true},
        {14, false, true, false},  // a camper is a camper whatever the tab says
        {1, true, false, false},   {6, false, false, false},
    };
    frmMain* w = Open();
    TabButton* other = AddRecordTab(w, QStringLiteral("Lakeside"), 10005, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.PersonType << " camper " << c.IsCamper);
        // The two rows of type 12 share the record ID 52 (40 + 12). They still get a tab each,
        // because AddTab, unlike FindTab, does not look for an open one.
        TabButton* tab = AddRecordTab(w, QStringLiteral("Robin Lake"), 10002, 40 + c.PersonType);
        tab->SetPersonType(c.PersonType);
        tab->SetIsCamper(c.IsCamper);
        // Going through the bunk tab first brings its own selector page forward, so page 1 below
        // has to come from this row's person tab and cannot be left over from the row before.
        w->tabMain->SetCurrentButton(other);
        w->tabMain->SetCurrentButton(tab);
        EXPECT_EQ(w->tabSelector->currentIndex(), 1);
        EXPECT_EQ(w->radCamper[1]->isChecked(), c.CamperChosen);
        EXPECT_EQ(w->radCamper[0]->isEnabled(), c.Choosable);
        EXPECT_EQ(w->radCamper[1]->isEnabled(), c.Choosable);
        // The quick mode controls belong to staff schedules. They follow the radio button's
        // choice, not the person type, so a type 12 shown as staff has them and one shown as
        // camper does not.
        EXPECT_EQ(w->cmdQuick->isVisible(), !c.CamperChosen);
        EXPECT_EQ(w->txtQuickMode->isVisible(), !c.CamperChosen);
        EXPECT_EQ(w->ShownItemType(), 10002);
        EXPECT_EQ(w->ShownRecordID(), 40 + c.PersonType);
        EXPECT_EQ(tab->IsCamper(), c.CamperChosen) << "the radio buttons write the choice back to the tab";
    }
}

TEST_F(MainWindowTabs, ASwitchSetsFiltersAndPrintCaptionAndRedrawsOnce)
{
    frmMain* w = Open();
    // In a Qt menu text a single & marks a shortcut letter and && stands for a real ampersand. An
    // activity-location's caption already has its ampersands doubled and must reach the menu
    // unchanged, while the bunk's plain R&R has to become R&&R.
    TabButton* actLoc = AddRecordTab(w, QStringLiteral("Arts &&&& Crafts Barn"), 10109, 8);
    // All three filters are the opposite of what FindTab gives a new tab (true, false, false), so
    // the boxes take values that cannot be mistaken for defaults.
    actLoc->SetAllEvents(false);
    actLoc->SetAllDept(true);
    actLoc->SetExcludeNoStaff(true);
    TabButton* bunk = AddRecordTab(w, QStringLiteral("R&R"), 10005, 2);

    w->txtEventDetail->setPlainText(QStringLiteral("Archery"));
    // Setting three check boxes and the selector page could each cause a redraw. Comparing the
    // counter before and after shows that the whole switch costs one.
    qint64 drawings = w->GridDrawings();
    w->tabMain->SetCurrentButton(actLoc);
    EXPECT_EQ(w->GridDrawings(), drawings + 1) << "the boxes' handlers wait for the switch to end";
    EXPECT_EQ(w->tabSelector->currentIndex(), 2);
    EXPECT_FALSE(w->chAllEvents->isChecked());
    EXPECT_TRUE(w->chAllDept->isChecked());
    EXPECT_TRUE(w->chExcludeNoStaff->isChecked());
    EXPECT_TRUE(actLoc->AllDept()) << "setting the boxes leaves the tab's own filters";
    EXPECT_TRUE(w->txtEventDetail->toPlainText().isEmpty());
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Arts &&&& Crafts Barn")) << "not doubled twice";

    w->tabMain->SetCurrentButton(bunk);
    // A bunk's print text has the bunk word in front of the caption, which the activity-location's
    // text above does not.
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Cabin R&&R"));
    EXPECT_EQ(w->tabSelector->currentIndex(), 0);

    // A group heading shows nothing and leaves the panel and the menu alone.
    TabButton* group = w->tabMain->AddGroupTab();
    // AddGroupTab makes the new heading current by itself, without a SetCurrentButton call. The
    // shown type drops to 0, but page and print text stay those of the bunk shown before.
    EXPECT_EQ(w->tabMain->CurrentButton(), group);
    EXPECT_EQ(w->ShownItemType(), 0);
    EXPECT_EQ(w->tabSelector->currentIndex(), 0);
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Cabin R&&R"));
}

TEST_F(MainWindowTabs, ASwitchWhileBusyFollowsTheTabAndLeavesTheDrawingToLater)
{
    frmMain* w = Open();
    TabButton* first = AddRecordTab(w, QStringLiteral("Lakeside"), 10005, 1);
    w->tabMain->SetCurrentButton(first);
    TabButton* second = AddRecordTab(w, QStringLiteral("Archery Range"), 10109, 9);
    const qint64 drawings = w->GridDrawings();
    // The flag is set by hand to stand for work under way elsewhere. The switch must still update
    // the shown record, the page and the print text, since only the drawing may be put off.
    Data::Busy = true;  // a resize or a query holds the grid back
    w->tabMain->SetCurrentButton(second);
    EXPECT_TRUE(Data::Busy) << "someone else's flag is not cleared";
    EXPECT_EQ(w->ShownItemType(), 10109);
    EXPECT_EQ(w->ShownRecordID(), 9);
    EXPECT_EQ(w->tabSelector->currentIndex(), 2);
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Archery Range"));
    EXPECT_EQ(w->GridDrawings(), drawings) << "nothing is drawn while busy";
    // Busy is shared by all windows, and left on it would hold back the drawing of whatever runs
    // next.
    Data::Busy = false;
}

TEST_F(MainWindowTabs, ClosingTheCurrentTabLeavesNoScheduleNorAnythingOfItAndTheSearchFollowsTheTabs)
{
    frmMain* w = Open();
    TabButton* a = AddRecordTab(w, QStringLiteral("Lakeside"), 10005, 1);
    TabButton* b = AddRecordTab(w, QStringLiteral("Robin Lake"), 10002, 1);
    TabButton* c = AddRecordTab(w, QStringLiteral("Archery Range"), 10109, 4);
    // The last tab is enabled before the first, so the list below can only come out as bunk, then
    // activity-location if it follows the bar and not the order of enabling.
    c->SetSearchEnabled(true);
    a->SetSearchEnabled(true);
    using List = std::vector<std::pair<qint64, qint64>>;
    EXPECT_EQ(w->SearchList(), (List{{10005, 1}, {10109, 4}})) << "in the order of the bar";

    w->tabMain->SetCurrentButton(b);
    ASSERT_EQ(w->ShownItemType(), 10002);
    // What the pane, the face and the status line showed of the record.
    w->txtEventDetail->setPlainText(QStringLiteral("Archery"));
    w->txtErrorInfo->setPlainText(QStringLiteral("No Event Week 1 Sun 6/27 Breakfast"));
    w->txtInfo->setPlainText(QStringLiteral("Robin Lake"));
    w->lblWDP->setText(QStringLiteral("Tue 6/29/2027 Period 1"));
    w->imgSmile->SetBackdrop(QPixmap(4, 4));
    // Removing the current tab selects no neighbour, although two tabs remain. With no current tab
    // the shown type and ID become 0, and everything filled in above must be emptied with them.
    w->tabMain->RemoveTab(b);
    EXPECT_EQ(w->tabMain->CurrentButton(), nullptr);
    EXPECT_EQ(w->ShownItemType(), 0);
    EXPECT_EQ(w->ShownRecordID(), 0);
    EXPECT_EQ(w->tabMain->Buttons.size(), 2);
    for (const QPlainTextEdit* page : {w->txtEventDetail, w->txtErrorInfo, w->txtInfo})
        EXPECT_EQ(page->toPlainText().toStdString(), "") << page->objectName().toStdString();
    EXPECT_EQ(w->lblWDP->text().toStdString(), "");
    EXPECT_TRUE(w->imgSmile->Backdrop().isNull());

    // This tab is not the current one. Its removal only has to take its entry out of the search
    // list, which is left with the activity-location.
    w->tabMain->RemoveTab(a);
    EXPECT_EQ(w->SearchList(), (List{{10109, 4}}));
}

TEST_F(MainWindowTabs, FindTabNeverAnswersWithAGroupHeading)
{
    frmMain* w = Open();
    TabButton* group = w->tabMain->AddGroupTab();
    group->SetRecordType(0);
    group->SetRecordID(0);
    TabButton* found = w->FindTab(0, 0);
    ASSERT_NE(found, group);
    EXPECT_FALSE(found->IsGroup());
    EXPECT_EQ(found->ButtonCaption(), QStringLiteral("???"));
    EXPECT_EQ(w->FindTab(0, 0), found) << "the record tab is found again";
    // The heading and the one record tab: the second lookup added nothing.
    EXPECT_EQ(w->tabMain->Buttons.size(), 2);
}

// ---------------------------------------------------------------- the saved text

TEST_F(MainWindowTabs, TheSavedTextOfRecordAndGroupTabs)
{
    frmMain* w = Open();
    TabButton* bunk = AddRecordTab(w, QStringLiteral("Lakeside"), 10005, 17);
    bunk->GroupNumber = 3;
    bunk->SetAllDept(true);
    bunk->SetAllEvents(false);
    bunk->SetExcludeNoStaff(false);
    bunk->SetIsCamper(false);
    bunk->SetSearchEnabled(true);
    // The fields are type, ID and group number, then the flags. All departments comes first, all
    // events second and search last; the two between them are the no-staff filter and the camper
    // flag, both False here.
    EXPECT_EQ(frmMain::SavedTabText(bunk), QStringLiteral("10005|17|3|True|False|False|False|True"));

    TabButton* group = w->tabMain->AddGroupTab();
    // The caption holds the separator itself. On reading, such an entry is split at every bar: the
    // caption would come back as "Week 1", and "Boys" would be taken for the expanded flag, which
    // is not "True", so the group would be folded.
    group->SetButtonCaption(QStringLiteral("Week 1|Boys"));
    group->GroupNumber = 3;
    group->SetGroupExpanded(false);
    EXPECT_EQ(frmMain::SavedTabText(group), QStringLiteral("G|3|Week 1|Boys|False")) << "nothing is escaped";

    // The list is written only while the option is on, from the bar's order.
    Data::SavedTabs = QStringList{QStringLiteral("old")};
    Data::RestoreTabs = false;
    // With the option off the earlier list is left as it was, neither replaced nor emptied.
    w->StoreOpenTabs();
    EXPECT_EQ(Data::SavedTabs, QStringList{QStringLiteral("old")});
    Data::RestoreTabs = true;
    w->StoreOpenTabs();
    EXPECT_EQ(Data::SavedTabs, (QStringList{QStringLiteral("10005|17|3|True|False|False|False|True"),
                                            QStringLiteral("G|3|Week 1|Boys|False")}));
}

TEST_F(MainWindowTabs, ClosingAFurtherWindowSavesTheMainWindowsTabs)
{
    frmMain* main = frmMain::Instance();
    main->show();
    QApplication::processEvents();
    AddRecordTab(main, QStringLiteral("Lakeside"), 10005, 1);
    frmMain* further = Open();
    AddRecordTab(further, QStringLiteral("Pinecrest"), 10005, 2);
    // Each window has its own tab bar. Closing the further window must store the main window's
    // Lakeside tab (ID 1) and not its own Pinecrest tab (ID 2), hence exactly one entry below.
    further->close();
    ASSERT_EQ(Data::SavedTabs.size(), 1);
    EXPECT_TRUE(Data::SavedTabs[0].startsWith(QLatin1String("10005|1|")));
    EXPECT_TRUE(Startup::QuitRequested()) << "closing any main window ends the program";
}

TEST_F(MainWindowTabs, TheOptionsFileKeepsTheTabsOnlyWhileRestoringIsOn)
{
    Data::DBID = QStringLiteral("camp-2026");
    Data::CurrentUserID = 7;
    Data::SavedTabs = QStringList{QStringLiteral("10005|1|0|False|True|False|False|False"),
                                  QStringLiteral("G|2|Staff|True")};
    // The section names the open database and the logged-in user before the tabs. Key and value
    // are separated by a tab character, with one Tab line for each entry in list order.
    const QString text = QString::fromUtf8(Globals::OptionsText(false));
    EXPECT_TRUE(text.contains(QStringLiteral("[Tabs]\nDBID\tcamp-2026\nUserID\t7\n"
                                             "Tab\t10005|1|0|False|True|False|False|False\nTab\tG|2|Staff|True\n")))
        << text.toStdString();

    // The list is emptied first, so what is found afterwards was read from the text. The database
    // and user are read into TabsDBID and TabsUserID, apart from the current ones, so that a
    // restore can compare the two pairs.
    Data::SavedTabs.clear();
    Globals::ReadOptionsText(text);
    EXPECT_EQ(Data::TabsDBID, QStringLiteral("camp-2026"));
    EXPECT_EQ(Data::TabsUserID, 7);
    EXPECT_EQ(Data::SavedTabs.size(), 2);
    EXPECT_EQ(Data::SavedTabs.value(1), QStringLiteral("G|2|Staff|True"));

    Data::RestoreTabs = false;
    EXPECT_FALSE(QString::fromUtf8(Globals::OptionsText(false)).contains(QLatin1String("[Tabs]")));
}

// ---------------------------------------------------------------- on a database

class MainWindowTabsDatabase : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        lake = Add(ItemType::Bunk, {{"Name", "Lakeside"}});
        pine = Add(ItemType::Bunk, {{"Name", "Pinecrest"}});
        // The only person with notes, which is what puts the star after the name in the tab's
        // caption.
        counselor = Add(ItemType::Staff, {{"Firstname", "Robin"}, {"Lastname", "Lake"}, {"StaffType", 1},
                                          {"Notes", "Allergic to bees"}});
        camper = Add(ItemType::Staff,
                     {{"Firstname", "Sam"}, {"Lastname", "Reed"}, {"StaffType", 14}, {"BunkID", lake}});
        trainee = Add(ItemType::Staff,
                      {{"Firstname", "Kit"}, {"Lastname", "Moss"}, {"StaffType", 12}, {"BunkID", pine}});
        const qint64 act = Add(ItemType::Act, {{"Name", "Arts & Crafts"}});
        actLoc = Add(ItemType::ActLoc, {{"Name", "Barn"}, {"ActID", act}});
        // Saved tabs are restored only when database and user match the current ones. Both pairs
        // are made equal here, so that a test opening a window gets its tabs back unless it
        // changes one of them.
        Data::TabsDBID = Data::DBID;
        Data::CurrentUserID = 1;
        Data::TabsUserID = 1;
    }
    void TearDown() override
    {
        // The windows go before the database they read from. A QPointer is null once its window
        // has been deleted elsewhere, and deleting null does nothing.
        for (const QPointer<frmMain>& window : windows) delete window.data();
        // No event loop runs here, so objects waiting for deleteLater are deleted by sending those
        // events by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Startup::ResetState();
        DatabaseTest::TearDown();
    }
    qint64 Add(qint64 itemType, const Data::ColumnValues& values)
    {
        const qint64 id = TestDB::InsertRecord(itemType, values);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_GT(id, 0);
        return id;
    }
    frmMain* OpenWindow()
    {
        frmMain* w = frmMain::NewWindow();
        windows.push_back(w);
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QStringList Captions(const frmMain* w)
    {
        QStringList captions;
        for (const TabButton* tab : w->tabMain->Buttons) captions << tab->ButtonCaption();
        return captions;
    }

    qint64 lake = 0, pine = 0, counselor = 0, camper = 0, trainee = 0, actLoc = 0;
    std::vector<QPointer<frmMain>> windows;
};

TEST_F(MainWindowTabsDatabase, FindTabOpensEachRecordOnceWithItsCaptionAndDefaults)
{
    frmMain* w = OpenWindow();
    struct Case {
        qint64 Type, ID;
        QString Caption;
        qint64 PersonType;
        bool IsCamper;
    };
    const Case cases[] = {
        {10005, lake, QStringLiteral("Lakeside"), 0, false},
        {10002, counselor, QStringLiteral("Robin Lake  *"), 1, false},
        {10002, camper, QStringLiteral("Sam Reed (Lakeside)"), 14, true},
        {10002, trainee, QStringLiteral("Kit Moss (Pinecrest)"), 12, true},
        {10109, actLoc, QStringLiteral("Arts && Crafts Barn"), 0, false},
        {10017, 5, QStringLiteral("???"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        TabButton* tab = w->FindTab(c.Type, c.ID);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->ButtonCaption(), c.Caption);
        EXPECT_EQ(tab->RecordType(), c.Type);
        EXPECT_EQ(tab->RecordID(), c.ID);
        EXPECT_EQ(tab->IsCamper(), c.IsCamper);
        if (c.Type == 10002) { EXPECT_EQ(tab->PersonType(), c.PersonType); }
        EXPECT_TRUE(tab->AllEvents());
        EXPECT_FALSE(tab->AllDept());
        EXPECT_FALSE(tab->ExcludeNoStaff());
        EXPECT_EQ(tab->GroupNumber, 0);
        EXPECT_EQ(w->FindTab(c.Type, c.ID), tab) << "opened once";
    }
    // Twelve lookups, two for each row, leave six tabs.
    EXPECT_EQ(w->tabMain->Buttons.size(), 6);
    // The same number under another record type is another record.
    EXPECT_NE(w->FindTab(10002, lake), w->FindTab(10005, lake));

    // A trainee shown as camper may be switched to staff; the camper may not.
    w->tabMain->SetCurrentButton(w->FindTab(10002, trainee));
    EXPECT_TRUE(w->radCamper[1]->isChecked());
    EXPECT_TRUE(w->radCamper[0]->isEnabled());
    EXPECT_FALSE(w->cmdQuick->isVisible());
    w->tabMain->SetCurrentButton(w->FindTab(10002, counselor));
    EXPECT_TRUE(w->radCamper[0]->isChecked());
    EXPECT_FALSE(w->radCamper[1]->isEnabled());
    EXPECT_EQ(w->FilePrint()->text(), QStringLiteral("Print Robin Lake  *"));
}

// A switch is guarded by its window's own flag, not by the data layer's:
// a statement run by a handler while the switch is under way (the data layer
// sets and clears Data::Busy around it) lets neither the grid draw half-way
// nor a second switch of that window in, and another window switches freely.
TEST_F(MainWindowTabsDatabase, ASwitchUnderWayRefusesAnotherOfItsWindowWhateverTheStatementsRunMeanwhile)
{
    frmMain* w = OpenWindow();
    frmMain* other = OpenWindow();
    TabButton* bunk = w->FindTab(ItemType::Bunk, lake);
    TabButton* person = w->FindTab(ItemType::Staff, counselor);
    TabButton* otherPerson = other->FindTab(ItemType::Staff, trainee);
    w->tabMain->SetCurrentButton(bunk);
    other->tabMain->SetCurrentButton(other->FindTab(ItemType::Bunk, pine));
    ASSERT_EQ(w->ShownRecordID(), lake);

    bool asked = false;
    // The bunk is on page 0 and the person on page 1, so this signal arrives in the middle of the
    // switch. The asked flag lets the body run once, even if a nested switch were to change the
    // page again.
    const QMetaObject::Connection during = QObject::connect(w->tabSelector, &QTabWidget::currentChanged, w, [&] {
        if (asked) return;
        asked = true;
        Data::RowSet rows;
        // A real statement, after which Data::Busy is off again. A guard resting on that flag
        // would let the call for the bunk below through and leave the window on the wrong record.
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM bunk WHERE BunkID=?"), {pine}));
        EXPECT_FALSE(Data::Busy) << "the statement is over";
        w->tabMain_Action(w->tabMain, bunk);                 // refused: this window is switching
        other->tabMain_Action(other->tabMain, otherPerson);  // another window: its own switch
    });
    const qint64 drawings = w->GridDrawings();
    w->tabMain->SetCurrentButton(person);
    // The handler refers to local variables of this test, so it must not outlive them, and the
    // later switch must not run it.
    QObject::disconnect(during);
    ASSERT_TRUE(asked);
    EXPECT_EQ(w->ShownItemType(), ItemType::Staff);
    EXPECT_EQ(w->ShownRecordID(), counselor);
    EXPECT_EQ(w->tabSelector->currentIndex(), 1);
    EXPECT_EQ(w->GridDrawings(), drawings + 1) << "drawn once, at the end of the switch";
    EXPECT_EQ(other->ShownRecordID(), trainee);

    // Over: the next switch runs.
    w->tabMain_Action(w->tabMain, bunk);
    EXPECT_EQ(w->ShownRecordID(), lake);
}

TEST_F(MainWindowTabsDatabase, TabsComeBackInTheirOrderWithTheirSettingsAndTheLastIsCurrent)
{
    frmMain* first = OpenWindow();
    ASSERT_TRUE(first->tabMain->Buttons.isEmpty());
    TabButton* group = first->tabMain->AddGroupTab();
    group->SetButtonCaption(QStringLiteral("Week 1"));
    TabButton* bunk = first->FindTab(10005, pine);
    bunk->GroupNumber = group->GroupNumber;
    bunk->SetAllEvents(false);
    bunk->SetExcludeNoStaff(true);
    bunk->SetSearchEnabled(true);
    TabButton* person = first->FindTab(10002, trainee);
    // FindTab opens a type 12 as a camper, so the False in the saved text can only come back by
    // being restored, not by being worked out again from the person type.
    person->SetIsCamper(false);
    first->FindTab(10109, actLoc);
    first->tabMain->SetCurrentButton(person);  // not the last: the last entry wins
    first->StoreOpenTabs();
    // A copy, so the comparison further down does not depend on what opening the second window
    // does to the shared list.
    const QStringList saved = Data::SavedTabs;
    ASSERT_EQ(saved.size(), 4);

    frmMain* again = OpenWindow();
    EXPECT_EQ(Captions(again), Captions(first));
    QStringList restored;
    for (const TabButton* tab : again->tabMain->Buttons) restored << frmMain::SavedTabText(tab);
    // Comparing the saved texts checks order, group numbers and every flag of all four tabs at
    // once.
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(again->tabMain->CurrentButton(), again->tabMain->Buttons.last());
    EXPECT_EQ(again->ShownItemType(), 10109);
    EXPECT_EQ(again->ShownRecordID(), actLoc);
    using List = std::vector<std::pair<qint64, qint64>>;
    EXPECT_EQ(again->SearchList(), (List{{10005, pine}}));
    EXPECT_FALSE(again->tabMain->Buttons[2]->IsCamper()) << "shown as staff, as saved";
}

TEST_F(MainWindowTabsDatabase, TabsOfAnotherDatabaseOrUserOrWithTheOptionOffOpenNothing)
{
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"another database", [] { Data::TabsDBID = QStringLiteral("other-camp"); }},
        {"another user", [] { Data::TabsUserID = 2; }},
        {"restoring off", [] { Data::RestoreTabs = false; }},
        {"not connected", [] { Data::DBConnected = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round starts with everything in place for a restore, including an entry for a bunk
        // that exists. The row's change then breaks a single condition, which alone must keep the
        // bar empty.
        Data::TabsDBID = Data::DBID;
        Data::TabsUserID = Data::CurrentUserID;
        Data::RestoreTabs = true;
        Data::DBConnected = true;
        Data::SavedTabs = QStringList{QStringLiteral("10005|%1|0|False|True|False|False|False").arg(lake)};
        c.Change();
        frmMain* w = OpenWindow();
        EXPECT_TRUE(w->tabMain->Buttons.isEmpty());
        EXPECT_EQ(w->ShownItemType(), 0);
        // After the last row no further round turns the connection back on, and the cleanup of the
        // database still follows.
        Data::DBConnected = true;
    }
}

TEST_F(MainWindowTabsDatabase, BrokenEntriesKeepWhatWasReadBeforeTheBreak)
{
    const QString l = QString::number(lake);
    const QString p = QString::number(pine);
    // Six entries give three tabs. In the fourth, "two" is no group number, so reading stops
    // there: the tab stays open in group 0 and the True behind it is not applied.
    Data::SavedTabs = QStringList{
        QStringLiteral("10005"),                                  // no ID: nothing
        QStringLiteral("x|") + l,                                 // no type: nothing
        QStringLiteral("10005|") + l,                             // defaults, group 0
        QStringLiteral("10005|") + p + QStringLiteral("|two|True"),  // opened; the rest skipped
        QStringLiteral("G|4|Boys|Girls|True"),                    // caption cut, folded
        QStringLiteral("10005|") + l + QStringLiteral("|4|True"),    // found again, now in group 4
    };
    frmMain* w = OpenWindow();
    ASSERT_EQ(Captions(w), (QStringList{"Lakeside", "Pinecrest", "Boys"}));
    TabButton* lakeTab = w->tabMain->Buttons[0];
    TabButton* pineTab = w->tabMain->Buttons[1];
    TabButton* group = w->tabMain->Buttons[2];
    // The third entry opened this tab in group 0. The last one finds it again instead of adding a
    // second, and overwrites its group number and all departments flag.
    EXPECT_EQ(lakeTab->GroupNumber, 4);
    EXPECT_TRUE(lakeTab->AllDept());
    EXPECT_TRUE(lakeTab->AllEvents()) << "fields after the last one present keep their defaults";
    EXPECT_EQ(pineTab->GroupNumber, 0);
    EXPECT_FALSE(pineTab->AllDept());
    EXPECT_TRUE(group->IsGroup());
    EXPECT_EQ(group->GroupNumber, 4);
    EXPECT_FALSE(group->GroupExpanded()) << "the text after the cut is not \"True\"";
    EXPECT_FALSE(lakeTab->Visible()) << "a folded group hides its members";
    // It is current although the folded group hides it: restoring selects by entry order, not by
    // visibility.
    EXPECT_EQ(w->tabMain->CurrentButton(), lakeTab) << "the last entry that found a tab";
    EXPECT_EQ(w->ShownItemType(), 10005);
}

TEST_F(MainWindowTabsDatabase, AnEmptyListOrAGroupLastLeavesTheGridEmpty)
{
    // In the second list the bunk is opened first, but the group heading comes last and becomes
    // current, and a heading shows no record. Both tabs are there, yet the shown type and ID are 0
    // as with no tabs.
    for (const QStringList& saved :
         {QStringList{}, QStringList{QStringLiteral("10005|%1").arg(lake), QStringLiteral("G|1|Week 1|True")}}) {
        SCOPED_TRACE(saved.join(QLatin1Char(',')).toStdString());
        Data::SavedTabs = saved;
        frmMain* w = OpenWindow();
        EXPECT_EQ(w->tabMain->Buttons.size(), saved.size());
        EXPECT_EQ(w->ShownItemType(), 0);
        EXPECT_EQ(w->ShownRecordID(), 0);
    }
}

}  // namespace
