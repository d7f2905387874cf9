/*
 * Fills the request list and the popups that the request windows share, and finds popup rows by
 * id. Both fills block the widget's own signals, so handlers don't run for rows added by code.
 * SelectTagged leaves signals on, so its choice reaches the handlers just as a user's would.
 */
#include "ui/requests/RequestRows.h"

#include "ui/app/Pictures.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace Requests {

NumberColumnsRow::NumberColumnsRow(const QStringList& texts, QList<int> numberColumns)
    : QTreeWidgetItem(texts), numberColumns_(std::move(numberColumns))
{
}

bool NumberColumnsRow::operator<(const QTreeWidgetItem& other) const
{
    // A row outside a tree has no sort column, so column 0 is compared.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    // As numbers 9 comes before 10; as text "10" would come first.
    if (numberColumns_.contains(column)) return text(column).toLongLong() < other.text(column).toLongLong();
    return QTreeWidgetItem::operator<(other);
}

void FillRequestList(QTreeWidget* list, const Scheduling::RequestList* requests, const QString& noTicket)
{
    const QSignalBlocker block(list);
    // With sorting on, each added row would be moved into place while the list is still filling.
    list->setSortingEnabled(false);
    list->clear();
    list->setHeaderHidden(false);
    list->setHeaderLabels({QStringLiteral("Scheduled"), QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("Select"), QStringLiteral("Score"), QStringLiteral("Choice"),
                           QStringLiteral("Camper"), QStringLiteral("*"), QStringLiteral("Requests")});
    if (!requests) return;
    for (const Scheduling::ScoredRequest& r : requests->Rows) {
        // The texts stand in column order from 0 to 11, so the RequestListColumn values must match
        // their places here.
        auto* row = new NumberColumnsRow(
            QStringList{QString(), r.Scheduled ? QStringLiteral("1") : QStringLiteral("0"), QString::number(r.RequestID),
                        QString::number(r.CamperStaffID), QString::number(r.EventID),
                        r.CtktID ? QString::number(r.CtktID) : noTicket, QString(), QString::number(r.Score.Total),
                        QString::number(r.Choice), r.Name, QString::number(r.PreviousTimes), r.Requests},
            {kRequestScore, 10});
        if (r.Scheduled) row->setIcon(0, QIcon(Pictures::GreenCheck20()));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(kRequestSelect, Qt::Unchecked);
        row->setData(kRequestRequests, Qt::UserRole, r.Score.Breakdown);
        list->addTopLevelItem(row);
    }
    // Best score first (the rows come so); the user may sort by any column.
    list->header()->setSortIndicator(kRequestScore, Qt::DescendingOrder);
    // Turning sorting on sorts at once by the header's indicator, so the indicator has to be set
    // before.
    list->setSortingEnabled(true);
}

void FillPopupRows(QComboBox* popup, const std::vector<PopupRow>& rows)
{
    const QSignalBlocker block(popup);
    popup->clear();
    for (const PopupRow& row : rows) popup->addItem(row.Text, QVariant::fromValue<qlonglong>(row.ID));
    // Adding to an empty combo box makes the first row current, so the choice is taken back here.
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
