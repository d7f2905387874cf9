/*
 * Reaches the main windows for callers that do not know frmMain. Where all open ones must follow,
 * it walks Qt's top-level widgets and keeps those that qobject_cast recognises as frmMain;
 * otherwise it goes through frmMain's static functions. It stores nothing between calls.
 */
#include "ui/mainwindow/MainWindows.h"

#include "ui/app/Windows.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QApplication>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace MainWindows {

void RegisterOpener()
{
    Windows::SetOpener(WindowId::Main, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmMain::Instance(), parent);
        return true;
    });
    // One call registers both, so a caller of RegisterOpener need not register the session ends
    // separately.
    RegisterSessionEnds();
}

void SetDatabaseCheck(orvo::ReportCallback check) { frmMain::SetDatabaseCheck(std::move(check)); }

void ShowAsStartWindow() { frmMain::Instance()->show(); }

void FollowLogin()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(widget)) main->ShowLoginSession();
}

QWidget* NewWindow() { return frmMain::NewWindow(); }

void HoldOutputToScreen()
{
    std::vector<frmMain*> mains;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(widget)) mains.push_back(main);
    if (mains.empty()) mains.push_back(frmMain::Instance());
    for (frmMain* main : mains) {
        main->tbPrinter->setChecked(false);
        main->tbScreen->setChecked(true);
        main->tbText->setChecked(false);
        main->tbCSV->setChecked(false);
        main->tbPrinter->setEnabled(false);
        main->tbText->setEnabled(false);
    }
}

bool ApplyOptions(qint64 hoverPeriod, bool redrawTabs)
{
    frmMain* main = frmMain::OpenInstance();
    if (!main) return false;
    // setInterval takes an int, so the period is brought into range before the cast: 0 becomes 1,
    // and 3000000000 becomes 2147483647 instead of overflowing.
    if (main->timGrid) main->timGrid->setInterval(static_cast<int>(std::clamp<qint64>(hoverPeriod, 1, 0x7FFFFFFF)));
    if (redrawTabs && main->tabMain) main->tabMain->Redraw();
    return true;
}

}  // namespace MainWindows
