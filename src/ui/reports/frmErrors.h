#pragma once
// The issue list: the findings of a checking report, one row each, tagged with
// the kind and key of the record concerned, with the report's own refresh,
// automatic refresh and day-range controls. Choosing a row opens its record:
// an editor through the window registry, an event in a new event editor, a
// schedule in a tab of the main window (through its seam).

#include "orvo/Seams.h"
#include "ui/controls/Form.h"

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

    QPushButton* cmdRefresh = nullptr;
    QLabel* lblAutoRefresh = nullptr;
    SwitchButton* swAutoRefresh = nullptr;
    QPushButton* cmdDays = nullptr;
    QLabel* lblWeeks = nullptr;
    QTreeWidget* lstItems = nullptr;

    // True from the window's creation until its opening has ended: the
    // switch's action does nothing meanwhile.
    bool Freeze = true;

    // Runs the report again into this list (its rows emptied first).
    void Rerun();

    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void cmdRefresh_Action();
    void swAutoRefresh_Action();
    void cmdDays_Action();
    // Opens the record behind the selected row.
    void lstItems_Change();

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
    void closeEvent(QCloseEvent* event) override;

private:
    // Rows are added with the list's updates off, on again once the filling ends.
    void EndFilling();

    bool handed_ = false;     // the engine has handed over the report (its Params)
    bool rerunning_ = false;  // a re-run of this window is on
    bool stale_ = false;      // the user left the window after its last run
    bool filling_ = false;
};
