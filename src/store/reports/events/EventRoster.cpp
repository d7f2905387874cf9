// The roster of one event and the rule that says which campers belong to it.

#include "reports/events/EventRoster.h"

#include "reports/staff/StaffLine.h"

#include "data/Calendar.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace Events {

namespace {

RosterListsHook& BetweenRosterLists()
{
    static RosterListsHook hook;
    return hook;
}

// The campers of an event as a subquery of one StaffID column, with its
// bound values: the visible ticket holders, and the active campers and
// trainees of its bunks in camp that day who hold no visible ticket in its
// day and period (this event's holders are in the first part already).
struct RosterCamperSet {
    QString Select;
    QVariantList Values;
};

const QString kRosterCamperSetSelect = QStringLiteral(
    "SELECT ctkt.CamperStaffID AS StaffID FROM ctkt WHERE ctkt.EventID=? AND ctkt.Hidden=0 "
    "UNION SELECT bunkmate.StaffID FROM staff AS bunkmate INNER JOIN bunk AS matebunk ON "
    "bunkmate.BunkID=matebunk.BunkID WHERE matebunk.BunkID IN (SELECT btkt.BunkID FROM btkt WHERE btkt.EventID=?) "
    "AND bunkmate.Active<>0 AND bunkmate.StartDate<=? AND bunkmate.EndDate>=? AND bunkmate.StaffType>=10 "
    "AND bunkmate.StaffID NOT IN (SELECT heldtkt.CamperStaffID FROM ctkt AS heldtkt INNER JOIN event AS heldevent "
    "ON heldtkt.EventID=heldevent.EventID WHERE heldtkt.Hidden=0 AND heldevent.DayOfCamp=? AND "
    "heldevent.PeriodID=?)");

// The event's camper set; nothing when the event does not exist; false when
// its query failed (reported).
bool ReadRosterCamperSet(qint64 eventId, std::optional<RosterCamperSet>& set)
{
    set.reset();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp, PeriodID FROM event WHERE EventID=?"),
                         {Data::Id(eventId)}))
        return false;
    if (rows.AfterLastRow()) return true;
    const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    const qint64 period = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    rows.Close();
    const QString date = Data::DateOfDayOfCamp(0, day).date().toString(QStringLiteral("yyyy-MM-dd"));
    set = RosterCamperSet{kRosterCamperSetSelect,
                          {Data::Id(eventId), Data::Id(eventId), date, date, Data::Id(day), Data::Id(period)}};
    return true;
}

// The StaffIDs of the set in the order the database gives them; false when
// the query failed (reported).
bool ReadRosterCamperIds(const RosterCamperSet& set, QStringList& ids)
{
    ids.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, set.Select, set.Values)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        ids << QString::number(rows.Column(QStringLiteral("StaffID")).IntegerValue());
    rows.Close();
    return true;
}

// The notes under the dietary information: one per person, in the order the
// people were listed. A later note of the same person replaces the text and
// keeps the place; namesakes are different people and keep a note each.
struct RosterNote {
    qint64 StaffID = 0;
    QString Name;
    QString Text;
};

class RosterNotes {
public:
    void Put(qint64 staffId, const QString& name, const QString& text)
    {
        for (RosterNote& note : notes_) {
            if (note.StaffID != staffId) continue;
            note.Name = name;
            note.Text = text;
            return;
        }
        notes_.push_back({staffId, name, text});
    }
    const std::vector<RosterNote>& All() const { return notes_; }

private:
    std::vector<RosterNote> notes_;
};

// "Firstname Lastname", and " (Nickname)" for one who goes by it.
QString RosterPersonName(const Reports::StaffPerson& person)
{
    return Reports::StaffFullName(person) + Reports::StaffNicknamePiece(person);
}

// The bunk or type column of a staff line: a counselor's bunk, else the
// type's name with a unit leader's unit or a trainee's or camper's bunk.
QString RosterPlaceText(const Reports::StaffPerson& person)
{
    if (person.BunkID != 0 && person.StaffType == 1) return person.BunkName;
    QString text = People::StaffTypeName(person.StaffType);
    if (person.StaffType == 2 || person.StaffType == 7) text += QLatin1Char(' ') + person.UnitName;
    if (person.StaffType >= 12 && person.StaffType <= 14) text += QLatin1Char(' ') + person.BunkName;
    return text;
}

