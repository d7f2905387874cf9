#pragma once
// The batch event editor: filters over all events of the camp (upper frame),
// the events that pass them (the list on the right), new values for the
// chosen events (lower frame) and the actions on them (change, copy, delete,
// reset camper limits). One window at a time (Instance()). The window only
// wires its controls: the list, the texts and the actions are the store's
// (events/BatchEvents.h, events/BatchActions.h).

#include "events/BatchActions.h"
#include "ui/controls/Form.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
namespace Controls {
class Canvas;
}

class frmEventBatch : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The open window, or a new one (not yet shown).
    static frmEventBatch* Instance();
    static frmEventBatch* OpenInstance();
    // Makes the main window's Scheduling > Batch Events show this window.
    static void RegisterOpener();

    // True once the opening has filled every choice list.
    bool FormReady = false;

    Controls::Canvas* cvSelect = nullptr;
    Controls::Canvas* cvChange = nullptr;
    Controls::Canvas* cvButtons = nullptr;
    QComboBox *cbxActLocS = nullptr, *cbxETypeS = nullptr, *cbxWeekS = nullptr, *cbxDayS = nullptr,
              *cbxPeriodS = nullptr, *cbxBunksS = nullptr, *cbxStaffS = nullptr, *cbxCampersS = nullptr;
    QComboBox *cbxActLocC = nullptr, *cbxETypeC = nullptr, *cbxWeekC = nullptr, *cbxDayC = nullptr,
              *cbxPeriodC = nullptr, *cbxHiddenC = nullptr, *cbxContinueC = nullptr, *cbxSignupC = nullptr,
              *cbxGenderC = nullptr;
    QLabel *lblBunks = nullptr, *lblStatus = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QPushButton *cmdUpdateList = nullptr, *cmdSelectAll = nullptr, *cmdInvertSelection = nullptr, *cmdEdit = nullptr,
                *cmdClose = nullptr, *cmdChange = nullptr, *cmdDelete = nullptr, *cmdCopy = nullptr,
                *cmdReset = nullptr;

    // ---- handlers
    void cbxFilter_SelectionChanged();
    void cbxFilter_FocusLost(QComboBox* combo);
    void lstEvents_SelectionChanged();
    void cmdUpdateList_Pressed();
    void cmdSelectAll_Pressed();
    void cmdInvertSelection_Pressed();
    void cmdClose_Pressed();
    void cmdEdit_Pressed();
    void cmdChange_Pressed();
    void cmdDelete_Pressed();
    void cmdCopy_Pressed();
    void cmdReset_Pressed();

    void UpdateList();
    void UpdateStatus();
    // False (after saying which lists have no entry chosen) when Change or Copy cannot run.
    bool CheckForm();

    // The chosen entry of a list as its readers take it: -1 while the text
    // names none of its entries.
    static BatchEvents::Choice ChoiceOf(const QComboBox* combo);
    BatchEvents::Filter CurrentFilter() const;
    BatchEvents::ChangeChoices CurrentChanges() const;
    // The EventIDs of the selected rows, top to bottom.
    QList<qint64> SelectedEvents() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<frmEventBatch>;
    frmEventBatch();
    void Event_Opening();
    void RunAction(BatchEvents::BatchAction action);
    // The checks, the question and the action; nullopt when nothing was run.
    std::optional<BatchEvents::BatchResult> AskAndRun(BatchEvents::BatchAction action);
    QList<QComboBox*> FilterLists() const;
    bool opened_ = false;
    bool running_ = false;  // an action is being asked for or run
};
