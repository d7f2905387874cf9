#pragma once
// The decisions behind the event editor's field handlers, apart from the
// window: when a change mark is due, how a typed camper number is read, the
// notes' length line, a new activity's camper defaults, and the date picker
// the date button opens.

#include "events/EventEditorModel.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>


namespace Events {

// The notes column holds at most this many characters.
inline constexpr qint64 kNotesMaxLength = 2000;

// Texts are equal without regard to letter case.
bool SameText(const QString& a, const QString& b);

// The activity-location element is changed: the chosen activity-location
// (nullopt: none chosen) differs from the loaded one, or the custom text
// differs from the loaded description.
bool ActLocChanged(std::optional<qint64> chosenActLocId, const QString& customText, qint64 loadedActLocId,
                   const QString& loadedCustom);

// A camper number as typed: the number the text begins with (0 when it begins
// with none, "12abc" reads 12) and that number cut toward zero.
struct TypedNumber {
    double Value = 0;
    qint64 Whole = 0;
};
TypedNumber ReadTypedNumber(const QString& text);

// The length of the notes in characters (not bytes, not UTF-16 units).
qint64 NotesLength(const QString& notes);
// "37 / 2000 Characters", or "EXCEEDED MAXIMUM LENGTH OF 2000 CHARACTERS (2001)".
QString NotesLengthText(qint64 length);

// The day of camp of a week (1-based) and weekday (1 Sunday .. 7 Saturday);
// a week of 0 gives day 0. 0 while no opening date is known.
qint64 DayOfCampOf(qint64 week, qint64 weekday);

enum class ActivityChange {
    SameActivity,  // the activity-location belongs to the activity chosen last: nothing changed
    NewDefaults,   // the model took the new activity's defaults
    NotFound,      // the activity-location or its activity has no row: nothing changed
    QueryFailed,   // reported; nothing changed
};
// A choice of activity-location in the editor: when its activity differs from
// model.ActID, the activity's camper numbers become the defaults (D_) and the
// reference numbers (O_ camper numbers), and ActID the new activity; actName
// gets the activity's name.
ActivityChange ApplyActLocChoice(EventEditorModel& model, qint64 actLocId, QString* actName = nullptr);

}  // namespace Events
