#include "mainwindow/frmMainControls.h"

#include <QDragEnterEvent>
#include <QDropEvent>

// ---------------------------------------------------------------- WindowChild

frmMain::WindowChild::~WindowChild() = default;

void frmMain::WindowChild::_SetWindow(frmMain* window) { ownerWindow = window; }

frmMain* frmMain::WindowChild::Window() const { return ownerWindow.data(); }

// ---------------------------------------------------------------- radCamper_

frmMain::radCamper_::radCamper_(qint64 index, QWidget* parent) : QRadioButton(parent), index_(index) {}

// ---------------------------------------------------------------- _wrapper_timGrid

frmMain::_wrapper_timGrid::_wrapper_timGrid(QObject* parent) : QTimer(parent) {}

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
    event->acceptProposedAction();
    if (DropObject) DropObject(event->mimeData(), event->dropAction());
}

// ---------------------------------------------------------------- _wrapper_urlVersion

frmMain::_wrapper_urlVersion::_wrapper_urlVersion(QObject* parent) : QNetworkAccessManager(parent) {}
