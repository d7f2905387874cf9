// Options.ini: its layout, writing it whole or not at all, reading it back,
// older layouts and the older product's file.

#include "app/AppOptions.h"
#include "app/ModuleState.h"
#include "data/App.h"
#include "camplife/Labels.h"
#include "data/App.h"
#include "data/Cipher.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/OptionRegistry.h"
#include "data/ProductFolder.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "session/OptionValues.h"
#include "session/Options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <sys/resource.h>

namespace {

// Returns the option globals, the connection list with its index, and the cipher key to their
// start. Tests also call it between writing and reading, so that what they then find came from the
// file and not from memory, nor from a key left by the write.
void ResetAll()
{
    Data::ResetGlobals();
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnectionIndex = 0;
    orvo::ResetGlobals();
    People::ResetCipherKey();
}

// Runs the options code in a temporary preferences folder, so no real Options.ini is read or
// changed, and starts and ends with reset globals because the options live in shared variables.
class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        // From here on ProductFolder() lies under the temporary folder; FilePath() relies on that.
        Globals::SetPreferencesFolderOverride(prefs.path());
        // The product folder has to be made here, since WriteOptions does nothing when it is
        // missing.
        ASSERT_TRUE(QDir(prefs.path()).mkdir(QStringLiteral("Brellwick")));
        ResetAll();
        // Set after the reset, which would overwrite it. The expected texts hold this date as
        // 2025-07-16; the time of 9:30 is there to be dropped.
        Data::UpdatesChecked = QDateTime(QDate(2025, 7, 16), QTime(9, 30));
    }
    void TearDown() override
    {
        // Taken back before the temporary folder is removed with the fixture, so later tests do
        // not point at a folder that is gone.
        Globals::SetPreferencesFolderOverride(std::nullopt);
        ResetAll();
    }
    QString FilePath() const { return QDir(Globals::ProductFolder()).filePath(QStringLiteral("Options.ini")); }
    QByteArray FileText() const
    {
        // A file that cannot be opened gives an empty text, so a comparison fails normally instead
        // of ending the test run.
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile(const QString& path, const QByteArray& text) const
    {
        QFile file(path);
        // A fatal assertion in a helper leaves the helper, not the calling test; the test goes on
        // and fails again at its own checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Fixed host, port, user and database, so two entries differ just by name and password and can
    // be compared as whole texts.
    static QString Entry(const char* name, const char* password = "pw")
    {
        return Data::ConnectionEntry{QLatin1String(name), "host", "3306", "user", QLatin1String(password), "db"}
            .Encode();
    }
    // The value of the first line of a section with that key, or nothing.
    static std::optional<QString> Value(const QByteArray& text, const QString& section, const QString& key)
    {
        // Holds the complete header line with its brackets, which is why the comparison below puts
        // them round the section name.
        QString current;
        for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
            // The tab belongs to the match: asking for key "2" must not find the line of slot
            // "25".
            if (line.startsWith(QLatin1Char('['))) current = line;
            else if (current == QLatin1Char('[') + section + QLatin1Char(']') && line.startsWith(key + QLatin1Char('\t')))
                return line.mid(key.size() + 1);
        }
        return std::nullopt;
    }

    QTemporaryDir prefs;
};

// With the initial values: the whole file, byte for byte.
const char* const kInitialFile =
    "\n[First Time]\nRun\tFalse\nOptions Info\tFalse\n"
    "\n[Options]\nSearchTimerPeriod\t500\nPrintTo\t2\nOrientation\t10\nMaxDisplays\t20\nDisplayHoldTime\t900\n"
    "GridMarginWidth\t35\nGridColumnWidth\t95\nGridHoverTimer\t750\nAutoRefresh\tFalse\nShowGroup\tFalse\n"
    "DarkMode\tFalse\nDarkModeSystem\tTrue\nTabsShowClose\tTrue\n"
    "GridColorActivityBG\t&h00FFFFFF\nGridColorMealBG\t&h00F2F2F2\nGridColorNormal\t&h00000000\n"
    "GridColorDefault\t&h000000FF\nGridColorWarning\t&h00555555\nGridColorError\t&h00FF0000\n"
    "GridColorSmudge\t&h00FFFFBB\nGridColorGroup\t&h00009900\nGridColorSearch\t&h00FFB878\n"
    "GridColorActivityBGD\t&h00000000\nGridColorMealBGD\t&h004A4A4A\nGridColorNormalD\t&h00FFFFFF\n"
    "GridColorDefaultD\t&h0080FFFF\nGridColorWarningD\t&h00BB77FF\nGridColorErrorD\t&h00FF0000\n"
    "GridColorSmudgeD\t&h00888800\nGridColorGroupD\t&h0055FF55\nGridColorSearchD\t&h007B593A\n"
    "ShowDebugInfo\tFalse\nShowDebugSQL\tFalse\nShowDebugLog\tFalse\nShowOutOfCamp\tFalse\nRestoreTabs\tTrue\n"
    "UpdatesChecked\t2025-07-16\n"
    "\n[Tabs]\nDBID\t\nUserID\t0\n"
    "\n[Context]\nDayBegin\t-1\nDayEnd\t-1\nShowMeals\tFalse\nShowHiddenEvents\tFalse\nSkillSourceIndex\t0\n"
    "StaffSelect_radActive\t1\nStaffSelect_radContract\t3\nStaffSelect_radUpdate\t3\nStaffSelect_ByFirst\tFalse\n"
    "\n[Database]\nConnect\t0\n"
    // No memorized day range yet: the section holds no line.
    "\n[Set Days]\n"
    "\n[Print]\nTop\t0\nBottom\t0\nLeft\t0\nRight\t0\nFontName\tArial\nFontSize\t10\nSaveFolder\t\nLabelsInbox\tC:\\LabelsToPrint\n";

