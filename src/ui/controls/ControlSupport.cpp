/*
 * Picks, at each call, between a replacement installed at run time and the built-in way of finding
 * a picture, showing a menu or running a drag. Each of the three replacements lives in a
 * function-local static that starts empty, and its setter overwrites it for the whole program.
 * What belongs to one object stays on that object as a dynamic property: the tag of a menu item,
 * and the text and revision last put into a text area. So no table here needs clearing when such
 * an object is deleted.
 */
#include "ui/controls/ControlSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "data/Data.h"
#include "data/Debug.h"

#include <QAction>
#include <QDrag>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QTextDocument>

namespace Controls {

namespace {

const char* const kTagProperty = "brellwickMenuTag";

QPixmap ResourcePicture(const QString& name)
{
    static QHash<QString, QPixmap> found;
    const auto it = found.constFind(name);
    if (it != found.constEnd()) return *it;
    for (const QString& path : {QStringLiteral(":/pictures/%1.png"), QStringLiteral(":/%1.png")}) {
        const QString file = path.arg(name);
        if (!QFile::exists(file)) continue;
        QPixmap picture(file);
        // A file that exists but does not decode is passed over, so the second path still gets its
        // turn.
        if (picture.isNull()) continue;
        found.insert(name, picture);
        return picture;
    }
    // Not kept: a later call looks again.
    return {};
}

PictureSource& CurrentPictureSource()
{
    static PictureSource source;
    return source;
}

MenuRunner& CurrentMenuRunner()
{
    static MenuRunner runner;
    return runner;
}

DragRunner& CurrentDragRunner()
{
    static DragRunner runner;
    return runner;
}

}  // namespace

QPixmap Picture(const QString& name)
{
    if (CurrentPictureSource()) return CurrentPictureSource()(name);
    return ResourcePicture(name);
}

void SetPictureSource(PictureSource source) { CurrentPictureSource() = std::move(source); }

QAction* AddMenuItem(QMenu& menu, const QString& text, const QString& picture, const QString& tag)
{
    QAction* item = menu.addAction(text);
    const QPixmap icon = Picture(picture);
    if (!icon.isNull()) item->setIcon(QIcon(icon));
    item->setProperty(kTagProperty, tag);
    return item;
}

QString MenuTag(const QAction* item)
{
    if (!item) return {};
    return item->property(kTagProperty).toString();
}

QAction* PopupMenu(QMenu& menu, const QPoint& globalPos)
{
    if (CurrentMenuRunner()) return CurrentMenuRunner()(menu, globalPos);
    return menu.exec(globalPos);
}

void SetMenuRunner(MenuRunner runner) { CurrentMenuRunner() = std::move(runner); }

Qt::DropAction RunDrag(QDrag& drag)
{
    if (CurrentDragRunner()) return CurrentDragRunner()(drag);
    return drag.exec(Qt::MoveAction);
}

void SetDragRunner(DragRunner runner) { CurrentDragRunner() = std::move(runner); }

void ShowPlainText(QPlainTextEdit* area, const QString& text)
{
    // What this function put there, and the document's revision just after.
    static const char kShown[] = "shownPlainText";
    static const char kRevision[] = "shownPlainTextRevision";
    // On the first call the property is invalid, so even an empty text is set. Later the text
    // alone is not enough: typing moves the document's revision, and then the same text is put in
    // again.
    const QVariant shown = area->property(kShown);
    if (shown.isValid() && shown.toString() == text &&
        area->property(kRevision).toInt() == area->document()->revision())
        return;
    area->setPlainText(text);
    area->setProperty(kShown, text);
    // Read after setPlainText, which moves the revision itself; a number taken before it would
    // never match on the next call.
    area->setProperty(kRevision, area->document()->revision());
}

void Trace(const QString& text)
{
    if (Data::DebugInfo) Debug::Print(text);
}

QString TraceBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace Controls

void ClearSegmentSelection(QButtonGroup* segments)
{
    if (!segments) return;
    // An exclusive group does not let its last checked button go.
    const bool exclusive = segments->exclusive();
    segments->setExclusive(false);
    for (QAbstractButton* button : segments->buttons()) button->setChecked(false);
    // Goes back last: made exclusive before the loop, the group would keep its checked button.
    segments->setExclusive(exclusive);
}
