#include "setup/frmSelect.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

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

// The list query of an item type, from its table, key and list order.
QString ListQuery(qint64 itemType, QVariantList& params)
{
    if (itemType == ItemType::Bunk) {
        // Only the bunks of sessions that overlap the active day range.
        params = {Data::DayEnd, Data::DayBegin};
        return QStringLiteral(
            "SELECT DISTINCT bunk.BunkID, bunk.`Name`, bunk.DisplayOrder FROM bunk "
            "INNER JOIN bunksession ON bunksession.BunkID=bunk.BunkID "
            "INNER JOIN session ON session.SessionID=bunksession.SessionID "
            "WHERE session.DayBegin <= ? AND session.DayEnd >= ? ORDER BY bunk.DisplayOrder");
    }
    const QString table = Data::GetTableName(itemType);
    const QString key = Data::GetKeyField(itemType);
    const QString order = Data::GetListOrderBy(itemType);
    if (table.startsWith(QLatin1Char('<')) || key.startsWith(QLatin1Char('<')) || order.startsWith(QLatin1Char('<')))
        return QString();
    QString columns = QStringLiteral("`%1`, `Name`").arg(key);
    // Whether a row offers "with all"; actloc has no such column of its own.
    if (itemType == ItemType::Act || itemType == ItemType::ActActLoc) columns += QStringLiteral(", SelectWithAll");
    return QStringLiteral("SELECT %1 FROM `%2` ORDER BY %3").arg(columns, table, order);
}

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
    QString sql;
    QVariantList params;
    if (!SQL.isEmpty()) {
        sql = SQL;
        params = SQLParams;
        SQL.clear();
        SQLParams.clear();
    } else {
        sql = ListQuery(ItemType, params);
    }
    if (sql.isEmpty()) return;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return;
    const int withAll = rows.ColumnIndex(QStringLiteral("SelectWithAll"));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto* item = new QListWidgetItem(rows.Column(1).StringValue(), lstSelect);
        item->setData(kKeyRole, rows.Column(0).IntegerValue());
        if (withAll >= 0) item->setData(kSelectWithAllRole, rows.Column(withAll).BooleanValue());
    }
    rows.Close();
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
