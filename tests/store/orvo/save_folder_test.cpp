// Where the save dialog of a text, CSV or PDF file opens: the user's
// documents folder at first, then the folder a file was saved in last, kept
// with the options.

#include "orvo_fixture.h"

#include "session/Options.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

// An environment variable set (or unset) for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name)) kept_ = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (kept_)
            qputenv(name_, kept_->toLocal8Bit());
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QString> kept_;
};

class SaveFolderTest : public OrvoTest {
protected:
    void SetUp() override
    {
        OrvoTest::SetUp();
        ASSERT_TRUE(home.isValid());
        orvo::SaveFolder.clear();  // as the options start
    }
    void TearDown() override
    {
        orvo::SaveFolder.clear();
        OrvoTest::TearDown();
    }
    // Runs a one-line report to a file of the kind; the save dialog answers
    // `answer`. The folder the dialog opened in.
    QString SaveTo(qint64 kind, const QString& answer)
    {
        output->FileName = answer;
        output->LastFolder.clear();
        orvo::RunReport(QStringLiteral("Roster"), orvo::kOrientationPortrait, false,
                        Report([](orvo::Graphics& g) { orvo::Print(g, QStringLiteral("x")); }), true, kind);
        return output->LastFolder;
    }
    QString Folder(const QString& name) const
    {
        const QString path = QDir(home.path()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // A home of the test's own, its documents folder where the platform
    // puts it for that home.
    QTemporaryDir home;
#ifdef Q_OS_UNIX
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", std::nullopt};
#endif
};

TEST_F(SaveFolderTest, TheDialogOpensInTheDocumentsFolderAtFirstThenWhereTheLastFileWent)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#ifdef Q_OS_UNIX
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
#endif
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString camp = Folder(QStringLiteral("camp files"));
    const QString office = Folder(QStringLiteral("office"));

    EXPECT_EQ(SaveTo(orvo::kTextFile, QDir(camp).filePath(QStringLiteral("a.txt"))), documents) << "nothing saved yet";
    EXPECT_EQ(orvo::SaveFolder, camp) << "the folder chosen is kept";
    EXPECT_EQ(output->LastDefaultName, QStringLiteral("Roster.txt"));
    // Every kind of file follows the one folder.
    EXPECT_EQ(SaveTo(orvo::kCSVFile, QDir(office).filePath(QStringLiteral("b.csv"))), camp);
    EXPECT_EQ(SaveTo(orvo::kPDFFile, QDir(office).filePath(QStringLiteral("c.pdf"))), office);
    EXPECT_EQ(SaveTo(orvo::kTextFile, QString()), office);
    EXPECT_EQ(orvo::SaveFolder, office) << "a cancelled dialog keeps the folder";
    EXPECT_EQ(SaveTo(orvo::kTextFile, QDir(office).filePath(QStringLiteral("d.txt"))), office);

    // A kept folder that is gone gives the documents folder, and without
    // that the home folder.
    ASSERT_TRUE(QDir(office).removeRecursively());
    EXPECT_EQ(orvo::SaveFolderOffered(), documents);
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(QDir(orvo::SaveFolderOffered()).canonicalPath(), QDir(home.path()).canonicalPath());
}

TEST_F(SaveFolderTest, TheFolderIsKeptWithTheOptionsAndOfferedAtTheNextStart)
{
    const QString camp = Folder(QStringLiteral("Été, 2031"));
    SaveTo(orvo::kPDFFile, QDir(camp).filePath(QStringLiteral("r.pdf")));
    const QByteArray options = Globals::OptionsText(false);
    EXPECT_TRUE(options.contains((QStringLiteral("\nSaveFolder\t") + camp + QLatin1Char('\n')).toUtf8()))
        << options.toStdString();

    // The next start reads the file.
    orvo::SaveFolder.clear();
    Globals::ReadOptionsText(QString::fromUtf8(options));
    EXPECT_EQ(SaveTo(orvo::kTextFile, QDir(camp).filePath(QStringLiteral("r.txt"))), camp);
}

}  // namespace