// WriteOptions answers true here although it writes nothing: having nothing to do counts as
// success. A test that expects a file must therefore set MainWindowOpened and look at the file
// itself.
TEST_F(OptionsFile, NothingIsWrittenBeforeAMainWindowHasOpened)
{
    Data::FirstRun = true;
    EXPECT_TRUE(Globals::WriteOptions(true));
    EXPECT_FALSE(QFile::exists(FilePath()));

    Data::MainWindowOpened = true;
    // Removes the folder SetUp made, to reach the second reason for writing nothing.
    QDir(Globals::ProductFolder()).removeRecursively();
    EXPECT_TRUE(Globals::WriteOptions(false)) << "no product folder: nothing to do, nothing made";
    EXPECT_FALSE(QDir(Globals::ProductFolder()).exists());
}

TEST_F(OptionsFile, TheLayoutByteForByte)
{
    Data::MainWindowOpened = true;
    ASSERT_TRUE(Globals::WriteOptions(false));
    // The comparison is on bytes, so a changed order, a missing blank line or a CR LF ending fails
    // as well.
    EXPECT_EQ(FileText(), QByteArray(kInitialFile));
}

TEST_F(OptionsFile, OptionalSectionsAndTheirLines)
{
    Data::MainWindowOpened = true;
    Data::AutoLoginUsername = QStringLiteral("jane");
    Data::AutoLoginPassword = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663");
    Data::RestoreTabs = false;
    // Row 2 has an end day but -1 as its first day. That makes it unused: neither its days nor its
    // label may be written, and row 3 still keeps its own number.
    Data::SetDaysRanges.fill({-1, -1});
    Data::SetDaysRanges[0] = {0, 6};
    Data::SetDaysRanges[1] = {7, 13};
    Data::SetDaysRanges[2] = {-1, 20};
    Data::SetDaysLabels[2] = QStringLiteral("ignored");
    Data::SetDaysRanges[3] = {14, 20};
    Data::SetDaysLabels[3] = QStringLiteral("Week 3");
    LabelsInbox.clear();
    // Slot 2 stays empty between the two, to show that writing without sorting does not close the
    // gap.
    App().DatabaseConnection[1] = Entry("One");
    App().DatabaseConnection[3] = Entry("Three");
    ASSERT_TRUE(Globals::WriteOptions(false));
    const QByteArray text = FileText();

    // With a remembered user the section stands at the very top, without the blank line that
    // precedes the others. Enciphered values begin with "==" followed by Base64; the empty
    // validation leaves just the marker.
    EXPECT_TRUE(text.startsWith("[Autologin]\nUsername\tjane\n"
                                "Password\t==yF7gDZpEgS7rwzhsMPNNizcfn8P5/Muf6yj6QecYq60=\nValidation\t==\n"
                                "\n[First Time]\n"));
    EXPECT_FALSE(text.contains("[Tabs]"));
    // Fields are row, first day, last day and label. An empty label still leaves its tab, as in
    // "0, 0, 6, nothing".
    EXPECT_TRUE(text.contains("\n[Set Days]\n0\t0\t6\t\n1\t7\t13\t\n3\t14\t20\tWeek 3\n\n[Print]\n"));
    EXPECT_TRUE(text.endsWith("\nLabelsInbox\t\n"));

    // Connection lines keep their slot numbers, each under its own slot's key.
    const auto line1 = Value(text, QStringLiteral("Database"), QStringLiteral("1"));
    const auto line3 = Value(text, QStringLiteral("Database"), QStringLiteral("3"));
    // Asserted because both optionals would otherwise be dereferenced while empty.
    ASSERT_TRUE(line1 && line3);
    EXPECT_FALSE(Value(text, QStringLiteral("Database"), QStringLiteral("2")));
    // Skips the two characters of the "==" marker, which are not part of the Base64 text.
    const QByteArray enciphered3 = QByteArray::fromBase64(line3->mid(2).toLatin1());
    // RC4 is its own inverse, so the same function enciphers and deciphers. The key depends on the
    // slot number: slot 3's key gives back the entry, slot 1's does not. A line moved by hand to
    // another slot would be unreadable.
    EXPECT_EQ(QString::fromUtf8(Data::RC4Hex(enciphered3, People::BuildCipherKey(ConnectionKeyNumber(3)))),
              App().DatabaseConnection[3]);
    EXPECT_NE(QString::fromUtf8(Data::RC4Hex(enciphered3, People::BuildCipherKey(ConnectionKeyNumber(1)))),
              App().DatabaseConnection[3]);

    // No secret stands in the file as it is.
    EXPECT_FALSE(text.contains(App().DatabaseConnection[1].toLatin1()));
    EXPECT_FALSE(text.contains("5EBE2294"));
}

