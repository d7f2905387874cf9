// The connection window with its file dialogs scripted: the import offer when
// nothing is saved, Add, Import, Delete (after which typed fields take a free
// slot and overwrite no entry), the full list, Export, and no password in the
// debug log, the messages or Options.ini.

#include "ui/setup/frmDBConnect.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"
#include "data/ProductFolder.h"
#include "setup/ConnectionFile.h"
#include "setup/ConnectionSlots.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace {

using Data::ConnectionEntry;

const ConnectionEntry kSent{"Camp Office", "db.camp.example", "3306", "office", "Wh1te,Pine", "camp2025"};

ConnectionEntry Named(const QString& name)
{
    return {name, QStringLiteral("host-") + name, QStringLiteral("3306"), QStringLiteral("user"),
            QStringLiteral("pw-") + name, QStringLiteral("db")};
}

QString NameIn(qint64 slot)
{
    ConnectionEntry entry;
    if (!ConnectionEntry::Decode(App().DatabaseConnection[static_cast<size_t>(slot)], entry)) return QString();
    return entry.Name;
}

// Slots 1..25 by name, free ones as "-".
QStringList SlotNames()
{
    QStringList names;
    for (qint64 slot = 1; slot <= 25; ++slot) names << (App().DatabaseConnection[static_cast<size_t>(slot)].isEmpty()
                                                              ? QStringLiteral("-")
                                                              : NameIn(slot));
    return names;
}

QStringList Padded(QStringList names)
{
    while (names.size() < 25) names << QStringLiteral("-");
    return names;
}

void Type(frmDBConnect& window, const ConnectionEntry& entry)
{
    window.txtName->setText(entry.Name);
    window.txtHost->setText(entry.Host);
    window.txtPort->setText(entry.Port);
    window.txtUsername->setText(entry.User);
    window.txtPassword->setText(entry.Password);
    window.txtDBName->setText(entry.DBName);
}

ConnectionEntry Shown(const frmDBConnect& window)
{
    return {window.txtName->text(),     window.txtHost->text(),     window.txtPort->text(),
            window.txtUsername->text(), window.txtPassword->text(), window.txtDBName->text()};
}

class DBConnectWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(preferences.isValid());
        Globals::SetPreferencesFolderOverride(preferences.path());
        ASSERT_TRUE(QDir().mkpath(Globals::ProductFolder()));  // the options file is written only into it
        savedSlots = App().DatabaseConnection;
        savedIndex = App().DatabaseConnectionIndex;
        App().DatabaseConnection.fill(QString());
        App().DatabaseConnectionIndex = 0;
        Data::MainWindowOpened = true;  // the options file is written as the window stores
        previousDB = std::move(Data::DB);
        previousConnected = std::exchange(Data::DBConnected, false);
        Data::DB = std::make_unique<Data::Connection>();
        Data::DB->Settings.Host = QStringLiteral("now.example");
        Data::DB->Settings.Port = 3310;
    }
    void TearDown() override
    {
        frmDBConnect::SetModalScript(nullptr);
        if (frmDBConnect* open = frmDBConnect::OpenInstance()) delete open;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Data::DB = std::move(previousDB);
        Data::DBConnected = previousConnected;
        Data::MainWindowOpened = false;
        Data::DebugInfo = false;
        Data::DebugLog = false;
        Globals::CloseDebugLog();
        App().DatabaseConnection = savedSlots;
        App().DatabaseConnectionIndex = savedIndex;
        Globals::SetPreferencesFolderOverride(std::nullopt);
        DatabaseTest::TearDown();
    }
    void Fill(int count, qint64 current)
    {
        for (int i = 1; i <= count; ++i)
            App().DatabaseConnection[static_cast<size_t>(i)] = Named(QStringLiteral("E%1").arg(i)).Encode();
        App().DatabaseConnectionIndex = current;
    }
    // Opens the window; the script acts as the user. True when it closed with Connect.
    bool Open(std::function<void(frmDBConnect&)> script)
    {
        bool connected = false;
        frmDBConnect::SetModalScript([&](frmDBConnect& window) {
            QObject::connect(&window, &QDialog::accepted, [&] { connected = true; });
            script(window);
        });
        frmDBConnect::Instance()->ShowModal();
        frmDBConnect::SetModalScript(nullptr);
        return connected;
    }
    QString WriteSentFile()
    {
        const QString path = QDir(preferences.path()).filePath(QStringLiteral("sent.DatabaseConnection"));
        EXPECT_TRUE(ConnectionFile::Write(path, kSent));
        return path;
    }

    QTemporaryDir preferences;
    ScopedPrompter prompter;
    ScopedFileChooser chooser;
    ConnectionSlots::SlotArray savedSlots;
    qint64 savedIndex = 0;
    std::unique_ptr<Data::Connection> previousDB;
    bool previousConnected = false;
};

