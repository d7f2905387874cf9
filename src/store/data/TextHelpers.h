#pragma once
// Small text, list and CSV helpers shared by windows, reports and imports.
// Lengths and cuts count characters; endings compare without regard to case.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>


namespace Data {

// True when the text reads (leniently) as a whole number within [minimum, maximum];
// otherwise shows "<label> must be a whole number between <min> and <max>".
bool ValidateWholeNumber(const QString& text, const QString& label, qint64 minimum, qint64 maximum);
// Every "&" doubled, for captions that would take it as a mnemonic.
QString EscapeAmpersands(const QString& text);
// One CSV field: quoted (inner quotes doubled) when it holds anything but
// letters a-z in either case and digits; the empty text stays empty.
QString CSVQuote(const QString& text);
// The short person name of at most 20 characters: "J.Smith (Jo)", shortened step by step.
QString MakePName(const QString& firstName, const QString& lastName, const QString& nickname);
// The text as a column of width characters (varchar(width)) holds it: cut to
// its first width characters, never between the two halves of one character.
// For writers whose column may be narrower than the text they are given.
QString FitToColumn(const QString& text, qsizetype width);

}  // namespace Data

// The widest short person name (column staff.Pname).
inline constexpr qsizetype kPNameWidth = 20;

quint8 NormalizeBoolean(bool value);
// One line of a comma-separated import with its fields separated by TABs;
// quotes and backslash escapes are consumed.
QString SplitCSVLine(const QString& line);
// The fields of one delimited line; quoted fields keep delimiters, "" inside
// quotes is one quote. A quote that is never closed takes the rest of the line.
QStringList SplitDelimited(const QString& text, const QString& delimiter);
// "Mixed", "Boys", "Girls", "Unknown" for groups; "Male", "Female", "Not specified" for persons.
QString GenderText(qint64 code, bool ofGroup);
// "1st", "2nd", "3rd", otherwise the number and "th".
QString Ordinal(qint64 number);
// The configured mark of staff-ticket level 1, 2 or 3; empty for any other level.
QString StktLevelIndicator(qint64 level);
// The word for a count: unchanged for 1, else with "es", "ies" or "s".
QString Plural(const QString& word, qint64 count);
// The IDs that do not occur exactly twice over both comma-separated lists
// (for lists without repeats: the IDs in only one of them), in first-seen order.
QList<qint64> CombineIDLists(const QString& firstList, const QString& secondList);
