// The rules of the saved connections' slots: adding takes the lowest free slot,
// the 26th is refused, deleting moves the later entries down, an empty list is
// seeded from the connection of the moment, and no operation writes slot 0 or
// leaves a gap.

#include "setup/ConnectionSlots.h"

#include "data/Connection.h"
#include "data/Data.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Slots = ConnectionSlots::SlotArray;

// Entries differ in their name alone, so comparing names is enough to tell which entry sits in
// which slot.
Data::ConnectionEntry Named(const QString& name)
{
    return {name, QStringLiteral("host"), QStringLiteral("3306"), QStringLiteral("user"), QStringLiteral("pw"),
            QStringLiteral("db")};
}

// Slots 1..count hold "E1", "E2", ...
Slots Filled(int count)
{
    Slots saved;
    // Slots hold the encoded text of an entry, not its fields. Counting from 1 leaves slot 0
    // empty, which Names() checks.
    for (int i = 1; i <= count; ++i) saved[static_cast<size_t>(i)] = Named(QStringLiteral("E%1").arg(i)).Encode();
    return saved;
}

// The names of slots 1..25, "-" for a free slot; slot 0 must stay empty.
QStringList Names(const Slots& saved)
{
    EXPECT_TRUE(saved[0].isEmpty());
    QStringList names;
    for (size_t i = 1; i <= 25; ++i) {
        Data::ConnectionEntry entry;
        // A slot that is filled but can't be decoded shows as "?", so damage isn't mistaken for a
        // free slot.
        names << (saved[i].isEmpty() ? QStringLiteral("-")
                                     : (Data::ConnectionEntry::Decode(saved[i], entry) ? entry.Name : QStringLiteral("?")));
    }
    return names;
}

// Pads to all 25 slots, so an entry left behind above the expected ones shows up as a difference.
QStringList Expected(QStringList listed)
{
    while (listed.size() < 25) listed << QStringLiteral("-");
    return listed;
}

QStringList Range(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i) names << QStringLiteral("E%1").arg(i);
    return names;
}

// One row: fill slots 1..Before, run Act, then compare its result, the slots and the current slot.
// Result is the slot number for an add, with 0 for a refusal, and 1 or 0 for a delete or store.
struct SlotCase {
    const char* What;
    int Before;                                       // entries in slots 1..Before
    qint64 CurrentBefore;
    std::function<qint64(ConnectionSlots&)> Act;      // its result
    qint64 Result;
    QStringList After;                                // slots 1.. after, free ones left off
    qint64 CurrentAfter;
};

TEST(ConnectionSlotRules, Table)
{
    const auto add = [](ConnectionSlots& s) { return s.Add(Named(QStringLiteral("New"))); };
    // The slot is captured by value because the returned lambda outlives this call. The result is
    // converted to qint64 so that add, delete and store fit the one type of Act.
    const auto remove = [](qint64 slot) { return [slot](ConnectionSlots& s) { return qint64(s.Delete(slot)); }; };
    const auto store = [](qint64 slot) {
        return [slot](ConnectionSlots& s) { return qint64(s.Store(slot, Named(QStringLiteral("S")))); };
    };
    // With E1 to E5 and slot 2 deleted, E3 to E5 move to slots 2 to 4 and slot 5 becomes free; the
    // current slot, being the deleted one, goes to 0. With three entries, a store may go to slot 4
    // but not to 6, which would leave 4 and 5 empty. An add makes the new slot current, while a
    // store leaves the current slot alone.
    const SlotCase cases[] = {
        {"add takes the lowest free slot", 3, 2, add, 4, Range(1, 3) << "New", 4},
        {"add to an empty list", 0, 0, add, 1, {"New"}, 1},
        {"the 25th entry", 24, 3, add, 25, Range(1, 24) << "New", 25},
        {"the 26th entry is refused", 25, 3, add, 0, Range(1, 25), 3},
        {"delete shifts the later entries down", 5, 2, remove(2), 1, QStringList{"E1", "E3", "E4", "E5"}, 0},
        {"delete the 25th only frees it", 25, 25, remove(25), 1, Range(1, 24), 0},
        {"delete the only entry", 1, 1, remove(1), 1, {}, 0},
        {"delete with no slot does nothing", 3, 0, remove(0), 0, Range(1, 3), 0},
        {"delete past the listed does nothing", 3, 3, remove(4), 0, Range(1, 3), 3},
        {"store into a listed slot", 3, 1, store(2), 1, QStringList{"E1", "S", "E3"}, 1},
        {"store into the free slot after them", 3, 1, store(4), 1, Range(1, 3) << "S", 1},
        {"store never leaves a gap", 3, 1, store(6), 0, Range(1, 3), 1},
        {"store never writes slot 0", 3, 1, store(0), 0, Range(1, 3), 1},
        {"store into a full list's slot", 25, 1, store(25), 1, Range(1, 24) << "S", 1},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.What);
        Slots saved = Filled(c.Before);
        qint64 current = c.CurrentBefore;
        // The rules work directly on these two variables, which is why the checks below read
        // `saved` and `current` and not the object.
        ConnectionSlots rules(saved, current);
        EXPECT_EQ(c.Act(rules), c.Result);
        EXPECT_EQ(Names(saved), Expected(c.After));
        EXPECT_EQ(current, c.CurrentAfter);
    }
}

