// The start-up against the private server, step by step without an event
// loop: first run, remembered logins good and bad, a database that cannot be
// reached, the product folder, quitting from the login window, the check-in
// window, and what the close event writes.

#include "app/AppTestSupport.h"

#include "data/App.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/DebugLog.h"
#include "data/ProductFolder.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "model/People.h"
#include "session/Globals.h"
#include "support/ScriptedPrompter.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/program/Startup.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/widgets/frmDebug.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>

namespace {

using AppTest::kAdminName;
using AppTest::kAdminPassword;

// Only types the entry into the window's six fields and presses nothing, so each script still
// chooses between cmdOK and cmdCancel. It overwrites the name as well, so a proposed name has to
// be checked before calling it.
void FillConnection(frmDBConnect& window, const Data::ConnectionEntry& entry)
{
    window.txtName->setText(entry.Name);
    window.txtHost->setText(entry.Host);
    window.txtPort->setText(entry.Port);
    window.txtUsername->setText(entry.User);
    window.txtPassword->setText(entry.Password);
    window.txtDBName->setText(entry.DBName);
}

// The click runs directly connected handlers before it returns, so a script can act after this
// call as if the user had already confirmed. The exception test at the end depends on that.
void LogInAs(frmLogin& window, const QString& user, const QString& password)
{
    window.Username->setText(user);
    window.Password->setText(password);
    window.cmdOK->click();
}

// A null window counts as not showing, so the result of OpenInstance() can be passed straight in
// and a missing window fails the expectation instead of crashing the test.
bool Showing(QWidget* window) { return window && window->isVisible(); }

// Adds nothing to the fixture; TestEntry, Environment, Preferences and the file helpers used below
// are inherited from it.
class StartupTest : public StartupFixture {};

// The modal scripts play the user and run inside EventOpen, so they must be installed before it.
// What they see is kept in locals and checked once the start has returned.
TEST_F(StartupTest, FirstRunOffersMyConnectionThenTheLoginOpensTheMainWindow)
{
    int connectionWindows = 0;
    // Has to be sampled while the connection window is up: by the time EventOpen returns the
    // setting is expected to be on again, so a later look could not show that it was ever off.
    bool quitHeldOff = false;
    frmDBConnect::SetModalScript([&](frmDBConnect& window) {
        ++connectionWindows;
        // Closing this window, the only one, must not end the program.
        quitHeldOff = !QGuiApplication::quitOnLastWindowClosed();
        EXPECT_EQ(window.txtName->text(), QStringLiteral("My Connection"));
        // The first connection already has slot 1 while its window is still being filled in; the
        // other tests save their entry in the same slot.
        EXPECT_EQ(App().DatabaseConnectionIndex, 1);
        FillConnection(window, TestEntry);
        window.cmdOK->click();
    });
    // Copied out because the label belongs to the login window. For a database "camp" on host
    // "db1" the expected text is "Login to camp on db1".
    QString loginInfo;
    frmLogin::SetModalScript([&](frmLogin& window) {
        loginInfo = window.DBInfo->text();
        LogInAs(window, kAdminName, kAdminPassword);
    });

    EXPECT_TRUE(Startup::EventOpen());

    EXPECT_EQ(connectionWindows, 1);
    EXPECT_TRUE(quitHeldOff);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(loginInfo, QStringLiteral("Login to ") + TestEntry.DBName + QStringLiteral(" on ") + TestEntry.Host);
    EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
    EXPECT_TRUE(Showing(frmMain::Instance()));
    EXPECT_TRUE(Data::MainWindowOpened);
    EXPECT_TRUE(App().AppStarted);
    EXPECT_FALSE(Startup::QuitRequested());
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    // The rest of the session's preparation.
    ASSERT_NE(Events::PeriodNameCache, nullptr);
    // The start creates the cache but puts nothing in it. The assertion before this line ends the
    // test on a null pointer, so the dereference here is never reached with one.
    EXPECT_TRUE(Events::PeriodNameCache->isEmpty());
}

TEST_F(StartupTest, UnreachableDatabaseIsTriedTwiceThenTheLoginWindowStillOpens)
{
    const quint16 port = AppTest::ClosedPort();
    const QString failure = QStringLiteral("Unable to connect to database %1 on 127.0.0.1 port %2")
                                .arg(TestEntry.DBName)
                                .arg(port);
    // The count also steers the script: 1 enters the dead server, anything higher cancels. A third
    // window would therefore be cancelled too and show up as a wrong total.
    int connectionWindows = 0;
    frmDBConnect::SetModalScript([&](frmDBConnect& window) {
        // First run: the user enters a server that is not there; the second
        // time the window is cancelled.
        if (++connectionWindows == 1) {
            // Copying TestEntry keeps its user, password and database name, so only the address
            // differs from a connection that works.
            Data::ConnectionEntry dead = TestEntry;
            dead.Host = QStringLiteral("127.0.0.1");
            dead.Port = QString::number(port);
            FillConnection(window, dead);
            window.cmdOK->click();
        } else {
            window.cmdCancel->click();
        }
    });
    bool loginShown = false;
    frmLogin::SetModalScript([&](frmLogin& window) {
        loginShown = true;
        EXPECT_FALSE(Data::DBConnected);
        // Closing the window leaves nobody logged in and asks nothing; cmdCancel, by contrast,
        // brings up a question in the quit test further down.
        window.close();
    });

    // Must be in place before EventOpen, since the messages appear during the start. The failure
    // text is listed twice because two attempts are expected, although only the first window was
    // confirmed with OK.
    ScopedPrompter prompter;
    prompter->Expect(failure, 1, kIconCaution)
        .Expect(failure, 1, kIconCaution)
        .Expect(QStringLiteral("Database is not connected."), 1, kIconCaution);

    // True means that the start ran to its end, not that the program should stay: QuitRequested is
    // expected to be true as well.
    EXPECT_TRUE(Startup::EventOpen());

    EXPECT_EQ(connectionWindows, 2);
    EXPECT_TRUE(loginShown);
    // An assertion rather than an expectation, because the next check reads element 2 and would
    // run past the end of a shorter list.
    ASSERT_EQ(prompter->Seen().size(), 3u);
    EXPECT_EQ(prompter->Seen()[2].Explanation,
              QStringLiteral("Click Database, then Select/Connect to connect an existing database."));
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_TRUE(App().AppStarted);
    // Nobody logged in and no window open: nothing is left to do.
    EXPECT_TRUE(Startup::QuitRequested());
}

TEST_F(StartupTest, ConnectionOfTheEnvironmentReplacesTheFirstRunWindow)
{
    // The variables must be set before EventOpen. This test installs no script for the connection
    // window, as the start should not need one.
    Environment.Set("BRELLWICK_DB_HOST", TestEntry.Host);
    Environment.Set("BRELLWICK_DB_PORT", TestEntry.Port);
    Environment.Set("BRELLWICK_DB_USER", TestEntry.User);
    Environment.Set("BRELLWICK_DB_PASSWORD", TestEntry.Password);
    Environment.Set("BRELLWICK_DB_NAME", TestEntry.DBName);
    bool loginShown = false;
    // The script only notes that the window came up and neither logs in nor closes it; what is
    // tested is the connection behind it.
    frmLogin::SetModalScript([&](frmLogin&) { loginShown = true; });

    // Guards the premise: if this were not a first run, a connection could have come from
    // elsewhere and the test would prove nothing about the variables.
    ASSERT_TRUE(Data::FirstRun);
    EXPECT_TRUE(Startup::EventOpen());
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
    EXPECT_TRUE(loginShown);
    // Select Schedule lists it by its database, as it lists the other camps.
    Data::ConnectionEntry listed;
    ASSERT_TRUE(Data::ConnectionEntry::Decode(App().DatabaseConnection[1], listed));
    // None of the five variables carries a connection name, so the database name is expected in
    // its place, not TestEntry.Name. Comparing as std::string makes a mismatch readable in the
    // test output.
    EXPECT_EQ(listed.Name.toStdString(), TestEntry.DBName.toStdString());
}

// Each round stores a StartScreen in the user's row and starts the program with a saved login.
// With 49, for example, the medication window must be showing afterwards, and with 0 the main
// window.
TEST_F(StartupTest, RememberedLoginOpensTheUsersStartWindowWithoutTheLoginWindow)
{
    struct Case {
        qint64 StartScreen;
        // A function rather than a pointer, because the window does not exist until the start of
        // its own round has run.
        std::function<QWidget*()> Window;
    };
    const std::vector<Case> cases{
        {0, [] { return frmMain::Instance(); }},
        {49, [] { return frmMainMed::OpenInstance(); }},
        {54, [] { return frmCheckIn::OpenInstance(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StartScreen);
        // Clears away the windows of the round before, so that the window checked at the end was
        // opened by this start.
        AppTest::CloseAllWindows();
        // The medication window is the start window only of a user with the medical right.
        ASSERT_TRUE(Data::SQLExecute(
            QStringLiteral("UPDATE user SET StartScreen=?, MedicalPriv=1, Seq=Seq+1 WHERE Username=?"),
            {c.StartScreen, kAdminName}));
        // Written anew in each round, after the user's row has been updated, so every start finds
        // the connection and the login in its options file.
        WriteOptionsFile([&] {
            App().DatabaseConnection[1] = TestEntry.Encode();
            App().DatabaseConnectionIndex = 1;
            AppTest::RememberLogin(kAdminName, kAdminPassword);
        });

        EXPECT_TRUE(Startup::EventOpen());
        EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
        EXPECT_TRUE(Showing(c.Window()));
        EXPECT_TRUE(App().AppStarted);
        EXPECT_FALSE(Startup::QuitRequested());
    }
}

TEST_F(StartupTest, InvalidRememberedLoginIsToldThenTheLoginWindowOpens)
{
    WriteOptionsFile([&] {
        App().DatabaseConnection[1] = TestEntry.Encode();
        App().DatabaseConnectionIndex = 1;
        AppTest::RememberLogin(kAdminName, kAdminPassword);
        // Remembered on another computer.
        Data::AutoLoginValidation = QString::fromLatin1(QByteArray("elsewhere").toBase64());
    });
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Automatic Login information is invalid"));
    bool loginShown = false;
    frmLogin::SetModalScript([&](frmLogin& window) {
        loginShown = true;
        // The rejected login must leave no user behind: while the login window is up, nobody is
        // logged in yet.
        EXPECT_EQ(Data::CurrentUserID, 0);
        LogInAs(window, kAdminName, kAdminPassword);
    });

    EXPECT_TRUE(Startup::EventOpen());
    EXPECT_TRUE(loginShown);
    EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
    EXPECT_TRUE(Showing(frmMain::Instance()));
}

// A site with keys of its own: the start reads the key settings before the
// options file, so the saved connections enciphered under them come back.
TEST_F(StartupTest, TheOptionsFileIsReadWithTheSitesKeySettings)
{
    // Kept as one table because the same names are set here and removed again for the second half
    // of the test.
    const std::pair<const char*, QString> settings[] = {
        {"BRELLWICK_CIPHER_KEY_A", QStringLiteral("c2l0ZS1zcGVjaWZpYyBr")},
        {"BRELLWICK_CONNECTION_KEY_BASE", QStringLiteral("271828182")},
    };
    for (const auto& [name, value] : settings) Environment.Set(name, value);
    const QString saved = TestEntry.Encode();
    WriteOptionsFile([&] {
        // Read inside the callback so that the file is written under the site's keys. The
        // assertion after it requires the built-in key to be back, so the start has to pick up the
        // settings by itself.
        Data::ReadCipherKeySettings(QProcessEnvironment::systemEnvironment());
        App().DatabaseConnection[1] = saved;
        App().DatabaseConnectionIndex = 1;
    });
    ASSERT_EQ(People::CipherKeyPartA, People::DefaultCipherKeyPartA()) << "a fresh process starts built in";
    // The entry must not stand in the file as plain text; otherwise reading it back would say
    // nothing about the keys.
    ASSERT_FALSE(ReadProductFile(QStringLiteral("Options.ini")).contains(saved.toLatin1()));

    // Calls the settings step alone, so no connection window or login window has to be answered.
    ASSERT_TRUE(Startup::OpenSettings());
    EXPECT_EQ(App().DatabaseConnection[1], saved);

    // Without the settings the same file does not decipher.
    for (const auto& [name, value] : settings) Environment.Set(name, std::nullopt);
    // Drops the keys and the connection left by the first read; otherwise the old values could
    // hide a failed deciphering.
    FreshProcessState();
    // Still expected to succeed: an entry that cannot be deciphered does not stop the settings
    // step, it just does not come back as saved.
    ASSERT_TRUE(Startup::OpenSettings());
    EXPECT_NE(App().DatabaseConnection[1], saved);
}

TEST_F(StartupTest, WithoutAProductFolderTheProgramQuitsAndWritesNothing)
{
    struct Case {
        const char* Name;
        std::function<QString()> Preferences;
        QString Message;
    };
    const QString file = Preferences.filePath(QStringLiteral("not-a-folder"));
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. With a plain file where the preferences folder should be, no folder can be made
    // beneath it.
    QFile(file).open(QIODevice::WriteOnly);
    const std::vector<Case> cases{
        {"no preferences folder", [] { return QString(); },
         QStringLiteral("Unable to write log file: SpecialFolder.Preferences not found")},
        {"product folder cannot be made", [&] { return file; },
         QStringLiteral("Unable to create Brellwick in SpecialFolder.Preferences")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshProcessState();
        Globals::SetPreferencesFolderOverride(c.Preferences());
        // Remembered by address: the same pointer after the failed start shows that no later step
        // has put another connection in its place.
        const Data::Connection* connection = Data::DB.get();
        ScopedPrompter prompter;
        prompter->Expect(c.Message, 1, kIconStop);
        EXPECT_FALSE(Startup::EventOpen());
        EXPECT_TRUE(Startup::QuitRequested());
        EXPECT_FALSE(App().AppStarted);
        EXPECT_EQ(Data::DB.get(), connection);  // the later steps never ran
        // The close event is run after the failed start too, since it must not write anything
        // either.
        Startup::EventClose();
    }
    // Checked once for both cases: the file made above must still be the only entry, with no
    // product folder beside it.
    EXPECT_EQ(QDir(Preferences.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("not-a-folder")});
}

TEST_F(StartupTest, QuitInTheLoginWindowEndsTheStartAndTheCloseWritesNothing)
{
    WriteOptionsFile([&] {
        App().DatabaseConnection[1] = TestEntry.Encode();
        App().DatabaseConnectionIndex = 1;
        // Asks for the check-in window at the start. Without this, its absence below would not
        // show that the start had stopped early.
        Data::CheckInOpen = true;
    });
    // The whole content is kept and compared byte for byte after the close, so even a rewrite with
    // changed values would be noticed.
    const QByteArray optionsBefore = ReadProductFile(QStringLiteral("Options.ini"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("What would you like to do?"), 1, kIconQuestion);
    frmLogin::SetModalScript([](frmLogin& window) { window.cmdCancel->click(); });

    EXPECT_FALSE(Startup::EventOpen());
    EXPECT_TRUE(Startup::QuitRequested());
    EXPECT_FALSE(App().AppStarted);
    // The start stopped before the check-in window.
    EXPECT_EQ(frmCheckIn::OpenInstance(), nullptr);

    Startup::EventClose();
    EXPECT_EQ(ReadProductFile(QStringLiteral("Options.ini")), optionsBefore);
    EXPECT_FALSE(QFile::exists(ProductFile(QStringLiteral("Geometry.ini"))));
}

// Nobody logs in here either, as in the unreachable database test, but the open check-in window is
// enough to keep QuitRequested false.
TEST_F(StartupTest, CheckInWindowOpensWithoutALoginAndKeepsTheProgramRunning)
{
    WriteOptionsFile([&] {
        App().DatabaseConnection[1] = TestEntry.Encode();
        App().DatabaseConnectionIndex = 1;
        Data::CheckInOpen = true;
        Data::DebugInfo = true;
        Data::DebugLog = true;
    });
    frmLogin::SetModalScript([](frmLogin& window) {
        // The trace window and the log were opened before the connection.
        EXPECT_TRUE(Showing(frmDebug::OpenInstance()));
        EXPECT_TRUE(Globals::DebugLogOpen());
        window.close();
    });

    EXPECT_TRUE(Startup::EventOpen());
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_TRUE(Showing(frmCheckIn::OpenInstance()));
    EXPECT_TRUE(App().AppStarted);
    EXPECT_FALSE(Startup::QuitRequested());
    EXPECT_TRUE(QFile::exists(ProductFile(QStringLiteral("debug.log"))));

    // No main window opened: the close rewrites neither file.
    const QByteArray optionsBefore = ReadProductFile(QStringLiteral("Options.ini"));
    Startup::EventClose();
    // AppStarted is true at this point, so a finished start alone does not make the close write
    // the files; a main window must have been opened as well.
    EXPECT_EQ(ReadProductFile(QStringLiteral("Options.ini")), optionsBefore);
    EXPECT_FALSE(QFile::exists(ProductFile(QStringLiteral("Geometry.ini"))));
}

// Here the start has finished and a main window was opened, and the close writes both files. The
// tests around it each lack one of the two.
TEST_F(StartupTest, ClosingTheMainWindowQuitsAndTheCloseWritesBothFiles)
{
    WriteOptionsFile([&] {
        App().DatabaseConnection[1] = TestEntry.Encode();
        App().DatabaseConnectionIndex = 1;
        AppTest::RememberLogin(kAdminName, kAdminPassword);
    });
    ASSERT_TRUE(Startup::EventOpen());
    frmMain* main = frmMain::Instance();
    ASSERT_TRUE(Showing(main));
    // Only the middle and the end of the text are fixed. For a database "camp" on host "db1" it
    // must end with " (camp on db1)".
    const QString status = main->lblStatus->text();
    EXPECT_TRUE(status.contains(QStringLiteral(" logged in to ")) &&
                status.endsWith(QStringLiteral(" (") + TestEntry.DBName + QStringLiteral(" on ") + TestEntry.Host +
                                QLatin1Char(')')))
        << status.toStdString();
    main->move(140, 90);
    // Read back instead of assuming 140, 90, because the window system may place the window
    // elsewhere; the later comparison needs the real position.
    const QPoint placed = main->pos();

    // Closing comes before EventClose: it puts the window's geometry into slot 0, from which the
    // close event can then write Geometry.ini.
    main->close();
    EXPECT_TRUE(Startup::QuitRequested());
    EXPECT_EQ(Data::ScreenGeometries[0].GetName(), QStringLiteral("frmMain"));

    Startup::EventClose();
    const QByteArray options = ReadProductFile(QStringLiteral("Options.ini"));
    const QByteArray geometry = ReadProductFile(QStringLiteral("Geometry.ini"));
    EXPECT_TRUE(options.contains("[Autologin]")) << options.constData();
    EXPECT_TRUE(geometry.contains("frmMain")) << geometry.constData();

    // The next start puts the main window back where it was.
    AppTest::CloseAllWindows();
    // Clears the state in memory, so the position can only come back from the file. The login has
    // to come from the rewritten options file too, as no login script is installed.
    FreshProcessState();
    ASSERT_TRUE(Startup::EventOpen());
    EXPECT_EQ(frmMain::Instance()->pos(), placed);
}

TEST_F(StartupTest, ExceptionInTheStartLeavesItUnfinishedAndQuittingOnTheLastWindowBackOn)
{
    WriteOptionsFile([&] {
        App().DatabaseConnection[1] = TestEntry.Encode();
        App().DatabaseConnectionIndex = 1;
    });
    // The user logs in (the main window opens), then something fails.
    frmLogin::SetModalScript([](frmLogin& window) {
        LogInAs(window, kAdminName, kAdminPassword);
        // Thrown inside the modal script, so it passes out through EventOpen in the middle of the
        // start, after the login has taken effect.
        throw std::runtime_error("after the login");
    });
    EXPECT_THROW(Startup::EventOpen(), std::runtime_error);
    EXPECT_TRUE(Data::MainWindowOpened);
    EXPECT_FALSE(App().AppStarted);
    // The start holds this setting off while it runs, so it must be restored on the way out of an
    // exception too; otherwise closing the last window would no longer end the program.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());

    // An unfinished start rewrites no settings file at exit.
    const QByteArray optionsBefore = ReadProductFile(QStringLiteral("Options.ini"));
    Startup::EventClose();
    // The main window was opened but AppStarted stayed false, and that alone must keep the close
    // from writing.
    EXPECT_EQ(ReadProductFile(QStringLiteral("Options.ini")), optionsBefore);
    EXPECT_FALSE(QFile::exists(ProductFile(QStringLiteral("Geometry.ini"))));
}

}  // namespace
