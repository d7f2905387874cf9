#pragma once
// Where a printout drew its codes and what a scanner reads there: the trace
// of a run with debug information on gives each symbol's corner in drawing
// order ("Barcode at x,y", and "module m" after it where a module is not a
// unit wide; the page counted by the page ends it traced or, for
// printouts that go down their pages, by the corner going up); the PDF's
// pages, rendered, are cut at each corner and read by zbarimg one at a time.

#include "orvo/Code128.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace DrawnCodes {

struct Drawn {
    int Page = 0;
    double X = 0, Y = 0;  // the symbol's corner, in points on the paper
    double Module = 1;    // a module's width, in points
    QString Read;         // what zbarimg reads at that place
};

// The corners in drawing order. byPageEnds: pages counted by "orvo.NewPage";
// else a corner above the one before starts a new page. margin: the page
// margins in points (the cursor counts from the printable area).
inline std::vector<Drawn> Corners(const QStringList& trace, bool byPageEnds, double margin = 36)
{
    static const QRegularExpression at(QStringLiteral("^Barcode at (-?\\d+),(-?\\d+)(?: module ([\\d.]+))?$"));
    std::vector<Drawn> corners;
    int page = 0;
    for (const QString& line : trace) {
        if (byPageEnds && line == QStringLiteral("orvo.NewPage")) ++page;
        const auto m = at.match(line);
        if (!m.hasMatch()) continue;
        Drawn d;
        d.X = m.captured(1).toDouble() + margin;
        d.Y = m.captured(2).toDouble() + margin;
        if (m.hasCaptured(3)) d.Module = m.captured(3).toDouble();
        if (!byPageEnds && !corners.empty() && d.Y < corners.back().Y) ++page;
        d.Page = page;
        corners.push_back(d);
    }
    return corners;
}

inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Reads the symbol at each corner (a strip of the bars only, with white
// either side), longest symbol `widest` points.
inline void ReadAt(const QString& pdf, std::vector<Drawn>& corners, double widest = 160)
{
    constexpr double kDpi = 300, kScale = kDpi / 72;
    QTemporaryDir dir;
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    std::map<int, QImage> pages;
    int n = 0;
    for (Drawn& d : corners) {
        if (d.Page >= files.size()) continue;
        if (!pages.count(d.Page)) pages[d.Page] = QImage(dir.filePath(files[d.Page]));
        const QImage& page = pages[d.Page];
        const QRect strip(int((d.X - 8) * kScale), int((d.Y + 1) * kScale), int((widest + 16) * kScale), int(13 * kScale));
        QImage cut(strip.size(), QImage::Format_RGB32);
        cut.fill(Qt::white);
        const QImage part = page.copy(strip.intersected(page.rect()));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) cut.setPixel(x, y, part.pixel(x, y));
        const QString file = dir.filePath(QStringLiteral("cut%1.png").arg(n++));
        cut.save(file);
        d.Read = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    }
}

// The code read on the first page cut to `rect` (in points from its
// corner), as a scanner reads a label peeled off its sheet.
inline QString ReadInside(const QString& pdf, const QRectF& rect)
{
    constexpr double kDpi = 300, kScale = kDpi / 72;
    QTemporaryDir dir;
    const QRect cut = QRectF(rect.topLeft() * kScale, rect.size() * kScale).toAlignedRect();
    const QString file = dir.filePath(QStringLiteral("cut"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
             QStringLiteral("1"), QStringLiteral("-x"), QString::number(cut.x()), QStringLiteral("-y"),
             QString::number(cut.y()), QStringLiteral("-W"), QString::number(cut.width()), QStringLiteral("-H"),
             QString::number(cut.height()), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, file});
    return RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file + QStringLiteral(".png")});
}

// Every code read on the whole pages, in no set order.
inline QStringList ReadPages(const QString& pdf)
{
    QTemporaryDir dir;
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    QStringList codes;
    for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        const QString out = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), dir.filePath(file)});
        if (!out.isEmpty()) codes << out.split(QLatin1Char('\n'));
    }
    return codes;
}

inline double SymbolWidth(const QString& code) { return double(orvo::Code128Encode(code).size()); }

}  // namespace DrawnCodes
