// The painting of the grid's cells: backgrounds, the several-events marker,
// the half discs of chained events, group marks, text lines by row height and
// colours, drawn into a picture from cell tables filled by hand; and the end
// of a drawing: the schedule check's reasons and face.

#include "mainwindow/GridPaintTestAccess.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "model/events_fixture.h"

#include "data/App.h"
#include "data/ItemTypes.h"
#include "data/Theme.h"
#include "model/People.h"
#include "model/Quality.h"
#include "ui/controls/Colours.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/GridPaint.h"

#include <QImage>
#include <set>
#include <QPainter>

namespace {

using MainWindowTest::MainWindowFixture;

constexpr int kMargin = 35;
constexpr int kWidth = 95;
constexpr int kColumns = 3;
constexpr int kRows = 4;

QRgb Rgb(qint64 code) { return Controls::ThemeColour(code).rgb(); }

// A picture of a grid of kColumns days by kRows periods, the cell tables sized
// for the whole camp (days 0..20) and cleared, the frame of days first.. and a
// font drawn without smoothing, so that every inked pixel has the exact colour.
class GridPaintTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = Make();
        Data::GridMarginWidth = kMargin;
        Data::GridColumnWidth = kWidth;
        Data::ShowGroup = true;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::NoAntialias);
        Font = font;
        Line = QFontMetrics(font).height();
        frmMain::GridTop = Line + 2;
        SetRowHeight(3 * Line + 6);
        Frame(0);
    }

    void SetRowHeight(int rowHeight) { frmMain::GridRowHeight = rowHeight; }

    // The frame a drawing leaves for the days first .. first + kColumns - 1.
    void Frame(qint64 first, qint64 lastDayOfCamp = 20)
    {
        GridPaintTestAccess a{*window};
        a.Col1Day() = first;
        a.LastColDay() = first + kColumns - 1;
        a.RowToPerID() = {11, 12, 13, 14};
        a.RowPeriodType() = {1, 1, 1, 1, 0};
        a.CEvents().Resize(lastDayOfCamp, kRows - 1);
        a.CEventsSearch().Resize(lastDayOfCamp, kRows - 1);
        a.CEventsHidden().Resize(lastDayOfCamp, kRows - 1);
        a.CEventsContinues().Resize(lastDayOfCamp, kRows - 1);
        a.SmudgeTop().Resize(lastDayOfCamp, kRows - 1);
        a.SmudgeBottom().Resize(lastDayOfCamp, kRows - 1);
        a.GroupStatus().Resize(lastDayOfCamp, kRows - 1);
        a.EventGroup().Resize(lastDayOfCamp, kRows - 1);
    }

    // One event in a cell, with its texts.
    void Put(qint64 day, qint64 row, qint64 eventId, const QString& text1 = QStringLiteral("Archery"),
             const QString& text2 = QString(), const QString& text3 = QString())
    {
        GridPaintTestAccess a{*window};
        a.CEvents().At(day, row) = eventId;
        a.Text1()[eventId] = text1;
        if (!text2.isNull()) a.Text2()[eventId] = text2;
        if (!text3.isNull()) a.Text3()[eventId] = text3;
    }

    QImage Paint()
    {
        QImage image(kMargin + kColumns * kWidth + 10, int(frmMain::GridTop + kRows * frmMain::GridRowHeight + 10),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setFont(Font);
        GridPaintTestAccess{*window}.Paint(g);
        return image;
    }

    // Cell geometry: left edge of the column that shows the day's column k
    // (0-based), and the top edge of a row.
    int ColumnLeft(int k) const { return kMargin + k * kWidth; }
    int CellTop(int row) const { return int(frmMain::GridTop + row * frmMain::GridRowHeight); }
    // The text x of a column and the first baseline of a row.
    int TextX(int k) const { return ColumnLeft(k) + 2; }
    int Baseline(int row) const { return CellTop(row) + Line; }

    // How many pixels of the colour lie in the rectangle.
    static int Count(const QImage& image, const QRect& area, QRgb color)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y) && image.pixel(x, y) == color) ++n;
        return n;
    }
    // Pixels that are not the white paper.
    static int Ink(const QImage& image, const QRect& area) { return area.width() * area.height() - Count(image, area, qRgb(255, 255, 255)); }
    QRect Cell(int k, int row) const { return QRect(ColumnLeft(k) + 1, CellTop(row) + 1, kWidth - 2, int(frmMain::GridRowHeight) - 2); }
    // The band of one text line (line 0 first) of a cell.
    QRect Band(int k, int row, int line) const
    {
        const int baseline = Baseline(row) + line * Line;
        return QRect(TextX(k), baseline - QFontMetrics(Font).ascent(), kWidth - 4, QFontMetrics(Font).ascent());
    }
    // The rightmost inked x in a band, or -1.
    static int RightmostInk(const QImage& image, const QRect& band)
    {
        for (int x = band.right(); x >= band.left(); --x)
            for (int y = band.top(); y <= band.bottom(); ++y)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
        return -1;
    }

    frmMain* window = nullptr;
    QFont Font;
    int Line = 0;
};

