/*
 * Checks values against the database's column definitions before they are written, so that a value
 * too long, out of range or not storable is explained to the user by field. CheckValueFits and
 * CheckValuesFit both go through FirstMisfit, which gets the table's definition, read once from
 * information_schema and then cached, and passes each value to the text or number check that suits
 * its column. What cannot be judged, such as an unknown column, a date or any value while no
 * database is open, counts as fitting. The cache belongs to one database name at a time and has no
 * lock.
 */
#include "data/ColumnFit.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Data {

namespace {

// A column as the database defines it.
struct ColumnDefinition {
    QString DataType;           // "varchar", "int", "decimal" ... in lower case
    bool Unsigned = false;
    // In this and the other numbers -1 means that the database gives no such measure for the
    // column; the checks then leave that limit out.
    qint64 MaxCharacters = -1;  // text columns: the width in characters
    qint64 MaxBytes = -1;       // text columns: the width in bytes
    QString CharacterSet;       // text columns, in lower case
    qint64 Precision = -1;      // decimal columns
    qint64 Scale = -1;
};

using TableDefinition = QHash<QString, ColumnDefinition>;  // by column name in lower case

// The definitions read, by table name in lower case, for one database.
struct DefinitionCache {
    // The database the tables were read from; another name on the open connection empties the
    // cache.
    QString Database;
    QHash<QString, TableDefinition> Tables;
};

DefinitionCache& Cache()
{
    static DefinitionCache cache;
    return cache;
}

bool IsTextType(const QString& type)
{
    return type == QLatin1String("char") || type == QLatin1String("varchar") || type.endsWith(QLatin1String("text"));
}

// Covers text, tinytext, mediumtext and longtext, whose limit is a number of bytes, so that the
// room in characters depends on the text.
bool IsLongText(const QString& type) { return type.endsWith(QLatin1String("text")); }

// The table's definition; nullptr after a failed read (reported) and when no
// database is open (nothing is known then).
const TableDefinition* Definition(const QString& table, bool& failed)
{
    failed = false;
    // Leaves failed false, which lets FirstMisfit tell this case (the values pass) from a failed
    // read.
    if (!DB || !DB->IsOpen()) return nullptr;
    DefinitionCache& cache = Cache();
    if (cache.Database != DB->Settings.DatabaseName) {
        cache.Tables.clear();
        cache.Database = DB->Settings.DatabaseName;
    }
    const QString key = table.toLower();
    auto found = cache.Tables.constFind(key);
    // The pointer reaches into the cache: use it before another table is read or the definitions
    // are forgotten, since either can move or destroy what it points to.
    if (found != cache.Tables.constEnd()) return &*found;

    RowSet rows;
    if (!SQLSelect(rows,
                   QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                                  "CHARACTER_OCTET_LENGTH, CHARACTER_SET_NAME, NUMERIC_PRECISION, NUMERIC_SCALE "
                                  "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME=?"),
                   {table})) {
        // Nothing is cached after a failure, so the next check asks the database again.
        failed = true;
        return nullptr;
    }
    TableDefinition definition;
    // Turns a NULL into -1, the mark for no such measure, so that it is not taken for a limit of
    // 0.
    const auto number = [&rows](const char* name) {
        const DatabaseField field = rows.Column(QLatin1String(name));
        return field.IsNull() ? qint64(-1) : field.IntegerValue();
    };
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        ColumnDefinition column;
        column.DataType = rows.Column(QStringLiteral("DATA_TYPE")).StringValue().toLower();
        column.Unsigned = rows.Column(QStringLiteral("COLUMN_TYPE")).StringValue().contains(QLatin1String("unsigned"),
                                                                                           Qt::CaseInsensitive);
        column.MaxCharacters = number("CHARACTER_MAXIMUM_LENGTH");
        column.MaxBytes = number("CHARACTER_OCTET_LENGTH");
        column.CharacterSet = rows.Column(QStringLiteral("CHARACTER_SET_NAME")).StringValue().toLower();
        column.Precision = number("NUMERIC_PRECISION");
        column.Scale = number("NUMERIC_SCALE");
        // Stored in lower case because the lookups lower the caller's column name as well.
        definition.insert(rows.Column(QStringLiteral("COLUMN_NAME")).StringValue().toLower(), column);
    }
    return &*cache.Tables.insert(key, definition);
}

