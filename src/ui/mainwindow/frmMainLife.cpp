// The main window's life: what it does when it opens, whenever it becomes
// the active window, while it is resized, for the one key it handles and when
// it closes; and the small methods other parts of the window call: the status
// line, the level slider's tooltip, the week range and the reminder about
// published dates in the past.

#include "ui/mainwindow/frmMain.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "model/Lists.h"
#include "model/People.h"
#include "session/UserLine.h"
#include "ui/app/Menus.h"
#include "ui/app/Quitting.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/widgets/ListControls.h"
#include "ui/widgets/frmDebug.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The version check at opening runs when the last one lies more than this far back.
constexpr qint64 kVersionCheckSeconds = 7 * 24 * 3600;
// Ctrl+Z as a typed character.
constexpr int kCtrlZ = 26;

// A date stored as SQL text ("2026-07-04", perhaps with a time after it).
QDate SQLDate(const QString& text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) return date;
    return QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-M-d"));
}

// The active weeks and their days under the week buttons; without a camp (no
// database yet, or none since a failed connect) the label as designed.
void ShowWeeks(QLabel* label)
{
    if (Data::OpenDate.isValid())
        label->setText(Data::WeeksText(0, 0) + QLatin1Char('\n') + Data::DayRangeText(0, 0));
    else
        label->setText(QStringLiteral("Weeks 0 - 0"));
}

}  // namespace

// ---------------------------------------------------------------- opening

void frmMain::Event_Open()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The grid already fills the room below the tab bar (its rectangle in the
    // design table), and its anchors carry it. Only the program's main window
    // takes the remembered place; a further window is placed by the window
    // that opened it and moves nothing else.
    if (this == OpenInstance()) RestorePlace();
    timGrid->setInterval(int(std::max<qint64>(1, Data::GridHoverTimer)));
    ShowOptionButtons();
    tabSelector->setTabText(0, Data::BunkWordPlural);
    cmdLiveBunkActSum->setToolTip(Data::BunkWord + QStringLiteral(" Activity Summary"));
    if (Data::DBConnected) Lists::FillPopup(cbxSelectBunk, ItemType::Bunk, false, 0);
    cmdBunk->setToolTip(QStringLiteral("Schedule with ") + Data::BunkWord);
    slLevel_Open(slLevel);
    UpdateLevelSlider();
    ShowUserInfo();
    // Also before the window is first activated (a remembered login opens it
    // behind another window).
    ShowWeeks(lblWeeks);
    // Without a stored date the program's start counts as the last check. A
    // failed check reports itself and still counts as done.
    if (Data::UpdatesChecked.isValid() && Data::UpdatesChecked.secsTo(now) > kVersionCheckSeconds) {
        CheckVersion(false);
        Data::UpdatesChecked = now;
    }
    Data::MainWindowOpened = true;
    RestoreSavedTabs();
    if (Data::DBConnected && Data::CurrentUserID != 0) People::ShowMissingPersons(false);
    if (Data::AdminPriv) CheckPublishedDates();
}

// ---------------------------------------------------------------- activation

void frmMain::Event_Activate()
{
    ShowWeeks(lblWeeks);
    ShowOutputKind();
    ShowOrientation();
    Event_EnableMenuItems();
    UpdateGrid();
}

// ---------------------------------------------------------------- resizing

void frmMain::Event_Resizing() { Data::Busy = true; }

void frmMain::Event_Resized()
{
    Data::Busy = false;
    UpdateGrid();
}

// ---------------------------------------------------------------- keys

bool frmMain::Event_KeyDown(const QString& key)
{
    if (key.isEmpty()) return false;
    const int code = key.at(0).unicode();
    Controls::Trace(QStringLiteral("Key down in window: ") + QString::number(code));
    // Ctrl+Z belongs to the text field that has the focus; elsewhere it opens
    // the change log for a logged-in user.
    if (code == kCtrlZ && !IsTextControl(QApplication::focusWidget()) &&
        Menus::Check(Menus::Needs{true, Menus::kNoRight}, Menus::SessionState::Current()) == Menus::Refusal::None)
        ToolsLog_Action();
    return false;
}

// ---------------------------------------------------------------- closing

void frmMain::Event_Close()
{
    // The tabs and the place saved are those of the program's main window,
    // whichever window closes; the options file is written at exit.
    StoreOpenTabs();
    frmMain* main = OpenInstance();
    (main ? main : this)->SavePlace();
    if (frmDebug* debug = frmDebug::OpenInstance()) debug->close();
    // Closing a main window ends the program, whatever else is open.
    Startup::RequestQuit();
}

// ---------------------------------------------------------------- status line and slider

void frmMain::ShowUserInfo() { lblStatus->setText(Globals::UserLine()); }

void frmMain::ShowLoginSession()
{
    ShowOptionButtons();
    Event_EnableMenuItems();
    ShowUserInfo();
}

// The camp's settings as saved: its words, the toolbar, the week label and its
// days, the grid, the database's colour and the status line with the title.
void frmMain::ShowCampSettings()
{
    ShowDatabaseSession();
    Event_Activate();
    imgSmile->update();
    ShowUserInfo();
}

void frmMain::UpdateLevelSlider()
{
    const QString* word = nullptr;
    switch (slLevel->value()) {
    case 1: word = &Data::StktLevel1Word; break;
    case 2: word = &Data::StktLevel2Word; break;
    case 3: word = &Data::StktLevel3Word; break;
    default: return;
    }
    slLevel->setToolTip(QStringLiteral("Schedule with ") + Data::BunkWord + QLatin1Char(' ') + *word);
}

// ---------------------------------------------------------------- week range

void frmMain::SetWeeks()
{
    // The chooser sets the active days itself when the user confirms; the
    // rest follows either way.
    Open(WindowId::SetDays, 1);  // mode 1: the active days
    if (Data::DBConnected) Lists::FillPopup(cbxSelectBunk, ItemType::Bunk, false, 0);
    scrGrid->setValue(0);
    UpdateGrid();
}

// ---------------------------------------------------------------- published dates

void frmMain::CheckPublishedDates()
{
    if (!Data::OpenDate.isValid()) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime lastDay = Data::OpenDate.addDays(Data::MaxWeek * 7 - 1);
    if (lastDay <= now) return;  // the camp is over
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QDate end = SQLDate(Data::GetDBParam(QStringLiteral("PublishDateEnd"), today));
    // A text that is no date says nothing about the published range.
    if (!end.isValid()) return;
    if (end.toString(QStringLiteral("yyyy-MM-dd")) >= today) return;
    if (MessageBox(kIconCaution, QStringLiteral("Published dates are in the past!"),
                   QStringLiteral("Mobile App isn't useful for past date."), QStringLiteral("Fix Now"), QString(),
                   QStringLiteral("Fix Later"), 1) == 1)
        Open(WindowId::DB);
}
