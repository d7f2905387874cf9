// The options window offscreen: every option global through OK and through
// Cancel, the remembered login stored only after an edit, the dark-mode boxes,
// the whole-number checks (on leaving a field and again by OK), a sample grid
// painted at a known text height, the maintenance buttons, and OK leaving the
// scheduling window alone when none is open.

#include "ui/setup/frmOptions.h"

#include "camplife/Labels.h"
#include "data/App.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/PasswordDigest.h"
#include "data/ProductFolder.h"
#include "orvo/Orvo.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Quitting.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/widgets/ColourChooser.h"
#include "ui/widgets/frmDebug.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <optional>

namespace {

// Every global the window maps, as one comparable value.
struct MappedGlobals {
    // Shown is what Globals::ReadOptionValues returns; the members after it are read straight from
    // the globals. GridMarginWidth and GridColumnWidth are therefore held twice, and a difference
    // in either copy fails the comparison.
    Globals::OptionValues Shown;
    QString AutoLoginPassword, AutoLoginValidation;
    qint64 SearchTimerPeriod, GridHoverTimer, FontSize, GridMarginWidth, GridColumnWidth;
    double Margins[4];

    // The braces fill the members in declaration order, so a new member must take the same place
    // here as in the struct. It also needs its own line in ExpectSameGlobals, or a change to it
    // goes unnoticed.
    static MappedGlobals Now()
    {
        return {Globals::ReadOptionValues(), Data::AutoLoginPassword, Data::AutoLoginValidation,
                Data::SearchTimerPeriod, Data::GridHoverTimer, orvo::FontSize, Data::GridMarginWidth,
                Data::GridColumnWidth, {orvo::MarginTop, orvo::MarginBottom, orvo::MarginLeft, orvo::MarginRight}};
    }
};

// Compares member by member instead of with one equality, so that a failure names the option that
// differs. The checks are EXPECT, not ASSERT, so one difference does not hide the next.
void ExpectSameGlobals(const MappedGlobals& a, const MappedGlobals& b)
{
    const Globals::OptionValues &x = a.Shown, &y = b.Shown;
    EXPECT_EQ(x.GridMarginWidth, y.GridMarginWidth);
    EXPECT_EQ(x.GridColumnWidth, y.GridColumnWidth);
    EXPECT_EQ(x.ShowMeals, y.ShowMeals);
    EXPECT_EQ(x.ShowGroup, y.ShowGroup);
    EXPECT_EQ(x.DarkModeSystem, y.DarkModeSystem);
    EXPECT_EQ(x.DarkMode, y.DarkMode);
    EXPECT_EQ(x.TabsShowClose, y.TabsShowClose);
    EXPECT_EQ(x.RestoreTabs, y.RestoreTabs);
    EXPECT_EQ(x.Light, y.Light);
    EXPECT_EQ(x.Dark, y.Dark);
    EXPECT_EQ(x.FontName, y.FontName);
    EXPECT_EQ(x.LabelFolder, y.LabelFolder);
    EXPECT_EQ(x.Username, y.Username);
    EXPECT_EQ(x.Debug, y.Debug);
    EXPECT_EQ(x.DebugSQL, y.DebugSQL);
    EXPECT_EQ(x.DebugLog, y.DebugLog);
    EXPECT_EQ(a.AutoLoginPassword, b.AutoLoginPassword);
    EXPECT_EQ(a.AutoLoginValidation, b.AutoLoginValidation);
    EXPECT_EQ(a.SearchTimerPeriod, b.SearchTimerPeriod);
    EXPECT_EQ(a.GridHoverTimer, b.GridHoverTimer);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.GridMarginWidth, b.GridMarginWidth);
    EXPECT_EQ(a.GridColumnWidth, b.GridColumnWidth);
    // The index is printed on failure: 0 is the top margin, 1 the bottom, 2 the left and 3 the
    // right, the order in which Now fills the array.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(a.Margins[i], b.Margins[i]) << i;
}

