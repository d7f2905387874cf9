// The activity list for parents: a page for each departing camper of the
// chosen bunks with the activities of the camper's stay.

#include "camplife/OfficePrintouts.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace CampLife {

namespace {

struct ParentsCamper {
    qint64 StaffID = 0;
    QString Name;
};

// One bunk's share of the first query. Counselors and departing campers keep that query's order,
// by first name.
struct ParentsBunk {
    QString Name;
    QStringList Counselors;
    std::vector<ParentsCamper> Departing;
};

// A departing camper's activities: the bunk's of the camper's stay, then the
// camper's own, each list in the order of the activities' texts.
struct ParentsActivities {
    // Both point into the hashes of PrintCamperActivities, which must stay unchanged while a page
    // prints; null means that there is no list.
    const QStringList* Bunk = nullptr;
    const QStringList* Own = nullptr;
};

QString ParentsText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}

// Placeholders for an IN list: a count of 3 gives "?,?,?". A count of 0 would leave "IN ()", which
// is not valid SQL, so each query is skipped when its list is empty.
QString ParentsMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

QString ParentsDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The departure as a date and time: a date alone stands for its midnight.
QDateTime ParentsDeparture(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

// Each activity gets a line of its own, with info repeated in front and the activity at tab 25; a
// null list prints nothing.
void ParentsLines(orvo::Graphics& g, const QString& info, const QStringList* activities)
{
    if (!activities) return;
    for (const QString& activity : *activities) {
        orvo::Print(g, info);
        orvo::Tab(g, 25);
        orvo::Print(g, activity);
        orvo::NewLine(g, 1);
    }
}

// Begins with a new page, so no camper's list runs on under another's. The changed font size is
// meant for the two heading lines and is put back before the activities.
void ParentsPage(orvo::Graphics& g, const ParentsBunk& bunk, const ParentsCamper& camper,
                 const ParentsActivities& activities)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, QStringLiteral("Camper Activities"), false);
    orvo::NewLine(g, 1);
    orvo::Center(g,
                 camper.Name + QStringLiteral("   ") + Data::BunkWord + QLatin1Char(' ') + bunk.Name +
                     QStringLiteral("  Counselors: ") + bunk.Counselors.join(QStringLiteral(", ")),
                 false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
    ParentsLines(g, Data::BunkWord, activities.Bunk);
    ParentsLines(g, QStringLiteral("Camper"), activities.Own);
    orvo::NewLine(g, 3);
    orvo::Print(g, orvo::ReportFooter);
}

}  // namespace

