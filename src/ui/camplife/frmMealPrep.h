#pragma once
// The special meals window: the meal times of the active days on the left,
// the events of the chosen meal time that need special meals in the middle
// (only those still to plan, or all of them with the planned ones green), the
// chosen events' counts below, and the commands that mark their meals as
// planned, take the mark back, refresh the list and print the meal time.
// Reads, marks and the printout go through MealPrepStore.

#include "ui/controls/Form.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class SwitchButton;

class frmMealPrep : public QWidget, public Form {
    Q_OBJECT
public:
    // The open window, created on first use.
    static frmMealPrep* Instance();
    // The open window, or nullptr.
    static frmMealPrep* OpenInstance();
    static const FormDesign& DesignTable();
    // Registers WindowId::MealPrep (the main window's meal button).
    static void RegisterOpener();

    // The event of a row of lstEvents (0 for the placeholder row) and its
    // planned mark (the user who planned it, 0 when not planned).
    static qint64 RowEventID(const QListWidgetItem* row);
    static qint64 RowMark(const QListWidgetItem* row);
    // The meal period of a row of lstMeals.
    static qint64 RowPeriodID(const QListWidgetItem* row);

    QLabel* lblStatus = nullptr;
    QListWidget* lstMeals = nullptr;
    QPushButton* cmdMealsByTime = nullptr;
    QPlainTextEdit* txtEventInfo = nullptr;
    QPushButton* cmdMealPrep = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdMealPrepCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    SwitchButton* swWhichMeals = nullptr;
    QLabel* lblWeeks = nullptr;
    QListWidget* lstEvents = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdSelectInvert = nullptr;

    // Guards the refills against re-entry; while set, a selection change of
    // lstEvents is ignored.
    bool Freeze = false;

    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void ClearForm();
    void UpdateEventList(qint64 selectEventID);
    void UpdateMealsList();
    void EventListChanged();

    void lstMeals_Change();
    void lstEvents_Change();
    void swWhichMeals_Action();
    void cmdRefresh_Action();
    void cmdMealPrep_Action();
    void cmdMealPrepCancel_Action();
    void cmdSelectAll_Action();
    void cmdSelectInvert_Action();
    void cmdMealsByTime_Action();
    void cmdClose_Action();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    explicit frmMealPrep(QWidget* parent = nullptr);
    friend class SingleWindow<frmMealPrep>;
    // The chosen rows of lstEvents, top to bottom.
    QList<QListWidgetItem*> SelectedEventRows() const;
    // Marks (planned) or unmarks the chosen rows whose mark says otherwise.
    void SetPlanned(bool planned);
    void SetMark(QListWidgetItem* row, qint64 mark);
    bool opened_ = false;
    bool closed_ = false;
};
