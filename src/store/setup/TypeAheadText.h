#pragma once
// The type-ahead of every list that takes typed names (the person picker and
// the record choosers): which rows a change of the search field selects, and
// how far the field completes from the rows it selected. No widgets here; the
// windows apply the answers to their lists and fields.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace TypeAhead {

// Completion never makes the typed text longer than this.
constexpr qsizetype kCompletionLimit = 50;

// Whether blanks at either end of the field belong to the key.
enum class KeyBlanks { Kept, Trimmed };

// Whether each row's shown text begins with the key, letter case ignored
// (a row shorter than the key never matches). An empty key matches nothing.
QList<bool> MatchRows(const QStringList& texts, const QString& key);

// ---- one change of the search field

enum class SearchStep {
    Ignored,   // frozen, or a key of blanks alone: selection and length stay
    Deleting,  // the text got shorter than the remembered length: only the length follows
    Searched,  // every row was matched; Selected says which
};

struct SearchResult {
    SearchStep Step = SearchStep::Ignored;
    QList<bool> Selected;  // Searched: the new state of every row, in list order
    int First = -1;        // Searched: the first selected row, -1 when none (the beep has sounded)
    qsizetype NameLength = 0;  // the length to remember from now on
};

// One pass of the search field's change handler. text is the field's whole
// text, nameLength the length the last pass or completion left, frozen whether
// the program itself is writing into the field. An empty field forgets the
// length (even when frozen), so the first character typed afterwards matches;
// a text shorter than the remembered length is a deletion and searches
// nothing; otherwise every row is matched against the key in upper case, and
// no matching row sounds the beep.
SearchResult Search(const QString& text, qsizetype nameLength, bool frozen, const QStringList& rows,
                    KeyBlanks blanks);

// ---- completion after a pause in typing

struct Completion {
    QString Text;          // the field's text afterwards
    bool Written = false;  // the field was written: caret to its end, the length is Text's
};

// The typed text completed from the texts of the selected rows, in list order.
// With exactly one row, that row's whole text in its own letter case.
// Otherwise, at each position from the typed text's end while the text is
// shorter than kCompletionLimit: rows whose text has ended before it are passed
// over until one has a character there; every later row must have the same
// character (letter case ignored), else completion stops, leaving the text as
// the previous position left it. The character is appended in the case of the
// row that gave it; when no row has one, nothing is appended but the position
// still counts as written.
Completion Complete(const QString& typed, const QStringList& selectedTexts);

// ---- the sound of a change that matches no row

// Installs what the beep does; the program installs the system beep, tests a
// counter. nullptr: no sound.
void SetBeeper(std::function<void()> beeper);
// Sounds the installed beep (nothing when none is installed).
void Beep();

}  // namespace TypeAhead
