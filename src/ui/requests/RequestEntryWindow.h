#pragma once
// What the two request entry windows share: the event type, the events and
// the campers, the list of entered requests, the scan field and its codes,
// saving and removing a request. frmRequests adds numbered choices and
// friends to go with; frmRequestsSimple saves one choice per camper.

#include "requests/RequestCodes.h"
#include "requests/RequestEntry.h"
#include "ui/controls/Form.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class RequestEntryWindow : public QWidget, public Form {
public:
    // ---- properties
    qint64 EventID = 0;
    qint64 Seq = 0;

    // ---- controls
    QLabel* StaticText1 = nullptr;
    QComboBox* cbxEType = nullptr;
    QLabel* lblWeeks = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* cbxEvents = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QLabel* StaticText3 = nullptr;
    QComboBox* cbxCamper = nullptr;
    QPushButton* cmdRemoveRequest = nullptr;
    QPushButton* cmdRefreshList = nullptr;
    QCheckBox* chShortList = nullptr;
    QFrame* RectUpdate = nullptr;
    QLabel* UpdateInfo = nullptr;
    QLabel* StaticText6 = nullptr;
    QWidget* cvScan = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNextCamper = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- handlers
    void cbxEType_Change();
    void cmdRefreshList_Action();
    virtual void cbxEvents_Change();
    void cmdSave_Action();
    void cmdNextCamper_Action();
    void cmdRemoveRequest_Action();
    void txtBarcode_KeyDown();
    void cmdClose_Action();
    void Event_Open();
    void Event_Close();

    // ---- methods
    void UpdateList();
    void UpdateEvents();
    virtual void UpdateCamperList();
    void ParseBarcode();
    void SaveRecord();

protected:
    // The rows both windows have; each window places the middle ones and adds
    // its own, the event type at the top and the scan row at the foot stand alike.
    struct Places {
        QRect EventTypeLabel{10, 12, 80, 20}, EventType{95, 10, 300, 24}, Weeks{405, 12, 210, 20};
        QRect EventLabel, Events, List, CamperLabel, Camper, Remove, Refresh, ShortList, Rect, Info;
        QRect ScanLabel{10, 452, 40, 20}, Scan{55, 440, 123, 40}, Save{195, 447, 80, 26}, Next{425, 447, 100, 26},
            Close{535, 447, 80, 26};
        int EventsTab = 0, CamperTab = 0, ListTab = 0;
    };
    static std::vector<ControlDesign> SharedControls(const Places& places);
    // The window's design: its name, the title and size both windows have, the controls.
    static FormDesign EntryDesign(const QString& name, const std::vector<ControlDesign>& controls);

    RequestEntryWindow(const FormDesign& design, Requests::EntryKind kind);
    void closeEvent(QCloseEvent* event) override;
    virtual void Released() = 0;

    // A camper code: the camper's StaffID (0 for a barcode that names nobody).
    virtual void CamperCode(qint64 staffId) = 0;
    // A choice code above 0.
    virtual void ChoiceCode(qint64) {}
    // The window's part of the request to save.
    virtual void FillRequest(Requests::RequestToSave&) {}
    // Readies the window's own controls after a save.
    virtual void AfterSave() {}
    qint64 ChosenCamper() const;

private:
    // Carries out one scanned or typed code.
    void RunCode(const QString& text);
    // Tells why a request was not saved. Codes scanned while the message is
    // up are kept, and carried out in turn once it is answered; a code only
    // begun waits in the scan field.
    void TellKeepingScans(const QString& message);
    void RunKeptCodes();

    Requests::EntryKind kind_;
    QStringList keptCodes_;
    bool runningKept_ = false;
};
