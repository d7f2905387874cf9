// The list-option reader, list wrapping and the day table of the schedule printouts.

#include "reports/DayTable.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "model/EventTexts.h"

#include <QRegularExpression>

namespace Reports {

// Reads id lists, breaks texts to a width, and draws a table with one row per label and one column
// per day. WrapText and AddLine put the platform's line end between lines and TextLines splits at
// the same one, which is how Row can work out a row's height from its texts. DayTable fixes its
// column widths when built and keeps the top of the next row in rowTop_. Heading must run before
// the first Row, because it sets rowTop_; Row then moves it down and calls Heading again on a page
// change, and Footer prints below it.
QList<qint64> ListIds(const orvo::ReportParams& params, const QString& key)
{
    QList<qint64> ids;
    for (const QString& piece : params.Value(key).toString().split(QLatin1Char(','))) {
        bool whole = false;
        const qint64 id = piece.toLongLong(&whole);
        // An empty option splits into one empty piece, which fails the conversion, so it yields no
        // ids.
        if (whole) ids.push_back(id);
    }
    return ids;
}

QString WrapText(orvo::Graphics& g, const QString& text, qint64 width)
{
    if (text.trimmed().isEmpty()) return QString();
    QString result;
    // Without a width (a column of a CSV file) the list is not broken.
    if (width <= 0 || orvo::StringWidth(g, text) <= width) {
        result = text;
    } else {
        const QStringList items = text.split(QLatin1Char(','));
        const QString end = Events::PlatformLineEnd();
        QString line = items.first() + QLatin1Char(',');
        const auto close = [&] { result += result.isEmpty() ? line : end + line; };
        for (qsizetype i = 1; i < items.size(); ++i) {
            // Items carry their comma while measured. With a width of 50 and three items of 20
            // each, the first two fill 40, the third would make 60, so the line is closed and the
            // third starts the next.
            const QString candidate = line + items[i] + QLatin1Char(',');
            if (orvo::StringWidth(g, candidate) > width) {
                close();
                line = items[i] + QLatin1Char(',');
            } else {
                line = candidate;
            }
        }
        // The loop closes a line only when another item follows it, so the last one is still open
        // here.
        close();
    }
    if (result.endsWith(QLatin1Char(','))) result.chop(1);
    return result;
}

QStringList TextLines(const QString& text)
{
    // Without this an empty text would split into one empty line and count as a line in Row.
    if (text.isEmpty()) return {};
    return text.split(Events::PlatformLineEnd());
}

// An empty line added to an empty text leaves it empty, so a text cannot begin with a blank line
// this way.
void AddLine(QString& text, const QString& line)
{
    if (!text.isEmpty()) text += Events::PlatformLineEnd();
    text += line;
}

// The extra cell lets the day of camp serve as the index: a MaxWeek of 8 gives 57 cells, 0 to 56.
// There is at least one cell.
std::vector<QString> DayCells() { return std::vector<QString>(size_t(std::max<qint64>(0, Data::MaxWeek * 7) + 1)); }

qint64 LabelColumnWidth(orvo::Graphics& g) { return qint64(0.1 * double(orvo::PageWidth(g))); }

// Both ends count: days 8 to 14 are 7 columns, and on a page 1000 wide each gets 128 (128.57 cut
// off). A reversed range is treated as one day, which avoids a division by zero.
qint64 DayColumnWidth(orvo::Graphics& g, qint64 firstDay, qint64 lastDay)
{
    const qint64 days = std::max<qint64>(1, lastDay - firstDay + 1);
    return qint64((0.9 / double(days)) * double(orvo::PageWidth(g)));
}

DayTable::DayTable(orvo::Graphics& g, qint64 firstDay, qint64 lastDay, QString title)
    : firstDay_(firstDay), lastDay_(lastDay), title_(std::move(title)), labelWidth_(LabelColumnWidth(g)),
      columnWidth_(DayColumnWidth(g, firstDay, lastDay))
{
}

void DayTable::Heading(orvo::Graphics& g)
{
    // Measured before the font size changes, as the day labels are printed in the restored size.
    const qint64 band = orvo::StringHeight(g, QStringLiteral("0"), 0) + 5;
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title_, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
    // The label column's head is empty, a cell all the same (a field on a CSV file).
    orvo::Print(g, QString(), 0, false);
    for (qint64 day = firstDay_, k = 0; day <= lastDay_; ++day, ++k) {
        const QString label = Data::DayLabel(day);
        const qint64 left = labelWidth_ + k * columnWidth_;
        // Centres the label in its column: left 100, width 128 and a label of 40 give 100 + 64 -
        // 20 = 144.
        const qint64 x =
            qint64(double(left) + double(columnWidth_) / 2.0 - double(orvo::StringWidth(g, label)) / 2.0);
        orvo::MoveTo(g, x, orvo::CursorY);
        orvo::PrintCentred(g, label, left, columnWidth_);
        orvo::DrawLine(g, left, orvo::CursorY, left, orvo::CursorY + band);
    }
    orvo::MoveTo(g, 0, orvo::CursorY + band);
    orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);
    rowTop_ = orvo::CursorY;
}

qint64 DayTable::Row(orvo::Graphics& g, QString& label, std::vector<QString>& cells)
{
    const qint64 labelLine = orvo::StringHeight(g, QStringLiteral("X"), labelWidth_);
    const qint64 cellLine = orvo::StringHeight(g, QStringLiteral("X"), columnWidth_);
    // A day outside the vector gets an empty stand-by string, emptied on each call, so the loops
    // may read and clear any day of the range.
    const auto cell = [&cells](qint64 day) -> QString& {
        static QString none;
        none.clear();
        return day >= 0 && size_t(day) < cells.size() ? cells[size_t(day)] : none;
    };
    qint64 height = (TextLines(label).size() - 1) * labelLine;
    for (qint64 day = firstDay_; day <= lastDay_; ++day)
        height = std::max(height, (TextLines(cell(day)).size() - 1) * cellLine);
    height += 2 * labelLine;

    if (Data::DebugInfo) Debug::Print(QStringLiteral("Printing row ") + label);
    // An output without pages (a CSV file) is never broken.
    if (orvo::PageHeight(g) > 0 && !orvo::SpaceAvailable(g, height)) Heading(g);

    for (qint64 day = firstDay_, k = 0; day <= lastDay_; ++day, ++k) {
        const qint64 left = labelWidth_ + k * columnWidth_;
        orvo::DrawLine(g, left, rowTop_, left, rowTop_ + height);
    }
    orvo::DrawLine(g, 0, rowTop_ + height, orvo::PageWidth(g), rowTop_ + height);

    // The label and each day's cell in one text each, its lines one under
    // the other, each cut to its column.
    orvo::MoveTo(g, 0, rowTop_);
    orvo::Print(g, label, double(labelWidth_), true);
    label.clear();
    for (qint64 day = firstDay_, k = 0; day <= lastDay_; ++day, ++k) {
        orvo::MoveTo(g, labelWidth_ + k * columnWidth_ + 2, rowTop_);
        orvo::Print(g, cell(day), double(columnWidth_), true);
        // Emptied after printing so the caller can fill the same vector for the next row; cells
        // outside the day range keep their text.
        cell(day).clear();
    }
    orvo::MoveTo(g, 0, rowTop_ + height);
    rowTop_ += height;
    return height;
}

void DayTable::Footer(orvo::Graphics& g)
{
    orvo::MoveTo(g, 0, rowTop_);
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

}  // namespace Reports
