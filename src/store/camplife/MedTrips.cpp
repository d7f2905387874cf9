// The trips of the medication window: reading them with their times, their
// details, their prepared marks, their printouts and the test label.

#include "camplife/MedTrips.h"

#include "camplife/Labels.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "orvo/ReportParams.h"
#include "reports/events/EventRoster.h"
#include "reports/events/TripMedications.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace MedTrips {

namespace {

// How a chain's time is told: the first event's week, day and period, and the
// day and period of the event where the chain ends.
struct MedTripSpan {
    // Filled from two queries: LoadTrips sets the week and the first day and period,
    // MedTripChainEnds the last day and period. The text is right only once both have run.
    qint64 Week = 0;
    qint64 FirstDay = 0;
    QString FirstPeriod;
    qint64 LastDay = 0;
    QString LastPeriod;
};

// The time text of a span, worded as Events::EventTimeText words it.
QString MedTripTimeText(const MedTripSpan& span)
{
    QString text =
        QStringLiteral(" Week ") + QString::number(span.Week) + QStringLiteral("  ") + WeekdayName(span.FirstDay, 0);
    // A trip on one day names the weekday once. With the periods AM and PM it ends in " Periods AM
    // - PM"; over two days it ends in " Period AM - ", the last weekday and " Period PM".
    if (span.FirstDay == span.LastDay) {
        // Letter case is ignored, so "Lunch" and "lunch" count as one period and are not shown as
        // a range.
        if (span.FirstPeriod.compare(span.LastPeriod, Qt::CaseInsensitive) == 0)
            text += QStringLiteral(" Period ") + span.FirstPeriod;
        else
            text += QStringLiteral(" Periods ") + span.FirstPeriod + QStringLiteral(" - ") + span.LastPeriod;
    } else {
        text += QStringLiteral(" Period ") + span.FirstPeriod + QStringLiteral(" - ") + WeekdayName(span.LastDay, 0) +
                QStringLiteral(" Period ") + span.LastPeriod;
    }
    return text;
}

// The trips of a day range: the first events of their chains that are not
// hidden and whose activity or location needs medications. Two values bound:
// the first and the last day of camp.
const QString kMedTripSources = QStringLiteral(
    "((((firstevents INNER JOIN actloc ON firstevents.ActLocID=actloc.ActLocID) INNER JOIN period ON "
    "firstevents.PeriodID=period.PeriodID) INNER JOIN act ON firstevents.ActID=act.ActID) INNER JOIN loc ON "
    "actloc.LocID=loc.LocID) LEFT JOIN etype ON firstevents.ETypeID=etype.ETypeID");
// LoadTrips and MedTripChainEnds share this text and its two values, so every trip listed also
// gets its chain walked. A condition added to one of them alone could leave trips without an end.
// An event type is not required, as etype is joined with LEFT JOIN.
const QString kMedTripCondition = QStringLiteral(
    "(act.MedsNeeded<>0 OR loc.MedsNeeded<>0) AND firstevents.HiddenEvent=0 AND firstevents.DayOfCamp>=? AND "
    "firstevents.DayOfCamp<=?");

// Where the chain of every trip of the days ends: the day and period name of
// its last event (walked along ChainEventID as the stored function
// EventChainLast walks it, at most 1000 events), or day 0 and no name when
// that event or its period is missing. One query for all trips of the days,
// prepared or not. False after a failed query (reported).
bool MedTripChainEnds(qint64 dayBegin, qint64 dayEnd, QHash<qint64, MedTripSpan>& spans)
{
    Data::RowSet rows;
    // The walk starts with each trip as its own event at step 0 and follows ChainEventID one event
    // per step. The limit on Steps also ends a chain that loops back on itself. The result holds a
    // row for every step, not just the last, and the LEFT JOIN keeps a step whose event or period
    // is missing, so that the chain's true end is still seen.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("WITH RECURSIVE walk (FirstID, EvID, Steps) AS (SELECT firstevents.EventID, "
                           "firstevents.EventID, 0 FROM ") +
                kMedTripSources + QStringLiteral(" WHERE ") + kMedTripCondition +
                QStringLiteral(" UNION ALL SELECT walk.FirstID, event.ChainEventID, walk.Steps+1 FROM walk INNER JOIN "
                               "event ON event.EventID=walk.EvID WHERE event.ChainEventID<>0 AND walk.Steps<999) "
                               "SELECT walk.FirstID, walk.Steps, ended.Day, ended.PeriodName FROM walk LEFT JOIN "
                               "(SELECT event.EventID, event.Day, period.`Name` AS PeriodName FROM event INNER JOIN "
                               "period ON event.PeriodID=period.PeriodID) AS ended ON ended.EventID=walk.EvID"),
            {Data::Id(dayBegin), Data::Id(dayEnd)}))
        return false;
    // The highest step seen so far for each trip. It is needed because the query has no ORDER BY,
    // so the rows of a chain may come in any order.
    QHash<qint64, qint64> deepest;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 first = rows.Column(QStringLiteral("FirstID")).IntegerValue();
        const qint64 steps = rows.Column(QStringLiteral("Steps")).IntegerValue();
        const auto known = deepest.constFind(first);
        // If the steps of trip 40 arrive as 1, 0, 2, then step 1 is stored, step 0 is skipped and
        // step 2 overwrites it, leaving the end of the chain.
        if (known != deepest.constEnd() && *known >= steps) continue;
        deepest.insert(first, steps);
        // Takes the entry LoadTrips has begun and writes only its end, so week and start survive.
        // Without allTrips, prepared trips gain entries here too; they do no harm, since LoadTrips
        // looks up only the trips it lists.
        MedTripSpan& span = spans[first];
        span.LastDay = rows.Column(QStringLiteral("Day")).IntegerValue();
        span.LastPeriod = rows.Column(QStringLiteral("PeriodName")).StringValue();
    }
    rows.Close();
    return true;
}

