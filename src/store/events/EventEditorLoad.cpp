#include "events/EventEditorLoad.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Lookups.h"
#include "data/SQL.h"
#include "events/EditorAccess.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"

#include <QVariant>

namespace Events {

namespace {

using Data::Id;

// The column's value; a NULL (no joined row) reads as 0, false or an empty text.
qint64 Int(const Data::RowSet& row, const char* column)
{
    return row.Column(QLatin1String(column)).IntegerValue();
}
bool Flag(const Data::RowSet& row, const char* column)
{
    return row.Column(QLatin1String(column)).BooleanValue();
}
QString Text(const Data::RowSet& row, const char* column)
{
    const Data::DatabaseField field = row.Column(QLatin1String(column));
    return field.IsNull() ? QString() : field.StringValue();
}

// A name with its date and time; the name alone when the date is missing.
QString NameAndWhen(qint64 userId, const QDateTime& when, const QString& between)
{
    const QString name = UserFullName(userId);
    return when.isValid() ? name + between + DateTimeText(when) : name;
}

// The kept warning text, read from the database parameter while it is empty.
const QString& KeptWarning(QString& kept, const QString& parameter)
{
    if (kept.isEmpty()) kept = Data::GetDBParam(parameter, QString());
    return kept;
}

}  // namespace

QString PreparedWarningLabel(bool medications, bool meals)
{
    QString label;
    if (medications) label += QStringLiteral("Medications already prepared!\n");
    if (meals) label += QStringLiteral("Special Meals already prepared!");
    return label;
}

EditorLoadResult LoadEditedEvent(EventEditorModel& model, EditorLoadParts parts)
{
    const qint64 eventId = model.EventID;
    // Filled apart and taken over whole, so that a failed read changes nothing.
    EventEditorModel m = model;

    // The rating and its reason come from the stored functions in the same
    // statement that reads the event: they fill the quality cache and read it
    // within that one statement, so another workstation emptying the cache
    // (a person's save does) cannot leave the read without its row.
    Data::RowSet row;
    if (!Data::SQLSelect(row,
                         QStringLiteral(
                             "SELECT event.*, act.DeptID, GetEventQuality(event.EventID) AS EvQuality, "
                             "GetEventQualityInfo(event.EventID) AS EvQualInfo, "
                             "livecheck.LiveCheckUserID, livecheck.LiveCheckDate, medprep.MedPrepUserID, "
                             "mealprep.MealPrepUserID FROM event "
                             "LEFT JOIN livecheck ON event.EventID=livecheck.EventID "
                             "LEFT JOIN medprep ON event.EventID=medprep.EventID "
                             "LEFT JOIN mealprep ON event.EventID=mealprep.EventID "
                             "LEFT JOIN act ON event.ActID=act.ActID WHERE event.EventID=?"),
                         {Id(eventId)}))
        return EditorLoadResult::QueryFailed;
    if (row.AfterLastRow()) return EditorLoadResult::EventMissing;

    m.EventDeptID = Int(row, "DeptID");
    m.ClosedByDept = ClosedByDepartment(m.EventDeptID);

    // Attendance and the preparation warnings, only for an event open to the user.
    m.LiveCheckText.clear();
    m.WarningsLabel.clear();
    m.WarningMsg.clear();
    if (!m.ClosedByDept) {
        const qint64 checkedBy = Int(row, "LiveCheckUserID");
        if (checkedBy > 0)
            m.LiveCheckText =
                NameAndWhen(checkedBy, row.Column(QStringLiteral("LiveCheckDate")).DateTimeValue(), QStringLiteral("  "));
        const bool meds = Int(row, "MedPrepUserID") > 0;
        const bool meals = Int(row, "MealPrepUserID") > 0;
        m.WarningsLabel = PreparedWarningLabel(meds, meals);
        if (meds) m.WarningMsg = KeptWarning(Data::MedPrepWarning, QStringLiteral("MedPrepWarning"));
        if (meals) m.WarningMsg += KeptWarning(Data::MealPrepWarning, QStringLiteral("MealPrepWarning"));
    }

    // Activity-location, or the custom description in its place.
    const QString custom = Text(row, "Custom");
    m.IsCustom = !custom.isEmpty();
    m.O_Custom = custom;
    m.O_ActLocID = m.IsCustom ? 0 : Int(row, "ActLocID");
    m.O_ETypeID = m.IsCustom ? 0 : Int(row, "ETypeID");
    m.Shown.Custom = custom;
    m.Shown.ActLocID = m.O_ActLocID;
    m.Shown.ETypeID = m.O_ETypeID;
    m.ETypeChosen = !m.IsCustom;

    m.O_Week = m.Shown.Week = Int(row, "Week");
    m.O_Day = m.Shown.Day = Int(row, "Day");
    m.O_DayOfCamp = m.DayOfCamp = m.Shown.DayOfCamp = Int(row, "DayOfCamp");
    m.O_PeriodID = m.Shown.PeriodID = Int(row, "PeriodID");

    {
        Data::RowSet chain;
        if (!Data::SQLSelect(chain, QStringLiteral("SELECT Count(EventID) AS ChainCount FROM event WHERE ChainEventID=?"),
                             {Id(eventId)}))
            return EditorLoadResult::QueryFailed;
        m.ChainCount = chain.AfterLastRow() ? 0 : Int(chain, "ChainCount");
    }

    m.O_ChainEventID = Int(row, "ChainEventID");
    m.Shown.Continues = m.O_ChainEventID != 0;
    m.ChainEventID = m.O_ChainEventID != 0 ? m.O_ChainEventID : FindAdjacentPeriodEvent(eventId, false);
    m.NextEventText = m.ChainEventID != 0 ? EventDescription(m.ChainEventID, 2, true, true) : QString();

    m.O_HiddenEvent = m.Shown.HiddenEvent = Flag(row, "HiddenEvent");
    m.O_TempEvent = m.Shown.TempEvent = Flag(row, "TempEvent");
    m.O_SecretSignup = m.Shown.SecretSignup = Flag(row, "SecretSignup");
    m.O_GroupID = m.GroupID = Int(row, "GroupID");
    m.O_SignupDescID = m.Shown.SignupDescID = Int(row, "SignupDescID");
    m.SignupDescTouched = false;

    m.O_MinCampers = m.Shown.MinCampers = Int(row, "MinCampers");
    m.O_MaxCampers = m.Shown.MaxCampers = Int(row, "MaxCampers");
    m.O_TargetCampers = m.Shown.TargetCampers = Int(row, "TargetCampers");
    m.TypedMinCampers = double(m.O_MinCampers);
    m.TypedMaxCampers = double(m.O_MaxCampers);
    m.TypedTargetCampers = double(m.O_TargetCampers);
    m.ShownTexts.MinCampers = QString::number(m.O_MinCampers);
    m.ShownTexts.MaxCampers = QString::number(m.O_MaxCampers);
    m.ShownTexts.TargetCampers = QString::number(m.O_TargetCampers);
    {
        // The activity's defaults. An event whose activity has no row counts
        // its own numbers as the defaults (nothing is shown as different).
        Data::RowSet act;
        if (!Data::SQLSelect(act, QStringLiteral("SELECT * FROM act WHERE `ActID`=?"), {Id(Int(row, "ActID"))}))
            return EditorLoadResult::QueryFailed;
        const bool found = !act.AfterLastRow();
        m.D_MinCampers = found ? Int(act, "MinCampers") : m.O_MinCampers;
        m.D_MaxCampers = found ? Int(act, "MaxCampers") : m.O_MaxCampers;
        m.D_TargetCampers = found ? Int(act, "TargetCampers") : m.O_TargetCampers;
    }

    m.O_GenderCamper = m.Shown.GenderCamper = Int(row, "GenderCamper");
    m.EvQuality = row.Column(QStringLiteral("EvQuality")).IsNull() ? -1 : Int(row, "EvQuality");
    m.EvQualInfo = Text(row, "EvQualInfo");
    m.O_Notes = m.Shown.Notes = Text(row, "Notes");
    m.UpdateInfoText =
        NameAndWhen(Int(row, "UpdateBy"), row.Column(QStringLiteral("UpdateDate")).DateTimeValue(), QStringLiteral("\n"));
    m.Seq = Int(row, "Seq");
    row.Close();

    // The ticket rows grow as needed: no sizing from the largest bunk key.
    if (!m.Btkt.Load(eventId)) return EditorLoadResult::QueryFailed;
    if (parts == EditorLoadParts::Everything) {
        if (!m.Stkt.Load(eventId) || !m.Ctkt.Load(eventId)) return EditorLoadResult::QueryFailed;
        m.StktModified = false;
        m.CtktModified = false;
    }

    // Loading leaves the event unchanged: every mark but the gender's is cleared.
    const bool gender = m.Marked(EditorMark::Gender);
    m.ClearMarks();
    m.SetMark(EditorMark::Gender, gender);

    m.Loaded = true;
    model = std::move(m);
    return EditorLoadResult::Loaded;
}

}  // namespace Events
