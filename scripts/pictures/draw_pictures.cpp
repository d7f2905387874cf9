// Draws the program's pictures as PNG files and writes the resource list that
// builds them into the program. Run through scripts/make-pictures.sh; the
// files it writes are committed, so a build never runs this.
//
// Every picture is drawn here, with shapes only: no photograph or outside
// artwork. The two "photo" faces are neutral placeholder silhouettes.
//
// Usage: draw_pictures <output folder>   (the folder of pictures.qrc)

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Drawing is done on a design grid of `unit` by `unit` points, scaled to the
// picture's size, so the same code serves 16- and 32-pixel pictures.
struct Picture {
    // Stem of the PNG's file name and of its entry in pictures.qrc, so each name has to be unique:
    // a repeated one would overwrite the earlier picture and be listed twice.
    const char* Name;
    int Width;
    int Height;
    // Save scales the painter by Width / Unit and Height / Unit; a 16-pixel picture on a 32-point
    // grid is drawn at half size. With 0 the drawing code sees raw pixels, and at 320 pixels wide
    // or more Save also drops the transparency.
    double Unit;  // design grid (0: draw in pixels)
    // Save calls it after AllPictures has returned, so a lambda stored here has to capture by
    // value whatever it needs from that function.
    std::function<void(QPainter&)> Draw;
};

// These colours are shared by the shapes and the pictures below; changing one recolours every
// picture that uses it.
const QColor kInk(52, 58, 64);
const QColor kPaper(250, 250, 247);
const QColor kPaperEdge(120, 126, 134);
const QColor kBlue(45, 110, 190);
const QColor kLightBlue(120, 170, 230);
const QColor kGreen(46, 150, 70);
const QColor kRed(205, 50, 45);
const QColor kOrange(240, 140, 40);
const QColor kYellow(250, 205, 60);
const QColor kGrey(130, 134, 140);

