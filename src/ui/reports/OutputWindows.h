#pragma once
// The report engine's windows on the screen: Qt's printer and save dialogs,
// the default printer's sheet, new preview and issue-list windows, and the
// system's application for a finished file.

#include "orvo/Seams.h"

#include <memory>

class QPrinter;

namespace Reports {

class QtOutputDialogs : public orvo::OutputDialogs {
public:
    QPageSize DefaultPageSize() override;
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString& title, bool landscape) override;
    QString SaveFileName(const QString& defaultName, const QString& suffix) override;
    void OpenFile(const QString& path) override;
    orvo::Viewer* NewViewer() override;
    orvo::IssueList* NewIssueList() override;
    void ShowOutputKind() override;
};

// A print job on a printer set up already (drawn on the whole sheet).
std::unique_ptr<orvo::PrintJob> PrinterJob(std::unique_ptr<QPrinter> printer);

// Installs the Qt windows as the engine's seam.
void InstallOutputWindows();

}  // namespace Reports
