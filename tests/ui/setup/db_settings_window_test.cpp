// The database settings window, scripted: its controls in the order they are
// made, a settings value shown and read back, the weekday labels, the number
// checks on leaving a field, the new identity, the colour swatch, the default
// person, the date pickers, the length limits and the Slack token's secrecy.

#include "ui/setup/frmDB.h"

#include "controls/CaptionFaults.h"

#include "data/Data.h"
#include "data/DebugLog.h"
#include "setup/DatabaseSettingsStore.h"
#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"
#include "ui/controls/Canvas.h"
#include "ui/dialogs/DatePicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace EventsFixture;
using DbSettings::DatabaseSettings;
using DbSettings::MissingParamText;

// A settings value as a camp database holds it.
DatabaseSettings Typical()
{
    DatabaseSettings s;
    s.CampName = QStringLiteral("Camp Brellwick");
    s.DatabaseTitle = QStringLiteral("Summer 2024");
    s.LoginBanner = QStringLiteral("Welcome \"back\" to O'Neill's");
    s.DBID = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    s.dbColor = 0x336699;
    s.OpenDate = QStringLiteral("2024-06-30");
    s.MaxWeek = QStringLiteral("8");
    s.PublishDateBegin = QStringLiteral("2024-07-01");
    s.PublishDateEnd = QStringLiteral("2024-07-14");
    s.SignupDateBegin = QStringLiteral("2024-07-02");
    s.SignupDateEnd = QStringLiteral("2024-07-20");
    s.SignupShowInfo = QStringLiteral("0");
    s.UnitWord = QStringLiteral("Unit");
    s.UnitWordPlural = QStringLiteral("Units");
    s.BunkWord = QStringLiteral("Cabin");
    s.BunkWordPlural = QStringLiteral("Cabins");
    s.CALWord = QStringLiteral("CAL");
    s.CAL2Word = QStringLiteral("Specialist");
    s.CITWord = QStringLiteral("CIT");
    s.CAWord = QStringLiteral("CA");
    s.StktLevel1Word = QStringLiteral("Lead");
    s.StktLevel1Indicator = QStringLiteral("*");
    s.StktLevel2Word = QStringLiteral("Assist");
    s.StktLevel2Indicator = QStringLiteral("+");
    s.StktLevel3Word = QStringLiteral("Observe");
    s.StktLevel3Indicator = QStringLiteral("-");
    s.StktFlaggedWord = QStringLiteral("Flagged");
    s.DayOffActLocID = QStringLiteral("0");
    s.NitOffActLocID = QStringLiteral("0");
    s.DayOffPeriodID = QStringLiteral("0");
    s.DayOffEndPeriodID = QStringLiteral("0");
    s.NitOffPeriodID = QStringLiteral("0");
    s.TimeOffBegins = QStringLiteral("2024-07-03");
    s.TimeOffEnds = QStringLiteral("2024-08-20");
    s.MaxSkillLevel = QStringLiteral("99");
    s.SkillSources = QStringLiteral("Red Cross,ACA");
    s.DefaultStaff = QStringLiteral("0");
    s.StaffConfidential = QStringLiteral("0");
    s.BunksLocked = QStringLiteral("1");
    s.FreePeriods = QStringLiteral("2");
    s.MedPrepWarning = QStringLiteral("Medications have already been prepared, contact Health Center if you make changes!");
    s.MealPrepWarning = QStringLiteral("Special Meals have already been prepared, contact kitchen if you make changes!");
    s.AllowEmailLogin = QStringLiteral("1");
    s.AlternateButton1Label = QStringLiteral("Menu");
    s.AltermateButton1URL = QStringLiteral("https://example.org/menu");
    s.CamperScheduleParameters = QStringLiteral("2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-20");
    s.SlackAuthToken = QStringLiteral("xoxb-0000-SECRET");
    s.SlackBunkMsg = QStringLiteral("Cabin ? has a new schedule");
    s.SlackStaffMsg = QStringLiteral("You have a new schedule");
    return s;
}

class DbSettingsWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();  // Sunday 30 June 2024
        LogIn();
        Data::BunkWord = QStringLiteral("Cabin");
        rest_ = Period(QStringLiteral("Rest"), 1, {{QStringLiteral("PeriodID"), 12}});
        evening_ = Period(QStringLiteral("Evening"), 2);
        const qint64 act = Act(QStringLiteral("Swim"));
        lake_ = ActLoc(act, QStringLiteral("Lake"), {{QStringLiteral("ActLocID"), 12}});
        pool_ = ActLoc(act, QStringLiteral("Pool"));
        window_ = frmDB::Instance();
        window_->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Events::SetDatePicker(nullptr);
        if (window_) delete window_.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    frmDB& W() { return *window_; }
    QLineEdit* Field(const char* name, int index = -1) { return W().Control<QLineEdit>(QLatin1String(name), index); }
    static void Leave(QWidget* field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static void Type(QWidget* control, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control, &press);
        }
    }

    QPointer<frmDB> window_;
    qint64 rest_ = 0, evening_ = 0, lake_ = 0, pool_ = 0;
};

// ---------------------------------------------------------------- the design

TEST(DbSettingsDesign, MakesItsControlsInOrderOnTheirPanelsWithTheChoiceFieldsAsOneSet)
{
    // Runs of the order of creation: the panel (0 = the window) and its controls.
    const std::vector<std::pair<int, QStringList>> runs{
        {0, {"cmdOK", "cmdCancel", "tabDB"}},
        {1, {"StaticText1", "txtCampName", "StaticText2", "txtDatabaseTitle", "StaticText5", "txtLoginBanner"}},
        {2, {"StaticText6", "txtOpenDate", "txtOpenDay", "StaticText7", "txtMaxWeek"}},
        {3, {"StaticText8", "StaticText9", "txtUnitWord", "StaticText10", "txtBunkWord", "StaticText11", "txtCAL1Word",
             "StaticText12", "txtCITWord", "StaticText13", "txtCAWord", "StaticText14", "txtStktFlaggedWord"}},
        {5, {"StaticText17", "txtMaxSkillLevel", "StaticText18", "txtSkillSources"}},
        {6, {"chStaffConfidential", "chBunksLocked"}},
        {1, {"StaticText20", "txtDBID", "StaticText21", "cmdResetDBID"}},
        {4, {"cbxDayOffActLoc", "StaticText22", "StaticText23", "cbxNitOffActLoc", "cbxDayOffPeriod", "StaticText24",
             "StaticText25", "cbxNitOffPeriod", "StaticText26", "StaticText27"}},
        {6, {"cmdSelectDefault", "cmdDelDefault", "txtDefaultName", "lblDefault"}},
        {4, {"chDayContinues", "cbxDayOffEndPeriod", "txtTimeOffBeginsDay", "txtTimeOffBegins", "txtTimeOffEnds",
             "txtTimeOffEndsDay", "StaticText29", "StaticText28"}},
        {3, {"txtCAL2Word", "StaticText30", "txtLevel1", "StaticText15", "txtLevel1Ind", "StaticText31", "txtLevel2Ind",
             "StaticText32", "txtLevel2", "StaticText16", "StaticText33", "txtLevel3", "StaticText34", "txtLevel3Ind"}},
        {2, {"StaticText71", "StaticText711"}},
        {8, {"StaticText19", "txtMedPrep", "Label1", "txtMealPrep"}},
        {9, {"Label2", "Label3", "txtAltButton1Label", "txtAltButton1URL", "Label4", "chAllowEmailLogin"}},
        {1, {"imgSmile", "Label01"}},
        {6, {"Label5", "txtFreePeriods"}},
        {2, {"Label02"}},
        {3, {"txtUnitWordPlural", "txtBunkWordPlural"}},
        {2, {"cmdGetOpenDate"}},
        {7, {"Label6", "txtCSBaseScore", "txtCSPreviousTrip", "Label8", "Label7", "txtCSPermission", "Label9",
             "txtCSAgeFactor", "Label10", "txtCSNoShow", "Label11", "Label12", "txtCSChoice", "Label13", "Label14",
             "Label15", "Label16", "Label17", "Label18", "Label19", "Label20", "txtCSFirstChoices", "Label21"}},
        {2, {"txtSignupBegin", "cmdGetSignupBegin", "txtSignupBeginDay", "txtSignupEnd", "cmdGetSignupEnd",
             "txtSignupEndDay", "txtPubBegin", "cmdGetPubBegin", "txtPubBeginDay", "txtPubEnd", "cmdGetPubEnd",
             "txtPubEndDay", "Label001", "chSignupDiag"}},
        {4, {"cmdGettimeOffBegins", "cmdGettimeOffEnds"}},
        {10, {"Label22", "txtSlackAuthToken", "Label23", "Label24", "txtSlackBunkMsg", "lblSlackBunkMsg", "Label26",
              "txtSlackStaffMsg", "Label27"}},
        {7, {"txtCSPreviousCutoff"}},
        {0, {"cmdApply"}},
    };
    QStringList pages;
    QStringList made;
    std::map<QString, int> panelOf;
    for (const ControlDesign& row : frmDB::DesignTable().Controls) {
        if (row.Kind == ControlKind::Page) {
            pages << row.Name;
            continue;
        }
        if (row.SetIndex > 1) continue;  // the set counts once
        made << row.Name;
        panelOf[row.Name] = row.Container.isEmpty() || row.Container == QLatin1String("tabDB")
                                ? 0
                                : static_cast<int>(pages.indexOf(row.Container)) + 1;
    }
    QStringList expected;
    for (const auto& [panel, names] : runs) {
        expected << names;
        for (const QString& name : names) EXPECT_EQ(panelOf[name], panel) << name.toStdString();
    }
    EXPECT_EQ(made.size(), 143);
    EXPECT_EQ(made, expected);

    frmDB* w = frmDB::Instance();
    const QStringList captions{"Camp",          "Dates",        "Terminology", "Time Off", "Skills", "Staff / Bunks",
                               "Camper Scheduling", "Warning Messages", "Mobile", "Slack"};
    ASSERT_EQ(w->tabDB()->count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->tabDB()->tabText(i), captions[i]);
    EXPECT_EQ(w->tabDB()->currentIndex(), 0);
    // The choice fields: one set, elements 1 to 9, in a grid of three columns.
    std::vector<QWidget*> choices;
    for (int i = 1; i <= 9; ++i) {
        auto* field = w->Control<QLineEdit>(QStringLiteral("txtCSChoice"), i);
        ASSERT_NE(field, nullptr) << i;
        EXPECT_EQ(field->property("index").toInt(), i);
        choices.push_back(field);
    }
    EXPECT_EQ(w->Control(QStringLiteral("txtCSChoice"), 0), nullptr);
    EXPECT_EQ(w->ControlSet(QStringLiteral("txtCSChoice")).size(), 9);
    // The frame: OK and Apply off until loaded, no default or cancel button, the
    // focus from the panel to OK, Cancel, then Apply.
    EXPECT_FALSE(w->cmdOK()->isEnabled());
    EXPECT_FALSE(w->cmdApply()->isEnabled());
    EXPECT_TRUE(w->cmdCancel()->isEnabled());
    for (QPushButton* button : w->findChildren<QPushButton*>()) EXPECT_FALSE(button->isDefault());
    const std::vector<QWidget*> frame{w->tabDB(), w->cmdOK(), w->cmdCancel(), w->cmdApply()};
    std::vector<QWidget*> visited;
    for (QWidget* next = w->tabDB(); visited.size() < frame.size(); next = next->nextInFocusChain())
        if (std::find(frame.begin(), frame.end(), next) != frame.end()) visited.push_back(next);
    EXPECT_EQ(visited, frame);
    EXPECT_EQ(w->minimumSize(), QSize(457, 423));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->cmdSelectDefault()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->cmdDelDefault()->focusPolicy(), Qt::NoFocus);
    delete w;
}

