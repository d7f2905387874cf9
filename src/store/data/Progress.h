#pragma once
// Long work tells its progress through one seam, beside the prompter: the
// program shows a progress dialog with a Cancel button, tests install a
// scripted one. Unlike a question, progress may be reported while a
// transaction is open; the work's cancel then rolls the whole transaction back.
//
// While a report is delivered the display may spin the event loop (to paint
// and to see a Cancel). The program's own input is held then, but a posted
// event or a timer may still run: any write it tries on the shared connection,
// and any transaction it opens, is refused (data/SQL.h), and what it has to
// tell waits until the work has ended (TellWhenWorkEnds).

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// One run of long work, from its start to its end (the object's lifetime).
class ProgressRun {
public:
    virtual ~ProgressRun() = default;
    // done of total steps are behind; false when the user asked to stop.
    virtual bool Report(qint64 done, qint64 total) = 0;
    // The same with a status line for the step now beginning (the person being
    // worked on, a group's state). A display that shows one overrides this;
    // any other shows the steps only. An empty status is no status.
    virtual bool Report(qint64 done, qint64 total, const QString& status)
    {
        Q_UNUSED(status);
        return Report(done, total);
    }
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

// While it lives, every non-empty status of a report goes to `follow` before
// the display gets the report: a window shows it in its own status line.
// Followers are told in the order they began.
class ProgressStatusFollower {
public:
    explicit ProgressStatusFollower(std::function<void(const QString& status)> follow);
    ~ProgressStatusFollower();
    ProgressStatusFollower(const ProgressStatusFollower&) = delete;
    ProgressStatusFollower& operator=(const ProgressStatusFollower&) = delete;

private:
    std::function<void(const QString&)> follow_;
};

// True while a progress report is being delivered: whatever runs now came in
// from the event loop, not from the work itself.
bool DeliveringProgress();
// Lets the windows repaint during work that has no progress to show, as a
// report does: user input stays queued, and anything that runs meanwhile may
// not write.
void KeepWindowsPainted();
// Shows a message once no work runs: at once when no progress run and no
// transaction is open, else when the last of them ends.
void TellWhenWorkEnds(std::function<void()> tell);
// Shows the messages held back, if no work runs any more (called as runs and
// transactions end).
void ShowHeldMessages();
