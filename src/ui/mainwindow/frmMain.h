#pragma once
// The main scheduling window: the toolbar across the top, the selection
// panel, the event pane with the face image, the tab bar of open schedules
// with the schedule grid below it, and the status line. One window is the
// program's main window (Instance()); File > New Window opens further ones,
// each with its own grid, tabs and state.
//
// The window's controls are declared by its design table (frmMainDesign.cpp):
// the Form base makes them on the content area below the menu bar, places
// them (rectangles are pixels from the content area's top-left corner, also
// for controls inside another control), keeps their anchored edges and sets
// the tab order. The window then gives them the settings the table cannot
// say, and only then connects them to its handlers, so building the window
// runs no handler; the menu handlers are bound last.

#include "data/ChangeFeed.h"
#include "grid/CellTable.h"
#include "grid/FreeTimeSearch.h"
#include "model/EventIdSpan.h"
#include "orvo/ReportParams.h"
#include "ui/app/Windows.h"
#include "ui/controls/Form.h"
#include "ui/controls/OutputButtons.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariantHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QNetworkReply;
class QPainter;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class RectangleShape;
class TabButton;
class TabStrip;
namespace Controls {
class Canvas;
}
namespace orvo {
class Graphics;
}
namespace GridQuery {
struct GridGeometry;
}
namespace Events {
class ScheduleCheckAhead;
}

// The menu items of the main window's bar, in the order of its menus.
#define BRELLWICK_MAIN_MENU_ITEMS(X)                                                                               \
    X(FileMenu) X(FileNewWindow) X(UntitledSeparator) X(FileOpenDatabase) X(FileLogin) X(FileChangePassword)     \
    X(FileImport) X(ImportStaffNames) X(ImportStaffSkills) X(ImportCamperNames) X(ImportMedications)             \
    X(ImportDietaryInformation) X(FileExport) X(ExportDietaryInformation) X(ExportScheduleData)                  \
    X(UntitledSeparator0) X(FilePrint) X(FilePrintReports) X(FilePrintSignupMaterials) X(UntitledSeparator2)     \
    X(FileCloseWindow) X(FileQuit)                                                                                \
    X(EditMenu) X(EditUndo) X(UntitledMenu1) X(EditCut) X(EditCopy) X(EditPaste) X(EditClear) X(UntitledMenu0)   \
    X(EditSelectAll)                                                                                              \
    X(DatabaseMenu) X(DatabaseDepartments) X(DatabaseActivities) X(DatabaseActivityCategories)                    \
    X(DatabaseLocations) X(DatabaseAreas) X(DatabaseTravelRules) X(DatabasePeriods) X(DatabaseUnits)             \
    X(DatabaseBunk) X(DatabasePeople) X(DatabaseTimeOffPlans) X(DatabaseEventTypes) X(DatabaseSessions)          \
    X(DatabaseSignupDescriptions) X(DatabaseSchedulingParameters) X(DatabaseCustomRules) X(UntitledSeparator1)   \
    X(DatabaseUsers) X(DatabaseCustomize) X(DatabaseSelectConnect)                                                \
    X(SchedulingMenu) X(SchedulingScan) X(SchedulingSignupMaterials) X(SchedulingEnterRequests)                   \
    X(RequestsSingleChoice) X(RequestsMultipleChoices) X(SchedulingScheduleCampers)                               \
    X(SchedulingCamperAuthorizations) X(SchedulingBatchEvents) X(SchedulingSpecial) X(SchedulingBestFacilities)  \
    X(SchedulingTimeOff) X(SchedulingCounselorFollow) X(SchedulingMissingCampers) X(SchedulingSignOut)            \
    X(SchedulingCheckIn)                                                                                          \
    X(ToolsMenu) X(ToolsLog) X(ToolsOptions) X(ToolsChangePassword) X(UntitledSeparator3)                         \
    X(ToolsSendSlackMessage) X(ToolsUpdateProgram) X(ToolsResetEventQualityCache) X(ToolsCheckDatabase)         \
    X(ToolsRepairDatabase) X(ToolsInitViews) X(ToolsInitProcedures) X(ToolsFixEventsDayofCamp)                    \
    X(ToolsSlackIntegration) X(ToolsNewDatabase) X(ToolsCamperView)                                               \
    X(HelpMenu) X(HelpAbout) X(HelpCheckForUpdates)

