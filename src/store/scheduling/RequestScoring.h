#pragma once
// Scoring the campers' requests for one sign-up event: the weights of the
// database parameter CamperScheduleParameters, the score of one request with
// its written breakdown, and the scored request list of an event (each term
// read for all its requests with one grouped query).

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace Scheduling {

// The scoring weights; all 0 until read.
struct CamperScheduleWeights {
    qint64 ScoreChoice[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // points for choice 1 .. 9 (index 0 unused)
    qint64 BaseScore = 0;
    qint64 PreviousTrip = 0;      // per earlier ticket in the category (or activity) since the cutoff day
    qint64 Permission = 0;        // when the camper may take the activity
    double AgeFactor = 0;         // per year of age (difference of calendar years)
    qint64 NoShow = 0;            // per no-show
    qint64 FirstChoices = 0;      // per first choice already placed by a scheduling step
    qint64 PreviousCutoffDay = 0; // day of camp from which earlier tickets count
};

// The parameter's text when the database has none: version 2, the standard
// weights and the opening date as the cutoff.
QString DefaultCamperScheduleParameters(const QDate& openDate);

// Reads the comma-separated weights into weights. Version (item 0) 2 or less
// sets the fifteen weights (a missing or unreadable item counts 0); above 2
// they keep their values. Version 2 takes the cutoff day from item 16 (a date;
// one that cannot be read counts as today); every other version gives day 0.
void GetParams(const QString& text, const QDate& openDate, const QDate& today, CamperScheduleWeights& weights);

// The fifteen weights of the parameter's text (items 1 to 15), in list order.
inline constexpr int kCamperScheduleWeightCount = 15;
using CamperScheduleWeightTexts = std::array<QString, kCamperScheduleWeightCount>;

// The parameter's text that GetParams reads back: version 2, the weights as
// given (texts, not reformatted) and the cutoff date as an SQL date.
QString CamperScheduleParametersText(const CamperScheduleWeightTexts& weights, const QDate& cutoff);

// Why the text cannot be stored as the parameter, as the user is told it;
// empty when it can. The parameter's column holds 100 characters; a list of
// version 2 or less has exactly 17 items (a comma typed into a weight would
// shift the later ones), whole numbers but for the age factor (a number) and
// an SQL date as the cutoff. A list of a later version is only measured.
QString CamperScheduleParametersProblem(const QString& text);

// GetParams of the database's parameter (or the default text).
void ReadCamperScheduleWeights(CamperScheduleWeights& weights);

// What one request brings to its score.
struct RequestScoreTerms {
    qint64 PreviousTimes = 0;      // P
    qint64 NoShows = 0;            // N
    bool HasPermission = false;    // H
    qint64 Choice = 0;             // c
    qint64 YearDifference = 0;     // Y
    qint64 OtherFirstChoices = 0;  // K
};

struct RequestScore {
    qint64 Total = 0;
    QString Breakdown;  // "points<TAB>label" lines, the last one the total
};

// trunc(base + P x previous + N x no-show + H x permission + choice points +
// Y x age factor) + K x first choices.
RequestScore ScoreRequest(const CamperScheduleWeights& weights, const RequestScoreTerms& terms);

// One listed request.
struct ScoredRequest {
    qint64 RequestID = 0;
    qint64 CamperStaffID = 0;
    qint64 EventID = 0;
    qint64 Choice = 0;
    qint64 CtktID = 0;         // the camper's ticket on the event, visible or hidden; 0 for none
    bool Scheduled = false;    // the ticket is visible (or any ticket, as the options say)
    QString Name;
    qint64 PreviousTimes = 0;
    QString Requests;          // the camper's requests at that day and period: "1 Arch, 2 Swim"
    RequestScore Score;
};

struct RequestList {
    qint64 EventID = 0;
    qint64 CategoryID = 0;
    qint64 MaxCampers = 0;
    std::vector<ScoredRequest> Rows;  // best score first; equal scores in query order
    qint64 ScheduledCount() const;    // the rows marked scheduled
};

// Which requests a list holds and how its rows read.
struct RequestListOptions {
    bool AllChoices = false;             // every choice, not only first choices
    bool OnlyFree = true;                // leave out campers on another visible ticket at that time
                                         // (never for an event of an overlay type)
    bool HiddenTicketScheduled = false;  // a hidden ticket on the event marks the camper scheduled too
    // The requests for any event of the event's activity, on any day, of
    // campers in camp on the event's day who hold no ticket at all for the
    // activity: one row per camper and choice, each naming this event, with
    // no request, no ticket and no requests text.
    bool AnyTime = false;
};

// The requests of the event (first choices only unless allChoices), of campers
// old enough for it and, unless its type is an overlay type, not placed on
// another visible ticket at that time; scored with the weights. Nothing when
// the event is missing or a query failed (reported).
std::optional<RequestList> ListRequests(qint64 eventId, bool allChoices, const CamperScheduleWeights& weights);
// The same, as the options say.
std::optional<RequestList> ListRequests(qint64 eventId, const RequestListOptions& options,
                                        const CamperScheduleWeights& weights);

}  // namespace Scheduling
