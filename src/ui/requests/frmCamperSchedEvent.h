#pragma once
// "Requests": the campers who asked for one event, scored best first; the
// ticked ones are scheduled onto the event or taken off it.

#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class SwitchButton;

class frmCamperSchedEvent : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmCamperSchedEvent* Instance();
    static frmCamperSchedEvent* OpenInstance();
    // Lists the event's requests and brings the window forward.
    static void OpenForEvent(qint64 eventId);

    frmCamperSchedEvent();

    // ---- properties
    qint64 EventID = 0;
    qint64 CategoryID = 0;
    qint64 ScheduledCount = 0;

    // ---- controls
    QLabel* lblRequests = nullptr;
    QLabel* lblInfo = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QLabel* lblEventTime = nullptr;
    SwitchButton* swAnyTime = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    SwitchButton* swAll = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdSchedule = nullptr;
    QPushButton* cmdUnschedule = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- handlers
    void cmdClose_Action();
    void cmdSchedule_Action();
    void cmdUnschedule_Action();
    void lstRequests_CellAction();
    void cmdRefresh_Action();
    void Event_Close();
    void Event_Open();

    // ---- methods
    void UpdateRequestList();
    void UpdateInfo();

protected:
    void closeEvent(QCloseEvent* event) override;
};
