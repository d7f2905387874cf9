// A window's canvas handed in with the calls (the camper view): every
// primitive acts on it, whatever output kind is chosen, with a page as wide
// as the canvas and without end.

#include "orvo_fixture.h"

#include "orvo/Code128.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace orvo;

// The first column and row with ink, within a rectangle of the image.
QPoint Ink(const QImage& image, const QRect& within)
{
    for (int x = within.left(); x <= within.right(); ++x)
        for (int y = within.top(); y <= within.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return QPoint(x, y);
    return QPoint(-1, -1);
}

TEST_F(OrvoTest, ACanvasTakesTheCallsWhateverTheOutputKind)
{
    Data::PrintTo = kTextFile;
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    painter.setFont(font);
    Graphics g = Graphics::Canvas(painter, 300);

    EXPECT_EQ(PageWidth(g), 300);
    EXPECT_EQ(PageHeight(g), 1000000);
    EXPECT_TRUE(SpaceAvailable(g, 5000));
    EXPECT_GT(StringWidth(g, QStringLiteral("Schedule")), 20);

    const qint64 line = StringHeight(g, QStringLiteral("A"), 100);
    MoveTo(g, 0, 0);
    Print(g, QStringLiteral("Top"));
    EXPECT_GT(CursorX, 0);
    NewLine(g);
    EXPECT_EQ(CursorX, 0);
    EXPECT_EQ(CursorY, line);
    MoveTo(g, 40, 20);
    NewPage(g);
    EXPECT_EQ(CursorX, 0);
    EXPECT_EQ(CursorY, 20) << "no page break on a canvas";

    ChangeFontSize(g, 2);
    EXPECT_EQ(CurrentFontSize(g), 14);
    RestoreFontSize(g);
    EXPECT_EQ(CurrentFontSize(g), 12) << "back to the canvas's own size";

    MoveTo(g, 50, 300);
    Barcode(g, QStringLiteral("H2"), false, 20);
    DrawLine(g, 0, 390, 299, 390);
    painter.end();

    EXPECT_NE(Ink(image, QRect(0, 0, 300, 15)), QPoint(-1, -1)) << "the text drawn";
    EXPECT_EQ(Ink(image, QRect(0, 290, 300, 40)), QPoint(50, 300)) << "the barcode at the cursor";
    EXPECT_EQ(Ink(image, QRect(0, 340, 300, 60)).y(), 390);
    // Nothing went to a file.
    EXPECT_FALSE(OutputOpen());
}

}  // namespace
