// Lists of one day's events: the activity schedules of departments by area,
// the medical event sheets (a page per event that needs medications) and the
// event list of a query.

#include "reports/Reports.h"

#include "reports/DayTable.h"
#include "reports/EventBatches.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/CamperCount.h"
#include "model/EventTexts.h"

#include <optional>

namespace Reports {

namespace {

// Turns report parameters and database rows into printed pages through the orvo drawing calls. The
// department and medical reports select the events, collect their ids, fetch the texts in batched
// queries, then walk the rows again and look each event up by id in the resulting hashes. The
// event list does the same with a statement handed in by its caller, but prints its heading before
// it queries. Lists of names mostly travel as one string joined by this separator, and ListParts
// splits them just before printing, so both sides must use the same constant.
const QString kListSeparator = QStringLiteral("|");

// Splitting an empty string would give one empty part, which the callers would print as a nameless
// entry; the guard turns it into no parts.
QStringList ListParts(const QString& text)
{
    if (text.isEmpty()) return {};
    return text.split(kListSeparator);
}

// The parts one after another from the cursor, ", " between them; a part that
// does not fit the rest of the line starts a new line at the tab stop.
void PrintWrappedList(orvo::Graphics& g, const QStringList& parts, qint64 tab)
{
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is measured with its comma, since one usually follows it. On a page 600 wide
        // with the cursor at 550, a part of 80 exceeds the 50 left and moves to the next line. A
        // part wider than a whole line is still printed, after a single line break.
        if (orvo::StringWidth(g, parts[i] + QLatin1Char(',')) > orvo::PageWidth(g) - orvo::CursorX) {
            orvo::NewLine(g, 1);
            orvo::Tab(g, tab);
        }
        orvo::Print(g, parts[i], 0, false);
        // The comma stays on the line of the part before it, so a wrapped line starts with a name.
        if (i + 1 < parts.size()) orvo::Print(g, QStringLiteral(", "), 0, false);
    }
}

// "n Camper(s)" and, when there are campers, ":".
void PrintCamperCount(orvo::Graphics& g, qint64 count, bool colon)
{
    orvo::Print(g, QString::number(count) + Plural(QStringLiteral(" Camper"), count), 0, false);
    // The colon announces names, so a count of 0 goes without one even when the caller asks for
    // it.
    if (colon && count > 0) orvo::Print(g, QStringLiteral(":"), 0, false);
}

QList<qint64> EventIdsOf(Data::RowSet& rows, const QString& column)
{
    QList<qint64> ids;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(column).IntegerValue();
    // The callers walk the rows a second time to print them; left after the last row, their loops
    // would end at once and print nothing.
    rows.MoveFirst();
    return ids;
}

// One department's events of the day by area; nothing when it has none.
// False when a query failed (reported).
bool PrintDeptDayEvents(orvo::Graphics& g, qint64 deptId, qint64 day, qint64 eTypeId, bool showStaff,
                        bool includeCampers, bool chains, bool pageBreaks)
{
    // One statement serves two sources, so both must offer the columns named below. The source
    // name is one of these two literals; the values taken from the parameters are bound instead.
    const QString t = chains ? QStringLiteral("firstevents") : QStringLiteral("event");
    QString sql = QStringLiteral("SELECT ") + t + QStringLiteral(".EventID, loc.AreaID, area.Name, ") + t +
                  QStringLiteral(".Week, ") + t + QStringLiteral(".Day, ") + t +
                  QStringLiteral(".PeriodID FROM ((area RIGHT JOIN ((") + t + QStringLiteral(" INNER JOIN actloc ON ") +
                  t + QStringLiteral(".ActLocID = actloc.ActLocID) INNER JOIN loc ON actloc.LocID = loc.LocID) ON "
                                     "area.AreaID = loc.AreaID) INNER JOIN period ON ") +
                  t + QStringLiteral(".PeriodID = period.PeriodID) INNER JOIN act ON ") + t +
                  QStringLiteral(".ActID = act.ActID WHERE ");
    QVariantList values;
    // -1 lifts the filter on the event type; any other value, 0 included, becomes a condition. Its
    // mark comes first in the WHERE clause, so its value must be bound first.
    if (eTypeId != -1) {
        sql += t + QStringLiteral(".ETypeID=? AND ");
        values << Data::Id(eTypeId);
    }
    // The page logic below rests on this order: rows of one area must be adjacent, and within an
    // area those of one period. AreaID after the name keeps two areas of the same name apart, and
    // PeriodID does so for periods with equal DisplayOrder.
    sql += t + QStringLiteral(".HiddenEvent=0 AND act.DeptID=? AND ") + t +
           QStringLiteral(".DayOfCamp=? ORDER BY area.Name, loc.AreaID, period.DisplayOrder, ") + t +
           QStringLiteral(".PeriodID, ") + t + QStringLiteral(".EventID");
    values << Data::Id(deptId) << Data::Id(day);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    // Leaves before the first NewPage, so a department without events adds no empty page.
    if (rows.AfterLastRow()) return true;

    // Every text of every event of the day, one query for each kind.
    const QList<qint64> ids = EventIdsOf(rows, QStringLiteral("EventID"));
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(ids, false);
    const std::optional<QHash<qint64, QString>> headers = Batch::AllPeriodHeaders();
    if (!headers) return false;
    QHash<qint64, Batch::ChainEnd> ends;
    if (chains && !Batch::ChainEnds(ids, ends)) return false;
    QHash<qint64, qint64> tickets;
    // Starts as an optional that holds an empty hash, so with the option off no query runs and the
    // code below may still dereference it. With the option on, the assignment inside the condition
    // replaces it, and an optional without a value means the query failed. The counts and campers
    // below work the same way.
    std::optional<QHash<qint64, QString>> staff = QHash<qint64, QString>();
    if (showStaff && !(staff = Batch::StaffListTexts(ids, kListSeparator, &tickets))) return false;
    std::optional<QHash<qint64, qint64>> counts = QHash<qint64, qint64>();
    if (includeCampers && !(counts = Events::CamperCounts(ids))) return false;
    std::optional<QHash<qint64, QString>> campers = QHash<qint64, QString>();
    if (includeCampers && !(campers = Batch::CamperListTexts(ids, kListSeparator))) return false;
    const QString department = Events::GetDeptDescription(deptId);

    // Needed because lastArea starts at 0: a first row whose area also reads as 0 would otherwise
    // count as unchanged and get no heading.
    bool first = true;
    qint64 lastArea = 0, lastPeriod = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 area = rows.Column(QStringLiteral("AreaID")).IntegerValue();
        const qint64 periodId = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        // Rows of (area 4, period 1), (4, 1), (4, 2) and (5, 2) open pages at rows 1, 3 and 4 with
        // PageBreaks on, and at rows 1 and 4 with it off.
        if (first || area != lastArea || (pageBreaks && periodId != lastPeriod)) {
            orvo::NewPage(g);
            orvo::ChangeFontSize(g, 2);
            orvo::Center(g, orvo::ReportHeading, false);
            orvo::NewLine(g, 1);
            orvo::Center(g, department + QLatin1Char(' ') + rows.Column(QStringLiteral("Name")).StringValue(), false);
            orvo::NewLine(g, 1);
            QString date = Data::DayLabel(day);
            // The period belongs in the heading just when the page is limited to one period.
            if (pageBreaks) date += QStringLiteral("  ") + Events::GetPeriodName(periodId);
            orvo::Center(g, date, false);
            orvo::RestoreFontSize(g);
            orvo::NewLine(g, 2);
        }
        first = false;
        lastArea = area;
        lastPeriod = periodId;

        QString when = Data::DayLabel(day) + QLatin1Char(' ');
        if (!chains) {
            when += Events::GetPeriodName(periodId);
        } else {
            // An event without an entry in ends counts as ending in its own period. A chain from
            // period 3 to period 5 prints both names after "Periods"; one that starts and ends in
            // period 3 prints one name after "Period".
            const qint64 last = ends.contains(eventId) ? ends.value(eventId).PeriodID : periodId;
            when += last == periodId ? QStringLiteral(" Period ") + Events::GetPeriodName(periodId)
                                     : QStringLiteral(" Periods ") + Events::GetPeriodName(periodId) +
                                           QStringLiteral(" - ") + Events::GetPeriodName(last);
        }
        orvo::Print(g, when, 0, false);
        orvo::Tab(g, 20);
        orvo::Print(g, descriptions.value(eventId), 0, false);
        orvo::Right(g, headers->value(periodId));
        orvo::NewLine(g, 1);

        if (showStaff) {
            // The ticket count decides, not the text: StaffListTexts returns "0 Staff " even for
            // an event without tickets, so its text is not empty.
            if (tickets.value(eventId) == 0) {
                orvo::Print(g, QStringLiteral("No staff"), 0, false);
            } else {
                orvo::Print(g, QStringLiteral("Staff:"), 0, false);
                orvo::Tab(g, 20);
                // The staff count is part of the first entry, as no separator follows it: "2 Staff
                // A|B" prints as "2 Staff A, B".
                PrintWrappedList(g, ListParts(staff->value(eventId)), 20);
            }
            orvo::NewLine(g, 1);
        }
        if (includeCampers) {
            // The names continue on this line from the tab stop; an event without campers has no
            // parts, and its count stands alone.
            PrintCamperCount(g, counts->value(eventId), true);
            orvo::Tab(g, 20);
            PrintWrappedList(g, ListParts(campers->value(eventId)), 20);
        }
        orvo::NewLine(g, 2);
        orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);
        orvo::NewLine(g, 1);
    }
    rows.Close();
    // Reached only after at least one row, so the footer lands on a page opened in the loop.
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace

