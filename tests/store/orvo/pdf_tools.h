#pragma once
// Reading back a PDF the engine wrote: the words with their boxes (poppler's
// pdftotext -bbox, in points from the top-left corner of the page) and the
// barcodes on its pages (pdftoppm pictures read by zbarimg), and the fonts
// it embeds (pdffonts).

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

}  // namespace PdfTools
