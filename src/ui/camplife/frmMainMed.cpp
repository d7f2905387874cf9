#include "camplife/frmMainMed.h"

#include "app/Menus.h"
#include "data/Data.h"
#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>

namespace {
QPointer<frmMainMed>& OpenWindow()
{
    static QPointer<frmMainMed> window;
    return window;
}
}  // namespace

frmMainMed* frmMainMed::Instance()
{
    if (!OpenWindow()) OpenWindow() = new frmMainMed;
    return OpenWindow();
}

frmMainMed* frmMainMed::OpenInstance() { return OpenWindow(); }

frmMainMed::frmMainMed(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainMed"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Camp Medications"));
    resize(720, 500);
    setMinimumSize(720, 500);
    setMenuBar(Menus::BuildMedMenuBar(this));
}

void frmMainMed::showEvent(QShowEvent* event)
{
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QMainWindow::showEvent(event);
}

void frmMainMed::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QMainWindow::closeEvent(event);
}

void frmMainMed::Event_Open()
{
    Globals::PlaceOnOpen(QStringLiteral("frmMainMed"), this);
    Data::MainWindowOpened = true;
}

void frmMainMed::Event_Close() { Globals::SaveWindowPlace(QStringLiteral("frmMainMed"), this); }
