// The request scorer: weights, the score of one request, and the scored list
// of one event read with one grouped query per term.

#include "scheduling/RequestScoring.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/People.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Scheduling {

using Data::Id;

namespace {

// The whole number an item stands for: a number, cut toward zero; 0 for no number.
qint64 WholeItem(const QStringList& items, int index)
{
    // A list shorter than expected counts as zeros, so a stored text with missing items still
    // reads without an index error.
    if (index >= items.size()) return 0;
    const QString text = items.at(index).trimmed();
    bool ok = false;
    // The whole-number reading comes first so that large values do not pass through a double and
    // lose digits. Text such as "1.5" fails here and goes on to the cut below, which gives 1, and
    // "-1.5" gives -1.
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double real = text.toDouble(&ok);
    return ok ? static_cast<qint64>(std::trunc(real)) : 0;
}

double RealItem(const QStringList& items, int index)
{
    if (index >= items.size()) return 0;
    bool ok = false;
    const double real = items.at(index).trimmed().toDouble(&ok);
    return ok ? real : 0;
}

// One line of a score's explanation: points, a tab, then the label. ScoreRequest joins these lines
// with line breaks.
QString Line(const QString& points, const QString& label) { return points + QLatin1Char('\t') + label; }

// Runs the query for each chunk of campers: sql holds "%IN%" for the chunk's
// marks; params come before the chunk's ids. False after a reported failure.
bool ForCampers(const QString& sql, const QVariantList& params, const QList<qint64>& campers,
                const std::function<void(Data::RowSet&)>& take)
{
    // Chunks are read one after the other, and take sees rows as they arrive. If a later chunk
    // fails, take has already run for the earlier ones, so a caller must drop what it gathered
    // when this returns false.
    for (const QList<qint64>& chunk : Batch::Chunks(campers)) {
        Data::RowSet rows;
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), Batch::Marks(chunk.size()));
        // The marks are bound by position: the fixed params fit only if their marks stand before
        // %IN% in the text, because the chunk's ids are appended behind them.
        if (!Data::SQLSelect(rows, text, params + Batch::IdParams(chunk))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
    }
    return true;
}

}  // namespace

// The list in the order GetParams reads it: version 2, nine choice weights, base score, previous
// times, permission, age factor, no-show, first choices, cutoff date. With the opening date as
// cutoff, the cutoff day works out to 0.
QString DefaultCamperScheduleParameters(const QDate& openDate)
{
    return QStringLiteral("2,50,35,20,10,9,8,4,6,5,100,-50,100,1.5,-50,-5,") +
           openDate.toString(QStringLiteral("yyyy-MM-dd"));
}

// Fills w from the stored list by position. A list of a version above 2 leaves the weights as the
// caller passed them and sets just the cutoff day, so w needs sensible values beforehand. Text
// whose first item is no number reads as version 0 and is taken like the older layouts.
void GetParams(const QString& text, const QDate& openDate, const QDate& today, CamperScheduleWeights& w)
{
    const QStringList items = text.split(QLatin1Char(','));
    const qint64 version = WholeItem(items, 0);
    if (version <= 2) {
        // The array is indexed by the choice itself, so item 1 lands in ScoreChoice[1]; index 0 is
        // not set here.
        for (int i = 1; i <= 9; ++i) w.ScoreChoice[i] = WholeItem(items, i);
        w.BaseScore = WholeItem(items, 10);
        w.PreviousTrip = WholeItem(items, 11);
        w.Permission = WholeItem(items, 12);
        w.AgeFactor = RealItem(items, 13);
        w.NoShow = WholeItem(items, 14);
        w.FirstChoices = WholeItem(items, 15);
    }
    // Version 1 and lower carry no cutoff date, so previous times count from camp day 0 on.
    w.PreviousCutoffDay = 0;
    if (version == 2) {
        const QString text = items.size() > 16 ? items.at(16).trimmed() : QString();
        // The date is tried as ISO text, then with the looser ParseDate, and today stands in when
        // neither can read it.
        QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            const auto parsed = ParseDate(text);
            date = parsed ? parsed->date() : today;
        }
        // The date becomes an offset that can be compared with event.DayOfCamp: with an opening on
        // June 10 and a cutoff on June 17 it is 7. A cutoff before the opening gives a negative
        // day.
        w.PreviousCutoffDay = openDate.daysTo(date);
    }
}

