#pragma once
// The change-log viewer: the journal entries of a period and an author, the
// description of the chosen one, and the undo of chosen entries. It lists and
// undoes through LogStore; the window only wires its controls.

#include "session/LogStore.h"
#include "ui/controls/Form.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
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
    // Whether row a's sort-role text of the column is less than row b's, as
    // a case-sensitive comparison of the two texts finds it: what
    // QSortFilterProxyModel's own comparison of them gives. The rows' ranks
    // in the column are worked out once, at its first sort after a fill, so
    // that no comparison reads a text.
    bool SortsBefore(int a, int b, int column) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<LogStore::Entry> entries_;
    // Each column's ranks of the rows (equal texts, equal ranks); empty until
    // the column's first sort after a fill.
    mutable std::vector<int> ranks_[3];
};

// The sorting proxy of lstLog: Qt's stable sort of the rows in the order they
// are shown, each comparison made by LogListModel::SortsBefore.
class LogSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    LogSortModel(LogListModel* entries, QObject* parent);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const LogListModel* entries_;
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
    LogSortModel* proxy_ = nullptr;
    std::function<QDateTime()> clock_;
    bool opened_ = false;
    bool selecting_ = false;

    friend class SingleWindow<frmLog>;
};
