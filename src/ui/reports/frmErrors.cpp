/*
 * Shows a report's issues as a list whose rows open the record they concern, and runs the report
 * again on request. The engine fills the window through AddRow, SetTitle and HideControls; the
 * refresh button, the switch, a new choice of days and a return to the window all lead to Rerun,
 * which has the engine fill it anew. A few flags keep these paths apart: one for a run in
 * progress, one for rows being added, one for a window the user has left, and one for a report
 * handed over. Selecting a row looks up its type and opens the matching editor or tab.
 */
#include "ui/reports/frmErrors.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "reports/IssueRecords.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/SwitchButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Controls;

namespace {

// Each row carries its own item type and record id under these roles, so selecting it needs no
// second table kept in step with the list.
constexpr int kItemTypeRole = Qt::UserRole + 1;
constexpr int kRecordIdRole = Qt::UserRole + 2;

}  // namespace

const FormDesign& frmErrors::DesignTable()
{
    using K = ControlKind;
    static const FormDesign design{
        QStringLiteral("frmErrors"),
        QStringLiteral("Untitled"),
        QSize(650, 300),
        QSize(650, 300),
        QSize(32000, 32000),
        {
            {QStringLiteral("cmdRefresh"), K::Button, QRect(315, 10, 120, 40), TR, QStringLiteral("Refresh")},
            {QStringLiteral("lblAutoRefresh"), K::Label, QRect(510, 17, 118, 20), TR, QStringLiteral("Automatic Refresh")},
            {QStringLiteral("swAutoRefresh"), K::Custom, QRect(460, 17, 35, 20), TR, {}, {}, -1, -1,
             [](QWidget* parent) -> QWidget* { return new SwitchButton(parent); }},
            {QStringLiteral("cmdDays"), K::Button, QRect(110, 10, 40, 40), LT, {}},
            {QStringLiteral("lblWeeks"), K::Label, QRect(155, 10, 130, 30), AnchorNone, QStringLiteral("Weeks 0 - 0")},
            {QStringLiteral("lstItems"), K::Tree, QRect(20, 65, 610, 215), AnchorAll, {}, {}, 0},
        }};
    return design;
}

frmErrors::frmErrors(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // These names must match the ones in DesignTable, which is where the controls are described.
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));
    lblAutoRefresh = Control<QLabel>(QStringLiteral("lblAutoRefresh"));
    swAutoRefresh = Control<SwitchButton>(QStringLiteral("swAutoRefresh"));
    cmdDays = Control<QPushButton>(QStringLiteral("cmdDays"));
    lblWeeks = Control<QLabel>(QStringLiteral("lblWeeks"));
    lstItems = Control<QTreeWidget>(QStringLiteral("lstItems"));
    lstItems->setColumnCount(1);
    lstItems->setHeaderHidden(true);
    lstItems->setRootIsDecorated(false);
    lstItems->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdDays->setIcon(Pictures::calendar());
    cmdRefresh->setIcon(Pictures::refresh());
    swAutoRefresh->SetDrawOvalWhenOff(true);
    swAutoRefresh->SetTwoWay(false);
    // Clicking these controls leaves the keyboard focus where it was, for example in the list.
    for (QWidget* control : {static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(swAutoRefresh),
                             static_cast<QWidget*>(cmdDays)})
        control->setFocusPolicy(Qt::NoFocus);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmErrors::cmdRefresh_Action);
    connect(swAutoRefresh, &SwitchButton::Action, this, &frmErrors::swAutoRefresh_Action);
    connect(cmdDays, &QPushButton::clicked, this, &frmErrors::cmdDays_Action);
    connect(lstItems, &QTreeWidget::itemSelectionChanged, this, &frmErrors::lstItems_Change);

    Event_Open();
}

void frmErrors::Event_Open()
{
    RestorePlace();
    if (Data::OpenDate.isValid())
        lblWeeks->setText(Data::WeeksText(0, 0) + QLatin1Char('\n') + Data::DayRangeText(0, 0));
    swAutoRefresh->SetValue(Data::AutoRefresh);  // its action does nothing yet
    // Cleared last: from here on a change of the switch stores the option and can run the report.
    Freeze = false;
}

void frmErrors::Event_Activate()
{
    // Only when the user comes back to a list with its report handed over,
    // and not while a report runs.
    if (handed_ && stale_ && !rerunning_ && !orvo::ReportRunning() && swAutoRefresh->Value() && !cmdRefresh->isHidden() &&
        cmdRefresh->isEnabled())
        Rerun();
    if (Data::OpenDate.isValid()) cmdDays->setToolTip(QStringLiteral("Set ") + Data::DayRangeText(0, 0));
}

void frmErrors::Event_Close() { SavePlace(); }

void frmErrors::Rerun()
{
    // A run can show messages, and their event loop lets further clicks and activations in; this
    // stops a second run from starting inside the first.
    if (orvo::ReportRunning() || rerunning_) return;
    // Without a routine the automatic refresh goes off (and the option with it) before the user is told.
    if (!Params.Contains(orvo::kCallbackKey)) swAutoRefresh->SetValue(false);
    rerunning_ = true;
    lstItems->setUpdatesEnabled(false);
    // Set by hand so that AddRow does not schedule its own end of filling; EndFilling below does
    // that when the run returns.
    filling_ = true;
    orvo::RerunIssueList(*this);
    EndFilling();
    rerunning_ = false;
    // The rows are fresh now, so the next activation runs nothing until the user has left the
    // window again.
    stale_ = false;
}

void frmErrors::cmdRefresh_Action() { Rerun(); }

