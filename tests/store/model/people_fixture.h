#pragma once
// Small helpers for the tests of the People and Lists modules: rows made from
// defaults with chosen values, counts, and the journal as written.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "session/Undo.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace PeopleFixture {

// A row of the item type at its defaults but for the values; its key.
inline qint64 Make(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0) << Data::GetTableName(itemType).toStdString();
    return id;
}

inline Data::RowSet Select(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows;
}

inline qint64 Count(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows = Select(sql, params);
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

// The record image of one row, as the journal stores it; empty when there is none.
inline QString Image(const QString& table, const QString& key, qint64 id)
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` WHERE `") + key +
                                   QStringLiteral("`=?"),
                               {id});
    return rows.AfterLastRow() ? QString() : JournalRecord(rows);
}

// Every row of a table as images, in key order (for before/after comparisons).
inline QStringList TableImages(const QString& table, const QString& key)
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` ORDER BY `") + key +
                               QLatin1Char('`'));
    QStringList images;
    for (; !rows.AfterLastRow(); rows.MoveNext()) images << JournalRecord(rows);
    return images;
}

// Images without their Seq, to compare rows before a change and after its
// undo: the undo puts every column back but Seq, which moves on.
inline QStringList WithoutSeq(const QStringList& images)
{
    QStringList stripped;
    for (const QString& image : images) {
        QJsonObject record = QJsonDocument::fromJson(image.toUtf8()).object();
        record.remove(QStringLiteral("Seq"));
        stripped << QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    }
    return stripped;
}

struct LogRow {
    qint64 LogID = 0;
    qint64 FN = 0;
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    qint64 AllowUndo = 0;
    qint64 UserID = 0;
    QString Info;
    QString Image;
};

inline std::vector<LogRow> LogRows()
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM log ORDER BY LogID"));
    std::vector<LogRow> log;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        log.push_back({rows.Column(QStringLiteral("LogID")).IntegerValue(), rows.Column(QStringLiteral("FN")).IntegerValue(),
                       rows.Column(QStringLiteral("ItemType")).IntegerValue(),
                       rows.Column(QStringLiteral("RecordID")).IntegerValue(),
                       rows.Column(QStringLiteral("AllowUndo")).IntegerValue(),
                       rows.Column(QStringLiteral("UserID")).IntegerValue(),
                       rows.Column(QStringLiteral("LogInfo")).StringValue(),
                       rows.Column(QStringLiteral("JournalBI")).StringValue()});
    return log;
}

inline quint64 RoundTrips() { return Data::DB->RoundTrips(); }

}  // namespace PeopleFixture
