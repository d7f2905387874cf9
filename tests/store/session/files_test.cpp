// The product folder and the files the program keeps in it: debug.log and Geometry.ini.

#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"
#include "data/ProductFolder.h"
#include "session/Globals.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives the same empty array as an empty file, so a test that cares
// whether a file is there asks QFileInfo::exists. Bytes come back as stored, which is why callers
// comparing written text strip '\r' first.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file and keeps line ends as given. QFile creates no folders, so the folder
// must be there already. A failed ASSERT leaves only this helper, which must return void for that;
// the calling test runs on.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Gives each test its own empty preferences folder and cleared globals. Neither product folder
// exists at the start, so a test makes just the ones its case needs.
class ProductFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        ASSERT_TRUE(prefs.isValid());
        Globals::SetPreferencesFolderOverride(prefs.path());
    }
    void TearDown() override
    {
        // The log is closed while its folder still exists: prefs removes the folder when the
        // fixture is destroyed, after TearDown, and Windows won't delete a file that is open.
        Globals::CloseDebugLog();
        Globals::SetPreferencesFolderOverride(std::nullopt);
        Data::ResetGlobals();
    }
    // Only builds a path and creates nothing; without a name it gives the folder itself.
    QString Product(const QString& name = QString()) const
    {
        return name.isEmpty() ? prefs.filePath("Brellwick") : prefs.filePath("Brellwick/" + name);
    }
    QString Older(const QString& name) const { return prefs.filePath("Quorvale/" + name); }
    void MakeProductFolder() const { ASSERT_TRUE(QDir(prefs.path()).mkpath("Brellwick")); }
    void MakeOlderFolder() const { ASSERT_TRUE(QDir(prefs.path()).mkpath("Quorvale")); }

    QTemporaryDir prefs;
};

// ---------------------------------------------------------------- product folder

TEST_F(ProductFiles, CheckPrefsFolderCreatesTheFolderOnceAndReportsWhatItCannotDo)
{
    EXPECT_FALSE(QFileInfo::exists(Product()));
    EXPECT_TRUE(CheckPrefsFolder());
    EXPECT_TRUE(QFileInfo(Product()).isDir());
    EXPECT_TRUE(CheckPrefsFolder());

    {
        // A file where the folder should be.
        QTemporaryDir blocked;
        // A second temporary folder is needed because the calls above have already made the real
        // one in prefs. The plain file occupies the name, so the folder can't be created.
        WriteText(blocked.filePath("Brellwick"), "not a folder");
        Globals::SetPreferencesFolderOverride(blocked.path());
        ScopedPrompter prompter;
        prompter->Expect("Unable to create Brellwick in SpecialFolder.Preferences", 1, kIconStop);
        EXPECT_FALSE(CheckPrefsFolder());
    }
    {
        // An override of QString() still counts as an override and means that there is no
        // preferences folder, unlike std::nullopt, which takes the override away.
        Globals::SetPreferencesFolderOverride(QString());
        ScopedPrompter prompter;
        prompter->Expect("Unable to write log file: SpecialFolder.Preferences not found", 1, kIconStop);
        EXPECT_FALSE(CheckPrefsFolder());
    }
}

TEST_F(ProductFiles, EnvironmentNamesThePreferencesFolder)
{
    // The override from SetUp names the same folder as the variable, so with it left in place the
    // checks below would pass without the variable being read.
    Globals::SetPreferencesFolderOverride(std::nullopt);
    qputenv("BRELLWICK_PREFS_DIR", prefs.path().toLocal8Bit());
    EXPECT_EQ(Globals::ProductFolder(), Product());
    EXPECT_EQ(Globals::OlderProductFolder(), prefs.filePath("Quorvale"));
    // The variable belongs to the whole process and would carry over into later tests. The check
    // after it also shows that the folder is worked out anew on each call.
    qunsetenv("BRELLWICK_PREFS_DIR");
    EXPECT_NE(Globals::ProductFolder(), Product());
}

