#pragma once
// "Camper Requests": every request of one camper, the scheduled ones in bold,
// and the scheduled share of each choice. One window per opening; it closes
// itself two minutes after it opened.

#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmCamperRequests : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // A new window for the camper, filled and shown in front of parent.
    static frmCamperRequests* OpenForCamper(qint64 camperStaffId, QWidget* parent = nullptr);

    frmCamperRequests();

    // The camper shown; 0 shows nothing.
    qint64 CamperStaffID = 0;

    // ---- controls
    QLabel* lblHeader = nullptr;
    QToolButton* cmdHelp = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- handlers
    void cmdClose_Action();
    void Timer1_Action();
    // Whether the row's cells are drawn bold: the row is scheduled.
    bool lstRequests_CellTextPaint(const QTreeWidgetItem* row) const;
    void lstRequests_DoubleClick();
    void cmdHelp_Action();
    void Event_Open();
    void Event_Activate();
    void Event_Close();

    // ---- methods
    void UpdateList();

    // The time the window stays open, in ms.
    static constexpr int kLifetimeMs = 120000;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape presses Close.
    void keyPressEvent(QKeyEvent* event) override;
};