// ---------------------------------------------------------------- filling and reading

TEST_F(DbSettingsWindow, ValuesShownAndReadBackComeBackUnchangedAndFillingRunsNoHandler)
{
    int listSignals = 0;
    for (QComboBox* list : W().findChildren<QComboBox*>())
        QObject::connect(list, &QComboBox::currentIndexChanged, &W(), [&listSignals] { ++listSignals; });

    struct Case {
        const char* What;
        std::function<void(DatabaseSettings&)> Change;
    };
    const std::vector<Case> cases{
        {"a typical database", [](DatabaseSettings&) {}},
        {"parameters without rows",
         [](DatabaseSettings& s) {
             for (const DbSettings::SettingsParam& p : DbSettings::SettingsParams()) {
                 if (p.Form == DbSettings::ParamForm::Text || p.Form == DbSettings::ParamForm::Flag ||
                     p.Form == DbSettings::ParamForm::RecordId)
                     s.*p.Member = MissingParamText(QLatin1String(p.Name));
             }
         }},
        {"flags 2, -1 and X",
         [](DatabaseSettings& s) {
             s.StaffConfidential = QStringLiteral("2");
             s.BunksLocked = QStringLiteral("-1");
             s.AllowEmailLogin = QStringLiteral("X");
             s.SignupShowInfo = QStringLiteral("X");
         }},
        {"ids 12.9 and one no list holds",
         [](DatabaseSettings& s) {
             s.DayOffActLocID = QStringLiteral("12.9");
             s.NitOffActLocID = QStringLiteral("999");
             s.DayOffPeriodID = QStringLiteral("12");
             s.DayOffEndPeriodID = QStringLiteral("999");
             s.NitOffPeriodID = QStringLiteral("-3");
             s.DefaultStaff = QStringLiteral("4242");
         }},
        {"a version-3 weight list", [](DatabaseSettings& s) { s.CamperScheduleParameters = QStringLiteral("3,1,2,3"); }},
        {"a version-1 weight list and a short one",
         [](DatabaseSettings& s) {
             s.CamperScheduleParameters = QStringLiteral("1,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-06-01");
             s.MedPrepWarning = QStringLiteral("line one\nline two");
         }},
        {"a short weight list", [](DatabaseSettings& s) { s.CamperScheduleParameters = QStringLiteral("2,50,35"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DatabaseSettings settings = Typical();
        c.Change(settings);
        W().Fill(settings);
        EXPECT_EQ(W().Read(), settings);
        EXPECT_EQ(W().HandlerRuns(), 0);
        EXPECT_EQ(listSignals, 0);
    }

    // What the odd values show.
    DatabaseSettings odd = Typical();
    odd.StaffConfidential = QStringLiteral("2");
    odd.BunksLocked = QStringLiteral("-1");
    odd.AllowEmailLogin = QStringLiteral("X");
    odd.SignupShowInfo = QStringLiteral("X");
    odd.DayOffActLocID = QStringLiteral("12.9");
    odd.NitOffActLocID = QStringLiteral("999");
    odd.DayOffEndPeriodID = QStringLiteral("999");
    odd.CamperScheduleParameters = QStringLiteral("3,1,2,3");
    odd.CampName = MissingParamText(QStringLiteral("CampName"));
    W().Fill(odd);
    EXPECT_TRUE(W().chStaffConfidential()->isChecked());
    EXPECT_TRUE(W().chBunksLocked()->isChecked());
    EXPECT_FALSE(W().chAllowEmailLogin()->isChecked());
    EXPECT_TRUE(W().chSignupDiag()->isChecked());
    EXPECT_EQ(W().cbxDayOffActLoc()->currentData().toLongLong(), lake_);
    EXPECT_EQ(W().cbxDayOffActLoc()->count(), 2);
    EXPECT_EQ(W().cbxNitOffActLoc()->currentIndex(), -1);
    EXPECT_TRUE(W().chDayContinues()->isChecked());
    EXPECT_EQ(W().cbxDayOffEndPeriod()->currentIndex(), -1);
    EXPECT_EQ(W().txtCampName()->text(), QStringLiteral("ERROR: Database parameter 'CampName' not found"));
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Field("txtCSChoice", i)->text().isEmpty()) << i;
    EXPECT_TRUE(Field("txtCSBaseScore")->text().isEmpty());
    EXPECT_EQ(Field("txtCSPreviousCutoff")->text(), QStringLiteral("6/30/2024"));
    EXPECT_EQ(W().chBunksLocked()->text(), QStringLiteral("Cabin schedules locked"));
    EXPECT_EQ(W().lblSlackBunkMsg()->text(), QStringLiteral("New Cabin schedule:"));
}

// A new camp's settings as the window opens on them: every caption, tab and
// field text shows whole (the counselor word a new camp holds included). The
// two fields of the Mobile page show the missing-row text until the window
// first writes their rows; that text is not the camp's and is left out here.
TEST_F(DbSettingsWindow, ANewCampsSettingsShowEveryTextWhole)
{
    // Made at the program's own font, as the program makes it.
    delete window_.data();
    const LayoutChecks::WindowsFont font;
    window_ = frmDB::Instance();
    window_->show();
    QApplication::processEvents();
    Data::AdminPriv = true;
    const std::optional<DatabaseSettings> settings = DbSettings::DatabaseSettingsStore::Load();
    ASSERT_TRUE(settings);
    W().Fill(*settings);
    ASSERT_EQ(W().txtCAL1Word()->text(), QStringLiteral("Counselor at Large"));
    ASSERT_EQ(W().txtAltButton1Label()->text(), MissingParamText(QStringLiteral("AlternateButton1Label")));
    ASSERT_EQ(W().txtAltButton1URL()->text(), MissingParamText(QStringLiteral("AltermateButton1URL")));
    W().txtAltButton1Label()->clear();
    W().txtAltButton1URL()->clear();
    LayoutChecks::ShowEveryPage(W());
    for (const std::string& fault : LayoutChecks::CaptionFaults(W())) ADD_FAILURE() << fault;
}

TEST_F(DbSettingsWindow, WhatTheUserChangesIsReadBackInTheStoredForm)
{
    DatabaseSettings settings = Typical();
    settings.AllowEmailLogin = QStringLiteral("X");
    settings.DayOffEndPeriodID = QStringLiteral("12");
    settings.NitOffActLocID = QStringLiteral("12.9");
    W().Fill(settings);
    EXPECT_EQ(Field("txtCSChoice", 4)->text(), QStringLiteral("10"));
    EXPECT_EQ(Field("txtCSPreviousCutoff")->text(), QStringLiteral("6/20/2024"));
    EXPECT_EQ(W().txtPubBegin()->text(), QStringLiteral("7/1/2024"));
    EXPECT_EQ(W().txtPubBeginDay()->text(), QStringLiteral("Monday"));

    W().txtBunkWord()->setText(QStringLiteral("cabin"));  // letter case counts
    W().chAllowEmailLogin()->setChecked(true);
    W().chDayContinues()->setChecked(false);
    W().cbxDayOffActLoc()->setCurrentIndex(W().cbxDayOffActLoc()->findData(pool_));
    W().cbxDayOffPeriod()->setEditText(QStringLiteral("Typed"));  // typed text is no choice
    W().txtPubEnd()->setText(QStringLiteral("7/4/2024"));
    W().txtSignupEnd()->clear();
    W().txtTimeOffEnds()->setText(QStringLiteral("soon"));
    Field("txtCSChoice", 4)->setText(QStringLiteral(" 11"));
    Field("txtCSPreviousCutoff")->setText(QStringLiteral("7/1/2024"));

    DatabaseSettings expected = settings;
    expected.BunkWord = QStringLiteral("cabin");
    expected.AllowEmailLogin = QStringLiteral("1");
    expected.DayOffEndPeriodID = QStringLiteral("0");
    expected.DayOffActLocID = QString::number(pool_);
    expected.PublishDateEnd = QStringLiteral("2024-07-04");
    expected.SignupDateEnd = QString();
    expected.TimeOffEnds = QStringLiteral("soon");
    expected.CamperScheduleParameters = QStringLiteral("2,50,35,20, 11,9,8,4,6,5,100,-50,100,1.5,-50,-5,2024-07-01");
    EXPECT_EQ(W().Read(), expected);

    // A version-3 list is replaced once a weight is typed.
    settings.CamperScheduleParameters = QStringLiteral("3,1,2,3");
    W().Fill(settings);
    Field("txtCSBaseScore")->setText(QStringLiteral("90"));
    EXPECT_EQ(W().Read().CamperScheduleParameters, QStringLiteral("2,,,,,,,,,,90,,,,,,2024-06-30"));
}

// ---------------------------------------------------------------- dates

TEST_F(DbSettingsWindow, ShowDayNamesTheWeekdayOfADateAndNothingElse)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"6/30/2025", "Monday"}, {"7/1/2025", "Tuesday"}, {"2/29/2024", "Thursday"}, {"", ""},
        {"2/30/2025", ""},       {"hello", ""},           {"13/1/2025", ""},
    };
    for (const auto& [text, weekday] : cases) EXPECT_EQ(frmDB::ShowDay(text), weekday) << text.toStdString();

    // Leaving each date field puts the weekday beside it; the text stays as typed.
    ScopedPrompter prompter;  // no message
    const std::vector<std::pair<QLineEdit*, QLabel*>> fields{
        {W().txtOpenDate(), W().txtOpenDay()},           {W().txtPubBegin(), W().txtPubBeginDay()},
        {W().txtPubEnd(), W().txtPubEndDay()},           {W().txtSignupBegin(), W().txtSignupBeginDay()},
        {W().txtSignupEnd(), W().txtSignupEndDay()},     {W().txtTimeOffBegins(), W().txtTimeOffBeginsDay()},
        {W().txtTimeOffEnds(), W().txtTimeOffEndsDay()},
    };
    for (const auto& [field, weekday] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setText(QStringLiteral("7/1/2025"));
        Leave(field);
        EXPECT_EQ(weekday->text(), QStringLiteral("Tuesday"));
        field->setText(QStringLiteral("not a date"));
        Leave(field);
        EXPECT_EQ(weekday->text(), QString());
        EXPECT_EQ(field->text(), QStringLiteral("not a date"));
    }
}

