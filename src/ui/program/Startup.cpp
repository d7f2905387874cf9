#include "ui/program/Startup.h"

#include "app/FileTypes.h"
#include "data/App.h"
#include "data/BuildVersion.h"
#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"
#include "data/NewDatabase.h"
#include "data/ProductFolder.h"
#include "data/Progress.h"
#include "events/EditorCampers.h"
#include "maintenance/DatabaseCheck.h"
#include "model/Events.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/Options.h"
#include "setup/DatabaseCreation.h"
#include "setup/TypeAheadText.h"
#include "ui/app/About.h"
#include "ui/app/AppFonts.h"
#include "ui/app/Application.h"
#include "ui/app/Menus.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/camplife/MedicationLabelFiles.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmCheckOut.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/camplife/frmMealPrep.h"
#include "ui/camplife/frmMedication.h"
#include "ui/camplife/frmMissingPersons.h"
#include "ui/dialogs/frmFindStaff.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/events/frmEvent.h"
#include "ui/events/frmEventBatch.h"
#include "ui/maintenance/SeasonMaintenanceWindow.h"
#include "ui/mainwindow/GridMenu.h"
#include "ui/mainwindow/MainWindows.h"
#include "ui/mainwindow/frmEventGroup.h"
#include "ui/mainwindow/frmFindTime.h"
#include "ui/mainwindow/frmJoinEvent.h"
#include "ui/mainwindow/frmMultipleEvents.h"
#include "ui/people/CamperWindows.h"
#include "ui/people/frmPermissions.h"
#include "ui/people/frmPrepSignup.h"
#include "ui/people/frmStaff.h"
#include "ui/program/ExportCommands.h"
#include "ui/program/PeopleImportCommands.h"
#include "ui/program/ProgramCommands.h"
#include "ui/program/SkillMedicationImportCommands.h"
#include "ui/reports/OutputWindows.h"
#include "ui/reports/frmReports.h"
#include "ui/requests/RequestWindows.h"
#include "ui/requests/frmSelectCamperEvent.h"
#include "ui/scheduling/SchedulingWindows.h"
#include "ui/setup/AccountWindows.h"
#include "ui/setup/frmDB.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/setup/frmDBNew.h"
#include "ui/setup/frmLog.h"
#include "ui/setup/frmOptions.h"
#include "ui/setup/frmSetDays.h"
#include "ui/setup/frmSetQuick.h"
#include "ui/slack/frmSlackID.h"
#include "ui/slack/frmSlackMessages.h"
#include "ui/supportdata/LookupOpeners.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmTimeOffPlan.h"
#include "ui/widgets/ProgressDialog.h"
#include "ui/widgets/QtPrompter.h"
#include "ui/widgets/frmDebug.h"

#include <QApplication>
#include <QToolButton>
#include <QFont>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace Startup {

namespace {

// Without a screen every message is written to standard error and answered
// with the dialog's default button.
class ConsolePrompter : public Prompter {
public:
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
    static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))]);
    return password;
}

}  // namespace

int CreateDatabaseFromCommandLine(const QString& name, QString adminPassword)
{
    InstallPrompter(std::make_shared<ConsolePrompter>());
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (!Data::ValidDatabaseName(name)) {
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
    // The entry only names the server; nothing is entered into the list.
    App().DatabaseConnection[1].clear();
    App().DatabaseConnectionIndex = 0;
    entry.DBName = name;

    const bool generated = adminPassword.isEmpty();
    if (generated) adminPassword = GeneratedPassword();
    BackupRestore::DefineFields();
    DatabaseCreation::Steps steps;
    steps.Confirm = false;
    steps.OpenAfterwards = false;
    steps.AskAdminPassword = [&adminPassword] { return std::optional<QString>(adminPassword); };
    // A database that holds anything already is someone's data (or what a
    // creation that did not finish left), and a name another creation is
    // making now is that one's: each is refused before anything is changed
    // (the message, on standard error, says which).
    switch (DatabaseCreation::CreateNew(entry, steps).Result) {
    case DatabaseCreation::Ending::Created: break;
    case DatabaseCreation::Ending::BeingCreated:
    case DatabaseCreation::Ending::Holds:
    case DatabaseCreation::Ending::TakenMeanwhile: return 3;
    case DatabaseCreation::Ending::BadName:
    case DatabaseCreation::Ending::MissingFields: return 2;
    default:
        err << "Creating database " << name << " failed; see the messages above." << Qt::endl;
        return 1;
    }
    out << "Database " << name << " created." << Qt::endl;
    if (generated) out << "Log in as Admin with the password " << adminPassword << Qt::endl;
    return 0;
}

// ---------------------------------------------------------------- quitting

namespace {

void SetQuitOnLastWindowClosed(bool quit)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setQuitOnLastWindowClosed(quit);
}

bool AnyWindowOpen()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)) return true;
    }
    return false;
}