QPen Pen(const QColor& colour, double width)
{
    // The width is in design points and is scaled with the drawing: 2 points on a 32-point grid
    // give a 1-pixel line in a 16-pixel picture. Round caps carry a line half its width past each
    // end point, which matters close to the picture's edge.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---------------------------------------------------------------- shapes

void Page(QPainter& p, const QRectF& r, double fold = 6)
{
    // The outline cuts off the top right corner diagonally; the turned-down triangle is added
    // afterwards, since the sheet's fill would otherwise cover it.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kPaperEdge, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    // This path stays open. Filling closes it by itself, while the pen leaves out the diagonal,
    // which the sheet's outline has already drawn.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(215, 218, 222));
    p.drawPath(corner);
}

void TextLines(QPainter& p, double left, double right, double top, int count, double gap, const QColor& colour)
{
    // The pen stays set for the caller, so code that draws on after this has to choose its own. A
    // count of zero or less draws nothing.
    p.setPen(Pen(colour, 1.4));
    for (int i = 0; i < count; ++i) {
        // Every third line stops at 60 percent of the width, like the end of a paragraph: from 10
        // to 22 it ends at 10 + 12 * 0.6 = 17.2.
        const double r = (i % 3 == 2) ? left + (right - left) * 0.6 : right;
        p.drawLine(QPointF(left, top + i * gap), QPointF(r, top + i * gap));
    }
}

void CheckMark(QPainter& p, const QColor& colour, double width, const QPointF& a, const QPointF& b,
               const QPointF& c)
{
    p.setPen(Pen(colour, width));
    // Qt fills an open path as if it were closed, so a brush left from an earlier shape, such as
    // the disc in GreenCheck20, would fill the angle of the mark.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    p.drawPath(path);
}

void Cross(QPainter& p, const QRectF& r, const QColor& colour, double width)
{
    // The round caps reach half the line width beyond r, so r has to be smaller than the space the
    // cross may take.
    p.setPen(Pen(colour, width));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A filled arrow head pointing left (dir -1) or right (dir 1) with its tip at x.
void ArrowHead(QPainter& p, double tipX, double y, double length, double half, int dir, const QColor& colour)
{
    QPolygonF head;
    // The base lies behind the tip, against dir: with the tip at 5.5, length 7.5 and dir -1 it is
    // at x = 13. Other values of dir would stretch the head.
    head << QPointF(tipX, y) << QPointF(tipX - dir * length, y - half) << QPointF(tipX - dir * length, y + half);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// A circular arrow (refresh), centred, radius r, in a 0..size grid.
void CircularArrow(QPainter& p, const QPointF& centre, double radius, double width, const QColor& colour)
{
    // Flat caps end the arc exactly at its two angles, where round ones would bulge out beside the
    // arrow head.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
    // runs from 60 to 340 degrees and leaves a gap of 80 on the right.
    p.drawArc(box, 60 * 16, 280 * 16);
    // Head at the start of the arc (60 degrees), pointing along it.
    const double a = 60.0 * M_PI / 180.0;
    // The sine is subtracted because y grows downwards. For centre (12, 12.5) and radius 8 the
    // point is about (16, 5.6).
    const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    QPolygonF head;
    // The head grows with the line and not with the radius: a width of 2.8 gives s = 4.48.
    const double s = width * 1.6;
    head << QPointF(tip.x() + s * 1.1, tip.y() - s * 0.2) << QPointF(tip.x() - s * 0.6, tip.y() - s * 1.3)
         << QPointF(tip.x() - s * 0.4, tip.y() + s * 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void Person(QPainter& p, const QPointF& head, double size, const QColor& colour)
{
    // The size is the width of the shoulders, and head is the centre of the head. At (16, 10) with
    // size 22 the head has a radius of 6.16 and the body spans x from 5 to 27; its bottom, at y =
    // 33.1, is cut by the edge of a 32-point picture.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(head, size * 0.28, size * 0.28);
    QPainterPath body;
    body.moveTo(head.x() - size * 0.5, head.y() + size * 1.05);
    // Both control points are at the same height, so the shoulders are symmetric. The curve peaks
    // 0.525 of size below the head's centre while the head ends at 0.28, which leaves a gap for
    // the neck.
    body.cubicTo(head.x() - size * 0.5, head.y() + size * 0.35, head.x() + size * 0.5, head.y() + size * 0.35,
                 head.x() + size * 0.5, head.y() + size * 1.05);
    body.closeSubpath();
    p.drawPath(body);
}

void Face(QPainter& p, const QColor& skin, const std::function<void(QPainter&)>& features)
{
    // 64-point grid.
    QRadialGradient shade(QPointF(26, 22), 40);
    // The light comes from the upper left. The far edge of the disc is about 39.7 points from the
    // gradient's centre, so the radius of 40 spreads the shading over the whole face.
    shade.setColorAt(0, skin.lighter(125));
    shade.setColorAt(1, skin.darker(110));
    p.setPen(Pen(skin.darker(170), 2));
    p.setBrush(shade);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    // The features come last to lie on top of the disc. They inherit its pen and gradient brush,
    // so each has to set its own before it draws.
    features(p);
}

void Eyes(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The eyes mirror each other about x = 32, the middle of the face: 20 to 27 and 37 to 44. The
    // winking face repeats the left one's numbers and has to be changed along with it.
    p.drawEllipse(QRectF(20, 20, 7, 10));
    p.drawEllipse(QRectF(37, 20, 7, 10));
}

void Smile(QPainter& p, double depth)
{
    p.setPen(Pen(kInk, 3));
    // Without this the mouth would be filled with the brush that Eyes or the face left behind.
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(18, 40);
    // A positive depth bends the mouth down into a smile, a negative one up into a frown. The
    // curve goes half as far as its control point: depth 12 reaches y = 46, and -10 reaches y =
    // 35.
    mouth.quadTo(32, 40 + depth, 46, 40);
    p.drawPath(mouth);
}

void PhotoPlaceholder(QPainter& p, const QColor& back, const QColor& figure)
{
    // 64-point grid: a plain backdrop with a head-and-shoulders outline, no likeness.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, back.lighter(130));
    g.setColorAt(1, back);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, 0, 64, 64));
    p.setBrush(figure);
    p.drawEllipse(QRectF(21, 11, 22, 26));
    QPainterPath shoulders;
    shoulders.moveTo(6, 64);
    shoulders.cubicTo(8, 44, 20, 40, 32, 40);
    shoulders.cubicTo(44, 40, 56, 44, 58, 64);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // The frame is drawn last to cover the edges of the backdrop and the shoulders. Its 2-point
    // line is centred 1 point inside the picture, so it fills points 0 to 2 and none of it is cut
    // off.
    p.setPen(Pen(back.darker(140), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 62, 62));
}

void Lodge(QPainter& p, int w, int h)
{
    // A drawn lakeside lodge among pines at dusk.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    // The scene is painted from back to front, each layer covering part of the one before.
    // Positions are fractions of w and h, so one drawing serves all the lodge sizes. The gradient
    // ends at 0.6 h, and its last colour continues down to the lake line at 0.62 h.
    sky.setColorAt(0, QColor(40, 70, 120));
    sky.setColorAt(0.7, QColor(230, 150, 90));
    sky.setColorAt(1, QColor(250, 200, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(0, 0, w, h * 0.62));

    p.setBrush(QColor(255, 230, 170));
    // Both radii come from w, so the sun stays round whatever the picture's proportions. The hills
    // painted next hide its lower part.
    p.drawEllipse(QPointF(w * 0.78, h * 0.42), w * 0.05, w * 0.05);

    QPainterPath hills;
    hills.moveTo(0, h * 0.5);
    hills.cubicTo(w * 0.2, h * 0.32, w * 0.35, h * 0.45, w * 0.5, h * 0.38);
    hills.cubicTo(w * 0.65, h * 0.3, w * 0.85, h * 0.46, w, h * 0.4);
    // The hills are closed along 0.62 h, where the lake begins; moving one of the two without the
    // other would open a strip or hide part of the hills.
    hills.lineTo(w, h * 0.62);
    hills.lineTo(0, h * 0.62);
    hills.closeSubpath();
    p.setBrush(QColor(70, 90, 110));
    p.drawPath(hills);

    QLinearGradient lake(0, h * 0.62, 0, h);
    lake.setColorAt(0, QColor(80, 110, 150));
    lake.setColorAt(1, QColor(30, 50, 80));
    p.setBrush(lake);
    p.drawRect(QRectF(0, h * 0.62, w, h * 0.38));

    // The near shore.
    QPainterPath shore;
    shore.moveTo(0, h * 0.7);
    shore.cubicTo(w * 0.25, h * 0.66, w * 0.55, h * 0.72, w * 0.75, h * 0.68);
    shore.lineTo(w * 0.75, h * 0.8);
    shore.cubicTo(w * 0.5, h * 0.84, w * 0.2, h * 0.8, 0, h * 0.84);
    shore.closeSubpath();
    p.setBrush(QColor(50, 80, 45));
    p.drawPath(shore);

    // The lodge.
    const double lx = w * 0.22, ly = h * 0.52, lw = w * 0.3, lh = h * 0.16;
    // The pen is still off here, so the wall has no outline. It stands from 0.52 h to 0.68 h.
    p.setBrush(QColor(120, 70, 40));
    p.drawRect(QRectF(lx, ly, lw, lh));
    // The joints between the logs thicken with the picture, 2 pixels at a height of 480, but never
    // go below 1, so they stay visible in small pictures.
    p.setPen(Pen(QColor(90, 50, 28), std::max(1.0, h / 240.0)));
    // Five lines, for i from 1 to 5, divide the wall into six logs; the top and bottom edges need
    // none.
    for (int i = 1; i < 6; ++i) p.drawLine(QPointF(lx, ly + lh * i / 6), QPointF(lx + lw, ly + lh * i / 6));
    // Turned off again so that the roof, windows, door and trees are not outlined in the log
    // colour.
    p.setPen(Qt::NoPen);
    QPolygonF roof;
    // The eaves stick out 8 percent of the wall's width on each side, and the ridge is three
    // quarters of the wall's height above it.
    roof << QPointF(lx - lw * 0.08, ly) << QPointF(lx + lw * 0.5, ly - lh * 0.75) << QPointF(lx + lw * 1.08, ly);
    p.setBrush(QColor(70, 45, 35));
    p.drawPolygon(roof);
    p.setBrush(QColor(255, 210, 120));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(lx + lw * (0.12 + i * 0.3), ly + lh * 0.3, lw * 0.14, lh * 0.3));
    // The door comes after the windows on purpose: it overlaps the lower part of the middle one.
    // Its top at 0.45 and height of 0.55 add up to the full wall, so it stands on the ground.
    p.setBrush(QColor(60, 35, 20));
    p.drawRect(QRectF(lx + lw * 0.44, ly + lh * 0.45, lw * 0.12, lh * 0.55));
    // Reflection of the lit windows.
    p.setBrush(QColor(255, 210, 120, 60));
    // The same horizontal offsets as the windows above, so each reflection lies straight below its
    // window; change both loops together. At 0.86 h it falls on the water just below the shore.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(lx + lw * (0.12 + i * 0.3), h * 0.86, lw * 0.14, h * 0.02));

    // Pines.
    auto pine = [&](double x, double base, double height) {
        p.setBrush(QColor(25, 55, 35));
        for (int t = 0; t < 3; ++t) {
            // Each tier starts 0.22 of the height lower but is 0.45 tall, so the tiers overlap.
            // The last one ends 0.11 of the height above the base, and the trunk starts at 0.12,
            // which leaves no gap between them.
            const double top = base - height + t * height * 0.22;
            const double half = height * (0.18 + t * 0.06);
            QPolygonF tier;
            tier << QPointF(x, top) << QPointF(x - half, top + height * 0.45) << QPointF(x + half, top + height * 0.45);
            p.drawPolygon(tier);
        }
        p.setBrush(QColor(60, 40, 25));
        p.drawRect(QRectF(x - height * 0.03, base - height * 0.12, height * 0.06, height * 0.12));
    };
    pine(w * 0.08, h * 0.74, h * 0.34);
    pine(w * 0.16, h * 0.72, h * 0.26);
    pine(w * 0.6, h * 0.71, h * 0.3);
    pine(w * 0.68, h * 0.7, h * 0.22);
    pine(w * 0.92, h * 0.66, h * 0.36);
}

// ---------------------------------------------------------------- the pictures

std::vector<Picture> AllPictures()
{
    // The order of the add calls below is the order in which the pictures are drawn and listed in
    // pictures.qrc.
    std::vector<Picture> list;
    auto add = [&](const char* name, int w, int h, double unit, std::function<void(QPainter&)> draw) {
        list.push_back({name, w, h, unit, std::move(draw)});
    };

    add("bolt", 32, 32, 32, [](QPainter& p) {
        QPolygonF bolt;
        bolt << QPointF(19, 2) << QPointF(7, 18) << QPointF(15, 18) << QPointF(12, 30) << QPointF(25, 12)
             << QPointF(17, 12) << QPointF(21, 2);
        p.setPen(Pen(QColor(170, 110, 10), 1.5));
        p.setBrush(kYellow);
        p.drawPolygon(bolt);
    });

    auto calendar = [](QPainter& p, double s) {
        // s: design grid size (16 or 32)
        const double k = s / 32.0;
        // Every length, including pen widths and corner radii, is multiplied by k. The parameter
        // is the design grid and not the pixel size: Save has already scaled the painter, so
        // passing pixels would scale twice.
        p.setPen(Pen(kPaperEdge, 1.2 * k));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(3 * k, 5 * k, 26 * k, 24 * k), 2 * k, 2 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        // Inset by 0.6, half the border's width, so that the red band leaves the outline visible.
        p.drawRect(QRectF(3.6 * k, 5.6 * k, 24.8 * k, 6 * k));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(9 * k, 2 * k, 2.5 * k, 6 * k), 1 * k, 1 * k);
        p.drawRoundedRect(QRectF(20.5 * k, 2 * k, 2.5 * k, 6 * k), 1 * k, 1 * k);
        p.setBrush(kGrey);
        // Three rows of four day cells. The last one ends at x = 25.9 and y = 26.2, inside the
        // sheet, which ends at 29 both ways.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF((6 + c * 5.5) * k, (14 + r * 4.6) * k, 3.4 * k, 3 * k));
    };
    // The helper is captured by value, because its local variable is gone by the time Save runs
    // this lambda.
    add("calendar", 32, 32, 32, [calendar](QPainter& p) { calendar(p, 32); });
    // A simpler calendar for 16 pixels: at half scale the 2-point outline is 1 pixel wide, and a
    // single marked day replaces the small cells.
    add("calendardate", 16, 16, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 2));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(3, 4, 26, 25), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(4, 5, 24, 7));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(16, 17, 9, 8), 1.5, 1.5);
    });

    add("Check", 24, 24, 32, [](QPainter& p) {
        CheckMark(p, kGreen, 5, QPointF(6, 17), QPointF(13, 24), QPointF(27, 8));
    });
    add("GreenCheck20", 20, 20, 32, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        CheckMark(p, Qt::white, 4, QPointF(9, 16), QPointF(14, 21), QPointF(23, 10));
    });

    add("Chef", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1.3));
        p.setBrush(Qt::white);
        QPainterPath hat;
        hat.addEllipse(QRectF(4, 6, 12, 12));
        hat.addEllipse(QRectF(10, 2, 13, 13));
        hat.addEllipse(QRectF(17, 6, 12, 12));
        hat.addRect(QRectF(8, 12, 17, 10));
        // With the default odd-even rule the overlaps of the circles and the rectangle would
        // become holes. Winding keeps them filled, and simplified then merges the parts so that no
        // inner edges are outlined.
        hat.setFillRule(Qt::WindingFill);
        p.drawPath(hat.simplified());
        p.drawRect(QRectF(8, 22, 17, 7));
        p.setPen(Pen(kPaperEdge, 1));
        p.drawLine(QPointF(13, 23), QPointF(13, 28));
        p.drawLine(QPointF(20, 23), QPointF(20, 28));
    });

    add("food", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 6, 20, 20));
        p.setBrush(QColor(235, 238, 240));
        p.drawEllipse(QRectF(11, 10, 12, 12));
        p.setPen(Pen(kGrey, 2));
        p.drawLine(QPointF(4, 6), QPointF(4, 28));  // fork
        p.setPen(Pen(kGrey, 1));
        p.drawLine(QPointF(2.5, 5), QPointF(2.5, 12));
        p.drawLine(QPointF(5.5, 5), QPointF(5.5, 12));
        p.setPen(Pen(kGrey, 2.4));
        p.drawLine(QPointF(30, 5), QPointF(30, 28));  // knife
    });

    add("go_first", 16, 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3, 3, 2, 10));
        ArrowHead(p, 5.5, 8, 7.5, 5, -1, kBlue);
    });
    // Mirror image of go_first about x = 8: the bar from 3 to 5 becomes 11 to 13, and the tip at
    // 5.5 becomes 10.5. A change to one belongs in both.
    add("go_last", 16, 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(11, 3, 2, 10));
        ArrowHead(p, 10.5, 8, 7.5, 5, 1, kBlue);
    });

    add("grid", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRect(QRectF(3.5, 5.5, 25, 5));
        p.setPen(Pen(kGrey, 1));
        // The steps are halves, which a double holds exactly, so the loop always takes y = 15.5,
        // 21 and 26.5.
        for (double y = 15.5; y < 27; y += 5.5) p.drawLine(QPointF(3, y), QPointF(29, y));
        for (double x = 11.5; x < 29; x += 8.5) p.drawLine(QPointF(x, 5), QPointF(x, 27));
    });
    add("gridflat", 16, 16, 16, [](QPainter& p) {
        p.setPen(QPen(kGrey, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
    });

    add("help24", 24, 24, 24, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        // The curve of the question mark is an open path; with the blue brush of the disc still
        // set, its inside would be painted.
        p.setBrush(Qt::NoBrush);
        QPainterPath q;
        q.moveTo(8.5, 9);
        q.cubicTo(8.5, 4.5, 15.5, 4.5, 15.5, 9);
        q.cubicTo(15.5, 12, 12, 12, 12, 15);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 18.6), 1.6, 1.6);
    });

    add("hidden_event", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1.2));
        p.setBrush(QColor(190, 215, 245));
        p.drawRoundedRect(QRectF(3, 7, 26, 18), 3, 3);
        // A closed eye.
        p.setPen(Pen(kInk, 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath lid;
        lid.moveTo(9, 15);
        lid.quadTo(16, 21, 23, 15);
        p.drawPath(lid);
        // The lashes fan out from the middle: the one at 11 ends at x = 10, the one at 16 goes
        // straight down, and the one at 21 ends at 22.
        for (double x : {11.0, 16.0, 21.0}) p.drawLine(QPointF(x, 18), QPointF(x + (x - 16) * 0.2, 21));
        p.setPen(Pen(kRed, 2.2));
        p.drawLine(QPointF(5, 27), QPointF(27, 5));
    });

    add("info16", 16, 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 4.6), 1.3, 1.3);
        p.drawRoundedRect(QRectF(6.9, 6.8, 2.2, 6.2), 0.8, 0.8);
    });

    auto tag = [](QPainter& p, double dx, double dy, const QColor& colour) {
        // The outline spans 18 by 12 points from (3, 3) before the shift. On a 24-point grid dy
        // may go up to 9 before the bottom edge leaves the picture.
        QPainterPath t;
        t.moveTo(3 + dx, 9 + dy);
        t.lineTo(9 + dx, 3 + dy);
        t.lineTo(21 + dx, 3 + dy);
        t.lineTo(21 + dx, 15 + dy);
        t.lineTo(9 + dx, 15 + dy);
        t.closeSubpath();
        p.setPen(Pen(colour.darker(150), 1));
        p.setBrush(colour);
        p.drawPath(t);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8.5 + dx, 9 + dy), 1.6, 1.6);
    };
    add("labels", 24, 24, 24, [tag](QPainter& p) {
        tag(p, 1, 1, QColor(250, 220, 120));
        // Drawn second so that it lies over the first tag and hides its lower part.
        tag(p, 1, 7, kOrange);
    });
    add("label", 24, 24, 24, [tag](QPainter& p) { tag(p, 0, 3, kOrange); });

    // The size is given twice, for the image and for Lodge, and the two have to agree because a
    // grid of 0 means no scaling. All three sizes are 4 to 3, so the scene keeps its proportions.
    add("Lodge320", 320, 240, 0, [](QPainter& p) { Lodge(p, 320, 240); });
    add("Lodge360", 360, 270, 0, [](QPainter& p) { Lodge(p, 360, 270); });
    add("lodge", 640, 480, 0, [](QPainter& p) { Lodge(p, 640, 480); });

    add("medical", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(13, 7, 6, 18));
        p.drawRect(QRectF(7, 13, 18, 6));
    });

    // The lambdas below keep their own copy of this colour, since they run after this function has
    // returned.
    const QColor faceYellow(250, 210, 70);
    add("mild", 64, 64, 64, [faceYellow](QPainter& p) {
        Face(p, faceYellow, [](QPainter& p) {
            Eyes(p);
            p.setPen(Pen(kInk, 3));
            p.drawLine(QPointF(20, 44), QPointF(44, 44));
        });
    });
    add("sad", 64, 64, 64, [](QPainter& p) {
        Face(p, QColor(240, 150, 110), [](QPainter& p) {
            Eyes(p);
            Smile(p, -10);
        });
    });
    add("smiley", 64, 64, 64, [faceYellow](QPainter& p) {
        Face(p, faceYellow, [](QPainter& p) {
            Eyes(p);
            Smile(p, 12);
        });
    });
    add("smiley1", 64, 64, 64, [faceYellow](QPainter& p) {
        Face(p, faceYellow, [](QPainter& p) {
            // A wink.
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QRectF(20, 20, 7, 10));
            p.setPen(Pen(kInk, 3));
            p.drawLine(QPointF(36, 26), QPointF(45, 24));
            Smile(p, 12);
        });
    });
    add("smiley2", 64, 64, 64, [faceYellow](QPainter& p) {
        Face(p, faceYellow, [](QPainter& p) {
            Eyes(p);
            // A wide open grin.
            QPainterPath mouth;
            mouth.moveTo(17, 37);
            // The mouth reaches down to y = 48.5, halfway to the control point; closing the path
            // adds the straight upper lip.
            mouth.quadTo(32, 60, 47, 37);
            mouth.closeSubpath();
            p.setPen(Pen(kInk, 2));
            p.setBrush(QColor(150, 40, 40));
            p.drawPath(mouth);
        });
    });
    add("smiley3", 64, 64, 64, [](QPainter& p) {
        Face(p, QColor(150, 215, 120), [](QPainter& p) {
            // Sunglasses.
            p.setPen(Pen(kInk, 2));
            p.setBrush(kInk);
            p.drawRoundedRect(QRectF(14, 21, 15, 10), 4, 4);
            p.drawRoundedRect(QRectF(35, 21, 15, 10), 4, 4);
            p.drawLine(QPointF(29, 24), QPointF(35, 24));
            Smile(p, 10);
        });
    });
    add("smiley4", 64, 64, 64, [](QPainter& p) {
        Face(p, QColor(130, 190, 240), [](QPainter& p) {
            // Happy closed eyes.
            p.setPen(Pen(kInk, 3));
            p.setBrush(Qt::NoBrush);
            QPainterPath eyes;
            eyes.moveTo(19, 28);
            eyes.quadTo(23.5, 20, 28, 28);
            // A second moveTo starts a separate curve in the same path, so no line joins the two
            // eyes.
            eyes.moveTo(36, 28);
            eyes.quadTo(40.5, 20, 45, 28);
            p.drawPath(eyes);
            Smile(p, 14);
        });
    });

    auto page = [](QPainter& p, const QRectF& r) {
        p.setPen(Pen(kPaperEdge, 1));
        p.setBrush(kPaper);
        p.drawRect(r);
        // The number of lines follows from the height, rounded down: a sheet 26 high gets (26 - 6)
        // / 4 = 5 lines, one 16 high gets 2, and one 13 high gets 1.
        TextLines(p, r.left() + 3, r.right() - 3, r.top() + 4, int((r.height() - 6) / 4), 4, kGrey);
    };
    add("orientportrait", 32, 32, 32, [page](QPainter& p) { page(p, QRectF(8, 3, 16, 26)); });
    add("orientlandscape", 32, 32, 32, [page](QPainter& p) { page(p, QRectF(3, 8, 26, 16)); });
    add("orientauto", 32, 32, 32, [page](QPainter& p) {
        page(p, QRectF(3, 3, 14, 20));
        page(p, QRectF(11, 15, 19, 13));
        p.setPen(Pen(kBlue, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(18, 2, 12, 12), 0, 180 * 16);
        ArrowHead(p, 30, 10, 4, 2.5, 1, kBlue);
    });

    add("PDF_32", 32, 32, 32, [](QPainter& p) {
        Page(p, QRectF(5, 2, 22, 28), 7);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(2, 15, 24, 10), 2, 2);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // A pixel size is also in design points here, because the painter scales text too. If the
        // named font is not installed, Qt picks another, and the lettering of the written file
        // changes with it.
        font.setPixelSize(8);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 15, 24, 10), Qt::AlignCenter, QStringLiteral("PDF"));
    });

    auto pencil = [](QPainter& p, double s, bool active) {
        // The pencil pictures are added with a grid of 0, so the scaling is done here from the
        // size in pixels; for 24 pixels k is 0.75.
        const double k = s / 32.0;
        if (active) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 170, 230, 110));
            p.drawEllipse(QRectF(1 * k, 1 * k, 30 * k, 30 * k));
        }
        p.save();
        // Points pass through these in reverse: turned by 45 degrees, moved to the middle of the
        // grid, then scaled. The pencil can so be drawn lying along the x axis, and its point at
        // (12, 0) lands near (24.5, 24.5), at the lower right.
        p.scale(k, k);
        p.translate(16, 16);
        p.rotate(45);
        p.setPen(Pen(QColor(120, 80, 20), 1));
        p.setBrush(active ? QColor(255, 190, 60) : kYellow);
        p.drawRect(QRectF(-11, -3.5, 16, 7));
        p.setBrush(QColor(230, 130, 150));
        p.drawRect(QRectF(-14, -3.5, 3, 7));
        QPolygonF tip;
        tip << QPointF(5, -3.5) << QPointF(12, 0) << QPointF(5, 3.5);
        p.setBrush(QColor(240, 215, 170));
        p.drawPolygon(tip);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPolygonF lead;
        // The lead starts at x = 9.6, where the wooden tip is 3.5 * 2.4 / 7 = 1.2 points wide on
        // each side, so its edges lie exactly on those of the tip.
        lead << QPointF(9.6, -1.2) << QPointF(12, 0) << QPointF(9.6, 1.2);
        p.drawPolygon(lead);
        p.restore();
    };
    add("pencil1", 32, 32, 0, [pencil](QPainter& p) { pencil(p, 32, false); });
    add("pencil2", 32, 32, 0, [pencil](QPainter& p) { pencil(p, 32, true); });
    add("pencil_24", 24, 24, 0, [pencil](QPainter& p) { pencil(p, 24, false); });

    add("print2screen", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(QColor(210, 228, 250));
        p.drawRoundedRect(QRectF(2, 4, 28, 19), 2, 2);
        p.setBrush(kInk);
        p.drawRect(QRectF(13, 23, 6, 3));
        p.drawRoundedRect(QRectF(8, 26, 16, 2.5), 1, 1);
        p.setPen(Pen(kPaperEdge, 0.8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(10, 6.5, 12, 14));
        TextLines(p, 12, 20, 9, 3, 3.2, kGrey);
    });

    auto printer = [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(QColor(170, 176, 184));
        // The body covers the lower end of the sheet drawn before it, which seems to go in at the
        // back; the sheet drawn after it comes out in front.
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2.5, 2.5);
        p.setBrush(kPaper);
        p.setPen(Pen(kPaperEdge, 1));
        p.drawRect(QRectF(8, 19, 16, 10));
        TextLines(p, 10, 22, 22, 3, 2.5, kGrey);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
    };
    add("printer", 32, 32, 32, printer);

    add("refresh", 24, 24, 24, [](QPainter& p) { CircularArrow(p, QPointF(12, 12.5), 8, 2.8, kGreen); });

    auto report = [](QPainter& p, bool active) {
        if (active) {
            // The highlight goes beneath the sheet, so it has to be painted before Page.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 170, 230, 110));
            p.drawEllipse(QRectF(1, 1, 30, 30));
        }
        Page(p, QRectF(7, 3, 18, 26), 6);
        TextLines(p, 10, 22, 11, 5, 3.4, active ? kBlue : kGrey);
        p.setPen(Pen(active ? kBlue : kInk, 1.8));
        p.drawLine(QPointF(10, 7), QPointF(16, 7));
    };
    add("report1", 32, 32, 32, [report](QPainter& p) { report(p, false); });
    add("report2", 32, 32, 32, [report](QPainter& p) { report(p, true); });
    add("reports", 32, 32, 32, [](QPainter& p) {
        // The sheets go from back to front, each 4 points further left and 3 lower. Text is put on
        // the front one, the one in full view.
        Page(p, QRectF(11, 2, 17, 22), 5);
        Page(p, QRectF(7, 5, 17, 22), 5);
        Page(p, QRectF(3, 8, 17, 22), 5);
        TextLines(p, 6, 17, 15, 4, 3.4, kGrey);
    });

    add("staffImage", 32, 32, 32, [](QPainter& p) {
        Person(p, QPointF(21, 10), 16, QColor(90, 130, 180));
        Person(p, QPointF(12, 13), 17, kBlue);
    });
    add("staff_follow", 32, 32, 32, [](QPainter& p) {
        Person(p, QPointF(11, 10), 17, kBlue);
        p.setPen(Pen(kOrange, 2.6));
        p.drawLine(QPointF(19, 22), QPointF(27, 22));
        ArrowHead(p, 31, 22, 6, 4.5, 1, kOrange);
    });
    add("userImage", 32, 32, 32, [](QPainter& p) { Person(p, QPointF(16, 10), 22, kBlue); });

    add("undo", 24, 24, 24, [](QPainter& p) {
        p.setPen(QPen(kBlue, 2.8, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(8, 9);
        arc.lineTo(14, 9);
        arc.cubicTo(22, 9, 22, 20, 14, 20);
        arc.lineTo(9, 20);
        p.drawPath(arc);
        // The base of the head is at x = 2 + 7 = 9 while the line starts at 8, so they overlap by
        // a point and no seam shows.
        ArrowHead(p, 2, 9, 7, 5, -1, kBlue);
    });

    add("signup", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(QColor(120, 80, 40), 1.2));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(5, 4, 22, 27), 2, 2);
        p.setPen(Pen(kPaperEdge, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 7, 16, 21));
        p.setPen(Pen(kInk, 1));
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(12, 2, 8, 5), 1.5, 1.5);
        for (int i = 0; i < 3; ++i) {
            CheckMark(p, kGreen, 1.6, QPointF(10, 12 + i * 5.5), QPointF(11.5, 13.6 + i * 5.5),
                      QPointF(14, 10.5 + i * 5.5));
            // Set again in every round, because CheckMark leaves its green pen behind.
            p.setPen(Pen(kGrey, 1.3));
            p.drawLine(QPointF(16, 12 + i * 5.5), QPointF(22, 12 + i * 5.5));
        }
    });

    add("text", 32, 32, 32, [](QPainter& p) {
        Page(p, QRectF(5, 2, 22, 28), 6);
        p.setPen(Pen(kInk, 2.4));
        p.drawLine(QPointF(10, 8), QPointF(19, 8));
        p.drawLine(QPointF(14.5, 8), QPointF(14.5, 16));
        TextLines(p, 9, 23, 20, 3, 3.2, kGrey);
    });

    add("schedule", 32, 32, 32, [](QPainter& p) {
        p.setPen(Pen(kPaperEdge, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 4.5, 27, 23));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3, 5, 26, 4));
        const QColor blocks[] = {kGreen, kOrange, kLightBlue, kYellow};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                // Leaves out four of the twelve cells, row and column counted from 0: (0, 1), (1,
                // 0), (1, 3) and (2, 2), so the schedule shows free periods.
                if ((r + c) % 3 == 1) continue;
                // With four cells to a row this index works out to c, so each column keeps one
                // colour all the way down.
                p.setBrush(blocks[(r * 4 + c) % 4]);
                p.drawRect(QRectF(4 + c * 6.3, 11 + r * 5.5, 5, 4));
            }
    });

    add("PersonPhoto1", 64, 64, 64, [](QPainter& p) {
        PhotoPlaceholder(p, QColor(110, 150, 200), QColor(225, 232, 240));
    });
    add("PersonPhoto2", 64, 64, 64, [](QPainter& p) {
        PhotoPlaceholder(p, QColor(120, 175, 130), QColor(232, 240, 228));
    });

    add("LeftArrow16", 16, 16, 16, [](QPainter& p) { ArrowHead(p, 3.5, 8, 9, 6, -1, kInk); });
    add("RightArrow16", 16, 16, 16, [](QPainter& p) { ArrowHead(p, 12.5, 8, 9, 6, 1, kInk); });

    add("menu_close", 16, 16, 16, [](QPainter& p) { Cross(p, QRectF(4, 4, 8, 8), kInk, 2); });
    add("menu_close2", 12, 12, 12, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
        Cross(p, QRectF(3.8, 3.8, 4.4, 4.4), Qt::white, 1.5);
    });
    add("menu_closeall", 16, 16, 16, [](QPainter& p) {
        p.setPen(Pen(kGrey, 1));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(5.5, 1.5, 9, 8));
        p.drawRect(QRectF(3.5, 3.5, 9, 8));
        p.drawRect(QRectF(1.5, 5.5, 9, 8));
        Cross(p, QRectF(3.5, 7.5, 5, 4), kRed, 1.5);
    });
    add("menu_close2end", 16, 16, 16, [](QPainter& p) {
        Cross(p, QRectF(1.5, 4.5, 6, 6), kRed, 1.6);
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(9, 7.5), QPointF(11, 7.5));
        ArrowHead(p, 13.5, 7.5, 3.5, 3, 1, kInk);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(14, 2, 1.6, 11));
    });
    add("menu_newtab", 16, 16, 16, [](QPainter& p) {
        QPainterPath t;
        t.moveTo(1, 13.5);
        t.lineTo(3, 4.5);
        t.lineTo(11, 4.5);
        t.lineTo(13, 13.5);
        p.setPen(Pen(kGrey, 1));
        p.setBrush(QColor(225, 232, 242));
        // The path is left open at the bottom: the fill closes it, but no line is drawn there, as
        // on a tab that joins its page.
        p.drawPath(t);
        p.setPen(Pen(kGreen, 2));
        p.drawLine(QPointF(12, 1.5), QPointF(12, 7.5));
        p.drawLine(QPointF(9, 4.5), QPointF(15, 4.5));
    });
    add("menu_search", 16, 16, 16, [](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(Pen(kInk, 2.4));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    });
    add("menu_check", 16, 16, 16, [](QPainter& p) {
        CheckMark(p, kGreen, 2.2, QPointF(2.5, 8.5), QPointF(6, 12), QPointF(13.5, 3.5));
    });
    add("menu_moveleft", 16, 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(1, 2, 1.6, 12));
        p.setPen(Pen(kBlue, 1.8));
        p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
        ArrowHead(p, 3.5, 8, 5, 4, -1, kBlue);
    });
    // Mirror image of menu_moveleft about x = 8; a change to one belongs in both.
    add("menu_moveright", 16, 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(13.4, 2, 1.6, 12));
        p.setPen(Pen(kBlue, 1.8));
        p.drawLine(QPointF(1.5, 8), QPointF(8, 8));
        ArrowHead(p, 12.5, 8, 5, 4, 1, kBlue);
    });
    add("menu_refresh", 16, 16, 16, [](QPainter& p) { CircularArrow(p, QPointF(8, 8.5), 5.2, 1.9, kGreen); });
    add("menu_rename", 16, 16, 16, [](QPainter& p) {
        p.setPen(Pen(kGrey, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 4.5, 15, 7));
        p.setPen(Pen(kBlue, 1.3));
        p.drawLine(QPointF(3, 8), QPointF(8, 8));
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(11, 2), QPointF(11, 14));
        p.drawLine(QPointF(9.5, 2), QPointF(12.5, 2));
        p.drawLine(QPointF(9.5, 14), QPointF(12.5, 14));
    });

    add("newbarcode", 24, 24, 24, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1, 4, 19, 15));
        p.setBrush(kInk);
        const double widths[] = {1.2, 0.6, 1.8, 0.6, 1.2, 0.6, 0.6, 1.8, 1.2, 0.6};
        double x = 2.5;
        // The count has to match the length of widths. Each bar is followed by a gap of 0.9, so x
        // moves on by 2.1 after a bar of 1.2.
        for (int i = 0; i < 10; ++i) {
            p.drawRect(QRectF(x, 5.5, widths[i], 12));
            x += widths[i] + 0.9;
        }
        // The badge is drawn over the end of the bars, and its plus sign is centred on the same
        // point, (19, 18).
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(14, 13, 10, 10));
        p.setPen(Pen(Qt::white, 1.8));
        p.drawLine(QPointF(19, 15.2), QPointF(19, 20.8));
        p.drawLine(QPointF(16.2, 18), QPointF(21.8, 18));
    });

    add("brellwick_128", 128, 128, 128, [](QPainter& p) {
        QLinearGradient back(0, 0, 0, 128);
        back.setColorAt(0, QColor(40, 110, 150));
        back.setColorAt(1, QColor(20, 60, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 26, 26);
        p.setBrush(QColor(250, 190, 80));
        p.drawEllipse(QPointF(88, 38), 14, 14);
        // Hills and a lake.
        QPainterPath hill;
        hill.moveTo(4, 92);
        hill.cubicTo(40, 70, 80, 84, 124, 74);
        // The hill goes down to 100 while the water starts at 96. The water is drawn later and
        // covers the overlap, so the tile does not show through between them.
        hill.lineTo(124, 100);
        hill.lineTo(4, 100);
        hill.closeSubpath();
        p.setBrush(QColor(30, 90, 60));
        p.drawPath(hill);
        QPainterPath water;
        water.addRoundedRect(QRectF(4, 96, 120, 28), 26, 26);
        // The plain strip fills in the upper corners of the rounded rectangle for a straight
        // waterline, while the lower corners stay round. Winding fill is needed because the strip
        // overlaps the rectangle and would otherwise cut a hole.
        water.addRect(QRectF(4, 96, 120, 10));
        water.setFillRule(Qt::WindingFill);
        p.setBrush(QColor(70, 150, 200));
        p.drawPath(water.simplified());
        // Two pines.
        auto pine = [&](double x, double base, double h) {
            p.setBrush(QColor(245, 248, 240));
            for (int t = 0; t < 3; ++t) {
                // Like the pines of Lodge but slimmer and without a trunk. For base 94 and height
                // 62 the top is at y = 32 and the lowest tier ends at about 85.3.
                const double top = base - h + t * h * 0.22;
                const double half = h * (0.16 + t * 0.06);
                QPolygonF tier;
                tier << QPointF(x, top) << QPointF(x - half, top + h * 0.42) << QPointF(x + half, top + h * 0.42);
                p.drawPolygon(tier);
            }
        };
        pine(40, 94, 62);
        pine(62, 92, 44);
    });

    return list;
}

