// Reading a custom rule's text as the server will read it, before it runs.

#include "reports/analysis/RuleText.h"

#include <QSet>

#include <optional>
#include <vector>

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

QString RuleFunctionRefusalText()
{
    return QStringLiteral("A rule may not read the server's files or use named locks (LOAD_FILE, GET_LOCK and the like), "
                          "nor call a function written in back quotes or with a database name.");
}

QString RuleDatabaseRefusalText(const QString& database)
{
    return QStringLiteral("A rule may read only the camp's own database, not %1.").arg(database);
}

namespace {

// What the server reads a rule's text as, comments and blanks left out.
struct RuleToken {
    enum Kind { Word, QuotedName, Text, Mark } Type = Mark;
    QString Value;  // a word as written, a name without its quotes, a mark's character
};

// The tokens of the text; nothing when it holds what is refused whatever its
// tokens (an unterminated quote or comment, an executable comment or hint, a
// NUL, a token after the ";").
std::optional<std::vector<RuleToken>> RuleTokens(const QString& sql)
{
    std::vector<RuleToken> tokens;
    const qsizetype n = sql.size();
    bool ended = false;  // a ";" has been read
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isNull()) return std::nullopt;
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
                return std::nullopt;
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0) return std::nullopt;
            i = close + 2;
            continue;
        }
        // A token the server runs.
        if (ended) return std::nullopt;
        if (c == QLatin1Char(';')) {
            ended = true;
            ++i;
            continue;
        }
        if (IsRuleWordChar(c)) {
            qsizetype end = i;
            while (end < n && IsRuleWordChar(sql.at(end))) ++end;
            tokens.push_back({RuleToken::Word, sql.mid(i, end - i)});
            i = end;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const qsizetype end = EndOfRuleQuote(sql, i);
            if (end < 0) return std::nullopt;
            if (c == QLatin1Char('`')) {
                QString name = sql.mid(i + 1, end - i - 2);
                name.replace(QStringLiteral("``"), QStringLiteral("`"));
                tokens.push_back({RuleToken::QuotedName, name});
            } else {
                tokens.push_back({RuleToken::Text, QString()});
            }
            i = end;
            continue;
        }
        tokens.push_back({RuleToken::Mark, QString(c)});
        ++i;
    }
    return tokens;
}

bool IsMark(const std::vector<RuleToken>& tokens, size_t at, char mark)
{
    return at < tokens.size() && tokens[at].Type == RuleToken::Mark && tokens[at].Value == QLatin1Char(mark);
}

// A word or a quoted name that can name a database, table or column (a word
// that begins with a digit is a number).
bool IsName(const std::vector<RuleToken>& tokens, size_t at)
{
    if (at >= tokens.size()) return false;
    const RuleToken& token = tokens[at];
    return token.Type == RuleToken::QuotedName ||
           (token.Type == RuleToken::Word && !token.Value.isEmpty() && !token.Value.at(0).isDigit());
}

// The server's functions that read its files or take, free or look at named
// locks: no grant keeps a rule from them.
bool IsRefusedFunctionName(const QString& name)
{
    static const QSet<QString> names{
        QStringLiteral("LOAD_FILE"),    QStringLiteral("GET_LOCK"),     QStringLiteral("RELEASE_LOCK"),
        QStringLiteral("IS_FREE_LOCK"), QStringLiteral("IS_USED_LOCK"), QStringLiteral("RELEASE_ALL_LOCKS"),
    };
    return names.contains(name.toUpper());
}

bool IsServerDatabase(const QString& name)
{
    for (const char* system : {"mysql", "information_schema", "performance_schema", "sys"})
        if (name.compare(QLatin1String(system), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString RuleTextRefusal(const QString& sql, const QString& database, const QStringList& otherDatabases)
{
    const std::optional<std::vector<RuleToken>> read = RuleTokens(sql);
    if (!read) return RuleRefusalText();
    const std::vector<RuleToken>& tokens = *read;
    size_t first = 0;
    while (IsMark(tokens, first, '(')) ++first;
    if (first >= tokens.size() || tokens[first].Type != RuleToken::Word ||
        (tokens[first].Value.toUpper() != QStringLiteral("SELECT") && tokens[first].Value.toUpper() != QStringLiteral("WITH")))
        return RuleRefusalText();
    for (size_t i = first + 1; i < tokens.size(); ++i) {
        const RuleToken& token = tokens[i];
        if (token.Type == RuleToken::Word &&
            (IsBannedRuleWord(token.Value) ||
             (token.Value.toUpper() == QStringLiteral("VALUE") && tokens[i - 1].Type == RuleToken::Word &&
              tokens[i - 1].Value.toUpper() == QStringLiteral("NEXT"))))
            return RuleRefusalText();
    }
    for (size_t i = first + 1; i < tokens.size(); ++i) {
        const RuleToken& token = tokens[i];
        if ((token.Type == RuleToken::Word || token.Type == RuleToken::QuotedName) && IsRefusedFunctionName(token.Value))
            return RuleFunctionRefusalText();
        if (token.Type == RuleToken::QuotedName && IsMark(tokens, i + 1, '(')) return RuleFunctionRefusalText();
        if (!IsName(tokens, i) || (i > 0 && IsMark(tokens, i - 1, '.')) || !IsMark(tokens, i + 1, '.')) continue;
        // The first part of a qualified name: a.b or a.b.c.
        const bool threeParts = IsMark(tokens, i + 3, '.') && IsName(tokens, i + 4);
        const size_t last = threeParts ? i + 4 : i + 2;
        if (IsName(tokens, i + 2) && IsMark(tokens, last + 1, '(')) return RuleFunctionRefusalText();
        const QString qualifier = token.Value;
        const bool camp = !database.isEmpty() && qualifier.compare(database, Qt::CaseInsensitive) == 0;
        if (!camp && (threeParts || IsServerDatabase(qualifier) ||
                      otherDatabases.contains(qualifier, Qt::CaseInsensitive)))
            return RuleDatabaseRefusalText(qualifier);
    }
    return QString();
}

bool IsReadOnlyRuleText(const QString& sql) { return RuleTextRefusal(sql).isEmpty(); }

QString RuleTextForDays(const QString& sql, qint64 dayBegin, qint64 dayEnd)
{
    QString text = sql;
    text.replace(QStringLiteral("%DAYBEGIN%"), QString::number(dayBegin), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%DAYEND%"), QString::number(dayEnd), Qt::CaseInsensitive);
    return text;
}

}  // namespace Reports
