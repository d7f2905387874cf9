/*
 * Shows a window that finds events by filters and changes, copies, deletes or resets the selected
 * ones in one go. The filter lists feed UpdateList, which fills the event list from the database,
 * and each row carries its EventID in a hidden column. SelectedEvents reads those ids back, and
 * RunAction passes them to the batch functions together with the new values from the second group
 * of lists. FormReady holds UpdateList back until the lists are filled, and running_ keeps a
 * second action from starting during the first. The window exists once at a time and is deleted
 * when closed.
 */
#include "ui/events/frmEventBatch.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "session/Globals.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/widgets/EditableLists.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTreeWidget>

using namespace BatchEvents;

namespace {

// A frame: a transparent container that draws its outline.
QWidget* MakeFrame(QWidget* parent)
{
    // The canvas is handed to its parent, which owns it; the paint function may capture the bare
    // pointer because it is stored in that same canvas and goes with it.
    auto* canvas = new Controls::Canvas(parent);
    // The frame only groups other controls, so it must not be a stop for the Tab key or take the
    // focus by a click.
    canvas->setFocusPolicy(Qt::NoFocus);
    // With a one-pixel pen, drawRect covers one pixel more than the width and height given. A
    // frame of 409 by 180 is drawn as 408 by 179, so its right and bottom edges still fall inside
    // the canvas.
    canvas->Paint = [canvas](QPainter& g) { g.drawRect(0, 0, canvas->width() - 1, canvas->height() - 1); };
    return canvas;
}

// Neutral entry first, then the entries with their tags.
void Fill(QComboBox* combo, const QString& neutral, const std::vector<Entry>& entries)
{
    // Clearing and refilling changes the current index and so raises currentIndexChanged. For a
    // filter list that reaches UpdateList, which returns at once while FormReady is false.
    combo->clear();
    // The neutral entry has row 0 and tag -1, so the entry at position i of the vector lands in
    // row i + 1. ChoiceOf gives the same -1 for an entry without a tag.
    combo->addItem(neutral, QVariant::fromValue<qlonglong>(-1));
    for (const Entry& entry : entries) combo->addItem(entry.Text, QVariant::fromValue<qlonglong>(entry.Tag));
    combo->setCurrentIndex(0);
}

// For filters whose meaning lies in the row and not in a tag. The entries get no item data, so
// ChoiceOf returns tag -1 for each of them and only the index tells them apart: the first given
// text is index 1, after "(Any)".
void Fill(QComboBox* combo, const QStringList& entries)
{
    combo->clear();
    combo->addItem(QStringLiteral("(Any)"));
    combo->addItems(entries);
    combo->setCurrentIndex(0);
}

const QString kAny = QStringLiteral("(Any)");
const QString kNoChange = QStringLiteral("(No Change)");

}  // namespace

