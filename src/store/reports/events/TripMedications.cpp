// The trip medication printouts: the doses a trip's people take while away, by
// person or by day and medication time, and their as-needed medications.

#include "reports/events/TripMedications.h"

#include "data/Calendar.h"
#include "data/Cipher.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "schema/BackupRestore.h"

#include <QHash>
#include <QStringList>

namespace Reports {

namespace {

// Where the PRN list puts its columns, in percent of the page width; a person
// column of 0 starts the person at the left margin.
struct TripMedPrnTabs {
    qint64 Person;
    qint64 Type;
    qint64 Medication;
};

// The trip: its events, bound as values, and the activity of the event asked for.
struct TripMedTrip {
    qint64 EventID = 0;
    QStringList Marks;  // one "?" per event of the chain
    QVariantList Ids;
    QString Activity;
};

// The persons' medication keys, each built once per run.
class TripMedKeys {
public:
    const QString& For(qint64 staffId)
    {
        auto it = keys_.find(staffId);
        if (it == keys_.end()) it = keys_.insert(staffId, People::BuildCipherKey(staffId));
        return *it;
    }

private:
    QHash<qint64, QString> keys_;
};

QString TripMedText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}

// The name, the nickname when used, and the birth date.
QString TripMedPersonText(const Data::RowSet& rows)
{
    QString text = TripMedText(rows, "Firstname") + QLatin1Char(' ') + TripMedText(rows, "Lastname");
    if (rows.Column(QStringLiteral("UseNickname")).BooleanValue())
        text += QStringLiteral(" (") + TripMedText(rows, "Nickname") + QLatin1Char(')');
    const QDateTime birth = rows.Column(QStringLiteral("BirthDate")).DateTimeValue();
    if (birth.isValid()) text += QStringLiteral("  ") + DateText(birth);
    return text;
}

// The person's type and bunk.
QString TripMedTypeText(const Data::RowSet& rows)
{
    return People::StaffTypeName(rows.Column(QStringLiteral("StaffType")).IntegerValue()) + QLatin1Char(' ') +
           TripMedText(rows, "BunkName");
}

// The deciphered medication and dose, and the PRN information when asked for.
QString TripMedDoseText(const Data::RowSet& rows, const QString& key, bool withPrnInfo)
{
    QString text = Data::DecipherText(TripMedText(rows, "Medication"), key, true) + QStringLiteral("    ") +
                   Data::DecipherText(TripMedText(rows, "Dose"), key, false);
    if (withPrnInfo) text += QStringLiteral("    ") + Data::DecipherText(TripMedText(rows, "PRNInfo"), key, false);
    return text;
}

// The notes on a line of their own at the column, when the medication has any.
void TripMedNotes(orvo::Graphics& g, const Data::RowSet& rows, const QString& key, qint64 tab)
{
    const QString stored = TripMedText(rows, "Notes");
    if (stored.isEmpty()) return;
    orvo::NewLine(g, 0);
    orvo::Tab(g, tab);
    orvo::Print(g, Data::DecipherText(stored, key, false), 0, false);
}

// The dose is given on that day: from its start date to its end date, both
// included; an empty date does not limit it.
bool TripMedDue(const Data::RowSet& rows, const QDate& day)
{
    const QDateTime start = rows.Column(QStringLiteral("StartDate")).DateTimeValue();
    const QDateTime end = rows.Column(QStringLiteral("EndDate")).DateTimeValue();
    return (!start.isValid() || start.date() <= day) && (!end.isValid() || day <= end.date());
}

// The chain of the option's event and the activity; false when a query failed.
bool ReadTripMedTrip(const orvo::ReportParams& params, TripMedTrip& trip)
{
    trip.EventID = params.Value(QStringLiteral("EventID")).toLongLong();
    for (const QString& part : Events::ChainEventIDList(trip.EventID).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = part.trimmed().toLongLong();
        if (id == 0 || trip.Ids.contains(Data::Id(id))) continue;
        trip.Marks << QStringLiteral("?");
        trip.Ids << Data::Id(id);
    }
    if (trip.Ids.isEmpty()) {
        trip.Marks << QStringLiteral("?");
        trip.Ids << Data::Id(trip.EventID);
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT act.Description FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "WHERE event.EventID=?"),
                         {Data::Id(trip.EventID)}))
        return false;
    if (!rows.AfterLastRow()) trip.Activity = TripMedText(rows, "Description");
    rows.Close();
    return true;
}

// The chain's ids once for each branch of a view's SELECT.
QVariantList TripMedRepeatedIds(const TripMedTrip& trip, int branches)
{
    QVariantList values;
    for (int i = 0; i < branches; ++i) values << trip.Ids;
    return values;
}