// Each test starts on reset globals and a temporary preferences folder of its own. The colour
// chooser is replaced by a lambda that logs its prompt and start colour and answers with whatever
// the test put in chosen.
class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs. TearDown must
        // therefore cope with a set-up that stopped halfway, which is why it looks for open
        // windows instead of assuming one.
        ASSERT_TRUE(prefs.isValid());
        Globals::SetPreferencesFolderOverride(prefs.path());
        ASSERT_TRUE(QDir(prefs.path()).mkdir(QStringLiteral("Brellwick")));
        Data::ResetGlobals();
        orvo::ResetGlobals();
        Data::MainWindowOpened = true;  // the options file is written from now on
        Data::OptionsInfo = true;        // the first-time note has been seen
        frmOptions::RegisterOpener();
        // The lambda captures the fixture, so TearDown has to install an empty chooser before the
        // fixture is destroyed. Otherwise a later colour pick would call into a dead object.
        ColourChooser::Install([this](const QColor& start, const QString& prompt, QWidget*) {
            prompts << prompt;
            starts << start;
            return chosen;
        });
    }
    // The order matters: the windows and the debug log are closed while the folder override still
    // holds, and the globals are reset last, when no window is left to read or write them. The
    // temporary folder itself goes only after this, with the fixture's members.
    void TearDown() override
    {
        if (frmOptions* w = frmOptions::OpenInstance()) w->cmdCancel_Action();
        if (frmDebug* debug = frmDebug::OpenInstance()) debug->close();
        Globals::CloseDebugLog();
        ColourChooser::Install({});
        frmOptions::SetFolderOpener({});
        Windows::ClearOpeners();
        // Objects released with deleteLater go only when their deletion event is delivered, and no
        // event loop runs between tests. Delivering those events here keeps a closed window from
        // living on into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::SetPreferencesFolderOverride(std::nullopt);
        Data::ResetGlobals();
        orvo::ResetGlobals();
    }
    // Opens through the registered opener, as the program does, then lets the events posted by the
    // opening run. The result is null if no window came up, so callers that go on to use it can
    // assert on that first.
    static frmOptions* Open()
    {
        EXPECT_TRUE(Windows::Open(WindowId::Options));
        QApplication::processEvents();
        return frmOptions::OpenInstance();
    }
    // A file that cannot be opened reads as an empty string, so a check that some text is absent
    // also holds when no file was written. It is read without text translation, so line ends are
    // compared as they stand on disk.
    QString OptionsFile() const
    {
        QFile file(QDir(Globals::ProductFolder()).filePath(QStringLiteral("Options.ini")));
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir prefs;
    // No value stands for a cancelled chooser. The lambda reads it at the moment of the click, so
    // it has to be set before the button is pressed.
    std::optional<QColor> chosen;
    QStringList prompts;
    QList<QColor> starts;
};

TEST_F(OptionsWindow, OpensOnTheGlobalsAndOneWindowAtATime)
{
    // The timer globals hold thousandths of what the fields show: 500 appears as 0.5 and 1000 as
    // 1, with no decimals added.
    Data::SearchTimerPeriod = 500;
    Data::GridHoverTimer = 1000;
    orvo::MarginLeft = 0.75;
    Data::AutoLoginUsername = QStringLiteral("nurse");
    frmOptions* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Open(), w);  // brought to the front, not a second one
    EXPECT_EQ(w->txtSearchTimerPeriod()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(w->txtGridHoverTimer()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtMarginLeft()->text(), QStringLiteral("0.75"));
    // The test never sets the column width, so 95 is the value the reset left behind.
    EXPECT_EQ(w->txtGridColumnWidth()->text(), QStringLiteral("95"));
    EXPECT_EQ(w->Username()->text(), QStringLiteral("nurse"));
    EXPECT_TRUE(w->Password()->text().isEmpty());
    EXPECT_EQ(w->Password()->echoMode(), QLineEdit::Password);
    // Filling in the name while opening must not count as an edit. If it did, a plain OK would
    // store the login anew from an empty password field.
    EXPECT_FALSE(w->AutologinChanged);
    // No sample grid has set the height yet. The sample grid test sees it become 38 once
    // UpdateGrid has painted at text height 15.
    EXPECT_EQ(w->RowHeight, 0);
    EXPECT_EQ(w->tabOptions()->currentIndex(), 0);
    // Colors is the window's working copy of the light set and ColorsD that of the dark set. The
    // colour buttons change these copies, and the globals follow only with OK.
    EXPECT_EQ(w->Colors, Globals::GridColours(false));
    EXPECT_EQ(w->ColorsD, Globals::GridColours(true));
    // One row per screen, the main screen first.
    ASSERT_EQ(w->lstScreens()->topLevelItemCount(), QGuiApplication::screens().size());
    EXPECT_EQ(w->lstScreens()->headerItem()->text(3), QStringLiteral("Width"));
    const QRect main = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->lstScreens()->topLevelItem(0)->text(0), QStringLiteral("0"));
    EXPECT_EQ(w->lstScreens()->topLevelItem(0)->text(3), QString::number(main.width()));
}

