// The options window's values without a screen: the number conversions, the
// delays' floor, the remembered login's digests, applying onto the option
// globals (the SQL trace, the tabs flag) and the printer name of set-up data.

#include "camplife/Labels.h"
#include "data/Data.h"
#include "data/PasswordDigest.h"
#include "orvo/Orvo.h"
#include "session/OptionValues.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

namespace {

class OptionValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        orvo::ResetGlobals();
    }
    void TearDown() override
    {
        Data::ResetGlobals();
        orvo::ResetGlobals();
    }
};

struct ConversionCase {
    const char* Text;
    double Number;
    qint64 Whole;
    qint64 Delay;
};

TEST_F(OptionValuesTest, FieldTextsConvertLenientlyAndDelaysKeepTheirFloor)
{
    const ConversionCase cases[] = {
        {"0.1", 0.1, 0, 200},      {"0.25", 0.25, 0, 250}, {"2", 2, 2, 2000},
        {"", 0, 0, 200},           {"abc", 0, 0, 200},     {"-1", -1, -1, 200},
        {"12abc", 12, 12, 12000},  {"10.7", 10.7, 10, 10700}, {"-0.5", -0.5, 0, 200},
        {"0.29", 0.29, 0, 290},    {".75", 0.75, 0, 750},  {"0.2", 0.2, 0, 200},
        // A minute at most: 3,000,000 s would overflow a timer's interval.
        {"60", 60, 60, 60000},     {"60.5", 60.5, 60, 60000}, {"3000000", 3000000, 3000000, 60000},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_DOUBLE_EQ(Globals::OptionNumber(text), c.Number);
        EXPECT_EQ(Globals::OptionWhole(text), c.Whole);
        EXPECT_EQ(Globals::DelayMilliseconds(text), c.Delay);
    }
}

TEST_F(OptionValuesTest, DelaysShowInSecondsAndMarginsAsShortestDecimals)
{
    EXPECT_EQ(Globals::SecondsText(500), QStringLiteral("0.5"));
    EXPECT_EQ(Globals::SecondsText(750), QStringLiteral("0.75"));
    EXPECT_EQ(Globals::SecondsText(1000), QStringLiteral("1"));
    EXPECT_EQ(Globals::DecimalText(0.0), QStringLiteral("0"));
    EXPECT_EQ(Globals::DecimalText(0.1), QStringLiteral("0.1"));
    // What is shown reads back as the same value.
    for (qint64 ms : {200, 250, 333, 750, 1001, 60000})
        EXPECT_EQ(Globals::DelayMilliseconds(Globals::SecondsText(ms)), ms) << ms;
}

QString Md5Base64(const QString& text, bool upperHex)
{
    QByteArray hex = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    if (upperHex) hex = hex.toUpper();
    return QString::fromLatin1(hex.toBase64());
}

TEST_F(OptionValuesTest, RememberedLoginHoldsSaltedDigestsOfPasswordAndComputer)
{
    struct Case {
        QString User, Password, Computer;
    };
    const Case cases[] = {
        {QStringLiteral("Nurse"), QStringLiteral("s3cret"), QStringLiteral("OFFICE-PC")},
        // The salt is the name in small letters; the texts are taken as typed.
        {QStringLiteral("MiXeD "), QStringLiteral(" Pass "), QStringLiteral("front")},
        // An empty password still gives a digest (refused later unless the account's is empty too).
        {QStringLiteral("Admin"), QString(), QStringLiteral("OFFICE-PC")},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.User.toStdString());
        const Globals::RememberedLogin login = Globals::RememberLogin(c.User, c.Password, c.Computer);
        EXPECT_EQ(login.Username, c.User);
        EXPECT_EQ(login.Password, Md5Base64(c.Password + c.User.toLower(), true));
        EXPECT_EQ(login.Validation, Md5Base64(c.Computer + c.User.toLower(), true));
        // The very digests the automatic login compares.
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(login.Validation.toLatin1())),
                  Data::PasswordDigest(Data::kCurrentPasswordMethod, c.Computer, c.User));
    }
}

