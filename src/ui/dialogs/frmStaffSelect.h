#pragma once
// The person picker: one window for the whole run through which every other
// window picks one person or several. A type-ahead field over the list of
// people, and on the right filters by department, skill, unit, bunk, time off,
// medication, arrival and departure, the person types, the active status and
// the sort order. Other windows use it only through People::PickPeople, which
// returns the people chosen.
//
// OK and Cancel hide the window and keep its filters for the next pick; the
// close box ends it, and the next use creates a fresh one.

#include "data/ChangeFeed.h"
#include "model/PeoplePicker.h"
#include "ui/controls/Form.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

class frmStaffSelect : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The picker of the running program, created (and opened) on first use.
    static frmStaffSelect* Instance();
    // The picker when one exists, else nullptr.
    static frmStaffSelect* OpenInstance();

    // ---- properties: the caller's request and the list's state
    // While set, UpdateList and the type-ahead pass do nothing (code that changes
    // several controls sets it around the changes and then queries once).
    bool Freeze = true;
    // Several people may be chosen.
    bool Multiple = false;
    // Read the list again at the next activation: set when the change feed
    // tells of people added, saved or deleted (PeopleChanged).
    bool ListStale = false;
    // The database (Data::DBID) for which the list was built.
    QString Last_DBID;
    // List only people with a Slack user id.
    bool RequiresSlackID = false;

    // Length of the type-ahead text as the type-ahead last left it.
    qint64 NameLength() const { return nameLength_; }

    // ---- controls, in creation order
    QTreeWidget* lstStaff = nullptr;
    QLabel* lblSelect = nullptr;
    QLineEdit* txtInput = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdStaff = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdNone = nullptr;
    QCheckBox* chBunk = nullptr;
    QCheckBox* chCAL1 = nullptr;
    QCheckBox* chUnitLdr = nullptr;
    QCheckBox* chDeptHd = nullptr;
    QCheckBox* chDeptSp = nullptr;
    QCheckBox* chOther = nullptr;
    QCheckBox* chCIT = nullptr;
    QCheckBox* chCA = nullptr;
    QCheckBox* chCamper = nullptr;
    QPushButton* cmdCampers = nullptr;
    QLineEdit* txtSkillLevel = nullptr;
    QComboBox* cbxUnit = nullptr;
    QComboBox* cbxSkill = nullptr;
    QCheckBox* chBySkill = nullptr;
    QCheckBox* chByUnit = nullptr;
    QComboBox* cbxDept = nullptr;
    QCheckBox* chByDept = nullptr;
    QPushButton* cmdInvert = nullptr;
    QCheckBox* chCAL2 = nullptr;
    QComboBox* cbxNitOff = nullptr;
    QComboBox* cbxDayOff = nullptr;
    QComboBox* cbxTimeOffPlan = nullptr;
    QCheckBox* chByTimeOff = nullptr;
    QCheckBox* chByDayOff = nullptr;
    QCheckBox* chByNitOff = nullptr;
    QComboBox* cbxBunk = nullptr;
    QCheckBox* chByBunk = nullptr;
    QCheckBox* chHasMeds = nullptr;
    QComboBox* cbxSortBy = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cbxActive = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Separator1 = nullptr;
    QFrame* Separator2 = nullptr;
    QCheckBox* chByArrival = nullptr;
    QLineEdit* txtArrival = nullptr;
    QCheckBox* chByDeparture = nullptr;
    QLineEdit* txtDeparture = nullptr;

    // ---- the list
    // The list query for the current filters (People::BuildPickerQuery): a
    // view and an order from fixed lists, every value bound. Invalid when a
    // ticked date filter holds a text that is not a date (after telling the
    // user) or when no person type is ticked.
    using ListQuery = People::PickerQuery;
    ListQuery BuildListQuery();
    // Rebuilds the list from the filters.
    void UpdateList();
    // Starts Timer1 for the type-ahead delay (a new start restarts the count).
    void SetTimer();
    // Completes the type-ahead text from the selected row or rows.
    void PreType();
    // Takes the selected people as the answer of the pick and hides the window.
    void OK();
    // Ticks every enabled person type and queries once.
    void All();

    // ---- window events
    void Event_Open();
    void Event_Close();
    void Event_Activate();

    // ---- control handlers
    void lstStaff_Change();
    void lstStaff_DoubleClick();
    void txtInput_TextChange();
    // The key as a one-character text ("\r" Return, "\x03" Enter); true when handled.
    bool txtInput_KeyDown(const QString& key);
    void Timer1_Action();
    void cmdSelectAll_Action();
    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdStaff_Action();
    void cmdAll_Action();
    void cmdNone_Action();
    void chBunk_Action();
    void chCAL1_Action();
    void chUnitLdr_Action();
    void chDeptHd_Action();
    void chDeptSp_Action();
    void chOther_Action();
    void chCIT_Action();
    void chCA_Action();
    void chCamper_Action();
    void cmdCampers_Action();
    void txtSkillLevel_TextChange();
    void cbxUnit_Change();
    void cbxSkill_Change();
    void chBySkill_Action();
    void chByUnit_Action();
    void cbxDept_Change();
    void chByDept_Action();
    void cmdInvert_Action();
    void chCAL2_Action();
    void cbxNitOff_Change();
    void cbxDayOff_Change();
    void cbxTimeOffPlan_Change();
    void chByTimeOff_Action();
    void chByDayOff_Action();
    void chByNitOff_Action();
    void cbxBunk_Change();
    void chByBunk_Action();
    void chHasMeds_Action();
    void cbxSortBy_Change();
    void cbxActive_Change();
    void chByArrival_Action();
    void txtArrival_LostFocus();
    void chByDeparture_Action();
    void txtDeparture_LostFocus();

    // ---- showing
    // Shows the picker modally and returns the people chosen by OK (one for a
    // single choice; several in list order, each person once), or nullopt when
    // Cancel, Escape or the close box ended the pick. The window may be gone
    // afterwards.
    std::optional<QList<qint64>> ShowModal();
    // Tests: while a script is set, ShowModal activates the window once and runs
    // the script in place of the modal loop; the script selects rows and presses
    // OK or Cancel, or closes the window. nullptr puts the modal loop back.
    using PickScript = std::function<void(frmStaffSelect&)>;
    static void SetPickScript(PickScript script);

    // The cells of a list row: 0 StaffID, 1 NicknameUsed, 2 display text.
    qint64 RowStaffID(int row) const;
    bool RowIsNickname(int row) const;
    QString RowText(int row) const;
    int RowCount() const;
    bool RowSelected(int row) const;
    void SetRowSelected(int row, bool selected);

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<frmStaffSelect>;
    explicit frmStaffSelect(QWidget* parent = nullptr);
    void TakeControls();
    void ConnectHandlers();
    // The filter switches that a popup sets before the query, under Freeze.
    void SwitchFilters(QCheckBox* on, QCheckBox* off);
    void SortOrStatusChanged(QComboBox* popup);
    // Selects exactly the rows whose flags are set, with one selection change.
    void SelectRows(const std::vector<bool>& selected);

    // The change feed: a change of people rows makes the list stale.
    void PeopleChanged(const Data::RecordChange& change);
    Data::ChangeSubscription peopleChanges_;

    qint64 nameLength_ = 0;
    bool closed_ = false;
    // The answer of the pick under way: set by OK, cleared by Cancel and the close box.
    std::optional<QList<qint64>> answer_;
};
