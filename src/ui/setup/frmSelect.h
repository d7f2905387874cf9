#pragma once
// The record selector: one modal list window shared by every pick of records.
// This is a small version of the window with the properties and controls that
// Data::PickRecord and Data::PickRecords use; it shows the rows the store
// gives for a list code (Lists::SelectorRows) and returns the chosen keys.
//
// OK and Cancel hide the window, which serves the next pick; the close box
// cancels the pick and ends the window.

#include "controls/Form.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmSelect : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The selector, created on first use.
    static frmSelect* Instance();
    // The selector when it exists, else nullptr.
    static frmSelect* OpenInstance();

    // Set by the caller before UpdateList: the list code (an item type,
    // ItemType::FreeActLoc or ItemType::FindableAct) and, for the free
    // activity-locations, the grid cell they are free in.
    bool Multiple = false;
    qint64 ItemType = 0;
    qint64 CellDayOfCamp = 0;
    qint64 CellPeriodID = 0;
    qint64 PreSelectedID = 0;

    QLabel* lblSelect = nullptr;
    QListWidget* lstSelect = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdInvert = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the list with the rows of ItemType and selects PreSelectedID.
    void UpdateList();
    // Shows the window modally and returns the keys of the rows chosen, in
    // list order (none when OK was pressed with no row selected), or nullopt
    // when the pick was cancelled by Cancel, Escape or the close box.
    std::optional<QList<qint64>> ShowModal();

    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdSelectAll_Action();
    void cmdInvert_Action();

    // The keys listed, in list order, and selecting rows by key.
    QList<qint64> ListedIDs() const;
    void SelectIDs(const QList<qint64>& ids);

    // Tests: while a script is set, ShowModal runs it in place of the modal
    // loop; the script picks rows and presses OK or Cancel (or closes the window).
    // A script that does neither counts as a cancel.
    using PickScript = std::function<void(frmSelect&)>;
    static void SetPickScript(PickScript script);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmSelect>;
    explicit frmSelect(QWidget* parent = nullptr);
    void Cancel();
    bool picking_ = false;
    // The answer of the pick under way: set by OK, cleared by a cancel.
    std::optional<QList<qint64>> answer_;
};
