// The batch event editor's list: filters, condition, row texts, the query and
// the entries of the choice lists.

#include "events/BatchEvents.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QHash>

namespace BatchEvents {

namespace {

// Reads the query's rows into entries: text from the column, tag from the key.
std::optional<std::vector<Entry>> Entries(const QString& sql, const QString& key, const QString& text,
                                          std::vector<Entry> entries = {})
{
    // The rows are appended to whatever the caller passed in, so a fixed entry given there stays
    // ahead of them. A failed select gives nullopt, which a caller can tell from a list that is
    // merely empty.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql)) return std::nullopt;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({rows.Column(text).StringValue(), rows.Column(key).IntegerValue()});
    rows.Close();
    return entries;
}

}  // namespace

// Builds the text of a WHERE condition and its bound values side by side: the n-th question mark
// belongs to the n-th value, so a piece and its parameter must be added together. Week at index 3
// with Bunks at index 1 gives "event.Week=? AND event.EventID IN (SELECT btkt.EventID FROM btkt)"
// and the single value 3.
Condition FilterCondition(const Filter& filter)
{
    QStringList pieces;
    Condition condition;
    auto equal = [&](const char* column, const Choice& choice, bool byTag) {
        // The index alone decides whether a filter applies; zero or less means no restriction. A
        // choice whose tag is 0 therefore still adds its piece.
        if (choice.Index <= 0) return;
        pieces << QLatin1String(column) + QStringLiteral("=?");
        // Week and day are bound by index, since their entries all carry the tag -1; index 1
        // stands for week 1 or day 1. The other columns compare with the key held in the tag.
        condition.Params << Data::Id(byTag ? choice.Tag : choice.Index);
    };
    // Index 1 asks for events with such a ticket, 2 for events without one, and other values add
    // nothing. These pieces bind no value, so they leave the parameter order alone.
    auto tickets = [&](const Choice& choice, const char* subquery) {
        if (choice.Index == 1)
            pieces << QStringLiteral("event.EventID IN (") + QLatin1String(subquery) + QLatin1Char(')');
        else if (choice.Index == 2)
            pieces << QStringLiteral("event.EventID NOT IN (") + QLatin1String(subquery) + QLatin1Char(')');
    };
    equal("event.ActLocID", filter.ActLoc, true);
    equal("event.ETypeID", filter.EType, true);
    equal("event.Week", filter.Week, false);
    equal("event.Day", filter.Day, false);
    equal("event.PeriodID", filter.Period, true);
    tickets(filter.Bunks, "SELECT btkt.EventID FROM btkt");
    tickets(filter.Staff, "SELECT stkt.EventID FROM stkt");
    // Hidden camper tickets do not count, so an event that has no others is listed as having no
    // campers.
    tickets(filter.Campers, "SELECT ctkt.EventID FROM ctkt WHERE Hidden=0");
    condition.Sql = pieces.join(QStringLiteral(" AND "));
    return condition;
}

// A custom name replaces activity, location and type together. With custom "Relay", week 2, period
// "P1" and bunks "A,B" the row reads "[Relay]  2 ", the weekday, then " P1  A,B". Empty parts keep
// their separating spaces.
QString RowText(const QString& custom, const QString& actName, const QString& actLocName, const QString& eTypeDesc,
                qint64 week, qint64 day, const QString& periodName, const QString& bunkList)
{
    const QString name = custom.isEmpty()
                             ? actName + QLatin1Char(' ') + actLocName + QLatin1Char(' ') + eTypeDesc
                             : QLatin1Char('[') + custom + QLatin1Char(']');
    return name + QStringLiteral("  ") + QString::number(week) + QLatin1Char(' ') + WeekdayName(day, 1) +
           QLatin1Char(' ') + periodName + QStringLiteral("  ") + bunkList;
}

// Runs two selects over the same condition, first the bunk names and then the events, and matches
// them by event key. Either one failing gives nullopt, never a partial list.
std::optional<std::vector<Row>> ListEvents(const Filter& filter)
{
    const Condition condition = FilterCondition(filter);
    std::vector<Row> list;
    // Without a condition both statements would end their WHERE with nothing after it, so an
    // unfiltered request returns an empty list before any query.
    if (condition.Empty()) return list;
    // The bunk names of the listed events, in their display order, joined by
    // commas as GetBunkList joins them; the stored function itself runs only
    // for the events whose activity or department shows recurring instances.
    QHash<qint64, QString> bunkLists;
    {
        Data::RowSet bunks;
        if (!Data::SQLSelect(bunks,
                             QStringLiteral("SELECT btkt.EventID, bunk.`Name` FROM btkt INNER JOIN bunk ON "
                                            "btkt.BunkID=bunk.BunkID WHERE btkt.EventID IN (SELECT event.EventID FROM "
                                            "event WHERE ") +
                                 condition.Sql + QStringLiteral(") ORDER BY btkt.EventID, bunk.DisplayOrder"),
                             condition.Params))
            return std::nullopt;
        for (; !bunks.AfterLastRow(); bunks.MoveNext()) {
            // The first row of an event creates its empty string, which is why the comma is added
            // only once something is there. Names "A" and "B" become "A,B".
            QString& names = bunkLists[bunks.Column(0).IntegerValue()];
            if (!names.isEmpty()) names += QLatin1Char(',');
            names += bunks.Column(1).StringValue();
        }
        bunks.Close();
    }
    Data::RowSet rows;
    // The left joins keep events that lack a type, activity, department, location or period;
    // IFNULL then counts a missing recurring flag as off. The condition's columns need their
    // "event." prefix here, because joined tables have columns of the same names.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT event.EventID, event.Week, event.Day, event.Custom, etype.Description AS ETypeDesc, "
                "act.`Name` AS ActName, actloc.`Name` AS ActLocName, period.`Name` AS PeriodName, "
                "(IFNULL(act.ShowRecurring,0)<>0 OR IFNULL(dept.ShowRecurring,0)<>0) AS Recurring, "
                "IF(IFNULL(act.ShowRecurring,0)<>0 OR IFNULL(dept.ShowRecurring,0)<>0, GetBunkList(event.EventID), "
                "NULL) AS RecurringBunkList FROM ((((event LEFT JOIN etype ON event.ETypeID = etype.ETypeID) "
                "LEFT JOIN act ON event.ActID = act.ActID) LEFT JOIN dept ON act.DeptID = dept.DeptID) "
                "LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) "
                "LEFT JOIN period ON event.PeriodID = period.PeriodID WHERE ") +
                condition.Sql +
                QStringLiteral(" ORDER BY ActName, Custom, ActLocName, ETypeDesc, DayOfCamp, period.DisplayOrder"),
            condition.Params))
        return std::nullopt;
    list.reserve(size_t(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto text = [&rows](const char* name) { return rows.Column(QLatin1String(name)).StringValue(); };
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const bool recurring = rows.Column(QStringLiteral("Recurring")).IntegerValue() != 0;
        // An event without bunk tickets has no entry in bunkLists, and value() then yields an
        // empty string.
        list.push_back({eventId, RowText(text("Custom"), text("ActName"), text("ActLocName"), text("ETypeDesc"),
                                         rows.Column(QStringLiteral("Week")).IntegerValue(),
                                         rows.Column(QStringLiteral("Day")).IntegerValue(), text("PeriodName"),
                                         recurring ? text("RecurringBunkList") : bunkLists.value(eventId))});
    }
    rows.Close();
    return list;
}

