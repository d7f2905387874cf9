/*
 * Asks for a range of days in a modal window and returns the range that was stored. Typed dates, a
 * session, a memorized button, the previous range and today are all turned into a DayRange and
 * stored by DayRanges under SelectMode; the window keeps the result in stored_ and closes with
 * accept. SelectMode and SelectCaption must be set before ShowModal, because Event_Open reads them
 * while it fills the controls. ShowModal clears stored_ first, so a window left without a choice
 * gives nullopt. A window serves one call and is then released.
 */
#include "ui/setup/frmSetDays.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/DatePicker.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

frmSetDays::ModalScript& Script()
{
    static frmSetDays::ModalScript script;
    return script;
}

constexpr int kRecentButtons = Data::kSetDaysRows;

// Two columns with rows 31 apart: buttons 0 to 8 at x 405, the others at x 597. Button 10 lies at
// y 13 + 31 * 1 = 44. Buttons 16 and 17 lie at 230 and 261, level with 7 and 8 and with the
// Previous and Today buttons.
QRect RecentRect(int index)
{
    return QRect(index < 9 ? 405 : 597, index < 16 ? 13 + 31 * (index % 9) : 230 + 31 * (index - 16), 180, 22);
}

}  // namespace

frmSetDays* frmSetDays::Instance() { return SingleWindow<frmSetDays>::Instance(); }

void frmSetDays::SetModalScript(ModalScript script) { Script() = std::move(script); }

// The window pointer must not be used after ShowModal, which schedules the window for deletion.
std::optional<DayRanges::DayRange> frmSetDays::ChooseDays(qint64 mode, const QString& caption)
{
    frmSetDays* window = Instance();
    window->SelectMode = mode;
    window->SelectCaption = caption;
    return window->ShowModal();
}

void frmSetDays::RegisterOpener()
{
    // The range returned is dropped here, since a choice has already been stored under the mode by
    // then. The opener answers true after a cancel too.
    Windows::SetOpener(WindowId::SetDays, [](QWidget*, qint64 mode) {
        ChooseDays(mode, QString());
        return true;
    });
}

const FormDesign& frmSetDays::DesignTable()
{
    static const FormDesign design = [] {
        using K = ControlKind;
        using namespace Controls;
        constexpr unsigned kLeftTop = AnchorLeft | AnchorTop;
        FormDesign d{QStringLiteral("frmSetDays"), QStringLiteral("Active Days"), QSize(800, 307), {}, {}, {}};
        auto add = [&d](ControlDesign row) { d.Controls.push_back(std::move(row)); };
        add({QStringLiteral("StaticText1"), K::Label, QRect(20, 20, 45, 20), kLeftTop, QStringLiteral("Begin:")});
        add({QStringLiteral("txtBeginDate"), K::Edit, QRect(72, 20, 90, 22), AnchorNone, {}, {}, 1});
        add({QStringLiteral("txtBeginDay"), K::Label, QRect(62, 45, 108, 20), AnchorNone});
        add({QStringLiteral("cmdGetBeginDate"), K::Button, QRect(174, 13, 36, 36), kLeftTop, {}, {}, 3});
        add({QStringLiteral("StaticText2"), K::Label, QRect(20, 75, 45, 20), kLeftTop, QStringLiteral("End:")});
        add({QStringLiteral("txtEndDate"), K::Edit, QRect(72, 75, 90, 22), AnchorNone, {}, {}, 5});
        add({QStringLiteral("txtEndDay"), K::Label, QRect(62, 100, 108, 20), AnchorNone});
        add({QStringLiteral("cmdGetEndDate"), K::Button, QRect(174, 68, 36, 36), kLeftTop, {}, {}, 7});
        add({QStringLiteral("StaticText31"), K::Label, QRect(12, 135, 198, 89), AnchorNone,
             QStringLiteral("Enter Dates, select a Session, or a memorized button.\r\n"
                            "Enter label value below, then right-click a button to memorize the setting.")});
        add({QStringLiteral("cmdOK"), K::Button, QRect(12, 265, 80, 22), kLeftTop, QStringLiteral("OK"), {}, 9});
        add({QStringLiteral("cmdCancel"), K::Button, QRect(130, 265, 80, 22), kLeftTop, QStringLiteral("Cancel"), {},
             10});
        add({QStringLiteral("lstSession"), K::List, QRect(235, 13, 150, 208), kLeftTop | AnchorRight, {}, {}, 11});
        // These buttons share one name; the last value is the index by which cmdRecent(i) finds
        // them and which eventFilter reads back as SetIndex. The number before it runs from 12 to
        // 27 here; txtButtonLabel takes 28, so the second loop adds 13 and button 16 gets 29.
        for (int i = 0; i < 16; ++i)
            add({QStringLiteral("cmdRecent"), K::Button, RecentRect(i), AnchorTop | AnchorRight, {}, {}, 12 + i, i});
        add({QStringLiteral("txtButtonLabel"), K::Edit, QRect(12, 230, 198, 22), kLeftTop, {}, {}, 28});
        for (int i = 16; i < kRecentButtons; ++i)
            add({QStringLiteral("cmdRecent"), K::Button, RecentRect(i), AnchorTop | AnchorRight, {}, {}, 13 + i, i});
        add({QStringLiteral("cmdPrevious"), K::Button, QRect(235, 230, 150, 22), AnchorLeft | AnchorRight | AnchorBottom,
             QStringLiteral("<Previous>"), {}, 31});
        add({QStringLiteral("cmdToday"), K::Button, QRect(235, 261, 150, 22), AnchorLeft | AnchorRight | AnchorBottom,
             QStringLiteral("<--  Today  -->"), {}, 32});
        return d;
    }();
    return design;
}

