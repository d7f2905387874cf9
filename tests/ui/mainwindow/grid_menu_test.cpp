// The grid's contextual menu: which commands it offers on a cell, enabled
// and checked, the navigation items, and what each command does to the
// database and the journal. The menu is raised by a real right click on the
// grid canvas and chosen through the menu runner.

#include "mainwindow/GridEditFixture.h"

#include "support/ScriptedOutput.h"

using namespace GridEditTest;

namespace {

// Adds row counts, event column reads and a view of the enabled menu texts to the grid fixture.
// Tests create records in the database, then describe by hand through cells and dayFlags what the
// grid holds, so both sides must be kept in step by each test.
class GridMenu : public GridFixture {
protected:
    // The default condition "1" is true for every row, so a call with the table name alone counts
    // the whole table. Table and condition are joined into the SQL as text; only values go through
    // params.
    qint64 Count(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& params = {})
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params);
    }
    // The column of the event.
    qint64 EventValue(qint64 eventId, const QString& column)
    {
        // The column name is joined into the statement because a placeholder can stand for a value
        // but not for a column name.
        return Scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM event WHERE EventID=?"), {eventId});
    }
    // Keeps the order of the menu and drops separators, so comparing the result with a list checks
    // the order of the enabled entries as well as which ones they are.
    QStringList Enabled() const
    {
        QStringList texts;
        for (const MenuEntry& e : menu)
            if (!e.Separator && e.Enabled) texts << e.Text;
        return texts;
    }
};

// The entries up to the place where "Find" plus the event type is inserted. A "-" stands for a
// separator, and "&&" is how Qt menus write one visible ampersand.
const QStringList kCommands = {QStringLiteral("Edit"),   QStringLiteral("New"),
                               QStringLiteral("Group..."), QStringLiteral("Report"),
                               QStringLiteral("Report Campers Next Period"), QStringLiteral("-"),
                               QStringLiteral("Cut"),    QStringLiteral("Copy"),
                               QStringLiteral("Paste"),  QStringLiteral("Paste && Continue"),
                               QStringLiteral("-"),      QStringLiteral("Find Event")};
// Kept apart from kCommands because a cell with a typed event gets one more entry between the two
// lists. On an empty cell they follow each other directly.
const QStringList kCommandsAfterType = {QStringLiteral("Find Staff"), QStringLiteral("Unschedule"),
                                        QStringLiteral("Schedule with Cabin"), QStringLiteral("Delete"),
                                        QStringLiteral("-"),          QStringLiteral("Hidden"),
                                        QStringLiteral("Continues"),  QStringLiteral("Continue All"),
                                        QStringLiteral("-")};

// ---------------------------------------------------------------- what the menu offers

TEST_F(GridMenu, NoMenuOutsideTheCells)
{
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    EXPECT_FALSE(RightClickAt(QPoint(20, 60)));
    EXPECT_FALSE(RightClickAt(QPoint(200, 5)));
    // The y value is 12 + 3 * 40 + 3 = 135, three pixels beyond three steps of 40 that start at
    // 12.
    EXPECT_FALSE(RightClickAt(QPoint(200, 12 + 3 * 40 + 3)));
    // The control case: the same grid does raise a menu on a cell, so the three refusals above
    // come from the position and not from a grid that never answers.
    EXPECT_TRUE(RightClick(0, 0));
}

