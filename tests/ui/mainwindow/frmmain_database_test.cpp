// The main window on a connected database: the bunk list fills when the
// window opens (not before), the Sets page fills its lists when chosen, the
// status line names the user and the database, and the Tools menu's repairs
// report their failures.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/SQL.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "support/DatabaseFixture.h"
#include "support/LimitedAccount.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace MainWindowTest;

// These tests run a real frmMain against the test database and read the results back from its
// controls, from SQL and from the prompts it raises. Each test first writes the records or
// settings it needs, then builds the window with NewWindow and keeps it in the window member,
// which TearDown clears before the base class ends the database part. The session is held in
// globals such as Data::CurrentUserID and the rights flags, so a test has to set them before it
// calls the command that reads them.
class MainWindowDatabase : public DatabaseTest {
protected:
    // The order matters: the window goes first, while the database fixture is still up. Deleting a
    // null pointer does nothing, so a test that built no window passes through here too. The
    // posted DeferredDelete events are then run by hand, because objects released with deleteLater
    // would otherwise outlive the test.
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    // A failed insert is reported here but does not stop the test, so later checks may fail as a
    // consequence; look at the first failure.
    qint64 AddRecord(qint64 itemType, const Data::ColumnValues& values)
    {
        const qint64 id = TestDB::InsertRecord(itemType, values);
        EXPECT_GT(id, 0);
        return id;
    }

    // Texts come back in list order, so comparing the result also checks the sorting.
    QStringList Items(const QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }

    // A QPointer turns null when the window is destroyed by other means, which keeps the delete in
    // TearDown from running twice on one window.
    QPointer<frmMain> window;
};

// With active days 0 to 6, the session of days 0 to 13 overlaps and the one of days 14 to 27 does
// not, so Pinecrest and Lakeside are offered and Hilltop is left out.
TEST_F(MainWindowDatabase, ListsFillWhenTheWindowOpensAndWhenTheSetsPageIsChosenNotBefore)
{
    // The list offers the bunks of the sessions that overlap the active days.
    const qint64 pine = AddRecord(ItemType::Bunk, {{"Name", "Pinecrest"}, {"DisplayOrder", 2}});
    const qint64 lake = AddRecord(ItemType::Bunk, {{"Name", "Lakeside"}, {"DisplayOrder", 1}});
    const qint64 later = AddRecord(ItemType::Bunk, {{"Name", "Hilltop"}, {"DisplayOrder", 3}});
    const qint64 first = AddRecord(ItemType::Session, {{"DayBegin", 0}, {"DayEnd", 13}});
    const qint64 second = AddRecord(ItemType::Session, {{"DayBegin", 14}, {"DayEnd", 27}});
    AddRecord(ItemType::BunkSession, {{"BunkID", pine}, {"SessionID", first}});
    AddRecord(ItemType::BunkSession, {{"BunkID", lake}, {"SessionID", first}});
    AddRecord(ItemType::BunkSession, {{"BunkID", later}, {"SessionID", second}});
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    AddRecord(ItemType::Dept, {{"Name", "Waterfront"}});
    AddRecord(ItemType::EType, {{"Name", "SWIM"}, {"Description", "Swimming lesson"}});

    window = frmMain::NewWindow();
    EXPECT_EQ(window->cbxSelectBunk->count(), 0) << "building the window reads nothing";
    window->show();
    QApplication::processEvents();
    // Pinecrest was inserted first but has DisplayOrder 2, so this order shows that the list
    // follows DisplayOrder and not the record IDs.
    EXPECT_EQ(Items(window->cbxSelectBunk), (QStringList{"Lakeside", "Pinecrest"}));
    EXPECT_EQ(window->cbxSelectBunk->currentIndex(), -1) << "nothing chosen";
    EXPECT_TRUE(window->tabMain->Buttons.isEmpty()) << "filling the list opens no tab";
    // Each entry carries its record ID as item data; index 1 is Pinecrest, the second by
    // DisplayOrder.
    EXPECT_EQ(window->cbxSelectBunk->itemData(1).toLongLong(), pine);

    EXPECT_EQ(window->cbxSelectDept->count(), 0);
    window->tabSelector->setCurrentIndex(3);
    EXPECT_EQ(Items(window->cbxSelectDept), QStringList{"Waterfront"});
    EXPECT_EQ(Items(window->cbxSelectEType), QStringList{"Swimming lesson"});
}

TEST_F(MainWindowDatabase, TheStatusLineNamesTheUserAndTheDatabase)
{
    window = frmMain::NewWindow();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Not logged in"));

    Data::RowSet admin;
    ASSERT_TRUE(Data::SQLSelect(admin, QStringLiteral("SELECT UserID, Fullname FROM user WHERE Username=?"),
                                {QStringLiteral("Admin")}));
    ASSERT_FALSE(admin.AfterLastRow());
    // ShowUserInfo takes the user from this global, so it is set first; the expected text is then
    // built from the same record and the live connection settings.
    Data::CurrentUserID = admin.Column(QStringLiteral("UserID")).IntegerValue();
    window->ShowUserInfo();
    const QString expected = admin.Column(QStringLiteral("Fullname")).StringValue() +
                             QStringLiteral(" logged in to ") +
                             Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()) + QStringLiteral(" (") +
                             Data::DB->Settings.DatabaseName + QStringLiteral(" on ") + Data::DB->Settings.Host +
                             QLatin1Char(')');
    EXPECT_EQ(window->lblStatus->text(), expected);
}

// The three repair commands of the Tools menu tell their caller when the work
// failed, and the user sees that it failed, never the message of success.
TEST_F(MainWindowDatabase, ToolsRepairCommandsReportAFailureAndNeverSayDone)
{
    window = frmMain::NewWindow();
    Data::CurrentUserID = 1;
    Data::AdminPriv = true;
    Data::UpdatePriv = true;

    // Fix Events Day of Camp: the last pass's write is refused, so nothing is kept.
    Data::OpenDate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
    const qint64 entry = AddRecord(ItemType::TimeOffEntry, {{"Week", 1}, {"Day", 1}, {"DayOfCamp", 0}});
    // The trigger lets the command read the entry but refuses its update, and its message text
    // comes back in the first prompt expected below.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_timeoff BEFORE UPDATE ON timeoffentry FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Fixing the days of camp failed."), 1, kIconStop);
        EXPECT_FALSE(window->ToolsFixEventsDayofCamp_Action());
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_timeoff"));
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM timeoffentry WHERE TimeOffEntryID=?"),
                                {entry}));
    // The day still has the 0 it was inserted with, so the refused pass left no partial result.
    EXPECT_EQ(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0);

    // Init Views and Init Procedures on an account that may make neither.
    TestDB::LimitedAccount account(TestDB::DatabaseName(), QLatin1String(TestDB::kRightsWithoutViewsOrRoutines));
    struct Case {
        const char* name;
        bool (frmMain::*run)();
        int refusals;
        const char* failed;
    };
    const Case cases[] = {
        {"views", &frmMain::ToolsInitViews_Action, 20, "Database Views not reset: "},
        {"procedures", &frmMain::ToolsInitProcedures_Action, 26, "Database Procedures not reset: "},
    };
    // Every refused statement raises its own prompt, 20 for the views and 26 for the procedures,
    // and one closing message follows. A change in the number of statements needs a change in the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrompter prompter;
        for (int i = 0; i < c.refusals; ++i) prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        prompter->ExpectPrefix(QLatin1String(c.failed), 1, kIconStop);
        // QPointer has no operator for member pointers, hence the plain pointer from data().
        EXPECT_FALSE((window.data()->*c.run)());
    }
}

}  // namespace
