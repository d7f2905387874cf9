// The main window at an end of its session (a log-out, the open database
// chosen again): nothing of the record it showed stays beside the grid at once, also
// while the grid's redraw is held back, and the selection panel's lists keep
// nothing of the session left when filling them again fails.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/App.h"
#include "data/ItemTypes.h"
#include "grid/GridQuery.h"
#include "model/events_fixture.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/setup/SelectSchedule.h"

#include <memory>

namespace {

const QString kAdmin = QStringLiteral("Admin");
const QString kAdminPassword = QStringLiteral("admin");

// The ways a session ends.
enum class Way {
    LogOut,             // File > Logout, nobody logging in after it
    SameScheduleAgain,  // Select Schedule, the open database chosen again, the admin's login
};
struct WayCase {
    const char* What;
    Way How;
};
const WayCase kWays[] = {{"log-out", Way::LogOut}, {"Select Schedule of the open database", Way::SameScheduleAgain}};

std::string Text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

// Answers every failure of a statement the SQL helpers tell, however many
// there are, and fails the test on any other message; the run's prompter is
// back when it ends.
class StatementFailures : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        if (request.Message.startsWith(QLatin1String("Database error ")))
            told << request.Message;
        else
            ADD_FAILURE() << "Unexpected message box: " << DescribeRequest(request).toStdString();
        return 1;
    }
    QStringList told;
};
class ScopedStatementFailures {
public:
    ScopedStatementFailures() : previous_(InstallPrompter(prompter_)) {}
    ~ScopedStatementFailures() { InstallPrompter(previous_); }
    ScopedStatementFailures(const ScopedStatementFailures&) = delete;
    ScopedStatementFailures& operator=(const ScopedStatementFailures&) = delete;
    const QStringList& Told() const { return prompter_->told; }

private:
    std::shared_ptr<StatementFailures> prompter_ = std::make_shared<StatementFailures>();
    std::shared_ptr<Prompter> previous_;
};

class MainWindowSessionEnd : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Startup::ResetState();
        App().DatabaseConnection[1] = TestDB::Entry().Encode();
        App().DatabaseConnectionIndex = 1;
        camp = EventsFixture::MakeCamp();
        // Both bunks are in the session of the days shown.
        const qint64 session = TestDB::InsertRecord(ItemType::Session, {{"DayBegin", 0}, {"DayEnd", 13}});
        for (const qint64 bunk : camp.Bunks)
            ASSERT_GT(TestDB::InsertRecord(ItemType::BunkSession, {{"BunkID", bunk}, {"SessionID", session}}), 0);
        SelectSchedule::SetConnectionChooser([] { App().DatabaseConnectionIndex = 1; });
        frmLogin::SetModalScript([](frmLogin&) { Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword); });
        main = frmMain::Instance();
        main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        SelectSchedule::SetConnectionChooser(nullptr);
        frmLogin::SetModalScript({});
        if (main) main->Event_Resized();
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Startup::ResetState();
        if (!Data::DBConnected) Data::ConnectDatabase();
        DatabaseTest::TearDown();
    }

    // The admin logged in on the whole of the camp.
    void LogIn()
    {
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        ASSERT_TRUE(Data::DBConnected);
        if (Data::CurrentUserID == 0) {
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword), Globals::kLoginDone);
        }
        main->Event_Activate();
    }

    // The first bunk's tab, and the mouse come to rest on its second day's
    // first period.
    void ShowTheBunkAndRestOnACell()
    {
        main->tabMain->SetCurrentButton(main->FindTab(ItemType::Bunk, camp.Bunks[0]));
        QApplication::processEvents();
        const GridQuery::GridGeometry at = main->ShownGridGeometry();
        const int y = int(at.HeaderHeight + at.RowHeight / 2);
        main->GridDP(at.MarginWidth + at.ColumnWidth / 2, y);
        main->Grid_MouseMove(main->Grid, int(at.MarginWidth + at.ColumnWidth * 3 / 2), y);
        main->timGrid->stop();
        main->HoverTimer();
    }

    void EndTheSession(Way way)
    {
        switch (way) {
        case Way::LogOut: ASSERT_TRUE(SelectSchedule::LogOut()); break;
        case Way::SameScheduleAgain: ASSERT_TRUE(SelectSchedule::ConnectAndLogIn()); break;
        }
    }

    // What the window shows of a record beside the grid, one line each.
    QStringList BesideTheGrid() const
    {
        return {QStringLiteral("Event Detail: ") + main->txtEventDetail->toPlainText(),
                QStringLiteral("Errors: ") + main->txtErrorInfo->toPlainText(),
                QStringLiteral("Information: ") + main->txtInfo->toPlainText(),
                QStringLiteral("face: ") + (main->imgSmile->Backdrop().isNull() ? "none" : "shown"),
                QStringLiteral("cell: ") + main->lblWDP->text()};
    }

    EventsFixture::Camp camp;
    QPointer<frmMain> main;
};

