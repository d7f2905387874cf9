/*
 * Lets the user pick a meal time from the active days, see its events, and mark those events as
 * planned or take the mark back. Activating the window reloads the meal times when the active days
 * have changed, choosing a meal time loads its events, and selecting events shows their details
 * and enables the marking buttons. Day, period, event and mark are kept as item data on the rows,
 * so handlers work from the selection. Freeze is held while a list is rebuilt or selected in bulk
 * and mutes the reactions to selection signals, so EventListChanged has effect only after it is
 * released. Reads, marks and printing are MealPrepStore calls.
 */
#include "ui/camplife/frmMealPrep.h"

#include "camplife/MealPrepStore.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/SwitchButton.h"

#include <QCloseEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The row tag and the planned mark of a row of lstEvents; the day and the
// period of a row of lstMeals.
constexpr int kMealPrepEventRole = Qt::UserRole;
constexpr int kMealPrepMarkRole = Qt::UserRole + 1;
// The same role numbers serve both lists with different meanings, so a row must be read with the
// roles of its own list: RowEventID on a row of lstMeals would return its day.
constexpr int kMealPrepDayRole = Qt::UserRole;
constexpr int kMealPrepPeriodRole = Qt::UserRole + 1;

// The fill of an event whose meals are planned.
const QColor kMealPlannedColour(0x88, 0xFF, 0x88);

// Factory that the design table names for swWhichMeals, since a custom control has no stock kind.
// Without focus the switch is worked by mouse and the keyboard focus stays where it was.
QWidget* MakeMealSwitch(QWidget* parent)
{
    auto* sw = new SwitchButton(parent);
    sw->SetTwoWay(true);
    sw->setFocusPolicy(Qt::NoFocus);
    return sw;
}

// A command button with its picture at the left and the caption after it.
void DressMealButton(QPushButton* button, const char* picture)
{
    button->setIcon(QIcon(Pictures::Get(QLatin1String(picture))));
    button->setIconSize(QSize(32, 32));
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 10px;"));
}

}  // namespace

// Built once, on the first call, and shared afterwards. The constructor looks controls up by the
// names given here, so a renamed entry must be renamed there too.
const FormDesign& frmMealPrep::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmMealPrep"),
        QStringLiteral("Special Meals"),
        QSize(670, 400),
        QSize(670, 400),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblStatus"), K::Label, QRect(5, 380, 657, 20), LRB},
            {QStringLiteral("lstMeals"), K::List, QRect(20, 50, 170, 245), LTB, {}, {}, 0},
            {QStringLiteral("Label1"), K::Label, QRect(20, 20, 100, 20), LT, QStringLiteral("Meal Times:")},
            {QStringLiteral("cmdMealsByTime"), K::Button, QRect(430, 230, 220, 38), RB,
             QStringLiteral("Meals by Time"), {}, 4},
            {QStringLiteral("txtEventInfo"), K::PlainTextEdit, QRect(20, 306, 384, 62), LRB, {}, {}, 1},
            {QStringLiteral("cmdMealPrep"), K::Button, QRect(430, 110, 220, 38), RB, QStringLiteral("Meals Planned"),
             {}, 3},
            {QStringLiteral("cmdRefresh"), K::Button, QRect(430, 50, 220, 38), RB, QStringLiteral("Refresh List"), {},
             2},
            {QStringLiteral("cmdMealPrepCancel"), K::Button, QRect(430, 155, 220, 38), RB,
             QStringLiteral("Cancel Meals Planned"), {}, 5},
            {QStringLiteral("cmdClose"), K::Button, QRect(550, 330, 100, 38), RB, QStringLiteral("Close"), {}, 6},
            {QStringLiteral("swWhichMeals"), K::Custom, QRect(245, 20, 40, 20), LT, {}, {}, -1, -1, MakeMealSwitch},
            {QStringLiteral("Label2"), K::Label, QRect(147, 20, 90, 20), LT, QStringLiteral("Events To Prep")},
            {QStringLiteral("Label3"), K::Label, QRect(297, 20, 37, 20), LT, QStringLiteral("All")},
            {QStringLiteral("lblWeeks"), K::Label, QRect(430, 20, 220, 20), TR, QStringLiteral("<weeks>")},
            {QStringLiteral("lstEvents"), K::List, QRect(206, 50, 198, 208), AnchorAll, {}, {}, 7},
            {QStringLiteral("cmdSelectAll"), K::Button, QRect(206, 270, 80, 22), LB, QStringLiteral("Select All"), {},
             8},
            {QStringLiteral("cmdSelectInvert"), K::Button, QRect(324, 270, 80, 22), RB, QStringLiteral("Invert"), {},
             9},
        },
    };
    return design;
}

