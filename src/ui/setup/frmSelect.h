#pragma once
// The record selector: one modal list window shared by every pick of records
// (Data::PickRecord, Data::PickRecords). The opener sets the prompt, Multiple,
// ItemType (or a statement of its own in SQL with its bound values in
// SQLParams, for one filling), PreSelectedID, calls UpdateList and ShowModal.
// The answer comes back from ShowModal; SelectedID, SelectedIDs and SelectList
// keep it on the window until the next pick.
//
// OK and Cancel hide the window, which serves the next pick; the close box
// cancels the pick and ends the window.

#include "controls/Form.h"

#include <QDialog>
#include <QList>
#include <QVariantList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TypeAheadSearch;

class frmSelect : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The selector, created on first use.
    static frmSelect* Instance();
    // The selector when it exists, else nullptr.
    static frmSelect* OpenInstance();

    // Set by the opener before UpdateList.
    bool Multiple = false;
    qint64 ItemType = 0;
    qint64 PreSelectedID = 0;
    QString SQL;
    QVariantList SQLParams;

    // The last pick's answer: SelectedID of a single choice; SelectedIDs and
    // SelectList ("12,40") of a multiple one; all reset by a cancel, which
    // sets SelectCancelled (true too before the first pick).
    qint64 SelectedID = 0;
    QList<qint64> SelectedIDs;
    QString SelectList;
    bool SelectCancelled = true;

    QLabel* lblSelect = nullptr;
    QLineEdit* txtInput = nullptr;
    QListWidget* lstSelect = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdInvert = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer1 = nullptr;

    // Empties the list and fills it from SQL (consumed) or ItemType; a single
    // choice selects the row of PreSelectedID and scrolls it to the top.
    void UpdateList();
    // Shows the window modally and returns the keys chosen, in list order
    // (none when OK was pressed with no row selected), or nullopt when the
    // pick was cancelled by Cancel, Escape or the close box.
    std::optional<QList<qint64>> ShowModal();

    void lstSelect_Change();
    void lstSelect_DoubleClick();
    // A key pressed in the list (Qt key and its text): true when handled here.
    bool lstSelect_KeyDown(int key, const QString& text);
    void cmdSelectAll_Action();
    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdInvert_Action();
    void txtInput_TextChange();
    void Timer1_Action();

    // The keys listed, in list order, and selecting rows by key (in one change).
    QList<qint64> ListedIDs() const;
    void SelectIDs(const QList<qint64>& ids);

    // Tests: while a script is set, ShowModal runs it in place of the modal
    // loop; the script picks rows and presses OK or Cancel (or closes the window).
    // A script that does neither counts as a cancel.
    using PickScript = std::function<void(frmSelect&)>;
    static void SetPickScript(PickScript script);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<frmSelect>;
    explicit frmSelect(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Activate();
    void OK();
    void CancelSelect();
    void UpdateStatus();

    TypeAheadSearch* typeAhead_ = nullptr;
    bool usingSelectWithAll_ = false;
    bool picking_ = false;
};
