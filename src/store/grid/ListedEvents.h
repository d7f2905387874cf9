#pragma once
// The event lists of the grid's windows (the cell's events, joining an event,
// an event group's members): the events a query gave, each with its
// description, " (Hidden)" after a hidden one.

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace Data {
class RowSet;
}

namespace GridLists {

struct ListedEvent {
    qint64 EventID = 0;
    QString Text;
};
// The events of the rows (columns EventID and HiddenEvent) in their order, each
// with its level-1 description (with the day and period when withDate); the
// rows are read to the end and closed.
std::vector<ListedEvent> ReadListedEvents(Data::RowSet& rows, bool withDate);

// ReadListedEvents as rows of a list type with the fields EventID and Text.
template <typename R>
std::vector<R> ListedRows(Data::RowSet& rows, bool withDate)
{
    std::vector<R> list;
    for (ListedEvent& listed : ReadListedEvents(rows, withDate)) {
        R row;
        row.EventID = listed.EventID;
        row.Text = std::move(listed.Text);
        list.push_back(std::move(row));
    }
    return list;
}

}  // namespace GridLists
