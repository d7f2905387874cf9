/*
 * Keeps the first reason a save was refused and words it for the user on request; who changed the
 * row is looked up in Message, not when the refusal is set.
 */
#include "data/SaveRefusal.h"

#include "data/Connection.h"
#include "data/GuardedUpdate.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QVariant>

namespace Data {

void SaveRefusal::Set(const QString& message, const QString& explanation)
{
    if (set_) return;
    set_ = true;
    message_ = message;
    explanation_ = explanation;
}

void SaveRefusal::SetChangedRow(const QString& table, const QString& keyColumn, qint64 key, const QString& opening,
                                const QString& gone, const QString& explanation)
{
    // Set would ignore a second refusal too, but the row below would then be attached to the first
    // one's message.
    if (set_) return;
    Set(opening, explanation);
    gone_ = gone;
    table_ = table;
    keyColumn_ = keyColumn;
    key_ = key;
}

QString SaveRefusal::Message() const
{
    // Without a table the message is already complete; with one it is only the opening, which a
    // user's name follows.
    if (!set_ || table_.isEmpty()) return message_;
    const qint64 userId = RowUpdatedBy(table_, keyColumn_, key_);
    if (userId == 0) {
        // No user stamp: the row may be gone altogether.
        RowSet rows;
        // A failed count, already reported by SQLSelect, or a row still there falls through to the
        // opening with user 0.
        if (SQLSelect(rows,
                            QStringLiteral("SELECT COUNT(*) AS n FROM ") + BackQuoted(table_) +
                                QStringLiteral(" WHERE ") + BackQuoted(keyColumn_) + QStringLiteral("=?"),
                            {QVariant::fromValue<qlonglong>(key_)}) &&
            !rows.AfterLastRow() && rows.Column(QStringLiteral("n")).IntegerValue() == 0)
            return gone_;
    }
    return message_ + UserFullName(userId);
}

void SaveRefusal::Show() const
{
    if (!set_) return;
    MessageBox(kIconStop, Message(), explanation_, QString(), QString(), QString(), 1);
}

}  // namespace Data
