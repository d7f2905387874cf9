/*
 * Asks for a user name and password in a modal window, logs the user in and, if asked, stores the
 * login for a later automatic one. Instance() hands out the one open window, and ShowModal() runs
 * it with exec() or, when a script is set, lets the script drive it. The first show fills in the
 * database texts through Event_Open(). OK passes the typed texts to Globals::Login(), and a wrong
 * name or password leaves the window open with the focus on that field. OK, Quit, New Database and
 * the close box all end in done(), which saves the window's place once.
 */
#include "mainwindow/frmLogin.h"

#include "app/Pictures.h"
#include "app/Startup.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"
#include "setup/frmDBConnect.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The QPointer becomes null by itself when the window is deleted, so Instance() can test it and
// build a new window.
QPointer<frmLogin>& OpenWindow()
{
    static QPointer<frmLogin> window;
    return window;
}

frmLogin::ModalScript& Script()
{
    static frmLogin::ModalScript script;
    return script;
}

// Base64 consists of ASCII characters, so reading it back as Latin-1 loses nothing: "abc" becomes
// "YWJj".
QString Base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// A remembered login is always digested with method 3, whatever method the
// account's stored password uses: the automatic login compares it that way.
constexpr qint64 kRememberedDigestMethod = 3;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

}  // namespace

frmLogin* frmLogin::Instance()
{
    if (!OpenWindow()) OpenWindow() = new frmLogin;
    return OpenWindow();
}

frmLogin* frmLogin::OpenInstance() { return OpenWindow(); }

void frmLogin::SetModalScript(ModalScript script) { Script() = std::move(script); }

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(670, 270);
    setModal(true);

    ImageWell1 = MakeLabel(this, "ImageWell1", QString(), QRect(0, 0, 360, 270));
    ImageWell1->setEnabled(false);
    ImageWell1->setScaledContents(true);
    ImageWell1->setPixmap(Pictures::Lodge360());

    CS = MakeLabel(this, "CS", QStringLiteral("Brellwick"), QRect(359, 0, 291, 31));
    CS->setAlignment(Qt::AlignCenter);
    QFont large = CS->font();
    large.setPixelSize(20);  // the layout's sizes are pixels
    CS->setFont(large);
    DatabaseTitle = MakeLabel(this, "DatabaseTitle", QStringLiteral("<Title>"), QRect(359, 32, 291, 17));
    DatabaseTitle->setAlignment(Qt::AlignCenter);
    // The title comes from the database. As plain text, any markup in it is shown as typed instead
    // of being interpreted.
    DatabaseTitle->setTextFormat(Qt::PlainText);
    QFont bold = DatabaseTitle->font();
    bold.setBold(true);
    DatabaseTitle->setFont(bold);
    Banner = MakeLabel(this, "Banner", QStringLiteral("<Banner>"), QRect(359, 52, 291, 17));
    Banner->setAlignment(Qt::AlignCenter);
    Banner->setTextFormat(Qt::PlainText);
    QFont italic = Banner->font();
    italic.setItalic(true);
    Banner->setFont(italic);
    DBInfo = MakeLabel(this, "DBInfo", QStringLiteral("<DB Info>"), QRect(359, 77, 291, 17));
    DBInfo->setAlignment(Qt::AlignCenter);
    DBInfo->setTextFormat(Qt::PlainText);

    StaticText2 = MakeLabel(this, "StaticText2", QStringLiteral("Username:"), QRect(383, 107, 76, 17));
    Username = new QLineEdit(this);
    Username->setObjectName(QStringLiteral("Username"));
    Username->setGeometry(471, 107, 120, 22);
    StaticText1 = MakeLabel(this, "StaticText1", QStringLiteral("Password:"), QRect(383, 137, 76, 17));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setGeometry(471, 137, 120, 22);
    Password->setEchoMode(QLineEdit::Password);
    chRememberME = new QCheckBox(QStringLiteral("Remember Me"), this);
    chRememberME->setObjectName(QStringLiteral("chRememberME"));
    chRememberME->setGeometry(383, 167, 154, 20);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(403, 231, 80, 22);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(538, 231, 80, 22);
    // QDialog makes a focused auto-default button the default one. With this off, OK stays the
    // default even while Cancel has the focus.
    cmdCancel->setAutoDefault(false);
    Label1 = MakeLabel(this, "Label1",
                       QStringLiteral("CAUTION: Do not use Remember Me on a shared or public computer!"),
                       QRect(403, 187, 247, 40));
    Label1->setWordWrap(true);

    setTabOrder(Username, Password);
    setTabOrder(Password, chRememberME);
    setTabOrder(chRememberME, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Action);
}

