// Clicks on the schedule grid: which positions are cells, quick scheduling
// and unscheduling of a staff member, and what an ordinary click opens for a
// bunk, a staff member and a camper. Every click is a real mouse press on the
// grid canvas at the cell's position.

#include "mainwindow/GridEditFixture.h"

using namespace GridEditTest;

namespace {

class GridClick : public GridFixture {};

// ---------------------------------------------------------------- which presses land on a cell

struct MapCase {
    const char* Name;
    QPoint At;          // canvas position
    qint64 Col1Day;     // first drawn day
    qint64 LastColDay;  // last drawn day
    bool Valid;
    qint64 Day, Row;    // the cell when valid
};

TEST_F(GridClick, OnlyDrawnCellsOfCampDaysAreCells)
{
    const qint64 e = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 lastDay = Data::MaxDay;  // 55
    const MapCase cases[] = {
        {"a cell", QPoint(35 + 2 * 95 + 10, 12 + 40 + 10), 0, 6, true, 2, 1},
        {"the column border belongs to the right", QPoint(35 + 2 * 95, 12 + 40 + 1), 0, 6, true, 2, 1},
        {"the margin's edge", QPoint(35, 60), 0, 6, false, 0, 0},
        {"the heading band", QPoint(200, 12), 0, 6, false, 0, 0},
        {"below the last row", QPoint(200, 12 + 3 * 40 + 5), 0, 6, false, 0, 0},
        {"right of the last drawn column", QPoint(35 + 7 * 95 + 5, 60), 0, 6, false, 0, 0},
        {"a drawn column past the last day of camp", QPoint(35 + 3 * 95 + 5, 60), lastDay - 2, lastDay + 4, false, 0,
         0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowGrid(ItemType::Bunk, camp.Bunks[0]);
        cells = {{{2, 1}, e}};
        Lay();
        GridEditAccess::Frame(*window, c.Col1Day, c.LastColDay, rows);
        GridEditAccess::Cell(*window, 2, 1, e);
        edited.clear();
        MouseClick(window->Grid, Qt::LeftButton, c.At);
        EXPECT_EQ(GridEditAccess::Valid(*window), c.Valid);
        if (c.Valid) {
            EXPECT_EQ(window->GridDayOfCamp, c.Day);
            EXPECT_EQ(GridEditAccess::Row(*window), c.Row);
            EXPECT_EQ(window->GridPeriodID, rows[size_t(c.Row)]);
            EXPECT_EQ(edited, std::vector<qint64>{e});
        } else {
            EXPECT_TRUE(edited.empty());
        }
    }
}

TEST_F(GridClick, NoCellWithoutUserOrRecordOrDrawing)
{
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);

    Data::CurrentUserID = 0;
    Click(1, 0);
    EXPECT_FALSE(GridEditAccess::Valid(*window));
    Data::CurrentUserID = 3;

    ShowGrid(ItemType::Bunk, 0);
    Click(1, 0);
    EXPECT_FALSE(GridEditAccess::Valid(*window));

    // Before any drawing there are no rows: zero row height divides nothing.
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Lay();
    frmMain::GridRowHeight = 0;
    MouseClick(window->Grid, Qt::LeftButton, QPoint(200, 60));
    EXPECT_FALSE(GridEditAccess::Valid(*window));
    EXPECT_TRUE(edited.empty());
}

TEST_F(GridClick, ContextualClickMapsTheCellButSchedulesNothing)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ShowGrid(ItemType::Staff, ann);
    GridEditAccess::Quick(*window, true, camp.ActLoc);
    const qint64 eventsBefore = Scalar(QStringLiteral("SELECT COUNT(*) FROM event"));
    Lay();
    MouseClick(window->Grid, Qt::RightButton, CellPoint(3, 2));
    EXPECT_TRUE(GridEditAccess::Valid(*window));
    EXPECT_EQ(window->GridDayOfCamp, 3);
    EXPECT_EQ(window->GridPeriodID, camp.Periods[2]);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM event")), eventsBefore);
}

// ---------------------------------------------------------------- quick mode

TEST_F(GridClick, QuickModeIntoAnActivityLocation)
{
    ScopedPrompter prompter;
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ShowGrid(ItemType::Staff, ann);
    GridEditAccess::Quick(*window, true, camp.ActLoc);
    window->slLevel->setValue(2);

    // An empty cell: a new event at the activity-location, the person on it.
    const qint64 journal = JournalRows();
    const qint64 drawings = window->GridDrawings();
    Click(1, 0);
    const qint64 created = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=1 AND PeriodID=?"),
                                  {camp.Periods[0]});
    ASSERT_GT(created, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {created}), camp.ActLoc);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ActID FROM event WHERE EventID=?"), {created}), camp.Act);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Level FROM stkt WHERE EventID=? AND StaffID=?"), {created, ann}), 2);
    EXPECT_GT(JournalRows(), journal);
    EXPECT_EQ(window->GridDrawings(), drawings + 1);

    // A hidden event of the activity-location does not count: a new one is made.
    const qint64 hidden = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    Click(2, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM event WHERE DayOfCamp=2 AND PeriodID=?"), {camp.Periods[0]}),
              2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=?"), {hidden}), 0);

    // One event there: the person joins it.
    const qint64 one = Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]);
    Click(3, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=?"), {one, ann}), 1);

    // Two: the join window opens for them, nothing is added yet.
    Event(camp.ActLoc, camp.EType, 4, camp.Periods[1]);
    Event(camp.ActLoc, camp.EType, 4, camp.Periods[1]);
    const qint64 tickets = Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt"));
    Click(4, 1);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].ItemType, ItemType::Staff);
    EXPECT_EQ(joins[0].RecordID, ann);
    EXPECT_EQ(joins[0].ActLocID, camp.ActLoc);
    EXPECT_EQ(joins[0].DayOfCamp, 4);
    EXPECT_EQ(joins[0].PeriodID, camp.Periods[1]);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt")), tickets);
}