// Sets values away from the initial ones, writes, resets and reads. An option that is not written
// or not read falls back to its initial value and fails its check.
TEST_F(OptionsFile, WrittenAndReadBackEqual)
{
    Data::MainWindowOpened = true;
    Data::AutoLoginUsername = QStringLiteral("j\u00e4ne");
    Data::AutoLoginPassword = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663");
    Data::AutoLoginValidation = QStringLiteral("0123456789ABCDEF");
    Data::OptionsInfo = true;
    Data::SearchTimerPeriod = 250;
    Data::PrintTo = 6;
    orvo::Orientation = 12;
    MaxDisplays = 7;
    DisplayHoldTime = 60;
    Data::GridMarginWidth = 40;
    Data::GridColumnWidth = 120;
    Data::GridHoverTimer = 1000;
    Data::AutoRefresh = Data::ShowGroup = Data::DarkMode = true;
    Data::DarkModeSystem = Data::TabsShowClose = false;
    Data::GridColorSmudge = 0x123456;
    Data::GridColorSearchD = 0xABCDEF;
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = Data::CheckInOpen = true;
    Data::DBID = QStringLiteral("DB-77");
    // Written as the owner of the saved tabs. Reading puts it into TabsUserID, and DBID likewise
    // into TabsDBID, so the file does not log anyone in.
    Data::CurrentUserID = 12;
    Data::SavedTabs = QStringList{QStringLiteral("10002:5"), QStringLiteral("10005:3")};
    Data::DayBegin = 14;
    Data::DayEnd = 27;
    Data::ShowMeals = Data::ShowHiddenEvents = Data::StaffSelectByFirst = true;
    Data::SkillSourceIndex = 2;
    Data::StaffSelectRadActive = 2;
    Data::StaffSelectRadContract = 1;
    Data::StaffSelectRadUpdate = 0;
    Data::SetDaysRanges.fill({-1, -1});
    Data::SetDaysRanges[4] = {7, 13};
    Data::SetDaysLabels[4] = QStringLiteral("Week 2");
    App().DatabaseConnection[2] = Entry("Office", "se,cret");
    App().DatabaseConnection[25] = Entry("Laptop");
    App().DatabaseConnectionIndex = 25;
    orvo::MarginTop = 0.25;
    orvo::MarginBottom = 1.125;
    orvo::MarginLeft = 0.1;
    orvo::MarginRight = 2;
    orvo::FontName = QStringLiteral("Arial Narrow");
    orvo::FontSize = 9;
    LabelsInbox = QStringLiteral("/srv/labels");
    ASSERT_TRUE(Globals::WriteOptions(false));

    // Copied before the reset empties the list; the read is later compared with this copy.
    const auto written = App().DatabaseConnection;
    ResetAll();
    Globals::ReadOptions();

    EXPECT_EQ(Data::AutoLoginUsername, QStringLiteral("j\u00e4ne"));
    EXPECT_EQ(Data::AutoLoginPassword, "5EF50BDFAEBA5BE9DABDC9804099A663");
    EXPECT_EQ(Data::AutoLoginValidation, "0123456789ABCDEF");
    // The reset made this true; the file's Run line, written as False, turns it off.
    EXPECT_FALSE(Data::FirstRun);
    EXPECT_TRUE(Data::OptionsInfo);
    EXPECT_EQ(Data::SearchTimerPeriod, 250);
    EXPECT_EQ(Data::PrintTo, 6);
    EXPECT_EQ(orvo::Orientation, 12);
    EXPECT_EQ(MaxDisplays, 7);
    EXPECT_EQ(DisplayHoldTime, 60);
    EXPECT_EQ(Data::GridMarginWidth, 40);
    EXPECT_EQ(Data::GridColumnWidth, 120);
    EXPECT_EQ(Data::GridHoverTimer, 1000);
    EXPECT_TRUE(Data::AutoRefresh && Data::ShowGroup && Data::DarkMode);
    EXPECT_FALSE(Data::DarkModeSystem || Data::TabsShowClose);
    EXPECT_EQ(Data::GridColorSmudge, 0x123456u);
    EXPECT_EQ(Data::GridColorSearchD, 0xABCDEFu);
    // Not set above, so it must come back with its initial value: setting one colour does not
    // disturb another.
    EXPECT_EQ(Data::GridColorError, 0xFF0000u);
    EXPECT_TRUE(Data::DebugInfo && Data::DebugSQL && Data::DebugLog && Data::CheckInOpen);
    EXPECT_EQ(Data::UpdatesChecked, QDate(2025, 7, 16).startOfDay()) << "the date only survives";
    EXPECT_EQ(Data::TabsDBID, "DB-77");
    EXPECT_EQ(Data::TabsUserID, 12);
    EXPECT_EQ(Data::SavedTabs, (QStringList{"10002:5", "10005:3"}));
    EXPECT_EQ(Data::DayBegin, 14);
    // Weeks are not in the file but derived from the days, counted from 0 with seven to a week:
    // day 14 is 14 / 7 + 1 = week 3, day 27 is 27 / 7 + 1 = week 4.
    EXPECT_EQ(Data::WeekBegin, 3);
    EXPECT_EQ(Data::DayEnd, 27);
    EXPECT_EQ(Data::WeekEnd, 4);
    EXPECT_TRUE(Data::ShowMeals && Data::ShowHiddenEvents && Data::StaffSelectByFirst);
    EXPECT_EQ(Data::SkillSourceIndex, 2);
    EXPECT_EQ(Data::StaffSelectRadActive, 2);
    EXPECT_EQ(Data::StaffSelectRadContract, 1);
    EXPECT_EQ(Data::StaffSelectRadUpdate, 0);
    for (int row = 0; row < Data::kSetDaysRows; ++row) {
        // Besides the one row that was set, the others must read as unused, -1 and -1.
        const std::array<qint64, 2> expected = row == 4 ? std::array<qint64, 2>{7, 13} : std::array<qint64, 2>{-1, -1};
        EXPECT_EQ(Data::SetDaysRanges[row], expected) << row;
    }
    EXPECT_EQ(Data::SetDaysLabels[4], "Week 2");
    EXPECT_EQ(App().DatabaseConnection, written);
    EXPECT_EQ(App().DatabaseConnectionIndex, 25);
    Data::ConnectionEntry office;
    // The password holds a comma; decoding into separate fields shows that it neither splits the
    // password nor shifts the database name after it.
    ASSERT_TRUE(Data::ConnectionEntry::Decode(App().DatabaseConnection[2], office));
    EXPECT_EQ(office.Password, "se,cret");
    EXPECT_EQ(office.DBName, "db");
    EXPECT_EQ(orvo::MarginTop, 0.25);
    EXPECT_EQ(orvo::MarginBottom, 1.125);
    // An exact comparison on purpose: 0.1 has no exact binary form, so the written text must read
    // back as the very same double.
    EXPECT_EQ(orvo::MarginLeft, 0.1);
    EXPECT_EQ(orvo::MarginRight, 2.0);
    EXPECT_EQ(orvo::FontName, "Arial Narrow");
    EXPECT_EQ(orvo::FontSize, 9);
    EXPECT_EQ(LabelsInbox, "/srv/labels");
}

