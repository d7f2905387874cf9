// Following the mouse over the grid: the hover countdown of timGrid, the
// redraw on scrolling, and the pointer on entering and leaving the grid.

#include "mainwindow/GridPaintTestAccess.h"
#include "mainwindow/MainWindowTestSupport.h"

#include "data/ItemTypes.h"
#include "model/EventTexts.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "ui/controls/MainControls.h"

#include <QTimer>

namespace {

using MainWindowTest::MainWindowFixture;
using MainWindowTest::Spin;
using MainWindowTest::SpinUntil;

class GridHoverTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = Make();
        window->timGrid->setInterval(60);
        QObject::connect(window->timGrid, &QTimer::timeout, window, [this] { ++firings; });
    }
    frmMain* window = nullptr;
    int firings = 0;
};

TEST_F(GridHoverTest, DetailsComeOnceAfterTheMouseRests)
{
    EXPECT_FALSE(window->timGrid->isActive()) << "nothing counts down before the mouse moves";
    window->Grid_MouseMove(window->Grid, 40, 50);
    EXPECT_TRUE(window->timGrid->isActive());
    ASSERT_TRUE(SpinUntil([&] { return firings == 1; }, 2000));
    EXPECT_FALSE(window->timGrid->isActive()) << "switched off after the details";
    Spin(200);
    EXPECT_EQ(firings, 1) << "a resting mouse shows the details once";

    // The next movement arms the countdown again.
    window->Grid_MouseMove(window->Grid, 41, 50);
    ASSERT_TRUE(SpinUntil([&] { return firings == 2; }, 2000));
}

TEST_F(GridHoverTest, AMovingMouseShowsNothing)
{
    // Each movement starts the countdown afresh, so a mouse that keeps moving
    // never lets it run out (checked by the time left, not by the clock, so a
    // busy machine cannot make it fire between two movements).
    window->timGrid->setInterval(1000);
    for (int i = 0; i < 12; ++i) {
        window->Grid_MouseMove(window->Grid, 40 + i, 50);
        EXPECT_GT(window->timGrid->remainingTime(), 900) << "movement " << i;
        Spin(5);
    }
    EXPECT_EQ(firings, 0);
    ASSERT_TRUE(SpinUntil([&] { return firings == 1; }, 3000));
}

TEST_F(GridHoverTest, ScrollingRedrawsWithoutArmingTheHover)
{
    window->scrGrid->setMaximum(10);
    const qint64 before = window->GridDrawings();
    window->scrGrid->setValue(3);
    EXPECT_EQ(window->GridDrawings(), before + 1);
    EXPECT_FALSE(window->timGrid->isActive());

    // While a statement runs, the redraw waits.
    Data::Busy = true;
    window->scrGrid->setValue(4);
    EXPECT_EQ(window->GridDrawings(), before + 1);
    Data::Busy = false;
}

struct CursorCase {
    const char* name;
    bool quick;
    qint64 itemType;
    bool camper;
    bool locked;
    // The pointer after entering the grid (Qt::ArrowCursor: no override).
    Qt::CursorShape afterEnter;
    // After leaving it again.
    Qt::CursorShape afterExit;
};

class GridCursor : public GridHoverTest, public ::testing::WithParamInterface<CursorCase> {};

Qt::CursorShape CurrentCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST_P(GridCursor, PointerOnEnterAndExit)
{
    const CursorCase c = GetParam();
    GridPaintTestAccess a{*window};
    a.QuickMode() = c.quick;
    a.ItemType() = c.itemType;
    window->radCamper[c.camper ? 1 : 0]->setChecked(true);
    // A wait cursor is up (a tab being dragged, or work under way).
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Globals::CursorLocked = c.locked;
    window->Grid_MouseEnter(window->Grid);
    EXPECT_EQ(CurrentCursor(), c.afterEnter) << c.name;
    window->Grid_MouseExit(window->Grid);
    EXPECT_EQ(CurrentCursor(), c.afterExit) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridCursor,
    ::testing::Values(
        CursorCase{"QuickStaff", true, ItemType::Staff, false, false, Qt::PointingHandCursor, Qt::ArrowCursor},
        CursorCase{"QuickStaffLocked", true, ItemType::Staff, false, true, Qt::PointingHandCursor,
                   Qt::PointingHandCursor},
        CursorCase{"QuickCamper", true, ItemType::Staff, true, false, Qt::ArrowCursor, Qt::ArrowCursor},
        CursorCase{"QuickBunk", true, ItemType::Bunk, false, false, Qt::ArrowCursor, Qt::ArrowCursor},
        CursorCase{"QuickActLoc", true, ItemType::ActActLoc, false, false, Qt::ArrowCursor, Qt::ArrowCursor},
        CursorCase{"StaffWithoutQuick", false, ItemType::Staff, false, false, Qt::ArrowCursor, Qt::ArrowCursor},
        CursorCase{"LockedWithoutQuick", false, ItemType::Staff, false, true, Qt::WaitCursor, Qt::WaitCursor}),
    [](const auto& info) { return std::string(info.param.name); });


