/*
 * Lets the logged-in user replace the own password. The first show loads the account through
 * Event_Open, and OK goes through SaveRecord to UserStore::ChangeOwnPassword with the three typed
 * texts. The window closes when that succeeds or nothing was typed; otherwise it stays open with
 * the focus on the field to correct, where there is one. Modified records typing in the password
 * fields, while opened_ and closed_ make the loading and the clean-up run once.
 */
#include "ui/setup/frmChangePassword.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "ui/controls/Anchors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

const FormDesign& frmChangePassword::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmChangePassword"),
        QStringLiteral("Change Password"),
        QSize(400, 242),
        QSize(400, 242),
        QSize(32000, 32000),
        {
            {QStringLiteral("StaticText2"), K::Label, QRect(20, 15, 100, 17), LT, QStringLiteral("Username:")},
            {QStringLiteral("Username"), K::Edit, QRect(204, 15, 176, 22), LTR},
            {QStringLiteral("StaticText6"), K::Label, QRect(20, 85, 100, 17), LT, QStringLiteral("Old Password:")},
            {QStringLiteral("StaticText4"), K::Label, QRect(20, 120, 100, 17), LT, QStringLiteral("New password:")},
            {QStringLiteral("NewPassword"), K::Edit, QRect(204, 120, 176, 22), LTR, {}, {}, 1},
            {QStringLiteral("StaticText5"), K::Label, QRect(20, 155, 155, 17), LT,
             QStringLiteral("Verify new password:")},
            {QStringLiteral("VerifyPassword"), K::Edit, QRect(204, 155, 176, 22), LTR, {}, {}, 2},
            {QStringLiteral("cmdOK"), K::Button, QRect(70, 200, 80, 22), LB, QStringLiteral("OK"), {}, 3},
            {QStringLiteral("cmdCancel"), K::Button, QRect(250, 200, 80, 22), RB, QStringLiteral("Cancel"), {}, 4},
            {QStringLiteral("OldPassword"), K::Edit, QRect(204, 85, 176, 22), LTR, {}, {}, 0},
            {QStringLiteral("StaticText3"), K::Label, QRect(20, 50, 100, 17), LT, QStringLiteral("Full name:")},
            {QStringLiteral("FullName"), K::Edit, QRect(204, 50, 176, 22), LTR},
        }};
    return design;
}

frmChangePassword* frmChangePassword::Instance() { return SingleWindow<frmChangePassword>::Instance(); }

frmChangePassword* frmChangePassword::OpenInstance() { return SingleWindow<frmChangePassword>::OpenInstance(); }

frmChangePassword::frmChangePassword(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    Username = Control<QLineEdit>(QStringLiteral("Username"));
    FullName = Control<QLineEdit>(QStringLiteral("FullName"));
    OldPassword = Control<QLineEdit>(QStringLiteral("OldPassword"));
    NewPassword = Control<QLineEdit>(QStringLiteral("NewPassword"));
    VerifyPassword = Control<QLineEdit>(QStringLiteral("VerifyPassword"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    // These two only show whose password is changed. Without focus they are also left out when
    // tabbing through the fields.
    for (QLineEdit* shown : {Username, FullName}) {
        shown->setReadOnly(true);
        shown->setEnabled(false);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* password : {OldPassword, NewPassword, VerifyPassword}) {
        password->setEchoMode(QLineEdit::Password);
        // textChanged also fires when code clears a field that held text, so code that clears the
        // fields must reset Modified afterwards.
        connect(password, &QLineEdit::textChanged, this, [this] { Modified = true; });
    }
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangePassword::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangePassword::cmdCancel_Action);
}

void frmChangePassword::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore after minimising. Loading
    // again then would throw away what was typed, so only the first show by the program loads.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmChangePassword::Event_Open()
{
    RestorePlace();
    // Nobody logged in (the openers never show it so): nothing to change. The
    // window stays empty with nothing to type in; the store refuses anyway.
    if (Data::CurrentUserID == 0) {
        // The element type is spelled out because line edits and a button have no common type that
        // the compiler would deduce.
        for (QWidget* control : std::initializer_list<QWidget*>{OldPassword, NewPassword, VerifyPassword, cmdOK})
            control->setEnabled(false);
        return;
    }
    // After a failed load the names stay empty, and Modified is still false unless something is
    // typed.
    if (!UserStore::LoadOwnAccount(account_)) return;
    // A load that succeeds with UserID 0 means that the account's row was not found.
    if (account_.UserID == 0) {
        MessageBox(kIconStop, QStringLiteral("Your user account no longer exists."), QString(), QString(), QString(),
                   QString(), 1);
        close();
        return;
    }
    Username->setText(account_.Username);
    FullName->setText(account_.Fullname);
    NewPassword->clear();
    VerifyPassword->clear();
    OldPassword->setFocus();
    // Must follow the two clears, which can set it through textChanged.
    Modified = false;
}

bool frmChangePassword::SaveRecord()
{
    // OK without any typing counts as success, so the window just closes and the store is not
    // called.
    if (!Modified) return true;
    const UserStore::PasswordOutcome outcome = UserStore::ChangeOwnPassword(
        account_, {OldPassword->text(), NewPassword->text(), VerifyPassword->text()});
    // Anything but Saved falls through to the false at the end, which keeps the window open. A
    // wrong old password puts the focus on that field, a mismatch on the new one; a refusal or a
    // failure leaves the focus where it was.
    switch (outcome) {
    case UserStore::PasswordOutcome::Saved:
        NewPassword->clear();
        VerifyPassword->clear();
        // Reset after the clears for the same reason as in Event_Open.
        Modified = false;
        return true;
    case UserStore::PasswordOutcome::WrongOld: OldPassword->setFocus(); break;
    case UserStore::PasswordOutcome::Mismatch: NewPassword->setFocus(); break;
    case UserStore::PasswordOutcome::Refused:
    case UserStore::PasswordOutcome::Failed: break;
    }
    return false;
}

void frmChangePassword::cmdOK_Action()
{
    if (SaveRecord()) close();
}

void frmChangePassword::cmdCancel_Action() { close(); }

void frmChangePassword::Event_Close() { SavePlace(); }

void frmChangePassword::closeEvent(QCloseEvent* event)
{
    // A second close event before Qt deletes the window neither stores the place again nor
    // releases the window twice.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmChangePassword>::Release(this);
    }
    QWidget::closeEvent(event);
}

// A plain QWidget lacks the handling of the default button that QDialog has, so Return, Enter and
// Escape are mapped here. click does nothing on a disabled button, so Return has no effect while
// cmdOK is off.
void frmChangePassword::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: cmdOK->click(); return;
    case Qt::Key_Escape: cmdCancel->click(); return;
    default: QWidget::keyPressEvent(event);
    }
}
