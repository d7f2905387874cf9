// Event descriptions, the event quality cache, the staff and camper lists and
// counts of an event, and the time texts of continuation chains.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"

#include <QSet>

namespace Events {

using Internal::Id;

namespace {

// The calendar date of a day of camp as yyyy-MM-dd.
QString SQLDateOfDay(qint64 dayOfCamp)
{
    return Data::DateOfDayOfCamp(0, dayOfCamp).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Found tells an event apart from none: without it, the zeros left after a failed reading would
// look like a real day and period.
struct EventDayPeriod {
    bool Found = false;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};

// The day of camp and period of an event; not found when the query fails
// (reported) or the event does not exist.
EventDayPeriod ReadDayPeriod(qint64 eventId)
{
    EventDayPeriod result;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp, PeriodID FROM event WHERE EventID=?"), {Id(eventId)}))
        return result;
    if (!rows.AfterLastRow()) {
        result.Found = true;
        result.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        result.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    }
    rows.Close();
    return result;
}

// The mark StaffListText sets behind a name. A level outside 1 to 3 gets an empty text, so the
// name stands alone.
QString LevelIndicator(qint64 level)
{
    switch (level) {
    case 1: return Data::StktLevel1Indicator;
    case 2: return Data::StktLevel2Indicator;
    case 3: return Data::StktLevel3Indicator;
    default: return QString();
    }
}

}  // namespace

// StaffListText compares its separator with this value to tell a list with one name per line from
// a running one, so callers who want lines should pass exactly this text.
QString PlatformLineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

// ---- Event description ----------------------------------------------------------

QString EventDescription(qint64 eventId, qint64 level, bool withDate, bool withChain)
{
    Data::RowSet rows;
    // Level 0 and below give the day and period alone, whatever withDate and withChain say. The
    // LEFT JOIN keeps an event whose period row is missing, so that its day can still be shown.
    if (level <= 0) {
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.DayOfCamp, period.`Name` AS PeriodName FROM event LEFT JOIN "
                                            "period ON event.PeriodID = period.PeriodID WHERE event.EventID=?"),
                             {Id(eventId)}))
            return QString();
        // An event that does not exist gives the same empty text as a failed statement; the caller
        // cannot tell the two apart from the result.
        if (rows.AfterLastRow()) return QString();
        const QString text = Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0,
                                                 rows.Column(QStringLiteral("PeriodName")).StringValue());
        rows.Close();
        return ToUTF8(text);
    }

    // One statement serves every level from 1 up. Everything but the event itself is joined with
    // LEFT JOIN, so an event without an activity, type, location, period or quality row is still
    // described by what it has. The levels add to each other: 2 brings the bunks and arrows, 3 the
    // staff and the quality info, 4 the notes.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT event.*, evq.Info AS EvQualInfo, etype.`Name` AS ETypeName, etype.Description AS ETypeDesc, "
                "act.`Name` AS ActName, act.Description AS ActDesc, actloc.`Name` AS ActLocName, period.`Name` AS "
                "PeriodName, GetBunkList(event.EventID) AS BunkList FROM ((((event LEFT JOIN evq ON "
                "event.EventID=evq.EventID) LEFT JOIN etype ON event.ETypeID = etype.ETypeID) LEFT JOIN act ON "
                "event.ActID = act.ActID) LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID) LEFT JOIN period ON "
                "event.PeriodID = period.PeriodID WHERE event.EventID=?"),
            {Id(eventId)}))
        return QString();
    if (rows.AfterLastRow()) return QString();
    auto column = [&rows](const char* name) { return rows.Column(QLatin1String(name)).StringValue(); };

    QString text;
    // The leading arrow depends on other rows, those whose ChainEventID names this event, and so
    // needs a statement of its own. It is skipped at level 1, which shows no arrows. Two or more
    // events continuing into this one give no arrow, just as none does.
    if (level >= 2 && withChain) {
        Data::RowSet chain;
        if (!Data::SQLSelect(chain, QStringLiteral("SELECT Count(EventID) AS ChainCount FROM event WHERE ChainEventID=?"),
                             {Id(eventId)}))
            return QString();
        // Exactly one event of the period before continues into this one.
        if (!chain.AfterLastRow() && chain.Column(QStringLiteral("ChainCount")).IntegerValue() == 1)
            text = QStringLiteral("--> ");
        chain.Close();
    }

    // A custom text replaces the activity, location and type together, at every level from 1 up.
    // Without one, level 1 is made of the short names and the higher levels of the descriptions:
    // "Swimming", "Lake" and "Lesson" give "Swimming Lake Lesson" at level 2.
    const QString custom = column("Custom");
    if (level == 1)
        text += LevelOneDescription(custom, column("ActName"), column("ETypeName"), column("ActLocName"));
    else if (!custom.isEmpty())
        text += custom;
    else
        text += column("ActDesc") + QLatin1Char(' ') + column("ActLocName") + QLatin1Char(' ') + column("ETypeDesc");

    // Added before the trailing arrow and the bunks, so that the date stays next to the event's
    // own text. The full order at level 2 is leading arrow, text, day and period, trailing arrow,
    // bunks. LevelTwoDescriptions builds its texts in the same order and has to change along with
    // this.
    if (withDate)
        text = WithDayAndPeriod(text, rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), column("PeriodName"));

    if (level >= 2) {
        // This arrow comes from the event's own row: a ChainEventID other than 0 names the event
        // it continues into. An event in the middle of a chain can therefore carry both arrows.
        if (withChain && rows.Column(QStringLiteral("ChainEventID")).IntegerValue() != 0) text += QStringLiteral("  -->");
        text += QStringLiteral("  ") + column("BunkList");
    }
    if (level >= 3) {
        // The two spaces as separator keep all the staff on one line behind their count. If that
        // reading fails, the description still goes on, with a count of 0 and no names.
        text += PlatformLineEnd() + StaffListText(eventId, QStringLiteral("  "));
        const QString info = column("EvQualInfo");
        if (!info.isEmpty()) text += PlatformLineEnd() + info;
    }
    if (level >= 4) {
        const QString notes = ToUTF8(column("Notes"));
        if (!notes.isEmpty()) text += PlatformLineEnd() + notes;
    }
    rows.Close();
    return ToUTF8(text);
}

