#include "ui/widgets/ListControls.h"

#include "model/Lists.h"

#include <QComboBox>

namespace Lists {

namespace {

// Selects the row whose tag is the id; a freshly filled list has no row
// selected, and an id that is not above 0 selects none.
void SelectTag(QComboBox* control, qint64 id)
{
    control->setCurrentIndex(-1);
    if (id <= 0) return;
    for (int i = 0; i < control->count(); ++i)
        if (control->itemData(i).toLongLong() == id) control->setCurrentIndex(i);
}

void Show(QComboBox* control, const QList<ListRow>& rows, qint64 selectedId)
{
    control->clear();
    for (const ListRow& row : rows)
        control->addItem(row.Text, QVariant::fromValue<qlonglong>(row.Key));
    SelectTag(control, selectedId);
}

}  // namespace

void FillPopup(QComboBox* control, qint64 itemType, bool includeNone, qint64 selectedId, const QString& column)
{
    if (!control) return;
    QList<ListRow> rows;
    if (!ListRows(itemType, includeNone, column, rows)) return;  // a failed query leaves the control as it was
    Show(control, rows, selectedId);
}

void FillWeekdayPopup(QComboBox* control, bool includeNone, qint64 selectedDay)
{
    if (!control) return;
    Show(control, WeekdayRows(includeNone), selectedDay);
}

}  // namespace Lists
