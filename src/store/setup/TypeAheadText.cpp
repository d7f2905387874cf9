#include "setup/TypeAheadText.h"

namespace TypeAhead {

QList<bool> MatchRows(const QStringList& texts, const QString& key)
{
    QList<bool> matched;
    matched.reserve(texts.size());
    const QString upper = key.toUpper();
    for (const QString& text : texts)
        matched << (!upper.isEmpty() && text.left(upper.length()).toUpper() == upper);
    return matched;
}

QString CompleteText(const QString& typed, const QStringList& selectedTexts)
{
    if (selectedTexts.size() == 1) return selectedTexts.first();
    QString text = typed;
    for (qsizetype p = text.length(); p < kCompletionLimit; ++p) {
        QString shared;
        for (const QString& row : selectedTexts) {
            if (p >= row.length()) return text;  // the typed text already holds this row whole
            const QString here = row.mid(p, 1);
            if (shared.isEmpty())
                shared = here;
            else if (here.compare(shared, Qt::CaseInsensitive) != 0)
                return text;
        }
        if (shared.isEmpty()) return text;
        text += shared;
    }
    return text;
}

}  // namespace TypeAhead
