#pragma once
// Helpers for the tests of bunk, staff and camper tickets: a small camp with a
// logged-in user, the rows the ticket routines write, and a server that refuses
// a statement for the length of a scope.

#include "model/Events.h"
#include "model/events_fixture.h"

#include <map>
#include <tuple>
#include <vector>

namespace TicketsFixture {

using namespace EventsFixture;
using PeopleFixture::Count;
using PeopleFixture::LogRows;
using PeopleFixture::Select;
using PeopleFixture::TableImages;

// A trigger that makes the server refuse a statement while the scope lives.
// timing is e.g. "BEFORE UPDATE ON ctkt"; condition (on NEW or OLD) limits the
// refusal to some rows.
class ServerRefusal {
public:
    ServerRefusal(const QString& timing, const QString& condition = QString())
    {
        const QString signal = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by test'");
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER tickets_refusal ") + timing +
                             QStringLiteral(" FOR EACH ROW ") +
                             (condition.isEmpty() ? signal
                                                  : QStringLiteral("IF ") + condition + QStringLiteral(" THEN ") +
                                                        signal + QStringLiteral("; END IF")));
    }
    ~ServerRefusal() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS tickets_refusal")); }
    ServerRefusal(const ServerRefusal&) = delete;
    ServerRefusal& operator=(const ServerRefusal&) = delete;
};

// The journal and the three ticket tables as row images. The quality cache is
// left out: it is a memory table, outside transactions, and emptying it loses nothing.
inline std::map<QString, QStringList> Snapshot()
{
    std::map<QString, QStringList> tables;
    for (const auto& [table, key] : {std::pair{"log", "LogID"}, {"btkt", "BtktID"}, {"stkt", "StktID"},
                                     {"ctkt", "CtktID"}})
        tables[table] = TableImages(table, key);
    return tables;
}

// One camper ticket as the tests compare it.
struct CamperTicketRow {
    qint64 EventID = 0;
    qint64 Hidden = 0;
    qint64 Choice = 0;
    qint64 AutoSched = 0;
    bool operator==(const CamperTicketRow& o) const
    {
        return std::tie(EventID, Hidden, Choice, AutoSched) == std::tie(o.EventID, o.Hidden, o.Choice, o.AutoSched);
    }
};

inline std::ostream& operator<<(std::ostream& out, const CamperTicketRow& row)
{
    return out << "{event " << row.EventID << ", hidden " << row.Hidden << ", choice " << row.Choice << ", code "
               << row.AutoSched << "}";
}

// The camper's tickets, by event.
inline std::vector<CamperTicketRow> CamperTickets(qint64 camperStaffId)
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM ctkt WHERE CamperStaffID=? ORDER BY EventID, CtktID"),
                               {camperStaffId});
    std::vector<CamperTicketRow> tickets;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        tickets.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(),
                           rows.Column(QStringLiteral("Hidden")).IntegerValue(),
                           rows.Column(QStringLiteral("Choice")).IntegerValue(),
                           rows.Column(QStringLiteral("AutoSched")).IntegerValue()});
    return tickets;
}

// The events on which the camper holds a ticket (hidden or not), in order.
inline std::vector<qint64> TicketEvents(qint64 camperStaffId)
{
    std::vector<qint64> events;
    for (const CamperTicketRow& row : CamperTickets(camperStaffId)) events.push_back(row.EventID);
    return events;
}

inline bool HasCachedQuality(qint64 eventId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM evq WHERE EventID=?"), {eventId}) > 0;
}

// The camp of EventsFixture::MakeCamp with a user who may change the schedule
// and the bunk words "Cabin" and "Cabins".
class TicketTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp_ = MakeCamp();
        LogIn();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
    }

    // An event of the camp's activity-location on the day, in period 1, 2 or 3.
    qint64 EventOn(qint64 dayOfCamp, int period, qint64 eTypeId = 0, const Data::ColumnValues& more = {})
    {
        return Event(camp_.ActLoc, eTypeId == 0 ? camp_.EType : eTypeId, dayOfCamp, camp_.Periods[period - 1], more);
    }

    Camp camp_;
};

}  // namespace TicketsFixture
