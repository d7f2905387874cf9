#pragma once
// Whether the values of a save fit their columns, asked before the save
// writes anything: a text no longer than its column, of characters the
// column's character set holds, a number inside the column's range. The
// column definitions are read from the database itself (its
// information_schema), once per table and connection, so that they are the
// columns as they really are, upgraded or not. A value that does not fit is
// refused with a message naming the field as the user knows it, never the
// column or a journal column.
//
// The connection refuses such a value too (its strict sql_mode), but only
// inside the write's transaction, naming the column and often the journal's
// LogInfo, whose text goes in first. These checks come before that.

#include <QString>
#include <QVariant>

#include <vector>

namespace Data {

// One value headed for a column, with the name the user knows the field by.
struct FieldToFit {
    QString Column;
    QVariant Value;
    QString Label;
};

// What the user is told about a value that does not fit.
struct Misfit {
    QString Message;      // "The field Name holds at most 20 characters."
    QString Explanation;  // what to do; nothing was saved
};

enum class FitResult {
    Fits,     // every value fits (or its column is unknown)
    Refused,  // the first value that does not fit is described
    Failed,   // the column definitions could not be read (reported)
};

// The first of the values that its column of table cannot hold: a text longer
// than the column (counted in characters, as the server counts them), a text
// with a character outside the column's character set, a number outside the
// column's range (a fraction for a whole-number column counts as the server
// rounds it). NULL values, columns the table does not have and values of
// other kinds (dates) fit. Refused sets misfit.
FitResult FirstMisfit(const QString& table, const std::vector<FieldToFit>& fields, Misfit& misfit);
FitResult CheckValueFits(const QString& table, const FieldToFit& field, Misfit& misfit);

// FirstMisfit, telling a misfit in a stop box. Call it before the write's
// transaction: the message waits for the user.
FitResult CheckValuesFit(const QString& table, const std::vector<FieldToFit>& fields);

// The width in characters of a text column (char, varchar, the text kinds);
// 0 for any other column, an unknown one, or when no database is open. A
// failed read is reported.
int ColumnWidth(const QString& table, const QString& column);

// Whether a column of that character set (as the server names it: "latin1",
// "utf8mb3", "utf8mb4" ...) holds every character of the text. The server's
// latin1 is Windows-1252 with its five unused bytes kept as the control
// characters of those codes; utf8mb3 holds no character above U+FFFF. Other
// sets are taken to hold everything (the server still refuses what they cannot).
bool CharacterSetHolds(const QString& characterSet, const QString& text);

// Forgets the column definitions read so far (a new connection, a changed
// schema).
void ForgetColumnDefinitions();

}  // namespace Data
