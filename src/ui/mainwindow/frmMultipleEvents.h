#pragma once
// The events of one grid cell (a day and period of a bunk, a staff member, a
// camper or an activity-location): the chosen event's description and camper
// count, and buttons that edit, hide, show, delete, report, unschedule, copy or
// staff it and open main-window tabs for its people and activity-location. A
// new window for each crowded cell the grid opens (Events::ShowMultipleEvents);
// left alone it closes itself after two minutes.

#include "grid/CellEventList.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

class frmMultipleEvents : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // Registers the window as the way the grid shows a cell's events.
    static void RegisterOpener();
    // A new window on the cell: the values set, the list filled, the window shown.
    static frmMultipleEvents* Open(qint64 itemType, qint64 recordId, qint64 dayOfCamp, qint64 periodId,
                                   bool allInDept);
    // The self-closing countdown of new windows (tests shorten it); 120000 ms.
    static void SetCountdown(int milliseconds);
    static int Countdown();

    explicit frmMultipleEvents(QWidget* parent = nullptr);

    // ---- properties
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    bool AllInDept = false;
    // The event chosen last; a cleared selection or a new list keeps it.
    qint64 EventID = 0;

    QLabel* txtWDP = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdFindStaff = nullptr;
    QPushButton* cmdShowActLoc = nullptr;
    QPushButton* cmdShowStaff = nullptr;
    QPushButton* cmdShowCampers = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdUnHide = nullptr;
    QPushButton* cmdUnschedule = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdReport = nullptr;
    QPlainTextEdit* txtEventInfo = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* imgInfo = nullptr;
    QTimer* Timer1 = nullptr;

    // Rebuilds the list from the database; no row is selected afterwards.
    void UpdateList();

    void lstEvents_Change();
    void lstEvents_DoubleClick();
    void cmdClose_Action();
    void Timer1_Action();
    void cmdEdit_Action();
    void cmdHide_Action();
    void cmdUnHide_Action();
    void cmdDelete_Action();
    void cmdReport_Action();
    void cmdUnschedule_Action();
    void cmdCopy_Action();
    void cmdFindStaff_Action();
    void cmdShowStaff_Action();
    void cmdShowCampers_Action();
    void cmdShowActLoc_Action();

    // An action (or a question inside one) is running: the countdown waits for it.
    bool Busy() const { return busy_ > 0; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    // Starts the two minutes anew.
    void RestartCountdown();
    // Whether the chosen event may be changed here; tells the user when not.
    bool MayChangeChosen();
    void Hide(bool hidden);
    void ShowPeople(bool campers);
    CellEventList::Cell Cell() const;

    int busy_ = 0;
};
