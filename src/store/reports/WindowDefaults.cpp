// Loads what the reports window shows when it opens: captions, dates, popups
// and the states that follow the user's rights.

#include "reports/WindowDefaults.h"

#include "data/Calendar.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Lists.h"

#include <optional>

namespace Reports {

namespace {

// People with a StaffType from this value on are campers (trainees included).
constexpr qint64 kDepartureFirstCamperType = 10;
// From this hour on the report date is the next day.
constexpr int kReportNextDayHour = 17;

QList<CaptionText> WindowCaptions(const QString& bunk, const QString& bunks, const QString& unit)
{
    return {
        {QStringLiteral("lblBunkActSum"), bunk + QStringLiteral(" Activity Summary")},
        {QStringLiteral("lblUnitActSum"), unit + QStringLiteral(" Activity Summary")},
        {QStringLiteral("lblBunkList"), bunk + QStringLiteral(" List")},
        {QStringLiteral("lblCounselorsAndBunks"), QStringLiteral("Counselors and ") + bunks},
        {QStringLiteral("lblPermissionsByBunk"), QStringLiteral("Permissions by ") + bunk},
        {QStringLiteral("lblCamperSchedByBunk"), QStringLiteral("Individual Schedules by ") + bunk},
        {QStringLiteral("lblCamperBunkSchedule"), bunk + QStringLiteral(" Schedules")},
        {QStringLiteral("lblAllMeds"), QStringLiteral("All Medications by ") + bunk},
        {QStringLiteral("lblBunkQuality"), bunk + QStringLiteral(" Schedule Issues")},
        {QStringLiteral("lblBunkGender"), bunk + QStringLiteral(" Gender Issues")},
        {QStringLiteral("lblNoBunkCounselor"), QStringLiteral("Events without ") + bunk + QStringLiteral(" Counselor")},
    };
}

// The earliest end date of a camper on or after the server's date; the
// clock's date when none ends that late; nothing after a failed (reported) query.
std::optional<QString> EarliestDepartureDate(const QDateTime& now)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EndDate FROM staff WHERE StaffType>=? AND EndDate >= CURDATE() "
                                        "ORDER BY EndDate LIMIT 1"),
                         {Data::Id(kDepartureFirstCamperType)}))
        return std::nullopt;
    if (rows.AfterLastRow()) return DateText(now);
    return DateText(rows.Column(QStringLiteral("EndDate")).DateTimeValue());
}

// A popup of one item type's rows; a failed (reported) query leaves it without them.
PopupDefaults TablePopup(qint64 itemType, bool includeNone, const QString& column)
{
    PopupDefaults popup;
    QList<Lists::ListRow> rows;
    if (Lists::ListRows(itemType, includeNone, column, rows))
        for (const Lists::ListRow& row : rows) popup.Rows.push_back({row.Text, row.Key});
    return popup;
}

// The rows of the item type, then the row that means no restriction, selected.
PopupDefaults TablePopupWithAll(qint64 itemType, bool includeNone, const QString& allText)
{
    PopupDefaults popup = TablePopup(itemType, includeNone, QStringLiteral("Description"));
    popup.Rows.push_back({allText, -1});
    popup.Selected = int(popup.Rows.size()) - 1;
    return popup;
}

PopupDefaults StaffWithNoPopup()
{
    PopupDefaults popup;
    for (const char* text : {"Birth Date", "Department", "EMail Address", "Skills", "Time Off", "Gender", "Slack ID"})
        popup.Rows.push_back({QString::fromLatin1(text), 0});
    return popup;
}

// The report date's day (not its time of day) within the camp's first and last days.
bool ReportDayInCamp(const QDateTime& date)
{
    const QDate day = date.date();
    return day >= Data::OpenDate.date() && day <= Data::CloseDate.date();
}

}  // namespace

WindowDefaults LoadWindowDefaults(const QDateTime& now)
{
    WindowDefaults defaults;
    defaults.BunkWord = Data::BunkWord;
    defaults.BunkWordPlural = Data::BunkWordPlural;
    defaults.UnitWord = Data::UnitWord;
    defaults.FirstPageCaption = Data::BunkWordPlural;
    defaults.Captions = WindowCaptions(Data::BunkWord, Data::BunkWordPlural, Data::UnitWord);

    const std::optional<QString> departure = EarliestDepartureDate(now);
    defaults.DepartureDateLoaded = departure.has_value();
    defaults.DepartureDate = departure.value_or(QString());

    defaults.SkillsDepts = TablePopupWithAll(ItemType::Dept, false, QStringLiteral("(Any)"));
    defaults.MaxSkillLevel = Data::GetDBParam(QStringLiteral("MaxSkillLevel"), QString());

    defaults.ReportDate = now.time().hour() >= kReportNextDayHour ? now.addDays(1) : now;
    defaults.ReportDateText = DateText(defaults.ReportDate);
    if (ReportDayInCamp(defaults.ReportDate)) {
        defaults.EventDate = defaults.ReportDateText;
        defaults.EventDayOfCamp = Data::DayOfCampFromWeekDay(0, 0, defaults.ReportDate);
    } else {
        defaults.EventDate = DateText(Data::DateOfDayOfCamp(0, Data::DayBegin));
        defaults.EventDayOfCamp = Data::DayBegin;
    }

    defaults.Periods = TablePopup(ItemType::Period, false, QString());
    defaults.EventTypes = TablePopupWithAll(ItemType::EType, true, QStringLiteral("(All)"));
    defaults.StaffWithNo = StaffWithNoPopup();

    defaults.TimeOffNotesEnabled = Data::StaffPriv;
    defaults.AllMedsVisible = Data::MedicalPriv;
    return defaults;
}

}  // namespace Reports