TEST_F(DBConnectWindow, NothingSavedSeedsMyConnectionAndOffersAFile)
{
    // Cancelled: "My Connection" with the connection of the moment.
    EXPECT_FALSE(Open([](frmDBConnect& window) {
        EXPECT_EQ(window.cbxDB->count(), 1);
        EXPECT_EQ(window.cbxDB->currentText(), QStringLiteral("My Connection"));
        EXPECT_EQ(window.txtHost->text(), QStringLiteral("now.example"));
        EXPECT_EQ(window.txtPort->text(), QStringLiteral("3310"));
        EXPECT_FALSE(window.Modified);
    }));
    EXPECT_EQ(chooser->Seen().size(), 1u);
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);

    // A file chosen: its entry takes slot 1 and is shown.
    App().DatabaseConnection.fill(QString());
    chooser->Answer(WriteSentFile());
    EXPECT_TRUE(Open([](frmDBConnect& window) {
        EXPECT_EQ(Shown(window).Password, kSent.Password);
        EXPECT_EQ(window.cbxDB->count(), 1);
        window.cmdOK->click();
    }));
    EXPECT_EQ(SlotNames(), Padded({kSent.Name}));
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
}

TEST_F(DBConnectWindow, DeleteThenConnectOverwritesNoEntry)
{
    Fill(3, 2);
    EXPECT_TRUE(Open([&](frmDBConnect& window) {
        EXPECT_EQ(window.cbxDB->currentText(), QStringLiteral("E2"));
        window.cmdDelete->click();
        EXPECT_EQ(SlotNames(), Padded({"E1", "E3"}));
        EXPECT_EQ(window.dbIndex, 0);
        EXPECT_EQ(App().DatabaseConnectionIndex, 0);
        EXPECT_EQ(window.cbxDB->currentIndex(), -1);
        EXPECT_TRUE(Shown(window).Name.isEmpty());

        // A second Delete has nothing to delete.
        window.cmdDelete->click();
        EXPECT_EQ(SlotNames(), Padded({"E1", "E3"}));

        prompter->Expect(QStringLiteral("Required data is missing."), 1, kIconStop);
        window.cmdOK->click();
        EXPECT_TRUE(window.isVisible());

        Type(window, Named(QStringLiteral("Typed")));
        window.cmdOK->click();
    }));
    EXPECT_EQ(SlotNames(), Padded({"E1", "E3", "Typed"}));
    EXPECT_EQ(App().DatabaseConnectionIndex, 3);
    // Both were written to the options file.
    EXPECT_TRUE(QFile::exists(QDir(Globals::ProductFolder()).filePath(QStringLiteral("Options.ini"))));
}

TEST_F(DBConnectWindow, DeletingTheOnlyEntrySeedsItAgain)
{
    Fill(1, 1);
    Open([&](frmDBConnect& window) {
        window.cmdDelete->click();
        EXPECT_EQ(SlotNames(), Padded({"My Connection"}));
        EXPECT_EQ(window.cbxDB->currentText(), QStringLiteral("My Connection"));
        EXPECT_TRUE(Shown(window).Host.isEmpty());
        EXPECT_FALSE(window.Modified);
    });
    EXPECT_EQ(chooser->Seen().size(), 1u);  // the file offered again
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
}

TEST_F(DBConnectWindow, FieldsOfNoEntryWithAFullListAreRefused)
{
    Fill(25, 0);  // no current entry: nothing shown
    Open([&](frmDBConnect& window) {
        EXPECT_EQ(window.dbIndex, 0);
        Type(window, Named(QStringLiteral("Typed")));
        prompter->Expect(QStringLiteral("Exceeded maximum of 25 connections"), 1, kIconStop);
        window.cmdOK->click();
        EXPECT_TRUE(window.isVisible());
    });
    QStringList all;
    for (int i = 1; i <= 25; ++i) all << QStringLiteral("E%1").arg(i);
    EXPECT_EQ(SlotNames(), all);
    EXPECT_EQ(App().DatabaseConnectionIndex, 0);

    // Choosing an entry then is refused too, and the typed fields stay.
    Open([&](frmDBConnect& window) {
        Type(window, Named(QStringLiteral("Typed")));
        prompter->Expect(QStringLiteral("Exceeded maximum of 25 connections"), 1, kIconStop);
        window.cbxDB->setCurrentIndex(2);
        EXPECT_EQ(window.txtName->text(), QStringLiteral("Typed"));
        EXPECT_EQ(window.dbIndex, 0);
        EXPECT_EQ(window.cbxDB->currentIndex(), -1);
        window.cmdCancel->click();
    });
    EXPECT_EQ(SlotNames(), all);
}

