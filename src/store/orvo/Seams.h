#pragma once
// What the report engine needs of the screen, installed by the program at
// start-up (and by tests): the printer and its dialog, the save dialog, new
// preview and issue-list windows, opening a finished file, and the day-range
// chooser. Without an installed seam a printer or file dialog counts as
// cancelled and no window is made.

#include "orvo/ReportParams.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPagedPaintDevice;

namespace orvo {

// A print job: the device its pages are drawn on. The job goes to the printer
// when it is destroyed, unless it was aborted.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The device, set to draw on the whole sheet (origin at the paper's corner).
    virtual QPagedPaintDevice& Device() = 0;
    // The sheet's size in points in the job's orientation.
    virtual QSizeF SheetPoints() = 0;
    virtual void Abort() = 0;
};

// Receives the findings of an issue report.
class IssueSink {
public:
    virtual ~IssueSink() = default;
    virtual void AddRow(const QString& text, qint64 itemType, qint64 recordId) = 0;
};

// An issue-list window as the engine sees it.
class IssueList : public IssueSink {
public:
    ReportParams Params;
    virtual void SetTitle(const QString& title) = 0;
    // Hides the re-run controls (not rerunnable) or only the day-range button.
    virtual void HideControls(bool rerunnable, bool dayRange) = 0;
    virtual void ClearRows() = 0;
};

class Viewer;

class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;
    // The default printer's sheet (Letter when there is no printer).
    virtual QPageSize DefaultPageSize() = 0;
    // The print dialog for a job in that orientation; nullptr when cancelled.
    virtual std::unique_ptr<PrintJob> OpenPrinter(const QString& title, bool landscape) = 0;
    // The save dialog for a file of type suffix ("txt", "csv", "pdf"), open in
    // the folder with the default name proposed; the file chosen, empty when
    // cancelled.
    virtual QString SaveFileName(const QString& folder, const QString& defaultName, const QString& suffix) = 0;
    // Opens a written file with the system's application for it.
    virtual void OpenFile(const QString& path) = 0;
    // A new preview window (shown); the window owns itself.
    virtual Viewer* NewViewer() = 0;
    // A new issue-list window (shown); the window owns itself.
    virtual IssueList* NewIssueList() = 0;
    // The output buttons of every main window show Data::PrintTo.
    virtual void ShowOutputKind() = 0;
};

// Installs the seam (nullptr: none). Returns the one replaced.
std::shared_ptr<OutputDialogs> InstallOutputDialogs(std::shared_ptr<OutputDialogs> dialogs);
OutputDialogs* CurrentOutputDialogs();

// The day-range chooser in a mode (2: report days) with a caption; the first
// and last day of camp chosen, or nothing when cancelled.
using DayRangeChooser = std::function<std::optional<std::pair<qint64, qint64>>(int mode, const QString& caption)>;
DayRangeChooser SetDayRangeChooser(DayRangeChooser chooser);
constexpr int kReportDaysMode = 2;
// Asks for the report days and puts them into params under "DayBegin" and
// "DayEnd" (and Data::ReportDayBegin/End). True when a range was chosen; a
// cancel leaves params and the report days as they are and gives false.
// Without a chooser the user is told (false).
bool ChooseReportDays(ReportParams& params, const QString& caption);

}  // namespace orvo

namespace orvo {

// A text drawn on a preview page or on a window's canvas (page 0), told to
// the watcher installed (tests): the page, the cursor's line it stands on
// (its top), where it begins across and where the cursor stands after it,
// and the text as the report gave it (before any wrapping or shortening).
struct DrawnText {
    qint64 Page = 0;
    qint64 Top = 0;
    qreal Left = 0, End = 0;
    QString Text;
};
using DrawnTextWatcher = std::function<void(const DrawnText&)>;
// Installs the watcher (nullptr: none). Returns the one replaced.
DrawnTextWatcher WatchDrawnTexts(DrawnTextWatcher watcher);

// Runs the issue report kept in the list's params again into the same list
// (its rows emptied first). Without a routine the user is told and false.
bool RerunIssueList(IssueList& list);

}  // namespace orvo