TEST_F(OptionsWindow, OkStoresEveryMappedGlobalAndWritesTheFileCancelStoresNone)
{
    // The same edits run twice, first ended by Cancel and then by OK. The globals that must stay
    // put in the first round are thus the ones seen to change in the second.
    auto edit = [this](frmOptions* w) {
        w->txtGridMarginWidth()->setText(QStringLiteral("40"));
        // Leading digits are enough for a whole-number field: 12abc passes the check for 10 to 300
        // and is stored as 12.
        w->txtGridColumnWidth()->setText(QStringLiteral("12abc"));
        w->chShowMeals()->setChecked(true);
        w->chShowGroup()->setChecked(true);
        w->chDarkModeSystem()->setChecked(false);
        w->chDarkMode()->setChecked(true);
        w->chShowTabClose()->setChecked(false);
        w->chRestoreTabs()->setChecked(false);
        w->txtMarginTop()->setText(QStringLiteral("0.75"));
        // An emptied margin is no error; OK stores it as 0.
        w->txtMarginBottom()->setText(QString());
        w->txtMarginLeft()->setText(QStringLiteral("1"));
        w->txtMarginRight()->setText(QStringLiteral("0.3"));
        w->txtFontName()->setText(QStringLiteral("Consolas"));
        w->txtFontSize()->setText(QStringLiteral("11"));
        w->txtLabelFolder()->setText(QStringLiteral("/tmp/labels"));
        w->Username()->setText(QStringLiteral("clerk"));
        w->Password()->setText(QStringLiteral("pw"));
        // Taken literally 0.1 would be 100, but OK stores 200 for the search delay. The 0.25 in
        // the hover field below is kept exactly, as 250.
        w->txtSearchTimerPeriod()->setText(QStringLiteral("0.1"));
        w->txtGridHoverTimer()->setText(QStringLiteral("0.25"));
        w->chDebug()->setChecked(true);
        w->chDebugSQL()->setChecked(true);
        w->chDebugLog()->setChecked(false);
        chosen = QColor(0x12, 0x34, 0x56);
        w->ColourButton(QStringLiteral("cmdSearchColor"))->click();
        chosen = QColor(0x65, 0x43, 0x21);
        w->ColourButton(QStringLiteral("cmdGroupColorD"))->click();
    };

    const MappedGlobals before = MappedGlobals::Now();
    // Other tests in the same process may have left a scheduling window behind. The end of the
    // test therefore compares with this state instead of expecting none.
    const bool mainOpen = frmMain::OpenInstance() != nullptr;
    frmOptions* w = Open();
    edit(w);
    w->cmdCancel()->click();
    // Delivers any deletion the click has posted, so that the next Open starts with the old window
    // gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmOptions::OpenInstance(), nullptr);
    ExpectSameGlobals(MappedGlobals::Now(), before);
    EXPECT_FALSE(OptionsFile().contains(QStringLiteral("Consolas")));

    w = Open();
    EXPECT_EQ(w->txtFontName()->text(), QStringLiteral("Arial"));  // a new window on the globals
    edit(w);
    w->cmdOK()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmOptions::OpenInstance(), nullptr);
    EXPECT_EQ(Data::GridMarginWidth, 40);
    EXPECT_EQ(Data::GridColumnWidth, 12);
    EXPECT_TRUE(Data::ShowMeals);
    EXPECT_TRUE(Data::ShowGroup);
    EXPECT_FALSE(Data::DarkModeSystem);
    EXPECT_TRUE(Data::DarkMode);
    EXPECT_FALSE(Data::TabsShowClose);
    EXPECT_FALSE(Data::RestoreTabs);
    EXPECT_DOUBLE_EQ(orvo::MarginTop, 0.75);
    EXPECT_DOUBLE_EQ(orvo::MarginBottom, 0.0);
    EXPECT_DOUBLE_EQ(orvo::MarginLeft, 1.0);
    EXPECT_DOUBLE_EQ(orvo::MarginRight, 0.3);
    EXPECT_EQ(orvo::FontName, QStringLiteral("Consolas"));
    EXPECT_EQ(orvo::FontSize, 11);
    EXPECT_EQ(LabelsInbox, QStringLiteral("/tmp/labels"));
    // The three stored strings are compared as one with what RememberLogin makes of the same name,
    // password and computer name. The test thus does not depend on how the login looks in storage.
    EXPECT_EQ(Globals::RememberedLogin({Data::AutoLoginUsername, Data::AutoLoginPassword, Data::AutoLoginValidation}),
              Globals::RememberLogin(QStringLiteral("clerk"), QStringLiteral("pw"), Data::ComputerName()));
    EXPECT_EQ(Data::SearchTimerPeriod, 200);
    EXPECT_EQ(Data::GridHoverTimer, 250);
    EXPECT_TRUE(Data::DebugInfo);
    EXPECT_TRUE(Data::DebugSQL);
    EXPECT_FALSE(Data::DebugLog);
    // The colour picked as 0x12, 0x34, 0x56 is stored as 0x123456: red in the highest of the three
    // bytes, then green, then blue.
    EXPECT_EQ(Data::GridColorSearch, 0x123456u);
    EXPECT_EQ(Data::GridColorGroupD, 0x654321u);
    // Only one member changes in each expected set and the rest keep their earlier values. A
    // button that wrote to the wrong colour or to the other appearance would fail the two
    // comparisons.
    Globals::GridColourSet light = before.Shown.Light, dark = before.Shown.Dark;
    light.Search = 0x123456;
    dark.Group = 0x654321;
    EXPECT_EQ(Globals::GridColours(false), light);
    EXPECT_EQ(Globals::GridColours(true), dark);
    // Debugging on: the trace window shows and debug.log is open in the product folder.
    ASSERT_NE(frmDebug::OpenInstance(), nullptr);
    EXPECT_TRUE(frmDebug::OpenInstance()->isVisible());
    // The file is there although the edits unticked chDebugLog, so its presence does not depend on
    // that box being ticked.
    EXPECT_TRUE(QFile::exists(QDir(Globals::ProductFolder()).filePath(QStringLiteral("debug.log"))));
    // Written at once.
    const QString file = OptionsFile();
    // An option line is the name, a tab, the value and a line feed. The value written is the
    // stored 12, not the typed 12abc.
    EXPECT_TRUE(file.contains(QStringLiteral("GridColumnWidth\t12\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("FontName\tConsolas\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("[Autologin]")));
    // OK made no scheduling window to adjust.
    EXPECT_EQ(frmMain::OpenInstance() != nullptr, mainOpen);

    // Unticking debugging: no SQL trace, the log flag kept, the trace window hidden.
    Data::DebugLog = true;
    // DebugInfo is still on from the round before, so the box opens ticked and unticking it is a
    // real change. DebugLog had to be set by hand above because that round left it off, and a kept
    // flag can only be seen when it is on.
    w = Open();
    w->chDebug()->setChecked(false);
    EXPECT_FALSE(w->chDebugLog()->isEnabled());
    EXPECT_TRUE(w->chDebugLog()->isChecked());
    w->cmdOK_Action();
    EXPECT_FALSE(Data::DebugSQL);
    EXPECT_TRUE(Data::DebugLog);
    EXPECT_FALSE(frmDebug::OpenInstance() && frmDebug::OpenInstance()->isVisible());
}