// Prints the departments in the order of DeptList, each one with events starting on a new page; an
// id listed twice is printed twice. The first failed query ends the report, with the pages of
// earlier departments already sent to g.
bool PrintDeptEvents(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    for (const qint64 dept : ListIds(params, QStringLiteral("DeptList"))) {
        if (!PrintDeptDayEvents(g, dept, params.Value(QStringLiteral("DayOfCamp")).toLongLong(),
                                params.Value(QStringLiteral("EType")).toLongLong(),
                                params.Value(QStringLiteral("ShowStaff")).toBool(),
                                params.Value(QStringLiteral("IncludeCampers")).toBool(),
                                params.Value(QStringLiteral("Chains")).toBool(),
                                params.Value(QStringLiteral("PageBreaks")).toBool()))
            return false;
    }
    return true;
}

// Either mark, the activity's or the location's, is enough for an event to get its page. The
// queries for staff, counts, campers and chain ends run before the first NewPage, so when one
// fails no page has been started.
bool PrintMedicalEvents(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 day = params.Value(QStringLiteral("DayOfCamp")).toLongLong();
    const bool showStaff = params.Value(QStringLiteral("ShowStaff")).toBool();
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT firstevents.EventID, firstevents.DayOfCamp, firstevents.Day, firstevents.PeriodID, "
                "period.`Name` AS BeginPeriodName, act.Description AS ActName, actloc.`Name` AS ActLocName FROM "
                "(((firstevents INNER JOIN actloc ON firstevents.ActLocID = actloc.ActLocID) INNER JOIN period ON "
                "firstevents.PeriodID = period.PeriodID) INNER JOIN act ON firstevents.ActID = act.ActID) INNER JOIN "
                "loc ON actloc.LocID = loc.LocID WHERE (act.MedsNeeded<>0 OR loc.MedsNeeded<>0) AND "
                "firstevents.HiddenEvent=0 AND firstevents.DayOfCamp=? ORDER BY period.DisplayOrder, "
                "firstevents.PeriodID, firstevents.EventID"),
            {Data::Id(day)}))
        return false;
    if (rows.AfterLastRow()) return true;

    const QList<qint64> ids = EventIdsOf(rows, QStringLiteral("EventID"));
    QHash<qint64, Batch::ChainEnd> ends;
    if (!Batch::ChainEnds(ids, ends)) return false;
    // Holds a list per event instead of a joined text, because each person gets a line here. The
    // empty default serves when ShowStaff is off.
    std::optional<QHash<qint64, QStringList>> staff = QHash<qint64, QStringList>();
    if (showStaff && !(staff = Batch::StaffListsWithBunkAndUnit(ids, true, true))) return false;
    // Campers are not an option on this sheet, so the counts and the names are fetched each time.
    const std::optional<QHash<qint64, qint64>> counts = Events::CamperCounts(ids);
    if (!counts) return false;
    const std::optional<QHash<qint64, QString>> campers = Batch::CamperListTexts(ids, kListSeparator);
    if (!campers) return false;

    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 weekday = rows.Column(QStringLiteral("Day")).IntegerValue();
        const qint64 periodId = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        // An event missing from ends is taken to end where it starts, which leads to the
        // single-period text below.
        const Batch::ChainEnd end = ends.value(eventId, {weekday, periodId});
        const QString begin = rows.Column(QStringLiteral("BeginPeriodName")).StringValue();

        orvo::NewPage(g);
        orvo::ChangeFontSize(g, 2);
        orvo::Center(g, orvo::ReportHeading, false);
        orvo::NewLine(g, 1);
        orvo::Center(g, QStringLiteral("Medications Needed: ") + rows.Column(QStringLiteral("ActName")).StringValue() +
                            QLatin1Char(' ') + rows.Column(QStringLiteral("ActLocName")).StringValue(),
                     false);
        orvo::NewLine(g, 1);
        orvo::Center(g, Data::DayLabel(day), false);
        orvo::NewLine(g, 1);
        QString span;
        // Three wordings, with A the first and B the last period: the same day and period gives
        // "Period A"; the same day with a later end gives "Periods A through B"; an end on another
        // weekday names that day as well, "Period A through", the weekday, then "Period B".
        if (end.Day == weekday && end.PeriodID == periodId)
            span = QStringLiteral("Period ") + begin;
        else if (end.Day == weekday)
            span = QStringLiteral("Periods ") + begin + QStringLiteral(" through ") + Events::GetPeriodName(end.PeriodID);
        else
            span = QStringLiteral("Period ") + begin + QStringLiteral(" through ") + WeekdayName(end.Day, 0) +
                   QStringLiteral(" Period ") + Events::GetPeriodName(end.PeriodID);
        orvo::Center(g, span, false);
        orvo::NewLine(g, 2);
        orvo::RestoreFontSize(g);

        if (showStaff) {
            const QStringList entries = staff->value(eventId);
            // No line break follows the word, so the first entry shares its line from the tab stop
            // on.
            orvo::Print(g, entries.isEmpty() ? QStringLiteral("No staff") : QStringLiteral("Staff:"), 0, false);
            for (const QString& entry : entries) {
                orvo::Tab(g, 15);
                orvo::Print(g, entry, 0, false);
                orvo::NewLine(g, 1);
            }
            // After a list this leaves a blank line, as each entry has already ended its own;
            // after "No staff" it just ends that line.
            orvo::NewLine(g, 1);
        }
        PrintCamperCount(g, counts->value(eventId), true);
        // The first camper stands on the count's line, each further one on a line of its own at
        // the same tab stop.
        for (const QString& camper : ListParts(campers->value(eventId))) {
            orvo::Tab(g, 15);
            orvo::Print(g, camper, 0, false);
            orvo::NewLine(g, 1);
        }
        orvo::NewLine(g, 2);
        orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

