#pragma once
// The day-range chooser: the modal window in which the user sets the active
// day range of the schedule windows (mode 1) or the report day range (mode 2)
// by two dates, a camp session, one of eighteen memorized ranges, the previous
// range or the week about today. A right-click (or the context-menu key) on a
// memorized-range button memorizes the two dates under it with the label typed.
// The chosen range goes into the calendar globals (DayRanges::StoreRange); the
// window closes after every stored choice and after Cancel.

#include "setup/DayRanges.h"
#include "ui/controls/Form.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmSetDays : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    // The chooser, created on first use (a new one after each use).
    static frmSetDays* Instance();

    // Shows the chooser for mode (1 active days, 2 report days) with the
    // caller's title for mode 2, and returns the first and last day of camp it
    // stored; nothing after Cancel, Escape, the close box or a choice that
    // stored nothing.
    static std::optional<DayRanges::DayRange> ChooseDays(qint64 mode, const QString& caption);
    // Lets the main window open the chooser by WindowId::SetDays (the mode as id).
    static void RegisterOpener();

    qint64 SelectMode = 0;
    QString SelectCaption;

    // Runs the opening steps and shows the window modally; the stored range.
    std::optional<DayRanges::DayRange> ShowModal();

    QPushButton* cmdOK() const;
    QPushButton* cmdCancel() const;
    QLabel* StaticText1() const;
    QLabel* StaticText2() const;
    QPushButton* cmdRecent(int index) const;
    QListWidget* lstSession() const;
    QLabel* StaticText31() const;
    QLineEdit* txtBeginDate() const;
    QLabel* txtBeginDay() const;
    QPushButton* cmdGetBeginDate() const;
    QPushButton* cmdGetEndDate() const;
    QLineEdit* txtEndDate() const;
    QLabel* txtEndDay() const;
    QLineEdit* txtButtonLabel() const;
    QPushButton* cmdPrevious() const;
    QPushButton* cmdToday() const;

    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdRecent_Action(int index);
    // A press on a memorized-range button; a contextual one memorizes (true).
    bool cmdRecent_MouseDown(int index, bool contextual);
    void lstSession_Change();
    void txtBeginDate_LostFocus();
    void cmdGetBeginDate_Pressed();
    void cmdGetEndDate_Pressed();
    void txtEndDate_LostFocus();
    void cmdPrevious_Action();
    void cmdToday_Action();

    // Tests: while a script is set, ShowModal runs it in place of the modal
    // loop; a script that stores nothing and leaves the window open cancels.
    using ModalScript = std::function<void(frmSetDays&)>;
    static void SetModalScript(ModalScript script);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    friend class SingleWindow<frmSetDays>;
    explicit frmSetDays(QWidget* parent = nullptr);
    void Event_Open();
    void ShowWeekday(QLineEdit* field, QLabel* label);
    void PickDate(QLineEdit* field, QLabel* label);
    // Keeps what a choice stored and closes; nothing stored leaves it open.
    void Stored(const std::optional<DayRanges::DayRange>& range);

    QList<DayRanges::SessionRow> sessions_;
    std::optional<DayRanges::DayRange> stored_;
};
