/*
 * Works out what a change in the event editor's fields means, apart from any window. The text,
 * number and day helpers compute from their arguments and, for the day, the opening date.
 * ApplyActLocChoice alone queries the database and writes the model: it finds the activity of the
 * chosen location, then that activity's row, and assigns to the model last, so each early return
 * leaves the model as it was.
 */
#include "events/EditorFields.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Numbers.h"
#include "data/SQL.h"

#include <QVariant>

#include <algorithm>

namespace Events {

namespace {

using Data::Id;

}  // namespace

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool ActLocChanged(std::optional<qint64> chosenActLocId, const QString& customText, qint64 loadedActLocId,
                   const QString& loadedCustom)
{
    // With no choice (nullopt) the id test is skipped, and only the custom text can report a
    // change.
    if (chosenActLocId && *chosenActLocId != loadedActLocId) return true;
    return !SameText(customText, loadedCustom);
}

TypedNumber ReadTypedNumber(const QString& text)
{
    return {Data::LeadingNumber(text), Data::LeadingInteger(text)};
}

qint64 NotesLength(const QString& notes) { return qint64(notes.toUcs4().size()); }

QString NotesLengthText(qint64 length)
{
    const QString limit = QString::number(kNotesMaxLength);
    if (length <= kNotesMaxLength) return QString::number(length) + QStringLiteral(" / ") + limit + QStringLiteral(" Characters");
    return QStringLiteral("EXCEEDED MAXIMUM LENGTH OF ") + limit + QStringLiteral(" CHARACTERS (") +
           QString::number(length) + QLatin1Char(')');
}

qint64 DayOfCampOf(qint64 week, qint64 weekday)
{
    if (!Data::OpenDate.isValid()) return 0;
    return Data::DayOfCampFromWeekDay(week, weekday);
}

ActivityChange ApplyActLocChoice(EventEditorModel& model, qint64 actLocId, QString* actName)
{
    qint64 actId = 0;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT `ActID` FROM actloc WHERE `ActLocID`=?"), {Id(actLocId)}))
            return ActivityChange::QueryFailed;
        if (rows.AfterLastRow()) return ActivityChange::NotFound;
        actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
    }
    // ActID holds the activity chosen last, so moving between two locations of one activity leaves
    // the camper numbers in the model alone.
    if (actId == model.ActID) return ActivityChange::SameActivity;
    Data::RowSet act;
    if (!Data::SQLSelect(act, QStringLiteral("SELECT * FROM act WHERE `ActID`=?"), {Id(actId)}))
        return ActivityChange::QueryFailed;
    if (act.AfterLastRow()) return ActivityChange::NotFound;
    if (actName) *actName = act.Column(QStringLiteral("Name")).StringValue();
    model.D_MinCampers = model.O_MinCampers = act.Column(QStringLiteral("MinCampers")).IntegerValue();
    model.D_MaxCampers = model.O_MaxCampers = act.Column(QStringLiteral("MaxCampers")).IntegerValue();
    model.D_TargetCampers = model.O_TargetCampers = act.Column(QStringLiteral("TargetCampers")).IntegerValue();
    model.ActID = actId;
    return ActivityChange::NewDefaults;
}

}  // namespace Events
