#pragma once
// Options.ini: the options of one user on one computer, in the product folder.
// Section headers in brackets, key TAB value lines, a blank line before every
// header but [Autologin]; Booleans "True"/"False", colours "&h00RRGGBB", dates
// yyyy-MM-dd; "==" starts an enciphered value (Base64 of the text cipher's
// output): the auto-login values under the empty key, each saved connection
// under the key of its slot.

#include <QByteArray>
#include <QString>

namespace Globals {

// Writes the whole file, or nothing: a failure leaves the previous file as it
// was. Does nothing (and returns true) before a main window has opened or when
// there is no product folder. With sortConnections the saved connections are
// first sorted by name and App().DatabaseConnectionIndex follows its connection.
// Returns false when the file could not be written.
bool WriteOptions(bool sortConnections);

// Reads the file once at start-up into the option globals (the older product's
// file is copied over when ours is missing). Options the file does not name keep
// their values. Shows nothing and traces nothing.
void ReadOptions();

// The file's text as WriteOptions writes it (sorting first when asked).
QByteArray OptionsText(bool sortConnections);
// Applies the text of an options file: clears the saved day ranges, takes every
// line, then turns print margins of 0 into 0.5.
void ReadOptionsText(const QString& text);

// Sorts App().DatabaseConnection's slots 1..25 by connection name, empty slots
// after the named ones, and moves App().DatabaseConnectionIndex along.
void SortConnections();
// The number People::BuildCipherKey builds a connection slot's key from.
qint64 ConnectionKeyNumber(qint64 slot);

}  // namespace Globals