TEST_F(DbSettingsWindow, DateButtonsPickFromTheTypedDateAndACancelChangesNothing)
{
    struct Button {
        QPushButton* Press;
        QLineEdit* Field;
        QLabel* Weekday;
        bool InCamp;
    };
    const std::vector<Button> buttons{
        {W().cmdGetOpenDate(), W().txtOpenDate(), W().txtOpenDay(), false},
        {W().cmdGetPubBegin(), W().txtPubBegin(), W().txtPubBeginDay(), true},
        {W().cmdGetPubEnd(), W().txtPubEnd(), W().txtPubEndDay(), true},
        {W().cmdGetSignupBegin(), W().txtSignupBegin(), W().txtSignupBeginDay(), true},
        {W().cmdGetSignupEnd(), W().txtSignupEnd(), W().txtSignupEndDay(), true},
        {W().cmdGettimeOffBegins(), W().txtTimeOffBegins(), W().txtTimeOffBeginsDay(), true},
        {W().cmdGettimeOffEnds(), W().txtTimeOffEnds(), W().txtTimeOffEndsDay(), true},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.Field->objectName().toStdString());
        QDate started;
        bool inCamp = !b.InCamp;
        std::optional<QDate> answer;
        Events::SetDatePicker([&](const QDate& start, bool camp, QWidget* parent) {
            EXPECT_EQ(parent, &W());
            started = start;
            inCamp = camp;
            return answer;
        });
        // Cancelled on an empty field: it stays empty.
        b.Field->clear();
        b.Weekday->clear();
        b.Press->click();
        EXPECT_EQ(started, QDate::currentDate());
        EXPECT_EQ(inCamp, b.InCamp);
        EXPECT_EQ(b.Field->text(), QString());
        EXPECT_EQ(b.Weekday->text(), QString());
        // Picked from the typed date.
        b.Field->setText(QStringLiteral("7/4/2024"));
        answer = QDate(2024, 7, 10);
        b.Press->click();
        EXPECT_EQ(started, QDate(2024, 7, 4));
        EXPECT_EQ(b.Field->text(), QStringLiteral("7/10/2024"));
        EXPECT_EQ(b.Weekday->text(), QStringLiteral("Wednesday"));
    }
}