frmSetDays::frmSetDays(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);

    for (QLineEdit* field : {txtBeginDate(), txtEndDate()}) {
        field->setAlignment(Qt::AlignCenter);
        // Lets eventFilter see the focus leave a date field, which is when its weekday label is
        // renewed.
        field->installEventFilter(this);
    }
    txtBeginDay()->setAlignment(Qt::AlignCenter);
    txtEndDay()->setAlignment(Qt::AlignCenter);
    StaticText31()->setAlignment(Qt::AlignCenter);
    StaticText31()->setWordWrap(true);
    txtButtonLabel()->setPlaceholderText(QStringLiteral("Button Label"));
    for (QPushButton* button : {cmdGetBeginDate(), cmdGetEndDate()}) {
        button->setIcon(QIcon(Pictures::calendardate()));
        button->setIconSize(QSize(32, 32));
    }
    lstSession()->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSession()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdOK()->setDefault(true);

    connect(cmdOK(), &QPushButton::clicked, this, &frmSetDays::cmdOK_Action);
    connect(cmdCancel(), &QPushButton::clicked, this, &frmSetDays::cmdCancel_Action);
    for (int i = 0; i < kRecentButtons; ++i) {
        // The index is captured by value, so each button keeps its own.
        connect(cmdRecent(i), &QPushButton::clicked, this, [this, i] { cmdRecent_Action(i); });
        cmdRecent(i)->installEventFilter(this);
    }
    // Selecting a session is a choice in itself: it stores the range and closes the window without
    // OK.
    connect(lstSession(), &QListWidget::itemSelectionChanged, this, &frmSetDays::lstSession_Change);
    connect(cmdGetBeginDate(), &QPushButton::clicked, this, &frmSetDays::cmdGetBeginDate_Pressed);
    connect(cmdGetEndDate(), &QPushButton::clicked, this, &frmSetDays::cmdGetEndDate_Pressed);
    connect(cmdPrevious(), &QPushButton::clicked, this, &frmSetDays::cmdPrevious_Action);
    connect(cmdToday(), &QPushButton::clicked, this, &frmSetDays::cmdToday_Action);
}

QPushButton* frmSetDays::cmdOK() const { return Control<QPushButton>(QStringLiteral("cmdOK")); }
QPushButton* frmSetDays::cmdCancel() const { return Control<QPushButton>(QStringLiteral("cmdCancel")); }
QLabel* frmSetDays::StaticText1() const { return Control<QLabel>(QStringLiteral("StaticText1")); }
QLabel* frmSetDays::StaticText2() const { return Control<QLabel>(QStringLiteral("StaticText2")); }
QPushButton* frmSetDays::cmdRecent(int index) const { return Control<QPushButton>(QStringLiteral("cmdRecent"), index); }
QListWidget* frmSetDays::lstSession() const { return Control<QListWidget>(QStringLiteral("lstSession")); }
QLabel* frmSetDays::StaticText31() const { return Control<QLabel>(QStringLiteral("StaticText31")); }
QLineEdit* frmSetDays::txtBeginDate() const { return Control<QLineEdit>(QStringLiteral("txtBeginDate")); }
QLabel* frmSetDays::txtBeginDay() const { return Control<QLabel>(QStringLiteral("txtBeginDay")); }
QPushButton* frmSetDays::cmdGetBeginDate() const { return Control<QPushButton>(QStringLiteral("cmdGetBeginDate")); }
QPushButton* frmSetDays::cmdGetEndDate() const { return Control<QPushButton>(QStringLiteral("cmdGetEndDate")); }
QLineEdit* frmSetDays::txtEndDate() const { return Control<QLineEdit>(QStringLiteral("txtEndDate")); }
QLabel* frmSetDays::txtEndDay() const { return Control<QLabel>(QStringLiteral("txtEndDay")); }
QLineEdit* frmSetDays::txtButtonLabel() const { return Control<QLineEdit>(QStringLiteral("txtButtonLabel")); }
QPushButton* frmSetDays::cmdPrevious() const { return Control<QPushButton>(QStringLiteral("cmdPrevious")); }
QPushButton* frmSetDays::cmdToday() const { return Control<QPushButton>(QStringLiteral("cmdToday")); }

