/*
 * Shows one month as a grid of day buttons and returns the day clicked. GetDate sets the starting
 * state and runs the dialog; the month and year lists change mSelectedDate, and Update redraws the
 * lists, arrows and grid from it. The arrows only move the lists, whose change signals do the
 * rest. While Update refills the lists it blocks their signals, so that it does not set itself off
 * again. MonthLayout supplies the months and years offered and the layout of the days.
 */
#include "ui/dialogs/frmCalendar.h"

#include "setup/MonthLayout.h"
#include "ui/app/Pictures.h"
#include "ui/controls/Colours.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// One script serves all pickers and stays until SetModalScript replaces it; while it is empty,
// GetDate runs the real modal loop.
frmCalendar::ModalScript& Script()
{
    static frmCalendar::ModalScript script;
    return script;
}

// The frame behind a day button: yellow while its day is the offered one.
class HighlightCell : public QWidget {
public:
    using QWidget::QWidget;
    void SetHighlighted(bool on)
    {
        // Update calls this for every cell on each redraw, but at most two cells change, the old
        // highlight and the new one, so the others are spared a repaint.
        if (on == highlighted_) return;
        highlighted_ = on;
        update();
    }
    bool Highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!highlighted_) return;
        QPainter painter(this);
        painter.fillRect(rect(), Controls::ToneColour(Controls::Tone::Mark, palette()));
    }

private:
    bool highlighted_ = false;
};

// The picker's face: the program's own application face at a size in pixels.
QFont PickerFont(int pixels, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Positions 0 to 4 belong to Cancel, the back arrow, the month list, the next arrow and the year
// list, so the day buttons start at 5.
constexpr int kFirstDayTab = 5;

}  // namespace

void frmCalendar::SetModalScript(ModalScript script) { Script() = std::move(script); }

const FormDesign& frmCalendar::DesignTable()
{
    using K = ControlKind;
    // The lambda runs on the first call only; later pickers share the same table.
    static const FormDesign design = [] {
        FormDesign d{QStringLiteral("frmCalendar"), QStringLiteral("Choose a Date"), QSize(336, 339), {}, {}, {}};
        d.Controls.push_back({QStringLiteral("MonthPopup"), K::Combo, QRect(47, 13, 130, 24), 0, {}, {}, 2});
        d.Controls.push_back({QStringLiteral("YearPopup"), K::Combo, QRect(236, 13, 80, 24), 0, {}, {}, 4});
        const char* const headings[] = {"S", "M", "T", "W", "T", "F", "S"};
        for (int i = 0; i < 7; ++i)
            d.Controls.push_back({QStringLiteral("DayOfWeekLabel"), K::Label, QRect(14 + 45 * i, 45, 32, 20), 0,
                                  QLatin1String(headings[i]), {}, -1, i});
        d.Controls.push_back({QStringLiteral("cmdCancel"), K::Button, QRect(216, 269, 100, 28), 0,
                              QStringLiteral("Cancel"), {}, 0});
        d.Controls.push_back({QStringLiteral("cmdBackMonth"), K::Button, QRect(14, 11, 30, 30), 0, {}, {}, 1});
        d.Controls.push_back({QStringLiteral("cmdNextMonth"), K::Button, QRect(182, 11, 30, 30), 0, {}, {}, 3});
        d.Controls.push_back({QStringLiteral("lblInfo"), K::Label, QRect(14, 309, 302, 20), 0,
                              QStringLiteral("Choose a date, or click Cancel")});
        for (int i = 0; i < MonthLayout::kCells; ++i) {
            // Cells run row by row, seven to a row: cell 9 is column 2, row 1, so its button
            // starts at x = 15 + 90 = 105 and y = 70 + 40 = 110. Its frame starts at 100, 105 and
            // measures 42 by 38 around a 32 by 28 button, which leaves a rim of 5 pixels on each
            // side to show the highlight.
            const int column = i % 7, row = i / 7;
            d.Controls.push_back({QStringLiteral("cvHighlight"), K::Custom,
                                  QRect(10 + 45 * column, 65 + 40 * row, 42, 38), 0, {}, {}, -1, i,
                                  [](QWidget* parent) { return new HighlightCell(parent); }});
            d.Controls.push_back({QStringLiteral("cmdDate"), K::Button, QRect(15 + 45 * column, 70 + 40 * row, 32, 28),
                                  0, QStringLiteral("1"), {}, kFirstDayTab + i, i});
        }
        return d;
    }();
    return design;
}

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    for (QComboBox* popup : {MonthPopup(), YearPopup()}) popup->setFont(PickerFont(14, false));
    for (int i = 0; i < 7; ++i) {
        QLabel* heading = DayOfWeekLabel(i);
        heading->setFont(PickerFont(12, true));
        heading->setAlignment(Qt::AlignCenter);
        // The headings start with Sunday, so indexes 0 and 6 are the weekend.
        Controls::SetTextColour(heading, Controls::ToneColour((i == 0 || i == 6) ? Controls::Tone::WeekendText
                                                                                  : Controls::Tone::WeekdayText,
                                                              heading->palette()));
    }
    lblInfo()->setAlignment(Qt::AlignCenter);
    cmdBackMonth()->setIcon(QIcon(Pictures::LeftArrow16()));
    cmdNextMonth()->setIcon(QIcon(Pictures::RightArrow16()));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Cancel from
    // another control.
    cmdCancel()->setAutoDefault(false);

    connect(MonthPopup(), &QComboBox::currentIndexChanged, this, &frmCalendar::MonthPopup_Change);
    connect(YearPopup(), &QComboBox::currentIndexChanged, this, &frmCalendar::YearPopup_Change);
    connect(cmdCancel(), &QPushButton::clicked, this, &frmCalendar::cmdCancel_Action);
    connect(cmdBackMonth(), &QPushButton::clicked, this, &frmCalendar::cmdBackMonth_Action);
    connect(cmdNextMonth(), &QPushButton::clicked, this, &frmCalendar::cmdNextMonth_Action);
    for (int i = 0; i < MonthLayout::kCells; ++i)
        connect(cmdDate(i), &QPushButton::clicked, this, [this, i] { cmdDate_Action(i); });
    // A position restored here lasts only when GetDate gets no parent; otherwise it moves the
    // window beside the parent.
    RestorePlace();
}