// Every option away from its initial value, with texts beyond ASCII, commas,
// backslashes and values that look enciphered: the file this writes is kept
// as tests/store/session/data/options_full.ini.
void SetEveryOption()
{
    const auto entry = [](const QString& name, const QString& password) {
        return Data::ConnectionEntry{name, QStringLiteral("db.camp.example"), QStringLiteral("3307"),
                                     QStringLiteral("\u00f6ffice"), password, QStringLiteral("camp_2031")}
            .Encode();
    };
    Data::AutoLoginUsername = QStringLiteral("J\u00e4ne O'Brien-\u20ac");
    Data::AutoLoginPassword = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663\u00df");
    // Begins like an enciphered value, so the marker alone in a plain text must not confuse
    // writing or reading.
    Data::AutoLoginValidation = QStringLiteral("==not,a\\secret");
    Data::FirstRun = false;
    Data::OptionsInfo = true;
    Data::SearchTimerPeriod = 250;
    Data::PrintTo = 6;
    orvo::Orientation = 12;
    MaxDisplays = 7;
    // A negative number, to see the sign through.
    DisplayHoldTime = -60;
    Data::GridMarginWidth = 40;
    Data::GridColumnWidth = 120;
    Data::GridHoverTimer = 1000;
    Data::AutoRefresh = Data::ShowGroup = Data::DarkMode = true;
    Data::DarkModeSystem = Data::TabsShowClose = false;
    // The colours get consecutive values in the order of the list, from A1B2C0 to A1B2D1, so two
    // colours exchanged in the writer or reader give a different file. The last one is then
    // overwritten below.
    quint32 colour = 0x00A1B2C0;
    for (quint32* c : {&Data::GridColorActivityBG, &Data::GridColorMealBG, &Data::GridColorNormal,
                       &Data::GridColorDefault, &Data::GridColorWarning, &Data::GridColorError,
                       &Data::GridColorSmudge, &Data::GridColorGroup, &Data::GridColorSearch,
                       &Data::GridColorActivityBGD, &Data::GridColorMealBGD, &Data::GridColorNormalD,
                       &Data::GridColorDefaultD, &Data::GridColorWarningD, &Data::GridColorErrorD,
                       &Data::GridColorSmudgeD, &Data::GridColorGroupD, &Data::GridColorSearchD})
        *c = colour++;
    Data::GridColorSearchD = 0xFF000001;  // an alpha byte too
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = Data::CheckInOpen = true;
    Data::RestoreTabs = true;  // as initially: the saved tabs are written only then
    // Two seconds before midnight: a date that was rounded or shifted instead of cut would become
    // 1 March.
    Data::UpdatesChecked = QDateTime(QDate(2031, 2, 28), QTime(23, 59, 58));
    Data::DBID = QStringLiteral("DB-\u00fc77");
    Data::CurrentUserID = 12;
    // The second entry begins with the marker of enciphered values, and the third has a letter
    // beyond ASCII and a space.
    Data::SavedTabs = QStringList{QStringLiteral("10002:5"), QStringLiteral("==10005:3"), QStringLiteral("W\u00f6che 4")};
    Data::DayBegin = 14;
    Data::DayEnd = 27;
    Data::ShowMeals = Data::ShowHiddenEvents = Data::StaffSelectByFirst = true;
    Data::SkillSourceIndex = 2;
    Data::StaffSelectRadActive = 2;
    Data::StaffSelectRadContract = 1;
    Data::StaffSelectRadUpdate = 0;
    Data::SetDaysRanges.fill({-1, -1});
    Data::SetDaysRanges[0] = {0, 6};
    Data::SetDaysRanges[4] = {7, 13};
    Data::SetDaysLabels[4] = QStringLiteral("Week 2, \u00e9t\u00e9");
    Data::SetDaysRanges[17] = {49, 55};
    Data::SetDaysLabels[17] = QStringLiteral("Last");
    App().DatabaseConnection[1] = entry(QStringLiteral("Office \u00c5"), QStringLiteral("se,cret\\1"));
    App().DatabaseConnection[2] = entry(QStringLiteral("Laptop"), QStringLiteral("=="));
    // The highest slot, with an empty password, which must not make the entry's encoding lose a
    // field.
    App().DatabaseConnection[25] = entry(QStringLiteral("Zeltlager \u2603"), QString());
    App().DatabaseConnectionIndex = 25;
    orvo::MarginTop = 0.25;
    orvo::MarginBottom = 1.125;
    orvo::MarginLeft = 0.1;
    orvo::MarginRight = 2;
    orvo::FontName = QStringLiteral("Arial Narrow");
    orvo::FontSize = 9;
    orvo::SaveFolder = QStringLiteral("/home/j\u00e4ne/Dokumente/Sommer, 2031");
    LabelsInbox = QStringLiteral("D:\\\u00c9tiquettes\\\u00e0 imprimer");
}