frmMealPrep* frmMealPrep::Instance() { return SingleWindow<frmMealPrep>::Instance(); }

frmMealPrep* frmMealPrep::OpenInstance() { return SingleWindow<frmMealPrep>::OpenInstance(); }

void frmMealPrep::RegisterOpener()
{
    // The window is fetched at each opening, not at registration, so no pointer to a window closed
    // in the meantime is kept. The number passed by the caller is ignored.
    Windows::SetOpener(WindowId::MealPrep, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

// A role that was never set reads as 0, so a null row and the placeholder row both give 0, which
// stands for no event.
qint64 frmMealPrep::RowEventID(const QListWidgetItem* row)
{
    return row ? row->data(kMealPrepEventRole).toLongLong() : 0;
}

qint64 frmMealPrep::RowPeriodID(const QListWidgetItem* row)
{
    return row ? row->data(kMealPrepPeriodRole).toLongLong() : 0;
}

// The user who marked the event as planned, or 0 when it is unmarked, as for a null row or the
// placeholder.
qint64 frmMealPrep::RowMark(const QListWidgetItem* row) { return row ? row->data(kMealPrepMarkRole).toLongLong() : 0; }

// The Form base receives the design table before this body runs, so the Control lookups below find
// their widgets by name.
frmMealPrep::frmMealPrep(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    // Closing deletes the window, which is why closeEvent must release it from SingleWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    lblStatus = Control<QLabel>(QStringLiteral("lblStatus"));
    lstMeals = Control<QListWidget>(QStringLiteral("lstMeals"));
    cmdMealsByTime = Control<QPushButton>(QStringLiteral("cmdMealsByTime"));
    txtEventInfo = Control<QPlainTextEdit>(QStringLiteral("txtEventInfo"));
    cmdMealPrep = Control<QPushButton>(QStringLiteral("cmdMealPrep"));
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));
    cmdMealPrepCancel = Control<QPushButton>(QStringLiteral("cmdMealPrepCancel"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    swWhichMeals = Control<SwitchButton>(QStringLiteral("swWhichMeals"));
    lblWeeks = Control<QLabel>(QStringLiteral("lblWeeks"));
    lstEvents = Control<QListWidget>(QStringLiteral("lstEvents"));
    cmdSelectAll = Control<QPushButton>(QStringLiteral("cmdSelectAll"));
    cmdSelectInvert = Control<QPushButton>(QStringLiteral("cmdSelectInvert"));

    // One meal time at a time, so the handlers may take the first selected item as the choice;
    // events can be marked several at once.
    lstMeals->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QListWidget* list : {lstMeals, lstEvents}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Tab moves on to the next control instead of typing a tab into the details.
    txtEventInfo->setTabChangesFocus(true);
    txtEventInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Control<QLabel>(QStringLiteral("Label2"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWeeks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DressMealButton(cmdMealsByTime, "reports");
    DressMealButton(cmdMealPrep, "Check");
    DressMealButton(cmdRefresh, "refresh");
    DressMealButton(cmdMealPrepCancel, "undo");
    cmdSelectAll->setToolTip(QStringLiteral("Select all events"));
    cmdSelectInvert->setToolTip(QStringLiteral("Invert selection"));
    for (QPushButton* button :
         {cmdMealsByTime, cmdMealPrep, cmdRefresh, cmdMealPrepCancel, cmdClose, cmdSelectAll, cmdSelectInvert})
        button->setAutoDefault(false);
    // These three act on a selection and nothing is selected yet; lstMeals_Change and
    // EventListChanged enable them later.
    for (QPushButton* button : {cmdMealsByTime, cmdMealPrep, cmdMealPrepCancel}) button->setEnabled(false);

    connect(lstMeals, &QListWidget::itemSelectionChanged, this, &frmMealPrep::lstMeals_Change);
    connect(lstEvents, &QListWidget::itemSelectionChanged, this, &frmMealPrep::lstEvents_Change);
    connect(swWhichMeals, &SwitchButton::Action, this, &frmMealPrep::swWhichMeals_Action);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMealPrep::cmdRefresh_Action);
    connect(cmdMealPrep, &QPushButton::clicked, this, &frmMealPrep::cmdMealPrep_Action);
    connect(cmdMealPrepCancel, &QPushButton::clicked, this, &frmMealPrep::cmdMealPrepCancel_Action);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmMealPrep::cmdSelectAll_Action);
    connect(cmdSelectInvert, &QPushButton::clicked, this, &frmMealPrep::cmdSelectInvert_Action);
    connect(cmdMealsByTime, &QPushButton::clicked, this, &frmMealPrep::cmdMealsByTime_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmMealPrep::cmdClose_Action);
}

// ---------------------------------------------------------------- opening and closing

void frmMealPrep::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. With opened_ this makes the opening step run once, before the window first appears.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmMealPrep::Event_Open() { RestorePlace(); }

void frmMealPrep::changeEvent(QEvent* event)
{
    // This event arrives on losing activation as well as on gaining it, so isActiveWindow picks
    // out the gain. Before the first show nothing is loaded.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
    QWidget::changeEvent(event);
}

void frmMealPrep::Event_Activate()
{
    // Without a camp there are no days to list.
    if (!Data::DBConnected) return;
    const QString days = Data::DayRangeText(0, 0);
    // The caption doubles as the record of which days were last requested. It starts as "<weeks>",
    // so the first activation with a connection fills the list; later ones return here until the
    // active days change, which keeps the user's selection when merely switching windows.
    if (lblWeeks->text() == days) return;
    lblWeeks->setText(days);
    UpdateMealsList();
}

void frmMealPrep::Event_Close() { SavePlace(); }

void frmMealPrep::closeEvent(QCloseEvent* event)
{
    // A window can receive more than one close event; the place is saved and the instance released
    // on the first.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmMealPrep>::Release(this);
    }
    QWidget::closeEvent(event);
}

void frmMealPrep::cmdClose_Action() { close(); }

// ---------------------------------------------------------------- the lists

void frmMealPrep::ClearForm() { lstMeals->clear(); }

// Rebuilds the meal times for the active days and empties the event list, as no meal time is
// selected afterwards. Freeze matters because clearing lstMeals signals a selection change, and
// lstMeals_Change would otherwise start loading events in the middle of the rebuild.
void frmMealPrep::UpdateMealsList()
{
    if (Freeze) return;
    const Data::ScopedFlag freeze(Freeze);
    std::vector<MealPrepStore::MealTime> times;
    // Loading comes before clearing, so a failed read leaves the rows on screen.
    if (!MealPrepStore::LoadMealTimes(Data::DayBegin, Data::DayEnd, times)) return;
    cmdMealsByTime->setEnabled(false);
    lstMeals->clear();
    for (const MealPrepStore::MealTime& time : times) {
        auto* row = new QListWidgetItem(time.Text, lstMeals);
        row->setData(kMealPrepDayRole, time.Day);
        row->setData(kMealPrepPeriodRole, time.PeriodId);
    }
    lstEvents->clear();
}

// Rebuilds the events of the selected meal time, filtered by the switch, and reselects the given
// event if it is still listed. Passing 0 selects nothing, because the placeholder, the one kind of
// row with id 0, is skipped before the comparison. Without a selected meal time, or when the read
// fails, the list stays as it is. Selection signals are muted throughout, so callers bring the
// buttons and details up to date themselves.
void frmMealPrep::UpdateEventList(qint64 selectEventID)
{
    const QList<QListWidgetItem*> meal = lstMeals->selectedItems();
    if (Freeze || meal.isEmpty()) return;
    const Data::ScopedFlag freeze(Freeze);
    std::vector<MealPrepStore::MealEvent> rows;
    if (!MealPrepStore::LoadMealEvents(meal[0]->data(kMealPrepDayRole).toLongLong(),
                                       meal[0]->data(kMealPrepPeriodRole).toLongLong(), swWhichMeals->Value(), rows))
        return;
    lstEvents->clear();
    lblStatus->setText(QStringLiteral("Updating list ..."));
    // setText merely schedules a paint, and this method does not return to the event loop before
    // the text is replaced, so the message has to be drawn at once.
    lblStatus->repaint();
    QListWidgetItem* chosen = nullptr;
    for (const MealPrepStore::MealEvent& event : rows) {
        auto* row = new QListWidgetItem(event.Text, lstEvents);
        if (event.EventId == 0) continue;  // the placeholder: a text only
        row->setData(kMealPrepEventRole, event.EventId);
        SetMark(row, event.PlannedBy);
        if (event.EventId == selectEventID) chosen = row;
    }
    if (chosen) chosen->setSelected(true);
    lblStatus->setText(QStringLiteral("Special Meals list refreshed ") + DateTimeText(QDateTime::currentDateTime()));
}

// Brings the details and the two marking buttons in line with the selected events. It returns
// while Freeze is set, so call it after the ScopedFlag has gone out of scope.
void frmMealPrep::EventListChanged()
{
    if (Freeze) return;
    const QList<QListWidgetItem*> rows = SelectedEventRows();
    QList<qint64> ids;
    for (const QListWidgetItem* row : rows) ids << RowEventID(row);
    txtEventInfo->setPlainText(MealPrepStore::EventInfoText(ids));
    // A selected placeholder counts as a selection here; SetPlanned drops it later because its id
    // is 0.
    const bool enable = Data::MealPrepPriv && !rows.isEmpty();
    cmdMealPrep->setEnabled(enable);
    cmdMealPrepCancel->setEnabled(enable);
}

// Walks the list from top to bottom, so the result is in display order whatever order the rows
// were clicked in. The items belong to lstEvents and are gone after its next clear.
QList<QListWidgetItem*> frmMealPrep::SelectedEventRows() const
{
    QList<QListWidgetItem*> rows;
    for (int i = 0; i < lstEvents->count(); ++i)
        if (lstEvents->item(i)->isSelected()) rows << lstEvents->item(i);
    return rows;
}

// Keeps the stored mark and the fill colour in step, so set marks through here. An empty brush
// gives the row its normal background back.
void frmMealPrep::SetMark(QListWidgetItem* row, qint64 mark)
{
    row->setData(kMealPrepMarkRole, mark);
    row->setBackground(mark > 0 ? QBrush(kMealPlannedColour) : QBrush());
}

// ---------------------------------------------------------------- handlers

void frmMealPrep::lstMeals_Change()
{
    // The rebuilt list has no selection and its signals were muted, so the marking buttons are
    // switched off here by hand. During UpdateMealsList this call does nothing, but the lines
    // below still run and disable the buttons.
    UpdateEventList(0);
    cmdMealPrep->setEnabled(false);
    cmdMealPrepCancel->setEnabled(false);
    cmdMealsByTime->setEnabled(!lstMeals->selectedItems().isEmpty());
}

void frmMealPrep::lstEvents_Change()
{
    if (!Freeze) EventListChanged();
}

void frmMealPrep::swWhichMeals_Action()
{
    UpdateEventList(0);
    // The rebuild muted the signal for the lost selection, so the details and buttons are
    // refreshed explicitly.
    EventListChanged();
}

void frmMealPrep::cmdRefresh_Action() { UpdateEventList(0); }

// Marks or unmarks the selected events and repaints the affected rows in place, without a reload,
// so the selection survives.
void frmMealPrep::SetPlanned(bool planned)
{
    // The right is checked here as well, independently of the state of the buttons.
    if (!Data::MealPrepPriv) return;
    const QList<QListWidgetItem*> rows = SelectedEventRows();
    if (rows.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select at least 1 event"), QString(), QStringLiteral("OK"), QString(),
                   QString(), 1);
        return;
    }
    // Rows without an event are never marked; a row changes only when its
    // chain was written.
    QList<qint64> ids;
    // Takes just the rows whose state would change. With marks 0, 7 and 0, planning sends the
    // first and third events, cancelling sends the second.
    for (const QListWidgetItem* row : rows)
        if (RowEventID(row) != 0 && (RowMark(row) == 0) == planned) ids << RowEventID(row);
    // The store returns the ids it wrote; rows missing from that answer keep their old mark and
    // colour.
    const QList<qint64> written = planned ? MealPrepStore::MarkPlanned(ids) : MealPrepStore::UnmarkPlanned(ids);
    for (QListWidgetItem* row : rows)
        if (written.contains(RowEventID(row))) SetMark(row, planned ? Data::CurrentUserID : 0);
}