// The items whose command the window handles: each has the handler
// <item>_Action, bound by AddMenuHandlers.
#define BRELLWICK_MAIN_MENU_COMMANDS(X)                                                                            \
    X(FileNewWindow) X(FileOpenDatabase) X(FileLogin) X(FileChangePassword) X(ImportStaffNames)                  \
    X(ImportStaffSkills) X(ImportCamperNames) X(ImportMedications) X(ImportDietaryInformation)                    \
    X(ExportDietaryInformation) X(ExportScheduleData) X(FilePrint) X(FilePrintReports)                            \
    X(FilePrintSignupMaterials) X(FileCloseWindow)                                                                \
    X(DatabaseDepartments) X(DatabaseActivities) X(DatabaseActivityCategories) X(DatabaseLocations)              \
    X(DatabaseAreas) X(DatabaseTravelRules) X(DatabasePeriods) X(DatabaseUnits) X(DatabaseBunk)                  \
    X(DatabasePeople) X(DatabaseTimeOffPlans) X(DatabaseEventTypes) X(DatabaseSessions)                           \
    X(DatabaseSignupDescriptions) X(DatabaseSchedulingParameters) X(DatabaseCustomRules) X(DatabaseUsers)         \
    X(DatabaseCustomize) X(DatabaseSelectConnect)                                                                 \
    X(SchedulingScan) X(SchedulingSignupMaterials) X(RequestsSingleChoice) X(RequestsMultipleChoices)             \
    X(SchedulingScheduleCampers) X(SchedulingCamperAuthorizations) X(SchedulingBatchEvents) X(SchedulingSpecial) \
    X(SchedulingBestFacilities) X(SchedulingTimeOff) X(SchedulingCounselorFollow) X(SchedulingMissingCampers)   \
    X(SchedulingSignOut) X(SchedulingCheckIn)                                                                     \
    X(ToolsLog) X(ToolsOptions) X(ToolsChangePassword) X(ToolsSendSlackMessage) X(ToolsUpdateProgram)             \
    X(ToolsResetEventQualityCache) X(ToolsCheckDatabase) X(ToolsRepairDatabase) X(ToolsInitViews)                \
    X(ToolsInitProcedures) X(ToolsFixEventsDayofCamp) X(ToolsSlackIntegration) X(ToolsNewDatabase)               \
    X(ToolsCamperView) X(HelpAbout) X(HelpCheckForUpdates)

class frmMain : public QMainWindow, public Form {
    Q_OBJECT
public:
    // The controls of the window, one row each.
    static const FormDesign& DesignTable();

    // ------------------------------------------------------------ control classes of this window
    // (defined in mainwindow/frmMainControls.h)

    // What the timer, the tab bar and the version connection know of their
    // window: a weak link to it and their index in a control set.
    class WindowChild;
    // A member of the Staff / Camper radio-button pair; it knows its index.
    class radCamper_;
    // The grid's hover timer.
    class timGrid_;
    // The tab bar of open schedules.
    class tabMain_;
    // The connection of the version check.
    class urlVersion_;

    // ------------------------------------------------------------ reaching the window

    // The main window: the open one, or a new one made now. The window's open
    // event runs when it is first shown.
    static frmMain* Instance();
    // The main window while one exists, else nullptr (makes none).
    static frmMain* OpenInstance();
    // A further main window (File > New Window); never returned by Instance().
    static frmMain* NewWindow();

    // The grid's heading height and row height in pixels as the last drawing
    // set them (the first drawing starts from a heading of 12).
    static qint64 GridTop;
    static qint64 GridRowHeight;

    ~frmMain() override;

    // ------------------------------------------------------------ public state

    // Day of camp and PeriodID of the grid cell the mouse last pointed at.
    qint64 GridDayOfCamp = 0;
    qint64 GridPeriodID = 0;
    // The grid's clipboard: the event Cut put there (Paste moves it) or the
    // event Copy put there (Paste duplicates it). At most one is non-zero.
    qint64 CutEventID = 0;
    qint64 CopyEventID = 0;

    // How long the version check waits for the web site, in milliseconds.
    int VersionTimeoutMs = 10000;

