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


}  // namespace

QStringList WrapToWidth(const QString& text, qint64 width)
{
    const QStringList given = LinesOf(text);
    if (width <= 0) return given;
    QStringList lines;
    for (QString line : given) {
        while (Held(line) > width) {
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
    return WrapToWidth(text.Content, Room(text));
}

qint64 TextPage::Reach(qint64 row) const
{
    qint64 lowest = row;
    const auto texts = byRow_.find(row);
    if (texts != byRow_.end())
        for (const size_t i : texts->second) lowest = std::max<qint64>(lowest, row + Lines(texts_[i]).size() - 1);
    return lowest;
}

qint64 TextPage::Print(qint64 x, qint64 y, const QString& text)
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
        if (!before.Content.contains(QLatin1Char('\n')) && !before.Content.contains(QLatin1Char('\r'))) {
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
    // The texts that start cells, by line; centred and right-aligned texts
    // keep their places and bound the room of the text before them.
    struct Start {
        size_t Text = 0;
        qint64 Column = 0, Length = 0;
        bool Aligned = false;
    };
    std::map<qint64, std::vector<Start>> rows;
    for (size_t i = 0; i < texts_.size(); ++i) {
        const Text& text = texts_[i];
        if (text.Blank || text.Follows) continue;
        const qint64 length = LongestHeld(LinesOf(text.Content));
        rows[text.Row].push_back({i, text.Column, length, !text.Aligned.isEmpty()});
    }
    // The page's columns: on every line of two cells or more, each cell
    // takes its place up to the next cell (or its text's end); places that
    // meet are one column, so that texts centred or set right in a column
    // stay together, unless a line has cells at both (then they are two
    // columns, however far a text of one runs over where the other stands).
    std::vector<std::pair<qint64, qint64>> spans;
    std::set<std::pair<qint64, qint64>> apart;  // places cells of one line hold
    for (auto& [row, starts] : rows) {
        std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.Column < b.Column; });
        std::vector<const Start*> cells;
        for (const Start& start : starts)
            if (!start.Aligned) cells.push_back(&start);
        if (cells.size() < 2) continue;
        for (size_t i = 0; i < cells.size(); ++i) {
            const qint64 room = i + 1 < cells.size() ? cells[i + 1]->Column - cells[i]->Column
                                                     : TextColumns - cells[i]->Column;
            spans.emplace_back(cells[i]->Column, cells[i]->Column + std::max<qint64>(1, std::min(cells[i]->Length, room)));
            for (size_t j = i + 1; j < cells.size(); ++j) apart.emplace(cells[i]->Column, cells[j]->Column);
        }
    }
    if (spans.empty()) return;
    std::sort(spans.begin(), spans.end());
    struct Place {
        qint64 Right = 0;  // where the column's cells end, the furthest
        std::set<qint64> Starts;
    };
    std::vector<Place> columns;
    std::map<qint64, qint64> columnOf;  // a cell's place: its column
    for (const auto& [left, right] : spans) {
        if (!columns.empty() && columns.back().Starts.count(left)) {
            columns.back().Right = std::max(columns.back().Right, right);
            continue;
        }
        const bool joins = !columns.empty() && left < columns.back().Right &&
                           std::none_of(columns.back().Starts.begin(), columns.back().Starts.end(),
                                        [&apart, left = left](qint64 other) { return apart.count({other, left}) > 0; });
        if (joins) {
            columns.back().Right = std::max(columns.back().Right, right);
        } else {
            columns.push_back({right, {}});
        }
        columns.back().Starts.insert(left);
        columnOf[left] = qint64(columns.size()) - 1;
    }
    // The column of a cell's place; for a text no line of cells holds, the
    // column whose place is the nearest left of it (-1: none).
    const auto columnAt = [&columnOf](qint64 x) {
        const auto after = columnOf.upper_bound(x);
        return after == columnOf.begin() ? qint64(-1) : std::prev(after)->second;
    };
    // What binds each column: on a line, a cell must start a blank after the
    // text before it (how far it must move beyond that text's column: Need),
    // and a line's last cell must leave its text room up to the page's width
    // or to a centred or right text after it (how far it may move: Limit).
    struct Binding {
        std::vector<std::pair<qint64, qint64>> After, Before;  // (the other column, Need)
        qint64 Limit = std::numeric_limits<qint64>::max();
    };
    // A line the page's width cannot hold, however close its cells stood,
    // binds nothing: its texts are broken within the room the other lines
    // leave them.
    std::vector<Binding> bindings(columns.size());
    for (const auto& [row, starts] : rows) {
        std::vector<const Start*> cells;
        for (const Start& start : starts)
            if (!start.Aligned) cells.push_back(&start);
        if (cells.size() < 2) continue;
        qint64 needed = cells.front()->Column - 1;
        for (const Start* cell : cells) needed += cell->Length + 1;
        if (needed > TextColumns) continue;
        for (size_t i = 0; i < cells.size(); ++i) {
            const Start& cell = *cells[i];
            const qint64 here = columnAt(cell.Column);
            if (i + 1 < cells.size()) {
                const qint64 there = columnAt(cells[i + 1]->Column);
                if (there == here) continue;
                const qint64 need = cell.Column + cell.Length + 1 - cells[i + 1]->Column;
                bindings[size_t(there)].After.emplace_back(here, need);
                bindings[size_t(here)].Before.emplace_back(there, need);
            } else {
                qint64 limit = TextColumns - cell.Column - cell.Length;
                for (const Start& start : starts)
                    if (start.Aligned && start.Column > cell.Column)
                        limit = std::min(limit, start.Column - 1 - cell.Column - cell.Length);
                bindings[size_t(here)].Limit = std::min(bindings[size_t(here)].Limit, limit);
            }
        }
    }
    // Left to right, how far each column moves right for the widest text
    // before it; right to left, how far it may move for the lines it and the
    // columns after it end. Each column then moves as far as its texts need,
    // taking back room the columns before it leave unused where the page's
    // width would not hold the line otherwise; never further right than the
    // page's width leaves room for (unless the report placed it there), nor
    // left when nothing stands before it. What still does not fit is broken
    // within its room.
    const size_t count = columns.size();
    std::vector<qint64> wide(count, 0), bound(count, 0), moved(count, 0);
    for (size_t c = 0; c < count; ++c)
        for (const auto& [before, need] : bindings[c].After) wide[c] = std::max(wide[c], wide[size_t(before)] + need);
    for (size_t c = count; c-- > 0;) {
        bound[c] = bindings[c].Limit;
        for (const auto& [after, need] : bindings[c].Before) bound[c] = std::min(bound[c], bound[size_t(after)] - need);
    }
    bool any = false;
    for (size_t c = 0; c < count; ++c) {
        qint64 x = std::min(wide[c], bound[c]);
        if (bindings[c].After.empty()) {
            x = std::max<qint64>(x, 0);
        } else {
            qint64 least = std::numeric_limits<qint64>::min();
            for (const auto& [before, need] : bindings[c].After) least = std::max(least, moved[size_t(before)] + need);
            x = std::max(x, least);
        }
        moved[c] = std::min(x, std::max<qint64>(bound[c], 0));
        any = any || moved[c] != 0;
    }
    if (!any) return;
    for (Text& text : texts_) {
        if (!text.Aligned.isEmpty()) continue;
        const qint64 column = columnAt(text.Column);
        if (column >= 0) text.Column += moved[size_t(column)];
    }
    byRow_.clear();
    for (size_t i = 0; i < texts_.size(); ++i) byRow_[texts_[i].Row].push_back(i);
}

bool TextPage::Meets(const std::map<qint64, QString>& lines, qint64 at, const std::vector<Laid>& laid) const
{
    for (const Laid& one : laid) {
        if (one.Source->Blank) continue;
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
    Widen();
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
    for (const qint64 row : rows) {
        std::vector<Laid> laid;
        qsizetype deepest = 1;
        if (const auto texts = byRow_.find(row); texts != byRow_.end())
            for (const size_t i : texts->second) {
                laid.push_back({&texts_[i], Lines(texts_[i])});
                if (!texts_[i].Blank) deepest = std::max(deepest, laid.back().Parts.size());
            }
        // A line without texts (a blank line a new line left) stands below
        // everything above it.
        qint64 at = row <= spanEnd && !laid.empty() ? spanAt + (row - spanRow) : lowest + 1;
        at = std::max(at, previous + 1);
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
