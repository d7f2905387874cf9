#pragma once
// Column widths of the scheduling windows' lists, given as one text of fixed
// and proportional widths ("0,8*,2*,2*", "0,33%,33%,*"): a width of 0 hides
// the column, "n%" takes that share of the list's width, and "n*" columns
// (a bare "*" is "1*") share what is left in proportion n.

#include <QString>
#include <QStringList>

class QTreeWidget;

// Sets the column count and the headings (an empty list hides the heading
// row) and keeps the widths when the list is resized.
void SetListColumns(QTreeWidget* list, const QString& widths, const QStringList& headings);
