/*
 * Describes the param table to the record editor and turns the texts of a form into the values
 * that the editor saves. Table hands out one shared description, built on its first call and
 * constant from then on. The weight columns are named twice, in the field list of MakeParamTable
 * and in WeightColumns, and the two must agree, because FormValues labels each text with a name
 * from WeightColumns.
 */
#include "supportdata/ParamSets.h"

#include "data/Data.h"
#include "data/ItemTypes.h"

#include <QStringList>

namespace ParamSets {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

RecordEditor::RecordTable MakeParamTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Param;
    table.Table = QStringLiteral("param");
    table.KeyColumn = QStringLiteral("ParamID");
    table.ListSql = QStringLiteral("SELECT ParamID,`Name` FROM param ORDER BY `Name`");
    // The Bunk, Unit, AdjacentUnit and XCIT labels are lambdas so that the words from Data are
    // read when a label is asked for. The table is built only once, so a string joined here would
    // keep the wording of that first moment.
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("Available"), Label(QStringLiteral("Available: ")), Compare::Text},
        {QStringLiteral("NoFree"), Label(QStringLiteral("NoFree: ")), Compare::Text},
        {QStringLiteral("Bunk"), [] { return Data::BunkWord + QStringLiteral(": "); }, Compare::Text},
        {QStringLiteral("Unit"), [] { return Data::UnitWord + QStringLiteral(": "); }, Compare::Text},
        {QStringLiteral("AdjacentUnit"), [] { return QStringLiteral("Adjacent ") + Data::UnitWord + QStringLiteral(": "); },
         Compare::Text},
        {QStringLiteral("EGroup"), Label(QStringLiteral("Event Group: ")), Compare::Text},
        {QStringLiteral("BusySecondary"), Label(QStringLiteral("Busy Secondary: ")), Compare::Text},
        {QStringLiteral("Skill"), Label(QStringLiteral("Skill: ")), Compare::Text},
        {QStringLiteral("Dept"), Label(QStringLiteral("Department: ")), Compare::Text},
        {QStringLiteral("Veteran"), Label(QStringLiteral("Camp Veteran: ")), Compare::Text},
        {QStringLiteral("XCIT"), [] { return QStringLiteral("Former ") + Data::CITWord + QStringLiteral(": "); },
         Compare::Text},
        {QStringLiteral("Interest"), Label(QStringLiteral("Interest: ")), Compare::Text},
    };
    table.RecordWord = QStringLiteral("Scheduling Parameter");
    return table;
}

}  // namespace

const QStringList& WeightColumns()
{
    // The position in this list is the contract with FormValues: the text at index 0 is stored as
    // Available and the one at index 11 as Interest. Reordering the names moves weights to other
    // columns unless callers change with it.
    static const QStringList columns{QStringLiteral("Available"), QStringLiteral("NoFree"),
                                     QStringLiteral("Bunk"),      QStringLiteral("Unit"),
                                     QStringLiteral("AdjacentUnit"), QStringLiteral("EGroup"),
                                     QStringLiteral("BusySecondary"), QStringLiteral("Skill"),
                                     QStringLiteral("Dept"),      QStringLiteral("Veteran"),
                                     QStringLiteral("XCIT"),      QStringLiteral("Interest")};
    return columns;
}

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakeParamTable();
    return table;
}

RecordEditor::Values FormValues(const QString& name, const QStringList& weights)
{
    RecordEditor::Values form{{QStringLiteral("Name"), FieldValue::OfText(name)}};
    const QStringList& columns = WeightColumns();
    // The loop runs over the columns, not over the given texts, so the form gets all twelve
    // weights each time. With three texts, Available, NoFree and Bunk take them and the other nine
    // get an empty text; texts beyond the twelfth are ignored.
    for (qsizetype i = 0; i < columns.size(); ++i)
        form.emplace_back(columns[i], FieldValue::OfDecimal(i < weights.size() ? weights[i] : QString()));
    return form;
}

}  // namespace ParamSets