std::optional<std::vector<Entry>> ActLocEntries()
{
    return Entries(QStringLiteral("SELECT ActLocID, `Name` FROM actactloc ORDER BY `Name`"), QStringLiteral("ActLocID"),
                   QStringLiteral("Name"));
}

std::optional<std::vector<Entry>> ETypeEntries()
{
    // The entry with tag 0 is handed in ahead of the query's rows, so it stays first whatever the
    // sort order.
    return Entries(QStringLiteral("SELECT ETypeID, `Description` FROM etype ORDER BY `Description`"),
                   QStringLiteral("ETypeID"), QStringLiteral("Description"), {{QStringLiteral("[Regular Event]"), 0}});
}

std::optional<std::vector<Entry>> PeriodEntries()
{
    return Entries(QStringLiteral("SELECT PeriodID, `Name` FROM period ORDER BY DisplayOrder"), QStringLiteral("PeriodID"),
                   QStringLiteral("Name"));
}

std::vector<Entry> WeekEntries()
{
    std::vector<Entry> entries;
    // Position 0 holds week 1. The tag -1 is no key: FilterCondition takes the week from the
    // index.
    for (qint64 week = 1; week <= Data::MaxWeek; ++week) entries.push_back({QString::number(week), -1});
    return entries;
}

std::vector<Entry> DayEntries()
{
    std::vector<Entry> entries;
    for (qint64 day = 1; day <= 7; ++day) entries.push_back({WeekdayName(day, 1), -1});
    return entries;
}

// The tag carries the value, not the position: the first entry has tag 1 and the second 0.
std::vector<Entry> HiddenEntries() { return {{QStringLiteral("Hidden"), 1}, {QStringLiteral("Not Hidden"), 0}}; }

std::vector<Entry> ContinueEntries()
{
    return {{QStringLiteral("Continue to next period"), 1}, {QStringLiteral("Do not continue"), 0}};
}

std::vector<Entry> SignupEntries() { return {{QStringLiteral("Secret"), 1}, {QStringLiteral("Publish"), 0}}; }

std::vector<Entry> GenderEntries()
{
    return {{QStringLiteral("Mixed"), 0}, {QStringLiteral("Boys only"), 1}, {QStringLiteral("Girls only"), 2}};
}

QStringList BunksFilterEntries()
{
    // The order matters: FilterCondition, counting from one, reads the first as "has" and the
    // second as "has none". The staff and camper lists follow the same order.
    return {QStringLiteral("Has ") + Data::BunkWordPlural, QStringLiteral("No ") + Data::BunkWordPlural};
}

QStringList StaffFilterEntries() { return {QStringLiteral("Has Staff"), QStringLiteral("No Staff")}; }

QStringList CampersFilterEntries() { return {QStringLiteral("Has Campers"), QStringLiteral("No Campers")}; }

QString BunksFilterCaption() { return QStringLiteral("Has ") + Data::BunkWordPlural + QLatin1Char(':'); }

QString StatusText(qint64 rows, qint64 selected)
{
    // Only the row count decides the form of the word "Event"; the selected count does not affect
    // it.
    return QString::number(rows) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), rows) + QStringLiteral(", ") +
           QString::number(selected) + QStringLiteral(" Selected");
}

// Finds the entry that matches the text on display, ignoring case. For "Has Staff" and "No Staff"
// with chosen 0 and shown text "no staff", the result is 1. Positions count from zero, and -1
// means that no entry matches.
int EffectiveIndex(const QStringList& entries, int chosen, const QString& shownText)
{
    // The chosen index is tried first so that, among entries with equal texts, the one picked is
    // kept instead of the first. The range checks must precede the access, as chosen may be
    // negative or past the end.
    if (chosen >= 0 && chosen < entries.size() && entries[chosen].compare(shownText, Qt::CaseInsensitive) == 0)
        return chosen;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(shownText, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace BatchEvents
