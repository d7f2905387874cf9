// Deleting many events at once: the same rows removed and the same journal rows
// written, in the same order, as deleting each in turn, in a few statements
// however many events there are, also where events continue into them.

#include "model/Events.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/SQL.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace EventsFixture;
using Events::Outcome;
using PeopleFixture::Count;

class EventsDeletedTogether : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp_ = MakeCamp();
        LogIn(3);
        Events::RefillPeriodNameCache();
        Data::BunkWord = "Cabin";
        Data::BunkWordPlural = "Cabins";
        Data::UnitWord = "Village";
    }

    // An event of day 1 to 9 in period 1 to 3, with tickets of every kind, two
    // missing-person reports and the marks of medication preparation and attendance.
    qint64 Simple(qint64 day, int period)
    {
        const qint64 event = Event(camp_.ActLoc, camp_.EType, day, camp_.Periods[period - 1]);
        BunkTicket(event, camp_.Bunks[day % 2]);
        BunkTicket(event, goneBunk_);
        StaffTicket(event, staff_, 2, true);
        CamperTicket(event, camper_);
        CamperTicket(event, friend_, true);
        Make(ItemType::MissingPerson, {{"EventID", event}, {"StaffID", camper_}});
        Make(ItemType::MissingPerson, {{"EventID", event}, {"StaffID", friend_}, {"Extra", 1}});
        EXPECT_TRUE(Data::SQLExecute("INSERT INTO medprep (EventID, MedPrepUserID, MedPrepDate, UpdateBy, UpdateDate, "
                                     "Seq) VALUES (?, 3, '2024-07-02', 3, '2024-07-02', 0)",
                                     {event}));
        EXPECT_TRUE(Data::SQLExecute("INSERT INTO livecheck (EventID, LiveCheckUserID, LiveCheckDate, UpdateBy, "
                                     "UpdateDate, Seq) VALUES (?, 3, '2024-07-02', 3, '2024-07-02', 0)",
                                     {event}));
        CacheQuality(event, 1, "cached");
        return event;
    }

    void MakePeople()
    {
        staff_ = Staff("Sam", "Staff", {{"Dept1ID", camp_.Dept}});
        camper_ = Camper("Cam", "Per", camp_.Bunks[0]);
        friend_ = Camper("Fre", "Und", camp_.Bunks[1]);
        goneBunk_ = Bunk("Cabin 9", 9);
    }

    // Every table a deletion writes but the quality cache (a memory table, not
    // rolled back), and the journal without its keys and times, in order; the
    // times of today read "now".
    std::string State()
    {
        QStringList state;
        for (const char* sql :
             {"SELECT * FROM event ORDER BY EventID", "SELECT * FROM gowith ORDER BY GoWithID",
              "SELECT * FROM request ORDER BY RequestID", "SELECT * FROM missingperson ORDER BY MPID",
              "SELECT * FROM btkt ORDER BY BtktID", "SELECT * FROM stkt ORDER BY StktID",
              "SELECT * FROM ctkt ORDER BY CtktID", "SELECT * FROM signupunit ORDER BY SignupUnitID",
              "SELECT * FROM medprep ORDER BY EventID", "SELECT * FROM livecheck ORDER BY EventID",
              "SELECT FN, ItemType, RecordID, AllowUndo, UserID, LogInfo, JournalBI FROM log ORDER BY LogID"}) {
            Data::RowSet rows = PeopleFixture::Select(QString::fromLatin1(sql));
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                QStringList values;
                for (int c = 0; c < int(rows.Columns().size()); ++c) values << rows.Column(c).StringValue();
                state << values.join(QLatin1Char('|'));
            }
            state << QStringLiteral("--");
        }
        // Rows saved on the way carry the time of their save.
        static const QRegularExpression kToday(QDate::currentDate().toString(Qt::ISODate) +
                                               QStringLiteral(" \\d\\d:\\d\\d:\\d\\d"));
        return state.join(QLatin1Char('\n')).replace(kToday, QStringLiteral("now")).toStdString();
    }

    Camp camp_;
    qint64 staff_ = 0, camper_ = 0, friend_ = 0, goneBunk_ = 0;
};

