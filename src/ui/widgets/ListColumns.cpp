/*
 * Sets up a tree list's columns and fits their widths to the space it has. SetListColumns splits
 * the width text and hands the parts to a ColumnKeeper, which lays them out at once and again on
 * each resize of the viewport. The keeper is a child of the list and goes with it.
 */
#include "ui/widgets/ListColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Lays the widths out over the list's viewport whenever it is resized.
class ColumnKeeper : public QObject {
public:
    ColumnKeeper(QTreeWidget* list, QStringList widths) : QObject(list), list_(list), widths_(std::move(widths))
    {
        // The viewport is watched rather than the list because it also changes size when a scroll
        // bar comes or goes.
        list->viewport()->installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        const int total = list_->viewport()->width();
        int fixed = 0;
        double shares = 0;
        std::vector<double> share(widths_.size(), 0);
        std::vector<int> width(widths_.size(), 0);
        for (qsizetype i = 0; i < widths_.size(); ++i) {
            const QString w = widths_.at(i).trimmed();
            if (w.endsWith(QLatin1Char('*'))) {
                const QString n = w.chopped(1);
                share[i] = n.isEmpty() ? 1.0 : n.toDouble();
                shares += share[i];
            } else if (w.endsWith(QLatin1Char('%'))) {
                width[i] = static_cast<int>(total * w.chopped(1).toDouble() / 100.0);
                fixed += width[i];
            } else {
                width[i] = w.toInt();
                fixed += width[i];
            }
        }
        // Fixed and percent widths come off first and the stars divide what remains: "0,8*,2*,2*"
        // in 600 pixels gives 400, 100 and 100. When nothing remains, star columns stay shown at
        // the width they had.
        const int rest = std::max(0, total - fixed);
        for (qsizetype i = 0; i < widths_.size(); ++i) {
            if (share[i] > 0) width[i] = static_cast<int>(rest * share[i] / shares);
            list_->setColumnHidden(static_cast<int>(i), width[i] == 0 && share[i] == 0);
            if (width[i] > 0) list_->setColumnWidth(static_cast<int>(i), width[i]);
        }
    }

    QTreeWidget* list_;
    QStringList widths_;
};

}  // namespace

void SetListColumns(QTreeWidget* list, const QString& widths, const QStringList& headings)
{
    const QStringList parts = widths.split(QLatin1Char(','));
    list->setColumnCount(static_cast<int>(parts.size()));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // A stretched last section would override the width worked out for it.
    list->header()->setStretchLastSection(false);
    if (headings.isEmpty())
        list->setHeaderHidden(true);
    else
        list->setHeaderLabels(headings);
    new ColumnKeeper(list, parts);
}
