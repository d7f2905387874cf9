// The import runner: read, check, then write all or nothing.

#include "integration/ImportRunner.h"

#include "data/ChangeFeed.h"
#include "data/DateTexts.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QFile>
#include <QStringDecoder>

namespace Integration {

namespace {

// The raw lines of the contents, each with its line number; CR, LF and CRLF
// each end a line, and a last line without an end counts as well.
std::vector<std::pair<qint64, QByteArray>> ImportRawLines(const QByteArray& contents)
{
    // A line's number is raised as the line is stored, so blank lines count too: "a\n\nb" gives 1
    // "a", 2 "" and 3 "b". ReadImportLines drops the blank one later without shifting the numbers
    // after it.
    std::vector<std::pair<qint64, QByteArray>> lines;
    qint64 number = 0;
    qsizetype start = 0;
    const qsizetype n = contents.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = contents[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(++number, contents.mid(start, i - start));
            if (c == '\r' && i + 1 < n && contents[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Contents that end with a line end have start equal to n here, so no empty line is added
    // after the last one.
    if (start < n) lines.emplace_back(++number, contents.mid(start));
    return lines;
}

// The records of the contents when a line end inside quotes belongs to its
// cell: each with the number of its first line (lines counted as
// ImportRawLines counts them) and its line ends inside quotes kept as they are.
std::vector<std::pair<qint64, QByteArray>> ImportRawRecords(const QByteArray& contents)
{
    std::vector<std::pair<qint64, QByteArray>> records;
    qint64 line = 1;
    qint64 recordLine = 1;
    qsizetype start = 0;
    bool quoted = false;
    const qsizetype n = contents.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = contents[i];
        if (c == '"') {
            // A doubled quote inside a cell switches twice and leaves the state as it was, so the
            // parity alone tells whether a line end is inside quotes.
            quoted = !quoted;
            ++i;
        } else if (c == '\r' || c == '\n') {
            const qsizetype end = i;
            if (c == '\r' && i + 1 < n && contents[i + 1] == '\n') ++i;
            ++i;
            // Line ends inside quotes count as well. In `1,"a\nb"\n2,c` the first record is number
            // 1 and the second number 3, the line an editor shows for it.
            ++line;
            if (!quoted) {
                records.emplace_back(recordLine, contents.mid(start, end - start));
                start = i;
                recordLine = line;
            }
        } else {
            ++i;
        }
    }
    // A quote left open carries the record to the end of the contents. Such a record has an odd
    // number of quotes, and ReadImportLines refuses it under the number of its first line.
    if (start < n) records.emplace_back(recordLine, contents.mid(start));
    return records;
}

// True when a quote in the line is never closed, read as ImportCells reads it
// (every quote switches between inside and outside quotes).
bool ImportHasUnclosedQuote(const QString& text) { return text.count(QLatin1Char('"')) % 2 != 0; }

// The cells of one line: cut at the delimiter outside double quotes; a
// double quote is dropped and switches between inside and outside, so the
// text around a quoted stretch stays in its cell (Robert "Bob" is Robert Bob);
// inside quotes two in a row are one quote of the cell.
QStringList ImportCells(const QString& text, const QString& delimiter)
{
    QStringList cells;
    // With an empty delimiter the whole line becomes one cell; of a longer delimiter the first
    // character alone cuts.
    const QChar separator = delimiter.isEmpty() ? QChar() : delimiter[0];
    const QChar quote = QLatin1Char('"');
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Tested before the single quote, or a doubled one would close and reopen the quotes and
        // be lost. `"say ""hi""",x` gives the cells `say "hi"` and `x`: the first two of the three
        // quotes in a row are a quote of the cell, the third closes it.
        if (c == quote && quoted && i + 1 < text.size() && text[i + 1] == quote) {
            cell += quote;
            ++i;
        } else if (c == quote) {
            quoted = !quoted;
        } else if (!quoted && !delimiter.isEmpty() && c == separator) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no delimiter after it. It is added even when empty, so "a," has two cells
    // and the count compared with the format's columns is right.
    cells << cell;
    return cells;
}

// The length in code points: a character outside the basic plane takes two QChars, and its low
// surrogate is passed over. An emoji therefore counts 1 against a column's Width where size()
// would say 2.
qsizetype ImportCharacterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLowSurrogate()) ++count;
    }
    return count;
}

}  // namespace