TEST_F(GridMenu, EntriesOfAnEmptyCellAndOfAnEvent)
{
    // The third argument is the day and the fourth the period. RightClick names the same cell by
    // day and period index, so this event belongs to cell (1, 0).
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    ASSERT_TRUE(RightClick(2, 0));
    EXPECT_EQ(Texts(), kCommands + kCommandsAfterType);
    // The commands that need an event are still listed on an empty cell, but disabled.
    EXPECT_EQ(Enabled(), (QStringList{QStringLiteral("New"), QStringLiteral("Find Event")}));

    // Maps day and period index to the event shown there. The next click sees the change without
    // another ShowGrid.
    cells = {{{1, 0}, e}};
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_EQ(Texts(), kCommands + QStringList{QStringLiteral("Find Regular")} + kCommandsAfterType +
                           QStringList{QStringLiteral("Go To Archery Range")});
    ASSERT_NE(Entry(QStringLiteral("Find Regular")), nullptr);
    // The tag carries the ID of the event type, while the text carries its name.
    EXPECT_EQ(Entry(QStringLiteral("Find Regular"))->Tag.toLongLong(), camp.EType);
    // Both paste commands are missing because nothing has been cut or copied yet.
    EXPECT_EQ(Enabled(), (QStringList{"Edit", "New", "Group...", "Report", "Report Campers Next Period", "Cut", "Copy",
                                      "Find Event", "Find Regular", "Find Staff", "Unschedule", "Delete", "Hidden",
                                      "Go To Archery Range"}));

    // A person tab: the type's entry and "New" follow the tab and the person kind.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ShowGrid(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_FALSE(Entry(QStringLiteral("Find Regular"))->Enabled);
    EXPECT_TRUE(Entry(QStringLiteral("New"))->Enabled);
    EXPECT_TRUE(Entry(QStringLiteral("Schedule with Cabin"))->Enabled);
    // The last argument is the camper's bunk; 0 means none.
    ShowCamper(Camper(QStringLiteral("Kim"), QStringLiteral("Park"), 0));
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_FALSE(Entry(QStringLiteral("New"))->Enabled);
    EXPECT_TRUE(Entry(QStringLiteral("Unschedule"))->Enabled);

    // Without the update right only the four viewing commands; a hidden event is not checked.
    dayFlags = {{1, {true, false}}};
    Data::UpdatePriv = false;
    // Set directly, so that Paste has something to place and its being disabled below can only
    // come from the missing update right.
    window->CutEventID = e;
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    ASSERT_TRUE(RightClick(1, 0));
    // The Go To entry stays enabled too, since it only changes what is shown.
    EXPECT_EQ(Enabled(), (QStringList{"Edit", "Group...", "Report", "Report Campers Next Period", "Go To Archery Range"}));
    // The first flag of day 1 does mark the event as hidden, yet the check mark is withheld while
    // the update right is missing.
    EXPECT_FALSE(Entry(QStringLiteral("Hidden"))->Checked);

    // With it, after Cut: Paste but not Paste && Continue; the hidden mark shows.
    Data::UpdatePriv = true;
    // The menu is built anew on each click, so the restored right takes effect without drawing the
    // grid again.
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_TRUE(Entry(QStringLiteral("Paste"))->Enabled);
    EXPECT_FALSE(Entry(QStringLiteral("Paste && Continue"))->Enabled);
    EXPECT_TRUE(Entry(QStringLiteral("Hidden"))->Checked);
}

TEST_F(GridMenu, DepartmentRestriction)
{
    const qint64 other = Dept(QStringLiteral("Arts"));
    const qint64 paint = Act(QStringLiteral("Paint"), other);
    const qint64 studio = ActLoc(paint, QStringLiteral("Studio"));
    // Event type 0 leaves the event without a type.
    const qint64 e = Event(studio, 0, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};
    // Keyed by day: the first flag is the hidden mark, the second the continuation mark.
    dayFlags = {{1, {true, false}}};
    // The last argument ties the user to camp.Dept, while the event on the grid belongs to an
    // activity of the other department.
    EventsFixture::LogIn(3, true, camp.Dept);
    ShowGrid(ItemType::ActActLoc, studio);
    ASSERT_TRUE(RightClick(1, 0));
    // The text is streamed into each failure message, because the line number alone would not tell
    // which of the eight entries was wrong.
    for (const char* text : {"New", "Cut", "Copy", "Unschedule", "Delete", "Hidden", "Continues", "Continue All"})
        EXPECT_FALSE(Entry(QString::fromLatin1(text))->Enabled) << text;
    EXPECT_TRUE(Entry(QStringLiteral("Edit"))->Enabled);
    EXPECT_TRUE(Entry(QStringLiteral("Find Staff"))->Enabled);
    // Checked and enabled are separate: the department restriction disables the command but still
    // shows the mark, unlike the missing update right in the test above.
    EXPECT_TRUE(Entry(QStringLiteral("Hidden"))->Checked);

    // The user's own activity-location: New; a person of the department: Schedule with.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(2, 0));
    EXPECT_TRUE(Entry(QStringLiteral("New"))->Enabled);
    // Ann has the department in Dept3ID, not Dept1ID, so this shows that the match is not confined
    // to the first department column.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("Dept3ID"), camp.Dept}});
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Ray"), {{QStringLiteral("Dept1ID"), other}});
    ShowGrid(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(2, 0));
    EXPECT_TRUE(Entry(QStringLiteral("Schedule with Cabin"))->Enabled);
    // The restriction treats the two commands differently on a person tab: Ann may be scheduled
    // with her cabin, but New stays disabled even though she is in the user's department.
    EXPECT_FALSE(Entry(QStringLiteral("New"))->Enabled);
    ShowGrid(ItemType::Staff, bob);
    ASSERT_TRUE(RightClick(2, 0));
    EXPECT_FALSE(Entry(QStringLiteral("Schedule with Cabin"))->Enabled);
}