// The caller supplies the statement, and its row order is the order of the list. The rows must
// carry EventID and HiddenEvent, which are read below.
bool PrintEventList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // Rainy day is tested first and wins when both flags are set.
    const bool rainy = params.Value(QStringLiteral("RainyDay")).toBool();
    const QString title = rainy                                               ? QStringLiteral("Events - Rainy Day")
                          : params.Value(QStringLiteral("HotDay")).toBool() ? QStringLiteral("Events - Hot Day")
                                                                              : QStringLiteral("Events");
    const bool showStaff = params.Value(QStringLiteral("ShowStaff")).toBool();
    const bool includeCampers = params.Value(QStringLiteral("IncludeCampers")).toBool();

    // The heading goes out before the query: a result without rows still gives a page with title
    // and footer, while a failed query leaves the heading already printed.
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, params.Value(orvo::kSQLKey).toString(),
                         params.Value(orvo::kSQLValuesKey, QVariantList()).toList()))
        return false;

    const QList<qint64> ids = EventIdsOf(rows, QStringLiteral("EventID"));
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(ids, true);
    // Fetched whatever the options say, since the count line is printed for each event.
    const std::optional<QHash<qint64, qint64>> counts = Events::CamperCounts(ids);
    if (!counts) return false;
    std::optional<QHash<qint64, QString>> campers = QHash<qint64, QString>();
    if (includeCampers && !(campers = Batch::CamperListTexts(ids, kListSeparator))) return false;
    // One staff ticket with its texts ready to print; they are copied out here because printing
    // starts only after the chunks have been read.
    struct StaffRow {
        qint64 Level;
        QString Name, Unit, Bunk, Off;
    };
    QHash<qint64, QList<StaffRow>> staff;
    // The LEFT JOINs keep people without a bunk or unit, whom an inner join would drop. The ids
    // are made distinct first: an event repeated in two chunks would have its staff appended
    // twice.
    if (showStaff &&
        !Data::SQLSelectInChunks(
            QStringLiteral("SELECT stkt.EventID, stkt.Level, staff.Firstname, staff.Lastname, staff.DayOff, "
                           "staff.NitOff, bunk.`Name` AS Bunkname, unit.`Name` AS Unitname FROM ((stkt INNER JOIN staff "
                           "ON stkt.StaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) LEFT JOIN unit "
                           "ON staff.UnitID=unit.UnitID WHERE EventID IN (%IN%) ORDER BY EventID,Level,Lastname,Firstname"),
            ::Batch::Distinct(ids), [&staff](Data::RowSet& found) {
                const auto text = [&found](const char* name) { return found.Column(QLatin1String(name)).StringValue(); };
                // The braces fill StaffRow by position, so the values must follow its field order:
                // unit before bunk, although the statement selects the bunk first. Appending keeps
                // the statement's order of level, last name and first name.
                staff[found.Column(QStringLiteral("EventID")).IntegerValue()].push_back(
                    {found.Column(QStringLiteral("Level")).IntegerValue(),
                     text("Firstname") + QLatin1Char(' ') + text("Lastname"), text("Unitname"), text("Bunkname"),
                     WeekdayName(found.Column(QStringLiteral("DayOff")).IntegerValue(), 1) + QLatin1Char('/') +
                         WeekdayName(found.Column(QStringLiteral("NitOff")).IntegerValue(), 1)});
            }))
        return false;

    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        // Hidden events that the statement returns are marked, not left out; the other two reports
        // filter them in SQL.
        if (rows.Column(QStringLiteral("HiddenEvent")).IntegerValue() != 0)
            orvo::Print(g, QStringLiteral("[Hidden]    "), 0, false);
        orvo::Print(g, descriptions.value(eventId), 0, false);
        orvo::NewLine(g, 1);
        if (showStaff) {
            // An event without staff has no entry, so value() gives an empty list and no line is
            // printed.
            for (const StaffRow& person : staff.value(eventId)) {
                orvo::Tab(g, 10);
                QString name = person.Name;
                // Only levels 2 and 3 get a mark; a person of any other level is printed by name
                // alone.
                if (person.Level == 2) name += QLatin1Char(' ') + Data::StktLevel2Indicator;
                if (person.Level == 3) name += QLatin1Char(' ') + Data::StktLevel3Indicator;
                orvo::Print(g, name, 0, false);
                orvo::Tab(g, 45);
                orvo::Print(g, person.Unit, 0, false);
                orvo::Tab(g, 60);
                orvo::Print(g, person.Bunk, 0, false);
                orvo::Tab(g, 85);
                orvo::Print(g, person.Off, 0, false);
                orvo::NewLine(g, 1);
            }
        }
        // With the names switched off nothing follows the count, so the colon is held back as
        // well.
        PrintCamperCount(g, counts->value(eventId), includeCampers);
        if (includeCampers) {
            orvo::Tab(g, 20);
            PrintWrappedList(g, ListParts(campers->value(eventId)), 20);
        }
        orvo::NewLine(g, 2);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace Reports