TEST_F(GridClick, QuickModeWithTheBunk)
{
    ScopedPrompter prompter;
    const qint64 signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), camp.Bunks[0]}});
    const qint64 ordinary = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1], {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 signupEvent = Event(camp.ActLoc, signup, 1, camp.Periods[1]);
    const qint64 otherBunk = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    BunkTicket(ordinary, camp.Bunks[0]);
    BunkTicket(signupEvent, camp.Bunks[0]);
    BunkTicket(otherBunk, camp.Bunks[1]);
    ShowGrid(ItemType::Staff, ann);
    GridEditAccess::Quick(*window, true, -1);
    Click(1, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=?"), {ordinary, ann}), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {ann}), 1);

    // Someone without a bunk is told so; nothing is redrawn.
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Ray"));
    ShowGrid(ItemType::Staff, bob);
    prompter->Expect(QStringLiteral("Bob Ray is not in a Cabin"), 1, kIconStop);
    const qint64 drawings = window->GridDrawings();
    Click(1, 1);
    EXPECT_EQ(window->GridDrawings(), drawings);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {bob}), 0);
}

TEST_F(GridClick, QuickUnscheduling)
{
    ScopedPrompter prompter;
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 e = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    StaffTicket(e, ann);
    StaffTicket(e, ann);
    ShowGrid(ItemType::Staff, ann);
    GridEditAccess::Quick(*window, true, -2);

    // A cell of several events: nothing matches, the grid is redrawn.
    cells = {{{2, 0}, -2}};
    qint64 drawings = window->GridDrawings();
    Click(2, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {ann}), 2);
    EXPECT_EQ(window->GridDrawings(), drawings + 1);

    // The one event: only the first of two tickets goes, journalled.
    cells = {{{2, 0}, e}};
    const qint64 journal = JournalRows();
    Click(2, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {ann}), 1);
    EXPECT_EQ(JournalRows(), journal + 1);
}

TEST_F(GridClick, QuickModeNeedsUpdateRightAndStaffShown)
{
    ScopedPrompter prompter;
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::Staff, ann);
    GridEditAccess::Quick(*window, true, camp.ActLoc);
    Data::UpdatePriv = false;
    Click(1, 0);
    // An ordinary click: the event opens, nobody is scheduled.
    EXPECT_EQ(edited, std::vector<qint64>{e});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stkt")), 0);
}

// ---------------------------------------------------------------- the ordinary click

TEST_F(GridClick, OrdinaryClickOpensTheCell)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}, {{2, 0}, -3}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    window->chAllDept->setChecked(true);
    Data::UpdatePriv = false;
    Click(1, 0);
    EXPECT_EQ(edited, std::vector<qint64>{e});
    Click(2, 0);
    ASSERT_EQ(multiple.size(), 1u);
    EXPECT_EQ(multiple[0], (std::vector<qint64>{ItemType::ActActLoc, camp.ActLoc, 2, camp.Periods[0], 1}));

    // Several events on a camper's grid list them for the camper, without the department flag.
    const qint64 kid = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp.Bunks[0]);
    ShowCamper(kid);
    Click(2, 0);
    ASSERT_EQ(multiple.size(), 2u);
    EXPECT_EQ(multiple[1], (std::vector<qint64>{ItemType::Camper, kid, 2, camp.Periods[0], 0}));
    // An empty cell of a person: nothing.
    Click(3, 0);
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_TRUE(joins.empty());
}

