#pragma once
// The control classes made for the main window: the Staff / Camper radio
// buttons, the grid's hover timer, the tab bar and the connection of the
// version check. Each window builds its own and connects them to its own
// handlers; the timer, the tab bar and the connection keep a weak link to
// their window, which never keeps the window alive.

#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/mainwindow/frmMain.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <functional>

class frmMain::WindowChild {
public:
    virtual ~WindowChild();

    // The object's index in its control set, as the window gives it.
    qint64 Index = 0;

    // Links the object to its window (replacing any earlier link).
    void SetWindow(frmMain* window);
    // The window, or nullptr before the link is set and once the window is gone.
    frmMain* Window() const;
    void SetIndex(qint64 index) { Index = index; }

private:
    // Weak: cleared when the window is destroyed.
    QPointer<frmMain> ownerWindow;
};

class frmMain::radCamper_ : public QRadioButton {
public:
    // Member `index` of the pair (0 "Staff", 1 "Camper").
    explicit radCamper_(qint64 index, QWidget* parent = nullptr);
    qint64 Index() const { return index_; }

private:
    qint64 index_;
};

class frmMain::timGrid_ : public QTimer, public frmMain::WindowChild {
public:
    explicit timGrid_(QObject* parent = nullptr);
};

class frmMain::tabMain_ : public TabStrip, public frmMain::WindowChild {
public:
    explicit tabMain_(QWidget* parent = nullptr);

    // Runs when something dragged from elsewhere is dropped on the bar (the
    // dragged data, the drop action).
    std::function<void(const QMimeData* item, Qt::DropAction action)> DropObject;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class frmMain::urlVersion_ : public QNetworkAccessManager, public frmMain::WindowChild {
public:
    explicit urlVersion_(QObject* parent = nullptr);
};