frmCalendar::~frmCalendar() = default;

// These accessors find a control by its design name, plus an index for repeated ones, so the
// strings must match those in DesignTable.
QComboBox* frmCalendar::MonthPopup() const { return Control<QComboBox>(QStringLiteral("MonthPopup")); }
QComboBox* frmCalendar::YearPopup() const { return Control<QComboBox>(QStringLiteral("YearPopup")); }
QLabel* frmCalendar::DayOfWeekLabel(int index) const { return Control<QLabel>(QStringLiteral("DayOfWeekLabel"), index); }
QPushButton* frmCalendar::cmdCancel() const { return Control<QPushButton>(QStringLiteral("cmdCancel")); }
QPushButton* frmCalendar::cmdBackMonth() const { return Control<QPushButton>(QStringLiteral("cmdBackMonth")); }
QPushButton* frmCalendar::cmdNextMonth() const { return Control<QPushButton>(QStringLiteral("cmdNextMonth")); }
QLabel* frmCalendar::lblInfo() const { return Control<QLabel>(QStringLiteral("lblInfo")); }
QWidget* frmCalendar::cvHighlight(int index) const { return Control(QStringLiteral("cvHighlight"), index); }
QPushButton* frmCalendar::cmdDate(int index) const { return Control<QPushButton>(QStringLiteral("cmdDate"), index); }

std::optional<QDate> frmCalendar::GetDate(const QDate& date, bool inCamp, QWidget* parent)
{
    InCamp = inCamp;
    // Keeps the request unchanged while mSelectedDate follows the month shown; LayOutMonth needs
    // both.
    mOriginalDate = date;
    mSelectedDate = MonthLayout::FirstShown(date, InCamp ? MonthLayout::CampSeason() : std::nullopt,
                                            QDate::currentDate());
    // Cleared for each request, since cmdDate_Action is the one place that sets it.
    DateSelected = false;
    Update();
    if (parent) move(parent->frameGeometry().topLeft() + QPoint(25, 25));
    // Turns null if the dialog is destroyed while it is open, for instance together with its
    // parent, so that no member is read afterwards.
    QPointer<frmCalendar> self(this);
    if (Script()) {
        show();
        Script()(*this);
        // A script may return with the window still open. It is hidden here, and without a day
        // clicked the answer is nullopt.
        if (self && isVisible()) hide();
    } else {
        exec();
    }
    if (!self || !DateSelected) return std::nullopt;
    return mSelectedDate;
}

