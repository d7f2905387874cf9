// Reading the codes of the request entry windows.

#include "requests/RequestCodes.h"

#include "events/EditorCampers.h"

namespace Requests {

// Parses the scanned text once and returns on the first letter that matches; H and V count only
// with EntryKind::MultipleChoices, and whatever matches nothing comes back as CodeAction::None.
RequestCode ReadRequestCode(const QString& text, EntryKind kind)
{
    const Events::LetterCode code = Events::ParseLetterCode(text);
    const bool choices = kind == EntryKind::MultipleChoices;
    if (code.IsCamper()) return {CodeAction::Camper, code.Number, 0};
    if (code.Is('E')) return {CodeAction::Event, code.Number, 0};
    if (code.Is('U')) return {CodeAction::Save, 0, 0};
    if (code.Is('Q')) return {CodeAction::NextCamper, 0, 0};
    if (choices && code.Is('H')) return {CodeAction::Choice, 0, code.Number};
    if (choices && code.Is('V')) {
        // V312 gives choice 3 and EventID 12.
        const qint64 choice = code.Digits.left(1).toLongLong();
        return {CodeAction::Event, code.Digits.mid(1).toLongLong(), choice};
    }
    return {};
}

}  // namespace Requests
