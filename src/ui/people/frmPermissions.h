#pragma once
// The camper qualifications window: for one activity, the campers whose
// parents gave permission for it, with their bunks. A user with both the
// qualification and the update right adds campers through the person picker,
// marks listed ones for deletion (struck through in red) or takes the marks
// back, and writes the list on OK or Apply. The list and the save are the
// store's (people/CamperQualifications.h); a new window for each activity.

#include "people/CamperQualifications.h"
#include "ui/controls/Form.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmPermissions : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // Opens a new window on the activity (the opener of WindowId::Permissions).
    static bool OpenOn(QWidget* parent, qint64 actId);
    static void RegisterOpener();

    explicit frmPermissions(QWidget* parent = nullptr);

    // The activity; set by the opener before UpdateForm.
    qint64 ActID = 0;

    QTreeWidget* lstCampers = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblInfo = nullptr;

    // Picks campers for Add: their StaffIDs, or nothing when cancelled. The
    // person picker unless replaced (a test answers).
    std::function<std::optional<QList<qint64>>()> PickCampers;

    void UpdateForm();
    void UpdateList();
    bool AddCamper(qint64 staffId);
    bool CamperInList(qint64 staffId) const;
    bool SaveData();

    // The list as the store takes it, in list order.
    std::vector<People::QualifiedCamper> ListedCampers() const;
    static bool IsMarked(const QTreeWidgetItem* row);

    void cmdAdd_Action();
    void cmdRemove_Action();
    void cmdRestore_Action();
    void cmdOK_Action();
    void cmdApply_Action();
    void cmdCancel_Action() { close(); }
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddRow(const People::QualifiedCamper& camper);
    void SetMarks(bool marked, const QString& doneText);
    void ShowCount(qint64 count, const QString& before = {}, const QString& after = {});
};