    // ------------------------------------------------------------ controls
    // Week navigation and the selection panel.
    QToolButton* cmdPrevWeek = nullptr;
    QToolButton* cmdNextWeek = nullptr;
    QProgressBar* pbarMain = nullptr;
    QTabWidget* tabSelector = nullptr;
    QComboBox* cbxSelectBunk = nullptr;
    QPushButton* cmdSelectPeople = nullptr;
    QPushButton* cmdSelectActLoc = nullptr;
    QCheckBox* chAllEvents = nullptr;
    QPushButton* cmdSelectBunk = nullptr;
    QToolButton* cmdFace = nullptr;
    // Member 0 "Staff", member 1 "Camper".
    std::array<radCamper_*, 2> radCamper{};
    QLineEdit* txtQuickMode = nullptr;
    QPushButton* cmdActLocSched = nullptr;
    QToolButton* cmdBunk = nullptr;
    QSlider* slLevel = nullptr;
    QCheckBox* chExcludeNoStaff = nullptr;
    QToolButton* cmdLiveBunkActSum = nullptr;
    QPushButton* cmdFindTime = nullptr;
    RectangleShape* rectQuickMode = nullptr;
    QToolButton* cmdQuick = nullptr;
    QToolButton* cmdSignups = nullptr;
    QPushButton* cmdFindTimeAct = nullptr;
    QCheckBox* chAllDept = nullptr;
    QComboBox* cbxSelectEType = nullptr;
    QToolButton* cmdEditAct = nullptr;
    QComboBox* cbxSelectDept = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTabWidget* tabEventInfo = nullptr;
    // The event pane and the toolbar.
    QPlainTextEdit* txtEventDetail = nullptr;
    QPlainTextEdit* txtErrorInfo = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    Controls::Canvas* imgSmile = nullptr;
    QLabel* lblStatus = nullptr;
    Controls::Canvas* tbCanvas = nullptr;
    // Output kind toggles: printer, screen, text file, CSV file, PDF file.
    QToolButton* tbPDF = nullptr;
    QToolButton* tbScreen = nullptr;
    QToolButton* tbText = nullptr;
    QToolButton* tbMeals = nullptr;
    QToolButton* tbHidden = nullptr;
    QToolButton* tbWeeks = nullptr;
    QLabel* lblWeeks = nullptr;
    QToolButton* tbPeople = nullptr;
    QToolButton* tbReports = nullptr;
    QToolButton* tbPrinter = nullptr;
    QToolButton* tbMedical = nullptr;
    QToolButton* tbSignups = nullptr;
    QToolButton* tbCSV = nullptr;
    QToolButton* tbMealPrep = nullptr;
    QToolButton* tbPortrait = nullptr;
    QToolButton* tbLandscape = nullptr;
    QToolButton* tbAutoOrient = nullptr;
    // The grid, the tab bar, the timer and the version connection.
    QScrollBar* scrGrid = nullptr;
    Controls::Canvas* Grid = nullptr;
    QLabel* lblWDP = nullptr;
    timGrid_* timGrid = nullptr;
    tabMain_* tabMain = nullptr;
    urlVersion_* urlVersion = nullptr;

    // ------------------------------------------------------------ control event handlers

