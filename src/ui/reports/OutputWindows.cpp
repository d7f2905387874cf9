/*
 * Puts the engine's output requests on Qt: a print request becomes a configured QPrinter wrapped
 * in a job, a save request becomes a chosen path, and previews and issue lists become new windows.
 * Each dialog goes through a replaceable runner, so the settings made around it apply whichever
 * runner is in use. The accepted printer choices are kept in the object and offered at the next
 * print. InstallOutputWindows has to run before the engine can reach this object.
 */
#include "ui/reports/OutputWindows.h"

#include "ui/app/MainWindowSeam.h"
#include "ui/reports/frmErrors.h"
#include "ui/reports/frmViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace Reports {

namespace {

class QtPrintJob : public orvo::PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    QPagedPaintDevice& Device() override { return *printer_; }
    QSizeF SheetPoints() override { return printer_->pageLayout().fullRectPoints().size(); }
    void Abort() override { printer_->abort(); }

private:
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace

std::unique_ptr<orvo::PrintJob> PrinterJob(std::unique_ptr<QPrinter> printer)
{
    // Puts the drawing origin at the corner of the sheet, not inside the margins, which agrees
    // with SheetPoints returning the full sheet. Letter portrait gives 612 by 792 points.
    printer->setFullPage(true);
    return std::make_unique<QtPrintJob>(std::move(printer));
}

QtOutputDialogs::QtOutputDialogs(PrintDialogRunner printDialog, SaveDialogRunner saveDialog)
    : printDialog_(std::move(printDialog)), saveDialog_(std::move(saveDialog))
{
    // An empty runner is replaced here once, so the methods below can call either runner without
    // testing it.
    if (!printDialog_)
        printDialog_ = [](QPrinter& printer) {
            QPrintDialog dialog(&printer);
            return dialog.exec() == QDialog::Accepted;
        };
    if (!saveDialog_)
        saveDialog_ = [](QFileDialog& dialog) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
            return dialog.selectedFiles().first();
        };
}

QPageSize QtOutputDialogs::DefaultPageSize()
{
    // With no default printer, or one that reports no valid paper, the answer is Letter, so
    // callers get a valid size.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    const QPageSize size = printer.isNull() ? QPageSize() : printer.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::Letter);
}

std::unique_ptr<orvo::PrintJob> QtOutputDialogs::OpenPrinter(const QString& title, bool landscape)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (lastPrinter_) {
        // The printer first: choosing one gives the printer's own paper.
        const PrinterChoice& last = *lastPrinter_;
        if (last.Format == QPrinter::PdfFormat) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(last.OutputFileName);
        } else {
            // A printer removed since the last print is skipped, and the new QPrinter keeps the
            // system's default.
            if (QPrinterInfo::availablePrinterNames().contains(last.PrinterName))
                printer->setPrinterName(last.PrinterName);
            if (!last.OutputFileName.isEmpty()) printer->setOutputFileName(last.OutputFileName);
        }
        if (last.Paper.isValid()) printer->setPageSize(last.Paper);
        printer->setColorMode(last.ColorMode);
        printer->setDuplex(last.Duplex);
    }
    printer->setDocName(title);
    // Set after the remembered paper and from the report alone, so a landscape choice made at the
    // last print does not carry over to a portrait report.
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printDialog_(*printer)) return nullptr;
    // Reached only after acceptance: a cancelled dialog leaves the earlier choice in place. The
    // values are read before the printer is moved into the job.
    lastPrinter_ = PrinterChoice{printer->printerName(), printer->outputFormat(), printer->outputFileName(),
                                 printer->pageLayout().pageSize(), printer->colorMode(), printer->duplex()};
    return PrinterJob(std::move(printer));
}

QString QtOutputDialogs::SaveFileName(const QString& folder, const QString& defaultName, const QString& suffix)
{
    // A suffix other than pdf or csv gets the text filter.
    const QString filter = suffix == QLatin1String("pdf")   ? QStringLiteral("PDF files (*.pdf)")
                           : suffix == QLatin1String("csv") ? QStringLiteral("CSV files (*.csv)")
                                                            : QStringLiteral("Text files (*.txt)");
    // Opened in the folder given, the name proposed in it.
    QFileDialog dialog(nullptr, QString(), QDir(folder).filePath(defaultName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the user types a name with no extension, so "totals" becomes
    // "totals.csv" for csv.
    dialog.setDefaultSuffix(suffix);
    return saveDialog_(dialog);
}

void QtOutputDialogs::OpenFile(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

orvo::Viewer* QtOutputDialogs::NewViewer()
{
    auto* viewer = new frmViewer;
    viewer->show();
    return viewer;
}

orvo::IssueList* QtOutputDialogs::NewIssueList()
{
    // Has no parent and deletes itself on closing, so the returned pointer is not the caller's to
    // delete and ends with the window.
    auto* list = new frmErrors;
    list->show();
    return list;
}

void QtOutputDialogs::ShowOutputKind() { MainWindowSeam::ShowOutputKind(); }

void InstallOutputWindows() { orvo::InstallOutputDialogs(std::make_shared<QtOutputDialogs>()); }

}  // namespace Reports
