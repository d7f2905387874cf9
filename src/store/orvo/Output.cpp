// Opening, closing and discarding the current output, and running a report
// on it.

#include "orvo/Engine.h"
#include "orvo/Viewer.h"

#include "data/Data.h"
#include "data/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <cmath>

namespace orvo {

namespace {

using engine::Current;
using engine::OpenState;

// An output opened while another is still open replaces it: the earlier one
// is dropped, but a preview keeps the pages it has.
void Replace()
{
    // Kind 0 marks that no output is open.
    if (Current().Kind == 0) return;
    // With the flag cleared, DiscardOutput takes its keeping branch: the preview stays in place
    // and only its status message is shown again.
    Current().NewPreview = false;
    DiscardOutput();
}

// True only while a report's routine is being called in engine::Run; it is cleared before the
// output is closed or discarded.
bool running = false;
// Set when an opening sent the output to the screen for want of the print right.
bool redirectedToScreen = false;

// Cuts the fraction off towards zero: a margin of 0.3 inch is 21.6 points and counts as 21.
qint64 Truncated(double value) { return static_cast<qint64>(std::trunc(value)); }

void StopMessage(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

// The base font on a printer or PDF page, the line height, the printable area.
bool StartSheets(OpenState& open, QPagedPaintDevice& device, const QSizeF& sheet)
{
    open.Device = &device;
    open.Painter = std::make_unique<QPainter>();
    if (!open.Painter->begin(&device)) return false;
    // From here on the painter's unit is a point: at 600 dots per inch one unit covers 600 / 72,
    // about 8.33 device dots.
    open.Painter->scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    open.Painter->setFont(engine::MakeFont(FontName, FontSize));
    open.Painter->setPen(TextColor);
    HorizontalResolution = VerticalResolution = 72;
    // What the margins leave of the sheet, in points: a width of 612 with half an inch on both
    // sides gives 612 - 36 - 36 = 540.
    PrintableWidth = Truncated(sheet.width() - 72 * MarginLeft - 72 * MarginRight);
    PrintableHeight = Truncated(sheet.height() - 72 * MarginTop - 72 * MarginBottom);
    LeftMarginDots = Truncated(72 * MarginLeft);
    TopMarginDots = Truncated(72 * MarginTop);
    // Measured from the font set above, so the font has to be in place first.
    LineHeight = engine::LineHeightOf(open.Painter->font());
    engine::StartRules(open);
    // The painter lives on the heap, so its address stays good when the caller moves the whole
    // state into Current().
    open.Surface.SetPainter(open.Painter.get());
    CursorX = CursorY = 0;
    return true;
}

// The text, CSV and PDF files: the name from the save dialog, which opens
// where the last file went; the file created now.
bool CreateFile(OpenState& open, OutputDialogs* dialogs, const QString& title, const QString& suffix)
{
    // Without dialogs the name is empty, just as after a cancelled dialog; both end the opening
    // without a message.
    const QString name =
        dialogs ? dialogs->SaveFileName(SaveFolderOffered(), title + QLatin1Char('.') + suffix, suffix) : QString();
    if (name.isEmpty()) return false;
    // Remembered before the file is created, so the next dialog starts in this folder even if the
    // creation fails.
    SaveFolder = QFileInfo(name).absolutePath();
    open.File = std::make_unique<QSaveFile>(name);
    if (!open.File->open(QIODevice::WriteOnly)) {
        StopMessage(QStringLiteral("The file could not be created."), name + QStringLiteral(": ") + open.File->errorString());
        open.File.reset();
        return false;
    }
    return true;
}

// The flush is for the current output only; one still being opened is a local state that has not
// reached Current(). A painter that is not active is left alone, so a second call does not end it
// twice.
void EndPainting(OpenState& open)
{
    if (&open == &Current()) engine::FlushPending();
    if (open.Painter && open.Painter->isActive()) open.Painter->end();
}

}  // namespace

bool OutputOpen() { return Current().Kind != 0; }

// Falls back step by step: the remembered folder if it still exists, then the user's documents
// folder, then the home folder.
QString SaveFolderOffered()
{
    if (!SaveFolder.isEmpty() && QFileInfo(SaveFolder).isDir()) return SaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

bool ReportRunning() { return running; }

// Builds the new output in a local state and moves it into Current() once its device or file has
// started, so a failed opening leaves no output open. The earlier output is dropped first and does
// not come back if the opening fails.
bool OpenOutput(Graphics*& g, const QString& title, qint64 orientation, bool force, const ReportParams& params,
                bool rerunnable)
{
    Replace();
    // With the option at landscape (12) and a report asking for portrait (11), the result is
    // landscape; with force set, the report's portrait wins.
    const qint64 chosen = (Orientation == kOrientationAsReportAsks || force) ? orientation : Orientation;
    const bool landscape = chosen == kOrientationLandscape;
    OutputDialogs* dialogs = CurrentOutputDialogs();

    qint64 kind = KindFor(Graphics());
    if (!Data::PrintPriv && (kind == kPrinter || kind == kTextFile || kind == kCSVFile || kind == kPDFFile)) {
        MessageBox(kIconCaution, QStringLiteral("You are not authorized to print, output is being redirected to the screen."),
                   QString(), QString(), QString(), QString(), 1);
        Data::PrintTo = kScreen;
        // Tells the guard in engine::Run to leave Data::PrintTo at the screen instead of putting
        // the earlier kind back.
        redirectedToScreen = true;
        if (dialogs) dialogs->ShowOutputKind();
        kind = kScreen;
    }

    OpenState open;
    open.Kind = kind;
    open.Title = title;
    switch (kind) {
    case kPrinter: {
        open.Job = dialogs ? dialogs->OpenPrinter(title, landscape) : nullptr;
        if (!open.Job) return false;
        if (!StartSheets(open, open.Job->Device(), open.Job->SheetPoints())) {
            open.Job->Abort();
            StopMessage(QStringLiteral("The printer could not be started."));
            return false;
        }
        // Margins can eat up the sheet: 7.2 inches of side margins on a width of 612 leave 93
        // points, which is refused. The painter is ended while the job still holds its device.
        if (PrintableHeight < 100 || PrintableWidth < 100) {
            open.Job->Abort();
            EndPainting(open);
            StopMessage(QStringLiteral("Print area is too small, check margins in Options."));
            return false;
        }
        break;
    }
    case kScreen: {
        Viewer* viewer = dialogs ? dialogs->NewViewer() : nullptr;
        if (!viewer) {
            StopMessage(QStringLiteral("The preview is not available."));
            return false;
        }
        CurrentViewer = viewer;
        viewer->ViewerReady = false;
        viewer->Opening = true;
        // One empty slot for each possible page; ViewerNewPage makes the image itself when the
        // page is reached.
        viewer->pictViewer.assign(Viewer::kMaxPageIndex + 1, QImage());
        viewer->SetTitle(title);
        viewer->Params = params;
        viewer->HideControls(rerunnable, params.Contains(kDayBeginKey));
        // The dialogs exist here, because without them there would be no viewer and the opening
        // would have ended above.
        QSizeF sheet = dialogs->DefaultPageSize().sizePoints();
        if (landscape) sheet.transpose();
        viewer->ViewerPageWidth = Truncated(sheet.width() - 72 * (MarginLeft + MarginRight));
        viewer->ViewerPageHeight = Truncated(sheet.height() - 72 * (MarginTop + MarginBottom));
        viewer->ViewerPaperLeft = Truncated(72 * MarginLeft);
        viewer->ViewerPaperTop = Truncated(72 * MarginTop);
        // ViewerNewPage counts up before it uses the index, so the first page becomes 0.
        viewer->CurrentPage = -1;
        viewer->Orientation = landscape ? kOrientationLandscape : kOrientationPortrait;
        // A preview image covers the printable area alone, so drawing adds no margin; the paper's
        // margins are kept in the viewer for PaperLeft and PaperTop.
        LeftMarginDots = TopMarginDots = 0;
        HorizontalResolution = VerticalResolution = 72;
        viewer->ViewerFontName = QStringLiteral("Arial");
        viewer->ViewerFontSize = 10;
        viewer->ViewerColor = Qt::black;
        open.Preview = viewer;
        open.NewPreview = true;
        open.Painter = std::make_unique<QPainter>();
        // Must come before ViewerNewPage, which takes its painter and surface from Current().
        Current() = std::move(open);
        engine::ViewerNewPage(*viewer);
        viewer->ViewerReady = true;
        SetReportFooter();
        engine::Trace(QStringLiteral("orvo.OpenOutput 2"));
        // Taken after the move: the address of the local state's surface would be dead once this
        // method returns.
        g = &Current().Surface;
        return true;
    }
    case kTextFile:
    case kCSVFile:
        if (!CreateFile(open, dialogs, title, kind == kCSVFile ? QStringLiteral("csv") : QStringLiteral("txt")))
            return false;
        TextColumns = kind == kCSVFile ? 32767 : (landscape ? 132 : 80);
        // One unit is one character across and one line down.
        HorizontalResolution = VerticalResolution = 1;
        LeftMarginDots = TopMarginDots = 0;
        CursorX = CursorY = 0;
        break;
    case kPDFFile: {
        if (!CreateFile(open, dialogs, title, QStringLiteral("pdf"))) return false;
        open.Pdf = std::make_unique<QPdfWriter>(open.File.get());
        open.Pdf->setCreator(QStringLiteral("Brellwick"));
        open.Pdf->setTitle(title);
        // At 72 dots per inch the scaling in StartSheets is 1, and the sheet of 612 by 792 below
        // is Letter in points. The page layout gets no margins, as StartSheets takes them off
        // itself.
        open.Pdf->setResolution(72);
        open.Pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        QSizeF sheet(612, 792);
        if (landscape) sheet.transpose();
        if (!StartSheets(open, *open.Pdf, sheet)) {
            StopMessage(QStringLiteral("The PDF file could not be started."));
            return false;
        }
        break;
    }
    default:
        break;
    }
    Current() = std::move(open);
    SetReportFooter();
    engine::Trace(QStringLiteral("orvo.OpenOutput ") + QString::number(kind));
    g = &Current().Surface;
    return true;
}

// Finishes the output and returns false only when a text, CSV or PDF file could not be written.
bool CloseOutput()
{
    OpenState& open = Current();
    bool written = true;
    switch (open.Kind) {
    case kPrinter:
        EndPainting(open);
        open.Job.reset();
        break;
    case kScreen:
        EndPainting(open);
        if (Viewer* viewer = open.Preview) {
            // Page indexes start at 0: index 0 gives "1 Page", index 4 gives "5 Pages".
            viewer->StatusMessage = viewer->CurrentPage == 0 ? QStringLiteral("1 Page")
                                                              : QString::number(viewer->CurrentPage + 1) + QStringLiteral(" Pages");
            viewer->Opening = false;
            viewer->ShowStatusMessage();
        }
        break;
    case kTextFile:
    case kCSVFile:
        // The file on the disk is replaced at the commit only: a write or a
        // commit that fails (a full disk, a folder gone read-only) keeps none
        // of it and fails the run.
        open.Text += open.Page.Take();
        // A failed write skips the commit, and a QSaveFile that is not committed leaves the file
        // under the chosen name as it was.
        if (open.File) written = open.File->write(open.Text.toUtf8()) >= 0 && open.File->commit();
        break;
    case kPDFFile: {
        EndPainting(open);
        // The writer completes the document in the file as it is destroyed, so it has to go before
        // the commit.
        open.Pdf.reset();
        written = open.File->commit();
        if (written) {
            if (OutputDialogs* dialogs = CurrentOutputDialogs()) dialogs->OpenFile(open.File->fileName());
        }
        break;
    }
    default:
        break;
    }
    // The message waits until the output is dropped.
    const QString failure = written ? QString() : open.File->fileName() + QStringLiteral(": ") + open.File->errorString();
    // Since open is a reference to Current(), it is empty after this; that is why the failure text
    // was copied out first.
    Current() = OpenState();
    engine::Trace(QStringLiteral("orvo.CloseOutput"));
    if (!written) StopMessage(QStringLiteral("The file could not be written."), failure);
    return written;
}

// Drops the output without keeping a file: the job is aborted and the file's writing cancelled. A
// preview is thrown away only if this opening created it.
void DiscardOutput()
{
    OpenState& open = Current();
    if (open.Job) open.Job->Abort();
    EndPainting(open);
    open.Pdf.reset();
    if (open.File) open.File->cancelWriting();
    // Both values are copied because the reset of Current() wipes them.
    Viewer* preview = open.Preview;
    const bool drop = open.NewPreview;
    Current() = OpenState();
    if (preview) {
        preview->Opening = false;
        if (drop) {
            // Cleared before the viewer is discarded, so that the page measures no longer reach it
            // through CurrentViewer.
            if (CurrentViewer == preview) CurrentViewer = nullptr;
            preview->Discard();
        } else {
            preview->ShowStatusMessage();
        }
    }
    engine::Trace(QStringLiteral("orvo.DiscardOutput"));
}

namespace engine {

// Runs a report into a viewer that already exists, with the page size and font it holds.
// NewPreview is not set here as OpenOutput sets it, so a failed run can keep the viewer.
bool OpenOnViewer(Graphics*& g, Viewer& viewer)
{
    Replace();
    OpenState open;
    open.Kind = kScreen;
    open.Title = viewer.Title;
    open.Preview = &viewer;
    open.Painter = std::make_unique<QPainter>();
    Current() = std::move(open);
    CurrentViewer = &viewer;
    viewer.Opening = true;
    viewer.CurrentPage = -1;
    LeftMarginDots = TopMarginDots = 0;
    HorizontalResolution = VerticalResolution = 72;
    ViewerNewPage(viewer);
    SetReportFooter();
    g = &Current().Surface;
    return true;
}

// Opens the output, calls the report's routine on it, then closes or discards it. Returns true
// only if the routine succeeded and the output could be written.
bool Run(qint64 kind, const std::function<bool(Graphics*&)>& open, ReportParams params, IssueSink* const& issues,
         bool keepPreviewOnFailure)
{
    ForgetLayouts();
    // Data::PrintTo as it was, on every way out; a redirect to the screen stays.
    struct KindGuard {
        // Read when the guard is made, before the kind below replaces it. Going from 1 to 6 for
        // one run ends at 1 again, or at 2 after a redirect.
        qint64 Kept = Data::PrintTo;
        bool Set = false;
        ~KindGuard()
        {
            ForgetLayouts();
            running = false;
            if (Set) Data::PrintTo = redirectedToScreen ? qint64(kScreen) : Kept;
            redirectedToScreen = false;
        }
    } guard;
    redirectedToScreen = false;
    if (kind != 0) {
        guard.Set = true;
        Data::PrintTo = kind;
    }
    const ReportCallback callback = params.Callback();
    // Checked before the opening, so a report without a routine creates no file and no preview.
    if (!callback) {
        MessageBox(kIconCaution, QStringLiteral("This report cannot run: it has no report routine."), QString(),
                   QString(), QString(), QString(), 1);
        return false;
    }
    Graphics* g = nullptr;
    if (!open(g) || !g) return false;
    // A preview that existed before the run is closed normally and keeps the pages drawn so far,
    // if the caller asks for that; anything else is discarded.
    const auto failed = [keepPreviewOnFailure] {
        if (keepPreviewOnFailure && Current().Kind == kScreen && !Current().NewPreview)
            CloseOutput();
        else
            DiscardOutput();
    };
    running = true;
    bool ok = false;
    try {
        // The routine gets the issue list only when the output is the issue list, otherwise null.
        ok = callback(*g, params, Data::PrintTo == kIssueList ? issues : nullptr);
    } catch (...) {
        // Cleared before the clean-up, which can show a message; the exception then goes on to the
        // caller.
        running = false;
        failed();
        throw;
    }
    running = false;
    if (!ok) {
        failed();
        return false;
    }
    return CloseOutput();
}

}  // namespace engine

bool RunReport(const QString& title, qint64 orientation, bool force, ReportParams params, bool rerunnable, qint64 kind)
{
    // A report started here is given no issue list, whatever its kind.
    IssueSink* const none = nullptr;
    return engine::Run(
        kind,
        [&](Graphics*& g) { return OpenOutput(g, title, orientation, force, params, rerunnable); }, params, none,
        false);
}

}  // namespace orvo