// A resize under way holds the grid's redraw back, as a statement under way
// does: the end of the session closes the tabs, and the event pane, the face
// and the cell's line are empty at once, not only when the grid is drawn.
TEST_F(MainWindowSessionEnd, WhileTheGridsRedrawIsHeldBackNothingOfTheRecordStaysBesideTheGrid)
{
    const QStringList nothing{QStringLiteral("Event Detail: "), QStringLiteral("Errors: "),
                              QStringLiteral("Information: "), QStringLiteral("face: none"), QStringLiteral("cell: ")};
    for (const WayCase& way : kWays) {
        SCOPED_TRACE(way.What);
        ScopedPrompter prompter;
        LogIn();
        ShowTheBunkAndRestOnACell();
        const QStringList shown = BesideTheGrid();
        ASSERT_TRUE(shown[0].contains(QStringLiteral("no events"))) << Text(shown);
        ASSERT_TRUE(shown[2].startsWith(QStringLiteral("Information: ") + Data::BunkWord + QStringLiteral(" Cabin 1")))
            << Text(shown);
        ASSERT_EQ(shown[3].toStdString(), "face: shown");
        ASSERT_TRUE(shown[4].endsWith(QStringLiteral("Period 1"))) << Text(shown);

        main->Event_Resizing();
        ASSERT_TRUE(Data::Busy);
        const qint64 drawings = main->GridDrawings();
        EndTheSession(way.How);
        EXPECT_TRUE(main->tabMain->Buttons.isEmpty());
        EXPECT_EQ(main->GridDrawings(), drawings) << "the grid was drawn: its redraw was not held back";
        EXPECT_EQ(Text(BesideTheGrid()), Text(nothing));
        main->Event_Resized();
        EXPECT_EQ(Text(BesideTheGrid()), Text(nothing));
    }
}

// The Sets page shows the camp's event types and departments, the first page
// its bunks; at the end of the session those lists are filled again, and
// when that fails (the tables cannot be read) they are empty, never holding
// what the session left offered.
TEST_F(MainWindowSessionEnd, ListsWhoseRefillFailsAtASessionEndHoldNothingOfTheSessionLeft)
{
    for (const WayCase& way : kWays) {
        SCOPED_TRACE(way.What);
        LogIn();
        main->tabSelector->setCurrentIndex(0);
        main->tabSelector->setCurrentIndex(3);
        ASSERT_EQ(Items(main->cbxSelectBunk), (QStringList{"Cabin 1", "Cabin 2"}));
        ASSERT_TRUE(Items(main->cbxSelectEType).contains(QStringLiteral("Regular")))
            << Text(Items(main->cbxSelectEType));
        ASSERT_EQ(Items(main->cbxSelectDept), QStringList{"Sports"});

        {
            const TestDB::TableAway bunks(QStringLiteral("bunk"));
            const TestDB::TableAway types(QStringLiteral("etype"));
            const TestDB::TableAway departments(QStringLiteral("dept"));
            // Each list's refill fails and is told (a switch fills them more than once).
            const ScopedStatementFailures failures;
            EndTheSession(way.How);
            const QString told = failures.Told().join(QLatin1Char('\n'));
            for (const char* table : {"bunk", "etype", "dept"})
                EXPECT_TRUE(told.contains(QStringLiteral(".%1' doesn't exist").arg(QLatin1String(table))))
                    << table << ":\n" << told.toStdString();
        }
        EXPECT_EQ(main->tabSelector->currentIndex(), 3);
        EXPECT_EQ(Text(Items(main->cbxSelectBunk)), "");
        EXPECT_EQ(Text(Items(main->cbxSelectEType)), "");
        EXPECT_EQ(Text(Items(main->cbxSelectDept)), "");
    }
}

}  // namespace