// The path is a macro set by the build. A missing file gives an empty text, which the callers turn
// into a failure that names the path.
QByteArray GoldenOptionsFile()
{
    QFile file(QStringLiteral(BRELLWICK_OPTIONS_GOLDEN));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each section's key lines (section, key) with their values, in file order.
std::map<std::pair<QString, QString>, QString> KeyLines(const QByteArray& text)
{
    // A key repeated within a section, such as the saved tabs, keeps its last value.
    std::map<std::pair<QString, QString>, QString> lines;
    QString section;
    // Skipping empty parts drops the blank lines between sections, which would otherwise count as
    // keys with no name.
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line is cut at its first tab; later tabs stay in the value, so a day range is compared
        // with its label.
        if (line.startsWith(QLatin1Char('['))) section = line;
        else lines[{section, line.section(QLatin1Char('\t'), 0, 0)}] = line.section(QLatin1Char('\t'), 1);
    }
    return lines;
}

TEST_F(OptionsFile, EveryOptionSetIsWrittenAsTheKeptFile)
{
    const QByteArray golden = GoldenOptionsFile();
    ASSERT_FALSE(golden.isEmpty()) << BRELLWICK_OPTIONS_GOLDEN;
    // Taken before SetEveryOption changes the globals, as the list of keys that the second half of
    // the test goes through.
    const QByteArray initial = Globals::OptionsText(false);
    SetEveryOption();
    const QByteArray text = Globals::OptionsText(false);
    EXPECT_EQ(text, golden);

    // The settings reach every key the file holds at its initial values.
    const auto full = KeyLines(text);
    // Guards SetEveryOption itself: a new option that is written but not set there keeps its
    // initial value and fails here, so it cannot slip past the kept file.
    for (const auto& [name, value] : KeyLines(initial)) {
        // Run is written as False in both texts, and RestoreTabs stays at its initial value so
        // that the tabs section is written.
        if (name.second == QLatin1String("Run") || name.second == QLatin1String("RestoreTabs")) continue;
        const auto set = full.find(name);
        // Fatal, because the next check dereferences the iterator.
        ASSERT_NE(set, full.end()) << name.first.toStdString() << " " << name.second.toStdString();
        EXPECT_NE(set->second, value) << name.first.toStdString() << " " << name.second.toStdString();
    }
}

TEST_F(OptionsFile, TheKeptFileReadsBackIntoEveryOption)
{
    const QByteArray golden = GoldenOptionsFile();
    ASSERT_FALSE(golden.isEmpty()) << BRELLWICK_OPTIONS_GOLDEN;
    WriteFile(FilePath(), golden);
    Globals::ReadOptions();
    // The saved tabs are read as the tabs of their database and user.
    EXPECT_EQ(Data::TabsDBID, QStringLiteral("DB-\u00fc77"));
    EXPECT_EQ(Data::TabsUserID, 12);
    EXPECT_EQ(Data::WeekBegin, 3);
    EXPECT_EQ(Data::WeekEnd, 4);
    // The writer takes the tabs' owner from DBID and CurrentUserID, while the reader fills the two
    // Tabs variables. Copying them across stands in for that user being logged in; without it the
    // rewritten section would differ.
    Data::DBID = Data::TabsDBID;
    Data::CurrentUserID = Data::TabsUserID;
    // Reading and writing again must give the same bytes, which covers every option in the file
    // without a check for each.
    EXPECT_EQ(Globals::OptionsText(false), golden);
    EXPECT_EQ(Data::AutoLoginValidation, QStringLiteral("==not,a\\secret"));
}

// The start of every program registers the modules' options; registering
// them again (benchmarks and tests reach it more than once) changes nothing.
TEST_F(OptionsFile, RegisteringTheModulesOptionsAgainKeepsTheRowsAndTheirValues)
{
    // The values differ from the initial ones, so a second registration that reset its options
    // would show in the text, as would a doubled row.
    SetEveryOption();
    const QByteArray before = Globals::OptionsText(false);
    RegisterModuleOptions();
    EXPECT_EQ(Globals::OptionsText(false), before);
}

// Follows one row through its whole life: the initial value on registration, writing, reset,
// reading, and its disappearance at the end of the scope.
TEST_F(OptionsFile, AnOptionAddedByOneRegistrationRowIsResetWrittenAndRead)
{
    Data::MainWindowOpened = true;
    // Both start with the opposite of what their rows give, so the values after registration must
    // have been assigned by it.
    qint64 shade = 0;
    bool beep = true;
    {
        // The row keeps a pointer to the variable, so the variable is declared outside the scope
        // and outlives it.
        const Data::ScopedOptionRow shadeRow(
            {"Options", "GridShade", &shade, qint64(3), Data::OptionForm::Number});
        const Data::ScopedOptionRow beepRow({"Sounds", "ScanBeep", &beep, false, Data::OptionForm::Flag});
        EXPECT_EQ(shade, 3) << "its initial value at once";
        EXPECT_FALSE(beep);

        shade = 7;
        beep = true;
        ASSERT_TRUE(Globals::WriteOptions(false));
        const QByteArray text = FileText();
        // UpdatesChecked is the last initial line of this section; a new row joins after it
        // instead of starting the section a second time.
        EXPECT_TRUE(text.contains("UpdatesChecked\t2025-07-16\nGridShade\t7\n\n[Tabs]\n"))
            << "after the rows of its section";
        EXPECT_TRUE(text.endsWith("LabelsInbox\tC:\\LabelsToPrint\n\n[Sounds]\nScanBeep\tTrue\n"))
            << "a section of its own after the others";

        // Resets the variables but leaves the file, so the 7 read next can come from nowhere else.
        Data::ResetGlobals();
        EXPECT_EQ(shade, 3) << "reset with every option";
        EXPECT_FALSE(beep);
        Globals::ReadOptions();
        EXPECT_EQ(shade, 7);
        EXPECT_TRUE(beep);
        // Section and key match in any letter case, "&h10" is hexadecimal and gives 16, and "no"
        // gives false.
        Globals::ReadOptionsText(QStringLiteral("[options]\ngridshade\t&h10\n[SOUNDS]\nScanBeep\tno\n"));
        EXPECT_EQ(shade, 16) << "read as the other options are";
        EXPECT_FALSE(beep);
    }
    // Gone with its row.
    Data::MainWindowOpened = true;
    // WriteOptions also returns true when it writes nothing, so the flag is set again first. A
    // skipped write would leave the earlier text, with both names still in it.
    ASSERT_TRUE(Globals::WriteOptions(false));
    EXPECT_FALSE(FileText().contains("GridShade"));
    EXPECT_FALSE(FileText().contains("[Sounds]"));
}