// "Select a trip" when no trip is selected; true when one is.
bool MedTripSelected(qint64 eventId)
{
    if (eventId != 0) return true;
    MessageBox(kIconStop, kSelectTrip, QString(), QString(), QString(), QString(), 1);
    return false;
}

// The printouts differ only in their routine and title; the event id is the one value they all
// receive.
orvo::ReportParams MedTripParams(const orvo::ReportCallback& routine, qint64 eventId)
{
    orvo::ReportParams params;
    params.SetCallback(routine);
    params.Insert(QStringLiteral("EventID"), eventId);
    return params;
}

bool RunMedTripPrintout(const QString& title, orvo::ReportParams params, qint64 eventId)
{
    // The callers have built the parameters by now, with 0 if nothing is selected, so this check
    // is what keeps a report from running without a trip.
    if (!MedTripSelected(eventId)) return false;
    return orvo::RunReport(title, orvo::kOrientationPortrait, false, std::move(params), true);
}

}  // namespace

bool LoadTrips(bool allTrips, qint64 dayBegin, qint64 dayEnd, std::vector<TripRow>& rows, QString& message)
{
    QString columns = QStringLiteral(
        "firstevents.EventID, firstevents.Week, firstevents.Day, firstevents.Custom, act.Description AS ActName, "
        "actloc.`Name` AS ActLocName, etype.`Name` AS ETypeName, period.`Name` AS PeriodName");
    QString sources = kMedTripSources;
    QString condition = kMedTripCondition;
    // Both modes start from the same trips. All trips gain the mark through a LEFT JOIN, which
    // keeps the unprepared ones; otherwise every trip with a medprep row is left out.
    if (allTrips) {
        columns += QStringLiteral(", medprep.MedPrepUserID");
        sources =
            QLatin1Char('(') + sources + QStringLiteral(") LEFT JOIN medprep ON firstevents.EventID=medprep.EventID");
    } else {
        condition += QStringLiteral(" AND firstevents.EventID NOT IN (SELECT EventID FROM medprep)");
    }
    Data::RowSet result;
    // EventID comes last in the sort order, so trips on the same day and period keep a fixed order
    // from one refresh to the next.
    if (!Data::SQLSelect(
            result,
            QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + sources + QStringLiteral(" WHERE ") +
                condition + QStringLiteral(" ORDER BY firstevents.DayOfCamp, period.DisplayOrder, firstevents.EventID"),
            {Data::Id(dayBegin), Data::Id(dayEnd)}))
        return false;

    std::vector<TripRow> trips;
    // Keyed by the trip's event id, which ties the rows read here to the chain ends read by the
    // second query.
    QHash<qint64, MedTripSpan> spans;
    for (; !result.AfterLastRow(); result.MoveNext()) {
        TripRow row;
        row.EventId = result.Column(QStringLiteral("EventID")).IntegerValue();
        row.Text = Events::LevelOneDescription(result.Column(QStringLiteral("Custom")).StringValue(),
                                               result.Column(QStringLiteral("ActName")).StringValue(),
                                               result.Column(QStringLiteral("ETypeName")).StringValue(),
                                               result.Column(QStringLiteral("ActLocName")).StringValue());
        // The column is selected only when all trips are asked for, so it must not be read in the
        // other mode.
        if (allTrips) row.PreparedBy = result.Column(QStringLiteral("MedPrepUserID")).IntegerValue();
        // The reference is used up before the next row adds an entry; an insertion into a QHash
        // can make older references invalid.
        MedTripSpan& span = spans[row.EventId];
        span.Week = result.Column(QStringLiteral("Week")).IntegerValue();
        span.FirstDay = result.Column(QStringLiteral("Day")).IntegerValue();
        span.FirstPeriod = result.Column(QStringLiteral("PeriodName")).StringValue();
        trips.push_back(std::move(row));
    }
    result.Close();

    // Runs only when there are trips to time. A failure returns before rows and message are
    // assigned, so the caller keeps the list it had.
    if (!trips.empty() && !MedTripChainEnds(dayBegin, dayEnd, spans)) return false;
    for (TripRow& trip : trips) trip.Time = MedTripTimeText(spans.value(trip.EventId));
    rows = std::move(trips);
    // Looks at rows, because trips has been moved from. A list that is not empty clears the
    // message; an empty one says either that there are no trips or that all are prepared,
    // depending on the mode.
    message = rows.empty() ? (allTrips ? kNoTrips : kAllPrepared) : QString();
    return true;
}

