#pragma once
// The staff assistant "Schedule Events": the events of one activity-location
// in the active day range and, for the selected one, the free staff scored
// with a weight set; Schedule assigns the selected staff, and with Auto Select
// and Auto Schedule the window staffs the rest of the list by itself.

#include "ui/controls/Form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmAutoSched : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one.
    static frmAutoSched* Instance();
    static frmAutoSched* OpenInstance();
    // The parameter set last chosen, kept from one opening to the next (0: none).
    static qint64 AutoSchedParamID;

    frmAutoSched();

    // ---- properties
    qint64 ActLocID = 0;
    qint64 EventID = 0;

    // ---- controls
    QLineEdit* txtActLoc = nullptr;
    QLabel* lblParameters = nullptr;
    QComboBox* cbxParam = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbxEType = nullptr;
    QLabel* Label2 = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QPlainTextEdit* txtEventInfo = nullptr;
    QGroupBox* grpHowMany = nullptr;
    QRadioButton* radHowMany[4] = {nullptr, nullptr, nullptr, nullptr};  // members 1 .. 3
    QCheckBox* chSchedGroup = nullptr;
    QCheckBox* chSchedContinue = nullptr;
    QCheckBox* chAutoSelect = nullptr;
    QCheckBox* chAutoSched = nullptr;
    QPushButton* cmdNextEvent = nullptr;
    QPushButton* cmdSchedule = nullptr;
    QTreeWidget* lstStaff = nullptr;
    QLabel* lblStaffNeeded = nullptr;
    QPushButton* cmdParameters = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- methods
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void UpdateEventList();
    void UpdateStaffList();
    void ScheduleSelected();
    // Selects the next event; false when there is none (last row, empty list).
    bool SelectNextEvent();

    // ---- handlers
    void cmdCancel_Action();
    void lstStaff_Change();
    void chAutoSelect_Action();
    void cmdNextEvent_Action();
    void cmdSchedule_Action();
    void cbxParam_Change();
    void cmdParameters_Action();
    void cbxEType_Change();
    void cbxEType_TextChanged(const QString& text);
    void lstEvents_Change();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Lists and scores the staff of the current event; true when the walk of
    // Auto Schedule goes on to the next event.
    bool RefreshStaff();
    // Shows the selected event's description and staff numbers.
    void ShowSelectedEvent();
    bool walking_ = false;   // Auto Schedule is walking the list: no restart, no second scoring
};
