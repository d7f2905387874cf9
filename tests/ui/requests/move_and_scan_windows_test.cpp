// The move window and the scan window offscreen: a camper moved from the
// grid's choice with the chosen choice number, a move without an event
// refused, and a sheet scanned into the scan window.

#include "events/EditorCampers.h"
#include "scheduling/signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/requests/frmScan.h"
#include "ui/requests/frmSelectCamperEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SignupFixture;
using PeopleFixture::Count;

// Each test gets its own sign-up camp and a logged-in user. The two windows are reached through
// their OpenInstance.
class MoveAndScan : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }
    void TearDown() override
    {
        // OpenInstance gives null once the window has closed, as after a finished move, and
        // deleting null does nothing.
        delete frmSelectCamperEvent::OpenInstance();
        delete frmScan::OpenInstance();
        DatabaseTest::TearDown();
    }
    SignupCamp camp;
};

TEST_F(MoveAndScan, TheMoveWindowMovesTheCamperWithTheChosenChoice)
{
    const qint64 cid = camp.Campers[2];
    const qint64 craft = camp.Electives[2], swim = camp.Electives[1];
    // The ticket the camper holds now; the move has to replace it, not add a second one.
    const qint64 old = CamperTicket(craft, cid);
    CamperSignup::Choice choice;
    choice.Caption = QStringLiteral("Elective   Week 1 Tue 7/2 A");
    choice.CamperStaffID = cid;
    choice.CtktToDelete = old;
    // The last field marks the camper's present event, which the window shows in bold.
    choice.Events = {{QStringLiteral("CraftElective Barn"), QStringLiteral("0/0/3"), QStringLiteral("1/3"), craft, true},
                     {QStringLiteral("SwimElective Pool"), QStringLiteral("0/0/2"), QStringLiteral("2/2"), swim, false}};
    choice.Requests = {{QStringLiteral("1"), QStringLiteral("SwimElective Pool"), swim}};
    frmSelectCamperEvent::OpenChoice(choice);
    frmSelectCamperEvent* window = frmSelectCamperEvent::OpenInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->lstEvents->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(window->lstEvents->topLevelItem(1)->font(0).bold());
    {
        ScopedPrompter prompter;
        // No event is chosen yet, so OK must refuse and leave the window open for the steps below.
        prompter->Expect(QStringLiteral("Select an Event"), 1, kIconStop);
        window->cmdOK->click();
    }
    // Choosing the request chooses its event; the choice buttons stay as set.
    window->lstRequests->setCurrentItem(window->lstRequests->topLevelItem(0));
    EXPECT_EQ(window->lstEvents->currentItem(), window->lstEvents->topLevelItem(1));
    // The buttons count from 0, so index 2 is the third choice and is saved as Choice=3.
    window->radChoice[2]->setChecked(true);
    window->cmdOK->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND Choice=3 AND "
                                   "AutoSched=0"),
                    {swim, cid}),
              1);
    // The old ticket is gone, so the camper ends up with the new one alone.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CtktID=?"), {old}), 0);
    EXPECT_EQ(frmSelectCamperEvent::OpenInstance(), nullptr);
}

TEST_F(MoveAndScan, TheScanWindowTurnsASheetIntoTickets)
{
    // The code C77 below finds this camper by the barcode set here, not by the record ID.
    TestDB::SetColumns(ItemType::Staff, camp.Campers[3], {{QStringLiteral("Barcode"), 77}});
    frmScan* window = frmScan::Instance();
    window->show();
    // Puts the whole code in the field and ends it with Return, which is what makes the window act
    // on it.
    const auto scan = [window](const QString& code) {
        window->txtBarcode->setText(code);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window->txtBarcode, &press);
    };
    int beeps = 0;
    // Takes the place of the alert sound, so the test can count: one bad code gives three beeps.
    Events::SetScanAlert([&beeps] { ++beeps; });
    scan(QStringLiteral("X1"));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Unrecognized or invalid barcode"));
    EXPECT_EQ(beeps, 3);
    // "U" with an event's ID chooses the event; the camper's code after it then makes the ticket.
    scan(QStringLiteral("U") + QString::number(camp.Electives[2]));
    scan(QStringLiteral("C77"));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Added Camper Dot Kid (Elm)"));
    // The field is empty and keeps the focus, ready for the next scan.
    EXPECT_TRUE(window->txtBarcode->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->txtBarcode);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND CamperStaffID=? AND AutoSched=80"),
                    {camp.Electives[2], camp.Campers[3]}),
              1);
    // The alert refers to the local counter, so it must be removed before the test returns. The
    // checks above are all EXPECT, so a failed one does not skip this.
    Events::SetScanAlert(nullptr);
}

}  // namespace