QString RefreshedStatus(const QDateTime& now)
{
    return QStringLiteral("Trip list refreshed ") + DateTimeText(now);
}

QString TripInfoText(qint64 eventId)
{
    const qint64 campers = Events::CamperCount(eventId);
    // The noun follows the count through Plural, so the same number must go into both the digits
    // and the word.
    return Events::EventDescription(eventId, 4, false, false) + Events::PlatformLineEnd() + QString::number(campers) +
           QLatin1Char(' ') + Plural(QStringLiteral("Camper"), campers);
}

bool MarkPrepared(qint64 eventId)
{
    if (!MedTripSelected(eventId)) return false;
    // Only Done counts as success here, whereas UnmarkPrepared accepts whatever Events::Succeeded
    // accepts. The two tests are not interchangeable.
    return Events::MarkMedPrep(eventId) == Events::Outcome::Done;
}

bool UnmarkPrepared(qint64 eventId)
{
    if (!MedTripSelected(eventId)) return false;
    return Events::Succeeded(Events::UnmarkMedPrep(eventId));
}

orvo::ReportParams MedsByTimeParams(qint64 eventId)
{
    return MedTripParams(Reports::PrintMedicationsByTime, eventId);
}

orvo::ReportParams MedsByPersonParams(qint64 eventId)
{
    return MedTripParams(Reports::PrintTripMedications, eventId);
}

orvo::ReportParams TripListParams(qint64 eventId)
{
    return MedTripParams(Events::PrintEventRoster, eventId);
}

