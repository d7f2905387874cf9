#pragma once
// The pages of a preview: the engine draws a report once into page pictures
// (at most 101), which the preview window (frmViewer) shows one below the
// other. The window derives from this and fills in the hooks; the page model,
// the status texts and running the report again live here.

#include "orvo/ReportParams.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace orvo {

class Viewer {
public:
    static constexpr qint64 kMaxPageIndex = 100;

    Viewer();
    virtual ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    std::vector<QImage> pictViewer;
    qint64 CurrentPage = 0;
    bool ExceededMaxPages = false;
    QString StatusMessage;
    std::optional<ReportParams> Params;
    qint64 Orientation = 0;
    qint64 ViewerPageWidth = 0;
    qint64 ViewerPageHeight = 0;
    // Where the page's corner (the printable area of the sheet it was
    // opened on) lies on the paper: the margins then, in units.
    qint64 ViewerPaperLeft = 0;
    qint64 ViewerPaperTop = 0;
    QString ViewerFontName;
    qint64 ViewerFontSize = 0;
    QColor ViewerColor = Qt::black;
    qint64 ViewerStringHeight = 0;
    bool ViewerReady = false;
    bool Freeze = true;
    QString Title;
    // True from the engine's opening of this preview until that output ends.
    bool Opening = false;

    // The status line: the overflow text once pages were lost, else StatusMessage.
    QString StatusText() const;
    // The page first visible at scroll position p (and remembers the
    // "Page n of m" text when there are two or more pages).
    qint64 FirstVisiblePage(qint64 scroll);

    // Runs the report again on these pages (toPrinter false) or on the
    // printer in this preview's orientation. Nothing while a report runs or
    // before this preview's own run has ended.
    void Rerun(bool toPrinter);

    // Hooks of the window.
    virtual void SetTitle(const QString& title) { Title = title; }
    virtual void HideControls(bool rerunnable, bool dayRange) {}
    virtual void SetScrollMaximum(qint64 maximum) {}
    virtual void ShowStatusMessage() {}
    // The automatic refresh switched off (a re-run that cannot run).
    virtual void AutoRefreshOff() {}
    // The output was dropped before it was shown: the window goes.
    virtual void Discard() {}
};

}  // namespace orvo
