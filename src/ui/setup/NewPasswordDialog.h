#pragma once
// The question for a new account's password: typed twice, answered with the
// password, or nothing when the user cancels. The two must agree and may not
// be empty; the dialog says so and stays open until they do.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewPasswordDialog(const QString& userName, QWidget* parent = nullptr);

    // Shows the question modally and returns the password typed, or nullopt.
    static std::optional<QString> Ask(const QString& userName, QWidget* parent = nullptr);

    // Tests: while a script is set, Ask runs it on the shown dialog in place
    // of the modal loop; a dialog it leaves open counts as cancelled.
    using ModalScript = std::function<void(NewPasswordDialog&)>;
    static void SetModalScript(ModalScript script);

    QLabel* lblPrompt = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Action();
    void cmdCancel_Action();

    // The answer once the dialog has closed.
    const std::optional<QString>& Answer() const { return answer_; }

private:
    std::optional<QString> answer_;
};