bool Save(const Picture& picture, const QString& folder)
{
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawings cover just part of it, so it has to be
    // cleared first.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read below, so that all drawing is
        // finished by then.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The scale is taken for each direction on its own, so a picture that is not square would
        // stretch a square grid. Unit is a double, so the division keeps its fraction: 20 / 32
        // gives 0.625.
        if (picture.Unit > 0) p.scale(picture.Width / picture.Unit, picture.Height / picture.Unit);
        picture.Draw(p);
    }
    const QString path = folder + QStringLiteral("/pictures/") + QLatin1String(picture.Name) + QStringLiteral(".png");
    // The photographic backdrops have no transparency.
    const QImage out = image.hasAlphaChannel() && picture.Unit == 0 && picture.Width >= 320
                           ? image.convertToFormat(QImage::Format_RGB32)
                           : image.convertToFormat(QImage::Format_ARGB32);
    // PNG is lossless, so the number affects the file's size and not the picture. The result is
    // false if the file could not be written, for instance when the pictures folder does not
    // exist.
    return out.save(path, "PNG", 9);
}

}  // namespace

int main(int argc, char** argv)
{
    // Needed for the fonts and the text of PDF_32. It is created before the arguments are counted
    // because it removes the options Qt itself understands, such as -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <resource folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Save does not create folders, so this has to come before the first picture. Folders that
    // already exist are left alone.
    QDir().mkpath(folder + QStringLiteral("/pictures"));

    const std::vector<Picture> pictures = AllPictures();
    // QSaveFile writes to a temporary file and replaces the real one at commit. Each early return
    // below therefore leaves the previous list in place, though pictures already saved by then
    // stay replaced.
    QSaveFile qrc(folder + QStringLiteral("/pictures.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text)) return 1;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<!-- Written by scripts/make-pictures.sh. -->\n<RCC version=\"1.0\">\n"
         << "  <qresource prefix=\"/\">\n";
    for (const Picture& picture : pictures) {
        // A picture enters the list after its file has been written, and the first failure stops
        // the run.
        if (!Save(picture, folder)) {
            std::fprintf(stderr, "cannot write %s\n", picture.Name);
            return 1;
        }
        // Names go into the XML as they are, so they must not contain characters such as & or <.
        list << "    <file>pictures/" << picture.Name << ".png</file>\n";
    }
    list << "  </qresource>\n</RCC>\n";
    // The stream keeps text in its own buffer; without the flush the end of the list could be
    // missing from the committed file.
    list.flush();
    // Also fails if an earlier write to the file failed, so this one check covers the whole list.
    if (!qrc.commit()) return 1;
    std::printf("%zu pictures\n", pictures.size());
    return 0;
}
