// Reading a custom rule's text as the server will read it, before it runs.

#include "reports/analysis/RuleText.h"

#include <QSet>

namespace Reports {

namespace {

// Words that make a SELECT write, lock or leave something behind.
const QSet<QString>& RuleTextBannedWords()
{
    static const QSet<QString> words{
        QStringLiteral("INTO"),         QStringLiteral("INSERT"),       QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),       QStringLiteral("LOCK"),         QStringLiteral("SHARE"),
        QStringLiteral("GET_LOCK"),     QStringLiteral("RELEASE_LOCK"), QStringLiteral("RELEASE_ALL_LOCKS"),
        QStringLiteral("NEXTVAL"),      QStringLiteral("SETVAL"),
    };
    return words;
}

bool IsRuleWordChar(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// What the server skips between tokens, and what lets "--" open a comment
// (other characters beyond ASCII belong to names, as the server reads them).
bool IsRuleBlankOrControl(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; }

// The word and, for a word that starts with digits, what follows them (the
// server may read "1INTO" as a number and a word).
bool IsBannedRuleWord(const QString& word)
{
    const QString upper = word.toUpper();
    if (RuleTextBannedWords().contains(upper)) return true;
    qsizetype digits = 0;
    while (digits < upper.size() && upper.at(digits).isDigit()) ++digits;
    return digits > 0 && RuleTextBannedWords().contains(upper.mid(digits));
}

// The index just past the closing quote of the text quoted at start, or -1
// when it is never closed. Backslash escapes count in '...' and "...", not in
// `...`; a doubled quote stands for itself in all three.
qsizetype EndOfRuleQuote(const QString& sql, qsizetype start)
{
    const QChar quote = sql.at(start);
    const bool backslash = quote != QLatin1Char('`');
    for (qsizetype i = start + 1; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (backslash && c == QLatin1Char('\\')) {
            ++i;
        } else if (c == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return -1;
}

}  // namespace

QString RuleRefusalText()
{
    return QStringLiteral("A rule must be a single SELECT statement; it cannot change or lock data.");
}

bool IsReadOnlyRuleText(const QString& sql)
{
    const qsizetype n = sql.size();
    bool started = false;         // SELECT or WITH has been read
    bool ended = false;           // a ";" has been read
    bool lastWasNext = false;     // the token before was the word NEXT
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isNull()) return false;
        if (IsRuleBlankOrControl(c)) {
            ++i;
            continue;
        }
        const bool dashComment =
            c == QLatin1Char('-') && next == QLatin1Char('-') && (i + 2 >= n || IsRuleBlankOrControl(sql.at(i + 2)));
        if (c == QLatin1Char('#') || dashComment) {
            const qsizetype lineEnd = sql.indexOf(QLatin1Char('\n'), i);
            i = lineEnd < 0 ? n : lineEnd + 1;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // "/*!" and "/*M!" are run by the server; "/*+" holds optimizer
            // hints, which on MySQL can lift the time limit.
            const QString opening = sql.mid(i + 2, 2).toUpper();
            if (opening.startsWith(QLatin1Char('!')) || opening.startsWith(QLatin1Char('+')) ||
                opening == QStringLiteral("M!"))
                return false;
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0) return false;
            i = close + 2;
            continue;
        }
        // A token the server runs.
        if (ended) return false;
        if (c == QLatin1Char(';')) {
            if (!started) return false;
            ended = true;
            ++i;
            continue;
        }
        if (IsRuleWordChar(c)) {
            qsizetype end = i;
            while (end < n && IsRuleWordChar(sql.at(end))) ++end;
            const QString word = sql.mid(i, end - i).toUpper();
            if (!started) {
                if (word != QStringLiteral("SELECT") && word != QStringLiteral("WITH")) return false;
                started = true;
            } else if (IsBannedRuleWord(word) || (lastWasNext && word == QStringLiteral("VALUE"))) {
                return false;
            }
            lastWasNext = word == QStringLiteral("NEXT");
            i = end;
            continue;
        }
        lastWasNext = false;
        if (!started) {
            if (c != QLatin1Char('(')) return false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = EndOfRuleQuote(sql, i);
            if (i < 0) return false;
            continue;
        }
        ++i;
    }
    return started;
}

QString RuleTextForDays(const QString& sql, qint64 dayBegin, qint64 dayEnd)
{
    QString text = sql;
    text.replace(QStringLiteral("%DAYBEGIN%"), QString::number(dayBegin), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%DAYEND%"), QString::number(dayEnd), Qt::CaseInsensitive);
    return text;
}

}  // namespace Reports