TEST_F(DBConnectWindow, AddAndImportTakeTheLowestFreeSlot)
{
    Fill(2, 1);
    const QString sent = WriteSentFile();
    EXPECT_TRUE(Open([&](frmDBConnect& window) {
        window.txtName->setText(QStringLiteral("E1 edited"));
        window.cmdAdd->click();  // stores the edit first
        EXPECT_EQ(SlotNames(), Padded({"E1 edited", "E2", "New Connection"}));
        EXPECT_EQ(window.dbIndex, 3);
        EXPECT_EQ(window.cbxDB->currentText(), QStringLiteral("New Connection"));
        EXPECT_EQ(window.txtHost->text(), QStringLiteral("now.example"));
        EXPECT_FALSE(window.Modified);

        chooser->Answer(sent);
        window.cmdImport->click();
        EXPECT_EQ(window.dbIndex, 4);
        EXPECT_EQ(Shown(window).Password, kSent.Password);
        EXPECT_TRUE(window.Modified);
        window.cmdOK->click();
    }));
    EXPECT_EQ(SlotNames(), Padded({"E1 edited", "E2", "New Connection", kSent.Name}));
    EXPECT_EQ(App().DatabaseConnectionIndex, 4);
}

TEST_F(DBConnectWindow, AFullListRefusesAddAndImportWithoutAFileDialog)
{
    Fill(25, 7);
    Open([&](frmDBConnect& window) {
        prompter->Expect(QStringLiteral("Exceeded maximum of 25 connections"), 1, kIconStop);
        window.cmdAdd->click();
        prompter->Expect(QStringLiteral("Exceeded maximum of 25 connections"), 1, kIconStop);
        window.cmdImport->click();
        EXPECT_EQ(window.dbIndex, 7);
        EXPECT_EQ(window.txtName->text(), QStringLiteral("E7"));
    });
    EXPECT_TRUE(chooser->Seen().empty());
}

TEST_F(DBConnectWindow, ExportWritesWhatTheWindowShows)
{
    Fill(1, 1);
    const QString path = QDir(preferences.path()).filePath(QStringLiteral("out.DatabaseConnection"));
    Open([&](frmDBConnect& window) {
        Type(window, kSent);  // not stored yet: exported as shown
        chooser->Answer(path);
        prompter->Expect(QStringLiteral("Database configuration saved to out.DatabaseConnection"), 1, kIconNote);
        window.cmdExport->click();
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ConnectionEntry read;
    ASSERT_EQ(ConnectionFile::ReadText(file.readAll(), read), ConnectionFile::Reading::Read);
    EXPECT_EQ(read.Password, kSent.Password);
    EXPECT_EQ(SlotNames(), Padded({"E1"}));  // cancelled: the edit was not stored
}

TEST_F(DBConnectWindow, NoPasswordInTheDebugLogMessagesOrOptions)
{
    const ConnectionEntry server = TestDB::Entry();
    ASSERT_FALSE(server.Password.isEmpty());
    const QString log = QDir(preferences.path()).filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(log));
    Data::DebugInfo = true;
    Data::DebugLog = true;

    // Connect while a database is open: the window connects anew.
    App().DatabaseConnection[1] = server.Encode();
    App().DatabaseConnectionIndex = 1;
    ASSERT_TRUE(Data::ConnectDatabase());
    const QString path = QDir(preferences.path()).filePath(QStringLiteral("out.DatabaseConnection"));
    EXPECT_TRUE(Open([&](frmDBConnect& window) {
        chooser->Answer(path);
        prompter->ExpectPrefix(QStringLiteral("Database configuration saved to"));
        window.cmdExport->click();
        chooser->Answer(path);
        window.cmdImport->click();  // a new entry, filled from the file
        window.cmdOK->click();
    }));
    EXPECT_TRUE(Data::DBConnected);  // the imported entry names the same server
    Data::DebugInfo = false;
    Data::DebugLog = false;
    Globals::CloseDebugLog();

    QByteArray everything;
    for (const QString& file : {log, QDir(Globals::ProductFolder()).filePath(QStringLiteral("Options.ini"))}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        everything += f.readAll();
    }
    for (const MessageRequest& seen : prompter->Seen())
        everything += (seen.Message + seen.Explanation).toUtf8();
    EXPECT_FALSE(everything.isEmpty());
    EXPECT_FALSE(everything.contains(server.Password.toUtf8()));
    EXPECT_TRUE(everything.contains("out.DatabaseConnection"));
}

}  // namespace
