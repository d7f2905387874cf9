#pragma once
// The season-maintenance window: the bulk operations on the whole database on
// six pages. Each button runs one Maintenance:: operation (the store checks
// the rights, asks, writes and tells); the window shows the long ones'
// progress on its bar, and it belongs to the user who opened it: it closes at
// log-out.

#include "maintenance/SeasonMaintenance.h"
#include "ui/controls/Form.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class BackgroundTask;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ReportButton;

class frmSpecial : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, or a new one. Its opener lets only users with the
    // season-maintenance rights have it.
    static frmSpecial* Instance();
    static frmSpecial* OpenInstance();
    static const FormDesign& DesignTable();
    static void RegisterOpener();
    // Closes the open window: it belongs to the user who logged out.
    static void CloseAtLogOut();

    // How the two "Delete..." buttons choose people (kind: staff or campers);
    // nullopt for a cancelled choice. The person picker unless replaced
    // (tests); nullptr puts the picker back.
    using PeopleChooser = std::function<std::optional<QList<qint64>>(int kind)>;
    static void SetPeopleChooser(PeopleChooser chooser);

    QTabWidget* TabPanel1 = nullptr;
    QLabel* lblPromote = nullptr;
    QProgressBar* pbarSpecial = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdDeleteStaff = nullptr;
    QPushButton* cmdDeleteCampers = nullptr;
    // The window's thread for regrouping all events: made and released with
    // the window, never started (the regrouping runs on this thread).
    BackgroundTask* bgAutoGroup = nullptr;

    // The report button of that name.
    ReportButton* Button(const QString& name) const;

    void Event_Open();
    void Event_Close();

    void cmdUnHide_Action();
    void cmdClearLiveCheck_Action();
    void cmdClearMealPrep_Action();
    void cmdDelTempEvents_Action();
    void cmdAutoGroup_Action();
    void cmdResetMinMax_Action();
    void cmdUnscheduleStaff_Action();
    void cmdPromoteStaff_Action();
    void cmdRemoveDeptHeads_Action();
    void cmdRemoveUnitLeaders_Action();
    void cmdRemoveUnitLeaders1_Action();
    void cmdDeleteStaff_Action();
    void cmdUnscheduleCampers_Action();
    void cmdClearSignupsComplete_Action();
    void cmdDeleteRequests_Action();
    void cmdDeletePermissions_Action();
    void cmdDeleteAllCampers_Action();
    void cmdDeleteCampers_Action();
    void cmdUnusedActLoc_Action();
    void cmdUnusedAct_Action();
    void cmdClearMissing_Action();
    void cmdClearOutOfCamp_Action();
    void cmdClearBarcodes_Action();
    void cmdRemoveUnusedGroups_Action();
    void cmdDeleteSlackMsg_Action();
    void cmdDeleteLog_Action();
    void cmdClearMedPrep_Action();
    void cmdDeleteAllMeds_Action();
    void cmdClose_Action();
    // The thread's run: hands the regrouping to the window's own thread,
    // which owns the database connection.
    void bgAutoGroup_Run();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmSpecial();
    void Run(Maintenance::SeasonOperation operation);
    // Runs long work with its progress shown on pbarSpecial as well.
    void WithProgressBar(const std::function<void()>& work);
    void DeleteChosen(int kind, bool staff);

    friend class SingleWindow<frmSpecial>;
};
