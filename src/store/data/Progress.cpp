/*
 * Tracks running work and holds messages back until it is over. BeginProgress wraps the display's
 * run, or a silent one, in a TrackedRun, which counts itself as open, tells the followers each
 * status and passes the report on. Messages queue up in Held, and ShowHeldMessages empties it once
 * no run, delivery or transaction is open. The counters and lists are shared without locks, so
 * calls belong on one thread.
 */
#include "data/Progress.h"

#include "data/Connection.h"
#include "data/Data.h"

#include <QCoreApplication>

#include <algorithm>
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

std::vector<const std::function<void(const QString&)>*>& Followers()
{
    static std::vector<const std::function<void(const QString&)>*> followers;
    return followers;
}

// Counts up and down rather than setting a flag, since a report may be delivered inside another;
// the destructor restores the count on an exception too.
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
        // The display's run ends first, so its window can close before a message appears. The
        // count must drop before ShowHeldMessages, which would otherwise still see this run as
        // work.
        inner_.reset();
        --gOpenRuns;
        ShowHeldMessages();
    }
    bool Report(qint64 done, qint64 total) override
    {
        DeliveryScope delivering;
        return inner_->Report(done, total);
    }
    bool Report(qint64 done, qint64 total, const QString& status) override
    {
        // An empty status takes the plain report, so followers are not told.
        if (status.isEmpty()) return Report(done, total);
        DeliveryScope delivering;
        // A follower may end while it is told (its window closes): the list is copied.
        const auto followers = Followers();
        // Each pointer is looked up in the live list before it is called, as a follower told
        // earlier may have removed it.
        for (const auto* follow : followers)
            if (std::find(Followers().begin(), Followers().end(), follow) != Followers().end()) (*follow)(status);
        return inner_->Report(done, total, status);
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
    // Also covers a display that returns no run, so TrackedRun always has an inner run to call.
    if (!run) run = std::make_unique<SilentRun>();
    return std::make_unique<TrackedRun>(std::move(run));
}

std::shared_ptr<ProgressDisplay> InstallProgressDisplay(std::shared_ptr<ProgressDisplay> display)
{
    std::shared_ptr<ProgressDisplay> previous = std::move(Installed());
    Installed() = std::move(display);
    return previous;
}

ProgressStatusFollower::ProgressStatusFollower(std::function<void(const QString& status)> follow)
    : follow_(std::move(follow))
{
    // The member's address identifies the follower in the list, which is why the object cannot be
    // copied.
    Followers().push_back(&follow_);
}

ProgressStatusFollower::~ProgressStatusFollower()
{
    auto& followers = Followers();
    followers.erase(std::remove(followers.begin(), followers.end(), &follow_), followers.end());
}

bool DeliveringProgress() { return gDelivering > 0; }

void KeepWindowsPainted()
{
    {
        // The inner block ends the delivery before ShowHeldMessages is called; within it that call
        // would count as work and show nothing.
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
        // Taken out of the queue before it is called, because the message may add others or call
        // ShowHeldMessages itself, and must not be shown twice.
        const std::function<void()> tell = std::move(Held().front());
        Held().erase(Held().begin());
        tell();
    }
}