void frmCalendar::Update()
{
    if (FreezeUpdate) return;
    FreezeUpdate = true;
    const std::optional<MonthLayout::Season> season = InCamp ? MonthLayout::CampSeason() : std::nullopt;
    const MonthLayout::Offered offered = MonthLayout::OfferedMonths(season, QDate::currentDate());
    for (QComboBox* popup : {MonthPopup(), YearPopup()}) {
        // Clearing and filling a list moves its current index. Unblocked, that would reach the
        // Change handlers, which would overwrite mSelectedDate from a half-filled list.
        const QSignalBlocker quiet(popup);
        popup->clear();
    }
    {
        const QSignalBlocker quiet(MonthPopup());
        for (int month : offered.Months) MonthPopup()->addItem(MonthLayout::MonthName(month), month);
        // findData gives -1 for a month that is not offered; the list then shows no choice and
        // both arrows are disabled below.
        MonthPopup()->setCurrentIndex(MonthPopup()->findData(mSelectedDate.month()));
    }
    {
        const QSignalBlocker quiet(YearPopup());
        for (int year : offered.Years) YearPopup()->addItem(QString::number(year), year);
        YearPopup()->setCurrentIndex(YearPopup()->findData(mSelectedDate.year()));
    }
    const int monthRow = MonthPopup()->currentIndex();
    cmdBackMonth()->setEnabled(monthRow > 0);
    cmdNextMonth()->setEnabled(monthRow >= 0 && monthRow < MonthPopup()->count() - 1);
    FreezeUpdate = false;

    const MonthLayout::Month month = MonthLayout::LayOutMonth(mSelectedDate, mOriginalDate, season);
    highlightButton_ = month.Highlight;
    for (int i = 0; i < MonthLayout::kCells; ++i) {
        const MonthLayout::Cell& cell = month.Cells[static_cast<size_t>(i)];
        QPushButton* button = cmdDate(i);
        // Day 0 marks a cell with no day in this month. Its button is hidden, so its old caption
        // may stay.
        if (cell.Day != 0) {
            button->setText(QString::number(cell.Day));
            button->setEnabled(cell.Enabled);
        }
        button->setVisible(cell.Day != 0);
        // The cast holds because DesignTable creates each cvHighlight as a HighlightCell;
        // qobject_cast would not work, as that class has no Q_OBJECT.
        static_cast<HighlightCell*>(cvHighlight(i))->SetHighlighted(i == highlightButton_);
    }
}

void frmCalendar::MonthPopup_Change(int index)
{
    // Index -1 means no row is current, so there is no month to read.
    if (index < 0) return;
    mSelectedDate =
        MonthLayout::WithYearMonth(mSelectedDate, mSelectedDate.year(), MonthPopup()->itemData(index).toInt());
    Update();
}

void frmCalendar::YearPopup_Change(int index)
{
    if (index < 0) return;
    mSelectedDate =
        MonthLayout::WithYearMonth(mSelectedDate, YearPopup()->itemData(index).toInt(), mSelectedDate.month());
    Update();
}

void frmCalendar::cmdNextMonth_Action()
{
    const int monthRow = MonthPopup()->currentIndex();
    if (monthRow < 0 || monthRow >= MonthPopup()->count() - 1) return;
    // The year moves only when another month follows December in the list. With months 11, 12, 1,
    // December in row 1 first moves the year on, then row 2 gives January.
    if (MonthPopup()->itemData(monthRow).toInt() == 12) {
        // December of the last year offered: there is no next month.
        const int yearRow = YearPopup()->currentIndex();
        if (yearRow < 0 || yearRow >= YearPopup()->count() - 1) return;
        // This runs Update, which refills the month list. The months offered do not depend on the
        // date shown, so monthRow still points at the same month.
        YearPopup()->setCurrentIndex(yearRow + 1);
    }
    MonthPopup()->setCurrentIndex(monthRow + 1);
}

void frmCalendar::cmdBackMonth_Action()
{
    const int monthRow = MonthPopup()->currentIndex();
    if (monthRow <= 0) return;
    // Mirrors the next arrow: going back from January first moves the year back, and in the first
    // year offered nothing moves.
    if (MonthPopup()->itemData(monthRow).toInt() == 1) {
        const int yearRow = YearPopup()->currentIndex();
        if (yearRow <= 0) return;
        YearPopup()->setCurrentIndex(yearRow - 1);
    }
    MonthPopup()->setCurrentIndex(monthRow - 1);
}

void frmCalendar::cmdDate_Action(int index)
{
    DateSelected = true;
    // The day is read from the button's caption, the month and year from the date shown: caption
    // 17 with July 2024 on show gives 17 July 2024. Update must therefore keep the captions in
    // step with mSelectedDate.
    mSelectedDate = QDate(mSelectedDate.year(), mSelectedDate.month(), cmdDate(index)->text().toInt());
    accept();
}

void frmCalendar::cmdCancel_Action()
{
    // Escape and the close box do not pass through here; for them the reset in GetDate makes the
    // answer empty.
    DateSelected = false;
    reject();
}

void frmCalendar::done(int result)
{
    // Every way out (a day, Cancel, Escape, the close box) ends here.
    SavePlace();
    QDialog::done(result);
}
