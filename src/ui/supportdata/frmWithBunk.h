#pragma once
// The window that puts a counselor, or several people picked when OK is
// pressed, on the events of their own bunk over the active day range, for
// chosen weekdays, periods and an event type, at a chosen staffing level.
// The scheduling itself is CounselorFollow's; the window gathers the choices,
// keeps "Every Day" and "All Day" in step with the boxes and rows they stand
// for (Freeze keeps them from feeding back), and shows the progress and the
// summary in its two status lines. One window at a time.

#include "supportdata/CounselorFollow.h"
#include "ui/controls/Form.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeWidget;

class frmWithBunk : public QWidget, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmWithBunk* Instance();
    static frmWithBunk* OpenInstance();

    // The person to schedule: above 0 one staff member; -1 the people picked
    // when OK is pressed; anything else: OK does nothing.
    qint64 StaffID = 0;
    // The bunk of the one person (0 none); -1 while a picked run looks it up.
    qint64 BunkID = 0;
    // The weekday (1 Sunday .. 7 Saturday) of each day box 1..7; 0 unused.
    std::array<qint64, 8> Days{};
    // Set while a handler changes "Every Day" or "All Day" by code.
    bool Freeze = false;

    QComboBox* cbxEType = nullptr;
    QLabel* lblWeeks = nullptr;
    QSlider* slLevel = nullptr;
    QLabel* lblAssignmentLevel = nullptr;
    QLabel* lblStaffName = nullptr;
    QLineEdit* txtStatus1 = nullptr;
    QLineEdit* txtStatus2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chSignups = nullptr;
    QLabel* lblSignupWarning = nullptr;
    QCheckBox* chEveryDay = nullptr;
    QCheckBox* chAllDay = nullptr;
    QTreeWidget* lstPeriod = nullptr;
    QCheckBox* chDay(int index) const;

    // Picks the people of a run for StaffID -1: their StaffIDs, or nothing
    // when cancelled. The person picker unless replaced (a test answers).
    std::function<std::optional<QList<qint64>>()> PickPeople;

    // Sets the window up for StaffID and shows it.
    void Init();
    void UpdateLevelSlider();

    void cbxEType_Change();
    void slLevel_ValueChanged() { UpdateLevelSlider(); }
    void cmdOK_Action();
    void cmdCancel_Action() { close(); }
    void chSignups_Action();
    void chEveryDay_Action();
    void chDay_Action(int index);
    void lstPeriod_Change();
    void chAllDay_Action();
    void Event_Open();
    void Event_Close();
    void Event_Activate();

    // The choices as the controls hold them.
    CounselorFollow::Choices Choices() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class SingleWindow<frmWithBunk>;
    explicit frmWithBunk(QWidget* parent = nullptr);
    // The number of events the person got.
    qint64 ScheduleCounselor();
    // Counts what a person's result left out: events taken meanwhile, or the person deleted.
    void Count(const CounselorFollow::PersonResult& result);
    void Run();
    void Status(QLineEdit* line, const QString& text);
    bool closed_ = false;
    bool periodsByCode_ = false;
    qint64 skipped_ = 0;     // events of the run left out: taken meanwhile
    qint64 gone_ = 0;        // people of the run deleted meanwhile
};
