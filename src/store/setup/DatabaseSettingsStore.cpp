#include "setup/DatabaseSettingsStore.h"

#include "data/Calendar.h"
#include "data/CampWords.h"
#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "data/TextHelpers.h"
#include "orvo/Orvo.h"
#include "scheduling/RequestScoring.h"
#include "schema/Connect.h"
#include "slack/SlackConnector.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace DbSettings {

namespace {

using S = DatabaseSettings;

// Parameter names compare as the server compares them: without letter case.
QString SettingsKey(const QString& name) { return name.toLower(); }

// The dates, in the order they are checked, with the names the user knows them by.
struct SettingsDateField {
    const char* Name;
    QString S::*Member;
    const char* Label;
};

const std::vector<SettingsDateField>& SettingsDateFields()
{
    static const std::vector<SettingsDateField> fields{
        {"OpenDate", &S::OpenDate, "Camp Opening Date"},
        {"TimeOffBegins", &S::TimeOffBegins, "Time Off Begins"},
        {"TimeOffEnds", &S::TimeOffEnds, "Time Off Ends"},
        {"PublishDateBegin", &S::PublishDateBegin, "Published Days Begins"},
        {"PublishDateEnd", &S::PublishDateEnd, "Published Days Ends"},
        {"SignupDateBegin", &S::SignupDateBegin, "Signups Days Begins"},
        {"SignupDateEnd", &S::SignupDateEnd, "Signups Days Ends"},
    };
    return fields;
}

// Whole numbers the fields check when they are left, checked again here.
struct SettingsNumberField {
    QString S::*Member;
    const char* Label;
    qint64 Minimum;
    qint64 Maximum;
};

const std::vector<SettingsNumberField>& SettingsNumberFields()
{
    static const std::vector<SettingsNumberField> fields{
        {&S::MaxWeek, "Number of weeks", 1, 52},
        {&S::MaxSkillLevel, "Maximum Skill Level", 1, 99},
        {&S::FreePeriods, "Number of free periods", 0, 20},
    };
    return fields;
}

// The parameters the window shows with a default when they have no row: a
// save gives them that row even when the user left them as shown.
bool ShownWithDefault(const QString& name)
{
    static const QStringList names{
        QStringLiteral("PublishDateBegin"), QStringLiteral("PublishDateEnd"),  QStringLiteral("SignupDateBegin"),
        QStringLiteral("SignupDateEnd"),    QStringLiteral("TimeOffBegins"),   QStringLiteral("TimeOffEnds"),
        QStringLiteral("CamperScheduleParameters"), QStringLiteral("SlackBunkMsg"), QStringLiteral("SlackStaffMsg"),
        QStringLiteral("DayOffEndPeriodID")};
    return names.contains(name, Qt::CaseInsensitive);
}

// A date as the parameter stores it, from an SQL date or a date as typed.
std::optional<QDate> SettingsDateOf(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    if (const std::optional<QDate> sql = SqlDate(text)) return sql;
    if (const std::optional<QDateTime> typed = ParseDate(text)) return typed->date();
    return std::nullopt;
}

QDateTime SettingsMidnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// One parameter to write.
struct SettingsWrite {
    QString Name;
    QString Value;
};

// The settings window's right, for reading the settings (they hold the Slack
// token) as for writing them; a refusal is told.
bool SettingsRightHeld()
{
    if (Data::AdminPriv) return true;
    MessageBox(kIconStop, QStringLiteral("You are not authorized to customize the database"), QString(), QString(),
               QString(), QString(), 1);
    return false;
}

// The checks before anything is written; each refusal has been told. The
// dates of edited are put into their stored form.
bool CheckSettings(const S& loaded, S& edited)
{
    if (!SettingsRightHeld()) return false;
    for (const SettingsDateField& field : SettingsDateFields()) {
        QString& value = edited.*field.Member;
        // A date left as loaded is not written (a missing row's is today's).
        if (value == loaded.*field.Member) continue;
        const std::optional<QDate> date = SettingsDateOf(value);
        if (!date) {
            MessageBox(kIconStop, QStringLiteral("Invalid date format for ") + QLatin1String(field.Label),
                       value.isEmpty() ? QStringLiteral("The date is missing.") : value, QString(), QString(),
                       QString(), 1);
            return false;
        }
        value = SqlDateText(*date);
    }
    for (const SettingsNumberField& field : SettingsNumberFields()) {
        if (edited.*field.Member == loaded.*field.Member) continue;
        if (!Data::ValidateWholeNumber(edited.*field.Member, QLatin1String(field.Label), field.Minimum, field.Maximum))
            return false;
    }
    if (edited.CamperScheduleParameters != loaded.CamperScheduleParameters) {
        const QString problem = Scheduling::CamperScheduleParametersProblem(edited.CamperScheduleParameters);
        if (!problem.isEmpty()) {
            MessageBox(kIconStop, problem, QStringLiteral("Nothing was saved."), QString(), QString(), QString(), 1);
            return false;
        }
    }
    return true;
}

// The parameters that change, and those shown with a default that may lack a
// row (whether they do is known only inside the transaction).
void SettingsChanges(const S& loaded, const S& edited, std::vector<SettingsWrite>& changed,
                     std::vector<SettingsWrite>& ifMissing)
{
    auto consider = [&](const QString& name, const QString& was, const QString& now) {
        if (now != was) changed.push_back({name, now});
        else if (ShownWithDefault(name)) ifMissing.push_back({name, now});
    };
    for (const SettingsParam& param : SettingsParams()) {
        const QString name = QLatin1String(param.Name);
        consider(name, loaded.*param.Member, edited.*param.Member);
        if (name == QLatin1String("DBID")) {
            if (edited.dbColor != loaded.dbColor)
                changed.push_back({QStringLiteral("dbColor"), ColorParamText(edited.dbColor)});
            consider(QStringLiteral("OpenDate"), loaded.OpenDate, edited.OpenDate);
        }
    }
    // A day off that does not continue is stored as "0", not as the text a
    // missing row reads as.
    for (SettingsWrite& write : ifMissing)
        if (write.Name == QLatin1String("DayOffEndPeriodID") && RecordId(write.Value) == 0)
            write.Value = QStringLiteral("0");
}

// Writes the parameters in the open transaction: the first row of each name
// updated, a row added for a name without one. False after a reported failure.
bool WriteSettings(const std::vector<SettingsWrite>& changed, const std::vector<SettingsWrite>& ifMissing,
                   std::vector<SettingsWrite>& written)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `ID`, `ParamName` FROM db ORDER BY `ID` FOR UPDATE")))
        return false;
    QHash<QString, qint64> rowOf;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString key = SettingsKey(rows.Column(QStringLiteral("ParamName")).StringValue());
        if (!rowOf.contains(key)) rowOf.insert(key, rows.Column(QStringLiteral("ID")).IntegerValue());
    }
    rows.Close();

    QString cases;
    QStringList updatedMarks;
    QVariantList updateValues, updatedIds;
    QStringList insertMarks;
    QVariantList insertValues;
    auto write = [&](const SettingsWrite& change) {
        const auto row = rowOf.constFind(SettingsKey(change.Name));
        if (row != rowOf.constEnd()) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            updateValues << Data::Id(*row) << change.Value;
            updatedMarks << QStringLiteral("?");
            updatedIds << Data::Id(*row);
        } else {
            insertMarks << QStringLiteral("(?,?)");
            insertValues << change.Name << change.Value;
        }
        written.push_back(change);
    };
    for (const SettingsWrite& change : changed) write(change);
    for (const SettingsWrite& change : ifMissing)
        if (!rowOf.contains(SettingsKey(change.Name))) write(change);

    if (!updatedIds.isEmpty() &&
        !Data::SQLExecute(QStringLiteral("UPDATE db SET `ParamValue` = CASE `ID`") + cases +
                              QStringLiteral(" END WHERE `ID` IN (") + updatedMarks.join(QLatin1Char(',')) +
                              QLatin1Char(')'),
                          updateValues + updatedIds))
        return false;
    if (!insertValues.isEmpty() &&
        !Data::SQLExecute(QStringLiteral("INSERT INTO db (`ParamName`, `ParamValue`) VALUES ") +
                              insertMarks.join(QLatin1Char(',')),
                          insertValues))
        return false;
    return true;
}

