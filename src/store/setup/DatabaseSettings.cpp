/*
 * Pure conversions between the texts of table db and what the settings fields show.
 * DatabaseSettingsStore::Load walks SettingsParams to fill a DatabaseSettings, taking the
 * missing-parameter and default texts from here for names without a row. The functions that turn a
 * field back into text get the loaded text too and compare meanings, not spellings. SaveInfo then
 * compares plain strings, so a value that came back respelled would be written as a change.
 * Nothing here runs SQL or keeps state beyond one constant table.
 */
#include "setup/DatabaseSettings.h"

#include "data/DateTexts.h"
#include "data/Numbers.h"

#include <QStringList>
#include <QUuid>

namespace DbSettings {

namespace {

// Both the highest version whose weights are shown and the version WeightListText writes, so an
// edited older list is stored as version 2.
constexpr int kWeightListVersion = 2;

qint64 WeightListVersion(const QStringList& items) { return Data::LeadingInteger(items.value(0)); }

}  // namespace

const std::vector<SettingsParam>& SettingsParams()
{
    using S = DatabaseSettings;
    using F = ParamForm;
    // Loading, comparing and following a save all loop over this table, so a text parameter
    // without a line here is neither read nor saved. The store also collects the changes of
    // dbColor and OpenDate when it reaches the DBID line, so that name has to stay.
    static const std::vector<SettingsParam> params{
        {"CampName", &S::CampName, F::Text},
        {"DatabaseTitle", &S::DatabaseTitle, F::Text},
        {"LoginBanner", &S::LoginBanner, F::Text},
        {"DBID", &S::DBID, F::Text},
        {"MaxWeek", &S::MaxWeek, F::Text},
        {"UnitWord", &S::UnitWord, F::Text},
        {"UnitWordPlural", &S::UnitWordPlural, F::Text},
        {"BunkWord", &S::BunkWord, F::Text},
        {"BunkWordPlural", &S::BunkWordPlural, F::Text},
        {"CALWord", &S::CALWord, F::Text},
        {"CAL2Word", &S::CAL2Word, F::Text},
        {"CITWord", &S::CITWord, F::Text},
        {"CAWord", &S::CAWord, F::Text},
        {"StktLevel1Word", &S::StktLevel1Word, F::Text},
        {"StktLevel1Indicator", &S::StktLevel1Indicator, F::Text},
        {"StktLevel2Word", &S::StktLevel2Word, F::Text},
        {"StktLevel2Indicator", &S::StktLevel2Indicator, F::Text},
        {"StktLevel3Word", &S::StktLevel3Word, F::Text},
        {"StktLevel3Indicator", &S::StktLevel3Indicator, F::Text},
        {"StktFlaggedWord", &S::StktFlaggedWord, F::Text},
        {"SignupShowInfo", &S::SignupShowInfo, F::ShowInfoFlag},
        {"DayOffActLocID", &S::DayOffActLocID, F::RecordId},
        {"NitOffActLocID", &S::NitOffActLocID, F::RecordId},
        {"DayOffPeriodID", &S::DayOffPeriodID, F::RecordId},
        {"DayOffEndPeriodID", &S::DayOffEndPeriodID, F::RecordId},
        {"NitOffPeriodID", &S::NitOffPeriodID, F::RecordId},
        {"TimeOffBegins", &S::TimeOffBegins, F::Date},
        {"TimeOffEnds", &S::TimeOffEnds, F::Date},
        {"PublishDateBegin", &S::PublishDateBegin, F::Date},
        {"PublishDateEnd", &S::PublishDateEnd, F::Date},
        {"SignupDateBegin", &S::SignupDateBegin, F::Date},
        {"SignupDateEnd", &S::SignupDateEnd, F::Date},
        {"MaxSkillLevel", &S::MaxSkillLevel, F::Text},
        {"SkillSources", &S::SkillSources, F::Text},
        {"DefaultStaff", &S::DefaultStaff, F::RecordId},
        {"StaffConfidential", &S::StaffConfidential, F::Flag},
        {"BunksLocked", &S::BunksLocked, F::Flag},
        {"FreePeriods", &S::FreePeriods, F::Text},
        {"MedPrepWarning", &S::MedPrepWarning, F::Text},
        {"MealPrepWarning", &S::MealPrepWarning, F::Text},
        {"AllowEmailLogin", &S::AllowEmailLogin, F::Flag},
        {"AlternateButton1Label", &S::AlternateButton1Label, F::Text},
        {"AltermateButton1URL", &S::AltermateButton1URL, F::Text},
        {"CamperScheduleParameters", &S::CamperScheduleParameters, F::WeightList},
        {"SlackAuthToken", &S::SlackAuthToken, F::Text},
        {"SlackBunkMsg", &S::SlackBunkMsg, F::Text},
        {"SlackStaffMsg", &S::SlackStaffMsg, F::Text},
    };
    return params;
}

QString MissingParamText(const QString& name)
{
    // Load puts this text into the member itself, so it can appear as a field's value and is
    // compared like any stored text.
    return QStringLiteral("ERROR: Database parameter '") + name + QStringLiteral("' not found");
}

// ---------------------------------------------------------------- flags and keys

bool FlagOn(const QString& text) { return Data::LeadingNumber(text) != 0; }

// Unlike FlagOn this compares the exact text, so an empty text or "00" counts as on.
bool ShowInfoOn(const QString& text) { return text != QLatin1String("0"); }

QString FlagText(bool checked, const QString& loaded)
{
    // A loaded "2" stays "2" while the box is checked and becomes "0" once it is unchecked.
    if (FlagOn(loaded) == checked) return loaded;
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

QString ShowInfoText(bool checked, const QString& loaded)
{
    if (ShowInfoOn(loaded) == checked) return loaded;
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

qint64 RecordId(const QString& text) { return Data::LeadingInteger(text); }

QString RecordIdText(std::optional<qint64> chosen, const QString& loaded)
{
    // Keys are compared as numbers: a loaded "12.0" with row 12 chosen comes back as "12.0", not
    // "12".
    if (!chosen || *chosen == RecordId(loaded)) return loaded;
    return QString::number(*chosen);
}

QString EndPeriodText(bool continues, std::optional<qint64> chosen, const QString& loaded)
{
    if (continues) return RecordIdText(chosen, loaded);
    return RecordId(loaded) == 0 ? loaded : QStringLiteral("0");
}

// ---------------------------------------------------------------- dates

std::optional<QDate> SqlDate(const QString& text)
{
    // The first ten characters drop a time, so "2025-06-29 00:00:00" reads as 2025-06-29. An
    // impossible day such as 2025-02-30 gives no date.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString SqlDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Qt counts Monday as 1 to Sunday as 7; the remainder plus one makes Sunday 1, Monday 2 and
// Saturday 7.
QString WeekdayOf(const QDate& date) { return WeekdayName(date.dayOfWeek() % 7 + 1, 2); }

QDate ShownDate(const QString& stored, const QDate& today) { return SqlDate(stored).value_or(today); }

QString ShowDay(const QString& typed)
{
    if (typed.isEmpty()) return {};
    const std::optional<QDateTime> date = ParseDate(typed);
    return date ? WeekdayOf(date->date()) : QString();
}

QString DateParamText(const QString& typed, const QString& loaded)
{
    if (typed.isEmpty()) return {};
    const std::optional<QDateTime> date = ParseDate(typed);
    // Handing the text back as typed makes it differ from a valid loaded date, which is what
    // brings it to the store's date check.
    if (!date) return typed;
    // Same day, same text: a loaded value with a time after the date keeps it. A loaded text that
    // is no date never matches, so the typed date replaces it.
    if (SqlDate(loaded) == date->date()) return loaded;
    return SqlDateText(date->date());
}

// ---------------------------------------------------------------- the weight list

QString DefaultWeightList(const QDate& openDate)
{
    // Item 0 is the version, items 1 to 15 are the weights, and the closing comma makes the date
    // item 16, where WeightsOf looks for the cutoff.
    return QStringLiteral("2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,") + SqlDateText(openDate);
}

ShownWeights WeightsOf(const QString& list, const QDate& openDate)
{
    // Empty parts are kept, so positions hold: in "2,,35" item 1 is empty and item 2 is "35".
    const QStringList items = list.split(QLatin1Char(','));
    const qint64 version = WeightListVersion(items);
    ShownWeights shown;
    if (version <= kWeightListVersion) {
        shown.Shown = true;
        // Index i + 1 steps over the version, and value() gives an empty text past the end of a
        // short list.
        for (int i = 0; i < kWeightCount; ++i) shown.Items[static_cast<size_t>(i)] = items.value(i + 1);
    }
    QDate cutoff = openDate;
    // Item 16 counts as a cutoff in version 2 alone; lists of other versions show the opening date
    // whatever they hold there.
    if (version == kWeightListVersion) cutoff = SqlDate(items.value(kWeightCount + 1)).value_or(openDate);
    shown.Cutoff = DateText(QDateTime(cutoff, QTime(0, 0)));
    return shown;
}

QString WeightListText(const ShownWeights& typed, const QString& loaded, const QDate& openDate, const QDate& today)
{
    // The loaded list is shown again and compared with the panel, so openDate must be the one the
    // panel was filled with. With another date, a cutoff taken from it would differ and an
    // untouched list would be rewritten.
    ShownWeights asLoaded = WeightsOf(loaded, openDate);
    ShownWeights asTyped = typed;
    asTyped.Shown = asLoaded.Shown;  // whether weights are shown is the list's, not the panel's
    if (asTyped == asLoaded) return loaded;

    // The list is rebuilt whole: version, fifteen items as typed, each with its comma, then the
    // date as item 16. Items of the loaded list beyond these are not carried over.
    QString list = QString::number(kWeightListVersion) + QLatin1Char(',');
    for (const QString& item : typed.Items) list += item + QLatin1Char(',');
    const std::optional<QDateTime> cutoff = ParseDate(typed.Cutoff);
    list += SqlDateText(cutoff ? cutoff->date() : today);
    return list;
}

// ---------------------------------------------------------------- captions, defaults, identity, colour

QString BunksLockedCaption(const QString& bunkWord) { return bunkWord + QStringLiteral(" schedules locked"); }

QString SlackBunkCaption(const QString& bunkWord)
{
    return QStringLiteral("New ") + bunkWord + QStringLiteral(" schedule:");
}

QString DefaultSlackBunkMsg(const QString& bunkWord) { return bunkWord + QStringLiteral(" ? has a new schedule"); }

QString DefaultSlackStaffMsg() { return QStringLiteral("You have a new schedule"); }

// Id128 leaves out braces and hyphens, and Qt writes the digits in lower case, hence toUpper.
QString NewDatabaseId() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

QString ColorParamText(quint32 rgb)
{
    // The mask drops bits above the 24 colour bits, and zero padding keeps six digits: 0x0000FF
    // becomes "&c0000ff".
    return QStringLiteral("&c") + QStringLiteral("%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

quint32 ColorOfParamText(const QString& text)
{
    // Eight characters are the prefix and six digits; the length test keeps a shorter text from
    // being read as a colour, and anything after the eighth is ignored.
    if (text.startsWith(QLatin1String("&c"), Qt::CaseInsensitive) && text.size() >= 8) {
        bool ok = false;
        const quint32 rgb = text.mid(2, 6).toUInt(&ok, 16);
        if (ok) return rgb;
    }
    return 0xFFFFFF;
}

}  // namespace DbSettings
