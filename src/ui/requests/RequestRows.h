#pragma once
// Small pieces the request windows share: a list row whose number columns
// sort as numbers (equal numbers compare equal), and filling a popup.

#include "requests/RequestEntry.h"

#include <QTreeWidgetItem>

#include <vector>

class QComboBox;

namespace Requests {

class NumberColumnsRow : public QTreeWidgetItem {
public:
    NumberColumnsRow(const QStringList& texts, QList<int> numberColumns);
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    QList<int> numberColumns_;
};

// Empties the popup and adds the rows (their ids as tags); none is chosen.
void FillPopupRows(QComboBox* popup, const std::vector<PopupRow>& rows);
// Chooses the popup's row tagged with the id; false when none is.
bool SelectTagged(QComboBox* popup, qint64 id);

}  // namespace Requests