    void cmdPrevWeek_Action(QToolButton* sender);
    void cmdNextWeek_Action(QToolButton* sender);
    void tabSelector_Change(QTabWidget* sender);
    void cbxSelectBunk_Change(QComboBox* sender);
    void cmdSelectPeople_Action(QPushButton* sender);
    void cmdSelectActLoc_Action(QPushButton* sender);
    void chAllEvents_Action(QCheckBox* sender);
    void cmdSelectBunk_Action(QPushButton* sender);
    void cmdFace_Action(QToolButton* sender);
    void radCamper_Action(radCamper_* sender);
    void cmdActLocSched_Action(QPushButton* sender);
    void cmdBunk_Action(QToolButton* sender);
    void slLevel_ValueChanged(QSlider* sender);
    void slLevel_Open(QSlider* sender);
    void chExcludeNoStaff_Action(QCheckBox* sender);
    void cmdLiveBunkActSum_Action(QToolButton* sender);
    void cmdFindTime_Action(QPushButton* sender);
    void cmdQuick_Action(QToolButton* sender);
    void cmdSignups_Action(QToolButton* sender);
    void cmdFindTimeAct_Action(QPushButton* sender);
    void chAllDept_Action(QCheckBox* sender);
    void cbxSelectEType_Change(QComboBox* sender);
    void cmdEditAct_Pressed(QToolButton* sender);
    void cbxSelectDept_Change(QComboBox* sender);
    bool imgSmile_MouseDown(Controls::Canvas* sender, int x, int y);
    void imgSmile_Paint(Controls::Canvas* sender, QPainter& g);
    void tbPDF_Action(QToolButton* sender);
    void tbScreen_Action(QToolButton* sender);
    void tbText_Action(QToolButton* sender);
    void tbMeals_Action(QToolButton* sender);
    void tbHidden_Action(QToolButton* sender);
    void tbWeeks_Action(QToolButton* sender);
    bool lblWeeks_MouseDown(QLabel* sender, int x, int y);
    void tbPeople_Action(QToolButton* sender);
    void tbReports_Action(QToolButton* sender);
    void tbPrinter_Action(QToolButton* sender);
    void tbMedical_Action(QToolButton* sender);
    void tbSignups_Action(QToolButton* sender);
    void tbCSV_Action(QToolButton* sender);
    void tbMealPrep_Action(QToolButton* sender);
    void tbPortrait_Action(QToolButton* sender);
    void tbLandscape_Action(QToolButton* sender);
    void tbAutoOrient_Action(QToolButton* sender);
    void scrGrid_ValueChanged(QScrollBar* sender);
    void Grid_MouseMove(Controls::Canvas* sender, int x, int y);
    bool Grid_MouseDown(Controls::Canvas* sender, int x, int y);
    bool Grid_ConstructContextualMenu(Controls::Canvas* sender, QMenu* base, int x, int y);
    bool Grid_ContextualMenuAction(Controls::Canvas* sender, QAction* hitItem);
    void Grid_MouseEnter(Controls::Canvas* sender);
    void Grid_MouseExit(Controls::Canvas* sender);
    void timGrid_Action(timGrid_* sender);
    void tabMain_Action(TabStrip* sender, TabButton* tab);
    void tabMain_SearchChanged(TabStrip* sender, TabButton* tab, bool enabled);
    void tabMain_TabRemoved(TabStrip* sender);
    void tabMain_NoCurrentTab(TabStrip* sender);
    void tabMain_DropObject(TabStrip* sender, const QMimeData* item, Qt::DropAction action);

    // ------------------------------------------------------------ menu items

    // Each item of the bar by its name (nullptr without a bar).
#define BRELLWICK_MENU_ACCESSOR(name) QAction* name() const;
    BRELLWICK_MAIN_MENU_ITEMS(BRELLWICK_MENU_ACCESSOR)
#undef BRELLWICK_MENU_ACCESSOR

    // ------------------------------------------------------------ window events

    // Binds every menu command of the window to its handler (run once while
    // the window is built).
    void AddMenuHandlers();
    // Brings the enabled states and the session captions of the bar, and the
    // enabled states of the toolbar's window buttons, up to date.
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Close();
    // A resize of the window starts: the grid is not drawn until it ends.
    void Event_Resizing();
    // The resize has ended: the grid is drawn once.
    void Event_Resized();
    void Event_Activate();
    // Always false. Ctrl+Z (character 26) opens the change log, but not while
    // a text field has the focus (there it undoes the typing).
    bool Event_KeyDown(const QString& key);

    // ------------------------------------------------------------ menu handlers
    // True when the command was handled. Each checks its command's row of the
    // command table itself (Permitted), as the menu dispatch does, so a
    // handler called directly refuses what its menu item would.

#define BRELLWICK_MENU_HANDLER(name) bool name##_Action();
    BRELLWICK_MAIN_MENU_COMMANDS(BRELLWICK_MENU_HANDLER)
#undef BRELLWICK_MENU_HANDLER

    // ------------------------------------------------------------ own methods

    TabButton* FindTab(qint64 recordType, qint64 recordId);
    void ClearAllGrids();
    // Draws the grid of the current tab into a new picture of the grid's size
    // and shows it; does nothing while Data::Busy is set.
    void UpdateGrid();
    void FindTime();
    void GetSearchCriteria();
    void CheckPublishedDates();
    // The status line: who is logged in to which database, or "Not logged in".
    void ShowUserInfo();
    // After a login: the menus and the toolbar buttons by the user's rights,
    // and the status line naming the user.
    void ShowLoginSession();
    // After a save of the camp's settings and at every end of a session: the
    // status line with the camp's title, the week label with its weeks and
    // dates, the lists, the toolbar, the menus and the grid.
    void ShowCampSettings();
    // At every end of a session (a log-out, another database, the same one
    // opened anew), told by the change feed: nothing of the camp of the ended
    // session stays on the window. At once its tabs close, the event pane
    // (Event Detail, Errors, Information), the face and the cell named in the
    // status line are emptied, the selection lists, quick mode and the
    // activity of Find Time are forgotten; then the window shows what the
    // camp open now gives (its words, weeks, lists, toolbar and the status
    // line), and nothing where none is open.
    void FollowSessionEnd();
    // At the end of a session: quick mode off, and an activity-location kept
    // for it forgotten.
    void EndQuickModeOfEndedSession();
    // At the end of a session: the activity Find Time chose last is forgotten,
    // and its buttons are as the window opened them.
    void EndFindTimeOfEndedSession();

