#pragma once
// The key of the text cipher (data/Cipher.h): its two fixed parts and the key
// built from them for a number, under the People module's names.

#include <QString>
#include <QtGlobal>

namespace People {

// The two fixed parts of every cipher key, as Base64 texts (15 bytes each when
// built in). They are settings (Data::CipherKeySettings): they start as the
// program's built-in values (the same on every installation, so that texts
// enciphered by one workstation decipher on another), and the start-up gives
// them a site's own values from the environment before any key is built.
extern QString CipherKeyPartA;
extern QString CipherKeyPartB;
// The built-in values, put together at run time from scattered pieces.
QString DefaultCipherKeyPartA();
QString DefaultCipherKeyPartB();
// Puts every key setting (both parts and the connection key base) back to its
// built-in value.
void ResetCipherKey();

// The key of the text cipher for a number chosen by the caller: the number's
// last digit, fixed part A, the number, fixed part B and the number's first
// digit. The same number always gives the same key, and different numbers
// different keys.
QString BuildCipherKey(qint64 number);

}  // namespace People
