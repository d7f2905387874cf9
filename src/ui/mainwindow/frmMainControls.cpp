/*
 * Gives the main window's own control classes their bodies: the constructors pass the parent on to
 * Qt, a weak pointer leads a linked control back to its window, and the tab bar hands what is
 * dropped on it to a handler set from outside.
 */
#include "ui/mainwindow/frmMainControls.h"

#include <QDragEnterEvent>
#include <QDropEvent>

// ---------------------------------------------------------------- WindowChild

frmMain::WindowChild::~WindowChild() = default;

void frmMain::WindowChild::SetWindow(frmMain* window) { ownerWindow = window; }

frmMain* frmMain::WindowChild::Window() const { return ownerWindow.data(); }

// ---------------------------------------------------------------- radCamper_

frmMain::radCamper_::radCamper_(qint64 index, QWidget* parent) : QRadioButton(parent), index_(index) {}

// ---------------------------------------------------------------- timGrid_

frmMain::timGrid_::timGrid_(QObject* parent) : QTimer(parent) {}

// ---------------------------------------------------------------- tabMain_

frmMain::tabMain_::tabMain_(QWidget* parent) : TabStrip(parent) { setAcceptDrops(true); }

void frmMain::tabMain_::dragEnterEvent(QDragEnterEvent* event)
{
    // Tabs dragged within the bar are taken by the tabs themselves; anything
    // else may be dropped on the bar.
    event->acceptProposedAction();
}

void frmMain::tabMain_::dropEvent(QDropEvent* event)
{
    // Comes first because it sets the drop action to the proposed one, which the next line passes
    // on.
    event->acceptProposedAction();
    // Calling an empty std::function would throw, hence the test. The mime data belongs to the
    // drag, so a handler must copy what it wants to keep.
    if (DropObject) DropObject(event->mimeData(), event->dropAction());
}

// ---------------------------------------------------------------- urlVersion_

frmMain::urlVersion_::urlVersion_(QObject* parent) : QNetworkAccessManager(parent) {}
