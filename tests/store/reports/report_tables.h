#pragma once
// Reading a report's table back from its files: a CSV file's records (a
// quoted field may hold line ends and doubled quotes), and where a text
// file's cells stand (a cell's lines one under the other at one column).

#include <QString>
#include <QStringList>

#include <vector>

namespace ReportTables {

// The records of a CSV text, each its fields unquoted.
inline std::vector<QStringList> ParseCsv(const QString& text)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false, any = false;
    const auto endField = [&] {
        fields << field;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        records.push_back(fields);
        fields.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        any = true;
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    if (any || !field.isEmpty() || !fields.isEmpty()) endRecord();
    return records;
}

// Where the word `word` starts in the line, from `from` on: at the line's
// start or after a blank, whole there or, broken within a column, its first
// three characters or more up to a blank or the line's end; -1 when none
// does.
inline qsizetype WordAt(const QString& line, const QString& word, qsizetype from)
{
    if (word.isEmpty()) return -1;
    const QString lead = word.left(3);
    for (qsizetype at = line.indexOf(lead, from); at >= 0; at = line.indexOf(lead, at + 1)) {
        if (at > 0 && !line.at(at - 1).isSpace()) continue;
        qsizetype end = at;
        while (end < line.size() && !line.at(end).isSpace()) ++end;
        const QString token = line.mid(at, end - at);
        if (token == word || (token.size() < word.size() && word.startsWith(token))) return at;
    }
    return -1;
}

// How many characters two texts share from their starts.
inline qsizetype Common(const QString& a, const QString& b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a.at(n) == b.at(n)) ++n;
    return n;
}

inline QStringList TextLines(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plain.split(QLatin1Char('\n'));
}

// The column where a cell of these lines stands in the text: its first line
// at that column on some line of the text (the first such, from line `from`
// on) and each further line at the same column on the lines under it; -1
// when there is none. Lines are compared with their blanks at the start (a
// text indented in its cell) but not at the end; a blank line of the cell
// has nothing at its column. `row` receives the text's line of the cell's
// first line.
inline qsizetype StackedAt(const QStringList& lines, const QStringList& cell, qsizetype from = 0,
                           qsizetype* row = nullptr)
{
    const auto held = [](const QString& text) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace()) --end;
        return text.left(end);
    };
    if (cell.isEmpty() || cell.first().trimmed().isEmpty()) return -1;
    const QString first = cell.first().trimmed();
    const qsizetype lead = cell.first().indexOf(first);
    for (qsizetype i = from; i < lines.size(); ++i) {
        for (qsizetype found = lines[i].indexOf(first); found >= 0; found = lines[i].indexOf(first, found + 1)) {
            const qsizetype at = found - lead;
            if (at < 0) continue;
            bool under = true;
            for (qsizetype k = 1; k < cell.size() && under; ++k) {
                const QString part = held(cell[k]);
                const QString below = i + k < lines.size() ? lines[i + k] : QString();
                under = i + k < lines.size() &&
                        (part.trimmed().isEmpty() ? below.mid(at, 1).trimmed().isEmpty() : below.mid(at, part.size()) == part);
            }
            if (under) {
                if (row) *row = i;
                return at;
            }
        }
    }
    return -1;
}

}  // namespace ReportTables
