#pragma once
// "Scan Barcodes": sign-up sheets scanned into camper tickets and permission
// codes into camper qualifications.

#include "requests/SignupScan.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class frmScan : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmScan* Instance();
    static frmScan* OpenInstance();

    frmScan();

    // ---- controls
    QLabel* StaticText1 = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdDone = nullptr;

    // ---- handlers
    void txtBarcode_KeyDown();
    void cmdDone_Action();
    void Event_Open();
    void Event_Close();

    // ---- methods
    void ParseBarcode();

    // The window's state.
    Requests::SignupScanner Scanner;

protected:
    void closeEvent(QCloseEvent* event) override;
};
