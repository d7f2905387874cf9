/*
 * Turns the registered options into the text of an options file and back. Writing goes through the
 * sections in order, emitting each section's registry rows as key, tab and value and then any
 * lines the section writes itself; sections known only from rows come last. Reading first lets
 * sections prepare, then hands each line to its section's own reader or to the first matching row,
 * and finally mends margins of 0. The row's form decides how a value is written and read, so
 * OptionRowText and ReadOptionRow must change together. WriteOptions and ReadOptions add the file
 * around this.
 */
#include "session/Options.h"

#include "data/Cipher.h"
#include "data/Data.h"
#include "data/Numbers.h"
#include "data/OptionRegistry.h"
#include "data/ProductFolder.h"
#include "session/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace Globals {

using Data::OptionForm;
using Data::OptionRow;
using Data::OptionSection;

namespace {

const QString kOptionsFileName = QStringLiteral("Options.ini");

#ifdef Q_OS_WIN
// Used only for writing; ReadOptionsText accepts any of the usual line ends, so a file can move
// between platforms.
const char* const kLineEnd = "\r\n";
#else
const char* const kLineEnd = "\n";
#endif

// ---- value forms ---------------------------------------------------------------

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// "&h", then alpha (00 for an opaque colour), red, green and blue in hexadecimal.
QString ColorText(quint32 color)
{
    // Padded to eight digits, so 0xFF0000 is written as &h00FF0000. Only the digits are put in
    // capitals; LeadingOptionNumber reads the value back.
    return QStringLiteral("&h") + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QString RealText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

QString OptionsDateText(const QDateTime& date)
{
    // An invalid date is written as an empty value, which on reading leaves the variable alone.
    return date.isValid() ? date.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

std::optional<double> RealNumber(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool SameOptionName(const char* name, const QString& other)
{
    return other.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The form must agree with the pointer type held in Variable, because std::get throws on a
// mismatch.
QString OptionRowText(const OptionRow& row)
{
    // A row with a fixed text is written with that text, whatever its variable holds.
    if (row.WrittenAs) return QLatin1String(row.WrittenAs);
    switch (row.Form) {
    case OptionForm::Flag: return BoolText(*std::get<bool*>(row.Variable));
    // Both forms are written alike and differ only in reading: Whole can turn a value down and
    // keep the old one, while Number stores what LeadingOptionNumber yields.
    case OptionForm::Number:
    case OptionForm::Whole: return QString::number(*std::get<qint64*>(row.Variable));
    case OptionForm::Colour: return ColorText(*std::get<quint32*>(row.Variable));
    case OptionForm::Margin: return RealText(*std::get<double*>(row.Variable));
    case OptionForm::Text: return *std::get<QString*>(row.Variable);
    case OptionForm::Secret: return EncipheredOption(*std::get<QString*>(row.Variable), QString());
    case OptionForm::Date: return OptionsDateText(*std::get<QDateTime*>(row.Variable));
    }
    return QString();
}

// Takes the value of a line into the row's variable. A line without a value
// empties a text and leaves every other form alone; so does a value the form
// cannot read.
void ReadOptionRow(const OptionRow& row, bool hasValue, const QString& value)
{
    const bool text = row.Form == OptionForm::Text || row.Form == OptionForm::Secret;
    if (!hasValue && !text) return;
    switch (row.Form) {
    // Anything but "true", in any letter case, counts as false, so "1" or "yes" switches the flag
    // off.
    case OptionForm::Flag:
        *std::get<bool*>(row.Variable) = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        break;
    case OptionForm::Number: *std::get<qint64*>(row.Variable) = LeadingOptionNumber(value); break;
    case OptionForm::Whole: {
        const auto number = Data::OptionWholeNumber(value);
        if (!number) return;
        *std::get<qint64*>(row.Variable) = *number;
        break;
    }
    case OptionForm::Colour:
        *std::get<quint32*>(row.Variable) = static_cast<quint32>(LeadingOptionNumber(value));
        break;
    case OptionForm::Margin: {
        const auto inches = RealNumber(value);
        // An unreadable margin keeps the old one, but a readable 0 becomes 0.5, the same
        // replacement KeepPrintableMargins makes.
        if (!inches) return;
        *std::get<double*>(row.Variable) = *inches == 0 ? 0.5 : *inches;
        break;
    }
    case OptionForm::Text: *std::get<QString*>(row.Variable) = value; break;
    case OptionForm::Secret: *std::get<QString*>(row.Variable) = DecipheredOption(value, QString()); break;
    case OptionForm::Date: {
        // Looser than the form written: months and days of a single digit are accepted too, for
        // files edited by hand.
        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-M-d"));
        if (!date.isValid()) return;
        *std::get<QDateTime*>(row.Variable) = date.startOfDay();
        break;
    }
    }
    // Runs only after a value was stored; the returns above for unreadable values skip it.
    if (row.AfterRead) row.AfterRead();
}

// ---- the sections --------------------------------------------------------------------

class Lines {
public:
    void Header(const QString& name, bool blankBefore)
    {
        if (blankBefore) text_ += kLineEnd;
        text_ += '[';
        text_ += name.toUtf8();
        text_ += ']';
        text_ += kLineEnd;
    }
    // The tab is what ReadOptionsText splits a line at. An empty value still gets its tab, so the
    // line ends with it.
    void Key(const QString& key, const QString& value)
    {
        text_ += key.toUtf8();
        text_ += '\t';
        text_ += value.toUtf8();
        text_ += kLineEnd;
    }
    void Key(const char* key, const QString& value) { Key(QLatin1String(key), value); }
    QByteArray Text() const { return text_; }

private:
    QByteArray text_;
};

bool KnownSection(const QString& name)
{
    const auto sections = Data::OptionSections();
    return std::any_of(sections.begin(), sections.end(),
                       [&](const OptionSection& s) { return SameOptionName(s.Name, name); });
}

// The sections that rows name and no module registered, in the order of their rows.
QStringList UnregisteredSections()
{
    QStringList names;
    Data::ForEachOptionRow([&](const OptionRow& row) {
        const QString name = QLatin1String(row.Section);
        // Names are compared without regard to case, so rows that spell a section differently
        // share one header; the first spelling met is the one written.
        if (!KnownSection(name) && !names.contains(name, Qt::CaseInsensitive)) names << name;
    });
    return names;
}

void WriteOptionRows(Lines& out, const QString& section)
{
    Data::ForEachOptionRow([&](const OptionRow& row) {
        if (SameOptionName(row.Section, section)) out.Key(row.Key, OptionRowText(row));
    });
}

// A line of a section (its name in capitals as the file gave it).
void ReadLine(const std::vector<OptionSection>& sections, const QString& section, const QStringList& fields)
{
    const OptionSection* known = nullptr;
    for (const OptionSection& candidate : sections) {
        // A section that was renamed is still found under its older name, so existing files keep
        // their values.
        if (SameOptionName(candidate.Name, section) ||
            (candidate.OlderName && SameOptionName(candidate.OlderName, section))) {
            known = &candidate;
            break;
        }
    }
    // A section with its own reader gets the whole line, and the registry rows are not tried for
    // it.
    if (known && known->ReadLine) {
        known->ReadLine(fields);
        return;
    }
    const QString& key = fields[0];
    const bool hasValue = fields.size() > 1;
    const QString value = hasValue ? fields[1] : QString();
    // For a section found by its older name, the rows are looked up under the current one. An
    // unregistered section keeps the name from the file, so its rows match as well.
    const QString rowsSection = known ? QString::fromLatin1(known->Name) : section;
    bool taken = false;
    Data::ForEachOptionRow([&](const OptionRow& row) {
        // The walk over the rows has no early end, so the flag makes sure that only the first
        // matching row takes the value.
        if (taken || !SameOptionName(row.Section, rowsSection) || !SameOptionName(row.Key, key)) return;
        taken = true;
        ReadOptionRow(row, hasValue, value);
    });
}

}  // namespace

QByteArray OptionsText(bool sortConnections)
{
    Lines out;
    // Lets a section write lines without knowing the Lines class. It holds a reference to the
    // local `out`, so a section must not keep it beyond the call.
    const Data::OptionLineWriter line = [&out](const QString& key, const QString& value) { out.Key(key, value); };
    for (const OptionSection& section : Data::OptionSections()) {
        // A section without this test is always written; one whose test says no gets neither
        // header nor rows.
        if (section.Written && !section.Written()) continue;
        const QString name = QLatin1String(section.Name);
        out.Header(name, section.BlankBefore);
        WriteOptionRows(out, name);
        if (section.WriteLines) section.WriteLines(line, sortConnections);
    }
    // Without this pass, rows whose section was never registered would be lost at each save.
    for (const QString& name : UnregisteredSections()) {
        out.Header(name, true);
        WriteOptionRows(out, name);
    }
    return out.Text();
}

QString EncipheredOption(const QString& value, const QString& key)
{
    // The leading "==" marks the value as enciphered, and DecipheredOption looks for it.
    return QStringLiteral("==") + QString::fromLatin1(Data::RC4Hex(value.toUtf8(), key).toBase64());
}

QString DecipheredOption(const QString& value, const QString& key)
{
    // A value without the mark is taken as plain text. RC4 is its own inverse, so the same
    // function serves both ways once the Base64 is undone.
    if (!value.startsWith(QLatin1String("=="))) return value;
    return QString::fromUtf8(Data::RC4Hex(QByteArray::fromBase64(value.mid(2).toLatin1()), key));
}

qint64 LeadingOptionNumber(const QString& value)
{
    const QString t = value.trimmed();
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        // Counting starts after "&h" and stops at 18, so at most 16 digits are read, which just
        // fit 64 bits. "&hFF x" stops at the space and gives 255; "&h" alone gives 0. The test for
        // 128 keeps isxdigit within the range it is defined for.
        qsizetype end = 2;
        while (end < t.size() && end < 18 && t[end].unicode() < 128 && isxdigit(t[end].unicode())) ++end;
        return static_cast<qint64>(t.mid(2, end - 2).toULongLong(nullptr, 16));
    }
    return Data::LeadingInteger(t);
}

// True also means there was nothing to do: before the main window has opened, or without a product
// folder, no file is written and that is no failure.
bool WriteOptions(bool sortConnections)
{
    if (!Data::MainWindowOpened) return true;
    const QString folder = ProductFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;

    return WriteFileWhole(QDir(folder).filePath(kOptionsFileName), OptionsText(sortConnections));
}

namespace {

// A margin of 0 is none the printer can keep.
void KeepPrintableMargins()
{
    Data::ForEachOptionRow([](const OptionRow& row) {
        if (row.Form != OptionForm::Margin) return;
        double& margin = *std::get<double*>(row.Variable);
        if (margin == 0) margin = 0.5;
    });
}

}  // namespace

void ReadOptionsText(const QString& text)
{
    // Fetched once and kept for the whole reading, so preparing and reading work on the same list.
    const std::vector<OptionSection> sections = Data::OptionSections();
    // Every section prepares before the first line is read; doing this later could undo values
    // already taken.
    for (const OptionSection& section : sections)
        if (section.BeforeRead) section.BeforeRead();
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF))) body = body.mid(1);  // a byte-order mark some editors add