    // Asks the web site for the current version without waiting for it: the
    // answer is dealt with when it comes (a newer version is offered; with
    // `announce`, an up-to-date program is said to be so). A check already
    // under way is not started twice. True when a request went out.
    bool CheckVersion(bool announce);
    bool VersionCheckRunning() const { return versionReply_ != nullptr; }

    // How many control events the window has passed to its handlers.
    qint64 EventsHandled() const { return eventsHandled_; }
    // How many times the grid has been drawn.
    qint64 GridDrawings() const { return gridDrawings_; }

    // ---- selection
    // ---- end selection

    // ---- tabs
    // The saved text of one tab: "type|id|group|AllDept|AllEvents|ExcludeNoStaff|
    // IsCamper|SearchEnabled" for a record tab, "G|group|caption|expanded" for a
    // group heading.
    static QString SavedTabText(const TabButton* tab);
    // Writes the tabs of the program's main window (this one when there is
    // none) into Data::SavedTabs, while the option to restore tabs is on.
    void StoreOpenTabs();
    // Reopens Data::SavedTabs in this window's bar when they were saved in
    // this database by this user; the last one reopened becomes current.
    void RestoreSavedTabs();
    // What the grid is asked to show, and the records searched for on it.
    qint64 ShownItemType() const { return GridItemType; }
    qint64 ShownRecordID() const { return GridRecordID; }
    const std::vector<std::pair<qint64, qint64>>& SearchList() const { return SearchCriteria; }
    // ---- end tabs

    // ---- login
    // After another database was opened: the toolbar toggles and the buttons
    // that need a right, the bunk page and its list, the bunk-word tooltips
    // and the status line follow the new session.
    void ShowDatabaseSession();
    // ---- end login

    // ---- printing
    // True when the database keeps staff information from users without the
    // Staff right and the logged-in user lacks it.
    static bool StaffConfidential();
    // The report routine of Tools > Validate Database and Repair Database,
    // provided by the database maintenance (tests install their own; nullptr
    // removes it). It is called with the params "Callback" (itself) and
    // "Repair". Without one the commands say that they are not available.
    static void SetDatabaseCheck(orvo::ReportCallback check);
    // The output buttons of every main window show Data::PrintTo.
    static void ShowOutputKindEverywhere();
    // ---- end printing

protected:
    explicit frmMain(QWidget* parent = nullptr);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rectangles, reached only by the window's own code.
    RectangleShape* Rectangle2 = nullptr;
    RectangleShape* Rectangle1 = nullptr;
    RectangleShape* Rectangle3 = nullptr;

public:
    // ------------------------------------------------------------ grid state
    // What the grid shows and what its drawing gathered: the window's own
    // code (and GridEditor) keeps it; tests read and set it to stage a grid.

