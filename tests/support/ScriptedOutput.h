#pragma once
// The report engine's windows, answered by the test while it lives: the save
// dialog names files in a temporary folder, the printer prints to a PDF
// file, previews and issue lists are page models and row lists held here,
// and opening a file is only counted.

#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "orvo/Viewer.h"

#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class ScriptedOutput : public orvo::OutputDialogs {
public:
    // A preview held by the test.
    struct Preview : orvo::Viewer {
        bool Discarded = false;
        qint64 ScrollMaximum = 0;
        QString Shown;  // the status line
        bool Rerunnable = true, DayRange = true;
        void HideControls(bool rerunnable, bool dayRange) override
        {
            Rerunnable = rerunnable;
            DayRange = dayRange;
        }
        void SetScrollMaximum(qint64 maximum) override { ScrollMaximum = maximum; }
        void ShowStatusMessage() override { Shown = StatusText(); }
        void Discard() override { Discarded = true; }
    };
    struct Issues : orvo::IssueList {
        struct Row {
            QString Text;
            qint64 ItemType, RecordID;
        };
        std::vector<Row> Rows;
        QString Title;
        bool Rerunnable = true, DayRange = true;
        void AddRow(const QString& text, qint64 itemType, qint64 recordId) override { Rows.push_back({text, itemType, recordId}); }
        void SetTitle(const QString& title) override { Title = title; }
        void HideControls(bool rerunnable, bool dayRange) override
        {
            Rerunnable = rerunnable;
            DayRange = dayRange;
        }
        void ClearRows() override { Rows.clear(); }
    };

    ScriptedOutput();
    ~ScriptedOutput() override;

    QTemporaryDir Folder;
    QString FileName;              // the save dialog's answer; empty cancels
    bool PrinterAccepted = true;
    QString PrinterFile;           // the PDF the printer writes
    QSizeF PrinterSheet{612, 792}; // the printer's sheet, portrait, in points
    QPageSize DefaultPage{QPageSize::Letter};
    int Printers = 0, Saves = 0, Opened = 0;
    QString LastDefaultName;
    QString LastFolder;  // the folder the last save dialog opened in
    std::vector<std::unique_ptr<Preview>> Previews;
    std::vector<std::unique_ptr<Issues>> IssueLists;
    int ShownOutputKinds = 0;

    QString FilePath(const QString& name) const { return Folder.filePath(name); }
    // The text of the file the save dialog names (empty when there is none).
    QString FileText() const;
    bool FileExists() const;

    QPageSize DefaultPageSize() override { return DefaultPage; }
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString& title, bool landscape) override;
    QString SaveFileName(const QString& folder, const QString& defaultName, const QString& suffix) override;
    void OpenFile(const QString&) override { ++Opened; }
    orvo::Viewer* NewViewer() override;
    orvo::IssueList* NewIssueList() override;
    void ShowOutputKind() override { ++ShownOutputKinds; }

};

// Installs a ScriptedOutput for its lifetime (the engine's open output is
// dropped and the seam before comes back at the end).
class ScopedOutput {
public:
    ScopedOutput();
    ~ScopedOutput();
    ScopedOutput(const ScopedOutput&) = delete;
    ScopedOutput& operator=(const ScopedOutput&) = delete;
    ScriptedOutput* operator->() const { return output_.get(); }
    ScriptedOutput& operator*() const { return *output_; }

private:
    std::shared_ptr<ScriptedOutput> output_;
    std::shared_ptr<orvo::OutputDialogs> previous_;
};

// The report options of a fresh start: Arial 10, half-inch margins, the
// report's own orientation, Windows font names mapped.
void UseStartReportOptions();

// Runs the params' routine to a text (kind 3) or CSV (kind 4) file and
// returns what the file holds ("" when none was written).
QString RunToFile(ScriptedOutput& output, const orvo::ReportParams& params, qint64 kind,
                  qint64 orientation = orvo::kOrientationPortrait);