// The running program's copies of what was written.
void FollowWrittenSettings(const std::vector<SettingsWrite>& written, const S& saved)
{
    bool campDays = false;
    bool publishedDays = false;
    bool wordsWritten = false;
    // A range of shown days that was the whole camp stays the whole camp
    // when the camp gets longer (one nobody chose follows the camp anyway).
    const bool wholeCamp =
        !Data::DaysUnchosen() && Data::DayBegin == 0 && Data::DayEnd == Data::MaxWeek * 7 - 1;
    for (const SettingsWrite& change : written) {
        const QString key = SettingsKey(change.Name);
        if (key == QLatin1String("dbid")) {
            Data::DBID = change.Value;
        } else if (key == QLatin1String("dbcolor")) {
            Data::DBColor = saved.dbColor & 0xFFFFFFu;
        } else if (key == QLatin1String("opendate")) {
            if (const std::optional<QDate> date = SqlDate(change.Value)) Data::OpenDate = SettingsMidnight(*date);
            campDays = publishedDays = true;
        } else if (key == QLatin1String("maxweek")) {
            Data::MaxWeek = Data::LeadingInteger(change.Value);
            campDays = true;
        } else if (key == QLatin1String("publishdatebegin") || key == QLatin1String("publishdateend")) {
            publishedDays = true;
        } else if (key == QLatin1String("databasetitle")) {
            orvo::ReportHeading = change.Value;
        } else if (key == QLatin1String("medprepwarning")) {
            Data::MedPrepWarning = change.Value;
        } else if (key == QLatin1String("mealprepwarning")) {
            Data::MealPrepWarning = change.Value;
        } else if (key == QLatin1String("slackauthtoken")) {
            Slack::HoldAuthToken(change.Value);
        } else {
            for (const Data::CampWord& word : Data::CampWords())
                if (key == SettingsKey(QLatin1String(word.Name))) wordsWritten = true;
        }
    }
    // Every word again as saved, in the words' order, so that a plural left
    // empty follows a changed word.
    if (wordsWritten) {
        for (const Data::CampWord& word : Data::CampWords())
            for (const SettingsParam& param : SettingsParams())
                if (SettingsKey(QLatin1String(param.Name)) == SettingsKey(QLatin1String(word.Name)))
                    Data::TakeCampWord(word, saved.*param.Member);
    }
    if (campDays) {
        if (wholeCamp) Data::DayEnd = Data::MaxWeek * 7 - 1;
        Data::DeriveCampDays();
    }
    if (publishedDays && Data::OpenDate.isValid()) {
        if (const std::optional<QDate> begin = SqlDate(saved.PublishDateBegin))
            Data::PublishDayBegin = Data::DayOfCampFromWeekDay(0, 0, SettingsMidnight(*begin));
        if (const std::optional<QDate> end = SqlDate(saved.PublishDateEnd))
            Data::PublishDayEnd = Data::DayOfCampFromWeekDay(0, 0, SettingsMidnight(*end));
    }
    // The shown days as the user's rights hold them in the camp's new dates.
    if (campDays || publishedDays) Data::HoldActiveDays();
}

}  // namespace

