/*
 * Shows a list of records in a modal window that is kept between picks, and hands back the keys of
 * the rows chosen. UpdateList fills the list, and each change of the selection runs
 * lstSelect_Change, which sets the OK button and the status line. OK and CancelSelect settle the
 * pick by writing answer_ and clearing picking_, then hide the window, which ends the modal loop.
 * ShowModal then moves the answer out, so the next pick starts without one.
 */
#include "ui/dialogs/frmSelect.h"

#include "setup/SelectorList.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/TypeAhead.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

frmSelect::PickScript& Script()
{
    static frmSelect::PickScript script;
    return script;
}

// Each row carries its record key under the first role. The second is set only for rows that come
// with a select-with-all value; reading it from another row gives 0.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kSelectWithAllRole = Qt::UserRole + 1;

qint64 KeyOf(const QListWidgetItem* item) { return item->data(kKeyRole).toLongLong(); }

}  // namespace

frmSelect* frmSelect::Instance() { return SingleWindow<frmSelect>::Instance(); }

frmSelect* frmSelect::OpenInstance() { return SingleWindow<frmSelect>::OpenInstance(); }

void frmSelect::SetPickScript(PickScript script) { Script() = std::move(script); }

const FormDesign& frmSelect::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    constexpr unsigned kAcross = AnchorLeft | AnchorTop | AnchorRight;
    static const FormDesign design{
        QStringLiteral("frmSelect"),
        QStringLiteral("Select"),
        QSize(264, 463),
        QSize(264, 350),
        QSize(32000, 32000),
        {
            {QStringLiteral("lstSelect"), K::List, QRect(20, 59, 224, 290), AnchorAll, {}, {}, 2},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 4, 224, 20), kAcross, QStringLiteral("Select ...")},
            {QStringLiteral("cmdSelectAll"), K::Button, QRect(20, 393, 80, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("Select All"), {}, 5},
            {QStringLiteral("cmdOK"), K::Button, QRect(20, 421, 80, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("OK"), {}, 7},
            {QStringLiteral("cmdCancel"), K::Button, QRect(164, 421, 80, 22), AnchorRight | AnchorBottom,
             QStringLiteral("Cancel"), {}, 8},
            {QStringLiteral("cmdInvert"), K::Button, QRect(112, 393, 132, 22), AnchorRight | AnchorBottom,
             QStringLiteral("Invert Selection"), {}, 6},
            {QStringLiteral("lblStatus"), K::Label, QRect(20, 361, 224, 20), AnchorLeft | AnchorRight | AnchorBottom},
            {QStringLiteral("txtInput"), K::Edit, QRect(20, 25, 224, 22), kAcross, {}, {}, 1},
        }};
    return design;
}

frmSelect::frmSelect(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    // Not Qt::WA_DeleteOnClose: QDialog::exec would then delete the selector
    // after every pick, and it serves the next one. The close box ends it below.
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);

    lstSelect = Control<QListWidget>(QStringLiteral("lstSelect"));
    lblSelect = Control<QLabel>(QStringLiteral("lblSelect"));
    cmdSelectAll = Control<QPushButton>(QStringLiteral("cmdSelectAll"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    cmdInvert = Control<QPushButton>(QStringLiteral("cmdInvert"));
    lblStatus = Control<QLabel>(QStringLiteral("lblStatus"));
    txtInput = Control<QLineEdit>(QStringLiteral("txtInput"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // Several rows can be marked even for a single choice, because the mode does not follow
    // Multiple. lstSelect_Change enforces the limit by switching OK off.
    lstSelect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter see the keys before the list's own keyboard search does.
    lstSelect->installEventFilter(this);
    cmdSelectAll->setEnabled(false);
    cmdInvert->setEnabled(false);
    cmdOK->setEnabled(false);
    cmdOK->setDefault(true);
    // Without auto-default, Cancel does not take over the default role when it gets the focus, so
    // Return keeps meaning OK.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    typeAhead_ = new TypeAheadSearch(txtInput, lstSelect, Timer1, cmdOK, [this] { OK(); }, {});

    // Tied to the present selection model; giving the list another model would silently cut this
    // connection.
    connect(lstSelect->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmSelect::lstSelect_Change);
    connect(lstSelect, &QListWidget::itemDoubleClicked, this, &frmSelect::lstSelect_DoubleClick);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmSelect::cmdSelectAll_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelect::cmdCancel_Action);
    connect(cmdInvert, &QPushButton::clicked, this, &frmSelect::cmdInvert_Action);
    connect(txtInput, &QLineEdit::textChanged, this, &frmSelect::txtInput_TextChange);
    connect(Timer1, &QTimer::timeout, this, &frmSelect::Timer1_Action);
    Event_Open();
}

// ---------------------------------------------------------------- the window

void frmSelect::Event_Open()
{
    RestorePlace();
    UpdateStatus();
}

void frmSelect::Event_Activate() { txtInput->setFocus(Qt::ActiveWindowFocusReason); }

// The window is hidden between picks and not destroyed, so this runs again for each pick and puts
// the focus back in the input field.
void frmSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Event_Activate();
}

void frmSelect::closeEvent(QCloseEvent* event)
{
    // The close box cancels the pick and ends the window; the next pick makes
    // a new one.
    CancelSelect();
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        SavePlace();
        SingleWindow<frmSelect>::Release(this);
        // Deletion is deferred because this handler, and usually the modal loop in ShowModal, are
        // still running on the object.
        deleteLater();
    }
}

