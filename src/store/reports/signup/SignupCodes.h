#pragma once
// The texts of the codes the sign-up printouts carry and the scanner reads
// back: a kind letter (with a choice digit for the period choices), then a
// number in plain decimal digits. Code 128 adds the only check character.

#include <QString>
#include <QtGlobal>

namespace orvo {
class Graphics;
}

namespace Reports::Codes {

// "C" and the camper's barcode number (staff.Barcode; 0 gives "C0").
QString CamperCode(qint64 barcode);
// "U" and the sign-up event's id: the head of its sign-up sheet.
QString SheetStartCode(qint64 eventId);
// "U0000": the foot of every sign-up sheet.
QString SheetEndCode();
// "V1", "V2" or "V3" and the event's id: that choice of the event in one code.
QString EventChoiceCode(int choice, qint64 eventId);
// "H1" to "H9": a choice number alone.
QString ChoiceNumberCode(int choice);
// "E" and the event's id.
QString EventCode(qint64 eventId);

// The code's symbol at the cursor, without its text under the bars and at the
// default height; nothing on text and CSV files.
void DrawCode(orvo::Graphics& g, const QString& code);

}  // namespace Reports::Codes
