#pragma once
// "Best Facilities": events of the active day range that could move to a
// better free activity-location of their activity; Move Event moves one,
// Edit Event opens it in the event editor.

#include "ui/controls/Form.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frmBestFacility : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmBestFacility* Instance();
    static frmBestFacility* OpenInstance();

    frmBestFacility();

    QLabel* lblList = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QCheckBox* chAreas = nullptr;
    QPushButton* cmdMoveEvent = nullptr;
    QPushButton* cmdEditEvent = nullptr;
    QPushButton* cmdClose = nullptr;

    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void UpdateList();

    void cmdMoveEvent_Action();
    void cmdEditEvent_Action();
    void chAreas_Action();
    void cmdClose_Action();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool busy_ = false;  // a message of a handler is showing: its activation does not refresh
};
