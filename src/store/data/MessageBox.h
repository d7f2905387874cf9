#pragma once
// The one routine that tells the user something or asks a question with up to
// three answers. Every message and modal question goes through the current
// Prompter: the program installs its message dialogs, tests a scripted one.

#include <QString>

#include <memory>

// Icon codes
constexpr int kIconNone = -1;
constexpr int kIconNote = 0;
constexpr int kIconCaution = 1;
constexpr int kIconStop = 2;
constexpr int kIconQuestion = 3;

struct MessageRequest {
    int Icon = kIconNote;
    QString Message;
    QString Explanation;
    QString ActionCaption;     // empty: "OK"
    QString AlternateCaption;  // empty: no alternate button
    QString CancelCaption;     // empty: no cancel button
    int DefaultCode = 1;
    // Set when the message comes while a transaction is open and not failed:
    // a fault of the caller (it would hold row locks while the user reads).
    // Questions come before the transaction, messages after it.
    bool InsideTransaction = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message modally; returns 1 action, 2 alternate, 3 cancel, 0 none.
    virtual int ShowMessage(const MessageRequest& request) = 0;
};

// The prompter in use: the one installed (the program installs its message
// dialogs, tests a scripted prompter), else one that writes to the error stream.
Prompter& CurrentPrompter();
// Installs a prompter (nullptr goes back to the error stream). Returns the previous one.
std::shared_ptr<Prompter> InstallPrompter(std::shared_ptr<Prompter> prompter);

// Returns 1, 2 or 3 for the action, alternate or cancel button, 0 otherwise.
int MessageBox(int icon, const QString& message, const QString& explanation, const QString& actionCaption,
               const QString& alternateCaption, const QString& cancelCaption, int defaultCode);