void frmErrors::swAutoRefresh_Action()
{
    if (Freeze) return;
    // Disabled for the length of the run, so the user cannot flip it before its value is stored.
    swAutoRefresh->setEnabled(false);
    if (swAutoRefresh->Value()) Rerun();
    // Read again after the run, because Rerun turns the switch off when the report has no
    // callback, and that is the value to keep.
    Data::AutoRefresh = swAutoRefresh->Value();
    swAutoRefresh->setEnabled(true);
}

void frmErrors::cmdDays_Action()
{
    // Checked before the dialog opens; otherwise the user could choose days and Rerun would then
    // return without using them.
    if (orvo::ReportRunning() || rerunning_) return;
    // A cancelled choice changes nothing and runs nothing.
    if (!orvo::ChooseReportDays(Params, windowTitle())) return;
    lblWeeks->setText(Data::CountedDaysText(Data::ReportDayBegin, Data::ReportDayEnd));
    Rerun();
}

// Runs when the selection changes, so clicking the row already selected does not open its record a
// second time.
void frmErrors::lstItems_Change()
{
    const QList<QTreeWidgetItem*> selected = lstItems->selectedItems();
    if (selected.isEmpty()) return;  // the list was emptied
    const int row = lstItems->indexOfTopLevelItem(selected.front());
    const qint64 itemType = RowItemType(row, *lstItems);
    const qint64 recordId = RowRecordID(row, *lstItems);
    const IssueRecords::Target target = IssueRecords::TargetOf(itemType);
    // Without a main window (the medication or check-in start) there is no tab to show.
    const auto showTabs = [&target](const QList<qint64>& ids) {
        // An empty list of ids ends quietly; the message is only for tabs that could not be shown.
        if (ids.isEmpty() || MainWindowSeam::ShowRecordTabs(target.TabType, ids)) return;
        MessageBox(kIconCaution,
                   QStringLiteral("This record opens as a schedule tab of the main window, which is not open."),
                   QString(), QString(), QString(), QString(), 1);
    };
    switch (target.What) {
    case IssueRecords::Opens::ActivityEditor:
        Windows::Open(WindowId::Activity, recordId, this);
        break;
    case IssueRecords::Opens::MainTab:
        // The list stays the active window.
        showTabs({recordId});
        break;
    case IssueRecords::Opens::LocationTabs:
        // One location can stand for several records, so the whole list of ids goes to the tabs. A
        // lookup without a result opens nothing and says nothing.
        if (const auto actLocs = IssueRecords::ActLocsAtLocation(recordId)) showTabs(*actLocs);
        break;
    case IssueRecords::Opens::EventEditor:
        Events::EditEvent(recordId);
        break;
    case IssueRecords::Opens::PersonEditor:
        Windows::Open(WindowId::Staff, recordId, this);
        break;
    // The item type has no window to open, so its number is shown to help find the rule behind it.
    case IssueRecords::Opens::Nothing:
        MessageBox(kIconStop, QStringLiteral("Invalid Rule Type: ") + QString::number(itemType),
                   QStringLiteral("Check the Custom Rules"), QString(), QString(), QString(), 1);
        break;
    }
}

qint64 frmErrors::RowItemType(int row, const QTreeWidget& list)
{
    // A row outside the list, such as -1, has no item and gives 0 instead of failing; RowRecordID
    // does the same.
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? item->data(0, kItemTypeRole).toLongLong() : 0;
}

qint64 frmErrors::RowRecordID(int row, const QTreeWidget& list)
{
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? item->data(0, kRecordIdRole).toLongLong() : 0;
}

void frmErrors::AddRow(const QString& text, qint64 itemType, qint64 recordId)
{
    if (!filling_) {
        // The first fill (by the engine, after the window opened) ends when
        // control comes back to the event loop.
        filling_ = true;
        // Painting stops until the fill ends, so the list is not redrawn for each row. In a first
        // fill of 500 rows, the first call does this and sets the timer, and the other 499 only
        // append.
        lstItems->setUpdatesEnabled(false);
        // With the window as its context, the timer is dropped if the window is deleted before it
        // fires.
        QTimer::singleShot(0, this, [this] { EndFilling(); });
    }
    auto* item = new QTreeWidgetItem(lstItems, QStringList{text});
    item->setData(0, kItemTypeRole, itemType);
    item->setData(0, kRecordIdRole, recordId);
}

void frmErrors::EndFilling()
{
    // Both the timer and Rerun end a fill, so a second call finds nothing to do.
    if (!filling_) return;
    filling_ = false;
    lstItems->setUpdatesEnabled(true);
}

void frmErrors::SetTitle(const QString& title) { setWindowTitle(title); }

void frmErrors::HideControls(bool rerunnable, bool dayRange)
{
    // The engine calls this once the window holds its report's Params.
    handed_ = true;
    // A report that cannot be run again loses every control that would run it, the days button
    // included. One that can, but has no day range, loses only the days button.
    if (!rerunnable) {
        cmdRefresh->hide();
        swAutoRefresh->hide();
        lblAutoRefresh->hide();
        cmdDays->hide();
    }
    if (!dayRange) cmdDays->hide();
}

// Clearing a list with a selected row can signal a selection change, which lstItems_Change ignores
// because nothing is selected any more.
void frmErrors::ClearRows() { lstItems->clear(); }

void frmErrors::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Leaving and returning both arrive as this one event, and isActiveWindow tells them apart:
    // leaving marks the list stale, returning goes to Event_Activate.
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // The user went elsewhere: coming back refreshes. A message of the
        // window's own re-run takes the activation too, but its return must
        // not run the report again (and show the message again, and again).
        if (!rerunning_ && !orvo::ReportRunning()) stale_ = true;
        return;
    }
    Event_Activate();
}

void frmErrors::closeEvent(QCloseEvent* event)
{
    // The place is saved before the close is handled, since an accepted close leads to the
    // window's deletion.
    Event_Close();
    QWidget::closeEvent(event);
}
