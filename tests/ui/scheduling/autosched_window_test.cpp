// The staff assistant window offscreen: opening on an activity-location, and
// the walk of Auto Select with Auto Schedule, which schedules event after
// event and stops at the last event or at one that needs nobody; a question
// about an ineligible staff member is answered on the way.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/scheduling/frmAutoSched.h"
#include "ui/scheduling/frmBestFacility.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using PeopleFixture::Count;

// Drives the window through its widgets and reads the outcome back from both the widgets and the
// stkt table. The fixture lays four events, each wanting one person, on consecutive days and gives
// three staff members different skill levels, so a walk has somewhere to go and a definite best
// candidate. Open() sets the location before Event_Activate fills the lists, and a further
// Event_Activate with both automatic boxes ticked starts the walk. The last test needs no location
// and works on the better-locations window instead.
class AutoSchedWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        param = Make(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Standard")},
                                       {QStringLiteral("Available"), 100},
                                       {QStringLiteral("Skill"), 10.0}});
        // Levels run 3, 2, 1, so staff[0] ranks first and staff[2] last. With the weights above,
        // staff[0] is expected to score 100 + 3 * 10 = 130, shown as "0130".
        for (int i = 0; i < 3; ++i) {
            staff[i] = Staff(QStringLiteral("S%1").arg(i), QStringLiteral("Staff"));
            Make(ItemType::Skill, {{QStringLiteral("StaffID"), staff[i]}, {QStringLiteral("ActID"), camp.Act},
                                   {QStringLiteral("Level"), 3 - i}});
        }
        for (int d = 0; d < 4; ++d)
            events[d] = Event(camp.ActLoc, camp.EType, d + 1, camp.Periods[0], {{QStringLiteral("TargetStaff"), 1}});
        // The window class holds this key in a static, which outlives any single window, so each
        // test must point it at the row it has just made, before a window opens.
        frmAutoSched::AutoSchedParamID = param;
    }
    void TearDown() override
    {
        // Both windows go before the base fixture is torn down. Deleting a null pointer does
        // nothing, so a test may have opened just one of them.
        delete frmAutoSched::OpenInstance();
        delete frmBestFacility::OpenInstance();
        DatabaseTest::TearDown();
    }
    frmAutoSched* Open()
    {
        frmAutoSched* w = frmAutoSched::Instance();
        w->ActLocID = camp.ActLoc;
        w->Event_Activate();
        return w;
    }
    qint64 StaffOn(qint64 eventId) { return Count(QStringLiteral("SELECT Count(*) FROM stkt WHERE EventID=?"), {eventId}); }

    Camp camp;
    qint64 param = 0;
    qint64 staff[3] = {0, 0, 0};
    qint64 events[4] = {0, 0, 0, 0};
};

TEST_F(AutoSchedWindow, OpensOnTheFirstEventWithTheRememberedWeights)
{
    frmAutoSched* w = Open();
    EXPECT_EQ(w->txtActLoc->text(), QStringLiteral("Archery Range"));
    EXPECT_EQ(w->cbxEType->currentText(), QStringLiteral("(All Event Types)"));
    EXPECT_EQ(w->cbxParam->currentText(), QStringLiteral("Standard"));
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 4);
    EXPECT_EQ(w->EventID, events[0]);
    EXPECT_EQ(w->radHowMany[2]->text(), QStringLiteral("Target (1)"));
    ASSERT_EQ(w->lstStaff->topLevelItemCount(), 3);
    EXPECT_EQ(w->lstStaff->topLevelItem(0)->text(0).toLongLong(), staff[0]);
    EXPECT_EQ(w->lstStaff->topLevelItem(0)->text(2), QStringLiteral("0130"));
    EXPECT_EQ(w->lblStaffNeeded->text(), QStringLiteral("Select 1"));
    // Auto Schedule depends on Auto Select and stays disabled until that box is clicked.
    EXPECT_FALSE(w->chAutoSched->isEnabled());

    // Next Event moves on; at the last event it changes nothing.
    for (int i = 0; i < 5; ++i) w->cmdNextEvent->click();
    // Three of the five clicks lead from events[0] to events[3]; the other two must leave it
    // there.
    EXPECT_EQ(w->EventID, events[3]);
    // Schedule assigns the selected rows only.
    w->lstStaff->topLevelItem(1)->setSelected(true);
    w->cmdSchedule->click();
    // Count serves here to read a single StaffID, not a number of rows. The second row was picked,
    // so a result of staff[0] would mean the selection had been ignored.
    EXPECT_EQ(Count(QStringLiteral("SELECT StaffID FROM stkt WHERE EventID=?"), {events[3]}), staff[1]);
}

