#pragma once
// The bunk editor: the camp's bunks with their name, description, external
// name, gender, unit, display order, trainee kind and sessions; adding,
// deleting, copying and merging bunks. The camp's words for a bunk and a
// unit stand in its title and captions. One window at a time.
//
// The sessions list is edited in the window (ChildrenModified) and written by
// the save; a change of the sessions alone is dropped without a question when
// another bunk is chosen.

#include "ui/recordeditor/RecordEditorWindow.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class SegmentedSelector;

class frmBunk : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmBunk* Instance();
    static frmBunk* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtExternalName = nullptr;
    QLineEdit* txtDisplayOrder = nullptr;
    QLineEdit* txtCopying = nullptr;
    QComboBox* cbxUnit = nullptr;
    QComboBox* cbxTrainees = nullptr;
    QComboBox* cbxAddSession = nullptr;
    QTreeWidget* lstSessions = nullptr;
    QPushButton* cmdRemoveSession = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdMerge = nullptr;
    SegmentedSelector* segGender = nullptr;
    QToolButton* cmdEditUnit = nullptr;
    QToolButton* cmdEditSession = nullptr;

    // Picks the bunk to merge into: its BunkID, or nothing when cancelled.
    // The record selector unless replaced (a test answers for it).
    std::function<std::optional<qint64>()> PickTarget;

    void lstBunk_Change() { List_Change(); }
    // The gender code the segments show: 0 mixed (also with none selected), 1 boys, 2 girls.
    qint64 GetGenderValue() const;
    void cbxAddSession_Change();
    void cmdRemoveSession_Action();
    void cmdCopy_Action();
    void cmdMerge_Action();
    void cmdEditUnit_Pressed();
    void cmdEditSession_Pressed();
    // The SessionIDs of the sessions list, in its order.
    QList<qint64> ListedSessions() const;

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SingleWindow<frmBunk>;
    explicit frmBunk(QWidget* parent = nullptr);
    void FitListColumns();
};