// Describes the controls by name, and the constructor fetches them by the same names, so the two
// must be changed together. Rectangles are in window coordinates even for controls inside a frame:
// cmdChange at (185, 519) lies in cvButtons, which starts at (164, 504). The tab position starts
// again at 0 within each frame. The captions named StaticText1 share one name and are told apart
// by the index at the end of their row.
const FormDesign& frmEventBatch::DesignTable()
{
    using K = ControlKind;
    // The event list is tied to all four edges, so it takes up the room when the window grows. The
    // status line keeps to the bottom edge and follows the width; the other controls have anchor
    // 0.
    const unsigned all = Controls::AnchorAll;
    const unsigned lrb = Controls::AnchorLeft | Controls::AnchorRight | Controls::AnchorBottom;
    const QString sel = QStringLiteral("cvSelect"), chg = QStringLiteral("cvChange"), btn = QStringLiteral("cvButtons");
    static const FormDesign design{
        QStringLiteral("frmEventBatch"),
        QStringLiteral("Events"),
        QSize(720, 634),
        QSize(720, 634),
        QSize(32000, 32000),
        {
            {QStringLiteral("StaticText2"), K::Label, QRect(20, 15, 100, 20), 0, QStringLiteral("Select Events:"), {}, 0},
            {QStringLiteral("cvSelect"), K::Custom, QRect(20, 35, 409, 180), 0, {}, {}, 1, -1, MakeFrame},
            {QStringLiteral("cmdUpdateList"), K::Button, QRect(330, 227, 100, 22), 0, QStringLiteral("Update List"), {}, 2},
            {QStringLiteral("StaticText3"), K::Label, QRect(20, 242, 200, 20), 0, QStringLiteral("Change or Copy  to:"), {}, 3},
            {QStringLiteral("cvChange"), K::Custom, QRect(20, 262, 409, 210), 0, {}, {}, 4, -1, MakeFrame},
            {QStringLiteral("cmdSelectAll"), K::Button, QRect(20, 486, 125, 22), 0, QStringLiteral("Select All"), {}, 5},
            {QStringLiteral("cmdInvertSelection"), K::Button, QRect(20, 516, 125, 22), 0, QStringLiteral("Invert Selection"), {}, 6},
            {QStringLiteral("cmdEdit"), K::Button, QRect(20, 546, 125, 22), 0, QStringLiteral("Edit Event"), {}, 7},
            {QStringLiteral("StaticText5"), K::Label, QRect(164, 484, 179, 20), 0, QStringLiteral("Selected Events:"), {}, 8},
            {QStringLiteral("cvButtons"), K::Custom, QRect(164, 504, 265, 109), 0, {}, {}, 9, -1, MakeFrame},
            {QStringLiteral("StaticText4"), K::Label, QRect(455, 15, 63, 20), 0, QStringLiteral("Events:"), {}, 10},
            {QStringLiteral("lstEvents"), K::Tree, QRect(455, 35, 245, 543), all, {}, {}, 11},
            {QStringLiteral("cmdClose"), K::Button, QRect(20, 592, 80, 22), 0, QStringLiteral("Close"), {}, 12},
            {QStringLiteral("lblStatus"), K::Label, QRect(455, 594, 245, 20), lrb, {}, {}, 13},
            // The filters.
            {QStringLiteral("StaticText1"), K::Label, QRect(37, 42, 138, 20), 0, QStringLiteral("Activity & Location:"), sel, 0, 0},
            {QStringLiteral("cbxActLocS"), K::Combo, QRect(37, 61, 188, 22), 0, {}, sel, 1},
            {QStringLiteral("StaticText1"), K::Label, QRect(245, 42, 96, 20), 0, QStringLiteral("Event Type:"), sel, 2, 1},
            {QStringLiteral("cbxETypeS"), K::Combo, QRect(245, 61, 166, 20), 0, {}, sel, 3},
            {QStringLiteral("StaticText1"), K::Label, QRect(37, 91, 118, 20), 0, QStringLiteral("Week, Day, Period:"), sel, 4, 2},
            {QStringLiteral("cbxWeekS"), K::Combo, QRect(162, 91, 63, 20), 0, {}, sel, 5},
            {QStringLiteral("cbxDayS"), K::Combo, QRect(245, 92, 63, 20), 0, {}, sel, 6},
            {QStringLiteral("cbxPeriodS"), K::Combo, QRect(326, 91, 85, 20), 0, {}, sel, 7},
            {QStringLiteral("lblBunks"), K::Label, QRect(37, 121, 118, 20), 0, QStringLiteral("<bunks>"), sel, 8},
            {QStringLiteral("cbxBunksS"), K::Combo, QRect(162, 121, 107, 20), 0, {}, sel, 9},
            {QStringLiteral("lblStaff"), K::Label, QRect(37, 151, 118, 20), 0, QStringLiteral("Has Staff:"), sel, 10},
            {QStringLiteral("cbxStaffS"), K::Combo, QRect(162, 151, 107, 20), 0, {}, sel, 11},
            {QStringLiteral("lblCampers"), K::Label, QRect(37, 181, 118, 20), 0, QStringLiteral("Has Campers:"), sel, 12},
            {QStringLiteral("cbxCampersS"), K::Combo, QRect(162, 181, 107, 20), 0, {}, sel, 13},
            // The new values. "(No Change)" needs more room than the filters' "(Any)", so
            // the week, day and period sit under their caption here.
            {QStringLiteral("StaticText1"), K::Label, QRect(37, 269, 138, 20), 0, QStringLiteral("Activity & Location:"), chg, 0, 4},
            {QStringLiteral("cbxActLocC"), K::Combo, QRect(37, 288, 188, 22), 0, {}, chg, 1},
            {QStringLiteral("StaticText1"), K::Label, QRect(245, 269, 96, 20), 0, QStringLiteral("Event Type:"), chg, 2, 5},
            {QStringLiteral("cbxETypeC"), K::Combo, QRect(245, 288, 166, 20), 0, {}, chg, 3},
            {QStringLiteral("StaticText1"), K::Label, QRect(37, 315, 200, 20), 0, QStringLiteral("Week, Day, Period:"), chg, 4, 3},
            {QStringLiteral("cbxWeekC"), K::Combo, QRect(37, 334, 115, 20), 0, {}, chg, 5},
            {QStringLiteral("cbxDayC"), K::Combo, QRect(162, 334, 115, 20), 0, {}, chg, 6},
            {QStringLiteral("cbxPeriodC"), K::Combo, QRect(287, 334, 124, 20), 0, {}, chg, 7},
            {QStringLiteral("Label1"), K::Label, QRect(37, 364, 113, 20), 0, QStringLiteral("Hidden:"), chg, 8},
            {QStringLiteral("cbxHiddenC"), K::Combo, QRect(162, 364, 249, 20), 0, {}, chg, 9},
            {QStringLiteral("Label2"), K::Label, QRect(37, 391, 76, 20), 0, QStringLiteral("Continue:"), chg, 10},
            {QStringLiteral("cbxContinueC"), K::Combo, QRect(162, 391, 249, 20), 0, {}, chg, 11},
            {QStringLiteral("Label3"), K::Label, QRect(37, 418, 76, 20), 0, QStringLiteral("Signup:"), chg, 12},
            {QStringLiteral("cbxSignupC"), K::Combo, QRect(162, 418, 249, 20), 0, {}, chg, 13},
            {QStringLiteral("Label4"), K::Label, QRect(37, 445, 76, 20), 0, QStringLiteral("Gender:"), chg, 14},
            {QStringLiteral("cbxGenderC"), K::Combo, QRect(162, 445, 249, 20), 0, {}, chg, 15},
            // The actions.
            {QStringLiteral("cmdChange"), K::Button, QRect(185, 519, 100, 22), 0, QStringLiteral("Change"), btn, 0},
            {QStringLiteral("cmdDelete"), K::Button, QRect(309, 519, 100, 22), 0, QStringLiteral("Delete"), btn, 1},
            {QStringLiteral("cmdCopy"), K::Button, QRect(185, 549, 100, 22), 0, QStringLiteral("Copy"), btn, 2},
            {QStringLiteral("cmdReset"), K::Button, QRect(185, 579, 224, 22), 0, QStringLiteral("Reset Camper Min/Target/Max"), btn, 3},
        }};
    // The table is a function static, built on the first call and shared by later ones, so the
    // returned reference stays valid.
    return design;
}

