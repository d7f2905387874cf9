// The ruled table of the staff and analysis reports.

#include "reports/staff/RuledTable.h"

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

// The space between a rule and the text under it: a third of a line, which
// comes to nothing on outputs that count whole lines.
qint64 RuleGap(orvo::Graphics& g) { return orvo::StringHeight(g, QStringLiteral("X"), 0) / 3; }

void Rule(orvo::Graphics& g, qint64 gap)
{
    orvo::MoveTo(g, orvo::CursorX, orvo::CursorY + gap);
    orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);
}

}  // namespace

void PrintAtStop(orvo::Graphics& g, const QString& text, RuledStop stop)
{
    // An empty text needs no stop: the next one pads from where the line ends.
    const qint64 width = orvo::PageWidth(g);
    if (width > 0 && !text.isEmpty()) {
        double x = double(stop.Percent) * double(width) / 100.0;
        // A centred text as near its stop as the page holds it whole (the
        // last column's head centred at 96 % would pass the page's edge).
        if (stop.Align == RuledAlign::Centre) {
            const double textWidth = double(orvo::StringWidth(g, text));
            x = std::min(x - textWidth / 2.0, double(width) - textWidth);
        }
        if (orvo::CursorX > 0) x = std::max(x, double(orvo::CursorX + orvo::StringWidth(g, QStringLiteral(" "))));
        if (x > double(orvo::CursorX)) {
            // The nearest tab stop, or the first one past the cursor.
            qint64 percent = std::llround(x * 100.0 / double(width));
            while (percent * width / 100 <= orvo::CursorX) ++percent;
            orvo::Tab(g, percent);
        }
    }
    orvo::Print(g, text, 0, false);
}

RuledTable::RuledTable(QString title, std::vector<RuledColumn> columns)
    : title_(std::move(title)), columns_(std::move(columns))
{
}

void RuledTable::Heads(orvo::Graphics& g)
{
    for (const RuledColumn& column : columns_) PrintAtStop(g, column.Head, column.Stop);
    orvo::NewLine(g, 1);
}

void RuledTable::StartRow(orvo::Graphics& g, bool groupStart)
{
    const qint64 line = orvo::StringHeight(g, QStringLiteral("X"), 0);
    const qint64 gap = RuleGap(g);
    if (rows_ == 0) {
        orvo::ChangeFontSize(g, 2);
        orvo::Center(g, orvo::ReportHeading, false);
        orvo::NewLine(g, 1);
        orvo::Center(g, title_, false);
        orvo::NewLine(g, 2);
        orvo::RestoreFontSize(g);
        Heads(g);
    } else if (orvo::CursorY > 0 && !orvo::SpaceAvailable(g, 2 * (line + 2 * gap))) {
        // A page that holds nothing yet (and an output without pages) is never broken.
        orvo::NewPage(g);
        Heads(g);
    } else if (groupStart) {
        Rule(g, gap);
    }
    Rule(g, gap);
    ++rows_;
}

void RuledTable::Row(orvo::Graphics& g, const QStringList& texts, bool groupStart)
{
    StartRow(g, groupStart);
    for (size_t i = 0; i < columns_.size(); ++i)
        PrintAtStop(g, qsizetype(i) < texts.size() ? texts[qsizetype(i)] : QString(), columns_[i].Stop);
    orvo::NewLine(g, 1);
}

void RuledTable::Row(orvo::Graphics& g, const std::vector<RuledCell>& cells, bool groupStart)
{
    StartRow(g, groupStart);
    for (const RuledCell& cell : cells) PrintAtStop(g, cell.Text, cell.Stop);
    orvo::NewLine(g, 1);
}

void RuledTable::Footer(orvo::Graphics& g)
{
    // One blank line under the last row's line; two lines down when there is none.
    orvo::NewLine(g, rows_ > 0 ? 1 : 2);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

}  // namespace Reports