    // CR LF stands first in the pattern so that it counts as one break and not two.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
    QString section;
    for (const QStringView raw : body.split(kLineBreak)) {
        // Trimming also removes the tab after a key with an empty value. Such a line reaches
        // ReadLine with one field, which is how an emptied text comes back empty.
        const QString line = raw.trimmed().toString();
        if (line.isEmpty()) continue;
        // "[Print]" becomes PRINT and holds for the lines up to the next header. A lone "[" gives
        // an empty name, since the length is kept from going below 0.
        if (line.startsWith(QLatin1Char('['))) {
            // The last character is dropped whatever it is.
            section = line.mid(1, std::max<qsizetype>(0, line.size() - 2)).toUpper();
            continue;
        }
        ReadLine(sections, section, line.split(QLatin1Char('\t')));
    }

    // Repeated after the lines, because a section's own hooks may have set a margin to 0 in the
    // meantime.
    KeepPrintableMargins();
}

void ReadOptions()
{
    // Also on the first run, with no options file yet: the defaults' margins of 0
    // would print from the paper's very edge.
    KeepPrintableMargins();
    const QString path = ProductFileForReading(kOptionsFileName);
    // With no file, or one that cannot be opened, the options keep the values they already had and
    // nothing is reported.
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    ReadOptionsText(QString::fromUtf8(file.readAll()));
}

}  // namespace Globals