frmEventBatch* frmEventBatch::Instance() { return SingleWindow<frmEventBatch>::Instance(); }

frmEventBatch* frmEventBatch::OpenInstance() { return SingleWindow<frmEventBatch>::OpenInstance(); }

void frmEventBatch::RegisterOpener()
{
    // The opener ignores the number it is given, because this window is not tied to one record.
    // Instance() supplies the window and ShowInFront brings it up over the given parent.
    Windows::SetOpener(WindowId::EventBatch, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

frmEventBatch::frmEventBatch() : QWidget(nullptr), Form(this, DesignTable())
{
    // Closing deletes the window, so closeEvent has to release it from SingleWindow first. The
    // filters and the selection are therefore lost on closing, and the next opening builds and
    // fills a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint switches off the default title bar buttons, so only those listed here
    // appear: close and minimize, but no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    auto combo = [this](const char* name) {
        auto* box = Control<QComboBox>(QLatin1String(name));
        // The lists accept typed text. NoInsert keeps Enter from adding that text as a new entry,
        // which would have no tag and would shift the link between rows and entries that ChoiceOf
        // relies on.
        Lists::MakeEditable(box);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    cvSelect = Control<Controls::Canvas>(QStringLiteral("cvSelect"));
    cvChange = Control<Controls::Canvas>(QStringLiteral("cvChange"));
    cvButtons = Control<Controls::Canvas>(QStringLiteral("cvButtons"));
    cbxActLocS = combo("cbxActLocS");
    cbxETypeS = combo("cbxETypeS");
    cbxWeekS = combo("cbxWeekS");
    cbxDayS = combo("cbxDayS");
    cbxPeriodS = combo("cbxPeriodS");
    cbxBunksS = combo("cbxBunksS");
    cbxStaffS = combo("cbxStaffS");
    cbxCampersS = combo("cbxCampersS");
    cbxActLocC = combo("cbxActLocC");
    cbxETypeC = combo("cbxETypeC");
    cbxWeekC = combo("cbxWeekC");
    cbxDayC = combo("cbxDayC");
    cbxPeriodC = combo("cbxPeriodC");
    cbxHiddenC = combo("cbxHiddenC");
    cbxContinueC = combo("cbxContinueC");
    cbxSignupC = combo("cbxSignupC");
    cbxGenderC = combo("cbxGenderC");
    lblBunks = Control<QLabel>(QStringLiteral("lblBunks"));
    lblStatus = Control<QLabel>(QStringLiteral("lblStatus"));
    lstEvents = Control<QTreeWidget>(QStringLiteral("lstEvents"));
    cmdUpdateList = button("cmdUpdateList");
    cmdSelectAll = button("cmdSelectAll");
    cmdInvertSelection = button("cmdInvertSelection");
    cmdEdit = button("cmdEdit");
    cmdClose = button("cmdClose");
    cmdChange = button("cmdChange");
    cmdDelete = button("cmdDelete");
    cmdCopy = button("cmdCopy");
    cmdReset = button("cmdReset");

    // Column 0 holds the EventID and is never seen.
    lstEvents->setColumnCount(2);
    // Hiding the column only removes it from view; item->text(0) still returns the EventID, which
    // is how SelectedEvents gets it.
    lstEvents->setHeaderHidden(true);
    lstEvents->setColumnHidden(0, true);
    lstEvents->setRootIsDecorated(false);
    lstEvents->setUniformRowHeights(true);
    lstEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstEvents->setDragEnabled(false);
    // Nothing is selected at the start, and no selection signal has come yet to set these buttons.
    // From here on lstEvents_SelectionChanged decides their state.
    for (QPushButton* b : {cmdEdit, cmdChange, cmdDelete, cmdCopy, cmdReset}) b->setEnabled(false);
    cmdReset->setToolTip(QStringLiteral("Reset Minimum, Target and Maximum number of campers"));

    // FilterLists returns the member pointers, so this loop must come after they have been
    // assigned above.
    for (QComboBox* box : FilterLists()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { cbxFilter_SelectionChanged(); });
        box->installEventFilter(this);
        // The inner field exists only because the list was made editable before. Both the list and
        // its field are watched, since eventFilter accepts a loss of focus from either.
        if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
    }
    connect(lstEvents, &QTreeWidget::itemSelectionChanged, this, &frmEventBatch::lstEvents_SelectionChanged);
    connect(cmdUpdateList, &QPushButton::clicked, this, &frmEventBatch::cmdUpdateList_Pressed);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmEventBatch::cmdSelectAll_Pressed);
    connect(cmdInvertSelection, &QPushButton::clicked, this, &frmEventBatch::cmdInvertSelection_Pressed);
    connect(cmdClose, &QPushButton::clicked, this, &frmEventBatch::cmdClose_Pressed);
    connect(cmdEdit, &QPushButton::clicked, this, &frmEventBatch::cmdEdit_Pressed);
    connect(cmdChange, &QPushButton::clicked, this, &frmEventBatch::cmdChange_Pressed);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEventBatch::cmdDelete_Pressed);
    connect(cmdCopy, &QPushButton::clicked, this, &frmEventBatch::cmdCopy_Pressed);
    connect(cmdReset, &QPushButton::clicked, this, &frmEventBatch::cmdReset_Pressed);
}

