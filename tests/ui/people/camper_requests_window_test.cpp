// The camper requests window: scheduled rows bold, the choice shares under
// the list, a double-click on a bold row opens the event editor, and each
// activation reads the list again.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/people/frmCamperRequests.h"

#include "model/EventTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

// SetUp builds a camp with one camper, Ann Kid, and eight requests whose scheduled shares can be
// worked out by hand. The window reads the database itself, so a test changes rows through TestDB
// and then looks at the widgets. Events opened from the list are recorded in opened instead of
// starting an editor.
class CamperRequestsWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        kid = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), camp.Bunks[0]);
        // Four first choices, three scheduled; four second choices, one scheduled.
        for (int i = 0; i < 8; ++i) {
            // Three events fill a day before the next begins: i = 4 falls on day 3 in Periods[1].
            // No two events share both day and period, so the camper's tickets never clash.
            const qint64 event = Event(camp.ActLoc, camp.EType, 2 + i / 3, camp.Periods[i % 3]);
            events.push_back(event);
            Make(ItemType::Request, {{QStringLiteral("EventID"), event},
                                     {QStringLiteral("CamperStaffID"), kid},
                                     {QStringLiteral("Choice"), i < 4 ? 1 : 2}});
            // Events 0, 1, 2 and 4 get tickets, the one for event 1 being hidden. The two vectors
            // are therefore indexed differently: tickets[3] belongs to events[4].
            if (i < 3 || i == 4) tickets.push_back(CamperTicket(event, kid, i == 1));
        }
        // The lambda holds this fixture, so the opener it replaces is kept for TearDown to put
        // back. Left in place, it would refer to a destroyed fixture.
        previous = Events::SetEventEditorOpener([this](qint64 eventId) { opened.push_back(eventId); });
    }
    void TearDown() override
    {
        Events::SetEventEditorOpener(previous);
        // A window that has already closed and deleted itself leaves the QPointer null, and
        // deleting null does nothing.
        delete window.data();
        DatabaseTest::TearDown();
    }
    frmCamperRequests* Open()
    {
        window = frmCamperRequests::OpenForCamper(kid);
        return window;
    }
    // Presses and double-clicks the row as the user does.
    void DoubleClick(QTreeWidgetItem* item)
    {
        // An item view takes its mouse events on the viewport, and visualItemRect answers in
        // viewport coordinates, so both the target and the point come from there. The loop follows
        // Qt's own order, press, release, double-click, release, with no button held on a release.
        QWidget* viewport = window->lstRequests->viewport();
        const QPoint at = window->lstRequests->visualItemRect(item).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &click);
        }
    }
    // A row counts as bold only when its three columns all are. Any other row must have no bold
    // column at all, so a half-bold row fails the test instead of passing as plain.
    std::vector<int> BoldRows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < window->lstRequests->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = window->lstRequests->topLevelItem(i);
            bool all = true;
            for (int c = 0; c < 3; ++c) all = all && item->font(c).bold();
            if (all) rows.push_back(i);
            else
                for (int c = 0; c < 3; ++c) EXPECT_FALSE(item->font(c).bold()) << "row " << i << " half bold";
        }
        return rows;
    }

    Camp camp;
    qint64 kid = 0;
    std::vector<qint64> events, tickets;
    std::vector<qint64> opened;
    Events::EventEditorOpener previous;
    QPointer<frmCamperRequests> window;
};

TEST_F(CamperRequestsWindow, ScheduledRowsAreBoldAndTheSharesShowBelow)
{
    Open();
    EXPECT_EQ(window->lblHeader->text(), QStringLiteral("Ann Kid"));
    ASSERT_EQ(window->lstRequests->topLevelItemCount(), 8);
    EXPECT_EQ(BoldRows(), (std::vector<int>{0, 1, 2, 4})) << "a hidden ticket counts as scheduled";
    // Three of the four first choices have tickets, 3/4 = 75%, and one of the four second choices,
    // 1/4 = 25%.
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("1: 75%      2: 25%"));
    EXPECT_EQ(window->lstRequests->topLevelItem(0)->text(1), QStringLiteral("Archery Reg"));
}

TEST_F(CamperRequestsWindow, DoubleClickOnABoldRowOpensItsEvent)
{
    Open();
    window->resize(420, 380);
    window->show();
    // Row 3 is a first choice without a ticket. Rows stand in the order the requests were made, so
    // a row number is also an index into events.
    DoubleClick(window->lstRequests->topLevelItem(3));
    EXPECT_TRUE(opened.empty()) << "a plain row opens nothing";
    DoubleClick(window->lstRequests->topLevelItem(1));
    EXPECT_EQ(opened, (std::vector<qint64>{events[1]}));
    // The handler is called directly because a real double-click would select a row first. With
    // nothing selected it must add nothing to opened.
    window->lstRequests->clearSelection();
    window->lstRequests_DoubleClick();
    EXPECT_EQ(opened.size(), 1u) << "no row selected";
}

TEST_F(CamperRequestsWindow, ActivationReadsTheListAgain)
{
    Open();
    // tickets[0] belongs to row 0, so that row loses its bold and the first share drops from 3/4
    // to 2/4. The second stays at 1/4.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM ctkt WHERE CtktID=") + QString::number(tickets[0]));
    window->Event_Activate();
    EXPECT_EQ(BoldRows(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("1: 50%      2: 25%"));
    // The requests vanish: the list empties, the name and shares stay.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM request"));
    window->Event_Activate();
    EXPECT_EQ(window->lstRequests->topLevelItemCount(), 0);
    EXPECT_EQ(window->lblHeader->text(), QStringLiteral("Ann Kid"));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("1: 50%      2: 25%"));
}

TEST_F(CamperRequestsWindow, HelpTimerAndEscape)
{
    Open();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This screen shows all camper's requests."), 1, 0);
        window->cmdHelp->click();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(QStringLiteral("Entries in bold are scheduled.  Double")));
    }
    EXPECT_TRUE(window->Timer1->isActive());
    // The interval is in milliseconds, so two minutes. Only the timer's settings are checked here;
    // the test later calls its handler directly instead of waiting.
    EXPECT_EQ(window->Timer1->interval(), 120000);
    EXPECT_TRUE(window->Timer1->isSingleShot());
    window->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the list, not to the window, so this also shows that Escape works while a
    // child widget has the focus.
    QApplication::sendEvent(window->lstRequests, &escape);
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand before
    // the QPointer can turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "Escape closes the window";

    Open();
    window->show();
    window->Timer1_Action();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the timer closes it";
}

TEST_F(CamperRequestsWindow, ACamperOfZeroShowsNothing)
{
    // Built directly instead of through OpenForCamper, so no camper is set. Holding it in window
    // lets TearDown delete it.
    window = new frmCamperRequests;
    window->UpdateList();
    EXPECT_EQ(window->lstRequests->topLevelItemCount(), 0);
    EXPECT_TRUE(window->lblHeader->text().isEmpty());
    EXPECT_TRUE(window->lblInfo->text().isEmpty());
}

}  // namespace