// The writing side of GetParams, in the version 2 layout. The weights go in as typed, without a
// check; a comma inside one shifts the items after it, which CamperScheduleParametersProblem finds
// by the item count.
QString CamperScheduleParametersText(const CamperScheduleWeightTexts& weights, const QDate& cutoff)
{
    QString text = QStringLiteral("2,");
    for (const QString& weight : weights) text += weight + QLatin1Char(',');
    return text + cutoff.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The captions of items 1 to 15 as the settings window shows them.
QString ScoringWeightCaption(int item)
{
    // Items count from 1 because item 0 of the list is the version, hence the minus one at the
    // lookup. Callers must pass 1 to 15; there is no range check.
    static const char* const captions[kCamperScheduleWeightCount] = {
        "1st Choice", "2nd Choice", "3rd Choice", "4th Choice", "5th Choice", "6th Choice", "7th Choice",
        "8th Choice", "9th Choice", "Base score", "For each other time camper has this activity or category",
        "Permission or authorization", "Age factor", "For each No Show", "For each First Choice already scheduled"};
    return QString::fromLatin1(captions[item - 1]);
}

// Positions in the stored list, which must match the ones GetParams reads. The age factor is the
// one weight that may have a fraction.
constexpr int kScoringAgeFactorItem = 13;
constexpr int kScoringCutoffItem = 16;
constexpr int kScoringListWidth = 100;

}  // namespace