// ---------------------------------------------------------------- number checks

TEST_F(DbSettingsWindow, LeavingANumberFieldChecksItAndPutsTheFocusBack)
{
    struct Case {
        QLineEdit* Field;
        QString Text;
        QString Message;  // empty: passes
    };
    const QString weeks = QStringLiteral("Number of weeks must be a whole number between 1 and 52");
    const QString skill = QStringLiteral("Maximum Skill Level must be a whole number between 1 and 99");
    const QString free = QStringLiteral("Number of free periods must be a whole number between 0 and 20");
    const std::vector<Case> cases{
        {W().txtMaxWeek(), "0", weeks},          {W().txtMaxWeek(), "53", weeks},
        {W().txtMaxWeek(), "2.5", weeks},        {W().txtMaxWeek(), "", weeks},
        {W().txtMaxWeek(), "weeks", weeks},      {W().txtMaxWeek(), "12 weeks", {}},
        {W().txtMaxWeek(), "52", {}},            {W().txtMaxSkillLevel(), "100", skill},
        {W().txtMaxSkillLevel(), "0", skill},    {W().txtMaxSkillLevel(), "99", {}},
        {W().txtFreePeriods(), "21", free},      {W().txtFreePeriods(), "-1", free},
        {W().txtFreePeriods(), "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field->objectName().toStdString() + " \"" + c.Text.toStdString() + "\"");
        ScopedPrompter prompter;
        W().tabDB()->setCurrentIndex(0);
        W().txtCampName()->setFocus();
        c.Field->setText(c.Text);
        if (!c.Message.isEmpty()) prompter->Expect(c.Message);
        Leave(c.Field);
        EXPECT_TRUE(prompter->Pending().empty());
        EXPECT_EQ(c.Field->text(), c.Text);
        EXPECT_EQ(W().focusWidget() == c.Field, !c.Message.isEmpty());
    }
}