void frmLogin::ShowModal()
{
    if (Script()) {
        // The script may end the dialog, and with WA_DeleteOnClose that also deletes it. The
        // guarded pointer is therefore tested before the member closed_ is read.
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
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They must not reset the texts, so only the first show by the program opens the
    // form.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void frmLogin::Event_Open()
{
    Globals::RestoreWindowPlace(QStringLiteral("frmLogin"), this);
    // Without a connection the parameters cannot be read; asking would only
    // repeat the connection error the start has already shown.
    if (Data::DBConnected) {
        DatabaseTitle->setText(Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()));
        Banner->setText(Data::GetDBParam(QStringLiteral("LoginBanner"), QString()));
    } else {
        DatabaseTitle->clear();
        Banner->clear();
    }
    const QString database = Data::DB ? Data::DB->Settings.DatabaseName : QString();
    const QString host = Data::DB ? Data::DB->Settings.Host : QString();
    // Database "camp" on host "localhost" reads "Login to camp on localhost". Without a connection
    // object both names are empty, and only the fixed words remain.
    DBInfo->setText(QStringLiteral("Login to ") + database + QStringLiteral(" on ") + host);
    Username->setFocus();
}

void frmLogin::cmdOK_Action()
{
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
    // Reached only after a successful login, so a failed attempt leaves the remembered values as
    // they were. It must come before done(), while the fields still hold what was typed.
    Remember();
    done(QDialog::Accepted);
}

void frmLogin::Remember()
{
    if (chRememberME->isChecked()) {
        Data::AutoLoginUsername = Username->text();
        Data::AutoLoginPassword =
            Base64(Data::PasswordDigest(kRememberedDigestMethod, Password->text(), Username->text()));
        // This digest takes the name stored above as its last argument, so the name has to be
        // assigned first. Another computer name gives another digest.
        Data::AutoLoginValidation =
            Base64(Data::PasswordDigest(kRememberedDigestMethod, Data::ComputerName(), Data::AutoLoginUsername));
    } else {
        // Logging in with the box unchecked also forgets a login remembered earlier.
        Data::AutoLoginUsername.clear();
        Data::AutoLoginPassword.clear();
        Data::AutoLoginValidation.clear();
    }
}

void frmLogin::cmdCancel_Action()
{
    const int choice =
        MessageBox(kIconQuestion, QStringLiteral("What would you like to do?"),
                   QStringLiteral("You can quit Brellwick, set up a new database, or try your login again?"),
                   QStringLiteral("Quit"), QStringLiteral("New Database"), QStringLiteral("Try Again"), 1);
    // The answer counts the buttons in the order they were passed: 1 is Quit, 2 is New Database, 3
    // is Try Again.
    switch (choice) {
    case 1:
        Startup::RequestQuit();
        done(QDialog::Rejected);
        break;
    case 2:
        // Setting up a new database starts from the connection window for now.
        frmDBConnect::Instance()->show();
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
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogin::done(int result)
{
    if (!closed_) {
        // Set before anything else, so that a second call to done() neither saves the place again
        // nor touches the shared pointer.
        closed_ = true;
        // The place is saved before QDialog::done() hides the window.
        Event_Close();
        // Deletion may come later than this call. Clearing the pointer now makes the next
        // Instance() build a new window instead of returning the finished one.
        if (OpenWindow() == this) OpenWindow() = nullptr;
    }
    QDialog::done(result);
}

void frmLogin::Event_Close() { Globals::SaveWindowPlace(QStringLiteral("frmLogin"), this); }