// The event type typed into the chooser lists that type's events, once; text
// that names no type leaves the list, and choosing a row lists it once.
TEST_F(AutoSchedWindow, ATypedEventTypeChoosesItsEventsAndEachChoiceListsOnce)
{
    const qint64 free = Event(camp.ActLoc, EType(QStringLiteral("Free")), 5, camp.Periods[0]);
    frmAutoSched* w = Open();
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 5);
    int listings = 0;
    // Clearing a QTreeWidget resets its model, so each refill gives one signal. The connection is
    // made after Open(), which keeps the first fill out of the count.
    QObject::connect(w->lstEvents->model(), &QAbstractItemModel::modelReset, [&] { ++listings; });
    const auto listed = [&] {
        QList<qint64> ids;
        for (int row = 0; row < w->lstEvents->topLevelItemCount(); ++row)
            ids << w->lstEvents->topLevelItem(row)->text(0).toLongLong();
        return ids;
    };

    // The match ignores case, and the chooser then shows the name as stored.
    w->cbxEType->setEditText(QStringLiteral("free"));
    EXPECT_EQ(w->cbxEType->currentText(), QStringLiteral("Free"));
    EXPECT_EQ(listed(), QList<qint64>{free});
    EXPECT_EQ(w->EventID, free);
    EXPECT_EQ(listings, 1);

    // A mere beginning of "Regular" must not match, or the list would be refilled while the user
    // is still typing.
    w->cbxEType->setEditText(QStringLiteral("Reg"));   // no type of that name (yet)
    EXPECT_EQ(listed(), QList<qint64>{free});
    EXPECT_EQ(listings, 1);
    w->cbxEType->setEditText(QStringLiteral("Regular"));
    EXPECT_EQ(listed(), (QList<qint64>{events[0], events[1], events[2], events[3]}));
    EXPECT_EQ(listings, 2);

    w->cbxEType->setCurrentIndex(w->cbxEType->findText(QStringLiteral("(All Event Types)")));
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(listings, 3) << "a row chosen lists once, though it writes the text too";
}

TEST_F(AutoSchedWindow, TheWalkStopsAtAnEventThatNeedsNobody)
{
    // events[3] still wants one person, so its empty result below proves that the walk stops at
    // events[2] and does not skip over it.
    TestDB::SetColumns(ItemType::Event, events[2], {{QStringLiteral("TargetStaff"), 0}});
    frmAutoSched* w = Open();
    // A real click, so that the handler which enables Auto Schedule runs.
    w->chAutoSelect->click();
    EXPECT_TRUE(w->chAutoSched->isEnabled());
    w->chAutoSched->setChecked(true);
    w->Event_Activate();  // starts from the first event
    EXPECT_EQ(StaffOn(events[0]), 1);
    EXPECT_EQ(StaffOn(events[1]), 1);
    EXPECT_EQ(StaffOn(events[2]), 0);
    EXPECT_EQ(StaffOn(events[3]), 0);
    EXPECT_EQ(w->EventID, events[2]);
    EXPECT_EQ(w->lblStaffNeeded->text(), QStringLiteral("No staff needed for this event."));
}

TEST_F(AutoSchedWindow, TheWalkGoesToTheLastEventAndAsksOnTheWay)
{
    // The best candidate has left after day 2: asked on days 3 and 4, once
    // each; "Schedule" on day 3, "Skip" on day 4.
    TestDB::SetColumns(ItemType::Staff, staff[0], {{QStringLiteral("EndDate"), SQLDate(DateOfDay(1))}});
    frmAutoSched* w = Open();
    w->chAutoSelect->click();
    w->chAutoSched->setChecked(true);
    {
        ScopedPrompter prompter;
        // Answer 1 schedules the staff member in spite of the end date, answer 2 skips the event.
        prompter->ExpectPrefix(QStringLiteral("ArcheryReg Range Week 1 Wed 7/3"), 1);
        prompter->ExpectPrefix(QStringLiteral("ArcheryReg Range Week 1 Thu 7/4"), 2);
        w->Event_Activate();
    }
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(Count(QStringLiteral("SELECT StaffID FROM stkt WHERE EventID=?"), {events[d]}), staff[0]) << d;
    // Skipping leaves the event empty; the next best candidate is not taken instead.
    EXPECT_EQ(StaffOn(events[3]), 0);
    EXPECT_EQ(w->EventID, events[3]);
}

TEST_F(AutoSchedWindow, BetterLocationsPlaceholderRowMovesNothing)
{
    frmBestFacility* w = frmBestFacility::Instance();
    w->Event_Activate();
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 1);
    EXPECT_EQ(w->lstEvents->topLevelItem(0)->text(2), QStringLiteral("(No events should be moved)"));
    EXPECT_TRUE(w->cmdMoveEvent->isEnabled());
    w->lstEvents->topLevelItem(0)->setSelected(true);
    w->cmdMoveEvent->click();  // nothing happens, nothing is asked
    w->cmdEditEvent->click();
    {
        // A selected placeholder row is passed over silently, while an empty selection brings a
        // message.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select an Event to move"));
        w->lstEvents->clearSelection();
        w->cmdMoveEvent->click();
    }
}

}  // namespace
