#pragma once
// The change-log viewer: the journal entries of a period and an author, the
// description of the chosen one, and the undo of chosen entries. It lists and
// undoes through LogStore; the window only wires its controls.

#include "session/LogStore.h"
#include "ui/controls/Form.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

// The entries as lstLog shows them: "Date/Time", "User", "Description". The
// sort role gives the Date/Time column its fixed-width SQL text, so a sort by
// it follows time whatever the displayed date format.
class LogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole;
    using QAbstractTableModel::QAbstractTableModel;
    void SetEntries(std::vector<LogStore::Entry> entries);
    const LogStore::Entry& EntryAt(int row) const { return entries_.at(static_cast<size_t>(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<LogStore::Entry> entries_;
};

class frmLog : public QWidget, public Form {
    Q_OBJECT
public:
    static frmLog* Instance();
    static frmLog* OpenInstance();
    static const FormDesign& DesignTable();
    static void RegisterOpener();
    ~frmLog() override;

    QLabel* lblSelCount = nullptr;
    QTreeView* lstLog = nullptr;
    QPlainTextEdit* txtDesc = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdCancel = nullptr;
    QComboBox* cbxWhen = nullptr;
    QComboBox* cbxWho = nullptr;

    void Event_Opening();
    void Event_Closing();
    void UpdateList();
    void lstLog_SelectionChanged();
    void cmdUndo_Pressed();
    void cmdCancel_Pressed();
    void cbxWhen_SelectionChanged();
    void cbxWho_SelectionChanged();

    // The model under the list (the view shows it through a sorting proxy).
    LogListModel* Model() const { return model_; }
    // The clock the periods start from; the computer's local time unless set.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmLog(QWidget* parent = nullptr);
    // The selected rows of the model, in display order.
    std::vector<int> SelectedModelRows() const;

    LogListModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    std::function<QDateTime()> clock_;
    bool opened_ = false;
    bool selecting_ = false;

    friend class SingleWindow<frmLog>;
};
