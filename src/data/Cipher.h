#pragma once
// The program's text cipher: a variant of RC4 that is its own inverse, and the
// stored form of enciphered texts (optional random filler, then Base64).
// Keys are texts taken by characters: each contributes its code point.

#include <QByteArray>
#include <QString>

namespace Data {

// What DecipherText gives for a padded value that does not decipher.
inline constexpr const char* kUndecipherable = "***********************";

// Enciphers or deciphers bytes; the output has as many bytes as the input.
QByteArray RC4Hex(const QByteArray& data, const QString& key);

// Base64 of RC4Hex over the text's UTF-8 bytes; with padded, the text is first
// wrapped in random filler with two length marks (drawn from App().Rnd).
QString EncipherText(const QString& text, const QString& key, bool padded);
// Undoes EncipherText with the same key and padded choice; a padded value whose
// marks do not fit gives kUndecipherable. Never fails.
QString DecipherText(const QString& stored, const QString& key, bool padded);

}  // namespace Data
