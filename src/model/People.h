#pragma once
// People, lists and the person picker.

#include <QString>
#include <QtGlobal>

namespace People {

// The base of every cipher key, a setting: it starts as the program's built-in
// value (the same on every installation, so that texts enciphered by one
// workstation decipher on another) and may be replaced before any key is built.
extern QString CipherKeyBase;
// The built-in value of CipherKeyBase.
QString DefaultCipherKeyBase();
// Puts CipherKeyBase back to its built-in value.
void ResetCipherKey();

// The key of the text cipher for a number chosen by the caller: the same number
// always gives the same key.
QString BuildCipherKey(qint64 number);

}  // namespace People
