/*
 * Fills a modal list with records of one type and turns the rows the user selects into a list of
 * keys. UpdateList reads ItemType, Multiple and PreSelectedID, so these must be set before it;
 * ShowModal then runs the pick. The key travels as item data, so selecting and answering work by
 * key and leave the text to the type-ahead. The OK and Cancel handlers write answer_ and clear
 * picking_, and ShowModal reads both when the modal loop or the script ends.
 */
#include "setup/frmSelect.h"

#include "controls/Anchors.h"
#include "model/Lists.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {

frmSelect::PickScript& Script()
{
    static frmSelect::PickScript script;
    return script;
}

constexpr int kKeyRole = Qt::UserRole;
constexpr int kSelectWithAllRole = Qt::UserRole + 1;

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
        QSize(360, 440),
        QSize(360, 240),
        QSize(32000, 32000),
        {
            {QStringLiteral("lblSelect"), K::Label, QRect(12, 10, 336, 20), kAcross, QStringLiteral("Select one:")},
            {QStringLiteral("txtInput"), K::Edit, QRect(12, 32, 336, 22), kAcross, {}, {}, 0},
            {QStringLiteral("lstSelect"), K::List, QRect(12, 60, 336, 340), AnchorAll, {}, {}, 1},
            {QStringLiteral("cmdSelectAll"), K::Button, QRect(12, 410, 80, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("Select All"), {}, 2},
            {QStringLiteral("cmdInvert"), K::Button, QRect(98, 410, 70, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("Invert"), {}, 3},
            {QStringLiteral("cmdOK"), K::Button, QRect(272, 410, 76, 22), AnchorRight | AnchorBottom,
             QStringLiteral("OK"), {}, 4},
            {QStringLiteral("cmdCancel"), K::Button, QRect(188, 410, 76, 22), AnchorRight | AnchorBottom,
             QStringLiteral("Cancel"), {}, 5},
        }};
    return design;
}

frmSelect::frmSelect(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    // Not Qt::WA_DeleteOnClose: QDialog::exec would then delete the selector
    // after every pick, and it serves the next one. The close box ends it below.
    setModal(true);

    lblSelect = Control<QLabel>(QStringLiteral("lblSelect"));
    txtInput = Control<QLineEdit>(QStringLiteral("txtInput"));
    lstSelect = Control<QListWidget>(QStringLiteral("lstSelect"));
    cmdSelectAll = Control<QPushButton>(QStringLiteral("cmdSelectAll"));
    cmdInvert = Control<QPushButton>(QStringLiteral("cmdInvert"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelect::cmdCancel_Action);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmSelect::cmdSelectAll_Action);
    connect(cmdInvert, &QPushButton::clicked, this, &frmSelect::cmdInvert_Action);
    connect(lstSelect, &QListWidget::itemDoubleClicked, this, &frmSelect::cmdOK_Action);
    // textEdited comes from typing, not from setText. With rows Adam, Bart and Basil, typing "ba"
    // selects Bart; a text that no row begins with leaves the selection alone, and an emptied
    // field selects the first row, since every text starts with the empty one.
    connect(txtInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Type-ahead: the first row whose text begins with what was typed.
        for (int row = 0; row < lstSelect->count(); ++row) {
            if (lstSelect->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
                lstSelect->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
                lstSelect->scrollToItem(lstSelect->item(row));
                break;
            }
        }
    });
}

void frmSelect::UpdateList()
{
    // Cleared before the read, so that a failed read leaves an empty list and not the rows of the
    // pick before.
    lstSelect->clear();
    lstSelect->setSelectionMode(Multiple ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    QList<Lists::SelectorRow> rows;
    if (!Lists::SelectorRows(ItemType, CellDayOfCamp, CellPeriodID, rows)) return;
    for (const Lists::SelectorRow& row : std::as_const(rows)) {
        auto* item = new QListWidgetItem(row.Text, lstSelect);
        item->setData(kKeyRole, row.Key);
        if (row.SelectWithAll) item->setData(kSelectWithAllRole, *row.SelectWithAll);
    }
    if (PreSelectedID != 0) SelectIDs({PreSelectedID});
}

std::optional<QList<qint64>> frmSelect::ShowModal()
{
    answer_.reset();
    picking_ = true;
    // closeEvent schedules the deletion of this window, so it may be gone when the loop returns;
    // members may be read only after the check of self.
    QPointer<frmSelect> self(this);
    if (Script())
        Script()(*this);
    else
        exec();
    // The close box has cancelled the pick before the window went.
    if (!self) return std::nullopt;
    // Still picking means that neither handler ran: Escape goes to QDialog::reject, and a script
    // may simply return.
    if (picking_) Cancel();
    return answer_;
}

QList<qint64> frmSelect::ListedIDs() const
{
    QList<qint64> ids;
    for (int row = 0; row < lstSelect->count(); ++row) ids << lstSelect->item(row)->data(kKeyRole).toLongLong();
    return ids;
}

// Keys that are not listed are ignored. In a single choice the first match in list order wins,
// whatever the order of ids: with rows 3, 5, 7 and ids {7, 3}, row 3 is selected.
void frmSelect::SelectIDs(const QList<qint64>& ids)
{
    lstSelect->clearSelection();
    for (int row = 0; row < lstSelect->count(); ++row) {
        QListWidgetItem* item = lstSelect->item(row);
        if (ids.contains(item->data(kKeyRole).toLongLong())) {
            item->setSelected(true);
            if (!Multiple) {
                lstSelect->setCurrentItem(item);
                break;
            }
        }
    }
}

// Walks the rows from top to bottom, so the keys come in list order whatever the order of the
// clicks. With no row selected the answer is an empty list, which differs from the nullopt of a
// cancel.
void frmSelect::cmdOK_Action()
{
    QList<qint64> keys;
    for (int row = 0; row < lstSelect->count(); ++row) {
        QListWidgetItem* item = lstSelect->item(row);
        if (item->isSelected()) keys << item->data(kKeyRole).toLongLong();
    }
    answer_ = keys;
    picking_ = false;
    // A script may press OK on a window that was never shown.
    if (isVisible()) accept();
    hide();
}

void frmSelect::Cancel()
{
    answer_.reset();
    picking_ = false;
}

void frmSelect::cmdCancel_Action()
{
    Cancel();
    if (isVisible()) reject();
    hide();
}

void frmSelect::cmdSelectAll_Action() { lstSelect->selectAll(); }

void frmSelect::cmdInvert_Action()
{
    for (int row = 0; row < lstSelect->count(); ++row) {
        QListWidgetItem* item = lstSelect->item(row);
        item->setSelected(!item->isSelected());
    }
}

void frmSelect::closeEvent(QCloseEvent* event)
{
    // The close box cancels the pick and ends the window; the next pick makes
    // a new one.
    Cancel();
    QDialog::closeEvent(event);
    // The base class may refuse the close. Release comes before the deletion, so that Instance
    // makes a new window while this one waits; deleteLater puts the deletion off because a handler
    // of this object is still running.
    if (event->isAccepted()) {
        SingleWindow<frmSelect>::Release(this);
        deleteLater();
    }
}
