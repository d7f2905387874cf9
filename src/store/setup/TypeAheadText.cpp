/*
 * Matches a search text against the texts of a list's rows and completes it from the rows that
 * matched. Search turns one edit of the field into a step, the new row states and a length, which
 * comes back as nameLength on the next edit; Complete then works from the texts of the selected
 * rows. The installed beeper is the only state kept between calls.
 */
#include "setup/TypeAheadText.h"

namespace TypeAhead {

namespace {

std::function<void()>& Beeper()
{
    static std::function<void()> beeper;
    return beeper;
}

}  // namespace

QList<bool> MatchRows(const QStringList& texts, const QString& key)
{
    QList<bool> matched;
    matched.reserve(texts.size());
    const QString upper = key.toUpper();
    for (const QString& text : texts)
        matched << (!upper.isEmpty() && text.left(upper.length()).toUpper() == upper);
    return matched;
}

SearchResult Search(const QString& text, qsizetype nameLength, bool frozen, const QStringList& rows,
                    KeyBlanks blanks)
{
    SearchResult result;
    // An emptied field starts afresh, also when the program emptied it.
    result.NameLength = text.isEmpty() ? 0 : nameLength;
    if (frozen) return result;
    const QString key = blanks == KeyBlanks::Trimmed ? text.trimmed() : text;
    if (key.isEmpty()) return result;
    // With 5 remembered, a 4-character text is a deletion and 4 is remembered. Both lengths count
    // the untrimmed text, even when the key is trimmed.
    if (text.length() < result.NameLength) {
        result.Step = SearchStep::Deleting;
        result.NameLength = text.length();
        return result;
    }
    result.Step = SearchStep::Searched;
    result.Selected = MatchRows(rows, key);
    result.First = int(result.Selected.indexOf(true));
    if (result.First < 0) Beep();
    result.NameLength = text.length();
    return result;
}

Completion Complete(const QString& typed, const QStringList& selectedTexts)
{
    if (selectedTexts.size() == 1) return {selectedTexts.first(), true};
    Completion completion{typed, false};
    // Typed "an" with rows "Anna" and "Anne": position 2 appends "n", position 3 finds "a" against
    // "e" and stops, giving "ann".
    for (qsizetype p = typed.length(); p < kCompletionLimit; ++p) {
        QString candidate;
        for (const QString& row : selectedTexts) {
            const QString here = row.mid(p, 1);  // empty past the row's end
            if (candidate.isEmpty())
                candidate = here;  // rows before the first with a character are passed over
            else if (here.compare(candidate, Qt::CaseInsensitive) != 0)
                return completion;
        }
        completion.Text += candidate;
        completion.Written = true;
    }
    return completion;
}

void SetBeeper(std::function<void()> beeper) { Beeper() = std::move(beeper); }

void Beep()
{
    if (Beeper()) Beeper()();
}

}  // namespace TypeAhead