TEST_F(EventsDeletedTogether, WritesWhatDeletingEachInTurnWrites)
{
    // Each case makes its events and gives the list to delete, the events that
    // must stay, and how many go.
    struct Case {
        const char* name;
        std::function<QList<qint64>(QList<qint64>& kept)> make;
        qint64 deleted;
    };
    const Case cases[] = {
        {"events with everything that hangs on them, and chains among them",
         [&](QList<qint64>& kept) {
             QList<qint64> simple;
             for (int i = 0; i < 6; ++i) simple << Simple(1 + i / 3, 1 + i % 3);
             // Requests with their go-withs, one whose camper has gone, and
             // sign-up units, one whose unit has gone.
             const qint64 juniors = Make(ItemType::Unit, {{"Name", "Juniors"}});
             Make(ItemType::SignupUnit, {{"EventID", simple[2]}, {"UnitID", juniors}});
             Make(ItemType::SignupUnit, {{"EventID", simple[2]}, {"UnitID", 777777}});
             for (const qint64 event : {simple[1], simple[4]}) {
                 const qint64 request = Make(ItemType::Request, {{"EventID", event}, {"CamperStaffID", camper_}});
                 Make(ItemType::GoWith, {{"EventID", event}, {"RequestID", request}, {"CamperStaffID", friend_}});
                 Make(ItemType::GoWith, {{"EventID", event}, {"RequestID", request}, {"CamperStaffID", 888888}});
             }
             // A chain of three: the middle one holds a request with its
             // go-with and a sign-up unit; its deletion ends the first one's link.
             const qint64 first = Event(camp_.ActLoc, camp_.EType, 4, camp_.Periods[0]);
             const qint64 middle = Simple(4, 2);
             const qint64 last = Simple(4, 3);
             Chain(first, middle);
             Chain(middle, last);
             const qint64 request = Make(ItemType::Request, {{"EventID", middle}, {"CamperStaffID", camper_}});
             Make(ItemType::GoWith, {{"EventID", middle}, {"RequestID", request}, {"CamperStaffID", friend_}});
             Make(ItemType::SignupUnit, {{"EventID", middle}, {"UnitID", Make(ItemType::Unit, {{"Name", "Seniors"}})}});
             // An event continuing into the next chosen one, itself chosen later.
             const qint64 leading = Simple(5, 1);
             const qint64 led = Simple(5, 2);
             Chain(leading, led);
             kept = {first, Simple(6, 1)};
             // Out of key order, with a repeat and an event that does not exist.
             return QList<qint64>{simple[3], simple[0], middle, simple[4], 999999, led, simple[0],
                                  simple[1], last,      leading,  simple[5], simple[2]};
         },
         10},
        {"a chain of five, from its end back to its head and the middle first",
         [&](QList<qint64>& kept) {
             QList<qint64> chain;
             for (int i = 0; i < 5; ++i) chain << Simple(1 + i / 3, 1 + i % 3);
             for (int i = 0; i + 1 < 5; ++i) Chain(chain[i], chain[i + 1]);
             kept = {};
             return QList<qint64>{chain[2], chain[4], chain[3], chain[1], chain[0]};
         },
         5},
        {"a chain's head alone, then its middle alone",
         [&](QList<qint64>& kept) {
             const qint64 head = Simple(1, 1), second = Simple(1, 2), third = Simple(1, 3);
             Chain(head, second);
             Chain(second, third);
             const qint64 a = Simple(2, 1), b = Simple(2, 2), c = Simple(2, 3);
             Chain(a, b);
             Chain(b, c);
             kept = {second, third, a, c};
             return QList<qint64>{head, b};
         },
         2},
        {"chains crossing into events that are not deleted, deleted from either end",
         [&](QList<qint64>& kept) {
             const qint64 a = Simple(1, 1), b = Simple(1, 2), c = Simple(1, 3);
             Chain(a, b);
             Chain(b, c);
             const qint64 d = Simple(2, 1), e = Simple(2, 2), f = Simple(2, 3);
             Chain(d, e);
             Chain(e, f);
             kept = {c, f};
             return QList<qint64>{a, b, e, d};
         },
         4},
        {"two events continuing into one, a link to itself and a circle",
         [&](QList<qint64>& kept) {
             const qint64 into = Simple(1, 2), one = Simple(1, 1), other = Event(camp_.ActLoc, camp_.EType, 1, camp_.Periods[0]);
             Chain(one, into);
             Chain(other, into);
             const qint64 self = Simple(2, 1);
             Chain(self, self);
             const qint64 x = Simple(3, 1), y = Simple(3, 2);
             Chain(x, y);
             Chain(y, x);
             kept = {other};
             return QList<qint64>{into, self, y, one, x};
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseTest::TearDown();
        SetUp();
        MakePeople();
        QList<qint64> kept;
        const QList<qint64> chosen = c.make(kept);
        EXPECT_TRUE(Data::SQLExecute("DELETE FROM bunk WHERE BunkID=?", {goneBunk_}));
        std::string inTurn;
        {
            Data::Transaction undone;  // left without a commit: rolled back
            for (const qint64 id : chosen) Events::DeleteEvent(id);
            inTurn = State();
        }
        const std::string before = State();
        ASSERT_NE(before, inTurn);
        const QString keptMarks = "(" + Batch::Marks(kept.size()) + ")";
        const qint64 keptCache = kept.isEmpty() ? 0 : Count("SELECT COUNT(*) FROM evq WHERE EventID IN " + keptMarks, Batch::IdParams(kept));

        qint64 deleted = 0;
        EXPECT_EQ(Events::DeleteEventsTogether(chosen, &deleted), Outcome::Done);
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(State(), inTurn);
        if (!kept.isEmpty()) {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM event WHERE EventID IN " + keptMarks, Batch::IdParams(kept)), kept.size());
            EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID IN " + keptMarks, Batch::IdParams(kept)), keptCache)
                << "the events not chosen keep their cache";
        }
        QList<qint64> gone = chosen;
        gone.removeIf([&](qint64 id) { return kept.contains(id); });
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID IN (" + Batch::Marks(gone.size()) + ")",
                        Batch::IdParams(gone)),
                  0);
    }
    qint64 deleted = 1;
    EXPECT_EQ(Events::DeleteEventsTogether({999999}, &deleted), Outcome::NothingToDo);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(Events::DeleteEventsTogether({}), Outcome::NothingToDo);
}

