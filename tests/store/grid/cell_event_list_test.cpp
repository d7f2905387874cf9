// The list of a grid cell's events for each kind of record, and the window's
// actions on the chosen event under the update right and the department rule.

#include "model/tickets_fixture.h"

#include "grid/CellEventList.h"

namespace {

using namespace TicketsFixture;
using CellEventList::Cell;
using Events::Outcome;

// Fixture with four events in one cell, day 2 and the first period, built so that a search by
// location and one by department find different ones. The camp's own activity-location and paint_
// share the location Field but not the department; golf_ shares the department but stands at Barn.
class CellEventListTest : public TicketTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below read camp_ for its department, event
        // type and periods.
        TicketTest::SetUp();
        Events::RefillPeriodNameCache();
        arts_ = Dept(QStringLiteral("Arts"));
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        const qint64 barn = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Barn")}});
        // A failed ASSERT here ends SetUp at once, and GoogleTest then skips the test body, so no
        // test runs with the ids below still at 0.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp_.ActLoc, {{QStringLiteral("LocID"), field}}));
        // Another activity of the same department at another location, and an
        // Arts activity at the same location.
        golf_ = ActLoc(Act(QStringLiteral("Golf"), camp_.Dept), QStringLiteral("Green"), {{QStringLiteral("LocID"), barn}});
        paint_ = ActLoc(Act(QStringLiteral("Paint"), arts_), QStringLiteral("Easel"), {{QStringLiteral("LocID"), field}});
        range_ = EventOn(2, 1);
        hidden_ = EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
        golf_event_ = Event(golf_, camp_.EType, 2, camp_.Periods[0]);
        paint_event_ = Event(paint_, camp_.EType, 2, camp_.Periods[0]);
        // The id is dropped because no case expects it: if the day were ignored, this event would
        // turn up as an extra id in both activity-location cases.
        EventOn(3, 1);  // another day
    }
    // Collects the event ids in the order Rows gives them. Use it only for kinds that have a list,
    // since value() throws when Rows returns no result.
    QList<qint64> Listed(const Cell& cell)
    {
        QList<qint64> ids;
        const std::vector<CellEventList::Row> rows = CellEventList::Rows(cell).value();
        for (const CellEventList::Row& row : rows) ids << row.EventID;
        return ids;
    }
    // Fixes the day at 2 and the period at the first one, so a test varies only the record and,
    // for an activity-location, whether the whole department is wanted.
    Cell At(qint64 itemType, qint64 recordId, bool allInDept = false)
    {
        return {itemType, recordId, 2, camp_.Periods[0], allInDept};
    }
    qint64 arts_ = 0, golf_ = 0, paint_ = 0;
    qint64 range_ = 0, hidden_ = 0, golf_event_ = 0, paint_event_ = 0;
};

TEST_F(CellEventListTest, EventsOfTheCellForEachKind)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 kim = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp_.Bunks[0]);
    for (const qint64 e : {range_, hidden_}) BunkTicket(e, camp_.Bunks[0]);
    StaffTicket(range_, ann);
    // Ann stands on two events of the same day and period, so the staff case proves that a
    // person's cell can list more than one.
    StaffTicket(golf_event_, ann);
    CamperTicket(range_, kim, true);  // a hidden ticket: not listed
    CamperTicket(hidden_, kim);       // a visible ticket on a hidden event: listed
    CamperTicket(golf_event_, kim);

    // The last two cases ask about the same activity-location and differ only in the flag. Without
    // it paint_event_ comes in through the shared location; with it golf_event_ comes in through
    // the shared department and paint_event_ drops out.
    const struct {
        const char* What;
        Cell Where;
        QList<qint64> Expected;
    } cases[] = {
        {"bunk", At(ItemType::Bunk, camp_.Bunks[0]), {range_, hidden_}},
        {"staff", At(ItemType::Staff, ann), {range_, golf_event_}},
        {"camper", At(ItemType::Camper, kim), {hidden_, golf_event_}},
        {"activity-location: its location, any activity", At(ItemType::ActActLoc, camp_.ActLoc), {range_, hidden_, paint_event_}},
        {"activity-location, all in its department", At(ItemType::ActActLoc, camp_.ActLoc, true), {range_, hidden_, golf_event_}},
    };
    for (const auto& c : cases) {
        QList<qint64> listed = Listed(c.Where);
        // Both sides are sorted, so the table checks which events are listed and not their order.
        // The expected list is copied first because the cases are const.
        std::sort(listed.begin(), listed.end());
        QList<qint64> expected = c.Expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << c.What;
    }

    const std::vector<CellEventList::Row> rows = CellEventList::Rows(At(ItemType::Bunk, camp_.Bunks[0])).value();
    for (const CellEventList::Row& row : rows) {
        const QString plain = Events::EventDescription(row.EventID, 1, false, true);
        // A row's text is the event's description, and only the hidden event gets the suffix "
        // (Hidden)".
        EXPECT_EQ(row.Text, row.EventID == hidden_ ? plain + QStringLiteral(" (Hidden)") : plain);
    }
    // An event is not a kind of record with a cell list: the answer is no result at all, which
    // differs from an empty list.
    EXPECT_FALSE(CellEventList::Rows(At(ItemType::Event, range_)).has_value());
    // The text ends in 0 campers although Kim has a ticket on range_, because that ticket is
    // hidden and is not counted.
    EXPECT_TRUE(CellEventList::EventInfo(range_).endsWith(QStringLiteral("\n0 Campers"))) << CellEventList::EventInfo(range_).toStdString();
}