void frmMealPrep::cmdMealPrep_Action() { SetPlanned(true); }

void frmMealPrep::cmdMealPrepCancel_Action() { SetPlanned(false); }

void frmMealPrep::cmdSelectAll_Action()
{
    {
        // The inner block ends the freeze before EventListChanged is called, which would otherwise
        // return at once. The details are thus read once for the whole selection.
        const Data::ScopedFlag freeze(Freeze);
        lstEvents->selectAll();
    }
    EventListChanged();
}

void frmMealPrep::cmdSelectInvert_Action()
{
    {
        const Data::ScopedFlag freeze(Freeze);
        // An empty list has no first or last index to build a range from. Toggling the full range
        // flips each row: of four rows with the first and third selected, the second and fourth
        // end up selected.
        if (lstEvents->count() > 0)
            lstEvents->selectionModel()->select(
                QItemSelection(lstEvents->model()->index(0, 0), lstEvents->model()->index(lstEvents->count() - 1, 0)),
                QItemSelectionModel::Toggle);
    }
    EventListChanged();
}

void frmMealPrep::cmdMealsByTime_Action()
{
    const QList<QListWidgetItem*> meal = lstMeals->selectedItems();
    if (meal.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select a time"), QString(), QStringLiteral("OK"), QString(), QString(),
                   1);
        return;
    }
    // The printout depends on the day and period alone; neither the switch nor the selected events
    // are passed on.
    MealPrepStore::PrintMealsByTime(meal[0]->data(kMealPrepDayRole).toLongLong(),
                                    meal[0]->data(kMealPrepPeriodRole).toLongLong());
}