QString RosterLevelMark(qint64 level)
{
    if (level == 2) return Data::StktLevel2Indicator;
    if (level == 3) return Data::StktLevel3Indicator;
    return {};
}

// The staff lines; false when the query failed (reported, nothing printed).
bool PrintRosterStaff(orvo::Graphics& g, qint64 eventId, RosterNotes& notes)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT stkt.Level, staff.*, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, Dept1.`Name` AS "
                "Dept1Name, Dept2.`Name` AS Dept2Name, Dept3.`Name` AS Dept3Name FROM stkt INNER JOIN staff ON "
                "stkt.StaffID=staff.StaffID LEFT JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON "
                "staff.UnitID=unit.UnitID LEFT JOIN dept Dept1 ON staff.Dept1ID=Dept1.DeptID LEFT JOIN dept Dept2 ON "
                "staff.Dept2ID=Dept2.DeptID LEFT JOIN dept Dept3 ON staff.Dept3ID=Dept3.DeptID WHERE stkt.EventID=? "
                "ORDER BY stkt.Level, staff.Lastname, staff.Firstname, staff.StaffID"),
            {Data::Id(eventId)}))
        return false;

    // The event's description with its bunks, its date, and the time its
    // whole chain covers (that text starts with a blank).
    orvo::Print(g, EventDescription(eventId, 2, false, false) + QStringLiteral("  ") + GetEventDate(eventId) +
                       QStringLiteral("  ") + EventTimeText(eventId, false));
    orvo::NewLine(g, 2);
    orvo::Print(g, QStringLiteral("Staff:"));
    orvo::NewLine(g, 2);

    const bool showPlace = !Data::StaffConfidential();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const Reports::StaffPerson person = Reports::ReadStaffPerson(rows);
        orvo::Print(g, RosterPersonName(person));
        orvo::Tab(g, 25);
        orvo::Print(g, RosterLevelMark(rows.Column(QStringLiteral("Level")).IntegerValue()));
        orvo::Tab(g, 35);
        orvo::Print(g, Reports::StaffMark(person));
        if (showPlace) {
            orvo::Tab(g, 45);
            orvo::Print(g, RosterPlaceText(person));
        }
        orvo::Tab(g, 75);
        orvo::Print(g, Reports::StaffDeptPieces(person, Reports::DeptShare::Joined).join(QString()));
        orvo::NewLine(g, 1);
        const QString diet = rows.Column(QStringLiteral("Diet")).StringValue();
        if (!diet.isEmpty()) notes.Put(person.StaffID, Reports::StaffFullName(person), diet);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    return true;
}