TEST_F(OptionsWindow, RememberedLoginIsStoredOnlyAfterAnEditOfEitherField)
{
    // Any rewriting by OK would put the output of RememberLogin in place of these plain words.
    // Finding them unchanged shows that OK left the stored login alone.
    Data::AutoLoginUsername = QStringLiteral("nurse");
    Data::AutoLoginPassword = QStringLiteral("kept");
    Data::AutoLoginValidation = QStringLiteral("kept too");

    frmOptions* w = Open();
    EXPECT_FALSE(w->AutologinChanged);
    w->txtFontName()->setText(QStringLiteral("Other"));  // another field leaves it alone
    EXPECT_FALSE(w->AutologinChanged);
    w->cmdOK_Action();
    EXPECT_EQ(Data::AutoLoginPassword, QStringLiteral("kept"));
    EXPECT_EQ(Data::AutoLoginValidation, QStringLiteral("kept too"));

    // Typed and taken back again: still an edit.
    w = Open();
    // Setting the text from code raises textChanged but not textEdited, and it still marks the
    // login as changed. The mark is not taken back by comparing contents: the field ends as empty
    // as it was at opening.
    w->Password()->setText(QStringLiteral("x"));
    w->Password()->clear();
    EXPECT_TRUE(w->AutologinChanged);
    w->cmdOK_Action();
    // An edit of one field stores both as they stand. The untouched name is kept, and the old
    // password gives way to an empty one.
    EXPECT_EQ(Globals::RememberedLogin({Data::AutoLoginUsername, Data::AutoLoginPassword, Data::AutoLoginValidation}),
              Globals::RememberLogin(QStringLiteral("nurse"), QString(), Data::ComputerName()));

    // Emptying the name clears the remembered login: the file has no such section.
    w = Open();
    w->Username()->clear();
    w->cmdOK_Action();
    EXPECT_TRUE(Data::AutoLoginUsername.isEmpty());
    EXPECT_FALSE(OptionsFile().contains(QStringLiteral("[Autologin]")));
}

