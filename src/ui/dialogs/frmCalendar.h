#pragma once
// The date picker: a modal month calendar made anew for every request. A month
// and a year list, arrows to the month before and after, and 37 day buttons
// under the weekday headings; the offered day stands in a yellow frame. In the
// in-camp mode only the camp season's months, years and days are offered (the
// picker offers every date while no opening date is known).

#include "ui/controls/Form.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

class frmCalendar : public QDialog, public Form {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();

    explicit frmCalendar(QWidget* parent = nullptr);
    ~frmCalendar() override;

    // Shows the picker at date, 25 pixels right of and below the parent's
    // top-left corner, and returns the day clicked; nothing after Cancel,
    // Escape or the close box.
    std::optional<QDate> GetDate(const QDate& date, bool inCamp, QWidget* parent);

    QComboBox* MonthPopup() const;
    QComboBox* YearPopup() const;
    QLabel* DayOfWeekLabel(int index) const;
    QPushButton* cmdCancel() const;
    QPushButton* cmdBackMonth() const;
    QPushButton* cmdNextMonth() const;
    QLabel* lblInfo() const;
    QWidget* cvHighlight(int index) const;
    QPushButton* cmdDate(int index) const;

    // The date whose month is shown, and the cell drawn highlighted (-1: none).
    QDate SelectedDate() const { return mSelectedDate; }
    int HighlightButton() const { return highlightButton_; }

    void MonthPopup_Change(int index);
    void YearPopup_Change(int index);
    void cmdCancel_Action();
    void cmdBackMonth_Action();
    void cmdNextMonth_Action();
    void cmdDate_Action(int index);

    // Tests: while a script is set, GetDate runs it in place of the modal loop;
    // the script clicks a day or Cancel, or closes the window.
    using ModalScript = std::function<void(frmCalendar&)>;
    static void SetModalScript(ModalScript script);

protected:
    void done(int result) override;

private:
    void Update();

    QDate mSelectedDate;
    QDate mOriginalDate;
    bool DateSelected = false;
    bool FreezeUpdate = false;
    bool InCamp = false;
    int highlightButton_ = -1;
};
