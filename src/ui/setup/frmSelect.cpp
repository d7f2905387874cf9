#include "setup/frmSelect.h"

#include "data/Data.h"
#include "model/Lists.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<frmSelect>& Window()
{
    static QPointer<frmSelect> window;
    return window;
}

frmSelect::PickScript& Script()
{
    static frmSelect::PickScript script;
    return script;
}

constexpr int kKeyRole = Qt::UserRole;
constexpr int kSelectWithAllRole = Qt::UserRole + 1;

}  // namespace

frmSelect* frmSelect::Instance()
{
    if (!Window()) {
        Window() = new frmSelect;
        Data::SelectCancelled = true;
    }
    return Window();
}

frmSelect* frmSelect::OpenInstance() { return Window(); }

void frmSelect::SetPickScript(PickScript script) { Script() = std::move(script); }

frmSelect::frmSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("Select"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(360, 440);

    lblSelect = new QLabel(QStringLiteral("Select one:"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    lstSelect = new QListWidget(this);
    lstSelect->setObjectName(QStringLiteral("lstSelect"));
    cmdSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdInvert = new QPushButton(QStringLiteral("Invert"), this);
    cmdInvert->setObjectName(QStringLiteral("cmdInvert"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectAll);
    buttons->addWidget(cmdInvert);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelect);
    layout->addWidget(txtInput);
    layout->addWidget(lstSelect);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelect::cmdCancel_Action);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmSelect::cmdSelectAll_Action);
    connect(cmdInvert, &QPushButton::clicked, this, &frmSelect::cmdInvert_Action);
    connect(lstSelect, &QListWidget::itemDoubleClicked, this, &frmSelect::cmdOK_Action);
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

void frmSelect::ShowModal()
{
    picking_ = true;
    if (Script()) {
        QPointer<frmSelect> self(this);
        Script()(*this);
        if (self && picking_) Cancel();
        return;
    }
    exec();
    if (picking_) Cancel();
}

QList<qint64> frmSelect::ListedIDs() const
{
    QList<qint64> ids;
    for (int row = 0; row < lstSelect->count(); ++row) ids << lstSelect->item(row)->data(kKeyRole).toLongLong();
    return ids;
}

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

void frmSelect::cmdOK_Action()
{
    SelectedIDs.clear();
    for (int row = 0; row < lstSelect->count(); ++row) {
        QListWidgetItem* item = lstSelect->item(row);
        if (item->isSelected()) SelectedIDs << item->data(kKeyRole).toLongLong();
    }
    if (Multiple) {
        QStringList keys;
        for (qint64 id : SelectedIDs) keys << QString::number(id);
        SelectList = keys.join(QLatin1Char(','));
    } else {
        SelectedID = SelectedIDs.isEmpty() ? 0 : SelectedIDs.first();
    }
    Data::SelectCancelled = false;
    picking_ = false;
    if (isVisible()) accept();
    hide();
}

void frmSelect::Cancel()
{
    Data::SelectCancelled = true;
    SelectedID = 0;
    SelectedIDs.clear();
    SelectList.clear();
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
    // The close box cancels the pick; the window is then destroyed.
    Cancel();
    QDialog::closeEvent(event);
}