// ---------------------------------------------------------------- filling and showing

void frmSelect::UpdateList()
{
    lstSelect->scrollToTop();
    lstSelect->clear();
    QList<Selector::Row> rows;
    // Fills rows and settles usingSelectWithAll_, which cmdSelectAll_Action reads later. When no
    // rows come back the list simply stays empty.
    Selector::ListRows(ItemType, SQL, SQLParams, rows, usingSelectWithAll_);
    QListWidgetItem* preselected = nullptr;
    for (const Selector::Row& row : std::as_const(rows)) {
        auto* item = new QListWidgetItem(row.Text, lstSelect);
        item->setData(kKeyRole, row.Key);
        if (row.SelectWithAll) item->setData(kSelectWithAllRole, *row.SelectWithAll);
        // If two rows share the key, the later one wins. A PreSelectedID of 0 matches a row whose
        // key is 0.
        if (row.Key == PreSelectedID) preselected = item;
    }
    if (!Multiple && preselected) {
        // Selecting the row raises selectionChanged, which updates the OK button and the status
        // line.
        lstSelect->setCurrentItem(preselected, QItemSelectionModel::ClearAndSelect);
        lstSelect->scrollToItem(preselected, QAbstractItemView::PositionAtTop);
    } else {
        // Clearing the list resets its model without a selectionChanged signal, so the button and
        // the count must be refreshed by hand or they would still describe the old rows.
        lstSelect_Change();
    }
}

std::optional<QList<qint64>> frmSelect::ShowModal()
{
    picking_ = true;
    answer_.reset();
    QPointer<frmSelect> self(this);
    if (Script()) {
        // A script runs without the window being shown, so showEvent does not set the focus and it
        // is done here.
        Event_Activate();
        Script()(*this);
    } else {
        exec();
    }
    // The close box has cancelled the pick before the window went.
    if (!self) return std::nullopt;
    // Still picking means that neither OK nor CancelSelect ran. Escape gets here, since it goes
    // through QDialog's own reject, and so does a script that settled nothing.
    if (picking_) CancelSelect();
    std::optional<QList<qint64>> answer;
    // The swap leaves answer_ empty, so nothing of this pick is left on the window.
    answer.swap(answer_);
    return answer;
}

// Collects the keys from top to bottom, whatever order the rows were clicked in. For a single
// choice, keys 12 and 7 give just 12, while a first key of 0 gives an empty list, which is still
// an answer and not a cancel.
void frmSelect::OK()
{
    picking_ = false;
    QList<qint64> chosen;
    for (int row = 0; row < lstSelect->count(); ++row)
        if (lstSelect->item(row)->isSelected()) chosen << KeyOf(lstSelect->item(row));
    // A single choice takes the first row chosen; a key of 0 is no choice.
    if (!Multiple) chosen = chosen.isEmpty() || chosen.first() == 0 ? QList<qint64>{} : QList<qint64>{chosen.first()};
    answer_ = chosen;
    // The answer is already stored, because accept ends the modal loop. Under a script the window
    // may not be visible, and then there is no loop to end.
    if (isVisible()) accept();
    hide();
}

