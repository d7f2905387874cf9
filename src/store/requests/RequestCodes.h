#pragma once
// What a code scanned into a request entry window asks for: a camper (or, in
// the window of numbered choices while a camper is chosen, a friend to go
// with), an event, a choice number, a save or the next camper.

#include <QString>
#include <QtGlobal>

namespace Requests {

// The two request entry windows: numbered choices with friends, or one choice.
enum class EntryKind { MultipleChoices, SingleChoice };

enum class CodeAction {
    None,        // not a code of this window: nothing happens
    Camper,      // Number is a barcode number
    Event,       // Number is an EventID; Choice above 0 sets the choice first
    Choice,      // Choice above 0 sets the choice; 0 changes nothing
    Save,
    NextCamper,
};

struct RequestCode {
    CodeAction Action = CodeAction::None;
    qint64 Number = 0;
    qint64 Choice = 0;
};

// "C" and a barcode number or the number alone, "E" and an EventID, "U" save,
// "Q" next camper in both windows; "H" and a choice, and "V", one digit of
// choice and then an EventID, in the window of numbered choices only. Letters
// in either case; a code that is not a letter and digits only is none.
RequestCode ReadRequestCode(const QString& text, EntryKind kind);

}  // namespace Requests