TEST(ConnectionSlotRules, ListingStopsAtTheFirstFreeSlot)
{
    Slots saved = Filled(4);
    saved[3].clear();  // E4 lies after a free slot: not listed
    // The slots are now E1, an unreadable text, free, E4. The listing must keep the unreadable one
    // and stop before slot 3.
    saved[2] = QStringLiteral("not base64 of an entry");
    qint64 current = 0;
    const ConnectionSlots rules(saved, current);
    const std::vector<ListedConnection> listed = rules.Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Name, QStringLiteral("E1"));
    EXPECT_EQ(listed[1].Slot, 2);
    EXPECT_EQ(listed[1].Name, QStringLiteral("(Slot 2)"));  // still listed, so it can be deleted
    EXPECT_EQ(rules.FreeSlot(), 3);
    // Slot 4 still holds E4, but a slot counts as listed only if no free slot comes before it.
    EXPECT_FALSE(rules.Listed(4));
}

TEST(ConnectionSlotRules, AnEmptyListIsSeededFromTheConnectionOfTheMoment)
{
    // The seed is taken from the global connection, so the present one is set aside here and moved
    // back at the end for the tests that follow.
    std::unique_ptr<Data::Connection> previousDB = std::move(Data::DB);
    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = QStringLiteral("db.camp.example");
    Data::DB->Settings.Port = 3307;
    Data::DB->Settings.User = QStringLiteral("office");
    // The comma checks that the password comes back from the slot as one field.
    Data::DB->Settings.Password = QStringLiteral("s,cret");
    Data::DB->Settings.DatabaseName = QStringLiteral("camp");

    Slots saved;
    qint64 current = 0;
    ConnectionSlots rules(saved, current);
    EXPECT_TRUE(rules.SeedWhenEmpty());
    EXPECT_EQ(current, 1);
    Data::ConnectionEntry seeded;
    ASSERT_TRUE(rules.EntryAt(1, seeded));
    EXPECT_EQ(seeded.Name, QStringLiteral("My Connection"));
    EXPECT_EQ(seeded.Host, QStringLiteral("db.camp.example"));
    // The port is a number in the connection's settings and text in an entry.
    EXPECT_EQ(seeded.Port, QStringLiteral("3307"));
    EXPECT_EQ(seeded.Password, QStringLiteral("s,cret"));
    EXPECT_EQ(seeded.DBName, QStringLiteral("camp"));

    // A list with an entry is left alone.
    current = 0;
    // The current slot was set back to 0 just before, so a second seeding would show by making it
    // 1 again.
    EXPECT_FALSE(rules.SeedWhenEmpty());
    EXPECT_EQ(current, 0);
    Data::DB = std::move(previousDB);
}

}  // namespace
