#include "mainwindow/frmMain.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "session/Debug.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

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
