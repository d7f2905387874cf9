// The move window (choosing a camper's sign-up event) when no ticket can be
// made: it says why, writes nothing and stays open for another choice.

#include "scheduling/signup_camp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/requests/frmSelectCamperEvent.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SignupFixture;
using PeopleFixture::Count;

class SelectEventNothingMoved : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }
    void TearDown() override
    {
        delete frmSelectCamperEvent::OpenInstance();
        DatabaseTest::TearDown();
    }
    SignupCamp camp;
};

TEST_F(SelectEventNothingMoved, AnOverlayEventKeepingTheCamperOffIsToldAndTheWindowStays)
{
    // Cid is on the trip (an overlay type) of day 2 A; the swim runs then too.
    const qint64 cid = camp.Campers[2];
    const qint64 swim = camp.Electives[1];
    CamperTicket(camp.Trips[0], cid);
    CamperSignup::Choice choice;
    choice.Caption = QStringLiteral("Elective   Week 1 Tue 7/2 A");
    choice.CamperStaffID = cid;
    choice.Events = {{QStringLiteral("SwimElective Pool"), QStringLiteral("0/0/2"), QStringLiteral("0/2"), swim, true}};
    frmSelectCamperEvent::OpenChoice(choice);
    frmSelectCamperEvent* window = frmSelectCamperEvent::OpenInstance();
    ASSERT_NE(window, nullptr);
    window->lstEvents->setCurrentItem(window->lstEvents->topLevelItem(0));
    const qint64 tickets = Count(QStringLiteral("SELECT COUNT(*) FROM ctkt"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The camper was not moved."), 1, kIconCaution);
        window->cmdOK->click();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation,
                  QStringLiteral("An overlay event at this time keeps the camper off this event."));
        EXPECT_FALSE(prompter->Seen()[0].InsideTransaction);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt")), tickets);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_EQ(frmSelectCamperEvent::OpenInstance(), window) << "open for another choice";
}

}  // namespace
