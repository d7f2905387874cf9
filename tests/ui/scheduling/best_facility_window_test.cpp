// The better-locations window's Move Event: enabled by the update right alone,
// and a move that finds nothing to move says so over the refreshed list.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/scheduling/frmBestFacility.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using PeopleFixture::Count;
using PeopleFixture::LogRows;

// One event at the camp's "Range" with one better free location, "Lawn".
class BestFacilityWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        // Makes a location row and returns its key. The two activity-locations get different ones,
        // so an event at one does not occupy the other.
        const auto location = [](const char* name) {
            return Make(ItemType::Loc, {{QStringLiteral("Name"), QLatin1String(name)}, {QStringLiteral("AreaID"), 0}});
        };
        // Quality 2 here against 5 for the lawn is what makes the lawn the better place for the
        // event.
        TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                           {{QStringLiteral("LocID"), location("Field")}, {QStringLiteral("LocationQuality"), 2}});
        lawn = ActLoc(camp.Act, QStringLiteral("Lawn"),
                      {{QStringLiteral("LocID"), location("Lawn")}, {QStringLiteral("LocationQuality"), 5}});
        event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    }
    void TearDown() override
    {
        delete frmBestFacility::OpenInstance();
        DatabaseTest::TearDown();
    }
    Camp camp;
    qint64 lawn = 0;
    qint64 event = 0;
};

TEST_F(BestFacilityWindow, MoveEventIsEnabledByTheUpdateRightOnly)
{
    // The login without the update right comes first and the administrator right is set after it,
    // so that it is the one right left.
    LogIn(3, false);
    Data::AdminPriv = true;
    EXPECT_FALSE(frmBestFacility::Instance()->cmdMoveEvent->isEnabled()) << "the administrator right alone";
    // Instance() would hand back the open window; deleting it makes the next call build one under
    // the new login.
    delete frmBestFacility::OpenInstance();
    LogIn();
    EXPECT_TRUE(frmBestFacility::Instance()->cmdMoveEvent->isEnabled());
}

TEST_F(BestFacilityWindow, AMoveOfAnEventGoneMeanwhileSaysNothingMoved)
{
    frmBestFacility* w = frmBestFacility::Instance();
    w->Event_Activate();
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 1);
    ASSERT_EQ(w->lstEvents->topLevelItem(0)->text(0).toLongLong(), event);
    // Another user removes the event after the list was read.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM event WHERE EventID=") + QString::number(event));
    // The row still carries the key of the deleted event, so the move starts from outdated data.
    w->lstEvents->topLevelItem(0)->setSelected(true);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The event was not moved."), 1, kIconCaution);
        w->cmdMoveEvent->click();
        ASSERT_EQ(prompter->Seen().size(), 1u);
        // The message must wait until the transaction has ended, or the database would hold it
        // open while the user reads.
        EXPECT_FALSE(prompter->Seen()[0].InsideTransaction);
    }
    ASSERT_EQ(w->lstEvents->topLevelItemCount(), 1) << "the list shows the events as they are";
    EXPECT_EQ(w->lstEvents->topLevelItem(0)->text(2), QStringLiteral("(No events should be moved)"));
    EXPECT_TRUE(LogRows().empty());
    // No event may turn up at the lawn, the place the move was heading for.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE ActLocID=?"), {lawn}), 0);
}

}  // namespace
