// The connection file: what the writer puts on disk, what the reader takes back
// (and what it refuses), and the messages of the Export and Import buttons
// with the file dialogs scripted.

#include "setup/ConnectionFile.h"

#include "data/Cipher.h"
#include "data/MessageBox.h"
#include "model/People.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Data::ConnectionEntry;
using ConnectionFile::Reading;

// Has all six fields filled, because Export refuses an entry with an empty one. The order is name,
// host, port, user, password, database, the same order as the comma-separated fields handed to
// LineFor below.
const ConnectionEntry kCamp{"Camp Office", "db.camp.example", "3306", "office", "Wh1te-Pine", "camp2025"};

// Compares with EXPECT, so one run reports every field that differs instead of stopping at the
// first.
void ExpectSame(const ConnectionEntry& read, const ConnectionEntry& written)
{
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Host, written.Host);
    EXPECT_EQ(read.Port, written.Port);
    EXPECT_EQ(read.User, written.User);
    EXPECT_EQ(read.Password, written.Password);
    EXPECT_EQ(read.DBName, written.DBName);
}

// A second line enciphering `plain` exactly as the writer does.
QByteArray LineFor(const QByteArray& plain)
{
    // Uses the same Key() as the reader, so a line made here deciphers properly and a refusal can
    // only come from the fields in `plain`.
    return "==" + Data::RC4Hex(plain, ConnectionFile::Key()).toBase64();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An ASSERT can't stand in a function that returns a value. If the open fails, the test is
    // marked failed here and the caller goes on with an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ConnectionFileFormat, TwoLinesEndingInCrLfWithTheNameInTheClear)
{
    const QByteArray text = ConnectionFile::FileText(kCamp);
    EXPECT_TRUE(text.startsWith("[Camp Office]\r\n=="));
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts of CR LF and of LF mean that no LF stands alone: a bare one would make the next
    // count 3 while this one stayed at 2.
    EXPECT_EQ(text.count("\r\n"), 2);
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_FALSE(text.contains("Wh1te-Pine"));
    // The key depends on the key number alone.
    EXPECT_EQ(ConnectionFile::Key(), People::BuildCipherKey(Data::DefaultConnectionFileKeyNumber().toLongLong()));
}

TEST(ConnectionFileFormat, RoundTrips)
{
    // The names and passwords hold what could break a comma-separated line. "Camp, north\" ends in
    // a backslash right before the separating comma, where a careless escape would join name and
    // host. "pa,ss," ends in a comma of its own.
    const struct {
        const char* What;
        ConnectionEntry Entry;
    } cases[] = {
        {"plain", kCamp},
        {"comma in the password", {"Camp", "host", "3306", "office", "pa,ss,", "db"}},
        {"comma and backslash in the name", {"Camp, north\\", "host", "3306", "office", "pw", "db"}},
        {"non-ASCII", {"Lager Sonnenhügel", "hôte.example", "3306", "bénévole", "Pässwörd€ 日本", "lager"}},
        {"brackets in the name", {"[Camp]]", "host", "3306", "u", "p", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ConnectionEntry read;
        // Stops the whole test at the first text that can't be read, since comparing the fields of
        // an unread entry would only add noise.
        ASSERT_EQ(ConnectionFile::ReadText(ConnectionFile::FileText(c.Entry), read), Reading::Read);
        ExpectSame(read, c.Entry);
    }
}

TEST(ConnectionFileFormat, WhatTheReaderTakesAndRefuses)
{
    const QByteArray good = ConnectionFile::FileText(kCamp);
    // Splitting at LF leaves the CR on the line. Trimming takes it off, so that each case below
    // can add the line end it wants, or none.
    const QByteArray line2 = good.split('\n')[1].trimmed();
    QByteArray lfOnly = good;
    lfOnly.replace("\r\n", "\n");

    QString otherKey;
    {
        // The key number is global and FileText enciphers with whatever it holds at that moment.
        // It is put back before the table runs, so the reader works with the usual key and meets a
        // file written with another one.
        const QString saved = Data::ConnectionFileKeyNumber;
        Data::ConnectionFileKeyNumber = QStringLiteral("271828182");
        otherKey = QString::fromLatin1(ConnectionFile::FileText(kCamp));
        Data::ConnectionFileKeyNumber = saved;
    }

    const struct {
        const char* What;
        QByteArray Text;
        Reading Expected;
    } cases[] = {
        {"as written", good, Reading::Read},
        {"LF line ends", lfOnly, Reading::Read},
        {"no line end after line 2", "[x]\r\n" + line2, Reading::Read},
        {"first line changed by hand", "anything at all\r\n" + line2 + "\r\n", Reading::Read},
        {"empty first line", "\r\n" + line2 + "\r\n", Reading::Read},
        {"an [Autologin] section after it",
         good + "[Autologin]\r\nUsername=Admin\r\nPassword==abc\r\n\xff\xfe\r\n", Reading::Read},
        {"empty file", "", Reading::BadFormat},
        {"one line", "[Camp Office]\r\n", Reading::BadFormat},
        {"one line without its end", "[Camp Office]", Reading::BadFormat},
        {"the entry on line 1", line2 + "\r\n", Reading::BadFormat},
        {"a single =", "[x]\r\n=x\r\n", Reading::BadFormat},
        {"line 2 not UTF-8", "[x]\r\n==\xff\xfe\r\n", Reading::BadFormat},
        {"line 1 not UTF-8", "[Lager \xfc]\r\n" + line2 + "\r\n", Reading::BadFormat},
        {"nothing after ==", "[x]\r\n==\r\n", Reading::BadEntry},
        {"damaged Base64", "[x]\r\n==@@@@\r\n", Reading::BadEntry},
        {"another key", otherKey.toLatin1(), Reading::BadEntry},
        {"five fields", "[x]\r\n" + LineFor("Camp,host,3306,office,pw") + "\r\n", Reading::BadEntry},
        {"port no number", "[x]\r\n" + LineFor("Camp,host,33o6,office,pw,db") + "\r\n", Reading::BadEntry},
        {"port out of range", "[x]\r\n" + LineFor("Camp,host,70000,office,pw,db") + "\r\n", Reading::BadEntry},
        {"entry not UTF-8", "[x]\r\n" + LineFor("Camp,host,3306,office,p\xe9,db") + "\r\n", Reading::BadEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The name is preset so that a refusal can be seen to leave the caller's entry as it was,
        // not half filled.
        ConnectionEntry read{"untouched", "", "", "", "", ""};
        EXPECT_EQ(ConnectionFile::ReadText(c.Text, read), c.Expected);
        if (c.Expected == Reading::Read) ExpectSame(read, kCamp);
        else EXPECT_EQ(read.Name, QStringLiteral("untouched"));
    }
}

// GoogleTest builds this fixture anew for each test, so each one starts with its own empty folder
// and with no scripted answers or recorded dialogs from the test before.
class ConnectionFileButtons : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ScopedPrompter prompter;
    ScopedFileChooser chooser;
    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
};

TEST_F(ConnectionFileButtons, ExportWritesTheFileAndNamesItWithoutItsFolder)
{
    const QString path = Path(QStringLiteral("camp.DatabaseConnection"));
    chooser->Answer(path);
    prompter->Expect(QStringLiteral("Database configuration saved to camp.DatabaseConnection"), 1, kIconNote);
    EXPECT_TRUE(ConnectionFile::Export(kCamp));
    // Has to be an ASSERT, because the next lines index the first recorded dialog.
    ASSERT_EQ(chooser->Seen().size(), 1u);
    EXPECT_TRUE(chooser->Seen()[0].Saving);
    EXPECT_EQ(chooser->Seen()[0].ProposedName, kCamp.Name);
    EXPECT_EQ(chooser->Seen()[0].FileType, QStringLiteral("Database Connection"));
    EXPECT_EQ(ReadAll(path), ConnectionFile::FileText(kCamp));

    // Read back through the Import button's reading.
    chooser->Answer(path);
    const std::optional<ConnectionEntry> read = ConnectionFile::Import();
    ASSERT_TRUE(read);
    ExpectSame(*read, kCamp);
    // The chooser records the dialogs of Export and Import in one list, so Import's request is the
    // second, at index 1.
    EXPECT_EQ(chooser->Seen()[1].Title, QStringLiteral("Select the Database Connection file"));
    EXPECT_TRUE(chooser->Seen()[1].FileType.isEmpty());
}

TEST_F(ConnectionFileButtons, ExportRefusesAnEmptyFieldBeforeAnyDialog)
{
    for (int field = 0; field < 6; ++field) {
        ConnectionEntry entry = kCamp;
        // The pointers go into this round's copy, so the array is made again each time. Round 4,
        // for example, clears the password and leaves the other five fields filled.
        QString* fields[] = {&entry.Name, &entry.Host, &entry.Port, &entry.User, &entry.Password, &entry.DBName};
        fields[field]->clear();
        prompter->Expect(QStringLiteral("Cannot save connection file: required data is missing."), 1, kIconStop);
        EXPECT_FALSE(ConnectionFile::Export(entry));
    }
    EXPECT_TRUE(chooser->Seen().empty());
}

TEST_F(ConnectionFileButtons, CancelledDialogsSayNothing)
{
    // No answer was scripted for the chooser, which here stands for a cancelled dialog. Both calls
    // still open their dialog, hence the two requests recorded below.
    EXPECT_FALSE(ConnectionFile::Export(kCamp));
    EXPECT_FALSE(ConnectionFile::Import());
    EXPECT_EQ(chooser->Seen().size(), 2u);
    EXPECT_TRUE(prompter->Seen().empty());
}

TEST_F(ConnectionFileButtons, AFileThatCannotBeWrittenOrReadIsAStopNeverSaved)
{
    // A folder that is a file: no one, not even an administrator, writes below it.
    const QString notAFolder = Path(QStringLiteral("plain"));
    {
        // Opening for writing creates the file, and the end of the block closes it, so the path
        // below it names a child of an ordinary file.
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    chooser->Answer(notAFolder + QStringLiteral("/camp.DatabaseConnection"));
    prompter->Expect(QStringLiteral("Cannot save connection file camp.DatabaseConnection"), 1, kIconStop);
    EXPECT_FALSE(ConnectionFile::Export(kCamp));
    EXPECT_FALSE(QFile::exists(notAFolder + QStringLiteral("/camp.DatabaseConnection")));

    chooser->Answer(Path(QStringLiteral("missing.DatabaseConnection")));
    prompter->Expect(QStringLiteral("Cannot read connection file missing.DatabaseConnection"), 1, kIconStop);
    EXPECT_FALSE(ConnectionFile::Import());

    chooser->Answer(folder.path());
    // Only the start is compared, since the folder has a generated name that the test can't spell
    // out.
    prompter->ExpectPrefix(QStringLiteral("Cannot read connection file"), 1, kIconStop);
    EXPECT_FALSE(ConnectionFile::Import());
    // Goes over all three messages at once. "Cannot save" doesn't contain "saved", so only a wrong
    // report of success would trip this.
    for (const MessageRequest& seen : prompter->Seen()) EXPECT_FALSE(seen.Message.contains(QStringLiteral("saved")));
}

TEST_F(ConnectionFileButtons, ARefusedFileIsAStopMessage)
{
    const QString path = Path(QStringLiteral("bad.DatabaseConnection"));
    // The first text fails as BadFormat (a single "="), the second as BadEntry (five fields).
    // Import tells the user the same thing for both.
    for (const QByteArray& text : {QByteArray("[x]\r\n=x\r\n"), "[x]\r\n" + LineFor("a,b,3306,d,e") + "\r\n"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing flushes the bytes to disk before Import opens the same path.
        file.close();
        chooser->Answer(path);
        prompter->Expect(QStringLiteral("Invalid connection information format"), 1, kIconStop);
        EXPECT_FALSE(ConnectionFile::Import());
    }
}

}  // namespace
