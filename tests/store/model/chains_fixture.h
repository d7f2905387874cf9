#pragma once
// Helpers for the tests of continuation chains and event groups: places with an
// area, events with their bunks, groups, the columns a test looks at, and the
// journal entries written on events.

#include "data/Progress.h"
#include "model/events_fixture.h"

#include "model/Events.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

namespace ChainsFixture {

using EventsFixture::Make;
using PeopleFixture::Count;
using PeopleFixture::Select;

inline qint64 Area(const QString& name) { return Make(ItemType::Area, {{QStringLiteral("Name"), name}}); }

inline qint64 Loc(const QString& name, qint64 areaId)
{
    return Make(ItemType::Loc, {{QStringLiteral("Name"), name}, {QStringLiteral("AreaID"), areaId}});
}

// An activity-location of the activity at a location.
inline qint64 PlacedActLoc(qint64 actId, const QString& name, qint64 locId)
{
    return EventsFixture::ActLoc(actId, name, {{QStringLiteral("LocID"), locId}});
}

// An event with bunk tickets of the given bunks (in that order; repeats allowed).
inline qint64 EventWithBunks(qint64 actLocId, qint64 eTypeId, qint64 day, qint64 periodId,
                             std::initializer_list<qint64> bunks, const Data::ColumnValues& more = {})
{
    const qint64 id = EventsFixture::Event(actLocId, eTypeId, day, periodId, more);
    for (qint64 bunk : bunks) EventsFixture::BunkTicket(id, bunk);
    return id;
}

inline qint64 Group(bool locked = false)
{
    const qint64 id = Data::NewRecord(ItemType::EGroup);
    EXPECT_GT(id, 0);
    if (locked) {
        EXPECT_TRUE(TestDB::SetColumns(ItemType::EGroup, id, {{QStringLiteral("Locked"), 1}}));
    }
    return id;
}

inline void PutInGroup(qint64 eventId, qint64 groupId)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, eventId, {{QStringLiteral("GroupID"), groupId}}));
}

// One integer column of an event; -1 when the event has no row.
inline qint64 EventColumn(qint64 eventId, const QString& column)
{
    Data::RowSet rows =
        Select(QStringLiteral("SELECT `") + column + QStringLiteral("` FROM event WHERE EventID=?"), {eventId});
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

inline qint64 GroupOf(qint64 eventId) { return EventColumn(eventId, QStringLiteral("GroupID")); }
inline qint64 SeqOf(qint64 eventId) { return EventColumn(eventId, QStringLiteral("Seq")); }

// The GroupID of each event, in the order given.
inline std::vector<qint64> GroupsOf(std::initializer_list<qint64> events)
{
    std::vector<qint64> groups;
    for (qint64 id : events) groups.push_back(GroupOf(id));
    return groups;
}

inline qint64 GroupCount() { return Count(QStringLiteral("SELECT COUNT(*) FROM egroup")); }

// The texts of the journal entries written on events, oldest first.
inline QStringList EventLogTexts()
{
    QStringList texts;
    for (const auto& row : PeopleFixture::LogRows())
        if (row.ItemType == ItemType::Event) texts << row.Info;
    return texts;
}

// Every row of event and egroup as the journal would store them, for
// comparing the state before and after an operation that must change nothing.
inline QStringList GroupingImages()
{
    return PeopleFixture::TableImages(QStringLiteral("event"), QStringLiteral("EventID")) +
           PeopleFixture::TableImages(QStringLiteral("egroup"), QStringLiteral("GroupID"));
}

// A trigger that makes the server refuse a kind of write on a table while it
// exists; a test drops it with DropTrigger (the tables are emptied between
// tests, triggers are not).
inline void RefuseWrites(const QString& name, const QString& timing, const QString& table, const QString& condition)
{
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER ") + name + QLatin1Char(' ') + timing + QStringLiteral(" ON ") +
                         table + QStringLiteral(" FOR EACH ROW BEGIN IF ") + condition +
                         QStringLiteral(" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END"));
}

inline void DropTrigger(const QString& name) { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS ") + name); }

// Drops the trigger when the test ends, also when an assertion failed.
struct ScopedTrigger {
    QString Name;
    ScopedTrigger(const QString& name, const QString& timing, const QString& table, const QString& condition) : Name(name)
    {
        DropTrigger(name);
        RefuseWrites(name, timing, table, condition);
    }
    ~ScopedTrigger() { DropTrigger(Name); }
};

// A progress display that hands each report's percentage to a function,
// whose false answer cancels the run, while it lives.
struct ScopedProgressHook {
    using Hook = std::function<bool(qint64 percent)>;
    struct Run : ProgressRun {
        explicit Run(Hook* hook) : hook_(hook) {}
        bool Report(qint64 done, qint64 total) override { return (*hook_)(total > 0 ? done * 100 / total : 0); }
        Hook* hook_;
    };
    struct Display : ProgressDisplay {
        explicit Display(Hook* hook) : hook_(hook) {}
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
        {
            return std::make_unique<Run>(hook_);
        }
        Hook* hook_;
    };
    explicit ScopedProgressHook(Hook hook)
        : Function(std::move(hook)), Previous(InstallProgressDisplay(std::make_shared<Display>(&Function)))
    {
    }
    ~ScopedProgressHook() { InstallProgressDisplay(Previous); }
    Hook Function;
    std::shared_ptr<ProgressDisplay> Previous;
};

}  // namespace ChainsFixture