QString TripMedEventCondition(const TripMedTrip& trip)
{
    return QStringLiteral("event.EventID IN (") + trip.Marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The scheduled doses of the chain in the order given: the rows of medevents
// for the chain's events. A person on an event by camper and bunk ticket
// shows in the view once per way: each dose counts once.
bool ReadTripMedDoses(const TripMedTrip& trip, const QString& order, Data::RowSet& rows)
{
    return Data::SQLSelect(rows,
                           QStringLiteral("SELECT DISTINCT * FROM (") +
                               BackupRestore::MedEventsSelect(TripMedEventCondition(trip)) +
                               QStringLiteral(") AS medevents ORDER BY ") + order,
                           TripMedRepeatedIds(trip, BackupRestore::kMedEventsBranches));
}

void PrintTripMedHeading(orvo::Graphics& g, const TripMedTrip& trip)
{
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, QStringLiteral("Medications Needed During This Trip"), false);
    orvo::NewLine(g, 0);
    orvo::Center(g, trip.Activity, false);
    orvo::NewLine(g, 0);
    orvo::Center(g, Events::GetEventDate(trip.EventID), false);
    orvo::NewLine(g, 0);
    orvo::Center(g, Events::EventTimeText(trip.EventID, false), false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
}

// The as-needed medications of the people the chain's visible tickets name,
// then the footer; false when the query failed.
bool PrintTripMedPrn(orvo::Graphics& g, const TripMedTrip& trip, TripMedKeys& keys, const TripMedPrnTabs& tabs)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM meds WHERE (PRN<>0 OR PRNInfo<>'') AND StaffID IN (SELECT "
                                        "StaffID FROM (") +
                             BackupRestore::EventPeopleSelect(TripMedEventCondition(trip)) +
                             QStringLiteral(") AS eventpeople) ORDER BY Lastname, Firstname, StaffID"),
                         TripMedRepeatedIds(trip, BackupRestore::kEventPeopleBranches)))
        return false;
    if (rows.AfterLastRow()) {
        orvo::Print(g, QStringLiteral("No PRN medications"), 0, false);
    } else {
        orvo::Print(g, QStringLiteral("PRN"), 0, false);
        orvo::NewLine(g, 0);
    }
    qint64 lastPerson = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 person = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        const QString& key = keys.For(person);
        if (person != lastPerson) {
            orvo::NewLine(g, 0);
            if (tabs.Person > 0) orvo::Tab(g, tabs.Person);
            orvo::Print(g, TripMedPersonText(rows), 0, false);
            orvo::Tab(g, tabs.Type);
            orvo::Print(g, TripMedTypeText(rows), 0, false);
            lastPerson = person;
        }
        orvo::Tab(g, tabs.Medication);
        orvo::Print(g, TripMedDoseText(rows, key, true), 0, false);
        TripMedNotes(g, rows, key, tabs.Medication);
        orvo::NewLine(g, 0);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace

bool PrintTripMedications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    if (!Data::MedicalPriv) return true;
    TripMedTrip trip;
    Data::RowSet rows;
    if (!ReadTripMedTrip(params, trip) ||
        !ReadTripMedDoses(trip, QStringLiteral("Lastname, Firstname, StaffID, DayOfCamp, MedicationTime, EventID"), rows))
        return false;
    PrintTripMedHeading(g, trip);

    TripMedKeys keys;
    qint64 lastPerson = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QDateTime day = Data::DateOfDayOfCamp(0, rows.Column(QStringLiteral("DayOfCamp")).IntegerValue());
        if (!TripMedDue(rows, day.date())) continue;
        const qint64 person = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        const QString& key = keys.For(person);
        if (person != lastPerson) {
            orvo::NewLine(g, 0);
            orvo::Print(g, TripMedPersonText(rows), 0, false);
            orvo::Tab(g, 35);
            orvo::Print(g, TripMedTypeText(rows), 0, false);
            orvo::NewLine(g, 0);
            lastPerson = person;
        }
        orvo::Tab(g, 10);
        orvo::Print(g, LongDateText(day) + QLatin1Char(' ') + TripMedText(rows, "MedTimeInfo"), 0, false);
        orvo::Tab(g, 30);
        orvo::Print(g, TripMedDoseText(rows, key, false), 0, false);
        TripMedNotes(g, rows, key, 30);
        orvo::NewLine(g, 0);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    return PrintTripMedPrn(g, trip, keys, {0, 35, 30});
}

bool PrintMedicationsByTime(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    if (!Data::MedicalPriv) return true;
    TripMedTrip trip;
    Data::RowSet rows;
    if (!ReadTripMedTrip(params, trip) ||
        !ReadTripMedDoses(trip, QStringLiteral("DayOfCamp, MedicationTime, Lastname, Firstname, StaffID, EventID"), rows))
        return false;
    PrintTripMedHeading(g, trip);

    TripMedKeys keys;
    qint64 lastEvent = 0;
    QDate groupDay;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
        if (event != lastEvent) {
            // The heading stands even when none of the group's doses is due.
            const QDateTime day = Data::DateOfDayOfCamp(0, rows.Column(QStringLiteral("DayOfCamp")).IntegerValue());
            orvo::NewLine(g, 0);
            orvo::Print(g, TripMedText(rows, "MedTimeInfo") + QLatin1Char(' ') + LongDateText(day), 0, false);
            orvo::NewLine(g, 2);
            groupDay = day.date();
            lastEvent = event;
        }
        if (!TripMedDue(rows, groupDay)) continue;
        const QString& key = keys.For(rows.Column(QStringLiteral("StaffID")).IntegerValue());
        orvo::Tab(g, 5);
        orvo::Print(g, TripMedPersonText(rows), 0, false);
        orvo::Tab(g, 30);
        orvo::Print(g, TripMedTypeText(rows), 0, false);
        orvo::Tab(g, 45);
        orvo::Print(g, TripMedDoseText(rows, key, false), 0, false);
        TripMedNotes(g, rows, key, 45);
        orvo::NewLine(g, 0);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    return PrintTripMedPrn(g, trip, keys, {5, 30, 45});
}

}  // namespace Reports