// The level 1 wording, shared by EventDescription and EventDescriptions so that a single event and
// a list read alike. The activity and type names are joined directly and only the location is set
// off by a space: "Swim", "Lesson" and "Lake" give "SwimLesson Lake". A custom text is returned
// unchanged, without the location.
QString LevelOneDescription(const QString& custom, const QString& actName, const QString& eTypeName,
                            const QString& actLocName)
{
    if (!custom.isEmpty()) return custom;
    return actName + eTypeName + QLatin1Char(' ') + actLocName;
}

// The form for a single event. DayTexts::With puts the same text together from parts for whole
// lists, so a change of wording here must be made there too.
QString WithDayAndPeriod(const QString& description, qint64 dayOfCamp, const QString& periodName)
{
    return description + QLatin1Char(' ') + Data::DayPeriodText(dayOfCamp, 0, periodName);
}

namespace {

// WithDayAndPeriod for the events of one list, each day's text made once.
class DayTexts {
public:
    // Asks DayPeriodText for the day with an empty period name, keeps that, and appends each
    // event's period name itself. For 40 events on 5 days it is called 5 times instead of 40. The
    // result equals WithDayAndPeriod only as long as DayPeriodText puts the period name last and
    // unchanged.
    QString With(const QString& description, qint64 dayOfCamp, const QString& periodName)
    {
        auto found = texts_.constFind(dayOfCamp);
        if (found == texts_.cend()) found = texts_.insert(dayOfCamp, Data::DayPeriodText(dayOfCamp, 0, QString()));
        return description + QLatin1Char(' ') + *found + periodName;
    }

private:
    // Keyed by day of camp and kept as long as the object: for one chunk in EventDescriptions, for
    // the whole list in LevelTwoDescriptions.
    QHash<qint64, QString> texts_;
};

}  // namespace