// The characters of the text as the server counts them (a character outside
// the basic plane is one, not two).
qint64 CharacterCount(const QString& text)
{
    // QString holds a character outside the basic plane as a surrogate pair. Leaving out the low
    // half counts the pair once: a letter and an emoji are 3 units but 2 characters.
    qint64 count = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++count;
    return count;
}

// The bytes the text takes in the character set; -1 when not known.
qint64 ByteCount(const QString& characterSet, const QString& text)
{
    if (characterSet == QLatin1String("latin1") || characterSet == QLatin1String("ascii")) return CharacterCount(text);
    if (characterSet.startsWith(QLatin1String("utf8"))) return text.toUtf8().size();
    // Being below every limit, -1 lets a text in another character set pass the byte check.
    return -1;
}

// The most bytes one character takes in the character set.
qint64 BytesPerCharacter(const QString& characterSet)
{
    // Must come before the prefix test, which matches utf8mb4 too and would give 3.
    if (characterSet == QLatin1String("utf8mb4")) return 4;
    if (characterSet.startsWith(QLatin1String("utf8"))) return 3;
    return 1;
}

const QString kNothingSaved = QStringLiteral("Nothing of this change was saved.");

// Checks the length first and the characters second, so a text that fails both is reported as too
// long.
std::optional<Misfit> TextMisfit(const ColumnDefinition& column, const QString& text, const QString& label)
{
    const qint64 characters = CharacterCount(text);
    qint64 limit = -1;
    if (column.MaxCharacters >= 0 && characters > column.MaxCharacters) {
        limit = column.MaxCharacters;
    } else if (IsLongText(column.DataType) && column.MaxBytes >= 0) {
        // The long kinds are measured in bytes.
        const qint64 bytes = ByteCount(column.CharacterSet, text);
        // The message speaks of characters, so the byte limit is divided by the widest character:
        // 65535 bytes in utf8mb4 become 16383. This is the count that fits whatever the characters
        // are. The check itself goes by real bytes, so 20000 ASCII letters pass it.
        if (bytes > column.MaxBytes) limit = column.MaxBytes / BytesPerCharacter(column.CharacterSet);
    }
    if (limit >= 0)
        return Misfit{QStringLiteral("The field %1 holds at most %2 characters.").arg(label).arg(limit),
                      QStringLiteral("Shorten the text and save again. ") + kNothingSaved};
    // A text within its length can still hold characters that the column's set has no code for.
    if (!CharacterSetHolds(column.CharacterSet, text)) {
        const QString replace = column.CharacterSet == QLatin1String("latin1")
                                    ? QStringLiteral("Replace that character (letters such as \u0141 or \u0151 have no "
                                                     "place in this field) and save again. ")
                                    : QStringLiteral("Replace that character and save again. ");
        return Misfit{QStringLiteral("The field %1 holds a character the database cannot store.").arg(label),
                      replace + kNothingSaved};
    }
    return std::nullopt;
}

// The whole-number range of an integer column, with its bounds as written;
// false for another kind.
bool IntegerRange(const ColumnDefinition& column, double& low, double& high, QString& lowText, QString& highText)
{
    // The bounds stand twice: as doubles to compare with and as texts to show. A double cannot
    // hold the largest bigint values exactly, so the message could not print the right digits from
    // it.
    struct Kind {
        const char* Name;
        double Low, High, UnsignedHigh;
        const char *LowText, *HighText, *UnsignedHighText;
    };
    static const Kind kinds[] = {
        {"tinyint", -128.0, 127.0, 255.0, "-128", "127", "255"},
        {"smallint", -32768.0, 32767.0, 65535.0, "-32768", "32767", "65535"},
        {"mediumint", -8388608.0, 8388607.0, 16777215.0, "-8388608", "8388607", "16777215"},
        {"int", -2147483648.0, 2147483647.0, 4294967295.0, "-2147483648", "2147483647", "4294967295"},
        {"bigint", -9223372036854775808.0, 9223372036854775807.0, 18446744073709551615.0, "-9223372036854775808",
         "9223372036854775807", "18446744073709551615"},
    };
    for (const Kind& kind : kinds) {
        if (column.DataType != QLatin1String(kind.Name)) continue;
        // An unsigned column starts at 0 and has its own upper bound, so a tinyint holds 0 to 255
        // instead of -128 to 127.
        low = column.Unsigned ? 0.0 : kind.Low;
        high = column.Unsigned ? kind.UnsignedHigh : kind.High;
        lowText = column.Unsigned ? QStringLiteral("0") : QString(QLatin1String(kind.LowText));
        highText = QLatin1String(column.Unsigned ? kind.UnsignedHighText : kind.HighText);
        return true;
    }
    return false;
}

