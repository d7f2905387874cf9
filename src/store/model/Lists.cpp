/*
 * Builds the SQL for the pick list of one item type and turns its rows into pairs of key and shown
 * text. ListQuery and ListRows both go through Query, so the text handed out and the text run are
 * the same; ListRows also collects the values to bind. Query relies on the column order in
 * GetListFields: key first, shown name second. The weekday list needs no database.
 */
#include "model/Lists.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"


#include <stdexcept>

namespace Lists {

QString GetListFields(qint64 itemType)
{
    switch (itemType) {
    case ItemType::Dept: return QStringLiteral("DeptID,`Name`,`Description`,0 AS DisplayOrder");
    case ItemType::Act:
        // Abbrev "SW" and Name "Swimming" show as "SW (Swimming)". The alias keeps this text under
        // the column name Name, where ListRows looks for it.
        return QStringLiteral("`ActID`, CONCAT(Abbrev, ' (', `Name`, ')') AS `Name`,`Description`,0 AS `DisplayOrder`");
    case ItemType::Loc: return QStringLiteral("LocID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    case ItemType::Bunk: return QStringLiteral("BunkID,`Name`,`Description`,DisplayOrder");
    case ItemType::EType: return QStringLiteral("ETypeID,`Name`,`Description`,0 AS DisplayOrder");
    case ItemType::ActLoc: return QStringLiteral("ActLocID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    case ItemType::Area: return QStringLiteral("AreaID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    case ItemType::Unit: return QStringLiteral("UnitID,`Name`,`Name` AS Description, DisplayOrder");
    case ItemType::Period: return QStringLiteral("PeriodID,`Name`,`Name` AS Description,DisplayOrder");
    case ItemType::Param: return QStringLiteral("ParamID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    case ItemType::Travel: return QStringLiteral("TravelID,`Name`,`Name` AS Description, 0 AS DisplayOrder");
    case ItemType::Category: return QStringLiteral("CategoryID,`Name`,`Name` AS Description, 0 AS DisplayOrder");
    case ItemType::TimeOffPlan: return QStringLiteral("TimeOffPlanID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    case ItemType::Session: return QStringLiteral("SessionID, `Name`,`Name` AS Description,DisplayOrder");
    case ItemType::SignupDesc: return QStringLiteral("SignupDescID, `Name`,`Name` AS Description,0 AS DisplayOrder");
    // Same columns as Bunk, but Query applies the day range filter to Bunk alone, so this type
    // lists bunks without it.
    case ItemType::BunkList: return QStringLiteral("BunkID,`Name`,`Description`,DisplayOrder");
    case ItemType::ActActLoc: return QStringLiteral("ActLocID,`Name`,`Name` AS Description,0 AS DisplayOrder");
    // This text is not valid SQL, so a query built around it fails instead of returning rows of
    // some other type.
    default: return QStringLiteral("<<GetListFields: Unknown ItemType %1>>").arg(itemType);
    }
}

namespace {

// The columns a caller may show and order by; anything else shows Name in the
// item type's own order.
QString ShownColumn(const QString& column)
{
    // A column name cannot be a bound value and goes into the SQL text, so what is returned is one
    // of these three constants, not the caller's string: "name" comes back as "Name", "Colour" as
    // empty.
    for (const char* known : {"Name", "Description", "DisplayOrder"})
        if (column.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return QLatin1String(known);
    return QString();
}

// The list query with its bound values.
QString Query(qint64 itemType, bool includeNone, const QString& column, QVariantList* params)
{
    const QString shown = ShownColumn(column);
    const QString orderBy = shown.isEmpty() ? Data::GetListOrderBy(itemType) : Data::BackQuoted(shown);
    QString sql;
    if (itemType == ItemType::Bunk) {
        // Only the bunks of a session that overlaps the active day range.
        sql = QStringLiteral("SELECT DISTINCT bunk.BunkID,bunk.Name,bunk.Description,bunk.DisplayOrder FROM (bunk "
                             "INNER JOIN bunksession ON bunk.BunkID = bunksession.BunkID) INNER JOIN session ON "
                             "bunksession.SessionID = session.SessionID WHERE session.DayBegin<=? AND session.DayEnd>=?");
        // DayEnd is bound first because the first mark is compared with session.DayBegin. With
        // active days 10 to 20, a session of days 18 to 30 passes (18<=20 and 30>=10), one of days
        // 21 to 30 does not. DISTINCT keeps a bunk in two such sessions from showing twice.
        if (params)
            *params << QVariant::fromValue<qlonglong>(Data::DayEnd) << QVariant::fromValue<qlonglong>(Data::DayBegin);
    } else {
        sql = QStringLiteral("SELECT ") + GetListFields(itemType) + QStringLiteral(" FROM ") +
              Data::GetTableName(itemType);
    }
    // A union needs equal column counts, which is why the item queries select four columns even
    // where description or order is just a filler. The result takes its column names from the
    // first SELECT.
    sql += includeNone ? QStringLiteral(" UNION ALL SELECT * FROM none ORDER BY ") : QStringLiteral(" ORDER BY ");
    return sql + orderBy;
}

}  // namespace

QString ListQuery(qint64 itemType, bool includeNone, const QString& column)
{
    return Query(itemType, includeNone, column, nullptr);
}

bool ListRows(qint64 itemType, bool includeNone, const QString& column, QList<ListRow>& out)
{
    QVariantList params;
    const QString sql = Query(itemType, includeNone, column, &params);
    QString key;
    try {
        key = Data::GetKeyField(itemType);
    } catch (const std::out_of_range&) {
        // No column has this name, so the lookup below falls back to column 0, the key's place in
        // the list queries.
        key = QStringLiteral("<<no key>>");
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    const QString shown = ShownColumn(column).isEmpty() ? QStringLiteral("Name") : ShownColumn(column);
    const int keyColumn = rows.ColumnIndex(key) >= 0 ? rows.ColumnIndex(key) : 0;
    const int shownColumn = rows.ColumnIndex(shown) >= 0 ? rows.ColumnIndex(shown) : 1;
    // Emptied after the query has succeeded, so a failed one leaves the caller's list as it was.
    out.clear();
    for (; !rows.AfterLastRow(); rows.MoveNext())
        out.push_back({rows.Column(keyColumn).IntegerValue(), rows.Column(shownColumn).StringValue()});
    return true;
}

QList<ListRow> WeekdayRows(bool includeNone)
{
    QList<ListRow> rows;
    if (includeNone) rows.push_back({0, QStringLiteral("(None)")});
    for (qint64 day = 1; day <= 7; ++day) rows.push_back({day, WeekdayName(day, 2)});
    return rows;
}

}  // namespace Lists
