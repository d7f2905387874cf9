#pragma once
// The connection window: the saved server connections (slots 1..25 of
// App().DatabaseConnection), the six fields of the one shown, Connect and
// Cancel, Add, Delete, and Export and Import of a connection file. Choosing a
// connection makes it current; Connect stores the fields and, when a database
// is open, connects anew. Callers that were not connected connect after it has
// closed. One window at a time. The slot rules are ConnectionSlots', the file
// is ConnectionFile's; this window only wires them to its controls.

#include "schema/Connect.h"
#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDBConnect : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one.
    static frmDBConnect* Instance();
    // The open window, or nullptr.
    static frmDBConnect* OpenInstance();

    // The six fields are to be stored into slot dbIndex before another entry
    // is shown or the window connects.
    bool Modified = false;
    // The slot (1..25) whose entry the fields show; 0 for none.
    qint64 dbIndex = 0;

    QLabel* StaticText8 = nullptr;
    QComboBox* cbxDB = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtDBName = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageWell1 = nullptr;

    // Shows the window modally and returns when it has closed.
    void ShowModal();

    // Fills the list from the saved connections and selects slot `index`.
    // When slot 1 is empty it first puts "My Connection" there, with the
    // settings of Data::DB, and makes it current.
    void UpdateList(qint64 index);
    // Stores the six fields into the slot (a listed one, or the free slot
    // after them) and has the options file rewritten.
    void Save(qint64 slot);
    // Stores the shown fields, then adds "New Connection" with the settings of
    // Data::DB in the lowest free slot and shows it. False when the list is full.
    bool AddConnection();
    // Asks for a connection file and puts its entry into the six fields.
    void Import();

    void cbxDB_Change();
    void cmdAdd_Action();
    void cmdDelete_Action();
    void cmdImport_Action();
    void cmdExport_Action();
    void cmdOK_Action();
    void cmdCancel_Action();

    // Tests: while a script is set, ShowModal shows the window and runs the
    // script in place of the modal loop; a window the script leaves open is
    // closed afterwards, as by Cancel.
    using ModalScript = std::function<void(frmDBConnect&)>;
    static void SetModalScript(ModalScript script);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    friend class SingleWindow<frmDBConnect>;
    explicit frmDBConnect(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
    // Stores changed fields: into slot dbIndex, or, when they belong to no
    // entry, as a new entry in the lowest free slot. False when that slot was
    // wanted and the list is full (the user has been told).
    bool StorePending();
    void ShowEntry(const Data::ConnectionEntry& entry);
    Data::ConnectionEntry ShownEntry() const;
    bool opened_ = false;
    bool closed_ = false;
};