std::optional<DatabaseSettings> DatabaseSettingsStore::Load(const QDate& today)
{
    if (!SettingsRightHeld()) return std::nullopt;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `ParamName`, `ParamValue` FROM db ORDER BY `ID`")))
        return std::nullopt;
    QHash<QString, QString> stored;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString key = SettingsKey(rows.Column(QStringLiteral("ParamName")).StringValue());
        if (!stored.contains(key)) stored.insert(key, ToUTF8(rows.Column(QStringLiteral("ParamValue")).StringValue()));
    }
    rows.Close();

    const QDate openDate = Data::OpenDate.isValid() ? Data::OpenDate.date() : today;
    DatabaseSettings settings;
    for (const SettingsParam& param : SettingsParams()) {
        const QString name = QLatin1String(param.Name);
        QString& value = settings.*param.Member;
        if (const auto found = stored.constFind(SettingsKey(name)); found != stored.constEnd()) {
            value = *found;
            continue;
        }
        switch (param.Form) {
        case ParamForm::ShowInfoFlag: value = QStringLiteral("0"); break;
        case ParamForm::Date: value = SqlDateText(today); break;
        case ParamForm::WeightList: value = DefaultWeightList(openDate); break;
        default:
            if (name == QLatin1String("SlackBunkMsg")) value = DefaultSlackBunkMsg(Data::BunkWord);
            else if (name == QLatin1String("SlackStaffMsg")) value = DefaultSlackStaffMsg();
            else value = MissingParamText(name);
            break;
        }
    }
    settings.dbColor = Data::DBColor & 0xFFFFFFu;
    settings.OpenDate = Data::OpenDate.isValid() ? SqlDateText(Data::OpenDate.date()) : QString();
    return settings;
}

bool DatabaseSettingsStore::SaveInfo(const DatabaseSettings& loaded, const DatabaseSettings& edited)
{
    DatabaseSettings saved = edited;
    if (!CheckSettings(loaded, saved)) return false;

    std::vector<SettingsWrite> changed, ifMissing;
    SettingsChanges(loaded, saved, changed, ifMissing);
    // Every value within the column, named by its parameter (never quoting
    // the value: the token is one of them).
    std::vector<Data::FieldToFit> fields;
    for (const auto* list : {&changed, &ifMissing})
        for (const SettingsWrite& change : *list)
            fields.push_back({QStringLiteral("ParamValue"), change.Value, change.Name});
    if (Data::CheckValuesFit(QStringLiteral("db"), fields) != Data::FitResult::Fits) return false;

    std::vector<SettingsWrite> written;
    {
        Data::Transaction transaction;
        if (!WriteSettings(changed, ifMissing, written) || !transaction.Commit()) return false;
    }
    FollowWrittenSettings(written, saved);
    return true;
}

}  // namespace DbSettings
