#pragma once
// The progress display the program runs with: a modal progress dialog with a
// Cancel button for each run of long work.

#include "data/Progress.h"

class QtProgressDisplay : public ProgressDisplay {
public:
    std::unique_ptr<ProgressRun> Begin(const QString& title, const QString& caption) override;
};
