#pragma once
// The program's text cipher: a variant of RC4 that is its own inverse, and the
// stored form of enciphered texts (optional random filler, then Base64).
// Keys are texts taken by characters: each contributes its code point.

#include <QByteArray>
#include <QString>

#include <vector>

class QProcessEnvironment;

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
// The longest stored form EncipherText can give the text: with padded, the
// most filler it may draw for a text of that length. A column at least this
// wide always holds the stored form.
qsizetype LongestEncipheredLength(const QString& text, bool padded);

// ---- the key parts built into the program, as settings ----------------------
//
// The keys of the saved connections (Options.ini) and of the medication texts
// are built from parts that the program has built in: the same on every
// installation, so that what one workstation enciphers another deciphers.
// Each part is a setting, one row of this table: the environment variable that
// gives a site's own value, the variable the key builders read, and the
// built-in value as the default. A site that wants keys of its own gives the
// same values to every workstation before the program starts.

// The base of the numbers that the saved connections' keys are built from
// (ConnectionKeyNumber, app/AppOptions.h), as decimal text.
extern QString ConnectionKeyBase;
QString DefaultConnectionKeyBase();

// The number the connection files' key is built from (People::BuildCipherKey),
// as decimal text: one number for every workstation, so that a file written on
// one is read on another.
extern QString ConnectionFileKeyNumber;
QString DefaultConnectionFileKeyNumber();

// The name the sign-up computers are given: their automatic-login sections
// (UserStore::AppendSignupAutoLogin) are valid on a computer of that name only.
extern QString SignupComputerName;
QString DefaultSignupComputerName();

struct CipherKeySetting {
    const char* Name;                 // the environment variable
    QString* Value;                   // read by the key builders
    QString (*BuiltIn)();             // the default
    bool (*Usable)(const QString&);   // a value the key builders can use
};
// The rows: BRELLWICK_CIPHER_KEY_A and _B (People::CipherKeyPartA and B,
// Base64 texts) and BRELLWICK_CONNECTION_KEY_BASE (ConnectionKeyBase, a whole
// number from 1 to 999999999999) and BRELLWICK_CONNECTION_FILE_KEY
// (ConnectionFileKeyNumber, a whole number in the same range) and
// BRELLWICK_SIGNUP_COMPUTER_NAME (SignupComputerName, any text).
const std::vector<CipherKeySetting>& CipherKeySettings();

// Gives every part its setting from the environment; a part whose variable is
// unset or empty keeps the built-in value, and so does one whose value cannot
// be used (a warning names the variable, never the value). The start-up runs
// this before the options file is read.
void ReadCipherKeySettings(const QProcessEnvironment& environment);
// Puts every part back to its built-in value.
void ResetCipherKeySettings();

}  // namespace Data
