#pragma once
// Helpers for the tests of the eligibility and schedule checks: areas with
// chosen keys, locations in them, travel rules, database parameters, and the
// check message split into its lines.

#include "model/events_fixture.h"

#include "data/DBParams.h"
#include "data/DateTexts.h"
#include "model/EventTexts.h"
#include "model/Quality.h"

#include <QStringList>

#include <algorithm>

#include <ostream>

namespace QualityFixture {

using EventsFixture::Make;

// The lines of a check message (every line ends with the platform's line end);
// a last piece without a line end is kept as a line of its own.
inline QStringList Lines(const QString& message)
{
    QStringList lines = message.split(Events::PlatformLineEnd());
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// An area with the given key, so that rules can name areas like 5 and 15.
inline qint64 Area(qint64 areaId, const QString& name)
{
    const qint64 made = Make(ItemType::Area, {{QStringLiteral("Name"), name}});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Area, made, {{QStringLiteral("AreaID"), areaId}}));
    return areaId;
}

inline qint64 Loc(const QString& name, qint64 areaId, const Data::ColumnValues& more = {})
{
    Data::ColumnValues values{{QStringLiteral("Name"), name}, {QStringLiteral("AreaID"), areaId}};
    values.insert(values.end(), more.begin(), more.end());
    return Make(ItemType::Loc, values);
}

// An activity with its own activity-location at the location (0: none). Its
// events take up to 9 bunks unless MaxBunks is given (0 would allow none).
struct Place {
    qint64 Act = 0;
    qint64 ActLoc = 0;
};
inline Place MakePlace(const QString& name, qint64 locId, const Data::ColumnValues& actValues = {})
{
    Data::ColumnValues values = actValues;
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.first == QStringLiteral("MaxBunks"); }))
        values.emplace_back(QStringLiteral("MaxBunks"), 9);
    Place place;
    place.Act = EventsFixture::Act(name, 0, values);
    place.ActLoc = EventsFixture::ActLoc(place.Act, name.left(20), {{QStringLiteral("LocID"), locId}});
    return place;
}

inline qint64 Travel(const QString& name, const QString& periodIds, const QString& areaIds, bool enabled = true)
{
    return Make(ItemType::Travel, {{QStringLiteral("Name"), name},
                                   {QStringLiteral("PeriodIDs"), periodIds},
                                   {QStringLiteral("AreaIDs"), areaIds},
                                   {QStringLiteral("Enabled"), enabled ? 1 : 0}});
}

inline void SetParam(const QString& name, const QString& value) { Data::SetDBParam(name, value); }

inline void RemoveParam(const QString& name)
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName=?"), {name}));
}

inline void Hide(qint64 eventId)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, eventId, {{QStringLiteral("HiddenEvent"), 1}}));
}

// "Week 1 Sun 6/30 " and the period's name: the day-and-period text of the lines.
inline QString When(qint64 dayOfCamp, qint64 periodId) { return Data::DayPeriodText(dayOfCamp, periodId, QString()); }

// Renames a table on a second session for the life of the object, so that the
// statements that use it fail.
class RenamedTable {
public:
    explicit RenamedTable(const QString& table) : table_(table)
    {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    ~RenamedTable() { TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_)); }
    RenamedTable(const RenamedTable&) = delete;
    RenamedTable& operator=(const RenamedTable&) = delete;

private:
    QString table_;
};

// The check's level and lines, printed readably when a comparison fails.
struct Outcome {
    qint64 Level = 0;
    QStringList Lines;
    bool operator==(const Outcome& other) const { return Level == other.Level && Lines == other.Lines; }
};
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    out << "level " << outcome.Level << ", lines:";
    for (const QString& line : outcome.Lines) out << "\n    [" << line.toStdString() << "]";
    return out;
}
inline Outcome Result(qint64 level) { return Outcome{level, Lines(Events::CheckMessage)}; }

}  // namespace QualityFixture
