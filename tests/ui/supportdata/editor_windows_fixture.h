#pragma once

// Helpers the support-data window tests share: records made on the database,
// a stored value read back, one window of a kind shown or closed, a list row
// picked as the user does, and a field left with the Tab key.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "ui/recordeditor/RecordEditorWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace SupportDataTest {

inline const QString kSaveQuestion = QStringLiteral("Do you want to save this record?");

// A new record of the type with the columns set.
inline qint64 Make(qint64 itemType, const Data::ColumnValues& values)
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0);
    return id;
}

// The first column of the query's first row for the key, or empty.
inline QString Stored(const QString& sql, qint64 key)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, {Data::Id(key)}));
    return rows.AfterLastRow() ? QString() : rows.Column(0).StringValue();
}

// Ann, a new user with the update right, as the one working.
inline qint64 WorkAsAnn()
{
    const qint64 user = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("ann")},
                                              {QStringLiteral("Fullname"), QStringLiteral("Ann Editor")}});
    Data::CurrentUserID = user;
    Data::UpdatePriv = true;
    return user;
}

// Closes and deletes the open window of the kind, if there is one.
template <typename W>
void CloseAll()
{
    if (W* open = W::OpenInstance()) {
        open->close();
        delete open;
    }
}

// The one window of the kind, shown.
template <typename W>
W* Show()
{
    W* window = W::Instance();
    window->show();
    QApplication::processEvents();
    return window;
}

// Selects the list row of the key as the user does (the handler runs).
inline void Pick(RecordEditorWindow* window, qint64 key)
{
    QTreeWidget* list = window->List();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(0).toLongLong() == key) list->setCurrentItem(list->topLevelItem(row));
}

// Leaves the field as Tab does (its check on leaving runs).
inline void Leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

}  // namespace SupportDataTest
