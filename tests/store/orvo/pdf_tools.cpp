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

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return QByteArray();
    return process.readAllStandardOutput();
}

}  // namespace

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
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty()) continue;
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
    int index = -1;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            pages.Sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            ++index;
        } else if (const auto w = word.match(line); w.hasMatch()) {
            QString text = w.captured(5);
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
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    static const QRegularExpression data(QStringLiteral("<symbol type='CODE-128'[^>]*><data[^>]*><!\\[CDATA\\[(.*?)\\]\\]></data>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (int i = 0; i < files.size(); ++i) {
        const QString file = dir.filePath(files[i]);
        const QString xml = QString::fromUtf8(Run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--xml"), file}));
        // Where the page's ink begins: the symbol's corner when it is all the page holds.
        const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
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
        for (auto it = data.globalMatch(xml); it.hasNext();)
            symbols.push_back({it.next().captured(1), left * 72 / kDpi, top * 72 / kDpi, i});
    }
    return symbols;
}

}  // namespace PdfTools