void frmSelect::CancelSelect()
{
    picking_ = false;
    answer_.reset();
    if (isVisible()) reject();
    hide();
}

void frmSelect::UpdateStatus() { lblStatus->setText(QStringLiteral("%1 selected").arg(SelectedRowCount(lstSelect))); }

// ---------------------------------------------------------------- the list and the buttons

void frmSelect::lstSelect_Change()
{
    const int selected = SelectedRowCount(lstSelect);
    // With two rows marked, OK is on when Multiple is set and off otherwise.
    cmdOK->setEnabled(Multiple ? selected >= 1 : selected == 1);
    UpdateStatus();
}

void frmSelect::lstSelect_DoubleClick()
{
    // A double click that leaves a choice OK refuses confirms nothing.
    if (cmdOK->isEnabled()) OK();
}

bool frmSelect::lstSelect_KeyDown(int key, const QString& text)
{
    // Up moves to the row above the first marked one: with rows 3 to 5 marked it selects row 2.
    // With nothing marked it selects row 0, and at row 0 it does nothing.
    if (key == Qt::Key_Up) {
        int first = -1;
        for (int row = 0; row < lstSelect->count() && first < 0; ++row)
            if (lstSelect->item(row)->isSelected()) first = row;
        if (first == 0 || lstSelect->count() == 0) return true;
        QList<bool> selected(lstSelect->count(), false);
        selected[first < 0 ? 0 : first - 1] = true;
        SelectListRows(lstSelect, selected);
        return true;
    }
    // The letter jump only for a printable key; Tab, Return, Shift and the
    // other keys keep the choice and go on to the list and the window.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // The jump ignores case and takes the first match from the top, so pressing the same letter
    // again stays on the same row.
    const QString initial = text.left(1).toUpper();
    QList<bool> selected(lstSelect->count(), false);
    for (int row = 0; row < lstSelect->count(); ++row) {
        if (lstSelect->item(row)->text().left(1).toUpper() == initial) {
            selected[row] = true;
            SelectListRows(lstSelect, selected);
            lstSelect->scrollToItem(lstSelect->item(row), QAbstractItemView::PositionAtTop);
            return true;
        }
    }
    // No row starts with this character: all flags are false, so the selection is emptied.
    SelectListRows(lstSelect, selected);
    return true;
}

bool frmSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstSelect && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key combinations with Ctrl, Alt or Meta go to the list untouched. Shift is not among
        // them, so a capital letter still jumps.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        return lstSelect_KeyDown(key->key(), key->text());
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelect::cmdSelectAll_Action()
{
    // When the rows carry select-with-all values, only those with the value 1 are taken; a row
    // without a value reads as 0 and is left out.
    QList<bool> selected;
    for (int row = 0; row < lstSelect->count(); ++row)
        selected << (!usingSelectWithAll_ || lstSelect->item(row)->data(kSelectWithAllRole).toLongLong() == 1);
    SelectListRows(lstSelect, selected);
}

void frmSelect::cmdOK_Action() { OK(); }

void frmSelect::cmdCancel_Action() { CancelSelect(); }

void frmSelect::cmdInvert_Action()
{
    // The flags are gathered for the whole list before they are applied, since changing rows
    // during the loop would raise a selection change for each.
    QList<bool> selected;
    for (int row = 0; row < lstSelect->count(); ++row) selected << !lstSelect->item(row)->isSelected();
    SelectListRows(lstSelect, selected);
}

// ---------------------------------------------------------------- type-ahead

void frmSelect::txtInput_TextChange() { typeAhead_->TextChange(); }

void frmSelect::Timer1_Action() { typeAhead_->PreType(); }

// ---------------------------------------------------------------- tests

QList<qint64> frmSelect::ListedIDs() const
{
    QList<qint64> ids;
    for (int row = 0; row < lstSelect->count(); ++row) ids << KeyOf(lstSelect->item(row));
    return ids;
}

// Keys that are not listed are ignored, and a key that appears on several rows marks all of them.
void frmSelect::SelectIDs(const QList<qint64>& ids)
{
    QList<bool> selected;
    for (int row = 0; row < lstSelect->count(); ++row) selected << ids.contains(KeyOf(lstSelect->item(row)));
    SelectListRows(lstSelect, selected);
}