// The level 1 texts of many events, keyed by EventID. An ID without an event has no entry, so a
// caller should look texts up rather than count on one for each ID it gave.
QHash<qint64, QString> EventDescriptions(const QList<qint64>& eventIds, bool withDate, bool* ok)
{
    QHash<qint64, QString> texts;
    if (ok) *ok = true;
    // Each ID takes one placeholder, so the list is cut to what a statement may bind. Duplicates
    // go first; otherwise the same event could fall into two chunks and be read twice.
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(eventIds), Batch::kMaxBoundValues)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID, event.Custom, event.DayOfCamp, etype.`Name` AS ETypeName, "
                                            "act.`Name` AS ActName, actloc.`Name` AS ActLocName, period.`Name` AS PeriodName "
                                            "FROM event LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
                                            "LEFT JOIN act ON event.ActID=act.ActID "
                                            "LEFT JOIN actloc ON event.ActLocID=actloc.ActLocID "
                                            "LEFT JOIN period ON event.PeriodID=period.PeriodID WHERE event.EventID IN (") +
                                 Batch::Marks(chunk.size()) + QLatin1Char(')'),
                             Batch::IdParams(chunk))) {
            // The texts of the chunks read before the failure are still returned; only ok tells
            // that the rest are lacking.
            if (ok) *ok = false;
            return texts;
        }
        // The columns in the statement's order.
        enum { EventID, Custom, DayOfCamp, ETypeName, ActName, ActLocName, PeriodName };
        DayTexts days;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            auto column = [&rows](int index) { return rows.Column(index).StringValue(); };
            QString text = LevelOneDescription(column(Custom), column(ActName), column(ETypeName), column(ActLocName));
            if (withDate) text = days.With(text, rows.Column(DayOfCamp).IntegerValue(), column(PeriodName));
            texts.insert(rows.Column(EventID).IntegerValue(), text);
        }
        rows.Close();
    }
    return texts;
}

// Gives for many events what EventDescription gives for one at level 2. Unlike EventDescriptions
// it returns nothing after a failure, because a text made without its bunks or arrows would look
// complete.
QHash<qint64, QString> LevelTwoDescriptions(const QList<qint64>& eventIds, bool withDate, bool withChain, bool* ok)
{
    QHash<qint64, QString> texts;
    if (ok) *ok = true;
    // No events is a success with an empty result, and ok stays true.
    if (eventIds.isEmpty()) return texts;
    // All the IDs travel as one bound value, so there is no cutting into chunks, and the three
    // statements share it. They must be distinct: a repeated ID would join its rows twice,
    // doubling the bunk names and turning a chain count of 1 into 2, which would drop the arrow.
    const QString ids = Batch::IdArray(Batch::Distinct(eventIds));
    const auto failed = [&] {
        if (ok) *ok = false;
        return QHash<qint64, QString>();
    };
    // Three statements for all the events, each reading the ids first: the
    // events' own texts, their bunks' names and (for the arrows) how many
    // events continue into each. GetBunkList runs only for an event whose
    // activity or department shows recurring instances (it numbers each
    // showing); the others' bunk names are joined here as the function joins
    // them (by display order and key, with commas, leaving out a NULL name).
    QHash<qint64, QStringList> bunkNames;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT btkt.EventID, bunk.`Name` FROM ") +
                                 QLatin1String(Batch::kIdArrayTable) +
                                 QStringLiteral(" AS ids STRAIGHT_JOIN btkt ON btkt.EventID=ids.Id INNER JOIN bunk ON "
                                                "btkt.BunkID=bunk.BunkID ORDER BY btkt.EventID, bunk.DisplayOrder, "
                                                "bunk.BunkID"),
                             {ids}))
            return failed();
        // Relies on the ORDER BY: names are appended as the rows come, and the later join keeps
        // that order. Bunks named "A", NULL and "B" end up as "A,B", with no empty place between
        // the commas.
        for (; !rows.AfterLastRow(); rows.MoveNext())
            if (!rows.Column(1).IsNull()) bunkNames[rows.Column(0).IntegerValue()] << rows.Column(1).StringValue();
    }
    QHash<qint64, qint64> chainCounts;
    if (withChain) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT prior.ChainEventID, COUNT(*) FROM ") +
                                 QLatin1String(Batch::kIdArrayTable) +
                                 QStringLiteral(" AS ids STRAIGHT_JOIN event AS prior ON prior.ChainEventID=ids.Id "
                                                "GROUP BY prior.ChainEventID"),
                             {ids}))
            return failed();
        // An event that nothing continues into has no row here; the lookup below then gives 0, and
        // so no leading arrow.
        for (; !rows.AfterLastRow(); rows.MoveNext())
            chainCounts.insert(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue());
    }
    Data::RowSet rows;
    // The INNER JOIN leaves out IDs whose event no longer exists, and they get no entry. The
    // department is reached through the activity, so an event without an activity has neither
    // flag; IFNULL turns the missing flags into 0, and the event is treated as not recurring.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.Custom, event.DayOfCamp, event.ChainEventID, "
                                        "etype.Description AS ETypeDesc, act.Description AS ActDesc, "
                                        "actloc.`Name` AS ActLocName, period.`Name` AS PeriodName, "
                                        "IF(IFNULL(act.ShowRecurring,0)<>0 OR IFNULL(dept.ShowRecurring,0)<>0, "
                                        "GetBunkList(event.EventID), NULL) AS RecurringBunkList, "
                                        "IFNULL(act.ShowRecurring,0)<>0 OR IFNULL(dept.ShowRecurring,0)<>0 AS "
                                        "Recurring FROM ") +
                             QLatin1String(Batch::kIdArrayTable) +
                             QStringLiteral(" AS ids INNER JOIN event ON event.EventID=ids.Id "
                                            "LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
                                            "LEFT JOIN act ON event.ActID=act.ActID "
                                            "LEFT JOIN dept ON dept.DeptID=act.DeptID "
                                            "LEFT JOIN actloc ON event.ActLocID=actloc.ActLocID "
                                            "LEFT JOIN period ON event.PeriodID=period.PeriodID"),
                         {ids}))
        return failed();
    // The columns in the statement's order.
    enum { EventID, Custom, DayOfCamp, ChainEventID, ETypeDesc, ActDesc, ActLocName, PeriodName, RecurringBunkList,
           Recurring };
    DayTexts days;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto column = [&rows](int index) { return rows.Column(index).StringValue(); };
        const qint64 eventId = rows.Column(EventID).IntegerValue();
        // Exactly one event of the period before continues into this one.
        QString text = withChain && chainCounts.value(eventId) == 1 ? QStringLiteral("--> ") : QString();
        const QString custom = column(Custom);
        if (!custom.isEmpty())
            text += custom;
        else
            text += column(ActDesc) + QLatin1Char(' ') + column(ActLocName) + QLatin1Char(' ') + column(ETypeDesc);
        if (withDate) text = days.With(text, rows.Column(DayOfCamp).IntegerValue(), column(PeriodName));
        if (withChain && rows.Column(ChainEventID).IntegerValue() != 0) text += QStringLiteral("  -->");
        // Must follow the same condition as the statement: RecurringBunkList is NULL for the
        // events that are not recurring, whose names were gathered above. An event without bunks
        // has no entry there and ends with just the two spaces.
        text += QStringLiteral("  ") + (rows.Column(Recurring).IntegerValue() != 0
                                            ? column(RecurringBunkList)
                                            : bunkNames.value(eventId).join(QLatin1Char(',')));
        texts.insert(eventId, ToUTF8(text));
    }
    return texts;
}

