// Taking many bunk tickets off at once: the same rows removed, the same
// journal rows written and the same cached qualities forgotten as taking each
// off by hand, in a few statements whatever their number.

#include "model/tickets_fixture.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace {

using namespace TicketsFixture;
using Events::Outcome;

class BunkTicketsRemoval : public TicketTest {
protected:
    // What the removal leaves and writes: the tickets, the quality cache and
    // the journal rows (all but their keys and times), in order.
    QStringList State()
    {
        QStringList state;
        for (const char* sql : {"SELECT BtktID, EventID, BunkID FROM btkt ORDER BY BtktID",
                                "SELECT EventID FROM evq ORDER BY EventID",
                                "SELECT FN, ItemType, RecordID, AllowUndo, UserID, LogInfo, JournalBI FROM log "
                                "ORDER BY LogID"}) {
            Data::RowSet rows;
            EXPECT_TRUE(Data::SQLSelect(rows, QString::fromLatin1(sql)));
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                QStringList values;
                for (int c = 0; c < int(rows.Columns().size()); ++c) values << rows.Column(c).StringValue();
                state << values.join(QLatin1Char('|'));
            }
            state << QStringLiteral("--");
        }
        return state;
    }
};

TEST_F(BunkTicketsRemoval, WritesWhatRemovingEachByHandWritesInFewStatements)
{
    const qint64 gone = Bunk(QStringLiteral("Cabin 9"), 9);
    QList<qint64> tickets;
    for (int i = 0; i < 6; ++i) {
        const qint64 event = EventOn(1 + i / 2, 1 + i % 3);
        tickets << BunkTicket(event, i == 3 ? gone : camp_.Bunks[i % 2]);
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality) VALUES (?, 1)"), {event}));
    }
    const qint64 kept = BunkTicket(EventOn(5, 1), camp_.Bunks[0]);
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM bunk WHERE BunkID=?"), {gone}));
    // Out of key order, with a repeat and a ticket that does not exist.
    const QList<qint64> chosen{tickets[4], tickets[0], tickets[3], tickets[0], 999999, tickets[5], tickets[1], tickets[2]};

    QStringList byHand;
    {
        Data::Transaction undone;  // left without a commit: rolled back
        for (const qint64 id : chosen) Events::RemoveBunkTicket(id);
        byHand = State();
    }
    const QStringList before = State();
    EXPECT_NE(before, byHand);

    qint64 removed = 0;
    const quint64 start = Data::DB->RoundTrips();
    EXPECT_EQ(Events::RemoveBunkTickets(chosen, &removed), Outcome::Done);
    const quint64 trips = Data::DB->RoundTrips() - start;
    EXPECT_EQ(removed, 6);
    EXPECT_EQ(State(), byHand);
    {
        Data::RowSet rows;
        ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT BtktID FROM btkt"), {}));
        ASSERT_FALSE(rows.AfterLastRow());
        EXPECT_EQ(rows.Column(0).IntegerValue(), kept) << "the ticket not chosen stays";
    }
    EXPECT_LE(trips, 16u) << "a few statements, not several a ticket as by hand";

    EXPECT_EQ(Events::RemoveBunkTickets({tickets[0], 999999}, &removed), Outcome::NothingToDo);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(Events::RemoveBunkTickets({}), Outcome::NothingToDo);
}

}  // namespace
