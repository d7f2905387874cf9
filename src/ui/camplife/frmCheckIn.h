#pragma once
// The check-in window: everybody checked out of camp who is not back yet, one
// record in the form below the list, and the commands to save its notes,
// check the person in, check a further person out and bring up the main
// window. The list refreshes itself every minute and when the window becomes
// active; a form with unsaved edits is never replaced by either. Reads and
// saves go through OutOfCampStore.

#include "ui/controls/Form.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

class frmCheckIn : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmCheckIn* Instance();
    // The open window, or nullptr.
    static frmCheckIn* OpenInstance();
    static const FormDesign& DesignTable();

    // How "Main Schedule" shows the main window (installed at start-up).
    static void SetMainWindowShower(std::function<void()> show);

    // The periods of the refresh timer.
    static constexpr int kRefreshPeriod = 60000;
    static constexpr int kWorkingPeriod = 300000;

    QTreeWidget* lstOut = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtOutDate = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chInCamp = nullptr;
    QPushButton* cmdCheckIn = nullptr;
    QPushButton* cmdCheckOut = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* tbMain = nullptr;
    QLabel* UpdateInfo = nullptr;
    QTimer* timRefresh = nullptr;

    // The record in the form (0: none yet), its person, its Seq as loaded,
    // and whether the form holds unsaved edits.
    qint64 OID = 0;
    qint64 PID = 0;
    qint64 Seq = 0;
    bool Modified = false;

    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void UpdateList();
    void UpdateForm();
    void EnableForm(bool enabled);
    // Saves the form into record OID, with checkIn also checking the person
    // in. True when it was saved.
    bool SaveRecord(bool checkIn);

    void cmdClose_Action();
    void txtNotes_TextChange();
    void chInCamp_Action();
    void cmdUpdate_Action();
    void cmdCheckIn_Action();
    void lstOut_Change();
    void cmdCheckOut_Action();
    void timRefresh_Action();
    void tbMain_Pressed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit frmCheckIn(QWidget* parent = nullptr);
    void MarkEdited();
    bool opened_ = false;
    bool closed_ = false;
    bool filling_ = false;
};
