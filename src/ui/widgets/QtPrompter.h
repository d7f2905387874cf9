#pragma once
// The prompter the program runs with: one QMessageBox per message.

#include "data/MessageBox.h"

class QAbstractButton;
class QMessageBox;
class QPushButton;

// The buttons a message dialog was given; alternate and cancel stay null when hidden.
struct ButtonSet {
    QPushButton* Action = nullptr;
    QPushButton* Alternate = nullptr;
    QPushButton* Cancel = nullptr;
};

// Sets icon, texts and buttons of a fresh dialog for the request, marks the
// default and the Escape button, and reports the buttons it added. The dialog
// is at least as wide as its title bar needs to show its title whole.
void ConfigureMessageBox(QMessageBox& box, const MessageRequest& request, ButtonSet& out);

// 1, 2 or 3 for the action, alternate or cancel button, 0 for anything else.
int MessageBoxResult(const QAbstractButton* clicked, const ButtonSet& buttons);

class QtPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override;
};