TEST_F(DbSettingsWindow, TwoFailingFieldsGiveOneMessageAndNoBouncing)
{
    W().activateWindow();
    QApplication::processEvents();
    ScopedPrompter prompter;
    W().txtMaxWeek()->setText(QStringLiteral("0"));
    W().txtMaxSkillLevel()->setText(QStringLiteral("0"));
    W().tabDB()->setCurrentIndex(4);
    W().txtMaxSkillLevel()->setFocus();
    QApplication::processEvents();
    // The weeks field was left for the skill field: its check takes the focus
    // back, which leaves the skill field; that starts no second check.
    prompter->Expect(QStringLiteral("Number of weeks must be a whole number between 1 and 52"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(W().txtMaxWeek(), &out);
    QApplication::sendEvent(W().txtMaxSkillLevel(), &out);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(W().focusWidget(), W().txtMaxWeek());
    EXPECT_EQ(W().tabDB()->currentIndex(), 1);

    // Losing the window's activation, or closing it, checks nothing.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(W().txtMaxWeek(), &away);
    W().close();
    QApplication::sendEvent(W().txtMaxSkillLevel(), &out);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

// ---------------------------------------------------------------- identity, colour, person

TEST_F(DbSettingsWindow, ResetAsksAndGivesANewRandomIdentityOnlyOnReset)
{
    W().Fill(Typical());
    const QString kept = W().txtDBID()->text();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Really reset the Database ID?"), 3, kIconQuestion);
    W().cmdResetDBID()->click();
    EXPECT_EQ(W().txtDBID()->text(), kept);
    const MessageRequest& asked = prompter->Seen().at(0);
    EXPECT_EQ(asked.Explanation, QStringLiteral("If you do this, you will not be able to undo or redo from any existing logs."));
    EXPECT_EQ(asked.ActionCaption, QStringLiteral("Reset"));
    EXPECT_EQ(asked.CancelCaption, QStringLiteral("Cancel"));

    prompter->Expect(QStringLiteral("Really reset the Database ID?"), 1);
    W().cmdResetDBID()->click();
    const QString first = W().txtDBID()->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(first).hasMatch()) << first.toStdString();
    prompter->Expect(QStringLiteral("Really reset the Database ID?"), 1);
    W().cmdResetDBID()->click();  // within the same second
    EXPECT_NE(W().txtDBID()->text(), first);
    EXPECT_NE(W().txtDBID()->text(), kept);
}

TEST_F(DbSettingsWindow, TheSwatchShowsTheColourInARaisedFrameAndAClickChoosesAnother)
{
    W().tabDB()->setCurrentIndex(0);
    DatabaseSettings settings = Typical();
    settings.dbColor = 0x336699;
    W().Fill(settings);
    QApplication::processEvents();
    auto pixels = [this] { return W().imgSmile()->grab().toImage(); };
    QImage image = pixels();
    ASSERT_EQ(image.size(), QSize(50, 50));
    EXPECT_EQ(image.pixelColor(10, 1), QColor(0xFF, 0xFF, 0xFF));   // top, light
    EXPECT_EQ(image.pixelColor(1, 10), QColor(0xFF, 0xFF, 0xFF));   // left, light
    EXPECT_EQ(image.pixelColor(49, 10), QColor(0x8C, 0x8C, 0x8C));  // right, dark
    EXPECT_EQ(image.pixelColor(10, 49), QColor(0x8C, 0x8C, 0x8C));  // bottom, dark
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(image.pixelColor(48, 48), QColor(0x33, 0x66, 0x99));

    QString prompt;
    W().ChooseColor = [&](const QColor& start, const QString& text) -> std::optional<QColor> {
        EXPECT_EQ(start, QColor(0x33, 0x66, 0x99));
        prompt = text;
        return std::nullopt;
    };
    EXPECT_FALSE(W().imgSmile_MouseDown(5, 5));
    EXPECT_EQ(prompt, QStringLiteral("Select color for normal events"));
    EXPECT_EQ(W().Read().dbColor, 0x336699u);

    W().ChooseColor = [](const QColor&, const QString&) -> std::optional<QColor> { return QColor(0xAA, 0x10, 0x20); };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), W().imgSmile()->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W().imgSmile(), &press);
    QApplication::processEvents();
    EXPECT_EQ(pixels().pixelColor(25, 25), QColor(0xAA, 0x10, 0x20));
    EXPECT_EQ(W().Read().dbColor, 0xAA1020u);
}

