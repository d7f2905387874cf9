#pragma once
// "Prepare Signups": camper barcodes checked, given and repaired, and the
// sign-up sheets, labels and scanning sheets started for the chosen event
// types and bunks.

#include "ui/controls/Form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class ReportButton;

class frmPrepSignup : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, made and loaded (Event_Open) on first use.
    static frmPrepSignup* Instance();
    // The open window, or nullptr.
    static frmPrepSignup* OpenInstance();
    static void RegisterOpener();

    // The form in its design state; the accessor loads it.
    frmPrepSignup();

    // ---- controls
    QTabWidget* tabSignups = nullptr;
    QLabel* lblSelect = nullptr;
    QTreeWidget* lstEType = nullptr;
    QPushButton* cmdSignupSheet = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* lblBunkSelect = nullptr;
    QTreeWidget* lstBunks = nullptr;
    QCheckBox* chAdvance = nullptr;
    QCheckBox* chSkip = nullptr;
    QLabel* lblCount = nullptr;
    QLineEdit* txtCount = nullptr;
    QLabel* lblCount1 = nullptr;
    QComboBox* cbxIdentify = nullptr;
    QLineEdit* txtCustomSequence = nullptr;
    QLabel* lblCount2 = nullptr;
    QPushButton* cmdLabels = nullptr;
    QPushButton* cmdList = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* cbxEType = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QPushButton* cmdActivityList = nullptr;
    ReportButton* cmdPrintEventList = nullptr;
    ReportButton* cmdPrintEventListChoices = nullptr;
    QPushButton* cmdRequests = nullptr;
    QLabel* lblMissingBarcodes = nullptr;
    QPushButton* cmdAssignBarcodes = nullptr;
    QPushButton* cmdFixDupBarcodes = nullptr;
    QLabel* lblDuplicateBarcodes = nullptr;
    QLabel* lblWeeksInfo = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- handlers
    void cmdSignupSheet_Action();
    void cmdLabels_Action();
    void cmdList_Action();
    void cmdActivityList_Action();
    void cmdPrintEventList_Action();
    void cmdPrintEventListChoices_Action();
    void cmdRequests_Action();
    void cmdAssignBarcodes_Action();
    void cmdFixDupBarcodes_Action();
    void cmdClose_Action();
    void Event_Close();
    void Event_Open();
    void Event_Activate();

    // ---- methods
    void UpdateBarcodeStatus();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool BarcodesReady();
    // The event type chosen on the scanning page, 0 for none.
    qint64 ChosenEventType() const;
    bool opened_ = false;
};
