#pragma once
// Long work tells its progress through one seam, beside the prompter: the
// program shows a progress dialog with a Cancel button, tests install a
// scripted one. Unlike a question, progress may be reported while a
// transaction is open; the work's cancel then rolls the whole transaction back.

#include <QString>
#include <QtGlobal>

#include <memory>

// One run of long work, from its start to its end (the object's lifetime).
class ProgressRun {
public:
    virtual ~ProgressRun() = default;
    // done of total steps are behind; false when the user asked to stop.
    virtual bool Report(qint64 done, qint64 total) = 0;
};

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // A run titled title ("Auto Group") whose work is described by caption
    // ("Grouping events...").
    virtual std::unique_ptr<ProgressRun> Begin(const QString& title, const QString& caption) = 0;
};

// A run on the installed display; without one the run is never cancelled.
std::unique_ptr<ProgressRun> BeginProgress(const QString& title, const QString& caption);
// Installs a display (nullptr: none). Returns the previous one.
std::shared_ptr<ProgressDisplay> InstallProgressDisplay(std::shared_ptr<ProgressDisplay> display);