    // What the grid shows: 10002 a person, 10005 a bunk, 10109 an
    // activity-location, 0 nothing; and the record's ID (0: no grid).
    qint64 GridItemType = 0;
    qint64 GridRecordID = 0;
    // The last position mapped lies on a drawn cell.
    bool GridPositionValid = false;
    // Days of the first and the last day column drawn.
    qint64 GridCol1Day = 0;
    qint64 GridLastColDay = 0;
    // PeriodID of each grid row, row 0 first.
    std::vector<qint64> GridRowToPerID;
    // The mouse over the grid, in grid coordinates.
    qint64 GridX = 0;
    qint64 GridY = 0;
    // Grid row under the mouse at the last position mapped.
    qint64 GridRow = 0;
    // 0 no event; an EventID; minus the number of the record's events when two or more.
    CellTable<qint64> CEvents;
    // Drawing areas of the marks joining an event to the period above and below.
    CellTable<QRect> SmudgeTop;
    CellTable<QRect> SmudgeBottom;
    CellTable<bool> CEventsHidden;
    CellTable<bool> CEventsContinues;
    CellTable<bool> CEventsDefault;
    // Drawing area of the event-group mark.
    CellTable<QRect> EventGroup;
    // 0 in no group, 1 in an unlocked group, 2 in a locked group.
    CellTable<qint64> CEventsGroupStatus;
    CellTable<bool> CEventsSearch;
    // Quick mode: a click on a person's grid schedules at once.
    bool QuickModeEnabled = false;
    // An ActLocID, -1 with the person's bunk, -2 unschedule.
    qint64 QuickModeActLocID = 0;
    qint64 FindTimeActID = 0;
    // Clicks on the face image.
    qint64 EasterEgg = 0;
    // (record type, record ID) of every tab whose search is on, in bar order.
    std::vector<std::pair<qint64, qint64>> SearchCriteria;

    // ---- grid editing
    // The grid's clicks, its contextual menu and the menu's commands are
    // carried out by GridEditor (mainwindow/GridMenu.h).
    friend class GridEditor;
    // What the last contextual menu was built for: the cell's event, the
    // record shown and the drawing on screen. A command chosen from it acts
    // only while the grid still shows that drawing of that record.
    qint64 GridMenuEventID = 0;
    qint64 GridMenuItemType = 0;
    qint64 GridMenuRecordID = 0;
    qint64 GridMenuDrawing = -1;
    // ---- end grid editing

private:
    // ------------------------------------------------------------ own methods

    // Draws the grid of the shown record; false when it stopped before its
    // background (no user, no database, the frame not read).
    bool DrawGrid(QPainter& g);
    // What a drawing of no record shows: nothing in the event pane, on the
    // face or in the status line's cell, and no cell pointed at.
    void ShowNoRecord();
    void SetupTab(TabButton* tab, qint64 recordType, qint64 recordId);
    void UpdateLevelSlider();
    // Shows the tab's record: the window follows the tab at once, and the grid
    // is drawn once at the end (later, while a statement is under way). A
    // switch asked for while one is under way (by the handlers the switch
    // runs) is refused.
    void SwitchTab(TabButton* tab);
    // The body of a switch: the record, the boxes, the panel page and the
    // print caption of the tab.
    void ShowTab(TabButton* tab);
    void OpenDatabase();
    void SetWeeks();

public:
    // Where the cells of the last drawing lie on the canvas: its columns and
    // rows, and the days that are cells of the camp.
    GridQuery::GridGeometry ShownGridGeometry() const;
    // The heading of a day's column, whether a canvas point lies on a cell of
    // the camp, the hover tooltip's tick and the display word of a
    // staff-ticket level ("" for an unknown level).
    QString GetColumnHeading(qint64 dayOfCamp);
    bool GridDP(qint64 x, qint64 y);
    void HoverTimer();
    static QString GetLevel(qint64 level);

