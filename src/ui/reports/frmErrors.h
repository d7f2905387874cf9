#pragma once
// The issue list: the findings of a checking report, one row each, tagged with
// the kind and key of the record concerned, with the report's own refresh,
// automatic refresh and day-range controls.

#include "controls/Form.h"
#include "orvo/Seams.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class SwitchButton;

class frmErrors : public QWidget, public Form, public orvo::IssueList {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    explicit frmErrors(QWidget* parent = nullptr);

    QTreeWidget* lstItems = nullptr;
    QPushButton* cmdRefresh = nullptr;
    SwitchButton* swAutoRefresh = nullptr;
    QLabel* lblAutoRefresh = nullptr;
    QPushButton* cmdDays = nullptr;

    // Runs the report again into this list.
    void Rerun();

    // The item type (row tag) and record ID (cell tag) of a row.
    static qint64 RowItemType(int row, const QTreeWidget& list);
    static qint64 RowRecordID(int row, const QTreeWidget& list);

    // orvo::IssueList
    void AddRow(const QString& text, qint64 itemType, qint64 recordId) override;
    void SetTitle(const QString& title) override;
    void HideControls(bool rerunnable, bool dayRange) override;
    void ClearRows() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
