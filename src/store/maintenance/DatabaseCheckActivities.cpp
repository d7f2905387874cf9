// The activity groups of the database check: activity-locations, skills and
// events whose activity is missing; medication-preparation and attendance
// marks of missing events; event type sets whose activity-location is missing.

#include "maintenance/DatabaseCheckRun.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "model/People.h"

#include <QSet>

namespace Maintenance::CheckParts {

namespace {

// The statement's condition is the finding's again: a row another user has
// mended since the run read it stays.
bool DeleteListed(CheckRun& run, qint64 itemType, const QString& sql, const QList<qint64>& keys)
{
    // In check mode the findings are already printed and counted, so true lets the run go on to
    // the next check.
    if (!run.Repair()) return true;
    qint64 deleted = 0;
    // The keys may need several statements, and deleted sums their rows. A failure marks the run
    // as failed, which makes CheckDatabase roll back the whole repair, earlier groups included.
    if (!ExecuteForIds(sql, keys, &deleted)) return run.Fail();
    // Counts the rows really deleted, not the keys: with five listed and one mended meanwhile,
    // four are counted.
    run.Repaired(deleted);
    // Names all the listed keys, including those of rows that stayed; Changed removes duplicates
    // and ignores an empty list.
    run.Changed(itemType, keys);
    return true;
}

// Activity-locations whose activity is missing.
bool CheckActivityLocations(CheckRun& run)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActLocID, ActID, `Name` FROM actloc WHERE ActID NOT IN (SELECT "
                                              "ActID FROM act) ORDER BY `Name`, ActLocID")))
        return run.Fail();
    QList<qint64> actLocs;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(QStringLiteral("Inavlid Activity ID ") + rows.Column(QStringLiteral("ActID")).StringValue() +
                    QStringLiteral(" in Location Name ") + rows.Column(QStringLiteral("Name")).StringValue());
        // Collected in check mode too; DeleteListed alone decides whether the keys are used.
        actLocs << rows.Column(QStringLiteral("ActLocID")).IntegerValue();
    }
    rows.Close();
    return DeleteListed(run, ItemType::ActLoc,
                        QStringLiteral("DELETE FROM actloc WHERE ActLocID IN (%IN%) AND ActID NOT IN (SELECT ActID FROM act)"),
                        actLocs);
}

// Skills whose activity is missing.
bool CheckSkills(CheckRun& run)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT SkillID, ActID, StaffID FROM skill WHERE ActID NOT IN (SELECT "
                                              "ActID FROM act) ORDER BY SkillID")))
        return run.Fail();
    QList<qint64> people;
    // A first pass gathers the people, so that their names are fetched in one call instead of one
    // for each skill.
    for (; !rows.AfterLastRow(); rows.MoveNext()) people << rows.Column(QStringLiteral("StaffID")).IntegerValue();
    const QHash<qint64, QString> names = People::PersonNames(people, false, false);
    QList<qint64> skills;
    // The first pass left the rows after the last one, so the second has to start over. A person
    // without a name in the map gives an empty text, and the finding then ends after "in Skill
    // for".
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(QStringLiteral("Inavlid Activity ID ") + rows.Column(QStringLiteral("ActID")).StringValue() +
                    QStringLiteral(" in Skill for ") + names.value(rows.Column(QStringLiteral("StaffID")).IntegerValue()));
        skills << rows.Column(QStringLiteral("SkillID")).IntegerValue();
    }
    rows.Close();
    return DeleteListed(run, ItemType::Skill,
                        QStringLiteral("DELETE FROM skill WHERE SkillID IN (%IN%) AND ActID NOT IN (SELECT ActID FROM act)"),
                        skills);
}

// Ordinary events whose activity is missing: an event whose activity-location
// and its activity exist gets that activity; any other is deleted as by hand.
bool CheckEventActivities(CheckRun& run)
{
    // Events with ActID 0 are listed here too when act has no such key. In a repair they are then
    // mended or handed to DeleteEvents before CheckDeadEvents, which runs later, looks for them.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID, ActID FROM event WHERE Custom='' AND ActID NOT IN "
                                              "(SELECT ActID FROM act) ORDER BY EventID")))
        return run.Fail();
    QList<qint64> events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QHash<qint64, QString> texts = Events::EventDescriptions(events, true);
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        run.Finding(QStringLiteral("Inavlid Activity ID ") + rows.Column(QStringLiteral("ActID")).StringValue() +
                    QStringLiteral(" in Event ") + texts.value(rows.Column(QStringLiteral("EventID")).IntegerValue()));
    rows.Close();
    // The findings are complete at this point; all that follows changes data and belongs to a
    // repair.
    if (!run.Repair() || events.isEmpty()) return true;

    QList<qint64> mendable;
    // ExecuteForIds splits its keys itself but returns no rows, so this query is split here. Each
    // id takes one bound value and appears once, which allows chunks of the full kMaxBoundValues.
    for (const QList<qint64>& chunk : Batch::Chunks(events, Batch::kMaxBoundValues)) {
        Data::RowSet found;
        // The inner joins keep just the events whose location exists and points to an existing
        // activity. Event 50 with the missing activity 9 at location 7 is kept if location 7
        // belongs to an existing activity 3.
        if (!Data::SQLSelect(found,
                             QStringLiteral("SELECT event.EventID FROM (event INNER JOIN actloc ON event.ActLocID = "
                                            "actloc.ActLocID) INNER JOIN act ON actloc.ActID = act.ActID WHERE "
                                            "event.EventID IN (") +
                                 Batch::Marks(chunk.size()) + QLatin1Char(')'),
                             Batch::IdParams(chunk)))
            return run.Fail();
        for (; !found.AfterLastRow(); found.MoveNext()) mendable << found.Column(QStringLiteral("EventID")).IntegerValue();
    }
    qint64 mended = 0;
    // Takes the activity from the location by the same joins, so event 50 above gets ActID 3. An
    // event whose location or activity has gone since the query is not joined and stays unchanged.
    if (!ExecuteForIds(QStringLiteral("UPDATE (event INNER JOIN actloc ON event.ActLocID = actloc.ActLocID) INNER "
                                      "JOIN act ON actloc.ActID = act.ActID SET event.ActID = act.ActID, event.Seq = "
                                      "event.Seq + 1 WHERE event.EventID IN (%IN%)"),
                       mendable, &mended))
        return run.Fail();
    run.Repaired(mended);
    // Set only when rows were changed; CheckDatabase then empties the quality cache, and only
    // after the commit.
    if (mended > 0) run.QualityChanged = true;
    run.Changed(ItemType::Event, mendable);
    const QSet<qint64> mendableSet(mendable.cbegin(), mendable.cend());
    QList<qint64> doomed;
    // What cannot be mended is deleted: of the events 50, 51 and 52 with 50 mendable, 51 and 52
    // remain.
    for (const qint64 event : std::as_const(events))
        if (!mendableSet.contains(event)) doomed << event;
    // DeleteEvents does its own counting, sets the quality flag and removes meal-preparation
    // marks, so nothing is added to the run here.
    return DeleteEvents(run, doomed);
}

