/*
 * Carries one report output at a time from opening to closing. OpenOutput picks the kind, asks the
 * dialogs for a printer or file, builds a page or text surface and parks it all in one shared
 * record; the report then writes to that surface, and CloseOutput commits the file, releases the
 * printer or shows the preview. The screen kind is drawn twice: first on a PDF in memory to count
 * pages, then by the report's callback on the preview's printer. Opening a new output while one is
 * still open throws the old one away.
 */
#include "reports/PageOutput.h"

#include "data/Data.h"
#include "data/MessageBox.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

namespace orvo {

// ---------------------------------------------------------------- pages

PageGraphics::PageGraphics(QPagedPaintDevice& device, const QPageLayout& layout)
    : device_(device), painter_(std::make_unique<QPainter>())
{
    size_ = layout.paintRectPoints().size();
    if (!painter_->begin(&device_)) return;
    // Makes one painter unit one point on each device: at 1200 dots per inch the scale is 1200 /
    // 72, about 16.67, and at 72 it is 1.
    scaleX_ = device_.logicalDpiX() / 72.0;
    scaleY_ = device_.logicalDpiY() / 72.0;
    Prepare();
}

PageGraphics::~PageGraphics() { End(); }

bool PageGraphics::IsActive() const { return painter_->isActive(); }

// Gives every page the same start: point scale, current font, black pen and text position at the
// top left. NewPage calls it too, so a transform, font or pen set by a drawing does not leak onto
// the next page.
void PageGraphics::Prepare()
{
    painter_->resetTransform();
    painter_->scale(scaleX_, scaleY_);
    QFont font(FontName);
    // Sizes in points: the painter's units are points already.
    font.setPixelSize(static_cast<int>(FontSize > 0 ? FontSize : 10));
    painter_->setFont(font);
    painter_->setPen(Qt::black);
    textTop_ = 0;
    textLeft_ = 0;
}

void PageGraphics::NewPage()
{
    if (!IsActive()) return;
    device_.newPage();
    ++pages_;
    Prepare();
}

// Continues where the last call stopped, so two writes without a line end share a line. For "a\nb"
// the first pass draws a, moves down one line and returns to the left edge; the second draws b,
// finds no further line end and leaves the position after b. Carriage returns are dropped, so
// "\r\n" counts as one line end.
void PageGraphics::Write(const QString& text)
{
    if (!IsActive()) return;
    const QFontMetricsF metrics(painter_->font());
    const qreal lineHeight = metrics.lineSpacing();
    qsizetype start = 0;
    while (start <= text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        QString part = text.mid(start, end < 0 ? -1 : end - start);
        part.remove(QLatin1Char('\r'));
        if (!part.isEmpty()) {
            // The test for a position above zero keeps a line taller than the whole area from
            // leaving a blank page before it: at the top it is drawn as it is.
            if (textTop_ + lineHeight > size_.height() && textTop_ > 0) NewPage();
            painter_->drawText(QPointF(textLeft_, textTop_ + metrics.ascent()), part);
            textLeft_ += metrics.horizontalAdvance(part);
        }
        if (end < 0) break;
        textTop_ += lineHeight;
        textLeft_ = 0;
        // Turns the page as soon as another line would not fit, before any text arrives for it.
        // With an area 720 high and lines of 12, a line at 708 still fits, and moving on to 720
        // starts the next page.
        if (textTop_ + lineHeight > size_.height()) NewPage();
        start = end + 1;
    }
}

void PageGraphics::End()
{
    // CloseOutput, Discard and the destructor may all end the same surface, so a painter already
    // ended is left alone.
    if (painter_->isActive()) painter_->end();
}

// ---------------------------------------------------------------- Qt's dialogs

namespace {

class QtOutputDialogs : public OutputDialogs {
public:
    bool SetUpPrinter(QPrinter& printer) override
    {
        QPrintDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted;
    }
    QString SaveFileName(const QString& title, const QString& suffix) override
    {
        const QString filter = suffix == QLatin1String("pdf")   ? QStringLiteral("PDF files (*.pdf)")
                               : suffix == QLatin1String("csv") ? QStringLiteral("CSV files (*.csv)")
                                                                : QStringLiteral("Text files (*.txt)");
        return QFileDialog::getSaveFileName(nullptr, title, title + QLatin1Char('.') + suffix, filter);
    }
    void ShowPreview(const QString& title, const QPageLayout& layout, int pages,
                     std::function<void(QPrinter& printer)> paint) override
    {
        // The preview is not modal and outlives this call, so the printer is made on the heap and
        // the paint routine is copied into the connection.
        auto* printer = new QPrinter(QPrinter::HighResolution);
        printer->setPageLayout(layout);
        auto* preview = new QPrintPreviewDialog(printer);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowTitle(title);
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                         [paint](QPrinter* on) { paint(*on); });
        // The dialog does not own a printer passed to it. The destroyed signal comes from
        // QObject's destructor, after the dialog's own has run, so the printer is deleted once the
        // dialog no longer uses it.
        QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
        preview->show();
    }
};

std::shared_ptr<OutputDialogs>& InstalledDialogs()
{
    static std::shared_ptr<OutputDialogs> dialogs;
    return dialogs;
}

// The output between OpenOutput and CloseOutput.
struct Open {
    // Zero means that no output is open; OpenOutput, CloseOutput and OpenOutputKind all rely on
    // it.
    qint64 Kind = 0;
    QString Title;
    QVariantHash Params;
    bool Rerunnable = false;
    QPageLayout Layout;
    // The order of these members matters. They are destroyed last to first, so on an early return
    // from OpenOutput the painter in Pages ends before its printer or PDF writer goes, and the
    // writer goes before the file or buffer below it.
    std::unique_ptr<QPrinter> Printer;
    std::unique_ptr<QSaveFile> File;
    std::unique_ptr<QBuffer> Buffer;
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<PageGraphics> Pages;
    std::unique_ptr<TextGraphics> Text;
};

Open& Current()
{
    static Open open;
    return open;
}

// Kept apart from Open because it is read after the record has been reset. Text and CSV outputs
// leave it as it was.
int lastPageCount = 0;

// The smallest drawing area a report is drawn on, in points.
constexpr qreal kSmallestArea = 72;

QPageLayout DefaultLayout(QPageLayout::Orientation orientation)
{
    // Margins come in inches: 0.5 becomes 36 points, and a negative margin becomes 0.
    const auto points = [](double inches) { return inches > 0 ? inches * 72.0 : 0.0; };
    return QPageLayout(QPageSize(QPageSize::Letter), orientation,
                       QMarginsF(points(MarginLeft), points(MarginTop), points(MarginRight), points(MarginBottom)),
                       QPageLayout::Point);
}

bool LargeEnough(const QPageLayout& layout)
{
    // Exactly 72 points passes. Letter portrait is 612 wide, so side margins of 4 inches each
    // leave 612 - 576 = 36 and the report is refused.
    const QSizeF area = layout.paintRectPoints().size();
    if (area.width() >= kSmallestArea && area.height() >= kSmallestArea) return true;
    MessageBox(kIconCaution, QStringLiteral("The print area is too small for this report."), QString(), QString(),
               QString(), QString(), 1);
    return false;
}

void Discard()
{
    Open& open = Current();
    // The assignment below replaces members in declaration order, the device before Pages, so the
    // painting has to end first. A QSaveFile dropped without commit leaves the file at the target
    // path untouched.
    if (open.Pages) open.Pages->End();
    open = Open();
}

}  // namespace

