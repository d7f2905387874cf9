#include "requests/RequestRows.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace Requests {

NumberColumnsRow::NumberColumnsRow(const QStringList& texts, QList<int> numberColumns)
    : QTreeWidgetItem(texts), numberColumns_(std::move(numberColumns))
{
}

bool NumberColumnsRow::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (numberColumns_.contains(column)) return text(column).toLongLong() < other.text(column).toLongLong();
    return QTreeWidgetItem::operator<(other);
}

void FillPopupRows(QComboBox* popup, const std::vector<PopupRow>& rows)
{
    const QSignalBlocker block(popup);
    popup->clear();
    for (const PopupRow& row : rows) popup->addItem(row.Text, QVariant::fromValue<qlonglong>(row.ID));
    popup->setCurrentIndex(-1);
}

bool SelectTagged(QComboBox* popup, qint64 id)
{
    const int index = popup->findData(QVariant::fromValue<qlonglong>(id));
    if (index < 0) return false;
    popup->setCurrentIndex(index);
    return true;
}

}  // namespace Requests
