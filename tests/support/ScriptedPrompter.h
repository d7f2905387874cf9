#pragma once
// A prompter for tests: answers message boxes from a queue of expected messages
// and fails the running test on any message it was not told to expect.

#include "data/MessageBox.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ExpectedMessage {
    QString Message;
    bool Prefix = false;       // Message is only the beginning of the shown text
    int Answer = 1;            // what the "user" presses: 1, 2, 3 or 0
    std::optional<int> Icon;   // checked when set
    // Run while the message is shown, before it is answered (what the user,
    // or a scanner, does meanwhile).
    std::function<void(const MessageRequest&)> WhileShown;
};

class ScriptedPrompter : public Prompter {
public:
    // Expects the exact message next (after the ones already queued).
    ScriptedPrompter& Expect(const QString& message, int answer = 1, std::optional<int> icon = std::nullopt);
    // Expects a message that begins with prefix.
    ScriptedPrompter& ExpectPrefix(const QString& prefix, int answer = 1, std::optional<int> icon = std::nullopt);
    // Runs what is given while the message expected last is shown.
    ScriptedPrompter& WhileShown(std::function<void(const MessageRequest&)> run);

    int ShowMessage(const MessageRequest& request) override;

    // Every request shown, expected or not, in order.
    const std::vector<MessageRequest>& Seen() const { return seen_; }
    // Expectations not met yet.
    const std::deque<ExpectedMessage>& Pending() const { return pending_; }
    // Forgets the queue and the record.
    void Reset();

private:
    std::deque<ExpectedMessage> pending_;
    std::vector<MessageRequest> seen_;
};

// Describes a request the way failures show it.
QString DescribeRequest(const MessageRequest& request);

// Installs a fresh ScriptedPrompter for its lifetime, then puts the previous
// prompter back and fails the test for every expected message that never came.
class ScopedPrompter {
public:
    ScopedPrompter();
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

    ScriptedPrompter& operator*() { return *prompter_; }
    ScriptedPrompter* operator->() { return prompter_.get(); }

private:
    std::shared_ptr<ScriptedPrompter> prompter_;
    std::shared_ptr<Prompter> previous_;
};
