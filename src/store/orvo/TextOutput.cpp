// A text file's page: prints at their columns, on the lines of the cursor.

#include "orvo/Engine.h"

#include <algorithm>
#include <limits>

namespace orvo::engine {

namespace {

// Calls line(view) for each line of the text (split at its line ends).
template <typename Line>
void EachLine(const QString& text, Line&& line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        line(QStringView(text).mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    line(QStringView(text).mid(start));
}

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

// The widest of the lines without their blanks at the end (what a column
// must give room to).
qint64 LongestHeld(const QStringList& lines)
{
    qint64 widest = 0;
    for (const QString& line : lines) widest = std::max(widest, Held(line));
    return widest;
}

// Blanks stand only where the line holds blanks or nothing; over a text they
// write nothing.
void PlaceBlanks(QString& held, qint64 column, const QString& blanks)
{
    column = std::max<qint64>(0, column);
    if (!BlankFrom(held, column, column + blanks.size())) return;
    if (held.size() < column + blanks.size()) held += QString(column + blanks.size() - held.size(), QLatin1Char(' '));
}

// Writes a line of text at the column; where it would meet what the line
// holds (or stand right after it) it goes after all the line holds, a blank
// between. The column it starts at.
qint64 PlaceText(QString& held, qint64 column, const QString& line)
{
    qint64 at = std::max<qint64>(0, column);
    // Its blanks at the end stand only where the line holds nothing.
    const qint64 length = Held(line);
    if (!BlankFrom(held, at - 1, at + length + 1)) at = Held(held) + 1;
    if (line.isEmpty()) return at;
    if (held.size() < at) held += QString(at - held.size(), QLatin1Char(' '));
    held.replace(at, std::min<qint64>(length, held.size() - at), line.left(length));
    PlaceBlanks(held, at + length, line.mid(length));
    return at;
}

// Breaks one line (no line ends in it) to the width, as WrapToWidth tells:
// take(from, length) for each of its lines, in order.
template <typename Take>
void BreakLine(QStringView line, qint64 width, Take&& take)
{
    const QChar blank(QLatin1Char(' '));
    qsizetype held = line.size();  // the line without its blanks at the end
    while (held > 0 && line.at(held - 1) == blank) --held;
    qsizetype from = 0;
    while (held - from > width) {
        // Where the rest's first letter stands: a blank before it is no break.
        qsizetype letter = from;
        while (line.at(letter) == blank) ++letter;
        qsizetype cut = -1, resume = -1;
        for (qsizetype i = width; i > 0 && cut < 0; --i)
            if (line.at(from + i) == blank && from + i > letter) cut = i, resume = i + 1;
        for (qsizetype i = width - 1; i > 0 && cut < 0; --i)
            if (line.at(from + i) == QLatin1Char('-')) cut = resume = i + 1;
        if (cut < 0) cut = resume = width;
        qsizetype length = cut;
        while (length > 0 && line.at(from + length - 1) == blank) --length;
        take(from, length);
        from += resume;
        while (from < line.size() && line.at(from) == blank) ++from;
    }
    take(from, line.size() - from);
}

// How many lines WrapToWidth gives and the longest of them.
std::pair<qint64, qint64> WrappedExtent(const QString& text, qint64 width)
{
    qint64 count = 0, longest = 0;
    EachLine(text, [&](QStringView line) {
        if (width <= 0) {
            ++count;
            longest = std::max<qint64>(longest, line.size());
            return;
        }
        BreakLine(line, width, [&](qsizetype, qsizetype length) {
            ++count;
            longest = std::max<qint64>(longest, length);
        });
    });
    return {count, longest};
}

// The least a table's column is given where the page's width is shared out
// (its widest text, if shorter).
constexpr qint64 kNarrowest = 10;

// Each column's width when the room is shared out: all they need when it
// holds that; else columns that need less than an equal share take what
// they need and the others share the rest equally, none below kNarrowest.
std::vector<qint64> Shares(const std::vector<qint64>& needs, qint64 room)
{
    std::vector<qint64> widths = needs;
    qint64 total = 0;
    for (const qint64 need : needs) total += need;
    if (total <= room) return widths;
    std::vector<size_t> order(needs.size());
    for (size_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(), [&needs](size_t a, size_t b) { return needs[a] < needs[b]; });
    qint64 left = room;
    size_t k = 0;
    for (; k < order.size(); ++k) {
        const qint64 rest = qint64(order.size() - k);
        if (needs[order[k]] > std::max<qint64>(0, left) / rest) break;
        left -= needs[order[k]];
    }
    std::vector<size_t> sharing(order.begin() + qsizetype(k), order.end());
    std::sort(sharing.begin(), sharing.end());
    if (!sharing.empty()) {
        const qint64 count = qint64(sharing.size());
        const qint64 level = std::max<qint64>(0, left) / count;
        qint64 extra = std::max<qint64>(0, left) % count;
        for (const size_t c : sharing) {
            widths[c] = level + (extra > 0 ? 1 : 0);
            if (extra > 0) --extra;
        }
    }
    for (size_t c = 0; c < needs.size(); ++c) widths[c] = std::max(widths[c], std::min(needs[c], kNarrowest));
    return widths;
}

}  // namespace

QStringList LinesOf(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return {text};
    QStringList lines;
    EachLine(text, [&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

QStringList WrapToWidth(const QString& text, qint64 width)
{
    if (width <= 0) return LinesOf(text);
    QStringList lines;
    EachLine(text, [&lines, width](QStringView line) {
        BreakLine(line, width, [&lines, line](qsizetype from, qsizetype length) { lines << line.mid(from, length).toString(); });
    });
    return lines;
}

qint64 WrappedLineCount(const QString& text, qint64 width) { return WrappedExtent(text, width).first; }

// A cell of a line: a text that stands at a place of a table.
struct TextPage::Cell {
    size_t Text = 0;
    qint64 Place = 0, Length = 0;
};

// A table of the page: its lines and the places their cells stand at;
// once arranged, its columns (by place), where each started and where it
// stands.
struct TextPage::Table {
    std::vector<qint64> Rows;
    std::set<qint64> Places;
    std::map<qint64, size_t> ColumnOf;
    std::vector<qint64> First, At;
    // How far a text at column x moves: as the column it stands in.
    qint64 Move(const Text& text) const
    {
        if (ColumnOf.empty()) return 0;
        if (text.SpanLeft >= 0 && ColumnOf.count(text.SpanLeft)) {
            const size_t c = ColumnOf.at(text.SpanLeft);
            return At[c] - First[c];
        }
        const auto next = ColumnOf.upper_bound(text.Column);
        if (next == ColumnOf.begin()) return 0;
        const size_t c = std::prev(next)->second;
        return At[c] - First[c];
    }
};

qint64 TextPage::Room(const Text& text) const
{
    if (text.Width >= 0) return text.Width;
    qint64 next = -1;
    const auto row = byRow_.find(text.Row);
    if (row != byRow_.end())
        for (const size_t i : row->second) {
            const Text& other = texts_[i];
            if (other.Blank || other.Follows || other.Empty) continue;
            const qint64 column = other.Aligned.isEmpty() ? other.Column : other.Aligned.first();
            if (column > text.Column && (next < 0 || column < next)) next = column;
        }
    if (next >= 0) return std::max<qint64>(1, next - text.Column - 1);
    return std::max<qint64>(0, TextColumns - text.Column);
}

QStringList TextPage::Lines(const Text& text) const
{
    if (text.Blank || !text.Aligned.isEmpty()) return LinesOf(text.Content);
    return WrapToWidth(text.Content, Room(text));
}

std::pair<qint64, qint64> TextPage::Extent(const Text& text) const
{
    return WrappedExtent(text.Content, text.Blank || !text.Aligned.isEmpty() ? 0 : Room(text));
}

qint64 TextPage::Reach(qint64 row) const
{
    qint64 lowest = row;
    const auto texts = byRow_.find(row);
    if (texts != byRow_.end())
        for (const size_t i : texts->second) lowest = std::max<qint64>(lowest, row + Extent(texts_[i]).first - 1);
    return lowest;
}

qint64 TextPage::Add(const Text& text)
{
    const size_t index = texts_.size();
    texts_.push_back(text);
    byRow_[text.Row].push_back(index);
    return qint64(index);
}

qint64 TextPage::Print(qint64 x, qint64 y, const QString& text)
{
    x = std::max<qint64>(0, x);
    const bool goesOn = last_.Valid && last_.Row == y && last_.Cursor == x && last_.Text >= 0;
    if (text.isEmpty()) {
        // Nothing to write, but its line is written, and where it begins a
        // cell it is a cell of the line's table.
        marked_.insert(y);
        if (!goesOn) {
            Text empty;
            empty.Row = y;
            empty.Column = x;
            empty.Empty = true;
            Add(empty);
            last_ = {true, y, x, -1};
        }
        return 0;
    }
    const bool blank = Blank(text);
    // A piece that goes on from a text of one line is that text's end; only
    // the last line of the text as broken so far is broken again with it.
    if (goesOn && !blank) {
        Text& before = texts_[size_t(last_.Text)];
        if (!before.Content.contains(QLatin1Char('\n')) && !before.Content.contains(QLatin1Char('\r')) &&
            !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
            const qint64 room = Room(before);
            if (before.WrapRoom != room || before.Wrapped.isEmpty()) {
                before.Wrapped = WrapToWidth(before.Content, room);
                before.WrapRoom = room;
                before.WrappedLongest = Longest(before.Wrapped.mid(0, before.Wrapped.size() - 1));
            }
            before.Content += text;
            QString tail = before.Wrapped.takeLast();
            // After a break the rest of the text starts at its first letter.
            QString piece = text;
            if (!before.Wrapped.isEmpty() && tail.isEmpty()) {
                qsizetype lead = 0;
                while (lead < piece.size() && piece.at(lead) == QLatin1Char(' ')) ++lead;
                piece.remove(0, lead);
            }
            const QStringList broken = WrapToWidth(tail + piece, room);
            for (qsizetype i = 0; i + 1 < broken.size(); ++i)
                before.WrappedLongest = std::max<qint64>(before.WrappedLongest, broken[i].size());
            before.Wrapped += broken;
            const qint64 end = before.Column + std::max<qint64>(before.WrappedLongest, before.Wrapped.last().size());
            last_.Cursor = std::max(x, end);
            return last_.Cursor - x;
        }
        if (!before.Content.contains(QLatin1Char('\n')) && !before.Content.contains(QLatin1Char('\r'))) {
            before.Content += text;
            before.WrapRoom = -1;
            const qint64 end = before.Column + Extent(before).second;
            last_.Cursor = std::max(x, end);
            return last_.Cursor - x;
        }
    }
    Text placed;
    placed.Row = y;
    placed.Column = x;
    placed.Content = text;
    placed.Blank = blank;
    placed.Follows = goesOn && !blank;
    const qint64 index = Add(placed);
    const qint64 advance = blank ? text.size() : Extent(texts_.back()).second;
    last_ = {true, y, x + advance, blank ? -1 : index};
    return advance;
}

qint64 TextPage::PrintCentred(qint64 x, qint64 y, const QString& text, qint64 left, qint64 width)
{
    // A cell of its own, never the end of the text before it.
    last_.Valid = false;
    const size_t first = texts_.size();
    const qint64 advance = Print(x, y, text);
    for (size_t i = first; i < texts_.size(); ++i) {
        texts_[i].SpanLeft = std::max<qint64>(0, left);
        texts_[i].SpanWidth = std::max<qint64>(0, width);
    }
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
    Add(placed);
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
    leftFrom_[from + lines] = y;
    return from + lines;
}

bool TextPage::TabStaysOnLine(qint64 y, qint64 target) const
{
    const auto row = byRow_.find(y);
    if (row == byRow_.end()) return false;
    for (auto i = row->second.rbegin(); i != row->second.rend(); ++i) {
        const Text& text = texts_[*i];
        if (!text.Blank && !text.Empty) return text.Aligned.isEmpty() && text.Column < target;
    }
    return false;
}

void TextPage::Arrange()
{
    // The cells of each line: texts that start where the report placed them
    // (a centred one where its column starts), empty ones included.
    std::map<qint64, std::vector<Cell>> cells;
    for (size_t i = 0; i < texts_.size(); ++i) {
        const Text& text = texts_[i];
        if (text.Blank || text.Follows || !text.Aligned.isEmpty()) continue;
        const qint64 place = text.SpanLeft >= 0 ? text.SpanLeft : text.Column;
        cells[text.Row].push_back({i, place, text.Empty ? 0 : LongestHeld(LinesOf(text.Content))});
    }
    // The tables: a line of cells at two places or more joins the first
    // table it shares two places with, or starts one.
    std::vector<Table> tables;
    for (auto& [row, line] : cells) {
        std::stable_sort(line.begin(), line.end(), [](const Cell& a, const Cell& b) { return a.Place < b.Place; });
        std::set<qint64> places;
        for (const Cell& cell : line) places.insert(cell.Place);
        if (places.size() < 2) continue;
        Table* joined = nullptr;
        for (Table& table : tables) {
            qint64 shared = 0;
            for (const qint64 place : places)
                if (table.Places.count(place) && ++shared >= 2) break;
            if (shared >= 2) {
                joined = &table;
                break;
            }
        }
        if (!joined) joined = &tables.emplace_back();
        joined->Rows.push_back(row);
        joined->Places.insert(places.begin(), places.end());
    }
    for (Table& table : tables) ArrangeTable(table, cells);
    // The other texts (blanks, pieces after a text of several lines, a text
    // alone on its line) move with the column they stand in: of the table
    // of their line; for a text alone on its line, of the nearest table
    // above it with a column at its place, else below it; else of the last
    // table whose lines they stand among. A text alone on its line keeps its
    // room up to the page's width.
    std::map<qint64, size_t> owner;
    for (size_t t = 0; t < tables.size(); ++t)
        for (const qint64 row : tables[t].Rows) owner[row] = t;
    for (Text& text : texts_) {
        if (!text.Aligned.isEmpty() || text.Width >= 0) continue;
        const Table* table = nullptr;
        if (const auto own = owner.find(text.Row); own != owner.end()) {
            table = &tables[own->second];
        } else {
            const bool cell = !text.Blank && !text.Follows;
            const qint64 place = text.SpanLeft >= 0 ? text.SpanLeft : text.Column;
            for (const Table& other : tables) {
                const bool holds = cell && other.Places.count(place);
                if (holds && other.Rows.front() < text.Row) table = &other;
                if (holds && !table) table = &other;
            }
            if (!table)
                for (const Table& other : tables)
                    if (other.Rows.front() <= text.Row && text.Row <= other.Rows.back()) table = &other;
        }
        if (table) text.Column += table->Move(text);
    }
    byRow_.clear();
    for (size_t i = 0; i < texts_.size(); ++i) byRow_[texts_[i].Row].push_back(i);
    // A text's room ends before a centred or right-aligned text after it.
    for (const auto& [row, indexes] : byRow_) {
        std::vector<qint64> aligned;
        for (const size_t i : indexes)
            if (!texts_[i].Aligned.isEmpty()) aligned.push_back(texts_[i].Aligned.first());
        if (aligned.empty()) continue;
        for (const size_t i : indexes) {
            Text& text = texts_[i];
            if (text.Width < 0 || !text.Aligned.isEmpty()) continue;
            for (const qint64 at : aligned)
                if (at > text.Column) text.Width = std::max<qint64>(1, std::min(text.Width, at - 1 - text.Column));
        }
    }
}

void TextPage::ArrangeTable(Table& table, const std::map<qint64, std::vector<Cell>>& cells)
{
    // The table's columns: on each line every place's cells take their room
    // up to the next place (or their text's end); places whose rooms meet on
    // different lines are one column, so that texts the report centred or
    // set right in a column stay together, unless a line has cells at both.
    std::vector<std::pair<qint64, qint64>> spans;
    std::set<std::pair<qint64, qint64>> apart;  // neighbouring places of one line
    for (const qint64 row : table.Rows) {
        const std::vector<Cell>& line = cells.at(row);
        for (size_t i = 0; i < line.size();) {
            size_t j = i;
            qint64 length = 0;
            while (j < line.size() && line[j].Place == line[i].Place) length = std::max(length, line[j++].Length);
            const qint64 room = j < line.size() ? line[j].Place - line[i].Place : TextColumns - line[i].Place;
            spans.emplace_back(line[i].Place, line[i].Place + std::max<qint64>(1, std::min(length, room)));
            if (j < line.size()) apart.emplace(line[i].Place, line[j].Place);
            i = j;
        }
    }
    std::sort(spans.begin(), spans.end());
    struct Column {
        qint64 Right = 0;  // where the column's cells end, the furthest
        std::set<qint64> Starts;
    };
    std::vector<Column> columns;
    std::map<qint64, size_t> columnOf;  // a place: its column
    for (const auto& [left, right] : spans) {
        if (!columns.empty() && columns.back().Starts.count(left)) {
            columns.back().Right = std::max(columns.back().Right, right);
            continue;
        }
        const bool joins = !columns.empty() && left < columns.back().Right &&
                           std::none_of(columns.back().Starts.begin(), columns.back().Starts.end(),
                                        [&apart, left = left](qint64 other) { return apart.count({other, left}) > 0; });
        if (joins)
            columns.back().Right = std::max(columns.back().Right, right);
        else
            columns.push_back({right, {}});
        columns.back().Starts.insert(left);
        columnOf[left] = columns.size() - 1;
    }
    const size_t count = columns.size();
    if (count == 0) return;
    std::vector<qint64> first(count);
    for (size_t c = 0; c < count; ++c) first[c] = *columns[c].Starts.begin();
    // What each column needs: its widest text from the column's start.
    std::vector<qint64> needs(count, 0);
    for (const qint64 row : table.Rows)
        for (const Cell& cell : cells.at(row)) {
            const size_t c = columnOf.at(cell.Place);
            const qint64 offset = texts_[cell.Text].SpanLeft >= 0 ? 0 : cell.Place - first[c];
            if (cell.Length > 0) needs[c] = std::max(needs[c], offset + cell.Length);
        }
    // The page's width shared out, a blank between columns that hold texts.
    qint64 filled = 0;
    for (const qint64 need : needs) filled += need > 0 ? 1 : 0;
    const std::vector<qint64> widths = Shares(needs, TextColumns - first[0] - std::max<qint64>(0, filled - 1));
    // What the columns from c on take up to the table's end.
    std::vector<qint64> after(count + 1, 0);
    for (size_t c = count; c-- > 0;)
        after[c] = after[c + 1] + widths[c] + (widths[c] > 0 && after[c + 1] > 0 ? 1 : 0);
    // Each column at the report's place where the widths allow it: right of
    // the column before and its blank, and left enough that the columns
    // after it fit the page (where they cannot, packed tight).
    std::vector<qint64> at(count);
    at[0] = first[0];
    for (size_t c = 1; c < count; ++c) {
        const qint64 lowest = at[c - 1] + widths[c - 1] + (widths[c - 1] > 0 ? 1 : 0);
        const qint64 highest = TextColumns - after[c];
        if (widths[c] == 0 || lowest >= highest)
            at[c] = lowest;
        else
            at[c] = std::clamp(first[c], lowest, highest);
    }
    // The end of a column's room: the next column's start, a blank before
    // it; the last column's is the page's width or its own width.
    const auto roomEnd = [&](size_t c) {
        return c + 1 < count ? at[c + 1] - 1 : std::max(at[c] + widths[c], TextColumns);
    };
    for (const qint64 row : table.Rows)
        for (const Cell& cell : cells.at(row)) {
            Text& text = texts_[cell.Text];
            const size_t c = columnOf.at(cell.Place);
            if (text.SpanLeft >= 0) {
                qint64 across = roomEnd(c) - at[c];
                if (c + 1 == count) across = std::max(widths[c], std::min(text.SpanWidth, TextColumns - at[c]));
                across = std::max<qint64>(1, across);
                text.Column = at[c] + std::max<qint64>(0, (across - cell.Length) / 2);
                text.Width = std::max<qint64>(1, at[c] + across - text.Column);
            } else {
                text.Column = at[c] + (cell.Place - first[c]);
                text.Width = std::max<qint64>(1, roomEnd(c) - text.Column);
            }
        }
    table.ColumnOf = std::move(columnOf);
    table.First = std::move(first);
    table.At = std::move(at);
}

bool TextPage::Meets(const std::map<qint64, QString>& lines, qint64 at, const std::vector<Laid>& laid) const
{
    for (const Laid& one : laid) {
        if (one.Source->Blank || one.Source->Empty) continue;
        for (qsizetype i = 0; i < one.Parts.size(); ++i) {
            const auto line = lines.find(at + i);
            if (line == lines.end()) continue;
            const qint64 column = one.Source->Aligned.isEmpty() ? one.Source->Column : one.Source->Aligned.value(i);
            if (!BlankFrom(line->second, column - 1, column + one.Parts[i].size() + 1)) return true;
        }
    }
    return false;
}

QString TextPage::Take()
{
    Arrange();
    // The lines that are written, in the cursor's order: its lines with texts
    // and those a new line passed.
    std::set<qint64> rows = marked_;
    for (const auto& [row, texts] : byRow_) rows.insert(row);
    std::map<qint64, QString> lines;
    // Each line of the cursor goes on the page's next line; one that falls
    // among the further lines of a text above it (the cursor moved there)
    // stands beside them, unless its texts would meet them: then it and what
    // follows go down until they meet nothing.
    qint64 previous = -1, lowest = -1;
    qint64 spanRow = 0, spanAt = 0, spanEnd = -1;  // the cursor's lines the texts above cover
    std::map<qint64, qint64> bottomOf;  // a line of the cursor: the page's line its texts reach
    for (const qint64 row : rows) {
        std::vector<Laid> laid;
        qsizetype deepest = 1;
        if (const auto texts = byRow_.find(row); texts != byRow_.end())
            for (const size_t i : texts->second) {
                if (texts_[i].Empty) continue;
                laid.push_back({&texts_[i], Lines(texts_[i])});
                if (!texts_[i].Blank) deepest = std::max(deepest, laid.back().Parts.size());
            }
        // A line without texts (a blank line a new line left) stands below
        // everything above it.
        qint64 at = row <= spanEnd && !laid.empty() ? spanAt + (row - spanRow) : lowest + 1;
        at = std::max(at, previous + 1);
        // A line a new line arrived at stands below the lines it left.
        if (const auto from = leftFrom_.find(row); from != leftFrom_.end())
            if (const auto bottom = bottomOf.find(from->second); bottom != bottomOf.end())
                at = std::max(at, bottom->second + 1);
        while (Meets(lines, at, laid)) ++at;
        lines[at];
        for (const Laid& one : laid) {
            if (one.Source->Blank) {
                PlaceBlanks(lines[at], one.Source->Column, one.Source->Content);
                continue;
            }
            const qint64 column = PlaceText(lines[at], one.Source->Column, one.Parts.first());
            for (qsizetype i = 1; i < one.Parts.size(); ++i)
                PlaceText(lines[at + i], one.Source->Aligned.isEmpty() ? column : one.Source->Aligned.value(i),
                          one.Parts[i]);
        }
        previous = at;
        lowest = std::max(lowest, at + qint64(deepest) - 1);
        bottomOf[row] = at + qint64(deepest) - 1;
        if (row + qint64(deepest) - 1 >= spanEnd) {
            spanRow = row;
            spanAt = at;
            spanEnd = row + qint64(deepest) - 1;
        }
    }
    // The line the last new line arrived at ends the page when nothing was
    // written at or below it.
    if (arrived_ && (rows.empty() || std::max(*rows.rbegin(), spanEnd) < *arrived_)) lines[lowest + 1];
    QString page;
    bool first = true;
    for (const auto& [line, text] : lines) {
        if (!first) page += LineEnd();
        page += text;
        first = false;
    }
    *this = TextPage();
    return page;
}

}  // namespace orvo::engine
