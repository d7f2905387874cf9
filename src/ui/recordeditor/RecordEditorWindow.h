#pragma once
// The window half of every list-and-form record editor: a list of records on
// the left (hidden key in column 0, the name in column 1), the form of the
// selected record, the updated-by strip (RectUpdate, UpdateInfo) and the
// buttons cmdOK, cmdApply, cmdCancel, cmdAdd and cmdDelete. The store half
// (recordeditor/RecordEditor.h) does every read and write; this class wires
// the list, the buttons and the save prompt to it.
//
// A window derives from it, declares its design table with those controls
// and a list of kind Tree, binds its plain controls to their fields (Bind,
// recordeditor/FieldBinding.h: the base fills them, reads them back and
// watches their edits), and tells the base:
//   FillForm     what the bindings cannot fill (their edits are ignored meanwhile)
//   ReadForm     what the bindings cannot read, as the store compares and writes
//                it; a column it gives replaces the bound one
//   EnableForm   the fields enabled (a record loaded) or not
//   ShownName    the name as the form shows it (the question and journal of a deletion)
//   ReleaseInstance  SingleWindow<W>::Release(this)
// and may add AfterLoad (a second list), AfterOpen (warnings) and
// AfterDelete. Fields report their edits through WatchEdits.
//
// A window whose commands have other names (or that lacks OK) names them
// (Commands), and one whose records belong to a parent record or need checks
// of their own gives its own store calls (ReadList, ReadRecord, WriteRecord,
// AddRecord, DeleteRecord); by default these run the table's operations.
//
// What the editors share:
// - the commands are enabled by the table's right when the window opens;
//   the store checks the right again on every write;
// - a line edit named "txt" + the column of a text field takes the column's
//   width as its maximum length when the window opens, unless the window set
//   one (controls/ColumnLimits.h);
// - loading a record counts as no edit; an edit counts only with a record
//   loaded (RecordEditor::EditorState);
// - picking another row with unsaved edits (and the right) asks "Do you want
//   to save this record?" ("Save" / "Cancel") and saves into the record being
//   left; the new row is loaded in any case; so does Add before it inserts;
// - edits of a record's child rows (State.ChildrenModified, set by the
//   window) are saved with the fields; on their own they are dropped without
//   a question when another row is picked;
// - a refill keeps the shown record selected; the loaded key changes only
//   after a successful read;
// - Cancel and the close box close without a question; Enter presses OK,
//   Escape Cancel;
// - a window belongs to the session it was made in: once that session has
//   ended (a log-out, another database) its Save, Add and Delete write nothing.

#include "data/ChangeFeed.h"
#include "data/Session.h"
#include "recordeditor/RecordEditor.h"
#include "ui/controls/Form.h"
#include "ui/recordeditor/FieldBinding.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTreeWidget;

class RecordEditorWindow : public QWidget, public Form {
    Q_OBJECT
public:
    ~RecordEditorWindow() override;

    // The names of the window's commands; an empty name: the window has no
    // such command, or wires it itself.
    struct Commands {
        QString OK = QStringLiteral("cmdOK");
        QString Apply = QStringLiteral("cmdApply");
        QString Cancel = QStringLiteral("cmdCancel");
        QString Add = QStringLiteral("cmdAdd");
        QString Delete = QStringLiteral("cmdDelete");
    };

    // The record in the form, its Seq and whether it holds unsaved edits.
    RecordEditor::EditorState State;
    // True while UpdateList refills the list: selection changes are ignored.
    bool Freeze = false;

    // Shows the window, not modally, in front of the others (Windows::ShowInFront:
    // the first time centred over `from` when it has no remembered place).
    void ShowInFront(QWidget* from = nullptr);
    void Event_Open();
    void Event_Close();
    // Refills the list; the shown record stays selected.
    void UpdateList();
    // Loads the selected row's record (nothing happens with no row selected).
    void UpdateForm();
    // Loads the record of that key; false when it could not be read (the
    // form and its key stay as they were).
    bool LoadRecord(qint64 key);
    // True when there was nothing to save or the record was saved.
    bool SaveRecord();
    // The list's selection changed (by the user or the program).
    void List_Change();
    // Any edit of a field.
    void Edited();

    void cmdOK_Action();
    void cmdApply_Action();
    void cmdCancel_Action();
    void cmdAdd_Action();
    void cmdDelete_Action();