// ---- Staff and camper lists and counts ----------------------------------------------

qint64 StaffCount(qint64 eventId)
{
    // Counts the tickets of every staff type, while the number in StaffListText leaves out types
    // from 10 up; the two can differ for the same event. A failed statement gives 0, like an event
    // without staff.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Count(StaffID) AS StaffCount FROM stkt WHERE stkt.EventID=?"),
                         {Id(eventId)}))
        return 0;
    const qint64 count = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("StaffCount")).IntegerValue();
    rows.Close();
    return count;
}

// Counts and lists in one pass over the tickets, ordered by level and then by the name view's sort
// column. A failed reading gives the text of an event without staff.
QString StaffListText(qint64 eventId, const QString& separator)
{
    qint64 staffCount = 0;
    QString names;
    Data::RowSet rows;
    if (Data::SQLSelect(rows,
                        QStringLiteral("SELECT * FROM stkt INNER JOIN staffnames1 ON stkt.StaffID=staffnames1.StaffID "
                                       "WHERE EventID=? ORDER BY Level,Sort"),
                        {Id(eventId)})) {
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            // People of type 10 and above are named in the list but not counted: tickets of types
            // 1, 3 and 10 give three names behind "2 Staff".
            if (rows.Column(QStringLiteral("StaffType")).IntegerValue() < 10) ++staffCount;
            names += rows.Column(QStringLiteral("PName")).StringValue();
            names += LevelIndicator(rows.Column(QStringLiteral("Level")).IntegerValue());
            if (rows.Column(QStringLiteral("Flagged")).BooleanValue()) names += Data::StktFlaggedWord;
            names += separator;
        }
        rows.Close();
    }
    // A list with one name per line also puts the count on its own line; any other separator keeps
    // it on the line of the first name. With ", " the result reads "2 Staff A, B".
    const QString countSeparator = separator == PlatformLineEnd() ? PlatformLineEnd() : QStringLiteral(" ");
    // Each name was added with a separator behind it, so the last one is taken off. Without names
    // there is nothing to take off.
    names.chop(std::min(separator.size(), names.size()));
    return QString::number(staffCount) + QStringLiteral(" Staff") + countSeparator + names;
}