// The end of the start, complete or not: from now on closing the last window
// quits, and with no window open there is nothing left to do.
void AllowAutomaticQuit()
{
    SetQuitOnLastWindowClosed(true);
    if (!AnyWindowOpen()) RequestQuit();
}

}  // namespace

void ResetState()
{
    ForgetQuitRequest();
    SetQuitOnLastWindowClosed(true);
}

// ---------------------------------------------------------------- project

void InitializeProject()
{
    Data::ReadLocalTimeZoneOnce();
    FileTypes::InitFileTypeList();
    FileTypes::DefineFileTypes();
}

void SetUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Brellwick"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kBrellwickVersion));
    App().Version = QCoreApplication::applicationVersion();
    AppFonts::SetUp();
    InstallPrompter(std::make_shared<QtPrompter>());
    InstallWindowSeams();
    Pictures::Install();
    Menus::SetProgramHandler(QStringLiteral("HelpAbout"), [](QWidget*) { return ShowAboutWindow(); });
    RegisterWindows();
}

void RegisterWindows()
{
    frmEvent::RegisterEditorOpener();
    SupportData::RegisterOpeners();
    AccountWindows::RegisterOpeners();
    frmTimeOffPlan::RegisterOpener();
    frmSetDays::RegisterOpener();
    frmSetQuick::RegisterOpener();
    frmSlackMessages::RegisterOpener();
    frmDB::RegisterOpener();
    frmOptions::RegisterOpener();
    frmLog::RegisterOpener();
    frmSpecial::RegisterOpener();
    frmMultipleEvents::RegisterOpener();
    frmEventGroup::RegisterOpener();
    frmJoinEvent::RegisterOpener();
    frmFindTime::RegisterOpener();
    frmFindStaff::RegisterOpener();
    frmEventBatch::RegisterOpener();
    LookupEditors::RegisterOpeners();
    frmStaff::RegisterOpener();
    frmPermissions::RegisterOpener();
    CamperWindows::RegisterOpeners();
    frmPrepSignup::RegisterOpener();
    frmMealPrep::RegisterOpener();
    MedicationLabelFiles::RegisterOpener();
    SkillMedicationImportCommands::RegisterOpeners();
    PeopleImportCommands::RegisterOpeners();
    Scheduling::RegisterWindowOpeners();
    RequestWindows::RegisterWindowOpeners();
    // A camper's grid cell offers the move window of the request windows.
    GridEdit::SetSignupChoiceOpener(&frmSelectCamperEvent::OpenChoice);
    frmReports::RegisterOpener();
    frmCheckOut::RegisterOpener();
    frmMissingPersons::RegisterOpener();
    frmMedication::RegisterOpener();
    MainWindows::RegisterOpener();
    MainWindows::SetDatabaseCheck(Maintenance::CheckDatabase);
    frmDBNew::RegisterOpener();
    ExportCommands::RegisterOpeners();
    frmSlackID::RegisterOpener();
    RegisterSessionEnds();
}

void RegisterSessionEnds()
{
    MainWindows::RegisterSessionEnds();
    // Windows that hold nothing of the session stay as they are.
    for (const char* name : {"frmLogin", "frmDebug", "frmDBConnect"})
        Windows::SetSessionEnds(QLatin1String(name), Windows::SessionEnds::Kept());
    // The start windows stay open and forget what the old session showed;
    // after the next login they show what it allows (the main window's own
    // registration says so for it).
    Windows::SetSessionEnds(QStringLiteral("frmMainMed"),
                            Windows::SessionEnds::Reloads([](QWidget* window, Data::SessionEnd) {
                                if (auto* med = qobject_cast<frmMainMed*>(window)) med->ForgetSession();
                            }));
    Windows::SetSessionEnds(QStringLiteral("frmCheckIn"),
                            Windows::SessionEnds::Reloads([](QWidget* window, Data::SessionEnd) {
                                if (auto* checkIn = qobject_cast<frmCheckIn*>(window)) checkIn->UpdateList();
                            }));
}

