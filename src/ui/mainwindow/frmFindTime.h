#pragma once
// The free times the main window's time search found for a bunk and an
// activity, one row per day, period and free activity-location; OK turns the
// chosen rows into events with the bunk's ticket. A new window for each search
// (FindTime::SetResultsOpener), shown beside the others.

#include "grid/FindTime.h"
#include "ui/controls/Form.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmFindTime : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // Registers the window as what shows the search's results.
    static void RegisterOpener();
    // A new window with the results, shown.
    static frmFindTime* Open(const FindTime::Results& results);

    explicit frmFindTime(QWidget* parent = nullptr);

    qint64 BunkID = 0;

    QLabel* lblSelect = nullptr;
    QTreeWidget* lstSelect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Adds a row of the results.
    void AddRow(const FindTime::Row& row);
    // Creates the events of the selected rows (asking first for more than one),
    // then closes the window.
    void OK();

    void cmdOK_Action();
    void lstSelect_DoubleClick();
    void cmdCancel_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    void Event_Close();
    std::vector<FindTime::Row> rows_;  // in list order
};