TEST_F(OptionsWindow, SystemDarkModeUnticksAndDisablesDarkMode)
{
    Data::DarkModeSystem = true;
    Data::DarkMode = true;
    frmOptions* w = Open();
    // Filled in order: the system box's rule ran before Dark Mode took its value.
    EXPECT_TRUE(w->chDarkModeSystem()->isChecked());
    EXPECT_FALSE(w->chDarkMode()->isEnabled());
    EXPECT_TRUE(w->chDarkMode()->isChecked());

    // The rule acts when the system box is ticked. The first click unticks it, which enables Dark
    // Mode and leaves its tick alone; the second ticks it again, which disables Dark Mode and
    // clears the tick.
    w->chDarkModeSystem()->click();
    EXPECT_TRUE(w->chDarkMode()->isEnabled());
    EXPECT_TRUE(w->chDarkMode()->isChecked());
    w->chDarkModeSystem()->click();
    EXPECT_FALSE(w->chDarkMode()->isEnabled());
    EXPECT_FALSE(w->chDarkMode()->isChecked());
    // The window has to go before the globals are changed: with one still open, Open would bring
    // it to the front with its old boxes.
    w->cmdCancel_Action();

    Data::DarkModeSystem = false;
    Data::DarkMode = false;
    w = Open();
    EXPECT_TRUE(w->chDarkMode()->isEnabled());
}

TEST_F(OptionsWindow, WholeNumberFieldsAreCheckedWhenLeftAndAgainByOk)
{
    ScopedPrompter prompter;
    frmOptions* w = Open();
    // Sending the event straight to the field runs its leaving check without moving the real
    // focus, so this test does not need an active window.
    auto leave = [](QLineEdit* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    };
    w->txtGridColumnWidth()->setText(QStringLiteral("12abc"));
    leave(w->txtGridColumnWidth());  // passes silently
    // A fraction is refused although other trailing text is not: 12abc counts as 12, while 12.5 is
    // an error and not a 12.
    w->txtGridColumnWidth()->setText(QStringLiteral("12.5"));
    prompter->Expect(QStringLiteral("Grid Column Width must be a whole number between 10 and 300"), 1, kIconStop);
    leave(w->txtGridColumnWidth());
    EXPECT_EQ(w->txtGridColumnWidth()->text(), QStringLiteral("12.5"));  // the text stays
    // Focus passing to a message box or another window is no leaving.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w->txtGridColumnWidth(), &away);
    w->txtMarginTop()->setText(QStringLiteral("abc"));
    leave(w->txtMarginTop());  // no check for the margins

    // OK (Return without leaving the field) checks the three again: the first
    // failure only, and nothing is stored.
    w->txtGridColumnWidth()->setText(QStringLiteral("95"));
    // Two fields are wrong now, the empty font size and a margin width of 500 against a limit of
    // 150. The margin width is checked first, so only its message comes; the font size has its
    // turn once the margin width is 50.
    w->txtFontSize()->setText(QString());
    w->txtGridMarginWidth()->setText(QStringLiteral("500"));
    prompter->Expect(QStringLiteral("Grid Margin Width must be a whole number between 10 and 150"));
    w->cmdOK_Action();
    EXPECT_EQ(frmOptions::OpenInstance(), w);
    EXPECT_EQ(Data::GridMarginWidth, 35);
    w->txtGridMarginWidth()->setText(QStringLiteral("50"));
    prompter->Expect(QStringLiteral("Font Size must be a whole number between 8 and 36"));
    w->cmdOK_Action();
    EXPECT_EQ(w->tabOptions()->currentIndex(), 2);  // the field's panel is shown
    // The margin width of 50 was valid this time, yet the global stays at 35. All the checks run
    // before anything is stored, so one bad field holds back the good ones.
    EXPECT_EQ(Data::GridMarginWidth, 35);
    // Still in the field when Return runs OK, 10.7 is refused too, not cut to 10.
    w->txtFontSize()->setText(QStringLiteral("10.7"));
    prompter->Expect(QStringLiteral("Font Size must be a whole number between 8 and 36"));
    w->cmdOK_Action();
    EXPECT_EQ(orvo::FontSize, 10);
    EXPECT_EQ(Data::GridMarginWidth, 35);
    w->txtFontSize()->setText(QStringLiteral("11"));
    w->cmdOK_Action();
    EXPECT_EQ(frmOptions::OpenInstance(), nullptr);
    EXPECT_EQ(orvo::FontSize, 11);
    EXPECT_EQ(Data::GridMarginWidth, 50);
}

