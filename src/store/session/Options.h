#pragma once
// Options.ini: the options of one user on one computer, in the product folder.
// Section headers in brackets, key TAB value lines, a blank line before every
// header but [Autologin]; Booleans "True"/"False", colours "&h00RRGGBB", dates
// yyyy-MM-dd; "==" starts an enciphered value (Base64 of the text cipher's
// output): the auto-login values under the empty key, each saved connection
// under the key of its slot.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <variant>

namespace Globals {

// ---- the registration rows ---------------------------------------------------------
//
// Every option of the file is one row: its section, its key, the variable that
// holds it and its initial value, and the form its value takes in the file. The
// rows drive resetting (ResetOptions), reading and writing; a new option is a new
// row. The connections, the saved tabs and the day ranges are lists, written and
// read by their sections' own code.

enum class OptionForm {
    Flag,    // bool: "True" / "False"; "true" in any letter case reads as true
    Number,  // qint64: the whole number the value begins with ("&h": hexadecimal)
    Whole,   // qint64: a whole number; any other value leaves the option as it was
    Colour,  // quint32: "&h00RRGGBB", read as Number
    Margin,  // double inches; a value of 0 reads as 0.5
    Text,    // QString as it stands
    Secret,  // QString, enciphered under the empty key ("==" and Base64)
    Date,    // QDateTime, written yyyy-MM-dd: the date only survives
};

using OptionVariable = std::variant<bool*, qint64*, quint32*, double*, QString*, QDateTime*>;
using OptionValue = std::variant<bool, qint64, quint32, double, QString, QDateTime>;

struct OptionRow {
    const char* Section;  // as written: "Options"; read in any letter case
    const char* Key;      // read in any letter case
    OptionVariable Variable;
    OptionValue Initial;  // of the same type as the variable
    OptionForm Form = OptionForm::Text;
    // Runs after a value was read into the variable (values that follow it).
    void (*AfterRead)() = nullptr;
    // Written in place of the value (the first-run flag is always written False).
    const char* WrittenAs = nullptr;
};

// Every variable of a registration row to its initial value (part of Data::ResetGlobals).
void ResetOptions();

// A further registration row for as long as the object lives (an option of a
// module of its own, or a test's). Its variable takes its initial value now. In
// the file it follows the rows of its section, or starts a section of its own
// after the others.
class ScopedOptionRow {
public:
    explicit ScopedOptionRow(const OptionRow& row);
    ~ScopedOptionRow();
    ScopedOptionRow(const ScopedOptionRow&) = delete;
    ScopedOptionRow& operator=(const ScopedOptionRow&) = delete;

private:
    qint64 id_;
};

// Writes the whole file, or nothing: a failure leaves the previous file as it
// was. Does nothing (and returns true) before a main window has opened or when
// there is no product folder. With sortConnections the saved connections are
// first sorted by name and App().DatabaseConnectionIndex follows its connection.
// Returns false when the file could not be written.
bool WriteOptions(bool sortConnections);

// Reads the file once at start-up into the option globals (the older product's
// file is copied over when ours is missing). Options the file does not name keep
// their values. Shows nothing and traces nothing.
void ReadOptions();

// The file's text as WriteOptions writes it (sorting first when asked).
QByteArray OptionsText(bool sortConnections);
// Applies the text of an options file: clears the saved day ranges, takes every
// line, then turns print margins of 0 into 0.5.
void ReadOptionsText(const QString& text);

// Sorts App().DatabaseConnection's slots 1..25 by connection name, empty slots
// after the named ones, and moves App().DatabaseConnectionIndex along.
void SortConnections();
// The number People::BuildCipherKey builds a connection slot's key from.
qint64 ConnectionKeyNumber(qint64 slot);

}  // namespace Globals