TEST_F(GridMenu, ContinuationStates)
{
    const qint64 first = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 second = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    const qint64 lone = Event(camp.ActLoc, camp.EType, 2, camp.Periods[2]);
    // The second event is left out of cells on purpose. Continues is still enabled on the first,
    // so the follower does not have to be known to the grid.
    cells = {{{1, 0}, first}, {{2, 2}, lone}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_TRUE(Entry(QStringLiteral("Continues"))->Enabled);
    EXPECT_FALSE(Entry(QStringLiteral("Continues"))->Checked);
    EXPECT_TRUE(Entry(QStringLiteral("Continue All"))->Enabled);

    // Makes the first event continue into the second by way of its ChainEventID. The check mark
    // below comes with the matching second flag in dayFlags.
    Chain(first, second);
    dayFlags = {{1, {false, true}}};
    ASSERT_TRUE(RightClick(1, 0));
    EXPECT_TRUE(Entry(QStringLiteral("Continues"))->Checked);
    // The only two events of that day are now linked, so Continue All has nothing left to join.
    EXPECT_FALSE(Entry(QStringLiteral("Continue All"))->Enabled);

    // This event is alone on day 2 and in the last period, so nothing on that day can follow it.
    ASSERT_TRUE(RightClick(2, 2));
    EXPECT_FALSE(Entry(QStringLiteral("Continues"))->Enabled);
    EXPECT_FALSE(Entry(QStringLiteral("Continue All"))->Enabled);
}

TEST_F(GridMenu, NavigationItems)
{
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    // The ticket for Cabin 2 is made before the one for Cabin 1, so the expected order of the menu
    // cannot come from the order of the tickets.
    BunkTicket(e, camp.Bunks[1]);
    BunkTicket(e, camp.Bunks[0]);
    // With UseNickname set the menu shows the nickname first and the full name in brackets: "Sunny
    // (Ann Lee)".
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"),
                             {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Sunny")},
                              {QStringLiteral("BunkID"), camp.Bunks[0]}});
    // Bob is inactive. He is still offered on the activity-location tab, where he holds a ticket,
    // but not among the staff of the cabin. He also comes before Ann there, which rules out both
    // ticket order and first-name order.
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Adams"),
                             {{QStringLiteral("Active"), 0}, {QStringLiteral("BunkID"), camp.Bunks[0]}});
    // Holds a staff ticket like the other two but has a different person kind, and gets no Go To
    // entry in any of the lists below.
    const qint64 trainee = Person(QStringLiteral("Tia"), QStringLiteral("Cole"), 11, {});
    StaffTicket(e, ann);
    StaffTicket(e, bob);
    StaffTicket(e, trainee);
    // A camper of Cabin 1 who must not appear among the cabin's staff entries.
    Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp.Bunks[0]);
    cells = {{{1, 0}, e}};

    // Gathers what follows "Continue All" as text, equals sign and tag, so that one comparison
    // covers order, label and target. "Continue All" itself is not gathered, because the flag is
    // set in the other branch.
    const auto navigation = [this] {
        QStringList texts;
        bool after = false;
        for (const MenuEntry& m : menu) {
            if (m.Text == QLatin1String("Continue All")) after = true;
            else if (after && !m.Separator) texts << m.Text + QLatin1Char('=') + m.Tag.toString();
        }
        return texts;
    };
    // A Go To tag is a number for the kind of record, a bar and the record's ID. With ID 7 the
    // expected ending would be "=10109|7".
    const QString actLoc = QStringLiteral("=10109|") + QString::number(camp.ActLoc);
    const QString bunk1 = QStringLiteral("=10005|") + QString::number(camp.Bunks[0]);
    const QString bunk2 = QStringLiteral("=10005|") + QString::number(camp.Bunks[1]);

    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(1, 0));
    // Show Staff and Show Campers have empty tags, so their strings end at the equals sign.
    EXPECT_EQ(navigation(), (QStringList{QStringLiteral("Show Staff="), QStringLiteral("Show Campers="),
                                         QStringLiteral("Go To Cabin Cabin 1") + bunk1,
                                         QStringLiteral("Go To Cabin Cabin 2") + bunk2,
                                         QStringLiteral("Go To Bob Adams=10002|") + QString::number(bob),
                                         QStringLiteral("Go To Sunny (Ann Lee)=10002|") + QString::number(ann)}));

    // A bunk: the activity-location, the other bunk, its active staff.
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    ASSERT_TRUE(RightClick(1, 0));
    // Cabin 1 is not offered, as its own tab is the one shown, and the two Show entries are gone
    // as well.
    EXPECT_EQ(navigation(), (QStringList{QStringLiteral("Go To Archery Range") + actLoc,
                                         QStringLiteral("Go To Cabin Cabin 2") + bunk2,
                                         QStringLiteral("Go To Sunny (Ann Lee)=10002|") + QString::number(ann)}));
    // A person: the bunk, then the activity-location; an ampersand of an activity is doubled.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("Name"), QStringLiteral("Arts & Crafts")}}));
    ShowGrid(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(1, 0));
    // The label joins the activity's name with its location's. Without the doubling Qt would take
    // the ampersand as the mark of a shortcut key and not display it.
    EXPECT_EQ(navigation(), (QStringList{QStringLiteral("Go To Cabin Cabin 1") + bunk1,
                                         QStringLiteral("Go To Arts && Crafts Range") + actLoc}));
    // An empty cell of an activity-location: no navigation at all.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(3, 0));
    EXPECT_TRUE(navigation().isEmpty());
}

