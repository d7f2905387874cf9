#pragma once
// The user accounts editor: an administrator lists the accounts (all, or the
// active ones), shows one, changes its names, password, department, ten
// rights and start screen, adds and deletes accounts. The store
// (session/UserStore.h) checks the rights and rules of every write. One window
// at a time; it closes when its user logs out.

#include "ui/recordeditor/RecordEditorWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SwitchButton;

class frmUsers : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmUsers* Instance();
    static frmUsers* OpenInstance();

    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtFullname = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtVerifyPassword = nullptr;
    QCheckBox* chEnabled = nullptr;
    QComboBox* cbxDept = nullptr;
    QComboBox* cbxStartScreen = nullptr;
    QCheckBox* chAdminPriv = nullptr;
    QCheckBox* chActivityPriv = nullptr;
    QCheckBox* chPrintPriv = nullptr;
    QCheckBox* chStaffPriv = nullptr;
    QCheckBox* chUpdatePriv = nullptr;
    QCheckBox* chPermissionPriv = nullptr;
    QCheckBox* chBankerPriv = nullptr;
    QCheckBox* chMedicalPriv = nullptr;
    QCheckBox* chSetWeeksPriv = nullptr;
    QCheckBox* chMealPrepPriv = nullptr;
    SwitchButton* swActive = nullptr;
    QPushButton* cmdAutoLogin = nullptr;

    // The stored digest of the shown account, as it was loaded.
    QString HashedPassword;
    // Its user name as it was loaded, blanks and all.
    QString LoadedUsername;

    void lstUsers_Change() { List_Change(); }
    // Lists all accounts, or only the active ones; the form stays as it is.
    void swActive_Action() { UpdateList(); }
    // Appends the shown account's sign-up automatic-login section to a file
    // the user picks (UserStore::AppendSignupAutoLogin).
    void cmdAutoLogin_Action();

protected:
    bool ReadList(std::vector<RecordEditor::ListRow>& rows) override;
    RecordEditor::Outcome DeleteRecord() override;
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;
    void AfterSave() override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmUsers>;
    explicit frmUsers(QWidget* parent = nullptr);
    // The ten rights in the store's order, with their columns.
    std::vector<std::pair<QString, QCheckBox*>> Rights() const;
    void FillPopups();
    void EmptyPasswords();
    bool checkedDups_ = false;
};
