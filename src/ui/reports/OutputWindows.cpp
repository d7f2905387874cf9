#include "ui/reports/OutputWindows.h"

#include "ui/app/MainWindowSeam.h"
#include "ui/reports/frmErrors.h"
#include "ui/reports/frmViewer.h"

#include <QDesktopServices>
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
    printer->setFullPage(true);
    return std::make_unique<QtPrintJob>(std::move(printer));
}

QPageSize QtOutputDialogs::DefaultPageSize()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    const QPageSize size = printer.isNull() ? QPageSize() : printer.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::Letter);
}

std::unique_ptr<orvo::PrintJob> QtOutputDialogs::OpenPrinter(const QString& title, bool landscape)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(title);
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(printer.get());
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return PrinterJob(std::move(printer));
}

QString QtOutputDialogs::SaveFileName(const QString& defaultName, const QString& suffix)
{
    const QString filter = suffix == QLatin1String("pdf")   ? QStringLiteral("PDF files (*.pdf)")
                           : suffix == QLatin1String("csv") ? QStringLiteral("CSV files (*.csv)")
                                                            : QStringLiteral("Text files (*.txt)");
    return QFileDialog::getSaveFileName(nullptr, QString(), defaultName, filter);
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
    auto* list = new frmErrors;
    list->show();
    return list;
}

void QtOutputDialogs::ShowOutputKind() { MainWindowSeam::ShowOutputKind(); }

void InstallOutputWindows() { orvo::InstallOutputDialogs(std::make_shared<QtOutputDialogs>()); }

}  // namespace Reports
