#include "mainwindow/frmMain.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "session/Debug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

namespace {
QPointer<frmMain> gMain;
}

frmMain* frmMain::Instance()
{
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
    UpdateStatus();
}

void frmMain::UpdateStatus()
{
    if (Data::DBConnected && Data::DB) {
        lblStatus->setText(QStringLiteral("Connected to database %1 on %2")
                               .arg(Data::DB->Settings.DatabaseName, Data::DB->Settings.Host));
    } else {
        lblStatus->setText(QStringLiteral("Database is not connected."));
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (Debug* debug = Debug::OpenInstance()) debug->close();
    event->accept();
}
