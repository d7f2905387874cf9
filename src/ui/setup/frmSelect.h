#pragma once
// The record selector: one modal list window shared by every pick of records.
// This is a small version of the window with the properties and controls that
// Data::SelectRecord uses; it shows the rows the store gives for a list code
// (Lists::SelectorRows) and hands back the chosen keys.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmSelect : public QDialog {
    Q_OBJECT
public:
    // The selector, created on first use; its opening sets Data::SelectCancelled.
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

    // The choice. After a cancel: SelectedID 0, SelectList and SelectedIDs empty.
    qint64 SelectedID = 0;
    QString SelectList;          // keys of a multiple pick joined by ","
    QList<qint64> SelectedIDs;   // the same keys, in list order

    QLabel* lblSelect = nullptr;
    QListWidget* lstSelect = nullptr;
    QLineEdit* txtInput = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdInvert = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the list with the rows of ItemType and selects PreSelectedID.
    void UpdateList();
    // Shows the window modally; returns when the user confirmed or cancelled.
    void ShowModal();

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
    explicit frmSelect(QWidget* parent = nullptr);
    void Cancel();
    bool picking_ = false;
};
