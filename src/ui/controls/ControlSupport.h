#pragma once
// What the program's own controls share: the pictures they show, the popup of
// their contextual menus, the running of a drag, and their trace lines. The
// popup and the drag each go through a replaceable runner, so that tests can
// choose a menu item or play a drop without a nested event loop.

#include <QPixmap>
#include <QString>

#include <functional>

class QAction;
class QButtonGroup;
class QDrag;
class QMenu;
class QPlainTextEdit;
class QPoint;

namespace Controls {

// ---------------------------------------------------------------- pictures

// The project picture of that accessor name ("report1", "menu_close2"), or a
// null pixmap when there is none. The default source looks in the Qt
// resources (":/pictures/<name>.png", then ":/<name>.png") and keeps what it
// found; the application installs its picture accessors in its place.
QPixmap Picture(const QString& name);
using PictureSource = std::function<QPixmap(const QString& name)>;
// nullptr puts the default source back.
void SetPictureSource(PictureSource source);

// ---------------------------------------------------------------- menus

// Appends an item with a text, the icon of a project picture and a tag; the
// item-selected handlers of the controls act on the tag only.
QAction* AddMenuItem(QMenu& menu, const QString& text, const QString& picture, const QString& tag);
// The tag of an item made by AddMenuItem (empty for any other).
QString MenuTag(const QAction* item);

// Shows the menu at the global position and returns the chosen item, or nullptr.
QAction* PopupMenu(QMenu& menu, const QPoint& globalPos);
using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
// nullptr puts QMenu::exec back.
void SetMenuRunner(MenuRunner runner);

// ---------------------------------------------------------------- drag and drop

// Runs the drag until it ends, anywhere; returns what the target did.
Qt::DropAction RunDrag(QDrag& drag);
using DragRunner = std::function<Qt::DropAction(QDrag& drag)>;
// nullptr puts QDrag::exec back.
void SetDragRunner(DragRunner runner);

// ---------------------------------------------------------------- text areas

// Puts the text into the area unless the area shows just that text already,
// as this function last put it there: a redraw with the same text lays
// nothing out again and keeps the area's scroll position.
void ShowPlainText(QPlainTextEdit* area, const QString& text);

// ---------------------------------------------------------------- trace

// One line to the trace window while Data::DebugInfo is on.
void Trace(const QString& text);
// "True" or "False", the way trace lines write Booleans.
QString TraceBool(bool value);

}  // namespace Controls

// Unchecks every button of the group (a segmented selector).
void ClearSegmentSelection(QButtonGroup* segments);
