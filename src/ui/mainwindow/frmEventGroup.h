#pragma once
// The event group window: every event of one group on every day, the
// description of the selected one, and the group's lock. It opens a member in
// the event editor, takes selected events out of the group or moves them into
// a new group, and saves the lock with its journal entry. A new window for each
// use (Events::EditEventGroup), shown beside the others.

#include "ui/controls/Form.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class RoundedStrip;
class SwitchButton;

class frmEventGroup : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // Registers the window as the way events open their group.
    static void RegisterOpener();
    // A new window on the group, shown and loaded.
    static frmEventGroup* Open(qint64 groupId);

    explicit frmEventGroup(QWidget* parent = nullptr);

    // ---- properties
    qint64 GroupID = 0;
    qint64 EventID = 0;
    qint64 Seq = 0;
    bool Modified = false;
    // The group row was found by the last load.
    bool GroupFound = false;

    QPlainTextEdit* txtEventInfo = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeWidget* lstEvents = nullptr;
    QPushButton* cmdEdit = nullptr;
    RoundedStrip* RectUpdate = nullptr;
    QLabel* UpdateInfo = nullptr;
    QLabel* StaticText1 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* StaticText3 = nullptr;
    QPushButton* cmdUngroup = nullptr;
    QPushButton* cmdRegroup = nullptr;
    QLabel* Label1 = nullptr;
    SwitchButton* swLocked = nullptr;

    // (Re)loads the group and its list.
    void UpdateForm();
    // True when nothing needed saving or the save went through.
    bool SaveRecord();

    void cmdClose_Action();
    void lstEvents_Change();
    void cmdEdit_Action();
    void cmdSave_Action();
    void cmdUngroup_Action();
    void cmdRegroup_Action();
    void swLocked_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    void Event_Close();
    QList<qint64> SelectedEvents() const;
};
