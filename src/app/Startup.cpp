/*
 * Starts the program in one of two ways. The command-line job creates a database on the server
 * named by the environment, reports on the standard streams and returns an exit code without
 * opening a window. The windowed run maps fonts, tries to connect, shows the main window and stays
 * in the event loop until the program quits. Both set up the shared Data::DB connection and call
 * BackupRestore::DefineFields before they rely on the database layer.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "data/BackupRestore.h"
#include "data/Calendar.h"
#include "data/Connect.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/QtPrompter.h"
#include "mainwindow/frmMain.h"
#include "session/Debug.h"

#include <QApplication>
#include <QFont>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace Startup {

namespace {

// Without a screen every message is written to standard error and answered
// with the dialog's default button.
class ConsolePrompter : public Prompter {
public:
    // Returns the button number 1, 2 or 3. A default of 2 or 3 counts only if that button has a
    // caption; otherwise the answer is 1.
    int ShowMessage(const MessageRequest& request) override
    {
        QTextStream err(stderr);
        err << request.Message;
        if (!request.Explanation.isEmpty()) err << "\n    " << request.Explanation;
        err << Qt::endl;
        if (request.DefaultCode == 2 && !request.AlternateCaption.isEmpty()) return 2;
        if (request.DefaultCode == 3 && !request.CancelCaption.isEmpty()) return 3;
        return 1;
    }
};

QString GeneratedPassword()
{
    // Leaves out characters that are easily confused when read from a screen: l, o, I, O, 0 and 1.
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))]);
    return password;
}

// The name becomes part of the CREATE DATABASE text, where an identifier cannot be a bound
// parameter. Only ASCII letters, digits and underscores pass, so a backtick cannot end the quoted
// name early.
bool ValidDatabaseName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64) return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
    }
    return true;
}

}  // namespace

// Returns 0 on success, 1 if the server cannot be reached or the creation fails, and 2 if the name
// or the environment is unusable. An empty adminPassword asks for a generated one.
int CreateDatabaseFromCommandLine(const QString& name, QString adminPassword)
{
    // Installed before any database work, so that messages raised there go to standard error
    // instead of waiting for a dialog.
    InstallPrompter(std::make_shared<ConsolePrompter>());
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (!ValidDatabaseName(name)) {
        err << "The database name may hold only letters, digits and underscores (at most 64)." << Qt::endl;
        return 2;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.value(QStringLiteral("BRELLWICK_DB_HOST")).isEmpty()) {
        err << "Set BRELLWICK_DB_HOST (and BRELLWICK_DB_PORT, BRELLWICK_DB_USER, BRELLWICK_DB_PASSWORD) to the "
               "server on which to create the database."
            << Qt::endl;
        return 2;
    }
    Data::UseConnectionFromEnvironment();
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry);

    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = entry.Host;
    Data::DB->Settings.Port = entry.Port.toLongLong();
    Data::DB->Settings.User = entry.User;
    Data::DB->Settings.Password = entry.Password;
    Data::DB->Settings.SSLCAFile = Data::DBSSLCAFile;
    try {
        // The first connection names no database, because it may not exist yet. Once it has been
        // created, the name is set and a second connection opens it.
        Data::DB->Connect();
        Data::DB->Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET latin1").arg(name), {});
        Data::DB->Settings.DatabaseName = name;
        Data::DB->Connect();
    } catch (const Data::DatabaseError& error) {
        err << "Cannot reach the server at " << entry.Host << " port " << entry.Port << ": " << error.Message()
            << Qt::endl;
        return 1;
    }

    // Remembered before the password is replaced, because only a generated password is printed at
    // the end; one given by the caller is not repeated.
    const bool generated = adminPassword.isEmpty();
    if (generated) adminPassword = GeneratedPassword();
    BackupRestore::DefineFields();
    if (!BackupRestore::CreateDatabase(adminPassword)) {
        err << "Creating database " << name << " failed; see the messages above." << Qt::endl;
        return 1;
    }
    out << "Database " << name << " created." << Qt::endl;
    if (generated) out << "Log in as Admin with the password " << adminPassword << Qt::endl;
    return 0;
}

void MapWindowsFonts()
{
    // Reports and windows are laid out in Windows fonts; the Liberation fonts
    // have the same metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Consolas"), QStringLiteral("Liberation Mono"));
}

// A failed connection does not end the run: the main window still opens, so that the user can
// choose a database there.
int RunWindowed()
{
    QApplication::setQuitOnLastWindowClosed(true);
    MapWindowsFonts();
    BackupRestore::DefineFields();
    Data::DB = std::make_unique<Data::Connection>();
    Data::UseConnectionFromEnvironment();
    Data::ConnectDatabase();  // tells the user itself why it failed
    if (!Data::DBConnected) {
        MessageBox(kIconCaution, QStringLiteral("Database is not connected."),
                   QStringLiteral("Click Database, then Select/Connect to connect an existing database."),
                   QStringLiteral("OK"), QString(), QString(), 1);
    }
    Data::SetDays(Data::DayBegin, Data::DayEnd, true);
    frmMain* main = frmMain::Instance();
    main->show();
    // Both flags are set after the window is shown but before exec, so code run from the event
    // loop finds them true.
    Data::MainWindowOpened = true;
    App().AppStarted = true;
    return QApplication::exec();
}

}  // namespace Startup