// The lists that narrow the event list, as opposed to the ones holding new values. The constructor
// and eventFilter both go through this list, so a new filter must be added here as well as in
// CurrentFilter.
QList<QComboBox*> frmEventBatch::FilterLists() const
{
    return {cbxPeriodS, cbxDayS, cbxWeekS, cbxETypeS, cbxBunksS, cbxStaffS, cbxCampersS, cbxActLocS};
}

// ---------------------------------------------------------------- opening and closing

void frmEventBatch::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Together with opened_ this makes the lists fill once per window, so the user's
    // choices survive such a restore.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Opening();
    }
    QWidget::showEvent(event);
}

// Fills the lists step by step and sets FormReady as the last act. If a step has no result, the
// lists it concerns get their neutral entry, later ones stay empty, and the method returns with
// FormReady still false. UpdateList then does nothing, even on the Update List button.
void frmEventBatch::Event_Opening()
{
    RestorePlace();
    // Without a database there is nothing to choose from; the window stays unready.
    if (!Data::DB || !Data::DB->IsOpen()) return;
    const auto actLocs = ActLocEntries();
    if (!actLocs) {
        Fill(cbxActLocS, kAny, {});
        Fill(cbxActLocC, kNoChange, {});
        return;
    }
    Fill(cbxActLocS, kAny, *actLocs);
    Fill(cbxActLocC, kNoChange, *actLocs);
    const auto eTypes = ETypeEntries();
    if (!eTypes) {
        // Without the event types, the lists still offer the regular event, which has tag 0 and is
        // thus distinct from the neutral tag -1.
        const std::vector<Entry> regular{{QStringLiteral("[Regular Event]"), 0}};
        Fill(cbxETypeS, kAny, regular);
        Fill(cbxETypeC, kNoChange, regular);
        return;
    }
    Fill(cbxETypeS, kAny, *eTypes);
    Fill(cbxETypeC, kNoChange, *eTypes);
    Fill(cbxWeekS, kAny, WeekEntries());
    Fill(cbxWeekC, kNoChange, WeekEntries());
    Fill(cbxDayS, kAny, DayEntries());
    Fill(cbxDayC, kNoChange, DayEntries());
    const auto periods = PeriodEntries();
    if (!periods) {
        Fill(cbxPeriodS, kAny, {});
        Fill(cbxPeriodC, kNoChange, {});
        return;
    }
    Fill(cbxPeriodS, kAny, *periods);
    Fill(cbxPeriodC, kNoChange, *periods);
    Fill(cbxHiddenC, kNoChange, HiddenEntries());
    Fill(cbxContinueC, kNoChange, ContinueEntries());
    Fill(cbxSignupC, kNoChange, SignupEntries());
    Fill(cbxGenderC, kNoChange, GenderEntries());
    lblBunks->setText(BunksFilterCaption());
    Fill(cbxBunksS, BunksFilterEntries());
    Fill(cbxStaffS, StaffFilterEntries());
    Fill(cbxCampersS, CampersFilterEntries());
    // From now on a changed filter refreshes the list. Setting this earlier would run UpdateList
    // for filter lists that are only half filled. No refresh follows here, so the event list
    // starts empty.
    FormReady = true;
}

