#pragma once
// Small pieces the request windows share: a list row whose number columns
// sort as numbers (equal numbers compare equal), the request list of the
// camper-scheduling windows, and filling a popup.

#include "requests/RequestEntry.h"
#include "scheduling/RequestScoring.h"

#include <QTreeWidgetItem>

#include <vector>

class QComboBox;
class QTreeWidget;

namespace Requests {

class NumberColumnsRow : public QTreeWidgetItem {
public:
    NumberColumnsRow(const QStringList& texts, QList<int> numberColumns);
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    QList<int> numberColumns_;
};

// The columns of a camper-scheduling request list: the hidden ids, the Select
// tick and the score (by which the list is first sorted).
enum RequestListColumn {
    kRequestScheduled = 1,
    kRequestID = 2,
    kRequestCamper = 3,
    kRequestEvent = 4,
    kRequestTicket = 5,
    kRequestSelect = 6,
    kRequestScore = 7,
    kRequestChoice = 8,
    kRequestRequests = 11,
};
// Refills the request list with the scored requests (an empty list when
// there are none), every row unticked, the score's breakdown kept as the
// requests column's user data, best score first. noTicket is the ticket
// column's text of a row without a ticket.
void FillRequestList(QTreeWidget* list, const Scheduling::RequestList* requests, const QString& noTicket);

// Empties the popup and adds the rows (their ids as tags); none is chosen.
void FillPopupRows(QComboBox* popup, const std::vector<PopupRow>& rows);
// Chooses the popup's row tagged with the id; false when none is.
bool SelectTagged(QComboBox* popup, qint64 id);

}  // namespace Requests
