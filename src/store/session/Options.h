#pragma once
// Options.ini: the options of one user on one computer, in the product folder.
// Section headers in brackets, key TAB value lines, a blank line before every
// header but [Autologin]; Booleans "True"/"False", colours "&h00RRGGBB", dates
// yyyy-MM-dd; "==" starts an enciphered value (Base64 of the text cipher's
// output): the auto-login values under the empty key, each saved connection
// under the key of its slot.
//
// What the file holds is what the modules registered (data/OptionRegistry.h):
// the reader and writer walk the registered sections and rows.

#include <QByteArray>
#include <QString>

namespace Globals {

// Writes the whole file, or nothing: a failure leaves the previous file as it
// was. Does nothing (and returns true) before a main window has opened or when
// there is no product folder. With sortConnections the sections' sortable
// lists (the saved connections) are sorted first. Returns false when the file
// could not be written.
bool WriteOptions(bool sortConnections);

// Reads the file once at start-up into the option globals (the older product's
// file is copied over when ours is missing). Options the file does not name keep
// their values. Shows nothing and traces nothing.
void ReadOptions();

// The file's text as WriteOptions writes it (sorting first when asked).
QByteArray OptionsText(bool sortConnections);
// Applies the text of an options file: runs the sections' BeforeRead (the
// saved day ranges are cleared), takes every line, then turns print margins
// of 0 into 0.5.
void ReadOptionsText(const QString& text);

// ---- value forms, for the lines a section writes and reads itself -------------------

// "==" and the Base64 of the text cipher's output under `key`.
QString EncipheredOption(const QString& value, const QString& key);
// A value that begins with "==" is deciphered; any other is taken as it stands.
QString DecipheredOption(const QString& value, const QString& key);
// The number a value begins with, truncated toward zero; "&h" and hexadecimal
// digits read as a hexadecimal number (the colours).
qint64 LeadingOptionNumber(const QString& value);

}  // namespace Globals
