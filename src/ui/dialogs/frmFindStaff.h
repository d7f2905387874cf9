#pragma once
// The staff finder: the people who could work one event, by minimum skill
// level, interest, department and availability, with what each already does
// then; "Schedule" puts the chosen ones on the event at the chosen staff-ticket
// level. One window for the whole run; other windows turn it to an event with
// Find (the event editor, the grid's "Find Staff", the cell's events window).

#include "grid/StaffFinder.h"
#include "ui/controls/Form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class UpDownArrows;

class frmFindStaff : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The finder, created and shown on first use.
    static frmFindStaff* Instance();
    static frmFindStaff* OpenInstance();
    // Shows the finder (creating it when none is open) turned to the event.
    static void Find(qint64 eventId);
    // Registers the finder as the main window's "Find Staff" window.
    static void RegisterOpener();

    // ---- properties, set by FindStaff once the event has been read
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ActID = 0;
    qint64 DeptID = 0;

    QTreeWidget* lstStaff = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* txtMinSkillLevel = nullptr;
    UpDownArrows* updnMinSkillLevel = nullptr;
    QCheckBox* chInterest = nullptr;
    QCheckBox* chInDept = nullptr;
    QCheckBox* chAvailable = nullptr;
    QPushButton* cmdFind = nullptr;
    QComboBox* cbxStaffLevel = nullptr;
    QPlainTextEdit* txtInfo = nullptr;

    // Points the window at the event and fills the list. An event that cannot
    // be read empties the list and leaves the window pointed at no event.
    void FindStaff(qint64 eventId);
    // Rebuilds the list from the properties and the filters.
    void UpdateList();

    void lstStaff_Change();
    void cmdOK_Action();
    void cmdCancel_Action();
    void txtMinSkillLevel_TextChange();
    void updnMinSkillLevel_Down();
    void updnMinSkillLevel_Up();
    void chInterest_Action();
    void chInDept_Action();
    void chAvailable_Action();
    void cmdFind_Action();

    // The filters as the list reads them.
    StaffFinder::Filters CurrentFilters() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<frmFindStaff>;
    explicit frmFindStaff(QWidget* parent = nullptr);
    void Event_Open();
    void Event_Close();
};
