#pragma once
// The login window: a user name and a password, checked by Globals::Login,
// which opens the user's start window. "Remember Me" keeps the login for the
// automatic login of later starts. One window at a time.

#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one with empty fields.
    static frmLogin* Instance();
    // The open window, or nullptr.
    static frmLogin* OpenInstance();

    QLabel* ImageWell1 = nullptr;
    QLabel* CS = nullptr;
    QLabel* DatabaseTitle = nullptr;
    QLabel* Banner = nullptr;
    QLabel* DBInfo = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* Username = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* Password = nullptr;
    QCheckBox* chRememberME = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label1 = nullptr;

    // Shows the window modally and returns when it has closed.
    void ShowModal();

    void cmdOK_Action();
    void cmdCancel_Action();

    // Tests: while a script is set, ShowModal shows the window and runs the
    // script in place of the modal loop; a window the script leaves open is
    // closed afterwards, as by its close box.
    using ModalScript = std::function<void(frmLogin&)>;
    static void SetModalScript(ModalScript script);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    friend class SingleWindow<frmLogin>;
    explicit frmLogin(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    void Remember();
    bool opened_ = false;
    bool closed_ = false;
};
