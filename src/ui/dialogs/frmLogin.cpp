/*
 * Asks for a user name and password in a modal window and lets Globals::Login decide whether they
 * hold. ShowModal brings the window up, and the first show event fills in the captions that
 * describe the database. A refused field keeps the window open with the focus on it; an accepted
 * login is remembered or forgotten and then ends in done(). Cancel and the close box end there
 * too, so done() is the one place that saves the window's position and gives up the single
 * instance, with closed_ keeping that to one time.
 */
#include "ui/dialogs/frmLogin.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "session/Globals.h"
#include "ui/app/Pictures.h"
#include "ui/app/Quitting.h"
#include "ui/app/Windows.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

frmLogin::ModalScript& Script()
{
    // An empty function, which is the starting state, means that ShowModal runs the normal modal
    // loop.
    static frmLogin::ModalScript script;
    return script;
}

// The text passes through UTF-8 first, so characters outside Latin-1 survive; "abc" becomes
// "YWJj".
QString Base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// A remembered login is always digested with method 3, whatever method the
// account's stored password uses: the automatic login compares it that way.
constexpr qint64 kRememberedDigestMethod = 3;

}  // namespace

frmLogin* frmLogin::Instance() { return SingleWindow<frmLogin>::Instance(); }

frmLogin* frmLogin::OpenInstance() { return SingleWindow<frmLogin>::OpenInstance(); }

const FormDesign& frmLogin::DesignTable()
{
    using K = ControlKind;
    static const FormDesign design{
        QStringLiteral("frmLogin"),
        QStringLiteral("Login"),
        QSize(670, 270),
        {},
        {},
        {
            {QStringLiteral("ImageWell1"), K::Label, QRect(0, 0, 360, 270)},
            {QStringLiteral("CS"), K::Label, QRect(359, 0, 291, 31), 0, QStringLiteral("Brellwick")},
            {QStringLiteral("DatabaseTitle"), K::Label, QRect(359, 32, 291, 17), 0, QStringLiteral("<Title>")},
            {QStringLiteral("Banner"), K::Label, QRect(359, 52, 291, 17), 0, QStringLiteral("<Banner>")},
            {QStringLiteral("DBInfo"), K::Label, QRect(359, 77, 291, 17), 0, QStringLiteral("<DB Info>")},
            {QStringLiteral("StaticText2"), K::Label, QRect(383, 107, 76, 17), 0, QStringLiteral("Username:")},
            {QStringLiteral("Username"), K::Edit, QRect(471, 107, 120, 22), 0, {}, {}, 0},
            {QStringLiteral("StaticText1"), K::Label, QRect(383, 137, 76, 17), 0, QStringLiteral("Password:")},
            {QStringLiteral("Password"), K::Edit, QRect(471, 137, 120, 22), 0, {}, {}, 1},
            {QStringLiteral("chRememberME"), K::Check, QRect(383, 167, 154, 20), 0, QStringLiteral("Remember Me"), {}, 2},
            {QStringLiteral("cmdOK"), K::Button, QRect(403, 231, 80, 22), 0, QStringLiteral("OK"), {}, 3},
            {QStringLiteral("cmdCancel"), K::Button, QRect(538, 231, 80, 22), 0, QStringLiteral("Cancel"), {}, 4},
            {QStringLiteral("Label1"), K::Label, QRect(403, 187, 247, 40), 0,
             QStringLiteral("CAUTION: Do not use Remember Me on a shared or public computer!")},
        }};
    return design;
}

void frmLogin::SetModalScript(ModalScript script) { Script() = std::move(script); }

