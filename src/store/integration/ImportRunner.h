#pragma once
// The one way a delimited file from another system is loaded: the file is
// read whole and checked line by line before anything is written; only a file
// without bad lines (or whose bad lines the caller chose to skip) is written,
// all of it in one transaction, with progress and Cancel (a rollback). What
// the writer changed is announced on the change feed once the commit is done.
//
// The runner knows nothing of the records an import writes: the columns'
// checks, the whole line's check and the writer are the import's own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <vector>

namespace Integration {

// One line of the file, split into its cells. Number counts from 1 over every
// line of the file (blank ones and a heading among them), as an editor shows it.
struct ImportLine {
    qint64 Number = 0;
    QStringList Cells;
};

// A line the check pass refused, with the reason in the user's words.
struct BadLine {
    qint64 Number = 0;
    QString Reason;
    bool operator==(const BadLine&) const = default;
};

// A check of one cell: empty when the cell is good, else the reason.
using CellCheck = std::function<QString(const QString& cell)>;
// A check of a whole line (cells already counted and checked one by one).
using LineCheck = std::function<QString(const ImportLine& line)>;

struct ImportColumn {
    // The column's name as the messages say it ("ID", "Birth Date").
    QString Name;
    // The widest cell the target column holds, in characters; 0 for no limit.
    qsizetype Width = 0;
    // Any further check of the cell (see IDCell, DateCell).
    CellCheck Check;
};

// A record ID of the other system: a whole number above 0, never empty.
CellCheck IDCell();
// A date ParseDate reads; an empty cell is allowed (it leaves the column as it is).
CellCheck DateCell();

// What the writer collects while it writes: the records it changed, announced
// together after the commit (nothing is heard of a rolled-back import).
class ImportChanges {
public:
    void Add(qint64 itemType, qint64 id) { changed_[itemType].push_back(id); }
    const std::map<qint64, QList<qint64>>& Changed() const { return changed_; }

private:
    std::map<qint64, QList<qint64>> changed_;
};

struct ImportFormat {
    QString Delimiter = QStringLiteral(",");
    // The first line names the columns and is not data.
    bool HasHeading = false;
    // Records as RFC 4180 has them: a line end inside a quoted cell belongs to
    // the cell, so a record may span lines (it is numbered by its first line).
    // Off, every line end ends a line.
    bool QuotedLineBreaks = false;
    // Every data line has exactly these columns.
    std::vector<ImportColumn> Columns;
    // A line may hold more cells than Columns; the ones after them are dropped.
    bool ExtraColumnsAllowed = false;
    // The import's own check of a line; may be empty.
    LineCheck Check;
    // Asked after the check pass found bad lines, before any write: true to
    // write the good lines alone ("Ignore"), false to write nothing ("Abort").
    // Without it, bad lines end the import.
    std::function<bool(const std::vector<BadLine>& bad)> GoOnWithoutBadLines;
    // GoOnWithoutBadLines is asked after every check pass, with an empty list
    // when no line was bad (for an import whose own check has kept remarks to
    // put to the user before writing); false then writes nothing (BadLines).
    bool AskEvenWithoutBadLines = false;
};

struct ImportWriter {
    // Inside the transaction, before the first line: the lookups the lines need
    // (one query each). False ends the import with nothing written.
    std::function<bool(const std::vector<ImportLine>& lines)> Prepare;
    // Writes one line, in file order (a line sees what earlier lines wrote).
    // False ends the import with nothing written.
    std::function<bool(const ImportLine& line, ImportChanges& changes)> Write;
    // After the last line, still inside the transaction (batched journal rows).
    std::function<bool(ImportChanges& changes)> Finish;
};

enum class ImportOutcome {
    Written,     // every good line is in the database
    Unreadable,  // the file could not be opened or read
    BadLines,    // the check pass found bad lines; nothing written
    Cancelled,   // the user stopped it; nothing written
    Failed,      // a write failed (the SQL helpers told it); nothing written
};

struct ImportResult {
    ImportOutcome Outcome = ImportOutcome::Failed;
    // The bad lines the check pass found (also when the caller skipped them).
    std::vector<BadLine> Bad;
    // The data lines written.
    qint64 Written = 0;
    // For Unreadable: why.
    QString Error;
};

// The data lines of file contents: strict UTF-8 (a leading byte-order mark is
// dropped), lines ended by CR, LF or CRLF (outside quoted cells only, with
// QuotedLineBreaks), blank lines left out, cells split
// and checked. Lines that are not valid UTF-8, have the wrong number of cells,
// an unclosed quote or a cell that fails its column's checks go to bad.
std::vector<ImportLine> ReadImportLines(const QByteArray& contents, const ImportFormat& format,
                                        std::vector<BadLine>& bad);

// Reads the file at path whole, checks it, then writes it through writer in one
// transaction under a progress run titled title.
ImportResult RunImport(const QString& path, const ImportFormat& format, const ImportWriter& writer,
                       const QString& title);
// The same over contents already read.
ImportResult RunImportOn(const QByteArray& contents, const ImportFormat& format, const ImportWriter& writer,
                         const QString& title);

// "Line 12: <reason>" lines, one per bad line, for a message.
QString BadLinesText(const std::vector<BadLine>& bad);

}  // namespace Integration