void frmEventBatch::closeEvent(QCloseEvent* event)
{
    // The place is saved while the window still exists, and the single instance is released before
    // the base class handles the close and the deletion follows.
    SavePlace();
    SingleWindow<frmEventBatch>::Release(this);
    QWidget::closeEvent(event);
}

void frmEventBatch::cmdClose_Pressed() { close(); }

// ---------------------------------------------------------------- the filters and the list

BatchEvents::Choice frmEventBatch::ChoiceOf(const QComboBox* combo)
{
    // Turns what a list shows into a row and its tag. The current index alone is not enough,
    // because the user may have typed a text without picking the entry, so EffectiveIndex gets the
    // entries, the index and the text. An entry in row 3 with tag 12 gives {3, 12}; a negative
    // index gives tag -1.
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    const int index = EffectiveIndex(entries, combo->currentIndex(), combo->currentText());
    const QVariant tag = index >= 0 ? combo->itemData(index) : QVariant();
    return {index, tag.isValid() ? tag.toLongLong() : -1};
}

Filter frmEventBatch::CurrentFilter() const
{
    // The values are matched by position, so their order must stay the same as the order of the
    // fields in Filter.
    return {ChoiceOf(cbxActLocS), ChoiceOf(cbxETypeS), ChoiceOf(cbxWeekS),  ChoiceOf(cbxDayS),
            ChoiceOf(cbxPeriodS), ChoiceOf(cbxBunksS), ChoiceOf(cbxStaffS), ChoiceOf(cbxCampersS)};
}

bool frmEventBatch::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the list's popup takes the focus for a moment: not a leaving.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // When Qt delivers FocusOut, focusWidget() already names the widget that gains the focus,
        // or is null if the focus left the application. That is what lets the check below tell a
        // move within one list from a real leaving.
        for (QComboBox* box : FilterLists())
            if (watched == box || (box->lineEdit() && watched == box->lineEdit())) {
                // Focus moving between the list and its own field stays inside.
                if (!box->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != box)
                    cbxFilter_FocusLost(box);
                // A watched object belongs to one list at most, so the search can end here,
                // whether or not the leaving was handled.
                break;
            }
    }
    // The event is only observed and goes on to its control, which needs it for its own focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

