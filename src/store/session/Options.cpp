#include "session/Options.h"

#include "app/App.h"
#include "camplife/Labels.h"
#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/Connect.h"
#include "data/Data.h"
#include "data/Numbers.h"
#include "model/People.h"
#include "reports/Output.h"
#include "session/ProductFolder.h"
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

// ---- the option globals by key -----------------------------------------------------

struct BoolOption {
    const char* key;
    bool* value;
};
struct NumberOption {
    const char* key;
    qint64* value;
};
struct ColorOption {
    const char* key;
    quint32* value;
};

const std::array<ColorOption, 18>& ColorOptions()
{
    static const std::array<ColorOption, 18> options{{
        {"GridColorActivityBG", &Data::GridColorActivityBG},
        {"GridColorMealBG", &Data::GridColorMealBG},
        {"GridColorNormal", &Data::GridColorNormal},
        {"GridColorDefault", &Data::GridColorDefault},
        {"GridColorWarning", &Data::GridColorWarning},
        {"GridColorError", &Data::GridColorError},
        {"GridColorSmudge", &Data::GridColorSmudge},
        {"GridColorGroup", &Data::GridColorGroup},
        {"GridColorSearch", &Data::GridColorSearch},
        {"GridColorActivityBGD", &Data::GridColorActivityBGD},
        {"GridColorMealBGD", &Data::GridColorMealBGD},
        {"GridColorNormalD", &Data::GridColorNormalD},
        {"GridColorDefaultD", &Data::GridColorDefaultD},
        {"GridColorWarningD", &Data::GridColorWarningD},
        {"GridColorErrorD", &Data::GridColorErrorD},
        {"GridColorSmudgeD", &Data::GridColorSmudgeD},
        {"GridColorGroupD", &Data::GridColorGroupD},
        {"GridColorSearchD", &Data::GridColorSearchD},
    }};
    return options;
}

// Keys of [Options] read by the leading-number rule.
const std::array<NumberOption, 8>& NumberOptions()
{
    static const std::array<NumberOption, 8> options{{
        {"SearchTimerPeriod", &Data::SearchTimerPeriod},
        {"PrintTo", &Data::PrintTo},
        {"Orientation", &orvo::Orientation},
        {"MaxDisplays", &::MaxDisplays},
        {"DisplayHoldTime", &::DisplayHoldTime},
        {"GridMarginWidth", &Data::GridMarginWidth},
        {"GridColumnWidth", &Data::GridColumnWidth},
        {"GridHoverTimer", &Data::GridHoverTimer},
    }};
    return options;
}

const std::array<BoolOption, 10>& BoolOptions()
{
    static const std::array<BoolOption, 10> options{{
        {"AutoRefresh", &Data::AutoRefresh},
        {"ShowGroup", &Data::ShowGroup},
        {"DarkMode", &Data::DarkMode},
        {"DarkModeSystem", &Data::DarkModeSystem},
        {"TabsShowClose", &Data::TabsShowClose},
        {"ShowDebugInfo", &Data::DebugInfo},
        {"ShowDebugSQL", &Data::DebugSQL},
        {"ShowDebugLog", &Data::DebugLog},
        {"ShowOutOfCamp", &Data::CheckInOpen},
        {"RestoreTabs", &Data::RestoreTabs},
    }};
    return options;
}

// ---- writing -----------------------------------------------------------------------

