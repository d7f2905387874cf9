#include "data/Progress.h"

#include "data/Connection.h"
#include "data/Data.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace {

std::shared_ptr<ProgressDisplay>& Installed()
{
    static std::shared_ptr<ProgressDisplay> display;
    return display;
}

int gDelivering = 0;  // reports being delivered, nested
int gOpenRuns = 0;    // runs begun and not ended

std::vector<std::function<void()>>& Held()
{
    static std::vector<std::function<void()>> held;
    return held;
}

struct DeliveryScope {
    DeliveryScope() { ++gDelivering; }
    ~DeliveryScope() { --gDelivering; }
};

class SilentRun : public ProgressRun {
public:
    bool Report(qint64, qint64) override { return true; }
};

// Every run, whatever its display: reports are marked as being delivered, and
// messages held back are shown once the last run has ended.
class TrackedRun : public ProgressRun {
public:
    explicit TrackedRun(std::unique_ptr<ProgressRun> inner) : inner_(std::move(inner)) { ++gOpenRuns; }
    ~TrackedRun() override
    {
        inner_.reset();
        --gOpenRuns;
        ShowHeldMessages();
    }
    bool Report(qint64 done, qint64 total) override
    {
        DeliveryScope delivering;
        return inner_->Report(done, total);
    }

private:
    std::unique_ptr<ProgressRun> inner_;
};

bool WorkRuns()
{
    return gOpenRuns > 0 || gDelivering > 0 || (Data::DB && Data::DB->TransactionDepth() > 0);
}

}  // namespace

std::unique_ptr<ProgressRun> BeginProgress(const QString& title, const QString& caption)
{
    std::unique_ptr<ProgressRun> run;
    if (const auto& display = Installed()) run = display->Begin(title, caption);
    if (!run) run = std::make_unique<SilentRun>();
    return std::make_unique<TrackedRun>(std::move(run));
}

std::shared_ptr<ProgressDisplay> InstallProgressDisplay(std::shared_ptr<ProgressDisplay> display)
{
    std::shared_ptr<ProgressDisplay> previous = std::move(Installed());
    Installed() = std::move(display);
    return previous;
}

bool DeliveringProgress() { return gDelivering > 0; }

void KeepWindowsPainted()
{
    {
        DeliveryScope delivering;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ShowHeldMessages();
}

void TellWhenWorkEnds(std::function<void()> tell)
{
    Held().push_back(std::move(tell));
    ShowHeldMessages();
}

void ShowHeldMessages()
{
    if (WorkRuns()) return;
    // A message may lead to more work that holds messages of its own.
    while (!Held().empty() && !WorkRuns()) {
        const std::function<void()> tell = std::move(Held().front());
        Held().erase(Held().begin());
        tell();
    }
}