// Slots that are not listed are empty, before and after the sort.
struct SortCase {
    const char* title;
    std::vector<std::pair<int, const char*>> names;  // slot, connection name
    qint64 index;
    std::vector<std::pair<int, const char*>> sorted;
    qint64 sortedIndex;
};

// Sorting moves entries to other slots, so the index must move with the entry it names, or the
// program would connect to a different database.
TEST_F(OptionsFile, SortingTheConnectionList)
{
    // In the first row index 1 names Zulu; Alpha moves from 3 to 1, Zulu to 2, and the index
    // becomes 2. An index on an empty slot has no entry to follow and goes to the first empty
    // slot, here 3 after two names. Empty slots sort as a bar would, and "~" comes after "|", so
    // "~tilde" lands in slot 25 with the empty slots before it.
    const SortCase cases[] = {
        {"by name, the index follows", {{1, "Zulu"}, {3, "Alpha"}}, 1, {{1, "Alpha"}, {2, "Zulu"}}, 2},
        {"letter case does not count", {{1, "beta"}, {2, "Alpha"}, {3, "Gamma"}}, 3,
         {{1, "Alpha"}, {2, "beta"}, {3, "Gamma"}}, 3},
        {"an empty slot named: the first empty slot", {{2, "Bravo"}, {5, "Alpha"}}, 4, {{1, "Alpha"}, {2, "Bravo"}}, 3},
        {"index 0 too", {{2, "Bravo"}}, 0, {{1, "Bravo"}}, 2},
        {"a name after the bar goes behind the empty slots", {{1, "~tilde"}, {2, "Alpha"}}, 1,
         {{1, "Alpha"}, {25, "~tilde"}}, 25},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The list is cleared for each case, since the previous one left its sorted entries.
        App().DatabaseConnection.fill(QString());
        for (const auto& [slot, name] : c.names) App().DatabaseConnection[slot] = Entry(name);
        App().DatabaseConnectionIndex = c.index;
        SortConnections();
        std::array<QString, 26> expected;
        for (const auto& [slot, name] : c.sorted) expected[slot] = Entry(name);
        EXPECT_EQ(App().DatabaseConnection, expected);
        EXPECT_EQ(App().DatabaseConnectionIndex, c.sortedIndex);
    }

    // With every slot in use, an index of 0 stays.
    for (int slot = 1; slot <= 25; ++slot) App().DatabaseConnection[slot] = Entry(QByteArray::number(100 - slot).constData());
    App().DatabaseConnectionIndex = 0;
    SortConnections();
    EXPECT_EQ(App().DatabaseConnectionIndex, 0);
    EXPECT_EQ(App().DatabaseConnection[1], Entry("75"));

    // A sorted write writes the sorted list and the moved index.
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnection[1] = Entry("Zulu");
    App().DatabaseConnection[3] = Entry("Alpha");
    App().DatabaseConnectionIndex = 1;
    Data::MainWindowOpened = true;
    // True asks for the sort before writing; the tests that pass false see their slots unchanged.
    ASSERT_TRUE(Globals::WriteOptions(true));
    const QByteArray text = FileText();
    // The index named Zulu in slot 1 and follows it to slot 2.
    EXPECT_EQ(Value(text, QStringLiteral("Database"), QStringLiteral("Connect")), QStringLiteral("2"));
    EXPECT_TRUE(Value(text, QStringLiteral("Database"), QStringLiteral("1")));
    EXPECT_TRUE(Value(text, QStringLiteral("Database"), QStringLiteral("2")));
    // Alpha has left slot 3, and an empty slot gets no line, so a reader cannot find the entry
    // twice.
    EXPECT_FALSE(Value(text, QStringLiteral("Database"), QStringLiteral("3")));
}

