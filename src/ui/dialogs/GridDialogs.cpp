/*
 * Builds and reads tree widgets used as flat lists, where a row carries its record key as text in
 * hidden column 0 and the caller's texts start at column 1. AddRow writes that key; RowKey and
 * SelectedKeys turn it back into a number. The remaining functions set up windows and tell the
 * user why a change is refused.
 */
#include "ui/dialogs/GridDialogs.h"

#include "data/Data.h"
#include "data/MessageBox.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace GridDialogs {

bool MayChange() { return Data::UpdatePriv; }

bool CheckUpdateRight()
{
    if (MayChange()) return true;
    MessageBox(kIconStop, QStringLiteral("You cannot make this change because you are not authorized to make changes."),
               QString(), QString(), QString(), QString(), 1);
    return false;
}

void TellOutsideDept()
{
    MessageBox(kIconStop, QStringLiteral("That event is not in your department"), QString(), QString(), QString(),
               QString(), 1);
}

void TellActLocOutsideDept()
{
    MessageBox(kIconStop, QStringLiteral("That activity-location is not in your department"), QString(), QString(),
               QString(), QString(), 1);
}

void SetUpWindow(QWidget* window, const QString& title)
{
    // The window deletes itself on close, so it must be created with new, and plain pointers to it
    // go stale then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void SetColumns(QTreeWidget* list, const QStringList& headings)
{
    // The count comes from the headings, so they must include one for hidden column 0: three
    // headings give two visible columns.
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    list->setColumnHidden(0, true);
}

void SetUpList(QTreeWidget* list, const QStringList& headings, bool headerShown, bool severalRows)
{
    SetColumns(list, headings);
    list->setHeaderHidden(!headerShown);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(severalRows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting off, rows keep the order in which they were added.
    list->setSortingEnabled(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
}

QTreeWidgetItem* AddRow(QTreeWidget* list, qint64 key, const QStringList& texts)
{
    auto* row = new QTreeWidgetItem(QStringList{QString::number(key)} + texts);
    list->addTopLevelItem(row);
    return row;
}

// toLongLong gives 0 for text that is not a number, so such a row reads like no row.
qint64 RowKey(const QTreeWidgetItem* row) { return row ? row->text(0).toLongLong() : 0; }

QList<qint64> SelectedKeys(const QTreeWidget* list)
{
    QList<qint64> keys;
    // Walks the rows by index, because selectedItems does not promise list order.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected()) keys << RowKey(row);
    }
    return keys;
}

QStringList ColumnTexts(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
    return texts;
}

}  // namespace GridDialogs
