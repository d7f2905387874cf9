// A text file's page: prints at their columns, on the lines of the cursor.

#include "orvo/Engine.h"

#include <algorithm>
#include <limits>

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

qint64 Longest(const QStringList& lines)
{
    qint64 widest = 0;
    for (const QString& line : lines) widest = std::max<qint64>(widest, line.size());
    return widest;
}

// Writes a line of text at the column; where it would meet what the line
// holds (or stand right after it) it goes after all the line holds, a blank
// between. The column it starts at.
qint64 PlaceText(QString& held, qint64 column, const QString& line)
{
    qint64 at = std::max<qint64>(0, column);
    const qint64 length = line.size();
    if (!BlankFrom(held, at - 1, at + length + 1)) at = Held(held) + 1;
    if (line.isEmpty()) return at;
    if (held.size() < at) held += QString(at - held.size(), QLatin1Char(' '));
    held.replace(at, std::min<qint64>(length, held.size() - at), line);
    return at;
}

// Blanks stand only where the line holds blanks or nothing; over a text they
// write nothing.
void PlaceBlanks(QString& held, qint64 column, const QString& blanks)
{
    column = std::max<qint64>(0, column);
    if (!BlankFrom(held, column, column + blanks.size())) return;
    if (held.size() < column + blanks.size()) held += QString(column + blanks.size() - held.size(), QLatin1Char(' '));
}

}  // namespace

QStringList WrapToWidth(const QString& text, qint64 width)
{
    const QStringList given = LinesOf(text);
    if (width <= 0) return given;
    QStringList lines;
    for (QString line : given) {
        while (line.size() > width) {
            qsizetype cut = -1, resume = -1;
            for (qsizetype i = width; i > 0 && cut < 0; --i)
                if (line.at(i) == QLatin1Char(' ') && Held(line.left(i)) > 0) cut = i, resume = i + 1;
            for (qsizetype i = width - 1; i > 0 && cut < 0; --i)
                if (line.at(i) == QLatin1Char('-')) cut = resume = i + 1;
            if (cut < 0) cut = resume = width;
            lines << line.left(Held(line.left(cut)));
            line = line.mid(resume);
            qsizetype lead = 0;
            while (lead < line.size() && line.at(lead) == QLatin1Char(' ')) ++lead;
            line.remove(0, lead);
        }
        lines << line;
    }
    return lines;
}

qint64 TextPage::Room(const Text& text) const
{
    qint64 next = -1;
    const auto row = byRow_.find(text.Row);
    if (row != byRow_.end())
        for (const size_t i : row->second) {
            const Text& other = texts_[i];
            if (other.Blank || other.Follows) continue;
            const qint64 column = other.Aligned.isEmpty() ? other.Column : other.Aligned.first();
            if (column > text.Column && (next < 0 || column < next)) next = column;
        }
    if (next >= 0) return std::max<qint64>(1, next - text.Column - 1);
    return std::max<qint64>(0, TextColumns - text.Column);
}

QStringList TextPage::Lines(const Text& text) const
{
    if (text.Blank || !text.Aligned.isEmpty()) return LinesOf(text.Content);
    const qint64 room = Room(text);
    const qint64 width = text.Width > 0 && room > 0 ? std::min(text.Width, room) : std::max(text.Width, room);
    return WrapToWidth(text.Content, width);
}

qint64 TextPage::Reach(qint64 row) const
{
    qint64 lowest = row;
    const auto texts = byRow_.find(row);
    if (texts != byRow_.end())
        for (const size_t i : texts->second) lowest = std::max<qint64>(lowest, row + Lines(texts_[i]).size() - 1);
    return lowest;
}

qint64 TextPage::Print(qint64 x, qint64 y, const QString& text, qint64 width)
{
    x = std::max<qint64>(0, x);
    const bool goesOn = last_.Valid && last_.Row == y && last_.Cursor == x && last_.Text >= 0;
    if (text.isEmpty()) {
        // Nothing to write, but its line is written.
        marked_.insert(y);
        if (!goesOn) last_ = {true, y, x, -1};
        return 0;
    }
    const bool blank = Blank(text);
    // A piece that goes on from a text of one line is that text's end.
    if (goesOn && !blank) {
        Text& before = texts_[size_t(last_.Text)];
        if (!before.Content.contains(QLatin1Char('\n')) && !before.Content.contains(QLatin1Char('\r')) &&
            width <= 0) {
            before.Content += text;
            const qint64 end = before.Column + Longest(Lines(before));
            last_.Cursor = std::max(x, end);
            return last_.Cursor - x;
        }
    }
    Text placed;
    placed.Row = y;
    placed.Column = x;
    placed.Content = text;
    placed.Width = width;
    placed.Blank = blank;
    placed.Follows = goesOn && !blank;
    const size_t index = texts_.size();
    texts_.push_back(placed);
    byRow_[y].push_back(index);
    const qint64 advance = blank ? text.size() : Longest(Lines(texts_.back()));
    last_ = {true, y, x + advance, blank ? -1 : qint64(index)};
    return advance;
}