TEST_F(OptionValuesTest, ReadingShowsTheGlobalsAndApplyingUnchangedKeepsThem)
{
    Data::SearchTimerPeriod = 500;
    Data::GridHoverTimer = 750;
    Data::AutoLoginUsername = QStringLiteral("Nurse");
    Data::AutoLoginPassword = QStringLiteral("cGFzcw==");
    Data::AutoLoginValidation = QStringLiteral("dmFsaWQ=");
    orvo::MarginTop = 0.75;
    Data::GridColorSearchD = 0x123456;

    const Globals::OptionValues v = Globals::ReadOptionValues();
    EXPECT_EQ(v.SearchTimerPeriod, QStringLiteral("0.5"));
    EXPECT_EQ(v.GridHoverTimer, QStringLiteral("0.75"));
    EXPECT_EQ(v.Username, QStringLiteral("Nurse"));
    EXPECT_TRUE(v.Password.isEmpty());
    EXPECT_FALSE(v.AutologinChanged);
    EXPECT_EQ(v.MarginTop, QStringLiteral("0.75"));
    EXPECT_EQ(v.Dark.Search, 0x123456u);
    EXPECT_EQ(v.Light, Globals::GridColours(false));

    const Globals::OptionsApplied applied = Globals::ApplyOptionValues(v, QStringLiteral("PC"));
    EXPECT_FALSE(applied.TabsShowCloseChanged);
    // Untouched login fields leave the remembered login alone.
    EXPECT_EQ(Data::AutoLoginPassword, QStringLiteral("cGFzcw=="));
    EXPECT_EQ(Data::AutoLoginValidation, QStringLiteral("dmFsaWQ="));
    EXPECT_EQ(Data::SearchTimerPeriod, 500);
    EXPECT_EQ(Data::GridHoverTimer, 750);
    EXPECT_DOUBLE_EQ(orvo::MarginTop, 0.75);
    EXPECT_EQ(Data::GridColorSearchD, 0x123456u);
}

// The label folder shown is the one the files go to; left as shown, the option
// keeps its stored text, so the options file reads the same on every client.
TEST_F(OptionValuesTest, TheLabelFolderShownIsTheOneUsed)
{
    const QString stored = LabelsInbox;
    Globals::OptionValues v = Globals::ReadOptionValues();
    EXPECT_EQ(v.LabelFolder, LabelsDropFolder());
#ifndef Q_OS_WIN
    EXPECT_EQ(v.LabelFolder, QDir::homePath() + QStringLiteral("/LabelsToPrint"));
#endif
    Globals::ApplyOptionValues(v, QStringLiteral("PC"));
    EXPECT_EQ(LabelsInbox, stored);

    v.LabelFolder = QStringLiteral("/srv/labels");
    Globals::ApplyOptionValues(v, QStringLiteral("PC"));
    EXPECT_EQ(LabelsInbox, QStringLiteral("/srv/labels"));
    EXPECT_EQ(Globals::ReadOptionValues().LabelFolder, QStringLiteral("/srv/labels"));
}

