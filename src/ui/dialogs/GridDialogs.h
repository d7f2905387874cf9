#pragma once
// What the grid's event windows (the cell's events, joining an event, free
// times, finding staff, the event group) share: their event lists with the key
// in a hidden first column, the small up-and-down arrows, and telling the user
// when a change is not allowed.

#include "ui/controls/UpDownArrows.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

class QTreeWidget;
class QTreeWidgetItem;

namespace GridDialogs {

// The user may change data (the update right, or the administrator's).
bool MayChange();
// MayChange, and when not, tells the user so; call it as a writing button is pressed.
bool CheckUpdateRight();
// The event (the activity-location) lies outside the user's department.
void TellOutsideDept();
void TellActLocOutsideDept();

// A window of its own, deleted as it closes, with the title and a title bar
// with the close and minimize buttons.
void SetUpWindow(QWidget* window, const QString& title);

// A list of rows with the record's key as text in column 0 (hidden) and the
// texts after it; headings shown when given (column 0's heading is never seen).
void SetUpList(QTreeWidget* list, const QStringList& headings, bool headerShown, bool severalRows);
// Sets the column count and headings again (lists whose columns change).
void SetColumns(QTreeWidget* list, const QStringList& headings);
// Adds a row: the key, then the texts.
QTreeWidgetItem* AddRow(QTreeWidget* list, qint64 key, const QStringList& texts);
// The key of a row; 0 for none.
qint64 RowKey(const QTreeWidgetItem* row);
// The keys of the selected rows, from the top of the list down.
QList<qint64> SelectedKeys(const QTreeWidget* list);
// The row texts of one column, top to bottom (tests and traces).
QStringList ColumnTexts(const QTreeWidget* list, int column);

}  // namespace GridDialogs
