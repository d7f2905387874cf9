/*
 * Turns an open row set of events into display rows by gathering ids and hidden flags first, then
 * fetching all descriptions together and matching them back by id.
 */
#include "grid/ListedEvents.h"

#include "data/Connection.h"
#include "model/Events.h"

#include <QHash>
#include <QList>

namespace GridLists {

std::vector<ListedEvent> ReadListedEvents(Data::RowSet& rows, bool withDate)
{
    QList<qint64> ids;
    std::vector<bool> hidden;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
        hidden.push_back(rows.Column(QStringLiteral("HiddenEvent")).BooleanValue());
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(ids, withDate);
    std::vector<ListedEvent> list;
    list.reserve(static_cast<size_t>(ids.size()));
    // Both lists grew in step, so i names one event in each; an id without a description gets
    // empty text.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QString text = texts.value(ids[i]);
        if (hidden[static_cast<size_t>(i)]) text += QStringLiteral(" (Hidden)");
        list.push_back({ids[i], text});
    }
    return list;
}

}  // namespace GridLists