    // ---- grid paint
    // What one drawing gathered about each shown event, by EventID, filled by
    // the walk of the drawing's rows and read by PaintGridCells; a missing key
    // reads as an empty text, false, or the normal text colour. Colours are
    // 0xRRGGBB.
    QHash<qint64, QString> EventText1;
    QHash<qint64, QString> EventText2;
    QHash<qint64, QString> EventText3;
    QHash<qint64, bool> EventHidden;
    QHash<qint64, quint32> EventColor;
    QHash<qint64, bool> EventChainedFrom;
    QHash<qint64, bool> EventChainsOn;
    // PeriodType of the period of each grid row (2 a meal period), with one
    // trailing 0; written by the drawing together with GridRowToPerID.
    std::vector<qint64> RowPeriodType;
    // Read by the drawing for its finish (which takes them once, and reads its
    // own when the drawing did not): every period's ID in display order (the
    // schedule check's rows) and the unresolved missing-person reports.
    bool gridFrameRead_ = false;
    std::vector<qint64> gridAllPeriodIds_;
    // The bounds of the event IDs of the active days read with the frame,
    // and those days.
    std::optional<Events::EventIdBounds> gridEventIds_;
    qint64 gridEventIdsFirst_ = 0;
    qint64 gridEventIdsLast_ = -1;
    // The left margin of the last drawing: the option's width, or wider when a
    // period's name needs more.
    qint64 gridMargin_ = 0;
    qint64 gridMissingPersons_ = 0;
    // Paints the cells of the shown days (GridCol1Day .. GridLastColDay) from
    // the cell tables and the event maps above: meal and search backgrounds,
    // the several-events marker, the half discs of chained events, group
    // marks and the event's text lines. Writes CEventsContinues, SmudgeTop,
    // SmudgeBottom and EventGroup. Uses GridTop and GridRowHeight
    // as the drawing just set them.
    void PaintGridCells(QPainter& g);
    // The schedule check of the shown bunk or staff member on the drawing's
    // frame, its reading sent to the server at once (nothing for another grid
    // or a drawing without its frame).
    std::unique_ptr<Events::ScheduleCheckAhead> SendScheduleCheck();
    // The end of a drawing: judges the shown bunk's or person's schedule (by
    // check, when sent ahead), lists the reasons in txtErrorInfo, shows the
    // face in imgSmile, lets the missing-persons window open and restores the
    // pointer.
    void FinishGrid(QPainter& g, Events::ScheduleCheckAhead* check = nullptr);
    // The frame's event-ID bounds when their days cover the checked days.
    std::optional<Events::EventIdBounds> CheckedEventIds() const;
    // The details of the current grid cell (GridDayOfCamp, GridRow,
    // GridPeriodID) as the hover shows them: its heading and its one event,
    // its several events, or the shown person's bunk events. False when a
    // query failed (already reported) or the cell lies outside the tables.
    bool GridCellDetails(QString& text);
    // ---- end grid paint

private:
    // ---- printing
    // Validate (repair false) or Repair Database through the current output.
    bool RunDatabaseCheck(bool repair);
    // ---- end printing

    // ---- grid query
    // A redraw was asked for while the data layer was busy; it runs as soon
    // as the layer is free again.
    bool gridRedrawPending_ = false;
    // The change feed: a change of events (their own rows or their tickets)
    // redraws the grid once, when control is back in the event loop, unless
    // it was drawn meanwhile. Any event may have moved into or out of the
    // shown schedule, so every event change counts.
    void EventsChanged(const Data::RecordChange& change);
    Data::ChangeSubscription eventChanges_;
    bool feedRedrawDue_ = false;
    // A bunk or session saved elsewhere: the bunk popup, while its page is
    // shown, is refilled once when control is back in the event loop (the
    // other pages' popups are refilled when they come forward).
    void BunksChanged(const Data::RecordChange& change);
    bool bunkRefillDue_ = false;
    // A tab switch of this window is under way: a further one is refused and
    // the redraws its handlers ask for wait for its own at its end.
    bool switchingTab_ = false;
    // ---- end grid query

    // ------------------------------------------------------------ building

    // The frame and the menu bar.
    void Layout();
    // The window's reach to the controls the table made, with the settings
    // the table cannot say; the hover timer and the version connection.
    void TakeControls();
    // Every control's events to the window's handlers.
    void ConnectControls();

    // ------------------------------------------------------------ helpers of the handlers

    // The toolbar's output and orientation groups.
    Controls::OutputButtonGroup OutputButtons() const;
    Controls::OrientationButtonGroup OrientationButtons() const;
    // Sets the output toggles up, then the one for the code down; a code
    // without a button of its own counts as the screen (and is stored so).
    void ShowOutputKind();
    // The orientation toggles likewise; none down for an unknown value.
    void ShowOrientation();
    // The same toggles from the options, and the buttons that need a right.
    void ShowOptionButtons();
    // Enables each toolbar button that opens another window as the menu item
    // of its command is enabled (Menus::IsButtonEnabled).
    void EnableToolbarCommands();
    // Whether the command (a menu item's or a toolbar button's name) may run
    // now, by its row in the command table (Menus::CommandTable); refused, the
    // user is told as the row says and false returned.
    bool Permitted(const char* command);
    // Opens the window through the opener registry (Windows::Open) from this window.
    bool Open(WindowId window, qint64 id = 0);
    // The bar of this window.
    QAction* MenuItem(const char* name) const;
    void VersionReplyFinished(bool announce);
    bool IsTextControl(const QWidget* widget) const;

    QTimer* resizeEnd_ = nullptr;
    QNetworkReply* versionReply_ = nullptr;
    bool opened_ = false;
    bool tracksResizes_ = false;
    qint64 eventsHandled_ = 0;
    qint64 gridDrawings_ = 0;
};
