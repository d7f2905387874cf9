// A text file's page: prints at their columns, on the lines of the cursor.

#include "orvo/Engine.h"

#include <algorithm>

namespace orvo::engine {

QStringList LinesOf(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return {text};
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

namespace {

bool Blank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Whether the line holds only blanks (or nothing) from column begin up to
// column end.
bool BlankFrom(const QString& line, qint64 begin, qint64 end)
{
    for (qint64 i = std::max<qint64>(0, begin); i < std::min<qint64>(end, line.size()); ++i)
        if (line.at(i) != QLatin1Char(' ')) return false;
    return true;
}

// The length of the line without the blanks at its end.
qint64 Held(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' ')) --end;
    return end;
}

}  // namespace

qint64 TextPage::Place(qint64 row, qint64 column, const QString& line, bool goesOn)
{
    QString& held = lines_[row];
    column = std::max<qint64>(0, column);
    const qint64 length = line.size();
    // Blanks stand where the line holds blanks or nothing; they never go on
    // from a print, and over a text they write nothing.
    const bool blanks = !line.isEmpty() && Blank(line);
    if (blanks && !BlankFrom(held, column, column + length)) return -1;
    qint64 at = goesOn && !blanks ? std::max(last_.Written, column) : column;
    // Where the text would meet another (or, not going on, stand right after
    // one), it goes after all the line holds, a blank between.
    if (!blanks && !BlankFrom(held, goesOn ? at : at - 1, at + length + 1)) at = Held(held) + 1;
    if (line.isEmpty()) return at;
    if (held.size() < at) held += QString(at - held.size(), QLatin1Char(' '));
    held.replace(at, std::min<qint64>(length, held.size() - at), line);
    return at;
}

void TextPage::Reached(qint64 row, qint64 lowest)
{
    if (row != reachRow_) {
        reachRow_ = row;
        reach_ = row;
    }
    reach_ = std::max(reach_, lowest);
}

qint64 TextPage::Print(qint64 x, qint64 y, const QString& text)
{
    const QStringList lines = LinesOf(text);
    const bool goesOn = last_.Valid && last_.Row == y && last_.Cursor == x;
    const qint64 at = Place(y, x, lines.first(), goesOn);
    qint64 width = lines.first().size();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Place(y + i, at < 0 ? x : at, lines[i], false);
        width = std::max<qint64>(width, lines[i].size());
    }
    Reached(y, y + lines.size() - 1);
    if (at < 0)
        last_.Valid = false;
    else
        last_ = {true, y, x + width, at + lines.first().size()};
    return width;
}

qint64 TextPage::PrintAligned(qint64 y, const QString& text, const std::function<qint64(qint64 length)>& column)
{
    const QStringList lines = LinesOf(text);
    qint64 end = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint64 at = Place(y + i, column(lines[i].size()), lines[i], false);
        if (i == 0) end = std::max<qint64>(0, at) + lines[i].size();
    }
    Reached(y, y + lines.size() - 1);
    last_ = {true, y, end, end};
    return end;
}

qint64 TextPage::NewLine(qint64 y, qint64 count)
{
    const qint64 lines = count == 0 ? 1 : count;
    last_.Valid = false;
    if (lines < 0) {
        arrived_.reset();
        return std::max<qint64>(0, y + lines);
    }
    const qint64 from = reachRow_ == y ? std::max(y, reach_) : y;
    // The line a new line arrived at is one, empty or not, when the next new
    // line leaves it.
    if (arrived_ == from) lines_[from];
    for (qint64 row = from + 1; row < from + lines; ++row) lines_[row];
    reachRow_ = reach_ = from + lines;
    arrived_ = from + lines;
    return from + lines;
}

QString TextPage::Take()
{
    // The line the last new line arrived at ends the page when nothing was
    // written below it.
    if (arrived_ && (lines_.empty() || lines_.rbegin()->first < *arrived_)) lines_[*arrived_];
    QString text;
    bool first = true;
    for (const auto& [row, line] : lines_) {
        if (!first) text += LineEnd();
        text += line;
        first = false;
    }
    *this = TextPage();
    return text;
}

}  // namespace orvo::engine
