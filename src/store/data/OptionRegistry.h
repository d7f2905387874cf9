#pragma once
// The registry of the options file's rows and sections. Every module registers
// the options it owns (its section, key, variable and initial value) once at
// start-up, from its own folder; the options reader and writer
// (session/Options.h) walk what is registered and include no module.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace Data {

// ---- rows ----------------------------------------------------------------------------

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

// One option of the file: the rows drive resetting, reading and writing.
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
    // What the options window shows for a text option when not the text itself
    // (the folder a stored default stands for).
    QString (*ShownAs)() = nullptr;
};

// Registers a module's rows at a place of the file: in each section the rows
// stand by place, the rows of one call in their order. A second call with the
// same place replaces the first (registering again is harmless). The
// variables take their initial values now.
void RegisterOptionRows(int place, std::vector<OptionRow> rows);

// A further row for as long as the object lives (a test's option). Its
// variable takes its initial value now. It follows every registered row of its
// section.
class ScopedOptionRow {
public:
    explicit ScopedOptionRow(const OptionRow& row);
    ~ScopedOptionRow();
    ScopedOptionRow(const ScopedOptionRow&) = delete;
    ScopedOptionRow& operator=(const ScopedOptionRow&) = delete;

private:
    qint64 id_;
};

// Every row in the order of the file within its section.
void ForEachOptionRow(const std::function<void(const OptionRow&)>& visit);
// The row of a section and key (letter case counts); nullptr when none is registered.
const OptionRow* FindOptionRow(const char* section, const char* key);

// Every variable of a row to its initial value (part of Data::ResetGlobals).
void ResetOptions();

// ---- sections -------------------------------------------------------------------------

// One line of a section's own lines: its key and value, TAB between.
using OptionLineWriter = std::function<void(const QString& key, const QString& value)>;

// A section of the file: its place among the sections, when it is written,
// and the lines its module writes and reads itself (lists) besides its rows.
// A section no module registers, named by rows, is written after the others.
struct OptionSection {
    const char* Name;  // as written; read in any letter case
    int Place;         // the sections stand by place
    bool BlankBefore = true;
    const char* OlderName = nullptr;  // read as this section too
    bool (*Written)() = nullptr;      // nullptr: always written
    // Runs before the text of a file is read, whether it holds the section or not.
    void (*BeforeRead)() = nullptr;
    // Writes the section's own lines after its rows; `sortFirst` asks for
    // lists that can be sorted to be sorted first (WriteOptions' sortConnections).
    void (*WriteLines)(const OptionLineWriter& line, bool sortFirst) = nullptr;
    // Takes every line of the section (split at TABs) in place of its rows.
    void (*ReadLine)(const QStringList& fields) = nullptr;
};

// Registers a section; a second one of the same name replaces the first.
void RegisterOptionSection(const OptionSection& section);
// The registered sections by place.
std::vector<OptionSection> OptionSections();

// The whole number a value holds, blanks around it allowed; nothing for any other value.
std::optional<qint64> OptionWholeNumber(const QString& value);

}  // namespace Data