TEST_F(OptionValuesTest, ApplyingStoresConvertedValuesTheLoginAndTheTraceRule)
{
    Data::DebugLog = true;
    Data::DebugSQL = true;
    Globals::OptionValues v = Globals::ReadOptionValues();
    v.GridMarginWidth = QStringLiteral("12abc");
    v.FontSize = QStringLiteral("10.7");
    v.MarginBottom = QString();
    v.SearchTimerPeriod = QStringLiteral("abc");
    v.GridHoverTimer = QStringLiteral("2");
    v.TabsShowClose = !Data::TabsShowClose;
    v.Username = QStringLiteral("Clerk");
    v.Password = QStringLiteral("pw");
    v.AutologinChanged = true;
    v.Debug = false;
    v.DebugSQL = true;
    v.DebugLog = false;

    const Globals::OptionsApplied applied = Globals::ApplyOptionValues(v, QStringLiteral("DESK"));
    EXPECT_TRUE(applied.TabsShowCloseChanged);
    EXPECT_FALSE(applied.DebugOn);
    EXPECT_EQ(Data::GridMarginWidth, 12);
    EXPECT_EQ(orvo::FontSize, 10);
    EXPECT_DOUBLE_EQ(orvo::MarginBottom, 0.0);
    EXPECT_EQ(Data::SearchTimerPeriod, 200);
    EXPECT_EQ(Data::GridHoverTimer, 2000);
    EXPECT_EQ(Globals::RememberedLogin({Data::AutoLoginUsername, Data::AutoLoginPassword, Data::AutoLoginValidation}),
              Globals::RememberLogin(QStringLiteral("Clerk"), QStringLiteral("pw"), QStringLiteral("DESK")));
    // Debugging off: no SQL trace; the log flag keeps its value whatever the box says.
    EXPECT_FALSE(Data::DebugInfo);
    EXPECT_FALSE(Data::DebugSQL);
    EXPECT_TRUE(Data::DebugLog);

    // Emptying the name clears the remembered login's name (the file then leaves the section out).
    v.Username.clear();
    v.Debug = true;
    v.DebugLog = false;
    EXPECT_TRUE(Globals::ApplyOptionValues(v, QStringLiteral("DESK")).DebugOn);
    EXPECT_TRUE(Data::AutoLoginUsername.isEmpty());
    EXPECT_TRUE(Data::DebugSQL);
    EXPECT_FALSE(Data::DebugLog);
}

TEST_F(OptionValuesTest, RecommendedColoursKeepTheSearchHitColour)
{
    Globals::GridColourSet mine{1, 2, 3, 4, 5, 6, 7, 8, 0xABCDEF};
    const Globals::GridColourSet light = Globals::RecommendedColours(false, mine);
    const Globals::GridColourSet dark = Globals::RecommendedColours(true, mine);
    EXPECT_EQ(light.Search, 0xABCDEFu);
    EXPECT_EQ(dark.Search, 0xABCDEFu);
    EXPECT_EQ(light.MealBG, light.ActivityBG);  // both white: the light sample shows no separate meal cell
    EXPECT_EQ(dark.MealBG, 0x4A4A4Au);
    // Apart from the light meal background the recommended sets are the initial colours.
    Globals::GridColourSet initial = Globals::GridColours(false);
    initial.MealBG = 0xFFFFFF;
    EXPECT_EQ(Globals::RecommendedColours(false, initial), initial);
    EXPECT_EQ(Globals::RecommendedColours(true, Globals::GridColours(true)), Globals::GridColours(true));
}

TEST_F(OptionValuesTest, PrinterNameIsTheFirstDeviceNameLine)
{
    struct Case {
        QByteArray Setup;
        QString Name;
    };
    const Case cases[] = {
        {"DRIVER=x\r\nDEVICENAME=Office Laser\r\nPORT=1", QStringLiteral("Office Laser")},
        {"devicename=Lower", QStringLiteral("Lower")},                 // any letter case, no CR LF at all
        {"DeviceName=Front=Desk\r\n", QStringLiteral("Front")},        // cut before a further "="
        {" DEVICENAME=Blank\r\nDEVICENAME =B2\r\nDEVICENAME= Spaced \r\n", QStringLiteral(" Spaced ")},
        {"DEVICENAME=First\r\nDEVICENAME=Second", QStringLiteral("First")},
        {"DEVICENAME\r\nDEVICENAME=", QString()},                     // a bare key; then an empty value
        {"", QString()},
        {"DEVICENAME=A\nDEVICENAME=B", QStringLiteral("A\nDEVICENAME")},  // a lone LF splits nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setup.toStdString());
        EXPECT_EQ(Globals::PrinterNameOfSetup(c.Setup), c.Name);
    }
}

}  // namespace
