#pragma once
// The medication records of one person: the person's medications in a list,
// the selected one in the form below it, and the commands to choose the
// person, open the person editor, and save, add and delete medications. Only
// for users with the medical right: the window re-checks it whenever it
// becomes active and closes without it. Reads and writes go through
// MedicationStore, which deciphers and enciphers the texts under the key of
// each row's own person.

#include "ui/recordeditor/RecordEditorWindow.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class frmMedication : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmMedication* Instance();
    static frmMedication* OpenInstance();
    // Opens the window (on the person, when id is above 0); false without the
    // medical right.
    static bool OpenPerson(qint64 id, QWidget* from);
    static void RegisterOpener();

    QTreeWidget* lstMedications = nullptr;
    QLineEdit* txtMedication = nullptr;
    QLineEdit* txtDose = nullptr;
    QLineEdit* txtPRNInfo = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chBreakfast = nullptr;
    QCheckBox* chLunch = nullptr;
    QCheckBox* chDinner = nullptr;
    QCheckBox* chBedtime = nullptr;
    QCheckBox* chPRN = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdViewStaff = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFirstDay = nullptr;
    QPushButton* cmdLastDay = nullptr;
    QLabel* UpdateInfo = nullptr;

    // The person shown (StaffID); 0 while none is chosen.
    qint64 PID = 0;
    // How "Select Person" asks for the person: a StaffID, nothing when cancelled.
    std::function<std::optional<qint64>()> PickPerson;

    void Event_Activate();
    // Shows the person in PID: the title, the person's commands and the list.
    void SetFormCaption();
    void SelectPerson();

    void cmdClose_Action();
    void cmdSelect_Action();
    void cmdViewStaff_Action();
    void cmdAdd_Action();
    void cmdFirstDay_Action();
    void cmdLastDay_Action();
    void lstMedications_Change() { List_Change(); }

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    void SelectionCleared() override;
    RecordEditor::Values ReadForm() const override;
    void AfterOpen() override;
    void AfterSave() override;
    void OfferSave() override;

    bool ReadList(std::vector<RecordEditor::ListRow>& rows) override;
    bool ReadRecord(qint64 key, RecordEditor::LoadedRecord& record) override;
    RecordEditor::SaveResult WriteRecord() override;
    qint64 AddRecord() override;
    RecordEditor::Outcome DeleteRecord() override;

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class SingleWindow<frmMedication>;
    explicit frmMedication(QWidget* parent = nullptr);
    // Asks "Do you want to save the updated medication?" while the form holds
    // edits; saves on "Save". The action goes on either way.
    void OfferSaveBeforeLeaving();
    // Puts the person's first or last day into the date field.
    void SetPersonDay(QLineEdit* field, bool lastDay);
    // Closes the window soon when the user has no medical right.
    bool CloseWithoutRight();
};
