/*
 * Names the check box of each change mark, lists marks, translates list rows and slider positions,
 * and works out which event fields differ from the loaded ones. For the comparison, LoadedFields
 * first puts the O_ values into the same shape as Shown, and FieldDifferences then tests the two
 * member by member. Nothing here changes the model: differences are returned as a list, and
 * setting marks is left to the caller.
 */
#include "events/EventEditorModel.h"

namespace Events {

QString EditorMarkBox(EditorMark mark)
{
    // There is no default case, so a compiler can warn when a new mark has no name here. A value
    // outside the enumeration gets the empty string below.
    switch (mark) {
    case EditorMark::ActLoc: return QStringLiteral("chModActLoc");
    case EditorMark::EType: return QStringLiteral("chModEType");
    case EditorMark::Week: return QStringLiteral("chModWeek");
    case EditorMark::Day: return QStringLiteral("chModDay");
    case EditorMark::DayOfCamp: return QStringLiteral("chModDayOfCamp");
    case EditorMark::Period: return QStringLiteral("chModPeriod");
    case EditorMark::Continues: return QStringLiteral("chModContinues");
    case EditorMark::Hidden: return QStringLiteral("chModHidden");
    case EditorMark::Temporary: return QStringLiteral("chModTemporary");
    case EditorMark::Bunks: return QStringLiteral("chModBunks");
    case EditorMark::Staff: return QStringLiteral("chModStaff");
    case EditorMark::Campers: return QStringLiteral("chModCampers");
    case EditorMark::Gender: return QStringLiteral("chModGender");
    case EditorMark::MinMaxTarget: return QStringLiteral("chModMinMaxTarget");
    case EditorMark::Locked: return QStringLiteral("chModLocked");
    case EditorMark::SecretSignup: return QStringLiteral("chModSecretSignup");
    case EditorMark::Notes: return QStringLiteral("chModNotes");
    }
    return QString();
}

QList<EditorMark> AllEditorMarks()
{
    QList<EditorMark> marks;
    // The cast relies on the enumerators running from 0 without gaps and on Notes staying last,
    // because kEditorMarkCount is derived from it.
    for (int i = 0; i < kEditorMarkCount; ++i) marks.append(EditorMark(i));
    return marks;
}

qint64 EventEditorModel::CtktOfListRow(qint64 listRow) const
{
    // Tested while still signed: cast to size_t, -1 would become a huge index. With three rows
    // listed, 0 to 2 are looked up, while -1 and 3 give -1.
    if (listRow < 0 || listRow >= qint64(CamperListIndex.size())) return -1;
    return CamperListIndex[size_t(listRow)];
}

qint64 EventEditorModel::BunkMatchForSlider(int position)
{
    switch (position) {
    case 1: return 0;
    case 2: return 75;
    case 3: return 100;
    // Not 0, because 0 is the valid score of position 1.
    default: return -1;
    }
}

QList<EditorMark> EventEditorModel::MarkedList() const
{
    QList<EditorMark> marks;
    for (EditorMark mark : AllEditorMarks())
        if (Marked(mark)) marks.append(mark);
    return marks;
}

EventEditorFields EventEditorModel::LoadedFields() const
{
    EventEditorFields f;
    f.ActLocID = O_ActLocID;
    f.Custom = O_Custom;
    f.ETypeID = O_ETypeID;
    f.Week = O_Week;
    f.Day = O_Day;
    f.DayOfCamp = O_DayOfCamp;
    f.PeriodID = O_PeriodID;
    // Taken from O_ChainEventID, since ChainEventID may hold an event that was only found as a
    // possible continuation. With 0 stored and 812 found, this stays false.
    f.Continues = O_ChainEventID != 0;
    f.HiddenEvent = O_HiddenEvent;
    f.TempEvent = O_TempEvent;
    f.SecretSignup = O_SecretSignup;
    f.GenderCamper = O_GenderCamper;
    f.MinCampers = O_MinCampers;
    f.TargetCampers = O_TargetCampers;
    f.MaxCampers = O_MaxCampers;
    f.Notes = O_Notes;
    f.Locked = O_Locked;
    return f;
}

QList<EditorMark> EventEditorModel::FieldDifferences() const
{
    const EventEditorFields was = LoadedFields();
    const EventEditorFields& now = Shown;
    QList<EditorMark> marks;
    if (now.ActLocID != was.ActLocID || now.Custom != was.Custom) marks.append(EditorMark::ActLoc);
    if (now.ETypeID != was.ETypeID) marks.append(EditorMark::EType);
    if (now.Week != was.Week) marks.append(EditorMark::Week);
    if (now.Day != was.Day) marks.append(EditorMark::Day);
    // The date is what the editor holds in DayOfCamp, whatever the selectors show.
    if (DayOfCamp != was.DayOfCamp) marks.append(EditorMark::DayOfCamp);
    if (now.PeriodID != was.PeriodID) marks.append(EditorMark::Period);
    // Only on or off is compared; another ChainEventID alone gives no mark.
    if (now.Continues != was.Continues) marks.append(EditorMark::Continues);
    if (now.HiddenEvent != was.HiddenEvent) marks.append(EditorMark::Hidden);
    if (now.TempEvent != was.TempEvent) marks.append(EditorMark::Temporary);
    if (now.GenderCamper != was.GenderCamper) marks.append(EditorMark::Gender);
    // The three limits share one mark, so changing one or all of them adds a single entry.
    if (now.MinCampers != was.MinCampers || now.TargetCampers != was.TargetCampers ||
        now.MaxCampers != was.MaxCampers)
        marks.append(EditorMark::MinMaxTarget);
    if (now.Locked != was.Locked) marks.append(EditorMark::Locked);
    if (now.SecretSignup != was.SecretSignup) marks.append(EditorMark::SecretSignup);
    // The comparison is case-sensitive, so a corrected capital counts as a change.
    if (now.Notes != was.Notes) marks.append(EditorMark::Notes);
    return marks;
}

}  // namespace Events