class Lines {
public:
    void Header(const char* name, bool blankBefore = true)
    {
        if (blankBefore) text_ += kLineEnd;
        text_ += '[';
        text_ += name;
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
    void Key(const char* key, bool value) { Key(key, BoolText(value)); }
    QByteArray Text() const { return text_; }

private:
    QByteArray text_;
};

// ---- reading -----------------------------------------------------------------------

void ReadLine(const QString& section, const QStringList& fields)
{
    const QString key = fields[0].toUpper();
    const bool hasValue = fields.size() > 1;
    const QString value = hasValue ? fields[1] : QString();
    auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (section == QLatin1String("AUTOLOGIN")) {
        if (is("Username")) Data::AutoLoginUsername = value;
        else if (is("Password")) Data::AutoLoginPassword = Deciphered(value, QString());
        else if (is("Validation")) Data::AutoLoginValidation = Deciphered(value, QString());
        return;
    }
    if (section == QLatin1String("FIRST TIME")) {
        if (!hasValue) return;
        if (is("Options Info")) Data::OptionsInfo = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        else if (is("Run")) Data::FirstRun = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        return;
    }
    if (section == QLatin1String("OPTIONS")) {
        if (!hasValue) return;
        for (const auto& option : NumberOptions()) {
            if (is(option.key)) {
                *option.value = LeadingOptionNumber(value);
                return;
            }
        }
        for (const auto& option : ColorOptions()) {
            if (is(option.key)) {
                *option.value = static_cast<quint32>(LeadingOptionNumber(value));
                return;
            }
        }
        for (const auto& option : BoolOptions()) {
            if (is(option.key)) {
                *option.value = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                return;
            }
        }
        if (is("UpdatesChecked")) {
            const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-M-d"));
            if (date.isValid()) Data::UpdatesChecked = date.startOfDay();
        }
        return;
    }
    if (section == QLatin1String("CONTEXT")) {
        if (!hasValue) return;
        const bool flag = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        if (is("DayBegin")) {
            if (const auto day = WholeNumber(value)) {
                Data::DayBegin = *day;
                Data::WeekBegin = Data::WeekOfDay(Data::DayBegin);
            }
        } else if (is("DayEnd")) {
            if (const auto day = WholeNumber(value)) {
                Data::DayEnd = *day;
                Data::WeekEnd = Data::WeekOfDay(Data::DayEnd);
            }
        } else if (is("ShowMeals")) {
            Data::ShowMeals = flag;
        } else if (is("ShowHiddenEvents")) {
            Data::ShowHiddenEvents = flag;
        } else if (is("SkillSourceIndex")) {
            Data::SkillSourceIndex = LeadingOptionNumber(value);
        } else if (is("StaffSelect_radActive")) {
            Data::StaffSelectRadActive = LeadingOptionNumber(value);
        } else if (is("StaffSelect_radContract")) {
            Data::StaffSelectRadContract = LeadingOptionNumber(value);
        } else if (is("StaffSelect_radUpdate")) {
            Data::StaffSelectRadUpdate = LeadingOptionNumber(value);
        } else if (is("StaffSelect_ByFirst")) {
            Data::StaffSelectByFirst = flag;
        }
        return;
    }
    if (section == QLatin1String("DATABASE")) {
        if (is("Connect")) {
            if (hasValue) App().DatabaseConnectionIndex = LeadingOptionNumber(value);
            return;
        }
        const qint64 slot = LeadingOptionNumber(key);
        if (slot < 0 || slot >= static_cast<qint64>(App().DatabaseConnection.size())) return;
        App().DatabaseConnection[static_cast<size_t>(slot)] = Deciphered(value, SlotKey(slot));
        return;
    }
    if (section == QLatin1String("PRINT") || section == QLatin1String("MARGINS")) {
        double* margin = is("Top")      ? &orvo::MarginTop
                         : is("Bottom") ? &orvo::MarginBottom
                         : is("Left")   ? &orvo::MarginLeft
                         : is("Right")  ? &orvo::MarginRight
                                        : nullptr;
        if (margin) {
            if (const auto inches = RealNumber(value)) *margin = *inches == 0 ? 0.5 : *inches;
        } else if (is("FontName")) {
            orvo::FontName = value;
        } else if (is("FontSize")) {
            if (const auto size = WholeNumber(value)) orvo::FontSize = *size;
        } else if (is("LabelsInbox")) {
            LabelsInbox = value;
        }
        return;
    }
    if (section == QLatin1String("SET DAYS")) {
        if (fields.size() < 3) return;
        const auto row = WholeNumber(fields[0]);
        const auto first = WholeNumber(fields[1]);
        const auto last = WholeNumber(fields[2]);
        if (!row || !first || !last || *row < 0 || *row >= Data::kSetDaysRows) return;
        Data::SetDaysRanges[static_cast<size_t>(*row)] = {*first, *last};
        if (fields.size() > 3) Data::SetDaysLabels[static_cast<size_t>(*row)] = fields[3];
        return;
    }
    if (section == QLatin1String("SET WEEKS")) {
        if (!hasValue) return;
        const auto row = WholeNumber(fields[0]);
        const QStringList weeks = value.split(QLatin1Char('-'));
        if (!row || *row < 0 || *row >= Data::kSetDaysRows || weeks.size() < 2) return;
        const auto firstWeek = WholeNumber(weeks[0]);
        const auto lastWeek = WholeNumber(weeks[1]);
        if (!firstWeek || !lastWeek) return;
        Data::SetDaysRanges[static_cast<size_t>(*row)] = {7 * *firstWeek - 7, 7 * *lastWeek - 1};
        return;
    }
    if (section == QLatin1String("TABS")) {
        if (is("DBID")) Data::TabsDBID = value;
        else if (is("UserID")) {
            if (const auto user = WholeNumber(value)) Data::TabsUserID = *user;
        } else if (is("Tab")) {
            Data::SavedTabs << value;
        }
    }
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
    if (!Data::AutoLoginUsername.isEmpty()) {
        out.Header("Autologin", false);
        out.Key("Username", Data::AutoLoginUsername);
        out.Key("Password", Enciphered(Data::AutoLoginPassword, QString()));
        out.Key("Validation", Enciphered(Data::AutoLoginValidation, QString()));
    }

    out.Header("First Time");
    out.Key("Run", QStringLiteral("False"));
    out.Key("Options Info", Data::OptionsInfo);

    out.Header("Options");
    for (const auto& option : NumberOptions()) out.Key(option.key, *option.value);
    for (const char* key : {"AutoRefresh", "ShowGroup", "DarkMode", "DarkModeSystem", "TabsShowClose"}) {
        for (const auto& option : BoolOptions())
            if (qstrcmp(option.key, key) == 0) out.Key(key, *option.value);
    }
    for (const auto& option : ColorOptions()) out.Key(option.key, ColorText(*option.value));
    for (const char* key : {"ShowDebugInfo", "ShowDebugSQL", "ShowDebugLog", "ShowOutOfCamp", "RestoreTabs"}) {
        for (const auto& option : BoolOptions())
            if (qstrcmp(option.key, key) == 0) out.Key(key, *option.value);
    }
    out.Key("UpdatesChecked", OptionsDateText(Data::UpdatesChecked));

    if (Data::RestoreTabs) {
        out.Header("Tabs");
        out.Key("DBID", Data::DBID);
        out.Key("UserID", Data::CurrentUserID);
        for (const QString& tab : Data::SavedTabs) out.Key("Tab", tab);
    }

    out.Header("Context");
    out.Key("DayBegin", Data::DayBegin);
    out.Key("DayEnd", Data::DayEnd);
    out.Key("ShowMeals", Data::ShowMeals);
    out.Key("ShowHiddenEvents", Data::ShowHiddenEvents);
    out.Key("SkillSourceIndex", Data::SkillSourceIndex);
    out.Key("StaffSelect_radActive", Data::StaffSelectRadActive);
    out.Key("StaffSelect_radContract", Data::StaffSelectRadContract);
    out.Key("StaffSelect_radUpdate", Data::StaffSelectRadUpdate);
    out.Key("StaffSelect_ByFirst", Data::StaffSelectByFirst);

    out.Header("Database");
    if (sortConnections) SortConnections();
    out.Key("Connect", App().DatabaseConnectionIndex);
    const auto& saved = App().DatabaseConnection;
    for (size_t j = 1; j < saved.size(); ++j) {
        if (saved[j].isEmpty()) continue;
        out.Key(QString::number(j), Enciphered(saved[j], SlotKey(static_cast<qint64>(j))));
    }

    out.Header("Set Days");
    for (size_t i = 0; i < Data::SetDaysRanges.size(); ++i) {
        const auto& row = Data::SetDaysRanges[i];
        if (row[0] == -1) continue;
        out.Key(QString::number(i), QStringLiteral("%1\t%2\t%3").arg(row[0]).arg(row[1]).arg(Data::SetDaysLabels[i]));
    }

    out.Header("Print");
    out.Key("Top", RealText(orvo::MarginTop));
    out.Key("Bottom", RealText(orvo::MarginBottom));
    out.Key("Left", RealText(orvo::MarginLeft));
    out.Key("Right", RealText(orvo::MarginRight));
    out.Key("FontName", orvo::FontName);
    out.Key("FontSize", orvo::FontSize);
    out.Key("LabelsInbox", LabelsInbox);
    return out.Text();
}

bool WriteOptions(bool sortConnections)
{
    if (!Data::MainWindowOpened) return true;
    const QString folder = ProductFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;

    return WriteFileWhole(QDir(folder).filePath(kOptionsFileName), OptionsText(sortConnections));
}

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

    for (double* margin : {&orvo::MarginTop, &orvo::MarginBottom, &orvo::MarginLeft, &orvo::MarginRight}) {
        if (*margin == 0) *margin = 0.5;
    }
}

void ReadOptions()
{
    const QString path = ProductFileForReading(kOptionsFileName);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    ReadOptionsText(QString::fromUtf8(file.readAll()));
}

}  // namespace Globals