// ---------------------------------------------------------------- details of the cell under the mouse

using namespace EventsFixture;

// A window whose last drawing showed the record, with three period rows of
// 40 pixels under a heading band of 14, days 0.. in the columns.
class GridDetailsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::BunkWord = QStringLiteral("Cabin");
        window = frmMain::NewWindow();
        GridPaintTestAccess a{*window};
        a.RowToPerID() = {camp.Periods[0], camp.Periods[1], camp.Periods[2]};
        a.CEvents().Resize(Data::MaxDay, 2);
        Data::GridMarginWidth = 35;
        Data::GridColumnWidth = 95;
        frmMain::GridTop = 14;
        frmMain::GridRowHeight = 40;
        a.Col1Day() = 0;
        a.LastColDay() = 6;
    }
    void TearDown() override
    {
        delete window;
        DatabaseTest::TearDown();
    }
    // Shows the record and makes (day, row) the current cell holding the value.
    QString Details(qint64 itemType, qint64 recordId, qint64 day, qint64 row, qint64 cell, bool* ok = nullptr)
    {
        GridPaintTestAccess a{*window};
        a.ItemType() = itemType;
        a.RecordID() = recordId;
        a.CEvents().At(day, row) = cell;
        window->GridDayOfCamp = day;
        a.Row() = row;
        window->GridPeriodID = camp.Periods[row];
        QString text;
        const bool done = a.Details(text);
        if (ok) *ok = done;
        return text;
    }
    QString Heading(qint64 day, qint64 row)
    {
        return GridPaintTestAccess{*window}.Heading(day) + QLatin1Char(' ') + Events::GetPeriodName(camp.Periods[row]);
    }
    static QString Description(qint64 eventId, qint64 level) { return Events::EventDescription(eventId, level, false, true); }

    Camp camp;
    frmMain* window = nullptr;
};

TEST_F(GridDetailsTest, OneEventIsDescribedInFullWithItsCampers)
{
    const qint64 camper = Camper(QStringLiteral("Bo"), QStringLiteral("Park"), 0);
    const qint64 withOne = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    CamperTicket(withOne, camper);
    const qint64 withNone = Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]);
    EXPECT_EQ(Details(ItemType::ActActLoc, camp.ActLoc, 2, 1, withOne),
              Heading(2, 1) + "\n" + Description(withOne, 4) + "\n1 Camper");
    EXPECT_EQ(Details(ItemType::ActActLoc, camp.ActLoc, 3, 1, withNone),
              Heading(3, 1) + "\n" + Description(withNone, 4) + "\n0 Campers");
    EXPECT_TRUE(Heading(2, 1).endsWith(QStringLiteral(" 2")));
}

TEST_F(GridDetailsTest, EmptyCellOfAPersonListsTheBunkEventsHiddenOnesToo)
{
    const qint64 bunk = camp.Bunks[0];
    const qint64 inBunk = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), bunk}});
    const qint64 noBunk = Staff(QStringLiteral("Cy"), QStringLiteral("Dale"));
    const qint64 visible = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 hidden = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    BunkTicket(visible, bunk);
    BunkTicket(hidden, bunk);
    Data::ShowHiddenEvents = false;

    const QString text = Details(ItemType::Staff, inBunk, 1, 0, 0);
    const QString start = Heading(1, 0) + ": no events\nCabin " + Events::GetBunkName(bunk) + ":\n";
    EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
    // In the order the database returns them.
    const QString listed = text.mid(start.size());
    EXPECT_TRUE(listed == Description(visible, 3) + "\n" + Description(hidden, 3) ||
                listed == Description(hidden, 3) + "\n" + Description(visible, 3))
        << listed.toStdString();

    // No bunk, a bunk without events there, a bunk's own grid: the heading alone.
    EXPECT_EQ(Details(ItemType::Staff, noBunk, 1, 0, 0), Heading(1, 0) + ": no events");
    EXPECT_EQ(Details(ItemType::Staff, inBunk, 1, 1, 0), Heading(1, 1) + ": no events");
    EXPECT_EQ(Details(ItemType::Bunk, bunk, 1, 0, 0), Heading(1, 0) + ": no events");
}

