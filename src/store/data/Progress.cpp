#include "data/Progress.h"

namespace {

std::shared_ptr<ProgressDisplay>& Installed()
{
    static std::shared_ptr<ProgressDisplay> display;
    return display;
}

class SilentRun : public ProgressRun {
public:
    bool Report(qint64, qint64) override { return true; }
};

}  // namespace

std::unique_ptr<ProgressRun> BeginProgress(const QString& title, const QString& caption)
{
    if (const auto& display = Installed()) return display->Begin(title, caption);
    return std::make_unique<SilentRun>();
}

std::shared_ptr<ProgressDisplay> InstallProgressDisplay(std::shared_ptr<ProgressDisplay> display)
{
    std::shared_ptr<ProgressDisplay> previous = std::move(Installed());
    Installed() = std::move(display);
    return previous;
}