// Tries the whole-number kinds, then decimal, then the floating kinds. Each rounds or compares in
// its own way, and a column of another kind is not judged.
std::optional<Misfit> NumberMisfit(const ColumnDefinition& column, double value, const QString& label)
{
    const QString explanation = QStringLiteral("Enter a number in that range and save again. ") + kNothingSaved;
    double low = 0, high = 0;
    QString lowText, highText;
    if (IntegerRange(column, low, high, lowText, highText)) {
        // The server rounds a fraction to the nearest whole number.
        const double whole = std::round(value);
        // For a signed tinyint 127.4 becomes 127 and fits, while 127.5 becomes 128 and is refused.
        // A value that is not a number fails both comparisons and is refused too.
        if (whole >= low && whole <= high) return std::nullopt;
        return Misfit{QStringLiteral("The field %1 holds whole numbers from %2 to %3.")
                          .arg(label, lowText, highText),
                      explanation};
    }
    if (column.DataType == QLatin1String("decimal") && column.Precision > 0 && column.Scale >= 0) {
        // The smallest step the column can hold. With precision 5 and scale 2 it is 0.01, and the
        // highest value is 1000 - 0.01 = 999.99.
        const double step = std::pow(10.0, -double(column.Scale));
        high = std::pow(10.0, double(column.Precision - column.Scale)) - step;
        low = column.Unsigned ? 0.0 : -high;
        const double rounded = std::round(value / step) * step;
        // Powers and quotients of decimal fractions are not exact in binary, so half a step of
        // slack keeps the bounds themselves from being refused. In the example 999.994 rounds to
        // 999.99 and fits; 999.996 rounds to 1000 and is refused.
        if (rounded >= low - step / 2 && rounded <= high + step / 2) return std::nullopt;
        return Misfit{QStringLiteral("The field %1 holds numbers from %2 to %3.")
                          .arg(label, QString::number(low, 'f', int(column.Scale)),
                               QString::number(high, 'f', int(column.Scale))),
                      explanation};
    }
    if (column.DataType == QLatin1String("float") || column.DataType == QLatin1String("double")) {
        high = column.DataType == QLatin1String("float") ? double(std::numeric_limits<float>::max())
                                                         : std::numeric_limits<double>::max();
        low = column.Unsigned ? 0.0 : -high;
        // The finite test states the rule for infinities and for values that are not numbers;
        // neither has a place in the range.
        if (std::isfinite(value) && value >= low && value <= high) return std::nullopt;
        return Misfit{QStringLiteral("The field %1 holds numbers from %2 to %3.")
                          .arg(label, QString::number(low), QString::number(high)),
                      explanation};
    }
    return std::nullopt;
}

// Must name the same kinds as NumberMisfit handles: one missing here is never checked, and one
// missing there passes unjudged.
bool IsNumberType(const QString& type)
{
    static const char* const kinds[] = {"tinyint", "smallint", "mediumint", "int", "bigint",
                                        "decimal", "float",    "double"};
    for (const char* kind : kinds)
        if (type == QLatin1String(kind)) return true;
    return false;
}

// The value as a number, when it is one (a number, or a text that reads as one).
std::optional<double> NumberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding blanks are ignored, so " 12 " counts as 12. An empty text or one with other
        // characters is no number, and ValueMisfit then lets it pass for a number column.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok) return number;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Picks the check by the column's kind, not the value's. A number meant for a text column is
// measured as text: 12345 has 5 characters and does not fit a width of 4.
std::optional<Misfit> ValueMisfit(const ColumnDefinition& column, const FieldToFit& field)
{
    // A null has no length or range to check; whether the column allows it is not judged here.
    if (field.Value.isNull() || !field.Value.isValid()) return std::nullopt;
    if (IsTextType(column.DataType)) {
        const int type = field.Value.typeId();
        // Dates and other kinds are written in the server's own form.
        if (type != QMetaType::QString && !NumberOf(field.Value)) return std::nullopt;
        return TextMisfit(column, field.Value.toString(), field.Label);
    }
    if (IsNumberType(column.DataType)) {
        if (const std::optional<double> number = NumberOf(field.Value)) return NumberMisfit(column, *number, field.Label);
    }
    return std::nullopt;
}

