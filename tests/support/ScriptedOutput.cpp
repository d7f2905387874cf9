/*
 * Answers the report engine's output requests without a window, keeping counts, names and page
 * models for the test to read. ScopedOutput puts a ScriptedOutput in the engine's seam; the engine
 * then asks it for a printer, a file name, a viewer or an issue list. Print jobs become PDF files,
 * and RunToFile drives a whole report through the save path and reads the result back.
 */
#include "support/ScriptedOutput.h"

#include "data/Data.h"

#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Prints to a PDF file: the sheet as the test says, 72 units an inch. The
// file is there once the job ends, unless it was aborted.
class PdfPrintJob : public orvo::PrintJob {
public:
    PdfPrintJob(const QString& file, QSizeF sheet) : file_(file), sheet_(sheet)
    {
        file_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&file_);
        // At 72 dots an inch one device unit is one point, so a 612 by 792 sheet is drawn on in
        // those same numbers.
        writer_->setResolution(72);
        writer_->setPageLayout(QPageLayout(QPageSize(sheet, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    }
    ~PdfPrintJob() override
    {
        // Destroying the writer finishes the PDF, so it must go before the commit. QSaveFile puts
        // the file under its final name only on commit; an aborted job leaves none there.
        writer_.reset();
        if (!aborted_) file_.commit();
    }
    QPagedPaintDevice& Device() override { return *writer_; }
    QSizeF SheetPoints() override { return sheet_; }
    void Abort() override { aborted_ = true; }

private:
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QSizeF sheet_;
    bool aborted_ = false;
};

}  // namespace

ScriptedOutput::ScriptedOutput()
{
    FileName = FilePath(QStringLiteral("out"));
    PrinterFile = FilePath(QStringLiteral("printer.pdf"));
}

ScriptedOutput::~ScriptedOutput() = default;

ScopedOutput::ScopedOutput() : output_(std::make_shared<ScriptedOutput>())
{
    previous_ = orvo::InstallOutputDialogs(output_);
}

ScopedOutput::~ScopedOutput()
{
    // Open output is dropped while the scripted dialogs are still installed and their previews
    // alive.
    if (orvo::OutputOpen()) orvo::DiscardOutput();
    orvo::InstallOutputDialogs(previous_);
    // The viewer may be a Preview owned by output_, which is about to be released.
    orvo::CurrentViewer = nullptr;
}

QString ScriptedOutput::FileText() const
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool ScriptedOutput::FileExists() const { return QFile::exists(FileName); }

std::unique_ptr<orvo::PrintJob> ScriptedOutput::OpenPrinter(const QString&, bool landscape)
{
    // A refused request is counted too.
    ++Printers;
    if (!PrinterAccepted) return nullptr;
    QSizeF sheet = PrinterSheet;
    // Turns a copy, so 612 by 792 becomes 792 by 612 for this job and PrinterSheet stays portrait.
    if (landscape) sheet.transpose();
    return std::make_unique<PdfPrintJob>(PrinterFile, sheet);
}

QString ScriptedOutput::SaveFileName(const QString& folder, const QString& defaultName, const QString&)
{
    ++Saves;
    LastFolder = folder;
    LastDefaultName = defaultName;
    return FileName;
}

orvo::Viewer* ScriptedOutput::NewViewer()
{
    // Held by pointer, so a viewer handed out earlier keeps its address when the list grows.
    Previews.push_back(std::make_unique<Preview>());
    return Previews.back().get();
}

orvo::IssueList* ScriptedOutput::NewIssueList()
{
    IssueLists.push_back(std::make_unique<Issues>());
    return IssueLists.back().get();
}

QString RunToFile(ScriptedOutput& output, const orvo::ReportParams& params, qint64 kind, qint64 orientation)
{
    // Without this, a run that writes nothing would return the text of the run before.
    QFile::remove(output.FileName);
    orvo::RunReport(QStringLiteral("Report"), orientation, true, params, true, kind);
    return output.FileText();
}

void UseStartReportOptions()
{
    orvo::MapWindowsFonts();
    orvo::Orientation = orvo::kOrientationAsReportAsks;
    orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = 0.5;
    orvo::FontName = QStringLiteral("Arial");
    orvo::FontSize = 10;
}
