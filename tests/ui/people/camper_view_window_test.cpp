// The camper schedule viewer: its lists follow the bunk and camper chosen, the
// grid is painted on its own canvas (into an image here) without changing the
// output kind, a repaint comes from the drawn grid, and closing it quits.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "ui/people/frmCamperView.h"

#include "orvo/OutputKind.h"
#include "ui/app/Menus.h"
#include "ui/controls/Canvas.h"

#include <QImage>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

// Counts the dark pixels, those with a gray value below 128. Pure red has a gray value of 87 and
// so counts as ink too, which matters for the background that Canvas fills in.
int Ink(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

// Two campers share the second bunk and only Ann has a ticket, so choosing one or the other must
// give different grids. Tests pick list items and compare images of the schedule canvas, while the
// quit function is replaced by a counter so that closing the window cannot end the test run.
class CamperViewWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        const qint64 week = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week 1")},
                                                     {QStringLiteral("DayBegin"), 0},
                                                     {QStringLiteral("DayEnd"), 6}});
        for (qint64 bunk : camp.Bunks)
            Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), week}});
        kid = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), camp.Bunks[1]);
        Camper(QStringLiteral("Ben"), QStringLiteral("Kid"), camp.Bunks[1]);
        // Day 2 lies within both the session's days and the Data range of 0 to 6 set below.
        CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), kid);
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        Data::PrintTo = orvo::kScreen;
        Menus::SetQuitFunction([this] { ++quits; });
    }
    void TearDown() override
    {
        // The quit function captures this fixture, so it is cleared before the window is deleted
        // and before the fixture goes away.
        Menus::SetQuitFunction(nullptr);
        delete frmCamperView::OpenInstance();
        DatabaseTest::TearDown();
    }
    QImage Canvas(frmCamperView* w)
    {
        QImage image(w->cvSchedule->size(), QImage::Format_RGB32);
        // Red shows up any spot the canvas fails to paint: it is neither white nor free of ink, so
        // a blank canvas with an ink count of 0 was covered completely.
        image.fill(Qt::red);
        w->cvSchedule->render(&image);
        return image;
    }
    Camp camp;
    qint64 kid = 0;
    int quits = 0;
};

TEST_F(CamperViewWindow, PaintsTheChosenCampersGridWithoutTouchingTheOutputKind)
{
    frmCamperView* w = frmCamperView::Instance();
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(w->lstBunks->count(), 2);
    EXPECT_EQ(w->lstBunks->item(1)->text(), QStringLiteral("Cabin 2"));
    // A fixed size keeps the later images comparable pixel by pixel.
    w->resize(800, 500);
    const QImage blank = Canvas(w);
    EXPECT_EQ(Ink(blank), 0);
    EXPECT_EQ(blank.pixel(5, 5), QColor(Qt::white).rgb()) << "no camper: a white canvas";

    w->lstBunks->item(1)->setSelected(true);
    ASSERT_EQ(w->lstCampers->count(), 2);
    EXPECT_EQ(w->lstCampers->item(0)->text(), QStringLiteral("Ann Kid"));
    w->lstCampers->item(0)->setSelected(true);
    const QImage grid = Canvas(w);
    EXPECT_GT(Ink(grid), 200);
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
    // Two renders have happened by now, but the blank one had no camper and did not count as a
    // drawing.
    EXPECT_EQ(w->Grids().Drawings(), 1);

    // How fast a repaint is, the camper view's benchmark measures.
    const QImage again = Canvas(w);
    EXPECT_EQ(again, grid);
    EXPECT_EQ(w->Grids().Drawings(), 1) << "a repaint comes from the drawn grid";

    w->lstCampers->item(1)->setSelected(true);
    EXPECT_NE(Canvas(w), grid);
    // Both campers live in the other bunk, so this choice empties the camper list, and the canvas
    // must go blank instead of keeping the last grid.
    w->lstBunks->item(0)->setSelected(true);
    EXPECT_EQ(w->lstCampers->count(), 0);
    EXPECT_EQ(Ink(Canvas(w)), 0);
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
}

TEST_F(CamperViewWindow, ClosingQuitsTheProgram)
{
    QPointer<frmCamperView> w = frmCamperView::Instance();
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(quits, 1);
    // OpenInstance must let go of a closed window, or Instance could hand it out again.
    EXPECT_NE(frmCamperView::OpenInstance(), w.data()) << "the next opening makes a new window";
}

}  // namespace