// Checks a whole list and returns the first problem found as a message, or an empty string when
// there is none. It is stricter than GetParams, which reads bad items as 0 instead of refusing
// them.
QString CamperScheduleParametersProblem(const QString& text)
{
    if (text.size() > kScoringListWidth)
        return QStringLiteral("The scoring weights take at most %1 characters together.").arg(kScoringListWidth);
    const QStringList items = text.split(QLatin1Char(','));
    bool versionRead = false;
    const qint64 version = items.value(0).trimmed().toLongLong(&versionRead);
    if (!versionRead) return QStringLiteral("The scoring weights are not a list of a known version.");
    // GetParams takes no weights from a newer version, so there is nothing here to check against.
    if (version > 2) return QString();
    // Seventeen items are expected: the version, 15 weights and the cutoff. A weight typed as
    // "1,5" makes eighteen. Checking this first also makes the items.at calls below valid.
    if (items.size() != kScoringCutoffItem + 1)
        return QStringLiteral("A scoring weight holds a comma: each weight is one number.");
    for (int item = 1; item <= kCamperScheduleWeightCount; ++item) {
        const QString weight = items.at(item).trimmed();
        bool ok = false;
        if (item == kScoringAgeFactorItem) {
            weight.toDouble(&ok);
            if (!ok) return QStringLiteral("The weight \"%1\" must be a number.").arg(ScoringWeightCaption(item));
        } else {
            // Text such as "2.0" is refused here, although WholeItem would read it as 2.
            weight.toLongLong(&ok);
            if (!ok) return QStringLiteral("The weight \"%1\" must be a whole number.").arg(ScoringWeightCaption(item));
        }
    }
    if (!QDate::fromString(items.at(kScoringCutoffItem), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("The cutoff date of the scoring weights is no date.");
    return QString();
}

void ReadCamperScheduleWeights(CamperScheduleWeights& weights)
{
    // One opening date serves both the default list and the conversion of the cutoff to a camp
    // day, so a default list always yields cutoff day 0.
    const QDate open = Data::OpenDate.date();
    GetParams(Data::GetDBParam(QStringLiteral("CamperScheduleParameters"), DefaultCamperScheduleParameters(open)), open,
              QDate::currentDate(), weights);
}

// Adds the terms one by one and records a line for each, so that the explanation always matches
// the total. With the default weights, a first choice with permission, one previous time, a year
// difference of 11 and two first choices gets 100 - 50 + 100 + 50 = 200, then 216 after the age
// step, then 206.
RequestScore ScoreRequest(const CamperScheduleWeights& w, const RequestScoreTerms& t)
{
    QStringList lines;
    qint64 score = w.BaseScore;
    lines << Line(QString::number(w.BaseScore), QStringLiteral("Base Score"));
    score += t.PreviousTimes * w.PreviousTrip;
    lines << Line(QString::number(t.PreviousTimes * w.PreviousTrip),
                  QString::number(t.PreviousTimes) + QStringLiteral(" previous times"));
    score += t.NoShows * w.NoShow;
    lines << Line(QString::number(t.NoShows * w.NoShow), QStringLiteral("Prior no-show"));
    if (t.HasPermission) {
        score += w.Permission;
        lines << Line(QString::number(w.Permission), QStringLiteral("Has permission"));
    }
    // Other choices, such as 0, earn no points and get no line; the test also keeps the index
    // inside ScoreChoice.
    if (t.Choice >= 1 && t.Choice <= 9) {
        score += w.ScoreChoice[t.Choice];
        lines << Line(QString::number(w.ScoreChoice[t.Choice]), QStringLiteral("Choice points"));
    }
    const double age = static_cast<double>(t.YearDifference) * w.AgeFactor;
    // The sum is cut toward zero after the age points are added, not the age points themselves:
    // 200 + 16.5 gives 216, while the line shows 16.5. Moving this step past the whole-number
    // terms could change totals when the sum crosses zero.
    score = static_cast<qint64>(std::trunc(static_cast<double>(score) + age));
    lines << Line(QString::number(age), QStringLiteral("Age"));
    score += t.OtherFirstChoices * w.FirstChoices;
    lines << Line(QString::number(t.OtherFirstChoices * w.FirstChoices), QStringLiteral("Got other 1st choices"));
    lines << Line(QString::number(score), QStringLiteral("Total Score"));
    return {score, lines.join(QLatin1Char('\n'))};
}

// Counts rows, using the Scheduled flag that ListRequests sets. A list read with AnyTime always
// gives 0, since its rows carry no ticket.
qint64 RequestList::ScheduledCount() const
{
    return std::count_if(Rows.begin(), Rows.end(), [](const ScoredRequest& r) { return r.Scheduled; });
}

std::optional<RequestList> ListRequests(qint64 eventId, bool allChoices, const CamperScheduleWeights& weights)
{
    // The other options keep their defaults.
    RequestListOptions options;
    options.AllChoices = allChoices;
    return ListRequests(eventId, options, weights);
}

// Reads the event, gathers the candidate requests, collects the score terms per camper in grouped
// queries, then scores and sorts in memory. A failed query or an unknown event gives nullopt,
// while an event without fitting requests gives a list with no rows.
std::optional<RequestList> ListRequests(qint64 eventId, const RequestListOptions& options,
                                        const CamperScheduleWeights& weights)
{
    Data::RowSet event;
    if (!Data::SQLSelect(event,
                         QStringLiteral("SELECT DayOfCamp, PeriodID, event.MaxCampers, event.MinAgeCamper AS "
                                        "MinAgeCamperEvent, event.ActID, act.MinAgeCamper AS MinAgeCamperAct, "
                                        "category.CategoryID, etype.Overlay FROM ((event INNER JOIN act ON "
                                        "event.ActID=act.ActID) LEFT JOIN category ON act.CategoryID=category.CategoryID) "
                                        "INNER JOIN etype ON event.ETypeID=etype.ETypeID WHERE EventID=?"),
                         {Id(eventId)}) ||
        event.AfterLastRow())
        return std::nullopt;
    RequestList list;
    list.EventID = eventId;
    const qint64 day = event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    const qint64 periodId = event.Column(QStringLiteral("PeriodID")).IntegerValue();
    const qint64 actId = event.Column(QStringLiteral("ActID")).IntegerValue();
    const bool overlay = event.Column(QStringLiteral("Overlay")).BooleanValue();
    list.MaxCampers = event.Column(QStringLiteral("MaxCampers")).IntegerValue();
    list.CategoryID = event.Column(QStringLiteral("CategoryID")).IntegerValue();
    qint64 minAge = event.Column(QStringLiteral("MinAgeCamperEvent")).IntegerValue();
    // The event's own minimum age wins; 0 there means the activity's applies, and 0 in both asks
    // for no age.
    if (minAge == 0) minAge = event.Column(QStringLiteral("MinAgeCamperAct")).IntegerValue();
    event.Close();
    const QDate eventDate = Data::DateOfDayOfCamp(0, day).date();

    QString sql;
    QVariantList params;
    // AnyTime looks at requests for the same activity at any event, from campers in camp on this
    // event's day who hold no ticket, hidden or not, for that activity. Request and ticket ids are
    // 0 because a row no longer stands for one request; DISTINCT then merges a camper's equal
    // choices.
    if (options.AnyTime) {
        const QString date = eventDate.toString(QStringLiteral("yyyy-MM-dd"));
        sql = QStringLiteral(
            "SELECT DISTINCT 0 AS RequestID, request.CamperStaffID, request.Choice, 0 AS CtktID, 0 AS Hidden, Birthdate "
            "FROM (event EvReq INNER JOIN request ON EvReq.EventID=request.EventID) INNER JOIN staff ON "
            "request.CamperStaffID=staff.StaffID WHERE staff.StaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN "
            "event ON ctkt.EventID=event.EventID WHERE event.ActID=?) AND staff.StartDate<=? AND staff.EndDate>=? AND "
            "EvReq.ActID=?");
        params << Id(actId) << date << date << Id(actId);
    } else {
        sql = QStringLiteral(
            "SELECT request.RequestID, request.CamperStaffID, request.Choice, ctkt.CtktID, ctkt.Hidden, Birthdate FROM "
            "(request INNER JOIN staff ON request.CamperStaffID=staff.StaffID) LEFT JOIN ctkt ON "
            "request.EventID=ctkt.EventID AND request.CamperStaffID=ctkt.CamperStaffID WHERE request.EventID=?");
        params << Id(eventId);
        // Drops campers with a visible ticket at another event of the same day and period. This
        // event's own tickets are exempt, so that campers already placed here stay listed. Overlay
        // events skip the filter.
        if (!overlay && options.OnlyFree) {
            sql += QStringLiteral(" AND request.CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN event "
                                  "ON ctkt.EventID=event.EventID WHERE ctkt.Hidden=0 AND event.EventID<>? AND "
                                  "DayOfCamp=? AND PeriodID=?)");
            params << Id(eventId) << Id(day) << Id(periodId);
        }
    }
    // Both queries end inside their WHERE clause, which is what lets this condition be appended to
    // either.
    if (!options.AllChoices) sql += QStringLiteral(" AND request.Choice=1");
    Data::RowSet requests;
    if (!Data::SQLSelect(requests, sql, params)) return std::nullopt;

    // Keeps the year difference beside the row until the other terms have been read.
    struct Pending {
        ScoredRequest Row;
        qint64 Years = 0;
    };
    std::vector<Pending> pending;
    QList<qint64> campers;
    for (; !requests.AfterLastRow(); requests.MoveNext()) {
        // A camper born on July 10, 2015 with a minimum age of 10 is left out of an event on July
        // 9, 2025 and kept for one on July 10.
        const QDate birth = requests.Column(QStringLiteral("Birthdate")).DateTimeValue().date();
        // Old enough on the event's day; without a birth date only when no age is asked.
        if (birth.isValid() ? birth.addYears(static_cast<int>(minAge)) > eventDate : minAge > 0) continue;
        Pending p;
        p.Row.RequestID = requests.Column(QStringLiteral("RequestID")).IntegerValue();
        p.Row.CamperStaffID = requests.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        p.Row.EventID = eventId;
        p.Row.Choice = requests.Column(QStringLiteral("Choice")).IntegerValue();
        p.Row.CtktID = requests.Column(QStringLiteral("CtktID")).IntegerValue();
        // A hidden ticket counts as scheduled only when the option says so; CtktID is 0 when the
        // left join found no ticket.
        p.Row.Scheduled = p.Row.CtktID != 0 && (options.HiddenTicketScheduled ||
                                                requests.Column(QStringLiteral("Hidden")).IntegerValue() == 0);
        // The difference of the calendar years, not the completed age: born in December 2014, a
        // camper counts 11 for an event in July 2025. Without a birth date the age term is 0.
        p.Years = birth.isValid() ? eventDate.year() - birth.year() : 0;
        pending.push_back(p);
        campers << p.Row.CamperStaffID;
    }
    requests.Close();
    // A camper can have several rows, for instance two different choices under AnyTime, but the
    // term queries need each id once.
    campers = Batch::Distinct(campers);

    QHash<qint64, qint64> previous, noShows, firstChoices;
    QHash<qint64, bool> permitted;
    QHash<qint64, QString> texts;
    // Previous times count over the whole category when the activity has one, otherwise over the
    // activity alone.
    const bool byCategory = list.CategoryID != 0;
    // The campers' tickets in one pass: the visible ones at a counted event
    // (the activity's or its category's, visible, from the cutoff day on),
    // found in a small keyed table of those events (the LIMIT, which limits
    // nothing, keeps it apart), the no-shows and the first choices placed by
    // a phase.
    if (!ForCampers(QStringLiteral("SELECT ctkt.CamperStaffID, CAST(SUM(counted.EventID IS NOT NULL AND ctkt.Hidden=0) "
                                   "AS SIGNED) AS Previous, CAST(SUM(ctkt.NoShow<>0) AS SIGNED) AS NoShows, "
                                   "CAST(SUM(ctkt.Choice=1 AND ctkt.Autosched>100) AS SIGNED) AS FirstChoices FROM ctkt "
                                   "LEFT JOIN (SELECT event.EventID + 0 AS EventID FROM event INNER JOIN act ON "
                                   "event.ActID=act.ActID WHERE event.DayOfCamp>=? AND event.HiddenEvent=0 AND ") +
                        (byCategory ? QStringLiteral("act.CategoryID=?") : QStringLiteral("event.ActID=?")) +
                        QStringLiteral(" LIMIT 18446744073709551615) AS counted ON counted.EventID=ctkt.EventID "
                                       "WHERE ctkt.CamperStaffID IN (%IN%) GROUP BY ctkt.CamperStaffID"),
                    {Id(weights.PreviousCutoffDay), Id(byCategory ? list.CategoryID : actId)}, campers,
                    [&](Data::RowSet& rows) {
                        const qint64 camper = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
                        // Campers without any ticket get no row here; the lookups below then give
                        // 0 for all three counts.
                        previous.insert(camper, rows.Column(QStringLiteral("Previous")).IntegerValue());
                        noShows.insert(camper, rows.Column(QStringLiteral("NoShows")).IntegerValue());
                        firstChoices.insert(camper, rows.Column(QStringLiteral("FirstChoices")).IntegerValue());
                    }))
        return std::nullopt;

    // Permission: the activity needs none, or the camper's skill row grants it.
    Data::RowSet act;
    if (!Data::SQLSelect(act, QStringLiteral("SELECT PermissionRequired FROM act WHERE ActID=?"), {Id(actId)}))
        return std::nullopt;
    const bool actFound = !act.AfterLastRow();
    const bool required = actFound && act.Column(QStringLiteral("PermissionRequired")).IntegerValue() != 0;
    act.Close();
    if (required &&
        !ForCampers(QStringLiteral("SELECT skill.StaffID, Permission FROM act INNER JOIN skill ON act.ActID=skill.ActID "
                                   "WHERE act.ActID=? AND skill.StaffID IN (%IN%) ORDER BY skill.SkillID"),
                    {Id(actId)}, campers, [&permitted](Data::RowSet& rows) {
                        const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
                        // With several skill rows for a camper, the one with the lowest SkillID
                        // decides, because the query sorts by it and later rows are ignored.
                        if (!permitted.contains(staffId))
                            permitted.insert(staffId, rows.Column(QStringLiteral("Permission")).IntegerValue() > 0);
                    }))
        return std::nullopt;

    // The text lists a camper's visible choices at the event's day and period, such as "1 Abc, 2
    // Def". AnyTime rows are not tied to that time and keep it empty.
    if (!options.AnyTime &&
        !ForCampers(QStringLiteral("SELECT request.CamperStaffID, GROUP_CONCAT(CONCAT(request.Choice, ' ', act.Abbrev) "
                                   "ORDER BY request.Choice SEPARATOR ', ') AS Requests FROM ((request INNER JOIN event "
                                   "ON request.EventID=event.EventID) INNER JOIN act ON event.ActID = act.ActID) WHERE "
                                   "event.HiddenEvent=0 AND request.Choice>0 AND DayOfCamp=? AND PeriodID=? AND "
                                   "request.CamperStaffID IN (%IN%) GROUP BY request.CamperStaffID"),
                    {Id(day), Id(periodId)}, campers, [&texts](Data::RowSet& rows) {
                        texts.insert(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue(),
                                     rows.Column(QStringLiteral("Requests")).StringValue());
                    }))
        return std::nullopt;
    const QHash<qint64, QString> names = People::PersonNames(campers);

    for (Pending& p : pending) {
        const qint64 camper = p.Row.CamperStaffID;
        RequestScoreTerms terms;
        terms.PreviousTimes = previous.value(camper);
        terms.NoShows = noShows.value(camper);
        // An activity that needs no permission counts as permitted, so its campers all get the
        // permission points, and the ranking among them is unaffected.
        terms.HasPermission = actFound && (!required || permitted.value(camper));
        terms.Choice = p.Row.Choice;
        terms.YearDifference = p.Years;
        terms.OtherFirstChoices = firstChoices.value(camper);
        p.Row.Score = ScoreRequest(weights, terms);
        p.Row.PreviousTimes = terms.PreviousTimes;
        p.Row.Name = names.value(camper);
        p.Row.Requests = texts.value(camper);
        list.Rows.push_back(p.Row);
    }
    // Highest score first. The stable sort leaves equal scores in the order the request query
    // returned them.
    std::stable_sort(list.Rows.begin(), list.Rows.end(), [](const ScoredRequest& a, const ScoredRequest& b) {
        return a.Score.Total > b.Score.Total;
    });
    return list;
}

}  // namespace Scheduling