bool PrintCamperActivities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // Parts that are not positive whole numbers are dropped: "3, x,0,7" leaves 3 and 7. bunkIds
    // keeps the order for printing, bunkValues the same ids for binding.
    QList<qint64> bunkIds;
    QVariantList bunkValues;
    for (const QString& part : params.Value(QStringLiteral("BunkList")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0) continue;
        bunkIds << id;
        bunkValues << Data::Id(id);
    }
    if (bunkIds.isEmpty()) return true;
    const QDateTime departure = ParentsDeparture(params.Value(QStringLiteral("DepartDate")));
    const QDate first = Data::DateOfDayOfCamp(0, params.Value(QStringLiteral("DayBegin")).toLongLong()).date();
    const QDate last = Data::DateOfDayOfCamp(0, params.Value(QStringLiteral("DayEnd")).toLongLong()).date();

    // Everyone of all the bunks in the range at once.
    Data::RowSet rows;
    QVariantList values = bunkValues;
    // The last day is bound first: a stay counts when it starts by the last day and ends on or
    // after the first, so an overlap is enough. For days 5 to 7, a stay of days 1 to 5 is read and
    // one starting on day 8 is not.
    values << ParentsDate(last) << ParentsDate(first);
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT bunk.BunkID, bunk.Name AS BunkName, staff.StaffID, staff.Firstname, "
                                        "staff.Lastname, staff.StaffType, staff.EndDate FROM bunk INNER JOIN staff ON "
                                        "staff.BunkID=bunk.BunkID WHERE bunk.BunkID IN (") +
                             ParentsMarks(bunkValues.size()) +
                             QStringLiteral(") AND staff.Active<>0 AND staff.StartDate<=? AND staff.EndDate>=? "
                                            "ORDER BY staff.Firstname, staff.Lastname, staff.StaffID"),
                         values))
        return false;
    QHash<qint64, ParentsBunk> bunks;
    QVariantList camperValues;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // The entry comes into being with the first person read, so a bunk without anyone in the
        // range has none, which the print loop relies on.
        ParentsBunk& bunk = bunks[rows.Column(QStringLiteral("BunkID")).IntegerValue()];
        bunk.Name = ParentsText(rows, "BunkName");
        const qint64 type = rows.Column(QStringLiteral("StaffType")).IntegerValue();
        // Type 1 goes into the heading as a counselor, types from 10 up are campers, and other
        // types are read but not used. A camper's EndDate must equal the departure to the time of
        // day, so a bare departure date finds only campers whose EndDate is at midnight.
        if (type == 1) {
            bunk.Counselors << ParentsText(rows, "Firstname");
        } else if (type >= 10 && rows.Column(QStringLiteral("EndDate")).DateTimeValue() == departure) {
            const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
            bunk.Departing.push_back(
                {staffId, ParentsText(rows, "Firstname") + QLatin1Char(' ') + ParentsText(rows, "Lastname")});
            camperValues << Data::Id(staffId);
        }
    }
    rows.Close();

    // The activities of all departing campers at once, in one statement: the
    // stay of each camper (its bunk and dates), the activities of each bunk
    // for each stay its departing campers have (most share one), and each
    // camper's own. A bunk's activities come once a stay, not once a camper.
    QHash<qint64, QString> stayOf;          // by camper
    QHash<QString, QStringList> stayLists;  // by stay
    QHash<qint64, QStringList> ownLists;    // by camper
    if (!camperValues.isEmpty()) {
        const QString open = ParentsDate(Data::OpenDate.date());
        const QString campers = QStringLiteral("staff.StaffID IN (") + ParentsMarks(camperValues.size()) + QLatin1Char(')');
        QVariantList activityValues = camperValues;
        // The order follows the marks in the statement: campers for the first part; campers, then
        // the open date twice, for the second and again for the third. Two campers make 2 + 4 + 4
        // = 10 values.
        activityValues << camperValues << open << open << camperValues << open << open;
        // Part tells the three kinds of row apart; NULL or 0 fills the columns a kind does not
        // use. DISTINCT lists an activity once however many events of the stay have it. DATEDIFF
        // turns the stay's dates into days counted from the open date: a stay from 3 to 9 days
        // after it takes events of days 3 to 9, both included. The closing sort puts each list in
        // the order of its texts.
        if (!Data::SQLSelect(
                rows,
                QStringLiteral("SELECT 0 AS Part, staff.StaffID AS Owner, staff.BunkID, staff.StartDate, staff.EndDate, "
                               "NULL AS Activity FROM staff WHERE ") +
                    campers +
                    QStringLiteral(" UNION ALL SELECT DISTINCT 1 AS Part, 0 AS Owner, stay.BunkID, stay.StartDate, "
                                   "stay.EndDate, act.Description AS Activity FROM (SELECT DISTINCT staff.BunkID, "
                                   "staff.StartDate, staff.EndDate FROM staff WHERE ") +
                    campers +
                    QStringLiteral(") AS stay INNER JOIN btkt ON btkt.BunkID=stay.BunkID INNER JOIN event ON "
                                   "btkt.EventID=event.EventID INNER JOIN act ON event.ActID=act.ActID WHERE "
                                   "event.HiddenEvent=0 AND event.DayOfCamp BETWEEN DATEDIFF(stay.StartDate,?) AND "
                                   "DATEDIFF(stay.EndDate,?) UNION ALL SELECT DISTINCT 2 AS Part, staff.StaffID AS "
                                   "Owner, 0 AS BunkID, NULL AS StartDate, NULL AS EndDate, act.Description AS Activity "
                                   "FROM staff INNER JOIN ctkt ON ctkt.CamperStaffID=staff.StaffID AND ctkt.Hidden=0 "
                                   "INNER JOIN event ON ctkt.EventID=event.EventID INNER JOIN act ON "
                                   "event.ActID=act.ActID WHERE ") +
                    campers +
                    QStringLiteral(" AND event.HiddenEvent=0 AND event.DayOfCamp BETWEEN DATEDIFF(staff.StartDate,?) "
                                   "AND DATEDIFF(staff.EndDate,?) ORDER BY Part, Owner, BunkID, StartDate, EndDate, "
                                   "Activity"),
                activityValues))
            return false;
        const int part = rows.ColumnIndex(QStringLiteral("Part")), owner = rows.ColumnIndex(QStringLiteral("Owner")),
                  bunk = rows.ColumnIndex(QStringLiteral("BunkID")), start = rows.ColumnIndex(QStringLiteral("StartDate")),
                  end = rows.ColumnIndex(QStringLiteral("EndDate")), activity = rows.ColumnIndex(QStringLiteral("Activity"));
        // Bunk and dates joined by bars make the key. Rows of part 0 and part 1 share the same
        // result columns, so equal stays give equal text, and two campers with the same bunk and
        // dates share one list.
        const auto stay = [&] {
            return rows.Column(bunk).StringValue() + QLatin1Char('|') + rows.Column(start).StringValue() +
                   QLatin1Char('|') + rows.Column(end).StringValue();
        };
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            switch (rows.Column(part).IntegerValue()) {
            case 0: stayOf.insert(rows.Column(owner).IntegerValue(), stay()); break;
            case 1: stayLists[stay()] << rows.Column(activity).StringValue(); break;
            default: ownLists[rows.Column(owner).IntegerValue()] << rows.Column(activity).StringValue(); break;
            }
        }
        rows.Close();
    }

    // Goes by bunkIds because a QHash has no dependable order. Both queries are done by now, so a
    // failed one has returned before a page was started.
    for (const qint64 bunkId : bunkIds) {
        const auto bunk = bunks.constFind(bunkId);
        if (bunk == bunks.constEnd()) continue;  // nobody of it in the range
        for (const ParentsCamper& camper : bunk->Departing) {
            ParentsActivities activities;
            // A camper whose bunk has no activities in the stay finds no entry in stayLists; the
            // pointer stays null and the page prints without bunk lines.
            if (const auto stay = stayOf.constFind(camper.StaffID); stay != stayOf.constEnd())
                if (const auto list = stayLists.constFind(*stay); list != stayLists.constEnd()) activities.Bunk = &*list;
            if (const auto own = ownLists.constFind(camper.StaffID); own != ownLists.constEnd()) activities.Own = &*own;
            ParentsPage(g, *bunk, camper, activities);
        }
    }
    return true;
}

}  // namespace CampLife
