#pragma once
// Why a save did not go through, held until its
// transaction has ended: no message waits while the transaction is open. For
// another user's change the row is named, and that user's name is read only
// once the transaction is over, when the row is seen as it now stands.

#include <QString>
#include <QtGlobal>

namespace Data {

class SaveRefusal {
public:
    // A refusal told as it is. The first refusal of a save counts; later ones
    // are ignored.
    void Set(const QString& message, const QString& explanation = QString());

    // Another user saved the row of table whose keyColumn is key first. Told as
    // opening followed by that user's full name; when the row is gone by then,
    // as gone. Table and column names are the program's own.
    void SetChangedRow(const QString& table, const QString& keyColumn, qint64 key, const QString& opening,
                       const QString& gone, const QString& explanation = QString());

    bool IsSet() const { return set_; }

    // The message as it would be shown now (reads the other user's name).
    QString Message() const;

    // Shows the refusal in a stop box; nothing when none is set. Call it only
    // once the transaction has ended.
    void Show() const;

private:
    bool set_ = false;
    QString message_;       // the whole message, or the opening before the name
    QString explanation_;
    QString gone_;          // for another user's change: the message when the row is gone
    QString table_;         // set for another user's change
    QString keyColumn_;
    qint64 key_ = 0;
};

}  // namespace Data