// Each call names a cell and an event, and the kind of the cell decides which ticket goes: the
// bunk's, the staff member's or the camper's.
TEST_F(CellEventListTest, UnscheduleTakesTheCellsHolderOff)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept1ID"), camp_.Dept}});
    const qint64 kim = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), 0);
    const qint64 next = EventOn(2, 2);
    // Links range_ to the event in the next period, which lets the camper step below show that
    // unscheduling reaches beyond the chosen event.
    Chain(range_, next);
    BunkTicket(range_, camp_.Bunks[0]);
    // The second bunk's ticket must survive: two tickets before, one after, so only the bunk of
    // the cell is taken off.
    BunkTicket(range_, camp_.Bunks[1]);
    StaffTicket(range_, ann);
    CamperTicket(range_, kim);
    CamperTicket(next, kim);

    EXPECT_EQ(CellEventList::Unschedule(At(ItemType::Bunk, camp_.Bunks[0]), range_), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), {range_}), 1);
    EXPECT_EQ(CellEventList::Unschedule(At(ItemType::Staff, ann), range_), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
    EXPECT_EQ(CellEventList::Unschedule(At(ItemType::Camper, kim), range_), Outcome::Done);
    EXPECT_EQ(TicketEvents(kim), std::vector<qint64>{}) << "the camper leaves the continued event too";
    // An activity-location cell has no ticket holder to take off, so the outcome is NothingToDo
    // and not Done.
    EXPECT_EQ(CellEventList::Unschedule(At(ItemType::ActActLoc, camp_.ActLoc), range_), Outcome::NothingToDo);
}

TEST_F(CellEventListTest, ChangesFollowTheUpdateRightAndTheDepartment)
{
    using P = CellEventList::Permission;
    EXPECT_EQ(CellEventList::MayChangeEvent(range_), P::Allowed);
    LogIn(3, true, camp_.Dept);
    EXPECT_EQ(CellEventList::MayChangeEvent(range_), P::Allowed);
    // The Paint activity shares its location with range_ but belongs to Arts, so it is the
    // activity's department that counts here and not the place.
    EXPECT_EQ(CellEventList::MayChangeEvent(paint_event_), P::OutsideDept);
    LogIn(3, false);
    EXPECT_EQ(CellEventList::MayChangeEvent(range_), P::NoUpdateRight);

    // Logs in with the update right again and no department before the changes below, as the login
    // above had taken the right away.
    LogIn(3, true);
    EXPECT_EQ(CellEventList::SetHidden(range_, true), Outcome::Done);
    // Reads the column back from the table, so the test covers the stored value as well as the
    // reported outcome.
    EXPECT_EQ(Count(QStringLiteral("SELECT HiddenEvent FROM event WHERE EventID=?"), {range_}), 1);
    EXPECT_EQ(CellEventList::Delete(range_), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=?"), {range_}), 0);
    EXPECT_EQ(CellEventList::ActLocOf(golf_event_), golf_);
}

}  // namespace
