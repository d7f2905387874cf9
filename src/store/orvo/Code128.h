#pragma once
// Code 128 symbols in code set B: the module string of a text ("1" a bar
// module, "0" a space module): start B, one symbol a character, the check
// symbol and the stop pattern (11 × n + 35 modules).

#include <QString>

namespace orvo {

// The 11-module pattern of a symbol value 0..102; empty for any other value.
QString Code128Patterns(qint64 value);
// The text as code set B holds it: accents dropped, any other character
// outside the printable ASCII range (32..126) as "?".
QString Code128Text(const QString& text);
// The module string of Code128Text(text).
QString Code128Encode(const QString& text);

}  // namespace orvo