// ---------------------------------------------------------------- the commands

TEST_F(GridMenu, CutPasteMovesThenCopies)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 next = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    // Day 0 and the last period, the slot just before the event that will be cut. The chain is
    // then before, e, next, with the cut event in the middle, so links on both sides can be
    // checked.
    const qint64 before = Event(camp.ActLoc, camp.EType, 0, camp.Periods[2]);
    BunkTicket(e, camp.Bunks[0]);
    Chain(e, next);
    Chain(before, e);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    // The third argument is the text of the entry to choose. Without it the click only records the
    // menu.
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Cut")));
    EXPECT_EQ(window->CutEventID, e);
    EXPECT_TRUE(GridEditAccess::Status(*window).startsWith(QStringLiteral("Cut Event: ")));

    // Counted after Cut, so the growth checked below belongs to Paste alone.
    const qint64 journal = JournalRows();
    // The grid's contents are supplied by hand; left in place, the event would still appear in the
    // cell it is about to leave.
    cells.clear();
    ASSERT_TRUE(RightClick(4, 2, QStringLiteral("Paste")));
    // Read through the old event ID, which shows that the paste moved the same row instead of
    // making a new one.
    EXPECT_EQ(EventValue(e, QStringLiteral("DayOfCamp")), 4);
    EXPECT_EQ(EventValue(e, QStringLiteral("PeriodID")), camp.Periods[2]);
    // The moved event keeps no link to the day it left, in either direction.
    EXPECT_EQ(EventValue(e, QStringLiteral("ChainEventID")), 0);
    EXPECT_EQ(EventValue(before, QStringLiteral("ChainEventID")), 0);
    EXPECT_GT(JournalRows(), journal);
    // The first paste turns the cut into a copy: the ID passes from CutEventID to CopyEventID.
    // That is why the next paste makes a new event and leaves this one where it is.
    EXPECT_EQ(window->CutEventID, 0);
    EXPECT_EQ(window->CopyEventID, e);
    EXPECT_TRUE(GridEditAccess::Status(*window).isEmpty());

    // Further pastes place copies, with the bunk ticket.
    ASSERT_TRUE(RightClick(5, 1, QStringLiteral("Paste")));
    const qint64 copy = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=5 AND PeriodID=?"),
                               {camp.Periods[1]});
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, e);
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("EventID=?"), {copy}), 1);
    // The source of the copy has not moved from day 4.
    EXPECT_EQ(EventValue(e, QStringLiteral("DayOfCamp")), 4);
}

