#include "ui/widgets/EditableLists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace Lists {

namespace {

// Scrolls the box back to the text's start when the focus leaves the list for
// another control; a popup opening or another window becoming active leaves
// the text as the user left it. The box's focus events reach the list, which
// hands them on to its line edit, so the filter sits on the list.
class StartOnLeaving : public QObject {
public:
    explicit StartOnLeaving(QLineEdit* line) : QObject(line), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) line_->home(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* line_;
};

// A completer's popup lists the rows for the user's typing and puts the one
// highlighted into the line: the typing goes on where the text ends.
bool CompletionPopupShown(QLineEdit* line)
{
    const QCompleter* completer = line->completer();
    return completer && completer->completionMode() != QCompleter::InlineCompletion && completer->popup() &&
           completer->popup()->isVisible();
}

}  // namespace

void MakeEditable(QComboBox* list)
{
    list->setEditable(true);
    QLineEdit* line = list->lineEdit();
    // A text given to the line (loading a record, a pick from the popup or
    // with the arrow keys, even while the signals of the list are blocked)
    // leaves it unmodified; the user's typing leaves it modified. An inline
    // completion sets its cursor after the text is given.
    QObject::connect(line, &QLineEdit::textChanged, line, [line] {
        if (!line->isModified() && !CompletionPopupShown(line)) line->home(false);
    });
    // The filter goes with the line edit, should the list stop being editable.
    list->installEventFilter(new StartOnLeaving(line));
}

}  // namespace Lists
