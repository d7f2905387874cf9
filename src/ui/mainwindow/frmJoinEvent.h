#pragma once
// Putting the bunk or person a grid tab shows onto an event of one grid cell:
// the events of an activity (a bunk), of an activity-location (a person), or
// every visible event with the person's skill and staffing (finding an event
// for a staff member). Join puts the bunk or person on the selected event, New
// on a new event at the activity-location; both close the window. A new window
// for each opening (GridEdit::OpenJoinEvent), shown beside the others.

#include "grid/JoinEvent.h"
#include "ui/controls/Form.h"
#include "ui/mainwindow/GridMenu.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class frmJoinEvent : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // Registers the window as the grid's join window.
    static void RegisterOpener();
    // A new window, shown, given the request and filled.
    static frmJoinEvent* Open(const GridEdit::JoinEventRequest& request);

    explicit frmJoinEvent(QWidget* parent = nullptr);

    // ---- properties
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ActLocID = 0;
    qint64 RecordID = 0;
    qint64 ItemType = 0;
    qint64 ActID = 0;

    QPlainTextEdit* txtEventInfo = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QPushButton* cmdJoin = nullptr;
    QPushButton* cmdNew = nullptr;
    QLabel* txtWDP = nullptr;
    QPushButton* cmdEdit = nullptr;
    QCheckBox* chInDept = nullptr;

    // Sets New's state and rebuilds the list and the day-and-period line.
    void UpdateList();
    // Puts the bunk or person on the chosen event and closes the window.
    void JoinEvent();

    void cmdClose_Action();
    void lstEvents_Change();
    void lstEvents_DoubleClick();
    void cmdJoin_Action();
    void cmdNew_Action();
    void cmdEdit_Action();
    void chInDept_Action();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ::JoinEvent::Target Target() const;
    void Event_Open();
    void Event_Close();
    void Event_Activate();
};
