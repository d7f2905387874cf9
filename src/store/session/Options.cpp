#include "session/Options.h"

#include "camplife/Labels.h"
#include "data/App.h"
#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/CipherKey.h"
#include "data/Data.h"
#include "data/Numbers.h"
#include "data/ProductFolder.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "session/OptionValues.h"
#include "session/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace Globals {

namespace {

const QString kOptionsFileName = QStringLiteral("Options.ini");

#ifdef Q_OS_WIN
const char* const kLineEnd = "\r\n";
#else
const char* const kLineEnd = "\n";
#endif

// ---- value forms ---------------------------------------------------------------

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// "&h", then alpha (00 for an opaque colour), red, green and blue in hexadecimal.
QString ColorText(quint32 color)
{
    return QStringLiteral("&h") + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QString RealText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

QString OptionsDateText(const QDateTime& date)
{
    return date.isValid() ? date.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString Enciphered(const QString& value, const QString& key)
{
    return QStringLiteral("==") + QString::fromLatin1(Data::RC4Hex(value.toUtf8(), key).toBase64());
}

// A value that begins with "==" is deciphered; any other is taken as it stands.
QString Deciphered(const QString& value, const QString& key)
{
    if (!value.startsWith(QLatin1String("=="))) return value;
    return QString::fromUtf8(Data::RC4Hex(QByteArray::fromBase64(value.mid(2).toLatin1()), key));
}

QString SlotKey(qint64 slot) { return People::BuildCipherKey(ConnectionKeyNumber(slot)); }

// The number a value begins with, truncated toward zero; "&h" and hexadecimal
// digits read as a hexadecimal number (the colours).
qint64 LeadingOptionNumber(const QString& value)
{
    const QString t = value.trimmed();
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        qsizetype end = 2;
        while (end < t.size() && end < 18 && t[end].unicode() < 128 && isxdigit(t[end].unicode())) ++end;
        return static_cast<qint64>(t.mid(2, end - 2).toULongLong(nullptr, 16));
    }
    return Data::LeadingInteger(t);
}

std::optional<qint64> WholeNumber(const QString& value)
{
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

std::optional<double> RealNumber(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// ---- the registration rows ---------------------------------------------------------

OptionRow FlagRow(const char* section, const char* key, bool& variable, bool initial)
{
    return {section, key, &variable, initial, OptionForm::Flag};
}
OptionRow NumberRow(const char* section, const char* key, qint64& variable, qint64 initial,
                    void (*afterRead)() = nullptr)
{
    return {section, key, &variable, initial, OptionForm::Number, afterRead};
}
// A delay read from the file keeps within the longest delay the options
// window stores.
void BoundDelays()
{
    Data::SearchTimerPeriod = std::min(Data::SearchTimerPeriod, kLongestDelay);
    Data::GridHoverTimer = std::min(Data::GridHoverTimer, kLongestDelay);
}
OptionRow WholeRow(const char* section, const char* key, qint64& variable, qint64 initial,
                   void (*afterRead)() = nullptr)
{
    return {section, key, &variable, initial, OptionForm::Whole, afterRead};
}
OptionRow ColourRow(const char* key, quint32& variable, quint32 initial)
{
    return {"Options", key, &variable, initial, OptionForm::Colour};
}
OptionRow MarginRow(const char* key, double& variable)
{
    return {"Print", key, &variable, 0.0, OptionForm::Margin};
}
OptionRow TextRow(const char* section, const char* key, QString& variable, const QString& initial)
{
    return {section, key, &variable, initial, OptionForm::Text};
}
OptionRow SecretRow(const char* key, QString& variable)
{
    return {"Autologin", key, &variable, QString(), OptionForm::Secret};
}

// In the order of the file.
const std::vector<OptionRow>& BuiltInOptionRows()
{
    static const std::vector<OptionRow> rows{
        TextRow("Autologin", "Username", Data::AutoLoginUsername, QString()),
        SecretRow("Password", Data::AutoLoginPassword),
        SecretRow("Validation", Data::AutoLoginValidation),

        // Written at all, the file says the first run is over.
        {"First Time", "Run", &Data::FirstRun, true, OptionForm::Flag, nullptr, "False"},
        FlagRow("First Time", "Options Info", Data::OptionsInfo, false),

        NumberRow("Options", "SearchTimerPeriod", Data::SearchTimerPeriod, 500, BoundDelays),
        NumberRow("Options", "PrintTo", Data::PrintTo, 2),
        NumberRow("Options", "Orientation", orvo::Orientation, orvo::kOrientationAsReportAsks),
        NumberRow("Options", "MaxDisplays", ::MaxDisplays, 20),
        NumberRow("Options", "DisplayHoldTime", ::DisplayHoldTime, 900),
        NumberRow("Options", "GridMarginWidth", Data::GridMarginWidth, 35),
        NumberRow("Options", "GridColumnWidth", Data::GridColumnWidth, 95),
        NumberRow("Options", "GridHoverTimer", Data::GridHoverTimer, 750, BoundDelays),
        FlagRow("Options", "AutoRefresh", Data::AutoRefresh, false),
        FlagRow("Options", "ShowGroup", Data::ShowGroup, false),
        FlagRow("Options", "DarkMode", Data::DarkMode, false),
        FlagRow("Options", "DarkModeSystem", Data::DarkModeSystem, true),
        FlagRow("Options", "TabsShowClose", Data::TabsShowClose, true),
        ColourRow("GridColorActivityBG", Data::GridColorActivityBG, 0xFFFFFF),
        ColourRow("GridColorMealBG", Data::GridColorMealBG, 0xF2F2F2),
        ColourRow("GridColorNormal", Data::GridColorNormal, 0x000000),
        ColourRow("GridColorDefault", Data::GridColorDefault, 0x0000FF),
        ColourRow("GridColorWarning", Data::GridColorWarning, 0x555555),
        ColourRow("GridColorError", Data::GridColorError, 0xFF0000),
        ColourRow("GridColorSmudge", Data::GridColorSmudge, 0xFFFFBB),
        ColourRow("GridColorGroup", Data::GridColorGroup, 0x009900),
        ColourRow("GridColorSearch", Data::GridColorSearch, 0xFFB878),
        ColourRow("GridColorActivityBGD", Data::GridColorActivityBGD, 0x000000),
        ColourRow("GridColorMealBGD", Data::GridColorMealBGD, 0x4A4A4A),
        ColourRow("GridColorNormalD", Data::GridColorNormalD, 0xFFFFFF),
        ColourRow("GridColorDefaultD", Data::GridColorDefaultD, 0x80FFFF),
        ColourRow("GridColorWarningD", Data::GridColorWarningD, 0xBB77FF),
        ColourRow("GridColorErrorD", Data::GridColorErrorD, 0xFF0000),
        ColourRow("GridColorSmudgeD", Data::GridColorSmudgeD, 0x888800),
        ColourRow("GridColorGroupD", Data::GridColorGroupD, 0x55FF55),
        ColourRow("GridColorSearchD", Data::GridColorSearchD, 0x7B593A),
        FlagRow("Options", "ShowDebugInfo", Data::DebugInfo, false),
        FlagRow("Options", "ShowDebugSQL", Data::DebugSQL, false),
        FlagRow("Options", "ShowDebugLog", Data::DebugLog, false),
        FlagRow("Options", "ShowOutOfCamp", Data::CheckInOpen, false),
        FlagRow("Options", "RestoreTabs", Data::RestoreTabs, true),
        {"Options", "UpdatesChecked", &Data::UpdatesChecked, QDateTime(), OptionForm::Date},

        // A day of -1 (no week chosen yet) is no week 0: the first week until the
        // connection sets the days.
        WholeRow("Context", "DayBegin", Data::DayBegin, -1,
                 [] { Data::WeekBegin = std::max<qint64>(1, Data::WeekOfDay(Data::DayBegin)); }),
        WholeRow("Context", "DayEnd", Data::DayEnd, -1,
                 [] { Data::WeekEnd = std::max<qint64>(1, Data::WeekOfDay(Data::DayEnd)); }),
        FlagRow("Context", "ShowMeals", Data::ShowMeals, false),
        FlagRow("Context", "ShowHiddenEvents", Data::ShowHiddenEvents, false),
        NumberRow("Context", "SkillSourceIndex", Data::SkillSourceIndex, 0),
        NumberRow("Context", "StaffSelect_radActive", Data::StaffSelectRadActive, 1),
        NumberRow("Context", "StaffSelect_radContract", Data::StaffSelectRadContract, 3),
        NumberRow("Context", "StaffSelect_radUpdate", Data::StaffSelectRadUpdate, 3),
        FlagRow("Context", "StaffSelect_ByFirst", Data::StaffSelectByFirst, false),

        MarginRow("Top", orvo::MarginTop),
        MarginRow("Bottom", orvo::MarginBottom),
        MarginRow("Left", orvo::MarginLeft),
        MarginRow("Right", orvo::MarginRight),
        TextRow("Print", "FontName", orvo::FontName, QStringLiteral("Arial")),
        WholeRow("Print", "FontSize", orvo::FontSize, 10),
        TextRow("Print", "LabelsInbox", LabelsInbox, QStringLiteral("C:\\LabelsToPrint")),
    };
    return rows;
}

// Rows added while a ScopedOptionRow lives, by its id.
std::vector<std::pair<qint64, OptionRow>>& AddedOptionRows()
{
    static std::vector<std::pair<qint64, OptionRow>> rows;
    return rows;
}

template <typename Visit>
void ForEachOptionRow(Visit&& visit)
{
    for (const OptionRow& row : BuiltInOptionRows()) visit(row);
    for (const auto& [id, row] : AddedOptionRows()) visit(row);
}

bool SameOptionName(const char* name, const QString& other)
{
    return other.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void ResetOptionRow(const OptionRow& row)
{
    std::visit(
        [&row](auto* variable) {
            *variable = std::get<std::remove_pointer_t<decltype(variable)>>(row.Initial);
        },
        row.Variable);
}

QString OptionRowText(const OptionRow& row)
{
    if (row.WrittenAs) return QLatin1String(row.WrittenAs);
    switch (row.Form) {
    case OptionForm::Flag: return BoolText(*std::get<bool*>(row.Variable));
    case OptionForm::Number:
    case OptionForm::Whole: return QString::number(*std::get<qint64*>(row.Variable));
    case OptionForm::Colour: return ColorText(*std::get<quint32*>(row.Variable));
    case OptionForm::Margin: return RealText(*std::get<double*>(row.Variable));
    case OptionForm::Text: return *std::get<QString*>(row.Variable);
    case OptionForm::Secret: return Enciphered(*std::get<QString*>(row.Variable), QString());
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
    case OptionForm::Flag:
        *std::get<bool*>(row.Variable) = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        break;
    case OptionForm::Number: *std::get<qint64*>(row.Variable) = LeadingOptionNumber(value); break;
    case OptionForm::Whole: {
        const auto number = WholeNumber(value);
        if (!number) return;
        *std::get<qint64*>(row.Variable) = *number;
        break;
    }
    case OptionForm::Colour:
        *std::get<quint32*>(row.Variable) = static_cast<quint32>(LeadingOptionNumber(value));
        break;
    case OptionForm::Margin: {
        const auto inches = RealNumber(value);
        if (!inches) return;
        *std::get<double*>(row.Variable) = *inches == 0 ? 0.5 : *inches;
        break;
    }
    case OptionForm::Text: *std::get<QString*>(row.Variable) = value; break;
    case OptionForm::Secret: *std::get<QString*>(row.Variable) = Deciphered(value, QString()); break;
    case OptionForm::Date: {
        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-M-d"));
        if (!date.isValid()) return;
        *std::get<QDateTime*>(row.Variable) = date.startOfDay();
        break;
    }
    }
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
    void Key(const QString& key, const QString& value)
    {
        text_ += key.toUtf8();
        text_ += '\t';
        text_ += value.toUtf8();
        text_ += kLineEnd;
    }
    void Key(const char* key, const QString& value) { Key(QLatin1String(key), value); }
    void Key(const char* key, qint64 value) { Key(key, QString::number(value)); }
    QByteArray Text() const { return text_; }

private:
    QByteArray text_;
};

// The lists a section holds besides its rows, written and read by its own code.
void WriteTabs(Lines& out)
{
    out.Key("DBID", Data::DBID);
    out.Key("UserID", Data::CurrentUserID);
    for (const QString& tab : Data::SavedTabs) out.Key("Tab", tab);
}

void ReadTabs(const QString& key, const QString& value)
{
    if (SameOptionName("DBID", key)) {
        Data::TabsDBID = value;
    } else if (SameOptionName("UserID", key)) {
        if (const auto user = WholeNumber(value)) Data::TabsUserID = *user;
    } else if (SameOptionName("Tab", key)) {
        Data::SavedTabs << value;
    }
}

void WriteConnections(Lines& out, bool sortConnections)
{
    if (sortConnections) SortConnections();
    out.Key("Connect", App().DatabaseConnectionIndex);
    const auto& saved = App().DatabaseConnection;
    for (size_t j = 1; j < saved.size(); ++j) {
        if (saved[j].isEmpty()) continue;
        out.Key(QString::number(j), Enciphered(saved[j], SlotKey(static_cast<qint64>(j))));
    }
}

void ReadConnection(const QString& key, bool hasValue, const QString& value)
{
    if (SameOptionName("Connect", key)) {
        if (hasValue) App().DatabaseConnectionIndex = LeadingOptionNumber(value);
        return;
    }
    const qint64 slot = LeadingOptionNumber(key);
    if (slot < 0 || slot >= static_cast<qint64>(App().DatabaseConnection.size())) return;
    App().DatabaseConnection[static_cast<size_t>(slot)] = Deciphered(value, SlotKey(slot));
}

void WriteSetDays(Lines& out)
{
    for (size_t i = 0; i < Data::SetDaysRanges.size(); ++i) {
        const auto& row = Data::SetDaysRanges[i];
        if (row[0] == -1) continue;
        out.Key(QString::number(i), QStringLiteral("%1\t%2\t%3").arg(row[0]).arg(row[1]).arg(Data::SetDaysLabels[i]));
    }
}

void ReadSetDays(const QStringList& fields)
{
    if (fields.size() < 3) return;
    const auto row = WholeNumber(fields[0]);
    const auto first = WholeNumber(fields[1]);
    const auto last = WholeNumber(fields[2]);
    if (!row || !first || !last || *row < 0 || *row >= Data::kSetDaysRows) return;
    Data::SetDaysRanges[static_cast<size_t>(*row)] = {*first, *last};
    if (fields.size() > 3) Data::SetDaysLabels[static_cast<size_t>(*row)] = fields[3];
}

// The older layout of the day ranges, by weeks: read only.
void ReadSetWeeks(const QStringList& fields)
{
    if (fields.size() < 2) return;
    const auto row = WholeNumber(fields[0]);
    const QStringList weeks = fields[1].split(QLatin1Char('-'));
    if (!row || *row < 0 || *row >= Data::kSetDaysRows || weeks.size() < 2) return;
    const auto firstWeek = WholeNumber(weeks[0]);
    const auto lastWeek = WholeNumber(weeks[1]);
    if (!firstWeek || !lastWeek) return;
    Data::SetDaysRanges[static_cast<size_t>(*row)] = {7 * *firstWeek - 7, 7 * *lastWeek - 1};
}

enum class OptionSectionLists { None, Tabs, Connections, SetDays, SetWeeks };

struct OptionSection {
    const char* Name;
    OptionSectionLists Lists = OptionSectionLists::None;
    bool (*Written)() = nullptr;  // nullptr: always written
    const char* OlderName = nullptr;  // read as this section too
    bool BlankBefore = true;
};

// In the order of the file; [Set Weeks] is only read.
const std::array<OptionSection, 9>& OptionSections()
{
    static const std::array<OptionSection, 9> sections{{
        {"Autologin", OptionSectionLists::None, [] { return !Data::AutoLoginUsername.isEmpty(); }, nullptr, false},
        {"First Time"},
        {"Options"},
        {"Tabs", OptionSectionLists::Tabs, [] { return Data::RestoreTabs; }},
        {"Context"},
        {"Database", OptionSectionLists::Connections},
        {"Set Days", OptionSectionLists::SetDays},
        {"Print", OptionSectionLists::None, nullptr, "Margins"},
        {"Set Weeks", OptionSectionLists::SetWeeks, [] { return false; }},
    }};
    return sections;
}

// The sections of added rows that no built-in section names, in the order of their rows.
QStringList AddedOptionSections()
{
    QStringList names;
    for (const auto& [id, row] : AddedOptionRows()) {
        const QString name = QLatin1String(row.Section);
        const bool known = std::any_of(OptionSections().begin(), OptionSections().end(), [&](const OptionSection& s) {
            return SameOptionName(s.Name, name);
        });
        if (!known && !names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

void WriteOptionRows(Lines& out, const QString& section)
{
    ForEachOptionRow([&](const OptionRow& row) {
        if (SameOptionName(row.Section, section)) out.Key(row.Key, OptionRowText(row));
    });
}

// A line of a section (its name in capitals as the file gave it).
void ReadLine(const QString& section, const QStringList& fields)
{
    const QString& key = fields[0];
    const bool hasValue = fields.size() > 1;
    const QString value = hasValue ? fields[1] : QString();

    const OptionSection* known = nullptr;
    for (const OptionSection& candidate : OptionSections()) {
        if (SameOptionName(candidate.Name, section) ||
            (candidate.OlderName && SameOptionName(candidate.OlderName, section))) {
            known = &candidate;
            break;
        }
    }
    switch (known ? known->Lists : OptionSectionLists::None) {
    case OptionSectionLists::Tabs: ReadTabs(key, value); return;
    case OptionSectionLists::Connections: ReadConnection(key, hasValue, value); return;
    case OptionSectionLists::SetDays: ReadSetDays(fields); return;
    case OptionSectionLists::SetWeeks: ReadSetWeeks(fields); return;
    case OptionSectionLists::None: break;
    }
    const QString rowsSection = known ? QString::fromLatin1(known->Name) : section;
    bool taken = false;
    ForEachOptionRow([&](const OptionRow& row) {
        if (taken || !SameOptionName(row.Section, rowsSection) || !SameOptionName(row.Key, key)) return;
        taken = true;
        ReadOptionRow(row, hasValue, value);
    });
}

}  // namespace

qint64 ConnectionKeyNumber(qint64 slot)
{
    // The base (a setting, nine digits when built in) plus the square of the
    // slot, worked out in floating point.
    bool ok = false;
    qint64 base = Data::ConnectionKeyBase.toLongLong(&ok);
    if (!ok) base = Data::DefaultConnectionKeyBase().toLongLong();
    return static_cast<qint64>(static_cast<double>(base) + static_cast<double>(slot) * static_cast<double>(slot));
}

void SortConnections()
{
    auto& saved = App().DatabaseConnection;
    const qint64 index = App().DatabaseConnectionIndex;
    std::optional<QString> remembered;
    if (index >= 0 && index < static_cast<qint64>(saved.size())) remembered = saved[static_cast<size_t>(index)];

    struct Keyed {
        QString key;
        QString slot;
    };
    std::vector<Keyed> keyed;
    for (size_t k = 1; k < saved.size(); ++k) {
        QString key = QStringLiteral("|");
        if (!saved[k].isEmpty()) {
            Data::ConnectionEntry entry;
            if (Data::ConnectionEntry::Decode(saved[k], entry)) {
                key = entry.Name;
            } else {
                const QString text = QString::fromUtf8(QByteArray::fromBase64(saved[k].toLatin1()));
                key = text.section(QLatin1Char(','), 0, 0);
            }
        }
        keyed.push_back({key, saved[k]});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });
    for (size_t k = 1; k < saved.size(); ++k) saved[k] = keyed[k - 1].slot;

    if (!remembered) return;
    for (size_t k = 1; k < saved.size(); ++k) {
        if (saved[k] == *remembered) {
            App().DatabaseConnectionIndex = static_cast<qint64>(k);
            return;
        }
    }
}

QByteArray OptionsText(bool sortConnections)
{
    Lines out;
    for (const OptionSection& section : OptionSections()) {
        if (section.Written && !section.Written()) continue;
        const QString name = QLatin1String(section.Name);
        out.Header(name, section.BlankBefore);
        WriteOptionRows(out, name);
        switch (section.Lists) {
        case OptionSectionLists::Tabs: WriteTabs(out); break;
        case OptionSectionLists::Connections: WriteConnections(out, sortConnections); break;
        case OptionSectionLists::SetDays: WriteSetDays(out); break;
        case OptionSectionLists::SetWeeks:
        case OptionSectionLists::None: break;
        }
    }
    for (const QString& name : AddedOptionSections()) {
        out.Header(name, true);
        WriteOptionRows(out, name);
    }
    return out.Text();
}

void ResetOptions()
{
    ForEachOptionRow([](const OptionRow& row) { ResetOptionRow(row); });
}

ScopedOptionRow::ScopedOptionRow(const OptionRow& row)
{
    static qint64 next = 0;
    id_ = ++next;
    AddedOptionRows().emplace_back(id_, row);
    ResetOptionRow(row);
}

ScopedOptionRow::~ScopedOptionRow()
{
    std::erase_if(AddedOptionRows(), [this](const auto& added) { return added.first == id_; });
}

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
    ForEachOptionRow([](const OptionRow& row) {
        if (row.Form != OptionForm::Margin) return;
        double& margin = *std::get<double*>(row.Variable);
        if (margin == 0) margin = 0.5;
    });
}

}  // namespace

void ReadOptionsText(const QString& text)
{
    for (auto& row : Data::SetDaysRanges) row = {-1, -1};
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF))) body = body.mid(1);  // a byte-order mark some editors add

    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
    QString section;
    for (const QStringView raw : body.split(kLineBreak)) {
        const QString line = raw.trimmed().toString();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The last character is dropped whatever it is.
            section = line.mid(1, std::max<qsizetype>(0, line.size() - 2)).toUpper();
            continue;
        }
        ReadLine(section, line.split(QLatin1Char('\t')));
    }

    KeepPrintableMargins();
}

void ReadOptions()
{
    // Also on the first run, with no options file yet: the defaults' margins of 0
    // would print from the paper's very edge.
    KeepPrintableMargins();
    const QString path = ProductFileForReading(kOptionsFileName);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    ReadOptionsText(QString::fromUtf8(file.readAll()));
}

}  // namespace Globals
