// The issue-list output and the seams the program installs.

#include "orvo/Engine.h"
#include "orvo/Viewer.h"

#include "data/Data.h"
#include "data/MessageBox.h"

namespace orvo {

namespace {

// Kept as a function-local static handed out by reference, so the same call reads the slot and
// assigns it, and it is built on first use. It is empty until something is installed.
std::shared_ptr<OutputDialogs>& InstalledDialogs()
{
    static std::shared_ptr<OutputDialogs> dialogs;
    return dialogs;
}

DayRangeChooser& InstalledChooser()
{
    static DayRangeChooser chooser;
    return chooser;
}

// Shown by both re-runs when the params hold no callback key, since a run then has no routine to
// call.
const QString kUpgradeMessage =
    QStringLiteral("This report needs to be upgraded in order to Refresh or Print.  Please notify technical support.");

}  // namespace

// The former owner goes back to the caller, who can install it again later; passing null leaves no
// dialogs.
std::shared_ptr<OutputDialogs> InstallOutputDialogs(std::shared_ptr<OutputDialogs> dialogs)
{
    std::shared_ptr<OutputDialogs> previous = InstalledDialogs();
    InstalledDialogs() = std::move(dialogs);
    return previous;
}

// Borrowed: the pointer holds only while these dialogs stay owned. Null when none are installed.
OutputDialogs* CurrentOutputDialogs() { return InstalledDialogs().get(); }

DayRangeChooser SetDayRangeChooser(DayRangeChooser chooser)
{
    DayRangeChooser previous = InstalledChooser();
    InstalledChooser() = std::move(chooser);
    return previous;
}

// On a cancel or without a chooser it returns false before touching anything, so the globals and
// the params keep their former days together.
bool ChooseReportDays(ReportParams& params, const QString& caption)
{
    if (!InstalledChooser()) {
        MessageBox(kIconCaution, QStringLiteral("The day-range chooser is not available."), QString(), QString(),
                   QString(), QString(), 1);
        return false;
    }
    const auto chosen = InstalledChooser()(kReportDaysMode, caption);
    if (!chosen) return false;
    Data::ReportDayBegin = chosen->first;
    Data::ReportDayEnd = chosen->second;
    params.Insert(kDayBeginKey, Data::ReportDayBegin);
    params.Insert(kDayEndKey, Data::ReportDayEnd);
    return true;
}

void AddIssue(IssueSink* issues, qint64 itemType, qint64 recordId, const QString& text)
{
    // Checking the output here lets a routine report findings whatever it is printing to.
    if (!issues || Data::PrintTo != kIssueList) return;
    issues->AddRow(text, itemType, recordId);
}

// Label "Phone" with the lines "missing", "" and "too short" adds two rows, "Phone: missing" and
// "Phone: too short".
void AddIssueLines(IssueSink* issues, qint64 itemType, qint64 recordId, const QString& label, const QStringList& lines)
{
    if (!issues || Data::PrintTo != kIssueList) return;
    for (const QString& line : lines)
        if (!line.isEmpty()) issues->AddRow(label + QStringLiteral(": ") + line, itemType, recordId);
}

bool RunIssueReport(const QString& title, ReportParams params, bool rerunnable)
{
    IssueList* list = nullptr;
    // Still null when Run is called: Run takes the sink by reference, and the opening lambda fills
    // this variable in. Passing `list` instead would bind a converted temporary that stays null.
    IssueSink* sink = nullptr;
    return engine::Run(
        kIssueList,
        [&](Graphics*& g) {
            OutputDialogs* dialogs = CurrentOutputDialogs();
            list = dialogs ? dialogs->NewIssueList() : nullptr;
            if (!list) {
                MessageBox(kIconStop, QStringLiteral("The issue list is not available."), QString(), QString(),
                           QString(), QString(), 1);
                return false;
            }
            list->SetTitle(title);
            // Kept on the list because RerunIssueList takes its callback from there.
            list->Params = params;
            list->HideControls(rerunnable, params.Contains(kDayBeginKey));
            sink = list;
            return OpenOutput(g, title, kOrientationPortrait, false, params, rerunnable);
        },
        params, sink, false);
}

bool RerunIssueList(IssueList& list)
{
    if (!list.Params.Contains(kCallbackKey)) {
        MessageBox(kIconCaution, kUpgradeMessage,
                   list.Params.Keys().isEmpty() ? QStringLiteral("Params = Nil in frmErrors.Rerun")
                                         : QStringLiteral("Missing Callback key in Params"),
                   QString(), QString(), QString(), 1);
        return false;
    }
    // Cleared only after the key check, so a refused re-run leaves the old rows standing.
    list.ClearRows();
    IssueSink* const sink = &list;
    return engine::Run(
        kIssueList, [&](Graphics*& g) { return OpenOutput(g, QString(), kOrientationPortrait, false, list.Params, true); },
        list.Params, sink, false);
}

// ---------------------------------------------------------------- the preview's pages

Viewer::Viewer() = default;

Viewer::~Viewer()
{
    if (engine::Current().Preview == this) {
        // Cleared first because a discard closes a preview its own opening made, and this one is
        // already being destroyed.
        engine::Current().NewPreview = false;
        DiscardOutput();
    }
    if (CurrentViewer == this) CurrentViewer = nullptr;
}

QString Viewer::StatusText() const
{
    return ExceededMaxPages ? QStringLiteral("Exceeded maximum number of viewer pages.") : StatusMessage;
}

// Pages count from 0. With a page height of 800 and CurrentPage 4, scroll 1700 returns 2 and shows
// "Page 3 of 5"; scroll 4800 returns 6, but the text stops at page 5. A height of 0 gives page 0,
// and a single page leaves the message as it was.
qint64 Viewer::FirstVisiblePage(qint64 scroll)
{
    const qint64 first = ViewerPageHeight > 0 ? std::max<qint64>(0, scroll / ViewerPageHeight) : 0;
    if (CurrentPage > 0) {
        const qint64 shown = first > CurrentPage ? CurrentPage + 1 : first + 1;
        StatusMessage = QStringLiteral("Page ") + QString::number(shown) + QStringLiteral(" of ") +
                        QString::number(CurrentPage + 1);
    }
    return first;
}

void Viewer::Rerun(bool toPrinter)
{
    // A run cannot start inside another, nor while this preview is still opening.
    if (ReportRunning() || Opening || !ViewerReady) return;
    if (!Params || !Params->Contains(kCallbackKey)) {
        AutoRefreshOff();
        MessageBox(kIconCaution, kUpgradeMessage,
                   !Params ? QStringLiteral("Params = Nil in frmViewer.Rerun") : QStringLiteral("Missing Callback key in Params"),
                   QString(), QString(), QString(), 1);
        return;
    }
    engine::Trace(QStringLiteral("frmViewer\\Rerun"));
    SetReportFooter();
    ReportParams params = *Params;
    IssueSink* const none = nullptr;
    // Printing opens a separate output; a refresh draws into this same viewer, and the final true
    // keeps the preview if the routine fails.
    if (toPrinter) {
        engine::Run(
            kPrinter, [&](Graphics*& g) { return OpenOutput(g, Title, Orientation, true, params, true); }, params,
            none, false);
    } else {
        engine::Run(kScreen, [this](Graphics*& g) { return engine::OpenOnViewer(g, *this); }, params, none, true);
    }
}

}  // namespace orvo
