#pragma once
// Small camps for the tests of the views and the stored routines: every row is
// made by Data::NewRecord with its defaults and then given its own values in
// one bound UPDATE. The camp opens on Sunday 2025-06-29 (day of camp 0).

#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

namespace SchemaCamp {

inline const QString kOpenDate = QStringLiteral("2025-06-29");

// Gives columns of an existing row new values.
inline void Set(qint64 itemType, qint64 id, const Data::ColumnValues& values)
{
    EXPECT_TRUE(TestDB::SetColumns(itemType, id, values));
}

// A new row of the item type with the given columns; fails the test when it
// cannot be made.
inline qint64 Make(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = Data::NewRecord(itemType);
    EXPECT_GT(id, 0) << "no new row of " << Data::GetTableName(itemType).toStdString();
    if (id > 0 && !values.empty()) Set(itemType, id, values);
    return id;
}

inline void SetParam(const QString& name, const QString& value)
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName=?"), {value, name}));
}

inline void OpenCamp() { SetParam(QStringLiteral("OpenDate"), kOpenDate); }

// People. Campers and staff are present for the whole summer unless told otherwise.
inline qint64 Person(qint64 staffType, qint64 gender, qint64 bunkId, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values = {{QStringLiteral("StaffType"), staffType},
                                 {QStringLiteral("Gender"), gender},
                                 {QStringLiteral("BunkID"), bunkId},
                                 {QStringLiteral("Active"), 1},
                                 {QStringLiteral("StartDate"), QStringLiteral("2025-06-29")},
                                 {QStringLiteral("EndDate"), QStringLiteral("2025-08-30")}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Staff, values);
}
inline qint64 Camper(qint64 gender, qint64 bunkId = 0, const Data::ColumnValues& more = {})
{
    return Person(10, gender, bunkId, more);
}
inline qint64 StaffMember(qint64 gender, const Data::ColumnValues& more = {}) { return Person(1, gender, 0, more); }

inline qint64 Bunk(const QString& name, qint64 gender, qint64 displayOrder = 0)
{
    return Make(ItemType::Bunk, {{QStringLiteral("Name"), name},
                                 {QStringLiteral("Gender"), gender},
                                 {QStringLiteral("DisplayOrder"), displayOrder}});
}

inline qint64 Btkt(qint64 eventId, qint64 bunkId)
{
    return Make(ItemType::Btkt, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("BunkID"), bunkId}});
}
inline qint64 Stkt(qint64 eventId, qint64 staffId)
{
    return Make(ItemType::Stkt, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("StaffID"), staffId}});
}
inline qint64 Ctkt(qint64 eventId, qint64 camperId, bool hidden = false)
{
    return Make(ItemType::Ctkt, {{QStringLiteral("EventID"), eventId},
                                 {QStringLiteral("CamperStaffID"), camperId},
                                 {QStringLiteral("Hidden"), hidden ? 1 : 0}});
}

// An event on a day of camp; week and weekday follow from the Sunday opening.
inline qint64 Event(qint64 actId, qint64 dayOfCamp, qint64 periodId, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values = {{QStringLiteral("ActID"), actId},
                                 {QStringLiteral("DayOfCamp"), dayOfCamp},
                                 {QStringLiteral("Week"), dayOfCamp / 7 + 1},
                                 {QStringLiteral("Day"), dayOfCamp % 7 + 1},
                                 {QStringLiteral("PeriodID"), periodId}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Event, values);
}

// Every row of a query as texts, columns joined by "|", NULL as "NULL".
inline std::vector<std::string> Rows(const QString& sql, const QVariantList& params = {})
{
    std::vector<std::string> result;
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList values;
        for (int i = 0; i < static_cast<int>(rows.Columns().size()); ++i) {
            values << (rows.Column(i).IsNull() ? QStringLiteral("NULL") : rows.Column(i).StringValue());
        }
        result.push_back(values.join(QLatin1Char('|')).toStdString());
    }
    return result;
}

inline std::vector<std::string> SortedRows(const QString& sql, const QVariantList& params = {})
{
    std::vector<std::string> rows = Rows(sql, params);
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline std::vector<std::string> Sorted(std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The one value of a query as text, "NULL" for NULL, "<no row>" without a row.
inline std::string Value(const QString& sql, const QVariantList& params = {})
{
    const std::vector<std::string> rows = Rows(sql, params);
    return rows.empty() ? std::string("<no row>") : rows.front();
}

// A comma list as a sorted list of its items.
inline std::vector<std::string> Items(const std::string& list)
{
    std::vector<std::string> items;
    if (list.empty() || list == "NULL") return items;
    for (const QString& item : QString::fromStdString(list).split(QLatin1Char(','))) items.push_back(item.toStdString());
    std::sort(items.begin(), items.end());
    return items;
}

inline std::vector<std::string> Ids(std::vector<qint64> ids)
{
    std::vector<std::string> items;
    for (const qint64 id : ids) items.push_back(std::to_string(id));
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace SchemaCamp
