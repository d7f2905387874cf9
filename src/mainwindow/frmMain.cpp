/*
 * Builds the main window, with a status line in the centre, the menu bar and the checkable output
 * buttons, and ties its life to the program's. Instance creates the window when there is none. The
 * first show restores its saved place and sets Data::MainWindowOpened; closing saves the place,
 * closes an open Debug window and requests the quit.
 */
#include "mainwindow/frmMain.h"

#include "app/Menus.h"
#include "app/Startup.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/Lookups.h"
#include "session/Debug.h"
#include "session/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

namespace {
QPointer<frmMain> gMain;
}

frmMain* frmMain::Instance()
{
    // The window deletes itself on closing (WA_DeleteOnClose). The QPointer then becomes null by
    // itself, so a later call builds a new window instead of returning a dangling pointer.
    if (!gMain) gMain = new frmMain;
    return gMain;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brellwick"));
    resize(1000, 700);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    setCentralWidget(lblStatus);
    setMenuBar(Menus::BuildMainMenuBar(this));

    QToolBar* output = addToolBar(QStringLiteral("Output"));
    output->setObjectName(QStringLiteral("tbOutput"));
    auto toggle = [&](const char* name, const char* caption) {
        auto* button = new QToolButton(output);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setCheckable(true);
        output->addWidget(button);
        return button;
    };
    tbPrinter = toggle("tbPrinter", "Printer");
    tbScreen = toggle("tbScreen", "Screen");
    tbText = toggle("tbText", "Text");
    tbCSV = toggle("tbCSV", "CSV");
    tbPDF = toggle("tbPDF", "PDF");
    UpdateStatus();
}

void frmMain::UpdateStatus() { ShowUserInfo(); }

void frmMain::ShowUserInfo()
{
    if (Data::CurrentUserID == 0) {
        lblStatus->setText(QStringLiteral("Not logged in"));
        return;
    }
    // A user ID can be set while there is no connection object; the names then stay empty.
    const QString database = Data::DB ? Data::DB->Settings.DatabaseName : QString();
    const QString host = Data::DB ? Data::DB->Settings.Host : QString();
    lblStatus->setText(UserFullName(Data::CurrentUserID) + QStringLiteral(" logged in to ") +
                       Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()) + QStringLiteral(" (") + database +
                       QStringLiteral(" on ") + host + QLatin1Char(')'));
}

void frmMain::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not move the window back to its saved place, and opened_ keeps later
    // shows from doing so.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QMainWindow::showEvent(event);
}

void frmMain::Event_Open()
{
    Globals::RestoreWindowPlace(QStringLiteral("frmMain"), this);
    ShowUserInfo();
    Data::MainWindowOpened = true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void frmMain::Event_Close()
{
    Globals::SaveWindowPlace(QStringLiteral("frmMain"), this);
    if (Debug* debug = Debug::OpenInstance()) debug->close();
    // Closing the main window ends the program, whatever else is open.
    Startup::RequestQuit();
}