TEST_F(OptionsWindow, TwoInvalidFieldsTellOneMessageNotAnEndlessExchange)
{
    ScopedPrompter prompter;
    frmOptions* w = Open();
    w->activateWindow();
    QApplication::processEvents();
    // The focus moves between the fields only in the active window.
    ASSERT_EQ(QApplication::activeWindow(), w);
    w->txtGridMarginWidth()->setText(QStringLiteral("1"));
    w->txtGridColumnWidth()->setText(QStringLiteral("1"));
    w->txtGridMarginWidth()->setFocus(Qt::OtherFocusReason);
    // The message has to be scripted before the focus moves, because the check runs inside the
    // setFocus call.
    prompter->Expect(QStringLiteral("Grid Margin Width must be a whole number between 10 and 150"));
    w->txtGridColumnWidth()->setFocus(Qt::TabFocusReason);  // leaving the first for the second
    // The focus is back in the first field. Returning it takes the focus from the second field,
    // which is wrong too; if that counted as leaving, its message would send the focus back again
    // and so on without end.
    EXPECT_EQ(QApplication::focusWidget(), w->txtGridMarginWidth());
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

TEST_F(OptionsWindow, SampleGridAtTextHeight15)
{
    frmOptions* w = Open();
    // The nine colours all differ, so a pixel tells which member painted it.
    w->Colors = {0x000000, 0x555555, 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0xCCCCCC, 0xFF8800};
    w->ColorsD = w->Colors;
    // The lines are white in the dark appearance, so the background must be something else for the
    // checks below to tell the two apart.
    w->ColorsD.ActivityBG = 0x000000;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Magenta is in neither colour set, so a pixel the painting missed cannot pass for
        // background. The size makes (171, 125) the last pixel, the corner checked below.
        QImage image(172, 126, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter g(&image);
            // The text height is passed in instead of being measured, so the positions below do
            // not vary with the fonts of the machine.
            w->UpdateGrid(g, dark, 15);
        }
        // A text height of 15 gives rows of 38, the step between the horizontal lines at 5, 43, 81
        // and 119.
        EXPECT_EQ(w->RowHeight, 38);
        const QRgb line = dark ? 0xFFFFFFFF : 0xFF000000;
        const QRgb background = dark ? 0xFF000000 : 0xFFFFFFFF;
        auto at = [&](int x, int y) { return image.pixel(x, y); };
        // Lines: horizontals at 5, 43, 81, 119; verticals end at 124.
        for (int y : {5, 43, 81, 119}) EXPECT_EQ(at(2, y), line) << y;
        EXPECT_EQ(at(2, 6), background);
        // The vertical line runs 5 pixels past the last horizontal one, from 119 to 124, and stops
        // there.
        EXPECT_EQ(at(10, 124), line);
        EXPECT_EQ(at(10, 125), background);
        EXPECT_EQ(at(171, 125), background);  // the whole canvas takes the activity background
        // Fills: meal (86, 44, 74, 37), search hit (11, 82, 74, 37).
        EXPECT_EQ(at(86, 44), 0xFFCCCCCCu);
        // The far corner of the meal fill: 86 + 74 - 1 = 159 and 44 + 37 - 1 = 80. The fill is one
        // pixel lower than the row of 38, which leaves the lines at 43 and 81 uncovered.
        EXPECT_EQ(at(159, 80), 0xFFCCCCCCu);
        EXPECT_EQ(at(85, 60), line);
        EXPECT_EQ(at(11, 82), 0xFFFF8800u);
        EXPECT_EQ(at(84, 118), 0xFFFF8800u);
        // The connector disc straddles the line between rows 1 and 2.
        EXPECT_EQ(at(47, 40), 0xFFFFFF00u);
        EXPECT_EQ(at(60, 46), 0xFFFFFF00u);
        EXPECT_EQ(at(33, 38), background);  // outside the disc
        // Group marks at fixed places: the stack's first square, the padlock's body.
        EXPECT_EQ(at(143, 12), 0xFF00FF00u);
        EXPECT_EQ(at(147, 16), background);  // inside the first square, left of the second
        EXPECT_EQ(at(151, 38), 0xFF00FF00u);
    }
}