// ---------------------------------------------------------------- backgrounds

struct BackgroundCase {
    const char* name;
    qint64 periodType;
    bool search;
    bool dark;
    qint64 expectedCode;  // 0: the paper stays
};

class GridPaintBackground : public GridPaintTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(GridPaintBackground, FillsMealAndSearchCellsSearchWinning)
{
    const BackgroundCase c = GetParam();
    Data::DarkModeSystem = false;
    Data::DarkMode = c.dark;
    GridPaintTestAccess a{*window};
    a.RowPeriodType() = {1, c.periodType, 1, 1, 0};
    a.CEventsSearch().At(1, 1) = c.search;
    const QImage image = Paint();
    const QRect inner = Cell(1, 1).adjusted(2, 2, -2, -2);
    const QRgb expected = c.expectedCode ? Rgb(c.expectedCode) : qRgb(255, 255, 255);
    EXPECT_EQ(Count(image, inner, expected), inner.width() * inner.height()) << c.name;
    // Neighbours in the same row and column keep the paper unless the row is a meal row.
    EXPECT_EQ(Ink(image, Cell(1, 0)), 0) << c.name;
    if (c.periodType != 2) { EXPECT_EQ(Ink(image, Cell(0, 1)), 0) << c.name; }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPaintBackground,
                         ::testing::Values(BackgroundCase{"plain", 1, false, false, 0},
                                           BackgroundCase{"meal", 2, false, false, Data::kColorMealBG},
                                           BackgroundCase{"search", 1, true, false, Data::kColorSearch},
                                           BackgroundCase{"meal and search", 2, true, false, Data::kColorSearch},
                                           BackgroundCase{"dark meal", 2, false, true, Data::kColorMealBG}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(GridPaintTest, MealRowIsFilledInEveryShownColumn)
{
    GridPaintTestAccess a{*window};
    a.RowPeriodType() = {1, 1, 2, 1, 0};
    const QImage image = Paint();
    for (int k = 0; k < kColumns; ++k) {
        const QRect inner = Cell(k, 2).adjusted(2, 2, -2, -2);
        EXPECT_EQ(Count(image, inner, Rgb(Data::kColorMealBG)), inner.width() * inner.height()) << k;
    }
}

// ---------------------------------------------------------------- several events

TEST_F(GridPaintTest, SeveralEventsShowTheCountInTheErrorColourAndNoMarks)
{
    GridPaintTestAccess a{*window};
    a.CEvents().At(0, 1) = -3;
    // Entries that would draw marks if the cell's value were read as an event.
    a.ChainedFrom()[-3] = true;
    a.ChainsOn()[-3] = true;
    a.GroupStatus().At(0, 1) = 2;
    a.CEventsContinues().At(0, 1) = true;
    const QImage image = Paint();
    EXPECT_GT(Count(image, Band(0, 1, 0), Rgb(Data::kColorError)), 10);
    EXPECT_EQ(Count(image, Cell(0, 1), Rgb(Data::kColorSmudge)), 0);
    EXPECT_EQ(Count(image, Cell(0, 1), Rgb(Data::kColorGroup)), 0);
    EXPECT_TRUE(a.CEventsContinues().At(0, 1)) << "only single-event cells are written";
    EXPECT_TRUE(a.SmudgeTop().At(0, 1).isNull());
    EXPECT_TRUE(a.EventGroup().At(0, 1).isNull());

    // The marker reads "** 3 **": as wide as that text.
    QFontMetrics metrics(Font);
    const int right = RightmostInk(image, Band(0, 1, 0));
    EXPECT_NEAR(right - TextX(0), metrics.horizontalAdvance(QStringLiteral("** 3 **")), 3);
}

// ---------------------------------------------------------------- chained events

TEST_F(GridPaintTest, ChainedEventGetsBothHalfDiscsAndContinues)
{
    GridPaintTestAccess a{*window};
    Put(1, 1, 70, QString());
    a.ChainedFrom()[70] = true;
    a.ChainsOn()[70] = true;
    const QImage image = Paint();
    const int centre = TextX(1) + kWidth / 2 - 17 + 15;
    // Lower half of a disc on the top edge, upper half on the bottom edge.
    EXPECT_EQ(image.pixel(centre, CellTop(1) + 5), Rgb(Data::kColorSmudge));
    EXPECT_EQ(image.pixel(centre, CellTop(1) + int(frmMain::GridRowHeight) - 5), Rgb(Data::kColorSmudge));
    // Not above the cell, and not in the middle of a tall cell.
    EXPECT_NE(image.pixel(centre, CellTop(1) - 3), Rgb(Data::kColorSmudge));
    EXPECT_NE(image.pixel(centre, CellTop(1) + int(frmMain::GridRowHeight) / 2), Rgb(Data::kColorSmudge));
    EXPECT_TRUE(a.CEventsContinues().At(1, 1));
    EXPECT_EQ(a.SmudgeTop().At(1, 1).top(), CellTop(1));
    EXPECT_EQ(a.SmudgeTop().At(1, 1).height(), 15);
    EXPECT_EQ(a.SmudgeBottom().At(1, 1).top(), CellTop(1) + int(frmMain::GridRowHeight) - 14);
}

TEST_F(GridPaintTest, UnchainedEventHasNoDiscAndClearsAStaleContinuation)
{
    GridPaintTestAccess a{*window};
    Put(1, 1, 71);
    a.CEventsContinues().At(1, 1) = true;  // left by an earlier drawing
    const QImage image = Paint();
    EXPECT_EQ(Count(image, Cell(1, 1), Rgb(Data::kColorSmudge)), 0);
    EXPECT_FALSE(a.CEventsContinues().At(1, 1));
    EXPECT_TRUE(a.SmudgeTop().At(1, 1).isNull());
    EXPECT_TRUE(a.SmudgeBottom().At(1, 1).isNull());
}

TEST_F(GridPaintTest, OddColumnWidthPlacesTheDiscAtAHalfPixel)
{
    Data::GridColumnWidth = 95;  // W / 2 = 47.5
    GridPaintTestAccess a{*window};
    Put(0, 1, 72, QString());
    a.ChainedFrom()[72] = true;
    const QImage image = Paint();
    const QRect area = a.SmudgeTop().At(0, 1);
    // x + 47.5 - 17 = 67.5: the area covers the pixels 67 .. 97.
    EXPECT_EQ(area.left(), TextX(0) + 30);
    EXPECT_EQ(area.width(), 31);
    EXPECT_EQ(image.pixel(TextX(0) + 30 + 15, CellTop(1) + 3), Rgb(Data::kColorSmudge));
}

TEST_F(GridPaintTest, ChainedCellsJoinAcrossTheRowBorder)
{
    // A small week: a chain of two periods, a locked group, a counted cell and
    // a meal row, as the drawing leaves them.
    GridPaintTestAccess a{*window};
    a.RowPeriodType() = {1, 1, 2, 1, 0};
    Put(0, 0, 140, QStringLiteral("Canoeing"), QStringLiteral("Lake"), QStringLiteral("Cabin 1"));
    Put(0, 1, 141, QStringLiteral("Canoeing"), QStringLiteral("Lake"), QStringLiteral("Cabin 1"));
    a.ChainsOn()[140] = true;
    a.ChainedFrom()[141] = true;
    a.Color()[141] = Data::ThemeColor(Data::kColorWarning);
    Put(1, 0, 142, QStringLiteral("Archery"), QStringLiteral("Range"), QStringLiteral("Cabin 2"));
    a.GroupStatus().At(1, 0) = 2;
    a.CEvents().At(2, 1) = -2;
    a.CEventsSearch().At(2, 3) = true;
    const QImage image = Paint();
    if (!qEnvironmentVariableIsEmpty("BRELLWICK_TEST_PICTURES"))
        image.save(qEnvironmentVariable("BRELLWICK_TEST_PICTURES") + QStringLiteral("/grid_paint_week.png"));
    // The two half discs meet on the border between the rows.
    const int centre = TextX(0) + kWidth / 2 - 17 + 15;
    for (int dy = -4; dy <= 4; ++dy)
        EXPECT_EQ(image.pixel(centre, CellTop(1) + dy), Rgb(Data::kColorSmudge)) << dy;
    EXPECT_TRUE(a.CEventsContinues().At(0, 0));
    EXPECT_FALSE(a.CEventsContinues().At(0, 1));
    // Text lies over the marks: the first line's ink keeps the event's colour.
    EXPECT_GT(Count(image, Band(0, 1, 0), Rgb(Data::kColorWarning)), 10);
}

// ---------------------------------------------------------------- group marks

struct GroupCase {
    const char* name;
    bool showGroup;
    qint64 status;
    bool squares;
    bool padlock;
};

class GridPaintGroup : public GridPaintTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GridPaintGroup, DrawsSquaresAndPadlockByStatus)
{
    const GroupCase c = GetParam();
    Data::ShowGroup = c.showGroup;
    GridPaintTestAccess a{*window};
    Put(2, 0, 80, QString());
    a.GroupStatus().At(2, 0) = c.status;
    const QImage image = Paint();
    const int left = TextX(2) + kWidth - 18;
    const int top = Baseline(0) - 12;
    // The first square's top-left corner and the padlock's body.
    EXPECT_EQ(image.pixel(left, top) == Rgb(Data::kColorGroup), c.squares) << c.name;
    EXPECT_EQ(image.pixel(left + 8, top + 8) == Rgb(Data::kColorGroup), c.squares) << c.name;
    EXPECT_EQ(image.pixel(left + 7, top + 25) == Rgb(Data::kColorGroup), c.padlock) << c.name;
    EXPECT_EQ(a.EventGroup().At(2, 0).isNull(), !c.squares) << c.name;
    if (c.squares) { EXPECT_EQ(a.EventGroup().At(2, 0), QRect(left, top, 15, 30)) << c.name; }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPaintGroup,
                         ::testing::Values(GroupCase{"NoGroup", true, 0, false, false},
                                           GroupCase{"Group", true, 1, true, false},
                                           GroupCase{"LockedGroup", true, 2, true, true},
                                           GroupCase{"GroupsHidden", false, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- text lines

struct LinesCase {
    const char* name;
    int extra;          // row height = multiple x L + extra
    int multiple;
    int line1, line2;   // what the second and third line bands show: 0 nothing, 2 text 2, 3 text 3
};

class GridPaintLines : public GridPaintTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(GridPaintLines, ShowsTheLinesTheRowHeightAllows)
{
    const LinesCase c = GetParam();
    SetRowHeight(c.multiple * Line + c.extra);
    // Text 2 is short, text 3 long: the width of the ink tells them apart.
    Put(0, 0, 90, QStringLiteral("Archery"), QStringLiteral("Ra"), QStringLiteral("Cabin 1, Cabin 2"));
    const QImage image = Paint();
    QFontMetrics metrics(Font);
    auto shown = [&](int line) {
        const int right = RightmostInk(image, Band(0, 0, line));
        if (right < 0) return 0;
        return right - TextX(0) > metrics.horizontalAdvance(QStringLiteral("Ra")) + 3 ? 3 : 2;
    };
    EXPECT_GT(Ink(image, Band(0, 0, 0)), 0) << c.name;
    EXPECT_EQ(shown(1), c.line1) << c.name;
    if (c.multiple * Line + c.extra >= 3 * Line) { EXPECT_EQ(shown(2), c.line2) << c.name; }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPaintLines,
                         ::testing::Values(LinesCase{"ThreeLinesAndMore", 1, 3, 2, 3},
                                           LinesCase{"ExactlyThreeLines", 0, 3, 3, 0},
                                           LinesCase{"TwoLinesAndMore", 1, 2, 3, 0},
                                           LinesCase{"ExactlyTwoLines", 0, 2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridPaintTest, LongTextIsShortenedToTheColumn)
{
    Put(0, 0, 91, QStringLiteral("Horseback Riding in the Upper Meadow"));
    const QImage image = Paint();
    const int right = RightmostInk(image, QRect(TextX(0), Baseline(0) - Line, kWidth + 40, Line));
    EXPECT_GT(right, TextX(0) + kWidth / 2);
    EXPECT_LE(right, TextX(0) + kWidth - 2);
    EXPECT_EQ(Ink(image, Cell(1, 0)), 0);
}

// ---------------------------------------------------------------- colours and italics

TEST_F(GridPaintTest, TextTakesTheEventColourOrTheNormalColour)
{
    GridPaintTestAccess a{*window};
    Put(0, 0, 100, QStringLiteral("HHHH"));
    a.Color()[100] = Data::ThemeColor(Data::kColorDefault);
    Put(1, 0, 101, QStringLiteral("HHHH"));  // no colour entry
    Put(2, 0, 102, QStringLiteral("HHHH"));
    a.Color()[102] = Data::ThemeColor(Data::kColorWarning);
    const QImage image = Paint();
    const QRect b0 = Band(0, 0, 0), b1 = Band(1, 0, 0), b2 = Band(2, 0, 0);
    EXPECT_GT(Count(image, b0, Rgb(Data::kColorDefault)), 10);
    EXPECT_EQ(Count(image, b0, Rgb(Data::kColorDefault)), Ink(image, b0));
    EXPECT_GT(Count(image, b1, Rgb(Data::kColorNormal)), 10);
    EXPECT_EQ(Count(image, b1, Rgb(Data::kColorNormal)), Ink(image, b1));
    EXPECT_EQ(Count(image, b2, Rgb(Data::kColorWarning)), Ink(image, b2));
}

TEST_F(GridPaintTest, HiddenEventIsDrawnInItalics)
{
    GridPaintTestAccess a{*window};
    Put(0, 0, 110, QStringLiteral("IIIIIIII"));
    Put(1, 0, 111, QStringLiteral("IIIIIIII"));
    a.Hidden()[111] = true;
    a.Color()[111] = Data::ThemeColor(Data::kColorError);
    const QImage image = Paint();
    // Upright strokes stand straight; slanted ones reach further right at the top
    // than at the bottom.
    const int top = Baseline(0) - QFontMetrics(Font).capHeight() + 1;
    const int bottom = Baseline(0) - 1;
    auto slant = [&](int k) {
        const QRect band = Band(k, 0, 0);
        int topRight = -1, bottomRight = -1;
        for (int x = band.left(); x <= band.right(); ++x) {
            if (image.pixel(x, top) != qRgb(255, 255, 255)) topRight = x;
            if (image.pixel(x, bottom) != qRgb(255, 255, 255)) bottomRight = x;
        }
        EXPECT_GE(topRight, 0);
        return topRight - bottomRight;
    };
    EXPECT_EQ(slant(0), 0);
    EXPECT_GT(slant(1), 0);
    EXPECT_EQ(Count(image, Band(1, 0, 0), Rgb(Data::kColorError)), Ink(image, Band(1, 0, 0)));
}

// ---------------------------------------------------------------- addressing by day of camp

TEST_F(GridPaintTest, ColumnsShowTheirDaysOfCampAfterScrolling)
{
    Frame(5);
    Put(4, 0, 120);  // the day before the first column: not shown
    Put(5, 0, 121);
    Put(7, 3, 122);
    Put(8, 0, 123);  // the day after the last column
    const QImage image = Paint();
    EXPECT_GT(Ink(image, Cell(0, 0)), 0);
    EXPECT_EQ(Ink(image, Cell(1, 0)), 0);
    EXPECT_EQ(Ink(image, Cell(2, 0)), 0);
    EXPECT_GT(Ink(image, Cell(2, 3)), 0);
    EXPECT_EQ(Ink(image, QRect(ColumnLeft(3), 0, 10, image.height())), 0);
}

TEST_F(GridPaintTest, ColumnsPastTheCellTablesAndNoRowsPaintNothing)
{
    // The window was widened while scrolled: the frame reaches past the last
    // day of camp that the tables hold.
    Frame(19, 20);
    Put(20, 0, 130);
    QImage image;
    EXPECT_NO_THROW(image = Paint());
    EXPECT_EQ(Ink(image, Cell(0, 0)), 0);
    EXPECT_GT(Ink(image, Cell(1, 0)), 0);
    EXPECT_EQ(Ink(image, Cell(2, 0)), 0);

    // No period shown: an empty frame.
    GridPaintTestAccess a{*window};
    a.RowToPerID().clear();
    a.RowPeriodType() = {0};
    frmMain::GridRowHeight = 0;
    EXPECT_NO_THROW(image = Paint());
    EXPECT_EQ(Ink(image, image.rect()), 0);
}

// ---------------------------------------------------------------- the finish

class GridFinishTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = EventsFixture::MakeCamp();
        EventsFixture::LogIn();
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        window = frmMain::NewWindow();
        picture = QImage(50, 50, QImage::Format_RGB32);
        g = std::make_unique<QPainter>(&picture);
    }
    void TearDown() override
    {
        g.reset();
        delete window;
        People::SetMissingPersonsOpener({});
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        DatabaseTest::TearDown();
    }
    void Finish(qint64 itemType, qint64 recordId, bool camper = false)
    {
        GridPaintTestAccess a{*window};
        a.ItemType() = itemType;
        a.RecordID() = recordId;
        window->radCamper[camper ? 1 : 0]->setChecked(true);
        a.Finish(*g);
    }
    qint64 Face() const { return window->imgSmile->Backdrop().cacheKey(); }

    EventsFixture::Camp camp;
    frmMain* window = nullptr;
    QImage picture;
    std::unique_ptr<QPainter> g;
};

TEST_F(GridFinishTest, BunkWithOnlyWarningsShowsMildFaceAndReasons)
{
    // No event at all: every period is empty, which is a warning.
    window->tabEventInfo->setCurrentIndex(2);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Finish(ItemType::Bunk, camp.Bunks[0]);
    EXPECT_EQ(Face(), Pictures::mild().cacheKey());
    EXPECT_FALSE(window->txtErrorInfo->toPlainText().isEmpty());
    EXPECT_EQ(window->txtErrorInfo->toPlainText(), Events::CheckMessage);
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
}

TEST_F(GridFinishTest, ActivityLocationGridShowsNoFaceAndEmptiesTheReasons)
{
    window->imgSmile->SetBackdrop(Pictures::sad());
    window->txtErrorInfo->setPlainText(QStringLiteral("old reasons"));
    window->tabEventInfo->setCurrentIndex(2);
    Events::CheckMessage = QStringLiteral("left over");
    Finish(ItemType::ActActLoc, camp.ActLoc);
    EXPECT_TRUE(window->imgSmile->Backdrop().isNull());
    EXPECT_TRUE(window->txtErrorInfo->toPlainText().isEmpty());
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 2);
}

TEST_F(GridFinishTest, FaceFollowsTheQualityOfTheCheckTheRadioChooses)
{
    // A staff member with no events: the staff check finds empty periods
    // (warning or error), while the camper check of the same person, who is in
    // no bunk, finds nothing to complain about.
    const qint64 staff = EventsFixture::Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 staffQuality = Events::StaffScheduleQuality(staff, 0, 6);
    const QString staffReasons = Events::CheckMessage;
    const qint64 camperQuality = Events::CamperScheduleQuality(staff, 0, 6);
    const QString camperReasons = Events::CheckMessage;
    ASSERT_NE(staffReasons, camperReasons);

    auto expectedFace = [](qint64 q) -> std::vector<qint64> {
        if (q == Events::kQualityError) return {Pictures::sad().cacheKey()};
        if (q == Events::kQualityWarning) return {Pictures::mild().cacheKey()};
        return {Pictures::smiley().cacheKey(), Pictures::smiley1().cacheKey(), Pictures::smiley2().cacheKey(),
                Pictures::smiley3().cacheKey(), Pictures::smiley4().cacheKey()};
    };
    auto contains = [](const std::vector<qint64>& keys, qint64 key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };

    Finish(ItemType::Staff, staff, false);
    EXPECT_EQ(window->txtErrorInfo->toPlainText(), staffReasons);
    EXPECT_TRUE(contains(expectedFace(staffQuality), Face()));

    Finish(ItemType::Staff, staff, true);
    EXPECT_EQ(window->txtErrorInfo->toPlainText(), camperReasons);
    EXPECT_TRUE(contains(expectedFace(camperQuality), Face()));
}

TEST_F(GridFinishTest, GoodScheduleShowsEachHappyFaceAndLeavesThePanel)
{
    // A camper in no bunk with no events has a good schedule.
    const qint64 camper = EventsFixture::Camper(QStringLiteral("Bo"), QStringLiteral("Park"), 0);
    ASSERT_EQ(Events::CamperScheduleQuality(camper, 0, 6), Events::kQualityGood) << Events::CheckMessage.toStdString();
    window->tabEventInfo->setCurrentIndex(0);
    std::set<qint64> faces;
    for (int i = 0; i < 60; ++i) {
        Finish(ItemType::Staff, camper, true);
        faces.insert(Face());
    }
    const std::set<qint64> happy{Pictures::smiley().cacheKey(), Pictures::smiley1().cacheKey(),
                                 Pictures::smiley2().cacheKey(), Pictures::smiley3().cacheKey(),
                                 Pictures::smiley4().cacheKey()};
    EXPECT_EQ(faces, happy);
    EXPECT_TRUE(window->txtErrorInfo->toPlainText().isEmpty());
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 0);
}

TEST_F(GridFinishTest, GivesTheMissingPersonsWindowItsTurn)
{
    int shown = 0;
    People::SetMissingPersonsOpener([&] { ++shown; People::MissingPersonsShown = true; });
    const qint64 staff = EventsFixture::Staff(QStringLiteral("Cy"), QStringLiteral("Dale"));
    const qint64 event = EventsFixture::Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    Finish(ItemType::ActActLoc, camp.ActLoc);
    EXPECT_EQ(shown, 0) << "nothing reported";
    ASSERT_GT(People::ReportMissingPerson(event, staff, false), 0);
    Finish(ItemType::ActActLoc, camp.ActLoc);
    EXPECT_EQ(shown, 1);
    Finish(ItemType::ActActLoc, camp.ActLoc);
    EXPECT_EQ(shown, 1) << "opened once until it is closed";
}

}  // namespace