// The bytes 0x80 to 0x9F of the server's latin1 (Windows-1252; its unused
// bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the control characters of
// those codes).
constexpr char16_t kLatin1High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Codes below 0x80 and from 0xA0 to 0xFF are the same in Unicode and in this set; the rest must be
// found in the table. So the euro sign (0x20AC) is held, while U+0080, whose byte the euro sign
// occupies, is not. Surrogates are not in the table, so characters outside the basic plane are
// refused.
bool Latin1Holds(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    for (const char16_t mapped : kLatin1High)
        if (mapped == c) return true;
    return false;
}

}  // namespace

bool CharacterSetHolds(const QString& characterSet, const QString& text)
{
    // Callers may pass the name in any letter case; the comparisons below are in lower case.
    const QString set = characterSet.toLower();
    if (set == QLatin1String("latin1")) {
        for (const QChar c : text)
            if (!Latin1Holds(c.unicode())) return false;
        return true;
    }
    if (set == QLatin1String("ascii")) {
        for (const QChar c : text)
            if (c.unicode() >= 0x80) return false;
        return true;
    }
    // utf8 is utf8mb3 on the servers this program speaks to; ucs2 is the basic plane too.
    if (set == QLatin1String("utf8mb3") || set == QLatin1String("utf8") || set == QLatin1String("ucs2")) {
        // A surrogate is half of a character outside the basic plane, which needs the four-byte
        // form that these sets lack.
        for (const QChar c : text)
            if (c.isSurrogate()) return false;
        return true;
    }
    // Sets not named above, utf8mb4 among them, are taken to hold everything.
    return true;
}

FitResult CheckValueFits(const QString& table, const FieldToFit& field, Misfit& misfit)
{
    return FirstMisfit(table, {field}, misfit);
}

// Goes through the fields in the given order and stops at the first that does not fit. The misfit
// is set with Refused and left untouched with the other results.
FitResult FirstMisfit(const QString& table, const std::vector<FieldToFit>& fields, Misfit& misfit)
{
    if (fields.empty()) return FitResult::Fits;
    bool failed = false;
    const TableDefinition* definition = Definition(table, failed);
    if (failed) return FitResult::Failed;
    if (!definition) return FitResult::Fits;
    for (const FieldToFit& field : fields) {
        auto column = definition->constFind(field.Column.toLower());
        // A column the table does not have gives nothing to check against and is passed over.
        if (column == definition->constEnd()) continue;
        if (std::optional<Misfit> found = ValueMisfit(*column, field)) {
            misfit = *found;
            return FitResult::Refused;
        }
    }
    return FitResult::Fits;
}

// Shows the message for a refused value itself, so a caller need not show it again. With Failed
// there is no misfit to show, and the result alone tells the caller that nothing was checked.
FitResult CheckValuesFit(const QString& table, const std::vector<FieldToFit>& fields)
{
    Misfit misfit;
    const FitResult result = FirstMisfit(table, fields, misfit);
    if (result == FitResult::Refused)
        MessageBox(kIconStop, misfit.Message, misfit.Explanation, QString(), QString(), QString(), 1);
    return result;
}

// Gives 0 when there is no width to go by: no open database, a failed read, an unknown column or
// one that is not text. A caller must not take 0 as a limit.
int ColumnWidth(const QString& table, const QString& column)
{
    bool failed = false;
    const TableDefinition* definition = Definition(table, failed);
    if (!definition) return 0;
    auto found = definition->constFind(column.toLower());
    if (found == definition->constEnd() || !IsTextType(found->DataType) || found->MaxCharacters < 0) return 0;
    // The width of a longtext (4294967295) is beyond an int and would turn negative without the
    // cap.
    return int(std::min<qint64>(found->MaxCharacters, std::numeric_limits<int>::max()));
}

// Needed when columns change while the database name stays the same, which the name check in
// Definition cannot notice. Pointers it returned earlier are invalid afterwards.
void ForgetColumnDefinitions() { Cache() = DefinitionCache(); }

namespace {
// The constant is there for its initialiser, which registers the function during static
// initialisation without a call from elsewhere.
const bool kColumnDefinitionsRegistered = RegisterDatabaseState("the column definitions", &ForgetColumnDefinitions);
}  // namespace

}  // namespace Data
