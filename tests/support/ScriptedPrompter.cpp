/*
 * Plays the user at message boxes from a queue of expected messages, and turns each departure from
 * that script into a test failure. Expect and ExpectPrefix add to the end of the queue, WhileShown
 * adds an action to the last entry, and ShowMessage compares a request with the front entry only,
 * so order matters. ScopedPrompter installs the queue and, at its end, reports what was never
 * shown.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

bool Matches(const ExpectedMessage& expected, const MessageRequest& request)
{
    // An expectation without an icon accepts whichever icon is shown.
    if (expected.Icon && *expected.Icon != request.Icon)
        return false;
    return expected.Prefix ? request.Message.startsWith(expected.Message) : request.Message == expected.Message;
}

QString DescribeExpected(const ExpectedMessage& expected)
{
    QString text = expected.Prefix ? QStringLiteral("message beginning \"%1\"").arg(expected.Message)
                                   : QStringLiteral("message \"%1\"").arg(expected.Message);
    if (expected.Icon)
        text += QStringLiteral(" with icon %1").arg(*expected.Icon);
    return text;
}

}  // namespace

QString DescribeRequest(const MessageRequest& request)
{
    // The two texts go in with one call, so a "%3" inside the message is not taken for the
    // explanation's place.
    return QStringLiteral("icon %1, message \"%2\", explanation \"%3\"")
        .arg(request.Icon)
        .arg(request.Message, request.Explanation);
}

ScriptedPrompter& ScriptedPrompter::Expect(const QString& message, int answer, std::optional<int> icon)
{
    pending_.push_back({message, false, answer, icon, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectPrefix(const QString& prefix, int answer, std::optional<int> icon)
{
    pending_.push_back({prefix, true, answer, icon, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::WhileShown(std::function<void(const MessageRequest&)> run)
{
    if (pending_.empty())
        ADD_FAILURE() << "WhileShown without an expected message";
    else
        pending_.back().WhileShown = std::move(run);
    return *this;
}

int ScriptedPrompter::ShowMessage(const MessageRequest& request)
{
    // Recorded before matching, so Seen also holds the unexpected requests.
    seen_.push_back(request);
    if (request.InsideTransaction)
        ADD_FAILURE() << "Message box shown while a transaction is open (ask first, tell after): "
                      << qPrintable(DescribeRequest(request));
    // With A and B queued, showing B first fails and returns 0, and A stays in front to match a
    // later request.
    if (!pending_.empty() && Matches(pending_.front(), request)) {
        const int answer = pending_.front().Answer;
        const auto meanwhile = std::move(pending_.front().WhileShown);
        // The entry leaves the queue before its action runs, so a message box shown by the action
        // is matched against the next entry.
        pending_.pop_front();
        if (meanwhile) meanwhile(request);
        return answer;
    }
    const QString next = pending_.empty() ? QStringLiteral("no message") : DescribeExpected(pending_.front());
    ADD_FAILURE() << "Unexpected message box: " << qPrintable(DescribeRequest(request))
                  << "\n  expected next: " << qPrintable(next);
    return 0;
}

// Pending expectations are dropped here without a failure.
void ScriptedPrompter::Reset()
{
    pending_.clear();
    seen_.clear();
}

ScopedPrompter::ScopedPrompter() : prompter_(std::make_shared<ScriptedPrompter>())
{
    previous_ = InstallPrompter(prompter_);
}

ScopedPrompter::~ScopedPrompter()
{
    // The previous prompter is back before the leftovers are reported.
    InstallPrompter(previous_);
    for (const ExpectedMessage& expected : prompter_->Pending())
        ADD_FAILURE() << "Expected message box never shown: " << qPrintable(DescribeExpected(expected));
}