// The two camper lists side by side; false when a query failed (reported).
bool PrintRosterCampers(orvo::Graphics& g, qint64 eventId, const RosterCamperSet& set, RosterNotes& notes)
{
    orvo::Print(g, QStringLiteral("Campers:"));
    orvo::NewLine(g, 2);
    orvo::Tab(g, 7);
    orvo::Print(g, QStringLiteral("Alphabetical List"));
    orvo::Tab(g, 60);
    orvo::Print(g, QStringLiteral("List by ") + Data::BunkWord);
    orvo::NewLine(g, 2);

    const QString campers =
        QStringLiteral(" FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE staff.Active<>0 AND "
                       "staff.StaffID IN (") +
        set.Select + QStringLiteral(")");
    Data::RowSet byName;
    if (!Data::SQLSelect(byName,
                         QStringLiteral("SELECT staff.*, bunk.`Name` AS BunkName, IsMissing(?, staff.StaffID) AS "
                                        "MissingStatus") +
                             campers + QStringLiteral(" ORDER BY staff.Lastname, staff.Firstname, staff.StaffID"),
                         QVariantList{Data::Id(eventId)} + set.Values))
        return false;
    if (BetweenRosterLists()) BetweenRosterLists()();
    Data::RowSet byBunk;
    if (!Data::SQLSelect(byBunk,
                         QStringLiteral("SELECT staff.*, bunk.`Name` AS BunkName, bunk.DisplayOrder AS BunkOrder") +
                             campers +
                             QStringLiteral(" ORDER BY bunk.DisplayOrder, staff.Lastname, staff.Firstname, "
                                            "staff.StaffID"),
                         set.Values))
        return false;

    // Another user's change between the two reads may leave them of unequal
    // length: the lines stop with the shorter.
    for (qint64 n = 1; !byName.AfterLastRow() && !byBunk.AfterLastRow(); ++n, byName.MoveNext(), byBunk.MoveNext()) {
        const Reports::StaffPerson camper = Reports::ReadStaffPerson(byName);
        const Reports::StaffPerson bunkRow = Reports::ReadStaffPerson(byBunk);
        orvo::Print(g, QString::number(n) + QLatin1Char('.'));
        orvo::Tab(g, 7);
        orvo::Print(g, RosterPersonName(camper) + QStringLiteral("   ") + camper.BunkName);
        orvo::Tab(g, 50);
        orvo::Print(g, bunkRow.BunkName);
        orvo::Tab(g, 60);
        orvo::Print(g, RosterPersonName(bunkRow));
        orvo::NewLine(g, 1);

        QString note;
        if (byName.Column(QStringLiteral("MissingStatus")).IntegerValue() == 2)
            note = QStringLiteral("Currently out of camp");
        const QString diet = byName.Column(QStringLiteral("Diet")).StringValue();
        if (!diet.isEmpty()) {
            if (!note.isEmpty()) note += QStringLiteral("; ");
            note += diet;
        }
        if (!note.isEmpty()) notes.Put(camper.StaffID, Reports::StaffFullName(camper), note);
    }
    byName.Close();
    byBunk.Close();
    return true;
}

}  // namespace

QString CamperIDsOfEvent(qint64 eventId, const QString& separator)
{
    std::optional<RosterCamperSet> set;
    QStringList ids;
    if (!ReadRosterCamperSet(eventId, set) || !set || !ReadRosterCamperIds(*set, ids)) return {};
    return ids.join(separator);
}

bool PrintEventRoster(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 eventId = params.Value(QStringLiteral("EventID")).toLongLong();
    RosterNotes notes;
    if (!PrintRosterStaff(g, eventId, notes)) return false;

    std::optional<RosterCamperSet> set;
    QStringList ids;
    if (!ReadRosterCamperSet(eventId, set)) return false;
    if (set && !ReadRosterCamperIds(*set, ids)) return false;
    if (ids.isEmpty()) {
        orvo::Print(g, QStringLiteral("No Campers"));
    } else if (!PrintRosterCampers(g, eventId, *set, notes)) {
        return false;
    }
    orvo::NewLine(g, 2);

    if (!notes.All().empty()) {
        orvo::Print(g, QStringLiteral("Dietary Information:"));
        orvo::NewLine(g, 1);
        for (const RosterNote& note : notes.All()) {
            orvo::Tab(g, 5);
            orvo::Print(g, note.Name);
            orvo::Tab(g, 25);
            orvo::Print(g, note.Text);
            orvo::NewLine(g, 1);
        }
    }
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

RosterLaunch EventRosterLaunch(qint64 eventId)
{
    RosterLaunch launch;
    launch.Title = QStringLiteral("Event Report");
    launch.Orientation = orvo::kOrientationPortrait;
    launch.Force = false;
    launch.Params.SetCallback(PrintEventRoster);
    launch.Params.Insert(QStringLiteral("EventID"), eventId);
    return launch;
}

bool RunEventRoster(qint64 eventId)
{
    const RosterLaunch launch = EventRosterLaunch(eventId);
    return orvo::RunReport(launch.Title, launch.Orientation, launch.Force, launch.Params, true);
}

RosterListsHook SetBetweenRosterListsHook(RosterListsHook hook)
{
    RosterListsHook previous = std::move(BetweenRosterLists());
    BetweenRosterLists() = std::move(hook);
    return previous;
}

}  // namespace Events
