#pragma once
// The medication window, the start window of the health centre: the trips of
// the active days that need medications, the details of the chosen trip, the
// buttons that mark its medications prepared and print its lists and labels,
// a toolbar with the report output and orientation, and its own menu bar.
// Reads, marks, printouts and labels are MedTrips calls; other windows open
// through the opener registry. Closing this window ends the program.

#include "ui/controls/Form.h"
#include "ui/controls/OutputButtons.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RectangleShape;
class SwitchButton;
namespace Controls {
class Canvas;
}

// The window's menu commands, in the order they are bound.
#define BRELLWICK_MED_MENU_COMMANDS(X)                                                                             \
    X(FileLogin) X(HelpAbout) X(DatabaseSelectConnect) X(ToolsOptions) X(ToolsLog) X(FilePrintReports)            \
        X(ToolsUpdateProgram) X(ToolsChangePassword) X(HelpCheckForUpdates) X(ToolsOutofCamporActivities)         \
            X(ToolsSlackIntegration) X(FileChangePassword)

class frmMainMed : public QMainWindow, public Form {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmMainMed* Instance();
    // The open window, or nullptr.
    static frmMainMed* OpenInstance();
    static const FormDesign& DesignTable();

    // How "Main Schedule" shows the main window (installed at start-up).
    static void SetMainWindowShower(std::function<void()> show);
    // The start window of a medical user. A user without the medical right is
    // told so and logged out, so that the login asks again.
    static void ShowAsStartWindow();
    // After a login: the open window closes, without ending the program,
    // when the user now logged in lacks the medical right.
    static void FollowLogin();

    // The list's first filling, this long after the window is made.
    static constexpr int kFirstFillDelay = 1500;
    // Where a row of lstTrips keeps its EventID (the row tag; none on the
    // message row) and its prepared mark (the marking user, 0 for none).
    static constexpr int kTripTag = Qt::UserRole;
    static constexpr int kMarkTag = Qt::UserRole + 1;

    Controls::Canvas* tbCanvas = nullptr;
    RectangleShape* Rectangle1 = nullptr;
    RectangleShape* Rectangle2 = nullptr;
    QToolButton* tbPrinter = nullptr;
    QToolButton* tbScreen = nullptr;
    QToolButton* tbText = nullptr;
    QToolButton* tbCSV = nullptr;
    QToolButton* tbPDF = nullptr;
    QToolButton* tbPortrait = nullptr;
    QToolButton* tbLandscape = nullptr;
    QToolButton* tbAutoOrient = nullptr;
    QToolButton* tbWeeks = nullptr;
    QLabel* lblWeeks = nullptr;
    QToolButton* tbPeople = nullptr;
    QToolButton* tbReports = nullptr;
    QToolButton* tbMain = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    SwitchButton* swTrips = nullptr;
    QLabel* Label3 = nullptr;
    QTreeWidget* lstTrips = nullptr;
    QTextEdit* txtEventInfo = nullptr;
    QPushButton* cmdEditMeds = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdMedPrep = nullptr;
    QPushButton* cmdMedPrepCancel = nullptr;
    QPushButton* cmdMedsByPerson = nullptr;
    QPushButton* cmdMedsByTime = nullptr;
    QPushButton* cmdLabels = nullptr;
    QPushButton* cmdTestLabel = nullptr;
    QPushButton* cmdTripList = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblWDP = nullptr;
    QProgressBar* pbarMain = nullptr;
    QTimer* Timer1 = nullptr;
    QNetworkAccessManager* urlVersion = nullptr;

    // True while the trip list is rebuilt.
    bool Freeze = false;

    // The item of the window's menu bar of that name (menus included), or nullptr.
    QAction* MenuItem(const QString& name) const;

    // ------------------------------------------------------------ window events
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    // Traces the key while Data::DebugInfo is on; never consumes it.
    bool Event_KeyDown(const QString& key);
    void Event_Resizing();
    void Event_Resized();

    // ------------------------------------------------------------ methods
    void AddMenuHandlers();
    // The user line in lblStatus.
    void ShowUserInfo();
    // Empties the trip list.
    void ClearForm();
    // The session ended: no trip (event id) of it stays listed, and the user
    // line names nobody until the next login.
    void ForgetSession();
    // Rebuilds the trip list for the active days and the switch's mode; no
    // row is selected afterwards. Does nothing while a rebuild runs.
    void UpdateTripList();
    // The EventID of the selected trip; 0 when no row is selected or the
    // selected row is the message row.
    qint64 SelectedTrip() const;

    // ------------------------------------------------------------ toolbar
    void tbPrinter_Action(QToolButton* sender);
    void tbScreen_Action(QToolButton* sender);
    void tbText_Action(QToolButton* sender);
    void tbCSV_Action(QToolButton* sender);
    void tbPDF_Action(QToolButton* sender);
    void tbPortrait_Action(QToolButton* sender);
    void tbLandscape_Action(QToolButton* sender);
    void tbAutoOrient_Action(QToolButton* sender);
    void tbWeeks_Action(QToolButton* sender);
    void tbPeople_Action(QToolButton* sender);
    void tbReports_Action(QToolButton* sender);
    void tbMain_Action(QToolButton* sender);

    // ------------------------------------------------------------ trip list and buttons
    void lstTrips_Change();
    // Paints the row's cells light green while the trip is marked prepared.
    void lstTrips_CellBackgroundPaint(QTreeWidgetItem* row);
    void swTrips_Action();
    void cmdRefresh_Action();
    void Timer1_Action();
    void cmdEditMeds_Action();
    void cmdMedPrep_Action();
    void cmdMedPrepCancel_Action();
    void cmdMedsByTime_Action();
    void cmdMedsByPerson_Action();
    void cmdTripList_Action();
    void cmdLabels_Action();
    void cmdTestLabel_Action();

    // ------------------------------------------------------------ menu commands
#define BRELLWICK_DECLARE_MED_HANDLER(name) bool name##_Action();
    BRELLWICK_MED_MENU_COMMANDS(BRELLWICK_DECLARE_MED_HANDLER)
#undef BRELLWICK_DECLARE_MED_HANDLER

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit frmMainMed(QWidget* parent = nullptr);
    void TakeControls();
    void ConnectControls();
    Controls::OutputButtonGroup OutputButtons() const;
    Controls::OrientationButtonGroup OrientationButtons() const;
    // The selected trip row (the message row included), or nullptr.
    QTreeWidgetItem* SelectedRow() const;
    // Sets the selected row's prepared mark and the two marking buttons.
    void ShowMark(qint64 mark);
    // Closes the window for want of the medical right; the program goes on.
    void CloseWithoutRight();
    bool opened_ = false;
    bool closed_ = false;
    bool endsProgram_ = true;
    bool tracksResizes_ = false;
    QTimer* resizeEnd_ = nullptr;
};