TEST_F(OptionsFile, OlderLayoutsAndLooseLines)
{
    const QString slot3Key = People::BuildCipherKey(ConnectionKeyNumber(3));
    const QString slot3 = Entry("Camp");
    // Built the way the writer does it: the entry's UTF-8 bytes enciphered with the slot's key,
    // then Base64, then the marker in front.
    const QString enciphered3 = QStringLiteral("==") + QString::fromLatin1(Data::RC4Hex(slot3.toUtf8(), slot3Key).toBase64());
    Data::FirstRun = true;
    // The line for row 5 below has no label field, which must leave this text alone instead of
    // emptying it.
    Data::SetDaysLabels[5] = QStringLiteral("kept");
    // One text with many deviations, most of them checked by their own line below. Their order
    // matters in places: the two PrintTo lines and the three Tab lines show what a later line does
    // to an earlier one.
    const QString text = QStringLiteral(
        "ignored\tbefore any section\n"
        "[Database]\n"
        "Connect\t2\n"
        "3\t%1\n"
        "4\tplain value\n"
        "x\tslot zero\n"
        "99\tno such slot\n"
        "[Autologin]\n"
        "Password\t==zSqQe5xDji2WuT0eNodO/Q==\n"
        "Validation\tnot enciphered\n"
        "[First Time]\n"
        "Options Info\tTRUE\n"
        "   [options]   \n"
        "  PrintTo\t3  \n"
        "PrintTo \t7\n"
        "AutoRefresh\ttRuE\n"
        "ShowGroup\tYes\n"
        "GridMarginWidth\t35.9\n"
        "GridColumnWidth\tabc\n"
        "GridHoverTimer\t900\textra field\n"
        "GridColorError\t&h0000FF00\n"
        "UpdatesChecked\t2024-12-30\n"
        "[Options\n"
        "SearchTimerPeriod\t1\n"
        "[Context]\n"
        "DayBegin\t 12 \n"
        "[Set Weeks]\n"
        "3\t2-4\n"
        "[Set Days]\n"
        "5\t14\t20\n"
        "6\t21\t27\tWeek 4\n"
        "7\t1\n"
        "40\t1\t2\n"
        "[Margins]\n"
        "Top\t0\n"
        "Left\t0.25\n"
        "[print]\n"
        "FontSize\t12\n"
        "[Tabs]\n"
        "Tab\ta\nTab\tb\nTab\tc\n").arg(enciphered3);
    Globals::ReadOptionsText(text);

    EXPECT_EQ(App().DatabaseConnectionIndex, 2);
    EXPECT_EQ(App().DatabaseConnection[3], slot3);
    // Without the "==" marker a value is taken as it stands, so an entry in plain text can still
    // be read.
    EXPECT_EQ(App().DatabaseConnection[4], "plain value");
    // A key that is no number counts as 0 and lands in slot 0, whereas 99 lies outside the 26
    // slots and is dropped.
    EXPECT_EQ(App().DatabaseConnection[0], "slot zero");
    EXPECT_EQ(Data::AutoLoginPassword, "0123456789ABCDEF") << "the empty key, though after [Database]";
    EXPECT_EQ(Data::AutoLoginValidation, "not enciphered");
    EXPECT_TRUE(Data::OptionsInfo);
    EXPECT_TRUE(Data::FirstRun) << "no Run line";
    // Spaces round the whole line are ignored, but in "PrintTo " the space before the tab is part
    // of the key. That line names no option, and the 7 does not replace the 3.
    EXPECT_EQ(Data::PrintTo, 3);
    EXPECT_TRUE(Data::AutoRefresh);
    // Just the word true, in any letter case, switches a flag on; "Yes" does not.
    EXPECT_FALSE(Data::ShowGroup);
    EXPECT_EQ(Data::GridMarginWidth, 35);
    // A text that is no number replaces the initial 95 with 0 instead of being skipped.
    EXPECT_EQ(Data::GridColumnWidth, 0);
    // The value ends at the next tab, so the extra field does no harm.
    EXPECT_EQ(Data::GridHoverTimer, 900);
    EXPECT_EQ(Data::GridColorError, 0x00FF00u);
    EXPECT_EQ(Data::UpdatesChecked, QDate(2024, 12, 30).startOfDay());
    EXPECT_EQ(Data::SearchTimerPeriod, 500) << "[Options without its bracket names OPTION";
    EXPECT_EQ(Data::DayBegin, 12);
    // Day 12 lies in the second week: 12 / 7 + 1 = 2.
    EXPECT_EQ(Data::WeekBegin, 2);
    // The older section gives weeks, which are turned into days: week 2 begins on day (2 - 1) * 7
    // = 7 and week 4 ends on day 4 * 7 - 1 = 27.
    EXPECT_EQ(Data::SetDaysRanges[3], (std::array<qint64, 2>{7, 27}));
    EXPECT_EQ(Data::SetDaysRanges[5], (std::array<qint64, 2>{14, 20}));
    EXPECT_EQ(Data::SetDaysLabels[5], "kept");
    EXPECT_EQ(Data::SetDaysRanges[6], (std::array<qint64, 2>{21, 27}));
    EXPECT_EQ(Data::SetDaysLabels[6], "Week 4");
    // The line has a first day but no last one, so the row stays unused instead of half filled.
    EXPECT_EQ(Data::SetDaysRanges[7], (std::array<qint64, 2>{-1, -1}));
    // Row 40 does not exist and must not fall back to row 0, unlike the odd key of a connection.
    EXPECT_EQ(Data::SetDaysRanges[0], (std::array<qint64, 2>{-1, -1}));
    // A margin of 0 is raised to 0.5, while the 0.25 on the left is kept as it is.
    EXPECT_EQ(orvo::MarginTop, 0.5);
    EXPECT_EQ(orvo::MarginLeft, 0.25);
    EXPECT_EQ(orvo::MarginBottom, 0.5) << "never named";
    EXPECT_EQ(orvo::FontSize, 12);
    // A repeated Tab key appends to the list, in the order of the lines.
    EXPECT_EQ(Data::SavedTabs, (QStringList{"a", "b", "c"}));
}

