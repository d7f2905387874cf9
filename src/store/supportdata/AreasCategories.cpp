/*
 * Builds two record-table descriptions, one for areas and one for activity categories, which tell
 * the record editor how to list, save and delete rows that carry just a name. Both come from one
 * helper fed with a small specification, so a change in the helper reaches both editors; the
 * category table then adds its own right check. Each table is made on the first call of its
 * accessor, and later calls return the same object.
 */
#include "supportdata/AreasCategories.h"

#include "data/Data.h"
#include "data/ItemTypes.h"

namespace AreasCategories {

namespace {

using RecordEditor::Compare;
using RecordEditor::Label;

struct NameTableSpec {
    qint64 ItemType = 0;
    QString Table;
    QString KeyColumn;
    QString RecordWord;
    QString GuardSql;
    QString Refusal;
};

RecordEditor::RecordTable MakeNameTable(const NameTableSpec& spec)
{
    RecordEditor::RecordTable table;
    table.ItemType = spec.ItemType;
    table.Table = spec.Table;
    table.KeyColumn = spec.KeyColumn;
    table.ListSql = QStringLiteral("SELECT `%1`,`Name` FROM %2 ORDER BY `Name`").arg(spec.KeyColumn, spec.Table);
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, RecordEditor::Write::Always, true},
    };
    table.RecordWord = spec.RecordWord;
    // The guard query looks for rows that still use the record. The lambda keeps its own copy of
    // the refusal because spec is a temporary of the accessor, gone long before a deletion asks
    // for the text.
    table.Guards = {{spec.GuardSql, [refusal = spec.Refusal] { return refusal; }}};
    return table;
}

}  // namespace

const RecordEditor::RecordTable& AreaTable()
{
    static const RecordEditor::RecordTable table = MakeNameTable(
        {ItemType::Area, QStringLiteral("area"), QStringLiteral("AreaID"), QStringLiteral("Area"),
         QStringLiteral("SELECT LocID FROM loc WHERE `AreaID`=?"),
         QStringLiteral("This Area cannot be deleted because there are locations in it.")});
    return table;
}

const RecordEditor::RecordTable& CategoryTable()
{
    static const RecordEditor::RecordTable table = [] {
        RecordEditor::RecordTable made = MakeNameTable(
            {ItemType::Category, QStringLiteral("category"), QStringLiteral("CategoryID"),
             QStringLiteral("Activity Category"), QStringLiteral("SELECT ActID FROM act WHERE `CategoryID`=?"),
             QStringLiteral("This Activity Category cannot be deleted because there are Activities in it.")});
        // The activity editor's button reaches this window as well as the
        // menu item that needs the activity right.
        made.Right = [] { return Data::UpdatePriv && Data::ActivityPriv; };
        return made;
    }();
    return table;
}

}  // namespace AreasCategories