// ---------------------------------------------------------------- opening, showing, closing

std::optional<DayRanges::DayRange> frmSetDays::ShowModal()
{
    stored_.reset();
    Event_Open();
    QPointer<frmSetDays> self(this);
    if (Script()) {
        show();
        Script()(*this);
        // A script that made no choice leaves the window open; rejecting it goes through done, as
        // a user's cancel would.
        if (self && isVisible()) reject();
    } else {
        exec();
    }
    if (!self) return std::nullopt;
    const std::optional<DayRanges::DayRange> stored = stored_;
    // Every use starts a fresh window.
    SingleWindow<frmSetDays>::Release(this);
    // Deferred, because this method and its caller are still running on the object.
    deleteLater();
    return stored;
}

void frmSetDays::Event_Open()
{
    RestorePlace();
    if (SelectMode == DayRanges::kModeActive)
        setWindowTitle(QStringLiteral("Active Days"));
    else if (SelectMode == DayRanges::kModeReport)
        setWindowTitle(QStringLiteral("Report Days - ") + SelectCaption);
    // The day numbers are turned into dates only while there is a valid open date; otherwise the
    // fields stay empty.
    if (Data::OpenDate.isValid()) {
        txtBeginDate()->setText(DateText(Data::DateOfDayOfCamp(0, Data::DayBegin)));
        txtEndDate()->setText(DateText(Data::DateOfDayOfCamp(0, Data::DayEnd)));
        ShowWeekday(txtBeginDate(), txtBeginDay());
        ShowWeekday(txtEndDate(), txtEndDay());
    }
    for (int i = 0; i < kRecentButtons; ++i)
        if (DayRanges::Memorized(i)) cmdRecent(i)->setText(DayRanges::MemorizedCaption(i));
    QList<DayRanges::SessionRow> sessions;
    if (!DayRanges::SessionRows(sessions)) return;
    {
        // Filling the list must not reach lstSession_Change, which would take a change of
        // selection for the user's choice.
        const QSignalBlocker quiet(lstSession());
        lstSession()->clear();
        // Row n of the list stands for sessions_[n], so both are filled together and in the same
        // order.
        sessions_ = sessions;
        for (const DayRanges::SessionRow& session : std::as_const(sessions_)) lstSession()->addItem(session.Name);
    }
    const std::optional<DayRanges::DayRange> previous = DayRanges::PreviousRange();
    if (previous && Data::OpenDate.isValid()) cmdPrevious()->setText(DayRanges::PreviousCaption(*previous));
    cmdPrevious()->setVisible(previous && Data::OpenDate.isValid());
}

void frmSetDays::done(int result)
{
    // Every way out (a stored choice, Cancel, Escape, the close box) ends here.
    SavePlace();
    // Called last, since it hides the window whose place has just been saved.
    QDialog::done(result);
}

// Common end of the choices other than typed dates. An empty range keeps the window open for
// another choice; a range is kept for ShowModal and closes the window.
void frmSetDays::Stored(const std::optional<DayRanges::DayRange>& range)
{
    if (!range) return;
    stored_ = range;
    accept();
}

// ---------------------------------------------------------------- the choices

void frmSetDays::cmdOK_Action()
{
    const std::optional<DayRanges::DayRange> range =
        DayRanges::ReadDateFields(txtBeginDate()->text(), txtEndDate()->text());
    // Dates that give no range leave the window open with the text as typed.
    if (!range) return;
    stored_ = DayRanges::StoreRange(SelectMode, DayRanges::Choice::Typed, *range);
    accept();
}