void frmEventBatch::cbxFilter_SelectionChanged() { UpdateList(); }

void frmEventBatch::cbxFilter_FocusLost(QComboBox* combo)
{
    // Settles typed text once the user leaves the list. A text that names no entry empties the
    // event list, so no action can reach rows found with an earlier filter. A text that names
    // another entry makes that entry current, and the resulting index change runs UpdateList
    // through the connected signal.
    const Choice choice = ChoiceOf(combo);
    if (choice.Index < 0) {
        lstEvents->clear();
        return;
    }
    // The text names another entry than the chosen one: that one counts.
    if (choice.Index != combo->currentIndex()) combo->setCurrentIndex(choice.Index);
}

void frmEventBatch::UpdateList()
{
    if (!FormReady) return;
    // The old rows go before the query runs, so if ListEvents has no result the list is left empty
    // and does not show events of another filter.
    lstEvents->clear();
    const Filter filter = CurrentFilter();
    // A filter that sets no condition lists nothing and runs no query, rather than loading every
    // event.
    if (FilterCondition(filter).Empty()) {
        UpdateStatus();
        return;
    }
    // The wait cursor lasts until this object goes out of scope, on the early return below as
    // well.
    const Globals::WaitCursor waiting;
    const auto rows = ListEvents(filter);
    if (!rows) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows->size()));
    for (const Row& row : *rows)
        items << new QTreeWidgetItem(QStringList{QString::number(row.EventID), row.Text});
    // The rows are added in one call, so the view handles one insertion instead of one per event.
    // The list takes ownership of the items.
    lstEvents->addTopLevelItems(items);
    UpdateStatus();
}

void frmEventBatch::UpdateStatus()
{
    lblStatus->setText(StatusText(lstEvents->topLevelItemCount(), lstEvents->selectedItems().size()));
}

void frmEventBatch::lstEvents_SelectionChanged()
{
    UpdateStatus();
    const qsizetype selected = lstEvents->selectedItems().size();
    // The editor opens one event, while the batch actions take one or more. With three rows
    // selected, Edit is off and the other four buttons are on.
    cmdEdit->setEnabled(selected == 1);
    // The action buttons stay off while an action runs.
    for (QPushButton* b : {cmdChange, cmdCopy, cmdDelete, cmdReset}) b->setEnabled(!running_ && selected >= 1);
}

void frmEventBatch::cmdUpdateList_Pressed() { UpdateList(); }

void frmEventBatch::cmdSelectAll_Pressed()
{
    const int rows = lstEvents->topLevelItemCount();
    if (rows == 0) return;
    lstEvents->selectAll();
}