TEST_F(OptionsWindow, ColourButtonsPickWorkingColoursAndResetKeepsSearchHit)
{
    frmOptions* w = Open();
    const Globals::GridColourSet light = w->Colors;
    chosen.reset();  // cancelled: nothing changes
    w->ColourButton(QStringLiteral("cmdNormalColor"))->click();
    EXPECT_EQ(w->Colors, light);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.at(0), QStringLiteral("Select color for normal events"));
    // The chooser starts on the colour the button stands for, here the black of normal events.
    EXPECT_EQ(starts.at(0), QColor(Qt::black));
    chosen = QColor(0xAB, 0xCD, 0xEF);
    // A button whose name ends in D changes the dark set, yet its prompt does not mention the
    // appearance.
    w->ColourButton(QStringLiteral("cmdMealBGColorD"))->click();
    EXPECT_EQ(w->ColorsD.MealBG, 0xABCDEFu);
    EXPECT_EQ(prompts.at(1), QStringLiteral("Select background color for meal"));

    w->Colors.Search = 0x111111;
    w->Colors.Normal = 0x222222;
    // This copy holds the meal background picked a moment ago. A reset that reached both sets
    // would wipe it and fail the comparison below.
    const Globals::GridColourSet dark = w->ColorsD;
    w->Control<QPushButton>(QStringLiteral("cmdResetColors"))->click();
    EXPECT_EQ(w->Colors.Search, 0x111111u);
    EXPECT_EQ(w->Colors.Normal, 0x000000u);
    EXPECT_EQ(w->Colors.MealBG, 0xFFFFFFu);
    EXPECT_EQ(w->ColorsD, dark);  // the other appearance untouched
    EXPECT_FALSE(w->Grid_MouseDown(20, 20));
}

TEST_F(OptionsWindow, MaintenanceButtonsActAtOnce)
{
    QStringList opened;
    // Records the folder instead of opening it on the desktop of whoever runs the tests.
    frmOptions::SetFolderOpener([&opened](const QString& folder) { opened << folder; });
    Data::ScreenGeometries[3].SetName(QStringLiteral("frmPeriod"));
    Data::ScreenGeometries[3].Width = 640;
    frmOptions* w = Open();
    w->cmdResetGeometry()->click();
    for (const Data::ScreenGeometry& entry : Data::ScreenGeometries) EXPECT_TRUE(entry.WindowName.isEmpty());
    // The reset empties the window names and leaves the numbers, so entry 3 still has its width.
    // It acts at the click, with no OK needed.
    EXPECT_EQ(Data::ScreenGeometries[3].Width, 640);

    w->cmdPrefFolder()->click();
    ASSERT_EQ(opened.size(), 1);
    // Compared as directories, not as strings, so that a different spelling of the same path does
    // not fail the test.
    EXPECT_EQ(QDir(opened.at(0)), QDir(Globals::ProductFolder()));
    ASSERT_TRUE(QDir(Globals::ProductFolder()).removeRecursively());
    w->cmdPrefFolder()->click();  // no folder: nothing, silently
    EXPECT_EQ(opened.size(), 1);

    // The first-time note comes back at the next opening, once; Cancel keeps the reset.
    ScopedPrompter prompter;
    w->cmdResetFirstTimeMsg()->click();
    w->cmdCancel_Action();
    EXPECT_FALSE(Data::OptionsInfo);
    // Scripted before Open because the note comes up during the opening. Showing it sets
    // OptionsInfo again, so the opening after this one has no message scripted.
    prompter->Expect(QStringLiteral("Notes regarding Options:"), 1, kIconCaution);
    w = Open();
    QApplication::processEvents();
    EXPECT_TRUE(Data::OptionsInfo);
    w->cmdCancel_Action();
    w = Open();
    QApplication::processEvents();

    // The name is the text after DEVICENAME= on its own line; the other entries are passed over,
    // and the last line needs no line end.
    EXPECT_EQ(frmOptions::GetPrinterName("A=1\r\nDEVICENAME=Desk"), QStringLiteral("Desk"));
}