TEST_F(GridMenu, CopyPasteAndContinue)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    StaffTicket(e, ann);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Copy")));
    EXPECT_EQ(window->CopyEventID, e);

    // Pasted right after it on the same day: the original continues into the copy.
    ASSERT_TRUE(RightClick(1, 1, QStringLiteral("Paste && Continue")));
    // Day and period are enough to find the copy, because nothing else was placed in that slot.
    const qint64 copy = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=1 AND PeriodID=?"),
                               {camp.Periods[1]});
    ASSERT_GT(copy, 0);
    EXPECT_EQ(EventValue(e, QStringLiteral("ChainEventID")), copy);
    EXPECT_EQ(Count(QStringLiteral("stkt"), QStringLiteral("EventID=? AND StaffID=?"), {copy, ann}), 1);
    // Unlike the cut ID, the copied one survives the paste, so the same event can be pasted again
    // below.
    EXPECT_EQ(window->CopyEventID, e);

    // Pasted into the first period of the next day: no link reaches across the night.
    const qint64 lastOfDay = Event(camp.ActLoc, camp.EType, 2, camp.Periods[2]);
    ASSERT_TRUE(RightClick(3, 0, QStringLiteral("Paste && Continue")));
    EXPECT_EQ(EventValue(lastOfDay, QStringLiteral("ChainEventID")), 0);
    // Only the link is left out; the paste itself still makes its event.
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=3")), 1);
}

TEST_F(GridMenu, HiddenContinuesContinueAllDelete)
{
    ScopedPrompter prompter;
    const qint64 a = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    // Not entered in cells, yet Continues on the second event links to it.
    const qint64 c = Event(camp.ActLoc, camp.EType, 1, camp.Periods[2]);
    cells = {{{1, 0}, a}, {{1, 1}, b}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);

    qint64 journal = JournalRows();
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Hidden")));
    EXPECT_EQ(EventValue(a, QStringLiteral("HiddenEvent")), 1);
    EXPECT_GT(JournalRows(), journal);
    // The fixture does not read the stored mark back into dayFlags. It is set by hand to match the
    // first click, so that the second click finds a hidden event and turns the mark off.
    dayFlags = {{1, {true, false}}};
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Hidden")));
    EXPECT_EQ(EventValue(a, QStringLiteral("HiddenEvent")), 0);
    dayFlags.clear();

    ASSERT_TRUE(RightClick(1, 1, QStringLiteral("Continues")));
    EXPECT_EQ(EventValue(b, QStringLiteral("ChainEventID")), c);
    // Same step as for Hidden: the flag must show the link just made, so that choosing Continues
    // again removes it.
    dayFlags = {{1, {false, true}}};
    ASSERT_TRUE(RightClick(1, 1, QStringLiteral("Continues")));
    EXPECT_EQ(EventValue(b, QStringLiteral("ChainEventID")), 0);
    dayFlags.clear();

    // Taken just before the command, so the difference below counts its drawings alone.
    const qint64 drawings = window->GridDrawings();
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Continue All")));
    EXPECT_EQ(EventValue(a, QStringLiteral("ChainEventID")), b);
    EXPECT_EQ(EventValue(b, QStringLiteral("ChainEventID")), c);
    // Two links were written but the grid was drawn once, not once per link.
    EXPECT_EQ(window->GridDrawings(), drawings + 1);

    journal = JournalRows();
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Delete")));
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("EventID=?"), {a}), 0);
    EXPECT_GT(JournalRows(), journal);
}

