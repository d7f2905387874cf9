#pragma once
// "Time Off": rebuilds the time-off tickets of the staff members the user
// picks, over the active day range, from its first day to the end of camp, or
// over the whole camp. The status line names the person being rebuilt, then
// reads "Complete"; while a run lasts every button is off and the window
// cannot be closed.

#include "ui/controls/Form.h"
#include "ui/dialogs/SelectPeople.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

class frmTimeOff : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmTimeOff* Instance();
    static frmTimeOff* OpenInstance();
    // Registers the window's opener (WindowId::TimeOff).
    static void RegisterOpener();

    frmTimeOff();

    QLabel* StaticText1 = nullptr;
    QPushButton* cmdUpdateOffEventsCurrent = nullptr;
    QPushButton* cmdUpdateOffEventsFuture = nullptr;
    QPushButton* cmdUpdateOffEventsAll = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdClose = nullptr;

    // The people of the current or the last run.
    QList<qint64> StaffIDs;
    // How the people are picked: the person picker for several staff members
    // (tests answer in its place); nullopt when the pick was cancelled.
    std::function<std::optional<People::PeoplePick>()> PickStaff;

    void Event_Open();
    void Event_Close();
    void EnableForm(bool enabled);
    // Rebuilds every person of StaffIDs over the days of camp firstDay..lastDay.
    void SetTimeOff(qint64 firstDay, qint64 lastDay);
    bool Running() const { return running_; }

    void cmdUpdateOffEventsCurrent_Action();
    void cmdUpdateOffEventsFuture_Action();
    void cmdUpdateOffEventsAll_Action();
    void cmdClose_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Picks the people and, unless the pick was cancelled, rebuilds them over the range.
    void RebuildPicked(qint64 firstDay, qint64 lastDay);

    bool running_ = false;
};
