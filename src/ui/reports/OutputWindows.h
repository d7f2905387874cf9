#pragma once
// The report engine's windows on the screen: Qt's printer and save dialogs,
// the default printer's sheet, new preview and issue-list windows, and the
// system's application for a finished file.

#include "orvo/Seams.h"

#include <QPageSize>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;

namespace Reports {

class QtOutputDialogs : public orvo::OutputDialogs {
public:
    // How the print dialog and the save dialog are shown: by default modally,
    // with no parent window; the print dialog's answer is true when accepted
    // (the printer then holds what was chosen), the save dialog's the file
    // chosen or empty.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;
    using SaveDialogRunner = std::function<QString(QFileDialog& dialog)>;
    explicit QtOutputDialogs(PrintDialogRunner printDialog = {}, SaveDialogRunner saveDialog = {});

    QPageSize DefaultPageSize() override;
    // The dialog offers the printer and paper chosen at the last print of the
    // run (the system's default printer and its paper before the first), in
    // the report's orientation.
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString& title, bool landscape) override;
    QString SaveFileName(const QString& folder, const QString& defaultName, const QString& suffix) override;
    void OpenFile(const QString& path) override;
    orvo::Viewer* NewViewer() override;
    orvo::IssueList* NewIssueList() override;
    void ShowOutputKind() override;

private:
    // What a print dialog chose, offered at the next print of the run.
    struct PrinterChoice {
        QString PrinterName;
        QPrinter::OutputFormat Format = QPrinter::NativeFormat;
        QString OutputFileName;
        QPageSize Paper;
        QPrinter::ColorMode ColorMode = QPrinter::Color;
        QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
    };
    PrintDialogRunner printDialog_;
    SaveDialogRunner saveDialog_;
    std::optional<PrinterChoice> lastPrinter_;
};

// A print job on a printer set up already (drawn on the whole sheet).
std::unique_ptr<orvo::PrintJob> PrinterJob(std::unique_ptr<QPrinter> printer);

// Installs the Qt windows as the engine's seam.
void InstallOutputWindows();

}  // namespace Reports
