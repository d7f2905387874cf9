#pragma once
// The record selector: one modal list window shared by every pick of records
// (Data::PickRecord, Data::PickRecords). The opener sets the prompt, Multiple,
// ItemType (or, for the two lists that are not plain item-type lists, SQL
// with its bound values in SQLParams from the store's fixed queries, for one
// filling), PreSelectedID, calls UpdateList and ShowModal, which returns the
// answer; nothing of it stays on the window.
//
// OK and Cancel hide the window, which serves the next pick; the close box
// cancels the pick and ends the window.

#include "ui/controls/Form.h"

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

    // Set by the opener before UpdateList. SQL and SQLParams come only from
    // the store's fixed queries (Data::FreeActLocQuery, Data::FindableActQuery).
    bool Multiple = false;
    qint64 ItemType = 0;
    qint64 PreSelectedID = 0;
    QString SQL;
    QVariantList SQLParams;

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
    // The running pick's answer: the keys chosen by OK; nullopt while none or
    // after a cancel.
    std::optional<QList<qint64>> answer_;
};
