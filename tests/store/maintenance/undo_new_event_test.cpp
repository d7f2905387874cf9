// An event made as the grid makes it, its journal entries undone one by one
// from the change-log viewer (newest first), and then the database check: the
// entry that gave the new event its first values is refused, with word to
// delete the event instead, so the check finds nothing the grid did not
// leave, and the event keeps its place, its activity and its ticket.

#include "maintenance/database_check_fixture.h"

#include "grid/GridEditing.h"
#include "model/events_fixture.h"
#include "session/LogStore.h"

#include <functional>

namespace {

using namespace EventsFixture;

qint64 Number(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows.AfterLastRow() ? 0 : rows.Column(0).IntegerValue();
}

class UndoNewEvent : public DatabaseCheckTestBase {};

TEST_F(UndoNewEvent, UndoingAGridEventsEntriesOneByOneLeavesNothingTheCheckFinds)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        qint64 undone;   // entries the undo takes back (the rest are refused)
        qint64 tickets;  // the bunk's tickets on the event
    };
    const Case cases[] = {
        {"New on a bunk's tab: the event with the bunk's ticket",
         [&] {
             ASSERT_EQ(GridEditing::NewEventWithBunk(camp.ActLoc, 4, camp.Periods[1], camp.Bunks[0]),
                       GridEditing::BunkEvent::Done);
         },
         0, 1},
        {"an event type's item: the event, then its type",
         [&] {
             const GridEditing::TypedEvents made =
                 GridEditing::NewEventsOfType({camp.ActLoc}, 4, camp.Periods[1], camp.EType);
             ASSERT_TRUE(made.Saved);
             ASSERT_EQ(made.Created, 1);
         },
         1, 0},
    };
    const QString clean = Check(false);
    ASSERT_TRUE(clean.contains(QStringLiteral("Database check complete, 0 errors found"))) << clean.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM log"));
        c.make();
        const qint64 event = Number(QStringLiteral("SELECT MAX(EventID) FROM event"));
        std::vector<qint64> entries;
        Data::RowSet rows;
        ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogID FROM log WHERE AllowUndo=1 ORDER BY LogID DESC")));
        for (; !rows.AfterLastRow(); rows.MoveNext()) entries.push_back(rows.Column(0).IntegerValue());
        ASSERT_FALSE(entries.empty());

        qint64 refused = 0;
        for (qint64 entry : entries) {
            const LogStore::UndoResult result = LogStore::UndoEntries({entry});
            if (result.Outcome == LogStore::UndoOutcome::Undone) {
                EXPECT_EQ(result.Message, "Undo complete.");
                EXPECT_EQ(result.Explanation, "");
                continue;
            }
            ++refused;
            EXPECT_EQ(result.Outcome, LogStore::UndoOutcome::NotUndone);
            EXPECT_EQ(result.Message, "Nothing was undone.");
            EXPECT_TRUE(result.Explanation.endsWith(QStringLiteral(" its first values. Delete the record instead.")))
                << result.Explanation.toStdString();
        }
        EXPECT_EQ(qint64(entries.size()) - refused, c.undone);
        EXPECT_GT(refused, 0);

        EXPECT_EQ(Check(false).toStdString(), clean.toStdString());
        EXPECT_EQ(Number(QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {event}), camp.ActLoc);
        EXPECT_EQ(Number(QStringLiteral("SELECT PeriodID FROM event WHERE EventID=?"), {event}), camp.Periods[1]);
        EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {event}), 4);
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM btkt WHERE EventID=?"), {event}), c.tickets);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM btkt"));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM event"));
    }
}

}  // namespace