    // The key of the selected row; 0 for none.
    qint64 SelectedKey() const;
    // Selects the row of the key (no selection when it has none) without
    // running the selection handler.
    void SelectKey(qint64 key);

    QTreeWidget* List() const { return list_; }

protected:
    RecordEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table, const QString& listName,
                       QWidget* parent = nullptr);
    RecordEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table, const QString& listName,
                       const Commands& commands, QWidget* parent = nullptr);

    // Apply shows the stored record again after its save, saved or refused
    // (a refusal over another user's change then leaves the fresh Seq to save
    // on). Off: Apply only saves, as most editors' Apply does.
    bool ApplyReloads = false;

    // The store calls of the list, the form and the commands.
    virtual bool ReadList(std::vector<RecordEditor::ListRow>& rows);
    virtual bool ReadRecord(qint64 key, RecordEditor::LoadedRecord& record);
    virtual RecordEditor::SaveResult WriteRecord();
    virtual qint64 AddRecord();
    virtual RecordEditor::Outcome DeleteRecord();

    // Binds the window's plain controls to their fields (once, in the
    // constructor) and watches their edits.
    void Bind(const std::vector<RecordBinding::Binding>& bindings);
    // The form's values: the bound controls', then ReadForm's in place of
    // (or beside) them.
    RecordEditor::Values FormValues() const;

    // The list's selection was cleared (not while Freeze): the form stays as
    // it is unless the editor says otherwise.
    virtual void SelectionCleared() {}
    virtual void FillForm(const RecordEditor::LoadedRecord&) {}
    virtual RecordEditor::Values ReadForm() const { return {}; }
    virtual void EnableForm(bool enabled) = 0;
    virtual QString ShownName() const = 0;
    virtual void ReleaseInstance() = 0;
    virtual void AfterLoad() {}
    virtual void AfterOpen() {}
    virtual void AfterDelete() {}
    virtual void AfterAdd() {}
    // After a save that went through (the form stays as it is).
    virtual void AfterSave() {}

    // The field's edits set Modified (not while a record is being filled in).
    void WatchEdits(QLineEdit* field);
    void WatchEdits(QPlainTextEdit* field);
    // Runs check when the field loses the focus to another control (by Tab,
    // the mouse or the program); a refusal, which check has told, puts the
    // focus back. A save checks again, since Enter presses OK without
    // leaving the field.
    void CheckOnLeaving(QLineEdit* field, std::function<bool(const QString& text)> check);
    void WatchEdits(QComboBox* field);
    void WatchEdits(QAbstractButton* field);

    // Fills the drop-down now, and again after every save of a record of the
    // item type anywhere in the program (a pencil button's editor, another
    // window): the chosen entry stays chosen and the refill counts as no edit.
    // Called again for the same drop-down, the new fill replaces the old one.
    void KeepPopupFilled(QComboBox* popup, qint64 itemType, std::function<void()> fill);

    // Asks the save question when the form holds edits and the user may
    // save; saves on "Save". The edits are dropped either way afterwards.
    // A window may ask its own way.
    virtual void OfferSave();

    const RecordEditor::RecordTable& Table() const { return table_; }
    // True, after telling the user, when the session the window was made in
    // has ended: a command that writes then does nothing.
    bool SessionOver() const { return RecordEditor::SessionEnded(session_); }
    bool Filling() const { return filling_; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const RecordEditor::RecordTable& table_;
    QTreeWidget* list_ = nullptr;
    QLabel* updateInfo_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool opened_ = false;
    bool closed_ = false;
    bool filling_ = false;
    // The session the window was made in: its list and keys are that session's.
    quint64 session_ = Data::SessionSerial();
    std::unique_ptr<RecordBinding::Bindings> bindings_;
    std::vector<std::pair<QLineEdit*, std::function<bool(const QString&)>>> leaveChecks_;
    struct KeptPopup {
        QComboBox* Popup;
        qint64 ItemType;
        std::function<void()> Fill;
    };
    std::vector<KeptPopup> keptPopups_;
    // The record Add made, with its Seq then, until a save of it goes through;
    // after a failed save it is taken back when the form moves on or closes.
    qint64 addedKey_ = 0;
    qint64 addedSeq_ = 0;
    bool addedSaveFailed_ = false;
    void WithdrawFailedAdd();
    std::unique_ptr<Data::ChangeSubscription> popupChanges_;
    QList<qint64> popupRefillsDue_;
    void RefillKeptPopups();
};