TEST_F(DbSettingsWindow, TheDefaultPersonIsChosenKeptOnCancelAndClearedByX)
{
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 bob = Staff(QStringLiteral("Bob"), QStringLiteral("Baker"));
    DatabaseSettings settings = Typical();
    settings.DefaultStaff = QString::number(ann);
    W().Fill(settings);
    const QString annName = W().txtDefaultName()->text();
    EXPECT_FALSE(annName.isEmpty());
    EXPECT_EQ(W().DefaultStaffID, ann);

    W().PickDefaultPerson = [] { return std::optional<qint64>(); };
    W().cmdSelectDefault()->click();
    EXPECT_EQ(W().DefaultStaffID, ann);
    EXPECT_EQ(W().txtDefaultName()->text(), annName);
    EXPECT_EQ(W().Read(), settings);

    W().PickDefaultPerson = [bob] { return std::optional<qint64>(bob); };
    W().cmdSelectDefault()->click();
    EXPECT_EQ(W().DefaultStaffID, bob);
    EXPECT_NE(W().txtDefaultName()->text(), annName);
    EXPECT_TRUE(W().txtDefaultName()->text().contains(QStringLiteral("Baker")));
    EXPECT_EQ(W().Read().DefaultStaff, QString::number(bob));

    W().cmdDelDefault()->click();
    EXPECT_EQ(W().DefaultStaffID, 0);
    EXPECT_EQ(W().txtDefaultName()->text(), QString());
    EXPECT_EQ(W().Read().DefaultStaff, QStringLiteral("0"));
}