TEST_F(GridMenu, UnscheduleAndScheduleWithBunk)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 next = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    Chain(e, next);
    // Two cabins share the event, so the test can tell the removal of one ticket from the removal
    // of all of them.
    BunkTicket(e, camp.Bunks[0]);
    BunkTicket(e, camp.Bunks[1]);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), camp.Bunks[0]}});
    const qint64 kid = Camper(QStringLiteral("Kim"), QStringLiteral("Park"), camp.Bunks[0]);
    StaffTicket(e, ann);
    CamperTicket(e, kid);
    // The camper is on both linked events, while Ann is only on the first.
    CamperTicket(next, kid);
    cells = {{{1, 0}, e}};

    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Unschedule")));
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("EventID=?"), {e}), 1);
    // What Unschedule removes follows the tab: here the ticket of the cabin shown, leaving the
    // other cabin on the event.
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("EventID=? AND BunkID=?"), {e, camp.Bunks[1]}), 1);

    ShowGrid(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Unschedule")));
    EXPECT_EQ(Count(QStringLiteral("stkt"), QStringLiteral("StaffID=?"), {ann}), 0);

    // A camper leaves the event and the event it continues into.
    ShowCamper(kid);
    const qint64 journal = JournalRows();
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Unschedule")));
    EXPECT_EQ(Count(QStringLiteral("ctkt"), QStringLiteral("CamperStaffID=?"), {kid}), 0);
    // At least two rows, because two tickets were removed, one on each of the linked events.
    EXPECT_GE(JournalRows(), journal + 2);

    // Schedule with the bunk: the bunk's events of the cell, not the sign-up ones.
    const qint64 signup = EType(QStringLiteral("Signup"), {{QStringLiteral("CamperSignup"), 1}});
    // Shares its cell and its cabin with the ordinary event, so the CamperSignup mark of its type
    // is what keeps Ann off it.
    const qint64 s = Event(camp.ActLoc, signup, 1, camp.Periods[0]);
    BunkTicket(s, camp.Bunks[0]);
    // Unschedule took this ticket away at the start of the test. Without it Cabin 1 would have no
    // ordinary event in the cell for Ann to join.
    BunkTicket(e, camp.Bunks[0]);
    ShowGrid(ItemType::Staff, ann);
    // The slider gives the level of the new staff ticket, so a value of 3 must turn up in the row
    // read below.
    window->slLevel->setValue(3);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Schedule with Cabin")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Level FROM stkt WHERE EventID=? AND StaffID=?"), {e, ann}), 3);
    EXPECT_EQ(Count(QStringLiteral("stkt"), QStringLiteral("EventID=?"), {s}), 0);

    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Ray"));
    ShowGrid(ItemType::Staff, bob);
    // The message has to be announced before the click, since it appears while the command runs.
    prompter->Expect(QStringLiteral("Bob Ray is not in a Cabin"), 1, kIconStop);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Schedule with Cabin")));
}

TEST_F(GridMenu, NewEvents)
{
    ScopedPrompter prompter;
    // On an activity-location tab: an event without tickets, at once.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(RightClick(2, 1, QStringLiteral("New")));
    const qint64 made = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=2 AND PeriodID=?"),
                               {camp.Periods[1]});
    ASSERT_GT(made, 0);
    EXPECT_EQ(EventValue(made, QStringLiteral("ActLocID")), camp.ActLoc);
    EXPECT_EQ(EventValue(made, QStringLiteral("ActID")), camp.Act);
    // Counts both whole tables, which works because no ticket has been made so far in this test.
    EXPECT_EQ(Count(QStringLiteral("btkt")) + Count(QStringLiteral("stkt")), 0);

    // On a bunk tab: the picked activity-location; the bunk goes on the new event.
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    // Sets the answer of the picker ahead of the command that opens it; it is set again before
    // each later command that asks.
    Pick({camp.ActLoc});
    ASSERT_TRUE(RightClick(3, 1, QStringLiteral("New")));
    const qint64 bunkEvent = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=3"));
    ASSERT_GT(bunkEvent, 0);
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("EventID=? AND BunkID=?"), {bunkEvent, camp.Bunks[0]}), 1);

    // Where the activity-location already has an event: the join window.
    Pick({camp.ActLoc});
    // The same cell as before. The activity-location now has an event there, so New hands over to
    // the join window and the day still has one event.
    ASSERT_TRUE(RightClick(3, 1, QStringLiteral("New")));
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].ActLocID, camp.ActLoc);
    EXPECT_EQ(joins[0].ActID, camp.Act);
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=3")), 1);

    // A staff member goes on the new event at level 1.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ShowGrid(ItemType::Staff, ann);
    Pick({camp.ActLoc});
    ASSERT_TRUE(RightClick(4, 0, QStringLiteral("New")));
    // Ann's ticket is the only one she has, so her ID alone finds it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Level FROM stkt WHERE StaffID=?"), {ann}), 1);
}

