#pragma once
// "Camper Scheduling": campers placed into the sign-up events of one event
// type from their requests, in five steps on five pages - first choices of
// events with room for all, a manual selection from the scored requests, the
// other choices, the holes in campers' sign-up periods, and hiding events
// that stayed under-filled.

#include "scheduling/CamperPhases.h"
#include "scheduling/RequestScoring.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class SwitchButton;

class frmCamperSched : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmCamperSched* Instance();
    static frmCamperSched* OpenInstance();

    frmCamperSched();

    // ---- properties
    qint64 EventID = 0;
    qint64 CategoryID = 0;
    bool ScheduleGroup = false;
    Scheduling::CamperScheduleWeights Weights;  // read by GetParams at every request list
    qint64 MaxCampers = 0;

    // ---- controls
    QLabel* lblEventType = nullptr;
    QComboBox* cbxEType = nullptr;
    QLabel* lblWeeksInfo = nullptr;
    QTabWidget* tabCamperSched = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPhase1 = nullptr;
    QLabel* StaticText5 = nullptr;
    QPlainTextEdit* txtLog1 = nullptr;
    QLabel* StaticText6 = nullptr;
    SwitchButton* swShowAll = nullptr;
    QLabel* lblCamperWeeks1 = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* lblSelectionInfo = nullptr;
    SwitchButton* swShowAllChoices = nullptr;
    QLabel* lblCamperWeeks2 = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QPushButton* cmdSchedule = nullptr;
    QPushButton* cmdSelectTop = nullptr;
    QPushButton* cmdParams = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QPushButton* cmdPhase3 = nullptr;
    QLabel* StaticText9 = nullptr;
    QPlainTextEdit* txtLog3 = nullptr;
    QPushButton* cmdPhase4 = nullptr;
    QLabel* lblPhase11 = nullptr;
    QPlainTextEdit* txtLog4 = nullptr;
    QLabel* StaticText12 = nullptr;
    QTreeWidget* lstClose = nullptr;
    QPushButton* cmdUpdateCloseList = nullptr;
    QPushButton* cmdHideEvent = nullptr;
    QPushButton* cmdEditEvent = nullptr;

    // ---- handlers
    void cmdClose_Action();
    void tabCamperSched_Change();
    void cmdPhase1_Action();
    void lstEvents_Change();
    void cmdPhase4_Action();
    void lstRequests_Change();
    void lstRequests_CellAction();
    void cmdSchedule_Action();
    void cmdPhase3_Action();
    void cmdUpdateCloseList_Action();
    void cmdHideEvent_Action();
    void cmdEditEvent_Action();
    void cmdParams_Action();
    void swShowAll_Action();
    void swShowAllChoices_Action();
    void cmdSelectTop_Action();
    void lstClose_Change();
    void cbxEType_Change();
    void Event_Close();
    void Event_Open();

    // ---- methods
    void UpdateEventList();
    void UpdateRequestList();
    void UpdateEventsToClose();
    void GetParams();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a phase into its log; the message at its end.
    void RunPhase(Scheduling::CamperPhase phase, QPlainTextEdit* log, const QString& complete);
    qint64 ChosenType() const;
    bool working_ = false;  // a step is running: the list handlers wait
};
