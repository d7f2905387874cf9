/*
 * Turns the typed period and area lists of a travel rule into one canonical form and describes a
 * rule in words. FormValues cleans both lists on their way to the record editor; ListIds and
 * Describe expect lists already cleaned this way. The lone "*" for any periods is the one value
 * that is not a list of ids, and it is tested before a period list is split. Describe checks the
 * sizes first and asks the database for names only when the lists fit.
 */
#include "supportdata/TravelRules.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QStringList>

namespace TravelRules {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

const QString kAnyPeriods = QStringLiteral("*");

RecordEditor::RecordTable MakeTravelTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Travel;
    table.Table = QStringLiteral("travel");
    table.KeyColumn = QStringLiteral("TravelID");
    table.ListSql = QStringLiteral("SELECT TravelID,`Name` FROM travel ORDER BY `Name`");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("PeriodIDs"), Label(QStringLiteral("PeriodIDs: ")), Compare::Text},
        {QStringLiteral("AreaIDs"), Label(QStringLiteral("AreaIDs: ")), Compare::Text},
        {QStringLiteral("Enabled"), Label(QStringLiteral("Enabled: ")), Compare::Boolean},
    };
    table.RecordWord = QStringLiteral("Travel Rule");
    return table;
}

// The id an element names: a whole number above 0, written in digits with
// blanks around it and a plus sign allowed; 0 for anything else.
qint64 ElementId(const QString& element)
{
    QString text = element.trimmed();
    // Only one plus sign is taken off, and the digit test refuses whatever other signs remain. "
    // +07 " gives 7, while "-3", "1.5" and "++7" give 0.
    if (text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
    if (text.isEmpty()) return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Digits too many for 64 bits make the conversion fail and so count as no id.
    return ok && id > 0 ? id : 0;
}

QString CleanList(const QString& text)
{
    // Order and repeats are kept, since the position of an id carries meaning: "3, x,+07,,3"
    // becomes "3,7,3". With no usable element the result is empty.
    QStringList ids;
    for (const QString& element : text.split(QLatin1Char(',')))
        if (const qint64 id = ElementId(element)) ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// The names of the ids joined by "," in list order (an id listed twice gives
// its name twice, an id of no record none); null when no id names a record.
// The ids enter the query only as bound values. False after a failed query.
bool NamesOf(const QList<qint64>& ids, bool periods, QVariant& names)
{
    // Table and columns come from this fixed pair.
    const QString table = periods ? QStringLiteral("period") : QStringLiteral("area");
    const QString key = periods ? QStringLiteral("PeriodID") : QStringLiteral("AreaID");
    QStringList rows;
    QVariantList params;
    // Builds a small inline table of id and position, so that the names can be sorted in list
    // order. The ids 4 and 2 give two SELECTs with the bound values 4, 0, 2, 1; the first SELECT
    // names the columns for the whole union. The list must not be empty, or the FROM part would
    // hold no SELECT; Describe makes sure of that.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        rows << (i == 0 ? QStringLiteral("SELECT ? AS `%1`, ? AS TR_DisplayOrder").arg(key) : QStringLiteral("SELECT ?, ?"));
        params << Data::Id(ids[i]) << Data::Id(i);
    }
    Data::RowSet result;
    if (!Data::SQLSelect(result,
                         QStringLiteral("SELECT GROUP_CONCAT(%1.`Name` ORDER BY tmp.TR_DisplayOrder) AS Names FROM (")
                                 .arg(table) +
                             rows.join(QStringLiteral(" UNION ALL ")) +
                             QStringLiteral(") AS tmp INNER JOIN %1 ON tmp.`%2`=%1.`%2`").arg(table, key),
                         params))
        return false;
    // GROUP_CONCAT over no matching rows yields one row holding NULL, which reaches the caller as
    // a null value.
    names = result.AfterLastRow() ? QVariant() : result.Column(QStringLiteral("Names")).Value();
    return true;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakeTravelTable();
    return table;
}

RecordEditor::Values FormValues(const QString& name, const QString& periodIds, const QString& areaIds, bool enabled)
{
    return {
        {QStringLiteral("Name"), FieldValue::OfText(name)},
        {QStringLiteral("PeriodIDs"), FieldValue::OfText(CleanPeriodIDs(periodIds))},
        {QStringLiteral("AreaIDs"), FieldValue::OfText(CleanAreaIDs(areaIds))},
        {QStringLiteral("Enabled"), FieldValue::OfBoolean(enabled)},
    };
}

// The match is exact: "*" with a blank beside it goes through CleanList and is dropped.
QString CleanPeriodIDs(const QString& text) { return text == kAnyPeriods ? text : CleanList(text); }

QString CleanAreaIDs(const QString& text) { return CleanList(text); }

QList<qint64> ListIds(const QString& cleaned)
{
    QList<qint64> ids;
    if (cleaned == kAnyPeriods) return ids;
    for (const QString& element : cleaned.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const qint64 id = ElementId(element)) ids << id;
    return ids;
}

std::optional<QString> Describe(const QString& periodIds, const QString& areaIds)
{
    const bool any = periodIds == kAnyPeriods;
    const QList<qint64> periods = ListIds(periodIds);
    const QList<qint64> areas = ListIds(areaIds);
    // A move needs at least two areas, and two periods unless any will do. Periods "2,3" with area
    // "5" stop here, "2,3" with "5,6,7" stop at the next test, and "*" with "5,6,7" passes both.
    if ((!any && periods.size() < 2) || areas.size() < 2) return QStringLiteral("Missing periods and/or areas");
    if (!any && periods.size() != areas.size()) return QStringLiteral("Number of periods and areas don't match");

    QString text;
    if (any) {
        text = QStringLiteral("Any Periods");
    } else {
        QVariant names;
        if (!NamesOf(periods, true, names)) return std::nullopt;
        // Null means that not one id was found. If only some are unknown, the names of the others
        // are shown without a hint that any is missing.
        text = names.isNull() ? QStringLiteral("(Invalid Periods)") : QStringLiteral("Periods: ") + names.toString();
    }
    text += QLatin1Char('\n');
    QVariant names;
    if (!NamesOf(areas, false, names)) return std::nullopt;
    text += names.isNull() ? QStringLiteral("(Invalid Areas)") : QStringLiteral("Areas: ") + names.toString();
    return text;
}

}  // namespace TravelRules