TEST_F(EventsDeletedTogether, TheRoundTripsDoNotGrowWithTheNumberOfEvents)
{
    MakePeople();
    // Chains of three on each day, the first of them continuing from an event
    // that stays, and each event with tickets of every kind.
    const auto tripsFor = [&](int days, qint64 firstDay) {
        QList<qint64> events;
        for (int day = 0; day < days; ++day) {
            QList<qint64> chain;
            for (int period = 1; period <= 3; ++period) chain << Simple(firstDay + day, period);
            Chain(chain[0], chain[1]);
            Chain(chain[1], chain[2]);
            const qint64 before = Event(camp_.ActLoc, camp_.EType, firstDay + day, camp_.Periods[0]);
            Chain(before, chain[0]);
            events << chain[1] << chain[0] << chain[2];
        }
        const quint64 start = Data::DB->RoundTrips();
        EXPECT_EQ(Events::DeleteEventsTogether(events), Outcome::Done);
        return Data::DB->RoundTrips() - start;
    };
    // The server's packet size is read once for the database, before counting.
    Batch::Limits limits;
    ASSERT_TRUE(Batch::StatementLimits(limits));
    // (The second may take fewer: statements the first prepared are kept.)
    const quint64 few = tripsFor(1, 1);
    EXPECT_LE(tripsFor(4, 2), few);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event WHERE ChainEventID<>0"), 0);
}

TEST_F(EventsDeletedTogether, AFailureLeavesEveryEventAsItWas)
{
    MakePeople();
    const QList<qint64> events{Simple(1, 1), Simple(1, 2)};
    const std::string before = State();
    TestDB::AdminExecute("CREATE TRIGGER bw_injected_failure BEFORE DELETE ON `event` FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'");
    Outcome outcome = Outcome::Done;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error ", 1, kIconStop);
        outcome = Events::DeleteEventsTogether(events);
    }
    TestDB::AdminExecute("DROP TRIGGER IF EXISTS bw_injected_failure");
    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_EQ(State(), before);
}

}  // namespace