qint64 TextPage::PrintAligned(qint64 y, const QString& text, const std::function<qint64(qint64 length)>& column)
{
    const QStringList lines = LinesOf(text);
    Text placed;
    placed.Row = y;
    placed.Content = text;
    for (const QString& line : lines) placed.Aligned << std::max<qint64>(0, column(line.size()));
    placed.Column = placed.Aligned.first();
    texts_.push_back(placed);
    byRow_[y].push_back(texts_.size() - 1);
    const qint64 end = placed.Column + lines.first().size();
    last_ = {true, y, end, -1};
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
    const qint64 from = Reach(y);
    // The line a new line arrived at is one, empty or not, when the next new
    // line leaves it.
    if (arrived_ == from) marked_.insert(from);
    for (qint64 row = from + 1; row < from + lines; ++row) marked_.insert(row);
    arrived_ = from + lines;
    return from + lines;
}

bool TextPage::TabStaysOnLine(qint64 y, qint64 target) const
{
    const auto row = byRow_.find(y);
    if (row == byRow_.end()) return false;
    for (auto i = row->second.rbegin(); i != row->second.rend(); ++i) {
        const Text& text = texts_[*i];
        if (!text.Blank) return text.Aligned.isEmpty() && text.Column < target;
    }
    return false;
}

void TextPage::Widen()
{
    // The texts that start columns, by line and column; centred and
    // right-aligned texts keep their places and bound the line's room.
    struct Start {
        qint64 Column = 0, Length = 0;
        bool Aligned = false;
    };
    std::map<qint64, std::vector<Start>> rows;
    for (const Text& text : texts_) {
        if (text.Blank || text.Follows) continue;
        const qint64 length = Longest(text.Aligned.isEmpty() ? WrapToWidth(text.Content, text.Width) : LinesOf(text.Content));
        rows[text.Row].push_back({text.Column, length, !text.Aligned.isEmpty()});
    }
    // What each column needs: to start a blank after the text before it on
    // every line (needs), and, where a line ends with it, no further right
    // than the page's width leaves its text room (caps).
    std::map<qint64, std::vector<std::pair<qint64, qint64>>> needs;  // column: (column before, length)
    std::map<qint64, qint64> caps;
    const auto cap = [&caps](qint64 column, qint64 room) {
        const auto at = caps.find(column);
        caps[column] = at == caps.end() ? room : std::min(at->second, room);
    };
    for (auto& [row, starts] : rows) {
        std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.Column < b.Column; });
        for (size_t i = 0; i < starts.size(); ++i) {
            const Start& start = starts[i];
            if (start.Aligned) continue;
            if (i + 1 < starts.size() && starts[i + 1].Column > start.Column) {
                if (starts[i + 1].Aligned)
                    cap(start.Column, std::max<qint64>(0, starts[i + 1].Column - 1 - start.Column - start.Length));
                else
                    needs[starts[i + 1].Column].emplace_back(start.Column, start.Length);
            } else if (i + 1 == starts.size()) {
                cap(start.Column, std::max<qint64>(0, TextColumns - start.Column - start.Length));
            }
        }
    }
    std::set<qint64> columns;
    for (const auto& [row, starts] : rows)
        for (const Start& start : starts)
            if (!start.Aligned) columns.insert(start.Column);
    if (columns.empty()) return;
    // A column moves right no further than any column right of it may.
    std::map<qint64, qint64> limit;
    qint64 least = std::numeric_limits<qint64>::max();
    for (auto column = columns.rbegin(); column != columns.rend(); ++column) {
        if (const auto at = caps.find(*column); at != caps.end()) least = std::min(least, at->second);
        limit[*column] = least;
    }
    // Left to right: each column after the widest text before it, the columns
    // right of it moving with it.
    std::map<qint64, qint64> shift;
    qint64 moved = 0;
    for (const qint64 column : columns) {
        for (const auto& [before, length] : needs[column])
            moved = std::max(moved, before + shift[before] + length + 1 - column);
        moved = std::min(moved, limit[column]);
        shift[column] = moved;
    }
    if (moved == 0) return;
    for (Text& text : texts_) {
        if (!text.Aligned.isEmpty()) continue;
        auto at = shift.upper_bound(text.Column);
        if (at == shift.begin()) continue;
        text.Column += std::prev(at)->second;
    }
    byRow_.clear();
    for (size_t i = 0; i < texts_.size(); ++i) byRow_[texts_[i].Row].push_back(i);
}

QString TextPage::Take()
{
    Widen();
    std::map<qint64, QString> lines;
    for (const qint64 row : marked_) lines[row];
    for (const Text& text : texts_) {
        if (text.Blank) {
            PlaceBlanks(lines[text.Row], text.Column, text.Content);
            continue;
        }
        const QStringList parts = Lines(text);
        const qint64 at = PlaceText(lines[text.Row], text.Column, parts.first());
        for (qsizetype i = 1; i < parts.size(); ++i)
            PlaceText(lines[text.Row + i], text.Aligned.isEmpty() ? at : text.Aligned.value(i), parts[i]);
    }
    // The line the last new line arrived at ends the page when nothing was
    // written below it.
    if (arrived_ && (lines.empty() || lines.rbegin()->first < *arrived_)) lines[*arrived_];
    QString page;
    bool first = true;
    for (const auto& [row, line] : lines) {
        if (!first) page += LineEnd();
        page += line;
        first = false;
    }
    *this = TextPage();
    return page;
}

}  // namespace orvo::engine
