#pragma once
// "Select Event": moves a camper, for one period, from the clicked event into
// another sign-up event of the bunk's sign-up at that time.

#include "grid/SignupChoice.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmSelectCamperEvent : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmSelectCamperEvent* Instance();
    static frmSelectCamperEvent* OpenInstance();
    // Fills the window with the camper's choice and brings it forward.
    static void OpenChoice(const CamperSignup::Choice& choice);

    frmSelectCamperEvent();

    // ---- properties
    qint64 CamperStaffID = 0;
    qint64 CtktToDelete = 0;

    // ---- controls
    QLabel* lblEvents = nullptr;
    QLabel* lblEvents1 = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QLabel* lblEvents2 = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QLabel* StaticText1 = nullptr;
    QList<QRadioButton*> radChoice;  // 1st, 2nd, 3rd
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- handlers
    void cmdOK_Action();
    void cmdCancel_Action();
    void lstRequests_Change();
    void Event_Open();
    void Event_Close();

    // ---- methods
    void Fill(const CamperSignup::Choice& choice);
    void OK();

protected:
    void closeEvent(QCloseEvent* event) override;
};