// With a scheduling window open, OK gives its hover timer the new delay.
class OptionsWindowOverMain : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the options window lives
        // entirely within its lifetime.
        DatabaseTest::SetUp();
        ASSERT_TRUE(prefs.isValid());
        Globals::SetPreferencesFolderOverride(prefs.path());
        Data::OptionsInfo = true;
        frmOptions::RegisterOpener();
    }
    void TearDown() override
    {
        if (frmOptions* w = frmOptions::OpenInstance()) w->cmdCancel_Action();
        Windows::ClearOpeners();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::SetPreferencesFolderOverride(std::nullopt);
        DatabaseTest::TearDown();
    }
    QTemporaryDir prefs;
};

TEST_F(OptionsWindowOverMain, OkSetsTheOpenSchedulingWindowsHoverDelay)
{
    frmMain* main = frmMain::Instance();
    ASSERT_TRUE(Windows::Open(WindowId::Options));
    frmOptions* w = frmOptions::OpenInstance();
    ASSERT_NE(w, nullptr);
    w->txtGridHoverTimer()->setText(QStringLiteral("0.3"));
    // Flips whatever the current setting is, so OK has a changed tab option to deal with while the
    // scheduling window is open.
    w->chShowTabClose()->setChecked(!Data::TabsShowClose);
    w->cmdOK_Action();
    EXPECT_EQ(Data::GridHoverTimer, 300);
    EXPECT_EQ(main->timGrid->interval(), 300);
    EXPECT_EQ(frmMain::OpenInstance(), main);
}

TEST_F(OptionsWindowOverMain, DatabaseConnectionsLogsTheUserOutBeforeTheConnectionAndAsksTheLogin)
{
    // The connection list and its index belong to the application object, which outlives the test.
    // They are saved here and put back at the end, after entry 1 has served as the test database.
    const auto connections = App().DatabaseConnection;
    const qint64 index = App().DatabaseConnectionIndex;
    App().DatabaseConnection[1] = TestDB::Entry().Encode();
    App().DatabaseConnectionIndex = 1;
    Data::CurrentUserID = 7;
    Data::AdminPriv = true;
    ASSERT_TRUE(Windows::Open(WindowId::Options));
    {
        // Logged in: the switch of Select Schedule. The user is logged out
        // before the connection window, and the login is asked afterwards.
        QStringList shown;
        // The script runs in place of the modal window and notes the user at that moment. An entry
        // of "connect as 0" instead of 7 proves that the logout came before the connection window.
        frmDBConnect::SetModalScript([&shown](frmDBConnect& c) {
            shown << QStringLiteral("connect as %1").arg(Data::CurrentUserID);
            c.cmdCancel_Action();
        });
        frmLogin::SetModalScript([&shown](frmLogin&) { shown << QStringLiteral("login"); });
        frmOptions::OpenInstance()->cmdDatabase()->click();
        // Both scripts hold a reference to the list of this block, so they must be removed before
        // it ends.
        frmDBConnect::SetModalScript({});
        frmLogin::SetModalScript({});
        EXPECT_EQ(shown, (QStringList{QStringLiteral("connect as 0"), QStringLiteral("login")}));
        EXPECT_EQ(Data::CurrentUserID, 0);
        EXPECT_FALSE(Data::AdminPriv);
        // The login was left without a user here too, yet nothing asks to quit. Only the round
        // below, which starts with nobody logged in, does.
        EXPECT_FALSE(Startup::QuitRequested());
        ASSERT_NE(frmOptions::OpenInstance(), nullptr);  // the options stay open through the switch
    }

    // Nobody logged in: the connection window, then the login; nobody logging in asks to quit.
    Data::CurrentUserID = 0;
    QStringList shown;
    frmDBConnect::SetModalScript([&shown](frmDBConnect& c) {
        shown << QStringLiteral("connect");
        c.cmdCancel_Action();
    });
    frmLogin::SetModalScript([&shown](frmLogin&) { shown << QStringLiteral("login"); });
    frmOptions::OpenInstance()->cmdDatabase()->click();
    frmDBConnect::SetModalScript({});
    frmLogin::SetModalScript({});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("connect"), QStringLiteral("login")}));
    EXPECT_TRUE(Startup::QuitRequested());
    // The request is kept outside the fixture, so it is dropped here before it can reach a later
    // test.
    Startup::ForgetQuitRequest();
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_NE(frmOptions::OpenInstance(), nullptr);  // the command leaves the window open
    App().DatabaseConnection = connections;
    App().DatabaseConnectionIndex = index;
}

}  // namespace