QString CamperListText(qint64 eventId, const QString& separator)
{
    // The day and period are needed before the main statement, which uses them to leave out
    // campers who are elsewhere at that time. A missing event and a failed reading both give an
    // empty list.
    const EventDayPeriod event = ReadDayPeriod(eventId);
    if (!event.Found) return QString();
    const QString date = SQLDateOfDay(event.DayOfCamp);

    Data::RowSet rows;
    // Joins two groups: campers with a ticket of their own for the event, and campers who come
    // with a bunk that has one. The second group takes only people of type 10 and up who are in
    // camp that day, first and last day included, and who hold no ticket with Hidden=0 for any
    // event of the same day and period. A camper with a hidden ticket for this event whose bunk
    // also comes is found by both halves, and UNION keeps one row. The values are bound in the
    // order of the question marks.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT Firstname, Lastname, bunk.Name AS Bunkname, bunk.DisplayOrder FROM (ctkt INNER JOIN staff ON "
                "ctkt.CamperStaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE EventID=?"
                " UNION SELECT Firstname, Lastname, bunk.Name, bunk.DisplayOrder "
                "FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID "
                "WHERE staff.StartDate<=? AND staff.EndDate>=? AND staff.StaffType>=10"
                " AND bunk.BunkID IN (SELECT BunkID FROM btkt WHERE EventID=?) "
                " AND staff.StaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN event ON "
                "ctkt.EventID=event.EventID WHERE ctkt.Hidden=0 AND DayOfCamp=? AND PeriodID=?) "
                " ORDER BY DisplayOrder, Lastname, Firstname"),
            {Id(eventId), date, date, Id(eventId), Id(event.DayOfCamp), Id(event.PeriodID)}))
        return QString();
    QString text;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // Gives "First Last (Bunk)". The brackets are left out for a camper with a ticket but no
        // bunk, whom the LEFT JOIN keeps in the list.
        text += rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                rows.Column(QStringLiteral("Lastname")).StringValue();
        const QString bunk = rows.Column(QStringLiteral("Bunkname")).StringValue();
        if (!bunk.isEmpty()) text += QStringLiteral(" (") + bunk + QLatin1Char(')');
        text += separator;
    }
    rows.Close();
    text.chop(std::min(separator.size(), text.size()));
    return text;
}

QStringList StaffListWithTimeOff(qint64 eventId, bool withBunk, bool withUnit, bool withTimeOff)
{
    QStringList list;
    // The length of the list is fixed by the ticket count before the names are read. If fewer rows
    // follow, or the second statement fails, the remaining entries stay empty: 4 tickets and 3
    // rows give three names and one empty text.
    const qint64 size = StaffCount(eventId);
    for (qint64 i = 0; i < size; ++i) list << QString();

    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT stkt.Level, staff.Firstname, staff.Lastname, staff.DayOff, staff.NitOff, bunk.`Name` AS "
                "Bunkname, unit.`Name` AS Unitname, timeoffplan.`Name` AS TimeOffPlan FROM (((stkt INNER JOIN staff ON "
                "stkt.StaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) LEFT JOIN unit ON "
                "staff.UnitID=unit.UnitID) LEFT JOIN timeoffplan ON staff.TimeOffPlanID=timeoffplan.TimeOffPlanID "
                "WHERE EventID=? ORDER BY Level,Lastname,Firstname"),
            {Id(eventId)}))
        return list;
    // A ticket added by someone else between the count and this query has no entry.
    for (qsizetype i = 0; i < list.size() && !rows.AfterLastRow(); ++i, rows.MoveNext()) {
        QString entry = rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                        rows.Column(QStringLiteral("Lastname")).StringValue();
        QString details;
        // Opens the bracket with the first detail and sets a space before each later one. The
        // closing bracket is added once, after the last: a bunk "B1" and a plan "Early" give " (B1
        // Early)".
        auto add = [&details](const QString& part) {
            details += details.isEmpty() ? QStringLiteral(" (") : QStringLiteral(" ");
            details += part;
        };
        const QString bunk = rows.Column(QStringLiteral("Bunkname")).StringValue();
        const QString unit = rows.Column(QStringLiteral("Unitname")).StringValue();
        const QString plan = rows.Column(QStringLiteral("TimeOffPlan")).StringValue();
        if (withBunk && !bunk.isEmpty()) add(bunk);
        if (withUnit && !unit.isEmpty()) add(unit);
        // A named time-off plan takes the place of the person's own DayOff and NitOff, which are
        // otherwise shown as two weekdays with a slash between them.
        if (withTimeOff) {
            add(!plan.isEmpty() ? plan
                                : WeekdayName(rows.Column(QStringLiteral("DayOff")).IntegerValue(), 1) +
                                      QLatin1Char('/') +
                                      WeekdayName(rows.Column(QStringLiteral("NitOff")).IntegerValue(), 1));
        }
        // Without details no bracket was opened, so none may be closed.
        if (!details.isEmpty()) entry += details + QLatin1Char(')');
        const qint64 level = rows.Column(QStringLiteral("Level")).IntegerValue();
        // Only levels 2 and 3 are marked here, each after a space, whereas StaffListText also
        // marks level 1 and sets the mark directly behind the name.
        if (level == 2) entry += QLatin1Char(' ') + Data::StktLevel2Indicator;
        if (level == 3) entry += QLatin1Char(' ') + Data::StktLevel3Indicator;
        list[i] = entry;
    }
    rows.Close();
    return list;
}