frmLogin::frmLogin(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    // With this attribute QDialog deletes the window once it has closed, so a pointer to it must
    // not be used after ShowModal returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);

    ImageWell1 = Control<QLabel>(QStringLiteral("ImageWell1"));
    CS = Control<QLabel>(QStringLiteral("CS"));
    DatabaseTitle = Control<QLabel>(QStringLiteral("DatabaseTitle"));
    Banner = Control<QLabel>(QStringLiteral("Banner"));
    DBInfo = Control<QLabel>(QStringLiteral("DBInfo"));
    StaticText2 = Control<QLabel>(QStringLiteral("StaticText2"));
    Username = Control<QLineEdit>(QStringLiteral("Username"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    Password = Control<QLineEdit>(QStringLiteral("Password"));
    chRememberME = Control<QCheckBox>(QStringLiteral("chRememberME"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));

    ImageWell1->setEnabled(false);
    ImageWell1->setScaledContents(true);
    ImageWell1->setPixmap(Pictures::Lodge360());
    CS->setAlignment(Qt::AlignCenter);
    QFont large = CS->font();
    large.setPixelSize(20);  // the layout's sizes are pixels
    CS->setFont(large);
    DatabaseTitle->setAlignment(Qt::AlignCenter);
    QFont bold = DatabaseTitle->font();
    bold.setBold(true);
    DatabaseTitle->setFont(bold);
    Banner->setAlignment(Qt::AlignCenter);
    QFont italic = Banner->font();
    italic.setItalic(true);
    Banner->setFont(italic);
    DBInfo->setAlignment(Qt::AlignCenter);
    Password->setEchoMode(QLineEdit::Password);
    cmdOK->setDefault(true);
    Label1->setWordWrap(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Action);
}

void frmLogin::ShowModal()
{
    if (Script()) {
        // The script may close the window and so get it deleted. The guarded pointer then reads
        // null, and closed_ is not read from a dead object.
        QPointer<frmLogin> self(this);
        show();
        Script()(*this);
        if (self && !closed_) close();
        return;
    }
    exec();
}

void frmLogin::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Together with opened_ this keeps the setup to the first real show, so later shows
    // do not reset the focus or read the parameters again.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void frmLogin::Event_Open()
{
    RestorePlace();
    // Without a connection the parameters cannot be read; asking would only
    // repeat the connection error the start has already shown.
    if (Data::DBConnected) {
        DatabaseTitle->setText(Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()));
        Banner->setText(Data::GetDBParam(QStringLiteral("LoginBanner"), QString()));
    } else {
        DatabaseTitle->clear();
        Banner->clear();
    }
    // Data::DB may be null when no connection was made; both names are then empty and the caption
    // keeps just its fixed words. With database "camp" on host "db1" it reads "Login to camp on
    // db1".
    const QString database = Data::DB ? Data::DB->Settings.DatabaseName : QString();
    const QString host = Data::DB ? Data::DB->Settings.Host : QString();
    DBInfo->setText(QStringLiteral("Login to ") + database + QStringLiteral(" on ") + host);
    Username->setFocus();
}

void frmLogin::cmdOK_Action()
{
    // The texts go in exactly as typed, without trimming. A refusal leaves both fields filled, so
    // the user can correct the one that gets the focus.
    const int result = Globals::Login(Globals::kLoginTyped, Username->text(), Password->text());
    if (result == Globals::kLoginBadUser) {
        Username->setFocus();
        return;
    }
    if (result == Globals::kLoginBadPassword) {
        Password->setFocus();
        return;
    }
    // The user query failed (and has said so): stay open.
    if (Data::CurrentUserID == 0) return;
    // Reached only when neither field was refused and a current user is set, so a mistyped
    // password never replaces the remembered login.
    Remember();
    done(QDialog::Accepted);
}

// Writes the three AutoLogin values together or clears them together. Logging in with the box
// unticked therefore also forgets a login remembered earlier.
void frmLogin::Remember()
{
    if (chRememberME->isChecked()) {
        Data::AutoLoginUsername = Username->text();
        Data::AutoLoginPassword =
            Base64(Data::PasswordDigest(kRememberedDigestMethod, Password->text(), Username->text()));
        // Uses the user name stored a few lines above, so that assignment has to come first. The
        // digest depends on this computer's name as well as on the user name.
        Data::AutoLoginValidation =
            Base64(Data::PasswordDigest(kRememberedDigestMethod, Data::ComputerName(), Data::AutoLoginUsername));
    } else {
        Data::AutoLoginUsername.clear();
        Data::AutoLoginPassword.clear();
        Data::AutoLoginValidation.clear();
    }
}

void frmLogin::cmdCancel_Action()
{
    // The answer is the number of the button, counted from 1 in the order given. Quit and New
    // Database both end the login as rejected; Try Again, or an answer outside 1 to 3, leaves the
    // window open.
    const int choice =
        MessageBox(kIconQuestion, QStringLiteral("What would you like to do?"),
                   QStringLiteral("You can quit Brellwick, set up a new database, or try your login again?"),
                   QStringLiteral("Quit"), QStringLiteral("New Database"), QStringLiteral("Try Again"), 1);
    switch (choice) {
    case 1:
        Startup::RequestQuit();
        done(QDialog::Rejected);
        break;
    case 2:
        Windows::Open(WindowId::DBNew);
        done(QDialog::Rejected);
        break;
    case 3:
        Username->setFocus();
        break;
    default:
        break;
    }
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button, with its question; the close box only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog, whose own Escape handling would reject the
        // window without asking.
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's accept, reject and close handling all lead here. The place is saved and the instance
// released before the base call hides the window and ends the modal loop, so code that runs after
// the loop no longer finds this window through OpenInstance.
void frmLogin::done(int result)
{
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmLogin>::Release(this);
    }
    QDialog::done(result);
}

void frmLogin::Event_Close() { SavePlace(); }