TEST_F(GridMenu, FindEventAndFindType)
{
    ScopedPrompter prompter;
    const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")},
                                              {QStringLiteral("MultipleEvents"), 1}});
    const qint64 other = Dept(QStringLiteral("Arts"));
    const qint64 paint = Act(QStringLiteral("Paint"), other);
    const qint64 studio = ActLoc(paint, QStringLiteral("Studio"),
                                 {{QStringLiteral("LocID"), field}, {QStringLiteral("Findable"), 1}});
    // Both activity-locations are made findable and put in locations that take several events at
    // once.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                                   {{QStringLiteral("LocID"), Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Range")},
                                                                                   {QStringLiteral("MultipleEvents"), 1}})},
                                    {QStringLiteral("Findable"), 1}}));
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};

    // A bunk finds a free activity-location: a new event with the bunk.
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Pick({studio});
    ASSERT_TRUE(RightClick(2, 2, QStringLiteral("Find Event")));
    // Found by day and activity-location, as the other event of this test is on day 1.
    const qint64 found = Scalar(QStringLiteral("SELECT EventID FROM event WHERE DayOfCamp=2 AND ActLocID=?"), {studio});
    ASSERT_GT(found, 0);
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("EventID=? AND BunkID=?"), {found, camp.Bunks[0]}), 1);

    // A person: the join window in its finding mode, with the department box.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ShowGrid(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Event")));
    ASSERT_EQ(joins.size(), 1u);
    // Here the window is given the person's ID as its record, with FindEvent as the kind.
    EXPECT_EQ(joins[0].ItemType, ItemType::FindEvent);
    EXPECT_EQ(joins[0].RecordID, ann);
    EXPECT_TRUE(joins[0].ShowInDept);

    // The event's type: one event of it per chosen activity-location, no tickets.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    Pick({camp.ActLoc, studio});
    prompter->Expect(QStringLiteral("Created 2 Events"), 1, kIconNote);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Regular")));
    // One event was there from the start and two were added, which makes 3. One of the new ones is
    // at the activity-location that already had an event in this period.
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=1 AND PeriodID=? AND ETypeID=?"),
                    {camp.Periods[0], camp.EType}),
              3);

    // Restricted to a department: activity-locations of others are left out.
    EventsFixture::LogIn(3, true, camp.Dept);
    Pick({camp.ActLoc, studio});
    // Two were picked, but the studio belongs to the other department, so one event is made. Only
    // the beginning of the message is compared.
    prompter->ExpectPrefix(QStringLiteral("Created 1 Event"), 1, kIconNote);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Regular")));
    // Still the one event made before the restriction.
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=1 AND ActLocID=?"), {studio}), 1);
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Pick({studio});
    // Find Regular passes over a foreign activity-location without a word about it being refused,
    // whereas Find Event on a cabin tab stops with this message and makes nothing.
    prompter->Expect(QStringLiteral("That activity-location is not in your department"), 1, kIconStop);
    ASSERT_TRUE(RightClick(4, 2, QStringLiteral("Find Event")));
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=4")), 0);
}

TEST_F(GridMenu, FindEventListsWhatIsFreeAtTheCellOfItsOwnWindow)
{
    ScopedPrompter prompter;
    // No MultipleEvents here, unlike the locations in the test above, so one event is enough to
    // make the studio busy.
    const qint64 shed = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Shed")}});
    const qint64 studio = ActLoc(camp.Act, QStringLiteral("Studio"),
                                 {{QStringLiteral("LocID"), shed}, {QStringLiteral("Findable"), 1}});
    // The studio is taken on day 2 and free on day 3.
    Event(studio, camp.EType, 2, camp.Periods[0]);
    frmMain* first = window;
    // Points the first window at day 3, where the studio is free. If the search took its cell from
    // this window, the studio would be offered for day 2 and get a second event there.
    first->GridDayOfCamp = 3;
    first->GridPeriodID = camp.Periods[0];

    // A further window's command asks for its own cell (day 2), where the studio is not free.
    window = frmMain::NewWindow();
    window->Grid->resize(800, 400);
    ShowGrid(ItemType::Bunk, camp.Bunks[0]);
    Pick({studio});
    ASSERT_TRUE(RightClick(2, 0, QStringLiteral("Find Event")));
    // The one event is the one made at the start. The picker's answer names the studio, but it is
    // not among what is free, so the command ends without an event or a ticket.
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=2 AND ActLocID=?"), {studio}), 1)
        << "no second event at the busy studio";
    EXPECT_EQ(Count(QStringLiteral("btkt"), QStringLiteral("BunkID=?"), {camp.Bunks[0]}), 0);

    // Where it is free, the same command makes the event.
    Pick({studio});
    ASSERT_TRUE(RightClick(3, 0, QStringLiteral("Find Event")));
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("DayOfCamp=3 AND ActLocID=?"), {studio}), 1);
    delete window;
    // The member must point to a live window again before the fixture goes on using it.
    window = first;
}