CellCheck IDCell()
{
    return [](const QString& cell) -> QString {
        const QString text = cell.trimmed();
        if (text.isEmpty()) return QStringLiteral("the ID is empty");
        bool ok = false;
        // A number past the signed 64-bit range also leaves ok false, so it is refused as not a
        // number instead of being read as 0.
        const qint64 id = text.toLongLong(&ok);
        if (!ok) return QStringLiteral("the ID \"%1\" is not a number").arg(text);
        if (id <= 0) return QStringLiteral("the ID %1 is not above 0").arg(text);
        return {};
    };
}

CellCheck DateCell()
{
    return [](const QString& cell) -> QString {
        const QString text = cell.trimmed();
        if (text.isEmpty() || ParseDate(text)) return {};
        return QStringLiteral("\"%1\" is not a date").arg(text);
    };
}

std::vector<ImportLine> ReadImportLines(const QByteArray& contents, const ImportFormat& format,
                                        std::vector<BadLine>& bad)
{
    QByteArray bytes = contents;
    // The mark goes before the split. In a file without a heading it would otherwise be part of
    // the first cell and make an ID there unreadable.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);

    std::vector<ImportLine> lines;
    const qsizetype columns = static_cast<qsizetype>(format.Columns.size());
    // Cutting the raw bytes before decoding is sound: in UTF-8 the bytes of CR, LF and the double
    // quote do not occur inside a longer character. It also lets a decoding error be told for its
    // own line.
    const auto raws = format.QuotedLineBreaks ? ImportRawRecords(bytes) : ImportRawLines(bytes);
    for (const auto& [number, raw] : raws) {
        // Skipped by number before decoding, so a heading in another encoding is no bad line. A
        // blank first line is taken as the heading.
        if (format.HasHeading && number == 1) continue;
        // A new decoder for each line keeps the error of one line from marking the next.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(raw);
        if (decoder.hasError()) {
            bad.push_back({number, QStringLiteral("the line is not UTF-8 text")});
            continue;
        }
        // Lines of blanks are passed over without a remark; a line of bare delimiters is not blank
        // and goes through the checks.
        if (text.trimmed().isEmpty()) continue;
        if (ImportHasUnclosedQuote(text)) {
            bad.push_back({number, QStringLiteral("a quote is not closed")});
            continue;
        }
        ImportLine line{number, ImportCells(text, format.Delimiter)};
        // Cut before the count is compared, so with extra columns allowed only a line with too few
        // cells is refused.
        if (format.ExtraColumnsAllowed && line.Cells.size() > columns) line.Cells.resize(columns);
        if (line.Cells.size() != columns) {
            bad.push_back({number, QStringLiteral("%1 columns found, %2 expected").arg(line.Cells.size()).arg(columns)});
            continue;
        }
        QString reason;
        // Stops at the first reason, so a line appears once in bad. A cell's own check runs only
        // when the cell fits its width.
        for (qsizetype c = 0; c < columns && reason.isEmpty(); ++c) {
            const ImportColumn& column = format.Columns[static_cast<size_t>(c)];
            const QString& cell = line.Cells[c];
            if (column.Width > 0 && ImportCharacterCount(cell) > column.Width) {
                reason = QStringLiteral("%1 is longer than %2 characters").arg(column.Name).arg(column.Width);
            } else if (column.Check) {
                const QString why = column.Check(cell);
                if (!why.isEmpty()) reason = QStringLiteral("%1: %2").arg(column.Name, why);
            }
        }
        // Reached once the number of cells is right and each cell passed, so the check may index
        // Cells by column without testing the size.
        if (reason.isEmpty() && format.Check) reason = format.Check(line);
        if (!reason.isEmpty()) {
            bad.push_back({number, reason});
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

ImportResult RunImportOn(const QByteArray& contents, const ImportFormat& format, const ImportWriter& writer,
                         const QString& title)
{
    ImportResult result;
    const std::vector<ImportLine> lines = ReadImportLines(contents, format, result.Bad);
    const bool ask = !result.Bad.empty() || (format.AskEvenWithoutBadLines && format.GoOnWithoutBadLines);
    // Asked before the transaction opens, so no transaction is held while the user decides. When
    // the answer is to go on, result.Bad keeps the skipped lines for the caller.
    if (ask && !(format.GoOnWithoutBadLines && format.GoOnWithoutBadLines(result.Bad))) {
        result.Outcome = ImportOutcome::BadLines;
        return result;
    }

    ImportChanges changes;
    {
        // Declared before the transaction and so destroyed after it: on an early return the
        // transaction ends while the progress run still exists.
        const std::unique_ptr<ProgressRun> progress =
            BeginProgress(title, QStringLiteral("Importing %1 lines...").arg(lines.size()));
        Data::Transaction transaction;
        // Returns from here on without Commit leave nothing written. Prepare is called even when
        // there are no data lines, with an empty list.
        if (transaction.Failed() || (writer.Prepare && !writer.Prepare(lines))) {
            result.Outcome = ImportOutcome::Failed;
            return result;
        }
        const qint64 total = static_cast<qint64>(lines.size());
        qint64 done = 0;
        for (const ImportLine& line : lines) {
            if (!progress->Report(done, total)) {
                result.Outcome = ImportOutcome::Cancelled;
                return result;
            }
            // A missing Write fails at the first line, so lines cannot be counted as written when
            // nothing wrote them.
            if (!writer.Write || !writer.Write(line, changes)) {
                result.Outcome = ImportOutcome::Failed;
                return result;
            }
            ++done;
        }
        // The last chance to cancel. It comes before Finish because a writer may gather its rows
        // in Write and send them all there.
        if (!progress->Report(done, total)) {
            result.Outcome = ImportOutcome::Cancelled;
            return result;
        }
        if (writer.Finish && !writer.Finish(changes)) {
            result.Outcome = ImportOutcome::Failed;
            return result;
        }
        // Reported inside the transaction: heard after the commit, never after a rollback.
        for (const auto& [itemType, ids] : changes.Changed()) Data::RecordsChanged(itemType, ids);
        if (!transaction.Commit()) {
            result.Outcome = ImportOutcome::Failed;
            return result;
        }
        // Counts lines, not rows: three lines that a writer merges into one row count 3.
        result.Written = done;
    }
    result.Outcome = ImportOutcome::Written;
    return result;
}

ImportResult RunImport(const QString& path, const ImportFormat& format, const ImportWriter& writer,
                       const QString& title)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult result;
        result.Outcome = ImportOutcome::Unreadable;
        result.Error = file.errorString();
        return result;
    }
    const QByteArray contents = file.readAll();
    // readAll gives no sign of a failure in its result. Without this test a file read in part
    // would be imported as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        ImportResult result;
        result.Outcome = ImportOutcome::Unreadable;
        result.Error = file.errorString();
        return result;
    }
    return RunImportOn(contents, format, writer, title);
}

QString BadLinesText(const std::vector<BadLine>& bad)
{
    QStringList texts;
    // The reason is put in last, so a "%1" in text quoted from the file is not taken for a place
    // marker.
    for (const BadLine& line : bad) texts << QStringLiteral("Line %1: %2").arg(line.Number).arg(line.Reason);
    return texts.join(QLatin1Char('\n'));
}

}  // namespace Integration