TEST_F(GridDetailsTest, SeveralEventsListTheShownRecordsEventsByTheHiddenOption)
{
    const qint64 bunk = camp.Bunks[0];
    const qint64 a = Event(camp.ActLoc, camp.EType, 4, camp.Periods[2]);
    const qint64 b = Event(camp.ActLoc, camp.EType, 4, camp.Periods[2], {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 other = Event(camp.ActLoc, camp.EType, 4, camp.Periods[2]);
    BunkTicket(a, bunk);
    BunkTicket(b, bunk);
    BunkTicket(other, camp.Bunks[1]);

    Data::ShowHiddenEvents = false;
    EXPECT_EQ(Details(ItemType::Bunk, bunk, 4, 2, -2), Heading(4, 2) + "\n" + Description(a, 2) + "\n");
    Data::ShowHiddenEvents = true;
    const QString both = Details(ItemType::Bunk, bunk, 4, 2, -2);
    EXPECT_TRUE(both.contains(Description(b, 2))) << both.toStdString();
    EXPECT_EQ(both.count('\n'), 3);

    // A camper's list leaves hidden tickets out; an activity-location's lists
    // every event there.
    const qint64 camper = Camper(QStringLiteral("Bo"), QStringLiteral("Park"), 0);
    CamperTicket(a, camper);
    CamperTicket(other, camper, true);
    window->radCamper[1]->setChecked(true);
    EXPECT_EQ(Details(ItemType::Staff, camper, 4, 2, -2), Heading(4, 2) + "\n" + Description(a, 2) + "\n");
    EXPECT_EQ(Details(ItemType::ActActLoc, camp.ActLoc, 4, 2, -3).count('\n'), 4);

    // A cell whose list query finds nothing: the heading and a line end.
    EXPECT_EQ(Details(ItemType::Bunk, bunk, 5, 2, -2), Heading(5, 2) + "\n");
}

TEST_F(GridDetailsTest, DayPastTheCellTablesShowsNothing)
{
    GridPaintTestAccess a{*window};
    window->GridDayOfCamp = Data::MaxDay + 3;
    a.Row() = 0;
    QString text = QStringLiteral("unchanged");
    EXPECT_FALSE(a.Details(text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
}

TEST_F(GridDetailsTest, HoverShowsOncePerRestOnANewCell)
{
    GridPaintTestAccess a{*window};
    a.ItemType() = ItemType::Bunk;
    a.RecordID() = camp.Bunks[0];
    window->tabEventInfo->setCurrentIndex(2);
    // Day 1, row 2: x in the second column, y in the third row.
    window->Grid_MouseMove(window->Grid, 35 + 95 + 10, 14 + 2 * 40 + 10);
    a.Hover();
    EXPECT_EQ(window->txtEventDetail->toPlainText(), Heading(1, 2) + ": no events");
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 0);

    // Resting again on the same cell does nothing.
    window->txtEventDetail->setPlainText(QStringLiteral("kept"));
    window->tabEventInfo->setCurrentIndex(1);
    window->Grid_MouseMove(window->Grid, 35 + 95 + 20, 14 + 2 * 40 + 20);
    a.Hover();
    EXPECT_EQ(window->txtEventDetail->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 1);

    // Nor does a rest on the period margin or the heading band.
    window->Grid_MouseMove(window->Grid, 10, 14 + 40 + 10);
    a.Hover();
    window->Grid_MouseMove(window->Grid, 35 + 10, 5);
    a.Hover();
    EXPECT_EQ(window->txtEventDetail->toPlainText(), QStringLiteral("kept"));
    window->timGrid->stop();
}

}  // namespace