// Delays read from the file keep within the longest delay the options window
// stores: a timer is never given an interval that overflows.
TEST_F(OptionsFile, DelaysReadFromTheFileKeepWithinAMinute)
{
    // 3,000,000,000 does not fit a signed 32-bit interval and is cut to the limit; 59999 lies just
    // below a minute and must pass unchanged.
    Globals::ReadOptionsText(QStringLiteral("[Options]\nSearchTimerPeriod\t3000000000\nGridHoverTimer\t59999\n"));
    EXPECT_EQ(Data::SearchTimerPeriod, Globals::kLongestDelay);
    EXPECT_EQ(Data::GridHoverTimer, 59999);
}

TEST_F(OptionsFile, AnEmptyOrMissingFileClearsTheDayRangesAndFixesTheMargins)
{
    // A leftover range that the empty file never mentions, so it can be cleared just by the
    // reading itself.
    Data::SetDaysRanges[2] = {3, 4};
    WriteFile(FilePath(), QByteArray());
    Globals::ReadOptions();
    for (const auto& row : Data::SetDaysRanges) EXPECT_EQ(row, (std::array<qint64, 2>{-1, -1}));
    EXPECT_EQ(orvo::MarginRight, 0.5);
    // With no Run line the flag keeps its initial value, and PrintTo below does the same.
    EXPECT_TRUE(Data::FirstRun);
    EXPECT_EQ(Data::PrintTo, 2);

    // Without any file (every first run) the margins are printable all the same.
    ResetAll();
    QFile::remove(FilePath());
    // Returns without a file to read, yet the margins are still corrected.
    Globals::ReadOptions();
    EXPECT_EQ(orvo::MarginRight, 0.5);
    EXPECT_EQ(orvo::MarginTop, 0.5);
    EXPECT_EQ(Data::SetDaysRanges[2], (std::array<qint64, 2>{-1, -1})) << "empty from the start";
}

// The first run ends before any week was chosen: the file holds days of -1,
// which are no week 0 for the week label of the next start.
TEST_F(OptionsFile, DaysNotChosenYetReadAsTheFirstWeek)
{
    ResetAll();
    Globals::ReadOptionsText(QStringLiteral("[Context]\nDayBegin\t-1\nDayEnd\t-1\n"));
    // The day itself stays -1, meaning not chosen; just the weeks derived from it are brought to
    // 1.
    EXPECT_EQ(Data::DayBegin, -1);
    EXPECT_EQ(Data::WeekBegin, 1);
    EXPECT_EQ(Data::WeekEnd, 1);
    EXPECT_EQ(Data::WeeksText(0, 0), QStringLiteral("Week 1"));
}

TEST_F(OptionsFile, TheOlderProductsFileIsCopiedAndRead)
{
    ASSERT_TRUE(QDir(prefs.path()).mkdir(QStringLiteral("Quorvale")));
    const QString older = QDir(Globals::OlderProductFolder()).filePath(QStringLiteral("Options.ini"));
    // Has CR LF line ends. They must not end up in the values, so that "False" and "4" are still
    // recognised, and the copy must keep them byte for byte.
    const QByteArray text = "\r\n[First Time]\r\nRun\tFalse\r\n\r\n[Options]\r\nPrintTo\t4\r\n";
    WriteFile(older, text);

    // The product folder exists but holds no Options.ini, which is what makes the reader turn to
    // the older folder.
    Globals::ReadOptions();
    EXPECT_EQ(Data::PrintTo, 4);
    EXPECT_FALSE(Data::FirstRun);
    EXPECT_EQ(FileText(), text) << "copied into the product folder";
    EXPECT_TRUE(QFile::exists(older)) << "the older file stays";

    // From now on the copy is read.
    WriteFile(older, "[Options]\nPrintTo\t1\n");
    // After the reset PrintTo is 2 and the older file now says 1, so the 4 can come from the copy
    // alone.
    ResetAll();
    Globals::ReadOptions();
    EXPECT_EQ(Data::PrintTo, 4);
}

// Lets file writes of this process fail beyond a size, as a full disk would.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so an object of this class should live just as long
    // as the write under test; any other file the process extends beyond the size fails too.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Ignored, the
        // write fails with an error instead. This is done before the limit is lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // The soft limit alone is lowered. The hard one stays, since an ordinary process could not
        // raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handling is restored, so at no moment is the low
        // limit active with the fatal default.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(OptionsFile, AWriteThatFailsHalfWayLeavesTheOldFileIntact)
{
    Data::MainWindowOpened = true;
    App().DatabaseConnection[1] = Entry("Office");
    ASSERT_TRUE(Globals::WriteOptions(false));
    const QByteArray before = FileText();
    // Makes sure the file is well above the 512 bytes allowed later; a shorter text could be
    // written whole and would prove nothing.
    ASSERT_GT(before.size(), 1000);

    // The new state lacks the connection, so finding it again at the end proves that the old file
    // was kept.
    App().DatabaseConnection[1].clear();
    // Fifty records of 23 characters are 1150 bytes by themselves, so the new text passes the
    // limit too.
    Data::SavedTabs = QStringList(50, QStringLiteral("a long saved tab record"));
    {
        // The inner scope restores the limit before the checks, which may themselves cause output
        // to a file.
        FileSizeLimit limit(512);
        EXPECT_FALSE(Globals::WriteOptions(false));
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(QDir(Globals::ProductFolder()).entryList(QDir::Files), QStringList{"Options.ini"})
        << "no half-written file left behind";

    ResetAll();
    Globals::ReadOptions();
    EXPECT_EQ(App().DatabaseConnection[1], Entry("Office")) << "the saved connection survived";
}

}  // namespace
