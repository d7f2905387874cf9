#pragma once
// The check-out window "Leave Camp or Activities": the person who leaves,
// chosen with the person picker or by a scanned or typed ID, the moment and
// the user, a reason that fills the notes and the in-camp box, and OK, which
// checks the person out (CheckOutStore). One window at a time.

#include "ui/controls/Form.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace Controls {
class Canvas;
}

class frmCheckOut : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmCheckOut* Instance();
    // The open window, or nullptr.
    static frmCheckOut* OpenInstance();
    static const FormDesign& DesignTable();
    // Opens the window by WindowId::CheckOut, with nobody chosen.
    static void RegisterOpener();

    // ---- controls
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtOutBy = nullptr;
    QLineEdit* txtOutDate = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdSave = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdSelectPerson = nullptr;
    QRadioButton* optReason[4] = {nullptr, nullptr, nullptr, nullptr};
    QCheckBox* chInCamp = nullptr;
    QPushButton* cmdScanID = nullptr;
    Controls::Canvas* cvScan = nullptr;
    QLineEdit* txtScanID = nullptr;
    QLabel* StaticText10 = nullptr;

    // ---- properties
    // The person leaving (StaffID); 0 while nobody is chosen.
    qint64 PID = 0;

    // How "Select Person" asks for the person: one of everybody; nothing after
    // Cancel. The person picker unless a test puts its own.
    std::function<std::optional<qint64>()> PickPerson;

    // ---- handlers
    void Event_Open();
    void Event_Close();
    void cmdClose_Action();
    void txtNotes_TextChange();
    void cmdSave_Action();
    void cmdSelectPerson_Action();
    void optReason_Action(int index);
    void cmdScanID_Action();
    bool txtScanID_KeyDown(const QString& key);
    void txtScanID_LostFocus();

    // ---- methods
    void UpdateForm();
    void EnableForm(bool enabled);
    void ParseBarcode();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename W>
    friend class SingleWindow;
    frmCheckOut();

    // The notes changed since the person was chosen.
    bool Modified = false;
    // The moment the person was chosen, as txtOutDate shows it.
    QDateTime outMoment_;
    bool opened_ = false;
    bool closed_ = false;
};
