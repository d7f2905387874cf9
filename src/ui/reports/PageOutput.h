#pragma once
// Opening and closing the current output of a report: the printer, the
// on-screen preview, a PDF file, or a text or CSV file, as Data::PrintTo
// says. Paged outputs are drawn with a QPainter measured in points (72 to the
// inch) whose origin is the top-left corner inside the margins, on every
// device alike. The printer dialog, the file dialog and the preview window go
// through one seam, so tests print to files and never wait on a window.

#include "reports/Output.h"

#include <QMetaType>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QVariantHash>

#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

Q_DECLARE_METATYPE(orvo::ReportCallback)

namespace orvo {

// Data::PrintTo codes.
constexpr qint64 kPrintToPrinter = 1;
constexpr qint64 kPrintToScreen = 2;
constexpr qint64 kPrintToText = 3;
constexpr qint64 kPrintToCSV = 4;
constexpr qint64 kPrintToIssueList = 5;
constexpr qint64 kPrintToPDF = 6;
constexpr qint64 kPrintToCamperView = 7;

// A surface of pages. Write() sets text line by line from the top of the
// page (a line end moves down a line, a full page starts the next one), so
// Print, NewLine and Tab work on it as on a text output; drawings use
// Painter() directly.
class PageGraphics : public Graphics {
public:
    // Draws on the device, which must stay alive while this does.
    PageGraphics(QPagedPaintDevice& device, const QPageLayout& layout);
    ~PageGraphics() override;
    PageGraphics(const PageGraphics&) = delete;
    PageGraphics& operator=(const PageGraphics&) = delete;

    // False when the painter could not be started on the device.
    bool IsActive() const;
    QPainter& Painter() { return *painter_; }
    // The drawing area inside the margins, in points.
    QSizeF PageSize() const { return size_; }
    // Pages begun so far (1 once drawing may start).
    int PageCount() const { return pages_; }
    void NewPage();
    // Where the next written text goes: its top, in points from the top of the area.
    qreal TextTop() const { return textTop_; }
    void SetTextTop(qreal top) { textTop_ = top; textLeft_ = 0; }
    void Write(const QString& text) override;
    // Ends the painting (the device's last page is finished).
    void End();

private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QPainter> painter_;
    QSizeF size_;
    qreal scaleX_ = 1, scaleY_ = 1;
    int pages_ = 1;
    qreal textTop_ = 0;
    qreal textLeft_ = 0;
    void Prepare();
};

// The windows that the outputs need. The program uses Qt's; tests install
// their own.
class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;
    // The printer dialog: false when the user cancels.
    virtual bool SetUpPrinter(QPrinter& printer) = 0;
    // The save-file dialog for the title's file of that kind ("pdf", "txt",
    // "csv"); an empty name when the user cancels.
    virtual QString SaveFileName(const QString& title, const QString& suffix) = 0;
    // Shows the preview of a finished run of `pages` pages. `paint` draws the
    // report again on the printer it is given (the preview's pages, or a real
    // printer when the user prints from the preview).
    virtual void ShowPreview(const QString& title, const QPageLayout& layout, int pages,
                             std::function<void(QPrinter& printer)> paint) = 0;
};

// Installs the dialogs (nullptr goes back to Qt's). Returns the previous ones.
std::shared_ptr<OutputDialogs> InstallOutputDialogs(std::shared_ptr<OutputDialogs> dialogs);
OutputDialogs& CurrentOutputDialogs();

// The page orientation that a report asking for `requested` (a PageOrientation
// code) gets: the user's choice unless that is "as the report asks" or the
// report forces its own.
QPageLayout::Orientation ResolvedOrientation(qint64 requested, bool force);

// Opens the output of kind Data::PrintTo for the report. Without the print
// right anything but the screen is redirected to the screen, with a notice.
// On success `g` is the surface to write on (valid until CloseOutput). False,
// with nothing opened, when the user cancels a dialog, the file cannot be
// written or the page is too small. The params are kept with the preview: its
// "Callback" (a ReportCallback) runs the report again on the preview's pages.
bool OpenOutput(Graphics*& g, const QString& title, qint64 orientation, bool force, const QVariantHash& params,
                bool rerunnable);
// Finishes the open output: the printer's pages go out, the PDF, text or CSV
// file is written whole, the preview is shown. False when a file could not
// be written (the user is told). Nothing without an open output.
bool CloseOutput();
// The kind of the open output (0 when none is open).
qint64 OpenOutputKind();
// Pages of the last paged output closed.
int LastPageCount();

// A CSV field: quoted, with inner quotes doubled.
QString CsvField(const QString& text);

}  // namespace orvo
