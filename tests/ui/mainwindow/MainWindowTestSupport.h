#pragma once
// What the main-window tests share: a fixture that starts every test from the
// initial module state with no window left behind and no opener registered,
// waiting helpers that keep the event loop running, the rectangle of a
// control in the window's content coordinates, and a small HTTP server for
// the version check.

#include "app/ModuleState.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "orvo/Orvo.h"
#include "session/Globals.h"
#include "ui/app/Menus.h"
#include "ui/app/Pictures.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/program/Startup.h"
#include "ui/widgets/frmDebug.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace MainWindowTest {

// Runs the event loop for about ms milliseconds.
inline void Spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < ms);
}

// Runs the event loop until the condition holds or ms milliseconds have passed.
inline bool SpinUntil(const std::function<bool()>& condition, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The control's rectangle in the coordinates of the window's content area.
inline QRect ContentRect(const frmMain* window, const QWidget* control)
{
    const QWidget* content = window->centralWidget();
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

// Gives the window a content area of that size and waits until it has it.
inline bool ResizeContent(frmMain* window, QSize content)
{
    const QSize frame = window->size() - window->centralWidget()->size();
    window->resize(content + frame);
    return SpinUntil([&] { return window->centralWidget()->size() == content; });
}

// The session the menus and the handlers see, without a database behind it.
struct Session {
    bool Connected = false;
    qint64 UserID = 0;
    bool Admin = false, Update = false, Medical = false, Activity = false;
    qint64 DeptID = 0;
    void Apply() const
    {
        Data::DBConnected = Connected;
        Data::CurrentUserID = UserID;
        Data::AdminPriv = Admin;
        Data::UpdatePriv = Update;
        Data::MedicalPriv = Medical;
        Data::ActivityPriv = Activity;
        Data::UserDeptID = DeptID;
    }
};

// Every window opened through it is deleted at the end of the test; every
// opener registered is removed.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModuleState();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::UnitWordPlural = QStringLiteral("Villages");
    }
    void TearDown() override
    {
        for (const QPointer<frmMain>& window : windows_) delete window.data();
        if (frmMain* main = frmMain::OpenInstance()) delete main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Globals::CursorLocked = false;
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        if (frmDebug* debug = frmDebug::OpenInstance()) debug->close();
        Startup::ResetState();
        ResetModuleState();
    }

    // A further main window, not yet shown.
    frmMain* Make()
    {
        frmMain* window = frmMain::NewWindow();
        windows_.push_back(window);
        return window;
    }
    // A further main window, shown (its open event has run).
    frmMain* Open()
    {
        frmMain* window = Make();
        window->show();
        QApplication::processEvents();
        return window;
    }
    // Registers a recorder for the window: each opening adds "name id" to
    // opened, the window's name as WindowName gives it.
    void Record(WindowId window)
    {
        Windows::SetOpener(window, [this, name = WindowName(window)](QWidget* from, qint64 id) {
            opened << name + QLatin1Char(' ') + QString::number(id);
            openedFrom.push_back(qobject_cast<frmMain*>(from));
            return true;
        });
    }
    // Takes the window made by a command (File > New Window) into the fixture's care.
    void Adopt(frmMain* window) { windows_.push_back(window); }

    QStringList opened;
    std::vector<frmMain*> openedFrom;

private:
    std::vector<QPointer<frmMain>> windows_;
};

// Answers every request for the version file with one body, or never answers.
class VersionServer {
public:
    VersionServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                ++Requests;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    QByteArray Body;
    bool Silent = false;
    int Requests = 0;

private:
    void Serve(QTcpSocket* socket)
    {
        received_ += socket->readAll();
        if (Silent || !received_.contains("\r\n\r\n")) return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
        socket->disconnectFromHost();
        received_.clear();
    }
    QTcpServer server_;
    QByteArray received_;
};

}  // namespace MainWindowTest
