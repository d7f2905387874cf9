/*
 * Selects list rows as text is typed into a field and later completes the field from them.
 * TextChange hands the text and the row texts to TypeAhead::Search, selects the rows it returns
 * and starts the timer on a match; PreType writes the completion. Neither is connected to a signal
 * here, so the window's handlers have to call them. Freeze and InputLength carry state between the
 * two, while the event filter passes key presses in the field to KeyDown.
 */
#include "ui/widgets/TypeAhead.h"

#include "data/Data.h"
#include "setup/TypeAheadText.h"

#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

void SelectListRows(QListWidget* list, const QList<bool>& selected)
{
    QItemSelection selection;
    // Rows past the end of the flags end up unselected, and flags past the last row are ignored.
    for (int row = 0; row < list->count() && row < selected.size(); ++row) {
        if (!selected[row]) continue;
        const QModelIndex index = list->model()->index(row, 0);
        selection.select(index, index);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QStringList ListRowTexts(const QListWidget* list, bool selectedOnly)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (!selectedOnly || item->isSelected()) texts << item->text();
    }
    return texts;
}

int SelectedRowCount(const QListWidget* list) { return int(list->selectionModel()->selectedRows().size()); }

// The field owns the search; list, timer and button are plain pointers and must live as long as it
// is used.
TypeAheadSearch::TypeAheadSearch(QLineEdit* field, QListWidget* list, QTimer* timer, QPushButton* ok,
                                 std::function<void()> confirm, Settings settings)
    : QObject(field), field_(field), list_(list), timer_(timer), ok_(ok), confirm_(std::move(confirm)),
      settings_(settings)
{
    timer_->setSingleShot(true);
    field_->installEventFilter(this);
}

void TypeAheadSearch::TextChange()
{
    const TypeAhead::SearchResult pass =
        TypeAhead::Search(field_->text(), InputLength, Freeze, ListRowTexts(list_, false),
                          settings_.TrimKey ? TypeAhead::KeyBlanks::Trimmed : TypeAhead::KeyBlanks::Kept);
    // Stored before the switch, so an ignored or deleting pass also updates the length handed to
    // the next search.
    InputLength = pass.NameLength;
    switch (pass.Step) {
    case TypeAhead::SearchStep::Ignored:
        return;
    case TypeAhead::SearchStep::Deleting:
        timer_->stop();  // a completion armed before the deletion would undo it
        return;
    case TypeAhead::SearchStep::Searched:
        break;
    }
    SelectListRows(list_, pass.Selected);
    if (pass.First < 0) return;
    SetTimer();
    list_->scrollToItem(list_->item(pass.First), QAbstractItemView::PositionAtTop);
}

bool TypeAheadSearch::KeyDown(int key)
{
    const bool confirms = key == Qt::Key_Return || (settings_.TakesEnter && key == Qt::Key_Enter);
    // With OK disabled the key press is not consumed and goes on to the field.
    if (!confirms || !ok_->isEnabled()) return false;
    confirm_();
    return true;
}

void TypeAheadSearch::PreType()
{
    const TypeAhead::Completion completion = TypeAhead::Complete(field_->text(), ListRowTexts(list_, true));
    if (!completion.Written) return;
    Freeze = true;
    if (completion.Text != field_->text()) field_->setText(completion.Text);
    field_->setCursorPosition(int(completion.Text.length()));
    field_->deselect();
    // Set after setText, since a TextChange called for the new text stores a length of its own.
    InputLength = completion.Text.length();
    Freeze = false;
}

void TypeAheadSearch::SetTimer()
{
    timer_->setSingleShot(true);
    // A negative period counts as 0, which fires once control is back in the event loop.
    timer_->setInterval(static_cast<int>(qMax<qint64>(0, Data::SearchTimerPeriod)));
    timer_->start();  // typing again starts the pause afresh
}

bool TypeAheadSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress)
        return KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}