void InstallWindowSeams()
{
    frmDebug::Install();
    ProgramCommands::Bind();
    Reports::InstallOutputWindows();
    // "Main Schedule" of the check-in window brings up the main window.
    frmCheckIn::SetMainWindowShower([] { Windows::Open(WindowId::Main); });
    frmMainMed::SetMainWindowShower([] { Windows::Open(WindowId::Main); });
    // The preview and the issue list ask for other days through the day-range chooser.
    orvo::SetDayRangeChooser([](int mode, const QString& caption) -> std::optional<std::pair<qint64, qint64>> {
        const std::optional<DayRanges::DayRange> range = frmSetDays::ChooseDays(mode, caption);
        if (!range) return std::nullopt;
        return std::pair<qint64, qint64>{range->First, range->Last};
    });
    Events::SetScanAlert([] { QApplication::beep(); });
    TypeAhead::SetBeeper([] { QApplication::beep(); });
    InstallProgressDisplay(std::make_shared<QtProgressDisplay>());
    Globals::LoginWindows windows;
    windows.ShowStartWindow = [](qint64 startScreen) {
        // The medication window stays open only for a user with the medical right.
        frmMainMed::FollowLogin();
        MainWindows::FollowLogin();
        if (startScreen == Globals::kStartMedical)
            frmMainMed::ShowAsStartWindow();
        else if (startScreen == Globals::kStartCheckIn)
            frmCheckIn::Instance()->show();
        else
            MainWindows::ShowAsStartWindow();
    };
    windows.OutputHeldToScreen = [] { MainWindows::HoldOutputToScreen(); };
    Globals::SetLoginWindows(std::move(windows));
    // Every open window follows the ends of its session by its registration.
    RegisterSessionEnds();
    Windows::FollowSessionEnds();
}

int RunWindowed(BrellwickApplication& app)
{
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { EventClose(); });
    // The open event runs inside the event loop, so that an exception in it is
    // reported like one in any other handler.
    QTimer::singleShot(0, &app, [] { EventOpen(); });
    SetEventLoopRunning(true);
    const int code = QApplication::exec();
    SetEventLoopRunning(false);
    return code;
}

// ---------------------------------------------------------------- open event

bool EventOpen()
{
    // Whichever way the start ends, automatic quitting is back on afterwards.
    struct EndOfStart {
        ~EndOfStart()
        {
            if (!App().AppStarted && !QuitRequested()) AllowAutomaticQuit();
        }
    } endOfStart;

    if (!OpenSettings()) return false;
    PrepareDatabase();
    ConnectAtStart();
    if (QuitRequested()) return false;
    PrepareSession();
    LogInAtStart();
    if (QuitRequested()) return false;
    ShowCheckInAtStart();
    FinishOpen();
    return true;
}

bool OpenSettings()
{
    // The start-up dialogs may be the only windows while they are open; closing
    // one of them must not end the program.
    SetQuitOnLastWindowClosed(false);
    if (!CheckPrefsFolder()) {
        RequestQuit();
        return false;
    }
    // Without a stored date the start counts as a version check made now.
    Data::UpdatesChecked = QDateTime::currentDateTime();
    // The key settings first: the options file's connections are enciphered with them.
    Data::ReadCipherKeySettings(QProcessEnvironment::systemEnvironment());
    Globals::ReadOptions();
    Globals::ReadGeometry();
    if (Data::DebugInfo) frmDebug::Instance()->show();
    if (Data::DebugLog) Globals::OpenDebugLog();
    AppFonts::TraceMissingFaces();
    return true;
}

void PrepareDatabase()
{
    BackupRestore::DefineFields();
    Data::DB = std::make_unique<Data::Connection>();
}

void ConnectAtStart()
{
    const bool fromEnvironment = Data::UseConnectionFromEnvironment();
    if (Data::FirstRun && !fromEnvironment) frmDBConnect::Instance()->ShowModal();
    if (Data::ConnectDatabase()) return;

    frmDBConnect::Instance()->ShowModal();
    if (!Data::ConnectDatabase()) {
        MessageBox(kIconCaution, QStringLiteral("Database is not connected."),
                   QStringLiteral("Click Database, then Select/Connect to connect an existing database."),
                   QStringLiteral("OK"), QString(), QString(), 1);
    }
    Data::CurrentUserID = 0;
}

void PrepareSession()
{
    // Nobody is logged in yet, so this keeps the range as the options and the
    // connection left it.
    Data::SetDays(Data::DayBegin, Data::DayEnd, true);
    App().SeedRnd(QRandomGenerator::system()->generate64());
    Events::PeriodNameCache = std::make_unique<QHash<qint64, QString>>();
}

void LogInAtStart()
{
    if (!Data::AutoLoginUsername.isEmpty())
        Globals::Login(Globals::kLoginRemembered, Data::AutoLoginUsername, QString());
    if (Data::CurrentUserID == 0) frmLogin::Instance()->ShowModal();
}

void ShowCheckInAtStart()
{
    if (Data::CheckInOpen) frmCheckIn::Instance()->show();
}

void FinishOpen()
{
    App().AppStarted = true;
    AllowAutomaticQuit();
}

// ---------------------------------------------------------------- close event

void EventClose()
{
    if (!App().AppStarted) return;
    Globals::WriteGeometry();
    Globals::WriteOptions(true);
}

}  // namespace Startup
