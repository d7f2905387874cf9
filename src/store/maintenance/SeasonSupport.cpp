// The right check, journal line, change announcement and messages of the
// season operations.

#include "maintenance/SeasonSupport.h"

#include "maintenance/SeasonMaintenance.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QList>

namespace Maintenance {

// Holds the steps shared by the season operations: the rights check comes first and the closing
// message last, while journal line and announcement belong inside the caller's transaction, as
// nothing here opens or commits one.
bool CheckSeasonRights()
{
    if (MaySeasonMaintenance()) return true;
    TellSeasonRefusal(QStringLiteral("You are not authorized to do these functions."));
    return false;
}

void WriteSeasonJournal(const QString& text) { WriteLog(1, ItemType::Special, QStringLiteral(" "), 0, text); }

bool AnnounceChanged(qint64 itemType, const QString& query, const QVariantList& params, qint64 part)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, query, params)) return false;
    QList<qint64> ids;
    // Ids are kept as read, so leaving out repeats is up to the query. An empty result is no
    // failure: the list stays empty and the caller goes on.
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("ID")).IntegerValue();
    rows.Close();
    Data::RecordsChanged(itemType, ids, part);
    return true;
}

void TellSeasonDone(const QString& text)
{
    MessageBox(kIconNote, text, QString(), QString(), QString(), QString(), 1);
}

void TellSeasonRefusal(const QString& text)
{
    MessageBox(kIconStop, text, QString(), QString(), QString(), QString(), 1);
}

}  // namespace Maintenance