// A double-click as the application delivers it: press, release, double-click
// (the second press), release.
void DoubleClick(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    const Qt::MouseButton left = Qt::LeftButton;
    MouseClick(widget, left, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, local, local, global, left, left, Qt::NoModifier);
    QApplication::sendEvent(widget, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, left, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST_F(GridClick, DoubleClickOpensTheEventOnce)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    Data::UpdatePriv = false;
    Lay();
    DoubleClick(window->Grid, CellPoint(1, 0));
    EXPECT_EQ(edited, std::vector<qint64>{e});
    EXPECT_TRUE(multiple.empty());
    // The press still maps the cell, and the grid takes the next click as usual.
    EXPECT_EQ(window->GridDayOfCamp, 1);

    // Opening the event again on purpose, with a later click, opens it again.
    Click(1, 0);
    EXPECT_EQ(edited, (std::vector<qint64>{e, e}));
}

TEST_F(GridClick, EmptyBunkCellJoinsAnActivity)
{
    ScopedPrompter prompter;
    const qint64 swim = Act(QStringLiteral("Swim"), camp.Dept);
    const qint64 pool = ActLoc(swim, QStringLiteral("Pool"));
    Event(pool, camp.EType, 1, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}});
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);

    // Only a hidden event of the activity: told so, nothing opens.
    Pick({swim});
    prompter->Expect(QStringLiteral("No Swim events found"), 1, kIconNote);
    Click(1, 2);
    EXPECT_TRUE(joins.empty());

    Event(pool, camp.EType, 1, camp.Periods[2]);
    Pick({swim});
    Click(1, 2);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].ItemType, ItemType::Bunk);
    EXPECT_EQ(joins[0].RecordID, camp.Bunks[0]);
    EXPECT_EQ(joins[0].ActID, swim);
    EXPECT_EQ(joins[0].DayOfCamp, 1);
    EXPECT_EQ(joins[0].PeriodID, camp.Periods[2]);

    // Cancelled picker, or no update right: nothing.
    frmSelect::SetPickScript([](frmSelect& s) { s.cmdCancel_Action(); });
    Click(1, 2);
    Data::UpdatePriv = false;
    Click(1, 2);
    EXPECT_EQ(joins.size(), 1u);
}

TEST_F(GridClick, CamperSignupChoice)
{
    ScopedPrompter prompter;
    const qint64 parent = EType(QStringLiteral("Elective"), {{QStringLiteral("Description"), QStringLiteral("Electives")}});
    const qint64 child = EType(QStringLiteral("Elec"), {{QStringLiteral("ParentETypeID"), parent}});
    const qint64 other = EType(QStringLiteral("Other"));
    const qint64 kid = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp.Bunks[0]);
    // The bunk's event of the period carries the parent type.
    const qint64 bunkEvent = Event(camp.ActLoc, parent, 1, camp.Periods[1]);
    BunkTicket(bunkEvent, camp.Bunks[0]);
    const qint64 offered = Event(camp.ActLoc, child, 1, camp.Periods[1], {{QStringLiteral("MaxCampers"), 1}});
    const qint64 withBunk = Event(camp.ActLoc, child, 1, camp.Periods[1]);
    BunkTicket(withBunk, camp.Bunks[1]);
    Event(camp.ActLoc, other, 1, camp.Periods[1]);
    const qint64 ticket = CamperTicket(bunkEvent, kid);
    CamperTicket(offered, Camper(QStringLiteral("Lou"), QStringLiteral("Wu"), camp.Bunks[1]));
    Make(ItemType::Request, {{QStringLiteral("EventID"), offered}, {QStringLiteral("CamperStaffID"), kid},
                             {QStringLiteral("Choice"), 1}});
    ShowCamper(kid);
    cells = {{{1, 1}, bunkEvent}};
    Click(1, 1);
    ASSERT_EQ(signups.size(), 1u);
    const GridEdit::SignupChoice& choice = signups[0];
    EXPECT_TRUE(choice.Caption.startsWith(QStringLiteral("Electives   ")));
    ASSERT_EQ(choice.Events.size(), 1u);
    EXPECT_EQ(choice.Events[0].EventID, offered);
    EXPECT_EQ(choice.Events[0].Name, QStringLiteral("ArcheryElec Range"));
    EXPECT_EQ(choice.Events[0].Count, QStringLiteral("1/1"));
    EXPECT_FALSE(choice.Events[0].HasRoom);
    EXPECT_EQ(choice.CamperStaffID, kid);
    EXPECT_EQ(choice.CtktToDelete, ticket);
    ASSERT_EQ(choice.Requests.size(), 1u);
    EXPECT_EQ(choice.Requests[0].EventID, offered);
    EXPECT_EQ(edited.size(), 0u);

    // Two visible tickets on the clicked event: none is replaced.
    CamperTicket(bunkEvent, kid);
    Click(1, 1);
    ASSERT_EQ(signups.size(), 2u);
    EXPECT_EQ(signups[1].CtktToDelete, 0);

    // Another camper whose period has no sign-up events: the message, and
    // the dialog does not open with the earlier camper.
    const qint64 lou = Camper(QStringLiteral("Zed"), QStringLiteral("Ox"), camp.Bunks[1]);
    const qint64 plain = Event(camp.ActLoc, other, 2, camp.Periods[0]);
    BunkTicket(plain, camp.Bunks[1]);
    ShowCamper(lou);
    cells = {{{2, 0}, plain}};
    prompter->Expect(QStringLiteral("No events found"), 1, kIconCaution);
    Click(2, 0);
    EXPECT_EQ(signups.size(), 2u);

    // A bunk without an event in the period: the bunk message only.
    cells = {{{3, 0}, plain}};
    prompter->Expect(QStringLiteral("Cabin does not have a signup event in this Period"), 1, kIconCaution);
    Click(3, 0);
    EXPECT_EQ(signups.size(), 2u);
}

}  // namespace
