/*
 * Asks for a new password and returns it only when two typed entries agree. Ask builds the dialog,
 * runs it modally or through the script set by SetModalScript, and reads Answer afterwards.
 * cmdOK_Action is the one place that fills answer_, so a dialog left in another way gives nullopt.
 */
#include "ui/setup/NewPasswordDialog.h"

#include "data/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Holds the one script that SetModalScript writes and Ask reads. It starts as an empty function,
// which tests as false and gives the normal modal loop.
NewPasswordDialog::ModalScript& PasswordScript()
{
    static NewPasswordDialog::ModalScript script;
    return script;
}

}  // namespace

void NewPasswordDialog::SetModalScript(ModalScript script) { PasswordScript() = std::move(script); }

NewPasswordDialog::NewPasswordDialog(const QString& userName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(QStringLiteral("New Password"));
    setModal(true);

    lblPrompt = new QLabel(QStringLiteral("Choose the password of %1, and type it twice:").arg(userName), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    for (QLineEdit* field : {txtPassword, txtConfirm}) field->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblPrompt, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Again:"), this), 2, 0);
    grid->addWidget(txtConfirm, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setMinimumWidth(340);

    connect(cmdOK, &QPushButton::clicked, this, &NewPasswordDialog::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &NewPasswordDialog::cmdCancel_Action);
}

std::optional<QString> NewPasswordDialog::Ask(const QString& userName, QWidget* parent)
{
    // The dialog lives on the stack for this call only. Answer gives a reference into it, and the
    // return copies the value before the dialog is destroyed.
    NewPasswordDialog dialog(userName, parent);
    if (PasswordScript()) {
        dialog.show();
        PasswordScript()(dialog);
        return dialog.Answer();
    }
    dialog.exec();
    return dialog.Answer();
}

void NewPasswordDialog::cmdOK_Action()
{
    if (txtPassword->text().isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Type a password."), QString(), QString(), QString(), QString(), 1);
        txtPassword->setFocus();
        return;
    }
    // The comparison is exact: "camp" and "camp " differ, as do "camp" and "Camp".
    if (txtPassword->text() != txtConfirm->text()) {
        MessageBox(kIconStop, QStringLiteral("The two passwords differ."), QStringLiteral("Type the password twice."),
                   QString(), QString(), QString(), 1);
        // The first entry stays, so just the repetition has to be typed again.
        txtConfirm->clear();
        txtConfirm->setFocus();
        return;
    }
    // Set after both checks have passed. Escape goes straight to reject without cmdCancel_Action,
    // and still gives no answer because this line was not reached.
    answer_ = txtPassword->text();
    accept();
}

void NewPasswordDialog::cmdCancel_Action()
{
    answer_.reset();
    reject();
}
