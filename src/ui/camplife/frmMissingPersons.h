#pragma once
// The missing-persons window: the open and recently resolved reports of people
// missing from an event or extra at one, with the selected report below the
// list, its notes and its resolution. The list refreshes itself every 30 s
// while nothing is edited; edits left pending are saved once, 180 s after the
// window was made or after the refresh handed them over. Activation and
// Refresh rebuild the list but never replace unsaved edits. Reads and saves go
// through MissingPersonStore.

#include "ui/controls/Form.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

class frmMissingPersons : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, created on first use (not shown).
    static frmMissingPersons* Instance();
    // The open window, or nullptr.
    static frmMissingPersons* OpenInstance();
    static const FormDesign& DesignTable();
    // Registers the window with the opener registry and as the window that
    // People::ShowMissingPersons shows.
    static void RegisterOpener();
    ~frmMissingPersons() override;

    // The list refresh and the one-shot save of pending edits.
    static constexpr int kRefreshPeriod = 30000;
    static constexpr int kPendingSavePeriod = 180000;

    // Where the row tag (the report) and the cell tags (Resolved on column 0,
    // Extra on column 2) sit on the list's items.
    static constexpr int kCellTagRole = Qt::UserRole;
    static constexpr int kRowTagRole = Qt::UserRole + 1;

    QPushButton* cmdClose = nullptr;
    QTreeWidget* lstMissing = nullptr;
    QLineEdit* txtReportedBy = nullptr;
    QLineEdit* txtReportDate = nullptr;
    QPlainTextEdit* txtNotes1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QCheckBox* chResolved = nullptr;
    QLineEdit* txtResolvedDate = nullptr;
    QLineEdit* txtResolvedBy = nullptr;
    QPlainTextEdit* txtNotes2 = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtEvent = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QPushButton* cmdRefresh = nullptr;

    // The report in the form (0: none), its Seq as loaded, whether the form
    // holds unsaved edits, and whether the Resolved box was clicked since the
    // report was loaded.
    qint64 MPID = 0;
    qint64 Seq = 0;
    bool Modified = false;
    bool ResolvedTimeChanged = false;

    void cmdClose_Action();
    void lstMissing_Change();
    void txtNotes1_TextChange();
    void cmdSave_Action();
    void chResolved_Action();
    void txtResolvedDate_TextChange();
    void txtResolvedBy_TextChange();
    void txtNotes2_TextChange();
    void Timer1_Action();
    void Timer2_Action();
    void cmdRefresh_Action();
    void Event_Open();
    void Event_Close();
    void Event_Activate();

    // Rebuilds the list and selects report mpid again when it is listed, which
    // loads it into the form; otherwise the form is emptied. With keepEdits the
    // form is left as it is (unsaved edits stay) and only the list follows.
    void UpdateList(qint64 mpid, bool keepEdits = false);
    void UpdateForm();
    // Saves the form into report MPID; true when saved or nothing was to save.
    bool SaveRecord();
    void EnableForm(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmMissingPersons(QWidget* parent = nullptr);
    void MarkEdited();
    void SizeListColumns();
    bool AskToSave();
    qint64 staffId_ = 0;  // the person of the report in the form
    bool opened_ = false;
    bool closed_ = false;
    bool filling_ = false;

    friend class SingleWindow<frmMissingPersons>;
};
