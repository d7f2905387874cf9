/*
 * Makes one test process behave like a newly started program, again and again. StartupFixture
 * points the preferences at a temporary folder, makes unscripted start-up windows fail the test,
 * and clears the global state through FreshProcessState(). WriteOptionsFile() goes through those
 * same globals to produce an options file, then clears them so that only the file carries the
 * settings. TearDown() undoes the overrides before the database fixture's own teardown.
 */
#include "app/AppTestSupport.h"

#include "app/ModuleState.h"
#include "data/App.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/DebugLog.h"
#include "data/PasswordDigest.h"
#include "data/ProductFolder.h"
#include "data/SQL.h"
#include "session/Globals.h"
#include "session/Options.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/program/Startup.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/widgets/frmDebug.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>

namespace AppTest {

ScopedEnvironment::~ScopedEnvironment()
{
    // Newest first, so a name set twice ends at its first value: with X=a, Set b then Set c saves
    // a and b, and undoing writes b, then a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->Value) qputenv(it->Name.constData(), *it->Value);
        else qunsetenv(it->Name.constData());
    }
}

void ScopedEnvironment::Set(const char* name, const std::optional<QString>& value)
{
    Saved saved{QByteArray(name), std::nullopt};
    // Value stays nullopt for an unset variable, so restoring removes it instead of leaving it set
    // but empty.
    if (qEnvironmentVariableIsSet(name)) saved.Value = qgetenv(name);
    saved_.push_back(saved);
    if (value) qputenv(name, value->toLocal8Bit());
    else qunsetenv(name);
}

quint16 ClosedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port; once the server closes, nothing listens there
    // unless another process takes it. Port 1 is the fallback when listening fails.
    if (!server.listen(QHostAddress::LocalHost, 0)) return 1;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

void CloseAllWindows()
{
    // Deleting a window deletes the windows it owns (its menus among them),
    // so the list is taken first and each window deleted only while it lives.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmMain*>(window) || qobject_cast<frmMainMed*>(window) ||
            qobject_cast<frmCheckIn*>(window) || qobject_cast<frmLogin*>(window) ||
            qobject_cast<frmDBConnect*>(window) || qobject_cast<frmDebug*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows) delete window.data();
    // Runs the deletions that closed windows have only posted, since no event loop may turn before
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 AdminID()
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT UserID FROM user WHERE Username=?"), {kAdminName}));
    return rows.AfterLastRow() ? 0 : rows.Column(0).IntegerValue();
}

void RememberLogin(const QString& user, const QString& password)
{
    auto base64 = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); };
    Data::AutoLoginUsername = user;
    // Both digests take the user name, but the validation digests this computer's name in place of
    // the password, so it differs between machines.
    Data::AutoLoginPassword = base64(Data::PasswordDigest(3, password, user));
    Data::AutoLoginValidation = base64(Data::PasswordDigest(3, Data::ComputerName(), user));
}

}  // namespace AppTest

void StartupFixture::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed base set-up has to be
    // checked for here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Preferences.isValid());
    TestEntry = TestDB::Entry();
    Globals::SetPreferencesFolderOverride(Preferences.path());
    // Unset, so that a host in the developer's own environment cannot reach the test.
    Environment.Set("BRELLWICK_DB_HOST", std::nullopt);
    // Any start-up window that a test does not script fails it.
    frmDBConnect::SetModalScript([](frmDBConnect&) { ADD_FAILURE() << "Unexpected connection window"; });
    frmLogin::SetModalScript([](frmLogin&) { ADD_FAILURE() << "Unexpected login window"; });
    FreshProcessState();
}

void StartupFixture::TearDown()
{
    frmDBConnect::SetModalScript(nullptr);
    frmLogin::SetModalScript(nullptr);
    AppTest::CloseAllWindows();
    Globals::CloseDebugLog();
    Globals::SetPreferencesFolderOverride(std::nullopt);
    Startup::ResetState();
    App().AppStarted = false;
    DatabaseTest::TearDown();
}

void StartupFixture::FreshProcessState()
{
    ResetModuleState();
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnectionIndex = 0;
    App().AppStarted = false;
    Startup::ResetState();
}

void StartupFixture::WriteOptionsFile(const std::function<void()>& set)
{
    // Starting from cleared state, the file holds the defaults plus what set() changes, and
    // nothing from earlier in the test.
    FreshProcessState();
    set();
    ASSERT_TRUE(QDir().mkpath(Globals::ProductFolder()));
    QFile file(ProductFile(QStringLiteral("Options.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Globals::OptionsText(false));
    file.close();
    FreshProcessState();
}

QString StartupFixture::ProductFile(const QString& name) const { return QDir(Globals::ProductFolder()).filePath(name); }

QByteArray StartupFixture::ReadProductFile(const QString& name) const
{
    QFile file(ProductFile(name));
    // A file that is missing or cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