// ---- Chain times ----------------------------------------------------------------------

qint64 FirstInChain(qint64 eventId)
{
    // Walks back one event at a time until nothing precedes the current one. With 5 continuing
    // into 6 and 6 into 7, starting at 7 visits 6 and 5 and returns 5. An event outside any chain
    // is returned itself.
    qint64 current = eventId;
    // Holds the starting event too, so that a circle leading back to it is noticed. If 5 and 6
    // continue into each other, starting at 6 moves to 5, meets 6 again and returns 5 instead of
    // running forever.
    QSet<qint64> visited{current};
    for (;;) {
        const qint64 previous = PreviousInChain(current);
        // A link back into the part already walked ends the walk.
        if (previous == 0 || visited.contains(previous)) return current;
        visited.insert(previous);
        current = previous;
    }
}

QString EventTimeText(qint64 eventId, bool fromEvent)
{
    // With fromEvent the time starts at the event given, even in the middle of its chain;
    // otherwise it covers the chain from its first event. The end is the last event of the chain
    // in both cases.
    const qint64 first = fromEvent ? eventId : FirstInChain(eventId);
    const qint64 last = EventChainLast(eventId);
    Data::RowSet rows;
    // Reads both ends in one statement. The rows come in no fixed order and are told apart by
    // their EventID in the loop.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, Week, Day, event.PeriodID, period.`Name` AS PeriodName "
                                        "FROM event INNER JOIN period ON event.PeriodID=period.PeriodID WHERE (EventID=? "
                                        "OR EventID=?)"),
                         {Id(first), Id(last)}))
        return QString();
    qint64 week = 0, firstDay = 0, lastDay = 0;
    QString firstPeriod, lastPeriod;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 id = rows.Column(QStringLiteral("EventID")).IntegerValue();
        if (id == first) {
            week = rows.Column(QStringLiteral("Week")).IntegerValue();
            firstDay = rows.Column(QStringLiteral("Day")).IntegerValue();
            firstPeriod = rows.Column(QStringLiteral("PeriodName")).StringValue();
        }
        // Not an else of the test above: for an event without a chain, first and last are the
        // same, and its single row has to fill both ends.
        if (id == last) {
            lastDay = rows.Column(QStringLiteral("Day")).IntegerValue();
            lastPeriod = rows.Column(QStringLiteral("PeriodName")).StringValue();
        }
    }
    rows.Close();

    QString text = QStringLiteral(" Week ") + QString::number(week) + QStringLiteral("  ") + WeekdayName(firstDay, 0);
    // Names only what differs between the two ends. Within one day that is "Period 2", or "Periods
    // 2 - 4" when the period names differ apart from upper and lower case; over two days each end
    // gets its own weekday and period. The week shown is that of the first event.
    if (firstDay == lastDay) {
        if (firstPeriod.compare(lastPeriod, Qt::CaseInsensitive) == 0)
            text += QStringLiteral(" Period ") + firstPeriod;
        else
            text += QStringLiteral(" Periods ") + firstPeriod + QStringLiteral(" - ") + lastPeriod;
    } else {
        text += QStringLiteral(" Period ") + firstPeriod + QStringLiteral(" - ") + WeekdayName(lastDay, 0) +
                QStringLiteral(" Period ") + lastPeriod;
    }
    return text;
}

}  // namespace Events
