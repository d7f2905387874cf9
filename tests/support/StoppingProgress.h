#pragma once
// A progress display that asks the work to stop at a given step (a Cancel
// pressed then), installed for the object's lifetime; it records the reports.

#include "data/Progress.h"

#include <memory>
#include <vector>

namespace TestDB {

class StoppingProgress {
public:
    explicit StoppingProgress(qint64 stopAt) : display_(std::make_shared<Display>(stopAt))
    {
        previous_ = InstallProgressDisplay(display_);
    }
    ~StoppingProgress() { InstallProgressDisplay(previous_); }
    StoppingProgress(const StoppingProgress&) = delete;
    StoppingProgress& operator=(const StoppingProgress&) = delete;

    // The done counts reported, in order, over every run.
    const std::vector<qint64>& Reports() const { return display_->reports; }

private:
    struct Display : ProgressDisplay {
        explicit Display(qint64 at) : stopAt(at) {}
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
        {
            struct Run : ProgressRun {
                Display* owner = nullptr;
                bool Report(qint64 done, qint64) override
                {
                    owner->reports.push_back(done);
                    return done < owner->stopAt;
                }
            };
            auto run = std::make_unique<Run>();
            run->owner = this;
            return run;
        }
        qint64 stopAt;
        std::vector<qint64> reports;
    };
    std::shared_ptr<Display> display_;
    std::shared_ptr<ProgressDisplay> previous_;
};

}  // namespace TestDB
