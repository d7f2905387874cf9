#pragma once
// Reading back a PDF the engine wrote: the words with their boxes (poppler's
// pdftotext -bbox, in points from the top-left corner of the page) and the
// barcodes on its pages (pdftoppm pictures read by zbarimg), and the fonts
// it embeds (pdffonts).

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QSizeF>

#include <vector>

namespace PdfTools {

struct Word {
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int Page = 0;
};
struct Pages {
    std::vector<QSizeF> Sizes;
    std::vector<Word> Words;
    // The first word of that text (Text empty when there is none).
    Word Find(const QString& text) const;
};
Pages Read(const QString& pdf);

// The fonts embedded in the file (poppler's pdffonts), by their PostScript
// names without the subset tag ("LiberationSansNarrow", not "ABCDEF+...").
QStringList Fonts(const QString& pdf);

struct Symbol {
    QString Data;
    double Left = 0, Top = 0;  // in points: where the ink of its page begins
    int Page = 0;
};
// Every Code 128 symbol found on the pages, with where the ink of its page
// begins (the symbol's corner when it is all its page holds).
std::vector<Symbol> Barcodes(const QString& pdf);

// The pages as whole pictures in grey at `dpi` dots an inch.
std::vector<QImage> Render(const QString& pdf, int dpi);
// The pages as pictures at 72 dots an inch (a pixel a point, as a preview
// draws its pages), each cut to `area` of its page, in points from the
// page's corner (the printable area, which is what a preview page shows).
std::vector<QImage> PagePictures(const QString& pdf, const QRect& area);
// The dark pixels of the pages, rendered whole at 72 dots an inch, that lie
// outside `area` (in points from each page's corner): ink a preview, whose
// page is the printable area, cannot show.
qint64 InkOutside(const QString& pdf, const QRect& area);
// How far two pictures of one page differ: the dark pixels of either with no
// dark pixel of the other within `reach` pixels (a preview's blue line along
// a page's top is no ink). Text drawn by two renderers
// differs in its shading, not in where its strokes are; 0 when the two show
// the same things in the same places.
qint64 InkApart(const QImage& a, const QImage& b, int reach = 2);

}  // namespace PdfTools
