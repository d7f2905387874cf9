/*
 * Runs command-line tools on a finished PDF and turns what they print or draw into words, font
 * names, barcodes and pictures a test can compare. Whatever reads a PDF goes through Run, which
 * waits for the tool to end, so the pictures are on disk before they are loaded. The text readers
 * parse standard output; the picture readers have pdftoppm write one PNG a page into a temporary
 * directory that goes away on return. A tool that cannot run shows as an empty or zero result, not
 * as an error. InkApart works on pictures already loaded.
 */
#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace PdfTools {

namespace {

// Blocks for up to a minute. A program that cannot start or takes longer gives an empty array, the
// same as one that printed nothing; standard error is not part of the result.
QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return QByteArray();
    return process.readAllStandardOutput();
}

}  // namespace

// Compares whole words with case, in the order Read stored them, so a repeated word gives its
// earliest place. pdftotext splits at spaces, so a phrase has to be looked up word by word.
Word Pages::Find(const QString& text) const
{
    for (const Word& word : Words)
        if (word.Text == text) return word;
    return Word();
}

QStringList Fonts(const QString& pdf)
{
    // Two heading lines, then one font a line, its name first.
    const QStringList lines = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    QStringList fonts;
    // Starting at 2 also copes with a failed run: splitting empty output gives a single empty
    // line, and the loop never starts.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty()) continue;
        // A subset tag is six letters and a plus: in "ABCDEF+Liberation" the plus is at 6 and the
        // name is taken from 7. A name with no plus (-1), or one elsewhere, stays whole.
        const qsizetype plus = name.indexOf(QLatin1Char('+'));
        fonts << (plus == 6 ? name.mid(plus + 1) : name);
    }
    return fonts;
}

Pages Read(const QString& pdf)
{
    Pages pages;
    const QString html = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    qsizetype at = 0;
    // Each page line moves this on before its words are met, so the first page is 0 and a word's
    // Page is also its index in Sizes.
    int index = -1;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            pages.Sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            ++index;
        } else if (const auto w = word.match(line); w.hasMatch()) {
            QString text = w.captured(5);
            // The output is markup, so "R&amp;D" is turned back into "R&D" for Find to match the
            // text as printed.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            pages.Words.push_back({text, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                                   w.captured(4).toDouble(), index});
        }
        ++at;
    }
    return pages;
}

std::vector<Symbol> Barcodes(const QString& pdf)
{
    constexpr double kDpi = 200;
    std::vector<Symbol> symbols;
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), pdf, prefix});
    // pdftoppm pads page numbers with zeros, so name order is page order (02 before 10) and the
    // position in this list serves as the page index.
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // The lazy group stops at the first closing mark, which keeps two symbols of one page apart,
    // and the dot also takes line breaks inside the data.
    static const QRegularExpression data(QStringLiteral("<symbol type='CODE-128'[^>]*><data[^>]*><!\\[CDATA\\[(.*?)\\]\\]></data>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (int i = 0; i < files.size(); ++i) {
        const QString file = dir.filePath(files[i]);
        const QString xml = QString::fromUtf8(Run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--xml"), file}));
        // Where the page's ink begins: the symbol's corner when it is all the page holds.
        const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
        // Both start past the last pixel, so the minimum works from the first dark one; a page
        // without ink keeps its full width and height.
        int left = image.width(), top = image.height();
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(row[x]) < 128) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
            }
        }
        // Pixels become points here: at 200 dots an inch, pixel 100 is 100 * 72 / 200 = 36 points.
        // All symbols of one page get the same corner.
        for (auto it = data.globalMatch(xml); it.hasNext();)
            symbols.push_back({it.next().captured(1), left * 72 / kDpi, top * 72 / kDpi, i});
    }
    return symbols;
}

std::vector<QImage> Render(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                                     pdf, dir.filePath(QStringLiteral("page"))});
    std::vector<QImage> pictures;
    // The pictures are read into memory here, so they outlive the directory.
    for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pictures.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8));
    return pictures;
}

std::vector<QImage> PagePictures(const QString& pdf, const QRect& area)
{
    QTemporaryDir dir;
    // At 72 dots an inch a pixel is a point, so the area goes to the crop options without scaling.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"),
         QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()), QStringLiteral("-H"),
         QString::number(area.height()), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
         dir.filePath(QStringLiteral("page"))});
    std::vector<QImage> pictures;
    for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pictures.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8));
    return pictures;
}

qint64 InkOutside(const QString& pdf, const QRect& area)
{
    QTemporaryDir dir;
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    qint64 outside = 0;
    for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        const QImage page = QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < page.height(); ++y) {
            // QRect::contains includes the edges: an area at x 36 and 523 wide holds columns 36 to
            // 558, and a dark pixel at 559 counts.
            const uchar* row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (row[x] < 128 && !area.contains(x, y)) ++outside;
        }
    }
    return outside;
}

namespace {

// The dark pixels of a picture (dark in every colour, so the blue line a
// preview draws along the top of a later page is no ink), on a canvas of the
// given size: a picture smaller than another has no ink beyond its edge.
std::vector<std::vector<bool>> Ink(const QImage& picture, const QSize& size)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<bool>> ink(size_t(size.height()), std::vector<bool>(size_t(size.width()), false));
    for (int y = 0; y < std::min(size.height(), rgb.height()); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The largest channel decides, not the grey value: pure blue has a qGray of 39 and would
        // pass as dark, but its largest channel is 255.
        for (int x = 0; x < std::min(size.width(), rgb.width()); ++x)
            ink[size_t(y)][size_t(x)] = std::max({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) < 128;
    }
    return ink;
}

// Looks one way only, from the ink of the first mask to the second. Both masks must have the same
// size, since the bounds come from the first alone.
qint64 InkWithoutMatch(const std::vector<std::vector<bool>>& from, const std::vector<std::vector<bool>>& in, int reach)
{
    const int height = int(from.size()), width = height > 0 ? int(from[0].size()) : 0;
    qint64 apart = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!from[size_t(y)][size_t(x)]) continue;
            bool found = false;
            // With a reach of 2 this searches the 5 by 5 square around the pixel and stops at the
            // first match.
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < width && v < height && in[size_t(v)][size_t(u)];
                }
            if (!found) ++apart;
        }
    return apart;
}

}  // namespace

qint64 InkApart(const QImage& a, const QImage& b, int reach)
{
    // The canvas covers both pictures: 100 by 50 and 80 by 60 give 100 by 60, so ink beyond the
    // smaller one is still compared and counted.
    const QSize size(std::max(a.width(), b.width()), std::max(a.height(), b.height()));
    const auto inkA = Ink(a, size), inkB = Ink(b, size);
    // Both directions are needed: a stroke missing from one picture shows only when searching from
    // the other.
    return InkWithoutMatch(inkA, inkB, reach) + InkWithoutMatch(inkB, inkA, reach);
}

}  // namespace PdfTools
