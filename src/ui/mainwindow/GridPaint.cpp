#include "ui/mainwindow/GridPaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace GridPaint {


int LineHeight(const QPainter& g) { return QFontMetrics(g.font()).height(); }

namespace {

// The lines drawn lately, laid out once: a grid repeats its names from cell
// to cell and from one redraw to the next, and laying out text costs more
// than drawing it. Kept per font (hidden events are italic), each line under
// its text and the width it was fitted to; emptied when it grows large.
struct FittedLines {
    QFont Font;
    QHash<QString, QStaticText> Lines;
};

constexpr int kMaxFittedLines = 4096;

const QStaticText& FittedLine(const QFont& font, const QString& text, qreal width)
{
    static std::vector<FittedLines> fonts;
    static int count = 0;
    auto cache = std::find_if(fonts.begin(), fonts.end(), [&font](const FittedLines& f) { return f.Font == font; });
    if (cache == fonts.end()) {
        if (fonts.size() >= 8) {
            fonts.clear();
            count = 0;
        }
        fonts.push_back({font, {}});
        cache = fonts.end() - 1;
    }
    const QString key = QString::number(width, 'f', 2) + QLatin1Char('|') + text;
    const auto found = cache->Lines.constFind(key);
    if (found != cache->Lines.cend()) return *found;
    if (count >= kMaxFittedLines) {
        for (FittedLines& f : fonts) f.Lines.clear();
        count = 0;
    }
    const QFontMetricsF metrics(font);
    const QString shown =
        metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
    QStaticText line(shown);
    line.setTextFormat(Qt::PlainText);
    line.setPerformanceHint(QStaticText::AggressiveCaching);
    line.prepare(QTransform(), font);
    ++count;
    return *cache->Lines.insert(key, line);
}

}  // namespace

void DrawLine(QPainter& g, const QString& text, qreal x, qreal baseline, qreal width, const QColor& color)
{
    if (text.isEmpty() || width < 1) return;
    const QFont& font = g.font();
    const QStaticText& line = FittedLine(font, text, width);
    if (line.text().isEmpty()) return;
    const QPen kept = g.pen();
    g.setPen(color);
    g.drawStaticText(QPointF(x, baseline - QFontMetricsF(font).ascent()), line);
    g.setPen(kept);
}

void DrawWrapped(QPainter& g, const QString& text, qreal x, qreal baseline, qreal width, const QColor& color)
{
    if (text.isEmpty() || width < 1) return;
    const QFontMetricsF metrics(g.font());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    g.save();
    g.setPen(color);
    // Tall enough for any wrap; the first line's baseline lands on `baseline`.
    g.drawText(QRectF(x, baseline - metrics.ascent(), width, metrics.height() * 20), text, option);
    g.restore();
}

Clip::Clip(QPainter& g, qreal x, qreal y, qreal width, qreal height) : g_(g)
{
    const QRectF exact(x, y, width, height);
    area_ = QRect(QPoint(int(std::floor(exact.left())), int(std::floor(exact.top()))),
                  QPoint(int(std::ceil(exact.right())) - 1, int(std::ceil(exact.bottom())) - 1));
    g_.save();
    g_.translate(x, y);
    g_.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
}

Clip::~Clip() { g_.restore(); }

namespace {

void FillDisc(QPainter& g, const QRectF& bounds, const QColor& color)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawEllipse(bounds);
}

}  // namespace

QRect LowerHalfDisc(QPainter& g, qreal x, qreal y, const QColor& color)
{
    Clip area(g, x, y, kDiscWidth, kDiscHalf);
    FillDisc(g, QRectF(0, -kDiscHalf, kDiscWidth, kDiscWidth), color);
    return area.Area();
}

QRect UpperHalfDisc(QPainter& g, qreal x, qreal y, const QColor& color)
{
    Clip area(g, x, y, kDiscWidth, kDiscHalf);
    FillDisc(g, QRectF(0, 0, kDiscWidth, kDiscWidth), color);
    return area.Area();
}

QRect GroupMark(QPainter& g, qreal x, qreal y, bool locked, const QColor& color)
{
    Clip area(g, x, y, 15, 30);
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color);
    pen.setWidth(1);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    // Outlines nine pixels across: Qt's outline covers width + 1 pixels.
    for (int corner : {0, 3, 6}) g.drawRect(corner, corner, 8, 8);
    if (locked) {
        g.fillRect(4, 23, 10, 6, color);
        g.drawEllipse(5, 17, 7, 9);
    }
    return area.Area();
}

}  // namespace GridPaint