bool PrintMedsByTime(qint64 eventId)
{
    // Shares the title "Medications" with PrintMedsByPerson; the routine in the parameters is what
    // tells the two printouts apart.
    return RunMedTripPrintout(QStringLiteral("Medications"), MedsByTimeParams(eventId), eventId);
}

bool PrintMedsByPerson(qint64 eventId)
{
    return RunMedTripPrintout(QStringLiteral("Medications"), MedsByPersonParams(eventId), eventId);
}

bool PrintTripList(qint64 eventId)
{
    return RunMedTripPrintout(QStringLiteral("Event Report"), TripListParams(eventId), eventId);
}

QString TestLabelFileName(const QDateTime& now)
{
    // Built like the name of a dose label but without a counter. It therefore cannot equal one of
    // those, which have at least four digits before ".label", while two test labels of the same
    // second share one name.
    return QStringLiteral("Brellwick") +
           Data::PasswordDigest(3, Data::SQLDateTimeText(now), QStringLiteral("Brellwick")) + QStringLiteral(".label");
}

QStringList TestLabelLines(const QDateTime& now)
{
    // The name comes from Data::CurrentUserID at the time of the call, so the label shows who is
    // logged in then. The moment is the one passed in, the same that WriteTestLabel puts into the
    // file name.
    return {QStringLiteral("|Printer 1"),
            QStringLiteral("|User Brellwick"),
            QStringLiteral("|FontName Arial"),
            QStringLiteral("|FontSize 12"),
            QStringLiteral("|Text Good job!"),
            QStringLiteral("|NewLine"),
            QStringLiteral("|Text Test Label ") + DateTimeText(now),
            QStringLiteral("|NewLine"),
            QStringLiteral("|Text Printed by ") + UserFullName(Data::CurrentUserID)};
}

TestLabel WriteTestLabel(const QString& folder, const QDateTime& now)
{
    TestLabel label;
    // An empty path would name the working folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        label.Outcome = TestLabel::Result::NoFolder;
        return label;
    }
    // Set before writing starts, so the message about a failed write can name the file.
    label.FilePath = QDir(folder).filePath(TestLabelFileName(now));
    // Lines end as Events::PlatformLineEnd gives it, not with the fixed CR LF of the dose labels,
    // so a change to one format does not reach the other.
    const QString lineEnd = Events::PlatformLineEnd();
    QString text;
    for (const QString& line : TestLabelLines(now)) text += line + lineEnd;
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(label.FilePath);
    // The steps run in this order and stop at the first failure; a short write counts as one. The
    // label appears under its final name only with the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // Outcome is not set on this path, so the caller gets the value a new TestLabel starts
        // with. Changing that initial value would change what a failed write reports.
        label.Error = file.errorString();
        file.cancelWriting();
        return label;
    }
    label.Outcome = TestLabel::Result::Written;
    return label;
}

bool PrintTestLabel(const QDateTime& now)
{
    // The same folder the dose labels use, so a test label also tries out the setting they depend
    // on. It is read once, and the message names the folder that was checked.
    const QString folder = LabelsDropFolder();
    const TestLabel label = WriteTestLabel(folder, now);
    switch (label.Outcome) {
        case TestLabel::Result::Written:
            MessageBox(kIconNote, QStringLiteral("1 Test Label queued for printing"), QString(), QString(), QString(),
                       QString(), 1);
            return true;
        case TestLabel::Result::NoFolder:
            MessageBox(kIconStop, QStringLiteral("Label drop folder ") + folder + QStringLiteral(" not found"),
                       QString(), QString(), QString(), QString(), 1);
            return false;
        case TestLabel::Result::WriteFailed:
            MessageBox(kIconStop, QStringLiteral("The test label could not be written to ") + label.FilePath,
                       label.Error, QString(), QString(), QString(), 1);
            return false;
    }
    // Each case above returns by itself; this gives the function a value on the path past the
    // switch.
    return false;
}

}  // namespace MedTrips