TEST_F(GridMenu, WindowsAndNavigation)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Ray"));
    StaffTicket(e, ann);
    StaffTicket(e, bob);
    BunkTicket(e, camp.Bunks[1]);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);

    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Edit")));
    EXPECT_EQ(edited, std::vector<qint64>{e});
    prompter->Expect(QStringLiteral("This event is not in a group."), 1, kIconStop);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Group...")));
    // Windows still to come say so.
    prompter->Expect(QStringLiteral("This is not available yet."));
    // No opener is registered for this window yet, which is what brings up the message. The same
    // command succeeds below once one is set.
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Staff")));
    std::vector<std::pair<WindowId, qint64>> opened;
    // Inside the loop the name window means the loop variable and hides the fixture's member. The
    // lambda copies it, since each opener must keep its own value after the loop has moved on,
    // while opened is shared by reference.
    for (WindowId window : {WindowId::EventReport, WindowId::FindStaff})
        Windows::SetOpener(window, [&opened, window](QWidget*, qint64 id) {
            opened.push_back({window, id});
            return true;
        });
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Report")));
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Find Staff")));
    // Both openers receive the ID of the event in the cell, in the order the commands were chosen.
    EXPECT_EQ(opened, (std::vector<std::pair<WindowId, qint64>>{{WindowId::EventReport, e}, {WindowId::FindStaff, e}}));
    // The campers' next-period printout runs on the output chosen.
    {
        ScopedOutput output;
        // Sent to a text file so that the printed text can be read back; the target is set to the
        // screen again at the end of the block.
        Data::PrintTo = orvo::kTextFile;
        Data::PrintPriv = true;
        ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Report Campers Next Period")));
        EXPECT_TRUE(output->FileText().startsWith(QStringLiteral("Campers' Schedule for "))) << output->FileText().toStdString();
        Data::PrintTo = orvo::kScreen;
    }

    // Show Staff opens a tab per person (reusing an open one), the last current.
    window->FindTab(ItemType::Staff, ann);
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Show Staff")));
    // Ann's tab was already open and Bob's was added, so there are 2 tabs and not 3.
    EXPECT_EQ(GridEditAccess::TabCount(*window), 2);
    ASSERT_NE(GridEditAccess::CurrentTab(*window), nullptr);
    EXPECT_EQ(GridEditAccess::CurrentTab(*window)->RecordType(), ItemType::Staff);

    // Go To a bunk: its tab becomes current and the grid shows it.
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    // Show Staff left a staff tab current, so the activity-location is shown again first: Cabin 2
    // is offered because it has a ticket on this event.
    ASSERT_TRUE(RightClick(1, 0, QStringLiteral("Go To Cabin Cabin 2")));
    ASSERT_NE(GridEditAccess::CurrentTab(*window), nullptr);
    EXPECT_EQ(GridEditAccess::CurrentTab(*window)->RecordID(), camp.Bunks[1]);
    EXPECT_EQ(GridEditAccess::ItemType(*window), ItemType::Bunk);
    EXPECT_EQ(GridEditAccess::RecordID(*window), camp.Bunks[1]);
}

TEST_F(GridMenu, CommandOfAnEarlierDrawingDoesNothing)
{
    ScopedPrompter prompter;
    const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    cells = {{{1, 0}, e}};
    ShowGrid(ItemType::ActActLoc, camp.ActLoc);
    // RightClick is not used in this test, so the layout is done here before a cell's position is
    // asked for.
    Lay();
    // The grid is drawn again while the menu is open: the command is dropped.
    Controls::SetMenuRunner([&](QMenu& m, const QPoint&) -> QAction* {
        // The drawing must happen before the action is returned, so that the menu belongs to an
        // earlier drawing by the time its command is carried out.
        GridEditAccess::Redrawn(*window);
        for (QAction* a : m.actions())
            if (a->text() == QLatin1String("Delete")) return a;
        return nullptr;
    });
    const QPoint at = CellPoint(1, 0);
    MouseClick(window->Grid, Qt::RightButton, at);
    // Takes the position twice, relative to the grid and on the screen, and both must mean the
    // same point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->Grid->mapToGlobal(at));
    // sendEvent returns only after the event has been handled, so the menu has run and its choice
    // has been dealt with before the count below.
    QApplication::sendEvent(window->Grid, &event);
    // Delete was chosen, yet the event is still there.
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("EventID=?"), {e}), 1);
}

}  // namespace
