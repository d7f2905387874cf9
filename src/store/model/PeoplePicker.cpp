/*
 * Turns the picker's filter settings into one SELECT and reads the result into rows.
 * BuildPickerQuery adds each condition to the WHERE list and its values to Params in the same
 * step, because the question marks are matched to the values by position alone. Only fixed text,
 * the chosen view and order, and the integer type codes enter the SQL text itself. A refused date
 * or an empty type list returns early, with Valid still false and SQL empty. PickerRows does not
 * test Valid, so its caller has to.
 */
#include "model/PeoplePicker.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <array>

namespace People {

namespace {

// The three orders of the list: the view that gives the display texts and its
// ORDER BY. The view and the order are only ever taken from here.
struct ListOrder {
    const char* View;
    const char* OrderBy;
};
constexpr std::array<ListOrder, 3> kOrders{{
    {"staffnames2", "ORDER BY DisplayName"},
    {"staffnames2first", "ORDER BY DisplayName"},
    {"staffnamesunit", "ORDER BY UnitDisplayOrder, BunkDisplayOrder, DisplayName"},
}};

// The minimum skill level, when the text reads as a number; a whole number is
// bound as an integer, any other as a real number.
bool SkillLevel(const QString& text, QVariant& level)
{
    // The text "3" gives 3.0, equals its whole part and is bound as the integer 3; "2.5" has the
    // whole part 2, differs from it and stays a real number. Empty text does not read as a number
    // and returns false.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return false;
    const qint64 whole = static_cast<qint64>(value);
    if (static_cast<double>(whole) == value)
        level = whole;
    else
        level = value;
    return true;
}

}  // namespace

PickerQuery BuildPickerQuery(const PickerFilter& filter)
{
    PickerQuery query;
    int order = filter.Order;
    if (order < 0 || order >= static_cast<int>(kOrders.size())) order = 0;
    const QString view = QLatin1String(kOrders[order].View);
    const QString orderBy = QLatin1String(kOrders[order].OrderBy);

    QStringList where;
    QVariantList& params = query.Params;
    if (filter.DeptID) {
        where << QStringLiteral("(Dept1ID=? OR Dept2ID=? OR Dept3ID=?)");
        params << *filter.DeptID << *filter.DeptID << *filter.DeptID;
    }
    // UnitID and BunkID need the view's name in front, because the joined unit and bunk tables
    // have columns of the same names and a bare name would be ambiguous.
    if (filter.UnitID) {
        where << view + QStringLiteral(".UnitID=?");
        params << *filter.UnitID;
    }
    if (filter.BunkID) {
        where << view + QStringLiteral(".BunkID=?");
        params << *filter.BunkID;
    }
    QVariant level;
    if (filter.SkillActID && SkillLevel(filter.SkillLevel, level)) {
        where << QStringLiteral("StaffID IN (SELECT StaffID FROM skill WHERE ActID=? AND Level>=?)");
        params << *filter.SkillActID << level;
    }
    if (filter.TimeOffPlanID) {
        where << view + QStringLiteral(".TimeOffPlanID=?");
        params << *filter.TimeOffPlanID;
    }
    if (filter.DayOff) {
        where << view + QStringLiteral(".DayOff=?");
        params << *filter.DayOff;
    }
    if (filter.NitOff) {
        where << view + QStringLiteral(".NitOff=?");
        params << *filter.NitOff;
    }
    // Without the medical right a ticked box is ignored without a message, so the list is not
    // narrowed.
    if (Data::MedicalPriv && filter.HasMedication) where << QStringLiteral("StaffID IN (SELECT StaffID FROM medication)");

    // A ticked date filter compares with the typed date; an empty field means today.
    auto dateFilter = [&](bool ticked, const QString& text, const QString& label, const char* column) {
        // True means that the build may go on, which includes an unticked filter; false comes only
        // from a refused text.
        if (!ticked) return true;
        if (!ValidateDateText(text, label, false)) return false;
        const std::optional<QDateTime> date = ParseDate(text);
        where << view + QLatin1Char('.') + QLatin1String(column) + QStringLiteral("=?");
        params << (date ? date->date() : QDate::currentDate());
        return true;
    };
    // Arrival is checked first and a refusal returns at once, so the departure text is then not
    // looked at.
    if (!dateFilter(filter.ByArrival, filter.ArrivalText, QStringLiteral("Arrival Date"), "StartDate")) return query;
    if (!dateFilter(filter.ByDeparture, filter.DepartureText, QStringLiteral("Departure Date"), "EndDate"))
        return query;

    // Ticked codes 1 and 3 give (StaffType=1 OR StaffType=3). The parentheses are needed because
    // AND binds tighter than OR and would otherwise tie the other conditions to one code only.
    QStringList typeTerms;
    for (const int code : filter.StaffTypes) typeTerms << QStringLiteral("StaffType=%1").arg(code);
    if (typeTerms.isEmpty()) {
        query.NoTypes = true;
        return query;
    }
    where << QStringLiteral("(") + typeTerms.join(QStringLiteral(" OR ")) + QStringLiteral(")");

    const QDate today = QDate::currentDate();
    auto yearsAgo = [](int years) { return QDateTime::currentDateTime().addYears(-years).date(); };
    switch (filter.Active) {
    case 1:
        where << QStringLiteral("Active<>0 AND StartDate<=DATE(?) AND EndDate>=DATE(?)");
        params << today << today;
        break;
    case 2:
        break;
    case 3:
        where << QStringLiteral("Active=0");
        break;
    case 4:
    case 5:
    case 6: {
        // Active 5 picks index 1, so 2 years: inactive people whose StartDate is on or before
        // today's date two years ago. The case labels and this array must change together.
        static constexpr int kYears[] = {1, 2, 5};
        where << QStringLiteral("Active=0 AND StartDate<=DATE(?)");
        params << yearsAgo(kYears[filter.Active - 4]);
        break;
    }
    default:
        where << QStringLiteral("Active<>0");
        break;
    }
    if (filter.RequiresSlackID) where << QStringLiteral("SlackID<>''");

    // The view name fills every %1 before the conditions are appended. The list always holds the
    // type condition by now, so WHERE is never left without one. The left joins keep people who
    // have no bunk or unit.
    query.SQL = QStringLiteral("SELECT StaffID, StaffType, DisplayName, bunk.`Name` AS BunkName, NicknameUsed, "
                               "SlackID FROM %1 LEFT JOIN bunk ON %1.BunkID = bunk.BunkID "
                               "LEFT JOIN unit ON %1.UnitID = unit.UnitID WHERE ")
                    .arg(view) +
                where.join(QStringLiteral(" AND ")) + QLatin1Char(' ') + orderBy;
    query.Valid = true;
    return query;
}

bool PickerRows(const PickerQuery& query, QList<PickerRow>& out)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, query.SQL, query.Params)) return false;
    // Rows gather in a local list that replaces the caller's list only at the end. NicknameUsed is
    // compared as text, so anything but "0" counts as true.
    QList<PickerRow> read;
    read.reserve(rows.RowCount());
    for (; !rows.AfterLastRow(); rows.MoveNext())
        read.push_back({rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                        rows.Column(QStringLiteral("NicknameUsed")).StringValue() != QLatin1String("0"),
                        rows.Column(QStringLiteral("DisplayName")).StringValue()});
    rows.Close();
    out = read;
    return true;
}

}  // namespace People
