/*
 * Selects list rows while the user types in a field and completes the text after a pause.
 * TextChange matches the rows, selects them and arms the timer; PreType writes the completion from
 * the selected rows. InputLength, the length last seen, tells typing from deleting, and Freeze
 * keeps the text set by PreType from being taken for typing. Return is caught by the event filter
 * and confirms.
 */
#include "setup/TypeAhead.h"

#include "data/Data.h"
#include "setup/TypeAheadText.h"

#include <QApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

std::function<void()>& Beeper()
{
    static std::function<void()> beeper;
    return beeper;
}

void Beep()
{
    if (Beeper())
        Beeper()();
    else
        QApplication::beep();
}

}  // namespace

void SelectListRows(QListWidget* list, const QList<bool>& selected)
{
    QItemSelection selection;
    // Stops at the shorter of the two, so a flag list that is too short leaves the remaining rows
    // unselected.
    for (int row = 0; row < list->count() && row < selected.size(); ++row) {
        if (!selected[row]) continue;
        const QModelIndex index = list->model()->index(row, 0);
        selection.select(index, index);
    }
    // The rows are gathered first and selected in one call, which replaces the old selection in a
    // single change.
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

void TypeAheadSearch::SetBeeper(std::function<void()> beeper) { Beeper() = std::move(beeper); }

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
    if (Freeze) return;
    const QString text = field_->text();
    const QString key = settings_.TrimKey ? text.trimmed() : text;
    // With TrimKey on, a field of blanks has an empty key but not an empty text: the selection and
    // InputLength both stay.
    if (key.isEmpty()) {
        // An emptied field starts afresh: the first character typed matches.
        if (text.isEmpty()) InputLength = 0;
        return;
    }
    // With InputLength 4, a text cut to 3 characters only stores 3. Matching again here would let
    // the completion put back what was just deleted.
    if (text.length() < InputLength) {
        // A deletion: the selection stays, and a completion armed before it is off.
        InputLength = text.length();
        timer_->stop();
        return;
    }
    const QList<bool> matched = TypeAhead::MatchRows(ListRowTexts(list_, false), key);
    SelectListRows(list_, matched);
    const int first = int(matched.indexOf(true));
    if (first < 0)
        Beep();
    else
        SetTimer();
    // Recorded without a match too, so that taking back the wrong character counts as a deletion.
    InputLength = text.length();
    if (first >= 0) list_->scrollToItem(list_->item(first), QAbstractItemView::PositionAtTop);
}

bool TypeAheadSearch::KeyDown(int key)
{
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. The latter confirms
    // only when TakesEnter is set.
    const bool confirms = key == Qt::Key_Return || (settings_.TakesEnter && key == Qt::Key_Enter);
    if (!confirms || !ok_->isEnabled()) return false;
    confirm_();
    return true;
}

void TypeAheadSearch::PreType()
{
    Freeze = true;
    const QString completed = TypeAhead::CompleteText(field_->text(), ListRowTexts(list_, true));
    if (completed != field_->text()) field_->setText(completed);
    field_->setCursorPosition(int(completed.length()));
    field_->deselect();
    // Stores the completed length: after a completion to 7 characters, one Backspace gives 6 and
    // TextChange sees a deletion.
    InputLength = completed.length();
    Freeze = false;
}

void TypeAheadSearch::SetTimer()
{
    timer_->setSingleShot(true);
    timer_->setInterval(static_cast<int>(qMax<qint64>(0, Data::SearchTimerPeriod)));
    timer_->start();  // typing again starts the pause afresh
}

bool TypeAheadSearch::eventFilter(QObject* watched, QEvent* event)
{
    // A true result swallows the key press, so the field does not get a Return that has confirmed.
    if (watched == field_ && event->type() == QEvent::KeyPress)
        return KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}