TEST_F(ProductFiles, OlderProductsFileIsCopiedOnlyWhileTheProductFolderHasNone)
{
    MakeProductFolder();
    EXPECT_EQ(Globals::ProductFileForReading("Options.ini"), "") << "neither file";
    MakeOlderFolder();
    WriteText(Older("Options.ini"), "older");
    EXPECT_EQ(Globals::ProductFileForReading("Options.ini"), Product("Options.ini"));
    EXPECT_EQ(ReadAll(Product("Options.ini")), "older");
    EXPECT_EQ(ReadAll(Older("Options.ini")), "older") << "the older file stays";
    // The two files now differ, so a second copy from the older folder would show up as "older"
    // here.
    WriteText(Product("Options.ini"), "ours");
    EXPECT_EQ(Globals::ProductFileForReading("Options.ini"), Product("Options.ini"));
    EXPECT_EQ(ReadAll(Product("Options.ini")), "ours");
}

// ---------------------------------------------------------------- debug.log

TEST_F(ProductFiles, DebugLogIsOpenedInTheProductFolderAndAppendedAcrossOpenings)
{
    WriteDebugLog("before any opening");  // nothing to write to, nothing said
    ASSERT_TRUE(Globals::OpenDebugLog());
    EXPECT_TRUE(QFileInfo(Product()).isDir());
    WriteDebugLog("first");
    WriteDebugLog("");
    // Opened again without a close in between; "first" must survive this, so opening appends and
    // does not truncate.
    ASSERT_TRUE(Globals::OpenDebugLog());
    WriteDebugLog("two\nlines");

    const QStringList lines = QString::fromUtf8(ReadAll(Product("debug.log"))).split('\n');
    // Three writes give four lines, since the line feed inside "two\nlines" is kept, and the final
    // line feed adds an empty fifth piece. The text written before the first opening is not among
    // them.
    ASSERT_EQ(lines.size(), 5) << qPrintable(lines.join('|'));
    // The stamp is 10 characters of date, a blank and 8 of time, 19 in all; the two blanks after
    // it make the 21 expected of an empty text below.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch());
    EXPECT_TRUE(lines[0].endsWith("  first"));
    EXPECT_EQ(lines[1].size(), 21) << "an empty text leaves the stamp and two blanks";
    EXPECT_TRUE(lines[2].endsWith("  two"));
    EXPECT_EQ(lines[3], "lines");
    EXPECT_EQ(lines[4], "");
}

TEST_F(ProductFiles, DebugLogThatCannotBeOpenedIsReportedAndLeftClosed)
{
    ASSERT_TRUE(Globals::OpenDebugLog());
    ASSERT_TRUE(QDir(Product()).mkdir("debug.log.d"));
    QFile::remove(Product("debug.log"));
    // The rename succeeds only if the file is really gone, so this also covers the unchecked
    // remove above.
    ASSERT_TRUE(QDir(Product()).rename("debug.log.d", "debug.log"));  // a folder in the way
    {
        ScopedPrompter prompter;
        prompter->Expect("Unable to open debug.log file", 1, kIconStop);
        EXPECT_FALSE(Globals::OpenDebugLog());
    }
    // The log was open before the failed attempt, so this shows that the earlier opening is not
    // kept either.
    EXPECT_FALSE(Globals::DebugLogOpen());

    Globals::SetPreferencesFolderOverride(QString());
    ScopedPrompter prompter;
    prompter->Expect("Unable to write log file: SpecialFolder.Preferences not found", 1, kIconStop);
    EXPECT_FALSE(Globals::OpenDebugLog());
}

// ---------------------------------------------------------------- Geometry.ini

Data::ScreenGeometry Entry(const QString& name, qint64 version, bool fullScreen, qint64 left, qint64 top,
                              qint64 width, qint64 height)
{
    // Width comes before height in the parameters, but a line of the file has height first:
    // "3,frmDept,1,False,10,20,300,400" matches Entry("frmDept", 1, false, 10, 20, 400, 300).
    Data::ScreenGeometry place;
    place.SetName(name);
    place.LayoutVersion = version;
    place.FullScreen = fullScreen;
    place.Left = left;
    place.Top = top;
    place.Width = width;
    place.Height = height;
    return place;
}