void frmSetDays::cmdCancel_Action() { reject(); }

void frmSetDays::lstSession_Change()
{
    const int row = lstSession()->currentRow();
    // The signal also comes when a selection is removed: a Ctrl-click on the selected row clears
    // it while currentRow still points there, and that must not store the session. A current row
    // of -1 means that there is none.
    if (row < 0 || row >= sessions_.size() || !lstSession()->item(row)->isSelected()) return;
    Stored(DayRanges::StoreSession(SelectMode, sessions_[row]));
}

void frmSetDays::cmdRecent_Action(int index) { Stored(DayRanges::StoreMemorized(SelectMode, index)); }

// Memorizes the range in the date fields under the button's index, with the text of
// txtButtonLabel. This chooses nothing, so stored_ is untouched and the window stays open. True
// means that the press was used up; without a contextual click or a range it is false, and the
// button handles the press itself.
bool frmSetDays::cmdRecent_MouseDown(int index, bool contextual)
{
    if (!contextual) return false;
    const std::optional<DayRanges::DayRange> range =
        DayRanges::ReadDateFields(txtBeginDate()->text(), txtEndDate()->text());
    if (!range) return false;
    DayRanges::Memorize(index, *range, txtButtonLabel()->text());
    cmdRecent(index)->setText(DayRanges::MemorizedCaption(index));
    return true;
}

void frmSetDays::cmdPrevious_Action()
{
    // Read again at the press; Event_Open used its own reading only for the button's caption and
    // visibility.
    const std::optional<DayRanges::DayRange> previous = DayRanges::PreviousRange();
    if (!previous) return;
    Stored(DayRanges::StoreRange(SelectMode, DayRanges::Choice::Previous, *previous));
}

void frmSetDays::cmdToday_Action()
{
    if (!Data::OpenDate.isValid()) return;
    const std::optional<DayRanges::DayRange> today = DayRanges::TodayRange(DayRanges::TodayDayOfCamp(), Data::MaxWeek);
    if (!today) return;
    Stored(DayRanges::StoreRange(SelectMode, DayRanges::Choice::Today, *today));
}

// ---------------------------------------------------------------- the date fields

void frmSetDays::ShowWeekday(QLineEdit* field, QLabel* label) { label->setText(DayRanges::WeekdayLabel(field->text())); }

void frmSetDays::txtBeginDate_LostFocus() { ShowWeekday(txtBeginDate(), txtBeginDay()); }

void frmSetDays::txtEndDate_LostFocus() { ShowWeekday(txtEndDate(), txtEndDay()); }

void frmSetDays::PickDate(QLineEdit* field, QLabel* label)
{
    // The picker starts at the date typed in the field, or at today when the text cannot be read
    // as a date.
    const QDate start = ParseDate(field->text()).value_or(QDateTime(QDate::currentDate(), QTime(0, 0))).date();
    // A cancelled picker leaves the field as it was.
    const std::optional<QDate> picked = Events::PickDate(start, true, this);
    if (!picked) return;
    field->setText(DateText(QDateTime(*picked, QTime(0, 0))));
    // Setting the text moves no focus, so the label would otherwise keep the old weekday.
    ShowWeekday(field, label);
}

void frmSetDays::cmdGetBeginDate_Pressed() { PickDate(txtBeginDate(), txtBeginDay()); }

void frmSetDays::cmdGetEndDate_Pressed() { PickDate(txtEndDate(), txtEndDay()); }

bool frmSetDays::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtBeginDate()) txtBeginDate_LostFocus();
        if (watched == txtEndDate()) txtEndDate_LostFocus();
        // False lets the widget still handle its own loss of focus.
        return false;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    const ControlDesign* row = button ? DesignOf(button) : nullptr;
    if (!row || row->Name != QLatin1String("cmdRecent")) return QDialog::eventFilter(watched, event);
    // A contextual click: the right button, or the context-menu key.
    if (event->type() == QEvent::MouseButtonPress) {
        const bool contextual = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        // A left press gives false and goes on to the button, whose clicked signal then runs
        // cmdRecent_Action.
        return cmdRecent_MouseDown(row->SetIndex, contextual);
    }
    if (event->type() == QEvent::ContextMenu) {
        // A right click can send a context-menu event besides its press. Only the keyboard's event
        // memorizes here, so a right click does not do so twice; both kinds are used up.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            cmdRecent_MouseDown(row->SetIndex, true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
