#pragma once
// The trips of the medication window: the trips of the active days that need
// medications (the first event of each continuation chain whose activity or
// location needs them), their details, their prepared marks, their printouts
// and the test label for the label printer. Widget-free: the window shows what
// these routines return and passes the selected trip's EventID (0 when no trip
// is selected, or the message row is).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace orvo {
class ReportParams;
}

namespace MedTrips {

// One row of the trip list.
struct TripRow {
    qint64 EventId = 0;     // the trip's first event
    QString Text;           // column 0: custom name, or activity name + type name, a blank, location name
    QString Time;           // column 1: equal to Events::EventTimeText(EventId, true)
    qint64 PreparedBy = 0;  // MedPrepUserID of the trip's mark (0: none); only read in all-trips mode
};

// The message row's texts when no trip qualifies.
inline const QString kAllPrepared = QStringLiteral("All medications prepared");
inline const QString kNoTrips = QStringLiteral("No trips scheduled");
// What marking buttons and printouts say without a trip.
inline const QString kSelectTrip = QStringLiteral("Select a trip");

// Reads the trips of the days dayBegin .. dayEnd (both included), ordered by
// day of camp and period display order. allTrips false: only the trips without
// a prepared mark (PreparedBy stays 0); true: every trip with its mark. When no
// trip qualifies, rows is empty and message holds kAllPrepared (to prepare) or
// kNoTrips (all trips); otherwise message is empty. Two queries whatever the
// number of trips: the trips, then where all their chains end (each Time equal
// to Events::EventTimeText's). False after a failed query (reported): rows and
// message are then left as they were.
bool LoadTrips(bool allTrips, qint64 dayBegin, qint64 dayEnd, std::vector<TripRow>& rows, QString& message);

// The status line after a refresh: "Trip list refreshed " and the date and time.
QString RefreshedStatus(const QDateTime& now);

// The details of the trip for the info box: its level-4 description (without
// date and chain), a line end and "<n> Camper(s)". Event 0: the empty
// description and "0 Campers".
QString TripInfoText(qint64 eventId);

// Marks the medications of the trip's whole chain as prepared by the current
// user. True only when the mark was written (the row then shows
// Data::CurrentUserID as PreparedBy). Event 0: "Select a trip", false. Without
// the medical right, or after a failed write, the user has been told and
// nothing is written.
bool MarkPrepared(qint64 eventId);
// Removes the marks of the trip's whole chain. True when they are gone (also
// when there were none); the row then shows PreparedBy 0. Event 0, refusal and
// failure as for MarkPrepared.
bool UnmarkPrepared(qint64 eventId);

// The report options of the three printouts: exactly "Callback" and "EventID".
orvo::ReportParams MedsByTimeParams(qint64 eventId);
orvo::ReportParams MedsByPersonParams(qint64 eventId);
orvo::ReportParams TripListParams(qint64 eventId);
// The printouts on the current output, re-runnable, portrait unless the
// toolbar chose an orientation: "Medications" by time or by person (nothing
// printed without the medical right), the "Event Report" roster. Event 0:
// "Select a trip", false. True when the report came out.
bool PrintMedsByTime(qint64 eventId);
bool PrintMedsByPerson(qint64 eventId);
bool PrintTripList(qint64 eventId);

// The test label.
struct TestLabel {
    enum class Result { Written, NoFolder, WriteFailed };
    Result Outcome = Result::WriteFailed;
    QString FilePath;  // the file written (or meant to be)
    QString Error;     // why the write failed
};
// The name of the test label made at `now`: "Brellwick", the 32 upper-case hex
// digits of the digest of now's SQL date-time text, ".label".
QString TestLabelFileName(const QDateTime& now);
// The nine lines of the test label made at `now` by the current user.
QStringList TestLabelLines(const QDateTime& now);
// Writes the test label into the folder, whole or not at all (an existing file
// of the same name is replaced). Nothing is told.
TestLabel WriteTestLabel(const QString& folder, const QDateTime& now);
// Writes the test label made at `now` into LabelsDropFolder() and tells the outcome:
// "1 Test Label queued for printing", the missing folder, or the write error.
// True when written.
bool PrintTestLabel(const QDateTime& now = QDateTime::currentDateTime());

}  // namespace MedTrips
