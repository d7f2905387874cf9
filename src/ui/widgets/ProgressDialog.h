#pragma once
// The progress display the program runs with: a modal progress dialog with a
// Cancel button for each run of long work. From the run's start to its end no
// input of the window system reaches any window but that dialog (and a
// message shown on top of the work), so nothing else starts or writes while
// the work runs; the dialog itself shows only when the work takes a moment.

#include "data/Progress.h"

class QtProgressDisplay : public ProgressDisplay {
public:
    std::unique_ptr<ProgressRun> Begin(const QString& title, const QString& caption) override;
};