void frmEventBatch::cmdInvertSelection_Pressed()
{
    const int rows = lstEvents->topLevelItemCount();
    if (rows == 0) return;
    // Toggles one range from the first cell to the last, so the selection changes in a single
    // step. Of five rows with two selected, the other three are selected afterwards. An empty list
    // has returned above, because its last row would be -1.
    QItemSelectionModel* model = lstEvents->selectionModel();
    const QModelIndex first = lstEvents->model()->index(0, 0);
    const QModelIndex last = lstEvents->model()->index(rows - 1, lstEvents->columnCount() - 1);
    model->select(QItemSelection(first, last), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

QList<qint64> frmEventBatch::SelectedEvents() const
{
    // Walks the rows from top to bottom instead of using selectedItems(), so the ids come in the
    // order shown on screen and the batch functions get them in that order.
    QList<qint64> ids;
    for (int i = 0; i < lstEvents->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstEvents->topLevelItem(i);
        if (item->isSelected()) ids << item->text(0).toLongLong();
    }
    return ids;
}

// ---------------------------------------------------------------- the actions

ChangeChoices frmEventBatch::CurrentChanges() const
{
    // Both the check and the run build their values here, so they see the lists in the same way.
    // Five fields carry the shown text beside the choice; Hidden, Continue, Signup and Gender are
    // passed as choices only.
    ChangeChoices c;
    c.ActLoc = ChoiceOf(cbxActLocC);
    c.EType = ChoiceOf(cbxETypeC);
    c.Week = ChoiceOf(cbxWeekC);
    c.Day = ChoiceOf(cbxDayC);
    c.Period = ChoiceOf(cbxPeriodC);
    c.Hidden = ChoiceOf(cbxHiddenC);
    c.Continue = ChoiceOf(cbxContinueC);
    c.Signup = ChoiceOf(cbxSignupC);
    c.Gender = ChoiceOf(cbxGenderC);
    c.ActLocText = cbxActLocC->currentText();
    c.ETypeText = cbxETypeC->currentText();
    c.WeekText = cbxWeekC->currentText();
    c.DayText = cbxDayC->currentText();
    c.PeriodText = cbxPeriodC->currentText();
    return c;
}

bool frmEventBatch::CheckForm()
{
    // An empty message means that the choices can be used. Otherwise the message is shown and
    // false makes AskAndRun stop before it asks for confirmation.
    const QString message = MissingChoicesMessage(CurrentChanges());
    if (message.isEmpty()) return true;
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
    return false;
}

void frmEventBatch::cmdEdit_Pressed()
{
    const QList<qint64> selected = SelectedEvents();
    // The button is enabled only for a single selected row, but first() needs a list that is not
    // empty, so this is checked here too.
    if (selected.isEmpty()) return;
    Events::EditEvent(selected.first());
}

// Goes from permission to form check to confirmation, and only then to the database work. No value
// means that the user was stopped by the form check or did not confirm, and RunAction then ends
// without a further message. A missing permission is returned as a Refused result instead, so that
// RunAction can report it.
std::optional<BatchResult> frmEventBatch::AskAndRun(BatchAction action)
{
    if (!MayChangeEvents()) {
        BatchResult refused;
        refused.Status = BatchStatus::Refused;
        return refused;
    }
    // Only Change and Copy use the new values; Delete and Reset work on the ids alone, so an
    // incomplete form does not hold them up.
    if ((action == BatchAction::Change || action == BatchAction::Copy) && !CheckForm()) return std::nullopt;
    const Confirmation question = ConfirmationOf(action);
    // Only the answer 1, the action's own button, goes on. Every other answer counts as a cancel.
    if (MessageBox(kIconQuestion, question.Message, QString(), question.ActionCaption, QString(),
                   QStringLiteral("Cancel"), 1) != 1)
        return std::nullopt;
    // The ids and the new values are read after the question has been answered, directly before
    // they are used.
    const QList<qint64> ids = SelectedEvents();
    switch (action) {
    case BatchAction::Change: return ChangeEvents(ids, CurrentChanges());
    case BatchAction::Copy: return CopyEvents(ids, CurrentChanges());
    case BatchAction::Delete: return DeleteEvents(ids);
    case BatchAction::Reset: return ResetEvents(ids);
    }
    return std::nullopt;
}

void frmEventBatch::RunAction(BatchAction action)
{
    // Guards the action itself and not just its buttons, because the message boxes and the batch
    // work happen inside this call and a second one could come in before it returns.
    if (running_) return;
    std::optional<BatchResult> result;
    {
        // From the press until the action has returned no action button starts another.
        const DisabledWhileRunning held({cmdChange, cmdDelete, cmdCopy, cmdReset});
        // Sets running_ back on leaving the block by whatever path, including an exception. While
        // it is true, lstEvents_SelectionChanged keeps the action buttons off even if the
        // selection changes.
        const QScopedValueRollback<bool> running(running_, true);
        result = AskAndRun(action);
    }
    if (!result) return;
    // Only a run that wrote changes the list; after any other the list and its
    // selection stay, ready for another try.
    if (result->Status == BatchStatus::Done) UpdateList();
    // Called directly because running_ is false again only after the block, and without a new
    // selection nothing else would set the buttons. After a successful run the list has been
    // refilled with no row selected, so they end up off; otherwise they come back for the kept
    // selection.
    lstEvents_SelectionChanged();
    // Comes last, so the list and buttons are already up to date behind the message. A finished
    // run can have a message too, shown with the caution icon; other outcomes get the stop icon.
    const QString message = OutcomeMessage(action, *result);
    if (!message.isEmpty())
        MessageBox(result->Status == BatchStatus::Done ? kIconCaution : kIconStop, message, QString(), QString(),
                   QString(), QString(), 1);
}

void frmEventBatch::cmdChange_Pressed() { RunAction(BatchAction::Change); }
void frmEventBatch::cmdDelete_Pressed() { RunAction(BatchAction::Delete); }
void frmEventBatch::cmdCopy_Pressed() { RunAction(BatchAction::Copy); }
void frmEventBatch::cmdReset_Pressed() { RunAction(BatchAction::Reset); }
