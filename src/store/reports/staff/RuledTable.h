#pragma once
// A ruled table: the report heading and a title on the first page, a line of
// column heads at the top of every page, then one row a line, each under a
// rule across the page (a double rule where a new group of rows begins), and
// the footer after a blank line.
//
// Columns stand at tab stops in percent of the page width, so one sequence of
// engine calls serves every output: rules and page breaks on the drawn ones,
// padded lines on a text file, one record a row on a CSV file (the heads
// once, their first field the label column's head). A text that has run past
// the next column's stop pushes that column's text one blank further on.

#include "orvo/Orvo.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Reports {

enum class RuledAlign { Left, Centre };

// Where a text stands: the percent of the page width at which it starts
// (Left) or around which it is centred (Centre).
struct RuledStop {
    qint64 Percent = 0;
    RuledAlign Align = RuledAlign::Left;
};

struct RuledColumn {
    QString Head;
    RuledStop Stop;
};

// A text placed at a stop of its own (a note that spans several columns).
struct RuledCell {
    QString Text;
    RuledStop Stop;
};

class RuledTable {
public:
    // The first column is the row's label; it usually stands at 0 % without a head.
    RuledTable(QString title, std::vector<RuledColumn> columns);

    // A row: text i in column i; missing texts leave their columns empty.
    // groupStart: the row opens a new group (a double rule above it; the
    // first row and the first row of a page need none).
    void Row(orvo::Graphics& g, const QStringList& texts, bool groupStart = false);
    // A row of texts at their own stops, in order across the page.
    void Row(orvo::Graphics& g, const std::vector<RuledCell>& cells, bool groupStart = false);
    // After the last row: a blank line and the footer; instead of any row,
    // the footer two lines down.
    // A table without rows prints neither title nor heads.
    void Footer(orvo::Graphics& g);

    qint64 Rows() const { return rows_; }

private:
    void StartRow(orvo::Graphics& g, bool groupStart);
    void Heads(orvo::Graphics& g);

    QString title_;
    std::vector<RuledColumn> columns_;
    qint64 rows_ = 0;
};

// Prints the text at the stop on the current line (used by the table; a
// routine may place texts of its own the same way).
void PrintAtStop(orvo::Graphics& g, const QString& text, RuledStop stop);

}  // namespace Reports
