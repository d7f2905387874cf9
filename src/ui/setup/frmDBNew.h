#pragma once
// The new-database window: a connection name and the server, port, user,
// password and database of an empty database, and "Create New", which makes
// the program's tables there (DatabaseCreation::CreateNew), opens the new
// database in place of the open one and logs in as its administrator. One
// window at a time, shown without waiting.

#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmDBNew : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one.
    static frmDBNew* Instance();
    // The open window, or nullptr.
    static frmDBNew* OpenInstance();
    // Registers WindowId::DBNew: the window shown in front.
    static void RegisterOpener();

    // The slot the new entry went to; 0 until a creation has entered one.
    qint64 dbIndex = 0;

    QLabel* StaticText1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* txtHost = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* txtPort = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* StaticText6 = nullptr;
    QLineEdit* txtDBName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageWell1 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label1 = nullptr;

    void cmdOK_Action();
    void cmdCancel_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    friend class SingleWindow<frmDBNew>;
    explicit frmDBNew(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    bool opened_ = false;
    bool closed_ = false;
};
