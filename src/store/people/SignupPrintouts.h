#pragma once
// The printouts of the sign-up preparation window, each over the day range it
// is given: per chosen event type the sign-up sheets and the activity
// sign-up list, per chosen bunk the camper labels and the barcode lists, and
// for one event type the scanning sheets. Each output gets its own options,
// so a preview refreshes the type or bunks it was made for. Refusals and
// "nothing found" are told through the message box.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace SignupPrep {

// For each type in turn: "No events found" when it has no visible event in
// the range, else its sheets on an output of their own ("Activity Signup
// Sheets"). Stops at a failed query or an output that was not made (a
// cancelled dialog).
void PrintSignupSheets(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd);
// As PrintSignupSheets, with the activity sign-up list ("Activity Signup
// List") and "No <type> events found".
void PrintActivityLists(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd);

// True when every active camper has a barcode of its own; else (also after a
// failed query) "Barcodes are not properly assigned" has been told.
bool CheckBarcodes();

// How the labels of each camper are told apart.
enum class LabelIdentity : qint64 { None = 0, Number = 1, Letter = 2, Custom = 3 };

struct LabelChoice {
    qint64 LabelsPerCamper = 1;
    QString LabelsPerCamperText;  // the count as typed, when typed: checked to be a whole number
    LabelIdentity Identify = LabelIdentity::None;
    QString CustomSequence;  // the custom marks as typed, joined by ","
    bool Advance = false;    // each bunk from a new sheet
    bool Skip = true;        // an empty label after each camper
};

// Why the label choice cannot be printed, or an empty text when it can: no
// count, more than 99 numbers or 26 letters, or a custom sequence that is
// empty or does not hold one mark per label (its pieces are the texts
// between commas, empty ones too).
// A typed count that is not a whole number from 1 to kMaxLabelsPerCamper is
// refused too, with the bound in the message.
QString LabelRefusal(const LabelChoice& choice);
constexpr qint64 kMaxLabelsPerCamper = 999;

// The camper labels of the bunks ("Camper Labels", always portrait). The
// caller has checked the barcodes and the choice.
bool PrintCamperLabels(const QList<qint64>& bunkIds, const LabelChoice& choice, qint64 dayBegin, qint64 dayEnd);
// The barcode lists of the bunks ("<bunk word> Lists with Barcodes").
bool PrintCamperBarcodeLists(const QList<qint64>& bunkIds, qint64 dayBegin, qint64 dayEnd);

// The period scanning sheets of one event type: its events with the first,
// second and third choice codes ("Events", landscape).
bool PrintPeriodEventList(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

}  // namespace SignupPrep