// Marks (medication preparation, attendance) of events that are missing.
bool CheckOrphanMarks(CheckRun& run, qint64 itemType, const QString& table, const QString& words)
{
    // A table name cannot be a bound value, so it is joined into the SQL text. It must therefore
    // be a constant of the code, as both callers pass it.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM ") + table +
                                   QStringLiteral(" WHERE EventID NOT IN (SELECT EventID FROM event) ORDER BY EventID")))
        return run.Fail();
    QList<qint64> events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(words + rows.Column(QStringLiteral("EventID")).StringValue());
        // An event with several marks is listed once for each. Three marks of event 40 give three
        // findings and the keys 40, 40, 40; the DELETE goes by EventID, removes all three rows and
        // counts three.
        events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    }
    rows.Close();
    return DeleteListed(run, itemType,
                        QStringLiteral("DELETE FROM ") + table +
                            QStringLiteral(" WHERE EventID IN (%IN%) AND EventID NOT IN (SELECT EventID FROM event)"),
                        events);
}

}  // namespace

// The order counts in a repair: locations without an activity are deleted first, so the events at
// them find no location to be mended from and are deleted. Each Point returns false on a Cancel,
// which ends the group and the run. The three checks share one heading.
bool CheckActivities(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Activities");
    if (!run.Point(8, status)) return false;
    run.Heading(status);
    if (!CheckActivityLocations(run)) return false;
    if (!run.Point(9)) return false;
    if (!CheckSkills(run)) return false;
    if (!run.Point(10)) return false;
    return CheckEventActivities(run);
}

// Two checks under separate headings, run by the same CheckOrphanMarks with a different table. A
// Cancel or failure in the first leaves the second out.
bool CheckPreparationAndAttendance(CheckRun& run)
{
    QString status = QStringLiteral("Checking Medication Preparation");
    if (!run.Point(11, status)) return false;
    run.Heading(status);
    if (!CheckOrphanMarks(run, ItemType::MedPrep, QStringLiteral("medprep"), QStringLiteral("Orphan memprep record: "))) return false;
    status = QStringLiteral("Checking Event Attendance");
    if (!run.Point(12, status)) return false;
    run.Heading(status);
    return CheckOrphanMarks(run, ItemType::LiveCheck, QStringLiteral("livecheck"), QStringLiteral("Orphan livecheck record: "));
}

bool CheckETypeSets(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Event Type Sets");
    if (!run.Point(20, status)) return false;
    run.Heading(status);
    Data::RowSet rows;
    // The first LEFT JOIN finds entries without a location by the missing match. The second keeps
    // entries whose event type is missing as well, with FoundType NULL; an inner join would drop
    // them from the report and the repair.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT etypeset.ETypeSetID, etypeset.ETypeID, etype.ETypeID AS "
                                              "FoundType, etype.`Description` FROM (etypeset LEFT JOIN actloc ON "
                                              "etypeset.ActLocID=actloc.ActLocID) LEFT JOIN etype ON etypeset.ETypeID "
                                              "= etype.ETypeID WHERE actloc.ActLocID IS NULL ORDER BY "
                                              "etypeset.ETypeSetID")))
        return run.Fail();
    QList<qint64> entries;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // An event type that is gone too is shown by its key.
        const QString type = rows.Column(QStringLiteral("FoundType")).IsNull()
                                 ? rows.Column(QStringLiteral("ETypeID")).StringValue()
                                 : rows.Column(QStringLiteral("Description")).StringValue();
        run.Finding(QStringLiteral("Invalid Activty/Location in Event Type Set ") + type);
        entries << rows.Column(QStringLiteral("ETypeSetID")).IntegerValue();
    }
    rows.Close();
    // The location is tested again by NOT IN rather than by the join, so an entry whose location
    // exists again by now is kept and not counted as repaired.
    return DeleteListed(run, ItemType::ETypeSet,
                        QStringLiteral("DELETE FROM etypeset WHERE ETypeSetID IN (%IN%) AND ActLocID NOT IN (SELECT "
                                       "ActLocID FROM actloc)"),
                        entries);
}

}  // namespace Maintenance::CheckParts
