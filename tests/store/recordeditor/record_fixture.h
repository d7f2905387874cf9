#pragma once
// Shared by the record-editor tests: a logged-in user with the update right,
// rows made with chosen columns, and reading back rows and journal entries.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "recordeditor/RecordEditor.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace RecordTest {

inline qint64 Make(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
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
    return Select(sql, params).Column(0).IntegerValue();
}

// The journal's entries of the item type, oldest first.
struct LogEntry {
    qint64 FN = 0;
    qint64 RecordID = 0;
    QString Info;
    QString Image;
};
inline std::vector<LogEntry> Journal(qint64 itemType)
{
    std::vector<LogEntry> entries;
    Data::RowSet rows = Select(QStringLiteral("SELECT FN, RecordID, LogInfo, JournalBI FROM log WHERE ItemType=? "
                                              "ORDER BY LogID"),
                               {Data::Id(itemType)});
    for (; !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({rows.Column(QStringLiteral("FN")).IntegerValue(),
                           rows.Column(QStringLiteral("RecordID")).IntegerValue(),
                           rows.Column(QStringLiteral("LogInfo")).StringValue(),
                           rows.Column(QStringLiteral("JournalBI")).StringValue()});
    return entries;
}

// An editor state with the record loaded as the form would load it.
inline RecordEditor::EditorState Loaded(const RecordEditor::RecordTable& table, qint64 key)
{
    RecordEditor::LoadedRecord record;
    EXPECT_TRUE(RecordEditor::LoadRecord(table, key, record));
    RecordEditor::EditorState state;
    state.Key = record.Key;
    state.Seq = record.Seq;
    state.Loaded = record.Key != 0;
    state.MarkModified();
    return state;
}

class EditorTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        userId_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                        {QStringLiteral("Fullname"), QStringLiteral("Ann Editor")}});
        Data::CurrentUserID = userId_;
        Data::UpdatePriv = true;
    }
    qint64 userId_ = 0;
};

}  // namespace RecordTest
