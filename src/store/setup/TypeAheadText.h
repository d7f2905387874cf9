#pragma once
// The text side of the choosers' type-ahead: which rows a typed text matches,
// and how far the text completes from the rows it selected. No widgets here;
// the window's helper (ui setup/TypeAhead) applies the answers to its list.

#include <QList>
#include <QString>
#include <QStringList>

namespace TypeAhead {

// Completion never makes the typed text longer than this.
constexpr qsizetype kCompletionLimit = 50;

// Whether each row's shown text begins with the key, letter case ignored
// (a row shorter than the key never matches). An empty key matches nothing.
QList<bool> MatchRows(const QStringList& texts, const QString& key);

// The typed text completed from the texts of the selected rows, in list order:
// with exactly one row, that row's whole text (in its own letter case);
// otherwise the typed text extended, one position at a time while it is
// shorter than kCompletionLimit, by the character every selected row has there
// (letter case ignored; the first such row's character is taken). Completion
// stops at the first position where two rows differ or a row's text ends, so
// it never goes past the shortest selected row.
QString CompleteText(const QString& typed, const QStringList& selectedTexts);

}  // namespace TypeAhead