// ---------------------------------------------------------------- limits and secrets

TEST_F(DbSettingsWindow, FieldsHoldOneParameterAndTheWarningsRefuseA101stCharacter)
{
    for (QLineEdit* field : W().findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(field->parentWidget())) continue;
        EXPECT_EQ(field->maxLength(), 100) << field->objectName().toStdString();
    }
    for (LimitedTextArea* warning : {W().txtMedPrep(), W().txtMealPrep()}) {
        SCOPED_TRACE(warning->objectName().toStdString());
        warning->setPlainText(QString(98, QLatin1Char('a')));
        warning->moveCursor(QTextCursor::End);
        Type(warning, QStringLiteral("bcd"));
        EXPECT_EQ(warning->toPlainText(), QString(98, QLatin1Char('a')) + QStringLiteral("bc"));
        // A paste takes what still fits.
        warning->setPlainText(QString(97, QLatin1Char('a')));
        warning->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("12345"));
        warning->paste();
        EXPECT_EQ(warning->toPlainText(), QString(97, QLatin1Char('a')) + QStringLiteral("123"));
        // Over a selection the replaced text makes room.
        warning->selectAll();
        Type(warning, QStringLiteral("x"));
        EXPECT_EQ(warning->toPlainText(), QStringLiteral("x"));
    }
}

TEST_F(DbSettingsWindow, TheSlackTokenIsMaskedAndLeavesNoTrace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    const bool info = Data::DebugInfo, log = Data::DebugLog, sql = Data::DebugSQL;
    Data::DebugInfo = Data::DebugLog = Data::DebugSQL = true;
    TraceCapture traces;
    ScopedPrompter prompter;

    const QString token = QStringLiteral("xoxb-TOKEN-4711");
    DatabaseSettings settings = Typical();
    settings.SlackAuthToken = token;
    W().Fill(settings);
    EXPECT_EQ(W().txtSlackAuthToken()->echoMode(), QLineEdit::Password);
    W().tabDB()->setCurrentIndex(9);
    W().txtSlackAuthToken()->clear();
    Type(W().txtSlackAuthToken(), token + QStringLiteral("X"));
    Leave(W().txtSlackAuthToken());
    EXPECT_EQ(W().Read().SlackAuthToken, token + QStringLiteral("X"));
    prompter->Expect(QStringLiteral("Number of weeks must be a whole number between 1 and 52"));
    W().txtMaxWeek()->setText(QStringLiteral("0"));
    Leave(W().txtMaxWeek());
    W().close();
    QApplication::processEvents();

    Data::DebugInfo = info;
    Data::DebugLog = log;
    Data::DebugSQL = sql;
    Globals::CloseDebugLog();
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(logged.isEmpty()) << "the log was not written at all";
    EXPECT_FALSE(logged.contains(QStringLiteral("TOKEN-4711")));
    EXPECT_FALSE(traces.Text().contains(QStringLiteral("TOKEN-4711")));
    for (const MessageRequest& shown : prompter->Seen()) {
        EXPECT_FALSE(shown.Message.contains(QStringLiteral("TOKEN-4711")));
        EXPECT_FALSE(shown.Explanation.contains(QStringLiteral("TOKEN-4711")));
    }
}

}  // namespace
