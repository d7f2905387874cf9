// Lines, filled boxes and barcodes.

#include "orvo/Code128.h"
#include "orvo/Engine.h"

#include "data/Data.h"
#include "data/Debug.h"

#include <QPainter>

namespace orvo {

namespace {

// The kinds that are painted; for the others the drawing functions leave the surface alone but
// still trace.
bool DrawnKind(qint64 kind) { return kind == kPrinter || kind == kPDFFile || kind == kScreen || kind == kCamperView; }

// Null when the kind is not painted, there is no painter or it is not active; callers must test
// for it before drawing.
QPainter* DrawingPainter(const Graphics& g, qint64 kind)
{
    QPainter* painter = DrawnKind(kind) ? g.Painter() : nullptr;
    return painter && painter->isActive() ? painter : nullptr;
}

// The offset of the printable area on the surface.
QPointF Origin(qint64 kind)
{
    return (kind == kPrinter || kind == kPDFFile) ? QPointF(LeftMarginDots, TopMarginDots) : QPointF();
}

}  // namespace

void DrawLine(Graphics& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = DrawingPainter(g, kind)) {
        const QPointF origin = Origin(kind);
        const QPointF from = origin + QPointF(x1, y1), to = origin + QPointF(x2, y2);
        // The engine may keep the line back as a waiting rule. If it refuses, glyphs and rules
        // already waiting on the same output are painted first, so the page keeps its drawing
        // order. A canvas painter has nothing waiting.
        if (!engine::PendRule(*painter, from, to)) {
            if (painter == engine::Current().Painter.get()) engine::FlushPending();
            painter->drawLine(from, to);
        }
    }
    if (engine::Tracing())
        engine::Trace(QStringLiteral("orvo.DrawLine %1,%2 %3,%4").arg(x1).arg(y1).arg(x2).arg(y2));
}

void FillRect(Graphics& g, const QColor& colour, qint64 x, qint64 y, qint64 width, qint64 height)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = DrawingPainter(g, kind)) {
        // Paints what is still waiting, which would otherwise land on top of the box, and ends the
        // hairline treatment of later rules, since the fill hands the pen over.
        engine::PenHandedOver(*painter);
        painter->fillRect(QRectF(Origin(kind) + QPointF(x, y), QSizeF(width, height)), colour);
    }
    if (engine::Tracing())
        engine::Trace(QStringLiteral("orvo.FillRect %1 %2,%3 %4 %5")
                          .arg(QString::number(colour.rgb() & 0xFFFFFF, 16))
                          .arg(x)
                          .arg(y)
                          .arg(width)
                          .arg(height));
}

void Barcode(Graphics& g, const QString& text, bool showText, qint64 height, double module)
{
    const qint64 bars = height == 0 ? 15 : height;
    const qint64 kind = KindFor(g);
    if (engine::Tracing())
        Debug::Print(QStringLiteral("Barcode at ") + QString::number(CursorX) + QLatin1Char(',') + QString::number(CursorY) +
                     (module != 1 ? QStringLiteral(" module ") + QString::number(module, 'f', 3) : QString()));
    QPainter* painter = DrawingPainter(g, kind);
    // Without a painter neither the cursor nor the font size changes, even when the text is to be
    // shown.
    if (!painter) return;
    engine::SettleTab(g);
    engine::PenHandedOver(*painter);
    const QString modules = Code128Encode(text);
    // Each run of bar modules is one black box, `module` units a module.
    const QPointF at = Origin(kind) + QPointF(CursorX, CursorY);
    for (qsizetype i = 0; i < modules.size();) {
        if (modules[i] != QLatin1Char('1')) {
            ++i;
            continue;
        }
        // The start pattern 11010010000, for example, gives boxes at modules 0, 3 and 6, the first
        // two modules wide.
        qsizetype end = i;
        while (end < modules.size() && modules[end] == QLatin1Char('1')) ++end;
        painter->fillRect(QRectF(at + QPointF(qreal(i) * module, 0), QSizeF(qreal(end - i) * module, qreal(bars))),
                          Qt::black);
        i = end;
    }
    // The caption goes below the bars, and only then does this function move the cursor down by
    // their height.
    if (showText) {
        const qint64 x = CursorX;
        CursorY += bars;
        const qint64 size = CurrentFontSize(g);
        SetFontSize(g, 8);
        // Measured after the change to size 8, so that the width fits what is printed. One
        // character makes 46 modules: with module 1 and a width of 6, the caption starts at x + 23
        // - 3. A caption wider than the bars starts left of x.
        const qint64 width = StringWidth(g, Code128Text(text));
        CursorX = x + qint64(double(modules.size()) * module) / 2 - width / 2;
        Print(g, Code128Text(text));
        SetFontSize(g, size);
    }
}

}  // namespace orvo