std::shared_ptr<OutputDialogs> InstallOutputDialogs(std::shared_ptr<OutputDialogs> dialogs)
{
    std::shared_ptr<OutputDialogs> previous = InstalledDialogs();
    InstalledDialogs() = std::move(dialogs);
    return previous;
}

OutputDialogs& CurrentOutputDialogs()
{
    static QtOutputDialogs qt;
    const std::shared_ptr<OutputDialogs>& installed = InstalledDialogs();
    return installed ? *installed : static_cast<OutputDialogs&>(qt);
}

QPageLayout::Orientation ResolvedOrientation(qint64 requested, bool force)
{
    qint64 code = requested;
    // With a portrait report and a user choice of landscape, the result is landscape, or portrait
    // when the report forces its own. A code other than landscape comes out as portrait.
    if (!force && Orientation != kOrientationAsReportAsks) code = Orientation;
    return code == kOrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool OpenOutput(Graphics*& g, const QString& title, qint64 orientation, bool force, const QVariantHash& params,
                bool rerunnable)
{
    g = nullptr;
    if (Current().Kind != 0) Discard();
    qint64 kind = Data::PrintTo;
    // Codes with no output of their own here, such as the issue list (5), are treated as the
    // screen.
    if (kind != kPrintToPrinter && kind != kPrintToText && kind != kPrintToCSV && kind != kPrintToPDF)
        kind = kPrintToScreen;
    if (kind != kPrintToScreen && !Data::PrintPriv) {
        MessageBox(kIconCaution,
                   QStringLiteral("You are not authorized to print, output is being redirected to the screen."),
                   QString(), QString(), QString(), QString(), 1);
        // Written back to the setting, so later reports go to the screen too without the notice,
        // until the setting is changed.
        Data::PrintTo = kPrintToScreen;
        kind = kPrintToScreen;
    }

    // Everything is built in this local record and moved to Current() only at the end, so each
    // early return leaves no output open.
    Open open;
    open.Kind = kind;
    open.Title = title;
    open.Params = params;
    open.Rerunnable = rerunnable;
    open.Layout = DefaultLayout(ResolvedOrientation(orientation, force));
    OutputDialogs& dialogs = CurrentOutputDialogs();

    switch (kind) {
    case kPrintToPrinter: {
        open.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        open.Printer->setPageLayout(open.Layout);
        open.Printer->setDocName(title);
        if (!dialogs.SetUpPrinter(*open.Printer)) return false;
        // The dialog may have changed paper, orientation or margins, so the layout is read back
        // before the area is checked and the surface is sized.
        open.Layout = open.Printer->pageLayout();
        if (!LargeEnough(open.Layout)) return false;
        open.Pages = std::make_unique<PageGraphics>(*open.Printer, open.Layout);
        break;
    }
    case kPrintToPDF: {
        const QString name = dialogs.SaveFileName(title, QStringLiteral("pdf"));
        if (name.isEmpty()) return false;
        if (!LargeEnough(open.Layout)) return false;
        open.File = std::make_unique<QSaveFile>(name);
        // The PDF writer sends its data to the file during drawing, so the file must be open
        // before the first page.
        if (!open.File->open(QIODevice::WriteOnly)) {
            MessageBox(kIconStop, QStringLiteral("The file could not be written."), name, QString(), QString(),
                       QString(), 1);
            return false;
        }
        open.Pdf = std::make_unique<QPdfWriter>(open.File.get());
        open.Pdf->setTitle(title);
        open.Pdf->setPageLayout(open.Layout);
        open.Pages = std::make_unique<PageGraphics>(*open.Pdf, open.Layout);
        break;
    }
    case kPrintToText:
    case kPrintToCSV: {
        const QString name = dialogs.SaveFileName(title, kind == kPrintToCSV ? QStringLiteral("csv") : QStringLiteral("txt"));
        if (name.isEmpty()) return false;
        // Only names the file. The text gathers in memory and CloseOutput opens and writes the
        // file, so an unwritable path shows up there.
        open.File = std::make_unique<QSaveFile>(name);
        open.Text = std::make_unique<TextGraphics>();
        BeginTextOutput();
        break;
    }
    default: {
        // The preview counts its pages on a throwaway PDF; it draws again on its own pages.
        if (!LargeEnough(open.Layout)) return false;
        open.Buffer = std::make_unique<QBuffer>();
        open.Buffer->open(QIODevice::WriteOnly);
        open.Pdf = std::make_unique<QPdfWriter>(open.Buffer.get());
        open.Pdf->setResolution(72);
        open.Pdf->setPageLayout(open.Layout);
        open.Pages = std::make_unique<PageGraphics>(*open.Pdf, open.Layout);
        break;
    }
    }
    if (open.Pages && !open.Pages->IsActive()) {
        MessageBox(kIconStop, QStringLiteral("The output could not be opened."), QString(), QString(), QString(),
                   QString(), 1);
        return false;
    }
    if (open.Pages) {
        CursorX = 0;
        CursorY = 0;
        SetReportFooter();
    }
    // The move hands over pointers and leaves the objects where they are, so the device reference
    // inside PageGraphics stays valid.
    Current() = std::move(open);
    g = Current().Pages ? static_cast<Graphics*>(Current().Pages.get()) : Current().Text.get();
    return true;
}

bool CloseOutput()
{
    Open& open = Current();
    if (open.Kind == 0) return true;
    bool ok = true;
    if (open.Pages) {
        lastPageCount = open.Pages->PageCount();
        open.Pages->End();
    }
    switch (open.Kind) {
    case kPrintToPDF:
        // The writer has to go before commit closes the file it writes to.
        open.Pdf.reset();
        ok = open.File->commit();
        break;
    case kPrintToText:
    case kPrintToCSV:
        // A failed step skips the ones after it; without the commit an existing file keeps its old
        // content. Zero bytes written is a success, so an empty report gives an empty file.
        ok = open.File->open(QIODevice::WriteOnly) && open.File->write(open.Text->Text.toUtf8()) >= 0 &&
             open.File->commit();
        break;
    case kPrintToScreen: {
        const QVariantHash params = open.Params;
        // A report that cannot be run again gets an empty callback, and the paint routine then
        // draws nothing.
        const ReportCallback callback =
            open.Rerunnable ? params.value(QStringLiteral("Callback")).value<ReportCallback>() : ReportCallback();
        const int pages = lastPageCount;
        const QString title = open.Title;
        const QPageLayout layout = open.Layout;
        // The record is cleared before the preview appears, so no output counts as open while it
        // shows. What the preview needs was copied out above.
        open = Open();
        CurrentOutputDialogs().ShowPreview(title, layout, pages, [callback, params](QPrinter& printer) {
            if (!callback) return;
            // Takes the layout from the printer given, so a change of paper or orientation in the
            // preview reaches the report.
            PageGraphics again(printer, printer.pageLayout());
            if (again.IsActive()) callback(again, params);
        });
        return true;
    }
    default:
        break;
    }
    if (!ok)
        MessageBox(kIconStop, QStringLiteral("The file could not be written."),
                   open.File ? open.File->fileName() : QString(), QString(), QString(), QString(), 1);
    // Comes after the message, which still reads the file name from the record.
    open = Open();
    return ok;
}

qint64 OpenOutputKind() { return Current().Kind; }

int LastPageCount() { return lastPageCount; }

QString CsvField(const QString& text)
{
    // Doubling comes before the outer quotes are added, or those would be doubled as well. The
    // text 5" pipe becomes "5"" pipe", and an empty text becomes a pair of quotes.
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace orvo