// Compares through GetName, so names count as they are after SetName has cut them. Callers add the
// slot or the line to the message, as a bare false doesn't tell which field differs.
bool SameEntry(const Data::ScreenGeometry& a, const Data::ScreenGeometry& b)
{
    return a.GetName() == b.GetName() && a.LayoutVersion == b.LayoutVersion && a.FullScreen == b.FullScreen &&
           a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

TEST_F(ProductFiles, GeometryRoundTripKeepsEveryEntryWithHeightBeforeWidthInTheFile)
{
    MakeProductFolder();
    // The slots include the first and the last, 0 and 62. Width and height differ in each entry,
    // so a swap on either side would be noticed.
    Data::ScreenGeometries[0] = Entry("frmMain", 2, false, 120, 80, 1024, 768);
    Data::ScreenGeometries[12] = Entry("frmLoc", 2, true, -1280, -5, 800, 600);
    Data::ScreenGeometries[62] = Entry("frmSlackMessages", 1, false, 0, 0, 1, 2);
    const auto written = Data::ScreenGeometries;
    // Without this WriteGeometry reports success but leaves the file alone.
    Data::MainWindowOpened = true;
    ASSERT_TRUE(Globals::WriteGeometry());

    const QByteArray text = ReadAll(Product("Geometry.ini"));
    // Slots without a name get no line, so three entries make three lines.
    EXPECT_EQ(QString::fromUtf8(text).remove('\r'),
              "0,frmMain,2,False,120,80,768,1024\n"
              "12,frmLoc,2,True,-1280,-5,600,800\n"
              "62,frmSlackMessages,1,False,0,0,2,1\n");

    // Clears the entries so that what is compared below can only come from the file.
    Data::ResetGlobals();
    Globals::ReadGeometry();
    for (int slot = 0; slot < Data::kScreenGeometrySlots; ++slot)
        EXPECT_TRUE(SameEntry(Data::ScreenGeometries[slot], written[slot])) << "slot " << slot;
}

TEST_F(ProductFiles, GeometryLinesAreReadLenientlyAndBadSlotsSkipped)
{
    // The slot is given apart from the line because a first field that is no number, such as "x",
    // lands in slot 0.
    struct Case {
        const char* what;
        QString line;
        int slot;
        Data::ScreenGeometry expected;
    };
    // Numbers stop at the first character that doesn't fit: "12abc" gives 12, "-3.9" gives -3, and
    // "abc" or an empty field gives 0. The comma ending that line matters, as it makes the empty
    // eighth field without which the line would be skipped. Names are cut to 20 characters.
    const std::vector<Case> cases = {
        {"plain", "3,frmDept,1,False,10,20,300,400", 3, Entry("frmDept", 1, false, 10, 20, 400, 300)},
        {"white space at both ends", " \t3,frmDept,1,False,10,20,300,400 \t", 3,
         Entry("frmDept", 1, false, 10, 20, 400, 300)},
        {"a blank after a comma stays in the field", "3, frmDept,1,False,10,20,300,400", 3,
         Entry(" frmDept", 1, false, 10, 20, 400, 300)},
        {"true in any case", "3,a,1,TRUE,0,0,0,0", 3, Entry("a", 1, true, 0, 0, 0, 0)},
        {"yes is not true", "3,a,1,yes,0,0,0,0", 3, Entry("a", 1, false, 0, 0, 0, 0)},
        {"1 is not true", "3,a,1,1,0,0,0,0", 3, Entry("a", 1, false, 0, 0, 0, 0)},
        {"empty is not true", "3,a,1,,0,0,0,0", 3, Entry("a", 1, false, 0, 0, 0, 0)},
        {"numbers read as far as they go", "3,a,12abc,False,3.9,-3.9,abc,", 3, Entry("a", 12, false, 3, -3, 0, 0)},
        {"a slot that is no number is slot 0", "x,a,1,False,1,2,3,4", 0, Entry("a", 1, false, 1, 2, 4, 3)},
        {"fields after the eighth", "3,a,1,False,1,2,3,4,extra,more", 3, Entry("a", 1, false, 1, 2, 4, 3)},
        {"a long name is cut", "3,frmThisNameIsFarTooLongForIt,1,False,1,2,3,4", 3,
         Entry("frmThisNameIsFarTooL", 1, false, 1, 2, 4, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases use slot 3, so an entry left by the case before could hide a line that was
        // not taken.
        Data::ResetGlobals();
        Globals::ReadGeometryLine(c.line);
        EXPECT_TRUE(SameEntry(Data::ScreenGeometries[c.slot], c.expected))
            << qPrintable(Globals::GeometryLine(c.slot));
    }

    // Whole file: skipped lines do not stop the reading; a later line for a slot wins.
    MakeProductFolder();
    // 63 is one past the last slot, and -1 and 70 are out of range too. Slot 5 comes twice: its
    // later line has height 9 and width 10, hence the 10, 9 in the entry expected below.
    WriteText(Product("Geometry.ini"), "63,a,1,False,1,1,1,1\r\n"
                                       "-1,b,1,False,1,1,1,1\n"
                                       "\n"
                                       "   \n"
                                       "70,c,1,False,1,1,1,1\r"
                                       "5,first,1,False,1,1,1,1\n"
                                       "6,short,1\n"
                                       "5,second,2,True,7,8,9,10\n");
    Data::ResetGlobals();
    Globals::ReadGeometry();
    EXPECT_TRUE(SameEntry(Data::ScreenGeometries[5], Entry("second", 2, true, 7, 8, 10, 9)));
    EXPECT_EQ(Data::ScreenGeometries[6].GetName(), "") << "a line of fewer than eight fields is skipped";
    // Counting the named entries over all slots also catches an out-of-range number that was moved
    // to some valid slot instead of being skipped.
    int used = 0;
    for (const auto& place : Data::ScreenGeometries) used += place.GetName().isEmpty() ? 0 : 1;
    EXPECT_EQ(used, 1);
}

TEST_F(ProductFiles, GeometryIsTakenOverFromTheOlderProductWhenOursIsMissing)
{
    MakeProductFolder();
    Globals::ReadGeometry();  // neither file: all entries stay empty
    for (const auto& place : Data::ScreenGeometries) EXPECT_TRUE(place.GetName().isEmpty());

    MakeOlderFolder();
    WriteText(Older("Geometry.ini"), "20,frmDebug,1,False,5,6,7,8\n");
    // Reading first copies the older file into the product folder, which must exist for that, and
    // leaves the older one in place.
    Globals::ReadGeometry();
    EXPECT_TRUE(SameEntry(Data::ScreenGeometries[20], Entry("frmDebug", 1, false, 5, 6, 8, 7)));
    EXPECT_EQ(ReadAll(Product("Geometry.ini")), "20,frmDebug,1,False,5,6,7,8\n");
    EXPECT_TRUE(QFileInfo::exists(Older("Geometry.ini")));
}

TEST_F(ProductFiles, GeometryIsNeitherReadNorWrittenWithoutTheProductFolder)
{
    MakeOlderFolder();
    WriteText(Older("Geometry.ini"), "20,frmDebug,1,False,5,6,7,8\n");
    // The older file alone is not enough: with no product folder to copy it into, nothing is read.
    Globals::ReadGeometry();
    EXPECT_TRUE(Data::ScreenGeometries[20].GetName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Product())) << "reading does not create the folder";

    Data::MainWindowOpened = true;
    Data::ScreenGeometries[0] = Entry("frmMain", 2, false, 1, 2, 3, 4);
    // True here means that nothing went wrong, not that a file was written.
    EXPECT_TRUE(Globals::WriteGeometry());
    EXPECT_FALSE(QFileInfo::exists(Product()));
}

TEST_F(ProductFiles, GeometryFileIsReplacedWholeAndOnlyAfterAMainWindowOpened)
{
    MakeProductFolder();
    // None of these lines matches an entry in memory, so any that outlived the write would show
    // that the file had been merged and not replaced.
    const QByteArray earlier = "0,frmMain,2,False,1,2,3,4\n5,frmOptions,4,False,1,2,3,4\n99,junk\n";
    WriteText(Product("Geometry.ini"), earlier);
    Data::ScreenGeometries[1] = Entry("frmUsers", 4, false, 10, 10, 10, 10);

    ASSERT_TRUE(Globals::WriteGeometry());
    EXPECT_EQ(ReadAll(Product("Geometry.ini")), earlier) << "no main window opened: file untouched";

    Data::MainWindowOpened = true;
    ASSERT_TRUE(Globals::WriteGeometry());
    EXPECT_EQ(QString::fromUtf8(ReadAll(Product("Geometry.ini"))).remove('\r'), "1,frmUsers,4,False,10,10,10,10\n");
    const QStringList leftovers = QDir(Product()).entryList(QDir::Files);
    EXPECT_EQ(leftovers, QStringList{"Geometry.ini"}) << "no temporary file stays behind";

    // After the options window's reset only windows closed since are written.
    for (auto& place : Data::ScreenGeometries) place.SetName(QString());
    // The name alone decides whether an entry is written: slot 1 still holds its four tens but
    // gets no line, and the frmUsers line written before is gone.
    ASSERT_TRUE(Globals::WriteGeometry());
    EXPECT_EQ(ReadAll(Product("Geometry.ini")), "");
}

}  // namespace
