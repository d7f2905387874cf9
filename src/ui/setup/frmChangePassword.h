#pragma once
// The logged-in user changes his own password: the old one, the new one
// typed twice. The store (session/UserStore.h) proves the old password and
// writes only this user's row. One window at a time; it closes when its user
// logs out.

#include "session/UserStore.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

class frmChangePassword : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmChangePassword* Instance();
    static frmChangePassword* OpenInstance();

    QLineEdit* Username = nullptr;
    QLineEdit* FullName = nullptr;
    QLineEdit* OldPassword = nullptr;
    QLineEdit* NewPassword = nullptr;
    QLineEdit* VerifyPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // A password field was typed in since the window opened or last saved.
    bool Modified = false;

    void Event_Open();
    void Event_Close();
    // True when there was nothing to save or the password was saved.
    bool SaveRecord();
    void cmdOK_Action();
    void cmdCancel_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class SingleWindow<frmChangePassword>;
    explicit frmChangePassword(QWidget* parent = nullptr);
    UserStore::OwnAccount account_;
    bool opened_ = false;
    bool closed_ = false;
};
